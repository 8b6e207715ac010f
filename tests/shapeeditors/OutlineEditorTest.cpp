// The outline editor (dialog 490) on the box project, driven by mouse and key events: the
// shared editor behaviour (read-out, measuring, zoom, wheel, pan, grip hits, Esc, Cancel)
// and the outline commands (adding, deleting, joining, drag limits, the mirrored top view).
#include "BoxFixture.h"
#include "ModalRun.h"

#include "controls/ControlBeep.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectData.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "partdialogs/ShapeEditorSeams.h"
#include "platform/afx/MemFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/OutlineShared.h"
#include "project/Progetto.h"
#include "shapeeditors/ChildViewOutlines.h"
#include "shapeeditors/DialEditOutlines.h"
#include "shapeeditors/ShapeEditors.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace outline;

namespace
{
std::vector<BYTE> ContainerBytes(CGVKCurves* c)
{
    // The byte vector is a copy, so it stays as it was while the editor goes on changing the
    // container.
    CMemFile f(1024);
    c->Save(&f, FALSE, FALSE);
    const BYTE* data = f.GetData();
    return {data, data + f.GetLength()};
}

// The point of the entity's curve nearest (x, y).
bool OnCurve(CCadObject* o, double x, double y, VERTEX* out)
{
    // GetNearestPoint also reports an angle, which no caller here needs.
    double angle = 0;
    return o->GetNearestPoint(x, y, &out->x, &out->y, &angle);
}

bool SaveShot(QWidget* w, const char* name)
{
    QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
    const QPixmap shot = w->grab();
    // The result speaks for the gallery picture alone. The second copy in the temporary folder is
    // written without checking, so it cannot fail a test.
    const bool ok = !shot.isNull() && shot.save(QString(HOLLAM_GALLERY_OUTPUT) + name);
    shot.save(QString("/tmp/") + name);
    return ok;
}

// Names a control point by its spline's id and its index in that spline. The position is a copy
// from the time of the lookup and does not follow later edits; read the point again through the id
// to see where it went.
struct Grip
{
    int id = -1;
    int index = -1;
    VERTEX at{};
};

// Opens the box project afresh for each test and runs the outline dialog on it. Questions, beeps
// and units go to members of the fixture, so that a test can set and inspect them.
class OutlineEditorTest : public BoxProjectTest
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
        SetControlBeepHandler([this] { ++beeps; });
        // The global unit helper is replaced by the fixture's own, so a test that switches to
        // inches does not change the units of the tests after it.
        m_savedUnits = g_pUnitHelper;
        g_pUnitHelper = &units;
        project = OpenBox();
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use the
        // project and its drawing without checking them again.
        ASSERT_TRUE(project);
        ASSERT_TRUE(project->GetOutlineDrawing());
    }
    void TearDown() override
    {
        // The order matters: the dialog was built on a raw pointer to the project and goes first.
        // The global helper points to a member and the handlers capture this, so all of them are
        // put back before the fixture is destroyed.
        dialog.reset();
        project.reset();
        g_pUnitHelper = m_savedUnits;
        SetControlBeepHandler({});
        SetMessageBoxHandler({});
        BoxProjectTest::TearDown();
    }
    // This is the container that the editor changes directly, so a test sees a drag in it while
    // the drag is still going on.
    CGVKCurves* Curves() const { return project->GetOutlineDrawing()->curves.get(); }
    // The dialog run modally while the actions play.
    INT_PTR Run(std::function<void()> actions)
    {
        // Replaces the dialog of an earlier Run, while the project stays. A test can therefore
        // open the editor twice and find the second one working on what the first one left.
        dialog = std::make_unique<CDialEditOutlines>(project.get());
        dialog->resize(1000, 620);
        return RunModal(*dialog,
                        [this, actions]
                        {
                            // Layout and painting are brought up to date first, because the
                            // actions turn world points into pixels of the visible view.
                            QApplication::processEvents();
                            editor()->viewport()->repaint();
                            actions();
                        });
    }
    CChildViewOutlines* editor() const { return dialog->GetOutlineEditor(); }
    // The result is rounded to whole pixels and holds for the current zoom and scroll position
    // only.
    QPoint Pixel(VERTEX v) const
    {
        int x = 0, y = 0;
        editor()->WorldToClient(v.x, v.y, &x, &y);
        return {x, y};
    }
    void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* vp = editor()->viewport();
        // The modifiers travel inside the event, so Shift can be simulated for a single move or
        // click without any key event.
        QMouseEvent e(type, QPointF(p), QPointF(vp->mapToGlobal(p)), button, buttons, mods);
        QApplication::sendEvent(vp, &e);
    }
    void Move(QPoint p, Qt::MouseButtons buttons = Qt::NoButton, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Send(QEvent::MouseMove, p, Qt::NoButton, buttons, mods);
    }
    void Click(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The move carries the same modifiers as the press. With Shift the second measuring point
        // is straightened on a move, and a plain move here would undo that just before the click.
        Move(p, Qt::NoButton, mods);
        Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
        Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
    }
    void Click(VERTEX v) { Click(Pixel(v)); }
    // A control point of the layer's splines: first, last, or of the n-th spline.
    Grip ChainEnd(const char* layer, bool last) const
    {
        Grip g;
        int fId = -1, fIndex = 0, lId = -1, lIndex = 0;
        // A function that returns a value cannot use the fatal ASSERT macros, so a missing chain
        // is only reported here. Call this for layers that have splines.
        EXPECT_TRUE(Curves()->GetLayerEndSplines(layer, &fId, &fIndex, &lId, &lIndex));
        // The chain may consist of several splines, so its two ends can belong to different
        // objects; that is why the id is returned with the index.
        g.id = last ? lId : fId;
        g.index = last ? lIndex : fIndex;
        g.at = *Curves()->FindById(g.id)->GetSplineData()->points.GetAt(g.index);
        return g;
    }
    std::vector<CCadObject*> Splines(const char* layer) const
    {
        std::vector<CCadObject*> out;
        // The splines come in container order, and tests rely on that when they take the first or
        // second one. Erased splines are left out, because they can stay in the container for undo
        // and would spoil the counts.
        const short l = static_cast<short>(Curves()->GetLayers()->FindByName(layer));
        for (CCadObject* o : *Curves())
            if (o->layer == l && o->type == CAD_OBJ_SPLINE && !o->IsErased())
                out.push_back(o);
        return out;
    }
    // TOP_LEFT holds the mirror of every TOP_RIGHT spline about the top axis.
    void ExpectMirrored() const
    {
        // The top axis runs from tn to tt. The two markers must be distinct, because the squared
        // length of the axis is used as a divisor below.
        VERTEX sn, st, tn, tt;
        ASSERT_TRUE(Curves()->GetOutlineEndPoints(&sn, &st, &tn, &tt));
        const std::vector<CCadObject*> right = Splines(kLayerTopRight);
        const std::vector<CCadObject*> left = Splines(kLayerTopLeft);
        // Splines are paired by position in the container and points by index, so the mirror must
        // keep the order and the direction of the right side. The size checks are fatal because
        // the loops index both lists.
        ASSERT_EQ(right.size(), left.size());
        const double dx = tt.x - tn.x, dy = tt.y - tn.y, len2 = dx * dx + dy * dy;
        for (size_t i = 0; i < right.size(); ++i)
        {
            const CVertexList& r = right[i]->GetSplineData()->points;
            const CVertexList& l = left[i]->GetSplineData()->points;
            ASSERT_EQ(r.GetSize(), l.GetSize());
            for (INT_PTR k = 0; k < r.GetSize(); ++k)
            {
                // t is the position of the foot of the perpendicular along the axis, and the
                // mirrored point is twice the foot minus the point. With an axis from (0, 0) to
                // (100, 0), the point (30, 20) gives t = 0.3, the foot (30, 0) and the mirror (30,
                // -20).
                const double t = ((r[k]->x - tn.x) * dx + (r[k]->y - tn.y) * dy) / len2;
                const double fx = tn.x + t * dx, fy = tn.y + t * dy;
                EXPECT_NEAR(l[k]->x, 2 * fx - r[k]->x, 1e-6);
                EXPECT_NEAR(l[k]->y, 2 * fy - r[k]->y, 1e-6);
            }
        }
    }
    std::unique_ptr<CProgetto> project;
    std::unique_ptr<CDialEditOutlines> dialog;
    std::vector<std::string> messages;
    // What the message box handler returns. Yes is the default; set it to IDNO before an action
    // that is to be refused.
    int answer = IDYES;
    int beeps = 0;
    CDialUnitaMisura units;
    CDialUnitaMisura* m_savedUnits = nullptr;
};

