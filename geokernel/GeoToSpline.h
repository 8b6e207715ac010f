// Conversion of lines, arcs and polylines into equivalent rational B-splines.
#pragma once

#include "geokernel/GeoTypes.h"

// New curve: type 3 for an arc, type 4 for the others (a spline trimmed at both ends
// becomes the extracted used part). Null for corners and on exhaustion.
GeoCurve* GeoCurveToSpline(const GeoCurve* curve);
