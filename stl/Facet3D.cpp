#include "stl/Facet3D.h"

#include "core/Transform3D.h"

#include <algorithm>
#include <cmath>

void CFacet3D::Reset()
{
    mark = 0;
    centroidValid = 0;
    sizeValid = 0;
    normalValid = 0;
    spare[2] = 0;
    bounds.SetNull();
}

int CFacet3D::Read(CFile*)
{
    return 0;
}

void CFacet3D::GetNormal(CPoint3D* out)
{
    if (!normalValid)
    {
        const CPoint3D a = p[1] - p[0], b = p[2] - p[0];
        CPoint3D n(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
        const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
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

int CFacet3D::FindMiddleVertex(int*)
{
    return 0;
}

double CFacet3D::MinX() const { return std::min({p[0].x, p[1].x, p[2].x}); }
double CFacet3D::MinY() const { return std::min({p[0].y, p[1].y, p[2].y}); }
double CFacet3D::MinZ() const { return std::min({p[0].z, p[1].z, p[2].z}); }
double CFacet3D::MaxX() const { return std::max({p[0].x, p[1].x, p[2].x}); }
double CFacet3D::MaxY() const { return std::max({p[0].y, p[1].y, p[2].y}); }
double CFacet3D::MaxZ() const { return std::max({p[0].z, p[1].z, p[2].z}); }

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
        size = std::sqrt(b.Width() * b.Width() + b.Height() * b.Height() + b.Depth() * b.Depth());
        sizeValid = 1;
    }
    return size;
}

void CFacet3D::Flip()
{
    std::swap(p[1], p[2]);
}

void CFacet3D::RoundVertices(double) {}

void CFacet3D::Transform(const CTransform3D& t)
{
    Reset();
    for (CPoint3D& c : p)
    {
        const std::uint8_t flag = c.flag;
        t.TransformPoint(c.x, c.y, c.z);
        c.flag = flag;
    }
}

bool CFacet3D::IsSameAs(CFacet3D&)
{
    return false;
}

bool CFacet3D::RayHits(const CPoint3D&, const CPoint3D&) const
{
    return false;
}
