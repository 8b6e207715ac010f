// The slots in the side and top views, the apply step onto the outline drawing, and the box
// fixture cut by a wing slot.
#include "BoxFixture.h"
#include "FormerCutFixture.h"
#include "WingSlotSupport.h"

#include "drawing/CadDrawing.h"
#include "elements/Group3D.h"
#include "elements/SceneData3D.h"
#include "elements/WingSlots.h"
#include "elements/WingSlotsVert.h"
#include "project/OutlineShared.h"
#include "project/PreviewCustomization.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
class WingSlotViews : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        COrdinata* f = AddBoxFormer(p, 500);
        SetRectRegion(&f->Shape, -40, -50, 40, 50);
        f->HalfWidthMM = 40;
        p.LarghezzaApproxMM = 100;
        p.AltezzaApproxMM = 150;
    }
    CProgetto p;
    MessageRecorder messages;
};

// A linked slot whose first solid is the given boxes, computed by hand.
void MakeLinked(CWingSlot& s, const std::vector<std::array<double, 6>>& boxes)
{
    s.TipoProfilo = CWingSlotBase::kLinked;
    s.m_computed = 1;
    s.SlotRegion.SetRectangle(V(400, -4), 200, 8, 0, 0);
    CStlSolid* solid = s.Solids.solids.AddNew();
    for (const auto& b : boxes)
        AddBoxSolid(solid, b[0], b[1], b[2], b[3], b[4], b[5]);
}
} // namespace

// The rectangle of the top view spans the section over 0.6 of the width on both sides;
// the side view adds the region and, with markers, the nose; colours by current.
TEST_F(WingSlotViews, UnlinkedSlotsInBothViews)
{
    CWingSlot s;
    s.PosNasoMM = CPoint3D(400, 0, 0);
    ASSERT_TRUE(s.Compute(p));
    for (bool current : {false, true})
    {
        CGVKCurves top;
        s.AddTopViewEntities(p, &top, current, false);
        ASSERT_EQ(top.GetSize(), 2);
        const Extent a = ExtentOf(top.GetAt(0)), b = ExtentOf(top.GetAt(1));
        EXPECT_NEAR(a.x0, 400, 1e-9);
        EXPECT_NEAR(a.x1, 600, 1e-9);
        EXPECT_NEAR(a.y0, -60, 1e-9);
        EXPECT_NEAR(a.y1, 0, 1e-9);
        EXPECT_NEAR(b.y0, 0, 1e-9);
        EXPECT_NEAR(b.y1, 60, 1e-9);
        for (CCadObject* o : top)
        {
            EXPECT_EQ(o->GetRegionFillColor(), current ? 1 : 30);
            EXPECT_EQ(o->GetRegionTransparency(), 50);
        }
        CGVKCurves side;
        s.AddSideViewEntities(p, &side, current, false);
        ASSERT_EQ(side.GetSize(), 1);
        EXPECT_EQ(side.GetAt(0)->GetRegionFillColor(), current ? 1 : 30);
        s.AddSideViewEntities(p, &side, current, true);
        ASSERT_EQ(side.GetSize(), 3);
        EXPECT_EQ(side.GetAt(2)->GetType(), CAD_OBJ_POINT);
    }
    // The rudder: its section in the top view, its fin in the side view, never mirrored.
    CWingSlotVert v;
    v.PosNasoMM = CPoint3D(500, 0, 30);
    v.CordaMM = 100;
    v.SpessRettMM = 4;
    ASSERT_TRUE(v.Compute(p));
    CGVKCurves top, side;
    v.AddTopViewEntities(p, &top, false, true);
    ASSERT_EQ(top.GetSize(), 2);
    EXPECT_NEAR(std::fabs(top.GetAt(0)->GetArea()), 400, 1e-9);
    v.AddSideViewEntities(p, &side, false, false);
    ASSERT_EQ(side.GetSize(), 1);
    const Extent e = ExtentOf(side.GetAt(0));
    EXPECT_NEAR(e.x0, 500, 1e-9);
    EXPECT_NEAR(e.y0, 30, 1e-9);
    EXPECT_NEAR(e.y1, 30 + 180, 1e-9);
}

