// Moving some vertices of an entity and leaving the others (stretch and its undo).
#include "drawgeom/EntityGrips.h"

#include "dimensions/DimData.h"
#include "dimensions/DimKinds.h"
#include "drawgeom/GripSupport.h"
#include "drawgeom/TransformFinish.h"
#include "drawing/CadCurveUtil.h"
#include "drawing/CadObject.h"
#include "drawing/CadRasterData.h"
#include "drawing/CadRegionData.h"
#include "drawing/CadRichTextData.h"
#include "geokernel/GeoCurve.h"

#include <cmath>
#include <set>

using namespace grips;

namespace
{
using VertexMoveFn = void (*)(CCadObject&, double, double, const CDWordArray&);

// Serves most kinds, but MoveCurveVertices passes over a curve that is not a polyline, so such
// entities keep their geometry here.
void MoveOwnCurveVertices(CCadObject& o, double dx, double dy, const CDWordArray& indexes)
{
    CCadObject::MoveCurveVertices(o.curve.get(), dx, dy, indexes);
}

// Fills the table slot, so that MoveVertices can call each row without testing it for null.
void MoveNothing(CCadObject&, double, double, const CDWordArray&) {}

// Index 0 is the start and every other index the end. An index listed twice moves its end twice.
void MoveLineVertices(CCadObject& o, double dx, double dy, const CDWordArray& indexes)
{
    // Both ends are read out first because SetLine builds the line anew from two points; the end
    // that is not listed must be passed back unchanged.
    GeoPoint a, b;
    if (!GeoCurveStartPoint(o.curve.get(), &a) || !GeoCurveEndPoint(o.curve.get(), &b))
        return;
    for (INT_PTR i = 0; i < indexes.GetSize(); ++i)
    {
        GeoPoint& p = indexes[i] == 0 ? a : b;
        p.x += dx;
        p.y += dy;
    }
    CKeepAcrossRebuild keep(o);
    o.SetLine(VERTEX{a.x, a.y}, VERTEX{b.x, b.y}, CAD_OBJ_LINE);
}

// Moves the defining points in a copy and then rebuilds the spline in its present form: closed,
// with end tangents, or plain.
void MoveSplineVertices(CCadObject& o, double dx, double dy, const CDWordArray& indexes)
{
    CCadSplineData* s = o.GetSplineData();
    if (!s)
        return;
    CVertexList points;
    points.Copy(s->points);
    const INT_PTR n = points.GetSize();
    const double g = CadTolerance();
    const auto far = [&](INT_PTR k, double x, double y)
    { return std::hypot(x - points.GetAt(k)->x, y - points.GetAt(k)->y) >= g; };
    for (INT_PTR j = 0; j < indexes.GetSize(); ++j)
    {
        const INT_PTR i = static_cast<INT_PTR>(indexes[j]);
        // Indexes arrive unsigned, so a negative one turns up as a huge value, or as negative
        // again where INT_PTR has 32 bits; the two tests cover both.
        if (i < 0 || i >= n)
            continue;
        const double x = points.GetAt(i)->x + dx, y = points.GetAt(i)->y + dy;
        // Points closer than the tolerance are avoided by dropping this one move; the remaining
        // indexes are still handled.
        if ((i >= 1 && !far(i - 1, x, y)) || (i == 0 && n >= 2 && !far(1, x, y)) ||
            (i < n - 1 && !far(n - 1, x, y)))
            continue;
        points.GetAt(i)->x = x;
        points.GetAt(i)->y = y;
    }
    // The entity itself is unchanged up to here, so this clone is a valid state to go back to.
    const auto previous = o.Clone();
    BOOL ok = FALSE;
    {
        CKeepAcrossRebuild keep(o);
        if (s->closed)
            ok = o.SetSplineFromList(&points);
        else if (s->hasTangents)
            ok = o.SetSplineFromPoints(&points, {s->startTangentX, s->startTangentY},
                                       {s->endTangentX, s->endTangentY});
        else
            ok = o.SetSpline(&points);
    }
    if (!ok)
    {
        // The copy replaces the entity's contents as well, so it gets a guard of its own; the
        // first one ended with its scope.
        CKeepAcrossRebuild keep(o);
        o.Copy(*previous);
    }
}

void MoveRegionVertexList(CCadObject& o, double dx, double dy, const CDWordArray& indexes)
{
    o.MoveRegionVertices(dx, dy, indexes);
}

// The indexes are ignored: the box has one reference point, so it moves as a whole, and once
// however many of its corners are listed. The outline is derived from that data and has to be
// rebuilt after it.
void MoveRichTextVertices(CCadObject& o, double dx, double dy, const CDWordArray&)
{
    if (CCadRichTextData* d = o.GetRichTextData())
    {
        d->centre.x += dx;
        d->centre.y += dy;
        o.RebuildRichTextOutline();
    }
}

// As with the rich-text box, the whole image follows its insertion point, once per call, and the
// outline is rebuilt from it.
void MoveRasterVertices(CCadObject& o, double dx, double dy, const CDWordArray&)
{
    if (CCadRasterData* d = o.GetRasterData())
    {
        d->insertion.x += dx;
        d->insertion.y += dy;
        o.RebuildRasterOutline();
    }
}

void MoveLeaderVertices(CCadObject& o, double dx, double dy, const CDWordArray& indexes)
{
    CCadLeaderData* d = GetLeaderData(o);
    if (!d)
        return;
    for (INT_PTR j = 0; j < indexes.GetSize(); ++j)
        if (static_cast<INT_PTR>(indexes[j]) < d->vertices.GetSize())
        {
            VERTEX* v = d->vertices.GetAt(static_cast<INT_PTR>(indexes[j]));
            v->x += dx;
            v->y += dy;
        }
    // Runs once after the last vertex, so the leader is not updated from a half-moved list.
    UpdateLeader(o);
}

// For references to other content, which have no vertices of their own to stretch: whatever is
// listed, the entity shifts once by the full distance.
void MoveWhole(CCadObject& o, double dx, double dy, const CDWordArray&)
{
    o.Move(dx, dy);
}

// Vertex moves by kind tag.
constexpr VertexMoveFn kVertexMoveRows[kCadObjectKindCount] = {
    MoveOwnCurveVertices, // 0
    MoveLineVertices,     // 1 Line
    MoveOwnCurveVertices, // 2 Construction line
    MoveOwnCurveVertices, // 3 Ray
    MoveOwnCurveVertices, // 4 Arc
    MoveOwnCurveVertices, // 5 Circle
    MoveOwnCurveVertices, // 6 Polyline
    MoveSplineVertices,   // 7 Spline
    MoveOwnCurveVertices, // 8 Ellipse
    MoveOwnCurveVertices, // 9 Elliptical arc
    MoveOwnCurveVertices, // 10 Point
    MoveOwnCurveVertices, // 11 Smart shape
    MoveRegionVertexList, // 12 Region
    MoveOwnCurveVertices, // 13 Text
    MoveOwnCurveVertices, // 14 Text on a path
    MoveRichTextVertices, // 15 Rich-text box
    MoveRasterVertices,   // 16 Raster image
    MoveOwnCurveVertices, // 17
    MoveOwnCurveVertices, // 18
    MoveOwnCurveVertices, // 19
    MoveOwnCurveVertices, // 20
    MoveOwnCurveVertices, // 21
    MoveOwnCurveVertices, // 22
    MoveLeaderVertices,   // 23 Leader
    MoveOwnCurveVertices, // 24
    MoveWhole,            // 25 Block insert
    MoveOwnCurveVertices, // 26 Attribute
    MoveWhole,            // 27 External reference
    MoveNothing,          // 28 Print area
};
} // namespace

