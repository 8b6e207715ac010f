#include "toolpaths/BridgeArray.h"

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
