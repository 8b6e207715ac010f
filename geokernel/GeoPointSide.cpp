#include "geokernel/GeoPointSide.h"

#include "geokernel/GeoEdge.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoProbe.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <cmath>
#include <vector>

namespace
{

// 2.1 degrees: the turn of the probe after an ambiguous hit.
constexpr double kRetryAngle = 0.03665191429188093;

enum class Probe
{
    Decided,
    OnCurve,
    Ambiguous
};

// Whether a box can meet the ray from q along u (margin m).
bool boxReaches(const GeoBox& b, GeoPoint q, GeoPoint u, double m)
{
    if (u.y == 0 && u.x > 0)
        return b.ymin <= q.y + m && b.ymax >= q.y - m && b.xmax >= q.x - m;
    const double xs[2] = {b.xmin - q.x, b.xmax - q.x}, ys[2] = {b.ymin - q.y, b.ymax - q.y};
    double lo = INFINITY, hi = -INFINITY, far = -INFINITY;
    for (double dx : xs)
        for (double dy : ys)
        {
            const double a = dx * u.y - dy * u.x;
            lo = std::fmin(lo, a);
            hi = std::fmax(hi, a);
            far = std::fmax(far, dx * u.x + dy * u.y);
        }
    return lo <= m && hi >= -m && far >= -m;
}

Probe probeOnce(const GeoCurve* const* curves, int ncurves, GeoPoint q, GeoPoint u, int* count,
                std::vector<GeoProbeHit>& hits)
{
    const double A = 100 * GeoTolT(), B = 10 * GeoTolT();
    *count = 0;
    for (int k = 0; k < ncurves; ++k)
    {
        const GeoCurve* c = curves[k];
        if (!boxReaches(c->box, q, u, B))
            continue;
        int n = GeoProbeCurve(c, q, u, hits.data(), int(hits.size()));
        if (n == int(hits.size()))
        {
            hits.resize(hits.size() * 8);
            n = GeoProbeCurve(c, q, u, hits.data(), int(hits.size()));
        }
        if (n < 0)
            return Probe::Ambiguous;
        const double t0 = c->start.t, t1 = c->end.t;
        for (int i = 0; i < n; ++i)
        {
            const GeoProbeHit& h = hits[i];
            if (h.kind % 2 == 0)
                return Probe::Ambiguous;
            if (h.param.t < t0 - A || h.param.t > t1 + A)
                continue;
            const GeoPoint d = GeoVectorSub(h.point, q);
            if (GeoVectorDot(d, u) < -B)
                continue;
            if (GeoVectorLength(d) < B)
                return Probe::OnCurve;
            if (std::fabs(h.param.t - t0) <= A || std::fabs(h.param.t - t1) <= A)
                return Probe::Ambiguous;
            ++*count;
        }
    }
    return Probe::Decided;
}

} // namespace

int GeoCurveListSide(const GeoList* curves, GeoPoint q)
{
    std::vector<const GeoCurve*> list;
    if (curves)
        for (GeoListNode* n = curves->first; n; n = n->next)
            if (n->data)
                list.push_back(static_cast<const GeoCurve*>(n->data));
    return GeoCurveArraySide(list.data(), int(list.size()), q);
}

int GeoCurveArraySide(const GeoCurve* const* curves, int count, GeoPoint q)
{
    std::vector<GeoProbeHit> hits(16);
    // Turning the probe by -a is the same as turning the curves by a about q, and leaves
    // the caller's curves as they are.
    GeoPoint u{1, 0};
    const double cs = std::cos(-kRetryAngle), sn = std::sin(-kRetryAngle);
    for (int attempt = 0; attempt <= GEO_SIDE_MAX_RETRIES; ++attempt)
    {
        int crossings = 0;
        switch (probeOnce(curves, count, q, u, &crossings, hits))
        {
        case Probe::OnCurve:
            return GEO_SIDE_ON;
        case Probe::Decided:
            return crossings % 2 == 1 ? GEO_SIDE_INSIDE : GEO_SIDE_OUTSIDE;
        case Probe::Ambiguous:
            u = GeoVectorRotateCS(u, cs, sn);
            break;
        }
    }
    return GEO_SIDE_UNDECIDED;
}

int GeoLoopSide(const GeoLoop* loop, GeoPoint q)
{
    if (!loop || !loop->edges)
        return GEO_SIDE_UNDECIDED;
    std::vector<const GeoCurve*> curves;
    curves.reserve(size_t(loop->edges->count));
    for (GeoListNode* n = loop->edges->first; n; n = n->next)
        curves.push_back(static_cast<GeoEdge*>(n->data)->curve);
    const int side = GeoCurveArraySide(curves.data(), int(curves.size()), q);
    if (GeoLoopOrientation(loop) == 0 || side >= GEO_SIDE_ON)
        return side;
    return side == GEO_SIDE_INSIDE ? GEO_SIDE_OUTSIDE : GEO_SIDE_INSIDE;
}

int GeoLoopPointSide(const GeoLoop* loop, GeoPoint q)
{
    if (!loop)
        return GEO_SIDE_UNDECIDED;
    if (GeoLoopUpdateClosed(const_cast<GeoLoop*>(loop)))
        return GeoLoopSide(loop, q);
    GeoLoopPosition pos;
    GeoPoint f, t;
    if (!GeoLoopNearestPoint(loop, q, true, &pos, &f) || !GeoEdgeDerivativeAt(pos.edge, &pos.param, &t))
        return GEO_SIDE_UNDECIDED;
    if (std::fabs(q.x - f.x) <= GeoTolP() && std::fabs(q.y - f.y) <= GeoTolP())
        return GEO_SIDE_ON;
    return GeoVectorCross(GeoVectorSub(q, f), t) > 0 ? GEO_SIDE_OUTSIDE : GEO_SIDE_INSIDE;
}
