// The driver's 3D output on the box fixture: every preview and mold file pair written, the
// STL files read back, and a folder that cannot be written.
#include "DriverPreviews.h"
#include "BoxFixture.h"

#include "project/Progetto.h"
#include "stl/StlFile.h"

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace
{
class DriverPreviews : public AnsweredBoxProjectTest
{
protected:
    std::unique_ptr<CProgetto> LoadBuiltBox()
    {
        auto p = LoadBox();
        if (!p)
            return nullptr;
        // Every page built, as before a preview or an export.
        EXPECT_TRUE(p->ApplyAllPages());
        return p;
    }
};
} // namespace

TEST_F(DriverPreviews, WritesEveryPreviewAndMold)
{
    auto p = LoadBuiltBox();
    ASSERT_NE(p, nullptr);
    const std::string out = dir.file("out") + "/";
    fs::create_directories(out);
    ASSERT_TRUE(WritePreviewsAndMolds(*p, out));
    for (const char* name :
         {"preview_external_shape", "preview_sheetings", "preview_with_decks", "preview_jig0", "mold_full",
          "mold_half_open_shell", "mold_half_closed_shell", "mold_half_over_block", "mold_half_into_block"})
    {
        EXPECT_TRUE(fs::exists(out + name + ".stl")) << name;
        EXPECT_TRUE(fs::exists(out + name + ".png")) << name;
    }
    CStlFile mold;
    ASSERT_EQ(mold.Load((out + "mold_full.stl").c_str()), 1);
    ASSERT_EQ(mold.solids.GetSize(), 1);
    EXPECT_GT(mold.solids.GetAt(0)->facets.GetSize(), 1000);
    CStlFile scene;
    ASSERT_EQ(scene.Load((out + "preview_with_decks.stl").c_str()), 1);
    EXPECT_GE(scene.solids.GetSize(), 2);
    for (const auto& e : fs::directory_iterator(out))
        EXPECT_NE(e.path().extension(), ".tmp") << "left behind: " << e.path();
}

TEST_F(DriverPreviews, AFolderThatCannotBeWrittenFails)
{
    auto p = LoadBuiltBox();
    ASSERT_NE(p, nullptr);
    const std::string out = dir.file("missing/folder") + "/";
    EXPECT_FALSE(WritePreviewsAndMolds(*p, out));
    EXPECT_FALSE(fs::exists(out));
}
