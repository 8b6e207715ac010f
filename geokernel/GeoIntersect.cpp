#include "geokernel/GeoIntersect.h"

#include "geokernel/GeoBulge.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoNumeric.h"
#include "geokernel/GeoSegmentIntersect.h"
#include "geokernel/GeoSplineIntersect.h"
#include "geokernel/GeoToSpline.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <algorithm>
#include <cmath>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{

bool isSpline(int type)
{
    return type == GEO_CONIC || type == GEO_SPLINE || type == GEO_SPLINE_B;
}
const GeoLineData* line(const GeoCurve* c)
{
    return static_cast<const GeoLineData*>(c->data);
}
const GeoArcData* arc(const GeoCurve* c)
{
    return static_cast<const GeoArcData*>(c->data);
}
const GeoPolylineData* poly(const GeoCurve* c)
{
    return static_cast<const GeoPolylineData*>(c->data);
}
const GeoSplineData* spline(const GeoCurve* c)
{
    return static_cast<const GeoSplineData*>(c->data);
}
GeoIntersection* rec(GeoListNode* n)
{
    return static_cast<GeoIntersection*>(GeoNodeData(n));
}

void removeNode(GeoList* list, GeoListNode* node)
{
    GeoFree(GeoNodeData(node));
    GeoListRemoveNode(list, node);
}

// The record sequences the steps below work on: a caller's list, or a few records in a
// plain array (positions, -1 for none).
struct ListRecords
{
    GeoList* list;
    using Pos = GeoListNode*;
    static bool ok(Pos p) { return p != nullptr; }
    Pos first() const { return GeoListFirst(list); }
    Pos last() const { return GeoNodeNext(list); }
    static Pos next(Pos p) { return GeoNodeNext(p); }
    static Pos prev(Pos p) { return GeoListFirst(p); }
    static GeoIntersection* at(Pos p) { return rec(p); }
    void remove(Pos p) const { removeNode(list, p); }
    bool append(const GeoIntersection& r) const { return GeoListAppendCopy(list, r); }
};

struct ArrayRecords
{
    GeoIntersection* records;
    int* count;
    int capacity;
    using Pos = int;
    static bool ok(Pos p) { return p >= 0; }
    Pos first() const { return *count ? 0 : -1; }
    Pos last() const { return *count - 1; }
    Pos next(Pos p) const { return p + 1 < *count ? p + 1 : -1; }
    static Pos prev(Pos p) { return p - 1; }
    GeoIntersection* at(Pos p) const { return &records[p]; }
    void remove(Pos p) const
    {
        for (int i = p; i + 1 < *count; ++i)
            records[i] = records[i + 1];
        --*count;
    }
    bool append(const GeoIntersection& r) const
    {
        if (*count >= capacity)
            return false;
        records[(*count)++] = r;
        return true;
    }
};

// ---- analytic line and circle cases ----

struct Circle
{
    GeoPoint c;
    double r;
};

bool circleOf(const GeoArcData* a, Circle* out)
{
    const GeoBulgeSegment s = GeoBulgeOfArc(a);
    if (a->degenerate || GeoBulgeIsStraight(&s))
        return false;
    *out = {GeoBulgeCentre(&s), GeoBulgeRadius(&s)};
    return true;
}

// Parameter of a point on the full circle of an arc (0..2) and the foot point.
bool locateOnCircle(const GeoArcData* a, GeoPoint q, double* t, GeoPoint* foot)
{
    const GeoBulgeSegment s = GeoBulgeOfArc(a);
    double best = INFINITY, u;
    GeoPoint f;
    bool ok = false;
    if (GeoBulgeProject(&s, q, &u, &f))
    {
        best = GeoPointDistance(f, q);
        *t = std::clamp(u, 0.0, 1.0);
        *foot = f;
        ok = true;
    }
    GeoBulgeSegment comp;
    if (GeoBulgeComplement(&s, &comp) && GeoBulgeProject(&comp, q, &u, &f) && GeoPointDistance(f, q) < best)
    {
        *t = 1 + std::clamp(u, 0.0, 1.0);
        *foot = f;
        ok = true;
    }
    return ok;
}

int lineLine(const GeoLineData* a, const GeoLineData* b, double* pa, double* pb, GeoPoint* pts, int* kinds)
{
    const double P = GeoTolP();
    const GeoPoint d1 = GeoVectorSub(a->p2, a->p1), d2 = GeoVectorSub(b->p2, b->p1),
                   w = GeoVectorSub(b->p1, a->p1);
    const double L1 = std::fabs(d1.x) + std::fabs(d1.y), L2 = std::fabs(d2.x) + std::fabs(d2.y);
    const double c = GeoVectorCross(d1, d2);
    if (std::fabs(c) <= P * std::min(L1, L2))
        return std::fabs(GeoVectorCross(d1, w)) <= P * L1 ? -1 : 0;
    pa[0] = GeoVectorCross(w, d2) / c;
    pb[0] = GeoVectorCross(w, d1) / c;
    pts[0] = GeoVectorAddScaled(a->p1, pa[0], d1);
    kinds[0] = 1;
    return 1;
}

// sqrt(max(0, d)) / len where delta > 0, else 0, as the plain expression gives it, without
// branches: a line touching a circle passes it on either side as often.
double halfChord(double delta, double d, double len)
{
#if defined(__SSE2__)
    const __m128d zero = _mm_setzero_pd();
    const __m128d root = _mm_div_sd(_mm_sqrt_sd(zero, _mm_max_sd(_mm_set_sd(d), zero)), _mm_set_sd(len));
    return _mm_cvtsd_f64(_mm_and_pd(root, _mm_cmpgt_sd(_mm_set_sd(delta), zero)));
#else
    return delta > 0 ? std::sqrt(std::max(0.0, d)) / len : 0;
#endif
}

// The foot of the circle's centre on the carrier of a line, as GeoPointProjectOnSegment
// works it out, step for step.
GeoPoint carrierFoot(const GeoLineData* l, const Circle& k)
{
    const double dx = l->p2.x - l->p1.x, dy = l->p2.y - l->p1.y;
    const double len2 = dx * dx + dy * dy;
    const double s = len2 > 0 ? ((k.c.x - l->p1.x) * dx + (k.c.y - l->p1.y) * dy) / len2 : 0.0;
    return {l->p1.x + s * dx, l->p1.y + s * dy};
}

