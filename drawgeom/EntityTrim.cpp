// Trimming an entity at a position on its curve, and the polyline splits it stands on.
#include "drawgeom/EntityTrim.h"

#include "core/Segment.h"
#include "drawing/CadCurveUtil.h"
#include "drawing/CadObject.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoVector.h"

#include <cmath>
#include <vector>

using namespace cadcurve;

namespace
{
bool Distinct(GeoPoint a, GeoPoint b)
{
    // Points exactly kZero apart still count as the same point.
    return GeoPointDistance(a, b) > kZero;
}

// Appends the part of an arc segment from a to b, in the segment's running direction.
void AppendPartialArc(GeoCurve* out, const CSegment& s, GeoPoint a, GeoPoint b)
{
    // A sweep of 0 or more counts as counterclockwise, the same rule AppendWhole uses.
    const int d = s.sweep >= 0 ? 1 : -1;
    const double al = std::atan2(a.y - s.centerY, a.x - s.centerX);
    double be = std::atan2(b.y - s.centerY, b.x - s.centerX);
    // atan2 jumps at pi, so the end angle is moved one turn where needed to give the difference
    // the sign of the running direction. With d = 1, al = 3 and be = -3, be becomes 3.283 and the
    // sweep is 0.283.
    if (d > 0 && be < al)
        be += kTwoPi;
    if (d < 0 && be > al)
        be -= kTwoPi;
    double sw = be - al;
    if (std::fabs(sw) > kTwoPi)
        sw = (std::fabs(sw) - kTwoPi) * d;
    // The arc is handed over by a point on it and its end, so the point at half the sweep decides
    // which way round it goes.
    const GeoPoint m{s.centerX + s.radius * std::cos(al + sw / 2),
                     s.centerY + s.radius * std::sin(al + sw / 2)};
    GeoPolylineArcTo(out, m, b);
}

void AppendPart(GeoCurve* out, const CSegment& s, GeoPoint a, GeoPoint b)
{
    // The output must already end at a: the straight case adds just the end point, and the line
    // starts wherever the polyline stopped.
    if (s.isArc)
        AppendPartialArc(out, s, a, b);
    else
        GeoPolylineLineTo(out, b);
}

void AppendWhole(GeoCurve* out, const CSegment& s)
{
    // A whole arc keeps its stored radius, start angle and sweep. Deriving them again from the end
    // points would add rounding.
    if (s.isArc)
        CurveAppendBulgeSegment(out, {s.centerX, s.centerY}, EndOf(s), s.radius, s.startAngle, s.sweep,
                                s.sweep >= 0 ? 1 : -1);
    else
        GeoPolylineLineTo(out, EndOf(s));
}

bool PointOf(const GeoCurve* c, const GeoParam& p, GeoPoint* out)
{
    return std::isfinite(p.t) && GeoCurvePointAtParam(c, &p, out) && Finite(*out);
}

GeoCurve* Finish(GeoCurve* out)
{
    // Short leftovers go first and the box is updated after that, so it matches the segments that
    // remain.
    RemoveZeroLengthSegments(out);
    GeoCurveUpdateBox(out);
    return out;
}
} // namespace

GeoCurve* SplitCurveTail(const GeoCurve* c, const GeoParam& pos)
{
    std::vector<CSegment> segs;
    GeoPoint P;
    if (!IsPolyline(c) || !PointOf(c, pos, &P) || !ToSegments(c, &segs))
        return nullptr;
    // An index outside the curve is refused here, whereas SplitCurveHead and SplitCurveBetween
    // clamp it to the nearest segment.
    if (pos.index < 0 || pos.index >= static_cast<int>(segs.size()))
        return nullptr;
    const size_t k = static_cast<size_t>(pos.index);
    GeoCurve* out = GeoPolylineNewCap(P, static_cast<int>(segs.size() - k) + 2);
    if (!out)
        return nullptr;
    // When the position is at the end of segment k, nothing of that segment is left and the result
    // begins with segment k + 1.
    if (Distinct(EndOf(segs[k]), P))
        AppendPart(out, segs[k], P, EndOf(segs[k]));
    for (size_t i = k + 1; i < segs.size(); ++i)
        AppendWhole(out, segs[i]);
    return Finish(out);
}

