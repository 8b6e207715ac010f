/*
 * Finds where rational B-splines, taken at their offset distance, meet each other, themselves, a
 * line or an arc. Curves are cut into Bezier pieces, one for each usable knot span in the
 * requested range; lines and arcs become pieces of the same type, so one pair search serves them
 * all. A sweep over bounding boxes picks candidate pairs, and each pair is halved recursively
 * until its boxes separate, Newton converges, an overlap is recognised or the pieces are tiny.
 * Hits are mapped back to curve parameters through the range stored in each piece and go into the
 * caller's list, which is the state shared by all steps. The spline-level functions return the net
 * growth of that list, or -1 when a piece array cannot be allocated.
 */
#include "geokernel/GeoSplineIntersect.h"

#include "geokernel/GeoBernstein.h"
#include "geokernel/GeoBezier.h"
#include "geokernel/GeoBulge.h"
#include "geokernel/GeoIntersect.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoNumeric.h"
#include "geokernel/GeoSpline.h"
#include "geokernel/GeoSplineUtil.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{

// Counts halvings of either piece of a pair together, since each level splits only one of them.
// With strict alternation 48 levels mean 24 halvings of each.
constexpr int kMaxDepth = 48;
// Pieces visited for one pair at most: curves that run together over a stretch without
// being the same piece would otherwise be split down to the point tolerance all along it.
constexpr int kMaxVisits = 1 << 16;

// The list stores untyped payloads; this cast relies on every node holding a GeoIntersection.
GeoIntersection* rec(GeoListNode* n)
{
    return static_cast<GeoIntersection*>(GeoNodeData(n));
}

// Control-point box (without the offset) and its size; false when a weight is too small.
bool controlBox(const GeoPiece* p, GeoBox* box)
{
    return GeoBoxOfHomogeneous(p->points, p->n, box);
}

// The longer side decides which piece is split and when splitting ends, so a flat, long piece
// still counts as large.
double boxSize(const GeoBox& b)
{
    return std::max(b.xmax - b.xmin, b.ymax - b.ymin);
}

// Halves a piece at u = 0.5. The split yields 2n - 1 homogeneous points, the middle one belonging
// to both halves, so the right half starts at point n - 1. With n = 3, left takes doubles 0 to 8
// and right takes 6 to 14. Order, offset and span are inherited, and the curve range is cut at its
// midpoint because local and curve parameters are linearly related.
void splitPiece(const GeoPiece* p, GeoPiece* left, GeoPiece* right)
{
    double both[GEO_MAX_ORDER * 6];
    GeoBezierSplitHalf(p->points, p->n, 3, both);
    *left = *p;
    *right = *p;
    std::memcpy(left->points, both, sizeof(double) * 3 * p->n);
    std::memcpy(right->points, both + 3 * (p->n - 1), sizeof(double) * 3 * p->n);
    const double mid = (p->t0 + p->t1) / 2;
    left->t1 = mid;
    right->t0 = mid;
}

// Writes two entries, the point and the first derivative, so out must have room for both;
// evalPoint needs room for one.
bool evalPiece(const GeoPiece* p, double u, GeoPoint* out)
{
    return GeoBezierEvaluate(p->points, p->n, p->d, u, 1, out);
}

bool evalPoint(const GeoPiece* p, double u, GeoPoint* out)
{
    return GeoBezierPoint(p->points, p->n, p->d, u, out);
}

// Maps local u in [0, 1] to the curve parameter. A piece covering 2 to 4 turns u = 0.25 into 2.5.
double global(const GeoPiece* p, double u)
{
    return p->t0 + (p->t1 - p->t0) * u;
}

// Stores the midpoint of the two curve points as the hit and their distance as its residual. The
// result is positive only when a new record was appended; a merge with a stored one gives 0, which
// is why callers test for > 0 when counting.
int record(const GeoPiece* a, double u, const GeoPiece* b, double v, GeoPoint pa, GeoPoint pb, int kind,
           GeoList* list)
{
    return GeoIntersectionRecordAdd(list, global(a, u), a->span, global(b, v), b->span, GeoPointMid(pa, pb),
                                    GeoPointDistance(pa, pb), kind);
}

