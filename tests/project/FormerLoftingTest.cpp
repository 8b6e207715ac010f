// The lofting step over a former list, the flat start lines, the inner section of 100
// points, the custom corner curves on both sides and the sheeting regions of the previews.
#include "StripFixture.h"

#include "core/ModelProgress.h"
#include "core/RectD.h"
#include "project/Ordinate.h"
#include "project/PreviewCustomization.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// A failed ASSERT in this void helper leaves only the helper, so the calling test goes on with its
// next line. The null check comes first because the two comparisons read through the pointer. A
// tolerance of 0 demands exact equality.
void ExpectAt(const VERTEX* v, double x, double y, double tolerance = 1e-6)
{
    ASSERT_NE(v, nullptr);
    EXPECT_NEAR(v->x, x, tolerance);
    EXPECT_NEAR(v->y, y, tolerance);
}

// Expects count evenly spaced points on x = 0 with y running from 0 to width: 5 points over 40 lie
// at 0, 10, 20, 30 and 40. The count must be above 1, because the spacing divides by count - 1.
// The size check stops the helper before the loop can index past the strip.
void ExpectStraightStrip(const CVertexList& strip, int count, double width)
{
    ASSERT_EQ(strip.GetSize(), count);
    for (int i = 0; i < count; ++i)
        ExpectAt(strip[i], 0, width * i / (count - 1));
}

// Joins the extents of the curves from index from to the end. The first curve seeds the rectangle,
// so its initial contents take no part in the result. If nothing lies at or after from, the caller
// gets a default rectangle.
CRectD Extents(CGVKCurves& c, int from)
{
    CRectD all;
    bool first = true;
    for (int i = from; i < c.GetSize(); ++i)
    {
        CRectD r;
        c.GetAt(i)->GetExtents(&r);
        if (first)
            all = r;
        else
            all.SetRect(std::min(all.left, r.left), std::min(all.bottom, r.bottom),
                        std::max(all.right, r.right), std::max(all.top, r.top));
        first = false;
    }
    return all;
}

// A square region whose left edge is at x, to tell the regions apart.
void SquareRegion(CCadObject* region, double x)
{
    CCadObject contour;
    // The first point is repeated at the end, so the contour is closed before it is turned into a
    // region.
    MakePolyline(&contour, {{x, 0}, {x + 5, 0}, {x + 5, 5}, {x, 5}, {x, 0}});
    ASSERT_TRUE(region->SetRegionFrom(contour, FALSE, FALSE, FALSE));
}
} // namespace

TEST_F(StripTest, BoxStepDevelopsEveryStripToTheNextFormer)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    COrdinate& list = p->Formers;
    ASSERT_EQ(list.GetSize(), 5);
    // Stale strips before the first and after the last former go.
    list.GetAt(0)->LoftFront[0].AddVertex(1, 1, 1);
    list.GetAt(4)->LoftRear[0].AddVertex(1, 1, 1);
    list.GetAt(4)->LoftRear[1].AddVertex(1, 1, 1);
    // The first argument is the number of points per strip. The second is FALSE here and TRUE in
    // the progress test, where the steps are recorded.
    ASSERT_TRUE(list.ApplyLofting(5, FALSE));
    // The formers at 0.1 and 0.5 are both 80 x 100: a flat plank 40 wide.
    ExpectStraightStrip(list.GetAt(1)->LoftRear[0], 5, 40);
    // LoftRear of former 1 and LoftFront of former 2 are the two ends of one strip. Between equal
    // outlines both ends come out the same, 40 wide, which is half of the 80.
    ExpectStraightStrip(list.GetAt(2)->LoftFront[0], 5, 40);
    ExpectStraightStrip(list.GetAt(1)->LoftRear[1], 5, 40);
    ExpectStraightStrip(list.GetAt(2)->LoftFront[1], 5, 40);
    // Five formers have four gaps, so i stops at 3 and i + 1 stays inside the list.
    for (int i = 0; i + 1 < 5; ++i)
        for (int side = 0; side < 2; ++side)
        {
            SCOPED_TRACE(testing::Message() << "former " << i << " side " << side);
            EXPECT_EQ(list.GetAt(i)->LoftRear[side].GetSize(), 5);
            EXPECT_EQ(list.GetAt(i + 1)->LoftFront[side].GetSize(), 5);
            // Neighbouring real formers only copy their strips.
            EXPECT_TRUE(list.GetAt(i)->LoftedRear[side].IsEqual(list.GetAt(i)->LoftRear[side]));
            EXPECT_TRUE(list.GetAt(i + 1)->LoftedFront[side].IsEqual(list.GetAt(i + 1)->LoftFront[side]));
        }
    EXPECT_EQ(list.GetAt(0)->LoftFront[0].GetSize(), 0);
    EXPECT_EQ(list.GetAt(4)->LoftRear[0].GetSize(), 0);
    EXPECT_EQ(list.GetAt(4)->LoftRear[1].GetSize(), 0);
    // The box has a curved uniform sheeting: no flat start lines.
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(list.GetAt(i)->UpperFlatStartLine.GetSize(), 0) << i;
        EXPECT_EQ(list.GetAt(i)->LowerFlatStartLine.GetSize(), 0) << i;
    }
}

