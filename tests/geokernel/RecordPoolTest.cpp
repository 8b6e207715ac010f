// The kernel's record pool: blocks of every size kept whole through reallocation, pages
// reused rather than added over repeated work, records freed on other threads and after
// their thread has ended, and kernel results that do not depend on where records lie.
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoRecordPool.h"
#include "geokernel/GeoRegion.h"
#include "geokernel/GeoRegionBoolean.h"
#include "geokernel/GeoRegionOffset.h"
#include "geokernel/GeoTolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <thread>
#include <vector>

namespace
{

// Turns the pool on (in sanitizer builds too, where it is off unless asked) and back.
class PoolOn
{
public:
    explicit PoolOn(bool on = true) : m_was(GeoPoolEnabled()) { GeoPoolEnable(on); }
    ~PoolOn() { GeoPoolEnable(m_was); }

private:
    bool m_was;
};

void fill(void* block, size_t size, unsigned char seed)
{
    auto* b = static_cast<unsigned char*>(block);
    for (size_t i = 0; i < size; ++i)
        b[i] = static_cast<unsigned char>(seed + i * 7);
}

bool holds(const void* block, size_t size, unsigned char seed)
{
    const auto* b = static_cast<const unsigned char*>(block);
    for (size_t i = 0; i < size; ++i)
        if (b[i] != static_cast<unsigned char>(seed + i * 7))
            return false;
    return true;
}

TEST(RecordPool, BlocksKeepTheirBytesThroughReallocation)
{
    PoolOn on;
    const size_t live = GeoPoolLiveRecords();
    const size_t sizes[] = {0, 1, 7, 8, 9, 24, 25, 63, 80, 81, 127, 128, 129, 300, 5000};
    for (size_t from : sizes)
        for (size_t to : sizes)
        {
            const size_t asked = from == 0 ? 32 : from;
            void* b = GeoAlloc(from);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(GeoPoolOwns(b), asked <= GeoPoolLargest) << from;
            EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % (asked % 16 == 0 ? 16 : 8), 0u) << from;
            fill(b, asked, static_cast<unsigned char>(from));
            void* r = GeoRealloc(b, to);
            ASSERT_NE(r, nullptr);
            EXPECT_TRUE(
                holds(r, std::min(asked, to == 0 ? size_t(32) : to), static_cast<unsigned char>(from)))
                << from << " -> " << to;
            GeoFree(r);
        }
    EXPECT_EQ(GeoPoolLiveRecords(), live);
    // blocks made before the pool was turned off are still freed into it
    void* pooled = GeoAlloc(40);
    {
        PoolOn off(false);
        void* plain = GeoAlloc(40);
        EXPECT_TRUE(GeoPoolOwns(pooled));
        EXPECT_FALSE(GeoPoolOwns(plain));
        GeoFree(plain);
        GeoFree(pooled);
    }
    GeoFree(nullptr);
    EXPECT_EQ(GeoPoolLiveRecords(), live);
}

// Rounds of many records of mixed sizes freed in shuffled order: the pages of the first
// round serve the later ones.
TEST(RecordPool, RepeatedRoundsReuseTheirPages)
{
    PoolOn on;
    const size_t live = GeoPoolLiveRecords();
    std::mt19937 rng(5);
    std::uniform_int_distribution<size_t> size(1, GeoPoolLargest);
    std::vector<void*> blocks(60000);
    size_t pagesAfterFirst = 0;
    for (int round = 0; round < 6; ++round)
    {
        for (void*& b : blocks)
        {
            const size_t n = size(rng);
            b = GeoAlloc(n);
            ASSERT_NE(b, nullptr);
            std::memset(b, round, n);
        }
        if (round == 0)
            pagesAfterFirst = GeoPoolPages();
        else
            EXPECT_LE(GeoPoolPages(), pagesAfterFirst + 12) << round; // a page a class at most
        std::shuffle(blocks.begin(), blocks.end(), rng);
        for (void* b : blocks)
            GeoFree(b);
    }
    EXPECT_EQ(GeoPoolLiveRecords(), live);
}

