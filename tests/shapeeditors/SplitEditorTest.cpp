// The part splitting editor (dialog 561): opening in each mode with an empty and a filled
// list, row texts, adding, applying, the mouse move of the selected line, Esc, Remove all
// answered No, Cancel, the centre lines of mode 4 and the stacked former labels.
#include "BoxFixture.h"
#include "EditorDialogDriver.h"

#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/CadTextData.h"
#include "drawing/GVKCurves.h"
#include "partdialogs/ShapeEditorSeams.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"
#include "shapeeditors/ChildViewSplitLines.h"
#include "shapeeditors/DialSplitLines.h"
#include "shapeeditors/ShapeEditors.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Gives every test a plate of 600 x 80 around the line y = 0, an empty list of split lines, and
// message boxes that are recorded instead of shown. The dialog works on the fixture's own outline
// and list through raw pointers, so a test can check the list while the dialog is open and after
// it has closed. A test fills the list with AddLine, calls ComputeAll, and then passes its checks
// to Run as a function that is carried out inside the open dialog. A project is present only where
// the test opens one.
class SplitEditorTest : public BoxProjectTest, protected EditorDialogDriver<CDialSplitLines>
{
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last, so the members replaced here live inside
        // the base's own set-up.
        BoxProjectTest::SetUp();
        // The handler reads answer at the moment of each question, so a test can switch between
        // Yes and No while the dialog is open.
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return answer;
            });
        // The unit helper is a global pointer. The old value is kept because units dies with the
        // fixture and must not stay installed.
        m_savedUnits = g_pUnitHelper;
        g_pUnitHelper = &units;
        CCadObject* r = outline.AddNew();
        // The rectangle starts at (0, -40), so it spans x 0 to 600 and y -40 to 40 and its centre
        // is (300, 0), which the default position in the tests relies on.
        r->SetRectangle(VERTEX{0, -40, 0, 0}, 600, 80, 0, 0);
        outline.RecalcExtents(FALSE);
    }
    void TearDown() override
    {
        // The dialog goes before the project because it holds a plain pointer to it.
        dialog.reset();
        project.reset();
        g_pUnitHelper = m_savedUnits;
        // The handler captured this fixture, so it must be gone before the fixture is.
        SetMessageBoxHandler({});
        BoxProjectTest::TearDown();
    }
    void AddLine(double x, double y, double degrees, int slotted = 0)
    {
        CSplitLine* s = lines.AddNew();
        s->Pc.x = x;
        s->Pc.y = y;
        // The list stores radians: 90 degrees becomes 90 * pi / 180 = 1.5708.
        s->Angolo = degrees * std::acos(-1.0) / 180;
        s->SLOTTED = slotted;
        // The slot values are set for unslotted lines too, which lets a test check that such a row
        // still shows them as blank.
        s->NumSlots = 3;
        s->TipoAltezza = 2;
        s->TipoFilletting = 0;
    }
    INT_PTR Run(int mode, std::function<void()> actions)
    {
        // Each call makes a new dialog and destroys the one of the call before, while the list and
        // the outline carry over from run to run.
        dialog = std::make_unique<CDialSplitLines>();
        // The pointers and the mode are set before the dialog opens, as opening is when the
        // fields, the list and the marks are filled from them. The project may be null.
        dialog->m_pProject = project.get();
        dialog->m_pSplitLines = &lines;
        dialog->m_pOutline = &outline;
        dialog->m_nMode = mode;
        dialog->resize(1100, 700);
        return RunOpen(actions);
    }
    int Count(short type) const
    {
        int n = 0;
        // Erased objects stay in the curve list with a flag, so they are passed over; the
        // comparison adds 1 or 0 for each object.
        for (CCadObject* o : *dialog->GetDrawing()->curves)
            n += o->type == type && !o->IsErased();
        return n;
    }

    CGVKCurves outline;
    CSplitLines lines;
    std::unique_ptr<CProgetto> project;
    std::vector<std::string> messages;
    int answer = IDYES;
    CDialUnitaMisura units;
    CDialUnitaMisura* m_savedUnits = nullptr;
};

