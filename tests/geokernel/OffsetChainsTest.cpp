// Raw offset chains: the ways the chain stage takes through its common cases agree with the
// general ones (joint classification, arc and line boxes) and a failed chain still has every
// later chain chained again.
#include "TopologyHelpers.h"

#include "geokernel/GeoBernstein.h"
#include "geokernel/GeoBulgeBox.h"
#include "geokernel/GeoConvexity.h"
#include "geokernel/GeoLoopOffset.h"
#include "geokernel/GeoOffsetChains.h"
#include "geokernel/GeoTolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

using namespace topo;

namespace
{

class OffsetChains : public ::testing::Test
{
protected:
    GeoToleranceScope restore{1e-6, 10000};
};

bool sameBits(const GeoBox& a, const GeoBox& b)
{
    return std::memcmp(&a, &b, sizeof(GeoBox)) == 0;
}

struct EdgeDeleter
{
    void operator()(GeoEdge* e) const { GeoEdgeFree(e); }
};
using EdgePtr = std::unique_ptr<GeoEdge, EdgeDeleter>;

TEST_F(OffsetChains, GivenTangentsClassifyAsTheEdgesDo)
{
    struct Case
    {
        const char* name;
        GeoCurve* (*a)();
        int da;
        GeoCurve* (*b)();
        int db;
    };
    const Case cases[] = {
        {"left turn",
         [] {
             return GeoLineNew({0, 0}, {1, 0});
         },
         1,
         [] {
             return GeoLineNew({1, 0}, {1, 1});
         },
         1},
        {"right turn",
         [] {
             return GeoLineNew({0, 0}, {1, 0});
         },
         1,
         [] {
             return GeoLineNew({1, 0}, {1, -1});
         },
         1},
        {"straight on",
         [] {
             return GeoLineNew({0, 0}, {1, 0});
         },
         1,
         [] {
             return GeoLineNew({1, 0}, {2, 0});
         },
         1},
        {"below the threshold",
         [] {
             return GeoLineNew({0, 0}, {1, 0});
         },
         1,
         [] {
             return GeoLineNew({1, 0}, {2, 1e-4});
         },
         1},
        {"reversed edges",
         [] {
             return GeoLineNew({1, 0}, {0, 0});
         },
         -1,
         [] {
             return GeoLineNew({1, 1}, {1, 0});
         },
         -1},
        {"turning back on a line",
         [] {
             return GeoLineNew({0, 0}, {1, 0});
         },
         1,
         [] {
             return GeoLineNew({1, 0}, {0, 0});
         },
         1},
        {"turning back into an arc",
         [] {
             return GeoLineNew({0, 0}, {1, 0});
         },
         1,
         [] {
             return GeoArcFromStartTangentEnd({1, 0}, {-1, 0}, {0, 1});
         },
         1},
        {"arc into a line",
         [] {
             return GeoArcFromStartTangentEnd({0, 0}, {1, 0}, {1, 1});
         },
         1,
         [] {
             return GeoLineNew({1, 1}, {1, 2});
         },
         1},
        {"corner curve",
         [] {
             return GeoCornerNew({1, 0}, {1, 0}, {0, 1});
         },
         1,
         [] {
             return GeoLineNew({1, 0}, {1, 1});
         },
         1},
        {"zero-length line",
         [] {
             return GeoLineNew({1, 0}, {1, 0});
         },
         1,
         [] {
             return GeoLineNew({1, 0}, {1, 1});
         },
         1},
    };
    for (const Case& c : cases)
    {
        EdgePtr a(GeoEdgeNew(nullptr, c.a(), c.da)), b(GeoEdgeNew(nullptr, c.b(), c.db));
        ASSERT_TRUE(a && b && a->curve && b->curve) << c.name;
        const int want = GeoEdgeConvexity(a.get(), b.get(), nullptr, nullptr);
        a->convexity = 99;
        GeoPoint ta{0, 0}, tb{0, 0};
        GeoEdgeEndTangent(a.get(), &ta);
        GeoEdgeStartTangent(b.get(), &tb);
        EXPECT_EQ(GeoEdgeConvexityGiven(a.get(), b.get(), ta, tb), want) << c.name;
        EXPECT_EQ(a->convexity, want) << c.name;
    }
}

TEST_F(OffsetChains, FreshArcBoxesHoldTheArcAndMatchARecomputedBox)
{
    std::mt19937 rng(20261219);
    std::uniform_real_distribution<double> coord(-50, 50), bulge(-3, 3);
    const double special[] = {1, -1, 1e-3, -1e-3, 0.5, 2.5};
    for (int i = 0; i < 400; ++i)
    {
        const GeoPoint p{coord(rng), coord(rng)}, q{coord(rng), coord(rng)};
        const double b = i < 6 ? special[i] : bulge(rng);
        for (const bool inPlace : {false, true})
        {
            GeoCurve* c = inPlace ? GeoCornerNew(p, {1, 0}, {0, 1}) : GeoArcFromBulge(p, q, b);
            ASSERT_NE(c, nullptr);
            if (inPlace)
            {
                ASSERT_TRUE(GeoCurveSetArcFromBulge(c, p, q, b));
            }
            const GeoBox made = c->box;
            ASSERT_TRUE(GeoCurveUpdateBox(c));
            EXPECT_TRUE(sameBits(made, c->box)) << "bulge " << b;
            // every point of the arc inside, every side touched
            double near[4] = {1e300, 1e300, 1e300, 1e300};
            for (int k = 0; k <= 2000; ++k)
            {
                GeoParam t{k / 2000.0, 0, 0};
                GeoPoint s{};
                ASSERT_TRUE(GeoCurvePointAtParam(c, &t, &s));
                EXPECT_GE(s.x, made.xmin - 1e-9);
                EXPECT_LE(s.x, made.xmax + 1e-9);
                EXPECT_GE(s.y, made.ymin - 1e-9);
                EXPECT_LE(s.y, made.ymax + 1e-9);
                near[0] = std::fmin(near[0], s.x - made.xmin);
                near[1] = std::fmin(near[1], made.xmax - s.x);
                near[2] = std::fmin(near[2], s.y - made.ymin);
                near[3] = std::fmin(near[3], made.ymax - s.y);
            }
            const double r = std::hypot(q.x - p.x, q.y - p.y) * (b * b + 1) / (4 * std::fabs(b));
            for (double gap : near)
                EXPECT_LE(gap, 1e-5 * r + 1e-9) << "bulge " << b;
            GeoCurveFree(c);
        }
    }
}

TEST_F(OffsetChains, MovedLinesKeepTheBoxOfTheirRange)
{
    // Trimmed and whole lines moved by the translate: the box is that of the range moved.
    struct Case
    {
        GeoPoint p, q;
        double t0, t1;
    };
    const Case cases[] = {{{0, 0}, {10, 5}, 0, 1},
                          {{3, -2}, {-7, 4}, 0, 1},
                          {{1, 1}, {1, 9}, 0.25, 0.75},
                          {{-4, 2}, {6, 2}, 0.5, 1}};
    for (const Case& c : cases)
    {
        GeoCurve* l = GeoLineNew(c.p, c.q);
        ASSERT_NE(l, nullptr);
        GeoParamSet(c.t0, 1, 0, &l->start);
        GeoParamSet(c.t1, 2, 0, &l->end);
        ASSERT_TRUE(GeoCurveTranslate(l, {2, -3}));
        const GeoPoint a{c.p.x + 2 + c.t0 * (c.q.x - c.p.x), c.p.y - 3 + c.t0 * (c.q.y - c.p.y)};
        const GeoPoint b{c.p.x + 2 + c.t1 * (c.q.x - c.p.x), c.p.y - 3 + c.t1 * (c.q.y - c.p.y)};
        EXPECT_NEAR(l->box.xmin, std::fmin(a.x, b.x), 1e-12);
        EXPECT_NEAR(l->box.xmax, std::fmax(a.x, b.x), 1e-12);
        EXPECT_NEAR(l->box.ymin, std::fmin(a.y, b.y), 1e-12);
        EXPECT_NEAR(l->box.ymax, std::fmax(a.y, b.y), 1e-12);
        GeoCurveFree(l);
    }
}

struct RecordListDeleter
{
    void operator()(GeoList* l) const { GeoListFree(l, GeoFree); }
};

GeoLoop* chainOf(std::initializer_list<GeoCurve*> curves)
{
    GeoList* edges = GeoListNew();
    for (GeoCurve* c : curves)
        GeoListAppend(edges, GeoEdgeNew(nullptr, c, 1));
    return GeoLoopNew(nullptr, edges);
}

TEST_F(OffsetChains, ChainsAfterAFailedOneAreChainedAgain)
{
    // Two lines meeting at a turn below the tangent threshold: their offsets by 100 leave a
    // gap of 0.015, above P (0.01) and below the gap that is closed (0.019). Alone they stay one chain (the
    // gap closed); after a chain whose edge has no offset (a straight arc of no length) every chain is
    // chained again by proximity and the two lines become chains of their own.
    for (const bool failing : {false, true})
    {
        ChainListPtr chains(GeoListNew());
        if (failing)
            GeoListAppend(chains.get(), chainOf({GeoArcFromBulge({-10, 0}, {-10, 0}, 0)}));
        GeoListAppend(chains.get(), chainOf({GeoLineNew({10, 0}, {20, 0}),
                                             GeoLineNew({20, 0}, {30, 10 * std::tan(1.5e-4)})}));
        GeoOffsetChains(chains.get(), 100, 0, nullptr);
        int edges = 0;
        for (GeoListNode* n = chains->first; n; n = n->next)
            edges += GeoListCount(static_cast<GeoLoop*>(n->data)->edges);
        EXPECT_EQ(edges, 2) << failing;
        EXPECT_EQ(GeoListCount(chains.get()), failing ? 2 : 1) << failing;
        // the lines lie at the distance either way
        auto* last = static_cast<GeoLoop*>(chains->last->data);
        auto* line = static_cast<GeoEdge*>(last->edges->last->data);
        GeoPoint e{};
        ASSERT_TRUE(GeoEdgeEndPoint(line, &e));
        EXPECT_NEAR(e.x, 30 + 100 * std::sin(1.5e-4), 1e-9);
        EXPECT_NEAR(e.y, 10 * std::tan(1.5e-4) - 100 * std::cos(1.5e-4), 1e-9);
    }
}

} // namespace

