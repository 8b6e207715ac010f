// The angled former's element stages (slots, fairings, canopy, boxes, spars, shaped spars),
// its lightening holes and its splitting, with fake elements.
#include "FormerCutFixture.h"
#include "FormerFixture.h"
#include "GalleryCompare.h"

#include "core/PointList3D.h"
#include "elements/Boxes.h"
#include "elements/CanopySlots.h"
#include "elements/Spars.h"
#include "elements/WingFairings.h"
#include "elements/WingFairingsVert.h"
#include "elements/WingSlots.h"
#include "elements/WingSlotsVert.h"
#include "project/Ordinate.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace
{
using AngledCuts = ProjectTest;

// The area, 6956, of the 74 x 94 rectangle the angled former starts from. Expected results are
// written as this less the area cut away, so a change of the fixture's outline changes them too.
constexpr double kBase = 74.0 * 94.0;

struct Rect
{
    double x0, y0, x1, y1;
};

// Appends the rectangle as a closed polyline of five points, the last repeating the first. The id
// given by AddNew is put back after MakePolyline, so the object keeps its place in the list's
// numbering whatever MakePolyline does to it.
void AddOutline(CGVKCurves* c, const Rect& r)
{
    CCadObject* o = c->AddNew();
    const int id = o->id;
    MakePolyline(o, {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}, {r.x0, r.y0}});
    o->id = id;
}

// A slot or fairing of any kind cutting its rectangles into angled formers, unless it is
// off for formers.
template <class Base> class FakeAngledCut : public Base
{
public:
    // With on false the fake still answers the call but appends nothing, which stands for an
    // element that does not cut formers.
    FakeAngledCut(std::vector<Rect> rects, bool on) : m_rects(std::move(rects)), m_on(on) {}
    BOOL Apply(CProgetto&) override { return TRUE; }
    // Adds to the list without clearing it, so outlines already gathered from other elements stay.
    void Cut(const COrdinataAngled&, CGVKCurves* cuts) const
    {
        ++asked;
        if (m_on)
            for (const Rect& r : m_rects)
                AddOutline(cuts, r);
    }
    mutable int asked = 0;

private:
    std::vector<Rect> m_rects;
    bool m_on;
};

// Joins the shared cutting code to the virtual calls of a slot class. Only the angled call gives
// outlines; for a plain former it returns false and leaves the list alone.
template <class Base> class FakeSlot : public FakeAngledCut<Base>
{
public:
    using FakeAngledCut<Base>::FakeAngledCut;
    bool CutsForFormer(const COrdinata&, CGVKCurves*) const override { return false; }
    // The explicit this is needed because the base depends on the template argument, and a bare
    // Cut would not be looked up there.
    void CutsForAngled(const COrdinataAngled& a, CGVKCurves* cuts) const override { this->Cut(a, cuts); }
};

// The fairing counterpart of FakeSlot: the calls for plain formers do nothing, so whatever is cut
// comes from OutlinesForAngled.
template <class Base> class FakeFairing : public FakeAngledCut<Base>
{
public:
    using FakeAngledCut<Base>::FakeAngledCut;
    void OutlinesForFormer(const COrdinata&, CGVKCurves*, CGVKCurves*) const override {}
    void RibsForFormer(CGVKCurves*, int) const override {}
    void OutlinesForAngled(const COrdinataAngled& a, CGVKCurves* cuts) const override { this->Cut(a, cuts); }
};

// The section at any plane: 3D y from y0 to y1 and z from z0 to z1; records the plane.
class FakeBox : public CBox
{
public:
    // The flag belongs to CBox, so it is set in the body and not in the initialiser list. A box
    // therefore cuts formers unless the test clears the flag afterwards.
    FakeBox(double y0, double y1, double z0, double z1, bool misses = false)
        : m_y0(y0), m_y1(y1), m_z0(z0), m_z1(z1), m_misses(misses)
    {
        APPLY_TO_FORMERS = 1;
    }
    // Gives the four corners in order round the rectangle. Their x is that of the plane's point
    // even when the plane is tilted, so a corner with z other than 0 is then off the plane, and
    // the height in the plane has to follow from z alone.
    BOOL SectionByPlane(CPointList3D* out, const CPoint3D& point, const CPoint3D& normal) const override
    {
        // Recorded before the early return, so a test can tell a box that was asked and missed
        // from one that was not asked.
        lastPoint = point;
        lastNormal = normal;
        if (m_misses)
            return FALSE;
        out->Add(point.x, m_y0, m_z0);
        out->Add(point.x, m_y1, m_z0);
        out->Add(point.x, m_y1, m_z1);
        out->Add(point.x, m_y0, m_z1);
        return TRUE;
    }
    // Mutable because SectionByPlane is const and still has to record its arguments.
    mutable CPoint3D lastPoint, lastNormal;

private:
    double m_y0, m_y1, m_z0, m_z1;
    bool m_misses;
};

