#include "geokernel/GeoCurve.h"

#include "geokernel/GeoBulge.h"
#include "geokernel/GeoBulgeBox.h"
#include "geokernel/GeoCurveLocateLine.h"
#include "geokernel/GeoFit.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoNumeric.h"
#include "geokernel/GeoSample.h"
#include "geokernel/GeoSpline.h"
#include "geokernel/GeoSplineUtil.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"
#include "geokernel/GeoVectorInline.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

namespace
{

constexpr double kTwoPi = 2 * std::numbers::pi;

bool isSpline(int type)
{
    return type != GEO_LINE && type != GEO_ARC && type != GEO_POLYLINE && type != GEO_CORNER;
}

GeoLineData* line(const GeoCurve* c)
{
    return static_cast<GeoLineData*>(c->data);
}
GeoArcData* arc(const GeoCurve* c)
{
    return static_cast<GeoArcData*>(c->data);
}
GeoPolylineData* poly(const GeoCurve* c)
{
    return static_cast<GeoPolylineData*>(c->data);
}
GeoSplineData* spline(const GeoCurve* c)
{
    return static_cast<GeoSplineData*>(c->data);
}
GeoCornerData* corner(const GeoCurve* c)
{
    return static_cast<GeoCornerData*>(c->data);
}

GeoCurve* newCurve(int type, size_t dataSize)
{
    GeoCurve* c = GeoCurveNew();
    if (!c)
        return nullptr;
    c->type = type;
    if (dataSize)
    {
        c->data = GeoAlloc(dataSize);
        if (!c->data)
        {
            GeoFree(c);
            return nullptr;
        }
        std::memset(c->data, 0, dataSize);
    }
    return c;
}

int polyEndIndex(double t)
{
    const int i = int(std::ceil(t - GeoTolT())) - 1;
    return i < 0 ? 0 : i;
}

GeoPoint arcCentre(const GeoArcData* a)
{
    const GeoBulgeSegment s = GeoBulgeOfArc(a);
    return GeoBulgeCentre(&s);
}

// Stored half for t <= 1, the complementary half (local t - 1) beyond.
bool arcHalf(const GeoArcData* a, double t, GeoBulgeSegment* seg, double* local)
{
    const GeoBulgeSegment s = GeoBulgeOfArc(a);
    if (t <= 0)
        t = 0;
    if (t <= 1)
    {
        *seg = s;
        *local = t;
        return true;
    }
    if (t > 2)
        t = 2;
    if (!GeoBulgeComplement(&s, seg))
    {
        *seg = s;
        *local = 1;
        return true;
    }
    *local = t - 1;
    return true;
}

bool evaluate(const GeoCurve* c, double t, int index, int m, GeoPoint* out)
{
    switch (c->type)
    {
    case GEO_LINE:
    {
        const GeoLineData* l = line(c);
        out[0] = {(1 - t) * l->p1.x + t * l->p2.x, (1 - t) * l->p1.y + t * l->p2.y};
        if (m >= 1)
            out[1] = GeoVectorSub(l->p2, l->p1);
        for (int j = 2; j <= m; ++j)
            out[j] = {0, 0};
        return true;
    }
    case GEO_ARC:
    {
        const GeoArcData* a = arc(c);
        if (a->degenerate)
        {
            out[0] = arcCentre(a);
            for (int j = 1; j <= m; ++j)
                out[j] = {0, 0};
            return true;
        }
        GeoBulgeSegment s;
        double u;
        arcHalf(a, t, &s, &u);
        return GeoBulgeEvaluate(&s, u, m, out);
    }
    case GEO_POLYLINE:
        return GeoPolylineEvaluate(poly(c), t, m, out);
    case GEO_CORNER:
    {
        const GeoCornerData* k = corner(c);
        out[0] = k->point;
        if (m >= 1)
        {
            if (std::fabs(t) <= GeoTolT())
                out[1] = k->tangentIn;
            else if (std::fabs(t - 1) <= GeoTolT())
                out[1] = k->tangentOut;
            else
                return false;
        }
        for (int j = 2; j <= m; ++j)
            out[j] = {0, 0};
        return true;
    }
    default:
    {
        GeoParam p{t, index, 0};
        return GeoSplineEvaluate(spline(c), &p, m, out);
    }
    }
}

// Length of the arc between parameters in 0..2, half by half.
double arcLength(const GeoArcData* a, double t0, double t1)
{
    if (a->degenerate)
        return 0;
    if (t0 > t1)
        std::swap(t0, t1);
    const GeoBulgeSegment s = GeoBulgeOfArc(a);
    auto part = [](const GeoBulgeSegment& g, double u0, double u1)
    {
        if (u1 - u0 <= 0)
            return 0.0;
        const GeoBulgeSegment sub = GeoBulgeSubSegment(&g, u0, u1);
        return GeoBulgeLength(&sub);
    };
    GeoBulgeSegment comp;
    const bool hasComp = GeoBulgeComplement(&s, &comp);
    if (t1 <= 1 || !hasComp)
        return part(s, std::fmax(t0, 0.0), std::fmin(t1, 1.0));
    if (t0 >= 1)
        return part(comp, t0 - 1, std::fmin(t1, 2.0) - 1);
    return part(s, std::fmax(t0, 0.0), 1.0) + part(comp, 0.0, std::fmin(t1, 2.0) - 1);
}

bool arcBox(const GeoArcData* a, double t0, double t1, GeoBox* box)
{
    if (a->degenerate)
    {
        GeoBoxSetPoint(box, arcCentre(a));
        return true;
    }
    const GeoBulgeSegment s = GeoBulgeOfArc(a);
    // within the stored half (short of the whole circle) the complement plays no part
    if (t1 <= 1 && t1 < 2 - GeoTolT())
    {
        GeoBulgeBoxGrow(&s, std::fmax(t0, 0.0), std::fmin(t1, 1.0), box);
        return true;
    }
    GeoBulgeSegment comp;
    const bool hasComp = GeoBulgeComplement(&s, &comp);
    if (hasComp && t0 <= GeoTolT() && t1 >= 2 - GeoTolT())
    {
        const GeoPoint c = GeoBulgeCentre(&s);
        const double r = GeoBulgeRadius(&s);
        *box = GeoBox{c.x - r, c.y - r, c.x + r, c.y + r};
        return true;
    }
    if (t1 <= 1 || !hasComp)
    {
        GeoBulgeBoxGrow(&s, std::fmax(t0, 0.0), std::fmin(t1, 1.0), box);
    }
    else if (t0 >= 1)
    {
        GeoBulgeBoxGrow(&comp, t0 - 1, std::fmin(t1, 2.0) - 1, box);
    }
    else
    {
        GeoBulgeBoxGrow(&s, std::fmax(t0, 0.0), 1.0, box);
        GeoBulgeBoxRange(&comp, 0.0, std::fmin(t1, 2.0) - 1, box);
    }
    return true;
}

void setArcRange(GeoCurve* c, bool full)
{
    c->start = GeoParam{0, 0, 0};
    c->end = full ? GeoParam{2, 1, 0} : GeoParam{1, 0, 0};
}

// Fills the zeroed arc data of c from a bulge segment, with its range and box.
void fillArc(GeoCurve* c, const GeoBulgeSegment& s)
{
    GeoCurveFillArc(c, s);
}

GeoCurve* arcFromSegment(const GeoBulgeSegment& s)
{
    GeoCurve* c = newCurve(GEO_ARC, sizeof(GeoArcData));
    if (!c)
        return nullptr;
    fillArc(c, s);
    return c;
}

GeoCurve* splineCurve(int type, GeoSplineData* data)
{
    GeoCurve* c = newCurve(type, 0);
    if (!c)
    {
        GeoSplineDataFree(data);
        return nullptr;
    }
    c->data = data;
    GeoSplineRange(data, &c->start, &c->end);
    GeoCurveUpdateBox(c);
    return c;
}

} // namespace

