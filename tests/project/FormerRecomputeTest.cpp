// The recompute of a former list: dimensions from the outlines, the key formers, the
// interpolated slants, joints, radii and corner curves, the checks and hostile lists.
#include "BoxFixture.h"

#include "core/Globals.h"
#include "core/RectD.h"
#include "project/Ordinata.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Serves twice: as hostile input, and as the mark in JointCase::wantJoints for a former whose
// joint is not checked.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
using Lines = std::vector<std::string>;

// Replaces whatever the curves held with a single polyline through the points, so a test can call
// it again to reshape an outline that FlatBox set. The list must hold at least one point, because
// the first is read before the loop.
void Outline(CGVKCurves* c, std::initializer_list<GeoPoint> points)
{
    c->DeleteContents();
    CCadObject* o = c->AddNew();
    o->BeginPolyline(points.begin()->x, points.begin()->y);
    for (auto it = points.begin() + 1; it != points.end(); ++it)
        o->AppendPoint(it->x, it->y);
    // The extents are recomputed after the last point is in, since they have to cover the whole
    // polyline.
    c->RecalcExtents(FALSE);
}

// Rendered outlines of a box 100 high and 80 wide along the whole length.
void FlatBox(CProgetto& p)
{
    // The outlines run from 0 to 1000, so a PosPerc of 0.1 stands at 100 mm and expected positions
    // can be read off as thousandths.
    Outline(&p.SideUpperCurves, {{0, 50}, {1000, 50}});
    Outline(&p.SideLowerCurves, {{0, -50}, {1000, -50}});
    Outline(&p.TopRightCurves, {{0, 40}, {1000, 40}});
    Outline(&p.TopLeftCurves, {{0, -40}, {1000, -40}});
}

// Appends a former and hands back a reference into the list. Tests keep such references while
// adding more formers, so the list has to leave its records at fixed addresses as it grows.
// Formers stand in call order, which is why callers pass their positions in ascending order.
COrdinata& Add(CProgetto& p, double pos, int kind = 0)
{
    COrdinata& f = *p.Formers.AddNew();
    f.PosPerc = pos;
    f.TipoOrdinata = kind;
    return f;
}

// Copies the project's message list into plain strings, so that one comparison checks the texts,
// their order and their number together.
Lines Messages(const CProgetto& p)
{
    Lines out;
    for (int i = 0; i < p.FormerMessages.GetSize(); ++i)
        out.push_back(p.FormerMessages.GetAt(i).str());
    return out;
}

class FormerRecompute : public BoxProjectTest
{
protected:
    // Opens the box project and builds the rendered outlines, which Recompute needs for its
    // dimensions. The result is null when opening fails, so callers assert on it first. A failed
    // outline build is recorded as a failure but still returns the project.
    std::unique_ptr<CProgetto> LoadBox()
    {
        auto p = OpenBox();
        if (p)
        {
            EXPECT_TRUE(p->CreaCurveRenderedOutlines(false));
        }
        return p;
    }
};
} // namespace

TEST_F(FormerRecompute, BoxFormersTakeTheirSectionsFromTheOutlines)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    ASSERT_EQ(p->Formers.GetSize(), 5);
    // Old text is planted on the formers and in the project's list. The empty messages checked at
    // the end then prove that a run clears both places.
    for (int i = 0; i < 5; ++i)
        p->Formers.GetAt(i)->Messages = "stale";
    p->FormerMessages.Add("stale");
    // An index of -1 means that no former was edited, unlike in EditedPosition, which passes the
    // one it moved. TRUE asks for the corner work too; CornersOffKeepTheInBetweenValues shows what
    // FALSE leaves alone.
    EXPECT_TRUE(p->Formers.Recompute(-1, TRUE));
    struct Want
    {
        double pos, upper, lower, halfWidth;
    };
    // Nose and tail 100 long, rising from the axis to 50 up and down and 40 to the side.
    const Want want[5] = {
        {50, 25, -25, 20}, {100, 50, -50, 40}, {500, 50, -50, 40}, {900, 50, -50, 40}, {950, 25, -25, 20}};
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        const COrdinata& f = *p->Formers.GetAt(i);
        // The first former stands at 50, half way along the nose, so it has half the full section:
        // 25 up, 25 down and 20 to the side. The last one mirrors it in the tail.
        EXPECT_NEAR(f.PosMM, want[i].pos, 1e-9);
        EXPECT_NEAR(f.YUpperMM, want[i].upper, 1e-9);
        EXPECT_NEAR(f.YLowerMM, want[i].lower, 1e-9);
        EXPECT_NEAR(f.HalfWidthMM, want[i].halfWidth, 1e-9);
        EXPECT_NEAR(f.HeightMM, want[i].upper - want[i].lower, 1e-9);
        // Without a slant the sides are upright, so the half widths at the top and the bottom
        // equal the one at the axis.
        EXPECT_NEAR(f.HalfWidthUpperMM, want[i].halfWidth, 1e-9);
        EXPECT_NEAR(f.HalfWidthLowerMM, want[i].halfWidth, 1e-9);
        EXPECT_EQ(f.CornerPoints.GetSize(), 4);
        EXPECT_EQ(f.HasError, 0);
        EXPECT_EQ(f.Messages, CString(""));
        // Both flags are set although no custom curve is checked here: they say that the key lists
        // of the two radii at a corner pair up.
        EXPECT_EQ(f.InterpolatedUpper, 1);
        EXPECT_EQ(f.InterpolatedLower, 1);
        // The file interpolates the slant; the ends become its keys.
        EXPECT_EQ(f.InterpSlantAngle, i == 0 || i == 4 ? 0 : 1);
    }
    EXPECT_EQ(Messages(*p), Lines{});
}

TEST_F(FormerRecompute, EmptyListIsLeftAlone)
{
    // The project has no outlines either, so the run must succeed without needing them. The old
    // message still goes, even with no former to work on.
    CProgetto p;
    p.FormerMessages.Add("old");
    EXPECT_TRUE(p.Formers.Recompute(-1, TRUE));
    EXPECT_EQ(p.Formers.GetSize(), 0);
    EXPECT_EQ(Messages(p), Lines{});
}

