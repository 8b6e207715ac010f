// Plain records of the geometry kernel. Every record is a trivially copyable aggregate
// allocated with GeoAlloc and released by the free routine of its kind.
#pragma once

#include <cstdint>

enum GeoCurveType : int32_t
{
    GEO_LINE = 0,
    GEO_ARC = 1,
    GEO_POLYLINE = 2,
    GEO_CONIC = 3,
    GEO_SPLINE = 4,
    GEO_SPLINE_B = 5,
    GEO_CORNER = 6,
};

// Integer result codes shared by the intersection and list routines.
enum GeoResultCode : int
{
    GEO_RESULT_UNHANDLED = -1,
    GEO_RESULT_WRONG_TYPE = -4,
    GEO_RESULT_SAME_CURVE = -25,
    GEO_RESULT_READ_ERROR = -1001,
};

struct GeoPoint
{
    double x;
    double y;
};

struct GeoBox
{
    double xmin;
    double ymin;
    double xmax;
    double ymax;
};

struct GeoParam
{
    double t;
    int32_t index;
    int32_t spare;
};

// type and user share one word: 80 bytes, one allocation size class below 88
struct GeoCurve
{
    int32_t type;
    int32_t user;
    void* data;
    GeoBox box;
    GeoParam start;
    GeoParam end;
};
static_assert(sizeof(void*) != 8 || sizeof(GeoCurve) == 80, "a curve record fills its allocation class");

struct GeoLineData
{
    GeoPoint p1;
    GeoPoint p2;
};

struct GeoArcData
{
    GeoPoint p1;
    double bulge;
    GeoPoint p2;
    uint8_t degenerate;
};

struct GeoVertex
{
    double x;
    double y;
    double bulge;
};

struct GeoList;

// One vertex block of a polyline. Continuation blocks on `more` are records of the
// same kind whose own `more` stays null.
struct GeoPolylineData
{
    GeoVertex* vertices;
    int32_t count;
    int32_t capacity;
    GeoList* more;
};

// One arc or straight segment: start point, bulge, end point.
struct GeoBulgeSegment
{
    double x0;
    double y0;
    double bulge;
    double x1;
    double y1;
};

struct GeoSplineBreak
{
    double curvature;
    double t;
    int32_t span;
};

struct GeoSplineData
{
    double* points; // n x 3 homogeneous (w*x, w*y, w)
    double* knots;  // n + k
    GeoSplineBreak* breaks;
    double offset;
    int32_t n;
    int32_t k;
    int32_t breakCount; // -1 until computed
};

struct GeoCornerData
{
    GeoPoint point;
    GeoPoint tangentIn;
    GeoPoint tangentOut;
};

// (x, y) -> (a*x + b*y + c, d*x + e*y + f)
struct GeoMatrix
{
    double a;
    double b;
    double c;
    double d;
    double e;
    double f;
};

struct GeoListNode
{
    GeoListNode* prev;
    GeoListNode* next;
    void* data;
};

struct GeoList
{
    GeoListNode* first;
    GeoListNode* last;
    int32_t count;
};

// A root of a polynomial: parameter and multiplicity (1 simple, 2 double, ...).
struct GeoRoot
{
    double t;
    int32_t multiplicity;
};

// An extreme of a rational scalar function on a piece.
struct GeoExtreme
{
    double t;
    int32_t index;
    double value;
    int32_t kind; // 0 plain, 1 / -1 maximum / minimum found by Newton, 2 end
};

// Highest B-spline order the kernel evaluates (working tables live on the stack).
constexpr int GEO_MAX_ORDER = 32;
