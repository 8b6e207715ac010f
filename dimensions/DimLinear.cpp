// Linear dimension (kind 17): distance between two points along a direction.
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "dimensions/DimArcLayout.h"
#include "dimensions/DimData.h"
#include "dimensions/DimKinds.h"
#include "drawgeom/Arrowheads.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/EntityDraw.h"
#include "drawgeom/LineTypePath.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"
#include "styles/DimStyle.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr double kPi = std::numbers::pi;

// A negative length goes the opposite way, which LineThrough uses for its second end.
VERTEX Along(const VERTEX& p, double angle, double length)
{
    return DimPoint(p.x + length * std::cos(angle), p.y + length * std::sin(angle));
}

VERTEX Mid(const VERTEX& a, const VERTEX& b)
{
    return DimPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
}

// The line through p at angle with half length h.
void LineThrough(const VERTEX& p, double angle, double h, VERTEX& a, VERTEX& b)
{
    a = Along(p, angle, h);
    b = Along(p, angle, -h);
}

// Projects p on the segment and clamps the projection to its ends, so a point past an end is
// measured to that end. With a (0,0), b (10,0) and p (12,0), t is 1.2, clamped to 1, and the
// distance is 2. A segment of zero length takes t = 0 and measures to a.
bool OnSegment(const VERTEX& a, const VERTEX& b, const VERTEX& p, double tolerance)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y) <= tolerance;
}

// Measures the text for the present distance between the line ends, so lineStart and lineEnd must
// be set first. Callers take the size of the whole block from index 8.
void Measure(const CCadLinearDimData& d, double w[9], double h[9])
{
    d.style->MeasureText(d.textOverride, DimDistance(d.lineStart, d.lineEnd), TRUE, w, h);
}

// The half sizes include the scaled text gap on every side: with w = 10, h = 4, textGap 0.5 and
// overallScale 2 the gap is 1 and the half sizes are 6 and 3. The box turns with textAngle, so
// that angle must be settled before the box is used.
CDimBox TextBox(const CCadLinearDimData& d, const VERTEX& centre, double w, double h)
{
    const double g = static_cast<double>(d.style->textGap) * static_cast<double>(d.style->overallScale);
    return CDimBox{centre, g + w / 2, g + h / 2, d.textAngle};
}

void AddStroke(CLineTypePath& path, const VERTEX& a, const VERTEX& b, const CLineType* lt, double scale)
{
    if (lt)
        path.AddPatternLine(a.x, a.y, b.x, b.y, lt, scale, kLtKeepPen);
    else
        path.AddLine(a.x, a.y, b.x, b.y, kLtKeepPen, FALSE);
}

double PatternScale(const CCadObject& obj, const CLineType* lt)
{
    return lt ? static_cast<double>(obj.linetypeScale) * lt->scale : 1.0;
}
} // namespace

CString ReplaceDimTextCodes(const CString& text)
{
    CString out = text;
    // The triple percent is parked as a control character first, or its last two signs could pair
    // with the next letter: "%%%d" must end as "%d", not as a percent and a degree sign. It is
    // turned back last, after all other codes are done.
    out.Replace("%%%", "\x01");
    out.Replace("%%U", "%%u");
    // The replacements are the UTF-8 bytes of the degree, plus-minus and slashed o signs.
    for (const char* code : {"%%d", "%%D"})
        out.Replace(code, "\xC2\xB0");
    for (const char* code : {"%%p", "%%P"})
        out.Replace(code, "\xC2\xB1");
    for (const char* code : {"%%c", "%%C"})
        out.Replace(code, "\xC3\xB8");
    out.Replace("\x01", "%");
    return out;
}

// Relies on consecutive numbers for the dimension kinds, from linear up to leader.
bool IsDimensionType(int type)
{
    return type >= CAD_OBJ_DIM_LINEAR && type <= CAD_OBJ_LEADER;
}

// Null for another type, and also when the data is missing or of another class, so the result must
// be tested before use.
CCadLinearDimData* GetLinearDimData(const CCadObject& obj)
{
    return obj.type == CAD_OBJ_DIM_LINEAR ? dynamic_cast<CCadLinearDimData*>(obj.data.get()) : nullptr;
}