// A linked slot takes its plan from the solid seen from above when that gives one outline;
// two separate outlines fall back to the quadrilateral of its parameters, which with equal
// sweeps is a parallelogram whose tip edge runs along the fuselage; a sweep at a right
// angle keeps the rectangle.
TEST_F(WingSlotViews, LinkedPlansAndTheirFallbacks)
{
    CWingSlot one;
    MakeLinked(one, {{400, 600, -0.1, 300, -5, 5}});
    CGVKCurves a;
    one.AddTopViewEntities(p, &a, false, false);
    ASSERT_EQ(a.GetSize(), 2);
    EXPECT_NEAR(std::fabs(a.GetAt(0)->GetArea()), 200 * 300.1, 1e-3);

    CWingSlot two;
    MakeLinked(two, {{400, 600, 10, 100, -5, 5}, {400, 600, 150, 300, -5, 5}});
    two.PosNasoMM = CPoint3D(400, 0, 0);
    two.CordaMM = 200;
    two.DistanzaFraSemialiQuellixMM = 20;
    two.AngoloSweeptBackLEQuellix = two.AngoloSweeptBackTEQuellix = 0.2;
    CGVKCurves b;
    two.AddTopViewEntities(p, &b, false, false);
    ASSERT_EQ(b.GetSize(), 2);
    CVertexList v;
    ASSERT_TRUE(b.GetAt(1)->GetPolylineVertices(&v));
    ASSERT_GE(v.GetSize(), 4);
    // Area of a parallelogram: chord times its height w = 60.
    EXPECT_NEAR(std::fabs(b.GetAt(1)->GetArea()), 200 * 60, 1e-6);
    const Extent e = ExtentOf(b.GetAt(1));
    EXPECT_NEAR(e.y0, 20, 1e-9);
    EXPECT_NEAR(e.y1, 80, 1e-9);

    for (double sweep : {std::numbers::pi / 2, -std::numbers::pi / 2})
    {
        CWingSlot right;
        MakeLinked(right, {{400, 600, 10, 100, -5, 5}, {400, 600, 150, 300, -5, 5}});
        right.AngoloSweeptBackLEQuellix = sweep;
        CGVKCurves c;
        right.AddTopViewEntities(p, &c, false, false);
        ASSERT_EQ(c.GetSize(), 2);
        for (CCadObject* o : c)
        {
            const Extent r = ExtentOf(o);
            EXPECT_TRUE(std::isfinite(r.x0) && std::isfinite(r.y1));
            EXPECT_NEAR(std::fabs(o->GetArea()), 200 * 60, 1e-6);
        }
    }
}

// Apply over three slots of which the second fails: FALSE, the first drawn only (its side
// entity and its two top entities moved to the views and put on the layer), the third still
// computed.
TEST_F(WingSlotViews, ApplyStopsDrawingAfterAFailure)
{
    ASSERT_TRUE(p.CreateDefaultOutlines());
    p.x1ImmagineFullMM = 100;
    p.yImmagineFullSideMM = 800;
    p.yImmagineFullTopMM = 300;
    CWingSlot* a = p.WingSlots.AddNew();
    a->PosNasoMM = CPoint3D(400, 0, 0);
    CWingSlot* b = p.WingSlots.AddNew();
    b->TipoProfilo = CWingSlotBase::kDat;
    CWingSlot* c = p.WingSlots.AddNew();
    c->PosNasoMM = CPoint3D(450, 0, 0);
    CGVKCurves* curves = p.GetOutlineDrawing()->curves.get();
    const short layer = outline::FindLayer(*curves, "WING_SLOTS");
    ASSERT_GE(layer, 0);
    for (int round = 0; round < 2; ++round)
    {
        messages.texts.clear();
        EXPECT_FALSE(p.WingSlots.Apply(FALSE));
        EXPECT_EQ(messages.texts, std::vector<std::string>{"DAT file not loaded"});
        EXPECT_TRUE(a->IsComputed());
        EXPECT_FALSE(b->IsComputed());
        EXPECT_TRUE(c->IsComputed());
        std::vector<Extent> on;
        for (CCadObject* o : *curves)
            if (o->GetLayer() == layer && !o->IsErased())
                on.push_back(ExtentOf(o));
        // The layer is emptied first: the second run draws the same three.
        ASSERT_EQ(on.size(), 3u);
        EXPECT_NEAR(on[0].x0, 500, 1e-9);
        EXPECT_NEAR(on[0].y0, 796, 1e-9);
        EXPECT_NEAR(on[1].y0, 240, 1e-9);
        EXPECT_NEAR(on[2].y1, 360, 1e-9);
    }
    // The rudder list draws onto its own layer.
    CWingSlotVert* fin = p.WingSlotsVert.AddNew();
    fin->PosNasoMM = CPoint3D(800, 0, 20);
    EXPECT_TRUE(p.WingSlotsVert.Apply(FALSE));
    const short vert = outline::FindLayer(*curves, "WING_SLOTS_VERT");
    int n = 0;
    for (CCadObject* o : *curves)
        n += o->GetLayer() == vert && !o->IsErased();
    EXPECT_EQ(n, 2);
}

