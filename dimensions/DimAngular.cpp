// Angular dimension (kind 20): the angle between two lines, shown by a dimension arc about
// their vertex.
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "dimensions/DimArcLayout.h"
#include "dimensions/DimData.h"
#include "dimensions/DimKinds.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/EntityDraw.h"
#include "drawgeom/LineTypePath.h"
#include "drawing/CadObject.h"
#include "geokernel/GeoCurve.h"
#include "styles/DimStyle.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace
{
constexpr double kPi = std::numbers::pi;

double Direction(const VERTEX& a, const VERTEX& b)
{
    return std::atan2(b.y - a.y, b.x - a.x);
}

// Adds or takes off whole turns until v lies in from .. from + 2 pi, both ends included.
// Non-finite input gives from, because the loops could not bring an infinity into range.
double IntoRange(double v, double from)
{
    if (!std::isfinite(v) || !std::isfinite(from))
        return from;
    while (v < from)
        v += 2 * kPi;
    while (v > from + 2 * kPi)
        v -= 2 * kPi;
    return v;
}

// The closed sector of radius r about c from a sweeping w (clockwise when negative).
bool InPie(const VERTEX& c, double r, double a, double w, const VERTEX& p)
{
    // A clockwise sector is restated counter-clockwise from its other edge: a = 0, w = -pi/2
    // becomes a = -pi/2, w = pi/2.
    if (w < 0)
    {
        a += w;
        w = -w;
    }
    if (DimDistance(c, p) > r)
        return false;
    const double d = IntoRange(Direction(c, p), a);
    return d - a <= w + 1e-12;
}

void Angles(const CCadAngularDimData& d, double& s, double& e)
{
    s = Direction(d.line1Start, d.line1End);
    e = IntoRange(Direction(d.line2Start, d.line2End), s);
}

bool LineIntersection(const VERTEX& a1, const VERTEX& a2, const VERTEX& b1, const VERTEX& b2, VERTEX* out)
{
    const double rx = a2.x - a1.x, ry = a2.y - a1.y, sx = b2.x - b1.x, sy = b2.y - b1.y;
    const double den = rx * sy - ry * sx;
    // den is the product of both lengths and the sine of the angle between the lines, so scaling
    // the limit by the lengths makes the parallel test independent of size. *out is left untouched
    // on failure.
    if (std::fabs(den) <= 1e-12 * std::hypot(rx, ry) * std::hypot(sx, sy) || den == 0.0)
        return false;
    // t is not limited to 0 .. 1, so the lines may meet beyond their ends: (0,0)-(1,0) and
    // (3,1)-(3,2) give t = 3 and the point (3,0).
    const double t = ((b1.x - a1.x) * sy - (b1.y - a1.y) * sx) / den;
    *out = DimPoint(a1.x + t * rx, a1.y + t * ry);
    return true;
}

VERTEX OnArc(const VERTEX& c, double r, double a)
{
    return DimPoint(c.x + r * std::cos(a), c.y + r * std::sin(a));
}
} // namespace

// Null unless both the object type and the data class match. The other functions here rely on that
// test and do nothing, or return a default value, for other objects.
CCadAngularDimData* GetAngularDimData(const CCadObject& obj)
{
    return obj.type == CAD_OBJ_DIM_ANGULAR ? dynamic_cast<CCadAngularDimData*>(obj.data.get()) : nullptr;
}

// Exchanges the lines with the state kept for each of them, which turns the sweep into the rest of
// the circle: 60 degrees becomes 300. A second call restores everything, linesExchanged included.
void SwapAngularLines(CCadObject& obj)
{
    CCadAngularDimData* d = GetAngularDimData(obj);
    if (!d)
        return;
    std::swap(d->line1Start, d->line2Start);
    std::swap(d->line1End, d->line2End);
    std::swap(d->reserved[0], d->reserved[1]);
    std::swap(d->reserved[2], d->reserved[3]);
    std::swap(d->line1Reversed, d->line2Reversed);
    d->linesExchanged ^= 1;
}

