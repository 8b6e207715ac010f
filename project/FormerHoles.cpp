// A former lightened: no hole, the standard hole leaving a rim (with optional bars across
// it), or the former's own parametric holes.
#include "project/Ordinata.h"

#include "core/GeosContext.h"
#include "drawgeom/GeosConversion.h"
#include "geokernel/GeoMemory.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace
{
constexpr int kQuadrantSegments = 8;
constexpr double kCollapseMargin = 0.01;

double SmallerExtent(CCadObject* o)
{
    CRectD e;
    o->GetExtents(&e);
    return std::min(e.Width(), e.Height());
}

// The outline of a region as a closed polyline entity.
bool OuterContour(CCadObject* region, CCadObject* out)
{
    if (!region || region->type != CAD_OBJ_REGION || !region->curve)
        return false;
    out->Clear(FALSE, FALSE);
    out->SetCurve(GeoCurveCopy(region->curve.get()), FALSE, CAD_OBJ_POLYLINE);
    return out->curve != nullptr;
}

// The contour grown by w, as outer contours appended to out; false when the offset fails.
bool GrowContour(CCadObject* contour, double w, std::vector<std::unique_ptr<CCadObject>>* out)
{
    CCadObject region;
    if (!region.SetRegionFrom(*contour, FALSE, FALSE, FALSE))
        return false;
    CGVKCurves grown;
    if (!region.OffsetRegionInto(&grown, w, FALSE) || grown.GetSize() == 0)
        return false;
    for (CCadObject* g : grown)
    {
        auto c = std::make_unique<CCadObject>();
        if (!OuterContour(g, c.get()))
            return false;
        out->push_back(std::move(c));
    }
    return true;
}

// Holes of P that lie inside a new hole are dropped: the new hole takes their place.
void DropHolesInside(CCadObject* p, const CCadObject& hole)
{
    CRectD outer;
    const_cast<CCadObject&>(hole).GetExtents(&outer);
    for (int i = p->GetRegionHoleCount() - 1; i >= 0; --i)
    {
        CCadObject* h = p->GetRegionHole(i);
        if (!h)
            continue;
        CRectD e;
        h->GetExtents(&e);
        if (e.left >= outer.left && e.right <= outer.right && e.bottom >= outer.bottom && e.top <= outer.top)
            p->RemoveRegionHole(i);
    }
}

void AddHole(CCadObject* p, const CCadObject& hole)
{
    DropHolesInside(p, hole);
    p->AddRegionHole(hole, FALSE, FALSE, FALSE);
}

// Offsets through the kernel: inwards by v + w, each contour outwards by w.
bool HolesByKernel(CCadObject* m, double v, double w, std::vector<std::unique_ptr<CCadObject>>* holes)
{
    CGVKCurves contours;
    if (!m->OffsetRegionExploded(&contours, -(v + w), FALSE))
        return false;
    std::vector<std::unique_ptr<CCadObject>> grown;
    for (CCadObject* c : contours)
    {
        if (!c->IsClosed())
            return false;
        if (!GrowContour(c, w, &grown))
            return false;
    }
    if (grown.size() <= 1)
    {
        *holes = std::move(grown);
        return true;
    }
    CGVKCurves regions;
    for (auto& g : grown)
    {
        CCadObject r;
        if (r.SetRegionFrom(*g, FALSE, FALSE, FALSE))
            regions.AddCopy(&r, nullptr, kCurrentLayer);
    }
    CGVKCurves united;
    united.UnionRegions(&regions, FALSE);
    for (CCadObject* u : united)
    {
        auto c = std::make_unique<CCadObject>();
        if (OuterContour(u, c.get()))
            holes->push_back(std::move(c));
    }
    return true;
}

// The same through GEOS buffers.
void HolesByGeos(CCadObject* m, double v, double w, std::vector<std::unique_ptr<CCadObject>>* holes)
{
    GEOSContextHandle_t ctx = GeosContext();
    if (!ctx)
        return;
    CGeosGeometryPtr g(m->CreateGeosGeometry(FALSE));
    if (!g || GEOSisEmpty_r(ctx, g.Get()) != 0)
        return;
    CGeosGeometryPtr in(GEOSBuffer_r(ctx, g.Get(), -(v + w), kQuadrantSegments));
    if (!in || GEOSisEmpty_r(ctx, in.Get()) != 0)
        return;
    CGeosGeometryPtr out(GEOSBuffer_r(ctx, in.Get(), w, kQuadrantSegments));
    if (!out || GEOSisEmpty_r(ctx, out.Get()) != 0)
        return;
    CGVKCurves made;
    made.AddGeosGeometry(out.Get());
    for (CCadObject* r : made)
    {
        auto c = std::make_unique<CCadObject>();
        if (OuterContour(r, c.get()))
            holes->push_back(std::move(c));
    }
}
} // namespace

CRectD COrdinata::GetClipFrame(const CCadObject* region) const
{
    CRectD r;
    const_cast<CCadObject&>(Shape).GetExtents(&r);
    if (region)
    {
        CRectD e;
        const_cast<CCadObject*>(region)->GetExtents(&e);
        const bool shapeEmpty = !(r.Width() > 0) || !(r.Height() > 0);
        if (shapeEmpty)
            r = e;
        else if (e.left < r.left || e.right > r.right || e.bottom < r.bottom || e.top > r.top)
            r.UnionRect(r, e);
    }
    r.InflatePercent(10);
    return r;
}

