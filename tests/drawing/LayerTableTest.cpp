// The layer table as far as the layer pickers use it.
#include "drawing/CadLayers.h"
#include <gtest/gtest.h>

// Exercises the layer table through its index-based interface: each test builds its own table,
// adds layers, then looks them up by index, name or id. The index that Add returns is the handle
// the later calls take, and it is distinct from the id in the record. The tests pin the results
// for duplicates, bad indexes and emptied slots, so a change to any of these rules shows up here.
TEST(LayerTableTest, NewTableHoldsLayerZeroAsCurrent)
{
    CCadLayers layers;
    ASSERT_EQ(layers.GetSize(), 1);
    EXPECT_EQ(layers.GetAt(0)->name, "0");
    EXPECT_EQ(layers.GetAt(0)->id, 1);
    EXPECT_EQ(layers.GetCurrent(), 0);
    const CCadLayer& l = *layers.GetAt(0);
    EXPECT_EQ(l.on, 1);
    EXPECT_EQ(l.add, 1);
    EXPECT_EQ(l.lock, 0);
    EXPECT_EQ(l.select, 1);
    EXPECT_EQ(l.snap, 1);
    EXPECT_EQ(l.print, 1);
    EXPECT_EQ(l.color, 7);
    EXPECT_EQ(l.linetype, -3);
}

TEST(LayerTableTest, NamesAreUniqueWithoutCase)
{
    CCadLayers layers;
    // Add returns the index of the new layer, here 1 behind layer 0, and -1 when the name is
    // already taken in any case.
    EXPECT_EQ(layers.Add(CCadLayer("WALLS"), FALSE), 1);
    EXPECT_EQ(layers.Add(CCadLayer("Walls"), FALSE), -1);
    EXPECT_EQ(layers.FindByName("walls"), 1);
    EXPECT_EQ(layers.FindRecordByName("wAlLs"), layers.GetAt(1));
    BOOL found = TRUE;
    EXPECT_EQ(layers.FindByName("Roof", &found), -1);
    EXPECT_FALSE(found);
    // Ids ascend from the last one; a kept id stays.
    CCadLayer kept("Kept");
    // With TRUE the id 40 is kept, so the next layer added with FALSE gets 41, although its index
    // is 3.
    kept.id = 40;
    EXPECT_EQ(layers.Add(kept, TRUE), 2);
    EXPECT_EQ(layers.Add(CCadLayer("Next"), FALSE), 3);
    EXPECT_EQ(layers.GetAt(3)->id, 41);
    EXPECT_EQ(layers.FindById(40)->name, "Kept");
    EXPECT_EQ(layers.FindById(7), nullptr);
}

TEST(LayerTableTest, GetAtNeverFails)
{
    CCadLayers layers;
    layers.Add(CCadLayer("A"), FALSE);
    // An index below the table gives a nameless record, while one past the end gives layer 0.
    EXPECT_TRUE(layers.GetAt(-1)->name.IsEmpty()) << "the default record";
    EXPECT_EQ(layers.GetAt(layers.GetSize()), layers.GetAt(0));
    EXPECT_EQ(layers.GetAt(1000), layers.GetAt(0));
    layers.RemoveAll();
    ASSERT_NE(layers.GetAt(3), nullptr);
    EXPECT_EQ(layers.GetAt(3)->name, "0") << "an empty table gets a layer 0";
}

TEST(LayerTableTest, RemovedLayerKeepsItsSlot)
{
    CCadLayers layers;
    layers.Add(CCadLayer("A"), FALSE);
    layers.Add(CCadLayer("B"), FALSE);
    layers.Add(CCadLayer("C"), FALSE);
    // Removal empties slot 2 instead of closing the gap, so C stays at index 3.
    EXPECT_TRUE(layers.RemoveLayer(2));
    EXPECT_EQ(layers.GetSize(), 4);
    EXPECT_TRUE(layers.GetAt(2)->name.IsEmpty());
    EXPECT_FALSE(layers.IsNamedLayer(2));
    EXPECT_EQ(layers.GetAt(3)->name, "C");
    EXPECT_EQ(layers.FindByName("B"), -1);
    EXPECT_EQ(layers.SetCurrent(2), nullptr) << "an empty slot cannot become current";

    // The current layer and one out of range are refused (the caller beeps).
    ASSERT_NE(layers.SetCurrent(3), nullptr);
    EXPECT_FALSE(layers.RemoveLayer(3));
    EXPECT_FALSE(layers.RemoveLayer(9));
    EXPECT_EQ(layers.GetAt(3)->name, "C");
    // A name freed by removal can be added again.
    EXPECT_EQ(layers.Add(CCadLayer("b"), FALSE), 4);
}

TEST(LayerTableTest, SelectAndSnapSwitchTheLayerOn)
{
    CCadLayer layer("X");
    layer.on = 0;
    // Switching selection off leaves the layer's visibility alone; only switching it on forces the
    // layer on.
    layer.SetSelect(FALSE);
    EXPECT_EQ(layer.on, 0);
    layer.SetSelect(TRUE);
    EXPECT_EQ(layer.on, 1);
    layer.on = 0;
    layer.SetSnap(TRUE);
    EXPECT_EQ(layer.on, 1);
    // Shown but not selectable: drawn, never picked.
    layer.SetSelect(FALSE);
    EXPECT_TRUE(layer.on);
    EXPECT_FALSE(layer.CanSelect());
    EXPECT_TRUE(layer.CanSnap());
}

TEST(LayerTableTest, CopyRenumbersIds)
{
    CCadLayers src;
    CCadLayer odd("Odd");
    odd.id = 77;
    odd.color = 3;
    src.Add(odd, TRUE);
    CCadLayers copy;
    copy.CopyFrom(src);
    // The copy keeps the order, so "Odd" stays at index 1, but its id 77 becomes 2.
    ASSERT_EQ(copy.GetSize(), 2);
    EXPECT_EQ(copy.GetAt(1)->id, 2);
    EXPECT_EQ(copy.GetAt(1)->color, 3);
    EXPECT_EQ(copy.FindByName("ODD"), 1);
}
