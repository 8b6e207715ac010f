// Dialog 547 on the box project: undo reaching back to the opening only, custom splines with
// the keep question and the count limit, copies of rounding settings, switching formers.
#include "BoxFixture.h"
#include "ModalRun.h"

#include "core/IniFile.h"
#include "drawing/CadDrawing.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/ControlPoints.h"
#include "project/Ordinata.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"
#include "shapeeditors/ChildViewImage.h"
#include "shapeeditors/ChildViewOrdinate.h"
#include "shapeeditors/DialEditOrdinata.h"
#include "shapeeditors/DialImageSetting.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Runs the real dialog on a freshly loaded box project. Message boxes are answered with the
// current value of answer and their texts collected in messages, so a test can check both which
// question came and how often.
class FormerDialogTest : public BoxProjectTest
{
protected:
    void SetUp() override
    {
        BoxProjectTest::SetUp();
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return answer;
            });
        project = LoadBox();
        ASSERT_TRUE(project);
        ASSERT_TRUE(project->UpdateFormers(true, -1));
        // An empty history at the start lets the tests read CanUndoFormers() as the result of
        // their own steps.
        project->ResetFormersUndo(100);
        drawing.SetCurves("", nullptr);
    }
    void TearDown() override
    {
        // The dialog was given plain pointers to project and drawing, so it goes first.
        dialog.reset();
        project.reset();
        CDialEditOrdinata::ControlPointCountDialog() = saved;
        SetMessageBoxHandler({});
        BoxProjectTest::TearDown();
    }
    // Makes the dialog on the former at index edited and runs actions inside its modal loop. The
    // dialog stays in the member afterwards, so it can still be read once the run is over.
    INT_PTR Run(int edited, std::function<void()> actions)
    {
        dialog = std::make_unique<CDialEditOrdinata>(project.get(), &drawing, edited);
        dialog->resize(1100, 700);
        return RunModal(*dialog,
                        [actions]
                        {
                            QApplication::processEvents();
                            actions();
                        });
    }
    // Replaces the selection by the given rows. Row numbers match former indices; topLevelItem()
    // gives null past the end, so a row must exist.
    void SelectRows(std::initializer_list<int> rows)
    {
        QTreeWidget* list = dialog->GetList();
        list->clearSelection();
        for (int r : rows)
            list->topLevelItem(r)->setSelected(true);
    }
    // Looks the former up on every call, so no reference is held across an undo or a copy.
    COrdinata& F(int i) const { return *project->Formers.GetAt(i); }
    std::unique_ptr<CProgetto> project;
    CCadDrawing drawing;
    std::unique_ptr<CDialEditOrdinata> dialog;
    std::vector<std::string> messages;
    int answer = IDYES;
    // Taken when the fixture is constructed, before a test can replace the hook; TearDown() puts
    // it back.
    std::function<bool(int*)> saved = CDialEditOrdinata::ControlPointCountDialog();
};

// A step recorded before the opening must stay out of the dialog's reach. The kind goes from 0 to
// 1 before opening, back to 0 by the command, and Undo returns to 1; a second Undo would reach the
// first 0 if the opening were no barrier.
TEST_F(FormerDialogTest, UndoIsGreyedAtOpeningEvenWithEarlierSteps)
{
    project->PushFormersUndo();
    F(2).TipoRound0 = 1;
    ASSERT_TRUE(project->CanUndoFormers());
    Run(2,
        [&]
        {
            EXPECT_FALSE(dialog->GetDlgItem(CDialEditOrdinata::IDC_UNDO)->isEnabled());
            dialog->OnCommand(CDialEditOrdinata::ID_UPPER_FILLET);
            EXPECT_EQ(F(2).TipoRound0, 0);
            EXPECT_TRUE(dialog->GetDlgItem(CDialEditOrdinata::IDC_UNDO)->isEnabled());
            dialog->OnCommand(CDialEditOrdinata::ID_UNDO);
            EXPECT_EQ(F(2).TipoRound0, 1);
            EXPECT_FALSE(dialog->GetDlgItem(CDialEditOrdinata::IDC_UNDO)->isEnabled())
                << "the step before the opening stays";
            // Sent as a command because a disabled button would ignore a click; the command itself
            // must refuse too.
            dialog->OnCommand(CDialEditOrdinata::ID_UNDO);
            EXPECT_EQ(F(2).TipoRound0, 1);
        });
}

