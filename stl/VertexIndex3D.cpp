/*
 * Keeps vertices sorted by a comparison with a tolerance, so Find can bisect them and Insert can
 * put a new entry exactly where the failed search ended.
 */
#include "stl/VertexIndex3D.h"

#include <cmath>

int CompareVertexPositions(const CPoint3D& a, const CPoint3D& b)
{
    // An axis within the tolerance passes the decision on: differences of 0.000004, -0.5 and 3
    // give -1, from y.
    for (const double d : {a.x - b.x, a.y - b.y, a.z - b.z})
        if (std::fabs(d) > 0.00001)
            return d < 0 ? -1 : 1;
    return 0;
}

int CVertexIndex3D::Find(const CPoint3D& position, bool* found) const
{
    *found = false;
    int lo = 0, hi = GetSize() - 1;
    while (lo <= hi)
    {
        const int mid = lo + (hi - lo) / 2;
        const int rc = CompareVertexPositions(position, m_entries[static_cast<size_t>(mid)]->position);
        if (rc == 0)
        {
            *found = true;
            return mid;
        }
        if (rc < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    // An empty list skips the loop and gives 0.
    return lo;
}

void CVertexIndex3D::Insert(const CPoint3D& position, const CPoint3D& payload)
{
    bool found = false;
    const int at = Find(position, &found);
    if (found)
        return;
    auto entry = std::make_unique<VertexIndexEntry>();
    entry->position = position;
    entry->payload = payload;
    m_entries.insert(m_entries.begin() + at, std::move(entry));
}
