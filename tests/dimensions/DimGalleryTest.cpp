// The gallery of the dimension kinds: linear, arc length, ordinate, angular, diameter,
// tolerance frames and leaders, plain and selected, on white and on black, compared with
// the committed reference.
#include "CadTestSupport.h"
#include "EntityPanel.h"
#include "GalleryCompare.h"
#include "RecordingSink.h"

#include "core/ViewMapping.h"
#include "dimensions/DimData.h"
#include "dimensions/DimKinds.h"
#include "dimensions/DimTolerance.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/EntityDraw.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"
#include "platform/gdi/PainterSink.h"
#include "styles/DimStyle.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
VERTEX At(double x, double y)
{
    return DimPoint(x, y);
}

// Sets what the gallery depends on and leaves the rest at the defaults of CDimStyle. Sizes are in
// drawing units; with a view 66 units high, a text of height 3 stays readable in a small panel.
void SetGalleryStyle(CDimStyle& s)
{
    s.name = "Gallery";
    s.textStyle.name = "Standard";
    s.textStyle.fontName = "Arial";
    s.textStyle.widthFactor = 1.0f;
    s.textHeight = 3.0f;
    s.arrowSize = 2.0f;
    s.textGap = 0.8f;
    s.extLineExtension = 1.25f;
    s.extLineOffset = 0.6f;
    s.centerMarkSize = 1.5f;
    s.precision = 1;
    s.angularPrecision = 0;
    s.dimLineLinetypeMode = -3;
    s.extLine1LinetypeMode = -3;
    s.extLine2LinetypeMode = -3;
    s.dimLineColor = 1;
}

