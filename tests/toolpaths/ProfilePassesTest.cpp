// Profiling passes: the offset, the direction, the restart near the source's starts, the
// nearest-neighbour order, corner overcuts; bridges cutting the passes into pieces and the
// pre-drilling points they call for.
#include "ToolpathFixture.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/ScopedTolerance.h"
#include "platform/ui/MessageBox.h"
#include "toolpaths/ToolpathGeneration.h"

#include <gtest/gtest.h>

using namespace tpfixture;

namespace
{
// The expected offsets add this term: 0.1 x 0.02 = 0.002 mm. The tests set the same 0.02 through
// CScopedTolerance, and the two numbers have to change together.
constexpr double kTollPart = 0.1 * 0.02; // 0.1 x TollUnits

// The sign tells which way the contour runs. Its test multiplies two such areas, so it does not
// matter which direction counts as positive.
double SignedArea(CCadObject* o)
{
    return CCadObject::ContourArea(o->curve.get(), FALSE);
}

// Looks at segment ends alone, which on a closed pass meets every vertex. An empty run returns
// 1e300, so a check for a small distance fails on it.
double MinDistanceToVertices(CCadObject* o, double x, double y)
{
    CSegmentRun run;
    GetSegmentRun(o, &run);
    double best = 1e300;
    for (const CSegment& s : run)
        best = std::min(best, std::hypot(s.endX - x, s.endY - y));
    return best;
}
} // namespace

// The pass lies at allowance + 0.002 + half the diameter, outside the outline and inside the hole.
// For {0, 6} that is 3.002: the outline's pass spans -3.002 to 23.002, the hole's 8.002 to 11.998.
// An allowance of -1 moves the pass nearer the part, to 2.002.
TEST(ProfilePassesTest, PassesLieAtTheOffsetOfAllowanceAndToolRadius)
{
    CScopedTolerance toll(0.02);
    struct Case
    {
        double allowance, diameter;
    };
    for (const Case c : {Case{0, 6}, Case{0.5, 6}, Case{-1, 6}, Case{2, 3}})
    {
        Project p;
        CCadObject* part = p.AddRegion(Square(0, 0, 20), {Reversed(Square(5, 5, 10))});
        CToolpath* t = p.AddToolpath(TOOLPATH_PROFILING, {part}, SlotDrill(c.diameter));
        t->Allowance = c.allowance;
        p.Generate(t);
        const auto passes = Tagged(part->cam->CurvesA.get(), t->Id);
        ASSERT_EQ(passes.size(), 2u) << c.allowance;
        const double o = c.allowance + kTollPart + c.diameter / 2;
        // The hole's pass first (smaller), then the outline's, coloured by index.
        const CRectD hole = Extents(passes[0]), outline = Extents(passes[1]);
        EXPECT_NEAR(outline.left, -o, 1e-6);
        EXPECT_NEAR(outline.top, 20 + o, 1e-6);
        EXPECT_NEAR(hole.left, 5 + o, 1e-6);
        EXPECT_NEAR(hole.right, 15 - o, 1e-6);
        EXPECT_EQ(passes[0]->color, 0);
        EXPECT_EQ(passes[1]->color, 1);
    }
}

TEST(ProfilePassesTest, PassesRunTheWayTheirContoursRun)
{
    CScopedTolerance toll(0.02);
    struct Case
    {
        bool outlineCcw, holeCcw;
    };
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}})
    {
        Project p;
        const Points outline = c.outlineCcw ? Square(0, 0, 40) : Reversed(Square(0, 0, 40));
        const Points hole = c.holeCcw ? Square(10, 10, 20) : Reversed(Square(10, 10, 20));
        CCadObject* part = p.AddRegion(outline, {hole});
        CToolpath* t = p.AddToolpath(TOOLPATH_PROFILING, {part});
        p.Generate(t);
        const auto passes = Tagged(part->cam->CurvesA.get(), t->Id);
        ASSERT_EQ(passes.size(), 2u);
        // Two areas of the same sign give a positive product. The comparison is with the contours
        // held by the part, not the input points, so it stands even if AddRegion turned one round.
        EXPECT_GT(SignedArea(passes[1]) * SignedArea(part), 0) << c.outlineCcw << c.holeCcw;
        EXPECT_GT(SignedArea(passes[0]) * SignedArea(part->GetRegionHole(0)), 0) << c.outlineCcw << c.holeCcw;
    }
}

