// The cutting wizard on the box project: page 1's tree, counter, commands and files (with
// admesh checking the STL solids), page 2's evaluation, origin and checks, page 3's safe Z,
// tools and bridges, page 4's preview and Finish, and the whole way to CAM projects whose
// G-code runs in LinuxCNC's interpreter. Pictures of the pages go to the artifacts folder.
#include "AdmeshRun.h"
#include "BoxFixture.h"
#include "ModalRun.h"

#include "cadeditor/DialInput.h"
#include "camview/DocCam.h"
#include "camview/ViewCam.h"
#include "controls/CheckTreeCtrl.h"
#include "controls/ChildCadViewer.h"
#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "controls/Label.h"
#include "core/DialUnitaMisura.h"
#include "core/IniFile.h"
#include "drawing/CadTextData.h"
#include "drawing/CamDrawing.h"
#include "exportwizards/CutPartIcons.h"
#include "exportwizards/ExportCamWizardSheet.h"
#include "gcode/GCodeExport.h"
#include "gcode/PostProcessor.h"
#include "nesting/CamHandover.h"
#include "nesting/Nesting.h"
#include "partdialogs/DialSheetingParts.h"
#include "partdialogs/ShapeEditorSeams.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/StringTable.h"
#include "shapeeditors/ChildViewLabels.h"
#include "shapeeditors/DialEditLabels.h"
#include "shapeeditors/ShapeEditors.h"
#include "stl/StlFile.h"
#include "toolpaths/Toolpath.h"
#include "toolpaths/ToolpathList.h"
#include "wizard/DialProjectsManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

namespace
{
// A tool that passes CamToolCheckMessage, which the settings test confirms by expecting 0 for it.
// Tests start from this tool and spoil one value at a time, so a refusal can be traced to that
// value alone. Every number here therefore has to stay above the limit its check applies.
CTool GoodTool(const char* name)
{
    CTool t;
    t.Tipo = TOOL_SLOT_DRILL;
    t.Nome = name;
    t.DD_par_mm = 3;
    t.R_par_mm = 0.75;
    t.A_par_mm = 90;
    t.StepDown_mm = 2;
    t.StepOver_mm = 1;
    t.SpindleSpeed = 12000;
    t.FeedRate = 10;
    t.PlungRate = 5;
    return t;
}

// Runs the action on the dialog of type D that opens next; counts the openings.
template <class D> void OnNextModal(std::function<void(D*)> act, int* opened = nullptr)
{
    // The zero timer fires as soon as an event loop runs, which is the loop of the dialog opened
    // next. So this has to be called before the step that opens the dialog, as that step blocks
    // until the dialog closes. If the active modal widget is no D, act is skipped and the count
    // stays as it was, which callers notice by comparing it.
    QTimer::singleShot(0,
                       [act, opened]
                       {
                           if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget()))
                           {
                               if (opened)
                                   ++*opened;
                               act(d);
                           }
                       });
}

// The value dialogs: the text typed into the edit, then OK or Cancel.
void AnswerInput(const QString& text, bool ok, int* opened = nullptr)
{
    // The text and the choice of button are captured by value, because the action runs after this
    // function has returned. The counter is held as a pointer and has to live until the dialog has
    // been answered.
    OnNextModal<CDialInputBase>(
        [text, ok](CDialInputBase* d)
        {
            // The text is typed in for Cancel too, so that a cancelled dialog proves the typed
            // value is dropped and not merely that an empty one is ignored.
            d->GetDlgItemAs<QLineEdit>(CDialInputBase::IDC_VALUE)->setText(text);
            static_cast<QPushButton*>(d->GetDlgItem(ok ? IDOK : IDCANCEL))->click();
        },
        opened);
}

// The sum of the regions' absolute areas; objects of other types are skipped. Without fabs, two
// regions of 50 and -50 would add up to 0 instead of 100.
double Area(CGVKCurves* c)
{
    double a = 0;
    for (CCadObject* o : *c)
        if (o->GetType() == CAD_OBJ_REGION)
            a += std::fabs(o->GetArea());
    return a;
}

// The fixture replaces the program's outward calls, which are message boxes, file choosers and the
// handover to CAM, with lambdas that record into its members. A test drives the wizard inside
// RunModal and then reads messages, titles, jobs and docs. The lambdas capture this, so TearDown
// has to take them out before the fixture dies.
class ExportCamWizardTest : public BoxProjectTest
{
protected:
    void SetUp() override
    {
        BoxProjectTest::SetUp();
        // Installed before OpenBox, so that a message raised while the project loads is answered
        // here instead of waiting for a user.
        SetMessageBoxHandler(
            [this](const CString& text, UINT type)
            {
                messages.push_back(text.GetString());
                // answerYesNo is read when the box appears, not when the handler is installed, so
                // a test can change the answer between two commands.
                return (type & MB_YESNO) ? answerYesNo : IDOK;
            });
        project = OpenBox();
        ASSERT_TRUE(project);
        project->ApplyAllPages();
        // The global is pointed at a member of this fixture. The former pointer is kept for
        // TearDown to put back, since units is destroyed together with the fixture.
        savedUnits = g_pUnitHelper;
        g_pUnitHelper = &units;
        // Runs once for each result drawing handed over. The name and settings are recorded, then
        // a real CDocCam is created that takes the curves, so later checks work on a document and
        // not on a mock.
        SetCamDrawingHandover(
            [this](const CString& name, CGVKCurves* curves, const CCamJobSettings& s)
            {
                titles.push_back(name);
                jobs.push_back(s);
                // As the shell does: the slot filled, a new untitled CAM document takes it.
                bool pending = true;
                // This lambda refers to locals of the handover call by reference. That holds
                // because OnNewDocument asks for the slot before it returns and the slot is
                // emptied straight afterwards.
                CamDocumentSeams().takeHandover = [&](CString* n, CGVKCurves** c, CCamJobSettings* j)
                {
                    // The slot gives its content once. A second request gets false, so the same
                    // curves cannot end up in two documents.
                    if (!pending)
                        return false;
                    pending = false;
                    *n = name;
                    *c = curves;
                    *j = s;
                    return true;
                };
                auto doc = std::make_unique<CDocCam>();
                EXPECT_TRUE(doc->OnNewDocument());
                // Emptied before pending and the handover's parameters go out of scope; a document
                // created later would otherwise call a lambda with dangling references.
                CamDocumentSeams().takeHandover = {};
                EXPECT_EQ(doc->GetTitle(), name);
                // The documents are kept beyond the wizard's end, because the G-code test
                // generates and writes their toolpaths after the sheet has closed.
                docs.push_back(std::move(doc));
            });
        // Drops what loading the box may have reported, so that tests comparing messages.size()
        // count from zero.
        messages.clear();
    }
    void TearDown() override
    {
        // The handlers go first, while the members they refer to still exist, and the unit helper
        // is put back before the base class tears down its part.
        SetCamDrawingHandover({});
        SetFileChooserHandler({});
        SetSaveFileChooserHandler({});
        SetMessageBoxHandler({});
        g_pUnitHelper = savedUnits;
        BoxProjectTest::TearDown();
    }
    static void Save(QWidget* w, const char* name)
    {
        // Draws the widget into a pixmap and writes it to the artifacts folder. No test compares
        // these pictures, so a failed write does not fail a test.
        w->grab().save(QString::fromStdString(ArtifactsFolder() + name));
    }
    // The tree item with the text (a group caption or a part's tree text prefix).
    static QTreeWidgetItem* Find(CExportCamWizardSheet& s, const QString& prefix)
    {
        // Walks the whole tree from the top and returns the first item whose text starts with the
        // prefix, or null. Callers end a part's prefix with a space: "Former #1 " does not match
        // "Former #10 (...)", while "Former #1" would.
        for (QTreeWidgetItemIterator it(s.Tree()); *it; ++it)
            if ((*it)->text(0).startsWith(prefix))
                return *it;
        return nullptr;
    }
    static CCutPart* PartNamed(CExportCamWizardSheet& s, const char* name)
    {
        // Compares the full name and returns the first part that has it, or null. When names
        // repeat, as after cloning twice, the second one is out of reach here and the caller has
        // to walk ListedParts itself.
        for (CCutPart* p : s.ListedParts())
            if (p->Name == name)
                return p;
        return nullptr;
    }
    // Page 1 with every part checked, Next, on a sheet large enough for the box's side.
    void ToPage2(CExportCamWizardSheet& s)
    {
        // Expects page 1 to be the active page. Next may still be refused by the page's checks, so
        // tests that depend on the move check GetActiveIndex afterwards.
        s.Tree()->CheckAll(TRUE);
        s.PressButton(PSBTN_NEXT);
    }
    void SetSheet(CExportCamWizardSheet& s, double w, double h)
    {
        // The sizes go into page 2's edit controls and not straight into sheet.settings, so the
        // way the page reads its controls is tested along with the checks.
        CExportCamWizardPage2* p = s.Page2();
        p->GetDlgItemAs<CEditDoubleUMPos>(CExportCamWizardPage2::IDC_WIDTH)->SetValue(w, 3);
        p->GetDlgItemAs<CEditDoubleUMPos>(CExportCamWizardPage2::IDC_HEIGHT)->SetValue(h, 3);
    }
    void GiveTools(CExportCamWizardSheet& s)
    {
        // Stands in for the tool selection as a user who picks a tool: it fills in the tool,
        // reports acceptance and counts the call. The count tells a test how often the page asked
        // for a tool.
        s.Page3()->chooseTool = [this](CTool* t)
        {
            ++chosen;
            t->Copy(GoodTool("Slot 3"));
            return true;
        };
        // Stands in for the tool editor as a user who cancels: false comes back and the tool keeps
        // its faulty value. A test that wants to go on has to mend the tool itself.
        s.Page3()->editTool = [this](CTool*)
        {
            ++edited;
            return false;
        };
    }
    bool Said(const std::string& start) const
    {
        // rfind with position 0 tries the start of the text and nothing else, so this is a prefix
        // test. It looks through everything since the last messages.clear(), so tests clear the
        // list before the step whose message they expect.
        for (const std::string& m : messages)
            if (m.rfind(start, 0) == 0)
                return true;
        return false;
    }

    // Owns the project. The sheets get a bare pointer to it and are locals of the tests, so they
    // are gone before the project is.
    std::unique_ptr<CProgetto> project;
    CDialUnitaMisura units;
    CDialUnitaMisura* savedUnits = nullptr;
    // The text of each message box since the last clear, in the order of appearance.
    std::vector<std::string> messages;
    int answerYesNo = IDYES;
    // titles, docs and jobs grow together, one entry for each result handed over, so index i means
    // the same sheet in all three.
    std::vector<CString> titles;
    std::vector<std::unique_ptr<CDocCam>> docs;
    std::vector<CCamJobSettings> jobs;
    int chosen = 0, edited = 0;
};

