// The editing engine of the CAD view: layer rights, prompt steps and their history, the
// ends of commands (Esc, Enter, EndCommand), the undo and redo words and the recovery from
// a fault inside an edit.
//
// Invariants checked throughout: a refused or failed command leaves the view idle
// (command 0, step 0), the drawing lock free and no open undo step holding anything; every
// change that succeeds is exactly one named undo step.
#include "EditingFixture.h"

namespace
{
// Puts the view into a chosen command state by writing its members directly, calls one engine
// routine and then reads back the view, the pane text, the drawing and its undo history. SetUp
// opens a drawing of three lines; the tests that loop over a table call Open again for each row,
// so a row does not start from what the one before it left. The two Prepare helpers bring the view
// to the middle of a drawing command without going through its prompts, and ExpectClean from the
// fixture closes the rows that store or fail an edit.
class EditingEngineTest : public EditingFixture
{
protected:
    // The value returned by Add is used as the layer's index, the one Layer() and SetLayer take.
    int AddLayer(const char* name) { return curves->GetLayers()->Add(CCadLayer(name), FALSE); }
    CCadLayer* Layer(int index) { return curves->GetLayers()->GetAt(index); }

    // A polyline being drawn: the entered points plus the rubber-band segment to the cursor.
    void PreparePolyline(int mode, int step, const std::vector<GeoPoint>& entered, GeoPoint cursor)
    {
        view->m_nCommand = mode;
        view->m_nStep = step;
        view->m_pCurvaDin1 = std::make_unique<CCadObject>();
        // The dynamic curve gets the cursor as an extra last vertex, while m_Punti below gets the
        // entered points alone. With (0,0), (5,0) entered and the cursor at (9,9), the curve has
        // two segments, so a stored polyline of one segment proves that the rubber band was
        // dropped.
        std::vector<GeoPoint> all = entered;
        all.push_back(cursor);
        MakePolyline(view->m_pCurvaDin1.get(), all);
        view->m_Punti.RemoveAll();
        for (const GeoPoint& p : entered)
            view->m_Punti.AddVertex(p.x, p.y, 1);
    }
    // LINE after n stored segments, each added with the step left open.
    void PrepareLines(int n)
    {
        view->m_nCommand = 9;
        view->m_nStep = 4;
        for (int i = 0; i < n; ++i)
        {
            // Each stored segment needs its own dynamic object; segment i runs from (i, 50) to (i
            // + 1, 51), so no two are alike.
            view->m_pCurvaDin1 = std::make_unique<CCadObject>();
            MakePolyline(view->m_pCurvaDin1.get(), {{double(i), 50}, {double(i) + 1, 51}});
            // The names "x" and "y" are placeholders: the LINE rows expect the step to be called
            // "Inserting new lines" once the command ends. A failing ASSERT returns from this
            // helper only, not from the test that called it.
            ASSERT_TRUE(view->InsertDrawnObject("x", "y", FALSE));
            // The count is raised by hand because InsertDrawnObject is called directly here.
            ++view->m_nLinesStored;
        }
        // Set again so that the caller starts in LINE at step 4, whatever InsertDrawnObject did to
        // the command state.
        view->m_nCommand = 9;
        view->m_nStep = 4;
    }
};

// Each refusal shows its one message, cancels without "Action cancelled" and leaves the
// view idle; the checks that do not apply let the command through.
TEST_F(EditingEngineTest, LayerRightsRefuseWithTheirMessage)
{
    // A row names its command either by mode, with an empty word, or by word, with mode 0. The two
    // selectedLayer flags go to the layer "other" and currentAdd to the drawing's current layer.
    struct Case
    {
        const char* name;
        int mode;
        const char* word;
        int selectedLayerAdd, selectedLayerLock, currentAdd;
        const char* message; // null: allowed
    };
    // PASTECLIP is refused although the current layer allows Add, because a selected object's
    // layer does not. The last two rows mark the limits of the checks: MOVE does not need Add on
    // the current layer, and COPYCLIP is let through with a locked object.
    const Case cases[] = {
        {"LINE on a layer without Add", 9, "", 1, 0, 0,
         "Action cancelled, you cannot add new objects to current Layer (Add=off)"},
        {"TEXTM on a layer without Add", 0, "TEXTM", 1, 0, 0,
         "Action cancelled, you cannot add new objects to current Layer (Add=off)"},
        {"ERASE with one locked object", 0, "ERASE", 1, 1, 1,
         "Action cancelled, some Object's Layers are in  'Lock=on' state"},
        {"MOVE with one locked object", 64, "", 1, 1, 1,
         "Action cancelled, some Object's Layers are in  'Lock=on' state"},
        {"PASTECLIP over a layer without Add", 26, "", 0, 0, 1,
         "Impossible to complete this action, cause Layer status (Edit=off)"},
        {"MOVE of free objects with Add off", 64, "", 1, 0, 0, nullptr},
        {"COPYCLIP word with a locked object", 0, "COPYCLIP", 1, 1, 1, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open({{0, 0, 10, 0}, {0, 5, 10, 5}});
        const int other = AddLayer("other");
        Layer(other)->add = c.selectedLayerAdd;
        Layer(other)->lock = c.selectedLayerLock;
        Layer(curves->GetLayers()->GetCurrent())->add = c.currentAdd;
        // Only the first line goes to the other layer, so the lock rows have one locked object
        // beside a free one, and one must be enough to refuse.
        curves->FindById(lineIds[0])->SetLayer(static_cast<short>(other));
        SelectAllObjects();
        // Cleared after the setup and just before the call, so the count of one below belongs to
        // this row alone.
        messages.clear();
        view->m_nCommand = c.mode;
        view->m_nStep = 0;
        const CString before = pane->GetText();
        const BOOL ok = view->CanEditSelection(c.word);
        if (!c.message)
        {
            EXPECT_TRUE(ok);
            EXPECT_TRUE(messages.empty());
            // A command that is let through must keep its number, since the check runs before the
            // command has done anything.
            EXPECT_EQ(view->m_nCommand, c.mode);
            continue;
        }
        EXPECT_FALSE(ok);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], c.message);
        EXPECT_EQ(view->m_nCommand, 0);
        EXPECT_EQ(view->m_nStep, 0);
        // The line end in the searched text tells the plain report apart from refusals that begin
        // with "Action cancelled, ".
        EXPECT_FALSE(PaneHas("Action cancelled\r\n")) << pane->GetText().GetString();
    }
}

