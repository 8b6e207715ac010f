// The simulator's geometry: where record points land, the axes, the block box, the two
// wireframes, the molded mesh with its coarsening, normals and holes, and the path's runs.
#include "SimulatorFixture.h"

#include "simulator/BroluxScene.h"

#include <gtest/gtest.h>

#include <cmath>

using simfixture::AddPath;
using simfixture::MakeRecord;

// Checks the mapping from record to scene with numbers worked by hand: the 200 wide side spans 4
// scene units, so the scale is 4 / 200 = 0.02.
TEST(SimulatorScene, PointsLandScaledCentredAndUpsideDown)
{
    CSimulationData d;
    MakeRecord(d, 0, 0, 200, 100, 10);
    d.originX = -100;
    d.originY = -50;
    EXPECT_DOUBLE_EQ(CBroluxScene::Scale(d), 0.02);
    // The origin is added before scaling: x is (200 - 100) * 0.02 = 2, y is (100 - 50) * 0.02 = 1,
    // and z is 10 * 0.02 with its sign turned.
    const BroluxVec3 p = CBroluxScene::ToScene(d, 200, 100, 10);
    EXPECT_FLOAT_EQ(p.x, 2.0f);
    EXPECT_FLOAT_EQ(p.y, 1.0f);
    EXPECT_FLOAT_EQ(p.z, -0.2f) << "the world's up is the scene's -z";
    CSimulationData none;
    EXPECT_EQ(CBroluxScene::Scale(none), 0);
    // Comparisons with NaN are false, so a plain test for a size of zero or less would let this
    // one through; the scale must still come out as 0.
    none.sizeX = std::nanf("");
    EXPECT_EQ(CBroluxScene::Scale(none), 0);
}

TEST(SimulatorScene, NothingIsBuiltForARecordNotLoaded)
{
    CSimulationData d;
    MakeRecord(d, 10, 10);
    AddPath(d, {{{0, 0, 0}, 1}, {{1, 1, 1}, 0}});
    // The record keeps its block and path; only the flag is cleared, so the empty lists below are
    // due to the flag and not to missing data.
    d.loaded = 0;
    CBroluxScene s;
    s.BuildAll(d, 0xFF0000);
    EXPECT_TRUE(s.axes.empty() && s.box.empty() && s.path.empty() && s.machinedWire.empty() &&
                s.blockWire.empty() && s.mesh.empty());
}

// The axes need no height map, hence the 0 x 0 grid. Vertices come in pairs, one pair per line, so
// sixteen lines give 32.
TEST(SimulatorScene, AxesAreSixteenLinesFromTheZeroOfZ)
{
    CSimulationData d;
    MakeRecord(d, 0, 0, 100, 100, 10);
    d.originX = 10;
    d.originY = 20;
    d.originZ = 5;
    CBroluxScene s;
    s.BuildAxes(d);
    ASSERT_EQ(s.axes.size(), 32u);
    // The 100 wide block gives 4 / 100 = 0.04, so the zero point lies at (0.4, 0.8, -0.2).
    const float k = 0.04f;
    EXPECT_FLOAT_EQ(s.axes[0].x, 10 * k);
    EXPECT_FLOAT_EQ(s.axes[0].y, 20 * k);
    EXPECT_FLOAT_EQ(s.axes[0].z, -5 * k);
    // Pairs 0-1, 2-3 and 4-5 are the x, y and z axes. Their length of 0.5 is in scene units and
    // isn't multiplied by k.
    EXPECT_FLOAT_EQ(s.axes[1].x - s.axes[0].x, 0.5f);
    EXPECT_FLOAT_EQ(s.axes[3].y - s.axes[2].y, 0.5f);
    EXPECT_FLOAT_EQ(s.axes[5].z - s.axes[4].z, -0.5f) << "the z axis points up, to -z";
    // The remaining lines may reach past the axis ends, but by no more than 0.11 in x and 0.16 in
    // y and z.
    for (const BroluxVec3& v : s.axes)
    {
        EXPECT_LE(std::fabs(v.x - s.axes[0].x), 0.61f);
        EXPECT_LE(std::fabs(v.y - s.axes[0].y), 0.66f);
        EXPECT_LE(std::fabs(v.z - s.axes[0].z), 0.66f);
    }
}