// One former is the first and the last: every value is its own; its Y radii set on it and
// summing to 1.3 are shared out and reported once.
TEST_F(FormerRecompute, OneFormerIsAKeyForEverything)
{
    CProgetto p;
    FlatBox(p);
    COrdinata& f = Add(p, 0.5);
    // Each interpolation kind starts out non-zero, so the zeros checked below can only come from
    // the run turning the lone former into a key.
    for (int& k : f.TipoInterpRaggio)
        k = 3;
    f.InterpSlantAngle = 1;
    f.TipoInterpOffsetYPuntoRaccordo = 2;
    // Entries 1 and 3 are the upper and lower Y radii as fractions of the height. Together they
    // ask for 1.3 heights, so each is divided by 1.3.
    f.m_RaggioPerc[1] = 0.7;
    f.m_RaggioPerc[3] = 0.6;
    EXPECT_TRUE(p.Formers.Recompute(-1, TRUE));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(f.TipoInterpRaggio[k], 0);
    EXPECT_EQ(f.InterpSlantAngle, 0);
    EXPECT_EQ(f.TipoInterpOffsetYPuntoRaccordo, 0);
    EXPECT_NEAR(f.m_RaggioPerc[1], 0.7 / 1.3, 1e-12);
    EXPECT_NEAR(f.m_RaggioPerc[3], 0.6 / 1.3, 1e-12);
    EXPECT_NEAR(f.m_RaggioPerc[1], 0.5385, 1e-4);
    EXPECT_NEAR(f.m_RaggioPerc[3], 0.4615, 1e-4);
    // With a height of 100 the radii become 53.85 and 46.15 mm, which fill the side exactly. The
    // millimetre values must be derived after the fractions are corrected, or they would stay at
    // 70 and 60.
    EXPECT_NEAR(f.RadiusMM[1], 70 / 1.3, 1e-9);
    EXPECT_NEAR(f.RadiusMM[3], 60 / 1.3, 1e-9);
    // The project's line carries the former's number, counted from 1. The former's own text has no
    // number and ends in a space, because further messages are appended to the same string.
    EXPECT_EQ(Messages(p), Lines{"Former #1: Y filletting values sum too large - Corrected"});
    EXPECT_EQ(f.Messages, CString("Y filletting values sum too large - Corrected "));
}

// Corrections still happen with collecting off, and no former keeps a message.
TEST_F(FormerRecompute, CollectingOffStillCorrects)
{
    CProgetto p;
    FlatBox(p);
    COrdinata& f = Add(p, 0.5);
    f.m_RaggioPerc[1] = 0.7;
    f.m_RaggioPerc[3] = 0.6;
    f.RadiusMM[0] = 99;
    // The switch sits on the project, not on the list, so it governs the recompute of whichever
    // list belongs to that project.
    p.CollectFormerMessages = 0;
    EXPECT_TRUE(p.Formers.Recompute(-1, TRUE));
    EXPECT_NEAR(f.m_RaggioPerc[1], 0.7 / 1.3, 1e-12);
    EXPECT_NEAR(f.m_RaggioPerc[3], 0.6 / 1.3, 1e-12);
    EXPECT_EQ(f.Messages, CString(""));
    // With collecting off a text may still reach the project's list, but without the former's
    // number. The check therefore looks for the prefix and does not demand an empty list.
    for (const std::string& line : Messages(p))
        EXPECT_EQ(line.find("Former #"), std::string::npos) << line;
}

namespace
{
// The vectors run parallel, one entry per former. The test walks them by the length of positions,
// so slants and interp must be at least as long.
struct SlantCase
{
    const char* name;
    std::vector<double> positions;
    std::vector<double> slants;
    // A 0 makes the former a key with its own slant, a 1 lets it be interpolated. The first and
    // last formers become keys whatever stands here.
    std::vector<int> interp;
    std::vector<double> want;
};

class SlantRun : public ProjectTest, public testing::WithParamInterface<SlantCase>
{
};
} // namespace

TEST_P(SlantRun, LinearInTheIndexBetweenKeys)
{
    const SlantCase& c = GetParam();
    CProgetto p;
    FlatBox(p);
    for (size_t i = 0; i < c.positions.size(); ++i)
    {
        COrdinata& f = Add(p, c.positions[i]);
        // Values given to in-between formers, such as the 33 in the first case, are decoys that
        // the interpolation has to overwrite.
        f.SlantAngle = c.slants[i];
        f.InterpSlantAngle = c.interp[i];
    }
    EXPECT_TRUE(p.Formers.Recompute(-1, TRUE));
    for (size_t i = 0; i < c.want.size(); ++i)
    {
        const COrdinata& f = *p.Formers.GetAt(static_cast<int>(i));
        // A slant of 10 degrees, for example, widens the top from 40 to 40 + 0.1763 x 50 = 48.82,
        // so the corners must be computed after the slant is interpolated.
        EXPECT_NEAR(f.SlantAngle, c.want[i], 1e-9) << i;
        // The corners follow the slant: 40 + tan(s) x 50 at the top.
        EXPECT_NEAR(f.HalfWidthUpperMM, 40 + std::tan(c.want[i] * M_PI / 180) * 50, 1e-9) << i;
    }
    EXPECT_EQ(Messages(p), Lines{});
}

// In indexNotPosition the slant climbs from 0 to 20 in four equal steps of 5 although the stations
// are unevenly spaced. In twoRuns the former at index 2 is a key, so the values rise from 0 to 20
// before it and fall to -20 after it, giving 10 and 0 half way.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlantRun,
    testing::Values(
        SlantCase{"zeroAnyTwenty", {0.1, 0.7, 0.9}, {0, 33, 20}, {0, 1, 0}, {0, 10, 20}},
        SlantCase{"indexNotPosition",
                  {0.1, 0.15, 0.2, 0.8, 0.9},
                  {0, 1, 2, 3, 20},
                  {1, 1, 1, 1, 1},
                  {0, 5, 10, 15, 20}},
        SlantCase{
            "twoRuns", {0.1, 0.2, 0.3, 0.4, 0.5}, {0, 9, 20, 9, -20}, {1, 1, 0, 1, 1}, {0, 10, 20, 0, -20}},
        // 30 is past the section's 38.66 only at the interpolated ones: none.
        SlantCase{"neighboursKeys", {0.1, 0.5}, {30, -30}, {1, 1}, {30, -30}}),
    [](const auto& info) { return std::string(info.param.name); });

