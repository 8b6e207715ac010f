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
    // Distance from the region's edge to the finishing pass and to the first ring: allowance plus
    // half of D. An allowance of 0.5 with a D of 6 gives 3.5.
    double o = 0.0;
};

// Runs first in both strategies and fills the start values. The caller may use them only after a
// true result; on false it returns without adding a pass.
bool BeginClearance(CCadObject* obj, const CToolpath& tp, CGVKCurves* container, ClearanceStart* out)
{
    if (!obj || obj->type != CAD_OBJ_REGION || !obj->cam)
        return false;
    // The curves of an earlier run with this id go before the values are judged, so a toolpath
    // that can no longer be cut leaves none of its old passes in these two lists.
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
    // Declared ahead of the constructor's work, so it exists before the tolerances are changed.
    // The object must stay alive for the whole build, which is why both builders keep it as a
    // local variable.
    GeoToleranceScope saved;
    explicit ClearanceTolerances(CCadObject* obj)
    {
        CRectD e;
        obj->GetExtents(&e);
        const double factor = e.Width() + e.Height();
        // A region without extent, or with infinite extents, keeps the factor that was already
        // set.
        if (factor > 0 && std::isfinite(factor))
            GeoSetToleranceFactor(factor);
        GeoSetTolerance(1e-7);
    }
};

// Offsets the region inwards, hence the negated distance, and returns the resulting outlines and
// holes as separate polylines. The list is empty when nothing is left at that distance, and
// callers then simply add no passes from it.
CPassList InwardContours(CCadObject* obj, double distance, CGVKCurves* tables)
{
    CGVKCurves local(tables);
    obj->OffsetRegionExploded(&local, -distance, FALSE);
    CPassList list;
    // The exploded curves belong to the local container, which ends with this call, so the list
    // takes clones.
    for (CCadObject* o : local)
        if (o && o->type == CAD_OBJ_POLYLINE && o->curve)
            list.push_back(o->Clone());
    return list;
}

void AppendPoint(std::vector<VERTEX>& chain, const VERTEX& p)
{
    // Only an exact repeat is dropped. Points that are merely close stay, because the short link
    // between two raster lines is made of just such points.
    if (chain.empty() || chain.back().x != p.x || chain.back().y != p.y)
        chain.push_back(p);
}

void KeepChain(CCadObject* obj, const CToolpath& tp, const std::vector<VERTEX>& chain)
{
    // A segment whose two ends coincide exactly has shrunk to one point in AppendPoint and gives
    // no polyline.
    if (chain.size() < 2)
        return;
    CCadObject line;
    line.BeginPolyline(chain[0].x, chain[0].y);
    for (size_t i = 1; i < chain.size(); ++i)
        line.AppendPoint(chain[i].x, chain[i].y);
    AddTaggedCopy(obj->cam->CurvesA.get(), &line, tp.Id, -1);
}

// The region's outline and holes as polygons, for the even-odd test of the raster's
// midpoints (they lie well inside the boundary, so chords of 1e-4 decide as the curves do).
struct RegionPolygons
{
    std::vector<std::vector<VERTEX>> rings;
    explicit RegionPolygons(CCadObject* region)
    {
        auto add = [this](CCadObject* contour)
        {
            // A contour that yields no segment run adds no ring and so has no say in the even-odd
            // test.
            CSegmentRun run;
            if (!GetSegmentRun(contour, &run))
                return;
            std::vector<VERTEX> ring;
            ring.push_back(MakeVertex(run[0].startX, run[0].startY));
            for (const CSegment& s : run)
            {
                // A chord that spans the angle t strays from its arc by R(1 - cos(t/2)); solving
                // for 1e-4 gives the span used here. For a radius of 10 and a quarter turn the
                // span is 0.00894, so 1.5708 / 0.00894 rounds up to 176 chords. Smaller radii than
                // 1e-4 would take acos out of its range and get one chord.
                int n = 1;
                if (s.isArc && s.radius > 1e-4)
                    n = std::clamp(static_cast<int>(
                                       std::ceil(std::fabs(s.sweep) / (2 * std::acos(1 - 1e-4 / s.radius)))),
                                   1, 10000);
                // Counting from 1 leaves out the start point, which the previous segment has
                // already added as its end.
                for (int k = 1; k <= n; ++k)
                    ring.push_back(SegmentPointAt(s, static_cast<double>(k) / n));
            }
            rings.push_back(std::move(ring));
        };
        // The outline is wrapped as a polyline around a copy of the curve, so the region keeps its
        // own. Holes are objects already and are added directly.
        CCadObject outline;
        outline.SetCurve(GeoCurveCopy(region->curve.get()), FALSE, CAD_OBJ_POLYLINE);
        add(&outline);
        for (int i = 0; i < region->GetRegionHoleCount(); ++i)
            if (CCadObject* h = region->GetRegionHole(i))
                add(h);
    }
    // Counts the edges to the right of the point over all rings together: one crossing means
    // inside, while a point in a hole crosses outline and hole and comes out as outside. The last
    // point joins back to the first through j. An edge counts only if its ends lie on different
    // sides of y, which also rules out level edges and their division by zero.
    bool Contains(double x, double y) const
    {
        bool inside = false;
        for (const auto& ring : rings)
            for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
                if ((ring[i].y > y) != (ring[j].y > y) &&
                    x < (ring[j].x - ring[i].x) * (y - ring[i].y) / (ring[j].y - ring[i].y) + ring[i].x)
                    inside = !inside;
        return inside;
    }
};

