// The canopy slot's geometry on the box fixture: the slot line and opening, the failures,
// the list's apply onto "CANOPY_SLOTS", the nine part planes and the former cuts.
#include "BoxFixture.h"
#include "FormerCutFixture.h"
#include "WingSlotSupport.h"

#include "drawing/CadDrawing.h"
#include "elements/Box.h"
#include "elements/CanopySlots.h"
#include "elements/Deck.h"
#include "elements/DeckVert.h"
#include "elements/Spar.h"
#include "project/OutlineShared.h"
#include "stl/Box3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace
{
// Shared setup for the tests below: an opened box project whose formers are already computed and
// have shapes. Each test adds its slots through AddSlot, runs the processing itself, and reads
// back geometry, the Valid flag and recorded messages. Box numbers that recur: the upper outline
// lies at height 50, the half width is 40, and the middle former stands at station 500.
class CanopyBox : public BoxProjectTest
{
protected:
    void SetUp() override
    {
        // The base setup has to run before OpenBox, and the formers need ComputeFormers before
        // CreateShapes. A failed ASSERT in SetUp makes GoogleTest skip the test body, so the tests
        // use box without checking it again.
        BoxProjectTest::SetUp();
        box = OpenBox();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(ComputeFormers(*box));
        ASSERT_TRUE(box->Formers.CreateShapes(FALSE));
    }
    // Sets only the two points, so the lean angles stay as AddNew leaves them. The tests that
    // never assign angles rely on this and expect 45 degrees at the front and 30 at the rear.
    CCanopySlot* AddSlot(VERTEX front, VERTEX rear)
    {
        CCanopySlot* s = box->CanopySlots.AddNew();
        s->PFrontMM = front;
        s->PRearMM = rear;
        return s;
    }
    // Copies the vertices out by value so that the result outlives the local CVertexList. The
    // const_cast is there because GetVertexList is called on an object passed as const.
    std::vector<VERTEX> Vertices(const CCadObject& o)
    {
        CVertexList v;
        const_cast<CCadObject&>(o).GetVertexList(&v);
        std::vector<VERTEX> out;
        for (INT_PTR i = 0; i < v.GetSize(); ++i)
            out.push_back(*v.GetAt(i));
        return out;
    }
    std::unique_ptr<CProgetto> box;
    MessageRecorder messages;
};

// Tangents of the two default leans. An edge that climbs h mm moves h times the tangent along the
// fuselage, so from 40 to 50 the front shifts 10 mm and the rear about 5.77 mm.
constexpr double kTan45 = 1.0;
const double kTan30 = std::tan(std::numbers::pi / 6);
} // namespace

// The box value: the middle former loses the 74 x 7 strip above the slot line, the others
// nothing.
TEST_F(CanopyBox, FormerAtTheMiddleKeepsItsPieceBelowTheSlot)
{
    CProgetto& p = *box;
    // Gives each former a plain rectangle 3 mm inside its shape as the input of the cut chain. A
    // full-size former of 80 x 100 becomes 74 x 94 = 6956.
    for (int i = 0; i < p.Formers.GetSize(); ++i)
    {
        COrdinata* f = p.Formers.GetAt(i);
        CRectD s;
        f->Shape.GetExtents(&s);
        AddRect(&f->CurvesSheeted, s.left + 3, s.bottom + 3, s.right - 3, s.top - 3);
    }
    AddSlot(V(300, 40), V(700, 40));
    COrdinate& list = p.Formers;
    // The steps run in chain order because the canopy result is compared with
    // CurvesWingFairingsVert, which the step before it fills. Process is not called here by the
    // test, yet the slot must be valid once the chain has run.
    EXPECT_TRUE(list.ApplyAngledCuts(FALSE));
    EXPECT_TRUE(list.ApplyWingSlots(FALSE));
    EXPECT_TRUE(list.ApplyRudderSlots(FALSE));
    EXPECT_TRUE(list.ApplyWingFairings(FALSE));
    EXPECT_TRUE(list.ApplyWingFairingsVert(FALSE));
    EXPECT_TRUE(list.ApplyCanopySlots(FALSE));
    EXPECT_TRUE(messages.texts.empty());
    ASSERT_EQ(p.CanopySlots.GetAt(0)->Valid, 1);
    for (int i = 0; i < list.GetSize(); ++i)
    {
        COrdinata* f = list.GetAt(i);
        SCOPED_TRACE(f->PosPerc);
        // The formers at the ends are smaller and stand before and behind the slot.
        const double input = TotalArea(f->CurvesWingFairingsVert);
        // The rectangle's top is at 50 - 3 = 47 and the slot line at 40, so the middle former
        // loses 74 x 7 = 518 and keeps 6956 - 518 = 6438. PosPerc is a double, hence the
        // comparison with a tolerance.
        const double expected = std::fabs(f->PosPerc - 0.5) < 1e-9 ? 6438 : input;
        if (std::fabs(f->PosPerc - 0.1) < 1e-9 || std::fabs(f->PosPerc - 0.9) < 1e-9)
        {
            // Pins the input of two full-size formers outside the slot. Without it, an empty input
            // and an empty output would agree and the unchanged case would prove nothing.
            EXPECT_NEAR(input, 6956, 1e-6);
        }
        EXPECT_NEAR(TotalArea(f->CurvesCanopySlots), expected, 0.5);
    }
}