TEST_F(StripTest, StepShowsItsProgressFormerByFormer)
{
    // The factory hands each recorder over as a unique_ptr, so the recorder may be gone when the
    // results are compared. It therefore writes into a vector owned by the test.
    struct Recorded : CModelProgress
    {
        std::vector<long long>* steps;
        explicit Recorded(std::vector<long long>* s) : steps(s) {}
        bool Step(long long done, long long total) override
        {
            EXPECT_EQ(total, 3);
            steps->push_back(done);
            return true;
        }
    };
    std::vector<long long> steps;
    CString text;
    SetModelProgressFactory(
        [&](const CModelProgressRequest& r)
        {
            text = r.text;
            return std::make_unique<Recorded>(&steps);
        });
    COrdinate list;
    for (int i = 0; i < 3; ++i)
    {
        COrdinata* f = list.AddNew();
        SetRounded(f, project, 40, -50, 50);
        f->PosMM = 100.0 * i;
    }
    // The outlines have to exist before the lofting. The result is kept in a variable instead of
    // being asserted here, because an ASSERT would leave the test with the factory still
    // installed.
    const BOOL ok = list.CreateShapes(FALSE) && list.ApplyLofting(5, TRUE);
    // The factory holds references to text and steps, which are locals of this test. It has to be
    // removed before they go out of scope, or a later progress request would write to dead
    // variables.
    SetModelProgressFactory({});
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, CString("Applying lofting to sheetings....."));
    // The number reported is the index of the former, so the sequence ends at 2 with a total of 3
    // and no closing step of 3 follows.
    EXPECT_EQ(steps, (std::vector<long long>{0, 1, 2}));
    ExpectStraightStrip(list.GetAt(1)->LoftRear[0], 5, 40);
}

TEST_F(StripTest, LastFormerOfAListOfOneKeepsNoStrip)
{
    COrdinate list;
    COrdinata* f = list.AddNew();
    SetRounded(f, project, 40, -50, 50);
    ASSERT_TRUE(f->CreateShape(project));
    // A single former is first and last at once, so neither of its ends has a neighbour. The
    // planted vertices make the later size of 0 prove that the step clears old strips, not merely
    // that it built none.
    f->LoftRear[0].AddVertex(1, 1, 1);
    f->LoftFront[1].AddVertex(1, 1, 1);
    ASSERT_TRUE(list.ApplyLofting(5, FALSE));
    EXPECT_EQ(f->LoftRear[0].GetSize(), 0);
    EXPECT_EQ(f->LoftFront[1].GetSize(), 0);
    // An empty list has nothing to do.
    COrdinate none;
    EXPECT_TRUE(none.ApplyLofting(5, FALSE));
}

