// Ordinate dimension (kind 19): the x or y distance of a feature from a datum, shown at the
// end of a jogged leader.
#include "dimensions/DimData.h"
#include "dimensions/DimKinds.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/EntityDraw.h"
#include "drawing/CadObject.h"
#include "geokernel/GeoCurve.h"
#include "styles/DimStyle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// Turns an origin, a feature and a leader end into one coordinate distance, a jogged leader curve
// and a text block centred on the leader end. Setting fills the data and places it; placing
// settles the axis, after which updating measures the text and rebuilds the leader. Building
// formats the same value into text objects and a frame, and drawing runs that build on demand. The
// functions find the data through the object's type tag, so tag and data must both be in place
// before placing.
constexpr double kPi = std::numbers::pi;

CDimBox TextBox(const CCadOrdinateDimData& d, double w, double h)
{
    // Half the text size plus one scaled gap on each side: text 10 by 4 with gap 1 and scale 2
    // gives half sizes 7 and 4.
    const double g = static_cast<double>(d.style->textGap) * static_cast<double>(d.style->overallScale);
    return CDimBox{d.leaderEnd, g + w / 2, g + h / 2, d.textAngle};
}

VERTEX Along(const VERTEX& p, double angle, double length)
{
    return DimPoint(p.x + length * std::cos(angle), p.y + length * std::sin(angle));
}
} // namespace

CCadOrdinateDimData* GetOrdinateDimData(const CCadObject& obj)
{
    return obj.type == CAD_OBJ_DIM_ORDINATE ? dynamic_cast<CCadOrdinateDimData*>(obj.data.get()) : nullptr;
}

VERTEX GetOrdinateDimFeaturePoint(const CCadObject& obj)
{
    const CCadOrdinateDimData* d = GetOrdinateDimData(obj);
    return d ? d->feature : VERTEX{};
}

void SetOrdinateDim(CCadObject& obj, const OrdinateDimParams& p)
{
    obj.Clear(FALSE, FALSE);
    obj.type = CAD_OBJ_DIM_ORDINATE;
    auto data = std::make_unique<CCadOrdinateDimData>();
    // The reference outlives the move of the pointer, because the data itself stays where it was
    // allocated.
    CCadOrdinateDimData& d = *data;
    obj.data = std::move(data);
    d.textOverride = ReplaceDimTextCodes(p.textOverride);
    d.origin = p.origin;
    d.feature = p.feature;
    d.leaderEnd = p.leaderEnd;
    d.axis = p.axis;
    d.textAngle = p.textAngle;
    d.textAngleGiven = p.textAngleGiven;
    if (p.style)
        d.style->Assign(*p.style);
    PlaceOrdinateDim(obj);
    obj.flags |= CADOBJ_MODIFIED;
    obj.type = CAD_OBJ_DIM_ORDINATE;
    obj.InvalidateCache();
}

void PlaceOrdinateDim(CCadObject& obj)
{
    CCadOrdinateDimData* d = GetOrdinateDimData(obj);
    if (!d)
        return;
    // Axis 0 is settled here and stored, so later calls keep the choice. From feature (0,0) to
    // leader end (2,5), 5 > 2 gives axis 1, which measures x; a tie gives axis 2.
    if (d->axis == 0)
        d->axis = std::fabs(d->leaderEnd.y - d->feature.y) > std::fabs(d->leaderEnd.x - d->feature.x) ? 1 : 2;
    GetOrdinateDimValue(obj);
    UpdateOrdinateDim(obj);
}

double GetOrdinateDimValue(CCadObject& obj)
{
    CCadOrdinateDimData* d = GetOrdinateDimData(obj);
    if (!d)
        return 0.0;
    // Another axis (only from a file) keeps the value it had.
    if (d->axis == 1)
        d->measured = std::fabs(d->feature.x - d->origin.x);
    else if (d->axis == 2)
        d->measured = std::fabs(d->feature.y - d->origin.y);
    return d->measured;
}

