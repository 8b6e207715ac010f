// The curve that stands for an entity, curve assembly, arc setters and the measures.
#include "core/Segment.h"
#include "drawgeom/EntityTrim.h"
#include "drawing/CadCurveUtil.h"
#include "drawing/CadObject.h"
#include "geokernel/GeoBulge.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoIntersect.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace cadcurve;

namespace
{
// Bounds the elliptical-arc length iteration; it converges in a handful of steps.
constexpr int kMaxExtendSteps = 100;
} // namespace

// Selector 2 gives the derived curve only if it is already built, another nonzero value gives the
// entity's own curve, and 0 gives the curve that stands for the entity, built on first use. The
// result is borrowed.
GeoCurve* CCadObject::GetGeometry(int which)
{
    if (which == 2)
        return derivedCurve.get();
    if (which != 0)
        return curve.get();
    const CadObjectKind* k = GetKind();
    if (k && k->derivedCurve)
    {
        // The built curve is kept, so a later change to the own curve shows here only once the
        // derived one has been dropped.
        if (!derivedCurve && curve)
            derivedCurve.reset(BuildDerivedCurve(curve.get()));
        return derivedCurve.get();
    }
    // A smart shape without a curve builds its outline from the corners and keeps it.
    if (type == CAD_OBJ_SMART_SHAPE && !curve && GetSmartShapeData())
        curve.reset(BuildSmartShapeOutline());
    return curve.get();
}

// With clone set the entity stores a copy and c stays with the caller; without it the entity takes
// over c itself. A newType of -1 keeps the present kind.
void CCadObject::SetCurve(GeoCurve* c, BOOL clone, short newType)
{
    GeoCurve* own = clone && c ? GeoCurveCopy(c) : c;
    // The previous curve is the caller's to release: give it up without freeing.
    (void)curve.release();
    curve.reset(own);
    if (newType != -1)
        type = newType;
    InvalidateCache();
}

// Ownership passes to the caller. The kind and a derived curve that is already built stay as they
// are.
GeoCurve* CCadObject::DetachCurve()
{
    return curve.release();
}

// Hands over the curve that GetGeometry builds on demand, either the derived curve or a smart
// shape's outline. Other kinds have only their own curve, which is not given away here, so they
// return null.
GeoCurve* CCadObject::DetachBuiltCurve()
{
    const CadObjectKind* k = GetKind();
    if (k && k->derivedCurve)
        return derivedCurve.release();
    if (type == CAD_OBJ_SMART_SHAPE)
        return curve.release();
    return nullptr;
}

// Counterpart of DetachBuiltCurve. It takes ownership of c in every case: kinds that build no
// curve have no place for it, so it is freed instead of leaking.
void CCadObject::SetBuiltCurve(GeoCurve* c)
{
    const CadObjectKind* k = GetKind();
    if (k && k->derivedCurve)
        derivedCurve.reset(c);
    else if (type == CAD_OBJ_SMART_SHAPE)
        curve.reset(c);
    else
        GeoCurveFree(c);
}

// Returns a new curve that the caller must own; GetGeometry stores it in derivedCurve. A null
// argument means the entity's own curve, and null comes back when the source or its data is
// unusable.
GeoCurve* CCadObject::BuildDerivedCurve(GeoCurve* own)
{
    if (!own)
        own = curve.get();
    if (!own)
        return nullptr;
    if (type == CAD_OBJ_CONSTRUCTION_LINE || type == CAD_OBJ_RAY)
    {
        GeoPoint p, q;
        if (!GeoCurveStartPoint(own, &p) || !GeoCurveEndPoint(own, &q))
            return nullptr;
        const double len = 2 * GeoGetToleranceFactor();
        // Going through the angle makes the drawn length independent of how far apart the two
        // defining points are. Coincident points give angle 0, a horizontal line.
        const double t = std::atan2(q.y - p.y, q.x - p.x);
        const GeoPoint d{std::cos(t), std::sin(t)};
        const GeoPoint far{p.x + len * d.x, p.y + len * d.y};
        // A ray starts at its first point, while a construction line runs the same length
        // backwards too. With p = (0, 0) and q = (0, 5) the ray covers y from 0 to len, the line
        // from -len to len.
        const GeoPoint from = type == CAD_OBJ_RAY ? p : GeoPoint{p.x - len * d.x, p.y - len * d.y};
        derivedCurve.reset();
        GeoCurve* c = GeoPolylineNewCap(from, 2);
        if (c)
            GeoPolylineLineTo(c, far);
        return c;
    }
    if (type == CAD_OBJ_ELLIPTICAL_ARC)
    {
        GeoPoint c{0, 0};
        double axes[3] = {0, 0, 0};
        const CCadEllipticalArcData* d = GetEllipticalArcData();
        if (!d || !GeoConicGetEllipse(own, &c, axes))
            return nullptr;
        const double a = axes[0], b = axes[1], phi = axes[2];
        const double t0 = d->startAngle, t1 = d->endAngle;
        // The cap of four turns bounds the vertex count: at the smallest step of 0.0628 that is
        // about 400 points. The negated comparison also rejects a difference that overflowed.
        if (!std::isfinite(t0) || !std::isfinite(t1) || !(t1 - t0 <= 4 * kTwoPi))
            return nullptr;
        const double m = (a + b) / 2;
        // A chord over angle s leaves a gap of m * (1 - cos(s / 2)) to a circle of the mean radius
        // m; solving for the tolerance gives this step. With m = 1 and a tolerance of 0.01, s is
        // about 0.283.
        double s = m > 0 ? 2 * std::acos(std::clamp(1 - CadTolerance() / m, -1.0, 1.0)) : 0.3925;
        // The step is held between 0.0628 and 0.3925, about 100 and 16 chords per turn, so small
        // ellipses stay round and large ones do not produce endless vertices.
        if (!(s < 0.3925))
            s = 0.3925;
        if (s <= 0.0628)
            s = 0.0628;
        const double cp = std::cos(phi), sp = std::sin(phi);
        // The point is taken in the ellipse's own axes, then rotated by phi and moved to the
        // centre, so t is the parametric angle and not the polar one.
        auto at = [&](double t)
        {
            const double x = a * std::cos(t), y = b * std::sin(t);
            return GeoPoint{c.x + cp * x - sp * y, c.y + sp * x + cp * y};
        };
        GeoCurve* out = GeoPolylineNewCap(at(t0), static_cast<int>((t1 - t0) / s) + 3);
        if (!out)
            return nullptr;
        for (double t = t0 + s; t < t1; t += s)
            GeoPolylineLineTo(out, at(t));
        // The loop stops short of t1 and the end is added exactly, so accumulated rounding in t
        // cannot shift the end point.
        GeoPolylineLineTo(out, at(t1));
        GeoCurveUpdateBox(out);
        return out;
    }
    return ApproximateByLines(own, CadTolerance());
}