// Every element stage in order, with the project's list of that kind holding one fake.
struct ElementStage
{
    // The output list and the stage are held as pointers to members, so one loop can run the
    // stages on whichever former it is given and look up each one's result.
    const char* name;
    CGVKCurves COrdinataAngled::*out;
    // Takes the rectangles by value because they are moved on into the fake, which owns them from
    // then on.
    std::function<void(CProgetto&, std::vector<Rect>, bool)> add;
    BOOL (COrdinataAngled::*run)(CProgetto&);
};

// The order is part of the meaning: each stage reads the output of the entry before it, and the
// first reads CurvesFormerCuts. EachElementStageCutsItsElementsFromTheStageBefore finds a stage's
// input by index, so a stage added or moved here must keep its true place in the chain.
std::vector<ElementStage> ElementStages()
{
    return {
        {"wing slots", &COrdinataAngled::CurvesWingSlots,
         [](CProgetto& p, std::vector<Rect> r, bool on)
         { p.WingSlots.Add(std::make_unique<FakeSlot<CWingSlot>>(std::move(r), on)); },
         &COrdinataAngled::ApplyWingSlots},
        {"rudder slots", &COrdinataAngled::CurvesRudderSlots,
         [](CProgetto& p, std::vector<Rect> r, bool on)
         { p.WingSlotsVert.Add(std::make_unique<FakeSlot<CWingSlotVert>>(std::move(r), on)); },
         &COrdinataAngled::ApplyRudderSlots},
        {"wing fairings", &COrdinataAngled::CurvesWingFairings,
         [](CProgetto& p, std::vector<Rect> r, bool on)
         { p.WingFairings.Add(std::make_unique<FakeFairing<CWingFairing>>(std::move(r), on)); },
         &COrdinataAngled::ApplyWingFairings},
        {"vertical wing fairings", &COrdinataAngled::CurvesWingFairingsVert,
         [](CProgetto& p, std::vector<Rect> r, bool on)
         { p.WingFairingsVert.Add(std::make_unique<FakeFairing<CWingFairingVert>>(std::move(r), on)); },
         &COrdinataAngled::ApplyWingFairingsVert},
        {"canopy slots", &COrdinataAngled::CurvesCanopySlots,
         [](CProgetto& p, std::vector<Rect> r, bool on)
         { p.CanopySlots.Add(std::make_unique<FakeSlot<CCanopySlot>>(std::move(r), on)); },
         &COrdinataAngled::ApplyCanopySlots},
    };
}

// The stages' results are dropped, since the tests that call this judge the lists left behind. The
// stages must run in this order because each takes its input from the one before.
void RunElementStages(CProgetto& p, COrdinataAngled* a)
{
    for (const ElementStage& s : ElementStages())
        (a->*s.run)(p);
}

// Lightening holes of every piece, in order.
int HoleCount(const CGVKCurves& c)
{
    int n = 0;
    for (CCadObject* o : c)
        n += o->GetRegionHoleCount();
    return n;
}
} // namespace

TEST_F(AngledCuts, EachElementStageCutsItsElementsFromTheStageBefore)
{
    const auto stages = ElementStages();
    for (size_t i = 0; i < stages.size(); ++i)
    {
        const ElementStage& s = stages[i];
        SCOPED_TRACE(s.name);
        // A new project for each stage, so the lists of the other kinds are empty and only the
        // stage under test has something to cut.
        CProgetto p;
        COrdinataAngled* a = AddBoxAngled(p);
        s.add(p, {{-10, -5, 10, 5}}, true);
        s.add(p, {{-30, 30, -20, 40}}, false);
        // The stage before is lower than the others: this stage must read it.
        CGVKCurves* in = i == 0 ? &a->CurvesFormerCuts : &(a->*stages[i - 1].out);
        // Emptied first, or the full outline put there by the fixture would stay beside the
        // shorter one and cover the strip from 40 to 47 that shows which list was read.
        in->DeleteContents();
        AddRect(in, -37, -47, 37, 40);
        EXPECT_TRUE((a->*s.run)(p));
        const CGVKCurves& out = a->*s.out;
        // The input is 74 x 87 and the active element takes 20 x 10 = 200, leaving 6238. The point
        // (-25, 35) lies in the rectangle of the element that is off and must stay covered; (0,
        // 45) is bare only if the shortened list was read.
        EXPECT_NEAR(TotalArea(out), 74.0 * 87 - 200, 1e-6);
        EXPECT_FALSE(Covers(out, 0, 0));
        EXPECT_FALSE(Covers(out, 0, 45));
        EXPECT_TRUE(Covers(out, -25, 35));
        EXPECT_TRUE(AllPiecesColoured(out));
    }
}

