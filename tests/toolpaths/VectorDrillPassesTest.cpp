// Machining along vectors and drilling: what each kind of object gives.
#include "ToolpathFixture.h"

#include "core/ScopedTolerance.h"

#include <gtest/gtest.h>

using namespace tpfixture;

// Allowance 0 follows the contour itself; a positive one moves the outline outwards, so an outline
// starting at x = 0 with allowance 1 starts at -1. The number of curves is the same either way.
TEST(VectorDrillPassesTest, AlongVectorsGivesTheContoursOrTheirOffsets)
{
    CScopedTolerance toll(0.02);
    struct Case
    {
        const char* what;
        double allowance;
        bool region;
        size_t curves;
        double left; // of the first curve's extents
    };
    const Case cases[] = {
        {"a region, allowance 0: outline and hole", 0, true, 2, 0},
        {"a region, allowance 1: offset copies", 1, true, 2, -1},
        {"an open polyline, allowance 0: a copy", 0, false, 1, 0},
    };
    for (const Case& c : cases)
    {
        Project p;
        // The hole runs against the outline's direction and spans 10 to 20, well inside the
        // outline's 0 to 30.
        CCadObject* o = c.region ? p.AddRegion(Square(0, 0, 30), {Reversed(Square(10, 10, 10))})
                                 : p.AddPolyline({{0, 0}, {30, 0}, {30, 30}}, false);
        CToolpath* t = p.AddToolpath(TOOLPATH_ALONG_VECTOR, {o});
        t->Allowance = c.allowance;
        p.Generate(t);
        // An object's curves carry the id of their toolpath, so they are picked by that id. They
        // are read after Generate, which fills them.
        const auto curves = Tagged(o->cam->CurvesA.get(), t->Id);
        ASSERT_EQ(curves.size(), c.curves) << c.what;
        // Takes the smallest left edge of all the curves, so the result does not depend on whether
        // the outline or the hole comes first.
        double left = 1e300;
        for (CCadObject* curve : curves)
        {
            EXPECT_EQ(curve->type, CAD_OBJ_POLYLINE) << c.what;
            left = std::min(left, Extents(curve).left);
        }
        EXPECT_NEAR(left, c.left, 1e-6) << c.what;
    }
}

TEST(VectorDrillPassesTest, DrillingCentresAndVertices)
{
    struct Case
    {
        const char* what;
        bool closed;
        int centres, vertices;
        size_t points;
    };
    // All cases use the same four corners. A closed polyline returns to its first corner, which
    // must not be drilled twice: 4 points, or 5 with the centre.
    const Case cases[] = {
        {"closed polyline, vertices: one a vertex, no duplicate", true, 0, 1, 4},
        {"open polyline, vertices: the start too", false, 0, 1, 4},
        {"centre only", true, 1, 0, 1},
        {"centre and vertices", true, 1, 1, 5},
    };
    for (const Case& c : cases)
    {
        Project p;
        CCadObject* o = c.closed ? p.AddPolyline(Square(0, 0, 20), true)
                                 : p.AddPolyline({{0, 0}, {20, 0}, {20, 20}, {0, 20}}, false);
        CToolpath* t = p.AddToolpath(TOOLPATH_DRILLING, {o});
        t->DrillCentres = c.centres;
        t->DrillVertices = c.vertices;
        p.Generate(t);
        const auto points = Tagged(o->cam->CurvesA.get(), t->Id);
        ASSERT_EQ(points.size(), c.points) << c.what;
        // Compares each pair once, so a hole repeated anywhere in the list is found, not just one
        // beside its twin.
        for (size_t i = 0; i < points.size(); ++i)
            for (size_t j = i + 1; j < points.size(); ++j)
                EXPECT_GT(Distance(Start(points[i]), Start(points[j])), 1e-7) << c.what;
        // The centre comes before the vertices, and for a square from 0 to 20 it lies at 10, 10.
        if (c.centres)
        {
            EXPECT_NEAR(Start(points[0]).x, 10, 1e-9);
            EXPECT_NEAR(Start(points[0]).y, 10, 1e-9);
        }
    }
}
