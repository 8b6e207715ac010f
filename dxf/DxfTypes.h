#pragma once
// Records of the DXF library: the table records, blocks and entities of a DXF drawing
// store, as plain structs that callers fill and receive as copies.
#include "platform/afx/AfxTypes.h"

#include <cstddef>
#include <cstdint>

// Field sizes, terminator included.
constexpr int DXF_NAME_SIZE = 512;
constexpr int DXF_TEXT_SIZE = 32768;
constexpr int DXF_DIMTEXT_SIZE = 1024;
constexpr int DXF_LINE_SIZE = 2048;
constexpr int DXF_LTYPE_ELEMENTS = 30;

// Table kinds; 0 means all four.
enum : int
{
    DXF_TABLE_ALL = 0,
    DXF_TABLE_DIMSTYLE = 4,
    DXF_TABLE_LAYER = 8,
    DXF_TABLE_LTYPE = 16,
    DXF_TABLE_STYLE = 32,
    DXF_TABLE_OTHER = 512,
};

// Section codes of the reader and writer.
enum : int
{
    DXF_SECTION_NONE = 0,
    DXF_SECTION_HEADER = 1,
    DXF_SECTION_TABLES = 4,
    DXF_SECTION_BLOCKS = 8,
    DXF_SECTION_ENTITIES = 16,
    DXF_SECTION_OTHER = 64,
};

// Modes of the find operations.
enum : int
{
    DXF_FIND_FIRST = 1,
    DXF_FIND_LAST = 2,
    DXF_FIND_NEXT = 3,
    DXF_FIND_PREV = 4,
    DXF_FIND_BYNAME = 5,
    DXF_FIND_BYID = 6,
};

// Entity kinds.
enum : int16_t
{
    DXF_LINE = 1,
    DXF_POINT = 2,
    DXF_CIRCLE = 3,
    DXF_ELLIPSE = 5,
    DXF_SPLINE = 6,
    DXF_TEXT = 7,
    DXF_ARC = 8,
    DXF_SOLID = 11,
    DXF_INSERT = 14,
    DXF_POLYLINE = 19,
    DXF_DIMENSION = 23,
    DXF_MTEXT = 28,
    DXF_LEADER = 29,
};

// Entity colours.
constexpr int16_t DXF_COLOR_BYLAYER = 256;
constexpr int16_t DXF_COLOR_BYBLOCK = 0;

struct DXF_POINT3
{
    double x, y, z;
};

struct DXF_VERTEX
{
    double x, y, z;
    double bulge;
};

struct DXF_HEADER
{
    double ltscale;
    double dimasz;
    // What an export writes of its drawing; the writer leaves the extents and limits out
    // while hasExtents is 0.
    int32_t hasExtents;
    DXF_POINT3 extMin, extMax; // the drawing's extents
    DXF_POINT3 limMin, limMax; // its page: the extents with its print areas
    int16_t insUnits;          // $INSUNITS: 0 unitless, 1 inches, 4 millimetres, ...
};

// Every table record starts with its id and name.
struct DXF_TABLE_HEAD
{
    int32_t id;
    char name[DXF_NAME_SIZE];
};

struct DXF_LAYER
{
    int32_t id;
    char name[DXF_NAME_SIZE];
    uint8_t flags;
    int16_t color;
    int32_t ltypeId;
    int16_t lineweight;
    int32_t on;     // 0 off (a negative colour in the file)
    uint8_t noPlot; // 1 when group 290 says the layer is not plotted
};

struct DXF_LTYPE
{
    int32_t id;
    char name[DXF_NAME_SIZE];
    uint8_t flags;
    char description[DXF_NAME_SIZE];
    int16_t count;
    double elements[DXF_LTYPE_ELEMENTS];
    double length;
};

struct DXF_STYLE
{
    int32_t id;
    char name[DXF_NAME_SIZE];
    uint8_t flags;
    uint8_t genFlags; // 2 backwards, 4 upside down
    char font[DXF_NAME_SIZE];
    double oblique;
    double height;
    double width;
    double lastHeight;
};

// The dimension variables kept per style, by group code.
constexpr int DXF_DIM_TEXTS = 5;  // groups 3, 4, 5, 6, 7
constexpr int DXF_DIM_REALS = 15; // groups 40..48, 140, 141, 143, 146, 147, 148
constexpr int DXF_DIM_INTS = 26;  // groups 71 .. 372, 278 included
constexpr int kDxfDimTextCodes[DXF_DIM_TEXTS] = {3, 4, 5, 6, 7};
constexpr int kDxfDimRealCodes[DXF_DIM_REALS] = {40, 41,  42,  43,  44,  45,  46, 47,
                                                 48, 140, 141, 143, 146, 147, 148};
constexpr int kDxfDimIntCodes[DXF_DIM_INTS] = {71,  73,  75,  76,  77,  170, 171, 172, 175,
                                               177, 178, 179, 271, 272, 273, 274, 275, 277,
                                               278, 280, 281, 282, 283, 288, 371, 372};

struct DXF_DIMSTYLE
{
    int32_t id;
    char name[DXF_NAME_SIZE];
    int32_t flags;
    int16_t dimclrd; // group 176
    int32_t styleId;
    char texts[DXF_DIM_TEXTS][DXF_NAME_SIZE];
    double reals[DXF_DIM_REALS];
    int32_t ints[DXF_DIM_INTS];
};

