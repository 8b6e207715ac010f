// Mirror of every entity kind about a line, and the point and angle reflections.
#include "drawgeom/EntityTransform.h"
#include "drawgeom/InsertTransforms.h"
#include "drawgeom/KindTables.h"
#include "drawgeom/RasterRichTextTransforms.h"
#include "drawgeom/TransformFinish.h"

#include "dimensions/DimData.h"
#include "dimensions/DimKinds.h"
#include "drawgeom/DimTransform.h"
#include "drawing/CadObject.h"
#include "drawing/CadRegionData.h"
#include "drawing/CadTextData.h"
#include "drawing/GVKCurves.h"
#include "drawing/UndoManager.h"
#include "geokernel/GeoCurve.h"

#include <cmath>
#include <utility>

namespace
{
// Off until SetMirrorTextReversal turns it on. MirrorTextPlacement reads it at the moment a text
// or attribute is mirrored, so a change affects later mirrors and not objects already placed.
bool g_mirrorTextReversal = false;
} // namespace

bool GetMirrorTextReversal()
{
    return g_mirrorTextReversal;
}

void SetMirrorTextReversal(bool on)
{
    g_mirrorTextReversal = on;
}

// Two points define a mirror line when they lie at least CadTolerance() apart. A distance that is
// not finite also returns true; MirrorPointAbout and MirrorDirection test the length again and
// then leave their input unchanged.
bool IsMirrorLine(VERTEX p1, VERTEX p2)
{
    const double l = std::hypot(p2.x - p1.x, p2.y - p1.y);
    return !std::isfinite(l) || l >= CadTolerance();
}

// Takes the signed distance d from the line along its unit normal and steps back by twice that.
// For the line (0,0)-(10,0) and the point (3,4), the normal is (0,-1) and d is -4, so the point
// becomes (3,-4).
void MirrorPointAbout(VERTEX p1, VERTEX p2, double* x, double* y)
{
    const double l = std::hypot(p2.x - p1.x, p2.y - p1.y);
    // Written as !(l > 0.0) so that NaN is caught along with coincident points, which would divide
    // by zero below. The point then stays where it is.
    if (!(l > 0.0) || !std::isfinite(l))
        return;
    const double nx = (p2.y - p1.y) / l, ny = (p1.x - p2.x) / l;
    const double d = (*x - p1.x) * nx + (*y - p1.y) * ny;
    *x -= 2.0 * d * nx;
    *y -= 2.0 * d * ny;
}

void MirrorPointAbout(VERTEX p1, VERTEX p2, VERTEX* p)
{
    MirrorPointAbout(p1, p2, &p->x, &p->y);
}

void MirrorPointAbout(VERTEX p1, VERTEX p2, GeoPoint* p)
{
    MirrorPointAbout(p1, p2, &p->x, &p->y);
}

// The reflection of MirrorPointAbout without subtracting p1: a direction has no position, so only
// the slope of the line counts. About the vertical line (0,0)-(0,5) the direction (1,2) becomes
// (-1,2).
void MirrorDirection(VERTEX p1, VERTEX p2, double* dx, double* dy)
{
    const double l = std::hypot(p2.x - p1.x, p2.y - p1.y);
    if (!(l > 0.0) || !std::isfinite(l))
        return;
    const double nx = (p2.y - p1.y) / l, ny = (p1.x - p2.x) / l;
    const double d = *dx * nx + *dy * ny;
    *dx -= 2.0 * d * nx;
    *dy -= 2.0 * d * ny;
}

// In radians, and not wrapped. With a line at 45 degrees, an angle of 0 becomes 90 degrees.
// Exchanging p1 and p2 shifts the result by a full turn, which is the same direction.
void MirrorAngle(VERTEX p1, VERTEX p2, double* angle)
{
    const double t = std::atan2(p2.y - p1.y, p2.x - p1.x);
    *angle = 2.0 * t - *angle;
}

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// Its last digits lie slightly above kPi / 2, so a text standing at exactly kPi / 2 does not count
// as reversed in MirrorTextPlacement.
constexpr double kHalfPi = 1.570796326794897;

// Null when the object has no record or one of another type, which is why the callers test the
// result before using it.
template <class T> T* As(CCadObject& o)
{
    return dynamic_cast<T*>(o.data.get());
}

void MirrorCurve(GeoCurve* c, VERTEX p1, VERTEX p2)
{
    if (c)
        GeoCurveMirrorLine(c, p1.x, p1.y, p2.x, p2.y);
}

