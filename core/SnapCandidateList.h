#pragma once
// CSnapCandidateList: the object-snap points found recently, kept for their lifetime so that
// they stay shown and usable after the cursor has left them. One list per entity container;
// the snap search fills and prunes it, the views draw it and snap to it.
#include "platform/afx/String.h"

#include <cstdint>
#include <memory>
#include <vector>

// Snap kinds: one bit each.
enum SnapKind : int
{
    SNAP_END_POINT = 0x1,
    SNAP_MID_POINT = 0x2,
    SNAP_CENTER = 0x4,
    SNAP_QUADRANT = 0x8,
    SNAP_INTERSECTION = 0x10,
    SNAP_PERPENDICULAR = 0x20,
    SNAP_TANGENT = 0x40,
    SNAP_NEAREST = 0x80,
    SNAP_EXTENDED_INTERSECTION = 0x100,
    SNAP_EXTENDED_SELF_INTERSECTION = 0x200,
    SNAP_NODE = 0x400,
    SNAP_INSERTION = 0x800,
    SNAP_VERTEX = 0x1000,
    SNAP_EXTENSION = 0x2000,
    SNAP_PARALLEL = 0x4000,
    SNAP_DEFERRED_PERPENDICULAR = 0x8000,
    SNAP_DEFERRED_TANGENT = 0x10000,
};
inline constexpr int kSnapKindCount = 17;
inline constexpr int kSnapAllKinds = 0x1FFFF;

// What the snap search stores with a point and reads back: two ints and sixteen words.
struct CSnapCallerData
{
    std::int32_t ints[2] = {0, 0};
    double values[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};
static_assert(sizeof(CSnapCallerData) == 18 * 4, "eighteen 32-bit words");

struct CSnapCandidate
{
    // The expiry is now plus the extended lifetime for the kinds 4, 256 and 512, plus the
    // lifetime for the others.
    CSnapCandidate(double x, double y, int kind, int id, const CSnapCallerData& data);

    double x = 0, y = 0;
    int kind = 0;
    int id = 0;
    std::int64_t expiry = 0; // whole seconds of the snap clock
    CSnapCallerData data;
};

class CSnapCandidateList
{
public:
    CSnapCandidateList() = default;
    virtual ~CSnapCandidateList();
    CSnapCandidateList(const CSnapCandidateList&) = delete;
    CSnapCandidateList& operator=(const CSnapCandidateList&) = delete;

    int GetSize() const { return static_cast<int>(m_items.size()); }
    // Null outside the list.
    const CSnapCandidate* GetAt(int index) const;

    // The index of the added or updated candidate; -1 when nothing was stored (an undefined
    // point, or a point kind whose stored point is nearer to the reference point).
    int AddCandidate(double refX, double refY, double x, double y, int kind, int id,
                     const CSnapCallerData& data = {});
    // The first candidate of the kind (and of the id with multiple points on), or -1.
    int FindByKind(int kind, int id) const;
    void RemoveAt(int index);
    void RemoveAll();
    void RemoveExpired();
    // Removes the parallel-snap candidate (kind 16384, id 1).
    void RemoveKind();
    // The candidate nearest to the point and strictly nearer than maxDistance, parallel snaps
    // left out; on success the point becomes the candidate's. kind is 0 when none is found.
    bool FindNearest(double* x, double* y, double maxDistance, int* kind, int* id) const;

    int GetChanged() const { return m_changed; }
    void SetChanged(int changed) { m_changed = changed; }

private:
    std::vector<std::unique_ptr<CSnapCandidate>> m_items;
    int m_changed = 0;
};

// The display name of a single kind bit; empty for any other value.
CString GetSnapKindName(int kind);
