// Pictures of the fuselage model's shapes: the default outlines, a smart shape with custom
// corners, the nine web patterns and a mirrored shaped hole, compared with the committed
// references.
#include "GalleryCompare.h"
#include "ProjectTestSupport.h"

#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/EntityDraw.h"
#include "drawing/CadTextData.h"
#include "platform/gdi/PainterSink.h"
#include "project/Alleggs.h"
#include "project/ControlPoints.h"

#include <QImage>

#include <memory>
#include <vector>

namespace
{
using ProjectGallery = ProjectTest;

// Paints the objects on white with the world rectangle fitted into the picture. The objects are
// borrowed and must live until the call returns. Callers choose matching proportions, such as a
// world of 290 x 110 for a picture of 580 x 220.
QImage Render(const std::vector<CCadObject*>& objects, CRectD world, int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    CCadLayers layers;
    CCadColorTable colors;
    CPainterSink sink(&img);
    CViewMapping m;
    m.ZoomToRect(CRect(0, 0, width, height), world, 1, 0);
    // The context only holds pointers to the sink, mapping and colour table, so these locals must
    // outlive EndDraw.
    CCadDC dc;
    dc.target = &sink;
    dc.mapping = &m;
    dc.backgroundColor = RGB(255, 255, 255);
    dc.colorTable = &colors;
    dc.BeginDraw();
    DrawEntityPass(&dc, &layers, objects);
    dc.EndDraw();
    return img;
}

// Copies of the entities, drawn with one colour on layer 0.
void TakeAll(const CGVKCurves& from, short color, std::vector<std::unique_ptr<CCadObject>>* keep,
             std::vector<CCadObject*>* draw, short fill = -1)
{
    for (CCadObject* o : from)
    {
        auto copy = o->Clone();
        copy->layer = 0;
        copy->color = color;
        copy->lineweight = 0;
        copy->linetype = -3;
        // The default of -1 means no fill; from 0 up the value is a fill colour.
        if (fill >= 0)
        {
            copy->SetRegionFillColor(fill);
            copy->SetRegionTransparency(40);
        }
        // The raw pointer is taken before the move. It stays valid when keep grows, because moving
        // a unique_ptr does not move the object, but keep has to outlive draw.
        draw->push_back(copy.get());
        keep->push_back(std::move(copy));
    }
}
} // namespace

TEST_F(ProjectGallery, DefaultOutlines)
{
    auto c = OutlineDrawing();
    c->CreateDefaultSideOutlines();
    c->CreateDefaultTopOutlines();
    // The axes go into a separate container, which gives them their own colour and keeps them out
    // of the frame computed from the outlines.
    CGVKCurves axes;
    c->AddOutlineAxisLines(&axes);
    std::vector<std::unique_ptr<CCadObject>> keep;
    std::vector<CCadObject*> draw;
    TakeAll(*c, 5, &keep, &draw);
    TakeAll(axes, 1, &keep, &draw);
    CRectD frame;
    c->RecalcExtents(FALSE);
    c->GetOutlineEditExtents(&frame);
    frame.InflateRect(20, 20);
    EXPECT_TRUE(GalleryMatchesReference(Render(draw, frame, 640, 400), "project_default_outlines.png", 40));
}