// The points where the carrier of a line meets a circle, before they are located on the
// arc: 0, 1 (a contact) or 2; delta is how far the carrier passes inside the circle.
int lineCircleCandidates(const GeoLineData* l, const Circle& k, GeoPoint* cand, double* delta)
{
    const double P = GeoTolP();
    const GeoPoint d = GeoVectorSub(l->p2, l->p1);
    const GeoPoint f = carrierFoot(l, k);
    const double dist = GeoPointDistance(f, k.c);
    *delta = k.r - dist;
    if (*delta < -P)
        return 0;
    const double len = GeoVectorLength(d);
    if (len <= P)
        return 0;
    const double e = halfChord(*delta, k.r * k.r - dist * dist, len);
    cand[0] = GeoVectorAddScaled(f, e, d);
    cand[1] = GeoVectorAddScaled(f, -e, d);
    // as GeoPointsEqual
    if (std::fabs(cand[0].x - cand[1].x) <= P && std::fabs(cand[0].y - cand[1].y) <= P)
    {
        cand[0] = GeoPointMid(cand[0], cand[1]);
        return 1;
    }
    return 2;
}

int lineCircle(const GeoLineData* l, const GeoArcData* a, const Circle& k, double* pl, double* pa,
               GeoPoint* pts, int* kinds, uint8_t* near)
{
    const double P = GeoTolP();
    GeoPoint cand[2];
    double delta = 0;
    const int n = lineCircleCandidates(l, k, cand, &delta);
    int count = 0;
    for (int i = 0; i < n; ++i)
    {
        double t;
        GeoPoint foot;
        if (!locateOnCircle(a, cand[i], &t, &foot))
            continue;
        pl[count] = GeoPointProjectOnSegment(cand[i], l->p1, l->p2, nullptr);
        pa[count] = t;
        pts[count] = cand[i];
        kinds[count] = n == 2 ? 1 : 2;
        near[count] = n == 2 && delta < P ? 1 : 0;
        ++count;
    }
    return count;
}

int circleCircle(const GeoArcData* a, const Circle& ka, const GeoArcData* b, const Circle& kb, double* pa,
                 double* pb, GeoPoint* pts, int* kinds, uint8_t* near)
{
    const double P = GeoTolP();
    const GeoPoint D = GeoVectorSub(kb.c, ka.c);
    if (std::fabs(D.x) <= P && std::fabs(D.y) <= P)
        return std::fabs(ka.r - kb.r) <= P ? -1 : 0;
    const double D2 = GeoVectorDot(D, D);
    const double f = (ka.r * ka.r / D2 + 1 - kb.r * kb.r / D2) / 2;
    const double g = std::max(0.0, ka.r * ka.r / D2 - f * f), h = std::sqrt(g);
    const GeoPoint base = GeoVectorAddScaled(ka.c, f, D), perp{-D.y, D.x};
    const GeoPoint cand[2] = {GeoVectorAddScaled(base, h, perp), GeoVectorAddScaled(base, -h, perp)};
    int count = 0;
    for (const GeoPoint& q : cand)
    {
        double ta, tb;
        GeoPoint fa, fb;
        if (!locateOnCircle(a, q, &ta, &fa) || !locateOnCircle(b, q, &tb, &fb) || !GeoPointsEqual(fa, fb))
            continue;
        pa[count] = ta;
        pb[count] = tb;
        pts[count] = GeoPointMid(fa, fb);
        kinds[count] = 1;
        near[count] = 0;
        ++count;
    }
    if (count == 2 && GeoPointsEqual(pts[0], pts[1]))
    {
        auto mean = [](double x, double y)
        {
            if (x < 0.5 && y > 1.5)
                return x;
            if (y < 0.5 && x > 1.5)
                return y;
            return (x + y) / 2;
        };
        pa[0] = mean(pa[0], pa[1]);
        pb[0] = mean(pb[0], pb[1]);
        pts[0] = GeoPointMid(pts[0], pts[1]);
        kinds[0] = 2;
        return 1;
    }
    if (count == 2)
    {
        const double dd = std::sqrt(D2);
        const bool tangent =
            std::fabs(dd - (ka.r + kb.r)) <= P || std::fabs(dd - std::fabs(ka.r - kb.r)) <= P;
        near[0] = near[1] = tangent ? 1 : 0;
    }
    return count;
}

// Segments standing for a line or a full circle, with their parameter offsets.
int fallbackPieces(const GeoCurve* c, GeoBulgeSegment* segs)
{
    if (c->type == GEO_LINE)
    {
        segs[0] = {line(c)->p1.x, line(c)->p1.y, 0.0, line(c)->p2.x, line(c)->p2.y};
        return 1;
    }
    segs[0] = GeoBulgeOfArc(arc(c));
    return GeoBulgeComplement(&segs[0], &segs[1]) ? 2 : 1;
}

int fallback(const GeoCurve* a, const GeoCurve* b, double* pa, double* pb, GeoPoint* pts, int* kinds,
             uint8_t* near)
{
    const double T = GeoTolT();
    GeoBulgeSegment sa[2], sb[2];
    const int na = fallbackPieces(a, sa), nb = fallbackPieces(b, sb);
    int count = 0;
    for (int i = 0; i < na; ++i)
    {
        for (int j = 0; j < nb; ++j)
        {
            double ta[2], tb[2];
            GeoPoint p[2];
            int m[2];
            const int n = GeoBulgeIntersect(&sa[i], &sb[j], ta, tb, p, m);
            if (n < 0)
                return -1;
            for (int s = 0; s < n && count < 2; ++s)
            {
                // the junction of the two halves is reported by the stored half
                if ((i == 1 && (ta[s] <= T || ta[s] >= 1 - T)) || (j == 1 && (tb[s] <= T || tb[s] >= 1 - T)))
                    continue;
                pa[count] = ta[s] + i;
                pb[count] = tb[s] + j;
                pts[count] = p[s];
                kinds[count] = m[s];
                near[count] = 0;
                ++count;
            }
        }
    }
    return count;
}

} // namespace

double GeoIntersectionTolerance(int kind)
{
    if (kind <= 1)
        return GeoTolT();
    return std::pow(GeoTolT(), 1.0 / kind);
}

void GeoIntersectionListFree(GeoList* list)
{
    GeoListFree(list, GeoFree);
}

namespace
{

// Frees the records of a list that is not the caller's to free, and empties it.
void clearRecords(GeoList* list)
{
    GeoListForEach(list, GeoFree);
    GeoListClear(list);
}

} // namespace

namespace
{

template <class Records>
bool addRecord(const Records& list, const GeoParam* pa, const GeoParam* pb, GeoPoint point, double quality,
               int kind, int tag)
{
    for (auto node = list.last(); list.ok(node); node = list.prev(node))
    {
        GeoIntersection* r = list.at(node);
        const double s = GeoIntersectionTolerance(std::max(r->kind, kind));
        if (std::fabs(r->param1.t - pa->t) > s || std::fabs(r->param2.t - pb->t) > s)
            continue;
        const bool replace =
            (kind < 0 && r->kind > 0) || ((kind >= 0 || r->kind < 1) && quality < r->quality);
        if (replace)
            *r = GeoIntersection{point, quality, {pa->t, pa->index, 0}, {pb->t, pb->index, 0}, kind, tag};
        return false;
    }
    return list.append(
        GeoIntersection{point, quality, {pa->t, pa->index, 0}, {pb->t, pb->index, 0}, kind, tag});
}

} // namespace