GeoCurve* SplitCurveHead(const GeoCurve* c, const GeoParam& pos)
{
    std::vector<CSegment> segs;
    GeoPoint P, S;
    if (!IsPolyline(c) || !PointOf(c, pos, &P) || !ToSegments(c, &segs) || segs.empty() ||
        !GetContourStartPoint(c, &S))
        return nullptr;
    const int k = std::clamp(pos.index, 0, static_cast<int>(segs.size()) - 1);
    GeoCurve* out = GeoPolylineNewCap(S, k + 3);
    if (!out)
        return nullptr;
    GeoPoint last = S;
    // The parameter counts segments plus the fraction inside one, so t = k + 1 is the end of
    // segment k. With k = 2 and t = 3, segments 0 to 2 are copied whole and no partial piece
    // follows.
    const bool atEnd = std::fabs(pos.t - k - 1) < kZero;
    for (int i = 0; i < k + (atEnd ? 1 : 0); ++i)
    {
        const CSegment& s = segs[static_cast<size_t>(i)];
        if (!Distinct(EndOf(s), last))
            continue;
        AppendWhole(out, s);
        last = EndOf(s);
    }
    const CSegment& sk = segs[static_cast<size_t>(k)];
    if (!atEnd && Distinct(EndOf(sk), P))
        AppendPart(out, sk, StartOf(sk), P);
    return Finish(out);
}

GeoCurve* SplitCurveBetween(const GeoCurve* c, const GeoParam& from, const GeoParam& to)
{
    std::vector<CSegment> segs;
    GeoPoint P1, P2;
    if (!IsPolyline(c) || !PointOf(c, from, &P1) || !PointOf(c, to, &P2) || !ToSegments(c, &segs) ||
        segs.empty())
        return nullptr;
    const int n = static_cast<int>(segs.size());
    const int i = std::clamp(from.index, 0, n - 1), j = std::clamp(to.index, 0, n - 1);
    // Two equal positions on one segment leave nothing between them, so no curve is made.
    if (i == j && !Distinct(P1, P2))
        return nullptr;
    GeoCurve* out = GeoPolylineNewCap(P1, std::abs(j - i) + 3);
    if (!out)
        return nullptr;
    if (i == j)
    {
        AppendPart(out, segs[static_cast<size_t>(i)], P1, P2);
        return Finish(out);
    }
    const CSegment& si = segs[static_cast<size_t>(i)];
    if (Distinct(EndOf(si), P1))
        AppendPart(out, si, P1, EndOf(si));
    // Copies just the segments strictly between the two cut ones. With i = 1 and j = 4 these are 2
    // and 3.
    for (int m = i + 1; m < j; ++m)
        AppendWhole(out, segs[static_cast<size_t>(m)]);
    const CSegment& sj = segs[static_cast<size_t>(j)];
    // A cut at the segment's end takes the whole segment with its stored arc values instead of
    // recomputing a part.
    if (!Distinct(EndOf(sj), P2))
        AppendWhole(out, sj);
    else
        AppendPart(out, sj, StartOf(sj), P2);
    return Finish(out);
}

BOOL CCadObject::CanTrim() const
{
    const CadObjectKind* k = GetKind();
    return k && k->canTrim;
}

