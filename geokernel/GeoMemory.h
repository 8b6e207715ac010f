// Allocation of kernel blocks and records. Small records come from the kernel's record
// pool (GeoRecordPool.h), larger blocks from the system heap; every free routine accepts
// null.
#pragma once

#include "geokernel/GeoTypes.h"

#include <cstddef>

void* GeoAlloc(size_t size); // a request of 0 bytes gets 32 bytes
void* GeoRealloc(void* block, size_t size);
void GeoFree(void* block);

// Typed helper: an uninitialised array of count records, or null.
template <class T> T* GeoAllocArray(size_t count)
{
    return static_cast<T*>(GeoAlloc(count * sizeof(T)));
}

void GeoParamSet(double t, int32_t index, int32_t spare, GeoParam* out);

GeoCurve* GeoCurveAlloc();
GeoCurve* GeoCurveNew();
void GeoCurveFree(GeoCurve* curve);
void GeoCurveFreeData(GeoCurve* curve);
GeoCurve* GeoCurveCopy(const GeoCurve* curve);
void GeoCurveCopyUserValue(const GeoCurve* source, GeoCurve* target);

GeoMatrix* GeoMatrixNew();
void GeoMatrixScaleAbout(GeoPoint centre, double sx, double sy, GeoMatrix* out);
bool GeoMatrixIsConformal(const GeoMatrix* m);
double GeoMatrixDeterminant(const GeoMatrix* m);
GeoPoint GeoMatrixApply(const GeoMatrix* m, GeoPoint p);

// Deep copies and releases of the data records (used by the curve copy and by the
// polyline and spline code).
GeoPolylineData* GeoPolylineDataCopyAll(const GeoPolylineData* data);
void GeoPolylineDataFreeAll(GeoPolylineData* data);
GeoSplineData* GeoSplineDataNew(int n, int k);
GeoSplineData* GeoSplineDataCopy(const GeoSplineData* data);
void GeoSplineDataFree(GeoSplineData* data);