void SetLinearDim(CCadObject& obj, const LinearDimParams& p)
{
    obj.Clear(FALSE, FALSE);
    // The type is set before placing, because GetLinearDimData returns null for any other type and
    // PlaceLinearDim would then do nothing.
    obj.type = CAD_OBJ_DIM_LINEAR;
    auto data = std::make_unique<CCadLinearDimData>();
    CCadLinearDimData& d = *data;
    obj.data = std::move(data);
    d.textOverride = ReplaceDimTextCodes(p.textOverride);
    d.first = p.first;
    d.second = p.second;
    d.dimAngle = p.dimAngle;
    d.kind = p.kind;
    d.textAngle = p.textAngle;
    d.textAngleGiven = p.textAngleGiven;
    for (int i = 0; i < 4; ++i)
        d.reserved[i] = p.reserved[i];
    // Without a style the new data keeps the one it was made with. The copy has to precede the
    // placing, which reads the style for the text position and the layout.
    if (p.style)
        d.style->Assign(*p.style);
    PlaceLinearDim(obj, p.placement);
    obj.flags |= CADOBJ_MODIFIED;
    obj.type = CAD_OBJ_DIM_LINEAR;
    obj.InvalidateCache();
}

// Finds the direction of the dimension line, drops both measured points on it along the extension
// direction, and stores feet, distance and outline before the layout. With first (0,0), second
// (10,4), placement (5,8) and kind 1 the line is y = 8, the feet are (0,8) and (10,8), and the
// measured value is 10, not the slant distance 10.77.
void PlaceLinearDim(CCadObject& obj, VERTEX placement)
{
    CCadLinearDimData* d = GetLinearDimData(obj);
    if (!d)
        return;
    for (std::int32_t& r : d->reserved)
        r = 0;
    if (d->style->keepUserTextPosition == 1)
    {
        d->userTextPosition = 1;
        d->textPosition = placement;
    }
    const double o = DimDistance(d->first, d->second);
    const double u = DimDistance(placement, d->first);
    // Half length for the construction lines, long enough to reach past both points and the
    // placement, since the intersections below are tested on segments and not on endless lines.
    const double r = 10.0 * (o + u);
    double theta = d->dimAngle;
    switch (d->kind)
    {
    case 1:
        theta = 0.0;
        break;
    case 2:
        theta = kPi / 2;
        break;
    case 3:
        theta = std::atan2(d->second.y - d->first.y, d->second.x - d->first.x);
        break;
    // Kind 0 picks the direction from the placement. With first (0,0), second (4,10) and placement
    // (5,3) the line at angle 0 crosses the measured segment and the one at right angles does not,
    // so theta turns to pi/2. If both or neither cross, theta stays.
    case 0:
    {
        VERTEX a1, b1, a2, b2;
        LineThrough(placement, theta, r, a1, b1);
        LineThrough(placement, theta + kPi / 2, r, a2, b2);
        if (IntersectSegments(d->first, d->second, a1, b1, nullptr) &&
            !IntersectSegments(d->first, d->second, a2, b2, nullptr))
        {
            theta += kPi / 2;
            theta = std::fmod(theta, 2 * kPi);
            if (theta < 0)
                theta += 2 * kPi;
        }
        // The choice is stored as kind 1 or 2, so a later placement no longer chooses.
        d->kind = std::fabs(std::sin(theta)) >= 1e-7 ? 2 : 1;
        break;
    }
    default:
        break;
    }
    // The extension lines run at right angles to the dimension line unless an oblique angle
    // replaces this.
    double phi = theta + kPi / 2;
    if (d->oblique == 1)
    {
        phi = std::fmod(phi, 2 * kPi);
        if (phi < 0)
            phi += 2 * kPi;
        // Adding pi leaves the direction of a line unchanged, so the angle is only raised to
        // within pi of phi: for phi 90 degrees and an oblique angle of -120 it becomes 60. The
        // test for finite and moderate values keeps the loop from running without end, since
        // adding pi to a huge number would not change it.
        double v = d->obliqueAngle;
        if (std::isfinite(v) && std::fabs(v) < 1e6)
            while (phi - v > kPi)
                v += kPi;
        phi = v;
    }
    VERTEX da, db;
    LineThrough(placement, theta, r, da, db);
    // Where the extension line misses the dimension line, as when the two are parallel, the
    // measured point itself serves as the foot.
    auto foot = [&](const VERTEX& origin)
    {
        VERTEX ea, eb, hit;
        LineThrough(origin, phi, r, ea, eb);
        return IntersectSegments(da, db, ea, eb, &hit) ? hit : origin;
    };
    d->lineStart = foot(d->first);
    d->lineEnd = foot(d->second);
    d->measured = DimDistance(d->lineStart, d->lineEnd);
    // The angle is taken again from the feet, so it points from the first foot to the second and
    // may differ by pi from theta. The layout relies on this sense when it moves text towards an
    // end or past it.
    d->dimAngle = std::atan2(d->lineEnd.y - d->lineStart.y, d->lineEnd.x - d->lineStart.x);
    // The object's curve is the open outline first, lineStart, lineEnd, second; obj.curve takes
    // ownership of it.
    GeoCurve* c = GeoPolylineNew({d->first.x, d->first.y});
    for (const VERTEX* v : {&d->lineStart, &d->lineEnd, &d->second})
        CCadObject::AppendPointToCurve(c, v->x, v->y);
    obj.curve.reset(c);
    // Comes last, as the layout reads the feet and the angle set above.
    UpdateLinearDim(obj);
}

