#pragma once
// Bridges (holding tabs) on the contours of a region, kept in its CAM attributes.
// Data only here: snapping onto passes, transforms and the record bytes come with the
// toolpath code.
#include "drawing/VertexList.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBridge
{
public:
    virtual ~CBridge() = default;

    VERTEX Anchor;
    double Length = 1.0;
    std::int32_t Contour = -1; // -1 the outline, else the inner contour index
    BYTE Selected = 0;
    BYTE Placed = 0;
    VERTEX PassPoint;
    std::int32_t PassId = 0;
    std::int32_t PassSegment = 0;
    double PassParam = 0.0;
    std::int32_t Used = 0;
    std::int32_t OwnerId = 0;
    double OwnerHeight = 0.0;
};

class CBridgeArray
{
public:
    CBridgeArray() = default;
    CBridgeArray(const CBridgeArray&) = delete;
    CBridgeArray& operator=(const CBridgeArray&) = delete;

    int GetSize() const { return static_cast<int>(m_bridges.size()); }
    // Null outside the array.
    CBridge* GetAt(int index) const;
    int AddBridge(const VERTEX& anchor, double length, int contour, double height);
    CBridge* AddEmpty();
    int AddCopyOf(const CBridge& bridge);
    // Without append, empties this array first; takes the source's height.
    void Copy(const CBridgeArray& src, bool append);
    void RemoveAll() { m_bridges.clear(); }
    void SelectAll(bool select);
    int CountSelected() const;
    void ResetPlacement();
    void ResetUsed();

    auto begin() const { return m_bridges.begin(); }
    auto end() const { return m_bridges.end(); }

    double Height = 1.0;

private:
    std::vector<std::unique_ptr<CBridge>> m_bridges;
};
