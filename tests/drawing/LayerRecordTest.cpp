// Layer records, the table block, layer files and the merge of a loaded layer file.
#include "RecordBytes.h"

#include "TempDir.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "styles/LineType.h"

namespace
{
class LayerRecordTest : public RecordTest
{
};

TEST_F(LayerRecordTest, RecordBytesFollowTheLayout)
{
    CCadLayer l("Walls");
    l.lock = 1;
    l.color = 3;
    l.linetype = 2;
    l.lineweight = 35;
    l.id = 9;
    l.description = "outer";
    // Set on purpose although no note appears among the expected bytes: writing it would make the
    // comparison fail.
    l.note = "not stored";
    l.linetypeName = "Dashed";
    auto f = NewMem();
    l.Write(f.get());
    Bytes expected;
    expected.Str("v1.01").Str("Walls");
    // Seven 32-bit values: six switches that are all 1, lock among them, and then the colour 3.
    // The linetype and lineweight that follow take 16 bits each.
    for (int v : {1, 1, 1, 1, 1, 1, 3})
        expected.I32(v);
    expected.I16(2).I16(35).I32(9).Str("outer").Str("Dashed");
    EXPECT_EQ(BytesOf(*f), expected.s);
}

TEST_F(LayerRecordTest, OlderRecordKeepsItsLinetypeIndexWithoutAName)
{
    auto f = MemOf(layout::Layer("Old", 4, "v1.00", 6).s);
    CCadLayer l;
    l.note = "kept";
    ASSERT_TRUE(l.Read(f.get()));
    EXPECT_EQ(l.linetype, 6);
    EXPECT_EQ(l.linetypeName, "");
    EXPECT_EQ(l.note, "kept") << "the note is not read";
    // Reading must stop exactly at the end of the record, because in a table the next one starts
    // there.
    EXPECT_EQ(f->GetPosition(), f->GetLength());
}

TEST_F(LayerRecordTest, NamesReadTwiceGetSuffixes)
{
    // Names are compared without regard to case. "a" clashes with "A" and becomes "a_1"; the third
    // name cannot be "A_1", which is now taken too, so it becomes "A_2". The nameless layer takes
    // no part in this.
    auto f = MemOf(layout::LayerTable(2, {layout::Layer("A", 1), layout::Layer("a", 5), layout::Layer("A", 6),
                                          layout::Layer("", 7)})
                       .s);
    CCadLayers t;
    ASSERT_TRUE(t.Read(f.get()));
    ASSERT_EQ(t.GetSize(), 4);
    EXPECT_EQ(t.GetAt(0)->name, "A");
    EXPECT_EQ(t.GetAt(1)->name, "a_1");
    EXPECT_EQ(t.GetAt(2)->name, "A_2");
    EXPECT_EQ(t.GetAt(3)->name, "");
    EXPECT_EQ(t.GetAt(1)->id, 2) << "named layers are renumbered";
    EXPECT_EQ(t.GetAt(3)->id, 7) << "an empty slot is taken as it is";
    EXPECT_EQ(t.GetCurrent(), 2);
}

TEST_F(LayerRecordTest, TheSameNameTwiceReadsAsAAndA_1)
{
    auto f = MemOf(layout::LayerTable(0, {layout::Layer("A", 1), layout::Layer("A", 2)}).s);
    CCadLayers t;
    ASSERT_TRUE(t.Read(f.get()));
    ASSERT_EQ(t.GetSize(), 2);
    EXPECT_EQ(t.GetAt(0)->name, "A");
    EXPECT_EQ(t.GetAt(1)->name, "A_1");
    // The search returns the slot and ignores case, so "a_1" finds "A_1" in slot 1.
    EXPECT_EQ(t.FindByName("a_1"), 1);
}

TEST_F(LayerRecordTest, AddingWallsToWallsFails)
{
    CCadLayers t;
    // Adding does not rename as reading does: with FALSE here, a name that differs only in case is
    // turned down with -1.
    t.Add(CCadLayer("WALLS"), FALSE);
    EXPECT_EQ(t.Add(CCadLayer("Walls"), FALSE), -1);
}

TEST_F(LayerRecordTest, RefusedRecordEndsTheTableKeepingTheLayersBefore)
{
    // Only the middle record has a version that is refused. "C" is sound but comes after it, so it
    // is never reached.
    Bytes table =
        layout::LayerTable(1, {layout::Layer("A", 1), layout::Layer("B", 2, "v1.02"), layout::Layer("C", 3)});
    auto f = MemOf(table.s);
    CCadLayers t;
    EXPECT_FALSE(t.Read(f.get()));
    ASSERT_EQ(t.GetSize(), 1);
    EXPECT_EQ(t.GetAt(0)->name, "A");
    // The stored current layer was 1, the slot of the refused "B", so it falls back to 0.
    EXPECT_EQ(t.GetCurrent(), 0) << "the stored current layer is gone";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(Saw("invalid format version"));
}

TEST_F(LayerRecordTest, StoredCurrentLayerOutsideTheTableBecomesZero)
{
    struct Case
    {
        int stored;
        int expected;
    } cases[] = {{1, 1}, {5, 0}, {-1, 0}, {2, 0} /* an empty slot */};
    for (const Case& k : cases)
    {
        // Slots 0 and 1 have names and slot 2 has none. A stored 1 is kept, while 5 and -1 lie
        // outside the table and 2 leads to the nameless slot.
        auto f = MemOf(
            layout::LayerTable(k.stored, {layout::Layer("0", 1), layout::Layer("A", 2), layout::Layer("", 3)})
                .s);
        CCadLayers t;
        ASSERT_TRUE(t.Read(f.get()));
        EXPECT_EQ(t.GetCurrent(), k.expected) << k.stored;
    }
}

TEST_F(LayerRecordTest, NewerTableIsRefused)
{
    Bytes table;
    // The table is otherwise empty, so only its version can cause the refusal. Tables and layer
    // records number their versions separately: "v1.01" is the version a layer record is written
    // with.
    table.Str("v1.01").I32(0).I32(0);
    auto f = MemOf(table.s);
    CCadLayers t;
    EXPECT_FALSE(t.Read(f.get()));
    EXPECT_TRUE(Saw("invalid format version"));
}

TEST_F(LayerRecordTest, LayerFilesRoundTripAndReportFailures)
{
    TempDir dir;
    CCadLayers t;
    t.Add(CCadLayer("Walls"), FALSE);
    // A new table already has a layer in slot 0, so "Walls" is in slot 1 and the loaded table has
    // two layers.
    t.SetCurrent(1);
    const CString path = dir.file("walls.lay").c_str();
    ASSERT_TRUE(t.SaveToFile(path));
    CCadLayers back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.GetSize(), 2);
    EXPECT_EQ(back.GetCurrent(), 1);
    EXPECT_FALSE(back.LoadFromFile(dir.file("missing.lay").c_str()));
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(LayerRecordTest, MergeAnsweredNoLeavesTheTable)
{
    CGVKCurves c;
    CCadLayers& t = *c.GetLayers();
    t.Add(CCadLayer("Walls"), FALSE);
    CCadLayers loaded;
    CCadLayer walls("WALLS");
    walls.color = 1;
    loaded.Add(walls, FALSE);
    loaded.Add(CCadLayer("Roof"), FALSE);
    // Must be set before the merge, which asks its question during the call.
    answer = IDNO;
    t.MergeLoaded(loaded, &c);
    ASSERT_EQ(messages.size(), 1u);
    // The loaded table has three layers: its own slot 0, "WALLS" and "Roof". The first two match
    // existing names, ignoring case, and only "Roof" is new.
    EXPECT_EQ(messages[0], "Layers loading:\n- 1 new Layers added\n- 2 existing Layers updated\n\n"
                           "Do you confirm this action?");
    EXPECT_EQ(types[0], MB_ICONQUESTION | MB_YESNO);
    ASSERT_EQ(t.GetSize(), 2);
    EXPECT_EQ(t.GetAt(1)->name, "Walls");
    // 7 is the colour "Walls" had from the start; the loaded 1 must not arrive before the answer
    // is yes.
    EXPECT_EQ(t.GetAt(1)->color, 7);
    EXPECT_EQ(t.FindByName("ROOF"), -1);
}

TEST_F(LayerRecordTest, MergeAnsweredYesTakesSwitchesAndFillsEmptySlots)
{
    CGVKCurves c;
    c.GetLinetypes()->Add(CLineType("Dashed"));
    CCadLayers& t = *c.GetLayers();
    t.Add(CCadLayer("Walls"), FALSE);
    t.Add(CCadLayer("Gone"), FALSE);
    // Removal empties slot 2 and keeps it in the table, which is why the size is still 3 after
    // "Roof" moves in.
    t.RemoveLayer(2);
    CCadLayers loaded;
    CCadLayer walls("WALLS");
    walls.color = 1;
    // No linetype has index 5 and the layer gives no name, so binding ends at -3.
    walls.linetype = 5;
    loaded.Add(walls, FALSE);
    CCadLayer roof("Roof");
    // The stored index 4 does not exist, but the name matches "Dashed" in slot 0 when case is
    // ignored. The layer takes the index and also the table's spelling.
    roof.linetype = 4;
    roof.linetypeName = "dashed";
    loaded.Add(roof, FALSE);
    answer = IDYES;
    t.MergeLoaded(loaded, &c);
    EXPECT_EQ(t.GetAt(1)->name, "WALLS");
    EXPECT_EQ(t.GetAt(1)->color, 1);
    EXPECT_EQ(t.GetAt(1)->linetype, -3) << "its linetype index stays, then is bound again";
    ASSERT_EQ(t.GetSize(), 3) << "the empty slot took the new layer";
    EXPECT_EQ(t.GetAt(2)->name, "Roof");
    EXPECT_EQ(t.GetAt(2)->linetype, 0) << "found by name";
    EXPECT_EQ(t.GetAt(2)->linetypeName, "Dashed");
    EXPECT_EQ(t.FindByName("roof"), 2);
}
} // namespace