// Null means the curve that stands for the entity, which may be built by this call. Curves other
// than polylines count as 0 segments.
int CCadObject::GetSegmentCount(GeoCurve* c)
{
    if (!c)
        c = GetGeometry(0);
    return IsPolyline(c) ? SegmentCount(c) : 0;
}

void CCadObject::UpdateCurveBox(GeoCurve* c)
{
    if (!c)
        c = GetGeometry(0);
    if (c)
        GeoCurveUpdateBox(c);
}

BOOL GetContourStartPoint(const GeoCurve* c, GeoPoint* out)
{
    if (!c || !c->data)
        return FALSE;
    if (c->type == GEO_POLYLINE)
    {
        // Reading the first vertex directly lets a polyline that has no segment yet still report a
        // start.
        const auto* d = static_cast<const GeoPolylineData*>(c->data);
        if (d->count < 1)
            return FALSE;
        *out = {d->vertices[0].x, d->vertices[0].y};
        return TRUE;
    }
    return GeoCurveStartPoint(c, out);
}

BOOL GetContourEndPoint(const GeoCurve* c, GeoPoint* out)
{
    if (!c || !c->data)
        return FALSE;
    if (c->type == GEO_POLYLINE)
    {
        const int n = SegmentCount(c);
        // Without segments the contour ends where it starts. PolylineLineTo relies on this to
        // compare its target with a polyline holding a single point.
        if (n < 1)
            return GetContourStartPoint(c, out);
        GeoPoint p2;
        if (!GeoPolylineGetSegment(c, n - 1, nullptr, nullptr, &p2, nullptr, nullptr, nullptr, nullptr))
            return FALSE;
        *out = p2;
        return TRUE;
    }
    return GeoCurveEndPoint(c, out);
}

GeoCurve* NewPolylineAt(double x, double y)
{
    return GeoPolylineNew({x, y});
}

// A point equal to the present end is dropped, so no zero-length segment arises.
void PolylineLineTo(GeoCurve* c, double x, double y)
{
    if (!IsPolyline(c))
        return;
    GeoPoint last;
    if (GetContourEndPoint(c, &last) && GeoPointsEqual(last, {x, y}))
        return;
    GeoPolylineLineTo(c, {x, y});
}

void CurveAppendBulgeSegment(GeoCurve* c, GeoPoint centre, GeoPoint end, double radius, double startAngle,
                             double sweep, int /*direction*/)
{
    if (!IsPolyline(c))
        return;
    // An arc shorter than 1 that also turns less than 0.1 is stored as its chord, which lies at
    // most about 0.0125 from it. Radius 5 with sweep 0.05 has length 0.25 and becomes a line;
    // radius 100 with the same sweep has length 5 and stays an arc.
    if (std::fabs(radius * sweep) >= 1.0 || std::fabs(sweep) >= 0.1)
    {
        GeoPoint m, e;
        ArcPointsFromCentre(centre.x, centre.y, radius, startAngle, sweep, nullptr, &m, &e);
        GeoPolylineArcTo(c, m, e);
    }
    else
    {
        GeoPolylineLineTo(c, end);
    }
}

