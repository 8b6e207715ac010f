/*
 * Checks that the point tolerance follows the kernel tolerance, probing just inside and just
 * outside the limit with either sign.
 */
#include "core/Globals.h"
#include "geokernel/GeoTolerance.h"

#include <gtest/gtest.h>

TEST(Globals, PointToleranceFollowsTheKernel)
{
    // The start-up setting: factor 10000 and T = 1e-6 give P = 0.01.
    GeoToleranceScope scope(1e-6, 10000);
    EXPECT_TRUE(IsWithinPointTolerance(0.0));
    EXPECT_TRUE(IsWithinPointTolerance(-0.0099));
    EXPECT_FALSE(IsWithinPointTolerance(0.0101));
    // Ten times T gives P = 0.1.
    GeoSetTolerance(1e-5);
    EXPECT_TRUE(IsWithinPointTolerance(0.0999));
    EXPECT_FALSE(IsWithinPointTolerance(-0.101));
}