// ---- the shared editor behaviour ----

TEST_F(OutlineEditorTest, MeasuringTextsInMillimetresAndInches)
{
    struct Case
    {
        int unit;
        VERTEX a, b;
        const char* text;
    };
    // World lengths are in millimetres whatever the unit is, so 25.4 shows as 1.000 in and the
    // diagonal as 1.414. The angle is signed and measured from the first point: (30, 40) gives
    // 53.13, a line to the left 180 and one down to the right -45. Millimetres take two decimals,
    // inches three.
    const Case cases[] = {
        {CDialUnitaMisura::kMillimetres, V(0, 0), V(30, 40),
         "dx = 30.00 mm, dy = 40.00 mm, d = 50.00 mm, alpha = 53.13°"},
        {CDialUnitaMisura::kMillimetres, V(10, 0), V(0, 0),
         "dx = -10.00 mm, dy = 0.00 mm, d = 10.00 mm, alpha = 180.00°"},
        {CDialUnitaMisura::kInches, V(0, 0), V(25.4, -25.4),
         "dx = 1.000 in, dy = -1.000 in, d = 1.414 in, alpha = -45.00°"},
    };
    Run(
        [&]
        {
            for (const Case& c : cases)
            {
                units.SetUnitCode(c.unit);
                EXPECT_EQ(std::string(editor()->FormatMeasure(c.a, c.b).GetString()), c.text);
            }
        });
}

