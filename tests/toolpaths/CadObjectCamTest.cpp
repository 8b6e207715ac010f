// The CAM attributes record: defaults, copy and ownership by the entity.
#include "toolpaths/CadObjectCam.h"
#include "drawing/CadObject.h"

#include <gtest/gtest.h>

namespace
{
TEST(CadObjectCam, DefaultsOfANewRecord)
{
    // A record nobody has filled yet; these values are what an entity starts from before a look is
    // saved in it.
    CCadObjectCam cam;
    EXPECT_EQ(cam.SavedLayer, 0);
    EXPECT_EQ(cam.SavedLinetype, -1);
    EXPECT_EQ(cam.SavedColor, -1);
    EXPECT_FLOAT_EQ(cam.SavedScale, 1.0f);
    EXPECT_EQ(cam.SavedFillMode, 1);
    EXPECT_DOUBLE_EQ(cam.SavedHatchValue1, 1.0);
    EXPECT_DOUBLE_EQ(cam.Bridges.Height, 1.0);
    EXPECT_EQ(cam.Bridges.GetSize(), 0);
    EXPECT_EQ(cam.MoveSet, 0);
}

TEST(CadObjectCam, CopyTakesLookBridgesAndMovesButNotTheSetMark)
{
    CCadObjectCam src;
    src.SavedLayer = 3;
    src.SavedColor = 5;
    src.SavedHatchValue2 = 2.5;
    src.ArcFitted = 1;
    src.ArcFitTolerance = 0.05;
    src.Bridges.AddBridge(VERTEX{1, 2}, 4.0, 0, 0.8);
    src.Bridges.AddBridge(VERTEX{3, 4}, 2.0, -1, 0.8);
    src.Bridges.GetAt(1)->Selected = 1;
    src.MoveZ1 = -1;
    src.MoveZ2 = -2;
    src.MoveRapid = 1;
    src.MoveForced = 1;
    src.MoveSet = 1;

    CCadObjectCam dst;
    // Gives the target a bridge and a height of its own, so that a copy which appended, or kept
    // the old height, would show.
    dst.Bridges.AddBridge(VERTEX{9, 9}, 1.0, -1, 3.0);
    dst.Copy(src);
    EXPECT_EQ(dst.SavedLayer, 3);
    EXPECT_EQ(dst.SavedColor, 5);
    EXPECT_DOUBLE_EQ(dst.SavedHatchValue2, 2.5);
    EXPECT_EQ(dst.ArcFitted, 1);
    EXPECT_DOUBLE_EQ(dst.ArcFitTolerance, 0.05);
    ASSERT_EQ(dst.Bridges.GetSize(), 2); // replaced, not appended
    EXPECT_DOUBLE_EQ(dst.Bridges.Height, 0.8);
    EXPECT_DOUBLE_EQ(dst.Bridges.GetAt(0)->Anchor.x, 1);
    EXPECT_EQ(dst.Bridges.GetAt(1)->Selected, 1);
    // The bridges themselves are duplicated, so changing one record cannot alter the other.
    EXPECT_NE(dst.Bridges.GetAt(0), src.Bridges.GetAt(0));
    EXPECT_DOUBLE_EQ(dst.MoveZ2, -2);
    EXPECT_EQ(dst.MoveRapid, 1);
    // The source had this mark at 1, and the move values did come across; the mark alone stays
    // behind.
    EXPECT_EQ(dst.MoveSet, 0);
}

TEST(BridgeArray, SelectionAndPlacementMarks)
{
    CBridgeArray a;
    // An index outside the array gives null, here on an empty one.
    EXPECT_EQ(a.GetAt(0), nullptr);
    a.AddBridge(VERTEX{0, 0}, 1, -1, 1);
    CBridge* b = a.AddEmpty();
    b->Placed = 1;
    b->Used = 1;
    a.SelectAll(true);
    EXPECT_EQ(a.CountSelected(), 2);
    // Used and Placed are separate marks: the first reset leaves the bridge on its pass, the
    // second takes it off.
    a.ResetUsed();
    EXPECT_EQ(b->Used, 0);
    EXPECT_EQ(b->Placed, 1);
    a.ResetPlacement();
    EXPECT_EQ(b->Placed, 0);
    // With true the bridges are appended, so an accepted self copy would have changed the size
    // from 2.
    a.Copy(a, true); // self copy is refused
    EXPECT_EQ(a.GetSize(), 2);
    CBridgeArray c;
    c.Copy(a, true);
    // Appending the same two bridges twice gives 2, then 4.
    c.Copy(a, true);
    EXPECT_EQ(c.GetSize(), 4);
}

TEST(CadObjectCam, EntityMakesCopiesAndDeletesItsRecord)
{
    CCadObject e;
    // FALSE looks for a record without making one; TRUE makes it on the first call and returns the
    // same one afterwards.
    EXPECT_EQ(e.GetCamAttributes(FALSE), nullptr);
    CCadObjectCam* cam = e.GetCamAttributes(TRUE);
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(e.GetCamAttributes(TRUE), cam);
    cam->Bridges.AddBridge(VERTEX{1, 1}, 1, -1, 1);
    auto copy = e.Clone();
    ASSERT_NE(copy->GetCamAttributes(FALSE), nullptr);
    EXPECT_NE(copy->GetCamAttributes(FALSE), cam);
    EXPECT_EQ(copy->GetCamAttributes(FALSE)->Bridges.GetSize(), 1);
    // The record goes with the contents of the entity, so cam is not used after this line.
    e.Clear(FALSE, FALSE);
    EXPECT_EQ(e.GetCamAttributes(FALSE), nullptr);
}
} // namespace
