// The toolpath record, the toolpath list block and the parameter files.
#include "TempDir.h"
#include "ToolBytes.h"

#include "drawing/CadObject.h"
#include "toolpaths/Toolpath.h"
#include "toolpaths/ToolpathList.h"

using namespace toolbytes;

namespace
{
// Adds nothing to RecordTest. The tests set two descriptions of the same toolpath against each
// other: MakeToolpath fills the object, FieldsOf fills the fields from which the expected bytes
// are built.
class ToolpathRecordTest : public RecordTest
{
};

// Sets the fields of all types whatever the type passed in, so Write itself has to leave out what
// the type does not store. A value changed here must be changed in FieldsOf too, or the byte
// comparisons fail.
CToolpath MakeToolpath(int type)
{
    CToolpath t;
    t.Name = "outline";
    t.Type = type;
    t.Id = 7;
    t.Enabled = 0;
    // Deliberately unsorted: the ids have to come back in list order, not in ascending order.
    t.ObjectIds = {4, 2, 9};
    t.MainTool.Nome = "cutter";
    t.MainTool.Tipo = TOOL_SLOT_DRILL;
    t.MainTool.DD_par_mm = 3;
    t.StartDepth = 0.5;
    t.FinalDepth = 6;
    t.Allowance = 0.1;
    t.Tolerance = 0.01;
    t.SafeZ = 10;
    t.HomeX = 1;
    t.HomeY = 2;
    t.HomeZ = 30;
    t.ClearanceStrategy = 1;
    t.RasterAngle = 0.25;
    t.DrillClearance = 2;
    t.DrillPeck = 1;
    t.DrillCentres = 0;
    t.DrillVertices = 1;
    t.PreDrill = 1;
    t.PreDrillBridgePlunges = 1;
    t.PlungeClearance = 3;
    t.PreDrillPeck = 1;
    t.PreDrillTool.Nome = "drill";
    t.ItemOrder = 1;
    t.CornerOvercut = 1;
    return t;
}

// The byte side of MakeToolpath, field for field. The version stays at the default of
// ToolpathFields, which the tests take as the one Write produces.
ToolpathFields FieldsOf(int type)
{
    ToolpathFields f;
    f.name = "outline";
    f.type = type;
    f.id = 7;
    f.enabled = 0;
    f.objects = {4, 2, 9};
    ToolFields main;
    main.name = "cutter";
    main.kind = 1;
    // Slot 5 of the tool's values is where DD_par_mm = 3 of MakeToolpath lands.
    main.values[5] = 3;
    f.mainTool = Tool(main);
    // Positional: start depth 0.5, final depth 6, allowance 0.1, tolerance 0.01, safe Z 10, then
    // home X, Y and Z as 1, 2, 30.
    f.depths = {0.5, 6, 0.1, 0.01, 10, 1, 2, 30};
    f.strategy = 1;
    f.rasterAngle = 0.25;
    f.drillClearance = 2;
    f.drillPeck = 1;
    f.drillCentres = 0;
    f.drillVertices = 1;
    f.preDrill = 1;
    f.preDrillBridges = 1;
    f.plungeClearance = 3;
    f.preDrillPeck = 1;
    ToolFields drill;
    drill.name = "drill";
    // Just the name is set on both sides, so the defaults of ToolFields and of the real tool must
    // agree for the bytes to match.
    f.preDrillTool = Tool(drill);
    f.itemOrder = 1;
    f.cornerOvercut = 1;
    return f;
}

// Compares fields that do not depend on the type. The raster and drilling fields are left to the
// caller, because they legitimately differ after a read: MakeToolpath sets DrillClearance to 2,
// yet a type 1 record gives back 1.
void ExpectSame(const CToolpath& a, const CToolpath& b, const char* what)
{
    EXPECT_EQ(a.Name, b.Name) << what;
    EXPECT_EQ(a.Type, b.Type) << what;
    EXPECT_EQ(a.Id, b.Id) << what;
    EXPECT_EQ(a.Enabled, b.Enabled) << what;
    EXPECT_EQ(a.ObjectIds, b.ObjectIds) << what;
    EXPECT_TRUE(a.MainTool.IsEqual(b.MainTool)) << what;
    EXPECT_TRUE(a.PreDrillTool.IsEqual(b.PreDrillTool)) << what;
    EXPECT_EQ(a.FinalDepth, b.FinalDepth) << what;
    EXPECT_EQ(a.HomeZ, b.HomeZ) << what;
    EXPECT_EQ(a.PlungeClearance, b.PlungeClearance) << what;
    EXPECT_EQ(a.PreDrillPeck, b.PreDrillPeck) << what;
    EXPECT_EQ(a.ItemOrder, b.ItemOrder) << what;
    EXPECT_EQ(a.CornerOvercut, b.CornerOvercut) << what;
}

// Checks each type in both directions: the object's bytes against the expected ones, then the
// expected bytes read into a new object.
TEST_F(ToolpathRecordTest, EachTypeWritesOnlyItsOwnBlocks)
{
    size_t profilingSize = 0;
    for (int type : {1, 2, 3, 4})
    {
        const CToolpath t = MakeToolpath(type);
        auto f = NewMem();
        t.Write(f.get());
        const std::string expected = Toolpath(FieldsOf(type)).s;
        EXPECT_EQ(BytesOf(*f), expected) << type;
        // Type 1 must stay first in the loop, since the sizes of the later types are measured
        // against it.
        if (type == 1)
            profilingSize = expected.size();
        // Type 2 is 12 bytes longer than type 1 and type 4 is 20 bytes longer, while type 3 has
        // the same size.
        const size_t extra = type == 2 ? 12 : type == 4 ? 20 : 0;
        EXPECT_EQ(expected.size(), profilingSize + extra) << type;

        CToolpath back;
        auto in = MemOf(expected);
        ASSERT_TRUE(back.Read(in.get())) << type;
        // Read must stop exactly at the end of its record, because the records of a list follow
        // one another with nothing between them.
        EXPECT_EQ(in->GetPosition(), expected.size());
        ExpectSame(back, t, "read back");
        EXPECT_EQ(back.ClearanceStrategy, type == 2 ? 1 : 0) << type;
        EXPECT_EQ(back.RasterAngle, type == 2 ? 0.25 : 0.0) << type;
        // The record of another type carries no clearance, so a new object shows 1.0 there instead
        // of the 2 that was set before writing.
        EXPECT_EQ(back.DrillClearance, type == 4 ? 2.0 : 1.0) << type;
        EXPECT_EQ(back.DrillCentres, type == 4 ? 0 : 1) << type;
        EXPECT_EQ(back.DrillVertices, type == 4 ? 1 : 0) << type;
    }
}

TEST_F(ToolpathRecordTest, AnOlderRecordKeepsItsLastFieldsAndIsWrittenNew)
{
    ToolpathFields old = FieldsOf(1);
    old.version = "v1.00";
    CToolpath t;
    t.ItemOrder = 1;
    // FieldsOf(1) holds 1 for this field and the object 0, so a 0 after the read can come from the
    // object alone.
    t.CornerOvercut = 0;
    auto in = MemOf(Toolpath(old).s);
    ASSERT_TRUE(t.Read(in.get()));
    // The older record is used up exactly: Read does not look for a field that this version lacks.
    EXPECT_EQ(in->GetPosition(), in->GetLength());
    EXPECT_EQ(t.ItemOrder, 1) << "left as it was";
    EXPECT_EQ(t.CornerOvercut, 0);
    auto out = NewMem();
    t.Write(out.get());
    ToolpathFields now = FieldsOf(1);
    // The expected record has the current version again and carries the 0 that survived the read.
    now.cornerOvercut = 0;
    EXPECT_EQ(BytesOf(*out), Toolpath(now).s);
}

// Read fails in two ways that callers must both handle: false with a message for an unknown
// version, CFileException for missing bytes. Either way the target keeps its old contents.
TEST_F(ToolpathRecordTest, ANewerOrCutRecordLeavesTheRecordAsItWas)
{
    ToolpathFields newer = FieldsOf(4);
    newer.version = "v1.02";
    CToolpath t;
    t.Name = "mine";
    auto f = MemOf(Toolpath(newer).s);
    EXPECT_FALSE(t.Read(f.get()));
    EXPECT_TRUE(Saw("invalid format version"));
    EXPECT_EQ(t.Name, "mine");

    // A newer tool inside the record.
    ToolpathFields withNewerTool = FieldsOf(1);
    ToolFields tool;
    tool.version = "v1.10";
    withNewerTool.preDrillTool = Tool(tool);
    // The earlier failure left a message behind. After clearing, the count of 1 shows that a
    // failure in the nested tool is not reported a second time by the toolpath.
    messages.clear();
    f = MemOf(Toolpath(withNewerTool).s);
    EXPECT_FALSE(t.Read(f.get()));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(t.Name, "mine");

    for (int type : {1, 2, 4})
    {
        const std::string all = Toolpath(FieldsOf(type)).s;
        // Tries every length from 0 to one byte short, so each field boundary and the middle of
        // each field is hit.
        for (size_t n = 0; n < all.size(); ++n)
        {
            f = MemOf(all.substr(0, n));
            EXPECT_THROW(t.Read(f.get()), CFileException) << type << " cut at " << n;
            EXPECT_EQ(t.Name, "mine") << n;
            // The full record has the ids 4, 2, 9. A cut behind them would leave them in t if Read
            // filled the target before it had the whole record.
            EXPECT_TRUE(t.ObjectIds.empty()) << n;
        }
    }
}

TEST_F(ToolpathRecordTest, ListIdsComeFromTheLargest)
{
    CToolpathList list;
    // An empty list reports 0, which makes the first new id 1.
    EXPECT_EQ(list.GetMaxId(), 0);
    EXPECT_EQ(list.AddNew()->Id, 1);
    CToolpath src = MakeToolpath(1);
    // Returns the index, not the id. The source's own id 7 plays no part: the largest id in the
    // list is 1, so the copy gets 2.
    EXPECT_EQ(list.AddCopy(src), 1);
    EXPECT_EQ(list.GetAt(1)->Id, 2) << "a copy gets a new id";
    EXPECT_EQ(list.GetAt(1)->Name, "outline");
    list.InsertCopy(0, src);
    // The ids now run 3, 1, 2 in list order, so an index says nothing about an id.
    EXPECT_EQ(list.GetAt(0)->Id, 3);
    EXPECT_EQ(list.FindById(2), list.GetAt(2));
    EXPECT_EQ(list.FindById(9), nullptr);
    EXPECT_EQ(list.IndexOf(list.GetAt(2)), 2);
    // The search goes by address: src is not in the list, though two copies with its name are.
    EXPECT_EQ(list.IndexOf(&src), -1);
    // Leaves 1 and 2. The next id is worked out from what remains, not from a running counter.
    list.RemoveAt(0);
    EXPECT_EQ(list.AddNew()->Id, 3) << "the deleted largest id comes back";
    // Drag and drop: out and back in elsewhere.
    std::unique_ptr<CToolpath> moved = list.Detach(0);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->Id, 1);
    // Index -1 appends. Unlike a copy, a moved toolpath keeps its id: 1, 2, 3 becomes 2, 3, 1.
    list.InsertAt(-1, std::move(moved));
    EXPECT_EQ(list.GetAt(2)->Id, 1);
    EXPECT_EQ(list.Detach(5), nullptr);
    // The copy is deep: the tools are its own.
    src.MainTool.Children.AddNew()->Nome = "sub";
    CToolpath copy(src);
    copy.MainTool.Children.GetAt(0)->Nome = "changed";
    EXPECT_EQ(src.MainTool.Children.GetAt(0)->Nome, "sub");
}

