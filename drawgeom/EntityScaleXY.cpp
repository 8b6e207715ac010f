// Scaling by separate x and y factors, one function per kind. Unequal factors turn circles
// into ellipses and arcs into elliptical arcs, and split polylines with arcs into pieces.
#include "drawgeom/AffineSteps.h"
#include "drawgeom/EntityAffine.h"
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

// The arguments of one ScaleXY call, bundled so that every row of the table has the same
// signature. sx and sy keep their signs, map holds what ScaleXY derives from them, and out may be
// null.
struct Args
{
    VERTEX base;
    double sx, sy;
    CGVKCurves* out;
    CUndoStep* undo;
    int index;
    affine::Map map;
};

void Ends(CCadObject& o, const Args& a)
{
    GeoPoint p1, p2;
    if (!o.GetEndPoint(0, &p1, o.curve.get()) || !o.GetEndPoint(1, &p2, o.curve.get()))
        return;
    VERTEX v1{p1.x, p1.y}, v2{p2.x, p2.y};
    ScalePointXY(a.base, a.sx, a.sy, &v1);
    ScalePointXY(a.base, a.sx, a.sy, &v2);
    o.SetLine(v1, v2, o.type);
}

void Arc(CCadObject& o, const Args& a)
{
    // Equal magnitudes keep an arc an arc, even when mirrored, so the curve is mapped as it is.
    // Beyond this point the entity becomes an elliptical arc.
    if (!IsNonUniformXY(a.sx, a.sy))
    {
        affine::MapCurve(a.map, o.curve.get());
        return;
    }
    CSegment s;
    if (!affine::ReadArc(o, &s))
        return;
    double cx = s.centerX, cy = s.centerY, x0 = s.startX, y0 = s.startY, x1 = s.endX, y1 = s.endY;
    ScalePointXY(a.base, a.sx, a.sy, &cx, &cy);
    ScalePointXY(a.base, a.sx, a.sy, &x0, &y0);
    ScalePointXY(a.base, a.sx, a.sy, &x1, &y1);
    // The angles are taken from the scaled points, since unequal factors change them: 45 degrees
    // under sx = 2, sy = 1 becomes about 26.6.
    double ts = std::atan2(y0 - cy, x0 - cx), te = std::atan2(y1 - cy, x1 - cx);
    bool ccw = s.sweep >= 0;
    // Exactly one negative factor mirrors the arc and turns its direction round; two negative ones
    // leave it.
    if (a.sx * a.sy < 0)
        ccw = !ccw;
    double start = ts, end = te;
    // The arc is passed on counterclockwise, so a clockwise one swaps its ends. A quarter arc from
    // 0 to 90 degrees with sx = -2, sy = 1 has its ends at 180 and 90 and is now clockwise, so it
    // goes out as 90 to 180.
    if (ccw)
        WrapIntoRange(&end, ts, ts + kTwoPi);
    else
    {
        WrapIntoRange(&ts, te, te + kTwoPi);
        start = te;
        end = ts;
    }
    o.SetEllipticalArc({cx, cy}, std::fabs(a.sx) * s.radius, std::fabs(a.sy) * s.radius, 0.0, start, end,
                       FALSE, FALSE);
}

void Circle(CCadObject& o, const Args& a)
{
    GeoPoint c{0, 0};
    double r = 0, s0 = 0, sw = 0;
    int orientation = 0;
    if (!GeoArcGetData(o.curve.get(), &c, &r, &s0, &sw, &orientation))
        return;
    ScalePointXY(a.base, a.sx, a.sy, &c.x, &c.y);
    // Axis values as magnitudes: a negative factor mirrors, the ellipse is the same.
    if (IsNonUniformXY(a.sx, a.sy))
        o.SetEllipse(c, std::fabs(a.sx) * r, std::fabs(a.sy) * r, 0.0);
    else
        o.SetCircle(c, std::fabs(a.sx) * r);
}

// The curve rule; record is false where the caller recorded the entity already.
void CurveStepXY(CCadObject& o, VERTEX base, double sx, double sy, CGVKCurves* out, CUndoStep* undo,
                 int index, GeoCurve* given, bool record)
{
    GeoCurve* c = given ? given : o.GetGeometry(0);
    if (!c)
        return;
    affine::Map m;
    m.t = ScaleXYMatrix(base, sx, sy);
    if (record)
        affine::Record(o, undo, index);
    // Straight segments stay straight under any factors and equal magnitudes keep arcs circular,
    // so the curve can be mapped in place without splitting.
    if (o.HasOnlyStraightSegments(c) || !IsNonUniformXY(sx, sy))
    {
        affine::MapCurve(m, c);
        return;
    }
    if (!out || c != o.curve.get())
    {
        // No container for the pieces: the arcs of the own curve become straight pieces.
        if (c == o.curve.get())
            o.curve.reset(c = ReplaceByLines(o.curve.release()));
        affine::MapCurve(m, c);
        return;
    }
    // The pieces are new, so they get no undo step. The source is erased only after they were made
    // from it and scaled.
    for (CCadObject* piece : affine::SplitIntoPieces(o, c, out))
        piece->ScaleXY(base, sx, sy, out, nullptr, 1);
    affine::EraseSplitSource(o, out, undo);
}

void Polyline(CCadObject& o, const Args& a)
{
    // Passes false because the row's own flag has the entity recorded before this step runs.
    CurveStepXY(o, a.base, a.sx, a.sy, a.out, a.undo, a.index, nullptr, false);
}

