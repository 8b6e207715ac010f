#include "drawing/OwnedPtrArray.h"

INT_PTR COwnedPtrArray::Add(std::unique_ptr<CObject> item)
{
    m_items.push_back(std::move(item));
    return GetSize() - 1;
}

CObject* COwnedPtrArray::GetAt(INT_PTR index) const
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

std::unique_ptr<CObject> COwnedPtrArray::RemoveAt(INT_PTR index)
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    std::unique_ptr<CObject> item = std::move(m_items[static_cast<size_t>(index)]);
    m_items.erase(m_items.begin() + index);
    return item;
}

bool CSplineWorkBuffers::Allocate(int n)
{
    if (n <= 0)
        return false;
    for (auto& a : arrays)
        a = std::make_unique<double[]>(static_cast<size_t>(n));
    count = n;
    return true;
}
