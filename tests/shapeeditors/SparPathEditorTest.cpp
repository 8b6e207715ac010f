// The custom spar path editor (dialog 551) on the box fixture: inserting control points at
// and below the least gap, an empty list, overlapping paths, deleting, the drag limits and
// the read-out origin, Esc, the 3D preview on a copy, OK and Cancel, menu 474 and a spar
// whose formers are missing.
#include "BoxFixture.h"
#include "ModalRun.h"

#include "core/IniFile.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "elements/Spars.h"
#include "partdialogs/ShapeEditorSeams.h"
#include "platform/ui/MessageBox.h"
#include "project/Ordinata.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"
#include "shapeeditors/ChildViewCustomPath.h"
#include "shapeeditors/DialEditCustomPath.h"
#include "shapeeditors/ShapeEditors.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Each test gets a freshly loaded box project with one custom-path spar running from former 1 to
// former 3. Run opens the dialog on that spar and calls the test's lambda while it is open. The
// helpers turn spar coordinates into world points, then pixels, then mouse events, so clicks take
// the same route as a user's. Helpers that use editor() work only once Run has created the dialog.
class SparPathEditorTest : public BoxProjectTest
{
protected:
    void SetUp() override
    {
        BoxProjectTest::SetUp();
        // Message boxes are recorded instead of shown, because a real one would block the test
        // run. Answering IDOK lets the calling code carry on.
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return IDOK;
            });
        project = LoadBox();
        ASSERT_TRUE(project);
        // Former 3 is the far end of the spar, so at least four formers are needed before the
        // indexing below.
        ASSERT_GE(project->Formers.GetSize(), 4);
        ASSERT_NE(project->GetOutlineDrawing(), nullptr);
        spar = project->Spars.AddNew();
        // Both the index and the id of each end former are filled in. The last test changes just
        // the indices, and that is enough to leave the spar without a path.
        spar->IndOrdinataFrom = 1;
        spar->IndOrdinataTo = 3;
        spar->IdOrdinataFrom = project->Formers.GetAt(1)->GetId();
        spar->IdOrdinataTo = project->Formers.GetAt(3)->GetId();
        spar->CUSTOM_PATH = 1;
        // Equal values at both ends make the default paths horizontal. The side path lies at y =
        // 20 and the top path at y = -15, because the top view draws the X position with its sign
        // reversed.
        spar->PosYMM_From = spar->PosYMM_To = 20;
        spar->PosXMM_From = spar->PosXMM_To = 15;
        // Former positions in millimetres. Tests give control points relative to these, such as
        // start + 200, so they don't depend on where the formers of the box lie.
        start = project->Formers.GetAt(1)->PosMM;
        end = project->Formers.GetAt(3)->PosMM;
    }
    // The dialog was given plain pointers to the project, the spar and the drawing, so it goes
    // before the project. The two handlers are global and capture this fixture or a test's locals,
    // so they must not outlive the test.
    void TearDown() override
    {
        dialog.reset();
        project.reset();
        CProgetto::SetPreviewDialog({});
        SetMessageBoxHandler({});
        BoxProjectTest::TearDown();
    }
    // Keeps the dialog in a member so the helpers can reach it during the actions, and returns the
    // modal result. The dialog stays alive afterwards, until the next Run replaces it or TearDown
    // drops it.
    INT_PTR Run(std::function<void()> actions)
    {
        dialog = std::make_unique<CDialEditCustomPath>(project.get(), spar, project->GetOutlineDrawing());
        // A fixed size keeps the view scale, and so the pixel rounding of clicks, independent of
        // the default window size.
        dialog->resize(1200, 700);
        return RunModal(*dialog,
                        [this, actions]
                        {
                            // Pending layout and paint events are handled before the actions
                            // start, so that pixel positions are worked out on the view in its
                            // final size.
                            QApplication::processEvents();
                            editor()->viewport()->repaint();
                            actions();
                        });
    }
    CChildViewCustomPath* editor() const { return dialog->GetEditor(); }
    // Turns spar coordinates into world coordinates of the side view by adding its nose. With the
    // nose at (50, 300), Side(400, 20) gives (450, 320).
    VERTEX Side(double x, double y) const
    {
        return {x + editor()->m_sideNose.x, y + editor()->m_sideNose.y, 0, 0};
    }
    VERTEX Top(double x, double y) const
    {
        return {x + editor()->m_topNose.x, y + editor()->m_topNose.y, 0, 0};
    }
    // Pixels are whole numbers, so a click can land a fraction of a pixel away from the requested
    // world point. Checks on clicked positions therefore allow PixelsToWorld(1).
    QPoint Pixel(VERTEX w) const
    {
        int px = 0, py = 0;
        editor()->WorldToClient(w.x, w.y, &px, &py);
        return {px, py};
    }
    // Events go to the viewport, which is the widget that receives the mouse in a scroll area.
    // sendEvent delivers at once, so a test can check the result on the next line.
    void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QWidget* vp = editor()->viewport();
        QMouseEvent e(type, QPointF(p), QPointF(vp->mapToGlobal(p)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    }
    void Move(VERTEX w) { Send(QEvent::MouseMove, Pixel(w), Qt::NoButton, Qt::NoButton); }
    // The move comes first, as with a real mouse, so the editor knows the position before the
    // press. On release the left button is the cause of the event but is no longer among the held
    // buttons.
    void Click(VERTEX w)
    {
        Move(w);
        Send(QEvent::MouseButtonPress, Pixel(w), Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, Pixel(w), Qt::LeftButton, Qt::NoButton);
    }
    // Entry 0 is the path itself and the control points follow from entry 1. Fetch it again after
    // each rebuild rather than keeping the pointer.
    CCadObject* SidePath() const { return editor()->GetSidePaths()->curves->GetAt(0); }
    CCadObject* TopPath() const { return editor()->GetTopPaths()->curves->GetAt(0); }
    // Gives the spar's saved form plus its Modified flag as one string, so comparing two results
    // shows whether anything that gets saved, or the flag, has changed.
    std::string SparText() const
    {
        const std::string path = dir.file("spar.ini");
        // An earlier call may have left this file behind, and its old content must not mix with
        // the new.
        QFile::remove(QString::fromStdString(path));
        {
            // The inner block ends the life of the ini object before the file is opened for
            // reading.
            CIniFile ini(path.c_str(), 1);
            spar->SaveIni(ini, 0);
            ini.Save();
        }
        QFile f(QString::fromStdString(path));
        f.open(QIODevice::ReadOnly);
        return f.readAll().toStdString() + " modified " + std::to_string(spar->Modified);
    }

    std::unique_ptr<CProgetto> project;
    // Belongs to the project's spar list, so it is valid only as long as the project and is not
    // deleted here.
    CSpar* spar = nullptr;
    double start = 0, end = 0;
    std::unique_ptr<CDialEditCustomPath> dialog;
    // Texts of the message boxes shown so far in this test, oldest first. Nothing clears them
    // between two calls of Run.
    std::vector<std::string> messages;
};

