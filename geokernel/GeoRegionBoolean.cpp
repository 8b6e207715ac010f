// Region booleans: both operands are cut at their mutual intersections, every piece is
// classified against the other operand, and the pieces that bound the result are chained
// into new regions.
#include "geokernel/GeoRegionBoolean.h"

#include "geokernel/GeoBooleanIndex.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoCurveJoin.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoIntersect.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoLoopBuild.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoNumeric.h"
#include "geokernel/GeoPointSide.h"
#include "geokernel/GeoRegion.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoUnionArrangement.h"
#include "geokernel/GeoVector.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace
{

enum class Op
{
    Union,
    Intersection,
    Difference
};

struct Fragment
{
    GeoEdge* source;
    GeoCurve* curve; // owned until handed to the result, unless borrowed
    GeoCurve* handed;
    int tag;
    bool borrowed = false; // the source edge's own curve, an edge the cut left whole
    // The pieces of a loop whose edges are all left whole, with no edge of the other region
    // within P of their boxes, lie on one side of it: they share a group, classified once.
    // -1 for the others.
    int group = -1;
};

enum FragmentClass
{
    UNCLASSIFIED,
    INSIDE,
    OUTSIDE,
    SAME,
    OPPOSITE
};

class RegionLog;

struct Split
{
    GeoRegion* region;
    std::vector<Fragment> fragments;
    std::vector<int> cls;
    RegionLog* log = nullptr; // of a region worked on in place
    int groups = 0;
};

// The fragments of one loop, [first, end) in the split's list, as the cut made them.
struct LoopPieces
{
    size_t first, end;
    bool closed;
};

// A curve handed to the result with what its result edge takes: the source edge's flags and
// the curve's own user value.
struct HandedCurve
{
    GeoCurve* curve;
    int32_t user;
    uint32_t flags;
};

// Working arrays of the pair booleans, handed from one pair to the next within one list
// union so that their storage is reused.
struct PairScratch
{
    std::vector<Fragment> fragments[2];
    std::vector<int> cls[2];
    std::vector<GeoParam> params;
    std::vector<const GeoCurve*> curves;
    std::vector<HandedCurve> handed;
    std::vector<int8_t> runs;
};

// Whether a curve is shorter than `length`, looking at its length only when its box does
// not already tell (a curve is at least as long as its box is wide or high).
bool shorterThan(const GeoCurve* c, double length)
{
    const GeoBox& b = c->box;
    if (b.xmax - b.xmin >= length || b.ymax - b.ymin >= length)
        return false;
    return GeoCurveLength(c) < length;
}

class RegionLog;
void moveEdgeEnd(GeoEdge* e, bool atStart, GeoPoint x, RegionLog* log);

// Frees edges shorter than 100 T and joins their neighbours across the gap.
void cleanUp(GeoRegion* r)
{
    const double minLength = 100 * GeoTolT();
    for (GeoListNode* ln = r->loops->first; ln; ln = ln->next)
    {
        auto* loop = static_cast<GeoLoop*>(ln->data);
        GeoList* edges = loop->edges;
        for (GeoListNode* n = edges->first; n && edges->count > 1;)
        {
            GeoListNode* next = n->next;
            auto* e = static_cast<GeoEdge*>(n->data);
            if (e->curve && shorterThan(e->curve, minLength))
            {
                GeoListNode* prevNode = n->prev ? n->prev : (loop->closed ? edges->last : nullptr);
                GeoListNode* nextNode = next ? next : (loop->closed ? edges->first : nullptr);
                GeoListRemoveNode(edges, n);
                GeoEdgeFree(e);
                if (prevNode && nextNode && prevNode != n && nextNode != n && prevNode != nextNode)
                {
                    auto* p = static_cast<GeoEdge*>(prevNode->data);
                    auto* q = static_cast<GeoEdge*>(nextNode->data);
                    GeoCurvesJoin(p->curve, p->direction, q->curve, q->direction);
                    // a join that cannot be worked out (an edge left without length by the
                    // one before) leaves a gap: the next edge then starts where p ends
                    GeoPoint pe, qs;
                    if (GeoEdgeEndPoint(p, &pe) && GeoEdgeStartPoint(q, &qs) &&
                        (pe.x != qs.x || pe.y != qs.y))
                        moveEdgeEnd(q, true, pe, nullptr);
                }
                // the edge after a removed one is not tested itself
                n = next ? next->next : nullptr;
                continue;
            }
            n = next;
        }
        GeoLoopUpdateBox(loop);
    }
}

// What the snap and the weld change in a region worked on in place, so that it can be put
// back exactly as it was: the curves they replace and the loop boxes.
class RegionLog
{
    struct Replaced
    {
        GeoEdge* edge;
        GeoCurve* curve;
        int32_t direction;
    };
    struct Handed
    {
        GeoEdge* edge;
        GeoCurve curve;
        union
        {
            GeoLineData line;
            GeoArcData arc;
        } data;
    };

public:
    // The log's lists, handed from one log to the next so that their storage is reused.
    struct Storage
    {
        std::vector<Replaced> curves;
        std::vector<Handed> handed;
        std::vector<std::pair<GeoLoop*, GeoBox>> boxes;
        std::vector<std::pair<GeoLoop*, GeoEdge*>> inserted;
    };

    explicit RegionLog(GeoRegion* r, Storage&& storage = {}) : m(std::move(storage))
    {
        m.curves.clear();
        m.handed.clear();
        m.boxes.clear();
        m.inserted.clear();
        for (GeoListNode* ln = r->loops->first; ln; ln = ln->next)
            m.boxes.push_back({static_cast<GeoLoop*>(ln->data), static_cast<GeoLoop*>(ln->data)->box});
    }
    RegionLog(const RegionLog&) = delete;
    RegionLog& operator=(const RegionLog&) = delete;
    // The replaced curves are freed: the region keeps its new ones.
    ~RegionLog() { freeReplaced(); }

    // Ends the log as its destruction does and gives its storage back.
    Storage release()
    {
        freeReplaced();
        return std::move(m);
    }

    void replace(GeoEdge* e, GeoCurve* n)
    {
        m.curves.push_back({e, e->curve, e->direction});
        e->curve = n;
    }
    // The loop boxes are those GeoLoopUpdateBox gives (a region just built from curves).
    bool boxesFresh = false;

    // An edge put into a loop, taken out again by restore.
    void inserted(GeoLoop* loop, GeoEdge* e) { m.inserted.push_back({loop, e}); }

    // Whether the curve of an edge can be handed to the result and given back by restore:
    // lines and arcs, whose records are flat.
    static bool canHandOver(const GeoCurve* c)
    {
        return c && c->data && (c->type == GEO_LINE || c->type == GEO_ARC);
    }
    // An edge's curve handed to the result: restore gives the edge a copy of it as it was.
    void handedOver(GeoEdge* e)
    {
        Handed h{e, *e->curve, {}};
        if (e->curve->type == GEO_LINE)
            h.data.line = *static_cast<const GeoLineData*>(e->curve->data);
        else
            h.data.arc = *static_cast<const GeoArcData*>(e->curve->data);
        m.handed.push_back(h);
    }

    // Puts the region back as it was when the log was made.
    void restore()
    {
        for (auto it = m.handed.rbegin(); it != m.handed.rend(); ++it)
        {
            GeoCurve c = it->curve;
            c.data = &it->data;
            it->edge->curve = GeoCurveCopy(&c);
        }
        m.handed.clear();
        // the curves first: an inserted edge may have had its curve replaced since
        for (auto it = m.curves.rbegin(); it != m.curves.rend(); ++it)
        {
            GeoCurveFree(it->edge->curve);
            it->edge->curve = it->curve;
            it->edge->direction = it->direction;
        }
        m.curves.clear();
        for (auto it = m.inserted.rbegin(); it != m.inserted.rend(); ++it)
        {
            GeoListRemoveData(it->first->edges, it->second);
            GeoEdgeFree(it->second);
        }
        m.inserted.clear();
        for (const auto& [loop, box] : m.boxes)
            loop->box = box;
    }

private:
    void freeReplaced()
    {
        for (const Replaced& r : m.curves)
            GeoCurveFree(r.curve);
        m.curves.clear();
    }

    Storage m;
};

// Rebuilds an edge so that its running start (atStart) or end lies at x; with a log the
// old curve is kept in it.
void moveEdgeEnd(GeoEdge* e, bool atStart, GeoPoint x, RegionLog* log)
{
    GeoPoint s, f;
    if (!GeoEdgeStartPoint(e, &s) || !GeoEdgeEndPoint(e, &f))
        return;
    (atStart ? s : f) = x;
    GeoCurve* n = nullptr;
    if (e->curve->type == GEO_LINE)
    {
        n = GeoLineNew(s, f);
    }
    else if (e->curve->type == GEO_ARC)
    {
        GeoPoint m;
        if (GeoEdgeMidPoint(e, &m))
            n = GeoArc3Points(s, m, f);
    }
    if (!n)
        return;
    if (log)
    {
        GeoCurveCopyUserValue(e->curve, n);
        log->replace(e, n);
    }
    else
    {
        GeoEdgeSetCurve(e, n);
    }
    e->direction = 1;
}

// A vertex of the other region that goes onto a line of this one: the end (atStart or not)
// of the other's edge moves from `from` to the foot `to`.
struct VertexMove
{
    GeoEdge* edge;
    bool atStart;
    GeoPoint from, to;
};

bool splitLoopAtNearVertices(GeoLoop* outer, const GeoEdgeIndex& other, RegionLog* log,
                             std::vector<VertexMove>* moves);

// The same for the first `outers` loops of r (its outer loops). With `moves`, the lines are
// split at the feet of the other's vertices, which are to move there, instead of at them.
bool splitAtNearVertices(GeoRegion* r, int outers, const GeoEdgeIndex& other, RegionLog* log,
                         std::vector<VertexMove>* moves = nullptr)
{
    bool split = false;
    int left = outers;
    for (GeoListNode* ln = r->loops->first; ln && left-- > 0; ln = ln->next)
        split |= splitLoopAtNearVertices(static_cast<GeoLoop*>(ln->data), other, log, moves);
    return split;
}

// Moves the running start (atStart) or end of the edge at node n to x, and the joint's
// other edge with it when the two met there, so that the loop stays closed.
bool moveJoint(GeoLoop* loop, GeoListNode* n, bool atStart, GeoPoint x, RegionLog* log)
{
    auto* e = static_cast<GeoEdge*>(n->data);
    GeoPoint old;
    if (!(atStart ? GeoEdgeStartPoint(e, &old) : GeoEdgeEndPoint(e, &old)) || (old.x == x.x && old.y == x.y))
        return false;
    moveEdgeEnd(e, atStart, x, log);
    GeoListNode* m = atStart ? (n->prev ? n->prev : (loop->closed ? loop->edges->last : nullptr))
                             : (n->next ? n->next : (loop->closed ? loop->edges->first : nullptr));
    if (m && m != n)
    {
        auto* o = static_cast<GeoEdge*>(m->data);
        GeoPoint j;
        if ((atStart ? GeoEdgeEndPoint(o, &j) : GeoEdgeStartPoint(o, &j)) &&
            GeoPointDistance(j, old) <= GeoTolT())
            moveEdgeEnd(o, !atStart, x, log);
    }
    return true;
}

// Splits the lines of r's outer loop at the end points of the other region's outer edges
// that lie within 10 T of them (away from their ends), through those points exactly: where
// two boundaries run along each other, the stretches then end at common points. With
// `moves`, the line is split at the foot of each such point instead, and the point is to
// move onto it: the line stays where it is.
bool splitLoopAtNearVertices(GeoLoop* outer, const GeoEdgeIndex& other, RegionLog* log,
                             std::vector<VertexMove>* moves)
{
    const double T = GeoTolT(), near = 10 * T;
    bool split = false;
    struct Cut
    {
        double along;
        GeoPoint point;
        GeoEdge* edge; // of the other region, ending at the vertex
        bool atStart;
        GeoPoint vertex;
    };
    std::vector<Cut> cuts;
    const size_t claimedBefore = moves ? moves->size() : 0;
    // a vertex goes onto the first line found near it
    const auto claimed = [&](GeoPoint q, size_t upTo)
    {
        for (size_t i = claimedBefore; i < upTo; ++i)
            if ((*moves)[i].from.x == q.x && (*moves)[i].from.y == q.y)
                return true;
        return false;
    };
    for (GeoListNode* en = outer->edges->first; en; en = en->next)
    {
        const size_t claimedUpTo = moves ? moves->size() : 0;
        auto* e = static_cast<GeoEdge*>(en->data);
        if (!e->curve || e->curve->type != GEO_LINE || !other.mayMeet(e->curve->box, near))
            continue;
        GeoPoint s, f;
        if (!GeoEdgeStartPoint(e, &s) || !GeoEdgeEndPoint(e, &f))
            continue;
        const GeoPoint d = GeoVectorSub(f, s);
        const double len2 = GeoVectorDot(d, d);
        if (!(len2 > 4 * near * near))
            continue;
        cuts.clear();
        other.near(e->curve->box, near,
                   [&](GeoEdge* g)
                   {
                       GeoPoint v[2];
                       if (!GeoEdgeStartPoint(g, &v[0]) || !GeoEdgeEndPoint(g, &v[1]))
                           return;
                       for (int k = 0; k < 2; ++k)
                       {
                           const GeoPoint q = v[k];
                           const GeoPoint w = GeoVectorSub(q, s);
                           const double t = GeoVectorDot(w, d) / len2;
                           const GeoPoint foot{s.x + t * d.x, s.y + t * d.y};
                           const double off = GeoPointDistance(foot, q);
                           if (off > near || off <= 1e-3 * T || GeoPointDistance(q, s) <= near ||
                               GeoPointDistance(q, f) <= near || t <= 0 || t >= 1)
                               continue;
                           if (moves && claimed(q, claimedUpTo))
                               continue;
                           cuts.push_back({t, moves ? foot : q, g, k == 0, q});
                       }
                   });
        if (cuts.empty())
            continue;
        std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.along < b.along; });
        // e keeps the first stretch; the others follow it as new edges
        GeoPoint from = s;
        GeoListNode* at = en;
        std::vector<GeoPoint> ends;
        const size_t movesBefore = moves ? moves->size() : 0;
        for (const Cut& c : cuts)
        {
            if (GeoPointDistance(c.point, ends.empty() ? s : ends.back()) > near)
                ends.push_back(c.point);
            // every edge ending at a vertex cut here follows it onto the line
            if (moves && !ends.empty() && c.point.x == ends.back().x && c.point.y == ends.back().y)
                moves->push_back({c.edge, c.atStart, c.vertex, c.point});
        }
        if (!ends.empty() && GeoPointDistance(ends.back(), f) <= near)
        {
            if (moves)
                while (moves->size() > movesBefore && moves->back().to.x == ends.back().x &&
                       moves->back().to.y == ends.back().y)
                    moves->pop_back();
            ends.pop_back();
        }
        if (ends.empty())
            continue;
        ends.push_back(f);
        const uint32_t flags = e->flags;
        bool first = true;
        for (const GeoPoint& to : ends)
        {
            GeoCurve* c = GeoLineNew(from, to);
            if (!c)
                break;
            GeoCurveCopyUserValue(e->curve, c);
            if (first)
            {
                if (log)
                    log->replace(e, c);
                else
                    GeoEdgeSetCurve(e, c);
                e->direction = 1;
                first = false;
            }
            else
            {
                GeoEdge* n = GeoEdgeNew(outer, c, 1);
                GeoListNode* node = n ? GeoListInsertAfter(outer->edges, at, n) : nullptr;
                if (!node)
                {
                    if (n)
                        GeoEdgeFree(n);
                    else
                        GeoCurveFree(c);
                    break;
                }
                n->flags = flags;
                if (log)
                    log->inserted(outer, n);
                at = node;
            }
            from = to;
        }
        split = true;
        en = at;
    }
    if (split)
        GeoLoopUpdateBox(outer);
    return split;
}