TEST_F(OutlineEditorTest, ReadOutFollowsTheCursorInBothUnits)
{
    Run(
        [&]
        {
            // The cursor is moved once and the unit changed afterwards, so the second text shows
            // that the unit is applied when the text is made and not when the mouse moves.
            const QPoint p(200, 120);
            Move(p);
            double x, y;
            editor()->ClientToWorld(p.x(), p.y(), &x, &y);
            units.SetUnitCode(CDialUnitaMisura::kMillimetres);
            EXPECT_EQ(std::string(editor()->CoordinatesText().GetString()),
                      FormatString("x = %.2f mm, y = %.2f mm", x, y).GetString());
            units.SetUnitCode(CDialUnitaMisura::kInches);
            // The read-out keeps two decimals in inches, unlike the measuring text, which has
            // three.
            EXPECT_EQ(std::string(editor()->CoordinatesText().GetString()),
                      FormatString("x = %.2f in, y = %.2f in", x / 25.4, y / 25.4).GetString());
        });
}

TEST_F(OutlineEditorTest, MeasureTakesTwoClicksAndShiftMakesItStraight)
{
    struct Case
    {
        QPoint move;
        bool vertical;
    };
    // Pixels grow downwards: |dy| a pixel above |dx| is vertical, a pixel below horizontal.
    const Case cases[] = {{QPoint(60, 61), true}, {QPoint(61, 60), false}};
    Run(
        [&]
        {
            for (const Case& c : cases)
            {
                // Each round starts the command again from its button, because the second click of
                // the round before has ended it.
                QTest::mouseClick(dialog->GetDlgItemAs<QPushButton>(CShapeEditorDialog::IDC_MEASURE),
                                  Qt::LeftButton);
                EXPECT_EQ(editor()->m_strStatus, LoadResString(64125));
                // Empty space, away from the outlines.
                const QPoint a(30, 30), b = a + c.move;
                Click(a);
                // The status only has to begin with the prompt; more text may follow it.
                EXPECT_EQ(editor()->m_strStatus.Find(LoadResString(64126)), 0);
                Move(b, Qt::NoButton, Qt::ShiftModifier);
                // With Shift the second point takes over one coordinate of the first. The move
                // (60, 61) is taller than wide, so x is copied and the line is vertical; (61, 60)
                // copies y.
                if (c.vertical)
                    EXPECT_DOUBLE_EQ(editor()->m_ptSecond.x, editor()->m_ptFirst.x);
                else
                    EXPECT_DOUBLE_EQ(editor()->m_ptSecond.y, editor()->m_ptFirst.y);
                EXPECT_FALSE(editor()->m_strBalloon.IsEmpty());
                EXPECT_EQ(editor()->m_balloons.GetSize(), 1);
                Click(b, Qt::ShiftModifier);
                EXPECT_EQ(editor()->m_nCommand, 0);
                // The vertical case moves down the screen, which is towards smaller y in the
                // world, hence -90 and not 90.
                const char* angle = c.vertical ? "alpha = -90.00" : "alpha = 0.00";
                EXPECT_EQ(editor()->m_strStatus.Find("dx = "), 0) << "the text alone";
                EXPECT_GE(editor()->m_strStatus.Find(angle), 0) << editor()->m_strStatus.GetString();
                // No rubber band may be left on the view once the measurement is finished.
                EXPECT_EQ(editor()->m_pRubberBand->GetType(), 0);
            }
        });
}

TEST_F(OutlineEditorTest, ZoomStopsAtItsLimits)
{
    Run(
        [&]
        {
            // Thirty steps of 1.5 are a factor of more than 190000, far beyond the limit, so the
            // later ones have to be refused.
            for (int i = 0; i < 30; ++i)
                editor()->Zoom(1.5, false);
            const QSize top = editor()->GetTotalSize();
            EXPECT_LT(top.width(), 32000);
            // The limit must also not bite too early: one more step from the final width would
            // reach 32000, less two pixels for rounding. The width therefore ends at 21332 or
            // more.
            EXPECT_GE(top.width() * 1.5, 32000.0 - 2) << "it got as near as one step";
            for (int i = 0; i < 60; ++i)
                editor()->Zoom(0.66666666, false);
            const QSize low = editor()->GetTotalSize();
            const QSize client = editor()->viewport()->size();
            // The lower limit depends on the window. With a client 900 pixels wide, the drawing
            // must end wider than 450, and one more step must bring it to 451 or less, so it stops
            // between 451 and 677.
            EXPECT_GT(low.width(), client.width() / 2);
            EXPECT_LE(std::lround(low.width() * 0.66666666), client.width() / 2 + 1);
        });
}

