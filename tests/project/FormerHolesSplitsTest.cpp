// The lightening holes and the splits of a former: the rim and the rounded corners of the
// standard hole against GEOS's buffers, the bars, the pass-through modes, the split parts and
// their offsets, chips, and damaged pieces that must not stop the stages.
#include "BoxFixture.h"

#include "core/Globals.h"
#include "core/RectD.h"
#include "elements/Spars.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <numbers>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// World y points up here, so top is the larger value and bottom the smaller.
CRectD Extents(CCadObject& e)
{
    CRectD r;
    e.GetExtents(&r);
    return r;
}

// A closed polyline through the points, made a region.
CCadObject* AddRegion(CGVKCurves* c, std::initializer_list<GeoPoint> pts)
{
    CCadObject outline;
    bool first = true;
    for (const GeoPoint& p : pts)
    {
        if (first)
            outline.BeginPolyline(p.x, p.y);
        else
            outline.AppendPoint(p.x, p.y);
        first = false;
    }
    // The first point is repeated to close the outline before it becomes a region.
    outline.AppendPoint(pts.begin()->x, pts.begin()->y);
    CCadObject region;
    EXPECT_TRUE(region.SetRegionFrom(outline, FALSE, FALSE, FALSE));
    // The pointer is to the container's own entry, not to the local region, so the tests add a new
    // piece after each DeleteContents rather than reuse an old pointer.
    return c->GetAt(c->AddCopy(&region, nullptr, kCurrentLayer));
}

CCadObject* AddRect(CGVKCurves* c, double x1, double y1, double x2, double y2)
{
    return AddRegion(c, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
}

// The area GEOS gives for the piece buffered by -(v + w) and then +w, with 32 segments a
// quarter circle, close to the true arcs of the kernel's offsets.
double GeosHoleArea(CCadObject& piece, double in, double out)
{
    GEOSContextHandle_t ctx = GeosContext();
    CGeosGeometryPtr g(piece.CreateGeosGeometry(FALSE));
    // A negative distance shrinks the piece. Growing it again by a smaller amount leaves the net
    // rim in - out and rounds the convex corners with radius out.
    CGeosGeometryPtr a(GEOSBuffer_r(ctx, g.Get(), -in, 32));
    CGeosGeometryPtr b(GEOSBuffer_r(ctx, a.Get(), out, 32));
    double area = 0;
    GEOSArea_r(ctx, b.Get(), &area);
    return area;
}

double HoleArea(CCadObject& p, int i)
{
    // A missing hole counts as 0, so piece area plus hole area can be compared with the uncut area
    // whether or not a hole was made. The absolute value makes the contour's direction irrelevant.
    CCadObject* h = p.GetRegionHole(i);
    return h ? std::fabs(CCadObject::ContourArea(h->curve.get(), TRUE)) : 0.0;
}

// Holds a former 80 wide and 100 high, centred on the origin, with square corners, holes switched
// on and a rim v of 8. The tests put pieces straight into CurvesDeckSlots, which the hole stage
// reads, and look at CurvesLightening, which it fills.
class FormerHoles : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        SetRounded(&f, project, 40, -50, 50);
        ASSERT_TRUE(f.CreateShape(project));
        f.APPLICA_ALLEGG = 1;
        f.SpessoreAlleggMM = 8;
    }
    CProgetto project;
    COrdinata f;
};