// An interpolated slant beyond what the section allows is cut back without a message.
TEST_F(FormerRecompute, InterpolatedSlantIsLimitedSilently)
{
    CProgetto p;
    FlatBox(p);
    // The right side is pinched to a half width of 10 at the middle former, while the keys still
    // have 40. Their 30 degrees fit, since the limit there is atan(40 / 50), about 38.66.
    Outline(&p.TopRightCurves, {{0, 40}, {400, 40}, {500, 10}, {600, 40}, {1000, 40}});
    Add(p, 0.1).SlantAngle = 30;
    Add(p, 0.5);
    Add(p, 0.9).SlantAngle = 30;
    EXPECT_TRUE(p.Formers.Recompute(-1, TRUE));
    // Interpolating between 30 and 30 gives 30, but the pinched section allows atan(10 / 50),
    // about 11.31 degrees. KeySlantIsLimitedByTheNewSection covers a slant set on a key, where the
    // same cut is reported.
    EXPECT_NEAR(p.Formers.GetAt(1)->SlantAngle, std::atan(10.0 / 50) * 180 / M_PI, 1e-9);
    EXPECT_EQ(Messages(p), Lines{});
}

namespace
{
// One list of formers with the joints expected of it. The vectors run parallel by former index.
struct JointCase
{
    const char* name;
    // When set, the top outline drops to 15 around 200 mm, below the joint of 20 that
    // interpolation gives there.
    bool dip;
    // Positions, kinds (1 elliptic), joint interpolation kinds and joint fractions.
    std::vector<double> positions;
    // Elliptic formers that are not interpolated act as the keys. A standard former is no key,
    // even with an interpolation kind of 0.
    std::vector<int> kinds;
    std::vector<int> interp;
    std::vector<double> percs;
    // NaN skips the former, for those that lie outside the keys and have no joint to check.
    std::vector<double> wantJoints;
    Lines messages;
};

class JointRun : public ProjectTest, public testing::WithParamInterface<JointCase>
{
};
} // namespace

TEST_P(JointRun, JointHeightsBetweenEllipticKeys)
{
    const JointCase& c = GetParam();
    CProgetto p;
    FlatBox(p);
    if (c.dip)
        Outline(&p.SideUpperCurves, {{0, 50}, {150, 50}, {200, 15}, {250, 50}, {1000, 50}});
    // The curve is changed before the formers are added and recomputed, so they take their section
    // from the dipped outline.
    for (size_t i = 0; i < c.positions.size(); ++i)
    {
        COrdinata& f = Add(p, c.positions[i], c.kinds[i]);
        f.TipoInterpOffsetYPuntoRaccordo = c.interp[i];
        f.OffsetYPuntoRaccordoPerc = c.percs[i];
        // A preset that is visible if the run leaves a joint alone. In oneKeyOnly the interpolated
        // former has no second key and ends at 25, which is also its fraction 0.25 of the height
        // 100.
        f.YJointMM = 25;
    }
    EXPECT_TRUE(p.Formers.Recompute(-1, TRUE));
    for (size_t i = 0; i < c.wantJoints.size(); ++i)
    {
        const COrdinata& f = *p.Formers.GetAt(static_cast<int>(i));
        if (std::isnan(c.wantJoints[i]))
            continue;
        EXPECT_NEAR(f.YJointMM, c.wantJoints[i], 1e-6) << i;
        // The fraction and the semi-axis are checked on elliptic formers alone. For a joint of 10
        // in the flat box they are 10 / 100 = 0.1 and 50 - 10 = 40. At the dip the height is 65,
        // so the joint of 15 gives 15 / 65 and an upper semi-axis of 0.
        if (f.TipoOrdinata == 1)
        {
            EXPECT_NEAR(f.OffsetYPuntoRaccordoPerc, c.wantJoints[i] / f.HeightMM, 1e-6) << i;
            EXPECT_NEAR(f.SemiAxisUpperMM, f.YUpperMM - c.wantJoints[i], 1e-6) << i;
        }
    }
    EXPECT_EQ(Messages(p), c.messages);
}

