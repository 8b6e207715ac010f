// The flat form of the crossings against the records on the loops' lists: the same
// crossings, pruned the same way, with the same sample points, to the bit.
#include "TopologyHelpers.h"

#include "geokernel/GeoCrossing.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoLoopBuild.h"
#include "geokernel/GeoLoopOffset.h"
#include "geokernel/GeoOffsetChains.h"
#include "geokernel/GeoTolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using namespace topo;

namespace
{

class FlatCrossings : public ::testing::Test
{
protected:
    // A new fixture is built for each test, so the tolerance scope spans exactly one test body.
    GeoToleranceScope restore{1e-6, 10000};
};

// Stricter than ==: 0.0 and -0.0 differ here, while two NaNs with the same bits are equal.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool samePoint(GeoPoint a, GeoPoint b)
{
    return sameBits(a.x, b.x) && sameBits(a.y, b.y);
}

// Gives the edge's position on its own loop's list, so edges of two separate copies can be
// compared although their pointers differ. The result is -1 for a null edge, an edge without a
// loop, or one its loop doesn't list.
int edgeIndex(const GeoEdge* e)
{
    int i = 0;
    for (GeoListNode* n = e && e->loop ? e->loop->edges->first : nullptr; n; n = n->next, ++i)
        if (n->data == e)
            return i;
    return -1;
}

std::vector<GeoLoop*> loopsOf(const GeoList* list)
{
    // The pointers are borrowed; the list must outlive the vector.
    std::vector<GeoLoop*> out;
    for (GeoListNode* n = list->first; n; n = n->next)
        out.push_back(static_cast<GeoLoop*>(n->data));
    return out;
}

// The records of loop i of the flat form that are on its run.
std::vector<size_t> runOf(const GeoFlatCrossings& flat, size_t i)
{
    // The bounds first[i] and first[i + 1] enclose loop i's records. Dropped ones stay in items,
    // so indices held elsewhere remain valid, and they are skipped here: with first = {0, 2, 4}
    // and record 0 dropped, loop 0 yields {1}.
    std::vector<size_t> out;
    for (size_t k = flat.first[i]; k < flat.first[i + 1]; ++k)
        if (!(flat.items[k].flags & GEO_CROSS_DROPPED))
            out.push_back(k);
    return out;
}

// The lists of `records` against the runs of `flat` (over a copy of the same loops): edge
// by place, point, parameter, flags, partner by place, and the sample points either hand.
void expectSame(const GeoList* records, const GeoList* loops, const GeoFlatCrossings& flat)
{
    const std::vector<GeoLoop*> a = loopsOf(records), b = loopsOf(loops);
    ASSERT_EQ(a.size(), b.size());
    // One entry more than there are loops, since runOf reads first[i + 1] for the last loop too.
    ASSERT_EQ(flat.first.size(), b.size() + 1);
    // the place of each record in the flat numbering: its loop's run, then its position
    std::map<const GeoCrossing*, size_t> placeOf;
    std::vector<std::vector<size_t>> runs;
    // This pass covers all loops before any comparison, because a partner may sit on a loop that
    // comes later.
    for (size_t i = 0; i < a.size(); ++i)
    {
        runs.push_back(runOf(flat, i));
        size_t k = 0;
        // A list longer than its run gets size_t(-1) as a placeholder instead of an index past the
        // run; the count check below then fails for that loop.
        for (GeoListNode* n = a[i]->crossings ? a[i]->crossings->first : nullptr; n; n = n->next, ++k)
            placeOf[static_cast<const GeoCrossing*>(n->data)] = k < runs[i].size() ? runs[i][k] : size_t(-1);
    }
    for (size_t i = 0; i < a.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "loop " << i);
        // A loop without a crossings list counts as having none. The assertion also guards
        // runs[i][k] below, which needs equal lengths.
        ASSERT_EQ(a[i]->crossings ? a[i]->crossings->count : 0, int(runs[i].size()));
        size_t k = 0;
        for (GeoListNode* n = a[i]->crossings ? a[i]->crossings->first : nullptr; n; n = n->next, ++k)
        {
            const auto* c = static_cast<const GeoCrossing*>(n->data);
            const GeoFlatCrossing& f = flat.items[runs[i][k]];
            SCOPED_TRACE(testing::Message() << "record " << k << " at " << c->point.x << ", " << c->point.y);
            // The flat record must point into the copy it was computed from, not into the copy
            // that carries the lists.
            EXPECT_EQ(f.edge->loop, b[i]);
            EXPECT_EQ(edgeIndex(c->edge), edgeIndex(f.edge));
            EXPECT_TRUE(samePoint(c->point, f.point));
            EXPECT_TRUE(sameBits(c->param.t, f.param.t));
            EXPECT_EQ(c->param.index, f.param.index);
            EXPECT_EQ(c->param.spare, f.param.spare);
            EXPECT_EQ(c->flags, f.flags);
            const auto partner = c->partner ? placeOf.find(c->partner) : placeOf.end();
            // Partners are compared as indices into items, not as positions within a run. No
            // partner, or one that is on no list, becomes -1, the flat form's own mark for none.
            EXPECT_EQ(partner == placeOf.end() ? -1 : int64_t(partner->second), int64_t(f.partner));
            // Sample points are compared only for records that are not discarded.
            if (c->flags & GEO_CROSS_DISCARDED)
                continue;
            for (bool after : {false, true})
            {
                GeoPoint p{}, q{};
                const bool okRecord = after ? GeoCrossingSampleAfter(c, &p) : GeoCrossingSampleBefore(c, &p);
                const bool okFlat = GeoFlatCrossingSample(&flat, i, runs[i][k], after, &q);
                // Both forms must agree on failure as well; the points are compared only when both
                // calls delivered one.
                EXPECT_EQ(okRecord, okFlat) << (after ? "after" : "before");
                if (okRecord && okFlat)
                {
                    EXPECT_TRUE(samePoint(p, q)) << (after ? "after" : "before");
                }
            }
        }
    }
}