TEST_F(OffsetChains, ChainBoxesAndClosednessAreThoseOfTheFinishedChains)
{
    // After the gaps are closed every chain's box and closedness are what the loop
    // functions give it. The first polygon's start vertex turns by 1.5e-4, below the
    // tangent threshold: the gap its offsets leave there is closed last, on the first edge.
    const double a = 10 * std::tan(1.5e-4);
    std::vector<LoopPtr> sources;
    sources.emplace_back(polygonLoop({{0, 0}, {10, 0}, {10, 10}, {-10, 10}, {-10, a}}));
    sources.emplace_back(polygonLoop({{0, 0}, {10, 0}, {10, 10}, {5, 3}, {0, 10}}));
    sources.emplace_back(polygonLoop({{0, 0}, {10, 0}, {10, 10}, {5, 3}, {0, 10}}, false));
    for (const double d : {0.5, 100.0})
        for (const LoopPtr& s : sources)
        {
            std::unique_ptr<GeoList, RecordListDeleter> working(GeoListNew());
            GeoList* edges = GeoOffsetCopyEdges(s.get(), nullptr, working.get());
            ASSERT_NE(edges, nullptr);
            ChainListPtr chains(GeoOffsetSplitChainsUnboxed(edges, s->closed, d, working.get()));
            GeoListDelete(edges);
            ASSERT_NE(chains, nullptr);
            GeoOffsetChains(chains.get(), d, 0, working.get());
            for (GeoListNode* n = chains->first; n; n = n->next)
            {
                auto* chain = static_cast<GeoLoop*>(n->data);
                const GeoBox box = chain->box;
                const bool closed = chain->closed;
                GeoLoopUpdateBox(chain);
                GeoLoopUpdateClosed(chain);
                EXPECT_TRUE(sameBits(box, chain->box)) << d;
                EXPECT_EQ(closed, chain->closed != 0) << d;
            }
        }
}

