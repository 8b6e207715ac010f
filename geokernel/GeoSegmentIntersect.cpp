/*
 * Finds where bulge segments, lines, arcs and polyline blocks cross by reducing each pair to a
 * polynomial in Bernstein form. One curve is written as an implicit function and the other, as a
 * parametric curve, is put into it, so roots in 0..1 are candidate crossings. Pairs on a common
 * circle or line give -1, and the block loops then record the ends of the overlap instead. Those
 * loops add segment index and vertex offset to the block parameters and append each result to a
 * list, which drops repeats from the same call.
 */
#include "geokernel/GeoSegmentIntersect.h"

#include "geokernel/GeoBernstein.h"
#include "geokernel/GeoBulge.h"
#include "geokernel/GeoIntersect.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoNumeric.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{

// Only a measure of size, so the sum of both extents will do: it is 1 to about 1.41 times the true
// chord, and 0 when the ends coincide.
double chordL1(const GeoBulgeSegment* s)
{
    return std::fabs(s->x1 - s->x0) + std::fabs(s->y1 - s->y0);
}

// Implicit form of the circle (or line) of a segment, in coordinates relative to an origin
// and scaled by 1/h: G(X) = q*|X|^2 + a.X + c. It stays well conditioned as the bulge goes
// to 0, where it becomes the chord line.
struct Implicit
{
    // Sine of half the included angle, with the sign of the bulge: 0 for a line, 1 or -1 for a
    // half circle.
    double q;
    GeoPoint a;
    double c;
};

// With bulge b = tan(angle / 4), sn and k are the sine and cosine of half the included angle. For
// the chord (0,0)-(1,0) a bulge of 1 gives sn = 1, k = 0 and G = x^2 + y^2 - x, the circle around
// (0.5, 0). A bulge of 0 gives G = -y, the chord line. h must not be 0.
Implicit implicitOf(const GeoBulgeSegment* s, GeoPoint origin, double h)
{
    const GeoPoint p0{(s->x0 - origin.x) / h, (s->y0 - origin.y) / h};
    const GeoPoint p1{(s->x1 - origin.x) / h, (s->y1 - origin.y) / h};
    // A segment that counts as straight gets q = 0 exactly, whatever small bulge it still carries.
    const double b = GeoBulgeIsStraight(s) ? 0.0 : s->bulge;
    const double sn = 2 * b / (1 + b * b), k = (1 - b * b) / (1 + b * b);
    const GeoPoint d = GeoVectorSub(p1, p0);
    const GeoPoint m = GeoPointMid(p0, p1);
    const GeoPoint nrm{-d.y, d.x};
    const double c2 = GeoVectorDot(d, d);
    // s(|X - M|^2 - c^2/4) - k (X - M).N
    Implicit g;
    g.q = sn;
    g.a = {-2 * sn * m.x - k * nrm.x, -2 * sn * m.y - k * nrm.y};
    g.c = sn * (GeoVectorDot(m, m) - c2 / 4) + k * GeoVectorDot(m, nrm);
    return g;
}

double implicitValue(const Implicit& g, GeoPoint x)
{
    return g.q * GeoVectorDot(x, x) + GeoVectorDot(g.a, x) + g.c;
}

// Tolerance test for a shared circle or line. It looks at the carriers alone, so segments that lie
// apart on one line pass as well.
bool sameCarrier(const GeoBulgeSegment* a, const GeoBulgeSegment* b)
{
    const double P = GeoTolP();
    const bool sa = GeoBulgeIsStraight(a), sb = GeoBulgeIsStraight(b);
    if (sa != sb)
        return false;
    if (!sa)
    {
        const GeoPoint ca = GeoBulgeCentre(a), cb = GeoBulgeCentre(b);
        return GeoPointsEqual(ca, cb) && std::fabs(GeoBulgeRadius(a) - GeoBulgeRadius(b)) <= P;
    }
    const GeoPoint da{a->x1 - a->x0, a->y1 - a->y0}, db{b->x1 - b->x0, b->y1 - b->y0};
    const double len = GeoVectorLength(da);
    if (len <= P)
        return false;
    const GeoPoint off{b->x0 - a->x0, b->y0 - a->y0};
    // Divided by both lengths, the first test limits the sine of the angle to P/|da| + P/|db|. The
    // second keeps the start of b within P of a's line, which rules out parallel lines.
    return std::fabs(GeoVectorCross(da, db)) <= P * GeoVectorLength(db) + P * len &&
           std::fabs(GeoVectorCross(da, off)) <= P * len;
}

} // namespace