TEST_F(OutlineEditorTest, WheelZoomsOnlyOverTheEditor)
{
    Run(
        [&]
        {
            const QSize before = editor()->GetTotalSize();
            QWidget* button = dialog->GetDlgItem(CShapeEditorDialog::IDC_ZOOM_FIT);
            const QPoint onButton = button->rect().center();
            // An angle delta of 120 is one notch of an ordinary wheel. The event goes to a button
            // of the same dialog, which must not pass it on as a zoom.
            QWheelEvent outside(QPointF(onButton), QPointF(button->mapToGlobal(onButton)), QPoint(),
                                QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(button, &outside);
            EXPECT_EQ(editor()->GetTotalSize(), before);
            QWidget* vp = editor()->viewport();
            const QPoint in = vp->rect().center();
            QWheelEvent inside(QPointF(in), QPointF(vp->mapToGlobal(in)), QPoint(), QPoint(0, 120),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(vp, &inside);
            // The same notch over the view zooms by one step of 1.5. Sizes are whole pixels, so
            // one pixel of difference is allowed.
            EXPECT_NEAR(editor()->GetTotalSize().width(), before.width() * 1.5, 1.0);
        });
}

TEST_F(OutlineEditorTest, PanStartsBeyondFourPixels)
{
    Run(
        [&]
        {
            // Two zoom steps make the drawing 2.25 times as large, so that there is room to scroll
            // in.
            editor()->Zoom(1.5, false);
            editor()->Zoom(1.5, false);
            editor()->ScrollToPos(100, 100, false);
            for (const int d : {4, 5})
            {
                // Each distance starts from the same position, so that the result of one cannot
                // hide in the other.
                editor()->ScrollToPos(100, 100, false);
                const QPoint start(40, 40);
                Move(start);
                Send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
                Move(start + QPoint(d, 0), Qt::LeftButton);
                // The position is read while the button is still down, which shows that panning
                // happens during the move and not on release.
                const QPoint pos = editor()->GetScrollPosition();
                Send(QEvent::MouseButtonRelease, start + QPoint(d, 0), Qt::LeftButton, Qt::NoButton);
                if (d == 4)
                    EXPECT_EQ(pos, QPoint(100, 100)) << "4 pixels do not pan";
                else
                    EXPECT_EQ(pos, QPoint(95, 100)) << "5 pixels pan by the move";
            }
        });
}

TEST_F(OutlineEditorTest, CoincidentGripsOnTwoLayersDragOnlyTheFirstLayer)
{
    // The lower outline's nose end moved onto the upper one's.
    const Grip upper = ChainEnd(kLayerSideUpper, false);
    const Grip lower = ChainEnd(kLayerSideLower, false);
    CCadObject* o = Curves()->FindById(lower.id);
    // The points are changed in a copy and handed back through SetSpline, rather than edited
    // inside the object, so that the object takes the new shape as a whole.
    CVertexList points;
    points.CopyFrom(o->GetSplineData()->points, FALSE);
    points.GetAt(0)->x = upper.at.x;
    points.GetAt(0)->y = upper.at.y;
    ASSERT_TRUE(o->SetSpline(&points));
    Run(
        [&]
        {
            Move(Pixel(upper.at));
            Send(QEvent::MouseButtonPress, Pixel(upper.at), Qt::LeftButton, Qt::LeftButton);
            // The grips under the cursor are collected at the press, before the release. The list
            // must not be empty, or the loop below would check nothing.
            ASSERT_GT(editor()->m_gripIds.GetSize(), 0);
            const short layer = Curves()->FindById(static_cast<int>(editor()->m_gripIds[0]))->layer;
            // Both ends are at the same pixel, but a grip of another layer in the list would drag
            // the two outlines together.
            for (INT_PTR i = 0; i < editor()->m_gripIds.GetSize(); ++i)
                EXPECT_EQ(Curves()->FindById(static_cast<int>(editor()->m_gripIds[i]))->layer, layer);
            Send(QEvent::MouseButtonRelease, Pixel(upper.at), Qt::LeftButton, Qt::NoButton);
            EXPECT_EQ(editor()->m_nCommand, kCmdGripDrag);
        });
}

TEST_F(OutlineEditorTest, EscInADragRestoresTheContainerByteForByte)
{
    Run(
        [&]
        {
            // Taken inside Run, so that anything the dialog changes on opening is already part of
            // the reference.
            const std::vector<BYTE> before = ContainerBytes(Curves());
            std::vector<CCadObject*> upper = Splines(kLayerSideUpper);
            ASSERT_FALSE(upper.empty());
            // Point 1 is used because point 0 of the first spline is the end of the chain, whose
            // movement is restricted.
            const VERTEX inner = *upper[0]->GetSplineData()->points.GetAt(1);
            Click(Pixel(inner));
            ASSERT_EQ(editor()->m_nCommand, kCmdGripDrag);
            Move(Pixel(inner) + QPoint(25, -30));
            // The drag changes the real spline and not a preview, so Esc has actual geometry to
            // put back.
            EXPECT_NE(ContainerBytes(Curves()), before) << "the drag moved the grip";
            QTest::keyClick(editor(), Qt::Key_Escape);
            EXPECT_TRUE(dialog->isVisible()) << "Esc never closes the dialog";
            EXPECT_EQ(editor()->m_nCommand, 0);
            EXPECT_EQ(ContainerBytes(Curves()), before);
            // A cancelled drag must leave no undo step behind.
            EXPECT_FALSE(editor()->CanUndo());
            // Esc with no command only resets the prompt.
            QTest::keyClick(editor(), Qt::Key_Escape);
            EXPECT_EQ(editor()->m_strStatus, LoadResString(64102));
        });
}

TEST_F(OutlineEditorTest, CancelAsksOnlyAfterAChangeAndNoKeepsTheDialog)
{
    // Taken before any dialog is opened, so it is the state that Cancel has to bring back at the
    // end.
    const std::vector<BYTE> original = ContainerBytes(Curves());
    // Without a change: no question.
    EXPECT_EQ(Run([&] { dialog->GetDlgItemAs<QPushButton>(IDCANCEL)->click(); }), IDCANCEL);
    EXPECT_TRUE(messages.empty());
    const INT_PTR result = Run(
        [&]
        {
            std::vector<CCadObject*> right = Splines(kLayerTopRight);
            const VERTEX inner = *right[0]->GetSplineData()->points.GetAt(1);
            // Click, move, click is one complete edit of the right top outline, which also changes
            // the mirrored left one.
            Click(Pixel(inner));
            Move(Pixel(inner) + QPoint(0, -20));
            Click(Pixel(inner) + QPoint(0, -20));
            ASSERT_TRUE(editor()->CanUndo());
            const std::vector<BYTE> edited = ContainerBytes(Curves());
            answer = IDNO;
            dialog->GetDlgItemAs<QPushButton>(IDCANCEL)->click();
            // The size is checked before the second Cancel, so exactly one question belongs to the
            // answer No.
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], LoadResString(64072).GetString());
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(ContainerBytes(Curves()), edited) << "No keeps every change";
            answer = IDYES;
            dialog->GetDlgItemAs<QPushButton>(IDCANCEL)->click();
        });
    EXPECT_EQ(result, IDCANCEL);
    CGVKCurves* c = Curves();
    // The selection is cleared on every object first, so that the comparison is about the outlines
    // and not about what the editor left selected.
    for (CCadObject* o : *c)
        o->Select(FALSE, 0);
    EXPECT_EQ(ContainerBytes(c), original) << "Cancel restores the outlines, TOP_LEFT included";
}