// Turns the direction of one line by pi and toggles its reversed flag. A line number other than 1
// or 2 changes nothing.
void SwapAngularLinePoints(CCadObject& obj, int line)
{
    CCadAngularDimData* d = GetAngularDimData(obj);
    if (!d)
        return;
    if (line == 1)
    {
        std::swap(d->line1Start, d->line1End);
        d->line1Reversed ^= 1;
    }
    else if (line == 2)
    {
        std::swap(d->line2Start, d->line2End);
        d->line2Reversed ^= 1;
    }
}

void SetAngularDim(CCadObject& obj, const AngularDimParams& p, bool controlHeld)
{
    obj.Clear(FALSE, FALSE);
    obj.type = CAD_OBJ_DIM_ANGULAR;
    auto data = std::make_unique<CCadAngularDimData>();
    CCadAngularDimData& d = *data;
    // Moving the pointer leaves the data where it is, so d stays valid. Type and data must both be
    // in obj before PlaceAngularDim, which looks them up there.
    obj.data = std::move(data);
    d.textOverride = ReplaceDimTextCodes(p.textOverride);
    d.line1Start = p.vertex;
    d.line1End = p.first;
    d.line2Start = p.vertex;
    d.line2End = p.second;
    d.textAngle = p.textAngle;
    d.textAngleGiven = p.textAngleGiven;
    if (p.style)
        d.style->Assign(*p.style);
    PlaceAngularDim(obj, p.placement, controlHeld);
    obj.flags |= CADOBJ_MODIFIED;
    obj.type = CAD_OBJ_DIM_ANGULAR;
    obj.InvalidateCache();
}

void PlaceAngularDim(CCadObject& obj, VERTEX placement, bool controlHeld)
{
    CCadAngularDimData* d = GetAngularDimData(obj);
    if (!d)
        return;
    for (std::int32_t& r : d->reserved)
        r = 0;
    if (d->style->keepUserTextPosition == 1)
    {
        d->userTextPosition = 1;
        d->textPosition = placement;
    }
    const bool twoLines = d->form == 2;
    if (!twoLines)
    {
        d->vertex = d->line1Start;
    }
    else
    {
        VERTEX v;
        // Parallel lines have no crossing. They keep the vertex already stored, unless it is
        // practically at the origin, in which case the midpoint between the two line starts
        // serves.
        if (LineIntersection(d->line1Start, d->line1End, d->line2Start, d->line2End, &v))
            d->vertex = v;
        else if (std::fabs(d->vertex.x) + std::fabs(d->vertex.y) < 1e-7)
            d->vertex =
                DimPoint((d->line1Start.x + d->line2Start.x) / 2, (d->line1Start.y + d->line2Start.y) / 2);
    }
    const VERTEX c = d->vertex;
    const double r = DimDistance(placement, c);
    d->arcRadius = r;
    double s, e;
    if (twoLines)
    {
        // Each line is made to start at its end nearer the vertex, so both directions point away
        // from it. The sector tests below count on this.
        if (DimDistance(d->line1Start, c) > DimDistance(d->line1End, c))
            SwapAngularLinePoints(obj, 1);
        if (DimDistance(d->line2Start, c) > DimDistance(d->line2End, c))
            SwapAngularLinePoints(obj, 2);
        Angles(*d, s, e);
        // Keeps the angle between the lines at pi or less: directions 0 and 270 degrees sweep 270,
        // and after the swap -90 to 0 sweeps 90. The angles are therefore read again afterwards.
        if (e - s > kPi)
            SwapAngularLines(obj);
    }
    Angles(*d, s, e);
    // The placement lies at distance r, so a sector of radius 2r cannot reject it by distance and
    // just its direction decides.
    const double pr = 2 * r;
    if (!twoLines)
    {
        // From a common vertex there are two angles, the sweep and the rest of the circle. A
        // placement outside the first selects the second.
        if (!InPie(c, pr, s, e - s, placement))
            SwapAngularLines(obj);
    }
    else
    {
        // Two crossing lines form four sectors, told apart by the placement. With s = 0 and e = 60
        // degrees they are 0 to 60, 60 to 180, 180 to 240 and -120 to 0. The first needs no
        // change.
        if (InPie(c, pr, s, e - s, placement))
        {
        }
        else if (InPie(c, pr, s + kPi, e - s - kPi, placement))
        {
            SwapAngularLinePoints(obj, 1);
            SwapAngularLines(obj);
        }
        else if (InPie(c, pr, s + kPi, e - s, placement))
        {
            // The sector opposite the first: with both lines reversed, 0 to 60 degrees becomes 180
            // to 240 with the same sweep.
            SwapAngularLinePoints(obj, 1);
            SwapAngularLinePoints(obj, 2);
        }
        else if (InPie(c, pr, s, e - s - kPi, placement))
        {
            SwapAngularLinePoints(obj, 2);
            SwapAngularLines(obj);
        }
        // Control asks for the rest of the circle instead of the chosen sector, 300 degrees for
        // 60.
        if (controlHeld)
            SwapAngularLines(obj);
    }
    FinishAngularDim(obj);
}

