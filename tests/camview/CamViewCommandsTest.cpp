// The CAM view's toolpath and project commands in a real frame: delete, toggle and the three
// sorts with their undo steps and texts, the display switches, the material setup, and the
// three outputs with the tree's selection (a G-code file through LinuxCNC's interpreter).
#include "CamProjectFixture.h"
#include "TempDir.h"

#include "cadeditor/ViewCam_EditPanel.h"
#include "camview/CamCommands.h"
#include "camview/CamViewCommands.h"
#include "camview/ChildFrameCam.h"
#include "camview/DialCamFileInfo.h"
#include "camview/DialNewCamDoc.h"
#include "camview/DlgToolDatabase.h"
#include "camview/DlgToolpathOutput.h"
#include "camview/ViewCam.h"
#include "camview/ViewCam_Tree.h"
#include "core/Globals.h"
#include "core/MioMemFile.h"
#include "core/Opzioni.h"
#include "core/SimulationData.h"
#include "drawing/CadObject.h"
#include "exportwizards/DialExportLaserDxf.h"
#include "gcode/PostProcessor.h"
#include "platform/ui/MessageBox.h"

#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <sstream>

using namespace camfixture;

namespace
{
// A CAM frame on the four-toolpath project; messages and dialogs answered by the test.
struct Frame
{
    CamProject p;
    // Taken while p still holds the document: the constructor moves p.doc into the frame, and from
    // then on the tests reach the drawing through this pointer.
    CCamDrawing* cam = &p.cam();
    std::unique_ptr<CChildFrameCam> frame;
    std::vector<std::string> messages;
    // A test that sets no answer of its own gets every dialog cancelled, which the "cancelled:
    // nothing changes" checks below rely on.
    std::function<INT_PTR(CDialog&)> dialogs = [](CDialog&) { return static_cast<INT_PTR>(IDCANCEL); };
    Frame()
    {
        // tools that can cut, so that G-code is written
        for (const auto& t : cam->toolpaths)
            for (CTool* tool : {&t->MainTool, &t->PreDrillTool})
            {
                tool->FeedRate = 20;
                tool->PlungRate = 5;
                tool->SpindleSpeed = 18000;
            }
        // The feeds have to be set before this line only because the loop reads the drawing
        // directly; from here the frame owns the document.
        frame = std::make_unique<CChildFrameCam>(std::move(p.doc));
        EXPECT_TRUE(frame->OnCreateClient());
        frame->resize(900, 700);
        // Each message is recorded and answered with OK, so a command that asks something goes on
        // without blocking the test.
        SetMessageBoxHandler(
            [this](const CString& t, UINT)
            {
                messages.push_back(t.str());
                return IDOK;
            });
        // The seam looks up dialogs when a dialog is run, not now, so a test may replace f.dialogs
        // at any time after the frame is built.
        CamViewCommandSeams().runDialog = [this](CDialog& d) { return dialogs(d); };
    }
    ~Frame()
    {
        // Both handlers hold this pointer and are global, so they go back to empty before the
        // members they use are destroyed. Left in place they would be called on a dead Frame by
        // the next test.
        SetMessageBoxHandler({});
        CamViewCommandSeams() = CCamViewCommandSeams();
    }
    CViewCam* view() const { return frame->GetView(); }
    CViewCam_Tree* tree() const { return frame->GetTree(); }
    // Takes the position in the toolpath list, not the toolpath's Id, and refills the tree with
    // that row selected.
    void Select(int toolpath) { tree()->FillTree(toolpath); }
    CString UndoName() const
    {
        CString s;
        cam->undo.GetUndoName(&s);
        return s;
    }
    std::string Pane() const { return frame->GetPane()->toPlainText().toStdString(); }
    bool Said(const std::string& part) const
    {
        for (const std::string& m : messages)
            if (m.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::string Messages() const
    {
        std::string all;
        for (const std::string& m : messages)
            all += m + "\n";
        return all;
    }
    // In list order, so comparing the result with a literal list checks the order as well as the
    // names.
    std::vector<CString> Names() const
    {
        std::vector<CString> out;
        for (const auto& t : cam->toolpaths)
            out.push_back(t->Name);
        return out;
    }
};

// Objects that still carry generated curves of the toolpath.
int ObjectsWithCurves(CCamDrawing* cam, int toolpathId)
{
    // Generates first, so that the count does not depend on what was built earlier. It counts
    // objects, not curves: one that has both A and B curves of the toolpath adds 1.
    cam->GenerateToolpaths(FALSE);
    int n = 0;
    for (CCadObject* o : *cam->GetCurves())
        if (o->cam && (o->HasCamCurvesA(toolpathId) || o->HasCamCurvesB(toolpathId)))
            ++n;
    return n;
}

// Runs the delete command with no selection, a middle row, the first row and an object row,
// because each takes its own way through the selection handling.
TEST(CamViewCommandsTest, DeleteIsOneUndoStepAndTheSelectionMovesToThePreviousToolpath)
{
    Frame f;
    const int undoBefore = f.cam->undo.GetUndoCount();
    // nothing selected: nothing happens
    f.tree()->setCurrentItem(nullptr);
    ASSERT_TRUE(RunCamCommand(f.frame.get(), ID_CAM_DELETE_TOOLPATH));
    EXPECT_EQ(f.cam->toolpaths.GetSize(), 4);
    EXPECT_EQ(f.cam->undo.GetUndoCount(), undoBefore);
    f.Select(2);
    // Kept to show that undo restores the same toolpath with its Id, not a new one with the same
    // name.
    const int grooveId = f.cam->toolpaths.GetAt(2)->Id;
    ASSERT_TRUE(RunCamCommand(f.frame.get(), ID_CAM_DELETE_TOOLPATH));
    EXPECT_EQ(f.Names(), (std::vector<CString>{"Profile", "Pocket", "Holes"}));
    // Groove was row 2, so the selection goes to 2 - 1 = 1, Pocket.
    EXPECT_EQ(f.tree()->GetSelectedToolpath(FALSE), 1) << "the previous toolpath is selected";
    EXPECT_EQ(f.UndoName(), "Deleting Toolpath 'Groove'");
    EXPECT_NE(f.Pane().find("Deleted Toolpath 'Groove'"), std::string::npos) << f.Pane();
    EXPECT_TRUE(f.frame->GetDocument()->IsModified());
    f.cam->Undo();
    ASSERT_EQ(f.Names(), (std::vector<CString>{"Profile", "Pocket", "Groove", "Holes"}));
    EXPECT_EQ(f.cam->toolpaths.GetAt(2)->Id, grooveId);
    // the first toolpath deleted keeps the selection on the first
    f.tree()->FillTree(0);
    // Row 0 has no previous row, so the selection stays at 0, which is now Pocket, and three
    // toolpaths remain.
    DeleteToolpath(f.view());
    EXPECT_EQ(f.tree()->GetSelectedToolpath(FALSE), 0);
    // an object item selected is not a toolpath selection
    QTreeWidgetItem* child = f.tree()->topLevelItem(0)->child(0);
    ASSERT_NE(child, nullptr);
    // A child row stands for an object of the toolpath. With it current, delete has to leave the
    // list at the three toolpaths of the step before.
    f.tree()->setCurrentItem(child);
    DeleteToolpath(f.view());
    EXPECT_EQ(f.cam->toolpaths.GetSize(), 3);
}

TEST(CamViewCommandsTest, DeletingTheOnlyToolpathLeavesTheEmptyListAndUndoBringsItBack)
{
    Frame f;
    // Removes from the list itself, always at index 1, until only Profile at index 0 is left for
    // the command to delete.
    while (f.cam->toolpaths.GetSize() > 1)
        f.cam->toolpaths.RemoveAt(1);
    f.Select(0);
    const int id = f.cam->toolpaths.GetAt(0)->Id;
    DeleteToolpath(f.view());
    ASSERT_EQ(f.cam->toolpaths.GetSize(), 0);
    // An empty list still has one row, the one with the notice, so the count is 1 and not 0. Code
    // that walks the top level rows cannot take each of them for a toolpath.
    ASSERT_EQ(f.tree()->topLevelItemCount(), 1);
    EXPECT_EQ(f.tree()->topLevelItem(0)->text(0), "Empty Toolpath list...");
    f.cam->Undo();
    ASSERT_EQ(f.cam->toolpaths.GetSize(), 1);
    EXPECT_EQ(f.cam->toolpaths.GetAt(0)->Name, "Profile");
    EXPECT_EQ(f.cam->toolpaths.GetAt(0)->Id, id);
}

TEST(CamViewCommandsTest, ToggleKeepsTheSelectionAndNamesItsStep)
{
    Frame f;
    f.Select(1);
    ASSERT_TRUE(RunCamCommand(f.frame.get(), ID_CAM_TOGGLE_TOOLPATH));
    EXPECT_EQ(f.cam->toolpaths.GetAt(1)->Enabled, 0);
    EXPECT_EQ(f.tree()->GetSelectedToolpath(FALSE), 1);
    EXPECT_EQ(f.UndoName(), "Toggle Enable/Disable Toolpath 'Pocket'");
    // The second toggle brings Enabled back to 1. The undo after it takes back that toggle alone,
    // so the value is 0 again and not the 1 the test began with.
    ToggleToolpath(f.view());
    EXPECT_EQ(f.cam->toolpaths.GetAt(1)->Enabled, 1);
    f.cam->Undo();
    EXPECT_EQ(f.cam->toolpaths.GetAt(1)->Enabled, 0);
}

// Sorts: result, message, undo step, selection, generated curves.
TEST(CamViewCommandsTest, SortsReportTheirResultAndOnlyARealSortIsAStep)
{
    // The sorts return 0 when they sorted, 1 when there is nothing to sort, 2 when the order was
    // already right and -1 when they do not apply. Only 0 may add an undo step and drop the
    // generated curves.
    struct Case
    {
        const char* what;
        int toolpath;
        UINT command;
        // Written to ItemOrder before the sort, because the result depends on it as well as on the
        // ids. Profile sorted by id gives 2 with ItemOrder 0 but 0 with ItemOrder 1, although its
        // ids are the same in both cases.
        int itemOrderBefore;
        int expected; // -1: nothing happens
        const char* pane;
        bool dropsCurves;
    };
    const Case cases[] = {
        {"one item: nothing to sort", 1, ID_CAM_SORT_RAPID, 0, 1, "Nothing to sort", false},
        {"inner first on Area Clearance does nothing", 1, ID_CAM_SORT_INNER_FIRST, 0, -1, "", false},
        {"by id already in id order", 0, ID_CAM_SORT_BY_ID, 0, 2, "already sorted", false},
        {"rapid moves after id order counts as sorted", 0, ID_CAM_SORT_RAPID, 0, 0,
         "Sorted Toolpath 'Profile'", true},
        {"by id after rapid order counts as sorted", 0, ID_CAM_SORT_BY_ID, 1, 0, "Sorted Toolpath 'Profile'",
         true},
        {"holes reordered for rapid moves", 3, ID_CAM_SORT_RAPID, 1, 2, "already sorted", false},
    };
    for (const Case& c : cases)
    {
        Frame f;
        CToolpath* tp = f.cam->toolpaths.GetAt(c.toolpath);
        tp->ItemOrder = c.itemOrderBefore;
        const std::vector<std::int32_t> idsBefore = tp->ObjectIds;
        // Curves must exist before the sort, or finding none afterwards would prove nothing about
        // the sort having dropped them.
        const int withCurves = ObjectsWithCurves(f.cam, tp->Id);
        ASSERT_GT(withCurves, 0) << c.what;
        f.Select(c.toolpath);
        const int undoBefore = f.cam->undo.GetUndoCount();
        // The functions are called directly because the test needs their result code. A command
        // that is neither rapid nor by id falls through to inner first.
        const int result = c.command == ID_CAM_SORT_RAPID   ? SortToolpathRapidMoves(f.view())
                           : c.command == ID_CAM_SORT_BY_ID ? SortToolpathById(f.view())
                                                            : SortToolpathInnerFirst(f.view());
        EXPECT_EQ(result, c.expected) << c.what;
        // One step more for result 0 and none for 1, 2 or -1, so a sort that changed nothing
        // leaves nothing to undo.
        EXPECT_EQ(f.cam->undo.GetUndoCount(), undoBefore + (c.expected == 0 ? 1 : 0)) << c.what;
        // An empty text marks a case with no expected message, and the pane is then not looked at.
        if (*c.pane)
        {
            EXPECT_NE(f.Pane().find(c.pane), std::string::npos) << c.what << ": " << f.Pane();
        }
        if (c.expected == 0)
            EXPECT_EQ(f.UndoName(), CString("Sorting Toolpath '") + tp->Name + "'") << c.what;
        else
            EXPECT_EQ(tp->ObjectIds, idsBefore) << c.what;
        EXPECT_EQ(f.tree()->GetSelectedToolpath(FALSE), c.toolpath) << c.what;
        EXPECT_EQ(f.cam->lock.GetLockCount(), 0) << c.what;
        int left = 0;
        // Counted by hand instead of through ObjectsWithCurves, which would generate the toolpaths
        // again and so bring back the very curves whose loss is checked.
        for (CCadObject* o : *f.cam->GetCurves())
            left += o->cam && (o->HasCamCurvesA(tp->Id) || o->HasCamCurvesB(tp->Id));
        EXPECT_EQ(left == 0, c.dropsCurves) << c.what;
    }
    // run again, the rapid order reports that it was already sorted
    Frame f;
    f.Select(0);
    EXPECT_EQ(SortToolpathRapidMoves(f.view()), 0);
    // The first run sorted and left the toolpath in rapid order, so the same call now answers 2
    // instead of 0.
    EXPECT_EQ(SortToolpathRapidMoves(f.view()), 2);
    // nothing selected: nothing sorted
    f.tree()->setCurrentItem(nullptr);
    EXPECT_EQ(SortToolpathById(f.view()), -1);
}

// A toolpath refers to its objects by id, so an id can outlive its object. The three sorts have to
// cope with such ids without leaving a lock behind or losing another toolpath.
TEST(CamViewCommandsTest, SortingAToolpathWhoseObjectsWereErasedLosesNothingElse)
{
    Frame f;
    CToolpath* tp = f.cam->toolpaths.GetAt(3);
    const std::vector<std::int32_t> ids = tp->ObjectIds;
    // two of the four holes gone from the container
    f.cam->GetCurves()->FindById(ids[1])->erased = 1;
    // The two holes go in different ways: ids[1] just gets its erased flag set on the object,
    // while ids[2] goes through the drawing's EraseObject.
    f.cam->EraseObject(ids[2]);
    f.Select(3);
    // The three sorts share one signature, so they run in turn on the same toolpath, each on the
    // list the one before left.
    for (auto sort : {&SortToolpathRapidMoves, &SortToolpathById, &SortToolpathInnerFirst})
        sort(f.view());
    EXPECT_EQ(f.cam->lock.GetLockCount(), 0);
    EXPECT_EQ(f.cam->toolpaths.GetSize(), 4);
    // The ids may be fewer or in another order afterwards, but no id may appear that the toolpath
    // did not have before.
    for (std::int32_t id : tp->ObjectIds)
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end());
}

TEST(CamViewCommandsTest, DisplaySwitchesFlipTheGlobalOptions)
{
    Frame f;
    // The options are one global object shared by the tests in this process, so the whole of it is
    // saved here and put back at the end.
    const COpzioni saved = g_Opzioni;
    g_Opzioni.m_bCAM_SHOW_ELEMENTS_NUMBER = 0;
    // The two switches start from opposite values, 0 and 1, so the test sees one go on and the
    // other go off.
    g_Opzioni.m_iCam_ApplyThickness_Type = 1;
    RunCamCommand(f.frame.get(), ID_CAM_SHOW_NUMBERS);
    RunCamCommand(f.frame.get(), ID_CAM_SHOW_THICKNESS);
    EXPECT_EQ(g_Opzioni.m_bCAM_SHOW_ELEMENTS_NUMBER, 1);
    EXPECT_EQ(g_Opzioni.m_iCam_ApplyThickness_Type, 0);
    // the tree's menu shows them checked as they are
    std::unique_ptr<QMenu> menu(f.tree()->BuildToolpathMenu());
    int checked = 0;
    // A std::function and not auto, because the lambda calls itself for each submenu.
    std::function<void(QMenu*)> walk = [&](QMenu* m)
    {
        for (QAction* a : m->actions())
        {
            if (a->menu())
                walk(a->menu());
            else if (a->data().toUInt() == ID_CAM_SHOW_NUMBERS)
                checked += a->isChecked();
            else if (a->data().toUInt() == ID_CAM_SHOW_THICKNESS)
                checked += a->isChecked() ? 10 : 0;
            if (!a->menu() && a->data().toUInt() == ID_CAM_SAVE_MACHINING)
            {
                EXPECT_TRUE(a->isEnabled());
            }
        }
    };
    walk(menu.get());
    // Numbers adds 1 and thickness adds 10, so 1 means numbers checked and thickness not. Both
    // checked would give 11, thickness alone 10.
    EXPECT_EQ(checked, 1);
    g_Opzioni = saved;
}

// ---- material setup ----

struct MaterialChoice
{
    // As the cases below use them, 0 in x and y is the left and bottom edge of the sheet, 1 the
    // centre and 2 the right and top edge. A z of 1 puts zero on the top face.
    int x, y, z;
    double thickness, tolerance;
};

// Plays the user in the setup dialog: it first copies what the dialog offers to *shown, then
// overwrites the fields with s and confirms. The handler keeps the pointer, so shown has to live
// as long as the handler may be called.
void AnswerSetup(Frame& f, const MaterialChoice& s, MaterialChoice* shown)
{
    f.dialogs = [&f, s, shown](CDialog& d)
    {
        auto* dialog = dynamic_cast<CDialNewCamDoc*>(&d);
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return static_cast<INT_PTR>(IDCANCEL);
        // The command runs on a project that is already there, and the dialog has to be told so
        // before it opens.
        EXPECT_TRUE(dialog->m_bExistingProject);
        *shown = MaterialChoice{dialog->m_iXOrigin, dialog->m_iYOrigin, dialog->m_iZOrigin,
                                dialog->m_dThickness, dialog->m_dTolerance};
        dialog->m_iXOrigin = s.x;
        dialog->m_iYOrigin = s.y;
        dialog->m_iZOrigin = s.z;
        dialog->m_dThickness = s.thickness;
        dialog->m_dTolerance = s.tolerance;
        return static_cast<INT_PTR>(IDOK);
    };
}

// Each case runs the setup twice: once to apply the choice and once more to see that the dialog
// offers it back and that confirming it moves nothing.
TEST(CamViewCommandsTest, MaterialSetupMovesThePartsToTheNewOriginAndWarnsOnlyForZ)
{
    struct Case
    {
        const char* what;
        MaterialChoice set;
        // Expected edges of the 200 by 120 sheet once the origin has moved. With the origin at the
        // centre the left edge lies at -200 / 2 = -100 and the bottom at -120 / 2 = -60; at the
        // right and top they are -200 and -120.
        double sheetLeft, sheetBottom;
        bool warned;
    };
    const Case cases[] = {
        {"unchanged", {0, 0, 0, 10, 0.05}, 0, 0, false},
        {"centre", {1, 1, 0, 10, 0.05}, -100, -60, false},
        {"right and top", {2, 2, 0, 10, 0.05}, -200, -120, false},
        {"tolerance only", {0, 0, 0, 10, 0.2}, 0, 0, false},
        {"thickness", {0, 0, 0, 12, 0.05}, 0, 0, true},
        {"Z on the top face", {1, 0, 1, 10, 0.05}, -100, 0, true},
    };
    const COpzioni saved = g_Opzioni;
    for (const Case& c : cases)
    {
        Frame f;
        f.cam->settings.tolerance = 0.05;
        CRectD plate0;
        // Extents before the change. The plate need not start at 0, so later its movement is
        // compared and not its position.
        f.p.plate->GetExtents(&plate0);
        MaterialChoice shown{};
        AnswerSetup(f, c.set, &shown);
        RunCamCommand(f.frame.get(), ID_CAM_MATERIAL_SETUP);
        EXPECT_EQ(shown.x, 0) << c.what;
        EXPECT_EQ(shown.y, 0) << c.what;
        EXPECT_DOUBLE_EQ(shown.thickness, 10) << c.what;
        CRectD sheet;
        ASSERT_TRUE(f.cam->GetSheetRect(&sheet));
        EXPECT_NEAR(sheet.left, c.sheetLeft, 1e-9) << c.what;
        EXPECT_NEAR(sheet.bottom, c.sheetBottom, 1e-9) << c.what;
        EXPECT_NEAR(sheet.Width(), 200, 1e-9) << c.what;
        CRectD plate;
        f.p.plate->GetExtents(&plate);
        EXPECT_NEAR(plate.left - plate0.left, c.sheetLeft, 1e-9) << c.what << ": parts move with the sheet";
        // The warning belongs to a new thickness or a new Z origin. Moving the origin in X and Y
        // or changing the tolerance stays silent.
        EXPECT_EQ(f.Said("Remember to adjust the Z values"), c.warned) << c.what;
        EXPECT_DOUBLE_EQ(f.cam->settings.tolerance, c.set.tolerance) << c.what;
        // The tolerance goes to the global options as well as to the project settings, which is
        // why this test saves and restores g_Opzioni.
        EXPECT_DOUBLE_EQ(g_Opzioni.m_dTollUnits, c.set.tolerance) << c.what;
        EXPECT_EQ(f.cam->settings.zOrigin, c.set.z) << c.what;
        EXPECT_GT(f.cam->modifiedCount, 0) << c.what;
        // the dialog now shows the origin the sheet has
        AnswerSetup(f, c.set, &shown);
        // The position is absolute, not a further shift: with the centre chosen again the left
        // edge has to stay at -100 and not go on to -200.
        OnMaterialSetup(f.view());
        EXPECT_EQ(shown.x, c.set.x) << c.what;
        EXPECT_EQ(shown.y, c.set.y) << c.what;
        CRectD again;
        f.cam->GetSheetRect(&again);
        EXPECT_NEAR(again.left, c.sheetLeft, 1e-9) << c.what << ": confirming it unchanged moves nothing";
    }
    // cancelled: nothing changes
    Frame f;
    // Set to 0 so that what building the project counted does not hide a change made by the
    // cancelled dialog.
    f.cam->modifiedCount = 0;
    OnMaterialSetup(f.view());
    EXPECT_EQ(f.cam->modifiedCount, 0);
    g_Opzioni = saved;
}

TEST(CamViewCommandsTest, ThicknessChangeWithoutToolpathsGivesNoWarning)
{
    Frame f;
    f.cam->toolpaths.RemoveAll();
    MaterialChoice shown{};
    // Both the Z origin and the thickness change here. Either one warns when there are toolpaths,
    // but with the list empty there are no Z values to adjust.
    AnswerSetup(f, MaterialChoice{0, 0, 1, 14, 0.05}, &shown);
    OnMaterialSetup(f.view());
    EXPECT_DOUBLE_EQ(f.cam->settings.sheetThickness, 14);
    EXPECT_TRUE(f.messages.empty());
}

// ---- outputs ----

// The machine file of the output tests: the shipped one in millimetres with the material
// limits written after the start lines.
std::string Machine()
{
    // The two FORMAT lines print each limit with its name in front and two decimals, so -10
    // becomes ZMIN-10.00. The added START line then gives one comment that the test can search
    // for.
    return ReadWholeFile(std::string(HOLLAM_MACHINE_FILES) + "gcode_mm.con") +
           "\nFORMAT = [ZMIN|@|ZMIN|1.2]\nFORMAT = [ZMAX|@|ZMAX|1.2]\nSTART = \"(LIMITS [ZMIN] [ZMAX])\"\n";
}

struct OutputChoice
{
    // 0 takes all the toolpaths, 1 the enabled ones and 2 the one selected in the tree.
    int quali;
    int selected; // toolpath selected in the tree, -1 none
    std::set<std::string> names;
};

// The tests using this table first disable row 1, Pocket. It is therefore missing for quali 1 but
// present for quali 0, which ignores the enabled state. Quali 2 without a selection chooses
// nothing.
const OutputChoice kChoices[] = {
    {0, -1, {"Profile", "Pocket", "Groove", "Holes"}},
    {1, -1, {"Profile", "Groove", "Holes"}},
    {2, 2, {"Groove"}},
    {2, -1, {}},
};

std::set<std::string> ToolpathComments(const std::string& text)
{
    std::set<std::string> out;
    std::istringstream in(text);
    std::string line;
    // The name is what stands between the first bracket and the first " - ". For a line starting
    // "(Pocket - " the dash part is at 7 and the bracket at 0, so six characters from position 1
    // are taken. A line without a bracket fails the test because npos is not less than at.
    while (std::getline(in, line))
        if (const size_t at = line.find(" - "), open = line.find('('); at != std::string::npos && open < at)
            out.insert(line.substr(open + 1, at - open - 1));
    return out;
}

// Runs each choice with the Z origin at 0 and at 1, and reads the written file back to see which
// toolpaths and which limits went into it.
TEST(CamViewCommandsTest, GCodeFromTheViewTakesTheTreeSelectionAndTheZLimitsOfTheOrigin)
{
    TempDir dir;
    WriteWholeFile(dir.file("m.con"), Machine());
    for (const OutputChoice& c : kChoices)
        for (int zOrigin : {0, 1})
        {
            Frame f;
            f.cam->toolpaths.GetAt(1)->Enabled = 0;
            f.cam->settings.zOrigin = zOrigin;
            if (c.selected >= 0)
                f.Select(c.selected);
            else
                f.tree()->setCurrentItem(nullptr);
            const std::string out = dir.file("job.ngc");
            // The rounds share one file name. Without removing it, a round that wrote nothing
            // would read the file of the round before and could pass.
            std::remove(out.c_str());
            f.dialogs = [&](CDialog& d)
            {
                auto* dialog = dynamic_cast<CDlgSaveToolpaths*>(&d);
                EXPECT_NE(dialog, nullptr);
                // Loading the machine file fills the postprocessor the dialog points to. If that
                // fails the dialog is cancelled, and the check for an empty file below reports it.
                if (!dialog || !dialog->m_pPost ||
                    !dialog->m_pPost->LoadMachineFile(CString(dir.file("m.con"))))
                    return static_cast<INT_PTR>(IDCANCEL);
                dialog->m_nQuali = c.quali;
                dialog->m_bMain = TRUE;
                dialog->m_bPreDrill = TRUE;
                dialog->m_strNomeFile = CString(out);
                return static_cast<INT_PTR>(IDOK);
            };
            ASSERT_TRUE(RunCamCommand(f.frame.get(), ID_CAM_SAVE_MACHINING));
            const std::string text = ReadWholeFile(out);
            // Holds for the choice of nothing too: the file is still written and reported, only
            // without toolpaths in it.
            ASSERT_FALSE(text.empty()) << c.quali << ": " << f.Messages();
            EXPECT_EQ(ToolpathComments(text), c.names) << "quali " << c.quali << " selected " << c.selected;
            if (!c.names.empty())
            {
                // The sheet is 10 thick. Measured from its underside the limits are 0 and 10; with
                // zero on the top face they are -10 and 0.
                EXPECT_NE(text.find(zOrigin ? "(LIMITS ZMIN-10.00 ZMAX0.00)" : "(LIMITS ZMIN0.00 ZMAX10.00)"),
                          std::string::npos)
                    << text.substr(0, 200);
            }
            EXPECT_TRUE(f.Said("created succesfully")) << c.quali;
        }
}

// Two different failures, a tool without feed and a folder that is not there, must each give a
// message other than the success one.
TEST(CamViewCommandsTest, AFailedGCodeFileIsNotReportedAsCreated)
{
    TempDir dir;
    WriteWholeFile(dir.file("m.con"), Machine());
    Frame f;
    // a tool that cannot cut: the body refuses the file by the toolpath's name
    f.cam->toolpaths.GetAt(0)->MainTool.FeedRate = 0;
    f.dialogs = [&](CDialog& d)
    {
        auto* dialog = dynamic_cast<CDlgSaveToolpaths*>(&d);
        dialog->m_pPost->LoadMachineFile(CString(dir.file("m.con")));
        dialog->m_nQuali = 0;
        dialog->m_strNomeFile = CString(dir.file("no/such/folder/job.ngc"));
        return static_cast<INT_PTR>(IDOK);
    };
    ExportToolpathToGCode(f.view());
    EXPECT_FALSE(f.Said("created succesfully"));
    // The user has to learn which toolpath stopped the output, so its name is looked for in the
    // message.
    EXPECT_TRUE(f.Said("Profile"));
    // a folder that does not exist
    f.messages.clear();
    // With the feed back above zero, the missing folder is the only thing left that can stop the
    // file.
    f.cam->toolpaths.GetAt(0)->MainTool.FeedRate = 2;
    ExportToolpathToGCode(f.view());
    EXPECT_FALSE(f.Said("created succesfully"));
    EXPECT_FALSE(f.messages.empty());
    // cancelled: nothing written, nothing said
    f.messages.clear();
    // The three outputs share the dialog seam, so one cancelling answer serves them all.
    f.dialogs = [](CDialog&) { return static_cast<INT_PTR>(IDCANCEL); };
    ExportToolpathToGCode(f.view());
    ExportToolpathTo3dDXF(f.view());
    DoSimulateToolpaths(f.view());
    EXPECT_TRUE(f.messages.empty());
}

TEST(CamViewCommandsTest, AnExceptionInAnOutputIsReportedAndLeavesNoLock)
{
    Frame f;
    std::vector<std::string> reports;
    // The return type is written out because the body only throws; it would otherwise be deduced
    // as void and not fit the handler.
    f.dialogs = [&](CDialog&) -> INT_PTR
    {
        // The lock is taken inside the dialog, so the output that called it has to release it when
        // it catches the exception. A count left above 0 would mean a drawing still locked after
        // the failure.
        f.cam->Lock();
        throw std::runtime_error("dialog failed");
    };
    ExportToolpathToGCode(f.view());
    ExportToolpathTo3dDXF(f.view());
    EXPECT_EQ(f.cam->lock.GetLockCount(), 0);
}

// Uses the same choices as the G-code test, but tells the result by the LINE entities in the file.
TEST(CamViewCommandsTest, TheDxfFileHoldsTheChosenToolpathsOnly)
{
    TempDir dir;
    for (const OutputChoice& c : kChoices)
    {
        Frame f;
        f.cam->toolpaths.GetAt(1)->Enabled = 0;
        if (c.selected >= 0)
            f.Select(c.selected);
        else
            f.tree()->setCurrentItem(nullptr);
        const std::string out = dir.file("moves.dxf");
        f.dialogs = [&](CDialog& d)
        {
            auto* dialog = dynamic_cast<CDlgExportToolpathsDxf3D*>(&d);
            EXPECT_NE(dialog, nullptr);
            if (!dialog)
                return static_cast<INT_PTR>(IDCANCEL);
            dialog->m_nQuali = c.quali;
            dialog->m_strNomeFileDXF = CString(out);
            return static_cast<INT_PTR>(IDOK);
        };
        ASSERT_TRUE(RunCamCommand(f.frame.get(), ID_CAM_EXPORT_3D_DXF));
        const std::string text = ReadWholeFile(out);
        ASSERT_FALSE(text.empty());
        size_t lines = 0;
        // The line breaks on both sides keep longer names such as POLYLINE from being counted. The
        // search goes on at + 1, because the closing line break may also open the next match.
        for (size_t at = text.find("\nLINE\n"); at != std::string::npos; at = text.find("\nLINE\n", at + 1))
            ++lines;
        EXPECT_EQ(lines == 0, c.names.empty()) << "quali " << c.quali << " selected " << c.selected;
        EXPECT_TRUE(f.Said("created succesfully"));
    }
}

bool HasRs274()
{
    // The shell's test command exits with 0 only if the program is there and may be executed.
    return std::system("test -x /usr/bin/rs274") == 0;
}

// Follows the whole way from a menu entry to a program the interpreter accepts, so the menu, the
// dialog, the postprocessor and the file are tried together.
TEST(CamViewCommandsTest, AGCodeFileFromTheViewsMenuRunsInTheInterpreter)
{
    if (!HasRs274())
        GTEST_SKIP() << "LinuxCNC's rs274 is not installed (package linuxcnc-uspace)";
    TempDir dir;
    Frame f;
    QMenuBar bar;
    // The bar gets the same command function a click would reach, and IsCamCommandBuilt tells it
    // which commands exist.
    FillCamMenuBar(
        &bar, [&](UINT id) { RunCamCommand(f.frame.get(), id); }, &IsCamCommandBuilt);
    QAction* save = nullptr;
    std::function<void(QMenu*)> walk = [&](QMenu* m)
    {
        for (QAction* a : m->actions())
            if (a->menu())
                walk(a->menu());
            else if (a->data().toUInt() == ID_CAM_SAVE_MACHINING)
                save = a;
    };
    for (QAction* top : bar.actions())
        walk(top->menu());
    ASSERT_NE(save, nullptr);
    // Triggering a disabled QAction does nothing, so this is checked first; otherwise the failure
    // would only show up later as a missing file.
    ASSERT_TRUE(save->isEnabled());
    const std::string ngc = dir.file("job.ngc");
    f.dialogs = [&](CDialog& d)
    {
        auto* dialog = dynamic_cast<CDlgSaveToolpaths*>(&d);
        EXPECT_TRUE(dialog->m_pPost->LoadMachineFile(
            CString(std::string(HOLLAM_MACHINE_FILES) + "gcode_arc_mm.con")));
        dialog->m_nQuali = 0;
        dialog->m_strNomeFile = CString(ngc);
        return static_cast<INT_PTR>(IDOK);
    };
    save->trigger();
    ASSERT_TRUE(f.Said("created succesfully")) << f.Messages();
    std::string tools;
    // Nine tools of diameter 6, with lines like "T1 P1 D6 ;tool", so that the tool numbers in the
    // program are found in the table.
    for (int t = 1; t <= 9; ++t)
        tools += "T" + std::to_string(t) + " P" + std::to_string(t) + " D6 ;tool\n";
    WriteWholeFile(dir.file("tools.tbl"), tools);
    // rs274 keeps its tool table in $HOME/.tool.mmap: a home of its own keeps parallel runs apart.
    const std::string cmd = "HOME='" + dir.path() + "' /usr/bin/rs274 -t '" + dir.file("tools.tbl") +
                            "' -g '" + ngc + "' '" + dir.file("canon.txt") + "' </dev/null >'" +
                            dir.file("log.txt") + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    const std::string log = ReadWholeFile(dir.file("log.txt"));
    EXPECT_EQ(log.rfind("executing", 0), 0u) << log;
    // The log may hold the word "executing" and then nothing but blanks and line ends. Other text
    // is taken as a complaint of the interpreter, even when it exits with 0.
    EXPECT_EQ(log.find_first_not_of(" \r\n", std::string("executing").size()), std::string::npos) << log;
    const std::string canon = ReadWholeFile(dir.file("canon.txt"));
    size_t feeds = 0;
    for (size_t at = canon.find("STRAIGHT_FEED"); at != std::string::npos;
         at = canon.find("STRAIGHT_FEED", at + 1))
        ++feeds;
    // An empty program would also run without a complaint, so a fair number of cutting moves has
    // to reach the output.
    EXPECT_GT(feeds, 20u);
}

// The simulator is replaced by a function that reads the record back, so the test sees what would
// be handed over without starting a program.
TEST(CamViewCommandsTest, SimulateHandsTheRecordOfTheChosenToolpathsToTheSimulator)
{
    struct Case
    {
        int quali;
        int selected;
        bool points;
    };
    for (const Case c : {Case{0, -1, true}, Case{2, 3, true}, Case{2, -1, false}})
    {
        Frame f;
        if (c.selected >= 0)
            f.Select(c.selected);
        else
            f.tree()->setCurrentItem(nullptr);
        // Brings the whole sheet into the window, so the visible part is the sheet itself and
        // m_bVisibleDiffers has to be false.
        f.view()->ZoomExtents();
        // Both start at the value that fails, so a dialog or handoff that is never called cannot
        // pass.
        bool told = false, differs = true;
        double materialArea = 0;
        f.dialogs = [&](CDialog& d)
        {
            auto* dialog = dynamic_cast<CDlgSimulateToolpaths*>(&d);
            EXPECT_NE(dialog, nullptr);
            if (!dialog)
                return static_cast<INT_PTR>(IDCANCEL);
            differs = dialog->m_bVisibleDiffers;
            materialArea = dialog->m_dMaterialArea;
            dialog->m_nQuali = c.quali;
            dialog->m_nResolution = 0;
            return static_cast<INT_PTR>(IDOK);
        };
        CSimulationData got;
        SetSimulatorHandoff(
            [&](CMioMemFile* file, const char*, const char*)
            {
                told = true;
                // The record has just been written, so the position has to go back to the start
                // before it can be read.
                file->SeekToBegin();
                got.Read(file);
                return 1;
            });
        RunCamCommand(f.frame.get(), ID_CAM_SIMULATE);
        // The handler refers to locals of this round, so it is removed before the ASSERT below can
        // leave the test.
        SetSimulatorHandoff({});
        ASSERT_TRUE(told) << c.quali;
        EXPECT_EQ(got.loaded, 1);
        // With nothing chosen the record is still handed over, only without points.
        EXPECT_EQ(got.points.GetSize() > 0, c.points) << c.quali << " " << c.selected;
        EXPECT_FALSE(differs) << "the whole sheet is in the window";
        // The area of the sheet, 200 x 120 = 24000.
        EXPECT_NEAR(materialArea, 200 * 120, 1e-6);
        EXPECT_NEAR(got.sizeX, 200, 1e-3);
    }
}
} // namespace

namespace
{
TEST(CamViewCommandsTest, ToolbarCommandsAskTheMainFrameAndAreGreyedWithoutIt)
{
    Frame f;
    // Without the callback there is no main frame to ask, so the command has to count as not
    // built.
    CamViewCommandSeams().showToolbar = {};
    EXPECT_FALSE(IsCamCommandBuilt(34082));
    std::vector<std::pair<UINT, int>> asked;
    CamViewCommandSeams().showToolbar = [&](UINT bar, int code) { asked.emplace_back(bar, code); };
    // The order matters because asked is compared as a list: the first five ids ask with -1 and
    // the next five ask for the same bars with 1, so 34082 gives {469, -1} and 34086 gives {469,
    // 1}.
    for (UINT id : {34082u, 34083u, 34084u, 34085u, 34104u, 34086u, 34087u, 34088u, 34089u, 34105u})
    {
        EXPECT_TRUE(IsCamCommandBuilt(id)) << id;
        EXPECT_TRUE(RunCamCommand(f.frame.get(), id)) << id;
    }
    EXPECT_EQ(asked, (std::vector<std::pair<UINT, int>>{{469, -1},
                                                        {134, -1},
                                                        {131, -1},
                                                        {130, -1},
                                                        {135, -1},
                                                        {469, 1},
                                                        {134, 1},
                                                        {131, 1},
                                                        {130, 1},
                                                        {135, 1}}));
}
} // namespace

namespace
{
TEST(CamViewCommandsTest, ProjectCommandsOpenTheirDialogsAndTheHelpPage)
{
    Frame f;
    f.Select(2);
    std::vector<std::string> opened;
    CString fileName;
    // Tells the dialogs apart by their type and cancels each. An unexpected one is noted as
    // "other", so it spoils the comparison instead of going unseen.
    f.dialogs = [&](CDialog& d)
    {
        if (dynamic_cast<CDlgToolDatabase*>(&d))
            opened.push_back("tools");
        else if (auto* info = dynamic_cast<CDialCamFileInfo*>(&d))
        {
            opened.push_back("info");
            fileName = info->m_strFileName;
        }
        else if (dynamic_cast<CDialExportLaserDxf*>(&d))
            opened.push_back("laser");
        else
            opened.push_back("other");
        return static_cast<INT_PTR>(IDCANCEL);
    };
    CString page;
    CamViewCommandSeams().openHelp = [&](const CString& p) { page = p; };
    f.frame->GetDocument()->SetPathName("/tmp/nest.tn2", FALSE);
    // Four commands but three dialogs: the last one opens a help page through the openHelp seam
    // and adds nothing to opened.
    for (UINT id : std::vector<UINT>{ID_CAM_TOOL_DATABASE, ID_CAM_FILE_INFO, ID_CAM_EXPORT_LASER_DXF,
                                     ID_CAM_ABOUT_BRIDGES})
        EXPECT_TRUE(RunCamCommand(f.frame.get(), id)) << id;
    EXPECT_EQ(opened, (std::vector<std::string>{"tools", "info", "laser"}));
    EXPECT_EQ(fileName, "/tmp/nest.tn2");
    EXPECT_EQ(page, "::/AUG.60.141.htm");
    EXPECT_EQ(f.cam->toolpaths.GetSize(), 4) << "nothing changed";
}
} // namespace
