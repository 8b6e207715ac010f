/*
 * Computes the geometry of one triangle and keeps the results for repeated queries. GetNormal,
 * GetBounds, GetCentroid and GetSize calculate on first use and then answer from the stored value
 * until Reset. The corners are public, so code that writes them calls Reset afterwards to have the
 * next query computed afresh; Transform does this itself. The degeneracy tests build on the cached
 * normal, and the ray test on the cached bounds and size.
 */
#include "stl/Facet3D.h"

#include "core/Transform3D.h"
#include "platform/afx/BinaryIO.h"

#include <algorithm>
#include <cmath>

void CFacet3D::Reset()
{
    mark = 0;
    centroidValid = 0;
    sizeValid = 0;
    normalValid = 0;
    spare[2] = 0;
    // Bounds have no valid flag of their own: null bounds are what tells GetBounds to compute
    // them.
    bounds.SetNull();
}

int CFacet3D::Read(CFile* file)
{
    if (!file)
        return 0;
    double v[9];
    // All nine values or none: a short record leaves the corners as they were.
    if (file->Read(v, sizeof v) != sizeof v)
        return 0;
    for (int k = 0; k < 3; ++k)
        p[k] = CPoint3D(v[3 * k], v[3 * k + 1], v[3 * k + 2]);
    return 1;
}

