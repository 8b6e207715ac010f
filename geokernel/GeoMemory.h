// Allocation of kernel blocks and records. Small records come from the kernel's record
// pool (GeoRecordPool.h), larger blocks from the system heap; every free routine accepts
// null.
#pragma once

#include "geokernel/GeoRecordPoolInline.h"
#include "geokernel/GeoTypes.h"

#include <cstddef>
#include <cstdlib>

// GeoAlloc where the thread's current page of the pool has no block at hand.
void* GeoAllocSlow(size_t size);

// A request of 0 bytes gets 32 bytes.
inline void* GeoAlloc(size_t size)
{
    if (size == 0)
        size = 32;
    if (void* block = geo_pool_detail::TakeFast(size))
        return block;
    return GeoAllocSlow(size);
}
void* GeoRealloc(void* block, size_t size);
inline void GeoFree(void* block)
{
    if (!geo_pool_detail::Owns(block))
        std::free(block);
    else if (!geo_pool_detail::GiveBackFast(block))
        GeoPoolFree(block);
}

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