// Fixes the angles from the final line order. They must be stored first, since both the curve and
// the text layout read startAngle and endAngle rather than the lines.
void FinishAngularDim(CCadObject& obj)
{
    CCadAngularDimData* d = GetAngularDimData(obj);
    if (!d)
        return;
    double s, e;
    Angles(*d, s, e);
    d->startAngle = s;
    d->endAngle = e;
    d->measured = e - s;
    SetAngularDimCurve(obj);
    UpdateAngularDim(obj);
}

// Builds one polyline from the first extension origin along the arc to the second. A straight leg
// is left out where an origin coincides with its arc end, which avoids zero-length segments;
// non-finite values leave the object without a curve.
void SetAngularDimCurve(CCadObject& obj)
{
    CCadAngularDimData* d = GetAngularDimData(obj);
    if (!d)
        return;
    const double s = d->startAngle, e = d->endAngle;
    const VERTEX& c = d->vertex;
    const double r = d->arcRadius;
    const VERTEX a = OnArc(c, r, s);
    const VERTEX p1 = GetAngularDimPoint1(obj);
    const VERTEX p2 = GetAngularDimPoint2(obj);
    if (!Finite({c.x, c.y, r, s, e, p1.x, p1.y, p2.x, p2.y}))
    {
        obj.curve.reset();
        return;
    }
    GeoCurve* curve = GeoPolylineNew({p1.x, p1.y});
    if (!SameDimPoint(p1, a))
        GeoPolylineLineTo(curve, {a.x, a.y});
    const VERTEX end = AppendDimArcToCurve(curve, CDimArc{c, r, s, e});
    if (!SameDimPoint(p2, end))
        GeoPolylineLineTo(curve, {p2.x, p2.y});
    obj.curve.reset(curve);
}

namespace
{
CDimArc ArcOf(const CCadAngularDimData& d)
{
    return CDimArc{d.vertex, d.arcRadius, d.startAngle, d.endAngle};
}

// Origin of an extension line: the line end in the three-point form; in the two-line form
// the arc end itself when it lies on its line, else the nearer line end.
VERTEX LineOrigin(const CCadAngularDimData& d, const VERTEX& arcEnd, const VERTEX& ls, const VERTEX& le)
{
    if (d.form != 2)
        return le;
    // The distances to both ends add up to the segment length just when the point is on the
    // segment: on a length of 10, 4 + 6 - 10 = 0, but 3 beyond an end gives 3 + 13 - 10 = 6.
    if (DimDistance(arcEnd, ls) + DimDistance(arcEnd, le) - DimDistance(ls, le) < 1e-7)
        return arcEnd;
    return DimDistance(arcEnd, ls) < DimDistance(arcEnd, le) ? ls : le;
}

// Half the text size plus the scaled gap on each side: width 20, gap 1 and scale 2 give 12.
// UpdateDimArcLayout builds its box the same way, and the two must agree or the frame would not
// match the break in the arc.
CDimBox TextBox(const CCadAngularDimData& d, double w, double h)
{
    const double g = static_cast<double>(d.style->textGap) * static_cast<double>(d.style->overallScale);
    return CDimBox{d.textPosition, g + w / 2, g + h / 2, d.textAngle};
}

// The arrays need nine entries; entry 8 is the one used as the size of the whole text.
void Measure(const CCadAngularDimData& d, double w[9], double h[9])
{
    d.style->MeasureText(d.textOverride, d.endAngle - d.startAngle, FALSE, w, h);
}
} // namespace

VERTEX GetAngularDimVertex(const CCadObject& obj)
{
    const CCadAngularDimData* d = GetAngularDimData(obj);
    return d ? d->vertex : VERTEX{};
}