// The smaller extent s decides: no hole below 2v + 3, otherwise w = min(v, (s - 2v) / 2).
// Below 4v, w is half the hole's width and the offsets stop 0.01 short of collapsing, so a
// piece of 19 still gets its 3 mm hole with round ends.
TEST_F(FormerHoles, StandardHoleFollowsTheRimRuleAndMatchesGeos)
{
    struct Case
    {
        double width, height;
        bool holed;
        double in, out;
    };
    // With v = 8 the limit is 2 x 8 + 3 = 19. At 19, w = (19 - 16) / 2 - 0.01 = 1.49 and the
    // inward offset is 8 + 1.49 = 9.49. At 60, (60 - 16) / 2 = 22 exceeds v, so w = 8 and the
    // offsets are 16 and 8.
    const Case cases[] = {
        {18.9, 50, false, 0, 0},
        {19, 50, true, 9.49, 1.49},
        {100, 60, true, 16, 8},
        {60, 100, true, 16, 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        // Only the input is emptied between cases. The result must still hold exactly one piece,
        // so the stage has to clear its output on every run.
        f.CurvesDeckSlots.DeleteContents();
        CCadObject* piece =
            AddRect(&f.CurvesDeckSlots, -c.width / 2, -c.height / 2, c.width / 2, c.height / 2);
        ASSERT_TRUE(f.ApplyLighteningHoles(project));
        ASSERT_EQ(f.CurvesLightening.GetSize(), 1);
        CCadObject* p = f.CurvesLightening.GetAt(0);
        EXPECT_NEAR(p->GetArea() + HoleArea(*p, 0), piece->GetArea(), 1e-6);
        if (!c.holed)
        {
            EXPECT_EQ(p->GetRegionHoleCount(), 0);
            continue;
        }
        ASSERT_EQ(p->GetRegionHoleCount(), 1);
        const double geos = GeosHoleArea(*piece, c.in, c.out);
        EXPECT_NEAR(HoleArea(*p, 0), geos, geos * 0.001);
        CRectD e = Extents(*p->GetRegionHole(0));
        // The net rim is v whatever w is: 9.49 - 1.49 and 16 - 8 are both 8, so the hole is 16
        // smaller than the piece each way. The 19 x 50 piece gets a 3 x 34 hole.
        EXPECT_NEAR(e.Width(), c.width - 16, 0.01);
        EXPECT_NEAR(e.Height(), c.height - 16, 0.01);
    }
}

// Seeded random convex-ish pieces: the hole's area stays within 0.1 % of GEOS's buffers.
TEST_F(FormerHoles, RandomPiecesMatchGeosBuffers)
{
    std::srand(56);
    for (int k = 0; k < 20; ++k)
    {
        SCOPED_TRACE(k);
        const double w = 30 + std::rand() % 60, h = 30 + std::rand() % 60, cut = 3 + std::rand() % 8;
        f.CurvesDeckSlots.DeleteContents();
        // A rectangle with its lower left and upper right corners cut at 45 degrees. With sides of
        // 30 to 89 and cuts of 3 to 10 the outline never folds over itself.
        CCadObject* piece = AddRegion(&f.CurvesDeckSlots, {{-w / 2 + cut, -h / 2},
                                                           {w / 2, -h / 2},
                                                           {w / 2, h / 2 - cut},
                                                           {w / 2 - cut, h / 2},
                                                           {-w / 2, h / 2},
                                                           {-w / 2, -h / 2 + cut}});
        ASSERT_TRUE(f.ApplyLighteningHoles(project));
        CCadObject* p = f.CurvesLightening.GetAt(0);
        ASSERT_EQ(p->GetRegionHoleCount(), 1);
        // Sides of at least 30 are above the limit of 19, so every piece gets a hole. For s = 30,
        // wr is 14 / 2 - 0.01 = 6.99; from s = 33 on it is the full 8.
        const double s = std::min(w, h), v = 8, wr = std::min(v, (s - 2 * v) / 2 - 0.01);
        const double geos = GeosHoleArea(*piece, v + wr, wr);
        EXPECT_NEAR(HoleArea(*p, 0), geos, geos * 0.001);
    }
}

TEST_F(FormerHoles, BarsDivideTheHole)
{
    struct Case
    {
        int vert, horiz;
        int holes;
    };
    // One bar halves the hole, and two crossing bars leave four.
    const Case cases[] = {{1, 0, 2}, {0, 1, 2}, {1, 1, 4}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.vert * 10 + c.horiz);
        f.ALLEGG_KEEP_VERT = c.vert;
        f.ALLEGG_KEEP_ORIZZ = c.horiz;
        f.YAlleggOrizzMM = 5;
        f.CurvesDeckSlots.DeleteContents();
        AddRect(&f.CurvesDeckSlots, -37, -47, 37, 47);
        ASSERT_TRUE(f.ApplyLighteningHoles(project));
        ASSERT_EQ(f.CurvesLightening.GetSize(), 1);
        CCadObject* p = f.CurvesLightening.GetAt(0);
        ASSERT_EQ(p->GetRegionHoleCount(), c.holes);
        EXPECT_TRUE(p->IsValidRegion());
        for (int i = 0; i < c.holes; ++i)
        {
            // Each hole keeps the rim v from the bar strip (half width v / 2).
            CRectD e = Extents(*p->GetRegionHole(i));
            // The rim of 8 plus half the strip, 4, gives the 12. The vertical bar runs along x =
            // 0, the horizontal one along y = 5, so holes lie above 17 or below -7. With both bars
            // a hole must pass both checks, which puts it in a single quadrant.
            if (c.vert)
            {
                EXPECT_TRUE(e.left >= 12 - 0.01 || e.right <= -12 + 0.01);
            }
            if (c.horiz)
            {
                EXPECT_TRUE(e.bottom >= 5 + 12 - 0.01 || e.top <= 5 - 12 + 0.01);
            }
        }
    }
}

