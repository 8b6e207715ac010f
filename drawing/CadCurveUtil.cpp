/*
 * Converts kernel lines, polylines and arcs into flat CSegment records and builds polylines back
 * from them. CurveSegments handles an arc itself and hands other curves to ToSegments, which
 * passes each piece through SegmentFromBulge. The direction of an arc travels in the sign of its
 * sweep. SingleBlock and ResetRange instead change a polyline in place, the one merging its vertex
 * blocks, the other refreshing its parameter range and box.
 */
#include "drawing/CadCurveUtil.h"

#include "core/Finite.h"
#include "drawing/CadObject.h"
#include "geokernel/GeoBulge.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"

#include <cmath>

namespace cadcurve
{
GeoPolylineData* SingleBlock(GeoCurve* c)
{
    if (!IsPolyline(c))
        return nullptr;
    auto* d = static_cast<GeoPolylineData*>(c->data);
    if (GeoPolylineBlockCount(d) <= 1)
        return d;
    const int total = GeoPolylineVertexCount(d);
    GeoCurve* flat = GeoPolylineAlloc(total + 1, 0);
    // On a failed allocation the polyline keeps its blocks, and the caller gets null.
    if (!flat)
        return nullptr;
    auto* fd = static_cast<GeoPolylineData*>(flat->data);
    const int blocks = GeoPolylineBlockCount(d);
    for (int b = 0; b < blocks; ++b)
    {
        const GeoPolylineData* blk = GeoPolylineBlockAt(d, b);
        if (!blk)
            continue;
        for (int i = 0; i < blk->count; ++i)
        {
            // A continuation block repeats the junction vertex it starts at.
            if (b > 0 && i == 0 && fd->count > 0)
                continue;
            fd->vertices[fd->count++] = blk->vertices[i];
        }
    }
    // The curve keeps its address but gets new data, and freeing flat releases the old blocks;
    // pointers into the former vertices are invalid from here on.
    std::swap(c->data, flat->data);
    GeoCurveFree(flat);
    return static_cast<GeoPolylineData*>(c->data);
}

void ResetRange(GeoCurve* c)
{
    if (!IsPolyline(c))
        return;
    const int n = GeoPolylineGetCount(c);
    GeoParamSet(0, 0, 0, &c->start);
    // Four vertices give 3, the last vertex index, and 2, the last segment index; with one vertex
    // or none both are 0.
    GeoParamSet(n > 0 ? n - 1 : 0, n >= 2 ? n - 2 : 0, 0, &c->end);
    GeoCurveUpdateBox(c);
}

int VertexCount(const GeoCurve* c)
{
    return GeoPolylineGetCount(c);
}

int SegmentCount(const GeoCurve* c)
{
    const int n = GeoPolylineGetCount(c);
    return n > 1 ? n - 1 : 0;
}

CSegment SegmentFromBulge(GeoPoint p0, double bulge, GeoPoint p1)
{
    CSegment s;
    s.startX = p0.x;
    s.startY = p0.y;
    s.endX = p1.x;
    s.endY = p1.y;
    const GeoBulgeSegment b{p0.x, p0.y, bulge, p1.x, p1.y};
    if (!GeoBulgeIsStraight(&b))
    {
        GeoPoint c{0, 0};
        double r = 0, a = 0, sw = 0;
        int o = 0;
        if (GeoBulgeArcData(&b, nullptr, &c, &r, &a, &sw, &o))
        {
            s.isArc = 1;
            s.centerX = c.x;
            s.centerY = c.y;
            s.radius = r;
            s.startAngle = std::atan2(p0.y - c.y, p0.x - c.x);
            // A bulge is the tangent of a quarter of the sweep and carries its sign: bulge 1 gives
            // pi, a half circle, and bulge -1 gives -pi.
            s.sweep = 4 * std::atan(bulge);
        }
    }
    // Comes last because the ends and the arc data must be set by then.
    s.UpdateMidPoint();
    return s;
}

bool ToSegments(const GeoCurve* c, std::vector<CSegment>* out)
{
    out->clear();
    if (!c || !c->data)
        return false;
    if (c->type == GEO_LINE)
    {
        GeoPoint a, b;
        if (!GeoCurveStartPoint(c, &a) || !GeoCurveEndPoint(c, &b))
            return false;
        out->push_back(SegmentFromBulge(a, 0.0, b));
        return true;
    }
    if (c->type != GEO_POLYLINE)
        return false;
    // A polyline with fewer than two vertices succeeds with an empty list; false is kept for
    // curves that cannot be read.
    const int n = SegmentCount(c);
    out->reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        GeoPoint p1, p2;
        double bulge = 0;
        if (!GeoPolylineGetSegment(c, i, nullptr, &p1, &p2, &bulge, nullptr, nullptr, nullptr))
            return false;
        out->push_back(SegmentFromBulge(p1, bulge, p2));
    }
    return true;
}

GeoCurve* PolylineFromSegments(const std::vector<CSegment>& segments)
{
    if (segments.empty())
        return nullptr;
    // Three segments need four vertices. Only the first segment's start is used, so each later one
    // must begin where the previous one ended.
    GeoCurve* c = GeoPolylineNewCap(StartOf(segments.front()), static_cast<int>(segments.size()) + 1);
    if (!c)
        return nullptr;
    for (const CSegment& s : segments)
    {
        if (s.isArc)
            CurveAppendBulgeSegment(c, Pt(s.centerX, s.centerY), EndOf(s), s.radius, s.startAngle, s.sweep,
                                    s.sweep >= 0 ? 1 : -1);
        else
            PolylineLineTo(c, s.endX, s.endY);
    }
    GeoCurveUpdateBox(c);
    return c;
}

bool CurveSegments(const GeoCurve* c, std::vector<CSegment>* out)
{
    out->clear();
    if (!c || !c->data)
        return false;
    if (c->type == GEO_ARC)
    {
        GeoPoint centre;
        double r = 0, start = 0, sweep = 0;
        int orientation = 1;
        if (!GeoArcGetData(const_cast<GeoCurve*>(c), &centre, &r, &start, &sweep, &orientation))
            return false;
        CSegment s;
        s.isArc = 1;
        s.centerX = centre.x;
        s.centerY = centre.y;
        s.radius = r;
        s.startAngle = start;
        // The kernel's orientation is folded into the sign. With centre (0, 0), radius 2, start 0,
        // sweep pi/2 and an orientation other than 1, the sweep becomes -pi/2 and the end (0, -2).
        s.sweep = orientation == 1 ? sweep : -sweep;
        s.startX = centre.x + r * std::cos(start);
        s.startY = centre.y + r * std::sin(start);
        s.endX = centre.x + r * std::cos(start + s.sweep);
        s.endY = centre.y + r * std::sin(start + s.sweep);
        s.UpdateMidPoint();
        out->push_back(s);
        return true;
    }
    return ToSegments(c, out);
}

} // namespace cadcurve
