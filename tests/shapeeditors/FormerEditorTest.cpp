// The former editor window in its placement view on the box project: position and radius
// handles picked, moved with the live preview and dropped, their limits, arithmetic and
// balloon texts, insertion, Esc, and the former history around each change.
#include "BoxFixture.h"
#include "ModalRun.h"

#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "project/ControlPoints.h"
#include "project/Ordinata.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"
#include "shapeeditors/ChildViewOrdinate.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Sets the editor view on a bare host widget, without the dialog, over a freshly loaded box
// project. Tests send mouse events to its viewport and read the view's public state and the
// project; selected collects the former named by the view at each ended drag.
class FormerEditorTest : public BoxProjectTest
{
protected:
    void SetUp() override
    {
        BoxProjectTest::SetUp();
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
        m_savedUnits = g_pUnitHelper;
        g_pUnitHelper = &units;
        project = LoadBox();
        ASSERT_TRUE(project);
        ASSERT_TRUE(project->UpdateFormers(true, -1));
        project->ResetFormersUndo(100);
        host.resize(1000, 640);
        // A child of host, yet deleted by hand in TearDown(): it points at the project, which goes
        // right after it.
        view = new CChildViewOrdinate(&host);
        view->setGeometry(0, 0, 1000, 640);
        view->m_pProject = project.get();
        view->m_nTransparency = 128;
        // The host's part: when a drag ends, the view names the former to select, and it is read
        // at that moment.
        view->m_notify = [this](UINT m)
        {
            if (m == kMsgGripDragEnded)
                selected.push_back(view->m_nFormerToSelect);
        };
        host.show();
        // The window must be laid out before ZoomFit(), which fits the drawing to the viewport.
        QApplication::processEvents();
        view->ZoomFit();
        view->ResetCommand(false, true, true);
    }
    void TearDown() override
    {
        delete view;
        project.reset();
        g_pUnitHelper = m_savedUnits;
        SetMessageBoxHandler({});
        BoxProjectTest::TearDown();
    }
    CGVKCurves* Curves() const { return project->GetOutlineDrawing()->curves.get(); }
    // The handle of a role of the former at the index; null when there is none.
    CCadObject* Handle(int index, int role) const
    {
        const int id = project->Formers.GetAt(index)->Id;
        const short layer = static_cast<short>(Curves()->GetLayers()->FindByName("CONTROL_LINES"));
        // links[1] holds the former's Id, not its index, and links[2] the role: -1 for the
        // position handle, 0 to 3 for the radii in the order of m_RaggioPerc. The layer test
        // leaves out points on other layers.
        for (CCadObject* o : *Curves())
            if (o->type == CAD_OBJ_POINT && o->layer == layer && o->links[1] == id && o->links[2] == role)
                return o;
        return nullptr;
    }
    static VERTEX At(CCadObject* o)
    {
        CVertexList g;
        o->GetGripPoints(&g, TRUE);
        return *g.GetAt(0);
    }
    // Gives whole pixels, so a click can land a little beside v. Tests needing the exact place
    // read m_ptCurrent after the move.
    QPoint Pixel(VERTEX v) const
    {
        int x, y;
        view->WorldToClient(v.x, v.y, &x, &y);
        return {x, y};
    }
    // sendEvent() delivers at once, so the effect of an event can be checked on the next line.
    void Send(QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons bs)
    {
        QWidget* vp = view->viewport();
        QMouseEvent e(type, QPointF(p), QPointF(vp->mapToGlobal(p)), b, bs, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    }
    // No button is held, even during a drag: one click picks a handle up and the next one drops
    // it.
    void Move(QPoint p) { Send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }
    // Moves first, as a real mouse would, so that the view knows the place before the press.
    void Click(QPoint p)
    {
        Move(p);
        Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    // Seven numbers for each former in one row. The tests compare such lists exactly, because an
    // unchanged former must have the very same values.
    std::vector<double> Values() const
    {
        std::vector<double> v;
        for (int i = 0; i < project->Formers.GetSize(); ++i)
        {
            const COrdinata* f = project->Formers.GetAt(i);
            v.insert(v.end(), {f->PosPerc, f->m_RaggioPerc[0], f->m_RaggioPerc[1], f->m_RaggioPerc[2],
                               f->m_RaggioPerc[3], f->SlantAngle, f->OffsetYPuntoRaccordoPerc});
        }
        return v;
    }
    std::unique_ptr<CProgetto> project;
    QWidget host;
    CChildViewOrdinate* view = nullptr;
    std::vector<int> selected;
    CDialUnitaMisura units;
    CDialUnitaMisura* m_savedUnits = nullptr;
};

// Former 1 is dragged far to the right and must stop at former 2. Three formers are needed, so
// that it has a neighbour on both sides.
TEST_F(FormerEditorTest, PositionHandleStopsAtTheNeighboursAndUndoRestoresIt)
{
    ASSERT_GE(project->Formers.GetSize(), 3);
    CCadObject* h = Handle(1, -1);
    ASSERT_TRUE(h);
    const double before = project->Formers.GetAt(1)->PosPerc;
    const double next = project->Formers.GetAt(2)->PosPerc;
    const double prev = project->Formers.GetAt(0)->PosPerc;
    Click(Pixel(At(h)));
    ASSERT_EQ(view->m_nClickState, CChildViewOrdinate::kStepDragging);
    VERTEX sn, st, tn, tt;
    ASSERT_TRUE(Curves()->GetOutlineEndPoints(&sn, &st, &tn, &tt));
    // PosPerc is a fraction of LunghezzaMM counted from sn.x: with a length of 1000, a neighbour
    // at 0.25 puts the limit 250 past sn.x.
    EXPECT_NEAR(view->m_dMinX, sn.x + prev * project->LunghezzaMM, 1e-9);
    EXPECT_NEAR(view->m_dMaxX, sn.x + next * project->LunghezzaMM, 1e-9);
    // Far right: stops at the next former; the list does not change before the drop.
    const QPoint far = Pixel(At(h)) + QPoint(800, 0);
    Move(far);
    EXPECT_DOUBLE_EQ(project->Formers.GetAt(1)->PosPerc, before);
    // Index 1 is shown as number 2, and the text must begin with it.
    EXPECT_EQ(view->m_strBalloon.Find(FormatString(LoadResString(64140).GetString(), 2)), 0)
        << view->m_strBalloon.GetString();
    EXPECT_GE(view->m_strBalloon.Find(LoadResString(64141)), 0);
    Click(far);
    EXPECT_NEAR(project->Formers.GetAt(1)->PosPerc, next, 1e-12);
    ASSERT_EQ(selected, std::vector<int>{1});
    EXPECT_EQ(view->m_nClickState, 0);
    ASSERT_TRUE(project->CanUndoFormers());
    project->UndoFormers();
    EXPECT_DOUBLE_EQ(project->Formers.GetAt(1)->PosPerc, before);
}

// Drags each radius handle of the middle former to the centre of its range and works out by hand
// the fraction the drop must store. Drops are not undone between roles, so each role starts from
// the former as the previous drop left it.
TEST_F(FormerEditorTest, RadiusHandlesFromTheOutlinesTurnTheDropIntoFractions)
{
    struct Case
    {
        int role;
        UINT text;
    };
    const Case cases[] = {{0, 64142}, {1, 64143}, {2, 64144}, {3, 64145}};
    const int index = 2;
    int dragged = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.role);
        ASSERT_TRUE(project->UpdateFormers(true, -1));
        view->ResetCommand(false, true, true);
        CCadObject* h = Handle(index, c.role);
        if (!h)
            continue; // an interpolated radius has no handle
        const COrdinata& f = *project->Formers.GetAt(index);
        const std::vector<double> before = Values();
        Click(Pixel(At(h)));
        ASSERT_EQ(view->m_nClickState, CChildViewOrdinate::kStepDragging);
        EXPECT_DOUBLE_EQ(view->m_dMinX, view->m_dMaxX) << "x is fixed at the former";
        // The middle of the allowed range.
        const double y = (view->m_dMinY + view->m_dMaxY) / 2;
        Move(Pixel(VERTEX{view->m_dMinX, y, 1}));
        EXPECT_EQ(Values(), before) << "the preview leaves the list unchanged";
        EXPECT_GE(view->m_strBalloon.Find(LoadResString(c.text)), 0) << view->m_strBalloon.GetString();
        // The view's own point is used, since the pixel the mouse went to is not exactly y.
        const double yDrop = view->m_ptCurrent.y;
        VERTEX sn, st, tn, tt;
        ASSERT_TRUE(Curves()->GetOutlineEndPoints(&sn, &st, &tn, &tt));
        const double height = f.YUpperMM - f.YLowerMM;
        // Roles 0 and 1 measure down from the upper edge, 2 and 3 up from the lower one; 0 and 2
        // start from tn and the half widths, 1 and 3 from sn and the heights. With sn.y 0,
        // YUpperMM 60 and YLowerMM -40, a drop of role 1 at 35 gives 25, and 25 / 100 is 0.25.
        const double v[4] = {tn.y + f.HalfWidthUpperMM - yDrop, sn.y + f.YUpperMM - yDrop,
                             yDrop - (tn.y - f.HalfWidthLowerMM), yDrop - (sn.y + f.YLowerMM)};
        const double divisor[4] = {f.HalfWidthUpperMM, height, f.HalfWidthLowerMM, height};
        const double expected = v[c.role] / divisor[c.role];
        EXPECT_GE(view->m_strBalloon.Find(CChildViewOrdinate::LengthText(v[c.role], &expected)), 0)
            << view->m_strBalloon.GetString();
        Click(Pixel(VERTEX{view->m_dMinX, y, 1}));
        EXPECT_NEAR(project->Formers.GetAt(index)->m_RaggioPerc[c.role], expected, 1e-9);
        ++dragged;
    }
    // Keeps the skipped roles from letting the test pass with nothing dragged.
    EXPECT_GE(dragged, 2) << "the box's middle former has its radius handles";
}