TEST_F(OutlineEditorTest, NoPictureHidesTheTransparencyControls)
{
    // The test only makes sense for a project without a background picture, so this is checked
    // first.
    ASSERT_FALSE(project->GetOutlineDrawing()->background.HasImage());
    Run(
        [&]
        {
            EXPECT_FALSE(dialog->GetDlgItem(CShapeEditorDialog::IDC_TRANSPARENCY)->isVisible());
            EXPECT_FALSE(dialog->GetDlgItem(CShapeEditorDialog::IDC_TRANSPARENCY_LABEL)->isVisible());
            EXPECT_EQ(editor()->m_nTransparency, 128);
        });
}

TEST_F(OutlineEditorTest, CacheRetriesAtThreeQuartersUntilItFits)
{
    Run(
        [&]
        {
            const QSize screen = editor()->m_rectScreen.size();
            // An empty cache image forces the next repaint to build a new one.
            editor()->m_cache = QImage();
            editor()->m_rectCache = QRect(QPoint(0, 0), screen);
            int tries = 0;
            // Stands in for the allocation: sizes wider than twice the screen get a null image,
            // which is also what QImage yields when memory runs out. The editor must then try a
            // smaller factor instead of giving up.
            editor()->m_makeCacheImage = [&](QSize s)
            {
                ++tries;
                return s.width() > 2 * screen.width() ? QImage() : QImage(s, QImage::Format_RGB32);
            };
            editor()->viewport()->repaint();
            EXPECT_EQ(tries, 4) << "4.0, 3.0, 2.25 fail; 1.6875 fits";
            EXPECT_DOUBLE_EQ(editor()->m_dCacheFactor, 4.0 * 0.75 * 0.75 * 0.75);
            // The width is cut to whole pixels. A screen 800 pixels wide gives 800 * 1.6875 =
            // 1350.
            EXPECT_EQ(editor()->m_cache.width(), static_cast<int>(screen.width() * editor()->m_dCacheFactor));
        });
}

// ---- the outline commands ----

TEST_F(OutlineEditorTest, AddingTooNearAnExistingPointIsRefused)
{
    Run(
        [&]
        {
            CCadObject* s = Splines(kLayerSideUpper)[0];
            const CVertexList& pts = s->GetSplineData()->points;
            // The two points are copied, because adding a point changes the list they come from.
            const VERTEX p0 = *pts.GetAt(0), p1 = *pts.GetAt(1);
            // The smallest allowed distance is one percent of the project's length, so a length of
            // 1000 mm gives 10 mm.
            const double limit = 0.01 * project->LunghezzaMM;
            struct Case
            {
                double along;
                bool refused;
            };
            // Points on the spline at a fraction of the span's length past its first point.
            const double span = std::hypot(p1.x - p0.x, p1.y - p0.y);
            // With a limit of 10 and a span of 200, the first case is 0.025 of the way along, 5 mm
            // from the first point and so too near. The second is in the middle of the span.
            for (const Case c : {Case{0.5 * limit / span, true}, Case{0.5, false}})
            {
                VERTEX on;
                // The spline does not follow the straight line between its control points, so the
                // point is first brought onto the curve; otherwise the click could miss the
                // outline.
                ASSERT_TRUE(OnCurve(s, p0.x + c.along * (p1.x - p0.x), p0.y + c.along * (p1.y - p0.y), &on));
                const INT_PTR count = s->GetSplineData()->points.GetSize();
                messages.clear();
                QTest::mouseClick(dialog->GetDlgItemAs<QPushButton>(CDialEditOutlines::IDC_ADD_SMOOTH),
                                  Qt::LeftButton);
                EXPECT_EQ(editor()->m_strStatus, LoadResString(64103));
                Click(on);
                if (c.refused)
                {
                    ASSERT_EQ(messages.size(), 1u);
                    EXPECT_EQ(messages[0], LoadResString(64104).GetString());
                    EXPECT_EQ(editor()->m_nCommand, CChildViewOutlines::kCmdAddSmooth) << "keeps waiting";
                    EXPECT_EQ(s->GetSplineData()->points.GetSize(), count);
                    // The refused click leaves the command running. Esc ends it, so that the next
                    // case starts from a clean state.
                    QTest::keyClick(editor(), Qt::Key_Escape);
                }
                else
                {
                    EXPECT_TRUE(messages.empty());
                    // The count is read through the same object: a smooth point is inserted into
                    // the spline and does not split it, unlike a corner.
                    EXPECT_EQ(s->GetSplineData()->points.GetSize(), count + 1);
                    EXPECT_EQ(editor()->m_nCommand, 0);
                    EXPECT_TRUE(editor()->CanUndo());
                }
            }
        });
}

