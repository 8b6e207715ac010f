// The three orders of a toolpath's objects and their results: 1 nothing to sort, 2 already
// sorted, 0 changed.
#include "ToolpathFixture.h"

#include "core/ScopedTolerance.h"

#include <gtest/gtest.h>

using namespace tpfixture;

namespace
{
// Square parts of the sizes at x = 100 k, in id order.
struct Parts
{
    Project p;
    // The position in this vector is the number by which the cases name a part. The ids rise in
    // the same order.
    std::vector<CCadObject*> parts;
    CToolpath* t;
    // order lists positions in sizes, and a negative entry becomes 9999, an id that none of the
    // parts has. With 100 between the corners and sizes up to 30, the squares never touch.
    Parts(std::initializer_list<double> sizes, std::vector<int> order, int type = TOOLPATH_PROFILING)
    {
        int k = 0;
        for (double s : sizes)
            parts.push_back(p.AddRegion(Square(100.0 * k++, 0, s)));
        // Created without objects and filled by id, because a lost id has no object to pass.
        t = p.AddToolpath(type, {});
        for (int i : order)
            t->ObjectIds.push_back(i < 0 ? 9999 : parts[static_cast<size_t>(i)]->id);
    }
    // Translates the ids back into positions for comparison with a case. An id that matches no
    // part adds nothing.
    std::vector<int> Order() const
    {
        std::vector<int> out;
        for (std::int32_t id : t->ObjectIds)
            for (size_t i = 0; i < parts.size(); ++i)
                if (parts[i]->id == id)
                    out.push_back(static_cast<int>(i));
        return out;
    }
};
} // namespace

TEST(ToolpathSortTest, InnerFirstAndById)
{
    struct Case
    {
        const char* what;
        int sort; // 0 inner first, 1 by id
        std::vector<double> sizes;
        // Both are positions in sizes, before and after the sort.
        std::vector<int> order, sorted;
        int result;
    };
    // For sizes 30, 10, 20 the areas are 900, 100, 400, which gives the order 1, 2, 0. With sizes
    // 10, 10, 5 the small part goes first and the equal pair stays 1, 0 as listed.
    const Case cases[] = {
        {"one object", 0, {10}, {0}, {0}, 1},
        {"smallest first", 0, {30, 10, 20}, {0, 1, 2}, {1, 2, 0}, 0},
        {"equal areas keep their order", 0, {10, 10, 5}, {1, 0, 2}, {2, 1, 0}, 0},
        {"already inner first", 0, {10, 20}, {0, 1}, {0, 1}, 2},
        {"a lost id is dropped", 0, {10, 20}, {1, -1, 0}, {0, 1}, 0},
        {"one object by id", 1, {10}, {0}, {0}, 1},
        {"ascending ids", 1, {10, 10, 10}, {2, 0, 1}, {0, 1, 2}, 0},
        {"already ascending", 1, {10, 10}, {0, 1}, {0, 1}, 2},
    };
    for (const Case& c : cases)
    {
        // Starts empty and is filled by hand, since the constructor takes an initializer_list,
        // which cannot be made from the case's vector.
        Parts parts({}, {});
        for (size_t k = 0; k < c.sizes.size(); ++k)
            parts.parts.push_back(parts.p.AddRegion(Square(100.0 * k, 0, c.sizes[k])));
        for (int i : c.order)
            parts.t->ObjectIds.push_back(i < 0 ? 9999 : parts.parts[static_cast<size_t>(i)]->id);
        const int result =
            c.sort == 0 ? parts.t->SortInnerFirst(&parts.p.C()) : parts.t->SortById(&parts.p.C());
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(parts.Order(), c.sorted) << c.what;
    }
}

// The sort goes to the nearest start from home, then on from there. A part without curves has no
// start and holds its slot: from home 400 with the order 1, 0, 3, 2 and part 3 not generated, the
// free slots are filled with 2, 1, 0 around it, giving 2, 1, 3, 0.
TEST(ToolpathSortTest, RapidMovesNearestStartFromHome)
{
    CScopedTolerance toll(0.02);
    struct Case
    {
        const char* what;
        double homeX;
        // generated names the parts that keep their curves; the rest of the listed ones count as
        // not yet generated.
        std::vector<int> order, generated, sorted;
        int result;
    };
    // Parts at x = 0, 100, 200, 300.
    const Case cases[] = {
        {"from the left", -50, {3, 1, 0, 2}, {0, 1, 2, 3}, {0, 1, 2, 3}, 0},
        {"from the right", 400, {0, 1, 2, 3}, {0, 1, 2, 3}, {3, 2, 1, 0}, 0},
        {"not generated yet: kept in place", -50, {2, 1, 0}, {0, 2}, {0, 1, 2}, 0},
        {"not generated, the others around it", 400, {1, 0, 3, 2}, {0, 1, 2}, {2, 1, 3, 0}, 0},
        {"none generated: unchanged", -50, {2, 0, 1}, {}, {2, 0, 1}, 2},
        {"a lost id is dropped", -50, {1, -1, 0}, {0, 1}, {0, 1}, 0},
        {"already so", -50, {0, 1}, {0, 1}, {0, 1}, 2},
        {"one object", -50, {1}, {1}, {1}, 1},
    };
    for (const Case& c : cases)
    {
        Parts parts({10, 10, 10, 10}, c.order);
        parts.t->HomeX = c.homeX;
        // Must come before the sort, which works on the curves built here. They are then removed
        // again from some parts, under this toolpath's id.
        parts.t->BuildPasses(&parts.p.C());
        // Only the generated ones keep their curves.
        for (size_t i = 0; i < parts.parts.size(); ++i)
            if (std::find(c.generated.begin(), c.generated.end(), static_cast<int>(i)) == c.generated.end())
                parts.parts[i]->RemoveCamCurvesA(parts.t->Id);
        EXPECT_EQ(parts.t->SortForRapidMoves(&parts.p.C()), c.result) << c.what;
        EXPECT_EQ(parts.Order(), c.sorted) << c.what;
    }
}
