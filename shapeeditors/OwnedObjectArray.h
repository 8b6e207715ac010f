#pragma once
// COwnedObjectArray: a pointer array that owns its items and deletes them through their
// virtual destructor when it is emptied or destroyed.
#include <memory>
#include <vector>

template <class T> class COwnedObjectArray
{
public:
    COwnedObjectArray() = default;
    COwnedObjectArray(const COwnedObjectArray&) = delete;
    COwnedObjectArray& operator=(const COwnedObjectArray&) = delete;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    T* GetAt(int index) const
    {
        return index >= 0 && index < GetSize() ? m_items[static_cast<size_t>(index)].get() : nullptr;
    }
    T* Add(std::unique_ptr<T> item)
    {
        m_items.push_back(std::move(item));
        return m_items.back().get();
    }
    void RemoveAll() { m_items.clear(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<T>> m_items;
};
