// Records of the kernel's DXF R12 handle: the open file, the entities read from it, the
// read filter and the extended data of registered applications.
#pragma once

#include "geokernel/GeoTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Open modes (GeoDxfFile::mode) and open flags of GeoDxfOpen.
enum : int32_t
{
    GEO_DXF_ASCII = 1,
    GEO_DXF_BINARY = 2,
    GEO_DXF_READ = 4,
    GEO_DXF_WRITE = 8,
};

// Entity type codes; a mask is an OR of them.
enum GeoDxfEntityType : int32_t
{
    GEO_DXF_NONE = 0,
    GEO_DXF_POINT = 1,
    GEO_DXF_VERTEX = 2,
    GEO_DXF_LINE = 4,
    GEO_DXF_CIRCLE = 8,
    GEO_DXF_ARC = 16,
    GEO_DXF_TRACE = 32,
    GEO_DXF_SOLID = 64,
    GEO_DXF_POLYLINE = 128,
    GEO_DXF_3DLINE = 256,
    GEO_DXF_3DFACE = 512,
    GEO_DXF_TEXT = 1024,
    GEO_DXF_SHAPE = 2048,
    GEO_DXF_INSERT = 4096,
    GEO_DXF_ATTDEF = 8192,
    GEO_DXF_ATTRIB = 16384,
    GEO_DXF_DIMENSION = 32768,
    GEO_DXF_VIEWPORT = 65536,
};

// The curve types the default filter reads: LINE, CIRCLE, ARC, TRACE, SOLID, POLYLINE,
// 3DLINE, 3DFACE.
constexpr int32_t GEO_DXF_CURVE_MASK = 1020;
// Filter colour that accepts every colour.
constexpr int32_t GEO_DXF_ANY_COLOUR = 15;

// GeoDxfFile::errors bits.
enum : int32_t
{
    GEO_DXF_ERR_NO_TEMPLATE = 1,
    GEO_DXF_ERR_NO_MEMORY = 4,
};

// GeoDxfFile::sectionFlags bits. While reading, 1..8 tell which section positions are
// known; while writing they tell which sections were started, 16..128 which ended.
enum : int32_t
{
    GEO_DXF_HEADER = 1,
    GEO_DXF_TABLES = 2,
    GEO_DXF_BLOCKS = 4,
    GEO_DXF_ENTITIES = 8,
    GEO_DXF_HEADER_END = 16,
    GEO_DXF_TABLES_END = 32,
    GEO_DXF_BLOCKS_END = 64,
    GEO_DXF_ENTITIES_END = 128,
    GEO_DXF_OPEN_TABLE = 256,
    GEO_DXF_WRITE_HANDLES = 512,
    GEO_DXF_OPEN_SEQUENCE = 4096,
};

// Names in the file are limited to 31 characters, texts to 511.
constexpr int GEO_DXF_NAME_SIZE = 32;
constexpr int GEO_DXF_TEXT_SIZE = 512;

struct GeoDxfTemplate;

struct GeoDxfLayerGroup
{
    int32_t code; // 8
    char name[GEO_DXF_NAME_SIZE];
};

// One registered application whose extended data is read with its own template.
struct GeoDxfApp
{
    char name[GEO_DXF_NAME_SIZE];
    GeoDxfTemplate* fields;
};

// One extended-data block: the application's template and the values read with it (the
// first value is the application name, group 1001).
struct GeoDxfXdata
{
    const GeoDxfApp* app;
    unsigned char* values;
};

struct GeoDxfFile
{
    FILE* file;           // write mode only; a read handle holds the whole file in `data`
    unsigned char* data;  // read mode: the file's bytes
    size_t size;          // bytes in data
    size_t pos;           // read position in data
    int32_t mode;         // GEO_DXF_READ or GEO_DXF_WRITE, with GEO_DXF_ASCII or GEO_DXF_BINARY
    int32_t version;      // template version, 11
    int32_t errors;       // GEO_DXF_ERR_* bits
    int32_t readError;    // GEO_RESULT_READ_ERROR after a damaged group, until the next seek
    size_t sectionPos[4]; // HEADER, TABLES, BLOCKS, ENTITIES
    int32_t sectionFlags;
    GeoList* blocks;        // GeoDxfBlockEntry records, built on the first block seek
    GeoList* skipped;       // stream positions of unreadable entities (stored as position + 1)
    GeoDxfLayerGroup layer; // layer of the last entity returned
    GeoList* applications;  // GeoDxfApp records
};

struct GeoDxfBlockEntry
{
    char name[GEO_DXF_NAME_SIZE];
    size_t pos; // just after the block's group 0 "BLOCK"
};

struct GeoDxfEntity
{
    int32_t words[2]; // both -1
    int32_t type;
    uint8_t linetypeAbsent;
    uint8_t colourAbsent;
    uint8_t pooled;             // the record lives in its owner's pool and is released with it
    GeoList* xdata;             // GeoDxfXdata records, or null
    GeoList* sub;               // POLYLINE: VERTEX entities; INSERT: ATTRIB entities; VIEWPORT: layer names
    void* pool;                 // blocks holding the sub-entity records, or null
    const GeoDxfTemplate* tmpl; // the type's template, which lays out `fields`
    unsigned char* fields;      // the template's fields, each as wide as its group code
};

struct GeoDxfFilter
{
    int32_t typeMask;
    char layer[36];        // empty: any layer
    int32_t colour;        // GEO_DXF_ANY_COLOUR: any colour
    GeoList* applications; // names (owned strings) whose extended data stays, or null
    int32_t keepAllApplications;
};