// The kind in force is checked and greyed in the menu, while another one can be chosen. TipoRound0
// holds the upper corners and TipoRound1 the lower ones, with 0 for fillet, 1 for chamfer and 2
// for custom spline.
TEST_F(FormerDialogTest, CornerKindCommandsFollowTheCurrentKind)
{
    Run(2,
        [&]
        {
            ASSERT_EQ(F(2).TipoRound0, 0);
            EXPECT_FALSE(dialog->GetMenuAction(CDialEditOrdinata::ID_UPPER_FILLET)->isEnabled());
            EXPECT_TRUE(dialog->GetMenuAction(CDialEditOrdinata::ID_UPPER_FILLET)->isChecked());
            EXPECT_TRUE(dialog->GetMenuAction(CDialEditOrdinata::ID_UPPER_CHAMFER)->isEnabled());
            EXPECT_FALSE(dialog->GetDlgItem(CDialEditOrdinata::IDC_ADD_SMOOTH)->isVisible())
                << "control points only for a custom spline";
            dialog->OnCommand(CDialEditOrdinata::ID_LOWER_CHAMFER);
            EXPECT_EQ(F(2).TipoRound1, 1);
            EXPECT_FALSE(dialog->GetMenuAction(CDialEditOrdinata::ID_LOWER_CHAMFER)->isEnabled());
        });
}

TEST_F(FormerDialogTest, ACustomSplineKeepsItsPointsOrTakesAtMostTen)
{
    // Rounded corners, so that the splines show.
    for (int k = 0; k < 4; ++k)
    {
        // The radii are the former's own, at 0.3, and not interpolated.
        F(2).TipoInterpRaggio[k] = 0;
        F(2).m_RaggioPerc[k] = 0.3;
    }
    F(2).InterpControlPoints = 0;
    ASSERT_TRUE(project->UpdateFormers(true, 2));
    // Points already there and Yes: kept, one step.
    CControlPoint* p = F(2).Upper.Add();
    p->pos = VERTEX{-5, 40, 1};
    F(2).Upper.Add()->pos = VERTEX{-40, 5, 1};
    int asked = -1;
    // Stands in for the count dialog: it notes the count offered and answers 25. asked stays -1 as
    // long as it is not called.
    CDialEditOrdinata::ControlPointCountDialog() = [&](int* count)
    {
        asked = *count;
        *count = 25;
        return true;
    };
    Run(2,
        [&]
        {
            answer = IDYES;
            dialog->OnCommand(CDialEditOrdinata::ID_UPPER_SPLINE);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], LoadResString(64426).GetString());
            EXPECT_EQ(asked, -1) << "no count asked";
            EXPECT_EQ(F(2).TipoRound0, 2);
            EXPECT_TRUE(dialog->GetDlgItem(CDialEditOrdinata::IDC_UNDO)->isEnabled());
            // The lower corners have no points: the count is asked, 25 gives 10.
            dialog->OnCommand(CDialEditOrdinata::ID_LOWER_SPLINE);
            EXPECT_EQ(asked, 3);
            EXPECT_EQ(F(2).TipoRound1, 2);
            // Builds the expected result on a copy: ten points made by the same method give the
            // size to compare with, and the project's former is left alone.
            COrdinata ten;
            ten = F(2);
            ten.MakeLowerControlPoints(10);
            EXPECT_EQ(F(2).Lower.GetSize(), ten.Lower.GetSize()) << "the spline of ten points";
            EXPECT_TRUE(dialog->GetDlgItem(CDialEditOrdinata::IDC_ADD_SMOOTH)->isVisible());
            QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
            const QPixmap shot = dialog->grab();
            shot.save(QString(HOLLAM_GALLERY_OUTPUT) + "shapeeditor_547_spline.png");
            shot.save("/tmp/shapeeditor_547_spline.png");
        });
    // The INI keeps the 25 as typed, although only ten points were made.
    CIniFile ini;
    EXPECT_EQ(ini.GetInt("CustomRounding", "NumLowerControlPoints", 0), 25);
}

