// The range checks of a former: radii, slant, joint, null sizes, interpolation warnings and
// self-crossing custom outlines.
#include "ProjectTestSupport.h"

#include "project/Ordinata.h"
#include "project/Progetto.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
// NaN compares unequal to every number, itself included, so the tests that feed it in name the
// finite value that has to come back instead.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// GoogleTest builds a new fixture object for each test and each table row, so the project starts
// without formers or messages and the row order does not matter.
class FormerChecks : public ProjectTest
{
protected:
    // A project with one former of the given section.
    COrdinata& Former(double halfWidth, double lower, double upper, int kind = 0)
    {
        // The reference points into the project's own list. As the first former it has index 0,
        // which the checks take as an argument and the messages print as "Former #1".
        COrdinata& f = *project.Formers.AddNew();
        f.TipoOrdinata = kind;
        // The three half widths start equal. The X radius test later replaces just the one that
        // belongs to its radius.
        f.HalfWidthMM = f.HalfWidthUpperMM = f.HalfWidthLowerMM = halfWidth;
        f.YUpperMM = upper;
        f.YLowerMM = lower;
        // The height is a member of its own, so it must be set along with the Y values. Bounds of
        // -50 and 50 give 100, and NaN bounds give a NaN height, which the null size test relies
        // on.
        f.HeightMM = upper - lower;
        return f;
    }
    // Copying the texts into a vector lets one EXPECT_EQ compare their number, order and wording,
    // and an unexpected extra message fails too.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < project.FormerMessages.GetSize(); ++i)
            out.push_back(project.FormerMessages.GetAt(i).str());
        return out;
    }
    CProgetto project;
};

using Lines = std::vector<std::string>;

// The shares are fractions of the former's height, at index 1 for the upper Y radius and 3 for the
// lower. In interp1 and interp3 a 0 marks a value set on the former itself, other values an
// interpolated one.
struct YRadiiCase
{
    const char* name;
    int kind;
    int interp1, interp3;
    double perc1, perc3;
    double want1, want3;
    bool message;
};

class YRadii : public FormerChecks, public testing::WithParamInterface<YRadiiCase>
{
};
} // namespace

TEST_P(YRadii, SumAboveOneIsSharedOut)
{
    const YRadiiCase& c = GetParam();
    COrdinata& f = Former(40, -50, 50, c.kind);
    f.TipoInterpRaggio[1] = c.interp1;
    f.TipoInterpRaggio[3] = c.interp3;
    f.m_RaggioPerc[1] = c.perc1;
    f.m_RaggioPerc[3] = c.perc3;
    // No valid radius is -1, so the millimetre checks below pass only if CheckYRadii has worked
    // both radii out again from the corrected shares.
    f.RadiusMM[1] = f.RadiusMM[3] = -1;
    // An exact comparison is enough here, because a row that expects no change repeats the same
    // literal in both columns.
    const bool changed = c.want1 != c.perc1;
    // CheckYRadii returns true when it had nothing to correct, even in rows where the correction
    // itself is silent.
    EXPECT_EQ(f.CheckYRadii(project, 0), !changed);
    EXPECT_NEAR(f.m_RaggioPerc[1], c.want1, 1e-4);
    EXPECT_NEAR(f.m_RaggioPerc[3], c.want3, 1e-4);
    if (changed)
    {
        // With a height of 100, a share of 0.7 / 1.3 is a radius of 53.846. The table's rounded
        // 0.5385 gives 53.85, hence the wider tolerance.
        EXPECT_NEAR(f.RadiusMM[1], 100 * c.want1, 1e-2);
        EXPECT_NEAR(f.RadiusMM[3], 100 * c.want3, 1e-2);
    }
    EXPECT_EQ(Messages(),
              c.message ? Lines{"Former #1: Y filletting values sum too large - Corrected"} : Lines{});
}

// Shares of 0.7 and 0.6 add up to 1.3, so each is divided by 1.3, giving 0.5385 and 0.4615 with
// their proportion kept. The message needs a rounded former with both values set on it. A sum of
// exactly 1 is still allowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, YRadii,
    testing::Values(YRadiiCase{"setOnTheFormer", 0, 0, 0, 0.7, 0.6, 0.5385, 0.4615, true},
                    YRadiiCase{"oneInterpolatedSilent", 0, 0, 2, 0.7, 0.6, 0.5385, 0.4615, false},
                    YRadiiCase{"ellipticSilent", 1, 0, 0, 0.7, 0.6, 0.5385, 0.4615, false},
                    YRadiiCase{"sumOneKept", 0, 0, 0, 0.4, 0.6, 0.4, 0.6, false}),
    [](const auto& info) { return std::string(info.param.name); });

