// Edges: one curve with a running direction, owned by at most one loop.
#pragma once

#include "geokernel/GeoCurve.h"
#include "geokernel/GeoTopologyTypes.h"

GeoEdge* GeoEdgeNew(GeoLoop* loop, GeoCurve* curve, int direction);
GeoEdge* GeoEdgeCopy(const GeoEdge* edge);
// Copy running between two positions given in the edge's running order (either may be
// null: the edge's own end); null when the span left is T or less.
GeoEdge* GeoEdgeCopyTrimmed(const GeoEdge* edge, const GeoLoopPosition* from, const GeoLoopPosition* to);
void GeoEdgeFree(GeoEdge* edge);

// The parameter where the edge starts / ends in running order.
inline const GeoParam* GeoEdgeStartParam(const GeoEdge* edge)
{
    return edge->direction == -1 ? &edge->curve->end : &edge->curve->start;
}
inline const GeoParam* GeoEdgeEndParam(const GeoEdge* edge)
{
    return edge->direction == -1 ? &edge->curve->start : &edge->curve->end;
}
inline bool GeoEdgeStartPoint(const GeoEdge* edge, GeoPoint* point)
{
    return edge && edge->curve && GeoCurveEvalTangent(edge->curve, GeoEdgeStartParam(edge), point, nullptr);
}
inline bool GeoEdgeEndPoint(const GeoEdge* edge, GeoPoint* point)
{
    return edge && edge->curve && GeoCurveEvalTangent(edge->curve, GeoEdgeEndParam(edge), point, nullptr);
}
bool GeoEdgeStartTangent(const GeoEdge* edge, GeoPoint* tangent);
bool GeoEdgeEndTangent(const GeoEdge* edge, GeoPoint* tangent);
bool GeoEdgeStartPointTangent(const GeoEdge* edge, GeoPoint* point, GeoPoint* tangent);
bool GeoEdgeEndPointTangent(const GeoEdge* edge, GeoPoint* point, GeoPoint* tangent);
bool GeoEdgePointAt(const GeoEdge* edge, const GeoParam* param, GeoPoint* point);
bool GeoEdgeDerivativeAt(const GeoEdge* edge, const GeoParam* param, GeoPoint* derivative);
bool GeoEdgePointTangentAt(const GeoEdge* edge, const GeoParam* param, GeoPoint* point, GeoPoint* tangent);
bool GeoEdgeMidPoint(const GeoEdge* edge, GeoPoint* point);
bool GeoEdgeMidPosition(GeoEdge* edge, GeoPoint* point, GeoLoopPosition* position);
bool GeoEdgeCurvature(const GeoEdge* edge, const GeoParam* param, double* curvature);
bool GeoEdgeLocatePoint(const GeoEdge* edge, GeoPoint point, GeoParam* param, GeoPoint* foot);
bool GeoEdgeIsClosed(const GeoEdge* edge);
// Positions in running order; either may be null.
bool GeoEdgeSetRange(GeoEdge* edge, const GeoLoopPosition* from, const GeoLoopPosition* to);
bool GeoEdgeSetCurve(GeoEdge* edge, GeoCurve* curve);
// A parameter of the edge's curve as a key that grows along the edge's running direction.
inline double GeoEdgeRunKey(const GeoEdge* edge, const GeoParam& p)
{
    return edge->direction == -1 ? -p.t : p.t;
}

// Neighbours in the loop; a closed loop wraps around, an open one ends in null.
GeoEdge* GeoEdgePrev(const GeoEdge* edge);
GeoEdge* GeoEdgeNext(const GeoEdge* edge);

double GeoEdgeLength(const GeoEdge* edge, const GeoLoopPosition* from, const GeoLoopPosition* to);