// Packs the arrays in place and keeps the first of each group of repeats, with its kind. out never
// passes i, so no entry is overwritten before it is read.
int GeoIntersectionDedupe(double* ta, double* tb, GeoPoint* pts, int* kinds, int count)
{
    const double T = GeoTolT();
    int out = 0;
    for (int i = 0; i < count; ++i)
    {
        bool dup = false;
        for (int j = 0; j < out && !dup; ++j)
            dup = std::fabs(ta[i] - ta[j]) <= T && std::fabs(tb[i] - tb[j]) <= T;
        if (dup)
            continue;
        ta[out] = ta[i];
        tb[out] = tb[i];
        pts[out] = pts[i];
        kinds[out] = kinds[i];
        ++out;
    }
    return out;
}

// Puts a, as a parametric curve, into the implicit form of b and solves for a's parameter; b's
// parameter comes from projecting the point found.
int GeoBulgeIntersectCore(const GeoBulgeSegment* a, const GeoBulgeSegment* b, double* ta, double* tb,
                          GeoPoint* pts, int* mult)
{
    const double T = GeoTolT();
    // Dividing by h brings the coordinates to about unit size, so the solver's tests do not depend
    // on the drawing's scale.
    const double h = std::max(chordL1(a), chordL1(b));
    if (h <= GeoTolP())
        return 0;
    // With a's start as origin the coefficients stay small far from the drawing's zero point,
    // where squares of large coordinates would cancel and lose digits.
    const GeoPoint origin{a->x0, a->y0};
    const Implicit gb = implicitOf(b, origin, h);
    double roots[4];
    int rm[4];
    int n;
    const GeoPoint p0{0, 0}, p1{(a->x1 - origin.x) / h, (a->y1 - origin.y) / h};
    if (GeoBulgeIsStraight(a))
    {
        // X(t) is linear: G_b(X(t)) is a quadratic.
        const double b0 = implicitValue(gb, p0), b2 = implicitValue(gb, p1);
        // The middle coefficient is the polar form of G_b: the square becomes p0.p1 and the linear
        // part the mean of both ends. With q = 1, a = (0,0), c = -0.25 and p1 = (1,0) the
        // coefficients are -0.25, -0.25, 0.75, which is t^2 - 0.25 with its root at 0.5.
        const double b1 =
            gb.q * GeoVectorDot(p0, p1) + (GeoVectorDot(gb.a, p0) + GeoVectorDot(gb.a, p1)) / 2 + gb.c;
        n = GeoSolveBernstein2(b0, b1, b2, roots, rm);
    }
    else
    {
        double hp[9];
        const GeoBulgeSegment sa{0, 0, a->bulge, p1.x, p1.y};
        GeoBulgeToRational(&sa, hp);
        const Implicit ga = implicitOf(a, origin, h);
        // The division by ga.q would magnify rounding for a nearly straight arc. Near 0 the value
        // is about twice the bulge, so the limit lies at a bulge of about 0.0005.
        if (std::fabs(ga.q) >= 1e-3)
        {
            // On a's circle G_a = 0, so G_b - (q_b/q_a) G_a (a line) times W is a quadratic.
            const double r = gb.q / ga.q;
            const GeoPoint al{gb.a.x - r * ga.a.x, gb.a.y - r * ga.a.y};
            const double cl = gb.c - r * ga.c;
            double c[3];
            for (int i = 0; i < 3; ++i)
                c[i] = al.x * hp[3 * i] + al.y * hp[3 * i + 1] + cl * hp[3 * i + 2];
            n = GeoSolveBernstein2(c[0], c[1], c[2], roots, rm);
        }
        else
        {
            // Nearly straight arc: G_b(X(t)) W(t)^2 as a quartic.
            double xy[6], w[3], lin[3];
            for (int i = 0; i < 3; ++i)
            {
                xy[2 * i] = hp[3 * i];
                xy[2 * i + 1] = hp[3 * i + 1];
                w[i] = hp[3 * i + 2];
                lin[i] = gb.a.x * hp[3 * i] + gb.a.y * hp[3 * i + 1];
            }
            // The three terms must share degree 4 before they are added: X.X carries the weight
            // squared already, the linear part is multiplied by W once and the constant by W
            // twice.
            double sq[5], ww[5], lw[5], f[5];
            GeoBernsteinDot(xy, 3, xy, 3, sq);
            GeoBernsteinProduct(w, 3, w, 3, ww);
            GeoBernsteinProduct(lin, 3, w, 3, lw);
            for (int i = 0; i < 5; ++i)
                f[i] = gb.q * sq[i] + lw[i] + gb.c * ww[i];
            n = GeoBernsteinRootsArray(f, 5, roots, rm, 4);
        }
    }
    // A negative count leaves no roots to list. It is passed on as an overlap only if sameCarrier
    // confirms it; otherwise the pair counts as not crossing.
    if (n < 0)
        return sameCarrier(a, b) ? -1 : 0;
    int count = 0;
    for (int i = 0; i < n; ++i)
    {
        double t = roots[i];
        // Roots just past an end are kept and clamped, so rounding does not lose a crossing at a
        // vertex.
        if (t < -T || t > 1 + T)
            continue;
        t = std::clamp(t, 0.0, 1.0);
        GeoPoint x;
        GeoBulgePoint(a, t, &x, nullptr);
        double u;
        GeoPoint foot;
        // The root only puts x on the full circle or line of b; the projection gives b's
        // parameter, and where it fails the root is dropped.
        if (!GeoBulgeProject(b, x, &u, &foot))
            continue;
        if (count >= 2)
            break;
        ta[count] = t;
        tb[count] = std::clamp(u, 0.0, 1.0);
        // Halfway between the two curves, so neither segment is favoured by the remaining error.
        pts[count] = GeoPointMid(x, foot);
        // At least 1, which keeps crossings apart from the negative kinds of overlaps.
        mult[count] = rm[i] < 1 ? 1 : rm[i];
        ++count;
    }
    return GeoIntersectionDedupe(ta, tb, pts, mult, count);
}