TEST_F(AngledCuts, NotSplittedByWingSlotsCopiesThroughToTheCanopyStage)
{
    CProgetto p;
    COrdinataAngled* a = AddBoxAngled(p);
    a->SplittedByWingSlots = 0;
    for (const ElementStage& s : ElementStages())
        s.add(p, {{-10, -5, 10, 5}}, true);
    // The outputs are emptied so that the outline found in the last one must have been passed on
    // from stage to stage, and is not what the fixture had put there.
    for (CGVKCurves* c : {&a->CurvesWingSlots, &a->CurvesRudderSlots, &a->CurvesWingFairings,
                          &a->CurvesWingFairingsVert, &a->CurvesCanopySlots})
        c->DeleteContents();
    RunElementStages(p, a);
    EXPECT_EQ(a->CurvesCanopySlots.GetSize(), 1);
    EXPECT_NEAR(TotalArea(a->CurvesCanopySlots), kBase, 1e-6);
    EXPECT_TRUE(Covers(a->CurvesCanopySlots, 0, 0));
}

TEST_F(AngledCuts, ElementsOffForFormersLeaveAPlainCopy)
{
    CProgetto p;
    COrdinataAngled* a = AddBoxAngled(p);
    for (const ElementStage& s : ElementStages())
        s.add(p, {{-10, -5, 10, 5}}, false);
    RunElementStages(p, a);
    for (const ElementStage& s : ElementStages())
    {
        SCOPED_TRACE(s.name);
        EXPECT_EQ((a->*s.out).GetSize(), 1);
        EXPECT_NEAR(TotalArea(a->*s.out), kBase, 1e-6);
    }
}

TEST_F(AngledCuts, BoxIsCutAtTheTiltedPlane)
{
    const double angle = M_PI / 6;
    CProgetto p;
    COrdinataAngled* a = AddBoxAngled(p, 500, angle);
    // 3D y across -10..10 and z up 0..10: in the plane -y across and z / cos a up.
    auto* box = static_cast<FakeBox*>(p.Boxes.Add(std::make_unique<FakeBox>(-10, 10, 0, 10)));
    // This box reports no section. Its recorded point, checked below, shows that it was asked, and
    // the area shows that a miss cuts nothing.
    auto* missed = static_cast<FakeBox*>(p.Boxes.Add(std::make_unique<FakeBox>(-10, 10, -40, -30, true)));
    auto* off = static_cast<FakeBox*>(p.Boxes.Add(std::make_unique<FakeBox>(-30, -20, -40, -30)));
    off->APPLY_TO_FORMERS = 0;
    EXPECT_TRUE(a->ApplyBoxes(p));
    EXPECT_NEAR(box->lastPoint.x, 500, 1e-12);
    // The plane's normal is (cos a, 0, sin a), so at 30 degrees it is (0.866, 0, 0.5), of unit
    // length.
    EXPECT_NEAR(box->lastNormal.x, std::cos(angle), 1e-12);
    EXPECT_NEAR(box->lastNormal.y, 0, 1e-12);
    EXPECT_NEAR(box->lastNormal.z, std::sin(angle), 1e-12);
    EXPECT_NEAR(missed->lastPoint.x, 500, 1e-12);
    // The section is 20 across and 10 / cos 30 = 11.547 high, so 230.94 is taken away.
    EXPECT_NEAR(TotalArea(a->CurvesBoxes), kBase - 20 * 10 / std::cos(angle), 1e-6);
    // The stretched top is at 11.547, between the two heights tried. Without the division by the
    // cosine it would be at 10 and the point at 11 would still be covered.
    EXPECT_FALSE(Covers(a->CurvesBoxes, 0, 11));
    EXPECT_TRUE(Covers(a->CurvesBoxes, 0, 12));
    // Where the box that is off would have cut: its y of -30 to -20 turns into 20 to 30 across,
    // and its z of -40 to -30 into about -46.2 to -34.6.
    EXPECT_TRUE(Covers(a->CurvesBoxes, 25, -35));
    EXPECT_TRUE(AllPiecesColoured(a->CurvesBoxes));
}

namespace
{
// Formers at 400, 600 and 800 (the first two holding the spar's slot); the angled former
// between the first two.
struct SparSetup
{
    // The two pointers below refer to objects held by this project's lists, so they are good only
    // while the project lives and those objects stay in it. A copied setup would still point into
    // the first one's project.
    CProgetto p;
    COrdinataAngled* a = nullptr;
    CSpar* spar = nullptr;
    explicit SparSetup(double angle)
    {
        for (double x : {400, 600, 800})
            AddBoxFormer(p, x);
        a = AddBoxAngled(p, 500, angle);
        spar = p.Spars.AddNew();
    }
    // The index is that in the list of formers: 0 is the one at 400 and 1 the one at 600, on
    // either side of the angled former at 500.
    void Slot(int former, const std::vector<GeoPoint>& points)
    {
        MakePolyline(&p.Formers.GetAt(former)->SparSlot, points);
    }
};

// A 10 x 10 square centred at height 20, closed by repeating its first point.
const std::vector<GeoPoint> kSquareSlot = {{-5, 15}, {5, 15}, {5, 25}, {-5, 25}, {-5, 15}};
} // namespace