double GetLinearDimTextExtent(CCadObject& obj, double w, double h)
{
    CCadLinearDimData* d = GetLinearDimData(obj);
    if (!d)
        return 0.0;
    const CDimStyle& st = *d->style;
    // These two positions put the text beyond an extension line, where it takes no room on the
    // dimension line.
    if (st.textHorizontalPosition == 3 || st.textHorizontalPosition == 4)
        return 0.0;
    const VERTEX centre = d->userTextPosition == 1 ? d->textPosition : Mid(d->lineStart, d->lineEnd);
    const CDimBox box = TextBox(*d, centre, w, h);
    d->gapStart = VERTEX{};
    d->gapEnd = VERTEX{};
    VERTEX hits[2];
    if (box.Intersect(d->lineStart, d->lineEnd, hits) == 2)
    {
        // Only text centred on the line breaks it; for other vertical positions the gap ends stay
        // equal, which means no gap.
        if (st.textVerticalPosition == 0)
        {
            // Ordered from line start; on a tie the second one is taken as the start.
            const double n0 = DimDistance(hits[0], d->lineStart), n1 = DimDistance(hits[1], d->lineStart);
            const bool firstNearer = n0 < n1;
            d->gapStart = firstNearer ? hits[0] : hits[1];
            d->gapEnd = firstNearer ? hits[1] : hits[0];
        }
        return DimDistance(hits[0], hits[1]);
    }
    // The box covers an end of the line, so there are no two crossings to measure. The full padded
    // width is returned to let the fit test see the real need.
    if (box.Contains(d->lineStart) || box.Contains(d->lineEnd))
        return 2.0 * box.hw;
    return 0.0;
}

