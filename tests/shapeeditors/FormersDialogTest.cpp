// Dialog 492 on the box project: the list texts, the percent switch, Apply, space evenly,
// deletion with undo, OK's check for self-crossing formers and Cancel restoring the list.
#include "BoxFixture.h"
#include "ModalRun.h"

#include "controls/EditDouble.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "partdialogs/ShapeEditorSeams.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/Ordinata.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"
#include "shapeeditors/ChildViewOrdinate.h"
#include "shapeeditors/DialEditOrdinate.h"
#include "shapeeditors/ShapeEditors.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Each test gets a freshly loaded box project, a private unit helper and a message box handler
// that records texts instead of showing them. Run opens the dialog on that project and executes
// the test's lambda while the dialog is modal; checks on the project follow inside the lambda or
// after Run returns. The dialog works on the same project object the test reads, so edits are
// visible at once.
class FormersDialogTest : public BoxProjectTest
{
protected:
    void SetUp() override
    {
        BoxProjectTest::SetUp();
        // The handler reads answer when a box is raised, so a test can change the reply between
        // two clicks. It captures this and therefore has to be removed in TearDown.
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return answer;
            });
        m_savedUnits = g_pUnitHelper;
        // The global points at a fixture member from here on; TearDown puts the old pointer back
        // before that member dies.
        g_pUnitHelper = &units;
        project = LoadBox();
        ASSERT_TRUE(project);
        ASSERT_TRUE(project->UpdateFormers(true, -1));
    }
    void TearDown() override
    {
        // The dialog was built on a raw pointer to the project, so it has to go first.
        dialog.reset();
        project.reset();
        CDialEditOrdinate::SpaceEvenlyDialog() = saved;
        g_pUnitHelper = m_savedUnits;
        SetMessageBoxHandler({});
        BoxProjectTest::TearDown();
    }
    INT_PTR Run(std::function<void()> actions)
    {
        // The dialog stays alive after the modal run ends. A second Run in the same test replaces
        // it, while the project and the recorded messages carry over.
        dialog = std::make_unique<CDialEditOrdinate>(project.get());
        dialog->resize(1100, 700);
        return RunModal(*dialog,
                        [actions]
                        {
                            QApplication::processEvents();
                            actions();
                        });
    }
    // Copies the position fractions in list order, so a snapshot taken before an edit stays
    // comparable afterwards.
    std::vector<double> Positions() const
    {
        std::vector<double> p;
        for (int i = 0; i < project->Formers.GetSize(); ++i)
            p.push_back(project->Formers.GetAt(i)->PosPerc);
        return p;
    }
    CEditDouble* Edit(int id) const { return dialog->GetDlgItemAs<CEditDouble>(id); }
    // The row counts from 0, while the list shows numbers from 1: Select(2) picks "#3".
    void Select(int row) const { dialog->GetList()->setCurrentItem(dialog->GetList()->topLevelItem(row)); }
    std::unique_ptr<CProgetto> project;
    std::unique_ptr<CDialEditOrdinate> dialog;
    std::vector<std::string> messages;
    int answer = IDYES;
    CDialUnitaMisura units;
    CDialUnitaMisura* m_savedUnits = nullptr;
    // Initialised when the fixture is constructed, before a test body can replace the function, so
    // TearDown has the original to put back.
    std::function<bool(int*, int*)> saved = CDialEditOrdinate::SpaceEvenlyDialog();
};

TEST_F(FormersDialogTest, TheListShowsNumberPositionSizeAndStatus)
{
    Run(
        [&]
        {
            QTreeWidget* list = dialog->GetList();
            // A failed ASSERT leaves only this lambda, not the test body; here it keeps the loop
            // from reading rows that have no former.
            ASSERT_EQ(list->topLevelItemCount(), project->Formers.GetSize());
            for (int i = 0; i < list->topLevelItemCount(); ++i)
            {
                const COrdinata& f = *project->Formers.GetAt(i);
                QTreeWidgetItem* row = list->topLevelItem(i);
                EXPECT_EQ(row->text(0), QString("#%1").arg(i + 1));
                EXPECT_EQ(row->text(1), FormatString("%.0lf mm", f.PosMM).ToQString());
                // The former stores half its width but both vertical limits. A half width of 50
                // with limits 30 and -10 reads "100 x 40 mm".
                EXPECT_EQ(row->text(2),
                          FormatString("%.0lf x %.0lf mm", 2 * f.HalfWidthUpperMM, f.YUpperMM - f.YLowerMM)
                              .ToQString());
                EXPECT_EQ(row->text(3), LoadResString(64133).ToQString());
            }
            // Nothing has been selected by the test yet: the dialog itself has to start on the
            // first row.
            EXPECT_EQ(dialog->GetSelectedRow(), 0);
            QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
            Select(2);
            const QPixmap shot = dialog->grab();
            shot.save(QString(HOLLAM_GALLERY_OUTPUT) + "shapeeditor_492.png");
            shot.save("/tmp/shapeeditor_492.png");
        });
}