// a' = 2t - a wrapped into [lo, hi].
void MapWrapped(VERTEX p1, VERTEX p2, double* a, double lo, double hi)
{
    MirrorAngle(p1, p2, a);
    WrapIntoRange(a, lo, hi);
}

// Start and end of an arc: mapped, wrapped, exchanged, the end raised above the start.
void MirrorArcAngles(VERTEX p1, VERTEX p2, double* start, double* end)
{
    // In degrees, about a horizontal line: an arc from 300 to 380 maps to 60 and 340. Exchanged,
    // it starts at 340 and ends at 60, which is raised to 420, so the span of 80 is kept.
    double s = *start, e = *end;
    MapWrapped(p1, p2, &s, 0.0, kTwoPi);
    MapWrapped(p1, p2, &e, 0.0, kTwoPi);
    // A reflection reverses the sense of rotation. Without the exchange the angles would describe
    // the rest of the circle instead of the mirrored arc.
    std::swap(s, e);
    // One turn is enough for two angles that lie in the same 0 to kTwoPi range; the limit of four
    // keeps the loop finite for other values.
    for (int i = 0; i < 4 && e < s; ++i)
        e += kTwoPi;
    *start = s;
    *end = e;
}

using MirrorFn = void (*)(CCadObject&, VERTEX, VERTEX, CUndoStep*);

void MirrorDisplay(CCadObject& o, VERTEX p1, VERTEX p2, CUndoStep*)
{
    MirrorCurve(o.GetGeometry(0), p1, p2);
}

// Rebuilds the line from its two reflected contour points instead of reflecting the curve in
// place. If either point can't be read, the object is left as it was.
void MirrorInfiniteLine(CCadObject& o, VERTEX p1, VERTEX p2, CUndoStep*)
{
    GeoPoint s, e;
    if (!GetContourStartPoint(o.curve.get(), &s) || !GetContourEndPoint(o.curve.get(), &e))
        return;
    MirrorPointAbout(p1, p2, &s);
    MirrorPointAbout(p1, p2, &e);
    // The kind is read before the rebuild and handed back to SetLine, so a ray stays a ray and a
    // construction line stays a construction line.
    const short kind = o.type;
    // The guard has to exist before the Set call and lives until the function returns, so it spans
    // the whole rebuild. The other rebuilding rows follow the same order.
    CKeepAcrossRebuild keep(o);
    o.SetLine(VERTEX{s.x, s.y}, VERTEX{e.x, e.y}, kind);
}

// A reflection keeps the radius, so only the centre is mapped before the circle is built again.
void MirrorCircle(CCadObject& o, VERTEX p1, VERTEX p2, CUndoStep*)
{
    GeoPoint centre;
    double r = 0.0;
    if (!GeoArcGetCentre(o.curve.get(), &centre) || !GeoArcGetRadius(o.curve.get(), &r))
        return;
    MirrorPointAbout(p1, p2, &centre);
    CKeepAcrossRebuild keep(o);
    o.SetCircle(centre, r);
}

// Reflects the points of the record in place, then builds the curve again from them with the
// setter that suits the record.
void MirrorSpline(CCadObject& o, VERTEX p1, VERTEX p2, CUndoStep*)
{
    CCadSplineData* s = o.GetSplineData();
    if (!s)
        return;
    for (INT_PTR i = 0; i < s->points.GetSize(); ++i)
        MirrorPointAbout(p1, p2, s->points[i]);
    CKeepAcrossRebuild keep(o);
    // Tangents are tested before the closed flag, so a spline that has both is rebuilt with its
    // tangents.
    if (s->hasTangents)
    {
        GeoPoint st{s->startTangentX, s->startTangentY}, et{s->endTangentX, s->endTangentY};
        // Tangents are directions. MirrorPointAbout would add the offset of the line from the
        // origin and bend the ends.
        MirrorDirection(p1, p2, &st.x, &st.y);
        MirrorDirection(p1, p2, &et.x, &et.y);
        o.SetSplineFromPoints(&s->points, st, et);
    }
    else if (s->closed)
        o.SetSplineFromList(&s->points);
    else
        o.SetSpline(&s->points);
}

// Of the three values in axes, the first two go back unchanged and only the third, the axis angle,
// is reflected.
void MirrorEllipse(CCadObject& o, VERTEX p1, VERTEX p2, CUndoStep*)
{
    GeoPoint centre;
    double axes[3];
    if (!GeoConicGetEllipse(o.curve.get(), &centre, axes))
        return;
    MirrorPointAbout(p1, p2, &centre);
    double axis = axes[2];
    MirrorAngle(p1, p2, &axis);
    CKeepAcrossRebuild keep(o);
    o.SetEllipse(centre, axes[0], axes[1], axis);
}

