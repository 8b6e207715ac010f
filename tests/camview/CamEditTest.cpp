// The CAM view's edits of the selection: move, rotate, scale and mirror (in place and as
// copies) each one named undo step that undo and redo replay; erase; refused values that
// leave the drawing and the undo history as they were; the orientation of region contours.
#include "CamProjectFixture.h"
#include "cadeditor/ViewCam_EditPanel.h"
#include "camview/CamViewCommands.h"
#include "camview/ChildFrameCam.h"
#include "camview/DocCam.h"
#include "camview/ViewCam.h"
#include "camview/ViewCam_Tree.h"
#include "drawing/CadObject.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QMdiArea>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace camfixture;

namespace
{
class CamEditTest : public ::testing::Test
{
protected:
    CamEditTest()
    {
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
        area.resize(1000, 700);
        area.show();
        square = p.square;
        plate = p.plate;
        frame = new CChildFrameCam(std::move(p.doc));
        EXPECT_TRUE(frame->OnCreateClient());
        area.addSubWindow(frame);
        frame->showMaximized();
        QApplication::processEvents();
        view = frame->GetView();
        pane = frame->GetPane();
        d = view->GetDrawing();
        // As a project read from its file: the objects are no pending additions.
        d->ResetUndoStep();
    }
    ~CamEditTest() override
    {
        d->modifiedCount = 0;
        SetMessageBoxHandler({});
    }
    CRectD Box(CCadObject* o) const
    {
        CRectD r;
        o->GetExtents(&r);
        return r;
    }
    CString UndoName() const
    {
        CString s;
        d->undo.GetUndoName(&s);
        return s;
    }
    void SelectOnly(CCadObject* o)
    {
        d->GetCurves()->SelectAll(FALSE, 0);
        o->Select(TRUE, 0);
    }