// The box with a built wing fairing, a processed canopy slot and its full-view picture:
// the side view draws both elements over the picture; the parts list holds the slot's parts.
TEST_F(ExportCamWizardTest, PartsPageSideViewShowsFairingsCanopySlotsAndThePicture)
{
    ASSERT_TRUE(project->Formers.CreateShapes(FALSE));
    CWingFairing* f = project->WingFairings.AddNew();
    f->Id = 1;
    f->Nome = "Wing root";
    f->TipoProfilo = CWingFairingBase::kRect;
    f->CordaMM = 200;
    f->SpessRettMM = 12;
    f->PosNasoMM = CPoint3D(400, 40, 0);
    f->YCentinaInternaMM = 20;
    ASSERT_TRUE(f->Build(*project));
    CCanopySlot* slot = project->CanopySlots.AddNew();
    slot->PFrontMM = VERTEX{300, 40, 1, 0, 0};
    slot->PRearMM = VERTEX{700, 40, 1, 0, 0};
    ASSERT_TRUE(slot->Process(project.get()));
    // A scratch list that takes the same entities the page should draw, in order to count them.
    // The fairings go in first and the slot's number is the growth after that: 7 entries and then
    // 12 would mean 7 for the fairing and 5 for the slot.
    CGVKCurves own;
    project->WingFairings.AddSideViewEntities(*project, &own, -1, false, false);
    const int fairingEntities = own.GetSize();
    project->CanopySlots.AddSideViewEntities(own, -1, FALSE, FALSE);
    const int slotEntities = own.GetSize() - fairingEntities;
    // Both counts must be above zero, or the subtraction further down would hold even if the page
    // drew neither element.
    ASSERT_GT(fairingEntities, 0);
    ASSERT_GT(slotEntities, 0);
    ASSERT_TRUE(GiveFullPicture(*project));
    CExportCamWizardSheet sheet;
    sheet.project = project.get();
    RunModal(sheet,
             [&]
             {
                 CExportCamWizardPage1* p = sheet.Page1();
                 // With no item selected, the page shows the side view instead of a single part's
                 // outline, and the refresh then builds it with the elements added above.
                 sheet.Tree()->setCurrentItem(nullptr);
                 p->RefreshPreview(true);
                 ASSERT_NE(p->SideView(), nullptr);
                 const int withAll = p->SideView()->GetCurves()->GetSize();
                 EXPECT_TRUE(p->SideView()->background.HasImage());
                 // With a picture the viewer works with a fixed rectangle. It must at least span
                 // the fuselage, from 0 to LunghezzaMM.
                 EXPECT_TRUE(p->Viewer()->m_bFixedView);
                 const CRectD& fixed = p->Viewer()->m_rectFixedView;
                 EXPECT_LE(fixed.left, 0.0);
                 EXPECT_GE(fixed.right, project->LunghezzaMM);
                 Save(&sheet, "cam_wizard_page1_side_view.png");
                 // Without the elements and the picture: exactly their entities fewer.
                 project->WingFairings.RemoveAll();
                 project->CanopySlots.RemoveAll();
                 project->GetOutlineDrawing()->ClearBackground();
                 // SideView() is asked again after this refresh and not kept from before, so the
                 // comparison reads the rebuilt drawing.
                 p->RefreshPreview(true);
                 EXPECT_EQ(p->SideView()->GetCurves()->GetSize(), withAll - fairingEntities - slotEntities);
                 EXPECT_FALSE(p->SideView()->background.HasImage());
                 EXPECT_FALSE(p->Viewer()->m_bFixedView);
                 sheet.PressButton(PSBTN_CANCEL);
             });
}

TEST_F(ExportCamWizardTest, PartsPageTreeCounterThicknessAndNextRefusals)
{
    CExportCamWizardSheet sheet;
    sheet.project = project.get();
    RunModal(
        sheet,
        [&]
        {
            CExportCamWizardPage1* p = sheet.Page1();
            const int n = static_cast<int>(sheet.ListedParts().size());
            // The list holds one part for each former and a single one for the lateral side, whose
            // copies say how many are cut. With 5 formers that makes 6 parts and the counter reads
            // "(0 of 6 Parts checked)".
            ASSERT_EQ(n, project->Formers.GetSize() + 1);
            // The group is there from the start but stays empty until the sheeting dialog supplies
            // its parts.
            ASSERT_NE(Find(sheet, "Upper sides"), nullptr);
            EXPECT_EQ(Find(sheet, "Upper sides")->childCount(), 0);
            // Reads the text through the Qt property system, so the lambda does not need to know
            // the class of the control.
            auto counter = [&]
            { return p->GetDlgItem(CExportCamWizardPage1::IDC_COUNTER)->property("text").toString(); };
            EXPECT_EQ(counter(), QString("(0 of %1 Parts checked)").arg(n));
            // Nothing selected: the side view with the side outlines and a mark per former.
            ASSERT_NE(p->SideView(), nullptr);
            EXPECT_EQ(p->Viewer()->m_pDrawing, p->SideView());
            // A lower bound and not an equality, since the side view may hold more than outlines
            // and marks; fairings and canopy slots are drawn into it as well.
            EXPECT_GE(p->SideView()->GetCurves()->GetSize(), project->SideUpperCurves.GetSize() +
                                                                 project->SideLowerCurves.GetSize() +
                                                                 project->Formers.GetSize());
            // A part: its final outline alone.
            sheet.Tree()->setCurrentItem(Find(sheet, "Lateral side #1 "));
            EXPECT_NE(p->Viewer()->m_pDrawing, p->SideView());
            EXPECT_EQ(p->Viewer()->m_pDrawing->GetCurves()->GetSize(), 1);
            // isVisibleTo asks whether the control would show if the page were visible, so the
            // result does not depend on the window's own state. The control belongs to the side
            // view and disappears while a single part is shown.
            EXPECT_FALSE(p->GetDlgItem(CExportCamWizardPage1::IDC_TRANSPARENCY)->isVisibleTo(p));
            sheet.Tree()->setCurrentItem(Find(sheet, "Formers"));
            EXPECT_EQ(p->Viewer()->m_pDrawing, p->SideView());
            EXPECT_TRUE(p->GetDlgItem(CExportCamWizardPage1::IDC_TRANSPARENCY)->isVisibleTo(p));
            sheet.Tree()->setCurrentItem(nullptr);
            // None checked.
            sheet.PressButton(PSBTN_NEXT);
            EXPECT_EQ(sheet.GetActiveIndex(), 0);
            EXPECT_TRUE(Said("You must set the check"));
            // The thickness list holds the box's one thickness; choosing it checks all.
            auto* list = p->GetDlgItemAs<QComboBox>(CExportCamWizardPage1::IDC_THICKNESS_LIST);
            ASSERT_EQ(list->count(), 1);
            EXPECT_EQ(list->itemText(0), "3.00");
            // Checks the parts that have the selected thickness. As the box has a single
            // thickness, this amounts to all n parts.
            static_cast<QPushButton*>(p->GetDlgItem(CExportCamWizardPage1::IDC_SELECT_THICKNESS))->click();
            // QString::arg replaces every occurrence of %1, so one argument fills both places: n =
            // 6 gives "(6 of 6 Parts checked)".
            EXPECT_EQ(counter(), QString("(%1 of %1 Parts checked)").arg(n));
            static_cast<QPushButton*>(p->GetDlgItem(CExportCamWizardPage1::IDC_UNCHECK_ALL))->click();
            EXPECT_EQ(counter(), QString("(0 of %1 Parts checked)").arg(n));
            // Only F-1 checked, formers' copies 0, even with a custom count of 3.
            sheet.Tree()->SetCheck(Find(sheet, "Former #1 "), TRUE);
            p->UpdateCounter();
            EXPECT_EQ(counter(), QString("(1 of %1 Parts checked)").arg(n));
            // CustomQuantity is a flag that makes the part use its own Quantity instead of the
            // copies of its group. The custom count of 3 does not save the part here: formers'
            // copies of 0 are refused all the same.
            PartNamed(sheet, "F-1")->CustomQuantity = 1;
            PartNamed(sheet, "F-1")->Quantity = 3;
            // Control 1285 is the edit for the formers' copies; the value 2 entered below arrives
            // in settings.copies[kCutFormer].
            p->GetDlgItemAs<CEditIntPos>(1285)->SetValue(0);
            messages.clear();
            sheet.PressButton(PSBTN_NEXT);
            EXPECT_EQ(sheet.GetActiveIndex(), 0);
            EXPECT_TRUE(Said("You have checked some parts, but the number of copies"));
            p->GetDlgItemAs<CEditIntPos>(1285)->SetValue(2);
            sheet.PressButton(PSBTN_NEXT);
            EXPECT_EQ(sheet.GetActiveIndex(), 1);
            EXPECT_EQ(sheet.settings.copies[kCutFormer], 2);
            // Nothing in this test touches the side's copies, so 2 is what the page starts with: a
            // left and a right side from one listed part.
            EXPECT_EQ(sheet.settings.copies[kCutLateralSide], 2);
            EXPECT_EQ(project->CamWizardDirection, 1);
            sheet.PressButton(PSBTN_CANCEL);
        });
    // Cancel must neither count as finished nor hand anything over, even though page 1 has been
    // passed.
    EXPECT_EQ(sheet.finished, 0);
    EXPECT_TRUE(titles.empty());
}

TEST_F(ExportCamWizardTest, UpperLowerSidesFromTheSheetingDialog)
{
    CExportCamWizardSheet sheet;
    sheet.project = project.get();
    RunModal(sheet,
             [&]
             {
                 CExportCamWizardPage1* p = sheet.Page1();
                 int opened = 0;
                 int enabled = 0;
                 // Prepares the answer for one opening of the sheeting dialog. It has to be called
                 // again before each click, because the timer behind it fires once.
                 auto choose = [&](bool all)
                 {
                     OnNextModal<CDialSheetingParts>(
                         [&, all](CDialSheetingParts* d)
                         {
                             CSheetingPieces& parts = d->GetParts();
                             // Counts the entries that are enabled and also hold pieces, since an
                             // entry without pieces cannot give a part to cut. It starts at zero
                             // on each opening, so the count belongs to the latest choice.
                             enabled = 0;
                             for (int i = 0; i < parts.GetSize(); ++i)
                             {
                                 parts.GetAt(i)->Enabled = all || i == 0;
                                 enabled += parts.GetAt(i)->Enabled && parts.GetAt(i)->Pieces.GetSize() > 0;
                             }
                             // Closes the dialog directly with OK's result, without going through
                             // its button.
                             d->done(IDOK);
                         },
                         &opened);
                 };
                 choose(true);
                 static_cast<QPushButton*>(p->GetDlgItem(CExportCamWizardPage1::IDC_UPPER_LOWER))->click();
                 ASSERT_EQ(opened, 1);
                 QTreeWidgetItem* upper = Find(sheet, "Upper sides");
                 QTreeWidgetItem* lower = Find(sheet, "Lower sides");
                 const int all = upper->childCount() + lower->childCount();
                 EXPECT_GT(enabled, 0);
                 // At least one part is expected for each counted entry; an entry with several
                 // pieces may give more.
                 EXPECT_GE(all, enabled);
                 if (upper->childCount() > 0)
                 {
                     // The tree shows the name followed by the thickness. Cutting at the first "
                     // (" turns "Nose (Thickness = 3.00 mm)" into "Nose", which is what PartNamed
                     // compares with.
                     CCutPart* part =
                         PartNamed(sheet, upper->child(0)->text(0).section(" (", 0, 0).toUtf8().constData());
                     ASSERT_NE(part, nullptr);
                     EXPECT_EQ(part->Type, kCutUpperSide);
                     EXPECT_EQ(part->Label.Left(3), "US-");
                 }
                 // Fewer entries chosen the second time: the groups are rebuilt, not added to.
                 choose(false);
                 static_cast<QPushButton*>(p->GetDlgItem(CExportCamWizardPage1::IDC_UPPER_LOWER))->click();
                 EXPECT_EQ(opened, 2);
                 EXPECT_LE(upper->childCount() + lower->childCount(), all);
                 // The total has to be the formers, the one side and what the two groups show now.
                 // If the first run's parts were left in sheet.parts, it would exceed this sum
                 // even though the tree looked right. The group items themselves survive the
                 // rebuild, so upper and lower can still be used.
                 EXPECT_EQ(sheet.parts.size(),
                           static_cast<size_t>(project->Formers.GetSize() + 1 + upper->childCount() +
                                               lower->childCount()));
                 sheet.PressButton(PSBTN_CANCEL);
             });
}

