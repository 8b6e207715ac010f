// Entity drawing through the recording sink, the container pass and print areas.
#include "drawgeom/EntityDraw.h"
#include "RecordingSink.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/LineTypePath.h"
#include "drawgeom/PrintArea.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"
#include "platform/afx/MemFile.h"
#include "styles/LineType.h"
#include "styles/Symbol.h"
#include "styles/SymbolDrawing.h"
#include "toolpaths/CadObjectCam.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A drawing context wired to a recording sink, with its own mapping, colours and layers. The sink
// and the context hold pointers to the other members, so the mapping is declared first and the
// whole must stay in place while it is in use.
struct Ctx
{
    CViewMapping mapping;
    CRecordingSink sink{&mapping};
    CCadColorTable colors;
    CCadLayers layers;
    CCadDC dc;
    explicit Ctx(double pxPerUnit = 10)
    {
        mapping.scaleX = pxPerUnit;
        // Negative, because world y grows upwards and pixel y downwards. At the default scale one
        // unit is 10 pixels, so the tolerance of 0.1 used in many tests is one pixel.
        mapping.scaleY = -pxPerUnit;
        mapping.originY = 100;
        dc.target = &sink;
        dc.mapping = &mapping;
        dc.colorTable = &colors;
        dc.BeginDraw();
        dc.layers = &layers;
    }
    // Ends the drawing begun in the constructor while the sink and the mapping still exist, since
    // members are destroyed after this body.
    ~Ctx() { dc.EndDraw(); }
};

// A line that draws as one plain stroke. Its colour index 1 comes out as red, which the pixel test
// below relies on.
std::unique_ptr<CCadObject> Line(double x1, double y1, double x2, double y2)
{
    auto o = std::make_unique<CCadObject>(1);
    o->type = CAD_OBJ_LINE;
    o->SetLineSegment(x1, y1, x2, y2);
    o->linetype = -3;
    o->lineweight = 0;
    o->color = 1;
    return o;
}

// A container of the given extents.
std::unique_ptr<CGVKCurves> DrawingOf(double w, double h)
{
    auto c = std::make_unique<CGVKCurves>();
    // With both sizes 0 no entity is added, which gives an empty drawing rather than one with a
    // line of no length.
    if (w > 0 || h > 0)
    {
        CCadObject* o = c->AddNew();
        o->type = CAD_OBJ_LINE;
        o->SetLineSegment(0, 0, w, h);
    }
    // The entity was changed directly, so the container's extents have to be brought up to date
    // before a print area is fitted to them.
    c->RecalcExtents(FALSE);
    return c;
}
} // namespace

// Layer switches act separately: on decides for the screen, print for printing, and snap for
// collecting without affecting the drawing. The counts add up over the draws, so a count that
// stays at 1 means that the last draw added nothing.
TEST(EntityDraw, HiddenLayerIsPrintedAndSnapOffIsNotCollected)
{
    Ctx x;
    x.layers.GetAt(0)->on = 0;
    auto line = Line(0, 0, 5, 0);
    line->Draw(&x.dc);
    EXPECT_EQ(x.sink.primitives.size(), 0u) << "hidden on screen";
    x.dc.printing = 1;
    line->Draw(&x.dc);
    EXPECT_EQ(x.sink.Count("polyline"), 1) << "printed while its print switch is on";
    x.layers.GetAt(0)->print = 0;
    line->Draw(&x.dc);
    EXPECT_EQ(x.sink.Count("polyline"), 1);

    Ctx y;
    CGVKCurvesView c(10); // shows what it collects, owns none of it
    y.dc.collector = &c;
    y.layers.GetAt(0)->snap = 0;
    line->Draw(&y.dc);
    EXPECT_EQ(y.sink.Count("polyline"), 1);
    EXPECT_EQ(c.GetSize(), 0);
    y.layers.GetAt(0)->snap = 1;
    line->Draw(&y.dc);
    ASSERT_EQ(c.GetSize(), 1);
    EXPECT_EQ(c.GetAt(0), line.get());
}

