// The driver's angled formers on the box fixture: nothing without angled formers, a line for
// one without an outline, the files of the others read back, and a folder that cannot be
// written.
#include "DriverAngled.h"
#include "AngledFixture.h"

#include "drawing/CadDrawing.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
using DriverAngled = AngledTest;
}

// Three runs on one project: without angled formers, with one that has an outline and one that has
// none, and into a folder that does not exist.
TEST_F(DriverAngled, StagesWrittenOrReported)
{
    std::unique_ptr<CProgetto> p = LoadBox();
    ASSERT_TRUE(p);
    fs::create_directories(dir.file("out"));
    testing::internal::CaptureStdout();
    EXPECT_TRUE(WriteAngledStages(*p, dir.file("out/")));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(fs::is_empty(dir.file("out")));

    // Along the axis the plane has no outline.
    AddAngled(*p, 0.51, 0);
    AddAngled(*p, 0.51, std::numbers::pi / 2);
    testing::internal::CaptureStdout();
    const bool ok = WriteAngledStages(*p, dir.file("out/"));
    std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ok) << printed;
    EXPECT_NE(printed.find("angled former 2: no outline\n"), std::string::npos) << printed;
    // 74 x 94 is exactly 6956, so the outline is a full rectangle without a hole. The station 0.51
    // appears as 510.0 mm.
    EXPECT_NE(printed.find("angled former 1 at 510.0 mm, 0.0 deg, stage 0 (former cuts): 1 entity, 1 region, "
                           "area 6956.00, 74.00 x 94.00 mm"),
              std::string::npos)
        << printed;
    EXPECT_FALSE(fs::exists(dir.file("out/angled_02_stage0.tn1")));
    // All seven stages read back as one entity of the same area, so no step removed anything from
    // this former.
    for (int s = 0; s < 7; ++s)
    {
        const std::string base = dir.file("out/") + FormatString("angled_01_stage%d", s).GetString();
        EXPECT_GT(fs::file_size(base + ".png"), 0u) << s;
        CCadDrawing back;
        ASSERT_TRUE(back.LoadFile((base + ".tn1").c_str(), TRUE, 0)) << s;
        ASSERT_TRUE(back.curves);
        ASSERT_EQ(back.curves->GetSize(), 1) << s;
        EXPECT_NEAR(back.curves->GetAt(0)->GetArea(), 6956, 0.01) << s;
    }

    std::vector<std::string> messages;
    // The handler answers in place of a message box, so the failing run does not wait for a user.
    // It holds messages by reference and is therefore reset once the run is over.
    SetMessageBoxHandler(
        [&](const CString& text, UINT)
        {
            messages.push_back(text.GetString());
            return IDOK;
        });
    testing::internal::CaptureStdout();
    // The folder is not created beforehand, and the last check shows that the driver does not
    // create it either.
    EXPECT_FALSE(WriteAngledStages(*p, dir.file("missing/")));
    printed = testing::internal::GetCapturedStdout();
    SetMessageBoxHandler({});
    EXPECT_FALSE(messages.empty());
    EXPECT_NE(printed.find("(not written)"), std::string::npos) << printed;
    EXPECT_FALSE(fs::exists(dir.file("missing")));
}