TEST_F(SparPathEditorTest, OpensWithBothPathsTheMenuAndThePrompt)
{
    spar->CustomPathPointsSideMM = {{start + 200, 20}};
    spar->CustomPathPointsTopMM = {{start + 100, -15}, {start + 300, -15}};
    Run(
        [&]
        {
            EXPECT_EQ(dialog->windowTitle(), QString("Editing of Path of the actual Spar"));
            EXPECT_EQ(qobject_cast<QLabel*>(dialog->GetDlgItem(1007))->text(),
                      "Customize the Top and Side Spar Paths moving and/or adding Control Points");
            // The path spline and one selected Point per control point, tagged with its index.
            ASSERT_EQ(editor()->GetSidePaths()->curves->GetSize(), 2);
            // Two control points plus the path give three entries, as one point plus the path
            // gives two on the side.
            ASSERT_EQ(editor()->GetTopPaths()->curves->GetSize(), 3);
            EXPECT_EQ(SidePath()->type, CAD_OBJ_SPLINE);
            EXPECT_EQ(SidePath()->color, 7);
            EXPECT_EQ(SidePath()->penWidth, 2);
            EXPECT_FALSE(SidePath()->IsSelected());
            const CCadObject* p = editor()->GetTopPaths()->curves->GetAt(2);
            EXPECT_EQ(p->type, CAD_OBJ_POINT);
            EXPECT_TRUE(p->IsSelected());
            // The tag is the index in the spar's list, one less than the index among the curves:
            // curve 2 carries tag 1.
            EXPECT_EQ(p->extra1, 1);
            CRectD e;
            SidePath()->GetExtents(&e);
            // The path reaches from former to former, although its only control point is at start
            // + 200.
            EXPECT_NEAR(e.left, Side(start, 0).x, 1e-6);
            EXPECT_NEAR(e.right, Side(end, 0).x, 1e-6);
            const std::vector<std::string> titles = {"Control points", "Zoom", "Measure", "3D Preview"};
            const QList<QAction*> top = dialog->GetMenuBar()->actions();
            ASSERT_EQ(top.size(), 4);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(top[i]->text().toStdString(), titles[static_cast<size_t>(i)]);
            for (UINT id : {32783u, 32785u, 32773u, 32774u, 32775u, 32791u, 32795u})
                EXPECT_NE(dialog->GetMenuAction(id), nullptr) << id;
            // Without a 3D preview dialog the preview is off.
            EXPECT_FALSE(dialog->GetDlgItem(1020)->isEnabled());
            EXPECT_FALSE(dialog->GetMenuAction(32795)->isEnabled());
        });
}

