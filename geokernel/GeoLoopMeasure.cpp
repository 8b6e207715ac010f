// Lengths, areas, orientation, reversal and extreme or nearest points of loops.
#include "geokernel/GeoBezier.h"
#include "geokernel/GeoBulge.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoCurvePieces.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoLoopBoxInline.h"
#include "geokernel/GeoLoopReverseNearest.h"
#include "geokernel/GeoNumeric.h"
#include "geokernel/GeoSpline.h"
#include "geokernel/GeoSplineUtil.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{

GeoEdge* edgeAt(const GeoListNode* n)
{
    return static_cast<GeoEdge*>(n->data);
}

double cross(GeoPoint a, GeoPoint b)
{
    return a.x * b.y - a.y * b.x;
}

// Area swept from r by the chord of a bulge piece.
double chordArea(const GeoBulgeSegment& s, double u0, double u1, GeoPoint r)
{
    GeoPoint p0, p1;
    // at 0 and 1 GeoBulgePoint gives the end points to the bit when everything is finite
    // and the coordinates are not zero
    const bool finite = std::isfinite(s.x0) && std::isfinite(s.y0) && std::isfinite(s.x1) &&
                        std::isfinite(s.y1) && std::isfinite(s.bulge);
    if (finite && u0 == 0 && s.x0 != 0 && s.y0 != 0)
        p0 = {s.x0, s.y0};
    else
        GeoBulgePoint(&s, u0, &p0, nullptr);
    if (finite && u1 == 1 && s.x1 != 0 && s.y1 != 0)
        p1 = {s.x1, s.y1};
    else
        GeoBulgePoint(&s, u1, &p1, nullptr);
    return cross(GeoVectorSub(p0, r), GeoVectorSub(p1, r)) / 2;
}

// Area swept from r by a bulge piece: the chord's triangle plus the circular segment.
double bulgeArea(const GeoBulgeSegment& s, double u0, double u1, GeoPoint r)
{
    double a = chordArea(s, u0, u1, r);
    if (std::fabs(s.bulge) > GeoTolT())
    {
        // over the whole piece GeoArcSubBulge halves atan(b) - atan(-b): atan is odd, so
        // that is atan(b) to the bit, one arc tangent fewer
        const double sub =
            u0 == 0 && u1 == 1 ? std::tan(std::atan(s.bulge)) : GeoArcSubBulge(s.bulge, u0, u1);
        const double phi = 4 * std::atan(sub);
        const double rad = GeoBulgeRadius(&s);
        if (rad > 0)
            a += rad * rad * (phi - std::sin(phi)) / 2;
    }
    return a;
}

struct AreaContext
{
    GeoPoint r;
};

void areaIntegrand(const GeoPoint* d, int, double* out, void* ctx)
{
    const GeoPoint r = static_cast<AreaContext*>(ctx)->r;
    out[0] = ((d[0].x - r.x) * d[1].y - (d[0].y - r.y) * d[1].x) / 2;
}

double lineArea(const GeoCurve* c, GeoPoint r)
{
    // the end points as GeoCurveStartPoint and GeoCurveEndPoint work them out
    const auto* l = static_cast<const GeoLineData*>(c->data);
    const double t0 = c->start.t, t1 = c->end.t;
    const GeoPoint a{(1 - t0) * l->p1.x + t0 * l->p2.x, (1 - t0) * l->p1.y + t0 * l->p2.y};
    const GeoPoint b{(1 - t1) * l->p1.x + t1 * l->p2.x, (1 - t1) * l->p1.y + t1 * l->p2.y};
    return cross(GeoVectorSub(a, r), GeoVectorSub(b, r)) / 2;
}

// The area of curves other than lines, out of line so that the walk over a loop stays small.
[[gnu::noinline]] double curveArea(const GeoCurve* c, GeoPoint r)
{
    switch (c->type)
    {
    case GEO_LINE:
        return lineArea(c, r);
    case GEO_ARC:
        if (static_cast<const GeoArcData*>(c->data)->degenerate)
            return 0;
        [[fallthrough]];
    case GEO_POLYLINE:
    {
        double sum = 0;
        GeoForEachBulgePiece(c, c->start.t, c->end.t,
                             [&](const GeoBulgeSegment& s, double u0, double u1, double)
                             { sum += bulgeArea(s, u0, u1, r); });
        return sum;
    }
    case GEO_CORNER:
        return 0;
    default:
    {
        AreaContext ctx{r};
        double out = 0;
        if (!GeoSplineIntegrate(static_cast<const GeoSplineData*>(c->data), &c->start, &c->end, 1,
                                areaIntegrand, &ctx, 1, 10 * GeoTolP(), &out))
            return 0;
        return out;
    }
    }
}

