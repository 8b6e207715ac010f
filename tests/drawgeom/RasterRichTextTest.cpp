// Raster images and rich-text boxes: what their drawing asks of the sink, the cached text
// picture, the pick test and the transforms (each checked against the frame it must give).
#include "CadTestSupport.h"
#include "RecordingSink.h"

#include "core/Transform2D.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/EntityDraw.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadRasterData.h"
#include "drawing/CadRichTextData.h"
#include "geokernel/GeoCurve.h"

#include <QImage>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;

VERTEX At(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

// A raster of 40 x 20 at (50, 30); with an image of 8 x 4 pixels unless bare.
void MakeRaster(CCadObject* o, bool withImage, double rotation = 0.0)
{
    // The record is filled by hand and handed over before the rebuild, because
    // RebuildRasterOutline gets no argument and must derive the corners from what the object
    // holds. Centred on (50, 30), the unturned frame spans x 30 to 70 and y 20 to 40.
    o->type = CAD_OBJ_RASTER;
    auto d = std::make_unique<CCadRasterData>();
    d->insertion = At(50, 30);
    d->width = 40;
    d->height = 20;
    d->rotation = rotation;
    d->path = "plan.png";
    if (withImage)
    {
        // The image has the 2:1 proportions of the 40 x 20 frame, but a pixel size of its own, so
        // a recorded size of 8 x 4 can come from nothing but the source image.
        QImage img(8, 4, QImage::Format_RGB32);
        img.fill(qRgb(0, 90, 200));
        d->SetImage(img);
    }
    o->data = std::move(d);
    o->RebuildRasterOutline();
}

// A minimal RTF document with one font and one paragraph. Font sizes in RTF count half points, so
// fs24 is 12 point text.
const QByteArray kRtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Wing rib\\par}";

// Bundles what one drawing pass needs and keeps what the sink recorded. The drawing context holds
// the addresses of the mapping, the sink and the colour table beside it, so a Pass has to stay
// where it was constructed.
class Pass
{
public:
    // A 1:1 page of 200 x 100 drawing units over 400 x 200 pixels (2 pixels per unit).
    explicit Pass(double unitsPerPixel = 0.5)
    {
        // Pixel x is (x - originX) * scaleX and pixel y is (y - originY) * scaleY. The y scale is
        // negative because pixel rows grow downwards while drawing y grows upwards: at 0.5 units
        // per pixel, the point (30, 40) lands on pixel (60, 120).
        mapping.scaleX = 1.0 / unitsPerPixel;
        mapping.scaleY = -1.0 / unitsPerPixel;
        mapping.originX = 0;
        mapping.originY = 100;
        sink = std::make_unique<CRecordingSink>(&mapping);
        dc.target = sink.get();
        dc.mapping = &mapping;
        dc.colorTable = &colors;
    }
    void Draw(CCadObject& o)
    {
        // Dropping the earlier primitives lets one Pass draw several objects in turn, with the
        // counts after each call belonging to the last one alone. It also ends the life of any
        // pointer that First returned before.
        sink->primitives.clear();
        dc.BeginDraw();
        std::vector<CCadObject*> objects{&o};
        DrawEntityPass(&dc, &layers, objects);
        dc.EndDraw();
    }
    // Returns the earliest recorded primitive of the kind, or null if there is none. The pointer
    // leads into the sink's own list and is good until the next Draw.
    const RecordedPrimitive* First(const char* kind) const
    {
        for (const auto& p : sink->primitives)
            if (p.kind == kind)
                return &p;
        return nullptr;
    }
    // Declared first and so destroyed last, after the sink and the drawing context that were given
    // its address.
    CViewMapping mapping;
    std::unique_ptr<CRecordingSink> sink;
    CCadDC dc;
    CCadColorTable colors;
    CCadLayers layers;
};

using RasterRichTextDraw = CadTest;

struct RasterDrawCase
{
    const char* name;
    bool image;
    bool selected;
    double unitsPerPixel;
    bool wantPicture, wantFrame, wantPattern;
};

