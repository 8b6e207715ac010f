#pragma once
// The formers of a project computed from its outlines, and a former of chosen dimensions,
// for the shape and drawing tests, the gallery and the driver.
#include "project/Ordinata.h"
#include "project/Progetto.h"

#include <cmath>

// Renders the outlines and computes every former's dimensions; false when the outlines
// cannot be rendered.
inline bool ComputeFormers(CProgetto& p)
{
    if (!p.CreaCurveRenderedOutlines(false))
        return false;
    for (int i = 0; i < p.Formers.GetSize(); ++i)
    {
        COrdinata* f = p.Formers.GetAt(i);
        f->ComputeFromOutlines(p, i);
        f->ComputeCorners(p, i);
        for (int k = 0; k < 4; ++k)
            f->RadiusFromPerc(p, k);
    }
    return true;
}

// A rounded former of half width w from y lower to y upper with the radii in millimetres.
inline void SetRounded(COrdinata* f, CProgetto& p, double w, double lower, double upper, double slant = 0,
                       const double* radii = nullptr)
{
    f->TipoOrdinata = 0;
    f->HalfWidthMM = w;
    f->YUpperMM = upper;
    f->YLowerMM = lower;
    f->HeightMM = upper - lower;
    f->SlantAngle = slant;
    f->ComputeCorners(p, 0);
    for (int k = 0; k < 4; ++k)
        f->RadiusMM[k] = radii ? radii[k] : 0.0;
}

// An elliptical former of half width w with its widest point at joint.
inline void SetElliptical(COrdinata* f, CProgetto& p, double w, double lower, double upper, double joint)
{
    f->TipoOrdinata = 1;
    f->HalfWidthMM = w;
    f->YUpperMM = upper;
    f->YLowerMM = lower;
    f->HeightMM = upper - lower;
    f->YJointMM = joint;
    f->ComputeCorners(p, 0);
}

#include "core/RectD.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/EntityDraw.h"
#include "drawing/CadLayers.h"
#include "platform/gdi/PainterSink.h"

#include <QImage>

#include <memory>
#include <vector>

// The colour index that shows a handle's marker colour on paper.
inline short MarkerColourIndex(COLORREF rgb)
{
    switch (rgb)
    {
    case 0x00FF00:
        return 3;
    case 0x0000FF:
        return 1;
    case 0x0080FF:
        return 30;
    default:
        return 5;
    }
}

// The entities of the containers, each moved by its offset, drawn on white: colour 7 in
// black, the points of the handles in their marker colours.
struct PlacedCurves
{
    CGVKCurves* curves;
    double dx, dy;
};

inline QImage RenderFormerDrawings(const std::vector<PlacedCurves>& parts, CRectD world, int width,
                                   int height)
{
    std::vector<std::unique_ptr<CCadObject>> keep;
    std::vector<CCadObject*> draw;
    for (const PlacedCurves& part : parts)
        for (CCadObject* o : *part.curves)
        {
            auto copy = o->Clone();
            copy->Move(part.dx, part.dy);
            copy->layer = 0;
            copy->lineweight = 0;
            copy->linetype = -3;
            copy->penStyle = copy->penWidth = 0;
            if (copy->type == CAD_OBJ_POINT)
                copy->color = MarkerColourIndex(copy->markerColor);
            else if (copy->color == 7 || copy->color < 0)
                copy->color = 250;
            draw.push_back(copy.get());
            keep.push_back(std::move(copy));
        }
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    CCadLayers layers;
    CCadColorTable colors;
    CPainterSink sink(&img);
    CViewMapping m;
    m.ZoomToRect(CRect(0, 0, width, height), world, 1, 0);
    CCadDC dc;
    dc.target = &sink;
    dc.mapping = &m;
    dc.backgroundColor = RGB(255, 255, 255);
    dc.colorTable = &colors;
    dc.BeginDraw();
    DrawEntityPass(&dc, &layers, draw);
    dc.EndDraw();
    return img;
}