// Calls InsertControlPoint directly with exact coordinates, as pixel rounding would blur the
// difference between 9.9 and 10.
TEST_F(SparPathEditorTest, InsertionKeepsTheLeastGapFromNeighboursAndEnds)
{
    struct Case
    {
        const char* name;
        CSparPath before;
        double x;
        int inserted;
        // Expected index of the new point; read only when the insertion succeeds.
        size_t at;
    };
    // The two points are 20 mm apart, so the middle is the one place between them that keeps 10 mm
    // from both.
    const double a = start + 200, b = start + 220;
    // The gap of 10 mm is inclusive: a + 10 is accepted, while a + 9.9 is 0.1 too near the left
    // point and b - 9.9 too near the right one. With an empty list the formers at both ends still
    // count, so start + 9 is refused and end - 10 accepted.
    const Case cases[] = {
        {"exactly the gap from both", {{a, 20}, {b, 20}}, a + 10, 1, 1},
        {"9.9 from the left one", {{a, 20}, {b, 20}}, a + 9.9, 0, 0},
        {"9.9 from the right one", {{a, 20}, {b, 20}}, b - 9.9, 0, 0},
        {"before the first", {{a, 20}, {b, 20}}, a - 10.5, 1, 0},
        {"after the last", {{a, 20}, {b, 20}}, b + 10.5, 1, 2},
        {"empty list, anywhere", {}, start + 400, 1, 0},
        {"empty list, 9 mm from the start", {}, start + 9, 0, 0},
        {"empty list, exactly 10 mm from the end", {}, end - 10, 1, 0},
    };
    Run(
        [&]
        {
            for (const Case& c : cases)
            {
                SCOPED_TRACE(c.name);
                spar->CustomPathPointsSideMM = c.before;
                // The list was replaced behind the editor's back, so the drawn path must be
                // rebuilt before SidePath() is passed on.
                editor()->RebuildPaths();
                const VERTEX w = Side(c.x, 20);
                CSparPath& list = spar->CustomPathPointsSideMM;
                // The same point relative to the nose, which is the form in which the spar stores
                // it. InsertControlPoint takes both forms.
                const VERTEX local{w.x - editor()->m_sideNose.x, w.y - editor()->m_sideNose.y, 0, 0};
                EXPECT_EQ(editor()->InsertControlPoint(SidePath(), &list, w, local), c.inserted);
                EXPECT_EQ(list.size(), c.before.size() + static_cast<size_t>(c.inserted));
                if (c.inserted)
                {
                    EXPECT_NEAR(list[c.at].x, c.x, 1e-9);
                }
            }
            // Far from the path: refused.
            spar->CustomPathPointsSideMM.clear();
            editor()->RebuildPaths();
            // The path runs at y = 20, so this point is 10.5 mm off it. The x is far from both
            // ends and the list is empty, which leaves the distance as the reason for the refusal.
            const VERTEX off = Side(start + 300, 20 + 10.5);
            EXPECT_EQ(editor()->InsertControlPoint(SidePath(), &spar->CustomPathPointsSideMM, off,
                                                   VERTEX{start + 300, 30.5, 0, 0}),
                      0);
        });
}