namespace
{
// Tail keeps the piece from the position to the end and serves the start trims. Head keeps the
// piece from the start to the position and serves the end trims.
enum class Keep
{
    Tail,
    Head
};

// Arc results keep the entity's running direction.
BOOL ArcBetween(CCadObject* e, GeoPoint centre, GeoPoint start, GeoPoint end, int direction)
{
    // The sweep is worked out on a scratch object, so a failure up to this point leaves the entity
    // untouched. Note that the two setters take centre and start in opposite order.
    CCadObject tmp;
    tmp.SetArcCentreEnds(centre, start, end, direction);
    double sweep = 0;
    int orientation = 0;
    if (!tmp.curve || !GeoArcGetSweep(tmp.curve.get(), &sweep) ||
        !GeoArcGetOrientation(tmp.curve.get(), &orientation))
        return FALSE;
    // The size comes from the sweep and the sign from the orientation, so the entity keeps its
    // running direction.
    const double signedSweep = std::fabs(sweep) * (orientation < 0 ? -1 : 1);
    CCadObject saved;
    saved.Copy(*e);
    if (!e->SetArcCentreStartSweep(start, centre, signedSweep))
    {
        e->Copy(saved);
        return FALSE;
    }
    return TRUE;
}

double EllipseParamOf(GeoPoint p, GeoPoint c, double a, double b, double rot)
{
    // The rotation is removed before the conversion, because ellipse parameters count from the
    // ellipse's own axis. A point straight above the centre with rot = pi/2 gives phi = 0.
    const double phi = std::atan2(p.y - c.y, p.x - c.x) - rot;
    return PolarToEllipseParameter(phi, a, b);
}

BOOL TrimAt(CCadObject* e, int segment, double parameter, Keep keep)
{
    if (!e->CanTrim() || !std::isfinite(parameter))
        return FALSE;
    GeoParam pos{parameter, segment, 0};
    GeoPoint P;
    // The cut point is evaluated before the entity changes, since the cases below replace the
    // curve it is read from.
    if (!e->GetPointAtParam(pos, &P) || !Finite(P))
        return FALSE;
    switch (e->type)
    {
    case CAD_OBJ_LINE:
    {
        GeoPoint a, b;
        if (!e->GetEndPoint(0, &a, e->curve.get()) || !e->GetEndPoint(1, &b, e->curve.get()))
            return FALSE;
        VERTEX p, q;
        // For a line from (0,0) to (10,0) cut at (4,0), Tail gives (4,0) to (10,0) and Head gives
        // (0,0) to (4,0).
        p.x = keep == Keep::Tail ? P.x : a.x;
        p.y = keep == Keep::Tail ? P.y : a.y;
        q.x = keep == Keep::Tail ? b.x : P.x;
        q.y = keep == Keep::Tail ? b.y : P.y;
        e->SetLine(p, q, CAD_OBJ_LINE);
        return TRUE;
    }
    case CAD_OBJ_ARC:
    {
        CSegment s;
        if (!e->GetSegment(&s, 0, FALSE, e->curve.get()) || !s.isArc)
            return FALSE;
        const int dir = s.sweep >= 0 ? 1 : -1;
        return keep == Keep::Tail ? ArcBetween(e, {s.centerX, s.centerY}, P, EndOf(s), dir)
                                  : ArcBetween(e, {s.centerX, s.centerY}, StartOf(s), P, dir);
    }
    case CAD_OBJ_CIRCLE:
    {
        GeoPoint c;
        double r = 0;
        int o = 1;
        if (!GeoArcGetCentre(e->curve.get(), &c) || !GeoArcGetRadius(e->curve.get(), &r))
            return FALSE;
        GeoArcGetOrientation(e->curve.get(), &o);
        // A circle has no ends, so the point at angle 0 serves as both. For radius 5 about the
        // origin, running counterclockwise and cut at (0,5), Head keeps the first quarter and Tail
        // the other three.
        const GeoPoint zero{c.x + r, c.y};
        const int dir = o < 0 ? -1 : 1;
        return keep == Keep::Tail ? ArcBetween(e, c, P, zero, dir) : ArcBetween(e, c, zero, P, dir);
    }
    case CAD_OBJ_POLYLINE:
    {
        GeoCurve* part =
            keep == Keep::Tail ? SplitCurveTail(e->curve.get(), pos) : SplitCurveHead(e->curve.get(), pos);
        // The split builds a new curve and leaves the old one alone, so a failure here changes
        // nothing. On success the entity takes ownership of the new curve and releases the old
        // one.
        if (!part)
            return FALSE;
        e->curve.reset(part);
        e->SetModified(TRUE);
        e->InvalidateCache();
        return TRUE;
    }
    case CAD_OBJ_SPLINE:
    case CAD_OBJ_SMART_SHAPE:
    {
        // These kinds are converted to a polyline and then trimmed by a second call. The copy
        // brings back the original kind if either step fails.
        CCadObject saved;
        saved.Copy(*e);
        if (!e->ConvertToPolyline() || !TrimAt(e, segment, parameter, keep))
        {
            e->Copy(saved);
            return FALSE;
        }
        return TRUE;
    }
    case CAD_OBJ_ELLIPSE:
    case CAD_OBJ_ELLIPTICAL_ARC:
    {
        GeoPoint c;
        double axes[3] = {0, 0, 0};
        if (!GeoConicGetEllipse(e->curve.get(), &c, axes))
            return FALSE;
        double t = EllipseParamOf(P, c, axes[0], axes[1], axes[2]);
        double t0 = 0, t1 = kTwoPi;
        if (e->type == CAD_OBJ_ELLIPSE)
        {
            // atan2 minus the rotation can be negative, so the value is brought into the full turn
            // from 0 to 2 pi that a closed ellipse covers.
            WrapIntoRange(&t, 0.0, kTwoPi);
        }
        else
        {
            const CCadEllipticalArcData* d = e->GetEllipticalArcData();
            if (!d)
                return FALSE;
            // For an arc from 5 to 8, a point found at t = 1 is moved one turn to 7.283, which
            // lies on the arc. The small tolerance keeps a point at the very start from jumping a
            // turn.
            t0 = d->startAngle;
            t1 = d->endAngle;
            // The arc's parameters may run past 2 pi: take the turn of t that lies on it.
            for (int i = 0; i < 4 && t < t0 - 1e-9; ++i)
                t += kTwoPi;
        }
        if (keep == Keep::Tail)
            t0 = t;
        else
            t1 = t;
        e->SetEllipticalArc(c, axes[0], axes[1], axes[2], t0, t1, TRUE, TRUE);
        return TRUE;
    }
    default:
        return FALSE;
    }
}
} // namespace