namespace
{

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameBits(GeoPoint a, GeoPoint b)
{
    return sameBits(a.x, b.x) && sameBits(a.y, b.y);
}

bool sameParam(const GeoParam& a, const GeoParam& b)
{
    return sameBits(a.t, b.t) && a.index == b.index && a.spare == b.spare;
}

// The curve records field by field (padding aside).
bool sameCurve(const GeoCurve* a, const GeoCurve* b)
{
    if (a->type != b->type || !sameBits(a->box, b->box) || !sameParam(a->start, b->start) ||
        !sameParam(a->end, b->end) || a->user != b->user || !a->data != !b->data)
        return false;
    if (!a->data)
        return true;
    switch (a->type)
    {
    case GEO_LINE:
    {
        const auto *p = static_cast<const GeoLineData*>(a->data),
                   *q = static_cast<const GeoLineData*>(b->data);
        return sameBits(p->p1, q->p1) && sameBits(p->p2, q->p2);
    }
    case GEO_ARC:
    {
        const auto *p = static_cast<const GeoArcData*>(a->data), *q = static_cast<const GeoArcData*>(b->data);
        return sameBits(p->p1, q->p1) && sameBits(p->p2, q->p2) && sameBits(p->bulge, q->bulge) &&
               p->degenerate == q->degenerate;
    }
    case GEO_CORNER:
    {
        const auto *p = static_cast<const GeoCornerData*>(a->data),
                   *q = static_cast<const GeoCornerData*>(b->data);
        return sameBits(p->point, q->point) && sameBits(p->tangentIn, q->tangentIn) &&
               sameBits(p->tangentOut, q->tangentOut);
    }
    default:
        return false;
    }
}

// Chains of the three stages one after the other.
GeoList* stagedChains(const GeoLoop* s, double d, int style)
{
    std::unique_ptr<GeoList, RecordListDeleter> working(GeoListNew());
    GeoList* edges = GeoOffsetCopyEdges(s, nullptr, working.get());
    GeoList* chains = edges ? GeoOffsetSplitChainsUnboxed(edges, s->closed, d, working.get()) : nullptr;
    GeoListDelete(edges);
    if (chains)
        GeoOffsetChains(chains, d, style, working.get());
    EXPECT_EQ(GeoListCount(working.get()), 0);
    return chains;
}

// Chain by chain and edge by edge, every field to the bit; the number of edges compared.
int expectSameChains(const GeoList* a, const GeoList* b)
{
    EXPECT_EQ(GeoListCount(a), GeoListCount(b));
    int edges = 0;
    for (GeoListNode *m = a->first, *n = b->first; m && n; m = m->next, n = n->next)
    {
        const auto *p = static_cast<const GeoLoop*>(m->data), *q = static_cast<const GeoLoop*>(n->data);
        EXPECT_EQ(p->closed, q->closed);
        EXPECT_TRUE(sameBits(p->box, q->box));
        EXPECT_EQ(p->flags, q->flags);
        EXPECT_EQ(p->region, q->region);
        EXPECT_EQ(p->crossings, q->crossings);
        EXPECT_EQ(!p->origin, !q->origin);
        EXPECT_EQ(GeoListCount(p->edges), GeoListCount(q->edges));
        for (GeoListNode *x = p->edges->first, *y = q->edges->first; x && y; x = x->next, y = y->next)
        {
            const auto *e = static_cast<const GeoEdge*>(x->data), *f = static_cast<const GeoEdge*>(y->data);
            EXPECT_EQ(e->loop, p);
            EXPECT_EQ(f->loop, q);
            EXPECT_EQ(e->origin, f->origin);
            EXPECT_EQ(e->linked, f->linked);
            EXPECT_EQ(e->direction, f->direction);
            EXPECT_EQ(e->flags, f->flags);
            EXPECT_EQ(e->convexity, f->convexity);
            EXPECT_TRUE(sameBits(e->corner[0], f->corner[0]) && sameBits(e->corner[1], f->corner[1]));
            if (!sameCurve(e->curve, f->curve))
            {
                ADD_FAILURE() << "curves differ at edge " << edges;
                return edges;
            }
            ++edges;
        }
    }
    return edges;
}

GeoLoop* noisyLoop(int n, unsigned seed, bool closed, bool clockwise)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> noise(-1.5, 1.5);
    std::vector<GeoCurve*> curves;
    std::vector<GeoPoint> pts;
    const double sweep = (closed ? 2 : 1) * 3.141592653589793 * (clockwise ? -1 : 1);
    for (int i = 0; i < n; ++i)
    {
        const double a = sweep * i / n, r = n * 0.5 + noise(rng);
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    for (size_t i = 0; i + 1 < pts.size() + (closed ? 1 : 0); ++i)
        curves.push_back(GeoLineNew(pts[i], pts[(i + 1) % pts.size()]));
    GeoLoop* loop = loopOf(curves);
    GeoLoopUpdateClosed(loop);
    return loop;
}

// A 10 x 10 square with its corners rounded to r, counter-clockwise unless cw.
GeoLoop* roundedSquare(double r, bool cw)
{
    LoopPtr l(loopOf({
        GeoLineNew({r, 0}, {10 - r, 0}),
        GeoArcFromStartTangentEnd({10 - r, 0}, {1, 0}, {10, r}),
        GeoLineNew({10, r}, {10, 10 - r}),
        GeoArcFromStartTangentEnd({10, 10 - r}, {0, 1}, {10 - r, 10}),
        GeoLineNew({10 - r, 10}, {r, 10}),
        GeoArcFromStartTangentEnd({r, 10}, {-1, 0}, {0, 10 - r}),
        GeoLineNew({0, 10 - r}, {0, r}),
        GeoArcFromStartTangentEnd({0, r}, {0, -1}, {r, 0}),
    }));
    if (cw)
        GeoLoopReverse(l.get());
    return l.release();
}

// Polygons whose first vertex turns below the tangent threshold, concave, convex; corner
// arcs with no offset inward (the chains made again); open paths with their caps; noisy
// outlines.
std::vector<LoopPtr> chainSources()
{
    const double a = 10 * std::tan(1.5e-4);
    std::vector<LoopPtr> sources;
    sources.emplace_back(polygonLoop({{0, 0}, {10, 0}, {10, 10}, {-10, 10}, {-10, a}}));
    sources.emplace_back(polygonLoop({{0, 0}, {10, 0}, {10, 10}, {5, 3}, {0, 10}}));
    sources.emplace_back(polygonLoop({{5, 3}, {0, 10}, {0, 0}, {10, 0}, {10, 10}}));
    sources.emplace_back(polygonLoop({{0, 0}, {10, 0}, {10, 10}, {5, 3}, {0, 10}}, false));
    sources.emplace_back(polygonLoop({{0, 0}, {10, 0}}, false));
    // a line of no length, whose copy is not offset where it lies
    sources.emplace_back(polygonLoop({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}}));
    sources.emplace_back(squareLoop(0, 0, 10, true));
    sources.emplace_back(roundedSquare(0.5, false));
    sources.emplace_back(roundedSquare(0.5, true));
    for (const bool closed : {true, false})
        for (const bool cw : {false, true})
            sources.emplace_back(noisyLoop(closed ? 400 : 150, cw ? 7 : 8, closed, cw));
    return sources;
}

} // namespace