TEST_F(ExportCamWizardTest, GroupCommandsAskOnceAndCancelEndsTheRun)
{
    CExportCamWizardSheet sheet;
    sheet.project = project.get();
    RunModal(sheet,
             [&]
             {
                 CExportCamWizardPage1* p = sheet.Page1();
                 QTreeWidgetItem* formers = Find(sheet, "Formers");
                 ASSERT_NE(formers, nullptr);
                 sheet.Tree()->setCurrentItem(formers);
                 ASSERT_TRUE(p->BuildContextMenu());
                 EXPECT_EQ(p->BuildContextMenu()->actions().size(), 15); // 12 commands, 3 separators
                 int opened = 0;
                 // The command runs on the whole group but must ask a single time. After Cancel
                 // the count is 1 and no former may have been turned, not even the first.
                 AnswerInput("30", false, &opened);
                 p->RunCommand(CExportCamWizardPage1::ID_ROTATE_ANGLE);
                 EXPECT_EQ(opened, 1);
                 for (int i = 0; i < formers->childCount(); ++i)
                     EXPECT_EQ(PartNamed(sheet, FormatString("F-%i", i + 1))->OrientMode, 0);
                 // This second answer is accepted. The counter keeps running over the whole test,
                 // so the numbers compared are totals: 1 after the cancelled question, 2 here and
                 // 3 after the custom count.
                 AnswerInput("30", true, &opened);
                 p->RunCommand(CExportCamWizardPage1::ID_ROTATE_ANGLE);
                 EXPECT_EQ(opened, 2);
                 for (int i = 0; i < formers->childCount(); ++i)
                 {
                     CCutPart* f = PartNamed(sheet, FormatString("F-%i", i + 1));
                     EXPECT_EQ(f->OrientMode, 1);
                     // The dialog takes degrees and the part stores radians: 30 becomes pi / 6,
                     // about 0.5236. OrientMode 1 marks a turn by a given angle, and
                     // CurvesOriented holds the turned outline.
                     EXPECT_NEAR(f->OrientAngle, std::numbers::pi / 6, 1e-12);
                     EXPECT_GT(f->CurvesOriented.GetSize(), 0);
                 }
                 // Negative custom counts become 0, once for the group.
                 AnswerInput("-3", true, &opened);
                 p->RunCommand(CExportCamWizardPage1::ID_CUSTOM_COUNT);
                 EXPECT_EQ(opened, 3);
                 // -3 is taken as 0 and the flag still goes on, so the part now has a count of its
                 // own that says none. Going back to the default count clears the flag and needs
                 // no dialog.
                 EXPECT_EQ(PartNamed(sheet, "F-5")->CustomQuantity, 1);
                 EXPECT_EQ(PartNamed(sheet, "F-5")->Quantity, 0);
                 p->RunCommand(CExportCamWizardPage1::ID_DEFAULT_COUNT);
                 EXPECT_EQ(PartNamed(sheet, "F-5")->CustomQuantity, 0);
                 // Delete asks once; No keeps everything.
                 const size_t before = sheet.parts.size();
                 // The answer is set before the command, as the question is raised and answered
                 // inside RunCommand.
                 answerYesNo = IDNO;
                 messages.clear();
                 p->RunCommand(CExportCamWizardPage1::ID_DELETE);
                 EXPECT_EQ(messages.size(), 1u);
                 EXPECT_EQ(sheet.parts.size(), before);
                 answerYesNo = IDYES;
                 messages.clear();
                 p->RunCommand(CExportCamWizardPage1::ID_DELETE);
                 EXPECT_EQ(messages.size(), 1u);
                 // The lateral side is all that remains, because it lies outside the deleted
                 // group. The size of sheet.parts is checked as well as the tree, since both have
                 // to shrink.
                 EXPECT_EQ(sheet.parts.size(), 1u);
                 EXPECT_EQ(formers->childCount(), 0);
                 sheet.PressButton(PSBTN_CANCEL);
             });
}

TEST_F(ExportCamWizardTest, PartCommandsRenameInfoClonesAndMultipleParts)
{
    CExportCamWizardSheet sheet;
    sheet.project = project.get();
    RunModal(sheet,
             [&]
             {
                 CExportCamWizardPage1* p = sheet.Page1();
                 sheet.Tree()->setCurrentItem(Find(sheet, "Former #2 "));
                 ASSERT_EQ(p->SelectedPart(), PartNamed(sheet, "F-2"));
                 // 26 entries are the 20 commands counted below and 6 separators.
                 EXPECT_EQ(p->BuildContextMenu()->actions().size(), 26);
                 {
                     // Every command with its own picture; all of them drawn side by side.
                     std::unique_ptr<QMenu> menu = p->BuildContextMenu();
                     // Twenty cells of 18 pixels, each holding a 16 pixel icon with a margin of 1.
                     // Icon n is drawn at x = 1 + 18 * n, so the third one starts at 37. A new
                     // command needs a wider strip as well as a new expected count.
                     QImage strip(20 * 18, 18, QImage::Format_ARGB32);
                     strip.fill(Qt::white);
                     QPainter painter(&strip);
                     int commands = 0;
                     for (QAction* a : menu->actions())
                     {
                         if (a->isSeparator())
                             continue;
                         EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
                         const QPixmap pm = a->icon().pixmap(16, 16);
                         painter.drawPixmap(1 + 18 * commands++, 1, pm);
                     }
                     // The painter has to let go of the image before the strip is scaled and saved
                     // from it.
                     painter.end();
                     EXPECT_EQ(commands, 20);
                     strip.scaled(strip.size() * 3)
                         .save(QString::fromStdString(ArtifactsFolder() + "cam_wizard_part_icons.png"));
                     // An id without a picture gives a null icon, which a menu entry can carry
                     // without further checks.
                     EXPECT_TRUE(CutPartCommandIcon(0).isNull());
                 }
                 AnswerInput("Nose", true);
                 p->RunCommand(CExportCamWizardPage1::ID_RENAME);
                 EXPECT_EQ(sheet.Tree()->currentItem()->text(0), "Nose (Thickness = 3.00 mm)");
                 AnswerInput("N1", true);
                 p->RunCommand(CExportCamWizardPage1::ID_RELABEL);
                 // This pointer is used again after two clones have been added to the sheet, so
                 // adding parts must not move the existing ones in memory.
                 CCutPart* nose = p->SelectedPart();
                 EXPECT_EQ(nose->Label, "N1");
                 messages.clear();
                 p->RunCommand(CExportCamWizardPage1::ID_INFO);
                 ASSERT_EQ(messages.size(), 1u);
                 // The whole text is compared, including its line breaks. The last line shows the
                 // group's copies as the default value, since no custom count has been set for
                 // this part.
                 EXPECT_EQ(messages[0],
                           "Selected Part Info:\n\nName = Nose\nLabel = N1\nNum. Splits = 0\nNum. Holes = "
                           "0\nRotation = No rotation\nNum. Parts to cut = Default value = 1");
                 p->RunCommand(CExportCamWizardPage1::ID_ROTATE_HORIZONTAL);
                 messages.clear();
                 p->RunCommand(CExportCamWizardPage1::ID_INFO);
                 EXPECT_NE(messages[0].find("Rotation = To Horizontal = "), std::string::npos);
                 // The clone keeps the turn; the permanent clone holds the turned outline.
                 p->RunCommand(CExportCamWizardPage1::ID_CLONE);
                 CCutPart* clone = PartNamed(sheet, "Nose cloned");
                 ASSERT_NE(clone, nullptr);
                 EXPECT_EQ(clone->OrientMode, 2);
                 EXPECT_EQ(clone->Label, "N1");
                 QTreeWidgetItem* item = p->ItemOf(nose);
                 // The clone has to stand directly below its original and not at the end of the
                 // group.
                 EXPECT_EQ(item->parent()->child(item->parent()->indexOfChild(item) + 1), p->ItemOf(clone));
                 p->RunCommand(CExportCamWizardPage1::ID_CLONE_PERMANENT);
                 std::vector<CCutPart*> clones;
                 // Two parts share the name now, so they are gathered by hand. The vector keeps
                 // the order of ListedParts, in which the permanent clone comes second.
                 for (CCutPart* q : sheet.ListedParts())
                     if (q->Name == "Nose cloned")
                         clones.push_back(q);
                 ASSERT_EQ(clones.size(), 2u);
                 CCutPart* permanent = clones[1];
                 // No turn is recorded, yet the width checked below equals that of the turned
                 // original: the rotation has become part of the outline itself. The ordinary
                 // clone keeps the mode instead.
                 EXPECT_EQ(permanent->OrientMode, 0);
                 CRectD a, b;
                 permanent->GetCurvesFinal()->MeasureExtents(&a, FALSE);
                 nose->GetCurvesFinal()->MeasureExtents(&b, FALSE);
                 EXPECT_NEAR(a.Width(), b.Width(), 1e-6);
                 // A part split into three pieces of widths 10, 20 and 30: P1 holds the last.
                 sheet.Tree()->setCurrentItem(p->ItemOf(PartNamed(sheet, "F-3")));
                 CCutPart* f3 = p->SelectedPart();
                 f3->CurvesSplitParts.DeleteContents();
                 // Each piece is a closed rectangle, 40 high and starting at k * 100, so the three
                 // cannot touch: x runs from 0 to 10, from 100 to 120 and from 200 to 230. The
                 // differing widths make each piece recognisable after the command.
                 for (int k = 0; k < 3; ++k)
                 {
                     CCadObject* r = f3->CurvesSplitParts.AddNew();
                     r->BeginPolyline(k * 100, 0);
                     const double w = 10.0 * (k + 1);
                     r->AppendPoint(k * 100 + w, 0);
                     r->AppendPoint(k * 100 + w, 40);
                     r->AppendPoint(k * 100, 40);
                     r->AppendPoint(k * 100, 0);
                     // The outline is copied first, because SetRegionFrom turns r itself into the
                     // region and needs a source that does not change while it does so.
                     CCadObject contour;
                     contour.Copy(*r);
                     r->SetRegionFrom(contour, FALSE, FALSE, FALSE);
                 }
                 // The parent and the position are read before the command, since F-3 and its item
                 // are gone afterwards. The new parts have to take over that place in the tree.
                 QTreeWidgetItem* parent = p->ItemOf(f3)->parent();
                 const int at = parent->indexOfChild(p->ItemOf(f3));
                 p->RunCommand(CExportCamWizardPage1::ID_MULTIPLE_PARTS);
                 EXPECT_EQ(PartNamed(sheet, "F-3"), nullptr);
                 for (int k = 0; k < 3; ++k)
                 {
                     CCutPart* q = PartNamed(sheet, FormatString("F-3 P%i", k + 1));
                     ASSERT_NE(q, nullptr);
                     EXPECT_EQ(q->Label, FormatString("F-3 P%i", k + 1));
                     EXPECT_EQ(parent->indexOfChild(p->ItemOf(q)), at + k);
                     CRectD e;
                     q->GetCurvesFinal()->MeasureExtents(&e, FALSE);
                     // The pieces come out in reverse: P1 is 30 wide, P2 is 20 and P3 is 10.
                     EXPECT_NEAR(e.Width(), 10.0 * (3 - k), 1e-6) << k;
                     EXPECT_EQ(p->ItemOf(q)->text(0),
                               FormatString("F-3 P%i (Thickness = 3.00 mm)", k + 1).GetString());
                 }
                 sheet.PressButton(PSBTN_CANCEL);
             });
}

