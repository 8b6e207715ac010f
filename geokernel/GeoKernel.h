// Everything the geometry kernel offers, for callers that want the whole of it.
#pragma once

#include "geokernel/GeoBernstein.h"
#include "geokernel/GeoBezier.h"
#include "geokernel/GeoBulge.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoFit.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoNumeric.h"
#include "geokernel/GeoSample.h"
#include "geokernel/GeoSpline.h"
#include "geokernel/GeoSplineUtil.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoTypes.h"
#include "geokernel/GeoVector.h"
