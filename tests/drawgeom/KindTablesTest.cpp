// Every kind of the kind table has a row in every per-kind table, or says in the kind
// table that it has none; a table that gains a row the kind disowns fails as well.
#include "drawgeom/KindTables.h"

#include <gtest/gtest.h>

TEST(KindTables, EveryKindHasARowInEveryTableOrSaysItHasNone)
{
    ASSERT_FALSE(CadKindTables().empty());
    for (int kind = 0; kind < kCadObjectKindCount; ++kind)
    {
        const CadObjectKind* k = FindCadObjectKind(kind);
        ASSERT_NE(k, nullptr);
        ASSERT_NE(k->name, nullptr);
        for (const CadKindTableInfo& t : CadKindTables())
        {
            const bool has = t.hasRow(kind);
            const bool none = HasNoRow(*k, t.table);
            EXPECT_TRUE(has || none) << "kind " << kind << " (" << k->name << ") has no row in the " << t.name
                                     << " table";
            EXPECT_FALSE(has && none) << "kind " << kind << " (" << k->name << ") says it has no row in the "
                                      << t.name << " table, which has one";
        }
    }
}

TEST(KindTables, EachTableIsListedOnceAndKnowsNoTagOutsideTheTable)
{
    std::uint32_t seen = 0;
    for (const CadKindTableInfo& t : CadKindTables())
    {
        const auto bit = static_cast<std::uint32_t>(t.table);
        EXPECT_EQ(seen & bit, 0u) << t.name << " listed twice";
        seen |= bit;
        EXPECT_FALSE(t.hasRow(-1)) << t.name;
        EXPECT_FALSE(t.hasRow(kCadObjectKindCount)) << t.name;
    }
}
