// The half mold: the skin of the +x half with its walls, the parting face, the blocks and the
// final turn. A two-former box (40 wide, 50 high, 300 long, capped at both ends) gives exact
// volumes for every kind; a pointed end closes too.
#include "MoldTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double kLength = 300, kHalfWidth = 20, kHeight = 50;
constexpr double kHalfVolume = kHalfWidth * kHeight * kLength;

class HalfMoldTest : public ProjectTest
{
protected:
    // Box formers at 0 and 300, or the first one pointed.
    void MakeBox(COrdinate& list, bool pointedNose = false)
    {
        if (pointedNose)
            AddBoxFormer(list, project, 0, 0, 0, 0, 0.0);
        else
            AddBoxFormer(list, project, 0, kHalfWidth, -25, 25, 0.0);
        AddBoxFormer(list, project, kLength, kHalfWidth, -25, 25, 1.0);
    }
    void ExpectClosed(const CStlSolid& solid, const char* what)
    {
        const EdgeReport edges = CheckEdges(solid);
        EXPECT_TRUE(edges.Closed()) << what << ": " << edges.open << " open, " << edges.misoriented
                                    << " misoriented, " << edges.overused << " over-used";
    }
    CProgetto project;
};

// The kinds of the dialog, each closed (but the open shell) with its volume: the half body,
// the walls' prism e x height x length, the block around them.
TEST_F(HalfMoldTest, KindsCloseWithTheirVolumes)
{
    struct Row
    {
        const char* what;
        double e;
        BOOL closedBack, block, negative;
        double blockLength, blockWidth, blockHeight;
        double volume;
    };
    const double walls5 = 5 * kHeight * kLength;
    const Row rows[] = {
        {"closed shell, e 0", 0, TRUE, FALSE, FALSE, 0, 0, 0, kHalfVolume},
        // No walls below 1e-7, so the face on the parting plane closes the skin at x = 0.
        {"closed shell, e below 1e-7", 5e-8, TRUE, FALSE, FALSE, 0, 0, 0, kHalfVolume},
        {"closed shell, e 5", 5, TRUE, FALSE, FALSE, 0, 0, 0, kHalfVolume + walls5},
        {"positive block", 5, FALSE, TRUE, FALSE, 400, 120, 30, kHalfVolume + walls5 + 400 * 120 * 30},
        {"positive block, mX 0", 5, FALSE, TRUE, FALSE, kLength, 120, 30,
         kHalfVolume + walls5 + kLength * 120 * 30},
        {"negative block, e 5", 5, FALSE, TRUE, TRUE, 400, 120, 60, 400 * 120 * 60 - kHalfVolume - walls5},
        {"negative block, e 0", 0, FALSE, TRUE, TRUE, 400, 120, 60, 400 * 120 * 60 - kHalfVolume},
    };
    for (const Row& r : rows)
        for (BOOL keepSide : {TRUE, FALSE})
        {
            COrdinate list;
            MakeBox(list);
            CStlSolid solid;
            ASSERT_TRUE(list.BuildHalfMold(&solid, 100, r.e, r.closedBack, keepSide, r.block, r.blockLength,
                                           r.blockWidth, r.blockHeight, r.negative));
            EXPECT_EQ(solid.name, "Half Mold");
            ExpectClosed(solid, r.what);
            EXPECT_NEAR(SignedVolume(solid), r.volume, 1e-6 * r.volume)
                << r.what << (keepSide ? "" : ", mirrored");
        }
}

// Walls without back: the skin and the walls only, open along the parting face at x = -e;
// with e below 1e-7 no walls at all.
TEST_F(HalfMoldTest, OpenShellWalls)
{
    COrdinate list;
    MakeBox(list);
    CStlSolid skin, walls;
    ASSERT_TRUE(list.BuildHalfMold(&skin, 100, 5e-8, FALSE, TRUE, FALSE, 0, 0, 0, FALSE));
    ASSERT_TRUE(list.BuildHalfMold(&walls, 100, 5, FALSE, TRUE, FALSE, 0, 0, 0, FALSE));
    // Upper and lower wall, front and rear closing: two facets each.
    EXPECT_EQ(walls.facets.GetSize() - skin.facets.GetSize(), 8);
    const EdgeReport edges = CheckEdges(walls);
    EXPECT_GT(edges.open, 0);
    EXPECT_EQ(edges.misoriented, 0);
    EXPECT_EQ(edges.overused, 0);
}