// Abandons a drag in the middle. The object count is taken before the pick, because picking takes
// handles out of the drawing, and the abort must leave the formers, the drawing and the history as
// they were.
TEST_F(FormerEditorTest, EscWhilePickedRebuildsTheDrawingFromUnchangedFormers)
{
    CCadObject* h = Handle(1, -1);
    ASSERT_TRUE(h);
    const std::vector<double> before = Values();
    const int count = Curves()->GetSize();
    Click(Pixel(At(h)));
    Move(Pixel(At(h)) + QPoint(30, 0));
    view->AbortCommand();
    EXPECT_EQ(Values(), before);
    EXPECT_EQ(Curves()->GetSize(), count) << "the handles taken out for the drag are back";
    EXPECT_EQ(view->m_nClickState, 0);
    EXPECT_FALSE(project->CanUndoFormers());
}

TEST_F(FormerEditorTest, WithThePreviewOffOnlyTheHandleMoves)
{
    view->m_bDraggingPreview = 0;
    CCadObject* h = Handle(2, 1);
    ASSERT_TRUE(h);
    const int shapes = Curves()->CountOfType(CAD_OBJ_POLYLINE) + Curves()->CountOfType(CAD_OBJ_SMART_SHAPE);
    const std::vector<double> before = Values();
    Click(Pixel(At(h)));
    Move(Pixel(At(h)) + QPoint(0, 15));
    EXPECT_EQ(Values(), before);
    EXPECT_FALSE(view->m_strBalloon.IsEmpty()) << "the value is shown all the same";
    EXPECT_EQ(Curves()->CountOfType(CAD_OBJ_POLYLINE) + Curves()->CountOfType(CAD_OBJ_SMART_SHAPE), shapes);
    Click(Pixel(At(h)) + QPoint(0, 15));
    EXPECT_NE(Values(), before);
    project->UndoFormers();
    EXPECT_EQ(Values(), before) << "Undo after a drop restores the former as it was before the pick";
    view->m_bDraggingPreview = 1;
}