void MirrorEllipticalArc(CCadObject& o, VERTEX p1, VERTEX p2, CUndoStep*)
{
    GeoPoint centre;
    double axes[3];
    CCadEllipticalArcData* d = o.GetEllipticalArcData();
    if (!d || !GeoConicGetEllipse(o.curve.get(), &centre, axes))
        return;
    MirrorPointAbout(p1, p2, &centre);
    double axis = axes[2];
    MirrorAngle(p1, p2, &axis);
    // The record holds its angles relative to the axis, so they are made absolute, reflected, and
    // made relative to the reflected axis. With the axis at 30 degrees, an arc from 10 to 50 and a
    // horizontal line, the new axis is -30 and the new arc runs from -50 to -10.
    double start = d->startAngle + axes[2], end = d->endAngle + axes[2];
    MirrorAngle(p1, p2, &start);
    MirrorAngle(p1, p2, &end);
    // The mapped end starts the arc so that it keeps running counterclockwise.
    const double newStart = end - axis, newEnd = start - axis;
    CKeepAcrossRebuild keep(o);
    o.SetEllipticalArc(centre, axes[0], axes[1], axis, newStart, newEnd, TRUE, TRUE);
}

void MirrorSmartShape(CCadObject& o, VERTEX p1, VERTEX p2, CUndoStep* undo)
{
    // The record must be saved while the type and data are still those of the smart shape; the
    // next lines discard both.
    if (undo)
        undo->SavePriorRecord(&o);
    o.type = CAD_OBJ_POLYLINE;
    o.data.reset();
    MirrorCurve(o.curve.get(), p1, p2);
}

void MirrorRegion(CCadObject& o, VERTEX p1, VERTEX p2, CUndoStep*)
{
    MirrorCurve(o.GetGeometry(0), p1, p2);
    auto* r = As<CCadRegionData>(o);
    if (!r)
        return;
    // Holes are objects of their own. Their curves are reflected directly and not through Mirror,
    // so each hole's cache has to be dropped here. A null list means there is nothing to do.
    if (CGVKCurves* holes = r->Holes(false))
        for (int i = 0; i < holes->GetSize(); ++i)
            if (CCadObject* h = holes->GetAt(i))
            {
                MirrorCurve(h->GetGeometry(0), p1, p2);
                h->InvalidateCache();
            }
    MirrorPointAbout(p1, p2, &r->hatchOrigin);
    // A reflection turns every contour round; regions keep the outline clockwise and the
    // holes counterclockwise.
    o.NormalizeRegionOrientation();
}

// The new insertion point and angle of a mirrored text or attribute; toggles the style's
// reversal bytes when the option asks for it.
void MirrorTextPlacement(VERTEX p1, VERTEX p2, VERTEX* p, double* angle, double width, int alignment,
                         CTextStyle* style)
{
    double a = *angle;
    MapWrapped(p1, p2, &a, -kPi, kPi);
    MirrorPointAbout(p1, p2, p);
    // Reversed means the mirrored text would run from right to left. The comparisons are strict,
    // so vertical text is not reversed.
    const bool reversed = a > kHalfPi || a < -kHalfPi;
    if (GetMirrorTextReversal())
    {
        // With the option on, the insertion point gets no further shift: the half turn and the
        // style bytes produce the mirrored look.
        if (reversed)
        {
            a += kPi;
            // Toggled and not set, so a style that is already backwards becomes a normal one
            // again.
            style->backwards = style->backwards ? 0 : 1;
        }
        else
            style->upsideDown = style->upsideDown ? 0 : 1;
    }
    else if (reversed)
    {
        // Text of width 10 at (0,0) with alignment 0, mirrored about the vertical line x = 20,
        // lands at (40,0) pointing left. The shift moves it to (30,0) and the half turn makes it
        // read to the right, so it covers 30 to 40, the mirror image of 0 to 10.
        switch (alignment)
        {
        case 0:
        case 1:
        case 2:
        case 6:
        case 7:
        case 10:
        case 13:
            p->x += width * std::cos(a);
            p->y += width * std::sin(a);
            break;
        // These alignments shift the opposite way, along the final reading direction. Alignments
        // in neither group keep the reflected point.
        case 5:
        case 9:
        case 12:
        case 15:
            p->x += width * std::cos(a + kPi);
            p->y += width * std::sin(a + kPi);
            break;
        default:
            break;
        }
        // Has to follow the shift, which is computed from the angle before the half turn.
        a += kPi;
    }
    *angle = a;
}