// A step asked while the layer refuses is never shown.
TEST_F(EditingEngineTest, RefusedStepShowsNoPrompt)
{
    Layer(curves->GetLayers()->GetCurrent())->add = 0;
    // The table further down uses 21 for drawing a polyline, which needs Add on the current layer.
    // SetStepText is the only call made here, so it must check the rights itself before it shows
    // the prompt.
    view->m_nCommand = 21;
    view->SetStepText(115, "Specify start point: ", FALSE);
    EXPECT_EQ(view->m_nCommand, 0);
    EXPECT_EQ(view->m_nStep, 0);
    EXPECT_FALSE(PaneHas("Specify start point"));
    EXPECT_EQ(messages.size(), 1u);
}

// Takes MOVE through two point prompts and then a numeric one. The point steps count up in
// m_nPointInput, 1 at step 247 and 2 at step 249, and the numeric step puts it back to 0 and
// withdraws the request for a point.
TEST_F(EditingEngineTest, StepSettersTrackPointInputAndHistory)
{
    view->m_nCommand = 64;
    view->m_nPointInput = 0;
    view->SetStepText(247, "Specify base point: ", FALSE);
    EXPECT_EQ(view->m_nPointInput, 1);
    EXPECT_TRUE(view->m_bPointRequested);
    view->SetStepText(249, "Specify second point: ", FALSE);
    EXPECT_EQ(view->m_nPointInput, 2);
    view->SetStepText(249, "Specify second point: ", FALSE);
    view->SetStepNumber(251, 63015, 12.5, TRUE);
    EXPECT_EQ(view->m_nPointInput, 0);
    EXPECT_FALSE(view->m_bPointRequested);
    // The value 12.5 is written with two decimals, and the formatted text replaces the earlier
    // point prompt.
    EXPECT_EQ(view->m_strPrompt, " - Spline: tangent angle  = 12.50°");
    EXPECT_EQ(view->m_nStep, 251);
    // The repeated step 249 is one record.
    ASSERT_EQ(view->m_promptSteps.GetSize(), 3);
    // The calls were 247, 249, 249 and 251; with the repeat dropped, record 0 is 247, record 1 is
    // 249 and record 2 is the numeric step 251.
    EXPECT_EQ(view->m_promptSteps.GetStep(0)->m_nPromptNumber, 247);
    EXPECT_EQ(view->m_promptSteps.GetStep(2)->m_nKind, CCommandPromptStep::kFormatNumber);
    EXPECT_TRUE(PaneHas("Specify second point: "));
    view->EndCommand(FALSE, FALSE, FALSE, TRUE);
    EXPECT_TRUE(view->m_promptSteps.IsEmpty());
}

