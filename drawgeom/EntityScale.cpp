// Uniform scaling of every entity kind about a base point.
#include "drawgeom/EntityTransform.h"
#include "drawgeom/InsertTransforms.h"
#include "drawgeom/KindTables.h"
#include "drawgeom/RasterRichTextTransforms.h"
#include "drawgeom/TransformFinish.h"

#include "dimensions/DimData.h"
#include "drawgeom/DimTransform.h"
#include "drawing/CadObject.h"
#include "drawing/CadRegionData.h"
#include "drawing/CadTextData.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"
#include "styles/DimStyle.h"

#include <cmath>

// Each coordinate has its distance from b multiplied by k: with b = (1,1) and k = 3, (2,1) goes to
// (4,1). A negative k lands on the far side of b, and k = 0 brings each point onto b.
void ScalePointAbout(VERTEX b, double k, double* x, double* y)
{
    *x = b.x + (*x - b.x) * k;
    *y = b.y + (*y - b.y) * k;
}

void ScalePointAbout(VERTEX b, double k, VERTEX* p)
{
    ScalePointAbout(b, k, &p->x, &p->y);
}

void ScalePointAbout(VERTEX b, double k, GeoPoint* p)
{
    ScalePointAbout(b, k, &p->x, &p->y);
}

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Null when the entity carries no record or one of another type, which is why the callers test it
// before use.
template <class T> T* As(CCadObject& o)
{
    return dynamic_cast<T*>(o.data.get());
}

void ScaleCurve(GeoCurve* c, VERTEX b, double k)
{
    if (c)
        GeoCurveScale(c, {b.x, b.y}, k);
}

// A negative factor reflects through the base, a half turn: lengths take the factor's
// size and directions turn by pi.
double Size(double k)
{
    return std::fabs(k);
}

double Turn(double k)
{
    return k < 0.0 ? kPi : 0.0;
}

using ScaleFn = void (*)(CCadObject&, VERTEX, double);

void ScaleDisplay(CCadObject& o, VERTEX b, double k)
{
    ScaleCurve(o.GetGeometry(0), b, k);
}

// Both points scale, so their difference is multiplied by k and a ray turns round when k is
// negative.
void ScaleInfiniteLine(CCadObject& o, VERTEX b, double k)
{
    GeoPoint s, e;
    if (!GetContourStartPoint(o.curve.get(), &s) || !GetContourEndPoint(o.curve.get(), &e))
        return;
    ScalePointAbout(b, k, &s);
    ScalePointAbout(b, k, &e);
    const short kind = o.type;
    // SetLine builds the entity anew, so what must outlast it is held by keep, which has to be
    // created before the call. The other rebuilding functions follow the same order.
    CKeepAcrossRebuild keep(o);
    o.SetLine(VERTEX{s.x, s.y}, VERTEX{e.x, e.y}, kind);
}

void ScaleCircle(CCadObject& o, VERTEX b, double k)
{
    GeoPoint centre;
    double r = 0.0;
    if (!GeoArcGetCentre(o.curve.get(), &centre) || !GeoArcGetRadius(o.curve.get(), &r))
        return;
    ScalePointAbout(b, k, &centre);
    CKeepAcrossRebuild keep(o);
    o.SetCircle(centre, r * Size(k));
}

void ScaleSpline(CCadObject& o, VERTEX b, double k)
{
    CCadSplineData* s = o.GetSplineData();
    if (!s)
        return;
    for (INT_PTR i = 0; i < s->points.GetSize(); ++i)
        ScalePointAbout(b, k, s->points[i]);
    // Copied before the rebuild, since the point list belongs to the spline data, which may be
    // gone when the fallback below needs a position.
    VERTEX first = s->points.GetSize() > 0 ? *s->points[0] : b;
    CKeepAcrossRebuild keep(o);
    // Tangents are directions with a length, so they take k with its sign and no base point. Given
    // tangents come first, ahead of the closed test.
    if (s->hasTangents)
        o.SetSplineFromPoints(&s->points, {s->startTangentX * k, s->startTangentY * k},
                              {s->endTangentX * k, s->endTangentY * k});
    else if (s->closed)
        o.SetSplineFromList(&s->points);
    else
        o.SetSpline(&s->points);
    if (!o.GetSplineData())
    {
        // Too few distinct points left for a spline (k = 0): a point where they collapsed.
        CCadPointParams point;
        point.x = first.x;
        point.y = first.y;
        point.size = 5.0;
        o.SetPointObject(point);
    }
}

// The axis lengths must not turn negative, so they take |k|, while a negative k adds pi to the
// rotation. With k = -2, axes 3 and 1 become 6 and 2 and the angle grows by pi.
void ScaleEllipse(CCadObject& o, VERTEX b, double k)
{
    GeoPoint centre;
    double axes[3];
    if (!GeoConicGetEllipse(o.curve.get(), &centre, axes))
        return;
    ScalePointAbout(b, k, &centre);
    CKeepAcrossRebuild keep(o);
    o.SetEllipse(centre, axes[0] * Size(k), axes[1] * Size(k), axes[2] + Turn(k));
}

