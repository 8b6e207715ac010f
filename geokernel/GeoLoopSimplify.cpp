// Simplification of a loop: merging collinear or co-circular pieces, dropping tiny ones
// and making every joint exact.
#include "geokernel/GeoBulge.h"
#include "geokernel/GeoConvexity.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoCurveJoin.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoLoopBoxInline.h"
#include "geokernel/GeoLoopBuild.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <cmath>

namespace
{

// The chord of a whole stored arc (parameters 0 to 1, from p1 to p2) when it is plainly
// longer than 2t, else 0.
double longChord(const GeoCurve* c, double t)
{
    if (c->type != GEO_ARC || !c->data || c->start.t != 0 || c->end.t != 1)
        return 0;
    const auto* d = static_cast<const GeoArcData*>(c->data);
    if (d->degenerate)
        return 0;
    const double chord = GeoPointDistance(d->p1, d->p2);
    return chord > 2 * t ? chord : 0;
}

// The length of the curve where it is compared with t: an arc whose chord is plainly longer
// than t is as good as its length. longArc tells whether that chord was taken.
struct Length
{
    double value;
    bool longArc;
};

inline Length lengthAgainst(const GeoCurve* c, double t)
{
    if (!c)
        return {0, false};
    if (c->type == GEO_LINE && c->data)
    {
        // GeoCurveLength of a line
        const auto* l = static_cast<const GeoLineData*>(c->data);
        const double a = c->start.t, b = c->end.t;
        return {GeoPointDistance(l->p1, l->p2) * (a > b ? a - b : b - a), false};
    }
    const double chord = longChord(c, t);
    return chord > 0 ? Length{chord, true} : Length{GeoCurveLength(c), false};
}

bool arcCircle(const GeoCurve* c, GeoPoint* centre, double* radius)
{
    return c->type == GEO_ARC && GeoArcGetCentre(c, centre) && GeoArcGetRadius(c, radius);
}

// la and lb are the curves' lengths as compared with t.
bool mergeable(const GeoEdge* a, const GeoEdge* b, double t, double la, double lb)
{
    if (a->flags != b->flags || !a->curve || !b->curve)
        return false;
    if (la > t && lb > t)
        return false;
    if (a->curve->type == GEO_ARC && b->curve->type == GEO_ARC)
    {
        GeoPoint ca, cb;
        double ra, rb;
        if (!arcCircle(a->curve, &ca, &ra) || !arcCircle(b->curve, &cb, &rb))
            return false;
        if (GeoPointDistance(ca, cb) > t || std::fabs(ra - rb) > t)
            return false;
    }
    else if (a->curve->type != GEO_LINE || b->curve->type != GEO_LINE)
    {
        return false;
    }
    GeoPoint pa, pb, ta, tb;
    if (!GeoEdgeEndPointTangent(a, &pa, &ta) || !GeoEdgeStartPointTangent(b, &pb, &tb))
        return false;
    if (GeoPointDistance(pa, pb) > t || !GeoVectorNormalize(ta, &ta) || !GeoVectorNormalize(tb, &tb))
        return false;
    return 1 - GeoVectorDot(ta, tb) < 1e-6 && std::fabs(GeoVectorCross(ta, tb)) < GEO_CONVEXITY_THRESHOLD;
}

GeoCurve* mergedCurve(const GeoEdge* a, const GeoEdge* b)
{
    GeoPoint s, e;
    if (!GeoEdgeStartPoint(a, &s) || !GeoEdgeEndPoint(b, &e))
        return nullptr;
    if (a->curve->type == GEO_LINE)
        return GeoLineNew(s, e);
    const GeoEdge* longer = GeoCurveLength(a->curve) >= GeoCurveLength(b->curve) ? a : b;
    GeoPoint m;
    if (!GeoEdgeMidPoint(longer, &m))
        return nullptr;
    return GeoArc3Points(s, m, e);
}

// Drops an edge too small to matter; a barely bulging small arc is flattened instead.
// length is that of the edge's curve as compared with t (its longArc is longChord > 0).
bool isShort(const GeoEdge* a, double t, Length length)
{
    const GeoCurve* c = a->curve;
    if (!c)
        return true;
    if (c->type == GEO_LINE)
        return length.value <= t;
    if (c->type != GEO_ARC || length.longArc)
        return false;
    GeoPoint p0, p1;
    if (!GeoCurveStartPoint(c, &p0) || !GeoCurveEndPoint(c, &p1))
        return false;
    const double chord = GeoPointDistance(p0, p1);
    if (chord > t)
        return false;
    auto* data = static_cast<GeoArcData*>(c->data);
    double e = 0;
    if (c->end.t <= 1 + GeoTolT())
    {
        e = GeoArcSubBulge(data->bulge, c->start.t, c->end.t);
    }
    else
    {
        const double sweep = GeoArcSweepBetween(data, c->start.t, c->end.t);
        e = std::tan(sweep / 4) * (data->bulge < 0 ? -1 : 1);
    }
    if (a->direction == -1)
        e = -e;
    const double P = GeoTolP();
    if (chord * e <= (1 - e * e) * P)
        return true;
    if (chord * e <= 2 * P)
        data->bulge = 0;
    return false;
}

} // namespace

