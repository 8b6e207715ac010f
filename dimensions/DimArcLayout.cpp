/*
 * Lays out and draws dimensions whose dimension line is an arc. UpdateDimArcLayout decides whether
 * text and arrowheads fit, places the text and stores the result in CDimArcFields; the stroke and
 * arrowhead functions then read those fields, so it has to run before them. The two gap angles
 * carry most of the result: equal angles mean an unbroken arc, angles within the arc a break for
 * the text, and angles beyond its ends short tails outside. DrawDimArcKind draws strokes that must
 * already have been added to the paths.
 */
#include "dimensions/DimArcLayout.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "dimensions/DimData.h"
#include "dimensions/DimLayout.h"
#include "drawgeom/Arrowheads.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/DrawStateSaver.h"
#include "drawgeom/EntityDraw.h"
#include "drawgeom/LineTypePath.h"
#include "drawing/CadObject.h"
#include "geokernel/GeoCurve.h"
#include "styles/DimStyle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr double kPi = std::numbers::pi;

// The value brought into from .. from + 2 pi.
double IntoTurn(double v, double from)
{
    if (!std::isfinite(v) || !std::isfinite(from))
        return from;
    // fmod keeps the sign of v - from, so a negative remainder needs one more turn: -pi/2 from 0
    // becomes 3 pi/2. Unlike repeated subtraction, this takes one step however large v is.
    v = from + std::fmod(v - from, 2 * kPi);
    if (v < from)
        v += 2 * kPi;
    return v;
}

double Direction(const VERTEX& from, const VERTEX& to)
{
    return std::atan2(to.y - from.y, to.x - from.x);
}
} // namespace

VERTEX CDimArc::At(double angle) const
{
    return DimPoint(c.x + R * std::cos(angle), c.y + R * std::sin(angle));
}

// Cuts each side of the box with the full circle and keeps the hits that lie on the arc. Returns
// their count, at most two for each of four sides, with the angles ascending and counted from s.
int CDimArc::IntersectBox(const CDimBox& box, double angles[8]) const
{
    VERTEX k[4];
    box.Corners(k);
    const double w = e - s;
    int n = 0;
    for (int i = 0; i < 4; ++i)
    {
        const VERTEX& a = k[i];
        const VERTEX& b = k[(i + 1) % 4];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double fx = a.x - c.x, fy = a.y - c.y;
        const double qa = dx * dx + dy * dy;
        if (qa <= 0)
            continue;
        // Coefficients for the point a + t * (b - a) at distance R. For R = 5 about the origin and
        // the side (3,-10)-(3,10), they are 400, -400 and 84; root is 160 and t is 0.3 and 0.7,
        // the points (3,-4) and (3,4).
        const double qb = 2 * (fx * dx + fy * dy);
        const double qc = fx * fx + fy * fy - R * R;
        const double disc = qb * qb - 4 * qa * qc;
        if (disc < 0)
            continue;
        const double root = std::sqrt(disc);
        const double ts[2] = {(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)};
        for (int j = 0; j < (root > 0 ? 2 : 1); ++j)
        {
            const double t = ts[j];
            // The slack keeps a hit exactly at a corner from being lost to rounding. Both sides
            // meeting there may then report it, which the duplicate test below undoes.
            if (t < -1e-12 || t > 1 + 1e-12)
                continue;
            const double phi = std::atan2(fy + t * dy, fx + t * dx);
            const bool onArc =
                w >= 0 ? IntoTurn(phi, s) - s <= w + 1e-12 : IntoTurn(phi, e) - e <= -w + 1e-12;
            if (!onArc)
                continue;
            const double angle = IntoTurn(phi, s);
            bool dup = false;
            for (int m = 0; m < n; ++m)
                dup = dup || std::fabs(angles[m] - angle) < 1e-12;
            if (!dup && n < 8)
                angles[n++] = angle;
        }
    }
    std::sort(angles, angles + n);
    return n;
}

// An arc lying wholly inside the box crosses no side, so its ends are tested too.
bool CDimArc::Meets(const CDimBox& box) const
{
    double angles[8];
    return IntersectBox(box, angles) > 0 || box.Contains(Start()) || box.Contains(End());
}

