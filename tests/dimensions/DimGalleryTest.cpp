// The gallery of the dimension kinds: linear, arc length, ordinate, angular, diameter,
// tolerance frames and leaders, plain and selected, on white and on black, compared with
// the committed reference.
#include "CadTestSupport.h"
#include "GalleryCompare.h"

#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/EntityDraw.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "platform/gdi/PainterSink.h"
#include "dimensions/DimData.h"
#include "dimensions/DimKinds.h"
#include "styles/DimStyle.h"
#include "dimensions/DimTolerance.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

namespace
{
VERTEX At(double x, double y)
{
    return DimPoint(x, y);
}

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

std::vector<std::unique_ptr<CCadObject>> Entities(const CDimStyle& style)
{
    std::vector<std::unique_ptr<CCadObject>> v;
    auto add = [&](short color) -> CCadObject&
    {
        v.push_back(std::make_unique<CCadObject>(static_cast<int>(v.size()) + 1));
        v.back()->color = color;
        v.back()->lineweight = 0;
        v.back()->linetype = -3;
        return *v.back();
    };
    {
        LinearDimParams p;
        p.first = At(4, 8);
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
        p.second = At(108, 28);
        p.placement = At(114, 14);
        p.style = &style;
        SetAngularDim(add(7), p);
    }
    {
        CCadObject& circle = add(8);
        circle.SetCircle({140, 16}, 9);
        RadialDimParams p;
        p.centre = At(140, 16);
        p.circlePoint = At(149, 16);
        p.textPoint = At(150, 32);
        p.diameter = 1;
        p.style = &style;
        SetRadialDim(add(6), p);
    }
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
        GetLeaderData(leader)->cells = std::make_unique<CToleranceCells>(flat);
        leader.InvalidateCache();
    }
    return v;
}

QImage Render(COLORREF background, bool selected)
{
    QImage img(480, 220, QImage::Format_RGB32);
    img.fill(QColorFromRef(background));
    CCadLayers layers;
    CCadColorTable colors;
    CDimStyle style;
    SetGalleryStyle(style);
    std::vector<std::unique_ptr<CCadObject>> all = Entities(style);
    std::vector<CCadObject*> objects;
    for (auto& o : all)
    {
        if (selected)
            o->flags |= CADOBJ_SELECTED;
        objects.push_back(o.get());
    }
    CPainterSink sink(&img);
    CViewMapping m;
    m.ZoomToRect(CRect(0, 0, 480, 220), CRectD({0, 0}, {160, 66}), 1, 0);
    CCadDC dc;
    dc.target = &sink;
    dc.mapping = &m;
    dc.backgroundColor = background;
    dc.colorTable = &colors;
    dc.BeginDraw();
    DrawEntityPass(&dc, &layers, objects);
    dc.EndDraw();
    return img;
}

using DimGallery = CadTest;

TEST_F(DimGallery, EveryDimensionKindPlainAndSelectedOnWhiteAndBlack)
{
    QImage gallery(960, 440, QImage::Format_RGB32);
    {
        QPainter p(&gallery);
        p.drawImage(0, 0, Render(0xFFFFFF, false));
        p.drawImage(480, 0, Render(0xFFFFFF, true));
        p.drawImage(0, 220, Render(0, false));
        p.drawImage(480, 220, Render(0, true));
    }
    // Measured noise: 0 pixels.
    EXPECT_TRUE(GalleryMatchesReference(gallery, "drawgeom_gallery_dims.png", 50));
}
} // namespace
