// The list of recent snap candidates: lifetimes on a fake clock, the nearer point of a
// point kind winning, the changed flag and the nearest-candidate query.
#include "core/SnapCandidateList.h"
#include "FakeSnapClock.h"
#include "core/Globals.h"
#include "core/Opzioni.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Gives each test fixed lifetimes, multiple points switched on and a tolerance of 0.02, and puts
// the global options back afterwards. The lists are not handed the clock, so a fake clock has to
// exist before candidates are added.
class SnapCandidateListTest : public ::testing::Test
{
protected:
    // The old values are copied in the initialiser list, before the body overwrites them.
    SnapCandidateListTest() : m_saved(g_Opzioni)
    {
        g_Opzioni.m_iSecondiDiVitaOSnapElements = 2;
        g_Opzioni.m_iSecondiDiVitaOSnapElementsFar = 4;
        g_Opzioni.m_bAbilitaMultiOSnap = 1;
        g_Opzioni.m_dTollUnits = 0.02;
    }
    ~SnapCandidateListTest() override
    {
        g_Opzioni.m_iSecondiDiVitaOSnapElements = m_saved.m_iSecondiDiVitaOSnapElements;
        g_Opzioni.m_iSecondiDiVitaOSnapElementsFar = m_saved.m_iSecondiDiVitaOSnapElementsFar;
        g_Opzioni.m_bAbilitaMultiOSnap = m_saved.m_bAbilitaMultiOSnap;
        g_Opzioni.m_dTollUnits = m_saved.m_dTollUnits;
    }
    CFakeSnapClock clock;
    CSnapCandidateList list;

private:
    // Holds copies of just the four options that these tests change. A test that changes another
    // option has to add it here and in the destructor.
    struct Saved
    {
        explicit Saved(const COpzioni& o)
            : m_iSecondiDiVitaOSnapElements(o.m_iSecondiDiVitaOSnapElements),
              m_iSecondiDiVitaOSnapElementsFar(o.m_iSecondiDiVitaOSnapElementsFar),
              m_bAbilitaMultiOSnap(o.m_bAbilitaMultiOSnap), m_dTollUnits(o.m_dTollUnits)
        {
        }
        int m_iSecondiDiVitaOSnapElements, m_iSecondiDiVitaOSnapElementsFar, m_bAbilitaMultiOSnap;
        double m_dTollUnits;
    } m_saved;
};
} // namespace

TEST_F(SnapCandidateListTest, LifetimesByKind)
{
    // Both times count from the creation of the candidate, which is removed as soon as its age
    // reaches the lifetime: with 2 seconds set, it is there after 1 and gone after 2.
    struct Case
    {
        int kind;
        int thereAfter; // seconds: still there
        int goneAfter;  // seconds: removed
    };
    const Case cases[] = {
        {SNAP_END_POINT, 1, 2},             // the lifetime
        {SNAP_CENTER, 3, 4},                // the extended lifetime
        {SNAP_EXTENDED_INTERSECTION, 3, 4}, // the extended lifetime
        {SNAP_PARALLEL, 3599, 3600},        // an hour from its creation
    };
    for (const Case& c : cases)
    {
        // Each case has its own clock and list, so no time carries over from the case before.
        CFakeSnapClock local;
        CSnapCandidateList l;
        ASSERT_EQ(l.AddCandidate(0, 0, 1, 1, c.kind, 1), 0);
        local.AdvanceSeconds(c.thereAfter);
        l.RemoveExpired();
        EXPECT_EQ(l.GetSize(), 1) << "kind " << c.kind;
        // The clock has already moved by the first time, so only the difference is added: 3599 + 1
        // = 3600.
        local.AdvanceSeconds(c.goneAfter - c.thereAfter);
        l.RemoveExpired();
        EXPECT_EQ(l.GetSize(), 0) << "kind " << c.kind;
    }
}

TEST_F(SnapCandidateListTest, ParallelUpdateGetsOnlyThePlainLifetime)
{
    ASSERT_EQ(list.AddCandidate(0, 0, 0, 0, SNAP_PARALLEL, 1), 0);
    // The second call updates the candidate at index 0 instead of adding one. The update replaces
    // the hour of a new parallel candidate with the plain 2 seconds.
    EXPECT_EQ(list.AddCandidate(0, 0, 1, 0, SNAP_PARALLEL, 1), 0);
    clock.AdvanceSeconds(2);
    list.RemoveExpired();
    EXPECT_EQ(list.GetSize(), 0);
}

