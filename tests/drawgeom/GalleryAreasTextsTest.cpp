// The gallery of regions, hatches (lines, symbols along them, symbol cells), texts, path
// texts, points, smart shapes and attributes, plain and selected, on white and on black,
// compared with the committed reference.
#include "CadTestSupport.h"
#include "EntityPanel.h"
#include "GalleryCompare.h"

#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/EntityDraw.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadRegionData.h"
#include "drawing/CadTextData.h"
#include "drawing/GVKCurves.h"
#include "platform/gdi/PainterSink.h"
#include "styles/HatchPattern.h"
#include "styles/LineType.h"
#include "styles/Symbol.h"
#include "styles/SymbolDrawing.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Draws one fixed set of area, text, point, smart shape and attribute entities four times, for two
// backgrounds with and without selection, and compares the joined picture with a stored image.
// Entities builds the set, while Render adds the hatch table that the regions refer to by index
// and passes both to RenderEntityPanel. Both are built anew for each panel, so no selection or
// cached state passes from one to the next. Moving, adding or recolouring an entity changes the
// picture and calls for a new reference.
constexpr double kPi = 3.14159265358979323846;

CTextStyle Style(float height)
{
    CTextStyle s;
    s.name = "Standard";
    s.fontName = "Arial";
    s.height = height;
    return s;
}

