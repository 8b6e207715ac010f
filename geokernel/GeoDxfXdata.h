// Extended entity data (group 1001 blocks) of registered applications, and the filter
// that keeps only the blocks of wanted applications.
#pragma once

#include "geokernel/GeoDxfTypes.h"

// Registers an application whose extended data is read: group 1001 (its name) and then
// the given codes (1000..1079; a code given again gets a further slot). False when the
// name is empty or longer than 31 characters, or the codes do not fit.
bool GeoDxfRegisterApp(GeoDxfFile* h, const char* name, const int* codes, int count);
const GeoDxfApp* GeoDxfFindApp(const GeoDxfFile* h, const char* name, size_t length);
void GeoDxfFreeApps(GeoDxfFile* h);

// Reads every extended data block that follows into the entity's list (made when absent).
// Returns 0, or GEO_RESULT_READ_ERROR when the file is damaged.
int GeoDxfReadXdata(GeoDxfFile* h, GeoDxfEntity* e);
// The block at the position (from its group 1001), or null when unregistered, damaged or
// out of memory; the position stays when null.
GeoDxfXdata* GeoDxfReadXdataBlock(GeoDxfFile* h);
// The fields of a registered application's block, read from its group 1001 on.
GeoDxfXdata* GeoDxfXdataNew(GeoDxfFile* h, const GeoDxfApp* app);
void GeoDxfXdataFree(GeoDxfXdata* x);
const char* GeoDxfXdataApp(const GeoDxfXdata* x);
double GeoDxfXdataReal(const GeoDxfXdata* x, int code, int slot = 0);
int32_t GeoDxfXdataInt(const GeoDxfXdata* x, int code, int slot = 0);
const char* GeoDxfXdataString(const GeoDxfXdata* x, int code, int slot = 0);

// The filter's node naming the application, or null.
GeoListNode* GeoDxfFilterFindApp(const GeoDxfFilter* filter, const char* name);
// Frees the records of applications the filter does not name, unless the filter is null
// or keeps all applications.
void GeoDxfFilterXdata(GeoList* xdata, const GeoDxfFilter* filter);
