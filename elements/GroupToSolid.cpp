// A 3D group's surfaces collected into one STL solid.
#include "elements/GroupToSolid.h"

#include "core/Point3D.h"
#include "elements/Group3D.h"
#include "stl/StlFile.h"

#include <utility>

namespace
{
// The caller keeps a, b and c inside v, as the points are dereferenced without a check.
void AddTriangle(CStlSolid* solid, const CPointList3D& v, int a, int b, int c, bool swap)
{
    CFacet3D* f = solid->facets.AddNew();
    f->p[0] = *v.GetAt(a);
    f->p[1] = *v.GetAt(b);
    f->p[2] = *v.GetAt(c);
    // Exchanging two corners reverses the winding, which turns the facet to face the other way.
    if (swap)
        SwapPoints3D(&f->p[0], &f->p[1]);
}

void AddPolyline(CStlSolid* solid, const CPolyline3D& line)
{
    const CPointList3D& v = line.vertices;
    const int c = v.GetSize();
    const bool swap = line.flip == 0;
    switch (line.mode)
    {
    case 0:
        // Points beyond the last whole group of three make no triangle.
        for (int k = 0; k + 2 < c; k += 3)
            AddTriangle(solid, v, k, k + 1, k + 2, swap);
        break;
    case 2:
        // A fan around point 0: five points give (0, 1, 2), (0, 2, 3) and (0, 3, 4).
        for (int k = 2; k < c; ++k)
            AddTriangle(solid, v, 0, k - 1, k, swap);
        break;
    case 1:
    case 3:
        for (int k = 2; k < c; ++k)
        {
            // Each step along a strip reverses the winding, so odd k takes its first two points in
            // the other order: four points give (0, 1, 2) and (2, 1, 3).
            if (k % 2)
                AddTriangle(solid, v, k - 1, k - 2, k, swap);
            else
                AddTriangle(solid, v, k - 2, k - 1, k, swap);
        }
        break;
    default:
        break;
    }
}
} // namespace

int AddGroupAsSolid(CStlFile* target, CGroup3D* group, BOOL repair)
{
    if (!target || !group)
        return 1;
    CStlSolid* solid = target->solids.AddNew();
    for (const auto& part : group->parts)
        solid->facets.Append(part->facets);
    for (const auto& line : group->polylines)
        AddPolyline(solid, *line);
    if (repair)
        solid->facets.CheckAndRepair();
    // The facets were changed directly, so the cache is dropped last, after the repair.
    solid->InvalidateCache();
    return 1;
}

void SwapPoints3D(CPoint3D* a, CPoint3D* b)
{
    if (a && b)
        std::swap(*a, *b);
}