TEST(ProfilePassesTest, PassesStartNearTheStartsOfTheirContours)
{
    CScopedTolerance toll(0.02);
    // The outline's start at each corner in turn; the hole starts at (12, 8).
    for (int corner = 0; corner < 4; ++corner)
    {
        Points outline = Square(0, 0, 30);
        std::rotate(outline.begin(), outline.begin() + corner, outline.end());
        Project p;
        CCadObject* part = p.AddRegion(outline, {{{12, 8}, {8, 8}, {8, 22}, {22, 22}, {22, 8}}});
        CToolpath* t = p.AddToolpath(TOOLPATH_PROFILING, {part});
        p.Generate(t);
        const auto passes = Tagged(part->cam->CurvesA.get(), t->Id);
        ASSERT_EQ(passes.size(), 2u);
        const double o = kTollPart + 3;
        const VERTEX s = Start(passes[1]);
        // The start has to lie at the plain offset from the corner, 3.002; the tip of a sharp
        // offset corner would be 3.002 x 1.414 = 4.245 away.
        EXPECT_NEAR(std::hypot(s.x - outline[0].first, s.y - outline[0].second), o, 1e-4) << corner;
        // The hole's pass starts at the foot of (12, 8) on it, straight above.
        const VERTEX h = Start(passes[0]);
        // The hole's pass spans x from 11.002 to 18.998, so x = 12 falls within its lower side:
        // the start is not moved to the nearest corner.
        EXPECT_NEAR(h.x, 12, 1e-4);
        EXPECT_NEAR(h.y, 8 + o, 1e-4);
    }
}

// A hole's pass is centred on its hole, so the centre of the first pass tells which hole came
// first. ItemOrder 0 begins with the smaller hole, at 85. ItemOrder 1 begins with the far one, at
// 15, which leaves the hole nearest the outline's start directly before the outline.
TEST(ProfilePassesTest, NearestNeighbourOrderEndsWithTheOutline)
{
    CScopedTolerance toll(0.02);
    struct Case
    {
        int itemOrder;
        double firstCentreX; // centre of the first pass
    };
    for (const Case c : {Case{0, 85}, Case{1, 15}})
    {
        // The outline starts at (100, 100): the small hole near it, the larger one far.
        Points outline = Square(0, 0, 100);
        std::rotate(outline.begin(), outline.begin() + 2, outline.end());
        Project p;
        CCadObject* part = p.AddRegion(outline, {Reversed(Square(80, 80, 10)), Reversed(Square(5, 5, 20))});
        CToolpath* t = p.AddToolpath(TOOLPATH_PROFILING, {part});
        t->ItemOrder = c.itemOrder;
        p.Generate(t);
        const auto passes = Tagged(part->cam->CurvesA.get(), t->Id);
        ASSERT_EQ(passes.size(), 3u);
        const CRectD first = Extents(passes[0]);
        EXPECT_NEAR((first.left + first.right) / 2, c.firstCentreX, 1e-6) << c.itemOrder;
        EXPECT_GT(Extents(passes[2]).Width(), 100) << "the outline's pass last";
    }
}

