// The slot, fairing, canopy and box stages of a former with fake elements, the stage
// containers by index, and the steps of the former list.
#include "FormerCutFixture.h"
#include "FormerFixture.h"

#include "core/GeosContext.h"
#include "core/PointList3D.h"
#include "elements/Boxes.h"
#include "elements/CanopySlots.h"
#include "elements/GroupList3D.h"
#include "elements/WingFairings.h"
#include "elements/WingFairingsVert.h"
#include "elements/WingSlots.h"
#include "elements/WingSlotsVert.h"
#include "project/Ordinate.h"

#include <geos_c.h>

#include <functional>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

namespace
{
using FormerSlotStages = ProjectTest;

// The piece that AddBoxFormer puts in a former, 74 wide and 94 high, so 6956 in area. Its right
// edge is at x = 37, and the expected areas below are this base plus or minus rectangles worked
// out by hand.
constexpr double kBase = 74.0 * 94.0;

// Two opposite corners in the former's plane, the lower left one first. FakeBox section corners
// are derived from these same coordinates with the x axis reversed.
struct Rect
{
    double x0, y0, x1, y1;
};

// Adds one object built from the points as they come. Nothing is closed or checked here, so an
// open or self-crossing list reaches the stage unchanged.
void AddOutline(CGVKCurves* c, const std::vector<GeoPoint>& points)
{
    CCadObject* o = c->AddNew();
    // The id given by AddNew is put back after MakePolyline, so the object keeps its identity in
    // the container whatever the helper does to that field.
    const int id = o->id;
    MakePolyline(o, points);
    o->id = id;
}

void AddRects(CGVKCurves* c, const std::vector<Rect>& rects)
{
    // The first corner is repeated as a fifth point, which closes the outline. Without it the
    // stage would be given an open polyline, which is one of the bad outlines tested further down.
    for (const Rect& r : rects)
        AddOutline(c, {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}, {r.x0, r.y0}});
}

// A slot element of any of the three slot kinds: closed polylines, counted applies.
template <class Base> class FakeSlot : public Base
{
public:
    explicit FakeSlot(std::vector<Rect> rects) : m_rects(std::move(rects)) {}
    BOOL Apply(CProgetto&) override
    {
        ++applied;
        return TRUE;
    }
    bool CutsForFormer(const COrdinata& f, CGVKCurves* cuts) const override
    {
        asked.push_back(f.Id);
        // Copies the apply count at the moment of the question, so a test can tell whether the
        // list was applied before the formers asked for cuts. The value stays -1 if the element
        // was never asked.
        appliedWhenAsked = applied;
        AddRects(cuts, m_rects);
        // Lets a test append outlines that a Rect cannot express, such as open or non-finite ones.
        // They come after the rectangles in the same container.
        if (extra)
            extra(cuts);
        return !m_rects.empty();
    }
    int applied = 0;
    mutable int appliedWhenAsked = -1;
    mutable std::vector<int> asked;
    std::function<void(CGVKCurves*)> extra;

private:
    std::vector<Rect> m_rects;
};

template <class Base> class FakeFairing : public Base
{
public:
    // Cuts and additions go to whichever former asks, while the ribs go only to the former whose
    // Id equals ribFormer. The stage table passes -1 together with an empty rib list.
    FakeFairing(std::vector<Rect> cuts, std::vector<Rect> additions, std::vector<Rect> ribs, int ribFormer)
        : m_cuts(std::move(cuts)), m_additions(std::move(additions)), m_ribs(std::move(ribs)),
          m_ribFormer(ribFormer)
    {
    }
    BOOL Apply(CProgetto&) override { return TRUE; }
    void OutlinesForFormer(const COrdinata&, CGVKCurves* cuts, CGVKCurves* additions) const override
    {
        AddRects(cuts, m_cuts);
        AddRects(additions, m_additions);
    }
    void RibsForFormer(CGVKCurves* out, int formerId) const override
    {
        if (formerId != m_ribFormer)
            return;
        for (const Rect& r : m_ribs)
            AddRect(out, r.x0, r.y0, r.x1, r.y1);
    }

private:
    std::vector<Rect> m_cuts, m_additions, m_ribs;
    int m_ribFormer;
};

