// The angled former lightened (a hole leaving a rim, optional bars across it, or its own
// parametric holes) and split into halves or quarters moved apart.
#include "core/GeosContext.h"
#include "drawgeom/GeosConversion.h"
#include "drawing/CadObject.h"
#include "geokernel/GeoMemory.h"
#include "project/FormerCutTools.h"
#include "project/OrdinataAngled.h"
#include "project/Progetto.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <vector>

using namespace formercuts;

namespace
{
constexpr int kQuadrantSegments = 8;
// Where w is half the room left inside the rim, the inward offset would leave only a line:
// it stops this short.
constexpr double kCollapseMargin = 0.01;

double SmallerExtent(CCadObject* o)
{
    CRectD e;
    o->GetExtents(&e);
    return std::min(e.Width(), e.Height());
}

// The height of a type on the extents: 1 top, 2 centre, 3 bottom, else the stored one.
double HeightOfType(int type, const CRectD& e, double stored)
{
    switch (type)
    {
    case 1:
        return e.top;
    case 2:
        return (e.top + e.bottom) / 2;
    case 3:
        return e.bottom;
    default:
        return stored;
    }
}

CRectD Extents(CGVKCurves& c)
{
    c.RecalcExtents(FALSE);
    return PiecesExtents(c);
}

// The clipping frame: the extents of the reference stage, with the region's own where it
// reaches beyond them so that no part of it is lost, grown by 10 %.
CRectD ClipFrame(CGVKCurves& reference, const CCadObject* region)
{
    CRectD r = Extents(reference);
    CRectD e;
    const_cast<CCadObject*>(region)->GetExtents(&e);
    if (!(r.Width() > 0) || !(r.Height() > 0))
        r = e;
    else if (e.left < r.left || e.right > r.right || e.bottom < r.bottom || e.top > r.top)
        r.UnionRect(r, e);
    r.InflatePercent(10);
    return r;
}

// The outer contour of a region as a closed polyline.
std::unique_ptr<CCadObject> OuterContour(CCadObject* region)
{
    if (!region || region->type != CAD_OBJ_REGION || !region->curve)
        return nullptr;
    auto out = std::make_unique<CCadObject>();
    out->SetCurve(GeoCurveCopy(region->curve.get()), FALSE, CAD_OBJ_POLYLINE);
    if (!out->curve)
        return nullptr;
    return out;
}

// Inwards by v + w, each contour back outwards by w; false when an offset fails.
bool HolesByKernel(CCadObject* m, double v, double w, std::vector<std::unique_ptr<CCadObject>>* holes)
{
    CGVKCurves contours;
    if (!m->OffsetRegionExploded(&contours, -(v + w), FALSE))
        return false;
    std::vector<std::unique_ptr<CCadObject>> grown;
    for (CCadObject* c : contours)
    {
        CCadObject region;
        if (!c->IsClosed() || !region.SetRegionFrom(*c, FALSE, FALSE, FALSE))
            return false;
        CGVKCurves out;
        if (!region.OffsetRegionInto(&out, w, FALSE) || out.GetSize() == 0)
            return false;
        for (CCadObject* g : out)
        {
            auto contour = OuterContour(g);
            if (!contour)
                return false;
            grown.push_back(std::move(contour));
        }
    }
    if (grown.size() <= 1)
    {
        *holes = std::move(grown);
        return true;
    }
    CGVKCurves regions, united;
    for (auto& g : grown)
    {
        CCadObject r;
        if (r.SetRegionFrom(*g, FALSE, FALSE, FALSE))
            regions.AddCopy(&r, nullptr, kCurrentLayer);
    }
    united.UnionRegions(&regions, FALSE);
    for (CCadObject* u : united)
        if (auto contour = OuterContour(u))
            holes->push_back(std::move(contour));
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
        if (auto contour = OuterContour(r))
            holes->push_back(std::move(contour));
}
} // namespace

BOOL COrdinataAngled::ClipToRectangle(CGVKCurves* out, const GEOSGeom_t* geometry, double x1, double y1,
                                      double x2, double y2, double dx, double dy)
{
    GEOSContextHandle_t ctx = GeosContext();
    if (!out || !geometry || !ctx)
        return FALSE;
    CCadObject frame;
    frame.BeginPolyline(x1, y2);
    frame.AppendPoint(x1, y1);
    frame.AppendPoint(x2, y1);
    frame.AppendPoint(x2, y2);
    frame.AppendPoint(x1, y2);
    CCadObject rect;
    if (!rect.SetRegionFrom(frame, FALSE, FALSE, FALSE))
        return FALSE;
    CGeosGeometryPtr r(rect.CreateGeosGeometry(FALSE));
    if (!r || GEOSisEmpty_r(ctx, r.Get()) != 0)
        return FALSE;
    CGeosGeometryPtr cut(GEOSIntersection_r(ctx, geometry, r.Get()));
    if (!cut)
        return FALSE;
    if (GEOSisEmpty_r(ctx, cut.Get()) != 0)
        return TRUE;
    CGVKCurves made;
    const BOOL ok = made.AddGeosGeometry(cut.Get());
    const bool move = std::fabs(dx) > 1e-7 || std::fabs(dy) > 1e-7;
    for (CCadObject* m : made)
    {
        if (move)
            m->Move(dx, dy);
        out->AddCopy(m, nullptr, kCurrentLayer);
    }
    return ok;
}