// Moves the other region's vertices that splitLoopAtNearVertices cut a line at onto the
// line, with the joint's other edge.
bool moveVertices(GeoRegion* r, int outers, const std::vector<VertexMove>& moves, RegionLog* log)
{
    bool moved = false;
    if (moves.empty())
        return false;
    // where each edge of the outer loops sits
    std::unordered_map<const GeoEdge*, std::pair<GeoLoop*, GeoListNode*>> at;
    int left = outers;
    for (GeoListNode* ln = r->loops->first; ln && left-- > 0; ln = ln->next)
        for (GeoListNode* en = static_cast<GeoLoop*>(ln->data)->edges->first; en; en = en->next)
            at[static_cast<const GeoEdge*>(en->data)] = {static_cast<GeoLoop*>(ln->data), en};
    std::vector<GeoLoop*> loops;
    for (const VertexMove& m : moves)
    {
        const auto it = at.find(m.edge);
        if (it == at.end())
            continue;
        GeoLoop* loop = it->second.first;
        GeoListNode* n = it->second.second;
        GeoPoint end;
        if (!(m.atStart ? GeoEdgeStartPoint(m.edge, &end) : GeoEdgeEndPoint(m.edge, &end)) ||
            end.x != m.from.x || end.y != m.from.y)
            continue;
        if (moveJoint(loop, n, m.atStart, m.to, log))
        {
            moved = true;
            if (std::find(loops.begin(), loops.end(), loop) == loops.end())
                loops.push_back(loop);
        }
    }
    for (GeoLoop* loop : loops)
        GeoLoopUpdateBox(loop);
    return moved;
}

// The point of g at p, with p held to g's span: a contact found just past an end of g (the
// intersection works to 10 T there) goes onto that end, not onto g's carrier beyond it,
// which would leave the end of the other edge where it is.
bool pointOnSpan(const GeoCurve* g, GeoParam p, GeoPoint* out)
{
    if (p.t < g->start.t)
        p = g->start;
    else if (p.t > g->end.t)
        p = g->end;
    return GeoCurvePointAtParam(g, &p, out);
}

// Snaps the edges of r's outer loop that stop short of, run past or run along an edge of
// the other region's outer loop within 10 T exactly onto that edge: a single contact near
// an end of an edge moves that end onto it; where the two run along each other, every end
// of the edge lying within 10 T of the other edge moves to its foot there.
bool snapLoop(GeoLoop* outer, const GeoEdgeIndex& other, RegionLog* log)
{
    bool moved = false;
    const double T = GeoTolT(), near = 10 * T;
    GeoList* hits = GeoListNew();
    if (!outer || !hits)
    {
        GeoListDelete(hits);
        return false;
    }
    struct Target
    {
        double distance = INFINITY;
        GeoPoint point{};
    };
    std::vector<GeoIntersection> found;
    for (GeoListNode* en = outer->edges->first; en; en = en->next)
    {
        auto* e = static_cast<GeoEdge*>(en->data);
        // an edge the search finds nothing near cannot move
        if (!e->curve || !other.mayMeet(e->curve->box, near))
            continue;
        GeoPoint s, f;
        if (!GeoEdgeStartPoint(e, &s) || !GeoEdgeEndPoint(e, &f))
            continue;
        Target ends[2]; // start, end
        other.near(e->curve->box, near,
                   [&](GeoEdge* g)
                   {
                       // only an edge that comes within 10 T of an end of e can move it
                       const GeoBox& gb = g->curve->box;
                       const auto reaches = [&](GeoPoint q) {
                           return q.x >= gb.xmin - near && q.x <= gb.xmax + near && q.y >= gb.ymin - near &&
                                  q.y <= gb.ymax + near;
                       };
                       if (!reaches(s) && !reaches(f))
                           return;
                       found.clear();
                       bool overlap = false;
                       {
                           GeoToleranceScope coarse(near);
                           GeoCurvesIntersect(e->curve, g->curve, hits);
                       }
                       for (GeoListNode* h = hits->first; h; h = h->next)
                       {
                           const auto* x = static_cast<GeoIntersection*>(h->data);
                           overlap |= x->kind < 0;
                           // points closer than 10 T to the next one are one contact
                           if (found.empty() || GeoPointDistance(found.back().point, x->point) >= near)
                               found.push_back(*x);
                           GeoFree(h->data);
                       }
                       GeoListClear(hits);
                       if (overlap)
                       {
                           // the ends of e lying along g go onto it
                           for (int k = 0; k < 2; ++k)
                           {
                               GeoParam p;
                               GeoPoint foot;
                               const GeoPoint q = k == 0 ? s : f;
                               if (!GeoCurveLocatePoint(g->curve, q, &p, &foot) ||
                                   !pointOnSpan(g->curve, p, &foot))
                                   continue;
                               const double d = GeoPointDistance(foot, q);
                               if (d <= near && d < ends[k].distance)
                                   ends[k] = {d, foot};
                           }
                           return;
                       }
                       // a single contact near an end of e is a touch
                       if (found.size() != 1)
                           return;
                       const GeoIntersection& x = found[0];
                       const double ds = GeoPointDistance(x.point, s), df = GeoPointDistance(x.point, f);
                       if (ds > near && df > near)
                           return;
                       GeoPoint on;
                       if (!pointOnSpan(g->curve, x.param2, &on))
                           return;
                       const int k = ds <= near || ds < df ? 0 : 1;
                       const double d = GeoPointDistance(on, k == 0 ? s : f);
                       if (d < ends[k].distance)
                           ends[k] = {d, on};
                   });
        for (int k = 0; k < 2; ++k)
            if (ends[k].distance <= near && moveJoint(outer, en, k == 0, ends[k].point, log))
                moved = true;
    }
    // the box is renewed by every step that moves an edge
    if (moved)
        GeoLoopUpdateBox(outer);
    GeoListDelete(hits);
    return moved;
}