TEST_F(FormerDialogTest, CopiesToSelectedFormersSkipEllipticalOnesAndAllIsOneStep)
{
    // Former 2 is the source with chamfered upper corners; former 3 is elliptical.
    F(2).TipoRound0 = 1;
    F(3).TipoOrdinata = 1;
    Run(2,
        [&]
        {
            SelectRows({1, 3, 4});
            dialog->OnCommand(CDialEditOrdinata::ID_COPY_UPPER_TO);
            EXPECT_EQ(F(1).TipoRound0, 1);
            EXPECT_EQ(F(4).TipoRound0, 1);
            EXPECT_EQ(F(3).TipoRound0, 0) << "the elliptical former is skipped";
            // Takes back the whole copy, so the second half starts with the targets as they were.
            project->UndoFormers();
            F(2).SlantAngle = 3.5;
            F(2).InterpSlantAngle = 0;
            SelectRows({1, 3});
            // Copying everything includes the shape kind, so the elliptical former 3 is not
            // skipped here but turns into kind 0, and one Undo makes it 1 again.
            dialog->OnCommand(CDialEditOrdinata::ID_COPY_ALL_TO);
            EXPECT_EQ(F(3).TipoOrdinata, 0);
            EXPECT_DOUBLE_EQ(F(1).SlantAngle, 3.5);
            ASSERT_TRUE(project->CanUndoFormers()) << "ALL records its step like the other two";
            dialog->OnCommand(CDialEditOrdinata::ID_UNDO);
            EXPECT_EQ(F(3).TipoOrdinata, 1);
        });
}

TEST_F(FormerDialogTest, SwitchingFormersUnchecksTheOldOneWithoutKeepShow)
{
    Run(2,
        [&]
        {
            QTreeWidget* list = dialog->GetList();
            EXPECT_EQ(list->topLevelItem(2)->text(1), LoadResString(64432).ToQString());
            dialog->m_bKeepShow = 0;
            dialog->CheckDlgButton(CDialEditOrdinata::IDC_KEEP_SHOW, BST_UNCHECKED);
            SelectRows({4});
            dialog->GetDlgItemAs<QPushButton>(CDialEditOrdinata::IDC_EDIT_SELECTED)->click();
            EXPECT_EQ(dialog->GetEdited(), 4);
            EXPECT_EQ(list->topLevelItem(2)->checkState(0), Qt::Unchecked);
            EXPECT_TRUE(list->topLevelItem(2)->text(1).isEmpty());
            EXPECT_EQ(list->topLevelItem(4)->checkState(0), Qt::Checked);
            EXPECT_EQ(dialog->GetView()->m_nControlPointFormer, 4);
        });
}
} // namespace

