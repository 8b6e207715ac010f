// Field templates of the DXF reader: for each entity type (and each registered application
// of extended data) the groups it keeps, laid out as one flat record in template order,
// every field as wide as the value of its group code.
#pragma once

#include "geokernel/GeoDxfTypes.h"

#include <string_view>

// How the value of a group is held.
enum GeoDxfValueKind : int8_t
{
    GEO_DXF_KIND_OTHER = 0, // no group code of the format: a read error in binary
    GEO_DXF_KIND_STRING,    // names: 32 bytes
    GEO_DXF_KIND_TEXT,      // group 1 and the 1004 chunk: 512 bytes
    GEO_DXF_KIND_REAL,      // 8 bytes
    GEO_DXF_KIND_INT,       // 16 bits in binary; 4 bytes
    GEO_DXF_KIND_POSITION,  // stream position of a sub-entity stretch (no group code)
    GEO_DXF_KIND_INT32,     // 32 bits in binary; 4 bytes
    GEO_DXF_KIND_INT64,     // 64 bits in binary; 8 bytes
    GEO_DXF_KIND_BOOL,      // 1 byte in binary; 4 bytes
    GEO_DXF_KIND_CHUNK,     // binary data: a length byte and the bytes in binary, hex digits in ASCII
};

// Group codes a template can look up directly.
constexpr int GEO_DXF_MAX_CODE = 1080;

constexpr bool GeoDxfIn(int code, int first, int last)
{
    return code >= first && code <= last;
}

// Every group code range of the format, so that a binary file can be walked group by group.
constexpr GeoDxfValueKind GeoDxfKindOfCode(int code)
{
    if (code == 1 || code == 1004)
        return code == 1 ? GEO_DXF_KIND_TEXT : GEO_DXF_KIND_CHUNK;
    if (GeoDxfIn(code, 310, 319))
        return GEO_DXF_KIND_CHUNK;
    if (GeoDxfIn(code, 0, 9) || code == 100 || code == 102 || code == 105 || GeoDxfIn(code, 300, 309) ||
        GeoDxfIn(code, 320, 369) || GeoDxfIn(code, 390, 399) || GeoDxfIn(code, 410, 419) ||
        GeoDxfIn(code, 430, 439) || GeoDxfIn(code, 470, 481) || GeoDxfIn(code, 999, 1009))
        return GEO_DXF_KIND_STRING;
    if (GeoDxfIn(code, 10, 59) || GeoDxfIn(code, 110, 149) || GeoDxfIn(code, 210, 239) ||
        GeoDxfIn(code, 460, 469) || GeoDxfIn(code, 1010, 1059))
        return GEO_DXF_KIND_REAL;
    if (GeoDxfIn(code, 60, 79) || GeoDxfIn(code, 170, 179) || GeoDxfIn(code, 270, 289) ||
        GeoDxfIn(code, 370, 389) || GeoDxfIn(code, 400, 409) || GeoDxfIn(code, 1060, 1070))
        return GEO_DXF_KIND_INT;
    if (GeoDxfIn(code, 90, 99) || GeoDxfIn(code, 420, 429) || GeoDxfIn(code, 440, 459) || code == 1071)
        return GEO_DXF_KIND_INT32;
    if (GeoDxfIn(code, 160, 169))
        return GEO_DXF_KIND_INT64;
    if (GeoDxfIn(code, 290, 299))
        return GEO_DXF_KIND_BOOL;
    return GEO_DXF_KIND_OTHER;
}

namespace geo_detail
{
struct DxfKindTable
{
    GeoDxfValueKind kinds[GEO_DXF_MAX_CODE];
};
constexpr DxfKindTable MakeDxfKindTable()
{
    DxfKindTable t{};
    for (int c = 0; c < GEO_DXF_MAX_CODE; ++c)
        t.kinds[c] = GeoDxfKindOfCode(c);
    return t;
}
inline constexpr DxfKindTable g_dxfKinds = MakeDxfKindTable();
} // namespace geo_detail

// The value kind of a group code (the reader's inner loops ask for every group).
inline GeoDxfValueKind GeoDxfCodeKind(int code)
{
    return code >= 0 && code < GEO_DXF_MAX_CODE ? geo_detail::g_dxfKinds.kinds[code] : GEO_DXF_KIND_OTHER;
}
// Bytes of one value of the kind in a field record.
int GeoDxfKindWidth(int kind);

constexpr int GEO_DXF_MAX_FIELDS = 64;
// Template marker of the sub-entity stretch position.
constexpr int GEO_DXF_CODE_POSITION = -2;

struct GeoDxfField
{
    int16_t code;
    int8_t kind;
    uint8_t slots; // occurrences of the code that get their own slot, in order of appearance
    int16_t width; // bytes of one slot
    int32_t offset;
};

struct GeoDxfTemplate
{
    int32_t type;
    int32_t fieldCount;
    int32_t size;           // bytes of the field record
    int32_t positionOffset; // offset of the sub-entity stretch position, or -1
    bool stringList;        // group 1003 strings go to the entity's sub list
    GeoDxfField fields[GEO_DXF_MAX_FIELDS];
    int16_t index[GEO_DXF_MAX_CODE]; // code -> field, -1 for none
    unsigned char* defaults;         // the field record as a new record starts
};

// The template of an entity name (exact, case included), or null.
const GeoDxfTemplate* GeoDxfTemplateFind(std::string_view name);
const GeoDxfTemplate* GeoDxfTemplateOfType(int32_t type);

// A heap template for the extended data of one application: group 1001 first, then the
// given codes (a code given again gets a further slot). Null when the codes do not fit.
GeoDxfTemplate* GeoDxfTemplateNewXdata(const int* codes, int count);
void GeoDxfTemplateFree(GeoDxfTemplate* tmpl);

// The slot of a code in a record laid out by the template, or null.
unsigned char* GeoDxfTemplateSlot(const GeoDxfTemplate* tmpl, unsigned char* fields, int code, int slot);
const unsigned char* GeoDxfTemplateSlot(const GeoDxfTemplate* tmpl, const unsigned char* fields, int code,
                                        int slot);
int GeoDxfTemplateSlots(const GeoDxfTemplate* tmpl, int code);
// Offset of the code's first slot, or -1.
int GeoDxfTemplateOffset(const GeoDxfTemplate* tmpl, int code);

// Typed readers of a field record: 0, 0.0 or "" when the template has no such slot.
double GeoDxfFieldReal(const GeoDxfTemplate* tmpl, const unsigned char* fields, int code, int slot);
int32_t GeoDxfFieldInt(const GeoDxfTemplate* tmpl, const unsigned char* fields, int code, int slot);
const char* GeoDxfFieldString(const GeoDxfTemplate* tmpl, const unsigned char* fields, int code, int slot);