int GeoBulgeIntersect(const GeoBulgeSegment* a, const GeoBulgeSegment* b, double* ta, double* tb,
                      GeoPoint* pts, int* mult)
{
    if (chordL1(a) >= chordL1(b))
        return GeoBulgeIntersectCore(a, b, ta, tb, pts, mult);
    // The parameter arrays are swapped along with the segments, so the caller's ta still belongs
    // to the caller's a.
    return GeoBulgeIntersectCore(b, a, tb, ta, pts, mult);
}

// Needs no implicit form: the signed distance of the curve from the line is itself a quadratic in
// Bernstein form.
int GeoBulgeLineIntersect(const GeoBulgeSegment* seg, GeoPoint p, GeoPoint q, double* ts, double* tl,
                          GeoPoint* pts, int* mult)
{
    const double T = GeoTolT();
    const GeoPoint d = GeoVectorSub(q, p);
    const double len2 = GeoVectorDot(d, d);
    if (std::sqrt(len2) <= GeoTolP())
        return 0;
    const double len = std::sqrt(len2);
    const GeoPoint nrm{-d.y / len, d.x / len};
    const GeoBulgeSegment s =
        GeoBulgeIsStraight(seg) ? GeoBulgeSegment{seg->x0, seg->y0, 0.0, seg->x1, seg->y1} : *seg;
    double hp[9];
    GeoBulgeToRational(&s, hp);
    double c[3];
    // Distance of each control point from the line, times its weight. p is multiplied by the
    // weight first because x and y already contain it.
    for (int i = 0; i < 3; ++i)
        c[i] = (hp[3 * i] - hp[3 * i + 2] * p.x) * nrm.x + (hp[3 * i + 1] - hp[3 * i + 2] * p.y) * nrm.y;
    // Scale so that the solver's zero test compares lengths of the segment's size.
    const double h = std::max(chordL1(seg), GeoTolP());
    double roots[2];
    int rm[2];
    const int n = GeoSolveBernstein2(c[0] / h, c[1] / h, c[2] / h, roots, rm);
    if (n < 0)
        return -1;
    int count = 0;
    for (int i = 0; i < n; ++i)
    {
        if (roots[i] < -T || roots[i] > 1 + T)
            continue;
        const double t = std::clamp(roots[i], 0.0, 1.0);
        GeoPoint x;
        GeoBulgePoint(seg, t, &x, nullptr);
        ts[count] = t;
        // Not clamped, since the line is infinite: with p = (0,0), q = (2,0) and x = (3,0) it is 6
        // / 4 = 1.5.
        tl[count] = GeoVectorDot(GeoVectorSub(x, p), d) / len2;
        pts[count] = x;
        mult[count] = rm[i] < 1 ? 1 : rm[i];
        ++count;
    }
    return GeoIntersectionDedupe(ts, tl, pts, mult, count);
}