// ---------------- construction ----------------

GeoCurve* GeoLineNew(GeoPoint p1, GeoPoint p2)
{
    // both records filled in one go: range 0 (index 1) to 1 (index 2), the box
    // GeoCurveUpdateBox gives
    GeoCurve* c = GeoCurveAlloc();
    if (!c)
        return nullptr;
    auto* l = static_cast<GeoLineData*>(GeoAlloc(sizeof(GeoLineData)));
    if (!l)
    {
        GeoFree(c);
        return nullptr;
    }
    *l = GeoLineData{p1, p2};
    *c = GeoCurve{GEO_LINE, 0, l, GeoLineRangeBox(l, 0, 1), GeoParam{0, 1, 0}, GeoParam{1, 2, 0}};
    return c;
}

GeoCurve* GeoLineNewDir(GeoPoint p, GeoPoint v)
{
    return GeoLineNew(p, {p.x + v.x, p.y + v.y});
}

GeoCurve* GeoArcNew(GeoPoint centre, double r, double startAngle, double sweep, int direction)
{
    if (!(sweep >= 0) || !std::isfinite(sweep) || !std::isfinite(r) || !std::isfinite(startAngle))
        return nullptr;
    const bool full = sweep >= kTwoPi - GeoTolT();
    const bool degenerate = std::fabs(r) <= GeoTolP();
    const double sgn = direction == 1 ? 1.0 : -1.0;
    if (degenerate)
    {
        // Synthetic end points, far enough apart to stay distinct; the arc stands for its centre.
        const double factor = GeoGetToleranceFactor();
        if (!full && sweep < 0.04)
            sweep = 0.04;
        r = full ? factor * 0.1 : factor * 0.05 / std::fmax(std::fabs(std::sin(sweep / 2)), 0.01);
    }
    GeoCurve* c = newCurve(GEO_ARC, sizeof(GeoArcData));
    if (!c)
        return nullptr;
    GeoArcData* a = arc(c);
    a->p1 = {centre.x + r * std::cos(startAngle), centre.y + r * std::sin(startAngle)};
    if (full)
    {
        a->p2 = {2 * centre.x - a->p1.x, 2 * centre.y - a->p1.y};
        a->bulge = sgn;
    }
    else
    {
        const double e = startAngle + sgn * sweep;
        a->p2 = {centre.x + r * std::cos(e), centre.y + r * std::sin(e)};
        a->bulge = sgn * std::tan(sweep / 4);
    }
    a->degenerate = degenerate ? 1 : 0;
    setArcRange(c, full);
    GeoCurveUpdateBox(c);
    return c;
}

GeoCurve* GeoArcFromBulge(GeoPoint p1, GeoPoint p2, double bulge)
{
    return arcFromSegment(GeoBulgeFromPoints(p1, bulge, p2));
}

bool GeoCurveSetArcFromBulge(GeoCurve* c, GeoPoint p1, GeoPoint p2, double bulge)
{
    if (!c || !c->data || (c->type != GEO_CORNER && c->type != GEO_ARC))
        return false;
    GeoCurveSetArcFromSegment(c, GeoBulgeSegment{p1.x, p1.y, bulge, p2.x, p2.y});
    return true;
}

GeoCurve* GeoArc3Points(GeoPoint s, GeoPoint m, GeoPoint e)
{
    return arcFromSegment(GeoBulgeThroughPoint(s, m, e));
}

GeoCurve* GeoArcFromStartTangentEnd(GeoPoint s, GeoPoint t, GeoPoint e)
{
    const double ex = e.x - s.x, ey = e.y - s.y;
    const double le = GeoHypot(ex, ey), lt = GeoHypot(t.x, t.y);
    if (le <= GeoTolP() || lt <= GeoTolP())
        return nullptr;
    if (le * lt + ey * t.y + ex * t.x <= GeoTolT() * le * lt)
        return nullptr; // the tangent points straight back along the chord: no arc
    return arcFromSegment(GeoBulgeFromTangent(s, t, e));
}

GeoCurve* GeoArcFromStartEndTangent(GeoPoint s, GeoPoint e, GeoPoint t)
{
    GeoCurve* c = GeoArcFromStartTangentEnd(e, {-t.x, -t.y}, s);
    if (!c)
        return nullptr;
    GeoArcData* a = arc(c);
    std::swap(a->p1, a->p2);
    a->bulge = -a->bulge;
    GeoCurveUpdateBox(c);
    return c;
}

GeoCurve* GeoArcCentreStartEnd(GeoPoint c, GeoPoint s, GeoPoint e, int direction)
{
    const int side = direction == 1 ? 1 : -1;
    if (GeoPointsEqual(s, e))
    {
        GeoCurve* circle = GeoCircleNew2(c, s);
        if (circle && side < 0 && !arc(circle)->degenerate)
            arc(circle)->bulge = -1;
        if (circle)
            GeoCurveUpdateBox(circle);
        return circle;
    }
    return arcFromSegment(GeoBulgeAboutCentre(s, e, c, side));
}

GeoCurve* GeoArcComplement(const GeoCurve* curve)
{
    if (!curve || curve->type != GEO_ARC)
        return nullptr;
    const GeoBulgeSegment s = GeoBulgeOfArc(arc(curve));
    GeoBulgeSegment comp;
    if (!GeoBulgeComplement(&s, &comp))
        return nullptr;
    GeoCurve* c = arcFromSegment(comp);
    if (c)
        GeoCurveCopyUserValue(curve, c);
    return c;
}

GeoCurve* GeoCircleNew(GeoPoint centre, double radius)
{
    return GeoArcNew(centre, radius, 0, kTwoPi, 1);
}

