// The sample fuselage from the installation's archive to the simulator's replay, without
// windows. Each stage is checked on what the next one takes (units, origin, counts, files),
// and the peers read what the stages write: admesh every STL, ezdxf every DXF (and
// LibreCAD prints it), LinuxCNC's interpreter every G-code file, its moves inside the sheet
// and above the table.
#include "AdmeshRun.h"
#include "FileSizeLimit.h"
#include "RoadStages.h"
#include "TempDir.h"

#include "DxfPeers.h"
#include "exportwizards/ExportCamWizardSheet.h"
#include "nesting/CamHandover.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "shell/SampleProjects.h"
#include "simulator/BroluxClock.h"
#include "simulator/BroluxScene.h"
#include "simulator/BroluxStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <set>
#include <sstream>

namespace
{
namespace fs = std::filesystem;

// The canonical moves LinuxCNC's interpreter made of a file: their end points and the
// boxes of their arcs.
struct Rs274Run
{
    bool accepted = false;
    std::string log;
    int feeds = 0, traverses = 0, arcs = 0;
    double minX = 1e30, minY = 1e30, minZ = 1e30, maxX = -1e30, maxY = -1e30, maxZ = -1e30;
    void Take(double x, double y, double z)
    {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        minZ = std::min(minZ, z);
        maxZ = std::max(maxZ, z);
    }
};

Rs274Run RunRs274(const std::string& ngc)
{
    Rs274Run r;
    const std::string canon = ngc + ".canon";
    std::string tools;
    for (int t = 1; t <= 9; ++t)
        tools += "T" + std::to_string(t) + " P" + std::to_string(t) + " D3 ;tool\n";
    std::ofstream(ngc + ".tbl") << tools;
    // rs274 keeps its tool table in $HOME/.tool.mmap: a home of its own keeps parallel runs apart.
    const std::string cmd = "HOME='" + fs::path(ngc).parent_path().string() + "' /usr/bin/rs274 -t '" + ngc +
                            ".tbl' -g '" + ngc + "' '" + canon + "' </dev/null >'" + ngc + ".log' 2>&1";
    const int rc = std::system(cmd.c_str());
    std::stringstream log;
    log << std::ifstream(ngc + ".log").rdbuf();
    r.log = log.str();
    const std::string rest = r.log.substr(std::min(r.log.size(), std::string("executing\n").size()));
    r.accepted =
        rc == 0 && r.log.rfind("executing", 0) == 0 && rest.find_first_not_of(" \r\n") == std::string::npos;
    std::ifstream in(canon);
    std::string line;
    bool moved = false;
    double curX = 0, curY = 0;
    while (std::getline(in, line))
    {
        double x, y, z, cx, cy;
        int turn;
        if (size_t at = line.find("STRAIGHT_FEED(");
            at != std::string::npos &&
            std::sscanf(line.c_str() + at, "STRAIGHT_FEED(%lf, %lf, %lf", &x, &y, &z) == 3)
        {
            ++r.feeds;
            r.Take(x, y, z);
            moved = true;
        }
        else if (size_t at = line.find("STRAIGHT_TRAVERSE(");
                 at != std::string::npos &&
                 std::sscanf(line.c_str() + at, "STRAIGHT_TRAVERSE(%lf, %lf, %lf", &x, &y, &z) == 3)
        {
            // The interpreter's first traverse starts from the machine's zero, not the file.
            ++r.traverses;
            r.Take(x, y, z);
            moved = true;
        }
        else if (size_t at = line.find("ARC_FEED(");
                 at != std::string::npos &&
                 std::sscanf(line.c_str() + at, "ARC_FEED(%lf, %lf, %lf, %lf, %d, %lf", &x, &y, &cx, &cy,
                             &turn, &z) == 6)
        {
            ++r.arcs;
            r.Take(x, y, z);
            // The arc's extremes: each quarter point the sweep passes (positive turns
            // counter-clockwise, from the position before the move).
            const double radius = std::hypot(x - cx, y - cy);
            const double a0 = std::atan2(curY - cy, curX - cx), a1 = std::atan2(y - cy, x - cx);
            const double twoPi = 2 * std::numbers::pi;
            double sweep = turn > 0 ? a1 - a0 : a0 - a1;
            while (sweep <= 0)
                sweep += twoPi;
            if (std::abs(turn) > 1)
                sweep = twoPi;
            for (int q = 0; q < 4; ++q)
            {
                const double a = q * std::numbers::pi / 2;
                double from = turn > 0 ? a - a0 : a0 - a;
                while (from < 0)
                    from += twoPi;
                while (from >= twoPi)
                    from -= twoPi;
                if (from <= sweep)
                    r.Take(cx + radius * std::cos(a), cy + radius * std::sin(a), z);
            }
        }
        else
            continue;
        curX = x;
        curY = y;
    }
    (void)moved;
    return r;
}

// ezdxf 0.18's auditor deletes the SEQEND of every POLYLINE inside a block of an R12 file
// ("invalid owner handle #None"), its own files' too (ezdxf.new("R12") with a block polyline,
// saved and read back, says the same): those fixes are the reader's, not the file's.
int OwnSeqendFixes(const std::string& output)
{
    std::istringstream lines(output);
    std::string line;
    int n = 0;
    while (std::getline(lines, line))
        n += line.rfind("# Deleted SEQEND(", 0) == 0 &&
             line.find("entity with invalid owner handle #None.") != std::string::npos;
    return n;
}

// The signed volume of a solid, from its facets.
double SignedVolume(const CStlSolid& solid)
{
    double v = 0;
    for (const auto& f : solid.facets)
    {
        const CPoint3D &a = f->p[0], &b = f->p[1], &c = f->p[2];
        v += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x)) /
             6.0;
    }
    return v;
}