// Continues the polyline along the arc and returns the point reached, from which the caller goes
// on. For a tiny radius, no sweep or non-finite values nothing is added and the start is returned.
VERTEX AppendDimArcToCurve(GeoCurve* curve, const CDimArc& arc)
{
    if (!curve || !Finite({arc.c.x, arc.c.y, arc.R, arc.s, arc.e}) || arc.R <= 1e-7)
        return arc.Start();
    const double sweep = std::clamp(arc.e - arc.s, -2 * kPi, 2 * kPi);
    if (std::fabs(sweep) <= 1e-12)
        return arc.Start();
    // Every piece stays under half a turn, so its middle and end points define it clearly; a full
    // circle in one piece would end where it began. A sweep of 3 pi/2 takes two pieces, a full
    // turn three.
    const int pieces = static_cast<int>(std::ceil(std::fabs(sweep) / (kPi - 1e-6)));
    for (int i = 0; i < pieces; ++i)
    {
        const double a = arc.s + sweep * i / pieces, b = arc.s + sweep * (i + 1) / pieces;
        const VERTEX m = arc.At((a + b) / 2), e = arc.At(b);
        GeoPolylineArcTo(curve, {m.x, m.y}, {e.x, e.y});
    }
    return arc.At(arc.s + sweep);
}

// Decides what stays between the extension lines, given text size T, arrowhead room A and arc
// length L. Both stay unless a case below moves them out.
void FitDimArc(const CDimStyle& st, bool userTextPosition, double T, double A, double L, bool* textInside,
               bool* arrowsInside)
{
    bool text = true, arrows = true;
    if (userTextPosition || st.fitMode == 4)
    {
        // The text is not moved here, so the arrowheads have the length to themselves.
        arrows = !(L < A);
    }
    else
    {
        switch (st.fitMode)
        {
        // When both do not fit, the larger that still fits stays. With T = 6 and A = 4, L = 8
        // keeps the text and moves the arrowheads out, L = 5 keeps the arrowheads and moves the
        // text, and L = 3 moves both.
        case 0:
            if (T + A > L)
            {
                if (T <= A)
                {
                    if (L <= A)
                    {
                        arrows = false;
                        text = !(L <= T);
                    }
                    else
                    {
                        text = false;
                    }
                }
                else if (L <= T)
                {
                    text = false;
                    arrows = !(L <= A);
                }
                else
                {
                    arrows = false;
                }
            }
            break;
        // The arrowheads give way first: T = 6 and A = 4 move them out below 10, and the text
        // below 6.
        case 1:
            arrows = !(L < T + A);
            text = !(L < T);
            break;
        // The text gives way first: the same sizes move it out below 10, and the arrowheads below
        // 4.
        case 2:
            text = T + A <= L;
            arrows = !(L < A);
            break;
        // Text and arrowheads stay or leave together.
        case 3:
            if (L < T + A)
                text = arrows = false;
            break;
        default:
            break;
        }
    }
    *textInside = text;
    *arrowsInside = arrows;
}

namespace
{
// Text set beside the arc and turned along it takes no room on the arc. Otherwise the diagonal is
// used, which is enough at any rotation: 3 by 4 counts as 5.
double FitTextSize(const CDimStyle& st, double W, double H)
{
    return st.textVerticalPosition == 1 && st.textAlignment == 1 ? 0.0 : std::hypot(W, H);
}
} // namespace

// Repeats the fit test alone. A and the text size must be worked out as in UpdateDimArcLayout, or
// the arrowheads would disagree with the stored gap angles.
bool DimArcArrowsOutside(const CDimStyle& st, const CDimArc& arc, double W, double H, bool userTextPosition)
{
    const double A = 4.0 * static_cast<double>(st.overallScale) * static_cast<double>(st.arrowSize);
    bool text = true, arrows = true;
    FitDimArc(st, userTextPosition, FitTextSize(st, W, H), A, (arc.e - arc.s) * arc.R, &text, &arrows);
    return !arrows;
}