// Snaps the first `outers` loops of r (its outer loops).
bool snap(GeoRegion* r, int outers, const GeoEdgeIndex& other, RegionLog* log)
{
    bool moved = false;
    int left = outers;
    for (GeoListNode* ln = r->loops->first; ln && left-- > 0; ln = ln->next)
        moved |= snapLoop(static_cast<GeoLoop*>(ln->data), other, log);
    return moved;
}

// Moves the joints of r lying within T of the other region onto it: first onto the start
// points of its edges, then onto its edges.
bool weld(GeoRegion* r, const GeoEdgeIndex& other, RegionLog* log)
{
    bool moved = false;
    const double T = GeoTolT();
    for (GeoListNode* ln = r->loops->first; ln; ln = ln->next)
    {
        auto* loop = static_cast<GeoLoop*>(ln->data);
        GeoList* edges = loop->edges;
        bool loopMoved = false;
        for (GeoListNode* n = edges->first; n; n = n->next)
        {
            GeoListNode* nn = n->next ? n->next : (loop->closed && edges->count > 1 ? edges->first : nullptr);
            if (!nn)
                continue;
            auto* a = static_cast<GeoEdge*>(n->data);
            auto* b = static_cast<GeoEdge*>(nn->data);
            GeoPoint j;
            if (!GeoEdgeEndPoint(a, &j))
                continue;
            GeoBox box;
            GeoBoxSetPoint(&box, j);
            bool found = false;
            GeoPoint target = j;
            other.near(box, T,
                       [&](GeoEdge* f)
                       {
                           GeoPoint s;
                           if (!found && GeoEdgeStartPoint(f, &s) && GeoPointDistance(s, j) <= T)
                           {
                               found = true;
                               target = s;
                           }
                       });
            if (!found)
            {
                other.near(box, T,
                           [&](GeoEdge* f)
                           {
                               GeoParam p;
                               GeoPoint foot;
                               if (!found && GeoCurveLocatePoint(f->curve, j, &p, &foot) &&
                                   GeoPointDistance(foot, j) <= T)
                               {
                                   found = true;
                                   target = foot;
                               }
                           });
            }
            if (found && (target.x != j.x || target.y != j.y))
            {
                moveEdgeEnd(a, false, target, log);
                moveEdgeEnd(b, true, target, log);
                loopMoved = true;
            }
        }
        if (loopMoved)
            GeoLoopUpdateBox(loop);
        moved |= loopMoved;
    }
    return moved;
}

// The part of c between two parameters. Unlike GeoCurveSubCopy this keeps pieces shorter
// than P: every piece the cut drops leaves a gap of its length in the result.
GeoCurve* pieceOf(const GeoCurve* c, const GeoParam& from, const GeoParam& to)
{
    GeoCurve* copy = GeoCurveCopy(c);
    if (!copy)
        return nullptr;
    copy->start = from;
    copy->end = to;
    GeoCurveUpdateBox(copy);
    return copy;
}

// Two lines the intersection takes as overlapping (nearly parallel within P) while an end of
// one along the other lies farther than the snap distance from it, and that cross: then the
// parameter on e of the crossing goes into params instead and the answer is true.
bool linesApart(const GeoCurve* e, const GeoCurve* f, const GeoList* hits, std::vector<GeoParam>& params)
{
    if (e->type != GEO_LINE || f->type != GEO_LINE)
        return false;
    bool overlap = false;
    for (const GeoListNode* h = hits->first; h; h = h->next)
        overlap |= static_cast<const GeoIntersection*>(h->data)->kind < 0;
    if (!overlap)
        return false;
    const double near = 10 * GeoTolT();
    GeoPoint e0, e1, f0, f1;
    if (!GeoCurveStartPoint(e, &e0) || !GeoCurveEndPoint(e, &e1) || !GeoCurveStartPoint(f, &f0) ||
        !GeoCurveEndPoint(f, &f1))
        return false;
    const GeoPoint de = GeoVectorSub(e1, e0), df = GeoVectorSub(f1, f0);
    const double le2 = GeoVectorDot(de, de), lf2 = GeoVectorDot(df, df);
    if (!(le2 > 0) || !(lf2 > 0))
        return false;
    const double le = std::sqrt(le2), lf = std::sqrt(lf2);
    // signed distances of each line's ends from the other line, and where they project on it
    const double se[2] = {GeoVectorCross(df, GeoVectorSub(e0, f0)) / lf,
                          GeoVectorCross(df, GeoVectorSub(e1, f0)) / lf};
    const double sf[2] = {GeoVectorCross(de, GeoVectorSub(f0, e0)) / le,
                          GeoVectorCross(de, GeoVectorSub(f1, e0)) / le};
    const double ue[2] = {GeoVectorDot(GeoVectorSub(e0, f0), df) / lf2,
                          GeoVectorDot(GeoVectorSub(e1, f0), df) / lf2};
    const double uf[2] = {GeoVectorDot(GeoVectorSub(f0, e0), de) / le2,
                          GeoVectorDot(GeoVectorSub(f1, e0), de) / le2};
    // over the span the intersection takes an end to lie on (T in parameter)
    const double T = GeoTolT();
    bool apart = false;
    for (int k = 0; k < 2; ++k)
    {
        apart |= ue[k] >= -T && ue[k] <= 1 + T && std::fabs(se[k]) > near;
        apart |= uf[k] >= -T && uf[k] <= 1 + T && std::fabs(sf[k]) > near;
    }
    // lines that do not cross keep what the intersection gives
    if (!apart || !(se[0] * se[1] < 0 && sf[0] * sf[1] < 0))
        return false;
    // the crossing, where the distance from f's line changes sign, worked out along e
    const double t0 = e->start.t, t1 = e->end.t;
    params.push_back({t0 + (t1 - t0) * se[0] / (se[0] - se[1]), 1, 0});
    return true;
}

// The distance between the points of c at two parameters; 0 where they cannot be had.
double pointsApart(const GeoCurve* c, const GeoParam& from, const GeoParam& to)
{
    GeoParam p = from, q = to;
    GeoPoint a, b;
    if (!GeoCurvePointAtParam(c, &p, &a) || !GeoCurvePointAtParam(c, &q, &b))
        return 0;
    return GeoVectorLength(GeoVectorSub(a, b));
}