// The crossings of the segment a-b with the run's lines and arcs, ends included.
void LineRunHits(VERTEX a, VERTEX b, const CSegmentRun& run, std::vector<VERTEX>* out)
{
    const double ux = b.x - a.x, uy = b.y - a.y;
    const double uu = ux * ux + uy * uy;
    constexpr double eps = 1e-12;
    for (const CSegment& s : run)
    {
        if (!s.isArc)
        {
            const double vx = s.endX - s.startX, vy = s.endY - s.startY;
            // Solves a + lambda u = start + mu v by cross products. The parallel test is relative
            // to both lengths, and the separate test for zero catches segments without length. A
            // line lying along the segment therefore gives no hits.
            const double den = ux * vy - uy * vx;
            if (std::fabs(den) < eps * std::sqrt(uu * (vx * vx + vy * vy)) || den == 0)
                continue;
            const double wx = s.startX - a.x, wy = s.startY - a.y;
            const double lambda = (wx * vy - wy * vx) / den, mu = (wx * uy - wy * ux) / den;
            if (lambda >= -eps && lambda <= 1 + eps && mu >= -1e-9 && mu <= 1 + 1e-9)
                out->push_back(MakeVertex(a.x + lambda * ux, a.y + lambda * uy));
            continue;
        }
        // |a + l u - c| = R
        const double fx = a.x - s.centerX, fy = a.y - s.centerY;
        // Squaring the circle equation gives uu l² + B l + C = 0. From (-5,0) to (5,0) across a
        // circle of radius 3 at the origin: uu = 100, B = -100, C = 16, root = 60, so lambda is
        // 0.2 and 0.8 and the hits are x = -3 and x = 3.
        const double B = 2 * (fx * ux + fy * uy), C = fx * fx + fy * fy - s.radius * s.radius;
        const double disc = B * B - 4 * uu * C;
        if (disc < 0 || uu == 0)
            continue;
        const double root = std::sqrt(disc);
        for (double lambda : {(-B - root) / (2 * uu), (-B + root) / (2 * uu)})
        {
            if (lambda < -eps || lambda > 1 + eps)
                continue;
            const double x = a.x + lambda * ux, y = a.y + lambda * uy;
            // Within the sweep, measured from the start in the arc's direction.
            double t = std::atan2(y - s.centerY, x - s.centerX) - s.startAngle;
            const double twoPi = 2 * 3.14159265358979323846;
            // A negative sweep runs clockwise, so the angle is mirrored before it is brought into
            // 0 to 2 pi. With a start at 0 and a sweep of -90 degrees, a hit at -45 degrees
            // becomes 45 and counts.
            if (s.sweep < 0)
                t = -t;
            t = std::fmod(t, twoPi);
            if (t < 0)
                t += twoPi;
            // The slack is a length of 1e-9 turned into an angle. A hit that rounding puts just
            // before the start shows up near 2 pi, hence the second half of the test.
            const double sweep = std::fabs(s.sweep), slack = 1e-9 / std::max(s.radius, 1e-9);
            if (t <= sweep + slack || t >= twoPi - slack)
                out->push_back(MakeVertex(x, y));
            // A tangent line has two equal roots; one hit is enough.
            if (disc == 0)
                break;
        }
    }
}
} // namespace