BOOL CCadObject::TrimStartAtPoint(int segment, double parameter)
{
    return TrimAt(this, segment, parameter, Keep::Tail);
}

BOOL CCadObject::TrimEndAtPoint(int segment, double parameter)
{
    return TrimAt(this, segment, parameter, Keep::Head);
}

BOOL CCadObject::TrimStartAtXY(double x, double y)
{
    GeoCurve* c = GetGeometry(0);
    GeoParam p{0, 0, 0};
    // The coordinates are turned into a segment index and parameter, and from there the trim runs
    // like the one by parameter.
    if (!c || !std::isfinite(x) || !std::isfinite(y) || !GeoCurveLocatePoint(c, {x, y}, &p, nullptr))
        return FALSE;
    return TrimStartAtPoint(p.index, p.t);
}

BOOL CCadObject::TrimEndAtXY(double x, double y)
{
    GeoCurve* c = GetGeometry(0);
    GeoParam p{0, 0, 0};
    if (!c || !std::isfinite(x) || !std::isfinite(y) || !GeoCurveLocatePoint(c, {x, y}, &p, nullptr))
        return FALSE;
    return TrimEndAtPoint(p.index, p.t);
}

BOOL CCadObject::KeepBetween(int fromSegment, double fromParameter, int toSegment, double toParameter)
{
    CCadObject saved;
    saved.Copy(*this);
    auto fail = [&]
    {
        Copy(saved);
        return FALSE;
    };
    // Trimming the end shortens the shared segment, so the old start parameter may no longer mark
    // the same place. The start is therefore kept as a point and located again on the shortened
    // curve.
    if (fromSegment == toSegment)
    {
        GeoPoint from;
        // Nothing has been changed yet, so no restore is needed here, unlike in the later exits.
        if (!GetPointAtParam({fromParameter, fromSegment, 0}, &from))
            return FALSE;
        if (!TrimEndAtPoint(toSegment, toParameter))
            return fail();
        int seg = 0;
        double par = 0;
        if (!GetPointOnCurve(from.x, from.y, &seg, &par, nullptr))
            return fail();
        return TrimStartAtPoint(seg, par) ? TRUE : fail();
    }
    // The end goes first because that leaves the earlier segment numbers alone. To keep 1 to 4,
    // cutting the end leaves segment 1 as it was, whereas cutting the start first would turn
    // segment 4 into 3.
    if (!TrimEndAtPoint(toSegment, toParameter))
        return fail();
    return TrimStartAtPoint(fromSegment, fromParameter) ? TRUE : fail();
}
