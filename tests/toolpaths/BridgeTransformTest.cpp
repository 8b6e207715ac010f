// Bridges follow their region: every transform moves the anchors and drops the placement
// on a pass, so the next generation snaps them again.
#include "core/Transform2D.h"
#include "toolpaths/BridgeArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// One transform with the expected places of the two anchors, which start at (2, 1) and (-1, 3) in
// each case.
struct Case
{
    const char* name;
    std::function<void(CBridgeArray&)> apply;
    VERTEX first;  // (2, 1) afterwards
    VERTEX second; // (-1, 3) afterwards
};

TEST(BridgeTransform, AnchorsMoveAndPlacementClears)
{
    // Stands for x' = x + 2y + 0.5 and y' = y - 1, so (2, 1) goes to (4.5, 0) and (-1, 3) to (5.5,
    // 2).
    CTransform2D shear;
    shear.a = 1;
    shear.b = 2;
    shear.c = 0.5;
    shear.d = 0;
    shear.e = 1;
    shear.f = -1;
    const Case cases[] = {
        {"move", [](CBridgeArray& b) { b.MoveBy(3, -2); }, {5, -1}, {2, 1}},
        {"rotate a quarter about (1, 1)",
         [](CBridgeArray& b) {
             // A positive angle turns counter-clockwise: (2, 1) is (1, 0) from the centre, becomes
             // (0, 1) and lands on (1, 2).
             b.RotateAbout({1, 1}, kPi / 2);
         },
         {1, 2},
         {-1, -1}},
        {"scale by -2 about (1, 0)",
         [](CBridgeArray& b) {
             // A negative factor also turns the anchor through the centre: the offset (1, 1)
             // becomes (-2, -2), giving (-1, -2).
             b.ScaleAbout({1, 0}, -2);
         },
         {-1, -2},
         {5, -6}},
        {"mirror about y = x",
         [](CBridgeArray& b) {
             b.MirrorAbout({0, 0}, {2, 2});
         },
         {1, 2},
         {3, -1}},
        {"mirror about x = 1",
         [](CBridgeArray& b) {
             b.MirrorAbout({1, 5}, {1, -5});
         },
         {0, 1},
         {3, 3}},
        {"scale by (2, -1) about (0, 1)",
         [](CBridgeArray& b) {
             // Each axis is scaled from the centre by its own factor: for (-1, 3), x = 2 x -1 = -2
             // and y = 1 - (3 - 1) = -1.
             b.ScaleXYAbout({0, 1}, 2, -1);
         },
         {4, 1},
         {-2, -1}},
        {"shear", [&](CBridgeArray& b) { b.TransformBy(shear); }, {4.5, 0}, {5.5, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CBridgeArray bridges;
        bridges.AddBridge({2, 1}, 3.0, -1, 0.5);
        bridges.AddBridge({-1, 3}, 2.0, 1, 0.5);
        for (const auto& b : bridges)
        {
            // Marks are set by hand, as no pass is involved here; the transform alone must clear
            // Placed.
            b->Placed = 1;
            b->Used = 1;
        }
        c.apply(bridges);
        EXPECT_NEAR(bridges.GetAt(0)->Anchor.x, c.first.x, 1e-12);
        EXPECT_NEAR(bridges.GetAt(0)->Anchor.y, c.first.y, 1e-12);
        EXPECT_NEAR(bridges.GetAt(1)->Anchor.x, c.second.x, 1e-12);
        EXPECT_NEAR(bridges.GetAt(1)->Anchor.y, c.second.y, 1e-12);
        for (const auto& b : bridges)
        {
            EXPECT_EQ(b->Placed, 0) << "a moved bridge is no longer on its pass";
            // The contour number tells the two bridges apart: -1 has length 3, 1 has length 2. The
            // lengths hold for the scaling cases too, so a bridge does not grow with its region.
            EXPECT_DOUBLE_EQ(b->Length, b->Contour < 0 ? 3.0 : 2.0) << "length and contour stay";
        }
        EXPECT_DOUBLE_EQ(bridges.Height, 0.5);
    }
}

TEST(BridgeTransform, MirrorOnAPointChangesNothing)
{
    CBridgeArray bridges;
    bridges.AddBridge({2, 1}, 3.0, -1, 0.5);
    bridges.GetAt(0)->Placed = 1;
    // Two equal points define no axis. The call must then leave the array untouched, including the
    // placement that a real mirror would drop.
    bridges.MirrorAbout({1, 1}, {1, 1});
    EXPECT_EQ(bridges.GetAt(0)->Anchor.x, 2);
    EXPECT_EQ(bridges.GetAt(0)->Anchor.y, 1);
    EXPECT_EQ(bridges.GetAt(0)->Placed, 1);
}
} // namespace