// A line of 0.05 at 10 pixels per unit covers half a pixel and is reduced to a single pixel. When
// it is selected it still goes out as a dotted polyline, so that the selection has a pen style to
// show.
TEST(EntityDraw, OnePixelAndSliverLines)
{
    Ctx x;
    auto tiny = Line(0, 0, 0.05, 0.05);
    tiny->Draw(&x.dc);
    ASSERT_EQ(x.sink.primitives.size(), 1u);
    EXPECT_EQ(x.sink.primitives[0].kind, "pixel");
    EXPECT_EQ(x.sink.primitives[0].color, RGB(255, 0, 0));
    tiny->flags |= CADOBJ_SELECTED;
    tiny->Draw(&x.dc);
    ASSERT_EQ(x.sink.primitives.size(), 2u);
    EXPECT_EQ(x.sink.primitives[1].kind, "polyline");
    EXPECT_EQ(x.sink.primitives[1].penStyle, PS_DOT);
    auto flat = Line(0, 0, 5, 0);
    flat->Draw(&x.dc);
    const auto& p = x.sink.primitives.back();
    ASSERT_EQ(p.points.size(), 2u);
    // 5 units * 10 pixels. The line has no height at all, yet it must not be taken for a tiny one.
    EXPECT_EQ(std::abs(p.points[1].x - p.points[0].x), 50);
    EXPECT_EQ(p.points[1].y, p.points[0].y);
}

TEST(EntityDraw, CircleArcAndPolylineInWorldUnits)
{
    Ctx x;
    CCadObject circle;
    circle.SetCircle({2, 3}, 1.5);
    circle.lineweight = 0;
    circle.Draw(&x.dc);
    ASSERT_EQ(x.sink.Count("polyline"), 1);
    // Each recorded vertex must lie on the circle to within a pixel, however many vertices the
    // outline has.
    for (const auto& w : x.sink.primitives.back().world)
        EXPECT_NEAR(std::hypot(w.first - 2, w.second - 3), 1.5, 0.1);
    CCadObject poly;
    poly.type = CAD_OBJ_POLYLINE;
    poly.BeginPolyline(0, 0);
    poly.AppendPoint(4, 0);
    poly.AppendPoint(4, 3);
    poly.Draw(&x.dc);
    const auto& w = x.sink.primitives.back().world;
    ASSERT_EQ(w.size(), 3u);
    EXPECT_NEAR(w[2].first, 4, 0.1);
    EXPECT_NEAR(w[2].second, 3, 0.1);
}

// A polyline of 5 segments gets a mark on each, while one of 12 gets fewer marks than segments. A
// single line gets marks by its length on screen, here 100 * 0.025 = 2.5, cut to 2.
TEST(EntityDraw, DirectionMarks)
{
    Ctx x;
    for (int segments : {5, 12})
    {
        CCadObject poly;
        poly.type = CAD_OBJ_POLYLINE;
        poly.BeginPolyline(0, 0);
        for (int i = 1; i <= segments; ++i)
            poly.AppendPoint(i, i % 2);
        CVertexList marks;
        poly.BuildDirectionMarks(&x.dc, poly.GetGeometry(0), &marks, FALSE);
        EXPECT_EQ(marks.GetSize(), segments == 5 ? 5 : 7) << segments;
    }
    auto line = Line(0, 0, 100, 0);
    CVertexList marks;
    line->BuildDirectionMarks(&x.dc, line->GetGeometry(0), &marks, FALSE);
    EXPECT_EQ(marks.GetSize(), 2); // 100 x 0.025
    // With two marks each half of the line is 50 long, and the first mark sits in the middle of
    // its half.
    EXPECT_NEAR(marks.GetAt(0)->x, 25, 1e-9);
}

