// Lists read from a hostile settings file: what is sound loads, a damaged item is dropped,
// and no stored count sizes anything.
#include "ProjectTestSupport.h"
#include "TempDir.h"

#include "core/IniFile.h"
#include "project/Alleggs.h"
#include "project/ControlPoints.h"

#include <string>

namespace
{
// One sound rectangle item at index i.
std::string Rectangle(int i)
{
    // Item keys have no separator between index and field name, so item 0 of list L reads
    // L_#0TipoGeom.
    const std::string p = "L_#" + std::to_string(i);
    return p + "TipoGeom=1\n" + p + "PcMM.x=5\n" + p + "PcMM.y=5\n" + p + "Value1MM=20\n" + p +
           "Value2MM=10\n";
}

// The vertex count is passed as text, apart from the four corners written below, so that a case
// can make it disagree with them or exceed them.
std::string Hole(int i, const std::string& count)
{
    const std::string p = "L_#" + std::to_string(i);
    std::string s = p + "TipoGeom=0\n" + p + "ThicknessMM=4\n" + p + "Shape_Vertici_NumItems=" + count + "\n";
    const double xy[4][2] = {{0, 0}, {60, 0}, {60, 40}, {0, 40}};
    for (int k = 0; k < 4; ++k)
        s += p + "Shape_Vertici_#" + std::to_string(k) + "_x=" + std::to_string(xy[k][0]) + "\n" + p +
             "Shape_Vertici_#" + std::to_string(k) + "_y=" + std::to_string(xy[k][1]) + "\n";
    return s;
}

struct HostileList
{
    // This becomes the last part of the test's name, where GoogleTest accepts only letters, digits
    // and underscores.
    const char* name;
    std::string body; // keys of section [S]
    int expected;
};

class HostileLists : public ProjectTest, public testing::WithParamInterface<HostileList>
{
};

// Sends the body through a real file and the ini reader, then returns how many items survived. The
// checks inside are EXPECT because ASSERT needs a function returning void.
int LoadedItems(const std::string& body)
{
    TempDir dir;
    WriteWholeFile(dir.file("Settings.ini"), "[S]\n" + body);
    CIniFile ini(dir.file("Settings.ini").c_str(), 1);
    EXPECT_EQ(ini.Load(), 1);
    CAlleggs list;
    list.LoadIni(ini, "S", "L");
    // Dropping has to remove the item from the list; one that stays behind marked invalid fails
    // here.
    for (int i = 0; i < list.GetSize(); ++i)
        EXPECT_EQ(list.GetAt(i)->valid, 1);
    return list.GetSize();
}
} // namespace

TEST_P(HostileLists, LoadWhatIsSound)
{
    EXPECT_EQ(LoadedItems(GetParam().body), GetParam().expected);
}

// Rows with a sound neighbour show that a damaged item neither ends the loading nor takes others
// with it: type_99 drops item 0 and keeps item 1. A count above the items present loads just those
// present, so 50 with two items gives 2. A wrong vertex count drops the whole hole, even though
// its four corners are sound. Rows such as nan_corner append a key that Hole has already written,
// and rely on the later value winning.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileLists,
    testing::Values(
        HostileList{"sound", "L_NumItems=2\n" + Rectangle(0) + Hole(1, "4"), 2},
        // Read as the C library reads it: past the int range the count turns negative.
        HostileList{"count_2_31", "L_NumItems=2147483648\n" + Rectangle(0), 0},
        HostileList{"count_max", "L_NumItems=2147483647\n" + Rectangle(0), 1},
        HostileList{"count_minus_one", "L_NumItems=-1\n" + Rectangle(0), 0},
        HostileList{"count_beyond_lines", "L_NumItems=50\n" + Rectangle(0) + Rectangle(1), 2},
        HostileList{"nan_centre", "L_NumItems=2\n" + Rectangle(0) + "L_#1TipoGeom=1\nL_#1PcMM.x=nan\n", 1},
        HostileList{"huge_width", "L_NumItems=2\n" + Rectangle(0) + "L_#1TipoGeom=2\nL_#1Value1MM=1e308\n",
                    1},
        HostileList{"negative_height", "L_NumItems=1\nL_#0TipoGeom=1\nL_#0Value2MM=-3\n", 0},
        HostileList{"type_99", "L_NumItems=2\nL_#0TipoGeom=99\n" + Rectangle(1), 1},
        HostileList{"three_vertices", "L_NumItems=1\n" + Hole(0, "3"), 0},
        HostileList{"a_million_vertices", "L_NumItems=1\n" + Hole(0, "1000000"), 0},
        HostileList{"web_99", "L_NumItems=1\n" + Hole(0, "4") + "L_#0TipoWeb=99\n", 0},
        HostileList{"nan_thickness", "L_NumItems=1\n" + Hole(0, "4") + "L_#0ThicknessMM=nan\n", 0},
        HostileList{"nan_corner", "L_NumItems=1\n" + Hole(0, "4") + "L_#0Shape_Vertici_#2_x=nan\n", 0},
        HostileList{"huge_radius", "L_NumItems=1\n" + Hole(0, "4") + "L_#0Shape_FilletRadiusX1=1e308\n", 0}),
    [](const testing::TestParamInfo<HostileList>& i) { return std::string(i.param.name); });

TEST_F(ProjectTest, ControlPointCountsSizeNothingAndDamagedPointsAreDropped)
{
    TempDir dir;
    // The largest int as count, with only three points behind it: loading has to stop at the
    // points present and reserve nothing from the number.
    std::string body = "[F]\nUpperRCPNum=2147483647\n";
    for (int i = 0; i < 3; ++i)
    {
        // Unlike the list items above, control points have an underscore between index and field
        // name.
        const std::string p = "UpperRCP_#" + std::to_string(i) + "_";
        body += p + "PuntoNormX=" + (i == 1 ? std::string("nan") : std::to_string(i * 0.5)) + "\n" + p +
                "PuntoNormY=" + std::to_string(i * 0.5) + "\n" + p + "TipoPunto=1\n";
    }
    // The point under the negative count is there to be ignored; the count alone decides that
    // nothing loads.
    body += "LowerRCPNum=-1\nLowerRCP_#0_PuntoNormX=0\n";
    // One out-of-range tangent is enough to drop a point, even when its position is not given.
    body += "SideRCPNum=1\nSideRCP_#0_Tang0XNorm=1e308\n";
    WriteWholeFile(dir.file("Settings.ini"), body);
    CIniFile ini(dir.file("Settings.ini").c_str(), 1);
    ASSERT_EQ(ini.Load(), 1);
    CControlPoints upper, lower, side;
    upper.LoadIni(ini, "F", "Upper");
    lower.LoadIni(ini, "F", "Lower");
    side.LoadIni(ini, "F", "Side");
    // Of the points at x = 0, nan and 1 the middle one goes and the last moves up, so index 1 now
    // holds 2 * 0.5 = 1.
    ASSERT_EQ(upper.GetSize(), 2);
    EXPECT_DOUBLE_EQ(upper.GetAt(1)->norm.x, 1.0);
    EXPECT_EQ(lower.GetSize(), 0);
    EXPECT_EQ(side.GetSize(), 0);
}
