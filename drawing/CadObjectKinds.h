#pragma once
// The one table of entity kinds: every operation that differs by kind reads its row here
// instead of switching over the tag. Later kinds fill their row's data factory; the object
// record adds its columns (record sizes, read and write of the kind's body) here too.
#include "platform/afx/AfxTypes.h"

#include <cstdint>
#include <memory>

class CCadObjectData;

enum CadObjectType : std::int16_t
{
    CAD_OBJ_EMPTY = 0,
    CAD_OBJ_LINE = 1,
    CAD_OBJ_CONSTRUCTION_LINE = 2,
    CAD_OBJ_RAY = 3,
    CAD_OBJ_ARC = 4,
    CAD_OBJ_CIRCLE = 5,
    CAD_OBJ_POLYLINE = 6,
    CAD_OBJ_SPLINE = 7,
    CAD_OBJ_ELLIPSE = 8,
    CAD_OBJ_ELLIPTICAL_ARC = 9,
    CAD_OBJ_POINT = 10,
    CAD_OBJ_SMART_SHAPE = 11,
    CAD_OBJ_REGION = 12,
    CAD_OBJ_TEXT = 13,
    CAD_OBJ_PATH_TEXT = 14,
    CAD_OBJ_RICH_TEXT = 15,
    CAD_OBJ_RASTER = 16,
    CAD_OBJ_DIM_LINEAR = 17,
    CAD_OBJ_DIM_ARC_LENGTH = 18,
    CAD_OBJ_DIM_ORDINATE = 19,
    CAD_OBJ_DIM_ANGULAR = 20,
    CAD_OBJ_DIM_RADIAL = 21,
    CAD_OBJ_TOLERANCE_FRAME = 22,
    CAD_OBJ_LEADER = 23,
    CAD_OBJ_UNUSED = 24,
    CAD_OBJ_BLOCK_INSERT = 25,
    CAD_OBJ_ATTRIBUTE = 26,
    CAD_OBJ_XREF = 27,
    CAD_OBJ_PRINT_AREA = 28,
};

inline constexpr int kCadObjectKindCount = 29;

// How IsClosed decides for a kind.
enum class CadClosedRule : std::uint8_t
{
    Never,
    Always,
    SplineData, // the spline record's closed flag, else the kernel's test
    ByEnds,     // end points within the global tolerance, else the kernel's test
};

// What GetLength measures.
enum class CadLengthRule : std::uint8_t
{
    Zero,
    Circle,        // 2 pi r
    KindData,      // the value the kind's record keeps
    SecondSegment, // the second segment of the own curve
    Curve,         // the curve that stands for the entity
};

// What GetArea measures.
enum class CadAreaRule : std::uint8_t
{
    Zero,
    Contour, // absolute contour area of the curve that stands for the entity
    Circle,  // pi r^2
    Region,  // outline minus inner contours
};

using CadDataFactory = std::unique_ptr<CCadObjectData> (*)();

// The per-kind tables outside this one (drawgeom/KindTables.h lists them); a kind names in
// noRows the tables it has no row in, and a check holds every table to it.
enum class CadKindTable : std::uint32_t
{
    RecordBody = 1u << 0,
    Draw = 1u << 1,
    HitTest = 1u << 2,
    Move = 1u << 3,
    Rotate = 1u << 4,
    Mirror = 1u << 5,
    Scale = 1u << 6,
    ScaleXY = 1u << 7,
    Affine = 1u << 8,
    Grips = 1u << 9,
    Type2Grips = 1u << 10,
    MoveGrip = 1u << 11,
    Type2Drag = 1u << 12,
    VertexMove = 1u << 13,
    Offset = 1u << 14,
    OffsetByCurve = 1u << 15,
    Explode = 1u << 16,
    Divide = 1u << 17,
    Fillet = 1u << 18,
    Geos = 1u << 19,
    Extrude = 1u << 20,
    Snaps = 1u << 21,
    Tracking = 1u << 22,
    Type2Tracking = 1u << 23,
};

constexpr std::uint32_t operator|(CadKindTable a, CadKindTable b)
{
    return static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b);
}
constexpr std::uint32_t operator|(std::uint32_t a, CadKindTable b)
{
    return a | static_cast<std::uint32_t>(b);
}

struct CadObjectKind
{
    std::int16_t tag;
    UINT nameId;        // string id of the display name; 0: none
    std::uint32_t mask; // bit of IsTypeInMask; 0: never in a mask
    bool hasCurve;      // the kind keeps a kernel curve
    bool plainCurve;    // IsPlainCurveType
    bool derivedCurve;  // the curve standing for it is built from the own curve
    bool canTrim;
    CadClosedRule closed;
    CadLengthRule length;
    CadAreaRule area;
    CadDataFactory makeData; // the kind's empty data record; null: a kind without one
    bool drawsDerived;       // drawn by its derived curve, built when missing
    bool pixelLine;          // an entity one pixel wide or high is drawn as one line
    std::uint32_t noRows;    // CadKindTable bits of the tables without a row for the kind
    const char* name;        // the kind's name in the code's messages
};

// Whether a kind says it has no row in a table.
inline bool HasNoRow(const CadObjectKind& k, CadKindTable t)
{
    return (k.noRows & static_cast<std::uint32_t>(t)) != 0;
}

// The row of a tag, or null for a tag outside 0..28.
const CadObjectKind* FindCadObjectKind(int type);
