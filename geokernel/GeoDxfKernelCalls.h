// The curve constructors and queries of the kernel that the DXF code calls.
// TEMPORARY: these stand in until the kernel's own curve construction lands; then this
// header includes it and the stand-in definitions go.
#pragma once

#include "geokernel/GeoTypes.h"

GeoCurve* GeoLineNew(GeoPoint p1, GeoPoint p2);
GeoCurve* GeoArcNew(GeoPoint centre, double radius, double startAngle, double sweep, int direction);
GeoCurve* GeoCircleNew(GeoPoint centre, double radius);
GeoCurve* GeoPolylineFromVertices(const GeoPoint* points, int count);
GeoCurve* GeoSplineNewEmpty(int n, int k, int knotKind);
void GeoCurveUpdateBox(GeoCurve* curve);
