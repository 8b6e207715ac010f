/*
 * Reads the extended data of registered applications into flat value records and gives typed
 * access to them. Registration builds one template per application; GeoDxfReadXdata then walks the
 * groups after an entity, looks up the name of each 1001 group and lets GeoDxfXdataNew fill a
 * record through that template. A record only points to its GeoDxfApp, so the handle's application
 * list must outlive the use of its records. GeoDxfFilterXdata later thins an entity's list by
 * application name.
 */
#include "geokernel/GeoDxfXdata.h"

#include "geokernel/GeoDxfEntityRead.h"
#include "geokernel/GeoDxfStream.h"
#include "geokernel/GeoDxfTemplate.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"

#include <cstring>
#include <string_view>

bool GeoDxfRegisterApp(GeoDxfFile* h, const char* name, const int* codes, int count)
{
    // The length limit leaves room for the terminating NUL, which the strcpy below depends on.
    // Null codes are accepted when count is 0, giving a template with only the name group.
    if (!h || !name || !*name || std::strlen(name) >= GEO_DXF_NAME_SIZE || (count > 0 && !codes))
        return false;
    if (!h->applications && !(h->applications = GeoListNew()))
        return false;
    auto* app = static_cast<GeoDxfApp*>(GeoAlloc(sizeof(GeoDxfApp)));
    if (!app)
        return false;
    std::strcpy(app->name, name);
    app->fields = GeoDxfTemplateNewXdata(codes, count);
    if (!app->fields || !GeoListAppend(h->applications, app))
    {
        // The application did not get into the list, so nobody else would release it or its
        // template.
        GeoDxfTemplateFree(app->fields);
        GeoFree(app);
        return false;
    }
    return true;
}

const GeoDxfApp* GeoDxfFindApp(const GeoDxfFile* h, const char* name, size_t length)
{
    if (!h)
        return nullptr;
    // The name comes with a length because callers pass a piece of the file's data, which need not
    // end in NUL. The match is exact, case included, and the first one in list order wins.
    const std::string_view wanted(name, length);
    for (GeoListNode* n = GeoListFirst(h->applications); n; n = GeoNodeNext(n))
    {
        auto* app = static_cast<const GeoDxfApp*>(GeoNodeData(n));
        if (wanted == app->name)
            return app;
    }
    return nullptr;
}

static void freeApp(void* data)
{
    auto* app = static_cast<GeoDxfApp*>(data);
    GeoDxfTemplateFree(app->fields);
    GeoFree(app);
}

void GeoDxfFreeApps(GeoDxfFile* h)
{
    GeoListFree(h->applications, freeApp);
    // Cleared so that a later GeoDxfRegisterApp starts a new list instead of appending to the
    // freed one.
    h->applications = nullptr;
}

// Expects the read position at the block's 1001 group, because the template's first field is the
// application name. On failure the position is back where it was and nothing stays allocated.
GeoDxfXdata* GeoDxfXdataNew(GeoDxfFile* h, const GeoDxfApp* app)
{
    auto* x = static_cast<GeoDxfXdata*>(GeoAlloc(sizeof(GeoDxfXdata)));
    if (!x)
        return nullptr;
    x->app = app;
    x->values = static_cast<unsigned char*>(GeoAlloc(size_t(app->fields->size)));
    const size_t save = h->pos;
    if (!x->values)
    {
        GeoFree(x);
        return nullptr;
    }
    // The defaults go in first, so fields whose groups the block lacks still hold defined values.
    std::memcpy(x->values, app->fields->defaults, size_t(app->fields->size));
    if (GeoDxfReadFields(h, app->fields, x->values, nullptr) != 0)
    {
        h->pos = save;
        GeoDxfXdataFree(x);
        return nullptr;
    }
    return x;
}

void GeoDxfXdataFree(GeoDxfXdata* x)
{
    if (!x)
        return;
    GeoFree(x->values);
    GeoFree(x);
}

static void freeXdata(void* data)
{
    GeoDxfXdataFree(static_cast<GeoDxfXdata*>(data));
}

