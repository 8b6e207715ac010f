/*
 * Turns a measured length or angle into the texts a dimension shows and works out how much room
 * they take. A CDimStyle formats one value into eight slots: main text, upper tolerance, lower
 * tolerance and suffix, first for the primary and then for the alternate units. The slots are then
 * measured at font height 100 and scaled to the style's size. Rounding to the style's step comes
 * first, then number formatting, then zero suppression, and the decimal separator is swapped last
 * because the trimming looks for a '.'. All measuring goes through one file-wide measurer pointer
 * that is never null.
 */
#include "dimensions/DimFormat.h"

#include "drawing/CadTextData.h"
#include "styles/DimStyle.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// printf takes a negative precision as absent and falls back to six decimals, hence the lower
// bound of 0.
CString Fixed(double x, int n)
{
    return FormatString("%.*f", std::max(n, 0), x);
}

// Leading zeros, then (only with decimals) trailing zeros and a bare point.
void SuppressZeros(CString& t, int n, BOOL leading, BOOL trailing)
{
    if (leading)
        t.TrimLeft('0');
    if (trailing)
    {
        // Without decimals the zeros are significant: 100 would shrink to 1. With n = 2, 5.00
        // becomes 5. and then 5, and 0.50 with both flags becomes .5. A zero value with both flags
        // ends up empty, which the feet and inches format relies on to leave out its inch part.
        if (n > 0)
            t.TrimRight('0');
        t.TrimRight('.');
    }
}

// A nudge against floating-point shortfall: 30 degrees that arrives as 29.9999999999 would
// otherwise be cut to 29 degrees when the minutes are split off.
double Epsilon(double degrees)
{
    return degrees > 0.0 ? 1e-9 : -1e-9;
}

CString FeetText(long feet, BOOL suppressZeroFeet)
{
    if (suppressZeroFeet && feet == 0)
        return CString();
    return FormatString("%li'", feet);
}

// Numerator and denominator of the fraction of value - whole in 2^n parts, reduced; a
// fraction that rounds to a whole part adds one to whole and vanishes.
void Fraction(double value, long& whole, int n, int& num, int& den)
{
    // The clamp keeps the shift, and so the denominator, between 1 and 65536.
    den = 1 << std::clamp(n, 0, 16);
    // Rounds to the nearest part, with an exact half going down. The caller passes the truncated
    // value as whole: 5.97 in eighths gives 7.76 parts, rounds to 8, and so becomes 6 with no
    // fraction.
    num = static_cast<int>(std::trunc((value - static_cast<double>(whole)) * den + 0.49999));
    if (num >= den)
    {
        ++whole;
        num = 0;
    }
    // The denominator is a power of two, so halving is all the reduction needed: 6/16 becomes 3/8.
    // When num is 0 the denominator stays unreduced, so callers test num before printing.
    while (num > 0 && num % 2 == 0)
    {
        num /= 2;
        den /= 2;
    }
}

long TruncLong(double v)
{
    const double t = std::trunc(v);
    // Written as a negated comparison so that NaN also gives 0. The limit lies below 2^31, so the
    // cast fits even a 32-bit long.
    if (!(std::fabs(t) < 2e9))
        return 0;
    return static_cast<long>(t);
}

// Measures as the generated texts are drawn (the text code's measure at height 100, with
// the face's height ratio), so frames and cells hold their texts.
class CDrawnDimTextMeasurer : public CDimTextMeasurer
{
public:
    void Measure(const CTextStyle& style, const CString& text, double* cx, double* cy) override
    {
        const CTextExtent e = MeasureText(style, text, 100);
        *cx = e.width;
        *cy = e.metrics.ascent + e.metrics.descent;
    }
};

CDrawnDimTextMeasurer g_drawnMeasurer;
// Not owned. SetDimTextMeasurer swaps null for the default, so users call through it without a
// check.
CDimTextMeasurer* g_dimMeasurer = &g_drawnMeasurer;
} // namespace

double RoundToStep(double value, double step)
{
    // The lower limit also keeps a zero step out of the division. With step 0.25, 1.13 gives 4.52,
    // rounds to 5 steps and returns 1.25; an exact half such as 1.125 goes down to 1.0.
    if (step >= 1e-7)
        return step * std::trunc(value / step + 0.499999);
    return value;
}

