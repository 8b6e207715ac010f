// Block definitions and the block table.
#include "RecordBytes.h"

#include "drawing/CadBlocks.h"
#include "drawing/CadObject.h"

namespace
{
// The block table under test is mostly the one of this container; tests that read a table use a
// separate CCadBlocks and pass the container as its owner.
class BlockTableTest : public RecordTest
{
protected:
    CGVKCurves owner;
};

// A definition record of a file, with empty containers.
Bytes BlockRecord(const std::string& name, const std::string& version = "v1.00")
{
    // Units header and a count of zero: the empty container that the record needs in two places,
    // before and after the point.
    Bytes empty = layout::Units();
    empty.I32(0);
    Bytes b;
    // The version comes first and can be chosen by the caller, which lets a test put one newer
    // record between readable ones.
    b.Str(version).Str(name).I16(0).Add(empty).Pt(0, 0).Add(empty).Str("").Str("").F64(1).F64(1).I8(1);
    b.Str("").Str("").Str("").I32(-1).I8(1).I8(0);
    return b;
}

Bytes BlockTable(const std::vector<Bytes>& records)
{
    Bytes b;
    // The table carries a version of its own, apart from the version at the head of each record.
    b.Str("v1.00").I32(static_cast<std::int32_t>(records.size()));
    for (const Bytes& r : records)
        b.Add(r);
    return b;
}

TEST_F(BlockTableTest, DoorAndDOORAreTheSameName)
{
    CCadBlocks& t = *owner.GetBlocks();
    ASSERT_NE(t.AddNew(&owner, "Door"), nullptr);
    EXPECT_EQ(t.AddNew(&owner, "DOOR"), nullptr);
    ASSERT_NE(t.AddNew(&owner, "Arch"), nullptr);
    // AddNew places a definition by name and not at the end: "Arch" goes in front and moves "Door"
    // to index 1.
    EXPECT_EQ(t.GetAt(0)->name, "Arch");
    EXPECT_EQ(t.Find("dOoR"), t.GetAt(1));
    EXPECT_EQ(t.Remove("door"), 1);
    EXPECT_EQ(t.GetSize(), 1);
}

// A bulk add (the DXF import) appends and finds by name; the table is in name order again
// when the last bulk add closes, and the usual rules hold throughout.
TEST_F(BlockTableTest, BulkAddsKeepTheNameRulesAndEndInNameOrder)
{
    CCadBlocks& t = *owner.GetBlocks();
    ASSERT_NE(t.AddNew(&owner, "Middle"), nullptr);
    {
        CCadBlocks::CBulkAdd outer(&t);
        ASSERT_NE(t.AddNew(&owner, "Zeta"), nullptr);
        {
            CCadBlocks::CBulkAdd inner(&t);
            ASSERT_NE(t.AddNew(&owner, "alpha"), nullptr);
            EXPECT_EQ(t.AddNew(&owner, "MIDDLE"), nullptr);
            EXPECT_EQ(t.AddNew(&owner, "ALPHA"), nullptr);
        }
        // Added after the inner bulk add has closed but with the outer one still open, so the name
        // lookups below have to work in a table that need not be sorted yet.
        ASSERT_NE(t.AddNew(&owner, "Beta"), nullptr);
        EXPECT_EQ(t.Find("zeta")->name, "Zeta");
        EXPECT_EQ(t.Find("nothing"), nullptr);
        BOOL found = FALSE;
        // The position is valid only when the flag comes back true; for an unknown name the flag
        // alone is checked.
        EXPECT_EQ(t.GetAt(t.FindPos("BETA", &found))->name, "Beta");
        EXPECT_TRUE(found);
        t.FindPos("nothing", &found);
        EXPECT_FALSE(found);
        // The removal has to reach the name lookup as well, or the old entry would still be found
        // and "Zeta" could not be added again.
        t.Remove("zeta");
        EXPECT_EQ(t.Find("Zeta"), nullptr);
        ASSERT_NE(t.AddNew(&owner, "Zeta"), nullptr);
    }
    std::vector<std::string> names;
    for (const auto& b : t)
        names.emplace_back(b->name.GetString());
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "Beta", "Middle", "Zeta"}));
    EXPECT_EQ(t.Find("beta"), t.GetAt(1));
    EXPECT_EQ(t.AddNew(&owner, "ZETA"), nullptr);
}

TEST_F(BlockTableTest, RecordBytesFollowTheLayout)
{
    CCadBlocks& t = *owner.GetBlocks();
    t.AddNew(&owner, "Door");
    auto f = NewMem();
    t.Write(f.get(), TRUE);
    EXPECT_EQ(BytesOf(*f), BlockTable({BlockRecord("Door")}).s);
}

