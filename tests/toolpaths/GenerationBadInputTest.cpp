// Bad input to the generation: tools without size or steps, empty, self-crossing and NaN
// regions, regions too large for the step. Nothing hangs, nothing is made for what cannot
// be cut, and what is made is finite.
#include "ToolpathFixture.h"

#include "core/ScopedTolerance.h"

#include <gtest/gtest.h>

using namespace tpfixture;

namespace
{
// Feeds the generation with tools, regions and objects that cannot be cut, and checks that it
// returns, makes nothing where nothing is possible, and leaves no infinite or NaN extents. The
// first two tests run each case through the toolpath kinds and both clearance strategies in a new
// project, so no curves carry over. Results are looked up by toolpath id on the part, and the
// second and third tests also turn them into moves. A null list counts as finite here, since it
// holds nothing that could be wrong.
bool AllFinite(CGVKCurves* list)
{
    if (!list)
        return true;
    for (CCadObject* o : *list)
    {
        CRectD e;
        o->GetExtents(&e);
        if (!std::isfinite(e.left) || !std::isfinite(e.right) || !std::isfinite(e.top) ||
            !std::isfinite(e.bottom))
            return false;
    }
    return true;
}
} // namespace

TEST(GenerationBadInputTest, ToolsThatCannotCutMakeNoCurves)
{
    CScopedTolerance toll(0.02);
    struct Case
    {
        const char* what;
        double diameter, stepDown, stepOver;
    };
    const Case cases[] = {
        {"no tool at all", 0, 0, 0}, {"no diameter", 0, 2, 2}, {"no step down", 6, 0, 2},
        {"no step over", 6, 2, 0},   {"negative", -6, 2, 2},   {"not a number", NAN, 2, 2},
        {"below 1e-7", 6, 2, 5e-8},
    };
    for (const Case& c : cases)
        for (int type = TOOLPATH_PROFILING; type <= TOOLPATH_DRILLING; ++type)
            for (int strategy = 0; strategy <= 1; ++strategy)
            {
                Project p;
                CCadObject* part = p.AddRegion(Square(0, 0, 50), {Reversed(Square(10, 10, 10))});
                CToolpath* t =
                    p.AddToolpath(type, {part}, Tool(TOOL_SLOT_DRILL, c.diameter, c.stepDown, c.stepOver));
                t->ClearanceStrategy = strategy;
                // Pre-drilling is on so that the check of CurvesC below covers a result that was
                // really asked for.
                t->PreDrill = 1;
                p.Generate(t);
                EXPECT_FALSE(part->HasCamCurvesA(t->Id)) << c.what << " kind " << type;
                EXPECT_FALSE(part->HasCamCurvesC(t->Id)) << c.what << " kind " << type;
            }
}

TEST(GenerationBadInputTest, OddRegionsNeitherHangNorMakeWhatCannotBeCut)
{
    CScopedTolerance toll(0.02);
    struct Case
    {
        const char* what;
        Points outline;
        std::vector<Points> holes;
        double stepOver;
        // True only permits passes and does not demand them. The test asserts nothing about their
        // number.
        bool clearable; // whether area clearance may make passes
    };
    const Case cases[] = {
        {"a region too large for the step", Square(0, 0, 1e6), {}, 1e-3, false},
        {"self-crossing", {{0, 0}, {40, 40}, {40, 0}, {0, 40}}, {}, 2, true},
        {"a point of NaN", {{0, 0}, {40, 0}, {NAN, 40}, {0, 40}}, {}, 2, true},
        {"narrower than the tool", {{0, 0}, {40, 0}, {40, 3}, {0, 3}}, {}, 2, true},
        {"a hole as large as the outline", Square(0, 0, 20), {Reversed(Square(0, 0, 20))}, 2, true},
    };
    for (const Case& c : cases)
        for (int type = TOOLPATH_PROFILING; type <= TOOLPATH_DRILLING; ++type)
            for (int strategy = 0; strategy <= 1; ++strategy)
            {
                Project p;
                CCadObject* part = p.AddRegion(c.outline, c.holes);
                CToolpath* t = p.AddToolpath(type, {part}, SlotDrill(6, 2, c.stepOver));
                t->ClearanceStrategy = strategy;
                t->PreDrill = 1;
                p.Generate(t);
                // Only area clearance depends on the step over here, so the other kinds may still
                // make curves for the huge region.
                if (!c.clearable && type == TOOLPATH_AREA_CLEARANCE)
                {
                    EXPECT_FALSE(part->HasCamCurvesA(t->Id)) << c.what << " kind " << type;
                }
                EXPECT_TRUE(AllFinite(part->cam->CurvesA.get())) << c.what;
                EXPECT_TRUE(AllFinite(part->cam->CurvesB.get())) << c.what;
                CGVKCurves moves;
                // The result is not checked, because some cases may rightly be refused. Whatever
                // lands in the list must be finite.
                t->GenerateMoves(&p.C(), &moves, 0, 0, 0, TRUE, TRUE);
                EXPECT_TRUE(AllFinite(&moves)) << c.what;
            }
}

TEST(GenerationBadInputTest, EmptyAndMissingObjectsAreSkipped)
{
    Project p;
    // This object has CAM attributes but no geometry, the opposite of the bare one below.
    CCadObject* empty = p.C().AddNew();
    empty->GetCamAttributes(TRUE);
    CCadObject* bare = p.C().AddNew();
    SetRegion(bare, Square(0, 0, 20)); // without CAM attributes
    CCadObject* erased = p.AddRegion(Square(30, 0, 20));
    erased->erased = 1;
    for (int type = TOOLPATH_PROFILING; type <= TOOLPATH_DRILLING; ++type)
    {
        CToolpath* t = p.AddToolpath(type, {empty, bare, erased});
        // An id without an object must be passed over as well.
        t->ObjectIds.push_back(9999);
        p.Generate(t);
        for (CCadObject* o : {empty, erased})
            EXPECT_FALSE(o->HasCamCurvesA(t->Id)) << type;
        // Generation must not create CAM attributes on an object that came without them.
        EXPECT_EQ(bare->cam, nullptr);
        CGVKCurves moves;
        // Skipped objects are no failure: the call succeeds even with nothing to cut.
        EXPECT_TRUE(t->GenerateMoves(&p.C(), &moves, 0, 0, 0, TRUE, TRUE));
        EXPECT_EQ(moves.GetSize(), 4) << "begin and ending moves only";
    }
}