TEST_F(ExportCamWizardTest, DrawingFileExportImportAndDamagedImport)
{
    const std::string path = dir.file("part.tn1"), bad = dir.file("bad.tn1");
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the import reads it.
        std::ofstream(bad) << "tn1V this is not a drawing";
    }
    CExportCamWizardSheet sheet;
    sheet.project = project.get();
    RunModal(sheet,
             [&]
             {
                 CExportCamWizardPage1* p = sheet.Page1();
                 sheet.Tree()->setCurrentItem(Find(sheet, "Former #3 "));
                 CCutPart* f = p->SelectedPart();
                 const double area = Area(f->GetCurvesFinal());
                 ASSERT_GT(area, 0);
                 // The handler receives the proposed name in chosen and overwrites it with the
                 // path to use; true stands for OK. The import's handlers below work the same way.
                 SetSaveFileChooserHandler(
                     [&](CString* chosen, const CString&)
                     {
                         EXPECT_EQ(*chosen, "Exported.tn1");
                         *chosen = path.c_str();
                         return true;
                     });
                 p->RunCommand(CExportCamWizardPage1::ID_EXPORT_TN1);
                 ASSERT_TRUE(std::filesystem::exists(path));
                 // Turned since: the import puts the file's regions back, unturned.
                 f->OrientMode = 1;
                 f->OrientAngle = 0.5;
                 // Setting the mode and the angle turns nothing by itself; Orient computes
                 // CurvesOriented from them. Without this call the check for a kept turn after the
                 // bad import would have nothing to look at.
                 f->Orient();
                 SetFileChooserHandler(
                     [&](CString* chosen, const CString&)
                     {
                         *chosen = bad.c_str();
                         return true;
                     });
                 messages.clear();
                 p->RunCommand(CExportCamWizardPage1::ID_IMPORT_TN1);
                 EXPECT_TRUE(Said("No valid Regions found in the Tarnel file"));
                 EXPECT_EQ(f->OrientMode, 1);
                 // A refused file must leave the part as it was, with both the mode and the turned
                 // outline still there.
                 EXPECT_GT(f->CurvesOriented.GetSize(), 0);
                 SetFileChooserHandler(
                     [&](CString* chosen, const CString&)
                     {
                         *chosen = path.c_str();
                         return true;
                     });
                 p->RunCommand(CExportCamWizardPage1::ID_IMPORT_TN1);
                 EXPECT_EQ(f->OrientMode, 0);
                 EXPECT_EQ(f->CurvesOriented.GetSize(), 0);
                 // A turn does not change an area, so this comparison could not reveal a leftover
                 // rotation. That is why the mode and CurvesOriented are checked as well.
                 EXPECT_NEAR(Area(f->GetCurvesFinal()), area, area * 1e-9);
                 sheet.PressButton(PSBTN_CANCEL);
             });
}

TEST_F(ExportCamWizardTest, StlExportWritesOneClosedSolidPerPieceThatAdmeshAccepts)
{
    if (!std::filesystem::exists(kAdmesh))
        GTEST_SKIP() << "admesh is not installed";
    CExportCamWizardSheet sheet;
    sheet.project = project.get();
    const std::string path = dir.file("part.stl");
    RunModal(sheet,
             [&]
             {
                 CExportCamWizardPage1* p = sheet.Page1();
                 struct Case
                 {
                     const char* item;
                     int pieces;
                 };
                 // One part in a single piece and one in three, because the export names its files
                 // differently and announces the several files in a message.
                 for (const Case& c : {Case{"Lateral side #1 ", 1}, Case{"Former #4 ", 3}})
                 {
                     sheet.Tree()->setCurrentItem(Find(sheet, c.item));
                     CCutPart* part = p->SelectedPart();
                     if (c.pieces > 1)
                     {
                         // Three pieces: the former cut by two vertical lines.
                         CRectD e;
                         part->CurvesOriginal.MeasureExtents(&e, FALSE);
                         part->CurvesSplitParts.DeleteContents();
                         for (int k = 0; k < 3; ++k)
                         {
                             CCadObject contour;
                             // Each third loses 1 mm on both sides, which keeps the pieces apart.
                             // For an outline from 0 to 90 they run from 1 to 29, from 31 to 59
                             // and from 61 to 89.
                             const double x0 = e.left + k * e.Width() / 3 + 1,
                                          x1 = e.left + (k + 1) * e.Width() / 3 - 1;
                             contour.BeginPolyline(x0, e.bottom);
                             contour.AppendPoint(x1, e.bottom);
                             contour.AppendPoint(x1, e.top);
                             contour.AppendPoint(x0, e.top);
                             contour.AppendPoint(x0, e.bottom);
                             part->CurvesSplitParts.AddNew()->SetRegionFrom(contour, FALSE, FALSE, FALSE);
                         }
                     }
                     // Removes the file of the preceding case, so that the existence check below
                     // cannot be met by an old export.
                     std::filesystem::remove(path);
                     CString proposed;
                     // The proposed name is kept before it is replaced, so it can be compared with
                     // the project name and the part's label after the click.
                     SetSaveFileChooserHandler(
                         [&](CString* chosen, const CString&)
                         {
                             proposed = *chosen;
                             *chosen = path.c_str();
                             return true;
                         });
                     messages.clear();
                     static_cast<QPushButton*>(p->GetDlgItem(CExportCamWizardPage1::IDC_EXPORT_STL))->click();
                     EXPECT_EQ(proposed, project->ProjectName + "-" + part->Label);
                     if (c.pieces > 1)
                     {
                         ASSERT_EQ(messages.size(), 1u);
                         EXPECT_EQ(messages[0],
                                   "The selected Part includes 3 pieces.\n\nI will create 3 indexed Stl "
                                   "files, the piece number will be appended to the file name.");
                     }
                     else
                         EXPECT_TRUE(messages.empty());
                     // Gathers the final objects in their order, as the file with index k must
                     // hold the solid of object k. The areas further down rely on this pairing.
                     const std::vector<CCadObject*> pieces = [&]
                     {
                         std::vector<CCadObject*> v;
                         for (CCadObject* o : *part->GetCurvesFinal())
                             v.push_back(o);
                         return v;
                     }();
                     ASSERT_EQ(static_cast<int>(pieces.size()), c.pieces);
                     for (int k = 0; k < c.pieces; ++k)
                     {
                         // A single piece is written to the chosen path itself. With several
                         // pieces SplitFileName derives the name for each index from that path,
                         // and the test asks the same function instead of building the name on its
                         // own.
                         const std::string file =
                             c.pieces == 1 ? path : CStlFile::SplitFileName(path.c_str(), k).GetString();
                         ASSERT_TRUE(std::filesystem::exists(file)) << file;
                         const Report r = RunAdmesh("", file);
                         EXPECT_GT(r.facetsBefore, 0);
                         // One part, no disconnected facets, no edges fixed and no facets added
                         // together mean that admesh found the solid closed as written and had
                         // nothing to mend.
                         EXPECT_EQ(r.parts, 1) << file;
                         EXPECT_EQ(r.disconnectedBefore, 0) << file;
                         EXPECT_EQ(r.edgesFixed, 0) << file;
                         EXPECT_EQ(r.added, 0) << file;
                         // A plate's volume is its area times the thickness: 500 square mm at 3 mm
                         // give 1500 cubic mm, and the tolerance of 0.2 percent allows 3 either
                         // way. Both sides use absolute values, since the sign follows the
                         // direction of the contour or the facets.
                         const double expected =
                             std::fabs(pieces[static_cast<size_t>(k)]->GetArea()) * part->ThicknessMM;
                         EXPECT_NEAR(std::fabs(r.volume), expected, expected * 2e-3) << file;
                         // Moved to x, y >= 1.
                         CStlFile back;
                         ASSERT_TRUE(back.Load(file.c_str()));
                         CBox3D box;
                         back.solids.GetAt(0)->GetBounds(&box);
                         // The solid must lie at least 1 mm from both axes and stand on z = 0. The
                         // small allowance covers rounding of the coordinates in the file.
                         EXPECT_GE(box.minX, 1 - 1e-4);
                         EXPECT_GE(box.minY, 1 - 1e-4);
                         EXPECT_NEAR(box.minZ, 0, 1e-6);
                     }
                 }
                 sheet.PressButton(PSBTN_CANCEL);
             });
}

