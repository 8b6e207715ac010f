// Field templates of the DXF reader: for each entity type (and each registered application
// of extended data) the groups it keeps, laid out as one flat record in template order,
// every field as wide as the value of its group code.
#pragma once

#include "geokernel/GeoDxfTypes.h"

#include <string_view>

// How the value of a group is held.
enum GeoDxfValueKind : int8_t
{
    GEO_DXF_KIND_OTHER = 0, // skipped as a string in ASCII, a read error in binary
    GEO_DXF_KIND_STRING,    // names: 32 bytes
    GEO_DXF_KIND_TEXT,      // group 1 and the 1004 chunk: 512 bytes
    GEO_DXF_KIND_REAL,      // 8 bytes
    GEO_DXF_KIND_INT,       // 4 bytes
    GEO_DXF_KIND_POSITION,  // stream position of a sub-entity stretch (no group code)
};

// Group codes a template can look up directly.
constexpr int GEO_DXF_MAX_CODE = 1080;

constexpr GeoDxfValueKind GeoDxfKindOfCode(int code)
{
    if (code == 1 || code == 1004)
        return GEO_DXF_KIND_TEXT;
    if ((code >= 0 && code <= 9) || (code >= 999 && code <= 1009))
        return GEO_DXF_KIND_STRING;
    if ((code >= 10 && code <= 59) || (code >= 210 && code <= 239) || (code >= 1010 && code <= 1059))
        return GEO_DXF_KIND_REAL;
    if ((code >= 60 && code <= 79) || (code >= 1060 && code <= 1079))
        return GEO_DXF_KIND_INT;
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