TEST_F(RasterRichTextDraw, RasterShowsItsPictureOrItsFrame)
{
    // The last row draws at 4 units per pixel, which shrinks the 40 x 20 frame to 10 x 5 pixels,
    // just within the limit at which the picture is dropped although an image is present.
    const RasterDrawCase cases[] = {
        {"picture", true, false, 0.5, true, false, false},
        {"missing image: frame only", false, false, 0.5, false, true, false},
        {"selected: checker and frame", true, true, 0.5, true, true, true},
        {"at most 10 pixels: frame only", true, false, 4.0, false, true, false},
    };
    for (const RasterDrawCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCadObject o(1);
        MakeRaster(&o, c.image);
        if (c.selected)
            o.flags |= CADOBJ_SELECTED;
        Pass p(c.unitsPerPixel);
        p.Draw(o);
        EXPECT_EQ(p.sink->Count("stretch"), c.wantPicture ? 1 : 0);
        // A frame may be recorded as one polyline or several, so its presence is compared and not
        // a number. Picture and pattern must come exactly once.
        EXPECT_EQ(p.sink->Count("polyline") > 0, c.wantFrame);
        EXPECT_EQ(p.sink->Count("pattern"), c.wantPattern ? 1 : 0);
        if (const RecordedPrimitive* s = p.First("stretch"))
        {
            // (30, 40) .. (70, 20) in the drawing: the first pixel row at the upper side.
            EXPECT_EQ(s->points[0].x, 60);
            EXPECT_EQ(s->points[0].y, 120);
            EXPECT_EQ(s->points[1].x, 140);
            EXPECT_EQ(s->points[1].y, 160);
            // This is the size of the source image. The target rectangle is 80 x 40 pixels.
            EXPECT_EQ(s->size, QSize(8, 4));
        }
        if (const RecordedPrimitive* s = p.First("pattern"))
        {
            EXPECT_EQ(s->color, RGB(96, 96, 96));
        }
    }
}

// The corners of the pixel rectangle through the recorded world transform.
std::vector<QPointF> Corners(const RecordedPrimitive& r)
{
    // The recorded points are two opposite corners before the transform, so the other two are made
    // by mixing their coordinates. The result walks round the rectangle from the first point; the
    // caller compares it with the frame index by index, so this order matters.
    const QPointF a(r.points[0].x, r.points[0].y), b(r.points[1].x, r.points[1].y);
    return {r.transform.map(a), r.transform.map(QPointF(b.x(), a.y())), r.transform.map(b),
            r.transform.map(QPointF(a.x(), b.y()))};
}

TEST_F(RasterRichTextDraw, TurnedPicturesLieOnTheirFrame)
{
    // Whatever the rotation and shear, the four corners of the shown picture are the four
    // corners of the frame in the drawing, in the frame's order.
    for (double rotation : {0.3, kPi / 2, -2.0})
        for (double shear : {0.0, 0.4})
        {
            SCOPED_TRACE(testing::Message() << rotation << " shear " << shear);
            CCadObject o(1);
            MakeRaster(&o, true, rotation);
            CCadRasterData* d = o.GetRasterData();
            // The shear is written straight into the record, which leaves the stored outline as it
            // was. Without the rebuild below, the frame would still be the unsheared one.
            d->transform->SetElement(0, 1, shear);
            o.RebuildRasterOutline();
            Pass p;
            p.Draw(o);
            const RecordedPrimitive* s = p.First("stretch");
            ASSERT_NE(s, nullptr);
            const std::vector<QPointF> shown = Corners(*s);
            CVertexList frame;
            ASSERT_TRUE(o.GetPolylineVertices(&frame));
            for (int i = 0; i < 4; ++i)
            {
                // The tolerance is in pixels; at 2 pixels per unit it amounts to 0.75 drawing
                // units.
                EXPECT_NEAR(shown[static_cast<size_t>(i)].x(), p.mapping.ToPixelX(frame[i]->x), 1.5) << i;
                EXPECT_NEAR(shown[static_cast<size_t>(i)].y(), p.mapping.ToPixelY(frame[i]->y), 1.5) << i;
            }
        }
}