TEST_F(FormersDialogTest, PercentSwitchedTwiceShowsTheSameValues)
{
    Run(
        [&]
        {
            Select(2);
            const int ids[] = {CDialEditOrdinate::IDC_POSITION, CDialEditOrdinate::IDC_UPPER_X,
                               CDialEditOrdinate::IDC_UPPER_Y, CDialEditOrdinate::IDC_LOWER_X,
                               CDialEditOrdinate::IDC_LOWER_Y};
            std::vector<double> before;
            for (int id : ids)
                before.push_back(Edit(id)->GetValue());
            auto* percent = dialog->GetDlgItemAs<QCheckBox>(CDialEditOrdinate::IDC_PERCENT);
            percent->click();
            const COrdinata& f = *project->Formers.GetAt(2);
            // The tolerance leaves room for a field rounded to whole millimetres, which can be off
            // by up to 0.5.
            EXPECT_NEAR(Edit(CDialEditOrdinate::IDC_POSITION)->GetValue(), f.PosMM, 0.6) << "lengths in mm";
            percent->click();
            // A value rounded to one decimal is off by at most 0.05, so going to lengths and back
            // must not drift further than that.
            for (size_t i = 0; i < before.size(); ++i)
                EXPECT_NEAR(Edit(ids[i])->GetValue(), before[i], 0.051) << ids[i];
        });
}

TEST_F(FormersDialogTest, ApplyTakesPercentAndLengthValues)
{
    Run(
        [&]
        {
            Select(2);
            // The dialog opens in percent mode: 45.0 in the field becomes the stored fraction
            // 0.45.
            Edit(CDialEditOrdinate::IDC_POSITION)->SetValue(45.0, 1);
            ASSERT_TRUE(dialog->Apply());
            EXPECT_NEAR(project->Formers.GetAt(2)->PosPerc, 0.45, 1e-12);
            EXPECT_TRUE(project->CanUndoFormers());
            // After the click the same field holds a length, so 520 has to be divided by the
            // project's length to give the stored fraction.
            dialog->GetDlgItemAs<QCheckBox>(CDialEditOrdinate::IDC_PERCENT)->click();
            Edit(CDialEditOrdinate::IDC_POSITION)->SetValue(520.0, 2);
            ASSERT_TRUE(dialog->Apply());
            EXPECT_NEAR(project->Formers.GetAt(2)->PosPerc, 520.0 / project->LunghezzaMM, 1e-12);
        });
}

TEST_F(FormersDialogTest, ValuesThatAreNoNumbersChangeNothing)
{
    Run(
        [&]
        {
            Select(2);
            // All three texts can be parsed as floating-point numbers, so a plain conversion check
            // would not stop them: two are not finite and 1e300 is far out of range.
            for (const char* text : {"nan", "1e300", "-inf"})
            {
                // Cleared in each pass, so the count below proves exactly one message per refused
                // text.
                messages.clear();
                const std::vector<double> before = Positions();
                Edit(CDialEditOrdinate::IDC_UPPER_X)->setText(text);
                EXPECT_FALSE(dialog->Apply()) << text;
                ASSERT_EQ(messages.size(), 1u) << text;
                EXPECT_EQ(messages[0], LoadResString(65104).GetString());
                EXPECT_EQ(Positions(), before);
                EXPECT_FALSE(project->CanUndoFormers()) << "no undo step for a refused Apply";
            }
        });
}

TEST_F(FormersDialogTest, SpaceEvenlyMovesTheFormersBetweenTheEnds)
{
    struct Case
    {
        int from, to;
        bool changes;
    };
    // The box has five formers.
    const Case cases[] = {{1, 5, true}, {3, 3, false}, {9, 12, false}, {2, 4, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.from);
        ASSERT_TRUE(project->UpdateFormers(true, -1));
        // The project is not reloaded between cases, so each case compares with the positions it
        // starts from.
        const std::vector<double> before = Positions();
        // Replaces the prompt for the two numbers, which would otherwise wait for input. Returning
        // true accepts the range.
        CDialEditOrdinate::SpaceEvenlyDialog() = [&](int* from, int* to)
        {
            *from = c.from;
            *to = c.to;
            return true;
        };
        Run([&] { dialog->GetDlgItemAs<QPushButton>(CDialEditOrdinate::IDC_SPACE_EVENLY)->click(); });
        const std::vector<double> after = Positions();
        if (!c.changes)
        {
            EXPECT_EQ(after, before);
            continue;
        }
        // Turns the range into 0-based indices and clamps its end to the list: 2 to 4 gives a = 1
        // and e = 3.
        const int a = c.from - 1, e = std::min<int>(c.to, static_cast<int>(after.size())) - 1;
        EXPECT_DOUBLE_EQ(after[a], before[a]);
        EXPECT_DOUBLE_EQ(after[e], before[e]);
        // Both ends keep their place, so each gap is the old distance divided by the number of
        // gaps. For a = 1 and e = 3 that is half the distance. The last gap needs no check, as it
        // follows from the others.
        for (int i = a + 1; i < e; ++i)
            EXPECT_NEAR(after[i] - after[i - 1], (before[e] - before[a]) / (e - a), 1e-12);
    }
}

