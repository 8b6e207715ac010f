// The fairing ribs: their slicing depths, the element sections and former slots cut into
// them, the slots the formers take, the splits of the slotted ribs, and the plane crossings.
#include "FairingSupport.h"

#include "elements/Box.h"
#include "elements/Deck.h"
#include "elements/DeckVert.h"
#include "elements/FairingRibPlanes.h"
#include "elements/Spar.h"
#include "project/OrdinataAngled.h"
#include "stl/Box3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
using FairingRibs = ProjectTest;

double SumArea(const CGVKCurves& c)
{
    return AreaSum(c);
}

bool AllFinite(const CGVKCurves& c)
{
    for (CCadObject* o : c)
    {
        const Extent e = ExtentOf(o);
        if (!std::isfinite(e.x0) || !std::isfinite(e.y0) || !std::isfinite(e.x1) || !std::isfinite(e.y1))
            return false;
    }
    return true;
}

// The box project with its rectangular fairing built (messages answered).
struct Built
{
    CProgetto p;
    CWingFairing* f = nullptr;
    explicit Built(int central = 1, const std::function<void(CWingFairing*)>& setup = {})
    {
        AddBoxFormers(p);
        f = AddRectFairing(p);
        f->APPLICA_CENTINA_CENTRALE = central;
        if (setup)
            setup(f);
        MessageRecorder m;
        ok = f->Build(p) != FALSE;
    }
    // The slots of one rib kind held for the middle former.
    std::vector<Extent> Slots(int kind) const
    {
        std::vector<Extent> out;
        for (CCadObject* o : f->RibSlots)
            if (o->extra2 == kind && o->extra1 == p.Formers.GetAt(1)->Id)
                out.push_back(ExtentOf(o));
        return out;
    }
    bool ok = false;
};

// The rectangular fairing crosses the middle former (x 500) from z -4 to 4; its ribs are
// 196 x 8 and their former slots stand in the former's plane (y, z).
TEST_F(FairingRibs, BoxFairingRibsSlotsAndSolids)
{
    Built b;
    ASSERT_TRUE(b.ok);
    CWingFairing* f = b.f;
    // External rib: one piece with the window of a third of the crossing (3 x 8/3).
    ASSERT_EQ(f->FlatExternalRibs.GetSize(), 1);
    EXPECT_NEAR(SumArea(f->FlatExternalRibs), 196 * 8 - 8, 1e-6);
    // Internal and central ribs: type 2, fraction 0.5: a window of 4 and a split there.
    ASSERT_EQ(f->FlatInternalRibs.GetSize(), 2);
    EXPECT_NEAR(SumArea(f->FlatInternalRibs), 196 * 8 - 12, 1e-6);
    ASSERT_EQ(f->FlatCentralRibs.GetSize(), 2);
    EXPECT_NEAR(SumArea(f->FlatCentralRibs), 196 * 8 - 12, 1e-6);
    // Solids: external behind the root face, internal beyond its station, central centred.
    struct Case
    {
        const CStlSolidList* solids;
        int count;
        double y0, y1;
    } cases[] = {
        {&f->ExternalRibs, 1, 57, 60}, {&f->InternalRibs, 2, 20, 23}, {&f->CentralRibs, 2, -1.6, 1.4}};
    for (const Case& c : cases)
    {
        ASSERT_EQ(c.solids->GetSize(), c.count);
        double volume = 0;
        for (const auto& s : *c.solids)
        {
            CBox3D box;
            s->GetBounds(&box);
            EXPECT_NEAR(box.minY, c.y0, 1e-9);
            EXPECT_NEAR(box.maxY, c.y1, 1e-9);
            EXPECT_GT(s->GetVolume(0), 0);
            volume += s->GetVolume(0);
        }
        EXPECT_NEAR(volume, 3 * (c.count == 1 ? 1560.0 : 1556.0), 1e-6);
    }
    // External notches: 15 wide on the outer side of the rib's inner face, the middle third
    // left; internal ends of 2 from both sides; central ones twice the rib wide, centred.
    const auto ext = b.Slots(0), in = b.Slots(1), cen = b.Slots(2);
    ASSERT_EQ(ext.size(), 2u);
    EXPECT_NEAR(ext[0].x0, 57, 1e-9);
    EXPECT_NEAR(ext[0].x1, 72, 1e-9);
    EXPECT_NEAR(ext[0].y0, 4.0 / 3, 1e-9);
    EXPECT_NEAR(ext[1].y1, -4.0 / 3, 1e-9);
    ASSERT_EQ(in.size(), 2u);
    EXPECT_NEAR(in[0].x0, 20, 1e-9);
    EXPECT_NEAR(in[0].x1, 23, 1e-9);
    EXPECT_NEAR(in[0].y1 - in[0].y0, 2, 1e-9);
    ASSERT_EQ(cen.size(), 2u);
    EXPECT_NEAR(cen[0].x1 - cen[0].x0, 6, 1e-9);
    EXPECT_NEAR((cen[0].x1 + cen[0].x0) / 2, -0.1, 1e-9);
    // The former takes them as regions, each mirrored but the central rib's.
    CGVKCurves regions;
    f->CollectFormerSlotRegions(&regions, b.p.Formers.GetAt(1)->Id);
    ASSERT_EQ(regions.GetSize(), 10);
    int mirrored = 0;
    for (CCadObject* o : regions)
    {
        EXPECT_EQ(o->GetType(), CAD_OBJ_REGION);
        mirrored += ExtentOf(o).x1 < -10;
    }
    EXPECT_EQ(mirrored, 4);
    CGVKCurves none;
    f->CollectFormerSlotRegions(&none, b.p.Formers.GetAt(0)->Id);
    EXPECT_EQ(none.GetSize(), 0);
    // The one former inside was sliced once, for all three ribs.
    EXPECT_EQ(f->FormerSections.GetSize(), 1);

    Built single(1, [](CWingFairing* w) { w->SINGLE_CENTRAL_RIB = 1; });
    const auto one = single.Slots(2);
    ASSERT_EQ(one.size(), 2u);
    EXPECT_NEAR(one[0].x1 - one[0].x0, 3, 1e-9);
}