struct Case
{
    std::string name;
    // A function rather than a list, because the test needs two independent copies, one for the
    // lists and one for the flat form.
    std::function<GeoList*()> loops; // a fresh copy each call
    bool selfPairs;
    bool sourceClosed;
};

GeoList* listOf(std::initializer_list<GeoLoop*> loops)
{
    GeoList* list = GeoListNew();
    for (GeoLoop* l : loops)
    {
        GeoLoopUpdateClosed(l);
        GeoListAppend(list, l);
    }
    return list;
}

std::vector<Case> cases()
{
    // The line x = 2 meets the square at (2, 0) and (2, 10), and the bow tie crosses itself at (5,
    // 5). The overlapping squares share parts of their sides, so collinear edges occur as well.
    std::vector<Case> out = {
        {"line through a square",
         [] {
             return listOf({squareLoop(0, 0, 10), polygonLoop({{2, -5}, {2, 15}}, false)});
         },
         true, false},
        {"bow tie",
         [] {
             return listOf({polygonLoop({{0, 0}, {10, 10}, {10, 0}, {0, 10}})});
         },
         true, true},
        {"overlapping squares",
         [] {
             return listOf({squareLoop(0, 0, 10), squareLoop(0, 5, 10), squareLoop(5, 0, 10)});
         },
         false, false},
        {"through shared vertices", // the line meets the square's corners, each found with both edges
         [] {
             return listOf({squareLoop(0, 0, 10), polygonLoop({{-5, -5}, {15, 15}}, false)});
         },
         true, false},
        {"records there before",
         []
         {
             GeoList* list =
                 listOf({squareLoop(0, 0, 10), polygonLoop({{2, -5}, {2, 5}}, false), squareLoop(50, 0, 10)});
             auto* square = static_cast<GeoLoop*>(list->first->data);
             auto* far = static_cast<GeoLoop*>(list->last->data);
             const GeoParam p7{0.7, 0, 0}, p4{0.4, 0, 0};
             // A record without a partner: the second edge and its parameter are null.
             GeoCrossingNew(1, {7, 0}, edgeAt(square, 0), &p7, nullptr, nullptr);
             // A linked pair between the far square and the first one. The far square touches
             // nothing else, so this is the one record its run can have, and the finder has to
             // take it over.
             GeoCrossingNew(16, {54, 0}, edgeAt(far, 0), &p4, edgeAt(square, 2), &p7);
             return list;
         },
         true, false},
    };
    struct Noisy
    {
        int n;
        unsigned seed;
        bool closed;
        double d;
    };
    // Fixed seeds make both copies of a case identical, without which a comparison to the bit
    // would mean nothing.
    for (const Noisy& s : {Noisy{300, 1, true, 5}, Noisy{2000, 3, true, 1.5}, Noisy{2000, 4, true, -2.5},
                           Noisy{400, 5, false, 5}, Noisy{400, 6, false, -3}})
        out.push_back({"noisy " + std::to_string(s.n) + " seed " + std::to_string(s.seed),
                       [s]
                       {
                           // The source loop is released when the lambda returns; only the chains
                           // built from it leave.
                           LoopPtr source(noisyCircleLoop(s.n, s.seed, s.closed));
                           return rawOffsetChains(source.get(), s.d);
                       },
                       true, s.closed});
    return out;
}

