// Parameters where the curvature of a rational B-spline is extreme, cached in the spline's
// break table for the offset code.
#pragma once

#include "geokernel/GeoTypes.h"

#include <cstddef>

// Appends GeoSplineBreak records (allocated with GeoAlloc) for the extremes between the two
// parameters (null: the spline's own ends); returns how many were added, -1 on exhaustion.
int GeoSplineCurvatureExtremes(const GeoSplineData* spline, const GeoParam* start, const GeoParam* end,
                               GeoList* list);
// Fills spline->breaks over the whole spline unless already computed.
bool GeoSplineEnsureBreaks(GeoSplineData* spline);
// New array holding copies of the list's elements (each elementSize bytes), in list order.
void* GeoListToArray(const GeoList* list, size_t elementSize);