GeoDxfXdata* GeoDxfReadXdataBlock(GeoDxfFile* h)
{
    const size_t save = h->pos;
    int code;
    std::string_view name;
    if (!GeoDxfNextCode(h, &code) || code != 1001 || !GeoDxfNextString(h, &name))
    {
        h->pos = save;
        return nullptr;
    }
    const GeoDxfApp* app = GeoDxfFindApp(h, name.data(), name.size());
    // Only a look ahead: the position returns to the 1001 group, which GeoDxfXdataNew reads again
    // as the first field.
    h->pos = save;
    return app ? GeoDxfXdataNew(h, app) : nullptr;
}

int GeoDxfReadXdata(GeoDxfFile* h, GeoDxfEntity* e)
{
    for (;;)
    {
        const size_t at = h->pos;
        int code;
        if (!GeoDxfNextCode(h, &code))
            return GEO_RESULT_READ_ERROR;
        // Group 0 or 9 starts something that is not extended data. The position goes back before
        // the code so that the caller reads that group itself.
        if (code == 0 || code == 9)
        {
            h->pos = at;
            return 0;
        }
        // Passes over groups ahead of the first 1001 and those belonging to a block that is not
        // kept.
        if (code != 1001)
        {
            if (!GeoDxfSkipValue(h, code))
                return GEO_RESULT_READ_ERROR;
            continue;
        }
        std::string_view name;
        if (!GeoDxfNextString(h, &name))
            return GEO_RESULT_READ_ERROR;
        const GeoDxfApp* app = GeoDxfFindApp(h, name.data(), name.size());
        if (!app)
            continue; // unregistered: its groups are skipped on the way to the next block
        h->pos = at;
        GeoDxfXdata* x = GeoDxfXdataNew(h, app);
        if (!x)
        {
            // Damaged data, or no memory: the block is passed over either way, and a
            // damaged group fails the skip below.
            h->pos = at;
            // Stepping over the 1001 group is what moves the loop on; otherwise it would find the
            // same block again without end. The block's remaining groups then leave through the
            // skip branch above.
            if (!GeoDxfNextCode(h, &code) || !GeoDxfSkipValue(h, code))
                return GEO_RESULT_READ_ERROR;
            continue;
        }
        // The list is made only once there is a record to hold. Without memory for it the record
        // is dropped and reading goes on, so a return of 0 does not promise that every registered
        // block was stored.
        if (!e->xdata && !(e->xdata = GeoListNew()))
        {
            GeoDxfXdataFree(x);
            continue;
        }
        if (!GeoListAppend(e->xdata, x))
            GeoDxfXdataFree(x);
    }
}

const char* GeoDxfXdataApp(const GeoDxfXdata* x)
{
    return x ? x->app->name : "";
}

double GeoDxfXdataReal(const GeoDxfXdata* x, int code, int slot)
{
    return x ? GeoDxfFieldReal(x->app->fields, x->values, code, slot) : 0.0;
}

int32_t GeoDxfXdataInt(const GeoDxfXdata* x, int code, int slot)
{
    return x ? GeoDxfFieldInt(x->app->fields, x->values, code, slot) : 0;
}

const char* GeoDxfXdataString(const GeoDxfXdata* x, int code, int slot)
{
    return x ? GeoDxfFieldString(x->app->fields, x->values, code, slot) : "";
}

GeoListNode* GeoDxfFilterFindApp(const GeoDxfFilter* filter, const char* name)
{
    if (!filter || !name)
        return nullptr;
    for (GeoListNode* n = GeoListFirst(filter->applications); n; n = GeoNodeNext(n))
        if (std::strcmp(static_cast<const char*>(GeoNodeData(n)), name) == 0)
            return n;
    return nullptr;
}

// Matches by application name, so several blocks of one application stay or go together. The list
// itself remains, even when it ends up empty.
void GeoDxfFilterXdata(GeoList* xdata, const GeoDxfFilter* filter)
{
    if (!xdata || !filter || filter->keepAllApplications)
        return;
    GeoListNode* n = GeoListFirst(xdata);
    while (n)
    {
        // Taken before the removal, after which n can no longer be followed.
        GeoListNode* next = GeoNodeNext(n);
        auto* x = static_cast<GeoDxfXdata*>(GeoNodeData(n));
        if (!GeoDxfFilterFindApp(filter, x->app->name))
        {
            GeoListRemoveNode(xdata, n);
            freeXdata(x);
        }
        n = next;
    }
}
