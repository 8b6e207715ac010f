// Area clearance passes: raster lines joined into zig-zags with a finishing contour, or
// concentric rings offset inwards step by step.
#include "core/RectD.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoTolerance.h"
#include "toolpaths/CadObjectCam.h"
#include "toolpaths/PathGeometry.h"
#include "toolpaths/Toolpath.h"
#include "toolpaths/ToolpathGeneration.h"

#include <algorithm>
#include <cmath>

namespace
{
// The values both strategies start from; false when nothing can be cut.
struct ClearanceStart
{
    CToolpathValues v;
    double o = 0.0;
};

bool BeginClearance(CCadObject* obj, const CToolpath& tp, CGVKCurves* container, ClearanceStart* out)
{
    if (!obj || obj->type != CAD_OBJ_REGION || !obj->cam)
        return false;
    obj->RemoveCamCurvesA(tp.Id);
    obj->RemoveCamCurvesC(tp.Id);
    obj->CopyUnitsToCamLists(container);
    out->v = GetToolpathValues(tp, container);
    out->o = out->v.allowance + out->v.D / 2;
    return out->v.canCut && out->v.stepOver > 1e-7 && std::isfinite(out->o) &&
           IsGeneratable(obj, out->v.stepOver);
}

// The kernel's tolerances for the computation, put back when it ends.
struct ClearanceTolerances
{
    GeoToleranceScope saved;
    explicit ClearanceTolerances(CCadObject* obj)
    {
        CRectD e;
        obj->GetExtents(&e);
        const double factor = e.Width() + e.Height();
        if (factor > 0 && std::isfinite(factor))
            GeoSetToleranceFactor(factor);
        GeoSetTolerance(1e-7);
    }
};

void ArcFitRule(CCadObject* obj, double tol, CPassList& list)
{
    if (!(tol > 1e-7) || (obj->cam->ArcFitted && obj->cam->ArcFitTolerance >= tol))
        return;
    for (auto& o : list)
        if (o->type == CAD_OBJ_POLYLINE)
            o->FitArcs(tol, nullptr, FALSE);
}

CPassList InwardContours(CCadObject* obj, double distance, CGVKCurves* tables)
{
    CGVKCurves local(tables);
    obj->OffsetRegionExploded(&local, -distance, FALSE);
    CPassList list;
    for (CCadObject* o : local)
        if (o && o->type == CAD_OBJ_POLYLINE && o->curve)
            list.push_back(o->Clone());
    return list;
}

void AppendPoint(std::vector<VERTEX>& chain, const VERTEX& p)
{
    if (chain.empty() || chain.back().x != p.x || chain.back().y != p.y)
        chain.push_back(p);
}

void KeepChain(CCadObject* obj, const CToolpath& tp, const std::vector<VERTEX>& chain)
{
    if (chain.size() < 2)
        return;
    CCadObject line;
    line.BeginPolyline(chain[0].x, chain[0].y);
    for (size_t i = 1; i < chain.size(); ++i)
        line.AppendPoint(chain[i].x, chain[i].y);
    AddTaggedCopy(obj->cam->CurvesA.get(), &line, tp.Id, -1);
}
} // namespace