void MirrorText(CCadObject& o, VERTEX p1, VERTEX p2, CUndoStep*)
{
    auto* t = As<CCadTextData>(o);
    if (!t)
        return;
    // Everything is copied out of the record first, so that SetText gets no value from a record it
    // may be replacing.
    const CString text = t->text;
    CTextStyle style = t->style;
    VERTEX p = t->insertion;
    double angle = t->rotation;
    const double width = t->width, height = t->style.height;
    const int alignment = t->alignment;
    MirrorTextPlacement(p1, p2, &p, &angle, width, alignment, &style);
    CKeepAcrossRebuild keep(o);
    o.SetText(text, p, angle, width, alignment, height, style);
}

void MirrorAttribute(CCadObject& o, VERTEX p1, VERTEX p2, CUndoStep*)
{
    auto* t = As<CCadAttributeData>(o);
    if (!t)
        return;
    const CCadAttributeData copy(*t);
    CTextStyle style = copy.style;
    VERTEX p = copy.insertion;
    double angle = copy.rotation;
    MirrorTextPlacement(p1, p2, &p, &angle, copy.width, copy.alignment, &style);
    CKeepAcrossRebuild keep(o);
    o.SetAttribute(copy.tag, copy.prompt, copy.value, copy.invisible, copy.constant, copy.flag5,
                   copy.valueFormat, copy.spare, p, angle, copy.width, copy.alignment, copy.style.height,
                   style);
    // The record is looked up again because t may no longer point to it after SetAttribute. These
    // two fields are not among the arguments of SetAttribute and would otherwise lose their
    // values.
    if (auto* n = As<CCadAttributeData>(o))
    {
        n->useValue = copy.useValue;
        n->flag4 = copy.flag4;
    }
}

void MirrorPathText(CCadObject& o, VERTEX p1, VERTEX p2, CUndoStep*)
{
    MirrorCurve(o.GetGeometry(0), p1, p2);
    o.ReverseAfterMirror();
}

// The point one third of the way along the dimension arc of an angular dimension.
VERTEX AngularArcThird(const CCadAngularDimData& d)
{
    // MirrorArcAngles leaves the end no lower than the start, so this point lies on the arc itself
    // and not on its complement. For an arc from 0 to 90 degrees with radius 10 about (0,0) it is
    // at 30 degrees, about (8.66, 5).
    const double a = d.startAngle + (d.endAngle - d.startAngle) / 3.0;
    return VERTEX{d.vertex.x + d.arcRadius * std::cos(a), d.vertex.y + d.arcRadius * std::sin(a)};
}

// What a reflection changes of each dimension kind's record besides its points.
void ReflectLinear(CCadLinearDimData& d, VERTEX p1, VERTEX p2)
{
    // The middle (second direction) angle stays as it was.
    MapWrapped(p1, p2, &d.dimAngle, 0.0, kTwoPi);
    MapWrapped(p1, p2, &d.textAngle, 0.0, kTwoPi);
}

template <class D> void ReflectArcAngles(D& d, VERTEX p1, VERTEX p2)
{
    // The dimension arc and its gap are both start and end pairs, so each needs the exchange;
    // mapping the angles singly would reverse their sense.
    MirrorArcAngles(p1, p2, &d.startAngle, &d.endAngle);
    MirrorArcAngles(p1, p2, &d.gapStartAngle, &d.gapEndAngle);
    MapWrapped(p1, p2, &d.textAngle, 0.0, kTwoPi);
}

void ReflectOrdinate(CCadOrdinateDimData& d, VERTEX p1, VERTEX p2)
{
    // An angle that was not given is left alone.
    if (d.textAngleGiven)
        MapWrapped(p1, p2, &d.textAngle, 0.0, kTwoPi);
}

void ReflectRadial(CCadRadialDimData& d, VERTEX p1, VERTEX p2)
{
    MapWrapped(p1, p2, &d.dimAngle, 0.0, kTwoPi);
    MapWrapped(p1, p2, &d.textAngle, 0.0, kTwoPi);
}

void ReflectTolerance(CCadToleranceData& d, VERTEX p1, VERTEX p2)
{
    MapWrapped(p1, p2, &d.angle, 0.0, kTwoPi);
}

void ReflectLeader(CCadLeaderData& d, VERTEX p1, VERTEX p2)
{
    MapWrapped(p1, p2, &d.annotationAngle, -kHalfPi, kHalfPi);
}

