// Bulge segments (two end points and tan(sweep/4)) and the polyline vertex blocks that
// string them together. The parameter of a segment is that of its rational quadratic
// form; a polyline's is vertex index + local parameter.
#pragma once

#include "geokernel/GeoTypes.h"

GeoBulgeSegment GeoBulgeFromPoints(GeoPoint p0, double bulge, GeoPoint p1);
GeoBulgeSegment GeoBulgeOfArc(const GeoArcData* arc);
bool GeoBulgeIsStraight(const GeoBulgeSegment* seg); // |4b| <= T
GeoPoint GeoBulgeCentre(const GeoBulgeSegment* seg);
double GeoBulgeRadius(const GeoBulgeSegment* seg); // -1 for a straight segment
// Centre, radius, start angle, sweep (signed) and orientation; false for a straight
// segment or when centreCheck is given and differs from the centre by more than P.
bool GeoBulgeArcData(const GeoBulgeSegment* seg, const GeoPoint* centreCheck, GeoPoint* centre,
                     double* radius, double* startAngle, double* sweep, int* orientation);
int GeoBulgeOrientation(const GeoBulgeSegment* seg);
double GeoBulgeValue(const GeoBulgeSegment* seg);
void GeoBulgeGetData(const GeoBulgeSegment* seg, GeoPoint* p0, double* bulge, GeoPoint* p1);
void GeoBulgeCopy(const GeoBulgeSegment* src, GeoBulgeSegment* dst);

void GeoBulgePoint(const GeoBulgeSegment* seg, double t, GeoPoint* point, GeoPoint* derivative);
// n = 0: point; n = 1: point and derivative; more through the rational Bezier form.
bool GeoBulgeEvaluate(const GeoBulgeSegment* seg, double t, int n, GeoPoint* out);
bool GeoBulgeDerivatives(const GeoBulgeSegment* seg, double t, int n, GeoPoint* out);
GeoPoint GeoBulgeStartTangent(const GeoBulgeSegment* seg);
GeoPoint GeoBulgeEndTangent(const GeoBulgeSegment* seg);
double GeoBulgeLength(const GeoBulgeSegment* seg);
double GeoBulgeCurvature(const GeoBulgeSegment* seg);
// Projection of q: parameter and point; fails outside [-T, 1 + T] (and for the centre,
// with the parameter output set to 0.5).
bool GeoBulgeProject(const GeoBulgeSegment* seg, GeoPoint q, double* t, GeoPoint* foot);
bool GeoBulgeNearWithin(const GeoBulgeSegment* seg, GeoPoint q, double bound, double* t, double* distance);
GeoBulgeSegment GeoBulgeSubSegment(const GeoBulgeSegment* seg, double t0, double t1);
GeoBulgeSegment GeoBulgeReverse(const GeoBulgeSegment* seg);
bool GeoBulgeComplement(const GeoBulgeSegment* seg, GeoBulgeSegment* out);
void GeoBulgeToRational(const GeoBulgeSegment* seg, double* out); // 3 homogeneous points
void GeoBulgeMiddleControl(const GeoBulgeSegment* seg, double* out);
// 3, 5 or 9 homogeneous points (out holds 27 doubles); returns the count.
int GeoBulgeToBezier(const GeoBulgeSegment* seg, bool fullCircle, double* out);
// Parameters in [-T, 1 + T] where x (axis 0) or y (axis 1) is extreme; returns the count.
int GeoBulgeExtremes(const GeoBulgeSegment* seg, int axis, double* params);
void GeoBulgeBoxGrow(const GeoBulgeSegment* seg, double t0, double t1, GeoBox* box); // resets first
void GeoBulgeBoxAdd(const GeoBulgeSegment* seg, double t0, double t1, GeoBox* box);
void GeoBulgeBoxRange(const GeoBulgeSegment* seg, double t0, double t1, GeoBox* box);
// Parallel segment at a signed distance (positive to the right); false when it collapses.
bool GeoBulgeOffset(const GeoBulgeSegment* seg, double distance, GeoBulgeSegment* out);
void GeoBulgeScaleAboutCentre(const GeoBulgeSegment* seg, double radius, GeoBulgeSegment* out);
bool GeoBulgeWithRadius(const GeoBulgeSegment* seg, double radius, GeoBulgeSegment* out);
// The arc from start through `through` to end; straight when the three are in line or when
// start and end meet (within the tolerance of the arc's size).
GeoBulgeSegment GeoBulgeThroughPoint(GeoPoint start, GeoPoint through, GeoPoint end);
GeoBulgeSegment GeoBulgeFromTangent(GeoPoint start, GeoPoint direction, GeoPoint end);
GeoBulgeSegment GeoBulgeAboutCentre(GeoPoint start, GeoPoint end, GeoPoint centre, int side);
GeoBulgeSegment GeoBulgeCornerArc(GeoPoint corner, double distance, GeoPoint dirIn, GeoPoint dirOut);
GeoBulgeSegment GeoBulgeHalfCircle(GeoPoint centre, double radius);
GeoBulgeSegment GeoBulgeHalfCircleThrough(GeoPoint centre, GeoPoint point);

// Arc operations on the bulge value.
double GeoArcSweepOfBulge(double bulge);
double GeoArcSubBulge(double bulge, double t1, double t2);
double GeoArcParamAtAngle(double angle, double bulge);
double GeoArcParamBetween(double bulge, double s, double t1, double t2);
// Absolute sweep between two parameters of a type-1 arc (a full circle runs 0..2).
double GeoArcSweepBetween(const GeoArcData* arc, double t0, double t1);