// Lays out text, arrows and leader from the feet, the angle and the style. The order matters: text
// angle, then covered length, then the fit decision, then the positions, and last the gap ends and
// the leader that depend on them. It must run again after a change to text, style or feet.
void UpdateLinearDim(CCadObject& obj)
{
    CCadLinearDimData* d = GetLinearDimData(obj);
    if (!d)
        return;
    CDimStyle& st = *d->style;
    st.kindPrefix.Empty();
    st.kindSuffix.Empty();
    d->FreeTextFrame();
    double w[9], h[9];
    Measure(*d, w, h);
    const double W = w[8], H = h[8];
    const double theta = d->dimAngle;
    const VERTEX dir = DimPoint(std::cos(theta), std::sin(theta));
    const double s = static_cast<double>(st.overallScale);
    const double g = static_cast<double>(st.textGap) * s;
    const double G = DimDistance(d->lineStart, d->lineEnd);
    d->measured = G;

    // An angle given by the user, or text placed by the user, keeps its angle apart from the wrap
    // below.
    if (!d->textAngleGiven && d->userTextPosition != 1)
    {
        if (st.textHorizontalPosition == 3 || st.textHorizontalPosition == 4)
            d->textAngle = theta + kPi / 2;
        else
            d->textAngle = st.textAlignment == 0 ? 0.0 : theta;
    }
    // The limits keep text from standing upside down. The lower one lies just above -pi/2, so
    // vertical text has one reading direction, +pi/2.
    d->textAngle = WrapRange(d->textAngle, -kPi / 2 + 1e-7, kPi / 2);

    // Room for both arrowheads, two arrow sizes at each end; half of it equals the stub used for
    // arrows outside.
    const double A = 4.0 * s * static_cast<double>(st.arrowSize);
    double T = GetLinearDimTextExtent(obj, W, H);
    // Text above an aligned line takes no length from it, so only the arrows count in the fit
    // test.
    if (st.textVerticalPosition == 1 && st.textAlignment == 1)
        T = 0.0;

    bool textInside = true, arrowsInside = true;
    // Here the text stays where it is and only the arrows can move outside.
    if (d->userTextPosition == 1 || st.fitMode == 4)
    {
        arrowsInside = !(T + A > G);
    }
    else
    {
        switch (st.fitMode)
        {
        // Moves out only what has to go, keeping the larger part inside if it fits alone. With G =
        // 20 and A = 10, T = 12 sends the arrows out and T = 25 sends the text out. With G = 15, A
        // = 10 and T = 8 the text goes out and the arrows stay.
        case 0:
            if (T + A > G)
            {
                if (T > A)
                {
                    if (T < G)
                    {
                        arrowsInside = false;
                    }
                    else
                    {
                        textInside = false;
                        arrowsInside = A < G;
                    }
                }
                else if (A < G)
                {
                    textInside = false;
                }
                else
                {
                    arrowsInside = false;
                    textInside = T < G;
                }
            }
            break;
        // The arrows give way first; the text follows only when it is longer than the line itself.
        case 1:
            arrowsInside = !(T + A > G);
            textInside = !(T > G);
            break;
        // The reverse of mode 1: the text gives way first, and the arrows when they do not fit
        // alone.
        case 2:
            textInside = T + A <= G;
            arrowsInside = !(A > G);
            break;
        case 3:
            if (T + A > G)
                textInside = arrowsInside = false;
            break;
        default:
            break;
        }
    }

    if (d->userTextPosition != 1)
    {
        if (textInside)
        {
            const VERTEX mid = Mid(d->lineStart, d->lineEnd);
            switch (st.textHorizontalPosition)
            {
            case 1:
            case 2:
            {
                d->textPosition = mid;
                // Shifts the text towards one end but leaves A / 2 for the arrow there. With G =
                // 40, A = 10 and T = 12, m is 9, so for position 1 the centre moves from 20 to 11
                // and the box starts at 5.
                const double m = (G - A - T) / 2;
                if (m > 0)
                {
                    const double sign = st.textHorizontalPosition == 1 ? -1.0 : 1.0;
                    // The gap was computed for text at the midpoint and has to move along. Unset
                    // gap ends move by the same amount, so they stay equal and still mean no gap.
                    for (VERTEX* v : {&d->textPosition, &d->gapStart, &d->gapEnd})
                    {
                        v->x += sign * m * dir.x;
                        v->y += sign * m * dir.y;
                    }
                }
                break;
            }
            case 3:
            case 4:
            {
                const VERTEX& origin = st.textHorizontalPosition == 3 ? d->first : d->second;
                const VERTEX& foot = st.textHorizontalPosition == 3 ? d->lineStart : d->lineEnd;
                // The text continues the extension line past its end; W / 2 more brings its centre
                // far enough out for the near edge to clear that end.
                const double psi = std::atan2(foot.y - origin.y, foot.x - origin.x);
                const double along =
                    (static_cast<double>(st.textGap) + static_cast<double>(st.extLineExtension)) * s + W / 2;
                d->textPosition = Along(foot, psi, along);
                break;
            }
            default:
                d->textPosition = mid;
                break;
            }
            // Raises the text by half its height at right angles to its reading direction; fabs
            // keeps the y part from pointing down.
            if (st.textVerticalPosition != 0)
            {
                const double up = d->textAngle + kPi / 2;
                d->textPosition.x += H / 2 * std::cos(up);
                d->textPosition.y += std::fabs(H / 2 * std::sin(up));
            }
        }
        else
        {
            // This alignment turns text horizontal once it is outside. The covered length depends
            // on the angle, so it is measured again.
            if (st.textAlignment == 2)
            {
                d->textAngle = 0.0;
                T = GetLinearDimTextExtent(obj, W, H);
            }
            switch (st.textMovement)
            {
            case 0:
            {
                // Puts the text past the second foot; outside arrows add the length of their stub.
                // With T = 12, g = 1 and A = 10 the distance is 7, or 12 with a stub.
                double j = T / 2 + g;
                if (!arrowsInside && st.suppressOutsideDimLines == 0)
                    j += A / 2;
                d->textPosition = DimPoint(d->lineEnd.x + j * dir.x, d->lineEnd.y + j * dir.y);
                break;
            }
            case 1:
            {
                d->textPosition = Mid(d->lineStart, d->lineEnd);
                const CDimBox box = TextBox(*d, d->textPosition, W, H);
                VERTEX a, b, hits[2];
                LineThrough(d->textPosition, theta + kPi / 2, 10.0 * (box.hw + box.hh), a, b);
                // Half the box's extent across the line, so the moved box just touches the line:
                // crossings 6 apart give a shift of 3. The shift goes away from the measured
                // points, in the direction from first to lineStart.
                const double j = box.Intersect(a, b, hits) == 2 ? DimDistance(hits[0], hits[1]) / 2
                                                                : 1.5 * std::max(box.hw, box.hh);
                if (j > 0)
                {
                    const double psi = std::atan2(d->lineStart.y - d->first.y, d->lineStart.x - d->first.x);
                    d->textPosition = Along(d->textPosition, psi, j);
                }
                break;
            }
            default:
                break;
            }
            // Text outside leaves the line unbroken.
            d->gapStart = VERTEX{};
            d->gapEnd = VERTEX{};
        }
    }

    if (!arrowsInside)
    {
        // A gap spanning the whole line leaves no inner line, and gapStart equal to lineStart is
        // the mark by which drawing omits the arrowheads.
        if (st.suppressOutsideDimLines == 1)
        {
            d->gapStart = d->lineStart;
            d->gapEnd = d->lineEnd;
        }
        else
        {
            const double stub = 2.0 * s * static_cast<double>(st.arrowSize);
            // The gap ends now lie outside the feet, which makes the strokes stubs and turns the
            // arrowheads inwards. For feet at 0 and 10, scale 1 and arrow size 2.5 they lie at -5
            // and 15.
            d->gapStart = DimPoint(d->lineStart.x - stub * dir.x, d->lineStart.y - stub * dir.y);
            d->gapEnd = DimPoint(d->lineEnd.x + stub * dir.x, d->lineEnd.y + stub * dir.y);
        }
    }
    // Runs after the arrow step and so also replaces the gap ends set there; the line is drawn in
    // one piece.
    if (st.textVerticalPosition == 1 && st.textAlignment == 1)
    {
        d->gapStart = VERTEX{};
        d->gapEnd = VERTEX{};
    }

    d->leaderStart = VERTEX{};
    d->leaderEnd = VERTEX{};
    const CDimBox box = TextBox(*d, d->textPosition, W, H);
    VERTEX hits[2];
    const bool crosses = box.Intersect(d->lineStart, d->lineEnd, hits) > 0 || box.Contains(d->lineStart) ||
                         box.Contains(d->lineEnd);
    // Text that neither touches the line nor has its centre on it gets a leader, from the midpoint
    // when the centre is closer than G to both feet, otherwise from the nearer foot.
    if (!crosses && !OnSegment(d->lineStart, d->lineEnd, d->textPosition, g_Opzioni.m_dTollUnits))
    {
        const double n = DimDistance(d->textPosition, d->lineStart);
        const double p = DimDistance(d->textPosition, d->lineEnd);
        if (n < G && p < G)
            d->leaderStart = Mid(d->lineStart, d->lineEnd);
        else
            d->leaderStart = n >= p ? d->lineEnd : d->lineStart;
        // Stops at the edge of the text box. Without a hit the leader has zero length and is not
        // drawn.
        d->leaderEnd = box.Intersect(d->leaderStart, d->textPosition, hits) > 0 ? hits[0] : d->leaderStart;
    }
}

