// The editing commands of the CAD view: the four transforms with and without copy, the
// deletions, the stored drawn and dynamic objects, the accepted points of the editing and
// dimension commands, and undo then redo of each.
//
// Invariants: each command is one undo step with its name; undoing it gives back the same
// ids, count and extents as before, and redoing it the same as after.
#include "EditingFixture.h"
#include "RecordingSink.h"
#include "dimensions/DimData.h"
#include "dimensions/DimKinds.h"

#include <QTest>

namespace
{
// Runs the view's editing commands at three levels: direct calls such as MoveSelection, points
// entered at a given command step, and text typed into the command pane. A test usually opens a
// few lines, selects some by id, takes a Snapshot, runs the command and checks geometry,
// selection, pane report and undo name. Many then pass the earlier snapshot to ExpectUndoRedo,
// which steps back and forward once. Preview tests also check that following the cursor leaves the
// drawing itself alone until the point is accepted.
constexpr double kPi = 3.14159265358979323846;

class EditingCommandsTest : public EditingFixture
{
protected:
    // Undo then redo give back the states before and after.
    void ExpectUndoRedo(const std::vector<Entry>& before, const char* where)
    {
        // The state after the command is read here, so call this straight after the command, with
        // no other undo step in between. It leaves the drawing in the redone state.
        const auto after = Snapshot();
        drawing->Undo();
        EXPECT_EQ(Snapshot(), before) << where << ": undo";
        drawing->Redo();
        EXPECT_EQ(Snapshot(), after) << where << ": redo";
    }
};

TEST_F(EditingCommandsTest, TransformsWithAndWithoutCopy)
{
    struct Case
    {
        const char* name;
        // Receives the copy flag from the table; the move entry ignores it, as MoveSelection is
        // called without one.
        std::function<void(CViewCad*, BOOL)> run;
        BOOL copy;
        const char* report;
        const char* undoName;
        GeoPoint firstStart; // of the first line, or of its copy
    };
    // The start (0, 0) of the first line gives the expected points: half a turn about (10, 0) puts
    // it at 20, scaling by 2 about (10, 0) at 10 + 2 * (0 - 10) = -10, and mirroring in the line x
    // = -1 at -2.
    const Case cases[] = {
        {"move",
         [](CViewCad* v, BOOL) { v->MoveSelection(3, 4); },
         FALSE,
         "Moved 2 objects",
         "Moving 2 objects",
         {3, 4}},
        {"rotate",
         [](CViewCad* v, BOOL c) { v->RotateSelection(V(0, 0), kPi / 2, c); },
         FALSE,
         "Rotated 2 objects",
         "Rotating 2 objects",
         {0, 0}},
        {"rotate copy",
         [](CViewCad* v, BOOL c) { v->RotateSelection(V(10, 0), kPi, c); },
         TRUE,
         "Copied and rotated 2 objects",
         "Copying and rotating 2 objects",
         {20, 0}},
        {"scale",
         [](CViewCad* v, BOOL c) { v->ScaleSelection(V(10, 0), 2, c); },
         FALSE,
         "Scaled 2 objects",
         "Scaling 2 objects",
         {-10, 0}},
        {"scale copy",
         [](CViewCad* v, BOOL c) { v->ScaleSelection(V(10, 0), 2, c); },
         TRUE,
         "Copied and scaled 2 objects",
         "Copying and scaling 2 objects",
         {-10, 0}},
        {"mirror",
         [](CViewCad* v, BOOL c) { v->MirrorSelection(V(-1, 0), V(-1, 1), c); },
         FALSE,
         "Mirrored 2 objects",
         "Mirroring of 2 objects",
         {-2, 0}},
        {"mirror copy",
         [](CViewCad* v, BOOL c) { v->MirrorSelection(V(-1, 0), V(-1, 1), c); },
         TRUE,
         "Copied and mirrored 2 objects",
         "Copying and mirroring 2 objects",
         {-2, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The third line stays unselected, so the counts of 2 in the reports and undo names show
        // that the command kept to the selection.
        Open({{0, 0, 10, 0}, {0, 5, 10, 5}, {20, 20, 30, 30}});
        SelectIds({lineIds[0], lineIds[1]});
        const auto before = Snapshot();
        const int count = LiveCount();
        const int steps = drawing->undo.GetUndoCount();
        c.run(view, c.copy);
        EXPECT_TRUE(PaneHas(c.report)) << pane->GetText().GetString();
        EXPECT_EQ(drawing->undo.GetUndoCount(), steps + 1);
        EXPECT_EQ(UndoName(), c.undoName);
        EXPECT_EQ(LiveCount(), count + (c.copy ? 2 : 0));
        // The sources stay selected; copies arrive unselected.
        EXPECT_EQ(SelectedIds(), (std::vector<int>{lineIds[0], lineIds[1]}));
        // Copies are appended in the order of their sources, so with two sources the copy of the
        // first is second from the end. Without copy the source itself has moved.
        const int moved = c.copy ? curves->GetAt(curves->GetSize() - 2)->id : lineIds[0];
        EXPECT_NEAR(Start(moved).x, c.firstStart.x, 1e-9);
        EXPECT_NEAR(Start(moved).y, c.firstStart.y, 1e-9);
        if (c.copy)
        {
            // The source must stay where it was when a copy takes the transform.
            EXPECT_NEAR(Start(lineIds[0]).x, 0.0, 1e-12);
        }
        ExpectClean(c.name);
        ExpectUndoRedo(before, c.name);
    }
}

TEST_F(EditingCommandsTest, RotateWithCopyOfThreeLeavesSix)
{
    SelectAllObjects();
    view->RotateSelection(V(0, 0), 0.5, TRUE);
    // Three sources and three copies, with the selection still on the sources.
    EXPECT_EQ(LiveCount(), 6);
    EXPECT_EQ(SelectedIds(), lineIds);
    // The first source still ends at x = 10, so the rotation went to the copies.
    EXPECT_DOUBLE_EQ(End(lineIds[0]).x, 10.0);
}

TEST_F(EditingCommandsTest, MoveByNothingIsStillAStep)
{
    SelectAllObjects();
    view->MoveSelection(0, 0);
    EXPECT_EQ(UndoName(), "Moving 3 objects");
    // Index 0 is the latest step, here the move just made.
    const CUndoStep* step = drawing->undo.GetUndoStep(0);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->kind, 1);
    // The step lists the three objects even though none of them changed place.
    EXPECT_EQ(step->ids.size(), 3u);
}

TEST_F(EditingCommandsTest, TransformDropsGripsPastTen)
{
    std::vector<std::array<double, 4>> lines;
    // Eleven lines, one more than the limit of ten up to which a transform keeps the grips.
    for (int i = 0; i < 11; ++i)
        lines.push_back({double(i), 0, double(i), 1});
    Open(lines);
    SelectAllObjects(1);
    view->MoveSelection(1, 0);
    for (int id : lineIds)
    {
        // The objects past the limit lose their grips but not their selection.
        EXPECT_TRUE(curves->FindById(id)->IsSelected());
        EXPECT_FALSE(curves->FindById(id)->ShowsGrips());
    }
    // Ten keep theirs.
    Open({{0, 0, 1, 1}, {2, 2, 3, 3}});
    // Two selected objects are below the limit, so the move leaves the grips showing.
    SelectAllObjects(1);
    view->MoveSelection(1, 0);
    EXPECT_TRUE(curves->FindById(lineIds[0])->ShowsGrips());
}

TEST_F(EditingCommandsTest, DeletionAsksPastOneThousand)
{
    struct Case
    {
        int n;
        int answer;
        bool asked;
        bool undoable;
    };
    // At 1000 objects no question is asked and the answer goes unused. At 1001, No keeps the
    // deletion undoable, while Yes makes it final and leaves no undo step.
    const Case cases[] = {{1000, IDYES, false, true}, {1001, IDNO, true, true}, {1001, IDYES, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.n);
        std::vector<std::array<double, 4>> lines;
        for (int i = 0; i < c.n; ++i)
            lines.push_back({double(i), 0, double(i), 1});
        Open(lines);
        // The id of the print area is kept to check below that erasing the whole selection does
        // not take it along.
        int printArea = 0;
        curves->GetCurrentPrintAreaId(&printArea);
        drawing->ResetUndo(10);
        SelectAllObjects();
        // The count equals the number of lines, so the print area is not part of the selection.
        ASSERT_EQ(curves->CountSelected(), c.n);
        std::vector<std::string> asked;
        // Stands in for the message box: it records the question and answers from the case, so the
        // test never waits for a user.
        SetMessageBoxHandler(
            [&](const CString& text, UINT)
            {
                asked.push_back(text.GetString());
                return c.answer;
            });
        const int steps = drawing->undo.GetUndoCount();
        view->EraseSelected();
        EXPECT_EQ(asked.size(), c.asked ? 1u : 0u);
        if (c.asked)
        {
            EXPECT_EQ(asked[0],
                      "You just deleted " + std::to_string(c.n) +
                          " objects.\nWill you delete them definitively, missing so the 'Undo' option?");
        }
        EXPECT_EQ(LiveCount(), 0);
        EXPECT_NE(curves->FindById(printArea), nullptr);
        EXPECT_EQ(drawing->undo.GetUndoCount(), steps + (c.undoable ? 1 : 0));
        // An undoable deletion can bring the objects back, and its step is named after what
        // undoing does, \"Restored\", while the pane says \"Deleted\". A final one takes them out
        // of the list, so that GetSize counts just the print area.
        if (c.undoable)
        {
            EXPECT_EQ(UndoName(), "Restored " + std::to_string(c.n) + " objects");
            EXPECT_TRUE(PaneHas("Deleted " + std::to_string(c.n) + " objects"));
            drawing->Undo();
            EXPECT_EQ(LiveCount(), c.n);
        }
        else
            EXPECT_EQ(curves->GetSize(), 1);
        EXPECT_EQ(view->m_nCommand, 0);
        ExpectClean("erase");
    }
}

TEST_F(EditingCommandsTest, CommitCurveDinAppendsUnselected)
{
    // No preview list has been set up yet, so the commit returns false and reports it instead of
    // adding anything.
    EXPECT_FALSE(view->CommitCurveDin("Pasted", "Pasting"));
    EXPECT_TRUE(PaneHas("Action cannot be completed"));
    view->m_pCurveDin = std::make_unique<CGVKCurves>();
    for (int i = 0; i < 2; ++i)
    {
        CCadObject* o = view->m_pCurveDin->AddNew();
        MakePolyline(o, {{40.0 + i, 40}, {50.0 + i, 50}});
        // Selected on purpose, so that the empty selection after the commit shows that the commit
        // cleared it.
        o->Select(TRUE, 1);
    }
    const auto before = Snapshot();
    EXPECT_TRUE(view->CommitCurveDin("Pasted 2 objects", "Pasting of 2 objects"));
    // The three lines of the fixture plus the two committed objects.
    EXPECT_EQ(LiveCount(), 5);
    EXPECT_TRUE(SelectedIds().empty());
    // The preview list is emptied but still exists after the commit, so it can be read here.
    EXPECT_EQ(view->m_pCurveDin->GetSize(), 0);
    EXPECT_EQ(UndoName(), "Pasting of 2 objects");
    EXPECT_TRUE(PaneHas("Pasted 2 objects"));
    ExpectUndoRedo(before, "commit");
}

TEST_F(EditingCommandsTest, DrawnObjectIsRefusedWithoutGeometry)
{
    // An object that was never given points must be refused, leaving the three lines of the
    // fixture alone.
    view->m_pCurvaDin1 = std::make_unique<CCadObject>();
    EXPECT_FALSE(view->InsertDrawnObject("r", "u", TRUE));
    EXPECT_TRUE(PaneHas("Impossible to generate the object"));
    EXPECT_EQ(LiveCount(), 3);
}

// The double polyline of a path from (0, 0) to (10, 0), offsets 1 and 1.
TEST_F(EditingCommandsTest, CappedDoublePolyline)
{
    struct Case
    {
        int capMode;
        BOOL arcCaps;
        int pieces;
        bool closed;
        double area;
    };
    // Mode 0 leaves two open offset lines and mode 1 joins them at one end into one open piece.
    // Mode 3 joins both ends into a closed outline of length 10 and width 1 + 1, area 20; arc caps
    // add two half circles of radius 1, which together add pi.
    const Case cases[] = {
        {0, FALSE, 2, false, 0.0},
        {3, FALSE, 1, true, 20.0},
        {3, TRUE, 1, true, 20.0 + kPi},
        {1, TRUE, 1, false, 0.0},
    };
    for (const Case& c : cases)
    {
        // Packs both settings into one number for the failure message: mode 3 with arc caps shows
        // as 31.
        SCOPED_TRACE(c.capMode * 10 + c.arcCaps);
        Open({});
        const auto before = Snapshot();
        // The command state is set by hand, in place of drawing the path with points. The
        // insertion must end the command, which the check for 0 below confirms.
        view->m_nCommand = 22;
        view->m_pCurvaDin1 = std::make_unique<CCadObject>();
        MakePolyline(view->m_pCurvaDin1.get(), {{0, 0}, {10, 0}});
        view->m_dDoubleOffset1 = 1.0;
        view->m_dDoubleOffset2 = 1.0;
        view->m_nCapMode = c.capMode;
        view->m_bArcCaps = c.arcCaps;
        ASSERT_TRUE(view->InsertDrawnObject("New polyline inserted", "Inserting a new polyline", TRUE));
        std::vector<CCadObject*> added;
        for (CCadObject* o : *curves)
            if (o->GetType() != CAD_OBJ_PRINT_AREA)
                added.push_back(o);
        // Asserted rather than expected, because added[0] is read below and must exist.
        ASSERT_EQ(static_cast<int>(added.size()), c.pieces);
        CRectD e;
        curves->GetExtents(&e, FALSE);
        // The offsets of 1 on either side of the path at y = 0 give the range -1 to 1. The caps
        // reach out along x, so it holds for all four cases.
        EXPECT_NEAR(std::min(e.top, e.bottom), -1.0, 1e-9);
        EXPECT_NEAR(std::max(e.top, e.bottom), 1.0, 1e-9);
        EXPECT_EQ(added[0]->IsClosed() != FALSE, c.closed);
        if (c.closed)
        {
            // The absolute value is compared so that the direction in which the outline runs does
            // not matter.
            EXPECT_NEAR(std::fabs(added[0]->GetArea()), c.area, 1e-6);
        }
        EXPECT_EQ(UndoName(), "Inserting a new polyline");
        EXPECT_EQ(view->m_nCommand, 0);
        ExpectUndoRedo(before, "double polyline");
    }
}

// ---- accepted points ----

TEST_F(EditingCommandsTest, TypedPointsMoveTheSelection)
{
    SelectIds({lineIds[0], lineIds[1]});
    const auto before = Snapshot();
    // Start with two arguments enters a command at a step, here command 64 at step 247; with one
    // argument it returns the start point of the object with that id.
    Start(64, 247);
    Typed(1, 1);
    EXPECT_EQ(view->m_nStep, 249);
    EXPECT_EQ(view->m_strPrompt, "Specify second point or <use first point as displacement>: ");
    // The preview copies follow the cursor; the drawing does not change yet.
    view->UpdateEditPreview(V(4, 5));
    // Moving the cursor may change the preview copies alone, so the snapshot must still match.
    EXPECT_EQ(Snapshot(), before);
    Typed(6, -2);
    EXPECT_EQ(view->m_nCommand, 0);
    // The displacement is the second point minus the first: (6, -2) - (1, 1) = (5, -3), applied to
    // a start at (0, 0).
    EXPECT_NEAR(Start(lineIds[0]).x, 5.0, 1e-12);
    EXPECT_NEAR(Start(lineIds[0]).y, -3.0, 1e-12);
    EXPECT_EQ(UndoName(), "Moving 2 objects");
    ExpectUndoRedo(before, "MOVE");
    // The pixel of a typed point is the view's own for that point.
    EXPECT_TRUE(view->m_bPointAccepted);
}

// The preview copies and the rubber line are drawn over the composition where the cursor
// put them.
TEST_F(EditingCommandsTest, MovePreviewIsDrawnAtTheCursor)
{
    SelectIds({lineIds[0]});
    Start(64, 247);
    Typed(0, 0);
    view->UpdateEditPreview(V(5, 5));
    CRecordingSink sink;
    view->DisegnaElementiDinamici(&sink, QPoint(0, 0));
    // The pixels of world points in the scroll space the sink draws in.
    const CPoint scroll = view->GetScrollPosition();
    auto pixel = [&](double x, double y)
    {
        const QPoint q = view->WorldToClient(x, y);
        return CDrawPoint{q.x() + scroll.x, q.y() + scroll.y};
    };
    // One pixel of slack on each axis absorbs rounding between world and pixel coordinates.
    auto near = [](const CDrawPoint& a, const CDrawPoint& b)
    { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; };
    bool copy = false, rubber = false;
    for (const RecordedPrimitive& p : sink.primitives)
    {
        if (p.kind != "polyline" || p.points.size() != 2)
            continue;
        // The line from (0, 0) to (10, 0) moved by (5, 5) must appear from (5, 5) to (15, 5).
        copy = copy || (near(p.points[0], pixel(5, 5)) && near(p.points[1], pixel(15, 5)));
        // The rubber line runs from the base point to the cursor.
        rubber = rubber || (near(p.points[0], pixel(0, 0)) && near(p.points[1], pixel(5, 5)));
    }
    EXPECT_TRUE(copy);
    EXPECT_TRUE(rubber);
    EXPECT_NEAR(Start(lineIds[0]).x, 0.0, 1e-12);
}

TEST_F(EditingCommandsTest, MoveByTypedDisplacement)
{
    SelectIds({lineIds[0]});
    // Starting at step 248 makes one point enough: it is the displacement itself, so the end (10,
    // 0) goes to (12, 3).
    Start(64, 248);
    Typed(2, 3);
    EXPECT_NEAR(End(lineIds[0]).x, 12.0, 1e-12);
    EXPECT_NEAR(End(lineIds[0]).y, 3.0, 1e-12);
}

TEST_F(EditingCommandsTest, RotateByPointReferenceAndPoints)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, GeoPoint>> steps; // step entered before the point
        double angle;                                // expected rotation
    };
    // A clicked angle has the reference subtracted, 90° - 45° = 45°. An angle given by two points
    // has it added: (5, 5) to (5, 9) points at 90°, and with the 45° reference the rotation is
    // 135°. A click on the centre gives no direction, so nothing turns.
    const Case cases[] = {
        {"point", {{250, {0, 0}}, {251, {0, 10}}}, kPi / 2},
        {"reference 45°, click at 90°",
         {{250, {0, 0}}, {252, {0, 0}}, {252, {1, 1}}, {251, {0, 3}}},
         kPi / 4},
        {"points plus reference",
         {{250, {0, 0}}, {252, {0, 0}}, {252, {1, 1}}, {253, {5, 5}}, {254, {5, 9}}},
         kPi / 2 + kPi / 4},
        {"too near the centre", {{250, {0, 0}}, {251, {0, 0}}}, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open({{10, 0, 20, 0}});
        SelectAllObjects();
        view->m_nCommand = 65;
        for (const auto& [step, p] : c.steps)
        {
            // The step is set by hand where the previous point has not already led to it, in place
            // of choosing an option at the prompt.
            if (view->m_nStep != step)
                view->SetStepText(step, "next: ", FALSE);
            Typed(p.x, p.y);
        }
        // The line starts at distance 10 from the centre on the x axis, so its rotated start is 10
        // times the cosine and sine of the angle.
        EXPECT_NEAR(Start(lineIds[0]).x, 10 * std::cos(c.angle), 1e-9);
        EXPECT_NEAR(Start(lineIds[0]).y, 10 * std::sin(c.angle), 1e-9);
        // A rotation ends the command, whereas the refused point leaves it waiting at step 251 for
        // another one.
        if (c.angle != 0.0)
        {
            EXPECT_EQ(UndoName(), "Rotating 1 objects");
            EXPECT_EQ(view->m_nCommand, 0);
        }
        else
            EXPECT_EQ(view->m_nStep, 251);
    }
}

TEST_F(EditingCommandsTest, RotatePreviewFollowsTheCursor)
{
    Open({{10, 0, 20, 0}});
    SelectAllObjects();
    Start(65, 250);
    Typed(0, 0);
    EXPECT_EQ(view->m_strPrompt, "Specify rotation angle or [Copy/Reference/Points] <0.00°>: ");
    // The cursor goes to 90° and then to 180°. The copy must end at 180°, with its start at (-10,
    // 0); adding the two angles up would put it at (0, -10).
    view->UpdateEditPreview(V(0, 5));
    view->UpdateEditPreview(V(-5, 0));
    GeoPoint p{};
    view->m_pCurveDin->GetAt(0)->GetEndPoint(0, &p);
    EXPECT_NEAR(p.x, -10.0, 1e-9);
    EXPECT_NEAR(p.y, 0.0, 1e-9);
    EXPECT_NEAR(Start(lineIds[0]).x, 10.0, 1e-12);
}

// The factor of a click at 256 is the product of the previews: the copies then span a
// width plus height of four times the cursor's distance from the base point.
TEST_F(EditingCommandsTest, ScaleAppliesThePreviewProduct)
{
    Open({{0, 0, 10, 0}, {0, 0, 0, 10}});
    SelectAllObjects();
    Start(66, 255);
    Typed(0, 0);
    EXPECT_EQ(view->m_strPrompt, "Specify scale factor or [Copy/Reference] <1.00>: ");
    // The copies start with width plus height 20. At (3, 4) the distance is 5 and the target 4 * 5
    // = 20, a factor of 1. At (6, 8) the distance is 10 and the target 40, so the factor is 2 and
    // so is the product.
    view->UpdateEditPreview(V(3, 4));
    view->UpdateEditPreview(V(6, 8));
    EXPECT_NEAR(view->m_dScaleProduct, 2.0, 1e-12);
    Typed(6, 8);
    EXPECT_NEAR(End(lineIds[0]).x, 20.0, 1e-9);
    EXPECT_NEAR(view->m_dLastScale, 2.0, 1e-12);
    EXPECT_EQ(UndoName(), "Scaling 2 objects");
    // No mouse move: factor 1.
    SelectAllObjects();
    Start(66, 255);
    Typed(0, 0);
    // Without a preview the product is still 1, so even this distant click leaves the line at the
    // length of 20 from the first scaling, and the command ends.
    Typed(50, 50);
    EXPECT_NEAR(End(lineIds[0]).x, 20.0, 1e-9);
    EXPECT_EQ(view->m_nCommand, 0);
}

TEST_F(EditingCommandsTest, ScaleByReferenceLengths)
{
    SelectIds({lineIds[0]});
    Start(66, 255);
    Typed(0, 0);
    view->SetStepText(257, "ref: ", FALSE);
    Typed(0, 0);
    Typed(0, 0); // too short: the step stays
    EXPECT_EQ(view->m_nStep, 258);
    Typed(2, 0);
    EXPECT_EQ(view->m_nStep, 259);
    // The reference length is the distance between the accepted points (0, 0) and (2, 0); the
    // repeated (0, 0) did not count.
    EXPECT_DOUBLE_EQ(view->m_dRefLength, 2.0);
    view->SetStepText(260, "points: ", FALSE);
    Typed(1, 1);
    Typed(1, 6);
    // The new length from (1, 1) to (1, 6) is 5, so the factor is 5 / 2 = 2.5 and the end goes
    // from 10 to 25.
    EXPECT_NEAR(End(lineIds[0]).x, 25.0, 1e-9);
    EXPECT_NEAR(view->m_dLastScale, 2.5, 1e-12);
}

TEST_F(EditingCommandsTest, CopyMultipleMakesOneCopyPerPoint)
{
    SelectIds({lineIds[0], lineIds[1]});
    view->m_bMultipleOption = TRUE;
    Start(28, 163);
    Typed(0, 0);
    EXPECT_EQ(view->m_nStep, 164);
    const int steps = drawing->undo.GetUndoCount();
    for (int i = 1; i <= 3; ++i)
    {
        // Displacements are measured from the base point (0, 0), not from the previous copy, so
        // the copies start at y = 10, 20 and 30.
        Typed(0, 10.0 * i);
        EXPECT_EQ(view->m_nStep, 164);
        // Two more objects per point: 5, 7 and then 9.
        EXPECT_EQ(LiveCount(), 3 + 2 * i);
        EXPECT_EQ(UndoName(), "Copy of 2 objects");
        const CCadObject* last = curves->GetAt(curves->GetSize() - 2);
        GeoPoint p{};
        const_cast<CCadObject*>(last)->GetEndPoint(0, &p);
        EXPECT_NEAR(p.y, 10.0 * i, 1e-9);
    }
    // One step is added per point, and the undo list holds no more than 10.
    EXPECT_EQ(drawing->undo.GetUndoCount(), std::min(steps + 3, 10));
    // The originals remain the selection, so a later point copies them and not the earlier copies.
    EXPECT_EQ(SelectedIds(), (std::vector<int>{lineIds[0], lineIds[1]}));
    // Without Multiple one copy ends the command.
    view->m_bMultipleOption = FALSE;
    Start(28, 163);
    Typed(0, 0);
    Typed(100, 0);
    EXPECT_EQ(view->m_nCommand, 0);
    // Nine objects from the multiple copy plus two more.
    EXPECT_EQ(LiveCount(), 11);
}

TEST_F(EditingCommandsTest, MirrorAnswerMakesCopies)
{
    SelectIds({lineIds[0], lineIds[1]});
    Start(29, 165);
    Typed(-1, 0);
    Typed(-1, 10);
    // An answer that is neither yes nor no is refused and the question stays open at step 167.
    EXPECT_FALSE(view->MirrorAnswer("X"));
    EXPECT_EQ(view->m_nStep, 167);
    EXPECT_TRUE(view->MirrorAnswer("Y"));
    EXPECT_EQ(view->m_nCommand, 0);
    EXPECT_EQ(LiveCount(), 5);
    EXPECT_EQ(UndoName(), "Copying and mirroring 2 objects");
    EXPECT_TRUE(PaneHas("Copied and mirrored 2 objects"));
    EXPECT_NEAR(Start(curves->GetAt(curves->GetSize() - 2)->id).x, -2.0, 1e-9);
    // The command is over, so there is no question left to answer and even a valid reply returns
    // false.
    EXPECT_FALSE(view->MirrorAnswer("N"));
}

TEST_F(EditingCommandsTest, MirrorAsksAgainForAShortLine)
{
    SelectAllObjects();
    Start(29, 165);
    Typed(0, 0);
    // A second point 0.01 away is too close to define the mirror line, so step 166 stays and the
    // next point replaces it.
    Typed(0.01, 0);
    EXPECT_EQ(view->m_nStep, 166);
    view->m_bCopyOption = TRUE;
    Typed(0, 10);
    EXPECT_EQ(view->m_nStep, 167);
    EXPECT_EQ(view->m_strPrompt, "Copy to new objects? [Yes/No] <Y>: ");
    // Once the line is fixed the preview copies are dropped, although the question is still open.
    EXPECT_EQ(view->m_pCurveDin->GetSize(), 0);
    EXPECT_DOUBLE_EQ(view->m_ptWork2.y, 10.0);
}

TEST_F(EditingCommandsTest, LinearDimensionFromThreePoints)
{
    const auto before = Snapshot();
    ASSERT_EQ(view->RunCommandWord("DIMLINEAR", nullptr), 1);
    EXPECT_EQ(view->m_nCommand, CViewCad::kDimLinearCommand);
    // The first two points are the ones measured; the third places the dimension line, whose start
    // therefore lies at y = 20.
    Typed(0, 0);
    Typed(10, 5);
    Typed(5, 20);
    EXPECT_EQ(view->m_nCommand, 0);
    CCadObject* dim = curves->GetAt(curves->GetSize() - 1);
    ASSERT_EQ(dim->GetType(), CAD_OBJ_DIM_LINEAR);
    // The data is fetched after the type check, and asserted not null before its fields are read.
    CCadLinearDimData* data = GetLinearDimData(*dim);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->kind, 1);
    EXPECT_DOUBLE_EQ(data->lineStart.y, 20.0);
    EXPECT_EQ(UndoName(), "Inserting a new dimension");
    ExpectUndoRedo(before, "DIMLINEAR");
    EXPECT_EQ(view->RunCommandWord("DIMRADIUS", nullptr), 1);
    EXPECT_EQ(view->m_nCommand, CViewCad::kDimRadiusCommand);
}

