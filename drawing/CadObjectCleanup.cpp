// Outline clean-up in place, entity type names, angle wrapping and a few line builders.
#include "core/RectD.h"
#include "core/Segment.h"
#include "drawgeom/VertexEditList.h"
#include "drawing/CadCurveUtil.h"
#include "drawing/CadObject.h"
#include "geokernel/GeoBulge.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoIntersect.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoVector.h"
#include "platform/ui/StringTable.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

using namespace cadcurve;

namespace
{
// A wrapped value never needs more whole steps than this: the guard keeps it within
// -100..100 and the step is at least 2 pi (angles) or the width of a range that can hold it.
constexpr int kMaxWrapSteps = 1 << 20;
// The self-loop removal cuts one loop per pass; an outline has no more loops than this.
constexpr int kMaxLoopPasses = 10000;
} // namespace

// The string is written into *out and the same object is returned by reference, so the caller
// keeps ownership and out must not be null. A type that has no kind entry, or one whose nameId is
// 0, gives an empty string.
CString& GetCadObjectTypeName(CString* out, int type)
{
    const CadObjectKind* k = FindCadObjectKind(type);
    *out = k && k->nameId ? LoadResString(k->nameId) : CString();
    return *out;
}

// Shifts *angle by whole turns until it lies in from .. from + 2 pi, both ends included. With from
// = 0, 7.0 becomes about 0.717 and -1.0 becomes about 5.283. A non-finite input, or an angle
// beyond 100 either way, gives 0.0, which need not lie in that range.
void WrapAngle(double* angle, double from)
{
    double a = *angle;
    if (!std::isfinite(a) || a < -100 || a > 100 || !std::isfinite(from))
    {
        *angle = 0.0;
        return;
    }
    for (int i = 0; i < kMaxWrapSteps && a > from + kTwoPi; ++i)
        a -= kTwoPi;
    for (int i = 0; i < kMaxWrapSteps && a < from; ++i)
        a += kTwoPi;
    *angle = a;
}

void WrapIntoRange(double* value, double lo, double hi)
{
    double v = *value;
    if (!std::isfinite(v) || v < -100 || v > 100)
    {
        *value = 0.0;
        return;
    }
    const double step = std::fabs(hi - lo);
    // Without finite bounds there is no usable step, so the value stays untouched.
    if (!std::isfinite(step) || !std::isfinite(lo))
        return;
    if (!(step > 0))
    {
        // An empty range holds one value.
        *value = lo;
        return;
    }
    if (v > hi || v < lo)
    {
        // Whole steps at once keep tiny ranges from taking millions of loops; the loops
        // below then only settle rounding.
        const double lower = std::min(lo, hi);
        // One step is held back on purpose, so that the loops end the job. For 0 .. 0.5 and v =
        // 50.2, n is 100, 99 steps take v to 0.7, and the first loop brings it to 0.2. For v =
        // -50.2, n is -101, 100 steps give -0.2, and the second loop ends at 0.3.
        const double n = std::floor((v - lower) / step);
        if (std::fabs(n) > 2)
            v -= (n - (n > 0 ? 1 : -1)) * step;
    }
    for (int i = 0; i < kMaxWrapSteps && v > hi; ++i)
        v -= step;
    for (int i = 0; i < kMaxWrapSteps && v < lo; ++i)
        v += step;
    *value = v;
}

// Turns the object into a polyline in place. A line is rebuilt from its two end points; other
// types take over the polyline that GetGeometry(0) yields for them. Construction lines, rays and
// points are refused, as is an object whose geometry is not a polyline, and a refused object is
// left with its type and geometry.
BOOL CCadObject::ConvertToPolyline()
{
    if (type == CAD_OBJ_POLYLINE)
        return TRUE;
    if (type == CAD_OBJ_CONSTRUCTION_LINE || type == CAD_OBJ_RAY || type == CAD_OBJ_POINT)
        return FALSE;
    if (type == CAD_OBJ_LINE)
    {
        GeoPoint a, b;
        // Both ends are read before ClearGeometry, since they come from the curve that it clears.
        if (!GetEndPoint(0, &a, curve.get()) || !GetEndPoint(1, &b, curve.get()))
            return FALSE;
        ClearGeometry();
        type = CAD_OBJ_POLYLINE;
        AppendPoint(a.x, a.y);
        AppendPoint(b.x, b.y);
        return TRUE;
    }
    GeoCurve* drawn = GetGeometry(0);
    if (!IsPolyline(drawn))
        return FALSE;
    // The copy keeps the source geometry alive: the object's own curve and data are dropped below,
    // and the new outline is then appended from the copy.
    CCadObject copy;
    copy.Copy(*this);
    GeoPoint s;
    if (!GetContourStartPoint(drawn, &s))
        return FALSE;
    ClearGeometry();
    data.reset();
    type = CAD_OBJ_POLYLINE;
    AppendPoint(s.x, s.y);
    AppendCurve(copy.GetGeometry(0), curve.get());
    GeoCurveUpdateBox(curve.get());
    Touched();
    return TRUE;
}

// Closes an open outline by adding a segment back to its start, so the existing vertices stay
// where they are. CloseByMovingEnd closes it without a new segment.
void CCadObject::CloseOutline()
{
    if ((type != CAD_OBJ_POLYLINE && type != CAD_OBJ_REGION) || IsClosed())
        return;
    GeoPoint s;
    if (GetContourStartPoint(curve.get(), &s))
        AppendPoint(s.x, s.y);
}

namespace
{
// Vertex i of the own outline (the grip of that index) moved to p as a grip edit, with an
// edit list of one empty entry.
void MoveVertexByGrip(CCadObject* o, int i, GeoPoint p)
{
    CVertexEditList edit;
    edit.AddEmpty();
    // The entry just added has index 0, and current has to name it before the list goes to
    // MoveGripPoint.
    edit.current = 0;
    o->MoveGripPoint(p.x, p.y, i, nullptr, nullptr, nullptr, nullptr, &edit);
    o->InvalidateCache();
    o->SetModified(TRUE);
}
} // namespace

