// Move and rotate of every entity kind, and the point rotation shared by the transforms.
#include "drawgeom/DimTransform.h"
#include "drawgeom/EntityTransform.h"
#include "drawgeom/InsertTransforms.h"
#include "drawgeom/KindTables.h"
#include "drawgeom/PrintArea.h"
#include "drawgeom/RasterRichTextTransforms.h"
#include "drawgeom/TransformFinish.h"

#include "dimensions/DimData.h"
#include "drawing/CadObject.h"
#include "drawing/CadRegionData.h"
#include "drawing/CadTextData.h"
#include "drawing/GVKCurves.h"
#include "drawing/UndoManager.h"
#include "geokernel/GeoCurve.h"

#include <cmath>

// Angle in radians, counterclockwise with y pointing up. Turning (3,1) by 90 degrees about (1,1)
// gives dx = 2 and dy = 0, hence (1,3).
void RotatePointAbout(VERTEX c, double angle, double* x, double* y)
{
    const double cs = std::cos(angle), sn = std::sin(angle);
    // Both offsets are taken before *x is written, since the new y also depends on the old x.
    const double dx = *x - c.x, dy = *y - c.y;
    *x = c.x + cs * dx - sn * dy;
    *y = c.y + sn * dx + cs * dy;
}

void RotatePointAbout(VERTEX c, double angle, VERTEX* p)
{
    RotatePointAbout(c, angle, &p->x, &p->y);
}

void RotatePointAbout(VERTEX c, double angle, GeoPoint* p)
{
    RotatePointAbout(c, angle, &p->x, &p->y);
}