void CCadObject::AppendCurve(const GeoCurve* src, GeoCurve* dst)
{
    if (!src || !IsPolyline(dst))
        return;
    GeoPoint e, s;
    // A gap beyond the point tolerance is bridged by a straight segment. A smaller one is left
    // alone, and the next segment simply starts from dst's end.
    if (GetContourEndPoint(dst, &e) && GetContourStartPoint(src, &s) &&
        !GeoIsWithinPointTolerance(GeoPointDistanceL1(e, s)))
        GeoPolylineLineTo(dst, s);
    if (src->type == GEO_LINE)
    {
        GeoPoint p;
        if (GeoCurveEndPoint(src, &p))
            GeoPolylineLineTo(dst, p);
        return;
    }
    if (src->type != GEO_POLYLINE)
        return;
    std::vector<CSegment> segs;
    ToSegments(src, &segs);
    for (const CSegment& g : segs)
    {
        if (g.isArc)
            CurveAppendBulgeSegment(dst, {g.centerX, g.centerY}, EndOf(g), g.radius, g.startAngle, g.sweep,
                                    g.sweep >= 0 ? 1 : -1);
        else
            GeoPolylineLineTo(dst, EndOf(g));
    }
}

// A temporary entity does the construction, so the arc gets the same centre, radius and sweep as
// one stored in a drawing. FALSE means that no arc came out; out may have been written by then.
BOOL GetArcSegmentThroughPoints(CSegment* out, GeoPoint p1, GeoPoint p2, GeoPoint p3)
{
    CCadObject tmp;
    tmp.AppendArcThrough(p1, p2, p3);
    if (!tmp.curve || !tmp.GetSegment(out, 0, TRUE, tmp.curve.get()) || !out->isArc)
        return FALSE;
    out->UpdateMidPoint();
    return TRUE;
}

// ---- arc setters ----

BOOL CCadObject::SetArcThreePoints(GeoPoint start, GeoPoint onArc, GeoPoint end, double* chord,
                                   double* radius, double* sweep)
{
    // The entity is cleared before the input is checked, here and in the setters below, so a
    // caller that needs the old geometry after a failure must save it first, as ExtendByLength
    // does.
    Clear(FALSE, FALSE);
    if (!Finite(start) || !Finite(onArc) || !Finite(end))
        return FALSE;
    AppendArcThrough(start, onArc, end);
    if (!curve)
        return FALSE;
    type = CAD_OBJ_ARC;
    if (chord)
        *chord = GeoPointDistance(start, end);
    if (radius || sweep)
    {
        CSegment s;
        if (!GetSegment(&s, 0, FALSE, curve.get()) || !s.isArc || std::fabs(s.sweep) < kZero)
            return FALSE;
        if (radius)
            *radius = s.radius;
        if (sweep)
            *sweep = s.sweep;
    }
    return TRUE;
}

namespace
{
// The counter-clockwise sweep from start to end about the centre, in [0, 2 pi].
double CcwSweep(GeoPoint start, GeoPoint centre, GeoPoint end)
{
    // The difference of the two angles lies between -2 pi and 2 pi before wrapping. From 90 to 0
    // degrees it is -pi / 2, which wraps to 3 pi / 2, the long way round counter-clockwise.
    double s =
        std::atan2(end.y - centre.y, end.x - centre.x) - std::atan2(start.y - centre.y, start.x - centre.x);
    WrapAngle(&s, 0.0);
    return s;
}
} // namespace

BOOL CCadObject::SetArcFromPoints(GeoPoint start, GeoPoint centre, GeoPoint end, double* radius,
                                  double* sweep, double* chord)
{
    return SetArcFromPointsDirected(start, centre, end, 1, radius, sweep, chord);
}

// The radius comes from start alone; end only fixes the direction in which the arc stops, so it
// need not lie on the circle.
BOOL CCadObject::SetArcFromPointsDirected(GeoPoint start, GeoPoint centre, GeoPoint end, int direction,
                                          double* radius, double* sweep, double* chord)
{
    Clear(FALSE, FALSE);
    const double r = GeoPointDistance(start, centre);
    if (!std::isfinite(r) || !Finite(end) || r < kZero || GeoPointDistance(end, centre) < kZero)
        return FALSE;
    const double s = CcwSweep(start, centre, end);
    // A direction below 1 takes the rest of the circle backwards. From 0 to 90 degrees s is pi /
    // 2, so direction 1 sweeps pi / 2 and direction -1 sweeps -3 pi / 2.
    const double w = direction >= 1 ? s : -(kTwoPi - s);
    if (std::fabs(w) < kZero)
        return FALSE;
    const double a = std::atan2(start.y - centre.y, start.x - centre.x);
    AppendArcSegment(centre, r, a, w, w > 0 ? 1 : -1, FALSE);
    type = CAD_OBJ_ARC;
    if (radius)
        *radius = r;
    if (sweep)
        *sweep = s;
    if (chord)
        *chord = GeoPointDistance(start, end);
    return curve != nullptr;
}

