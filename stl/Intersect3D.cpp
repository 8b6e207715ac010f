/*
 * Intersects lines, segments, planes and triangles, and implements the containment tests of
 * CFacet3D. The triangle-triangle test cuts the edges of each facet with the plane of the other
 * and then compares the two resulting stretches on the planes' common line. Most decisions allow
 * for rounding, with 1e-7 for distances and near-parallel cases and 1e-9 for parameters. Point
 * lists are filled by appending, and the duplicates that arise at shared corners are removed in a
 * separate step.
 */
#include "stl/Intersect3D.h"

#include "stl/FacetList3D.h"

#include <algorithm>
#include <cmath>

namespace
{
double Coord(const CPoint3D& p, int axis)
{
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

int LargestAxis(const CPoint3D& d)
{
    // Ties go to x, then y. Callers measure along this axis because the direction has its largest
    // component there, which keeps divisions by it accurate.
    const double ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    if (ax >= ay && ax >= az)
        return 0;
    return ay >= az ? 1 : 2;
}

// Distance of p from the line through a along the non-zero d.
double LineDistance(const CPoint3D& p, const CPoint3D& a, const CPoint3D& d)
{
    // The cross product's length is the area of a parallelogram over d, so dividing by the base
    // leaves its height, the distance.
    CPoint3D c;
    CrossProduct(c, p - a, d);
    return VectorLength(c) / VectorLength(d);
}

// The barycentric test of the point against the facet's edge vectors.
bool InsideByBarycentric(const CPoint3D& w, const CPoint3D& e1, const CPoint3D& e2)
{
    // Solves w = s e1 + t e2 through dot products. With e1 = (4,0,0), e2 = (0,4,0) and w =
    // (1,1,0), den is -256 and s and t are both 0.25: inside. A part of w perpendicular to the
    // facet drops out, so the test sees the projection of the point onto the plane.
    const double uu = DotProduct(e1, e1), uv = DotProduct(e1, e2), vv = DotProduct(e2, e2);
    const double wu = DotProduct(w, e1), wv = DotProduct(w, e2);
    const double den = uv * uv - uu * vv;
    // Zero for a facet without area, which contains no point here.
    if (den == 0)
        return false;
    const double s = (uv * wv - vv * wu) / den;
    const double t = (uv * wu - uu * wv) / den;
    return s >= -1e-9 && s <= 1.000000001 && t >= -1e-9 && s + t <= 1.000000001;
}
} // namespace

double Cross2D(const CPoint3D& u, const CPoint3D& v, int plane)
{
    // The cross product of two vectors after dropping the axis given by plane. The sign convention
    // is not the same for all three planes; SegmentIntersect uses only quotients of two values
    // from one plane, where the sign cancels.
    switch (plane)
    {
    case 0:
        return v.y * u.z - u.y * v.z;
    case 1:
        return v.z * u.x - u.z * v.x;
    default:
        return v.y * u.x - u.y * v.x;
    }
}

bool IsWithinRange(const CPoint3D& p, const CPoint3D& a, const CPoint3D& b)
{
    // Compares along one axis, so it is meaningful for a point already known to lie on the line
    // through a and b. The ends count, without tolerance.
    const int axis = LargestAxis(b - a);
    const double lo = std::min(Coord(a, axis), Coord(b, axis)), hi = std::max(Coord(a, axis), Coord(b, axis));
    return Coord(p, axis) >= lo && Coord(p, axis) <= hi;
}

// Returns 0 for no common point, otherwise 1 or 2. With 1, *x2 is not written. With 2, both points
// are set, but they may be equal: this happens when A-B meets C-D exactly at D, or when C-D is
// itself a point. Either output may be null.
int SegmentIntersect(CPoint3D a, CPoint3D b, CPoint3D c, CPoint3D d, CPoint3D* x1, CPoint3D* x2)
{
    CPoint3D s1, s2;
    if (!x1)
        x1 = &s1;
    if (!x2)
        x2 = &s2;
    const CPoint3D d1 = b - a, d2 = d - c, w = a - c;
    CPoint3D n;
    CrossProduct(n, d1, d2);
    const double m = std::max({std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)});
    // Drops the axis on which the normal is largest, so the projected segments keep as much of
    // their angle as possible. The dropped coordinate takes no part in the crossing test; the
    // segments are taken as lying in one plane.
    const int plane = std::fabs(n.x) > m - 1e-7 ? 0 : std::fabs(n.y) > m - 1e-7 ? 1 : 2;
    const double den = Cross2D(d1, d2, plane);
    if (std::fabs(den) >= 1e-7)
    {
        // Solves a + t d1 = c + u d2 for both parameters. A-B from (0,0) to (4,0) and C-D from
        // (1,-1) to (1,3) give den = 16 and t = u = 4 / 16 = 0.25, the point (1,0).
        const double t = Cross2D(d2, w, plane) / den;
        if (t < 0 || t > 1)
            return 0;
        const double u = Cross2D(d1, w, plane) / den;
        if (u < 0 || u > 1)
            return 0;
        *x1 = a + Scaled(d1, t);
        if (u == 1)
        {
            *x2 = *x1;
            return 2;
        }
        return 1;
    }
    // Segments without length are dealt with first, because LineDistance divides by the length of
    // the direction.
    const bool point1 = d1.IsZero(), point2 = d2.IsZero();
    if (point1 && point2)
    {
        if (a.ManhattanDistance(c) > 1e-7)
            return 0;
        *x1 = a;
        return 1;
    }
    if (point1)
    {
        if (LineDistance(a, c, d2) > 1e-7 || !IsWithinRange(a, c, d))
            return 0;
        *x1 = a;
        return 1;
    }
    if (point2)
    {
        if (LineDistance(c, a, d1) > 1e-7 || !IsWithinRange(c, a, b))
            return 0;
        *x1 = c;
        *x2 = c;
        return 2;
    }
    // Parallel: a common point only when both ends of A-B lie on the line of C-D.
    if (LineDistance(a, c, d2) > 1e-7 || LineDistance(b, c, d2) > 1e-7)
        return 0;
    // Expresses A and B as parameters on C-D, 0 at C and 1 at D, and cuts them to that range. With
    // C-D from 0 to 10, A = 12 and B = 4 become 0.4 and 1.2, cut to 0.4 and 1: the overlap runs
    // from 4 to 10. When the segments touch only at an end, both parameters are equal and one
    // point is returned.
    const int axis = LargestAxis(d2);
    const double len = Coord(d2, axis);
    double p0 = Coord(a - c, axis) / len, p1 = Coord(b - c, axis) / len;
    if (p0 > p1)
        std::swap(p0, p1);
    if (p0 > 1 || p1 < 0)
        return 0;
    p0 = std::max(p0, 0.0);
    p1 = std::min(p1, 1.0);
    *x1 = c + Scaled(d2, p0);
    if (p0 != p1)
    {
        *x2 = c + Scaled(d2, p1);
        return 2;
    }
    return 1;
}

