// Sampling curves into point arrays so that no chord strays from the curve by more than
// a tolerance. Every routine returns 1 when its range was completed and 0 when the array
// filled first (`reached` then holds the parameter of the last stored point).
#pragma once

#include "geokernel/GeoTypes.h"

struct GeoSampleOutput
{
    GeoPoint* points;
    GeoParam* params; // may be null
    int capacity;
    int count;
    GeoParam reached;
};

// `continuing`: the first point of the range was already stored by the previous piece.
int GeoLineSample(const GeoLineData* line, double a, double b, bool backward, GeoSampleOutput* out,
                  bool continuing);
int GeoArcSample(const GeoArcData* arc, double a, double b, bool backward, double tolerance,
                 GeoSampleOutput* out, bool continuing);
// One bulge segment between local parameters; parameters stored are base + local.
int GeoBulgeSample(const GeoBulgeSegment* seg, double t0, double t1, double base, int index, bool backward,
                   double tolerance, GeoSampleOutput* out, bool continuing);
// Number of pieces the rotation method uses for a whole segment.
int GeoBulgeSampleCount(const GeoBulgeSegment* seg, double tolerance);
int GeoPolylinePieceSample(const GeoPolylineData* block, double offset, double a, double b, bool backward,
                           double tolerance, GeoSampleOutput* out, bool continuing);
int GeoPolylineSample(const GeoPolylineData* data, double a, double b, bool backward, double tolerance,
                      GeoSampleOutput* out, bool continuing);
int GeoSplineSample(const GeoSplineData* spline, double a, double b, bool backward, double tolerance,
                    GeoSampleOutput* out, bool continuing);
int GeoSplineSampleRange(const GeoSplineData* spline, const GeoParam* a, const GeoParam* b, bool backward,
                         double tolerance, GeoSampleOutput* out, bool continuing);
int GeoSplineSampleSpans(const GeoSplineData* spline, double a, double b, bool backward, double tolerance,
                         GeoSampleOutput* out, bool continuing);
// One span piece mapped onto [ta, tb] of knot span `span`: its end points by subdivision.
int GeoBezierSample(const double* piece, int n, double d, double ta, double tb, int span, double tolerance,
                    GeoSampleOutput* out);
int GeoBezierSampleRational(const double* piece, int n, double d, double ta, double tb, int span,
                            double tolerance, GeoSampleOutput* out, int depth);
int GeoBezierSamplePolynomial(const double* piece, int n, double ta, double tb, int span, double tolerance,
                              GeoSampleOutput* out, int depth);
int GeoCubicSample(const double* piece, double ta, double tb, int span, double tolerance,
                   GeoSampleOutput* out, int depth);