// The placement reads the live Control key (it picks the other angle of two lines).
TEST_F(EditingCommandsTest, AngularDimensionReadsTheControlKeyAtPlacement)
{
    const auto before = Snapshot();
    int reads = 0;
    // Replaces the real key state, so the test does not depend on the keyboard, and counts how
    // often the key is asked for.
    CadViewHooks().ctrlDown = [&]
    {
        ++reads;
        return false;
    };
    ASSERT_EQ(view->RunCommandWord("DIMANGULAR", nullptr), 1);
    Typed(0, 0);
    Typed(10, 0);
    Typed(0, 10);
    // The three points that define the angle must not ask for the key; the first reading comes
    // with the placement.
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(view->m_nStep, 613);
    Typed(5, 5);
    EXPECT_EQ(reads, 1);
    CCadObject* dim = curves->GetAt(curves->GetSize() - 1);
    ASSERT_EQ(dim->GetType(), CAD_OBJ_DIM_ANGULAR);
    ASSERT_NE(GetAngularDimData(*dim), nullptr);
    // The apex (0, 0) with points on the x and y axes gives a right angle, and the placement at
    // (5, 5) lies inside it.
    EXPECT_NEAR(GetAngularDimData(*dim)->measured, kPi / 2, 1e-9);
    EXPECT_EQ(UndoName(), "Inserting a new dimension");
    ExpectUndoRedo(before, "DIMANGULAR");
}
TEST_F(EditingCommandsTest, PropertiesSheetStepOnlyWhenChanged)
{
    SelectIds({lineIds[0], lineIds[1]});
    const int steps = drawing->undo.GetUndoCount();
    // A sheet that returns FALSE stands for no change, and then no undo step may be left behind.
    view->m_propertiesSheet = [](CViewCad*) { return FALSE; };
    EXPECT_FALSE(view->EditProperties());
    EXPECT_EQ(drawing->undo.GetUndoCount(), steps);
    ExpectClean("unchanged");
    const auto before = Snapshot();
    view->m_propertiesSheet = [this](CViewCad*)
    {
        // The sheet changes the object directly. For undo to give back the earlier state,
        // EditProperties has to save the objects before it runs the sheet.
        curves->FindById(lineIds[0])->Move(0, 7);
        return TRUE;
    };
    EXPECT_TRUE(view->EditProperties());
    EXPECT_EQ(UndoName(), "Modifed 2 objects");
    EXPECT_TRUE(PaneHas("Modifying 2 objects"));
    EXPECT_EQ(view->m_nCommand, 0);
    ExpectUndoRedo(before, "properties");
}