void SegmentPlaneIntersect(const CPoint3D& p, const CPoint3D& q, const CPoint3D& v, const CPoint3D& n,
                           CPointList3D* list)
{
    // With a unit normal, e is the height gained from p to q and f the height still missing at p.
    // From height -1 to 3, e = 4 and f = 1 give t = 0.25. A nearly parallel segment counts only
    // when p lies exactly on the plane, which then yields p itself.
    const double e = DotProduct(q - p, n), f = -DotProduct(p - v, n);
    // e = 0 leaves no parameter (0 / 0 for a segment in the plane).
    if (e == 0 || (std::fabs(e) < 1e-7 && f != 0))
        return;
    const double t = f / e;
    // The margin keeps crossings at the ends, so a corner on the plane is reported by both edges
    // that meet there. The callers remove such duplicates.
    if (t >= -1e-9 && t <= 1.000000001)
    {
        const CPoint3D x = p + Scaled(q - p, t);
        list->Add(x.x, x.y, x.z);
    }
}

void RemoveDuplicatePoints(CPointList3D* list)
{
    // The first of equal points stays. The inner loop runs backwards, so a deletion does not shift
    // a point that is still to be checked.
    for (int i = 0; i < list->GetSize(); ++i)
        for (int j = list->GetSize() - 1; j > i; --j)
            if (*list->GetAt(j) == *list->GetAt(i))
                list->DeleteAt(j);
}