// Closes an open outline by moving one end onto the other: the last vertex onto the start, or the
// first vertex onto the end. The segment count stays the same, but the segment at the moved end
// changes its shape.
void CCadObject::CloseByMovingEnd(BOOL moveLast)
{
    if ((type != CAD_OBJ_POLYLINE && type != CAD_OBJ_REGION) || IsClosed() || !IsPolyline(curve.get()))
        return;
    GeoPoint s, e;
    if (!GetContourStartPoint(curve.get(), &s) || !GetContourEndPoint(curve.get(), &e))
        return;
    // Vertices are numbered from 0, so the segment count is also the index of the last vertex: 4
    // segments run through vertices 0 to 4.
    if (moveLast)
        MoveVertexByGrip(this, SegmentCount(curve.get()), s);
    else
        MoveVertexByGrip(this, 0, e);
}

// Works only on an outline that already counts as closed, and gives its last vertex the
// coordinates of its first.
void CCadObject::SnapClosingVertex()
{
    GeoCurve* c = curve.get();
    if (!IsPolyline(c) || !IsClosed())
        return;
    GeoPoint s;
    if (!GetContourStartPoint(c, &s))
        return;
    MoveVertexByGrip(this, SegmentCount(c), s);
}

BOOL CCadObject::RemoveLastVertex()
{
    if (!IsPolyline(curve.get()) || !GeoPolylineRemoveLast(curve.get()))
        return FALSE;
    Touched();
    return TRUE;
}

// Replaces a closing arc of more than half a turn by the rest of its circle, run the other way
// between the same two points. An arc of exactly half a turn is left alone.
void CCadObject::FixClosingArc()
{
    if (type != CAD_OBJ_POLYLINE || !IsClosed())
        return;
    const int n = SegmentCount(curve.get());
    CSegment s;
    if (n < 1 || !GetSegment(&s, n - 1, FALSE, curve.get()) || !s.isArc || std::fabs(s.sweep) <= kPi)
        return;
    // A whole turn less keeps the end point but reverses the direction: a sweep of 3 pi / 2
    // becomes -pi / 2, and -3 pi / 2 becomes pi / 2.
    s.sweep = s.sweep > 0 ? s.sweep - kTwoPi : s.sweep + kTwoPi;
    // The old arc has to go first, because AppendSegment continues from whatever vertex is then
    // the last.
    if (!RemoveLastVertex())
        return;
    AppendSegment(s);
}

// Compacts the vertex array in place. The write index out never passes the read index i, so no
// vertex is overwritten before it has been read. Returns TRUE when at least one vertex was
// dropped.
BOOL RemoveZeroLengthSegments(GeoCurve* c)
{
    GeoPolylineData* d = SingleBlock(c);
    if (!d)
        return FALSE;
    int out = 0;
    for (int i = 0; i < d->count; ++i)
    {
        // Of two coinciding neighbours the earlier is dropped. A vertex carries the bulge of the
        // segment that leaves it, so the zero-length segment takes its own bulge along and the
        // next segment keeps its one. The last vertex has no successor and is always kept, so an
        // outline shrunk to one spot ends with one vertex.
        if (i + 1 < d->count && std::fabs(d->vertices[i + 1].x - d->vertices[i].x) <= kZero &&
            std::fabs(d->vertices[i + 1].y - d->vertices[i].y) <= kZero)
            continue;
        d->vertices[out++] = d->vertices[i];
    }
    const bool removed = out != d->count;
    d->count = out;
    ResetRange(c);
    return removed;
}

// Drops zero-length segments and, when a single vertex remains, turns the object into a point
// there. The result tells whether vertices were dropped, not whether a point was made: an outline
// that had one vertex from the start becomes a point and still returns FALSE.
BOOL CCadObject::PolylineToPoint()
{
    if (type != CAD_OBJ_POLYLINE || !IsPolyline(curve.get()))
        return FALSE;
    const BOOL removed = RemoveZeroLengthSegments(curve.get());
    if (removed)
        Touched();
    if (VertexCount(curve.get()) == 1)
    {
        // The position is taken out first, since SetPointObject gives the object new content.
        GeoPoint p;
        GetContourStartPoint(curve.get(), &p);
        CCadPointParams pt;
        pt.x = p.x;
        pt.y = p.y;
        pt.size = 5.0;
        SetPointObject(pt);
    }
    return removed;
}

namespace
{
// Distance of p from the chord a-b when it projects onto the chord; false otherwise.
bool OnChordWithin(GeoPoint p, GeoPoint a, GeoPoint b, double t)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // With both ends in one spot there is no direction to project onto, so the plain distance from
    // a decides.
    if (!(len2 > 0))
        return std::hypot(p.x - a.x, p.y - a.y) <= t;
    const double s = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
    // A share of the chord's length, not a distance: it lets a vertex level with either end pass
    // despite rounding.
    const double slack = 1e-9;
    if (s < -slack || s > 1 + slack)
        return false;
    return std::hypot(p.x - (a.x + s * dx), p.y - (a.y + s * dy)) <= t;
}

CSegment Straight(GeoPoint a, GeoPoint b)
{
    return SegmentFromBulge(a, 0.0, b);
}

// The chord ends from a run's start a that keep every vertex of the run within t of the
// chord, as OnChordWithin over all of them decides, kept as the intersection of one
// wedge of directions per vertex (its two edges as unit vectors), so that each test is
// O(1) instead of O(run length). Vertices near a and directions near a wedge's edge are
// decided by OnChordWithin itself.
class RunCone
{
public:
    // Has to run before the first Add of each run; one cone object then serves a whole outline.
    void Reset(GeoPoint start, double tolerance)
    {
        m_a = start;
        m_t = tolerance;
        m_all.clear();
        m_near.clear();
        m_maxDist = 0;
        m_haveRef = false;
        m_empty = false;
    }

