// The smart element list: duplicates refused as the same infinite line or the same circle,
// Ortho lines turned by the grid angle, and the elements of an entity's grips added twice.
#include "cadeditor/SmartElementList.h"
#include "CadTestSupport.h"
#include "core/SnapSettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Builds a vertex for the calls below. Callers give only x and y; the flag is set to 1 so that two
// vertices from here differ in nothing but their position.
VERTEX V(double x, double y)
{
    // The empty braces zero the members that are not set below, so no comparison can depend on
    // leftover memory.
    VERTEX v{};
    v.x = x;
    v.y = y;
    v.flag = 1;
    return v;
}

// The grid angle lives in the global options and turns Ortho lines, so a value left by one test
// would change the next. The constructor saves it and sets 0; the destructor puts the saved value
// back even after a failed assertion.
class SmartElementListTest : public CadTest
{
protected:
    SmartElementListTest() : m_grid(g_Opzioni.m_dGridAngle) { g_Opzioni.m_dGridAngle = 0; }
    ~SmartElementListTest() override { g_Opzioni.m_dGridAngle = m_grid; }
    CSmartElementList list;

private:
    // Filled in the initializer list, which runs before the constructor body overwrites the global
    // value.
    double m_grid;
};
} // namespace

TEST_F(SmartElementListTest, TheSameInfiniteLineIsOneElement)
{
    struct Case
    {
        const char* name;
        VERTEX p1, p2;
        bool added;
    };
    // The rows share one list and depend on their order: the second and third are refused because
    // the first is already stored. Three rows are added, which gives the size of 3 checked after
    // the loop.
    const Case cases[] = {
        {"through (0,0) and (1,0)", V(0, 0), V(1, 0), true},
        {"the same again", V(0, 0), V(1, 0), false},
        {"the same line the other way", V(5, 0), V(3, 0), false},
        {"a parallel line through (0,1)", V(0, 1), V(1, 1), true},
        {"a line crossing the first", V(0, 0), V(1, 1), true},
    };
    for (const Case& c : cases)
    {
        const int index = list.AddLineThroughPoints(c.p1, c.p2, TRACK_TANGENT);
        EXPECT_EQ(index >= 0, c.added) << c.name;
    }
    EXPECT_EQ(list.GetSize(), 3);
    const CSmartElement* e = list.GetAt(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->object.type, CAD_OBJ_CONSTRUCTION_LINE);
    EXPECT_EQ(e->object.color, 251);
    EXPECT_TRUE(e->object.IsSelected());
}

TEST_F(SmartElementListTest, CirclesAreEqualWithin1e7)
{
    // The second radius differs by 1e-8, below the 1e-7 limit, and is refused with -1. The third
    // differs by 1e-3 and takes index 1, so the refused circle used up no place.
    EXPECT_EQ(list.AddCircle(V(2, 3), 5), 0);
    EXPECT_EQ(list.AddCircle(V(2, 3), 5.00000001), -1);
    EXPECT_EQ(list.AddCircle(V(2, 3), 5.001), 1);
    EXPECT_EQ(list.GetAt(1)->object.type, CAD_OBJ_CIRCLE);
    EXPECT_EQ(list.GetAt(1)->kind, TRACK_CIRCLE);
}

TEST_F(SmartElementListTest, OrthoLinesFollowTheGridAngle)
{
    g_Opzioni.m_dGridAngle = 0.5;
    ASSERT_EQ(list.AddLineThroughPoints(V(0, 0), V(10, 0), TRACK_ORTHO), 0);
    const CSmartElement* e = list.GetAt(0);
    // The second point turns about the first, here (0,0): (10,0) becomes about (8.776, 4.794).
    EXPECT_NEAR(e->point2.x, 10 * std::cos(0.5), 1e-12);
    EXPECT_NEAR(e->point2.y, 10 * std::sin(0.5), 1e-12);
    // Other kinds keep their direction.
    ASSERT_EQ(list.AddLineThroughPoints(V(0, 5), V(10, 5), TRACK_TANGENT), 1);
    // Had this line been turned as well, y would be 5 + 10 sin 0.5, about 9.79.
    EXPECT_NEAR(list.GetAt(1)->point2.y, 5, 1e-12);
}

TEST_F(SmartElementListTest, KindNames)
{
    // The position in the array is the kind. Kinds 0 and 6 lie on either side of the named ones
    // and must give an empty text.
    const char* names[] = {"", "Circle", "Ortho", "Perp.", "Tang.", "45°", ""};
    for (int kind = 0; kind <= 6; ++kind)
    {
        CSmartElement e;
        e.kind = kind;
        EXPECT_EQ(e.GetKindName(), names[kind]) << kind;
    }
}

TEST_F(SmartElementListTest, TheSameGripTwiceLeavesTheListUnchanged)
{
    CSnapSettings settings;
    // Needed for the four diagonals in the count of 7 below.
    settings.m_bSmartPolarSnap45 = 1;
    CCadObject line;
    line.type = CAD_OBJ_LINE;
    line.SetLineSegment(0, 0, 10, 0);
    line.AddGripTrackingElements(0, &list, TRUE, &settings);
    const int first = list.GetSize();
    EXPECT_GT(first, 0);
    line.AddGripTrackingElements(0, &list, TRUE, &settings);
    EXPECT_EQ(list.GetSize(), first);
    EXPECT_EQ(first, 7)
        << "the tangent, the perpendicular at the end, the vertical at the start, four diagonals";
    // Grip 1 brings the same tangent and a perpendicular at the start that is the vertical there.
    line.AddGripTrackingElements(1, &list, TRUE, &settings);
    EXPECT_EQ(list.GetSize(), first);
    list.RemoveAll();
    EXPECT_EQ(list.GetSize(), 0);
}
