#pragma once
// Drawing entities to GEOS geometries of the program's context and back.
#include "core/GeosContext.h"

#include <memory>

class CCadObject;
class CGVKCurves;

// The entity becomes a Point, Polyline or Region; false for other geometry types, an
// unreadable or non-finite coordinate sequence, or a polygon whose shell makes no outline.
bool SetEntityFromGeos(const GEOSGeometry* geometry, CCadObject* entity);
// Null for null, empty or unsupported input.
std::unique_ptr<CCadObject> CreateEntityFromGeos(const GEOSGeometry* geometry);
// Null when no part could be turned into an entity.
std::unique_ptr<CGVKCurves> CreateContainerFromGeos(const GEOSGeometry* geometry);
// Gives CGeosGeometryArray::AddEntity the entity geometries (CCadObject::CreateGeosGeometry).
void InstallGeosEntityGeometryBuilder();