TEST_F(SplitEditorTest, EmptyListOpensWithTheOutlineCentreAndDefaults)
{
    project = OpenBox();
    ASSERT_TRUE(project);
    struct Case
    {
        int mode;
        const char* angle;
        const char* slotCount;
    };
    // Only mode 1 proposes an angle and a slot count; modes 4 and -1 leave both fields blank.
    for (const Case& c : {Case{1, "45.00", "1"}, Case{4, "", ""}, Case{-1, "", ""}})
    {
        SCOPED_TRACE(c.mode);
        Run(c.mode,
            [&]
            {
                EXPECT_EQ(dialog->windowTitle(), QString("Adding and managing parts splitting"));
                // The position proposed is the centre of the outline: 600 / 2 = 300 across, and
                // halfway between -40 and 40 in height.
                EXPECT_EQ(Text(CDialSplitLines::IDC_X), "300.00");
                EXPECT_EQ(Text(CDialSplitLines::IDC_Y), "0.00");
                EXPECT_EQ(Text(CDialSplitLines::IDC_ANGLE), c.angle);
                EXPECT_EQ(Text(CDialSplitLines::IDC_SLOTS), c.slotCount);
                EXPECT_EQ(qobject_cast<QComboBox*>(Item(1256))->currentText(), "(b) Medium");
                EXPECT_EQ(qobject_cast<QComboBox*>(Item(1258))->currentText(), "(b) Small");
                // These controls are disabled while the list has no row; the adding test sees 1065
                // become enabled after the first Add.
                for (int id : {1106, 1109, 1065})
                    EXPECT_FALSE(Item(id)->isEnabled()) << id;
                EXPECT_FALSE(Item(1255)->isEnabled()) << "slots follow the dovetail box";
                // With no row selected there is no construction line standing for it, which reads
                // as -1.
                EXPECT_EQ(dialog->GetConstructionCopyId(), -1);
                // Mode 4 draws two centre lines, mode 1 one line per former and one more, and any
                // other mode none. With 5 formers, mode 1 would give 6 lines and 5 labels.
                const int marks = c.mode == 4 ? 2 : c.mode == 1 ? project->Formers.GetSize() + 1 : 0;
                EXPECT_EQ(Count(CAD_OBJ_LINE), marks);
                EXPECT_EQ(Count(CAD_OBJ_TEXT), c.mode == 1 ? project->Formers.GetSize() : 0);
            });
    }
}

TEST_F(SplitEditorTest, FilledListSelectsTheFirstRowWithItsTexts)
{
    AddLine(100, 5, 90, 1);
    AddLine(400, 0, 30);
    // The lines were put in by hand, so they are computed against the outline before the dialog
    // reads them.
    lines.ComputeAll(&outline);
    Run(-1,
        [&]
        {
            QTreeWidget* list = dialog->GetList();
            // An ASSERT inside the lambda leaves only the lambda, but that is enough to keep the
            // row lookups below from meeting a null item.
            ASSERT_EQ(list->topLevelItemCount(), 2);
            // The columns are index, angle, slots, height type and filletting type. AddLine stores
            // types 2 and 0, which show as the letters c and a; the second line is not slotted, so
            // its last three texts are empty although its NumSlots is 3.
            const std::vector<std::vector<QString>> rows = {{"1", QString::fromUtf8("90.00°"), "3", "c", "a"},
                                                            {"2", QString::fromUtf8("30.00°"), "", "", ""}};
            for (int r = 0; r < 2; ++r)
                for (int col = 0; col < 5; ++col)
                    EXPECT_EQ(list->topLevelItem(r)->text(col), rows[r][col]) << r << "," << col;
            EXPECT_TRUE(list->topLevelItem(0)->isSelected());
            EXPECT_EQ(Text(CDialSplitLines::IDC_X), "100.00");
            EXPECT_EQ(Text(CDialSplitLines::IDC_ANGLE), "90.00");
            EXPECT_TRUE(qobject_cast<QCheckBox*>(Item(1254))->isChecked());
            // The selected split line is shown by a construction line in the dialog's own drawing,
            // found through its id.
            const CCadObject* c = dialog->GetDrawing()->curves->FindById(dialog->GetConstructionCopyId());
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->type, CAD_OBJ_CONSTRUCTION_LINE);
            EXPECT_TRUE(c->IsSelected());
            EXPECT_EQ(c->color, 1);
        });
}

