#pragma once
// CPolyline3D: a flat scene object, an ordered point list drawn as a triangle list, strip or
// fan, and CPolylineList3D, the owning list of them. Only the record the outline extrusion
// fills lives here; the display data belongs to the 3D scene.
#include "core/DataBlock.h"
#include "core/Point3D.h"
#include "core/PointList3D.h"
#include "core/Transform3D.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <QVector3D>

#include <cstdint>
#include <memory>
#include <vector>

// The unit normal (b - a) x (c - a), computed in float; zero for corners on one line.
QVector3D TriangleNormal(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c);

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
    std::int32_t drawPass = 0;
    CTransform3D transform;
    CPointList3D lineStarts, lineEnds;
    // Edge lines in the object colour instead of black.
    std::int32_t edgesColoured = 0;
    std::int32_t highlighted = 0;

    // Drawing data: 28 bytes a vertex (position, normal, colour 0xAARRGGBB) and 24 a line.
    static constexpr int kVertexBytes = 28;
    static constexpr int kLineBytes = 24;
    // Vertex count x 28; a count of 0 is first set to the number of points.
    std::size_t GetVertexDataSize();
    // Line count x 24; a count of 0 is first set to the number of line starts.
    std::size_t GetLineDataSize();
    // One vertex per point with the normal of the mode's rule; false without memory.
    bool BuildVertexData(int alpha);
    bool BuildLineData();
    // The colour slot of every cached vertex for the alpha (red while highlighted).
    void SetAlphaColours(int alpha);
    // Cached data freed and both counts back to 0.
    void FreeDrawingData();
    // The primitives the mode draws from the vertex count (list: count / 3, strip and fan:
    // count - 2, none for other modes or too few vertices).
    int GetPrimitiveCount();

    std::int32_t vertexCount = 0;
    std::int32_t lineCount = 0;
    CDataBlock vertexData;
    CDataBlock lineData;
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
    auto rbegin() const { return m_items.rbegin(); }
    auto rend() const { return m_items.rend(); }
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