TEST_F(FormerEditorTest, InsertAddsAFormerWhereClickedAndNeedsTwo)
{
    const int count = project->Formers.GetSize();
    VERTEX sn, st, tn, tt;
    ASSERT_TRUE(Curves()->GetOutlineEndPoints(&sn, &st, &tn, &tt));
    view->StartInsertFormer();
    EXPECT_EQ(view->m_strStatus, LoadResString(64148));
    const double x = sn.x + 0.3 * project->LunghezzaMM;
    // Clicked 50 away from sn.y: only the place along x decides the position. The margin of 0.01
    // below covers whole pixels.
    Click(Pixel(VERTEX{x, sn.y + 50, 1}));
    ASSERT_EQ(project->Formers.GetSize(), count + 1);
    ASSERT_EQ(selected.size(), 1u);
    ASSERT_GE(selected[0], 0);
    EXPECT_NEAR(project->Formers.GetAt(selected[0])->PosPerc, 0.3, 0.01);
    EXPECT_TRUE(project->CanUndoFormers());
    // With one former nothing is inserted, and the host is still asked to select -1.
    while (project->Formers.GetSize() > 1)
        project->Formers.RemoveAt(project->Formers.GetSize() - 1);
    selected.clear();
    view->StartInsertFormer();
    Click(Pixel(VERTEX{x, sn.y, 1}));
    EXPECT_EQ(project->Formers.GetSize(), 1);
    EXPECT_EQ(selected, std::vector<int>{-1});
    // Clears the step left by the successful insert, so CanUndoFormers() can only be true if the
    // failed one records its own.
    project->ResetFormersUndo(100);
    view->StartInsertFormer();
    Click(Pixel(VERTEX{x, sn.y, 1}));
    EXPECT_FALSE(project->CanUndoFormers()) << "a failed insert records no step";
}