TEST_F(FormerHoles, HorizontalBarAtTheMiddleOfTheInternalSide)
{
    f.ALLEGG_KEEP_ORIZZ = 1;
    f.TipoAlleggOrizz = 2;
    // In this mode the bar's height comes from the side line: halfway between -40 and 20 is -10,
    // so the holes must lie above 2 or below -22.
    f.RightInternalInner.SetLineSegment(35, -40, 35, 20);
    AddRect(&f.CurvesDeckSlots, -37, -47, 37, 47);
    ASSERT_TRUE(f.ApplyLighteningHoles(project));
    CCadObject* p = f.CurvesLightening.GetAt(0);
    ASSERT_EQ(p->GetRegionHoleCount(), 2);
    for (int i = 0; i < 2; ++i)
    {
        CRectD e = Extents(*p->GetRegionHole(i));
        EXPECT_TRUE(e.bottom >= -10 + 12 - 0.01 || e.top <= -10 - 12 + 0.01);
    }
}

TEST_F(FormerHoles, ModesPassTheirEntities)
{
    AddRect(&f.CurvesDeckSlots, -37, -47, 37, 47);
    // The line is added after the rectangle, so entry 0 of the result is the region in every mode.
    f.CurvesDeckSlots.AddNew()->SetLine(V(0, 0), V(10, 10), CAD_OBJ_LINE);
    struct Case
    {
        int mode;
        int entities;
        int holes;
    };
    // Only mode 1 cuts holes, and it drops the line. The other values, 7 included, hand both
    // entities on unchanged in number and without holes.
    for (const Case& c : {Case{0, 2, 0}, Case{1, 1, 1}, Case{2, 2, 0}, Case{7, 2, 0}})
    {
        SCOPED_TRACE(c.mode);
        f.APPLICA_ALLEGG = c.mode;
        ASSERT_TRUE(f.ApplyLighteningHoles(project));
        ASSERT_EQ(f.CurvesLightening.GetSize(), c.entities);
        EXPECT_EQ(f.CurvesLightening.GetAt(0)->GetRegionHoleCount(), c.holes);
    }
}

class FormerSplits : public FormerHoles
{
protected:
    void SetUp() override
    {
        FormerHoles::SetUp();
        // With the hole stage switched off, the split tests fill CurvesLightening themselves, as
        // that is what ApplySplits reads.
        f.APPLICA_ALLEGG = 0;
    }
};