namespace
{
TEST_F(FormerDialogTest, APictureIsSetThroughDialog548AndDeletedAgain)
{
    // A grey picture with the former's axis vertical.
    QImage picture(200, 300, QImage::Format_RGB32);
    picture.fill(qRgb(200, 200, 200));
    const std::string source = dir.file("former.png");
    ASSERT_TRUE(picture.save(QString::fromStdString(source)));
    SetFileChooserHandler(
        [&](CString* path, const CString&)
        {
            *path = source.c_str();
            return true;
        });
    // The width hint comes once per run; clearing its flag makes it appear here even if an earlier
    // test had it.
    FormerImageWidthHintShown() = false;
    Run(2,
        [&]
        {
            // ID_SET_IMAGE opens dialog 548 modally and returns only when that is closed. The
            // timer is queued beforehand and fires inside the inner event loop, where it finds the
            // dialog among the top-level widgets, fills it and presses OK.
            QTimer::singleShot(0,
                               []
                               {
                                   for (QWidget* w : QApplication::topLevelWidgets())
                                       if (auto* d = qobject_cast<CDialFormerImageSetting*>(w);
                                           d && d->isVisible())
                                       {
                                           // Both points lie on the middle column of the 200 pixel
                                           // wide picture, at 20 and 280 of its 300 rows; these
                                           // two rows are what the former stores.
                                           d->GetView()->m_ptFirst = QPoint(100, 20);
                                           d->GetView()->m_ptSecond = QPoint(100, 280);
                                           d->GetView()->m_bCalibrated = 1;
                                           d->UpdatePrompt();
                                           d->GetDlgItemAs<QPushButton>(IDOK)->click();
                                       }
                               });
            dialog->OnCommand(CDialEditOrdinata::ID_SET_IMAGE);
            EXPECT_EQ(F(2).PuntoUpperImmaginePixelY, 20);
            EXPECT_EQ(F(2).PuntoLowerImmaginePixelY, 280);
            EXPECT_EQ(F(2).ImageWidth, 200);
            EXPECT_EQ(F(2).ImageHeight, 300);
            EXPECT_TRUE(project->Modified);
            ASSERT_FALSE(messages.empty());
            EXPECT_EQ(messages.back(), LoadResString(64562).GetString()) << "once per run";
            const size_t shown = messages.size();
            dialog->OnCommand(CDialEditOrdinata::ID_DELETE_IMAGE);
            EXPECT_EQ(F(2).ImageWidth, 0);
            EXPECT_EQ(F(2).PuntoUpperImmaginePixelY, 0);
            EXPECT_FALSE(drawing.background.HasImage());
            EXPECT_FALSE(dialog->GetMenuAction(CDialEditOrdinata::ID_DELETE_IMAGE)->isEnabled());
            EXPECT_EQ(messages.size(), shown);
        });
    // The handler refers to locals of this test, so it must not outlive it.
    SetFileChooserHandler({});
}

TEST_F(FormerDialogTest, AMissingPictureFileGivesTheMessage)
{
    SetFileChooserHandler(
        [&](CString* path, const CString&)
        {
            *path = dir.file("none.png").c_str();
            return true;
        });
    Run(2,
        [&]
        {
            dialog->OnCommand(CDialEditOrdinata::ID_SET_IMAGE);
            ASSERT_EQ(messages.size(), 1u);
            // rfind() from position 0 matches only at the start: the message begins with the
            // string and may go on after it.
            EXPECT_EQ(messages[0].rfind(LoadResString(63908).GetString(), 0), 0u) << messages[0];
            EXPECT_EQ(F(2).ImageWidth, 0);
        });
    SetFileChooserHandler({});
}
} // namespace

namespace
{
TEST_F(FormerDialogTest, ASelfCrossingShapeBlocksCloseAndSwitching)
{
    COrdinata& f = F(2);
    for (int k = 0; k < 4; ++k)
    {
        f.TipoInterpRaggio[k] = 0;
        f.m_RaggioPerc[k] = 0.3;
    }
    f.InterpControlPoints = 0;
    f.TipoRound0 = 2;
    f.MakeUpperControlPoints(3);
    ASSERT_GE(f.Upper.GetSize(), 3);
    // The middle control point pulled far across the centre line: the spline crosses its mirror.
    f.Upper.MovePoint(1, -150, -60);
    ASSERT_TRUE(project->UpdateFormers(true, 2));
    // Confirms the setup: without an invalid shape the refusals below would prove nothing.
    ASSERT_FALSE(F(2).IsShapeValid());
    const INT_PTR result =
        Run(2,
            [&]
            {
                SelectRows({4});
                // Switching is refused with the first message and former 2 stays the edited one;
                // closing is refused with the second.
                dialog->GetDlgItemAs<QPushButton>(CDialEditOrdinata::IDC_EDIT_SELECTED)->click();
                EXPECT_EQ(dialog->GetEdited(), 2);
                dialog->GetDlgItemAs<QPushButton>(IDCANCEL)->click();
                EXPECT_TRUE(dialog->isVisible());
                ASSERT_EQ(messages.size(), 2u);
                EXPECT_EQ(messages[0], LoadResString(64431).GetString());
                EXPECT_EQ(messages[1], LoadResString(64431).GetString());
            });
    // RunModal() gives -99 when the actions end with the dialog still open, so neither button
    // closed it.
    EXPECT_EQ(result, -99) << "left open by the test";
}
} // namespace