void UpdateOrdinateDim(CCadObject& obj)
{
    CCadOrdinateDimData* d = GetOrdinateDimData(obj);
    if (!d)
        return;
    CDimStyle& st = *d->style;
    st.kindPrefix.Empty();
    st.kindSuffix.Empty();
    d->FreeTextFrame();
    GetOrdinateDimValue(obj);
    double w[9], h[9];
    st.MeasureText(d->textOverride, d->measured, TRUE, w, h);
    const double W = w[8], H = h[8];
    const double s = static_cast<double>(st.overallScale);
    const double k = static_cast<double>(st.arrowSize) * s;
    double phi;
    if (d->axis == 1)
    {
        // phi is the direction from feature to text. Equal heights count as upward.
        phi = d->leaderEnd.y < d->feature.y ? 3 * kPi / 2 : kPi / 2;
        if (!d->textAngleGiven)
            d->textAngle = kPi / 2;
    }
    else
    {
        // Axis 2, and any other axis read from a file: a horizontal leader.
        phi = d->leaderEnd.x < d->feature.x ? kPi : 0.0;
        if (!d->textAngleGiven)
            d->textAngle = 0.0;
    }
    // A given angle is limited too, and this has to precede TextBox, which turns the box by it.
    d->textAngle = WrapRange(d->textAngle, -1.570796326794897, 1.570796326794897);
    const CDimBox box = TextBox(*d, W, H);
    const VERTEX p0 = Along(d->feature, phi, static_cast<double>(st.extLineOffset) * s);
    VERTEX hits[2];
    const VERTEX far = Along(d->leaderEnd, phi + kPi, 10.0 * (W + H));
    // The probe starts at the text centre and runs back towards the feature, so a single hit is
    // where the leader meets the box. Otherwise the leader runs on to the leader end.
    const VERTEX dPt = box.Intersect(d->leaderEnd, far, hits) == 1 ? hits[0] : d->leaderEnd;
    const VERTEX j = Along(dPt, phi + kPi, k);
    // The slanted part from q to j spans k along the leader. With k 2, p0 at y 1 and the box met
    // at y 20, j is at 18, m is 17 - 2 = 15 and q is at 16. When room is short, q still stands k
    // from p0.
    const double m = (d->axis == 1 ? std::fabs(j.y - p0.y) : std::fabs(j.x - p0.x)) - k;
    const VERTEX q = Along(p0, phi, std::max(k, m));
    GeoCurve* c = GeoPolylineNew({p0.x, p0.y});
    for (const VERTEX* v : {&q, &j, &dPt})
        CCadObject::AppendPointToCurve(c, v->x, v->y);
    obj.curve.reset(c);
}

GeoCurve* GetOrdinateDimTextFrame(CCadObject& obj, const double* widths, const double* heights)
{
    CCadOrdinateDimData* d = GetOrdinateDimData(obj);
    if (!d)
        return nullptr;
    double w[9], h[9];
    // If either array is missing, both are measured afresh, so the two sizes belong to the same
    // text.
    if (!widths || !heights)
    {
        d->style->MeasureText(d->textOverride, GetOrdinateDimValue(obj), TRUE, w, h);
        widths = w;
        heights = h;
    }
    return TextBox(*d, widths[8], heights[8]).MakeCurve();
}

BOOL BuildOrdinateDimGeometry(CCadObject& obj, CCadDC*)
{
    CCadOrdinateDimData* d = GetOrdinateDimData(obj);
    if (!d)
        return FALSE;
    if (d->IsBuilt())
        return TRUE;
    if (!Finite({d->origin.x, d->origin.y, d->feature.x, d->feature.y, d->leaderEnd.x, d->leaderEnd.y,
                 d->textAngle}))
        return FALSE;
    const CDimStyle& st = *d->style;
    GetOrdinateDimValue(obj);
    CString texts[8];
    double w[9], h[9];
    st.FormatTexts(d->textOverride, d->measured, TRUE, texts);
    st.MeasureTexts(texts, w, h);
    d->textFrame.reset(GetOrdinateDimTextFrame(obj, w, h));
    LayoutDimTextBlock(st, d->leaderEnd, d->textAngle, texts, w, h, d->textItems);
    MakeDimTextObjects(*d, obj);
    return TRUE;
}

BOOL DrawOrdinateDim(CCadObject& obj, CCadDC* dc)
{
    CCadOrdinateDimData* d = GetOrdinateDimData(obj);
    if (!d || !dc || !BuildOrdinateDimGeometry(obj, dc))
        return FALSE;
    dc->SelectObjectPen(&obj);
    obj.DrawCurvePath(dc, obj.curve.get());
    if (d->textFrame && d->style->drawTextFrame == 1)
        obj.DrawCurvePath(dc, d->textFrame.get());
    DrawDot(dc, d->feature.x, d->feature.y);
    DrawDimGeneratedObjects(dc, obj, *d);
    return TRUE;
}