TEST_F(EditingEngineTest, AskToggleShowsTheFlagAsDefault)
{
    int on = 1, off = 0;
    view->AskToggle(&on);
    EXPECT_EQ(view->m_nStep, 204);
    EXPECT_EQ(view->m_strPrompt, "Specify on/off grid mode [ON/OFF] <ON>: ");
    // The view keeps the flag's address, not a copy of its value, so the flag must outlive the
    // view's use of it. The default in angle brackets is read from the flag: 1 gives ON, 0 gives
    // OFF.
    EXPECT_EQ(view->m_pToggleTarget, &on);
    view->AskToggle(&off);
    EXPECT_EQ(view->m_strPrompt, "Specify on/off grid mode [ON/OFF] <OFF>: ");
}

// Dirties each piece of state that the end of a command has to reset: the prompt, a dynamic
// object, the working snap kinds and the extents of the drawing.
TEST_F(EditingEngineTest, EndCommandLeavesTheViewIdle)
{
    view->m_nCommand = 64;
    view->SetStepText(247, "Specify base point: ", FALSE);
    view->m_pCurveDin = std::make_unique<CGVKCurves>();
    view->m_pCurveDin->AddNew();
    // The working snap kinds are separate from the lasting ones in m_snap, and the end of the
    // command must copy the lasting ones back.
    view->m_nSnapKindsWorking = 0;
    curves->FindById(lineIds[0])->Move(100, 100);
    EXPECT_TRUE(view->EndCommand(TRUE, TRUE, FALSE, TRUE));
    EXPECT_EQ(view->m_nCommand, 0);
    EXPECT_EQ(view->m_nStep, 0);
    EXPECT_EQ(view->m_nPointInput, 0);
    EXPECT_FALSE(view->m_bPointRequested);
    EXPECT_TRUE(view->m_strPrompt.IsEmpty());
    EXPECT_EQ(view->m_pCurveDin->GetSize(), 0);
    EXPECT_EQ(view->m_nSnapKindsWorking, view->m_snap.m_iObjectSnapKinds);
    EXPECT_EQ(pane->GetCurrentLine(), "Command: ");
    CRectD e;
    curves->GetExtents(&e, FALSE);
    // The first line ended at x = 10 and was moved by 100, so the right edge must reach 110.
    // Extents left from before the move would stop at 30, the end of the third line.
    EXPECT_GE(e.right, 110.0);
}

// A transparent command's end keeps the dynamic objects of the command beneath it.
TEST_F(EditingEngineTest, EndCommandWhileSuspendedKeepsDynamicObjects)
{
    view->m_pCurveDin = std::make_unique<CGVKCurves>();
    view->m_pCurveDin->AddNew();
    view->m_bSuspended = TRUE;
    view->EndCommand(FALSE, FALSE, FALSE, FALSE);
    EXPECT_EQ(view->m_pCurveDin->GetSize(), 1);
    // The end uses up the suspension, so the command beneath is no longer marked as suspended.
    EXPECT_FALSE(view->m_bSuspended);
}