std::string SourceFile(const char* path)
{
    const char* source = std::getenv("HOLLAM_SOURCE_DIR");
    return std::string(source ? source : "") + "/" + path;
}

class RoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessageBoxHandler(
            [this](const CString& text, UINT type)
            {
                messages.push_back(text.GetString());
                const UINT icon = type & 0xF0;
                if (icon == MB_ICONERROR || icon == MB_ICONWARNING)
                    warnings.push_back(text.GetString());
                return IDOK;
            });
        savedUnits = g_pUnitHelper;
        g_pUnitHelper = &units;
        road.install = HOLLAM_INSTALL_FOLDER;
        road.projects = dir.file("Projects");
        road.work = dir.file("work");
        // The files of the road stay in the artifacts folder, to be looked at.
        road.out =
            ArtifactsFolder() + "road/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        road.projectName = "Sample box fuselage";
        road.unpack = UnpackSampleProjects;
        road.machineFile = HOLLAM_INSTALL_FOLDER "InstPostProcessor/gcode_arc_mm.con";
        // The cutting wizard's sheet as a user fills it: 1000 x 300 x 3 mm, origin at the
        // left front of the bottom face, labels engraved, bridges on.
        CExportCamSettings& s = road.sheet;
        s.sheetWidth = 1000;
        s.sheetHeight = 300;
        s.thickness = 3;
        s.drawLabels = 1;
        s.labelStyle.height = 5;
        s.applyEngraving = 1;
        s.engravingDepth = 0.5;
        s.cuttingTool = road::SlotDrill();
        s.engravingTool = road::SlotDrill(1);
        s.engravingTool.Nome = "Engraver";
        s.applyBridges = 1;
        s.safeZ = 13;
    }
    void TearDown() override
    {
        SetMessageBoxHandler({});
        g_pUnitHelper = savedUnits;
        g_strProjectWorkFolder = "";
        g_strUserDataFolder = "";
    }

    // From the opened project to the simulator's last step, each hand-off checked and each
    // file read by its peer.
    void WalkTheRoad()
    {
        ASSERT_TRUE(road.Construct());
        const int formers = road.project->Formers.GetSize();
        ASSERT_GT(formers, 2);

        // Draw export: every former drawn, each drawing a DXF file the peers read.
        ASSERT_TRUE(road.ExportDrawings());
        int drawnRegions = 0;
        for (int i = 0; i < road.drawings.GetSize(); ++i)
            for (CCadObject* o : *road.drawings.GetAt(i)->GetCurves())
                drawnRegions += o->GetType() == CAD_OBJ_REGION;
        EXPECT_GE(drawnRegions, formers);
        const bool librecad = fs::exists("/usr/bin/librecad");
        for (const std::string& file : road.dxfFiles)
        {
            const dxfpeers::EzdxfResult ez =
                dxfpeers::ReadWithEzdxf(file, SourceFile("tests/support/ezdxf_audit.py"));
            ASSERT_TRUE(ez.ran) << ez.output;
            EXPECT_EQ(ez.errors - OwnSeqendFixes(ez.output), 0) << file << "\n" << ez.output;
            int entities = 0;
            for (const auto& k : ez.kinds)
                entities += k.second;
            EXPECT_GT(entities, formers) << file;
            if (librecad)
            {
                // dxf2pdf prints each file beside it, as the same name with ".pdf".
                const std::string pdf = fs::path(file).replace_extension(".pdf").string();
                fs::remove(pdf);
                const std::string cmd =
                    "env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 LD_PRELOAD= "
                    "timeout 120 /usr/bin/librecad dxf2pdf -a '" +
                    file + "' >/dev/null 2>&1";
                EXPECT_EQ(std::system(cmd.c_str()), 0) << file;
                EXPECT_TRUE(fs::exists(pdf) && fs::file_size(pdf) > 500)
                    << "LibreCAD printed nothing of " << file;
            }
        }
        // The STL mold: closed for admesh, with the volume of our own mesh.
        {
            CStlFile stl;
            ASSERT_TRUE(stl.Load(road.moldFile.c_str()));
            ASSERT_EQ(stl.solids.GetSize(), 1);
            const double ours = SignedVolume(*stl.solids.GetAt(0));
            const Report r = RunAdmesh("", road.moldFile);
            EXPECT_EQ(r.parts, 1);
            EXPECT_EQ(r.disconnectedBefore, 0);
            EXPECT_EQ(r.edgesFixed, 0);
            EXPECT_EQ(r.added, 0);
            EXPECT_EQ(r.backwards, 0);
            EXPECT_NEAR(std::fabs(r.volume), std::fabs(ours), std::fabs(ours) * 1e-3);
        }

        // Cutting list and nesting: every former and both sides on the sheets.
        const int sheets = road.Nest();
        ASSERT_GE(sheets, 1);
        ASSERT_EQ(road.sheets.GetSize(), sheets);
        int listed = 0;
        for (CCutPart* p : road.parts.Parts())
            listed += CutPartCopies(*p, road.sheet.copies) * (CutPartHasOutline(*p) ? 1 : 0);
        ASSERT_GT(listed, formers);

        // CAM projects: two toolpaths each, the job settings of the sheet, in millimetres.
        ASSERT_TRUE(road.BuildCamProjects());
        ASSERT_EQ(static_cast<int>(road.cams.size()), sheets);
        int cutRegions = 0;
        for (auto& doc : road.cams)
        {
            CCamDrawing* cam = doc->GetDrawing();
            EXPECT_FALSE(cam->IsInches());
            ASSERT_EQ(cam->toolpaths.GetSize(), 2);
            EXPECT_EQ(cam->toolpaths.GetAt(0)->Name, "Labels engraving");
            EXPECT_EQ(cam->toolpaths.GetAt(1)->Name, "Parts cutting");
            cutRegions += static_cast<int>(cam->toolpaths.GetAt(1)->ObjectIds.size());
            CRectD r;
            ASSERT_TRUE(cam->GetSheetRect(&r));
            EXPECT_NEAR(std::fabs(r.right - r.left), 1000, 1e-6);
            EXPECT_NEAR(std::fabs(r.top - r.bottom), 300, 1e-6);
            EXPECT_NEAR(std::min(r.left, r.right), 0, 1e-6) << "origin at the left front";
            EXPECT_NEAR(std::min(r.top, r.bottom), 0, 1e-6);
            EXPECT_DOUBLE_EQ(cam->settings.sheetThickness, 3);
        }
        // A part split into pieces is cut piece by piece.
        EXPECT_GE(cutRegions, listed) << "every listed part copy is cut";

        // G-code: LinuxCNC runs every file; every move inside the sheet and above the table.
        ASSERT_TRUE(road.WriteGCode());
        const bool rs274 = fs::exists("/usr/bin/rs274");
        for (const std::string& file : road.gcodeFiles)
        {
            ASSERT_TRUE(fs::exists(file) && fs::file_size(file) > 100);
            if (!rs274)
                continue;
            const Rs274Run r = RunRs274(file);
            EXPECT_TRUE(r.accepted) << file << ": " << r.log;
            EXPECT_GT(r.feeds + r.arcs, 20);
            EXPECT_GT(r.arcs, 0) << "the machine file writes arcs";
            EXPECT_GE(r.minX, -1e-3) << file;
            EXPECT_GE(r.minY, -1e-3) << file;
            EXPECT_LE(r.maxX, 1000 + 1e-3) << file;
            EXPECT_LE(r.maxY, 300 + 1e-3) << file;
            EXPECT_GE(r.minZ, -0.01) << "below the table: " << file;
            EXPECT_NEAR(r.minZ, 0, 0.01) << "the parts are cut through: " << file;
            EXPECT_NEAR(r.maxZ, 13, 1e-3) << "the safe Z: " << file;
        }

        // Simulation record at "Very High", saved as ".blx", read by the simulator's document.
        ASSERT_TRUE(road.RecordSimulations(3));
        for (size_t i = 0; i < road.records.size(); ++i)
        {
            const CSimulationData& made = *road.records[i];
            EXPECT_FLOAT_EQ(made.sizeX, 1000);
            EXPECT_FLOAT_EQ(made.sizeY, 300);
            EXPECT_FLOAT_EQ(made.sizeZ, 3);
            ASSERT_GT(made.points.GetSize(), 20);
            ASSERT_GE(made.steps.size(), 2u);
            EXPECT_EQ(made.steps.back(), made.points.GetSize() - 1);

            CBroluxDoc doc;
            ASSERT_TRUE(doc.OnOpenDocument(road.blxFiles[i].c_str()));
            const CSimulationData& d = doc.Data();
            ASSERT_EQ(d.loaded, 1);
            EXPECT_EQ(d.points.GetSize(), made.points.GetSize());
            EXPECT_EQ(d.steps, made.steps);
            EXPECT_EQ(d.block.Cols, made.block.Cols);
            EXPECT_EQ(d.block.Rows, made.block.Rows);

            // Replayed to the end with the clock as the view drives it.
            CBroluxClock clock;
            int timers = 0;
            clock.setTimer = [&](int)
            {
                ++timers;
                return 1;
            };
            clock.killTimer = [] {};
            clock.stepCount = CBroluxScene::StepCount(d);
            clock.OnFast();
            clock.OnStart();
            EXPECT_GE(timers, 1);
            int ticks = 0;
            while (!CBroluxScene::AtLastStep(d, clock.current) && ticks < clock.stepCount + 10)
            {
                clock.OnTimer();
                ++ticks;
            }
            ASSERT_TRUE(CBroluxScene::AtLastStep(d, clock.current)) << ticks << " ticks";
            EXPECT_FALSE(clock.CanStepForward());
            // At the end the whole path is drawn and the molded block shows the cuts to the table.
            int drawn = 0;
            for (const BroluxPathRun& run : CBroluxScene::PathRuns(d, clock.current))
                drawn += run.count;
            EXPECT_GE(drawn, d.points.GetSize() - 1);
            CBroluxScene scene;
            scene.BuildAll(d, CBroluxScene::kDefaultBlockColour);
            EXPECT_FALSE(scene.path.empty());
            ASSERT_TRUE(d.block.HasHeights());
            const auto [low, high] = std::minmax_element(d.block.Heights.begin(), d.block.Heights.end());
            EXPECT_NEAR(*low, 0, 0.01) << "cut through to the table";
            EXPECT_NEAR(*high, 3, 1e-4) << "the untouched sheet";
        }
        for (const std::string& m : warnings)
            ADD_FAILURE() << "warning on the road: " << m;
    }

    TempDir dir;
    road::Road road;
    CDialUnitaMisura units;
    CDialUnitaMisura* savedUnits = nullptr;
    std::vector<std::string> messages, warnings;
};