BOOL COrdinataAngled::SplitHoleByBars(CGVKCurves* out, const CCadObject* region, double y0)
{
    GEOSContextHandle_t ctx = GeosContext();
    if (!out || !region)
        return FALSE;
    CGeosGeometryPtr g(ctx ? const_cast<CCadObject*>(region)->CreateGeosGeometry(FALSE) : nullptr);
    // The piece itself is already in CurvesLightening: it stays there once, without holes.
    if (!g || GEOSisEmpty_r(ctx, g.Get()) != 0)
        return FALSE;
    const double h = SpessoreAlleggMM / 2;
    const CRectD R = ClipFrame(CurvesSparSlots, region);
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

BOOL COrdinataAngled::ApplyLighteningHoles(CProgetto& project)
{
    (void)project;
    CurvesLightening.DeleteContents();
    try
    {
        if (APPLICA_ALLEGG == 2)
        {
            CurvesLightening.Copy(CurvesDeckSlots);
            CustomAlleggs.ApplyTo(&CurvesLightening, kPieceColour, FALSE);
            return TRUE;
        }
        if (APPLICA_ALLEGG != 1)
        {
            CurvesLightening.Append(&CurvesDeckSlots, FALSE, nullptr, FALSE);
            return TRUE;
        }
        const double v = SpessoreAlleggMM;
        const double y0 = ALLEGG_KEEP_ORIZZ
                              ? HeightOfType(TipoAlleggOrizz, Extents(CurvesFormerCuts), YAlleggOrizzMM)
                              : 0.0;
        for (CCadObject* p : CurvesDeckSlots.Pointers())
        {
            if (p->type != CAD_OBJ_REGION || p->IsErased())
                continue;
            CCadObject* P = CurvesLightening.GetAt(CurvesLightening.AddCopy(p, nullptr, kCurrentLayer));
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
                if (w >= (s - 2 * v) / 2)
                    w -= kCollapseMargin;
                std::vector<std::unique_ptr<CCadObject>> holes;
                if (!HolesByKernel(m, v, w, &holes))
                {
                    holes.clear();
                    HolesByGeos(m, v, w, &holes);
                }
                for (auto& hole : holes)
                    P->AddRegionHole(*hole, FALSE, FALSE, FALSE);
            }
        }
    }
    catch (const std::exception&)
    {
        // The stage ends with what it made.
    }
    return TRUE;
}

BOOL COrdinataAngled::SplitRegion(const CCadObject* region, double y)
{
    GEOSContextHandle_t ctx = GeosContext();
    CGeosGeometryPtr g(ctx && region ? const_cast<CCadObject*>(region)->CreateGeosGeometry(FALSE) : nullptr);
    if (!g || GEOSisEmpty_r(ctx, g.Get()) != 0)
    {
        if (region)
            CurvesSplit.AddCopy(region, nullptr, kCurrentLayer);
        return FALSE;
    }
    const CRectD R = ClipFrame(CurvesSparSlots, region);
    const double h = SplitOffsetMM / 2;
    const bool vert = APPLICA_SPLIT_VERT != 0, horiz = APPLICA_SPLIT_ORIZZ != 0;
    CGVKCurves* out = &CurvesSplit;
    if (vert && !horiz)
    {
        ClipToRectangle(out, g.Get(), R.left, R.bottom, 0, R.top, -h, 0);
        ClipToRectangle(out, g.Get(), 0, R.bottom, R.right, R.top, h, 0);
    }
    else if (vert && horiz)
    {
        ClipToRectangle(out, g.Get(), R.left, y, 0, R.top, -h, h);
        ClipToRectangle(out, g.Get(), 0, y, R.right, R.top, h, h);
        ClipToRectangle(out, g.Get(), R.left, R.bottom, 0, y, -h, -h);
        ClipToRectangle(out, g.Get(), 0, R.bottom, R.right, y, h, -h);
    }
    else if (horiz)
    {
        ClipToRectangle(out, g.Get(), R.left, y, R.right, R.top, 0, h);
        ClipToRectangle(out, g.Get(), R.left, R.bottom, R.right, y, 0, -h);
    }
    return TRUE;
}

BOOL COrdinataAngled::ApplySplits(CProgetto& project)
{
    (void)project;
    CurvesSplit.DeleteContents();
    if (!APPLICA_SPLIT_VERT && !APPLICA_SPLIT_ORIZZ)
    {
        CurvesSplit.Append(&CurvesLightening, FALSE, nullptr, FALSE);
        return TRUE;
    }
    const double y =
        APPLICA_SPLIT_ORIZZ ? HeightOfType(TipoSplitOrizz, Extents(CurvesSparSlots), YSplitOrizzMM) : 0.0;
    for (CCadObject* r : CurvesLightening.Pointers())
        if (r->type == CAD_OBJ_REGION && !r->IsErased())
            SplitRegion(r, y);
    const CRectD e = Extents(CurvesFormerCuts);
    const double chip = 0.001 * e.Width() * e.Height();
    for (int i = CurvesSplit.GetSize() - 1; i >= 0; --i)
    {
        CCadObject* o = CurvesSplit.GetAt(i);
        o->SetRegionFillColor(kPieceColour);
        if (o->GetArea() < chip)
            CurvesSplit.RemoveAt(i);
    }
    return TRUE;
}