TEST_F(FormersDialogTest, DeleteThenUndoBringsTheFormerBack)
{
    Run(
        [&]
        {
            const int count = project->Formers.GetSize();
            Select(1);
            dialog->GetDlgItemAs<QPushButton>(CDialEditOrdinate::IDC_DELETE)->click();
            EXPECT_EQ(project->Formers.GetSize(), count - 1);
            EXPECT_EQ(dialog->GetList()->topLevelItemCount(), count - 1);
            dialog->GetDlgItemAs<QPushButton>(CDialEditOrdinate::IDC_UNDO)->click();
            EXPECT_EQ(project->Formers.GetSize(), count);
            // Redo becoming available shows that the deletion was undone as a step, not just
            // patched back into the list.
            EXPECT_TRUE(dialog->GetDlgItem(CDialEditOrdinate::IDC_REDO)->isEnabled());
        });
}

TEST_F(FormersDialogTest, OkRefusesFormersThatCrossThemselves)
{
    const INT_PTR result = Run(
        [&]
        {
            // The flags are set by hand to reach the check without building crossing shapes.
            // Indices 1 and 4 must appear in the message as #2 and #5.
            project->Formers.GetAt(1)->HasError = 1;
            project->Formers.GetAt(4)->HasError = 1;
            dialog->GetDlgItemAs<QPushButton>(IDOK)->click();
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], FormatString(LoadResString(64435).GetString(), " #2, #5").GetString());
            EXPECT_TRUE(dialog->isVisible());
            // With the flags cleared the same button must close the dialog, which also ends the
            // modal run with the IDOK checked below.
            project->Formers.GetAt(1)->HasError = 0;
            project->Formers.GetAt(4)->HasError = 0;
            dialog->GetDlgItemAs<QPushButton>(IDOK)->click();
        });
    EXPECT_EQ(result, IDOK);
}

TEST_F(FormersDialogTest, CancelRestoresTheListAndAsksOnlyAfterAChange)
{
    // First run: nothing was changed, so Cancel must close without a question.
    EXPECT_EQ(Run([&] { dialog->GetDlgItemAs<QPushButton>(IDCANCEL)->click(); }), IDCANCEL);
    EXPECT_TRUE(messages.empty());
    const std::vector<double> before = Positions();
    const int count = project->Formers.GetSize();
    const INT_PTR result = Run(
        [&]
        {
            Select(2);
            Edit(CDialEditOrdinate::IDC_POSITION)->SetValue(47.0, 1);
            ASSERT_TRUE(dialog->Apply());
            // A second change on top of the Apply, so Cancel has to go back to the state at
            // opening and not merely one step.
            dialog->SpaceEvenly(1, count);
            // Answering no must keep the dialog open; only the later yes closes it.
            answer = IDNO;
            dialog->GetDlgItemAs<QPushButton>(IDCANCEL)->click();
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_TRUE(dialog->isVisible());
            answer = IDYES;
            dialog->GetDlgItemAs<QPushButton>(IDCANCEL)->click();
        });
    EXPECT_EQ(result, IDCANCEL);
    // Compared exactly, without a tolerance: the restored positions must be the original values.
    EXPECT_EQ(Positions(), before);
}

TEST_F(FormersDialogTest, SettlingAnInterpolationKindMarksTheStartOfItsRun)
{
    COrdinate& list = project->Formers;
    ASSERT_GE(list.GetSize(), 4);
    // Works on the list without a dialog. The kinds start as 0, 1, 1, 3; settling index 3 must
    // write its 3 to index 1, where the run begins, and leave indices 0 and 2 alone.
    for (int i = 0; i < list.GetSize(); ++i)
        list.GetAt(i)->TipoInterpRaggio[0] = i == 0 ? 0 : 1;
    list.GetAt(3)->TipoInterpRaggio[0] = 3;
    SettleFormerInterpolation(list, 3);
    EXPECT_EQ(list.GetAt(1)->TipoInterpRaggio[0], 3) << "the first former after the control former";
    EXPECT_EQ(list.GetAt(2)->TipoInterpRaggio[0], 1);
    EXPECT_EQ(list.GetAt(0)->TipoInterpRaggio[0], 0);
}

TEST_F(FormersDialogTest, TheSeamRunsTheDialog)
{
    InstallShapeEditorDialogs();
    ASSERT_TRUE(static_cast<bool>(ShapeEditorDialogs().editFormers));
    // Queued beforehand because the call below blocks until the dialog closes; the timer fires
    // inside the dialog's own event loop.
    QTimer::singleShot(0,
                       []
                       {
                           // The seam creates the dialog itself, so the test holds no pointer to
                           // it and has to look it up among the open windows.
                           for (QWidget* w : QApplication::topLevelWidgets())
                               if (auto* d = qobject_cast<CDialEditOrdinate*>(w); d && d->isVisible())
                                   d->GetDlgItemAs<QPushButton>(IDOK)->click();
                       });
    EXPECT_EQ(ShapeEditorDialogs().editFormers(*project), IDOK);
    // The seams are global; putting back a default set keeps the installed functions from reaching
    // other tests.
    ShapeEditorDialogs() = CShapeEditorDialogs();
}
} // namespace
