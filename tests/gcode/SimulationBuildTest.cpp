// The simulation builder: steps, resolution and its text, the choice of toolpaths and paths,
// and a record built from a project with its block molded.
#include "GCodeTestSupport.h"
#include "ToolpathFixture.h"

#include "core/SimulationData.h"
#include "gcode/SimulationBuild.h"

#include <gtest/gtest.h>

using namespace tpfixture;

// Checks the simulation builder from its parts up to a whole record. Tables of cases drive the
// tests: step lists from points on a straight line, the resolution with the text made from it, and
// a project with one profiling toolpath turned into points, steps and a height map. In the last
// test the toolpath is generated before the record is made, and the lowest height then tells
// whether the block was cut.
TEST(SimulationBuildTest, StepsFollowTheRunningLength)
{
    struct Case
    {
        int points;
        double spacing;
        int rapid;
        BOOL inches;
        // Indices into the points, from 0 to count - 1, so no points give {0, -1} and one point
        // gives {0, 0}. In the rows that are not rapid a step falls once 5 mm have been run: every
        // second point at 2.5 mm spacing, and index 2 at 0.1 inch, where the length is 5.08 mm.
        std::vector<std::int32_t> steps;
    } cases[] = {
        {10, 1, 0, FALSE, {0, 5, 9}}, {21, 1, 1, FALSE, {0, 20}},
        {0, 1, 0, FALSE, {0, -1}},    {1, 1, 0, FALSE, {0, 0}},
        {4, 0.1, 0, TRUE, {0, 2, 3}}, {12, 2.5, 0, FALSE, {0, 2, 4, 6, 8, 10, 11}},
    };
    for (const Case& c : cases)
    {
        CSimulationData d;
        // All points lie on the x axis, so the length run up to point i is i * spacing.
        for (int i = 0; i < c.points; ++i)
            d.points.AddFlagged(i * c.spacing, 0, 0, static_cast<std::uint8_t>(c.rapid));
        MakeSimulationSteps(&d, c.inches);
        EXPECT_EQ(d.steps, c.steps) << c.points << " x " << c.spacing;
    }
}

TEST(SimulationBuildTest, ResolutionAndItsText)
{
    struct Case
    {
        int resolution;
        double area;
        BOOL inches;
        // The values fit sqrt(N / area) with N = 100000, 250000, 500000 and 1000000 for choices 0
        // to 3; choice 1 on an area of 500000 gives sqrt(0.5).
        double expected;
        // The number shown is 0.5 / resolution with two significant digits, cut and not rounded:
        // 0.5 / 0.70710678 is 0.7071 and reads 0.70.
        const char* text;
    } cases[] = {
        {1, 500000, FALSE, 0.70710678, "Molded Block precision = 0.70 mm"},
        {0, 1000, FALSE, 10, "Molded Block precision = 0.050 mm"},
        {3, 100, TRUE, 100, "Molded Block precision = 0.0050 inches"},
        {2, 500000, FALSE, 1, "Molded Block precision = 0.50 mm"},
        // Outside 0..3 the nearest choice.
        {7, 500000, FALSE, std::sqrt(2.0), "Molded Block precision = 0.35 mm"},
        {-2, 1000, FALSE, 10, "Molded Block precision = 0.050 mm"},
    };
    for (const Case& c : cases)
    {
        const double r = SimulationResolution(c.resolution, c.area);
        EXPECT_NEAR(r, c.expected, 1e-6) << c.resolution;
        EXPECT_EQ(SimulationPrecisionText(r, c.inches).str(), c.text) << c.resolution;
    }
    // A block without area gives 0, not the infinity a division by zero would.
    EXPECT_EQ(SimulationResolution(1, 0), 0);
}

TEST(SimulationBuildTest, RecordOfAProjectHoldsTheChosenPathsAndTheMoldedBlock)
{
    struct Case
    {
        int which;
        BOOL preDrill, mainPath;
        bool points, molded;
    } cases[] = {
        {1, TRUE, TRUE, true, true},
        {0, FALSE, TRUE, true, true},
        {1, TRUE, FALSE, false, false}, // no toolpath pre-drills
        {2, TRUE, TRUE, false, false},  // nothing selected
    };
    for (const Case& c : cases)
    {
        Project p;
        p.cam.settings.sheetThickness = 6;
        p.cam.settings.zOrigin = 1;
        CCadObject* a = p.AddRegion(Square(0, 0, 40));
        CToolpath* t = p.AddToolpath(TOOLPATH_PROFILING, {a});
        t->Tolerance = 0.01;
        p.Generate(t);
        CSimulationChoice choice;
        choice.which = c.which;
        choice.preDrill = c.preDrill;
        choice.mainPath = c.mainPath;
        CSimulationData d;
        MakeSimulationRecord(&p.cam, choice, CRectD(), &d);
        EXPECT_FLOAT_EQ(d.sizeX, 400);
        EXPECT_FLOAT_EQ(d.originX, -100);
        EXPECT_FLOAT_EQ(d.originZ, 6);
        ASSERT_TRUE(d.block.HasHeights());
        EXPECT_EQ(d.points.GetSize() > 0, c.points) << c.which;
        float lowest = 1e9f;
        for (float h : d.block.Heights)
            lowest = std::min(lowest, h);
        // An uncut block stays at its top, 6; the margin keeps float rounding from counting as a
        // cut.
        EXPECT_EQ(lowest < 6 - 1e-3, c.molded) << c.which;
        if (c.molded)
        {
            EXPECT_NEAR(lowest, 2, 1e-3) << "4 deep from the top at 6";
        }
        EXPECT_EQ(d.steps.front(), 0);
        // Holds for a record without points too, where the last step is -1.
        EXPECT_EQ(d.steps.back(), d.points.GetSize() - 1);
    }
}
