// Arc-length dimension (kind 18): the length of a circular arc, shown by a concentric
// dimension arc between two radial extension lines.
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

namespace
{
// The angle is in radians, as std::cos and std::sin take it.
VERTEX OnCircle(const VERTEX& c, double r, double a)
{
    return DimPoint(c.x + r * std::cos(a), c.y + r * std::sin(a));
}

// The dimension arc has the centre and angles of the measured arc and differs from it in radius
// alone. It is built anew from the record on each call, so a changed dimArcRadius shows at once.
CDimArc ArcOf(const CCadArcLengthDimData& d)
{
    return CDimArc{d.centre, d.dimArcRadius, d.startAngle, d.endAngle};
}

// Uses the measured arc's radius, not dimArcRadius, so dragging the dimension line leaves the
// value alone. The angles are radians: radius 10 from 0 to pi/2 gives about 15.71. The sweep is
// not normalised, so an end angle below the start gives a negative length.
double Value(const CCadArcLengthDimData& d)
{
    return (d.endAngle - d.startAngle) * d.radius;
}

// Slots 0 to 7 go with the eight single texts; the callers here take slot 8 as the size of the
// whole text block.
void Measure(const CCadArcLengthDimData& d, double w[9], double h[9])
{
    d.style->MeasureText(d.textOverride, Value(d), TRUE, w, h);
}

// The symbol texts live in the style, so this has to run before the style measures or formats
// anything for this dimension.
void SetKindTexts(CDimStyle& st)
{
    // Both are emptied first, or a switch of arcSymbolPosition from 0 to 1 would leave the symbol
    // on both sides. A value other than 0 or 1 gives no symbol.
    st.kindPrefix.Empty();
    st.kindSuffix.Empty();
    if (st.arcSymbolPosition == 0)
        st.kindPrefix = "A";
    else if (st.arcSymbolPosition == 1)
        st.kindSuffix = "A";
}
} // namespace

// Both the type tag and the class of the record must fit, else the result is null. The record
// comes back writable even from a const object.
CCadArcLengthDimData* GetArcLengthDimData(const CCadObject& obj)
{
    return obj.type == CAD_OBJ_DIM_ARC_LENGTH ? dynamic_cast<CCadArcLengthDimData*>(obj.data.get()) : nullptr;
}

// This lies on the measured arc; GetArcDimLineStart gives the matching point on the dimension arc.
// Another kind of object yields a default VERTEX, which a caller can't tell from a real point.
VERTEX GetArcDimStart(const CCadObject& obj)
{
    const CCadArcLengthDimData* d = GetArcLengthDimData(obj);
    return d ? OnCircle(d->centre, d->radius, d->startAngle) : VERTEX{};
}

VERTEX GetArcDimEnd(const CCadObject& obj)
{
    const CCadArcLengthDimData* d = GetArcLengthDimData(obj);
    return d ? OnCircle(d->centre, d->radius, d->endAngle) : VERTEX{};
}

VERTEX GetArcDimLineStart(const CCadObject& obj)
{
    const CCadArcLengthDimData* d = GetArcLengthDimData(obj);
    return d ? ArcOf(*d).Start() : VERTEX{};
}

VERTEX GetArcDimLineEnd(const CCadObject& obj)
{
    const CCadArcLengthDimData* d = GetArcLengthDimData(obj);
    return d ? ArcOf(*d).End() : VERTEX{};
}

// One third of the way along the sweep: angles from 0 to 90 degrees give the point at 30 degrees.
VERTEX GetArcDimLineThird(const CCadObject& obj)
{
    const CCadArcLengthDimData* d = GetArcLengthDimData(obj);
    return d ? ArcOf(*d).At(d->startAngle + (d->endAngle - d->startAngle) / 3) : VERTEX{};
}

// Fills the record first and places the dimension last, because placing reads the centre, radius,
// angles and style from it.
void SetArcLengthDim(CCadObject& obj, const ArcLengthDimParams& p)
{
    obj.Clear(FALSE, FALSE);
    // The tag has to be set before PlaceArcLengthDim runs: GetArcLengthDimData checks it and would
    // return null, so the placing would do nothing.
    obj.type = CAD_OBJ_DIM_ARC_LENGTH;
    auto data = std::make_unique<CCadArcLengthDimData>();
    // Stays valid after the move below, which hands over the pointer and leaves the record where
    // it is on the heap.
    CCadArcLengthDimData& d = *data;
    obj.data = std::move(data);
    d.textOverride = ReplaceDimTextCodes(p.textOverride);
    d.centre = p.centre;
    d.startAngle = p.startAngle;
    d.endAngle = p.endAngle;
    d.radius = p.radius;
    d.textAngle = p.textAngle;
    d.textAngleGiven = p.textAngleGiven;
    // Without a style in the parameters the record keeps the default one it was made with.
    if (p.style)
        d.style->Assign(*p.style);
    PlaceArcLengthDim(obj, p.dimensionArcPoint);
    obj.flags |= CADOBJ_MODIFIED;
    obj.type = CAD_OBJ_DIM_ARC_LENGTH;
    obj.InvalidateCache();
}