namespace
{
TEST_F(LayerRecordTest, RebindFindsLinetypesByNameAndNamesTheResult)
{
    CGVKCurves c;
    c.GetLinetypes()->Add(CLineType("Dashed"));
    c.GetLinetypes()->Add(CLineType("Dotted"));
    // "Dashed" is linetype 0 and "Dotted" is 1. An unknown name gives -3 even where the stored
    // index 1 would be valid. Without a name the index decides: 1 is kept and 5 becomes -3. A
    // stored -3 stays, even beside a known name.
    struct Case
    {
        std::int16_t linetype;
        const char* name;
        std::int16_t expected;
        const char* expectedName;
    } cases[] = {
        {0, "DOTTED", 1, "Dotted"}, // the name wins over the stored index
        {1, "Gone", -3, "Solid line"}, {1, "", 1, "Dotted"},
        {5, "", -3, "Solid line"},     {-3, "Dashed", -3, "Solid line"},
    };
    CCadLayers& t = *c.GetLayers();
    for (const Case& k : cases)
    {
        // The size makes the names distinct, L1 to L5, so that no layer is turned down as a
        // duplicate.
        CCadLayer l(FormatString("L%i", t.GetSize()));
        l.linetype = k.linetype;
        l.linetypeName = k.name;
        t.Add(l, FALSE);
    }
    t.RebindLinetypes(&c);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        // Slot 0 is the table's own first layer, so case i is in slot i + 1.
        const CCadLayer* l = t.GetAt(static_cast<int>(i) + 1);
        EXPECT_EQ(l->linetype, cases[i].expected) << i;
        EXPECT_EQ(l->linetypeName, cases[i].expectedName) << i;
    }
}

