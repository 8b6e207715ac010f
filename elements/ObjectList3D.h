/*
 * Holds each object through its own unique_ptr, so a pointer returned by AddNew or GetAt stays
 * valid while the vector grows, and dies when DeleteAt or RemoveAll drops the object.
 */
#pragma once
// CObjectList3D: the owning list of one kind of 3D scene object, new objects appended with
// their defaults.
#include <cstddef>
#include <memory>
#include <vector>

template <class T> class CObjectList3D
{
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    std::size_t size() const { return m_items.size(); }
    // Null outside the list.
    T* GetAt(int index) const
    {
        // The sign is tested before the cast, which would turn -1 into a huge index.
        return index >= 0 && index < GetSize() ? m_items[static_cast<size_t>(index)].get() : nullptr;
    }
    // Unchecked, unlike GetAt: index must be below size().
    const std::unique_ptr<T>& operator[](std::size_t index) const { return m_items[index]; }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    auto rbegin() const { return m_items.rbegin(); }
    auto rend() const { return m_items.rend(); }
    bool empty() const { return m_items.empty(); }
    T* AddNew()
    {
        m_items.push_back(std::make_unique<T>());
        return m_items.back().get();
    }
    // Later objects move down one index, so a loop that deletes should run from the end.
    void DeleteAt(int index)
    {
        if (index >= 0 && index < GetSize())
            m_items.erase(m_items.begin() + index);
    }
    void RemoveAll() { m_items.clear(); }
    // T needs a mirrorX field only if this is called.
    void SetDrawMirrorX(int flag)
    {
        for (const auto& o : m_items)
            o->mirrorX = flag;
    }
    void SetDrawMirrorY(int flag)
    {
        for (const auto& o : m_items)
            o->mirrorY = flag;
    }

private:
    std::vector<std::unique_ptr<T>> m_items;
};
