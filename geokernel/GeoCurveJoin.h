// Making the joint between two consecutive curves exact.
#pragma once

#include "geokernel/GeoTypes.h"

// Moves a's end and b's start (in running order; direction -1 runs a curve backwards) to
// one common point. Only lines and arcs are joined; other pairs are left alone.
void GeoCurvesJoin(GeoCurve* a, int directionA, GeoCurve* b, int directionB);
// Replaces a curve's geometry by that of `from` (consumed), keeping the user value.
void GeoCurveTakeGeometry(GeoCurve* curve, GeoCurve* from);
