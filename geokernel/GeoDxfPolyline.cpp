/*
 * Turns a POLYLINE entity and its list of VERTEX records into one curve. Group 75 picks the path:
 * 0 copies the vertices and bulges into a chain of blocks, 5 and 6 build a B-spline from the frame
 * vertices, and other values give no curve. Long polylines are cut into blocks that share their
 * border vertex; an iterator and a count of segments left move together from block to block. Each
 * path allocates its result and releases it again when a later step fails.
 */
#include "geokernel/GeoDxfPolyline.h"

#include "geokernel/GeoBulge.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoDxfReader.h"
#include "geokernel/GeoDxfTemplate.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoSplineUtil.h"

#include <cstring>

namespace
{

bool isClosed(const GeoDxfEntity* e)
{
    return (GeoDxfEntityInt(e, 70) & 1) != 0;
}

const GeoDxfEntity* vertexAt(const GeoListNode* node)
{
    return static_cast<const GeoDxfEntity*>(GeoNodeData(node));
}

// Where x, y and the bulge sit in a VERTEX record, looked up once for all vertices.
struct VertexLayout
{
    int x, y, bulge;
    VertexLayout()
    {
        const GeoDxfTemplate* t = GeoDxfTemplateOfType(GEO_DXF_VERTEX);
        x = GeoDxfTemplateOffset(t, 10);
        y = GeoDxfTemplateOffset(t, 20);
        bulge = GeoDxfTemplateOffset(t, 42);
    }
};

double realAt(const GeoDxfEntity* v, int offset)
{
    double d;
    // The record is a plain byte array, so the value is copied out instead of being read through a
    // double pointer that might be misaligned.
    std::memcpy(&d, v->fields + offset, sizeof d);
    return d;
}

GeoVertex vertexOf(const GeoDxfEntity* v, bool withBulge)
{
    static const VertexLayout layout;
    // The cached offsets hold only for the VERTEX template; a record of another type is looked up
    // by group code.
    if (v->type != GEO_DXF_VERTEX)
        return {GeoDxfEntityReal(v, 10), GeoDxfEntityReal(v, 20), withBulge ? GeoDxfEntityReal(v, 42) : 0.0};
    return {realAt(v, layout.x), realAt(v, layout.y), withBulge ? realAt(v, layout.bulge) : 0.0};
}

void freeBlock(void* data)
{
    GeoPolylineDataFree(static_cast<GeoPolylineData*>(data));
}

} // namespace

// Takes over the data even on failure, when the whole chain is freed, so the caller must not free
// it afterwards.
GeoCurve* GeoDxfPolylineCurve(GeoPolylineData* data)
{
    GeoCurve* c = data ? GeoCurveNew() : nullptr;
    if (!c)
    {
        GeoPolylineDataFreeAll(data);
        return nullptr;
    }
    const int n = GeoPolylineVertexCount(data);
    c->type = GEO_POLYLINE;
    c->data = data;
    GeoParamSet(0, 0, 0, &c->start);
    // A single vertex has no segment n - 2, so its end parameter stays on segment 0.
    GeoParamSet(n - 1, n > 1 ? n - 2 : 0, 0, &c->end);
    GeoCurveUpdateBox(c);
    return c;
}

GeoPolylineData* GeoDxfFillPolylineBlock(GeoDxfVertexIterator* it, int* remaining, GeoPolylineData* block,
                                         const GeoDxfEntity* finalVertex)
{
    // A block of capacity c holds c vertices: so with more than c - 1 segments left the
    // block ends on the vertex under the iterator, which the next block repeats.
    const bool last = *remaining < GEO_DXF_BLOCK_VERTICES;
    // With 25000 open vertices, 24999 segments are left at first. Two full blocks take 9999
    // segments each, and the third holds the remaining 5001 segments in 5002 entries. Exactly 9999
    // segments still fit one block.
    const int entries = last ? *remaining + 1 : GEO_DXF_BLOCK_VERTICES;
    GeoPolylineData* made = nullptr;
    if (!block && !(block = made = GeoPolylineDataNew(entries)))
        return nullptr;
    if (block->capacity < entries && !GeoPolylineDataGrow(block, entries - block->count))
    {
        // Only a block made here is freed; one passed in stays with the caller.
        GeoPolylineDataFree(made);
        return nullptr;
    }
    // The count is reset only now because the amount to grow by is worked out from its old value.
    block->count = 0;
    for (int i = 0; i < entries - 1 && it->node; ++i)
    {
        block->vertices[block->count++] = vertexOf(vertexAt(it->node), true);
        it->node = GeoNodeNext(it->node);
        --*remaining;
    }
    const GeoDxfEntity* end = last ? finalVertex : (it->node ? vertexAt(it->node) : nullptr);
    // A bulge belongs to the segment that starts at its vertex, and no segment starts here within
    // this block. At a border the next block stores the same vertex again with its bulge.
    if (end)
        block->vertices[block->count++] = vertexOf(end, false);
    return block;
}