    CamProject p;
    QMdiArea area;
    CChildFrameCam* frame = nullptr;
    CViewCam* view = nullptr;
    CViewCam_EditPanel* pane = nullptr;
    CCamDrawing* d = nullptr;
    CCadObject* square = nullptr;
    CCadObject* plate = nullptr;
};

void ExpectBox(const CRectD& r, double l, double b, double rt, double t, const char* what)
{
    const double lo = std::min(r.top, r.bottom), hi = std::max(r.top, r.bottom);
    EXPECT_NEAR(r.left, l, 1e-6) << what;
    EXPECT_NEAR(r.right, rt, 1e-6) << what;
    EXPECT_NEAR(lo, b, 1e-6) << what;
    EXPECT_NEAR(hi, t, 1e-6) << what;
}

// The square spans (125, 20)-(165, 60).
TEST_F(CamEditTest, TransformsAreNamedStepsThatUndoAndRedoReplay)
{
    struct Case
    {
        const char* name;
        std::function<bool(CViewCam*)> run;
        double l, b, r, t;
        const char* undoName;
    };
    const Case cases[] = {
        {"move", [](CViewCam* v) { return v->MoveSelected(10, -5); }, 135, 15, 175, 55, "Moving 1 objects"},
        {"rotate", [](CViewCam* v) { return v->RotateSelected(MakeVertex(125, 20), M_PI / 2, FALSE); }, 85,
         20, 125, 60, "Rotating 1 objects"},
        {"scale", [](CViewCam* v) { return v->ScaleSelected(MakeVertex(125, 20), 0.5, FALSE); }, 125, 20, 145,
         40, "Scaling 1 objects"},
        {"mirror",
         [](CViewCam* v) { return v->MirrorSelected(MakeVertex(120, 0), MakeVertex(120, 10), FALSE); }, 75,
         20, 115, 60, "Mirroring of 1 objects"},
    };
    for (const Case& k : cases)
    {
        SelectOnly(square);
        const int steps = d->undo.GetUndoCount();
        ASSERT_TRUE(k.run(view)) << k.name;
        ExpectBox(Box(square), k.l, k.b, k.r, k.t, k.name);
        EXPECT_EQ(d->undo.GetUndoCount(), steps + 1) << k.name;
        EXPECT_STREQ(UndoName().GetString(), k.undoName) << k.name;
        view->UndoWithReport();
        ExpectBox(Box(square), 125, 20, 165, 60, k.name);
        view->RedoWithReport();
        ExpectBox(Box(square), k.l, k.b, k.r, k.t, k.name);
        view->UndoWithReport();
        ExpectBox(Box(square), 125, 20, 165, 60, k.name);
    }
}

TEST_F(CamEditTest, CopiesLeaveTheSourceAndAreDeselected)
{
    CGVKCurves* c = d->GetCurves();
    SelectOnly(square);
    const int before = c->GetSize();
    ASSERT_TRUE(view->RotateSelected(MakeVertex(125, 20), M_PI, TRUE));
    ASSERT_TRUE(view->ScaleSelected(MakeVertex(125, 20), 2, TRUE));
    ASSERT_TRUE(view->MirrorSelected(MakeVertex(0, 0), MakeVertex(0, 1), TRUE));
    ASSERT_EQ(c->GetSize(), before + 3);
    ExpectBox(Box(square), 125, 20, 165, 60, "source");
    EXPECT_EQ(c->CountSelected(), 1);
    ExpectBox(Box(c->GetAt(before)), 85, -20, 125, 20, "rotated copy");
    ExpectBox(Box(c->GetAt(before + 1)), 125, 20, 205, 100, "scaled copy");
    ExpectBox(Box(c->GetAt(before + 2)), -165, 20, -125, 60, "mirrored copy");
}

// Values that would leave objects nowhere, collapse them or name no line are refused:
// "Impossible to apply the command", nothing moves, no undo step.
TEST_F(CamEditTest, RefusedValuesChangeNothing)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        std::function<bool(CViewCam*)> run;
    };
    const Case cases[] = {
        {"move inf", [inf](CViewCam* v) { return v->MoveSelected(inf, 0); }},
        {"move nan", [nan](CViewCam* v) { return v->MoveSelected(0, nan); }},
        {"copy -inf", [inf](CViewCam* v) { return v->MoveSelected(-inf, 1, TRUE); }},
        {"scale 1e-7", [](CViewCam* v) { return v->ScaleSelected(MakeVertex(0, 0), 1e-7, FALSE); }},
        {"scale 0", [](CViewCam* v) { return v->ScaleSelected(MakeVertex(0, 0), 0, FALSE); }},
        {"scale -2", [](CViewCam* v) { return v->ScaleSelected(MakeVertex(0, 0), -2, TRUE); }},
        {"scale nan", [nan](CViewCam* v) { return v->ScaleSelected(MakeVertex(0, 0), nan, FALSE); }},
        {"rotate inf", [inf](CViewCam* v) { return v->RotateSelected(MakeVertex(0, 0), inf, FALSE); }},
        {"mirror one point",
         [](CViewCam* v) { return v->MirrorSelected(MakeVertex(3, 4), MakeVertex(3, 4), FALSE); }},
    };
    CGVKCurves* c = d->GetCurves();
    for (const Case& k : cases)
    {
        SelectOnly(square);
        const int steps = d->undo.GetUndoCount(), count = c->GetSize();
        pane->SetText(CString());
        EXPECT_FALSE(k.run(view)) << k.name;
        ExpectBox(Box(square), 125, 20, 165, 60, k.name);
        EXPECT_EQ(d->undo.GetUndoCount(), steps) << k.name;
        EXPECT_EQ(c->GetSize(), count) << k.name;
        EXPECT_NE(pane->GetText().Find("Impossible to apply the command"), -1) << k.name;
    }
    // Just above the limit is a scale.
    EXPECT_TRUE(view->ScaleSelected(MakeVertex(125, 20), 2e-7, FALSE));
}

TEST_F(CamEditTest, EraseWordDeletesTheSelectionAsOneStep)
{
    CGVKCurves* c = d->GetCurves();
    c->SelectAll(FALSE, 0);
    EXPECT_EQ(view->EraseSelected(), 0);
    square->Select(TRUE, 0);
    plate->Select(TRUE, 0);
    pane->AppendText("ERASE", 1000);
    view->ExecuteCommandLine();
    EXPECT_TRUE(square->IsErased());
    EXPECT_TRUE(plate->IsErased());
    EXPECT_NE(pane->GetText().Find("Deleted 2 objects"), -1);
    EXPECT_STREQ(UndoName().GetString(), "Restored 2 objects");
    view->UndoWithReport();
    EXPECT_FALSE(square->IsErased());
    EXPECT_FALSE(plate->IsErased());
}

