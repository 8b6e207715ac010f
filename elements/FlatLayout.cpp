/*
 * Turns flat outlines together to the angle with the smallest axis-parallel box, and sets entities
 * side by side in a row. The angle search has two paths: outlines of straight segments are reduced
 * to a plain list of points, while anything else is turned as copies of the entities. Both paths
 * leave the entities alone until the best angle is known and then turn them once, through TurnBy.
 * Extents are recalculated after each change to the container.
 */
#include "elements/FlatLayout.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"

#include "geokernel/GeoTypes.h"
#include "geokernel/GeoVector.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{
// A quarter turn is range enough, because 90 degrees more only swaps the width and height of the
// box and leaves its area the same.
constexpr double kStart = -0.7853981633974483;
constexpr double kStep = 0.004363323129985824;
constexpr double kEnd = 0.785398163397448;

VERTEX Origin()
{
    VERTEX v{};
    return v;
}

// The cached extents are dropped first, so the box belongs to the entity's present position.
CRectD Box(CCadObject* o)
{
    CRectD r;
    o->InvalidateCache();
    o->GetExtents(&r);
    return r;
}
} // namespace

namespace
{
// Every vertex of the entities when all of them are polylines or regions of straight
// segments only (whose boxes are those of their vertices); false otherwise.
bool StraightVertices(CGVKCurves* entities, std::vector<GeoPoint>* out)
{
    // One unsuitable entity or hole decides for the whole container, since all must share one box.
    // On false the list may be partly filled and must not be used. An empty container also gives
    // false, which ensures that SmallestBoxAngleOf has a first point to read.
    for (int i = 0; i < entities->GetSize(); ++i)
    {
        CCadObject* o = entities->GetAt(i);
        if (!o || (o->type != CAD_OBJ_POLYLINE && o->type != CAD_OBJ_REGION))
            return false;
        // The outer curve and the holes pass through the same checks; a missing hole enters as
        // null and so gives false.
        std::vector<GeoCurve*> curves{o->curve.get()};
        if (o->type == CAD_OBJ_REGION)
            for (int k = 0; k < o->GetRegionHoleCount(); ++k)
            {
                CCadObject* h = o->GetRegionHole(k);
                curves.push_back(h ? h->curve.get() : nullptr);
            }
        for (GeoCurve* c : curves)
        {
            CVertexList v;
            if (!c || c->type != GEO_POLYLINE || !o->HasOnlyStraightSegments(c) ||
                !o->GetPolylineVertices(&v, c) || v.GetSize() == 0)
                return false;
            for (INT_PTR k = 0; k < v.GetSize(); ++k)
                out->push_back({v[k]->x, v[k]->y});
        }
    }
    return !out->empty();
}

// The turns of the entity path on a plain vertex array, in the same arithmetic.
double SmallestBoxAngleOf(std::vector<GeoPoint> pts)
{
    const GeoPoint o{0, 0};
    const auto turn = [&pts, o](double cs, double sn)
    {
        for (GeoPoint& p : pts)
            p = GeoPointRotateCS(p, o, cs, sn);
    };
    // The points go to the first angle at once and then advance by one step per pass, so sine and
    // cosine are worked out only twice.
    turn(std::cos(kStart), std::sin(kStart));
    const double cs = std::cos(kStep), sn = std::sin(kStep);
    double bestArea = 1e20, bestAngle = kStart;
    for (int step = 0;; ++step)
    {
        // The angle comes from the step number, not from a running sum, so rounding does not pile
        // up. A long strip lying at +10 degrees is level at step 140: -45 + 140 * 0.25 = -10.
        const double a = kStart + step * kStep;
        if (a > kEnd)
            break;
        if (step > 0)
            turn(cs, sn);
        double x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
        for (const GeoPoint& p : pts)
        {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        const double area = std::fabs(x1 - x0) * std::fabs(y1 - y0);
        // The strict comparison keeps the first of equal areas.
        if (area < bestArea)
        {
            bestArea = area;
            bestAngle = a;
        }
    }
    return bestAngle;
}

double TurnBy(CGVKCurves* entities, double angle)
{
    for (int i = 0; i < entities->GetSize(); ++i)
        entities->GetAt(i)->Rotate(Origin(), angle);
    entities->RecalcExtents(FALSE);
    return angle;
}
} // namespace

double RotateToSmallestBoxByEntities(CGVKCurves* entities)
{
    // Without a container the start angle is returned, though nothing was turned.
    if (!entities)
        return kStart;
    // The trial turns are made on copies, so the originals do not gather the rounding of hundreds
    // of small rotations.
    CGVKCurves copies(entities);
    for (int i = 0; i < entities->GetSize(); ++i)
        copies.AddCopy(entities->GetAt(i), nullptr, kKeepLayer);
    for (int i = 0; i < copies.GetSize(); ++i)
        copies.GetAt(i)->Rotate(Origin(), kStart);
    double bestArea = 1e20, bestAngle = kStart;
    // The angle is counted in steps so that the last one lands on +45 degrees.
    for (int step = 0;; ++step)
    {
        const double a = kStart + step * kStep;
        if (a > kEnd)
            break;
        if (step > 0)
            for (int i = 0; i < copies.GetSize(); ++i)
                copies.GetAt(i)->Rotate(Origin(), kStep);
        if (copies.GetSize() > 0)
        {
            copies.RecalcExtents(FALSE);
            CRectD r;
            copies.GetExtents(&r, FALSE);
            const double area = std::fabs(r.right - r.left) * std::fabs(r.top - r.bottom);
            if (area < bestArea)
            {
                bestArea = area;
                bestAngle = a;
            }
        }
    }
    return TurnBy(entities, bestAngle);
}

double RotateToSmallestBox(CGVKCurves* entities)
{
    if (!entities)
        return kStart;
    // Straight outlines turn as plain vertices; the entities turn once, by the answer.
    std::vector<GeoPoint> pts;
    if (StraightVertices(entities, &pts))
        return TurnBy(entities, SmallestBoxAngleOf(std::move(pts)));
    return RotateToSmallestBoxByEntities(entities);
}

void LayOutInRow(CGVKCurves* entities, double gap)
{
    if (!entities)
        return;
    // The order must be ascending: each entity is placed against the one before it, which has
    // already moved. Only x changes, and the first entity stays put.
    for (int i = 1; i < entities->GetSize(); ++i)
    {
        const CRectD l = Box(entities->GetAt(i - 1));
        CCadObject* o = entities->GetAt(i);
        const CRectD r = Box(o);
        // With gap 5, a left neighbour ending at 40 and a box starting at -10, the move is 55 and
        // the box then starts at 45.
        o->Move(gap + l.right - r.left, 0);
        o->InvalidateCache();
    }
    entities->RecalcExtents(FALSE);
}