    void Add(GeoPoint v)
    {
        m_all.push_back(v);
        const double dx = v.x - m_a.x, dy = v.y - m_a.y, d = std::sqrt(dx * dx + dy * dy);
        m_maxDist = std::max(m_maxDist, d);
        // Wedges of nearer vertices are wide enough to wrap round: those are checked exactly.
        if (!(d > 2 * m_t))
        {
            // Within twice the tolerance of the start, a vertex gets no wedge and is tested
            // against each chord in Accepts. The negated comparison also sends a distance that is
            // not a number here.
            m_near.push_back(v);
            return;
        }
        const GeoPoint u{dx / d, dy / d};
        // A line from the start passes within t of v as long as its angle to u is at most asin(t /
        // d). With t = 1 and d = 10 the sine is 0.1, or about 5.7 degrees either side. As d is
        // more than 2 t, the sine stays below 0.5.
        const double sw = m_t / d, cw = std::sqrt(1 - sw * sw);
        // u turned clockwise by that angle gives the lower edge, and turned counter-clockwise the
        // upper one.
        const GeoPoint lower{u.x * cw + u.y * sw, u.y * cw - u.x * sw};
        const GeoPoint upper{u.x * cw - u.y * sw, u.y * cw + u.x * sw};
        if (!m_haveRef)
        {
            m_ref = u;
            m_lower = lower;
            m_upper = upper;
            m_haveRef = true;
            return;
        }
        // Every wedge is under 30 degrees either side; one more than 60 degrees from the
        // first cannot meet it, and then no chord end passes any more.
        if (u.x * m_ref.x + u.y * m_ref.y < 0.5)
        {
            m_empty = true;
            return;
        }
        // A positive cross product means that the new lower edge lies counter-clockwise of the old
        // one and so narrows the cone; the upper edge works the other way round. If the edges pass
        // each other, no direction can be inside both.
        if (Cross(m_lower, lower) > 0)
            m_lower = lower;
        if (Cross(upper, m_upper) > 0)
            m_upper = upper;
    }

    // Tells whether the chord from the start to b keeps all vertices added so far within the
    // tolerance. The vertices between the start and b must therefore be added first.
    bool Accepts(GeoPoint b) const
    {
        if (m_empty)
            return false;
        const double dx = b.x - m_a.x, dy = b.y - m_a.y, len = std::sqrt(dx * dx + dy * dy);
        // The cone checks directions only. That is enough when no vertex is farther from the start
        // than b, since each then projects onto the chord; with a farther vertex, as where the
        // outline doubles back, the chord's end matters and the full test decides.
        if (!std::isfinite(len) || !(len > 4 * m_t) || m_maxDist > len)
            return Exact(b);
        if (m_haveRef)
        {
            const GeoPoint w{dx / len, dy / len};
            // The sign of a cross product tells the side only for moderate angles, so a direction
            // more than 60 degrees from the reference goes to the full test.
            if (w.x * m_ref.x + w.y * m_ref.y < 0.5)
                return Exact(b);
            const double fromLower = Cross(m_lower, w), toUpper = Cross(w, m_upper);
            // Both values are sines of the angle to an edge. Clearly outside is a refusal, while
            // anything within kEdge of an edge is left to Exact, so rounding in the wedges cannot
            // change the outcome.
            if (fromLower < -kEdge || toUpper < -kEdge)
                return false;
            if (fromLower < kEdge || toUpper < kEdge)
                return Exact(b);
        }
        // Vertices near the start have no wedge, so nothing above has covered them.
        for (const GeoPoint& v : m_near)
            if (!OnChordWithin(v, m_a, b, m_t))
                return false;
        return true;
    }

private:
    static constexpr double kEdge = 1e-9;

    static double Cross(GeoPoint p, GeoPoint q) { return p.x * q.y - p.y * q.x; }

    // The reference test over the whole run; its cost grows with the run, which is why Accepts
    // turns to it only in the doubtful cases.
    bool Exact(GeoPoint b) const
    {
        for (const GeoPoint& v : m_all)
            if (!OnChordWithin(v, m_a, b, m_t))
                return false;
        return true;
    }

    GeoPoint m_a{0, 0};
    double m_t = 0;
    // m_all holds every vertex of the run, for Exact; m_near holds those of them that have no
    // wedge.
    std::vector<GeoPoint> m_all, m_near;
    double m_maxDist = 0;
    bool m_haveRef = false;
    bool m_empty = false;
    // m_ref is the direction of the first vertex that got a wedge, and m_lower and m_upper bound
    // the cone. The three mean something only while m_haveRef is set.
    GeoPoint m_ref{1, 0}, m_lower{1, 0}, m_upper{1, 0};
};

// Runs an outline operation on a copy of every inner contour of a region; the data
// takes the changed ones back.
template <class Op> BOOL ForInnerContours(CCadObjectData* data, Op op)
{
    BOOL any = FALSE;
    // An object without data has no inner contours and gives FALSE.
    const int n = data ? data->GetInnerContourCount() : 0;
    for (int i = 0; i < n; ++i)
    {
        const GeoCurve* hole = data->GetInnerContour(i);
        if (!hole)
            continue;
        // The temporary object owns its copy of the contour: when the operation reports no change,
        // the copy goes away with it and the data keeps the original.
        CCadObject tmp;
        tmp.type = CAD_OBJ_POLYLINE;
        tmp.curve.reset(GeoCurveCopy(hole));
        if (op(tmp))
        {
            any = TRUE;
            // DetachCurve takes the changed curve out of the temporary object, so its destructor
            // does not free what the data now holds.
            data->ReplaceInnerContour(i, tmp.DetachCurve());
        }
    }
    return any;
}
} // namespace