VERTEX At(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

std::vector<std::unique_ptr<CCadObject>> Entities()
{
    std::vector<std::unique_ptr<CCadObject>> v;
    // Numbers the entities from 1 in the order they are added. The vector holds them by
    // unique_ptr, so the returned pointer stays valid when later additions make the vector grow.
    auto add = [&](short color) -> CCadObject*
    {
        v.push_back(std::make_unique<CCadObject>(static_cast<int>(v.size()) + 1));
        v.back()->color = color;
        v.back()->lineweight = 0;
        v.back()->linetype = -3;
        return v.back().get();
    };
    // Goes up the left side first, which makes the outline clockwise, and returns to its first
    // point to close it.
    auto square = [](CCadObject* e, double x, double y, double s) {
        MakePolyline(e, {{x, y}, {x, y + s}, {x + s, y + s}, {x + s, y}, {x, y}});
    };
    // Solid region with two holes.
    {
        CCadObject outline, h1, h2;
        square(&outline, 2, 30, 24);
        square(&h1, 5, 33, 6);
        h2.SetCircle({19, 45}, 4);
        CCadObject* r = add(3);
        r->SetRegionFrom(outline, TRUE, FALSE, FALSE);
        r->AddRegionHole(h1, TRUE, FALSE, FALSE);
        CCadObject hole2;
        // The circle takes a detour: it becomes a region outline of its own, is then retyped as a
        // polyline, and only in that form is handed over as a hole. The square hole above goes in
        // directly.
        hole2.SetRegionFrom(h2, FALSE, FALSE, FALSE);
        hole2.type = CAD_OBJ_POLYLINE;
        r->AddRegionHole(hole2, FALSE, FALSE, FALSE);
        r->SetRegionFillColor(3);
    }
    // Transparent circle region.
    {
        CCadObject c;
        c.SetCircle({42, 42}, 11);
        CCadObject* r = add(5);
        r->SetRegionFrom(c, FALSE, FALSE, FALSE);
        r->SetRegionFillColor(5);
        r->SetRegionTransparency(60);
    }
    // Hatched region (pattern 0: two families crossing).
    {
        CCadObject outline;
        MakePolyline(&outline, {{58, 30}, {66, 54}, {82, 50}, {78, 32}, {58, 30}});
        CCadObject* r = add(1);
        r->SetRegionFrom(outline, TRUE, FALSE, FALSE);
        // The number is the pattern's place in the table that Render fills: "cross" is added first
        // and is 0, "stitched" is 1. Swapping those two blocks would swap the hatches of the
        // regions.
        r->SetRegionHatch(0);
    }
    // Hatched with symbols (pattern 1: plus signs along its lines, triangles in cells).
    {
        CCadObject outline;
        MakePolyline(&outline, {{34, 2}, {34, 14}, {76, 14}, {76, 2}, {34, 2}});
        CCadObject* r = add(2);
        r->SetRegionFrom(outline, TRUE, FALSE, FALSE);
        r->SetRegionHatch(1);
    }
    // Texts of three alignments, a rotated one and an underlined one.
    add(7)->SetText("Hollam 10%%d", At(2, 20), 0, 0, 2, 4, Style(4));
    add(1)->SetText("centre", At(42, 20), 0, 0, 4, 3, Style(3));
    add(5)->SetText("a%%ub%%uc", At(80, 20), 0, 0, 5, 3, Style(3));
    add(3)->SetText("up", At(88, 30), kPi / 2, 0, 2, 3, Style(3));
    // A path text on an arc.
    {
        CCadObject arc;
        arc.type = CAD_OBJ_ARC;
        // Starts at 0.2 and sweeps pi - 0.4, so it ends at pi - 0.2. The arc is therefore
        // symmetrical about the vertical through its centre.
        arc.SetArc({110, 30}, 14, 0.2, kPi - 0.4, 1);
        add(6)->SetPathText("ON A PATH", 3, 3, Style(3), arc);
    }
    // Points: a cross.
    {
        CCadPointParams p;
        p.x = 98;
        p.y = 10;
        add(7)->SetPointObject(p);
    }
    // Smart shape with rounded corners.
    {
        CCadSmartShapeData s;
        s.corners.AddVertex(100, 50, 1);
        s.corners.AddVertex(130, 50, 1);
        s.corners.AddVertex(126, 64, 1);
        s.corners.AddVertex(104, 64, 1);
        // Covers the four corners added above, with equal radii in x and y so that the roundings
        // are circular.
        for (int i = 0; i < 4; ++i)
            s.radiusX[i] = s.radiusY[i] = 4;
        add(2)->SetSmartShape(s);
    }
    // Attribute showing its tag.
    add(4)->SetAttribute("TAG", "Prompt", "12.500", 0, 0, 0, 2, 0, At(110, 4), 0, 0, 2, 3, Style(3));
    return v;
}

// A symbol of polylines in colour 1.
std::unique_ptr<CSymbol> Symbol(const char* name, std::vector<std::vector<GeoPoint>> lines)
{
    auto s = std::make_unique<CSymbol>();
    s->name = name;
    // The container is part of the symbol, so the polylines live as long as the symbol returned
    // here.
    CGVKCurves* c = GetSymbolContainer(*s);
    for (const auto& points : lines)
    {
        CCadObject* o = c->AddNew();
        MakePolyline(o, points);
        o->color = 1;
        o->lineweight = 0;
    }
    // Comes after the last polyline, since extents taken earlier would not include those added
    // later.
    c->RecalcExtents(FALSE);
    return s;
}

QImage Render(COLORREF background, bool selected)
{
    // Must outlive the drawing call at the end, which receives its address.
    CHatchTable hatches;
    {
        auto p = std::make_unique<CHatchPattern>();
        p->name = "cross";
        // Two line families at +45 and -45 degrees cross at right angles. Their spacings, 2 and 3,
        // and their colours differ, so one family cannot be mistaken for the other in the picture.
        CHatchLine* a = p->lines.AddNew();
        a->spacing = 2;
        a->angle = kPi / 4;
        a->color = 1;
        CHatchLine* b = p->lines.AddNew();
        b->spacing = 3;
        b->angle = -kPi / 4;
        b->color = 5;
        // Moving the pointer leaves p empty, so lines and symbols have to be filled in before this
        // point.
        std::unique_ptr<CHatchPattern> owned = std::move(p);
        hatches.AddOwned(owned);
    }
    {
        auto p = std::make_unique<CHatchPattern>();
        p->name = "stitched";
        CHatchLine* line = p->lines.AddNew();
        line->spacing = 4;
        line->color = 5;
        line->lineType = std::make_unique<CLineType>("stitch");
        // A plus sign 1.2 wide is repeated every 3 units along hatch lines that are 4 apart, which
        // leaves a gap of 1.8 between neighbours.
        auto element = std::make_unique<CLineTypeSymbol>();
        element->symbol = Symbol("plus", {{{-0.6, 0}, {0.6, 0}}, {{0, -0.6}, {0, 0.6}}});
        element->spacing = 3;
        line->lineType->symbols.push_back(std::move(element));
        // Besides the lines, the pattern has a grid of triangles, 6 apart in a row with rows 4
        // apart. The origin of 2 is half the distance between rows, and skew and origin are both
        // nonzero so that the picture depends on them.
        CHatchSymbol* cell = p->symbols.AddNew();
        cell->symbol = Symbol("triangle", {{{-0.8, -0.5}, {0.8, -0.5}, {0, 0.8}, {-0.8, -0.5}}});
        cell->spacing = 6;
        cell->rowSpacing = 4;
        cell->skew = kPi / 8;
        cell->originY = 2;
        cell->color = 1;
        std::unique_ptr<CHatchPattern> owned = std::move(p);
        hatches.AddOwned(owned);
    }
    // The shown area is 140 by 66 units. Entities placed outside it would be missing from the
    // picture, and the comparison could not notice a change in them.
    return RenderEntityPanel(Entities(), background, selected, CRectD({0, 0}, {140, 66}), &hatches);
}

using GalleryAreasTexts = CadTest;

TEST_F(GalleryAreasTexts, RegionsTextsPointsShapesPlainAndSelectedOnWhiteAndBlack)
{
    const QImage gallery = FourPanelGallery(
        480, 220, [&](COLORREF background, bool selected) { return Render(background, selected); });
    // Measured noise: 0 pixels.
    EXPECT_TRUE(GalleryMatchesReference(gallery, "drawgeom_gallery_areas_texts.png", 50));
}
} // namespace
