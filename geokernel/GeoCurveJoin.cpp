#include "geokernel/GeoCurveJoin.h"

#include "geokernel/GeoCurve.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <cmath>
#include <utility>

namespace
{

// One end of a curve in running order: the joint end of a (its running end) or of b (its
// running start).
struct JointEnd
{
    GeoCurve* curve;
    int direction;
    bool runEnd; // the joint is at the running end
    GeoPoint point;
    GeoPoint tangent; // unit, in running direction
    GeoPoint other;   // the curve's far end
    GeoPoint otherTangent;
    bool atCurveEnd() const { return runEnd == (direction != -1); }
};

bool makeEnd(GeoCurve* c, int direction, bool runEnd, JointEnd* j)
{
    j->curve = c;
    j->direction = direction;
    j->runEnd = runEnd;
    const GeoParam& near = j->atCurveEnd() ? c->end : c->start;
    const GeoParam& far = j->atCurveEnd() ? c->start : c->end;
    GeoPoint t, u;
    if (!GeoCurveEvalTangent(c, &near, &j->point, &t) || !GeoCurveEvalTangent(c, &far, &j->other, &u))
        return false;
    if (direction == -1)
    {
        t = GeoVectorNegate(t);
        u = GeoVectorNegate(u);
    }
    j->tangent = t;
    j->otherTangent = u;
    return GeoVectorNormalize(t, &j->tangent);
}

bool isJoinable(const GeoCurve* c)
{
    if (!c || !c->data)
        return false;
    if (c->type == GEO_LINE)
        return true;
    return c->type == GEO_ARC && !static_cast<const GeoArcData*>(c->data)->degenerate && !GeoCurveIsClosed(c);
}

// Moves a line's joint end to x; the parameter range stays.
void moveLine(const JointEnd& j, GeoPoint x)
{
    auto* l = static_cast<GeoLineData*>(j.curve->data);
    const double s = j.curve->start.t, e = j.curve->end.t;
    if (e - s <= GeoTolT())
        return;
    GeoPoint p0 = j.atCurveEnd() ? j.other : x;
    GeoPoint p1 = j.atCurveEnd() ? x : j.other;
    const GeoPoint d{(p1.x - p0.x) / (e - s), (p1.y - p0.y) / (e - s)};
    l->p1 = GeoVectorAddScaled(p0, -s, d);
    l->p2 = GeoVectorAddScaled(l->p1, 1, d);
    GeoCurveUpdateBox(j.curve);
}

// Rebuilds an arc to meet x, keeping its far end and the tangent there.
void moveArc(const JointEnd& j, GeoPoint x)
{
    if (GeoPointsEqual(x, j.point))
        return;
    // in the curve's own orientation
    GeoPoint farTangent = j.direction == -1 ? GeoVectorNegate(j.otherTangent) : j.otherTangent;
    GeoCurve* n = j.atCurveEnd() ? GeoArcFromStartTangentEnd(j.other, farTangent, x)
                                 : GeoArcFromStartEndTangent(x, j.other, farTangent);
    if (n)
        GeoCurveTakeGeometry(j.curve, n);
}

bool circleOf(const GeoCurve* c, GeoPoint* centre, double* radius)
{
    return GeoArcGetCentre(c, centre) && GeoArcGetRadius(c, radius) && *radius > GeoTolP();
}

// Intersections of the line through p with direction d (unit) and a circle.
int lineCircle(GeoPoint p, GeoPoint d, GeoPoint c, double r, GeoPoint* out)
{
    const double s = GeoVectorDot(GeoVectorSub(c, p), d);
    const GeoPoint f = GeoVectorAddScaled(p, s, d);
    const double h2 = r * r - GeoPointDistanceSq(f, c);
    if (h2 <= 0)
        return 0;
    const double h = std::sqrt(h2);
    out[0] = GeoVectorAddScaled(f, h, d);
    out[1] = GeoVectorAddScaled(f, -h, d);
    return 2;
}

int circleCircle(GeoPoint c1, double r1, GeoPoint c2, double r2, GeoPoint* out)
{
    const GeoPoint d = GeoVectorSub(c2, c1);
    const double l2 = GeoVectorDot(d, d);
    if (l2 <= GeoTolP() * GeoTolP())
        return 0;
    const double f = (r1 * r1 / l2 + 1 - r2 * r2 / l2) / 2;
    const double g = r1 * r1 / l2 - f * f;
    if (g <= 0)
        return 0;
    const double h = std::sqrt(g);
    const GeoPoint b = GeoVectorAddScaled(c1, f, d);
    out[0] = {b.x - h * d.y, b.y + h * d.x};
    out[1] = {b.x + h * d.y, b.y - h * d.x};
    return 2;
}

GeoPoint nearer(const GeoPoint* cand, int n, GeoPoint a, GeoPoint b)
{
    GeoPoint best = cand[0];
    double bestSum = INFINITY;
    for (int i = 0; i < n; ++i)
    {
        const double sum = GeoPointDistance(cand[i], a) + GeoPointDistance(cand[i], b);
        if (sum < bestSum)
        {
            bestSum = sum;
            best = cand[i];
        }
    }
    return best;
}

void joinLines(const JointEnd& a, const JointEnd& b)
{
    GeoPoint x;
    const double c = GeoVectorCross(a.tangent, b.tangent);
    const double la = GeoPointDistance(a.point, a.other), lb = GeoPointDistance(b.point, b.other);
    if (GeoVectorDot(a.tangent, b.tangent) <= -1 + GeoTolT())
    {
        x = GeoPointMid(a.point, b.point);
    }
    else if (std::fabs(c) <= 0.001 || la + lb <= 0)
    {
        // nearly in line: where they meet when that is about the gap away, else the gap's
        // middle; the chord between the far ends can lie far off both lines
        x = GeoPointMid(a.point, b.point);
        const double gap = GeoPointDistance(a.point, b.point);
        if (c != 0)
        {
            const double s = GeoVectorCross(GeoVectorSub(b.point, a.point), b.tangent) / c;
            const GeoPoint meet = GeoVectorAddScaled(a.point, s, a.tangent);
            if (GeoPointDistance(meet, a.point) <= gap && GeoPointDistance(meet, b.point) <= gap)
                x = meet;
        }
    }
    else
    {
        const double s = GeoVectorCross(GeoVectorSub(b.point, a.point), b.tangent) / c;
        x = GeoVectorAddScaled(a.point, s, a.tangent);
    }
    moveLine(a, x);
    moveLine(b, x);
}

// line end l meets arc end k; lineFirst tells the running order.
void joinLineArc(const JointEnd& l, const JointEnd& k)
{
    GeoPoint centre;
    double r;
    if (!circleOf(k.curve, &centre, &r))
        return;
    GeoPoint cand[2];
    const double cr = GeoVectorCross(l.tangent, k.tangent);
    if (std::fabs(cr) > GeoTolT() && lineCircle(l.point, l.tangent, centre, r, cand) == 2)
    {
        const GeoPoint x = nearer(cand, 2, l.point, k.point);
        moveLine(l, x);
        moveArc(k, x);
        return;
    }
    if (std::fabs(GeoVectorDot(l.tangent, k.tangent)) >= 1 - GeoTolT())
    {
        moveArc(k, l.point);
        return;
    }
    // points of the line's carrier whose chord to the arc's end bisects the two directions
    const GeoPoint w[2] = {GeoVectorSub(k.tangent, l.tangent), GeoVectorAddScaled(l.tangent, 1, k.tangent)};
    int n = 0;
    for (const GeoPoint& v : w)
    {
        const double den = GeoVectorCross(l.tangent, v);
        if (std::fabs(den) <= GeoTolT())
            continue;
        const double s = GeoVectorCross(GeoVectorSub(k.point, l.point), v) / den;
        cand[n++] = GeoVectorAddScaled(l.point, s, l.tangent);
    }
    if (n == 0)
        return;
    const GeoPoint x = nearer(cand, n, l.point, k.point);
    moveLine(l, x);
    moveArc(k, x);
}

void joinArcs(const JointEnd& a, const JointEnd& b)
{
    GeoPoint ca, cb;
    double ra, rb;
    if (!circleOf(a.curve, &ca, &ra) || !circleOf(b.curve, &cb, &rb))
        return;
    GeoPoint x;
    GeoPoint cand[2];
    if (std::fabs(GeoVectorCross(a.tangent, b.tangent)) > GeoTolT() &&
        circleCircle(ca, ra, cb, rb, cand) == 2)
    {
        x = nearer(cand, 2, a.point, b.point);
    }
    else if (GeoVectorDot(a.tangent, b.tangent) >= 0)
    {
        // nearly tangent continuation: the gap's middle on the flatter circle
        const GeoPoint m = GeoPointMid(a.point, b.point);
        const GeoPoint c = ra >= rb ? ca : cb;
        const double r = ra >= rb ? ra : rb;
        GeoPoint u;
        if (!GeoVectorNormalize(GeoVectorSub(m, c), &u))
            return;
        x = GeoVectorAddScaled(c, r, u);
    }
    else
    {
        x = GeoPointMid(a.point, b.point);
    }
    moveArc(a, x);
    moveArc(b, x);
}

} // namespace