// Each outline is cut without and with CornerOvercut and the segment counts are compared. At the
// L's corner the plain pass turns at (23.002, 23.002), 4.245 from the corner; the overcut adds a
// vertex 3.002 from it. The notch turns by 0.05 radian on each side and must keep its count.
TEST(ProfilePassesTest, CornerOvercutsReachIntoConcaveCornersWithinTheAngleLimits)
{
    CScopedTolerance toll(0.02);
    struct Case
    {
        const char* what;
        Points outline;
        double cx, cy; // the concave corner
        bool overcut;
    };
    const Case cases[] = {
        {"L shape, 90 degrees", {{0, 0}, {40, 0}, {40, 20}, {20, 20}, {20, 40}, {0, 40}}, 20, 20, true},
        {"notch of 0.1 radian",
         {{0, 0}, {40, 0}, {40, 20}, {20, 20 - 20 * std::tan(0.05)}, {0, 20}},
         20,
         20 - 20 * std::tan(0.05),
         false},
    };
    for (const Case& c : cases)
    {
        int vertices[2] = {0, 0};
        for (int overcut = 0; overcut <= 1; ++overcut)
        {
            Project p;
            CCadObject* part = p.AddRegion(c.outline);
            CToolpath* t = p.AddToolpath(TOOLPATH_PROFILING, {part});
            t->CornerOvercut = overcut;
            t->Tolerance = 0.01;
            p.Generate(t);
            const auto passes = Tagged(part->cam->CurvesA.get(), t->Id);
            ASSERT_EQ(passes.size(), 1u) << c.what;
            vertices[overcut] = passes[0]->GetSegmentCount();
            const double o = kTollPart + 3;
            const double reach = MinDistanceToVertices(passes[0], c.cx, c.cy);
            if (c.overcut)
            {
                // With the overcut the tool just touches the corner.
                EXPECT_NEAR(reach, overcut ? o : o * std::sqrt(2.0), 1e-4) << c.what;
            }
        }
        // An excursion is two more segments: out to the corner and back.
        EXPECT_EQ(vertices[1] - vertices[0], c.overcut ? 2 : 0) << c.what;
    }
}

namespace
{
// A 100 square part with bridges of the length on the bottom edge at the x positions.
struct BridgedPart
{
    Project p;
    CCadObject* part;
    CToolpath* t;
    BridgedPart(std::initializer_list<double> xs, double length, double tolerance = 0)
    {
        part = p.AddRegion(Square(0, 0, 100));
        // The bridge points lie at y = -3, beside the pass at y = -3.002, so generation has to
        // match them to the pass and cannot expect them exactly on it.
        for (double x : xs)
            part->cam->Bridges.AddBridge(MakeVertex(x, -3), length, -1, 1.0);
        t = p.AddToolpath(TOOLPATH_PROFILING, {part});
        t->Tolerance = tolerance;
        p.Generate(t);
    }
    std::vector<CCadObject*> Pieces() { return Tagged(part->cam->CurvesB.get(), t->Id); }
};
} // namespace

// A bridge leaves a gap of L + D = 4 + 6 = 10 in the path of the tool's centre; for the bridge at
// 50 it goes from x = 45 to 55. Bridges closer than L + D plus the toolpath's tolerance share one
// gap: at 40 and 49.5 it goes from 35 to 54.5.
TEST(ProfilePassesTest, BridgesCutGapsOfTheirLengthPlusTheToolDiameter)
{
    CScopedTolerance toll(0.02);
    struct Case
    {
        std::vector<double> xs;
        double length, tolerance;
        size_t pieces;
    };
    const Case cases[] = {
        {{50}, 4, 0, 2},       // the stretch before and after the bridge
        {{40, 50.5}, 4, 0, 3}, // 10.5 apart: above L + D, a piece between
        {{40, 49.5}, 4, 0, 2}, // 9.5 apart: no piece between
        {{40, 50.5}, 4, 1, 2}, // the tolerance raises the limit to 11
        {{50}, 500, 0, 1},     // longer than the pass: the pass whole
    };
    for (const Case& c : cases)
    {
        BridgedPart b({}, c.length, c.tolerance);
        for (double x : c.xs)
            b.part->cam->Bridges.AddBridge(MakeVertex(x, -3), c.length, -1, 1.0);
        // The constructor's run knew no bridges. Its B curves are dropped so that the next
        // Generate has to cut the pass again, now with them.
        b.part->RemoveCamCurvesB(b.t->Id);
        b.p.Generate(b.t);
        const auto pieces = b.Pieces();
        ASSERT_EQ(pieces.size(), c.pieces) << c.xs.size() << " bridges, tolerance " << c.tolerance;
        // The pass round the 100 square is about 419 long, less than the bridge of 500. No gap is
        // cut, so there are no piece ends to look for.
        if (c.length > 100)
        {
            EXPECT_NEAR(pieces[0]->GetLength(), Tagged(b.part->cam->CurvesA.get(), b.t->Id)[0]->GetLength(),
                        1e-9);
            continue;
        }
        // Each gap around a bridge: from its piece end to the next piece start along y = -o.
        for (double x : c.xs)
        {
            bool found = false;
            for (size_t k = 0; k < pieces.size(); ++k)
            {
                const VERTEX e = End(pieces[k]);
                // The bottom edge is run towards growing x, so a piece ends on the left of its
                // bridge. Bridges at 40 and 50.5 give ends at 35 and 45.5, the second closing the
                // short piece from 45.
                if (std::fabs(e.x - (x - c.length / 2 - 3)) < 1e-6)
                    found = true;
            }
            // Two bridges but two pieces means one shared gap. The piece before it ends at the
            // first bridge, so the second is excused.
            const bool merged = c.xs.size() > 1 && c.pieces == 2 && x != c.xs.front();
            EXPECT_TRUE(found || merged) << "a piece ends L/2 + r before the bridge at " << x;
        }
        for (CCadObject* piece : pieces)
            EXPECT_EQ(piece->color, 0) << "pieces keep the colour of their pass";
    }
}