// A box whose section is the same rectangle at any plane. It records the plane it was asked for,
// so a test checks the position through lastX and lastNormal and not through the shape of the cut.
class FakeBox : public CBox
{
public:
    // The section at any plane: a rectangle of 3D y from y0 to y1 and z from z0 to z1.
    FakeBox(double y0, double y1, double z0, double z1, bool misses = false)
        : m_y0(y0), m_y1(y1), m_z0(z0), m_z1(z1), m_misses(misses)
    {
        APPLY_TO_FORMERS = 1;
    }
    BOOL SectionByPlane(CPointList3D* out, const CPoint3D& point, const CPoint3D& normal) const override
    {
        lastX = point.x;
        lastNormal = normal;
        // A miss is reported after the plane is recorded and before a point is added, so the
        // caller gets FALSE and an untouched list.
        if (m_misses)
            return FALSE;
        // Four corners in order around the rectangle. Unlike AddRects, the first one is not
        // repeated, so closing the section is left to the stage.
        out->Add(point.x, m_y0, m_z0);
        out->Add(point.x, m_y1, m_z0);
        out->Add(point.x, m_y1, m_z1);
        out->Add(point.x, m_y0, m_z1);
        return TRUE;
    }
    mutable double lastX = 0;
    mutable CPoint3D lastNormal;

private:
    double m_y0, m_y1, m_z0, m_z1;
    bool m_misses;
};

using WingSlot = FakeSlot<CWingSlot>;
using RudderSlot = FakeSlot<CWingSlotVert>;
using CanopySlot = FakeSlot<CCanopySlot>;

// One stage of the chain: its input, output and how to run it.
struct Stage
{
    // Also used as a key: the tests compare it with "boxes" and search it for "fairings" to choose
    // which stages to skip or what to expect. Renaming a row changes which cases run.
    const char* name;
    CGVKCurves COrdinata::*in;
    CGVKCurves COrdinata::*out;
    BOOL (COrdinata::*run)(CProgetto&);
    // Puts rectangles given in the former's plane into the project as an element of the kind this
    // stage reads, so one test body can serve all the stages.
    std::function<void(CProgetto&, std::vector<Rect>)> addCut;
};

// The rows follow the chain: the output of one row is the input of the next, from the angled cuts
// to the boxes. The tests run a single stage at a time, so they rely on AddBoxFormer having filled
// that stage's input already.
std::vector<Stage> SlotStages()
{
    return {
        {"wing slots", &COrdinata::CurvesAngledCuts, &COrdinata::CurvesWingSlots, &COrdinata::ApplyWingSlots,
         [](CProgetto& p, std::vector<Rect> r) { p.WingSlots.Add(std::make_unique<WingSlot>(r)); }},
        {"rudder slots", &COrdinata::CurvesWingSlots, &COrdinata::CurvesRudderSlots,
         &COrdinata::ApplyRudderSlots,
         [](CProgetto& p, std::vector<Rect> r) { p.WingSlotsVert.Add(std::make_unique<RudderSlot>(r)); }},
        {"wing fairings", &COrdinata::CurvesRudderSlots, &COrdinata::CurvesWingFairings,
         &COrdinata::ApplyWingFairings,
         [](CProgetto& p, std::vector<Rect> r)
         {
             // The rectangles are passed as cuts alone, with no additions and no ribs, so a
             // fairing behaves like a plain slot in the shared tests.
             p.WingFairings.Add(std::make_unique<FakeFairing<CWingFairing>>(r, std::vector<Rect>{},
                                                                            std::vector<Rect>{}, -1));
         }},
        {"vertical wing fairings", &COrdinata::CurvesWingFairings, &COrdinata::CurvesWingFairingsVert,
         &COrdinata::ApplyWingFairingsVert,
         [](CProgetto& p, std::vector<Rect> r)
         {
             p.WingFairingsVert.Add(std::make_unique<FakeFairing<CWingFairingVert>>(r, std::vector<Rect>{},
                                                                                    std::vector<Rect>{}, -1));
         }},
        {"canopy slots", &COrdinata::CurvesWingFairingsVert, &COrdinata::CurvesCanopySlots,
         &COrdinata::ApplyCanopySlots,
         [](CProgetto& p, std::vector<Rect> r) { p.CanopySlots.Add(std::make_unique<CanopySlot>(r)); }},
        {"boxes", &COrdinata::CurvesCanopySlots, &COrdinata::CurvesBoxes, &COrdinata::ApplyBoxSlots,
         [](CProgetto& p, std::vector<Rect> r)
         {
             // Inverts the stage's x = -y. A rectangle from x = 8 to 12 becomes a box from y = -12
             // to -8, with x1 negated first so that the lower bound stays first. Each rectangle
             // gets a box of its own.
             for (const Rect& q : r)
                 p.Boxes.Add(std::make_unique<FakeBox>(-q.x1, -q.x0, q.y0, q.y1));
         }},
    };
}
} // namespace