// The four slot types of the internal rib at four fractions: the former's slots (their
// count, z range and summed length) and the rib (its pieces and area).
TEST_F(FairingRibs, SlotTypesAndFractions)
{
    struct Case
    {
        int type;
        double f;
        int count;
        double z0, z1, length;
        int pieces;
        double ribCut;
    } cases[] = {
        {0, 0.0, 1, -4, 96, 100, 1, 0},   {0, 0.4, 1, -0.8, 99.2, 100, 1, 3 * 3.2},
        {0, 0.5, 1, 0, 100, 100, 1, 12},  {0, 1.0, 0, 0, 0, 0, 2, 24},
        {1, 0.0, 1, -96, 4, 100, 1, 0},   {1, 0.4, 1, -99.2, 0.8, 100, 1, 3 * 3.2},
        {1, 0.5, 1, -100, 0, 100, 1, 12}, {1, 1.0, 0, 0, 0, 0, 2, 24},
        {2, 0.0, 1, -4, 4, 8, 2, 0},      {2, 0.4, 2, -4, 4, 4.8, 2, 3 * 3.2},
        {2, 0.5, 2, -4, 4, 4, 2, 12},     {2, 1.0, 0, 0, 0, 0, 2, 24},
        {3, 0.0, 1, -4, 4, 8, 1, 0},      {3, 0.5, 1, -4, 4, 8, 1, 0},
        {3, 1.0, 1, -4, 4, 8, 1, 0},      {7, 0.5, 0, 0, 0, 0, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " fraction " << c.f);
        Built b(0,
                [&](CWingFairing* w)
                {
                    w->InternalRibTipoSlot = c.type;
                    w->InternalRibSlotSizePerc = c.f;
                });
        ASSERT_TRUE(b.ok);
        const auto s = b.Slots(1);
        ASSERT_EQ(static_cast<int>(s.size()), c.count);
        if (c.count > 0)
        {
            double z0 = 1e9, z1 = -1e9, length = 0;
            for (const Extent& e : s)
            {
                z0 = std::min(z0, e.y0);
                z1 = std::max(z1, e.y1);
                length += e.y1 - e.y0;
                EXPECT_NEAR(e.x1 - e.x0, 3, 1e-9);
            }
            EXPECT_NEAR(z0, c.z0, 1e-9);
            EXPECT_NEAR(z1, c.z1, 1e-9);
            EXPECT_NEAR(length, c.length, 1e-9);
        }
        EXPECT_EQ(b.f->FlatInternalRibs.GetSize(), c.pieces);
        EXPECT_NEAR(SumArea(b.f->FlatInternalRibs), 1568 - c.ribCut, 1e-6);
    }
}