TEST_F(ToolpathRecordTest, ListBlockKeepsTheRecordsReadWhole)
{
    const Bytes a = Toolpath(
        []
        {
            ToolpathFields f;
            f.name = "a";
            f.id = 1;
            return f;
        }());
    const Bytes b = Toolpath(
        []
        {
            ToolpathFields f;
            f.name = "b";
            f.id = 5;
            f.type = 2;
            return f;
        }());
    ToolpathFields cf;
    cf.name = "c";
    cf.id = 2;
    cf.type = 4;
    const Bytes c = Toolpath(cf);
    Bytes block;
    // The block is a version, a count and the records back to back.
    block.Str("v1.00").I32(3).Add(a).Add(b).Add(c);

    CToolpathList list;
    auto f = MemOf(block.s);
    ASSERT_TRUE(list.Read(f.get()));
    ASSERT_EQ(list.GetSize(), 3);
    EXPECT_EQ(list.GetAt(1)->Id, 5);
    EXPECT_EQ(list.GetAt(2)->Type, 4);
    auto out = NewMem();
    list.Write(out.get());
    EXPECT_EQ(BytesOf(*out), block.s);

    // A cut in the third record keeps the first two.
    const size_t twoEnd = 9 + 4 + a.size() + b.size();
    // Skips 13 bytes of header and two whole records, then ends ten bytes before the end of the
    // third.
    f = MemOf(block.s.substr(0, twoEnd + c.size() - 10));
    EXPECT_THROW(list.Read(f.get()), CFileException);
    // The list held three toolpaths before, so the two whole records have replaced the old
    // contents in spite of the exception.
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list.GetAt(1)->Name, "b");

    // A newer third record: the same, with the message.
    cf.version = "v9.00";
    Bytes newer;
    newer.Str("v1.00").I32(3).Add(a).Add(b).Add(Toolpath(cf));
    f = MemOf(newer.s);
    EXPECT_FALSE(list.Read(f.get()));
    EXPECT_TRUE(Saw("invalid format version"));
    EXPECT_EQ(list.GetSize(), 2);

    // A newer block or a count beyond the bytes: nothing changes.
    Bytes newerBlock;
    // The count of 0 matters: a reader that ignored the version would empty the list, and the size
    // would not stay 2.
    newerBlock.Str("v1.01").I32(0);
    f = MemOf(newerBlock.s);
    EXPECT_FALSE(list.Read(f.get()));
    EXPECT_EQ(list.GetSize(), 2);
    Bytes huge;
    // Claims 1073741824 records but supplies one. If the count were not refused up front, that one
    // record would replace the list as in the cut block above.
    huge.Str("v1.00").I32(1 << 30).Add(a);
    f = MemOf(huge.s);
    EXPECT_THROW(list.Read(f.get()), CFileException);
    EXPECT_EQ(list.GetSize(), 2);
}