TEST_F(AngledCuts, SparSlotIsLoftedFromTheFormersSlots)
{
    struct Case
    {
        double angle, holeArea, inside, outside;
    };
    // The stretch of heights in the plane tilted by 30 degrees, 1.1547. The slot from 15 to 25
    // becomes 17.32 to 28.87 there and its area 115.47. The inner point tried is 27k - 3 - 2 =
    // 26.18, which is in the hole only if the slot was stretched; the outer one, 26k = 30.02, is
    // above it.
    const double k = 1 / std::cos(M_PI / 6);
    for (const Case& c : {Case{0, 100, 20, 26}, Case{M_PI / 6, 100 * k, 27 * k - 3, 26 * k}})
    {
        SCOPED_TRACE(c.angle);
        SparSetup s(c.angle);
        s.Slot(0, kSquareSlot);
        s.Slot(1, kSquareSlot);
        EXPECT_TRUE(s.a->ApplySparSlot(s.p, &s.p.Formers, s.spar));
        EXPECT_NEAR(TotalArea(s.a->CurvesSparSlots), kBase - c.holeArea, 1e-3);
        EXPECT_FALSE(Covers(s.a->CurvesSparSlots, 0, c.inside - 2));
        EXPECT_TRUE(Covers(s.a->CurvesSparSlots, 0, c.outside));
        EXPECT_TRUE(AllPiecesColoured(s.a->CurvesSparSlots));
    }
}

TEST_F(AngledCuts, EllipticSparSlotIsDividedIntoPoints)
{
    SparSetup s(0);
    // Both formers get the same ellipse, so the lofted slot halfway between them must be that
    // ellipse again, with half axes 6 and 4.
    for (int f : {0, 1})
        s.p.Formers.GetAt(f)->SparSlot.SetEllipse(GeoPoint{0, 20}, 6, 4, 0);
    EXPECT_TRUE(s.a->ApplySparSlot(s.p, &s.p.Formers, s.spar));
    const double hole = kBase - TotalArea(s.a->CurvesSparSlots);
    // The exact area is 24 pi, about 75.4. One per cent is allowed because straight chords between
    // points on the curve enclose a little less than the ellipse.
    EXPECT_NEAR(hole, M_PI * 24, M_PI * 24 * 0.01);
    EXPECT_FALSE(Covers(s.a->CurvesSparSlots, 5.5, 20));
    EXPECT_TRUE(Covers(s.a->CurvesSparSlots, 6.5, 20));
}

TEST_F(AngledCuts, SparSlotsOfUnequalPointCountsLeaveTheFormerUncut)
{
    SparSetup s(0);
    s.Slot(0, kSquareSlot);
    // A triangle against a square: four points with the closing one against five, so the points
    // cannot be paired one to one. The call must report failure and leave the outline whole.
    s.Slot(1, {{-5, 15}, {5, 15}, {0, 25}, {-5, 15}});
    EXPECT_FALSE(s.a->ApplySparSlot(s.p, &s.p.Formers, s.spar));
    EXPECT_NEAR(TotalArea(s.a->CurvesSparSlots), kBase, 1e-6);

    SparSetup off(0);
    off.Slot(0, kSquareSlot);
    off.Slot(1, kSquareSlot);
    // Slots that match but are switched off are no failure: the result is TRUE and the outline
    // stays uncut.
    off.a->ApplicaSparSlots = 0;
    EXPECT_TRUE(off.a->ApplySparSlot(off.p, &off.p.Formers, off.spar));
    EXPECT_NEAR(TotalArea(off.a->CurvesSparSlots), kBase, 1e-6);
}

TEST_F(AngledCuts, SparStepCutsTheSlotIntoTheAngledFormers)
{
    CProgetto p;
    for (int i = 0; i < 3; ++i)
    {
        COrdinata* g = p.Formers.AddNew();
        SetRounded(g, p, 40, -50, 50);
        g->CreateShape(p);
        MakePolyline(&g->UpperInner, {{37, 47}, {-37, 47}});
        MakePolyline(&g->LowerInner, {{-37, -47}, {37, -47}});
        MakePolyline(&g->RightInternalInner, {{37, -47}, {37, 47}});
        MakePolyline(&g->LeftInternalInner, {{-37, -47}, {-37, 47}});
        AddRect(&g->CurvesSheeted, -37, -47, 37, 47);
        g->CurvesBoxes.Copy(g->CurvesSheeted);
        // The formers stand at 250, 500 and 750. The spar runs from the first to the second, so
        // the angled former at 375 is within its run and the one at 625 is outside.
        g->PosPerc = 0.25 * (i + 1);
        g->PosMM = 1000 * g->PosPerc;
    }
    COrdinataAngled* between = AddBoxAngled(p, 375, 0.2);
    COrdinataAngled* beyond = AddBoxAngled(p, 625, 0.2);
    COrdinataAngled* off = AddBoxAngled(p, 375, 0.2);
    off->ApplicaSparSlots = 0;
    CSpar* s = p.Spars.AddNew();
    s->TipoPosizionamento = 1;
    s->PosPerc = 0.5;
    s->WidthMM = 10;
    s->HeightMM = 6;
    s->IndOrdinataFrom = 0;
    s->IndOrdinataTo = 1;
    EXPECT_TRUE(p.Spars.ApplyAll(p, FALSE));
    // The former's slot opens through the top of the piece; in the tilted plane its bottom
    // rises by 1 / cos a.
    CRectD r;
    p.Formers.GetAt(0)->SparSlot.GetExtents(&r);
    // The area expected below holds only for a slot that has some width and straddles the top edge
    // at 47, so this is made sure of first.
    ASSERT_GT(r.Width(), 1);
    ASSERT_LT(r.bottom, 47);
    ASSERT_GT(r.top, 47);
    // Only the part of the slot below the piece's top counts. With a bottom at 41, for instance,
    // the tilt of 0.2 lifts it to 41.83, and the cut is 5.17 deep instead of 6.
    EXPECT_NEAR(kBase - TotalArea(between->CurvesSparSlots), r.Width() * (47 - r.bottom / std::cos(0.2)),
                1e-6);
    EXPECT_NEAR(TotalArea(beyond->CurvesSparSlots), kBase, 1e-6);
    EXPECT_NEAR(TotalArea(off->CurvesSparSlots), kBase, 1e-6);
}