// Works in a fixed order: text angle, fit, text position, gap, connector, each step using the ones
// before. A text angle that was given is just wrapped, and a position set by the user is not
// moved.
void UpdateDimArcLayout(const CDimStyle& st, const CDimArc& arc, double W, double H, CDimArcFields& f,
                        const std::function<bool(const VERTEX&)>& onCurve, bool singlePrecisionStub)
{
    const VERTEX& c = arc.c;
    const double R = arc.R, s = arc.s, e = arc.e;
    const double scale = static_cast<double>(st.overallScale);
    const double g = static_cast<double>(st.textGap) * scale;
    const bool given = f.textAngleGiven != 0;
    const bool user = f.userTextPosition == 1;
    // The tangent is a quarter turn from the radius through the point.
    auto tangentAt = [&](const VERTEX& p) { return Direction(c, p) + kPi / 2; };

    if (!given)
    {
        if (st.textHorizontalPosition == 3)
            f.textAngle = s;
        else if (st.textHorizontalPosition == 4)
            f.textAngle = e;
        else if (st.textAlignment == 0)
            f.textAngle = 0.0;
        else if (user)
            f.textAngle = tangentAt(f.textPosition);
    }

    const double mid = s + (e - s) / 2;
    const VERTEX pmid = arc.At(mid);
    const double A = 4.0 * scale * static_cast<double>(st.arrowSize);
    const bool noTextRoom = st.textVerticalPosition == 1 && st.textAlignment == 1;
    const double T = FitTextSize(st, W, H);
    const double L = (e - s) * R;
    bool textInside = true, arrowsInside = true;
    FitDimArc(st, user, T, A, L, &textInside, &arrowsInside);
    f.arrowsOutside = !arrowsInside;

    if (!user)
    {
        if (!textInside)
        {
            if (st.textMovement == 0)
            {
                // The text centre goes past the end of the arc by j, a length that division by R
                // turns into an angle. T = 6, g = 1 and A = 4 with outside lines give j = 3 + 1 +
                // 2 = 6, or 0.6 radians at R = 10.
                double j = T / 2 + g;
                if (!arrowsInside && st.suppressOutsideDimLines == 0)
                    j += A / 2;
                f.textPosition = arc.At(R > 1e-7 ? e + j / R : e);
                if (!given)
                    f.textAngle = 0.0;
            }
            else if (st.textMovement == 1)
            {
                // The text moves outward from the middle of the arc, clear of it by the gap. Other
                // textMovement values leave the position as it was.
                const double r = T / 2 + g + R;
                f.textPosition = DimPoint(c.x + r * std::cos(mid), c.y + r * std::sin(mid));
            }
        }
        else
        {
            // Puts the text centre beyond the tip of the extension line, with the gap in between.
            const double side =
                W / 2 + (static_cast<double>(st.textGap) + static_cast<double>(st.extLineExtension)) * scale +
                R;
            switch (st.textHorizontalPosition)
            {
            case 3:
                f.textPosition = DimPoint(c.x + side * std::cos(s), c.y + side * std::sin(s));
                break;
            case 4:
                f.textPosition = DimPoint(c.x + side * std::cos(e), c.y + side * std::sin(e));
                break;
            default:
                f.textPosition = pmid;
                break;
            }
            if (st.textVerticalPosition != 0)
            {
                // Along the angle the text gets: the tangent when it follows the arc.
                const double theta =
                    st.textAlignment != 0 && !given ? tangentAt(f.textPosition) : f.textAngle;
                // The direction across the text, kept within 0 .. pi so that the shift goes upward
                // whichever way the text is turned. Theta = 0 gives pi/2, moving the text up by H
                // / 2.
                const double up = WrapRange(theta, -kPi / 2, kPi / 2) + kPi / 2;
                f.textPosition.x += H / 2 * std::cos(up);
                f.textPosition.y += std::fabs(H / 2 * std::sin(up));
            }
        }
        // Taken again because the steps above moved the text, and the tangent depends on where it
        // now is.
        if (st.textAlignment != 0 && !given)
            f.textAngle = tangentAt(f.textPosition);
    }
    // Keeps the text from standing upside down.
    f.textAngle = WrapRange(f.textAngle, -1.570796326794897, 1.570796326794897);

    const CDimBox box{f.textPosition, g + W / 2, g + H / 2, f.textAngle};
    f.gapStartAngle = f.gapEndAngle = 0.0;
    if (arrowsInside)
    {
        double angles[8];
        // Two crossings mean that the arc enters and leaves the box, so it is broken between them.
        // With any other count both gap angles stay 0 and the arc is drawn whole.
        if (arc.IntersectBox(box, angles) == 2)
        {
            f.gapStartAngle = angles[0];
            f.gapEndAngle = angles[1];
        }
    }
    else if (st.suppressOutsideDimLines != 1 && R > 0)
    {
        // Two arrow sizes as an angle: size 2.5 at scale 1 and R = 10 give 0.5, so the tails run
        // to s - 0.5 and e + 0.5.
        double p = 2.0 * static_cast<double>(st.arrowSize) * scale / R;
        if (singlePrecisionStub)
            p = static_cast<double>(static_cast<float>(p));
        f.gapStartAngle = s - p;
        f.gapEndAngle = e + p;
    }
    if (noTextRoom)
        f.gapStartAngle = f.gapEndAngle = 0.0;

    f.connectorStart = VERTEX{};
    f.connectorEnd = VERTEX{};
    // A connector is needed when the text touches neither the arc nor the caller's curve. Equal
    // connector ends, as set just above, mean that there is none.
    if (!arc.Meets(box) && !onCurve(f.textPosition))
    {
        const VERTEX e1 = arrowsInside ? arc.Start() : arc.At(f.gapStartAngle);
        const VERTEX e2 = arrowsInside ? arc.End() : arc.At(f.gapEndAngle);
        const VERTEX& t = f.textPosition;
        VERTEX start = pmid;
        // Starts at the middle of the arc while the text is nearer to it than the arc's end is,
        // otherwise at the nearer end, which is the tip of the tail when arrowheads are outside.
        if (DimDistance(t, pmid) >= DimDistance(e1, pmid))
            start = DimDistance(e1, t) < DimDistance(e2, t) ? e1 : e2;
        f.connectorStart = start;
        VERTEX hits[2];
        // Stops at the text box. Without a hit the connector has no length and is not drawn.
        f.connectorEnd = box.Intersect(start, t, hits) > 0 ? hits[0] : start;
    }
}

