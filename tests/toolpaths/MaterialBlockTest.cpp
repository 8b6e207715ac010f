// The material block: its grid and bytes, the stamps of flat, ball and V tools, the reach,
// and the two simulation passes: path sampling and molding along the last passes.
#include "ToolpathFixture.h"

#include "core/MaterialBlock.h"
#include "core/ModelProgress.h"
#include "core/PointList3D.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/MemFile.h"
#include "toolpaths/MaterialBlockTool.h"
#include "toolpaths/SimulationPath.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tpfixture;

namespace
{
float Height(const CMaterialBlock& b, int c, int r)
{
    float h = NAN;
    EXPECT_TRUE(b.GetHeight(c, r, &h)) << c << ", " << r;
    return h;
}

// A block of 100 x 100 at the resolution, top 20, with the tool's profile set.
struct Block
{
    CMaterialBlock block;
    CMaterialBlockTool tool{&block};
    Block(const CTool& t, double resolution = 1, double size = 100)
    {
        CRectD r;
        r.SetRect(0, 0, size, size);
        EXPECT_TRUE(block.Init(r, 20, resolution));
        CGVKCurves profile;
        t.BuildProfile(&profile);
        const CCadObject empty;
        tool.SetTool(profile.GetAt(0) ? *profile.GetAt(0) : empty, t.DD_par_mm, t.Tipo == TOOL_SLOT_DRILL);
    }
    int Lowered() const
    {
        int n = 0;
        for (float h : block.Heights)
            n += h < 20;
        return n;
    }
};

// A move of the kind with its heights and marks, as the move generation makes them.
std::unique_ptr<CCadObject> MoveLine(double length, double z1, double z2, BYTE rapid, int last)
{
    auto m = std::make_unique<CCadObject>();
    m->SetLineSegment(0, 0, length, 0);
    m->type = CAD_OBJ_LINE;
    m->SetMoveZ(z1, z2, rapid, 0);
    m->lineweight = static_cast<std::int16_t>(last);
    return m;
}
} // namespace