TEST(SimulatorScene, BoxIsCentredWithItsAlphasAndNormals)
{
    CSimulationData d;
    MakeRecord(d, 0, 0, 200, 100, 20);
    d.originX = 500; // the box ignores the origins
    CBroluxScene s;
    s.BuildBlockBox(d, 0x123456);
    ASSERT_EQ(s.box.size(), 24u);
    // Expected normal of each quad in the order the box is built. The first two, bottom and top,
    // share the normal towards -z; the other four are the sides.
    struct Quad
    {
        float nx, ny, nz;
    } normals[] = {{0, 0, -1}, {0, 0, -1}, {0, -1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
    for (int q = 0; q < 6; ++q)
        for (int v = 0; v < 4; ++v)
        {
            const BroluxSurfaceVertex& x = s.box[q * 4 + v];
            EXPECT_FLOAT_EQ(x.nx, normals[q].nx);
            EXPECT_FLOAT_EQ(x.ny, normals[q].ny);
            EXPECT_FLOAT_EQ(x.nz, normals[q].nz);
            // Half of 200 * 0.02 is 2 and half of 100 * 0.02 is 1, so the corners lie evenly about
            // the scene's centre. In z the block runs from 0 at the bottom to -20 * 0.02 = -0.4 at
            // the top.
            EXPECT_FLOAT_EQ(std::fabs(x.px), 2.0f);
            EXPECT_FLOAT_EQ(std::fabs(x.py), 1.0f);
            EXPECT_TRUE(x.pz == 0.0f || std::fabs(x.pz + 0.4f) < 1e-6f) << x.pz;
            EXPECT_EQ(x.colour & 0xFFFFFF, 0x123456u);
            // The top byte of the colour is the alpha: corners at positive x are denser than those
            // at negative x, so the box fades along x while the lower three bytes keep the colour
            // passed in.
            EXPECT_EQ(x.colour >> 24, x.px > 0 ? 0xA0u : 0x40u);
        }
    EXPECT_FLOAT_EQ(s.box[4].pz, -0.4f) << "quad 2 is the top";
}

TEST(SimulatorScene, WireframesTakeEveryDthLineOfTheGrid)
{
    // The cases give line steps of 1, 2, 10 and 1. For 10 x 10 the division yields 0, which the
    // lower limit of 1 corrects.
    struct Case
    {
        int cols, rows;
    } cases[] = {{10, 10}, {300, 100}, {1000, 1000}, {1, 1}};
    for (const Case& c : cases)
    {
        CSimulationData d;
        MakeRecord(d, c.cols, c.rows, 100, 100, 10);
        CBroluxScene s;
        s.BuildMachinedWireframe(d);
        s.BuildBlockWireframe(d);
        const int dstep = std::max(1, (c.cols + c.rows) / 200);
        const int expected = (c.rows + dstep - 1) / dstep + (c.cols + dstep - 1) / dstep;
        EXPECT_EQ(static_cast<int>(s.machinedEnds.size()), expected) << c.cols << "x" << c.rows;
        EXPECT_EQ(static_cast<int>(s.blockEnds.size()), expected);
        EXPECT_EQ(s.blockWire.size(), s.blockEnds.size() * 4) << "four outline vertices each";
        // An uncut block: the machined polylines are outlines too.
        EXPECT_EQ(s.machinedWire.size(), s.blockWire.size());
        // Vertex 0 of an outline is at the block's bottom and vertex 1 above it on the surface.
        // Only the surface vertex gets the extra 0.01 towards -z.
        EXPECT_FLOAT_EQ(s.blockWire[1].z, -0.4f - 0.01f) << "lifted towards the viewer";
        EXPECT_FLOAT_EQ(s.blockWire[0].z, 0.0f);
    }
    CSimulationData empty;
    MakeRecord(empty, 0, 0);
    CBroluxScene s;
    s.BuildMachinedWireframe(empty);
    EXPECT_TRUE(s.machinedEnds.empty() && s.machinedWire.empty());
}

// A polyline gets vertices where the height changes, not one per cell, so a single step in a row
// adds just two to the four of a plain outline.
TEST(SimulatorScene, MachinedWireframeFollowsHeightSteps)
{
    CSimulationData d;
    MakeRecord(d, 10, 10, 100, 100, 10);
    // A step along row 3 between columns 4 and 5.
    for (int c = 5; c < 10; ++c)
        d.block.Heights[3 * 10 + c] = 4;
    CBroluxScene s;
    s.BuildMachinedWireframe(d);
    // Each entry of machinedEnds is the index just past its polyline, so polyline 3 begins at
    // entry 2. The rows come first and the step is 1 for this grid, which makes polyline 3 the
    // grid's row 3.
    const int first = s.machinedEnds[2], end = s.machinedEnds[3];
    EXPECT_EQ(end - first, 6) << "bottom, surface, the two ends of the step, surface, bottom";
    // The fourth vertex is the lower end of the step: height 4 at scale 0.04 gives -0.16, less the
    // lift of 0.01.
    EXPECT_FLOAT_EQ(s.machinedWire[first + 3].z, -0.4f * 0.4f - 0.01f);
}

// The callback is told how many triangles a buffer must hold and answers whether it can be had; a
// refusal makes the builder try again with a coarser grid.
TEST(SimulatorScene, MeshCapacityAndCoarseningSteps)
{
    CSimulationData d;
    MakeRecord(d, 300, 300, 100, 100, 10);
    CBroluxScene s;
    std::vector<std::int64_t> asked;
    ASSERT_TRUE(s.BuildMoldedMesh(d,
                                  [&](std::int64_t t)
                                  {
                                      asked.push_back(t);
                                      return true;
                                  }));
    ASSERT_EQ(asked.size(), 1u);
    // The capacity counts two cells more than the grid has in each direction, with two triangles
    // per cell.
    EXPECT_EQ(asked[0], 302LL * 302 * 2);
    EXPECT_EQ(s.mesh.size() % 3, 0u);

    // Refusing every buffer walks the eight steps and fails.
    asked.clear();
    double factor = 0;
    EXPECT_FALSE(s.BuildMoldedMesh(
        d,
        [&](std::int64_t t)
        {
            asked.push_back(t);
            return false;
        },
        &factor));
    // Each pair is the column step, then the row step; they grow in turn, the columns first. The
    // fourth try, (3, 2), asks for (300 / 2 + 2) * (300 / 3 + 2) * 2 = 31008 triangles.
    const int steps[8][2] = {{1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}, {4, 3}, {4, 4}, {5, 4}};
    ASSERT_EQ(asked.size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(asked[i], (300LL / steps[i][1] + 2) * (300 / steps[i][0] + 2) * 2) << i;
    EXPECT_TRUE(s.mesh.empty());

    // Accepting the third try: steps (2, 2) and the factor the message shows.
    int tries = 0;
    EXPECT_TRUE(s.BuildMoldedMesh(
        d, [&](std::int64_t) { return ++tries >= 3; }, &factor));
    EXPECT_EQ(s.columnStep, 2);
    EXPECT_EQ(s.rowStep, 2);
    EXPECT_DOUBLE_EQ(factor, 2.0);
}

TEST(SimulatorScene, MeshBeyondTheTriangleBudgetIsCoarsened)
{
    CSimulationData d;
    MakeRecord(d, 2000, 2000, 100, 100, 10);
    CBroluxScene s;
    double factor = 0;
    // The empty callback refuses nothing, so the coarsening here comes from the triangle limit
    // alone. At full resolution the request would be 2002 * 2002 * 2 = 8016008 triangles.
    ASSERT_TRUE(s.BuildMoldedMesh(d, {}, &factor));
    EXPECT_GT(factor, 1.0);
    EXPECT_LE(static_cast<std::int64_t>(s.mesh.size() / 3), CBroluxScene::kMaxMeshTriangles);
}

TEST(SimulatorScene, MeshLeavesHolesWhereTheBlockIsCutThroughAndSmoothsSteepInnerFaces)
{
    CSimulationData d;
    // The block is as tall as it is wide, so a cut to the bottom drops 100 within about one 10
    // wide cell and gives steep walls.
    MakeRecord(d, 10, 10, 100, 100, 100);
    CBroluxScene whole;
    whole.BuildMoldedMesh(d);
    // Cells start one step before the grid: 11 x 11 of them less the four corners, two
    // triangles each.
    EXPECT_EQ(whole.mesh.size(), static_cast<size_t>((11 * 11 - 4) * 2 * 3));
    // Cut a 2 x 2 patch to the bottom: the cell inside it has four corners at 0.
    for (int r = 4; r <= 5; ++r)
        for (int c = 4; c <= 5; ++c)
            d.block.Heights[r * 10 + c] = 0;
    CBroluxScene cut;
    cut.BuildMoldedMesh(d);
    // Just one cell has all four corners at 0 and is left out, which removes two triangles. Its
    // neighbours keep at least one corner at full height and stay as the walls of the hole.
    EXPECT_EQ(cut.mesh.size(), whole.mesh.size() - 2 * 3);
    bool smoothed = false;
    // The block reaches to 2 in x and y, so the limit of 1 keeps its outer walls from passing for
    // those of the inner hole.
    for (const BroluxSurfaceVertex& v : cut.mesh)
        if (std::fabs(v.nz) < 1e-6f && std::fabs(v.nx) + std::fabs(v.ny) > 0.5f && std::fabs(v.px) < 1.0f &&
            std::fabs(v.py) < 1.0f)
            smoothed = true;
    EXPECT_TRUE(smoothed) << "the walls of the inner hole take horizontal vertex normals";
}

TEST(SimulatorScene, VertexNormalIsHorizontalAndPointsDownTheSlope)
{
    CSimulationData d;
    MakeRecord(d, 10, 10, 100, 100, 10);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            d.block.Heights[r * 10 + c] = float(c); // rising along x
    // Heights grow by 1 per column and are equal along y, so downhill is towards -x, and the
    // normal has length 1 with no y or z part.
    const BroluxVec3 n = CBroluxScene::VertexNormal(d, 5, 5);
    EXPECT_FLOAT_EQ(n.z, 0.0f);
    EXPECT_NEAR(n.x, -1.0f, 1e-5f);
    EXPECT_NEAR(n.y, 0.0f, 1e-5f);
}

// A run is a first point, a point count and the kind of move. Neighbouring runs share the point
// where the kind changes, since each needs it to draw its own segment.
TEST(SimulatorScene, PathRunsSplitWhereRapidAndFeedChange)
{
    CSimulationData d;
    MakeRecord(d, 0, 0);
    // Flags of points 0..6: the segment ending at a point takes its flag.
    AddPath(d, {{{0, 0, 0}, 0},
                {{1, 0, 0}, 1},
                {{2, 0, 0}, 1},
                {{3, 0, 0}, 0},
                {{4, 0, 0}, 0},
                {{5, 0, 0}, 1},
                {{6, 0, 0}, 0}});
    // At step 3 the segments end at points 1, 2 and 3 with flags 1, 1, 0: points 0 to 2 form a
    // rapid run of three, and points 2 to 3 a feed run of two. Step 0 has one point and thus no
    // segment; 99 is past the last step and gives the same runs as 6.
    struct Case
    {
        int current;
        std::vector<BroluxPathRun> runs;
    } cases[] = {
        {0, {}},
        {1, {{0, 2, true}}},
        {3, {{0, 3, true}, {2, 2, false}}},
        {6, {{0, 3, true}, {2, 3, false}, {4, 2, true}, {5, 2, false}}},
        {99, {{0, 3, true}, {2, 3, false}, {4, 2, true}, {5, 2, false}}},
    };
    for (const Case& c : cases)
    {
        const auto runs = CBroluxScene::PathRuns(d, c.current);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.current;
        for (size_t i = 0; i < runs.size(); ++i)
        {
            EXPECT_EQ(runs[i].first, c.runs[i].first) << c.current << " run " << i;
            EXPECT_EQ(runs[i].count, c.runs[i].count) << c.current << " run " << i;
            EXPECT_EQ(runs[i].rapid, c.runs[i].rapid) << c.current << " run " << i;
        }
    }
    // A step beyond the last point draws up to it; no steps, no path.
    d.steps = {0, 1000};
    auto runs = CBroluxScene::PathRuns(d, 1);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back().first + runs.back().count, 7);
    d.steps.clear();
    EXPECT_TRUE(CBroluxScene::PathRuns(d, 0).empty());
    // A negative point index gives no runs, unlike one that is too large.
    d.steps = {0, -1};
    EXPECT_TRUE(CBroluxScene::PathRuns(d, 1).empty());
}

// Runs the whole chain, from toolpath through record builder to scene, to show that a record from
// the real builder suits the scene as well as the hand-made ones do.
TEST(SimulatorScene, ARecordBuiltFromAProjectGivesEveryPart)
{
    CSimulationData d;
    simfixture::BuiltRecord(d);
    ASSERT_TRUE(d.loaded);
    CBroluxScene s;
    s.BuildAll(d, 0xFFFF00);
    EXPECT_EQ(s.axes.size(), 32u);
    EXPECT_EQ(s.box.size(), 24u);
    // The path keeps one vertex per record point, so the indexes from PathRuns apply to it
    // directly.
    EXPECT_EQ(static_cast<int>(s.path.size()), d.points.GetSize());
    EXPECT_FALSE(s.machinedEnds.empty());
    EXPECT_FALSE(s.mesh.empty());
    // The toolpath cuts: the machined outline has more vertices than the block's.
    EXPECT_GT(s.machinedWire.size(), s.blockWire.size());
}
