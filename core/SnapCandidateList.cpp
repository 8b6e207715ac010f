/*
 * Keeps the snap points found recently, each with an expiry second, and picks the one nearest to a
 * given point. AddCandidate looks up an existing entry through FindByKind and either updates it or
 * appends a new one, so repeated finds do not pile up. The options decide the lifetimes, the
 * movement tolerance and whether entries are told apart by id as well as kind. Additions, removals
 * and noticeable moves set m_changed, which stays set until SetChanged resets it. Entries past
 * their expiry stay in the list until RemoveExpired is called.
 */
#include "core/SnapCandidateList.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/SnapClock.h"

#include <cmath>
#include <limits>

namespace
{
bool UsesExtendedLifetime(int kind)
{
    return kind == SNAP_CENTER || kind == SNAP_EXTENDED_INTERSECTION ||
           kind == SNAP_EXTENDED_SELF_INTERSECTION;
}

// The kinds for which the candidate nearer to the cursor wins.
bool IsPointKind(int kind)
{
    switch (kind)
    {
    case SNAP_END_POINT:
    case SNAP_MID_POINT:
    case SNAP_QUADRANT:
    case SNAP_INTERSECTION:
    case SNAP_TANGENT:
    case SNAP_NEAREST:
    case SNAP_NODE:
    case SNAP_INSERTION:
    case SNAP_VERTEX:
        return true;
    default:
        return false;
    }
}

std::int64_t LifetimeOf(int kind)
{
    // The options are read when a candidate is stored or refreshed, so a changed lifetime does not
    // affect expiries already set.
    return UsesExtendedLifetime(kind) ? g_Opzioni.m_iSecondiDiVitaOSnapElementsFar
                                      : g_Opzioni.m_iSecondiDiVitaOSnapElements;
}

double DistanceOrInfinity(double ax, double ay, double bx, double by)
{
    const double d = std::hypot(ax - bx, ay - by);
    // An undefined distance counts as infinitely far. If the reference point is undefined, both
    // distances are infinite, neither is less, and the new point replaces the stored one.
    return std::isfinite(d) ? d : std::numeric_limits<double>::infinity();
}
} // namespace

CSnapCandidate::CSnapCandidate(double px, double py, int k, int entityId, const CSnapCallerData& callerData)
    : x(px), y(py), kind(k), id(entityId), expiry(SnapNowSeconds() + LifetimeOf(k)), data(callerData)
{
}

CSnapCandidateList::~CSnapCandidateList() = default;

const CSnapCandidate* CSnapCandidateList::GetAt(int index) const
{
    return index >= 0 && index < GetSize() ? m_items[static_cast<size_t>(index)].get() : nullptr;
}

int CSnapCandidateList::AddCandidate(double refX, double refY, double x, double y, int kind, int id,
                                     const CSnapCallerData& data)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return -1;
    // With multiple points off the id is ignored, so there is one candidate per kind, and an
    // update may hand it to another entity.
    const int found = FindByKind(kind, id);
    if (found < 0)
    {
        auto c = std::make_unique<CSnapCandidate>(x, y, kind, id, data);
        // A new parallel candidate lasts an hour instead of the configured lifetime.
        if (kind == SNAP_PARALLEL)
            c->expiry = SnapNowSeconds() + 3600;
        m_items.push_back(std::move(c));
        m_changed = 1;
        return GetSize() - 1;
    }
    CSnapCandidate& c = *m_items[static_cast<size_t>(found)];
    // With the stored point 2 away and the new one 5 away, nothing changes, not even the expiry.
    // At equal distances the new point wins.
    if (IsPointKind(kind) && DistanceOrInfinity(refX, refY, c.x, c.y) < DistanceOrInfinity(refX, refY, x, y))
        return -1;
    const double tol = g_Opzioni.m_dTollUnits;
    // Shifts within the tolerance on both axes are stored without raising the flag, so merely
    // refreshing a point does not count as a change.
    if (std::fabs(c.x - x) > tol || std::fabs(c.y - y) > tol)
        m_changed = 1;
    c.x = x;
    c.y = y;
    c.id = id;
    c.data = data;
    c.expiry = SnapNowSeconds() + LifetimeOf(kind);
    return found;
}

int CSnapCandidateList::FindByKind(int kind, int id) const
{
    const bool perEntity = g_Opzioni.m_bAbilitaMultiOSnap != 0;
    for (int i = 0; i < GetSize(); ++i)
    {
        const CSnapCandidate& c = *m_items[static_cast<size_t>(i)];
        if (c.kind == kind && (!perEntity || c.id == id))
            return i;
    }
    return -1;
}

void CSnapCandidateList::RemoveAt(int index)
{
    if (index < 0 || index >= GetSize())
        return;
    m_items.erase(m_items.begin() + index);
    m_changed = 1;
}

void CSnapCandidateList::RemoveAll()
{
    m_items.clear();
    m_changed = 1;
}

void CSnapCandidateList::RemoveExpired()
{
    const std::int64_t now = SnapNowSeconds();
    // Runs backwards because RemoveAt shifts the later entries down. A candidate stored at second
    // 10 with lifetime 3 goes at second 13.
    for (int i = GetSize() - 1; i >= 0; --i)
        if (now >= m_items[static_cast<size_t>(i)]->expiry)
            RemoveAt(i);
}

void CSnapCandidateList::RemoveKind()
{
    for (int i = 0; i < GetSize(); ++i)
        if (m_items[static_cast<size_t>(i)]->kind == SNAP_PARALLEL &&
            m_items[static_cast<size_t>(i)]->id == 1)
        {
            RemoveAt(i);
            // Stops at the first match, so the indexes shifted by the removal are not used again.
            return;
        }
}

bool CSnapCandidateList::FindNearest(double* x, double* y, double maxDistance, int* kind, int* id) const
{
    if (kind)
        *kind = 0;
    const CSnapCandidate* best = nullptr;
    // Starting from maxDistance makes the limit and the search one comparison. The point is
    // overwritten only after the loop, since each distance is measured from it.
    double bestDistance = maxDistance;
    for (const auto& c : m_items)
    {
        if (c->kind == SNAP_PARALLEL)
            continue;
        const double d = std::hypot(c->x - *x, c->y - *y);
        if (d < bestDistance)
        {
            bestDistance = d;
            best = c.get();
        }
    }
    if (!best)
        return false;
    *x = best->x;
    *y = best->y;
    if (kind)
        *kind = best->kind;
    if (id)
        *id = best->id;
    return true;
}

CString GetSnapKindName(int kind)
{
    static const char* const names[kSnapKindCount] = {
        "End point Snap",
        "Mid point Snap",
        "Center Snap",
        "Quadrant Snap",
        "Intersection Snap",
        "Perpendicolar Snap",
        "Tangent Snap",
        "Nearest Snap",
        "Extended intersection Snap",
        "Extended self-intersection Snap",
        "Node Snap",
        "Insertion Snap",
        "Vertex Snap",
        "Extension Snap",
        "Parallel Snap",
        "Deferred Perpendicular Snap",
        "Deferred Tangent Snap",
    };
    // The names stand in the order of the bits: kind 4 is 1 << 2 and gives names[2]. Zero or
    // combined bits match nothing.
    for (int i = 0; i < kSnapKindCount; ++i)
        if (kind == (1 << i))
            return names[i];
    return CString();
}
