// Undo and redo of every transform through the kind of step it records.
// Invariants:
//  U1 undo gives back the entities as they were before the operation (kind,
//  place, size); U2 redo gives back the state after the operation; U3 repeating
//  undo and redo does not drift; U4 pieces that a split added go with undo and
//  come back with redo; the source is live
//     after undo and erased after redo.
#include "AffineTestSupport.h"

#include "core/Transform2D.h"
#include "drawing/CadDrawing.h"
#include "drawing/UndoManager.h"
#include "toolpaths/CadObjectCam.h"

#include <functional>
#include <vector>

namespace
{
using namespace affinetest;

// An entity reduced to its type and its extents. The comparisons see kind, place and size, not the
// geometry inside the extents.
struct Print
{
    int type;
    double left, bottom, right, top;
};

// Erased entities remain in the container and are skipped here, so after a split the source drops
// out and its pieces appear. The order of the container is kept, since the lists are compared
// index by index.
std::vector<Print> Live(CGVKCurves& c)
{
    std::vector<Print> out;
    for (CCadObject* o : c)
        if (!o->IsErased())
        {
            CRectD r;
            o->GetExtents(&r);
            out.push_back({o->type, r.left, r.bottom, r.right, r.top});
        }
    return out;
}

// Unequal sizes leave this helper before b is indexed past its end; the calling test goes on. The
// tolerance of 1e-7 absorbs the rounding of a transform that is undone by calculation.
void ExpectSame(const std::vector<Print>& a, const std::vector<Print>& b, const char* what)
{
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); ++i)
    {
        EXPECT_EQ(a[i].type, b[i].type) << what << " " << i;
        EXPECT_NEAR(a[i].left, b[i].left, 1e-7) << what << " " << i;
        EXPECT_NEAR(a[i].bottom, b[i].bottom, 1e-7) << what << " " << i;
        EXPECT_NEAR(a[i].right, b[i].right, 1e-7) << what << " " << i;
        EXPECT_NEAR(a[i].top, b[i].top, 1e-7) << what << " " << i;
    }
}

// The kind is the one the undo step is opened with. The function both changes the entities and
// fills in the step, and the two have to agree: the values, points and ids stored there describe
// the same change.
struct Operation
{
    const char* name;
    int kind;
    std::function<void(CGVKCurves&, CUndoStep&)> run;
};

class TransformUndoTest : public CadTest
{
protected:
    void SetUp() override
    {
        // The undo hooks are shared by the whole program, so the previous set is kept and put back
        // in TearDown for the tests that follow.
        m_saved = UndoEntityOps();
        UndoEntityOps() = GeometryUndoOps();
    }
    void TearDown() override { UndoEntityOps() = m_saved; }

private:
    CUndoEntityOps m_saved;
};

void EachLive(CGVKCurves& c, CUndoStep& step, const std::function<void(CCadObject*)>& fn)
{
    // The count is taken before the loop because a split appends its pieces to this same
    // container. Reading it again each time would transform the new pieces a second time.
    const int n = c.GetSize();
    for (int i = 0; i < n; ++i)
        if (CCadObject* o = c.GetAt(i); o && !o->IsErased())
        {
            // Steps of kind 16 get no ids here: those transforms are handed the step itself. For
            // the other kinds the id is noted before the entity changes.
            if (step.kind != 16)
                step.AddId(o->id);
            fn(o);
        }
}

