// The tool record, the tool list block and ".too" files.
#include "TempDir.h"
#include "ToolBytes.h"

#include "toolpaths/Tool.h"

#include <cmath>

using namespace toolbytes;

namespace
{
class ToolRecordTest : public RecordTest
{
};

// Neighbouring numbers differ, so two fields written or read in the wrong order show up in the
// byte comparison. CutterFields holds the same values and has to change with it.
CTool MakeCutter()
{
    CTool t;
    t.Nome = "6 mm ball";
    t.Descrizione = "carbide";
    t.Tipo = TOOL_BALL_NOSE;
    t.Expanded = 1;
    t.Number = 3;
    t.Units = 1;
    t.RateUnits = 2;
    t.StepOver_mm = 1.5;
    t.SpindleSpeed = 18000;
    t.FeedRate = 20;
    t.PlungRate = 5;
    t.StepDown_mm = 2;
    t.DD_par_mm = 6;
    t.R_par_mm = 0.5;
    t.A_par_mm = 30;
    t.C_par_mm = 12;
    t.F_par_mm = 1;
    t.d_par_mm = 2;
    t.s_par_mm = 0.25;
    t.HH_par_mm = 8;
    t.h_par_mm = 4;
    t.Spare1 = 7;
    t.Spare2 = 8;
    t.Spare3 = 9;
    return t;
}

ToolFields CutterFields()
{
    ToolFields f;
    f.name = "6 mm ball";
    f.notes = "carbide";
    f.kind = 0;
    f.expanded = 1;
    f.number = 3;
    f.units = 1;
    f.rateUnits = 2;
    // Matched by position alone: step over, speed, the two rates, step down, then D, R, A, C, F,
    // d, s, H, h and Spare1. A value left out shifts all after it.
    f.values = {1.5, 18000, 20, 5, 2, 6, 0.5, 30, 12, 1, 2, 0.25, 8, 4, 7};
    f.spare2 = 8;
    f.spare3 = 9;
    return f;
}

// A group holding a group holding a tool, then a second top-level tool.
void MakeTree(CToolList* root)
{
    CTool* g = root->AddNew();
    g->Nome = "Mills";
    g->Expanded = 1;
    CTool* inner = g->Children.AddNew();
    inner->Nome = "Small";
    inner->Selected = 1;
    inner->Children.AddCopy(MakeCutter());
    CTool* v = root->AddNew();
    v->Nome = "V 90";
    v->Tipo = TOOL_V_BIT;
    v->DD_par_mm = 10;
    v->A_par_mm = 90;
}

std::unique_ptr<CMioMemFile> Written(const CToolList& list)
{
    auto f = NewMem();
    list.Write(f.get());
    return f;
}

TEST_F(ToolRecordTest, ToolBytesFollowTheLayout)
{
    CTool t = MakeCutter();
    t.Children.AddNew()->Nome = "child";
    ToolFields child;
    child.name = "child";
    const std::string expected = Tool(CutterFields(), {Tool(child)}).s;

    auto f = NewMem();
    t.Write(f.get());
    EXPECT_EQ(BytesOf(*f), expected);

    CTool back;
    auto in = MemOf(expected);
    ASSERT_TRUE(back.Read(in.get()));
    EXPECT_EQ(in->GetPosition(), expected.size()) << "the whole record is read";
    // IsEqual skips the flags, the spares and the children, so these need the checks of their own
    // below.
    EXPECT_TRUE(back.IsEqual(t));
    EXPECT_EQ(back.Expanded, 1);
    EXPECT_EQ(back.Spare2, 8);
    EXPECT_DOUBLE_EQ(back.Spare1, 7);
    EXPECT_DOUBLE_EQ(back.Spare3, 9);
    ASSERT_EQ(back.Children.GetSize(), 1);
    EXPECT_EQ(back.Children.GetAt(0)->Nome, "child");
    // The 180 bytes are 17 for version, name and notes, 4 for the kind, 2 flags, 13 for the empty
    // child list, 12 for three integers, 120 for 15 doubles and 12 for the last two spares.
    EXPECT_EQ(DefaultTool().size(), 180u);
}

TEST_F(ToolRecordTest, AGroupWithDefaultValuesReadsBackEqual)
{
    CTool group;
    group.Nome = "G";
    auto f = NewMem();
    group.Write(f.get());
    ToolFields g;
    g.name = "G";
    EXPECT_EQ(BytesOf(*f), Tool(g).s);
    f->SeekToBegin();
    CTool back;
    // Set to another kind beforehand, so the test fails if Read leaves the value alone where the
    // record says group.
    back.Tipo = 5;
    ASSERT_TRUE(back.Read(f.get()));
    EXPECT_TRUE(back.IsEqual(group));
    EXPECT_TRUE(back.IsGroup());
}

TEST_F(ToolRecordTest, AThreeLevelTreeSurvivesAFile)
{
    TempDir dir;
    CToolList root;
    MakeTree(&root);
    const std::string path = dir.file("tools.too");
    ASSERT_TRUE(root.SaveFile(path.c_str()));
    CToolList back;
    ASSERT_TRUE(back.LoadFile(path.c_str()));
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(back.GetSize(), 2);
    const CTool* g = back.GetAt(0);
    EXPECT_EQ(g->Nome, "Mills");
    EXPECT_EQ(g->Expanded, 1);
    ASSERT_EQ(g->Children.GetSize(), 1);
    const CTool* inner = g->Children.GetAt(0);
    EXPECT_EQ(inner->Nome, "Small");
    EXPECT_EQ(inner->Selected, 1);
    ASSERT_EQ(inner->Children.GetSize(), 1);
    EXPECT_TRUE(inner->Children.GetAt(0)->IsEqual(MakeCutter()));
    EXPECT_EQ(back.GetAt(1)->Nome, "V 90");
    EXPECT_EQ(ReadWholeFile(path), BytesOf(*Written(root))) << "a file holds one list block";
}

// Each case changes one aspect of a second cutter and compares in both directions, since the
// result must not depend on which side is asked. Geometry values have a tolerance of about 1e-7: A
// changed by 0.9e-7 still counts as equal, by 2e-7 it does not.
TEST_F(ToolRecordTest, EqualityIgnoresFlagsChildrenAndSparesOnly)
{
    struct Case
    {
        const char* what;
        void (*change)(CTool&);
        bool equal;
    };
    const Case cases[] = {
        {"children", [](CTool& t) { t.Children.AddNew(); }, true},
        {"flags", [](CTool& t) { t.Expanded = 0, t.Selected = 1; }, true},
        {"spares", [](CTool& t) { t.Spare1 = 0, t.Spare2 = 1, t.Spare3 = 2; }, true},
        {"A within 1e-7", [](CTool& t) { t.A_par_mm += 0.9e-7; }, true},
        {"A by 2e-7", [](CTool& t) { t.A_par_mm += 2e-7; }, false},
        {"h by 2e-7", [](CTool& t) { t.h_par_mm -= 2e-7; }, false},
        {"step over", [](CTool& t) { t.StepOver_mm += 1; }, false},
        {"name case", [](CTool& t) { t.Nome = "6 MM BALL"; }, false},
        {"notes", [](CTool& t) { t.Descrizione = ""; }, false},
        {"kind", [](CTool& t) { t.Tipo = 1; }, false},
        {"number", [](CTool& t) { t.Number = 4; }, false},
        {"units", [](CTool& t) { t.Units = 0; }, false},
        {"rate units", [](CTool& t) { t.RateUnits = 0; }, false},
    };
    for (const Case& c : cases)
    {
        CTool a = MakeCutter(), b = MakeCutter();
        c.change(b);
        EXPECT_EQ(a.IsEqual(b), c.equal) << c.what;
        EXPECT_EQ(b.IsEqual(a), c.equal) << c.what;
    }
}

// Rates are held in mm/s and converted for showing. For 10 mm/s, unit 1 gives 10 x 60 = 600, unit
// 2 gives 600 / 1000 = 0.6, unit 4 gives 600 / 25.4 = 23.622 and unit 5 gives 600 / 304.8 =
// 1.9685. The unknown unit 9 leaves the value as it is.
TEST_F(ToolRecordTest, UnitConversionsGoBothWays)
{
    struct Case
    {
        int rateUnits;
        double shownForTen;
    };
    const Case cases[] = {{0, 10.0},
                          {1, 600.0},
                          {2, 0.6},
                          {3, 0.3937007874015748},
                          {4, 23.622047244094486},
                          {5, 1.9685039370078738},
                          {9, 10.0}};
    for (const Case& c : cases)
    {
        CTool t;
        t.RateUnits = c.rateUnits;
        EXPECT_NEAR(t.ToRateUnits(10.0), c.shownForTen, 1e-12) << c.rateUnits;
        EXPECT_NEAR(t.FromRateUnits(t.ToRateUnits(10.0)), 10.0, 1e-12) << c.rateUnits;
    }
    CTool t;
    EXPECT_DOUBLE_EQ(t.ToToolUnits(25.4), 25.4);
    t.Units = 1;
    EXPECT_NEAR(t.ToToolUnits(25.4), 1.0, 1e-15);
    EXPECT_NEAR(t.FromToolUnits(1.0), 25.4, 1e-15);
    EXPECT_STREQ(RateUnitName(5), "ft/min");
    EXPECT_EQ(ToolKindNameId(12), 64293);
}

TEST_F(ToolRecordTest, DeepCopiesShareNothing)
{
    CToolList root;
    MakeTree(&root);
    CTool copy(*root.GetAt(0));
    copy.Children.GetAt(0)->Children.GetAt(0)->Nome = "changed";
    EXPECT_EQ(root.GetAt(0)->Children.GetAt(0)->Children.GetAt(0)->Nome, "6 mm ball");
    ASSERT_EQ(copy.Children.GetAt(0)->Children.GetSize(), 1);

    // A tool made a copy of its own descendant.
    CTool* g = root.GetAt(0);
    // The source sits among the children that the copy replaces, so Copy must take the source's
    // data before it frees them; otherwise it would read a destroyed tool.
    g->Copy(*g->Children.GetAt(0));
    EXPECT_EQ(g->Nome, "Small");
    ASSERT_EQ(g->Children.GetSize(), 1);
    EXPECT_EQ(g->Children.GetAt(0)->Nome, "6 mm ball");

    // Appending a list to itself doubles it.
    root.CopyFrom(root, true);
    // The two entries present before the call are copied once each. A loop that kept asking the
    // growing list for its size would not end.
    ASSERT_EQ(root.GetSize(), 4);
    EXPECT_EQ(root.GetAt(3)->Nome, "V 90");
    root.RemoveAt(0);
    EXPECT_EQ(root.GetSize(), 3);
    // Index 7 lies outside the three entries, and the call must leave the list alone. The order is
    // now V 90, Small, V 90, so index 1 is the group whose child shows that ClearSelected goes
    // down the tree.
    root.RemoveAt(7);
    EXPECT_EQ(root.GetSize(), 3);
    ASSERT_EQ(root.GetAt(1)->Nome, "Small");
    root.GetAt(1)->Children.GetAt(0)->Selected = 1;
    root.ClearSelected();
    EXPECT_EQ(root.GetAt(1)->Selected, 0);
    EXPECT_EQ(root.GetAt(1)->Children.GetAt(0)->Selected, 0);
}

// The place of the newer version decides what the list holds afterwards. A refused list header
// leaves the old content, a refused second record keeps the one before it, and a refused child
// drops its parent too, as the parent was not read whole. One message appears even when the
// refusal comes from a nested list.
TEST_F(ToolRecordTest, NewerVersionsAreRefusedWithTheirMessage)
{
    ToolFields newer;
    newer.version = "v2.00";
    ToolFields kept;
    kept.name = "whole";
    struct Case
    {
        const char* what;
        std::string bytes;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"newer list block", List({DefaultTool()}, "v1.01").s, {"old"}},
        {"newer record after a whole one", List({Tool(kept), Tool(newer)}).s, {"whole"}},
        {"newer record among the children", List({Tool(kept, {Tool(newer)})}).s, {}},
    };
    for (const Case& c : cases)
    {
        CToolList list;
        list.AddNew()->Nome = "old";
        messages.clear();
        types.clear();
        auto f = MemOf(c.bytes);
        EXPECT_FALSE(list.Read(f.get())) << c.what;
        ASSERT_EQ(messages.size(), 1u) << c.what;
        EXPECT_TRUE(Saw("invalid format version")) << c.what;
        EXPECT_EQ(types[0] & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
        ASSERT_EQ(list.GetSize(), static_cast<int>(c.after.size())) << c.what;
        for (size_t i = 0; i < c.after.size(); ++i)
            EXPECT_EQ(list.GetAt(static_cast<int>(i))->Nome, c.after[i]) << c.what;
    }
}

TEST_F(ToolRecordTest, ACutListKeepsTheRecordsReadWhole)
{
    ToolFields a;
    a.name = "first";
    ToolFields b;
    b.name = "second";
    ToolFields c;
    c.name = "child";
    const Bytes first = Tool(a);
    const std::string all = List({first, Tool(b, {Tool(c)})}).s;
    // The list header takes 13 bytes: the version's length, its five characters and the count. The
    // record named first takes 185, so it ends at 198.
    const size_t firstEnds = 4 + 5 + 4 + first.size();
    for (size_t n = 0; n < all.size(); ++n)
    {
        CToolList list;
        list.AddNew()->Nome = "old";
        auto f = MemOf(all.substr(0, n));
        bool threw = false;
        try
        {
            EXPECT_FALSE(list.Read(f.get())) << n;
        }
        catch (const CFileException&)
        {
            threw = true;
        }
        EXPECT_TRUE(threw) << "a cut is damage, not a refusal: " << n;
        // A count the bytes left cannot hold (170 bytes a record at least) is refused before
        // the list is touched; else the list holds the records read whole.
        std::vector<std::string> expected{"old"};
        // 170 is the 180 bytes of a default record less the five characters of its own version and
        // of its child list's. Two records need 13 + 340 = 353 bytes before the count is accepted;
        // by then the first record, ending at 198, is whole.
        if (n >= 13 && n - 13 >= 2 * 170)
            expected = n >= firstEnds ? std::vector<std::string>{"first"} : std::vector<std::string>{};
        ASSERT_EQ(list.GetSize(), static_cast<int>(expected.size())) << n;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(list.GetAt(static_cast<int>(i))->Nome, expected[i]) << n;
    }
}

// Unlike Read, LoadFile turns the exception of a cut into one message, and the list keeps its old
// entry even where whole records came before the cut. Cuts are tried every 7 bytes, each on a
// fresh list.
TEST_F(ToolRecordTest, ACutFileIsReportedAndChangesNothing)
{
    TempDir dir;
    CToolList tree;
    MakeTree(&tree);
    const std::string all = BytesOf(*Written(tree));
    const std::string path = dir.file("cut.too");
    for (size_t n = 0; n < all.size(); n += 7)
    {
        WriteWholeFile(path, all.substr(0, n));
        CToolList list;
        list.AddNew()->Nome = "old";
        messages.clear();
        EXPECT_FALSE(list.LoadFile(path.c_str())) << n;
        EXPECT_EQ(messages.size(), 1u) << n;
        ASSERT_EQ(list.GetSize(), 1) << n;
        EXPECT_EQ(list.GetAt(0)->Nome, "old") << n;
    }
    CToolList list;
    messages.clear();
    EXPECT_FALSE(list.LoadFile(dir.file("missing.too").c_str()));
    EXPECT_EQ(messages.size(), 1u) << "the file-error report";
}

// A count of 2147483647 has to be refused by comparing it with the bytes left, before memory for
// it is asked. The nested record grows from the inside out: each pass wraps the last one as the
// single child of a new group, 201 records deep after 200 passes.
TEST_F(ToolRecordTest, HugeCountsAndDeepNestingAreRefusedAtOnce)
{
    Bytes huge;
    huge.Str("v1.00").I32(0x7fffffff).Add(DefaultTool());
    Bytes negative;
    negative.Str("v1.00").I32(-1);
    // Each level a record whose child list holds the next one.
    std::string deep = DefaultTool().s;
    for (int i = 0; i < 200; ++i)
    {
        Bytes b;
        b.Str("v1.00").Str("").Str("").I32(-1).I8(0).I8(0).Add(List({Bytes().Raw(deep)}));
        b.I32(1).I32(0).I32(0);
        for (int k = 0; k < 15; ++k)
            b.F64(0);
        b.I32(0).F64(0);
        deep = b.s;
    }
    TempDir dir;
    for (const std::string& bad : {huge.s, negative.s, List({Bytes().Raw(deep)}).s})
    {
        WriteWholeFile(dir.file("bad.too"), bad);
        CToolList list;
        messages.clear();
        EXPECT_FALSE(list.LoadFile(dir.file("bad.too").c_str()));
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_EQ(list.GetSize(), 0);
    }
    // Nesting within the limit reads.
    std::string ok = DefaultTool().s;
    // Eleven records deep, which the reader has to accept; its limit therefore lies between this
    // and the 201 refused above.
    for (int i = 0; i < 10; ++i)
    {
        Bytes b;
        b.Str("v1.00").Str("").Str("").I32(-1).I8(0).I8(0).Add(List({Bytes().Raw(ok)}));
        b.I32(1).I32(0).I32(0);
        for (int k = 0; k < 15; ++k)
            b.F64(0);
        b.I32(0).F64(0);
        ok = b.s;
    }
    CToolList list;
    auto f = MemOf(List({Bytes().Raw(ok)}).s);
    EXPECT_TRUE(list.Read(f.get()));
}
} // namespace