// Replaces runs of straight segments by single chords, as long as each vertex skipped stays within
// t of its chord. With t = 0.1 the path (0,0) (1,0.05) (2,0) (2,1) (2,2) becomes (0,0) (2,0)
// (2,2). Arcs are carried over and end a run. Outlines of three segments or fewer are refused.
BOOL CCadObject::SimplifyPolyline(double t)
{
    GeoCurve* c = GetGeometry(0);
    if (!IsPolyline(c) || SegmentCount(c) <= 3 || !std::isfinite(t))
        return FALSE;
    std::vector<CSegment> in;
    if (!ToSegments(c, &in))
        return FALSE;
    std::vector<CSegment> out;
    out.reserve(in.size());
    bool merged = false;
    const size_t count = in.size();
    RunCone cone;
    size_t u = 0;
    while (u < count)
    {
        // The last segment has nothing after it to merge with, and an arc never joins a run.
        if (u + 1 >= count || in[u].isArc)
        {
            out.push_back(in[u]);
            ++u;
            continue;
        }
        const GeoPoint a = StartOf(in[u]);
        // n is the last segment that the run can take in; while it equals u, nothing has been
        // merged.
        size_t n = u;
        cone.Reset(a, t);
        for (size_t i = u + 1; i < count; ++i)
        {
            // The vertices between the run's start and segment i's end.
            cone.Add(EndOf(in[i - 1]));
            if (in[i].isArc)
                break;
            // A zero-length segment neither extends nor ends the run; its end vertex still enters
            // the cone on the next turn.
            if (in[i].Length() < kZero)
                continue;
            // The run stops at the first chord that fails, even if a longer one would pass again.
            if (!cone.Accepts(EndOf(in[i])))
                break;
            n = i;
        }
        if (n > u)
        {
            out.push_back(Straight(a, EndOf(in[n])));
            merged = true;
        }
        else
        {
            out.push_back(in[u]);
        }
        // The next run starts at the end of this one, so the vertices where runs meet are kept
        // exactly.
        u = n + 1;
    }
    // The loop never tests the vertex where the outline starts, because no run reaches across it.
    // If the outline ends there too, with straight segments on both sides, that vertex gets its
    // own test here.
    if (merged && out.size() >= 2 && !out.front().isArc && !out.back().isArc)
    {
        CSegment& first = out.front();
        const CSegment& last = out.back();
        if (std::fabs(last.endX - first.startX) <= kZero && std::fabs(last.endY - first.startY) <= kZero)
        {
            // The points are copied out before first is overwritten and last is removed.
            const GeoPoint a = StartOf(last), b = EndOf(first);
            const GeoPoint v = StartOf(first);
            const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
            double dist = std::hypot(v.x - a.x, v.y - a.y);
            if (len2 > 0)
            {
                const double s = ((v.x - a.x) * dx + (v.y - a.y) * dy) / len2;
                // A start vertex that projects outside the joined chord counts as infinitely far,
                // which keeps it.
                dist = s >= 0 && s <= 1 ? std::hypot(v.x - (a.x + s * dx), v.y - (a.y + s * dy)) : INFINITY;
            }
            if (dist < t)
            {
                first = Straight(a, b);
                out.pop_back();
            }
        }
    }
    // No segment was saved, so the existing curve stays.
    if (out.size() >= count)
        return FALSE;
    GeoCurve* rebuilt = PolylineFromSegments(out);
    if (!rebuilt)
        return FALSE;
    curve.reset(rebuilt);
    Touched();
    return TRUE;
}

BOOL CCadObject::SimplifyRegion(double t)
{
    if (type != CAD_OBJ_REGION)
        return FALSE;
    // The outer outline and the inner contours are handled independently: the second call runs
    // whatever the first one returned, and one change anywhere gives TRUE.
    BOOL any = SimplifyPolyline(t);
    any |= ForInnerContours(data.get(), [t](CCadObject& e) { return e.SimplifyPolyline(t); });
    return any;
}

// Removes pairs of straight segments that run out and come back to within t of where they began.
// Nothing is changed when no pair is found, when all segments would vanish, or when the outline
// has three segments or fewer.
BOOL CCadObject::RemoveSpikes(double t)
{
    GeoCurve* c = GetGeometry(0);
    if (!IsPolyline(c) || SegmentCount(c) <= 3 || !std::isfinite(t))
        return FALSE;
    std::vector<CSegment> in;
    if (!ToSegments(c, &in))
        return FALSE;
    // For (10,0) to (10,5) followed by (10,5) to (10,0), the start of the first and the end of the
    // second coincide, so the pair is a spike for any positive t.
    auto spike = [t](const CSegment& i, const CSegment& next)
    { return !i.isArc && !next.isArc && std::hypot(i.startX - next.endX, i.startY - next.endY) < t; };
    // Each removed pair lets the segment before it meet the one after: a stack.
    std::deque<CSegment> kept;
    for (const CSegment& s : in)
    {
        // Popping without pushing s drops both halves, so the next segment is compared with the
        // one before the spike. This is how spikes nested in one another disappear in a single
        // pass.
        if (!kept.empty() && spike(kept.back(), s))
            kept.pop_back();
        else
            kept.push_back(s);
    }
    // The outline counts as closed: its last segment pairs with its first once.
    if (kept.size() >= 2 && spike(kept.back(), kept.front()))
    {
        kept.pop_back();
        kept.pop_front();
    }
    if (kept.empty() || kept.size() >= in.size())
        return FALSE;
    GeoCurve* rebuilt = PolylineFromSegments(std::vector<CSegment>(kept.begin(), kept.end()));
    if (!rebuilt)
        return FALSE;
    curve.reset(rebuilt);
    Touched();
    return TRUE;
}

BOOL CCadObject::RemoveRegionSpikes(double t)
{
    if (type != CAD_OBJ_REGION)
        return FALSE;
    BOOL any = RemoveSpikes(t);
    any |= ForInnerContours(data.get(), [t](CCadObject& e) { return e.RemoveSpikes(t); });
    return any;
}