// The pieces of a loop that run out and straight back along each other within the snap
// distance bound no area: a spike or a sliver thinner than the snap, or one the snap has
// laid flat. Both go, the longer of the two cut back to what is left of it, and the next
// piece starts where the one before ends, so that the rest of the loop keeps its joints
// and the loss is at most the sliver's own area.
void dropFoldBacks(Split* s, const std::vector<LoopPieces>& loops)
{
    const double tol = 10 * GeoTolT();
    struct Run
    {
        size_t index;
        GeoPoint s, e; // in running order
        bool line, changed, dropBefore;
    };
    std::vector<Run> runs, kept;
    std::vector<uint8_t> dropped;
    const auto folds = [tol](const Run& f, const Run& g)
    {
        if (!f.line || !g.line || std::fabs(f.e.x - g.s.x) > tol || std::fabs(f.e.y - g.s.y) > tol)
            return false;
        const GeoPoint df = GeoVectorSub(f.e, f.s), dg = GeoVectorSub(g.e, g.s);
        if (!(GeoVectorDot(df, dg) < 0))
            return false;
        const double lf = GeoVectorLength(df), lg = GeoVectorLength(dg);
        if (!(lf > 0) || !(lg > 0))
            return false;
        // the far end of the shorter one within the snap distance of the longer one's line,
        // and the two within 3 degrees of running straight back: pieces of about the snap
        // distance's length meeting at a corner are no sliver
        const double c = lg <= lf ? std::fabs(GeoVectorCross(df, GeoVectorSub(g.e, f.s))) / lf
                                  : std::fabs(GeoVectorCross(dg, GeoVectorSub(f.s, g.s))) / lg;
        return c <= tol && c <= 0.05 * std::fmin(lf, lg);
    };
    bool any = false;
    for (const LoopPieces& lp : loops)
    {
        if (lp.end - lp.first < 2)
            continue;
        runs.clear();
        // in running order: the pieces of an edge lie in its curve's order
        for (size_t i = lp.first; i < lp.end;)
        {
            size_t j = i + 1;
            while (j < lp.end && s->fragments[j].source == s->fragments[i].source)
                ++j;
            const bool reversed = s->fragments[i].source->direction == -1;
            for (size_t k = 0; k < j - i; ++k)
            {
                const size_t index = reversed ? j - 1 - k : i + k;
                const GeoCurve* c = s->fragments[index].curve;
                GeoPoint a{}, b{};
                const bool line = c->type == GEO_LINE && GeoCurveStartPoint(c, &a) && GeoCurveEndPoint(c, &b);
                runs.push_back({index, reversed ? b : a, reversed ? a : b, line, false, false});
            }
            i = j;
        }
        bool foldFound = false;
        for (size_t i = 0; i + 1 < runs.size() && !foldFound; ++i)
            foldFound = folds(runs[i], runs[i + 1]);
        if (!foldFound && lp.closed)
            foldFound = folds(runs.back(), runs.front());
        if (!foldFound)
            continue;
        if (!any)
            dropped.assign(s->fragments.size(), 0);
        any = true;
        // f is followed by g, which runs back along it: what is left of the two, or nothing
        // (0 f kept, 1 g kept, 2 neither)
        const auto cancel = [&](Run& f, Run& g)
        {
            const double lf = GeoVectorLength(GeoVectorSub(f.e, f.s)),
                         lg = GeoVectorLength(GeoVectorSub(g.e, g.s));
            if (lg < lf - tol)
            {
                f.e = g.e;
                f.changed = true;
                dropped[g.index] = 1;
                return 0;
            }
            if (lf < lg - tol)
            {
                g.s = f.s;
                g.changed = true;
                dropped[f.index] = 1;
                return 1;
            }
            dropped[f.index] = dropped[g.index] = 1;
            return 2;
        };
        kept.clear();
        bool pending = false;
        for (Run x : runs)
        {
            bool alive = true;
            while (alive && !kept.empty() && folds(kept.back(), x))
            {
                const int left = cancel(kept.back(), x);
                if (left != 0)
                {
                    kept.pop_back();
                    x.dropBefore = true;
                }
                if (left != 1)
                {
                    alive = false;
                    pending = true;
                }
            }
            if (alive)
            {
                x.dropBefore |= pending;
                pending = false;
                kept.push_back(x);
            }
        }
        size_t lo = 0;
        if (lp.closed)
        {
            while (kept.size() - lo >= 2 && folds(kept.back(), kept[lo]))
            {
                const int left = cancel(kept.back(), kept[lo]);
                if (left != 0)
                    kept.pop_back();
                if (left != 1)
                    ++lo;
                if (lo < kept.size())
                    kept[lo].dropBefore = true;
            }
            if (pending && lo < kept.size())
                kept[lo].dropBefore = true;
        }
        const size_t n = kept.size() - lo;
        // a line left alone bounds nothing either
        if (n == 1 && kept[lo].line)
        {
            dropped[kept[lo].index] = 1;
            continue;
        }
        for (size_t k = 0; k < n; ++k)
        {
            Run& r = kept[lo + k];
            if (!r.dropBefore || (k == 0 && !lp.closed))
                continue;
            const Run& p = kept[lo + (k + n - 1) % n];
            if (r.line && (r.s.x != p.e.x || r.s.y != p.e.y))
            {
                r.s = p.e;
                r.changed = true;
            }
        }
        for (size_t k = 0; k < n; ++k)
        {
            const Run& r = kept[lo + k];
            if (!r.changed)
                continue;
            Fragment& f = s->fragments[r.index];
            GeoCurve* line = f.source->direction == -1 ? GeoLineNew(r.e, r.s) : GeoLineNew(r.s, r.e);
            if (!line)
                continue;
            GeoCurveCopyUserValue(f.curve, line);
            if (!f.borrowed)
                GeoCurveFree(f.curve);
            f.curve = line;
            f.borrowed = false;
        }
    }
    if (!any)
        return;
    size_t to = 0;
    for (size_t i = 0; i < s->fragments.size(); ++i)
    {
        if (dropped[i])
        {
            if (!s->fragments[i].borrowed)
                GeoCurveFree(s->fragments[i].curve);
            continue;
        }
        s->fragments[to++] = s->fragments[i];
    }
    s->fragments.resize(to);
}

// Cuts every edge of s at its intersections with the edges of the other region.
void cut(Split* s, const GeoEdgeIndex& other, std::vector<GeoParam>& params)
{
    const double P = GeoTolP(), T = GeoTolT(), minLength = 10 * T;
    GeoList* hits = GeoListNew();
    if (!hits)
        return;
    size_t edges = 0;
    for (GeoListNode* ln = s->region->loops->first; ln; ln = ln->next)
        edges += size_t(std::max(static_cast<GeoLoop*>(ln->data)->edges->count, 0));
    s->fragments.reserve(edges + edges / 4 + 8);
    std::vector<LoopPieces> loops;
    for (GeoListNode* ln = s->region->loops->first; ln; ln = ln->next)
    {
        const size_t loopFirst = s->fragments.size();
        bool clear = true;
        for (GeoListNode* en = static_cast<GeoLoop*>(ln->data)->edges->first; en; en = en->next)
        {
            auto* e = static_cast<GeoEdge*>(en->data);
            if (!e->curve)
            {
                clear = false;
                continue;
            }
            params.clear();
            other.near(e->curve->box, P,
                       [&](GeoEdge* f)
                       {
                           clear = false;
                           if (GeoCurvesIntersect(e->curve, f->curve, hits) > 0 &&
                               !linesApart(e->curve, f->curve, hits, params))
                               for (GeoListNode* h = hits->first; h; h = h->next)
                                   params.push_back(static_cast<GeoIntersection*>(h->data)->param1);
                           for (GeoListNode* h = hits->first; h; h = h->next)
                               GeoFree(h->data);
                           GeoListClear(hits);
                       });
            std::sort(params.begin(), params.end(),
                      [](const GeoParam& x, const GeoParam& y) { return x.t < y.t; });
            // An edge left whole is lent as it is, when its box is what a copy's would be.
            if (params.empty() && e->curve->end.t - e->curve->start.t > T &&
                (!s->log || RegionLog::canHandOver(e->curve)))
            {
                GeoCurve probe = *e->curve;
                GeoCurveUpdateBox(&probe);
                const GeoBox& b = e->curve->box;
                if (probe.box.xmin == b.xmin && probe.box.xmax == b.xmax && probe.box.ymin == b.ymin &&
                    probe.box.ymax == b.ymax)
                {
                    if ((b.xmax - b.xmin > minLength || b.ymax - b.ymin > minLength) ||
                        GeoCurveLength(e->curve) > minLength)
                        s->fragments.push_back(Fragment{e, e->curve, nullptr, 117, true});
                    else
                        clear = false;
                    continue;
                }
            }
            clear = false;
            GeoParam from = e->curve->start;
            params.push_back(e->curve->end);
            for (const GeoParam& to : params)
            {
                // distinct cut points only; a span of P in parameter can be a long stretch
                // of an arc, and skipping it would leave a gap in the result. A span of T in
                // parameter is many T long on a long edge: there the points tell.
                if (to.t > e->curve->end.t || to.t < e->curve->start.t)
                    continue;
                if (to.t - from.t <= T && !(pointsApart(e->curve, from, to) > T))
                    continue;
                GeoCurve* piece = pieceOf(e->curve, from, to);
                from = to;
                if (!piece)
                    continue;
                if (!(piece->box.xmax - piece->box.xmin > minLength ||
                      piece->box.ymax - piece->box.ymin > minLength) &&
                    GeoCurveLength(piece) <= minLength)
                {
                    GeoCurveFree(piece);
                    continue;
                }
                s->fragments.push_back(Fragment{e, piece, nullptr, 117});
            }
        }
        if (clear && s->fragments.size() > loopFirst + 1)
        {
            for (size_t i = loopFirst; i < s->fragments.size(); ++i)
                s->fragments[i].group = s->groups;
            ++s->groups;
        }
        loops.push_back({loopFirst, s->fragments.size(), static_cast<GeoLoop*>(ln->data)->closed != 0});
    }
    dropFoldBacks(s, loops);
    s->cls.assign(s->fragments.size(), UNCLASSIFIED);
    GeoListFree(hits, GeoFree);
}

bool runningTangent(const Fragment& f, const GeoParam& p, GeoPoint* t)
{
    GeoPoint d;
    if (!GeoCurveTangentAtParam(f.curve, &p, &d))
        return false;
    *t = f.source->direction == -1 ? GeoVectorNegate(d) : d;
    return true;
}