// Kind 1 is a crossing and 2 a touching. The cross product of unit tangents is the sine of their
// angle, so curves meeting at less than about 0.006 degrees count as touching. A derivative that
// cannot be normalised has no direction to compare and also gives 2.
int contactKind(const GeoPoint* da, const GeoPoint* db)
{
    GeoPoint ua, ub;
    if (!GeoVectorNormalize(da[1], &ua) || !GeoVectorNormalize(db[1], &ub))
        return 2;
    return std::fabs(GeoVectorCross(ua, ub)) < 1e-4 ? 2 : 1;
}

// Intersection of the chords as start parameters; false when they are parallel.
bool chordStart(const GeoPiece* a, const GeoPiece* b, double* u, double* v)
{
    GeoPoint a0, a1, b0, b1;
    if (!GeoBezierStartPoint(a->points, a->n, a->d, &a0) || !GeoBezierEndPoint(a->points, a->n, a->d, &a1) ||
        !GeoBezierStartPoint(b->points, b->n, b->d, &b0) || !GeoBezierEndPoint(b->points, b->n, b->d, &b1))
        return false;
    const GeoPoint da = GeoVectorSub(a1, a0), db = GeoVectorSub(b1, b0), w = GeoVectorSub(b0, a0);
    const double c = GeoVectorCross(da, db);
    // Dividing by both lengths would make c the sine of the angle between the chords, so the limit
    // does not depend on the size of the pieces.
    if (std::fabs(c) <= GeoTolT() * (GeoVectorLength(da) * GeoVectorLength(db)) || c == 0)
        return false;
    *u = GeoVectorCross(w, db) / c;
    *v = GeoVectorCross(w, da) / c;
    return true;
}

// Newton on A(u) = B(v). Needs a start from the chords inside [-0.1, 1.1].
bool newtonPair(const GeoPiece* a, const GeoPiece* b, double* pu, double* pv, GeoPoint* da, GeoPoint* db)
{
    const double T = GeoTolT(), P = GeoTolP();
    double u, v;
    if (!chordStart(a, b, &u, &v) || u < -0.1 || u > 1.1 || v < -0.1 || v > 1.1)
        return false;
    u = std::clamp(u, 0.0, 1.0);
    v = std::clamp(v, 0.0, 1.0);
    // Converts a step of T in curve parameter into local units. A piece 0.01 wide gets a local
    // tolerance of 100 T; widths below T are treated as T, which keeps the division finite.
    const double tolU = T / std::max(a->t1 - a->t0, T), tolV = T / std::max(b->t1 - b->t0, T);
    for (int step = 0; step < 11; ++step)
    {
        if (!evalPiece(a, u, da) || !evalPiece(b, v, db))
            return false;
        const GeoPoint A1 = da[1], B1 = db[1];
        const double la = std::fabs(A1.x) + std::fabs(A1.y), lb = std::fabs(B1.x) + std::fabs(B1.y);
        const double det = -A1.x * B1.y + A1.y * B1.x;
        // A vanishing derivative or nearly parallel tangents make the system ill-conditioned.
        // Giving up is no loss, since intersectIn then goes on with its overlap test and
        // subdivision.
        if (la <= P || lb <= P || std::fabs(det) <= T * la * lb)
            return false;
        const GeoPoint r = GeoVectorSub(db[0], da[0]);
        // [A1 -B1] (du dv)^T = r
        const double du = (r.x * -B1.y + B1.x * r.y) / det;
        const double dv = (A1.x * r.y - A1.y * r.x) / det;
        double nu = u + du, nv = v + dv;
        auto keep = [&](double& n, double old)
        {
            // A step that leaves [0, 1] is tolerated in the first two rounds by going halfway to
            // the bound it crossed: from 0.6, a step to 1.3 becomes 0.8 and a step to -0.2 becomes
            // 0.3. From the third round on it means that the solution lies outside the piece.
            if (n >= 0 && n <= 1)
                return true;
            if (step >= 2)
                return false;
            n = n < 0 ? old / 2 : (old + 1) / 2;
            return true;
        };
        if (!keep(nu, u) || !keep(nv, v))
            return false;
        const bool done = std::fabs(nu - u) <= tolU && std::fabs(nv - v) <= tolV;
        u = nu;
        v = nv;
        if (done)
        {
            // The parameters have just moved, and the caller records da[0] and db[0], so both must
            // be evaluated again at the final u and v.
            if (!evalPiece(a, u, da) || !evalPiece(b, v, db))
                return false;
            // Small steps alone do not prove a meeting; the two points must also agree within P.
            if (GeoPointDistanceL1(da[0], db[0]) > P)
                return false;
            *pu = u;
            *pv = v;
            return true;
        }
    }
    return false;
}

