// Bridges snapped onto the passes of a toolpath, taken along a pass, picked and selected.
#include "LaserExportFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
using laserfixture::AddTagged;
using laserfixture::SetSquare;

constexpr int kToolpath = 5;
constexpr double kA = 2.0; // allowance + tool radius + 2 x tolerance

// A part whose pass for the toolpath is the square [0, 100]² from (0, 0) counter-clockwise,
// with a second toolpath's pass far off.
struct Part
{
    CCadObject region;
    CCadObject* pass = nullptr;
    // The region is the square from 2 to 98, so the pass lies 2 outside it, which matches kA. The
    // other pass, for toolpath 9, is a unit square at (50, 50) with a perimeter of 4, shorter than
    // a default bridge.
    Part()
    {
        SetSquare(&region, 2, 2, 96);
        CCadObjectCam* cam = region.GetCamAttributes(TRUE);
        pass = AddTagged(cam->CurvesA.get(), kToolpath, 0);
        SetSquare(pass, 0, 0, 100);
        SetSquare(AddTagged(cam->CurvesA.get(), 9, 0), 50, 50, 1);
    }
    // Returns the bridge held by the region's array, so a test can follow the effect of snapping
    // on it. The default length of 6 makes half a bridge 3.
    CBridge* Add(double x, double y, double length = 6)
    {
        return region.cam->Bridges.GetAt(region.cam->Bridges.AddBridge(MakeVertex(x, y), length, -1, 1.5));
    }
};

TEST(BridgeSnapTest, BridgesFartherThanTheLimitStayUnplaced)
{
    struct Case
    {
        double x, y;
        int toolpath;
        bool placed;
        double px, py;
    };
    // The limit is 1.2 x 2 = 2.4, hence the pair 2.39 and 2.41. In the last case the nearest point
    // is (50.5, 50), 0.5 along the small square. Half a bridge from the start is 3 along, past
    // (51, 50) and (51, 51), which gives (50, 51).
    const Case cases[] = {
        {50, -1, kToolpath, true, 50, 0},    {50, 1, kToolpath, true, 50, 0},
        {101, 40, kToolpath, true, 100, 40}, {50, -2.39, kToolpath, true, 50, 0}, // below 1.2 a
        {50, -2.41, kToolpath, false, 0, 0},                                      // beyond it
        {50, 103, kToolpath, false, 0, 0},   {50, -1, 7, false, 0, 0},            // no pass of that toolpath
        {50.5, 49, 9, true, 50, 51}, // the other toolpath's pass, then L/2 on
    };
    for (const Case& c : cases)
    {
        Part p;
        CBridge* b = p.Add(c.x, c.y);
        // Set beforehand, so a bridge that finds no pass has to be actively cleared and not just
        // left alone.
        b->Placed = 1;
        b->SnapToPass(&p.region, kA, c.toolpath);
        EXPECT_EQ(b->Placed != 0, c.placed) << c.x << ", " << c.y;
        if (!c.placed)
            continue;
        EXPECT_NEAR(b->PassPoint.x, c.px, 1e-6) << c.x << ", " << c.y;
        EXPECT_NEAR(b->PassPoint.y, c.py, 1e-6) << c.x << ", " << c.y;
        EXPECT_EQ(b->Used, 0);
    }
    // Without CAM attributes nothing is placed.
    CCadObject bare;
    SetSquare(&bare, 0, 0, 10);
    CBridge b;
    b.Placed = 1;
    b.SnapToPass(&bare, kA, kToolpath);
    EXPECT_EQ(b.Placed, 0);
}

TEST(BridgeSnapTest, ABridgeNeverStraddlesTheStartOfAClosedPass)
{
    struct Case
    {
        const char* what;
        double x, y;
        double px, py;
    };
    // Half a bridge is 3, so the centre stays at least 3 along the pass from its start, on either
    // side. (1, -1) lands 1 along and moves to 3. (-1, 1) lands at 399 of 400 and moves back to
    // 397, which is (0, 3). A centre at 4 already fits and stays.
    const Case cases[] = {
        {"at the start", 0, 0, 3, 0},
        {"just after it on the first segment", 1, -1, 3, 0},
        {"just before it on the last segment", -1, 1, 0, 3},
        {"far enough", 4, -1, 4, 0},
    };
    for (const Case& c : cases)
    {
        Part p;
        CBridge* b = p.Add(c.x, c.y, 6);
        b->SnapToPass(&p.region, kA, kToolpath);
        ASSERT_EQ(b->Placed, 1) << c.what;
        EXPECT_NEAR(b->PassPoint.x, c.px, 1e-6) << c.what;
        EXPECT_NEAR(b->PassPoint.y, c.py, 1e-6) << c.what;
        EXPECT_EQ(b->PassId, p.pass->id) << c.what;
    }
}

