/*
 * Handles edges as a curve plus a running direction. The curve's own parameters rise from start to
 * end; with direction -1 the edge runs the other way, so functions working in running order swap
 * the two ends and negate tangents. An edge owns its curve and frees it, while its loop pointer is
 * only a reference. Neighbours are found through the loop's edge list, which creating, copying and
 * freeing an edge leave untouched.
 */
#include "geokernel/GeoEdge.h"

#include "geokernel/GeoCurve.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <cmath>
#include <utility>

// Takes over the curve without copying it. When null is returned the curve still belongs to the
// caller. The edge is not entered in the loop's list; that is a separate step.
GeoEdge* GeoEdgeNew(GeoLoop* loop, GeoCurve* curve, int direction)
{
    auto* e = static_cast<GeoEdge*>(GeoAlloc(sizeof(GeoEdge)));
    if (!e)
        return nullptr;
    *e = GeoEdge{};
    e->loop = loop;
    e->curve = curve;
    e->direction = direction;
    return e;
}

GeoEdge* GeoEdgeCopy(const GeoEdge* edge)
{
    if (!edge)
        return nullptr;
    GeoCurve* c = edge->curve ? GeoCurveCopy(edge->curve) : nullptr;
    // An edge without a curve is copied as such; only a curve whose copy failed ends the
    // operation.
    if (edge->curve && !c)
        return nullptr;
    GeoEdge* e = GeoEdgeNew(edge->loop, c, edge->direction);
    if (!e)
    {
        GeoCurveFree(c);
        return nullptr;
    }
    e->flags = edge->flags;
    e->convexity = edge->convexity;
    e->corner[0] = edge->corner[0];
    e->corner[1] = edge->corner[1];
    // The origin leads to the first edge of a chain of copies: if B is copied from A and C from B,
    // both B and C name A.
    e->origin = edge->origin ? edge->origin : const_cast<GeoEdge*>(edge);
    return e;
}

GeoEdge* GeoEdgeCopyTrimmed(const GeoEdge* edge, const GeoLoopPosition* from, const GeoLoopPosition* to)
{
    GeoEdge* e = GeoEdgeCopy(edge);
    if (!e || !e->curve)
    {
        // GeoEdgeFree accepts null, so this one exit serves a failed copy as well as a copy
        // without a curve.
        GeoEdgeFree(e);
        return nullptr;
    }
    GeoEdgeSetRange(e, from, to);
    // These are curve parameters, which rise whatever the running direction, so the difference
    // needs no sign change for a reversed edge.
    if (e->curve->end.t - e->curve->start.t <= GeoTolT())
    {
        GeoEdgeFree(e);
        return nullptr;
    }
    return e;
}

// Releases the curve along with the edge. An edge that is in a loop's list has to be taken out by
// the caller, or the list keeps a dangling pointer.
void GeoEdgeFree(GeoEdge* edge)
{
    if (!edge)
        return;
    GeoCurveFree(edge->curve);
    GeoFree(edge);
}

// Common evaluator behind the tangent functions; point and tangent may each be null when not
// wanted.
static bool pointTangent(const GeoEdge* e, const GeoParam* p, GeoPoint* point, GeoPoint* tangent)
{
    if (!e || !e->curve || !p)
        return false;
    if (!GeoCurveEvalTangent(e->curve, p, point, tangent))
        return false;
    // The curve's tangent points towards rising parameters. On a reversed edge (1, 0, 0) therefore
    // becomes (-1, 0, 0).
    if (tangent && e->direction == -1)
        *tangent = GeoVectorNegate(*tangent);
    return true;
}

bool GeoEdgeStartTangent(const GeoEdge* e, GeoPoint* tangent)
{
    // The edge and its curve are tested here although pointTangent tests them too, because
    // GeoEdgeStartParam dereferences both before pointTangent is entered.
    return e && e->curve && pointTangent(e, GeoEdgeStartParam(e), nullptr, tangent);
}

bool GeoEdgeEndTangent(const GeoEdge* e, GeoPoint* tangent)
{
    return e && e->curve && pointTangent(e, GeoEdgeEndParam(e), nullptr, tangent);
}

bool GeoEdgeStartPointTangent(const GeoEdge* e, GeoPoint* point, GeoPoint* tangent)
{
    return e && e->curve && pointTangent(e, GeoEdgeStartParam(e), point, tangent);
}

bool GeoEdgeEndPointTangent(const GeoEdge* e, GeoPoint* point, GeoPoint* tangent)
{
    return e && e->curve && pointTangent(e, GeoEdgeEndParam(e), point, tangent);
}

bool GeoEdgePointAt(const GeoEdge* e, const GeoParam* p, GeoPoint* point)
{
    return e && e->curve && p && GeoCurvePointAtParam(e->curve, p, point);
}

bool GeoEdgeDerivativeAt(const GeoEdge* e, const GeoParam* p, GeoPoint* derivative)
{
    return pointTangent(e, p, nullptr, derivative);
}

bool GeoEdgePointTangentAt(const GeoEdge* e, const GeoParam* p, GeoPoint* point, GeoPoint* tangent)
{
    return pointTangent(e, p, point, tangent);
}