// A positive erased value leaves an entity out of the pass, a negative one does not. The surviving
// stroke is known by its y of 1, which belongs to the second line.
TEST(EntityDraw, PassSkipsErasedButNotUndoneErases)
{
    Ctx x;
    auto a = Line(0, 0, 5, 0);
    auto b = Line(0, 1, 5, 1);
    a->erased = 3;
    b->erased = -3;
    DrawEntityPass(&x.dc, &x.layers, {a.get(), b.get()});
    ASSERT_EQ(x.sink.Count("polyline"), 1);
    EXPECT_NEAR(x.sink.primitives[0].world[0].second, 1, 0.1);
}

// When the symbol cannot be found the point is drawn as two crossing strokes, and its symbol flag
// stays set so that a symbol found later can still be used.
TEST(EntityDraw, PointWithMissingSymbolKeepsItsLink)
{
    Ctx x;
    CCadObject point;
    CCadPointParams params;
    params.x = 1;
    params.y = 1;
    params.symbolFlag = 1;
    params.symbolName = "not anywhere";
    point.SetPointObject(params);
    point.lineweight = 0;
    point.Draw(&x.dc);
    EXPECT_EQ(x.sink.Count("polyline"), 2) << "the cross";
    EXPECT_EQ(point.GetPointSymbolFlag(), 1) << "drawing never changes the model";
}

TEST(EntityDraw, DashedLineUsesItsStrokesAndMissingSymbolDrawsPlainEveryTime)
{
    Ctx x;
    CLineTypeTable table;
    auto dashed = std::make_unique<CLineType>("dash");
    dashed->solid = 0;
    // A stroke of 1 followed by a gap of 1: the pattern is 2 long and repeats 10 / 2 = 5 times
    // along the line.
    dashed->AddDash(1, 0, 1);
    dashed->AddDash(1, 0, 0);
    dashed->CalcPatternLength();
    std::unique_ptr<CLineType> owned = std::move(dashed);
    table.AddOwned(owned);
    auto withSymbol = std::make_unique<CLineType>("sym");
    // A line type whose only element is a symbol that does not exist, so that building its path
    // fails.
    withSymbol->AddSymbol()->symbol->name = "nowhere";
    withSymbol->CalcPatternLength();
    std::unique_ptr<CLineType> owned2 = std::move(withSymbol);
    table.AddOwned(owned2);
    x.dc.linetypes = &table;

    auto line = Line(0, 0, 10, 0);
    line->linetype = 0;
    line->Draw(&x.dc);
    EXPECT_EQ(x.sink.Count("polyline"), 5) << "five dashes of 1 in 10";
    // The path built while drawing stays with the line for the next draw.
    EXPECT_NE(line->linetypePath, nullptr);

    auto other = Line(0, 0, 10, 0);
    other->linetype = 1;
    // Drawn twice, because a path left over from the failed first build could make the second pass
    // draw something else. The sink is cleared each time so that the count belongs to one pass.
    for (int i = 0; i < 2; ++i)
    {
        x.sink.primitives.clear();
        other->Draw(&x.dc);
        EXPECT_EQ(x.sink.Count("polyline"), 1) << "plain line, pass " << i;
        EXPECT_EQ(other->linetypePath, nullptr) << "a failed build is not kept";
    }
}

// The pixel sizes agree with millimetres at 150 dots per inch: 210 / 25.4 * 150 = 1240.2 and 10 /
// 25.4 * 150 = 59.1, both brought to whole pixels. The scale conversions undo each other: 10 * 50
// = 500 and 500 / 50 = 10.
TEST(PrintArea, ConversionsAndRasterSize)
{
    CPrintAreaData d;
    d.paperWidth = 210;
    d.rasterMarginX = 10;
    int w, h, mx, my;
    d.GetRasterPixelSize(&w, &h, &mx, &my);
    EXPECT_EQ(w, 1240);
    EXPECT_EQ(mx, 59);
    d.scale = 50;
    d.paperScale = 1;
    EXPECT_DOUBLE_EQ(d.ToDrawingScale(10), 500);
    EXPECT_DOUBLE_EQ(d.ToPaperScale(500), 10);
}