TEST_F(RasterRichTextDraw, RichTextPictureFollowsTextScaleMarginAndPage)
{
    struct Case
    {
        double textScale, margin;
        int frameW, frameH; // tenths of a millimetre
    };
    // The layout frame is the box size divided by the text scale: 80 x 30 gives 800 x 300 tenths,
    // and a text scale of 2 halves that to 400 x 150. A margin leaves the layout alone and shrinks
    // the rectangle it is shown in.
    const Case cases[] = {{1.0, 0.0, 800, 300}, {2.0, 0.0, 400, 150}, {1.0, 10.0, 800, 300}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "scale " << c.textScale << " margin " << c.margin);
        CCadObject o(1);
        // The point is the centre of the box. The last argument is 1 for an opaque box and 0 for a
        // transparent one.
        o.SetRichText(kRtf, At(100, 50), 80, 30, 0, c.textScale, c.margin, 1);
        Pass p;
        p.Draw(o);
        const RecordedPrimitive* pic = p.First("picture");
        ASSERT_NE(pic, nullptr);
        EXPECT_EQ(pic->size, QSize(c.frameW, c.frameH)) << "the layout frame on paper";
        // The box is 160 x 60 pixels about (200, 100); the margin is taken off each side.
        const int mx = static_cast<int>(160 * c.margin / 100), my = static_cast<int>(60 * c.margin / 100);
        EXPECT_EQ(pic->points[0].x, 120 + mx);
        EXPECT_EQ(pic->points[0].y, 70 + my);
        EXPECT_EQ(pic->points[1].x, 280 - mx);
        EXPECT_EQ(pic->points[1].y, 130 - my);
        const RecordedPrimitive* ground = p.First("path");
        ASSERT_NE(ground, nullptr) << "an opaque box is filled white first";
        EXPECT_EQ(ground->color, RGB(255, 255, 255));
        EXPECT_EQ(p.sink->Count("polyline"), 0) << "a shown box has no frame";
    }
}

TEST_F(RasterRichTextDraw, ZoomingReplaysTheSamePicture)
{
    CCadObject o(1);
    o.SetRichText(kRtf, At(100, 50), 80, 30, 0, 1, 1, 0);
    // The same box is drawn at 4 pixels per unit and then at 1, a change of zoom that leaves its
    // size on paper alone.
    Pass near(0.25), far(1.0);
    near.Draw(o);
    // The record is read through this pointer after the later draws too, so drawing has to renew
    // the cached picture inside the same record and not replace the record.
    const CCadRichTextData* d = o.GetRichTextData();
    ASSERT_TRUE(d->hasPicture);
    // QPicture shares its data between copies, so an unchanged picture still has the same buffer
    // address. Holding this copy also keeps the old buffer alive, so a new layout could not pass
    // the comparison by landing on a freed address.
    const QPicture first = d->picture;
    far.Draw(o);
    EXPECT_EQ(d->picture.data(), first.data()) << "the page size did not change: no new layout";
    // The page width follows the scale of the drawing: 80 units at a scale of 2 give 160. The
    // layout is made while drawing, so the new scale shows in the record after the next Draw.
    near.dc.drawingScale = 2.0;
    near.Draw(o);
    EXPECT_EQ(d->pictureWidth, 160) << "a new scale of the drawing gives a new page size";
    EXPECT_EQ(near.sink->Count("path"), 0) << "a transparent box has no white ground";
}