TEST_F(ToolpathRecordTest, RelinkDropsTheIdsOfErasedObjects)
{
    CGVKCurves c;
    std::vector<int> ids;
    for (int i = 0; i < 4; ++i)
    {
        CCadObject* o = c.AddNew();
        o->SetLineSegment(i, 0, i + 1, 1);
        ids.push_back(o->id);
    }
    CToolpathList list;
    CToolpath* t = list.AddNew();
    // Mixes two ids that survive, one erased below and 999, which belongs to no object. Relink has
    // to drop the last two.
    t->ObjectIds = {ids[3], ids[1], 999, ids[0]};
    // t is used again after this second AddNew, so growing the list must not move the toolpaths
    // already in it.
    CToolpath* gone = list.AddNew();
    gone->ObjectIds = {ids[2]};
    c.RemoveById(ids[1]);
    c.RemoveById(ids[2]);
    list.Relink(&c);
    EXPECT_EQ(t->ObjectIds, (std::vector<std::int32_t>{ids[3], ids[0]})) << "order kept";
    EXPECT_TRUE(gone->ObjectIds.empty());
    EXPECT_FALSE(t->IsObjectListDifferent({ids[3], ids[0]}));
    // The same two ids in another order count as a difference, since the order is the machining
    // order.
    EXPECT_TRUE(t->IsObjectListDifferent({ids[0], ids[3]}));
    EXPECT_TRUE(t->IsObjectListDifferent({ids[3]}));
}