// A Point moves with the scaling like any other point.
void Point(CCadObject& o, const Args& a)
{
    GeoPoint c{0, 0};
    double r = 0, s0 = 0, sw = 0;
    int orientation = 0;
    CCadPointData* d = o.GetPointData();
    if (!d || !GeoArcGetData(o.curve.get(), &c, &r, &s0, &sw, &orientation))
        return;
    // The position comes from the curve's centre and the rest from the record. Only the position
    // scales; size and rotation stay.
    CCadPointParams p{c.x, c.y, d->symbolFlag, d->absoluteSize, d->size, d->symbolName, d->rotation};
    ScalePointXY(a.base, a.sx, a.sy, &p.x, &p.y);
    o.SetPointObject(p);
}

void SmartShape(CCadObject& o, const Args& a)
{
    CCadSmartShapeData* d = o.GetSmartShapeData();
    if (!d)
        return;
    CCadSmartShapeData shape(*d);
    for (INT_PTR i = 0; i < shape.corners.GetSize(); ++i)
        ScalePointXY(a.base, a.sx, a.sy, shape.corners.GetAt(i));
    for (int i = 0; i < 4; ++i)
    {
        shape.radiusX[i] *= std::fabs(a.sx);
        shape.radiusY[i] *= std::fabs(a.sy);
    }
    o.SetSmartShape(shape);
}

void PathText(CCadObject& o, const Args& a)
{
    CCadTextData* d = o.GetTextData();
    if (!d)
        return;
    // Text has a single height, so it takes the mean factor sqrt(|sx * sy|), which is 2 for
    // factors 4 and 1. Arcs in the path then become lines before the mapping, so that the path
    // stays one curve.
    d->style.height = static_cast<float>(d->style.height * a.map.s);
    if (o.curve && !o.HasOnlyStraightSegments(o.curve.get()))
        o.curve.reset(ReplaceByLines(o.curve.release()));
    affine::MapCurve(a.map, o.curve.get());
    o.UpdatePathTextLayout();
}

void Nothing(CCadObject&, const Args&) {}

void Insert(CCadObject& o, const Args& a)
{
    ScaleXYInsertKind(o, a.base, a.sx, a.sy);
}

void XRef(CCadObject& o, const Args& a)
{
    ScaleXYXRefKind(o, a.base, a.sx, a.sy);
}

void RichTextXY(CCadObject& o, const Args& a)
{
    ScaleXYRichText(o, a.base, a.sx, a.sy);
}

void RasterXY(CCadObject& o, const Args& a)
{
    ScaleXYRaster(o, a.base, a.sx, a.sy);
}

// Indexed by kind; null: a kind without a scaling (0 and 24).
// Entities are recorded before the CAM attributes are set aside; print areas record nothing.
using KindRow = affine::KindRow<Args>;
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
    {&RichTextXY, true},
    {&RasterXY, true},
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
    {&Nothing, false},
};
} // namespace

// Kinds 0 and 24 have no step and give false; print areas give true, though their step does
// nothing.
bool HasScaleXYRow(int kind)
{
    return kind >= 0 && kind < kCadObjectKindCount && kRows[kind].step;
}

void ScalePointXY(VERTEX base, double sx, double sy, VERTEX* p)
{
    ScalePointXY(base, sx, sy, &p->x, &p->y);
}

void ScalePointXY(VERTEX base, double sx, double sy, double* x, double* y)
{
    *x = base.x + (*x - base.x) * sx;
    *y = base.y + (*y - base.y) * sy;
}

// Scales the unit vector at this angle and reads its new direction. The result lies between -pi
// and pi, so whole turns in the input are lost.
void MapAngleXY(double sx, double sy, double* angle)
{
    *angle = std::atan2(std::sin(*angle) * sy, std::cos(*angle) * sx);
}

void ScaleVectorXY(double sx, double sy, double* angle, double* length)
{
    // Both parts are worked out before either output is written, since each depends on the old
    // angle and length.
    const double x = *length * std::cos(*angle) * sx, y = *length * std::sin(*angle) * sy;
    *length = std::hypot(x, y);
    *angle = std::atan2(y, x);
}

// Compares magnitudes, so 2 and -2 count as uniform: a mirrored circle is still a circle.
bool IsNonUniformXY(double sx, double sy)
{
    return std::fabs(std::fabs(sx) - std::fabs(sy)) >= 1e-7;
}

CTransform2D ScaleXYMatrix(VERTEX base, double sx, double sy)
{
    CTransform2D t;
    t.ScaleAbout(base.x, base.y, sx, sy);
    return t;
}

void CCadObject::ScaleXY(VERTEX base, double sx, double sy, CGVKCurves* out, CUndoStep* undo, int index)
{
    const CadObjectKind* k = GetKind();
    const KindRow* row = k ? &kRows[k->tag] : nullptr;
    if (!row || !row->step)
        return;
    Args a{base, sx, sy, out, undo, index, {}};
    a.map.t = ScaleXYMatrix(base, sx, sy);
    a.map.s = std::sqrt(std::fabs(sx * sy));
    a.map.similar = !IsNonUniformXY(sx, sy);
    // False when one factor mirrors, and also when a factor is 0.
    a.map.direct = sx * sy > 0;
    a.map.scaleXY = true;
    affine::RunKindRow(*this, *row, a, undo, index);
}

void CCadObject::ScaleCurveXY(VERTEX base, double sx, double sy, CGVKCurves* out, CUndoStep* undo, int index,
                              GeoCurve* given)
{
    // This entry doesn't pass through the table, so it asks for the undo record itself. With given
    // null the entity's GetGeometry(0) is used.
    CurveStepXY(*this, base, sx, sy, out, undo, index, given, true);
}