TEST_F(OffsetChains, ChainsOffsetAsTheyAreSplitAreThoseOfTheStages)
{
    // The one-pass form classifies the closing joint before the first chain is offset; split
    // at every concave joint, the chains must be the very ones the three stages give.
    ConcaveJointsSplit split;
    for (const LoopPtr& s : chainSources())
        for (const double d : {0.5, 1.0, 5.0, 100.0})
            for (const int style : {0, 1, 2})
            {
                SCOPED_TRACE(testing::Message() << "edges " << GeoListCount(s->edges) << " closed "
                                                << int(s->closed) << " d " << d << " style " << style);
                ChainListPtr staged(stagedChains(s.get(), d, style));
                ChainListPtr onePass(GeoOffsetRawChains(s.get(), d, style));
                ASSERT_NE(staged, nullptr);
                ASSERT_NE(onePass, nullptr);
                EXPECT_GT(expectSameChains(staged.get(), onePass.get()), 0);
            }
}

namespace
{

// p on the segment from a to b, within tol across and along it.
bool onSegment(GeoPoint p, GeoPoint a, GeoPoint b, double tol)
{
    const GeoPoint u{b.x - a.x, b.y - a.y};
    const double l = std::hypot(u.x, u.y);
    const double along = ((p.x - a.x) * u.x + (p.y - a.y) * u.y) / l;
    const double across = ((p.y - a.y) * u.x - (p.x - a.x) * u.y) / l;
    return std::fabs(across) <= tol && along >= -tol && along <= l + tol;
}

GeoPoint startOf(const GeoEdge* e)
{
    GeoPoint p{};
    EXPECT_TRUE(GeoEdgeStartPoint(e, &p));
    return p;
}

GeoPoint endOf(const GeoEdge* e)
{
    GeoPoint p{};
    EXPECT_TRUE(GeoEdgeEndPoint(e, &p));
    return p;
}

// Every trimmed chain is a run of the split chains, in order, edge for edge: the same edges
// but where one split chain ends and the next starts, whose two lines are cut back along
// themselves to one point, met to the bit. Its box and closedness are those worked out
// anew. The number of trimmed joints.
int expectRunsOfSplitChains(const GeoList* trimmed, const GeoList* split)
{
    int joints = 0;
    const GeoListNode* sn = split->first;
    for (const GeoListNode* tn = trimmed->first; tn; tn = tn->next)
    {
        auto* chain = static_cast<GeoLoop*>(tn->data);
        const GeoListNode* e = chain->edges->first;
        for (bool firstRun = true; e; firstRun = false)
        {
            if (!sn)
            {
                ADD_FAILURE() << "more trimmed edges than split ones";
                return joints;
            }
            const auto* run = static_cast<const GeoLoop*>(sn->data);
            if (!firstRun)
            {
                // the trimmed joint
                const auto* a = static_cast<const GeoEdge*>(e->prev->data);
                const auto* b = static_cast<const GeoEdge*>(e->data);
                EXPECT_TRUE(sameBits(endOf(a), startOf(b))) << "joint " << joints;
                EXPECT_EQ(a->curve->type, GEO_LINE);
                EXPECT_EQ(b->curve->type, GEO_LINE);
                ++joints;
            }
            for (const GeoListNode* f = run->edges->first; f; f = f->next, e = e ? e->next : nullptr)
            {
                if (!e)
                {
                    ADD_FAILURE() << "a trimmed chain ends inside a split one";
                    return joints;
                }
                const auto* te = static_cast<const GeoEdge*>(e->data);
                const auto* se = static_cast<const GeoEdge*>(f->data);
                EXPECT_EQ(te->origin, se->origin);
                EXPECT_EQ(te->direction, se->direction);
                EXPECT_EQ(te->flags, se->flags);
                if (sameCurve(te->curve, se->curve))
                    continue;
                // a line cut back at either end of the run
                EXPECT_TRUE(f == run->edges->first || f == run->edges->last);
                if (te->curve->type != GEO_LINE)
                {
                    ADD_FAILURE() << "a curve changed that is no line";
                    continue;
                }
                const GeoPoint s0 = startOf(se), s1 = endOf(se), t0 = startOf(te), t1 = endOf(te);
                const double tol = 1e-9 * (1 + std::fabs(s0.x) + std::fabs(s0.y));
                EXPECT_TRUE(onSegment(t0, s0, s1, tol) && onSegment(t1, s0, s1, tol));
                EXPECT_TRUE(sameBits(t0, s0) || f == run->edges->first);
                EXPECT_TRUE(sameBits(t1, s1) || f == run->edges->last);
                EXPECT_GT((t1.x - t0.x) * (s1.x - s0.x) + (t1.y - t0.y) * (s1.y - s0.y), 0);
            }
            sn = sn->next;
        }
        const GeoBox box = chain->box;
        const bool closed = chain->closed;
        GeoLoopUpdateBox(chain);
        GeoLoopUpdateClosed(chain);
        EXPECT_TRUE(sameBits(box, chain->box));
        EXPECT_EQ(closed, chain->closed);
    }
    EXPECT_EQ(sn, nullptr) << "split chains left over";
    return joints;
}

// Every edge's box is the one its curve would get afresh, to the bit.
void expectFreshEdgeBoxes(const GeoList* chains)
{
    for (const GeoListNode* n = chains->first; n; n = n->next)
        for (const GeoListNode* e = static_cast<const GeoLoop*>(n->data)->edges->first; e; e = e->next)
        {
            const GeoCurve* c = static_cast<const GeoEdge*>(e->data)->curve;
            GeoCurve* fresh = GeoCurveCopy(c);
            ASSERT_NE(fresh, nullptr);
            ASSERT_TRUE(GeoCurveUpdateBox(fresh));
            EXPECT_TRUE(sameBits(c->box, fresh->box)) << "curve type " << c->type;
            GeoCurveFree(fresh);
        }
}

} // namespace