TEST_F(TransformUndoTest, EachOperationUndoesAndRedoesWithoutDrift)
{
    const VERTEX centre{1, 2}, p2{3, 5};
    const Operation operations[] = {
        {"move", 1,
         [](CGVKCurves& c, CUndoStep& s)
         {
             // The step stores the same offset that the entities are moved by.
             s.value1 = 2.5, s.value2 = -1;
             EachLive(c, s, [](CCadObject* o) { o->Move(2.5, -1); });
         }},
        {"rotate", 8,
         [&](CGVKCurves& c, CUndoStep& s)
         {
             s.point1 = centre, s.value1 = 0.7;
             EachLive(c, s, [&](CCadObject* o) { o->Rotate(centre, 0.7, &s); });
         }},
        {"scale", 9,
         [&](CGVKCurves& c, CUndoStep& s)
         {
             s.point1 = centre, s.value1 = 1.5;
             EachLive(c, s, [&](CCadObject* o) { o->Scale(centre, 1.5); });
         }},
        {"mirror", 11,
         [&](CGVKCurves& c, CUndoStep& s)
         {
             s.point1 = centre, s.point2 = p2;
             EachLive(c, s, [&](CCadObject* o) { o->Mirror(centre, p2, &s); });
         }},
        {"move all", 12,
         [](CGVKCurves& c, CUndoStep& s)
         {
             // The whole container moves, so no ids are listed and the step holds just the offset.
             s.value1 = -3, s.value2 = 4;
             c.MoveAll(-3, 4);
         }},
        {"scale by x and y", 16,
         [&](CGVKCurves& c, CUndoStep& s)
         { EachLive(c, s, [&](CCadObject* o) { o->ScaleXY(centre, 2, -0.5, &c, &s, 1); }); }},
        {"affine", 16,
         [&](CGVKCurves& c, CUndoStep& s)
         {
             CTransform2D t;
             t.a = 1, t.b = 0.6, t.c = 2, t.d = -0.2, t.e = 1.3, t.f = 0;
             t.m_bScaleOnly = t.m_bDirect = 255;
             EachLive(c, s, [&](CCadObject* o) { o->Transform(&t, &c, &s, 1); });
         }},
    };
    for (const Operation& op : operations)
    {
        SCOPED_TRACE(op.name);
        CCadDrawing d;
        d.SetCurves("", nullptr);
        CGVKCurves& c = *d.GetCurves();
        // The outline with an arc goes in first, because the check at the end of the loop looks at
        // index 0.
        MakeLineArcLine(c.AddNew());
        c.AddNew()->SetCircle({4, 1}, 2);
        c.AddNew()->SetLine(VERTEX{-1, -1}, VERTEX{2, 3}, CAD_OBJ_LINE);
        // Closes the setup, so that the undo below takes back the operation and not the three new
        // entities.
        d.CommitUndo();
        const std::vector<Print> before = Live(c);
        d.BeginUndo(op.kind);
        op.run(c, *d.GetCurrentStep());
        d.CommitUndo();
        const std::vector<Print> after = Live(c);
        // Each round is compared with the same two snapshots and not with the round before, so
        // small errors that add up would show by the third one.
        for (int round = 0; round < 3; ++round)
        {
            d.Undo();
            ExpectSame(Live(c), before, "U1/U3 undo");
            d.Redo();
            ExpectSame(Live(c), after, "U2/U3 redo");
        }
        // The last call of the loop was a redo, so the split source must be erased now. The field
        // holds a number and not just a flag: it has to be positive and differ from the mark for
        // erasing outside a step.
        if (op.kind == 16)
        {
            EXPECT_GT(c.GetAt(0)->erased, 0) << "U4: the split source is erased after redo";
            EXPECT_NE(c.GetAt(0)->erased, kUnsteppedEraseMark);
        }
    }
}
} // namespace

namespace
{
// The record taken for undo must carry the CAM attributes: undo of a scaling or an affine map
// gives the bridges back where they were.
TEST_F(TransformUndoTest, UndoGivesBackTheBridges)
{
    struct Case
    {
        const char* name;
        bool withArc;
        std::function<void(CCadObject*, CGVKCurves&, CUndoStep&)> run;
    };
    // Scaling the outline with an arc by 2 and 1 splits it, so its source is erased and has to
    // come alive again. The other two cases work on straight sides.
    const Case cases[] = {
        {"ScaleXY, split", true,
         [](CCadObject* o, CGVKCurves& c, CUndoStep& s) {
             o->ScaleXY(VERTEX{0, 0}, 2, 1, &c, &s, 1);
         }},
        {"ScaleXY", false,
         [](CCadObject* o, CGVKCurves& c, CUndoStep& s) {
             o->ScaleXY(VERTEX{0, 0}, 2, 1, &c, &s, 1);
         }},
        {"Transform", false,
         [](CCadObject* o, CGVKCurves& c, CUndoStep& s)
         {
             CTransform2D t;
             t.ShearXAbout(0, 0.3);
             o->Transform(&t, &c, &s, 1);
         }},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        CCadDrawing d;
        d.SetCurves("", nullptr);
        CGVKCurves& c = *d.GetCurves();
        CCadObject* o = c.AddNew();
        if (k.withArc)
            MakeLineArcLine(o);
        else
            MakePolyline(o, {{0, 0}, {0, 4}, {4, 4}, {4, 0}, {0, 0}});
        // On the straight outline, (4, 2) is the middle of the side from (4, 4) to (4, 0). Scaling
        // x by 2 takes that place to 8, so finding 4 after undo means the bridge was really put
        // back.
        o->GetCamAttributes(TRUE)->Bridges.AddBridge(VERTEX{4, 2}, 1.0, -1, 0.5);
        // The entity is looked up by this id after undo, so the test does not count on the old
        // pointer staying good.
        const int id = o->id;
        d.CommitUndo();
        d.BeginUndo(16);
        k.run(o, c, *d.GetCurrentStep());
        d.CommitUndo();
        d.Undo();
        CCadObject* back = c.FindById(id);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->erased, 0);
        // The bridges are read through this pointer next, so a null has to end the test.
        ASSERT_NE(back->cam, nullptr) << "the record kept the CAM attributes";
        ASSERT_EQ(back->cam->Bridges.GetSize(), 1);
        // The comparison is strict, up to the last few bits, as the anchor should come from the
        // stored record and not from an inverse calculation.
        EXPECT_DOUBLE_EQ(back->cam->Bridges.GetAt(0)->Anchor.x, 4);
        EXPECT_DOUBLE_EQ(back->cam->Bridges.GetAt(0)->Anchor.y, 2);
    }
}
} // namespace