// The whole road on the box sample, every hand-off checked.
TEST_F(RoadTest, SampleBoxFromTheArchiveToTheSimulatorsLastStep)
{
    // Installation: the sample's archive unpacked where the Projects manager looks.
    ASSERT_TRUE(fs::exists(road.install + "InstProgetti/Sample box fuselage.hop"));
    ASSERT_TRUE(road.Open()) << "the sample project was not unpacked or has no formers";
    WalkTheRoad();
}
} // namespace

namespace
{
// The road up to the CAM projects, each stage asserted.
class RoadToCamTest : public RoadTest
{
protected:
    void ToCam()
    {
        ASSERT_TRUE(road.Open());
        ASSERT_TRUE(road.Construct());
        ASSERT_GE(road.Nest(), 1);
        ASSERT_TRUE(road.BuildCamProjects());
    }
    static std::string Read(const std::string& path)
    {
        std::stringstream s;
        s << std::ifstream(path, std::ios::binary).rdbuf();
        return s.str();
    }
};

// A machine file without arcs: arcs become short feed moves the interpreter takes, still
// inside the sheet and above the table.
TEST_F(RoadToCamTest, MachineFileWithoutArcsWritesStraightMovesOnly)
{
    road.machineFile = HOLLAM_INSTALL_FOLDER "InstPostProcessor/gcode_mm.con";
    ToCam();
    ASSERT_TRUE(road.WriteGCode());
    for (const std::string& file : road.gcodeFiles)
    {
        std::istringstream lines(Read(file));
        std::string line;
        int arcWords = 0;
        while (std::getline(lines, line))
            arcWords += line.find(" G2 ") != std::string::npos || line.find(" G3 ") != std::string::npos ||
                        line.find(" G02 ") != std::string::npos || line.find(" G03 ") != std::string::npos;
        EXPECT_EQ(arcWords, 0) << file;
        if (!fs::exists("/usr/bin/rs274"))
            GTEST_SKIP() << "LinuxCNC's rs274 is not installed (package linuxcnc-uspace)";
        const Rs274Run r = RunRs274(file);
        EXPECT_TRUE(r.accepted) << r.log;
        EXPECT_EQ(r.arcs, 0);
        EXPECT_GT(r.feeds, 100);
        EXPECT_GE(r.minX, -1e-3);
        EXPECT_GE(r.minY, -1e-3);
        EXPECT_LE(r.maxX, 1000 + 1e-3);
        EXPECT_LE(r.maxY, 300 + 1e-3);
        EXPECT_NEAR(r.minZ, 0, 0.01);
    }
}

// A full disk at the G-code step: the step says so, the file written before stays whole and
// no temporary file is left; the CAM projects and their toolpaths are as they were.
TEST_F(RoadToCamTest, FullDiskAtTheGCodeStepKeepsEveryEarlierResult)
{
    ToCam();
    ASSERT_TRUE(road.WriteGCode());
    const std::string file = road.gcodeFiles.at(0);
    const std::string before = Read(file);
    ASSERT_GT(before.size(), 8192u);
    warnings.clear();
    {
        FileSizeLimit full(4096);
        EXPECT_FALSE(road.WriteGCode());
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Impossible to create file '" + file + "'");
    EXPECT_EQ(Read(file), before);
    for (const auto& entry : fs::directory_iterator(road.out))
        EXPECT_EQ(entry.path().string().find(".tmp~"), std::string::npos) << entry.path();
    for (auto& doc : road.cams)
        EXPECT_EQ(doc->GetDrawing()->toolpaths.GetSize(), 2);
    // With room again the same step writes the same file.
    warnings.clear();
    ASSERT_TRUE(road.WriteGCode());
    EXPECT_EQ(Read(file), before);
}

// The simulator started with no data: an empty document, nothing to draw, no step to go to.
TEST_F(RoadTest, SimulatorWithoutDataHasNothingToReplay)
{
    CBroluxDoc doc;
    ASSERT_TRUE(doc.OnNewDocument("HollamRoadNoSuchMapping"));
    EXPECT_EQ(doc.Data().loaded, 0);
    CBroluxScene scene;
    scene.BuildAll(doc.Data(), CBroluxScene::kDefaultBlockColour);
    EXPECT_TRUE(scene.path.empty());
    EXPECT_TRUE(scene.box.empty());
    CBroluxClock clock;
    clock.setTimer = [](int) { return 1; };
    clock.killTimer = [] {};
    clock.stepCount = CBroluxScene::StepCount(doc.Data());
    EXPECT_EQ(clock.stepCount, 0);
    EXPECT_FALSE(clock.CanStepForward());
    EXPECT_FALSE(clock.CanToEnd());
    EXPECT_TRUE(CBroluxScene::PathRuns(doc.Data(), 0).empty());

    // Started that way the simulator says what it needs, with its own strings.
    InstallBroluxStrings();
    messages.clear();
    CBroluxDoc started;
    EXPECT_FALSE(started.OnStartDocument("HollamRoadNoSuchMapping"));
    const std::string expected = LoadResString(61453).GetString();
    InstallProgramStrings(nullptr, 0);
    EXPECT_EQ(started.Data().loaded, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], expected);
    EXPECT_FALSE(expected.empty());
}
} // namespace
namespace
{
// A project whose formers were all removed: construction, export and nesting make nothing
// of it (no drawing, no part, no sheet), and its files stay as they were.
TEST_F(RoadTest, ProjectWithoutFormersMakesNothingAndKeepsItsFiles)
{
    ASSERT_TRUE(road.Open());
    road.project.reset();
    const std::string ini = road.projects + "/Sample box fuselage/Settings.ini";
    std::string text = ReadWholeFile(ini);
    const size_t at = text.find("[Ordinate]\nNum=5");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 16, "[Ordinate]\nNum=0");
    std::ofstream(ini) << text;
    road.project = std::make_unique<CProgetto>(CString((road.projects + "/").c_str()), road.projectName, 1);
    ASSERT_EQ(road.project->Formers.GetSize(), 0);
    road.Construct();
    EXPECT_EQ(road.project->Formers.GetSize(), 0);
    // The export and the cutting step each say why they make nothing.
    const std::string noFormers = LoadResString(64467).GetString();
    messages.clear();
    EXPECT_FALSE(road.ExportDrawings());
    EXPECT_EQ(messages, std::vector<std::string>{noFormers});
    EXPECT_EQ(road.drawings.GetSize(), 0);
    messages.clear();
    EXPECT_EQ(road.Nest(), 0);
    EXPECT_EQ(messages, std::vector<std::string>{noFormers});
    EXPECT_TRUE(road.parts.Parts().empty());
    EXPECT_FALSE(road.BuildCamProjects());
    EXPECT_EQ(ReadWholeFile(ini), text);
    // The wizards themselves stop before a page is shown.
    messages.clear();
    EXPECT_FALSE(RunDrawExportWizard(*road.project, nullptr));
    EXPECT_FALSE(RunCamCuttingWizard(*road.project, nullptr));
    EXPECT_EQ(messages, (std::vector<std::string>{noFormers, noFormers}));
    EXPECT_FALSE(fs::exists(road.out) && !fs::is_empty(road.out)) << "nothing written";
    EXPECT_EQ(ReadWholeFile(ini), text);
}
} // namespace