TEST_F(LayerRecordTest, RemovedLayerKeepsTheSlotsOfTheOthers)
{
    CGVKCurves c;
    for (const char* n : {"A", "B", "C"})
        c.GetLayers()->Add(CCadLayer(n), FALSE);
    CCadObject* onC = c.AddNew();
    onC->type = CAD_OBJ_LINE;
    onC->SetLineSegment(0, 0, 1, 1);
    // Objects refer to layers by slot number. "A", "B" and "C" are in slots 1, 2 and 3, so closing
    // the gap after a removal would leave this object pointing at the wrong layer.
    onC->layer = 3;
    CCadObject* onB = c.AddNew();
    onB->type = CAD_OBJ_LINE;
    onB->SetLineSegment(0, 0, 1, 1);
    onB->layer = 2;
    c.GetLayers()->RemoveLayer(2);
    // This call does more than count: it also moves objects off empty slots.
    c.CountLayerUse(TRUE);
    EXPECT_EQ(onC->layer, 3);
    EXPECT_EQ(c.GetLayers()->GetAt(3)->useCount, 1);
    EXPECT_EQ(onB->layer, 0) << "an entity on an empty slot goes to layer 0";
    EXPECT_EQ(c.GetLayers()->GetAt(0)->useCount, 0) << "counted before the move";
}
} // namespace