GeoCurve* GeoCircleNew2(GeoPoint centre, GeoPoint p)
{
    if (GeoPointsEqual(p, centre))
        return GeoArcNew(centre, 0, 0, kTwoPi, 1);
    return GeoArcNew(centre, GeoPointDistance(centre, p), std::atan2(p.y - centre.y, p.x - centre.x), kTwoPi,
                     1);
}

GeoCurve* GeoCornerNew(GeoPoint p, GeoPoint tin, GeoPoint tout)
{
    GeoCurve* c = newCurve(GEO_CORNER, sizeof(GeoCornerData));
    if (!c)
        return nullptr;
    *corner(c) = GeoCornerData{p, tin, tout};
    GeoParamSet(0, 0, 0, &c->start);
    GeoParamSet(1, 0, 0, &c->end);
    GeoBoxSetPoint(&c->box, p);
    return c;
}

GeoCurve* GeoEllipseNew(GeoPoint centre, double a, double b, double angle)
{
    GeoSplineData* s = GeoSplineDataNew(9, 3);
    if (!s)
        return nullptr;
    GeoEllipseToSpline(centre, a, b, angle, s->points);
    GeoConicKnots(9, s->knots);
    return splineCurve(GEO_CONIC, s);
}

GeoCurve* GeoPolylineAlloc(int capacity, int count)
{
    if (count < 0 || capacity < count)
        return nullptr;
    GeoCurve* c = newCurve(GEO_POLYLINE, 0);
    if (!c)
        return nullptr;
    GeoPolylineData* d = GeoPolylineDataNew(capacity);
    if (!d)
    {
        GeoFree(c);
        return nullptr;
    }
    for (int i = 0; i < count; ++i)
        d->vertices[i] = {0, 0, 0};
    d->count = count;
    c->data = d;
    GeoParamSet(0, 0, 0, &c->start);
    GeoParamSet(count > 0 ? count - 1 : 0, count >= 2 ? count - 2 : 0, 0, &c->end);
    return c;
}

GeoCurve* GeoPolylineFromVertices(const GeoPoint* pts, int count)
{
    if (!pts || count < 1)
        return nullptr;
    GeoCurve* c = GeoPolylineAlloc(count, count);
    if (!c)
        return nullptr;
    for (int i = 0; i < count; ++i)
        poly(c)->vertices[i] = {pts[i].x, pts[i].y, 0.0};
    GeoCurveUpdateBox(c);
    return c;
}

GeoCurve* GeoPolylineNewCap(GeoPoint first, int capacity)
{
    GeoCurve* c = GeoPolylineAlloc(capacity < 1 ? 1 : capacity, 1);
    if (!c)
        return nullptr;
    poly(c)->vertices[0] = {first.x, first.y, 0.0};
    GeoBoxSetPoint(&c->box, first);
    return c;
}

GeoCurve* GeoPolylineNew(GeoPoint first)
{
    return GeoPolylineNewCap(first, 10);
}

GeoCurve* GeoSplineNewEmpty(int n, int k, int kind)
{
    if (n < k || k < 1 || k > GEO_MAX_ORDER)
        return nullptr;
    GeoSplineData* s = GeoSplineDataNew(n, k);
    if (!s)
        return nullptr;
    for (int i = 0; i < n; ++i)
        s->points[3 * i + 2] = 1;
    if (kind == 1)
        GeoKnotsUniform(n, k, s->knots);
    else if (kind == 2)
        GeoKnotsClampedUniform(n, k, s->knots);
    return splineCurve(GEO_SPLINE, s);
}

static GeoCurve* fitted(const double* cp2, int N, double* knots)
{
    GeoSplineData* s = GeoSplineDataNew(N, 4);
    if (!s)
        return nullptr;
    for (int i = 0; i < N; ++i)
    {
        s->points[3 * i] = cp2[2 * i];
        s->points[3 * i + 1] = cp2[2 * i + 1];
        s->points[3 * i + 2] = 1;
    }
    std::memcpy(s->knots, knots, sizeof(double) * (N + 4));
    return splineCurve(GEO_SPLINE, s);
}

GeoCurve* GeoSplineInterpolate(const GeoPoint* pts, int count, int flags, const GeoPoint* st, int sc,
                               const GeoPoint* et, int ec)
{
    if (!pts || count < 2)
        return nullptr;
    const int N = count + 2;
    double* cp = GeoAllocArray<double>(size_t(N) * 2);
    double* knots = GeoAllocArray<double>(size_t(N) + 4);
    GeoCurve* c = nullptr;
    const GeoPoint zero{0, 0};
    if (cp && knots &&
        GeoSplineFitOpen(pts, N, flags, st ? *st : zero, st ? sc : 0, et ? *et : zero, et ? ec : 0, cp,
                         knots))
        c = fitted(cp, N, knots);
    GeoFree(cp);
    GeoFree(knots);
    return c;
}

GeoCurve* GeoSplineInterpolatePoints(const GeoPoint* pts, int count)
{
    return GeoSplineInterpolate(pts, count, 0, nullptr, 0, nullptr, 0);
}

GeoCurve* GeoSplineInterpolateFlags(const GeoPoint* pts, int count, int flags)
{
    return GeoSplineInterpolate(pts, count, flags, nullptr, 0, nullptr, 0);
}

GeoCurve* GeoSplineInterpolateClosed(const GeoPoint* pts, int count, int flags)
{
    if (!pts || count < 3)
        return nullptr;
    const int N = count + 3;
    double* cp = GeoAllocArray<double>(size_t(N) * 2);
    double* knots = GeoAllocArray<double>(size_t(N) + 4);
    GeoCurve* c = nullptr;
    if (cp && knots && GeoSplineFitClosed(pts, N, flags, cp, knots))
        c = fitted(cp, N, knots);
    GeoFree(cp);
    GeoFree(knots);
    return c;
}

// ---------------- polylines ----------------

static bool polyAppendDone(GeoCurve* c)
{
    c->end.t += 1;
    c->end.index = polyEndIndex(c->end.t);
    return GeoCurveUpdateBox(c);
}

GeoCurve* GeoPolylineLineTo(GeoCurve* c, GeoPoint p)
{
    if (!c || c->type != GEO_POLYLINE || !c->data)
        return nullptr;
    if (!GeoPolylineDataLineTo(GeoPolylineLastBlock(poly(c)), p))
        return nullptr;
    c->end.t += 1;
    c->end.index = polyEndIndex(c->end.t);
    GeoBoxGrow(&c->box, p);
    return c;
}

GeoCurve* GeoPolylineArcTo(GeoCurve* c, GeoPoint through, GeoPoint end)
{
    if (!c || c->type != GEO_POLYLINE || !c->data)
        return nullptr;
    if (!GeoPolylineDataArcTo(GeoPolylineLastBlock(poly(c)), through, end))
        return nullptr;
    polyAppendDone(c);
    return c;
}