// Builds the whole scene anew for each caller. The tests below pick entities out of it by type and
// by their leader options, so adding another framed leader or changing an entity colour affects
// their counts.
std::vector<std::unique_ptr<CCadObject>> Entities(const CDimStyle& style)
{
    std::vector<std::unique_ptr<CCadObject>> v;
    auto add = [&](short color) -> CCadObject&
    {
        // Numbers run from 1, since the size is taken before the new entity goes in. The returned
        // reference stays good while the vector grows, because the vector moves just the owning
        // pointers.
        v.push_back(std::make_unique<CCadObject>(static_cast<int>(v.size()) + 1));
        v.back()->color = color;
        v.back()->lineweight = 0;
        v.back()->linetype = -3;
        return *v.back();
    };
    {
        LinearDimParams p;
        p.first = At(4, 8);
        // The measured points are 30 apart on one level, and the placement lies 12 above them,
        // midway.
        p.second = At(34, 8);
        p.placement = At(19, 20);
        p.kind = 1;
        p.style = &style;
        SetLinearDim(add(7), p);
    }
    {
        ArcLengthDimParams p;
        p.centre = At(52, 2);
        p.radius = 14;
        p.startAngle = 0.35;
        p.endAngle = 2.2;
        // Lies 19 above the centre, so the dimension arc clears the measured arc of radius 14 by
        // 5. The angles are in radians.
        p.dimensionArcPoint = At(52, 21);
        p.style = &style;
        SetArcLengthDim(add(5), p);
    }
    {
        OrdinateDimParams p;
        p.origin = At(70, 2);
        p.feature = At(80, 10);
        p.leaderEnd = At(84, 26);
        p.style = &style;
        SetOrdinateDim(add(3), p);
    }
    {
        AngularDimParams p;
        p.vertex = At(92, 4);
        p.first = At(120, 4);
        // The arms leave the vertex at 0 and at about 56 degrees, and the placement lies between
        // them at about 24 degrees.
        p.second = At(108, 28);
        p.placement = At(114, 14);
        p.style = &style;
        SetAngularDim(add(7), p);
    }
    {
        // The measured circle is an entity of its own. The dimension gets its centre and a point
        // on it, 140 + 9 = 149, as plain coordinates, so changing one means changing the other.
        CCadObject& circle = add(8);
        circle.SetCircle({140, 16}, 9);
        RadialDimParams p;
        p.centre = At(140, 16);
        p.circlePoint = At(149, 16);
        // About 19 from the centre and thus outside the radius of 9, which puts the text outside
        // the circle.
        p.textPoint = At(150, 32);
        p.diameter = 1;
        p.style = &style;
        SetRadialDim(add(6), p);
    }
    // Two rows of different length: row 1 has a diameter sign, a material symbol and two datums,
    // row 2 just a value and one datum. The datum identifier is filled as well.
    CToleranceCells cells;
    cells.symbol[0] = 'j';
    cells.diameter[0][0] = 'o';
    cells.tolerance[0][0] = "0.05";
    cells.material[0][0] = 'p';
    cells.datum[0][0] = "A";
    cells.datum[0][1] = "B";
    cells.symbol[1] = 'h';
    cells.tolerance[1][0] = "0.1";
    cells.datum[1][0] = "A";
    cells.datumIdentifier = "C";
    SetToleranceFrame(add(7), At(4, 52), 0.0, &cells, &style);
    {
        CVertexList points;
        points.AddVertex(70, 40, 1);
        points.AddVertex(80, 54, 1);
        points.AddVertex(88, 54, 1);
        LeaderOptions o;
        o.drawFrame = 1;
        CCadObject& leader = add(2);
        SetLeader(leader, &points, FALSE, &style, &o);
        // The lines are put in after SetLeader has run, so the leader has to be updated for them
        // and its cached drawing thrown away. The order matters: UpdateLeader has to see the new
        // lines.
        GetLeaderData(leader)->lines = {"2 HOLES", "%%C6.5"};
        UpdateLeader(leader);
        leader.InvalidateCache();
    }
    {
        CVertexList points;
        points.AddVertex(140, 36, 1);
        points.AddVertex(150, 48, 1);
        points.AddVertex(154, 58, 1);
        points.AddVertex(146, 60, 1);
        CCadObject& leader = add(4);
        SetLeader(leader, &points, TRUE, &style, nullptr);
        CToleranceCells flat;
        flat.symbol[0] = 'b';
        flat.tolerance[0][0] = "0.02";
        // The leader takes ownership of its own copy of the cells, so the local block can go. This
        // gives the second annotation form, a tolerance frame instead of text lines.
        GetLeaderData(leader)->cells = std::make_unique<CToleranceCells>(flat);
        leader.InvalidateCache();
    }
    return v;
}

QImage Render(COLORREF background, bool selected)
{
    // The style is local and the entities were given its address, so it has to outlive the
    // rendering call.
    CDimStyle style;
    SetGalleryStyle(style);
    return RenderEntityPanel(Entities(style), background, selected, CRectD({0, 0}, {160, 66}));
}

using DimGallery = CadTest;

