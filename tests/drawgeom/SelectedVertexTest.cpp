// The sorted array of selected vertices.
#include "drawgeom/SelectedVertexArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
// Lists the keys in stored order, so comparing the result checks the sorting as well as the
// contents.
std::vector<std::pair<int, int>> Keys(const CSelectedVertexArray& a)
{
    std::vector<std::pair<int, int>> keys;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        keys.emplace_back(a.GetRecord(i)->entityId, a.GetRecord(i)->vertexIndex);
    return keys;
}

VERTEX At(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}
} // namespace

// Records are ordered by entity and then by vertex index, and Insert returns the place taken: (7,
// 0) goes between (3, 5) and (7, 2), so 1. A key already present gives -1 and leaves its record
// untouched.
TEST(SelectedVertexTest, InsertKeepsTheOrderAndRefusesDuplicates)
{
    CSelectedVertexArray a;
    EXPECT_EQ(a.Insert(7, 2, At(1, 2)), 0);
    EXPECT_EQ(a.Insert(3, 5, At(3, 4)), 0);
    EXPECT_EQ(a.Insert(7, 0, At(5, 6)), 1);
    const std::vector<std::pair<int, int>> expected = {{3, 5}, {7, 0}, {7, 2}};
    EXPECT_EQ(Keys(a), expected);
    EXPECT_EQ(a.Insert(7, 0, At(9, 9)), -1);
    EXPECT_EQ(Keys(a), expected);
    EXPECT_DOUBLE_EQ(a.GetRecord(1)->vertex.x, 5.0) << "the first copy stays";
    EXPECT_DOUBLE_EQ(a.GetRecord(2)->vertex.y, 2.0);
}

TEST(SelectedVertexTest, FindGivesTheIndexOrTheInsertionPoint)
{
    CSelectedVertexArray a;
    // Starts as TRUE so that Find has to clear it, even on an empty array.
    BOOL found = TRUE;
    EXPECT_EQ(a.Find(4, 4, &found), 0);
    EXPECT_FALSE(found);

    for (auto [e, v] : std::vector<std::pair<int, int>>{{1, 0}, {2, 3}, {2, 5}, {4, 0}, {9, 1}})
        a.Insert(e, v, VERTEX());
    struct FindCase
    {
        int entity, vertex, index;
        bool found;
    };
    // A missing key gives the place where it would go: (2, 4) falls between (2, 3) at 1 and (2, 5)
    // at 2, so 2. Past the last key the result is the size, 5.
    const FindCase cases[] = {
        {1, 0, 0, true},  {2, 5, 2, true},  {9, 1, 4, true},   {0, 9, 0, false},  {2, 4, 2, false},
        {2, 9, 3, false}, {5, 0, 4, false}, {10, 0, 5, false}, {-3, 0, 0, false},
    };
    for (const FindCase& c : cases)
    {
        EXPECT_EQ(a.Find(c.entity, c.vertex, &found), c.index) << c.entity << "," << c.vertex;
        EXPECT_EQ(found != 0, c.found) << c.entity << "," << c.vertex;
    }
}

TEST(SelectedVertexTest, RandomInsertsEndSorted)
{
    CSelectedVertexArray a;
    std::vector<std::pair<int, int>> keys;
    // The fixed seed repeats the same sequence in every run, and unsigned overflow simply wraps.
    unsigned seed = 12345;
    for (int i = 0; i < 300; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        // Only 20 * 7 = 140 keys exist for 300 inserts, so duplicates are certain to occur.
        const int e = static_cast<int>((seed >> 16) % 20), v = static_cast<int>((seed >> 8) % 7);
        const bool fresh = std::find(keys.begin(), keys.end(), std::make_pair(e, v)) == keys.end();
        EXPECT_EQ(a.Insert(e, v, VERTEX()) >= 0, fresh);
        if (fresh)
            keys.emplace_back(e, v);
    }
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(Keys(a), keys);
}

TEST(SelectedVertexTest, RemoveByEntityAndRemoveAt)
{
    CSelectedVertexArray a;
    a.Insert(7, 2, VERTEX());
    a.Insert(3, 5, VERTEX());
    a.Insert(7, 0, VERTEX());
    // Both records of entity 7 go in one call.
    a.RemoveByEntity(7);
    const std::vector<std::pair<int, int>> left = {{3, 5}};
    EXPECT_EQ(Keys(a), left);
    a.RemoveAt(0);
    EXPECT_EQ(a.GetSize(), 0);
    // Removing from an empty array must do nothing, and the array must still accept the next
    // insert.
    a.RemoveAt(0);
    a.Insert(1, 1, VERTEX());
    a.RemoveAll();
    EXPECT_EQ(a.GetSize(), 0);
}