namespace
{
// Index k is 0 for the upper X radius and 2 for the lower. The column wantPerc counts only in rows
// where the radius changes, so "inside" can leave it at 0.
struct XRadiiCase
{
    const char* name;
    int k;
    int kind;
    int interp;
    double radius;
    double halfWidth;
    double wantRadius, wantPerc;
    const char* message;
};

class XRadii : public FormerChecks, public testing::WithParamInterface<XRadiiCase>
{
};
} // namespace

TEST_P(XRadii, RadiusStaysWithinItsHalfWidth)
{
    const XRadiiCase& c = GetParam();
    COrdinata& f = Former(40, -50, 50, c.kind);
    (c.k == 0 ? f.HalfWidthUpperMM : f.HalfWidthLowerMM) = c.halfWidth;
    f.TipoInterpRaggio[c.k] = c.interp;
    f.RadiusMM[c.k] = c.radius;
    // The marker 0.123 is no row's wanted share. It must survive when the radius is accepted and
    // be overwritten when the radius is corrected.
    f.m_RaggioPerc[c.k] = 0.123;
    // NaN is equal to nothing, so the "notANumber" row counts as changed and must come back as 0.
    const bool changed = !(c.radius == c.wantRadius);
    EXPECT_EQ(f.CheckXRadii(project, 0), !changed);
    EXPECT_DOUBLE_EQ(f.RadiusMM[c.k], c.wantRadius);
    EXPECT_DOUBLE_EQ(f.m_RaggioPerc[c.k], changed ? c.wantPerc : 0.123);
    EXPECT_EQ(Messages(), *c.message ? Lines{std::string("Former #1: ") + c.message} : Lines{});
}

