// Queries of the former list: initial formers, position clamps, neighbours, values along the
// fuselage, the developed length and the background image copies.
#include "BoxFixture.h"

#include "core/Globals.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <vector>

namespace fs = std::filesystem;

namespace
{
class FormerQueries : public BoxProjectTest
{
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Formers at the positions of a 1000 mm project, with PosMM, half widths and slants.
void Fill(CProgetto& p, const std::vector<double>& positions, const std::vector<double>& halfWidths = {},
          const std::vector<double>& slants = {})
{
    for (size_t i = 0; i < positions.size(); ++i)
    {
        COrdinata* f = p.Formers.AddNew();
        f->PosPerc = positions[i];
        // Turns the fraction into millimetres with the project's length, so PosPerc must be set
        // first: 0.3 of 1000 gives 300.
        f->UpdatePosMM(p);
        // Short or empty vectors are allowed: formers beyond their end get a half width of 10 and
        // no slant.
        f->HalfWidthMM = i < halfWidths.size() ? halfWidths[i] : 10.0;
        f->SlantAngle = i < slants.size() ? slants[i] : 0.0;
    }
}

std::vector<double> Positions(const COrdinate& list)
{
    std::vector<double> out;
    for (int i = 0; i < list.GetSize(); ++i)
        out.push_back(list.GetAt(i)->PosPerc);
    return out;
}

// A key former has 0 in all six fields. IsInterpolated is not the opposite: a former with mixed
// kinds fails both checks.
bool IsKey(const COrdinata& f)
{
    return f.TipoInterpRaggio[0] == 0 && f.TipoInterpRaggio[1] == 0 && f.TipoInterpRaggio[2] == 0 &&
           f.TipoInterpRaggio[3] == 0 && f.TipoInterpOffsetYPuntoRaccordo == 0 && f.InterpSlantAngle == 0;
}

bool IsInterpolated(const COrdinata& f)
{
    return f.TipoInterpRaggio[0] == 2 && f.TipoInterpRaggio[1] == 2 && f.TipoInterpRaggio[2] == 2 &&
           f.TipoInterpRaggio[3] == 2 && f.TipoInterpOffsetYPuntoRaccordo == 2 && f.InterpSlantAngle == 1;
}
} // namespace

TEST_F(FormerQueries, InitialFormersAreEvenlySpacedWithKeyEnds)
{
    CProgetto p;
    // The former already in the list must go: five are expected afterwards, with Ids from 1.
    p.Formers.AddNew();
    // The first former stands 50 mm from the nose and the last 100 mm from the tail, at 900. Four
    // gaps share the 850 mm between them, 212.5 each, so the second is at 262.5, or 0.2625.
    p.Formers.CreateInitialFormers(5, 50, 100, 1);
    ASSERT_EQ(p.Formers.GetSize(), 5);
    const double expected[] = {0.05, 0.2625, 0.475, 0.6875, 0.9};
    for (int i = 0; i < 5; ++i)
    {
        const COrdinata& f = *p.Formers.GetAt(i);
        SCOPED_TRACE(i);
        EXPECT_NEAR(f.PosPerc, expected[i], 1e-12);
        EXPECT_EQ(f.Id, i + 1);
        EXPECT_EQ(f.m_RaggioPerc[0], 0.5);
        EXPECT_EQ(f.m_RaggioPerc[1], 0.25);
        EXPECT_EQ(f.m_RaggioPerc[2], 0.0);
        EXPECT_EQ(f.TipoRound0, 0);
        if (i == 0 || i == 4)
            EXPECT_TRUE(IsKey(f));
        else
            EXPECT_TRUE(IsInterpolated(f));
    }

    // A single former has no gaps to share out: it stands at the front distance, 250 of 1000, and
    // is a key former like the ends of a longer list.
    p.Formers.CreateInitialFormers(1, 250, 100, 0);
    EXPECT_EQ(Positions(p.Formers), std::vector<double>{0.25});
    EXPECT_TRUE(IsKey(*p.Formers.GetAt(0)));
    // A count of zero or less makes no formers, yet the one left by the call before must still be
    // cleared.
    for (int count : {0, -3})
    {
        p.Formers.CreateInitialFormers(count, 50, 100, 1);
        EXPECT_EQ(p.Formers.GetSize(), 0);
    }
}

TEST_F(FormerQueries, InitialFormerPresets)
{
    struct Case
    {
        int preset;
        int kind;
        double perc[4];
    };
    // Presets 2 and 3 differ in the first two radii, only 4 sets TipoOrdinata to 1, and 9 gives
    // the same as 0.
    for (const Case& c :
         {Case{0, 0, {0, 0, 0, 0}}, Case{2, 0, {0, 0, 0.5, 0.25}}, Case{3, 0, {0.5, 0.25, 0.5, 0.25}},
          Case{4, 1, {0, 0, 0, 0}}, Case{9, 0, {0, 0, 0, 0}}})
    {
        SCOPED_TRACE(c.preset);
        CProgetto p;
        p.Formers.CreateInitialFormers(3, 100, 100, c.preset);
        ASSERT_EQ(p.Formers.GetSize(), 3);
        const COrdinata& f = *p.Formers.GetAt(1);
        EXPECT_EQ(f.TipoOrdinata, c.kind);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(f.m_RaggioPerc[k], c.perc[k]) << k;
        EXPECT_TRUE(IsInterpolated(f));
    }
}

TEST_F(FormerQueries, CustomPresetIsComputedAtOnceOnTheBox)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    // The test calls no recompute afterwards: millimetre values, radii and outlines must be ready
    // when this returns. The formers stand at 0.1, 0.3 and 0.5, as the last is 500 mm from the
    // tail.
    p->Formers.CreateInitialFormers(3, 100, 500, 5);
    ASSERT_EQ(p->Formers.GetSize(), 3);
    // Every former of the preset is a key former; the middle one stands at 0.3.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(IsKey(*p->Formers.GetAt(i))) << i;
    const COrdinata& f = *p->Formers.GetAt(2);
    EXPECT_NEAR(f.PosPerc, 0.5, 1e-12);
    EXPECT_NEAR(f.PosMM, 500, 1e-9);
    EXPECT_NEAR(f.YUpperMM, 50, 1e-6);
    EXPECT_NEAR(f.YLowerMM, -50, 1e-6);
    // Radii 0 and 2 lie across and equal the half width of 40; radii 1 and 3 lie upright and equal
    // the 50 from the joint to the top or bottom. So each fillet fills its whole quarter.
    EXPECT_NEAR(f.RadiusMM[0], 40, 1e-6);
    EXPECT_NEAR(f.RadiusMM[2], 40, 1e-6);
    EXPECT_NEAR(f.RadiusMM[1], 50, 1e-6);
    EXPECT_NEAR(f.RadiusMM[3], 50, 1e-6);
    EXPECT_EQ(f.TipoRound0, 2);
    EXPECT_EQ(f.TipoRound1, 2);
    // The fillet of the whole quarter: up the side from the joint to the top's middle.
    ASSERT_EQ(f.Upper.GetSize(), 5);
    EXPECT_NEAR(f.Upper.GetAt(0)->pos.x, 40, 1e-6);
    EXPECT_NEAR(f.Upper.GetAt(0)->pos.y, 0, 1e-6);
    EXPECT_NEAR(f.Upper.GetAt(4)->pos.x, 0, 1e-6);
    EXPECT_NEAR(f.Upper.GetAt(4)->pos.y, 50, 1e-6);
    // Lower runs from the bottom's middle to the joint at (40, 0), where Upper begins, so the two
    // join into one continuous half outline.
    ASSERT_EQ(f.Lower.GetSize(), 5);
    EXPECT_NEAR(f.Lower.GetAt(0)->pos.x, 0, 1e-6);
    EXPECT_NEAR(f.Lower.GetAt(0)->pos.y, -50, 1e-6);
    EXPECT_NEAR(f.Lower.GetAt(4)->pos.x, 40, 1e-6);
    EXPECT_NEAR(f.Lower.GetAt(4)->pos.y, 0, 1e-6);
}