// A slot 4 wide across the piece at x = 10: two pieces, coloured.
TEST_F(FormerSlotStages, ASlotDividingThePieceGivesSeveralColouredPieces)
{
    for (const Stage& s : SlotStages())
    {
        SCOPED_TRACE(s.name);
        CProgetto p;
        COrdinata* f = AddBoxFormer(p, 500, 5);
        // From y = -60 to 60 the slot overshoots the 94 high piece at both ends, so it must divide
        // it. The area lost is 4 x 94 = 376, which leaves 6580.
        s.addCut(p, {{8, -60, 12, 60}});
        EXPECT_TRUE((f->*s.run)(p));
        const CGVKCurves& out = f->*s.out;
        EXPECT_EQ(out.GetSize(), 2);
        EXPECT_NEAR(TotalArea(out), kBase - 4 * 94, 1e-6);
        EXPECT_TRUE(AllPiecesColoured(out));
        EXPECT_FALSE(Covers(out, 10, 0));
    }
}

// An empty list copies the input; a slot away from the sheeted pieces is dropped before any
// boolean, so the copies keep the input's fill colour 5 (the fairings filter only what they
// add).
TEST_F(FormerSlotStages, EmptyListsAndCutsAwayFromThePiecesCopyTheInput)
{
    for (bool away : {false, true})
        for (const Stage& s : SlotStages())
        {
            const std::string name = s.name;
            // The boxes are left out of both rounds and the two fairing stages out of the second.
            // That leaves five stages with an empty list and three with a slot lying away from the
            // piece.
            if (name == "boxes" || (away && name.find("fairings") != std::string::npos))
                continue;
            SCOPED_TRACE(testing::Message() << s.name << (away ? " away" : " empty"));
            CProgetto p;
            COrdinata* f = AddBoxFormer(p, 500, 5);
            if (away)
                s.addCut(p, {{100, 0, 110, 10}});
            EXPECT_TRUE((f->*s.run)(p));
            const CGVKCurves& out = f->*s.out;
            ASSERT_EQ(out.GetSize(), 1);
            EXPECT_NEAR(TotalArea(out), kBase, 1e-6);
            // The area alone could not tell a copy from a boolean that removed nothing. The
            // unchanged colour 5, set through AddBoxFormer, does.
            EXPECT_EQ(out.GetAt(0)->GetRegionFillColor(), 5);
        }
}

// SplittedByWingSlots 0 passes the pieces through the slot, fairing and canopy stages; the
// boxes still cut.
TEST_F(FormerSlotStages, FormerNotSplittedByWingSlotsIsStillCutByBoxes)
{
    for (const Stage& s : SlotStages())
    {
        SCOPED_TRACE(s.name);
        CProgetto p;
        COrdinata* f = AddBoxFormer(p);
        f->SplittedByWingSlots = 0;
        s.addCut(p, {{8, -60, 12, 60}});
        EXPECT_TRUE((f->*s.run)(p));
        const bool boxes = std::string(s.name) == "boxes";
        EXPECT_EQ((f->*s.out).GetSize(), boxes ? 2 : 1);
    }
}