bool GeoIntersectionAdd(GeoList* list, const GeoParam* pa, const GeoParam* pb, GeoPoint point, double quality,
                        int kind, int tag)
{
    if (!list || !pa || !pb)
        return false;
    return addRecord(ListRecords{list}, pa, pb, point, quality, kind, tag);
}

int GeoLineArcIntersect(const GeoCurve* a, const GeoCurve* b, double* pa, double* pb, GeoPoint* pts,
                        int* kinds, uint8_t* nearTangent)
{
    if (!a || !b || !a->data || !b->data)
        return GEO_RESULT_WRONG_TYPE;
    if (a == b)
        return GEO_RESULT_SAME_CURVE;
    if ((a->type != GEO_LINE && a->type != GEO_ARC) || (b->type != GEO_LINE && b->type != GEO_ARC))
        return GEO_RESULT_WRONG_TYPE;
    uint8_t nearLocal[2] = {0, 0};
    uint8_t* near = nearTangent ? nearTangent : nearLocal;
    if (a->type == GEO_LINE && b->type == GEO_LINE)
    {
        const int n = lineLine(line(a), line(b), pa, pb, pts, kinds);
        if (n > 0)
            near[0] = 0;
        return n;
    }
    Circle ka{}, kb{};
    const bool ca = a->type == GEO_ARC && circleOf(arc(a), &ka);
    const bool cb = b->type == GEO_ARC && circleOf(arc(b), &kb);
    if ((a->type == GEO_ARC && !ca) || (b->type == GEO_ARC && !cb))
        return fallback(a, b, pa, pb, pts, kinds, near);
    if (a->type == GEO_LINE)
        return lineCircle(line(a), arc(b), kb, pa, pb, pts, kinds, near);
    if (b->type == GEO_LINE)
        return lineCircle(line(b), arc(a), ka, pb, pa, pts, kinds, near);
    return circleCircle(arc(a), ka, arc(b), kb, pa, pb, pts, kinds, near);
}

namespace
{

void swapParams(GeoList* list)
{
    for (GeoListNode* n = GeoListFirst(list); n; n = GeoNodeNext(n))
        std::swap(rec(n)->param1, rec(n)->param2);
}

void dropClosingPoint(const GeoCurve* c, bool first, GeoList* list)
{
    if (!GeoCurveIsClosed(c))
        return;
    for (GeoListNode* n = GeoListFirst(list); n;)
    {
        GeoListNode* next = GeoNodeNext(n);
        const GeoParam& p = first ? rec(n)->param1 : rec(n)->param2;
        if (rec(n)->kind > 0 && std::fabs(p.t - c->end.t) <= GeoTolT())
            removeNode(list, n);
        n = next;
    }
}

void snapParam(const GeoCurve* c, GeoParam* p, double s)
{
    auto snapTo = [&](double v)
    {
        if (std::fabs(p->t - v) <= s)
        {
            p->t = v;
            return true;
        }
        return false;
    };
    switch (c->type)
    {
    case GEO_LINE:
        snapTo(0) || snapTo(1);
        break;
    case GEO_ARC:
        snapTo(0) || snapTo(0.5) || snapTo(1) || snapTo(1.5);
        break;
    case GEO_POLYLINE:
        snapTo(std::round(p->t));
        break;
    default:
    {
        const GeoSplineData* d = spline(c);
        GeoParam q = *p;
        GeoCurveFixIndex(c, &q);
        if (q.index >= d->k - 1 && q.index <= d->n - 1)
            snapTo(d->knots[q.index]) || snapTo(d->knots[q.index + 1]);
        break;
    }
    }
}

void snapAll(const GeoCurve* a, const GeoCurve* b, GeoList* list)
{
    for (GeoListNode* n = GeoListFirst(list); n; n = GeoNodeNext(n))
    {
        const double s = GeoIntersectionTolerance(rec(n)->kind);
        snapParam(a, &rec(n)->param1, s);
        snapParam(b, &rec(n)->param2, s);
    }
}

void fixIndices(const GeoCurve* a, const GeoCurve* b, GeoList* list)
{
    for (GeoListNode* n = GeoListFirst(list); n; n = GeoNodeNext(n))
    {
        GeoCurveFixIndex(a, &rec(n)->param1);
        GeoCurveFixIndex(b, &rec(n)->param2);
    }
}

// Line parameters covering a box, so that a line can be treated as a finite piece.
void lineSpan(const GeoLineData* l, const GeoBox& box, double* l0, double* l1)
{
    const GeoPoint corners[4] = {
        {box.xmin, box.ymin}, {box.xmax, box.ymin}, {box.xmin, box.ymax}, {box.xmax, box.ymax}};
    double lo = INFINITY, hi = -INFINITY;
    for (const GeoPoint& c : corners)
    {
        const double t = GeoPointProjectOnSegment(c, l->p1, l->p2, nullptr);
        lo = std::min(lo, t);
        hi = std::max(hi, t);
    }
    const double margin = 0.01 * (hi - lo) + GeoTolT();
    *l0 = lo - margin;
    *l1 = hi + margin;
}

int polylineVsLineArc(const GeoCurve* p, const GeoCurve* other, GeoList* tmp)
{
    int total = 0;
    GeoPolylineForEachBlock(
        poly(p),
        [&](const GeoPolylineData* b, double offset)
        {
            const int first = static_cast<int>(offset);
            const int n =
                other->type == GEO_LINE
                    ? GeoPolylineBlockLineIntersect(b, first, line(other)->p1, line(other)->p2, tmp)
                    : GeoPolylineBlockArcIntersect(b, first, arc(other), other->end.t > 1 + GeoTolT(), tmp);
            total = n < 0 ? -1 : total + n;
            return n >= 0;
        });
    return total;
}

int polylinePair(const GeoCurve* a, const GeoCurve* b, GeoList* tmp)
{
    const GeoPolylineData *da = poly(a), *db = poly(b);
    int offA = 0, total = 0;
    for (int i = 0; i < GeoPolylineBlockCount(da); ++i)
    {
        const GeoPolylineData* ba = GeoPolylineBlockAt(da, i);
        int offB = 0;
        for (int j = 0; j < GeoPolylineBlockCount(db); ++j)
        {
            const GeoPolylineData* bb = GeoPolylineBlockAt(db, j);
            const int n = GeoPolylineBlocksIntersect(ba, offA, bb, offB, false, tmp);
            if (n < 0)
                return -1;
            total += n;
            offB += bb->count - 1;
        }
        offA += ba->count - 1;
    }
    return total;
}

// Spline (a) against any curve b; b's parameters go to param2.
int splineVs(const GeoCurve* a, const GeoCurve* b, GeoList* tmp)
{
    const GeoSplineData* s = spline(a);
    switch (b->type)
    {
    case GEO_LINE:
    {
        double l0, l1;
        lineSpan(line(b), a->box, &l0, &l1);
        return GeoSplineLineIntersect(s, &a->start, &a->end, line(b)->p1, line(b)->p2, l0, l1, tmp);
    }
    case GEO_ARC:
        return GeoSplineArcIntersect(s, &a->start, &a->end, arc(b), b->end.t > 1 + GeoTolT(), tmp);
    case GEO_POLYLINE:
    {
        GeoCurve* sb = GeoCurveToSpline(b);
        if (!sb)
            return -1;
        const int n = GeoSplinesIntersect(s, &a->start, &a->end, spline(sb), &sb->start, &sb->end, tmp);
        GeoCurveFree(sb);
        return n;
    }
    case GEO_CORNER:
        return -1;
    default:
        return GeoSplinesIntersect(s, &a->start, &a->end, spline(b), &b->start, &b->end, tmp);
    }
}

template <class Records> int lineArcPair(const GeoCurve* a, const GeoCurve* b, const Records& tmp)
{
    double pa[2], pb[2];
    GeoPoint pts[2];
    int kinds[2];
    uint8_t near[2] = {0, 0};
    int n = GeoLineArcIntersect(a, b, pa, pb, pts, kinds, near);
    if (n < 0)
        return n;
    auto moveSeam = [](const GeoCurve* c, double* t, int count)
    {
        if (c->type != GEO_ARC || c->start.t <= GeoTolT() || std::fabs(c->end.t - 2) > GeoTolT())
            return;
        for (int i = 0; i < count; ++i)
            if (std::fabs(t[i]) <= GeoTolP())
                t[i] = 2;
    };
    moveSeam(a, pa, n);
    moveSeam(b, pb, n);
    if (a->type == GEO_ARC && n == 2 && pa[1] < pa[0])
    {
        std::swap(pa[0], pa[1]);
        std::swap(pb[0], pb[1]);
        std::swap(pts[0], pts[1]);
        std::swap(kinds[0], kinds[1]);
        std::swap(near[0], near[1]);
    }
    int added = 0;
    for (int i = 0; i < n; ++i)
    {
        const GeoParam qa{pa[i], a->type == GEO_LINE ? 1 : int(std::floor(pa[i])), 0};
        const GeoParam qb{pb[i], b->type == GEO_LINE ? 1 : int(std::floor(pb[i])), 0};
        added += addRecord(tmp, &qa, &qb, pts[i], 0, kinds[i], near[i]) ? 1 : 0;
    }
    return added;
}

} // namespace

