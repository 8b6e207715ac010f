// Checks that a region (or every region of a list) is well formed: every loop closed
// exactly, the outer loop counter-clockwise, the holes clockwise and inside it, and no
// edge crossing or overlapping another one; edges may meet only at their end points.
#pragma once

#include "geokernel/GeoCurve.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoIntersect.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoPointSide.h"
#include "geokernel/GeoRegion.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace topo
{

inline double pointGap(GeoPoint a, GeoPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Joints may be off by round-off of coordinates of the size of the region.
inline double jointTolerance(const GeoRegion* r)
{
    const GeoLoop* o = GeoRegionOuterLoop(r);
    double scale = 1;
    if (o)
        scale = std::max({scale, std::fabs(o->box.xmin), std::fabs(o->box.xmax), std::fabs(o->box.ymin),
                          std::fabs(o->box.ymax)});
    return std::max(GeoTolT(), 1e-12 * scale);
}

// Two lines that the intersection takes as overlapping (it does for lines nearly parallel
// within P) while an end of one along the other lies farther than T from it: a sliver
// between them is no overlap. Then they are checked for a crossing away from their ends
// (written to fault) and the answer is true.
template <class Item>
bool linesApart(const Item& x, const Item& y, const GeoList* hits, double tol, std::ostringstream* fault)
{
    if (x.edge->curve->type != GEO_LINE || y.edge->curve->type != GEO_LINE)
        return false;
    bool overlap = false;
    for (const GeoListNode* h = hits->first; h; h = h->next)
        overlap |= static_cast<const GeoIntersection*>(h->data)->kind < 0;
    const GeoPoint dx = GeoVectorSub(x.e, x.s), dy = GeoVectorSub(y.e, y.s);
    const double lx = GeoVectorLength(dx), ly = GeoVectorLength(dy);
    if (!overlap || !(lx > tol) || !(ly > tol))
        return false;
    // signed distances of each line's ends from the other line, and where they project on it
    const GeoPoint xe[2] = {x.s, x.e}, ye[2] = {y.s, y.e};
    double sx[2], sy[2];
    bool apart = false;
    for (int k = 0; k < 2; ++k)
    {
        sx[k] = GeoVectorCross(dy, GeoVectorSub(xe[k], y.s)) / ly;
        sy[k] = GeoVectorCross(dx, GeoVectorSub(ye[k], x.s)) / lx;
        const double ux = GeoVectorDot(GeoVectorSub(xe[k], y.s), dy) / (ly * ly);
        const double uy = GeoVectorDot(GeoVectorSub(ye[k], x.s), dx) / (lx * lx);
        // over the span the intersection takes an end to lie on (T in parameter)
        const double T = GeoTolT();
        apart |= ux >= -T && ux <= 1 + T && std::fabs(sx[k]) > tol;
        apart |= uy >= -T && uy <= 1 + T && std::fabs(sy[k]) > tol;
    }
    if (!apart)
        return false;
    if (sx[0] * sx[1] < 0 && sy[0] * sy[1] < 0 && std::fabs(sx[0]) > tol && std::fabs(sx[1]) > tol &&
        std::fabs(sy[0]) > tol && std::fabs(sy[1]) > tol)
    {
        const double t = sx[0] / (sx[0] - sx[1]);
        *fault << "edges cross at " << x.s.x + t * dx.x << " " << x.s.y + t * dx.y << " (loops " << x.loop
               << ", " << y.loop << ")";
    }
    return true;
}

inline ::testing::AssertionResult regionValid(const GeoRegion* r)
{
    if (!r || !r->loops || r->loops->count == 0)
        return ::testing::AssertionFailure() << "no loops";
    const double tol = jointTolerance(r);
    struct Item
    {
        const GeoEdge* edge;
        int loop;
        GeoPoint s, e;
        size_t first = 0, count = 0; // the loop's items
    };
    std::vector<Item> items;
    int li = 0;
    for (GeoListNode* ln = r->loops->first; ln; ln = ln->next, ++li)
    {
        const auto* loop = static_cast<const GeoLoop*>(ln->data);
        if (!loop || !loop->edges || loop->edges->count == 0)
            return ::testing::AssertionFailure() << "loop " << li << " has no edges";
        const size_t first = items.size();
        for (GeoListNode* en = loop->edges->first; en; en = en->next)
        {
            const auto* e = static_cast<const GeoEdge*>(en->data);
            Item it{e, li, {}, {}, first, 0};
            if (!e->curve || !GeoEdgeStartPoint(e, &it.s) || !GeoEdgeEndPoint(e, &it.e))
                return ::testing::AssertionFailure() << "loop " << li << " has an edge without a curve";
            items.push_back(it);
        }
        for (size_t i = first; i < items.size(); ++i)
            items[i].count = items.size() - first;
        for (size_t i = first; i < items.size(); ++i)
        {
            const size_t j = i + 1 < items.size() ? i + 1 : first;
            const double gap = pointGap(items[i].e, items[j].s);
            if (gap > tol)
                return ::testing::AssertionFailure()
                       << "loop " << li << " open by " << gap << " after edge " << (i - first);
        }
        const double area = GeoLoopArea(loop);
        double length = 0;
        for (size_t i = first; i < items.size(); ++i)
            length += GeoCurveLength(items[i].edge->curve);
        if (std::fabs(area) <= 1e-3 * GeoTolT() * length)
            return ::testing::AssertionFailure() << "loop " << li << " has no area (" << area << ")";
        if (li == 0 && !(area > 0))
            return ::testing::AssertionFailure() << "outer loop not counter-clockwise (area " << area << ")";
        if (li > 0 && !(area < 0))
            return ::testing::AssertionFailure() << "hole " << li << " not clockwise (area " << area << ")";
        if (li > 0)
        {
            GeoPoint p;
            if (!GeoLoopSamplePoint(loop, &p, nullptr) ||
                GeoLoopSide(GeoRegionOuterLoop(r), p) == GEO_SIDE_OUTSIDE)
                return ::testing::AssertionFailure() << "hole " << li << " outside the outer loop";
        }
    }
    // no two edges meet except at end points
    GeoList* hits = GeoListNew();
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b)
              { return items[a].edge->curve->box.xmin < items[b].edge->curve->box.xmin; });
    const auto atEnd = [&](const Item& it, GeoPoint p)
    { return pointGap(it.s, p) <= tol || pointGap(it.e, p) <= tol; };
    // A loop's vertex k on the inside of the edge y (at parameter q of its curve) touches
    // it when the loop stays on one side there: the middles of its two edges at the vertex
    // do not lie on both sides of y's tangent.
    const auto touches = [&](size_t k, GeoPoint p, const Item& y, GeoParam q)
    {
        const Item& x = items[k];
        GeoPoint d;
        if (!GeoCurveTangentAtParam(y.edge->curve, &q, &d))
            return false;
        const bool atStart = pointGap(x.s, p) <= tol;
        const size_t at = k - x.first;
        const Item& n = items[x.first + (atStart ? (at + x.count - 1) % x.count : (at + 1) % x.count)];
        GeoPoint far1, far2;
        if (!GeoEdgeMidPoint(x.edge, &far1) || !GeoEdgeMidPoint(n.edge, &far2))
            return false;
        const double s1 = GeoVectorCross(d, GeoVectorSub(far1, p)),
                     s2 = GeoVectorCross(d, GeoVectorSub(far2, p));
        return !(s1 * s2 < 0);
    };
    std::ostringstream fault;
    for (size_t a = 0; a < order.size() && fault.str().empty(); ++a)
    {
        const Item& x = items[order[a]];
        const GeoBox& bx = x.edge->curve->box;
        for (size_t b = a + 1; b < order.size() && fault.str().empty(); ++b)
        {
            const Item& y = items[order[b]];
            const GeoBox& by = y.edge->curve->box;
            if (by.xmin > bx.xmax + tol)
                break;
            if (by.ymin > bx.ymax + tol || by.ymax < bx.ymin - tol)
                continue;
            GeoListClear(hits);
            GeoCurvesIntersect(x.edge->curve, y.edge->curve, hits);
            const bool apart = linesApart(x, y, hits, tol, &fault);
            for (GeoListNode* h = apart ? nullptr : hits->first; h; h = h->next)
            {
                const auto* i = static_cast<const GeoIntersection*>(h->data);
                if (i->kind < 0 && pointGap(x.s, x.e) > tol && pointGap(y.s, y.e) > tol)
                {
                    // an overlap of more than a point
                    bool point = atEnd(x, i->point) && atEnd(y, i->point);
                    if (!point)
                    {
                        fault << "edges overlap at " << i->point.x << " " << i->point.y << " (loops "
                              << x.loop << ", " << y.loop << ")";
                        break;
                    }
                }
                // curves that touch with an even multiplicity stay on their sides
                if (i->kind >= 2 && i->kind % 2 == 0)
                    continue;
                const bool xEnd = atEnd(x, i->point), yEnd = atEnd(y, i->point);
                if (i->kind >= 0 && xEnd != yEnd &&
                    (xEnd ? touches(order[a], i->point, y, i->param2)
                          : touches(order[b], i->point, x, i->param1)))
                    continue;
                if (!xEnd || !yEnd)
                {
                    fault << "edges cross at " << i->point.x << " " << i->point.y << " (loops " << x.loop
                          << ", " << y.loop << ")";
                    break;
                }
            }
            for (GeoListNode* h = hits->first; h; h = h->next)
                GeoFree(h->data);
        }
    }
    GeoListClear(hits);
    GeoListDelete(hits);
    if (!fault.str().empty())
        return ::testing::AssertionFailure() << fault.str();
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult regionsValid(const GeoList* regions)
{
    int i = 0;
    for (GeoListNode* n = regions ? regions->first : nullptr; n; n = n->next, ++i)
    {
        ::testing::AssertionResult r = regionValid(static_cast<const GeoRegion*>(n->data));
        if (!r)
            return ::testing::AssertionFailure() << "region " << i << ": " << r.message();
    }
    return ::testing::AssertionSuccess();
}

} // namespace topo