void RemoveDuplicatePointsKeepTwo(CPointList3D* list)
{
    // Stops at two points even if they are equal. A facet that touches a plane with one corner
    // thus keeps a stretch of no length, which FacetFacetIntersect can still compare.
    for (int i = 0; i < list->GetSize() && list->GetSize() > 2; ++i)
        for (int j = i + 1; j < list->GetSize() && list->GetSize() > 2;)
            if (*list->GetAt(j) == *list->GetAt(i))
                list->DeleteAt(j);
            else
                ++j;
}

int FacetPlaneSection(CFacet3D& facet, const CPoint3D& v, const CPoint3D& n, CPoint3D* x1, CPoint3D* x2)
{
    CPointList3D points;
    SegmentPlaneIntersect(facet.p[0], facet.p[1], v, n, &points);
    SegmentPlaneIntersect(facet.p[1], facet.p[2], v, n, &points);
    SegmentPlaneIntersect(facet.p[2], facet.p[0], v, n, &points);
    RemoveDuplicatePoints(&points);
    // Touching in one corner leaves one point, and a facet lying in the plane leaves none; both
    // give 0. If just one edge lies in the plane, the other two edges supply its ends.
    if (points.GetSize() != 2)
        return 0;
    *x1 = *points.GetAt(0);
    *x2 = *points.GetAt(1);
    return 1;
}

int FacetFacetIntersect(CFacet3D& a, CFacet3D& b, CPoint3D* x1, CPoint3D* x2)
{
    CBox3D ba, bb;
    a.GetBounds(&ba);
    b.GetBounds(&bb);
    if (!ba.Overlaps(bb))
        return 0;
    const CPoint3D na = a.GetNormal(), nb = b.GetNormal();
    CPointList3D l1, l2;
    for (int k = 0; k < 3; ++k)
    {
        // Both lists lie on the common line of the two planes: l1 is the stretch of that line
        // inside a, l2 the one inside b.
        SegmentPlaneIntersect(a.p[k], a.p[(k + 1) % 3], b.p[0], nb, &l1);
        SegmentPlaneIntersect(b.p[k], b.p[(k + 1) % 3], a.p[0], na, &l2);
    }
    RemoveDuplicatePointsKeepTwo(&l1);
    RemoveDuplicatePointsKeepTwo(&l2);
    // Facets in one plane end here, as their edges produce no crossing points.
    if (l1.GetSize() != 2 || l2.GetSize() != 2)
        return 0;
    CPoint3D o = *l1.GetAt(0), p = *l1.GetAt(1), q = *l2.GetAt(0), r = *l2.GetAt(1);
    const double sx = std::fabs(o.x - p.x) + std::fabs(q.x - r.x);
    const double sy = std::fabs(o.y - p.y) + std::fabs(q.y - r.y);
    const double sz = std::fabs(o.z - p.z) + std::fabs(q.z - r.z);
    // Orders the points along the axis on which the two stretches extend furthest in total, where
    // their ends are easiest to tell apart.
    const double m = std::max({sx, sy, sz});
    const int axis = sx > m - 1e-7 ? 0 : sy > m - 1e-7 ? 1 : 2;
    if (Coord(o, axis) > Coord(p, axis))
        std::swap(o, p);
    if (Coord(q, axis) > Coord(r, axis))
        std::swap(q, r);
    // The overlap runs from the later start to the earlier end: 0 to 5 and 3 to 8 give 3 to 5. A
    // gap of less than 1e-7 still counts as touching.
    const CPoint3D start = Coord(o, axis) > Coord(q, axis) ? o : q;
    const CPoint3D end = Coord(p, axis) < Coord(r, axis) ? p : r;
    if (Coord(end, axis) - Coord(start, axis) <= -1e-7)
        return 0;
    if (x1)
        *x1 = start;
    if (x2)
        *x2 = end;
    return 1;
}

