#include "core/GeosGeometryArray.h"

namespace
{
GeosEntityGeometryBuilder g_builder = nullptr;
} // namespace

void SetGeosEntityGeometryBuilder(GeosEntityGeometryBuilder builder)
{
    g_builder = builder;
}

CGeosGeometryArray::CGeosGeometryArray() = default;

CGeosGeometryArray::~CGeosGeometryArray() = default;

INT_PTR CGeosGeometryArray::AddEntity(const CCadObject* entity)
{
    if (!entity || !g_builder)
        return -1;
    GEOSGeometry* geometry = g_builder(entity, 0);
    if (!geometry)
        return -1;
    if (GEOSisEmpty(geometry) == 1)
    {
        GEOSGeom_destroy(geometry);
        return -1;
    }
    return Add(geometry);
}

void CGeosGeometryArray::RemoveAll()
{
    for (void* g : *this)
        GEOSGeom_destroy(static_cast<GEOSGeometry*>(g));
    CPtrArray::RemoveAll();
}
