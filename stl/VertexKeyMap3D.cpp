/*
 * Groups facet corners by position: a point's text key leads to a number, and that number to the
 * list of corner codes.
 */
#include "stl/VertexKeyMap3D.h"

void CVertexKeyMap3D::Build(CFacetList3D& list)
{
    Clear();
    m_uses.reserve(2 * static_cast<size_t>(list.GetSize()));
    CBox3D box;
    list.GetBounds(&box);
    // The precision must be set before the first PointKey call, and Find later formats with the
    // same m_format.
    m_format.SetPrecision(box);
    const int n = list.GetSize();
    for (int f = 0; f < n; ++f)
    {
        const CFacet3D* facet = list.GetAt(f);
        for (int c = 0; c < 3; ++c)
        {
            const CPoint3D& p = facet->p[c];
            // GetSize() is the index the next list will get, which keeps keys and lists in step.
            const auto [it, inserted] = m_keys.try_emplace(m_format.PointKey(p.x, p.y, p.z), GetSize());
            if (inserted)
                m_uses.push_back(std::make_unique<UseList>());
            m_uses[static_cast<size_t>(it->second)]->push_back(EncodeUse(f, c));
        }
    }
}

const CVertexKeyMap3D::UseList* CVertexKeyMap3D::Find(const CPoint3D& point) const
{
    const auto it = m_keys.find(m_format.PointKey(point.x, point.y, point.z));
    return it == m_keys.end() ? nullptr : m_uses[static_cast<size_t>(it->second)].get();
}

void CVertexKeyMap3D::Clear()
{
    m_keys.clear();
    m_uses.clear();
}