int GeoCurvesIntersectAll(const GeoCurve* a, const GeoCurve* b, GeoList* list)
{
    if (!a || !b || !a->data || !b->data || !list)
        return GEO_RESULT_UNHANDLED;
    const bool la = a->type == GEO_LINE || a->type == GEO_ARC, lb = b->type == GEO_LINE || b->type == GEO_ARC;
    // the records are gathered on a list of the stack and moved to `list` at the end
    GeoList local{nullptr, nullptr, 0};
    GeoList* tmp = &local;
    if (la && lb)
    {
        const int n = lineArcPair(a, b, ListRecords{tmp});
        if (n < 0)
        {
            clearRecords(tmp);
            return n;
        }
        const int count = GeoListCount(tmp);
        GeoListConcat(list, tmp);
        GeoListClear(tmp);
        return count;
    }
    int n;
    bool swapped = false, viaSpline = false;
    const bool pa = a->type == GEO_POLYLINE, pb = b->type == GEO_POLYLINE;
    if (pa && pb)
    {
        n = polylinePair(a, b, tmp);
    }
    else if (pa && lb)
    {
        n = polylineVsLineArc(a, b, tmp);
    }
    else if (pb && la)
    {
        n = polylineVsLineArc(b, a, tmp);
        swapped = true;
    }
    else if (a->type == GEO_CORNER || b->type == GEO_CORNER)
    {
        n = GEO_RESULT_UNHANDLED;
    }
    else if (isSpline(a->type))
    {
        n = splineVs(a, b, tmp);
        viaSpline = true;
    }
    else
    {
        n = splineVs(b, a, tmp);
        swapped = true;
        viaSpline = true;
    }
    if (n < 0)
    {
        clearRecords(tmp);
        return GEO_RESULT_UNHANDLED;
    }
    if (swapped)
        swapParams(tmp);
    dropClosingPoint(a, true, tmp);
    dropClosingPoint(b, false, tmp);
    if (viaSpline)
        snapAll(a, b, tmp);
    fixIndices(a, b, tmp);
    const int count = GeoListCount(tmp);
    GeoListConcat(list, tmp);
    GeoListClear(tmp);
    return count;
}