void CFacet3D::GetNormal(CPoint3D* out)
{
    if (!normalValid)
    {
        // The cross product of two edges is perpendicular to the facet, with a length of twice its
        // area. Corners (0,0,0), (2,0,0), (0,3,0) give (0,0,6) and the unit normal (0,0,1).
        const CPoint3D a = p[1] - p[0], b = p[2] - p[0];
        CPoint3D n(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
        const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // Dividing by a length near zero would blow rounding noise up into an arbitrary direction.
        // Such a vector is stored undivided, so that HasZeroNormal can recognise it.
        if (len >= 1e-10)
            n = CPoint3D(n.x / len, n.y / len, n.z / len);
        normal = n;
        normalValid = 1;
    }
    if (out)
        *out = normal;
}

bool CFacet3D::HasZeroNormal()
{
    return GetNormal().IsZero();
}

bool CFacet3D::HasCoincidentVertices() const
{
    return p[0] == p[1] || p[1] == p[2] || p[2] == p[0];
}

bool CFacet3D::IsDegenerate()
{
    return HasCoincidentVertices() || HasZeroNormal();
}

int CFacet3D::FindMiddleVertex(int* index)
{
    if (HasCoincidentVertices() || !HasZeroNormal())
        return 0;
    // On one line the Manhattan distance grows in proportion to the true length, so it is enough
    // for a comparison. The middle corner is the one opposite the longest edge: x values 0, 5, 2
    // give distances 5, 3 and 2, so P0-P1 is longest and the middle is 2. *index is written only
    // when 1 is returned.
    const double d01 = p[0].ManhattanDistance(p[1]);
    const double d12 = p[1].ManhattanDistance(p[2]);
    const double d20 = p[2].ManhattanDistance(p[0]);
    int middle = 1;
    if (d01 > d12 && d01 > d20)
        middle = 2;
    else if (d12 > d01 && d12 > d20)
        middle = 0;
    if (index)
        *index = middle;
    return 1;
}

double CFacet3D::MinX() const
{
    return std::min({p[0].x, p[1].x, p[2].x});
}
double CFacet3D::MinY() const
{
    return std::min({p[0].y, p[1].y, p[2].y});
}
double CFacet3D::MinZ() const
{
    return std::min({p[0].z, p[1].z, p[2].z});
}
double CFacet3D::MaxX() const
{
    return std::max({p[0].x, p[1].x, p[2].x});
}
double CFacet3D::MaxY() const
{
    return std::max({p[0].y, p[1].y, p[2].y});
}
double CFacet3D::MaxZ() const
{
    return std::max({p[0].z, p[1].z, p[2].z});
}

void CFacet3D::GetBounds(CBox3D* out)
{
    if (bounds.IsNull())
    {
        bounds.minX = MinX();
        bounds.minY = MinY();
        bounds.minZ = MinZ();
        bounds.maxX = MaxX();
        bounds.maxY = MaxY();
        bounds.maxZ = MaxZ();
    }
    if (out)
        *out = bounds;
}

void CFacet3D::GetCentroid(CPoint3D* out)
{
    if (!centroidValid)
    {
        const double k = 0.3333333333333333;
        centroid = CPoint3D((p[0].x + p[1].x + p[2].x) * k, (p[0].y + p[1].y + p[2].y) * k,
                            (p[0].z + p[1].z + p[2].z) * k);
        centroidValid = 1;
    }
    if (out)
        *out = centroid;
}

double CFacet3D::GetSize()
{
    if (!sizeValid)
    {
        CBox3D b;
        GetBounds(&b);
        // The diagonal of the bounding box: sides 3, 4 and 0 give 5.
        size = std::sqrt(b.Width() * b.Width() + b.Height() * b.Height() + b.Depth() * b.Depth());
        sizeValid = 1;
    }
    return size;
}

void CFacet3D::Flip()
{
    // Exchanging two corners reverses the orientation. Bounds, centroid and size do not depend on
    // the order; a cached normal does, and keeps its old direction until Reset.
    std::swap(p[1], p[2]);
}

namespace
{
double Dot(const CPoint3D& a, const CPoint3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

CPoint3D Cross(const CPoint3D& a, const CPoint3D& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

} // namespace

void CFacet3D::RoundVertices(double step)
{
    // A zero, negative or undefined step would turn every corner into NaN.
    if (!(step > 0) || !std::isfinite(step))
        return;
    for (CPoint3D& c : p)
    {
        c.RoundToStep(step);
    }
}

void CFacet3D::Transform(const CTransform3D& t)
{
    Reset();
    for (CPoint3D& c : p)
    {
        // The corner's flag is carried over the transformation unchanged.
        const std::uint8_t flag = c.flag;
        t.TransformPoint(c.x, c.y, c.z);
        c.flag = flag;
    }
}

bool CFacet3D::IsSameAs(CFacet3D& other)
{
    CPoint3D a, b;
    GetCentroid(&a);
    other.GetCentroid(&b);
    // The centroids are a quick way to tell most different facets apart. After that each corner
    // must occur in the other facet in any position, so a flipped copy counts as the same.
    if (a.ManhattanDistance(b) >= 1e-7)
        return false;
    for (const CPoint3D& c : p)
        if (c != other.p[0] && c != other.p[1] && c != other.p[2])
            return false;
    return true;
}

bool CFacet3D::RayHits(const CPoint3D& origin, const CPoint3D& direction) const
{
    // The overload below fills the caches, which a const facet may not do, so it runs on a copy.
    CFacet3D copy(*this);
    CPoint3D hit;
    return copy.RayHits(origin, direction, &hit) != 0;
}

int CFacet3D::RayHits(const CPoint3D& origin, const CPoint3D& direction, CPoint3D* hit)
{
    CBox3D box;
    GetBounds(&box);
    CPoint3D c;
    box.GetCenter(&c);
    const double r = GetSize();
    const double distance = c.Distance(origin);
    // Quick rejection: the point on the ray as far from the origin as the box centre must lie
    // within r of that centre. This holds for a unit direction only. r is the whole diagonal,
    // twice what the enclosing sphere needs, and that margin makes up for testing this point and
    // not the nearest one. An origin within r is not rejected.
    if (distance > r && (origin + Scaled(direction, distance)).Distance(c) > r)
        return 0;
    const CPoint3D e1 = p[1] - p[0], e2 = p[2] - p[0];
    const CPoint3D n = Cross(e1, e2);
    if (std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z) < 1e-7)
        return 0;
    const double den = Dot(n, direction);
    // The ray runs parallel to the plane, and dividing by den would give no usable parameter.
    if (std::fabs(den) < 1e-7)
        return 0;
    const double t = -Dot(n, origin - p[0]) / den;
    if (t < 0)
        return 0;
    const CPoint3D h = origin + Scaled(direction, t);
    // Written before the inside test, so *hit can hold a point of the plane outside the triangle
    // when 0 is returned.
    if (hit)
        *hit = h;
    // Solves h = P0 + s e1 + t2 e2. The point is inside when s and t2 are not negative and their
    // sum is at most 1; the 1e-9 margin lets edges and corners count. den2 is minus the squared
    // length of n, which was checked above.
    const CPoint3D w = h - p[0];
    const double uu = Dot(e1, e1), uv = Dot(e1, e2), vv = Dot(e2, e2), wu = Dot(w, e1), wv = Dot(w, e2);
    const double den2 = uv * uv - uu * vv;
    const double s = (uv * wv - vv * wu) / den2;
    const double t2 = (uv * wu - uu * wv) / den2;
    return s >= -1e-9 && s <= 1.000000001 && t2 >= -1e-9 && s + t2 <= 1.000000001 ? 1 : 0;
}
