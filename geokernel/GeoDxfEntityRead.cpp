/*
 * Allocates DXF entities laid out by a template and fills their field records from the stream. An
 * entity is one stretch of memory, head then fields, either in its own allocation or carved from a
 * chain of blocks hanging on an owner entity. Creation copies the template's defaults; the field
 * reader then overwrites what the stream supplies and puts extended data and listed names
 * elsewhere. Pooled entities live until the owner's chain is freed as a whole.
 */
#include "geokernel/GeoDxfEntityRead.h"

#include "geokernel/GeoDxfStream.h"
#include "geokernel/GeoDxfTemplate.h"
#include "geokernel/GeoDxfXdata.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"

#include <cstring>

namespace
{

// Rounded up to a multiple of 8 so the field record behind the head starts aligned; 41 would
// become 48.
constexpr size_t kHead = (sizeof(GeoDxfEntity) + 7) & ~size_t(7);
constexpr size_t kPoolBlock = 64 * 1024;

struct PoolBlock
{
    PoolBlock* next;
    size_t used;
    size_t size;
};
constexpr size_t kPoolHead = (sizeof(PoolBlock) + 7) & ~size_t(7);

void initEntity(GeoDxfEntity* e, const GeoDxfTemplate* tmpl, bool pooled)
{
    e->words[0] = e->words[1] = -1;
    e->type = tmpl->type;
    // Stays 1 until GeoDxfReadFields stores a group 6; colourAbsent works the same way for group
    // 62.
    e->linetypeAbsent = 1;
    e->colourAbsent = 1;
    e->pooled = pooled;
    e->xdata = nullptr;
    e->sub = nullptr;
    e->pool = nullptr;
    e->tmpl = tmpl;
    e->fields = reinterpret_cast<unsigned char*>(e) + kHead;
    std::memcpy(e->fields, tmpl->defaults, size_t(tmpl->size));
}

} // namespace

GeoDxfEntity* GeoDxfEntityNew(const GeoDxfTemplate* tmpl)
{
    // One block: the entity head, then its field record.
    auto* e = static_cast<GeoDxfEntity*>(GeoAlloc(kHead + size_t(tmpl->size)));
    if (e)
        initEntity(e, tmpl, false);
    return e;
}

GeoDxfEntity* GeoDxfEntityNewPooled(const GeoDxfTemplate* tmpl, GeoDxfEntity* owner)
{
    const size_t need = kHead + size_t(tmpl->size);
    auto* block = static_cast<PoolBlock*>(owner->pool);
    if (!block || block->size - block->used < need)
    {
        // An entity too big for a standard block gets one of just its size plus the head. The new
        // block goes to the front, and room left in the older one is not used again.
        const size_t size = need > kPoolBlock - kPoolHead ? need + kPoolHead : kPoolBlock;
        auto* fresh = static_cast<PoolBlock*>(GeoAlloc(size));
        if (!fresh)
            return nullptr;
        *fresh = PoolBlock{block, kPoolHead, size};
        owner->pool = block = fresh;
    }
    auto* e = reinterpret_cast<GeoDxfEntity*>(reinterpret_cast<unsigned char*>(block) + block->used);
    block->used += need;
    initEntity(e, tmpl, true);
    return e;
}

void GeoDxfPoolFree(void* pool)
{
    auto* block = static_cast<PoolBlock*>(pool);
    while (block)
    {
        PoolBlock* next = block->next;
        GeoFree(block);
        block = next;
    }
}

// False means a read error only. When memory runs out the name is lost, but its string is already
// consumed, so reading can go on.
static bool appendName(GeoDxfFile* h, GeoDxfEntity* e)
{
    std::string_view v;
    if (!GeoDxfNextString(h, &v))
        return false;
    if (!e->sub && !(e->sub = GeoListNew()))
        return true;
    auto* name = static_cast<char*>(GeoAlloc(GEO_DXF_NAME_SIZE));
    if (!name)
        return true;
    const size_t n = v.size() < GEO_DXF_NAME_SIZE ? v.size() : GEO_DXF_NAME_SIZE - 1;
    std::memcpy(name, v.data(), n);
    name[n] = 0;
    if (!GeoListAppend(e->sub, name))
        GeoFree(name);
    return true;
}

int GeoDxfReadFields(GeoDxfFile* h, const GeoDxfTemplate* tmpl, unsigned char* fields, GeoDxfEntity* e)
{
    uint8_t used[GEO_DXF_MAX_FIELDS] = {};
    for (;;)
    {
        const size_t at = h->pos;
        int code;
        if (!GeoDxfNextCode(h, &code))
            return GEO_RESULT_READ_ERROR;
        if (code == 0 || code == 9)
        {
            // Stepping back lets the caller read the 0 or 9 that ended this record.
            h->pos = at;
            return 0;
        }
        const int index = code >= 0 && code < GEO_DXF_MAX_CODE ? tmpl->index[code] : -1;
        if (index >= 0)
        {
            const GeoDxfField& f = tmpl->fields[index];
            // A single field takes the last occurrence, repeated slots fill in order; only
            // group 1001 is never overwritten, a second one starts the next data block.
            const bool fresh = code != 1001 || used[index] == 0;
            // With three slots, the third value goes to offset + 2 * width; a fourth gets slot 3
            // and is not stored here.
            const int slot = f.slots == 1 ? 0 : used[index];
            if (fresh && slot < f.slots)
            {
                used[index] = uint8_t(used[index] + 1);
                if (!GeoDxfReadValue(h, code, fields + f.offset + slot * f.width))
                    return GEO_RESULT_READ_ERROR;
                if (e && code == 6)
                    e->linetypeAbsent = 0;
                if (e && code == 62)
                    e->colourAbsent = 0;
                continue;
            }
        }
        if (code == 1001)
        {
            // Without an entity a 1001 ends the record and is left for the caller; with one, the
            // xdata reader starts from the 1001 itself.
            if (!e)
            {
                h->pos = at;
                return 0;
            }
            h->pos = at;
            if (GeoDxfReadXdata(h, e) != 0)
                return GEO_RESULT_READ_ERROR;
            continue;
        }
        if (code == 1003 && e && tmpl->stringList)
        {
            if (!appendName(h, e))
                return GEO_RESULT_READ_ERROR;
            continue;
        }
        if (!GeoDxfSkipValue(h, code))
            return GEO_RESULT_READ_ERROR;
    }
}