TEST_F(AngledCuts, SparStepCutsShapedSparsByTheAngledFormers)
{
    CProgetto p;
    COrdinataAngled* a = AddBoxAngled(p);
    CSpar* spar = p.Spars.AddNew();
    spar->TipoPosizionamento = CSpar::kUpperShaped;
    spar->SlotHeightPerc = 0.5;
    // No formers: the spar itself cannot be placed, its shaped part is still slotted.
    spar->IndOrdinataFrom = 1;
    spar->IndOrdinataTo = 0;
    SetRectRegion(&spar->ShapedFlatPart, 450, 40, 550, 45);
    // A FALSE here does not mean that nothing was changed: the shaped part has been slotted all
    // the same.
    EXPECT_FALSE(p.Spars.ApplyAll(p, FALSE));
    // The part is 100 x 5 = 500. The slot is 3 wide and SlotHeightPerc 0.5 of the height 5 deep,
    // so 3 x 2.5 = 7.5 goes.
    EXPECT_NEAR(spar->ShapedFlatPart.GetArea(), 500 - 7.5, 1e-6);
    EXPECT_NEAR(TotalArea(a->CurvesSparSlots), kBase, 1e-6);
}

TEST_F(AngledCuts, ShapedSparGetsTheSlotOnlyWhenCrossedTwice)
{
    struct Case
    {
        const char* name;
        int kind;
        double top; // TopEnd's height
        double angle;
        double cut; // area cut from the 100 x 5 part
    };
    // e = 5, depth 2.5, the slot 3 wide reaching through the near face.
    const Case cases[] = {
        {"upper crossed twice", CSpar::kUpperShaped, 50, 0, 3 * 2.5},
        {"lower crossed twice", CSpar::kLowerShaped, 50, 0, 3 * 2.5},
        {"upper crossed once", CSpar::kUpperShaped, 32, 0, 0},
        {"not shaped", 0, 50, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProgetto p;
        COrdinataAngled* a = AddBoxAngled(p, 500, c.angle);
        // Replaces the end point set by the fixture. The part lies between heights 40 and 45: with
        // the top end at 50 the former's line goes past both faces, while at 32 it stops below the
        // part, which must then keep its full area.
        a->TopEnd = V(500, c.top);
        CSpar* spar = p.Spars.AddNew();
        spar->TipoPosizionamento = c.kind;
        spar->SlotHeightPerc = 0.5;
        SetRectRegion(&spar->ShapedFlatPart, 450, 40, 550, 45);
        a->ApplyToShapedSpar(spar);
        EXPECT_EQ(spar->ShapedFlatPart.type, CAD_OBJ_REGION);
        EXPECT_NEAR(spar->ShapedFlatPart.GetArea(), 500 - c.cut, 1e-6);
        if (c.cut > 0)
        {
            // The upper kind is slotted from its lower face, 40 to 42.5, and the lower kind from
            // its upper face, 42.5 to 45. The heights 41 and 44 lie one in the slot and the other
            // in the solid half, and change places with the kind.
            const double y = c.kind == CSpar::kUpperShaped ? 41 : 44;
            EXPECT_FALSE(spar->ShapedFlatPart.IsPointInRegion(500, y));
            EXPECT_TRUE(spar->ShapedFlatPart.IsPointInRegion(500, c.kind == CSpar::kUpperShaped ? 44 : 41));
        }
    }
}

TEST_F(AngledCuts, AutomaticHoleNeedsRoomForTwoRimsAndThree)
{
    struct Case
    {
        double width;
        int holes;
    };
    // With a rim of 8 the least width is 8 + 8 + 3 = 19, and the limit itself counts: 18.9 leaves
    // 2.9 between the rims and gets no hole, 19 leaves exactly 3 and gets one.
    for (const Case& c : {Case{18.9, 0}, Case{19, 1}, Case{40, 1}})
    {
        SCOPED_TRACE(c.width);
        CProgetto p;
        COrdinataAngled* a = AddBoxAngled(p);
        a->APPLICA_ALLEGG = 1;
        a->SpessoreAlleggMM = 8;
        // The lightening stage takes its pieces from CurvesDeckSlots, so the strip of the wanted
        // width is put there in place of the fixture's outline.
        a->CurvesDeckSlots.DeleteContents();
        AddRect(&a->CurvesDeckSlots, -c.width / 2, -50, c.width / 2, 50);
        EXPECT_TRUE(a->ApplyLighteningHoles(p));
        ASSERT_EQ(a->CurvesLightening.GetSize(), 1);
        EXPECT_EQ(HoleCount(a->CurvesLightening), c.holes);
        // The rim of 8 stays all round.
        EXPECT_TRUE(Covers(a->CurvesLightening, c.width / 2 - 7.9, 0));
        EXPECT_TRUE(Covers(a->CurvesLightening, 0, 42.1));
        EXPECT_EQ(Covers(a->CurvesLightening, 0, 0), c.holes == 0);
    }
}

TEST_F(AngledCuts, HorizontalBarHeightIsMeasuredOnTheFormerCuts)
{
    struct Case
    {
        int type;
        double cutsTop; // top of CurvesFormerCuts
        double stored;
        int holes;
    };
    // The number of holes tells where the bar went: one that crosses the piece divides the hole in
    // two, one at an edge or clear of the piece leaves a single hole. In the second row the bar is
    // at 0, the top of the lowered cuts, and so crosses the piece.
    const Case cases[] = {
        {1, 47, 0, 1},  // bar on the top edge: one hole below it
        {1, 0, 30, 2},  // the top of a lower CurvesFormerCuts, not of the pieces
        {3, 47, 0, 1},  // bar on the bottom edge
        {2, 47, 30, 2}, // centre
        {0, 47, 60, 1}, // the stored height, above the piece
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        CProgetto p;
        COrdinataAngled* a = AddBoxAngled(p);
        // Only this list is lowered. The pieces to be lightened keep their height, so the two give
        // different places for a bar on the top edge.
        a->CurvesFormerCuts.DeleteContents();
        AddRect(&a->CurvesFormerCuts, -37, -47, 37, c.cutsTop);
        a->APPLICA_ALLEGG = 1;
        a->ALLEGG_KEEP_ORIZZ = 1;
        a->TipoAlleggOrizz = c.type;
        a->YAlleggOrizzMM = c.stored;
        EXPECT_TRUE(a->ApplyLighteningHoles(p));
        EXPECT_EQ(HoleCount(a->CurvesLightening), c.holes);
    }
}

TEST_F(AngledCuts, PieceGeosCannotTakeIsNotDuplicatedByTheBars)
{
    CProgetto p;
    COrdinataAngled* a = AddBoxAngled(p);
    a->ALLEGG_KEEP_VERT = 1;
    // Counted beforehand because the fixture may have filled the list already; what matters is
    // that the failed call adds nothing to it or to the list passed in.
    const int before = a->CurvesLightening.GetSize();
    CCadObject empty;
    CGVKCurves pieces;
    EXPECT_FALSE(a->SplitHoleByBars(&pieces, &empty, 0));
    EXPECT_EQ(pieces.GetSize(), 0);
    EXPECT_EQ(a->CurvesLightening.GetSize(), before);
}

TEST_F(AngledCuts, VerticalSplitMovesTheHalvesApartByTheOffset)
{
    CProgetto p;
    COrdinataAngled* a = AddBoxAngled(p);
    a->APPLICA_SPLIT_VERT = 1;
    a->SplitOffsetMM = 10;
    EXPECT_TRUE(a->ApplySplits(p));
    ASSERT_EQ(a->CurvesSplit.GetSize(), 2);
    CRectD l, r;
    a->CurvesSplit.GetAt(0)->GetExtents(&l);
    a->CurvesSplit.GetAt(1)->GetExtents(&r);
    // The order of the halves in the list is not relied on; they are sorted from left to right
    // before measuring.
    if (l.left > r.left)
        std::swap(l, r);
    // Each half moves by half the offset, 5, so the outer edges go from 37 to 42 on either side
    // and the gap is the full 10. Moving the halves must not change their area.
    EXPECT_NEAR(r.left - l.right, 10, 1e-6);
    EXPECT_NEAR(l.left, -42, 1e-6);
    EXPECT_NEAR(r.right, 42, 1e-6);
    EXPECT_NEAR(TotalArea(a->CurvesSplit), kBase, 1e-6);
}

TEST_F(AngledCuts, BothSplitsGiveQuartersAroundTheSparSlotsCentre)
{
    CProgetto p;
    COrdinataAngled* a = AddBoxAngled(p);
    a->CurvesSparSlots.DeleteContents();
    // The centre of this list is (-47 + 13) / 2 = -17, while the piece that is split has its
    // centre at 0, so the place of the split shows which list it was measured on.
    AddRect(&a->CurvesSparSlots, -37, -47, 37, 13);
    a->APPLICA_SPLIT_VERT = 1;
    a->APPLICA_SPLIT_ORIZZ = 1;
    a->TipoSplitOrizz = 2;
    a->SplitOffsetMM = 4;
    EXPECT_TRUE(a->ApplySplits(p));
    EXPECT_EQ(a->CurvesSplit.GetSize(), 4);
    // Split at y = -17, each quarter moved 2 outwards on both axes.
    EXPECT_TRUE(Covers(a->CurvesSplit, 3, -14.5));
    // The upper right quarter now begins at x = 2 and y = -15, so x = 1 falls in the vertical gap
    // and, on the next line, y = -17 in the horizontal one, which runs from -19 to -15.
    EXPECT_FALSE(Covers(a->CurvesSplit, 1, -14.5));
    EXPECT_FALSE(Covers(a->CurvesSplit, 3, -17));
    EXPECT_TRUE(Covers(a->CurvesSplit, -38, -48));
    // The piece reaches above the frame of CurvesSparSlots: nothing of it is lost.
    EXPECT_TRUE(Covers(a->CurvesSplit, 3, 48));
    EXPECT_NEAR(TotalArea(a->CurvesSplit), kBase, 1e-6);
}

TEST_F(AngledCuts, ChipsAndNonRegionsOfTheSplit)
{
    struct Case
    {
        int vert;
        int expected; // entities in CurvesSplit
        double area;  // their regions' area
    };
    // A thousandth of the 74 x 94 extents of CurvesFormerCuts is 6.956: the split drops the
    // piece of 6 and keeps that of 9; with both splits off everything passes, the line too.
    for (const Case& c : {Case{0, 4, kBase + 6 + 9}, Case{1, 3, kBase + 9}})
    {
        SCOPED_TRACE(c.vert);
        CProgetto p;
        COrdinataAngled* a = AddBoxAngled(p);
        // Both small pieces lie wholly to the right of the axis, so the vertical split does not
        // divide them and their areas of 6 and 9 meet the limit unchanged. The second case thus
        // gives two halves and the piece of 9, three in all.
        AddRect(&a->CurvesLightening, 10, 0, 12, 3);
        AddRect(&a->CurvesLightening, 20, 0, 23, 3);
        CCadObject* line = a->CurvesLightening.AddNew();
        line->SetLineSegment(0, 0, 10, 10);
        a->APPLICA_SPLIT_VERT = c.vert;
        EXPECT_TRUE(a->ApplySplits(p));
        EXPECT_EQ(a->CurvesSplit.GetSize(), c.expected);
        // Regions are summed apart from the other entities. The small pieces lie over the large
        // one, and each counts with its own area.
        double area = 0;
        int others = 0;
        for (CCadObject* o : a->CurvesSplit)
            if (o->type == CAD_OBJ_REGION)
                area += o->GetArea();
            else
                ++others;
        EXPECT_EQ(others, c.vert ? 0 : 1);
        EXPECT_NEAR(area, c.area, 1e-6);
    }
}

TEST_F(AngledCuts, SparSlotOverEmptyAndOneFormerLists)
{
    for (int formers : {0, 1})
    {
        SCOPED_TRACE(formers);
        CProgetto p;
        COrdinataAngled* a = AddBoxAngled(p);
        if (formers == 1)
            MakePolyline(&AddBoxFormer(p, 400)->SparSlot, kSquareSlot);
        CSpar* spar = p.Spars.AddNew();
        // With fewer than two formers there is nothing to loft between; that is no error, and the
        // outline is left as it was.
        EXPECT_TRUE(a->ApplySparSlot(p, &p.Formers, spar));
        EXPECT_NEAR(TotalArea(a->CurvesSparSlots), kBase, 1e-6);
    }
    CProgetto p;
    // A null list of formers is refused. The null spar is not the cause: the picture test passes
    // one with a valid list and expects TRUE.
    EXPECT_FALSE(AddBoxAngled(p)->ApplySparSlot(p, nullptr, nullptr));
}

TEST_F(AngledCuts, BadAnglesAndThicknessesEndEveryStage)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // At plus and minus 90 degrees the cosine is not exactly zero in floating point, so dividing
    // by it gives huge values instead of infinity. The value 10 is in radians, more than one and a
    // half turns.
    for (double angle : {nan, M_PI / 2, -M_PI / 2, 10.0})
        for (double thickness : {0.0, 1e308, 3.0})
        {
            SCOPED_TRACE(testing::Message() << angle << " " << thickness);
            SparSetup s(angle);
            COrdinataAngled* a = s.a;
            a->SpessoreMM = thickness;
            for (const ElementStage& st : ElementStages())
                st.add(s.p, {{-10, -5, 10, 5}}, true);
            s.p.Boxes.Add(std::make_unique<FakeBox>(-10, 10, 0, 10));
            s.Slot(0, kSquareSlot);
            s.Slot(1, kSquareSlot);
            RunElementStages(s.p, a);
            a->ApplyBoxes(s.p);
            // The stages from here on do not fetch the boxes' result themselves, so the test hands
            // each output on by copying. ApplySparSlot cuts CurvesSparSlots in place, and the
            // holes are then made from CurvesDeckSlots.
            a->CurvesSparSlots.Copy(a->CurvesBoxes);
            a->ApplySparSlot(s.p, &s.p.Formers, s.spar);
            s.spar->TipoPosizionamento = CSpar::kUpperShaped;
            SetRectRegion(&s.spar->ShapedFlatPart, 450, 40, 550, 45);
            a->ApplyToShapedSpar(s.spar);
            a->CurvesDeckSlots.Copy(a->CurvesSparSlots);
            a->APPLICA_ALLEGG = 1;
            a->ALLEGG_KEEP_VERT = 1;
            // The results of the box and spar calls above are not checked, as a plane like these
            // may have no usable section. Holes and splits must still report success on whatever
            // pieces are left.
            EXPECT_TRUE(a->ApplyLighteningHoles(s.p));
            a->APPLICA_SPLIT_ORIZZ = 1;
            a->TipoSplitOrizz = 2;
            EXPECT_TRUE(a->ApplySplits(s.p));
            for (CGVKCurves* c : {&a->CurvesCanopySlots, &a->CurvesBoxes, &a->CurvesSparSlots,
                                  &a->CurvesLightening, &a->CurvesSplit})
                EXPECT_TRUE(FiniteExtents(*c));
            EXPECT_TRUE(std::isfinite(s.spar->ShapedFlatPart.GetArea()));
        }
}

