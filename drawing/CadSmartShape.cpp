/*
 * Turns four corner points and their radii into a closed outline with a transition curve at each
 * corner. The radii are first limited to the edge lengths, then each corner i gets a start point
 * a[i] and an end point b[i], met in that order when walking 0-1-2-3. The outline builder joins
 * these points with straight lines and appends the transitions between them. All of it reads the
 * shape's data record through GetSmartShapeData, so the object's type and data must be in place
 * before any of it runs.
 */
#include "drawing/CadObject.h"
#include "drawing/CadTextData.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoTolerance.h"

#include <algorithm>
#include <cmath>

namespace
{
VERTEX V(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

// Point at the given distance from one point towards another; from (0,0) towards (0,10) with
// length 2 it is (0,2). For coinciding points atan2 gives 0, so the step goes along +x.
VERTEX Along(const VERTEX& from, const VERTEX& to, double length)
{
    const double a = std::atan2(to.y - from.y, to.x - from.x);
    return V(from.x + length * std::cos(a), from.y + length * std::sin(a));
}

// Limited radii: rx along the edges 0-1 and 2-3, ry along the sides 1-2 and 3-0.
void Radii(const CCadSmartShapeData& d, const VERTEX* k, double rx[4], double ry[4])
{
    const double ex[4] = {std::fabs(k[0].x - k[1].x), std::fabs(k[1].x - k[0].x), std::fabs(k[2].x - k[3].x),
                          std::fabs(k[3].x - k[2].x)};
    const double ey[4] = {std::fabs(k[0].y - k[3].y), std::fabs(k[1].y - k[2].y), std::fabs(k[2].y - k[1].y),
                          std::fabs(k[3].y - k[0].y)};
    // Index of the neighbour of each corner: other[i] lies across the edge (0-1, 2-3), side[i]
    // across the side (0-3, 1-2).
    const int other[4] = {1, 0, 3, 2};
    const int side[4] = {3, 2, 1, 0};
    for (int i = 0; i < 4; ++i)
    {
        // Symmetric shapes limit each radius only by the full x or y extent, each corner on its
        // own.
        if (d.symmetric)
        {
            rx[i] = std::min(d.radiusX[i], ex[i]);
            ry[i] = std::min(d.radiusY[i], ey[i]);
        }
        else
        {
            // Otherwise a radius may take half the edge less one unit, so two roundings on one
            // edge leave at least 2 units of straight line. On an edge of 100 a radius of 60
            // becomes 49; on an edge shorter than 2 it becomes 0.
            const double lx = std::hypot(k[i].x - k[other[i]].x, k[i].y - k[other[i]].y);
            const double ly = std::hypot(k[i].x - k[side[i]].x, k[i].y - k[side[i]].y);
            rx[i] = std::min(d.radiusX[i], std::max(0.0, lx / 2 - 1));
            ry[i] = std::min(d.radiusY[i], std::max(0.0, ly / 2 - 1));
        }
    }
}
} // namespace

CCadSmartShapeData* CCadObject::GetSmartShapeData() const
{
    return type == CAD_OBJ_SMART_SHAPE ? dynamic_cast<CCadSmartShapeData*>(data.get()) : nullptr;
}

void CCadObject::SetSmartShape(const CCadSmartShapeData& shape)
{
    // Copied before Clear, because the argument may be this object's own data record.
    auto copy = std::make_unique<CCadSmartShapeData>(shape);
    Clear(FALSE, FALSE);
    // The type and the data come before the outline, which finds the shape through
    // GetSmartShapeData and would return null without them.
    type = CAD_OBJ_SMART_SHAPE;
    data = std::move(copy);
    curve.reset(BuildSmartShapeOutline());
    Touched();
}

BOOL CCadObject::GetSmartShapeCorners(VERTEX a[4], VERTEX b[4]) const
{
    CCadSmartShapeData* d = GetSmartShapeData();
    if (!d || d->corners.GetSize() < 4)
        return FALSE;
    VERTEX k[4];
    for (int i = 0; i < 4; ++i)
        k[i] = *d->corners.GetAt(i);
    double rx[4], ry[4];
    Radii(*d, k, rx, ry);
    if (d->symmetric)
    {
        // Slant of side 1-2 as x per unit of y; side 3-0 is taken as its mirror image, hence the
        // opposite signs below. With corner 1 at (100,0), corner 2 at (80,100) and ry 10, m is
        // -0.2 and b[1] is (98,10). A side with no height uses 1.0 to avoid dividing by zero.
        const double m = std::fabs(k[2].y - k[1].y) <= 1e-7 ? 1.0 : (k[2].x - k[1].x) / (k[2].y - k[1].y);
        a[0] = V(k[0].x - m * ry[0], k[0].y + ry[0]);
        b[0] = V(k[0].x + rx[0], k[0].y);
        a[1] = V(k[1].x - rx[1], k[1].y);
        b[1] = V(k[1].x + m * ry[1], k[1].y + ry[1]);
        a[2] = V(k[2].x - m * ry[2], k[2].y - ry[2]);
        b[2] = V(k[2].x - rx[2], k[2].y);
        a[3] = V(k[3].x + rx[3], k[3].y);
        b[3] = V(k[3].x + m * ry[3], k[3].y - ry[3]);
    }
    else
    {
        // Without symmetry the points are measured along the real edges, so the quadrilateral may
        // have any slant.
        a[0] = Along(k[0], k[3], ry[0]);
        b[0] = Along(k[0], k[1], rx[0]);
        a[1] = Along(k[1], k[0], rx[1]);
        b[1] = Along(k[1], k[2], ry[1]);
        a[2] = Along(k[2], k[1], ry[2]);
        b[2] = Along(k[2], k[3], rx[2]);
        a[3] = Along(k[3], k[2], rx[3]);
        b[3] = Along(k[3], k[0], ry[3]);
    }
    return TRUE;
}

BOOL CCadObject::GetSmartShapeCornerPoints(SMART_SHAPE_CORNER out[4]) const
{
    VERTEX a[4], b[4];
    if (!out || !GetSmartShapeCorners(a, b))
        return FALSE;
    const CCadSmartShapeData* d = GetSmartShapeData();
    VERTEX k[4];
    for (int i = 0; i < 4; ++i)
        k[i] = *d->corners.GetAt(i);
    double rx[4], ry[4];
    Radii(*d, k, rx, ry);
    for (int i = 0; i < 4; ++i)
    {
        // Corners 0 and 2 start their rounding on a side, corners 1 and 3 on an edge.
        const bool startsOnSide = i % 2 == 0;
        out[i].corner = k[i];
        out[i].radiusX = rx[i];
        out[i].radiusY = ry[i];
        out[i].sidePoint = startsOnSide ? a[i] : b[i];
        out[i].edgePoint = startsOnSide ? b[i] : a[i];
    }
    return TRUE;
}

// Mean of the four corners. Without a complete shape x and y are left untouched, so the caller
// must preset them.
void CCadObject::GetSmartShapeCentre(double* x, double* y) const
{
    CCadSmartShapeData* d = GetSmartShapeData();
    if (!d || d->corners.GetSize() < 4)
        return;
    double sx = 0, sy = 0;
    for (int i = 0; i < 4; ++i)
    {
        sx += d->corners.GetAt(i)->x;
        sy += d->corners.GetAt(i)->y;
    }
    *x = sx / 4;
    *y = sy / 4;
}

BOOL CCadObject::BuildSmartShapeTransition(int i, CCadObject* out) const
{
    CCadSmartShapeData* d = GetSmartShapeData();
    if (!out || !d || d->corners.GetSize() != 4 || i < 0 || i > 3)
        return FALSE;
    VERTEX a[4], b[4];
    GetSmartShapeCorners(a, b);
    double rx[4], ry[4];
    VERTEX k[4];
    for (int j = 0; j < 4; ++j)
        k[j] = *d->corners.GetAt(j);
    Radii(*d, k, rx, ry);
    // Tangent lengths at the start and end of each corner's transition.
    const double startLength[4] = {ry[0], rx[1], ry[2], rx[3]};
    const double endLength[4] = {rx[0], ry[1], rx[2], ry[3]};
    CONNECTING_CURVE_PARAMS p;
    p.pivot = k[i];
    p.firstDirection = a[i];
    p.start = a[i];
    p.secondDirection = b[i];
    p.end = b[i];
    p.startTangentLength = startLength[i];
    p.endTangentLength = endLength[i];
    // Corners 0 and 1 share one mode and rounding curve, corners 2 and 3 the other.
    p.mode = i <= 1 ? d->mode01 : d->mode23;
    p.roundingCurve = i <= 1 ? d->roundingCurve01.get() : d->roundingCurve23.get();
    return out->SetConnectingCurve(p) ? TRUE : FALSE;
}

GeoCurve* CCadObject::BuildSmartShapeOutline()
{
    ClearGeometry();
    CCadSmartShapeData* d = GetSmartShapeData();
    if (!d || d->corners.GetSize() != 4)
        return nullptr;
    VERTEX a[4], b[4];
    GetSmartShapeCorners(a, b);
    GeoCurve* out = GeoPolylineNew({b[0].x, b[0].y});
    if (!out)
        return nullptr;
    const double tol = GeoTolP();
    for (int step = 0; step < 4; ++step)
    {
        // The outline starts at b[0], so the corners are taken in the order 1, 2, 3, 0 and corner
        // 0 closes it.
        const int i = (step + 1) % 4;
        GeoPoint end{0, 0};
        // The real end of the outline is asked for rather than assumed to be the last b point, so
        // a line is added only across an actual gap. A corner whose transition could not be built
        // adds nothing, and the next line starts where the outline stands.
        GeoCurveEndPoint(out, &end);
        if (std::fabs(end.x - a[i].x) > tol || std::fabs(end.y - a[i].y) > tol)
            GeoPolylineLineTo(out, {a[i].x, a[i].y});
        // With both radii at zero the two points coincide and the corner stays sharp.
        if (std::hypot(a[i].x - b[i].x, a[i].y - b[i].y) <= tol)
            continue;
        CCadObject corner;
        if (BuildSmartShapeTransition(i, &corner))
            if (GeoCurve* g = corner.GetGeometry(0))
                AppendCurve(g, out);
    }
    GeoPoint end{0, 0};
    GeoCurveEndPoint(out, &end);
    if (std::fabs(end.x - b[0].x) > tol || std::fabs(end.y - b[0].y) > tol)
        GeoPolylineLineTo(out, {b[0].x, b[0].y});
    GeoCurveUpdateBox(out);
    return out;
}
