// The wing and rudder slot sections: the section kinds and their failures, the prism, and
// the nine part planes with the element flags and the stop rule.
#include "FormerCutFixture.h"
#include "WingSlotSupport.h"

#include "elements/Box.h"
#include "elements/Deck.h"
#include "elements/DeckVert.h"
#include "elements/Spar.h"
#include "elements/WingSlots.h"
#include "elements/WingSlotsVert.h"
#include "stl/Box3D.h"
#include "stl/ContourList3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
class WingSlotSections : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        // Formers of half width 40 at 300, 500 and 700.
        for (double x : {300.0, 500.0, 700.0})
        {
            COrdinata* f = AddBoxFormer(p, x);
            SetRectRegion(&f->Shape, -40, -50, 40, 50);
            f->HalfWidthMM = 40;
        }
    }
    // The box value's slot: chord 200, thickness 8, nose (400, 0, 0).
    CWingSlot* RectSlot()
    {
        CWingSlot* s = p.WingSlots.AddNew();
        s->PosNasoMM = CPoint3D(400, 0, 0);
        return s;
    }
    CBox3D Bounds(const CWingSlotBase& s)
    {
        CBox3D b;
        s.Solids.solids.GetAt(0)->GetBounds(&b);
        return b;
    }
    CProgetto p;
    MessageRecorder messages;
};

std::vector<std::pair<double, double>> Points(const CVertexList& l)
{
    std::vector<std::pair<double, double>> out;
    for (INT_PTR i = 0; i < l.GetSize(); ++i)
        out.emplace_back(l.GetAt(i)->x, l.GetAt(i)->y);
    return out;
}
} // namespace

TEST_F(WingSlotSections, RectangleSitsAtTheNose)
{
    CWingSlot s;
    s.PosNasoMM = CPoint3D(200, 0, 0);
    ASSERT_TRUE(s.Compute(p));
    using P = std::vector<std::pair<double, double>>;
    EXPECT_EQ(Points(s.OutlinePoints), (P{{400, 4}, {200, 4}, {200, -4}, {400, -4}, {400, 4}}));
    EXPECT_NEAR(std::fabs(s.SlotRegion.GetArea()), 1600, 1e-9);
    EXPECT_EQ(s.SlotRegion.GetRegionFillColor(), 30);
    EXPECT_EQ(s.SlotRegion.GetRegionTransparency(), 25);
    // The rudder's rectangle lies in the top view, its second coordinate -y.
    CWingSlotVert v;
    v.PosNasoMM = CPoint3D(500, 7, 30);
    v.CordaMM = 100;
    v.SpessRettMM = 4;
    ASSERT_TRUE(v.Compute(p));
    EXPECT_EQ(Points(v.OutlinePoints), (P{{600, -5}, {500, -5}, {500, -9}, {600, -9}, {600, -5}}));
    EXPECT_TRUE(messages.texts.empty());
}

