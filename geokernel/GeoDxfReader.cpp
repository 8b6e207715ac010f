/*
 * Reads entities from a DXF file held in memory, by moving one stream position through its groups.
 * A seek places that position at a section, table or block; each read then takes the next group 0,
 * fills a record through the template of that name, gathers its vertices or attributes, and
 * applies the filter. Curve reading sits on top, converting and freeing one entity after another.
 * Section positions and the block index are kept in the handle for later seeks. A damaged group
 * sets readError, which stops further reading until a seek succeeds.
 */
#include "geokernel/GeoDxfReader.h"

#include "geokernel/GeoDxfEntityRead.h"
#include "geokernel/GeoDxfStream.h"
#include "geokernel/GeoDxfTemplate.h"
#include "geokernel/GeoDxfXdata.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace
{

// The index is also the section number passed to seekSection and the bit in sectionFlags: ENTITIES
// is 3, so its bit is 8.
const char* const kSectionNames[4] = {"HEADER", "TABLES", "BLOCKS", "ENTITIES"};

bool readable(const GeoDxfFile* h)
{
    return h && (h->mode & GEO_DXF_READ) && h->data;
}

int findSection(GeoDxfFile* h, int i)
{
    if (i == 0)
        return GeoDxfFindGroup(h, 2, "HEADER");
    return GeoDxfFindGroupPair(h, 0, "SECTION", 2, kSectionNames[i]);
}

// Searches onward from the current position first and from the start of the data second, so
// sections may be asked for in either order. A hit is stored and later seeks jump straight to it;
// a miss puts the stream back.
bool seekSection(GeoDxfFile* h, int i)
{
    const int bit = 1 << i;
    if (h->sectionFlags & bit)
    {
        h->pos = h->sectionPos[i];
        return true;
    }
    const size_t save = h->pos;
    if (findSection(h, i) != 1)
    {
        h->pos = GeoDxfDataStart(h);
        if (findSection(h, i) != 1)
        {
            h->pos = save;
            return false;
        }
    }
    h->sectionPos[i] = h->pos;
    h->sectionFlags |= bit;
    return true;
}

// The block index: every group 0 "BLOCK" of the BLOCKS section with the name of the group
// 2 that follows it. The stream returns to where it was.
bool buildBlockIndex(GeoDxfFile* h)
{
    if (h->blocks)
        return true;
    const size_t save = h->pos;
    if (!seekSection(h, 2) || !(h->blocks = GeoListNew()))
    {
        h->pos = save;
        return false;
    }
    int code;
    std::string_view v;
    while (GeoDxfNextCode(h, &code))
    {
        if (code != 0)
        {
            // Values of other groups must be stepped over by their code, or the next read would
            // take a value for a group code.
            if (!GeoDxfSkipValue(h, code))
                break;
            continue;
        }
        if (!GeoDxfNextString(h, &v) || v == "ENDSEC" || v == "SECTION" || v == "EOF")
            break;
        if (v != "BLOCK")
            continue;
        auto* entry = static_cast<GeoDxfBlockEntry*>(GeoAlloc(sizeof(GeoDxfBlockEntry)));
        if (!entry)
            break;
        // The position lies just behind the word BLOCK, ahead of the block's own header groups.
        // GeoDxfReadEntity skips those while looking for the next group 0 and stops at ENDBLK.
        entry->pos = h->pos;
        entry->name[0] = 0;
        if (!GeoListAppend(h->blocks, entry))
        {
            GeoFree(entry);
            break;
        }
        const size_t at = h->pos;
        if (GeoDxfFindGroup(h, 2, nullptr) == 1 && GeoDxfNextString(h, &v))
        {
            // The view is not zero-terminated, so the name is copied by length and cut to leave
            // room for the zero.
            const size_t n = v.size() < GEO_DXF_NAME_SIZE ? v.size() : GEO_DXF_NAME_SIZE - 1;
            std::memcpy(entry->name, v.data(), n);
            entry->name[n] = 0;
        }
        // The search for the name moved the stream; the walk resumes from the block header.
        h->pos = at;
    }
    h->pos = save;
    return true;
}

bool seekBlock(GeoDxfFile* h, const char* name)
{
    if (!buildBlockIndex(h))
        return false;
    for (GeoListNode* n = GeoListFirst(h->blocks); n; n = GeoNodeNext(n))
    {
        auto* entry = static_cast<const GeoDxfBlockEntry*>(GeoNodeData(n));
        // The comparison is case-sensitive, and the first of several blocks with the same name
        // wins. When nothing matches, the stream has not moved, since building the index restores
        // it.
        if (std::strcmp(entry->name, name) == 0)
        {
            h->pos = entry->pos;
            return true;
        }
    }
    return false;
}

bool seekTable(GeoDxfFile* h, const char* name)
{
    const size_t save = h->pos;
    // The count in group 70 is skipped as well, which leaves the stream at the groups behind it.
    if (!seekSection(h, 1) || GeoDxfFindGroupPair(h, 0, "TABLE", 2, name) != 1 ||
        GeoDxfFindGroup(h, 70, nullptr) != 1 || !GeoDxfSkipValue(h, 70))
    {
        h->pos = save;
        return false;
    }
    return true;
}

// Each skipped entity once, however often its section is read.
void remember(GeoDxfFile* h, size_t pos)
{
    if (!h->skipped && !(h->skipped = GeoListNew()))
        return;
    // Adding 1 keeps an entity at position 0 from being stored as a null pointer.
    void* key = reinterpret_cast<void*>(uintptr_t(pos + 1));
    // Reading goes forward: only a position at or below the last one can be known already.
    void* last = GeoListCount(h->skipped) ? GeoNodeData(GeoListLast(h->skipped)) : nullptr;
    if (last && uintptr_t(key) <= uintptr_t(last))
        for (GeoListNode* n = GeoListFirst(h->skipped); n; n = GeoNodeNext(n))
            if (GeoNodeData(n) == key)
                return;
    GeoListAppend(h->skipped, key);
}

void freeEntityData(void* data)
{
    GeoDxfEntityFree(static_cast<GeoDxfEntity*>(data));
}

// Frees the data and the nodes in one walk: a polyline's list holds every vertex.
void freeList(GeoList* list, void (*destructor)(void*))
{
    if (!list)
        return;
    while (GeoListFirst(list))
    {
        void* data = GeoListFirstData(list);
        GeoListRemoveFirst(list);
        destructor(data);
    }
    GeoListDelete(list);
}
void freeXdata(void* data)
{
    GeoDxfXdataFree(static_cast<GeoDxfXdata*>(data));
}

// Reads the entities named `member` that follow into e->sub, up to the SEQEND. Anything
// else ends the list where it stands. Returns 0 or GEO_RESULT_READ_ERROR.
int readSequence(GeoDxfFile* h, GeoDxfEntity* e, const GeoDxfTemplate* member, const char* name)
{
    const GeoDxfTemplate* seqend = GeoDxfTemplateOfType(GEO_DXF_POINT); // its groups are dropped
    bool first = true;
    for (;;)
    {
        size_t at;
        const int r = GeoDxfFindGroup(h, 0, nullptr, &at);
        if (r != 1)
            return GEO_RESULT_READ_ERROR;
        std::string_view v;
        if (!GeoDxfNextString(h, &v))
            return GEO_RESULT_READ_ERROR;
        if (v == "SEQEND")
        {
            // The record is a throwaway: reading into it moves the stream past the groups of
            // SEQEND, up to the next group 0.
            GeoDxfEntity* end = GeoDxfEntityNew(seqend);
            const int status = end ? GeoDxfReadFields(h, seqend, end->fields, end) : GEO_RESULT_READ_ERROR;
            GeoDxfEntityFree(end);
            return status;
        }
        if (v != name)
        {
            // Going back to the group 0 lets the next GeoDxfReadEntity read this entity itself.
            h->pos = at;
            return 0;
        }
        // The member lives in a pool of e, so it must not outlive e.
        GeoDxfEntity* m = GeoDxfEntityNewPooled(member, e);
        if (!m)
        {
            h->errors |= GEO_DXF_ERR_NO_MEMORY;
            return GEO_RESULT_READ_ERROR;
        }
        if (GeoDxfReadFields(h, member, m->fields, m) != 0)
        {
            // Only the member being read is freed here. Those already appended belong to e, and
            // GeoDxfReadEntity frees them with it.
            GeoDxfEntityFree(m);
            return GEO_RESULT_READ_ERROR;
        }
        // Where the template reserves a place for it, the owner's record keeps the stream position
        // of its first member, a value that GEO_DXF_SEEK_POSITION can take.
        if (first && e->tmpl->positionOffset >= 0)
        {
            const int64_t p = int64_t(at);
            std::memcpy(e->fields + e->tmpl->positionOffset, &p, sizeof p);
        }
        first = false;
        if ((!e->sub && !(e->sub = GeoListNew())) || !GeoListAppend(e->sub, m))
        {
            GeoDxfEntityFree(m);
            h->errors |= GEO_DXF_ERR_NO_MEMORY;
            return GEO_RESULT_READ_ERROR;
        }
    }
}

// The groups of the entity, then its vertices or attributes.
int readEntityBody(GeoDxfFile* h, GeoDxfEntity* e)
{
    if (GeoDxfReadFields(h, e->tmpl, e->fields, e) != 0)
        return GEO_RESULT_READ_ERROR;
    if (e->type == GEO_DXF_POLYLINE)
        return readSequence(h, e, GeoDxfTemplateOfType(GEO_DXF_VERTEX), "VERTEX");
    if (e->type == GEO_DXF_INSERT)
    {
        // Attributes only when an ATTRIB follows; otherwise the stream stays.
        const size_t at = h->pos;
        int code;
        std::string_view v;
        // The next entity's name decides, not a flag in the INSERT. Without this test an INSERT
        // alone would go through the sequence reader for nothing, and at the end of the data that
        // would be an error.
        const bool attrib = GeoDxfNextCode(h, &code) && code == 0 && GeoDxfNextString(h, &v) && v == "ATTRIB";
        h->pos = at;
        if (attrib)
            return readSequence(h, e, GeoDxfTemplateOfType(GEO_DXF_ATTRIB), "ATTRIB");
    }
    return 0;
}

void defaultStyle(GeoDxfEntity* e)
{
    if (e->type != GEO_DXF_TEXT && e->type != GEO_DXF_ATTDEF && e->type != GEO_DXF_ATTRIB)
        return;
    // An empty style name gets the standard one, which needs 9 bytes in the field with its zero.
    unsigned char* style = GeoDxfTemplateSlot(e->tmpl, e->fields, 7, 0);
    if (style && !*style)
        std::strcpy(reinterpret_cast<char*>(style), "STANDARD");
}

} // namespace

