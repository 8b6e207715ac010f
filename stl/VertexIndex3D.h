#pragma once
// CVertexIndex3D: vertex positions kept sorted (x, then y, then z), positions within
// 0.00001 on every axis being one vertex; each entry has a payload point and a list of
// numbers its user appends (for a mesh: the other two corners of every triangle there).
#include "core/Point3D.h"

#include <memory>
#include <vector>

struct VertexIndexEntry
{
    CPoint3D position;
    CPoint3D payload;
    std::vector<unsigned int> neighbours;
};

// -1, 0 or +1 by the first axis that differs by more than 0.00001.
int CompareVertexPositions(const CPoint3D& a, const CPoint3D& b);

class CVertexIndex3D
{
public:
    CVertexIndex3D() = default;
    CVertexIndex3D(const CVertexIndex3D&) = delete;
    CVertexIndex3D& operator=(const CVertexIndex3D&) = delete;

    // The entry's index (found) or where it would be inserted.
    int Find(const CPoint3D& position, bool* found) const;
    // Nothing when the position is there already.
    void Insert(const CPoint3D& position, const CPoint3D& payload);
    void RemoveAll() { m_entries.clear(); }
    int GetSize() const { return static_cast<int>(m_entries.size()); }
    VertexIndexEntry* GetAt(int index) const { return m_entries[static_cast<size_t>(index)].get(); }

private:
    std::vector<std::unique_ptr<VertexIndexEntry>> m_entries;
};
