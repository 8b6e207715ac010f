// The layer table as far as the layer pickers use it.
#include "drawing/CadLayers.h"
#include "shell/ComboBoxSuper.h"
#include "shell/ControlBeep.h"

#include <QPainter>
#include <gtest/gtest.h>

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
    EXPECT_EQ(layers.Add(CCadLayer("WALLS"), FALSE), 1);
    EXPECT_EQ(layers.Add(CCadLayer("Walls"), FALSE), -1);
    EXPECT_EQ(layers.FindByName("walls"), 1);
    EXPECT_EQ(layers.FindRecordByName("wAlLs"), layers.GetAt(1));
    BOOL found = TRUE;
    EXPECT_EQ(layers.FindByName("Roof", &found), -1);
    EXPECT_FALSE(found);
    // Ids ascend from the last one; a kept id stays.
    CCadLayer kept("Kept");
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
    EXPECT_TRUE(layers.GetAt(-1)->name.IsEmpty()) << "the default record";
    EXPECT_EQ(layers.GetAt(layers.GetSize()), layers.GetAt(0));
    EXPECT_EQ(layers.GetAt(1000), layers.GetAt(0));
    layers.RemoveAll();
    ASSERT_NE(layers.GetAt(3), nullptr);
    EXPECT_EQ(layers.GetAt(3)->name, "0") << "an empty table gets a layer 0";
}

TEST(LayerTableTest, RemovedLayerKeepsItsSlot)
{
    int beeps = 0;
    SetControlBeepHandler([&] { ++beeps; });
    CCadLayers layers;
    layers.Add(CCadLayer("A"), FALSE);
    layers.Add(CCadLayer("B"), FALSE);
    layers.Add(CCadLayer("C"), FALSE);
    layers.RemoveLayer(2);
    EXPECT_EQ(layers.GetSize(), 4);
    EXPECT_TRUE(layers.GetAt(2)->name.IsEmpty());
    EXPECT_FALSE(layers.IsNamedLayer(2));
    EXPECT_EQ(layers.GetAt(3)->name, "C");
    EXPECT_EQ(layers.FindByName("B"), -1);
    EXPECT_EQ(layers.SetCurrent(2), nullptr) << "an empty slot cannot become current";
    EXPECT_EQ(beeps, 0);

    ASSERT_NE(layers.SetCurrent(3), nullptr);
    layers.RemoveLayer(3);
    layers.RemoveLayer(9);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(layers.GetAt(3)->name, "C");
    // A name freed by removal can be added again.
    EXPECT_EQ(layers.Add(CCadLayer("b"), FALSE), 4);
    SetControlBeepHandler({});
}

TEST(LayerTableTest, SelectAndSnapSwitchTheLayerOn)
{
    CCadLayer layer("X");
    layer.on = 0;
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
    ASSERT_EQ(copy.GetSize(), 2);
    EXPECT_EQ(copy.GetAt(1)->id, 2);
    EXPECT_EQ(copy.GetAt(1)->color, 3);
    EXPECT_EQ(copy.FindByName("ODD"), 1);
}

TEST(LayerTableTest, IconStripShowsStatesColourAndCurrentMark)
{
    CCadLayer layer("A");
    layer.color = 1;
    auto painter = [](QPainter& p, const QRect& box, int color)
    { p.fillRect(box, color == 1 ? QColor(255, 0, 0) : QColor(0, 0, 255)); };
    QPixmap plain, current, off;
    layer.BuildIcon(&plain, painter, 160, 20, FALSE);
    layer.BuildIcon(&current, painter, 160, 20, TRUE);
    ASSERT_EQ(plain.size(), QSize(160, 20));
    const QImage a = plain.toImage(), b = current.toImage();
    EXPECT_EQ(a.pixelColor(130, 10), QColor(255, 0, 0)) << "the colour box is the seventh cell";
    EXPECT_EQ(a.copy(0, 0, 140, 20), b.copy(0, 0, 140, 20));
    EXPECT_NE(a.copy(140, 0, 20, 20), b.copy(140, 0, 20, 20)) << "the current mark";

    // Each switch has its own cell.
    for (int cell = 0; cell < 6; ++cell)
    {
        CCadLayer changed = layer;
        std::int32_t* fields[] = {&changed.on,     &changed.add,  &changed.lock,
                                  &changed.select, &changed.snap, &changed.print};
        *fields[cell] = !*fields[cell];
        changed.BuildIcon(&off, painter, 160, 20, FALSE);
        const QImage c = off.toImage();
        EXPECT_NE(a.copy(cell * 20, 0, 20, 20), c.copy(cell * 20, 0, 20, 20)) << cell;
        if (cell != 0)
        {
            EXPECT_EQ(a.copy(0, 0, 20, 20), c.copy(0, 0, 20, 20)) << cell;
        }
    }
}