// A former that is not split by slots keeps whole while the rib is still slotted; a former
// too low takes no slot from the top; the external notches need the first element's flag.
TEST_F(FairingRibs, FormerConditions)
{
    Built off(0, {});
    ASSERT_TRUE(off.ok);
    off.p.Formers.GetAt(1)->SplittedByWingSlots = 0;
    off.f->RibSlots.DeleteContents();
    ASSERT_TRUE(off.f->BuildRibs(off.p));
    EXPECT_EQ(off.f->RibSlots.GetSize(), 0);
    EXPECT_NEAR(SumArea(off.f->FlatInternalRibs), 1556, 1e-6);
    EXPECT_EQ(off.f->FlatInternalRibs.GetSize(), 2);

    Built low(0, [](CWingFairing* w) { w->InternalRibTipoSlot = 0; });
    SetRectRegion(&low.p.Formers.GetAt(1)->Shape, -40, 0, 40, 0.3);
    low.f->RibSlots.DeleteContents();
    ASSERT_TRUE(low.f->BuildRibs(low.p));
    EXPECT_TRUE(low.Slots(1).empty());
    EXPECT_EQ(low.Slots(0).size(), 2u);

    Built flag(0, {});
    flag.f->Elementi.GetAt(0)->APPLY_TO_FORMERS = 0;
    flag.f->RibSlots.DeleteContents();
    ASSERT_TRUE(flag.f->BuildRibs(flag.p));
    EXPECT_TRUE(flag.Slots(0).empty());
    EXPECT_EQ(flag.Slots(1).size(), 2u);
    EXPECT_NEAR(SumArea(flag.f->FlatExternalRibs), 1568, 1e-6);

    // The section of a former is taken from the cache once it is there.
    CCadObject section;
    ASSERT_TRUE(flag.f->GetFormerSection(*flag.p.Formers.GetAt(1), &section));
    flag.f->FormerSections.GetAt(0)->Move(1000, 0);
    CCadObject again;
    ASSERT_TRUE(flag.f->GetFormerSection(*flag.p.Formers.GetAt(1), &again));
    EXPECT_NEAR(ExtentOf(&again).x0, ExtentOf(&section).x0 + 1000, 1e-9);
    EXPECT_EQ(flag.f->FormerSections.GetSize(), 1);
}

// Where each rib is sliced: an element box reaching to a given depth below (external,
// internal) or around (central) the rib's reference cuts it only when the plane meets it.
TEST_F(FairingRibs, SliceDepthsAndTakingElements)
{
    struct Case
    {
        int kind;
        double thickness;
        double y0, y1;
        int type, extended, clip;
        bool cut;
    } cases[] = {
        // External rib at y 60: sliced max(T/2, 0.1) inside.
        {0, 0.1, 55, 59.92, 3, 1, 1, true},
        {0, 0.1, 59.92, 59.97, 3, 1, 1, false},
        {0, 3, 58.6, 59.92, 3, 1, 1, false},
        {0, 3, 58, 59, 3, 1, 1, true},
        // Internal rib at y 20, its solid 20..20+T: sliced T (at least 0.1) outside it.
        {1, 3, 16, 18, 3, 1, 1, true},
        {1, 3, 20.5, 22.5, 3, 1, 1, false},
        {1, 0.05, 19.85, 19.95, 3, 1, 1, true},
        // Central rib: the plane at y = max(T/2, 0.5).
        {2, 0.8, 0.4, 0.6, 3, 1, 1, true},
        {2, 4, 0.4, 0.6, 3, 1, 1, false},
        {2, 4, 1.9, 2.1, 3, 1, 1, true},
        // Elements that never cut.
        {0, 3, 58, 59, 0, 1, 1, false},
        {0, 3, 58, 59, 3, 0, 1, false},
        {0, 3, 58, 59, 3, 1, -1, false},
        {0, 3, 58, 59, 3, 1, 2, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "kind " << c.kind << " T " << c.thickness << " box " << c.y0 << ".." << c.y1);
        Built b(1,
                [&](CWingFairing* w) {
                    w->SpessoreCentinaEsternaMM = w->SpessoreCentinaInternaMM = w->SpessoreCentinaCentraleMM =
                        c.thickness;
                });
        ASSERT_TRUE(b.ok);
        CGVKCurves* flat[] = {&b.f->FlatExternalRibs, &b.f->FlatInternalRibs, &b.f->FlatCentralRibs};
        const double before = SumArea(*flat[c.kind]);
        ASSERT_TRUE(AddBoxSolid(b.f->WingSolids.solids.AddNew(), 440, 460, c.y0, c.y1, -2, 2));
        CElementoQuellix* e = b.f->Elementi.AddNew();
        e->TipoElemento = c.type;
        e->EXTENDED = c.extended;
        e->IndStlSolidClip = c.clip;
        ASSERT_TRUE(b.f->BuildRibs(b.p));
        const double after = SumArea(*flat[c.kind]);
        if (c.cut)
            EXPECT_NEAR(before - after, 20 * 4, 1e-6);
        else
            EXPECT_NEAR(before, after, 1e-6);
    }
}

