/*
 * Keeps the selected vertices in one vector ordered by entity id and then vertex index, with Find
 * as the binary search behind it. Insert asks Find for the position, so the order holds as long as
 * records enter through Insert and their two keys are left alone. The removal methods close the
 * gap without reordering. Records sit behind unique pointers, so a pointer from GetRecord survives
 * insertions and ends only when its own record is removed.
 */
#include "drawgeom/SelectedVertexArray.h"

CSelectedVertexArray::~CSelectedVertexArray() = default;

int CSelectedVertexArray::Find(int entityId, int vertexIndex, BOOL* found) const
{
    int lo = 0;
    int hi = static_cast<int>(GetSize()) - 1;
    int mid = hi / 2;
    int lastMid = mid;
    // An empty array skips the loop: hi is -1, mid is 0, and this negative start value makes the
    // result 0.
    long long d = -1;
    *found = FALSE;
    while (lo <= hi)
    {
        const SelectedVertex* r = GetRecord(mid);
        // The keys compare exactly; differences are wide enough for any two ints.
        d = static_cast<long long>(entityId) - r->entityId;
        if (d == 0)
            d = static_cast<long long>(vertexIndex) - r->vertexIndex;
        if (d == 0)
        {
            *found = TRUE;
            return mid;
        }
        if (d > 0)
            lo = mid + 1;
        else
            hi = mid - 1;
        lastMid = mid;
        mid = (lo + hi) / 2;
    }
    // The last probe was a neighbour of the gap, so its sign decides the side. With (1,0), (1,4),
    // (3,2), looking for (1,5) probes index 1, then index 2, where d is -2, and returns 2.
    return d > 0 ? lastMid + 1 : lastMid;
}

int CSelectedVertexArray::Insert(int entityId, int vertexIndex, const VERTEX& vertex)
{
    BOOL found = FALSE;
    const int index = Find(entityId, vertexIndex, &found);
    if (found)
        return -1;
    m_records.insert(m_records.begin() + index,
                     std::make_unique<SelectedVertex>(SelectedVertex{entityId, vertexIndex, vertex}));
    return index;
}

void CSelectedVertexArray::RemoveAt(INT_PTR index)
{
    // An index out of range is ignored.
    if (index < 0 || index >= GetSize())
        return;
    m_records.erase(m_records.begin() + index);
}

void CSelectedVertexArray::RemoveAll()
{
    m_records.clear();
}

void CSelectedVertexArray::RemoveByEntity(int entityId)
{
    // Runs from the back, so that a removal shifts only records already looked at.
    for (INT_PTR i = GetSize() - 1; i >= 0; --i)
        if (GetRecord(i)->entityId == entityId)
            RemoveAt(i);
}

void CSelectedVertexArray::RemoveIf(const std::function<bool(const SelectedVertex&)>& test)
{
    // After an erase the next record has moved to i, so i advances only when a record stays.
    for (size_t i = 0; i < m_records.size();)
        if (test(*m_records[i]))
            m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
}