// The style's dimension-line colour (red) reaches the dimension lines, the leader paths, the
// frames' outlines and every arrowhead, outline and core; its extension-line colour (green)
// the extension lines and the centre mark. Only the leader's annotation frame and the
// defining dots keep the entity's own colour; texts have theirs.
TEST_F(DimGallery, LinesAndArrowheadsTakeTheStyleColours)
{
    CCadColorTable colors;
    // The expected colours come from the same table that the drawing uses, so the test does not
    // depend on fixed RGB values.
    const COLORREF red = colors.GetRGB(1), green = colors.GetRGB(3);
    CDimStyle style;
    SetGalleryStyle(style);
    style.extLineColor = 3;
    style.textColor = 9; // texts and the frames' symbols in a colour of their own
    // Every entity is drawn alone into a fresh recorder, so the counts below belong to one
    // dimension kind.
    for (auto& o : Entities(style))
    {
        if (o->type == CAD_OBJ_CIRCLE || o->type == CAD_OBJ_DIM_ORDINATE)
            continue; // the measured circle; the ordinate's leader is in its own colour
        SCOPED_TRACE(testing::Message() << "kind " << o->type);
        CViewMapping m;
        // 160 by 66 units go into 480 by 220 pixels: 3 pixels per unit across and 3.33 upwards.
        m.ZoomToRect(CRect(0, 0, 480, 220), CRectD({0, 0}, {160, 66}), 1, 0);
        CRecordingSink sink(&m);
        CCadLayers layers;
        CCadDC dc;
        dc.target = &sink;
        dc.mapping = &m;
        dc.colorTable = &colors;
        dc.BeginDraw();
        std::vector<CCadObject*> one{o.get()};
        DrawEntityPass(&dc, &layers, one);
        dc.EndDraw();
        const COLORREF own = colors.GetRGB(o->color);
        // The kinds expected to show extension lines or a centre mark. The remaining ones, frames
        // and leaders, must show no green at all.
        const bool hasExtensionColour = o->type == CAD_OBJ_DIM_LINEAR || o->type == CAD_OBJ_DIM_ARC_LENGTH ||
                                        o->type == CAD_OBJ_DIM_ANGULAR || o->type == CAD_OBJ_DIM_RADIAL;
        int inRed = 0, inGreen = 0, inOwn = 0, arrowheads = 0;
        for (const RecordedPrimitive& p : sink.primitives)
        {
            if (p.kind == "polygon")
            {
                ++arrowheads;
                EXPECT_EQ(p.penColor, red) << "arrowhead outline";
                EXPECT_EQ(p.brush, red) << "arrowhead core";
            }
            else if (p.kind == "polyline")
            {
                inRed += p.penColor == red;
                inGreen += p.penColor == green;
                // An entity whose own colour equals one of the style colours could not be told
                // apart, so such lines are not counted here.
                inOwn += p.penColor == own && own != red && own != green;
            }
        }
        EXPECT_GT(inRed, 0);
        // Works in both directions: a kind with extension lines must have some green, and one
        // without them fails as soon as a green line turns up.
        EXPECT_EQ(inGreen > 0, hasExtensionColour);
        const CCadLeaderData* leader = GetLeaderData(*o);
        // Exactly one polyline in the entity's colour for the leader with a drawn frame, which is
        // the frame itself, and none for the other kinds.
        EXPECT_EQ(inOwn, leader && leader->options.drawFrame == 1 ? 1 : 0);
        // Tolerance frames and the leader with cells need not show an arrowhead here. If a polygon
        // does turn up for them, its colours have been checked above all the same.
        if (o->type != CAD_OBJ_TOLERANCE_FRAME && !(leader && leader->cells))
        {
            EXPECT_GT(arrowheads, 0);
        }
    }
}

// Ink of the drawn texts and of the frames' symbols along x.
void InkSpan(const CCadObject& o, double* left, double* right)
{
    if (o.type == CAD_OBJ_TEXT)
    {
        // Text is measured by the outline that gets painted, so the result is the real ink and not
        // an estimate from character widths. The const_cast is needed because building the path is
        // not a const operation.
        const QRectF b = const_cast<CCadObject&>(o).BuildTextPath().boundingRect();
        *left = b.left();
        *right = b.right();
        return;
    }
    CRectD e;
    // The other pieces are strokes, for which the entity extents give the span.
    const_cast<CCadObject&>(o).GetExtents(&e);
    *left = e.left;
    *right = e.right;
}