// Overrides of a dimension: the same variables (278 is not overridden), each with its set flag.
struct DXF_DIMVARS
{
    int16_t dimclrd;
    uint8_t dimclrdSet;
    char texts[DXF_DIM_TEXTS][DXF_NAME_SIZE];
    uint8_t textSet[DXF_DIM_TEXTS];
    double reals[DXF_DIM_REALS];
    uint8_t realSet[DXF_DIM_REALS];
    int32_t ints[DXF_DIM_INTS];
    uint8_t intSet[DXF_DIM_INTS];
};

union DXF_TABLE_RECORD
{
    DXF_TABLE_HEAD head;
    DXF_LAYER layer;
    DXF_LTYPE ltype;
    DXF_STYLE style;
    DXF_DIMSTYLE dimstyle;
};

struct DXF_BLOCK
{
    int32_t id;
    char name[DXF_NAME_SIZE];
    char name2[DXF_NAME_SIZE]; // group 3
    uint8_t flags;             // 1 anonymous
    double base[3];
    int32_t layerId;
    int32_t entityCount; // set on copies out of the store
};

struct DXF_ENTITY
{
    int16_t kind;
    int32_t id;
    int32_t layerId;
    int32_t ltypeId; // 0 none
    int32_t erased;
    int16_t color; // 256 by layer, 0 by block, 1..255
    double thickness;
    double ltscale;
    double extrusion[3];
    int16_t lineweight; // -1 when not given
    int32_t blockMember;
    double width; // group 43
    int32_t paperSpace;
    int64_t prevPos; // position of the previous record, -1 for the first
    int64_t endPos;  // position just past this record
};

struct DXF_LINE_DATA
{
    DXF_POINT3 start, end;
};
struct DXF_POINT_DATA
{
    DXF_POINT3 pos;
};
struct DXF_CIRCLE_DATA
{
    DXF_POINT3 centre;
    double radius;
};
struct DXF_ELLIPSE_DATA
{
    DXF_POINT3 centre;
    DXF_POINT3 major; // relative to the centre
    double ratio;
    double start, end;
};
struct DXF_SPLINE_DATA
{
    DXF_POINT3* ctrl;
    int32_t ctrlCount;
    DXF_POINT3* fit;
    int32_t fitCount;
    double* knots;
    int32_t knotCount;
    double* weights;
    int32_t weightCount;
    int16_t flags;
    int16_t degree;
    double knotTol, ctrlTol, fitTol;
    DXF_POINT3 startTangent, endTangent;
};
// TEXT, and MTEXT with its own meaning of some fields (see the reader).
struct DXF_TEXT_DATA
{
    DXF_POINT3 insert;
    double height;
    double rotation;
    double width;
    double oblique;
    uint8_t genFlags;
    uint16_t align; // low byte group 72, high byte group 73
    DXF_POINT3 alignPt;
    int32_t styleId;
    char text[DXF_TEXT_SIZE];
};
struct DXF_ARC_DATA
{
    DXF_POINT3 centre;
    double radius;
    double start, end;
};
struct DXF_SOLID_DATA
{
    DXF_POINT3 corner[4];
};
struct DXF_INSERT_DATA
{
    DXF_POINT3 insert;
    double scale[3];
    double rotation;
    int32_t blockId; // -1 when no block of that name exists
    char blockName[DXF_NAME_SIZE];
};
struct DXF_POLYLINE_DATA
{
    DXF_VERTEX* vertices;
    int32_t count;
    int16_t flags; // 1 closed
    double elevation;
};
struct DXF_DIMENSION_DATA
{
    DXF_POINT3 textMid;  // 11
    DXF_POINT3 clonePt;  // 12
    DXF_POINT3 pt[3];    // 13, 14, 15
    DXF_POINT3 arcPt;    // 16
    double rotation;     // 50
    double textRotation; // 53
    DXF_POINT3 defPt;    // 10
    int32_t blockId;
    char blockName[DXF_NAME_SIZE];
    int32_t dimstyleId;
    char dimstyleName[DXF_NAME_SIZE];
    char text[DXF_DIMTEXT_SIZE];
    int16_t type; // group 70
    DXF_DIMVARS vars;
};
struct DXF_LEADER_DATA
{
    DXF_VERTEX* vertices;
    int32_t count;
    double arrowSize;
    int16_t pathType;
};

// Room for the data of any kind.
union DXF_ENTITY_DATA
{
    DXF_LINE_DATA line;
    DXF_POINT_DATA point;
    DXF_CIRCLE_DATA circle;
    DXF_ELLIPSE_DATA ellipse;
    DXF_SPLINE_DATA spline;
    DXF_TEXT_DATA text;
    DXF_ARC_DATA arc;
    DXF_SOLID_DATA solid;
    DXF_INSERT_DATA insert;
    DXF_POLYLINE_DATA polyline;
    DXF_DIMENSION_DATA dimension;
    DXF_LEADER_DATA leader;
};

// The view a store is drawn through: pixels of the viewport, the drawing point at its
// left-bottom corner and the pixels per drawing unit (scale times zoom).
struct DXF_VIEW
{
    int32_t valid; // the store's valid flag, read only
    int32_t left, top, right, bottom;
    double originX, originY;
    double rightX, topY; // set by DxfSetView
    double scale, zoom;
    double clipLeft, clipBottom, clipRight, clipTop;
    int32_t blackBackground;
    double unitFactor; // divides a width in millimetres into drawing units
    int32_t showLineweights;
    int32_t monochrome;
    int32_t mode; // the callers' own; the plot does not read it
};

// Bytes of the data block of a kind; 0 for an unknown kind.
size_t DxfEntityDataSize(int kind);