// Fitted to a drawing of 100 x 40 the area is larger by 0.24 on the sides checked. An empty
// drawing has no extents to fit, so a width of 10 is used with a margin of 0.03 at each side.
TEST(PrintArea, ExtentsModeGrowsAndEmptyDrawingGetsTenUnits)
{
    auto drawing = DrawingOf(100, 40);
    CCadObject area;
    area.InitPrintArea(drawing.get());
    CRectD r;
    area.GetExtents(&r);
    EXPECT_NEAR(r.left, -0.24, 1e-9);
    EXPECT_NEAR(r.right, 100.24, 1e-9);
    EXPECT_NEAR(r.top, 40.24, 1e-9);
    auto empty = DrawingOf(0, 0);
    CCadObject other;
    other.InitPrintArea(empty.get());
    other.GetExtents(&r);
    EXPECT_NEAR(r.Width(), 10 + 2 * 0.03, 1e-9);
    // A rotation of 1e-8 leaves the outline axis-aligned.
    CPrintAreaData* d = other.GetPrintAreaData();
    // With fitting off the paper size decides the outline: 20 x 10 at the default scale.
    d->fitExtents = 0;
    d->paperWidth = 20;
    d->paperHeight = 10;
    d->rotation = 1e-8;
    other.UpdatePrintArea(empty.get(), nullptr);
    other.GetExtents(&r);
    EXPECT_NEAR(r.Width(), 20, 1e-12);
    EXPECT_NEAR(r.Height(), 10, 1e-12);
}

// Both areas take part, and the drawing pass settles on the first one and leaves its id in the
// context. Marking the second as current by hand does not last through UpdatePrintAreas either.
TEST(PrintArea, OneCurrentAfterAPassAndAfterUpdate)
{
    auto drawing = DrawingOf(10, 10);
    CCadObject* a = drawing->AddNew();
    CCadObject* b = drawing->AddNew();
    a->InitPrintArea(drawing.get());
    b->InitPrintArea(drawing.get());
    Ctx x;
    drawing->Draw(&x.dc);
    EXPECT_TRUE(a->IsCurrentPrintArea());
    EXPECT_FALSE(b->IsCurrentPrintArea());
    EXPECT_EQ(x.dc.currentAreaId, a->id);
    int id = 0;
    EXPECT_EQ(drawing->GetCurrentPrintAreaId(&id), a->id);
    // Shown: drawn on top in red, 4 pixels, then dotted white.
    x.dc.showPrintArea = 1;
    x.sink.primitives.clear();
    drawing->Draw(&x.dc);
    // The line, then the area on top: red, 4 pixels, then dotted white.
    ASSERT_EQ(x.sink.Count("polyline"), 3);
    // Drops the drawing's own line, so that the two strokes of the area are at 0 and 1.
    x.sink.primitives.erase(x.sink.primitives.begin());
    EXPECT_EQ(x.sink.primitives[0].penColor, 0x0000FFu);
    EXPECT_EQ(x.sink.primitives[0].penWidth, 4);
    EXPECT_EQ(x.sink.primitives[1].penStyle, PS_DOT);

    b->SetPrintAreaCurrent(TRUE);
    drawing->UpdatePrintAreas(nullptr);
    EXPECT_TRUE(a->IsCurrentPrintArea());
    EXPECT_FALSE(b->IsCurrentPrintArea());
}