TEST_F(EditingCommandsTest, CopyBaseAndPastePoints)
{
    SelectIds({lineIds[0], lineIds[1]});
    int copies = 0;
    // Counts the calls in place of filling the real clipboard.
    view->m_copyToClipboard = [&](CViewCad*) { ++copies; };
    Start(27, 162);
    Typed(4, 6);
    EXPECT_EQ(copies, 1);
    // The base point is kept as the paste offset, which is reached through the class and not
    // through a view.
    EXPECT_DOUBLE_EQ(CViewCad::PasteOffset().x, 4.0);
    EXPECT_DOUBLE_EQ(CViewCad::PasteOffset().y, 6.0);
    EXPECT_EQ(view->m_nCommand, 0);
    // The pasted objects' lower-left corner lands at the point minus the offset.
    view->m_pCurveDin = std::make_unique<CGVKCurves>();
    MakePolyline(view->m_pCurveDin->AddNew(), {{0, 0}, {2, 2}});
    Start(26, 161);
    // The corner (0, 0) lands at (14, 16) - (4, 6) = (10, 10).
    Typed(14, 16);
    EXPECT_EQ(LiveCount(), 4);
    CCadObject* pasted = curves->GetAt(curves->GetSize() - 1);
    GeoPoint p{};
    pasted->GetEndPoint(0, &p);
    EXPECT_NEAR(p.x, 10.0, 1e-9);
    EXPECT_NEAR(p.y, 10.0, 1e-9);
    EXPECT_EQ(UndoName(), "Pasting of 1 objects");
    // The offset does not belong to one view, so it is put back to zero to keep it from shifting
    // pastes in later tests.
    CViewCad::PasteOffset() = V(0, 0);
}
// Each editing command typed into the pane, then U and REDO typed too: one step with its
// name, and undo and redo give back the same ids, count and extents.
TEST_F(EditingCommandsTest, TypedCommandsUndoThenRedo)
{
    struct Case
    {
        std::vector<const char*> lines;
        const char* undoName;
        // Change in the number of live objects; negative for ERASE.
        int added;
        GeoPoint firstStart; // of the first line after the command
    };
    // The four SCALE entries reach the factor 2 by different routes: typed directly, as 4 / 2 from
    // typed lengths, with the new length 4 measured from (1, 1) to (1, 5), and with the reference
    // length 2 measured from (0, 0) to (2, 0). An empty answer to MIRROR takes no copies. Where
    // copies are made, the first line stays at (0, 0).
    const Case cases[] = {
        {{"MOVE", "0,0", "5,5"}, "Moving 2 objects", 0, {5, 5}},
        {{"ROTATE", "0,0", "90"}, "Rotating 2 objects", 0, {0, 0}},
        {{"ROTATE", "10,0", "C", "180"}, "Copying and rotating 2 objects", 2, {0, 0}},
        {{"SCALE", "10,0", "2"}, "Scaling 2 objects", 0, {-10, 0}},
        {{"SCALE", "10,0", "R", "2", "4"}, "Scaling 2 objects", 0, {-10, 0}},
        {{"SCALE", "10,0", "R", "2", "P", "1,1", "1,5"}, "Scaling 2 objects", 0, {-10, 0}},
        {{"SCALE", "10,0", "R", "0,0", "2,0", "4"}, "Scaling 2 objects", 0, {-10, 0}},
        {{"MIRROR", "-1,0", "-1,10", ""}, "Mirroring of 2 objects", 0, {-2, 0}},
        {{"MIRROR", "-1,0", "-1,10", "Y"}, "Copying and mirroring 2 objects", 2, {0, 0}},
        {{"COPY", "0,0", "10,10"}, "Copy of 2 objects", 2, {0, 0}},
        {{"ERASE"}, "Restored 2 objects", -2, {0, 0}},
    };
    // Sends a line to the pane as key presses. An empty string sends Return alone, which accepts
    // the default of the prompt.
    auto type = [this](const char* text)
    {
        pane->setFocus();
        if (*text)
            QTest::keyClicks(pane, text);
        QTest::keyClick(pane, Qt::Key_Return);
    };
    for (const Case& c : cases)
    {
        // The first and last lines together tell apart most cases that share a command word.
        SCOPED_TRACE(c.lines[0] + std::string(" ") + c.lines[c.lines.size() - 1]);
        Open({{0, 0, 10, 0}, {0, 5, 10, 5}, {20, 20, 30, 30}});
        SelectIds({lineIds[0], lineIds[1]});
        const auto before = Snapshot();
        const int count = LiveCount();
        for (const char* line : c.lines)
            type(line);
        EXPECT_EQ(view->m_nCommand, 0) << pane->GetText().GetString();
        EXPECT_EQ(UndoName(), c.undoName);
        EXPECT_EQ(LiveCount(), count + c.added);
        // After ERASE the first line is no longer live, so its start is not checked and firstStart
        // is a filler there.
        if (c.added >= 0)
        {
            EXPECT_NEAR(Start(lineIds[0]).x, c.firstStart.x, 1e-9);
            EXPECT_NEAR(Start(lineIds[0]).y, c.firstStart.y, 1e-9);
        }
        const auto after = Snapshot();
        // U and REDO go through the same pane as the command, so their own reports are checked
        // along with the restored state.
        type("U");
        EXPECT_TRUE(PaneHas(std::string("Cancelled: ") + c.undoName));
        EXPECT_EQ(Snapshot(), before);
        type("REDO");
        EXPECT_TRUE(PaneHas(std::string("Redo: ") + c.undoName));
        EXPECT_EQ(Snapshot(), after);
        ExpectClean(c.lines[0]);
    }
}
} // namespace
