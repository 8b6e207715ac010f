// Where a contour starts and which way it runs, the checked circle and the conversion of
// objects pasted into a CAM drawing.
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/Segment.h"
#include "drawing/CadCurveUtil.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectData.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"
#include "toolpaths/CadObjectCam.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// Used both as the shortest chord that still makes a segment and as the smallest radius of a
// circle.
constexpr double kShortest = 1e-7;

GeoPoint StartOf(const CSegment& s)
{
    return {s.startX, s.startY};
}

GeoPoint EndOf(const CSegment& s)
{
    return {s.endX, s.endY};
}

// The point of the arc at the middle angle between two of its points, going its way.
GeoPoint MiddleOnArc(const CSegment& s, GeoPoint from, GeoPoint to)
{
    // atan2 gives angles from -pi to pi, so the end angle is moved by whole turns until it lies on
    // the sweep's side of the start. From 90 to -90 degrees with a positive sweep, the end becomes
    // 270 and the middle 180; with a negative sweep it stays -90 and the middle is 0.
    const double a = std::atan2(from.y - s.centerY, from.x - s.centerX);
    double b = std::atan2(to.y - s.centerY, to.x - s.centerX);
    if (s.sweep >= 0)
        while (b < a)
            b += 2 * std::numbers::pi;
    else
        while (b > a)
            b -= 2 * std::numbers::pi;
    const double m = (a + b) / 2;
    return {s.centerX + s.radius * std::cos(m), s.centerY + s.radius * std::sin(m)};
}

// Appends the part of the segment between two of its points; parts shorter than 1e-7 are
// left out.
void AppendPart(CCadObject* out, const CSegment& s, GeoPoint from, GeoPoint to)
{
    if (std::hypot(to.x - from.x, to.y - from.y) < kShortest)
        return;
    // A line adds just its end point, so its start must already be the last point of out; the
    // order of calls in RestartedCopy sees to that.
    if (s.isArc)
        out->AppendArcThrough(from, MiddleOnArc(s, from, to), to);
    else
        out->AppendPoint(to.x, to.y);
}

// A copy of the closed polyline starting at its point nearest to p; null when it cannot be
// located, the curve itself (unchanged) when that point is within TollUnits of its start.
GeoCurve* RestartedCopy(CCadObject* owner, GeoCurve* c, GeoPoint p, bool* unchanged)
{
    *unchanged = false;
    GeoParam at{0, 0, 0};
    GeoPoint q;
    if (!GeoCurveLocatePoint(c, p, &at, &q))
        return nullptr;
    CSegmentPath path;
    if (!owner->GetSegments(&path, TRUE, c) || path.IsEmpty())
        return nullptr;
    const GeoPoint start = StartOf(*path.GetSegment(0));
    if (std::hypot(q.x - start.x, q.y - start.y) < g_Opzioni.m_dTollUnits)
    {
        *unchanged = true;
        return nullptr;
    }
    const int n = static_cast<int>(path.GetSize());
    const int k = std::clamp(static_cast<int>(at.index), 0, n - 1);
    CCadObject out;
    out.type = CAD_OBJ_POLYLINE;
    out.AppendPoint(q.x, q.y);
    // The segment holding q is split: its rest comes first, then the other segments with
    // wrap-around, then its beginning up to q. With 4 segments and k = 2 the order is the rest of
    // 2, then 3, 0, 1, then the beginning of 2. When q is a vertex, one of the two halves has no
    // length and AppendPart drops it.
    const CSegment& located = *path.GetSegment(k);
    AppendPart(&out, located, q, EndOf(located));
    for (int i = 1; i < n; ++i)
    {
        const CSegment& s = *path.GetSegment((k + i) % n);
        AppendPart(&out, s, StartOf(s), EndOf(s));
    }
    AppendPart(&out, located, StartOf(located), q);
    // The caller takes ownership of the new curve.
    return out.curve.release();
}

// The contour of a region nearest to p: -1 the outline, else the inner contour's index.
int NearestContour(CCadObject* region, GeoPoint p)
{
    // The outline is measured first and an inner contour has to be strictly nearer, so a tie goes
    // to the outline, as does a search that finds no point at all.
    CCadObjectData* d = region->GetData();
    int best = -1;
    double x, y, bestDistance = 1e300;
    if (region->GetNearestPoint(p.x, p.y, &x, &y, nullptr, region->curve.get()))
        bestDistance = std::hypot(x - p.x, y - p.y);
    const int holes = d ? d->GetInnerContourCount() : 0;
    for (int i = 0; i < holes; ++i)
        if (GeoCurve* h = d->GetInnerContour(i); h && region->GetNearestPoint(p.x, p.y, &x, &y, nullptr, h))
            if (const double dist = std::hypot(x - p.x, y - p.y); dist < bestDistance)
            {
                best = i;
                bestDistance = dist;
            }
    return best;
}

