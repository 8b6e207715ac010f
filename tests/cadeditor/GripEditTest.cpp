// Grip edits on a shown view: the copies follow the cursor, then the placed edit changes the
// drawing in one undo step.
#include "EditingFixture.h"
#include "drawing/UndoManager.h"

namespace
{
class GripEditTest : public EditingFixture
{
public:
    void SetUp() override
    {
        EditingFixture::SetUp();
        square = curves->AddNew();
        MakePolyline(square, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
        curves->RecalcExtents(FALSE);
        drawing->ResetUndo(10);
        view->RepaintNow();
    }
    // What the press on grips leaves: the hits, copies of their objects, drag kind 2 from
    // the base point, mode 7.
    void Grab(const std::vector<std::pair<int, int>>& grips, VERTEX base)
    {
        view->m_gripHitIds.RemoveAll();
        view->m_gripHitIndices.RemoveAll();
        for (const auto& [id, index] : grips)
        {
            view->m_gripHitIds.Add(static_cast<DWORD>(id));
            view->m_gripHitIndices.Add(static_cast<DWORD>(index));
        }
        view->CurveDin()->DeleteContents();
        for (const auto& [id, index] : grips)
            if (!view->CurveDin()->FindById(id))
                if (CCadObject* o = curves->FindById(id))
                    view->CurveDin()->InsertCopyKeepingId(o);
        view->m_ptBase = base;
        view->m_nDragKind = 2;
        view->m_nSavedMode = 0;
        view->m_nCommand = 7;
    }
    void Release(VERTEX at)
    {
        view->UpdatePointStepPreview(at, -1, -1);
        view->m_nCommand = 8;
    }

    CCadObject* square = nullptr;
};

// Both ends of the closed outline are hot at its start: one object saved once, both
// vertices moved, "Moved 2 vertices".
TEST_F(GripEditTest, TwoGripsOfOneObjectMoveInOneStep)
{
    const auto before = Snapshot();
    Grab({{square->id, 0}, {square->id, 4}}, V(0, 0));
    view->UpdatePointStepPreview(V(-3, -4), 10, 10);
    EXPECT_EQ(view->m_nCommand, 7);
    // The drawing waits; the copy follows, and the rubber line runs from the base point.
    ExpectVertices(*square, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    ExpectVertices(*view->CurveDin()->FindById(square->id), {{-3, -4}, {10, 0}, {10, 10}, {0, 10}, {-3, -4}});
    GeoPoint a{}, b{};
    view->m_pRubberLine->GetEndPoint(0, &a);
    view->m_pRubberLine->GetEndPoint(1, &b);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(b.x, -3);
    EXPECT_EQ(b.y, -4);
    Release(V(-3, -4));
    view->ProcessPoint(V(-3, -4), -1, -1, 0, FALSE);
    ExpectVertices(*square, {{-3, -4}, {10, 0}, {10, 10}, {0, 10}, {-3, -4}});
    EXPECT_TRUE(square->IsClosed());
    EXPECT_TRUE(PaneHas("Moved 2 vertices"));
    EXPECT_EQ(UndoName(), "Moving 2 vertices");
    const CUndoStep* step = drawing->undo.GetUndoStep(0);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->kind, 4);
    EXPECT_EQ(step->ids.size(), 1u);
    EXPECT_EQ(view->m_nCommand, 0);
    EXPECT_EQ(view->CurveDin()->GetSize(), 0);
    ExpectClean("grip edit");
    drawing->Undo();
    ExpectVertices(*square, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    EXPECT_EQ(Snapshot(), before);
}

// The press at the start of a closed Polyline collects its start and its end; dragging
// them keeps the outline closed.
TEST_F(GripEditTest, StartOfAClosedPolylineTakesItsEndAlong)
{
    square->Select(TRUE, 1);
    view->RepaintNow();
    CDWordArray ids1, idx1, ids2, idx2, ids4, idx4;
    double x = 0, y = 0;
    ASSERT_TRUE(curves->CollectGrips(0.01, 0.01, 0.5, &ids1, &idx1, &ids2, &idx2, &ids4, &idx4, &x, &y, nullptr));
    ASSERT_EQ(ids1.GetSize(), 2);
    std::vector<std::pair<int, int>> grips;
    for (INT_PTR i = 0; i < ids1.GetSize(); ++i)
        grips.emplace_back(static_cast<int>(ids1[i]), static_cast<int>(idx1[i]));
    Grab(grips, V(x, y));
    Release(V(2, 3));
    view->ProcessPoint(V(2, 3), -1, -1, 0, FALSE);
    // The placing click is no click of the idle view: no window starts.
    EXPECT_EQ(view->m_nCommand, 0);
    EXPECT_EQ(view->m_nStep, 0);
    ExpectVertices(*square, {{2, 3}, {10, 0}, {10, 10}, {0, 10}, {2, 3}});
    EXPECT_TRUE(square->IsClosed());
    EXPECT_TRUE(square->IsSelected());
}

// Hits on objects gone from the drawing are skipped; the others are applied.
TEST_F(GripEditTest, MissingObjectsAreSkipped)
{
    Grab({{lineIds[0], 1}, {square->id, 2}}, V(10, 0));
    curves->RemoveById(lineIds[0]);
    Release(V(12, 12));
    view->ProcessPoint(V(12, 12), -1, -1, 0, FALSE);
    ExpectVertices(*square, {{0, 0}, {10, 0}, {12, 12}, {0, 10}, {0, 0}});
    EXPECT_EQ(UndoName(), "Moving 2 vertices");
    ExpectClean("missing object");
}

// A fault inside the edit leaves no half-made undo step and the drawing unlocked.
TEST_F(GripEditTest, FaultLeavesTheDrawingClean)
{
    Grab({{square->id, 1}}, V(10, 0));
    Release(V(20, 0));
    view->m_editFaultHook = [](const char*) { throw std::runtime_error("fault"); };
    view->ApplyGripEdit(V(20, 0));
    view->m_editFaultHook = {};
    ExpectVertices(*square, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    ExpectClean("fault");
}

// With the multi-grip flag the copies stay where they are.
TEST_F(GripEditTest, MultiGripFlagStopsThePreview)
{
    Grab({{square->id, 1}}, V(10, 0));
    view->m_bMultiGrip = TRUE;
    view->UpdatePointStepPreview(V(30, 30), -1, -1);
    view->m_bMultiGrip = FALSE;
    ExpectVertices(*view->CurveDin()->FindById(square->id), {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
}
} // namespace