// Switches off build nothing; thicknesses and fractions out of measure stay bounded.
TEST_F(FairingRibs, SwitchesAndHostileValues)
{
    Built off(1, [](CWingFairing* w)
              { w->APPLICA_CENTINA_ESTERNA = w->APPLICA_CENTINA_INTERNA = w->APPLICA_CENTINA_CENTRALE = 0; });
    ASSERT_TRUE(off.ok);
    for (const CGVKCurves* c : {&off.f->FlatExternalRibs, &off.f->FlatInternalRibs, &off.f->FlatCentralRibs})
        EXPECT_EQ(c->GetSize(), 0);
    for (const CStlSolidList* l : {&off.f->ExternalRibs, &off.f->InternalRibs, &off.f->CentralRibs})
        EXPECT_EQ(l->GetSize(), 0);
    EXPECT_EQ(off.f->RibSlots.GetSize(), 0);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double t, fraction;
    } cases[] = {{0, 0.5}, {-3, 0.5}, {1e308, 0.5}, {3, nan}, {3, 10}, {3, -2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.t << " " << c.fraction);
        Built b(1,
                [&](CWingFairing* w)
                {
                    w->SpessoreCentinaEsternaMM = w->SpessoreCentinaInternaMM = w->SpessoreCentinaCentraleMM =
                        c.t;
                    w->InternalRibSlotSizePerc = w->CentralRibSlotSizePerc = c.fraction;
                });
        EXPECT_TRUE(b.ok);
        for (const CGVKCurves* k :
             {&b.f->FlatExternalRibs, &b.f->FlatInternalRibs, &b.f->FlatCentralRibs, &b.f->RibSlots})
            EXPECT_TRUE(AllFinite(*k));
        for (const CStlSolidList* l : {&b.f->ExternalRibs, &b.f->InternalRibs, &b.f->CentralRibs})
            for (const auto& s : *l)
            {
                CBox3D box;
                s->GetBounds(&box);
                EXPECT_TRUE(std::isfinite(box.minY) && std::isfinite(box.maxY));
            }
    }
}

// The rudder fairing has two ribs, lying flat, and slots that are never mirrored.
TEST_F(FairingRibs, RudderRibs)
{
    CProgetto p;
    AddBoxFormers(p);
    CWingFairingVert* f = AddRectRudderFairing(p);
    f->APPLICA_CENTINA_CENTRALE = 1;
    MessageRecorder m;
    ASSERT_TRUE(f->Build(p));
    EXPECT_GE(f->FlatExternalRibs.GetSize(), 1);
    EXPECT_GE(f->FlatInternalRibs.GetSize(), 1);
    EXPECT_EQ(f->FlatCentralRibs.GetSize(), 0);
    ASSERT_EQ(f->ExternalRibs.GetSize(), f->FlatExternalRibs.GetSize());
    CBox3D box;
    f->ExternalRibs.GetAt(0)->GetBounds(&box);
    EXPECT_NEAR(box.maxZ - box.minZ, f->SpessoreCentinaEsternaMM, 1e-6);
    CGVKCurves regions;
    for (int i = 0; i < p.Formers.GetSize(); ++i)
        f->CollectFormerSlotRegions(&regions, p.Formers.GetAt(i)->Id);
    EXPECT_EQ(regions.GetSize(), f->RibSlots.GetSize());
}