// Records made on one thread and freed on others, while they make and free their own,
// and records freed after the thread that made them has ended.
TEST(RecordPool, RecordsFreedOnOtherThreads)
{
    PoolOn on;
    const size_t live = GeoPoolLiveRecords();
    for (int round = 0; round < 3; ++round)
    {
        std::vector<void*> mine(40000);
        for (size_t i = 0; i < mine.size(); ++i)
        {
            mine[i] = GeoAlloc(8 + i % 121);
            fill(mine[i], 8, static_cast<unsigned char>(i));
        }
        std::vector<std::vector<void*>> theirs(4);
        std::vector<std::thread> threads;
        for (size_t t = 0; t < 4; ++t)
            threads.emplace_back(
                [&, t]
                {
                    for (size_t i = t; i < mine.size(); i += 4)
                    {
                        EXPECT_TRUE(holds(mine[i], 8, static_cast<unsigned char>(i)));
                        GeoFree(mine[i]);
                        void* own = GeoAlloc(24 + i % 80);
                        GeoFree(GeoAlloc(16));
                        if (i % 3 == 0)
                            theirs[t].push_back(own);
                        else
                            GeoFree(own);
                    }
                });
        for (std::thread& t : threads)
            t.join();
        // the threads have ended: their records come back here
        for (auto& list : theirs)
            for (void* b : list)
                GeoFree(b);
        EXPECT_EQ(GeoPoolLiveRecords(), live) << round;
    }
    // the pages freed elsewhere serve this thread again
    const size_t pages = GeoPoolPages();
    std::vector<void*> again(40000);
    for (size_t i = 0; i < again.size(); ++i)
        again[i] = GeoAlloc(8 + i % 121);
    EXPECT_LE(GeoPoolPages(), pages + 40);
    for (void* b : again)
        GeoFree(b);
    EXPECT_EQ(GeoPoolLiveRecords(), live);
}

GeoRegion* noisyOutline(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> noise(-1.5, 1.5);
    std::vector<GeoPoint> ring;
    for (int i = 0; i < n; ++i)
    {
        const double a = 2 * std::numbers::pi * i / n, r = n * 0.5 + noise(rng);
        ring.push_back({r * std::cos(a), r * std::sin(a)});
    }
    GeoList* edges = GeoListNew();
    for (int i = 0; i < n; ++i)
        GeoListAppend(edges, GeoEdgeNew(nullptr, GeoLineNew(ring[size_t(i)], ring[size_t((i + 1) % n)]), 1));
    GeoLoop* loop = GeoLoopNew(nullptr, edges);
    GeoLoopOrient(loop, true);
    return GeoRegionFromLoop(loop);
}

struct Outcome
{
    double area = 0;
    int loops = 0;
    int edges = 0;
};

Outcome outcomeOf(GeoList* regions)
{
    Outcome o;
    for (GeoListNode* n = regions ? regions->first : nullptr; n; n = n->next)
    {
        const GeoList* loops = static_cast<GeoRegion*>(n->data)->loops;
        o.area += GeoRegionArea(loops);
        for (GeoListNode* l = loops->first; l; l = l->next, ++o.loops)
            o.edges += static_cast<GeoLoop*>(l->data)->edges->count;
    }
    GeoRegionListFree(regions);
    return o;
}

// Offsets and a union, with the records in the pool and on the system heap: the same
// regions to the last bit.
TEST(RecordPool, KernelResultsDoNotDependOnWhereRecordsLie)
{
    GeoToleranceScope tolerances(1e-6, 10000);
    auto run = [](bool pooled)
    {
        PoolOn on(pooled);
        std::vector<Outcome> out;
        for (const double d : {5.0, -5.0, -40.0})
        {
            GeoRegion* region = noisyOutline(3000, 23);
            out.push_back(outcomeOf(GeoRegionOffset(region, d, nullptr, nullptr)));
            GeoRegionFree(region);
        }
        GeoList* squares = GeoListNew();
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 12; ++j)
            {
                GeoList* edges = GeoListNew();
                const GeoPoint c[4] = {
                    {i * 1.0, j * 1.0}, {i + 1.5, j * 1.0}, {i + 1.5, j + 1.5}, {i * 1.0, j + 1.5}};
                for (int k = 0; k < 4; ++k)
                    GeoListAppend(edges, GeoEdgeNew(nullptr, GeoLineNew(c[k], c[(k + 1) % 4]), 1));
                GeoListAppend(squares, GeoRegionFromLoop(GeoLoopNew(nullptr, edges)));
            }
        int32_t status = GEO_BOOLEAN_OK;
        out.push_back(outcomeOf(GeoRegionsUnion(squares, nullptr, &status)));
        EXPECT_EQ(status, GEO_BOOLEAN_OK);
        GeoRegionListFree(squares);
        return out;
    };
    const size_t live = GeoPoolLiveRecords();
    const std::vector<Outcome> plain = run(false), pooled = run(true);
    ASSERT_EQ(plain.size(), pooled.size());
    for (size_t i = 0; i < plain.size(); ++i)
    {
        EXPECT_GT(plain[i].loops, 0) << i;
        EXPECT_EQ(plain[i].area, pooled[i].area) << i;
        EXPECT_EQ(plain[i].loops, pooled[i].loops) << i;
        EXPECT_EQ(plain[i].edges, pooled[i].edges) << i;
    }
    EXPECT_EQ(GeoPoolLiveRecords(), live);
}

} // namespace