TEST_F(SplitEditorTest, AddingWithEmptySlotsGivesOneAndApplyChangesTheRow)
{
    // The result is taken outside the lambda: should an ASSERT leave the lambda early, IDOK is
    // never pressed there and the check after it tells.
    const INT_PTR r =
        Run(-1,
            [&]
            {
                SetText(CDialSplitLines::IDC_X, "250");
                SetText(CDialSplitLines::IDC_ANGLE, "60");
                // The dovetail box is ticked before the slot count is touched, since the slots
                // control is disabled while the box is clear.
                qobject_cast<QCheckBox*>(Item(1254))->setChecked(true);
                SetText(CDialSplitLines::IDC_SLOTS, "");
                Press(CDialSplitLines::IDC_ADD);
                ASSERT_EQ(lines.GetSize(), 1);
                // An empty slot field counts as 1, and so does -3 further down: a split line never
                // gets fewer than one slot here.
                EXPECT_EQ(lines.GetAt(0)->NumSlots, 1);
                EXPECT_NEAR(lines.GetAt(0)->Pc.x, 250, 1e-9);
                EXPECT_TRUE(dialog->IsModified());
                EXPECT_TRUE(Item(1065)->isEnabled());
                SetText(CDialSplitLines::IDC_ANGLE, "80");
                SetText(CDialSplitLines::IDC_SLOTS, "-3");
                // Apply writes the fields into the selected line, which is the one just added, so
                // no row has to be clicked first.
                Press(CDialSplitLines::IDC_APPLY);
                // The field is in degrees and the line in radians: 80 * 0.0174533 = 1.39626.
                EXPECT_NEAR(lines.GetAt(0)->Angolo, 80 * 0.017453292519943295, 1e-12);
                EXPECT_EQ(lines.GetAt(0)->NumSlots, 1);
                EXPECT_EQ(dialog->GetList()->topLevelItem(0)->text(1), QString::fromUtf8("80.00°"));
                Press(IDOK);
            });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(lines.GetSize(), 1);
}

TEST_F(SplitEditorTest, DraggingEachGripAndEscape)
{
    AddLine(300, 0, 0);
    lines.ComputeAll(&outline);
    Run(-1,
        [&]
        {
            // The pointer is read after every drag, so the test also relies on the editor changing
            // the line in place and not replacing it.
            const CSplitLine* s = lines.GetAt(0);
            // The second grip, 50 mm along: a drag up turns the line only.
            Click(Pixel(350, 0));
            // A drag is click, move, click: the first click on a grip starts the command and the
            // second one drops it.
            ASSERT_EQ(editor()->m_nCommand, kCmdGripDrag);
            Move(Pixel(350, 50));
            Click(Pixel(350, 50));
            EXPECT_NEAR(s->Pc.x, 300, 1e-9);
            VERTEX w{};
            // A pixel stands for a whole patch of the world, so (350, 50) is turned into a pixel
            // and back to get the point the editor really received. Comparing with 50 itself would
            // fail by the rounding.
            const QPoint q = Pixel(350, 50);
            editor()->ClientToWorld(q.x(), q.y(), &w.x, &w.y);
            // The angle runs from the fixed position to the dropped point: about atan2(50, 50), or
            // 45 degrees.
            EXPECT_NEAR(s->Angolo, std::atan2(w.y, w.x - 300), 1e-9);
            EXPECT_TRUE(dialog->IsModified());
            // The first grip: the position moves and the angle aims at the unmoved second grip.
            const double angle = s->Angolo;
            // At 45 degrees the second grip lies near (335.36, 35.36). It is worked out before the
            // drag, because the drag changes the angle it depends on.
            const VERTEX second{300 + 50 * std::cos(angle), 50 * std::sin(angle), 0, 0};
            Click(Pixel(300, 0));
            ASSERT_EQ(editor()->m_nCommand, kCmdGripDrag);
            Move(Pixel(250, 0));
            Click(Pixel(250, 0));
            VERTEX p{};
            const QPoint q2 = Pixel(250, 0);
            editor()->ClientToWorld(q2.x(), q2.y(), &p.x, &p.y);
            EXPECT_NEAR(s->Pc.x, p.x, 1e-9);
            // From about (250, 0) to the second grip this is atan2(35.36, 85.36), or 22.5 degrees.
            EXPECT_NEAR(s->Angolo, std::atan2(second.y - p.y, second.x - p.x), 1e-6);
            // Esc during a drag leaves the split line as it was.
            const double x = s->Pc.x, a = s->Angolo;
            Click(Pixel(s->Pc.x, s->Pc.y));
            ASSERT_EQ(editor()->m_nCommand, kCmdGripDrag);
            Move(Pixel(100, 20));
            // The key goes to the editor while a drag is running, so it ends the drag and leaves
            // the dialog open.
            QTest::keyClick(editor(), Qt::Key_Escape);
            EXPECT_EQ(editor()->m_nCommand, kCmdNone);
            EXPECT_TRUE(dialog->isVisible());
            // Compared exactly and not within a tolerance, since a cancelled drag must not write
            // these values at all.
            EXPECT_EQ(s->Pc.x, x);
            EXPECT_EQ(s->Angolo, a);
        });
}