void classify(Split* s, Split* other, std::vector<const GeoCurve*>& otherCurves)
{
    const double T = GeoTolT();
    otherCurves.clear();
    otherCurves.reserve(other->fragments.size());
    // The probe of GeoCurveArraySide first runs along +x and meets no box that ends more than
    // 10 T below, above or to the left of the point: past that, the point is outside.
    GeoBox all{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const Fragment& f : other->fragments)
    {
        otherCurves.push_back(f.curve);
        all.xmin = std::min(all.xmin, f.curve->box.xmin);
        all.xmax = std::max(all.xmax, f.curve->box.xmax);
        all.ymin = std::min(all.ymin, f.curve->box.ymin);
        all.ymax = std::max(all.ymax, f.curve->box.ymax);
    }
    const double clear = 20 * T;
    // indexes pay only when they are asked often: a few probes scan the curves
    constexpr int kIndexAfter = 8;
    std::optional<GeoProbeIndex> probes;
    std::optional<GeoCurveBoxIndex> boxes;
    int probed = 0, searched = 0;
    std::vector<int> groupSide(size_t(s->groups), UNCLASSIFIED);
    for (size_t i = 0; i < s->fragments.size(); ++i)
    {
        if (s->cls[i] != UNCLASSIFIED)
            continue;
        Fragment& f = s->fragments[i];
        if (f.group >= 0 && groupSide[size_t(f.group)] != UNCLASSIFIED)
        {
            s->cls[i] = groupSide[size_t(f.group)];
            continue;
        }
        GeoParam sp{f.curve->start.t + 0.3275471 * (f.curve->end.t - f.curve->start.t), 0, 0};
        GeoCurveFixIndex(f.curve, &sp);
        GeoPoint sample;
        if (!GeoCurvePointAtParam(f.curve, &sp, &sample))
            continue;
        // a point beside the box of all the other's curves is outside it
        const bool away = sample.x > all.xmax + clear || sample.x < all.xmin - clear ||
                          sample.y > all.ymax + clear || sample.y < all.ymin - clear;
        int side = GEO_SIDE_OUTSIDE;
        if (!away)
        {
            if (!probes && ++probed > kIndexAfter)
                probes.emplace(otherCurves.data(), int(otherCurves.size()));
            side = GeoCurveArraySideFiltered(otherCurves.data(), int(otherCurves.size()),
                                             probes ? &*probes : nullptr, sample);
        }
        if (side == GEO_SIDE_INSIDE || side == GEO_SIDE_OUTSIDE)
        {
            s->cls[i] = side == GEO_SIDE_INSIDE ? INSIDE : OUTSIDE;
            if (f.group >= 0)
                groupSide[size_t(f.group)] = s->cls[i];
        }
        else if (side == GEO_SIDE_ON)
        {
            GeoParam mid;
            GeoPoint m;
            if (!GeoCurveMiddleParam(f.curve, &mid) || !GeoCurvePointAtParam(f.curve, &mid, &m))
                continue;
            int twin = -1;
            double best = 1.0;
            GeoParam twinParam{};
            GeoBox box;
            GeoBoxSetPoint(&box, m);
            if (!boxes && ++searched > kIndexAfter)
                boxes.emplace(otherCurves.data(), int(otherCurves.size()));
            const std::vector<int>* near = boxes ? &boxes->near(box, GeoTolP() + 200 * T) : nullptr;
            const size_t count = near ? near->size() : other->fragments.size();
            // an unclassified twin first; then one already paired, when several pieces of
            // this operand lie along one of the other (or the other way round): each of
            // them takes its class from it
            bool paired = false;
            for (int pass = 0; pass < 2 && twin < 0; ++pass)
                for (size_t k = 0; k < count; ++k)
                {
                    const size_t j = near ? size_t((*near)[k]) : k;
                    const int oc = other->cls[j];
                    if ((pass == 0 ? oc != UNCLASSIFIED : oc != SAME && oc != OPPOSITE) ||
                        !GeoBoxesTouchMargin(&other->fragments[j].curve->box, &box, 200 * T))
                        continue;
                    GeoParam p;
                    double d;
                    if (GeoCurveFindPointNear(other->fragments[j].curve, m, 200 * T, &p, &d) && d < best)
                    {
                        best = d;
                        twin = int(j);
                        twinParam = p;
                        paired = pass == 1;
                    }
                }
            if (twin < 0)
                continue;
            GeoPoint t1, t2;
            if (!runningTangent(f, mid, &t1) ||
                !runningTangent(other->fragments[size_t(twin)], twinParam, &t2))
                continue;
            const int c = GeoVectorDot(t1, t2) > 0 ? SAME : OPPOSITE;
            s->cls[i] = c;
            if (!paired)
                other->cls[size_t(twin)] = c;
        }
    }
}

// The box of a region's loops widened past every search its edges make of the other
// region's index, however far the snap and the weld move them.
GeoBox reachOf(const GeoRegion* r)
{
    GeoBox box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (GeoListNode* ln = r->loops->first; ln; ln = ln->next)
    {
        const GeoBox& b = static_cast<GeoLoop*>(ln->data)->box;
        box.xmin = std::fmin(box.xmin, b.xmin);
        box.ymin = std::fmin(box.ymin, b.ymin);
        box.xmax = std::fmax(box.xmax, b.xmax);
        box.ymax = std::fmax(box.ymax, b.ymax);
    }
    const double m = 4 * GeoTolP() + 1000 * GeoTolT();
    return {box.xmin - m, box.ymin - m, box.xmax + m, box.ymax + m};
}

// Frees the loops without area (a piece closed on itself, two pieces running back and forth)
// of the regions after `before` in out, and the regions whose outer loop is such: they
// bound nothing.
void dropEmptyLoops(GeoList* out, GeoListNode* before)
{
    const double T = GeoTolT();
    for (GeoListNode* rn = before ? before->next : out->first; rn;)
    {
        GeoListNode* nextRegion = rn->next;
        auto* r = static_cast<GeoRegion*>(rn->data);
        bool outerEmpty = false;
        for (GeoListNode* ln = r->loops->first; ln;)
        {
            GeoListNode* next = ln->next;
            auto* loop = static_cast<GeoLoop*>(ln->data);
            // at least its length
            double length = 0;
            for (GeoListNode* en = loop->edges->first; en; en = en->next)
                if (const GeoCurve* c = static_cast<GeoEdge*>(en->data)->curve)
                    length += 2 * ((c->box.xmax - c->box.xmin) + (c->box.ymax - c->box.ymin));
            // narrower than a twentieth of T on average
            if (std::fabs(GeoLoopArea(loop)) <= 0.05 * T * length)
            {
                if (ln == r->loops->first)
                {
                    outerEmpty = true;
                    break;
                }
                GeoLoopFree(loop);
                GeoListRemoveNode(r->loops, ln);
            }
            ln = next;
        }
        if (outerEmpty)
        {
            GeoRegionFree(r);
            GeoListRemoveNode(out, rn);
        }
        rn = nextRegion;
    }
}

void freeCurve(void* d)
{
    GeoCurveFree(static_cast<GeoCurve*>(d));
}

// The operation on a and b, which it changes (clean-up, snap, weld), appending to out. With
// logs (then workableInPlace must hold for the region) the changes can be undone.
// False when pieces of the result's boundary could not be closed into loops (longer together
// than the clean-up's shortest edge): then the result lacks what they bound.
bool pairCore(GeoRegion* a, GeoRegion* b, Op op, GeoList* out, RegionLog* logA, RegionLog* logB,
              int outersB = 1, PairScratch* scratch = nullptr)
{
    double lost = 0;
    PairScratch own;
    PairScratch& w = scratch ? *scratch : own;
    // a logged region has been found to have nothing to clean up: only its boxes are renewed
    for (auto [r, log] : {std::pair{a, logA}, std::pair{b, logB}})
    {
        if (!log)
            cleanUp(r);
        else if (!log->boxesFresh)
            for (GeoListNode* ln = r->loops->first; ln; ln = ln->next)
                GeoLoopUpdateBox(static_cast<GeoLoop*>(ln->data));
    }
    // An index is built again only when its region has moved since the last one: one over
    // the outer loop is the whole index of a region without holes. Every search of an
    // index comes from the other region, so it holds only the edges near the other's box.
    const GeoBox nearA = reachOf(a), nearB = reachOf(b);
    // An index is kept for as long as no step has moved its region: then it is the index
    // that building it again would give.
    std::optional<GeoEdgeIndex> ob(std::in_place, b, outersB, &nearA);
    std::optional<GeoEdgeIndex> oa(std::in_place, a, 1, &nearB);
    bool bMoved = splitAtNearVertices(b, outersB, *oa, logB);
    if (bMoved)
        ob.emplace(b, outersB, &nearA);
    // b's vertices near a's lines go onto them, where a is split: a stays where it is
    std::vector<VertexMove> moves;
    bool aMoved = splitAtNearVertices(a, 1, *ob, logA, &moves);
    if (moveVertices(b, outersB, moves, logB))
    {
        bMoved = true;
        ob.emplace(b, outersB, &nearA);
    }
    aMoved |= snap(a, 1, *ob, logA);
    if (aMoved)
        oa.emplace(a, 1, &nearB);
    bMoved |= snap(b, outersB, *oa, logB);
    std::optional<GeoEdgeIndex> ibOwn;
    const GeoEdgeIndex* ib = &*ob;
    if (bMoved || GeoListCount(b->loops) > outersB)
        ib = &ibOwn.emplace(b, -1, &nearA);
    aMoved = weld(a, *ib, logA);
    std::optional<GeoEdgeIndex> iaOwn;
    const GeoEdgeIndex* ia = &*oa;
    if (aMoved || GeoListCount(a->loops) > 1)
        ia = &iaOwn.emplace(a, -1, &nearB);
    if (weld(b, *ia, logB))
        ib = &ibOwn.emplace(b, -1, &nearA);
    Split sa{a, std::move(w.fragments[0]), std::move(w.cls[0]), logA};
    Split sb{b, std::move(w.fragments[1]), std::move(w.cls[1]), logB};
    sa.fragments.clear();
    sb.fragments.clear();
    cut(&sa, *ib, w.params);
    cut(&sb, *ia, w.params);
    {
        GeoToleranceScope fine(0.01 * GeoTolT());
        classify(&sa, &sb, w.curves);
        classify(&sb, &sa, w.curves);
    }
    GeoList* curves = GeoListNew();
    // every curve handed over, in hand-over order; new edges have no flags, so without
    // flags there is nothing to give them
    std::vector<HandedCurve>& handed = w.handed;
    handed.clear();
    bool anyFlags = false;
    // the way each curve runs in the result's loops (interior on the left), in list order
    std::vector<int8_t>& runs = w.runs;
    runs.clear();
    const auto take = [&](Split& s, int wanted, int way = 1)
    {
        for (size_t i = 0; i < s.fragments.size(); ++i)
        {
            Fragment& f = s.fragments[i];
            if (s.cls[i] != wanted || !f.curve || !curves || !GeoListAppend(curves, f.curve))
                continue;
            runs.push_back(int8_t(f.source->direction == -1 ? -way : way));
            handed.push_back({f.curve, f.curve->user, f.source->flags});
            anyFlags |= f.source->flags != 0;
            if (f.borrowed)
            {
                // the curve leaves its edge for the result
                if (s.log)
                    s.log->handedOver(f.source);
                f.source->curve = nullptr;
                f.borrowed = false;
            }
            f.handed = f.curve;
            f.curve = nullptr;
        }
    };
    switch (op)
    {
    case Op::Union:
        take(sa, OUTSIDE);
        take(sb, OUTSIDE);
        take(sa, SAME);
        break;
    case Op::Intersection:
        take(sa, INSIDE);
        take(sb, INSIDE);
        take(sa, SAME);
        break;
    case Op::Difference:
        take(sa, OUTSIDE);
        take(sb, INSIDE, -1);
        take(sa, OPPOSITE);
        break;
    }
    for (Split* s : {&sa, &sb})
        for (Fragment& f : s->fragments)
            if (!f.borrowed)
                GeoCurveFree(f.curve);
    // The loop builder may put other curve records in place of those handed over (a merged
    // or rebuilt piece, the second half of a circle), and a new record may sit where a freed
    // one was: it is the user value, which every such record carries over, that tells where
    // a result edge's curve came from. It holds the curve's place in `handed` meanwhile.
    if (anyFlags)
        for (size_t i = 0; i < handed.size(); ++i)
            handed[i].curve->user = int32_t(i);
    if (curves && curves->count > 0)
    {
        GeoListNode* before = out->last;
        GeoRegionsFromCurves(curves, nullptr, 10 * GeoTolT(), out,
                             runs.size() == size_t(curves->count) ? runs.data() : nullptr, &lost);
        for (GeoListNode* n = curves->first; n; n = n->next)
            lost += GeoCurveLength(static_cast<const GeoCurve*>(n->data));
        dropEmptyLoops(out, before);
        for (GeoListNode* rn = before ? before->next : out->first; rn && anyFlags; rn = rn->next)
            for (GeoListNode* ln = static_cast<GeoRegion*>(rn->data)->loops->first; ln; ln = ln->next)
                for (GeoListNode* en = static_cast<GeoLoop*>(ln->data)->edges->first; en; en = en->next)
                {
                    auto* e = static_cast<GeoEdge*>(en->data);
                    if (!e->curve || e->curve->user < 0 || size_t(e->curve->user) >= handed.size())
                        continue;
                    const HandedCurve& h = handed[size_t(e->curve->user)];
                    e->flags = h.flags;
                    e->curve->user = h.user;
                }
    }
    GeoListFree(curves, freeCurve);
    w.fragments[0] = std::move(sa.fragments);
    w.fragments[1] = std::move(sb.fragments);
    w.cls[0] = std::move(sa.cls);
    w.cls[1] = std::move(sb.cls);
    return lost <= 100 * GeoTolT();
}