// The bridge cuts the pass into two pieces. PreDrillBridgePlunges adds a second point at the start
// of the piece after the bridge, where the tool goes down again. FinalDepth leaves the count alone
// but selects what the first point is compared with: the pass at depth 4, the first piece at depth
// 1.
TEST(ProfilePassesTest, PreDrillPointsAtPassStartsAndBridgePlunges)
{
    CScopedTolerance toll(0.02);
    struct Case
    {
        double finalDepth;
        int bridgePlunges;
        size_t points;
        bool firstAtPassStart;
    };
    for (const Case c :
         {Case{4, 0, 1, true}, Case{4, 1, 2, true}, Case{1, 0, 1, false}, Case{1, 1, 2, false}})
    {
        Project p;
        CCadObject* part = p.AddRegion(Square(0, 0, 100));
        part->cam->Bridges.AddBridge(MakeVertex(50, -3), 4, -1, 1.0);
        CToolpath* t = p.AddToolpath(TOOLPATH_PROFILING, {part});
        t->PreDrill = 1;
        t->PreDrillBridgePlunges = c.bridgePlunges;
        t->FinalDepth = c.finalDepth;
        p.Generate(t);
        const auto points = Tagged(part->cam->CurvesC.get(), t->Id);
        ASSERT_EQ(points.size(), c.points) << c.finalDepth << " " << c.bridgePlunges;
        const auto pieces = Tagged(part->cam->CurvesB.get(), t->Id);
        ASSERT_EQ(pieces.size(), 2u);
        const VERTEX passStart = Start(Tagged(part->cam->CurvesA.get(), t->Id)[0]);
        const VERTEX first = Start(points[0]);
        const VERTEX expected = c.firstAtPassStart ? passStart : Start(pieces[0]);
        EXPECT_NEAR(first.x, expected.x, 1e-7);
        EXPECT_NEAR(first.y, expected.y, 1e-7);
        if (c.points == 2)
        {
            EXPECT_NEAR(Distance(Start(points[1]), Start(pieces[1])), 0, 1e-7);
        }
        for (CCadObject* pt : points)
            EXPECT_EQ(pt->type, CAD_OBJ_POINT);
    }
}

TEST(ProfilePassesTest, StagesFillOnlyWhatIsMissing)
{
    CScopedTolerance toll(0.02);
    Project p;
    CCadObject* part = p.AddRegion(Square(0, 0, 20));
    CToolpath* t = p.AddToolpath(TOOLPATH_PROFILING, {part});
    p.cam.GenerateToolpaths(FALSE);
    CCadObject* pass = Tagged(part->cam->CurvesA.get(), t->Id)[0];
    // Copied out because the forced run below replaces the pass; the pointer must not be read
    // after that.
    const int id = pass->id;
    p.cam.GenerateToolpaths(FALSE);
    EXPECT_EQ(Tagged(part->cam->CurvesA.get(), t->Id)[0]->id, id) << "nothing regenerated";
    // TRUE rebuilds what already exists. The new pass takes the old one's place, so the count
    // stays 1 while the id changes.
    p.cam.GenerateToolpaths(TRUE);
    EXPECT_NE(Tagged(part->cam->CurvesA.get(), t->Id)[0]->id, id) << "regenerated on request";
    EXPECT_EQ(Tagged(part->cam->CurvesA.get(), t->Id).size(), 1u);
}