TEST_F(FormerSplits, PartsMoveApartByHalfTheOffset)
{
    f.RightInternalInner.SetLineSegment(35, -40, 35, 20);
    struct Box
    {
        double left, top, right, bottom;
    };
    struct Case
    {
        int vert, horiz, kind;
        std::vector<Box> parts;
    };
    // The piece runs from -37 to 37 and from -47 to 47, and each part moves 5 away from the cut.
    // Kind 0 cuts at y = 0 here, kinds 1 and 3 at the side line's upper and lower ends, 20 and
    // -40. For kind 1 the upper part 20 to 47 becomes 25 to 52. Parts come upper before lower, and
    // left before right within a row, so the expected boxes follow that order.
    const std::vector<Case> cases = {
        {1, 0, 0, {{-42, 47, -5, -47}, {5, 47, 42, -47}}},
        {0, 1, 0, {{-37, 52, 37, 5}, {-37, -5, 37, -52}}},
        // The centre of the side line's extents is -10.
        {1, 1, 2, {{-42, 52, -5, -5}, {5, 52, 42, -5}, {-42, -15, -5, -52}, {5, -15, 42, -52}}},
        {0, 1, 1, {{-37, 52, 37, 25}, {-37, 15, 37, -52}}},
        {0, 1, 3, {{-37, 52, 37, -35}, {-37, -45, 37, -52}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.vert * 100 + c.horiz * 10 + c.kind);
        f.APPLICA_SPLIT_VERT = c.vert;
        f.APPLICA_SPLIT_ORIZZ = c.horiz;
        f.TipoSplitOrizz = c.kind;
        // The input is renewed for each case, while CurvesSplit is left for ApplySplits to clear;
        // the exact count below would catch leftovers.
        f.CurvesLightening.DeleteContents();
        AddRect(&f.CurvesLightening, -37, -47, 37, 47);
        ASSERT_TRUE(f.ApplySplits());
        ASSERT_EQ(f.CurvesSplit.GetSize(), static_cast<int>(c.parts.size()));
        for (size_t i = 0; i < c.parts.size(); ++i)
        {
            CRectD e = Extents(*f.CurvesSplit.GetAt(static_cast<int>(i)));
            EXPECT_NEAR(e.left, c.parts[i].left, 1e-6);
            EXPECT_NEAR(e.right, c.parts[i].right, 1e-6);
            EXPECT_NEAR(e.top, c.parts[i].top, 1e-6);
            EXPECT_NEAR(e.bottom, c.parts[i].bottom, 1e-6);
            EXPECT_EQ(f.CurvesSplit.GetAt(static_cast<int>(i))->GetRegionFillColor(), 40);
        }
    }
}

TEST_F(FormerSplits, OneSidedPiecesChipsAndOtherEntities)
{
    f.APPLICA_SPLIT_VERT = 1;
    AddRect(&f.CurvesLightening, 10, 0, 30, 40);
    // 0.03 x 40 = 1.2 mm² left of the axis: below 40 x 100 x 0.001.
    AddRect(&f.CurvesLightening, -0.03, -45, 20, -5);
    f.CurvesLightening.AddNew()->SetLine(V(0, 0), V(10, 10), CAD_OBJ_LINE);
    ASSERT_TRUE(f.ApplySplits());
    // The limit for a chip is 4 mm², so the 1.2 mm² sliver is dropped, and so is the line. The
    // first piece lies wholly right of the axis and still moves by 5, from 10 to 15; the second is
    // cut at 0 and starts at 5.
    ASSERT_EQ(f.CurvesSplit.GetSize(), 2);
    EXPECT_NEAR(Extents(*f.CurvesSplit.GetAt(0)).left, 15, 1e-6);
    EXPECT_NEAR(Extents(*f.CurvesSplit.GetAt(1)).left, 5, 1e-6);

    // Off: every entity passes, whatever its kind.
    f.APPLICA_SPLIT_VERT = 0;
    ASSERT_TRUE(f.ApplySplits());
    EXPECT_EQ(f.CurvesSplit.GetSize(), 3);
    EXPECT_EQ(f.CurvesSplit.GetAt(2)->type, CAD_OBJ_LINE);
}

// Damaged pieces: each stage ends with what it made, the good pieces done.
TEST_F(FormerSplits, DamagedPiecesDoNotStopTheStages)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A bow tie whose two diagonals cross at the origin. The result of SetRegionFrom is not
    // checked, because the stages must cope whether or not it accepts the outline.
    CCadObject* bow = f.CurvesDeckSlots.AddNew();
    CCadObject outline;
    outline.BeginPolyline(-30, -40);
    outline.AppendPoint(30, 40);
    outline.AppendPoint(30, -40);
    outline.AppendPoint(-30, 40);
    outline.AppendPoint(-30, -40);
    bow->SetRegionFrom(outline, FALSE, FALSE, FALSE);
    CCadObject* broken = f.CurvesDeckSlots.AddNew();
    broken->BeginPolyline(0, 0);
    broken->AppendPoint(nan, 5);
    broken->AppendPoint(5, 5);
    // Setting the type directly makes a region of the open, NaN-bearing polyline without going
    // through SetRegionFrom.
    broken->type = CAD_OBJ_REGION;
    // A region with no points at all.
    f.CurvesDeckSlots.AddNew()->type = CAD_OBJ_REGION;
    // The good piece comes last, so it is reached only if the stages carry on past the damaged
    // ones; the check below therefore takes the last entry.
    AddRect(&f.CurvesDeckSlots, -37, -47, 37, 47);
    f.APPLICA_ALLEGG = 1;
    f.APPLICA_SPLIT_VERT = 1;
    f.APPLICA_SPLIT_ORIZZ = 1;
    EXPECT_TRUE(f.ApplyLighteningHoles(project));
    EXPECT_GE(f.CurvesLightening.GetSize(), 1);
    CCadObject* good = f.CurvesLightening.GetAt(f.CurvesLightening.GetSize() - 1);
    EXPECT_EQ(good->GetRegionHoleCount(), 1);
    // The return value is left unchecked here; what counts is the parts that were made.
    f.ApplySplits();
    int quarters = 0;
    // The good piece has about 6956 - 4469 = 2487 mm² left around its hole, some 622 in each
    // quarter, so a limit of 100 counts these and skips small scraps. The bow tie may add parts of
    // its own, hence at least four.
    for (CCadObject* o : f.CurvesSplit)
        quarters += o->GetArea() > 100 ? 1 : 0;
    EXPECT_GE(quarters, 4);
}