// One open path: from the start of the measured arc radially to the dimension arc, along it, and
// back to the end of the measured arc.
void SetArcLengthDimCurve(CCadObject& obj)
{
    const CCadArcLengthDimData* d = GetArcLengthDimData(obj);
    if (!d)
        return;
    const CDimArc arc = ArcOf(*d);
    // With a NaN or infinite value the curve is dropped, so UpdateArcLengthDim must cope with
    // having none.
    if (!Finite({arc.c.x, arc.c.y, arc.R, arc.s, arc.e, d->radius}))
    {
        obj.curve.reset();
        return;
    }
    const VERTEX a = GetArcDimStart(obj), b = arc.Start(), z = GetArcDimEnd(obj);
    GeoCurve* c = GeoPolylineNew({a.x, a.y});
    // The two points coincide when dimArcRadius equals radius; the test keeps a segment of no
    // length out of the curve.
    if (!SameDimPoint(a, b))
        GeoPolylineLineTo(c, {b.x, b.y});
    // When no arc was added, e is the arc's start, so the closing line is still tested and drawn
    // from where the curve really ends.
    const VERTEX e = AppendDimArcToCurve(c, arc);
    if (!SameDimPoint(e, z))
        GeoPolylineLineTo(c, {z.x, z.y});
    obj.curve.reset(c);
}

// The point q sets the radius of the dimension arc by its distance from the centre. Its direction
// matters only when the style keeps user text positions, as q then becomes the text position too.
void PlaceArcLengthDim(CCadObject& obj, VERTEX q)
{
    CCadArcLengthDimData* d = GetArcLengthDimData(obj);
    if (!d)
        return;
    d->reserved[0] = d->reserved[1] = 0;
    if (d->style->keepUserTextPosition == 1)
    {
        d->userTextPosition = 1;
        d->textPosition = q;
    }
    const double dist = DimDistance(d->centre, q);
    // The dimension arc never gets smaller than an eighth of the measured radius. With radius 80,
    // a point 3 from the centre gives 10, and a point 25 away gives 25.
    d->dimArcRadius = dist > d->radius / 8 ? dist : d->radius / 8;
    d->measured = Value(*d);
    // The curve must be rebuilt before the update, which tests text positions against it and makes
    // a new one only when none exists.
    SetArcLengthDimCurve(obj);
    UpdateArcLengthDim(obj);
}

// Recomputes the value, text size and layout fields after a change of record or style. It reuses a
// curve that is already there, so whoever changes the centre, radii or angles has to renew the
// curve first.
void UpdateArcLengthDim(CCadObject& obj)
{
    CCadArcLengthDimData* d = GetArcLengthDimData(obj);
    if (!d)
        return;
    CDimStyle& st = *d->style;
    SetKindTexts(st);
    d->FreeTextFrame();
    d->measured = Value(*d);
    double w[9], h[9];
    Measure(*d, w, h);
    if (!obj.curve)
        SetArcLengthDimCurve(obj);
    const GeoCurve* own = obj.curve.get();
    const double tolerance = g_Opzioni.m_dTollUnits;
    auto onCurve = [&](const VERTEX& p)
    {
        GeoParam param;
        double dist = 0.0;
        // Without a curve no position counts as lying on the dimension.
        return own && GeoCurveFindPointNear(own, {p.x, p.y}, tolerance, &param, &dist);
    };
    // The record is passed twice over: as the arc taken from it and as the fields that the layout
    // fills in.
    UpdateDimArcLayout(st, ArcOf(*d), w[8], h[8], *d, onCurve, false);
}

// The caller owns the curve returned. When either size array is missing, both are ignored and the
// text is measured here, which also refreshes the measured value.
GeoCurve* GetArcLengthDimTextFrame(CCadObject& obj, const double* widths, const double* heights)
{
    CCadArcLengthDimData* d = GetArcLengthDimData(obj);
    if (!d)
        return nullptr;
    double w[9], h[9];
    if (!widths || !heights)
    {
        d->measured = Value(*d);
        Measure(*d, w, h);
        widths = w;
        heights = h;
    }
    // The box takes half sizes, so the scaled gap is added once per side: gap 0.5, scale 2 and
    // width 10 give 1 + 5 = 6, a frame 12 wide.
    const double g = static_cast<double>(d->style->textGap) * static_cast<double>(d->style->overallScale);
    return CDimBox{d->textPosition, g + widths[8] / 2, g + heights[8] / 2, d->textAngle}.MakeCurve();
}