TEST_F(SparPathEditorTest, AddClicksGoToTheTopPathWhereBothOverlapAndRefusalsAsk)
{
    Run(
        [&]
        {
            // The top path drawn over the side path: both horizontal at the same world height.
            const double y = editor()->m_sideNose.y + 20;
            // The top path is drawn at nose y minus the X position. With side nose y 300 and top
            // nose y 100, y is 320, the X position becomes -220 and the top path lands on 100 +
            // 220 = 320.
            spar->PosXMM_From = spar->PosXMM_To = -(y - editor()->m_topNose.y);
            editor()->ResetCommand(true, true, true);
            // The two noses may differ in x. The larger value is at least 300 mm past the start in
            // both views, so nearness to the start can't decide which path gets the point.
            const double x = std::max(Side(start + 300, 0).x, Top(start + 300, 0).x);
            dialog->OnCommand(32783);
            EXPECT_EQ(editor()->m_nCommand, CChildViewCustomPath::kCmdAddPoint);
            Click(VERTEX{x, y, 0, 0});
            EXPECT_EQ(spar->CustomPathPointsTopMM.size(), 1u);
            EXPECT_TRUE(spar->CustomPathPointsSideMM.empty());
            EXPECT_EQ(editor()->m_nCommand, 0);
            EXPECT_TRUE(messages.empty());
            // Too near the start: the message, and the command keeps waiting.
            dialog->OnCommand(1027);
            // On the side path, but only 2 mm from its start where 10 are required.
            Click(Side(start + 2, 20));
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0],
                      "You haven't clicked a valid control point, please retry or 'Esc' to abort....");
            EXPECT_EQ(editor()->m_nCommand, CChildViewCustomPath::kCmdAddPoint);
            editor()->AbortCommand();
            EXPECT_EQ(editor()->m_nCommand, 0);
        });
}

TEST_F(SparPathEditorTest, DeleteTakesTheClickedPointAndHighlightsOnlyWhileWaiting)
{
    spar->CustomPathPointsSideMM = {{start + 200, 20}, {start + 400, 20}};
    Run(
        [&]
        {
            dialog->OnCommand(32783);
            Move(Side(start + 400, 20));
            EXPECT_FALSE(editor()->m_bHover) << "no highlight while adding";
            editor()->AbortCommand();
            dialog->OnCommand(1029);
            Move(Side(start + 400, 20));
            EXPECT_TRUE(editor()->m_bHover);
            // A click on nothing keeps the command waiting.
            Click(Side(start + 300, 60));
            EXPECT_EQ(editor()->m_nCommand, CChildViewCustomPath::kCmdDeletePoint);
            Click(Side(start + 400, 20));
            // The point at start + 200 must be the one left, which shows that the clicked point
            // was removed and not simply the first.
            ASSERT_EQ(spar->CustomPathPointsSideMM.size(), 1u);
            EXPECT_NEAR(spar->CustomPathPointsSideMM[0].x, start + 200, 1e-9);
            EXPECT_EQ(editor()->m_nCommand, 0);
            // The path and one point remain, so the drawing was rebuilt along with the list.
            EXPECT_EQ(editor()->GetSidePaths()->curves->GetSize(), 2);
        });
}