TEST_F(StripTest, StripsOfAFormerWithoutOutlineDoNotOutliveTheirBuild)
{
    COrdinate list;
    for (int i = 0; i < 3; ++i)
    {
        COrdinata* f = list.AddNew();
        SetRounded(f, project, 40, -50, 50);
        f->PosMM = 100.0 * i;
    }
    ASSERT_TRUE(list.CreateShapes(FALSE));
    // This first pass fills the strips. Without it the second pass would find them empty anyway
    // and the test would show nothing.
    ASSERT_TRUE(list.ApplyLofting(5, FALSE));
    ASSERT_EQ(list.GetAt(0)->LoftRear[0].GetSize(), 5);
    ASSERT_EQ(list.GetAt(1)->LoftFront[1].GetSize(), 5);
    // The middle former loses its outline: no strip leads to it or away from it.
    COrdinata* middle = list.GetAt(1);
    for (CCadObject& part : middle->OutlinePart)
        part.Clear(FALSE, FALSE);
    // A missing outline is not an error of the step: it still returns TRUE and empties the strips
    // on both sides of the gap. Formers 0 and 2 are not joined across the middle one either.
    ASSERT_TRUE(list.ApplyLofting(5, FALSE));
    for (int side = 0; side < 2; ++side)
    {
        SCOPED_TRACE(side);
        EXPECT_EQ(list.GetAt(0)->LoftRear[side].GetSize(), 0);
        EXPECT_EQ(middle->LoftFront[side].GetSize(), 0);
        EXPECT_EQ(middle->LoftRear[side].GetSize(), 0);
        EXPECT_EQ(list.GetAt(2)->LoftFront[side].GetSize(), 0);
        EXPECT_EQ(list.GetAt(0)->LoftedRear[side].GetSize(), 0);
    }
}

TEST_F(StripTest, FlatStartLinesOfStraightSheetings)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    COrdinata* f = p->Formers.GetAt(2);
    struct Case
    {
        const char* name;
        // Goes to TipoCopertura: 0 is no sheeting, 1 one uniform sheeting and 2 a sheeting for
        // each part. The types and thicknesses below matter to the flat lines only in mode 2.
        int mode;
        // Type 0 leaves the part without sheeting, 1 is straight and 2 is curved. Index 0 of the
        // former's arrays is the upper part and index 1 the lower one.
        int upperType, lowerType;
        double upperThickness, lowerThickness;
        double upperWidth, lowerWidth; // -1: empty
    };
    const Case cases[] = {
        {"no sheeting", 0, 1, 1, 3, 3, -1, -1},
        {"uniform sheeting is curved", 1, 1, 1, 3, 3, -1, -1},
        {"straight top, curved bottom", 2, 1, 2, 3, 3, 40, -1},
        {"curved top, straight bottom", 2, 2, 1, 3, 5, -1, 40},
        {"both straight", 2, 1, 1, 3, 3, 40, 40},
        {"no upper sheeting", 2, 0, 1, 3, 3, -1, 40},
        {"thicker than the former", 2, 1, 1, 200, 200, -1, -1},
        {"negative thicknesses", 2, 1, 1, -3, -3, -1, -1},
        {"thicknesses not numbers", 2, 1, 1, std::nan(""), std::nan(""), -1, -1},
    };
    // The cases run on the same former one after another, so each of them writes the mode, both
    // types and both thicknesses. A value left out would carry over from the case before.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        p->TipoCopertura = c.mode;
        f->TipoCoperturaParte[0] = c.upperType;
        f->TipoCoperturaParte[1] = c.lowerType;
        f->SpessoreCoperturaParteMM[0] = c.upperThickness;
        f->SpessoreCoperturaParteMM[1] = c.lowerThickness;
        // One stale point in each line tells the outcomes apart: an empty result shows it was
        // cleared, and a size of exactly 2 shows that the new line replaced it instead of being
        // appended.
        f->UpperFlatStartLine.AddVertex(9, 9, 1);
        f->LowerFlatStartLine.AddVertex(9, 9, 1);
        // The index 2 is the place of f itself in the list that is passed along with it.
        ASSERT_TRUE(f->ApplyLofting(*p, p->Formers, 2, 5));
        for (auto [line, width] : {std::pair{&f->UpperFlatStartLine, c.upperWidth},
                                   std::pair{&f->LowerFlatStartLine, c.lowerWidth}})
        {
            if (width < 0)
            {
                EXPECT_EQ(line->GetSize(), 0);
                continue;
            }
            ASSERT_EQ(line->GetSize(), 2);
            ExpectAt((*line)[0], 0, 0);
            // The line runs from the origin to the half width of the former. The thickness does
            // not shorten it: the lower sheeting of 5 gives 40 just as the one of 3 does. A
            // thickness of 200, more than the former measures, gives no line.
            ExpectAt((*line)[1], 0, width);
        }
    }
}