// A parameter file is the bare record with no header of its own, so the bytes of FieldsOf describe
// the whole file.
TEST_F(ToolpathRecordTest, ParameterFilesHoldOneRecord)
{
    TempDir dir;
    const CToolpath drilling = MakeToolpath(4);
    const std::string path = dir.file("holes.pt4");
    ASSERT_TRUE(drilling.SaveParamFile(path.c_str()));
    EXPECT_EQ(ReadWholeFile(path), Toolpath(FieldsOf(4)).s);

    // Another kind's file loads and overwrites every field.
    CToolpath profiling = MakeToolpath(1);
    profiling.Name = "mine";
    profiling.Id = 1;
    // The object is of type 1 and the file holds type 4: the type comes from the record, and name
    // and id are replaced along with it.
    ASSERT_TRUE(profiling.LoadParamFile(path.c_str()));
    ExpectSame(profiling, drilling, "loaded");
    EXPECT_TRUE(messages.empty());

    // Failures are reported and change nothing.
    const std::string all = ReadWholeFile(path);
    const std::string cut = dir.file("cut.pt1");
    for (size_t n : {size_t{0}, size_t{3}, size_t{40}, all.size() - 1})
    {
        WriteWholeFile(cut, all.substr(0, n));
        CToolpath t;
        t.Name = "kept";
        messages.clear();
        // Read throws on these cuts; LoadParamFile turns that into false and a single message.
        EXPECT_FALSE(t.LoadParamFile(cut.c_str())) << n;
        EXPECT_EQ(messages.size(), 1u) << n;
        EXPECT_EQ(t.Name, "kept") << n;
    }
    CToolpath t;
    messages.clear();
    EXPECT_FALSE(t.LoadParamFile(dir.file("none.pt2").c_str()));
    EXPECT_EQ(messages.size(), 1u);
    messages.clear();
    // The parent folder was never created, so the file cannot be opened for writing.
    EXPECT_FALSE(t.SaveParamFile(dir.file("no/such/folder.pt1").c_str()));
    EXPECT_EQ(messages.size(), 1u);
}
} // namespace