TEST_F(FormerSplits, ListStepsRunEveryFormer)
{
    COrdinate list;
    // A former's hole step is given the project, but the list's step takes only a flag; Owner is
    // what ties this free-standing list to the project.
    list.Owner = &project;
    for (int i = 0; i < 3; ++i)
    {
        COrdinata* g = list.AddNew();
        SetRounded(g, project, 40, -50, 50);
        g->CreateShape(project);
        g->APPLICA_ALLEGG = 1;
        g->APPLICA_SPLIT_VERT = 1;
        AddRect(&g->CurvesDeckSlots, -37, -47, 37, 47);
    }
    EXPECT_TRUE(list.ApplyLighteningHoles(FALSE));
    EXPECT_TRUE(list.ApplySplits(FALSE));
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(list.GetAt(i)->CurvesLightening.GetAt(0)->GetRegionHoleCount(), 1);
        EXPECT_EQ(list.GetAt(i)->CurvesSplit.GetSize(), 2);
    }
    // An empty list without an owner still reports success.
    COrdinate empty;
    EXPECT_TRUE(empty.ApplyLighteningHoles(TRUE));
    EXPECT_TRUE(empty.ApplySplits(TRUE));
}

// The box fixture's former at 0.5 (80 x 100), its 74 x 94 piece inside a 3 mm sheeting.
using BoxFormer = BoxProjectTest;