void ApplyDecimalSeparator(char separator, CString& text)
{
    if (separator != '.')
        text.Replace('.', separator);
}

void FormatLinearNumber(double value, int format, int precision, char separator, BOOL suppressLeading,
                        BOOL suppressTrailing, BOOL suppressZeroFeet, BOOL suppressZeroInches, CString& out)
{
    const int n = std::clamp(precision, 0, 16);
    CString t;
    // Each format builds its text in t, and out is assigned only after the switch, so an unknown
    // format returns with the caller's text intact.
    switch (format)
    {
    case 0:
    {
        t = FormatString("%.*e", n, value);
        // Three exponent digits whatever the C library writes.
        const int e = t.Find('e');
        // The exponent digits begin after the 'e' and its sign: 1.50e+02 has two of them, so one
        // zero is inserted to give 1.50e+002.
        if (e >= 0 && t.GetLength() - e - 2 < 3)
            t.Insert(e + 2, CString('0', 3 - (t.GetLength() - e - 2)).GetString());
        if (suppressLeading)
            t.TrimLeft('0');
        if (suppressTrailing)
        {
            // The mantissa is trimmed apart from the exponent, whose own final zeros, as in e+010,
            // must survive. A one-digit mantissa is left alone.
            const int at = t.Find('e');
            CString mantissa = at >= 0 ? t.Left(at) : t;
            const CString rest = at >= 0 ? t.Mid(at) : CString();
            if (mantissa.GetLength() > 1)
                mantissa.TrimRight('0');
            mantissa.TrimRight('.');
            t = mantissa + rest;
        }
        // Comes after the searches above, which look for a lower-case 'e'.
        t.Replace('e', 'E');
        ApplyDecimalSeparator(separator, t);
        break;
    }
    case 1:
        t = Fixed(value, n);
        SuppressZeros(t, n, suppressLeading, suppressTrailing);
        ApplyDecimalSeparator(separator, t);
        break;
    case 2:
    {
        const long feet = TruncLong(value) / 12;
        const double inches = value - 12.0 * static_cast<double>(feet);
        const CString feetText = FeetText(feet, suppressZeroFeet);
        CString inchText;
        // Inches smaller than one unit of the last decimal count as zero: at n = 2, 24.001 prints
        // as 2' alone, while 30.5 prints as 2'-6.50".
        if (!(suppressZeroInches && std::fabs(inches) < std::pow(10.0, -n)))
        {
            inchText = Fixed(inches, n);
            SuppressZeros(inchText, n, suppressLeading, suppressTrailing);
        }
        t = feetText;
        // The inches can also be empty after zero suppression; the dash appears only when both
        // parts are there.
        if (!inchText.IsEmpty())
        {
            if (!feetText.IsEmpty())
                t += '-';
            t += inchText + '"';
        }
        ApplyDecimalSeparator(separator, t);
        break;
    }
    case 3:
    {
        long whole = TruncLong(value);
        int num = 0, den = 1;
        // Must run before the split into feet, because a carry can complete a foot: 11.99 in
        // eighths becomes 12 whole inches, so 1 foot and 0 inches. For 30.5 at n = 4 the result is
        // 2'-6 1/2".
        Fraction(value, whole, n, num, den);
        const long feet = whole / 12;
        const long w = whole % 12;
        const CString feetText = FeetText(feet, suppressZeroFeet);
        const CString inchText = suppressZeroInches && w == 0 ? CString() : FormatString("%li ", w);
        const CString fracText = num > 0 ? FormatString("%i/%i", num, den) : CString();
        t = feetText;
        if (!feetText.IsEmpty() && (!inchText.IsEmpty() || !fracText.IsEmpty()))
            t += '-';
        t += inchText + fracText;
        if (!inchText.IsEmpty() || !fracText.IsEmpty())
            t += '"';
        break;
    }
    case 4:
    {
        long whole = TruncLong(value);
        int num = 0, den = 1;
        Fraction(value, whole, n, num, den);
        // The leading-zero flag here hides a zero whole part, so 0.5 prints as 1/2.
        if (!(suppressLeading && whole == 0))
            t = FormatString("%li ", whole);
        if (num > 0)
            t += FormatString("%i/%i", num, den);
        break;
    }
    default:
        return;
    }
    out = t;
}