TEST_F(ExportCamWizardTest, MaterialPageEvaluationMinimalSizesOriginAndChecks)
{
    CExportCamWizardSheet sheet;
    sheet.project = project.get();
    RunModal(sheet,
             [&]
             {
                 // The first former at 2 mm: the checked set is mixed, the sheet takes F-1's.
                 PartNamed(sheet, "F-2")->ThicknessMM = 2;
                 PartNamed(sheet, "F-1")->ThicknessMM = 3;
                 ToPage2(sheet);
                 ASSERT_EQ(sheet.GetActiveIndex(), 1);
                 CExportCamWizardPage2* p = sheet.Page2();
                 EXPECT_TRUE(Said("Warning!\nYou have selected parts with different thickness"));
                 // The parts differ in thickness, so the warning appears but does not stop the
                 // move to page 2. The sheet takes 3 mm from F-1, not 2 mm from F-2.
                 EXPECT_DOUBLE_EQ(sheet.settings.thickness, 3.0);
                 Save(&sheet, "cam_wizard_page2.png");
                 double w = 0, h = 0;
                 sheet.GetLargestPartExtents(&w, &h);
                 ASSERT_GT(w, 500);
                 auto text = [&](int id)
                 { return p->GetDlgItem(id)->property("text").toString().toStdString(); };
                 // The minimal size is the largest extent plus the spacing on both sides. The
                 // added 20 corresponds to a spacing of 10; once the spacing is 1, the same sum
                 // gives w + 2.
                 EXPECT_EQ(text(CExportCamWizardPage2::IDC_MIN_WIDTH),
                           FormatString("Minimal Width = %.0lf mm", w + 20).GetString());
                 EXPECT_EQ(text(CExportCamWizardPage2::IDC_MIN_HEIGHT),
                           FormatString("Minimal Height = %.0lf mm", h + 20).GetString());
                 // 90 degrees: the two swap.
                 p->GetDlgItemAs<QComboBox>(CExportCamWizardPage2::IDC_ROTATION)->setCurrentIndex(1);
                 EXPECT_NEAR(p->MinimalWidth(), h + 20, 1e-9);
                 EXPECT_NEAR(p->MinimalHeight(), w + 20, 1e-9);
                 p->GetDlgItemAs<QComboBox>(CExportCamWizardPage2::IDC_ROTATION)->setCurrentIndex(0);
                 // Spacing 0.5 counts as 1; columns 0 as 1.
                 p->GetDlgItemAs<CEditDoubleUMPos>(CExportCamWizardPage2::IDC_SPACING)->SetValue(0.5);
                 // The corrected value is in the settings as soon as the edit changes, without
                 // pressing Next, and MinimalWidth already works with it.
                 EXPECT_DOUBLE_EQ(sheet.settings.spacing, 1.0);
                 EXPECT_NEAR(p->MinimalWidth(), w + 2, 1e-9);
                 SetSheet(sheet, 400, 150);
                 p->GetDlgItemAs<CEditInt>(CExportCamWizardPage2::IDC_COLUMNS)->SetValue(0);
                 EXPECT_EQ(sheet.settings.columns, 1);
                 // The grid width is columns times sheet width: a column count of 0 is taken as 1
                 // and gives 400, and 3 columns give 1200.
                 EXPECT_EQ(text(CExportCamWizardPage2::IDC_TOTAL_WIDTH), "Total grid Width = 400.00 mm");
                 p->GetDlgItemAs<CEditInt>(CExportCamWizardPage2::IDC_COLUMNS)->SetValue(3);
                 EXPECT_EQ(text(CExportCamWizardPage2::IDC_TOTAL_WIDTH), "Total grid Width = 1200.00 mm");
                 // Origin clicks: 5 pixels from spot 13 chooses it, 7 from spot 4 does not.
                 COriginPicture* picture = p->Picture();
                 QTest::mouseClick(picture, Qt::LeftButton, {}, COriginPicture::Spot(13) + QPoint(3, 4));
                 // The index counts columns first, then rows, then levels: 13 is 1 * 9 + 1 * 3 +
                 // 1, so level 1, row 1 and column 1.
                 EXPECT_EQ(sheet.settings.originIndex, 13);
                 EXPECT_EQ(sheet.settings.originColumn, 1);
                 EXPECT_EQ(sheet.settings.originRow, 1);
                 EXPECT_EQ(sheet.settings.originLevel, 1);
                 QTest::mouseClick(picture, Qt::LeftButton, {}, COriginPicture::Spot(4) + QPoint(7, 0));
                 EXPECT_EQ(sheet.settings.originIndex, 13);
                 // The sheet is too small for the side in one direction: refused.
                 messages.clear();
                 sheet.PressButton(PSBTN_NEXT);
                 EXPECT_EQ(sheet.GetActiveIndex(), 1);
                 EXPECT_TRUE(Said("The material size (Width and Heigth) must be larger"));
                 // The spacing is 1 at this point, so the minimum is w + 2 by h + 2. The extra
                 // hundredth puts the sheet just above it, because the size has to be larger than
                 // the limit.
                 SetSheet(sheet, w + 2.01, h + 2.01);
                 p->GetDlgItemAs<CEditDoubleUMPos>(CExportCamWizardPage2::IDC_THICKNESS)->SetValue(4.5, 3);
                 sheet.PressButton(PSBTN_NEXT);
                 EXPECT_EQ(sheet.GetActiveIndex(), 2);
                 // Back from page 3 keeps what was typed here.
                 sheet.PressButton(PSBTN_BACK);
                 // The typed 4.5 differs from the thickness of the parts. Entering page 2 again by
                 // Back must not replace it with theirs, as the first entry did.
                 EXPECT_DOUBLE_EQ(sheet.settings.thickness, 4.5);
                 sheet.PressButton(PSBTN_CANCEL);
             });
    CIniFile ini;
    // The wizard was cancelled, yet the values of the pages it had passed are stored. The
    // fallbacks -1 and 0 differ from the expected values, so a missing key fails the check too.
    EXPECT_EQ(ini.GetInt(kExportCamSection, "iPO", -1), 13);
    EXPECT_EQ(ini.GetInt(kExportCamSection, "NumXSheets", -1), 3);
    EXPECT_DOUBLE_EQ(ini.GetDouble(kExportCamSection, "SpazioMM", 0), 1.0);
    EXPECT_DOUBLE_EQ(ini.GetDouble(kExportCamSection, "ThicknessMaterialMM", 0), 4.5);
    EXPECT_EQ(ini.GetString(kExportCamSection, "StileTesto.NomeFont", ""), "Engr#Arial");
}

TEST(ExportCamSettingsTest, StoredValuesOutOfRangeOrNotNumbersGiveTheDefaults)
{
    TempDir dir;
    CIniFile ini(dir.file("t.ini").c_str());
    // Each entry breaks its key in a particular way: text, a negative size, not a number, an index
    // past the last one, a count or spacing below the minimum, or a value far too large. The
    // reader has to catch NaN on purpose, since comparisons with it are false.
    const std::pair<const char*, const char*> bad[] = {{"WidthMaterialMM", "abc"},
                                                       {"HeightMaterialMM", "-5"},
                                                       {"ThicknessMaterialMM", "nan"},
                                                       {"iPO", "25"},
                                                       {"NumXSheets", "0"},
                                                       {"SpazioMM", "0.2"},
                                                       {"DisegnaLabels", "7"},
                                                       {"TipoPrecisioneNesting", "9"},
                                                       {"m_EngravingDepth", "1e300"},
                                                       {"NumeroBridges", "-4"}};
    for (const auto& [k, v] : bad)
        ini.WriteString(kExportCamSection, k, v);
    CExportCamSettings s;
    s.ReadSheet(ini);
    double clearance = 0;
    // The clearance comes back separately because the settings hold the absolute safe Z, which
    // depends on thickness and origin. It starts at 0 here, so the 10 expected below can come from
    // nowhere but the call.
    s.ReadCutting(ini, &clearance);
    s.ReadNesting(ini);
    EXPECT_DOUBLE_EQ(s.sheetWidth, 300.0);
    EXPECT_DOUBLE_EQ(s.sheetHeight, 200.0);
    EXPECT_DOUBLE_EQ(s.thickness, 5.0);
    // 25 lies beyond 17, the last of the 18 origins, so the index falls back to 0 and the level
    // with it.
    EXPECT_EQ(s.originIndex, 0);
    EXPECT_EQ(s.originLevel, 0);
    EXPECT_EQ(s.columns, 1);
    EXPECT_DOUBLE_EQ(s.spacing, 1.0);
    EXPECT_EQ(s.drawLabels, 1);
    EXPECT_EQ(s.nestPrecision, 1);
    EXPECT_DOUBLE_EQ(s.engravingDepth, 1.0);
    EXPECT_EQ(s.bridgeCount, 8);
    EXPECT_DOUBLE_EQ(clearance, 10.0);
    // The origin index splits as column, row and level.
    const int cases[][4] = {{0, 0, 0, 0},  {5, 2, 1, 0},  {13, 1, 1, 1},
                            {17, 2, 2, 1}, {-1, 0, 0, 0}, {18, 0, 0, 0}};
    for (const auto& c : cases)
    {
        // index = level * 9 + row * 3 + column. So 17 gives level 1, with 8 left over for row 2
        // and column 2, and 5 gives level 0, row 1 and column 2. Both -1 and 18 are out of range
        // and split like index 0.
        s.SetOrigin(c[0]);
        EXPECT_EQ(s.originColumn, c[1]) << c[0];
        EXPECT_EQ(s.originRow, c[2]) << c[0];
        EXPECT_EQ(s.originLevel, c[3]) << c[0];
    }
}

TEST(ExportCamSettingsTest, BridgeTextsSafeZAndToolChecks)
{
    CExportCamSettings s;
    EXPECT_EQ(s.BridgeText(false), "Don't apply bridges");
    s.applyBridges = 1;
    // Mode 1 places bridges by distance and mode 0 by number for each contour; the text changes
    // its wording accordingly.
    s.bridgeMode = 1;
    s.bridgeDistance = 40;
    s.bridgeLength = 5;
    s.bridgeHeight = 3;
    EXPECT_EQ(s.BridgeText(false),
              "Apply a bridge every 40.00 mm, with Lenght = 5.00 mm and Height = 3.00 mm");
    // The stored values stay in millimetres and are converted for display: 40 / 25.4 is 1.575, 5 /
    // 25.4 is 0.197 and 3 / 25.4 is 0.118. Inches get three decimals where millimetres get two.
    EXPECT_EQ(s.BridgeText(true),
              "Apply a bridge every 1.575 in, with Lenght = 0.197 in and Height = 0.118 in");
    s.bridgeMode = 0;
    s.bridgeCount = 6;
    EXPECT_EQ(s.BridgeText(false),
              "Apply 6 bridges to every contour, with Lenght = 5.00 mm and Height = 3.00 mm");
    s.thickness = 5;
    s.SetOrigin(0);
    // With the origin on the bottom face, zero lies below the material, so the thickness is added:
    // 5 + 10 = 15. Index 9 is the first one on the top face, where the clearance alone is enough.
    EXPECT_DOUBLE_EQ(s.SafeZFromClearance(10), 15);
    s.SetOrigin(9);
    EXPECT_DOUBLE_EQ(s.SafeZFromClearance(10), 10);
    // Edit Tool's checks, in its order.
    struct Case
    {
        // A pointer to the member lets one loop spoil each field in turn and compare the message
        // that belongs to it.
        double CTool::*field;
        UINT message;
    };
    const Case cases[] = {{&CTool::DD_par_mm, 64314},   {&CTool::StepDown_mm, 64310},
                          {&CTool::StepOver_mm, 64309}, {&CTool::SpindleSpeed, 64311},
                          {&CTool::FeedRate, 64312},    {&CTool::PlungRate, 64313}};
    EXPECT_EQ(CamToolCheckMessage(GoodTool("t")), 0u);
    for (const Case& c : cases)
    {
        CTool t = GoodTool("t");
        // A value above zero but tiny must be refused as well, so a check that merely compares
        // with 0 would not pass here.
        t.*c.field = 1e-8;
        EXPECT_EQ(CamToolCheckMessage(t), c.message);
    }
    CTool blank;
    // A name made of spaces counts as no name, so the label reports the tool as undefined.
    blank.Nome = "   ";
    EXPECT_EQ(CamToolLabelText(blank), "Undefined Tool.....");
}

