/*
 * Measures a closed planar polygon in space and tests points and other contours against it. The
 * normal comes first: area, centroid and the point test ask GetNormal for it and give a fallback
 * answer when there is none. Area and centroid then drop the normal's dominant axis, work in the
 * two coordinates left and correct for the tilt. Results are cached in members behind flags, and
 * Invalidate must clear these whenever points change.
 */
#include "stl/Contour3D.h"

#include "core/Transform3D.h"
#include "drawing/CadObject.h"

#include <cmath>
#include <numbers>

namespace
{
double Coord(const CPoint3D& p, int axis)
{
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

void SetCoord(CPoint3D& p, int axis, double v)
{
    (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
}

// Twice the signed area of the projection onto (u, w), the contour being closed.
double ProjectedSum(const CPointList3D& c, int u, int w)
{
    // Each point's u is multiplied by the w difference of its neighbours. The last point repeats
    // the first, so its neighbours are point 1 and point n - 2. The counterclockwise unit square
    // gives 1 + 1 + 0 + 0 = 2, twice its area.
    const int n = c.GetSize();
    double sum = 0;
    for (int i = 1; i <= n - 2; ++i)
        sum += Coord(*c.GetAt(i), u) * (Coord(*c.GetAt(i + 1), w) - Coord(*c.GetAt(i - 1), w));
    sum += Coord(*c.GetAt(n - 1), u) * (Coord(*c.GetAt(1), w) - Coord(*c.GetAt(n - 2), w));
    return sum;
}

// The two coordinates left when the axis is dropped, in their order.
void OtherAxes(int axis, int* u, int* w)
{
    *u = axis == 0 ? 1 : 0;
    *w = axis == 2 ? 1 : 2;
}
} // namespace

void CContour3D::Invalidate()
{
    areaValid = 0;
    normalValid = 0;
    centroidValid = 0;
    bounds.SetNull();
}

void CContour3D::GetBounds(CBox3D* out)
{
    // A null box doubles as the "not computed" mark, so a contour lying wholly within the null
    // tolerance of the origin is measured again at each call.
    if (bounds.IsNull() && GetSize() > 0)
    {
        bounds.Set(*GetAt(0));
        for (const auto& p : *this)
            bounds.Extend(*p);
    }
    if (out)
        *out = bounds;
}

bool CContour3D::GetNormal(CPoint3D* out)
{
    if (normalValid)
    {
        if (out)
            *out = normal;
        return true;
    }
    const int count = GetSize();
    // Four points are the least, a triangle with its closing point.
    if (count < 4)
        return false;
    CPoint3D n;
    if (count == 4)
        CrossProduct(n, *GetAt(1) - *GetAt(0), *GetAt(2) - *GetAt(1));
    else
        for (int i = 0; i + 1 < count; ++i)
        {
            const CPoint3D& a = *GetAt(i);
            const CPoint3D& b = *GetAt(i + 1);
            n.x += (a.z + b.z) * (a.y - b.y);
            n.y += (a.z - b.z) * (b.x + a.x);
            n.z += (b.y + a.y) * (a.x - b.x);
        }
    // The length is taken before Normalize, while it still equals twice the area; afterwards it
    // would no longer show how small the contour is.
    const bool valid = VectorLength(n) > 1e-7;
    Normalize(n);
    normal = n;
    normalValid = valid ? 1 : 0;
    // From four points on, out is written even when the result is false, so callers must check the
    // return value.
    if (out)
        *out = n;
    return valid;
}

int CContour3D::DominantAxis(const CPoint3D& n)
{
    // On ties z wins over x and y, and y over x: (1, 1, 0) gives 1 and (1, 1, 1) gives 2. The
    // chosen component of a unit normal is at least about 0.577, which makes it fit to divide by.
    const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (ax > ay && az < ax)
        return 0;
    if (ax <= ay && az < ay)
        return 1;
    return 2;
}

double CContour3D::GetArea()
{
    if (areaValid)
        return area;
    CPoint3D n;
    if (GetSize() <= 2 || !GetNormal(&n))
        return 0;
    const int axis = DominantAxis(n);
    int u, w;
    OtherAxes(axis, &u, &w);
    // Dividing by the normal's component undoes the foreshortening: a unit square tilted by 45
    // degrees projects to 0.707, and 0.707 / 0.707 gives 1 again.
    area = std::fabs(ProjectedSum(*this, u, w)) * VectorLength(n) / (2 * std::fabs(Coord(n, axis)));
    areaValid = 1;
    return area;
}

double CContour3D::AreaXY() const
{
    return GetSize() < 3 ? 0 : ProjectedSum(*this, 0, 1) * 0.5;
}

double CContour3D::AreaXZ() const
{
    // Positive when counterclockwise with x to the right and z up, so a contour whose normal
    // points along +y gives a negative value.
    return GetSize() < 3 ? 0 : ProjectedSum(*this, 0, 2) * 0.5;
}

double CContour3D::AreaYZ() const
{
    return GetSize() < 3 ? 0 : ProjectedSum(*this, 1, 2) * 0.5;
}

void CContour3D::GetCentroid(CPoint3D* out)
{
    if (!out)
        return;
    if (centroidValid)
    {
        *out = centroid;
        return;
    }
    const int count = GetSize();
    if (count == 0)
    {
        *out = centroid;
        return;
    }
    CPoint3D n;
    // Without a plane the first point stands in for the centroid, and this answer is not cached.
    if (count <= 2 || !GetNormal(&n))
    {
        *out = *GetAt(0);
        return;
    }
    const int axis = DominantAxis(n);
    int u, w;
    OtherAxes(axis, &u, &w);
    // The signed area is needed here: a clockwise projection makes the sums below negative too,
    // and the signs cancel. The plane must match the u and w from OtherAxes.
    const double a = axis == 0 ? AreaYZ() : axis == 1 ? AreaXZ() : AreaXY();
    double cu = 0, cw = 0;
    for (int i = 0; i + 1 < count; ++i)
    {
        const CPoint3D& p = *GetAt(i);
        const CPoint3D& q = *GetAt(i + 1);
        const double k = Coord(p, u) * Coord(q, w) - Coord(p, w) * Coord(q, u);
        cu += k * (Coord(p, u) + Coord(q, u));
        cw += k * (Coord(p, w) + Coord(q, w));
    }
    // The lift below relies on the dropped coordinate still being 0 in c. For the plane z = 5 with
    // normal (0, 0, 1) it gives -(0 - 5) / 1 = 5.
    CPoint3D c;
    SetCoord(c, u, cu / (6 * a));
    SetCoord(c, w, cw / (6 * a));
    // Lifted along the dropped axis onto the contour's plane.
    SetCoord(c, axis, -DotProduct(n, c - *GetAt(0)) / Coord(n, axis));
    centroid = c;
    centroidValid = 1;
    *out = c;
}

void CContour3D::Close()
{
    if (GetSize() >= 2 && GetAt(GetSize() - 1)->ManhattanDistance(*GetAt(0)) >= 1e-7)
    {
        AddCopy(*GetAt(0));
        Invalidate();
    }
}

void CContour3D::Reverse()
{
    // A closed contour stays closed, as its first and last points trade places. A normal cached
    // earlier keeps its old direction until Invalidate, while the signed projected areas change
    // sign at once.
    const int n = GetSize();
    for (int i = 0; i < n / 2; ++i)
        std::swap(*GetAt(i), *GetAt(n - 1 - i));
}

int CContour3D::Transform(const CTransform3D& t)
{
    Invalidate();
    for (const auto& p : *this)
        p->Transform(t);
    return GetSize();
}

bool CContour3D::HasCollinearVertex() const
{
    const int n = GetSize();
    if (n < 3)
        return false;
    // Point 0 is covered through its repeat at the end, whose next neighbour is point 1.
    for (int i = 1; i <= n - 1; ++i)
    {
        const CPoint3D& next = i + 1 < n ? *GetAt(i + 1) : *GetAt(1);
        if (IsPointBetween(*GetAt(i - 1), *GetAt(i), next))
            return true;
    }
    return false;
}

bool CContour3D::IsPointOnEdge(const CPoint3D& p) const
{
    for (int i = 0; i + 1 < GetSize(); ++i)
        if (IsPointOnSegment(p, *GetAt(i), *GetAt(i + 1)))
            return true;
    return false;
}

bool CContour3D::ContainsPoint(const CPoint3D& q, bool onBoundary)
{
    if (GetSize() <= 3)
        return false;
    // Edges are settled first, so the angle sum below is left with points off the boundary.
    if (IsPointOnEdge(q))
        return onBoundary;
    CPoint3D n;
    if (!GetNormal(&n))
        return false;
    double sum = 0;
    for (int i = 0; i + 1 < GetSize(); ++i)
    {
        double a = TurnAngle(*GetAt(i), q, q, *GetAt(i + 1), n);
        // Angles above pi become negative, 3 pi / 2 counting as -pi / 2, so that opposite turns
        // cancel in the sum.
        if (a > std::numbers::pi)
            a -= 2 * std::numbers::pi;
        sum += a;
    }
    return std::fabs(sum) > std::numbers::pi;
}

bool CContour3D::ContainsContour(CContour3D& other)
{
    CBox3D mine, theirs;
    GetBounds(&mine);
    other.GetBounds(&theirs);
    // A cheap rejection before the point tests; the box test's margin keeps it from refusing a
    // contour over rounding.
    if (!mine.ContainsBox(theirs))
        return false;
    for (const auto& p : other)
        if (!ContainsPoint(*p, false))
            return false;
    return true;
}

void CContour3D::ToCurve(CCadObject* entity, int u, int w) const
{
    if (!entity || GetSize() < 2)
        return;
    entity->BeginPolyline(Coord(*GetAt(0), u), Coord(*GetAt(0), w));
    for (int i = 1; i < GetSize(); ++i)
        entity->AppendPoint(Coord(*GetAt(i), u), Coord(*GetAt(i), w));
}

void CContour3D::ToCurveXY(CCadObject* entity) const
{
    ToCurve(entity, 0, 1);
}

void CContour3D::ToCurveXZ(CCadObject* entity) const
{
    ToCurve(entity, 0, 2);
}

void CContour3D::ToCurveYZ(CCadObject* entity) const
{
    ToCurve(entity, 1, 2);
}