bool GeoDxfSeek(GeoDxfFile* h, const void* argument, int operation)
{
    if (!readable(h))
        return false;
    bool ok = false;
    switch (operation)
    {
    case GEO_DXF_SEEK_BLOCK:
        ok = argument ? seekBlock(h, static_cast<const char*>(argument)) : seekSection(h, 3);
        break;
    case GEO_DXF_SEEK_BLOCKS:
        ok = seekSection(h, 2);
        break;
    case GEO_DXF_SEEK_TABLE:
        ok = argument && seekTable(h, static_cast<const char*>(argument));
        break;
    case GEO_DXF_SEEK_POSITION:
        if (argument)
        {
            const size_t p = *static_cast<const size_t*>(argument);
            // A position equal to size is allowed and means the end of the data. The caller must
            // pass the start of a group, because only the range is checked.
            ok = p >= GeoDxfDataStart(h) && p <= h->size;
            if (ok)
                h->pos = p;
        }
        break;
    case GEO_DXF_SEEK_HEADER:
        ok = seekSection(h, 0);
        break;
    default:
        break;
    }
    // This is the only place here that clears readError, so after damage a caller must seek before
    // reading again.
    if (ok)
        h->readError = 0;
    return ok;
}

int GeoDxfSkippedCount(const GeoDxfFile* h)
{
    return h && h->skipped ? GeoListCount(h->skipped) : 0;
}