// Nearest parameter on a piece to q by a few projected Newton steps from u.
double projectOn(const GeoPiece* p, GeoPoint q, double u)
{
    for (int i = 0; i < 8; ++i)
    {
        GeoPoint d[3];
        if (!GeoBezierEvaluate(p->points, p->n, p->d, u, 2, d))
            break;
        const GeoPoint r = GeoVectorSub(d[0], q);
        // f is half the derivative of the squared distance to q and fp is the derivative of f, so
        // a root of f is a foot point. Clamping keeps the result on the piece, where an end may be
        // the nearest point.
        const double f = GeoVectorDot(r, d[1]);
        const double fp = GeoVectorDot(d[1], d[1]) + GeoVectorDot(r, d[2]);
        if (std::fabs(fp) <= 1e-300)
            break;
        const double nu = std::clamp(u - f / fp, 0.0, 1.0);
        if (std::fabs(nu - u) <= GeoTolT())
            return nu;
        u = nu;
    }
    return u;
}

// Final pieces below the subdivision size: closest points by alternating projection.
int finalPair(const GeoPiece* a, const GeoPiece* b, GeoList* list)
{
    double u = 0.5, v = 0.5;
    double cu, cv;
    // The window is wider than in newtonPair because the chord crossing is only a first guess here
    // and is clamped to the piece. Without a usable one, both searches start from the middle.
    if (chordStart(a, b, &cu, &cv) && cu >= -0.5 && cu <= 1.5 && cv >= -0.5 && cv <= 1.5)
    {
        u = std::clamp(cu, 0.0, 1.0);
        v = std::clamp(cv, 0.0, 1.0);
    }
    GeoPoint da[2], db[2];
    for (int pass = 0; pass < 10; ++pass)
    {
        if (!evalPiece(b, v, db))
            return 0;
        u = projectOn(a, db[0], u);
        if (!evalPiece(a, u, da))
            return 0;
        v = projectOn(b, da[0], v);
    }
    // db still belongs to the v before the last projection, so both points are refreshed before
    // the gap is measured.
    if (!evalPiece(a, u, da) || !evalPiece(b, v, db))
        return 0;
    const double gap = GeoPointDistanceL1(da[0], db[0]);
    if (gap > GeoTolP())
        return 0;
    // A gap left after the projections is a near miss within P: a touching, not a crossing.
    const int kind = gap > GeoTolT() ? 2 : contactKind(da, db);
    return record(a, u, b, v, da[0], db[0], kind, list) > 0 ? 1 : 0;
}

// Handles pieces with the same geometry by recording their two shared ends with kind -2. A
// positive same pairs start with start and end with end; otherwise b runs the opposite way and the
// start of a meets the end of b.
int coincident(const GeoPiece* a, const GeoPiece* b, int same, GeoList* list)
{
    GeoPoint a0, a1, b0, b1;
    GeoBezierStartPoint(a->points, a->n, a->d, &a0);
    GeoBezierEndPoint(a->points, a->n, a->d, &a1);
    GeoBezierStartPoint(b->points, b->n, b->d, &b0);
    GeoBezierEndPoint(b->points, b->n, b->d, &b1);
    int added = 0;
    if (same > 0)
    {
        added += record(a, 0, b, 0, a0, b0, -2, list) > 0;
        added += record(a, 1, b, 1, a1, b1, -2, list) > 0;
    }
    else
    {
        added += record(a, 0, b, 1, a0, b1, -2, list) > 0;
        added += record(a, 1, b, 0, a1, b0, -2, list) > 0;
    }
    return added;
}

