// The source tree keeps its layer order, and the check finds a planted wrong include.
#include "LayerCheck.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace
{
std::vector<fs::path> WidgetDirs()
{
    // The last folder name of each path is the module prefix the check compares, so
    // QtWidgets/QLabel is found only if the first path ends in QtWidgets.
    return {HOLLAM_QT_WIDGETS_INCLUDE, HOLLAM_QT_PRINTSUPPORT_INCLUDE};
}

std::string Describe(const std::vector<LayerViolation>& found)
{
    std::string text;
    for (const LayerViolation& v : found)
        text += v.file + ":" + std::to_string(v.line) + ": " + v.include + ": " + v.reason + "\n";
    return text;
}

void Write(const fs::path& path, const std::string& text)
{
    // An ofstream creates no folders. The temporary stream below closes at the end of its
    // statement, so the text is on disk before the check reads it.
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

TEST(LayerCheck, SourceTreeKeepsTheLayerOrder)
{
    const auto found = CheckLayerIncludes(HOLLAM_SOURCE_DIR, WidgetDirs());
    EXPECT_TRUE(found.empty()) << Describe(found);
}

TEST(LayerCheck, PlantedIncludesAreFoundWithFileAndInclude)
{
    TempDir dir;
    const fs::path root = dir.path();
    // Everything here is allowed: lower layers, dimensions at the same rank as drawing, and
    // QImage, which belongs to Qt Gui and not to Qt Widgets.
    Write(root / "drawing/Good.cpp",
          "#include \"core/IniFile.h\"\n#include \"styles/LineType.h\"\n"
          "#include \"dimensions/DimData.h\"\n#include <QImage>\n#include <vector>\n");
    Write(root / "drawing/Bad.cpp", "// a drawing file\n#include \"drawing/GVKCurves.h\"\n"
                                    "  #  include \"shell/HollamApp.h\"\n");
    Write(root / "core/Widget.cpp", "#include <QComboBox>\n#include <QtWidgets/QLabel>\n");
    Write(root / "dxf/Up.h", "#include \"controls/DialProgress.h\"\n");
    Write(root / "controls/Fine.cpp", "#include <QComboBox>\n#include \"dxf/DxfFile.h\"\n");
    Write(root / "tests/core/SomeTest.cpp", "#include <QWidget>\n#include \"drawing/CadObject.h\"\n");
    // Neither support nor bench is in the rank table, so these two files are never opened although
    // they include the shell.
    Write(root / "tests/support/Helper.h", "#include \"shell/HollamApp.h\"\n");
    Write(root / "bench/b.cpp", "#include \"shell/HollamApp.h\"\n");
    const auto found = CheckLayerIncludes(root, WidgetDirs());
    // Two from core, one each from drawing, dxf and tests/core. The ASSERT also keeps the indexing
    // below in range.
    ASSERT_EQ(found.size(), 5u) << Describe(found);
    EXPECT_EQ(found[0].file, "core/Widget.cpp");
    EXPECT_EQ(found[0].include, "QComboBox");
    EXPECT_EQ(found[1].include, "QtWidgets/QLabel");
    EXPECT_EQ(found[1].line, 2);
    EXPECT_EQ(found[2].file, "drawing/Bad.cpp");
    EXPECT_EQ(found[2].line, 3);
    EXPECT_EQ(found[2].include, "shell/HollamApp.h");
    EXPECT_EQ(found[3].file, "dxf/Up.h");
    // Only the second include counts: QWidget is passed over in a test, but drawing (3) is above
    // core (2).
    EXPECT_EQ(found[4].file, "tests/core/SomeTest.cpp");
    EXPECT_EQ(found[4].include, "drawing/CadObject.h");
    EXPECT_EQ(found[4].line, 2) << "a test may build windows around the model";
}

TEST(LayerCheck, RanksFollowTheLayerOrder)
{
    const char* order[] = {"platform", "geokernel", "core",      "drawing", "dxf",
                           "project",  "controls",  "cadeditor", "shell",   "apps"};
    // Comparing neighbours is enough, as the order carries through the whole chain.
    for (size_t i = 1; i < std::size(order); ++i)
        EXPECT_LT(LayerRank(order[i - 1]), LayerRank(order[i])) << order[i - 1] << " below " << order[i];
    for (const char* family : {"styles", "drawgeom", "dimensions", "toolpaths"})
        EXPECT_EQ(LayerRank(family), LayerRank("drawing")) << family;
    EXPECT_EQ(LayerRank("support"), -1);
}
} // namespace