void FormatAngleNumber(double radians, int format, int precision, char separator, BOOL suppressLeading,
                       BOOL suppressTrailing, CString& out)
{
    const int n = std::clamp(precision, 0, 16);
    CString t;
    switch (format)
    {
    case 0:
    {
        const double degrees = radians * 57.29577951308232;
        // The unit sign is added after the zeros are trimmed, since trimming works on the end of
        // the text.
        t = Fixed(degrees + Epsilon(degrees), n);
        SuppressZeros(t, n, suppressLeading, suppressTrailing);
        t += kDegreeSign;
        ApplyDecimalSeparator(separator, t);
        break;
    }
    case 1:
    {
        const double degrees = radians * 57.29577951308232;
        const double a = degrees + Epsilon(degrees);
        long d = TruncLong(a);
        const double m = (a - static_cast<double>(d)) * 60.0;
        long mm = TruncLong(m);
        double s = (m - static_cast<double>(mm)) * 60.0;
        CString secText;
        // The precision picks the units shown: 0 gives degrees only, 1 and 2 add minutes, 3 and 4
        // add whole seconds, and each step above 4 adds one decimal of seconds.
        if (n > 2)
        {
            const int f = n <= 4 ? 0 : n - 4;
            // Seconds written as 60 carry into the minutes, and 60 minutes into the degrees.
            const double shown = std::round(s * std::pow(10.0, f)) / std::pow(10.0, f);
            // The test uses the seconds as they will be printed. At n = 4, 29.99999 degrees splits
            // into 29, 59 and about 59.96; the seconds show as 60, so the minutes reach 60 and the
            // result is 30 degrees, 0 minutes, 0 seconds.
            if (shown >= 60.0)
            {
                s = 0.0;
                ++mm;
            }
            if (mm >= 60)
            {
                mm -= 60;
                ++d;
            }
            // The field width pads the whole seconds to two digits: for f = 2 it is 5, so 5.25
            // prints as 05.25.
            if (!suppressLeading)
                secText = FormatString("%0*.*f", f == 0 ? 2 : f + 3, f, s);
            else
                secText = FormatString("%.*f", f, s);
            if (suppressTrailing)
            {
                // Only with n above 4 are there decimals to trim; at 3 and 4 the zero in 30
                // seconds has to stay.
                if (n > 4)
                    secText.TrimRight('0');
                secText.TrimRight('.');
                if (secText == "0")
                    secText.Empty();
            }
            if (!secText.IsEmpty())
            {
                secText += '"';
                ApplyDecimalSeparator(separator, secText);
            }
        }
        if (!(suppressLeading && d == 0))
            t = FormatString("%li%s", d, kDegreeSign);
        if (n > 0)
        {
            if (!suppressTrailing)
                t += FormatString("%2.2li'", mm);
            else if (mm != 0 || !secText.IsEmpty())
                t += FormatString("%li'", mm);
        }
        t += secText;
        break;
    }
    case 2:
    {
        const double g = radians * 63.66197723675813;
        t = Fixed(g + Epsilon(g), n);
        SuppressZeros(t, n, suppressLeading, suppressTrailing);
        t += 'g';
        ApplyDecimalSeparator(separator, t);
        break;
    }
    case 3:
        t = Fixed(radians, n);
        SuppressZeros(t, n, suppressLeading, suppressTrailing);
        t += 'r';
        ApplyDecimalSeparator(separator, t);
        break;
    default:
        return;
    }
    out = t;
}

CDimTextMeasurer* SetDimTextMeasurer(CDimTextMeasurer* measurer)
{
    // The default is reported as null, so handing the result back later restores the earlier
    // state. An installed measurer must outlive its use here.
    CDimTextMeasurer* before = g_dimMeasurer == &g_drawnMeasurer ? nullptr : g_dimMeasurer;
    g_dimMeasurer = measurer ? measurer : &g_drawnMeasurer;
    return before;
}

