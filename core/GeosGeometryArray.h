#pragma once
// CGeosGeometryArray: GEOS geometries (of the program's context, core/GeosContext.h) of
// drawing entities. The array owns them: every removal and the destructor destroy them.
#include "core/GeosContext.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/Object.h"

#include <geos_c.h>

#include <vector>

class CCadObject;

// Builds the GEOS geometry of an entity (CCadObject::CreateGeosGeometry); the drawing
// geometry module installs it. Null when the geometry cannot be made.
using GeosEntityGeometryBuilder = GEOSGeometry* (*)(const CCadObject* entity, int kind);
void SetGeosEntityGeometryBuilder(GeosEntityGeometryBuilder builder);

class CGeosGeometryArray : public CObject
{
public:
    CGeosGeometryArray();
    ~CGeosGeometryArray() override;
    CGeosGeometryArray(const CGeosGeometryArray&) = delete;
    CGeosGeometryArray& operator=(const CGeosGeometryArray&) = delete;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_geometries.size()); }
    bool IsEmpty() const { return m_geometries.empty(); }
    // The index of the entity's geometry; -1 for no entity, no geometry or an empty one.
    INT_PTR AddEntity(const CCadObject* entity);
    // Takes the geometry over (null is kept as an empty slot); its index.
    INT_PTR Add(GEOSGeometry* geometry);
    // Destroys the geometry at the index and takes the new one over in its place.
    void SetAt(INT_PTR i, GEOSGeometry* geometry);
    // Destroys every geometry and empties the array.
    void RemoveAll();
    // The index must be valid.
    GEOSGeometry* GetGeometry(INT_PTR i) const { return m_geometries[static_cast<size_t>(i)].Get(); }

private:
    std::vector<CGeosGeometryPtr> m_geometries;
};