// Tells whether the direction turns by less than a at vertex v, which runs from 0 to the segment
// count. On a closed curve both of these values name the vertex where the ends meet; on an open
// one they have only one neighbour and give FALSE.
BOOL CCadObject::IsSmoothAtVertex(const GeoCurve* c, int v, double a)
{
    if (!IsPolyline(c))
        return FALSE;
    const int n = SegmentCount(c);
    if (n < 1 || v < 0 || v > n || ((v == 0 || v >= n) && !GeoCurveIsClosed(c)))
        return FALSE;
    // The directions just before and just after the vertex: the end of the segment that
    // arrives and the start of the one that leaves (parameters 1e-6 either side would fall
    // within the kernel's own parameter tolerance).
    const int in = v == 0 ? n - 1 : v - 1, out = v == n ? 0 : v;
    GeoPoint p1, p2, q1, q2;
    double b1 = 0, b2 = 0;
    if (!GeoPolylineGetSegment(c, in, nullptr, &p1, &p2, &b1, nullptr, nullptr, nullptr) ||
        !GeoPolylineGetSegment(c, out, nullptr, &q1, &q2, &b2, nullptr, nullptr, nullptr))
        return FALSE;
    const GeoBulgeSegment s1{p1.x, p1.y, b1, p2.x, p2.y}, s2{q1.x, q1.y, b2, q2.x, q2.y};
    const GeoPoint t1 = GeoBulgeEndTangent(&s1), t2 = GeoBulgeStartTangent(&s2);
    // The difference of two atan2 results can be almost a full turn off. Going from 170 to -170
    // degrees gives -340, which the loops bring to the true turn of 20.
    double d = std::atan2(t2.y, t2.x) - std::atan2(t1.y, t1.x);
    for (int i = 0; i < 4 && d > kPi; ++i)
        d -= kTwoPi;
    for (int i = 0; i < 4 && d < -kPi; ++i)
        d += kTwoPi;
    return std::fabs(d) < a;
}

// Flattens slightly those arcs that have a straight neighbour and meet a neighbour smoothly at one
// end or the other. The vertices stay in place and only bulges change. Without a curve argument
// the object's own curve is used.
BOOL CCadObject::SoftenTangentArcs(double a, GeoCurve* c)
{
    if (!c)
        c = curve.get();
    GeoPolylineData* d = SingleBlock(c);
    if (!d || d->count <= 3)
        return FALSE;
    const int n = d->count - 1;
    // A typical length for weighing the tolerance against the bulge: the first segment's, or the
    // mean of the extents' width and height if that segment cannot be read.
    double L = 0;
    CSegment first;
    if (CurveSegmentRecord(c, 0, &first))
    {
        L = first.Length();
    }
    else
    {
        CRectD r;
        GetExtents(&r);
        L = (r.Width() + r.Height()) / 2;
    }
    const double T = CadTolerance();
    BOOL changed = FALSE;
    for (int i = 1; i <= n; ++i)
    {
        // A reference into the vertex array: the change is made in place, so the smoothness tests
        // for later arcs already see it.
        double& b = d->vertices[i - 1].bulge;
        if (std::fabs(b) <= kZero)
            continue;
        // Neighbours wrap round the ends: after segment n comes the one that leaves vertex 0, and
        // before the first comes segment n.
        const double nextB = d->vertices[i < n ? i : 0].bulge;
        const double prevB = d->vertices[i >= 2 ? i - 2 : n - 1].bulge;
        // An arc between two other arcs is left alone.
        if (std::fabs(nextB) > kZero && std::fabs(prevB) > kZero)
            continue;
        if (!IsSmoothAtVertex(c, i - 1, a) && !IsSmoothAtVertex(c, i, a))
            continue;
        const double lb = std::fabs(L * b);
        // The bulge loses at most one per cent. With L = 100, b = 0.5 and T = 0.01, lb is 50 and
        // the factor 0.9998; with T = 1 the quotient would give 0.98, and the limit of 0.99
        // applies.
        const double f = lb > 0 ? std::max(1 - T / lb, 0.99) : 0.99;
        b *= f;
        changed = TRUE;
    }
    if (changed)
    {
        GeoCurveUpdateBox(c);
        Touched();
    }
    return changed;
}

// Cuts out one loop per pass: the outline up to the first passage through a crossing is joined to
// the part after the second. For a crossing met at parameters 1.5 and 4.5, the stretch between
// them goes. The search then starts afresh, since the cut renumbers the segments.
void CCadObject::RemoveSelfLoops()
{
    if (!IsPolyline(curve.get()))
        return;
    int previous = -1;
    for (int pass = 0; pass < kMaxLoopPasses; ++pass)
    {
        GeoList* list = GeoListNew();
        if (!list)
            return;
        const int count = GeoCurveSelfIntersect(curve.get(), list);
        // The same count as in the pass before means that the last cut brought nothing, so the
        // work ends there.
        if (count <= 0 || count == previous)
        {
            GeoIntersectionListFree(list);
            return;
        }
        previous = count;
        const int last = SegmentCount(curve.get()) - 1;
        const GeoIntersection* cut = nullptr;
        for (GeoListNode* node = GeoListFirst(list); node; node = GeoNodeNext(node))
        {
            const auto* rec = static_cast<const GeoIntersection*>(GeoNodeData(node));
            if (rec->kind % 2 == 0)
                continue;
            // A hit between the first and the last segment is passed over, as these two meet where
            // a closed outline joins up.
            if (rec->param1.index == 0 && rec->param2.index == last)
                continue;
            cut = rec;
            break;
        }
        if (!cut)
        {
            GeoIntersectionListFree(list);
            return;
        }
        // The parameters are copied because cut points into the list, which is freed before they
        // are used.
        GeoParam first = cut->param1, second = cut->param2;
        if (first.t > second.t)
            std::swap(first, second);
        GeoIntersectionListFree(list);
        // The copy has to be made before TrimEndAtPoint shortens this object, or the part behind
        // the loop would be lost.
        CCadObject tail;
        tail.Copy(*this);
        // Either trim can fail after the other has done its work; this second copy lets the object
        // return to its state before the pass.
        CCadObject saved;
        saved.Copy(*this);
        if (!TrimEndAtPoint(first.index, first.t) || !tail.TrimStartAtPoint(second.index, second.t))
        {
            Copy(saved);
            return;
        }
        std::vector<CSegment> segs;
        ToSegments(tail.curve.get(), &segs);
        for (const CSegment& s : segs)
        {
            if (s.isArc)
                AppendSegment(s);
            else
                AppendPoint(s.endX, s.endY);
        }
    }
}