// Greatest x of a curve between its parameters, with the parameter there.
double curveMaxX(const GeoCurve* c, GeoParam* at)
{
    GeoPoint a{}, b{};
    GeoCurveStartPoint(c, &a);
    GeoCurveEndPoint(c, &b);
    double best = a.x;
    *at = c->start;
    if (b.x > best)
    {
        best = b.x;
        *at = c->end;
    }
    const auto consider = [&](double t)
    {
        GeoParam p{t, 0, 0};
        GeoCurveFixIndex(c, &p);
        GeoPoint q;
        if (GeoCurvePointAtParam(c, &p, &q) && q.x > best)
        {
            best = q.x;
            *at = p;
        }
    };
    if (c->type == GEO_ARC || c->type == GEO_POLYLINE)
    {
        GeoForEachBulgePiece(c, c->start.t, c->end.t,
                             [&](const GeoBulgeSegment& s, double u0, double u1, double base)
                             {
                                 double ts[2];
                                 const int n = GeoBulgeExtremes(&s, 0, ts);
                                 for (int i = 0; i < n; ++i)
                                     if (ts[i] > u0 && ts[i] < u1)
                                         consider(base + ts[i]);
                             });
    }
    else if (c->type != GEO_LINE && c->type != GEO_CORNER)
    {
        const auto* s = static_cast<const GeoSplineData*>(c->data);
        std::vector<double> piece(size_t(s->k) * 3), pairs(size_t(s->k) * 2);
        for (int span = c->start.index; span <= c->end.index && span < s->n; ++span)
        {
            const double ta = std::fmax(s->knots[span], c->start.t),
                         tb = std::fmin(s->knots[span + 1], c->end.t);
            if (tb - ta <= GeoTolT())
                continue;
            if (std::fabs(s->offset) > GeoTolP())
            {
                // an offset spline has no rational form: probe it densely
                for (int i = 1; i < 64; ++i)
                    consider(ta + (tb - ta) * i / 64);
                continue;
            }
            if (!GeoSplineSpanPiece(s->points, s->k, s->knots, 3, span, ta, tb, piece.data()))
                continue;
            for (int j = 0; j < s->k; ++j)
            {
                pairs[2 * j] = piece[3 * j];
                pairs[2 * j + 1] = piece[3 * j + 2];
            }
            double u, v;
            if (GeoRatioExtreme(pairs.data(), s->k, false, &u, &v))
                consider(ta + u * (tb - ta));
        }
    }
    return best;
}

} // namespace

double GeoLoopLength(const GeoLoop* loop, const GeoLoopPosition* from, const GeoLoopPosition* to)
{
    if (!loop || !loop->edges)
        return 0;
    double sum = 0;
    bool inside = !from;
    for (GeoListNode* n = loop->edges->first; n; n = n->next)
    {
        GeoEdge* e = edgeAt(n);
        if (from && e == from->edge)
            inside = true;
        if (!inside)
            continue;
        const GeoLoopPosition* a = from && e == from->edge ? from : nullptr;
        const GeoLoopPosition* b = to && e == to->edge ? to : nullptr;
        if (!a && !b)
            sum += GeoEdgeLength(e, nullptr, nullptr);
        else
            sum += GeoEdgeLength(e, a, b);
        if (to && e == to->edge)
            break;
    }
    return sum;
}