GeoCurve* GeoPolylineTangentArcTo(GeoCurve* c, GeoPoint p)
{
    if (!c || c->type != GEO_POLYLINE || !c->data)
        return nullptr;
    if (!GeoPolylineDataTangentArcTo(GeoPolylineLastBlock(poly(c)), p))
        return nullptr;
    polyAppendDone(c);
    return c;
}

bool GeoPolylineRemoveLast(GeoCurve* c)
{
    if (!c || c->type != GEO_POLYLINE || !c->data)
        return false;
    if (GeoPolylineVertexCount(poly(c)) < 3 || !GeoPolylineDataRemoveLast(GeoPolylineLastBlock(poly(c))))
        return false;
    c->end.t -= 1;
    c->end.index = polyEndIndex(c->end.t);
    GeoCurveUpdateBox(c);
    return true;
}

int GeoPolylineGetCount(const GeoCurve* c)
{
    if (!c || c->type != GEO_POLYLINE)
        return 0;
    return GeoPolylineVertexCount(poly(c));
}

// Segment with chain index i, found block by block.
static bool chainSegment(const GeoPolylineData* d, int i, GeoBulgeSegment* seg)
{
    int base = 0;
    const int blocks = GeoPolylineBlockCount(d);
    for (int b = 0; b < blocks; ++b)
    {
        const GeoPolylineData* blk = GeoPolylineBlockAt(d, b);
        if (!blk || blk->count < 2)
            continue;
        if (i < base + blk->count - 1)
        {
            *seg = GeoPolylineSegmentByIndex(blk, i - base);
            return true;
        }
        base += blk->count - 1;
    }
    return false;
}

bool GeoPolylineGetSegment(const GeoCurve* c, int i, int* isArc, GeoPoint* p1, GeoPoint* p2, double* bulge,
                           GeoPoint* centre, double* radius, double* sweep)
{
    if (!c || c->type != GEO_POLYLINE || i < 0)
        return false;
    GeoBulgeSegment s;
    if (!chainSegment(poly(c), i, &s))
        return false;
    const bool isA = !GeoBulgeIsStraight(&s);
    if (isArc)
        *isArc = isA ? 1 : 0;
    GeoBulgeGetData(&s, p1, bulge, p2);
    if (isA)
    {
        if (centre)
            *centre = GeoBulgeCentre(&s);
        if (radius)
            *radius = GeoBulgeRadius(&s);
        if (sweep)
            *sweep = 4 * std::atan(s.bulge);
    }
    return true;
}

GeoCurve* GeoPolylineSegmentCurve(const GeoCurve* c, int i)
{
    if (!c || c->type != GEO_POLYLINE || i < 0)
        return nullptr;
    const int seg = c->start.index + i;
    if (seg > c->end.index)
        return nullptr;
    GeoBulgeSegment s;
    if (!chainSegment(poly(c), seg, &s))
        return nullptr;
    const double t0 = i == 0 ? std::fmax(0.0, c->start.t - seg) : 0.0;
    const double t1 = seg == c->end.index ? std::fmin(1.0, c->end.t - seg) : 1.0;
    if (t1 < t0)
        return nullptr;
    GeoCurve* out;
    if (std::fabs(s.bulge) > GeoTolT())
    {
        out = GeoArcFromBulge({s.x0, s.y0}, {s.x1, s.y1}, s.bulge);
        if (!out)
            return nullptr;
        GeoParamSet(t0, 0, 0, &out->start);
        GeoParamSet(t1, 0, 0, &out->end);
    }
    else
    {
        out = GeoLineNew({s.x0, s.y0}, {s.x1, s.y1});
        if (!out)
            return nullptr;
        GeoParamSet(t0, 1, 0, &out->start);
        GeoParamSet(t1, t1 < 1 - GeoTolT() ? 1 : 2, 0, &out->end);
    }
    GeoCurveCopyUserValue(c, out);
    GeoCurveUpdateBox(out);
    return out;
}

GeoList* GeoPolylineExplode(const GeoCurve* c, GeoList* list)
{
    GeoList* out = list ? list : GeoListNew();
    if (!out)
        return nullptr;
    for (int i = 0;; ++i)
    {
        GeoCurve* piece = GeoPolylineSegmentCurve(c, i);
        if (!piece)
            break;
        if (!GeoListAppend(out, piece))
        {
            GeoCurveFree(piece);
            break;
        }
    }
    return out;
}

// ---------------- queries ----------------

bool GeoArcGetCentre(const GeoCurve* c, GeoPoint* centre)
{
    if (!c || c->type != GEO_ARC)
        return false;
    *centre = arcCentre(arc(c));
    return true;
}

bool GeoArcGetRadius(const GeoCurve* c, double* radius)
{
    if (!c || c->type != GEO_ARC)
        return false;
    const GeoBulgeSegment s = GeoBulgeOfArc(arc(c));
    *radius = arc(c)->degenerate ? 0.0 : GeoBulgeRadius(&s);
    return true;
}

bool GeoArcGetOrientation(const GeoCurve* c, int* o)
{
    if (!c || c->type != GEO_ARC)
        return false;
    *o = arc(c)->degenerate ? 0 : (arc(c)->bulge > 0 ? 1 : -1);
    return true;
}

bool GeoArcGetStartAngle(GeoCurve* c, double* angle)
{
    if (!c || c->type != GEO_ARC)
        return false;
    if (c->start.t >= 2)
        c->start.t = 2;
    GeoPoint p;
    if (!evaluate(c, c->start.t, c->start.index, 0, &p))
        return false;
    if (arc(c)->degenerate)
    {
        // the stored points are synthetic; the angle is that of the stored start
        const GeoPoint cen = arcCentre(arc(c));
        GeoBulgeSegment s;
        double u;
        arcHalf(arc(c), c->start.t, &s, &u);
        GeoBulgePoint(&s, u, &p, nullptr);
        *angle = GeoVectorAngle(GeoVectorSub(p, cen));
        return true;
    }
    *angle = GeoVectorAngle(GeoVectorSub(p, arcCentre(arc(c))));
    return true;
}

bool GeoArcGetSweep(const GeoCurve* c, double* sweep)
{
    if (!c || c->type != GEO_ARC)
        return false;
    *sweep = GeoArcSweepBetween(arc(c), c->start.t, c->end.t);
    return true;
}

