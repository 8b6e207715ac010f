// Crossings of one curve with the infinite line through a point along a unit direction,
// on the curve's whole underlying geometry (lines infinite, arcs full circles, polyline
// segments and spline spans whole): the probe of the point side test.
#pragma once

#include "geokernel/GeoTypes.h"

struct GeoProbeHit
{
    GeoParam param; // on the curve
    GeoPoint point;
    int kind; // 1 crossing, 2 touching, m > 2 a root of multiplicity m
};

constexpr int GEO_PROBE_AMBIGUOUS = -1;

// Number of hits stored (at most capacity), or GEO_PROBE_AMBIGUOUS when the curve runs
// along the probe or meets it at a polyline vertex. The curve is not changed.
int GeoProbeCurve(const GeoCurve* curve, GeoPoint origin, GeoPoint direction, GeoProbeHit* hits,
                  int capacity);
