// Behaviour that earlier mends of the region booleans and offsets brought, each pinned by a
// case that fails without it.
#include "TopologyHelpers.h"

#include "geokernel/GeoLoopOffset.h"
#include "geokernel/GeoRegionBoolean.h"
#include "geokernel/GeoTolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace topo;

namespace
{
class PinnedMends : public ::testing::Test
{
protected:
    GeoToleranceScope restore{1e-6, 10000};
};

struct OptionsDeleter
{
    void operator()(GeoOffsetOptions* o) const { GeoOffsetOptionsFree(o); }
};
using OptionsPtr = std::unique_ptr<GeoOffsetOptions, OptionsDeleter>;

GeoRegion* square(double x, double y, double side)
{
    return GeoRegionFromLoop(squareLoop(x, y, side));
}

GeoEdge* edgeAt(GeoLoop* loop, int i)
{
    GeoListNode* n = loop->edges->first;
    while (i-- > 0)
        n = n->next;
    return static_cast<GeoEdge*>(n->data);
}
} // namespace

// Every union of the chain may give several pieces: those not united further carry on.
TEST_F(PinnedMends, UnionEachKeepsEveryPiece)
{
    RegionPtr a(square(0, 0, 10));
    RegionListPtr others(GeoListNew());
    GeoListAppend(others.get(), square(20, 0, 2));
    GeoListAppend(others.get(), square(40, 0, 3));
    RegionListPtr e(GeoRegionUnionEach(a.get(), others.get(), nullptr));
    EXPECT_EQ(GeoListCount(e.get()), 3);
    EXPECT_NEAR(totalArea(e.get()), 100 + 4 + 9, 1e-6);
}

// Consecutive pieces of one line with different distances have parallel offset ends: no
// line-and-arc bridge joins them, and nothing of the offset runs off to infinity.
TEST_F(PinnedMends, ParallelChainEndsGetNoBridge)
{
    LoopPtr l(polygonLoop({{0, 0}, {5, 0}, {10, 0}}, false));
    OptionsPtr options(GeoOffsetOptionsNew());
    options->distances = GeoListNew();
    GeoOffsetAddEdgeDistance(edgeAt(l.get(), 1), {0, 0}, 2, options->distances);
    LoopListPtr out(GeoLoopOffset(l.get(), 1, options.get(), nullptr));
    ASSERT_NE(out, nullptr);
    ASSERT_GE(GeoListCount(out.get()), 1);

    for (GeoListNode* n = out->first; n; n = n->next)
    {
        const GeoLoop* loop = static_cast<GeoLoop*>(n->data);
        EXPECT_TRUE(std::isfinite(loop->box.xmin) && std::isfinite(loop->box.xmax));
        EXPECT_TRUE(std::isfinite(loop->box.ymin) && std::isfinite(loop->box.ymax));
        EXPECT_GE(loop->box.xmin, -2.5);
        EXPECT_LE(loop->box.xmax, 12.5);
        EXPECT_GE(loop->box.ymin, -2.5);
        EXPECT_LE(loop->box.ymax, 12.5);
    }
}