// The lists' view operations skip the current slot when asked and mark it otherwise.
TEST_F(WingSlotViews, ListsMarkOrSkipTheCurrentSlot)
{
    for (int i = 0; i < 3; ++i)
        p.WingSlots.AddNew()->PosNasoMM = CPoint3D(300 + 100 * i, 0, 0);
    EXPECT_TRUE(p.WingSlots.Apply(FALSE));
    CGVKCurves side, skipped, top;
    p.WingSlots.AddSideViewEntities(p, &side, 1, false, false);
    ASSERT_EQ(side.GetSize(), 3);
    EXPECT_EQ(side.GetAt(1)->GetRegionFillColor(), 1);
    EXPECT_EQ(side.GetAt(0)->GetRegionFillColor(), 30);
    p.WingSlots.AddSideViewEntities(p, &skipped, 1, true, true);
    EXPECT_EQ(skipped.GetSize(), 4);
    p.WingSlots.AddTopViewEntities(p, &top, 0, true, false);
    EXPECT_EQ(top.GetSize(), 6);
}

namespace
{
using WingSlotBox = AnsweredBoxProjectTest;
}

// The box fixture with a rectangular wing slot (chord 200, thickness 8, nose (400, 0, 0)):
// the former at 0.5 falls into two pieces of 3 182 mm2, the others keep 6 956.
TEST_F(WingSlotBox, TheFormerInTheSlotFallsIntoTwoPieces)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    CWingSlot* s = p->WingSlots.AddNew();
    s->PosNasoMM = CPoint3D(400, 0, 0);
    s->CordaMM = 200;
    s->SpessRettMM = 8;
    ASSERT_EQ(p->GoToPage(7), 1);
    ASSERT_TRUE(s->IsComputed());
    ASSERT_EQ(p->Formers.GetSize(), 5);
    for (int i = 0; i < p->Formers.GetSize(); ++i)
    {
        const COrdinata* f = p->Formers.GetAt(i);
        SCOPED_TRACE(f->PosMM);
        if (std::fabs(f->PosMM - 500) < 1e-6)
        {
            ASSERT_EQ(f->CurvesWingSlots.GetSize(), 2);
            for (CCadObject* o : f->CurvesWingSlots)
                EXPECT_NEAR(std::fabs(o->GetArea()), 3182, 1e-3);
        }
        else
        {
            // Untouched by the slot; the formers past the tapers hold the full 74 x 94.
            ASSERT_EQ(f->CurvesWingSlots.GetSize(), 1);
            EXPECT_NEAR(AreaSum(f->CurvesWingSlots), AreaSum(f->CurvesAngledCuts), 1e-9);
            if (f->PosMM >= 100 - 1e-6 && f->PosMM <= 900 + 1e-6)
            {
                EXPECT_NEAR(AreaSum(f->CurvesWingSlots), 6956, 1e-3);
            }
        }
    }
}

// The list's 3D layer takes its objects' visibility from "Wing slots, fairings and Canopy
// slots" and is filled only while empty; the rudder list fills its own layer.
TEST_F(WingSlotViews, PreviewLayersFollowTheSwitch)
{
    p.WingSlots.AddNew()->PosNasoMM = CPoint3D(400, 0, 0);
    p.WingSlotsVert.AddNew()->PosNasoMM = CPoint3D(800, 0, 20);
    ASSERT_TRUE(p.WingSlots.Apply(FALSE));
    ASSERT_TRUE(p.WingSlotsVert.Apply(FALSE));
    for (int on : {0, 1})
    {
        CPreviewCustomization options;
        options.Switches[CPreviewCustomization::kWingSlotsFairingsCanopy] = on;
        CSceneData3D scene;
        p.WingSlots.Add3D(&options, &p.Formers, &scene, 0, 1);
        p.WingSlotsVert.Add3D(&options, &p.Formers, &scene, -1, 1);
        CGroup3D* wings = scene.groups.FindOrAdd(CProgetto::Get3DLayerName(4), false);
        CGroup3D* rudders = scene.groups.FindOrAdd(CProgetto::Get3DLayerName(5), false);
        ASSERT_NE(wings, nullptr);
        ASSERT_NE(rudders, nullptr);
        ASSERT_EQ(wings->solids.GetSize(), 1);
        ASSERT_EQ(rudders->solids.GetSize(), 1);
        EXPECT_EQ(wings->solids.GetAt(0)->visible, on);
        EXPECT_EQ(rudders->solids.GetAt(0)->mirrorY, 0);
        EXPECT_EQ(wings->visible, 1);
    }
}
