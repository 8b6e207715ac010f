// The template walk that fills a field record from the groups of one entity or one
// extended data block.
#pragma once

#include "geokernel/GeoDxfTypes.h"

// A new record of the template with its defaults, or null on exhaustion.
GeoDxfEntity* GeoDxfEntityNew(const GeoDxfTemplate* tmpl);
// The same, carved from the owner's pool: a polyline's vertices are made and released
// together, so they share large blocks instead of a heap block each.
GeoDxfEntity* GeoDxfEntityNewPooled(const GeoDxfTemplate* tmpl, GeoDxfEntity* owner);
void GeoDxfPoolFree(void* pool);
// Reads groups into the record until a group 0 or 9 (left for the next read). With an
// entity, group 1001 reads the extended data; without one (an extended data block), a
// second 1001 ends the walk. Returns 0 or GEO_RESULT_READ_ERROR.
int GeoDxfReadFields(GeoDxfFile* h, const GeoDxfTemplate* tmpl, unsigned char* fields, GeoDxfEntity* e);
