#pragma once
// A former with a rectangular outline and sheeted piece, the input of the cutting stages,
// and measures of the stage containers.
#include "ProjectTestSupport.h"

#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "project/Ordinata.h"
#include "project/OrdinataAngled.h"
#include "project/Progetto.h"

#include <cmath>

inline void SetRectRegion(CCadObject* o, double x0, double y0, double x1, double y1)
{
    CCadObject outline;
    MakePolyline(&outline, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
    o->SetRegionFrom(outline, FALSE, FALSE, FALSE);
}

inline CCadObject* AddRect(CGVKCurves* c, double x0, double y0, double x1, double y1, short fill = 40)
{
    CCadObject* o = c->AddNew();
    const int id = o->id;
    SetRectRegion(o, x0, y0, x1, y1);
    o->id = id;
    o->SetRegionFillColor(fill);
    o->SetRegionTransparency(0);
    return o;
}

// The former at 0.5 of the box fixture: 80 x 100 about the axis, sheeting 3 all round, so
// its piece is the 74 x 94 rectangle; the later stages start as copies of it.
inline COrdinata* AddBoxFormer(CProgetto& p, double posMM = 500, short fill = 40)
{
    COrdinata* f = p.Formers.AddNew();
    f->PosMM = posMM;
    f->PosPerc = posMM / p.LunghezzaMM;
    f->SpessoreMM = 3;
    SetRectRegion(&f->OuterRegion, -40, -50, 40, 50);
    AddRect(&f->CurvesSheeted, -37, -47, 37, 47, fill);
    for (CGVKCurves* c : {&f->CurvesAngledCuts, &f->CurvesWingSlots, &f->CurvesRudderSlots,
                          &f->CurvesWingFairings, &f->CurvesWingFairingsVert, &f->CurvesCanopySlots,
                          &f->CurvesBoxes, &f->CurvesSideSlots, &f->CurvesSparSlots})
        c->Copy(f->CurvesSheeted);
    return f;
}

inline double TotalArea(const CGVKCurves& c)
{
    double a = 0;
    for (CCadObject* o : c)
        a += o->GetArea();
    return a;
}

inline bool AllPiecesColoured(const CGVKCurves& c)
{
    for (CCadObject* o : c)
        if (o->type != CAD_OBJ_REGION || o->GetRegionFillColor() != 40 || o->GetRegionTransparency() != 0)
            return false;
    return true;
}

// Whether a piece of the container holds the point.
inline bool Covers(const CGVKCurves& c, double x, double y)
{
    for (CCadObject* o : c)
        if (o->IsPointInRegion(x, y))
            return true;
    return false;
}

// Extents and contour vertices all finite.
inline bool FiniteExtents(const CGVKCurves& c)
{
    auto finite = [](CCadObject* o)
    {
        CVertexList v;
        if (o->GetPolylineVertices(&v, o->GetGeometry(0)))
            for (INT_PTR i = 0; i < v.GetSize(); ++i)
                if (!std::isfinite(v.GetAt(i)->x) || !std::isfinite(v.GetAt(i)->y))
                    return false;
        CRectD r;
        o->GetExtents(&r);
        return std::isfinite(r.left) && std::isfinite(r.right) && std::isfinite(r.top) &&
               std::isfinite(r.bottom);
    };
    for (CCadObject* o : c)
    {
        if (!finite(o))
            return false;
        for (int i = 0; i < o->GetRegionHoleCount(); ++i)
            if (!finite(o->GetRegionHole(i)))
                return false;
    }
    return true;
}

// An angled former at posMM whose outline with the crossings is the 74 x 94 rectangle of the
// box fixture's middle former; the later stages start as copies of it.
inline COrdinataAngled* AddBoxAngled(CProgetto& p, double posMM = 500, double angolo = 0)
{
    COrdinataAngled* a = p.FormersAngled.AddNew();
    a->PosPerc = posMM / p.LunghezzaMM;
    a->PosMM = posMM;
    a->Angolo = angolo;
    a->TopEnd = V(posMM, 50);
    a->BottomEnd = V(posMM, -50);
    AddRect(&a->CurvesFormerCuts, -37, -47, 37, 47);
    for (CGVKCurves* c : {&a->CurvesWingSlots, &a->CurvesRudderSlots, &a->CurvesWingFairings,
                          &a->CurvesWingFairingsVert, &a->CurvesCanopySlots, &a->CurvesBoxes,
                          &a->CurvesSparSlots, &a->CurvesDeckSlots, &a->CurvesLightening})
        c->Copy(a->CurvesFormerCuts);
    return a;
}