// Crossings of the square (0,0)-(10,0)-(10,10)-(0,10) standing at x 5 with planes z = c.
TEST(FairingRibPlanes, IntersectPolylineWithPlane)
{
    struct Case
    {
        double z;
        std::vector<CPoint3D> points;
    } cases[] = {
        // In the plane (the first segment: its start), at a start, parallel, at an end.
        {0, {{5, 0, 0}, {5, 10, 0}, {5, 0, 0}}},
        {5, {{5, 10, 5}, {5, 0, 5}}},
        {10, {{5, 10, 10}, {5, 10, 10}, {5, 0, 10}}},
        {11, {}},
    };
    CCadObject square;
    square.BeginPolyline(0, 0);
    for (auto [s, t] : {std::pair{10, 0}, {10, 10}, {0, 10}, {0, 0}})
        square.AppendPoint(s, t);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.z);
        CPointList3D out;
        ASSERT_TRUE(IntersectPolylineWithPlane(&square, 5, CPoint3D(0, 0, c.z), CPoint3D(0, 0, 1), &out));
        ASSERT_EQ(out.GetSize(), static_cast<int>(c.points.size()));
        for (int i = 0; i < out.GetSize(); ++i)
        {
            EXPECT_NEAR(out.GetAt(i)->x, c.points[i].x, 1e-12);
            EXPECT_NEAR(out.GetAt(i)->y, c.points[i].y, 1e-12);
            EXPECT_NEAR(out.GetAt(i)->z, c.points[i].z, 1e-12);
        }
    }
    CCadObject three;
    three.BeginPolyline(0, 0);
    three.AppendPoint(10, 0);
    three.AppendPoint(0, 0);
    CPointList3D out;
    EXPECT_FALSE(IntersectPolylineWithPlane(&three, 5, CPoint3D(0, 0, 0), CPoint3D(0, 0, 1), &out));
}

// The former cuts: the inner surface into the former's outline, both sides, only inside the
// fairing; an angled former gets the outer surface as a hole; an unbuilt fairing nothing.
TEST_F(FairingRibs, FormerCuts)
{
    Built b(0, {});
    ASSERT_TRUE(b.ok);
    // A spar element crossing x 500, after the external surface.
    ASSERT_TRUE(AddBoxSolid(b.f->WingSolids.solids.AddNew(), 480, 520, 61, 100, -2, 2));
    CElementoQuellix* spar = b.f->Elementi.AddNew();
    spar->TipoElemento = 3;
    spar->EXTENDED = 1;
    spar->IndStlSolid = 1;
    CGVKCurves cuts, additions;
    EXPECT_TRUE(b.f->CutFormer(*b.p.Formers.GetAt(1), &cuts, &additions));
    EXPECT_EQ(additions.GetSize(), 2);
    EXPECT_EQ(cuts.GetSize(), 2);
    CGVKCurves outsideCuts, outsideAdditions;
    EXPECT_TRUE(b.f->CutFormer(*b.p.Formers.GetAt(0), &outsideCuts, &outsideAdditions));
    EXPECT_EQ(outsideCuts.GetSize() + outsideAdditions.GetSize(), 0);

    COrdinataAngled angled;
    angled.PosMM = 500;
    angled.Angolo = 0.2;
    struct Case
    {
        double distance;
        int extended;
        int regions;
    } cases[] = {{0, 1, 2}, {10, 1, 4}, {10, 0, 2}};
    for (const Case& c : cases)
    {
        b.f->DistanzaFraSemialiQuellixMM = c.distance;
        spar->EXTENDED = c.extended;
        CGVKCurves holes;
        EXPECT_TRUE(b.f->CutFormerAngled(angled, &holes));
        EXPECT_EQ(holes.GetSize(), c.regions) << c.distance << " " << c.extended;
    }
    CWingFairing unbuilt;
    CGVKCurves nothing;
    EXPECT_FALSE(unbuilt.CutFormer(*b.p.Formers.GetAt(1), &nothing, &nothing));
}