namespace
{
// Gives a new curve that the caller owns, or null for an empty list.
GeoCurve* PolylineThrough(const std::vector<GeoPoint>& pts)
{
    if (pts.empty())
        return nullptr;
    GeoCurve* out = GeoPolylineNewCap(pts.front(), static_cast<int>(pts.size()));
    if (!out)
        return nullptr;
    for (size_t i = 1; i < pts.size(); ++i)
        GeoPolylineLineTo(out, pts[i]);
    GeoCurveUpdateBox(out);
    return out;
}

// Compares with the last point only, so a closed curve still gets its final point although it
// equals the first.
void AddDistinct(std::vector<GeoPoint>* pts, GeoPoint p)
{
    if (pts->empty() || std::fabs(p.x - pts->back().x) + std::fabs(p.y - pts->back().y) > kZero)
        pts->push_back(p);
}

// Walks the curve by lines at the tolerance; false once the line would pass maxPoints.
bool WalkByLines(const GeoCurve* c, double tol, size_t maxPoints, std::vector<GeoPoint>* pts)
{
    constexpr int kBatch = 10;
    GeoPoint batch[kBatch];
    GeoParam from = c->start;
    pts->clear();
    // Points that repeat the last one cost as much as new ones: every point sampled counts
    // towards the budget, so a curve that never comes out flat cannot creep on forever.
    size_t sampled = 0;
    // Each batch moves on along the curve; a batch that gains nothing ends the walk.
    for (int step = 0; step < (1 << 22); ++step)
    {
        int n = 0;
        GeoParam reached = from;
        const bool done = GeoCurveSamplePoints(c, &from, &reached, tol, false, batch, nullptr, kBatch, &n);
        sampled += static_cast<size_t>(std::max(n, 0));
        // A refusal leaves pts partly filled; the next walk or the even sampling clears it before
        // use.
        if (sampled > 4 * maxPoints)
            return false;
        for (int i = 0; i < n; ++i)
        {
            AddDistinct(pts, batch[i]);
            if (pts->size() > maxPoints)
                return false;
        }
        if (done || n == 0 || !(reached.t > from.t))
            break;
        from = reached;
    }
    return true;
}

// Even steps of the parameter, for a curve whose walk does not get coarser with the tolerance.
void SampleEvenly(const GeoCurve* c, size_t count, std::vector<GeoPoint>* pts)
{
    pts->clear();
    const double a = c->start.t, b = c->end.t;
    if (!std::isfinite(a) || !std::isfinite(b) || !(b >= a))
        return;
    for (size_t i = 0; i < count; ++i)
    {
        GeoParam p = c->start;
        // The last point takes the end parameter itself, free of rounding, which also avoids a
        // division by zero for a count of 1. For a range of 0 .. 3 and a count of 4 the parameters
        // are 0, 1, 2 and 3.
        p.t = i + 1 < count ? a + (b - a) * double(i) / double(count - 1) : b;
        // Only t was set, so the index copied from the start has to be brought into line with it.
        GeoCurveFixIndex(c, &p);
        GeoPoint q;
        if (GeoCurvePointAtParam(c, &p, &q) && std::isfinite(q.x) && std::isfinite(q.y))
            AddDistinct(pts, q);
    }
}
} // namespace

int MaxApproximationPoints(const GeoCurve* c)
{
    // The curve's own vertices or control points come on top of the fixed budget.
    int own = 0;
    if (c && c->type == GEO_POLYLINE)
        own = GeoPolylineGetCount(c);
    else if (c && (c->type == GEO_SPLINE || c->type == GEO_SPLINE_B) && c->data)
        own = static_cast<const GeoSplineData*>(c->data)->n;
    // The clamp keeps twice the curve's own count at 2^27 or less, well inside an int. A null
    // curve gets the fixed budget alone.
    return kMaxApproximationPoints + 2 * std::clamp(own, 0, 1 << 26);
}

// Returns a new polyline that the caller must free, leaving c as it is. Null comes back for a
// missing curve or a tolerance that is not positive.
GeoCurve* ApproximateByLines(const GeoCurve* c, double tol)
{
    if (!c || !c->data || !(tol > 0))
        return nullptr;
    const size_t maxPoints = static_cast<size_t>(MaxApproximationPoints(c));
    // Chords closer to the curve than a millionth of its size show nothing and cost points
    // by the hundred thousand: the tolerance (a drawing may hold any) is bounded below by
    // that share of the curve's box.
    const double size = std::max(c->box.xmax - c->box.xmin, c->box.ymax - c->box.ymin);
    // For a curve 1000 wide, the tolerance is never finer than 0.001.
    if (std::isfinite(size) && size > 0)
        tol = std::max(tol, size * 1e-6);
    std::vector<GeoPoint> pts;
    // A curve that needs more points at the tolerance (huge coordinates) is walked again
    // with coarser ones, each giving about an eighth of the points; when that does not help
    // (the walk cannot tell flat from curved) it is sampled at even parameter steps.
    for (int attempt = 0; attempt < 4 && std::isfinite(tol); ++attempt, tol *= 64)
        if (WalkByLines(c, tol, maxPoints, &pts))
            return PolylineThrough(pts);
    SampleEvenly(c, kMaxApproximationPoints / 10, &pts);
    return pts.size() >= 2 ? PolylineThrough(pts) : nullptr;
}