// A body cut at any length must throw and leave the object as it was. Read therefore may not store
// fields as it goes; it can change the object once the whole body has been read.
TEST(PrintArea, BodyRoundTripAndTruncation)
{
    CPrintAreaData d;
    d.name = "Layout";
    // Differs from the 1.0 of a new object, so a partly applied read would show in the check after
    // each cut.
    d.scale = 20;
    d.printerSettings.SetOrientation(2);
    d.rasterDpi = 300;
    CMemFile f;
    d.Write(f);
    const UINT size = static_cast<UINT>(f.GetLength());
    // Five strings ("Layout", the description, "", "", "tif") and 267 fixed bytes.
    EXPECT_EQ(size, 5 * 4 + 6 + static_cast<UINT>(d.description.GetLength()) + 3 + 267);
    std::vector<BYTE> bytes(size);
    f.SeekToBegin();
    f.Read(bytes.data(), size);
    for (UINT cut = 0; cut < size; ++cut)
    {
        CMemFile g(bytes.data(), cut);
        CPrintAreaData r;
        EXPECT_THROW(r.Read(g), CFileException) << cut;
        EXPECT_EQ(r.scale, 1.0) << "unchanged after a cut at " << cut;
    }
    CMemFile g(bytes.data(), size);
    CPrintAreaData r;
    r.Read(g);
    EXPECT_EQ(r.name, CString("Layout"));
    EXPECT_EQ(r.scale, 20);
    EXPECT_EQ(r.rasterDpi, 300);
    EXPECT_EQ(r.printerSettings.GetOrientation(), 2);
    EXPECT_EQ(r.printerSettings.ToPageLayout().orientation(), QPageLayout::Landscape);
}

// At x = 3 on a circle of radius 5, y is sqrt(25 - 9) = 4 above or below. Either crossing is
// accepted, hence the absolute value. x = 6 passes outside the circle.
TEST(RenderContextQuery, IntersectWithVerticalLine)
{
    CCadObject circle;
    circle.SetCircle({0, 0}, 5);
    VERTEX hit{};
    ASSERT_TRUE(CCadDC::IntersectWithVerticalLine(&circle, 3, &hit));
    EXPECT_NEAR(hit.x, 3, 1e-6);
    EXPECT_NEAR(std::fabs(hit.y), 4, 1e-6);
    EXPECT_FALSE(CCadDC::IntersectWithVerticalLine(&circle, 6, &hit));
}

TEST(EntityDraw, CamStartPointsDirectionAndBridges)
{
    Ctx x;
    x.dc.showCamStartPoints = 1;
    x.dc.showCamBridges = 1;
    auto line = Line(0, 0, 40, 0); // 40 x 0.025: one direction mark
    line->id = 5;
    VERTEX anchor{};
    anchor.x = 20;
    // TRUE creates the attributes, which a new line does not have yet. The bridge is anchored in
    // the middle of the line.
    line->GetCamAttributes(TRUE)->Bridges.AddBridge(anchor, 1, -1, 1);
    // A selected bridge is filled with the colour for selected bridges, which is what the brush
    // check looks for.
    line->cam->Bridges.GetAt(0)->Selected = 1;
    line->Draw(&x.dc);
    EXPECT_EQ(x.sink.Count("polygon"), 1) << "the direction triangle";
    ASSERT_EQ(x.sink.Count("rect"), 2) << "the start point and the bridge";
    // Bridges are drawn after the start point, so the last primitive is the bridge.
    const auto& bridge = x.sink.primitives.back();
    EXPECT_EQ(bridge.brush, g_Opzioni.m_crCam_RGBSelBridge);
    // The two recorded corners lie evenly around the anchor, so their x values add up to 2 * 20 =
    // 40.
    EXPECT_NEAR(bridge.world[0].first + bridge.world[1].first, 40, 0.5);
}