TEST_F(StripTest, DensifiedFormersJoinTheStripsOfTheRealOnesAroundThem)
{
    // An elliptical nose former, a densified box former 50 behind it and a real one at 450:
    // the strip into the densified former is not flat, the one out of it is.
    COrdinate list;
    COrdinata* nose = list.AddNew();
    SetElliptical(nose, project, 20, -25, 25, 0);
    COrdinata* dense = list.AddNew();
    SetRounded(dense, project, 40, -50, 50);
    dense->PosMM = 50;
    // The flag turns the former from an end of a strip into a step between two real formers. Its
    // own LoftFront and LoftRear are still built, but their effect ends up in the Lofted strips of
    // its neighbours.
    dense->Densified = 1;
    COrdinata* real = list.AddNew();
    SetRounded(real, project, 40, -50, 50);
    real->PosMM = 450;
    ASSERT_TRUE(list.CreateShapes(FALSE));
    ASSERT_TRUE(list.ApplyLofting(5, FALSE));
    const COrdinata& a = *list.GetAt(0);
    const COrdinata& m = *list.GetAt(1);
    const COrdinata& e = *list.GetAt(2);
    for (int side = 0; side < 2; ++side)
    {
        SCOPED_TRACE(side);
        ASSERT_EQ(a.LoftedRear[side].GetSize(), 5);
        ASSERT_EQ(e.LoftedFront[side].GetSize(), 5);
        // The densified former is the middle of the pair 0 .. 2: half its strip difference
        // moves each end.
        for (int j = 0; j < 5; ++j)
        {
            // The half comes from the place in the list, not from the distance: the former stands
            // at 50 of 450, which would be a ninth. The near end is moved by plus this offset and
            // the far end by minus the same offset, so the two ends meet in between.
            const double du = (m.LoftRear[side][j]->x - m.LoftFront[side][j]->x) / 2;
            const double dv = (m.LoftRear[side][j]->y - m.LoftFront[side][j]->y) / 2;
            ExpectAt(a.LoftedRear[side][j], a.LoftRear[side][j]->x + du, a.LoftRear[side][j]->y + dv);
            ExpectAt(e.LoftedFront[side][j], e.LoftFront[side][j]->x - du, e.LoftFront[side][j]->y - dv);
        }
        // The tapered strip into the densified former differs from the flat one out of it.
        EXPECT_FALSE(m.LoftRear[side].IsEqual(m.LoftFront[side]));
        // A densified former gets no Lofted strips of its own. These exist only on the real
        // formers at the two ends of the span.
        EXPECT_EQ(m.LoftedRear[side].GetSize(), 0);
        EXPECT_EQ(m.LoftedFront[side].GetSize(), 0);
    }
}

TEST_F(StripTest, StepEndsOnFormersNotOfThisWorldAndBuildsTheRest)
{
    COrdinata shaped;
    SetRounded(&shaped, project, 40, -50, 50);
    ASSERT_TRUE(shaped.CreateShape(project));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Slot
    {
        double pos;
        bool zeroSize;
    };
    // Strips 0-1, 1-2 and 2-3 meet positions not of this world, 3-4 and 4-5 an empty former;
    // 5-6 is sound.
    const std::vector<Slot> stations = {{100, false}, {nan, false}, {1e308, false}, {-50, false},
                                        {200, true},  {300, false}, {400, false}};
    COrdinate list;
    for (const Slot& s : stations)
    {
        COrdinata* f = list.AddNew();
        SetRounded(f, project, 40, -50, 50);
        // The zero size replaces the rounded one set just before, so this former has a position
        // but no extent.
        if (s.zeroSize)
            SetRounded(f, project, 0, 0, 0);
        // The shape is built before the position is set, and the build succeeds for the zero size
        // too. What the step meets later is therefore an empty outline, not a failed build.
        ASSERT_TRUE(f->CreateShape(project));
        f->PosMM = s.pos;
    }
    // Strips that cannot be built do not make the step fail. It returns TRUE and carries on with
    // the next pair, otherwise the sound strip 5-6 at the end of the list would be missing.
    ASSERT_TRUE(list.ApplyLofting(5, FALSE));
    for (int i = 0; i < 3; ++i)
        for (int side = 0; side < 2; ++side)
        {
            EXPECT_EQ(list.GetAt(i)->LoftRear[side].GetSize(), 0) << i;
            EXPECT_EQ(list.GetAt(i + 1)->LoftFront[side].GetSize(), 0) << i;
        }
    ExpectStraightStrip(list.GetAt(5)->LoftRear[0], 5, 40);
    ExpectStraightStrip(list.GetAt(6)->LoftFront[1], 5, 40);
}