// Loops until an entity passes the filter. Null means either the end or damage; GeoDxfReadStatus
// tells them apart. The caller owns the returned entity and releases it with GeoDxfEntityFree.
GeoDxfEntity* GeoDxfReadEntity(GeoDxfFile* h, const GeoDxfFilter* filter)
{
    if (!readable(h) || h->readError)
        return nullptr;
    for (;;)
    {
        size_t at;
        std::string_view name;
        if (GeoDxfFindGroup(h, 0, nullptr, &at) != 1 || !GeoDxfNextString(h, &name))
        {
            h->readError = GEO_RESULT_READ_ERROR;
            return nullptr;
        }
        if (name == "ENDSEC" || name == "ENDBLK" || name == "SEQEND" || name == "EOF")
        {
            h->pos = at; // the section stays over for the next call too
            return nullptr;
        }
        const GeoDxfTemplate* tmpl = GeoDxfTemplateFind(name);
        if (!tmpl)
        {
            h->errors |= GEO_DXF_ERR_NO_TEMPLATE;
            remember(h, at);
            // The groups of the unknown entity need no skipping here: the search for the next
            // group 0 passes over them.
            continue;
        }
        GeoDxfEntity* e = GeoDxfEntityNew(tmpl);
        if (!e)
        {
            h->errors |= GEO_DXF_ERR_NO_MEMORY;
            remember(h, at);
            continue;
        }
        if (readEntityBody(h, e) != 0)
        {
            GeoDxfEntityFree(e);
            // The stream returns to the start of the damaged entity, and readError makes later
            // calls return null at once.
            h->pos = at;
            h->readError = GEO_RESULT_READ_ERROR;
            return nullptr;
        }
        defaultStyle(e);
        // Layer and colour may stand anywhere among the groups, so the filter can judge an entity
        // only after it was read in full.
        if (!GeoDxfFilterAccepts(filter, e))
        {
            GeoDxfEntityFree(e);
            continue;
        }
        GeoDxfFilterXdata(e->xdata, filter);
        // The handle keeps the layer of the entity returned last.
        std::strcpy(h->layer.name, GeoDxfEntityLayer(e));
        return e;
    }
}