// The frames are measured as their texts are drawn: a leader's frame holds its lines, and
// in a tolerance cell the value, its diameter sign and its material symbol keep apart.
TEST_F(DimGallery, FramesHoldTheirTextsAsDrawn)
{
    CDimStyle style;
    SetGalleryStyle(style);
    std::vector<std::unique_ptr<CCadObject>> all = Entities(style);
    for (auto& o : all)
        if (CCadLeaderData* d = GetLeaderData(*o); d && d->options.drawFrame == 1)
        {
            CCadLayers layers;
            CCadColorTable colors;
            CViewMapping m;
            m.ZoomToRect(CRect(0, 0, 480, 220), CRectD({0, 0}, {160, 66}), 1, 0);
            CRecordingSink sink(&m);
            CCadDC dc;
            dc.target = &sink;
            dc.mapping = &m;
            dc.colorTable = &colors;
            dc.BeginDraw();
            std::vector<CCadObject*> one{o.get()};
            // The leader was left with its cache invalidated, so one draw pass comes first; the
            // frame and the generated texts are read from it afterwards.
            DrawEntityPass(&dc, &layers, one);
            dc.EndDraw();
            ASSERT_TRUE(d->annotationFrame);
            const GeoBox& frame = d->annotationFrame->box;
            // One text entity for each of the two annotation lines. The size is fixed first, as a
            // loop over an empty list would pass without checking anything.
            ASSERT_EQ(d->generated->GetSize(), 2);
            for (const auto& text : *d->generated)
            {
                double left = 0, right = 0;
                InkSpan(*text, &left, &right);
                // The comparison is along x alone; the height of the frame is not tested here.
                EXPECT_GE(left, frame.xmin) << text->GetText().GetString();
                EXPECT_LE(right, frame.xmax) << text->GetText().GetString();
            }
        }
    // A single cell with all three parts, since the distances between neighbours are what counts.
    // No draw pass is needed this time: the generated pieces are read straight after
    // SetToleranceFrame.
    CToleranceCells cells;
    cells.diameter[0][0] = 'o';
    cells.tolerance[0][0] = "0.05";
    cells.material[0][0] = 'p';
    CCadObject frame;
    SetToleranceFrame(frame, At(0, 0), 0.0, &cells, &style);
    const CCadToleranceData* d = GetToleranceData(frame);
    ASSERT_NE(d, nullptr);
    // The diameter sign's strokes, the value, then the material symbol's strokes.
    std::vector<const CCadObject*> pieces;
    // Plain pointers into the generated list, which keeps ownership; they are good as long as the
    // frame entity is not changed. The order is kept, because the sorting into left and right
    // below relies on it.
    for (CCadObject* o : *d->generated)
        pieces.push_back(o);
    const auto text = std::find_if(pieces.begin(), pieces.end(),
                                   [](const CCadObject* o) { return o->type == CAD_OBJ_TEXT; });
    ASSERT_NE(text, pieces.end());
    // The text may be neither first nor last. Otherwise one side would have no pieces, its start
    // value of plus or minus 1e9 would remain, and the gap check would pass for nothing.
    ASSERT_NE(text, pieces.begin());
    ASSERT_NE(text + 1, pieces.end());
    double textLeft = 0, textRight = 0;
    InkSpan(**text, &textLeft, &textRight);
    double signRight = -1e9, symbolLeft = 1e9;
    for (auto it = pieces.begin(); it != pieces.end(); ++it)
    {
        double left = 0, right = 0;
        InkSpan(**it, &left, &right);
        // Pieces before the text belong to the diameter sign and pieces after it to the material
        // symbol. The sign counts with its rightmost ink and the symbol with its leftmost, the two
        // edges that face the value.
        if (it < text)
            signRight = std::max(signRight, right);
        else if (it > text)
            symbolLeft = std::min(symbolLeft, left);
    }
    // With a text height of 3 the clearance has to be more than 0.15 units.
    const double gap = 0.05 * style.textHeight;
    EXPECT_GT(textLeft - signRight, gap) << "the value clear of the diameter sign";
    EXPECT_GT(symbolLeft - textRight, gap) << "the material symbol clear of the value";
}

TEST_F(DimGallery, EveryDimensionKindPlainAndSelectedOnWhiteAndBlack)
{
    // One picture of four panels, each 480 by 220. The callback renders a new set of entities per
    // panel, so nothing cached for one background or selection state can show up in another.
    const QImage gallery = FourPanelGallery(
        480, 220, [&](COLORREF background, bool selected) { return Render(background, selected); });
    // Measured noise: 0 pixels.
    EXPECT_TRUE(GalleryMatchesReference(gallery, "drawgeom_gallery_dims.png", 50));
}
} // namespace
