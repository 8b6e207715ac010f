#pragma once
// CGVKCurvesView: a container that shows entities another container owns (the entities a
// drawing pass collects for snapping). It owns none of them and adds none of its own; the
// copies it is asked to keep go to the owning container it holds.
#include "platform/afx/AfxTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCadObject;
class CGVKCurves;

class CGVKCurvesView
{
public:
    // Holds at most capacity entities.
    explicit CGVKCurvesView(int capacity);
    ~CGVKCurvesView();
    CGVKCurvesView(const CGVKCurvesView&) = delete;
    CGVKCurvesView& operator=(const CGVKCurvesView&) = delete;

    // The pointer itself, or with copy a copy kept in the owning container; the index, or
    // -1 when the view is full.
    int AddPointer(CCadObject* obj, BOOL copy);
    // Forgets every pointer and frees the copies.
    void RemoveAll();

    int GetSize() const { return static_cast<int>(m_objects.size()); }
    // Null outside the view.
    CCadObject* GetAt(int index) const;
    CCadObject* operator[](int index) const { return GetAt(index); }
    auto begin() const { return m_objects.begin(); }
    auto end() const { return m_objects.end(); }
    // The container that owns the copies.
    CGVKCurves* GetLinked() const { return m_linked.get(); }
    int GetCapacity() const { return m_capacity; }

private:
    std::int32_t m_capacity;
    std::vector<CCadObject*> m_objects;
    std::unique_ptr<CGVKCurves> m_linked;
};