// Area and boundary length of a region, for the check of a result.
struct Measure
{
    double area = 0, length = 0;
    int8_t inPlace = -1; // whether workableInPlace holds; -1 not worked out
};

bool workableInPlace(GeoRegion* r);

// The length bound of a region's boundary and, in the same pass, whether workableInPlace
// holds for it.
double lengthAndWorkable(GeoRegion* r, bool* workable)
{
    const double minLength = 100 * GeoTolT();
    double length = 0;
    *workable = true;
    for (GeoListNode* ln = r->loops->first; ln; ln = ln->next)
    {
        auto* loop = static_cast<GeoLoop*>(ln->data);
        if (!loop || !loop->edges)
        {
            *workable = false;
            continue;
        }
        const uint8_t closed = loop->closed;
        const bool now = GeoLoopUpdateClosed(loop);
        loop->closed = closed;
        if (now != bool(closed))
            *workable = false;
        const bool several = loop->edges->count > 1;
        for (GeoListNode* en = loop->edges->first; en; en = en->next)
            if (const GeoCurve* c = static_cast<GeoEdge*>(en->data)->curve)
            {
                // at least its length
                length += 2 * ((c->box.xmax - c->box.xmin) + (c->box.ymax - c->box.ymin));
                if (*workable && several && shorterThan(c, minLength))
                    *workable = false;
            }
    }
    return length;
}

double lengthBound(const GeoRegion* r)
{
    double length = 0;
    for (GeoListNode* ln = r->loops->first; ln; ln = ln->next)
        for (GeoListNode* en = static_cast<GeoLoop*>(ln->data)->edges->first; en; en = en->next)
            if (const GeoCurve* c = static_cast<GeoEdge*>(en->data)->curve)
                // at least its length
                length += 2 * ((c->box.xmax - c->box.xmin) + (c->box.ymax - c->box.ymin));
    return length;
}

Measure measureOf(const GeoRegion* r)
{
    Measure m;
    if (!r || !r->loops)
        return m;
    m.area = std::fabs(GeoRegionArea(r->loops));
    m.length = lengthBound(r);
    return m;
}

// Whether the regions after `from` in out can be the result of op on operands measuring
// ma and mb: every region closed with its outer loop counter-clockwise, and the total
// area within what the operation allows, give or take what snapping moves. With `pieces`,
// the measure of each region goes there.
bool plausible(Op op, const Measure& ma, const Measure& mb, const GeoList* out, const GeoListNode* from,
               std::vector<Measure>* pieces = nullptr)
{
    double area = 0;
    for (const GeoListNode* n = from; n; n = n->next)
    {
        auto* r = static_cast<GeoRegion*>(n->data);
        const GeoLoop* outer = GeoRegionOuterLoop(r);
        if (!outer || !outer->closed)
            return false;
        // GeoRegionArea's sum, with the outer loop's area worked out once
        const double outerArea = GeoLoopArea(outer);
        if (outerArea <= 0)
            return false;
        double a = 0;
        for (GeoListNode* ln = r->loops->first; ln; ln = ln->next)
            a += ln->data == outer ? outerArea : GeoLoopArea(static_cast<GeoLoop*>(ln->data));
        area += a;
        if (pieces)
        {
            bool workable = false;
            const double length = lengthAndWorkable(r, &workable);
            pieces->push_back({std::fabs(a), length, int8_t(workable ? 1 : 0)});
        }
    }
    (void)out;
    const double slack =
        1e-7 * (ma.area + mb.area) + 20 * GeoTolT() * (ma.length + mb.length) + GeoTolP() * GeoTolP();
    double lo = 0, hi = 0;
    switch (op)
    {
    case Op::Union:
        lo = std::fmax(ma.area, mb.area);
        hi = ma.area + mb.area;
        break;
    case Op::Intersection:
        hi = std::fmin(ma.area, mb.area);
        break;
    case Op::Difference:
        lo = std::fmax(0.0, ma.area - mb.area);
        hi = ma.area;
        break;
    }
    return area >= lo - slack && area <= hi + slack;
}

void setStatus(int32_t* status, int32_t value)
{
    if (status && *status == GEO_BOOLEAN_OK)
        *status = value;
}

// Frees the regions after `before` in out (those of a result not kept).
void dropAfter(GeoList* out, GeoListNode* before)
{
    GeoListNode* n = before ? before->next : out->first;
    while (n)
    {
        GeoListNode* next = n->next;
        GeoRegionFree(static_cast<GeoRegion*>(n->data));
        GeoListRemoveNode(out, n);
        n = next;
    }
}

GeoList* pairOperationOwned(GeoRegion* a, GeoRegion* b, int outersB, Op op, GeoList* out, int32_t* status);

// The operation on a, which it consumes, and b, which it leaves as it was. A result that
// cannot be right is not appended and the status says so.
GeoList* pairOperationOn(GeoRegion* a, const GeoRegion* rb, Op op, GeoList* regions, int32_t* status)
{
    GeoList* out = regions ? regions : GeoListNew();
    if (!out)
    {
        GeoRegionFree(a);
        setStatus(status, GEO_BOOLEAN_FAILED);
        return out;
    }
    if (!a || !rb || !a->loops || !rb->loops)
    {
        GeoRegionFree(a);
        return out;
    }
    // the steps snap and cut the boundaries: work on a copy of b
    GeoRegion* b = GeoRegionCopy(rb);
    if (!b)
    {
        GeoRegionFree(a);
        setStatus(status, GEO_BOOLEAN_FAILED);
        return out;
    }
    return pairOperationOwned(a, b, 1, op, out, status);
}

// The operation on a and b, which it consumes; b's first `outersB` loops are outer loops.
GeoList* pairOperationOwned(GeoRegion* a, GeoRegion* b, int outersB, Op op, GeoList* out, int32_t* status)
{
    const Measure ma = measureOf(a), mb = measureOf(b);
    GeoListNode* before = out->last;
    const bool whole = pairCore(a, b, op, out, nullptr, nullptr, outersB);
    if (!whole || !plausible(op, ma, mb, out, before ? before->next : out->first))
    {
        dropAfter(out, before);
        setStatus(status, GEO_BOOLEAN_FAILED);
    }
    GeoRegionFree(a);
    GeoRegionFree(b);
    return out;
}

// Whether a region can be worked on in place and put back: the clean-up would remove no
// edge, and every loop's closed flag is what a copy of it would compute.
bool workableInPlace(GeoRegion* r)
{
    if (!r || !r->loops)
        return false;
    const double minLength = 100 * GeoTolT();
    for (GeoListNode* ln = r->loops->first; ln; ln = ln->next)
    {
        auto* loop = static_cast<GeoLoop*>(ln->data);
        if (!loop || !loop->edges)
            return false;
        // a copy's flag is recomputed (left clear without edges)
        const uint8_t closed = loop->closed;
        const bool now = GeoLoopUpdateClosed(loop);
        loop->closed = closed;
        if (now != bool(closed))
            return false;
        if (loop->edges->count > 1)
            for (GeoListNode* en = loop->edges->first; en; en = en->next)
            {
                const auto* e = static_cast<GeoEdge*>(en->data);
                if (e->curve && shorterThan(e->curve, minLength))
                    return false;
            }
    }
    return true;
}

// A union of two regions of GeoRegionsUnion's list that gives none or both again is not kept.
bool unionKept(const GeoList* u)
{
    const int count = GeoListCount(u);
    return count != 0 && count != 2;
}

// The union of two regions of GeoRegionsUnion's list. When neither needs a copy to be
// worked on (as workableInPlace tells), they are worked on in place and put back when the
// union is not kept. The logs of the two take their storage from `storage` and give it back.
GeoList* queueUnion(GeoRegion* r, GeoRegion* s, const Measure& mr, const Measure& ms, bool inPlace,
                    bool rFresh, bool sFresh, int32_t* status, std::vector<Measure>* pieces,
                    RegionLog::Storage (&storage)[2], PairScratch* scratch)
{
    if (!inPlace)
        return GeoRegionUnionPair(r, s, nullptr, status);
    *status = GEO_BOOLEAN_OK;
    GeoList* out = GeoListNew();
    if (!out)
    {
        *status = GEO_BOOLEAN_FAILED;
        return nullptr;
    }
    RegionLog logR(r, std::move(storage[0])), logS(s, std::move(storage[1]));
    logR.boxesFresh = rFresh;
    logS.boxesFresh = sFresh;
    const bool whole = pairCore(r, s, Op::Union, out, &logR, &logS, 1, scratch);
    if (!whole || !plausible(Op::Union, mr, ms, out, out->first, pieces))
    {
        pieces->clear();
        dropAfter(out, nullptr);
        *status = GEO_BOOLEAN_FAILED;
    }
    if (!unionKept(out))
    {
        logR.restore();
        logS.restore();
    }
    storage[0] = logR.release();
    storage[1] = logS.release();
    return out;
}

