// Radius and diameter dimension (kind 21).
#include "dimensions/DimArcLayout.h"
#include "dimensions/DimData.h"
#include "dimensions/DimFormat.h"
#include "dimensions/DimKinds.h"
#include "drawgeom/Arrowheads.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/LineTypePath.h"
#include "drawing/CadObject.h"
#include "geokernel/GeoCurve.h"
#include "styles/DimStyle.h"

#include <cmath>
#include <numbers>

namespace
{
// Describes a circle by centre and radius, and the dimension by an angle and a leader distance
// along the ray from the centre. Placing derives angle and distance from one leader point and
// makes the two-point curve; updating then settles text angle, text position and the connector to
// the text box. Building turns the stored numbers into text objects and two stroke lists, one for
// the dimension line and one for the centre mark, and drawing outputs them with an arrowhead at
// the circle. Whether the leader point lies inside the circle decides the text side and the arrow
// direction.
constexpr double kPi = std::numbers::pi;

double Value(const CCadRadialDimData& d)
{
    // Only the value 1 means diameter; any other value gives the plain radius.
    return d.diameter == 1 ? 2.0 * d.radius : d.radius;
}

CDimBox TextBox(const CCadRadialDimData& d, double w, double h)
{
    const double g = static_cast<double>(d.style->textGap) * static_cast<double>(d.style->overallScale);
    // The box is centred on the text position and turned with the text, so both must be final
    // before it is used.
    return CDimBox{d.textPosition, g + w / 2, g + h / 2, d.textAngle};
}

void AddStroke(CLineTypePath& path, const VERTEX& a, const VERTEX& b, const CLineType* lt, double scale)
{
    // Without a linetype the stroke is continuous and scale has no effect.
    if (lt)
        path.AddPatternLine(a.x, a.y, b.x, b.y, lt, scale, kLtKeepPen);
    else
        path.AddLine(a.x, a.y, b.x, b.y, kLtKeepPen, FALSE);
}
} // namespace

CCadRadialDimData* GetRadialDimData(const CCadObject& obj)
{
    return obj.type == CAD_OBJ_DIM_RADIAL ? dynamic_cast<CCadRadialDimData*>(obj.data.get()) : nullptr;
}

VERTEX GetRadialDimPoint(const CCadObject& obj)
{
    const CCadRadialDimData* d = GetRadialDimData(obj);
    if (!d)
        return VERTEX{};
    return DimPoint(d->centre.x + d->radius * std::cos(d->dimAngle),
                    d->centre.y + d->radius * std::sin(d->dimAngle));
}

VERTEX GetRadialDimLeaderPoint(const CCadObject& obj)
{
    const CCadRadialDimData* d = GetRadialDimData(obj);
    if (!d)
        return VERTEX{};
    // Same ray as GetRadialDimPoint, but at the leader distance: centre (0,0), angle 0, radius 5
    // and distance 8 give a circle point (5,0) and a leader point (8,0).
    return DimPoint(d->centre.x + d->leaderDistance * std::cos(d->dimAngle),
                    d->centre.y + d->leaderDistance * std::sin(d->dimAngle));
}

void SetRadialDim(CCadObject& obj, const RadialDimParams& p)
{
    obj.Clear(FALSE, FALSE);
    obj.type = CAD_OBJ_DIM_RADIAL;
    auto data = std::make_unique<CCadRadialDimData>();
    CCadRadialDimData& d = *data;
    obj.data = std::move(data);
    d.textOverride = ReplaceDimTextCodes(p.textOverride);
    d.centre = p.centre;
    d.radius = DimDistance(p.centre, p.circlePoint);
    d.diameter = p.diameter;
    d.textPosition = p.textPoint;
    // Marks the text point as fixed, so UpdateRadialDim leaves it alone and only works out the
    // connector.
    d.userTextPosition = 1;
    d.textAngle = p.textAngle;
    d.textAngleGiven = p.textAngleGiven;
    if (p.style)
        d.style->Assign(*p.style);
    const VERTEX& t = p.textPoint;
    VERTEX leader;
    // The leader point is where a horizontal line through the text crosses the segment from centre
    // to circle point. With centre (0,0), circle point (3,4) and text (10,2) that is (1.5,2),
    // inside the circle. Text at (10,8) misses the segment, so the midpoint (6.5,6) is used and
    // the dimension angle follows that point instead of the circle point.
    if (!IntersectSegments(p.centre, p.circlePoint, DimPoint(t.x - 100 * d.radius, t.y),
                           DimPoint(t.x + 100 * d.radius, t.y), &leader))
        leader = DimPoint((p.circlePoint.x + t.x) / 2, (p.circlePoint.y + t.y) / 2);
    PlaceRadialDim(obj, leader);
    obj.flags |= CADOBJ_MODIFIED;
    obj.type = CAD_OBJ_DIM_RADIAL;
    obj.InvalidateCache();
}