bool GeoArcGetData(GeoCurve* c, GeoPoint* centre, double* radius, double* startAngle, double* sweep,
                   int* orientation)
{
    if (!c || c->type != GEO_ARC)
        return false;
    if (centre && !GeoArcGetCentre(c, centre))
        return false;
    if (radius && !GeoArcGetRadius(c, radius))
        return false;
    if (orientation && !GeoArcGetOrientation(c, orientation))
        return false;
    if (startAngle && !GeoArcGetStartAngle(c, startAngle))
        return false;
    if (sweep && !GeoArcGetSweep(c, sweep))
        return false;
    return true;
}

bool GeoConicGetEllipse(const GeoCurve* c, GeoPoint* centre, double* axes)
{
    if (!c || c->type != GEO_CONIC)
        return false;
    double a, b, ang;
    GeoPoint cen;
    if (!GeoConicToEllipse(spline(c), &cen, &a, &b, &ang))
        return false;
    if (centre)
        *centre = cen;
    if (axes)
    {
        axes[0] = a;
        axes[1] = b;
        axes[2] = ang;
    }
    return true;
}

bool GeoCurveEvaluate(const GeoCurve* c, const GeoParam* p, int m, GeoPoint* out)
{
    if (!c || !c->data || !p || m < 0 || m + 2 >= GEO_MAX_ORDER)
        return false;
    GeoPoint tmp[GEO_MAX_ORDER];
    if (!evaluate(c, p->t, p->index, m, tmp))
        return false;
    std::memcpy(out, tmp, sizeof(GeoPoint) * (m + 1));
    return true;
}

namespace
{

// GeoCurveEvalTangent of the curves other than lines, out of line so that the line case
// stays a small function.
[[gnu::noinline]] bool evalTangentOther(const GeoCurve* c, const GeoParam* p, GeoPoint* point,
                                        GeoPoint* tangent)
{
    // The stored half of an arc, as evaluate takes it, without the walk through it; only
    // what is asked for is worked out.
    if (c->type == GEO_ARC && !arc(c)->degenerate && p->t <= 1)
    {
        const GeoBulgeSegment s = GeoBulgeOfArc(arc(c));
        GeoBulgePoint(&s, p->t <= 0 ? 0 : p->t, point, tangent);
        return true;
    }
    GeoPoint out[2];
    if (c->type == GEO_ARC && arc(c)->degenerate && tangent)
    {
        // the point is the centre, the tangent that of the stored arc
        GeoBulgeSegment s;
        double u;
        arcHalf(arc(c), p->t, &s, &u);
        GeoBulgePoint(&s, u, nullptr, &out[1]);
        out[0] = arcCentre(arc(c));
    }
    else if (isSpline(c->type))
    {
        GeoParam q = *p;
        if (!GeoSplineEvalTangent(spline(c), &q, &out[0], tangent ? &out[1] : nullptr))
            return false;
    }
    else if (!evaluate(c, p->t, p->index, tangent ? 1 : 0, out))
    {
        return false;
    }
    if (point)
        *point = out[0];
    if (tangent)
        *tangent = out[1];
    return true;
}

} // namespace

bool GeoCurveEvalTangentNonLine(const GeoCurve* c, const GeoParam* p, GeoPoint* point, GeoPoint* tangent)
{
    if (!c || !c->data || !p)
        return false;
    if (c->type == GEO_LINE)
        return GeoCurveEvalTangent(c, p, point, tangent);
    // frequent for edge end points
    if (c->type == GEO_ARC && point && !tangent && GeoArcStoredEndPoint(arc(c), p->t, point))
        return true;
    return evalTangentOther(c, p, point, tangent);
}

bool GeoCurveTangentAtParam(const GeoCurve* c, const GeoParam* p, GeoPoint* tangent)
{
    return GeoCurveEvalTangent(c, p, nullptr, tangent);
}

bool GeoCurveStartTangent(const GeoCurve* c, GeoPoint* t)
{
    return c && GeoCurveEvalTangent(c, &c->start, nullptr, t);
}
bool GeoCurveEndTangent(const GeoCurve* c, GeoPoint* t)
{
    return c && GeoCurveEvalTangent(c, &c->end, nullptr, t);
}
bool GeoCurveStartPointTangent(const GeoCurve* c, GeoPoint* p, GeoPoint* t)
{
    return c && GeoCurveEvalTangent(c, &c->start, p, t);
}
bool GeoCurveEndPointTangent(const GeoCurve* c, GeoPoint* p, GeoPoint* t)
{
    return c && GeoCurveEvalTangent(c, &c->end, p, t);
}

void GeoCurveFixIndex(const GeoCurve* c, GeoParam* p)
{
    switch (c->type)
    {
    case GEO_LINE:
        p->index = 1;
        break;
    case GEO_ARC:
        p->index = p->t >= 1 ? 1 : 0;
        break;
    case GEO_POLYLINE:
    {
        int i = int(std::floor(p->t));
        const int last = GeoPolylineVertexCount(poly(c)) - 2;
        if (i > last)
            i = last;
        p->index = i < 0 ? 0 : i;
        break;
    }
    case GEO_CORNER:
        p->index = 0;
        break;
    default:
    {
        const GeoSplineData* s = spline(c);
        GeoParam q = *p;
        if (GeoSplineFindSpan(p->t, s->n, s->k, s->knots, &q))
            p->index = q.index;
        break;
    }
    }
}

bool GeoCurveMiddleParam(const GeoCurve* c, GeoParam* p)
{
    if (!c || !c->data)
        return false;
    p->t = (c->start.t + c->end.t) / 2;
    p->index = (c->start.index + c->end.index) / 2;
    p->spare = 0;
    GeoCurveFixIndex(c, p);
    return true;
}

bool GeoCurveMiddlePoint(const GeoCurve* c, GeoPoint* point)
{
    GeoParam p;
    return GeoCurveMiddleParam(c, &p) && GeoCurveEvalTangent(c, &p, point, nullptr);
}

bool GeoCurveMiddlePointTangent(const GeoCurve* c, int direction, GeoPoint* point, GeoPoint* tangent)
{
    GeoParam p;
    if (!GeoCurveMiddleParam(c, &p) || !GeoCurveEvalTangent(c, &p, point, tangent))
        return false;
    if (tangent && direction == -1)
        *tangent = GeoVectorNegate(*tangent);
    return true;
}

bool GeoCurveCurvatureAtParam(const GeoCurve* c, const GeoParam* p, double* value)
{
    if (!c || !c->data)
        return false;
    switch (c->type)
    {
    case GEO_LINE:
        *value = 0;
        return true;
    case GEO_ARC:
    {
        if (arc(c)->degenerate)
            return false;
        const GeoBulgeSegment s = GeoBulgeOfArc(arc(c));
        *value = GeoBulgeCurvature(&s);
        return true;
    }
    case GEO_POLYLINE:
        return GeoPolylineCurvature(poly(c), p->t, value);
    case GEO_CORNER:
        return false;
    default:
    {
        GeoParam q = *p;
        return GeoSplineCurvature(spline(c), &q, value);
    }
    }
}

