/*
 * Turns the curve of a drawing object into an ordered list of line and arc segments and measures
 * it by the distance from its start. GetSegmentRun copies the segments out, and the run functions
 * then work on that list without the object. A distance along the run becomes a fraction 0..1 of
 * one segment, which SegmentPointAt and SubSegment turn into coordinates. BuildRunPiece goes the
 * other way and writes the cut segments into an object as a polyline.
 */
#include "toolpaths/PathGeometry.h"

#include "drawing/CadObject.h"
#include "geokernel/GeoTypes.h"

#include <algorithm>
#include <cmath>

bool GetSegmentRun(CCadObject* o, CSegmentRun* out)
{
    // Emptied before the checks, so a failed call leaves no segments of an earlier run behind.
    out->clear();
    if (!o)
        return false;
    CSegmentPath path;
    if (!o->GetSegments(&path, TRUE))
        return false;
    out->reserve(static_cast<size_t>(path.GetSize()));
    for (INT_PTR i = 0; i < path.GetSize(); ++i)
        out->push_back(*path.GetSegment(i));
    // True guarantees at least one segment; the callers in SimulationPath.cpp read run[0] on the
    // strength of it.
    return !out->empty();
}

double RunLength(const CSegmentRun& run)
{
    double l = 0;
    for (const CSegment& s : run)
        l += s.Length();
    return l;
}

VERTEX SegmentPointAt(const CSegment& s, double f)
{
    if (s.isArc)
    {
        const double a = s.startAngle + f * s.sweep;
        return MakeVertex(s.centerX + s.radius * std::cos(a), s.centerY + s.radius * std::sin(a));
    }
    return MakeVertex(s.startX + f * (s.endX - s.startX), s.startY + f * (s.endY - s.startY));
}

CSegment SubSegment(const CSegment& s, double f0, double f1)
{
    CSegment r = s;
    const VERTEX a = SegmentPointAt(s, f0), b = SegmentPointAt(s, f1);
    r.startX = a.x;
    r.startY = a.y;
    r.endX = b.x;
    r.endY = b.y;
    if (s.isArc)
    {
        r.startAngle = s.startAngle + f0 * s.sweep;
        r.sweep = (f1 - f0) * s.sweep;
    }
    // The copied middle still belongs to the whole segment, so it is renewed once the ends and
    // angles are those of the part.
    r.UpdateMidPoint();
    return r;
}

double DistanceAlongRun(const CSegmentRun& run, int segment, VERTEX foot)
{
    double d = 0;
    const int n = static_cast<int>(run.size());
    segment = std::clamp(segment, 0, std::max(0, n - 1));
    for (int i = 0; i < segment && i < n; ++i)
        d += run[static_cast<size_t>(i)].Length();
    if (n == 0)
        return 0;
    const CSegment& s = run[static_cast<size_t>(segment)];
    double f = 0;
    if (s.isArc && std::fabs(s.sweep) > 0)
    {
        // The angle of the foot as seen from the centre, counted from the arc's start.
        double a = std::atan2(foot.y - s.centerY, foot.x - s.centerX) - s.startAngle;
        // Into the sweep's direction, 0..2 pi.
        const double twoPi = 2 * 3.14159265358979323846;
        if (s.sweep < 0)
            a = -a;
        a = std::fmod(a, twoPi);
        if (a < 0)
            a += twoPi;
        f = a / std::fabs(s.sweep);
        // A foot outside the arc goes to the nearer end. With a sweep of 90 degrees, a foot at 100
        // is 10 past the end and gives 1; one at 350 is 10 short of the start and gives 0.
        if (f > 1)
            f = (a - std::fabs(s.sweep) < twoPi - a) ? 1 : 0;
    }
    else if (!s.isArc)
    {
        const double dx = s.endX - s.startX, dy = s.endY - s.startY, l2 = dx * dx + dy * dy;
        f = l2 > 0 ? ((foot.x - s.startX) * dx + (foot.y - s.startY) * dy) / l2 : 0;
    }
    return d + std::clamp(f, 0.0, 1.0) * s.Length();
}

VERTEX RunPointAt(const CSegmentRun& run, double distance)
{
    if (run.empty())
        return MakeVertex(0, 0);
    double d = 0;
    for (const CSegment& s : run)
    {
        const double l = s.Length();
        // A negative distance ends in the first segment and is clamped to its start; a segment
        // without length would otherwise divide by zero.
        if (distance <= d + l)
            return SegmentPointAt(s, l > 0 ? std::clamp((distance - d) / l, 0.0, 1.0) : 0.0);
        d += l;
    }
    return MakeVertex(run.back().endX, run.back().endY);
}

bool BuildRunPiece(const CSegmentRun& run, double d0, double d1, CCadObject* out)
{
    // Written as a negation so that NaN distances are refused too. A refusal here leaves out
    // untouched.
    if (run.empty() || !(d1 - d0 > 1e-9))
        return false;
    out->Clear(FALSE, FALSE);
    double d = 0;
    bool started = false;
    for (const CSegment& s : run)
    {
        const double l = s.Length();
        // The overlap of the wanted range with this segment. For two segments of length 10 and the
        // range 5 to 12, the parts are 0.5..1 of the first and 0..0.2 of the second.
        const double a = std::max(d0, d), b = std::min(d1, d + l);
        if (l > 0 && b > a)
        {
            const CSegment piece = SubSegment(s, (a - d) / l, (b - d) / l);
            if (!started)
            {
                out->BeginPolyline(piece.startX, piece.startY);
                started = true;
            }
            out->AppendSegment(piece);
        }
        d += l;
        if (d >= d1)
            break;
    }
    return started;
}

bool BuildRunPolyline(const CSegmentRun& run, CCadObject* out)
{
    // The extra 1 keeps rounding in the summed length from trimming the last segment;
    // BuildRunPiece cuts the range back to the segment's end.
    return BuildRunPiece(run, 0, RunLength(run) + 1, out);
}

bool CurveStart(CCadObject* o, VERTEX* out)
{
    GeoPoint p;
    if (!o || !o->GetEndPoint(0, &p))
        return false;
    *out = MakeVertex(p.x, p.y);
    return true;
}

bool CurveEnd(CCadObject* o, VERTEX* out)
{
    GeoPoint p;
    if (!o || !o->GetEndPoint(1, &p))
        return false;
    *out = MakeVertex(p.x, p.y);
    return true;
}

double Distance(const VERTEX& a, const VERTEX& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}