// The arrays need room for four entries, because all four ends are collected before repeats are
// dropped. Straight segments 0..10 and 4..14 on one axis give (1, 0.6) and (0.4, 0), both of kind
// -2.
int GeoBulgeOverlapEnds(const GeoBulgeSegment* a, const GeoBulgeSegment* b, double* ta, double* tb,
                        GeoPoint* pts, int* kinds)
{
    const double T = GeoTolT();
    int count = 0;
    // endIsA says which segment owns the end, and so which array takes the fixed 0 or 1 and which
    // the projected parameter.
    auto tryEnd = [&](const GeoBulgeSegment* on, GeoPoint end, double endParam, bool endIsA)
    {
        double u;
        GeoPoint foot;
        if (!GeoBulgeProject(on, end, &u, &foot) || !GeoPointsEqual(foot, end))
            return;
        u = std::clamp(u, 0.0, 1.0);
        const int kind = (u > T && u < 1 - T) ? -2 : -1;
        ta[count] = endIsA ? endParam : u;
        tb[count] = endIsA ? u : endParam;
        pts[count] = end;
        kinds[count] = kind;
        ++count;
    };
    tryEnd(b, {a->x0, a->y0}, 0, true);
    tryEnd(b, {a->x1, a->y1}, 1, true);
    tryEnd(a, {b->x0, b->y0}, 0, false);
    tryEnd(a, {b->x1, b->y1}, 1, false);
    count = GeoIntersectionDedupe(ta, tb, pts, kinds, count);
    if (count == 2 && kinds[0] == -1 && kinds[1] == -1)
    {
        // Two copies of one segment give (0,0) and (1,1), a reversed copy (0,1) and (1,0). Each
        // record sits at an end of both and starts as -1, so the pair is raised to -2 here.
        const bool same = std::fabs(ta[0] - tb[0]) <= T && std::fabs(ta[1] - tb[1]) <= T;
        const bool reversed = std::fabs(ta[0] + tb[0] - 1) <= T && std::fabs(ta[1] + tb[1] - 1) <= T;
        if ((same || reversed) && std::fabs(ta[0] - ta[1]) > T)
            kinds[0] = kinds[1] = -2;
    }
    return count;
}