namespace
{
// Null when the object has no record or one of another type; the rows then skip their work on the
// record.
template <class T> T* As(CCadObject& o)
{
    return dynamic_cast<T*>(o.data.get());
}

GeoPoint G(VERTEX v)
{
    return {v.x, v.y};
}

void RotateCurve(GeoCurve* c, VERTEX centre, double angle)
{
    if (c)
        GeoCurveRotate(c, G(centre), angle);
}

// Shared by the plain kinds and by regions, which use it for the outline and for each hole.
void RotateDisplayCurve(CCadObject& o, VERTEX centre, double angle)
{
    RotateCurve(o.GetGeometry(0), centre, angle);
}

// ---- Move rows (the curves are already translated) ----

using MoveFn = void (*)(CCadObject&, double, double);

// Brings the points of the record in line with the curve that Move has already translated. If they
// stayed behind, the next rotation or mirror, which rebuilds the curve from these points, would
// put the spline back at its old place.
void MoveSpline(CCadObject& o, double dx, double dy)
{
    if (auto* s = As<CCadSplineData>(o))
        for (INT_PTR i = 0; i < s->points.GetSize(); ++i)
        {
            s->points[i]->x += dx;
            s->points[i]->y += dy;
        }
}

// A move keeps the smart shape and its record, unlike a rotation, so the corners have to follow
// the outline.
void MoveSmartShape(CCadObject& o, double dx, double dy)
{
    if (auto* s = As<CCadSmartShapeData>(o))
        for (INT_PTR i = 0; i < s->corners.GetSize(); ++i)
        {
            s->corners[i]->x += dx;
            s->corners[i]->y += dy;
        }
}

void MoveRegion(CCadObject& o, double dx, double dy)
{
    auto* r = As<CCadRegionData>(o);
    if (!r)
        return;
    // The origin of the hatch travels with the region, which keeps the pattern in the same place
    // relative to the outline.
    r->hatchOrigin.x += dx;
    r->hatchOrigin.y += dy;
    // Each hole goes through its own Move, which translates its curves and finishes it. The
    // outline of the region was already translated by the caller and must not be shifted again
    // here.
    if (CGVKCurves* holes = r->Holes(false))
        for (int i = 0; i < holes->GetSize(); ++i)
            if (CCadObject* h = holes->GetAt(i))
                h->Move(dx, dy);
}

void MoveText(CCadObject& o, double dx, double dy)
{
    if (auto* t = As<CCadTextData>(o))
    {
        t->insertion.x += dx;
        t->insertion.y += dy;
        // The anchor is stored apart from the insertion point, so both take the same offset to
        // keep their distance.
        t->anchor.x += dx;
        t->anchor.y += dy;
    }
}

void MoveAttribute(CCadObject& o, double dx, double dy)
{
    if (auto* t = As<CCadAttributeData>(o))
    {
        t->insertion.x += dx;
        t->insertion.y += dy;
        t->anchor.x += dx;
        t->anchor.y += dy;
    }
}

void MoveDimension(CCadObject& o, double dx, double dy)
{
    // UpdateDimension comes last because it has to work from the shifted points and not from the
    // earlier cache.
    ForEachDimPoint(o,
                    [=](VERTEX* p)
                    {
                        p->x += dx;
                        p->y += dy;
                    });
    ResetDimCache(o);
    UpdateDimension(o);
}

void MovePrintArea(CCadObject& o, double dx, double dy)
{
    CPrintAreaData* p = o.GetPrintAreaData();
    // An area that fits the extents is not moved by hand: its centre stays and no update is made.
    if (!p || p->fitExtents)
        return;
    p->centre.x += dx;
    p->centre.y += dy;
    o.UpdatePrintArea(nullptr, nullptr);
}

// For kinds whose position lies in the curves alone. The entry is non-null so that HasMoveRow
// tells these kinds from 0 and 24, which have none.
void MoveCurvesAlone(CCadObject&, double, double) {}

// null: a kind without geometry (0 and 24).
constexpr MoveFn kMoveByKind[kCadObjectKindCount] = {
    nullptr,          // 0
    &MoveCurvesAlone, // 1 Line
    &MoveCurvesAlone, // 2 Construction line
    &MoveCurvesAlone, // 3 Ray
    &MoveCurvesAlone, // 4 Arc
    &MoveCurvesAlone, // 5 Circle
    &MoveCurvesAlone, // 6 Polyline
    &MoveSpline,      // 7 Spline
    &MoveCurvesAlone, // 8 Ellipse
    &MoveCurvesAlone, // 9 Elliptical arc
    &MoveCurvesAlone, // 10 Point
    &MoveSmartShape,  // 11 Smart shape
    &MoveRegion,      // 12 Region
    &MoveText,        // 13 Text
    &MoveCurvesAlone, // 14 Text on a path
    &MoveRichText,    // 15 Rich-text box
    &MoveRaster,      // 16 Raster image
    &MoveDimension,   // 17 Linear dimension
    &MoveDimension,   // 18 Arc length
    &MoveDimension,   // 19 Ordinate
    &MoveDimension,   // 20 Angular
    &MoveDimension,   // 21 Radial
    &MoveDimension,   // 22 Tolerance frame
    &MoveDimension,   // 23 Leader
    nullptr,          // 24
    &MoveInsertKind,  // 25 Block insert
    &MoveAttribute,   // 26 Attribute
    &MoveXRefKind,    // 27 External reference
    &MovePrintArea,   // 28 Print area
};

// ---- Rotate rows ----

using RotateFn = void (*)(CCadObject&, VERTEX, double, CUndoStep*);

void RotateDisplay(CCadObject& o, VERTEX c, double a, CUndoStep*)
{
    RotateDisplayCurve(o, c, a);
}

// Turns the two contour points and builds the line again from them. If either can't be read, the
// line stays as it was.
void RotateInfiniteLine(CCadObject& o, VERTEX c, double a, CUndoStep*)
{
    GeoPoint s, e;
    if (!GetContourStartPoint(o.curve.get(), &s) || !GetContourEndPoint(o.curve.get(), &e))
        return;
    RotatePointAbout(c, a, &s);
    RotatePointAbout(c, a, &e);
    // Read before the rebuild so that SetLine gets the same kind back, ray or construction line.
    const short kind = o.type;
    // Constructed before the Set call and destroyed when the function returns, so it spans the
    // rebuild. The rows below keep this order too.
    CKeepAcrossRebuild keep(o);
    o.SetLine(VERTEX{s.x, s.y}, VERTEX{e.x, e.y}, kind);
}

void RotateCircle(CCadObject& o, VERTEX c, double a, CUndoStep*)
{
    GeoPoint centre;
    double r = 0.0;
    if (!GeoArcGetCentre(o.curve.get(), &centre) || !GeoArcGetRadius(o.curve.get(), &r))
        return;
    // The radius does not change in a turn, so moving the centre is enough.
    RotatePointAbout(c, a, &centre);
    CKeepAcrossRebuild keep(o);
    o.SetCircle(centre, r);
}

void RotateSpline(CCadObject& o, VERTEX c, double a, CUndoStep*)
{
    CCadSplineData* s = o.GetSplineData();
    if (!s)
        return;
    // The points are turned inside the record, and the curve is then built again from that same
    // list.
    for (INT_PTR i = 0; i < s->points.GetSize(); ++i)
        RotatePointAbout(c, a, s->points[i]);
    CKeepAcrossRebuild keep(o);
    if (s->hasTangents)
    {
        GeoPoint st{s->startTangentX, s->startTangentY}, et{s->endTangentX, s->endTangentY};
        // Tangents are directions, so they turn about the origin whatever the centre is: (1,0)
        // turned by 90 degrees becomes (0,1). Using c would add an offset that depends on the
        // position.
        RotatePointAbout(VERTEX{}, a, &st);
        RotatePointAbout(VERTEX{}, a, &et);
        o.SetSplineFromPoints(&s->points, st, et);
    }
    else if (s->closed)
        o.SetSplineFromList(&s->points);
    else
        o.SetSpline(&s->points);
}

void RotateEllipse(CCadObject& o, VERTEX c, double a, CUndoStep*)
{
    GeoPoint centre;
    double axes[3];
    if (!GeoConicGetEllipse(o.curve.get(), &centre, axes))
        return;
    RotatePointAbout(c, a, &centre);
    CKeepAcrossRebuild keep(o);
    // The two axis lengths pass through unchanged. The angle is simply added to the axis and not
    // wrapped.
    o.SetEllipse(centre, axes[0], axes[1], axes[2] + a);
}

void RotateEllipticalArc(CCadObject& o, VERTEX c, double a, CUndoStep*)
{
    GeoPoint centre;
    double axes[3];
    CCadEllipticalArcData* d = o.GetEllipticalArcData();
    if (!d || !GeoConicGetEllipse(o.curve.get(), &centre, axes))
        return;
    RotatePointAbout(c, a, &centre);
    // Absolute, turned, relative to the turned axis again: unchanged.
    const double newAxis = axes[2] + a;
    // With the axis at 30 degrees, a start of 10 and a turn of 90, this is (10 + 30 + 90) - 120 =
    // 10. The turn is carried by the axis alone; adding it to the start and end as well would
    // apply it twice.
    const double start = (d->startAngle + axes[2] + a) - newAxis;
    const double end = (d->endAngle + axes[2] + a) - newAxis;
    CKeepAcrossRebuild keep(o);
    o.SetEllipticalArc(centre, axes[0], axes[1], newAxis, start, end, TRUE, TRUE);
}

// A rotated smart shape is no longer one: it keeps its outline as a Polyline. Given an
// undo step, its record goes there first so the undo gives the shape back.
void SmartShapeToPolyline(CCadObject& o, CUndoStep* undo)
{
    // Must come before the type and data change, while the object still holds the smart shape.
    // Without an undo step the shape is converted all the same.
    if (undo)
        undo->SavePriorRecord(&o);
    o.type = CAD_OBJ_POLYLINE;
    o.data.reset();
}

void RotateSmartShape(CCadObject& o, VERTEX c, double a, CUndoStep* undo)
{
    // Converted before the curve is turned, so the undo step receives the shape in its unrotated
    // state.
    SmartShapeToPolyline(o, undo);
    RotateCurve(o.curve.get(), c, a);
}

// A turn keeps the sense of every contour, so the outline and holes need no new orientation
// afterwards, as they do after a mirror.
void RotateRegion(CCadObject& o, VERTEX c, double a, CUndoStep*)
{
    RotateDisplayCurve(o, c, a);
    auto* r = As<CCadRegionData>(o);
    if (!r)
        return;
    if (CGVKCurves* holes = r->Holes(false))
        for (int i = 0; i < holes->GetSize(); ++i)
            if (CCadObject* h = holes->GetAt(i))
            {
                // The curve of the hole is turned directly and not through Rotate, so its cache
                // has to be dropped here.
                RotateDisplayCurve(*h, c, a);
                h->InvalidateCache();
            }
    RotatePointAbout(c, a, &r->hatchOrigin);
}

void RotateText(CCadObject& o, VERTEX c, double a, CUndoStep*)
{
    auto* t = As<CCadTextData>(o);
    if (!t)
        return;
    VERTEX p = t->insertion;
    RotatePointAbout(c, a, &p);
    // Text, style and sizes are copied before SetText rebuilds the object, so that none of them
    // refers to a record that may be going away.
    const CString text = t->text;
    const CTextStyle style = t->style;
    // The rotation is summed without wrapping: 350 degrees turned by 20 is stored as 370.
    const double rotation = t->rotation + a, width = t->width, height = t->style.height;
    const int alignment = t->alignment;
    CKeepAcrossRebuild keep(o);
    o.SetText(text, p, rotation, width, alignment, height, style);
}

void RotateAttribute(CCadObject& o, VERTEX c, double a, CUndoStep*)
{
    auto* t = As<CCadAttributeData>(o);
    if (!t)
        return;
    // A full copy, because the values are needed both for the rebuild and after it.
    const CCadAttributeData copy(*t);
    VERTEX p = copy.insertion;
    RotatePointAbout(c, a, &p);
    CKeepAcrossRebuild keep(o);
    o.SetAttribute(copy.tag, copy.prompt, copy.value, copy.invisible, copy.constant, copy.flag5,
                   copy.valueFormat, copy.spare, p, copy.rotation + a, copy.width, copy.alignment,
                   copy.style.height, copy.style);
    // Looked up again since t may be stale after SetAttribute. Both fields are missing from its
    // arguments and have to be put back by hand.
    if (auto* n = As<CCadAttributeData>(o))
    {
        n->useValue = copy.useValue;
        n->flag4 = copy.flag4;
    }
}

// What a turn changes of each dimension kind's record besides its points.
void TurnLinear(CCadLinearDimData& d, double a)
{
    // All three angles turn together, so the measured, oblique and text directions keep their
    // relation to one another.
    d.dimAngle += a;
    d.obliqueAngle += a;
    d.textAngle += a;
}

// The angle of an ordinate dimension stays as it was, also when set by the user.
void TurnOrdinate(CCadOrdinateDimData&, double) {}

void TurnRadial(CCadRadialDimData& d, double a)
{
    d.dimAngle += a;
    d.textAngle += a;
}

void TurnTolerance(CCadToleranceData& d, double a)
{
    d.angle += a;
}

void TurnLeader(CCadLeaderData& d, double a)
{
    d.annotationAngle += a;
}

// turnsCurve: the ordinate keeps its curve; a leader's curve runs through its vertices and
// the update rebuilds it from them.
template <class D, void (*Turn)(D&, double), bool turnsCurve>
void RotateDimension(CCadObject& o, VERTEX c, double a, CUndoStep*)
{
    // The cache is dropped first; points, record angles and curve then turn by the same amount,
    // and only after that does UpdateDimension run.
    ResetDimCache(o);
    ForEachDimPoint(o, [=](VERTEX* p) { RotatePointAbout(c, a, p); });
    // A record of another type skips the angles, but the points are still turned and the dimension
    // is still updated.
    if (auto* d = As<D>(o))
        Turn(*d, a);
    if (turnsCurve)
        RotateCurve(o.curve.get(), c, a);
    UpdateDimension(o);
}

// A print area does not turn. The empty row keeps HasRotateRow true for it.
void RotatePrintArea(CCadObject&, VERTEX, double, CUndoStep*) {}

// Kinds not built yet (rich text, raster, inserts, references) turn their drawn curve.
constexpr RotateFn kRotateByKind[kCadObjectKindCount] = {
    &RotateDisplay,                                         // 0
    &RotateDisplay,                                         // 1 Line
    &RotateInfiniteLine,                                    // 2 Construction line
    &RotateInfiniteLine,                                    // 3 Ray
    &RotateDisplay,                                         // 4 Arc
    &RotateCircle,                                          // 5 Circle
    &RotateDisplay,                                         // 6 Polyline
    &RotateSpline,                                          // 7 Spline
    &RotateEllipse,                                         // 8 Ellipse
    &RotateEllipticalArc,                                   // 9 Elliptical arc
    &RotateDisplay,                                         // 10 Point
    &RotateSmartShape,                                      // 11 Smart shape
    &RotateRegion,                                          // 12 Region
    &RotateText,                                            // 13 Text
    &RotateDisplay,                                         // 14 Text on a path
    &RotateRichText,                                        // 15 Rich-text box
    &RotateRaster,                                          // 16 Raster image
    &RotateDimension<CCadLinearDimData, &TurnLinear, true>, // 17 Linear dimension
    &RotateDimension<CCadArcLengthDimData, &TurnDimArcAngles<CCadArcLengthDimData>, true>, // 18 Arc length
    &RotateDimension<CCadOrdinateDimData, &TurnOrdinate, false>,                           // 19 Ordinate
    &RotateDimension<CCadAngularDimData, &TurnDimArcAngles<CCadAngularDimData>, true>,     // 20 Angular
    &RotateDimension<CCadRadialDimData, &TurnRadial, true>,                                // 21 Radial
    &RotateDimension<CCadToleranceData, &TurnTolerance, true>, // 22 Tolerance frame
    &RotateDimension<CCadLeaderData, &TurnLeader, false>,      // 23 Leader
    &RotateDisplay,                                            // 24
    &RotateInsertKind,                                         // 25 Block insert
    &RotateAttribute,                                          // 26 Attribute
    &RotateXRefKind,                                           // 27 External reference
    &RotatePrintArea,                                          // 28 Print area
};
} // namespace