BOOL CCadObject::SetMinorArcFromPoints(GeoPoint start, GeoPoint centre, GeoPoint end)
{
    Clear(FALSE, FALSE);
    if (GeoPointDistance(start, centre) < kZero || GeoPointDistance(end, centre) < kZero)
        return FALSE;
    const double s = CcwSweep(start, centre, end);
    // A counter-clockwise sweep of half a turn or more is exchanged for the clockwise way. From 0
    // to 270 degrees s is 3 pi / 2, and the arc stored sweeps -pi / 2.
    return SetArcFromPointsDirected(start, centre, end, s < kPi ? 1 : -1);
}

// The sign of sweep gives the direction, positive being counter-clockwise. The end point is
// computed from centre, radius and angle, not passed in.
BOOL CCadObject::SetArcCentreStartSweep(GeoPoint start, GeoPoint centre, double sweep, double* radius,
                                        double* sweepOut, double* chord)
{
    Clear(FALSE, FALSE);
    const double r = GeoPointDistance(start, centre);
    if (!std::isfinite(r) || !std::isfinite(sweep) || r < kZero || std::fabs(sweep) < kZero)
        return FALSE;
    const double a = std::atan2(start.y - centre.y, start.x - centre.x);
    AppendArcSegment(centre, r, a, sweep, sweep > 0 ? 1 : -1, FALSE);
    if (!curve)
        return FALSE;
    type = CAD_OBJ_ARC;
    if (radius)
        *radius = r;
    if (sweepOut)
        *sweepOut = sweep;
    if (chord)
    {
        GeoPoint e;
        ArcPointsFromCentre(centre.x, centre.y, r, a, sweep, nullptr, nullptr, &e);
        *chord = GeoPointDistance(start, e);
    }
    return TRUE;
}

BOOL CCadObject::SetArcChordAngle(GeoPoint p1, GeoPoint p2, double w, double* radius, double* angleOut,
                                  double* chord)
{
    Clear(FALSE, FALSE);
    const double c = GeoPointDistance(p1, p2);
    if (!std::isfinite(c) || !std::isfinite(w) || c < kZero)
        return FALSE;
    // Half the chord is R * sin(w / 2), which gives the radius below: a chord of 10 and an angle
    // of pi / 2 give R = 5 / 0.7071, about 7.07. A whole number of turns makes the sine vanish and
    // leaves no finite radius.
    const double sn = std::sin(w / 2);
    if (std::fabs(sn) < 1e-12)
        return FALSE;
    const double R = std::fabs((c / 2) / sn);
    // The centre is at distance R from both ends, so it is where circles of radius R about them
    // meet.
    GeoCurvePtr c1(GeoCircleNew(p1, R)), c2(GeoCircleNew(p2, R));
    if (!c1 || !c2)
        return FALSE;
    double pa[2], pb[2];
    GeoPoint pts[2];
    int kinds[2];
    const int n = GeoLineArcIntersect(c1.get(), c2.get(), pa, pb, pts, kinds, nullptr);
    if (n <= 0)
        return FALSE;
    if (radius)
        *radius = R;
    if (angleOut)
        *angleOut = w;
    if (chord)
        *chord = c;
    GeoPoint centre = pts[0];
    if (n >= 2)
    {
        const GeoPoint& k = pts[0];
        // Of the two centres, the right one sees p2 turned by w from p1, up to a full turn. For
        // (0, 0), (10, 0) and w = pi / 2, centre (5, 5) gives a difference of 0, while (5, -5)
        // gives -pi.
        const double d = std::atan2(p2.y - k.y, p2.x - k.x) - std::atan2(p1.y - k.y, p1.x - k.x) - w;
        const bool first =
            std::fabs(d) < kZero || std::fabs(d - kTwoPi) < kZero || std::fabs(d + kTwoPi) < kZero;
        if (!first)
            centre = pts[1];
    }
    // SetArcFromPoints runs counter-clockwise, so a negative angle is handled by swapping the
    // ends; the stored arc then starts at p2.
    return w > 0 ? SetArcFromPoints(p1, centre, p2) : SetArcFromPoints(p2, centre, p1);
}

BOOL CCadObject::SetBulgeSegment(const CSegment& s)
{
    Clear(FALSE, FALSE);
    AppendArcSegment({s.centerX, s.centerY}, s.radius, s.startAngle, s.sweep, s.sweep >= 0 ? 1 : -1, FALSE);
    CSegment first;
    // The kind follows what was really stored, so the segment is read back: only an arc makes this
    // an arc entity.
    type = curve && GetSegment(&first, 0, FALSE, curve.get()) && first.isArc ? CAD_OBJ_ARC : CAD_OBJ_POLYLINE;
    return TRUE;
}

// ---- measures ----

