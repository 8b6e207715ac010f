#pragma once
// Former lists made by hand for the lateral side tests: only the values the side steps
// read, no outlines.
#include "ProjectTestSupport.h"

#include "core/GeosContext.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "project/Progetto.h"

#include <memory>
#include <vector>

struct Station
{
    double x;        // station, mm of a 1000 mm fuselage
    double half;     // half width
    double top = 50; // upper edge
    double bottom = -50;
    double slant = 0; // degrees
    int type = 0;     // TipoOrdinata
    int sheeted = 1;  // TipoCoperturaParte of both sides
    double sideThickness = 2;
};

// The stations as both the dense list and the formers: sheeting 3 mm top and bottom, the
// side sheeting of each station's own thickness, the inner side 1 mm.
inline void MakeStations(CProgetto& p, const std::vector<Station>& stations, int sheeting = 2)
{
    p.LunghezzaMM = 1000;
    p.TipoCopertura = sheeting;
    p.DenseFormers.RemoveAll();
    p.Formers.RemoveAll();
    for (COrdinate* list : {&p.DenseFormers, &p.Formers})
    {
        list->Owner = &p;
        for (const Station& s : stations)
        {
            COrdinata* f = list->AddNew();
            f->PosMM = s.x;
            f->PosPerc = s.x / 1000;
            f->HalfWidthMM = s.half;
            f->YUpperMM = s.top;
            f->YLowerMM = s.bottom;
            f->HeightMM = s.top - s.bottom;
            f->YJointMM = (s.top + s.bottom) / 2;
            f->SlantAngle = s.slant;
            f->TipoOrdinata = s.type;
            const double t[4] = {3, 3, s.sideThickness, 1};
            for (int k = 0; k < 4; ++k)
            {
                f->TipoCoperturaParte[k] = k < 2 ? 1 : s.sheeted;
                f->SpessoreCoperturaParteMM[k] = t[k];
                f->SheetThicknessMM[k] = k < 2 || s.sheeted ? t[k] : 0;
            }
        }
    }
}

// The area GEOS gives the Regions of a container, holes taken out.
inline double GeosArea(const CGVKCurves& c)
{
    double total = 0;
    for (CCadObject* o : c)
    {
        CGeosGeometryPtr g(o->CreateGeosGeometry(FALSE));
        double a = 0;
        if (g.Get() && GEOSArea_r(GeosContext(), g.Get(), &a))
            total += a;
    }
    return total;
}

// The union of the Regions of a container as one GEOS geometry (null when empty).
inline GEOSGeometry* GeosUnion(const CGVKCurves& c)
{
    GEOSGeometry* all = nullptr;
    for (CCadObject* o : c)
    {
        GEOSGeometry* g = o->CreateGeosGeometry(FALSE);
        if (!g)
            continue;
        if (!all)
        {
            all = g;
            continue;
        }
        GEOSGeometry* u = GEOSUnion_r(GeosContext(), all, g);
        GEOSGeom_destroy_r(GeosContext(), all);
        GEOSGeom_destroy_r(GeosContext(), g);
        all = u;
    }
    return all;
}

// The area of a minus b, by GEOS.
inline double GeosDifferenceArea(const CGVKCurves& a, const CGVKCurves& b)
{
    CGeosGeometryPtr ga(GeosUnion(a)), gb(GeosUnion(b));
    if (!ga.Get())
        return 0;
    double area = 0;
    if (!gb.Get())
    {
        GEOSArea_r(GeosContext(), ga.Get(), &area);
        return area;
    }
    CGeosGeometryPtr d(GEOSDifference_r(GeosContext(), ga.Get(), gb.Get()));
    if (d.Get())
        GEOSArea_r(GeosContext(), d.Get(), &area);
    return area;
}

inline double TotalArea(const CGVKCurves& c)
{
    double a = 0;
    for (CCadObject* o : c)
        a += o->GetArea();
    return a;
}

inline CRectD PanelExtents(CCadObject* o)
{
    CRectD e;
    o->GetExtents(&e);
    return e;
}
