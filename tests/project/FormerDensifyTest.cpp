// Densification of the former list and its extension to the nose and the tail.
#include "FormerFixture.h"
#include "ProjectTestSupport.h"

#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace
{
using FormerDensify = ProjectTest;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
// The same four corner radii go to each former that Fill makes, so formers in a list differ in
// position alone unless a test changes them.
const double kRadii[4] = {10, 20, 8, 6};

// Formers are appended in the order given, without sorting, so a test can pass positions that are
// not numbers or lie far outside 0 to 1. PosPerc is the position set here; PosMM is not touched.
void Fill(CProgetto& p, const std::vector<double>& positions)
{
    for (double f : positions)
    {
        COrdinata* o = p.Formers.AddNew();
        o->PosPerc = f;
        SetRounded(o, p, 40, -50, 50, 0, kRadii);
    }
}

// List order is kept, so comparing the result with an expected vector also checks where new
// formers were inserted.
std::vector<double> Positions(const COrdinate& list)
{
    std::vector<double> out;
    for (int i = 0; i < list.GetSize(); ++i)
        out.push_back(list.GetAt(i)->PosPerc);
    return out;
}

// Both bounds are excluded, so the pair at a and b is not counted. A position that is not a number
// fails both comparisons and adds nothing.
int CountBetween(const COrdinate& list, double a, double b)
{
    int n = 0;
    for (double f : Positions(list))
        n += f > a && f < b ? 1 : 0;
    return n;
}

// The set drops repeated ids, so the two sizes agree only when each former has its own. An empty
// list passes.
bool IdsUnique(const COrdinate& list)
{
    std::set<int> ids;
    for (int i = 0; i < list.GetSize(); ++i)
        ids.insert(list.GetAt(i)->Id);
    return static_cast<int>(ids.size()) == list.GetSize();
}
} // namespace