// Lays parallel lines, one step apart, through the middle of the boundary's box and returns the
// pieces that lie inside. The lines are cut at the boundary contours, while the inside test uses
// the region itself. The result is ordered from the farthest line on the positive side to the
// farthest on the negative side, which ChainRasterSegments depends on.
void RasterFill(CCadObject* region, const CPassList& boundary, std::vector<std::pair<VERTEX, VERTEX>>* out,
                double angle, double step)
{
    out->clear();
    // Written as a negation so that a step that is not a number is refused too.
    if (boundary.empty() || !(step > 1e-7) || !std::isfinite(angle))
        return;
    CRectD e;
    bool first = true;
    std::vector<CRectD> boxes;
    std::vector<CSegmentRun> runs;
    for (const auto& b : boundary)
    {
        CRectD r;
        b->GetExtents(&r);
        boxes.push_back(r);
        // Boxes and runs are filled in step with the boundary, one entry per contour, because the
        // scan below addresses all three by the same index.
        runs.emplace_back();
        GetSegmentRun(b.get(), &runs.back());
        if (first)
            e = r;
        else
            e.SetRect(std::min(e.left, r.left), std::min(e.bottom, r.bottom), std::max(e.right, r.right),
                      std::max(e.top, r.top));
        first = false;
    }
    const double L = std::max(e.Width(), e.Height());
    // Bounds the work: more than 200000 steps across the larger side produce no lines at all.
    if (!std::isfinite(L) || L / step > 2e5)
        return;
    const double cx = (e.left + e.right) / 2, cy = (e.bottom + e.top) / 2;
    // Half a line is 1.5 L, while half the diagonal of the box is at most 0.71 L, so each line
    // reaches past the box at both ends whatever the angle.
    const double hx = 1.5 * L * std::cos(angle), hy = 1.5 * L * std::sin(angle);
    const double nx = -std::sin(angle), ny = std::cos(angle);
    CCadObject rect;
    rect.SetRectangle(MakeVertex(e.left, e.bottom), std::max(e.Width(), 1e-7), std::max(e.Height(), 1e-7), 0,
                      0);
    const RegionPolygons polygons(region);
    std::vector<std::pair<VERTEX, VERTEX>> front; // positive lines, nearest first
    for (int direction = 1; direction >= -1; direction -= 2)
    {
        // The line positions can never outnumber the rectangle's extent over the step.
        const long limit = static_cast<long>(2 * L / step) + 4;
        // The second round starts at -1 because the line through the centre, number 0, belongs to
        // the first.
        for (long n = direction > 0 ? 0 : -1; std::labs(n) <= limit; n += direction)
        {
            double px = cx + n * step * nx, py = cy + n * step * ny;
            bool metAny = false, done = false;
            std::vector<std::pair<VERTEX, VERTEX>> pairs;
            for (int attempt = 0; attempt < 100 && !done; ++attempt)
            {
                const VERTEX lineStart = MakeVertex(px + hx, py + hy), lineEnd = MakeVertex(px - hx, py - hy);
                std::vector<VERTEX> points;
                for (size_t bi = 0; bi < boundary.size(); ++bi)
                {
                    // A contour whose box lies wholly on one side of the line cannot meet it.
                    const CRectD& box = boxes[bi];
                    const double d[4] = {(box.left - px) * nx + (box.bottom - py) * ny,
                                         (box.right - px) * nx + (box.bottom - py) * ny,
                                         (box.left - px) * nx + (box.top - py) * ny,
                                         (box.right - px) * nx + (box.top - py) * ny};
                    const double lo = std::min({d[0], d[1], d[2], d[3]}),
                                 hi = std::max({d[0], d[1], d[2], d[3]});
                    if (lo > 1e-9 || hi < -1e-9)
                        continue;
                    LineRunHits(lineStart, lineEnd, runs[bi], &points);
                }
                // By distance from the line's start: along the line, so by the projection.
                const double sx = px + hx, sy = py + hy;
                std::stable_sort(
                    points.begin(), points.end(),
                    [sx, sy, hx, hy](const VERTEX& a, const VERTEX& b)
                    { return (sx - a.x) * hx + (sy - a.y) * hy < (sx - b.x) * hx + (sy - b.y) * hy; });
                // Where two segments meet, both report the shared point. Such doubles must become
                // one, since the count of crossings decides below whether they can be paired.
                std::vector<VERTEX> kept;
                for (const VERTEX& p : points)
                    if (kept.empty() || Distance(kept.back(), p) >= 1e-7)
                        kept.push_back(p);
                if (kept.empty())
                {
                    // No crossing does not yet mean the end: the line may run through a gap
                    // between two separate contours. Only a line that also misses the surrounding
                    // rectangle ends this direction, by setting n beyond the limit.
                    CCadObject line;
                    line.SetLineSegment(lineStart.x, lineStart.y, lineEnd.x, lineEnd.y);
                    line.type = CAD_OBJ_LINE;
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
                    // Crossings taken in order enter and leave in turn, so 1-2 and 3-4 are the
                    // pieces to cut. A single midpoint outside the region discards the pieces of
                    // the whole line.
                    bool inside = true;
                    for (size_t k = 0; k + 1 < kept.size(); k += 2)
                        if (!polygons.Contains((kept[k].x + kept[k + 1].x) / 2,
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

// Joins segments into zig-zags greedily. Each chain starts at the first segment still free and
// makes one pass through the later ones, taking each whose end lies closer than D to an end of the
// chain. Segments passed over are not tried again for that chain; they start or join later ones.
void ChainRasterSegments(std::vector<std::pair<VERTEX, VERTEX>> segments, double D,
                         std::vector<std::vector<VERTEX>>* chains)
{
    chains->clear();
    const double D2 = D * D;
    auto Near = [](const VERTEX& a, const VERTEX& b, double d2)
    {
        const double dx = a.x - b.x, dy = a.y - b.y;
        return dx * dx + dy * dy < d2;
    };
    // Segments are taken out by marking them; the scan order is that of the list.
    std::vector<char> taken(segments.size(), 0);
    size_t seed = 0;
    while (true)
    {
        while (seed < segments.size() && taken[seed])
            ++seed;
        if (seed >= segments.size())
            break;
        std::vector<VERTEX> chain;
        AppendPoint(chain, segments[seed].first);
        AppendPoint(chain, segments[seed].second);
        taken[seed] = 1;
        for (size_t j = seed + 1; j < segments.size(); ++j)
        {
            if (taken[j])
                continue;
            const VERTEX S = segments[j].first, E = segments[j].second;
            const VERTEX CS = chain.front(), CE = chain.back();
            bool joined = true;
            // All raster segments run the same way, so the chain has to alternate. With D = 3,
            // (10,0)-(0,0) followed by (10,-1)-(0,-1) meets here: the chain is reversed to end at
            // (10,0) and goes on to (10,-1) and (0,-1). Next, (10,-2)-(0,-2) meets at its far end
            // and is added backwards by the second case.
            if (Near(S, CS, D2))
            {
                std::reverse(chain.begin(), chain.end());
                AppendPoint(chain, S);
                AppendPoint(chain, E);
            }
            else if (Near(E, CE, D2))
            {
                AppendPoint(chain, E);
                AppendPoint(chain, S);
            }
            else if (Near(E, CS, D2))
            {
                std::reverse(chain.begin(), chain.end());
                AppendPoint(chain, E);
                AppendPoint(chain, S);
            }
            else if (Near(S, CE, D2))
            {
                AppendPoint(chain, S);
                AppendPoint(chain, E);
            }
            else
                joined = false;
            if (joined)
                taken[j] = 1;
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
    // The raster stops one step-over short of the finishing contour. With an offset of 3.5 and a
    // step of 2 the lines end at 5.5. If nothing is left at that depth, only the finishing contour
    // is made.
    CPassList boundary = InwardContours(obj, st.o + s, container);
    ApplyArcFitRule(obj, v.tol, boundary);
    std::vector<std::pair<VERTEX, VERTEX>> segments;
    RasterFill(obj, boundary, &segments, tp.RasterAngle, s);
    std::vector<std::vector<VERTEX>> chains;
    ChainRasterSegments(std::move(segments), v.D, &chains);
    for (const auto& chain : chains)
        KeepChain(obj, tp, chain);
    // The finishing contour at the allowance.
    CPassList finish = InwardContours(obj, st.o, container);
    ApplyArcFitRule(obj, v.tol, finish);
    // Overcuts go on the finishing contour alone; the raster's boundary only limits the lines and
    // is not cut itself.
    if (tp.CornerOvercut)
        AddCornerOvercuts(obj, finish, st.o, v.tol);
    for (auto& c : finish)
        AddTaggedCopy(obj->cam->CurvesA.get(), c.get(), tp.Id, -1);
}

// Collects the rings of all levels: the first lies at the distance, each further one a step
// deeper. A square of 20 with distance 3 and step 2 gives squares of 14, 10, 6 and 2. A region may
// split as it shrinks, and each part is followed to its end before the next one begins.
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
        // An offset that leaves nothing gives an empty level, which is removed here at once; this
        // is how a branch normally ends.
        if (top.next >= top.regions->GetSize())
        {
            stack.pop_back();
            continue;
        }
        // The index moves on before the deeper level is pushed, so on return the level continues
        // with its next region.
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
        // The push may move the stack's storage, so top must not be used after it. The region r
        // stays valid, because its container is held by pointer and does not move.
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
    // All entries before this index are already taken, which is why the search for a follower may
    // begin right after it.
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
        // Extends the chain by the free ring whose start is nearest to its present end, as long as
        // the gap is below D. The end is read again after each join. With a D of 6, a start 2.83
        // away is joined and one exactly 6 away is not.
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
            // The curve was lengthened directly, so the box of its object has to be brought up to
            // date.
            chain->UpdateCurveBox();
            taken[best] = true;
        }
        ++next;
    }
}
