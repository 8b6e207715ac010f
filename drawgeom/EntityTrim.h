#pragma once
// Splitting kernel polylines at positions; the entity trims are members of CCadObject.
#include "geokernel/GeoTypes.h"

// New polyline from the position to the end; null when the position or its segment
// cannot be read.
GeoCurve* SplitCurveTail(const GeoCurve* polyline, const GeoParam& position);
// New polyline from the start to the position; null when the position cannot be evaluated.
GeoCurve* SplitCurveHead(const GeoCurve* polyline, const GeoParam& position);
// New polyline between two positions; null when one cannot be evaluated or both lie at
// the same point of one segment.
GeoCurve* SplitCurveBetween(const GeoCurve* polyline, const GeoParam& from, const GeoParam& to);