// Fractions 0.1 and 0.3 of the height 100 put the key joints at 10 and 30. Unlike the slant, the
// joint follows the position: at 250 mm, between keys at 100 and 300, it is 10 + 20 x 150 / 200 =
// 25. Kinds 1 and 2 agree here because the keys lie on a straight line.
INSTANTIATE_TEST_SUITE_P(
    Cases, JointRun,
    testing::Values(
        JointCase{"straight", false, {0.1, 0.2, 0.3}, {1, 1, 1}, {0, 1, 0}, {0.1, 0, 0.3}, {10, 20, 30}, {}},
        JointCase{
            "curveOfTwo", false, {0.1, 0.2, 0.3}, {1, 1, 1}, {0, 2, 0}, {0.1, 0, 0.3}, {10, 20, 30}, {}},
        JointCase{"curveOfThree",
                  false,
                  {0.1, 0.2, 0.3, 0.4, 0.5},
                  {1, 1, 1, 1, 1},
                  {0, 2, 0, 2, 0},
                  {0.1, 0, 0.3, 0, 0.5},
                  {10, 20, 30, 40, 50},
                  {}},
        JointCase{"kindOfTheFirstInBetween",
                  false,
                  {0.1, 0.2, 0.25, 0.3},
                  {1, 1, 1, 1},
                  {0, 1, 2, 0},
                  {0.1, 0, 0, 0.3},
                  {10, 20, 25, 30},
                  {}},
        // A standard former between takes the joint too, without a report.
        JointCase{
            "standardBetween", false, {0.1, 0.2, 0.3}, {1, 0, 1}, {0, 1, 0}, {0.1, 0, 0.3}, {10, 20, 30}, {}},
        JointCase{"limitedToItsTop",
                  true,
                  {0.1, 0.2, 0.3},
                  {1, 1, 1},
                  {0, 1, 0},
                  {0.1, 0, 0.3},
                  {10, 15, 30},
                  {"Former #2: Offset Y value too large - corrected"}},
        JointCase{"standardLimitedSilently",
                  true,
                  {0.1, 0.2, 0.3},
                  {1, 0, 1},
                  {0, 1, 0},
                  {0.1, 0, 0.3},
                  {10, 15, 30},
                  {}},
        JointCase{"oneKeyOnly",
                  false,
                  {0.1, 0.2, 0.3, 0.4},
                  {0, 1, 1, 0},
                  {0, 0, 1, 0},
                  {0, 0.1, 0.25, 0},
                  {kNaN, 10, 25, kNaN},
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace
{
// Varies nothing but the interpolation kind of the middle former's upper X radius. The expected
// values are the radius in mm and its fraction of the half width there.
struct RadiusCase
{
    const char* name;
    int kind;
    double wantRadius, wantPerc;
    Lines messages;
};

class RadiusRun : public ProjectTest, public testing::WithParamInterface<RadiusCase>
{
};
} // namespace

// Half widths 20, 60 and 20 at 100, 500 and 900; upper X radii set to 0.25 and 0.75 of them
// at the ends.
TEST_P(RadiusRun, InterpolationKinds)
{
    const RadiusCase& c = GetParam();
    CProgetto p;
    FlatBox(p);
    // The half width grows by 0.1 per mm from 10 at the nose, so it is 20 at 100 and 60 at 500. An
    // outline that varies is needed here, or the kinds would give the same radius.
    Outline(&p.TopRightCurves, {{0, 10}, {500, 60}, {1000, 10}});
    Add(p, 0.1).m_RaggioPerc[0] = 0.25;
    COrdinata& mid = Add(p, 0.5);
    mid.TipoInterpRaggio[0] = c.kind;
    // The middle former's own 0.4 would make a radius of 24. The interpolating kinds have to
    // overwrite it, and kind 0 has to keep it.
    mid.m_RaggioPerc[0] = 0.4;
    Add(p, 0.9).m_RaggioPerc[0] = 0.75;
    EXPECT_TRUE(p.Formers.Recompute(-1, TRUE));
    // The ends are keys with 0.25 x 20 = 5 and 0.75 x 20 = 15. These are the radii that the middle
    // one is interpolated from.
    EXPECT_NEAR(p.Formers.GetAt(0)->RadiusMM[0], 5, 1e-9);
    EXPECT_NEAR(p.Formers.GetAt(2)->RadiusMM[0], 15, 1e-9);
    EXPECT_NEAR(mid.RadiusMM[0], c.wantRadius, 1e-9);
    EXPECT_NEAR(mid.m_RaggioPerc[0], c.wantPerc, 1e-12);
    EXPECT_EQ(Messages(p), c.messages);
}

// The middle former is half way, so each kind averages something else: the set-backs for kind 1,
// the radii 5 and 15 for kind 2, the fractions 0.25 and 0.75 for kind 3. With kind 0 it is a key
// for the X radius but not for the Y radius of the same corner, so the corner curve cannot be
// interpolated and a warning follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, RadiusRun,
    testing::Values(
        // Set-backs 15 and 5 from the side: 10 at the middle, 60 - 10.
        RadiusCase{"followsTheOutline", 1, 50, 50.0 / 60, {}},
        RadiusCase{"linearRadius", 2, 10, 10.0 / 60, {}}, RadiusCase{"linearFraction", 3, 30, 0.5, {}},
        // Its upper key lists no longer pair up.
        RadiusCase{"keyOfItsOwn",
                   0,
                   24,
                   0.4,
                   {"Former #2: Warning: cannot apply Upper control points interpolation"}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace
{
// Three stations, of which the outer two are the keys, and the radius expected at the middle one.
struct CloseKeysCase
{
    const char* name;
    double positions[3];
    double wantRadius;
};

class CloseKeys : public ProjectTest, public testing::WithParamInterface<CloseKeysCase>
{
};
} // namespace

// Keys closer than 0.01 mm interpolate over 0.01: radii 4 and 20 of the half width 40.
TEST_P(CloseKeys, DivideByAtLeastAHundredth)
{
    const CloseKeysCase& c = GetParam();
    CProgetto p;
    FlatBox(p);
    // On the half width of 40 the key fractions 0.1 and 0.5 are radii of 4 and 20, a difference of
    // 16.
    Add(p, c.positions[0]).m_RaggioPerc[0] = 0.1;
    COrdinata& mid = Add(p, c.positions[1]);
    Add(p, c.positions[2]).m_RaggioPerc[0] = 0.5;
    EXPECT_TRUE(p.Formers.Recompute(-1, TRUE));
    // The lower bound on the divisor keeps coinciding stations from dividing by zero. For
    // oneStation the distance is 0, which leaves the first key's 4. In farApart the bound plays no
    // part: 4 + 16 x 400 / 800 = 12.
    EXPECT_NEAR(mid.RadiusMM[0], c.wantRadius, 1e-6);
    EXPECT_NEAR(mid.m_RaggioPerc[0], c.wantRadius / 40, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Cases, CloseKeys,
                         testing::Values(
                             // 0.001 mm apart, the middle one half way: 4 + 0.0005 x 16 / 0.01.
                             CloseKeysCase{"thousandthApart", {0.5, 0.5000005, 0.500001}, 4.8},
                             CloseKeysCase{"oneStation", {0.5, 0.5, 0.5}, 4},
                             CloseKeysCase{"farApart", {0.1, 0.5, 0.9}, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormerRecompute, CornersOffKeepTheInBetweenValues)
{
    CProgetto p;
    FlatBox(p);
    Outline(&p.TopRightCurves, {{0, 10}, {500, 60}, {1000, 10}});
    Add(p, 0.1).m_RaggioPerc[0] = 0.25;
    COrdinata& mid = Add(p, 0.5);
    // With the corner work on, the default kind would interpolate this radius to 10. Keeping 0.3
    // shows that the step was skipped.
    mid.m_RaggioPerc[0] = 0.3;
    // The two flags start with different values, so a run that set or cleared both of them would
    // be noticed.
    mid.InterpolatedUpper = 1;
    mid.InterpolatedLower = 0;
    mid.InterpControlPoints = 0;
    Add(p, 0.9).m_RaggioPerc[0] = 0.75;
    // The keys get custom curves that are ready to be passed on, so the middle former's empty
    // curve and fillet rounding are a real result.
    for (int i : {0, 2})
    {
        CControlPoints& c = p.Formers.GetAt(i)->Upper;
        c.Add()->norm = V(0, 0);
        c.Add()->norm = V(0.5, 0.5);
        c.Add()->norm = V(1, 1);
        p.Formers.GetAt(i)->TipoRound0 = 2;
    }
    EXPECT_TRUE(p.Formers.Recompute(-1, FALSE));
    // The dimensions still come from the outlines, and the radius in mm follows them: 0.3 x 60 =
    // 18.
    EXPECT_NEAR(mid.HalfWidthMM, 60, 1e-9);
    EXPECT_NEAR(mid.m_RaggioPerc[0], 0.3, 1e-12);
    EXPECT_NEAR(mid.RadiusMM[0], 18, 1e-9);
    EXPECT_EQ(mid.Upper.GetSize(), 0);
    EXPECT_EQ(mid.TipoRound0, 0);
    EXPECT_EQ(mid.InterpolatedUpper, 1);
    EXPECT_EQ(mid.InterpolatedLower, 0);
}

namespace
{
// A corner point in normalised coordinates, running from (0, 0) to (1, 1).
struct CurvePoint
{
    double x, y;
    // In these cases type 1 is a tangent point and type 2 a through point.
    int type;
    // One number stands for all four tangent components, so blending them can be checked on any of
    // them.
    double tangent;
};

// Clears the curve first, so an empty list leaves the former without one.
void SetCurve(CControlPoints* c, const std::vector<CurvePoint>& points)
{
    c->Clear();
    for (const CurvePoint& q : points)
    {
        CControlPoint* p = c->Add();
        p->norm = V(q.x, q.y);
        p->type = q.type;
        p->tang0XNorm = p->tang0YNorm = p->tang1XNorm = p->tang1YNorm = q.tangent;
    }
}

// The keys' curves a and b, the state of the middle former before the run, and what it must hold
// afterwards.
struct CurveCase
{
    const char* name;
    // Picks the corner: the same expectations have to hold for the upper and the lower curve.
    bool lower;
    double positions[3];
    std::vector<CurvePoint> a, b, mid;
    // A rounding of 2 marks the middle curve as a custom one whose ends are worth keeping. With 0
    // the corner is a fillet, and points that happen to be stored are replaced.
    int midRounding;
    int midInterp;
    std::vector<CurvePoint> want;
    int wantRounding;
};

class CornerCurves : public ProjectTest, public testing::WithParamInterface<CurveCase>
{
};

// The inner points mirror each other, so the blend half way lands on the diagonal at (0.4, 0.4).
const std::vector<CurvePoint> kA = {{0, 0, 1, 0}, {0.2, 0.6, 2, 0}, {1, 1, 1, 0}};
const std::vector<CurvePoint> kB = {{0, 0, 1, 0}, {0.6, 0.2, 2, 0}, {1, 1, 1, 0}};
const std::vector<CurvePoint> kATangent = {{0, 0, 1, 0}, {0.2, 0.6, 1, 0.1}, {1, 1, 1, 0}};
const std::vector<CurvePoint> kBTangent = {{0, 0, 1, 0}, {0.6, 0.2, 1, 0.3}, {1, 1, 1, 0}};
// Half way between kA and kB.
const std::vector<CurvePoint> kHalf = {{0, 0, 1, 0}, {0.4, 0.4, 2, 0}, {1, 1, 1, 0}};
// A curve of its own with five points and marked ends.
const std::vector<CurvePoint> kOwn = {
    {0.01, 0.02, 1, 0}, {0.3, 0.3, 2, 0}, {0.5, 0.5, 2, 0}, {0.7, 0.7, 2, 0}, {0.98, 0.99, 1, 0}};
} // namespace

TEST_P(CornerCurves, CustomCurvesBetweenKeys)
{
    const CurveCase& c = GetParam();
    CProgetto p;
    FlatBox(p);
    COrdinata* f[3];
    for (int i = 0; i < 3; ++i)
    {
        f[i] = &Add(p, c.positions[i]);
        // New formers get both flags cleared here, so the ones found after the run were set by it.
        f[i]->InterpolatedUpper = f[i]->InterpolatedLower = 0;
    }
    // Member pointers choose the curve and the matching rounding field, which lets one test body
    // serve both corners. The two must be switched together.
    CControlPoints COrdinata::*curve = c.lower ? &COrdinata::Lower : &COrdinata::Upper;
    int COrdinata::*rounding = c.lower ? &COrdinata::TipoRound1 : &COrdinata::TipoRound0;
    SetCurve(&(f[0]->*curve), c.a);
    SetCurve(&(f[2]->*curve), c.b);
    SetCurve(&(f[1]->*curve), c.mid);
    // The keys need rounding 2 for their curves to count as custom ones.
    f[0]->*rounding = f[2]->*rounding = 2;
    f[1]->*rounding = c.midRounding;
    f[1]->InterpControlPoints = c.midInterp;
    EXPECT_TRUE(p.Formers.Recompute(-1, TRUE));
    // The flag is expected on all three formers, also in notAsked: it tells that the corner can be
    // interpolated, not that this former was changed.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(c.lower ? f[i]->InterpolatedLower : f[i]->InterpolatedUpper, 1) << i;
    const CControlPoints& got = f[1]->*curve;
    EXPECT_EQ(f[1]->*rounding, c.wantRounding);
    // The size is asserted, not just expected, because the loop below indexes the wanted points by
    // the result's size.
    ASSERT_EQ(got.GetSize(), static_cast<int>(c.want.size()));
    for (int h = 0; h < got.GetSize(); ++h)
    {
        SCOPED_TRACE(h);
        EXPECT_NEAR(got.GetAt(h)->norm.x, c.want[h].x, 1e-12);
        EXPECT_NEAR(got.GetAt(h)->norm.y, c.want[h].y, 1e-12);
        EXPECT_EQ(got.GetAt(h)->type, c.want[h].type);
        EXPECT_NEAR(got.GetAt(h)->tang0XNorm, c.want[h].tangent, 1e-12);
        EXPECT_NEAR(got.GetAt(h)->tang1YNorm, c.want[h].tangent, 1e-12);
    }
    EXPECT_EQ(Messages(p), Lines{});
}

// The share is the distance from the first key over the distance between the keys: at 300 between
// 100 and 900 it is 0.25, so x goes from 0.2 to 0.3 and y from 0.6 to 0.5. In kindsDiffer the
// tangent stays at the first key's 0.1, since the other key has no tangent to blend with.
INSTANTIATE_TEST_SUITE_P(
    Cases, CornerCurves,
    testing::Values(CurveCase{"copiedAndBlended", false, {0.1, 0.5, 0.9}, kA, kB, {}, 0, 1, kHalf, 2},
                    CurveCase{"lowerCorners", true, {0.1, 0.5, 0.9}, kA, kB, {}, 0, 1, kHalf, 2},
                    CurveCase{"quarterWay",
                              false,
                              {0.1, 0.3, 0.9},
                              kA,
                              kB,
                              {},
                              0,
                              1,
                              {{0, 0, 1, 0}, {0.3, 0.5, 2, 0}, {1, 1, 1, 0}},
                              2},
                    // Its own ends stay, the inner points are the first key's, blended.
                    CurveCase{"ownEndsKept",
                              false,
                              {0.1, 0.5, 0.9},
                              kA,
                              kB,
                              kOwn,
                              2,
                              1,
                              {{0.01, 0.02, 1, 0}, {0.4, 0.4, 2, 0}, {0.98, 0.99, 1, 0}},
                              2},
                    CurveCase{"filletCurveReplaced", false, {0.1, 0.5, 0.9}, kA, kB, kOwn, 0, 1, kHalf, 2},
                    CurveCase{"notAsked", false, {0.1, 0.5, 0.9}, kA, kB, kOwn, 0, 0, kOwn, 0},
                    CurveCase{"tangentsBlended",
                              false,
                              {0.1, 0.5, 0.9},
                              kATangent,
                              kBTangent,
                              {},
                              0,
                              1,
                              {{0, 0, 1, 0}, {0.4, 0.4, 1, 0.2}, {1, 1, 1, 0}},
                              2},
                    // The kinds differ: the tangent point of the copy becomes a through point.
                    CurveCase{"kindsDiffer",
                              false,
                              {0.1, 0.5, 0.9},
                              kATangent,
                              kB,
                              {},
                              0,
                              1,
                              {{0, 0, 1, 0}, {0.4, 0.4, 2, 0.1}, {1, 1, 1, 0}},
                              2},
                    // Keys 0.05 mm apart: copied, not blended.
                    CurveCase{"keysTooClose", false, {0.5, 0.50002, 0.50005}, kA, kB, {}, 0, 1, kA, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Elliptic formers are keys of every radius; the standard former between two of them is
// interpolated, and lists that do not pair up leave the flags off.
TEST_F(FormerRecompute, EllipticFormersAreRadiusKeys)
{
    CProgetto p;
    FlatBox(p);
    Add(p, 0.1);
    Add(p, 0.3, 1);
    COrdinata& mid = Add(p, 0.5);
    // Makes the middle former a key for the lower X radius only. Lists 2 and 3 then hold different
    // formers, while lists 0 and 1 still pair up for the upper corner.
    mid.TipoInterpRaggio[2] = 0;
    Add(p, 0.7, 1);
    Add(p, 0.9);
    EXPECT_TRUE(p.Formers.Recompute(-1, TRUE));
    // Elliptic radii are the semi-axes: 40 across, 50 up and down from the joint at the axis.
    const COrdinata& e = *p.Formers.GetAt(1);
    // An elliptic former takes its radii from its own section and not from its neighbours, which
    // is what lets it act as a key.
    EXPECT_NEAR(e.RadiusMM[0], 40, 1e-9);
    EXPECT_NEAR(e.RadiusMM[1], 50, 1e-9);
    EXPECT_EQ(mid.InterpolatedUpper, 1);
    // Lists 2 and 3 differ at the middle former: no lower curve is interpolated anywhere,
    // which only the rounded former between reports.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p.Formers.GetAt(i)->InterpolatedLower, 0) << i;
    EXPECT_EQ(Messages(p), (Lines{"Former #3: Warning: cannot apply Lower control points interpolation"}));
}

// Formers with positions that are no numbers, far past the end or before the nose, and
// formers of no size: each reports its own faults, the others are built.
TEST_F(FormerRecompute, HostileFormersReportAndTheRestIsBuilt)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    const double hostile[] = {kNaN, 1e308, -0.3, 0.0, 1.0};
    // Each copy goes in at index 2, in front of the one before. The hostile formers thus end up at
    // 2 to 6 in reverse order, and the former that stood at 2 moves to 7.
    for (double pos : hostile)
    {
        p->Formers.InsertCopyAt(2, *p->Formers.GetAt(2));
        p->Formers.GetAt(2)->PosPerc = pos;
    }
    const int n = p->Formers.GetSize();
    ASSERT_EQ(n, 10);
    // The NaN radii and slants go on every former, the sound ones included, so the repair of these
    // values is tested apart from the bad positions.
    for (int i = 0; i < n; ++i)
    {
        COrdinata* f = p->Formers.GetAt(i);
        f->m_RaggioPerc[1] = f->m_RaggioPerc[0] = kNaN;
        f->SlantAngle = kNaN;
    }
    // Both steps report success although half of the formers are in error: a faulty former is
    // marked, and it does not stop the run.
    EXPECT_TRUE(p->Formers.Recompute(-1, TRUE));
    EXPECT_TRUE(p->Formers.CreateShapes(FALSE));
    for (int i = 0; i < n; ++i)
    {
        SCOPED_TRACE(i);
        COrdinata& f = *p->Formers.GetAt(i);
        // Positions 0.0 and 1.0 are valid numbers, but the box closes to the axis at both ends, so
        // the section there has neither width nor height.
        const bool bad = i >= 2 && i < 7;
        EXPECT_EQ(f.HasError, bad ? 1 : 0);
        const CString nulls = "Former has null Width Former has null Height ";
        EXPECT_EQ(f.Messages, bad ? nulls : CString(""));
        // Formers in error must hold finite numbers too, since code that reads these fields would
        // otherwise carry the NaN on.
        for (double v : {f.RadiusMM[0], f.RadiusMM[1], f.m_RaggioPerc[0], f.SlantAngle, f.HalfWidthUpperMM})
        {
            EXPECT_TRUE(std::isfinite(v));
        }
        if (!bad)
        {
            EXPECT_TRUE(f.Shape.curve != nullptr);
        }
    }
    // Five formers with two faults each. The NaN radii and slants were replaced without adding a
    // line.
    EXPECT_EQ(p->FormerMessages.GetSize(), 10);
}

// Ten thousand formers at one station, standard and elliptic, with custom curves on the
// ends: every step ends and every former has the section of the station.
TEST_F(FormerRecompute, TenThousandFormersAtOneStation)
{
    CProgetto p;
    FlatBox(p);
    for (int i = 0; i < 10000; ++i)
    {
        // Formers 1, 4, 7 and so on are elliptic. The next line makes every second one of these a
        // joint key, so keys and interpolated joints alternate with no distance between them.
        COrdinata& f = Add(p, 0.5, i % 3 == 1 ? 1 : 0);
        f.TipoInterpOffsetYPuntoRaccordo = i % 6 == 1 ? 0 : 2;
        // The fractions run from 0 to 0.4, which puts the joints set here between 0 and 40, inside
        // the outline.
        f.OffsetYPuntoRaccordoPerc = (i % 5) * 0.1;
    }
    SetCurve(&p.Formers.GetAt(0)->Upper, kA);
    SetCurve(&p.Formers.GetAt(9999)->Upper, kB);
    EXPECT_TRUE(p.Formers.Recompute(-1, TRUE));
    for (int i = 0; i < 10000; ++i)
    {
        // Asserts stop at the first wrong former, where expects could print thousands of failures.
        const COrdinata& f = *p.Formers.GetAt(i);
        ASSERT_NEAR(f.HalfWidthMM, 40, 1e-9) << i;
        ASSERT_NEAR(f.HeightMM, 100, 1e-9) << i;
        // Written as a range test because it is false for NaN, the likely result of a division by
        // the zero distance between stations.
        ASSERT_TRUE(f.YJointMM >= -50 && f.YJointMM <= 50) << i;
        ASSERT_EQ(f.HasError, 0) << i;
    }
}

// The top view pinched to nothing at 500: that former alone is in error, the others are
// built.
TEST_F(FormerRecompute, NullWidthFormerIsReportedAndTheOthersBuilt)
{
    CProgetto p;
    FlatBox(p);
    // Pinching the right side is enough for a null width, even though the left outline stays at
    // 40. The height is still 100, so one message is expected and not the pair of
    // HostileFormersReportAndTheRestIsBuilt.
    Outline(&p.TopRightCurves, {{0, 40}, {400, 40}, {500, 0}, {600, 40}, {1000, 40}});
    for (double pos : {0.1, 0.5, 0.9})
        Add(p, pos);
    EXPECT_TRUE(p.Formers.Recompute(-1, TRUE));
    EXPECT_TRUE(p.Formers.CreateShapes(FALSE));
    EXPECT_EQ(Messages(p), Lines{"Former #2: Former has null Width"});
    for (int i = 0; i < 3; ++i)
    {
        const COrdinata& f = *p.Formers.GetAt(i);
        EXPECT_EQ(f.HasError, i == 1 ? 1 : 0) << i;
        // The extents are read from the sound formers alone, as the one in error has no section to
        // measure.
        if (i != 1)
        {
            CRectD r;
            p.Formers.GetAt(i)->Shape.GetExtents(&r);
            EXPECT_NEAR(r.Width(), 80, 1e-9) << i;
            EXPECT_NEAR(r.Height(), 100, 1e-9) << i;
        }
    }
}

namespace
{
// The edited former by index, the position typed in, the position it must end at, and whether the
// correction is reported.
struct ClampCase
{
    const char* name;
    int index;
    double pos;
    double want;
    bool message;
};

class EditedPosition : public ProjectTest, public testing::WithParamInterface<ClampCase>
{
};
} // namespace

// Formers at 0.2, 0.5 and 0.8; the edited one is kept between its neighbours and the ends.
TEST_P(EditedPosition, ClampedBetweenItsNeighbours)
{
    const ClampCase& c = GetParam();
    CProgetto p;
    FlatBox(p);
    for (double pos : {0.2, 0.5, 0.8})
        Add(p, pos);
    // The position is changed after the formers are in place, as an edit would do, and the same
    // index goes to Recompute to say which one gives way.
    p.Formers.GetAt(c.index)->PosPerc = c.pos;
    EXPECT_TRUE(p.Formers.Recompute(c.index, TRUE));
    const COrdinata& f = *p.Formers.GetAt(c.index);
    EXPECT_DOUBLE_EQ(f.PosPerc, c.want);
    // The position in mm must be taken from the clamped fraction: a request for 0.9 that ends at
    // 0.8 stands at 800.
    EXPECT_DOUBLE_EQ(f.PosMM, 1000 * c.want);
    EXPECT_NEAR(f.HalfWidthMM, 40, 1e-9);
    const std::string line = "Former #" + std::to_string(c.index + 1) + ": Position out of range - Corrected";
    EXPECT_EQ(Messages(p), c.message ? Lines{line} : Lines{});
}

// The first former has the nose as its lower bound and the last one the tail as its upper bound.
// NaN has no side to be clamped to and takes the lower bound, the 0.2 of the former before.
INSTANTIATE_TEST_SUITE_P(Cases, EditedPosition,
                         testing::Values(ClampCase{"inside", 1, 0.4, 0.4, false},
                                         ClampCase{"beforeItsPredecessor", 1, 0.1, 0.2, true},
                                         ClampCase{"pastItsSuccessor", 1, 0.9, 0.8, true},
                                         ClampCase{"firstBeforeTheNose", 0, -0.1, 0, true},
                                         ClampCase{"lastPastTheTail", 2, 1e308, 1, true},
                                         ClampCase{"notANumber", 1, kNaN, 0.2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Key curves of different point counts: the former between gets the whole curve blended
// from both, the one not asked keeps its own.
TEST_F(FormerRecompute, CurvesOfDifferentCountsAreInterpolatedWhole)
{
    CProgetto p;
    FlatBox(p);
    COrdinata* f[4];
    // The keys are the first and the last former. The one at 0.3 lies 0.2 / 0.8 = 0.25 of the way
    // between them, the share used for the wanted curve below.
    const double positions[4] = {0.1, 0.3, 0.5, 0.9};
    for (int i = 0; i < 4; ++i)
        f[i] = &Add(p, positions[i]);
    // Four points against the three of kA, so the inner points cannot be blended one by one.
    const std::vector<CurvePoint> four = {{0, 0, 1, 0}, {0.3, 0.6, 2, 0}, {0.7, 0.8, 2, 0}, {1, 1, 1, 0}};
    for (bool lower : {false, true})
    {
        CControlPoints COrdinata::*curve = lower ? &COrdinata::Lower : &COrdinata::Upper;
        int COrdinata::*rounding = lower ? &COrdinata::TipoRound1 : &COrdinata::TipoRound0;
        SetCurve(&(f[0]->*curve), kA);
        SetCurve(&(f[3]->*curve), four);
        f[0]->*rounding = f[3]->*rounding = 2;
    }
    // This former opts out, while the one at index 1 keeps the default of a new former, which is
    // to be interpolated.
    f[2]->InterpControlPoints = 0;
    SetCurve(&f[2]->Upper, kOwn);
    EXPECT_TRUE(p.Formers.Recompute(-1, TRUE));
    CControlPoints want;
    // The expected curve comes from the same routine on the same keys. The test thus pins that the
    // whole curve is interpolated and with which share, not the shape that the routine produces.
    want.Interpolate(f[0]->Upper, f[3]->Upper, 0.25);
    // Guards the comparison below, which would pass for two empty curves.
    ASSERT_GE(want.GetSize(), 3);
    for (const CControlPoints* got : {&f[1]->Upper, &f[1]->Lower})
    {
        ASSERT_EQ(got->GetSize(), want.GetSize());
        for (int h = 0; h < want.GetSize(); ++h)
        {
            EXPECT_NEAR(got->GetAt(h)->norm.x, want.GetAt(h)->norm.x, 1e-12) << h;
            EXPECT_NEAR(got->GetAt(h)->norm.y, want.GetAt(h)->norm.y, 1e-12) << h;
        }
    }
    EXPECT_EQ(f[1]->TipoRound0, 2);
    EXPECT_EQ(f[1]->TipoRound1, 2);
    EXPECT_EQ(f[2]->Upper.GetSize(), 5);
    EXPECT_EQ(f[2]->TipoRound0, 0);
    EXPECT_EQ(Messages(p), Lines{});
}

// A working copy recomputed with collecting off corrects its own formers and leaves the
// messages of the project's formers alone.
TEST_F(FormerRecompute, WorkingCopyLeavesTheProjectFormersMessages)
{
    CProgetto p;
    FlatBox(p);
    Add(p, 0.2);
    COrdinata& f = Add(p, 0.5);
    // Makes the former a key for both Y radii. Otherwise its 0.8 values would be replaced by
    // interpolated ones and nothing would need correcting.
    f.TipoInterpRaggio[1] = f.TipoInterpRaggio[3] = 0;
    f.m_RaggioPerc[1] = f.m_RaggioPerc[3] = 0.8;
    f.InterpControlPoints = 0;
    Add(p, 0.8);
    EXPECT_TRUE(p.Formers.Recompute(-1, TRUE));
    const CString kept = "Y filletting values sum too large - Corrected ";
    ASSERT_EQ(f.Messages, kept);
    // The copy is taken after the first run, so it holds the corrected 0.5 and 0.5. Raising one to
    // 0.9 makes a sum of 1.4, which the second run must divide out.
    p.DenseFormers.CopyFrom(p.Formers);
    p.DenseFormers.GetAt(1)->m_RaggioPerc[1] = 0.9;
    // Both lists share the project's switch, so it is turned off around the working copy's run and
    // turned on again afterwards.
    p.CollectFormerMessages = 0;
    EXPECT_TRUE(p.DenseFormers.Recompute(-1, TRUE));
    p.CollectFormerMessages = 1;
    EXPECT_NEAR(p.DenseFormers.GetAt(1)->m_RaggioPerc[1], 0.9 / 1.4, 1e-12);
    EXPECT_EQ(p.DenseFormers.GetAt(1)->Messages, CString(""));
    // The list of the copy must not clear or extend the text on the project's own former.
    EXPECT_EQ(f.Messages, kept);
}

// A slant set on a former is limited by the section at its station in the same run, also
// when the former has no dimensions yet (just loaded or added).
TEST_F(FormerRecompute, KeySlantIsLimitedByTheNewSection)
{
    CProgetto p;
    // A section 30 high and 40 wide, so the largest slant is atan(20 / 15), about 53.13 degrees,
    // and the 60 asked for is too much.
    Outline(&p.SideUpperCurves, {{0, 15}, {1000, 15}});
    Outline(&p.SideLowerCurves, {{0, -15}, {1000, -15}});
    Outline(&p.TopRightCurves, {{0, 20}, {1000, 20}});
    Outline(&p.TopLeftCurves, {{0, -20}, {1000, -20}});
    // The new former has no height or width yet. The limit must therefore be applied after the
    // dimensions are taken from the outlines in this run.
    COrdinata& f = Add(p, 0.5);
    f.SlantAngle = 60;
    EXPECT_TRUE(p.Formers.Recompute(-1, TRUE));
    EXPECT_NEAR(f.SlantAngle, std::atan(20.0 / 15.0) * 180 / M_PI, 1e-9);
    // At the limit the side line meets the axis of the section at the bottom: 20 - 15 x 20 / 15 =
    // 0 below and 20 + 20 = 40 above.
    EXPECT_NEAR(f.HalfWidthLowerMM, 0, 1e-9);
    EXPECT_NEAR(f.HalfWidthUpperMM, 40, 1e-9);
    EXPECT_EQ(Messages(p), Lines{"Former #1: Slant angle too large - corrected"});
}