TEST_F(OffsetChains, TrimmedConcaveJointsRunTheChainOnThroughTheCrossing)
{
    std::vector<LoopPtr> sources = chainSources();
    // concave joints only, with a closing one; an L at each of its start vertices, whose
    // one concave joint is the closing one at one of them
    sources.emplace_back(squareLoop(0, 0, 10, true));
    const GeoPoint l[] = {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}};
    for (int k = 0; k < 6; ++k)
        sources.emplace_back(polygonLoop(
            {l[k], l[(k + 1) % 6], l[(k + 2) % 6], l[(k + 3) % 6], l[(k + 4) % 6], l[(k + 5) % 6]}));
    int joints = 0;
    for (const LoopPtr& s : sources)
        for (const double d : {0.5, 1.0, 5.0, 100.0})
            for (const int style : {0, 1, 2})
            {
                SCOPED_TRACE(testing::Message() << "edges " << GeoListCount(s->edges) << " closed "
                                                << int(s->closed) << " d " << d << " style " << style);
                ChainListPtr trimmed(GeoOffsetRawChains(s.get(), d, style));
                ChainListPtr split;
                {
                    ConcaveJointsSplit splitting;
                    split.reset(GeoOffsetRawChains(s.get(), d, style));
                }
                ASSERT_NE(trimmed, nullptr);
                ASSERT_NE(split, nullptr);
                joints += expectRunsOfSplitChains(trimmed.get(), split.get());
                expectFreshEdgeBoxes(trimmed.get());
            }
    EXPECT_GT(joints, 1000);
    // the square offset inwards: one closed chain, the smaller square
    LoopPtr square(squareLoop(0, 0, 10, true));
    ChainListPtr inner(GeoOffsetRawChains(square.get(), 1, 0));
    ASSERT_EQ(GeoListCount(inner.get()), 1);
    const auto* chain = static_cast<const GeoLoop*>(inner->first->data);
    EXPECT_TRUE(chain->closed);
    EXPECT_EQ(GeoListCount(chain->edges), 4);
    EXPECT_TRUE(sameBits(chain->box, GeoBox{1, 1, 9, 9}));
}

