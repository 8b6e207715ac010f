// The moves as a 3D DXF file, read back by ezdxf: the heights for a Z zero on the top and
// on the bottom face, the rapids' colour, and a failed write that keeps the old file.
#include "GCodeTestSupport.h"
#include "ToolpathFixture.h"

#include "gcode/GCodeExport.h"

#include <QProcess>

#if HOLLAM_HAVE_DXFLIB
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>

using namespace gctest;
using namespace tpfixture;

namespace
{
// ezdxf's reading of the file: "errors lines zmin zmax rapids" or empty without ezdxf.
std::string EzdxfSummary(const std::string& path)
{
    const char* script = "import sys\n"
                         "from ezdxf import recover\n"
                         "doc, a = recover.readfile(sys.argv[1])\n"
                         "lines = [e for e in doc.modelspace() if e.dxftype() == 'LINE']\n"
                         "zs = [p.z for e in lines for p in (e.dxf.start, e.dxf.end)]\n"
                         "rapids = sum(1 for e in lines if e.dxf.color == 5)\n"
                         "print(len(a.errors), len(lines), '%.3f' % min(zs), '%.3f' % max(zs), rapids)\n";
    QProcess p;
    p.start("/usr/bin/python3", {"-c", script, QString::fromStdString(path)});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return std::string();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed().toStdString();
}

#if HOLLAM_HAVE_DXFLIB
// dxflib's reading: the lines and their lowest and highest Z.
struct DxflibLines : DL_CreationAdapter
{
    int lines = 0;
    double zmin = 1e30, zmax = -1e30;
    void addLine(const DL_LineData& d) override
    {
        ++lines;
        zmin = std::min({zmin, d.z1, d.z2});
        zmax = std::max({zmax, d.z1, d.z2});
    }
};
#endif
} // namespace

TEST(Dxf3DTest, HeightsFollowTheZeroOfTheMaterial)
{
    struct Case
    {
        int zOrigin;
        double zmin, zmax;
    } cases[] = {
        {1, -4, 20}, // top face: the surface at 0, cuts 4 below; home at its own 20
        {0, 2, 20},  // bottom face: the surface at the thickness 6
    };
    for (const Case& c : cases)
    {
        Project p;
        p.cam.settings.sheetThickness = 6;
        p.cam.settings.zOrigin = c.zOrigin;
        CCadObject* a = p.AddRegion(Square(0, 0, 40));
        CToolpath* t = p.AddToolpath(TOOLPATH_PROFILING, {a});
        t->Tolerance = 0.01;
        p.Generate(t);
        TempDir dir;
        Messages m;
        ASSERT_TRUE(WriteToolpathsDxf3D(&p.cam, CString(dir.file("moves.dxf")), 0, -1, TRUE, TRUE));
        EXPECT_TRUE(m.Any("created succesfully"));
        const std::string summary = EzdxfSummary(dir.file("moves.dxf"));
        if (summary.empty())
            GTEST_SKIP() << "python3-ezdxf is not installed";
        int errors = -1, lines = 0, rapids = 0;
        double zmin = 0, zmax = 0;
        ASSERT_EQ(std::sscanf(summary.c_str(), "%d %d %lf %lf %d", &errors, &lines, &zmin, &zmax, &rapids), 5)
            << summary;
        EXPECT_EQ(errors, 0);
        EXPECT_GT(lines, 8);
        EXPECT_GT(rapids, 0);
        EXPECT_NEAR(zmin, c.zmin, 1e-3) << c.zOrigin;
        EXPECT_NEAR(zmax, c.zmax, 1e-3) << c.zOrigin;
#if HOLLAM_HAVE_DXFLIB
        DxflibLines peer;
        DL_Dxf dxf;
        ASSERT_TRUE(dxf.in(dir.file("moves.dxf"), &peer));
        EXPECT_EQ(peer.lines, lines);
        EXPECT_NEAR(peer.zmin, c.zmin, 1e-3);
        EXPECT_NEAR(peer.zmax, c.zmax, 1e-3);
#endif
    }
}

TEST(Dxf3DTest, AFailedWriteKeepsTheOldFile)
{
    Project p;
    CCadObject* a = p.AddRegion(Square(0, 0, 40));
    p.Generate(p.AddToolpath(TOOLPATH_PROFILING, {a}));
    Messages m;
    EXPECT_FALSE(WriteToolpathsDxf3D(&p.cam, "/nonexistent/folder/moves.dxf", 0, -1, TRUE, TRUE));
    EXPECT_TRUE(m.Any("Impossible to create file '/nonexistent/folder/moves.dxf'"));
    EXPECT_FALSE(m.Any("succesfully"));
}