// The offset is summed in millimetres and divided by unitFactor to reach drawing units. The sum is
// 4.002: with factor 1 the pass lies 4.002 outside the square, with 25.4 it lies 0.15756 outside.
TEST(ProfilePassesTest, InchDrawingsTakeMillimetreToolpathsInInches)
{
    CScopedTolerance toll(0.02);
    struct Case
    {
        double unitFactor, size;
    };
    for (const Case c : {Case{1.0, 20}, Case{25.4, 1}})
    {
        Project p;
        p.C().unitFactor = c.unitFactor;
        CCadObject* part = p.AddRegion(Square(0, 0, c.size));
        CToolpath* t = p.AddToolpath(TOOLPATH_PROFILING, {part});
        t->Allowance = 1;
        p.Generate(t);
        const auto passes = Tagged(part->cam->CurvesA.get(), t->Id);
        ASSERT_EQ(passes.size(), 1u);
        // Allowance, a tenth of the working tolerance and the radius, all in millimetres.
        const double o = (1 + kTollPart + 3) / c.unitFactor;
        EXPECT_NEAR(Extents(passes[0]).left, -o, 1e-6) << c.unitFactor;
        EXPECT_NEAR(Extents(passes[0]).right, c.size + o, 1e-6) << c.unitFactor;
    }
}

// Holes the tool does not fit get no pass and are told with their extents; the outline and
// the holes it fits keep theirs. The CAM project's generation says which toolpath leaves which
// holes, once.
TEST(ProfilePassesTest, HolesTheToolDoesNotFitAreToldAndTheRestIsCut)
{
    CScopedTolerance toll(0.02);
    struct Case
    {
        double diameter;
        int uncut;
    };
    // Holes 20, 8 and 5 wide.
    for (const Case c : {Case{3, 0}, Case{6, 1}, Case{10, 2}, Case{30, 3}})
    {
        SCOPED_TRACE(c.diameter);
        Project p;
        CCadObject* part =
            p.AddRegion(Square(0, 0, 100), {Reversed(Square(10, 10, 20)), Reversed(Square(50, 10, 8)),
                                            Reversed(Square(70, 70, 5))});
        CToolpath* t = p.AddToolpath(TOOLPATH_PROFILING, {part}, SlotDrill(c.diameter));
        std::vector<CUncutHole> holes;
        t->BuildPasses(&p.C(), &holes);
        // A hole needs to be wider than the diameter plus twice 0.002. Diameter 6 needs 6.004, so
        // the holes of 20 and 8 fit and the one of 5 does not. The four passes expected otherwise
        // include the outline's.
        ASSERT_EQ(static_cast<int>(holes.size()), c.uncut);
        EXPECT_EQ(Tagged(part->cam->CurvesA.get(), t->Id).size(), static_cast<size_t>(4 - c.uncut));
        if (c.uncut > 0)
        {
            // The smallest hole is always among them, with its own extents.
            const CUncutHole& h = holes.back();
            EXPECT_NEAR(h.left, 70, 1e-9);
            EXPECT_NEAR(h.bottom, 70, 1e-9);
            EXPECT_NEAR(h.right, 75, 1e-9);
            EXPECT_NEAR(h.top, 75, 1e-9);
        }
    }

    std::vector<std::string> seen;
    SetMessageBoxHandler(
        [&](const CString& text, UINT)
        {
            seen.push_back(text.GetString());
            return IDOK;
        });
    Project p;
    CCadObject* part = p.AddRegion(Square(0, 0, 100), {Reversed(Square(70, 70, 5))});
    CToolpath* t = p.AddToolpath(TOOLPATH_PROFILING, {part}, SlotDrill(6));
    t->MainTool.Nome = "Six";
    // The first run makes the outline's pass and reports the hole. The second finds that pass in
    // place and does not rebuild it, so no second message comes.
    p.cam.GenerateToolpaths(FALSE);
    p.cam.GenerateToolpaths(FALSE);
    // Taken off before the first ASSERT, which leaves the test on failure: the handler refers to
    // the local seen and would outlive it.
    SetMessageBoxHandler({});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0],
              "Toolpath 'job': the tool 'Six' (diameter 6.00 mm) does not fit in 1 hole(s), which are left "
              "uncut:\nhole at X = 72.50 mm, Y = 72.50 mm (5.00 mm x 5.00 mm)\n");
    EXPECT_EQ(Tagged(part->cam->CurvesA.get(), t->Id).size(), 1u);
}