namespace
{
// The same road with inches shown: the CAM projects are in inches, the inch machine file's
// G-code keeps every move inside the sheet (1000 x 300 mm in inches) and cuts through the
// 3 mm sheet; the record and the simulator's document are in inches too.
TEST_F(RoadToCamTest, InchUnitsKeepTheSheetAndDepthThroughEveryStep)
{
    units.SetUnitCode(CDialUnitaMisura::kInches);
    road.machineFile = HOLLAM_INSTALL_FOLDER "InstPostProcessor/gcode_arc_inch.con";
    ToCam();
    const double w = 1000 / 25.4, h = 300 / 25.4, t = 3 / 25.4;
    for (auto& doc : road.cams)
    {
        CCamDrawing* cam = doc->GetDrawing();
        EXPECT_TRUE(cam->IsInches());
        CRectD r;
        ASSERT_TRUE(cam->GetSheetRect(&r));
        EXPECT_NEAR(std::fabs(r.right - r.left), w, 1e-6);
        EXPECT_NEAR(std::fabs(r.top - r.bottom), h, 1e-6);
    }
    ASSERT_TRUE(road.WriteGCode());
    double widest = 0;
    if (fs::exists("/usr/bin/rs274"))
        for (const std::string& file : road.gcodeFiles)
        {
            // The interpreter's canonical moves are in the file's unit (G20: inches).
            const Rs274Run r = RunRs274(file);
            EXPECT_TRUE(r.accepted) << r.log;
            widest = std::max(widest, r.maxX);
            EXPECT_GE(r.minX, -1e-3) << file;
            EXPECT_GE(r.minY, -1e-3) << file;
            EXPECT_LE(r.maxX, w + 1e-3) << file;
            EXPECT_LE(r.maxY, h + 1e-3) << file;
            EXPECT_NEAR(r.minZ, 0, 1e-3) << file;
            EXPECT_NEAR(r.maxZ, 13 / 25.4, 1e-3) << "the safe Z: " << file;
        }
    if (fs::exists("/usr/bin/rs274"))
    {
        EXPECT_GT(widest, w / 2) << "the sides reach across the sheet";
    }
    ASSERT_TRUE(road.RecordSimulations(1));
    for (const auto& record : road.records)
    {
        EXPECT_NEAR(record->sizeX, w, 1e-4);
        EXPECT_NEAR(record->sizeY, h, 1e-4);
        EXPECT_NEAR(record->sizeZ, t, 1e-5);
        const auto [low, high] =
            std::minmax_element(record->block.Heights.begin(), record->block.Heights.end());
        EXPECT_NEAR(*low, 0, 1e-3);
        EXPECT_NEAR(*high, t, 1e-5);
    }
}
} // namespace
namespace
{
// A second project on the same road: the box with four angled formers (one tilted and split
// by a former, one lightened), copied into the project archive as a user's own project.
TEST_F(RoadTest, AngledFormersProjectOnTheSameRoad)
{
    road.unpack = [](const CString&, const CString& projects)
    {
        fs::create_directories(projects.GetString());
        fs::copy(fs::path(std::getenv("HOLLAM_FIXTURES")) / "project" / "box_angled",
                 fs::path(projects.GetString()) / "box_angled");
    };
    road.projectName = "box_angled";
    ASSERT_TRUE(road.Open());
    ASSERT_EQ(road.project->FormersAngled.GetSize(), 4);
    WalkTheRoad();
}
} // namespace
namespace
{
// The second sample, the fuselage with a rounded nose and a tapered tail: every element it
// holds is built by the pages, reaches the cutting list and takes the whole road.
TEST_F(RoadTest, SampleFuselageFromTheArchiveToTheSimulatorsLastStep)
{
    ASSERT_TRUE(fs::exists(road.install + "InstProgetti/Sample fuselage.hop"));
    road.projectName = "Sample fuselage";
    ASSERT_TRUE(road.Open());
    CProgetto& p = *road.project;
    ASSERT_EQ(p.Formers.GetSize(), 7);
    ASSERT_EQ(p.Spars.GetSize(), 4);
    ASSERT_EQ(p.Decks.GetSize(), 1);
    ASSERT_EQ(p.DecksVert.GetSize(), 1);
    ASSERT_EQ(p.WingSlots.GetSize(), 1);
    ASSERT_EQ(p.WingFairings.GetSize(), 1);
    ASSERT_EQ(p.CanopySlots.GetSize(), 1);
    // Some of its parts have 3 mm slots, which a 3 mm tool cannot cut.
    road.sheet.cuttingTool = road::SlotDrill(2);
    WalkTheRoad();
    if (HasFatalFailure())
        return;

    // The nose is round and the tail tapers: the formers grow from the nose and shrink
    // towards the tail.
    std::vector<double> heights;
    for (int i = 0; i < p.Formers.GetSize(); ++i)
        heights.push_back(p.Formers.GetAt(i)->HeightMM);
    EXPECT_LT(heights.front(), heights[2]);
    EXPECT_LT(heights.back(), heights[3] / 2);
    // Each element built by the pages.
    EXPECT_EQ(p.JigReady[0], 1);
    EXPECT_GT(p.JigCurves[0].GetSize(), 0);
    EXPECT_GT(p.Decks.GetAt(0)->Parts.GetSize(), 0);
    EXPECT_GT(p.DecksVert.GetAt(0)->Parts.GetSize(), 0);
    EXPECT_TRUE(p.WingSlots.GetAt(0)->IsComputed());
    EXPECT_TRUE(p.CanopySlots.GetAt(0)->Valid);
    // And each reaches the cutting list.
    std::set<int> kinds;
    for (CCutPart* part : road.parts.Parts())
        if (CutPartHasOutline(*part))
            kinds.insert(part->Type);
    for (int kind : {kCutFormer, kCutLateralSide, kCutSparUpperLower, kCutDeckHoriz, kCutDeckVert,
                     kCutWingFairing, kCutCanopySlot, kCutJigVertical, kCutJigSpar})
        EXPECT_TRUE(kinds.count(kind)) << "no part of kind " << kind;
}
} // namespace
namespace
{
// A tool larger than every hole of the parts: the toolpath step says which toolpath leaves
// which holes uncut, once; every part's outline is still cut and the G-code still runs.
TEST_F(RoadToCamTest, ToolLargerThanEveryHoleSaysWhichHolesAreLeftUncut)
{
    road.projectName = "Sample fuselage";
    road.sheet.applyEngraving = 0;
    road.sheet.cuttingTool = road::SlotDrill(12);
    road.sheet.cuttingTool.Nome = "Wide mill";
    ToCam();
    int holes = 0, regions = 0, cut = 0, sheetsWithHoles = 0;
    for (auto& doc : road.cams)
    {
        const int before = holes;
        CCamDrawing* cam = doc->GetDrawing();
        ASSERT_EQ(cam->toolpaths.GetSize(), 1);
        const CToolpath* tp = cam->toolpaths.GetAt(0);
        for (std::int32_t id : tp->ObjectIds)
            if (CCadObject* o = cam->GetCurves()->FindById(id); o && o->GetType() == CAD_OBJ_REGION)
            {
                ++regions;
                holes += o->GetRegionHoleCount();
                cut += o->HasCamCurvesA(tp->Id) ? 1 : 0;
            }
        sheetsWithHoles += holes > before;
    }
    ASSERT_GT(holes, 0) << "the sample's parts have holes";
    EXPECT_EQ(cut, regions) << "every outline is cut";
    int told = 0;
    for (const std::string& w : warnings)
    {
        ASSERT_EQ(
            w.rfind("Toolpath 'Parts cutting': the tool 'Wide mill' (diameter 12.00 mm) does not fit in ", 0),
            0u)
            << w;
        int n = 0;
        std::sscanf(w.c_str() + w.find("does not fit in ") + 16, "%d", &n);
        told += n;
        EXPECT_NE(w.find("hole at X = "), std::string::npos) << w;
    }
    // One message for each CAM project whose parts have holes.
    EXPECT_EQ(static_cast<int>(warnings.size()), sheetsWithHoles);
    if (!warnings.empty())
        std::printf("%s\n", warnings[0].c_str());
    EXPECT_EQ(told, holes);
    // Generated again, nothing new is said.
    warnings.clear();
    for (auto& doc : road.cams)
        doc->GetDrawing()->GenerateToolpaths(FALSE);
    EXPECT_TRUE(warnings.empty());
    ASSERT_TRUE(road.WriteGCode());
    if (fs::exists("/usr/bin/rs274"))
    {
        for (const std::string& file : road.gcodeFiles)
            EXPECT_TRUE(RunRs274(file).accepted) << file;
    }
}
} // namespace