bool GeoEdgeMidPoint(const GeoEdge* e, GeoPoint* point)
{
    return e && e->curve && GeoCurveMiddlePoint(e->curve, point);
}

bool GeoEdgeMidPosition(GeoEdge* e, GeoPoint* point, GeoLoopPosition* position)
{
    if (!e || !e->curve)
        return false;
    GeoParam p;
    if (!GeoCurveMiddleParam(e->curve, &p) || !GeoCurvePointAtParam(e->curve, &p, point))
        return false;
    // The position refers to this edge by pointer, so it is valid only as long as the edge lives.
    if (position)
        *position = GeoLoopPosition{e, p};
    return true;
}

bool GeoEdgeCurvature(const GeoEdge* e, const GeoParam* p, double* curvature)
{
    if (!e || !e->curve || !p)
        return false;
    // A line is answered directly, without evaluating the curve. For other types the curve's value
    // is passed on as it is, with no adjustment for the running direction.
    if (e->curve->type == GEO_LINE)
    {
        *curvature = 0;
        return true;
    }
    return GeoCurveCurvatureAtParam(e->curve, p, curvature);
}

bool GeoEdgeLocatePoint(const GeoEdge* e, GeoPoint q, GeoParam* param, GeoPoint* foot)
{
    return e && e->curve && GeoCurveLocatePoint(e->curve, q, param, foot);
}

bool GeoEdgeIsClosed(const GeoEdge* e)
{
    return e && e->curve && GeoCurveIsClosed(e->curve);
}

bool GeoEdgeSetRange(GeoEdge* e, const GeoLoopPosition* from, const GeoLoopPosition* to)
{
    if (!e || !e->curve)
        return false;
    const GeoParam* a = from ? &from->param : nullptr;
    const GeoParam* b = to ? &to->param : nullptr;
    // Turns running order into parameter order. On a reversed edge over 0 to 10, from 8 and to 3
    // become start 3 and end 8; a null from then leaves the curve's end, not its start, as it was.
    if (e->direction == -1)
        std::swap(a, b);
    GeoParam s = a ? *a : e->curve->start;
    GeoParam t = b ? *b : e->curve->end;
    s.spare = 0;
    t.spare = 0;
    // Tested before anything is stored, so a refused range leaves the curve unchanged. Equal
    // parameters pass and give a span of zero.
    if (s.t > t.t)
        return false;
    e->curve->start = s;
    e->curve->end = t;
    // The box belongs to the old range and has to follow the new ends.
    GeoCurveUpdateBox(e->curve);
    return true;
}

// Hands the curve over to the edge, whose direction stays and now applies to the new curve. When
// false is returned the caller still owns the curve.
bool GeoEdgeSetCurve(GeoEdge* e, GeoCurve* curve)
{
    if (!e || !curve)
        return false;
    // Setting the curve the edge already has must not free it. Otherwise the user value is carried
    // over first, while the old curve still exists.
    if (e->curve && e->curve != curve)
    {
        GeoCurveCopyUserValue(e->curve, curve);
        GeoCurveFree(e->curve);
    }
    e->curve = curve;
    return true;
}

// The list node holding the edge, or null when the edge has no loop or the loop has no list.
static GeoListNode* nodeOf(const GeoEdge* e)
{
    if (!e || !e->loop || !e->loop->edges)
        return nullptr;
    return GeoListFind(e->loop->edges, e);
}

GeoEdge* GeoEdgePrev(const GeoEdge* e)
{
    GeoListNode* n = nodeOf(e);
    if (!n)
        return nullptr;
    if (n->prev)
        return static_cast<GeoEdge*>(n->prev->data);
    // Wrapping is considered only at the front of the list. In a closed loop of a single edge the
    // last edge is the edge itself, so it is its own neighbour.
    if (GeoLoopUpdateClosed(e->loop))
        return static_cast<GeoEdge*>(e->loop->edges->last->data);
    return nullptr;
}

GeoEdge* GeoEdgeNext(const GeoEdge* e)
{
    GeoListNode* n = nodeOf(e);
    if (!n)
        return nullptr;
    if (n->next)
        return static_cast<GeoEdge*>(n->next->data);
    if (GeoLoopUpdateClosed(e->loop))
        return static_cast<GeoEdge*>(e->loop->edges->first->data);
    return nullptr;
}

double GeoEdgeLength(const GeoEdge* e, const GeoLoopPosition* from, const GeoLoopPosition* to)
{
    if (!e || !e->curve)
        return 0;
    const GeoParam* a = from ? &from->param : nullptr;
    const GeoParam* b = to ? &to->param : nullptr;
    if (!a && !b)
        return GeoCurveLength(e->curve);
    // A missing end is filled in by running order, so a reversed edge passes falling parameters
    // on: over 0 to 10, with from null and to at 4, the length is asked between 10 and 4.
    if (!a)
        a = GeoEdgeStartParam(e);
    if (!b)
        b = GeoEdgeEndParam(e);
    return GeoCurveLengthBetween(e->curve, a, b);
}