int GeoIntersectionAppend(GeoList* list, double t1, int i1, double t2, int i2, GeoPoint point,
                          double residual, int kind, int callCount)
{
    // the same crossing found again (by the segments either side of a vertex) is near on both
    const double T = GeoTolT();
    // The walk starts with the records appended last and stops after callCount, so records of
    // earlier calls are neither compared nor changed.
    GeoListNode* node = GeoNodeNext(list);
    for (int seen = 0; node && seen < callCount; ++seen, node = GeoListFirst(node))
    {
        auto* r = static_cast<GeoIntersection*>(GeoNodeData(node));
        if (std::fabs(r->param1.t - t1) <= T && std::fabs(r->param2.t - t2) <= T)
        {
            // The overlap mark must survive even when a plain crossing was recorded at this place
            // first.
            if (kind < 0)
                r->kind = kind;
            return 0;
        }
    }
    if (!GeoListAppendCopy(list, GeoIntersection{point, residual, {t1, i1, 0}, {t2, i2, 0}, kind, 0}))
        return -1;
    return 1;
}

namespace
{

struct SegBox
{
    GeoBox box;
    // Position in the block, which sorting the boxes would otherwise lose.
    int index;
};

std::vector<SegBox> segmentBoxes(const GeoPolylineData* block)
{
    std::vector<SegBox> out;
    const double P = GeoTolP();
    for (int i = 0; i + 1 < block->count; ++i)
    {
        const GeoBulgeSegment s = GeoPolylineSegmentByIndex(block, i);
        GeoBox b;
        GeoBulgeBoxGrow(&s, 0, 1, &b);
        // Every box grows by P, so segments that meet only within the tolerance still become a
        // pair.
        GeoBoxInflate(&b, P);
        out.push_back({b, i});
    }
    return out;
}

// Pairs (i, j) of segments whose boxes touch, in the order of the nested loop over i then
// j. A sweep along x finds them without testing every pair.
std::vector<std::pair<int, int>> candidatePairs(const GeoPolylineData* a, const GeoPolylineData* b,
                                                bool sameBlock)
{
    std::vector<SegBox> ba = segmentBoxes(a), bb = sameBlock ? ba : segmentBoxes(b);
    std::vector<std::pair<int, int>> pairs;
    auto byX = [](const SegBox& l, const SegBox& r) { return l.box.xmin < r.box.xmin; };
    std::sort(ba.begin(), ba.end(), byX);
    std::sort(bb.begin(), bb.end(), byX);
    size_t start = 0;
    for (const SegBox& sa : ba)
    {
        // Both lists are sorted by xmin, so a box that ends left of sa also ends left of every
        // later sa and can be passed for good.
        while (start < bb.size() && bb[start].box.xmax < sa.box.xmin)
            ++start;
        for (size_t k = start; k < bb.size() && bb[k].box.xmin <= sa.box.xmax; ++k)
        {
            const SegBox& sb = bb[k];
            // start stops at the first box that still reaches sa, so shorter ones behind it can
            // end too early: with 0..10 and 1..2 and sa starting at 5, only this test drops the
            // second.
            if (sb.box.xmax < sa.box.xmin || sb.box.ymin > sa.box.ymax || sa.box.ymin > sb.box.ymax)
                continue;
            // Takes each pair once and never a segment with itself.
            if (sameBlock && sb.index <= sa.index)
                continue;
            pairs.emplace_back(sa.index, sb.index);
        }
    }
    // Restores the block order, which decides the order of the records and which of two repeats is
    // kept.
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

} // namespace

// On -1 the records appended so far stay in the list.
int GeoPolylineBlocksIntersect(const GeoPolylineData* a, int offA, const GeoPolylineData* b, int offB,
                               bool sameBlock, GeoList* list)
{
    if (!a || !b || !list)
        return 0;
    const double P = GeoTolP();
    int added = 0;
    for (const auto& [i, j] : candidatePairs(a, b, sameBlock))
    {
        const GeoBulgeSegment sa = GeoPolylineSegmentByIndex(a, i), sb = GeoPolylineSegmentByIndex(b, j);
        double ta[4], tb[4];
        GeoPoint pts[4];
        int kinds[4];
        int n = GeoBulgeIntersect(&sa, &sb, ta, tb, pts, kinds);
        if (n < 0)
            n = GeoBulgeOverlapEnds(&sa, &sb, ta, tb, pts, kinds);
        for (int s = 0; s < n; ++s)
        {
            const double g1 = offA + i + ta[s], g2 = offB + j + tb[s];
            // The end of segment 2 and the start of segment 3 both have parameter 3. Where a block
            // returns to its first point the two values differ by the whole range, so that
            // crossing is kept.
            if (sameBlock && std::fabs(g1 - g2) <= P)
                continue; // the joint shared by neighbouring segments
            const int r = GeoIntersectionAppend(list, g1, offA + i, g2, offB + j, pts[s], 0, kinds[s], added);
            if (r < 0)
                return -1;
            added += r;
        }
    }
    return added;
}

// Both sides need the same offset, or the comparison of parameters at shared joints would fail.
int GeoPolylineBlockSelfIntersect(const GeoPolylineData* block, int offset, GeoList* list)
{
    return GeoPolylineBlocksIntersect(block, offset, block, offset, true, list);
}

int GeoPolylineBlockLineIntersect(const GeoPolylineData* block, int offset, GeoPoint p1, GeoPoint p2,
                                  GeoList* list)
{
    if (!block || !list)
        return 0;
    GeoBox lineBox;
    GeoBoxSetPoint(&lineBox, p1);
    GeoBoxGrow(&lineBox, p2);
    int added = 0;
    for (int i = 0; i + 1 < block->count; ++i)
    {
        const GeoBulgeSegment s = GeoPolylineSegmentByIndex(block, i);
        double ts[4], tl[4];
        GeoPoint pts[4];
        int kinds[4];
        int n = GeoBulgeLineIntersect(&s, p1, p2, ts, tl, pts, kinds);
        if (n < 0)
        {
            // A segment on the line is compared with the stretch p1..p2 only, so an overlap is
            // recorded just where the two stretches meet.
            const GeoBulgeSegment l{p1.x, p1.y, 0.0, p2.x, p2.y};
            n = GeoBulgeOverlapEnds(&s, &l, ts, tl, pts, kinds);
        }
        for (int k = 0; k < n; ++k)
        {
            const int r = GeoIntersectionAppend(list, offset + i + ts[k], offset + i, tl[k], 1, pts[k], 0,
                                                kinds[k], added);
            if (r < 0)
                return -1;
            added += r;
        }
    }
    return added;
}

int GeoPolylineBlockArcIntersect(const GeoPolylineData* block, int offset, const GeoArcData* arc, bool full,
                                 GeoList* list)
{
    if (!block || !arc || !list)
        return 0;
    const GeoBulgeSegment halves[2] = {GeoBulgeOfArc(arc), GeoBulgeOfArc(arc)};
    GeoBulgeSegment comp;
    const int halfCount = full && GeoBulgeComplement(&halves[0], &comp) ? 2 : 1;
    int added = 0;
    for (int i = 0; i + 1 < block->count; ++i)
    {
        const GeoBulgeSegment s = GeoPolylineSegmentByIndex(block, i);
        for (int h = 0; h < halfCount; ++h)
        {
            const GeoBulgeSegment& arcSeg = h == 0 ? halves[0] : comp;
            double ts[4], ta[4];
            GeoPoint pts[4];
            int kinds[4];
            int n = GeoBulgeIntersect(&s, &arcSeg, ts, ta, pts, kinds);
            if (n < 0)
                n = GeoBulgeOverlapEnds(&s, &arcSeg, ts, ta, pts, kinds);
            for (int k = 0; k < n; ++k)
            {
                // h shifts the second half to 1..2: a hit at 0.25 on the complement is stored as
                // 1.25 with index 1.
                const int r = GeoIntersectionAppend(list, offset + i + ts[k], offset + i, ta[k] + h, h,
                                                    pts[k], 0, kinds[k], added);
                if (r < 0)
                    return -1;
                added += r;
            }
        }
    }
    return added;
}