void AddDimLine(CLineTypePath& path, const VERTEX& a, const VERTEX& b, const CLineType* lt, double scale)
{
    if (lt)
        path.AddPatternLine(a.x, a.y, b.x, b.y, lt, scale, kLtKeepPen);
    else
        path.AddLine(a.x, a.y, b.x, b.y, kLtKeepPen, FALSE);
}

void AddDimArc(CLineTypePath& path, const VERTEX& c, double r, double start, double sweep,
               const CLineType* lt, double scale)
{
    if (lt)
        path.AddPatternArc(c.x, c.y, r, start, sweep, lt, scale, kLtKeepPen);
    else
        path.AddArc(c.x, c.y, r, start, sweep, kLtKeepPen, FALSE);
}

// With a gap, one stroke runs from the start to gs and one from ge to the end. For an arc 0 to 1,
// a gap of 0.4 and 0.6 gives 0 to 0.4 and 0.6 to 1, while -0.5 and 1.5 give the outside tails 0 to
// -0.5 and 1.5 to 1.
void AddDimArcStrokes(CLineTypePath& path, const CDimStyle& st, const CDimArc& arc, const CDimArcFields& f,
                      const CLineType* lt, double scale, bool lengthenSingle)
{
    const double R = arc.R, s = arc.s, e = arc.e;
    const double ext = static_cast<double>(st.dimLineExtension);
    const double delta = R > 0 ? ext * static_cast<double>(st.overallScale) / R : 0.0;
    const bool run1 = IsTickArrow(st.arrow1) && ext > 0;
    const bool run2 = IsTickArrow(st.arrow2) && ext > 0;
    const double gs = f.gapStartAngle, ge = f.gapEndAngle;
    if (std::fabs(gs - ge) >= 1e-7)
    {
        double a1 = s, a2 = e;
        if (run1)
            a1 = gs <= s ? s + delta : s - delta;
        if (run2)
            a2 = ge <= e ? e + delta : e - delta;
        if (st.suppressDimLine1 != 1)
            AddDimArc(path, arc.c, R, a1, gs - a1, lt, scale);
        if (st.suppressDimLine2 != 1)
            AddDimArc(path, arc.c, R, ge, a2 - ge, lt, scale);
    }
    else
    {
        const double a1 = lengthenSingle && run1 ? s - delta : s;
        const double a2 = lengthenSingle && run2 ? e + delta : e;
        AddDimArc(path, arc.c, R, a1, a2 - a1, lt, scale);
    }
    const VERTEX &cs = f.connectorStart, &ce = f.connectorEnd;
    if (std::fabs(ce.x - cs.x) + std::fabs(ce.y - cs.y) > 1e-7)
    {
        // When the text centre lies on the circle the connector follows the arc instead of a
        // straight line, taking the shorter way round: 5 radians become 5 - 2 pi, about -1.28.
        if (std::fabs(DimDistance(arc.c, f.textPosition) - R) >= 1e-7)
        {
            AddDimLine(path, cs, ce, lt, scale);
        }
        else
        {
            const double from = Direction(arc.c, cs);
            double sweep = IntoTurn(Direction(arc.c, ce), from) - from;
            if (sweep > kPi)
                sweep -= 2 * kPi;
            AddDimArc(path, arc.c, R, from, sweep, lt, scale);
        }
    }
}