// Decks, box panels and vertical shaped spars get the outer surface as holes where their
// planes cross the fairing: x and z planes on both sides, a y plane where it meets the solid
// (its mirror plane on the other side meets nothing of a one-sided fairing).
TEST_F(FairingRibs, DeckBoxAndSparCuts)
{
    Built b(0, {});
    ASSERT_TRUE(b.ok);
    auto at = [](double x, double y) { return MakeVertex(x, y); };
    struct Case
    {
        const char* what;
        std::function<void(CGVKCurves*)> cut;
        int regions;
    } cases[] = {
        {"horizontal deck at z 0",
         [&](CGVKCurves* c)
         {
             CDeck d;
             d.RefFront = at(300, 0);
             d.RefRear = at(700, 0);
             b.f->CutDeck(d, c);
         },
         2},
        {"horizontal deck above",
         [&](CGVKCurves* c)
         {
             CDeck d;
             d.RefFront = at(300, 30);
             d.RefRear = at(700, 30);
             b.f->CutDeck(d, c);
         },
         0},
        {"vertical deck at y 50",
         [&](CGVKCurves* c)
         {
             CDeckVert d;
             d.RefFront = at(300, 50);
             d.RefRear = at(700, 50);
             b.f->CutVertDeck(d, c);
         },
         1},
        {"box top at z 0",
         [&](CGVKCurves* c)
         {
             CBoxSide s;
             s.Corners3D[0] = CPoint3D(300, 0, 0);
             s.Corners3D[1] = CPoint3D(700, 0, 0);
             b.f->CutBoxTopBottom(s, c);
         },
         2},
        {"box front at x 500",
         [&](CGVKCurves* c)
         {
             CBoxSide s;
             s.Corners3D[0] = CPoint3D(500, 0, 0);
             b.f->CutBoxFrontRear(s, c);
         },
         2},
        {"box front at x 300",
         [&](CGVKCurves* c)
         {
             CBoxSide s;
             s.Corners3D[0] = CPoint3D(300, 0, 0);
             b.f->CutBoxFrontRear(s, c);
         },
         0},
        {"box side at y 50",
         [&](CGVKCurves* c)
         {
             CBoxSide s;
             s.Corners3D[0] = CPoint3D(300, 50, 0);
             s.Corners3D[1] = CPoint3D(700, 50, 0);
             b.f->CutBoxLeftRight(s, c);
         },
         1},
        {"upper shaped spar",
         [&](CGVKCurves* c)
         {
             CSpar s;
             s.TipoPosizionamento = CSpar::kUpperShaped;
             b.f->CutShapedSpar(s, c);
         },
         0},
    };
    for (const Case& c : cases)
    {
        CGVKCurves out;
        c.cut(&out);
        EXPECT_EQ(out.GetSize(), c.regions) << c.what;
        for (CCadObject* o : out)
            EXPECT_EQ(o->GetType(), CAD_OBJ_REGION) << c.what;
    }
    CSpar lateral;
    CGVKCurves none;
    EXPECT_FALSE(b.f->CutVerticalShapedSpar(lateral, &none));
}
} // namespace

namespace
{
// A rectangle of the spar's cross-section centred at height y, in the former's drawing.
void AddSparSection(CSpar* s, int formerId, double y)
{
    CCadObject* o = s->Sections.AddNew();
    o->BeginPolyline(-45, y - 2);
    o->AppendPoint(-35, y - 2);
    o->AppendPoint(-35, y + 2);
    o->AppendPoint(-45, y + 2);
    o->AppendPoint(-45, y - 2);
    s->SectionFormerIds.push_back(formerId);
}
} // namespace