BOOL COrdinata::ClipToRectangle(CGVKCurves* out, const GEOSGeom_t* geometry, double x1, double y1, double x2,
                                double y2, double dx, double dy) const
{
    GEOSContextHandle_t ctx = GeosContext();
    if (!out || !geometry || !ctx)
        return FALSE;
    CCadObject frame;
    frame.BeginPolyline(x1, y1);
    frame.AppendPoint(x2, y1);
    frame.AppendPoint(x2, y2);
    frame.AppendPoint(x1, y2);
    frame.AppendPoint(x1, y1);
    CCadObject rect;
    if (!rect.SetRegionFrom(frame, FALSE, FALSE, FALSE))
        return FALSE;
    CGeosGeometryPtr r(rect.CreateGeosGeometry(FALSE));
    if (!r)
        return FALSE;
    CGeosGeometryPtr cut(GEOSIntersection_r(ctx, geometry, r.Get()));
    if (!cut)
        return FALSE;
    if (GEOSisEmpty_r(ctx, cut.Get()) != 0)
        return TRUE;
    CGVKCurves made;
    const BOOL ok = made.AddGeosGeometry(cut.Get());
    for (CCadObject* m : made)
    {
        if (m->type != CAD_OBJ_REGION)
            continue;
        m->Move(dx, dy);
        out->AddCopy(m, nullptr, kCurrentLayer);
    }
    return ok;
}

BOOL COrdinata::SplitHoleByBars(CGVKCurves* out, const CCadObject* region, double y0)
{
    GEOSContextHandle_t ctx = GeosContext();
    if (!out || !region || !ctx)
        return FALSE;
    CGeosGeometryPtr g(const_cast<CCadObject*>(region)->CreateGeosGeometry(FALSE));
    if (!g || GEOSisEmpty_r(ctx, g.Get()) != 0)
        return FALSE;
    const double h = SpessoreAlleggMM / 2;
    const CRectD R = GetClipFrame(region);
    const bool vert = ALLEGG_KEEP_VERT != 0, horiz = ALLEGG_KEEP_ORIZZ != 0;
    if (vert && !horiz)
    {
        ClipToRectangle(out, g.Get(), R.left, R.bottom, -h, R.top);
        ClipToRectangle(out, g.Get(), h, R.bottom, R.right, R.top);
    }
    else if (vert && horiz)
    {
        ClipToRectangle(out, g.Get(), R.left, R.bottom, -h, y0 - h);
        ClipToRectangle(out, g.Get(), h, R.bottom, R.right, y0 - h);
        ClipToRectangle(out, g.Get(), R.left, y0 + h, -h, R.top);
        ClipToRectangle(out, g.Get(), h, y0 + h, R.right, R.top);
    }
    else if (horiz)
    {
        ClipToRectangle(out, g.Get(), R.left, R.bottom, R.right, y0 - h);
        ClipToRectangle(out, g.Get(), R.left, y0 + h, R.right, R.top);
    }
    return TRUE;
}

BOOL COrdinata::ApplyLighteningHoles(CProgetto& project)
{
    (void)project;
    CurvesLightening.DeleteContents();
    try
    {
        if (APPLICA_ALLEGG == 2)
        {
            CurvesLightening.Copy(CurvesDeckSlots);
            CustomAlleggs.ApplyTo(&CurvesLightening, 40, FALSE);
            return TRUE;
        }
        if (APPLICA_ALLEGG != 1)
        {
            CurvesLightening.Append(&CurvesDeckSlots, FALSE, nullptr, FALSE);
            return TRUE;
        }
        const double v = SpessoreAlleggMM;
        double y0 = 0;
        if (ALLEGG_KEEP_ORIZZ)
        {
            CRectD e;
            RightInternalInner.GetExtents(&e);
            switch (TipoAlleggOrizz)
            {
            case 1:
                y0 = e.top;
                break;
            case 2:
                y0 = (e.top + e.bottom) / 2;
                break;
            case 3:
                y0 = e.bottom;
                break;
            default:
                y0 = YAlleggOrizzMM;
                break;
            }
        }
        for (CCadObject* p : CurvesDeckSlots.Pointers())
        {
            if (p->type != CAD_OBJ_REGION || p->IsErased())
                continue;
            const int index = CurvesLightening.AddCopy(p, nullptr, kCurrentLayer);
            CCadObject* P = CurvesLightening.GetAt(index);
            if (!(SmallerExtent(p) >= 2 * v + 3))
                continue;
            CGVKCurves pieces;
            if (ALLEGG_KEEP_ORIZZ || ALLEGG_KEEP_VERT)
                SplitHoleByBars(&pieces, p, y0);
            else
                pieces.AddCopy(p, nullptr, kCurrentLayer);
            for (CCadObject* m : pieces.Pointers())
            {
                if (m->type != CAD_OBJ_REGION)
                    continue;
                const double s = SmallerExtent(m);
                if (!(s >= 2 * v + 3))
                    continue;
                double w = std::min(v, (s - 2 * v) / 2);
                // Where w is half the hole's width the inward offset v + w leaves nothing
                // but a line: it stops a hair short, the hole keeping its rim v.
                if (w >= (s - 2 * v) / 2)
                    w -= kCollapseMargin;
                std::vector<std::unique_ptr<CCadObject>> holes;
                if (!HolesByKernel(m, v, w, &holes))
                {
                    holes.clear();
                    HolesByGeos(m, v, w, &holes);
                }
                for (auto& hole : holes)
                    AddHole(P, *hole);
            }
        }
    }
    catch (const std::exception&)
    {
        // The stage ends for this former with what it made.
    }
    return TRUE;
}

BOOL COrdinate::ApplyLighteningHoles(BOOL showProgress)
{
    std::unique_ptr<CProgetto> bare;
    if (!Owner)
        bare = std::make_unique<CProgetto>();
    CProgetto& p = Owner ? *Owner : *bare;
    return RunStep("Applying lightening holes.....", showProgress,
                   [&p](COrdinata& f, int) { return f.ApplyLighteningHoles(p); });
}