// Either array missing means that both sizes are measured here. The caller receives a new curve
// and must keep or delete it.
GeoCurve* GetLinearDimTextFrame(CCadObject& obj, const double* widths, const double* heights)
{
    CCadLinearDimData* d = GetLinearDimData(obj);
    if (!d)
        return nullptr;
    double w[9], h[9];
    if (!widths || !heights)
    {
        Measure(*d, w, h);
        widths = w;
        heights = h;
    }
    return TextBox(*d, d->textPosition, widths[8], heights[8]).MakeCurve();
}

// Turns the layout into text objects and two stroke paths, kept apart because extension and
// dimension lines have their own colour and weight. Geometry that is already built is returned as
// it is.
BOOL BuildLinearDimGeometry(CCadObject& obj, CCadDC* dc)
{
    CCadLinearDimData* d = GetLinearDimData(obj);
    if (!d)
        return FALSE;
    if (d->IsBuilt())
        return TRUE;
    // A NaN or infinite coordinate stops here, before it can reach the paths or the text layout.
    if (!Finite({d->first.x, d->first.y, d->second.x, d->second.y, d->lineStart.x, d->lineStart.y,
                 d->lineEnd.x, d->lineEnd.y, d->gapStart.x, d->gapStart.y, d->gapEnd.x, d->gapEnd.y,
                 d->leaderStart.x, d->leaderStart.y, d->leaderEnd.x, d->leaderEnd.y, d->textPosition.x,
                 d->textPosition.y, d->textAngle}))
        return FALSE;
    const CDimStyle& st = *d->style;
    d->measured = DimDistance(d->lineStart, d->lineEnd);
    CString texts[8];
    double w[9], h[9];
    st.FormatTexts(d->textOverride, d->measured, TRUE, texts);
    st.MeasureTexts(texts, w, h);
    d->textFrame.reset(GetLinearDimTextFrame(obj, w, h));
    LayoutDimTextBlock(st, d->textPosition, d->textAngle, texts, w, h, d->textItems);
    MakeDimTextObjects(*d, obj);

    const double s = static_cast<double>(st.overallScale);
    const double G = d->measured;
    d->strokes1->RemoveAll();
    const CLineType* lt1 = ResolveDimLinetype(dc, &obj, st.dimLineLinetypeMode, st.dimLineLinetype);
    const double sc1 = PatternScale(obj, lt1);
    VERTEX a = d->lineStart, b = d->lineEnd;
    const double e = s * static_cast<double>(st.dimLineExtension);
    // Tick arrows let the line run past the feet. Equal feet give no direction, and G > 0 also
    // guards the division.
    if (G > 0)
    {
        const double ux = (b.x - a.x) / G, uy = (b.y - a.y) / G;
        if (IsTickArrow(st.arrow1) && e > 0)
            a = DimPoint(a.x - e * ux, a.y - e * uy);
        if (IsTickArrow(st.arrow2) && e > 0)
            b = DimPoint(b.x + e * ux, b.y + e * uy);
    }
    // Unequal gap ends give two strokes, each between a foot and its gap end. With feet at 0 and
    // 20 and a gap from 7 to 13 they cover 0 to 7 and 13 to 20; with gap ends outside the same
    // code draws the stubs.
    if (!SameDimPoint(d->gapStart, d->gapEnd))
    {
        if (st.suppressDimLine1 != 1)
            AddStroke(*d->strokes1, d->gapStart, a, lt1, sc1);
        if (st.suppressDimLine2 != 1)
            AddStroke(*d->strokes1, b, d->gapEnd, lt1, sc1);
    }
    else
    {
        AddStroke(*d->strokes1, a, b, lt1, sc1);
    }
    if (std::fabs(d->leaderEnd.x - d->leaderStart.x) + std::fabs(d->leaderEnd.y - d->leaderStart.y) > 1e-7)
        AddStroke(*d->strokes1, d->leaderStart, d->leaderEnd, lt1, sc1);

    d->strokes2->RemoveAll();
    // Draws from near the measured point to a little past the foot. With origin (0,0), foot (0,8),
    // scale 1, offset 0.5 and extension 1 the stroke runs from y = 0.5 to 9; a fixed length of 3
    // starts it at y = 5 instead, counted back from the foot.
    auto extension = [&](const VERTEX& origin, const VERTEX& foot, int mode, const CLineType& embedded)
    {
        const CLineType* lt = ResolveDimLinetype(dc, &obj, mode, embedded);
        const double psi = std::atan2(foot.y - origin.y, foot.x - origin.x);
        const VERTEX end =
            st.extLineExtension > 0 ? Along(foot, psi, s * static_cast<double>(st.extLineExtension)) : foot;
        VERTEX start = origin;
        if (st.fixedExtLines == 1)
            start = Along(foot, psi, -s * static_cast<double>(st.fixedExtLineLength));
        else if (st.extLineOffset > 0)
            start = Along(origin, psi, s * static_cast<double>(st.extLineOffset));
        AddStroke(*d->strokes2, start, end, lt, PatternScale(obj, lt));
    };
    if (st.suppressExtLine1 != 1)
        extension(d->first, d->lineStart, st.extLine1LinetypeMode, st.extLine1Linetype);
    if (st.suppressExtLine2 != 1)
        extension(d->second, d->lineEnd, st.extLine2LinetypeMode, st.extLine2Linetype);
    return TRUE;
}