// False for kinds 0 and 24, whose entries are null, and for numbers outside the table. The range
// test must stay ahead of the lookup.
bool HasMoveRow(int kind)
{
    return kind >= 0 && kind < kCadObjectKindCount && kMoveByKind[kind];
}

// No entry of this table is null, so at present the result depends on the range alone.
bool HasRotateRow(int kind)
{
    return kind >= 0 && kind < kCadObjectKindCount && kRotateByKind[kind];
}

void CCadObject::Move(double dx, double dy)
{
    // A reference that could not be loaded has no outline but still has its placement.
    if (!curve && type != CAD_OBJ_XREF)
        return;
    // The curves are translated here once for all kinds, before the row runs. A row therefore
    // shifts only what its record stores; translating the curve there too would move it by twice
    // the offset.
    if (curve)
        GeoCurveTranslate(curve.get(), {dx, dy});
    // The derived curve is held separately and gets the same offset, so it stays in step with the
    // main one.
    if (derivedCurve)
        GeoCurveTranslate(derivedCurve.get(), {dx, dy});
    // The entry itself is tested because kinds 0 and 24 have none. They still get their curves
    // translated and are still finished.
    if (type >= 0 && type < kCadObjectKindCount && kMoveByKind[type])
        kMoveByKind[type](*this, dx, dy);
    FinishMove(*this, dx, dy);
}

// Unlike Move, this turns no curve itself and does not stop when there is none: each row deals
// with both curve and record. An angle of zero still runs the row, so a smart shape becomes a
// polyline even then.
void CCadObject::Rotate(VERTEX centre, double angle, CUndoStep* undo)
{
    // The type is read for the lookup before the row can change it, so FinishRotate may see a
    // different kind from the one that chose the row.
    if (type >= 0 && type < kCadObjectKindCount)
        kRotateByKind[type](*this, centre, angle, undo);
    FinishRotate(*this, centre, angle);
}