TEST(BridgeSnapTest, BridgesAreTakenInTheirOrderAlongThePass)
{
    Part p;
    // Array order: the left side, the top, the bottom, then one too far away.
    p.Add(-1, 50);
    p.Add(50, 101);
    p.Add(50, -1);
    p.Add(50, 60);
    // Along the pass the bottom bridge lies at 50, the top one at 250 and the left one at 350,
    // which gives the order 2, 1, 0. The fourth is 40 from the nearest side and is left out.
    p.region.cam->Bridges.SnapAll(&p.region, kA, kToolpath);
    CBridgeArray& bridges = p.region.cam->Bridges;
    EXPECT_EQ(bridges.GetAt(3)->Placed, 0);
    std::vector<int> order;
    // Each call marks the bridge it returns as used, so the loop ends once the placed bridges of
    // this pass are taken.
    while (CBridge* b = bridges.NextOnPass(p.pass->id))
        for (int i = 0; i < bridges.GetSize(); ++i)
            if (bridges.GetAt(i) == b)
                order.push_back(i);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(bridges.NextOnPass(p.pass->id), nullptr);
    EXPECT_EQ(bridges.NextOnPass(p.pass->id + 1), nullptr);
    bridges.ResetUsed();
    // Clearing the used marks keeps the placement, so the walk starts again from the first bridge
    // on the pass.
    EXPECT_EQ(bridges.NextOnPass(p.pass->id), bridges.GetAt(2));
    bridges.ResetPlacement();
    EXPECT_EQ(bridges.NextOnPass(p.pass->id), nullptr);
    // A move drops the placement again.
    bridges.SnapAll(&p.region, kA, kToolpath);
    bridges.MoveBy(0.5, 0);
    EXPECT_EQ(bridges.NextOnPass(p.pass->id), nullptr);
}

TEST(BridgeSnapTest, PickSelectAndUndoCopies)
{
    CBridgeArray a;
    a.AddBridge(MakeVertex(0, 0), 5, -1, 2.5);
    a.AddBridge(MakeVertex(10, 0), 5, 0, 2.5);
    EXPECT_EQ(a.PickNearest(9, 1, 0, FALSE), 1) << "0 accepts any distance";
    EXPECT_EQ(a.PickNearest(100, 100, 0, FALSE), 1);
    // (9, 1) is about 1.41 from the nearest anchor, beyond the limit of 1.
    EXPECT_EQ(a.PickNearest(9, 1, 1.0, FALSE), -1);
    // The anchor is exactly 1 away, so the limit itself is still accepted.
    EXPECT_EQ(a.PickNearest(1, 0, 1.0, TRUE), 0);
    EXPECT_EQ(a.GetAt(0)->Selected, 1);
    EXPECT_EQ(a.PickNearest(1, 0, 1.0, TRUE, TRUE), 0);
    EXPECT_EQ(a.GetAt(0)->Selected, 0) << "Shift toggles";
    EXPECT_EQ(CBridgeArray().PickNearest(0, 0, 0, FALSE), -1);

    // The left edge moves from 10.0009 to 9.9999 and takes in the anchor at x = 10; from 10.0011
    // it reaches 10.0001 and misses it. The corners are given top left first, so y runs downwards.
    a.SelectInRect(MakeVertex(10.0009, 5), MakeVertex(20, -5));
    EXPECT_EQ(a.CountSelected(), 1) << "the rectangle grows by 0.001";
    a.SelectAll(false);
    a.SelectInRect(MakeVertex(10.0011, 5), MakeVertex(20, -5));
    EXPECT_EQ(a.CountSelected(), 0);

    CBridgeArray undo;
    undo.AddUndoCopies(a, 42);
    // The array is source and target at once. Just the two bridges present at the start are
    // copied, giving four: the first two keep owner 42 and the new ones get 43.
    undo.AddUndoCopies(undo, 43);
    ASSERT_EQ(undo.GetSize(), 4);
    EXPECT_EQ(undo.GetAt(1)->OwnerId, 42);
    EXPECT_DOUBLE_EQ(undo.GetAt(1)->OwnerHeight, 2.5);
    EXPECT_EQ(undo.GetAt(1)->Contour, 0);
    EXPECT_EQ(undo.GetAt(3)->OwnerId, 43);
    EXPECT_EQ(a.GetAt(0)->OwnerId, 0) << "the source keeps its bridges";
}
} // namespace
