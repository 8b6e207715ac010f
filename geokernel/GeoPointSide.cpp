#include "geokernel/GeoPointSide.h"

#include "geokernel/GeoCurve.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoProbe.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <cfloat>
#include <cmath>
#include <vector>

namespace
{

// 2.1 degrees: the turn of the probe after an ambiguous hit.
constexpr double kRetryAngle = 0.03665191429188093;
// The least distance taken as on a curve, in units of the coordinates' last place.
constexpr double kOnUlps = 32;

// Room for the hits of one curve: on the stack, on the heap when a curve has more.
class HitBuffer
{
public:
    GeoProbeHit* data() { return m_more.empty() ? m_local : m_more.data(); }
    int size() const { return m_more.empty() ? kLocal : int(m_more.size()); }
    void grow() { m_more.resize(size_t(size()) * 8); }

private:
    static constexpr int kLocal = 16;
    GeoProbeHit m_local[kLocal];
    std::vector<GeoProbeHit> m_more;
};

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

// The distance from q to a curve over its used part, ends included; INFINITY when it
// cannot be worked out. A line's is worked out from the cross product, which keeps its
// precision however far from the origin the line lies.
double distanceTo(const GeoCurve* c, GeoPoint q)
{
    GeoPoint s, f;
    if (!GeoCurveStartPoint(c, &s) || !GeoCurveEndPoint(c, &f))
        return INFINITY;
    double best = std::fmin(GeoPointDistance(q, s), GeoPointDistance(q, f));
    if (c->type == GEO_LINE)
    {
        const GeoPoint d = GeoVectorSub(f, s), w = GeoVectorSub(q, s);
        const double len2 = GeoVectorDot(d, d), along = GeoVectorDot(w, d);
        if (len2 > 0 && along > 0 && along < len2)
            best = std::fmin(best, std::fabs(GeoVectorCross(w, d)) / std::sqrt(len2));
        return best;
    }
    GeoParam p;
    GeoPoint foot;
    if (GeoCurveLocatePoint(c, q, &p, &foot) && p.t >= c->start.t && p.t <= c->end.t)
        best = std::fmin(best, GeoPointDistance(q, foot));
    return best;
}

// Whether a box comes within m of q.
bool boxNear(const GeoBox& b, GeoPoint q, double m)
{
    return q.x >= b.xmin - m && q.x <= b.xmax + m && q.y >= b.ymin - m && q.y <= b.ymax + m;
}

// One probe along u; with `only`, just the curves it names (in ascending order), which
// must hold every curve whose box the probe can meet with margin `on`. A point within `on`
// of a curve is on it.
Probe probeOnce(const GeoCurve* const* curves, int ncurves, const int* only, int nonly, GeoPoint q,
                GeoPoint u, double on, int* count, HitBuffer& hits)
{
    const double A = 100 * GeoTolT();
    *count = 0;
    const int n = only ? nonly : ncurves;
    for (int j = 0; j < n; ++j)
    {
        const GeoCurve* c = curves[only ? only[j] : j];
        if (!boxReaches(c->box, q, u, on))
            continue;
        // on the curve by the distance to it, not by where the probe meets it: along a
        // curve nearly parallel to the probe that point moves far with the last bits
        if (boxNear(c->box, q, on) && distanceTo(c, q) <= on)
            return Probe::OnCurve;
        int found = GeoProbeCurve(c, q, u, hits.data(), hits.size());
        if (found == hits.size())
        {
            hits.grow();
            found = GeoProbeCurve(c, q, u, hits.data(), hits.size());
        }
        if (found < 0)
            return Probe::Ambiguous;
        const double t0 = c->start.t, t1 = c->end.t;
        for (int i = 0; i < found; ++i)
        {
            const GeoProbeHit& h = hits.data()[i];
            if (h.kind % 2 == 0)
                return Probe::Ambiguous;
            if (h.param.t < t0 - A || h.param.t > t1 + A)
                continue;
            // the point is off the curve: the crossings behind it do not count
            if (GeoVectorDot(GeoVectorSub(h.point, q), u) < 0)
                continue;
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
    return GeoCurveArraySideFiltered(curves, count, nullptr, q);
}

int GeoCurveArraySideFiltered(const GeoCurve* const* curves, int count, GeoProbeFilter* filter, GeoPoint q)
{
    HitBuffer hits;
    // Turning the probe by -a is the same as turning the curves by a about q, and leaves
    // the caller's curves as they are.
    GeoPoint u{1, 0};
    const double cs = std::cos(-kRetryAngle), sn = std::sin(-kRetryAngle);
    // 10 T, or more where the coordinates' last bits are more
    const double on =
        std::fmax(10 * GeoTolT(), kOnUlps * DBL_EPSILON * std::fmax(std::fabs(q.x), std::fabs(q.y)));
    for (int attempt = 0; attempt <= GEO_SIDE_MAX_RETRIES; ++attempt)
    {
        int crossings = 0;
        const std::vector<int>* only = filter ? filter->near(q, u, on) : nullptr;
        switch (probeOnce(curves, count, only ? only->data() : nullptr, only ? int(only->size()) : 0, q, u,
                          on, &crossings, hits))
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

int GeoLoopSideOfLoop(const GeoLoop* around, const GeoLoop* loop)
{
    int side = GEO_SIDE_UNDECIDED;
    for (GeoListNode* n = loop && loop->edges ? loop->edges->first : nullptr; n; n = n->next)
    {
        GeoPoint m;
        if (!GeoEdgeMidPoint(static_cast<GeoEdge*>(n->data), &m))
            continue;
        side = GeoLoopSide(around, m);
        if (side != GEO_SIDE_ON)
            return side;
    }
    return side;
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