// A densified former must come through the slot, fairing and canopy stages with its output as it
// was, although there is a slot that would divide the piece. The stage still returns TRUE.
TEST_F(FormerSlotStages, DensifiedFormerKeepsTheContainersOfItsLastRun)
{
    for (const Stage& s : SlotStages())
    {
        if (std::string(s.name) == "boxes")
            continue;
        SCOPED_TRACE(s.name);
        CProgetto p;
        COrdinata* f = AddBoxFormer(p);
        f->Densified = 1;
        (f->*s.out).DeleteContents();
        // A 2 x 2 marker stands for the result of an earlier run. Had the stage copied or cut its
        // input, the area would be in the thousands and not 4.
        AddRect(&(f->*s.out), 0, 0, 2, 2);
        s.addCut(p, {{8, -60, 12, 60}});
        EXPECT_TRUE((f->*s.run)(p));
        EXPECT_NEAR(TotalArea(f->*s.out), 4, 1e-9);
    }
}

// The box section (x along, y across, z up) becomes x = -y, y = z in the former's plane.
TEST_F(FormerSlotStages, BoxSectionIsCutAtTheFormersPlane)
{
    CProgetto p;
    COrdinata* f = AddBoxFormer(p, 432);
    // By x = -y this box cuts x from -20 to -10 and y from -5 to 5, an area of 100. The other two
    // boxes would both cut x from 10 to 20, so the point (15, 0) shows that neither did.
    auto box = std::make_unique<FakeBox>(10, 20, -5, 5);
    // The list takes ownership in the next step. The raw pointer is kept to read the recorded
    // plane afterwards and stays valid while the box is in the list.
    FakeBox* b = box.get();
    p.Boxes.Add(std::move(box));
    auto off = std::make_unique<FakeBox>(-20, -10, -5, 5);
    // Overrides the 1 set by the FakeBox constructor, so this box is in the list but does not
    // apply to formers.
    off->APPLY_TO_FORMERS = 0;
    p.Boxes.Add(std::move(off));
    p.Boxes.Add(std::make_unique<FakeBox>(-20, -10, -5, 5, true));
    EXPECT_TRUE(f->ApplyBoxSlots(p));
    EXPECT_EQ(b->lastX, 432);
    EXPECT_EQ(b->lastNormal.x, 1);
    EXPECT_EQ(b->lastNormal.y, 0);
    EXPECT_EQ(b->lastNormal.z, 0);
    EXPECT_NEAR(TotalArea(f->CurvesBoxes), kBase - 100, 1e-6);
    EXPECT_FALSE(Covers(f->CurvesBoxes, -15, 0));
    EXPECT_TRUE(Covers(f->CurvesBoxes, 15, 0));
    EXPECT_TRUE(AllPiecesColoured(f->CurvesBoxes));
}