namespace
{

bool pointAt(const GeoCurve* c, double t, GeoPoint* p)
{
    GeoParam q{t, 0, 0};
    GeoCurveFixIndex(c, &q);
    return GeoCurvePointAtParam(c, &q, p);
}

int lineOverlap(const GeoCurve* a, const GeoCurve* b, GeoList* list)
{
    const double T = GeoTolT(), P = GeoTolP();
    GeoPoint a0, a1, b0, b1;
    pointAt(a, a->start.t, &a0);
    pointAt(a, a->end.t, &a1);
    pointAt(b, b->start.t, &b0);
    pointAt(b, b->end.t, &b1);
    const GeoLineData *la = line(a), *lb = line(b);
    struct Hit
    {
        double ta, tb;
        GeoPoint p;
    };
    Hit hits[4];
    int n = 0;
    auto add = [&](double ta, double tb, GeoPoint p)
    {
        for (int i = 0; i < n; ++i)
            if (std::fabs(hits[i].ta - ta) <= T)
                return;
        if (n < 4)
            hits[n++] = {ta, tb, p};
    };
    auto isPoint = [&](GeoPoint s, GeoPoint e)
    { return std::fabs(e.x - s.x) <= P && std::fabs(e.y - s.y) <= P; };
    const bool pointA = isPoint(a0, a1), pointB = isPoint(b0, b1);
    auto onB = [&](GeoPoint q, double ta)
    {
        const double tb = GeoPointProjectOnSegment(q, lb->p1, lb->p2, nullptr);
        if (tb >= b->start.t - T && tb <= b->end.t + T)
            add(ta, std::clamp(tb, b->start.t, b->end.t), q);
    };
    auto onA = [&](GeoPoint q, double tb)
    {
        const double ta = GeoPointProjectOnSegment(q, la->p1, la->p2, nullptr);
        if (ta >= a->start.t - T && ta <= a->end.t + T)
            add(std::clamp(ta, a->start.t, a->end.t), tb, q);
    };
    onB(a0, a->start.t);
    if (!pointA)
        onB(a1, a->end.t);
    if (!pointB || pointA)
    {
        onA(b0, b->start.t);
        if (!pointB)
            onA(b1, b->end.t);
    }
    if (pointA || pointB)
        n = std::min(n, 1);
    n = std::min(n, 2);
    for (int i = 1; i < n; ++i) // by the parameter on the first curve
        for (int j = i; j > 0 && hits[j].ta < hits[j - 1].ta; --j)
            std::swap(hits[j], hits[j - 1]);
    int kind = -2;
    if (n == 1 && !pointA && !pointB)
        kind = GeoVectorDot(GeoVectorSub(la->p2, la->p1), GeoVectorSub(lb->p2, lb->p1)) > 0 ? -1 : -2;
    int added = 0;
    for (int i = 0; i < n; ++i)
    {
        const GeoParam pa{hits[i].ta, 1, 0}, pb{hits[i].tb, 1, 0};
        added += GeoIntersectionAdd(list, &pa, &pb, hits[i].p, 0, kind, 0) ? 1 : 0;
    }
    return added;
}

bool isFullCircle(const GeoCurve* c)
{
    return c->start.t <= GeoTolT() && c->end.t >= 2 - GeoTolT();
}

int arcOverlap(const GeoCurve* a, const GeoCurve* b, GeoList* list)
{
    const double T = GeoTolT();
    struct Hit
    {
        double ta, tb;
        GeoPoint p;
        int kind;
    };
    Hit hits[4];
    int n = 0;
    const bool full = isFullCircle(a) || isFullCircle(b);
    auto endOf = [&](const GeoCurve* c, double t)
    { return std::fabs(t - c->start.t) <= T || std::fabs(t - c->end.t) <= T; };
    auto tryEnd = [&](const GeoCurve* from, const GeoParam& end, const GeoCurve* on, bool fromIsA)
    {
        GeoPoint p;
        if (!pointAt(from, end.t, &p))
            return;
        GeoParam q;
        GeoPoint foot;
        if (!GeoCurveLocatePoint(on, p, &q, &foot) || !GeoPointsEqual(foot, p))
            return;
        const double ta = fromIsA ? end.t : q.t, tb = fromIsA ? q.t : end.t;
        for (int i = 0; i < n; ++i)
            if (std::fabs(hits[i].ta - ta) <= T && std::fabs(hits[i].tb - tb) <= T)
                return;
        const int kind = !full && endOf(on, q.t) ? -1 : -2;
        if (n < 4)
            hits[n++] = {ta, tb, p, kind};
    };
    tryEnd(a, a->start, b, true);
    tryEnd(a, a->end, b, true);
    tryEnd(b, b->start, a, false);
    tryEnd(b, b->end, a, false);
    if (n == 2 && endOf(a, hits[0].ta) && endOf(a, hits[1].ta) && endOf(b, hits[0].tb) &&
        endOf(b, hits[1].tb) && std::fabs(hits[0].ta - hits[1].ta) > T)
        hits[0].kind = hits[1].kind = -2;
    for (int i = 1; i < n; ++i) // by the parameter on the first curve
        for (int j = i; j > 0 && hits[j].ta < hits[j - 1].ta; --j)
            std::swap(hits[j], hits[j - 1]);
    int added = 0;
    for (int i = 0; i < n; ++i)
    {
        const GeoParam pa{hits[i].ta, int(std::floor(hits[i].ta)), 0},
            pb{hits[i].tb, int(std::floor(hits[i].tb)), 0};
        added += GeoIntersectionAdd(list, &pa, &pb, hits[i].p, 0, hits[i].kind, 0) ? 1 : 0;
    }
    return added;
}

double paramMargin(const GeoCurve* c)
{
    const double T = GeoTolT();
    GeoPoint p0, p1;
    if (c->type == GEO_LINE && c->data)
    {
        // as the curve evaluates a line
        const GeoLineData* l = line(c);
        auto at = [l](double t) {
            return GeoPoint{(1 - t) * l->p1.x + t * l->p2.x, (1 - t) * l->p1.y + t * l->p2.y};
        };
        p0 = at(c->start.t);
        p1 = at(c->start.t + T);
    }
    else if (!pointAt(c, c->start.t, &p0) || !pointAt(c, c->start.t + T, &p1))
        return T;
    const double d = GeoPointDistance(p0, p1);
    return d > 0 ? T * T / d : T;
}

// The parameter margin of a curve, worked out when first needed: it is never negative, so
// a parameter within the used part passes the tests below whatever it is.
class Margin
{
public:
    explicit Margin(const GeoCurve* c) : m_curve(c) {}
    double operator()()
    {
        if (m_value < 0)
            m_value = paramMargin(m_curve);
        return m_value;
    }

private:
    const GeoCurve* m_curve;
    double m_value = -1;
};

bool inside(const GeoCurve* c, double t, Margin& margin, double scale = 1)
{
    if (t >= c->start.t && t <= c->end.t)
        return true;
    const double e = scale * margin();
    return t >= c->start.t - e && t <= c->end.t + e;
}
bool strictlyInside(const GeoCurve* c, double t, Margin& margin)
{
    if (t > c->start.t && t < c->end.t)
        return true;
    const double e = margin();
    return t > c->start.t - e && t < c->end.t + e;
}

template <class Records>
void nearTangentPairs(const GeoCurve* a, const GeoCurve* b, Margin& ea, Margin& eb, const Records& list)
{
    const double T = GeoTolT();
    auto n = list.first();
    while (list.ok(n) && list.ok(list.next(n)))
    {
        auto m = list.next(n);
        GeoIntersection *r = list.at(n), *s = list.at(m);
        if (!r->tag || !s->tag)
        {
            n = m;
            continue;
        }
        const bool inR = strictlyInside(a, r->param1.t, ea) && strictlyInside(b, r->param2.t, eb);
        const bool inS = strictlyInside(a, s->param1.t, ea) && strictlyInside(b, s->param2.t, eb);
        if (inR != inS)
        {
            GeoIntersection* keep = inR ? r : s;
            keep->kind = 1;
            keep->tag = 0;
            list.remove(inR ? m : n);
            n = list.first();
            continue;
        }
        const GeoParam ends[4][2] = {
            {a->start, b->start}, {a->end, b->start}, {a->start, b->end}, {a->end, b->end}};
        auto between = [](double t, double x, double y) { return t > std::min(x, y) && t < std::max(x, y); };
        bool merged = false;
        for (const auto& e : ends)
        {
            if (!between(e[0].t, r->param1.t, s->param1.t) || !between(e[1].t, r->param2.t, s->param2.t))
                continue;
            GeoPoint pa, pb;
            if (pointAt(a, e[0].t, &pa) && pointAt(b, e[1].t, &pb) && GeoPointDistance(pa, pb) < T)
            {
                *r = GeoIntersection{pa, 0, e[0], e[1], 1, 0};
                list.remove(m);
                merged = true;
            }
            break;
        }
        n = merged ? list.first() : m;
    }
}

// Records slightly outside the used parts are moved onto an end point that fits, or dropped.
template <class Records>
void rangeCleanUp(const GeoCurve* a, const GeoCurve* b, Margin& ea, Margin& eb, const Records& list)
{
    const double T = GeoTolT();
    for (auto n = list.last(); list.ok(n);)
    {
        const auto prev = list.prev(n);
        GeoIntersection* r = list.at(n);
        const bool in = inside(a, r->param1.t, ea) && inside(b, r->param2.t, eb);
        const bool out = !inside(a, r->param1.t, ea, 2) || !inside(b, r->param2.t, eb, 2);
        if (!in && out)
        {
            list.remove(n);
        }
        else if (!in)
        {
            bool moved = false;
            const struct
            {
                const GeoCurve* own;
                const GeoCurve* other;
                GeoParam end;
                bool ownIsA;
            } tries[4] = {
                {a, b, a->start, true}, {a, b, a->end, true}, {b, a, b->start, false}, {b, a, b->end, false}};
            for (const auto& t : tries)
            {
                GeoPoint p, foot;
                GeoParam q;
                if (!pointAt(t.own, t.end.t, &p))
                    continue;
                GeoCurveLocatePoint(t.other, p, &q, &foot);
                if (q.t < t.other->start.t)
                    q = t.other->start;
                else if (q.t > t.other->end.t)
                    q = t.other->end;
                GeoPoint on;
                if (!pointAt(t.other, q.t, &on) || GeoPointDistanceSq(on, p) >= T * T)
                    continue;
                r->point = p;
                r->param1 = t.ownIsA ? t.end : q;
                r->param2 = t.ownIsA ? q : t.end;
                GeoCurveFixIndex(a, &r->param1);
                GeoCurveFixIndex(b, &r->param2);
                moved = true;
                break;
            }
            if (!moved)
                list.remove(n);
        }
        n = prev;
    }
}

} // namespace