GeoList* pairOperation(const GeoRegion* ra, const GeoRegion* rb, Op op, GeoList* regions, int32_t* status)
{
    if (status)
        *status = GEO_BOOLEAN_OK;
    if (!ra || !rb || !ra->loops || !rb->loops)
        return regions ? regions : GeoListNew();
    GeoRegion* a = GeoRegionCopy(ra);
    if (!a)
    {
        setStatus(status, GEO_BOOLEAN_FAILED);
        return regions ? regions : GeoListNew();
    }
    return pairOperationOn(a, rb, op, regions, status);
}

GeoList* copiesOf(const GeoList* regions)
{
    GeoList* list = GeoListNew();
    if (list && regions)
        for (GeoListNode* n = regions->first; n; n = n->next)
            if (GeoRegion* c = GeoRegionCopy(static_cast<GeoRegion*>(n->data)))
                GeoListAppend(list, c);
    return list;
}

} // namespace

GeoList* GeoRegionUnionPair(const GeoRegion* a, const GeoRegion* b, GeoList* regions, int32_t* status)
{
    return pairOperation(a, b, Op::Union, regions, status);
}

GeoList* GeoRegionIntersectionPair(const GeoRegion* a, const GeoRegion* b, GeoList* regions, int32_t* status)
{
    return pairOperation(a, b, Op::Intersection, regions, status);
}

GeoList* GeoRegionDifferencePair(const GeoRegion* a, const GeoRegion* b, GeoList* regions, int32_t* status)
{
    return pairOperation(a, b, Op::Difference, regions, status);
}

GeoList* GeoRegionIntersect(const GeoRegion* a, const GeoList* B, GeoList* regions, int32_t* status)
{
    if (status)
        *status = GEO_BOOLEAN_OK;
    GeoList* out = regions ? regions : GeoListNew();
    if (!out)
        setStatus(status, GEO_BOOLEAN_FAILED);
    if (out && B)
        for (GeoListNode* n = B->first; n; n = n->next)
        {
            int32_t one = GEO_BOOLEAN_OK;
            GeoRegionIntersectionPair(a, static_cast<GeoRegion*>(n->data), out, &one);
            setStatus(status, one);
        }
    return out;
}

namespace
{

// The working list of GeoRegionsUnion: regions ordered as the repeated stable sort by
// edge count orders them (a region put at the front goes before every other region with
// as many edges), with their outer boxes hashed on a grid so that the regions touching
// one are found without walking the whole list.
class UnionQueue
{
public:
    explicit UnionQueue(GeoList* list)
    {
        double size = 0;
        std::vector<double> sizes;
        for (GeoListNode* n = list->first; n; n = n->next)
            if (const GeoLoop* o = GeoRegionOuterLoop(static_cast<GeoRegion*>(n->data)))
                sizes.push_back(std::max(o->box.xmax - o->box.xmin, o->box.ymax - o->box.ymin));
        if (!sizes.empty())
        {
            std::nth_element(sizes.begin(), sizes.begin() + sizes.size() / 2, sizes.end());
            size = sizes[sizes.size() / 2];
        }
        m_cell = size > 0 && std::isfinite(size) ? size : 1;
        int64_t seq = 0;
        for (GeoListNode* n = list->first; n; n = n->next)
            add(static_cast<GeoRegion*>(n->data), seq++);
    }

    bool empty() const { return m_order.empty(); }
    size_t size() const { return m_order.size(); }
    int first() const { return m_order.begin()->second; }
    GeoRegion* region(int i) const { return m_items[size_t(i)].region; }
    // Whether the region can be worked on in place; asked once, as a region put back after
    // a union that is not kept is as it was.
    bool inPlace(int i)
    {
        Item& it = m_items[size_t(i)];
        if (it.inPlace < 0)
            it.inPlace = workableInPlace(it.region) ? 1 : 0;
        return it.inPlace == 1;
    }
    // Whether the region was built by a union here, so that its loop boxes are up to date.
    bool boxesFresh(int i) const { return m_items[size_t(i)].boxesFresh; }
    // The region's area and length bound, worked out once.
    const Measure& measure(int i)
    {
        Item& it = m_items[size_t(i)];
        if (!it.hasMeasure)
        {
            it.measure = measureOf(it.region);
            it.hasMeasure = true;
        }
        return it.measure;
    }

    // Every other region whose outer box touches that of item i, in queue order. The list
    // is kept for the next search, so that its storage is reused.
    const std::vector<int>& touching(int i)
    {
        const Item& it = m_items[size_t(i)];
        std::vector<int>& found = m_found;
        found.clear();
        const auto consider = [&](int j)
        {
            const Item& o = m_items[size_t(j)];
            if (j != i && o.alive && o.hasBox && it.hasBox && GeoBoxesTouch(&it.box, &o.box))
                found.push_back(j);
        };
        if (it.hasBox)
        {
            const Cells c = cellsOf(it.box);
            if (c.count() > kLargeCells || c.count() <= 0 || c.count() > int64_t(m_live.size()))
            {
                for (int j : m_live)
                    consider(j);
            }
            else
            {
                for (int64_t x = c.x0; x <= c.x1; ++x)
                    for (int64_t y = c.y0; y <= c.y1; ++y)
                    {
                        const auto cell = m_grid.find(pack(x, y));
                        if (cell == m_grid.end())
                            continue;
                        // regions taken out leave the cells as they are met
                        std::vector<int>& v = cell->second;
                        v.erase(std::remove_if(v.begin(), v.end(),
                                               [&](int j) { return !m_items[size_t(j)].alive; }),
                                v.end());
                        for (int j : v)
                            consider(j);
                    }
                for (int j : m_large)
                    consider(j);
            }
        }
        std::sort(found.begin(), found.end(), [&](int a, int b) { return key(a) < key(b); });
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }

    // Takes an item out; its region now belongs to the caller.
    GeoRegion* take(int i)
    {
        Item& it = m_items[size_t(i)];
        m_order.erase({key(i), i});
        it.alive = false;
        // the live list keeps no order: the searches sort what they find
        const size_t at = it.livePos;
        m_items[size_t(m_live.back())].livePos = at;
        m_live[at] = m_live.back();
        m_live.pop_back();
        const auto large = std::find(m_large.begin(), m_large.end(), i);
        if (large != m_large.end())
        {
            *large = m_large.back();
            m_large.pop_back();
        }
        return it.region;
    }

    // Puts regions at the front, in their order, with their measures when known.
    void pushFront(const std::vector<GeoRegion*>& pieces, const std::vector<Measure>& measures)
    {
        const int64_t k = int64_t(pieces.size());
        const bool known = measures.size() == pieces.size();
        for (int64_t i = 0; i < k; ++i)
        {
            add(pieces[size_t(i)], m_front - (k - i));
            m_items.back().boxesFresh = true;
            if (known)
            {
                m_items.back().measure = measures[size_t(i)];
                m_items.back().hasMeasure = true;
                m_items.back().inPlace = measures[size_t(i)].inPlace;
            }
        }
        m_front -= k;
    }

private:
    static constexpr int64_t kLargeCells = 256;
    struct Item
    {
        GeoRegion* region;
        int count;
        int64_t seq;
        GeoBox box;
        bool hasBox;
        bool alive;
        size_t livePos; // in m_live
        int8_t inPlace; // -1 not yet asked
        bool hasMeasure = false;
        Measure measure{};
        bool boxesFresh = false;
    };
    struct Cells
    {
        int64_t x0, y0, x1, y1;
        int64_t count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
    };
    using Key = std::pair<int, int64_t>;

    Key key(int i) const { return {m_items[size_t(i)].count, m_items[size_t(i)].seq}; }
    static uint64_t pack(int64_t x, int64_t y) { return uint64_t(x) * 0x9E3779B97F4A7C15ull ^ uint64_t(y); }
    int64_t cellOf(double v) const
    {
        const double c = std::floor(v / m_cell);
        return int64_t(std::clamp(c, -1e15, 1e15));
    }
    Cells cellsOf(const GeoBox& b) const
    {
        const double m = GeoTolP();
        return {cellOf(b.xmin - m), cellOf(b.ymin - m), cellOf(b.xmax + m), cellOf(b.ymax + m)};
    }

    void add(GeoRegion* r, int64_t seq)
    {
        const GeoLoop* o = GeoRegionOuterLoop(r);
        Item it{r,
                GeoRegionEdgeCount(r),
                seq,
                o ? o->box : GeoBox{},
                o != nullptr,
                true,
                m_live.size(),
                -1,
                false,
                {},
                false};
        const int i = int(m_items.size());
        m_items.push_back(it);
        m_live.push_back(i);
        m_order.insert({key(i), i});
        if (!it.hasBox)
            return;
        const Cells c = cellsOf(it.box);
        if (c.count() > kLargeCells || c.count() <= 0)
        {
            m_large.push_back(i);
            return;
        }
        for (int64_t x = c.x0; x <= c.x1; ++x)
            for (int64_t y = c.y0; y <= c.y1; ++y)
                m_grid[pack(x, y)].push_back(i);
    }