TEST_F(ProjectGallery, SmartShapeWithCustomCorners)
{
    // Both curves run from (0, 0) to (1, 1); some of the second points given with their ends lie
    // outside that square, such as (1.3, 1).
    auto upper = std::make_shared<CControlPoints>();
    upper->AddStartPoint(V(0, 0), V(0, 0.3));
    upper->AddThroughPoint(V(0.15, 0.8));
    upper->AddTangentPoint(V(0.5, 0.9), V(0.7, 0.95), TRUE);
    upper->AddEndPoint(V(1, 1), V(1.3, 1));
    upper->Normalize();
    auto lower = std::make_shared<CControlPoints>();
    lower->AddStartPoint(V(0, 0), V(0.4, 0));
    lower->AddThroughPoint(V(0.6, 0.2));
    lower->AddEndPoint(V(1, 1), V(1, 1.4));
    lower->Normalize();
    CCadSmartShapeData d;
    // A trapezoid symmetric about x = 0: 120 wide at the bottom, 100 at the top and 90 high.
    for (GeoPoint p : std::vector<GeoPoint>{{-60, 0}, {60, 0}, {50, 90}, {-50, 90}})
        d.corners.AddVertex(p.x, p.y, 1);
    for (int i = 0; i < 4; ++i)
    {
        d.radiusX[i] = 30;
        d.radiusY[i] = 35;
    }
    d.mode23 = 2;
    d.mode01 = 2;
    d.roundingCurve23 = upper;
    d.roundingCurve01 = lower;
    CGVKCurves shapes;
    shapes.AddNew()->SetSmartShape(d);
    // The same data serves the second shape: the curves stay set and only the modes change, so the
    // picture shows both roundings of one outline side by side.
    d.mode23 = d.mode01 = 0;
    CCadObject* fillet = shapes.AddNew();
    fillet->SetSmartShape(d);
    // The second shape then spans 80 to 200, which leaves 20 units after the first, ending at 60,
    // and 15 before the frame's edge.
    fillet->Move(140, 0);
    std::vector<std::unique_ptr<CCadObject>> keep;
    std::vector<CCadObject*> draw;
    TakeAll(shapes, 5, &keep, &draw);
    CRectD world;
    world.SetRect(-75, -10, 215, 100);
    EXPECT_TRUE(
        GalleryMatchesReference(Render(draw, world, 580, 220), "project_smart_shape_custom_corners.png", 40));
}

TEST_F(ProjectGallery, NineWebPatterns)
{
    std::vector<std::unique_ptr<CCadObject>> keep;
    std::vector<CCadObject*> draw;
    for (int web = 0; web < 9; ++web)
    {
        // Three patterns to a row, rows going down: web 5 lands at x = 140, y = -50. Cells of 60 x
        // 40 at steps of 70 x 50 leave gaps of 10.
        const double x = (web % 3) * 70.0, y = -(web / 3) * 50.0;
        CAllegg a;
        ASSERT_TRUE(
            a.SetQuadShape(V(x, y), V(x + 60, y), V(x + 60, y + 40), V(x, y + 40), 4, web, kAlleggHole, 0));
        TakeAll(a.regions, 3, &keep, &draw, 3);
        CGVKCurves lines;
        a.MakeWebLines(&lines);
        TakeAll(lines, 1, &keep, &draw);
    }
    CRectD world;
    world.SetRect(-5, -105, 205, 45);
    EXPECT_TRUE(GalleryMatchesReference(Render(draw, world, 630, 450), "project_web_patterns.png", 60));
}

TEST_F(ProjectGallery, MirroredShapedHole)
{
    CGVKCurves parts;
    CCadObject outline;
    MakePolyline(&outline, {{-100, -60}, {100, -60}, {90, 50}, {40, 70}, {-40, 70}, {-90, 50}, {-100, -60}});
    parts.AddNew()->SetRegionFrom(outline, FALSE, FALSE, FALSE);
    CAllegg a;
    // The limit and the mirror flag are set before SetQuadShape, which builds the regions.
    a.limitContainer = &parts;
    a.AlsoXMirrored = 1;
    // The quad reaches x = 120 and y = 80, beyond the outline's 100 and 70, so the hole has to be
    // fitted to the limiting part.
    ASSERT_TRUE(a.SetQuadShape(V(30, -30), V(120, -30), V(120, 80), V(30, 80), 6, 3, kAlleggShapedHole, 0));
    EXPECT_EQ(a.usable, 1);
    // Checking the count first reports a wrong number of regions directly instead of as a picture
    // that differs.
    ASSERT_EQ(a.regions.GetSize(), 4);
    std::vector<std::unique_ptr<CCadObject>> keep;
    std::vector<CCadObject*> draw;
    TakeAll(parts, 5, &keep, &draw);
    TakeAll(a.regions, 3, &keep, &draw, 3);
    CRectD world;
    world.SetRect(-110, -70, 110, 80);
    EXPECT_TRUE(
        GalleryMatchesReference(Render(draw, world, 440, 300), "project_mirrored_shaped_hole.png", 40));
}
