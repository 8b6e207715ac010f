/*
 * Turns lists of group codes into record layouts, so that an entity's values can sit in one flat
 * byte buffer and be found by code and slot. Built-in layouts come from a constant table and are
 * built together on the first lookup by name or type; layouts for extended data are built on
 * request and belong to the caller. Both go through the same two steps: layOut assigns fields,
 * slots and offsets, then fillDefaults writes the initial record into a buffer of the resulting
 * size. The accessors at the end take a layout plus a buffer arranged by it, and answer a missing
 * code with a neutral value instead of failing.
 */
#include "geokernel/GeoDxfTemplate.h"

#include "geokernel/GeoMemory.h"

#include <array>
#include <cstring>
#include <vector>

// Width of one slot in memory, not in the file: a 16-bit binary integer is widened to 4 bytes by
// GeoDxfReadValue, and a chunk is kept as hex text. The two must agree, or a read would run into
// the next slot.
int GeoDxfKindWidth(int kind)
{
    switch (kind)
    {
    case GEO_DXF_KIND_STRING:
        return GEO_DXF_NAME_SIZE;
    case GEO_DXF_KIND_TEXT:
        return GEO_DXF_TEXT_SIZE;
    case GEO_DXF_KIND_REAL:
    case GEO_DXF_KIND_POSITION:
        return 8;
    case GEO_DXF_KIND_INT:
    case GEO_DXF_KIND_INT32:
    case GEO_DXF_KIND_BOOL:
        return 4;
    case GEO_DXF_KIND_INT64:
        return 8;
    case GEO_DXF_KIND_CHUNK:
        return GEO_DXF_TEXT_SIZE;
    default:
        return 0;
    }
}

