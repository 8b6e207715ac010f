// The view body: typed points, lengths, angles and the other typed values.
#include "cadeditor/CalcParserExceptions.h"
#include "cadeditor/DrawingView.h"
#include "drawing/DrawingModel.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <string>

namespace
{
constexpr double kMmPerInch = 25.4;
constexpr double kMmPerFoot = 304.8;
constexpr double kRadPerDegree = 0.017453292519943295;

// Removes each inch mark wherever it stands, so that only the expression before it reaches the
// calculator.
CString Stripped(const CString& text)
{
    CString s = text;
    s.Remove('"');
    return s;
}
} // namespace

// Writes the result only after both checks have passed; on FALSE the caller's value stays as it
// was. Empty text is refused here, before the calculator sees it.
BOOL CDrawingView::ParseDouble(const CString& text, double* value, double factor)
{
    if (text.IsEmpty())
        return FALSE;
    double v = 0.0;
    // Text left after the value or a number past the range of doubles is refused with a message.
    if (!m_calcParser.EvaluateWhole(text.GetString(), v))
        return FALSE;
    // A scale taking the value past the range is no value either: a point or length made of
    // it would carry infinite coordinates into the drawing.
    if (!std::isfinite(v * factor))
        return FALSE;
    *value = v * factor;
    return TRUE;
}

// Takes degrees and gives radians: 180 comes out as 3.14159. On FALSE the output is left alone.
BOOL CDrawingView::ParseAngle(const CString& text, double* radians)
{
    double degrees = 0.0;
    if (!ParseDouble(text, &degrees, 1.0))
        return FALSE;
    *radians = degrees * kRadPerDegree;
    return TRUE;
}

// The cast loses nothing, because ParseLong holds its result within the 32-bit signed range.
BOOL CDrawingView::ParseInt(const CString& text, int* value)
{
    long v = 0;
    if (!ParseLong(text, &v))
        return FALSE;
    *value = static_cast<int>(v);
    return TRUE;
}

// Reads an optional sign and the digits after it, stopping at the first other character. Values
// past the 32-bit range are clamped, not refused.
BOOL CDrawingView::ParseLong(const CString& text, long* value)
{
    if (text.IsEmpty())
        return FALSE;
    const char* p = text.GetString();
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    long long v = 0;
    while (std::isdigit(static_cast<unsigned char>(*p)))
    {
        v = v * 10 + (*p++ - '0');
        // The cap is one above the largest positive value, so that the lowest negative one can
        // still be reached: -9999999999 gives -2147483648, while 9999999999 is cut to 2147483647
        // after the sign is applied. Capping at each digit also keeps a long row of digits from
        // overflowing the 64-bit sum.
        if (v > 0x7fffffffLL)
            v = 0x80000000LL;
    }
    v = negative ? -v : v;
    if (v > 0x7fffffffLL)
        v = 0x7fffffffLL;
    *value = static_cast<long>(v);
    return TRUE;
}

// Text of blanks alone still returns TRUE, with an empty word; only empty text is refused.
BOOL CDrawingView::ParseWord(const CString& text, CString* word)
{
    if (text.IsEmpty())
        return FALSE;
    CString w = text;
    w.Trim();
    *word = w;
    return TRUE;
}

// Compares the first character, in either case, with the letters: with "YN" the text "no" gives
// index 1.
BOOL CDrawingView::ParseOption(const CString& text, const char* letters, int* index)
{
    // Enter alone counts as a valid answer and leaves the index untouched, so the caller must set
    // its default before the call.
    if (text.IsEmpty())
        return TRUE;
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    for (int i = 0; letters[i]; ++i)
        if (std::toupper(static_cast<unsigned char>(letters[i])) == first)
        {
            *index = i;
            return TRUE;
        }
    return FALSE;
}

// A plain number is taken in drawing units and not converted. Text with a foot or inch mark is
// worked out in millimetres and divided by the unit factor: 5'6" is 1524 + 152.4 = 1676.4 mm, or
// 1.6764 when the factor is 1000. The value is zeroed first, so it is 0 after a failure.
BOOL CDrawingView::EvaluateLength(const CString& text, double* value)
{
    *value = 0.0;
    CDrawingModel* d = ViewModel();
    double unit = d && d->GetCurves() ? d->GetCurves()->unitFactor : 1.0;
    // Written as a negation so that a NaN factor also falls back to 1, along with zero and
    // negative ones; the division below relies on it.
    if (!(unit > 0.0))
        unit = 1.0;
    const int feetMark = text.Find('\'');
    const int inchMark = text.Find('"');
    if (feetMark < 0 && inchMark < 0)
        return ParseDouble(text, value, 1.0);
    double feet = 0.0;
    double inches = 0.0;
    CString inchPart = text;
    if (feetMark >= 0)
    {
        const CString feetPart = text.Left(feetMark);
        // An empty part counts as zero, so 5' needs no inches and 6" needs no feet.
        if (!feetPart.IsEmpty() && !ParseDouble(feetPart, &feet, 1.0))
            return FALSE;
        inchPart = text.Mid(feetMark + 1);
    }
    inchPart = Stripped(inchPart);
    if (!inchPart.IsEmpty() && !ParseDouble(inchPart, &inches, 1.0))
        return FALSE;
    *value = (feet * kMmPerFoot + inches * kMmPerInch) / unit;
    return TRUE;
}

