// Kept sections of trimmed chains chained into loops where several sections start or end
// on one edge of a chain: each must get its own stretch of that edge.
#include "TopologyHelpers.h"

#include "geokernel/GeoCrossing.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoLoopOffset.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoSection.h"
#include "geokernel/GeoTolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace topo;

namespace
{

// A crossing on edge `edge` of the chain at parameter t whose hand after (kept) or before
// is the kept one.
struct Mark
{
    int edge;
    double t;
    bool afterKept;
};

struct Piece
{
    GeoPoint start, end;
    int edges;
    double length;
};

struct Case
{
    const char* name;
    std::vector<GeoPoint> chain;
    bool closed;
    std::vector<Mark> marks;
    std::vector<Piece> want;
};

class SectionChaining : public ::testing::TestWithParam<Case>
{
protected:
    GeoToleranceScope restore{1e-9, 10};
};

GeoLoop* chainOf(const std::vector<GeoPoint>& p, bool closed)
{
    std::vector<GeoCurve*> curves;
    for (size_t i = 0; i + 1 < p.size() + (closed ? 1 : 0); ++i)
        curves.push_back(GeoLineNew(p[i], p[(i + 1) % p.size()]));
    GeoLoop* l = loopOf(curves);
    l->closed = closed;
    return l;
}

double loopLength(const GeoLoop* l)
{
    double sum = 0;
    for (GeoListNode* n = l->edges->first; n; n = n->next)
        sum += GeoEdgeLength(static_cast<GeoEdge*>(n->data), nullptr, nullptr);
    return sum;
}

TEST_P(SectionChaining, EverySectionGetsItsOwnStretch)
{
    const Case& c = GetParam();
    ChainListPtr chains(GeoListNew());
    GeoLoop* chain = chainOf(c.chain, c.closed);
    GeoListAppend(chains.get(), chain);
    for (const Mark& m : c.marks)
    {
        GeoEdge* e = edgeAt(chain, m.edge);
        const GeoParam p{m.t, 1, 0};
        GeoPoint q{};
        ASSERT_TRUE(GeoEdgePointAt(e, &p, &q));
        GeoCrossing* x = GeoCrossingNew(1, q, e, &p, nullptr, nullptr);
        ASSERT_NE(x, nullptr);
        x->flags = m.afterKept ? (GEO_CROSS_AFTER_IN | GEO_CROSS_BEFORE_OUT)
                               : (GEO_CROSS_BEFORE_IN | GEO_CROSS_AFTER_OUT);
    }
    LoopListPtr out(GeoListNew());
    GeoOffsetCollectLoops(chains.get(), out.get());
    ASSERT_EQ(GeoListCount(out.get()), int(c.want.size()));
    int i = 0;
    for (GeoListNode* n = out->first; n; n = n->next, ++i)
    {
        const auto* l = static_cast<GeoLoop*>(n->data);
        const Piece& w = c.want[i];
        GeoPoint s{}, e{};
        ASSERT_TRUE(GeoLoopStartPoint(l, &s));
        ASSERT_TRUE(GeoLoopEndPoint(l, &e));
        EXPECT_NEAR(s.x, w.start.x, 1e-9) << i;
        EXPECT_NEAR(s.y, w.start.y, 1e-9) << i;
        EXPECT_NEAR(e.x, w.end.x, 1e-9) << i;
        EXPECT_NEAR(e.y, w.end.y, 1e-9) << i;
        EXPECT_EQ(GeoLoopEdgeCount(l), w.edges) << i;
        EXPECT_NEAR(loopLength(l), w.length, 1e-9) << i;
        EXPECT_FALSE(l->closed) << i;
    }
}

const Case kCases[] = {
    {"TwoStretchesOfOneEdge",
     {{0, 0}, {10, 0}},
     false,
     {{0, 0.1, true}, {0, 0.3, false}, {0, 0.6, true}, {0, 0.8, false}},
     {{{1, 0}, {3, 0}, 1, 2}, {{6, 0}, {8, 0}, 1, 2}}},
    {"AStretchEndingWhereTheNextStarts",
     {{0, 0}, {5, 0}, {10, 0}},
     false,
     {{0, 0.2, true}, {1, 0.4, false}, {1, 0.6, true}, {1, 0.8, false}},
     {{{1, 0}, {7, 0}, 2, 6}, {{8, 0}, {9, 0}, 1, 1}}},
    {"ThreeStretchesOverTwoEdges",
     {{0, 0}, {4, 0}, {4, 4}},
     false,
     {{0, 0.25, true}, {0, 0.5, false}, {0, 0.75, true}, {1, 0.25, false}, {1, 0.5, true}, {1, 0.75, false}},
     {{{1, 0}, {2, 0}, 1, 1}, {{3, 0}, {4, 1}, 2, 2}, {{4, 2}, {4, 3}, 1, 1}}},
    {"AStretchRoundAClosedChainBackToItsFirstEdge",
     {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
     true,
     {{0, 0.3, false}, {0, 0.7, true}},
     {{{7, 0}, {3, 0}, 5, 36}}},
    {"TwoStretchesOfAClosedChainSharingAnEdge",
     {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
     true,
     {{0, 0.2, true}, {0, 0.4, false}, {0, 0.6, true}, {2, 0.5, false}},
     {{{2, 0}, {4, 0}, 1, 2}, {{6, 0}, {5, 10}, 3, 19}}},
};

INSTANTIATE_TEST_SUITE_P(Kept, SectionChaining, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info)
                         { return std::string(info.param.name); });

// A closed chain that bounds nothing (out and back along itself, or a figure of eight
// whose two lobes cancel) makes no loop, however long, with arcs as with lines.
TEST(SectionChainingArea, LoopsBoundingNothingAreDropped)
{
    GeoToleranceScope restore{1e-9, 10};

    const std::vector<std::vector<GeoCurve*> (*)()> chains = {
        [] {
            return std::vector<GeoCurve*>{GeoLineNew({0, 0}, {1000, 0}), GeoLineNew({1000, 0}, {0, 0})};
        },
        []
        {
            return std::vector<GeoCurve*>{GeoArc3Points({0, 0}, {500, 200}, {1000, 0}),
                                          GeoArc3Points({1000, 0}, {500, 200}, {0, 0})};
        },
        // a clockwise half disc of area pi / 2 and a counter-clockwise triangle of the same
        []
        {
            return std::vector<GeoCurve*>{GeoLineNew({0, 0}, {2, 0}), GeoArc3Points({2, 0}, {1, -1}, {0, 0}),
                                          GeoLineNew({0, 0}, {-1, 0}),
                                          GeoLineNew({-1, 0}, {-1, -std::numbers::pi}),
                                          GeoLineNew({-1, -std::numbers::pi}, {0, 0})};
        },
    };
    for (size_t i = 0; i < chains.size(); ++i)
    {
        ChainListPtr list(GeoListNew());
        GeoLoop* chain = loopOf(chains[i]());
        chain->closed = 1;
        ASSERT_LE(std::fabs(GeoLoopArea(chain)), GeoTolP()) << i;
        GeoListAppend(list.get(), chain);
        LoopListPtr out(GeoListNew());
        GeoOffsetCollectLoops(list.get(), out.get());
        EXPECT_EQ(GeoListCount(out.get()), 0) << i;
    }
}

// An outline whose end misses its start by less than the closing tolerance is closed, and
// kept only when its area, as GeoLoopArea works it out from the box centre, is above the
// point tolerance: thin triangles open on one side (of area length x gap / 4 so taken),
// just under and just over, near the origin and far off, either way round, and one of
// plainly more area.
TEST(SectionChainingArea, LoopsClosedOverAGapAreKeptByTheirArea)
{
    GeoToleranceScope restore{1e-6, 10000};
    const double P = GeoTolP();
    struct Open
    {
        double x, y, length, share; // the area as a share of P
        bool reversed;
    };
    const std::vector<Open> outlines = {
        {0, 0, 10, 0.875, false},        {0, 0, 10, 1.25, false},       {0, 0, 10, 0.875, true},
        {0, 0, 10, 1.25, true},          {-2e4, 3e4, 10, 0.875, false}, {-2e4, 3e4, 10, 1.25, true},
        {1e3, -1e3, 1000, 0.875, false}, {1e3, -1e3, 1000, 1.25, true}, {5, 5, 10, 50, false},
    };
    for (const Open& o : outlines)
    {
        const double gap = 4 * o.share * P / o.length;
        SCOPED_TRACE(testing::Message()
                     << o.x << " " << o.y << " " << o.length << " " << gap << " " << o.reversed);
        auto outline = [&o, gap]
        {
            GeoLoop* l = polygonLoop({{o.x, o.y}, {o.x + o.length, o.y}, {o.x, o.y + gap}}, false);
            if (o.reversed)
                GeoLoopReverse(l);
            return l;
        };
        // the loop as the chaining makes it: closed, its box that of its edges
        LoopPtr reference(outline());
        reference->closed = 1;
        const double area = GeoLoopArea(reference.get());
        EXPECT_NEAR(std::fabs(area), o.share * P, 1e-3 * P);

        LoopPtr source(outline());
        GeoList* sections = GeoListNew();
        GeoLoopSections(source.get(), sections);
        LoopListPtr out(GeoSectionsToLoops(sections, nullptr));
        GeoListDelete(sections);
        const bool above = std::fabs(area) > P;
        ASSERT_EQ(GeoListCount(out.get()), above ? 1 : 0);
        if (above)
        {
            const auto* l = static_cast<const GeoLoop*>(out->first->data);
            EXPECT_TRUE(l->closed);
            EXPECT_EQ(GeoLoopArea(l), area);
        }
    }
}

// Sections handed over in any order make the loops they make in order: each continuation
// is found among the remaining sections wherever they are, exact starts and starts a
// little off alike, with few sections left or many.
TEST(SectionChainingOrder, ScrambledSectionsMakeTheLoopsOfTheirOwnOutlines)
{
    GeoToleranceScope restore{1e-9, 10};
    constexpr int kOutlines = 80;
    for (const double gap : {0.0, 20 * GeoTolP()})
    {
        std::vector<LoopPtr> outlines;
        for (int i = 0; i < kOutlines; ++i)
        {
            const double x = 12.0 * i;
            // with a gap, an open outline whose end misses its start by less than 100 P
            outlines.emplace_back(
                gap == 0 ? squareLoop(x, 0, 10)
                         : polygonLoop({{x, 0}, {x + 10, 0}, {x + 10, 10}, {x, 10}, {x, gap}}, false));
            for (GeoListNode* n = outlines.back()->edges->first; n; n = n->next)
            {
                auto* e = static_cast<GeoEdge*>(n->data);
                const GeoParam half{0.5, 0, 0};
                GeoPoint q{};
                ASSERT_TRUE(GeoEdgePointAt(e, &half, &q));
                GeoCrossingNew(1, q, e, &half, nullptr, nullptr);
            }
        }
        // the start points of the loops' edges, each loop's sorted, the loops sorted
        using Starts = std::vector<std::pair<double, double>>;
        auto chain = [&](unsigned seed)
        {
            std::vector<void*> order;
            {
                GeoList* all = GeoListNew();
                for (const LoopPtr& l : outlines)
                    GeoLoopSections(l.get(), all);
                for (GeoListNode* n = all->first; n; n = n->next)
                    order.push_back(n->data);
                GeoListDelete(all);
            }
            if (seed)
                std::shuffle(order.begin(), order.end(), std::mt19937(seed));
            GeoList* sections = GeoListNew();
            for (void* s : order)
                GeoListAppend(sections, s);
            LoopListPtr out(GeoSectionsToLoops(sections, nullptr));
            GeoListDelete(sections);
            std::vector<Starts> loops;
            for (GeoListNode* n = out->first; n; n = n->next)
            {
                const auto* l = static_cast<GeoLoop*>(n->data);
                EXPECT_TRUE(l->closed);
                EXPECT_NEAR(std::fabs(GeoLoopArea(l)), 100, 1e-6);
                Starts starts;
                for (GeoListNode* k = l->edges->first; k; k = k->next)
                {
                    GeoPoint p{};
                    GeoEdgeStartPoint(static_cast<GeoEdge*>(k->data), &p);
                    starts.push_back({p.x, p.y});
                }
                std::sort(starts.begin(), starts.end());
                loops.push_back(starts);
            }
            std::sort(loops.begin(), loops.end());
            return loops;
        };
        const std::vector<Starts> inOrder = chain(0);
        ASSERT_EQ(inOrder.size(), size_t(kOutlines)) << gap;
        for (const unsigned seed : {1u, 2u, 3u})
            EXPECT_EQ(chain(seed), inOrder) << gap << " " << seed;
        for (LoopPtr& l : outlines)
            GeoLoopFreeCrossings(l.get());
    }
}

// Every other section of a long outline, in any order, each making an open loop of its
// own: the loops come out the same as in running order, though the edges of each are
// looked for all over the outline, copied or taken.
TEST(SectionChainingOrder, SectionsOfALongOutlineOutOfOrderMakeTheSameLoops)
{
    GeoToleranceScope restore{1e-9, 10};
    struct Run
    {
        int edges;
        bool take;
    };
    const Run runs[] = {{12, false}, {300, false}, {300, true}, {3000, true}};
    for (const Run& run : runs)
    {
        using Starts = std::vector<std::pair<double, double>>;
        auto chain = [&](unsigned seed)
        {
            std::vector<GeoCurve*> curves;
            for (int i = 0; i < run.edges; ++i)
            {
                const double a = 2 * std::numbers::pi * i / run.edges,
                             b = 2 * std::numbers::pi * (i + 1) / run.edges;
                curves.push_back(GeoLineNew({100 * std::cos(a), 100 * std::sin(a)},
                                            {100 * std::cos(b), 100 * std::sin(b)}));
            }
            LoopPtr outline(loopOf(curves));
            int k = 0;
            for (GeoListNode* n = outline->edges->first; n; n = n->next, ++k)
                if (k % 3 == 0)
                {
                    auto* e = static_cast<GeoEdge*>(n->data);
                    const GeoParam half{0.5, 0, 0};
                    GeoPoint q{};
                    EXPECT_TRUE(GeoEdgePointAt(e, &half, &q));
                    GeoCrossingNew(1, q, e, &half, nullptr, nullptr);
                }
            std::vector<void*> order;
            {
                GeoList* all = GeoListNew();
                GeoLoopSections(outline.get(), all);
                int i = 0;
                for (GeoListNode* n = all->first; n; n = n->next, ++i)
                    if (i % 2 == 0)
                        order.push_back(n->data);
                    else
                        GeoFree(n->data);
                GeoListDelete(all);
            }
            if (seed)
                std::shuffle(order.begin(), order.end(), std::mt19937(seed));
            GeoList* sections = GeoListNew();
            for (void* s : order)
                GeoListAppend(sections, s);
            LoopListPtr out(run.take ? GeoSectionsToLoopsTakingEdges(sections, nullptr)
                                     : GeoSectionsToLoops(sections, nullptr));
            GeoListDelete(sections);
            GeoLoopFreeCrossings(outline.get());
            std::vector<Starts> loops;
            for (GeoListNode* n = out->first; n; n = n->next)
            {
                const auto* l = static_cast<GeoLoop*>(n->data);
                EXPECT_FALSE(l->closed);
                Starts starts;
                for (GeoListNode* e = l->edges->first; e; e = e->next)
                {
                    GeoPoint p{};
                    GeoEdgeStartPoint(static_cast<GeoEdge*>(e->data), &p);
                    starts.push_back({p.x, p.y});
                }
                loops.push_back(starts);
            }
            std::sort(loops.begin(), loops.end());
            return loops;
        };
        const std::vector<Starts> inOrder = chain(0);
        // each kept section runs over the two halves of its cut edges and the two whole
        // edges between
        ASSERT_EQ(inOrder.size(), size_t((run.edges / 3 + 1) / 2)) << run.edges;
        for (const Starts& l : inOrder)
            EXPECT_EQ(l.size(), size_t(4)) << run.edges;
        for (const unsigned seed : {1u, 2u})
            EXPECT_EQ(chain(seed), inOrder) << run.edges << " " << run.take << " " << seed;
    }
}

} // namespace

// Sections of a working loop chained taking its edges: the edges run over whole come out
// of it, leaving their nodes empty (or, taking pieces, the nodes go with them), while the
// edges cut there stay, whole and as they were; short loops and long ones, which are
// searched in different ways, alike.
TEST(SectionChainingTake, TakenEdgesLeaveTheirWorkingLoopEmptyWhereTheyWere)
{
    GeoToleranceScope restore{1e-9, 10};
    for (const int n : {6, 40})
        for (const bool pieces : {false, true})
        {
            std::vector<GeoPoint> pts;
            for (int i = 0; i < n; ++i)
            {
                const double a = 2 * std::numbers::pi * i / n;
                pts.push_back({10 * std::cos(a), 10 * std::sin(a)});
            }
            std::vector<GeoCurve*> curves;
            for (int i = 0; i < n; ++i)
                curves.push_back(GeoLineNew(pts[i], pts[(i + 1) % n]));
            LoopPtr loop(loopOf(curves));
            const double area = GeoLoopArea(loop.get());
            GeoEdge* cut[2] = {edgeAt(loop.get(), 1), edgeAt(loop.get(), n / 2)};
            for (GeoEdge* e : cut)
            {
                const GeoParam half{0.5, 0, 0};
                GeoPoint q{};
                ASSERT_TRUE(GeoEdgePointAt(e, &half, &q));
                GeoCrossingNew(1, q, e, &half, nullptr, nullptr);
            }
            GeoList* sections = GeoListNew();
            GeoLoopSections(loop.get(), sections);
            ASSERT_EQ(GeoListCount(sections), 2);
            LoopListPtr out(GeoListNew());
            if (pieces)
            {
                GeoSectionArray array;
                for (GeoListNode* s = sections->first; s; s = s->next)
                    array.push_back(*static_cast<GeoSection*>(s->data));
                GeoListFree(sections, GeoFree);
                GeoSectionsToLoopsTakingPieces(array, out.get());
            }
            else
            {
                GeoSectionsToLoopsTakingEdges(sections, out.get());
                GeoListDelete(sections);
            }
            GeoLoopFreeCrossings(loop.get());
            const std::string what = std::to_string(n) + (pieces ? " pieces" : " edges");
            ASSERT_EQ(GeoListCount(out.get()), 1) << what;
            const auto* l = static_cast<GeoLoop*>(out->first->data);
            EXPECT_TRUE(l->closed) << what;
            EXPECT_EQ(GeoLoopEdgeCount(l), n + 2) << what;
            EXPECT_NEAR(GeoLoopArea(l), area, 1e-9) << what;
            for (GeoListNode* k = l->edges->first; k; k = k->next)
                EXPECT_EQ(static_cast<GeoEdge*>(k->data)->loop, l) << what;
            // what is left of the working loop: the two cut edges, and empty nodes
            std::vector<GeoEdge*> left;
            int empty = 0;
            for (GeoListNode* k = loop->edges->first; k; k = k->next)
                if (k->data)
                    left.push_back(static_cast<GeoEdge*>(k->data));
                else
                    ++empty;
            EXPECT_EQ(left, std::vector<GeoEdge*>(cut, cut + 2)) << what;
            EXPECT_EQ(empty, pieces ? 0 : n - 2) << what;
            EXPECT_EQ(GeoListCount(loop->edges), pieces ? 2 : n) << what;
        }
}