void CDimStyle::FormatLinearText(const CString& override, double value, CString& main, CString& tolUpper,
                                 CString& tolLower, CString& suffixOut) const
{
    main.Empty();
    tolUpper.Empty();
    tolLower.Empty();
    // An override replaces the whole text: no scale, tolerance, prefix or suffix is applied to it.
    if (!override.IsEmpty())
    {
        main = override;
        return;
    }
    // The scale applies to the measured value only; the tolerances are taken in displayed units. A
    // value of 10 with scale 2 and tolerances 0.1 and 0.2 gives limits of 20.1 and 19.8.
    const double v = value * linearScale;
    auto num = [&](double x, CString& o)
    {
        FormatLinearNumber(x, unitFormat, precision, decimalSeparator, suppressLeadingZeros,
                           suppressTrailingZeros, suppressZeroFeet, suppressZeroInches, o);
    };
    auto tol = [&](double x)
    {
        CString o;
        FormatLinearNumber(x, unitFormat, tolerancePrecision, decimalSeparator, tolSuppressLeadingZeros,
                           tolSuppressTrailingZeros, tolSuppressZeroFeet, tolSuppressZeroInches, o);
        return o;
    };
    switch (toleranceMode)
    {
    case 0:
    case 4:
        num(RoundToStep(v, roundOff), main);
        break;
    case 1:
        num(RoundToStep(v, roundOff), main);
        tolUpper = CString(" ") + kPlusMinusSign + tol(upperTolerance);
        break;
    case 2:
        num(RoundToStep(v, roundOff), main);
        tolUpper = " +" + tol(upperTolerance);
        tolLower = " -" + tol(lowerTolerance);
        break;
    // Limits take the tolerance slots and leave the number out of main, which then carries only
    // the prefixes and the kind suffix.
    case 3:
        tolUpper = tol(RoundToStep(v + upperTolerance, roundOff));
        tolLower = tol(RoundToStep(v - lowerTolerance, roundOff));
        break;
    default:
        break;
    }
    main = prefix + kindPrefix + main + kindSuffix;
    suffixOut = suffix;
}

void CDimStyle::FormatAltText(const CString& override, double value, CString& main, CString& tolUpper,
                              CString& tolLower, CString& suffixOut) const
{
    main.Empty();
    tolUpper.Empty();
    tolLower.Empty();
    if (!override.IsEmpty() || !altUnits)
        return;
    // The tolerances below are multiplied by altFactor too, but not by linearScale, as in the
    // primary text.
    const double a = value * linearScale * altFactor;
    auto num = [&](double x, CString& o)
    {
        FormatLinearNumber(x, altUnitFormat, altPrecision, decimalSeparator, altSuppressLeadingZeros,
                           altSuppressTrailingZeros, altSuppressZeroFeet, altSuppressZeroInches, o);
    };
    auto tol = [&](double x)
    {
        CString o;
        FormatLinearNumber(x, altUnitFormat, altTolerancePrecision, decimalSeparator,
                           altTolSuppressLeadingZeros, altTolSuppressTrailingZeros, altTolSuppressZeroFeet,
                           altTolSuppressZeroInches, o);
        return o;
    };
    switch (toleranceMode)
    {
    case 0:
    case 4:
        num(RoundToStep(a, altRoundOff), main);
        break;
    case 1:
        num(RoundToStep(a, altRoundOff), main);
        tolUpper = CString(" ") + kPlusMinusSign + tol(upperTolerance * altFactor);
        break;
    case 2:
        num(RoundToStep(a, altRoundOff), main);
        tolUpper = " +" + tol(upperTolerance * altFactor);
        tolLower = " -" + tol(lowerTolerance * altFactor);
        break;
    case 3:
        tolUpper = tol(RoundToStep(a + upperTolerance * altFactor, altRoundOff));
        tolLower = tol(RoundToStep(a - lowerTolerance * altFactor, altRoundOff));
        break;
    default:
        // Leaves before the brackets are added, so an unknown mode yields no alternate text.
        return;
    }
    // The opening bracket sits in main and the closing one in the suffix, so the tolerances drawn
    // between them fall inside the pair.
    main = (altTextBelow == 0 ? "  [" : "[") + altPrefix + main;
    suffixOut = altSuffix + "]";
}