namespace
{

// GeoCurveUpdateBox of the curves other than lines.
[[gnu::noinline]] bool updateBoxOther(GeoCurve* c)
{
    GeoBox box;
    switch (c->type)
    {
    case GEO_ARC:
        arcBox(arc(c), c->start.t, c->end.t, &box);
        break;
    case GEO_POLYLINE:
        if (!GeoPolylineBoxRange(poly(c), c->start.t, c->end.t, &box))
            return false;
        break;
    case GEO_CORNER:
        GeoBoxSetPoint(&box, corner(c)->point);
        break;
    default:
    {
        const GeoSplineData* s = spline(c);
        if (!GeoBoxOfHomogeneous(s->points, s->n, &box))
            return false;
        GeoBoxInflate(&box, std::fabs(s->offset));
        break;
    }
    }
    c->box = box;
    return true;
}

} // namespace

bool GeoCurveUpdateBox(GeoCurve* c)
{
    if (!c || !c->data)
        return false;
    if (c->type != GEO_LINE)
        return updateBoxOther(c);
    c->box = GeoLineRangeBox(line(c), c->start.t, c->end.t);
    return true;
}

static double lengthBetween(const GeoCurve* c, double a, double b, int ia)
{
    if (a > b)
        std::swap(a, b);
    switch (c->type)
    {
    case GEO_LINE:
        return GeoPointDistance(line(c)->p1, line(c)->p2) * (b - a);
    case GEO_ARC:
        return arcLength(arc(c), a, b);
    case GEO_POLYLINE:
        return GeoPolylineLength(poly(c), a, b);
    case GEO_CORNER:
        return 0;
    default:
    {
        GeoParam pa{a, ia, 0}, pb{b, 0, 0};
        return GeoSplineLength(spline(c), &pa, &pb, 0.001);
    }
    }
}

double GeoCurveLength(const GeoCurve* c)
{
    if (!c || !c->data)
        return 0;
    return lengthBetween(c, c->start.t, c->end.t, c->start.index);
}

double GeoCurveLengthBetween(const GeoCurve* c, const GeoParam* a, const GeoParam* b)
{
    if (!c || !c->data)
        return 0;
    const GeoParam& pa = a ? *a : c->start;
    const GeoParam& pb = b ? *b : c->end;
    return lengthBetween(c, pa.t, pb.t, pa.t <= pb.t ? pa.index : pb.index);
}

bool GeoCurveIsClosed(const GeoCurve* c)
{
    if (!c || !c->data)
        return false;
    if (std::fabs(c->end.t - c->start.t) <= GeoTolT())
        return true;
    if (c->type == GEO_LINE)
        return false;
    if (c->type == GEO_ARC)
        return c->start.t <= GeoTolT() && c->end.t >= 2 - GeoTolT();
    GeoPoint a, b;
    if (!GeoCurveStartPoint(c, &a) || !GeoCurveEndPoint(c, &b))
        return false;
    return GeoPointsEqual(a, b);
}

bool GeoCurveLocatePoint(const GeoCurve* c, GeoPoint q, GeoParam* param, GeoPoint* foot)
{
    if (!c || !c->data)
        return false;
    GeoParam p{0, 0, 0};
    GeoPoint f{0, 0};
    bool on = false;
    switch (c->type)
    {
    case GEO_LINE:
    {
        const GeoLineData* l = line(c);
        on = GeoLineLocatePoint(l->p1, l->p2, c->start.t, c->end.t, q, &p, &f);
        break;
    }
    case GEO_ARC:
    {
        const GeoArcData* a = arc(c);
        const GeoPoint cen = arcCentre(a);
        if (a->degenerate || GeoPointsEqual(q, cen))
        {
            p.t = (c->start.t + c->end.t) / 2;
            evaluate(c, p.t, 0, 0, &f);
            on = true;
            break;
        }
        const GeoBulgeSegment s = GeoBulgeOfArc(a);
        double best = INFINITY;
        double t;
        GeoPoint ft;
        if (GeoBulgeProject(&s, q, &t, &ft) && t >= c->start.t - GeoTolT() && t <= c->end.t + GeoTolT())
        {
            best = GeoPointDistance(ft, q);
            p.t = t;
            f = ft;
            on = true;
        }
        GeoBulgeSegment comp;
        if (c->end.t > 1 + GeoTolT() && GeoBulgeComplement(&s, &comp) && GeoBulgeProject(&comp, q, &t, &ft) &&
            t + 1 >= c->start.t - GeoTolT() && t + 1 <= c->end.t + GeoTolT() &&
            GeoPointDistance(ft, q) < best)
        {
            p.t = t + 1;
            f = ft;
            on = true;
        }
        if (!on)
        {
            // nearest end of the used part
            GeoPoint a0, a1;
            evaluate(c, c->start.t, 0, 0, &a0);
            evaluate(c, c->end.t, 0, 0, &a1);
            const bool first = GeoPointDistance(a0, q) <= GeoPointDistance(a1, q);
            p.t = first ? c->start.t : c->end.t;
            f = first ? a0 : a1;
        }
        p.index = p.t >= 1 ? 1 : 0;
        break;
    }
    case GEO_POLYLINE:
    {
        double t;
        on = GeoPolylineNearest(poly(c), c->start.t, c->end.t, q, &t, &f, nullptr);
        p.t = t;
        GeoCurveFixIndex(c, &p);
        break;
    }
    case GEO_CORNER:
        f = corner(c)->point;
        on = true;
        break;
    default:
        on = GeoSplineNearest(spline(c), &c->start, &c->end, q, &p, &f, nullptr);
        break;
    }
    if (param)
        *param = p;
    if (foot)
        *foot = f;
    return on;
}