TEST_F(FormerEditorTest, HoveringAPositionHandleNamesTheFormer)
{
    CCadObject* h = Handle(2, -1);
    ASSERT_TRUE(h);
    // Only a move, no click: the balloon comes from hovering, and index 2 is named as number 3.
    Move(Pixel(At(h)));
    EXPECT_EQ(std::string(view->m_strBalloon.GetString()),
              FormatString(LoadResString(64149).GetString(), 3).GetString());
}

TEST_F(FormerEditorTest, LengthTextsInBothUnits)
{
    const double f = 0.25;
    units.SetUnitCode(CDialUnitaMisura::kMillimetres);
    // Two decimals in either unit, and the percentage only when a fraction is passed. 25.4 mm
    // becomes 1.00 in, while the fraction 0.25 stays 25.0%.
    EXPECT_EQ(std::string(CChildViewOrdinate::LengthText(12.345, &f).GetString()), "12.35 mm - 25.0%");
    EXPECT_EQ(std::string(CChildViewOrdinate::LengthText(-3, nullptr).GetString()), "-3.00 mm");
    units.SetUnitCode(CDialUnitaMisura::kInches);
    EXPECT_EQ(std::string(CChildViewOrdinate::LengthText(25.4, &f).GetString()), "1.00 in - 25.0%");
    units.SetUnitCode(CDialUnitaMisura::kMillimetres);
}