// The closed polyline of two half circles from the circle's point at angle 0.
bool CircleToTwoArcs(CCadObject* o)
{
    GeoPoint c;
    double r = 0;
    if (!o->curve || !GeoArcGetCentre(o->curve.get(), &c) || !GeoArcGetRadius(o->curve.get(), &r) ||
        r < kShortest)
        return false;
    // Built aside, so a circle refused above stays as it was. Both halves run counter-clockwise,
    // through 90 and 270 degrees, so the polyline closes at its first point.
    CCadObject out;
    out.type = CAD_OBJ_POLYLINE;
    out.AppendPoint(c.x + r, c.y);
    out.AppendArcThrough({c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y});
    out.AppendArcThrough({c.x - r, c.y}, {c.x, c.y - r}, {c.x + r, c.y});
    o->curve.reset(out.curve.release());
    o->type = CAD_OBJ_POLYLINE;
    o->InvalidateCache();
    o->SetModified(TRUE);
    return true;
}

enum class ContourAction
{
    Restart,
    Reverse
};

BOOL ActOnContour(CCadObject* o, GeoPoint p, ContourAction action)
{
    switch (o->type)
    {
    // A line has two possible starts, so both actions come to the same reversal.
    case CAD_OBJ_LINE:
        o->Reverse();
        o->ClearDisplayCache();
        return TRUE;
    // The circle becomes a closed polyline first and then takes the polyline path, since a start
    // point needs a vertex.
    case CAD_OBJ_CIRCLE:
        if (!CircleToTwoArcs(o))
            return FALSE;
        [[fallthrough]];
    case CAD_OBJ_ARC:
    case CAD_OBJ_POLYLINE:
    {
        BOOL ok = TRUE;
        if (action == ContourAction::Restart)
            ok = o->RestartContourAt(MakeVertex(p.x, p.y));
        else
            o->Reverse();
        o->ClearDisplayCache();
        return ok;
    }
    case CAD_OBJ_REGION:
    {
        // In a region just the contour nearest to p is changed; the others keep their start and
        // direction.
        const int contour = NearestContour(o, p);
        CCadObjectData* d = o->GetData();
        GeoCurve* c = contour < 0 ? o->curve.get() : (d ? d->GetInnerContour(contour) : nullptr);
        if (!c || !cadcurve::IsPolyline(c))
            return FALSE;
        if (action == ContourAction::Reverse)
            o->Reverse(c);
        else
        {
            bool unchanged = false;
            GeoCurve* fresh = RestartedCopy(o, c, p, &unchanged);
            // Null has two meanings here: already starting at that point counts as done, a point
            // that cannot be located as failure.
            if (!fresh)
                return unchanged ? TRUE : FALSE;
            if (contour < 0)
                o->curve.reset(fresh);
            else
                d->ReplaceInnerContour(contour, fresh);
        }
        o->InvalidateCache();
        o->SetModified(TRUE);
        o->ClearDisplayCache();
        return TRUE;
    }
    default:
        return FALSE;
    }
}
} // namespace

BOOL CCadObject::RestartContourAt(VERTEX point)
{
    if (!curve || !cadcurve::IsPolyline(curve.get()))
        return FALSE;
    // An open curve can start only at one of its ends, so it is reversed wherever the point lies.
    if (!GeoCurveIsClosed(curve.get()))
    {
        Reverse();
        return TRUE;
    }
    bool unchanged = false;
    GeoCurve* fresh = RestartedCopy(this, curve.get(), {point.x, point.y}, &unchanged);
    if (!fresh)
        return unchanged ? TRUE : FALSE;
    curve.reset(fresh);
    Touched();
    return TRUE;
}

BOOL CCadObject::StartAtNearestPoint(double x, double y)
{
    return RestartContourAt(MakeVertex(x, y));
}

BOOL CCadObject::SetStartPointAt(VERTEX point)
{
    return ActOnContour(this, {point.x, point.y}, ContourAction::Restart);
}

BOOL CCadObject::ReverseContourAt(VERTEX point)
{
    return ActOnContour(this, {point.x, point.y}, ContourAction::Reverse);
}

void CCadObject::ClearDisplayCache()
{
    DropDisplayCaches();
}

BOOL CCadObject::SetCircleChecked(double cx, double cy, double radius, double* radiusOut)
{
    Clear(FALSE, FALSE);
    // Written as a negation so that a radius of NaN is refused too. The object has been cleared by
    // then, and radiusOut is left alone.
    if (!(radius >= kShortest))
        return FALSE;
    SetCircle({cx, cy}, radius);
    if (radiusOut)
        *radiusOut = radius;
    return TRUE;
}