TEST_F(StripTest, TenThousandFormersAtOneStation)
{
    COrdinata shaped;
    SetRounded(&shaped, project, 40, -50, 50);
    ASSERT_TRUE(shaped.CreateShape(project));
    COrdinate list;
    const int n = 10000;
    // The bound is inclusive, so the list holds n + 1 formers: 0 to n - 1 stand at 100 and former
    // n at 300. Only the pair n - 1 and n has a distance between its formers.
    for (int i = 0; i <= n; ++i)
    {
        COrdinata* f = list.AddNew();
        f->YUpperMM = 50;
        f->YLowerMM = -50;
        f->PosMM = i < n ? 100 : 300;
        // The outline is built once and its four parts are copied, so CreateShape does not run for
        // every former. The heights are written directly above because SetRounded is not called
        // here either.
        for (int k = 0; k < 4; ++k)
            f->OutlinePart[k].Copy(shaped.OutlinePart[k]);
    }
    ASSERT_TRUE(list.ApplyLofting(5, FALSE));
    // No strip between formers at one station; the last one out of the station is built.
    EXPECT_EQ(list.GetAt(0)->LoftRear[0].GetSize(), 0);
    EXPECT_EQ(list.GetAt(n / 2)->LoftRear[1].GetSize(), 0);
    ExpectStraightStrip(list.GetAt(n - 1)->LoftRear[0], 5, 40);
    ExpectStraightStrip(list.GetAt(n)->LoftFront[1], 5, 40);
}

TEST_F(StripTest, InnerSectionOfABoxFormerHasOneHundredPoints)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    COrdinata* f = p->Formers.GetAt(2);
    SetPlainInners(f);
    // The stale point has to go. If the section were appended to it, the size would be 101 and
    // every index below would be off by one.
    f->InnerSection.AddVertex(5, 5, 1);
    ASSERT_TRUE(f->BuildInnerSection());
    const CVertexList& s = f->InnerSection;
    // The 100 points are 49 for the lower half, 2 for the side line and 49 for the upper half.
    // With 48 steps over 40, point 24 lies at 20, and so does point 51 + 24 = 75 on the way back.
    // The corners appear twice, at 48 and 49 and at 50 and 51, since the side line brings its own
    // ends.
    ASSERT_EQ(s.GetSize(), 100);
    // The lower half from the axis out, the side line upwards, the upper half back.
    ExpectAt(s[0], 0, -50);
    ExpectAt(s[24], 20, -50);
    ExpectAt(s[48], 40, -50);
    ExpectAt(s[49], 40, -50);
    ExpectAt(s[50], 40, 50);
    ExpectAt(s[51], 40, 50);
    ExpectAt(s[75], 20, 50);
    ExpectAt(s[99], 0, 50);
}