void GeoDxfEntityFree(GeoDxfEntity* e)
{
    if (!e)
        return;
    freeList(e->xdata, freeXdata);
    // The list of a viewport holds plain memory blocks, other lists hold entities. Members carved
    // from the pool are still read while they are released, so the pool must go after them.
    freeList(e->sub, e->type == GEO_DXF_VIEWPORT ? GeoFree : freeEntityData);
    GeoDxfPoolFree(e->pool);
    // A pooled record is part of its owner's pool and goes with it, so freeing it singly would be
    // wrong.
    if (!e->pooled)
        GeoFree(e);
}

const char* GeoDxfEntityLayer(const GeoDxfEntity* e)
{
    return e ? GeoDxfFieldString(e->tmpl, e->fields, 8, 0) : "";
}

int GeoDxfEntityColor(const GeoDxfEntity* e)
{
    // An absent group 62 gives -1 here, while GeoDxfEntityInt would give the value held in the
    // record.
    if (!e || e->colourAbsent)
        return -1;
    return GeoDxfFieldInt(e->tmpl, e->fields, 62, 0);
}

double GeoDxfEntityReal(const GeoDxfEntity* e, int code, int slot)
{
    return e ? GeoDxfFieldReal(e->tmpl, e->fields, code, slot) : 0.0;
}

int32_t GeoDxfEntityInt(const GeoDxfEntity* e, int code, int slot)
{
    return e ? GeoDxfFieldInt(e->tmpl, e->fields, code, slot) : 0;
}

const char* GeoDxfEntityString(const GeoDxfEntity* e, int code, int slot)
{
    return e ? GeoDxfFieldString(e->tmpl, e->fields, code, slot) : "";
}

GeoDxfFilter* GeoDxfFilterNew(int32_t typeMask, const char* layer, int32_t colour)
{
    auto* f = static_cast<GeoDxfFilter*>(GeoAlloc(sizeof(GeoDxfFilter)));
    if (!f)
        return nullptr;
    std::memset(f, 0, sizeof(*f));
    f->typeMask = typeMask;
    f->colour = colour;
    GeoDxfFilterSetLayer(f, layer);
    return f;
}