// Takes over c and frees it in every case, even when the result is null, so the caller must not
// use c afterwards.
GeoCurve* ReplaceByLines(GeoCurve* c)
{
    GeoCurve* out = ApproximateByLines(c, CadTolerance());
    GeoCurveFree(c);
    return out;
}

// Rebuilds the outline with each arc replaced by chords at tolerance t, while straight segments
// pass through unchanged. TRUE means that the outline was rebuilt, even if it held no arcs.
BOOL CCadObject::FlattenArcs(double t)
{
    GeoCurve* c = GetGeometry(0);
    std::vector<CSegment> segs;
    if (!IsPolyline(c) || !ToSegments(c, &segs) || segs.empty() || !(t > 0))
        return FALSE;
    GeoCurvePtr rebuilt(GeoPolylineNewCap(StartOf(segs.front()), static_cast<int>(segs.size()) + 1));
    if (!rebuilt)
        return FALSE;
    for (const CSegment& s : segs)
    {
        if (!s.isArc)
        {
            PolylineLineTo(rebuilt.get(), s.endX, s.endY);
            continue;
        }
        // The arc constructor takes the size of the sweep and its direction separately, hence the
        // absolute value and the sign.
        GeoCurvePtr arc(GeoArcNew({s.centerX, s.centerY}, s.radius, s.startAngle, std::fabs(s.sweep),
                                  s.sweep >= 0 ? 1 : -1));
        GeoCurvePtr lines(arc ? ApproximateByLines(arc.get(), t) : nullptr);
        const int n = lines ? GeoPolylineGetCount(lines.get()) : 0;
        if (n < 2)
        {
            // An arc that could not be approximated becomes its chord, so the outline stays
            // connected.
            PolylineLineTo(rebuilt.get(), s.endX, s.endY);
            continue;
        }
        const auto* d = static_cast<const GeoPolylineData*>(SingleBlock(lines.get()));
        // Starts at 1 because the arc's first point is already the end of the rebuilt outline.
        for (int i = 1; i < d->count; ++i)
            PolylineLineTo(rebuilt.get(), d->vertices[i].x, d->vertices[i].y);
    }
    GeoCurveUpdateBox(rebuilt.get());
    curve.reset(rebuilt.release());
    // A region keeps its type and its data, which holds the inner contours; anything else is now a
    // plain polyline and needs no data.
    if (type != CAD_OBJ_REGION)
    {
        type = CAD_OBJ_POLYLINE;
        data.reset();
    }
    Touched();
    return TRUE;
}

BOOL CCadObject::FlattenRegionArcs(double t)
{
    if (type != CAD_OBJ_REGION)
        return FALSE;
    // The results are not looked at: every region gives TRUE, whether or not its outlines were
    // rebuilt.
    FlattenArcs(t);
    ForInnerContours(data.get(), [t](CCadObject& e) { return e.FlattenArcs(t); });
    return TRUE;
}

BOOL CCadObject::IsSimpleClosedCurve()
{
    if (type == CAD_OBJ_REGION || type == CAD_OBJ_POINT || !curve || !IsClosed())
        return FALSE;
    GeoList* list = GeoListNew();
    if (!list)
        return FALSE;
    const int n = GeoCurveSelfIntersect(curve.get(), list);
    GeoIntersectionListFree(list);
    // One reported hit still counts as simple, which leaves room for the point where the ends of a
    // closed curve meet.
    return n <= 1;
}

// The segment index matters only for arcs and polylines, where a straight segment has no centre
// and gives FALSE.
BOOL CCadObject::GetCentre(int segment, GeoPoint* out)
{
    switch (type)
    {
    case CAD_OBJ_ARC:
    case CAD_OBJ_POLYLINE:
    {
        CSegment s;
        if (!curve || !GetSegment(&s, segment, FALSE, curve.get()) || !s.isArc)
            return FALSE;
        *out = {s.centerX, s.centerY};
        return TRUE;
    }
    case CAD_OBJ_CIRCLE:
        return curve && GeoArcGetCentre(curve.get(), out);
    case CAD_OBJ_ELLIPSE:
    case CAD_OBJ_ELLIPTICAL_ARC:
        return curve && GeoConicGetEllipse(curve.get(), out, nullptr);
    case CAD_OBJ_SMART_SHAPE:
    {
        // The centre takes x halfway between vertices 0 and 1, and y halfway between vertices 0
        // and 3: (0,0) (4,0) (4,2) (0,2) gives (2,1).
        CVertexList v;
        if (!GetPolylineVertices(&v, curve.get()) || v.GetSize() < 4)
            return FALSE;
        *out = {(v[0]->x + v[1]->x) / 2, (v[0]->y + v[3]->y) / 2};
        return TRUE;
    }
    default:
        return FALSE;
    }
}

BOOL CCadObject::GetPointAtParamRecord(GeoPoint* out, const GeoParam& param, GeoCurve* c)
{
    if (!c)
        c = GetGeometry(0);
    return c && GeoCurvePointAtParam(c, &param, out);
}