int CFacet3D::LineHits(const CPoint3D& a, const CPoint3D& b, CPoint3D* hit) const
{
    const CPoint3D dir = b - a;
    const CPoint3D e1 = p[1] - p[0], e2 = p[2] - p[0];
    CPoint3D n;
    CrossProduct(n, e1, e2);
    if (std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z) < 1e-7)
        return 0;
    const double den = DotProduct(n, dir);
    if (std::fabs(den) < 1e-7)
        return 0;
    // t is not limited, so points before a and beyond b count as well. *hit is set before the
    // inside test and is meaningful only when 1 is returned.
    const double t = -DotProduct(n, a - p[0]) / den;
    const CPoint3D h = a + Scaled(dir, t);
    if (hit)
        *hit = h;
    // The barycentric values in single precision, without tolerance.
    const CPoint3D w = h - p[0];
    const auto f = [](double v) { return static_cast<float>(v); };
    const float uu = f(DotProduct(e1, e1)), uv = f(DotProduct(e1, e2)), vv = f(DotProduct(e2, e2));
    const float wu = f(DotProduct(w, e1)), wv = f(DotProduct(w, e2));
    const float den2 = uv * uv - uu * vv;
    // Tested again although the normal passed above, because the rounding to float can make this
    // difference zero.
    if (den2 == 0)
        return 0;
    const float s = (uv * wv - vv * wu) / den2;
    const float t2 = (uv * wu - uu * wv) / den2;
    return s >= 0 && s <= 1 && t2 >= 0 && s + t2 <= 1 ? 1 : 0;
}

bool CFacet3D::ContainsPoint(const CPoint3D& q) const
{
    return InsideByBarycentric(q - p[0], p[1] - p[0], p[2] - p[0]);
}

bool CFacet3D::IsPointOnPlane(const CPoint3D& q)
{
    if (q == p[0])
        return true;
    // The normal has unit length, so the product is the distance from the plane.
    return std::fabs(DotProduct(GetNormal(), q - p[0])) < 1e-7;
}

bool CFacet3D::ContainsFacet(CFacet3D& other, int strict)
{
    CBox3D mine, theirs;
    GetBounds(&mine);
    other.GetBounds(&theirs);
    // A cheap rejection before the corner tests. Three corners are enough after that, since a
    // triangle is convex. ContainsPoint looks at projections, so the facets are expected to share
    // a plane.
    if (!mine.ContainsBox(theirs))
        return false;
    for (const CPoint3D& c : other.p)
        if (!ContainsPoint(c) || (strict && IsPointOnAnyEdge(c)))
            return false;
    return true;
}

bool CFacet3D::IsPointOnAnyEdge(const CPoint3D& q) const
{
    return IsPointOnSegment(q, p[0], p[1]) || IsPointOnSegment(q, p[1], p[2]) ||
           IsPointOnSegment(q, p[2], p[0]);
}

bool CFacet3D::IsSegmentOnEdge(const CPoint3D& a, const CPoint3D& b, int* edge) const
{
    // The first matching edge wins: for two equal points on a corner, two edges match and the
    // lower index is reported.
    for (int k = 0; k < 3; ++k)
    {
        const CPoint3D& s = p[k];
        const CPoint3D& e = p[(k + 1) % 3];
        if (IsPointOnSegment(a, s, e) && IsPointOnSegment(b, s, e))
        {
            if (edge)
                *edge = k;
            return true;
        }
    }
    return false;
}

bool CFacetList3D::IntersectLine(const CPoint3D& a, const CPoint3D& b, CPointList3D* out) const
{
    bool any = false;
    // Goes through all facets and does not merge points, so a line through an edge shared by two
    // facets can add the same point twice. What out already holds is kept.
    for (const auto& f : m_items)
    {
        CPoint3D h;
        if (f->LineHits(a, b, &h))
        {
            out->Add(h.x, h.y, h.z);
            any = true;
        }
    }
    return any;
}