VERTEX GetAngularDimArcStart(const CCadObject& obj)
{
    const CCadAngularDimData* d = GetAngularDimData(obj);
    return d ? ArcOf(*d).Start() : VERTEX{};
}

VERTEX GetAngularDimArcEnd(const CCadObject& obj)
{
    const CCadAngularDimData* d = GetAngularDimData(obj);
    return d ? ArcOf(*d).End() : VERTEX{};
}

// The point a third of the way along the sweep, at 30 degrees on an arc from 0 to 90.
VERTEX GetAngularDimArcThird(const CCadObject& obj)
{
    const CCadAngularDimData* d = GetAngularDimData(obj);
    return d ? ArcOf(*d).At(d->startAngle + (d->endAngle - d->startAngle) / 3) : VERTEX{};
}

VERTEX GetAngularDimPoint1(const CCadObject& obj)
{
    const CCadAngularDimData* d = GetAngularDimData(obj);
    return d ? LineOrigin(*d, ArcOf(*d).Start(), d->line1Start, d->line1End) : VERTEX{};
}

VERTEX GetAngularDimPoint2(const CCadObject& obj)
{
    const CCadAngularDimData* d = GetAngularDimData(obj);
    return d ? LineOrigin(*d, ArcOf(*d).End(), d->line2Start, d->line2End) : VERTEX{};
}

// Lays the text out again from the stored angles, radius and style. The old text frame is dropped
// first because the text may move or change size.
void UpdateAngularDim(CCadObject& obj)
{
    CCadAngularDimData* d = GetAngularDimData(obj);
    if (!d)
        return;
    CDimStyle& st = *d->style;
    st.kindPrefix.Empty();
    st.kindSuffix.Empty();
    d->FreeTextFrame();
    d->measured = d->endAngle - d->startAngle;
    double w[9], h[9];
    Measure(*d, w, h);
    const CDimArc arc = ArcOf(*d);
    const double tolerance = g_Opzioni.m_dTollUnits;
    auto onArc = [&](const VERTEX& p)
    {
        if (std::fabs(DimDistance(arc.c, p) - arc.R) > tolerance)
            return false;
        const double a = IntoRange(Direction(arc.c, p), arc.s);
        // A point just before the start wraps to almost a full turn and fails the sweep test, so
        // nearness to either end is accepted as well.
        return a - arc.s <= arc.e - arc.s || DimDistance(p, arc.Start()) <= tolerance ||
               DimDistance(p, arc.End()) <= tolerance;
    };
    UpdateDimArcLayout(st, arc, w[8], h[8], *d, onArc, true);
}

// Makes a new curve, which BuildAngularDimGeometry hands to textFrame. Sizes are measured here
// unless both arrays are given.
GeoCurve* GetAngularDimTextFrame(CCadObject& obj, const double* widths, const double* heights)
{
    CCadAngularDimData* d = GetAngularDimData(obj);
    if (!d)
        return nullptr;
    double w[9], h[9];
    if (!widths || !heights)
    {
        Measure(*d, w, h);
        widths = w;
        heights = h;
    }
    return TextBox(*d, widths[8], heights[8]).MakeCurve();
}

