/*
 * Hands out and releases memory for the kernel's records, and builds, copies and frees curves
 * along with the data they own. A block comes from the record pool when the pool can supply it and
 * otherwise from malloc, so resizing first has to ask which of the two owns it. A curve's type
 * tells which kind of record its data pointer holds, and the copy and free routines switch on it
 * alike. Copies are deep, and when an allocation fails midway the parts already built are released
 * and null is returned. The matrix helpers at the end treat a GeoMatrix as two rows, a b c and d e
 * f, applied to a point.
 */
#include "geokernel/GeoMemory.h"

#include "geokernel/GeoList.h"
#include "geokernel/GeoRecordPool.h"
#include "geokernel/GeoTolerance.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

void* GeoAllocSlow(size_t size)
{
    // GeoAlloc has already made this substitution, but this function is also declared in the
    // header and can be called directly.
    if (size == 0)
        size = 32;
    if (void* block = GeoPoolAlloc(size))
        return block;
    return std::malloc(size);
}

// Resizes a block from either source. On failure the result is null and the old block stays valid
// and still belongs to the caller. A null block makes this a plain allocation.
void* GeoRealloc(void* block, size_t size)
{
    if (size == 0)
        size = 32;
    if (!block)
        return GeoAlloc(size);
    // A block the pool does not own came from malloc, so realloc may resize it, but a pool block
    // must never reach realloc.
    if (!GeoPoolOwns(block))
        return std::realloc(block, size);
    const size_t room = GeoPoolBlockSize(block);
    // A pool block stays where it is if the new size fits and wastes less than 16 bytes. With a
    // room of 64, sizes 49 to 64 keep the block, while 48 moves to a new one and 65 has to.
    if (size <= room && size + 16 > room)
        return block;
    void* moved = GeoAlloc(size);
    if (!moved)
        return nullptr;
    // Copies the smaller of the two sizes, so that neither the old block is read nor the new one
    // written past its end.
    std::memcpy(moved, block, size < room ? size : room);
    GeoPoolFree(block);
    return moved;
}

void GeoParamSet(double t, int32_t index, int32_t spare, GeoParam* out)
{
    out->t = t;
    out->index = index;
    out->spare = spare;
}

// The record is uninitialised. Callers must set every field, above all data, before GeoCurveFree
// may see it.
GeoCurve* GeoCurveAlloc()
{
    return static_cast<GeoCurve*>(GeoAlloc(sizeof(GeoCurve)));
}

GeoCurve* GeoCurveNew()
{
    GeoCurve* c = GeoCurveAlloc();
    if (!c)
        return nullptr;
    // Clearing the record leaves data null, so a new curve can be freed or copied before any data
    // is attached.
    std::memset(c, 0, sizeof(*c));
    c->type = GEO_LINE;
    return c;
}

// Frees a block, the further blocks listed in its more field, and their vertices. The listed
// blocks go before the list itself, because the list is the way to reach them.
void GeoPolylineDataFreeAll(GeoPolylineData* data)
{
    if (!data)
        return;
    if (data->more)
    {
        GeoListNode* node = GeoListFirst(data->more);
        while (node)
        {
            auto* block = static_cast<GeoPolylineData*>(GeoNodeData(node));
            node = GeoNodeNext(node);
            GeoPolylineDataFreeAll(block);
        }
        GeoListDelete(data->more);
    }
    GeoFree(data->vertices);
    GeoFree(data);
}

void GeoSplineDataFree(GeoSplineData* data)
{
    if (!data)
        return;
    GeoFree(data->points);
    GeoFree(data->knots);
    GeoFree(data->breaks);
    GeoFree(data);
}

// Releases the data but keeps the curve record. The type must still be the one the data was made
// for, so change it only after this call. Types without a case of their own are taken as splines.
void GeoCurveFreeData(GeoCurve* curve)
{
    if (!curve || !curve->data)
        return;
    switch (curve->type)
    {
    case GEO_LINE:
    case GEO_ARC:
    case GEO_CORNER:
        GeoFree(curve->data);
        break;
    case GEO_POLYLINE:
        GeoPolylineDataFreeAll(static_cast<GeoPolylineData*>(curve->data));
        break;
    default:
        GeoSplineDataFree(static_cast<GeoSplineData*>(curve->data));
        break;
    }
    // Clearing the pointer makes a second call harmless and lets new data be attached.
    curve->data = nullptr;
}