void PlaceRadialDim(CCadObject& obj, VERTEX q)
{
    CCadRadialDimData* d = GetRadialDimData(obj);
    if (!d)
        return;
    d->reserved[0] = d->reserved[1] = 0;
    // With this style setting, a dimension that has no user text position yet takes the leader
    // point as one, which switches off the automatic placement in UpdateRadialDim.
    if (d->style->keepUserTextPosition == 1 && d->userTextPosition == 0)
    {
        d->userTextPosition = 1;
        d->textPosition = q;
    }
    // Distance and angle must be stored before the two points are asked for, since both are
    // computed from them. A leader point on the centre gives distance 0 and angle 0.
    d->leaderDistance = DimDistance(d->centre, q);
    d->dimAngle = std::atan2(q.y - d->centre.y, q.x - d->centre.x);
    d->measured = Value(*d);
    const VERTEX p1 = GetRadialDimPoint(obj), p2 = GetRadialDimLeaderPoint(obj);
    GeoCurve* c = GeoPolylineNew({p1.x, p1.y});
    CCadObject::AppendPointToCurve(c, p2.x, p2.y);
    obj.curve.reset(c);
    UpdateRadialDim(obj);
}

void UpdateRadialDim(CCadObject& obj)
{
    CCadRadialDimData* d = GetRadialDimData(obj);
    if (!d)
        return;
    CDimStyle& st = *d->style;
    // Set before measuring, because the prefix belongs to the style that measures the text.
    st.kindPrefix = d->diameter == 1 ? kDiameterSign : "R";
    st.kindSuffix.Empty();
    d->FreeTextFrame();
    d->measured = Value(*d);
    double w[9], h[9];
    st.MeasureText(d->textOverride, d->measured, TRUE, w, h);
    const double W = w[8], H = h[8];
    // Strictly less: a leader point exactly on the circle counts as outside, as it does for the
    // arrow in DrawRadialDim.
    const bool inside = d->leaderDistance < d->radius;
    if (!d->textAngleGiven)
    {
        // Alignment 0 keeps the text horizontal and 1 turns it along the dimension line. Any other
        // value turns it only while the leader point is inside the circle.
        if (st.textAlignment == 0)
            d->textAngle = 0.0;
        else
            d->textAngle = inside || st.textAlignment == 1 ? d->dimAngle : 0.0;
    }
    d->textAngle = WrapRange(d->textAngle, -1.570796326794897, 1.570796326794897);
    const VERTEX p2 = GetRadialDimLeaderPoint(obj);
    const double s = static_cast<double>(st.overallScale);
    const double g = static_cast<double>(st.textGap) * s;
    const double a = d->dimAngle;
    if (d->userTextPosition == 0)
    {
        if (inside)
        {
            // Moves the text from the leader point towards the centre by half its box, so that
            // text lying along the line just touches that point. With angle 0, leader point at x
            // 6, g 1 and W 4, the text centre is at 6 - 3 = 3.
            d->textPosition =
                DimPoint(p2.x + (g + W / 2) * std::cos(a + kPi), p2.y + (g + W / 2) * std::sin(a + kPi));
        }
        else if (st.textAlignment == 1)
        {
            d->textPosition = DimPoint(p2.x + (g + W / 2) * std::cos(a), p2.y + (g + W / 2) * std::sin(a));
        }
        else
        {
            // Leaves two arrow sizes between leader point and box for a level connector. Arrow
            // size 2, gap 1, scale 1 and W 4 give 5 + 2 = 7 to the text centre. A leader point
            // straight above or below the centre sends the text left.
            const double off =
                (2.0 * static_cast<double>(st.arrowSize) + static_cast<double>(st.textGap)) * s + W / 2;
            d->textPosition = DimPoint(p2.x <= d->centre.x ? p2.x - off : p2.x + off, p2.y);
        }
        if (st.textVerticalPosition > 0)
        {
            // Raises the text at right angles to its own direction by half the box height, which
            // sets the lower edge of the box where the text centre was. It relies on the angle
            // having been limited above.
            const double up = d->textAngle + kPi / 2;
            d->textPosition.x += (g + H / 2) * std::cos(up);
            d->textPosition.y += (g + H / 2) * std::sin(up);
        }
    }
    d->dimLineEnd = p2;
    VERTEX hits[2];
    // The connector stops at the box edge. Without a hit it ends where it starts, and
    // BuildRadialDimGeometry then leaves it out.
    d->connectorEnd = TextBox(*d, W, H).Intersect(p2, d->textPosition, hits) > 0 ? hits[0] : p2;
}

GeoCurve* GetRadialDimTextFrame(CCadObject& obj, const double* widths, const double* heights)
{
    CCadRadialDimData* d = GetRadialDimData(obj);
    if (!d)
        return nullptr;
    double w[9], h[9];
    if (!widths || !heights)
    {
        d->style->MeasureText(d->textOverride, Value(*d), TRUE, w, h);
        widths = w;
        heights = h;
    }
    return TextBox(*d, widths[8], heights[8]).MakeCurve();
}