// A lateral shaped spar from the former at 300 to the one at 700: its z plane runs through
// the centres of its end sections; level at 0 and tilted from -10 to 10 it crosses the
// fairing (z -6 to 6) along the whole chord, on both sides; from 0 to 40 it passes above.
// Formers in decreasing order, out of range or without a section cut nothing (FALSE).
TEST_F(FairingRibs, LateralShapedSparCuts)
{
    Built b(0, {});
    ASSERT_TRUE(b.ok);
    const int id0 = b.p.Formers.GetAt(0)->Id, id1 = b.p.Formers.GetAt(1)->Id, id2 = b.p.Formers.GetAt(2)->Id;
    struct Case
    {
        const char* what;
        int from, to;
        std::vector<std::pair<int, double>> sections;
        BOOL result;
        int regions;
        double minX, maxX;
    } cases[] = {
        {"level at 0", 0, 2, {{id0, 0}, {id2, 0}}, TRUE, 2, 400, 600},
        {"tilted -10 to 10",
         0,
         2,
         {{id0, -10}, {id2, 10}},
         TRUE,
         2,
         300 + 100 / std::cos(std::atan(0.05)),
         300 + 300 / std::cos(std::atan(0.05))},
        {"above, 0 to 40", 0, 2, {{id0, 0}, {id2, 40}}, TRUE, 0, 0, 0},
        {"middle former to the last", 1, 2, {{id1, 0}, {id2, 0}}, TRUE, 2, 400, 600},
        {"decreasing", 2, 0, {{id0, 0}, {id2, 0}}, FALSE, 0, 0, 0},
        {"past the last former", 0, 3, {{id0, 0}, {id2, 0}}, FALSE, 0, 0, 0},
        {"negative index", -1, 2, {{id0, 0}, {id2, 0}}, FALSE, 0, 0, 0},
        {"no section at the end", 0, 2, {{id0, 0}, {id1, 0}}, FALSE, 0, 0, 0},
        {"no sections", 0, 2, {}, FALSE, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CSpar s;
        s.TipoPosizionamento = CSpar::kLeftShaped;
        s.IndOrdinataFrom = c.from;
        s.IndOrdinataTo = c.to;
        for (const auto& [id, y] : c.sections)
            AddSparSection(&s, id, y);
        CGVKCurves out;
        EXPECT_EQ(b.f->CutLateralShapedSpar(b.p.Formers, s, &out), c.result);
        ASSERT_EQ(out.GetSize(), c.regions);
        for (CCadObject* o : out)
        {
            EXPECT_EQ(o->GetType(), CAD_OBJ_REGION);
            const Extent e = ExtentOf(o);
            EXPECT_NEAR(e.x0, c.minX, 0.01);
            EXPECT_NEAR(e.x1, c.maxX, 0.01);
        }
        // The vertical-spar entry cuts nothing of a lateral spar.
        CGVKCurves none;
        b.f->CutShapedSpar(s, &none);
        EXPECT_EQ(none.GetSize(), 0);
    }
    CWingFairing unbuilt;
    CSpar s;
    s.IndOrdinataFrom = 0;
    s.IndOrdinataTo = 2;
    AddSparSection(&s, id0, 0);
    AddSparSection(&s, id2, 0);
    CGVKCurves nothing;
    EXPECT_FALSE(unbuilt.CutLateralShapedSpar(b.p.Formers, s, &nothing));
}

// Ten thousand formers 0.019 mm apart, each 0.0095 thick, all crossing the ribs: the build
// completes; the internal rib is split at every former into 10 001 finite pieces in chord
// order, the slots (external, internal, both mirrored) are 4 per former, nothing asked.
TEST_F(FairingRibs, TenThousandFormersCrossingTheRibs)
{
    constexpr int n = 10000;
    CProgetto p;
    for (int i = 0; i < n; ++i)
    {
        COrdinata* f = AddBoxFormer(p, 405 + 190.0 * i / (n - 1));
        f->Id = i + 1;
        SetRectRegion(&f->Shape, -40, -50, 40, 50);
        f->HalfWidthMM = 40;
        f->YUpperMM = 50;
        f->SpessoreMM = 190.0 / n / 2;
    }
    CWingFairing* w = AddRectFairing(p);
    w->APPLICA_CENTINA_CENTRALE = 0;
    MessageRecorder m;
    ASSERT_TRUE(w->Build(p));
    EXPECT_EQ(m.texts, std::vector<std::string>{});
    EXPECT_EQ(w->FlatExternalRibs.GetSize(), 1);
    ASSERT_EQ(w->FlatInternalRibs.GetSize(), n + 1);
    EXPECT_EQ(w->RibSlots.GetSize(), 4 * n);
    for (const CGVKCurves* c : {&w->FlatExternalRibs, &w->FlatInternalRibs, &w->RibSlots})
        EXPECT_TRUE(AllFinite(*c));
    std::vector<double> lefts;
    for (CCadObject* o : w->FlatInternalRibs)
    {
        EXPECT_EQ(o->GetType(), CAD_OBJ_REGION);
        lefts.push_back(ExtentOf(o).x0);
    }
    std::sort(lefts.begin(), lefts.end());
    EXPECT_EQ(std::adjacent_find(lefts.begin(), lefts.end()), lefts.end());
    EXPECT_EQ(w->InternalRibs.GetSize(), n + 1);
}