// True when the whole of `inner` runs along `outer` (five points within P); u0 and u1 are
// the parameters on outer of inner's ends.
bool runsAlong(const GeoPiece* inner, const GeoPiece* outer, double* u0, double* u1)
{
    // Cheap refusal first: a piece on another lies inside its box.
    GeoBox bi, bo;
    if (!controlBox(inner, &bi) || !controlBox(outer, &bo))
        return false;
    // The boxes enclose the control points without the offsets, so each piece may reach beyond its
    // box by its own offset; the margin covers both and the point tolerance.
    const double m = std::fabs(outer->d) + std::fabs(inner->d) + GeoTolP();
    if (bi.xmin < bo.xmin - m || bi.ymin < bo.ymin - m || bi.xmax > bo.xmax + m || bi.ymax > bo.ymax + m)
        return false;
    for (int i = 0; i <= 4; ++i)
    {
        GeoPoint p, q;
        double u, dist;
        if (!evalPoint(inner, i / 4.0, &p) ||
            !GeoBezierNearest(outer->points, outer->n, outer->d, p, &u, &dist))
            return false;
        u = projectOn(outer, p, u); // the squared-distance extreme is only good to sqrt(eps)
        if (!evalPoint(outer, u, &q) || GeoPointDistanceL1(p, q) > GeoTolP())
            return false;
        if (i == 0)
            *u0 = u;
        if (i == 4)
            *u1 = u;
    }
    // An inner piece whose ends project to the same place on outer has no stretch in common with
    // it. The difference may be negative, which means that the two run in opposite directions.
    return std::fabs(*u1 - *u0) > GeoTolT();
}

// Pieces that run together over the whole of one of them are an overlap: both ends of the
// shorter one are recorded. Pieces near the point tolerance in size are left to the
// crossing search, where this test would mistake any crossing for an overlap.
bool overlapping(const GeoPiece* a, const GeoPiece* b, double sa, double sb, GeoList* list, int* added)
{
    // This is sixteen times the size at which intersectIn hands over to finalPair.
    if (std::min(sa, sb) < 16 * std::sqrt(GeoTolP()))
        return false;
    double u0, u1;
    GeoPoint p0, p1, q0, q1;
    // Ends are paired through the projected parameters, so opposite directions need no separate
    // case. Both containments must be tried, because either piece may be the shorter one.
    if (runsAlong(b, a, &u0, &u1))
    {
        evalPoint(b, 0, &q0);
        evalPoint(b, 1, &q1);
        evalPoint(a, u0, &p0);
        evalPoint(a, u1, &p1);
        *added = (record(a, u0, b, 0, p0, q0, -2, list) > 0) + (record(a, u1, b, 1, p1, q1, -2, list) > 0);
        return true;
    }
    if (runsAlong(a, b, &u0, &u1))
    {
        evalPoint(a, 0, &p0);
        evalPoint(a, 1, &p1);
        evalPoint(b, u0, &q0);
        evalPoint(b, u1, &q1);
        *added = (record(a, 0, b, u0, p0, q0, -2, list) > 0) + (record(a, 1, b, u1, p1, q1, -2, list) > 0);
        return true;
    }
    return false;
}