TEST_F(BoxFormer, StandardHoleAndVerticalSplit)
{
    auto box = OpenBox();
    ASSERT_NE(box, nullptr);
    CProgetto& p = *box;
    // The dimensions and corners must be computed before CreateShape, which builds the outline
    // from them.
    ASSERT_TRUE(ComputeFormers(p));
    COrdinata* f = nullptr;
    // PosPerc is a floating-point fraction, so it is matched within a tolerance instead of by
    // equality.
    for (int i = 0; i < p.Formers.GetSize(); ++i)
        if (std::fabs(p.Formers.GetAt(i)->PosPerc - 0.5) < 1e-9)
            f = p.Formers.GetAt(i);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->CreateShape(p));
    CRectD shape = Extents(f->Shape);
    ASSERT_NEAR(shape.Width(), 80, 1e-6);
    ASSERT_NEAR(shape.Height(), 100, 1e-6);
    AddRect(&f->CurvesDeckSlots, shape.left + 3, shape.bottom + 3, shape.right - 3, shape.top - 3);

    f->APPLICA_ALLEGG = 1;
    f->SpessoreAlleggMM = 8;
    ASSERT_TRUE(f->ApplyLighteningHoles(p));
    ASSERT_EQ(f->CurvesLightening.GetSize(), 1);
    CCadObject* piece = f->CurvesLightening.GetAt(0);
    ASSERT_EQ(piece->GetRegionHoleCount(), 1);
    CRectD hole = Extents(*piece->GetRegionHole(0));
    EXPECT_NEAR(hole.Width(), 58, 0.01);
    EXPECT_NEAR(hole.Height(), 78, 0.01);
    // The hole is 74 - 16 = 58 by 94 - 16 = 78. Four corners of radius 8 take (4 - pi) x 64, about
    // 54.9, from the 4524 of the full rectangle and leave about 4469.
    const double rounded = 58 * 78 - (4 - std::numbers::pi) * 64;
    EXPECT_NEAR(HoleArea(*piece, 0), rounded, rounded * 0.001);

    f->APPLICA_SPLIT_VERT = 1;
    f->SplitOffsetMM = 10;
    ASSERT_TRUE(f->ApplySplits());
    ASSERT_EQ(f->CurvesSplit.GetSize(), 2);
    CRectD left = Extents(*f->CurvesSplit.GetAt(0)), right = Extents(*f->CurvesSplit.GetAt(1));
    // The 74 wide piece is cut at 0 and each half moves by half of the offset of 10, so the halves
    // span -42 to -5 and 5 to 42.
    EXPECT_NEAR(left.right, -5, 1e-6);
    EXPECT_NEAR(right.left, 5, 1e-6);
    EXPECT_NEAR(left.left, -42, 1e-6);
    EXPECT_NEAR(right.right, 42, 1e-6);
}
} // namespace