    std::vector<Item> m_items;
    std::set<std::pair<Key, int>> m_order;
    std::unordered_map<uint64_t, std::vector<int>> m_grid;
    std::vector<int> m_large; // live regions too large for the cells
    std::vector<int> m_live;
    std::vector<int> m_found; // the last search's regions
    double m_cell = 1;
    int64_t m_front = 0; // sequence numbers of regions put at the front count down
};

// The boxes of a region's edges, and the box of them all.
GeoBox edgeBoxes(const GeoRegion* r, std::vector<GeoBox>* boxes)
{
    GeoBox all{INFINITY, INFINITY, -INFINITY, -INFINITY};
    boxes->clear();
    for (GeoListNode* ln = r->loops->first; ln; ln = ln->next)
        for (GeoListNode* en = static_cast<GeoLoop*>(ln->data)->edges->first; en; en = en->next)
            if (const GeoCurve* c = static_cast<GeoEdge*>(en->data)->curve)
            {
                const GeoBox& b = c->box;
                boxes->push_back(b);
                all.xmin = std::fmin(all.xmin, b.xmin);
                all.ymin = std::fmin(all.ymin, b.ymin);
                all.xmax = std::fmax(all.xmax, b.xmax);
                all.ymax = std::fmax(all.ymax, b.ymax);
            }
    return all;
}

// Whether two regions of GeoRegionsUnion's list lie apart, so that their union is not kept:
// no edge of one comes near an edge of the other (closer than any step of a union reaches)
// and neither lies within the box of the other. Scratch vectors from the caller.
bool apart(const GeoRegion* r, const GeoRegion* s, std::vector<GeoBox> (&scratch)[2])
{
    if (!r || !s || !r->loops || !s->loops)
        return false;
    const double m = 4 * GeoTolP() + 1000 * GeoTolT();
    const GeoBox br = edgeBoxes(r, &scratch[0]), bs = edgeBoxes(s, &scratch[1]);
    const auto within = [m](const GeoBox& a, const GeoBox& b)
    { return a.xmin >= b.xmin - m && a.xmax <= b.xmax + m && a.ymin >= b.ymin - m && a.ymax <= b.ymax + m; };
    const auto valid = [](const GeoBox& b) {
        return b.xmin <= b.xmax && b.ymin <= b.ymax && b.xmax - b.xmin < INFINITY &&
               b.ymax - b.ymin < INFINITY;
    };
    if (!valid(br) || !valid(bs) || within(br, bs) || within(bs, br))
        return false;
    // the edges of each near the other's box; an edge box that is not a box tells nothing
    const auto nearBox = [m](const GeoBox& a, const GeoBox& b)
    { return a.xmin <= b.xmax + m && a.xmax >= b.xmin - m && a.ymin <= b.ymax + m && a.ymax >= b.ymin - m; };
    for (int k = 0; k < 2; ++k)
    {
        std::vector<GeoBox>& v = scratch[k];
        if (!std::all_of(v.begin(), v.end(), valid))
            return false;
        const GeoBox& other = k == 0 ? bs : br;
        v.erase(std::remove_if(v.begin(), v.end(), [&](const GeoBox& b) { return !nearBox(b, other); }),
                v.end());
    }
    constexpr size_t kMaxPairs = 4096;
    if (scratch[0].size() * scratch[1].size() > kMaxPairs)
        return false;
    for (const GeoBox& a : scratch[0])
        for (const GeoBox& b : scratch[1])
            if (nearBox(a, b))
                return false;
    return true;
}

} // namespace

GeoList* GeoRegionsUnion(GeoList* list, GeoList* regions, int32_t* status)
{
    if (status)
        *status = GEO_BOOLEAN_OK;
    GeoList* out = regions ? regions : GeoListNew();
    if (!out)
        setStatus(status, GEO_BOOLEAN_FAILED);
    if (!out || !list)
        return out;
    // line-only lists in one pass when every contact is exact
    if (GeoUnionLinesWhole(list, out))
        return out;
    UnionQueue queue(list);
    GeoListClear(list);
    // A union of two regions that gives three or more pieces puts them all back; it can
    // only come from degenerate input, so after as many of those as there were regions
    // the extra pieces go straight to the result instead of being merged again.
    int splitsLeft = int(queue.size());
    std::vector<Measure> measures;
    std::vector<GeoRegion*> pieces;
    RegionLog::Storage logStorage[2];
    PairScratch scratch;
    std::vector<GeoBox> boxes[2];
    while (queue.size() > 1)
    {
        const int r = queue.first();
        bool merged = false;
        for (int s : queue.touching(r))
        {
            // a union of regions apart from each other would not be kept
            if (apart(queue.region(r), queue.region(s), boxes))
                continue;
            int32_t one = GEO_BOOLEAN_OK;
            measures.clear();
            const bool inPlace = queue.inPlace(r) && queue.inPlace(s);
            GeoList* u =
                queueUnion(queue.region(r), queue.region(s), queue.measure(r), queue.measure(s), inPlace,
                           queue.boxesFresh(r), queue.boxesFresh(s), &one, &measures, logStorage, &scratch);
            const int count = GeoListCount(u);
            // a union that could not be worked out leaves both as they were, and says so
            setStatus(status, one);
            if (!u || one != GEO_BOOLEAN_OK || !unionKept(u))
            {
                GeoRegionListFree(u);
                continue;
            }
            GeoRegionFree(queue.take(r));
            GeoRegionFree(queue.take(s));
            const bool extraToResult = count > 2 && splitsLeft-- <= 0;
            pieces.clear();
            for (GeoListNode* p = u->first; p; p = p->next)
            {
                if (p != u->first && extraToResult)
                    GeoListAppend(out, p->data);
                else
                    pieces.push_back(static_cast<GeoRegion*>(p->data));
            }
            GeoListDelete(u);
            if (pieces.size() != size_t(count))
                measures.clear();
            queue.pushFront(pieces, measures);
            merged = true;
            break;
        }
        if (!merged)
            GeoListAppend(out, queue.take(r));
    }
    while (!queue.empty())
        GeoListAppend(out, queue.take(queue.first()));
    return out;
}

GeoList* GeoRegionUnionEach(const GeoRegion* a, const GeoList* B, GeoList* regions, int32_t* status)
{
    if (status)
        *status = GEO_BOOLEAN_OK;
    GeoList* out = regions ? regions : GeoListNew();
    if (!out)
        setStatus(status, GEO_BOOLEAN_FAILED);
    if (!out || !a)
        return out;
    // a piece left aside by one union (a disjoint one) can overlap a later region, so every
    // region goes into one list union
    GeoList* operands = GeoListNew();
    if (!operands)
        return out;
    if (GeoRegion* c = GeoRegionCopy(a))
        GeoListAppend(operands, c);
    if (GeoList* copies = copiesOf(B))
    {
        GeoListConcat(operands, copies);
        GeoListDelete(copies);
    }
    GeoRegionsUnion(operands, out, status);
    GeoRegionListFree(operands);
    return out;
}

GeoList* GeoRegionSubtract(const GeoRegion* a, const GeoList* B, GeoList* regions, int32_t* status)
{
    if (status)
        *status = GEO_BOOLEAN_OK;
    GeoList* out = regions ? regions : GeoListNew();
    if (!out)
        setStatus(status, GEO_BOOLEAN_FAILED);
    if (!out || !a)
        return out;
    GeoList* operands = copiesOf(B);
    int32_t one = GEO_BOOLEAN_OK;
    GeoList* united = GeoRegionsUnion(operands, nullptr, &one);
    setStatus(status, one);
    GeoListDelete(operands);
    if (!united || united->count == 0)
    {
        GeoRegionListFree(united);
        if (GeoRegion* c = GeoRegionCopy(a))
            GeoListAppend(out, c);
        return out;
    }
    GeoRegion* ca = GeoRegionCopy(a);
    if (!ca)
    {
        GeoRegionListFree(united);
        setStatus(status, GEO_BOOLEAN_FAILED);
        return out;
    }
    if (one == GEO_BOOLEAN_OK)
    {
        // The united regions do not overlap: taken together as one region with all their
        // outer loops first and then all their holes, they bound B, and a is cut once.
        GeoList* loops = GeoListNew();
        int outers = 0;
        if (loops)
        {
            for (int pass = 0; pass < 2; ++pass)
                for (GeoListNode* u = united->first; u; u = u->next)
                {
                    GeoList* own = static_cast<GeoRegion*>(u->data)->loops;
                    for (GeoListNode* ln = own->first; ln; ln = ln->next)
                        if ((ln == own->first) == (pass == 0) && GeoListAppend(loops, ln->data))
                        {
                            outers += pass == 0 ? 1 : 0;
                            ln->data = nullptr;
                        }
                }
            for (GeoListNode* u = united->first; u; u = u->next)
            {
                GeoList* own = static_cast<GeoRegion*>(u->data)->loops;
                // the loops not moved (none but on exhaustion) stay with their region
                for (GeoListNode* ln = own->first; ln;)
                {
                    GeoListNode* next = ln->next;
                    if (!ln->data)
                        GeoListRemoveNode(own, ln);
                    ln = next;
                }
            }
        }
        GeoRegion* all = loops ? GeoRegionNew(loops) : nullptr;
        int unmoved = 0;
        for (GeoListNode* u = united->first; u; u = u->next)
            unmoved += GeoListCount(static_cast<GeoRegion*>(u->data)->loops);
        const bool whole = all && unmoved == 0;
        if (all && whole)
        {
            GeoRegionListFree(united);
            pairOperationOwned(ca, all, outers, Op::Difference, out, status);
            return out;
        }
        // out of memory on the way: give the loops back and fail
        if (all)
            GeoRegionFree(all);
        else
            GeoListFree(loops, [](void* d) { GeoLoopFree(static_cast<GeoLoop*>(d)); });
        GeoRegionListFree(united);
        GeoRegionFree(ca);
        setStatus(status, GEO_BOOLEAN_FAILED);
        return out;
    }
    // pieces that may overlap: a minus each in turn
    GeoList* current = GeoListNew();
    if (current)
        GeoListAppend(current, ca);
    else
        GeoRegionFree(ca);
    for (GeoListNode* u = united ? united->first : nullptr; u && current && current->count > 0; u = u->next)
    {
        GeoList* next = GeoListNew();
        if (!next)
            break;
        // the pieces are ours: each is cut in place of a copy
        for (GeoListNode* p = current->first; p; p = p->next)
            pairOperationOn(static_cast<GeoRegion*>(p->data), static_cast<GeoRegion*>(u->data),
                            Op::Difference, next, status);
        GeoListDelete(current);
        current = next;
    }
    GeoRegionListFree(united);
    if (current)
    {
        GeoListConcat(out, current);
        GeoListDelete(current);
    }
    return out;
}