TEST_F(AngledCuts, PictureOfLightenedAndSplitAngledFormers)
{
    const double tilt = M_PI / 6;
    // The same 94 high box seen in the tilted plane: 47 / cos 30 = 54.27 above and below the axis.
    const double half = 47 / std::cos(tilt);
    CProgetto p;
    for (double x : {400, 600})
        MakePolyline(&AddBoxFormer(p, x)->SparSlot, kSquareSlot);
    // A strip over the full width of 74, so it parts each former in two instead of leaving a notch
    // or a hole.
    p.WingSlots.Add(std::make_unique<FakeSlot<CWingSlot>>(std::vector<Rect>{{-37, -20, 37, -12}}, true));
    p.Boxes.Add(std::make_unique<FakeBox>(-12, 12, -40, -30));
    COrdinataAngled* upright = AddBoxAngled(p, 500, 0);
    COrdinataAngled* tilted = AddBoxAngled(p, 500, tilt);
    tilted->CurvesFormerCuts.DeleteContents();
    AddRect(&tilted->CurvesFormerCuts, -37, -half, 37, half);
    for (COrdinataAngled* a : {upright, tilted})
    {
        RunElementStages(p, a);
        a->ApplyBoxes(p);
        a->CurvesSparSlots.Copy(a->CurvesBoxes);
        ASSERT_TRUE(a->ApplySparSlot(p, &p.Formers, nullptr));
        a->CurvesDeckSlots.Copy(a->CurvesSparSlots);
        a->APPLICA_ALLEGG = 1;
        a->SpessoreAlleggMM = 5;
    }
    upright->ALLEGG_KEEP_VERT = 1;
    tilted->ALLEGG_KEEP_ORIZZ = 1;
    tilted->TipoAlleggOrizz = 2;
    tilted->APPLICA_SPLIT_VERT = 1;
    tilted->APPLICA_SPLIT_ORIZZ = 1;
    // Type 2 splits at the centre, here 0. With the wing slot from -20 to -12 this leaves rows
    // below -20, from -12 to 0 and above 0, each halved by the vertical split.
    tilted->TipoSplitOrizz = 2;
    for (COrdinataAngled* a : {upright, tilted})
    {
        a->ApplyLighteningHoles(p);
        a->ApplySplits(p);
    }
    EXPECT_GT(HoleCount(upright->CurvesSplit), 2);
    // The wing slot and the horizontal split give three rows, the vertical split two columns.
    EXPECT_EQ(tilted->CurvesSplit.GetSize(), 6);
    CRectD world;
    // The frame is 260 x 150 units for a picture of 520 x 300, two pixels to the unit both ways,
    // so shapes are not distorted. It has room for the second former drawn 110 to the right; a
    // change of one size needs the other changed with it.
    world.SetRect(-60, -75, 200, 75);
    EXPECT_TRUE(GalleryMatchesReference(
        RenderFormerDrawings({{&upright->CurvesSplit, 0, 0}, {&tilted->CurvesSplit, 110, 0}}, world, 520,
                             300),
        "project_angled_lightened_split.png", 40));
}
