// The gallery: every kind drawn so far, plain and selected, with linetypes, on white and on
// black, written under the build folder and compared with the committed reference.
#include "EntityPanel.h"
#include "GalleryCompare.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/EntityDraw.h"
#include "drawgeom/PrintArea.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "platform/gdi/PainterSink.h"
#include "styles/LineType.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Lays eight entities of different kinds from left to right, x from 2 to about 149, standing on y
// and reaching at most about 11 above it. Ids start at 1 again in each row. The returned vector
// owns the entities until the caller releases them.
std::vector<std::unique_ptr<CCadObject>> Row(double y, short linetype, short color)
{
    std::vector<std::unique_ptr<CCadObject>> v;
    // The returned pointer stays good while the vector grows, since growing moves the unique_ptrs
    // and not the entities they hold.
    auto add = [&]() -> CCadObject*
    {
        v.push_back(std::make_unique<CCadObject>(static_cast<int>(v.size()) + 1));
        CCadObject* o = v.back().get();
        o->linetype = linetype;
        o->lineweight = 0;
        o->color = color;
        return o;
    };
    CCadObject* o = add();
    o->type = CAD_OBJ_LINE;
    o->SetLineSegment(2, y, 18, y + 10);
    o = add();
    o->type = CAD_OBJ_ARC;
    o->SetArc({30, y + 3}, 8, 0, kPi, 1);
    o = add();
    o->SetCircle({50, y + 5}, 6);
    o = add();
    o->type = CAD_OBJ_POLYLINE;
    o->BeginPolyline(60, y);
    o->AppendPoint(70, y + 10);
    // The bulge bends the segment that arrives at (76, y); its neighbours stay straight.
    o->AppendPointWithBulge(76, y, 0.6);
    o->AppendPoint(82, y + 8);
    o = add();
    CVertexList pts;
    pts.AddVertex(88, y, 1);
    pts.AddVertex(93, y + 10, 1);
    pts.AddVertex(100, y + 2, 1);
    pts.AddVertex(106, y + 9, 1);
    o->type = CAD_OBJ_SPLINE;
    o->SetSpline(&pts);
    o = add();
    o->SetEllipse({118, y + 5}, 7, 4, 0.3);
    o = add();
    o->type = CAD_OBJ_ELLIPTICAL_ARC;
    o->SetEllipticalArc({136, y + 5}, 7, 4, 0, 0, 4, TRUE, TRUE);
    o = add();
    CCadPointParams p;
    p.x = 148;
    p.y = y + 5;
    o->SetPointObject(p);
    return v;
}

// Builds the linetypes, three rows of entities and a print area, then draws them through a painter
// sink into a fresh image. Nothing is shared between calls, so the panels do not influence one
// another.
QImage Render(COLORREF background, bool selected)
{
    QImage img(480, 200, QImage::Format_RGB32);
    img.fill(QColorFromRef(background));
    CLineTypeTable linetypes;
    auto dash = std::make_unique<CLineType>("dash");
    dash->solid = 0;
    dash->AddDash(2, 0, 1);
    dash->AddDash(1, 0, 0);
    // The length is worked out from the dashes, so this call comes after the last AddDash.
    dash->CalcPatternLength();
    // A unique_ptr cannot be copied, so AddOwned gets this named pointer by reference; the same
    // variable then carries the second linetype.
    std::unique_ptr<CLineType> owned = std::move(dash);
    linetypes.AddOwned(owned);
    auto zig = std::make_unique<CLineType>("zig");
    zig->solid = 0;
    // The two offsets, 0.8 and -0.8, cancel out, so the pattern ends at the height where it began
    // and repeats without drifting off the line.
    zig->AddDash(1, 0.8, 1);
    zig->AddDash(1, -0.8, 1);
    zig->CalcPatternLength();
    owned = std::move(zig);
    linetypes.AddOwned(owned);
    CCadColorTable colors;
    CGVKCurves drawing;
    const short lts[3] = {-3, 0, 1};
    const short cols[3] = {7, 1, 5};
    // The rows stand at y = 4, 24 and 44. With a height of about 11 they stay clear of each other,
    // and each pairs one linetype with one colour.
    for (int r = 0; r < 3; ++r)
        for (auto& o : Row(4 + r * 20, lts[r], cols[r]))
            drawing.AddPointer(o.release(), FALSE); // the container owns them now
    drawing.extraExtents.SetRect(0, 0, 156, 66);    // the print area clears the points
    // Comes after the extra extents are set, so that they count, and before the print area is made
    // from the drawing.
    drawing.RecalcExtents(FALSE);
    CCadObject* area = drawing.AddNew();
    area->InitPrintArea(&drawing);
    // Runs after the print area was added, so the selected panels show the area selected too.
    for (CCadObject* o : drawing)
        if (selected)
            o->flags |= CADOBJ_SELECTED;
    CPainterSink sink(&img);
    CViewMapping m;
    // The 160 by 68 world rectangle goes onto 480 by 200 pixels, 3.00 pixels a unit across and
    // 2.94 up, so the rows nearly fill the panel. It starts at -2 to leave a margin.
    m.ZoomToRect(CRect(0, 0, 480, 200), CRectD({-2, -2}, {158, 66}), 1, 0);
    // The context holds plain pointers to the locals above, which therefore have to live until
    // EndDraw.
    CCadDC dc;
    dc.target = &sink;
    dc.mapping = &m;
    dc.backgroundColor = background;
    dc.colorTable = &colors;
    dc.linetypes = &linetypes;
    dc.showPrintArea = 1;
    dc.BeginDraw();
    // Names the area added above as the current one before the drawing is drawn.
    dc.currentAreaId = area->id;
    drawing.Draw(&dc);
    dc.EndDraw();
    return img;
}
} // namespace

TEST(Gallery, EveryKindPlainAndSelectedOnWhiteAndBlack)
{
    const QImage gallery = FourPanelGallery(
        480, 200, [&](COLORREF background, bool selected) { return Render(background, selected); });
    EXPECT_TRUE(GalleryMatchesReference(gallery, "drawgeom_gallery.png", 50)); // measured noise: 0 pixels
}
