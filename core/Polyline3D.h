#pragma once
// CPolyline3D: a flat scene object, an ordered point list drawn as a triangle list, strip or
// fan, and CPolylineList3D, the owning list of them. Only the record the outline extrusion
// fills lives here; the display data belongs to the 3D scene.
#include "core/Point3D.h"
#include "core/PointList3D.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <cstdint>
#include <memory>
#include <vector>

class CPolyline3D
{
public:
    CPolyline3D() = default;
    CPolyline3D(const CPolyline3D&) = delete;
    CPolyline3D& operator=(const CPolyline3D&) = delete;

    CString name = "Unnamed";
    // The caller's number for the object (the extrusion's tag).
    std::int32_t tag = 0;
    std::int32_t visible = 1;
    COLORREF color = 0;
    CPointList3D vertices;
    // 0 triangle list, 1 triangle strip, 2 triangle fan, 3 strip with normals per vertex.
    std::int32_t mode = 0;
    // The orientation flag: 0 keeps the winding of the points as the mode gives it; the
    // extrusion's caps use it as their facing.
    std::int32_t flip = 0;
    std::int32_t doubleSided = 1;
    std::int32_t cullCounterClockwise = 1;
    // Non-zero: every vertex uses the stored normal.
    std::int32_t fixedNormal = 0;
    CPoint3D normal;
    // Also drawn with the first (second) coordinate negated.
    std::int32_t mirrorX = 0;
    std::int32_t mirrorY = 0;
    // 1 for the inner face of a sheeting body.
    std::int32_t innerMark = 0;
    // What produced the object (the sheeting previews: 0 upper, 1 lower, 2 sides); -1 new.
    std::int32_t sourceId = -1;
};

class CPolylineList3D
{
public:
    CPolylineList3D() = default;
    CPolylineList3D(const CPolylineList3D&) = delete;
    CPolylineList3D& operator=(const CPolylineList3D&) = delete;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    CPolyline3D* GetAt(int index) const
    {
        return index >= 0 && index < GetSize() ? m_items[static_cast<size_t>(index)].get() : nullptr;
    }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    // A new polyline with the defaults, appended.
    CPolyline3D* AddNew()
    {
        m_items.push_back(std::make_unique<CPolyline3D>());
        return m_items.back().get();
    }
    void RemoveAll() { m_items.clear(); }
    void DeleteAt(int index)
    {
        if (index >= 0 && index < GetSize())
            m_items.erase(m_items.begin() + index);
    }

private:
    std::vector<std::unique_ptr<CPolyline3D>> m_items;
};