// The kinds of section and their failures, each with the outline's measures.
TEST_F(WingSlotSections, SectionKinds)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        std::function<void(CWingSlot&)> set;
        bool ok;
        const char* message;
        double area = 0;                       // of the slot region, when ok
        double x0 = 0, x1 = 0, z0 = 0, z1 = 0; // its extents, when ok
    };
    const double tubeArea = M_PI * 7.5 * 7.5;
    const Case cases[] = {
        {"incidence below 1e-7 does not turn", [](CWingSlot& s) { s.AngoloIncidenza = 5e-8; }, true, "", 1600,
         400, 600, -4, 4},
        {"incidence turns about the nose", [](CWingSlot& s) { s.AngoloIncidenza = 0.1; }, true, "", 1600,
         400 - 4 * std::sin(0.1), 400 + 200 * std::cos(0.1) + 4 * std::sin(0.1),
         -4 * std::cos(0.1) - 200 * std::sin(0.1), 4 * std::cos(0.1)},
        {"tube ignores incidence and chord",
         [](CWingSlot& s)
         {
             s.TipoProfilo = 1;
             s.AngoloIncidenza = 0.3;
             s.CordaMM = 999;
         },
         true, "", tubeArea, 392.5, 407.5, -7.5, 7.5},
        {"two airfoil points",
         [](CWingSlot& s)
         {
             s.TipoProfilo = 2;
             s.XYProfilo.AddVertex(0, 0, 1);
             s.XYProfilo.AddVertex(1, 0, 1);
         },
         false, "DAT file not loaded"},
        {"three airfoil points make a spline",
         [](CWingSlot& s)
         {
             s.TipoProfilo = 2;
             s.XYProfilo.AddVertex(1, 0, 1);
             s.XYProfilo.AddVertex(0, 0.05, 1);
             s.XYProfilo.AddVertex(0.5, -0.05, 1);
         },
         true, "", -1, 0, 0, 0, 0},
        {"chord 0", [](CWingSlot& s) { s.CordaMM = 0; }, false,
         "Error: the DAT file is probably not correct"},
        {"diameter 0",
         [](CWingSlot& s)
         {
             s.TipoProfilo = 1;
             s.DiameterMM = 0;
         },
         false, "Error: the DAT file is probably not correct"},
        {"negative diameter",
         [](CWingSlot& s)
         {
             s.TipoProfilo = 1;
             s.DiameterMM = -4;
         },
         false, "Error: the DAT file is probably not correct"},
        {"NaN incidence", [nan](CWingSlot& s) { s.AngoloIncidenza = nan; }, false,
         "Error: the DAT file is probably not correct"},
        {"nose out of all measure", [](CWingSlot& s) { s.PosNasoMM.x = 1e308; }, false,
         "Error: the DAT file is probably not correct"},
        {"unknown kind", [](CWingSlot& s) { s.TipoProfilo = 7; }, false, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        messages.texts.clear();
        CWingSlot s;
        s.PosNasoMM = CPoint3D(400, 0, 0);
        c.set(s);
        EXPECT_EQ(s.Compute(p) != FALSE, c.ok);
        EXPECT_EQ(s.IsComputed(), c.ok);
        if (!c.ok)
        {
            if (c.message)
            {
                EXPECT_EQ(messages.texts, std::vector<std::string>{c.message});
            }
            EXPECT_EQ(s.Solids.solids.GetSize(), 0);
            EXPECT_EQ(s.SlotRegion.GetType(), CAD_OBJ_EMPTY);
            CGVKCurves out;
            EXPECT_FALSE(s.SectionsForFormer(*p.Formers.GetAt(1), &out));
            s.AddSideViewEntities(p, &out, false, true);
            s.AddTopViewEntities(p, &out, false, true);
            EXPECT_EQ(out.GetSize(), 0);
            continue;
        }
        EXPECT_TRUE(messages.texts.empty());
        for (INT_PTR i = 0; i < s.OutlinePoints.GetSize(); ++i)
            ASSERT_TRUE(std::isfinite(s.OutlinePoints.GetAt(i)->x) &&
                        std::isfinite(s.OutlinePoints.GetAt(i)->y));
        if (c.area < 0)
            continue;
        EXPECT_NEAR(std::fabs(s.SlotRegion.GetArea()), c.area, c.area * 2e-3);
        const Extent e = ExtentOf(&s.SlotRegion);
        EXPECT_NEAR(e.x0, c.x0, 1e-6);
        EXPECT_NEAR(e.x1, c.x1, 1e-6);
        EXPECT_NEAR(e.y0, c.z0, 1e-6);
        EXPECT_NEAR(e.y1, c.z1, 1e-6);
    }
}

// An airfoil whose end lies within the tolerance of its start is closed by moving the end,
// one further apart by appending the start.
TEST_F(WingSlotSections, AirfoilsCloseByMovingTheEndOrAppending)
{
    for (double gap : {0.01, 0.5})
    {
        SCOPED_TRACE(gap);
        CWingSlot s;
        s.TipoProfilo = 2;
        s.SMOOTH = 0;
        s.CordaMM = 100;
        s.PosNasoMM = CPoint3D(0, 0, 0);
        s.XYProfilo.AddVertex(1, 0, 1);
        s.XYProfilo.AddVertex(0.5, 0.06, 1);
        s.XYProfilo.AddVertex(0, 0, 1);
        s.XYProfilo.AddVertex(0.5, -0.03, 1);
        s.XYProfilo.AddVertex(1, gap / 100, 1);
        ASSERT_TRUE(s.Compute(p));
        EXPECT_EQ(s.SlotRegion.GetVertexCount(), gap < 0.02 ? 4 : 5);
    }
}

