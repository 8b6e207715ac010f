#include "elements/Solid3D.h"

#include "stl/EdgeMap3D.h"
#include "stl/StlSolid.h"

#include <cmath>

QVector3D TriangleNormal(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c)
{
    const QVector3D u(float(b.x - a.x), float(b.y - a.y), float(b.z - a.z));
    const QVector3D w(float(c.x - a.x), float(c.y - a.y), float(c.z - a.z));
    const QVector3D n = QVector3D::crossProduct(u, w);
    const float length = n.length();
    return length >= 1e-10f ? n / length : n;
}

bool CSolid3D::SetFacets(CStlSolid* mesh, BOOL share)
{
    if (!mesh)
        return true;
    if (share)
        facetsInUse = &mesh->facets;
    else
    {
        ownFacets.Copy(mesh->facets);
        facetsInUse = nullptr;
    }
    facetCountInUse = mesh->facets.GetSize();
    BuildEdgeLines();
    return true;
}

bool CSolid3D::CheckFacetsInUse()
{
    if (!facetsInUse || facetsInUse == &ownFacets || facetsInUse->GetSize() == facetCountInUse)
        return true;
    facetsInUse = nullptr;
    return false;
}

void CSolid3D::BuildEdgeLines()
{
    if (!edgeLines)
        return;
    CheckFacetsInUse();
    edgeStarts.RemoveAll();
    edgeEnds.RemoveAll();
    CFacetList3D& list = facetsInUse ? *facetsInUse : ownFacets;
    CEdgeMap3D map;
    map.Build(list, 1);
    const auto length = [](const CPoint3D& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); };
    for (int s = 0; s < map.Capacity(); ++s)
    {
        CFacet3D* first = map.m_first[static_cast<size_t>(s)];
        CFacet3D* second = map.m_second[static_cast<size_t>(s)];
        if (!first || !second)
            continue;
        const CPoint3D u = first->GetNormal(), w = second->GetNormal();
        if (length(u) < 0.5 || length(w) < 0.5 || length(u + w) >= 1.8)
            continue;
        const int k = map.m_firstEdge[static_cast<size_t>(s)];
        edgeStarts.AddCopy(first->p[k]);
        edgeEnds.AddCopy(first->p[(k + 1) % 3]);
    }
}