TEST_F(BlockTableTest, ErasedDefinitionsAreLeftOutOfFiles)
{
    CCadBlocks& t = *owner.GetBlocks();
    t.AddNew(&owner, "A");
    t.AddNew(&owner, "B")->erased = 4;
    auto file = NewMem();
    t.Write(file.get(), FALSE);
    // The count in the table header has to leave out the erased definition too: the expected bytes
    // say 1 record, not 2.
    EXPECT_EQ(BytesOf(*file), BlockTable({BlockRecord("A")}).s);
    // An undo image keeps it, with its mark.
    auto undo = NewMem(true);
    t.Write(undo.get(), TRUE);
    // Writing leaves the position at the end, so without going back the read would start there.
    undo->SeekToBegin();
    CCadBlocks back;
    ASSERT_TRUE(back.Read(undo.get(), &owner));
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(back.Find("B")->erased, 4);
}

TEST_F(BlockTableTest, NewerRecordIsRefusedKeepingTheOnesBefore)
{
    auto f = MemOf(BlockTable({BlockRecord("A"), BlockRecord("B", "v1.01"), BlockRecord("C")}).s);
    CCadBlocks t;
    // A record of version v1.01 makes Read return FALSE without throwing. "A" stays in the table
    // and "C", though readable, is never reached.
    EXPECT_FALSE(t.Read(f.get(), &owner));
    ASSERT_EQ(t.GetSize(), 1);
    EXPECT_EQ(t.GetAt(0)->name, "A");
    EXPECT_TRUE(Saw("invalid format version"));
}

TEST_F(BlockTableTest, TableStoredOutOfOrderIsPutInOrder)
{
    auto f = MemOf(BlockTable({BlockRecord("zeta"), BlockRecord("Alpha"), BlockRecord("mid")}).s);
    CCadBlocks t;
    ASSERT_TRUE(t.Read(f.get(), &owner));
    ASSERT_EQ(t.GetSize(), 3) << "nothing dropped";
    EXPECT_EQ(t.GetAt(0)->name, "Alpha");
    EXPECT_EQ(t.GetAt(2)->name, "zeta");
    EXPECT_NE(t.Find("MID"), nullptr);
}

TEST_F(BlockTableTest, DamagedTableKeepsWhatWasReadInOrder)
{
    const std::string bytes = BlockTable({BlockRecord("zeta"), BlockRecord("Alpha"), BlockRecord("mid")}).s;
    // The count fits only because the bytes of the third record are there; cut into it.
    auto f = MemOf(bytes.substr(0, bytes.size() - 10));
    CCadBlocks t;
    EXPECT_THROW(t.Read(f.get(), &owner), CFileException);
    // "zeta" was read first, so "Alpha" at index 0 shows that the table is put in order even when
    // an exception ends the reading.
    ASSERT_EQ(t.GetSize(), 2);
    EXPECT_EQ(t.GetAt(0)->name, "Alpha");
    EXPECT_NE(t.Find("ZETA"), nullptr);
}

TEST_F(BlockTableTest, FlipErasedSwapsMarksForUndoAndRedo)
{
    CCadBlocks& t = *owner.GetBlocks();
    t.AddNew(&owner, "A")->erased = 3;
    t.AddNew(&owner, "B")->erased = -2;
    // A is changed because its mark equals 3, B because it is named, whatever its mark is; the
    // result counts both.
    EXPECT_EQ(t.FlipErased(3, {"b"}), 2);
    EXPECT_EQ(t.Find("A")->erased, -3);
    EXPECT_EQ(t.Find("B")->erased, -2) << "a positive mark: minus the magnitude";
    // The way back: A matches -3 and turns to 3, while the named B takes its magnitude with a plus
    // sign, 2.
    t.FlipErased(-3, {"B"});
    EXPECT_EQ(t.Find("A")->erased, 3);
    EXPECT_EQ(t.Find("B")->erased, 2);
}

TEST_F(BlockTableTest, CopyTakesEntitiesAndEveryField)
{
    CCadBlock* src = owner.GetBlocks()->AddNew(&owner, "Src");
    CCadObject* o = src->objects->AddNew();
    o->type = CAD_OBJ_LINE;
    o->SetLineSegment(0, 0, 1, 1);
    src->unitRatio = 25.4;
    src->explodable = 0;
    src->erased = 2;
    CGVKCurves other;
    // The copy belongs to another container than the source, so its entity is a new one made
    // there. The erased mark is copied like any other field.
    CCadBlock copy(&other);
    copy.CopyFrom(*src);
    EXPECT_EQ(copy.name, "Src");
    EXPECT_EQ(copy.objects->GetSize(), 1);
    EXPECT_EQ(copy.unitRatio, 25.4);
    EXPECT_EQ(copy.explodable, 0);
    EXPECT_EQ(copy.erased, 2);
}
} // namespace