TEST_F(EditingEngineTest, EscAndEnterEndLineAndPolylines)
{
    // PrepareLines reads only linesStored, as it fixes the step at 4 itself; step and entered
    // matter to the polyline rows, and segments is checked for those that store something.
    struct Case
    {
        const char* name;
        bool esc;
        int mode, step;
        std::vector<GeoPoint> entered;
        int linesStored;
        int added;            // new objects in the drawing
        int segments;         // of the stored polyline
        const char* undoName; // null: no new step
        const char* line;     // in the pane
    };
    // In these rows a polyline is stored only from step 117 and with at least two points: the same
    // two points at step 115 are dropped, and so is a single point at 117. Three points plus the
    // cursor make four vertices, of which three are kept, hence two segments.
    const Case cases[] = {
        {"Esc LINE after three", true, 9, 4, {}, 3, 3, 0, "Inserting new lines", "New line inserted"},
        {"Enter LINE after three", false, 9, 4, {}, 3, 3, 0, "Inserting new lines", "New line inserted"},
        {"Esc LINE before any", true, 9, 4, {}, 0, 0, 0, nullptr, "Action cancelled"},
        {"Esc polyline, two points",
         true,
         21,
         117,
         {{0, 0}, {5, 0}},
         0,
         1,
         1,
         "Inserting a new polyline",
         "New polyline inserted"},
        {"Esc polyline at 115", true, 21, 115, {{0, 0}, {5, 0}}, 0, 0, 0, nullptr, "Action cancelled"},
        {"Esc polyline at 116, one point", true, 22, 116, {{0, 0}}, 0, 0, 0, nullptr, "Action cancelled"},
        {"Enter polyline, one point", false, 21, 117, {{0, 0}}, 0, 0, 0, nullptr, nullptr},
        {"Enter polyline, three points",
         false,
         21,
         117,
         {{0, 0}, {5, 0}, {5, 5}},
         0,
         1,
         2,
         "Inserting a new polyline",
         "New polyline inserted"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open({{0, 0, 10, 0}});
        const int steps = drawing->undo.GetUndoCount();
        const int before = LiveCount();
        if (c.mode == 9)
            PrepareLines(c.linesStored);
        else
            PreparePolyline(c.mode, c.step, c.entered, {9, 9});
        pane->PrintMessage(CString(), FALSE, 1000);
        if (c.esc)
            view->CancelCommand(TRUE);
        else
            view->OnEnterKey();
        EXPECT_EQ(view->m_nCommand, 0);
        EXPECT_EQ(view->m_nStep, 0);
        EXPECT_EQ(LiveCount() - before, c.added);
        // Three LINE segments still add one step, because each was inserted with the step left
        // open and the end of the command closes it.
        EXPECT_EQ(drawing->undo.GetUndoCount(), steps + (c.undoName ? 1 : 0));
        if (c.undoName)
        {
            EXPECT_EQ(UndoName(), c.undoName);
        }
        if (c.line)
        {
            EXPECT_TRUE(PaneHas(std::string(c.line) + "\r\n")) << pane->GetText().GetString();
        }
        if (c.undoName && c.mode != 9)
        {
            // The new polyline is read as the last object of the list, so this relies on new
            // objects being appended.
            CCadObject* stored = curves->GetAt(curves->GetSize() - 1);
            EXPECT_EQ(stored->GetSegmentCount(), c.segments);
        }
        if (c.undoName && c.mode == 9)
        {
            // Esc after stored segments ends LINE and keeps them, so it must not report a
            // cancellation.
            EXPECT_FALSE(PaneHas("Action cancelled"));
        }
        ExpectClean(c.name);
        // One undo takes back all that the command stored.
        if (c.undoName)
        {
            drawing->Undo();
            EXPECT_EQ(LiveCount(), before);
        }
    }
}

TEST_F(EditingEngineTest, UnrecognisedTextAsksAgain)
{
    view->m_nCommand = 64;
    view->SetStepText(247, "Specify base point or [Displacement] <Displacement>: ", FALSE);
    // Puts other text after the prompt. Without it the current line could still be the first
    // prompt, and the last check would not show that the question was asked again.
    pane->PrintMessage("Unknown word", FALSE, 1000);
    view->OnEnterKeyText("XYZ");
    EXPECT_EQ(view->m_nCommand, 64);
    EXPECT_EQ(view->m_nStep, 247);
    EXPECT_EQ(pane->GetCurrentLine(), "Specify base point or [Displacement] <Displacement>: ");
}

TEST_F(EditingEngineTest, EscCancelsWithTheReportAndDeselects)
{
    SelectAllObjects();
    view->m_nCommand = 64;
    view->SetStepText(247, "Specify base point: ", FALSE);
    // Switched on only so that the check below can see the cancellation switch it off.
    view->m_bMultipleMode = TRUE;
    view->CancelCommand(TRUE);
    EXPECT_EQ(view->m_nCommand, 0);
    EXPECT_TRUE(SelectedIds().empty());
    EXPECT_FALSE(view->m_bMultipleMode);
    EXPECT_TRUE(PaneHas("Action cancelled\r\nCommand: "));
}

TEST_F(EditingEngineTest, UndoAndRedoWordsReport)
{
    // Open resets the undo history, so there is nothing to take back yet and the word must report
    // that.
    view->UndoWithReport();
    EXPECT_TRUE(PaneHas("Impossible to apply the command"));
    view->RedoWithReport();
    SelectIds({lineIds[0], lineIds[1]});
    // Moves both lines by (1, 2), so the first one's start goes from (0, 0) to (1, 2); undo must
    // bring x back to 0, and redo must give 1 and 2 again. The count in the step's name is the
    // number of selected objects.
    view->MoveSelection(1, 2);
    pane->PrintMessage(CString(), FALSE, 1000);
    view->UndoWithReport();
    EXPECT_TRUE(PaneHas("Cancelled: Moving 2 objects\r\nCommand: "));
    EXPECT_DOUBLE_EQ(Start(lineIds[0]).x, 0.0);
    view->RedoWithReport();
    EXPECT_TRUE(PaneHas("Redo: Moving 2 objects\r\nCommand: "));
    EXPECT_DOUBLE_EQ(Start(lineIds[0]).x, 1.0);
    EXPECT_DOUBLE_EQ(Start(lineIds[0]).y, 2.0);
    view->RedoWithReport();
    // The only step has been redone already, so the second redo is refused. The long text also
    // checks the order: the refusal starts on a new line after the prompt left by the first redo.
    EXPECT_TRUE(PaneHas("Redo: Moving 2 objects\r\nCommand: \r\nImpossible to apply the command"));
    EXPECT_EQ(view->m_nCommand, 0);
}

// A fault raised inside each edit, with the drawing locked: the view is idle, the lock is
// free, no undo step is open and the drawing is as it was.
TEST_F(EditingEngineTest, FaultInsideAnEditLeavesNothingHalfDone)
{
    // The test is passed to run as an argument, so the lambdas in the table need no captures.
    struct Case
    {
        const char* name;
        std::function<void(EditingEngineTest*)> run;
    };
    const Case cases[] = {
        {"move", [](EditingEngineTest* t) { t->view->MoveSelection(5, 5); }},
        {"rotate copy", [](EditingEngineTest* t) { t->view->RotateSelection(V(0, 0), 1.0, TRUE); }},
        {"scale", [](EditingEngineTest* t) { t->view->ScaleSelection(V(0, 0), 2.0, FALSE); }},
        {"mirror", [](EditingEngineTest* t) { t->view->MirrorSelection(V(0, 0), V(0, 1), FALSE); }},
        {"erase", [](EditingEngineTest* t) { t->view->EraseSelected(); }},
        {"commit dynamic",
         [](EditingEngineTest* t)
         {
             t->view->m_pCurveDin = std::make_unique<CGVKCurves>();
             // The curve is built in the dynamic set, outside the drawing, so after the fault it
             // must not have reached the drawing.
             MakePolyline(t->view->m_pCurveDin->AddNew(), {{0, 0}, {1, 1}});
             t->view->CommitCurveDin("r", "u");
         }},
        {"drawn object",
         [](EditingEngineTest* t)
         {
             t->view->m_pCurvaDin1 = std::make_unique<CCadObject>();
             MakePolyline(t->view->m_pCurvaDin1.get(), {{0, 0}, {1, 1}});
             t->view->InsertDrawnObject("r", "u", TRUE);
         }},
        {"typed MOVE point",
         [](EditingEngineTest* t)
         {
             t->Start(64, 247);
             // The first point is only the base point and must not reach the hook; the edit
             // happens at the second, which keeps the count of faults at one.
             t->Typed(0, 0);
             t->Typed(3, 3);
         }},
        {"dimension",
         [](EditingEngineTest* t)
         {
             // Goes in through the command word, and the edit comes after the third point, the
             // place of the dimension line.
             t->view->RunCommandWord("DIMLINEAR", nullptr);
             t->Typed(0, 0);
             t->Typed(10, 0);
             t->Typed(5, 5);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Open({{0, 0, 10, 0}, {0, 5, 10, 5}});
        SelectAllObjects();
        const auto before = Snapshot();
        const int steps = drawing->undo.GetUndoCount();
        int faults = 0;
        // Installed after the drawing, the selection and the snapshot are ready, so only the edit
        // in run can meet it.
        view->m_editFaultHook = [&](const char*)
        {
            ++faults;
            throw std::runtime_error("fault");
        };
        c.run(this);
        // Proves that the edit got as far as the hook; a command that did nothing would pass the
        // other checks. The exception must also be caught inside the view, as nothing here catches
        // it.
        EXPECT_EQ(faults, 1);
        EXPECT_EQ(view->m_nCommand, 0);
        EXPECT_EQ(view->m_nStep, 0);
        EXPECT_EQ(drawing->undo.GetUndoCount(), steps);
        // Snapshot skips erased objects and compares ids and rounded extents, so a copy left
        // behind or a half-moved line would show.
        EXPECT_EQ(Snapshot(), before);
        ExpectClean(c.name);
        // The hook refers to faults, a local of this row, so it must be gone before the row ends.
        view->m_editFaultHook = {};
    }
}
} // namespace
