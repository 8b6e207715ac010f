// Subdivision intersections of rational B-splines (possibly offset) with lines, arcs and
// other splines, and of a spline with itself. Results are GeoIntersection records whose
// parameters are global (knot values; line 0..1; arc 0..2).
#pragma once

#include "geokernel/GeoTypes.h"

// One span piece: n homogeneous points, the curve's offset d, and the global parameter
// range [t0, t1] that the piece's 0..1 maps onto.
struct GeoPiece
{
    double points[GEO_MAX_ORDER * 3];
    int n;
    double d;
    double t0;
    double t1;
    int span;
};

// 1 added, 0 merged or dropped, -1 an old overlap end cancelled, -2 exhaustion.
int GeoIntersectionRecordAdd(GeoList* list, double t1, int i1, double t2, int i2, GeoPoint point,
                             double residual, int kind);
// Records added for two pieces (the second's parameters go to param2).
int GeoBezierIntersect(const GeoPiece* a, const GeoPiece* b, GeoList* list);
int GeoBezierSelfIntersect(const GeoPiece* piece, GeoList* list);
// The pieces of a spline between two parameters, one per span of positive length.
int GeoSplinePieces(const GeoSplineData* spline, const GeoParam* start, const GeoParam* end, GeoPiece** out);

int GeoSplinesIntersect(const GeoSplineData* a, const GeoParam* as, const GeoParam* ae,
                        const GeoSplineData* b, const GeoParam* bs, const GeoParam* be, GeoList* list);
int GeoSplineSelfIntersect(const GeoSplineData* spline, const GeoParam* start, const GeoParam* end,
                           GeoList* list);
// Against the line p1->p2 taken between line parameters l0 and l1.
int GeoSplineLineIntersect(const GeoSplineData* spline, const GeoParam* start, const GeoParam* end,
                           GeoPoint p1, GeoPoint p2, double l0, double l1, GeoList* list);
// Against an arc's stored half (and its complement for a full circle).
int GeoSplineArcIntersect(const GeoSplineData* spline, const GeoParam* start, const GeoParam* end,
                          const GeoArcData* arc, bool fullCircle, GeoList* list);
