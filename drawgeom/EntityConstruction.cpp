// Turning an entity into a fresh line, polyline, rectangle or connecting curve.
#include "drawing/CadCurveUtil.h"
#include "drawing/CadObject.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoMemory.h"

#include <cmath>

// Rebuilds an entity as a new line, point, polyline, rectangle or connecting curve. The builders
// clear the entity before they look at their input, so a refused call leaves it emptied and not as
// it was. Shapes made of several sides start with BeginPolyline, which sets the kind and the first
// point, and then append points or tangent arcs in order round the outline.
void CCadObject::BeginPolyline(double x, double y)
{
    Clear(FALSE, FALSE);
    type = CAD_OBJ_POLYLINE;
    AppendPoint(x, y);
}

GeoCurve* CCadObject::BeginPolylineSized(double x, double y, int count)
{
    Clear(FALSE, FALSE);
    type = CAD_OBJ_POLYLINE;
    // A polyline of count segments has count + 1 points; a negative count reserves room for one.
    curve.reset(GeoPolylineNewCap({x, y}, count < 0 ? 1 : count + 1));
    Touched();
    return curve.get();
}

void CCadObject::SetPolylineCurve(GeoCurve* c, BOOL adopt)
{
    Clear(FALSE, FALSE);
    type = CAD_OBJ_POLYLINE;
    // With adopt the entity takes ownership of c; otherwise c stays the caller's and a copy is
    // kept.
    curve.reset(adopt ? c : (c ? GeoCurveCopy(c) : nullptr));
    Touched();
}

void CCadObject::SetLine(VERTEX p1, VERTEX p2, short lineType)
{
    Clear(FALSE, FALSE);
    const double L = std::sqrt((p2.x - p1.x) * (p2.x - p1.x) + (p2.y - p1.y) * (p2.y - p1.y));
    // A length that is not finite is still stored as a line; only a finite one below 1e-7 becomes
    // a point at p1.
    if (!std::isfinite(L) || L >= 1e-7)
    {
        SetLineSegment(p1.x, p1.y, p2.x, p2.y);
        type = lineType;
        return;
    }
    CCadPointParams point;
    point.x = p1.x;
    point.y = p1.y;
    point.size = 5.0;
    SetPointObject(point);
}

int CCadObject::SetRectangle(VERTEX corner, double w, double h, double a, double b)
{
    Clear(FALSE, FALSE);
    const double t = CadTolerance();
    // The negated comparison also refuses NaN, which a plain "less than" would let through.
    if (!(std::fabs(w) >= t) || !(std::fabs(h) >= t) || !std::isfinite(w) || !std::isfinite(h) ||
        !std::isfinite(corner.x) || !std::isfinite(corner.y))
        return 0;
    // The signs let the rectangle extend left or down from the corner while the cuts still point
    // inwards.
    const double sx = w < 0 ? -1 : 1, sy = h < 0 ? -1 : 1;
    const double x = corner.x, y = corner.y;
    // Both cuts must fit on each side together and reach the tolerance; otherwise the corners stay
    // sharp.
    const bool chamfer = std::fabs(w) >= a + b && std::fabs(h) >= a + b && a >= t && b >= t;
    if (!chamfer)
    {
        BeginPolyline(x, y);
        AppendPoint(x + w, y);
        AppendPoint(x + w, y + h);
        AppendPoint(x, y + h);
        AppendPoint(x, y);
        return 1;
    }
    // With corner (0,0), w 10, h 6, a 2 and b 1 the points are (2,0), (9,0), (10,2), (10,5),
    // (8,6), (1,6), (0,4), (0,1) and (2,0) again.
    BeginPolyline(x + sx * a, y);
    AppendPoint(x + w - sx * b, y);
    AppendPoint(x + w, y + sy * a);
    AppendPoint(x + w, y + h - sy * b);
    AppendPoint(x + w - sx * a, y + h);
    AppendPoint(x + sx * b, y + h);
    AppendPoint(x, y + h - sy * a);
    AppendPoint(x, y + sy * b);
    AppendPoint(x + sx * a, y);
    return 1;
}

int CCadObject::SetRoundedRectangle(VERTEX corner, double w, double h, double r)
{
    Clear(FALSE, FALSE);
    const double t = CadTolerance();
    if (!(std::fabs(w) >= t) || !(std::fabs(h) >= t) || !std::isfinite(w) || !std::isfinite(h) ||
        !std::isfinite(corner.x) || !std::isfinite(corner.y))
        return 0;
    // The radius stays one unit short of half the shorter side: 10 by 6 allows 2, so 5 is lowered
    // to 2. A NaN radius is replaced too.
    const double m = std::fmin(std::fabs(w), std::fabs(h)) * 0.5 - 1.0;
    if (!(r < m))
        r = m;
    const double sx = w < 0 ? -1 : 1, sy = h < 0 ? -1 : 1;
    const double x = corner.x, y = corner.y;
    // A shorter side of 2 leaves a radius of 0, which gives the plain rectangle.
    if (std::fabs(w) < 2 * r || std::fabs(h) < 2 * r || r < t)
        return SetRectangle(corner, w, h, 0, 0);
    BeginPolyline(x + sx * r, y);
    AppendPoint(x + w - sx * r, y);
    AppendTangentArc(x + w, y + sy * r);
    AppendPoint(x + w, y + h - sy * r);
    AppendTangentArc(x + w - sx * r, y + h);
    AppendPoint(x + sx * r, y + h);
    AppendTangentArc(x, y + h - sy * r);
    AppendPoint(x, y + sy * r);
    AppendTangentArc(x + sx * r, y);
    return 1;
}

int CCadObject::SetConnectingCurve(CONNECTING_CURVE_PARAMS p)
{
    Clear(FALSE, FALSE);
    switch (p.mode)
    {
    case 0:
    {
        const double al = std::atan2(p.firstDirection.y - p.pivot.y, p.firstDirection.x - p.pivot.x);
        const double be = std::atan2(p.secondDirection.y - p.pivot.y, p.secondDirection.x - p.pivot.x);
        // The start tangent points away from firstDirection as seen from the pivot, the end
        // tangent towards secondDirection, each at twice its length. Pivot (0,0), firstDirection
        // (-1,0) and length 3 give (6,0).
        const GeoPoint st{-2 * p.startTangentLength * std::cos(al), -2 * p.startTangentLength * std::sin(al)};
        const GeoPoint et{2 * p.endTangentLength * std::cos(be), 2 * p.endTangentLength * std::sin(be)};
        CVertexList points;
        points.AddVertex(p.start.x, p.start.y, 1);
        points.AddVertex(p.end.x, p.end.y, 1);
        return SetSplineFromPoints(&points, st, et) ? 1 : 0;
    }
    case 2:
        if (p.roundingCurve && p.roundingCurve->GetControlPointCount() >= 2 &&
            p.roundingCurve->BuildBetween(this, p.start, p.end))
            return 1;
        // BuildBetween works on this entity and may have left something behind when it failed; the
        // straight line of mode 1 then takes over.
        Clear(FALSE, FALSE);
        [[fallthrough]];
    case 1:
        BeginPolyline(p.start.x, p.start.y);
        AppendPoint(p.end.x, p.end.y);
        return 1;
    default:
        return 0;
    }
}
