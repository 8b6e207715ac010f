// Crossings of loops, the sections between them and their re-assembly.
#include "TopologyHelpers.h"

#include "geokernel/GeoCrossing.h"
#include "geokernel/GeoTolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace topo;

namespace
{

class Crossings : public ::testing::Test
{
protected:
    GeoToleranceScope restore{1e-6, 10000};
};

GeoCrossing* crossingAt(const GeoLoop* loop, int i)
{
    GeoListNode* n = loop->crossings ? loop->crossings->first : nullptr;
    while (i-- > 0 && n)
        n = n->next;
    return n ? static_cast<GeoCrossing*>(n->data) : nullptr;
}

struct ListOnly
{
    void operator()(GeoList* l) const { GeoListDelete(l); }
};
// A list of loops owned elsewhere.
using LoopRefs = std::unique_ptr<GeoList, ListOnly>;

void freeAll(GeoList* loops)
{
    for (GeoListNode* n = loops->first; n; n = n->next)
        GeoLoopFreeCrossings(static_cast<GeoLoop*>(n->data));
}

TEST_F(Crossings, LineThroughSquareCrossesTwiceInRunningOrder)
{
    struct Case
    {
        GeoPoint a, b;
        int count;
        double firstX; // on the line
    } cases[] = {
        {{-5, 5}, {15, 5}, 2, 0},   // straight through
        {{15, 5}, {-5, 5}, 2, 10},  // the other way: crossings sorted along the line
        {{-5, -5}, {15, 15}, 2, 0}, // through two corners: one pair each, not two
        {{-5, 20}, {15, 20}, 0, 0}, // misses
        {{5, 5}, {15, 5}, 1, 10},   // starts inside
    };
    for (const Case& c : cases)
    {
        LoopPtr square(squareLoop(0, 0, 10));
        LoopPtr line(polygonLoop({c.a, c.b}, false));
        LoopRefs loops(GeoListNew());
        GeoListAppend(loops.get(), square.get());
        GeoListAppend(loops.get(), line.get());
        const int made = GeoLoopListCrossings(loops.get(), true, false);
        EXPECT_EQ(made, c.count) << c.a.x << "," << c.a.y;
        EXPECT_EQ(GeoListCount(line->crossings), c.count);
        EXPECT_EQ(GeoListCount(square->crossings), c.count);
        if (c.count)
        {
            GeoCrossing* x = crossingAt(line.get(), 0);
            EXPECT_NEAR(x->point.x, c.firstX, 1e-9);
            ASSERT_NE(x->partner, nullptr);
            EXPECT_EQ(x->partner->partner, x);
            EXPECT_EQ(x->partner->edge->loop, square.get());
        }
        freeAll(loops.get());
    }
}

TEST_F(Crossings, SharedVerticesOfConsecutiveEdgesAreNoCrossings)
{
    LoopPtr square(squareLoop(0, 0, 10));
    LoopPtr open(polygonLoop({{0, 0}, {10, 0}, {10, 10}}, false));
    LoopRefs loops(GeoListNew());
    GeoListAppend(loops.get(), square.get());
    EXPECT_EQ(GeoLoopListCrossings(loops.get(), true, true), 0);
    loops.reset(GeoListNew());
    GeoListAppend(loops.get(), open.get());
    EXPECT_EQ(GeoLoopListCrossings(loops.get(), true, false), 0);
}

TEST_F(Crossings, SelfCrossingBowTie)
{
    // 0,0 -> 10,10 -> 10,0 -> 0,10 -> back: the two diagonals cross at 5,5.
    LoopPtr bow(polygonLoop({{0, 0}, {10, 10}, {10, 0}, {0, 10}}));
    LoopRefs loops(GeoListNew());
    GeoListAppend(loops.get(), bow.get());
    EXPECT_EQ(GeoLoopListCrossings(loops.get(), false, true), 0);
    EXPECT_EQ(GeoLoopListCrossings(loops.get(), true, true), 1);
    ASSERT_EQ(GeoListCount(bow->crossings), 2);
    EXPECT_NEAR(crossingAt(bow.get(), 0)->point.x, 5, 1e-9);
    EXPECT_EQ(crossingAt(bow.get(), 0)->edge, edgeAt(bow.get(), 0));
    EXPECT_EQ(crossingAt(bow.get(), 1)->edge, edgeAt(bow.get(), 2));

    // The two sections of the closed loop rebuild two triangles of area 25 each.
    std::unique_ptr<GeoList, ListOnly> sections(GeoListNew());
    GeoLoopSections(bow.get(), sections.get());
    ASSERT_EQ(GeoListCount(sections.get()), 2);
    // Chained one at a time, each section closes on itself.
    LoopListPtr out(GeoListNew());
    GeoList* s = sections.release();
    while (s->count)
    {
        GeoList* one = GeoListNew();
        GeoListAppend(one, s->first->data);
        GeoListRemoveFirst(s);
        GeoSectionsToLoops(one, out.get());
        GeoListDelete(one);
    }
    GeoListDelete(s);
    ASSERT_EQ(GeoListCount(out.get()), 2);
    for (GeoListNode* n = out->first; n; n = n->next)
    {
        auto* l = static_cast<GeoLoop*>(n->data);
        EXPECT_TRUE(l->closed);
        EXPECT_NEAR(std::fabs(GeoLoopArea(l)), 25, 1e-9);
    }
    GeoLoopFreeCrossings(bow.get());
}

TEST_F(Crossings, TypesGiveTheirFlagPairs)
{
    struct Case
    {
        int type;
        uint32_t a, b;
    } cases[] = {{1, 0x1, 0x1},    {2, 0x12, 0x0C},  {16, 0x12, 0x0C},   {4, 0x0C, 0x12},   {8, 0x0C, 0x12},
                 {32, 0x20, 0x20}, {64, 0x40, 0x40}, {128, 0x80, 0x100}, {256, 0x100, 0x80}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(GeoCrossingTypeFlags(c.type, true), c.a) << c.type;
        EXPECT_EQ(GeoCrossingTypeFlags(c.type, false), c.b) << c.type;
    }
}

TEST_F(Crossings, SortedInsertionAndDropping)
{
    LoopPtr square(squareLoop(0, 0, 10));
    GeoEdge* e0 = edgeAt(square.get(), 0);
    GeoEdge* e2 = edgeAt(square.get(), 2);
    const GeoParam p7{0.7, 0, 0}, p2{0.2, 0, 0}, p5{0.5, 0, 0};
    GeoCrossing* c = GeoCrossingNew(1, {5, 10}, e2, &p5, nullptr, nullptr);
    GeoCrossingNew(1, {7, 0}, e0, &p7, nullptr, nullptr);
    GeoCrossing* a = GeoCrossingNew(1, {2, 0}, e0, &p2, nullptr, nullptr);
    ASSERT_EQ(GeoListCount(square->crossings), 3);
    EXPECT_EQ(crossingAt(square.get(), 0), a);
    EXPECT_EQ(crossingAt(square.get(), 2), c);
    a->flags |= GEO_CROSS_DISCARDED;
    GeoLoopDropCrossings(square.get(), true);
    EXPECT_EQ(GeoListCount(square->crossings), 2);
    EXPECT_NEAR(crossingAt(square.get(), 0)->param.t, 0.7, 1e-12);
    GeoLoopFreeCrossings(square.get());
}

// Records put on loops before the search stay on their own loops, in running order with
// the ones found, whatever loops without records lie between.
TEST_F(Crossings, SearchKeepsEarlierRecordsOnTheirLoops)
{
    LoopPtr square(squareLoop(0, 0, 10));
    LoopPtr quiet(squareLoop(100, 0, 10)); // meets nothing, holds nothing
    LoopPtr far(squareLoop(50, 0, 10));    // meets nothing, holds one record
    LoopPtr line(polygonLoop({{2, -5}, {2, 5}}, false));
    const GeoParam p7{0.7, 0, 0}, p4{0.4, 0, 0};
    GeoCrossing* mine = GeoCrossingNew(1, {7, 0}, edgeAt(square.get(), 0), &p7, nullptr, nullptr);
    GeoCrossing* alone = GeoCrossingNew(1, {54, 0}, edgeAt(far.get(), 0), &p4, nullptr, nullptr);
    LoopRefs loops(GeoListNew());
    for (GeoLoop* l : {square.get(), quiet.get(), far.get(), line.get()})
        GeoListAppend(loops.get(), l);
    EXPECT_EQ(GeoLoopListCrossings(loops.get(), true, false), 1);
    ASSERT_EQ(GeoListCount(square->crossings), 2);
    GeoCrossing* found = crossingAt(square.get(), 0);
    EXPECT_NEAR(found->point.x, 2, 1e-9);
    EXPECT_EQ(crossingAt(square.get(), 1), mine);
    EXPECT_EQ(quiet->crossings, nullptr);
    ASSERT_EQ(GeoListCount(far->crossings), 1);
    EXPECT_EQ(crossingAt(far.get(), 0), alone);
    ASSERT_EQ(GeoListCount(line->crossings), 1);
    EXPECT_EQ(crossingAt(line.get(), 0)->partner, found);
    EXPECT_EQ(found->partner, crossingAt(line.get(), 0));
    freeAll(loops.get());
}

// The same with over half a million edges, where the records of all loops are gathered
// before their lists are made: each pair of loops gets its own records.
TEST_F(Crossings, SearchOverManyEdgesPutsEachRecordOnItsLoop)
{
    constexpr int copies = 40, steps = 530000;
    std::vector<LoopPtr> owned;
    LoopRefs loops(GeoListNew());
    for (int k = 0; k < copies; ++k)
    {
        const double x = 20.0 * k;
        owned.emplace_back(squareLoop(x, 0, 10));
        owned.emplace_back(polygonLoop({{x + 2, -5}, {x + 2, 15}}, false));
    }
    std::vector<GeoCurve*> curves; // a long path below them all, meeting nothing
    for (int i = 0; i < steps; ++i)
        curves.push_back(GeoLineNew({double(i), -100}, {double(i + 1), -100}));
    owned.emplace_back(loopOf(curves));
    GeoLoop* path = owned.back().get();
    const GeoParam half{0.5, 0, 0};
    GeoCrossing* mine = GeoCrossingNew(1, {7.5, -100}, edgeAt(path, 7), &half, nullptr, nullptr);
    for (const LoopPtr& l : owned)
        GeoListAppend(loops.get(), l.get());
    EXPECT_EQ(GeoLoopListCrossings(loops.get(), true, false), 2 * copies);
    for (int k = 0; k < copies; ++k)
    {
        GeoLoop* square = owned[size_t(2 * k)].get();
        GeoLoop* line = owned[size_t(2 * k + 1)].get();
        ASSERT_EQ(GeoListCount(square->crossings), 2) << k;
        ASSERT_EQ(GeoListCount(line->crossings), 2) << k;
        for (int i = 0; i < 2; ++i)
        {
            const GeoCrossing* c = crossingAt(line, i);
            EXPECT_NEAR(c->point.x, 20.0 * k + 2, 1e-9);
            EXPECT_NEAR(c->point.y, 10.0 * i, 1e-9);
            EXPECT_EQ(c->partner, crossingAt(square, i));
            EXPECT_EQ(c->partner->partner, c);
        }
    }
    ASSERT_EQ(GeoListCount(path->crossings), 1);
    EXPECT_EQ(crossingAt(path, 0), mine);
    freeAll(loops.get());
}

TEST_F(Crossings, SectionChainClosesWithinHundredTimesP)
{
    // An open triangle whose end misses its start by 50 P.
    const double gap = 50 * GeoTolP();
    LoopPtr tri(polygonLoop({{0, 0}, {10, 0}, {5, 8}, {gap, 0}}, false));
    ASSERT_FALSE(tri->closed);
    GeoList* sections = GeoListNew();
    GeoLoopSections(tri.get(), sections);
    LoopListPtr out(GeoSectionsToLoops(sections, nullptr));
    GeoListDelete(sections);
    ASSERT_EQ(GeoListCount(out.get()), 1);
    auto* l = static_cast<GeoLoop*>(out->first->data);
    EXPECT_TRUE(l->closed);
    EXPECT_EQ(GeoLoopEdgeCount(l), 3);
}

TEST_F(Crossings, ClosedLoopWithOneCrossingIsTakenWhole)
{
    LoopPtr square(squareLoop(0, 0, 10));
    const GeoParam half{0.5, 0, 0};
    GeoCrossingNew(1, {10, 5}, edgeAt(square.get(), 1), &half, nullptr, nullptr);
    GeoList* sections = GeoListNew();
    GeoLoopSections(square.get(), sections);
    ASSERT_EQ(GeoListCount(sections), 1);
    LoopListPtr out(GeoSectionsToLoops(sections, nullptr));
    GeoListDelete(sections);
    ASSERT_EQ(GeoListCount(out.get()), 1);
    auto* l = static_cast<GeoLoop*>(out->first->data);
    EXPECT_TRUE(l->closed);
    EXPECT_NEAR(GeoLoopArea(l), 100, 1e-9);
    EXPECT_EQ(GeoLoopEdgeCount(l), 5); // the cut side in two pieces
    GeoLoopFreeCrossings(square.get());
}

TEST_F(Crossings, ResolveKeepsOuterMinusCrossingHole)
{
    // Outer square 0..10 and a clockwise hole 8..12 x 2..6 reaching over its right side.
    struct Case
    {
        GeoLoop* hole;
        double area;
        int loops;
    } cases[] = {
        {squareLoop(8, 2, 4, true), 100 - 8, 1},  // crossing hole: notch cut away
        {squareLoop(3, 3, 4, true), 100 - 16, 2}, // hole inside: both kept whole
        {squareLoop(20, 2, 4, true), 100, 1},     // hole outside with nothing around it: dropped
    };
    for (const Case& c : cases)
    {
        LoopPtr outer(squareLoop(0, 0, 10));
        LoopPtr hole(c.hole);
        LoopRefs loops(GeoListNew());
        GeoListAppend(loops.get(), outer.get());
        GeoListAppend(loops.get(), hole.get());
        LoopListPtr out(GeoLoopListResolve(loops.get(), nullptr));
        double area = 0;
        for (GeoListNode* n = out->first; n; n = n->next)
        {
            EXPECT_TRUE(static_cast<GeoLoop*>(n->data)->closed);
            area += GeoLoopArea(static_cast<GeoLoop*>(n->data));
        }
        if (c.loops == 1 && c.area == 100)
        {
            // The lone hole survives the resolution; the region grouping drops it.
            EXPECT_EQ(GeoListCount(out.get()), 2);
            EXPECT_NEAR(area, 100 - 16, 1e-9);
            continue;
        }
        EXPECT_EQ(GeoListCount(out.get()), c.loops);
        EXPECT_NEAR(area, c.area, 1e-9);
        EXPECT_EQ(outer->crossings, nullptr);
    }
}

TEST_F(Crossings, TypesOfLinePairs)
{
    // Loop r is one line, loop s another that follows it in the list: the flags of the
    // record on r name the type (16: 0x12, 8 and 4: 0x0C, 128: 0x80, 256: 0x100).
    struct Case
    {
        const char* what;
        GeoPoint r0, r1, s0, s1;
        bool reverseR, sourceClosed;
        int count;
        uint32_t first, second; // flags on r, in running order
    } cases[] = {
        {"s crosses upwards", {0, 0}, {10, 0}, {5, -5}, {5, 5}, false, false, 1, 0x12, 0},
        {"s crosses downwards", {0, 0}, {10, 0}, {5, 5}, {5, -5}, false, false, 1, 0x0C, 0},
        {"s starts where r ends", {0, 0}, {10, 0}, {10, 0}, {10, 5}, false, false, 1, 0x0C, 0},
        {"s ends where r starts", {0, 0}, {10, 0}, {-5, 5}, {0, 0}, false, true, 1, 0x12, 0},
        {"overlap", {0, 0}, {10, 0}, {5, 0}, {15, 0}, false, false, 2, 0x80, 0x100},
        {"overlap on a reversed r", {0, 0}, {10, 0}, {5, 0}, {15, 0}, true, false, 2, 0x80, 0x100},
    };
    for (const Case& c : cases)
    {
        LoopPtr r(polygonLoop({c.r0, c.r1}, false));
        LoopPtr s(polygonLoop({c.s0, c.s1}, false));
        if (c.reverseR)
            GeoLoopReverse(r.get());
        LoopRefs loops(GeoListNew());
        GeoListAppend(loops.get(), r.get());
        GeoListAppend(loops.get(), s.get());
        EXPECT_EQ(GeoLoopListCrossings(loops.get(), false, c.sourceClosed), c.count) << c.what;
        ASSERT_EQ(GeoListCount(r->crossings), c.count) << c.what;
        EXPECT_EQ(crossingAt(r.get(), 0)->flags, c.first) << c.what;
        if (c.count > 1)
        {
            EXPECT_EQ(crossingAt(r.get(), 1)->flags, c.second) << c.what;
        }
        EXPECT_EQ(crossingAt(r.get(), 0)->partner->flags, GeoCrossingTypeFlags(c.first == 0x12   ? 16
                                                                               : c.first == 0x0C ? 8
                                                                                                 : 128,
                                                                               false))
            << c.what;
        freeAll(loops.get());
    }
}

TEST_F(Crossings, KeepRules)
{
    // Flags of the crossing that opens a section and of the one that closes it.
    struct Case
    {
        uint32_t s, r;
        bool offset, resolve;
    } cases[] = {
        {0x10, 0x04, true, false},  {0x10, 0x20, true, false},  {0x40, 0x04, true, false},
        {0x10, 0x80, true, false},  {0x100, 0x04, true, false}, {0x20, 0x40, true, false},
        {0x08, 0x02, false, true},  {0x80, 0x100, false, true}, {0x80, 0x08, false, true},
        {0x02, 0x100, false, true}, {0x04, 0x10, false, false}, {0x12, 0x0C, true, false},
        {0x0C, 0x12, false, true},  {0x40, 0x20, false, false},
    };
    LoopPtr square(squareLoop(0, 0, 10));
    GeoEdge* e0 = edgeAt(square.get(), 0);
    GeoEdge* e1 = edgeAt(square.get(), 1);
    for (const Case& c : cases)
    {
        GeoCrossing s{{2, 0}, nullptr, e0, {0.2, 1, 0}, c.s, -1};
        GeoCrossing r{{10, 5}, nullptr, e1, {0.5, 1, 0}, c.r, -1};
        EXPECT_EQ(GeoSectionKeepOffset(&s, &r), c.offset) << std::hex << c.s << " " << c.r;
        EXPECT_EQ(GeoSectionKeepResolve(&s, &r), c.resolve) << std::hex << c.s << " " << c.r;
        // Both ends at one place of one edge: nothing to keep.
        r.edge = e0;
        r.param = {0.2 + GeoTolT() / 2, 1, 0};
        EXPECT_FALSE(GeoSectionKeepOffset(&s, &r));
        EXPECT_FALSE(GeoSectionKeepResolve(&s, &r));
    }
}

TEST_F(Crossings, SamplesOnEitherHand)
{
    // An open path of three sides of a square with crossings on its middle edge.
    LoopPtr path(polygonLoop({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false));
    GeoEdge* e1 = edgeAt(path.get(), 1);
    const GeoParam p2{0.2, 1, 0}, p6{0.6, 1, 0}, start{0, 1, 0};
    GeoCrossing* a = GeoCrossingNew(1, {10, 2}, e1, &p2, nullptr, nullptr);
    GeoCrossing* b = GeoCrossingNew(1, {10, 6}, e1, &p6, nullptr, nullptr);
    GeoPoint q{};
    ASSERT_TRUE(GeoCrossingSampleBefore(a, &q)); // between e1's start and a
    EXPECT_NEAR(q.y, 1, 1e-12);
    ASSERT_TRUE(GeoCrossingSampleAfter(a, &q)); // between a and b
    EXPECT_NEAR(q.y, 4, 1e-12);
    ASSERT_TRUE(GeoCrossingSampleAfter(b, &q)); // between b and e1's end
    EXPECT_NEAR(q.y, 8, 1e-12);
    // A crossing at the start of e1 takes its hand before from the middle of e0.
    GeoCrossing* c = GeoCrossingNew(1, {10, 0}, e1, &start, nullptr, nullptr);
    ASSERT_TRUE(GeoCrossingSampleBefore(c, &q));
    EXPECT_NEAR(q.x, 5, 1e-12);
    EXPECT_NEAR(q.y, 0, 1e-12);
    GeoLoopFreeCrossings(path.get());
    // At the very start of an open loop there is no hand before.
    const GeoParam zero{0, 1, 0};
    GeoCrossing* d = GeoCrossingNew(1, {0, 0}, edgeAt(path.get(), 0), &zero, nullptr, nullptr);
    EXPECT_FALSE(GeoCrossingSampleBefore(d, &q));
    EXPECT_TRUE(GeoCrossingSampleAfter(d, &q));
    GeoLoopFreeCrossings(path.get());
}

TEST_F(Crossings, PruningKeepsOneRecordPerPlace)
{
    // Two plain records and a typed one at one place of a square's side: the typed one
    // stays; so does one of two plain ones.
    struct Case
    {
        int typeA, typeB;
        uint32_t left;
    } cases[] = {{1, 16, 0x12}, {16, 1, 0x12}, {1, 1, 0x1}, {16, 8, 0}};
    for (const Case& c : cases)
    {
        LoopPtr square(squareLoop(0, 0, 10));
        GeoEdge* e0 = edgeAt(square.get(), 0);
        const GeoParam p{0.5, 1, 0}, q{0.5 + GeoTolP() / 2, 1, 0};
        GeoCrossingNew(c.typeA, {5, 0}, e0, &p, nullptr, nullptr);
        GeoCrossingNew(c.typeB, {5, 0}, e0, &q, nullptr, nullptr);
        GeoLoopPruneCrossings(square.get());
        if (c.left)
        {
            ASSERT_EQ(GeoListCount(square->crossings), 1) << c.typeA << " " << c.typeB;
            EXPECT_EQ(crossingAt(square.get(), 0)->flags, c.left);
        }
        else
            EXPECT_EQ(GeoListCount(square->crossings), 2); // two typed records: both stay
        GeoLoopFreeCrossings(square.get());
    }
}

} // namespace
