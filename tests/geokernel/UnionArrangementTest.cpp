// The one-pass union of line-only region lists: exact cases through it, near cases left to
// the pair-by-pair union, and seeded random lists compared with the pair-by-pair union and
// with GEOS.
#include "RegionValidity.h"
#include "TopologyHelpers.h"

#include "geokernel/GeoRegionBoolean.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoUnionArrangement.h"

#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <vector>

using namespace topo;

namespace
{

using Ring = std::vector<GeoPoint>;
// outer ring (counter-clockwise) first, then holes (clockwise)
using Shape = std::vector<Ring>;

class UnionArrangement : public ::testing::Test
{
protected:
    GeoToleranceScope restore{1e-6, 10000};
    bool wasOn = GeoUnionLinesEnabled();
    void SetUp() override { GeoUnionLinesEnable(true); }
    void TearDown() override { GeoUnionLinesEnable(wasOn); }
};

Ring rect(double x, double y, double w, double h)
{
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

Ring reversed(Ring r)
{
    std::reverse(r.begin(), r.end());
    return r;
}

GeoRegion* regionOf(const Shape& s)
{
    GeoList* loops = GeoListNew();
    for (const Ring& r : s)
    {
        std::vector<GeoCurve*> curves;
        for (size_t i = 0; i < r.size(); ++i)
            curves.push_back(GeoLineNew(r[i], r[(i + 1) % r.size()]));
        GeoListAppend(loops, loopOf(curves));
    }
    return GeoRegionNew(loops);
}

GeoList* listOf(const std::vector<Shape>& shapes)
{
    GeoList* list = GeoListNew();
    for (const Shape& s : shapes)
        GeoListAppend(list, regionOf(s));
    return list;
}

struct Outcome
{
    int regions = 0, loops = 0;
    double area = 0;
    bool handled = false;
    bool ok = true; // status
};

// Unites the shapes with the one-pass union on or off.
Outcome unite(const std::vector<Shape>& shapes, bool onePass, RegionListPtr* keep = nullptr)
{
    GeoUnionLinesEnable(onePass);
    const int64_t before = GeoUnionLinesCounters().handled;
    RegionListPtr list(listOf(shapes));
    int32_t status = GEO_BOOLEAN_OK;
    RegionListPtr u(GeoRegionsUnion(list.get(), nullptr, &status));
    Outcome o;
    o.handled = GeoUnionLinesCounters().handled > before;
    o.ok = status == GEO_BOOLEAN_OK;
    o.regions = GeoListCount(u.get());
    for (GeoListNode* n = u->first; n; n = n->next)
    {
        const auto* r = static_cast<GeoRegion*>(n->data);
        o.loops += GeoListCount(r->loops);
        o.area += GeoRegionArea(r->loops);
    }
    EXPECT_EQ(GeoListCount(list.get()), 0);
    // the pair union's results are checked by its own tests
    if (o.handled)
    {
        EXPECT_TRUE(regionsValid(u.get()));
    }
    if (keep)
        *keep = std::move(u);
    GeoUnionLinesEnable(true);
    return o;
}

double operandsArea(const std::vector<Shape>& shapes)
{
    double a = 0;
    for (const Shape& s : shapes)
        for (const Ring& r : s)
        {
            double t = 0;
            for (size_t i = 0; i < r.size(); ++i)
                t += r[i].x * r[(i + 1) % r.size()].y - r[(i + 1) % r.size()].x * r[i].y;
            a += t / 2;
        }
    return a;
}

TEST_F(UnionArrangement, ExactCasesInOnePass)
{
    std::vector<Shape> ring;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != 1 || j != 1)
                ring.push_back({rect(10 * i, 10 * j, 10, 10)});
    std::vector<Shape> ringFilled = ring;
    ringFilled.push_back({rect(10, 10, 10, 10)});
    // a bar whose long sides are cut at many points: by teeth crossing it, by squares on it
    std::vector<Shape> comb{{rect(0, 0, 30, 2)}}, studs{{rect(0, 0, 30, 2)}};
    for (int k = 0; k < 5; ++k)
        comb.push_back({rect(2 + 5 * k, -3, 1, 8)});
    for (int k = 0; k < 8; ++k)
        studs.push_back({rect(1 + 3 * k, 2, 1, 1)});
    const Shape frame{rect(0, 0, 30, 30), reversed(rect(10, 10, 10, 10))};
    // more coincident sides than an edge's compact form holds the winding step of
    const std::vector<Shape> stack(40, Shape{rect(0, 0, 10, 10)});
    std::vector<Shape> stackCrossed = stack;
    stackCrossed.push_back({rect(5, 5, 10, 10)});
    // enough edges for their store to take several chunks, pieces lying across their joins
    std::vector<Shape> grid;
    for (int i = 0; i < 60; ++i)
        for (int j = 0; j < 60; ++j)
            grid.push_back({rect(i, j, 1.5, 1.5)});
    struct Case
    {
        const char* name;
        std::vector<Shape> shapes;
        int regions, loops;
        double area;
    } cases[] = {
        {"overlapping squares", {{rect(0, 0, 10, 10)}, {rect(5, 5, 10, 10)}}, 1, 1, 175},
        {"squares sharing a side", {{rect(0, 0, 10, 10)}, {rect(10, 0, 10, 10)}}, 1, 1, 200},
        {"side along part of a side", {{rect(0, 0, 10, 10)}, {rect(10, 5, 10, 10)}}, 1, 1, 200},
        {"vertex on a side", {{rect(0, 0, 10, 10)}, {{{10, 5}, {15, 0}, {15, 10}}}}, 2, 2, 125},
        {"triangle crossing a side", {{rect(0, 0, 10, 10)}, {{{5, 5}, {15, 0}, {15, 10}}}}, 1, 1, 137.5},
        {"collinear overlaps", {{rect(0, 0, 10, 10)}, {rect(5, 0, 10, 10)}}, 1, 1, 150},
        {"diamonds sharing a slanted side",
         {{{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}}, {{{1, 0}, {2, 1}, {1, 2}, {0, 1}}}},
         1,
         1,
         4},
        {"slanted collinear overlaps",
         {{{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}}, {{{0.5, -0.5}, {1.5, 0.5}, {0.5, 1.5}, {-0.5, 0.5}}}},
         1,
         1,
         3},
        {"three squares round a point",
         {{rect(0, 0, 10, 10)}, {rect(10, 10, 10, 10)}, {rect(0, 10, 10, 10)}},
         1,
         1,
         300},
        {"triangles with a common apex",
         {{{{0, 0}, {10, -3}, {10, 3}}}, {{{0, 0}, {-10, 3}, {-10, -3}}}, {{{0, 0}, {3, 10}, {-3, 10}}}},
         3,
         3,
         90},
        {"ring of squares", ring, 1, 2, 800},
        {"bar crossed by many teeth", comb, 1, 1, 90},
        {"squares standing on a bar", studs, 1, 1, 68},
        {"ring of squares filled", ringFilled, 1, 1, 900},
        {"hole touching the outside at a vertex",
         {{rect(0, 0, 3, 1)}, {rect(0, 0, 1, 3)}, {rect(2, 0, 1, 2)}, {rect(0, 2, 2, 1)}},
         1,
         2,
         7},
        {"square inside another", {{rect(0, 0, 10, 10)}, {rect(3, 3, 2, 2)}}, 1, 1, 100},
        {"duplicates", {{rect(0, 0, 10, 10)}, {rect(0, 0, 10, 10)}, {rect(0, 0, 10, 10)}}, 1, 1, 100},
        {"forty duplicates", stack, 1, 1, 100},
        {"forty duplicates and a square across them", stackCrossed, 1, 1, 175},
        {"grid of overlapping squares", grid, 1, 1, 60.5 * 60.5},
        {"triangles touching at a vertex",
         {{{{20, 20}, {30, 30}, {10, 30}}}, {{{20, 20}, {10, 10}, {30, 10}}}},
         2,
         2,
         200},
        {"squares touching at a corner", {{rect(0, 0, 10, 10)}, {rect(10, 10, 10, 10)}}, 2, 2, 200},
        {"corners overlapping by 0.005",
         {{rect(0, 0, 10, 10)}, {rect(9.995, 9.995, 5, 5)}},
         1,
         1,
         124.999975},
        {"disjoint in a row", {{rect(0, 0, 2, 2)}, {rect(50, 0, 2, 2)}, {rect(25, 0, 2, 2)}}, 3, 3, 12},
        {"square in a hole", {frame, {rect(12, 12, 4, 4)}}, 2, 3, 816},
        {"hole filled", {frame, {rect(10, 10, 10, 10)}}, 1, 1, 900},
        {"hole partly covered", {frame, {rect(5, 12, 10, 4)}}, 1, 2, 820},
        {"square over a hole's side", {frame, {rect(15, 0, 5, 40)}}, 1, 2, 900 - 50 + 50},
        {"frame inside a frame's hole",
         {frame, {rect(12, 12, 6, 6), reversed(rect(14, 14, 2, 2))}},
         2,
         4,
         832},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Outcome fast = unite(c.shapes, true);
        EXPECT_TRUE(fast.handled);
        EXPECT_TRUE(fast.ok);
        EXPECT_EQ(fast.regions, c.regions);
        EXPECT_EQ(fast.loops, c.loops);
        EXPECT_NEAR(fast.area, c.area, 1e-9);
    }
}

TEST_F(UnionArrangement, RegionsComeLargestFirstInAFixedOrder)
{
    // equal areas in a fixed order by position, whatever the list order
    const std::vector<Shape> a{
        {rect(30, 0, 2, 2)}, {rect(0, 0, 5, 5)}, {rect(10, 0, 2, 2)}, {rect(20, 0, 2, 2)}};
    const std::vector<Shape> b{a[2], a[3], a[1], a[0]};
    for (const auto& shapes : {a, b})
    {
        RegionListPtr u;
        unite(shapes, true, &u);
        ASSERT_EQ(GeoListCount(u.get()), 4);
        const double xs[] = {0, 10, 20, 30};
        int i = 0;
        for (GeoListNode* n = u->first; n; n = n->next, ++i)
        {
            const GeoLoop* outer = GeoRegionOuterLoop(static_cast<GeoRegion*>(n->data));
            EXPECT_EQ(outer->box.xmin, xs[i]);
            GeoPoint p;
            ASSERT_TRUE(GeoLoopStartPoint(outer, &p));
            EXPECT_EQ(p.x, xs[i]);
            EXPECT_EQ(p.y, 0);
        }
    }
}

std::vector<Shape> randomList(std::mt19937& rng, int kind, double shift);

// Every region's loops as text: corners in order, exactly.
std::string outline(const GeoList* regions)
{
    std::string s;
    char buf[64];
    for (GeoListNode* n = regions->first; n; n = n->next)
    {
        s += "region";
        for (GeoListNode* ln = static_cast<GeoRegion*>(n->data)->loops->first; ln; ln = ln->next)
        {
            // from the lowest-left corner: regions handed on keep the start they came with
            std::vector<GeoPoint> pts;
            for (GeoListNode* en = static_cast<GeoLoop*>(ln->data)->edges->first; en; en = en->next)
            {
                GeoPoint p;
                GeoEdgeStartPoint(static_cast<GeoEdge*>(en->data), &p);
                pts.push_back(p);
            }
            std::rotate(pts.begin(),
                        std::min_element(pts.begin(), pts.end(),
                                         [](GeoPoint a, GeoPoint b)
                                         { return a.x < b.x || (a.x == b.x && a.y < b.y); }),
                        pts.end());
            s += " loop";
            for (GeoPoint p : pts)
            {
                std::snprintf(buf, sizeof buf, " %a %a", p.x, p.y);
                s += buf;
            }
        }
        s += "\n";
    }
    return s;
}

TEST_F(UnionArrangement, ResultDoesNotHangOnTheListOrder)
{
    // the same regions in another order and with other start points give the same loops,
    // regions and order, point for point
    std::mt19937 rng(5);
    for (int kind = 0; kind < 5; ++kind)
    {
        SCOPED_TRACE(kind);
        // the first list of the kind that goes the one-pass way
        std::vector<Shape> shapes;
        RegionListPtr first;
        for (int tries = 0; tries < 10 && !first; ++tries)
        {
            shapes = randomList(rng, kind, 0);
            if (!unite(shapes, true, &first).handled)
                first.reset();
        }
        ASSERT_TRUE(first);
        for (int turn = 0; turn < 3; ++turn)
        {
            std::shuffle(shapes.begin(), shapes.end(), rng);
            for (Shape& s : shapes)
                for (Ring& r : s)
                    std::rotate(r.begin(), r.begin() + long(rng() % r.size()), r.end());
            RegionListPtr again;
            unite(shapes, true, &again);
            EXPECT_EQ(outline(again.get()), outline(first.get()));
        }
    }
}

TEST_F(UnionArrangement, RegionsThatMeetNothingAreHandedOnAsTheyWere)
{
    // the first square meets the second; the third and the framed one meet nothing, and the
    // square in the frame's hole stays apart too
    RegionListPtr list(listOf({{rect(0, 0, 10, 10)},
                               {rect(5, 5, 10, 10)},
                               {rect(40, 0, 3, 3)},
                               {rect(60, 0, 30, 30), reversed(rect(70, 10, 10, 10))},
                               {rect(72, 12, 4, 4)}}));
    std::vector<GeoRegion*> apart;
    for (GeoListNode* n = list->first; n; n = n->next)
        apart.push_back(static_cast<GeoRegion*>(n->data));
    apart.erase(apart.begin(), apart.begin() + 2);
    const int64_t handled = GeoUnionLinesCounters().handled;
    RegionListPtr u(GeoRegionsUnion(list.get(), nullptr));
    EXPECT_EQ(GeoUnionLinesCounters().handled, handled + 1);
    EXPECT_TRUE(regionsValid(u.get()));
    ASSERT_EQ(GeoListCount(u.get()), 4);
    std::vector<GeoRegion*> got;
    for (GeoListNode* n = u->first; n; n = n->next)
        got.push_back(static_cast<GeoRegion*>(n->data));
    // by area: the frame, the merged squares, the small squares
    EXPECT_EQ(got[0], apart[1]);
    EXPECT_NEAR(GeoRegionArea(got[1]->loops), 175, 1e-9);
    EXPECT_EQ(got[2], apart[2]);
    EXPECT_EQ(got[3], apart[0]);
}

TEST_F(UnionArrangement, EdgesKeepTheirSourceVertexAndFlags)
{
    // a square with a vertex in the middle of its bottom side keeps it; the other square's
    // side is cut only where a corner of the result is
    std::vector<GeoCurve*> a = {GeoLineNew({0, 0}, {5, 0}), GeoLineNew({5, 0}, {10, 0}),
                                GeoLineNew({10, 0}, {10, 10}), GeoLineNew({10, 10}, {0, 10}),
                                GeoLineNew({0, 10}, {0, 0})};
    RegionListPtr list(GeoListNew());
    GeoRegion* ra = GeoRegionFromLoop(loopOf(a));
    for (GeoListNode* n = GeoRegionOuterLoop(ra)->edges->first; n; n = n->next)
        static_cast<GeoEdge*>(n->data)->flags = 0x10;
    GeoListAppend(list.get(), ra);
    GeoListAppend(list.get(), regionOf({rect(10, 2, 4, 4)}));
    RegionListPtr u(GeoRegionsUnion(list.get(), nullptr));
    ASSERT_EQ(GeoListCount(u.get()), 1);
    EXPECT_TRUE(regionsValid(u.get()));
    const GeoLoop* outer = GeoRegionOuterLoop(static_cast<GeoRegion*>(u->first->data));
    // (0 0) (5 0) (10 0) (10 2) (14 2) (14 6) (10 6) (10 10) (0 10)
    ASSERT_EQ(GeoListCount(outer->edges), 9);
    int flagged = 0;
    for (GeoListNode* n = outer->edges->first; n; n = n->next)
        flagged += static_cast<GeoEdge*>(n->data)->flags == 0x10;
    EXPECT_EQ(flagged, 6);
}

TEST_F(UnionArrangement, NearCasesGoToThePairUnion)
{
    const double T = GeoTolT();
    struct Case
    {
        const char* name;
        std::vector<Shape> shapes;
    } cases[] = {
        {"gap of 0.7 T", {{rect(0, 0, 10, 10)}, {rect(10 + 0.7 * T, 10 + 0.7 * T, 10, 10)}}},
        {"gap of 7 T", {{rect(0, 0, 10, 10)}, {rect(10 + 7 * T, 10 + 7 * T, 10, 10)}}},
        {"vertex 5 T short of a side", {{rect(0, 0, 10, 10)}, {{{10 + 5 * T, 5}, {15, 2}, {15, 8}}}}},
        {"vertex 5 T inside", {{rect(0, 0, 10, 10)}, {{{10 - 5 * T, 5}, {15, 2}, {15, 8}}}}},
        {"crossing 50 T from a corner", {{rect(0, 0, 10, 10)}, {{{5, 50 * T}, {15, 50 * T}, {15, 5}}}}},
        // an upright side crossing a level one, its end just past it
        {"upright side 5 T past a level one", {{rect(0, 0, 10, 10)}, {{{5, 10 - 5 * T}, {6, 15}, {5, 15}}}}},
        {"upright side 15 T past a level one",
         {{rect(0, 0, 10, 10)}, {{{5, 10 - 15 * T}, {6, 15}, {5, 15}}}}},
        {"sides 3 T apart", {{rect(0, 0, 10, 10)}, {rect(3, 10 + 3 * T, 4, 4)}}},
        {"corners 8 T apart", {{rect(0, 0, 10, 10)}, {rect(10 + 8 * T, 10, 5, 5)}}},
        // the kernel's intersections take lines within P of each other for one line
        {"sides half P apart", {{rect(0, 0, 10, 10)}, {rect(10 + 0.5 * GeoTolP(), 2, 5, 5)}}},
        {"crossing at a tiny angle", {{rect(0, 0, 10, 10)}, {{{5, 10.002}, {15, 9.998}, {15, 12}}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int64_t declined = GeoUnionLinesCounters().declined;
        const Outcome fast = unite(c.shapes, true);
        EXPECT_FALSE(fast.handled);
        EXPECT_GT(GeoUnionLinesCounters().declined, declined);
        const Outcome pair = unite(c.shapes, false);
        EXPECT_EQ(fast.regions, pair.regions);
        EXPECT_EQ(fast.loops, pair.loops);
        EXPECT_EQ(fast.area, pair.area);
    }
}

// A hole that leaves its outer loop gives a face a negative winding: such a list is not for
// the one pass.
TEST_F(UnionArrangement, HolesOutsideTheirOuterLoopGoToThePairUnion)
{
    const Shape square{rect(0, 0, 10, 10)};
    const Shape holeOutside{rect(5, 5, 10, 10), reversed(rect(30, 0, 2, 2))};
    const Shape holeAcross{rect(5, 5, 10, 10), reversed(rect(12, 8, 6, 2))};
    for (const Shape& s : {holeOutside, holeAcross})
    {
        const int64_t declined = GeoUnionLinesCounters().declined;
        EXPECT_FALSE(unite({square, s}, true).handled);
        EXPECT_GT(GeoUnionLinesCounters().declined, declined);
    }
}

// With P as small as T, sides that share an end can be far from parallel and still have the
// other end of one within reach of the other.
TEST_F(UnionArrangement, EndsNearASideFromASharedCornerGoToThePairUnion)
{
    GeoToleranceScope fine(1e-6, 1);
    const double T = GeoTolT();
    const std::vector<Shape> cases[] = {
        {{rect(0, 0, 10, 10)}, {{{20, 0}, {30, 0}, {25, 8 * T}}}},
        {{rect(0, 0, 10, 10)}, {{{10, 10}, {12, 14}, {5, 10 + 8 * T}}}},
        {{rect(0, 0, 10, 10)}, {{{10, 10}, {12, 14}, {5, 10 - 8 * T}}}},
    };
    for (const std::vector<Shape>& shapes : cases)
    {
        const Outcome fast = unite(shapes, true);
        EXPECT_FALSE(fast.handled);
        const Outcome pair = unite(shapes, false);
        EXPECT_EQ(fast.regions, pair.regions);
        EXPECT_EQ(fast.area, pair.area);
    }
}

// A vertex between two sides on one line meets no side across it: only the pairs on that
// line (or the side the vertex lies on) can cut the other shape's side there. Each list goes
// both ways round, so that the vertex's sides come first in its pairs once and second once.
TEST_F(UnionArrangement, VerticesBetweenSidesOnOneLineCutWhatTheyLieOn)
{
    struct Case
    {
        const char* name;
        std::vector<Shape> shapes;
        double area;
    } cases[] = {
        {"level overlap", {{{{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}}, {rect(3, -5, 5, 5)}}, 125},
        {"upright overlap", {{{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}}}, {rect(-5, 3, 5, 5)}}, 125},
        {"upright sides through a level side",
         {{rect(0, 0, 10, 10)}, {{{5, 5}, {8, 5}, {8, 15}, {5, 15}, {5, 10}}}},
         115},
        {"level sides through an upright side",
         {{rect(0, 0, 10, 10)}, {{{5, 5}, {10, 5}, {15, 5}, {15, 8}, {5, 8}}}},
         115},
    };
    for (const Case& c : cases)
        for (bool reverse : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (reverse ? " reversed" : ""));
            std::vector<Shape> shapes = c.shapes;
            if (reverse)
                std::reverse(shapes.begin(), shapes.end());
            const Outcome fast = unite(shapes, true);
            EXPECT_TRUE(fast.handled);
            EXPECT_TRUE(fast.ok);
            EXPECT_EQ(fast.regions, 1);
            EXPECT_EQ(fast.loops, 1);
            EXPECT_NEAR(fast.area, c.area, 1e-9);
        }
}

// The sides of one region are searched against each other only where they could meet
// elsewhere than at their shared corners: a four-sided region that touches itself is still
// found out and left to the pair union, whatever shape its other sides give it.
TEST_F(UnionArrangement, FourSidedRegionsThatTouchThemselvesGoToThePairUnion)
{
    const Ring other = rect(20, 0, 5, 5);
    const struct
    {
        const char* name;
        Ring ring;
    } cases[] = {
        {"corner on the bottom side", {{0, 0}, {10, 0}, {10, 10}, {5, 0}}},
        {"corner on the right side", {{0, 0}, {10, 0}, {10, 10}, {10, 5}}},
        {"corner on the top side", {{0, 0}, {10, 10}, {0, 10}, {5, 10}}},
        {"level and upright sides, one folded back", {{0, 0}, {10, 0}, {10, 10}, {10, 4}}},
    };
    for (const auto& c : cases)
        for (bool first : {true, false})
        {
            SCOPED_TRACE(std::string(c.name) + (first ? ", listed first" : ", listed second"));
            const std::vector<Shape> shapes =
                first ? std::vector<Shape>{{c.ring}, {other}} : std::vector<Shape>{{other}, {c.ring}};
            const Outcome fast = unite(shapes, true);
            EXPECT_FALSE(fast.handled);
            const Outcome pair = unite(shapes, false);
            EXPECT_EQ(fast.regions, pair.regions);
            EXPECT_EQ(fast.loops, pair.loops);
            EXPECT_EQ(fast.area, pair.area);
        }
}

// Rectangles whose own sides are not searched against each other, from sides shorter than
// the point tolerance on, unite as the pair union unites them.
TEST_F(UnionArrangement, RectangleListsOfEverySizeAgreeWithThePairUnion)
{
    const double T = GeoTolT(), P = GeoTolP();
    const struct
    {
        double side;
        bool handled;
    } cases[] = {{150 * T, false}, {0.1 * P, false}, {0.5 * P, false}, {2 * P, true},
                 {5 * P, true},    {1.0, true},      {1e4, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.side);
        const double side = c.side;
        // a row of overlapping squares, a thin rectangle inside them and a square far off
        std::vector<Shape> shapes;
        for (int i = 0; i < 4; ++i)
            shapes.push_back({rect(1e3 + i * 0.75 * side, 2e3, side, side)});
        shapes.push_back({rect(1e3 + 0.5 * side, 2e3 + 0.25 * side, 2 * side, 150 * T)});
        shapes.push_back({rect(1e3 + 10 * side, 2e3, side, side)});
        const Outcome fast = unite(shapes, true);
        const Outcome pair = unite(shapes, false);
        EXPECT_EQ(fast.handled, c.handled);
        EXPECT_TRUE(fast.ok);
        EXPECT_EQ(fast.regions, pair.regions);
        EXPECT_EQ(fast.loops, pair.loops);
        EXPECT_NEAR(fast.area, pair.area, 1e-9 * side * side);
    }
}

TEST_F(UnionArrangement, SubtractUnitesItsCuttersInOnePass)
{
    // overlapping cutters on a lattice: united in one pass, then one difference
    RegionPtr a(regionOf({rect(0, 0, 20, 20)}));
    std::vector<Shape> cutters;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            cutters.push_back({rect(2 + 4 * i, 2 + 4 * j, 5, 5)});
    RegionListPtr b(listOf(cutters));
    const int64_t handled = GeoUnionLinesCounters().handled;
    int32_t status = GEO_BOOLEAN_OK;
    RegionListPtr d(GeoRegionSubtract(a.get(), b.get(), nullptr, &status));
    EXPECT_EQ(status, GEO_BOOLEAN_OK);
    EXPECT_EQ(GeoUnionLinesCounters().handled, handled + 1);
    EXPECT_TRUE(regionsValid(d.get()));
    EXPECT_EQ(GeoListCount(b.get()), 16);
    ASSERT_EQ(GeoListCount(d.get()), 1);
    EXPECT_NEAR(totalArea(d.get()), 400 - 17 * 17, 1e-9);
}

TEST_F(UnionArrangement, ArcsAndSingleRegionsGoThePairWay)
{
    const int64_t declined = GeoUnionLinesCounters().declined, handled = GeoUnionLinesCounters().handled;
    RegionListPtr list(GeoListNew());
    GeoListAppend(list.get(), regionOf({rect(0, 0, 10, 10)}));
    const double pi = std::numbers::pi;
    GeoListAppend(list.get(), GeoRegionFromLoop(loopOf(
                                  {GeoArcNew({10, 5}, 3, 0, pi, 1), GeoArcNew({10, 5}, 3, pi, pi, 1)})));
    RegionListPtr u(GeoRegionsUnion(list.get(), nullptr));
    EXPECT_EQ(GeoListCount(u.get()), 1);
    EXPECT_NEAR(totalArea(u.get()), 100 + 4.5 * pi, 1e-6);
    RegionListPtr one(GeoListNew());
    GeoListAppend(one.get(), regionOf({rect(0, 0, 10, 10)}));
    RegionListPtr v(GeoRegionsUnion(one.get(), nullptr));
    EXPECT_EQ(GeoListCount(v.get()), 1);
    EXPECT_EQ(GeoUnionLinesCounters().handled, handled);
    EXPECT_EQ(GeoUnionLinesCounters().declined, declined + 1);
}

// ---- seeded random lists --------------------------------------------------------------

class Geos
{
public:
    Geos() : h(GEOS_init_r()) {}
    ~Geos() { GEOS_finish_r(h); }
    Geos(const Geos&) = delete;
    Geos& operator=(const Geos&) = delete;
    // Area, polygon and ring counts of the union.
    Outcome unite(const std::vector<Shape>& shapes) const
    {
        std::vector<GEOSGeometry*> parts;
        for (const Shape& s : shapes)
        {
            std::vector<GEOSGeometry*> holes;
            for (size_t i = 1; i < s.size(); ++i)
                holes.push_back(ring(s[i]));
            parts.push_back(GEOSGeom_createPolygon_r(h, ring(s[0]), holes.data(), unsigned(holes.size())));
        }
        GEOSGeometry* c =
            GEOSGeom_createCollection_r(h, GEOS_GEOMETRYCOLLECTION, parts.data(), unsigned(parts.size()));
        GEOSGeometry* u = GEOSUnaryUnion_r(h, c);
        GEOSGeom_destroy_r(h, c);
        Outcome o;
        o.area = NAN;
        if (u)
        {
            GEOSArea_r(h, u, &o.area);
            o.regions = GEOSGetNumGeometries_r(h, u);
            for (int i = 0; i < o.regions; ++i)
                o.loops += 1 + GEOSGetNumInteriorRings_r(h, GEOSGetGeometryN_r(h, u, i));
            GEOSGeom_destroy_r(h, u);
        }
        return o;
    }

private:
    GEOSGeometry* ring(const Ring& p) const
    {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, unsigned(p.size() + 1), 2);
        for (size_t i = 0; i <= p.size(); ++i)
            GEOSCoordSeq_setXY_r(h, seq, unsigned(i), p[i % p.size()].x, p[i % p.size()].y);
        return GEOSGeom_createLinearRing_r(h, seq);
    }
    GEOSContextHandle_t h;
};

Ring shifted(Ring r, double d)
{
    for (GeoPoint& p : r)
        p = {p.x + d, p.y + d};
    return r;
}

Ring chordCircle(GeoPoint c, double radius, int n)
{
    const double pi = std::numbers::pi;
    Ring r;
    for (int i = 0; i < n; ++i)
        r.push_back({c.x + radius * std::cos(2 * pi * i / n), c.y + radius * std::sin(2 * pi * i / n)});
    return r;
}

Ring turnedSquare(GeoPoint c, double half, double angle)
{
    Ring r;
    for (int i = 0; i < 4; ++i)
    {
        const double a = angle + i * std::numbers::pi / 2;
        r.push_back({c.x + half * std::cos(a), c.y + half * std::sin(a)});
    }
    return r;
}

// One random list of a kind: 0 grid with exact overlaps, 1 rectangles on a half-unit
// lattice, 2 rectangles anywhere, 3 chord circles and turned squares, 5 lattice triangles
// and quadrilaterals, else shapes with holes.
std::vector<Shape> randomList(std::mt19937& rng, int kind, double shift)
{
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<Shape> shapes;
    const auto add = [&](Shape s)
    {
        for (Ring& r : s)
            r = shifted(r, shift);
        shapes.push_back(std::move(s));
    };
    switch (kind)
    {
    case 0:
    {
        const int n = 2 + int(u(rng) * 6);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                if (u(rng) < 0.8)
                    add({rect(i, j, 1.5, 1.5)});
        break;
    }
    case 1:
        for (int i = 0, n = 3 + int(u(rng) * 12); i < n; ++i)
            add({rect(0.5 * int(u(rng) * 30), 0.5 * int(u(rng) * 30), 0.5 * (1 + int(u(rng) * 12)),
                      0.5 * (1 + int(u(rng) * 12)))});
        break;
    case 2:
        for (int i = 0, n = 3 + int(u(rng) * 12); i < n; ++i)
            add({rect(u(rng) * 20, u(rng) * 20, 1 + u(rng) * 8, 1 + u(rng) * 8)});
        break;
    case 3:
        for (int i = 0, n = 3 + int(u(rng) * 10); i < n; ++i)
        {
            const GeoPoint c{u(rng) * 20, u(rng) * 20};
            if (u(rng) < 0.5)
                add({chordCircle(c, 1 + u(rng) * 5, 8 + int(u(rng) * 60))});
            else
                add({turnedSquare(c, 1 + u(rng) * 4, u(rng) * 6)});
        }
        break;
    case 5:
        // triangles and quadrilaterals on a small lattice: shared vertices, vertices on
        // sides, collinear overlaps, several edges through one point
        for (int i = 0, n = 3 + int(u(rng) * 10); i < n; ++i)
        {
            Ring r;
            const int corners = u(rng) < 0.5 ? 3 : 4;
            for (int k = 0; k < corners; ++k)
                r.push_back({double(int(u(rng) * 7)), double(int(u(rng) * 7))});
            double a = 0;
            for (size_t k = 0; k < r.size(); ++k)
                a += r[k].x * r[(k + 1) % r.size()].y - r[(k + 1) % r.size()].x * r[k].y;
            bool simple = a != 0;
            for (size_t k = 0; k < r.size() && simple; ++k)
                for (size_t m = k + 1; m < r.size(); ++m)
                    simple = simple && (r[k].x != r[m].x || r[k].y != r[m].y);
            if (corners == 4 && simple)
            {
                // the two diagonals must cross for a simple quadrilateral
                const auto side = [](GeoPoint p, GeoPoint q, GeoPoint x)
                { return (q.x - p.x) * (x.y - p.y) - (q.y - p.y) * (x.x - p.x); };
                simple = side(r[0], r[2], r[1]) * side(r[0], r[2], r[3]) < 0 &&
                         side(r[1], r[3], r[0]) * side(r[1], r[3], r[2]) < 0;
            }
            if (!simple)
                continue;
            add({a > 0 ? r : reversed(r)});
        }
        break;
    default:
        for (int i = 0, n = 2 + int(u(rng) * 6); i < n; ++i)
        {
            const double x = int(u(rng) * 20), y = int(u(rng) * 20), w = 4 + int(u(rng) * 8);
            if (u(rng) < 0.5)
                add({rect(x, y, w, w), reversed(rect(x + 1, y + 1, w - 2, w - 2))});
            else
            {
                const GeoPoint c{u(rng) * 20, u(rng) * 20};
                const double r = 2 + u(rng) * 4;
                add({chordCircle(c, r, 24), reversed(chordCircle(c, r * 0.5, 12))});
            }
        }
        break;
    }
    return shapes;
}

TEST_F(UnionArrangement, RandomListsAgreeWithThePairUnionAndGeos)
{
    Geos geos;
    std::mt19937 rng(20261219);
    int cases = 0, handled = 0, pairOff = 0;
    for (int round = 0; round < 30; ++round)
        for (int kind = 0; kind < 6; ++kind)
            for (double shift : {0.0, 1e6})
            {
                const std::vector<Shape> shapes = randomList(rng, kind, shift);
                if (shapes.size() < 2)
                    continue;
                SCOPED_TRACE("round " + std::to_string(round) + " kind " + std::to_string(kind) + " shift " +
                             std::to_string(shift));
                ++cases;
                const Outcome fast = unite(shapes, true);
                if (!fast.handled)
                    continue; // the pair union's own comparison with GEOS covers it
                ++handled;
                const Outcome g = geos.unite(shapes);
                const double tol = 1e-7 * operandsArea(shapes);
                EXPECT_TRUE(fast.ok);
                EXPECT_NEAR(fast.area, g.area, tol);
                EXPECT_EQ(fast.regions, g.regions);
                EXPECT_EQ(fast.loops, g.loops);
                // the pair union still has faults of its own (on lattice shapes, and chord
                // circles whose pieces come within P): where it is off GEOS it is no reference;
                // where it is on, it agrees region for region (holes touching their outer loop
                // at a vertex it may keep in the outer loop, so loops are compared with GEOS)
                const Outcome pair = unite(shapes, false);
                if (!(std::fabs(pair.area - g.area) <= tol))
                {
                    ++pairOff;
                    continue;
                }
                EXPECT_NEAR(fast.area, pair.area, tol);
                EXPECT_EQ(fast.regions, pair.regions);
            }
    RecordProperty("lists", cases);
    RecordProperty("pair_union_off_geos", pairOff);
    RecordProperty("one_pass", handled);
    // random coordinates seldom make a near contact: nearly every list is for the one pass
    EXPECT_GE(handled, cases * 9 / 10);
    // the pair union agrees with GEOS on these lists too
    EXPECT_EQ(pairOff, 0);
}

} // namespace

TEST_F(UnionArrangement, ManyCoincidentSidesTakeTheFirstSource)
{
    // forty squares on one place, each flagged with its place in the list, and one across
    // them: the sides they share come from the first, also where they are cut
    for (bool crossed : {false, true})
    {
        SCOPED_TRACE(crossed ? "crossed" : "alone");
        RegionListPtr list(GeoListNew());
        for (int k = 0; k < 40; ++k)
        {
            GeoRegion* r = regionOf({rect(0, 0, 10, 10)});
            for (GeoListNode* n = GeoRegionOuterLoop(r)->edges->first; n; n = n->next)
                static_cast<GeoEdge*>(n->data)->flags = uint32_t(k);
            GeoListAppend(list.get(), r);
        }
        if (crossed)
            GeoListAppend(list.get(), regionOf({rect(5, 5, 10, 10)}));
        const int64_t before = GeoUnionLinesCounters().handled;
        RegionListPtr u(GeoRegionsUnion(list.get(), nullptr));
        EXPECT_GT(GeoUnionLinesCounters().handled, before);
        ASSERT_EQ(GeoListCount(u.get()), 1);
        const GeoLoop* outer = GeoRegionOuterLoop(static_cast<GeoRegion*>(u->first->data));
        ASSERT_EQ(GeoListCount(outer->edges), crossed ? 8 : 4);
        int first = 0;
        for (GeoListNode* n = outer->edges->first; n; n = n->next)
        {
            const auto* e = static_cast<GeoEdge*>(n->data);
            GeoPoint a{}, b{};
            GeoEdgeStartPoint(e, &a);
            GeoEdgeEndPoint(e, &b);
            const bool square = std::max({a.x, a.y, b.x, b.y}) <= 10 &&
                                (a.x == b.x ? a.x == 0 || a.x == 10 : a.y == 0 || a.y == 10);
            first += square && e->flags == 0;
        }
        EXPECT_EQ(first, 4);
    }
}

TEST_F(UnionArrangement, ManyTrianglesRoundOneApex)
{
    // triangles from one apex to neighbouring points on a square around it, touching only
    // at the apex, listed in a shuffled order: 2, 8 and 24 sides out of the apex in each
    // quadrant, some of them along the axes
    for (int half : {1, 4, 12})
    {
        SCOPED_TRACE(half);
        std::vector<GeoPoint> square; // counter-clockwise from (half, 0)
        for (int j = 0; j < half; ++j)
            square.push_back({double(half), double(j)});
        for (int j = half; j > -half; --j)
            square.push_back({double(j), double(half)});
        for (int j = half; j > -half; --j)
            square.push_back({double(-half), double(j)});
        for (int j = -half; j < half; ++j)
            square.push_back({double(j), double(-half)});
        for (int j = -half; j < 0; ++j)
            square.push_back({double(half), double(j)});
        std::vector<Shape> fan;
        for (size_t k = 0; k + 1 < square.size(); k += 2)
            fan.push_back({{{0, 0}, square[k], square[k + 1]}});
        std::mt19937 rng(5);
        std::shuffle(fan.begin(), fan.end(), rng);
        const Outcome o = unite(fan, true);
        EXPECT_TRUE(o.handled);
        EXPECT_TRUE(o.ok);
        EXPECT_EQ(o.regions, int(fan.size()));
        EXPECT_EQ(o.loops, int(fan.size()));
        EXPECT_NEAR(o.area, operandsArea(fan), 1e-9);
    }
}