double CCadObject::GetLength()
{
    const CadObjectKind* k = GetKind();
    if (!k || type == CAD_OBJ_EMPTY)
        return 0.0;
    switch (k->length)
    {
    case CadLengthRule::Zero:
        return 0.0;
    case CadLengthRule::Circle:
    {
        double r = 0;
        if (!curve || !GeoArcGetRadius(curve.get(), &r))
            return 0.0;
        return kTwoPi * r;
    }
    case CadLengthRule::KindData:
    {
        double len = 0;
        return data && data->GetKindLength(&len) ? len : 0.0;
    }
    case CadLengthRule::SecondSegment:
    {
        // Only the segment at index 1 is measured; a curve that lacks it has length 0.
        CSegment s;
        return curve && GetSegment(&s, 1, FALSE, curve.get()) ? s.Length() : 0.0;
    }
    case CadLengthRule::Curve:
        break;
    }
    // Kinds with a derived curve are measured on that curve, so an approximation by chords yields
    // the length of the chords.
    GeoCurve* c = GetGeometry(0);
    return c ? GeoCurveLength(c) : 0.0;
}

BOOL CCadObject::CanExtendByLength()
{
    if (type != CAD_OBJ_LINE && type != CAD_OBJ_ARC && type != CAD_OBJ_ELLIPTICAL_ARC &&
        type != CAD_OBJ_POLYLINE)
        return FALSE;
    return !IsClosed();
}

// The path must hold its own segments, because the entity's geometry is cleared before they are
// read. The first start point is added first, as the segments continue from it.
BOOL CCadObject::RebuildFromSegments(const CSegmentPath& path)
{
    if (path.GetSize() == 0)
        return FALSE;
    const CSegment* first = path.GetSegment(0);
    ClearGeometry();
    type = CAD_OBJ_POLYLINE;
    AppendPoint(first->startX, first->startY);
    for (INT_PTR i = 0; i < path.GetSize(); ++i)
        AppendSegment(*path.GetSegment(i));
    return curve != nullptr;
}

// A positive delta lengthens and a negative one shortens, at the end or at the start; the opposite
// end stays where it is.
BOOL CCadObject::ExtendByLength(double delta, BOOL atEnd)
{
    if (!std::isfinite(delta) || !CanExtendByLength())
        return FALSE;
    const double L = GetLength();
    const double N = L + delta;
    // L is a divisor further down, and the new length must not fall below the tolerance. Both
    // tests are negated so that a value that is not a number fails as well.
    if (!(N >= CadTolerance()) || !(L >= kZero))
        return FALSE;
    switch (type)
    {
    case CAD_OBJ_LINE:
    {
        GeoPoint p0, p1;
        if (!GetEndPoint(0, &p0, curve.get()) || !GetEndPoint(1, &p1, curve.get()))
            return FALSE;
        // The moving end is placed at the new length from the fixed one. For a line from (0, 0) to
        // (4, 0) and delta 2, the end goes to (6, 0), or the start to (-2, 0).
        if (atEnd)
            p1 = {p0.x + N * (p1.x - p0.x) / L, p0.y + N * (p1.y - p0.y) / L};
        else
            p0 = {p1.x + N * (p0.x - p1.x) / L, p1.y + N * (p0.y - p1.y) / L};
        VERTEX a, b;
        a.x = p0.x;
        a.y = p0.y;
        b.x = p1.x;
        b.y = p1.y;
        SetLine(a, b, CAD_OBJ_LINE);
        SetModified(TRUE);
        return TRUE;
    }
    case CAD_OBJ_ARC:
    {
        CSegment s;
        if (!GetSegment(&s, 0, FALSE, curve.get()) || !s.isArc)
            return FALSE;
        // An arc can grow to one full turn at most.
        if (kTwoPi * s.radius < N)
            return FALSE;
        // Length is proportional to angle on a circle, and k takes the sign of the sweep. Adding
        // half the length to a sweep of pi / 2 gives k = pi / 4 and a new sweep of 3 pi / 4.
        const double k = delta / L * s.sweep;
        GeoPoint start = StartOf(s);
        if (!atEnd)
            start = {s.centerX + s.radius * std::cos(s.startAngle - k),
                     s.centerY + s.radius * std::sin(s.startAngle - k)};
        // The setter clears the entity before it can fail, so the copy is what allows the old arc
        // to be put back.
        CCadObject saved;
        saved.Copy(*this);
        if (!SetArcCentreStartSweep(start, {s.centerX, s.centerY}, s.sweep + k))
        {
            Copy(saved);
            return FALSE;
        }
        SetModified(TRUE);
        return TRUE;
    }
    case CAD_OBJ_ELLIPTICAL_ARC:
        return ExtendEllipticalArc(delta, atEnd);
    default:
        break;
    }
    // Polyline.
    if (delta <= 0)
    {
        double x = 0, y = 0, ang = 0;
        // The cut is given as a distance from the start. With length 10 and delta -3, the head up
        // to 7 is kept when the end moves, and the tail from 3 when the start moves.
        if (!GetPointAtDistance(atEnd ? N : -delta, &x, &y, &ang, curve.get()))
            return FALSE;
        GeoParam p{0, 0, 0};
        if (!GeoCurveLocatePoint(curve.get(), {x, y}, &p, nullptr))
            return FALSE;
        GeoCurve* part = atEnd ? SplitCurveHead(curve.get(), p) : SplitCurveTail(curve.get(), p);
        if (!part)
            return FALSE;
        // The part is cut before the old curve is freed, since both the cut and the parameter p
        // refer to that curve.
        curve.reset(part);
        Touched();
        return TRUE;
    }
    CSegmentPath path;
    if (!GetSegments(&path, FALSE, curve.get()) || path.GetSize() == 0)
        return FALSE;
    if (atEnd)
    {
        // Growth at the end touches only the last segment, which is copied, taken off the polyline
        // and added again longer.
        CSegment s = *path.GetSegment(path.GetSize() - 1);
        const double g = s.Length();
        if (g < kZero)
            return FALSE;
        if (s.isArc)
        {
            if (g + delta > kTwoPi * s.radius)
                return FALSE;
            s.sweep *= (g + delta) / g;
            if (!RemoveLastVertex())
                return FALSE;
            AppendSegment(s, FALSE);
        }
        else
        {
            const GeoPoint e{s.startX + (g + delta) * (s.endX - s.startX) / g,
                             s.startY + (g + delta) * (s.endY - s.startY) / g};
            if (!RemoveLastVertex())
                return FALSE;
            AppendPoint(e.x, e.y);
        }
        SetModified(TRUE);
        return TRUE;
    }
    // Growth at the start changes the first segment inside the path, and the whole polyline is
    // then built again from the path.
    CSegment* f = path.GetSegment(0);
    const double g = f->Length();
    if (g < kZero)
        return FALSE;
    if (f->isArc)
    {
        if (g + delta > kTwoPi * f->radius)
            return FALSE;
        // Moving the start angle back by as much as the sweep grows keeps the end fixed. With
        // start 1, sweep 2 and delta / g = 0.5, the start becomes 0 and the sweep 3, which still
        // ends at 3.
        f->startAngle -= (delta / g) * f->sweep;
        f->sweep *= 1 + delta / g;
        f->startX = f->centerX + f->radius * std::cos(f->startAngle);
        f->startY = f->centerY + f->radius * std::sin(f->startAngle);
    }
    else
    {
        f->startX = f->endX + (g + delta) * (f->startX - f->endX) / g;
        f->startY = f->endY + (g + delta) * (f->startY - f->endY) / g;
    }
    if (!RebuildFromSegments(path))
        return FALSE;
    SetModified(TRUE);
    return TRUE;
}

