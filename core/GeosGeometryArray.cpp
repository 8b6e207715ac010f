#include "core/GeosGeometryArray.h"

#include "core/GeosContext.h"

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
    GEOSContextHandle_t ctx = GeosContext();
    if (!entity || !g_builder || !ctx)
        return -1;
    GEOSGeometry* geometry = g_builder(entity, 0);
    if (!geometry)
        return -1;
    if (GEOSisEmpty_r(ctx, geometry) != 0)
    {
        GeosDestroy(geometry);
        return -1;
    }
    return Add(geometry);
}

INT_PTR CGeosGeometryArray::Add(GEOSGeometry* geometry)
{
    m_geometries.emplace_back(geometry);
    return GetSize() - 1;
}

void CGeosGeometryArray::SetAt(INT_PTR i, GEOSGeometry* geometry)
{
    m_geometries[static_cast<size_t>(i)].Reset(geometry);
}

void CGeosGeometryArray::RemoveAll()
{
    m_geometries.clear();
}