TEST_F(SplitEditorTest, RemoveAllAnsweredNoAndCancelRestores)
{
    AddLine(100, 0, 90);
    AddLine(400, 0, 30);
    lines.ComputeAll(&outline);
    const INT_PTR r = Run(-1,
                          [&]
                          {
                              answer = IDNO;
                              // A No to the question keeps both lines and does not mark the dialog
                              // as modified.
                              Press(CDialSplitLines::IDC_REMOVE_ALL);
                              EXPECT_EQ(lines.GetSize(), 2);
                              EXPECT_FALSE(dialog->IsModified());
                              qobject_cast<QCheckBox*>(Item(1244))->click();
                              EXPECT_FALSE(dialog->IsModified()) << "the index labels change nothing";
                              // The labels are drawn as texts, one for each of the two lines.
                              EXPECT_EQ(Count(CAD_OBJ_TEXT), 2);
                              // Removing a single line asks nothing, which the count of three
                              // messages at the end confirms.
                              Press(CDialSplitLines::IDC_REMOVE);
                              EXPECT_EQ(lines.GetSize(), 1);
                              // Now that a line is gone, Cancel asks before dropping the change,
                              // and No returns to the dialog.
                              Press(IDCANCEL);
                              EXPECT_TRUE(dialog->isVisible()) << "No keeps the dialog";
                              answer = IDYES;
                              Press(IDCANCEL);
                          });
    EXPECT_EQ(r, IDCANCEL);
    // One question came from Remove all and two from the two presses of Cancel.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "Are you sure ?");
    EXPECT_EQ(messages[1], LoadResString(64072).GetString());
    ASSERT_EQ(lines.GetSize(), 2);
    // Values are checked besides the count, so that the restored list holds the starting lines in
    // their starting order: x 100 first, 30 degrees second.
    EXPECT_NEAR(lines.GetAt(0)->Pc.x, 100, 1e-12);
    EXPECT_NEAR(lines.GetAt(1)->Angolo, 30 * std::acos(-1.0) / 180, 1e-12);
}

TEST_F(SplitEditorTest, CentreLinesReachBeyondTheExtents)
{
    project = OpenBox();
    ASSERT_TRUE(project);
    Run(4,
        [&]
        {
            // Extents 600 x 80: 5 percent of 680 beyond each side.
            std::vector<CCadObject*> marks;
            for (CCadObject* o : *dialog->GetDrawing()->curves)
                if (o->type == CAD_OBJ_LINE)
                    marks.push_back(o);
            ASSERT_EQ(marks.size(), 2u);
            double x0, y0, x1, y1;
            // The horizontal line is drawn first, from left to right: 0.05 * (600 + 80) = 34, so
            // it runs from 0 - 34 to 600 + 34.
            ASSERT_TRUE(marks[0]->GetEndPointXY(0, &x0, &y0) && marks[0]->GetEndPointXY(1, &x1, &y1));
            EXPECT_NEAR(x0, -34, 1e-9);
            EXPECT_NEAR(x1, 634, 1e-9);
            EXPECT_NEAR(y0, 0, 1e-9);
            ASSERT_TRUE(marks[1]->GetEndPointXY(0, &x0, &y0) && marks[1]->GetEndPointXY(1, &x1, &y1));
            // The vertical line runs downwards from 40 + 34 to -40 - 34, at the centre x of 300.
            EXPECT_NEAR(y0, 74, 1e-9);
            EXPECT_NEAR(y1, -74, 1e-9);
            EXPECT_NEAR(x0, 300, 1e-9);
        });
}

TEST_F(SplitEditorTest, MissingProjectOrListOpensEmpty)
{
    // The project is left null and the list is empty. Mode 1 takes its marks from the project's
    // formers, so nothing is drawn.
    const INT_PTR r = Run(1,
                          [&]
                          {
                              EXPECT_EQ(Count(CAD_OBJ_LINE) + Count(CAD_OBJ_POLYLINE), 0);
                              Press(CDialSplitLines::IDC_ADD);
                              // Without a project Add adds nothing in mode 1, whereas the adding
                              // test shows that mode -1 works without one.
                              EXPECT_EQ(lines.GetSize(), 0);
                              Press(IDCANCEL);
                          });
    EXPECT_EQ(r, IDCANCEL);
    // Nothing was changed, so Cancel closes without a question.
    EXPECT_TRUE(messages.empty());
}