// The range is tested before the table is read, so any int may be passed.
bool HasVertexMoveRow(int type)
{
    return type >= 0 && type < kCadObjectKindCount && kVertexMoveRows[type] != nullptr;
}

// Leaves the curve's box as it was, so a caller has to update it after its last move. An index out
// of range is ignored.
void CCadObject::MoveCurveVertex(GeoCurve* c, double dx, double dy, int index)
{
    GeoPolylineData* d = cadcurve::SingleBlock(c);
    if (!d || index < 0 || index >= d->count)
        return;
    d->vertices[index].x += dx;
    d->vertices[index].y += dy;
}

// Moves exactly the listed indexes; a closing vertex does not follow vertex 0 here as it does in
// MoveRegionVertices. An undo index of -1 that came through DWORD turns back into -1 in the cast
// and is skipped.
void CCadObject::MoveCurveVertices(GeoCurve* c, double dx, double dy, const CDWordArray& indexes)
{
    if (!cadcurve::IsPolyline(c) || !Finite(dx, dy))
        return;
    for (INT_PTR i = 0; i < indexes.GetSize(); ++i)
        MoveCurveVertex(c, dx, dy, static_cast<int>(indexes[i]));
    GeoCurveUpdateBox(c);
}

// The indexes count through the whole region, and RegionVertex turns each into a contour and a
// local vertex. All are resolved before anything moves. FALSE means the entity is no region; a
// distance that is not finite moves nothing and still gives TRUE.
BOOL CCadObject::MoveRegionVertices(double dx, double dy, const CDWordArray& indexes)
{
    if (type != CAD_OBJ_REGION)
        return FALSE;
    if (!Finite(dx, dy))
        return TRUE;
    // Per contour the local vertices to move, each once; the closing vertex and vertex 0
    // are one, so a closed contour stays closed whichever of them is listed.
    std::vector<std::pair<GeoCurve*, std::set<int>>> moves;
    for (INT_PTR j = 0; j < indexes.GetSize(); ++j)
    {
        int contour = -1, local = 0;
        GeoCurve* c = nullptr;
        if (!RegionVertex(*this, static_cast<int>(indexes[j]), &contour, &c, &local))
            continue;
        auto it = moves.begin();
        // A plain search by curve pointer, which keeps the contours in the order in which they are
        // first listed.
        while (it != moves.end() && it->first != c)
            ++it;
        if (it == moves.end())
            it = moves.insert(moves.end(), {c, {}});
        const int n = cadcurve::SegmentCount(c);
        // In a closed contour of four segments, local 4 is stored as 0. Listing 0, 4 or both
        // therefore leaves one entry in the set, and the corner moves once.
        it->second.insert(local == n && IsClosedCurve(c) ? 0 : local);
    }
    for (auto& [c, locals] : moves)
    {
        const bool closed = IsClosedCurve(c);
        const int n = cadcurve::SegmentCount(c);
        for (int local : locals)
        {
            MoveCurveVertex(c, dx, dy, local);
            // The closing vertex is stored separately at index n and must take the same step as
            // vertex 0, or the contour would open.
            if (local == 0 && closed && n > 0)
                MoveCurveVertex(c, dx, dy, n);
        }
    }
    // The moves above leave the boxes alone, so the outline and each hole are brought up to date
    // here, moved or not.
    UpdateCurveBox(curve.get());
    for (int j = 0; j < GetRegionHoleCount(); ++j)
        if (CCadObject* h = GetRegionHole(j); h && h->curve)
            GeoCurveUpdateBox(h->curve.get());
    DropDisplayCaches();
    return TRUE;
}

// Picks the move by kind tag; a tag outside the table falls back to moving polyline vertices. Undo
// steps come in here too, through the moveVertices operation.
void CCadObject::MoveVertices(double dx, double dy, const CDWordArray& indexes)
{
    if (!Finite(dx, dy))
        return;
    if (type >= 0 && type < kCadObjectKindCount)
        kVertexMoveRows[type](*this, dx, dy, indexes);
    else
        MoveCurveVertices(curve.get(), dx, dy, indexes);
    // The rows report no result, so the entity counts as modified even when its row changed
    // nothing.
    InvalidateCache();
    flags |= CADOBJ_MODIFIED;
}
