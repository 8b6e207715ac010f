// The grips gallery: selected entities with their type 1, 2 and 4 grips and vertex
// numbers, on white and on black, compared with the committed reference.
#include "CadTestSupport.h"
#include "GalleryCompare.h"

#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadTextData.h"
#include "drawing/GVKCurves.h"
#include "platform/gdi/PainterSink.h"

#include <QImage>
#include <QPainter>

namespace
{
// Draws a selected drawing with its grips and vertex numbers on white and on black, and compares
// the two stacked pictures with a stored image. Fill creates the entities and selects them, Render
// draws them through a painter sink into an image, and the test joins the results. Number display
// and grip size come from the global options, so the test sets them before rendering and puts the
// old values back afterwards.
constexpr double kPi = 3.14159265358979323846;

void Fill(CGVKCurves& d)
{
    auto add = [&d]()
    {
        CCadObject* o = d.AddNew();
        o->linetype = -3;
        o->lineweight = 0;
        o->color = 5;
        return o;
    };
    add()->SetLine(VERTEX{2, 4}, VERTEX{18, 16}, CAD_OBJ_LINE);
    add()->SetArcCentreStartSweep({38, 6}, {30, 6}, kPi * 0.75);
    add()->SetCircle({52, 10}, 6);
    CCadObject* o = add();
    o->BeginPolyline(62, 4);
    o->AppendPoint(70, 16);
    // The bulge makes one curved segment between straight ones, so the polyline shows grips on
    // both kinds.
    o->AppendPointWithBulge(78, 6, 0.6);
    o->AppendPoint(86, 14);
    o = add();
    CVertexList pts;
    for (GeoPoint p : {GeoPoint{96, 4}, GeoPoint{101, 16}, GeoPoint{108, 6}, GeoPoint{114, 15}})
        pts.AddVertex(p.x, p.y, 1);
    o->SetSplineFromPoints(&pts, {4, 0}, {0, -4});
    // Adds the control frame to the picture, beside the curve that runs through the four points.
    o->ShowControlFrame(TRUE);
    add()->SetEllipse({128, 10}, 7, 4, 0.3);
    add()->SetEllipticalArc({146, 10}, 7, 4, 0, 0, 4, TRUE, TRUE);
    CCadSmartShapeData shape;
    for (GeoPoint p : {GeoPoint{4, 24}, GeoPoint{24, 24}, GeoPoint{24, 38}, GeoPoint{4, 38}})
        shape.corners.AddVertex(p.x, p.y, 1);
    shape.radiusX[0] = shape.radiusY[0] = shape.radiusX[2] = shape.radiusY[2] = 3;
    add()->SetSmartShape(shape);
    CCadObject outline;
    MakePolyline(&outline, {{34, 24}, {34, 40}, {58, 40}, {58, 24}, {34, 24}});
    o = add();
    o->SetRegionFrom(outline, FALSE, FALSE, FALSE);
    CCadObject hole;
    MakePolyline(&hole, {{40, 28}, {50, 28}, {50, 35}, {40, 35}, {40, 28}});
    o->AddRegionHole(hole, TRUE, FALSE, FALSE);
    o->SetRegionTransparency(85);
    o = add();
    o->BeginPolyline(68, 26);
    // Odd steps go up to y = 36 and even ones down to 26. With the start point this gives nine
    // vertices, the last at (100, 26), for the numbers to count.
    for (int i = 1; i <= 8; ++i)
        o->AppendPoint(68 + 4 * i, i % 2 ? 36 : 26);
    // Runs after the last entity is added, so that none is left without grips.
    for (CCadObject* e : d)
        e->Select(TRUE, 1);
}

QImage Render(COLORREF background)
{
    QImage img(960, 290, QImage::Format_RGB32);
    img.fill(QColorFromRef(background));
    CGVKCurves drawing;
    Fill(drawing);
    CCadColorTable colors;
    CPainterSink sink(&img);
    CViewMapping m;
    m.ZoomToRect(CRect(0, 0, 960, 290), CRectD({0, 0}, {158, 46}), 1, 0);
    CCadDC dc;
    dc.target = &sink;
    dc.mapping = &m;
    dc.backgroundColor = background;
    dc.colorTable = &colors;
    dc.BeginDraw();
    drawing.Draw(&dc);
    dc.EndDraw();
    return img;
}
} // namespace

class GalleryGrips : public CadTest
{
};

TEST_F(GalleryGrips, SelectedKindsWithGripsAndNumbers)
{
    // The squares at the option's default half size of 4 pixels, numbered.
    const int numbers = g_Opzioni.m_bMOSTRA_INDICE_VERTICI;
    const int size = g_Opzioni.m_iGripSizePixel;
    g_Opzioni.m_bMOSTRA_INDICE_VERTICI = 1;
    g_Opzioni.m_iGripSizePixel = 4;
    QImage gallery(960, 580, QImage::Format_RGB32);
    {
        // The painter lives in its own block and so has finished with the gallery before the image
        // is compared. White fills the upper 290 rows, black the lower 290.
        QPainter p(&gallery);
        p.drawImage(0, 0, Render(0xFFFFFF));
        p.drawImage(0, 290, Render(0));
    }
    g_Opzioni.m_bMOSTRA_INDICE_VERTICI = numbers;
    g_Opzioni.m_iGripSizePixel = size;
    EXPECT_TRUE(GalleryMatchesReference(gallery, "drawgeom_gallery_grips.png", 300));
}
