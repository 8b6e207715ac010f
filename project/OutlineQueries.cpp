// Points of a rendered outline: the outline at a station, and where a tilted line through
// a point meets it.
#include "project/OutlineShared.h"

#include "core/RectD.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"

#include <cmath>

using namespace outline;

namespace
{
constexpr double kPi = 3.14159265358979323846;

BOOL EndPointOf(CCadObject* o, int which, VERTEX* out)
{
    GeoPoint p;
    if (!o || !o->GetEndPoint(which, &p))
        return FALSE;
    *out = Vertex(p.x, p.y);
    return TRUE;
}
} // namespace

// Stations count from the outline's start at x 0, and the objects must be in order from start to
// end: near either end the answer is the first object's start or the last object's end, with no
// intersection needed.
BOOL CGVKCurves::GetPointAtX(double x, VERTEX* out)
{
    if (GetSize() == 0 || !out || !std::isfinite(x))
        return FALSE;
    const double tol = CadTolerance();
    if (x < tol)
        return EndPointOf(GetAt(0), 0, out);
    CRectD ext;
    GetExtents(&ext, FALSE);
    if (x > ext.right - tol)
        return EndPointOf(GetAt(GetSize() - 1), 1, out);
    CCadObject probe;
    probe.SetLine(Vertex(x, -10), Vertex(x, 10), CAD_OBJ_LINE);
    CVertexList hits;
    for (CCadObject* o : *this)
    {
        CRectD e;
        o->GetExtents(&e);
        // The small margin keeps a station exactly on a joint from being lost to rounding. The
        // first object that gives a hit wins.
        if (e.left - 1e-7 > x || x > e.right + 1e-7)
            continue;
        o->Intersect(&probe, &hits, TRUE);
        if (hits.GetSize() > 0)
            break;
    }
    if (hits.GetSize() == 0)
        return FALSE;
    *out = Vertex(hits.GetAt(0)->x, hits.GetAt(0)->y);
    return TRUE;
}

// The angle is in radians and 0 means a vertical line. Unlike GetPointAtX this does not fall back
// on the end points: a line that misses returns FALSE.
BOOL CGVKCurves::GetPointAtXAngle(VERTEX point, VERTEX* out, double angle)
{
    if (std::fabs(angle) < 1e-7)
        return GetPointAtX(point.x, out);
    if (GetSize() == 0 || !out)
        return FALSE;
    CRectD ext;
    GetExtents(&ext, FALSE);
    // Width plus height exceeds the diagonal, so from a point within the extents the line reaches
    // past them both ways.
    const double l = ext.Width() + ext.Height();
    const double d = angle + kPi / 2;
    const double cx = l * std::cos(d), cy = l * std::sin(d);
    CCadObject probe;
    probe.SetLine(Vertex(point.x + cx, point.y + cy), Vertex(point.x - cx, point.y - cy), CAD_OBJ_LINE);
    for (CCadObject* o : *this)
    {
        CVertexList hits;
        o->Intersect(&probe, &hits, FALSE);
        if (hits.GetSize() > 0)
        {
            *out = Vertex(hits.GetAt(0)->x, hits.GetAt(0)->y);
            return TRUE;
        }
    }
    return FALSE;
}
