#pragma once
// CZoomHistory: the views the user has seen, newest first, so that Zoom Previous can go
// back to them. Near-duplicates are dropped; at most 101 entries are kept.
#include "core/RectD.h"

#include <deque>
#include <memory>

class CZoomHistoryEntry
{
public:
    CZoomHistoryEntry() = default;
    explicit CZoomHistoryEntry(const CRectD& r) : rect(r) {}
    virtual ~CZoomHistoryEntry() = default;

    // The same view when the four edges moved by less than 5 percent of the larger side
    // in sum.
    bool IsSameView(const CZoomHistoryEntry& other) const;

    CRectD rect;
};

class CZoomHistory
{
public:
    CZoomHistory() = default;
    virtual ~CZoomHistory() { RemoveAll(); }
    CZoomHistory(const CZoomHistory&) = delete;
    CZoomHistory& operator=(const CZoomHistory&) = delete;

    void RemoveAll() { m_entries.clear(); }
    bool IsEmpty() const { return m_entries.empty(); }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const CRectD& GetHead() const { return m_entries.front()->rect; }
    // Adds the rectangle as the newest entry unless it repeats the newest one.
    bool Record(const CRectD& rect);
    // The newest entry that differs from the current view; the entries equal to it are
    // dropped on the way. False when none is left.
    bool Previous(const CRectD& current, CRectD* out);
    // Previous would find a view other than the current one.
    bool HasPrevious(const CRectD& current) const;

private:
    std::deque<std::unique_ptr<CZoomHistoryEntry>> m_entries;
};