int GeoCurvesIntersect(const GeoCurve* a, const GeoCurve* b, GeoList* list)
{
    if (!a || !b || !list)
        return 0;
    if (a == b)
        return GeoCurveSelfIntersect(a, list);
    if (!GeoBoxesTouch(&a->box, &b->box))
        return 0;
    GeoList local{nullptr, nullptr, 0};
    GeoList* tmp = &local;
    const int n = GeoCurvesIntersectAll(a, b, tmp);
    if (n == GEO_RESULT_UNHANDLED)
    {
        GeoListClear(tmp);
        if (a->type == GEO_LINE && b->type == GEO_LINE)
            return lineOverlap(a, b, list);
        if (a->type == GEO_ARC && b->type == GEO_ARC)
            return arcOverlap(a, b, list);
        return GEO_RESULT_UNHANDLED;
    }
    if (n > 0)
    {
        Margin ea(a), eb(b);
        nearTangentPairs(a, b, ea, eb, ListRecords{tmp});
        rangeCleanUp(a, b, ea, eb, ListRecords{tmp});
    }
    const int count = GeoListCount(tmp);
    GeoListConcat(list, tmp);
    GeoListClear(tmp);
    return count;
}

int GeoLineArcCurvesIntersect(const GeoCurve* a, const GeoCurve* b, GeoIntersection* records)
{
    auto lineOrArc = [](const GeoCurve* c) { return c->type == GEO_LINE || c->type == GEO_ARC; };
    if (!a || !b || a == b || !a->data || !b->data || !lineOrArc(a) || !lineOrArc(b) || !records)
        return -1;
    if (!GeoBoxesTouch(&a->box, &b->box))
        return 0;
    int count = 0;
    const ArrayRecords tmp{records, &count, 2};
    const int n = lineArcPair(a, b, tmp);
    if (n < 0)
        return n == GEO_RESULT_UNHANDLED ? -1 : 0;
    if (n > 0)
    {
        Margin ea(a), eb(b);
        nearTangentPairs(a, b, ea, eb, tmp);
        rangeCleanUp(a, b, ea, eb, tmp);
    }
    return count;
}

bool GeoArcCircleOf(const GeoCurve* arcCurve, GeoArcCircle* out)
{
    Circle k{};
    if (!arcCurve || arcCurve->type != GEO_ARC || !arcCurve->data || !circleOf(arc(arcCurve), &k))
        return false;
    *out = {k.c, k.r};
    return true;
}

bool GeoLineArcRecordsNear(const GeoCurve* a, const GeoCurve* b, GeoPoint v, GeoPoint w, double tol)
{
    if (!a || !b || a == b || !a->data || !b->data)
        return false;
    const GeoCurve* ac = a->type == GEO_LINE ? b : a;
    // With a true circle the pair goes through lineCircle, whose records are its candidate
    // points, later kept, dropped or moved onto an end point of one curve.
    GeoArcCircle k{};
    return GeoArcCircleOf(ac, &k) && GeoLineArcRecordsNearCircle(a, b, k, v, w, tol);
}

