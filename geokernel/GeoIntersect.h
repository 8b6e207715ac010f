// Intersections of two curves of any types and self-intersections of one curve. Results
// are GeoIntersection records (allocated with GeoAlloc, freed with GeoFree) on a caller's
// list; the analytic line and circle routine also answers into plain arrays.
#pragma once

#include "geokernel/GeoTypes.h"

struct GeoIntersection
{
    GeoPoint point;
    double quality; // solver residual, smaller is better; 0 for the analytic cases
    GeoParam param1;
    GeoParam param2;
    int32_t kind; // 1 crossing, m >= 2 contact of multiplicity m, -2 overlap end, -1 end-to-end overlap
    int32_t tag;  // near-tangency flag of the analytic cases
};

// Lines taken as infinite and arcs as full circles (arc parameters 0..2). Count 0, 1 or
// 2; -1 for coincident lines or identical circles; -4 when a curve is neither line nor
// arc; -25 for the same curve twice. nearTangent may be null.
int GeoLineArcIntersect(const GeoCurve* a, const GeoCurve* b, double* paramsA, double* paramsB,
                        GeoPoint* points, int* kinds, uint8_t* nearTangent);
// Intersections within both used parts, appended to the list; count, or -1 for an
// unhandled pair. a == b gives the self-intersections.
int GeoCurvesIntersect(const GeoCurve* a, const GeoCurve* b, GeoList* list);
// GeoCurvesIntersect for two different curves that are lines or arcs, into an array of
// two records instead of a list: the same records in the same order. -1 where
// GeoCurvesIntersect would look for an overlap (coincident lines, one circle) or for any
// other pair; the caller then asks it.
int GeoLineArcCurvesIntersect(const GeoCurve* a, const GeoCurve* b, GeoIntersection* records);
// For a line and an arc: true when GeoLineArcCurvesIntersect provably gives no record
// whose point lies off the box of half-width tol around v or off the one around w (such
// as the records at the joint of two consecutive edges); false when that is not known.
bool GeoLineArcRecordsNear(const GeoCurve* a, const GeoCurve* b, GeoPoint v, GeoPoint w, double tol);
// The circle of an arc as the line and arc routines work it out; false where they take the
// arc as no circle (degenerate or straight) or the curve is no arc.
struct GeoArcCircle
{
    GeoPoint centre;
    double radius;
};
bool GeoArcCircleOf(const GeoCurve* arc, GeoArcCircle* out);
// GeoLineArcRecordsNear with the arc's circle from GeoArcCircleOf, for callers that ask it
// of one arc more than once.
bool GeoLineArcRecordsNearCircle(const GeoCurve* a, const GeoCurve* b, const GeoArcCircle& circle, GeoPoint v,
                                 GeoPoint w, double tol);
// The same for a line and an arc in that order, with their end points already worked out:
// the line's at the ends of its range as the line evaluates them, and the arc's there when
// arcPlain (the arc's stored end points, where it evaluates to them: not degenerate, finite
// bulge and ends, no zero coordinate, range ends at 0 or below or at 1), in either order.
struct GeoLineArcEnds
{
    GeoPoint line[2];
    GeoPoint arc[2];
    bool arcPlain;
};
bool GeoLineArcRecordsNearEnds(const GeoCurve* line, const GeoCurve* arc, const GeoArcCircle& circle,
                               const GeoLineArcEnds& ends, GeoPoint v, GeoPoint w, double tol);
// For a line and an arc: true when GeoLineArcCurvesIntersect provably gives no record;
// false when that is not known.
bool GeoLineArcApart(const GeoCurve* a, const GeoCurve* b);
// The same for a line and an arc in that order, with the arc's circle from GeoArcCircleOf.
bool GeoLineArcApartCircle(const GeoCurve* line, const GeoCurve* arc, const GeoArcCircle& circle);
// Raw intersections of any two types, before the range clean-up; count or -1.
int GeoCurvesIntersectAll(const GeoCurve* a, const GeoCurve* b, GeoList* list);
// Self-intersections of a polyline or a type-4 spline; 0 for every other type.
int GeoCurveSelfIntersect(const GeoCurve* curve, GeoList* list);
// Adds a result unless it duplicates one on the list; true when a record was appended.
bool GeoIntersectionAdd(GeoList* list, const GeoParam* pa, const GeoParam* pb, GeoPoint point, double quality,
                        int kind, int tag);
// Parameter tolerance for a result of kind m: T^(1/m), T for m <= 1.
double GeoIntersectionTolerance(int kind);
void GeoIntersectionListFree(GeoList* list);