bool GeoCurveFindPointNear(const GeoCurve* c, GeoPoint q, double maxDist, GeoParam* param, double* distance)
{
    if (!c || !c->data)
        return false;
    GeoParam p{0, 0, 0};
    double dist = 0;
    switch (c->type)
    {
    case GEO_LINE:
    {
        const GeoLineData* l = line(c);
        GeoPoint f;
        const double s = GeoPointProjectOnSegment(q, l->p1, l->p2, nullptr);
        const double m = std::fmax(std::fabs(l->p2.x - l->p1.x), std::fabs(l->p2.y - l->p1.y));
        const double r = m > 0 ? maxDist / m : INFINITY;
        if (s < c->start.t - r || s > c->end.t + r)
            return false;
        evaluate(c, s, 1, 0, &f);
        dist = GeoPointDistance(f, q);
        if (dist > maxDist)
            return false;
        GeoParamSet(s, 1, 0, &p);
        break;
    }
    case GEO_ARC:
    {
        const GeoArcData* a = arc(c);
        if (a->degenerate)
        {
            const GeoPoint cen = arcCentre(a);
            if (GeoPointDistanceL1(cen, q) > maxDist)
                return false;
            dist = GeoPointDistance(cen, q);
            GeoParamSet(0.5, 0, 0, &p);
            break;
        }
        const GeoBulgeSegment s = GeoBulgeOfArc(a);
        double t;
        GeoPoint f;
        bool ok = GeoBulgeProject(&s, q, &t, &f) && t >= c->start.t - GeoTolT() && t <= c->end.t + GeoTolT();
        GeoBulgeSegment comp;
        if (!ok && c->end.t > 1 + GeoTolT() && GeoBulgeComplement(&s, &comp) &&
            GeoBulgeProject(&comp, q, &t, &f))
        {
            t += 1;
            ok = t >= c->start.t - GeoTolT() && t <= c->end.t + GeoTolT();
        }
        if (!ok)
            return false;
        dist = GeoPointDistance(f, q);
        if (dist > maxDist)
            return false;
        GeoParamSet(t, int(std::floor(t)) > 1 ? 1 : int(std::floor(t)), 0, &p);
        break;
    }
    case GEO_POLYLINE:
    {
        double t;
        if (!GeoPolylineHitTest(poly(c), c->start.t, c->end.t, q, maxDist, &t, &dist))
            return false;
        p.t = t;
        GeoCurveFixIndex(c, &p);
        break;
    }
    case GEO_CORNER:
        dist = GeoPointDistance(corner(c)->point, q);
        if (dist > maxDist)
            return false;
        break;
    default:
        if (!GeoSplineHitTest(spline(c), &c->start, &c->end, q, maxDist, &p, &dist))
            return false;
        break;
    }
    if (param)
        *param = p;
    if (distance)
        *distance = dist;
    return true;
}

bool GeoCurveSamplePoints(const GeoCurve* c, const GeoParam* from, GeoParam* cursor, double tol,
                          bool backwards, GeoPoint* points, GeoParam* params, int capacity, int* count)
{
    if (!c || !c->data || !points || !count || tol <= 0)
        return false;
    if (c->type == GEO_CORNER)
    {
        if (cursor)
            *cursor = backwards ? c->start : c->end;
        return true;
    }
    double a = c->start.t, b = c->end.t;
    if (from)
    {
        if (backwards)
            b = std::fmin(b, from->t);
        else
            a = std::fmax(a, from->t);
    }
    GeoSampleOutput out{points, params, capacity, *count, backwards ? c->end : c->start};
    const bool continuing = false;
    int done = 0;
    switch (c->type)
    {
    case GEO_LINE:
        done = GeoLineSample(line(c), a, b, backwards, &out, continuing);
        break;
    case GEO_ARC:
        done = GeoArcSample(arc(c), a, b, backwards, tol, &out, continuing);
        break;
    case GEO_POLYLINE:
        done = GeoPolylineSample(poly(c), a, b, backwards, tol, &out, continuing);
        break;
    default:
        done = GeoSplineSample(spline(c), a, b, backwards, tol, &out, continuing);
        break;
    }
    *count = out.count;
    if (cursor)
        *cursor = out.reached;
    return done == 1;
}

bool GeoCurveParamOrEnd(const GeoCurve* c, const GeoParam* p, GeoParam* out, bool atEnd)
{
    if (!c || !out)
        return false;
    *out = p ? *p : (atEnd ? c->end : c->start);
    return true;
}

GeoCurve* GeoCurveSubCopy(const GeoCurve* c, const GeoParam* a, const GeoParam* b)
{
    if (!c || !c->data)
        return nullptr;
    GeoParam pa = a ? *a : c->start, pb = b ? *b : c->end;
    if (pa.t > pb.t)
        std::swap(pa, pb);
    if (lengthBetween(c, pa.t, pb.t, pa.index) <= GeoTolP())
        return nullptr;
    GeoCurve* copy = GeoCurveCopy(c);
    if (!copy)
        return nullptr;
    copy->start = pa;
    copy->end = pb;
    GeoCurveUpdateBox(copy);
    return copy;
}

// ---------------- parameters ----------------

bool GeoCurveSetStart(GeoCurve* c, const GeoParam* p)
{
    if (!c || !p)
        return false;
    c->start = *p;
    GeoCurveUpdateBox(c);
    return true;
}

bool GeoCurveSetEnd(GeoCurve* c, const GeoParam* p)
{
    if (!c || !p)
        return false;
    c->end = *p;
    GeoCurveUpdateBox(c);
    return true;
}

GeoCurve* GeoCurveSetRange(GeoCurve* c, const GeoParam* s, const GeoParam* e)
{
    if (!c)
        return nullptr;
    const GeoParam ns = s ? *s : c->start, ne = e ? *e : c->end;
    if (ns.t > ne.t)
        return nullptr;
    c->start = ns;
    c->end = ne;
    GeoCurveUpdateBox(c);
    return c;
}

void GeoCurveSetEndT(GeoCurve* c, double t)
{
    if (!c)
        return;
    c->end.t = t;
    if (c->type == GEO_POLYLINE)
        c->end.index = polyEndIndex(t);
    else
        GeoCurveFixIndex(c, &c->end);
    GeoCurveUpdateBox(c);
}

// ---------------- transforms ----------------

namespace
{
template <class F> void forSplinePoints(GeoSplineData* s, F f)
{
    for (int i = 0; i < s->n; ++i)
        f(s->points + 3 * i);
}
} // namespace

GeoCurve* GeoCurveTranslate(GeoCurve* c, GeoPoint v)
{
    if (!c || !c->data)
        return nullptr;
    switch (c->type)
    {
    case GEO_LINE:
        line(c)->p1 = {line(c)->p1.x + v.x, line(c)->p1.y + v.y};
        line(c)->p2 = {line(c)->p2.x + v.x, line(c)->p2.y + v.y};
        break;
    case GEO_ARC:
        GeoArcTranslate(arc(c), v);
        break;
    case GEO_POLYLINE:
        GeoPolylineTranslate(poly(c), v);
        break;
    case GEO_CORNER:
        corner(c)->point = {corner(c)->point.x + v.x, corner(c)->point.y + v.y};
        break;
    default:
        forSplinePoints(spline(c),
                        [&](double* p)
                        {
                            p[0] += p[2] * v.x;
                            p[1] += p[2] * v.y;
                        });
        break;
    }
    GeoCurveUpdateBox(c);
    return c;
}

GeoCurve* GeoCurveRotate(GeoCurve* c, GeoPoint centre, double angle)
{
    return GeoCurveRotateCS(c, centre, std::cos(angle), std::sin(angle));
}