TEST_F(RasterRichTextDraw, BoxesWithoutTextOrTooSmallShowTheirFrame)
{
    CCadObject empty(1);
    empty.SetRichText(QByteArray(), At(100, 50), 80, 30, 0, 1, 1, 1);
    Pass p;
    p.Draw(empty);
    EXPECT_EQ(p.sink->Count("picture"), 0);
    EXPECT_GT(p.sink->Count("polyline"), 0);
    CCadObject tiny(2);
    // At 2 pixels per unit this box covers 4 x 4 pixels. It does have text, so its size alone
    // keeps the picture away.
    tiny.SetRichText(kRtf, At(100, 50), 2, 2, 0, 1, 1, 1);
    p.Draw(tiny);
    EXPECT_EQ(p.sink->Count("picture"), 0) << "at most 5 pixels: not laid out";
    EXPECT_FALSE(tiny.GetRichTextData()->hasPicture);
    EXPECT_GT(p.sink->Count("polyline"), 0);
    CCadObject zeroScale(3);
    // The text scale divides the layout frame, so 0 would leave no finite page to lay out on.
    zeroScale.SetRichText(kRtf, At(100, 50), 80, 30, 0, 0.0, 1, 1);
    p.Draw(zeroScale);
    EXPECT_EQ(p.sink->Count("picture"), 0) << "a text scale of 0 lays nothing out";
}

TEST_F(RasterRichTextDraw, PickInsideTheFrameOrOnIt)
{
    CCadObject r(1), t(2);
    // The raster is left without an image, which shows that the pick inside the frame does not
    // depend on a loaded picture.
    MakeRaster(&r, false, 0.5);
    t.SetRichText(kRtf, At(50, 30), 40, 20, 0.5, 1, 1, 1);
    for (CCadObject* o : {&r, &t})
    {
        EXPECT_TRUE(o->HitTest(50, 30, 0.1, FALSE)) << "inside";
        // The point is 30 units above the centre, while the half diagonal of a 40 x 20 box is
        // about 22.4, so it lies outside whatever the rotation.
        EXPECT_FALSE(o->HitTest(50, 60, 0.1, FALSE)) << "outside";
        // Preset to a value that no segment has, so the check below fails unless the hit test
        // writes an index.
        int segment = -1;
        CVertexList frame;
        ASSERT_TRUE(o->GetPolylineVertices(&frame));
        EXPECT_TRUE(o->HitTest(frame[0]->x, frame[0]->y, 0.1, FALSE, &segment));
        EXPECT_GE(segment, 0) << "a frame hit reports its segment";
    }
}

// ---- transforms ----

std::vector<GeoPoint> Frame(CCadObject& o)
{
    // The corners are copied out, so a frame taken before a transform can be compared with the
    // object afterwards. Vertices past the fourth are cut off, leaving just the corners.
    std::vector<GeoPoint> v = Vertices(o);
    if (v.size() > 4)
        v.resize(4);
    return v;
}

void ExpectSameFrame(const std::vector<GeoPoint>& a, const std::vector<GeoPoint>& b, double tol = 1e-9)
{
    // Corners are compared by index, so a transform that gives the right shape but starts at
    // another corner fails. A differing size ends this helper before the loop can read past the
    // shorter list; the calling test goes on.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
    {
        EXPECT_NEAR(a[i].x, b[i].x, tol) << i;
        EXPECT_NEAR(a[i].y, b[i].y, tol) << i;
    }
}

// Both kinds get the same 40 x 20 box about (50, 30), so one set of expected frames serves for
// either. Any type other than the raster makes a rich-text box.
void MakeBox(CCadObject* o, short type, double rotation)
{
    if (type == CAD_OBJ_RASTER)
        MakeRaster(o, true, rotation);
    else
        o->SetRichText(kRtf, At(50, 30), 40, 20, rotation, 1, 1, 1);
}

double RotationOf(CCadObject& o)
{
    // The kind is told by which record the object returns, so the object must hold one of the two;
    // with neither, the second pointer would be null.
    return o.GetRasterData() ? o.GetRasterData()->rotation : o.GetRichTextData()->rotation;
}

const CTransform2D& TransformOf(CCadObject& o)
{
    return o.GetRasterData() ? *o.GetRasterData()->transform : *o.GetRichTextData()->transform;
}

using RasterRichTextTransform = CadTest;

