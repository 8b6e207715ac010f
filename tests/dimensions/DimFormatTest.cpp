// Number, angle and tolerance texts of dimensions.
#include "dimensions/DimFormat.h"
#include "styles/DimStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace
{
// Degree sign as two UTF-8 bytes. Keeping it apart from the digits matters: in a literal such as
// "\xB030" the hex escape would swallow the digits behind it.
constexpr const char* D = "\xC2\xB0";
constexpr const char* PM = "\xC2\xB1";

struct LinearCase
{
    double value;
    // Chooses the notation, as the table shows: 0 scientific, 1 decimal, 2 feet with decimal
    // inches, 3 feet with fractional inches, 4 a plain fraction.
    int format;
    // Decimal places for formats 0 to 2. For the fractions it is a power of two: 3 rounds to
    // eighths and 2 to quarters.
    int precision;
    char separator;
    // Each flag drops something when set: the zero before the separator, the zeros at the end, a
    // part of 0 feet, a part of 0 inches.
    bool lead, trail, zeroFeet, zeroInches;
    std::string expected;
};

class LinearNumber : public ::testing::TestWithParam<LinearCase>
{
};

TEST_P(LinearNumber, Text)
{
    const LinearCase& c = GetParam();
    // Starts with a text so that two outcomes can be told apart: a known format replaces it, even
    // by an empty text, while an unknown one leaves it standing.
    CString out = "untouched";
    FormatLinearNumber(c.value, c.format, c.precision, c.separator, c.lead, c.trail, c.zeroFeet, c.zeroInches,
                       out);
    EXPECT_EQ(out.str(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LinearNumber,
    ::testing::Values(LinearCase{12.5, 1, 2, '.', false, false, false, false, "12.50"},
                      LinearCase{12.5, 1, 2, '.', false, true, false, false, "12.5"},
                      LinearCase{12.0, 1, 2, '.', false, true, false, false, "12"},
                      LinearCase{0.5, 1, 2, '.', true, false, false, false, ".50"},
                      LinearCase{0.0, 1, 0, '.', true, false, false, false, ""},
                      LinearCase{0.0, 1, 0, '.', false, false, false, false, "0"},
                      LinearCase{3.25, 1, 2, ',', false, false, false, false, "3,25"},
                      LinearCase{1234.5, 0, 2, '.', false, false, false, false, "1.23E+003"},
                      LinearCase{1500.0, 0, 2, '.', false, true, false, false, "1.5E+003"},
                      LinearCase{1500.0, 0, 2, ',', false, false, false, false, "1,50E+003"},
                      // Feet and decimal inches.
                      LinearCase{40.5, 2, 1, '.', false, false, false, false, "3'-4.5\""},
                      LinearCase{36.0, 2, 1, '.', false, false, false, false, "3'-0.0\""},
                      LinearCase{36.0, 2, 1, '.', false, false, false, true, "3'"},
                      LinearCase{6.5, 2, 1, '.', false, false, true, false, "6.5\""},
                      LinearCase{6.5, 2, 1, '.', false, false, false, false, "0'-6.5\""},
                      // Architectural.
                      LinearCase{40.375, 3, 3, '.', false, false, false, false, "3'-4 3/8\""},
                      LinearCase{40.5, 3, 3, '.', false, false, false, false, "3'-4 1/2\""},
                      LinearCase{36.0, 3, 3, '.', false, false, false, true, "3'"},
                      // Fractional.
                      LinearCase{2.75, 4, 2, '.', false, false, false, false, "2 3/4"},
                      LinearCase{0.25, 4, 2, '.', true, false, false, false, "1/4"},
                      LinearCase{3.0, 4, 2, '.', false, false, false, false, "3 "},
                      // Carries: a fraction rounding up to a whole unit counts that unit.
                      LinearCase{11.999, 3, 3, '.', false, false, false, false, "1'-0 \""},
                      LinearCase{11.999, 3, 3, '.', false, false, true, true, "1'"},
                      LinearCase{35.97, 3, 3, '.', false, false, false, true, "3'"},
                      LinearCase{2.999, 4, 2, '.', false, false, false, false, "3 "},
                      LinearCase{0.999, 4, 2, '.', true, false, false, false, "1 "},
                      // Unknown formats leave the text as it was.
                      LinearCase{1.0, 5, 2, '.', false, false, false, false, "untouched"},
                      LinearCase{1.0, -1, 2, '.', false, false, false, false, "untouched"}));

struct AngleCase
{
    // Kept in degrees for easy reading; the test converts to radians, which the formatter takes.
    double degrees;
    // 0 is decimal degrees, 1 degrees with minutes and seconds, 2 gradians with "g", 3 radians
    // with "r".
    int format;
    int precision;
    bool lead, trail;
    std::string expected;
};

class AngleNumber : public ::testing::TestWithParam<AngleCase>
{
};

TEST_P(AngleNumber, Text)
{
    const AngleCase& c = GetParam();
    CString out = "untouched";
    FormatAngleNumber(c.degrees * std::numbers::pi / 180.0, c.format, c.precision, '.', c.lead, c.trail, out);
    EXPECT_EQ(out.str(), c.expected);
}

// In format 1 the precision sets how far the text goes: 0 stops at degrees, 2 at minutes, 4 at
// seconds, and 6 adds two decimals to the seconds. 30.5 at precision 0 gives 30, not 31. Dropping
// trailing zeros must not turn 10 into 1, and in format 1 that flag alone keeps 00 seconds; they
// go when the leading flag is set too.
INSTANTIATE_TEST_SUITE_P(
    Table, AngleNumber,
    ::testing::Values(
        AngleCase{10.0, 0, 0, false, false, std::string("10") + D},
        AngleCase{10.0, 0, 0, false, true, std::string("10") + D},
        AngleCase{12.5, 0, 2, false, true, std::string("12.5") + D},
        AngleCase{30.5, 1, 4, false, false, std::string("30") + D + "30'00\""},
        AngleCase{30.5, 1, 4, false, true, std::string("30") + D + "30'00\""},
        AngleCase{30.5, 1, 4, true, true, std::string("30") + D + "30'"},
        AngleCase{30.5, 1, 0, false, false, std::string("30") + D},
        AngleCase{30.5, 1, 2, false, false, std::string("30") + D + "30'"},
        AngleCase{30.0 + 1.0 / 60 + 2.25 / 3600, 1, 6, false, false, std::string("30") + D + "01'02.25\""},
        // Seconds that round to 60 carry into the minutes, and on.
        AngleCase{30.0 + 59.0 / 60 + 59.8 / 3600, 1, 4, false, false, std::string("31") + D + "00'00\""},
        AngleCase{30.0 + 10.0 / 60 + 59.8 / 3600, 1, 4, false, false, std::string("30") + D + "11'00\""},
        AngleCase{90.0, 2, 1, false, false, "100.0g"},
        AngleCase{180.0 / std::numbers::pi, 3, 3, false, false, "1.000r"},
        AngleCase{10.0, 4, 3, false, false, "untouched"}));

TEST(DimFormat, RoundToStep)
{
    struct
    {
        // The value goes to the nearest multiple of the step: 12.376 / 0.25 is 49.504, so 50
        // steps, 12.5. Ties do not go away from zero, as 12.5 gives 12 and -12.5 gives -12. A step
        // of zero returns the value unchanged.
        double value, step, expected;
    } cases[] = {{12.3, 0.25, 12.25}, {12.376, 0.25, 12.5}, {12.5, 1.0, 12.0}, {-12.5, 1.0, -12.0},
                 {12.34, 0.0, 12.34}, {12.34, 1e-8, 12.34}, {7.0, 5.0, 5.0},   {7.6, 5.0, 10.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundToStep(c.value, c.step), c.expected) << c.value << " step " << c.step;
}

struct Texts
{
    // The suffix starts with a marker because some calls are expected not to write it; an empty
    // start could not show that.
    CString main, upper, lower, suffix = "unwritten";
};

TEST(DimFormat, LinearTolerances)
{
    CDimStyle s;
    s.unitFormat = 1;
    s.precision = 2;
    s.tolerancePrecision = 2;
    s.upperTolerance = 0.1;
    s.lowerTolerance = 0.05;
    s.prefix = "P";
    s.kindPrefix = "R";
    s.kindSuffix = "K";
    s.suffix = "mm";
    Texts t;
    // Mode 2 gives separate plus and minus texts with a leading blank. The main text is prefix,
    // kind prefix, number and kind suffix; the general suffix is returned separately, so that the
    // tolerances can stand in front of it.
    s.toleranceMode = 2;
    s.FormatLinearText("", 25.0, t.main, t.upper, t.lower, t.suffix);
    EXPECT_EQ(t.main, "PR25.00K");
    EXPECT_EQ(t.upper, " +0.10");
    EXPECT_EQ(t.lower, " -0.05");
    EXPECT_EQ(t.suffix, "mm");

    // Mode 1 is one value with a plus-minus sign. The lower text still holds " -0.05" from the
    // call before, so the formatter has to clear it.
    s.toleranceMode = 1;
    s.FormatLinearText("", 25.0, t.main, t.upper, t.lower, t.suffix);
    EXPECT_EQ(t.upper, CString(" ") + PM + "0.10");
    EXPECT_TRUE(t.lower.IsEmpty());

    // Mode 3 shows limits: 25 + 0.1 and 25 - 0.2 take the two tolerance places, and the main text
    // keeps its prefixes and kind suffix without a number.
    s.toleranceMode = 3;
    s.lowerTolerance = 0.2;
    s.FormatLinearText("", 25.0, t.main, t.upper, t.lower, t.suffix);
    EXPECT_EQ(t.main, "PRK");
    EXPECT_EQ(t.upper, "25.10");
    EXPECT_EQ(t.lower, "24.80");

    // Scale applies to the value, not to the tolerance values.
    s.toleranceMode = 2;
    s.linearScale = 2.0;
    s.FormatLinearText("", 25.0, t.main, t.upper, t.lower, t.suffix);
    EXPECT_EQ(t.main, "PR50.00K");
    EXPECT_EQ(t.upper, " +0.10");

    // A mode outside the ones above leaves the number out as well, but without writing limits.
    s.toleranceMode = 7;
    s.FormatLinearText("", 25.0, t.main, t.upper, t.lower, t.suffix);
    EXPECT_EQ(t.main, "PRK");
    EXPECT_TRUE(t.upper.IsEmpty());
}

TEST(DimFormat, AngularTolerancesNumberDifferently)
{
    CDimStyle s;
    s.angularUnitFormat = 0;
    s.angularPrecision = 1;
    s.tolerancePrecision = 1;
    // Angular tolerances are held in radians like the angle itself, hence the conversion from 0.1
    // and 0.2 degrees.
    s.upperTolerance = 0.1 * std::numbers::pi / 180;
    s.lowerTolerance = 0.2 * std::numbers::pi / 180;
    // The kind prefix and the linear scale are set to show that angles ignore both: the main text
    // stays at 45.0.
    s.kindPrefix = "ignored";
    s.linearScale = 3.0;
    Texts t;
    const double a = 45.0 * std::numbers::pi / 180;
    // Angular modes are numbered one higher than linear ones: 2 is plus-minus, 3 separate
    // deviations, 4 limits. Passing a linear mode on unchanged would pick the wrong notation.
    s.toleranceMode = 1; // no tolerance for angles
    s.FormatAngularText("", a, t.main, t.upper, t.lower, t.suffix);
    EXPECT_EQ(t.main, CString("45.0") + D);
    EXPECT_TRUE(t.upper.IsEmpty());
    s.toleranceMode = 2;
    s.FormatAngularText("", a, t.main, t.upper, t.lower, t.suffix);
    EXPECT_EQ(t.upper, CString(PM) + "0.1" + D);
    s.toleranceMode = 3;
    s.FormatAngularText("", a, t.main, t.upper, t.lower, t.suffix);
    EXPECT_EQ(t.upper, CString("+0.1") + D);
    EXPECT_EQ(t.lower, CString("-0.2") + D);
    s.toleranceMode = 4;
    s.FormatAngularText("", a, t.main, t.upper, t.lower, t.suffix);
    EXPECT_TRUE(t.main.IsEmpty());
    EXPECT_EQ(t.upper, CString("45.1") + D);
    EXPECT_EQ(t.lower, CString("44.8") + D);
}

TEST(DimFormat, AlternateUnits)
{
    CDimStyle s;
    s.precision = 2;
    s.altPrecision = 2;
    s.altFactor = 25.4;
    s.altSuffix = "mm";
    Texts t;
    // Alternate units are off in a new style. The main text is then emptied, while the suffix is
    // left as it was.
    s.FormatAltText("", 1.0, t.main, t.upper, t.lower, t.suffix);
    EXPECT_TRUE(t.main.IsEmpty()) << "alternate units off";
    EXPECT_EQ(t.suffix, "unwritten");
    s.altUnits = 1;
    s.FormatAltText("", 1.0, t.main, t.upper, t.lower, t.suffix);
    // The opening bracket belongs to the main text and the closing one to the suffix, so
    // tolerances fall between them. The two blanks set the text off from the primary one beside
    // it.
    EXPECT_EQ(t.main, "  [25.40");
    EXPECT_EQ(t.suffix, "mm]");
    // Placed below, the alternate text starts its own row and loses the two blanks. Its tolerances
    // are converted too, 0.01 * 25.4 = 0.254, unlike the linear scale, which leaves tolerances
    // alone.
    s.altTextBelow = 1;
    s.toleranceMode = 2;
    s.upperTolerance = 0.01;
    s.lowerTolerance = 0.02;
    s.altTolerancePrecision = 3;
    s.FormatAltText("", 1.0, t.main, t.upper, t.lower, t.suffix);
    EXPECT_EQ(t.main, "[25.40");
    EXPECT_EQ(t.upper, " +0.254");
    EXPECT_EQ(t.lower, " -0.508");
}

TEST(DimFormat, OverrideTextStandsAlone)
{
    CDimStyle s;
    s.prefix = "P";
    s.suffix = "S";
    s.altUnits = 1;
    s.toleranceMode = 2;
    s.upperTolerance = 1.0;
    // Places 0 to 3 are main, upper, lower and suffix; 4 to 7 are the same four for the alternate
    // units.
    CString texts[8];
    texts[3] = "old";
    s.FormatTexts("%%c20%%d", 5.0, TRUE, texts);
    // The %% codes pass through unchanged, and no prefix or tolerance is added although the style
    // has both.
    EXPECT_EQ(texts[0], "%%c20%%d");
    EXPECT_EQ(texts[3], "old") << "the suffix is not written";
    for (int i : {1, 2, 4, 5, 6, 7})
        EXPECT_TRUE(texts[i].IsEmpty()) << i;
}

// One unit per byte, height 10: measures are plain sums.
class ByteMeasurer : public CDimTextMeasurer
{
public:
    void Measure(const CTextStyle&, const CString& text, double* cx, double* cy) override
    {
        ++calls;
        *cx = 10.0 * text.GetLength();
        *cy = 120.0;
    }
    int calls = 0;
};

TEST(DimFormat, MeasureBesideAndBelow)
{
    ByteMeasurer m;
    // The measurer is set for the whole program, not for one style, and points to a local object
    // here.
    SetDimTextMeasurer(&m);
    CDimStyle s;
    s.textHeight = 2.0f;
    s.overallScale = 1.0f;
    s.toleranceHeightFactor = 0.5f;
    s.textStyle.widthFactor = 1.0f;
    s.precision = 2;
    s.altPrecision = 1;
    s.altUnits = 1;
    s.toleranceMode = 2;
    s.tolerancePrecision = 1;
    s.altTolerancePrecision = 1;
    s.upperTolerance = 0.1;
    s.lowerTolerance = 0.1;
    // Places 0 to 7 follow the eight texts and place 8 holds the total.
    double w[9], h[9];
    // "%%u" is not measured.
    s.prefix = "%%u";
    s.MeasureText("", 10.0, TRUE, w, h);
    // main "10.00" = 5 bytes, k = 0.02: 1.0 wide, 2.4 high.
    EXPECT_DOUBLE_EQ(w[0], 1.0);
    EXPECT_DOUBLE_EQ(h[0], 2.4);
    // " +0.1" at half height.
    EXPECT_DOUBLE_EQ(w[1], 0.5);
    EXPECT_DOUBLE_EQ(h[1], 1.2);
    // alternate "  [254.0" (8) and "]" (1), tolerances " +2.5" (5).
    EXPECT_DOUBLE_EQ(w[4], 1.6);
    EXPECT_DOUBLE_EQ(w[7], 0.2);
    // Upper and lower tolerance stand one above the other, so their width of 0.5 counts once for
    // the pair. The 0.0 is the empty suffix.
    EXPECT_DOUBLE_EQ(w[8], 1.0 + 0.5 + 0.0 + 1.6 + 0.5 + 0.2);
    EXPECT_DOUBLE_EQ(h[8], 2.4);
    s.altTextBelow = 1;
    s.MeasureText("", 10.0, TRUE, w, h);
    EXPECT_DOUBLE_EQ(w[4], 1.2);
    // With two rows the total is the wider one: 1.2 + 0.5 + 0.2 = 1.9 below against 1.0 + 0.5 =
    // 1.5 above. The heights add up.
    EXPECT_DOUBLE_EQ(w[8], 1.2 + 0.5 + 0.2);
    EXPECT_DOUBLE_EQ(h[8], 2.4 + 2.4);
    // Angles have no alternate text.
    s.MeasureText("", 1.0, FALSE, w, h);
    EXPECT_EQ(w[4], 0.0);
    EXPECT_EQ(h[4], 0.0);
    // Must run before the local measurer goes out of scope, or later tests would call through a
    // dangling pointer. The checks above are EXPECTs, which carry on after a failure and so still
    // reach this line.
    SetDimTextMeasurer(nullptr);
}
} // namespace
