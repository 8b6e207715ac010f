#pragma once
// Bridges (holding tabs) on the contours of a region, kept in its CAM attributes, and
// their snapping onto the passes of a toolpath.
#include "core/VertexList.h"
#include "platform/afx/AfxTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCadObject;
class CFile;
class CTransform2D;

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

    // The bridge bytes (BridgeRecord.cpp); the owner fields only in an undo image. Read
    // gives FALSE after message 64033 for a newer version; damaged bytes throw.
    void Write(CFile* f) const;
    BOOL Read(CFile* f);

    // Onto the nearest pass of the toolpath in the region's generated passes, a being the
    // toolpath's allowance + tool radius + 2 x tolerance (BridgeSnap.cpp). Stays unplaced
    // 1.2 x a or more away; a placed bridge keeps L/2 from the start of its pass. PassParam
    // is the segment index plus the position on the segment, so it grows along the pass.
    void SnapToPass(CCadObject* region, double a, int toolpathId);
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
    // Copies of the source's bridges carrying the owner's id and the source's height: what
    // an undo step keeps of the bridges it replaces.
    void AddUndoCopies(const CBridgeArray& src, int ownerId);
    // Selects the bridges whose anchor lies inside the rectangle of the two corners grown
    // by 0.001.
    void SelectInRect(const VERTEX& corner1, const VERTEX& corner2);
    // The index of the bridge whose anchor is nearest to (x, y); -1 for an empty array or
    // when a positive maxDistance is below the nearest distance (0 accepts any). With
    // select the picked bridge is selected, or its selection toggled while Shift is held.
    int PickNearest(double x, double y, double maxDistance, BOOL select, BOOL shiftHeld = FALSE);
    void SnapAll(CCadObject* region, double a, int toolpathId);
    // The unused placed bridge of the pass with the smallest PassParam, marked used; null
    // when none is left.
    CBridge* NextOnPass(int passId);

    // The anchors follow their region (BridgeTransforms.cpp); each moved bridge loses its
    // placement on a pass. A mirror line shorter than 1e-7 changes nothing.
    void MoveBy(double dx, double dy);
    void RotateAbout(const VERTEX& centre, double angle);
    void ScaleAbout(const VERTEX& base, double factor);
    void MirrorAbout(const VERTEX& p1, const VERTEX& p2);
    void ScaleXYAbout(const VERTEX& base, double sx, double sy);
    void TransformBy(const CTransform2D& t);

    // The array bytes: version, count, bridges, height. Read empties the array first; a
    // failing bridge stops before the height.
    void Write(CFile* f) const;
    BOOL Read(CFile* f);

    auto begin() const { return m_bridges.begin(); }
    auto end() const { return m_bridges.end(); }

    double Height = 1.0;

private:
    std::vector<std::unique_ptr<CBridge>> m_bridges;
};