// Additions overlapping the piece are united with it, those away from it dropped; cuts and
// the ribs of this former (not another's) are subtracted.
TEST_F(FormerSlotStages, FairingAddsItsOutlinesAndCutsItsRibs)
{
    CProgetto p;
    COrdinata* f = AddBoxFormer(p);
    // Must match the rib former of the first fairing. The second fairing's ribs are for former 8,
    // so its rectangle at y = -40 to -30 has to stay uncut.
    f->Id = 7;
    p.WingFairings.Add(std::make_unique<FakeFairing<CWingFairing>>(
        std::vector<Rect>{{-20, -60, -16, 60}}, std::vector<Rect>{{30, 0, 45, 10}, {200, 0, 210, 10}},
        std::vector<Rect>{{0, 30, 2, 40}}, 7));
    p.WingFairings.Add(std::make_unique<FakeFairing<CWingFairing>>(std::vector<Rect>{}, std::vector<Rect>{},
                                                                   std::vector<Rect>{{0, -40, 2, -30}}, 8));
    EXPECT_TRUE(f->ApplyWingFairings(p));
    const CGVKCurves& out = f->CurvesWingFairings;
    // The addition runs from x = 30 to 45, but the piece already reaches 37, so only 8 x 10 is
    // new. The cut takes 4 x 94 and the rib 2 x 10: 6956 + 80 - 376 - 20 = 6640.
    EXPECT_NEAR(TotalArea(out), kBase + 8 * 10 - 4 * 94 - 20, 1e-6);
    EXPECT_EQ(out.GetSize(), 2);
    EXPECT_TRUE(Covers(out, 44, 5));
    EXPECT_FALSE(Covers(out, 1, 35));
    EXPECT_TRUE(Covers(out, 1, -35));
    EXPECT_TRUE(AllPiecesColoured(out));
}

namespace
{
std::vector<std::vector<GeoPoint>> BadOutlines()
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // In order: no points, an open corner, a self-crossing bow-tie, an infinite and a NaN
    // coordinate, and a closed square of finite coordinates whose area overflows a double, since
    // 2e300 squared is beyond its range.
    return {
        {},
        {{0, 0}, {10, 0}, {10, 10}},
        {{-10, -10}, {10, 10}, {10, -10}, {-10, 10}, {-10, -10}},
        {{0, 0}, {inf, 0}, {inf, 10}, {0, 10}, {0, 0}},
        {{0, 0}, {nan, 0}, {10, 10}, {0, 10}, {0, 0}},
        {{-1e300, -1e300}, {1e300, -1e300}, {1e300, 1e300}, {-1e300, 1e300}, {-1e300, -1e300}},
    };
}

void AddBadOutline(CGVKCurves* c, const std::vector<GeoPoint>& points)
{
    // With no points an object is still added, so the stage meets an entry without geometry and
    // not just an empty container.
    if (points.empty())
        c->AddNew();
    else
        AddOutline(c, points);
}

// Hands the same bad outline to the stage as cut, addition and rib, whatever the former, so a
// single run takes it through all three uses.
class BadFairing : public CWingFairing
{
public:
    explicit BadFairing(std::vector<GeoPoint> points) : m_points(std::move(points)) {}
    BOOL Apply(CProgetto&) override { return TRUE; }
    void OutlinesForFormer(const COrdinata&, CGVKCurves* cuts, CGVKCurves* additions) const override
    {
        AddBadOutline(cuts, m_points);
        AddBadOutline(additions, m_points);
    }
    void RibsForFormer(CGVKCurves* out, int) const override { AddBadOutline(out, m_points); }

private:
    std::vector<GeoPoint> m_points;
};

// The section as the points (x, y) of the former's plane.
class BadBox : public CBox
{
public:
    explicit BadBox(std::vector<GeoPoint> points) : m_points(std::move(points)) { APPLY_TO_FORMERS = 1; }
    BOOL SectionByPlane(CPointList3D* out, const CPoint3D& point, const CPoint3D&) const override
    {
        // The x is negated here so that the stage's x = -y gives back the listed point.
        for (const GeoPoint& q : m_points)
            out->Add(point.x, -q.x, q.y);
        return TRUE;
    }

private:
    std::vector<GeoPoint> m_points;
};
} // namespace