BOOL BuildArcLengthDimGeometry(CCadObject& obj, CCadDC* dc)
{
    CCadArcLengthDimData* d = GetArcLengthDimData(obj);
    if (!d)
        return FALSE;
    // Geometry that counts as built is kept as it is, so a later change shows only after the built
    // state is dropped.
    if (d->IsBuilt())
        return TRUE;
    // The refusal comes before any part is built, so bad numbers reach neither the text layout nor
    // the strokes.
    if (!Finite({d->centre.x, d->centre.y, d->radius, d->dimArcRadius, d->startAngle, d->endAngle,
                 d->gapStartAngle, d->gapEndAngle, d->textPosition.x, d->textPosition.y, d->textAngle,
                 d->connectorStart.x, d->connectorStart.y, d->connectorEnd.x, d->connectorEnd.y}))
        return FALSE;
    CDimStyle& st = *d->style;
    SetKindTexts(st);
    d->measured = Value(*d);
    CString texts[8];
    double w[9], h[9];
    st.FormatTexts(d->textOverride, d->measured, TRUE, texts);
    st.MeasureTexts(texts, w, h);
    // The sizes just measured are handed on, so the frame and the text block are laid out from the
    // same numbers.
    d->textFrame.reset(GetArcLengthDimTextFrame(obj, w, h));
    LayoutDimTextBlock(st, d->textPosition, d->textAngle, texts, w, h, d->textItems);
    MakeDimTextObjects(*d, obj);
    const CDimArc arc = ArcOf(*d);
    d->arrowsOutside = DimArcArrowsOutside(st, arc, w[8], h[8], d->userTextPosition == 1);

    d->strokes1->RemoveAll();
    const CLineType* lt1 = ResolveDimLinetype(dc, &obj, st.dimLineLinetypeMode, st.dimLineLinetype);
    const double sc1 = lt1 ? static_cast<double>(obj.linetypeScale) * lt1->scale : 1.0;
    AddDimArcStrokes(*d->strokes1, st, arc, *d, lt1, sc1, true);

    d->strokes2->RemoveAll();
    const double scale = static_cast<double>(st.overallScale);
    const double R = arc.R, r = d->radius;
    double ro = R;
    if (st.extLineExtension > 0)
    {
        const double x = static_cast<double>(st.extLineExtension) * scale;
        // The overshoot points away from the measured arc. With r = 10 and x = 2, a dimension arc
        // at 15 gives 17 and one at 6 gives 4.
        ro = R <= r ? R - x : R + x;
    }
    double ri = r;
    if (st.fixedExtLines == 1)
    {
        const double f = static_cast<double>(st.fixedExtLineLength) * scale;
        // A fixed length is counted back from the dimension arc towards the measured one, and the
        // offset is then ignored: r = 10, R = 15 and f = 3 start the line at 12.
        ri = R <= r ? R + f : R - f;
    }
    else if (st.extLineOffset > 0)
    {
        const double o = static_cast<double>(st.extLineOffset) * scale;
        // Leaves a gap beside the measured arc on the side of the dimension arc: r = 10 and o = 1
        // give 11 for R = 15 and 9 for R = 6. Equal radii go inwards, as the overshoot above does.
        ri = r < R ? r + o : r - o;
    }
    // The linetype is resolved for each line, since the two extension lines can have different
    // ones.
    auto extension = [&](double phi, int mode, const CLineType& lt)
    {
        const CLineType* ltk = ResolveDimLinetype(dc, &obj, mode, lt);
        AddDimLine(*d->strokes2, OnCircle(d->centre, ri, phi), OnCircle(d->centre, ro, phi), ltk,
                   ltk ? static_cast<double>(obj.linetypeScale) * ltk->scale : 1.0);
    };
    if (st.suppressExtLine1 != 1)
        extension(d->startAngle, st.extLine1LinetypeMode, st.extLine1Linetype);
    if (st.suppressExtLine2 != 1)
        extension(d->endAngle, st.extLine2LinetypeMode, st.extLine2Linetype);
    return TRUE;
}

BOOL DrawArcLengthDim(CCadObject& obj, CCadDC* dc)
{
    CCadArcLengthDimData* d = GetArcLengthDimData(obj);
    if (!d || !dc || !BuildArcLengthDimGeometry(obj, dc))
        return FALSE;
    // Takes the ends of the measured arc, not those of the dimension arc.
    const VERTEX dots[3] = {d->centre, GetArcDimStart(obj), GetArcDimEnd(obj)};
    DrawDimArcKind(dc, obj, *d, *d, ArcOf(*d), dots);
    return TRUE;
}