TEST_F(ExportCamWizardTest, CuttingPageSafeZToolsEngravingAndBridges)
{
    {
        // The stored settings are written before the sheet exists, as the wizard takes its
        // starting values from the INI. The scope ends this writer before the sheet is created.
        CIniFile ini;
        ini.WriteDouble(kExportCamSection, "ThicknessMaterialMM", 5);
        ini.WriteDouble(kExportCamSection, "WidthMaterialMM", 1200);
        ini.WriteDouble(kExportCamSection, "HeightMaterialMM", 600);
        ini.WriteInt(kExportCamSection, "iPO", 0);
        ini.WriteInt(kExportCamSection, "DisegnaLabels", 1);
    }
    CExportCamWizardSheet sheet;
    sheet.project = project.get();
    GiveTools(sheet);
    RunModal(
        sheet,
        [&]
        {
            // The parts get the thickness of the stored sheet. Page 2 adopts the thickness of the
            // checked parts, so with the box's 3 mm the safe Z would come out as 13 and not 15.
            for (CCutPart* q : sheet.ListedParts())
                q->ThicknessMM = 5;
            ToPage2(sheet);
            sheet.PressButton(PSBTN_NEXT);
            ASSERT_EQ(sheet.GetActiveIndex(), 2);
            CExportCamWizardPage3* p = sheet.Page3();
            auto text = [&](int id) { return p->GetDlgItem(id)->property("text").toString().toStdString(); };
            EXPECT_DOUBLE_EQ(sheet.settings.safeZ, 15.0);
            EXPECT_EQ(text(CExportCamWizardPage3::IDC_CUT_TOOL), "Undefined Tool.....");
            // Red marks a tool that is needed and missing, grey one that is not needed at the
            // moment, here because engraving is off, and blue a tool that is set.
            EXPECT_EQ(p->GetDlgItemAs<CLabel>(CExportCamWizardPage3::IDC_CUT_TOOL)->m_crText, RGB(255, 0, 0));
            EXPECT_EQ(p->GetDlgItemAs<CLabel>(CExportCamWizardPage3::IDC_ENGR_TOOL)->m_crText,
                      RGB(128, 128, 128));
            EXPECT_TRUE(p->GetDlgItem(CExportCamWizardPage3::IDC_ENGRAVE)->isEnabled());
            EXPECT_FALSE(p->GetDlgItem(CExportCamWizardPage3::IDC_DEPTH)->isEnabled());
            EXPECT_FALSE(p->GetDlgItem(CExportCamWizardPage3::IDC_BRIDGE_EDIT)->isEnabled());
            EXPECT_EQ(text(CExportCamWizardPage3::IDC_BRIDGE_TEXT), "Don't apply bridges");
            static_cast<QCheckBox*>(p->GetDlgItem(CExportCamWizardPage3::IDC_BRIDGES))->click();
            EXPECT_TRUE(p->GetDlgItem(CExportCamWizardPage3::IDC_BRIDGE_EDIT)->isEnabled());
            EXPECT_EQ(text(CExportCamWizardPage3::IDC_BRIDGE_TEXT),
                      "Apply 8 bridges to every contour, with Lenght = 5.00 mm and Height = 3.00 mm");
            // No cutting tool: refused, the selection opens and gives one.
            messages.clear();
            // The refusal opens the tool selection, but the page does not move on by itself even
            // after a tool has been chosen; Next has to be pressed again.
            sheet.PressButton(PSBTN_NEXT);
            EXPECT_EQ(sheet.GetActiveIndex(), 2);
            EXPECT_TRUE(Said("Undefined cutting Tool"));
            EXPECT_EQ(chosen, 1);
            EXPECT_EQ(text(CExportCamWizardPage3::IDC_CUT_TOOL), "Slot 3");
            EXPECT_EQ(p->GetDlgItemAs<CLabel>(CExportCamWizardPage3::IDC_CUT_TOOL)->m_crText, RGB(0, 0, 255));
            // A stored tool without a feed: Edit Tool's message and the dialog.
            sheet.settings.cuttingTool.FeedRate = 0;
            messages.clear();
            sheet.PressButton(PSBTN_NEXT);
            EXPECT_EQ(sheet.GetActiveIndex(), 2);
            EXPECT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], LoadResString(64312).GetString());
            EXPECT_EQ(edited, 1);
            sheet.settings.cuttingTool.FeedRate = 10;
            // Engraving on without its tool.
            static_cast<QCheckBox*>(p->GetDlgItem(CExportCamWizardPage3::IDC_ENGRAVE))->click();
            EXPECT_TRUE(p->GetDlgItem(CExportCamWizardPage3::IDC_DEPTH)->isEnabled());
            EXPECT_EQ(p->GetDlgItemAs<CLabel>(CExportCamWizardPage3::IDC_ENGR_TOOL)->m_crText,
                      RGB(255, 0, 0));
            messages.clear();
            sheet.PressButton(PSBTN_NEXT);
            EXPECT_TRUE(Said("Undefined engraving Tool"));
            EXPECT_EQ(chosen, 2);
            // Safe Z at the material's top with the origin on the bottom face.
            p->GetDlgItemAs<CEditDoubleUMPos>(CExportCamWizardPage3::IDC_SAFE_Z)->SetValue(5);
            messages.clear();
            // Both tools are set by now, so the check of the safe Z is reached. The origin is on
            // the bottom face and the top lies at 5, so a safe Z of exactly 5 is refused: it has
            // to be above the material.
            sheet.PressButton(PSBTN_NEXT);
            EXPECT_EQ(sheet.GetActiveIndex(), 2);
            EXPECT_TRUE(Said("Safe Z is an absolute value"));
            Save(&sheet, "cam_wizard_page3.png");
            // Back to page 2, 6 mm, forward: the safe Z is derived anew and reported.
            sheet.PressButton(PSBTN_BACK);
            sheet.Page2()
                ->GetDlgItemAs<CEditDoubleUMPos>(CExportCamWizardPage2::IDC_THICKNESS)
                ->SetValue(6, 3);
            for (CCutPart* q : sheet.ListedParts())
                q->ThicknessMM = 6;
            sheet.PressButton(PSBTN_NEXT);
            ASSERT_EQ(sheet.GetActiveIndex(), 2);
            // 6 mm of material plus the clearance of 10. The value of 5 typed before is gone,
            // because it belonged to the old thickness, and the status line tells the user so.
            EXPECT_DOUBLE_EQ(sheet.settings.safeZ, 16.0);
            EXPECT_EQ(text(CExportCamWizardPage3::IDC_SAFE_Z_STATUS),
                      "Machine Safe Z value has been corrected");
            sheet.PressButton(PSBTN_NEXT);
            EXPECT_EQ(sheet.GetActiveIndex(), 3);
            // Labels off on page 2: engraving goes off and cannot be chosen.
            sheet.PressButton(PSBTN_BACK);
            sheet.PressButton(PSBTN_BACK);
            sheet.Page2()->CheckDlgButton(CExportCamWizardPage2::IDC_LABELS, BST_UNCHECKED);
            sheet.PressButton(PSBTN_NEXT);
            EXPECT_FALSE(p->GetDlgItem(CExportCamWizardPage3::IDC_ENGRAVE)->isEnabled());
            EXPECT_EQ(p->IsDlgButtonChecked(CExportCamWizardPage3::IDC_ENGRAVE), BST_UNCHECKED);
            // The engraving tool is taken away to prove that the page no longer asks for one once
            // engraving is off.
            sheet.settings.engravingTool = CTool();
            sheet.PressButton(PSBTN_NEXT);
            EXPECT_EQ(sheet.GetActiveIndex(), 3);
            sheet.PressButton(PSBTN_CANCEL);
        });
    CIniFile ini;
    EXPECT_EQ(ini.GetString(kExportCamSection, "ToolItem.Nome", ""), "Slot 3");
    EXPECT_DOUBLE_EQ(ini.GetDouble(kExportCamSection, "ToolItem.FeedRate", 0), 10);
    // The distance above the material is stored, not the absolute 16, so the next run can derive a
    // fitting safe Z for another thickness or origin.
    EXPECT_DOUBLE_EQ(ini.GetDouble(kExportCamSection, "ZSafeClearance_mm", 0), 10);
    EXPECT_EQ(ini.GetInt(kExportCamSection, "APPLY_BRIDGES", -1), 1);
}

// Runs LinuxCNC's interpreter on a file; false with its log when it does not accept it.
// The feed moves' lowest z comes back.
bool RunRs274(const std::string& ngc, const std::string& out, int* feeds, double* lowestZ, std::string* why)
{
    // A tool table with tools 1 to 9, each in the pocket of the same number and 3 in diameter, so
    // that a program may select any of them.
    std::string tools;
    for (int t = 1; t <= 9; ++t)
        tools += "T" + std::to_string(t) + " P" + std::to_string(t) + " D3 ;tool\n";
    // This temporary stream is closed at the end of the statement, so the table is complete on
    // disk before the interpreter starts.
    std::ofstream(out + ".tbl") << tools;
    // rs274 keeps its tool table in $HOME/.tool.mmap: a home of its own keeps parallel runs apart.
    const std::string cmd = "HOME='" + std::filesystem::path(out).parent_path().string() +
                            "' /usr/bin/rs274 -t '" + out + ".tbl' -g '" + ngc + "' '" + out +
                            "' </dev/null >'" + out + ".log' 2>&1";
    // Input comes from /dev/null, so the interpreter cannot sit waiting for an answer. Normal and
    // error output share one log, which becomes the reason given on failure.
    const int rc = std::system(cmd.c_str());
    std::stringstream log, canon;
    log << std::ifstream(out + ".log").rdbuf();
    canon << std::ifstream(out).rdbuf();
    std::string line;
    *feeds = 0;
    *lowestZ = 1e30;
    // Goes through the canonical commands and takes the lines that hold STRAIGHT_FEED with three
    // readable numbers. Without a single such line lowestZ stays at 1e30, so a caller that expects
    // a depth near zero fails instead of passing on an empty program.
    while (std::getline(canon, line))
    {
        const size_t at = line.find("STRAIGHT_FEED(");
        double x, y, z;
        if (at != std::string::npos &&
            std::sscanf(line.c_str() + at, "STRAIGHT_FEED(%lf, %lf, %lf", &x, &y, &z) == 3)
        {
            ++*feeds;
            *lowestZ = std::min(*lowestZ, z);
        }
    }
    const std::string text = log.str();
    // What follows the first line, "executing" and its line break, 10 characters in all. The min
    // keeps substr from throwing when the log is shorter than that.
    const std::string rest = text.substr(std::min(text.size(), std::string("executing\n").size()));
    // A run counts as accepted when the exit code is 0, the log begins with "executing" and
    // nothing but white space follows. So a complaint in the log is a failure even if the exit
    // code is 0.
    if (rc != 0 || text.rfind("executing", 0) != 0 || rest.find_first_not_of(" \r\n") != std::string::npos)
    {
        *why = "rc " + std::to_string(rc) + ": " + text;
        return false;
    }
    return true;
}