TEST_F(FormerEditorTest, ARadiusOfAFormerOfZeroHeightIsZero)
{
    CCadObject* h = Handle(2, 1);
    ASSERT_TRUE(h);
    // A handle has to be picked first, since ApplyHandleDrag() changes the value that belongs to
    // it.
    Click(Pixel(At(h)));
    ASSERT_EQ(view->m_nClickState, CChildViewOrdinate::kStepDragging);
    COrdinata flat;
    flat = *project->Formers.GetAt(2);
    // For role 1 the divisor is YUpperMM - YLowerMM; at 0 the quotient would be infinite or not a
    // number, and 0 is wanted instead.
    flat.YUpperMM = flat.YLowerMM = 0;
    const CHandleDragResult r = view->ApplyHandleDrag(flat, view->m_ptCurrent);
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(flat.m_RaggioPerc[1], 0.0);
    EXPECT_GE(r.text.Find(" - 0.0%"), 0) << r.text.GetString();
    const CHandleDragResult bad = view->ApplyHandleDrag(flat, VERTEX{std::nan(""), 1e300, 1});
    EXPECT_FALSE(bad.changed) << "a point that is not a number changes nothing";
    view->AbortCommand();
}
} // namespace

namespace
{
TEST_F(FormerEditorTest, PictureOfARadiusDragWithThePreview)
{
    CCadObject* h = Handle(2, 1);
    ASSERT_TRUE(h);
    Click(Pixel(At(h)));
    Move(Pixel(At(h)) + QPoint(0, 25));
    QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
    // Grabbed with the drag still under way, so the picture shows the live preview.
    const QPixmap shot = host.grab();
    EXPECT_TRUE(shot.save(QString(HOLLAM_GALLERY_OUTPUT) + "shapeeditor_formers_drag.png"));
    shot.save("/tmp/shapeeditor_formers_drag.png");
    view->AbortCommand();
}
} // namespace

