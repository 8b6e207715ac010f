// The move list of toolpaths: depth passes, begin and end moves, closed and open curves,
// the bridge pattern, pecks, colours, the last-pass flag, heights less the Z offset and the
// layer of the moves.
#include "ToolpathFixture.h"

#include "core/ScopedTolerance.h"
#include "drawing/CadLayers.h"
#include "toolpaths/MoveGeneration.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace tpfixture;

namespace
{
// Checks the list of moves that toolpaths produce, from the number of depth passes to the heights,
// colours, flags and layer of each move. Most tests build a project, generate the curves, call
// GenerateMoves and reduce the list to Move records, which Signature turns into a short text such
// as "Z20 Z10 R10 Z20". The order of the moves can then be compared as one string, while counts
// and lengths are checked on the single moves. Generate has to run before GenerateMoves wherever
// there is something to cut, as the moves follow the generated curves.
struct Move
{
    char kind; // 'Z' vertical, 'R' rapid line, 'F' feed
    double z1, z2;
    int colour, last;
    VERTEX start, end;
};

std::vector<Move> Moves(CGVKCurves& list)
{
    std::vector<Move> out;
    for (CCadObject* o : list)
    {
        Move m{};
        BYTE rapid = 0;
        // Every object in the list must carry move heights, and one without them fails the test
        // here.
        EXPECT_TRUE(o->GetMoveZ(&m.z1, &m.z2, &rapid, nullptr));
        // A point is a vertical move whether it is rapid or not, so the rapid flag matters for
        // lines alone.
        m.kind = o->type == CAD_OBJ_POINT ? 'Z' : (rapid ? 'R' : 'F');
        m.colour = o->color;
        // The line weight of a move holds its last-pass flag, not a width.
        m.last = o->lineweight;
        m.start = Start(o);
        m.end = End(o);
        out.push_back(m);
    }
    return out;
}

// Kind and end height of each move, "Z20 Z10 R10 ...".
std::string Signature(const std::vector<Move>& moves)
{
    std::string s;
    char buffer[32];
    for (const Move& m : moves)
    {
        // Adding 0.0 turns a negative zero into a plain one, so the surface prints as "Z0" and not
        // "Z-0". The format keeps six digits, which gives -1.66667 for a third of 5.
        std::snprintf(buffer, sizeof buffer, "%s%c%g", s.empty() ? "" : " ", m.kind, m.z2 + 0.0);
        s += buffer;
    }
    return s;
}
} // namespace