// Arc length on an ellipse is not proportional to the parametric angle, so the new angle is found
// by repeated correction. ExtendByLength has already made sure that the present length is usable
// as a divisor.
BOOL CCadObject::ExtendEllipticalArc(double delta, BOOL atEnd)
{
    CCadEllipticalArcData* d = GetEllipticalArcData();
    GeoPoint c{0, 0};
    double axes[3] = {0, 0, 0};
    if (!d || !curve || !GeoConicGetEllipse(curve.get(), &c, axes))
        return FALSE;
    const double a = axes[0], b = axes[1], rot = axes[2];
    const double L = GetLength();
    const double N = L + delta;
    const double k = (a + b) * 0.25;
    {
        GeoCurvePtr full(GeoEllipseNew(c, a, b, rot));
        // The new length must fit on one full ellipse.
        if (!full || GeoCurveLength(full.get()) < N)
            return FALSE;
    }
    CCadObject saved;
    saved.Copy(*this);
    double t0 = d->startAngle, t1 = d->endAngle;
    // The first guess treats the length as proportional to the angle: sweep 2, length 10 and delta
    // 2 give h = 0.4.
    double h = (t1 - t0) * delta / L;
    const double stop = 0.1 * CadTolerance();
    for (int step = 0; step < kMaxExtendSteps; ++step)
    {
        if (!std::isfinite(h))
            break;
        // The factor k turns the pending angle step into a rough length. Once that is within a
        // tenth of the tolerance the step is dropped and the present angles stand; a delta of 0
        // therefore succeeds at once.
        if (std::fabs(h * k) <= stop)
        {
            SetModified(TRUE);
            return TRUE;
        }
        if (atEnd)
            t1 += h;
        else
            t0 -= h;
        SetEllipticalArc(c, a, b, rot, t0, t1, TRUE, TRUE);
        // The setter wraps the angles; continue from what it kept.
        d = GetEllipticalArcData();
        if (!d)
            break;
        t0 = d->startAngle;
        t1 = d->endAngle;
        const double M = GetLength();
        if (!(M > kZero))
            break;
        // The length still missing is turned into an angle at the present average rate. Aiming at
        // 12 with 11.8 measured over a sweep of 2.4 gives about 0.04. A correction larger than the
        // last means divergence.
        const double next = (N - M) / M * (t1 - t0);
        if (std::fabs(next) > std::fabs(h))
            break;
        h = next;
    }
    // Diverged, ran out of steps or met a value that is not finite.
    Copy(saved);
    return FALSE;
}