TEST_F(OffsetChains, SourceEdgeWithoutCurveGivesNoChains)
{
    for (const int which : {0, 2, 3})
    {
        SCOPED_TRACE(which);
        LoopPtr s(squareLoop(0, 0, 10));
        GeoListNode* n = s->edges->first;
        for (int i = 0; i < which; ++i)
            n = n->next;
        auto* e = static_cast<GeoEdge*>(n->data);
        GeoCurve* kept = e->curve;
        e->curve = nullptr;
        EXPECT_EQ(GeoOffsetRawChains(s.get(), 1, 0), nullptr);
        e->curve = kept;
    }
}

TEST_F(OffsetChains, CoefficientsOfOneSignLeaveTheSolverNoRootNearTheUnitRange)
{
    // Where the box takes the test's word for it, the solver must find no root within
    // [-T, 1 + T]: random coefficients of every scale, and polynomials built from a root just
    // beyond either end with the other near (a double root), far (nearly linear) or beyond
    // the other end. At the application's tolerance, and at the kernel's finest, where the
    // margin no longer follows T.
    for (const bool fine : {false, true})
    {
        GeoToleranceScope scope;
        if (fine)
        {
            GeoSetToleranceFactor(10);
            GeoSetTolerance(1e-12);
        }
        const double T = GeoTolT();
        // the roots' distances beyond the range, in steps about the margin's
        const double step = T >= 1e-7 ? T : 1e-7;
        SCOPED_TRACE(fine ? "fine" : "application's");
        std::mt19937 rng(20261228);
        std::uniform_real_distribution<double> unit(-1, 1), expo(-6, 6), near(0, 400);
        int trusted = 0;
        auto check = [&](double b0, double b1, double b2)
        {
            if (!GeoBernstein2NoRootNearUnit(b0, b1, b2))
                return;
            ++trusted;
            double r[2];
            int m[2];
            const int n = GeoSolveBernstein2(b0, b1, b2, r, m);
            for (int i = 0; i < n; ++i)
                EXPECT_FALSE(r[i] >= -T && r[i] <= 1 + T) << b0 << " " << b1 << " " << b2 << " root " << r[i];
        };
        for (int i = 0; i < 200000; ++i)
        {
            const double s = std::pow(10.0, expo(rng));
            check(s * unit(rng), s * unit(rng), s * unit(rng));
        }
        EXPECT_GT(trusted, 20000);
        trusted = 0;
        for (int i = 0; i < 400000; ++i)
        {
            // a (t - r1)(t - r2) in Bernstein form
            const double r1 = (i % 2 ? 1 + T : -T) + (i % 2 ? 1 : -1) * near(rng) * step;
            double r2 = 0;
            switch (i % 4)
            {
            case 0:
                r2 = r1 + (i % 2 ? 1 : -1) * near(rng) * step;
                break;
            case 1:
                r2 = (i % 2 ? 1 : -1) * std::pow(10.0, expo(rng) + 6);
                break;
            case 2:
                r2 = (i % 2 ? -T : 1 + T) - (i % 2 ? 1 : -1) * near(rng) * step;
                break;
            default:
                r2 = r1 + (i % 2 ? 1 : -1) * std::pow(10.0, expo(rng) - 3);
                break;
            }
            const double a = (unit(rng) < 0 ? -1 : 1) * std::pow(10.0, expo(rng));
            const double A = a, B = -a * (r1 + r2), C = a * r1 * r2;
            check(C, C + B / 2, A + B + C);
        }
        EXPECT_GT(trusted, 40000) << "near roots";
    }
}