namespace
{

// A point of the circle is known to lie past the ends of an arc that is used whole and
// spans clearly less than a half circle where it lies ahead of the tangent at either end:
// the whole arc lies behind both. The arc and its complement run at the chord's length per
// unit of parameter at their ends, so a point ahead by many times the locate's rounding,
// the distance tolerance and the parameter margin's length (about T) gets a parameter past
// the margin on the complement, and none on the arc itself.
class PastArcEnds
{
public:
    PastArcEnds() = default;
    PastArcEnds(const GeoCurve* ac, const GeoArcData* r, const Circle& k) : m_r(r)
    {
        const double b = std::fabs(r->bulge);
        if (ac->start.t != 0 || ac->end.t != 1 || r->degenerate || !(b >= 1e-4 && b <= 0.8))
            return;
        const GeoPoint chord = GeoVectorSub(r->p2, r->p1);
        m_t1 = {k.c.y - r->p1.y, r->p1.x - k.c.x};
        m_t2 = {k.c.y - r->p2.y, r->p2.x - k.c.x};
        // turned so that each points away from the arc
        const double s1 = GeoVectorDot(chord, m_t1), s2 = GeoVectorDot(chord, m_t2);
        if (s1 > 0)
            m_t1 = GeoVectorNegate(m_t1);
        if (s2 < 0)
            m_t2 = GeoVectorNegate(m_t2);
        const double size = std::max({std::fabs(r->p1.x), std::fabs(r->p1.y), std::fabs(r->p2.x),
                                      std::fabs(r->p2.y), std::fabs(k.c.x), std::fabs(k.c.y), k.r});
        const double reach = 2 * GeoTolP() + 1e3 * (GeoTolT() * (1 + 2 * k.r) + 1e-15 * size);
        // the tangents have the radius' length; a clear turn at either end, else no answer
        const double turn = 0.1 * k.r * GeoVectorLength(chord);
        if (!(std::fabs(s1) > turn && std::fabs(s2) > turn && std::isfinite(reach)))
            return;
        m_limit = reach * k.r;
        m_ok = true;
    }
    bool operator()(GeoPoint q) const
    {
        return m_ok && (GeoVectorDot(GeoVectorSub(q, m_r->p1), m_t1) > m_limit ||
                        GeoVectorDot(GeoVectorSub(q, m_r->p2), m_t2) > m_limit);
    }

private:
    const GeoArcData* m_r = nullptr;
    GeoPoint m_t1{}, m_t2{};
    double m_limit = 0;
    bool m_ok = false;
};

// Whether every record GeoLineArcCurvesIntersect gives the line lc and the arc ac lies
// where `near` says, known from the n candidates lineCircle takes for them on the circle k.
//
// Every record's point is a candidate or, where the clean-up moves a record or merges two
// near-tangent ones, an end point of one curve. A record keeps a candidate's point only
// while it has the candidate's parameters and they pass the clean-up's range test, so a
// candidate that is not near must fail that test, worked out as lineCircle and lineArcPair
// give the parameters. (A line touching the circle at a joint cuts it twice a hair apart,
// each point past the end of one of the curves.)

// The end points, when given, are those of the line at its range's ends as pointAt gives
// them and those of the arc as the stored ones it gives there, in either order.
template <class Near>
bool recordsOnlyNear(const GeoCurve* lc, const GeoCurve* ac, const Circle& k, const GeoPoint* cand, int n,
                     Near near, const GeoPoint* lineEnds = nullptr, const GeoPoint* arcEnds = nullptr)
{
    const GeoLineData* l = line(lc);
    const GeoArcData* r = arc(ac);
    Margin lineMargin(lc), arcMargin(ac);
    const PastArcEnds pastEnds = n > 0 ? PastArcEnds(ac, r, k) : PastArcEnds();
    for (int i = 0; i < n; ++i)
    {
        if (near(cand[i]))
            continue;
        if (pastEnds(cand[i]))
            continue;
        if (!inside(lc, GeoPointProjectOnSegment(cand[i], l->p1, l->p2, nullptr), lineMargin))
            continue;
        double t;
        GeoPoint foot;
        if (!locateOnCircle(r, cand[i], &t, &foot))
            continue; // no record
        // as lineArcPair moves a parameter at the seam
        if (ac->start.t > GeoTolT() && std::fabs(ac->end.t - 2) <= GeoTolT() && std::fabs(t) <= GeoTolP())
            t = 2;
        if (inside(ac, t, arcMargin))
            return false;
    }
    // An end point is taken only where it lies within T of a point worked out on the other
    // curve's used part. An end point that is not near must be farther than that from the
    // other curve's box, carrier or circle; the slack, millions of rounding steps of the
    // coordinates' size, covers the rounding of this bound (squared) and of the points the
    // move works out.
    double size = k.r;
    for (double x : {l->p1.x, l->p1.y, l->p2.x, l->p2.y, r->p1.x, r->p1.y, r->p2.x, r->p2.y, k.c.x, k.c.y})
        size = std::max(size, std::fabs(x));
    const double slack = GeoTolT() + 1e-9 * size;
    const GeoPoint d = GeoVectorSub(l->p2, l->p1);
    auto offBox = [slack](GeoPoint p, const GeoBox& b)
    { return p.x < b.xmin - slack || p.x > b.xmax + slack || p.y < b.ymin - slack || p.y > b.ymax + slack; };
    auto farFromCircle = [&](GeoPoint p)
    {
        const GeoPoint u = GeoVectorSub(p, k.c);
        const double D2 = GeoVectorDot(u, u), out = k.r + slack, in = k.r - slack;
        return D2 > out * out || (in > 0 && D2 < in * in);
    };
    auto farFromCarrier = [&](GeoPoint p)
    {
        const double c = GeoVectorCross(d, GeoVectorSub(p, l->p1));
        return c * c > slack * slack * GeoVectorDot(d, d);
    };
    if (lineEnds)
    {
        for (int i = 0; i < 2; ++i)
            if (!near(lineEnds[i]) && !offBox(lineEnds[i], ac->box) && !farFromCircle(lineEnds[i]))
                return false;
    }
    else
        for (double t : {lc->start.t, lc->end.t})
        {
            // as pointAt evaluates a line
            const GeoPoint p{(1 - t) * l->p1.x + t * l->p2.x, (1 - t) * l->p1.y + t * l->p2.y};
            if (!near(p) && !offBox(p, ac->box) && !farFromCircle(p))
                return false;
        }
    if (arcEnds)
    {
        for (int i = 0; i < 2; ++i)
            if (!near(arcEnds[i]) && !offBox(arcEnds[i], lc->box) && !farFromCarrier(arcEnds[i]))
                return false;
        return true;
    }
    const bool plainEnds = !r->degenerate && std::isfinite(r->bulge) && std::isfinite(r->p1.x) &&
                           std::isfinite(r->p1.y) && std::isfinite(r->p2.x) && std::isfinite(r->p2.y);
    for (double t : {ac->start.t, ac->end.t})
    {
        // as pointAt evaluates an arc at the ends of its stored half
        GeoPoint p = t == 1 ? r->p2 : r->p1;
        if (!(plainEnds && (t <= 0 || t == 1) && p.x != 0 && p.y != 0) && !pointAt(ac, t, &p))
            continue;
        if (!near(p) && !offBox(p, lc->box) && !farFromCarrier(p))
            return false;
    }
    return true;
}

// Whether every candidate lineCircleCandidates gives the line and the circle lies within
// tol of v and of w in x and in y, as the boxes' test finds it, shown from the foot f and
// with bounds on the rest in place of its roots and last division. Every candidate lies
// within e |d| (one coordinate) of f, e |d| <= E = sqrt(max(0, D)) (1 + 6u) with D the
// r^2 - dist^2 it works out (u the unit roundoff), and D <= (r*r - q) + 4u (r*r + q) for
// q the squared distance of f that it takes the root of. When 2E is under P by the
// rounding of the candidates, they are taken as one, their middle, which lies within
// 2u (|f| + E) of f; else each lies within E + u (|f| + E) of f. The margins below are
// many times those bounds; false, where it is not shown, tells nothing.
bool candidatesSurelyNear(const GeoLineData* l, const Circle& k, GeoPoint v, GeoPoint w, double tol)
{
    const double P = GeoTolP();
    const GeoPoint f = carrierFoot(l, k);
    const double A =
        std::max({std::fabs(f.x - v.x), std::fabs(f.y - v.y), std::fabs(f.x - w.x), std::fabs(f.y - w.y)});
    const double S = 1e-13 * std::max({std::fabs(f.x), std::fabs(f.y), P, tol}) + 1e-300;
    if (!(A + S <= tol))
        return false; // also for coordinates that are no numbers
    const double rr = k.r * k.r, q = GeoPointDistanceSq(f, k.c);
    const double D = (rr - q) + 1e-14 * (rr + q);
    if (!std::isfinite(D))
        return false;
    const double E2 = std::max(0.0, D) * (1 + 1e-12);
    const double merged = 0.5 * (P - S), apart = tol - A - S;
    return (merged > 0 && E2 <= merged * merged * (1 - 1e-12)) ||
           (apart > 0 && E2 <= apart * apart * (1 - 1e-12));
}

} // namespace