// Fills the text items, frame and strokes once; while IsBuilt() holds, later calls return at once.
// strokes1 takes the dimension arc and connector, strokes2 the extension lines, so that each set
// can be drawn with its own weight and colour.
BOOL BuildAngularDimGeometry(CCadObject& obj, CCadDC* dc)
{
    CCadAngularDimData* d = GetAngularDimData(obj);
    if (!d)
        return FALSE;
    if (d->IsBuilt())
        return TRUE;
    if (!Finite({d->vertex.x,       d->vertex.y,       d->arcRadius,        d->startAngle,
                 d->endAngle,       d->gapStartAngle,  d->gapEndAngle,      d->textPosition.x,
                 d->textPosition.y, d->textAngle,      d->connectorStart.x, d->connectorStart.y,
                 d->connectorEnd.x, d->connectorEnd.y, d->line1End.x,       d->line1End.y,
                 d->line2End.x,     d->line2End.y,     d->line1Start.x,     d->line1Start.y,
                 d->line2Start.x,   d->line2Start.y}))
        return FALSE;
    const CDimStyle& st = *d->style;
    d->measured = d->endAngle - d->startAngle;
    CString texts[8];
    double w[9], h[9];
    st.FormatTexts(d->textOverride, d->measured, FALSE, texts);
    st.MeasureTexts(texts, w, h);
    d->textFrame.reset(GetAngularDimTextFrame(obj, w, h));
    LayoutDimTextBlock(st, d->textPosition, d->textAngle, texts, w, h, d->textItems);
    MakeDimTextObjects(*d, obj);
    const CDimArc arc = ArcOf(*d);
    // Decided again by the same fit rule as in UpdateDimArcLayout, without moving the text.
    d->arrowsOutside = DimArcArrowsOutside(st, arc, w[8], h[8], d->userTextPosition == 1);

    d->strokes1->RemoveAll();
    const CLineType* lt1 = ResolveDimLinetype(dc, &obj, st.dimLineLinetypeMode, st.dimLineLinetype);
    const double sc1 = lt1 ? static_cast<double>(obj.linetypeScale) * lt1->scale : 1.0;
    AddDimArcStrokes(*d->strokes1, st, arc, *d, lt1, sc1, false);

    d->strokes2->RemoveAll();
    const double scale = static_cast<double>(st.overallScale);
    // Works in distances from the vertex along phi: ri is where the extension line begins, near
    // its origin, and ro where it ends, past the arc.
    auto extension =
        [&](const VERTEX& origin, const VERTEX& arcEnd, double phi, int mode, const CLineType& lt)
    {
        if (SameDimPoint(origin, arcEnd))
            return;
        const double dist = DimDistance(arc.c, origin);
        const double turn = std::fabs(IntoRange(Direction(arc.c, origin), phi) - phi - kPi);
        // True when the origin lies on the other side of the vertex from the arc end, so that the
        // line runs outward through the arc.
        const bool opposite = dist > 0 && turn <= 1e-7;
        const double R = arc.R;
        double ro = R;
        if (st.extLineExtension > 0)
        {
            const double x = scale * static_cast<double>(st.extLineExtension);
            // The overshoot points away from the origin: with R = 10 and x = 1, an origin at 4
            // ends the line at 11 and one at 15 ends it at 9.
            ro = dist < R || opposite ? R + x : R - x;
        }
        double ri = dist;
        if (st.fixedExtLines == 1)
        {
            const double f = scale * static_cast<double>(st.fixedExtLineLength);
            // A fixed length is measured from the arc, not from the origin: R = 10 and f = 3 begin
            // at 13 for an origin at 15 and at 7 for one at 4.
            ri = R <= dist ? R + f : R - f;
        }
        else if (st.extLineOffset > 0)
        {
            const double o = scale * static_cast<double>(st.extLineOffset);
            // The offset leaves a gap at the origin on the arc's side: distance 4 and offset 1
            // begin at 5, distance 15 at 14.
            ri = opposite ? o : (dist < R ? dist + o : dist - o);
        }
        const CLineType* ltk = ResolveDimLinetype(dc, &obj, mode, lt);
        AddDimLine(*d->strokes2, OnArc(arc.c, ri, phi), OnArc(arc.c, ro, phi), ltk,
                   ltk ? static_cast<double>(obj.linetypeScale) * ltk->scale : 1.0);
    };
    if (st.suppressExtLine1 != 1)
        extension(GetAngularDimPoint1(obj), arc.Start(), arc.s, st.extLine1LinetypeMode, st.extLine1Linetype);
    if (st.suppressExtLine2 != 1)
        extension(GetAngularDimPoint2(obj), arc.End(), arc.e, st.extLine2LinetypeMode, st.extLine2Linetype);
    return TRUE;
}

BOOL DrawAngularDim(CCadObject& obj, CCadDC* dc)
{
    CCadAngularDimData* d = GetAngularDimData(obj);
    if (!d || !dc || !BuildAngularDimGeometry(obj, dc))
        return FALSE;
    const VERTEX dots[3] = {d->vertex, GetAngularDimPoint1(obj), GetAngularDimPoint2(obj)};
    // d is passed twice because the one object supplies both the common dimension data and the arc
    // fields.
    DrawDimArcKind(dc, obj, *d, *d, ArcOf(*d), dots);
    return TRUE;
}