// A drag begins with a click on a point, follows plain mouse moves with no button held, and ends
// with a second click.
TEST_F(SparPathEditorTest, DragStaysInsideTheViewAndTheFormerSpanAndEscPutsItBack)
{
    spar->CustomPathPointsTopMM = {{start + 200, -15}};
    spar->CustomPathPointsSideMM = {{start + 300, 20}};
    Run(
        [&]
        {
            CChildViewCustomPath* w = editor();
            struct Case
            {
                const char* name;
                bool top;
            };
            for (const Case& c : {Case{"top", true}, Case{"side", false}})
            {
                SCOPED_TRACE(c.name);
                CSparPath& list = c.top ? spar->CustomPathPointsTopMM : spar->CustomPathPointsSideMM;
                // A copy, because the drag writes into the list while it runs.
                const CSparPathPoint before = list[0];
                const VERTEX nose = c.top ? w->m_topNose : w->m_sideNose;
                const VERTEX tail = c.top ? w->m_topTail : w->m_sideTail;
                Click(c.top ? Top(before.x, before.y) : Side(before.x, before.y));
                ASSERT_EQ(w->m_nCommand, CChildViewCustomPath::kCmdDragPoint);
                EXPECT_EQ(c.top ? w->m_bTopHit : w->m_bSideHit, 1);
                // The read-out measures y from the nose of the dragged path.
                EXPECT_DOUBLE_EQ(w->m_dY0, nose.y);
                const double L = std::fabs(tail.x - nose.x);
                // The tighter of two limits applies: 1 % of the view length inside its ends, or 1
                // mm inside the formers. With the nose at 0, a length of 1000 and formers at 100
                // and 700, lo is max(10, 101) = 101 and hi is min(990, 699) = 699.
                const double lo = std::max(nose.x + 0.01 * L, start + nose.x + 1);
                const double hi = std::min(tail.x - 0.01 * L, end + nose.x - 1);
                EXPECT_NEAR(w->m_dMinX, lo, 1e-9);
                EXPECT_NEAR(w->m_dMaxX, hi, 1e-9);
                // Far beyond either end: clamped, never dropped.
                for (double x : {tail.x + 500, nose.x - 500})
                {
                    Move(VERTEX{x, nose.y + before.y + 7, 0, 0});
                    ASSERT_EQ(list.size(), 1u);
                    // The clamped x doesn't depend on the pixel hit, so it is compared exactly,
                    // while y still follows the mouse and needs a tolerance of one pixel.
                    EXPECT_NEAR(list[0].x + nose.x, x > nose.x ? hi : lo, 1e-9);
                    EXPECT_NEAR(list[0].y, before.y + 7, w->PixelsToWorld(1));
                }
                // Esc during the drag: exactly as before.
                w->AbortCommand();
                ASSERT_EQ(list.size(), 1u);
                EXPECT_EQ(list[0], before);
                // A finished drag stays; a later Esc changes nothing.
                Click(c.top ? Top(before.x, before.y) : Side(before.x, before.y));
                Move(c.top ? Top(before.x + 30, before.y) : Side(before.x + 30, before.y));
                Click(c.top ? Top(before.x + 30, before.y) : Side(before.x + 30, before.y));
                EXPECT_EQ(w->m_nCommand, 0);
                // Taken after the drop, so the check below shows that Esc no longer brings back
                // the position from before the drag.
                const CSparPathPoint moved = list[0];
                EXPECT_NEAR(moved.x, before.x + 30, w->PixelsToWorld(1));
                w->AbortCommand();
                EXPECT_EQ(list[0], moved);
                EXPECT_DOUBLE_EQ(w->m_dY0, nose.y) << "the read-out origin stays";
            }
        });
}

