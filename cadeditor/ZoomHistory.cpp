/*
 * Keeps a list of view rectangles with the newest in front and compares views by tolerance, so
 * small shifts do not count as new views.
 */
#include "cadeditor/ZoomHistory.h"

#include <algorithm>
#include <cmath>

namespace
{
double LargerSide(const CRectD& r)
{
    const double w = std::fabs(r.Width());
    const double h = std::fabs(r.Height());
    return h >= w ? h : w;
}
} // namespace

bool CZoomHistoryEntry::IsSameView(const CZoomHistoryEntry& other) const
{
    // A 100 by 50 view moved right by 1 shifts two edges, so d is 2 and d / s is 0.02: the same
    // view. Moved by 3 it gives 0.06, a different one.
    const double d = std::fabs(other.rect.left - rect.left) + std::fabs(other.rect.top - rect.top) +
                     std::fabs(other.rect.right - rect.right) + std::fabs(other.rect.bottom - rect.bottom);
    if (d < 1e-7)
        return true;
    const double s = std::max(LargerSide(rect), LargerSide(other.rect));
    return !(s >= 1e-7 && d / s >= 0.05);
}

bool CZoomHistory::Record(const CRectD& rect)
{
    auto entry = std::make_unique<CZoomHistoryEntry>(rect);
    if (!m_entries.empty() && m_entries.front()->IsSameView(*entry))
        return false;
    // Tested before the new entry goes in, so the oldest is dropped once 101 are held.
    if (m_entries.size() > 100)
        m_entries.pop_back();
    m_entries.push_front(std::move(entry));
    return true;
}

bool CZoomHistory::Previous(const CRectD& current, CRectD* out)
{
    const CZoomHistoryEntry now(current);
    while (!m_entries.empty())
    {
        *out = m_entries.front()->rect;
        // The entry found stays in the list; it is dropped by a later call made with that view as
        // the current one.
        if (!m_entries.front()->IsSameView(now))
            return true;
        m_entries.pop_front();
    }
    return false;
}

bool CZoomHistory::HasPrevious(const CRectD& current) const
{
    const CZoomHistoryEntry now(current);
    for (const auto& entry : m_entries)
        if (!entry->IsSameView(now))
            return true;
    return false;
}
