// Small builders and owners for the loop and region tests.
#pragma once

#include "geokernel/GeoCrossing.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoLoopBuild.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoOffsetChains.h"
#include "geokernel/GeoRegion.h"
#include "geokernel/GeoTolerance.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace topo
{

struct LoopDeleter
{
    void operator()(GeoLoop* l) const { GeoLoopFree(l); }
};
using LoopPtr = std::unique_ptr<GeoLoop, LoopDeleter>;

struct RegionDeleter
{
    void operator()(GeoRegion* r) const { GeoRegionFree(r); }
};
using RegionPtr = std::unique_ptr<GeoRegion, RegionDeleter>;

struct CurveListDeleter
{
    void operator()(GeoList* l) const
    {
        GeoListFree(l, [](void* d) { GeoCurveFree(static_cast<GeoCurve*>(d)); });
    }
};
using CurveListPtr = std::unique_ptr<GeoList, CurveListDeleter>;

struct RegionListDeleter
{
    void operator()(GeoList* l) const { GeoRegionListFree(l); }
};
using RegionListPtr = std::unique_ptr<GeoList, RegionListDeleter>;

struct LoopListDeleter
{
    void operator()(GeoList* l) const
    {
        GeoListFree(l, [](void* d) { GeoLoopFree(static_cast<GeoLoop*>(d)); });
    }
};
using LoopListPtr = std::unique_ptr<GeoList, LoopListDeleter>;

// Offset chains: loops that carry crossing lists.
struct ChainListDeleter
{
    void operator()(GeoList* l) const
    {
        GeoListFree(l,
                    [](void* d)
                    {
                        auto* loop = static_cast<GeoLoop*>(d);
                        GeoLoopFreeCrossings(loop);
                        GeoLoopFree(loop);
                    });
    }
};
using ChainListPtr = std::unique_ptr<GeoList, ChainListDeleter>;

// Lines through the points in order; closed adds the closing line.
inline std::vector<GeoCurve*> polygonCurves(std::initializer_list<GeoPoint> pts, bool closed = true)
{
    std::vector<GeoPoint> p(pts);
    std::vector<GeoCurve*> out;
    const size_t n = p.size();
    for (size_t i = 0; i + 1 < n + (closed ? 1 : 0); ++i)
        out.push_back(GeoLineNew(p[i], p[(i + 1) % n]));
    return out;
}

inline GeoLoop* loopOf(const std::vector<GeoCurve*>& curves)
{
    GeoList* edges = GeoListNew();
    for (GeoCurve* c : curves)
        GeoListAppend(edges, GeoEdgeNew(nullptr, c, 1));
    return GeoLoopNew(nullptr, edges);
}

inline GeoLoop* polygonLoop(std::initializer_list<GeoPoint> pts, bool closed = true)
{
    return loopOf(polygonCurves(pts, closed));
}

// Axis-aligned square, counter-clockwise unless cw.
inline GeoLoop* squareLoop(double x, double y, double side, bool cw = false)
{
    if (cw)
        return polygonLoop({{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}});
    return polygonLoop({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
}

inline GeoList* curveList(const std::vector<GeoCurve*>& curves)
{
    GeoList* l = GeoListNew();
    for (GeoCurve* c : curves)
        GeoListAppend(l, c);
    return l;
}

// Total area of a list of regions.
inline double totalArea(const GeoList* regions)
{
    double a = 0;
    for (GeoListNode* n = regions ? regions->first : nullptr; n; n = n->next)
        a += GeoRegionArea(static_cast<GeoRegion*>(n->data)->loops);
    return a;
}

inline GeoEdge* edgeAt(const GeoLoop* loop, int i)
{
    GeoListNode* n = loop->edges->first;
    while (i-- > 0 && n)
        n = n->next;
    return n ? static_cast<GeoEdge*>(n->data) : nullptr;
}

// n points along a circle of radius n/2 (half of it when open), the radius disturbed by up
// to 1.5, simplified as the loop offset takes its source: its offsets cross themselves all
// along. The caller owns the loop.
inline GeoLoop* noisyCircleLoop(int n, unsigned seed, bool closed, bool clockwise = false)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> noise(-1.5, 1.5);
    const double sweep = (closed ? 2 : 1) * std::numbers::pi * (clockwise ? -1 : 1);
    std::vector<GeoPoint> pts;
    for (int i = 0; i < n; ++i)
    {
        const double a = sweep * i / n, r = n * 0.5 + noise(rng);
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    std::vector<GeoCurve*> curves;
    for (size_t i = 0; i + 1 < pts.size() + (closed ? 1 : 0); ++i)
        curves.push_back(GeoLineNew(pts[i], pts[(i + 1) % pts.size()]));
    GeoLoop* loop = loopOf(curves);
    GeoLoopUpdateClosed(loop);
    GeoLoopSimplify(loop, GeoTolP());
    return loop;
}

// The raw offset chains of a source at distance d to its right, as the loop offset makes
// them (before trimming); the caller owns the list.
inline GeoList* rawOffsetChains(const GeoLoop* source, double d)
{
    GeoList* working = GeoListNew();
    GeoList* edges = GeoOffsetCopyEdges(source, nullptr, working);
    GeoList* chains = edges ? GeoOffsetSplitChainsUnboxed(edges, source->closed, d, working) : nullptr;
    GeoListDelete(edges);
    if (chains)
        GeoOffsetChains(chains, d, 0, working);
    GeoListFree(working, GeoFree);
    return chains;
}

namespace detail
{
inline bool sameBits(double a, double b)
{
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}
} // namespace detail

// got and want bit for bit: closedness, box, and each edge's direction, convexity, corner
// and end points, with got's list linked both ways.
inline void expectLoopsBitForBit(const GeoLoop* got, const GeoLoop* want, const std::string& what)
{
    ASSERT_EQ(got->edges->count, want->edges->count) << what;
    EXPECT_EQ(got->closed, want->closed) << what;
    EXPECT_TRUE(
        detail::sameBits(got->box.xmin, want->box.xmin) && detail::sameBits(got->box.ymin, want->box.ymin) &&
        detail::sameBits(got->box.xmax, want->box.xmax) && detail::sameBits(got->box.ymax, want->box.ymax))
        << what;
    const GeoListNode* g = got->edges->first;
    const GeoListNode* w = want->edges->first;
    EXPECT_FALSE(g->prev) << what;
    const GeoListNode* gLast = nullptr;
    for (int i = 0; g && w; g = g->next, w = w->next, ++i)
    {
        const auto* a = static_cast<const GeoEdge*>(g->data);
        const auto* b = static_cast<const GeoEdge*>(w->data);
        EXPECT_EQ(g->prev, gLast) << what << " edge " << i;
        gLast = g;
        EXPECT_EQ(a->direction, b->direction) << what << " edge " << i;
        EXPECT_EQ(a->convexity, b->convexity) << what << " edge " << i;
        EXPECT_TRUE(detail::sameBits(a->corner[0], b->corner[0]) &&
                    detail::sameBits(a->corner[1], b->corner[1]))
            << what << " edge " << i << ": " << a->corner[0] << " against " << b->corner[0];
        GeoPoint as{}, ae{}, bs{}, be{};
        ASSERT_TRUE(GeoEdgeStartPoint(a, &as) && GeoEdgeEndPoint(a, &ae) && GeoEdgeStartPoint(b, &bs) &&
                    GeoEdgeEndPoint(b, &be))
            << what << " edge " << i;
        EXPECT_TRUE(detail::sameBits(as.x, bs.x) && detail::sameBits(as.y, bs.y) &&
                    detail::sameBits(ae.x, be.x) && detail::sameBits(ae.y, be.y))
            << what << " edge " << i;
    }
    EXPECT_EQ(gLast, got->edges->last) << what;
}

// The one-pass raw offset chains split at every concave joint while it lives.
struct ConcaveJointsSplit
{
    bool kept = geo_detail::g_trimConcaveJoints;
    ConcaveJointsSplit() { geo_detail::g_trimConcaveJoints = false; }
    ~ConcaveJointsSplit() { geo_detail::g_trimConcaveJoints = kept; }
    ConcaveJointsSplit(const ConcaveJointsSplit&) = delete;
    ConcaveJointsSplit& operator=(const ConcaveJointsSplit&) = delete;
};

} // namespace topo