// Outlines that are empty, open, self-crossing or not finite: each stage ends with the
// pieces it could make, all finite.
TEST_F(FormerSlotStages, BadOutlinesEndTheStageWithWhatItMade)
{
    const auto outlines = BadOutlines();
    for (size_t i = 0; i < outlines.size(); ++i)
    {
        SCOPED_TRACE(i);
        CProgetto p;
        COrdinata* f = AddBoxFormer(p);
        auto slot = std::make_unique<WingSlot>(std::vector<Rect>{});
        const auto& points = outlines[i];
        // Captures the points by reference. They belong to the outlines vector declared outside
        // the loop, which outlives the slot and the project.
        slot->extra = [&points](CGVKCurves* cuts) { AddBadOutline(cuts, points); };
        p.WingSlots.Add(std::move(slot));
        p.WingFairings.Add(std::make_unique<BadFairing>(points));
        p.Boxes.Add(std::make_unique<BadBox>(points));
        (void)f->ApplyWingSlots(p);
        EXPECT_TRUE(FiniteExtents(f->CurvesWingSlots));
        // A slot can only take material away, so the area may not exceed the base. The fairing
        // check below has no such limit, because a fairing may also add its outline.
        EXPECT_LE(TotalArea(f->CurvesWingSlots), kBase + 1e-6);
        (void)f->ApplyWingFairings(p);
        EXPECT_TRUE(FiniteExtents(f->CurvesWingFairings));
        (void)f->ApplyBoxSlots(p);
        EXPECT_TRUE(FiniteExtents(f->CurvesBoxes));
        EXPECT_LE(TotalArea(f->CurvesBoxes), kBase + 1e-6);
    }
}

namespace
{
// Throws for one former and gives the dividing slot to the others, so a single element covers both
// the failure and the formers that must survive it.
class ThrowingSlot : public CWingSlot
{
public:
    explicit ThrowingSlot(int formerId) : m_formerId(formerId) {}
    BOOL Apply(CProgetto&) override { return TRUE; }
    bool CutsForFormer(const COrdinata& f, CGVKCurves* cuts) const override
    {
        if (f.Id == m_formerId)
            throw std::runtime_error("no outline");
        AddRects(cuts, {{8, -60, 12, 60}});
        return true;
    }

private:
    int m_formerId;
};
} // namespace

// An exception ends the stage for that former (the step reports the failure); the other
// formers are still cut.
TEST_F(FormerSlotStages, ExceptionEndsTheStageForItsFormerOnly)
{
    CProgetto p;
    COrdinata* a = AddBoxFormer(p, 300);
    COrdinata* b = AddBoxFormer(p, 600);
    p.WingSlots.Add(std::make_unique<ThrowingSlot>(a->Id));
    EXPECT_FALSE(p.Formers.ApplyWingSlots(FALSE));
    // The failed former ends with an empty container, not with a copy of its input. The one after
    // it in the list is still divided in two.
    EXPECT_EQ(a->CurvesWingSlots.GetSize(), 0);
    EXPECT_EQ(b->CurvesWingSlots.GetSize(), 2);
}

TEST_F(FormerSlotStages, StageCurvesByIndex)
{
    COrdinata f;
    // Pointers are compared, so each index must give the former's own container and not a copy.
    // The order is that of the index, not of the chain: the boxes, for one, come after the split
    // pieces.
    CGVKCurves* expected[] = {&f.CurvesSheeted,   &f.CurvesAngledCuts, &f.CurvesCanopySlots,
                              &f.CurvesSparSlots, &f.CurvesDeckSlots,  &f.CurvesLightening,
                              &f.CurvesSplit,     &f.CurvesBoxes,      &f.CurvesSideSlots};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(f.GetStageCurves(i), expected[i]) << i;
    EXPECT_EQ(f.GetStageCurves(9), nullptr);
    EXPECT_EQ(f.GetStageCurves(-1), nullptr);
}

// The step applies the element list before it asks the elements for their cuts, and runs
// every former.
TEST_F(FormerSlotStages, StepAppliesTheListBeforeTheFormers)
{
    CProgetto p;
    COrdinata* a = AddBoxFormer(p, 300);
    COrdinata* b = AddBoxFormer(p, 600);
    auto slot = std::make_unique<WingSlot>(std::vector<Rect>{{8, -60, 12, 60}});
    WingSlot* s = slot.get();
    p.WingSlots.Add(std::move(slot));
    EXPECT_TRUE(p.Formers.ApplyWingSlots(FALSE));
    EXPECT_EQ(s->applied, 1);
    EXPECT_EQ(s->appliedWhenAsked, 1);
    // The formers are asked in list order and once each.
    EXPECT_EQ(s->asked, (std::vector<int>{a->Id, b->Id}));
    EXPECT_EQ(b->CurvesWingSlots.GetSize(), 2);

    // The deck steps apply the wing slots again.
    EXPECT_TRUE(p.Formers.ApplyDeckSlots(FALSE));
    EXPECT_TRUE(p.Formers.ApplyDeckSlotsHoriz(FALSE));
    // One apply from the wing slot step and one from each of the two deck steps.
    EXPECT_EQ(s->applied, 3);
}