namespace
{

// Markers in a template description.
constexpr int16_t ONE_BEGIN = -10; // fields up to ONE_END default to one
constexpr int16_t ONE_END = -11;
constexpr int16_t STRING_LIST = -3;
constexpr int16_t END = -99;

// One row per entity. The list must contain END within its 80 places, since the unused tail is
// zero and would otherwise be read as group code 0.
struct Description
{
    int32_t type;
    const char* name;
    int16_t codes[80];
};

// The groups every entity keeps come first; each entity's own groups follow.
#define COMMON 8, 5, 6, 39, 62, 67, 210, 220, 230
const Description kDescriptions[] = {
    {GEO_DXF_POINT, "POINT", {COMMON, 10, 20, 30, 50, END}},
    {GEO_DXF_VERTEX, "VERTEX", {COMMON, 10, 20, 30, 40, 41, 42, 70, 71, 72, 73, 74, 50, END}},
    {GEO_DXF_LINE, "LINE", {COMMON, 10, 20, 30, 11, 21, 31, END}},
    {GEO_DXF_CIRCLE, "CIRCLE", {COMMON, 10, 20, 30, 40, END}},
    {GEO_DXF_ARC, "ARC", {COMMON, 10, 20, 30, 40, 50, 51, END}},
    {GEO_DXF_TRACE, "TRACE", {COMMON, 10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33, END}},
    {GEO_DXF_SOLID, "SOLID", {COMMON, 10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33, END}},
    {GEO_DXF_POLYLINE,
     "POLYLINE",
     {COMMON, 66, 10, 20, 30, 70, 40, 41, 71, 72, 73, 74, 75, GEO_DXF_CODE_POSITION, END}},
    {GEO_DXF_3DLINE, "3DLINE", {COMMON, 10, 20, 30, 11, 21, 31, END}},
    {GEO_DXF_3DFACE, "3DFACE", {COMMON, 10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33, 70, END}},
    {GEO_DXF_TEXT,
     "TEXT",
     {COMMON, 10, 20, 30, 40, 1, 50, ONE_BEGIN, 41, ONE_END, 51, 7, 71, 72, 73, 11, 21, 31, END}},
    {GEO_DXF_SHAPE, "SHAPE", {COMMON, 10, 20, 30, 40, 2, 50, ONE_BEGIN, 41, ONE_END, 51, END}},
    {GEO_DXF_INSERT,
     "INSERT",
     {COMMON, 66, 2, 10, 20, 30, ONE_BEGIN, 41, 42, 43, ONE_END, 50, 70, 71, 44, 45, GEO_DXF_CODE_POSITION,
      END}},
    {GEO_DXF_ATTDEF, "ATTDEF", {COMMON, 10,      20, 30, 40, 1,  3,  2,  70, 73, 50, ONE_BEGIN,
                                41,     ONE_END, 51, 7,  71, 72, 74, 11, 21, 31, END}},
    {GEO_DXF_ATTRIB, "ATTRIB", {COMMON, 10,      20, 30, 40, 1,  2,  70, 73, 50, ONE_BEGIN,
                                41,     ONE_END, 51, 7,  71, 72, 74, 11, 21, 31, END}},
    {GEO_DXF_DIMENSION, "DIMENSION", {COMMON, 2,  3,  10, 20, 30, 11, 21, 31, 12, 22, 32, 70, 1,  13, 23,
                                      33,     14, 24, 34, 15, 25, 35, 16, 26, 36, 40, 50, 51, 52, 53, END}},
    // The viewport's own extended data: a repeated code fills its slots in order.
    {GEO_DXF_VIEWPORT,
     "VIEWPORT",
     {COMMON, 10,   20,   30,   40,   41,   69,   68,   1001, 1000, 1002,        1070, 1010, 1020, 1030, 1010,
      1020,   1030, 1040, 1040, 1040, 1040, 1040, 1040, 1040, 1070, 1070,        1070, 1070, 1070, 1070, 1070,
      1070,   1040, 1040, 1040, 1040, 1040, 1040, 1040, 1070, 1002, STRING_LIST, 1002, 1002, END}},
};
#undef COMMON
constexpr int kTemplateCount = sizeof(kDescriptions) / sizeof(kDescriptions[0]);

// Writes slot 0 only, and does nothing when the layout lacks the code, so fillDefaults can set 62
// without checking for it first. Fields that are not real receive a 4-byte integer.
void setDefault(GeoDxfTemplate& t, int code, double value)
{
    unsigned char* slot = GeoDxfTemplateSlot(&t, t.defaults, code, 0);
    if (!slot)
        return;
    if (t.fields[t.index[code]].kind == GEO_DXF_KIND_REAL)
    {
        std::memcpy(slot, &value, sizeof value);
    }
    else
    {
        const int32_t v = int32_t(value);
        std::memcpy(slot, &v, sizeof v);
    }
}

// Lays out the fields; the defaults buffer is sized afterwards by the caller.
bool layOut(GeoDxfTemplate& t, const int16_t* codes, int count, std::vector<int>& ones)
{
    t.fieldCount = 0;
    t.positionOffset = -1;
    t.stringList = false;
    // All bytes 0xff make every entry -1, the mark for a code without a field.
    std::memset(t.index, 0xff, sizeof t.index);
    bool one = false;
    int offset = 0;
    for (int i = 0; i < count && codes[i] != END; ++i)
    {
        const int code = codes[i];
        if (code == ONE_BEGIN || code == ONE_END)
        {
            one = code == ONE_BEGIN;
            continue;
        }
        if (code == STRING_LIST)
        {
            t.stringList = true;
            continue;
        }
        // A repeated code adds a slot to its existing field instead of a new field. In VIEWPORT
        // 1010 is listed twice, so it ends as one field with slots 0 and 1.
        if (code >= 0 && code < GEO_DXF_MAX_CODE && t.index[code] >= 0)
        {
            ++t.fields[t.index[code]].slots;
            continue;
        }
        if (t.fieldCount == GEO_DXF_MAX_FIELDS)
            return false;
        GeoDxfField& f = t.fields[t.fieldCount];
        f.code = int16_t(code);
        f.kind = code == GEO_DXF_CODE_POSITION ? GEO_DXF_KIND_POSITION : GeoDxfCodeKind(code);
        if (f.kind == GEO_DXF_KIND_OTHER || (code >= GEO_DXF_MAX_CODE && code != GEO_DXF_CODE_POSITION))
            return false;
        f.slots = 1;
        f.width = int16_t(GeoDxfKindWidth(f.kind));
        // A negative code cannot index the table, so such a field is not reachable through
        // GeoDxfTemplateSlot; the position field is found through positionOffset.
        if (code >= 0)
            t.index[code] = int16_t(t.fieldCount);
        if (one)
            ones.push_back(code);
        ++t.fieldCount;
    }
    // Offsets after the slot counts are known; every field starts 8-aligned.
    for (int i = 0; i < t.fieldCount; ++i)
    {
        GeoDxfField& f = t.fields[i];
        f.offset = offset;
        if (f.kind == GEO_DXF_KIND_POSITION)
            t.positionOffset = offset;
        // Rounds up to a multiple of 8: three 4-byte slots take 12 bytes, and (12 + 7) & ~7 gives
        // 16, while 16 stays 16.
        offset += (GeoDxfKindWidth(f.kind) * f.slots + 7) & ~7;
    }
    t.size = offset;
    return true;
}

// Needs t.size from layOut and a defaults buffer of at least that size. The clearing comes first
// because the later steps overwrite single slots; strings thereby start out empty.
void fillDefaults(GeoDxfTemplate& t, const std::vector<int>& ones)
{
    std::memset(t.defaults, 0, size_t(t.size));
    for (int code : ones)
        setDefault(t, code, 1.0);
    setDefault(t, 62, 256);
    if (t.type == GEO_DXF_POLYLINE)
        setDefault(t, 66, 1);
    if (t.type == GEO_DXF_POLYLINE || t.type == GEO_DXF_VERTEX)
    {
        // Minus one keeps an unset value distinct from an explicit 0.
        setDefault(t, 40, -1.0);
        setDefault(t, 41, -1.0);
    }
    if (t.positionOffset >= 0)
    {
        // Zero is a possible byte position, so "no position" is stored as a 64-bit -1.
        const int64_t none = -1;
        std::memcpy(t.defaults + t.positionOffset, &none, sizeof none);
    }
}

// Each item's defaults pointer refers to the vector of the same index in storage, so the two
// arrays must live together; a copied object would still point into the source's buffers.
struct Templates
{
    GeoDxfTemplate items[kTemplateCount];
    std::vector<unsigned char> storage[kTemplateCount];