GeoCurve* GeoCurveRotateCS(GeoCurve* c, GeoPoint centre, double cs, double sn)
{
    if (!c || !c->data)
        return nullptr;
    switch (c->type)
    {
    case GEO_LINE:
        line(c)->p1 = GeoPointRotateCS(line(c)->p1, centre, cs, sn);
        line(c)->p2 = GeoPointRotateCS(line(c)->p2, centre, cs, sn);
        break;
    case GEO_ARC:
        GeoArcRotateCS(arc(c), centre, cs, sn);
        break;
    case GEO_POLYLINE:
        GeoPolylineRotateCS(poly(c), centre, cs, sn);
        break;
    case GEO_CORNER:
        corner(c)->point = GeoPointRotateCS(corner(c)->point, centre, cs, sn);
        corner(c)->tangentIn = GeoVectorRotateCS(corner(c)->tangentIn, cs, sn);
        corner(c)->tangentOut = GeoVectorRotateCS(corner(c)->tangentOut, cs, sn);
        break;
    default:
        forSplinePoints(spline(c),
                        [&](double* p)
                        {
                            const double w = p[2];
                            const double x = p[0] - centre.x * w, y = p[1] - centre.y * w;
                            p[0] = cs * x - sn * y + centre.x * w;
                            p[1] = sn * x + cs * y + centre.y * w;
                        });
        break;
    }
    GeoCurveUpdateBox(c);
    return c;
}

GeoCurve* GeoCurveScale(GeoCurve* c, GeoPoint centre, double f)
{
    if (!c || !c->data)
        return nullptr;
    auto sc = [&](GeoPoint p) {
        return GeoPoint{f * p.x + (1 - f) * centre.x, f * p.y + (1 - f) * centre.y};
    };
    switch (c->type)
    {
    case GEO_LINE:
        line(c)->p1 = sc(line(c)->p1);
        line(c)->p2 = sc(line(c)->p2);
        break;
    case GEO_ARC:
        GeoArcScale(arc(c), centre, f);
        break;
    case GEO_POLYLINE:
        GeoPolylineScale(poly(c), centre, f);
        break;
    case GEO_CORNER:
        corner(c)->point = sc(corner(c)->point);
        break;
    default:
        forSplinePoints(spline(c),
                        [&](double* p)
                        {
                            p[0] = f * p[0] + p[2] * (1 - f) * centre.x;
                            p[1] = f * p[1] + p[2] * (1 - f) * centre.y;
                        });
        break;
    }
    GeoCurveUpdateBox(c);
    return c;
}

GeoCurve* GeoCurveMirrorLine(GeoCurve* c, double x1, double y1, double x2, double y2)
{
    GeoPoint n;
    if (!GeoVectorNormalize({-(y2 - y1), x2 - x1}, &n))
        return nullptr;
    return GeoCurveMirror(c, {x1, y1}, n);
}

GeoCurve* GeoCurveMirror(GeoCurve* c, GeoPoint q, GeoPoint n)
{
    if (!c || !c->data)
        return nullptr;
    switch (c->type)
    {
    case GEO_LINE:
        line(c)->p1 = GeoPointMirror(line(c)->p1, q, n);
        line(c)->p2 = GeoPointMirror(line(c)->p2, q, n);
        break;
    case GEO_ARC:
        GeoArcMirror(arc(c), q, n);
        break;
    case GEO_POLYLINE:
        GeoPolylineMirror(poly(c), q, n);
        break;
    case GEO_CORNER:
        corner(c)->point = GeoPointMirror(corner(c)->point, q, n);
        corner(c)->tangentIn = GeoVectorMirror(corner(c)->tangentIn, n);
        corner(c)->tangentOut = GeoVectorMirror(corner(c)->tangentOut, n);
        break;
    default:
        forSplinePoints(spline(c),
                        [&](double* p)
                        {
                            const double w = p[2];
                            const double k = 2 * ((p[0] - q.x * w) * n.x + (p[1] - q.y * w) * n.y);
                            p[0] -= k * n.x;
                            p[1] -= k * n.y;
                        });
        spline(c)->offset = -spline(c)->offset;
        break;
    }
    GeoCurveUpdateBox(c);
    return c;
}

static void mapHomogeneous(const GeoMatrix* m, double* p)
{
    const double x = p[0], y = p[1], w = p[2];
    p[0] = m->a * x + m->b * y + m->c * w;
    p[1] = m->d * x + m->e * y + m->f * w;
}

GeoCurve* GeoCurveTransform(GeoCurve* c, const GeoMatrix* m)
{
    if (!c || !c->data || !m)
        return nullptr;
    switch (c->type)
    {
    case GEO_LINE:
        line(c)->p1 = GeoMatrixApply(m, line(c)->p1);
        line(c)->p2 = GeoMatrixApply(m, line(c)->p2);
        break;
    case GEO_ARC:
    {
        if (GeoArcTransform(arc(c), m))
            break;
        // Not conformal: the arc becomes its rational quadratic form, whose control points map.
        const GeoBulgeSegment s = GeoBulgeOfArc(arc(c));
        const bool full = c->end.t >= 1 + GeoTolT();
        double cp[27];
        const int n = GeoBulgeToBezier(&s, full, cp);
        GeoSplineData* sd = GeoSplineDataNew(n, 3);
        if (!sd)
            return nullptr;
        std::memcpy(sd->points, cp, sizeof(double) * 3 * n);
        GeoConicKnots(n, sd->knots);
        for (int i = 0; i < n; ++i)
            mapHomogeneous(m, sd->points + 3 * i);
        GeoCurveFreeData(c);
        c->type = GEO_CONIC;
        c->data = sd;
        c->start.index = 2;
        c->end.index = n - 1;
        break;
    }
    case GEO_POLYLINE:
        GeoPolylineTransform(poly(c), m);
        break;
    case GEO_CORNER:
        corner(c)->point = GeoMatrixApply(m, corner(c)->point);
        break;
    default:
    {
        GeoSplineData* s = spline(c);
        if (std::fabs(s->offset) > GeoTolP())
        {
            if (!GeoMatrixIsConformal(m))
                return nullptr;
            s->offset *= GeoMatrixDeterminant(m);
        }
        forSplinePoints(s, [&](double* p) { mapHomogeneous(m, p); });
        break;
    }
    }
    GeoCurveUpdateBox(c);
    return c;
}

GeoCurve* GeoCurveCopyTranslated(const GeoCurve* c, GeoPoint v)
{
    GeoCurve* copy = GeoCurveCopy(c);
    return copy ? GeoCurveTranslate(copy, v) : nullptr;
}

GeoCurve* GeoCurveCopyRotatedCS(const GeoCurve* c, GeoPoint centre, double cs, double sn)
{
    GeoCurve* copy = GeoCurveCopy(c);
    return copy ? GeoCurveRotateCS(copy, centre, cs, sn) : nullptr;
}