// The start point is hidden on the grid layer only: a layer index outside the table is not
// taken for the layer the table falls back to.
TEST(EntityDraw, CamStartPointHiddenOnlyOnTheGridLayerItself)
{
    // A layer index and the number of start point squares expected for it.
    struct Case
    {
        std::int16_t layer;
        int squares;
    };
    // Index 0 is the grid layer itself; 7 and -1 are outside a table that has one layer.
    for (const Case c : {Case{0, 0}, Case{7, 1}, Case{-1, 1}})
    {
        Ctx x;
        x.layers.GetAt(0)->name = "GridLayer_Reserved";
        x.dc.showCamStartPoints = 1;
        auto line = Line(0, 0, 40, 0);
        line->layer = c.layer;
        line->Draw(&x.dc);
        EXPECT_EQ(x.sink.Count("rect"), c.squares) << "layer " << c.layer;
        EXPECT_EQ(x.layers.GetSize(), 1) << "drawing adds no layer";
    }
}

// The tiles are drawn in a pass of their own within the drawing of the area, and that pass must
// put the context's switches back.
TEST(PrintArea, PageTilesDrawDottedUnderTheArea)
{
    auto drawing = DrawingOf(10, 10);
    CCadObject* area = drawing->AddNew();
    area->InitPrintArea(drawing.get());
    CPrintAreaData* d = area->GetPrintAreaData();
    d->fitExtents = 0;
    d->rasterOutput = 1; // the page is the raster's: no printer is asked
    d->paperWidth = 100;
    d->paperHeight = 50;
    d->overlapX = d->overlapY = 0;
    area->UpdatePrintArea(drawing.get(), nullptr);
    Ctx x;
    x.dc.currentAreaId = area->id;
    x.dc.showPrintArea = 1;
    x.dc.showPageTiles = 1;
    drawing->Draw(&x.dc);
    ASSERT_GE(d->tiles->GetSize(), 1);
    EXPECT_EQ(x.dc.showPrintArea, 1) << "the tiles' pass does not hide the area";
    int dottedRed = 0;
    // Counts the strokes that are both dotted and red, one for each tile. The area's own strokes
    // are solid red and dotted white, so neither is counted.
    for (const auto& p : x.sink.primitives)
        dottedRed += p.kind == "polyline" && p.penStyle == PS_DOT && p.penColor == RGB(255, 0, 0);
    EXPECT_EQ(dottedRed, d->tiles->GetSize());
    // Copies get their own tiles.
    auto copy = d->Clone();
    // A clone that shared the tiles would change together with the original when either is
    // updated.
    EXPECT_NE(static_cast<CPrintAreaData*>(copy.get())->tiles.get(), d->tiles.get());
    EXPECT_EQ(static_cast<CPrintAreaData*>(copy.get())->tiles->GetSize(), d->tiles->GetSize());
}