double GeoLoopArea(const GeoLoop* loop)
{
    if (!loop || !loop->edges)
        return 0;
    // GeoBoxCentre
    const GeoPoint r{(loop->box.xmin + loop->box.xmax) * 0.5, (loop->box.ymin + loop->box.ymax) * 0.5};
    // The edges go in blocks. An arc over the whole of its stored half, the common arc, has
    // its chord's area at once and its circular segment at the end of the block, where the
    // segments of the block's arcs are worked out together so that their arc tangents and
    // sines overlap; the edges' areas are then summed in their order as ever.
    constexpr int kBlock = 16;
    double sum = 0;
    if (loop->edges->count <= kBlock)
    {
        // a short loop in one plain walk, as a block would add it up
        for (const GeoListNode* n = loop->edges->first; n; n = n->next)
        {
            const GeoEdge* e = edgeAt(n);
            const GeoCurve* c = e->curve;
            if (!c || !c->data)
                continue;
            const double a = c->type == GEO_LINE ? lineArea(c, r) : curveArea(c, r);
            sum += e->direction == -1 ? -a : a;
        }
        return sum;
    }
    double value[kBlock], bulge[kBlock], radius[kBlock], phi[kBlock];
    bool reversed[kBlock], pieces[kBlock];
    int slot[kBlock];
    for (const GeoListNode* n = loop->edges->first; n;)
    {
        int count = 0, arcs = 0;
        for (; n && count < kBlock; n = n->next)
        {
            const GeoEdge* e = edgeAt(n);
            const GeoCurve* c = e->curve;
            if (!c || !c->data)
                continue;
            const auto* d = static_cast<const GeoArcData*>(c->data);
            // the one piece GeoForEachBulgePiece gives for such an arc, from 0 to 1
            const bool whole = c->type == GEO_ARC && !d->degenerate && c->start.t <= 0 && c->end.t == 1;
            double a;
            if (c->type == GEO_LINE)
            {
                a = lineArea(c, r);
            }
            else if (whole)
            {
                const GeoBulgeSegment s{d->p1.x, d->p1.y, d->bulge, d->p2.x, d->p2.y}; // GeoBulgeOfArc
                a = chordArea(s, std::max(c->start.t, 0.0), std::min(c->end.t, 1.0), r);
                if (std::fabs(s.bulge) > GeoTolT())
                {
                    const double rad = GeoBulgeRadius(&s);
                    if (rad > 0)
                    {
                        slot[arcs] = count;
                        bulge[arcs] = s.bulge;
                        radius[arcs] = rad;
                        ++arcs;
                    }
                }
            }
            else
            {
                a = curveArea(c, r);
            }
            value[count] = a;
            reversed[count] = e->direction == -1;
            pieces[count] = whole;
            ++count;
        }
        // bulgeArea's segment over the whole piece
        for (int i = 0; i < arcs; ++i)
            phi[i] = std::tan(std::atan(bulge[i]));
        for (int i = 0; i < arcs; ++i)
            phi[i] = 4 * std::atan(phi[i]);
        for (int i = 0; i < arcs; ++i)
            value[slot[i]] += radius[i] * radius[i] * (phi[i] - std::sin(phi[i])) / 2;
        for (int i = 0; i < count; ++i)
        {
            // curveArea adds an arc's pieces to a sum from 0 (which turns -0 into +0)
            const double a = pieces[i] ? 0.0 + value[i] : value[i];
            sum += reversed[i] ? -a : a;
        }
    }
    return sum;
}

double GeoRegionArea(const GeoList* loops)
{
    double sum = 0;
    if (loops)
        for (GeoListNode* n = loops->first; n; n = n->next)
            sum += GeoLoopArea(static_cast<GeoLoop*>(n->data));
    return sum;
}

int GeoLoopOrientation(const GeoLoop* loop)
{
    if (!loop || !GeoLoopUpdateClosed(const_cast<GeoLoop*>(loop)))
        return 2;
    const double a = GeoLoopArea(loop);
    if (std::fabs(a) <= GeoTolP())
        return 2;
    return a > 0 ? 0 : 1;
}

void GeoLoopOrient(GeoLoop* loop, bool counterClockwise)
{
    if (!loop || !GeoLoopUpdateClosed(loop))
        return;
    // GeoLoopOrientation without a second closure check
    const double a = GeoLoopArea(loop);
    const bool ccw = !(std::fabs(a) <= GeoTolP()) && a > 0;
    if (ccw != counterClockwise)
        GeoLoopReverse(loop);
}

