// The toolpath list inside ".tn2" files and the undo steps of the CAM drawing.
#include "TempDir.h"
#include "ToolBytes.h"

#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/CamDrawing.h"
#include "toolpaths/Toolpath.h"

using namespace toolbytes;

namespace
{
// Tests how the toolpath list is stored at the end of a project file and how it follows undo and
// redo. The file tests save a small project with an empty list, replace that last block with bytes
// built by hand, and load the result. Whole records must be kept and the curves must survive, even
// when the list itself is damaged. The undo test works in memory and steps through two changes in
// both directions.
class CamToolpathListTest : public RecordTest
{
protected:
    // A project of a sheet and three lines, saved with an empty toolpath list.
    std::string SavedProject(std::vector<int>* ids)
    {
        CCamDrawing p;
        p.SetCurves("", nullptr);
        for (int i = 0; i < 4; ++i)
        {
            CCadObject* o = p.GetCurves()->AddNew();
            o->type = CAD_OBJ_LINE;
            o->SetLineSegment(10 * i, 0, 10 * i + 5, 5);
            // The ids are collected in order of creation, so the tests can name real objects in
            // the records they build.
            ids->push_back(o->id);
        }
        const std::string path = dir.file("base.tn2");
        EXPECT_TRUE(p.SaveFile(path.c_str(), FALSE));
        return ReadWholeFile(path);
    }
    TempDir dir;
};

// Four bytes of length, five of version and four of count make 13. The size is given because the
// text holds zero bytes, at which a plain string constructor would stop.
const std::string kEmptyList("\x05\0\0\0v1.00\0\0\0\0", 13);

TEST_F(CamToolpathListTest, AProjectOpensWithItsThreeToolpaths)
{
    std::vector<int> ids;
    std::string file = SavedProject(&ids);
    ASSERT_EQ(file.substr(file.size() - 13), kEmptyList) << "the list is the last block";
    ToolpathFields a;
    a.name = "Profiling";
    a.id = 1;
    a.objects = {ids[1], ids[2]};
    ToolpathFields b;
    b.name = "Pockets";
    b.type = 2;
    b.id = 2;
    // No object has the id 12345, so loading must drop it and keep only the real one.
    b.objects = {ids[3], 12345};
    ToolpathFields c;
    c.name = "Holes";
    c.type = 4;
    c.id = 4;
    c.enabled = 0;
    c.objects = {ids[0]};
    Bytes list;
    list.Str("v1.00").I32(3).Add(Toolpath(a)).Add(Toolpath(b)).Add(Toolpath(c));
    // The list replaces the empty one at the end, and the drawing in front stays untouched.
    file = file.substr(0, file.size() - 13) + list.s;
    const std::string path = dir.file("three.tn2");
    WriteWholeFile(path, file);

    CCamDrawing p;
    ASSERT_TRUE(p.LoadFile(path.c_str(), TRUE, FALSE));
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(p.toolpaths.GetSize(), 3);
    EXPECT_EQ(p.toolpaths.GetAt(0)->Name, "Profiling");
    EXPECT_EQ(p.toolpaths.GetAt(1)->Type, 2);
    EXPECT_EQ(p.toolpaths.GetAt(1)->ObjectIds, std::vector<std::int32_t>{ids[3]}) << "relinked";
    EXPECT_EQ(p.toolpaths.GetAt(2)->Enabled, 0);

    // Saved again, the file is the same bytes.
    const std::string again = dir.file("again.tn2");
    // Loading removed this id, so it goes back in to make the saved list equal to the bytes built
    // above.
    p.toolpaths.GetAt(1)->ObjectIds.push_back(12345);
    ASSERT_TRUE(p.SaveFile(again.c_str(), FALSE));
    // The difference of the sizes is the offset where the list begins, so only the list is
    // compared, not the drawing before it.
    EXPECT_EQ(ReadWholeFile(again).substr(file.size() - list.size()), list.s);
}

TEST_F(CamToolpathListTest, ADamagedListOpensTheProjectWithTheWholeRecords)
{
    std::vector<int> ids;
    const std::string base = SavedProject(&ids);
    ToolpathFields a;
    a.name = "whole";
    ToolpathFields b;
    b.name = "cut";
    b.id = 2;
    Bytes list;
    list.Str("v1.00").I32(2).Add(Toolpath(a)).Add(Toolpath(b));
    const std::string body = base.substr(0, base.size() - 13);
    struct Case
    {
        const char* what;
        std::string tail;
        int kept;
    };
    // Only the record's version is raised. The list around it keeps v1.00, so the first record can
    // still be read.
    ToolpathFields newer = b;
    newer.version = "v1.02";
    Bytes withNewer;
    withNewer.Str("v1.00").I32(2).Add(Toolpath(a)).Add(Toolpath(newer));
    Bytes newerList;
    newerList.Str("v1.01").I32(0);
    Bytes huge;
    // The count is the largest 32-bit signed value, and no record follows it.
    huge.Str("v1.00").I32(0x7fffffff);
    const Case cases[] = {
        {"cut in the second record", list.s.substr(0, list.size() - 30), 1},
        {"newer second record", withNewer.s, 1},
        {"newer list", newerList.s, 0},
        {"huge count", huge.s, 0},
        {"cut in the count", list.s.substr(0, 11), 0},
    };
    for (const Case& c : cases)
    {
        const std::string path = dir.file("bad.tn2");
        WriteWholeFile(path, body + c.tail);
        CCamDrawing p;
        messages.clear();
        // A damaged list does not fail the load. It costs one message and the records from the
        // damage on.
        EXPECT_TRUE(p.LoadFile(path.c_str(), TRUE, FALSE)) << c.what;
        EXPECT_EQ(messages.size(), 1u) << "one clear message: " << c.what;
        ASSERT_EQ(p.toolpaths.GetSize(), c.kept) << c.what;
        if (c.kept)
        {
            EXPECT_EQ(p.toolpaths.GetAt(0)->Name, "whole");
        }
        EXPECT_EQ(p.GetCurves()->GetSize(), 4) << c.what;
    }
}

TEST_F(CamToolpathListTest, UndoAndRedoOfAToolpathStep)
{
    CCamDrawing p;
    p.SetCurves("", nullptr);
    CCadObject* line = p.GetCurves()->AddNew();
    line->type = CAD_OBJ_LINE;
    line->SetLineSegment(0, 0, 1, 1);
    CToolpath* t = p.toolpaths.AddNew();
    t->Name = "first";
    t->ObjectIds = {line->id};
    t->MainTool.Children.AddNew()->Nome = "in the tool";
    // Closes the setup as a step of its own, so the two undos below stop at this state.
    p.CommitUndo();

    // Each change sits between BeginCamUndo and CommitUndo. The lists run from "first" to "first"
    // and "second", then to "second" alone.
    p.BeginCamUndo(19);
    p.toolpaths.GetAt(0)->MainTool.DD_par_mm = 6;
    p.toolpaths.AddNew()->Name = "second";
    p.CommitUndo();
    p.BeginCamUndo(19);
    p.toolpaths.RemoveAt(0);
    p.CommitUndo();
    ASSERT_EQ(p.toolpaths.GetSize(), 1);

    p.Undo();
    ASSERT_EQ(p.toolpaths.GetSize(), 2);
    EXPECT_EQ(p.toolpaths.GetAt(0)->MainTool.DD_par_mm, 6);
    p.Undo();
    ASSERT_EQ(p.toolpaths.GetSize(), 1);
    // The second undo takes back the diameter and the added toolpath together, as both belong to
    // one step.
    EXPECT_EQ(p.toolpaths.GetAt(0)->MainTool.DD_par_mm, 0);
    EXPECT_EQ(p.toolpaths.GetAt(0)->ObjectIds, std::vector<std::int32_t>{line->id});
    ASSERT_EQ(p.toolpaths.GetAt(0)->MainTool.Children.GetSize(), 1) << "tools come back whole";
    p.Redo();
    p.Redo();
    ASSERT_EQ(p.toolpaths.GetSize(), 1);
    EXPECT_EQ(p.toolpaths.GetAt(0)->Name, "second");
}
} // namespace