double CCadObject::GetArea()
{
    const CadObjectKind* k = GetKind();
    if (!k)
        return 0.0;
    switch (k->area)
    {
    case CadAreaRule::Zero:
        return 0.0;
    case CadAreaRule::Contour:
        return ContourArea(GetGeometry(0), TRUE);
    case CadAreaRule::Circle:
    {
        double r = 0;
        if (!curve || !GeoArcGetRadius(curve.get(), &r))
            return 0.0;
        return kPi * r * r;
    }
    case CadAreaRule::Region:
    {
        // The areas are taken without sign, so holes are subtracted whichever way their contours
        // run.
        double area = ContourArea(curve.get(), TRUE);
        const int holes = data ? data->GetInnerContourCount() : 0;
        for (int i = 0; i < holes; ++i)
            area -= ContourArea(data->GetInnerContour(i), TRUE);
        return area;
    }
    }
    return 0.0;
}

// The absolute form gives the plain area; otherwise the result is positive for a clockwise contour
// and negative for a counter-clockwise one. Chords are summed first, then the area between each
// arc and its chord is added or taken off.
double CCadObject::ContourArea(const GeoCurve* c, BOOL absolute)
{
    if (!IsPolyline(c))
        return 0.0;
    GeoPoint s0;
    if (!GetContourStartPoint(c, &s0))
        return 0.0;
    // Products of large coordinates lose the digits that a small area depends on, so the contour
    // is measured on a copy moved to the origin. That copy starts at about (0, 0) and does not
    // come through here again.
    if (s0.x > 10000 || s0.y > 10000)
    {
        GeoCurvePtr moved(GeoCurveCopyTranslated(c, {-s0.x, -s0.y}));
        if (!moved)
            return 0.0;
        return ContourArea(moved.get(), absolute);
    }
    std::vector<CSegment> segs;
    if (!ToSegments(c, &segs) || segs.empty())
        return 0.0;
    double A = 0;
    // This order of the cross product makes clockwise positive. The counter-clockwise unit square
    // from (0, 0) sums to -2, which gives area 1 and clockwise false.
    for (const CSegment& s : segs)
        A += s.startY * s.endX - s.startX * s.endY;
    // An open contour is closed by a straight line from its last point to its first.
    if (!GeoCurveIsClosed(c))
        A += segs.back().endY * segs.front().startX - segs.front().startY * segs.back().endX;
    A /= 2;
    bool clockwise = A > 0;
    A = std::fabs(A);
    // Only arcs can give a probe that differs from the contour itself; a straight one would
    // come back here for ever.
    const bool hasArc = std::any_of(segs.begin(), segs.end(), [](const CSegment& s) { return s.isArc != 0; });
    // The chords of a circle made of two half arcs enclose nothing and show no direction. A
    // polygon that also passes through the arc midpoints does: for that circle it is a diamond,
    // whose sign is used.
    if (A < kZero && hasArc)
    {
        GeoCurvePtr probe(GeoPolylineNewCap(StartOf(segs.front()), static_cast<int>(2 * segs.size() + 1)));
        if (probe)
        {
            for (const CSegment& s : segs)
            {
                if (s.isArc)
                    GeoPolylineLineTo(probe.get(), {s.midX, s.midY});
                GeoPolylineLineTo(probe.get(), EndOf(s));
            }
            clockwise = ContourArea(probe.get(), FALSE) > 0;
        }
    }
    for (const CSegment& s : segs)
    {
        if (!s.isArc)
            continue;
        const double r = s.radius, w = std::fabs(s.sweep);
        double seg;
        // Sector minus triangle gives the area between arc and chord: radius 2 and sweep pi / 2
        // give pi - 2. From half a turn on, the piece on the other side of the chord is taken from
        // the full disc instead.
        if (w < kPi)
        {
            seg = r * r * w / 2 - r * r * std::cos(w / 2) * std::sin(w / 2);
        }
        else
        {
            const double v = (kTwoPi - w) / 2;
            seg = kPi * r * r - (r * r * (kTwoPi - w) / 2 - r * r * std::cos(v) * std::sin(v));
        }
        seg *= s.sweep >= 0 ? 1 : -1;
        // A counter-clockwise arc bulges out of a counter-clockwise contour and cuts into a
        // clockwise one, so the sign depends on both directions.
        if (clockwise)
            A -= seg;
        else
            A += seg;
    }
    if (absolute)
        return std::fabs(A);
    return clockwise ? A : -A;
}

// Curves that are not polylines are reported as clockwise, while a polyline without area is not.
BOOL CCadObject::IsClockwise(const GeoCurve* c)
{
    if (!IsPolyline(c))
        return TRUE;
    return ContourArea(c, FALSE) > 0;
}