TEST_F(OutlineEditorTest, EndPointsCanBeNeitherDeletedNorHovered)
{
    Run(
        [&]
        {
            const std::vector<BYTE> before = ContainerBytes(Curves());
            // All six chain ends of the three editable layers are tried. The left top outline is
            // missing because it is only the mirror of the right one.
            for (const char* layer : {kLayerSideUpper, kLayerSideLower, kLayerTopRight})
                for (const bool last : {false, true})
                {
                    const Grip end = ChainEnd(layer, last);
                    QTest::mouseClick(dialog->GetDlgItemAs<QPushButton>(CDialEditOutlines::IDC_DELETE_POINT),
                                      Qt::LeftButton);
                    Move(Pixel(end.at));
                    // The hover mark shows what a click would delete, so an end must not get one
                    // either.
                    EXPECT_FALSE(editor()->m_bHover) << layer << (last ? " tail" : " nose");
                    Click(Pixel(end.at));
                    EXPECT_EQ(editor()->m_nCommand, CChildViewOutlines::kCmdDelete) << "keeps waiting";
                    QTest::keyClick(editor(), Qt::Key_Escape);
                }
            // Compared after all the attempts, so a change made by any one of them would show.
            EXPECT_EQ(ContainerBytes(Curves()), before);
            // An inner point is hovered in the same command.
            const VERTEX inner = *Splines(kLayerSideUpper)[0]->GetSplineData()->points.GetAt(1);
            QTest::mouseClick(dialog->GetDlgItemAs<QPushButton>(CDialEditOutlines::IDC_DELETE_POINT),
                              Qt::LeftButton);
            Move(Pixel(inner));
            EXPECT_TRUE(editor()->m_bHover);
        });
}

TEST_F(OutlineEditorTest, DeletingInnerPointsAndJoiningAtACorner)
{
    Run(
        [&]
        {
            // A corner first, so that the chain has a joint to take back.
            CCadObject* s = Splines(kLayerSideLower)[0];
            const CVertexList& pts = s->GetSplineData()->points;
            VERTEX mid;
            // The middle of the straight line between two control points is moved onto the curve,
            // so that the click hits the outline.
            ASSERT_TRUE(OnCurve(s, (pts.GetAt(0)->x + pts.GetAt(1)->x) / 2,
                                (pts.GetAt(0)->y + pts.GetAt(1)->y) / 2, &mid));
            const size_t splines = Splines(kLayerSideLower).size();
            QTest::mouseClick(dialog->GetDlgItemAs<QPushButton>(CDialEditOutlines::IDC_ADD_CORNER),
                              Qt::LeftButton);
            Click(mid);
            ASSERT_EQ(Splines(kLayerSideLower).size(), splines + 1) << "the corner splits the spline";
            // The joint is the first control point of the second spline: smoothing joins them.
            CCadObject* second = Splines(kLayerSideLower)[1];
            const VERTEX joint = *second->GetSplineData()->points.GetAt(0);
            QTest::mouseClick(dialog->GetDlgItemAs<QPushButton>(CDialEditOutlines::IDC_DELETE_POINT),
                              Qt::LeftButton);
            Move(Pixel(joint));
            Click(Pixel(joint));
            // Deleting a joint merges its two splines, so the number falls back by one, whereas
            // deleting an ordinary inner point would leave it unchanged.
            EXPECT_EQ(Splines(kLayerSideLower).size(), splines);
            // A beep would mean that the editor refused the deletion.
            EXPECT_EQ(beeps, 0);
            // Undo brings the corner back, redo takes it again.
            editor()->Undo();
            EXPECT_EQ(Splines(kLayerSideLower).size(), splines + 1);
            editor()->Redo();
            EXPECT_EQ(Splines(kLayerSideLower).size(), splines);
        });
}