void ScaleEllipticalArc(CCadObject& o, VERTEX b, double k)
{
    GeoPoint centre;
    double axes[3];
    CCadEllipticalArcData* d = o.GetEllipticalArcData();
    if (!d || !GeoConicGetEllipse(o.curve.get(), &centre, axes))
        return;
    ScalePointAbout(b, k, &centre);
    // The angles stay as they are, because the half turn of a negative k is already in the
    // rotation passed on. They are read out before the rebuild, which may replace the record d
    // points to.
    const double start = d->startAngle, end = d->endAngle;
    CKeepAcrossRebuild keep(o);
    o.SetEllipticalArc(centre, axes[0] * Size(k), axes[1] * Size(k), axes[2] + Turn(k), start, end, TRUE,
                       TRUE);
}

void ScaleSmartShape(CCadObject& o, VERTEX b, double k)
{
    auto* s = As<CCadSmartShapeData>(o);
    if (!s)
        return;
    // The rebuild takes a copy, so SetSmartShape isn't handed the record it is about to replace.
    CCadSmartShapeData copy(*s);
    for (INT_PTR i = 0; i < copy.corners.GetSize(); ++i)
        ScalePointAbout(b, k, copy.corners[i]);
    for (int i = 0; i < 4; ++i)
    {
        copy.radiusX[i] *= Size(k);
        copy.radiusY[i] *= Size(k);
    }
    CKeepAcrossRebuild keep(o);
    o.SetSmartShape(copy);
}

// Outline, holes and hatch origin scale together, so the pattern's origin keeps its place in the
// region. An entity without a region record still gets its outline scaled.
void ScaleRegion(CCadObject& o, VERTEX b, double k)
{
    ScaleCurve(o.GetGeometry(0), b, k);
    auto* r = As<CCadRegionData>(o);
    if (!r)
        return;
    if (CGVKCurves* holes = r->Holes(false))
        for (int i = 0; i < holes->GetSize(); ++i)
            if (CCadObject* h = holes->GetAt(i))
            {
                ScaleCurve(h->GetGeometry(0), b, k);
                // The hole's curve was changed directly, so values cached from the old one no
                // longer hold.
                h->InvalidateCache();
            }
    ScalePointAbout(b, k, &r->hatchOrigin);
}

void ScaleText(CCadObject& o, VERTEX b, double k)
{
    auto* t = As<CCadTextData>(o);
    if (!t)
        return;
    // Everything SetText needs is read into locals first, as t may not survive the rebuild. The
    // height goes in as its own argument, since style still holds the old one.
    const CString text = t->text;
    const CTextStyle style = t->style;
    VERTEX p = t->insertion;
    ScalePointAbout(b, k, &p);
    const double rotation = t->rotation + Turn(k);
    const double width = t->width * Size(k), height = t->style.height * Size(k);
    const int alignment = t->alignment;
    CKeepAcrossRebuild keep(o);
    o.SetText(text, p, rotation, width, alignment, height, style);
}

void ScalePathText(CCadObject& o, VERTEX b, double k)
{
    ScaleCurve(o.GetGeometry(0), b, k);
    if (auto* t = As<CCadTextData>(o))
        t->style.height = static_cast<float>(t->style.height * Size(k));
    // The layout is worked out last, because it depends on both the scaled path and the scaled
    // height.
    o.UpdatePathTextLayout();
}

void ScaleAttribute(CCadObject& o, VERTEX b, double k)
{
    auto* t = As<CCadAttributeData>(o);
    if (!t)
        return;
    const CCadAttributeData copy(*t);
    VERTEX p = copy.insertion;
    ScalePointAbout(b, k, &p);
    CKeepAcrossRebuild keep(o);
    o.SetAttribute(copy.tag, copy.prompt, copy.value, copy.invisible, copy.constant, copy.flag5,
                   copy.valueFormat, copy.spare, p, copy.rotation + Turn(k), copy.width * Size(k),
                   copy.alignment, copy.style.height * Size(k), copy.style);
    // SetAttribute isn't given these two values, so they are put back by hand, into a record
    // looked up again because the old pointer may be stale.
    if (auto* n = As<CCadAttributeData>(o))
    {
        n->useValue = copy.useValue;
        n->flag4 = copy.flag4;
    }
}

// Works on the record's own style; without one nothing changes. Repeated scalings multiply: 1
// scaled by 2 and then by -3 gives 6.
void ScaleStyle(std::unique_ptr<CDimStyle>& style, double k)
{
    if (style)
        style->overallScale = static_cast<float>(style->overallScale * Size(k));
}

// What a uniform scale changes of each dimension kind's record besides its points: s the
// size factor, turn the half turn of a negative factor.
void ResizeLinear(CCadLinearDimData& d, double k, double, double turn)
{
    d.dimAngle += turn;
    d.obliqueAngle += turn;
    d.textAngle += turn;
    ScaleStyle(d.style, k);
}