    Templates()
    {
        for (int i = 0; i < kTemplateCount; ++i)
        {
            GeoDxfTemplate& t = items[i];
            t.type = kDescriptions[i].type;
            std::vector<int> ones;
            layOut(t, kDescriptions[i].codes, 80, ones);
            storage[i].resize(size_t(t.size));
            t.defaults = storage[i].data();
            fillDefaults(t, ones);
        }
    }
};

// Built once, on the first call, and kept until the program ends, so pointers handed out by the
// lookups stay valid.
const Templates& templates()
{
    static const Templates all;
    return all;
}

} // namespace

// The match is exact and case-sensitive. Items and descriptions share their index, which is why a
// hit in one selects from the other.
const GeoDxfTemplate* GeoDxfTemplateFind(std::string_view name)
{
    const Templates& all = templates();
    for (int i = 0; i < kTemplateCount; ++i)
        if (name == kDescriptions[i].name)
            return &all.items[i];
    return nullptr;
}

const GeoDxfTemplate* GeoDxfTemplateOfType(int32_t type)
{
    const Templates& all = templates();
    for (int i = 0; i < kTemplateCount; ++i)
        if (all.items[i].type == type)
            return &all.items[i];
    return nullptr;
}

// Builds a layout from codes of 1000 and up, with 1001 put in front and therefore refused in the
// input. Codes 1070, 1040, 1040 become the list 1001, 1070, 1040, 1040, END: three fields, the
// last with two slots. The result must be released with GeoDxfTemplateFree.
GeoDxfTemplate* GeoDxfTemplateNewXdata(const int* codes, int count)
{
    if (count < 0 || count > 200)
        return nullptr;
    // Room for the 200 codes allowed, the leading 1001 and END.
    int16_t list[202];
    list[0] = 1001;
    for (int i = 0; i < count; ++i)
    {
        if (codes[i] < 1000 || codes[i] >= GEO_DXF_MAX_CODE || codes[i] == 1001)
            return nullptr;
        list[i + 1] = int16_t(codes[i]);
    }
    list[count + 1] = END;
    auto* t = static_cast<GeoDxfTemplate*>(GeoAlloc(sizeof(GeoDxfTemplate)));
    if (!t)
        return nullptr;
    t->type = GEO_DXF_NONE;
    t->defaults = nullptr;
    std::vector<int> ones;
    // The allocation must come second, as layOut computes the size. Whichever half fails, no
    // defaults buffer exists yet, so only the template itself is released.
    if (!layOut(*t, list, count + 2, ones) ||
        !(t->defaults = static_cast<unsigned char*>(GeoAlloc(size_t(t->size)))))
    {
        GeoFree(t);
        return nullptr;
    }
    fillDefaults(*t, ones);
    return t;
}