// Three ways to draw a container away from its own place: turned about the origin, as a marker of
// a fixed pixel size, and as a snap marker with guides.
TEST(ContainerDraw, RotatedPassAndMarkers)
{
    CGVKCurves symbol;
    CCadObject* o = symbol.AddNew();
    o->type = CAD_OBJ_LINE;
    o->SetLineSegment(0, 0, 4, 0);
    o->lineweight = 0;
    Ctx x;
    symbol.DrawRotated(&x.dc, 3.14159265358979323846 / 2);
    ASSERT_EQ(x.sink.Count("polyline"), 1);
    // The end (4, 0) turned by a quarter lands on (0, 4).
    const auto& w = x.sink.primitives[0].world;
    EXPECT_NEAR(w[1].first, 0, 0.1);
    EXPECT_NEAR(w[1].second, 4, 0.1) << "turned a quarter about the origin";

    // Marker shapes on the layer named after what they mark, in the marker's colour.
    CGVKCurves markers;
    const int layer = markers.GetLayers()->Add(CCadLayer("256"), FALSE);
    CCadObject* m = markers.AddNew();
    m->type = CAD_OBJ_LINE;
    m->SetLineSegment(-5, 0, 5, 0);
    m->layer = static_cast<short>(layer);
    CCadObject* other = markers.AddNew();
    other->type = CAD_OBJ_LINE;
    // Stays on another layer than the one named "256", so the marker must leave it out and one
    // stroke remains.
    other->SetLineSegment(0, -5, 0, 5);
    CViewMapping view;
    CRecordingSink sink(&view);
    markers.DrawMarker(&sink, &view, 100, 50, "256", 8, RGB(0, 255, 0));
    ASSERT_EQ(sink.Count("polyline"), 1);
    EXPECT_EQ(sink.primitives[0].penColor, RGB(0, 255, 0));
    // The marker reaches 8 pixels to each side of its centre: 100 - 8 = 92 and 100 + 8 = 108. The
    // size is in pixels and does not follow the 5 units of the shape.
    EXPECT_EQ(sink.primitives[0].points[0].x, 92);
    EXPECT_EQ(sink.primitives[0].points[1].x, 108);
    EXPECT_EQ(sink.primitives[0].points[0].y, 50);
    // Snap guides of the extension kinds: dotted, from each start to the point.
    CSnapMarkerGuide guides[2];
    guides[0].startX = 0;
    guides[0].startY = 50;
    guides[1].arc = 1;
    guides[1].startX = 100;
    guides[1].startY = 0;
    guides[1].centreX = 50;
    guides[1].centreY = 0;
    CRecordingSink sink2(&view);
    markers.DrawSnapMarker(&sink2, &view, 100, 50, 256, guides, 8, RGB(0, 255, 0));
    ASSERT_EQ(sink2.Count("polyline"), 3);
    EXPECT_EQ(sink2.primitives[1].penStyle, PS_DOT);
    EXPECT_EQ(sink2.primitives[1].penColor, 0x7FBFFFu);
}

// A toolpath's curves carry its number negated as their layer. DrawTagged picks these out, so the
// line on an ordinary layer is not drawn, and it leaves the toolpath mode and the forced width of
// the context as they were.
TEST(ContainerDraw, ToolpathCurvesOnlyTheirOwnWithPointsAsDiscs)
{
    CGVKCurves c;
    CCadObject* point = c.AddNew();
    CCadPointParams params;
    params.x = 2;
    params.y = 2;
    point->SetPointObject(params);
    point->layer = -3; // curves of toolpath 3
    CCadObject* line = c.AddNew();
    line->type = CAD_OBJ_LINE;
    line->SetLineSegment(0, 0, 5, 0);
    Ctx x;
    x.dc.forcedWidth = 6;
    x.dc.forcedColor = RGB(0, 0, 255);
    x.dc.ignoreLayerVisibility = 1;
    c.DrawTagged(&x.dc, 3);
    EXPECT_EQ(x.sink.Count("ellipse"), 1);
    EXPECT_EQ(x.sink.Count("polyline"), 0) << "other entities are left out";
    EXPECT_EQ(x.dc.toolpathMode, 0);
    EXPECT_EQ(x.dc.forcedWidth, 6) << "restored after the disc";
}

// Ellipses and splines are drawn by an outline built from their own curve; drawn before the
// object keeps one, the outline built for the drawing goes with it (the sanitizer build
// reported it lost on every repaint).
TEST(EntityDraw, DerivedOutlineBuiltForADrawingIsNotKept)
{
    Ctx x;
    auto o = std::make_unique<CCadObject>(1);
    o->SetCurve(GeoEllipseNew({0, 0}, 5, 2, 0.3), FALSE, CAD_OBJ_ELLIPSE);
    o->linetype = -3;
    o->lineweight = 0;
    o->color = 1;
    for (int i = 0; i < 3; ++i)
    {
        // Cleared before each way of drawing, so that each one has to build the outline anew
        // instead of reusing the last.
        o->derivedCurve.reset();
        o->DrawCurvePath(&x.dc, nullptr);
        o->derivedCurve.reset();
        o->DrawRotated(&x.dc, std::cos(0.5), std::sin(0.5));
    }
    // Makes sure the loop really drew something; without strokes it would prove nothing about the
    // outline.
    EXPECT_FALSE(x.sink.primitives.empty());
}