TEST_F(FlatCrossings, FinderAndPruningGiveTheRecordsOfTheLists)
{
    for (const Case& c : cases())
    {
        SCOPED_TRACE(c.name);
        ChainListPtr records(c.loops()), loops(c.loops());
        // Stops here if a case could not be built, before the lists are walked.
        ASSERT_TRUE(records && loops);
        GeoFlatCrossings flat;
        EXPECT_EQ(GeoLoopListCrossingsFlat(loops.get(), c.selfPairs, c.sourceClosed, &flat),
                  GeoLoopListCrossings(records.get(), c.selfPairs, c.sourceClosed));
        // The flat finder must leave no list on the loops, not even where records had been placed
        // there beforehand.
        for (GeoListNode* n = loops->first; n; n = n->next)
            EXPECT_EQ(static_cast<GeoLoop*>(n->data)->crossings, nullptr);
        {
            // The inner block ends this trace, so later failures are reported under "pruned"
            // alone.
            SCOPED_TRACE("found");
            expectSame(records.get(), loops.get(), flat);
        }
        size_t i = 0;
        for (GeoListNode *n = records->first, *m = loops->first; n && m; n = n->next, m = m->next, ++i)
        {
            // Both sides prune loop by loop in the same order, with i naming for the flat form the
            // loop that m points to. The comparison waits until all loops are done, since dropping
            // a record also changes its partner's link on another loop.
            GeoLoopPruneCrossings(static_cast<GeoLoop*>(n->data));
            GeoFlatPruneCrossings(&flat, i, static_cast<GeoLoop*>(m->data));
        }
        SCOPED_TRACE("pruned");
        expectSame(records.get(), loops.get(), flat);
    }
}

// Dropping: a discarded record leaves its run and its partner's link; one not discarded
// stays, whatever its partner.
TEST_F(FlatCrossings, DroppingUnlinksThePartners)
{
    ChainListPtr loops(listOf({squareLoop(0, 0, 10), polygonLoop({{2, -5}, {2, 15}}, false)}));
    GeoFlatCrossings flat;
    ASSERT_EQ(GeoLoopListCrossingsFlat(loops.get(), false, false, &flat), 2);
    // Two crossings give four records, one on each loop for each crossing: 0 and 1 on the square,
    // 2 and 3 on the line.
    ASSERT_EQ(flat.first, (std::vector<size_t>{0, 2, 4}));
    const int32_t partner = flat.items[0].partner;
    // An index of 2 or more places the partner on the line's run, and the next check makes sure
    // that the link goes both ways.
    ASSERT_GE(partner, 2);
    EXPECT_EQ(flat.items[size_t(partner)].partner, 0);
    flat.items[0].flags |= GEO_CROSS_DISCARDED;
    GeoFlatDropCrossings(&flat, 1); // not the discarded record's run: nothing changes
    EXPECT_EQ(flat.items[size_t(partner)].partner, 0);
    GeoFlatDropCrossings(&flat, 0);
    // The record keeps its place in items and is only marked, so the indices of the others don't
    // shift.
    EXPECT_TRUE(flat.items[0].flags & GEO_CROSS_DROPPED);
    EXPECT_FALSE(flat.items[1].flags & GEO_CROSS_DROPPED);
    EXPECT_EQ(flat.items[size_t(partner)].partner, -1);
    EXPECT_FALSE(flat.items[size_t(partner)].flags & (GEO_CROSS_DROPPED | GEO_CROSS_DISCARDED));
    EXPECT_EQ(runOf(flat, 0), std::vector<size_t>{1});
}

} // namespace