TEST_F(FormerSlotStages, CanopyStepPreparesTheLateralSidesAfterTheFormers)
{
    CProgetto p;
    COrdinata* f = AddBoxFormer(p);
    p.CanopySlots.Add(std::make_unique<CanopySlot>(std::vector<Rect>{{8, -60, 12, 60}}));
    int prepared = 0;
    int piecesWhenPrepared = 0;
    // The callback is held by the class, not by the project, and refers to locals of this test. It
    // is cleared again below so that no later step calls it after they are gone.
    COrdinate::SetLateralSidesPreparation(
        [&](CProgetto& project, BOOL)
        {
            EXPECT_EQ(&project, &p);
            ++prepared;
            piecesWhenPrepared = f->CurvesCanopySlots.GetSize();
        });
    EXPECT_TRUE(p.Formers.ApplyCanopySlots(FALSE));
    COrdinate::SetLateralSidesPreparation({});
    EXPECT_EQ(prepared, 1);
    // Two pieces at the time of the call show that the former had already been cut when the
    // preparation ran.
    EXPECT_EQ(piecesWhenPrepared, 2);
    // With the callback cleared the step still succeeds, and the count stays at 1.
    EXPECT_TRUE(p.Formers.ApplyCanopySlots(FALSE));
    EXPECT_EQ(prepared, 1);
}