// The prism reaches from 0.1 inside the symmetry plane to 1.5 times the half width of the
// formers near the slot, or the largest plus 10 far from every former; it is closed, so its
// sections close. The rudder's stands along z from 0.1 below its nose.
TEST_F(WingSlotSections, PrismsReachAcrossTheFuselage)
{
    CWingSlot* near = RectSlot();
    ASSERT_TRUE(near->Compute(p));
    CBox3D b = Bounds(*near);
    EXPECT_NEAR(b.minY, -0.1, 1e-9);
    EXPECT_NEAR(b.maxY, 60, 1e-9);
    EXPECT_NEAR(b.minX, 400, 1e-9);
    EXPECT_NEAR(b.maxX, 600, 1e-9);
    EXPECT_NEAR(b.minZ, -4, 1e-9);
    EXPECT_NEAR(b.maxZ, 4, 1e-9);
    // Closed: the repair has nothing left to do, and a section closes.
    EXPECT_EQ(near->Solids.solids.GetAt(0)->facets.CheckAndRepair(), 1);

    p.Formers.GetAt(2)->Shape.Clear(FALSE, FALSE);
    SetRectRegion(&p.Formers.GetAt(2)->Shape, -70, -50, 70, 50);
    CWingSlot* far = p.WingSlots.AddNew();
    far->PosNasoMM = CPoint3D(2000, 5, 0);
    ASSERT_TRUE(far->Compute(p));
    b = Bounds(*far);
    EXPECT_NEAR(b.minY, 4.9, 1e-9);
    EXPECT_NEAR(b.maxY, 5 + 80, 1e-9);

    CProgetto bare;
    CWingSlot alone;
    ASSERT_TRUE(alone.Compute(bare));
    EXPECT_NEAR(Bounds(alone).maxY, 10, 1e-9);

    p.AltezzaApproxMM = 150;
    CWingSlotVert* fin = p.WingSlotsVert.AddNew();
    fin->CordaMM = 100;
    fin->SpessRettMM = 4;
    fin->PosNasoMM = CPoint3D(500, 0, 30);
    ASSERT_TRUE(fin->Compute(p));
    b = Bounds(*fin);
    EXPECT_NEAR(b.minZ, 29.9, 1e-9);
    EXPECT_NEAR(b.maxZ, 30 + 180, 1e-9);
    EXPECT_NEAR(b.minY, -2, 1e-9);
    EXPECT_NEAR(b.maxY, 2, 1e-9);
    EXPECT_NEAR(b.minX, 500, 1e-9);
    // A former cut by the rudder receives one region, not a pair.
    CGVKCurves cuts;
    EXPECT_TRUE(fin->CutsForFormer(*p.Formers.GetAt(1), &cuts));
    ASSERT_EQ(cuts.GetSize(), 1);
    const Extent e = ExtentOf(cuts.GetAt(0));
    EXPECT_NEAR(e.x0, -2, 1e-9);
    EXPECT_NEAR(e.x1, 2, 1e-9);
    EXPECT_NEAR(e.y0, 29.9, 1e-9);
}

// The computation reduces the elements to the external surface on solid 0 and keeps the
// flags the user set; it survives a second computation.
TEST_F(WingSlotSections, ComputingKeepsTheElementFlags)
{
    for (bool vertical : {false, true})
    {
        std::unique_ptr<CWingSlotBase> s;
        if (vertical)
            s = std::make_unique<CWingSlotVert>();
        else
            s = std::make_unique<CWingSlot>();
        s->PosNasoMM = CPoint3D(400, 0, 0);
        s->Elementi.GetAt(0)->APPLY_TO_DECKS = 0;
        s->Elementi.GetAt(0)->IndStlSolid = 3;
        s->Elementi.AddNew()->Nome = "Spar";
        for (int round = 0; round < 2; ++round)
        {
            ASSERT_TRUE(s->Compute(p));
            ASSERT_EQ(s->Elementi.GetSize(), 1);
            const CElementoQuellix* e = s->Elementi.GetAt(0);
            EXPECT_EQ(e->APPLY_TO_DECKS, 0);
            EXPECT_EQ(e->APPLY_TO_FORMERS, 1);
            EXPECT_EQ(e->IndStlSolid, 0);
            EXPECT_EQ(e->IndElemento, -1);
            EXPECT_EQ(e->Nome, "External surface");
        }
    }
    // A rudder slot read without elements gets its one element at the computation.
    CWingSlotVert v;
    v.Elementi.RemoveAll();
    ASSERT_TRUE(v.Compute(p));
    EXPECT_EQ(v.Elementi.GetSize(), 1);
}