TEST_F(StripTest, InnerSectionOfAnEllipticalFormerRepeatsTheLastLowerPoint)
{
    COrdinata f;
    SetElliptical(&f, project, 40, -50, 50, 10);
    ASSERT_TRUE(f.CreateShape(project));
    SetPlainInners(&f);
    // The two half ellipses meet at the widest place, (40, 10), so the side boundary has shrunk to
    // a point. It has no two ends to give, yet the section must keep its 100 points.
    ASSERT_EQ(f.RightInternalInner.type, CAD_OBJ_POINT);
    ASSERT_TRUE(f.BuildInnerSection());
    const CVertexList& s = f.InnerSection;
    ASSERT_EQ(s.GetSize(), 100);
    // The half ellipses are fitted with arcs within 0.5.
    ExpectAt(s[0], 0, -50, 0.5);
    ExpectAt(s[48], 40, 10, 0.5);
    // The tolerance is 0 because points 49 and 50 are copies of point 48. Point 51 comes from the
    // upper half and agrees only within the accuracy of the fitted arcs.
    ExpectAt(s[49], s[48]->x, s[48]->y, 0);
    ExpectAt(s[50], s[48]->x, s[48]->y, 0);
    ExpectAt(s[51], 40, 10, 0.5);
    ExpectAt(s[99], 0, 50, 0.5);
    for (int i = 0; i < 100; ++i)
        EXPECT_GE(s[i]->x, -1e-6) << i;
}

TEST_F(StripTest, InnerSectionWithoutItsBoundariesIsEmpty)
{
    COrdinata f;
    SetRounded(&f, project, 40, -50, 50);
    ASSERT_TRUE(f.CreateShape(project));
    f.InnerSection.AddVertex(5, 5, 1);
    // With no boundaries the build fails, and it also drops the old section, so a caller cannot
    // take a stale one for a new result.
    EXPECT_FALSE(f.BuildInnerSection());
    EXPECT_EQ(f.InnerSection.GetSize(), 0);
    // Only the lower boundary: 51 points are not a section.
    f.LowerInner.Copy(f.OutlinePart[3]);
    f.RightInternalInner.Copy(f.OutlinePart[1]);
    EXPECT_FALSE(f.BuildInnerSection());
    EXPECT_EQ(f.InnerSection.GetSize(), 0);
    // A boundary beside the axis has no right half.
    CCadObject beside;
    // The line spans x from 10 to 40 and never reaches x = 0, where the right half would have to
    // begin.
    beside.SetLine(MakeVertex(10, 50), MakeVertex(40, 50), CAD_OBJ_LINE);
    CVertexList out;
    EXPECT_FALSE(f.DivideInnerHalf(&out, &beside, 5, true));
    EXPECT_EQ(out.GetSize(), 0);
}

TEST_F(StripTest, CustomCornerCurvesOnBothSidesOfTheAxis)
{
    COrdinata f;
    const double radii[4] = {10, 10, 10, 10};
    SetRounded(&f, project, 40, -50, 50, 0, radii);
    f.TipoRound0 = 2;
    f.TipoRound1 = 2;
    ASSERT_TRUE(f.CreateShape(project));
    // At least two control points are needed on each side, because a curve of a single one adds
    // nothing to the target.
    ASSERT_GE(f.Upper.GetSize(), 2);
    ASSERT_GE(f.Lower.GetSize(), 2);
    struct Case
    {
        const char* name;
        bool upper;
        // With corner radius 10 on a former from -50 to 50, the upper curves fill the band from 40
        // to 50 and the lower ones the band from -50 to -40.
        double top, bottom;
    };
    for (const Case& c : {Case{"upper", true, 50, 40}, Case{"lower", false, -40, -50}})
    {
        SCOPED_TRACE(c.name);
        CGVKCurves target;
        // What the target held stays as it was.
        CCadObject* before = target.AddNew();
        before->SetLine(MakeVertex(5, 5), MakeVertex(15, 5), CAD_OBJ_LINE);
        ASSERT_TRUE(c.upper ? f.AddUpperCustomCurve(&target) : f.AddLowerCustomCurve(&target));
        // The least possible content is the line held before, the line across the axis and one
        // curve on each side.
        ASSERT_GE(target.GetSize(), 4);
        CRectD r;
        target.GetAt(0)->GetExtents(&r);
        EXPECT_NEAR(r.left, 5, 1e-9);
        EXPECT_NEAR(r.right, 15, 1e-9);
        // Starts at index 1 to leave out the line that the target held before.
        const CRectD all = Extents(target, 1);
        EXPECT_NEAR(all.left, -40, 1e-3);
        EXPECT_NEAR(all.right, 40, 1e-3);
        EXPECT_NEAR(all.top, c.top, 1e-3);
        EXPECT_NEAR(all.bottom, c.bottom, 1e-3);
        // The line across the axis joins the two corner curves.
        CCadObject* line = target.GetAt(1);
        ASSERT_EQ(line->type, CAD_OBJ_LINE);
        GeoPoint s, t;
        ASSERT_TRUE(line->GetEndPoint(0, &s));
        ASSERT_TRUE(line->GetEndPoint(1, &t));
        EXPECT_NEAR(s.x, -t.x, 1e-9);
        // The straight part ends where the corner begins, at 40 - 10 = 30 from the axis.
        EXPECT_NEAR(std::fabs(s.x), 30, 1e-6);
        EXPECT_NEAR(s.y, c.upper ? 50 : -50, 1e-6);
        // Each curve on one side of the axis, as many on the left as on the right.
        int left = 0, right = 0;
        // Index 0 is the old line and index 1 the line across the axis; the corner curves start at
        // 2. A curve that crosses the axis is counted on neither side, so the sum checked after
        // the loop would come out too small.
        for (int i = 2; i < target.GetSize(); ++i)
        {
            CRectD e;
            target.GetAt(i)->GetExtents(&e);
            if (e.right <= 1e-6)
                ++left;
            else if (e.left >= -1e-6)
                ++right;
        }
        EXPECT_EQ(left, right);
        EXPECT_EQ(left + right, target.GetSize() - 2);
    }
}