// The final turn: a skin point (X, x, y) becomes (X, -y, x); with keepSide clear (X, y, x).
TEST_F(HalfMoldTest, TurnAndSide)
{
    for (BOOL keepSide : {TRUE, FALSE})
    {
        COrdinate list;
        MakeBox(list);
        CStlSolid solid;
        ASSERT_TRUE(list.BuildHalfMold(&solid, 100, 0, FALSE, keepSide, FALSE, 0, 0, 0, FALSE));
        const double sign = keepSide ? -1 : 1;
        // The former's upper side corner (20, 25) and its lower axis point (0, -25).
        bool corner = false, axis = false;
        for (const auto& f : solid.facets)
            for (const CPoint3D& p : f->p)
            {
                corner |= p.x == kLength && std::fabs(p.y - sign * 25) < 1e-9 && std::fabs(p.z - 20) < 1e-9;
                axis |= p.x == 0 && std::fabs(p.y - sign * -25) < 1e-9 && p.z == 0;
                EXPECT_GE(p.z, -1e-9);
            }
        EXPECT_TRUE(corner) << keepSide;
        EXPECT_TRUE(axis) << keepSide;
        CStlSolid closed;
        ASSERT_TRUE(list.BuildHalfMold(&closed, 100, 0, TRUE, keepSide, FALSE, 0, 0, 0, FALSE));
        EXPECT_NEAR(SignedVolume(closed), kHalfVolume, 1e-6 * kHalfVolume);
    }
}

// A pointed end: no cap, no walls' closing there; the closed shell still closes.
TEST_F(HalfMoldTest, PointedEndClosedShell)
{
    for (double e : {0.0, 5.0})
    {
        COrdinate list;
        MakeBox(list, true);
        CStlSolid solid;
        ASSERT_TRUE(list.BuildHalfMold(&solid, 100, e, TRUE, TRUE, FALSE, 0, 0, 0, FALSE));
        ExpectClosed(solid, e == 0 ? "pointed, e 0" : "pointed, e 5");
        const double volume = kHalfVolume / 3 + e * kHeight * kLength / 2;
        EXPECT_NEAR(SignedVolume(solid), volume, 1e-6 * volume);
    }
}

// The dialog's kinds map onto the builders.
TEST_F(HalfMoldTest, SettingsChooseTheBuilder)
{
    struct Row
    {
        int kind, halfKind;
        const char* name;
        double volume;
    };
    const Row rows[] = {{0, 3, "Mold", 2 * kHalfVolume},
                        {1, 1, "Half Mold", kHalfVolume + 5 * kHeight * kLength},
                        {1, 2, "Half Mold", kHalfVolume + 5 * kHeight * kLength + 400 * 120 * 30},
                        {1, 3, "Half Mold", 400 * 120 * 30 - kHalfVolume - 5 * kHeight * kLength}};
    for (const Row& r : rows)
    {
        COrdinate list;
        MakeBox(list);
        CMoldSettings s;
        s.kind = r.kind;
        s.halfKind = r.halfKind;
        s.extrusionMM = 5;
        s.blockLengthMM = 400;
        s.blockWidthMM = 120;
        s.blockHeightMM = 30;
        CStlSolid solid;
        ASSERT_TRUE(list.BuildMoldCustom(&solid, 100, s));
        EXPECT_EQ(solid.name, r.name);
        EXPECT_NEAR(SignedVolume(solid), r.volume, 1e-6 * r.volume) << r.kind << " " << r.halfKind;
    }
}
} // namespace