// The nine part planes through the box value's slot (prism x 400..600, y -0.1..60,
// z -4..4), each with the regions it must hand out.
TEST_F(WingSlotSections, NinePlanesOnHandBuiltParts)
{
    CWingSlot* s = RectSlot();
    ASSERT_TRUE(s->Compute(p));
    COrdinataAngled angled;
    angled.PosMM = 500;
    angled.Angolo = 0.2;
    CSpar upper, left, bad, beyond;
    upper.TipoPosizionamento = CSpar::kUpperShaped;
    left.TipoPosizionamento = CSpar::kLeftShaped;
    left.IndOrdinataFrom = 0;
    left.IndOrdinataTo = 2;
    bad.TipoPosizionamento = CSpar::kRightShaped;
    bad.IndOrdinataFrom = 1;
    bad.IndOrdinataTo = 1;
    beyond.TipoPosizionamento = CSpar::kRightShaped;
    beyond.IndOrdinataFrom = 0;
    beyond.IndOrdinataTo = 3;
    CDeck horiz;
    horiz.RefFront = V(300, 1);
    horiz.RefRear = V(700, 1);
    CDeckVert vert;
    vert.RefFront = V(300, 10);
    vert.RefRear = V(700, 10);
    CBoxSide top, side, front;
    top.Corners3D[0] = CPoint3D(300, -20, 2);
    top.Corners3D[1] = CPoint3D(700, -20, 2);
    side.Corners3D[0] = CPoint3D(300, 20, -10);
    side.Corners3D[1] = CPoint3D(700, 20, -10);
    front.Corners3D[0] = CPoint3D(500, -20, -10);
    struct Case
    {
        const char* name;
        std::function<BOOL(CGVKCurves*)> run;
        BOOL result;
        int regions;
        double area; // of every region
    };
    const Case cases[] = {
        {"former in the slot", [&](CGVKCurves* c) { return s->SectionsForFormer(*p.Formers.GetAt(1), c); },
         TRUE, 2, 60.1 * 8},
        {"former before the slot",
         [&](CGVKCurves* c) { return s->SectionsForFormer(*p.Formers.GetAt(0), c); }, TRUE, 0, 0},
        {"angled former", [&](CGVKCurves* c) { return s->SectionsForFormerAngled(angled, c); }, TRUE, 2,
         60.1 * 8 / std::cos(0.2)},
        {"vertical shaped spar", [&](CGVKCurves* c) { return s->SectionsForShapedSpar(upper, c); }, TRUE, 1,
         1600},
        {"horizontal shaped spar", [&](CGVKCurves* c) { return s->SectionsForShapedSpar(left, c); }, TRUE, 2,
         200 * 60.1},
        {"spar with equal formers", [&](CGVKCurves* c) { return s->SectionsForShapedSpar(bad, c); }, FALSE, 0,
         0},
        {"spar past the formers", [&](CGVKCurves* c) { return s->SectionsForShapedSpar(beyond, c); }, FALSE,
         0, 0},
        {"vertical deck", [&](CGVKCurves* c) { return s->SectionsForVertDeck(vert, c); }, TRUE, 1, 1600},
        {"horizontal deck", [&](CGVKCurves* c) { return s->SectionsForHorizDeck(horiz, c); }, TRUE, 2,
         200 * 60.1},
        {"box top", [&](CGVKCurves* c) { return s->SectionsForBoxTopBottom(top, c); }, TRUE, 2, 200 * 60.1},
        {"box side", [&](CGVKCurves* c) { return s->SectionsForBoxLeftRight(side, c); }, TRUE, 1, 1600},
        {"box front", [&](CGVKCurves* c) { return s->SectionsForBoxFrontRear(front, c); }, TRUE, 2, 60.1 * 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CGVKCurves out;
        EXPECT_EQ(c.run(&out), c.result);
        ASSERT_EQ(out.GetSize(), c.regions);
        for (CCadObject* o : out)
        {
            EXPECT_EQ(o->GetType(), CAD_OBJ_REGION);
            EXPECT_NEAR(std::fabs(o->GetArea()), c.area, 1e-6);
        }
    }
}

// The stop rule: joined half-wings end after the external surface; 40 mm apart every
// element counts. A cleared deck flag keeps the element out of decks only.
TEST_F(WingSlotSections, ElementsFlagsAndTheStopRule)
{
    CWingSlot s;
    s.TipoProfilo = 3;
    s.m_computed = 1;
    ASSERT_TRUE(AddBoxSolid(s.Solids.solids.AddNew(), 400, 600, 0, 100, -5, 5));
    ASSERT_TRUE(AddBoxSolid(s.Solids.solids.AddNew(), 490, 510, 0, 100, -2, 2));
    s.Elementi.GetAt(0)->IndStlSolid = 0;
    CElementoQuellix* spar = s.Elementi.AddNew();
    spar->TipoElemento = CElementoQuellix::kSpar;
    spar->IndStlSolid = 1;
    spar->APPLY_TO_DECKS = 0;
    CElementoQuellix* missing = s.Elementi.AddNew();
    missing->TipoElemento = CElementoQuellix::kSpar;
    missing->IndStlSolid = 5;
    CDeck deck;
    deck.RefFront = V(300, 0);
    deck.RefRear = V(700, 0);
    struct Case
    {
        double distance;
        int formerRegions, deckRegions;
    };
    for (const Case& c : {Case{0, 2, 2}, Case{40, 4, 2}})
    {
        s.DistanzaFraSemialiQuellixMM = c.distance;
        CGVKCurves former, decks;
        EXPECT_TRUE(s.SectionsForFormer(*p.Formers.GetAt(1), &former));
        EXPECT_EQ(former.GetSize(), c.formerRegions) << c.distance;
        EXPECT_TRUE(s.SectionsForHorizDeck(deck, &decks));
        EXPECT_EQ(decks.GetSize(), c.deckRegions) << c.distance;
    }
    // With the surface off for formers, the spar still cuts them.
    s.Elementi.GetAt(0)->APPLY_TO_FORMERS = 0;
    s.DistanzaFraSemialiQuellixMM = 0;
    CGVKCurves former;
    EXPECT_TRUE(s.SectionsForFormer(*p.Formers.GetAt(1), &former));
    ASSERT_EQ(former.GetSize(), 2);
    EXPECT_NEAR(std::fabs(former.GetAt(0)->GetArea()), 400, 1e-6);
}

// The lateral sides get each marked element's section at the fuselage half width, with the
// slot region as fallback for the external surface; a cleared flag gives nothing.
TEST_F(WingSlotSections, LateralSidesGetTheSectionAtTheSide)
{
    CWingSlot* s = RectSlot();
    ASSERT_TRUE(s->Compute(p));
    std::vector<Extent> got;
    std::vector<const CCadObject*> fallbacks;
    const auto sink = [&](CCadObject* outline, const CCadObject* fallback)
    {
        got.push_back(ExtentOf(outline));
        fallbacks.push_back(fallback);
    };
    s->SideCutouts(p, sink);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NEAR(got[0].x0, 400, 1e-9);
    EXPECT_NEAR(got[0].x1, 600, 1e-9);
    EXPECT_NEAR(got[0].y0, -4, 1e-9);
    EXPECT_NEAR(got[0].y1, 4, 1e-9);
    EXPECT_EQ(fallbacks[0], &s->SlotRegion);
    s->Elementi.GetAt(0)->APPLY_TO_LATERAL_SIDES = 0;
    got.clear();
    s->SideCutouts(p, sink);
    EXPECT_TRUE(got.empty());
}

// Mesh step 1 of the side preview subtracts the slot prism from the side mesh.
TEST_F(WingSlotSections, SideMeshStepOneSubtractsTheSlotSolids)
{
    CWingSlot* s = RectSlot();
    ASSERT_TRUE(s->Compute(p));
    p.USA_STL_PER_PREVIEW_FIANCATE = 1;
    p.APPLICA_WINGSLOTS_A_STL_PER_PREVIEW_FIANCATE = 1;
    CStlSolid* side = p.SideBaseMesh[0].solids.AddNew();
    ASSERT_TRUE(AddBoxSolid(side, 300, 700, 35, 40, -50, 50));
    side->OrientOutward();
    const double before = p.SideBaseMesh[0].solids.GetAt(0)->GetVolume(1);
    p.PreprocessLateralSides3D(0, false);
    double after = 0;
    for (const auto& m : p.SideMeshStep1[0].solids)
        after += m->GetVolume(1);
    EXPECT_NEAR(before - after, 200 * 5 * 8, 1e-3);
    // Without the flag the mesh is the base mesh.
    p.APPLICA_WINGSLOTS_A_STL_PER_PREVIEW_FIANCATE = 0;
    p.PreprocessLateralSides3D(0, false);
    ASSERT_EQ(p.SideMeshStep1[0].solids.GetSize(), 1);
    EXPECT_NEAR(p.SideMeshStep1[0].solids.GetAt(0)->GetVolume(1), before, 1e-6);
}