TEST_F(SplitEditorTest, PictureOfTheBoxSideSplitByADovetail)
{
    project = OpenBox();
    ASSERT_TRUE(project);
    AddLine(300, 0, 80, 1);
    lines.ComputeAll(&outline);
    // The entry is cleared first, so that finding it set afterwards proves that the install call
    // fills it.
    ShapeEditorDialogs().splitLines = nullptr;
    InstallShapeEditorDialogs();
    ASSERT_TRUE(static_cast<bool>(ShapeEditorDialogs().splitLines));
    Run(1,
        [&]
        {
            // The pointer is moved over the editor and the events are run, so that the picture
            // shows the state after a mouse move.
            Move(Pixel(330, 10));
            QApplication::processEvents();
            // Saving a pixmap does not create folders. The path is also used as a plain prefix
            // below, so it has to end with a slash.
            QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
            const QPixmap shot = dialog->grab();
            ASSERT_FALSE(shot.isNull());
            shot.save(QString(HOLLAM_GALLERY_OUTPUT) + "dial_split_lines.png");
            shot.save("/tmp/dial_split_lines.png");
        });
}
} // namespace

namespace
{
TEST_F(SplitEditorTest, CoincidentFormerMarksStackTheirLabels)
{
    project = OpenBox();
    ASSERT_TRUE(project);
    // At least three formers give two gaps between labels, the fewest that can show an even step.
    ASSERT_GE(project->Formers.GetSize(), 3);
    // Run is not used here because the origin and the scale must also be set before the dialog
    // opens.
    dialog = std::make_unique<CDialSplitLines>();
    dialog->m_pProject = project.get();
    dialog->m_pSplitLines = &lines;
    dialog->m_pOutline = &outline;
    dialog->m_nMode = 1;
    // Scale 0 draws every former's mark at the origin: each label goes one text height lower.
    dialog->m_dOriginX = 120;
    dialog->m_dScale = 0;
    // For 600 x 80 the height rule gives max(12, 4) = 12. The test does not fix that number, only
    // that the step is positive and the same throughout.
    RunModal(*dialog,
             [&]
             {
                 // Extents 600 x 80 with the fuselage axis: text height max(0.02 w, 0.05 h).
                 std::vector<double> levels;
                 for (CCadObject* o : *dialog->GetDrawing()->curves)
                     if (o->type == CAD_OBJ_TEXT)
                     {
                         EXPECT_NEAR(o->GetTextData()->insertion.x, 120, 1e-9);
                         levels.push_back(o->GetTextData()->insertion.y);
                     }
                 // This guards levels[1] below: together with the minimum of three formers it
                 // makes sure that two levels exist.
                 ASSERT_EQ(static_cast<int>(levels.size()), project->Formers.GetSize());
                 const double step = levels[0] - levels[1];
                 EXPECT_GT(step, 0);
                 for (size_t i = 1; i < levels.size(); ++i)
                     EXPECT_NEAR(levels[i - 1] - levels[i], step, 1e-9) << i;
             });
}
} // namespace

namespace
{
TEST_F(SplitEditorTest, HugeFieldValuesAreListedAndRemovable)
{
    struct Case
    {
        const char* x;
        const char* angle;
    };
    // The square of 1e300 is beyond the range of a double and becomes infinite, so these values
    // upset any length or intersection worked out from them. They are tried as position, as angle
    // and as both.
    for (const Case& c : {Case{"1e300", "30"}, Case{"100", "1e300"}, Case{"-1e300", "1e300"}})
    {
        SCOPED_TRACE(std::string(c.x) + " " + c.angle);
        // Every case starts from an empty list, even when the one before stopped at its ASSERT
        // with a line still in it.
        lines.RemoveAll();
        Run(-1,
            [&]
            {
                SetText(CDialSplitLines::IDC_X, c.x);
                SetText(CDialSplitLines::IDC_ANGLE, c.angle);
                Press(CDialSplitLines::IDC_ADD);
                ASSERT_EQ(lines.GetSize(), 1);
                EXPECT_EQ(dialog->GetList()->topLevelItemCount(), 1);
                Press(CDialSplitLines::IDC_REMOVE);
                EXPECT_EQ(lines.GetSize(), 0);
                // The construction line of the removed row must go as well, also when its
                // coordinates are huge.
                EXPECT_EQ(Count(CAD_OBJ_CONSTRUCTION_LINE), 0);
            });
    }
}
} // namespace