TEST_F(SparPathEditorTest, PreviewWorksOnACopyAndOkAndCancelEndAsTheyShould)
{
    int shown = 0;
    // Counts the calls instead of opening a window. It has to be set before Run, since the preview
    // button is expected to be enabled once the dialog is open.
    CProgetto::SetPreviewDialog([&](CSceneData3D&) { ++shown; });
    spar->CustomPathPointsSideMM = {{start + 300, 30}};
    spar->CustomPathPointsTopMM = {{start + 300, -25}};
    spar->UpdateFromFormers(&project->Formers);
    struct Case
    {
        int button;
        INT_PTR result;
        size_t sideAfter;
    };
    for (const Case& c : {Case{IDOK, IDOK, 2}, Case{IDCANCEL, IDCANCEL, 1}})
    {
        SCOPED_TRACE(c.button);
        // The OK round leaves two side points behind, so each round starts again from one.
        spar->CustomPathPointsSideMM = {{start + 300, 30}};
        shown = 0;
        const INT_PTR r = Run(
            [&]
            {
                ASSERT_TRUE(dialog->GetDlgItem(1020)->isEnabled());
                // Stands for an edit made while the dialog is open. The dialog was created with
                // one point, so OK must leave two and Cancel must go back to one.
                spar->CustomPathPointsSideMM.push_back({start + 500, 25});
                editor()->ResetCommand(true, true, true);
                // Taken after the edit, so a difference can come only from the preview.
                const std::string before = SparText();
                qobject_cast<QPushButton*>(dialog->GetDlgItem(1020))->click();
                EXPECT_EQ(shown, 1);
                EXPECT_EQ(SparText(), before);
                // Closes the dialog, and the button's id comes back as the result of Run.
                qobject_cast<QPushButton*>(dialog->GetDlgItem(c.button))->click();
            });
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(spar->CustomPathPointsSideMM.size(), c.sideAfter);
        EXPECT_EQ(spar->CustomPathPointsTopMM.size(), 1u);
    }
}

TEST_F(SparPathEditorTest, SparWithoutItsFormersShowsOnlyItsPoints)
{
    // The project has no formers at these indices, so the path has no ends to run between.
    spar->IndOrdinataFrom = 40;
    spar->IndOrdinataTo = 41;
    // Plain positions, because without formers there is no start to measure from.
    spar->CustomPathPointsSideMM = {{300, 20}, {500, 20}};
    Run(
        [&]
        {
            // An object of type 0 holds the place of the path at entry 0. The points keep their
            // usual places after it, hence three entries for two points.
            EXPECT_EQ(SidePath()->GetType(), 0);
            EXPECT_EQ(TopPath()->GetType(), 0);
            EXPECT_EQ(editor()->GetSidePaths()->curves->GetSize(), 3);
            EXPECT_EQ(spar->CustomPathPointsSideMM.size(), 2u);
            dialog->OnCommand(1027);
            // Midway between the points and 100 mm from each, so the least gap can't be the cause.
            // The click is refused because there is no path to insert on.
            Click(Side(400, 20));
            EXPECT_EQ(messages.size(), 1u);
            EXPECT_EQ(spar->CustomPathPointsSideMM.size(), 2u);
            editor()->AbortCommand();
            // The seam the spar dialog calls is filled at start-up.
            ShapeEditorDialogs().sparPath = nullptr;
            InstallShapeEditorDialogs();
            EXPECT_TRUE(static_cast<bool>(ShapeEditorDialogs().sparPath));
        });
}

// Produces a picture to look at; the test itself checks only that the grab isn't empty.
TEST_F(SparPathEditorTest, PictureOfBothPaths)
{
    spar->CustomPathPointsSideMM = {{start + 250, 45}, {start + 550, 10}};
    spar->CustomPathPointsTopMM = {{start + 400, -35}};
    Run(
        [&]
        {
            Move(Side(start + 250, 45));
            // Lets the repaint caused by the move finish before the dialog is grabbed.
            QApplication::processEvents();
            QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
            const QPixmap shot = dialog->grab();
            ASSERT_FALSE(shot.isNull());
            // The file name is joined straight to the directory, so the macro has to end with a
            // separator.
            shot.save(QString(HOLLAM_GALLERY_OUTPUT) + "dial_edit_custom_path.png");
            shot.save("/tmp/dial_edit_custom_path.png");
        });
}
} // namespace
