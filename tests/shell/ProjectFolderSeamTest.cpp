// The shell's project folder seam makes the folder of a valid name inside the archive.
#include "shell/ShellSeams.h"

#include <gtest/gtest.h>

TEST(ProjectFolderSeam, MakesAValidFolderInsideTheArchive)
{
    ASSERT_TRUE(ShellSeams().makeProjectFolderPath);
    EXPECT_EQ(ShellSeams().makeProjectFolderPath("/arch/", "a:b"), CString("/arch/a-b/"));
    EXPECT_EQ(ShellSeams().makeProjectFolderPath("/arch/", "../x"), CString("/arch/---x/"));
}