CDimArcArrowheads GetDimArcArrowheads(const CDimStyle& st, const CDimArc& arc, const CDimArcFields& f)
{
    CDimArcArrowheads out;
    out.size = static_cast<double>(st.arrowSize) * static_cast<double>(st.overallScale);
    const double gs = f.gapStartAngle, ge = f.gapEndAngle;
    const bool unbroken = std::fabs(gs - ge) < 1e-7;
    // With outside lines suppressed the arrowheads go only when they sit inside.
    if (st.suppressOutsideDimLines == 1 && unbroken && f.arrowsOutside)
        return out;
    if (arc.R <= 0)
        return out;
    // Half the angle that the arrowhead covers. Tilting by it lays the arrowhead along the chord
    // of the arc instead of the tangent at its tip: size 2 at R = 10 gives 0.1.
    const double h = out.size / arc.R / 2;
    const double s = arc.s, e = arc.e;
    if (st.suppressDimLine1 != 1)
    {
        out.style1 = st.arrow1;
        out.tip1 = arc.Start();
        // Inside, the arrowhead points backward along the arc, out through its start; on an
        // outside tail it points the opposite way.
        out.angle1 = unbroken || gs >= s ? s - kPi / 2 + h : s + kPi / 2 - h;
    }
    if (st.suppressDimLine2 != 1)
    {
        out.style2 = st.arrow2;
        out.tip2 = arc.End();
        out.angle2 = unbroken || ge < e ? e + kPi / 2 - h : e - kPi / 2 + h;
    }
    return out;
}

void DrawDimArcKind(CCadDC* dc, CCadObject& obj, const CDimTail& tail, const CDimArcFields& f,
                    const CDimArc& arc, const VERTEX (&dots)[3])
{
    const CDimStyle& st = *tail.style;
    // Must come first: the stroke and arrowhead functions take the line style, and the width where
    // none is set, from the current pen.
    dc->SelectObjectPen(&obj);
    DrawDimStrokes(dc, obj, st.extLineWeight, st.extLineColor, *tail.strokes2);
    for (const VERTEX& p : dots)
        DrawDot(dc, p.x, p.y);
    DrawDimStrokes(dc, obj, st.dimLineWeight, st.dimLineColor, *tail.strokes1);
    if (tail.textFrame && st.drawTextFrame == 1)
        obj.DrawCurvePath(dc, tail.textFrame.get());
    DrawDimArcArrowheads(dc, obj, st, arc, f);
    DrawDimGeneratedObjects(dc, obj, tail);
}

void DrawDimArcArrowheads(CCadDC* dc, const CCadObject& obj, const CDimStyle& st, const CDimArc& arc,
                          const CDimArcFields& f)
{
    const CDimArcArrowheads a = GetDimArcArrowheads(st, arc, f);
    // A negative style means no arrowhead at that end.
    if (a.style1 < 0 && a.style2 < 0)
        return;
    if (a.style1 >= 0)
        DrawDimArrowhead(dc, obj, a.style1, a.size, a.tip1.x, a.tip1.y, a.angle1, st.dimLineColor);
    if (a.style2 >= 0)
        DrawDimArrowhead(dc, obj, a.style2, a.size, a.tip2.x, a.tip2.y, a.angle2, st.dimLineColor);
}

void DrawDimStrokes(CCadDC* dc, const CCadObject& obj, short weight, short color, const CLineTypePath& path)
{
    // The strokes keep the pen: it takes the style's colour for them.
    CDrawStateSaver saver(dc, CDrawStateSaver::kPen);
    const int style = dc->GetPenStyle();
    const int pen = dc->GetPenWidth();
    const COLORREF rgb = ResolveDimColor(dc, &obj, color);
    // A width forced on the device, or a negative weight, keeps the current pen width in place of
    // the style's weight.
    const int width = weight >= 0 && dc->forcedWidth < 0 ? dc->LineWeightToPixels(weight) : pen;
    dc->SelectPen(style, width, rgb);
    path.Draw(dc, &obj);
}

void DrawDimArrowhead(CCadDC* dc, const CCadObject& obj, int style, double size, double x, double y,
                      double direction, short color)
{
    CDrawStateSaver saver(dc, CDrawStateSaver::kPen);
    const int penStyle = dc->GetPenStyle();
    const int pen = dc->GetPenWidth();
    const COLORREF rgb = ResolveDimColor(dc, &obj, color);
    // Just the colour changes; unlike the strokes, the arrowhead takes no line weight from the
    // style.
    dc->SelectPen(penStyle, pen, rgb);
    DrawArrowhead(dc, style, size, x, y, direction, rgb);
}
