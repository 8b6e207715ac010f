#pragma once
// CPart3D: a faceted surface of the 3D scene with smooth per-corner normals (the fuselage
// pieces the project triangulates itself); CPartList3D owns them.
#include "core/PointList3D.h"
#include "core/Transform3D.h"
#include "elements/SceneObject3D.h"
#include "platform/afx/AfxTypes.h"
#include "stl/FacetList3D.h"

#include <memory>
#include <vector>

class CPart3D : public CSceneObject3D
{
public:
    // Every corner gets the sum of the unit normals of the facets around its position.
    void ComputeVertexNormals();

    COLORREF color = 0;
    CFacetList3D facets;
    int doubleSided = 1;
    int mirrorX = 0;
    int mirrorY = 0;
    // 1 for the inner face of a sheeting body.
    int innerMark = 0;
    CTransform3D transform;
    CPointList3D lineStarts, lineEnds;
    int highlighted = 0;
};

class CPartList3D
{
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    CPart3D* GetAt(int index) const
    {
        return index >= 0 && index < GetSize() ? m_items[static_cast<size_t>(index)].get() : nullptr;
    }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    bool empty() const { return m_items.empty(); }
    CPart3D* AddNew()
    {
        m_items.push_back(std::make_unique<CPart3D>());
        return m_items.back().get();
    }
    void DeleteAt(int index)
    {
        if (index >= 0 && index < GetSize())
            m_items.erase(m_items.begin() + index);
    }
    void RemoveAll() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<CPart3D>> m_items;
};