// Recursive search on one pair, returning the number of records it appended. The tests run from
// cheap to costly: box rejection, a single Newton solve, overlap, and finally a split of the
// larger piece. A hit on a split point can turn up in both halves; RecordAdd merges the second
// into the first, and it is not counted again.
int intersectIn(const GeoPiece* a, const GeoPiece* b, int depth, int* visits, GeoList* list)
{
    // The counter is shared by the whole recursion of a pair. Once it is used up, the remaining
    // branches return 0 while the records already found stay in the list.
    if (++*visits > kMaxVisits)
        return 0;
    const double P = GeoTolP();
    GeoBox ba, bb;
    const bool okA = controlBox(a, &ba), okB = controlBox(b, &bb);
    if (okA && okB)
    {
        // Copies are inflated by the offset for the rejection test, while ba and bb stay unchanged
        // for the size measure below.
        GeoBox ia = ba, ib = bb;
        GeoBoxInflate(&ia, std::fabs(a->d));
        GeoBoxInflate(&ib, std::fabs(b->d));
        if (!GeoBoxesTouch(&ia, &ib))
            return 0;
    }
    // An infinite size makes a piece without a box the first to be split, in the hope that its
    // halves have boxes.
    const double sa = okA ? boxSize(ba) : INFINITY, sb = okB ? boxSize(bb) : INFINITY;
    GeoPoint a0, a1, b0, b1;
    const int ca = GeoBezierTurning(a->points, a->n, &a0, &a1);
    const int cb = GeoBezierTurning(b->points, b->n, &b0, &b1);
    if (std::abs(ca) <= 1 && std::abs(cb) <= 1)
    {
        // Curves whose tangent directions have nothing in common can cross at most once, and never
        // tangentially. One Newton solution therefore ends the search for this pair with kind 1.
        // If Newton fails, the pair is still subdivided.
        if (GeoTangentConesDisjoint(a0, a1, b0, b1))
        {
            double u, v;
            GeoPoint da[2], db[2];
            if (newtonPair(a, b, &u, &v, da, db))
                return record(a, u, b, v, da[0], db[0], 1, list) > 0 ? 1 : 0;
        }
    }
    int overlapRecords = 0;
    if (okA && okB && overlapping(a, b, sa, sb, list, &overlapRecords))
        return overlapRecords;
    const double larger = std::max(sa, sb);
    // A weight that gives no box (a point at infinity) is split a few times at most.
    if (larger < std::sqrt(P) || depth >= kMaxDepth || ((!okA || !okB) && depth >= 8))
        return finalPair(a, b, list);
    GeoPiece l, r;
    int added = 0;
    // Splitting the larger piece keeps the two comparable in size. Halving only one of them would
    // leave the other's box large, and pairs would hardly ever be rejected.
    if (sa >= sb)
    {
        splitPiece(a, &l, &r);
        added += intersectIn(&l, b, depth + 1, visits, list);
        added += intersectIn(&r, b, depth + 1, visits, list);
    }
    else
    {
        splitPiece(b, &l, &r);
        added += intersectIn(a, &l, depth + 1, visits, list);
        added += intersectIn(a, &r, depth + 1, visits, list);
    }
    return added;
}

// Removes records at a joint parameter (both parameters within P of it) added after `mark`.
void dropJoint(GeoList* list, GeoListNode* mark, double joint)
{
    GeoListNode* node = mark ? GeoNodeNext(mark) : GeoListFirst(list);
    while (node)
    {
        // The successor must be read before the node is unlinked.
        GeoListNode* next = GeoNodeNext(node);
        GeoIntersection* r = rec(node);
        if (std::fabs(r->param1.t - joint) <= GeoTolP() && std::fabs(r->param2.t - joint) <= GeoTolP())
        {
            GeoListRemoveNode(list, node);
            GeoFree(r);
        }
        node = next;
    }
}

// A piece that turns too little cannot cross itself, which ends the recursion. Otherwise its
// halves are intersected with each other and then searched separately. The return value is always
// 0; GeoBezierSelfIntersect takes its count from the list instead.
int selfIn(const GeoPiece* p, int depth, GeoList* list)
{
    GeoPoint s, e;
    if (std::abs(GeoBezierTurning(p->points, p->n, &s, &e)) <= 1 || depth >= 24)
        return 0;
    GeoPiece l, r;
    splitPiece(p, &l, &r);
    GeoListNode* mark = GeoNodeNext(list);
    // Each split gets a visit budget of its own.
    int visits = 0;
    intersectIn(&l, &r, 0, &visits, list);
    // The halves meet at l.t1 by construction, and that contact is no self-intersection.
    dropJoint(list, mark, l.t1);
    selfIn(&l, depth + 1, list);
    selfIn(&r, depth + 1, list);
    return 0;
}