void CDimStyle::FormatAngularText(const CString& override, double radians, CString& main, CString& tolUpper,
                                  CString& tolLower, CString& suffixOut) const
{
    main.Empty();
    tolUpper.Empty();
    tolLower.Empty();
    if (!override.IsEmpty())
    {
        main = override;
        return;
    }
    // Values stay in radians until this formatter converts them; tolerances are added to the
    // radians directly, so they are radians as well.
    auto ang = [&](double x, CString& o)
    {
        FormatAngleNumber(x, angularUnitFormat, angularPrecision, decimalSeparator, angularSuppressLeading,
                          angularSuppressTrailing, o);
    };
    auto tol = [&](double x)
    {
        CString o;
        FormatAngleNumber(x, angularUnitFormat, tolerancePrecision, decimalSeparator, tolSuppressLeadingZeros,
                          tolSuppressTrailingZeros, o);
        return o;
    };
    switch (toleranceMode)
    {
    case 0:
    case 1:
        ang(RoundToStep(radians, roundOff), main);
        break;
    case 2:
        ang(RoundToStep(radians, roundOff), main);
        tolUpper = kPlusMinusSign + tol(upperTolerance);
        break;
    case 3:
        ang(RoundToStep(radians, roundOff), main);
        tolUpper = "+" + tol(upperTolerance);
        tolLower = "-" + tol(lowerTolerance);
        break;
    case 4:
        tolUpper = tol(RoundToStep(radians + upperTolerance, roundOff));
        tolLower = tol(RoundToStep(radians - lowerTolerance, roundOff));
        break;
    default:
        break;
    }
    main = prefix + main;
    suffixOut = suffix;
}

void CDimStyle::FormatTexts(const CString& override, double value, BOOL linear, CString texts[8]) const
{
    if (linear)
        FormatLinearText(override, value, texts[0], texts[1], texts[2], texts[3]);
    else
        FormatAngularText(override, value, texts[0], texts[1], texts[2], texts[3]);
    // Angles have no alternate text.
    if (linear)
        FormatAltText(override, value, texts[4], texts[5], texts[6], texts[7]);
    else
        for (int i = 4; i < 8; ++i)
            texts[i].Empty();
}

void MeasureDimString(const CTextStyle& style, const CString& text, double* cx, double* cy)
{
    CString t = text;
    t.Replace("%%u", "");
    *cx = *cy = 0.0;
    // A text made up only of the dropped codes has zero extent and never reaches the measurer.
    if (!t.IsEmpty())
        g_dimMeasurer->Measure(style, t, cx, cy);
}

void CDimStyle::MeasureTexts(const CString texts[8], double widths[9], double heights[9]) const
{
    // Converts from the measuring height of 100 to the drawn size: scale 2 and text height 2.5
    // give 0.05, so a measured width of 300 becomes 15 at width factor 1.
    const double k = static_cast<double>(overallScale) * static_cast<double>(textHeight) * 0.01;
    const double wf = static_cast<double>(textStyle.widthFactor);
    const double tf = static_cast<double>(toleranceHeightFactor);
    for (int i = 0; i < 8; ++i)
    {
        widths[i] = heights[i] = 0.0;
        if (texts[i].IsEmpty())
            continue;
        CString t = texts[i];
        t.Replace("%%u", "");
        double cx = 0.0, cy = 0.0;
        g_dimMeasurer->Measure(textStyle, t, &cx, &cy);
        // Slots 1, 2, 5 and 6 hold tolerances, which are shrunk in both directions by the
        // tolerance height factor.
        const bool tolerance = i == 1 || i == 2 || i == 5 || i == 6;
        widths[i] = wf * (tolerance ? tf : 1.0) * cx * k;
        heights[i] = (tolerance ? tf : 1.0) * cy * k;
    }
    // The two tolerances are stacked: the wider one counts for the width and their sum for the
    // height. Slot 8 receives the extent of the whole block.
    const double primaryW = widths[0] + std::max(widths[1], widths[2]) + widths[3];
    const double altW = widths[4] + std::max(widths[5], widths[6]) + widths[7];
    const double primaryH = std::max(heights[0], heights[1] + heights[2]);
    if (altTextBelow == 1)
    {
        widths[8] = std::max(primaryW, altW);
        heights[8] = primaryH + std::max(heights[4], heights[5] + heights[6]);
    }
    else
    {
        // Side by side the widths add up, and the height is that of the primary text.
        widths[8] = primaryW + altW;
        heights[8] = primaryH;
    }
}

void CDimStyle::MeasureText(const CString& override, double value, BOOL linear, double widths[9],
                            double heights[9]) const
{
    // The strings must start empty: with an override the formatters do not write the suffix slots,
    // which then keep what they held on entry.
    CString texts[8];
    FormatTexts(override, value, linear, texts);
    MeasureTexts(texts, widths, heights);
}