namespace
{
// The former view: the middle former drawn alone about its origin with a custom upper
// spline of three points, as the full-screen editor shows it.
class FormerViewTest : public FormerEditorTest
{
protected:
    void SetUp() override
    {
        FormerEditorTest::SetUp();
        // A failed ASSERT in the base SetUp() returns only from that function, so without this
        // test the code below would go on with a null project or view.
        if (HasFatalFailure())
            return;
        COrdinata& f = *project->Formers.GetAt(2);
        f.TipoRound0 = 2;
        f.InterpControlPoints = 0;
        // Rounded upper corners show every control point, not only the ends.
        f.RadiusMM[0] = f.RadiusMM[1] = 20;
        f.Upper.Clear();
        // Stored with negative x; the drawing shows them mirrored, so -30 is drawn at 30.
        const VERTEX points[3] = {VERTEX{-10, 50, 1}, VERTEX{-30, 45, 1}, VERTEX{-40, 30, 1}};
        for (const VERTEX& v : points)
        {
            CControlPoint* p = f.Upper.Add();
            p->type = kControlPointThrough;
            p->pos = v;
        }
        drawing.SetCurves("", nullptr);
        // The former draws its shape and its handles into the test's own drawing; the view then
        // works on that one instead of the project's outline.
        f.AddShapeCopyToCurves(drawing.curves.get(), 2, TRUE, FALSE, FALSE);
        f.AddControlLines(drawing.curves.get());
        view->m_pOwnDrawing = &drawing;
        view->m_nControlPointFormer = 2;
        view->m_nDefaultPrompt = 64425;
        view->ZoomFit();
        view->ResetCommand(false, true, true);
    }
    void TearDown() override
    {
        view->m_pOwnDrawing = nullptr;
        FormerEditorTest::TearDown();
    }
    // links[2] is the role and links[3] the index in the point list; role 17 gives the points of
    // Upper.
    CCadObject* SplineHandle(int role, int index) const
    {
        for (CCadObject* o : *drawing.curves)
            if (o->type == CAD_OBJ_POINT && o->links[2] == role && o->links[3] == index)
                return o;
        return nullptr;
    }
    CCadDrawing drawing;
};

TEST_F(FormerViewTest, ASplinePointFollowsTheCursorAndDropsIntoTheList)
{
    EXPECT_EQ(view->m_strStatus, LoadResString(64425));
    CCadObject* h = SplineHandle(17, 1);
    ASSERT_TRUE(h);
    const VERTEX at = At(h);
    EXPECT_NEAR(at.x, 30, 1e-9) << "drawn mirrored";
    Click(Pixel(at));
    ASSERT_EQ(view->m_nClickState, CChildViewOrdinate::kStepDragging);
    const QPoint to = Pixel(at) + QPoint(12, -9);
    Move(to);
    const VERTEX target = view->m_ptCurrent;
    EXPECT_NEAR(project->Formers.GetAt(2)->Upper.GetAt(1)->pos.x, -30, 1e-9) << "unchanged before the drop";
    Click(to);
    const CControlPoint* p = project->Formers.GetAt(2)->Upper.GetAt(1);
    // The mirroring is undone on the drop: a point released at x 42 is stored as -42.
    EXPECT_NEAR(p->pos.x, -target.x, 1e-9);
    EXPECT_NEAR(p->pos.y, target.y, 1e-9);
    EXPECT_EQ(selected, std::vector<int>{2});
}

TEST_F(FormerViewTest, DeletingTakesInnerPointsAndRefusesTheEnds)
{
    std::vector<std::string> messages;
    SetMessageBoxHandler(
        [&](const CString& text, UINT)
        {
            messages.push_back(text.GetString());
            return IDOK;
        });
    ASSERT_TRUE(SplineHandle(17, 0) && SplineHandle(17, 1));
    // Both places are read before the command starts, because it takes handles out of the drawing.
    const VERTEX end = At(SplineHandle(17, 0));
    const VERTEX inner = At(SplineHandle(17, 1));
    view->StartDeletePoint();
    EXPECT_EQ(view->m_strStatus, LoadResString(64106));
    for (CCadObject* o : *drawing.curves)
    {
        if (o->type == CAD_OBJ_POINT)
        {
            EXPECT_TRUE(o->links[2] == 17 || o->links[2] == 18 || o->links[1] < 0) << o->links[2];
        }
    }
    Click(Pixel(end));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], LoadResString(64430).GetString());
    EXPECT_EQ(view->m_nClickState, CChildViewOrdinate::kStepDeletePoint) << "keeps waiting";
    // The same command, still waiting, takes the inner point: three points become two, and Undo
    // makes them three.
    Click(Pixel(inner));
    EXPECT_EQ(project->Formers.GetAt(2)->Upper.GetSize(), 2);
    EXPECT_TRUE(project->CanUndoFormers());
    project->UndoFormers();
    EXPECT_EQ(project->Formers.GetAt(2)->Upper.GetSize(), 3);
}
} // namespace