TEST_F(ExportCamWizardTest, PreviewPageValidityNestingSettingsAndCopies)
{
    {
        CIniFile ini;
        ini.WriteDouble(kExportCamSection, "WidthMaterialMM", 1200);
        ini.WriteDouble(kExportCamSection, "HeightMaterialMM", 600);
        ini.WriteDouble(kExportCamSection, "ThicknessMaterialMM", 3);
        ini.WriteInt(kExportCamSection, "DisegnaLabels", 1);
        // With a complete cutting tool in the INI page 3 lets Next pass at once, and engraving is
        // off, so no second tool is asked for.
        WriteCamTool(ini, "ToolItem.", GoodTool("Slot 3"));
    }
    CExportCamWizardSheet sheet;
    sheet.project = project.get();
    GiveTools(sheet);
    RunModal(sheet,
             [&]
             {
                 sheet.Page1()->GetDlgItemAs<CEditIntPos>(1285)->SetValue(2);
                 CCutPart* f1 = PartNamed(sheet, "F-1");
                 f1->CustomQuantity = 1;
                 f1->Quantity = 3;
                 ToPage2(sheet);
                 sheet.PressButton(PSBTN_NEXT);
                 sheet.PressButton(PSBTN_NEXT);
                 ASSERT_EQ(sheet.GetActiveIndex(), 3);
                 CExportCamWizardPage4* p = sheet.Page4();
                 auto enabled = [&](int id) { return p->GetDlgItem(id)->isEnabled(); };
                 EXPECT_EQ(p->PreviewValid(), 0);
                 EXPECT_TRUE(enabled(CExportCamWizardPage4::IDC_CREATE));
                 EXPECT_FALSE(enabled(CExportCamWizardPage4::IDC_ADJUST_LABELS));
                 static_cast<QPushButton*>(p->GetDlgItem(CExportCamWizardPage4::IDC_CREATE))->click();
                 EXPECT_EQ(p->PreviewValid(), 1);
                 EXPECT_FALSE(enabled(CExportCamWizardPage4::IDC_CREATE));
                 // F-1 three times, the other formers and the side twice each.
                 ASSERT_TRUE(sheet.nesting);
                 // F-1 has a custom count of 3 and the other parts follow their group's 2 copies.
                 // With 5 formers that is 3 + 2 * 4 + 2 = 13 placed parts.
                 EXPECT_EQ(sheet.nesting->parts.GetSize(), 3 + 2 * (project->Formers.GetSize() - 1) + 2);
                 auto* combo = p->GetDlgItemAs<QComboBox>(CExportCamWizardPage4::IDC_SHEET);
                 ASSERT_GT(sheet.results.GetSize(), 0);
                 EXPECT_EQ(combo->count(), sheet.results.GetSize());
                 EXPECT_EQ(p->Viewer()->m_pDrawing, sheet.results.GetAt(0));
                 Save(&sheet, "cam_wizard_page4.png");
                 // No label dialog installed: its button stays off.
                 EXPECT_FALSE(enabled(CExportCamWizardPage4::IDC_ADJUST_LABELS));
                 int adjusted = 0;
                 SetAdjustLabelsDialog([&](CCadDrawing* d, QWidget*)
                                       { return ++adjusted && d == sheet.results.GetAt(0); });
                 // Called by hand because the dialog was installed while the page was already
                 // showing, and the button's state is worked out in this function.
                 p->UpdateEnabling();
                 EXPECT_TRUE(enabled(CExportCamWizardPage4::IDC_ADJUST_LABELS));
                 static_cast<QPushButton*>(p->GetDlgItem(CExportCamWizardPage4::IDC_ADJUST_LABELS))->click();
                 EXPECT_EQ(adjusted, 1);
                 SetAdjustLabelsDialog({});
                 // The same options keep the preview; another one makes it stale.
                 int asked = 0;
                 // Both calls end with OK. The first leaves the options alone and the second turns
                 // rotation on, which shows that the page compares the values and does not drop
                 // the preview merely because the dialog was accepted.
                 p->nestingDialog = [&](int*, int*, int* rotate, int*)
                 {
                     if (++asked == 2)
                         *rotate = 1;
                     return true;
                 };
                 p->NestingSettings();
                 EXPECT_EQ(p->PreviewValid(), 1);
                 p->NestingSettings();
                 EXPECT_EQ(p->PreviewValid(), 0);
                 EXPECT_TRUE(enabled(CExportCamWizardPage4::IDC_CREATE));
                 EXPECT_EQ(sheet.settings.nestRotate180, 1);
                 // Back and forward again: stale, Create on.
                 static_cast<QPushButton*>(p->GetDlgItem(CExportCamWizardPage4::IDC_CREATE))->click();
                 // Pages 1 to 3 may have changed the parts, the sheet or the tools in the
                 // meantime, so returning to this page makes the preview stale even when nothing
                 // was changed.
                 sheet.PressButton(PSBTN_BACK);
                 sheet.PressButton(PSBTN_NEXT);
                 EXPECT_EQ(p->PreviewValid(), 0);
                 EXPECT_TRUE(enabled(CExportCamWizardPage4::IDC_CREATE));
                 EXPECT_FALSE(enabled(CExportCamWizardPage4::IDC_ADJUST_LABELS));
                 // Finish without a fresh preview nests first.
                 sheet.nesting.reset();
                 // The nesting was cleared just before, so the pointer found after Finish proves
                 // that a new nesting has been made.
                 sheet.PressButton(PSBTN_FINISH);
                 EXPECT_TRUE(sheet.nesting);
             });
    EXPECT_EQ(sheet.finished, 1);
    CIniFile ini;
    EXPECT_EQ(ini.GetInt(kExportCamSection, "EnableRot180", -1), 1);
    // One handover for each result sheet. A single sheet carries the project's plain name, while
    // several are numbered from 1, as in Box_1 and Box_2.
    ASSERT_EQ(titles.size(), static_cast<size_t>(sheet.results.GetSize()));
    for (size_t i = 0; i < titles.size(); ++i)
        EXPECT_EQ(titles[i], titles.size() == 1
                                 ? project->ProjectName
                                 : FormatString("%s_%i", project->ProjectName.GetString(), int(i) + 1));
}

// The engraving labels of a result drawing: texts on the "Labels" layer.
int CountLabels(CGVKCurves* c)
{
    // The layer is looked up by its name from the string table. Without a layer list, or without
    // that layer, found stays FALSE and the count is 0. Erased texts are left out, because a label
    // deleted in the editor can still be in the list with its mark set.
    BOOL found = FALSE;
    const int layer = c->GetLayers() ? c->GetLayers()->FindByName(LoadResString(64390), &found) : -1;
    int n = 0;
    for (CCadObject* o : *c)
        if (found && o->GetType() == CAD_OBJ_TEXT && o->GetLayer() == layer && !o->IsErased())
            ++n;
    return n;
}