void GeoLoopReverse(GeoLoop* loop)
{
    if (!loop || !loop->edges || loop->edges->count == 0)
        return;
    GeoList* list = loop->edges;
    // each corner stays where it is: in the new order an edge takes the corner data of the
    // edge that now follows it (the one before it in the old order), the last edge the
    // closing corner; one pass in the old order turns the nodes round as it goes
    const GeoEdge* oldLast = edgeAt(list->last);
    int convexity = oldLast->convexity;
    double corner0 = oldLast->corner[0], corner1 = oldLast->corner[1];
    for (GeoListNode* n = list->first; n;)
    {
        GeoListNode* next = n->next;
        n->next = n->prev;
        n->prev = next;
        GeoEdge* e = edgeAt(n);
        const int ownConvexity = e->convexity;
        const double own0 = e->corner[0], own1 = e->corner[1];
        e->direction = -e->direction;
        e->convexity = convexity == GEO_CONVEXITY_CONVEX    ? GEO_CONVEXITY_CONCAVE
                       : convexity == GEO_CONVEXITY_CONCAVE ? GEO_CONVEXITY_CONVEX
                                                            : convexity;
        e->corner[0] = corner0;
        e->corner[1] = corner1;
        convexity = ownConvexity;
        corner0 = own0;
        corner1 = own1;
        n = next;
    }
    std::swap(list->first, list->last);
    if (loop->crossings)
        GeoListReverse(loop->crossings);
}

double GeoLoopRightmostPoint(const GeoLoop* loop, GeoLoopPosition* position)
{
    GeoEdge* first = GeoLoopFirstEdge(loop);
    GeoPoint s{};
    if (!first || !GeoEdgeStartPoint(first, &s))
        return 0;
    double best = s.x;
    GeoLoopPosition pos{first, *GeoEdgeStartParam(first)};
    for (GeoListNode* n = loop->edges->first; n; n = n->next)
    {
        GeoEdge* e = edgeAt(n);
        if (!e->curve || !e->curve->data || e->curve->box.xmax < best)
            continue;
        GeoParam at;
        const double x = curveMaxX(e->curve, &at);
        if (x > best)
        {
            best = x;
            pos = GeoLoopPosition{e, at};
        }
    }
    if (position)
        *position = pos;
    return best;
}

namespace
{

// How far a curve's box lies from q (0 inside it), along each axis.
[[gnu::always_inline]] inline void boxGaps(const GeoBox& b, GeoPoint q, double* dx, double* dy)
{
    *dx = GeoMaxOf(GeoMaxOf(b.xmin - q.x, q.x - b.xmax), 0.0);
    *dy = GeoMaxOf(GeoMaxOf(b.ymin - q.y, q.y - b.ymax), 0.0);
}

// Whether std::hypot of the box's gaps from q exceeds `limit`. Their hypotenuse is no
// shorter than the larger gap, and the library's hypot is within an ulp of it (a relative
// 2.3e-16 for normal values), so a larger gap above a normal limit by a relative 1e-9
// settles it.
// grown: limit * (1 + 1e-9)
[[gnu::always_inline]] inline bool boxFartherThan(const GeoBox& b, GeoPoint q, double limit, double grown)
{
    double dx, dy;
    boxGaps(b, q, &dx, &dy);
    if (limit >= 1e-300 && GeoMaxOf(dx, dy) > grown)
        return true;
    return std::hypot(dx, dy) > limit;
}

// The nearest point search over a loop's edges, fed the edges in the loop's order.
class NearestSearch
{
public:
    NearestSearch(GeoPoint q, bool endPoints, bool skipFar)
        : m_q(q), m_endPoints(endPoints), m_skipFar(skipFar)
    {
    }

    [[gnu::always_inline]] void edge(GeoEdge* e)
    {
        if (!e->curve || !e->curve->data)
            return;
        // Every point this edge offers lies in its box: one farther than the best so far
        // by more than P (with a wide margin for rounding) can replace nothing.
        if (m_skipFar && m_found && boxFartherThan(e->curve->box, m_q, m_far, m_farGrown))
            return;
        GeoParam p;
        GeoPoint f;
        if (GeoCurveLocatePoint(e->curve, m_q, &p, &f))
            consider(e, p, f);
        if (m_endPoints)
        {
            GeoPoint a, b;
            if (GeoEdgeStartPoint(e, &a))
                consider(e, *GeoEdgeStartParam(e), a);
            if (GeoEdgeEndPoint(e, &b))
                consider(e, *GeoEdgeEndParam(e), b);
        }
    }

