#pragma once
// CVertexEditList: per grip of a drag, up to two points worked out once and then reused, so
// that every move of the drag (and every entity sharing the grip) bends its arcs through
// the middles they had when the drag began. The user sets the current index before each
// call; Get and Mark read and set the entry of that index.
#include "core/VertexList.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/Array.h"

class CVertexEditList
{
public:
    CVertexEditList() = default;
    virtual ~CVertexEditList();
    CVertexEditList(const CVertexEditList&) = delete;
    CVertexEditList& operator=(const CVertexEditList&) = delete;

    void RemoveAll();
    // One more entry: both flags 0, both points (0, 0, flag 1).
    void AddEmpty();
    INT_PTR GetSize() const { return m_flagsA.GetSize(); }
    // The flag and the point of the current index; null (flag 0) outside the entries.
    VERTEX* GetA(int* flag);
    void MarkA();
    VERTEX* GetB(int* flag);
    void MarkB();

    int current = 0;

private:
    bool InRange() const { return current >= 0 && current < m_flagsA.GetSize(); }

    CArray<int> m_flagsA;
    CArray<int> m_flagsB;
    CVertexList m_pointsA;
    CVertexList m_pointsB;
};