// Only for templates from GeoDxfTemplateNewXdata; the built-in ones keep their defaults in vectors
// and are not separate allocations.
void GeoDxfTemplateFree(GeoDxfTemplate* tmpl)
{
    if (!tmpl)
        return;
    GeoFree(tmpl->defaults);
    GeoFree(tmpl);
}

// The buffer may be the template's own defaults or any other record with the same layout. Slots of
// a field lie back to back, so slot 1 of a real starts 8 bytes after slot 0.
unsigned char* GeoDxfTemplateSlot(const GeoDxfTemplate* tmpl, unsigned char* fields, int code, int slot)
{
    if (!tmpl || !fields || code < 0 || code >= GEO_DXF_MAX_CODE || tmpl->index[code] < 0)
        return nullptr;
    const GeoDxfField& f = tmpl->fields[tmpl->index[code]];
    if (slot < 0 || slot >= f.slots)
        return nullptr;
    return fields + f.offset + slot * GeoDxfKindWidth(f.kind);
}

const unsigned char* GeoDxfTemplateSlot(const GeoDxfTemplate* tmpl, const unsigned char* fields, int code,
                                        int slot)
{
    // The cast selects the overload above; without it this function would call itself forever.
    // Only an address is computed, and it is returned as const again.
    return GeoDxfTemplateSlot(tmpl, const_cast<unsigned char*>(fields), code, slot);
}

int GeoDxfTemplateSlots(const GeoDxfTemplate* tmpl, int code)
{
    if (!tmpl || code < 0 || code >= GEO_DXF_MAX_CODE || tmpl->index[code] < 0)
        return 0;
    return tmpl->fields[tmpl->index[code]].slots;
}

double GeoDxfFieldReal(const GeoDxfTemplate* tmpl, const unsigned char* fields, int code, int slot)
{
    const unsigned char* p = GeoDxfTemplateSlot(tmpl, fields, code, slot);
    double v = 0.0;
    if (p && tmpl->fields[tmpl->index[code]].kind == GEO_DXF_KIND_REAL)
        std::memcpy(&v, p, sizeof v);
    return v;
}

int32_t GeoDxfFieldInt(const GeoDxfTemplate* tmpl, const unsigned char* fields, int code, int slot)
{
    const unsigned char* p = GeoDxfTemplateSlot(tmpl, fields, code, slot);
    int32_t v = 0;
    // The index is consulted only when a slot was found, because an out-of-range code would read
    // outside the table.
    const int kind = p ? int(tmpl->fields[tmpl->index[code]].kind) : int(GEO_DXF_KIND_OTHER);
    if (kind == GEO_DXF_KIND_INT || kind == GEO_DXF_KIND_INT32 || kind == GEO_DXF_KIND_BOOL)
        std::memcpy(&v, p, sizeof v);
    return v;
}

// Returns a pointer into the record, not a copy, so it lives no longer than the buffer. An absent
// code, a bad slot or a field that holds no text gives an empty string, never null.
const char* GeoDxfFieldString(const GeoDxfTemplate* tmpl, const unsigned char* fields, int code, int slot)
{
    const unsigned char* p = GeoDxfTemplateSlot(tmpl, fields, code, slot);
    if (!p)
        return "";
    const int kind = tmpl->fields[tmpl->index[code]].kind;
    if (kind != GEO_DXF_KIND_STRING && kind != GEO_DXF_KIND_TEXT && kind != GEO_DXF_KIND_CHUNK)
        return "";
    return reinterpret_cast<const char*>(p);
}

// Offset of slot 0. A missing code gives -1, because 0 is the valid offset of the first field.
int GeoDxfTemplateOffset(const GeoDxfTemplate* tmpl, int code)
{
    if (!tmpl || code < 0 || code >= GEO_DXF_MAX_CODE || tmpl->index[code] < 0)
        return -1;
    return tmpl->fields[tmpl->index[code]].offset;
}
