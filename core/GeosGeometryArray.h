#pragma once
// CGeosGeometryArray: GEOS geometries (of the program's context, core/GeosContext.h) of
// drawing entities, owned by the array's owner, who empties it with RemoveAll before it goes.
#include "platform/afx/Array.h"

#include <geos_c.h>

class CCadObject;

// Builds the GEOS geometry of an entity (CCadObject::CreateGeosGeometry); the drawing
// geometry module installs it. Null when the geometry cannot be made.
using GeosEntityGeometryBuilder = GEOSGeometry* (*)(const CCadObject* entity, int kind);
void SetGeosEntityGeometryBuilder(GeosEntityGeometryBuilder builder);

class CGeosGeometryArray : public CPtrArray
{
public:
    CGeosGeometryArray();
    // Frees only the array's own storage.
    ~CGeosGeometryArray() override;

    // The index of the entity's geometry; -1 for no entity, no geometry or an empty one.
    INT_PTR AddEntity(const CCadObject* entity);
    // Destroys every geometry and empties the array.
    void RemoveAll();
    GEOSGeometry* GetGeometry(INT_PTR i) const { return static_cast<GEOSGeometry*>(GetAt(i)); }
};