TEST_F(FormerQueries, ClampPositionKeepsAFormerBetweenItsNeighbours)
{
    struct Case
    {
        const char* name;
        int index;
        double moved, expected;
        const char* message;
    };
    // The limits are the neighbours' places, with 0 and 1 in their stead at the ends of the list.
    // A place equal to a limit counts as inside and gives no message; one that is not a number
    // goes to the lower limit, here 0.1.
    const Case cases[] = {
        {"before its predecessor", 2, 0.2, 0.3, "Former #3: Position out of range - Corrected"},
        {"past its successor", 1, 0.6, 0.5, "Former #2: Position out of range - Corrected"},
        {"first before the nose", 0, -0.1, 0.0, "Former #1: Position out of range - Corrected"},
        {"last past the tail", 3, 1.2, 1.0, "Former #4: Position out of range - Corrected"},
        {"far away", 3, 1e308, 1.0, "Former #4: Position out of range - Corrected"},
        {"not a number", 1, kNaN, 0.1, "Former #2: Position out of range - Corrected"},
        {"inside", 1, 0.35, 0.35, nullptr},
        {"on the predecessor", 2, 0.3, 0.3, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProgetto p;
        Fill(p, {0.1, 0.3, 0.5, 0.7});
        p.Formers.GetAt(c.index)->PosPerc = c.moved;
        p.Formers.ClampPosition(c.index);
        EXPECT_EQ(p.Formers.GetAt(c.index)->PosPerc, c.expected);
        if (c.message)
        {
            ASSERT_EQ(p.FormerMessages.GetSize(), 1);
            EXPECT_EQ(p.FormerMessages.GetAt(0), CString(c.message));
            // The former's own text has no number and ends in a space; the project's list gets the
            // numbered line.
            EXPECT_EQ(p.Formers.GetAt(c.index)->Messages, CString("Position out of range - Corrected "));
        }
        else
            EXPECT_EQ(p.FormerMessages.GetSize(), 0);
    }
    // Neighbours already out of order (the successor before the predecessor): wherever the
    // former was, it ends at its predecessor, never before it.
    for (const double moved : {0.5, 0.2, 0.7})
    {
        CProgetto q;
        Fill(q, {0.1, 0.6, moved, 0.4});
        // The allowed range is empty here, with a lower limit of 0.6 and an upper of 0.4. The
        // lower limit has to win: stopping 0.7 at 0.4 would put the former before its predecessor.
        q.Formers.ClampPosition(2);
        EXPECT_EQ(q.Formers.GetAt(2)->PosPerc, 0.6) << moved;
    }
    // Outside the list nothing moves and nothing is said.
    CProgetto p;
    Fill(p, {0.1, 0.3});
    p.Formers.ClampPosition(5);
    p.Formers.ClampPosition(-1);
    EXPECT_EQ(Positions(p.Formers), (std::vector<double>{0.1, 0.3}));
    EXPECT_EQ(p.FormerMessages.GetSize(), 0);
}

// A working copy of the formers (as the dense list of the previews) keeps the messages of its
// own recompute: the project's former of that index hears nothing.
TEST_F(FormerQueries, MessagesGoToTheListBeingComputed)
{
    CProgetto p;
    Fill(p, {0.1, 0.3, 0.5});
    COrdinate copy;
    copy.CopyFrom(p.Formers);
    // Through Owner the clamp on the copy reaches the project's FormerMessages. That list is
    // shared, while the text in Messages stays with the copy's former.
    copy.Owner = &p;
    copy.GetAt(1)->PosPerc = 0.9;
    copy.ClampPosition(1);
    EXPECT_EQ(copy.GetAt(1)->Messages, CString("Position out of range - Corrected "));
    EXPECT_EQ(p.Formers.GetAt(1)->Messages, CString(""));
    ASSERT_EQ(p.FormerMessages.GetSize(), 1);
    EXPECT_EQ(p.FormerMessages.GetAt(0), CString("Former #2: Position out of range - Corrected"));
    // A former's own checks post for the former checked.
    COrdinata loose;
    // This former is in no list. The index 0 passed with it matches one of the project's formers,
    // which must still stay without text.
    loose.Check(p, 0);
    EXPECT_FALSE(loose.Messages.IsEmpty()) << "no width, no height";
    EXPECT_EQ(p.Formers.GetAt(0)->Messages, CString(""));
}

TEST_F(FormerQueries, ClampRangeOrdersAndLimits)
{
    struct Case
    {
        int first, last, expectedFirst, expectedLast;
    };
    CProgetto p;
    Fill(p, {0.1, 0.3, 0.5, 0.7});
    // The pair is put in order and limited to 0 .. 3: 5 and 2 become 2 and 3, while -1 and -3,
    // both before the list, end as 0 and 0.
    for (const Case& c : {Case{5, 2, 2, 3}, Case{1, 2, 1, 2}, Case{-1, -3, 0, 0}, Case{-2, 9, 0, 3}})
    {
        int a = c.first, b = c.last;
        p.Formers.ClampRange(&a, &b);
        EXPECT_EQ(a, c.expectedFirst) << c.first << " " << c.last;
        EXPECT_EQ(b, c.expectedLast) << c.first << " " << c.last;
    }
}

TEST_F(FormerQueries, NeighboursAndFaces)
{
    CProgetto p;
    Fill(p, {0.1, 0.3, 0.5});
    p.Formers.GetAt(0)->SpessoreMM = 4;
    p.Formers.GetAt(1)->SpessoreMM = 2;
    p.Formers.GetAt(2)->SpessoreMM = 6;
    struct Case
    {
        int index;
        double prev, next, placement, front, rear;
    };
    // The first former's front face and the last one's rear face lie at their positions, so the
    // centres shift by half the thickness: 100 + 2 = 102 and 500 - 3 = 497. A middle former is
    // centred, 300 - 1 to 300 + 1.
    for (const Case& c : {Case{0, 0.0, 0.3, 102, 100, 104}, Case{1, 0.1, 0.5, 300, 299, 301},
                          Case{2, 0.3, 1.0, 497, 494, 500}})
    {
        SCOPED_TRACE(c.index);
        double prev = -1, next = -1;
        p.Formers.GetNeighbourPositions(c.index, &prev, &next);
        EXPECT_EQ(prev, c.prev);
        EXPECT_EQ(next, c.next);
        // The lookup by Id answers in millimetres, GetNeighbourPositions in fractions; the outer
        // limits 0 and 1 become 0 and 1000.
        p.Formers.GetNeighbourLimitsById(p.Formers.GetAt(c.index)->Id, &prev, &next);
        EXPECT_NEAR(prev, c.prev * 1000, 1e-9);
        EXPECT_NEAR(next, c.next * 1000, 1e-9);
        EXPECT_NEAR(p.Formers.GetPlacementX(c.index), c.placement, 1e-9);
        EXPECT_NEAR(p.Formers.GetFrontFaceX(c.index), c.front, 1e-9);
        EXPECT_NEAR(p.Formers.GetRearFaceX(c.index), c.rear, 1e-9);
    }
    // The -1 values show that a bad index or an unknown Id leaves the outputs untouched, so a
    // caller must set them beforehand.
    double prev = -1, next = -1;
    p.Formers.GetNeighbourPositions(3, &prev, &next);
    p.Formers.GetNeighbourLimitsMM(-1, &prev, &next);
    p.Formers.GetNeighbourLimitsById(99, &prev, &next);
    EXPECT_EQ(prev, -1);
    EXPECT_EQ(next, -1);
    for (int outside : {-1, 3})
    {
        EXPECT_EQ(p.Formers.GetPlacementX(outside), 0);
        EXPECT_EQ(p.Formers.GetFrontFaceX(outside), 0);
        EXPECT_EQ(p.Formers.GetRearFaceX(outside), 0);
    }
    // A single former counts as the first.
    CProgetto one;
    Fill(one, {0.2});
    // The centre lies half a thickness behind 200. Fill sets no thickness, so 201.5 rests on a new
    // former being 3 thick.
    EXPECT_NEAR(one.Formers.GetPlacementX(0), 201.5, 1e-9);
}

TEST_F(FormerQueries, KindsAndLowestPoint)
{
    CProgetto p;
    EXPECT_TRUE(p.Formers.AllElliptic());
    EXPECT_EQ(p.Formers.MaxAbsLowerY(), 0);
    Fill(p, {0.1, 0.3, 0.5});
    for (int i = 0; i < 3; ++i)
        p.Formers.GetAt(i)->TipoOrdinata = 1;
    p.Formers.GetAt(0)->YLowerMM = -30;
    p.Formers.GetAt(1)->YLowerMM = 12;
    // A YLowerMM that is not a number is passed over, so the result is the larger of 30 and 12.
    p.Formers.GetAt(2)->YLowerMM = kNaN;
    EXPECT_TRUE(p.Formers.AllElliptic());
    EXPECT_EQ(p.Formers.MaxAbsLowerY(), 30);
    p.Formers.GetAt(1)->TipoOrdinata = 0;
    EXPECT_FALSE(p.Formers.AllElliptic());
}

TEST_F(FormerQueries, ValuesAlongTheFuselage)
{
    CProgetto p;
    EXPECT_EQ(p.Formers.HalfWidthAt(300), 0);
    EXPECT_EQ(p.Formers.PlanAngleAt(300), 0);
    // Two formers at one station (300) between 100 and 500.
    Fill(p, {0.1, 0.3, 0.3, 0.5}, {10, 30, 50, 10}, {2, 4, 8, 6});
    struct Case
    {
        double x, halfWidth, slant, plan;
    };
    const double up = std::atan2(20, 200), down = std::atan2(-40, 200);
    // At 300 the first of the two formers counts, giving 30 and 4. Behind 300 the second takes
    // over, so 400 lies midway between 50 and 10 and gives 30. Outside the end formers their
    // values hold and the plan angle is 0, but exactly at 100 and 500 the adjoining slope still
    // counts.
    for (const Case& c : {Case{0, 10, 2, 0}, Case{50, 10, 2, 0}, Case{100, 10, 2, up}, Case{200, 20, 3, up},
                          Case{300, 30, 4, up}, Case{400, 30, 7, down}, Case{500, 10, 6, down},
                          Case{700, 10, 6, 0}, Case{-5, 10, 2, 0}})
    {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(p.Formers.HalfWidthAt(c.x), c.halfWidth, 1e-9);
        EXPECT_NEAR(p.Formers.SlantAngleAt(c.x), c.slant, 1e-9);
        EXPECT_NEAR(p.Formers.PlanAngleAt(c.x), c.plan, 1e-12);
    }
    EXPECT_EQ(p.Formers.HalfWidthAt(kNaN), 10);
}

TEST_F(FormerQueries, DevelopedLengthAlongTheTopView)
{
    struct Case
    {
        const char* name;
        std::vector<double> positions, halfWidths;
        double x, length;
    };
    // Lengths count from the first former, so 650 gives 550 and 50 gives -50, but exactly 0 gives
    // 0 and not -100. Past the last former the line goes on straight.
    const Case cases[] = {
        {"equal half widths", {0.1, 0.4, 0.8}, {10, 10, 10}, 650, 550},
        {"past the end", {0.1, 0.4, 0.8}, {10, 10, 10}, 900, 800},
        {"below the first", {0.1, 0.4}, {10, 10}, 50, -50},
        {"at the nose", {0.1, 0.4}, {10, 10}, 0, 0},
        // 3-4-5 triangles: 300 along, 400 across.
        {"sloped", {0.1, 0.4, 0.7}, {0, 400, 400}, 250, 250},
        {"sloped, beyond the slope", {0.1, 0.4, 0.7}, {0, 400, 400}, 500, 600},
        {"two at one station", {0.1, 0.4, 0.4, 0.7}, {0, 400, 10, 10}, 400, 500},
        {"two at one station, beyond", {0.1, 0.4, 0.4, 0.7}, {0, 400, 10, 10}, 500, 990},
        {"all at one station", {0.4, 0.4}, {0, 10}, 400, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProgetto p;
        Fill(p, c.positions, c.halfWidths);
        // With half widths 400 and 10 both at 400, the step across is 390 long. At the station
        // itself it is not yet counted, giving 500; at 500 it is: 500 + 390 + 100 = 990.
        const double s = p.Formers.GetDevelopedLength(c.x);
        EXPECT_NEAR(s, c.length, 1e-9);
        // The way back must end in a finite place too, even where formers share a station and a
        // segment has no length along the fuselage.
        EXPECT_TRUE(std::isfinite(p.Formers.PositionFromDevelopedLength(s)));
    }
}

TEST_F(FormerQueries, PositionFromDevelopedLength)
{
    CProgetto p;
    Fill(p, {0.1, 0.4, 0.7}, {0, 400, 400});
    // On the slope, 250 of 500 is half of 300 mm, so the place is 100 + 150 = 250. A length of
    // 1000 is 200 past the total of 800 and gives 700 + 200 = 900. Length 0 gives the nose, not
    // the first former at 100, to match GetDevelopedLength.
    struct Case
    {
        double s, x;
    };
    // The segments are 500 and 300 long.
    for (const Case& c :
         {Case{0, 0}, Case{250, 250}, Case{500, 400}, Case{650, 550}, Case{800, 700}, Case{1000, 900}})
        EXPECT_NEAR(p.Formers.PositionFromDevelopedLength(c.s), c.x, 1e-9) << c.s;
    EXPECT_NEAR(p.Formers.GetDevelopedLength(p.Formers.PositionFromDevelopedLength(650)), 650, 1e-9);
    // Nothing changed on the way.
    EXPECT_EQ(p.Formers.GetSize(), 3);
    EXPECT_EQ(p.Formers.GetAt(2)->PosMM, 700);

    // Two formers at one place.
    CProgetto q;
    Fill(q, {0.4, 0.4, 0.6}, {10, 10, 10});
    // The first segment has no length and must be passed over without dividing by it; the 100 then
    // falls in the second segment, 400 + 100 = 500.
    EXPECT_NEAR(q.Formers.PositionFromDevelopedLength(100), 500, 1e-9);
}

TEST_F(FormerQueries, PropagateInterpTypesToTheStartOfTheRun)
{
    CProgetto p;
    Fill(p, {0.1, 0.2, 0.3, 0.4, 0.5});
    auto kinds = [&](int k)
    {
        std::vector<int> out;
        for (int i = 0; i < 5; ++i)
            out.push_back(p.Formers.GetAt(i)->TipoInterpRaggio[k]);
        return out;
    };
    // Radius 0: key at 0, run 1..3 with kind 2, the edited former 3 set to 3.
    const int start[4][5] = {{0, 2, 2, 3, 0}, {0, 0, 1, 1, 0}, {0, 2, 2, 0, 0}, {2, 2, 2, 1, 0}};
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < 4; ++k)
            p.Formers.GetAt(i)->TipoInterpRaggio[k] = start[k][i];
    p.Formers.GetAt(0)->TipoInterpOffsetYPuntoRaccordo = 0;
    p.Formers.GetAt(1)->TipoInterpOffsetYPuntoRaccordo = 1;
    p.Formers.GetAt(2)->TipoInterpOffsetYPuntoRaccordo = 1;
    p.Formers.GetAt(3)->TipoInterpOffsetYPuntoRaccordo = 2;
    // From the edited former the search goes back to the nearest key former, and the one just
    // after that key takes the edited kind. For radius 0 this is index 1, which turns from 2 to 3,
    // while index 2 in between keeps its 2.
    p.Formers.PropagateInterpTypes(3);
    EXPECT_EQ(kinds(0), (std::vector<int>{0, 3, 2, 3, 0}));
    EXPECT_EQ(kinds(1), (std::vector<int>{0, 0, 1, 1, 0}))
        << "the run starts at the edited former's neighbour";
    EXPECT_EQ(kinds(2), (std::vector<int>{0, 2, 2, 0, 0})) << "a key former changes nothing";
    EXPECT_EQ(kinds(3), (std::vector<int>{2, 2, 2, 1, 0})) << "no key former before";
    EXPECT_EQ(p.Formers.GetAt(1)->TipoInterpOffsetYPuntoRaccordo, 2);
    // Below index 2 and outside the list nothing happens.
    for (int index : {1, 0, -1, 5})
    {
        // The call above left a 3 here, so the run is put back before each index is tried.
        p.Formers.GetAt(1)->TipoInterpRaggio[0] = 2;
        p.Formers.PropagateInterpTypes(index);
        EXPECT_EQ(kinds(0), (std::vector<int>{0, 2, 2, 3, 0})) << index;
    }
}

TEST_F(FormerQueries, BackgroundImagesAreBackedUpAndRestored)
{
    fs::create_directories(dir.file("work"));
    g_strProjectWorkFolder = (dir.file("work") + "/").c_str();
    CProgetto p;
    Fill(p, {0.1, 0.3});
    WriteWholeFile(dir.file("work/BackImOrdId1.gif"), "first");
    p.Formers.BackupFormerImages();
    EXPECT_EQ(ReadWholeFile(dir.file("work/TempBackImOrdId1.gif")), "first");
    // Image files go by the former's Id. The second former has none, which must neither stop the
    // backup nor leave a file behind.
    EXPECT_FALSE(fs::exists(dir.file("work/TempBackImOrdId2.gif")));
    WriteWholeFile(dir.file("work/BackImOrdId1.gif"), "edited");
    p.Formers.RestoreFormerImages();
    EXPECT_EQ(ReadWholeFile(dir.file("work/BackImOrdId1.gif")), "first");
    EXPECT_FALSE(fs::exists(dir.file("work/BackImOrdId2.gif")));
}

TEST_F(FormerQueries, CheckAllReportsEachFormerWithItsIndex)
{
    CProgetto p;
    const double halfWidths[3] = {40, 0, 40};
    for (double w : halfWidths)
    {
        COrdinata* f = p.Formers.AddNew();
        // All three get the same lower and upper edges, -50 and 50. Only the second has no width,
        // so one message is expected, with the number index + 1 = 2.
        SetRounded(f, p, w, -50, 50);
        f->InterpControlPoints = 0;
    }
    p.Formers.CheckAll();
    EXPECT_EQ(p.Formers.GetAt(0)->HasError, 0);
    EXPECT_EQ(p.Formers.GetAt(1)->HasError, 1);
    EXPECT_EQ(p.Formers.GetAt(2)->HasError, 0);
    ASSERT_EQ(p.FormerMessages.GetSize(), 1);
    EXPECT_EQ(p.FormerMessages.GetAt(0), CString("Former #2: Former has null Width"));
}

TEST_F(FormerQueries, InnerSectionsStopAtTheFirstFailure)
{
    CProgetto p;
    EXPECT_TRUE(p.Formers.BuildInnerSections());
    // Formers without sheeting lines have no inner section.
    Fill(p, {0.1, 0.3});
    // This vertex is a marker. The first former already fails, so the second must not be reached,
    // and its single vertex is still there afterwards.
    p.Formers.GetAt(1)->InnerSection.AddVertex(1, 2, 1);
    EXPECT_FALSE(p.Formers.BuildInnerSections());
    EXPECT_EQ(p.Formers.GetAt(0)->InnerSection.GetSize(), 0);
    EXPECT_EQ(p.Formers.GetAt(1)->InnerSection.GetSize(), 1);
}

// Lists of formers at one station, at places that are not numbers or out of all measure, of
// negative thickness, and projects of no length: every query ends.
TEST_F(FormerQueries, BadListsEnd)
{
    CProgetto same;
    for (int i = 0; i < 10000; ++i)
    {
        COrdinata* f = same.Formers.AddNew();
        f->PosPerc = 0.5;
        f->UpdatePosMM(same);
        f->HalfWidthMM = i % 2 ? 10 : 20;
    }
    for (double x : {0.0, 250.0, 500.0, 750.0})
    {
        SCOPED_TRACE(x);
        EXPECT_TRUE(std::isfinite(same.Formers.GetDevelopedLength(x)));
        EXPECT_TRUE(std::isfinite(same.Formers.PositionFromDevelopedLength(x)));
        EXPECT_TRUE(std::isfinite(same.Formers.HalfWidthAt(x)));
        EXPECT_TRUE(std::isfinite(same.Formers.PlanAngleAt(x)));
    }
    // At the last station the last former's value counts: index 9999 has 10, while index 0 at the
    // same place has 20.
    EXPECT_EQ(same.Formers.HalfWidthAt(500), 10);
    // Both neighbours stand at 0.5 as well, and a place on the limit is inside, so nothing is
    // corrected or said.
    same.Formers.ClampPosition(5000);
    EXPECT_EQ(same.FormerMessages.GetSize(), 0);

    CProgetto bad;
    Fill(bad, {kNaN, 0.2, 1e308, -0.5}, {10, kNaN, 1e308, -5});
    bad.Formers.GetAt(1)->SpessoreMM = -3;
    // No results are compared in this loop; the calls only have to return.
    for (double x : {kNaN, -1.0, 100.0, 1e308})
    {
        bad.Formers.GetDevelopedLength(x);
        bad.Formers.PositionFromDevelopedLength(x);
        bad.Formers.HalfWidthAt(x);
        bad.Formers.SlantAngleAt(x);
        bad.Formers.PlanAngleAt(x);
    }
    // A negative thickness is used as it stands: 200 - (-3) / 2 = 201.5.
    EXPECT_NEAR(bad.Formers.GetFrontFaceX(1), 201.5, 1e-9);
    // Running from the front lets each clamp see its predecessor already corrected. Former 0 goes
    // to 0, former 1 is inside and says nothing, former 2 is held at 0.2, and former 3 at the 0.2
    // just given to former 2.
    for (int i = 0; i < 4; ++i)
        bad.Formers.ClampPosition(i);
    // Each clamp keeps its former not before its predecessor: the list ends in order.
    EXPECT_EQ(Positions(bad.Formers), (std::vector<double>{0.0, 0.2, 0.2, 0.2}));
    ASSERT_EQ(bad.FormerMessages.GetSize(), 3);
    EXPECT_EQ(bad.FormerMessages.GetAt(0), CString("Former #1: Position out of range - Corrected"));
    EXPECT_EQ(bad.FormerMessages.GetAt(1), CString("Former #3: Position out of range - Corrected"));
    EXPECT_EQ(bad.FormerMessages.GetAt(2), CString("Former #4: Position out of range - Corrected"));

    for (double length : {0.0, -1000.0, kNaN})
    {
        CProgetto p;
        p.LunghezzaMM = length;
        // Without a usable length the distances 50 and 100 cannot become fractions; the expected
        // places ignore them and spread the three formers evenly from 0 to 1.
        p.Formers.CreateInitialFormers(3, 50, 100, 0);
        EXPECT_EQ(Positions(p.Formers), (std::vector<double>{0, 0.5, 1.0})) << length;
    }
}