void GeoCurveTakeGeometry(GeoCurve* curve, GeoCurve* from)
{
    const int32_t user = curve->user;
    GeoCurveFreeData(curve);
    *curve = *from;
    curve->user = user;
    from->data = nullptr;
    GeoCurveFree(from);
}

void GeoCurvesJoin(GeoCurve* a, int directionA, GeoCurve* b, int directionB)
{
    if (!isJoinable(a) || !isJoinable(b) || a == b)
        return;
    // a joint that is already exact needs nothing more (most are, between the pieces of one
    // cut edge)
    {
        const GeoParam& endA = directionA != -1 ? a->end : a->start;
        const GeoParam& startB = directionB != -1 ? b->start : b->end;
        GeoPoint pa, pb, t;
        if (!GeoCurveEvalTangent(a, &endA, &pa, &t) || !GeoCurveEvalTangent(b, &startB, &pb, &t))
            return;
        if (pa.x == pb.x && pa.y == pb.y)
            return;
    }
    JointEnd ja, jb;
    if (!makeEnd(a, directionA, true, &ja) || !makeEnd(b, directionB, false, &jb))
        return;
    if (ja.point.x == jb.point.x && ja.point.y == jb.point.y)
        return;
    if (a->type == GEO_LINE && b->type == GEO_LINE)
        joinLines(ja, jb);
    else if (a->type == GEO_LINE)
        joinLineArc(ja, jb);
    else if (b->type == GEO_LINE)
        joinLineArc(jb, ja);
    else
        joinArcs(ja, jb);
}