TEST(MoveGenerationTest, PassCountsAtTheBoundaries)
{
    struct Case
    {
        double depth, step;
        int passes;
    };
    // The count is rounded up, so 5 / 2 gives 3, but an excess as small as 4.0000001 over 4 adds
    // no pass while 4.01 does. No depth gives 0, and -1 marks a step or count that cannot be used,
    // such as 1e9 / 1e-6.
    const Case cases[] = {{5, 2, 3},  {4, 2, 2},     {4.0000001, 2, 2}, {4.01, 2, 3}, {0, 2, 0},   {-3, 2, 0},
                          {4, 0, -1}, {4, 1e-8, -1}, {1e9, 1e-6, -1},   {1, NAN, -1}, {NAN, 1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(PassCount(c.depth, c.step), c.passes) << c.depth << " / " << c.step;
}

TEST(MoveGenerationTest, BeginAndEndMovesOfOneAndTwoToolpaths)
{
    Project p;
    CToolpath* a = p.AddToolpath(TOOLPATH_ALONG_VECTOR, {});
    a->HomeX = 5;
    a->HomeY = 6;
    CToolpath* b = p.AddToolpath(TOOLPATH_ALONG_VECTOR, {});
    b->HomeX = 50;
    b->HomeY = 60;
    b->SafeZ = 15;
    b->HomeZ = 30;
    CGVKCurves moves;
    ASSERT_TRUE(a->GenerateMoves(&p.C(), &moves, 0, 0, 0, TRUE, TRUE));
    // A forced point at home even though the tool is there; the ending moves.
    EXPECT_EQ(Signature(Moves(moves)), "Z20 Z10 R10 Z20");
    const auto first = Moves(moves);
    EXPECT_EQ(first[0].colour, kMoveColourForced);
    EXPECT_EQ(first[1].colour, kMoveColourRapid);
    EXPECT_EQ(first[2].colour, kMoveColourForced);
    EXPECT_NEAR(first[0].start.x, 5, 1e-12);
    // The list is passed on without being cleared, so the six moves of the second toolpath follow
    // the four of the first.
    ASSERT_TRUE(b->GenerateMoves(&p.C(), &moves, 0, 0, 1, TRUE, TRUE));
    // The second goes up to its own safe height, home in XY, then its home height.
    const auto all = Moves(moves);
    EXPECT_EQ(Signature(all), "Z20 Z10 R10 Z20 Z15 R15 Z30 Z15 R15 Z30");
    // Entry 5 is the rapid line at height 15 from the first home to the second.
    EXPECT_NEAR(all[5].start.x, 5, 1e-12);
    EXPECT_NEAR(all[5].end.x, 50, 1e-12);
    EXPECT_NEAR(all[5].end.y, 60, 1e-12);
}

TEST(MoveGenerationTest, ClosedCurvesStayDownOpenCurvesLiftBetweenPasses)
{
    CScopedTolerance toll(0.02);
    struct Case
    {
        bool closed;
        const char* signature;
    };
    const Case cases[] = {
        {true, "Z20 Z10 R10 Z0 Z-2 F-2 Z-4 F-4 Z10 R10 Z20"},
        {false, "Z20 Z10 R10 Z0 Z-2 F-2 Z10 R10 Z0 Z-4 F-4 Z10 R10 Z20"},
    };
    for (const Case& c : cases)
    {
        Project p;
        CCadObject* curve = p.AddPolyline({{0, 0}, {30, 0}, {30, 10}}, c.closed);
        CToolpath* t = p.AddToolpath(TOOLPATH_ALONG_VECTOR, {curve});
        // Home lies away from the start of the curve, so the approach and the return cover a real
        // distance.
        t->HomeX = -10;
        p.Generate(t);
        CGVKCurves moves;
        ASSERT_TRUE(t->GenerateMoves(&p.C(), &moves, 0, 0, 0, TRUE, TRUE));
        const auto m = Moves(moves);
        EXPECT_EQ(Signature(m), c.signature) << c.closed;
        for (const Move& move : m)
        {
            if (move.kind == 'F')
            {
                EXPECT_EQ(move.colour, kMoveColourFeed);
                // The line weight must be 1 at -4 and 0 at -2.
                EXPECT_EQ(move.last, move.z2 == -4 ? 1 : 0) << "only the deepest pass is the last";
            }
        }
    }
}

TEST(MoveGenerationTest, BridgesAreCutDownToTheirTopThenHoppedOver)
{
    CScopedTolerance toll(0.02);
    Project p;
    CCadObject* part = p.AddRegion(Square(0, 0, 100));
    // The bridges sit at y = -3, on the path of the tool's centre, which runs a radius of 3
    // outside the edge at y = 0.
    part->cam->Bridges.AddBridge(MakeVertex(30, -3), 4, -1, 3);
    part->cam->Bridges.AddBridge(MakeVertex(70, -3), 4, -1, 3);
    part->cam->Bridges.Height = 3;
    CToolpath* t = p.AddToolpath(TOOLPATH_PROFILING, {part});
    t->FinalDepth = 8; // passes at -2, -4, -6, -8; the bridge top at -5
    p.Generate(t);
    // Two bridges leave three pieces, which matches the three feeds expected at -6 and at -8.
    ASSERT_EQ(Tagged(part->cam->CurvesB.get(), t->Id).size(), 3u);
    CGVKCurves moves;
    ASSERT_TRUE(t->GenerateMoves(&p.C(), &moves, 0, 0, 0, TRUE, TRUE));
    std::map<double, int> feeds, lastFeeds;
    int hops = 0;
    const auto m = Moves(moves);
    for (const Move& move : m)
    {
        if (move.kind == 'F')
        {
            // The exact height is the key, and a height without any feed reads as 0.
            ++feeds[move.z1];
            lastFeeds[move.z1] += move.last;
        }
        // Rapids of no length are left out, so only real travel at the safe height counts as a
        // hop.
        if (move.kind == 'R' && move.z1 == 10 && Distance(move.start, move.end) > 1e-6)
            ++hops;
    }
    // Four sides of 100 and four rounded corners, which together make one circle of radius 3.002,
    // come to about 418.86.
    const double pass = 100 * 4 + 2 * 3.14159265358979 * (3 + 0.002);
    EXPECT_EQ(feeds[-2], 1);
    EXPECT_EQ(feeds[-4], 1);
    // The pass at -6 would go below the bridge top at -5, so over the bridges the tool stops at
    // -5.
    EXPECT_EQ(feeds[-5], 2) << "the two bridge stretches at the bridge top";
    EXPECT_EQ(feeds[-6], 3);
    EXPECT_EQ(feeds[-8], 3);
    EXPECT_EQ(lastFeeds[-2] + lastFeeds[-4], 0);
    EXPECT_EQ(lastFeeds[-5], 2);
    EXPECT_EQ(lastFeeds[-6], 3) << "the first pass below the bridge top is the last over the bridges' sides";
    EXPECT_EQ(lastFeeds[-8], 3);
    // Home, the approach, two hops over the bridges in the last pass, home again.
    EXPECT_EQ(hops, 1 + 2 + 1);
    // The contour at -6 is travelled whole: pieces and bridge stretches add up to it.
    double at56 = 0;
    for (CCadObject* o : moves)
    {
        double z1;
        BYTE rapid;
        o->GetMoveZ(&z1, nullptr, &rapid, nullptr);
        // The height is -6 on the pieces and -5 on the bridge stretches, so both are summed to get
        // the full contour.
        if (!rapid && o->type != CAD_OBJ_POINT && (z1 == -5 || z1 == -6))
            at56 += o->GetLength();
    }
    EXPECT_NEAR(at56, pass, 1e-3);
}

TEST(MoveGenerationTest, DrillingPecksBackToTheTopBetweenDepths)
{
    struct Case
    {
        int peck;
        const char* signature;
        int lastPassMoves;
    };
    const Case cases[] = {
        {0, "Z20 Z10 R10 Z1 Z-5 Z10 Z10 R10 Z20", 1},
        {1, "Z20 Z10 R10 Z1 Z-1.66667 Z1 Z-3.33333 Z1 Z-5 Z10 R10 Z20", 1},
    };
    for (const Case& c : cases)
    {
        Project p;
        CCadObject* point = p.AddPoint(10, 10);
        CToolpath* t = p.AddToolpath(TOOLPATH_DRILLING, {point});
        t->FinalDepth = 5;
        t->DrillPeck = c.peck;
        p.Generate(t);
        CGVKCurves moves;
        ASSERT_TRUE(t->GenerateMoves(&p.C(), &moves, 0, 0, 0, TRUE, TRUE));
        const auto m = Moves(moves);
        std::string s = Signature(m);
        // The trailing safe move of a point and the ending one coincide.
        if (!c.peck)
            EXPECT_EQ(s, "Z20 Z10 R10 Z1 Z-5 Z10 R10 Z20");
        else
            EXPECT_EQ(s, c.signature);
        int last = 0;
        for (const Move& move : m)
            last += move.kind == 'Z' && move.colour == kMoveColourFeed && move.last;
        EXPECT_EQ(last, c.lastPassMoves) << "the deepest plunge is the last pass";
    }
}

TEST(MoveGenerationTest, PreDrillingComesFirstAndHeightsAreStoredLessTheOffset)
{
    Project p;
    CCadObject* part = p.AddRegion(Square(0, 0, 20));
    CToolpath* t = p.AddToolpath(TOOLPATH_AREA_CLEARANCE, {part});
    t->PreDrill = 1;
    t->PlungeClearance = 2;
    p.Generate(t);
    // Without pre-drill curves the checks of the plunge top below would prove nothing.
    ASSERT_FALSE(Tagged(part->cam->CurvesC.get(), t->Id).empty());
    struct Case
    {
        BOOL pre, main;
        double surface, offset;
    };
    // The second case sets surface and offset both to 20, so its stored plunge top is 20 + 2 - 20
    // = 2. The third has no offset and would show 22 if pre-drilling were not left out.
    for (const Case c : {Case{TRUE, TRUE, 0, 0}, Case{TRUE, FALSE, 20, 20}, Case{FALSE, TRUE, 20, 0}})
    {
        CGVKCurves moves;
        ASSERT_TRUE(t->GenerateMoves(&p.C(), &moves, c.surface, c.offset, 0, c.pre, c.main));
        const auto m = Moves(moves);
        // Home height: HomeZ + offset inside, stored as HomeZ.
        EXPECT_DOUBLE_EQ(m[0].z1, 20);
        bool sawPlungeTop = false, sawFeed = false;
        for (const Move& move : m)
        {
            sawPlungeTop = sawPlungeTop || std::fabs(move.z2 - (c.surface + 2 - c.offset)) < 1e-9;
            sawFeed = sawFeed || move.kind == 'F';
            EXPECT_LE(move.z2, std::max(20.0, c.surface - c.offset + 2) + 1e-9);
            // The floor is the deeper of the safe height and the final depth of 4 below the
            // surface: -4 in the first two cases, 10 in the third.
            EXPECT_GE(move.z2, std::min(10.0, c.surface - 4 - c.offset) - 1e-9); // safe height 10
        }
        EXPECT_EQ(sawPlungeTop, c.pre != 0) << "the plunge top only for pre-drilling";
        // Pre-drilling makes only vertical moves, so a feed line can come from the main part
        // alone.
        EXPECT_EQ(sawFeed, c.main != 0);
    }
}

TEST(MoveGenerationTest, MovesLieOnTheToolpathsOwnLayer)
{
    struct Case
    {
        int id;
        const char* name;
        const char* layer;
    };
    const Case cases[] = {
        {7, "a/b c", "Id-7_a_b_c"},
        {12, "x<>\\\"':;?*,=`y", "Id-12_x____________y"},
        {3, "a long name that runs past the limit", "Id-3_a_long_name_that_runs_past"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(std::string(MoveLayerName(c.id, c.name).GetString()), c.layer);
        Project p;
        // No objects are needed, since the begin and end moves are enough to show the layer.
        CToolpath* t = p.AddToolpath(TOOLPATH_DRILLING, {});
        t->Id = c.id;
        t->Name = c.name;
        CGVKCurves moves;
        ASSERT_TRUE(t->GenerateMoves(&p.C(), &moves, 0, 0, 0, TRUE, TRUE));
        const int layer = moves.GetLayers()->FindByName(c.layer);
        // A negative index would mean that the layer was never added to the list.
        ASSERT_GE(layer, 0);
        for (CCadObject* o : moves)
            EXPECT_EQ(o->layer, layer);
    }
}

TEST(MoveGenerationTest, WhatCannotBeCutMakesNoMoves)
{
    struct Case
    {
        const char* what;
        double diameter, stepDown, stepOver, depth;
    };
    const Case cases[] = {
        {"no diameter", 0, 2, 2, 4},
        {"no step down", 6, 0, 2, 4},
        {"no step over", 6, 2, 1e-8, 4},
        {"a step of 1e-6 over 10^9", 6, 1e-6, 2, 1e9},
        {"a depth that is not a number", 6, 2, 2, NAN},
    };
    for (const Case& c : cases)
    {
        Project p;
        CCadObject* part = p.AddRegion(Square(0, 0, 20));
        CToolpath* t =
            p.AddToolpath(TOOLPATH_AREA_CLEARANCE, {part}, SlotDrill(c.diameter, c.stepDown, c.stepOver));
        t->FinalDepth = c.depth;
        p.Generate(t);
        CGVKCurves moves;
        // Unlike a toolpath without objects, which still gets its begin and end moves, an unusable
        // one fails and leaves the list empty.
        EXPECT_FALSE(t->GenerateMoves(&p.C(), &moves, 0, 0, 0, TRUE, TRUE)) << c.what;
        EXPECT_EQ(moves.GetSize(), 0) << c.what;
    }
}
