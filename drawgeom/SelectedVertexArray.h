#pragma once
// The vertices selected in a CAD or CAM view, sorted by entity id and then vertex index so
// that a vertex is found, added or dropped by binary search. Each record keeps a copy of
// the vertex as it was when selected; the array owns the records.
#include "core/VertexList.h"
#include "platform/afx/AfxTypes.h"

#include <functional>
#include <memory>
#include <vector>

struct SelectedVertex
{
    int entityId;
    int vertexIndex;
    VERTEX vertex;
};

class CSelectedVertexArray
{
public:
    CSelectedVertexArray() = default;
    ~CSelectedVertexArray();
    CSelectedVertexArray(const CSelectedVertexArray&) = delete;
    CSelectedVertexArray& operator=(const CSelectedVertexArray&) = delete;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_records.size()); }
    bool IsEmpty() const { return m_records.empty(); }
    // The index must be valid.
    SelectedVertex* GetRecord(INT_PTR index) const { return m_records[static_cast<size_t>(index)].get(); }
    // With found TRUE the index of the record, with found FALSE where it would go.
    int Find(int entityId, int vertexIndex, BOOL* found) const;
    // -1 when the pair is present; otherwise the index of the new record.
    int Insert(int entityId, int vertexIndex, const VERTEX& vertex);
    void RemoveAt(INT_PTR index);
    void RemoveAll();
    void RemoveByEntity(int entityId);
    // Removes, front to back, every record the test is true for.
    void RemoveIf(const std::function<bool(const SelectedVertex&)>& test);

private:
    std::vector<std::unique_ptr<SelectedVertex>> m_records;
};