// Between 0.125 and 0.375 at a step of 0.0625: 4 copies, doubled in the front third of the
// list, made odd on request.
TEST_F(FormerDensify, CopiesBetweenTwoFormers)
{
    struct Case
    {
        const char* name;
        std::vector<double> positions;
        int oddCount;
        int copies;
    };
    // The pair under test comes first in this list and third in the next. The other gaps must add
    // no copies, or the size check fails: 0.005 here is under a hundredth, and 0.04 and 0.035 in
    // the next are shorter than the step of 0.0625.
    const std::vector<double> front = {0.125, 0.375, 0.38, 0.385};
    const std::vector<double> back = {0.05, 0.09, 0.125, 0.375};
    // The gap of 0.25 holds 4 steps of 0.0625. Doubled in front that is 8, and the odd request
    // makes it 9; behind the front third 4 becomes 5. A list of two formers is not doubled,
    // although its pair starts at index 0.
    const Case cases[] = {
        {"front third, odd", front, 1, 9},
        {"front third", front, 0, 8},
        {"behind the front third, odd", back, 1, 5},
        {"behind the front third", back, 0, 4},
        {"two formers only, odd", {0.125, 0.375}, 1, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProgetto p;
        Fill(p, c.positions);
        p.Formers.Densify(0.0625, c.oddCount);
        // This has to stop the case on failure, because the loop below indexes c.positions with a
        // count of the originals it meets.
        ASSERT_EQ(p.Formers.GetSize(), static_cast<int>(c.positions.size()) + c.copies);
        EXPECT_EQ(CountBetween(p.Formers, 0.125, 0.375), c.copies);
        EXPECT_TRUE(IdsUnique(p.Formers));
        int original = 0;
        int j = 0;
        for (int i = 0; i < p.Formers.GetSize(); ++i)
        {
            const COrdinata& f = *p.Formers.GetAt(i);
            if (f.Densified)
            {
                ++j;
                // The step decides how many copies there are, not their spacing: they divide the
                // gap evenly. With 4 copies the spacing is 0.25 / 5 = 0.05, so the first lies at
                // 0.175; with 9 it is 0.025.
                EXPECT_NEAR(f.PosPerc, 0.125 + j * 0.25 / (c.copies + 1), 1e-12) << i;
                continue;
            }
            // SourceIndex is the index a former had before copies were inserted. In the first case
            // the former at 0.375 moves to index 10 but still reports 1.
            EXPECT_EQ(f.SourceIndex, original) << i;
            EXPECT_EQ(f.PosPerc, c.positions[static_cast<size_t>(original)]) << i;
            ++original;
        }
        EXPECT_EQ(j, c.copies);
    }
}

TEST_F(FormerDensify, FormersCloserThanAHundredthGetNoCopies)
{
    CProgetto p;
    Fill(p, {0.3, 0.305, 0.31, 0.6});
    p.Formers.Densify(0.001, 1);
    // The one former counted is the original at 0.305. The wide gap of 0.29 holds about 290 steps,
    // so a loose lower bound is enough to show that it was filled.
    EXPECT_EQ(CountBetween(p.Formers, 0.3, 0.31), 1);
    EXPECT_GT(CountBetween(p.Formers, 0.31, 0.6), 200);
}

TEST_F(FormerDensify, CopiesTakeKindsAndSheetingOfTheirPair)
{
    CProgetto p;
    Fill(p, {0.2, 0.4});
    COrdinata& q = *p.Formers.GetAt(0);
    COrdinata& r = *p.Formers.GetAt(1);
    // The front former gets kind 0 throughout, so the copies must look to the rear one. Where that
    // is 0 as well, as at index 1, they get 1; hence 1, 1, 3, 2 below.
    for (int k = 0; k < 4; ++k)
        q.TipoInterpRaggio[k] = 0;
    q.TipoInterpOffsetYPuntoRaccordo = 0;
    q.InterpSlantAngle = 0;
    const int rKinds[4] = {1, 0, 3, 2};
    for (int k = 0; k < 4; ++k)
        r.TipoInterpRaggio[k] = rKinds[k];
    r.TipoInterpOffsetYPuntoRaccordo = 2;
    // Part 0 alike, 1 of another kind, 2 of another thickness, 3 alike within 1e-7.
    const int qKind[4] = {1, 1, 2, 1}, rKind[4] = {1, 2, 2, 1};
    const double qT[4] = {3, 3, 3, 1}, rT[4] = {3, 3, 2, 1 + 1e-8};
    for (int k = 0; k < 4; ++k)
    {
        q.TipoCoperturaParte[k] = qKind[k];
        r.TipoCoperturaParte[k] = rKind[k];
        q.SpessoreCoperturaParteMM[k] = qT[k];
        r.SpessoreCoperturaParteMM[k] = rT[k];
        // Each of the four stamp groups has its own tens digit, so a value found on a copy tells
        // which former and which side it came from.
        q.TimeStampSpessoreCoperturaParteAvanti[k] = 10 + k;
        q.TimeStampSpessoreCoperturaParteDietro[k] = 20 + k;
        r.TimeStampSpessoreCoperturaParteAvanti[k] = 30 + k;
        r.TimeStampSpessoreCoperturaParteDietro[k] = 40 + k;
    }
    // A gap of 0.2 at a step of 0.09 gives 2 copies, which land at indices 1 and 2 between the
    // pair.
    p.Formers.Densify(0.09, 0);
    ASSERT_EQ(p.Formers.GetSize(), 4);
    for (int i : {1, 2})
    {
        const COrdinata& c = *p.Formers.GetAt(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(c.Densified, 1);
        const int expectedKinds[4] = {1, 1, 3, 2};
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(c.TipoInterpRaggio[k], expectedKinds[k]) << k;
        EXPECT_EQ(c.TipoInterpOffsetYPuntoRaccordo, 2);
        EXPECT_EQ(c.InterpSlantAngle, 1);
        const int expectedKind[4] = {1, 0, 0, 1};
        // A part keeps its sheeting when both kind and thickness agree; otherwise both become 0.
        // Part 3 must be exactly 1, the front former's value, and not the 1 + 1e-8 of the rear
        // one.
        const double expectedT[4] = {3, 0, 0, 1};
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ(c.TipoCoperturaParte[k], expectedKind[k]) << k;
            EXPECT_EQ(c.SpessoreCoperturaParteMM[k], expectedT[k]) << k;
            // The copies lie between the pair, so both their stamps come from the sides that face
            // each other: the front former's Dietro, 20 + k, and the rear former's Avanti, 30 + k.
            EXPECT_EQ(c.TimeStampSpessoreCoperturaParteAvanti[k], 20 + k) << k;
            EXPECT_EQ(c.TimeStampSpessoreCoperturaParteDietro[k], 30 + k) << k;
        }
    }
    // The pair itself is unchanged.
    EXPECT_EQ(q.TipoInterpRaggio[0], 0);
    EXPECT_EQ(r.TipoCoperturaParte[1], 2);
    EXPECT_EQ(q.Densified, 0);

    // An offset kind of the front former is kept; without either, the copies get 1.
    for (int front : {3, 0})
    {
        CProgetto p2;
        Fill(p2, {0.2, 0.4});
        p2.Formers.GetAt(0)->TipoInterpOffsetYPuntoRaccordo = front;
        p2.Formers.GetAt(1)->TipoInterpOffsetYPuntoRaccordo = 0;
        p2.Formers.Densify(0.09, 0);
        ASSERT_EQ(p2.Formers.GetSize(), 4);
        EXPECT_EQ(p2.Formers.GetAt(1)->TipoInterpOffsetYPuntoRaccordo, front ? front : 1);
    }
}

TEST_F(FormerDensify, CopiesInterpolateCustomCorners)
{
    for (int custom : {0, 1})
    {
        SCOPED_TRACE(custom);
        CProgetto p;
        Fill(p, {0.2, 0.4});
        COrdinata& key = *p.Formers.GetAt(custom);
        // The control points are made while TipoRound0 is 1, and the switch to 2 comes after that.
        // Keep this order when changing the setup.
        key.TipoRound0 = 1;
        ASSERT_EQ(key.MakeUpperControlPoints(3), 1);
        key.TipoRound0 = 2;
        p.Formers.Densify(0.09, 0);
        ASSERT_EQ(p.Formers.GetSize(), 4);
        for (int i : {1, 2})
        {
            const COrdinata& c = *p.Formers.GetAt(i);
            EXPECT_EQ(c.TipoRound0, 2) << i;
            EXPECT_GT(c.Upper.GetSize(), 5) << i;
            EXPECT_EQ(c.TipoRound1, 0) << i;
        }
        // The former without a custom corner must stay as it was. It is at index 0 when the rear
        // one is custom, and at index 3, behind the two copies, when the front one is.
        EXPECT_EQ(p.Formers.GetAt(custom ? 0 : 3)->TipoRound0, 0);
    }
}

// Steps and positions that make no count, or an absurd one: the densification ends with a
// bounded list.
TEST_F(FormerDensify, BadStepsAndPositionsEnd)
{
    struct Case
    {
        const char* name;
        std::vector<double> positions;
        double step;
        int oddCount;
        int size;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // A negative step counts like a positive one: 4 copies made 5, so 7 formers. The absurd step
    // stops at 1001 copies. With both positions far out, even their difference overflows to
    // infinity, and the pair gets none.
    const Case cases[] = {
        {"step 0", {0.125, 0.375}, 0.0, 1, 2},
        {"step not a number", {0.125, 0.375}, kNaN, 1, 2},
        {"infinite step", {0.125, 0.375}, inf, 1, 2},
        {"negative step", {0.125, 0.375}, -0.0625, 1, 7},
        {"absurd step, capped", {0.125, 0.375}, 1e-300, 1, 2 + 1001},
        {"position not a number", {0.125, kNaN, 0.375}, 0.0625, 0, 3},
        {"far position", {0.125, 1e308}, 0.0625, 0, 2},
        {"both far", {-1e308, 1e308}, 0.0625, 0, 2},
        {"negative position", {-0.125, 0.125}, 0.0625, 0, 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProgetto p;
        Fill(p, c.positions);
        p.Formers.Densify(c.step, c.oddCount);
        EXPECT_EQ(p.Formers.GetSize(), c.size);
        for (int i = 0; i < p.Formers.GetSize(); ++i)
        {
            // The originals are skipped because some cases put a NaN among them on purpose; a copy
            // must not inherit it.
            if (p.Formers.GetAt(i)->Densified)
            {
                EXPECT_TRUE(std::isfinite(p.Formers.GetAt(i)->PosPerc)) << i;
            }
        }
    }
}

TEST_F(FormerDensify, TenThousandFormersAtOneStation)
{
    CProgetto p;
    for (int i = 0; i < 10000; ++i)
        p.Formers.AddNew()->PosPerc = 0.5;
    p.Formers.AddNew()->PosPerc = 0.75;
    p.Formers.Densify(0.0625, 0);
    // Only the last pair is far enough apart: 4 copies, not in the front third.
    EXPECT_EQ(p.Formers.GetSize(), 10005);
    // The four copies go in after index 9999, so the last former moves from 10000 to 10004 and
    // keeps its old index in SourceIndex.
    EXPECT_EQ(p.Formers.GetAt(9999)->SourceIndex, 9999);
    EXPECT_EQ(p.Formers.GetAt(10004)->SourceIndex, 10000);
}

TEST_F(FormerDensify, ExtendToEndsReachesNoseAndTail)
{
    CProgetto p;
    Fill(p, {0.1, 0.9});
    p.Formers.GetAt(0)->SlantAngle = 5;
    p.Formers.GetAt(1)->SlantAngle = 7;
    p.Formers.ExtendToEnds(0.04);
    // 0.1 / 0.04 + 1 = 3.5 gives 3 steps of 0.1 / 3 at either end.
    const double h = 0.1 / 3;
    // Besides the whole steps, the outermost one is halved by a further former at h / 2 from the
    // end. That makes four new formers at each end and ten in all.
    const std::vector<double> expected = {0, h / 2, h, 2 * h, 0.1, 0.9, 0.9 + h, 0.9 + 2 * h, 1 - h / 2, 1.0};
    const std::vector<double> got = Positions(p.Formers);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
    {
        EXPECT_NEAR(got[i], expected[i], 1e-12) << i;
        // New formers take the slant of the end former they extend: 5 for the first five, 7 for
        // the rest.
        EXPECT_EQ(p.Formers.GetAt(static_cast<int>(i))->SlantAngle, i < 5 ? 5 : 7) << i;
    }
    // The tail must be exactly 1.0, without the rounding error that adding up steps from 0.9 could
    // leave.
    EXPECT_EQ(got.back(), 1.0);
    EXPECT_TRUE(IdsUnique(p.Formers));
}

TEST_F(FormerDensify, ExtendToEndsLeavesWhatNeedsNothing)
{
    struct Case
    {
        const char* name;
        std::vector<double> positions;
        double step;
        int size;
    };
    // Nothing is added where an end is already reached, or where step or position gives no usable
    // count. The capped case adds 1001 formers on either side of the one at 0.5, so 2003 in all.
    const Case cases[] = {
        {"empty", {}, 0.04, 0},
        {"already at both ends", {0.0, 1.0}, 0.04, 2},
        {"step 0", {0.1, 0.9}, 0.0, 2},
        {"negative step", {0.1, 0.9}, -0.04, 2},
        {"positions not numbers", {kNaN, kNaN}, 0.04, 2},
        {"far positions", {-1e308, 1e308}, 0.04, 2},
        {"absurd step, capped", {0.5}, 1e-300, 1 + 2 * 1001},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProgetto p;
        Fill(p, c.positions);
        p.Formers.ExtendToEnds(c.step);
        EXPECT_EQ(p.Formers.GetSize(), c.size);
    }
}