TEST_F(SnapCandidateListTest, FartherEndPointOfTheSameEntityIsRefusedACentreAlwaysReplaces)
{
    ASSERT_EQ(list.AddCandidate(0, 0, 1, 0, SNAP_END_POINT, 7), 0);
    // The arguments are the cursor, the point, the kind and the entity. A point 5 away from the
    // cursor loses to the stored one at 1, and the refusal is reported as -1 instead of an index.
    EXPECT_EQ(list.AddCandidate(0, 0, 5, 0, SNAP_END_POINT, 7), -1);
    EXPECT_DOUBLE_EQ(list.GetAt(0)->x, 1);
    EXPECT_EQ(list.AddCandidate(0, 0, 0.5, 0, SNAP_END_POINT, 7), 0) << "a nearer one replaces";
    EXPECT_DOUBLE_EQ(list.GetAt(0)->x, 0.5);

    // The same entity with another kind gets an entry of its own, at index 1.
    ASSERT_EQ(list.AddCandidate(0, 0, 1, 1, SNAP_CENTER, 7), 1);
    // A centre is replaced even by a point farther from the cursor.
    EXPECT_EQ(list.AddCandidate(0, 0, 9, 9, SNAP_CENTER, 7), 1);
    EXPECT_DOUBLE_EQ(list.GetAt(1)->x, 9);

    // Another entity has a candidate of its own with multiple points on, shares one without.
    EXPECT_EQ(list.AddCandidate(0, 0, 5, 0, SNAP_END_POINT, 8), 2);
    g_Opzioni.m_bAbilitaMultiOSnap = 0;
    // With multiple points off, the new entity competes with the end points already stored. At
    // distance 7 it is farther than both, 0.5 and 5, so nothing is added.
    EXPECT_EQ(list.AddCandidate(0, 0, 7, 0, SNAP_END_POINT, 9), -1);
    EXPECT_EQ(list.GetSize(), 3);
}

TEST_F(SnapCandidateListTest, MoveBelowTheToleranceLeavesTheChangedFlag)
{
    ASSERT_EQ(list.AddCandidate(0, 0, 1, 1, SNAP_CENTER, 1), 0);
    EXPECT_EQ(list.GetChanged(), 1);
    // Adding has set the flag, and it stays set until a caller resets it.
    list.SetChanged(0);
    // The move of 0.01 is below the tolerance of 0.02, so the flag stays at 0.
    EXPECT_EQ(list.AddCandidate(0, 0, 1.01, 1, SNAP_CENTER, 1), 0);
    EXPECT_EQ(list.GetChanged(), 0);
    EXPECT_DOUBLE_EQ(list.GetAt(0)->x, 1.01) << "the point is still updated";
    // This time the point moves by 0.04 from the stored 1.01, which is above the tolerance.
    EXPECT_EQ(list.AddCandidate(0, 0, 1.05, 1, SNAP_CENTER, 1), 0);
    EXPECT_EQ(list.GetChanged(), 1);
}

TEST_F(SnapCandidateListTest, UndefinedPointsAreRefused)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN or infinity in either coordinate is enough for a refusal.
    for (const auto& p : {std::pair{nan, 0.0}, {0.0, nan}, {inf, 0.0}, {0.0, -inf}})
        EXPECT_EQ(list.AddCandidate(0, 0, p.first, p.second, SNAP_END_POINT, 1), -1);
    EXPECT_EQ(list.GetSize(), 0);
    // A NaN cursor makes every distance infinite: the stored point stays as near as the new.
    ASSERT_EQ(list.AddCandidate(0, 0, 1, 0, SNAP_END_POINT, 1), 0);
    EXPECT_EQ(list.AddCandidate(nan, 0, 2, 0, SNAP_END_POINT, 1), 0);
}

TEST_F(SnapCandidateListTest, FindNearestSkipsParallelAndKeepsTheEarlierOnTies)
{
    // The parallel candidate lies exactly on the query point and would win at distance 0 if it
    // were not skipped. The other two are both 1 away, so the order of adding decides.
    list.AddCandidate(0, 0, 0, 0, SNAP_PARALLEL, 1);
    list.AddCandidate(0, 0, 1, 0, SNAP_END_POINT, 2);
    list.AddCandidate(0, 0, -1, 0, SNAP_MID_POINT, 3);
    double x = 0, y = 0;
    int kind = -5, id = 0;
    // x and y carry the query point in and the found point out, which is why they are set back to
    // 0 before the next search.
    ASSERT_TRUE(list.FindNearest(&x, &y, 2, &kind, &id));
    EXPECT_EQ(kind, SNAP_END_POINT);
    EXPECT_EQ(id, 2);
    EXPECT_DOUBLE_EQ(x, 1);
    x = y = 0;
    EXPECT_FALSE(list.FindNearest(&x, &y, 1, &kind, &id)) << "strictly nearer than the maximum";
    // A failed search resets the kind to 0.
    EXPECT_EQ(kind, 0);
    // Called without an argument, it removes the parallel candidate and leaves the other two.
    list.RemoveKind();
    EXPECT_EQ(list.FindByKind(SNAP_PARALLEL, 1), -1);
    EXPECT_EQ(list.GetSize(), 2);
}

TEST_F(SnapCandidateListTest, KindNames)
{
    EXPECT_EQ(GetSnapKindName(1), "End point Snap");
    EXPECT_EQ(GetSnapKindName(32), "Perpendicolar Snap");
    EXPECT_EQ(GetSnapKindName(65536), "Deferred Tangent Snap");
    // Named kinds are single bits. 3 combines two bits, 0 has none, and 131072 is the bit after
    // the last one named here, so these give an empty text.
    EXPECT_EQ(GetSnapKindName(3), "");
    EXPECT_EQ(GetSnapKindName(0), "");
    EXPECT_EQ(GetSnapKindName(131072), "");
}