// A radius of 50 against a half width of 40 is cut to 40, a share of 1. A negative radius becomes
// 0 and gets the same "too large" text. With a null or negative half width both radius and share
// must be 0, so the share cannot simply be the radius divided by the half width.
INSTANTIATE_TEST_SUITE_P(Cases, XRadii,
                         testing::Values(XRadiiCase{"upperTooLarge", 0, 0, 0, 50, 40, 40, 1,
                                                    "Upper X filletting value too large - Corrected"},
                                         XRadiiCase{"lowerTooLarge", 2, 0, 0, 50, 40, 40, 1,
                                                    "Lower X filletting value too large - Corrected"},
                                         XRadiiCase{"negative", 0, 0, 0, -3, 40, 0, 0,
                                                    "Upper X filletting value too large - Corrected"},
                                         XRadiiCase{"interpolatedSilent", 0, 0, 2, 50, 40, 40, 1, ""},
                                         XRadiiCase{"ellipticSilent", 2, 1, 0, 50, 40, 40, 1, ""},
                                         XRadiiCase{"inside", 0, 0, 0, 25, 40, 25, 0, ""},
                                         XRadiiCase{"notANumber", 0, 0, 2, kNaN, 40, 0, 0, ""},
                                         XRadiiCase{"nullHalfWidth", 2, 0, 2, 5, 0, 0, 0, ""},
                                         XRadiiCase{"negativeHalfWidth", 0, 0, 2, 5, -10, 0, 0, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace
{
// The column message is true only for a cut made by the section limit on a rounded former whose
// slant is set on it. The plain clamp to 60 degrees stays silent.
struct SlantCase
{
    const char* name;
    int kind;
    int interp;
    double halfWidth, lower, upper;
    double slant;
    double want;
    bool message;
};

class Slant : public FormerChecks, public testing::WithParamInterface<SlantCase>
{
};

// atan(20 / 15) in degrees.
const double kLimit4030 = std::atan(20.0 / 15.0) * 180 / M_PI;
} // namespace

// The former list runs Normalize first: the range clamp to 60, then the limit of the section.
TEST_P(Slant, SidesNeverCrossTheAxis)
{
    const SlantCase& c = GetParam();
    COrdinata& f = Former(c.halfWidth, c.lower, c.upper, c.kind);
    f.InterpSlantAngle = c.interp;
    f.SlantAngle = c.slant;
    // For a slant set on the former, Normalize alone must reach the final angle and give the
    // message. The interpolated row calls CheckSlant itself afterwards.
    f.Normalize(project, 0);
    if (c.interp)
        f.CheckSlant(project, 0);
    EXPECT_NEAR(f.SlantAngle, c.want, 1e-9);
    EXPECT_EQ(Messages(), c.message ? Lines{"Former #1: Slant angle too large - corrected"} : Lines{});
}

// A half width of 20 with the bottom at -15 lets the side lean until it meets the axis there, at
// atan(20 / 15), about 53.13 degrees. So 60 is cut and 50 stays. A negative slant leans in at the
// top instead, and with the top at 0 nothing limits it but the clamp, so -60 is kept. For half
// width 40 and height 10 the limit is about 76 degrees, and only the clamp acts.
INSTANTIATE_TEST_SUITE_P(
    Cases, Slant,
    testing::Values(SlantCase{"seventyFiveBecomesSixty", 0, 0, 40, -10, 10, 75, 60, false},
                    SlantCase{"minusSeventyFive", 0, 0, 40, -10, 10, -75, -60, false},
                    SlantCase{"former40x30", 0, 0, 20, -15, 15, 60, kLimit4030, true},
                    SlantCase{"former40x30Negative", 0, 0, 20, -15, 15, -55, -kLimit4030, true},
                    SlantCase{"withinLimit", 0, 0, 20, -15, 15, 50, 50, false},
                    SlantCase{"interpolatedSilent", 0, 1, 20, -15, 15, 60, kLimit4030, false},
                    SlantCase{"ellipticSilent", 1, 0, 20, -15, 15, 60, kLimit4030, false},
                    SlantCase{"noTopNoLowerLimit", 0, 0, 20, -15, 0, -60, -60, false},
                    SlantCase{"notANumber", 0, 0, 20, -15, 15, kNaN, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormerChecks, NormalizeBringsEveryValueIntoRange)
{
    COrdinata& f = Former(40, -50, 50);
    // The flag is raised beforehand to show that Normalize clears an old error.
    f.HasError = 1;
    f.TipoOrdinata = 7;
    // The four indices take one kind of input each: not a number, above the range, below it and
    // inside it.
    const double percs[4] = {kNaN, 1.5, -0.2, 0.4};
    const int kinds[4] = {-1, 9, 3, 1};
    for (int k = 0; k < 4; ++k)
    {
        f.m_RaggioPerc[k] = percs[k];
        f.TipoInterpRaggio[k] = kinds[k];
    }
    f.TipoInterpOffsetYPuntoRaccordo = 5;
    // The negative flag must become 1, not 0: any non-zero value means interpolated, so this is no
    // clamp to the nearer end.
    f.InterpSlantAngle = -4;
    f.SlantAngle = 1e308;
    f.Normalize(project, 0);
    EXPECT_EQ(f.HasError, 0);
    EXPECT_EQ(f.TipoOrdinata, 1);
    // The Y shares end at 1 and 0.4, a sum of 1.4 that Normalize leaves alone, as neither of them
    // has kind 0 here. In the next test the upper one has kind 0 and the sum is shared out.
    const double wantPercs[4] = {0, 1, 0, 0.4};
    const int wantKinds[4] = {0, 3, 3, 1};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(f.m_RaggioPerc[k], wantPercs[k]) << k;
        EXPECT_EQ(f.TipoInterpRaggio[k], wantKinds[k]) << k;
    }
    EXPECT_EQ(f.TipoInterpOffsetYPuntoRaccordo, 2);
    EXPECT_EQ(f.InterpSlantAngle, 1);
    // The section limit would be atan(40 / 50), about 38.7 degrees. With InterpSlantAngle set,
    // Normalize applies just the range, so 60 is right here.
    EXPECT_EQ(f.SlantAngle, 60);
    EXPECT_EQ(Messages(), Lines{});
}

// The upper Y radius set on the former and the lower one interpolated: Normalize already
// shares the sum out, silently since one of them is interpolated.
TEST_F(FormerChecks, NormalizeSharesTheYRadiiWhenOnlyTheUpperIsSet)
{
    COrdinata& f = Former(40, -50, 50);
    f.TipoInterpRaggio[1] = 0;
    f.TipoInterpRaggio[3] = 2;
    f.m_RaggioPerc[1] = 0.9;
    f.m_RaggioPerc[3] = 0.9;
    f.Normalize(project, 0);
    // Each share is 0.9 / (0.9 + 0.9) = 0.5.
    EXPECT_NEAR(f.m_RaggioPerc[1], 0.5, 1e-12);
    EXPECT_NEAR(f.m_RaggioPerc[3], 0.5, 1e-12);
    EXPECT_EQ(Messages(), Lines{});
}

namespace
{
struct NullCase
{
    const char* name;
    double halfWidth, lower, upper;
    bool error;
    Lines messages;
};

class NullSize : public FormerChecks, public testing::WithParamInterface<NullCase>
{
};
} // namespace

TEST_P(NullSize, NullWidthOrHeightIsAnError)
{
    const NullCase& c = GetParam();
    COrdinata& f = Former(c.halfWidth, c.lower, c.upper);
    // Check also gives the warnings about control point interpolation. Turning that off leaves
    // only the size messages to compare.
    f.InterpControlPoints = 0;
    f.Check(project, 0);
    EXPECT_EQ(f.HasError, c.error ? 1 : 0);
    EXPECT_EQ(Messages(), c.messages);
}

// Null means too small to use, not exactly zero: a full width of 0.1 and a height of 0.05 both
// fail. The two checks are independent, with width reported first. NaN must count as null as well,
// although a plain "less than" test on it is false.
INSTANTIATE_TEST_SUITE_P(
    Cases, NullSize,
    testing::Values(
        NullCase{"sound", 40, -50, 50, false, {}},
        NullCase{"nullWidth", 0.05, -50, 50, true, {"Former #1: Former has null Width"}},
        NullCase{"nullHeight", 40, 10, 10.05, true, {"Former #1: Former has null Height"}},
        NullCase{
            "both", 0, 0, 0, true, {"Former #1: Former has null Width", "Former #1: Former has null Height"}},
        NullCase{"notANumber",
                 kNaN,
                 kNaN,
                 kNaN,
                 true,
                 {"Former #1: Former has null Width", "Former #1: Former has null Height"}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace
{
// In kinds, indices 0 and 1 belong to the upper corner and 2 and 3 to the lower. The former kind
// comes last with a default, so that rows for rounded formers can leave it out.
struct WarningCase
{
    const char* name;
    int interpControlPoints;
    int kinds[4];
    int upperDone, lowerDone;
    Lines messages;
    int kind = 0;
};

class InterpolationWarning : public FormerChecks, public testing::WithParamInterface<WarningCase>
{
};
} // namespace

TEST_P(InterpolationWarning, WarnsWithoutAnError)
{
    const WarningCase& c = GetParam();
    COrdinata& f = Former(40, -50, 50, c.kind);
    f.InterpControlPoints = c.interpControlPoints;
    for (int k = 0; k < 4; ++k)
        f.TipoInterpRaggio[k] = c.kinds[k];
    // These flags say that the corner's curve has already been interpolated, which takes away the
    // reason for its warning.
    f.InterpolatedUpper = c.upperDone;
    f.InterpolatedLower = c.lowerDone;
    f.Check(project, 0);
    EXPECT_EQ(f.HasError, 0);
    EXPECT_EQ(Messages(), c.messages);
}

// One interpolated radius in a corner's pair is enough for a warning, as {0, 2, 0, 3} shows for
// both corners. With all kinds 0 the former is itself a key and nothing is missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterpolationWarning,
    testing::Values(WarningCase{"bothMissing",
                                1,
                                {0, 2, 0, 3},
                                0,
                                0,
                                {"Former #1: Warning: cannot apply Upper control points interpolation",
                                 "Former #1: Warning: cannot apply Lower control points interpolation"}},
                    WarningCase{"upperDone",
                                1,
                                {2, 0, 2, 0},
                                1,
                                0,
                                {"Former #1: Warning: cannot apply Lower control points interpolation"}},
                    WarningCase{"allKeys", 1, {0, 0, 0, 0}, 0, 0, {}},
                    // An elliptic former has no corner curves to interpolate.
                    WarningCase{"elliptic", 1, {2, 2, 2, 2}, 0, 0, {}, 1},
                    WarningCase{"notAsked", 0, {2, 2, 2, 2}, 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace
{
struct ShapeCase
{
    const char* name;
    std::vector<GeoPoint> points;
    bool closed;
    bool valid;
};

class ShapeValidity : public FormerChecks, public testing::WithParamInterface<ShapeCase>
{
};
} // namespace

// A custom-rounded former's outline; a crossing or touching point counts once.
TEST_P(ShapeValidity, TwoCrossingsMakeTheOutlineInvalid)
{
    const ShapeCase& c = GetParam();
    COrdinata& f = Former(40, -50, 50);
    // Kind 2 is a custom corner. Without it CheckSelfIntersection would not look at the outline.
    f.TipoRound0 = 2;
    // Reading element 0 requires each row to have at least one point.
    f.Shape.BeginPolyline(c.points[0].x, c.points[0].y);
    for (size_t i = 1; i < c.points.size(); ++i)
        f.Shape.AppendPoint(c.points[i].x, c.points[i].y);
    if (c.closed)
        f.Shape.CloseOutline();
    // IsShapeValid only judges the outline. CheckSelfIntersection must agree with it and also set
    // the flag and add the message.
    EXPECT_EQ(f.IsShapeValid(), c.valid);
    EXPECT_EQ(f.CheckSelfIntersection(project, 0), c.valid);
    EXPECT_EQ(f.HasError, c.valid ? 0 : 1);
    EXPECT_EQ(
        Messages(),
        c.valid ? Lines{}
                : Lines{"Former #1: The shape of this Former is autointersecting! - Please fix the problem"});
}

// The outline in "crossesTwice" cuts its bottom edge at (3, 0) and near (5.33, 0). Two crossings
// are needed to fail, so the single one of the figure eight passes, and the point where the square
// closes does not count.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeValidity,
    testing::Values(ShapeCase{"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, true, true},
                    // A figure eight: the curve touches itself once, at (5, 5).
                    ShapeCase{"touchesOnce", {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}}, true, true},
                    ShapeCase{"crossesTwice",
                              {{0, 0}, {10, 0}, {10, 10}, {3, -5}, {3, 15}, {-2, 5}, {0, 0}},
                              true,
                              false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormerChecks, ShapeKindsWithoutCrossingTest)
{
    COrdinata& f = Former(40, -50, 50);
    // No outline yet: nothing to test.
    EXPECT_TRUE(f.IsShapeValid());
    // A plain line is accepted, while a polyline whose curve is missing is refused below. The type
    // is set by hand to build that state.
    f.Shape.SetLineSegment(0, 0, 5, 5);
    EXPECT_TRUE(f.IsShapeValid());
    f.Shape.type = CAD_OBJ_POLYLINE;
    f.Shape.curve.reset();
    EXPECT_FALSE(f.IsShapeValid());
}

// Only a rounded former with a custom corner is tested; the others keep their error flag.
TEST_F(FormerChecks, SelfIntersectionOnlyForCustomCorners)
{
    COrdinata& f = Former(40, -50, 50);
    // This broken polyline fails whenever it is tested, so the results below show whether the test
    // ran at all.
    f.Shape.type = CAD_OBJ_POLYLINE;
    f.Shape.curve.reset();
    f.HasError = 1;
    // With no custom corner the outline is skipped and the result just reflects the flag raised
    // above, hence false.
    EXPECT_FALSE(f.CheckSelfIntersection(project, 0));
    f.HasError = 0;
    f.TipoOrdinata = 1;
    f.TipoRound1 = 2;
    // The former is elliptical now, so the custom lower corner does not matter and the cleared
    // flag gives true.
    EXPECT_TRUE(f.CheckSelfIntersection(project, 0));
    f.TipoOrdinata = 0;
    EXPECT_FALSE(f.CheckSelfIntersection(project, 0));
    EXPECT_EQ(f.HasError, 1);
    // Only the last call tested the outline, so the earlier false result must not have added a
    // message.
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(FormerChecks, JointOfANullOrUnmeasurableFormerIsZero)
{
    for (double height : {0.0, kNaN})
    {
        // A project per height keeps the former at index 0 and the message count separate.
        CProgetto p;
        COrdinata& f = *p.Formers.AddNew();
        f.TipoOrdinata = 1;
        f.HeightMM = height;
        f.YUpperMM = f.YLowerMM = height;
        // Starting from 7 shows that the joint is really overwritten. Half of a NaN height would
        // be NaN, yet 0 is expected for both heights, with a true result and no message.
        f.YJointMM = 7;
        f.OffsetYPuntoRaccordoPerc = 0.5;
        EXPECT_TRUE(f.CheckJoint(p, 0));
        EXPECT_EQ(f.YJointMM, 0.0);
        EXPECT_EQ(p.FormerMessages.GetSize(), 0);
    }
}

TEST_F(FormerChecks, CopyInterpolationKindsFromAnotherFormer)
{
    COrdinata& f = Former(40, -50, 50);
    COrdinata other;
    // A different kind at each index would expose a copy that mixes them up.
    for (int k = 0; k < 4; ++k)
        other.TipoInterpRaggio[k] = k;
    other.TipoInterpOffsetYPuntoRaccordo = 2;
    other.InterpSlantAngle = 0;
    // A null source must change nothing. The 2 checked next is the kind a new former starts with,
    // since Former() does not set it.
    f.CopyInterpolationKinds(nullptr);
    EXPECT_EQ(f.TipoInterpRaggio[0], 2);
    f.CopyInterpolationKinds(&other);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(f.TipoInterpRaggio[k], k);
    EXPECT_EQ(f.TipoInterpOffsetYPuntoRaccordo, 2);
    EXPECT_EQ(f.InterpSlantAngle, 0);
}