// Places point objects that cut the object into count equal parts and returns how many were made.
// Open shapes get count - 1 points, without their ends; circles and closed outlines get count.
// Each point object comes from addNew, and a null from it skips that point only.
int CCadObject::DivideIntoPoints(const std::function<CCadObject*()>& addNew, int count,
                                 const CCadPointStyle& style)
{
    if (count < 1 || !addNew)
        return 0;
    int added = 0;
    auto add = [&](double x, double y, double direction)
    {
        CCadObject* p = addNew();
        if (!p)
            return;
        CCadPointParams pt;
        pt.x = x;
        pt.y = y;
        pt.symbolFlag = style.pointSymbolFlag;
        pt.absoluteSize = style.pointAbsoluteSize;
        pt.size = style.pointSize;
        pt.symbolName = style.pointSymbolName;
        // The direction along the object is added only if the style asks for alignment.
        pt.rotation = style.pointAngle + (style.pointAlign ? direction : 0.0);
        p->SetPointObject(pt);
        ++added;
    };
    switch (type)
    {
    case CAD_OBJ_LINE:
    {
        GeoPoint a, b;
        if (!GetEndPoint(0, &a, curve.get()) || !GetEndPoint(1, &b, curve.get()))
            return 0;
        const double dir = std::atan2(b.y - a.y, b.x - a.x);
        // Four parts of a line from (0,0) to (8,0) give points at x = 2, 4 and 6.
        for (int i = 1; i < count; ++i)
            add(a.x + (b.x - a.x) * i / count, a.y + (b.y - a.y) * i / count, dir);
        return added;
    }
    case CAD_OBJ_CIRCLE:
    {
        GeoPoint c;
        double r = 0;
        if (!curve || !GeoArcGetCentre(curve.get(), &c) || !GeoArcGetRadius(curve.get(), &r))
            return 0;
        // Ends at the full turn rather than starting at 0, which gives count points with none
        // doubled.
        for (int i = 1; i <= count; ++i)
        {
            const double ang = i * kTwoPi / count;
            add(c.x + r * std::cos(ang), c.y + r * std::sin(ang), ang);
        }
        return added;
    }
    case CAD_OBJ_ARC:
    case CAD_OBJ_POLYLINE:
    case CAD_OBJ_SPLINE:
    case CAD_OBJ_ELLIPSE:
    case CAD_OBJ_ELLIPTICAL_ARC:
    case CAD_OBJ_SMART_SHAPE:
    case CAD_OBJ_REGION:
    case CAD_OBJ_RICH_TEXT:
    case CAD_OBJ_RASTER:
        break;
    default:
        return 0;
    }
    GeoCurve* c = GetGeometry(0);
    std::vector<CSegment> segs;
    if (!c || !ToSegments(c, &segs) || segs.empty())
        return 0;
    const double s = GeoCurveLength(c) / count;
    // Written as a negation so that a length that is not a number is turned away along with one
    // near zero.
    if (!(s >= kZero))
        return 0;
    const bool closed = IsClosed();
    if (closed)
    {
        double ang = 0;
        const GeoPoint e = EndOf(segs.back());
        // Called for the direction alone; the position is already known. This point and the count
        // - 1 from the loop below make up the full number.
        GetNearestPoint(e.x, e.y, nullptr, nullptr, &ang, c);
        add(e.x, e.y, ang);
    }
    // Points at s, 2s, ... along the segment path.
    int placed = 0;
    double walked = 0;
    for (const CSegment& g : segs)
    {
        const double len = g.Length();
        // One long segment can take several points. For segments of length 3 and 5 and a count of
        // 4, s is 2: the first segment takes the point at 2, the second those at 4 and 6, at
        // distances 1 and 3 from its start. The limit on placed keeps the path's end free.
        while (placed < count - 1 && (placed + 1) * s <= walked + len)
        {
            double x = 0, y = 0, ang = 0;
            if (!g.PointAtDistance((placed + 1) * s - walked, x, y))
                break;
            double fx = x, fy = y;
            // Moves the point onto the curve itself and reads the direction there; if that fails,
            // the point from the segment path is used.
            if (!GetNearestPoint(x, y, &fx, &fy, &ang, c))
            {
                fx = x;
                fy = y;
            }
            add(fx, fy, ang);
            ++placed;
        }
        walked += len;
    }
    return added;
}

// Runs the same distance e both ways from p1, along the direction to p2. As e is at least the
// distance between the points for extra >= 0, p2 is covered: (0,0), (3,4) and extra = 1 give e =
// 17, which ends 12 beyond p2. Coinciding points give a horizontal line.
void CCadObject::SetExtendedLine(GeoPoint p1, GeoPoint p2, double extra)
{
    const double e = std::fabs(p2.x - p1.x) + std::fabs(p2.y - p1.y) + 10 * extra;
    const double th = std::atan2(p2.y - p1.y, p2.x - p1.x);
    VERTEX a, b;
    a.x = p1.x + e * std::cos(th);
    a.y = p1.y + e * std::sin(th);
    b.x = p1.x - e * std::cos(th);
    b.y = p1.y - e * std::sin(th);
    SetLine(a, b, CAD_OBJ_LINE);
}

// c is the midpoint and h half the length, so the line measures 2 h.
void CCadObject::SetCentredLine(GeoPoint c, double th, double h)
{
    VERTEX a, b;
    a.x = c.x + h * std::cos(th);
    a.y = c.y + h * std::sin(th);
    b.x = c.x - h * std::cos(th);
    b.y = c.y - h * std::sin(th);
    SetLine(a, b, CAD_OBJ_LINE);
}

// Starts at p and runs l along th; a negative l runs the opposite way.
void CCadObject::SetLineAtAngle(GeoPoint p, double th, double l)
{
    VERTEX a, b;
    a.x = p.x;
    a.y = p.y;
    b.x = p.x + l * std::cos(th);
    b.y = p.y + l * std::sin(th);
    SetLine(a, b, CAD_OBJ_LINE);
}

// Draws a closed outline: from the centre to the arc's start, along the arc and back. With c =
// (0,0), r = 2, th = 0 and phi = pi / 2 it goes through (2,0) and (0,2). The sign of phi sets the
// arc's direction, and the arc's start must be appended before the arc.
void CCadObject::SetSector(GeoPoint c, double r, double th, double phi)
{
    BeginPolyline(c.x, c.y);
    AppendPoint(c.x + r * std::cos(th), c.y + r * std::sin(th));
    AppendArcSegment(c, r, th, phi, phi > 0 ? 1 : -1, FALSE);
    AppendPoint(c.x, c.y);
}