TEST_F(OutlineEditorTest, ChainEndsMoveOnlyWithinTheirLimits)
{
    struct Case
    {
        const char* layer;
        bool last;
    };
    const Case cases[] = {{kLayerSideUpper, false}, {kLayerSideUpper, true}, {kLayerSideLower, false},
                          {kLayerSideLower, true},  {kLayerTopRight, false}, {kLayerTopRight, true}};
    // The lower outline's ends 100 mm below the upper's, so that a press takes them alone.
    for (CCadObject* o : Splines(kLayerSideLower))
    {
        // The points are lowered in a copy and set back as a whole. This is done before the dialog
        // is opened, so the editor finds the outlines already apart.
        CVertexList points;
        points.CopyFrom(o->GetSplineData()->points, FALSE);
        for (VERTEX* v : points)
            v->y -= 100;
        ASSERT_TRUE(o->SetSpline(&points));
    }
    Run(
        [&]
        {
            VERTEX sn, st, tn, tt;
            ASSERT_TRUE(Curves()->GetOutlineEndPoints(&sn, &st, &tn, &tt));
            for (const Case& c : cases)
            {
                SCOPED_TRACE(std::string(c.layer) + (c.last ? " tail" : " nose"));
                const Grip end = ChainEnd(c.layer, c.last);
                // The ends are looked up again for each case, since the limits of one outline
                // depend on where the other one ends.
                const Grip upperEnd = ChainEnd(kLayerSideUpper, c.last);
                const Grip lowerEnd = ChainEnd(kLayerSideLower, c.last);
                Click(Pixel(end.at));
                ASSERT_EQ(editor()->m_nCommand, kCmdGripDrag);
                EXPECT_TRUE(editor()->m_bLimitX);
                // An end may not move sideways at all: it is held at the x of the nose or tail
                // marker of the side view, for the top outline too.
                EXPECT_DOUBLE_EQ(editor()->m_dMinX, c.last ? st.x : sn.x);
                double lo, hi;
                // The layer names are C strings, so one side is made a std::string; comparing them
                // directly would compare addresses.
                if (std::string(c.layer) == kLayerSideUpper)
                {
                    // The upper end may not go below the lower outline's end, nor rise more than
                    // twice the approximate height above it. With the lower end at -100 and a
                    // height of 150 the range is -100 to 200.
                    lo = lowerEnd.at.y;
                    hi = lo + 2 * project->AltezzaApproxMM;
                }
                else if (std::string(c.layer) == kLayerSideLower)
                {
                    // The same rule seen from the other side: the upper end is the ceiling, and
                    // the floor lies twice the height below it.
                    hi = upperEnd.at.y;
                    lo = hi - 2 * project->AltezzaApproxMM;
                }
                else
                {
                    // The top outline is the right half of the plan view. It may touch the axis
                    // but not cross it, or it would overlap its own mirror.
                    lo = tn.y;
                    hi = lo + 2 * project->LarghezzaApproxMM;
                }
                EXPECT_DOUBLE_EQ(editor()->m_dMinY, lo);
                EXPECT_DOUBLE_EQ(editor()->m_dMaxY, hi);
                // Far up and to the side, then far down: x stays, y stops at the limits.
                for (const QPoint d : {QPoint(300, -2000), QPoint(-300, 2000)})
                {
                    Move(Pixel(end.at) + d);
                    const VERTEX now = *Curves()->FindById(end.id)->GetSplineData()->points.GetAt(end.index);
                    EXPECT_DOUBLE_EQ(now.x, editor()->m_dMinX);
                    // The point is read from the container during the drag, so this checks the
                    // limited position and not that of the cursor, which is 2000 pixels away.
                    EXPECT_GE(now.y, lo - 1e-9);
                    EXPECT_LE(now.y, hi + 1e-9);
                }
                // Esc puts the end back, so that the next case does not start from a moved
                // outline.
                QTest::keyClick(editor(), Qt::Key_Escape);
            }
        });
}

TEST_F(OutlineEditorTest, TopLeftStaysTheMirrorAfterEveryEditUndoAndRedo)
{
    Run(
        [&]
        {
            // The mirror must hold before any edit, or the later checks would say nothing about
            // the editing.
            ExpectMirrored();
            CCadObject* s = Splines(kLayerTopRight)[0];
            const VERTEX inner = *s->GetSplineData()->points.GetAt(1);
            Click(Pixel(inner));
            Move(Pixel(inner) + QPoint(10, -25));
            Click(Pixel(inner) + QPoint(10, -25));
            ExpectMirrored();
            // An added point on the top view.
            s = Splines(kLayerTopRight)[0];
            const CVertexList& pts = s->GetSplineData()->points;
            VERTEX mid;
            ASSERT_TRUE(OnCurve(s, (pts.GetAt(0)->x + pts.GetAt(1)->x) / 2,
                                (pts.GetAt(0)->y + pts.GetAt(1)->y) / 2, &mid));
            QTest::mouseClick(dialog->GetDlgItemAs<QPushButton>(CDialEditOutlines::IDC_ADD_SMOOTH),
                              Qt::LeftButton);
            Click(mid);
            ExpectMirrored();
            // The first undo takes back the added point and the second the drag; the mirror is
            // checked after each, as both sides must change in the same step.
            editor()->Undo();
            ExpectMirrored();
            editor()->Undo();
            ExpectMirrored();
            EXPECT_FALSE(editor()->CanUndo());
            // The button and the menu entry are separate objects and both have to follow the undo
            // state.
            EXPECT_FALSE(dialog->GetDlgItem(CShapeEditorDialog::IDC_UNDO)->isEnabled());
            EXPECT_FALSE(dialog->GetMenuAction(CShapeEditorDialog::ID_UNDO)->isEnabled());
            // One of the two steps is redone, which leaves one to undo and one to redo, so both
            // buttons must be enabled.
            editor()->Redo();
            ExpectMirrored();
            EXPECT_TRUE(dialog->GetDlgItem(CShapeEditorDialog::IDC_UNDO)->isEnabled());
            EXPECT_TRUE(dialog->GetDlgItem(CShapeEditorDialog::IDC_REDO)->isEnabled());
        });
}