TEST_F(RasterRichTextTransform, MirrorAboutTheYAxis)
{
    // A raster turns by half a turn; a rich-text box ends at 2 pi, the direction it had.
    struct Case
    {
        short type;
        double want;
    };
    for (const Case& c : {Case{CAD_OBJ_RASTER, kPi}, Case{CAD_OBJ_RICH_TEXT, 2 * kPi}})
    {
        SCOPED_TRACE(c.type);
        CCadObject o(1);
        MakeBox(&o, c.type, 0.0);
        o.Mirror(At(0, 0), At(0, 10));
        // The rotation is compared as a plain number and not modulo a whole turn, so 0 would not
        // pass for 2 pi.
        EXPECT_NEAR(RotationOf(o), c.want, 1e-12);
        CRectD box;
        o.GetExtents(&box);
        EXPECT_NEAR(box.left, -70, 1e-9);
        EXPECT_NEAR(box.right, -30, 1e-9);
        // The mirroring has to be expressed by the rotation alone, with nothing left in the box's
        // own transform.
        EXPECT_TRUE(TransformOf(o).IsIdentity());
        EXPECT_TRUE(o.IsModified());
    }
}

TEST_F(RasterRichTextTransform, RotationsByHalfAndWholeTurns)
{
    // Rotating about a point turns the frame as a rigid body; with an own transform the
    // turn goes into it instead of the rotation.
    for (short type : {CAD_OBJ_RASTER, CAD_OBJ_RICH_TEXT})
        for (bool sheared : {false, true})
            for (double angle : {kPi, 2 * kPi, kPi / 6})
            {
                SCOPED_TRACE(testing::Message() << type << " sheared " << sheared << " angle " << angle);
                CCadObject o(1);
                // A starting rotation other than 0 tells adding the angle apart from overwriting
                // the rotation with it.
                MakeBox(&o, type, 0.25);
                if (sheared)
                {
                    CTransform2D shear;
                    shear.SetElement(0, 1, 0.3);
                    o.Transform(&shear, nullptr, nullptr, 1);
                }
                std::vector<GeoPoint> want = Frame(o);
                for (GeoPoint& p : want)
                {
                    // Both offsets from the pivot (10, 5) are taken before the point is
                    // overwritten, because each new coordinate needs both old ones.
                    const double x = p.x - 10, y = p.y - 5;
                    p = {10 + x * std::cos(angle) - y * std::sin(angle),
                         5 + x * std::sin(angle) + y * std::cos(angle)};
                }
                const double before = RotationOf(o);
                o.Rotate(At(10, 5), angle);
                ExpectSameFrame(Frame(o), want, 1e-7);
                // The sum is not reduced to one turn: a whole turn takes 0.25 to 0.25 + 2 pi.
                if (!sheared)
                    EXPECT_NEAR(RotationOf(o), before + angle, 1e-12);
                else
                    EXPECT_NEAR(RotationOf(o), before, 1e-12) << "the turn is composed into the transform";
                // And the rebuilt frame agrees with the one the rotation moved.
                const std::vector<GeoPoint> moved = Frame(o);
                // The rebuild makes the outline from the record alone, so it would expose a
                // rotation that moved the vertices but left the record behind.
                if (type == CAD_OBJ_RASTER)
                    o.RebuildRasterOutline();
                else
                    o.RebuildRichTextOutline();
                ExpectSameFrame(Frame(o), moved, 1e-7);
            }
}

TEST_F(RasterRichTextTransform, MoveAndUniformScaleKeepRecordAndFrameTogether)
{
    for (short type : {CAD_OBJ_RASTER, CAD_OBJ_RICH_TEXT})
    {
        SCOPED_TRACE(type);
        CCadObject o(1);
        MakeBox(&o, type, 0.4);
        o.Move(5, -2);
        o.Scale(At(0, 0), 2.0);
        // Taken before the rebuild, so that it holds the vertices as Move and Scale left them. The
        // record must match: x is (50 + 5) * 2 = 110, y is (30 - 2) * 2 = 56, and the sides double
        // to 80 and 40.
        const std::vector<GeoPoint> done = Frame(o);
        if (type == CAD_OBJ_RASTER)
        {
            EXPECT_DOUBLE_EQ(o.GetRasterData()->insertion.x, 110);
            EXPECT_DOUBLE_EQ(o.GetRasterData()->width, 80);
            o.RebuildRasterOutline();
        }
        else
        {
            EXPECT_DOUBLE_EQ(o.GetRichTextData()->centre.y, 56);
            EXPECT_DOUBLE_EQ(o.GetRichTextData()->height, 40);
            o.RebuildRichTextOutline();
        }
        ExpectSameFrame(Frame(o), done, 1e-9);
    }
}

