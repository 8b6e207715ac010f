#include "elements/Part3D.h"

#include "elements/Solid3D.h"
#include "stl/VertexIndex3D.h"

void CPart3D::ComputeVertexNormals()
{
    CVertexIndex3D index;
    for (const auto& f : facets)
        for (const CPoint3D& c : f->p)
            index.Insert(c, CPoint3D());
    for (const auto& f : facets)
    {
        int at[3];
        bool all = true;
        for (int k = 0; k < 3 && all; ++k)
        {
            bool found = false;
            at[k] = index.Find(f->p[k], &found);
            all = found;
        }
        if (!all)
            continue;
        // Each corner records the other two in the facet's turning order.
        for (int k = 0; k < 3; ++k)
        {
            auto& n = index.GetAt(at[k])->neighbours;
            n.push_back(static_cast<unsigned int>(at[(k + 1) % 3]));
            n.push_back(static_cast<unsigned int>(at[(k + 2) % 3]));
        }
    }
    for (int i = 0; i < index.GetSize(); ++i)
    {
        VertexIndexEntry* e = index.GetAt(i);
        for (size_t k = 0; k + 1 < e->neighbours.size(); k += 2)
        {
            const CPoint3D& a = index.GetAt(static_cast<int>(e->neighbours[k]))->position;
            const CPoint3D& b = index.GetAt(static_cast<int>(e->neighbours[k + 1]))->position;
            // Minus the normal of (a, v, b) is the facet's own unit normal.
            const QVector3D n = -TriangleNormal(a, e->position, b);
            e->payload = e->payload + CPoint3D(n.x(), n.y(), n.z());
        }
    }
    for (const auto& f : facets)
        for (int k = 0; k < 3; ++k)
        {
            bool found = false;
            const int at = index.Find(f->p[k], &found);
            f->vertexNormals[k] = found ? index.GetAt(at)->payload : CPoint3D();
        }
}