TEST_F(OutlineEditorTest, OutlinesWithoutMarkersStillEditWithoutLimits)
{
    // The marker points taken away: no reference lines, no drag limits, no mirror.
    for (int i = Curves()->GetSize() - 1; i >= 0; --i)
        if (Curves()->GetAt(i)->type == CAD_OBJ_POINT)
            Curves()->RemoveAt(i);
    Run(
        [&]
        {
            // The editor's own container holds the reference lines it draws from the markers, so
            // it is empty without them.
            EXPECT_EQ(editor()->m_pOwnCurves->GetSize(), 0);
            const VERTEX end = ChainEnd(kLayerSideUpper, false).at;
            Click(Pixel(end));
            ASSERT_EQ(editor()->m_nCommand, kCmdGripDrag);
            // This same end has limits when the markers exist; without them there is no x to hold
            // it at, and the drag must go on freely instead of failing.
            EXPECT_FALSE(editor()->m_bLimitX);
            EXPECT_FALSE(editor()->m_bLimitY);
            Move(Pixel(end) + QPoint(20, -20));
            Click(Pixel(end) + QPoint(20, -20));
            EXPECT_TRUE(editor()->CanUndo());
            // The whole drag is a single undo step, so one call leaves nothing more to undo.
            editor()->Undo();
            EXPECT_FALSE(editor()->CanUndo());
        });
}

TEST_F(OutlineEditorTest, TheFormersBoxShowsWithTwoFormersAndTogglesTheLayer)
{
    Run(
        [&]
        {
            auto* box = dialog->GetDlgItemAs<QCheckBox>(CDialEditOutlines::IDC_SHOW_FORMERS);
            ASSERT_TRUE(box);
            // The box is only offered from two formers on, so the project must have them for the
            // first half of the test.
            ASSERT_GE(project->Formers.GetSize(), 2);
            EXPECT_TRUE(box->isVisible());
            // The box starts unchecked; the clicks below turn the layer on and then off again.
            EXPECT_FALSE(box->isChecked());
            const int l = Curves()->GetLayers()->FindByName(kLayerFormers);
            box->click();
            EXPECT_TRUE(Curves()->GetLayerRecord(l)->on);
            box->click();
            EXPECT_FALSE(Curves()->GetLayerRecord(l)->on);
        });
    // Removes formers from the end until one is left, which is just below the number that makes
    // the box appear.
    while (project->Formers.GetSize() > 1)
        project->Formers.RemoveAt(project->Formers.GetSize() - 1);
    // A second Run builds a new dialog on the shortened list, so the box is tested as the dialog
    // opens.
    Run([&] { EXPECT_FALSE(dialog->GetDlgItem(CDialEditOutlines::IDC_SHOW_FORMERS)->isVisible()); });
}

TEST_F(OutlineEditorTest, LettersReachTheButtonsAndAltIsSwallowed)
{
    Run(
        [&]
        {
            // The focus is on the drawing and not on a button, so the letters have to be passed on
            // from there to the buttons they belong to.
            editor()->setFocus();
            QTest::keyClick(editor(), Qt::Key_A);
            EXPECT_EQ(editor()->m_nCommand, CChildViewOutlines::kCmdAddSmooth);
            // With Alt the letter must do nothing: the command that was running stays. The plain Q
            // after it replaces that command without an Esc in between.
            QTest::keyClick(editor(), Qt::Key_D, Qt::AltModifier);
            EXPECT_EQ(editor()->m_nCommand, CChildViewOutlines::kCmdAddSmooth);
            QTest::keyClick(editor(), Qt::Key_Q);
            EXPECT_EQ(editor()->m_nCommand, kCmdMeasure);
        });
}

TEST_F(OutlineEditorTest, TheSeamRunsTheDialog)
{
    InstallShapeEditorDialogs();
    ASSERT_TRUE(static_cast<bool>(ShapeEditorDialogs().editOutlines));
    // The call below blocks until its dialog closes, so the click is queued beforehand and runs
    // inside the dialog's own event loop. The dialog is created out of the test's reach and has to
    // be found among the top-level windows.
    QTimer::singleShot(0,
                       []
                       {
                           for (QWidget* w : QApplication::topLevelWidgets())
                               if (auto* d = qobject_cast<CDialEditOutlines*>(w); d && d->isVisible())
                                   d->GetDlgItemAs<QPushButton>(IDOK)->click();
                       });
    EXPECT_EQ(ShapeEditorDialogs().editOutlines(*project), IDOK);
    // The seam is global, so it is emptied again for the tests that follow.
    ShapeEditorDialogs().editOutlines = {};
}

TEST_F(OutlineEditorTest, PictureInADrag)
{
    Run(
        [&]
        {
            const VERTEX inner = *Splines(kLayerSideUpper)[0]->GetSplineData()->points.GetAt(1);
            // The drag is left open while the picture is taken, so that it shows the grip on its
            // way. Esc then takes the move back.
            Click(Pixel(inner));
            Move(Pixel(inner) + QPoint(20, -30));
            EXPECT_TRUE(SaveShot(dialog.get(), "shapeeditor_490_drag.png"));
            QTest::keyClick(editor(), Qt::Key_Escape);
        });
}
} // namespace