// Seeded random slots in a rounded former made by the shape step: the area the stage cuts
// away agrees with GEOS's differences.
TEST_F(FormerSlotStages, RandomSlotsInARoundedFormerAgreeWithGeos)
{
    CProgetto p;
    COrdinata* f = p.Formers.AddNew();
    const double radii[4] = {15, 15, 12, 12};
    SetRounded(f, p, 40, -50, 50, 5, radii);
    ASSERT_TRUE(f->CreateShape(p));
    ASSERT_TRUE(f->OuterRegion.SetRegionFrom(f->Shape, FALSE, FALSE, FALSE));
    f->CurvesSheeted.AddCopy(&f->OuterRegion, nullptr, kCurrentLayer);
    // The wing slot stage reads the angled cuts. The stages before it are not run here, so their
    // containers are filled by hand from the shape.
    f->CurvesAngledCuts.Copy(f->CurvesSheeted);
    GEOSContextHandle_t ctx = GeosContext();
    GEOSGeometry* piece = f->OuterRegion.CreateGeosGeometry(FALSE);
    ASSERT_NE(piece, nullptr);
    double geosBase = 0;
    GEOSArea_r(ctx, piece, &geosBase);
    const double base = TotalArea(f->CurvesAngledCuts);

    int cutting = 0;
    std::mt19937 rng(5613);
    std::uniform_real_distribution<double> x(-60, 60), y(-70, 70), size(2, 30);
    for (int trial = 0; trial < 25; ++trial)
    {
        SCOPED_TRACE(trial);
        std::vector<Rect> rects;
        // From one to six slots per trial. They may overlap each other, cross the edge or miss the
        // piece.
        const int n = 1 + trial % 6;
        for (int k = 0; k < n; ++k)
        {
            const double x0 = x(rng), y0 = y(rng);
            // The braces fix the order of the two size draws, left to right, and x and y are drawn
            // in separate declarators, so the seed gives the same calls in the same order.
            rects.push_back({x0, y0, x0 + size(rng), y0 + size(rng)});
        }
        // Without this the slots of earlier trials would cut as well, while the GEOS side starts
        // again from the whole piece.
        p.WingSlots.RemoveAll();
        p.WingSlots.Add(std::make_unique<WingSlot>(rects));
        EXPECT_TRUE(f->ApplyWingSlots(p));

        // Works on a clone, because the loop destroys each intermediate result and the piece is
        // needed by the next trial. Subtracting the slots one after another counts an overlap
        // once.
        GEOSGeometry* rest = GEOSGeom_clone_r(ctx, piece);
        for (const Rect& r : rects)
        {
            CCadObject cut;
            SetRectRegion(&cut, r.x0, r.y0, r.x1, r.y1);
            GEOSGeometry* g = cut.CreateGeosGeometry(FALSE);
            GEOSGeometry* d = GEOSDifference_r(ctx, rest, g);
            GEOSGeom_destroy_r(ctx, g);
            GEOSGeom_destroy_r(ctx, rest);
            rest = d;
        }
        double geosArea = 0;
        GEOSArea_r(ctx, rest, &geosArea);
        GEOSGeom_destroy_r(ctx, rest);
        // Each side is measured against its own base area, so a fixed difference between the two
        // outlines cancels and only the material cut away is compared.
        const double removedGeos = geosBase - geosArea;
        const double removed = base - TotalArea(f->CurvesWingSlots);
        // A fixed part for small cuts plus a thousandth of the area removed: for 200 removed the
        // tolerance is 0.25.
        EXPECT_NEAR(removed, removedGeos, 0.05 + 1e-3 * removedGeos);
        cutting += removedGeos > 10 ? 1 : 0;
        // When nothing was cut the pieces may be plain copies that keep the input's colour, so the
        // colour is demanded only after a real cut.
        EXPECT_TRUE(AllPiecesColoured(f->CurvesWingSlots) || removed < 1e-9);
    }
    GEOSGeom_destroy_r(ctx, piece);
    // Guards against slots that mostly miss: more than 15 of the 25 trials must remove over 10, or
    // the agreement would prove little.
    EXPECT_GT(cutting, 15);
}

// Each step empties the preview layers of its stage and the later ones before it runs.
TEST_F(FormerSlotStages, StepsEmptyThePreviewLayersFromTheirStage)
{
    struct Case
    {
        const char* name;
        BOOL (COrdinate::*step)(BOOL);
        // The lowest preview layer the step empties; the later ones go with it. With frameLayer
        // set, layer 1 is emptied too, although it lies before that range.
        int first;
        bool frameLayer;
    };
    const Case cases[] = {
        {"angled cuts", &COrdinate::ApplyAngledCuts, 3, false},
        {"wing slots", &COrdinate::ApplyWingSlots, 4, false},
        {"rudder slots", &COrdinate::ApplyRudderSlots, 4, false},
        {"wing fairings", &COrdinate::ApplyWingFairings, 4, false},
        {"vertical wing fairings", &COrdinate::ApplyWingFairingsVert, 4, false},
        {"canopy slots", &COrdinate::ApplyCanopySlots, 4, false},
        {"boxes", &COrdinate::ApplyBoxSlots, 9, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProgetto p;
        AddBoxFormer(p);
        // A polyline goes into every layer first, so a layer found empty afterwards was emptied by
        // the step.
        for (int i = 0; i < CProgetto::k3DLayerCount; ++i)
            p.Preview3D.groups.FindOrAdd(CProgetto::Get3DLayerName(i), true)->polylines.AddNew();
        EXPECT_TRUE((p.Formers.*c.step)(FALSE));
        // For the wing slots layers 0 to 3 must keep their polyline and 4 to 11 be empty. For the
        // boxes the empty ones are 1, 9, 10 and 11.
        for (int i = 0; i <= 11; ++i)
            EXPECT_EQ(p.Is3DLayerEmpty(i), (i >= c.first || (c.frameLayer && i == 1)) ? TRUE : FALSE) << i;
    }
}