TEST_F(ExportCamWizardTest, PreviewPageOpensTheLabelEditorOnTheShownSheet)
{
    {
        CIniFile ini;
        ini.WriteDouble(kExportCamSection, "WidthMaterialMM", 1200);
        ini.WriteDouble(kExportCamSection, "HeightMaterialMM", 600);
        ini.WriteDouble(kExportCamSection, "ThicknessMaterialMM", 3);
        ini.WriteInt(kExportCamSection, "DisegnaLabels", 1);
        WriteCamTool(ini, "ToolItem.", GoodTool("Slot 3"));
    }
    SetAdjustLabelsDialog({});
    // The installed editors are global, so a copy is kept and put back at the end; later tests
    // then find the state this one started with.
    const auto savedEditors = ShapeEditorDialogs();
    InstallShapeEditorDialogs();
    CExportCamWizardSheet sheet;
    sheet.project = project.get();
    GiveTools(sheet);
    int before = 0, opened = 0;
    RunModal(sheet,
             [&]
             {
                 ToPage2(sheet);
                 sheet.PressButton(PSBTN_NEXT);
                 sheet.PressButton(PSBTN_NEXT);
                 ASSERT_EQ(sheet.GetActiveIndex(), 3);
                 CExportCamWizardPage4* p = sheet.Page4();
                 auto* adjust =
                     static_cast<QPushButton*>(p->GetDlgItem(CExportCamWizardPage4::IDC_ADJUST_LABELS));
                 EXPECT_FALSE(adjust->isEnabled()) << "no preview yet";
                 static_cast<QPushButton*>(p->GetDlgItem(CExportCamWizardPage4::IDC_CREATE))->click();
                 ASSERT_GT(sheet.results.GetSize(), 0);
                 CCadDrawing* shown = sheet.results.GetAt(0);
                 before = CountLabels(shown->GetCurves());
                 // More than one label is required, so that after one has been deleted there is
                 // still something left to count.
                 ASSERT_GT(before, 1);
                 EXPECT_TRUE(adjust->isEnabled());
                 // Cancel leaves the sheet; OK keeps a label deleted in the editor.
                 for (bool ok : {false, true})
                 {
                     // Cancel goes first on purpose: it must leave the sheet unchanged, so the OK
                     // round starts again from the full number of labels. The value of ok is
                     // captured by copy, as the action runs later from a timer.
                     OnNextModal<CDialEditLabels>(
                         [&, ok](CDialEditLabels* d)
                         {
                             d->resize(1000, 620);
                             // The new size has to be laid out and painted before world
                             // coordinates are converted to pixels, or the click would be aimed
                             // with the old scale.
                             QApplication::processEvents();
                             CChildViewLabels* editor = d->GetLabelEditor();
                             editor->viewport()->repaint();
                             CCadObject* label = nullptr;
                             // The editor opens with a label selected. It is found here through
                             // the sheet's own objects, as the editor works on them directly.
                             for (CCadObject* o : *shown->GetCurves())
                                 if (o->IsSelected() && o->GetType() == CAD_OBJ_TEXT)
                                     label = o;
                             ASSERT_TRUE(label);
                             // The command starts the deletion and the click on the label's
                             // insertion point carries it out, so the order cannot be changed.
                             d->OnCommand(CDialEditLabels::ID_DELETE_LABEL);
                             int x = 0, y = 0;
                             const VERTEX at = label->GetTextData()->insertion;
                             editor->WorldToClient(at.x, at.y, &x, &y);
                             QWidget* vp = editor->viewport();
                             // A move without any button comes first, so the editor knows what
                             // lies under the cursor when the press arrives. In a release event
                             // the left button is named as the cause, but it is no longer among
                             // the buttons held.
                             for (QEvent::Type t :
                                  {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                             {
                                 QMouseEvent e(t, QPointF(x, y), QPointF(vp->mapToGlobal(QPoint(x, y))),
                                               t == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                                               t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                               Qt::NoModifier);
                                 QApplication::sendEvent(vp, &e);
                             }
                             // The label is already marked erased in the sheet while the dialog is
                             // open. Cancel therefore has to bring it back, which the count after
                             // the click verifies.
                             EXPECT_TRUE(label->IsErased());
                             if (ok)
                                 Save(d, "cam_wizard_adjust_labels.png");
                             // The dialog's buttons carry their command id as object name, so they
                             // can be found by the number written as text.
                             d->findChild<QPushButton*>(QString::number(ok ? IDOK : IDCANCEL))->click();
                         },
                         &opened);
                     adjust->click();
                     EXPECT_EQ(CountLabels(shown->GetCurves()), ok ? before - 1 : before) << ok;
                 }
                 sheet.PressButton(PSBTN_CANCEL);
             });
    EXPECT_EQ(opened, 2);
    SetAdjustLabelsDialog({});
    ShapeEditorDialogs() = savedEditors;
}

TEST_F(ExportCamWizardTest, HandOverNamesEveryResultAfterTheProject)
{
    // One result, several and none: the plain project name, the names numbered from _1 to _3, and
    // no handover at all.
    for (int n : {1, 3, 0})
    {
        titles.clear();
        CExportCamWizardSheet sheet;
        sheet.project = project.get();
        for (int i = 0; i < n; ++i)
        {
            CCadDrawing* d = sheet.results.AddNew();
            // The drawing takes ownership of the curve list and can then be filled through
            // GetCurves.
            d->SetCurves("", std::make_unique<CGVKCurves>());
            CCadObject contour;
            // A closed triangle is enough here, so that each document receives a list that is not
            // empty.
            contour.BeginPolyline(0, 0);
            contour.AppendPoint(50, 0);
            contour.AppendPoint(50, 30);
            contour.AppendPoint(0, 0);
            d->GetCurves()->AddNew()->SetRegionFrom(contour, FALSE, FALSE, FALSE);
        }
        // Called directly, without running the dialog. Each result goes through the fixture's
        // handover and becomes a document before this returns, so titles can be compared at once.
        sheet.HandOverResults();
        std::vector<CString> expected;
        for (int i = 0; i < n; ++i)
            expected.push_back(n == 1 ? project->ProjectName
                                      : FormatString("%s_%i", project->ProjectName.GetString(), i + 1));
        EXPECT_EQ(titles, expected) << n;
        // The drawings stay the page's.
        EXPECT_EQ(sheet.results.GetSize(), n);
    }
}

// As a new user goes: every part checked, two copies of each former, labels engraved and
// bridges on; Next on each page, the tools chosen when asked, Finish. Every CAM project
// gets its two toolpaths and bridges, and its G-code runs in LinuxCNC's interpreter.
TEST_F(ExportCamWizardTest, BoxProjectToCamProjectsWhoseGCodeRunsInRs274)
{
    {
        CIniFile ini;
        ini.WriteDouble(kExportCamSection, "WidthMaterialMM", 1000);
        ini.WriteDouble(kExportCamSection, "HeightMaterialMM", 300);
        ini.WriteDouble(kExportCamSection, "ThicknessMaterialMM", 3);
        ini.WriteInt(kExportCamSection, "DisegnaLabels", 1);
        ini.WriteInt(kExportCamSection, "APPLY_BRIDGES", 1);
        ini.WriteInt(kExportCamSection, "NumeroBridges", 4);
    }
    CExportCamWizardSheet sheet;
    sheet.project = project.get();
    GiveTools(sheet);
    RunModal(
        sheet,
        [&]
        {
            Save(&sheet, "cam_wizard_page1.png");
            sheet.Page1()->GetDlgItemAs<CEditIntPos>(1285)->SetValue(2);
            ToPage2(sheet);
            sheet.PressButton(PSBTN_NEXT);
            ASSERT_EQ(sheet.GetActiveIndex(), 2);
            // Both tools are missing now, so the page needs three presses of Next: the first
            // brings the cutting tool, the second the engraving tool and the third moves on.
            static_cast<QCheckBox*>(sheet.Page3()->GetDlgItem(CExportCamWizardPage3::IDC_ENGRAVE))->click();
            sheet.PressButton(PSBTN_NEXT); // the cutting tool is chosen
            sheet.PressButton(PSBTN_NEXT); // the engraving tool is chosen
            Save(&sheet, "cam_wizard_page3_tools.png");
            sheet.PressButton(PSBTN_NEXT);
            ASSERT_EQ(sheet.GetActiveIndex(), 3);
            EXPECT_EQ(chosen, 2);
            // Create was not pressed on page 4, so Finish has to do the nesting itself.
            sheet.PressButton(PSBTN_FINISH);
        });
    EXPECT_EQ(sheet.finished, 1);
    ASSERT_FALSE(docs.empty());
    EXPECT_EQ(docs.size(), static_cast<size_t>(sheet.results.GetSize()));
    // Looked up once. Without the interpreter the toolpaths, the settings and the number of parts
    // are still checked, and just the G-code steps are left out.
    const bool rs274 = std::filesystem::exists("/usr/bin/rs274");
    int regions = 0;
    for (size_t i = 0; i < docs.size(); ++i)
    {
        CCamDrawing* cam = docs[i]->GetDrawing();
        EXPECT_EQ(jobs[i].ThicknessMM, 3);
        EXPECT_EQ(jobs[i].ApplyEngraving, 1);
        EXPECT_EQ(jobs[i].CuttingTool.Nome, "Slot 3");
        // Engraving comes first and cutting second; the objects counted below are taken from index
        // 1 on the strength of this order.
        ASSERT_EQ(cam->toolpaths.GetSize(), 2);
        EXPECT_EQ(cam->toolpaths.GetAt(0)->Name, "Labels engraving");
        EXPECT_EQ(cam->toolpaths.GetAt(1)->Name, "Parts cutting");
        // Adds up the contours cut on all sheets. With 5 formers the total has to be 2 * 5 + 2 =
        // 12, however the nesting spreads them, so a part lost between two sheets shows up here.
        regions += static_cast<int>(cam->toolpaths.GetAt(1)->ObjectIds.size());
        if (i == 0)
        {
            CViewCam view(docs[i].get());
            view.resize(1000, 420);
            view.ZoomExtents();
            QImage picture(1000, 420, QImage::Format_RGB32);
            view.RenderTo(picture);
            picture.save(QString::fromStdString(ArtifactsFolder() + "cam_wizard_project_1.png"));
        }
        if (!rs274)
            continue;
        // The paths are computed before the export, which writes out what this call has produced.
        cam->GenerateToolpaths(FALSE);
        CPostProcessor post(FALSE);
        ASSERT_TRUE(post.LoadMachineFile(CString(HOLLAM_MACHINE_FILES) + "gcode_mm.con"));
        const std::string ngc = ArtifactsFolder() + FormatString("cam_wizard_job%i.ngc", int(i)).GetString();
        ASSERT_TRUE(WriteToolpathsGCode(cam, &post, CString(ngc.c_str()), 0, -1, TRUE, TRUE)) << i;
        int feeds = 0;
        double lowest = 0;
        std::string why;
        EXPECT_TRUE(RunRs274(ngc, ngc + ".canon", &feeds, &lowest, &why)) << why;
        // Guards against a program that the interpreter accepts although it hardly moves. The
        // count and the lowest z cover both toolpaths of the sheet.
        EXPECT_GT(feeds, 20);
        // Cut through the 3 mm sheet from its bottom face, no deeper than a hair.
        EXPECT_NEAR(lowest, 0.0, 0.01) << i;
    }
    // Every placed former copy and both side copies are cut.
    EXPECT_EQ(regions, 2 * project->Formers.GetSize() + 2);
    // The skip comes last, so the checks above have run and can still fail where the interpreter
    // is missing.
    if (!rs274)
        GTEST_SKIP() << "LinuxCNC's rs274 is not installed (package linuxcnc-uspace)";
}

// As a user reaches it: the Projects manager's "Cut parts by 3 Axis CNC milling machine" on
// the box, every part checked, Next, Next, Next, Finish; the CAM project opens and the
// manager closes.
TEST_F(ExportCamWizardTest, ProjectsManagerButtonRunsTheWizard)
{
    namespace fs = std::filesystem;
    // The path ends with a slash because the project's folder name is appended to it directly
    // below.
    const std::string root = dir.file("Projects/");
    fs::create_directories(root);
    // HOLLAM_FIXTURES has to be set to the folder with the fixtures. Without options fs::copy
    // takes the files of the folder itself and not its subfolders. The target name is what the
    // manager lists and what the CAM project is called later.
    fs::copy(fs::path(std::getenv("HOLLAM_FIXTURES")) / "project" / "box_marked", root + "Box");
    g_strProjectsFolder = root.c_str();
    // The manager empties the project work folder when it builds a project: the program
    // INI lives elsewhere, as in the program.
    fs::create_directories(dir.file("data"));
    // Has to be set before the next block, so that its CIniFile writes the sheet and the tool
    // where the wizard will read them.
    g_strUserDataFolder = (dir.file("data") + "/").c_str();
    {
        CIniFile ini;
        ini.WriteDouble(kExportCamSection, "WidthMaterialMM", 1200);
        ini.WriteDouble(kExportCamSection, "HeightMaterialMM", 600);
        WriteCamTool(ini, "ToolItem.", GoodTool("Slot 3"));
    }
    // Connects the manager's cutting command with the real wizard, which the manager reaches
    // through this seam alone.
    ProjectsManagerSeams().runCutting = RunCamCuttingWizard;
    CDialProjectsManager manager;
    bool sawWizard = false;
    const INT_PTR result =
        RunModal(manager,
                 [&]
                 {
                     auto found = manager.GetList()->findItems("Box", Qt::MatchFixedString);
                     ASSERT_FALSE(found.isEmpty());
                     manager.GetList()->setCurrentItem(found.front());
                     // This timer has to be started before OnCutParts, because that call does not
                     // return until the wizard has closed. It then fires inside the wizard's own
                     // event loop.
                     QTimer::singleShot(0, &manager,
                                        [&]
                                        {
                                            auto* sheet = qobject_cast<CExportCamWizardSheet*>(
                                                QApplication::activeModalWidget());
                                            // If another dialog is in front, nothing is pressed
                                            // and sawWizard stays false, so the test fails on that
                                            // check.
                                            if (!sheet)
                                                return;
                                            sawWizard = true;
                                            sheet->Tree()->CheckAll(TRUE);
                                            for (int i = 0; i < 3; ++i)
                                                sheet->PressButton(PSBTN_NEXT);
                                            // When Next has been refused on the way, the text of
                                            // the last message box is added to the failure, as it
                                            // tells which page stopped and why.
                                            EXPECT_EQ(sheet->GetActiveIndex(), 3)
                                                << (messages.empty() ? "" : messages.back());
                                            sheet->PressButton(PSBTN_FINISH);
                                        });
                     manager.OnCutParts();
                 });
    ProjectsManagerSeams() = {};
    g_strProjectsFolder = "";
    EXPECT_TRUE(sawWizard);
    // The manager closes itself after the handover and ends with IDCANCEL, so its caller does not
    // go on to open a project.
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles[0], titles.size() == 1 ? CString("Box") : CString("Box_1"));
}
} // namespace