// The whole chain on the box fixture, the sheeting's pieces drawn by hand: every stage hands
// its pieces on, the former at 0.5 ends in two holed halves, and the jig stands on two spars.
TEST_F(BoxFormer, StagesInPageOrder)
{
    auto box = OpenBox();
    ASSERT_NE(box, nullptr);
    CProgetto& p = *box;
    ASSERT_TRUE(ComputeFormers(p));
    ASSERT_TRUE(p.Formers.CreateShapes(FALSE));
    COrdinata* middle = nullptr;
    for (int i = 0; i < p.Formers.GetSize(); ++i)
    {
        COrdinata* f = p.Formers.GetAt(i);
        CRectD s = Extents(f->Shape);
        // The sheeting step is not run, so its output is supplied here; a former left without a
        // piece would have nothing to pass down the chain.
        AddRect(&f->CurvesSheeted, s.left + 3, s.bottom + 3, s.right - 3, s.top - 3);
        if (std::fabs(f->PosPerc - 0.5) < 1e-9)
            middle = f;
    }
    ASSERT_NE(middle, nullptr);
    middle->APPLICA_ALLEGG = 1;
    middle->APPLICA_SPLIT_VERT = 1;
    // Two free spars low in the formers: the jig's reference couple.
    for (double x : {-20.0, 20.0})
    {
        CSpar* s = p.Spars.AddNew();
        s->IndOrdinataFrom = 0;
        s->IndOrdinataTo = p.Formers.GetSize() - 1;
        // The range is found by the formers' Ids.
        s->IdOrdinataFrom = p.Formers.GetAt(0)->GetId();
        s->IdOrdinataTo = p.Formers.GetAt(s->IndOrdinataTo)->GetId();
        // Equal values at both ends keep the spar at the same x and y in every former.
        s->PosXMM_From = s->PosXMM_To = x;
        s->PosYMM_From = s->PosYMM_To = -40;
        s->WidthMM = s->HeightMM = 6;
    }
    // The reference couple is set for jig 0, the one BuildJig is asked for below.
    p.m_ScalettoRefSparIdA[0] = 1;
    p.m_ScalettoRefSparIdB[0] = 2;

    COrdinate& list = p.Formers;
    // The order matters because stages feed one another: the holes are cut in CurvesDeckSlots, and
    // the splits read the CurvesLightening that results. The spars are applied through the
    // project's spar list, between the box slots and the deck slots.
    EXPECT_TRUE(list.ApplyAngledCuts(FALSE));
    EXPECT_TRUE(list.ApplyWingSlots(FALSE));
    EXPECT_TRUE(list.ApplyRudderSlots(FALSE));
    EXPECT_TRUE(list.ApplyWingFairings(FALSE));
    EXPECT_TRUE(list.ApplyWingFairingsVert(FALSE));
    EXPECT_TRUE(list.ApplyCanopySlots(FALSE));
    EXPECT_TRUE(list.ApplyBoxSlots(FALSE));
    EXPECT_TRUE(p.Spars.ApplyAll(p, FALSE));
    EXPECT_TRUE(list.ApplyDeckSlots(FALSE));
    EXPECT_TRUE(list.ApplyDeckSlotsHoriz(FALSE));
    EXPECT_TRUE(list.ApplyLighteningHoles(FALSE));
    EXPECT_TRUE(list.ApplySplits(FALSE));
    for (int i = 0; i < list.GetSize(); ++i)
    {
        COrdinata* f = list.GetAt(i);
        // An empty CurvesSplit in any former means that some stage failed to hand its piece on,
        // even though the calls above returned true.
        ASSERT_GE(f->CurvesSplit.GetSize(), 1) << i;
        EXPECT_EQ(f->CurvesSpars.GetSize(), 2) << i;
    }
    ASSERT_EQ(middle->CurvesSplit.GetSize(), 2);
    for (CCadObject* half : middle->CurvesSplit)
    {
        EXPECT_GE(half->GetRegionHoleCount(), 1);
        EXPECT_TRUE(half->IsValidRegion());
    }
    // These are one-sided limits: the halves must clear the gap from -5 to 5 that the split opens,
    // wherever exactly their inner edges end up.
    EXPECT_LT(Extents(*middle->CurvesSplit.GetAt(0)).right, -5 + 1e-6);
    EXPECT_GT(Extents(*middle->CurvesSplit.GetAt(1)).left, 5 - 1e-6);

    ASSERT_TRUE(p.BuildJig(0, true));
    EXPECT_GE(p.JigCurves[0].GetSize(), 1);
    // Building the jig also has to leave a region in JigElement0 of each former, not only curves
    // in the project.
    for (int i = 0; i < list.GetSize(); ++i)
        EXPECT_EQ(list.GetAt(i)->JigElement0.type, CAD_OBJ_REGION) << i;
}