void GeoCurveFree(GeoCurve* curve)
{
    if (!curve)
        return;
    GeoCurveFreeData(curve);
    GeoFree(curve);
}

// Copies one block with its own vertex array but not its list, which the caller rebuilds.
static GeoPolylineData* copyBlock(const GeoPolylineData* src)
{
    auto* block = static_cast<GeoPolylineData*>(GeoAlloc(sizeof(GeoPolylineData)));
    if (!block)
        return nullptr;
    block->count = src->count;
    // Capacity is raised to at least count, so the copied vertices fit: count 5 with capacity 3
    // gives 5.
    block->capacity = src->capacity < src->count ? src->count : src->capacity;
    block->more = nullptr;
    // An empty block still gets room for one vertex, so vertices is not null, although capacity
    // stays 0.
    block->vertices = GeoAllocArray<GeoVertex>(block->capacity > 0 ? block->capacity : 1);
    if (!block->vertices)
    {
        GeoFree(block);
        return nullptr;
    }
    if (src->count > 0)
        std::memcpy(block->vertices, src->vertices, sizeof(GeoVertex) * src->count);
    return block;
}

GeoPolylineData* GeoPolylineDataCopyAll(const GeoPolylineData* data)
{
    if (!data)
        return nullptr;
    GeoPolylineData* copy = copyBlock(data);
    if (!copy)
        return nullptr;
    if (data->more)
    {
        copy->more = GeoListNew();
        if (!copy->more)
        {
            GeoPolylineDataFreeAll(copy);
            return nullptr;
        }
        for (GeoListNode* node = GeoListFirst(data->more); node; node = GeoNodeNext(node))
        {
            GeoPolylineData* block = copyBlock(static_cast<const GeoPolylineData*>(GeoNodeData(node)));
            if (!block || !GeoListAppend(copy->more, block))
            {
                // The new block may not be in the list yet, so it is freed apart from the copy. It
                // may also be null, which the free routine accepts.
                GeoPolylineDataFreeAll(block);
                GeoPolylineDataFreeAll(copy);
                return nullptr;
            }
        }
    }
    return copy;
}

// Makes a zeroed spline record with three doubles per point and n + k knots. For n = 4 and k = 4
// that is 12 doubles of points and 8 knots.
GeoSplineData* GeoSplineDataNew(int n, int k)
{
    if (n < 1 || k < 1)
        return nullptr;
    auto* s = static_cast<GeoSplineData*>(GeoAlloc(sizeof(GeoSplineData)));
    if (!s)
        return nullptr;
    s->n = n;
    s->k = k;
    s->offset = 0.0;
    // Set before the arrays are allocated, because the failure path below passes the record to
    // GeoSplineDataFree, which frees breaks too.
    s->breaks = nullptr;
    s->breakCount = -1;
    s->points = GeoAllocArray<double>(size_t(n) * 3);
    s->knots = GeoAllocArray<double>(size_t(n) + size_t(k));
    if (!s->points || !s->knots)
    {
        GeoSplineDataFree(s);
        return nullptr;
    }
    std::memset(s->points, 0, sizeof(double) * size_t(n) * 3);
    std::memset(s->knots, 0, sizeof(double) * (size_t(n) + size_t(k)));
    return s;
}

