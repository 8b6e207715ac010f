// The driver's page run on the box fixture: every page built, the parts of every former and
// the outer lateral side written, and a folder that cannot be written.
#include "DriverPages.h"
#include "BoxFixture.h"

#include "drawing/CadDrawing.h"
#include "project/Progetto.h"

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

using DriverPages = AnsweredBoxProjectTest;

TEST_F(DriverPages, WritesEveryPartOfTheBuiltProject)
{
    auto p = LoadBox();
    ASSERT_NE(p, nullptr);
    const std::string out = dir.file("out") + "/";
    fs::create_directories(out);
    ASSERT_TRUE(WritePipelineParts(*p, out));
    for (int i = 1; i <= 5; ++i)
        for (const char* ext : {".tn1", ".dxf", ".png"})
            EXPECT_TRUE(fs::exists(out + FormatString("part_former_%02d", i).GetString() + ext)) << i << ext;
    CCadDrawing side;
    ASSERT_TRUE(side.LoadFile((out + "part_side_0.tn1").c_str(), TRUE, 0));
    ASSERT_TRUE(side.curves);
    ASSERT_EQ(side.curves->GetSize(), 1);
    EXPECT_NEAR(std::fabs(side.curves->GetAt(0)->GetArea()), 82631.5, 0.1);
    // The box has no inner sides and no jig: nothing is written for them.
    EXPECT_FALSE(fs::exists(out + "part_side_1.tn1"));
    EXPECT_FALSE(fs::exists(out + "part_jig_0.tn1"));
}

TEST_F(DriverPages, AFolderThatCannotBeWrittenFails)
{
    auto p = LoadBox();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(WritePipelineParts(*p, dir.file("missing/folder") + "/"));
    EXPECT_FALSE(fs::exists(dir.file("missing")));
}