    bool result(GeoLoopPosition* position, GeoPoint* foot) const
    {
        if (m_found)
        {
            if (position)
                *position = m_bestPos;
            if (foot)
                *foot = m_bestF;
        }
        return m_found;
    }

private:
    void consider(GeoEdge* e, const GeoParam& p, GeoPoint f)
    {
        const double P = GeoTolP();
        const GeoPoint q = m_q;
        GeoPoint t{0, 0}, u{0, 0};
        GeoEdgeDerivativeAt(e, &p, &t);
        GeoVectorNormalize(t, &u);
        const double d = GeoPointDistance(f, q);
        const double c = GeoVectorDot(GeoVectorSub(q, f), u);
        if (!m_found || d < m_bestD - P || (d <= m_bestD + P && std::fabs(c) < std::fabs(m_bestC)))
        {
            m_found = true;
            m_bestD = d;
            m_bestC = c;
            m_bestPos = GeoLoopPosition{e, p};
            m_bestF = f;
            if (m_skipFar)
            {
                m_far = m_bestD + P + 1e-6 * (1 + std::fabs(q.x) + std::fabs(q.y) + m_bestD);
                m_farGrown = m_far * (1 + 1e-9);
            }
        }
    }

    GeoPoint m_q;
    bool m_endPoints, m_skipFar;
    bool m_found = false;
    double m_bestD = 0, m_bestC = 0;
    GeoLoopPosition m_bestPos{};
    GeoPoint m_bestF{};
    // the box distance beyond which an edge can replace nothing, and its grown form, kept
    // with the best
    double m_far = 0, m_farGrown = 0;
};

bool nearestPoint(const GeoLoop* loop, GeoPoint q, bool endPoints, bool skipFar, GeoLoopPosition* position,
                  GeoPoint* foot)
{
    if (!loop || !loop->edges)
        return false;
    NearestSearch search(q, endPoints, skipFar);
    for (GeoListNode* n = loop->edges->first; n; n = n->next)
        search.edge(edgeAt(n));
    return search.result(position, foot);
}

} // namespace

bool GeoLoopNearestPoint(const GeoLoop* loop, GeoPoint q, bool endPoints, GeoLoopPosition* position,
                         GeoPoint* foot)
{
    return nearestPoint(loop, q, endPoints, false, position, foot);
}

bool GeoLoopNearestPointByBoxes(const GeoLoop* loop, GeoPoint q, bool endPoints, GeoLoopPosition* position,
                                GeoPoint* foot)
{
    return nearestPoint(loop, q, endPoints, true, position, foot);
}

bool GeoLoopReverseFindingNearest(GeoLoop* loop, GeoPoint q, bool endPoints, GeoLoopPosition* position,
                                  GeoPoint* foot)
{
    if (!loop || !loop->edges)
        return false;
    GeoList* list = loop->edges;
    NearestSearch search(q, endPoints, true);
    if (list->count == 0)
        return search.result(position, foot);
    // GeoLoopReverse walking the old order backwards, which is the new order: each edge
    // takes the corner data of the one before it in the old order, not turned yet, the
    // first the closing corner of the last
    const GeoEdge* oldLast = edgeAt(list->last);
    const int closingConvexity = oldLast->convexity;
    const double closing0 = oldLast->corner[0], closing1 = oldLast->corner[1];
    for (GeoListNode* n = list->last; n;)
    {
        GeoListNode* before = n->prev;
        n->prev = n->next;
        n->next = before;
        GeoEdge* e = edgeAt(n);
        const GeoEdge* b = before ? edgeAt(before) : nullptr;
        const int convexity = b ? b->convexity : closingConvexity;
        e->direction = -e->direction;
        e->convexity = convexity == GEO_CONVEXITY_CONVEX    ? GEO_CONVEXITY_CONCAVE
                       : convexity == GEO_CONVEXITY_CONCAVE ? GEO_CONVEXITY_CONVEX
                                                            : convexity;
        e->corner[0] = b ? b->corner[0] : closing0;
        e->corner[1] = b ? b->corner[1] : closing1;
        search.edge(e);
        n = before;
    }
    std::swap(list->first, list->last);
    if (loop->crossings)
        GeoListReverse(loop->crossings);
    return search.result(position, foot);
}