TEST_F(CanopyBox, SlotLineAndOpening)
{
    CCanopySlot* s = AddSlot(V(300, 40), V(700, 40));
    ASSERT_TRUE(s->Process(box.get()));
    // The front edge leans 45 degrees towards the nose, the rear one 30 degrees towards the
    // tail, each up to the upper outline at 50.
    const std::vector<VERTEX> line = Vertices(s->SlotOutline);
    // The four vertices are the front crossing, the two slot points and the rear crossing, ordered
    // from nose to tail.
    ASSERT_EQ(line.size(), 4u);
    EXPECT_NEAR(line[0].x, 300 - 10 * kTan45, 1e-6);
    EXPECT_NEAR(line[0].y, 50, 1e-6);
    EXPECT_NEAR(line[3].x, 700 + 10 * kTan30, 1e-6);
    EXPECT_NEAR(line[3].y, 50, 1e-6);
    // The opening runs 10 mm past the outline and 10 mm above every former (50).
    CRectD r;
    s->CutRegion.GetExtents(&r);
    EXPECT_NEAR(r.top, 60, 1e-6);
    EXPECT_NEAR(r.bottom, 40, 1e-6);
    // Each edge is lengthened by 10 mm along its own direction, so the sideways gain is 10 times
    // the sine of the lean: about 7.07 mm at the front and 5 mm at the rear.
    EXPECT_NEAR(r.left, 290 - 10 / std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(r.right, 700 + 10 * kTan30 + 10 * std::sin(std::numbers::pi / 6), 1e-6);
    // Index 0 selects the single solid asserted below; the last test moves the index past it.
    EXPECT_EQ(s->Element.IndStlSolid, 0);
    EXPECT_EQ(s->Element.TipoElemento, 0);
    ASSERT_EQ(s->SlotSolid.solids.GetSize(), 1);
    CBox3D b;
    s->SlotSolid.solids.GetAt(0)->GetBounds(&b);
    // Twice the top view's height of the left outline (the half width 40) on each side.
    EXPECT_NEAR(b.maxY, 80, 1e-6);
    EXPECT_NEAR(b.minY, -80, 1e-6);
}

TEST_F(CanopyBox, EdgeCasesOfTheSlotLine)
{
    struct Case
    {
        const char* name;
        VERTEX front, rear;
        double angleFront, angleRear;
        bool valid;
        VERTEX first, last; // of the slot line
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A positive angle leans towards the nose and a negative one towards the tail, so -0.5 at the
    // front and 0.5 at the rear lean inwards and shift each crossing by 10 tan 0.5, about 5.46 mm.
    // At 90 degrees either way the edge runs along the fuselage and does not climb to the outline.
    const Case cases[] = {
        {"reversed points", V(700, 40), V(300, 40), 0.7853981633974483, -0.5235987755982988, true, V(290, 50),
         V(700 + 10 * kTan30, 50)},
        {"both leans vertical", V(300, 40), V(700, 40), 0, 0, true, V(300, 50), V(700, 50)},
        {"leaning inwards", V(300, 40), V(700, 40), -0.5, 0.5, true, V(300 + 10 * std::tan(0.5), 50),
         V(700 - 10 * std::tan(0.5), 50)},
        {"a point above the outline", V(300, 60), V(700, 40), 0.7853981633974483, -0.5235987755982988, true,
         V(300, 60), V(700 + 10 * kTan30, 50)},
        {"a point below the fuselage", V(300, -60), V(700, 40), 0.7853981633974483, -0.5235987755982988,
         false, V(0, 0), V(0, 0)},
        {"not a number", V(nan, 40), V(700, 40), 0.7853981633974483, -0.5235987755982988, false, V(0, 0),
         V(0, 0)},
        {"far away", V(1e9, 40), V(2e9, 40), 0.7853981633974483, -0.5235987755982988, false, V(0, 0),
         V(0, 0)},
        {"lean of 90 degrees", V(300, 40), V(700, 40), std::numbers::pi / 2, -0.5235987755982988, false,
         V(0, 0), V(0, 0)},
        {"lean of -90 degrees", V(300, 40), V(700, 40), 0.7853981633974483, -std::numbers::pi / 2, false,
         V(0, 0), V(0, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The recorder and the slot list outlive a single case, so both are emptied; otherwise the
        // count of exactly one message would include earlier failures.
        messages.texts.clear();
        box->CanopySlots.RemoveAll();
        CCanopySlot* s = AddSlot(c.front, c.rear);
        s->AngleFront = c.angleFront;
        s->AngleRear = c.angleRear;
        EXPECT_EQ(s->Process(box.get()), c.valid ? TRUE : FALSE);
        EXPECT_EQ(s->Valid, c.valid ? 1 : 0);
        if (!c.valid)
        {
            ASSERT_EQ(messages.texts.size(), 1u);
            EXPECT_EQ(messages.texts[0], "Wrong Front/Rear points setting");
            EXPECT_EQ(s->SlotOutline.GetType(), CAD_OBJ_EMPTY);
            EXPECT_EQ(s->SlotSolid.solids.GetSize(), 0);
            CGVKCurves out;
            // The former at index 2 is the middle one, which a valid slot from 300 to 700 does
            // cut. The FALSE therefore comes from the failed slot and not from a plane that misses
            // it.
            EXPECT_FALSE(s->SectionsForFormer(*box->Formers.GetAt(2), &out));
            EXPECT_EQ(out.GetSize(), 0);
            continue;
        }
        EXPECT_TRUE(messages.texts.empty());
        // Holds for the reversed case too, so Process must have swapped the points stored in the
        // slot itself.
        EXPECT_LT(s->PFrontMM.x, s->PRearMM.x);
        // A crossing replaced by its slot point adds no second vertex there.
        const std::vector<VERTEX> line = Vertices(s->SlotOutline);
        // Three is the minimum because a slot point above the outline stands in for its crossing:
        // (300, 60), (700, 40), (705.77, 50).
        ASSERT_GE(line.size(), 3u);
        EXPECT_NEAR(line.front().x, c.first.x, 1e-6);
        EXPECT_NEAR(line.front().y, c.first.y, 1e-6);
        EXPECT_NEAR(line.back().x, c.last.x, 1e-6);
        EXPECT_NEAR(line.back().y, c.last.y, 1e-6);
        EXPECT_EQ(s->CutRegion.GetType(), CAD_OBJ_REGION);
    }
}

// Apply draws the slot lines onto "CANOPY_SLOTS" while every slot so far succeeded; every slot
// is still processed.
TEST_F(CanopyBox, ApplyStopsDrawingAfterTheFirstFailure)
{
    AddSlot(V(300, 40), V(700, 40));
    // The front point at -80 lies below the fuselage, so this middle slot fails while its
    // neighbours are sound.
    AddSlot(V(300, -80), V(700, 40));
    AddSlot(V(200, 30), V(400, 30));
    EXPECT_FALSE(box->CanopySlots.Apply(FALSE));
    EXPECT_EQ(box->CanopySlots.GetAt(0)->Valid, 1);
    EXPECT_EQ(box->CanopySlots.GetAt(1)->Valid, 0);
    EXPECT_EQ(box->CanopySlots.GetAt(2)->Valid, 1);
    CCadDrawing* d = box->GetOutlineDrawing();
    ASSERT_NE(d, nullptr);
    const short layer = outline::FindLayer(*d->curves, "CANOPY_SLOTS");
    ASSERT_GE(layer, 0);
    int lines = 0;
    for (CCadObject* o : *d->curves)
        if (o->GetLayer() == layer && !o->IsErased())
        {
            ++lines;
            CRectD r;
            o->GetExtents(&r);
            // Moved by the side view's origin.
            EXPECT_NEAR(r.bottom, 40 + box->yImmagineFullSideMM, 1e-6);
            EXPECT_NEAR(r.left, 290 + box->x1ImmagineFullMM, 1e-6);
        }
    EXPECT_EQ(lines, 1);
    // A second apply replaces the layer's entities.
    box->CanopySlots.RemoveAt(1);
    EXPECT_TRUE(box->CanopySlots.Apply(FALSE));
    lines = 0;
    for (CCadObject* o : *d->curves)
        if (o->GetLayer() == layer && !o->IsErased())
            ++lines;
    // Two sound slots remain and both are drawn. A count of three would mean the line from the
    // first apply was still there.
    EXPECT_EQ(lines, 2);
}

TEST_F(CanopyBox, NinePlanesOnHandBuiltParts)
{
    CCanopySlot* s = AddSlot(V(300, 40), V(700, 40));
    ASSERT_TRUE(s->Process(box.get()));
    CProgetto& p = *box;
    COrdinata former;
    former.PosMM = 500;
    // Turned by 0.2 rad, the plane drifts only 80 tan 0.2, about 16 mm, along the fuselage at y =
    // 80. It stays well within the opening, so its section is simply 1 / cos 0.2 wider.
    COrdinataAngled angled;
    angled.PosMM = 500;
    angled.Angolo = 0.2;
    CSpar upper, left, bad;
    upper.TipoPosizionamento = CSpar::kUpperShaped;
    // Between the formers at 0.5 and 0.9, at height 45: in the opening up to 60.
    left.TipoPosizionamento = CSpar::kLeftShaped;
    left.IndOrdinataFrom = 2;
    left.IndOrdinataTo = 3;
    left.PosYMM_From = left.PosYMM_To = 45;
    bad.TipoPosizionamento = CSpar::kRightShaped;
    // Both ends name the same former, which leaves no length to span, so the call is expected to
    // return FALSE and append nothing.
    bad.IndOrdinataFrom = 3;
    bad.IndOrdinataTo = 3;
    CDeck horiz;
    horiz.RefFront = V(300, 45);
    horiz.RefRear = V(700, 45);
    CDeckVert vert;
    vert.RefFront = V(300, 10);
    vert.RefRear = V(700, 10);
    CBoxSide top, side, front;
    top.Corners3D[0] = CPoint3D(300, -20, 45);
    top.Corners3D[1] = CPoint3D(700, -20, 45);
    side.Corners3D[0] = CPoint3D(300, 20, 0);
    side.Corners3D[1] = CPoint3D(700, 20, 0);
    front.Corners3D[0] = CPoint3D(500, -20, -10);
    // The opening at station 500 spans y -80..80 and z 40..60.
    const double across = 160 * 20;
    // The solid has this region as its profile across y -80..80, so a lengthwise vertical plane at
    // y 10 or 20 cuts out the same area. The absolute value makes the outline's direction
    // irrelevant.
    const double sideArea = std::fabs(s->CutRegion.GetArea());
    struct Case
    {
        const char* name;
        std::function<BOOL(CGVKCurves*)> run;
        BOOL result;
        int regions;
        // A negative area stands for the section at height 45, computed below as level.
        double area;
    };
    const Case cases[] = {
        {"former", [&](CGVKCurves* c) { return s->SectionsForFormer(former, c); }, TRUE, 1, across},
        {"angled former", [&](CGVKCurves* c) { return s->SectionsForFormerAngled(angled, c); }, TRUE, 1,
         across / std::cos(0.2)},
        {"vertical shaped spar", [&](CGVKCurves* c) { return s->SectionsForVertShapedSpar(upper, c); }, TRUE,
         1, sideArea},
        {"horizontal shaped spar", [&](CGVKCurves* c) { return s->SectionsForHorizShapedSpar(p, left, c); },
         TRUE, 1, -1},
        {"spar with equal formers", [&](CGVKCurves* c) { return s->SectionsForHorizShapedSpar(p, bad, c); },
         FALSE, 0, 0},
        {"vertical deck", [&](CGVKCurves* c) { return s->SectionsForVertDeckPlane(vert, c); }, TRUE, 1,
         sideArea},
        {"horizontal deck", [&](CGVKCurves* c) { return s->SectionsForHorizDeckPlane(horiz, c); }, TRUE, 1,
         -1},
        {"box top", [&](CGVKCurves* c) { return s->SectionsForBoxTopBottomPlane(top, c); }, TRUE, 1, -1},
        {"box side", [&](CGVKCurves* c) { return s->SectionsForBoxLeftRightPlane(side, c); }, TRUE, 1,
         sideArea},
        {"box front", [&](CGVKCurves* c) { return s->SectionsForBoxFrontRearPlane(front, c); }, TRUE, 1,
         across},
    };
    // At height 45 the opening runs from 300 - 5 to 700 + 5 tan 30 across 160.
    const double level = (400 + 5 + 5 * kTan30) * 160;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CGVKCurves out;
        EXPECT_EQ(c.run(&out), c.result);
        ASSERT_EQ(out.GetSize(), c.regions);
        for (CCadObject* o : out)
        {
            EXPECT_EQ(o->GetType(), CAD_OBJ_REGION);
            EXPECT_NEAR(std::fabs(o->GetArea()), c.area < 0 ? level : c.area, 1e-3);
        }
    }
    // Decks off: both deck operations succeed with nothing appended.
    s->Element.APPLY_TO_DECKS = 0;
    CGVKCurves out;
    EXPECT_TRUE(s->SectionsForHorizDeckPlane(horiz, &out));
    EXPECT_TRUE(s->SectionsForVertDeckPlane(vert, &out));
    EXPECT_EQ(out.GetSize(), 0);
    // A solid index out of range answers false.
    s->Element.IndStlSolid = 1;
    EXPECT_FALSE(s->SectionsForFormer(former, &out));
    EXPECT_EQ(out.GetSize(), 0);
}
