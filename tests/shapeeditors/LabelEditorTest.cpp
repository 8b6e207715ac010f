// The label editor (dialog 546) on a small cutting sheet: polar snapping, dragging a label,
// deleting one by its grip (and refusing an ambiguous click), undo, Esc, OK and Cancel.
#include "ModalRun.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectData.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/CadTextData.h"
#include "drawing/GVKCurves.h"
#include "partdialogs/ShapeEditorSeams.h"
#include "platform/afx/MemFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "shapeeditors/ChildViewLabels.h"
#include "shapeeditors/DialEditLabels.h"
#include "shapeeditors/ShapeEditors.h"
#include "styles/TextStyle.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace
{
constexpr double kPi = std::numbers::pi;

// Saves the whole container into memory, so that a test can compare two states of a sheet with one
// equality. Both flags are the same in every call, which keeps two results comparable.
std::vector<BYTE> ContainerBytes(CGVKCurves* c)
{
    CMemFile f(1024);
    c->Save(&f, FALSE, FALSE);
    const BYTE* data = f.GetData();
    // The range constructor copies the bytes out before f, which owns the buffer behind data, is
    // destroyed at the end of the function.
    return {data, data + f.GetLength()};
}

// Saves the options the tests change and puts them back.
class PolarOptions
{
public:
    // Takes the current global options in the initialiser list, before the test body can write to
    // them. Declare the object first in a test: its destructor then also runs when an assertion
    // leaves the body early.
    PolarOptions()
        : m_offset(g_Opzioni.m_dPolarSnapOffset), m_step(g_Opzioni.m_dPolarSnapStep),
          m_extra(g_Opzioni.m_bPolarSnapUsaAltriAngoli), m_angles(g_Opzioni.m_PolarSnapAltriAngoli)
    {
    }
    ~PolarOptions()
    {
        g_Opzioni.m_dPolarSnapOffset = m_offset;
        g_Opzioni.m_dPolarSnapStep = m_step;
        g_Opzioni.m_bPolarSnapUsaAltriAngoli = m_extra;
        g_Opzioni.m_PolarSnapAltriAngoli = m_angles;
    }

private:
    double m_offset, m_step;
    int m_extra;
    CVertexList m_angles;
};

// One row of the snapping table. Angles are in radians. The limit is a length in drawing units,
// compared with the arc between P and the nearest ray, so the same angle may snap at a short
// distance and not at a long one.
struct PolarCase
{
    const char* name;
    double offset;
    double step;
    std::vector<double> extra; // extra angles in radians, used when not empty
    double distance;           // |P - A|
    double angle;              // direction of P from A
    double limit;
    int expected;
    double snappedAngle; // when expected is 1
};

// With a step of 45 degrees and a distance of 100, an angle of 0.019 lies 1.9 beside the 0 ray and
// snaps under the limit of 2.0, while 0.021 lies 2.1 beside it and does not. With an offset of
// 0.1, the direction 0 is 10 away from the nearest ray and is left alone. The step of 1e-8 must
// give no snap, although rays that dense would pass close to any point.
TEST(PolarSnap, CasesOfTheRays)
{
    PolarOptions saved;
    const double step45 = kPi / 4;
    // Arc length beside the 0 ray at distance 100: 100 * angle.
    const std::vector<PolarCase> cases = {
        {"near the 0 ray", 0, step45, {}, 100, 0.01, 2.0, 1, 0.0},
        {"just below 0 wraps to 0", 0, step45, {}, 100, -0.01, 2.0, 1, 0.0},
        {"near 45 degrees", 0, step45, {}, 100, step45 + 0.015, 2.0, 1, step45},
        {"far from every ray", 0, step45, {}, 100, 0.3, 2.0, 0, 0},
        {"offset moves the rays", 0.1, step45, {}, 100, 0.11, 2.0, 1, 0.1},
        {"offset: the plain ray is no longer one", 0.1, step45, {}, 100, 0.0, 2.0, 0, 0},
        {"arc at 0.95 of the limit snaps", 0, step45, {}, 100, 0.019, 2.0, 1, 0.0},
        {"arc at 1.05 of the limit does not", 0, step45, {}, 100, 0.021, 2.0, 0, 0},
        {"an extra angle nearer than the step ray", 0, step45, {0.3}, 100, 0.29, 2.0, 1, 0.3},
        {"an extra angle farther loses", 0, step45, {0.3}, 100, 0.005, 2.0, 1, 0.0},
        {"tiny step", 0, 1e-8, {}, 100, 0.01, 2.0, 0, 0},
        {"zero distance", 0, step45, {}, 0, 0.01, 2.0, 0, 0},
        {"near 2 pi from below", 0, step45, {}, 100, 2 * kPi - 0.01, 2.0, 1, 0.0},
    };
    // The options are global, so every round writes all four of them and empties the angle list;
    // otherwise the 0.3 of one row would still attract the points of the next.
    for (const PolarCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_Opzioni.m_dPolarSnapOffset = c.offset;
        g_Opzioni.m_dPolarSnapStep = c.step;
        g_Opzioni.m_bPolarSnapUsaAltriAngoli = c.extra.empty() ? 0 : 1;
        g_Opzioni.m_PolarSnapAltriAngoli.RemoveAll();
        for (double a : c.extra)
            g_Opzioni.m_PolarSnapAltriAngoli.AddVertex(a, 0, 1);
        // The anchor lies away from the origin, so a snap that measured its angle from (0, 0)
        // would fail the rows that expect one.
        const VERTEX anchor{10, -5, 0, 0};
        VERTEX p{anchor.x + c.distance * std::cos(c.angle), anchor.y + c.distance * std::sin(c.angle), 0, 0};
        const VERTEX before = p;
        EXPECT_EQ(PolarSnapPoint(&p, anchor, c.limit), c.expected);
        if (c.expected)
        {
            // Snapping turns P about the anchor: the radius stays and the angle becomes that of
            // the ray.
            EXPECT_NEAR(std::hypot(p.x - anchor.x, p.y - anchor.y), c.distance, 1e-9) << "the distance stays";
            EXPECT_NEAR(p.x, anchor.x + c.distance * std::cos(c.snappedAngle), 1e-9);
            EXPECT_NEAR(p.y, anchor.y + c.distance * std::sin(c.snappedAngle), 1e-9);
        }
        else
        {
            // Exact equality is meant here: a refused snap must not write to the point, not even a
            // rounded copy of it.
            EXPECT_EQ(p.x, before.x);
            EXPECT_EQ(p.y, before.y);
        }
    }
}

// At distance 100 and angle 0.29 the listed angle 0.3 is an arc of 1 away, inside the limit of 2,
// and the table above expects a snap for it. The nearest step ray is 29 away. A result of 0
// therefore shows that the switch, and not the distance, decided.
TEST(PolarSnap, ExtraAnglesAreIgnoredWhenSwitchedOff)
{
    PolarOptions saved;
    g_Opzioni.m_dPolarSnapOffset = 0;
    g_Opzioni.m_dPolarSnapStep = kPi / 4;
    g_Opzioni.m_PolarSnapAltriAngoli.RemoveAll();
    g_Opzioni.m_PolarSnapAltriAngoli.AddVertex(0.3, 0, 1);
    g_Opzioni.m_bPolarSnapUsaAltriAngoli = 0;
    VERTEX p{100 * std::cos(0.29), 100 * std::sin(0.29), 0, 0};
    EXPECT_EQ(PolarSnapPoint(&p, VERTEX{}, 2.0), 0);
}

// NaN and infinity must be refused, but 1e300 is an ordinary finite number and has to snap: with y
// = 1 it lies an arc of about 1 beside the 0 ray.
TEST(PolarSnap, NonFiniteInputLeavesThePoint)
{
    PolarOptions saved;
    g_Opzioni.m_dPolarSnapOffset = 0;
    g_Opzioni.m_dPolarSnapStep = kPi / 4;
    struct Bad
    {
        double x;
        int expected;
    };
    // The square of 1e300 overflows a double, so this row also fails if the distance is taken from
    // plain squares.
    for (const Bad& b : {Bad{NAN, 0}, Bad{static_cast<double>(INFINITY), 0}, Bad{1e300, 1}})
    {
        VERTEX p{b.x, 1, 0, 0};
        EXPECT_EQ(PolarSnapPoint(&p, VERTEX{}, 2.0), b.expected) << b.x;
        if (b.expected)
        {
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            // The tolerance grows with x, because the rounding error of a rotated point is
            // proportional to its distance from the anchor.
            EXPECT_LT(std::fabs(p.y), 1e-12 * b.x) << "onto the 0 ray";
        }
        else
            EXPECT_EQ(p.y, 1.0);
    }
}

// A sheet: its frame on layer 0 and labels on "Labels".
struct Sheet
{
    // Without withLabels the texts land on layer 0 and no layer named "Labels" is added. Texts are
    // numbered from 1 and indices from 0, so Label(0) is the text "#1".
    Sheet(bool withLabels, std::vector<VERTEX> at)
    {
        drawing = std::make_unique<CCadDrawing>();
        drawing->SetCurves("", std::make_unique<CGVKCurves>());
        CGVKCurves* c = drawing->curves.get();
        CCadObject* frame = c->AddNew();
        frame->SetRectangle(VERTEX{0, 0, 0, 0}, 400, 250, 0, 0);
        const int layer = withLabels ? c->GetLayers()->Add(CCadLayer("Labels"), FALSE) : 0;
        const CTextStyle style;
        int n = 1;
        for (const VERTEX& v : at)
        {
            CCadObject* t = c->AddNew();
            CString text;
            text.Format("#%d", n++);
            t->SetText(text, v, 0.0, 0.0, 2, 10.0, style);
            t->SetLayer(static_cast<short>(layer));
            // Ids are kept instead of pointers, because accepting the dialog removes a deleted
            // label from the container and a stored pointer would then dangle.
            ids.push_back(t->id);
        }
        c->RecalcExtents(FALSE);
    }
    CGVKCurves* Curves() const { return drawing->curves.get(); }
    // Looks the label up afresh on each call. The result is null once the label has been purged,
    // so use it after OK only for labels that were kept.
    CCadObject* Label(size_t i) const { return Curves()->FindById(ids[i]); }
    std::unique_ptr<CCadDrawing> drawing;
    std::vector<int> ids;
};

// Runs the real dialog modally and plays mouse and key events into it. Message boxes are answered
// by the handler, which records the text and returns the current answer, so no test waits for a
// user.
class LabelEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return answer;
            });
    }
    // The dialog goes while the handler is still installed. The handler captures this, so it has
    // to be removed before the fixture is destroyed.
    void TearDown() override
    {
        dialog.reset();
        SetMessageBoxHandler({});
    }
    // Builds a new dialog, runs it and returns its modal result. The dialog stays alive after the
    // return, until the next Run or TearDown.
    INT_PTR Run(CCadDrawing* d, std::function<void()> actions)
    {
        dialog = std::make_unique<CDialEditLabels>(d);
        // A fixed size gives the same fitted zoom for the same sheet, and the tests work in pixels
        // of that zoom.
        dialog->resize(1000, 620);
        return RunModal(*dialog,
                        [this, actions]
                        {
                            // Pending layout and paint work is finished before the actions start,
                            // so that the pixel positions they ask for belong to the view as it is
                            // shown.
                            QApplication::processEvents();
                            editor()->viewport()->repaint();
                            actions();
                        });
    }
    CChildViewLabels* editor() const { return dialog->GetLabelEditor(); }
    // Converts with the current zoom and scroll position, so call it inside Run and again after
    // either changes. The result is in whole pixels and loses the fraction of the world point.
    QPoint Pixel(VERTEX v) const
    {
        int x = 0, y = 0;
        editor()->WorldToClient(v.x, v.y, &x, &y);
        return {x, y};
    }
    void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QWidget* vp = editor()->viewport();
        // Qt separates the button that caused the event from those held after it: a press carries
        // the left button in both, a release only in the first, a move only in the second.
        // sendEvent delivers at once, so the effect can be checked on the next line.
        QMouseEvent e(type, QPointF(p), QPointF(vp->mapToGlobal(p)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    }
    void Move(QPoint p, Qt::MouseButtons buttons = Qt::NoButton)
    {
        Send(QEvent::MouseMove, p, Qt::NoButton, buttons);
    }
    void Click(QPoint p)
    {
        // The cursor is moved there first, as a real mouse would be, so that hover state and
        // coordinates are up to date when the press arrives.
        Move(p);
        Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    void Escape() { QTest::keyClick(editor(), Qt::Key_Escape); }
    // Valid for text objects only, because it dereferences their text data.
    static VERTEX Insertion(CCadObject* o) { return o->GetTextData()->insertion; }

    std::unique_ptr<CDialEditLabels> dialog;
    std::vector<std::string> messages;
    int answer = IDYES;
};

TEST_F(LabelEditorTest, OpensWithOnlyTheLabelsSelected)
{
    Sheet sheet(true, {{50, 50, 0, 0}, {200, 120, 0, 0}});
    Run(sheet.drawing.get(),
        [&]
        {
            EXPECT_EQ(dialog->windowTitle(), QString("Adjust the Labels position or remove some of them"));
            EXPECT_TRUE(sheet.Label(0)->IsSelected());
            EXPECT_TRUE(sheet.Label(1)->IsSelected());
            // The frame is the object that matters here: it shares the sheet with the labels and
            // must stay unselected.
            for (CCadObject* o : *sheet.Curves())
                EXPECT_FALSE(o->type != CAD_OBJ_TEXT && o->IsSelected());
            EXPECT_EQ(editor()->m_strStatus, LoadResString(64391));
            EXPECT_EQ(editor()->m_nTransparency, -1);
            EXPECT_FALSE(dialog->GetDlgItem(CShapeEditorDialog::IDC_UNDO)->isEnabled());
            for (UINT id : {33152u, 33227u, 32799u, 32773u, 32774u, 32775u, 32791u})
                EXPECT_NE(dialog->GetMenuAction(id), nullptr) << id;
            EXPECT_NE(dialog->GetDlgItem(CDialEditLabels::IDC_DELETE_LABEL), nullptr);
        });
}

// The text sits on layer 0, so it is an ordinary text to the editor and must survive both a drag
// and a delete. The test ends with OK, so the unchanged bytes cannot come from Cancel restoring
// the sheet.
TEST_F(LabelEditorTest, WithoutTheLabelsLayerNothingMovesOrGoes)
{
    Sheet sheet(false, {{50, 50, 0, 0}});
    const std::vector<BYTE> before = ContainerBytes(sheet.Curves());
    const VERTEX at = Insertion(sheet.Label(0));
    const INT_PTR r = Run(sheet.drawing.get(),
                          [&]
                          {
                              EXPECT_FALSE(sheet.Label(0)->IsSelected());
                              // A drag from the text's grip moves nothing.
                              const QPoint p = Pixel(at);
                              Move(p);
                              Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
                              Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
                              Move(p + QPoint(40, 30));
                              // In this editor one click picks a grip up and a second one drops
                              // it. This is the click that would have completed the move.
                              Click(p + QPoint(40, 30));
                              dialog->OnCommand(CDialEditLabels::ID_DELETE_LABEL);
                              // The delete command is running now and the click is exactly on the
                              // text, so the layer is what protects it.
                              Click(p);
                              EXPECT_FALSE(editor()->CanUndo());
                              dialog->findChild<QPushButton*>(QString::number(IDOK))->click();
                          });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(Insertion(sheet.Label(0)).x, at.x);
    EXPECT_FALSE(sheet.Label(0)->IsErased());
    EXPECT_EQ(ContainerBytes(sheet.Curves()), before);
}

TEST_F(LabelEditorTest, DragMovesALabelAndUndoPutsItBack)
{
    Sheet sheet(true, {{50, 50, 0, 0}, {200, 120, 0, 0}});
    const VERTEX at = Insertion(sheet.Label(0));
    Run(sheet.drawing.get(),
        [&]
        {
            const QPoint p = Pixel(at);
            Click(p);
            // The button is already up again at this point; the drag goes on until the next click.
            EXPECT_EQ(editor()->m_nCommand, kCmdGripDrag);
            const QPoint q = p + QPoint(60, 0);
            Move(q);
            Click(q);
            EXPECT_EQ(editor()->m_nCommand, kCmdNone);
            // The label takes the world position of the cursor. The expected value comes from the
            // pixel q itself, because Pixel rounded the start point and adding a scaled 60 pixels
            // to it would carry that error.
            VERTEX w{};
            editor()->ClientToWorld(q.x(), q.y(), &w.x, &w.y);
            EXPECT_NEAR(Insertion(sheet.Label(0)).x, w.x, 1e-6);
            EXPECT_NEAR(Insertion(sheet.Label(1)).x, 200, 1e-9) << "the other label stays";
            EXPECT_TRUE(editor()->CanUndo());
            dialog->OnCommand(CShapeEditorDialog::ID_UNDO);
            EXPECT_NEAR(Insertion(sheet.Label(0)).x, at.x, 1e-9);
            EXPECT_TRUE(sheet.Label(0)->IsSelected()) << "selectable again after undo";
        });
}

TEST_F(LabelEditorTest, DeleteByGripThenUndoThenCancelRestores)
{
    Sheet sheet(true, {{50, 50, 0, 0}, {200, 120, 0, 0}});
    const std::vector<BYTE> before = ContainerBytes(sheet.Curves());
    const INT_PTR r = Run(sheet.drawing.get(),
                          [&]
                          {
                              // Starts the command through the button's id, while the other tests
                              // use ID_DELETE_LABEL; both must lead to the same command.
                              dialog->OnCommand(CDialEditLabels::IDC_DELETE_LABEL);
                              EXPECT_EQ(editor()->m_strStatus, LoadResString(64392));
                              Click(Pixel(Insertion(sheet.Label(1))));
                              // A deleted label is only marked as erased while the dialog is open,
                              // which is what lets undo bring back the same object.
                              EXPECT_TRUE(sheet.Label(1)->IsErased());
                              EXPECT_FALSE(sheet.Label(0)->IsErased());
                              EXPECT_EQ(editor()->m_nCommand, kCmdNone) << "the command is over";
                              EXPECT_EQ(editor()->m_strStatus, LoadResString(64391));
                              dialog->OnCommand(CShapeEditorDialog::ID_UNDO);
                              EXPECT_FALSE(sheet.Label(1)->IsErased());
                              EXPECT_TRUE(sheet.Label(1)->IsSelected());
                              // The deletion is made again before cancelling, so that Cancel has a
                              // real change to take back.
                              dialog->OnCommand(CShapeEditorDialog::ID_REDO);
                              EXPECT_TRUE(sheet.Label(1)->IsErased());
                              answer = IDNO;
                              dialog->findChild<QPushButton*>(QString::number(IDCANCEL))->click();
                              EXPECT_TRUE(dialog->isVisible()) << "No keeps the dialog";
                              answer = IDYES;
                              dialog->findChild<QPushButton*>(QString::number(IDCANCEL))->click();
                          });
    EXPECT_EQ(r, IDCANCEL);
    // Two questions were asked, one answered with No and one with Yes. The check is fatal because
    // messages[0] is read next.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], LoadResString(64072).GetString());
    EXPECT_EQ(ContainerBytes(sheet.Curves()), before) << "the sheet as it was opened";
}

TEST_F(LabelEditorTest, OkKeepsADeleteForGood)
{
    Sheet sheet(true, {{50, 50, 0, 0}, {200, 120, 0, 0}});
    const int kept = sheet.ids[0];
    const INT_PTR r = Run(sheet.drawing.get(),
                          [&]
                          {
                              dialog->OnCommand(CDialEditLabels::ID_DELETE_LABEL);
                              Click(Pixel(Insertion(sheet.Label(1))));
                              dialog->findChild<QPushButton*>(QString::number(IDOK))->click();
                          });
    EXPECT_EQ(r, IDOK);
    // OK takes the erased label out of the container, so its id is no longer found; before OK it
    // would still be there with its erased mark.
    EXPECT_EQ(sheet.Curves()->FindById(sheet.ids[1]), nullptr) << "purged";
    ASSERT_NE(sheet.Curves()->FindById(kept), nullptr);
    EXPECT_FALSE(sheet.Curves()->FindById(kept)->IsSelected());
}

TEST_F(LabelEditorTest, AmbiguousOrEmptyDeleteClickKeepsWaiting)
{
    // Two labels one world unit apart: at the fitted zoom both grips are under the click.
    Sheet sheet(true, {{100, 100, 0, 0}, {100.5, 100, 0, 0}, {300, 200, 0, 0}});
    Run(sheet.drawing.get(),
        [&]
        {
            // The click at 100.25 is 0.25 from both labels. If a grip did not reach that far at
            // this zoom, the click would hit nothing and the test would not cover the ambiguous
            // case.
            ASSERT_GT(editor()->PixelsToWorld(g_Opzioni.m_iGripSizePixel), 0.5);
            dialog->OnCommand(CDialEditLabels::ID_DELETE_LABEL);
            Click(Pixel({100.25, 100, 0, 0}));
            // This point is more than 150 units from each label, so it is the empty click.
            Click(Pixel({20, 230, 0, 0}));
            for (size_t i = 0; i < 3; ++i)
                EXPECT_FALSE(sheet.Label(i)->IsErased()) << i;
            // Neither click ends the command: the user can try again without pressing the button a
            // second time.
            EXPECT_EQ(editor()->m_nCommand, CChildViewLabels::kCmdDeleteLabel);
            EXPECT_EQ(editor()->m_strStatus, LoadResString(64392));
            EXPECT_FALSE(editor()->CanUndo());
            Escape();
            EXPECT_TRUE(dialog->isVisible()) << "Esc never closes";
            EXPECT_EQ(editor()->m_nCommand, kCmdNone);
            EXPECT_EQ(editor()->m_strStatus, LoadResString(64391));
        });
}

TEST_F(LabelEditorTest, InstalledEditorAndItsPicture)
{
    // The entry is emptied first, so that the check below proves that the install call filled it.
    ShapeEditorDialogs().editLabels = nullptr;
    InstallShapeEditorDialogs();
    ASSERT_TRUE(static_cast<bool>(ShapeEditorDialogs().editLabels));
    Sheet sheet(true, {{50, 50, 0, 0}, {200, 120, 0, 0}, {320, 60, 0, 0}});
    Run(sheet.drawing.get(),
        [&]
        {
            dialog->OnCommand(CDialEditLabels::ID_DELETE_LABEL);
            // The picture is taken with the delete command running and the cursor on a label. The
            // events are processed before the grab so that a pending repaint is included.
            Move(Pixel(Insertion(sheet.Label(1))));
            QApplication::processEvents();
            QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
            const QPixmap shot = dialog->grab();
            ASSERT_FALSE(shot.isNull());
            shot.save(QString(HOLLAM_GALLERY_OUTPUT) + "dial_edit_labels.png");
            shot.save("/tmp/dial_edit_labels.png");
        });
}
} // namespace