void RasterFill(CCadObject* region, const CPassList& boundary, std::vector<std::pair<VERTEX, VERTEX>>* out,
                double angle, double step)
{
    out->clear();
    if (boundary.empty() || !(step > 1e-7) || !std::isfinite(angle))
        return;
    CRectD e;
    bool first = true;
    for (const auto& b : boundary)
    {
        CRectD r;
        b->GetExtents(&r);
        if (first)
            e = r;
        else
            e.SetRect(std::min(e.left, r.left), std::min(e.bottom, r.bottom), std::max(e.right, r.right),
                      std::max(e.top, r.top));
        first = false;
    }
    const double L = std::max(e.Width(), e.Height());
    if (!std::isfinite(L) || L / step > 2e5)
        return;
    const double cx = (e.left + e.right) / 2, cy = (e.bottom + e.top) / 2;
    const double hx = 1.5 * L * std::cos(angle), hy = 1.5 * L * std::sin(angle);
    const double nx = -std::sin(angle), ny = std::cos(angle);
    CCadObject rect;
    rect.SetRectangle(MakeVertex(e.left, e.bottom), std::max(e.Width(), 1e-7), std::max(e.Height(), 1e-7), 0,
                      0);
    std::vector<std::pair<VERTEX, VERTEX>> front; // positive lines, nearest first
    for (int direction = 1; direction >= -1; direction -= 2)
    {
        // The line positions can never outnumber the rectangle's extent over the step.
        const long limit = static_cast<long>(2 * L / step) + 4;
        for (long n = direction > 0 ? 0 : -1; std::labs(n) <= limit; n += direction)
        {
            double px = cx + n * step * nx, py = cy + n * step * ny;
            bool metAny = false, done = false;
            std::vector<std::pair<VERTEX, VERTEX>> pairs;
            for (int attempt = 0; attempt < 100 && !done; ++attempt)
            {
                CCadObject line;
                line.SetLineSegment(px + hx, py + hy, px - hx, py - hy);
                line.type = CAD_OBJ_LINE;
                std::vector<VERTEX> points;
                for (const auto& b : boundary)
                {
                    CVertexList hits;
                    line.Intersect(b.get(), &hits, FALSE);
                    for (const VERTEX* v : hits)
                        points.push_back(*v);
                }
                const double sx = px + hx, sy = py + hy;
                std::stable_sort(points.begin(), points.end(),
                                 [sx, sy](const VERTEX& a, const VERTEX& b)
                                 { return std::hypot(a.x - sx, a.y - sy) < std::hypot(b.x - sx, b.y - sy); });
                std::vector<VERTEX> kept;
                for (const VERTEX& p : points)
                    if (kept.empty() || Distance(kept.back(), p) >= 1e-7)
                        kept.push_back(p);
                if (kept.empty())
                {
                    CVertexList hits;
                    line.Intersect(&rect, &hits, FALSE);
                    metAny = hits.GetSize() > 0;
                    if (!metAny)
                    {
                        // Past the region on this side.
                        n = direction * (limit + 1);
                    }
                    else
                        metAny = true;
                    done = true;
                    break;
                }
                metAny = true;
                if (kept.size() % 2 == 0)
                {
                    bool inside = true;
                    for (size_t k = 0; k + 1 < kept.size(); k += 2)
                        if (!region->ContainsPoint((kept[k].x + kept[k + 1].x) / 2,
                                                   (kept[k].y + kept[k + 1].y) / 2))
                            inside = false;
                    if (inside)
                        for (size_t k = 0; k + 1 < kept.size(); k += 2)
                            pairs.push_back({kept[k], kept[k + 1]});
                    done = true;
                    break;
                }
                // An odd count: the line passed through a vertex; shift it a little.
                px += 0.005 * step;
                py += 0.005 * step;
            }
            (void)metAny;
            if (direction > 0)
                front.insert(front.end(), pairs.begin(), pairs.end());
            else
                out->insert(out->end(), pairs.begin(), pairs.end());
        }
    }
    // Positive segments were each put at the front: the farthest line first.
    std::vector<std::pair<VERTEX, VERTEX>> ordered(front.rbegin(), front.rend());
    ordered.insert(ordered.end(), out->begin(), out->end());
    *out = std::move(ordered);
}

void ChainRasterSegments(std::vector<std::pair<VERTEX, VERTEX>> segments, double D,
                         std::vector<std::vector<VERTEX>>* chains)
{
    chains->clear();
    while (!segments.empty())
    {
        // The seed position: where the chain began.
        const size_t pos = 0;
        std::vector<VERTEX> chain;
        AppendPoint(chain, segments[pos].first);
        AppendPoint(chain, segments[pos].second);
        segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(pos));
        size_t j = pos;
        while (j < segments.size())
        {
            const VERTEX S = segments[j].first, E = segments[j].second;
            const VERTEX CS = chain.front(), CE = chain.back();
            bool joined = true;
            if (Distance(S, CS) < D)
            {
                std::reverse(chain.begin(), chain.end());
                AppendPoint(chain, S);
                AppendPoint(chain, E);
            }
            else if (Distance(E, CE) < D)
            {
                AppendPoint(chain, E);
                AppendPoint(chain, S);
            }
            else if (Distance(E, CS) < D)
            {
                std::reverse(chain.begin(), chain.end());
                AppendPoint(chain, E);
                AppendPoint(chain, S);
            }
            else if (Distance(S, CE) < D)
            {
                AppendPoint(chain, S);
                AppendPoint(chain, E);
            }
            else
                joined = false;
            if (joined)
                segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(j));
            else
                ++j;
        }
        chains->push_back(std::move(chain));
    }
}