namespace
{
// A control point with its weight; points made by halving carry weight 1.
struct WeightedPoint
{
    double x, y, w;
};

// Adds only points between the ends of the piece, in order along the curve: the left half, the
// middle, then the right half. Depth 7 is the last level, so one piece adds at most 255 points.
void BezierAppend(CCadObject* e, const std::vector<WeightedPoint>& p, int depth, bool firstLevel)
{
    const size_t n = p.size();
    // de Casteljau at the middle: the left half takes the first point of every level,
    // the right half the last.
    std::vector<std::vector<WeightedPoint>> levels{p};
    for (size_t l = 1; l < n; ++l)
    {
        const auto& prev = levels.back();
        std::vector<WeightedPoint> next;
        for (size_t i = 0; i + 1 < prev.size(); ++i)
        {
            const WeightedPoint& a = prev[i];
            const WeightedPoint& b = prev[i + 1];
            // Weights count only in the first averaging of the undivided piece. A weight sum of 0
            // falls back to the plain midpoint, which avoids a division by zero.
            if (firstLevel && l == 1 && a.w + b.w != 0)
                next.push_back(
                    {(a.x * a.w + b.x * b.w) / (a.w + b.w), (a.y * a.w + b.y * b.w) / (a.w + b.w), 1});
            else
                next.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2, 1});
        }
        levels.push_back(std::move(next));
    }
    std::vector<WeightedPoint> left, right;
    for (size_t l = 0; l < n; ++l)
    {
        left.push_back(levels[l].front());
        // Walking the levels from last to first makes the right half start at the middle point and
        // end at the old end, so both halves run in curve direction.
        right.push_back(levels[n - 1 - l].back());
    }
    const WeightedPoint mid = levels[n - 1].front();
    auto flat = [&](const std::vector<WeightedPoint>& half)
    {
        const WeightedPoint a = half.front(), b = half.back();
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        const double tol = CadTolerance();
        for (size_t i = 1; i + 1 < half.size(); ++i)
        {
            // When both ends of the half coincide there is no chord to project on, and the control
            // points are compared with the start point instead.
            const double s = len2 > 0 ? ((half[i].x - a.x) * dx + (half[i].y - a.y) * dy) / len2 : 0;
            if (s < 0 || s > 1)
                continue;
            const double fx = a.x + s * dx, fy = a.y + s * dy;
            // The sum of both offsets is never smaller than the true distance, so the test errs
            // towards further halving.
            if (std::fabs(half[i].x - fx) + std::fabs(half[i].y - fy) > tol)
                return false;
        }
        return true;
    };
    if (depth < 7 && !flat(left))
        BezierAppend(e, left, depth + 1, false);
    // The middle is added even if both halves are flat, so each piece has at least one point
    // between its ends.
    e->AppendPoint(mid.x, mid.y);
    if (depth < 7 && !flat(right))
        BezierAppend(e, right, depth + 1, false);
}
} // namespace

BOOL CCadObject::SetFromBezierPoints(const CVertexList& points, const double* weights, int weightCount,
                                     int degree, int bezierFlags)
{
    Clear(FALSE, FALSE);
    // The entity is already cleared here, so a refused degree or too short a list leaves it
    // without a curve.
    if (degree < 1 || degree >= 9 || points.GetSize() < degree + 1)
        return FALSE;
    type = CAD_OBJ_POLYLINE;
    std::vector<GeoPoint> pts;
    for (INT_PTR i = 0; i < points.GetSize(); ++i)
        pts.push_back({points[i]->x, points[i]->y});
    const bool bezier = (bezierFlags & 4) != 0;
    if (!bezier)
    {
        for (size_t a = static_cast<size_t>(degree - 1); a + static_cast<size_t>(degree) - 1 < pts.size();
             a += static_cast<size_t>(degree + 1))
        {
            const GeoPoint m{(pts[a].x + pts[a + 1].x) / 2, (pts[a].y + pts[a + 1].y) / 2};
            pts.insert(pts.begin() + static_cast<std::ptrdiff_t>(a + 1), m);
        }
    }
    // Missing weights count as 1, whether there is no array or the index lies outside it.
    auto weightAt = [&](long idx) { return weights && idx >= 0 && idx < weightCount ? weights[idx] : 1.0; };
    int k = 0;
    // Neighbouring pieces share a point, so the step is degree and not degree + 1: cubics over 7
    // points start at 0 and 3. Points left over at the end that do not fill a piece are ignored.
    for (size_t a = 0; a + static_cast<size_t>(degree) < pts.size(); a += static_cast<size_t>(degree), ++k)
    {
        std::vector<WeightedPoint> seg;
        for (int i = 0; i <= degree; ++i)
        {
            double w = 1.0;
            if (bezier)
                w = weightAt(static_cast<long>(k) * degree + i);
            else if (i > 0 && i < degree)
                w = weightAt(static_cast<long>(a) + i - k);
            seg.push_back({pts[a + static_cast<size_t>(i)].x, pts[a + static_cast<size_t>(i)].y, w});
        }
        // BezierAppend leaves out both ends of a piece, so they are added around the call.
        AppendPoint(seg.front().x, seg.front().y);
        BezierAppend(this, seg, 0, true);
        AppendPoint(seg.back().x, seg.back().y);
    }
    // If no curve came about, the kind set earlier is taken back so that the entity does not pose
    // as a polyline.
    if (!curve)
    {
        type = CAD_OBJ_EMPTY;
        return FALSE;
    }
    return TRUE;
}