// Radii take the size factor s and so keep their sign, while the arc's angles take the half turn.
void ResizeArcLength(CCadArcLengthDimData& d, double k, double s, double turn)
{
    d.radius *= s;
    d.dimArcRadius *= s;
    TurnDimArcAngles(d, turn);
    ScaleStyle(d.style, k);
}

void ResizeOrdinate(CCadOrdinateDimData& d, double k, double, double)
{
    ScaleStyle(d.style, k);
}

void ResizeAngular(CCadAngularDimData& d, double k, double s, double turn)
{
    d.arcRadius *= s;
    TurnDimArcAngles(d, turn);
    ScaleStyle(d.style, k);
}

void ResizeRadial(CCadRadialDimData& d, double k, double s, double turn)
{
    d.radius *= s;
    d.leaderDistance *= s;
    d.dimAngle += turn;
    d.textAngle += turn;
    ScaleStyle(d.style, k);
}

void ResizeTolerance(CCadToleranceData& d, double k, double, double turn)
{
    d.angle += turn;
    ScaleStyle(d.style, k);
}

void ResizeLeader(CCadLeaderData& d, double k, double, double turn)
{
    d.annotationAngle += turn;
    ScaleStyle(d.style, k);
}

// scalesCurve as under Rotate.
template <class D, void (*Resize)(D&, double, double, double), bool scalesCurve>
void ScaleDimension(CCadObject& o, VERTEX b, double k)
{
    // The cache is reset before anything moves, and UpdateDimension runs last, after the points,
    // sizes and curve have their new values.
    ResetDimCache(o);
    ForEachDimPoint(o, [=](VERTEX* p) { ScalePointAbout(b, k, p); });
    if (auto* d = As<D>(o))
        Resize(*d, k, Size(k), Turn(k));
    // Ordinate dimensions and leaders pass false, so their curve isn't scaled here.
    if (scalesCurve)
        ScaleCurve(o.curve.get(), b, k);
    UpdateDimension(o);
}

// Keeps the row for print areas filled, so Scale can call through the table without a null test.
void ScaleNothing(CCadObject&, VERTEX, double) {}

// Kinds not built yet (rich text, raster, inserts, references) scale their drawn curve.
constexpr ScaleFn kScaleByKind[kCadObjectKindCount] = {
    &ScaleDisplay,                                                 // 0
    &ScaleDisplay,                                                 // 1 Line
    &ScaleInfiniteLine,                                            // 2 Construction line
    &ScaleInfiniteLine,                                            // 3 Ray
    &ScaleDisplay,                                                 // 4 Arc
    &ScaleCircle,                                                  // 5 Circle
    &ScaleDisplay,                                                 // 6 Polyline
    &ScaleSpline,                                                  // 7 Spline
    &ScaleEllipse,                                                 // 8 Ellipse
    &ScaleEllipticalArc,                                           // 9 Elliptical arc
    &ScaleDisplay,                                                 // 10 Point
    &ScaleSmartShape,                                              // 11 Smart shape
    &ScaleRegion,                                                  // 12 Region
    &ScaleText,                                                    // 13 Text
    &ScalePathText,                                                // 14 Text on a path
    &ScaleRichText,                                                // 15 Rich-text box
    &ScaleRaster,                                                  // 16 Raster image
    &ScaleDimension<CCadLinearDimData, &ResizeLinear, true>,       // 17 Linear dimension
    &ScaleDimension<CCadArcLengthDimData, &ResizeArcLength, true>, // 18 Arc length
    &ScaleDimension<CCadOrdinateDimData, &ResizeOrdinate, false>,  // 19 Ordinate
    &ScaleDimension<CCadAngularDimData, &ResizeAngular, true>,     // 20 Angular
    &ScaleDimension<CCadRadialDimData, &ResizeRadial, true>,       // 21 Radial
    &ScaleDimension<CCadToleranceData, &ResizeTolerance, true>,    // 22 Tolerance frame
    &ScaleDimension<CCadLeaderData, &ResizeLeader, false>,         // 23 Leader
    &ScaleDisplay,                                                 // 24
    &ScaleInsertKind,                                              // 25 Block insert
    &ScaleAttribute,                                               // 26 Attribute
    &ScaleXRefKind,                                                // 27 External reference
    &ScaleNothing,                                                 // 28 Print area
};
} // namespace

// Tests the kind's range before the table is read. A print area counts as having a row, although
// its function does nothing.
bool HasScaleRow(int kind)
{
    return kind >= 0 && kind < kCadObjectKindCount && kScaleByKind[kind];
}

// Changes the geometry through the kind's row and then runs FinishScale, for a type outside the
// table too. The result is 1 in every case, so it says nothing about whether anything was scaled.
int CCadObject::Scale(VERTEX base, double k)
{
    if (type >= 0 && type < kCadObjectKindCount)
        kScaleByKind[type](*this, base, k);
    FinishScale(*this, base, k);
    return 1;
}