void BuildRasterClearance(CCadObject* obj, const CToolpath& tp, CGVKCurves* container)
{
    ClearanceStart st;
    if (!BeginClearance(obj, tp, container, &st))
        return;
    ClearanceTolerances tolerances(obj);
    const CToolpathValues& v = st.v;
    const double s = v.stepOver;
    CPassList boundary = InwardContours(obj, st.o + s, container);
    ArcFitRule(obj, v.tol, boundary);
    std::vector<std::pair<VERTEX, VERTEX>> segments;
    RasterFill(obj, boundary, &segments, tp.RasterAngle, s);
    std::vector<std::vector<VERTEX>> chains;
    ChainRasterSegments(std::move(segments), v.D, &chains);
    for (const auto& chain : chains)
        KeepChain(obj, tp, chain);
    // The finishing contour at the allowance.
    CPassList finish = InwardContours(obj, st.o, container);
    ArcFitRule(obj, v.tol, finish);
    if (tp.CornerOvercut)
        AddCornerOvercuts(obj, finish, st.o, v.tol);
    for (auto& c : finish)
        AddTaggedCopy(obj->cam->CurvesA.get(), c.get(), tp.Id, -1);
}

void OffsetRings(const CToolpath& tp, CCadObject* region, double distance, double step, CPassList* working,
                 CGVKCurves* tables)
{
    if (!region || !working || !(step > 1e-7) || !std::isfinite(distance))
        return;
    auto inward = [tables](CCadObject* r, double d)
    {
        auto out = std::make_unique<CGVKCurves>(tables);
        r->OffsetRegionInto(out.get(), -d, FALSE);
        return out;
    };
    CRectD e;
    region->GetExtents(&e);
    // Each level shrinks by the step: no region holds more levels than this.
    const size_t maxDepth = static_cast<size_t>(std::min(2e5, (e.Width() + e.Height()) / step)) + 2;
    struct Level
    {
        std::unique_ptr<CGVKCurves> regions;
        int next = 0;
    };
    // Depth first, as a recursion would go, without the recursion.
    std::vector<Level> stack;
    stack.push_back({inward(region, distance), 0});
    while (!stack.empty())
    {
        Level& top = stack.back();
        if (top.next >= top.regions->GetSize())
        {
            stack.pop_back();
            continue;
        }
        CCadObject* r = top.regions->GetAt(top.next++);
        if (!r || r->type != CAD_OBJ_REGION || !r->curve)
            continue;
        auto outline = std::make_unique<CCadObject>();
        outline->SetCurve(GeoCurveCopy(r->curve.get()), FALSE, CAD_OBJ_POLYLINE);
        outline->layer = static_cast<std::int16_t>(-tp.Id);
        working->push_back(std::move(outline));
        for (int i = 0; i < r->GetRegionHoleCount(); ++i)
            if (CCadObject* h = r->GetRegionHole(i))
            {
                auto hole = h->Clone();
                hole->layer = static_cast<std::int16_t>(-tp.Id);
                working->push_back(std::move(hole));
            }
        if (stack.size() < maxDepth)
            stack.push_back({inward(r, step), 0});
    }
}

void BuildOffsetClearance(CCadObject* obj, const CToolpath& tp, CGVKCurves* container)
{
    ClearanceStart st;
    if (!BeginClearance(obj, tp, container, &st))
        return;
    ClearanceTolerances tolerances(obj);
    CPassList working;
    OffsetRings(tp, obj, st.o, st.v.stepOver, &working, container);
    CGVKCurves* a = obj->cam->CurvesA.get();
    // Entries that are not polylines are dropped.
    std::erase_if(working, [](const auto& p) { return !p || p->type != CAD_OBJ_POLYLINE || !p->curve; });
    size_t next = 0;
    std::vector<bool> taken(working.size(), false);
    while (next < working.size())
    {
        if (taken[next])
        {
            ++next;
            continue;
        }
        CCadObject* chain = AddTaggedCopy(a, working[next].get(), tp.Id, -1);
        taken[next] = true;
        VERTEX end;
        while (chain && CurveEnd(chain, &end))
        {
            size_t best = working.size();
            double bestD = 0;
            for (size_t k = next + 1; k < working.size(); ++k)
            {
                VERTEX s;
                if (taken[k] || !CurveStart(working[k].get(), &s))
                    continue;
                const double d = Distance(end, s);
                if (best == working.size() || d < bestD)
                {
                    best = k;
                    bestD = d;
                }
            }
            if (best == working.size() || !(bestD < st.v.D))
                break;
            CCadObject::AppendCurve(working[best]->curve.get(), chain->curve.get());
            chain->UpdateCurveBox();
            taken[best] = true;
        }
        ++next;
    }
}
