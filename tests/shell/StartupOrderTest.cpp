#include "ShellTestHome.h"

#include <gtest/gtest.h>

#include <string>

using StartupOrderTest = ShellHomeTest;

// The frame writes the program INI as it is made: by then the user's folders must be known,
// or the installation's seed copy is written instead of the user's.
TEST_F(StartupOrderTest, TheFrameWritesOnlyTheUsersProgramIni)
{
    const std::string seed = ReadWholeFile(program + "HollamCam.ini");
    ASSERT_FALSE(seed.empty());
    RunOnce();
    EXPECT_EQ(ReadWholeFile(program + "HollamCam.ini"), seed);
    EXPECT_NE(ReadWholeFile(UserData() + "HollamCam.ini"), seed);
}
