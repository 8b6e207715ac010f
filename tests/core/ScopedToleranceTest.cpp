/*
 * Checks a guard object that replaces the global tolerance while it lives and puts the former
 * value back on destruction. The tests cover nesting, an early return and an exception.
 */
#include "core/ScopedTolerance.h"

#include "core/Globals.h"
#include "core/Opzioni.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{
class ScopedToleranceTest : public ::testing::Test
{
protected:
    // The tolerance is global, so every test starts by setting a known value.
    void SetUp() override { g_Opzioni.m_dTollUnits = 0.02; }
};

TEST_F(ScopedToleranceTest, SetsForTheScopeAndRestoresAfter)
{
    {
        CScopedTolerance fit(0.5);
        EXPECT_EQ(g_Opzioni.m_dTollUnits, 0.5);
        {
            CScopedTolerance inner(0.02);
            EXPECT_EQ(g_Opzioni.m_dTollUnits, 0.02);
        }
        // The inner guard restores the 0.5 it found, not the 0.02 from the set-up.
        EXPECT_EQ(g_Opzioni.m_dTollUnits, 0.5);
    }
    EXPECT_EQ(g_Opzioni.m_dTollUnits, 0.02);
}

TEST_F(ScopedToleranceTest, RestoresOnEarlyReturnAndException)
{
    const auto failingFit = [](bool early)
    {
        CScopedTolerance fit(0.5);
        if (early)
            return false;
        throw std::runtime_error("fit failed");
    };
    EXPECT_FALSE(failingFit(true));
    EXPECT_EQ(g_Opzioni.m_dTollUnits, 0.02);
    EXPECT_THROW(failingFit(false), std::runtime_error);
    EXPECT_EQ(g_Opzioni.m_dTollUnits, 0.02);
}
} // namespace
