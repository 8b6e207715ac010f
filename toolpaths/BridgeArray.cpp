/*
 * Owns a list of bridges and handles their selection and their use along the passes. The bridges
 * are held by pointer, so one handed out stays valid while others are added. Selection works on
 * anchor points, while NextOnPass walks the placed bridges of a pass by marking them used, until
 * one of the resets clears the marks.
 */
#include "toolpaths/BridgeArray.h"

#include "core/RectD.h"

#include <cmath>

CBridge* CBridgeArray::GetAt(int index) const
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    return m_bridges[static_cast<size_t>(index)].get();
}

int CBridgeArray::AddBridge(const VERTEX& anchor, double length, int contour, double height)
{
    auto b = std::make_unique<CBridge>();
    b->Anchor = anchor;
    b->Length = length;
    b->Contour = contour;
    // The height belongs to the whole array, so each added bridge sets it for those already there
    // as well.
    Height = height;
    m_bridges.push_back(std::move(b));
    return GetSize() - 1;
}

CBridge* CBridgeArray::AddEmpty()
{
    m_bridges.push_back(std::make_unique<CBridge>());
    return m_bridges.back().get();
}

int CBridgeArray::AddCopyOf(const CBridge& bridge)
{
    m_bridges.push_back(std::make_unique<CBridge>(bridge));
    return GetSize() - 1;
}

void CBridgeArray::Copy(const CBridgeArray& src, bool append)
{
    // Copying onto itself would empty the source first or, when appending, grow the list while it
    // is being read.
    if (&src == this)
        return;
    if (!append)
        RemoveAll();
    Height = src.Height;
    for (const auto& b : src.m_bridges)
        AddCopyOf(*b);
}

void CBridgeArray::SelectAll(bool select)
{
    for (auto& b : m_bridges)
        b->Selected = select ? 1 : 0;
}

int CBridgeArray::CountSelected() const
{
    int n = 0;
    for (const auto& b : m_bridges)
        n += b->Selected ? 1 : 0;
    return n;
}

void CBridgeArray::ResetPlacement()
{
    for (auto& b : m_bridges)
    {
        b->Placed = 0;
        b->Used = 0;
    }
}

void CBridgeArray::ResetUsed()
{
    for (auto& b : m_bridges)
        b->Used = 0;
}

void CBridgeArray::AddUndoCopies(const CBridgeArray& src, int ownerId)
{
    // Gathered separately first, so that the source may be this same array. The source's height
    // travels in each copy, as this array's own stays unchanged.
    std::vector<CBridge> copies;
    for (const auto& b : src.m_bridges)
    {
        copies.push_back(*b);
        copies.back().OwnerId = ownerId;
        copies.back().OwnerHeight = src.Height;
    }
    for (const CBridge& b : copies)
        AddCopyOf(b);
}

void CBridgeArray::SelectInRect(const VERTEX& corner1, const VERTEX& corner2)
{
    const CRectD r(corner1, corner2);
    for (auto& b : m_bridges)
        if (r.PtInRect(b->Anchor.x, b->Anchor.y))
            b->Selected = 1;
}

int CBridgeArray::PickNearest(double x, double y, double maxDistance, BOOL select, BOOL shiftHeld)
{
    int best = -1;
    double bestDistance = 0.0;
    for (int i = 0; i < GetSize(); ++i)
    {
        const CBridge* b = GetAt(i);
        const double d = std::hypot(b->Anchor.x - x, b->Anchor.y - y);
        if (best < 0 || d < bestDistance)
        {
            best = i;
            bestDistance = d;
        }
    }
    // A limit of zero or less means no limit; a bridge exactly at the limit still counts.
    if (best < 0 || (maxDistance > 0 && maxDistance < bestDistance))
        return -1;
    if (select)
    {
        CBridge* b = GetAt(best);
        b->Selected = shiftHeld ? static_cast<BYTE>(!b->Selected) : BYTE(1);
    }
    return best;
}

void CBridgeArray::SnapAll(CCadObject* region, double a, int toolpathId)
{
    for (auto& b : m_bridges)
        b->SnapToPass(region, a, toolpathId);
}

// Hands out the unused bridge with the smallest parameter and marks it: 0.7 and 0.2 come as 0.2,
// 0.7, then null.
CBridge* CBridgeArray::NextOnPass(int passId)
{
    CBridge* next = nullptr;
    for (auto& b : m_bridges)
        if (!b->Used && b->Placed && b->PassId == passId && (!next || b->PassParam < next->PassParam))
            next = b.get();
    if (next)
        next->Used = 1;
    return next;
}
