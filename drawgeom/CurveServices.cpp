// Tidying a polyline's straight runs and the point of a curve at a station.
#include "drawgeom/CurveServices.h"
#include "core/RectD.h"
#include "core/Segment.h"
#include "drawing/CadObject.h"

#include <cmath>
#include <vector>

namespace
{
// Distance of (x, y) from the line through a and b (from a when they coincide).
double LineDistance(double x, double y, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double l = std::hypot(dx, dy);
    if (l < 1e-12)
        return std::hypot(x - ax, y - ay);
    return std::fabs((x - ax) * dy - (y - ay) * dx) / l;
}
} // namespace

BOOL CCadObject::MergeStraightRuns(double tolerance)
{
    if (type != CAD_OBJ_POLYLINE || GetVertexCount() <= 3 || !(tolerance >= 0))
        return FALSE;
    CSegmentPath path;
    if (!GetSegments(&path, TRUE) || path.GetSize() < 2)
        return FALSE;
    std::vector<CSegment> out;
    const INT_PTR n = path.GetSize();
    INT_PTR i = 0;
    while (i < n)
    {
        const CSegment& first = *path.GetSegment(i);
        if (first.isArc)
        {
            out.push_back(first);
            ++i;
            continue;
        }
        // The longest run of straight segments from i whose inner vertices stay within the
        // tolerance of the line from the run's start to its end.
        INT_PTR end = i;
        for (INT_PTR j = i + 1; j < n && !path.GetSegment(j)->isArc; ++j)
        {
            const CSegment& last = *path.GetSegment(j);
            bool straight = true;
            for (INT_PTR k = i; k < j && straight; ++k)
            {
                const CSegment& s = *path.GetSegment(k);
                straight = LineDistance(s.endX, s.endY, first.startX, first.startY, last.endX, last.endY) <=
                           tolerance;
            }
            if (!straight)
                break;
            end = j;
        }
        CSegment merged = first;
        merged.endX = path.GetSegment(end)->endX;
        merged.endY = path.GetSegment(end)->endY;
        merged.midStale = 1;
        out.push_back(merged);
        i = end + 1;
    }
    if (static_cast<INT_PTR>(out.size()) == n)
        return TRUE;
    CCadObject rebuilt;
    rebuilt.BeginPolyline(out.front().startX, out.front().startY);
    for (const CSegment& s : out)
    {
        if (s.isArc)
            rebuilt.AppendSegment(s);
        else
            rebuilt.AppendPoint(s.endX, s.endY);
    }
    SetPolylineCurve(rebuilt.DetachCurve(), TRUE);
    return TRUE;
}

bool GetCurvePointAtX(CCadObject& curve, double x, VERTEX* out)
{
    if (!out || !std::isfinite(x) || curve.GetType() == CAD_OBJ_EMPTY)
        return false;
    CRectD ext;
    curve.GetExtents(&ext);
    VERTEX a, b;
    a.x = b.x = x;
    a.y = ext.top + 10.0;
    b.y = ext.bottom - 10.0;
    CCadObject probe;
    probe.SetLine(a, b, CAD_OBJ_LINE);
    CVertexList hits;
    curve.Intersect(&probe, &hits, FALSE);
    if (hits.GetSize() == 0)
        return false;
    out->x = hits.GetAt(0)->x;
    out->y = hits.GetAt(0)->y;
    return true;
}
