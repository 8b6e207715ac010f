// Entities to kernel curves; z coordinates are dropped.
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoDxfPolyline.h"
#include "geokernel/GeoDxfReader.h"
#include "geokernel/GeoVector.h"

#include <cmath>

namespace
{

constexpr double kDegree = 0.0174532925199433;

GeoPoint corner(const GeoDxfEntity* e, int i)
{
    // Groups 10 + i and 20 + i hold x and y of corner i, so corner 2 comes from 12 and 22.
    return {GeoDxfEntityReal(e, 10 + i), GeoDxfEntityReal(e, 20 + i)};
}

GeoCurve* arcOf(const GeoDxfEntity* e)
{
    const double start = GeoDxfEntityReal(e, 50) * kDegree;
    double sweep = (GeoDxfEntityReal(e, 51) - GeoDxfEntityReal(e, 50)) * kDegree;
    // An end angle below the start runs through zero: 350 to 10 gives -340, then 20 degrees.
    // GeoArcNew needs a sweep >= 0; equal angles keep a sweep of 0.
    if (sweep < 0)
        sweep += 2 * M_PI;
    return GeoArcNew(corner(e, 0), GeoDxfEntityReal(e, 40), start, sweep, 1);
}

GeoCurve* solidOf(const GeoDxfEntity* e)
{
    const GeoPoint p[4] = {corner(e, 0), corner(e, 1), corner(e, 2), corner(e, 3)};
    // Equal third and fourth corners make a triangle; repeating the first corner closes the
    // outline.
    if (GeoPointsEqual(p[2], p[3]))
    {
        const GeoPoint triangle[4] = {p[0], p[1], p[2], p[0]};
        return GeoPolylineFromVertices(triangle, 4);
    }
    // The corners of a SOLID run in a zigzag: 10, 11, 13, 12 goes round.
    const GeoPoint quad[5] = {p[0], p[1], p[3], p[2], p[0]};
    return GeoPolylineFromVertices(quad, 5);
}

} // namespace

// Null for a null entity or a type without a case; otherwise the constructor's result is passed on
// unchecked.
GeoCurve* GeoDxfEntityToCurve(const GeoDxfEntity* e)
{
    if (!e)
        return nullptr;
    switch (e->type)
    {
    case GEO_DXF_LINE:
        return GeoLineNew(corner(e, 0), corner(e, 1));
    case GEO_DXF_CIRCLE:
        return GeoCircleNew(corner(e, 0), GeoDxfEntityReal(e, 40));
    case GEO_DXF_ARC:
        return arcOf(e);
    case GEO_DXF_TRACE:
    {
        const GeoPoint p[4] = {corner(e, 0), corner(e, 1), corner(e, 2), corner(e, 3)};
        return GeoPolylineFromVertices(p, 4);
    }
    case GEO_DXF_SOLID:
        return solidOf(e);
    case GEO_DXF_3DFACE:
    {
        const GeoPoint p[4] = {corner(e, 0), corner(e, 1), corner(e, 2), corner(e, 3)};
        // A repeated fourth corner is dropped, which avoids a segment of no length.
        return GeoPolylineFromVertices(p, GeoPointsEqual(p[2], p[3]) ? 3 : 4);
    }
    case GEO_DXF_POLYLINE:
        return GeoDxfPolylineToCurve(e);
    default:
        return nullptr;
    }
}