// Every affine map of a box that is not turned, or of any box under a map that keeps
// shapes, gives the frame the map makes of the old one; repeated shears included.
TEST_F(RasterRichTextTransform, AffineTransformMapsTheFrame)
{
    struct Map
    {
        const char* name;
        // The map is x' = a x + b y + c and y' = d x + e y + f. The first row takes the centre
        // (50, 30) to (103, 59).
        double a, b, c, d, e, f;
    };
    const Map maps[] = {
        {"move and scale", 2, 0, 3, 0, 2, -1},
        {"rotation", std::cos(0.7), -std::sin(0.7), 1, std::sin(0.7), std::cos(0.7), 2},
        {"shear", 1, 0.5, 0, 0, 1, 0},
        {"stretch and shear", 1.5, 0.2, -4, 0.1, 0.8, 3},
        {"reflection in y", -1, 0, 0, 0, 1, 0},
        {"reflection in x", 1, 0, 0, 0, -1, 4},
    };
    for (short type : {CAD_OBJ_RASTER, CAD_OBJ_RICH_TEXT})
        for (const Map& m : maps)
        {
            SCOPED_TRACE(testing::Message() << type << " " << m.name);
            CCadObject o(1);
            MakeBox(&o, type, 0.35);
            if (CCadRasterData* d = o.GetRasterData())
                d->keepProportions = 1;
            CTransform2D t;
            t.a = m.a, t.b = m.b, t.c = m.c, t.d = m.d, t.e = m.e, t.f = m.f;
            t.m_bScaleOnly = t.m_bDirect = 255;
            // The second round starts from the box the first one left, so the map must also
            // compose correctly with what the record has already taken up. The expected corners
            // are therefore taken afresh each time.
            for (int round = 0; round < 2; ++round)
            {
                std::vector<GeoPoint> want = Frame(o);
                for (GeoPoint& p : want)
                    t.TransformPoint(p.x, p.y);
                o.Transform(&t, nullptr, nullptr, 1);
                ExpectSameFrame(Frame(o), want, 1e-7);
            }
            if (CCadRasterData* d = o.GetRasterData())
            {
                EXPECT_EQ(d->keepProportions, 0) << "the general transform clears the flag";
            }
        }
}

TEST_F(RasterRichTextTransform, ScaleXYOfAnUnturnedBox)
{
    for (short type : {CAD_OBJ_RASTER, CAD_OBJ_RICH_TEXT})
    {
        SCOPED_TRACE(type);
        CCadObject o(1);
        // The box is left unturned because unequal factors would shear a turned one, and its
        // extents could not be told from the factors alone.
        MakeBox(&o, type, 0.0);
        if (CCadRasterData* d = o.GetRasterData())
        {
            d->keepProportions = 1;
            d->width = -40; // a mirrored picture stays mirrored
            // The negative width was written past the object, so the outline has to be made again
            // before scaling.
            o.RebuildRasterOutline();
        }
        o.ScaleXY(At(0, 0), 2.0, 0.5, nullptr, nullptr, 1);
        CRectD box;
        o.GetExtents(&box);
        // Scaling about the origin takes x 30 to 70 by 2 to 60 to 140, and y 20 to 40 by 0.5 to 10
        // to 20. The negative width does not show here, since extents are the same for either
        // sign.
        EXPECT_NEAR(box.left, 60, 1e-9);
        EXPECT_NEAR(box.right, 140, 1e-9);
        EXPECT_NEAR(box.bottom, 10, 1e-9);
        EXPECT_NEAR(box.top, 20, 1e-9);
        if (CCadRasterData* d = o.GetRasterData())
        {
            EXPECT_EQ(d->keepProportions, 0);
            EXPECT_DOUBLE_EQ(d->width, -80);
        }
    }
}
} // namespace