namespace
{
// Runs the handles of the former view against their limits. Kinds 10 to 13 belong to
// m_RaggioPerc[0] to [3], 15 and 16 to the slant; a kind with no handle is skipped, and the count
// at the end asks for at least four.
TEST_F(FormerViewTest, FormerViewHandlesKeepTheirLimitsAndSetTheirValues)
{
    COrdinata& f = *project->Formers.GetAt(2);
    for (int k = 0; k < 4; ++k)
    {
        f.TipoInterpRaggio[k] = 0;
        f.m_RaggioPerc[k] = 0.3;
    }
    f.TipoRound0 = 0;
    f.InterpSlantAngle = 0;
    ASSERT_TRUE(project->UpdateFormers(true, 2));
    // The project's update does not refill the test's own drawing, so it is emptied and drawn
    // again from the recalculated former.
    drawing.curves->DeleteContents();
    project->Formers.GetAt(2)->AddShapeCopyToCurves(drawing.curves.get(), 2, TRUE, FALSE, FALSE);
    project->Formers.GetAt(2)->AddControlLines(drawing.curves.get());
    view->ZoomFit();
    view->ResetCommand(false, true, true);
    struct Case
    {
        int kind;
        UINT text;
    };
    const Case cases[] = {{10, 64142}, {11, 64143}, {12, 64144}, {13, 64145}, {15, 64147}, {16, 64147}};
    int dragged = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        const COrdinata& g = *project->Formers.GetAt(2);
        CCadObject* h = nullptr;
        for (CCadObject* o : *drawing.curves)
            if (o->type == CAD_OBJ_POINT && o->links[2] == c.kind)
                h = o;
        if (!h)
            continue;
        // Copied before the drop, which changes the former that g refers to.
        const double topH = g.YUpperMM, botH = g.YLowerMM, height = topH - botH;
        const double thw = g.HalfWidthUpperMM, bhw = g.HalfWidthLowerMM;
        Click(Pixel(At(h)));
        ASSERT_EQ(view->m_nClickState, CChildViewOrdinate::kStepDragging);
        // The former view's origin is the drawing's.
        switch (c.kind)
        {
        case 10:
            EXPECT_NEAR(view->m_dMinX, 0, 1e-9);
            EXPECT_NEAR(view->m_dMaxX, thw, 1e-9);
            EXPECT_NEAR(view->m_dMinY, topH, 1e-9);
            break;
        case 12:
            EXPECT_NEAR(view->m_dMinX, -bhw, 1e-9);
            EXPECT_NEAR(view->m_dMaxX, 0, 1e-9);
            EXPECT_NEAR(view->m_dMaxY, botH, 1e-9);
            break;
        // The radius may grow down only to where the lower one on the same side begins: with botH
        // -40 and RadiusMM[3] 30 the limit is -10.
        case 11:
            EXPECT_NEAR(view->m_dMinY, botH + g.RadiusMM[3], 1e-9);
            EXPECT_NEAR(view->m_dMaxY, topH, 1e-9);
            break;
        case 13:
            EXPECT_NEAR(view->m_dMinY, botH, 1e-9);
            EXPECT_NEAR(view->m_dMaxY, topH - g.RadiusMM[1], 1e-9);
            break;
        default:
            // The slant never passes 60 degrees either way.
            EXPECT_DOUBLE_EQ(view->m_dMinY, view->m_dMaxY);
            break;
        }
        // Far away: the handle stops at its limits, and the drop sets the value there.
        const QPoint far = Pixel(At(h)) + QPoint(-3000, 3000);
        Move(far);
        EXPECT_GE(view->m_strBalloon.Find(LoadResString(c.text).Left(10)), 0)
            << view->m_strBalloon.GetString();
        const VERTEX p = view->m_ptCurrent;
        Click(far);
        const COrdinata& after = *project->Formers.GetAt(2);
        switch (c.kind)
        {
        // The far point lies to the left, so kind 10 stops at x 0 and the fraction is (thw - 0) /
        // thw = 1, while kind 12 stops at -bhw and gives 0.
        case 10:
            EXPECT_NEAR(after.m_RaggioPerc[0], (thw - p.x) / thw, 1e-9);
            break;
        case 11:
            EXPECT_NEAR(after.m_RaggioPerc[1], (topH - view->m_dMinY) / height, 1e-6);
            break;
        case 12:
            EXPECT_NEAR(after.m_RaggioPerc[2], (p.x + bhw) / bhw, 1e-9);
            break;
        case 13:
            EXPECT_NEAR(after.m_RaggioPerc[3], (p.y - botH) / height, 1e-9);
            break;
        default:
            EXPECT_LE(std::fabs(after.SlantAngle), 60.0 + 1e-9);
            break;
        }
        ++dragged;
        // Takes the drop back and draws anew, so each kind starts from the same former.
        project->UndoFormers();
        ASSERT_TRUE(project->UpdateFormers(true, 2));
        drawing.curves->DeleteContents();
        project->Formers.GetAt(2)->AddShapeCopyToCurves(drawing.curves.get(), 2, TRUE, FALSE, FALSE);
        project->Formers.GetAt(2)->AddControlLines(drawing.curves.get());
        view->ResetCommand(false, true, true);
    }
    EXPECT_GE(dragged, 4);
}
} // namespace