struct PieceBox
{
    GeoBox box;
    // Position in the piece array, kept because sorting by xmin changes the order of the boxes.
    int index;
};

std::vector<PieceBox> pieceBoxes(const GeoPiece* pieces, int n)
{
    std::vector<PieceBox> out;
    for (int i = 0; i < n; ++i)
    {
        GeoBox b;
        // A piece without a usable box gets an infinite one, so it is paired with everything
        // rather than lost.
        if (!controlBox(&pieces[i], &b))
            b = {-INFINITY, -INFINITY, INFINITY, INFINITY};
        GeoBoxInflate(&b, std::fabs(pieces[i].d) + GeoTolP());
        out.push_back({b, i});
    }
    std::sort(out.begin(), out.end(),
              [](const PieceBox& l, const PieceBox& r) { return l.box.xmin < r.box.xmin; });
    return out;
}

// Piece pairs whose boxes touch, in the order of the nested loop (sweep along x).
std::vector<std::pair<int, int>> piecePairs(const GeoPiece* a, int na, const GeoPiece* b, int nb, bool same)
{
    const std::vector<PieceBox> ba = pieceBoxes(a, na), bb = same ? ba : pieceBoxes(b, nb);
    std::vector<std::pair<int, int>> pairs;
    size_t start = 0;
    for (const PieceBox& pa : ba)
    {
        // Boxes in bb are sorted by xmin, and pa.box.xmin only grows from one round to the next,
        // so a box skipped here cannot touch a later pa. A box that ends early but sits behind a
        // long one is not skipped; the test in the inner loop rejects it.
        while (start < bb.size() && bb[start].box.xmax < pa.box.xmin)
            ++start;
        for (size_t k = start; k < bb.size() && bb[k].box.xmin <= pa.box.xmax; ++k)
        {
            const PieceBox& pb = bb[k];
            if (pb.box.xmax < pa.box.xmin || pb.box.ymin > pa.box.ymax || pa.box.ymin > pb.box.ymax)
                continue;
            // Within one curve each pair is taken once and no piece is paired with itself: three
            // pieces give at most (0,1), (0,2) and (1,2).
            if (same && pb.index <= pa.index)
                continue;
            pairs.emplace_back(pa.index, pb.index);
        }
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// A net change: merged hits add nothing, and removed records lower it.
int countSince(GeoList* list, int before)
{
    return GeoListCount(list) - before;
}

} // namespace

// Adds a hit or settles it against a stored record near it. Returns 1 when appended, 0 when merged
// (whether or not the stored record was replaced), -1 when the stored record was removed, and -2
// when appending failed.
int GeoIntersectionRecordAdd(GeoList* list, double t1, int i1, double t2, int i2, GeoPoint point,
                             double residual, int kind)
{
    for (GeoListNode* node = GeoNodeNext(list); node; node = GeoListFirst(node))
    {
        GeoIntersection* r = rec(node);
        const double tol = GeoIntersectionTolerance(std::max(std::abs(kind), std::abs(r->kind)));
        // Nearness in position alone is enough. A closed curve met at its seam, once at its first
        // and once at its last parameter, yields one record although the parameters differ widely.
        const bool near = (std::fabs(r->param1.t - t1) <= tol && std::fabs(r->param2.t - t2) <= tol) ||
                          GeoPointsEqual(r->point, point);
        if (!near)
            continue;
        // Two records of kind -1 at one place cancel: the stored one is removed and the new one is
        // not added. Records of kind -2 do not cancel.
        if (kind < 0 && r->kind < 0 && kind == r->kind && kind == -1)
        {
            GeoListRemoveNode(list, node);
            GeoFree(r);
            return -1;
        }
        // A negative kind displaces a positive one whatever the residuals, and a positive kind
        // never displaces a negative one. Between kinds of equal sign the smaller residual wins: a
        // new hit with 1e-12 replaces one stored with 1e-9.
        const bool replace =
            (kind < 0 && r->kind > 0) || ((kind > 0) == (r->kind > 0) && residual < r->quality);
        if (replace)
            *r = GeoIntersection{point, residual, {t1, i1, 0}, {t2, i2, 0}, kind, 0};
        return 0;
    }
    if (!GeoListAppendCopy(list, GeoIntersection{point, residual, {t1, i1, 0}, {t2, i2, 0}, kind, 0}))
        return -2;
    return 1;
}

// Identical pieces are settled first, since every subdivision of them would go on touching.
int GeoBezierIntersect(const GeoPiece* a, const GeoPiece* b, GeoList* list)
{
    if (const int same = GeoBezierSame(a->points, a->n, a->d, b->points, b->n, b->d))
        return coincident(a, b, same, list);
    int visits = 0;
    return intersectIn(a, b, 0, &visits, list);
}

int GeoBezierSelfIntersect(const GeoPiece* p, GeoList* list)
{
    const int before = GeoListCount(list);
    selfIn(p, 0, list);
    return countSince(list, before);
}

// Cuts a spline into Bezier pieces clipped to [start, end]; a null bound means that end of the
// valid knot range. Returns the number of pieces, 0 when there is nothing to cut, or -1 when
// allocation fails. The array in *out belongs to the caller, who releases it with GeoFree. Splines
// above GEO_MAX_ORDER are refused.
int GeoSplinePieces(const GeoSplineData* s, const GeoParam* start, const GeoParam* end, GeoPiece** out)
{
    *out = nullptr;
    if (!s || s->k > GEO_MAX_ORDER || s->n < s->k)
        return 0;
    const double T = GeoTolT();
    GeoParam ps{s->knots[s->k - 1], s->k - 1, 0}, pe{s->knots[s->n], s->n - 1, 0};
    if (start)
        ps = *start;
    if (end)
        pe = *end;
    std::vector<GeoPiece> pieces;
    // Valid spans run from knot k - 1 to knot n. With k = 4 and n = 6 these are spans 3, 4 and 5.
    for (int i = s->k - 1; i <= s->n - 1; ++i)
    {
        const double k0 = s->knots[i], k1 = s->knots[i + 1];
        // Repeated knots give spans of no width, which hold no curve. The same limit below drops
        // slivers left by clipping.
        if (k1 - k0 <= T)
            continue;
        const double a = std::max(k0, ps.t), b = std::min(k1, pe.t);
        if (b - a <= T)
            continue;
        GeoPiece p;
        if (!GeoSplineSpanPiece(s->points, s->k, s->knots, 3, i, a, b, p.points))
            continue;
        p.n = s->k;
        p.d = s->offset;
        p.t0 = a;
        p.t1 = b;
        p.span = i;
        pieces.push_back(p);
    }
    if (pieces.empty())
        return 0;
    *out = GeoAllocArray<GeoPiece>(pieces.size());
    if (!*out)
        return -1;
    std::copy(pieces.begin(), pieces.end(), *out);
    return int(pieces.size());
}

int GeoSplinesIntersect(const GeoSplineData* a, const GeoParam* as, const GeoParam* ae,
                        const GeoSplineData* b, const GeoParam* bs, const GeoParam* be, GeoList* list)
{
    GeoPiece *pa = nullptr, *pb = nullptr;
    const int na = GeoSplinePieces(a, as, ae, &pa), nb = GeoSplinePieces(b, bs, be, &pb);
    const int before = GeoListCount(list);
    // Nothing is searched unless both curves have pieces, so a failed allocation leaves the list
    // as it was.
    if (na > 0 && nb > 0)
        for (const auto& [i, j] : piecePairs(pa, na, pb, nb, false))
            GeoBezierIntersect(&pa[i], &pb[j], list);
    GeoFree(pa);
    GeoFree(pb);
    if (na < 0 || nb < 0)
        return -1;
    return countSince(list, before);
}

int GeoSplineSelfIntersect(const GeoSplineData* s, const GeoParam* start, const GeoParam* end, GeoList* list)
{
    GeoPiece* p = nullptr;
    const int n = GeoSplinePieces(s, start, end, &p);
    if (n < 0)
        return -1;
    const int before = GeoListCount(list);
    for (const auto& [i, j] : piecePairs(p, n, p, n, true))
    {
        GeoListNode* mark = GeoNodeNext(list);
        GeoBezierIntersect(&p[i], &p[j], list);
        // Neighbouring pieces share the point at p[i].t1, which the pair search would report as a
        // hit.
        if (j == i + 1)
            dropJoint(list, mark, p[i].t1);
    }
    // The pairs above never compare a piece with itself, so loops inside a single piece need this
    // second pass.
    for (int i = 0; i < n; ++i)
        GeoBezierSelfIntersect(&p[i], list);
    GeoFree(p);
    return countSince(list, before);
}

// Treats the stretch from l0 to l1 of the line p1 to p2 as a piece of order 2 with unit weights
// and no offset. The second parameter of a hit is thus the fraction along p1 to p2: with l0 = 0
// and l1 = 0.5, local 0.4 becomes 0.2.
int GeoSplineLineIntersect(const GeoSplineData* s, const GeoParam* start, const GeoParam* end, GeoPoint p1,
                           GeoPoint p2, double l0, double l1, GeoList* list)
{
    GeoPiece* p = nullptr;
    const int n = GeoSplinePieces(s, start, end, &p);
    if (n < 0)
        return -1;
    GeoPiece line{};
    line.n = 2;
    const GeoPoint q0{p1.x + (p2.x - p1.x) * l0, p1.y + (p2.y - p1.y) * l0};
    const GeoPoint q1{p1.x + (p2.x - p1.x) * l1, p1.y + (p2.y - p1.y) * l1};
    const double lp[6] = {q0.x, q0.y, 1, q1.x, q1.y, 1};
    std::memcpy(line.points, lp, sizeof(lp));
    line.t0 = l0;
    line.t1 = l1;
    line.span = 1;
    const int before = GeoListCount(list);
    for (const auto& [i, j] : piecePairs(p, n, &line, 1, false))
        GeoBezierIntersect(&p[i], &line, list);
    GeoFree(p);
    return countSince(list, before);
}

int GeoSplineArcIntersect(const GeoSplineData* s, const GeoParam* start, const GeoParam* end,
                          const GeoArcData* arc, bool full, GeoList* list)
{
    GeoPiece* p = nullptr;
    const int n = GeoSplinePieces(s, start, end, &p);
    if (n < 0)
        return -1;
    // The arc as quadratic pieces; a split half keeps its parameter linearly.
    std::vector<GeoPiece> arcPieces;
    const GeoBulgeSegment stored = GeoBulgeOfArc(arc);
    GeoBulgeSegment comp;
    // With full set, the complementary arc is searched too, provided that it can be formed. Hits
    // on the stored arc have a second parameter in [0, 1], those on the complement in [1, 2], and
    // the span is 0 or 1 to match.
    const int halves = full && GeoBulgeComplement(&stored, &comp) ? 2 : 1;
    for (int h = 0; h < halves; ++h)
    {
        const GeoBulgeSegment& seg = h == 0 ? stored : comp;
        double cp[27];
        const int cnt = GeoBulgeToBezier(&seg, false, cp);
        // Consecutive quadratics share an end point, so each one starts two points, or six
        // doubles, after the last. Five points give two pieces covering 0 to 0.5 and 0.5 to 1; the
        // buffer holds nine points, enough for four.
        const int pieces = (cnt - 1) / 2;
        for (int k = 0; k < pieces; ++k)
        {
            GeoPiece q{};
            q.n = 3;
            std::memcpy(q.points, cp + 6 * k, sizeof(double) * 9);
            q.t0 = h + double(k) / pieces;
            q.t1 = h + double(k + 1) / pieces;
            q.span = h;
            arcPieces.push_back(q);
        }
    }
    const int before = GeoListCount(list);
    for (const auto& [i, j] : piecePairs(p, n, arcPieces.data(), int(arcPieces.size()), false))
        GeoBezierIntersect(&p[i], &arcPieces[j], list);
    GeoFree(p);
    return countSince(list, before);
}