void GeoDxfFilterSetLayer(GeoDxfFilter* filter, const char* layer)
{
    if (!filter)
        return;
    filter->layer[0] = 0;
    // strncat ends the text with a zero even when it cuts a long name, but it appends, so the
    // field must be emptied first. A null layer leaves it empty, which lets every layer pass.
    if (layer)
        std::strncat(filter->layer, layer, sizeof filter->layer - 1);
}

bool GeoDxfFilterAddApp(GeoDxfFilter* filter, const char* name)
{
    if (!filter || !name || (!filter->applications && !(filter->applications = GeoListNew())))
        return false;
    const size_t n = std::strlen(name);
    auto* copy = static_cast<char*>(GeoAlloc(n + 1));
    if (!copy)
        return false;
    // The filter keeps its own copy, zero included, so the caller's string may go away;
    // GeoDxfFilterFree releases the copies.
    std::memcpy(copy, name, n + 1);
    if (!GeoListAppend(filter->applications, copy))
    {
        GeoFree(copy);
        return false;
    }
    return true;
}

void GeoDxfFilterFree(GeoDxfFilter* filter)
{
    if (!filter)
        return;
    GeoListFree(filter->applications, GeoFree);
    GeoFree(filter);
}

bool GeoDxfFilterAccepts(const GeoDxfFilter* filter, const GeoDxfEntity* e)
{
    if (!filter)
        return true;
    // Types are tested as bits against the mask, so a mask of 0 accepts nothing. Only a null
    // filter lets every type through.
    if (!(e->type & filter->typeMask))
        return false;
    if (filter->layer[0] && std::strcmp(filter->layer, GeoDxfEntityLayer(e)) != 0)
        return false;
    return filter->colour == GEO_DXF_ANY_COLOUR || filter->colour == GeoDxfEntityColor(e);
}

GeoCurve* GeoDxfReadCurve(GeoDxfFile* h, const GeoDxfFilter* filter)
{
    // Without a filter only entity types that belong to the curve mask are read, on any layer and
    // in any colour.
    GeoDxfFilter standard{GEO_DXF_CURVE_MASK, {}, GEO_DXF_ANY_COLOUR, nullptr, 0};
    if (!filter)
        filter = &standard;
    while (GeoDxfEntity* e = GeoDxfReadEntity(h, filter))
    {
        // The curve must not point into the entity, which is freed right after the conversion. An
        // entity that gives no curve is dropped and the reading goes on.
        GeoCurve* c = GeoDxfEntityToCurve(e);
        GeoDxfEntityFree(e);
        if (c)
            return c;
    }
    return nullptr;
}

GeoList* GeoDxfReadCurves(GeoDxfFile* h, const GeoDxfFilter* filter, GeoList* list)
{
    // Remembers whether the list was made here. On exhaustion such a list is freed with its
    // curves, while a caller's list stays alive with the curves appended so far.
    GeoList* made = nullptr;
    if (!list && !(list = made = GeoListNew()))
        return nullptr;
    // Damage ends this loop just as the end of the section does, and the curves read before it are
    // returned; GeoDxfReadStatus shows the difference.
    while (GeoCurve* c = GeoDxfReadCurve(h, filter))
    {
        if (!GeoListAppend(list, c))
        {
            GeoCurveFree(c);
            if (made)
                GeoListFree(made, [](void* d) { GeoCurveFree(static_cast<GeoCurve*>(d)); });
            return nullptr;
        }
    }
    return list;
}

GeoList* GeoDxfLoadBlockCurves(const char* path, const char* block, const GeoDxfFilter* filter, GeoList* list)
{
    GeoDxfFile* h = GeoDxfOpen(path, GEO_DXF_READ);
    if (!h)
        return nullptr;
    GeoList* result = nullptr;
    // GeoDxfSeek takes a null name as the ENTITIES section, so a null block is refused here. A
    // block without curves gives an empty list, not null.
    if (block && GeoDxfSeek(h, block, GEO_DXF_SEEK_BLOCK))
        result = GeoDxfReadCurves(h, filter, list);
    GeoDxfClose(h);
    return result;
}