namespace
{

// Rebuilds b so that it starts exactly at x: a line from x to its end, an arc through x, its
// middle point and its end. Other curves are left as they are.
void startAt(GeoEdge* b, GeoPoint x)
{
    GeoPoint f, m;
    if (!b->curve || !GeoEdgeEndPoint(b, &f))
        return;
    GeoCurve* n = nullptr;
    if (b->curve->type == GEO_LINE)
        n = GeoLineNew(x, f);
    else if (b->curve->type == GEO_ARC && GeoEdgeMidPoint(b, &m))
        n = GeoArc3Points(x, m, f);
    if (!n)
        return;
    GeoCurveCopyUserValue(b->curve, n);
    GeoEdgeSetCurve(b, n);
    b->direction = 1;
}

// Whether the joint of a and b is exact; when it is not but lies within `within`, b is
// made to start where a ends.
void closeJoint(GeoEdge* a, GeoEdge* b, double within)
{
    GeoPoint pa, pb;
    if (GeoEdgeEndPoint(a, &pa) && GeoEdgeStartPoint(b, &pb) && (pa.x != pb.x || pa.y != pb.y) &&
        GeoPointDistance(pa, pb) <= within)
        startAt(b, pa);
}

} // namespace

double GeoLoopSimplify(GeoLoop* loop, double t)
{
    if (!loop || (loop->flags & GEO_LOOP_SIMPLIFIED))
        return 0;
    loop->flags |= GEO_LOOP_SIMPLIFIED;
    GeoList* list = loop->edges;
    if (!list)
        return 0;
    // Each joint of two edges kept is made exact as soon as the second is kept: the merges
    // and drops after it read and change only the edges that follow.
    double gap = 0;
    auto joint = [&gap, t](GeoEdge* a, GeoEdge* b)
    {
        GeoPoint pa, pb;
        if (GeoEdgeEndPoint(a, &pa) && GeoEdgeStartPoint(b, &pb))
        {
            // std::fmax: a distance is +0, positive or NaN, and gap starts at +0
            const double d = GeoPointDistance(pa, pb);
            if (d > gap)
                gap = d;
            // an exact joint is left as it is (the join would find the same points)
            if (pa.x == pb.x && pa.y == pb.y)
                return;
        }
        GeoCurvesJoin(a->curve, a->direction, b->curve, b->direction);
        // a join that cannot be worked out (curves that do not meet near the gap) leaves it
        closeJoint(a, b, std::fmax(t, GeoTolP()));
    };
    if (list->count >= 2)
    {
        GeoListNode* n = list->first;
        // the last edge kept before a
        GeoEdge* kept = nullptr;
        // the length of a's curve, kept while the curve stays
        Length la = lengthAgainst(static_cast<GeoEdge*>(n->data)->curve, t);
        while (n && n->next)
        {
            auto* a = static_cast<GeoEdge*>(n->data);
            auto* b = static_cast<GeoEdge*>(n->next->data);
            const Length lb = lengthAgainst(b->curve, t);
            if (mergeable(a, b, t, la.value, lb.value))
            {
                GeoCurve* m = mergedCurve(a, b);
                if (m)
                {
                    GeoEdgeSetCurve(a, m);
                    a->direction = 1;
                    GeoListRemoveNode(list, n->next);
                    GeoEdgeFree(b);
                    la = lengthAgainst(a->curve, t);
                    continue;
                }
            }
            GeoListNode* next = n->next;
            if (isShort(a, t, la))
            {
                GeoListRemoveNode(list, n);
                GeoEdgeFree(a);
            }
            else
            {
                if (kept)
                    joint(kept, a);
                kept = a;
            }
            n = next;
            la = lb;
        }
        // the last edge always stays
        if (n && kept)
            joint(kept, static_cast<GeoEdge*>(n->data));
    }
    if (list->count > 1)
    {
        auto* a = static_cast<GeoEdge*>(list->last->data);
        auto* b = static_cast<GeoEdge*>(list->first->data);
        GeoPoint pa, pb;
        if (GeoEdgeEndPoint(a, &pa) && GeoEdgeStartPoint(b, &pb) &&
            GeoPointDistance(pa, pb) <= std::fmax(t, GeoTolP()))
        {
            GeoCurvesJoin(a->curve, a->direction, b->curve, b->direction);
            closeJoint(a, b, std::fmax(t, GeoTolP()));
        }
    }
    GeoLoopUpdateBoxInline(loop);
    GeoLoopUpdateClosed(loop);
    return gap;
}