// reflectsCurve as under Rotate.
template <class D, void (*Reflect)(D&, VERTEX, VERTEX), bool reflectsCurve>
void MirrorDimension(CCadObject& o, VERTEX p1, VERTEX p2, CUndoStep*)
{
    // The cache is dropped first and UpdateDimension comes last, once the points, the angles and,
    // where reflectsCurve is set, the curve are all mirrored.
    ResetDimCache(o);
    ForEachDimPoint(o, [=](VERTEX* p) { MirrorPointAbout(p1, p2, p); });
    if (auto* d = As<D>(o))
        Reflect(*d, p1, p2);
    if (reflectsCurve)
        MirrorCurve(o.curve.get(), p1, p2);
    UpdateDimension(o);
}

void MirrorAngularDimension(CCadObject& o, VERTEX p1, VERTEX p2, CUndoStep*)
{
    ResetDimCache(o);
    ForEachDimPoint(o, [=](VERTEX* p) { MirrorPointAbout(p1, p2, p); });
    if (auto* d = As<CCadAngularDimData>(o))
        ReflectArcAngles(*d, p1, p2);
    MirrorCurve(o.curve.get(), p1, p2);
    // The dimension arc is placed again through its point one third along.
    if (auto* d = As<CCadAngularDimData>(o); d && d->style)
    {
        // Runs after ReflectArcAngles because the point is computed from the mirrored angles.
        // Without a style neither the placement nor the update takes place.
        PlaceAngularDim(o, AngularArcThird(*d));
        UpdateDimension(o);
    }
}

// Leaves a print area unchanged while keeping its table entry non-null, so HasMirrorRow is still
// true for it.
void MirrorNothing(CCadObject&, VERTEX, VERTEX, CUndoStep*) {}

// Kinds not built yet (rich text, raster, inserts, references) reflect their drawn curve.
constexpr MirrorFn kMirrorByKind[kCadObjectKindCount] = {
    &MirrorDisplay,                                            // 0
    &MirrorDisplay,                                            // 1 Line
    &MirrorInfiniteLine,                                       // 2 Construction line
    &MirrorInfiniteLine,                                       // 3 Ray
    &MirrorDisplay,                                            // 4 Arc
    &MirrorCircle,                                             // 5 Circle
    &MirrorDisplay,                                            // 6 Polyline
    &MirrorSpline,                                             // 7 Spline
    &MirrorEllipse,                                            // 8 Ellipse
    &MirrorEllipticalArc,                                      // 9 Elliptical arc
    &MirrorDisplay,                                            // 10 Point
    &MirrorSmartShape,                                         // 11 Smart shape
    &MirrorRegion,                                             // 12 Region
    &MirrorText,                                               // 13 Text
    &MirrorPathText,                                           // 14 Text on a path
    &MirrorRichText,                                           // 15 Rich-text box
    &MirrorRaster,                                             // 16 Raster image
    &MirrorDimension<CCadLinearDimData, &ReflectLinear, true>, // 17 Linear dimension
    &MirrorDimension<CCadArcLengthDimData, &ReflectArcAngles<CCadArcLengthDimData>, true>, // 18 Arc length
    &MirrorDimension<CCadOrdinateDimData, &ReflectOrdinate, false>,                        // 19 Ordinate
    &MirrorAngularDimension,                                                               // 20 Angular
    &MirrorDimension<CCadRadialDimData, &ReflectRadial, true>,                             // 21 Radial
    &MirrorDimension<CCadToleranceData, &ReflectTolerance, true>, // 22 Tolerance frame
    &MirrorDimension<CCadLeaderData, &ReflectLeader, false>,      // 23 Leader
    &MirrorDisplay,                                               // 24
    &MirrorInsertKind,                                            // 25 Block insert
    &MirrorAttribute,                                             // 26 Attribute
    &MirrorXRefKind,                                              // 27 External reference
    &MirrorNothing,                                               // 28 Print area
};
} // namespace

// The range is checked before the table is indexed, so any int may be passed.
bool HasMirrorRow(int kind)
{
    return kind >= 0 && kind < kCadObjectKindCount && kMirrorByKind[kind];
}

// Points too close together to give a line leave the object untouched, without the finishing step.
void CCadObject::Mirror(VERTEX p1, VERTEX p2, CUndoStep* undo)
{
    if (!IsMirrorLine(p1, p2))
        return;
    // A row may change the type: a smart shape is a polyline by the time FinishMirror sees it. A
    // type outside the table skips the row but is still finished.
    if (type >= 0 && type < kCadObjectKindCount)
        kMirrorByKind[type](*this, p1, p2, undo);
    FinishMirror(*this, p1, p2);
}