BOOL BuildRadialDimGeometry(CCadObject& obj, CCadDC* dc)
{
    CCadRadialDimData* d = GetRadialDimData(obj);
    if (!d)
        return FALSE;
    if (d->IsBuilt())
        return TRUE;
    // Non-finite numbers stop the build before any text or stroke is made, so DrawRadialDim draws
    // nothing.
    if (!Finite({d->centre.x, d->centre.y, d->radius, d->leaderDistance, d->dimAngle, d->dimLineEnd.x,
                 d->dimLineEnd.y, d->connectorEnd.x, d->connectorEnd.y, d->textPosition.x, d->textPosition.y,
                 d->textAngle}))
        return FALSE;
    CDimStyle& st = *d->style;
    st.kindPrefix = d->diameter == 1 ? kDiameterSign : "R";
    d->measured = Value(*d);
    CString texts[8];
    double w[9], h[9];
    st.FormatTexts(d->textOverride, d->measured, TRUE, texts);
    st.MeasureTexts(texts, w, h);
    // Frame and text block share the sizes measured just above, so they stay matched.
    d->textFrame.reset(GetRadialDimTextFrame(obj, w, h));
    LayoutDimTextBlock(st, d->textPosition, d->textAngle, texts, w, h, d->textItems);
    MakeDimTextObjects(*d, obj);

    const VERTEX p1 = GetRadialDimPoint(obj), p2 = GetRadialDimLeaderPoint(obj);
    // Emptied first, or a second build would add its strokes to the earlier ones.
    d->strokes1->RemoveAll();
    const CLineType* lt1 = ResolveDimLinetype(dc, &obj, st.dimLineLinetypeMode, st.dimLineLinetype);
    const double sc1 = lt1 ? static_cast<double>(obj.linetypeScale) * lt1->scale : 1.0;
    AddStroke(*d->strokes1, p1, p2, lt1, sc1);
    // Skips a connector of practically no length.
    if (std::fabs(d->connectorEnd.x - p2.x) + std::fabs(d->connectorEnd.y - p2.y) > 1e-7)
        AddStroke(*d->strokes1, p2, d->connectorEnd, lt1, sc1);

    d->strokes2->RemoveAll();
    const CLineType* lt2 = ResolveDimLinetype(dc, &obj, st.extLine1LinetypeMode, st.extLine1Linetype);
    const double sc2 = lt2 ? static_cast<double>(obj.linetypeScale) * lt2->scale : 1.0;
    const double m = static_cast<double>(st.centerMarkSize) * static_cast<double>(st.overallScale);
    const VERTEX& c = d->centre;
    const double r = d->radius;
    if (st.centerMarkKind == 2)
    {
        // Each centre line runs from m beyond the circle to 2m from the centre. With r 10 and m 1
        // it goes from 11 to 2, and the cross below reaches only to 1, which leaves a gap between
        // them.
        AddStroke(*d->strokes2, DimPoint(c.x - (r + m), c.y), DimPoint(c.x - 2 * m, c.y), lt2, sc2);
        AddStroke(*d->strokes2, DimPoint(c.x + (r + m), c.y), DimPoint(c.x + 2 * m, c.y), lt2, sc2);
        AddStroke(*d->strokes2, DimPoint(c.x, c.y - (r + m)), DimPoint(c.x, c.y - 2 * m), lt2, sc2);
        AddStroke(*d->strokes2, DimPoint(c.x, c.y + (r + m)), DimPoint(c.x, c.y + 2 * m), lt2, sc2);
    }
    if (st.centerMarkKind == 1 || st.centerMarkKind == 2)
    {
        AddStroke(*d->strokes2, DimPoint(c.x - m, c.y), DimPoint(c.x + m, c.y), lt2, sc2);
        AddStroke(*d->strokes2, DimPoint(c.x, c.y - m), DimPoint(c.x, c.y + m), lt2, sc2);
    }
    return TRUE;
}

BOOL DrawRadialDim(CCadObject& obj, CCadDC* dc)
{
    CCadRadialDimData* d = GetRadialDimData(obj);
    if (!d || !dc || !BuildRadialDimGeometry(obj, dc))
        return FALSE;
    const CDimStyle& st = *d->style;
    dc->SelectObjectPen(&obj);
    // The centre mark is drawn as the extension lines are.
    DrawDimStrokes(dc, obj, st.extLineWeight, st.extLineColor, *d->strokes2);
    DrawDimStrokes(dc, obj, st.dimLineWeight, st.dimLineColor, *d->strokes1);
    if (d->textFrame && st.drawTextFrame == 1)
        obj.DrawCurvePath(dc, d->textFrame.get());
    const VERTEX p1 = GetRadialDimPoint(obj);
    // From outside the arrow direction is turned back towards the centre; from inside it points
    // outwards along the ray.
    const double dir = d->leaderDistance >= d->radius ? d->dimAngle + kPi : d->dimAngle;
    DrawDimArrowhead(dc, obj, st.arrow1,
                     static_cast<double>(st.arrowSize) * static_cast<double>(st.overallScale), p1.x, p1.y,
                     dir, st.dimLineColor);
    DrawDimGeneratedObjects(dc, obj, *d);
    return TRUE;
}