// ---- polyline vertex blocks ----
GeoPolylineData* GeoPolylineDataNew(int capacity);
bool GeoPolylineDataInit(GeoPolylineData* data, int capacity);
GeoPolylineData* GeoPolylineDataFromArray(const GeoPoint* points, int count);
bool GeoPolylineDataCopyVertices(GeoPolylineData* dst, const GeoPolylineData* src);
bool GeoPolylineDataSetVertices(GeoPolylineData* data, const GeoVertex* vertices, int count);
void GeoPolylineDataSetFirst(GeoPolylineData* data, GeoPoint p);
void GeoPolylineDataFree(GeoPolylineData* data);
void GeoPolylineDataClear(GeoPolylineData* data);
// Makes room for n more vertices (capacity at least count + n + 10, and at least half as
// much again as before). Returns the record, or null when memory is exhausted, in which case
// the record is left as it was.
GeoPolylineData* GeoPolylineDataGrow(GeoPolylineData* data, int n);
// Appends p; bulge is that of the segment leading to it (stored on the previous vertex).
bool GeoPolylineDataAppend(GeoPolylineData* data, GeoPoint p, double bulge);
bool GeoPolylineDataLineTo(GeoPolylineData* data, GeoPoint p);
bool GeoPolylineDataAppendSegment(GeoPolylineData* data, const GeoBulgeSegment* seg);
bool GeoPolylineDataArcTo(GeoPolylineData* data, GeoPoint through, GeoPoint end);
bool GeoPolylineDataTangentArcTo(GeoPolylineData* data, GeoPoint end);
bool GeoPolylineDataArcAbout(GeoPolylineData* data, GeoPoint end, GeoPoint centre);
bool GeoPolylineDataRemoveLast(GeoPolylineData* data);
int GeoDataCount(const GeoPolylineData* data);
int GeoDataCapacity(const GeoPolylineData* data);

// Segment i of a block (0 <= i < count - 1).
GeoBulgeSegment GeoPolylineSegmentByIndex(const GeoPolylineData* block, int i);
bool GeoPolylineLastSegment(const GeoPolylineData* block, GeoBulgeSegment* seg);
// Block parameter -> segment, its index and the local parameter.
bool GeoPolylineLocateSegment(const GeoPolylineData* block, double t, GeoBulgeSegment* seg, int* index,
                              double* local);

// Blocks of a chain: 0 is the main block, then the continuation blocks in order.
int GeoPolylineBlockCount(const GeoPolylineData* data);
const GeoPolylineData* GeoPolylineBlockAt(const GeoPolylineData* data, int i);
GeoPolylineData* GeoPolylineLastBlock(GeoPolylineData* data);
int GeoPolylineVertexCount(const GeoPolylineData* data);
// Walks the blocks of a chain that hold vertices, in order: fn(block, offset) gets the chain
// parameter of the block's first vertex and returns false to stop the walk.
template <class Fn> void GeoPolylineForEachBlock(const GeoPolylineData* data, Fn&& fn)
{
    double offset = 0;
    const int blocks = GeoPolylineBlockCount(data);
    for (int i = 0; i < blocks; ++i)
    {
        const GeoPolylineData* block = GeoPolylineBlockAt(data, i);
        if (!block || block->count < 1)
            continue;
        if (!fn(block, offset))
            return;
        offset += block->count - 1;
    }
}
// Block holding chain parameter t, with its parameter offset.
const GeoPolylineData* GeoPolylineFindBlock(const GeoPolylineData* data, double t, double* offset);

// Per-chain operations over a parameter range.
bool GeoPolylineEvaluate(const GeoPolylineData* data, double t, int order, GeoPoint* out);
bool GeoPolylineEvalTangent(const GeoPolylineData* data, double t, GeoPoint* point, GeoPoint* tangent);
bool GeoPolylineCurvature(const GeoPolylineData* data, double t, double* out);
double GeoPolylineLength(const GeoPolylineData* data, double t0, double t1);
bool GeoPolylineNearest(const GeoPolylineData* data, double t0, double t1, GeoPoint q, double* t,
                        GeoPoint* foot, double* distance);
bool GeoPolylineHitTest(const GeoPolylineData* data, double t0, double t1, GeoPoint q, double bound,
                        double* t, double* distance);
bool GeoPolylineBoxRange(const GeoPolylineData* data, double t0, double t1, GeoBox* box);
bool GeoPolylineBoxRange2(const GeoPolylineData* block, double t0, double t1, GeoBox* box, bool reset);
bool GeoPolylineBoxMiddle(const GeoPolylineData* data, GeoBox* box);

void GeoPolylineTranslate(GeoPolylineData* data, GeoPoint v);
void GeoPolylineRotateCS(GeoPolylineData* data, GeoPoint centre, double cosA, double sinA);
void GeoPolylineScale(GeoPolylineData* data, GeoPoint centre, double factor);
void GeoPolylineMirror(GeoPolylineData* data, GeoPoint q, GeoPoint n);
void GeoPolylineTransform(GeoPolylineData* data, const GeoMatrix* m);
void GeoArcTranslate(GeoArcData* arc, GeoPoint v);
void GeoArcRotateCS(GeoArcData* arc, GeoPoint centre, double cosA, double sinA);
void GeoArcScale(GeoArcData* arc, GeoPoint centre, double factor);
void GeoArcMirror(GeoArcData* arc, GeoPoint q, GeoPoint n);
bool GeoArcTransform(GeoArcData* arc, const GeoMatrix* m);