TEST(MaterialBlockTest, GridSizesFollowTheResolution)
{
    struct Case
    {
        double width, height, resolution;
        bool ok;
        int cols, rows;
    };
    const Case cases[] = {
        {100, 50, 2, true, 200, 100}, {100, 50, 0.33, true, 33, 17}, {100, 50, 0, true, 0, 0},
        {100, 50, -1, true, 0, 0},    {100, 50, NAN, false, 0, 0},   {1e6, 1e6, 1e3, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        CMaterialBlock b;
        CRectD r;
        r.SetRect(10, 20, 10 + c.width, 20 + c.height);
        EXPECT_EQ(b.Init(r, 7, c.resolution), c.ok) << c.resolution;
        EXPECT_EQ(b.Cols, c.cols) << c.resolution;
        EXPECT_EQ(b.Rows, c.rows) << c.resolution;
        EXPECT_EQ(b.HasHeights(), c.cols > 0) << c.resolution;
        if (b.HasHeights())
        {
            EXPECT_EQ(Height(b, c.cols - 1, c.rows - 1), 7.0f);
            // Cell (c, r) stands for left + c x width / cols.
            int col, row;
            b.CellOf(10 + c.width / 2, 20, &col, &row);
            EXPECT_EQ(col, c.cols / 2);
            EXPECT_EQ(row, 0);
        }
        float h;
        EXPECT_FALSE(b.GetHeight(-1, 0, &h));
        EXPECT_FALSE(b.GetHeight(c.cols, 0, &h));
    }
}

TEST(MaterialBlockTest, StampsOfFlatBallAndVTools)
{
    struct Cell
    {
        double dx, dy;
        float height;
    };
    struct Case
    {
        const char* what;
        CTool tool;
        double resolution, depth;
        std::vector<Cell> cells;
    };
    const double ball2 = 19 + (5 - std::sqrt(21.0)); // 2 from the axis of a ball of 5, 1 deep
    const Case cases[] = {
        {"flat 10, 5 deep",
         SlotDrill(10),
         1,
         5,
         {{0, 0, 15}, {4, 0, 15}, {5, 0, 15}, {3, 3, 15}, {4, 4, 20}, {6, 0, 20}}},
        {"ball 10, 1 deep",
         Tool(TOOL_BALL_NOSE, 10, 2, 2),
         1,
         1,
         {{0, 0, 19}, {2, 0, float(ball2)}, {0, -2, float(ball2)}, {4, 0, 20}}},
        {"V 90 degrees, 1 deep",
         Tool(TOOL_V_BIT, 10, 2, 2),
         2,
         1,
         {{0, 0, 19}, {0.5, 0, 19.5}, {0, 0.5, 19.5}, {1, 0, 20}, {2, 2, 20}}},
        {"above the top", SlotDrill(10), 1, -1, {{0, 0, 20}, {2, 2, 20}}},
    };
    for (const Case& c : cases)
    {
        Block b(c.tool, c.resolution);
        b.tool.Stamp(50, 50, 20 - c.depth);
        for (const Cell& cell : c.cells)
        {
            int col, row;
            b.block.CellOf(50 + cell.dx, 50 + cell.dy, &col, &row);
            EXPECT_NEAR(Height(b.block, col, row), cell.height, 0.02)
                << c.what << " at " << cell.dx << ", " << cell.dy;
        }
    }
}

TEST(MaterialBlockTest, StampsOutsideTheReachAndHalfOutside)
{
    struct Case
    {
        double x;
        int lowered;
    };
    // A flat tool of 10 over columns 0..99: beyond -5 it cannot touch; at -3 the columns
    // 0..3 (the rim entry of the stamp's row reaches one column past the radius); inside,
    // the disc of offsets whose whole tenths stay within 5.
    for (const Case c : {Case{-10, 0}, Case{-5.5, 0}, Case{-3, 22}, Case{50, 89}})
    {
        Block b(SlotDrill(10));
        b.tool.Stamp(c.x, 50, 10);
        EXPECT_EQ(b.Lowered(), c.lowered) << c.x;
    }
    // No tool, a NaN point: nothing.
    Block none(SlotDrill(0));
    none.tool.Stamp(50, 50, 10);
    EXPECT_EQ(none.Lowered(), 0);
    Block nan(SlotDrill(10));
    nan.tool.Stamp(NAN, 50, 10);
    EXPECT_EQ(nan.Lowered(), 0);
}

TEST(MaterialBlockTest, ANarrowToolStillCutsTheCellUnderIt)
{
    // A tool of a tenth of a cell: one radial step, the cell under its axis only.
    Block b(SlotDrill(0.1));
    EXPECT_NO_THROW(b.tool.Stamp(50, 50, 15));
    EXPECT_EQ(b.tool.ProfileSteps, 1);
    EXPECT_EQ(b.Lowered(), 1);
    EXPECT_EQ(Height(b.block, 50, 50), 15.0f);
}

TEST(MaterialBlockTest, BlockBytesAreTheHeightMapBlock)
{
    CMaterialBlock b;
    CRectD r;
    r.SetRect(1, 2, 3, 3);
    ASSERT_TRUE(b.Init(r, 5, 1)); // 2 x 1 cells
    b.LowerTo(1, 0, 4.5f);
    CMemFile f;
    b.Write(&f);
    std::vector<BYTE> bytes = f.Detach();
    // "v1.00" with its length, cols, rows, top, left, right, bottom, top, the heights.
    std::vector<BYTE> expected = {5, 0, 0, 0, 'v', '1', '.', '0', '0', 2, 0, 0, 0, 1, 0, 0, 0};
    auto put = [&expected](const void* p, size_t n)
    {
        const BYTE* b8 = static_cast<const BYTE*>(p);
        expected.insert(expected.end(), b8, b8 + n);
    };
    for (double d : {5.0, 1.0, 3.0, 2.0, 3.0})
        put(&d, 8);
    for (float h : {5.0f, 4.5f})
        put(&h, 4);
    EXPECT_EQ(bytes, expected);

    CMaterialBlock back;
    CMemFile in(expected.data(), static_cast<UINT>(expected.size()));
    ASSERT_TRUE(back.Read(&in));
    EXPECT_EQ(back.Cols, 2);
    EXPECT_EQ(back.Rows, 1);
    EXPECT_EQ(Height(back, 1, 0), 4.5f);
    EXPECT_DOUBLE_EQ(back.Rect.right, 3);
    // Cut anywhere: false and no cells, never a crash.
    for (size_t n = 0; n < expected.size(); ++n)
    {
        CMaterialBlock cut;
        CMemFile part(expected.data(), static_cast<UINT>(n));
        EXPECT_FALSE(cut.Read(&part)) << n;
        EXPECT_FALSE(cut.HasHeights()) << n;
    }
    // More cells than bytes: refused without allocating them.
    std::vector<BYTE> huge = expected;
    huge[9] = 0xFF;
    huge[10] = 0xFF;
    huge[11] = 0x0F;
    CMaterialBlock big;
    CMemFile hostile(huge.data(), static_cast<UINT>(huge.size()));
    EXPECT_FALSE(big.Read(&hostile));
    EXPECT_FALSE(big.HasHeights());
}

TEST(MaterialBlockTest, SamplingStepsOfTheSimulationPath)
{
    struct Case
    {
        double length;
        BYTE rapid;
        int points;
    };
    // A rapid line 30 long, feed step 5, rapid step 25: t = 0, 25/30 and the end.
    for (const Case c : {Case{30, 1, 3}, Case{30, 0, 7}, Case{3, 0, 1}, Case{0, 0, 1}})
    {
        CPointList3D points;
        auto m = MoveLine(c.length, 2, 2, c.rapid, 1);
        ASSERT_TRUE(EmitSimulationPoints(m.get(), &points, 5, 25, 0.01));
        EXPECT_EQ(points.GetSize(), c.points) << c.length << " rapid " << int(c.rapid);
        EXPECT_EQ(points.GetAt(points.GetSize() - 1)->x, c.length);
        EXPECT_EQ(points.GetAt(0)->flag, c.rapid);
    }
    // A move without move values fails the pass.
    CCadObject bare;
    bare.SetLineSegment(0, 0, 1, 0);
    bare.type = CAD_OBJ_LINE;
    CPointList3D points;
    EXPECT_FALSE(EmitSimulationPoints(&bare, &points, 5, 25, 0.01));
    // A step of nothing still ends: bounded by the length.
    auto fine = MoveLine(1000, 0, 0, 0, 1);
    EXPECT_TRUE(EmitSimulationPoints(fine.get(), &points, 0, 0, 0.01));
    EXPECT_LE(points.GetSize(), kMaxPointsPerMove + 2);
}

TEST(MaterialBlockTest, MoldingStampsOnlyLastPassFeedsAndPointMovesOnce)
{
    struct Case
    {
        const char* what;
        BYTE rapid;
        int last;
        bool point;
        int lowered;
    };
    const Case cases[] = {
        {"last-pass feed", 0, 1, false, 0},
        {"earlier pass", 0, 0, false, 0},
        {"rapid", 1, 1, false, 0},
        {"point move from 10 to -2", 0, 1, true, 0},
    };
    for (const Case& c : cases)
    {
        Block b(SlotDrill(4));
        std::unique_ptr<CCadObject> m;
        if (c.point)
        {
            m = std::make_unique<CCadObject>();
            CCadPointParams p;
            p.x = 50;
            p.y = 50;
            m->SetPointObject(p);
            m->SetMoveZ(10, -2, 0, 0);
            m->lineweight = 1;
        }
        else
        {
            m = MoveLine(30, 15, 15, c.rapid, c.last);
            m->Move(20, 50);
        }
        ASSERT_TRUE(MoldAlongMove(m.get(), &b.tool, nullptr));
        const bool cuts = c.point || (c.rapid == 0 && c.last == 1);
        if (!cuts)
            EXPECT_EQ(b.Lowered(), 0) << c.what;
        else if (c.point)
        {
            EXPECT_EQ(Height(b.block, 50, 50), -2.0f) << c.what;
            EXPECT_EQ(Height(b.block, 53, 50), 20.0f) << c.what;
        }
        else
        {
            // A slot 4 wide from x = 20 to 50 at height 15.
            EXPECT_EQ(Height(b.block, 20, 50), 15.0f);
            EXPECT_EQ(Height(b.block, 35, 52), 15.0f);
            EXPECT_EQ(Height(b.block, 35, 53), 20.0f);
            EXPECT_EQ(Height(b.block, 50, 50), 15.0f);
            EXPECT_EQ(Height(b.block, 53, 50), 20.0f);
        }
    }
}

TEST(MaterialBlockTest, StopEndsBothPasses)
{
    struct StopAt : CModelProgress
    {
        int left;
        explicit StopAt(int n) : left(n) {}
        bool Step(long long, long long) override { return --left > 0; }
    };
    bool canStop = false;
    SetModelProgressFactory(
        [&](const CModelProgressRequest& r)
        {
            canStop = r.canStop && r.kind == CModelProgressRequest::kLoading;
            return std::make_unique<StopAt>(2);
        });
    CGVKCurves moves;
    for (int i = 0; i < 5; ++i)
        moves.Adopt(MoveLine(10, 1, 1, 0, 1));
    CPointList3D points;
    EXPECT_FALSE(MakeSimulationPath(&moves, &points, 5, 25, 0.01, "job"));
    EXPECT_TRUE(canStop);
    EXPECT_EQ(points.GetSize(), 2 * 3) << "the points of the moves before the stop";
    CMaterialBlock block;
    CRectD r;
    r.SetRect(0, 0, 100, 100);
    block.Init(r, 20, 1);
    EXPECT_FALSE(MoldMaterialBlock(&moves, &block, SlotDrill(4), "job"));
    SetModelProgressFactory({});
    EXPECT_TRUE(MakeSimulationPath(&moves, &points, 5, 25, 0.01, "job"))
        << "without a window it runs through";
    // A tool without a profile molds nothing and succeeds.
    EXPECT_TRUE(MoldMaterialBlock(&moves, &block, SlotDrill(0), "job"));
}
