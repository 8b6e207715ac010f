// The general affine transform of an entity, one function per kind. Where the map is not a
// scale without rotation, circles become ellipses, arcs elliptical arcs, and polylines with
// arcs are split into pieces.
#include "drawgeom/EntityAffine.h"
#include "drawgeom/AffineSteps.h"
#include "drawgeom/InsertTransforms.h"
#include "drawgeom/KindTables.h"
#include "drawgeom/RasterRichTextTransforms.h"

#include "core/Segment.h"
#include "drawing/CadCurveUtil.h"
#include "drawing/CadObject.h"
#include "drawing/CadTextData.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"

#include <cmath>

namespace
{
using cadcurve::kTwoPi;

// Applies a 2D affine matrix to an entity in place. CCadObject::Transform derives a map from the
// matrix, picks the row of the entity's kind in kRows and hands both to affine::RunKindRow with an
// Args bundle. A step maps the curve directly where the map keeps circles round; elsewhere it
// reads what it needs, maps it and rebuilds the entity through a setter, which may change its
// kind. Polylines, and smart shapes that lose their form, go through PolylineStep, which may
// replace the entity by pieces in the target container.
struct Args
{
    CGVKCurves* target;
    CUndoStep* undo;
    int index;
    affine::Map map;
};

// Both ends are read and mapped before SetLine, which clears the entity first. The kind goes in by
// value, so rays and construction lines keep theirs; ends that fall within 1e-7 of each other come
// out as a point.
void Ends(CCadObject& o, const Args& a)
{
    GeoPoint p1, p2;
    if (!o.GetEndPoint(0, &p1, o.curve.get()) || !o.GetEndPoint(1, &p2, o.curve.get()))
        return;
    VERTEX v1{p1.x, p1.y}, v2{p2.x, p2.y};
    affine::MapPoint(a.map, &v1);
    affine::MapPoint(a.map, &v2);
    o.SetLine(v1, v2, o.type);
}

void Arc(CCadObject& o, const Args& a)
{
    if (a.map.similar)
    {
        affine::MapCurve(a.map, o.curve.get());
        return;
    }
    CSegment s;
    if (!affine::ReadArc(o, &s))
        return;
    // The arc's whole circle is mapped to get the ellipse's centre, axes and rotation; the arc's
    // own ends are mapped separately and give the angular range.
    GeoCurvePtr full(GeoEllipseNew({s.centerX, s.centerY}, s.radius, s.radius, 0.0));
    GeoPoint c{0, 0};
    double axes[3] = {0, 0, 0};
    if (!affine::MapCurve(a.map, full.get()) || !GeoConicGetEllipse(full.get(), &c, axes))
        return;
    double x0 = s.startX, y0 = s.startY, x1 = s.endX, y1 = s.endY;
    affine::MapPoint(a.map, &x0, &y0);
    affine::MapPoint(a.map, &x1, &y1);
    // A mirroring map reverses the sense in which the arc is run through.
    int direction = s.sweep >= 0 ? 1 : -1;
    if (!a.map.direct)
        direction = -direction;
    const double rho = axes[2];
    // Polar angles of the mapped ends seen from the new centre, less the ellipse's rotation.
    const double toStart = std::atan2(y0 - c.y, x0 - c.x) - rho, toEnd = std::atan2(y1 - c.y, x1 - c.x) - rho;
    // The range is handed on counterclockwise, so a clockwise arc swaps its ends: one from 90 down
    // to 0 degrees becomes 0 to 90.
    const double start = direction == 1 ? toStart : toEnd;
    double end = direction == 1 ? toEnd : toStart;
    // Brings the end into the turn that begins at start: start 3.0 with end -3.0 gives an end of
    // about 3.283.
    WrapIntoRange(&end, start, start + kTwoPi);
    o.SetEllipticalArc(c, std::fabs(axes[0]), std::fabs(axes[1]), rho, start, end, FALSE, FALSE);
}

void Circle(CCadObject& o, const Args& a)
{
    GeoPoint c{0, 0};
    double r = 0, s0 = 0, sw = 0;
    int orientation = 0;
    if (!GeoArcGetData(o.curve.get(), &c, &r, &s0, &sw, &orientation))
        return;
    if (a.map.similar)
    {
        // The radius is mapped as the length of a vector at angle 0; the mapped angle is not
        // needed.
        double angle = 0, length = r;
        affine::MapPolar(a.map, &angle, &length);
        affine::MapPoint(a.map, &c.x, &c.y);
        o.SetCircle(c, length);
        return;
    }
    // The circle first becomes an ellipse with two equal axes, so that MapEllipse can do the rest.
    o.SetEllipse(c, r, r, 0.0);
    affine::MapEllipse(o, a.map);
}

// The polyline rule; record is false where the caller recorded the entity already.
void PolylineStep(CCadObject& o, const CTransform2D& t, CGVKCurves* target, CUndoStep* undo, int index,
                  GeoCurve* given, bool record)
{
    GeoCurve* c = given ? given : o.GetGeometry(0);
    if (!c)
        return;
    // Just the matrix is filled in, so the test below asks t itself and not the similar flag that
    // MapOf derives.
    affine::Map m;
    m.t = t;
    if (record)
        affine::Record(o, undo, index);
    // Straight segments stay straight under an affine map, so mapping the curve is enough; arcs
    // stay circular only under the second condition.
    if (o.HasOnlyStraightSegments(c) || m.t.IsScaleWithoutRotation())
    {
        affine::MapCurve(m, c);
        return;
    }
    if (!target || c != o.curve.get())
    {
        // No container for the pieces: the arcs of the own curve become straight pieces.
        if (c == o.curve.get())
            o.curve.reset(c = ReplaceByLines(o.curve.release()));
        affine::MapCurve(m, c);
        return;
    }
    // The pieces run through Transform by the row of their own kind, with a null undo step.
    for (CCadObject* piece : affine::SplitIntoPieces(o, c, target))
        piece->Transform(&t, target, nullptr, 1);
    // Comes last, since the pieces are made from this entity's curve.
    affine::EraseSplitSource(o, target, undo);
}

void Polyline(CCadObject& o, const Args& a)
{
    PolylineStep(o, a.map.t, a.target, a.undo, a.index, nullptr, false);
}

void Point(CCadObject& o, const Args& a)
{
    GeoPoint c{0, 0};
    double r = 0, s0 = 0, sw = 0;
    int orientation = 0;
    CCadPointData* d = o.GetPointData();
    if (!d || !GeoArcGetData(o.curve.get(), &c, &r, &s0, &sw, &orientation))
        return;
    CCadPointParams p{c.x, c.y, d->symbolFlag, d->absoluteSize, d->size, d->symbolName, d->rotation};
    affine::MapPoint(a.map, &p.x, &p.y);
    affine::MapAngle(a.map, &p.rotation);
    // Only a symbol of absolute size has a size in drawing units. A relative one is a share of the
    // device's resolution, as DrawPointMarker shows, and must not grow with the map.
    if (p.symbolFlag != 0 && p.absoluteSize == 1)
    {
        double angle = 0, length = p.size;
        affine::MapPolar(a.map, &angle, &length);
        p.size = length;
    }
    o.SetPointObject(p);
}

void SmartShape(CCadObject& o, const Args& a)
{
    CCadSmartShapeData* d = o.GetSmartShapeData();
    if (!d)
        return;
    const CTransform2D& t = a.map.t;
    // The shape is kept only where the matrix has no cross terms, as its corner radii know just an
    // x and a y factor.
    if (a.map.similar && std::fabs(t.b) < 1e-7 && std::fabs(t.d) < 1e-7)
    {
        CCadSmartShapeData shape(*d);
        for (INT_PTR i = 0; i < shape.corners.GetSize(); ++i)
            affine::MapPoint(a.map, shape.corners.GetAt(i));
        for (int i = 0; i < 4; ++i)
        {
            // The absolute value keeps radii positive under a mirror: a = -2 turns a radius of 3
            // into 6.
            shape.radiusX[i] *= std::fabs(t.a);
            shape.radiusY[i] *= std::fabs(t.e);
        }
        o.SetSmartShape(shape);
        return;
    }
    // The outline goes on as a Polyline.
    GeoCurve* outline = o.GetGeometry(0);
    // Tested before the kind changes, so a shape without an outline stays as it was.
    if (!outline)
        return;
    o.type = CAD_OBJ_POLYLINE;
    // The data belongs to the old kind and must go along with it; PolylineStep then works on the
    // entity as a Polyline.
    o.data.reset();
    PolylineStep(o, a.map.t, a.target, a.undo, a.index, nullptr, false);
}

void PathText(CCadObject& o, const Args& a)
{
    CCadTextData* d = o.GetTextData();
    if (!d)
        return;
    double angle = 0, height = d->style.height;
    affine::MapPolar(a.map, &angle, &height);
    d->style.height = static_cast<float>(height);
    // A path with arcs is flattened for every map, before its points move.
    if (o.curve && !o.HasOnlyStraightSegments(o.curve.get()))
        o.curve.reset(ReplaceByLines(o.curve.release()));
    affine::MapCurve(a.map, o.curve.get());
    // The layout depends on both the height and the path, so it is rebuilt after the two have
    // changed.
    o.UpdatePathTextLayout();
}

// Fills the row of kind 28: nothing is changed, yet HasAffineRow answers true for it.
void Nothing(CCadObject&, const Args&) {}

void Insert(CCadObject& o, const Args& a)
{
    TransformInsertKind(o, a.map.t);
}

void XRef(CCadObject& o, const Args& a)
{
    TransformXRefKind(o, a.map.t);
}

void RichTextAffine(CCadObject& o, const Args& a)
{
    TransformRichText(o, a.map.t);
}

void RasterAffine(CCadObject& o, const Args& a)
{
    TransformRaster(o, a.map.t);
}

// Indexed by kind; null: a kind without a transform (0 and 24).
// Entities are recorded before the CAM attributes are set aside, a smart shape that becomes a
// Polyline as the shape it was.
using KindRow = affine::KindRow<Args>;
// The position is the kind number, so rows must not be reordered. A row left out at the end would
// silently become null.
constexpr KindRow kRows[kCadObjectKindCount] = {
    {nullptr, false},
    {&Ends, true},
    {&Ends, true},
    {&Ends, true},
    {&Arc, true},
    {&Circle, true},
    {&Polyline, true},
    {&affine::MapStep<Args, &affine::MapSpline>, true},
    {&affine::MapStep<Args, &affine::MapEllipse>, true},
    {&affine::MapStep<Args, &affine::MapEllipticalArc>, true},
    {&Point, true},
    {&SmartShape, true},
    {&affine::MapStep<Args, &affine::MapRegion>, true},
    {&affine::MapStep<Args, &affine::MapText>, true},
    {&PathText, true},
    {&RichTextAffine, true},
    {&RasterAffine, true},
    {&affine::MapStep<Args, &affine::MapLinearDim>, true},
    {&affine::MapStep<Args, &affine::MapArcLengthDim>, true},
    {&affine::MapStep<Args, &affine::MapOrdinateDim>, true},
    {&affine::MapStep<Args, &affine::MapAngularDim>, true},
    {&affine::MapStep<Args, &affine::MapRadialDim>, true},
    {&affine::MapStep<Args, &affine::MapToleranceFrame>, true},
    {&affine::MapStep<Args, &affine::MapLeader>, true},
    {nullptr, false},
    {&Insert, true},
    {&affine::MapStep<Args, &affine::MapText>, true},
    {&XRef, true},
    {&Nothing, true},
};

affine::Map MapOf(const CTransform2D& t)
{
    affine::Map m;
    m.t = t;
    // The geometric mean of the two diagonal factors: 2 and 8 give 4, and a uniform scale gives
    // the scale itself.
    m.s = std::sqrt(std::fabs(t.a * t.e));
    m.similar = m.t.IsScaleWithoutRotation();
    m.direct = m.t.PreservesOrientation();
    return m;
}
} // namespace

bool HasAffineRow(int kind)
{
    return kind >= 0 && kind < kCadObjectKindCount && kRows[kind].step;
}

// A null matrix, an unknown kind or a null row leaves the entity untouched and unrecorded.
void CCadObject::Transform(const CTransform2D* t, CGVKCurves* target, CUndoStep* undo, int index)
{
    const CadObjectKind* k = GetKind();
    const KindRow* row = k ? &kRows[k->tag] : nullptr;
    if (!t || !row || !row->step)
        return;
    Args a{target, undo, index, MapOf(*t)};
    affine::RunKindRow(*this, *row, a, undo, index);
}

void CCadObject::TransformPolyline(const CTransform2D* t, CGVKCurves* target, CUndoStep* undo, int index,
                                   GeoCurve* given)
{
    // Goes straight to PolylineStep without the kind table, so the undo record has to be made
    // there.
    if (t)
        PolylineStep(*this, *t, target, undo, index, given, true);
}
