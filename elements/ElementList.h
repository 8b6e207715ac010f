#pragma once
// CElementList: an owning list of the elements of one kind of a project, in order.
#include "core/PointerIterator.h"
#include "platform/afx/AfxTypes.h"

#include <memory>
#include <utility>
#include <vector>

class CProgetto;

template <class T> class CElementList
{
public:
    explicit CElementList(CProgetto* owner = nullptr) : Owner(owner) {}
    virtual ~CElementList() = default;
    CElementList(const CElementList&) = delete;
    CElementList& operator=(const CElementList&) = delete;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    // Null outside the list.
    T* GetAt(int index) const
    {
        return index >= 0 && index < GetSize() ? m_items[static_cast<size_t>(index)].get() : nullptr;
    }
    // The list takes the element over; null is refused.
    T* Add(std::unique_ptr<T> element)
    {
        if (!element)
            return nullptr;
        m_items.push_back(std::move(element));
        return m_items.back().get();
    }
    void RemoveAt(int index)
    {
        if (index >= 0 && index < GetSize())
            m_items.erase(m_items.begin() + index);
    }
    void RemoveAll() { m_items.clear(); }
    CPointerIterator<T> begin() const { return CPointerIterator<T>(m_items.begin()); }
    CPointerIterator<T> end() const { return CPointerIterator<T>(m_items.end()); }

    CProgetto* Owner = nullptr;

protected:
    // Each element's own step over the formers, in order; every element runs, the result is
    // true only when all succeeded (true for an empty list).
    BOOL ApplyEach()
    {
        BOOL ok = TRUE;
        for (const auto& e : m_items)
            if (!Owner || !e->Apply(*Owner))
                ok = FALSE;
        return ok;
    }

    std::vector<std::unique_ptr<T>> m_items;
};