TEST_F(StripTest, CustomCurveOfOneControlPointAddsNothing)
{
    COrdinata f;
    f.Upper.AddThroughPoint(V(30, 50));
    f.Lower.AddThroughPoint(V(-30, -50));
    CGVKCurves target;
    EXPECT_FALSE(f.AddUpperCustomCurve(&target));
    EXPECT_FALSE(f.AddLowerCustomCurve(&target));
    EXPECT_EQ(target.GetSize(), 0);
    // This former has no control points at all, which must give the same refusal as a single one.
    COrdinata none;
    EXPECT_FALSE(none.AddUpperCustomCurve(&target));
    EXPECT_EQ(target.GetSize(), 0);
}

TEST_F(StripTest, PreviewEntitiesFollowTheModeTheSwitchesAndTheHighlights)
{
    COrdinata f;
    SquareRegion(&f.LowerSheetingRegion, 0);
    SquareRegion(&f.UpperSheetingRegion, 10);
    SquareRegion(&f.RightSideRegion, 20);
    SquareRegion(&f.LeftSideRegion, 30);
    SquareRegion(&f.RightInternalRegion, 40);
    SquareRegion(&f.LeftInternalRegion, 50);
    SquareRegion(&f.SheetingRing, 60);
    // Not a region: never added.
    f.OuterRegion.SetLine(MakeVertex(0, 0), MakeVertex(1, 1), CAD_OBJ_LINE);

    CPreviewCustomization hidden; // a new record shows no sheeting
    CPreviewCustomization noSides;
    noSides.Switches[CPreviewCustomization::kUpperSheetings] = 1;
    noSides.Switches[CPreviewCustomization::kLowerSheetings] = 1;
    CPreviewCustomization onlyLower;
    onlyLower.Switches[CPreviewCustomization::kLowerSheetings] = 1;
    CPreviewCustomization onlySides;
    onlySides.Switches[CPreviewCustomization::kSideSheetings] = 1;
    CPreviewCustomization unavailable;
    // A switch of -1 counts as not shown, so a plain test for non-zero would wrongly draw the
    // upper sheeting.
    unavailable.Switches[CPreviewCustomization::kUpperSheetings] = -1;

    struct Added
    {
        double left;
        short colour;
    };
    struct Case
    {
        const char* name;
        int mode;
        const CPreviewCustomization* options;
        BOOL upperH, lowerH, sidesH, internalH;
        std::vector<Added> expected;
    };
    // Without options everything is shown. Mode 1 draws just the ring, in colour 4 whatever the
    // highlights say, and one sheeting switched on is enough to show it. In mode 2 the side switch
    // governs the internal regions too, while their highlight is separate. Colour 1 marks a
    // highlight; otherwise internal regions have 171 and the others 4.
    const std::vector<Case> cases = {
        {"mode 0", 0, nullptr, 0, 0, 0, 0, {}},
        {"mode 1", 1, nullptr, 1, 1, 1, 1, {{60, 4}}},
        {"mode 1, sheetings hidden", 1, &hidden, 0, 0, 0, 0, {}},
        {"mode 1, lower shown", 1, &onlyLower, 0, 0, 0, 0, {{60, 4}}},
        {"mode 2", 2, nullptr, 0, 0, 0, 0, {{0, 4}, {10, 4}, {20, 4}, {30, 4}, {40, 171}, {50, 171}}},
        {"mode 2 highlighted", 2, nullptr, 1, 1, 1, 1, {{0, 1}, {10, 1}, {20, 1}, {30, 1}, {40, 1}, {50, 1}}},
        {"mode 2, sides hidden", 2, &noSides, 1, 0, 1, 1, {{0, 4}, {10, 1}}},
        {"mode 2, only sides", 2, &onlySides, 0, 0, 0, 1, {{20, 4}, {30, 4}, {40, 1}, {50, 1}}},
        {"mode 2, upper not available", 2, &unavailable, 0, 0, 0, 0, {}},
        {"mode 2, sheetings hidden", 2, &hidden, 1, 1, 1, 1, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProgetto p;
        p.TipoCopertura = c.mode;
        CGVKCurves target;
        target.GetLayers()->Add(CCadLayer("PREVIEW"), FALSE);
        // The added entities have to take the current layer of the target, so the test makes the
        // new layer 1 current.
        target.GetLayers()->SetCurrent(1);
        f.AddPreviewEntities(p, &target, c.options, c.upperH, c.lowerH, c.sidesH, c.internalH);
        ASSERT_EQ(target.GetSize(), static_cast<int>(c.expected.size()));
        // The order counts as well: lower, upper, right side, left side, right internal, left
        // internal.
        for (int i = 0; i < target.GetSize(); ++i)
        {
            CCadObject* o = target.GetAt(i);
            EXPECT_EQ(o->type, CAD_OBJ_REGION) << i;
            EXPECT_EQ(o->layer, 1) << i;
            EXPECT_EQ(o->GetRegionFillColor(), c.expected[static_cast<size_t>(i)].colour) << i;
            CRectD r;
            o->GetExtents(&r);
            EXPECT_NEAR(r.left, c.expected[static_cast<size_t>(i)].left, 1e-9) << i;
        }
    }
    // The former's own regions keep their colours.
    EXPECT_NE(f.LowerSheetingRegion.GetRegionFillColor(), 1);
}

TEST_F(StripTest, SheetedBoxFormerGivesItsInnerSectionAndPreviewRing)
{
    // Uniform sheeting 3 on the 80 x 100 former leaves the 74 x 94 rectangle.
    auto p = LoadBox();
    ASSERT_TRUE(p);
    ASSERT_EQ(p->TipoCopertura, 1);
    COrdinata* f = p->Formers.GetAt(2);
    // The sheeting has to come first, because it supplies the inner boundaries that the section is
    // built from. Each side loses 3: 40 becomes 37 and 50 becomes 47.
    ASSERT_TRUE(f->ApplySheeting(*p));
    ASSERT_TRUE(f->BuildInnerSection());
    const CVertexList& s = f->InnerSection;
    ASSERT_EQ(s.GetSize(), 100);
    ExpectAt(s[0], 0, -47);
    ExpectAt(s[48], 37, -47);
    EXPECT_NEAR(s[49]->x, 37, 1e-6);
    EXPECT_NEAR(s[50]->x, 37, 1e-6);
    EXPECT_LT(s[49]->y, s[50]->y);
    ExpectAt(s[51], 37, 47);
    ExpectAt(s[99], 0, 47);
    CGVKCurves target;
    f->AddPreviewEntities(*p, &target, nullptr, FALSE, FALSE, FALSE, FALSE);
    ASSERT_EQ(target.GetSize(), 1);
    EXPECT_EQ(target.GetAt(0)->GetRegionFillColor(), 4);
    // The ring is the former less its inner rectangle: 80 x 100 - 74 x 94 = 8000 - 6956 = 1044.
    EXPECT_NEAR(target.GetAt(0)->GetArea(), 1044, 1e-6);
}