// Each mark found cuts off the text before it, so the marks must come in the order D, ', ". For
// example 30D15'36" is 30 + 0.25 + 0.01 = 30.26 degrees. Text without marks is evaluated as plain
// degrees, and empty text is a valid angle of 0.
BOOL CDrawingView::EvaluateAngle(const CString& text, double* degrees)
{
    *degrees = 0.0;
    double d = 0.0;
    double m = 0.0;
    double s = 0.0;
    bool ok = true;
    bool marked = false;
    CString rest = text;
    const int dMark = rest.Find('D');
    if (dMark >= 0)
    {
        marked = true;
        const CString part = rest.Left(dMark);
        rest = rest.Mid(dMark + 1);
        if (!part.IsEmpty())
            ok = ParseDouble(part, &d, 1.0) != FALSE;
    }
    const int mMark = rest.Find('\'');
    if (mMark >= 0)
    {
        marked = true;
        const CString part = rest.Left(mMark);
        rest = rest.Mid(mMark + 1);
        if (!part.IsEmpty() && ok)
            ok = ParseDouble(part, &m, 1.0) != FALSE;
    }
    const int sMark = rest.Find('"');
    if (sMark >= 0)
    {
        marked = true;
        const CString part = rest.Left(sMark);
        if (!part.IsEmpty() && ok)
            ok = ParseDouble(part, &s, 1.0) != FALSE;
        rest = rest.Mid(sMark + 1);
    }
    // Text after the last mark is no part of the angle.
    if (marked && ok && !rest.IsEmpty())
    {
        CString tail = rest;
        tail.Trim();
        if (!tail.IsEmpty())
        {
            // What remains is always the end of the typed text, so the difference of the lengths
            // is the index at which it begins.
            const int at = text.GetLength() - rest.GetLength();
            AfxMessageBox((std::string(text.GetString()) + "\n\n" +
                           CalcParserErrorText(CUnexpectedCharacterException(at, std::string(1, tail[0]))))
                              .c_str(),
                          MB_ICONERROR);
            ok = false;
        }
    }
    if (!marked && !text.IsEmpty())
        ok = ParseDouble(text, &d, 1.0) != FALSE;
    if (!ok)
        return FALSE;
    *degrees = d + m * 0.016666666666666666 + s * 0.0002777777777777778;
    return TRUE;
}

// On entry x and y hold the current point, which gives the direction for a bare length and the
// value of a coordinate left out. Results are gathered in locals and written last, so a refused
// part leaves both as they were.
BOOL CDrawingView::ParseCoordinate(const CString& typed, double* x, double* y)
{
    try
    {
        CString text = typed;
        text.TrimLeft();
        if (text.IsEmpty())
            return FALSE;
        const char first = text[0];
        if (first != '-' && first != '+' && first != ',' && first != '@' &&
            !std::isdigit(static_cast<unsigned char>(first)))
            return FALSE;
        bool relative = false;
        if (first == '@')
        {
            relative = true;
            text = text.Mid(1);
            text.TrimLeft();
            if (text.IsEmpty())
                return FALSE;
        }
        const VERTEX base = m_ptAccepted;
        const int comma = text.Find(',');
        int angleMark = text.Find('<');
        const int greater = text.Find('>');
        // Either < or > may introduce the angle; the one that comes first in the text counts.
        if (angleMark < 0 || (greater >= 0 && greater < angleMark))
            angleMark = greater;

        if (comma < 0 && angleMark < 0)
        {
            // Direct distance along the rubber band; a rejected length is no point.
            double length = 0.0;
            if (!EvaluateLength(text, &length))
                return FALSE;
            double dx = *x - base.x;
            double dy = *y - base.y;
            // With the accepted point at (0,0) and the current one at (3,4), typing 10 gives
            // (6,8). If both points coincide there is no direction, and the length runs along
            // positive X.
            const double a = (dx == 0.0 && dy == 0.0) ? 0.0 : std::atan2(dy, dx);
            *x = base.x + length * std::cos(a);
            *y = base.y + length * std::sin(a);
            return TRUE;
        }

        bool haveX = false;
        bool haveY = false;
        double px = 0.0;
        double py = 0.0;
        if (comma >= 0)
        {
            const CString xPart = text.Left(comma);
            CString yPart = text.Mid(comma + 1);
            yPart.TrimLeft();
            if (!xPart.IsEmpty())
            {
                if (!EvaluateLength(xPart, &px))
                    return FALSE;
                haveX = true;
            }
            if (!yPart.IsEmpty())
            {
                if (!EvaluateLength(yPart, &py))
                    return FALSE;
                haveY = true;
            }
        }
        else
        {
            const CString dPart = text.Left(angleMark);
            CString aPart = text.Mid(angleMark + 1);
            aPart.TrimLeft();
            double length = 0.0;
            double degrees = 0.0;
            // A distance and angle without @ are measured from the world origin: 5<90 is (0,5).
            // With @ they start at the accepted point.
            if (!EvaluateLength(dPart, &length) || !EvaluateAngle(aPart, &degrees))
                return FALSE;
            px = length * std::cos(degrees * kRadPerDegree);
            py = length * std::sin(degrees * kRadPerDegree);
            haveX = haveY = true;
        }
        // A missing coordinate means no offset after @, but keeps the incoming value otherwise:
        // "@10," stays at the accepted Y, while "10," leaves y as passed in.
        if (relative)
        {
            *x = base.x + (haveX ? px : 0.0);
            *y = base.y + (haveY ? py : 0.0);
        }
        else
        {
            if (haveX)
                *x = px;
            if (haveY)
                *y = py;
        }
        return TRUE;
    }
    catch (const std::exception& e)
    {
        // The point is unknown after a failure: no point.
        ReportViewException((CString(metaObject()->className()) + "::ParseCoordinate - " + typed).GetString(),
                            e.what());
        return FALSE;
    }
}