// The plate has two islands; the command reverses what runs the wrong way and undo brings
// every contour back.
TEST_F(CamEditTest, RegionOrientationCommands)
{
    auto orientation = [](CCadObject* r)
    {
        std::vector<BOOL> out{CCadObject::IsClockwise(r->GetGeometry(0))};
        for (int i = 0; i < r->GetData()->GetInnerContourCount(); ++i)
            out.push_back(CCadObject::IsClockwise(r->GetData()->GetInnerContour(i)));
        return out;
    };
    const std::vector<BOOL> start = orientation(plate);
    ASSERT_EQ(start.size(), 3u);
    for (const UINT id : {ID_CAM_ROTATION_CW, ID_CAM_ROTATION_CCW})
    {
        const BOOL cw = id == ID_CAM_ROTATION_CW;
        ASSERT_TRUE(RunCamViewCommand(view, id));
        const std::vector<BOOL> now = orientation(plate);
        EXPECT_EQ(now[0] != FALSE, cw != FALSE) << id;
        EXPECT_EQ(now[1] != FALSE, cw == FALSE) << id;
        EXPECT_EQ(now[2] != FALSE, cw == FALSE) << id;
        EXPECT_EQ(CCadObject::IsClockwise(square->GetGeometry(0)) != FALSE, cw != FALSE) << id;
        EXPECT_STREQ(UndoName().GetString(), "Inverting sense of rotation of curve");
        view->UndoWithReport();
        EXPECT_EQ(orientation(plate), start) << id;
    }
}
// MOVE with typed points: base then second point, or Enter to move by the base point; a
// second point past the range of doubles is refused.
TEST_F(CamEditTest, MoveWordTakesTypedPoints)
{
    auto type = [&](const char* text)
    {
        pane->AppendText(text, 1000);
        view->ExecuteCommandLine();
    };
    struct Case
    {
        const char* base;
        const char* second;
        double dx, dy;
    };
    const Case cases[] = {{"10,10", "15,7", 5, -3}, {"2,1", "", 2, 1}, {"0,0", "@-4,6", -4, 6}};
    for (const Case& k : cases)
    {
        SelectOnly(square);
        const CRectD before = Box(square);
        type("MOVE");
        EXPECT_EQ(view->m_nStep, 247) << k.base;
        type(k.base);
        EXPECT_EQ(view->m_nStep, 249) << k.base;
        type(k.second);
        EXPECT_EQ(view->m_nStep, 0) << k.base;
        EXPECT_EQ(view->m_nCommand, 0) << k.base;
        ExpectBox(Box(square), before.left + k.dx, std::min(before.top, before.bottom) + k.dy,
                  before.right + k.dx, std::max(before.top, before.bottom) + k.dy, k.base);
        EXPECT_STREQ(UndoName().GetString(), "Moving 1 objects") << k.base;
    }
    // Nothing selected: a selection pass for the word, no step runs.
    d->GetCurves()->SelectAll(FALSE, 0);
    pane->SetText(CString());
    type("MOVE");
    EXPECT_EQ(view->m_nStep, 0);
    EXPECT_EQ(view->m_nCommand, 0);
    EXPECT_STREQ(view->m_strPendingWord.GetString(), "MOVE");
    EXPECT_NE(pane->GetText().Find("Select objects for moving"), -1);
}
// ROTATE and SCALE with typed answers: a centre, then an angle in degrees or a point giving
// the direction; a base, then a factor. A collapsing factor is refused and asked again.
TEST_F(CamEditTest, RotateAndScaleWordsTakeTypedAnswers)
{
    auto type = [&](const char* text)
    {
        pane->AppendText(text, 1000);
        view->ExecuteCommandLine();
    };
    struct Case
    {
        std::vector<const char*> lines;
        double l, b, r, t;
    };
    const Case cases[] = {
        {{"ROTATE", "125,20", "90"}, 85, 20, 125, 60},
        {{"ROTATE", "125,20", "125,10"}, 125, -20, 165, 20},
        {{"SCALE", "125,20", "0.5"}, 125, 20, 145, 40},
        {{"SCALE", "125,20", "0", "2"}, 125, 20, 205, 100},
    };
    for (const Case& k : cases)
    {
        SelectOnly(square);
        // A fresh line after the undo report.
        pane->PrintMessage(CString(), FALSE, 1000);
        for (const char* line : k.lines)
            type(line);
        EXPECT_EQ(view->m_nStep, 0) << k.lines[0] << " " << k.lines.back();
        ExpectBox(Box(square), k.l, k.b, k.r, k.t, k.lines.back());
        view->UndoWithReport();
        ExpectBox(Box(square), 125, 20, 165, 60, k.lines.back());
    }
    // The refused factor left the step waiting and said so.
    SelectOnly(square);
    pane->PrintMessage(CString(), FALSE, 1000);
    type("SCALE");
    type("125,20");
    type("0.00000001");
    EXPECT_EQ(view->m_nStep, 256);
    EXPECT_NE(pane->GetText().Find("Impossible to apply the command"), -1);
    ExpectBox(Box(square), 125, 20, 165, 60, "refused");
    // Enter takes the last factor (2 from the case above).
    type("");
    ExpectBox(Box(square), 125, 20, 205, 100, "enter");
}
} // namespace
