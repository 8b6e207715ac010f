/*
 * Checks the array, list and map containers through short sequences of edits, each followed by a
 * look at the resulting order and size. Arrays and lists are checked for where elements land and
 * for what an outside index returns, the map for lookup and iteration order. Each test builds its
 * own containers, so the tests share no state.
 */
#include "platform/afx/Array.h"
#include "platform/afx/List.h"
#include "platform/afx/Map.h"

#include <gtest/gtest.h>

TEST(CArray, InsertRemoveAndBounds)
{
    CStringArray a;
    a.Add("b");
    a.InsertAt(0, "a");
    a.Add("d");
    a.InsertAt(2, "c");
    ASSERT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a.GetUpperBound(), 3);
    EXPECT_STREQ(a[0], "a");
    EXPECT_STREQ(a[3], "d");
    a.RemoveAt(1, 2);
    ASSERT_EQ(a.GetSize(), 2);
    EXPECT_STREQ(a[1], "d");
    // Writing index 4 of a two-element array grows it to five, and the skipped slots 2 and 3 hold
    // empty strings.
    a.SetAtGrow(4, "e");
    EXPECT_EQ(a.GetSize(), 5);
    EXPECT_TRUE(a[3].IsEmpty());
}

TEST(CArray, SafeGetAtRefusesOutsideIndices)
{
    int x = 1;
    CPtrArray a;
    a.Add(&x);
    EXPECT_EQ(SafeGetAt(a, 0), &x);
    EXPECT_EQ(SafeGetAt(a, -1), nullptr);
    EXPECT_EQ(SafeGetAt(a, 1), nullptr);
}

TEST(CList, EndsAndPositions)
{
    CStringList list;
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    list.AddTail("b");
    list.AddHead("a");
    list.AddTail("c");
    POSITION pos = list.Find("b");
    ASSERT_NE(pos, nullptr);
    list.InsertAfter(pos, "b2");
    list.InsertBefore(list.GetHeadPosition(), "0");
    // A null position is legal: InsertBefore then adds at the head and InsertAfter at the tail.
    list.InsertBefore(nullptr, "head");
    list.InsertAfter(nullptr, "tail");

    std::vector<std::string> seen;
    for (POSITION p = list.GetHeadPosition(); p;)
        seen.push_back(list.GetNext(p).str());
    EXPECT_EQ(seen, (std::vector<std::string>{"head", "0", "a", "b", "b2", "c", "tail"}));

    EXPECT_STREQ(list.RemoveHead(), "head");
    EXPECT_STREQ(list.RemoveTail(), "tail");
    // With both ends gone the list is 0, a, b, b2, c, so index 1 removes a.
    list.RemoveAt(list.FindIndex(1));
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_STREQ(list.GetHead(), "0");
    EXPECT_EQ(list.FindIndex(4), nullptr);

    CStringList copy(list);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(copy.GetCount(), 4);
    EXPECT_STREQ(copy.GetTail(), "c");
}

TEST(CMap, LookupAndIteration)
{
    CMapStringToString map;
    map.SetAt("b", "2");
    map["a"] = "1";
    CString v;
    EXPECT_TRUE(map.Lookup("a", v));
    EXPECT_STREQ(v, "1");
    EXPECT_FALSE(map.Lookup("z", v));

    std::string keys;
    CString key, value;
    for (POSITION p = map.GetStartPosition(); p;)
    {
        map.GetNextAssoc(p, key, value);
        keys += key.str() + value.str();
    }
    // The pairs come out in key order although b was stored first.
    EXPECT_EQ(keys, "a1b2");
    EXPECT_TRUE(map.RemoveKey("a"));
    EXPECT_FALSE(map.RemoveKey("a"));
    EXPECT_EQ(map.GetCount(), 1);
}