bool GeoLineArcRecordsNearCircle(const GeoCurve* a, const GeoCurve* b, const GeoArcCircle& circle, GeoPoint v,
                                 GeoPoint w, double tol)
{
    if (!a || !b || a == b || !a->data || !b->data)
        return false;
    const GeoCurve* lc = a->type == GEO_LINE ? a : b;
    const GeoCurve* ac = lc == a ? b : a;
    if (lc->type != GEO_LINE || ac->type != GEO_ARC)
        return false;
    const Circle k{circle.centre, circle.radius};
    auto inBoxes = [&](GeoPoint p)
    {
        return std::fabs(p.x - v.x) <= tol && std::fabs(p.y - v.y) <= tol && std::fabs(p.x - w.x) <= tol &&
               std::fabs(p.y - w.y) <= tol;
    };
    // With every candidate near, the answer is that of the end points unless there is no
    // candidate at all: only where the end points fail are the candidates worked out.
    if (candidatesSurelyNear(line(lc), k, v, w, tol) && recordsOnlyNear(lc, ac, k, nullptr, 0, inBoxes))
        return true;
    GeoPoint cand[2];
    double delta = 0;
    const int n = lineCircleCandidates(line(lc), k, cand, &delta);
    if (n == 0)
        return true;
    return recordsOnlyNear(lc, ac, k, cand, n, inBoxes);
}

bool GeoLineArcRecordsNearEnds(const GeoCurve* lc, const GeoCurve* ac, const GeoArcCircle& circle,
                               const GeoLineArcEnds& ends, GeoPoint v, GeoPoint w, double tol)
{
    if (!lc || !ac || lc->type != GEO_LINE || ac->type != GEO_ARC || !lc->data || !ac->data)
        return false;
    const Circle k{circle.centre, circle.radius};
    auto inBoxes = [&](GeoPoint p)
    {
        return std::fabs(p.x - v.x) <= tol && std::fabs(p.y - v.y) <= tol && std::fabs(p.x - w.x) <= tol &&
               std::fabs(p.y - w.y) <= tol;
    };
    const GeoPoint* arcEnds = ends.arcPlain ? ends.arc : nullptr;
    if (candidatesSurelyNear(line(lc), k, v, w, tol) &&
        recordsOnlyNear(lc, ac, k, nullptr, 0, inBoxes, ends.line, arcEnds))
        return true;
    GeoPoint cand[2];
    double delta = 0;
    const int n = lineCircleCandidates(line(lc), k, cand, &delta);
    if (n == 0)
        return true;
    return recordsOnlyNear(lc, ac, k, cand, n, inBoxes, ends.line, arcEnds);
}

bool GeoLineArcApart(const GeoCurve* a, const GeoCurve* b)
{
    if (!a || !b || a == b || !a->data || !b->data)
        return false;
    const GeoCurve* lc = a->type == GEO_LINE ? a : b;
    const GeoCurve* ac = lc == a ? b : a;
    GeoArcCircle k{};
    return lc->type == GEO_LINE && GeoArcCircleOf(ac, &k) && GeoLineArcApartCircle(lc, ac, k);
}

bool GeoLineArcApartCircle(const GeoCurve* lc, const GeoCurve* ac, const GeoArcCircle& circle)
{
    if (!lc || !ac || lc->type != GEO_LINE || ac->type != GEO_ARC || !lc->data || !ac->data)
        return false;
    const Circle k{circle.centre, circle.radius};
    GeoPoint cand[2];
    double delta = 0;
    const int n = lineCircleCandidates(line(lc), k, cand, &delta);
    return n == 0 || recordsOnlyNear(lc, ac, k, cand, n, [](GeoPoint) { return false; });
}

int GeoCurveSelfIntersect(const GeoCurve* c, GeoList* list)
{
    if (!c || !c->data || !list)
        return 0;
    if (c->type != GEO_POLYLINE && c->type != GEO_SPLINE)
        return 0;
    GeoList* tmp = GeoListNew();
    if (!tmp)
        return 0;
    if (c->type == GEO_POLYLINE)
    {
        const GeoPolylineData* d = poly(c);
        int offI = 0;
        for (int i = 0; i < GeoPolylineBlockCount(d); ++i)
        {
            const GeoPolylineData* bi = GeoPolylineBlockAt(d, i);
            GeoPolylineBlockSelfIntersect(bi, offI, tmp);
            int offJ = offI + bi->count - 1;
            for (int j = i + 1; j < GeoPolylineBlockCount(d); ++j)
            {
                const GeoPolylineData* bj = GeoPolylineBlockAt(d, j);
                GeoPolylineBlocksIntersect(bi, offI, bj, offJ, false, tmp);
                offJ += bj->count - 1;
            }
            offI += bi->count - 1;
        }
    }
    else
    {
        GeoSplineSelfIntersect(spline(c), &c->start, &c->end, tmp);
        snapAll(c, c, tmp);
    }
    const bool closed = GeoCurveIsClosed(c);
    const double P = GeoTolP();
    for (GeoListNode* n = GeoListFirst(tmp); n;)
    {
        GeoListNode* next = GeoNodeNext(n);
        const GeoIntersection* r = rec(n);
        const double lo = std::min(r->param1.t, r->param2.t), hi = std::max(r->param1.t, r->param2.t);
        const bool joint = hi - lo <= P; // the junction of two vertex blocks
        const bool closing = closed && std::fabs(lo - c->start.t) <= P && std::fabs(hi - c->end.t) <= P;
        if (joint || closing)
            removeNode(tmp, n);
        n = next;
    }
    fixIndices(c, c, tmp);
    const int count = GeoListCount(tmp);
    GeoListConcat(list, tmp);
    GeoListDelete(tmp);
    return count;
}