// Builds on demand, then draws the extension lines, the dots at the measured points, the dimension
// line, the frame, the arrowheads and the generated texts, so later parts cover earlier ones.
BOOL DrawLinearDim(CCadObject& obj, CCadDC* dc)
{
    CCadLinearDimData* d = GetLinearDimData(obj);
    if (!d || !dc || !BuildLinearDimGeometry(obj, dc))
        return FALSE;
    const CDimStyle& st = *d->style;
    dc->SelectObjectPen(&obj);
    DrawDimStrokes(dc, obj, st.extLineWeight, st.extLineColor, *d->strokes2);
    DrawDot(dc, d->first.x, d->first.y);
    DrawDot(dc, d->second.x, d->second.y);
    DrawDimStrokes(dc, obj, st.dimLineWeight, st.dimLineColor, *d->strokes1);
    if (d->textFrame && st.drawTextFrame == 1)
        obj.DrawCurvePath(dc, d->textFrame.get());

    const bool noArrows =
        st.suppressOutsideDimLines == 1 && SameDimPoint(d->gapStart, d->lineStart, 1e-7 + 1e-15);
    if (!noArrows)
    {
        const double size = static_cast<double>(st.overallScale) * static_cast<double>(st.arrowSize);
        const bool broken = !SameDimPoint(d->gapStart, d->gapEnd);
        if (st.suppressDimLine1 != 1)
        {
            // The head points from q to the foot. For a foot at 0, a gap end at 7 gives the angle
            // pi, outwards, and a stub end at -5 gives 0, inwards. An unbroken line uses the
            // opposite foot.
            const VERTEX& q = broken ? d->gapStart : d->lineEnd;
            DrawDimArrowhead(dc, obj, st.arrow1, size, d->lineStart.x, d->lineStart.y,
                             std::atan2(d->lineStart.y - q.y, d->lineStart.x - q.x), st.dimLineColor);
        }
        if (st.suppressDimLine2 != 1)
        {
            const VERTEX& q = broken ? d->gapEnd : d->lineStart;
            DrawDimArrowhead(dc, obj, st.arrow2, size, d->lineEnd.x, d->lineEnd.y,
                             std::atan2(d->lineEnd.y - q.y, d->lineEnd.x - q.x), st.dimLineColor);
        }
    }
    DrawDimGeneratedObjects(dc, obj, *d);
    return TRUE;
}