GeoCurve* GeoDxfPolylineToPolyline(const GeoDxfEntity* e)
{
    const int vertices = GeoListCount(e->sub);
    if (vertices < 1)
        return nullptr; // nothing to draw
    const bool closed = isClosed(e);
    // Closing repeats the first vertex at the end: 3 vertices give 4 entries and 3 segments, the
    // last one using the bulge of the third vertex.
    const int n = vertices + (closed ? 1 : 0);
    const GeoDxfEntity* finalVertex = closed ? vertexAt(GeoListFirst(e->sub)) : vertexAt(GeoListLast(e->sub));
    GeoDxfVertexIterator it{GeoListFirst(e->sub)};
    int remaining = n - 1;
    GeoPolylineData* first = GeoDxfFillPolylineBlock(&it, &remaining, nullptr, finalVertex);
    if (!first)
        return nullptr;
    while (remaining > 0)
    {
        GeoPolylineData* block = nullptr;
        if ((!first->more && !(first->more = GeoListNew())) ||
            !(block = GeoDxfFillPolylineBlock(&it, &remaining, nullptr, finalVertex)) ||
            !GeoListAppend(first->more, block))
        {
            // A block that could not be appended is not yet part of the chain and needs its own
            // release.
            freeBlock(block);
            GeoPolylineDataFreeAll(first);
            return nullptr;
        }
    }
    return GeoDxfPolylineCurve(first);
}

bool GeoDxfFillSplineFrame(const GeoDxfEntity* e, GeoSplineData* spline, bool closed)
{
    (void)closed;
    int i = 0;
    for (GeoListNode* n = GeoListFirst(e->sub); n; n = GeoNodeNext(n))
    {
        const GeoDxfEntity* v = vertexAt(n);
        // Flag 16 marks control points of the frame; other vertices, such as the points fitted to
        // the spline, are passed over.
        if (!(GeoDxfEntityInt(v, 70) & 16))
            continue;
        if (i >= spline->n)
            return false;
        spline->points[3 * i] = GeoDxfEntityReal(v, 10);
        spline->points[3 * i + 1] = GeoDxfEntityReal(v, 20);
        spline->points[3 * i + 2] = 1.0;
        ++i;
    }
    // Fewer frame vertices than spline->n would leave control points unset, so that fails just as
    // too many do.
    return i == spline->n;
}

GeoCurve* GeoDxfPolylineToSpline(const GeoDxfEntity* e)
{
    const int surface = GeoDxfEntityInt(e, 75);
    // Types 5 and 6 are the quadratic and cubic B-splines, of order 3 and 4.
    if (surface != 5 && surface != 6)
        return nullptr;
    const int order = surface == 5 ? 3 : 4;
    int frame = 0;
    for (GeoListNode* n = GeoListFirst(e->sub); n; n = GeoNodeNext(n))
        if (GeoDxfEntityInt(vertexAt(n), 70) & 16)
            ++frame;
    if (frame < order)
        return nullptr; // too few control points for a spline of this order
    const bool closed = isClosed(e);
    // A closed frame starts uniform and is then wrapped: order - 1 points more.
    GeoCurve* c = GeoSplineNewEmpty(frame, order, closed ? 1 : 2);
    if (!c)
        return nullptr;
    auto* s = static_cast<GeoSplineData*>(c->data);
    if (!GeoDxfFillSplineFrame(e, s, closed) || (closed && !GeoSplineClose(s)))
    {
        GeoCurveFree(c);
        return nullptr;
    }
    // The range set at creation predates the wrapping of a closed frame, and no box was made then
    // because the points were missing.
    GeoSplineRange(s, &c->start, &c->end);
    GeoCurveUpdateBox(c);
    return c;
}

GeoCurve* GeoDxfPolylineToCurve(const GeoDxfEntity* e)
{
    if (!e || e->type != GEO_DXF_POLYLINE)
        return nullptr;
    if (GeoDxfEntityInt(e, 75) == 0)
        return GeoDxfPolylineToPolyline(e);
    return GeoDxfPolylineToSpline(e);
}