// Needs a non-null record whose n and k are both at least 1; smaller values give null.
GeoSplineData* GeoSplineDataCopy(const GeoSplineData* data)
{
    GeoSplineData* s = GeoSplineDataNew(data->n, data->k);
    if (!s)
        return nullptr;
    std::memcpy(s->points, data->points, sizeof(double) * size_t(data->n) * 3);
    std::memcpy(s->knots, data->knots, sizeof(double) * (size_t(data->n) + size_t(data->k)));
    s->offset = data->offset;
    // A negative breakCount is the state GeoSplineDataNew leaves, with no breaks set. A count of 0
    // is kept distinct from it and copied without allocating an array.
    if (data->breakCount >= 0)
    {
        if (data->breakCount > 0)
        {
            s->breaks = GeoAllocArray<GeoSplineBreak>(data->breakCount);
            if (!s->breaks)
            {
                GeoSplineDataFree(s);
                return nullptr;
            }
            std::memcpy(s->breaks, data->breaks, sizeof(GeoSplineBreak) * data->breakCount);
        }
        s->breakCount = data->breakCount;
    }
    return s;
}

// A copy of a data record of fixed size (its size known here, so the copy is a few moves).
template <class T> static void* copyFlat(const void* data)
{
    void* copy = GeoAlloc(sizeof(T));
    if (copy)
        std::memcpy(copy, data, sizeof(T));
    return copy;
}

// Copies the record's plain fields, user included, and then duplicates the data by type. A curve
// without data gives a copy without data, so null is returned only for a null curve or a failed
// allocation.
GeoCurve* GeoCurveCopy(const GeoCurve* curve)
{
    if (!curve)
        return nullptr;
    GeoCurve* c = GeoCurveAlloc();
    if (!c)
        return nullptr;
    *c = *curve;
    // The assignment above copied the source's pointer. It is cleared so the two curves never
    // share one data record.
    c->data = nullptr;
    if (!curve->data)
        return c;
    switch (curve->type)
    {
    case GEO_LINE:
        c->data = copyFlat<GeoLineData>(curve->data);
        break;
    case GEO_ARC:
        c->data = copyFlat<GeoArcData>(curve->data);
        break;
    case GEO_CORNER:
        c->data = copyFlat<GeoCornerData>(curve->data);
        break;
    case GEO_POLYLINE:
        c->data = GeoPolylineDataCopyAll(static_cast<const GeoPolylineData*>(curve->data));
        break;
    default:
        c->data = GeoSplineDataCopy(static_cast<const GeoSplineData*>(curve->data));
        break;
    }
    if (!c->data)
    {
        GeoFree(c);
        return nullptr;
    }
    return c;
}

void GeoCurveCopyUserValue(const GeoCurve* source, GeoCurve* target)
{
    if (source && target)
        target->user = source->user;
}

GeoMatrix* GeoMatrixNew()
{
    auto* m = static_cast<GeoMatrix*>(GeoAlloc(sizeof(GeoMatrix)));
    if (m)
        *m = GeoMatrix{1, 0, 0, 0, 1, 0};
    return m;
}

// The translation keeps the centre fixed: with centre.x = 10 and sx = 2, c is -10, and x = 10 maps
// to 20 - 10 = 10.
void GeoMatrixScaleAbout(GeoPoint centre, double sx, double sy, GeoMatrix* out)
{
    *out = GeoMatrix{sx, 0, centre.x * (1 - sx), 0, sy, centre.y * (1 - sy)};
}

// Tests that the columns (a, d) and (b, e) have equal length and are perpendicular, so circles
// stay circles. Mirrored matrices pass as well. The limit grows with the squared lengths, which
// makes the answer independent of overall scale.
bool GeoMatrixIsConformal(const GeoMatrix* m)
{
    const double c1 = m->a * m->a + m->d * m->d;
    const double c2 = m->b * m->b + m->e * m->e;
    const double lim = GeoTolT() * (c1 + c2);
    return std::fabs(c1 - c2) <= lim && std::fabs(m->a * m->b + m->d * m->e) <= lim;
}

// The translation c, f has no part in this. A negative result means the matrix mirrors.
double GeoMatrixDeterminant(const GeoMatrix* m)
{
    return m->a * m->e - m->b * m->d;
}

GeoPoint GeoMatrixApply(const GeoMatrix* m, GeoPoint p)
{
    return {m->a * p.x + m->b * p.y + m->c, m->d * p.x + m->e * p.y + m->f};
}
