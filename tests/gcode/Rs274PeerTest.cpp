// Every shipped machine file on seeded random projects (profiles with bridges, area
// clearance, drilling, arcs; millimetre and inch drawings) through LinuxCNC's interpreter:
// it accepts each file, and its canonical moves follow our move list within the output
// precision. A picture draws its moves over ours.
#include "GCodeTestSupport.h"
#include "ToolpathFixture.h"

#include "core/ScopedTolerance.h"
#include "gcode/GCodeExport.h"
#include "toolpaths/PathGeometry.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>

using namespace gctest;
using namespace tpfixture;

namespace
{
// Compares two independent accounts of the same job. RandomProject builds a drawing with toolpaths
// from a seeded generator, the exporter turns it into G-code, and RunRs274 has the interpreter
// execute that file and parses its canonical calls into Position records. ExpectedPositions
// derives the target list straight from the toolpaths, without the G-code, and CompareMoves walks
// both lists in step. The expected list is in drawing units and the interpreter's in output units,
// so the post-processor's scale factor links them.
const char* kRs274 = "/usr/bin/rs274";

struct Position
{
    double x, y, z;
    char kind; // 'T' traverse, 'F' feed, 'A' arc end
    // The centre and rotation are filled for arcs alone, and the sign of the rotation gives the
    // direction.
    double cx = 0, cy = 0;
    int rotation = 0;
};

bool HasRs274()
{
    // The shell test exits with 0 if the path is an executable file.
    return std::system((std::string("test -x ") + kRs274).c_str()) == 0;
}

// Runs the interpreter; false with the reason when it fails or prints an error.
bool RunRs274(const std::string& ngc, const std::string& out, std::vector<Position>* moves, std::string* why)
{
    const std::string table = out + ".tbl";
    std::string tools;
    // The table has to list each tool number that the projects select, which are 1 to 4.
    for (int t = 1; t <= 9; ++t)
        tools += "T" + std::to_string(t) + " P" + std::to_string(t) + " D6 ;tool\n";
    WriteWholeFile(table, tools);
    // rs274 keeps its tool table in $HOME/.tool.mmap: a home of its own keeps parallel runs apart.
    const std::string cmd = "HOME='" + std::filesystem::path(out).parent_path().string() + "' " +
                            std::string(kRs274) + " -t '" + table + "' -g '" + ngc + "' '" + out +
                            "' </dev/null >'" + out + ".log' 2>&1";
    // This is the raw status from system(), so on Linux an exit code of 1 shows up as 256 in the
    // failure text.
    const int rc = std::system(cmd.c_str());
    const std::string log = ReadWholeFile(out + ".log");
    // Moves are collected before the run is judged, so the caller's list may be partly filled when
    // false is returned.
    std::istringstream in(ReadWholeFile(out));
    std::string line;
    while (std::getline(in, line))
    {
        // "   12 N60    STRAIGHT_FEED(x, y, z, a, b, c)"
        std::istringstream words(line);
        std::string count, n, call;
        words >> count >> n;
        std::getline(words, call);
        // On a blank remainder the search returns npos and the erase empties the string, so no
        // pattern matches and the line is skipped.
        call.erase(0, call.find_first_not_of(' '));
        Position p{};
        // The number of converted values has to be complete, so a differently shaped call is
        // passed over. An arc carries its end point first, then the centre, the rotation and last
        // the end height.
        if (std::sscanf(call.c_str(), "STRAIGHT_TRAVERSE(%lf, %lf, %lf", &p.x, &p.y, &p.z) == 3)
            p.kind = 'T';
        else if (std::sscanf(call.c_str(), "STRAIGHT_FEED(%lf, %lf, %lf", &p.x, &p.y, &p.z) == 3)
            p.kind = 'F';
        else if (std::sscanf(call.c_str(), "ARC_FEED(%lf, %lf, %lf, %lf, %d, %lf", &p.x, &p.y, &p.cx, &p.cy,
                             &p.rotation, &p.z) == 6)
            p.kind = 'A';
        else
            continue;
        moves->push_back(p);
    }
    // The clamp keeps substr from throwing when the log is shorter than the ten characters of the
    // expected heading.
    const std::string rest = log.substr(std::min(log.size(), std::string("executing\n").size()));
    // A good run logs the heading and nothing else. Any further text counts as an error even if
    // the exit status is 0, and so does a log without the heading.
    if (rc != 0 || log.rfind("executing", 0) != 0 || rest.find_first_not_of(" \r\n") != std::string::npos)
    {
        *why = "rc " + std::to_string(rc) + ": " + log;
        return false;
    }
    return true;
}

struct Expected
{
    double x, y, z;
    bool rapid;
    bool arc;
    double cx, cy, r;
    int direction;
};

// Our moves as the positions the machine passes, in drawing units.
std::vector<Expected> ExpectedPositions(CCamDrawing& cam, BOOL preDrill, BOOL mainPath)
{
    std::vector<Expected> out;
    const double thickness = cam.settings.sheetThickness;
    // With the origin setting at 1 the heights are shifted up by the sheet thickness, for example
    // by 6 for a 6 mm sheet.
    const double zOffset = cam.settings.zOrigin == 1 ? thickness : 0.0;
    int index = 0;
    // The position carries over between objects, parts and toolpaths, because each object changes
    // either the height or the XY position and the other has to come from the move before.
    double x = 0, y = 0, z = 0;
    for (const CToolpath* t : ChosenToolpaths(cam, 0, -1))
    {
        // Part 0 is the pre-drilling and part 1 the main path, in the order in which their moves
        // are expected in the file.
        for (int part = 0; part < 2; ++part)
        {
            if (part == 0 && !(t->PreDrill && preDrill))
                continue;
            if (part == 1 && !mainPath)
                continue;
            CGVKCurves moves;
            moves.SetUnit(cam.GetCurves()->unitName, cam.GetCurves()->unitAbbreviation,
                          cam.GetCurves()->unitFactor);
            t->GenerateMoves(cam.GetCurves(), &moves, thickness, zOffset, index, part == 0, part == 1);
            for (CCadObject* o : moves.Pointers())
            {
                double z1, z2;
                BYTE rapid = 0;
                if (!o->GetMoveZ(&z1, &z2, &rapid, nullptr))
                    continue;
                // A point stands for a vertical move: XY stays and the height becomes the end
                // value.
                if (o->type == CAD_OBJ_POINT)
                {
                    z = z2;
                    out.push_back({x, y, z, rapid == 1, false, 0, 0, 0, 0});
                    continue;
                }
                CSegmentRun run;
                if (!GetSegmentRun(o, &run))
                    continue;
                for (const CSegment& s : run)
                {
                    x = s.endX;
                    y = s.endY;
                    // An arc shorter than 0.01 is expected as a straight move, the same length as
                    // the post-processor's default MinArcLength. A radius of 0.02 with a sweep of
                    // 0.4 gives 0.008 and so counts as straight.
                    const bool arc = s.isArc && s.radius * std::fabs(s.sweep) >= 0.01;
                    out.push_back({x, y, z, o->type == CAD_OBJ_LINE && rapid == 1, arc, s.centerX, s.centerY,
                                   s.radius, s.sweep < 0 ? -1 : 1});
                }
            }
        }
        // The index advances for each chosen toolpath, even when one or both of its parts are
        // skipped.
        ++index;
    }
    return out;
}

// A random project: parts profiled outside with bridges, a pocket cleared, holes drilled.
void RandomProject(Project* p, std::mt19937* rng, bool inches)
{
    // All random values come from one generator, so adding, removing or reordering a draw changes
    // everything drawn after it for the same seed.
    std::uniform_real_distribution<double> pos(0, 150), size(25, 60), unit(0, 1);
    if (inches)
        p->C().SetUnit("inch", "in", 25.4);
    // Geometry is laid out in millimetres and multiplied by this factor to reach drawing units.
    // Tool sizes, feeds and the heights below are not multiplied and stay in millimetres.
    const double k = inches ? 1 / 25.4 : 1.0;
    std::vector<const CCadObject*> parts;
    for (int i = 0; i < 2; ++i)
    {
        // The first part starts below 150 and is at most 60 wide, so it ends before the second,
        // which starts at 220 or beyond.
        const double x = pos(*rng) + i * 220, y = pos(*rng), s = size(*rng);
        CCadObject* part = p->AddRegion(Square(x * k, y * k, s * k));
        if (unit(*rng) < 0.7)
        {
            part->cam->Bridges.AddBridge(MakeVertex((x + s / 2) * k, (y - 3) * k), 4 * k, -1, 3 * k);
            part->cam->Bridges.Height = 1.5 * k;
        }
        parts.push_back(part);
    }
    CTool cutter = SlotDrill(3 + 3 * unit(*rng), 1.5, 2);
    cutter.FeedRate = 20;
    cutter.PlungRate = 5;
    cutter.SpindleSpeed = 16000;
    cutter.Number = 1;
    CToolpath* profile = p->AddToolpath(TOOLPATH_PROFILING, {parts[0], parts[1]}, cutter);
    profile->Tolerance = 0.01;
    // About half the seeds pre-drill, with a tool number of its own so that the file contains
    // another tool change.
    profile->PreDrill = unit(*rng) < 0.5;
    profile->PreDrillTool.FeedRate = 10;
    profile->PreDrillTool.PlungRate = 2;
    profile->PreDrillTool.Number = 3;
    // The pocket starts at a height of 250 or more, above the parts, which end below 210.
    const double px = pos(*rng), py = 250 + pos(*rng) / 3;
    CCadObject* pocket =
        p->AddRegion(Square(px * k, py * k, 50 * k), {Reversed(Square((px + 20) * k, (py + 20) * k, 8 * k))});
    CTool mill = SlotDrill(6, 2, 2.5);
    mill.FeedRate = 25;
    mill.PlungRate = 4;
    mill.Number = 2;
    CToolpath* clear = p->AddToolpath(TOOLPATH_AREA_CLEARANCE, {pocket}, mill);
    clear->Tolerance = 0.01;
    clear->FinalDepth = 3;
    clear->ClearanceStrategy = unit(*rng) < 0.5 ? 0 : 1;
    std::vector<const CCadObject*> holes;
    for (int i = 0; i < 3; ++i)
        holes.push_back(p->AddPoint((300 + 20 * i) * k, (300 + pos(*rng) / 5) * k));
    CTool drill = SlotDrill(3, 1, 1);
    drill.FeedRate = 10;
    drill.PlungRate = 3;
    drill.Number = 4;
    CToolpath* drilling = p->AddToolpath(TOOLPATH_DRILLING, {holes[0], holes[1], holes[2]}, drill);
    drilling->DrillPeck = unit(*rng) < 0.5;
    for (CToolpath* t : {profile, clear, drilling})
    {
        t->SafeZ = 5;
        // The caller of CompareMoves repeats this home height of 15, so the two have to change
        // together.
        t->HomeZ = 15;
        t->HomeX = 0;
        t->HomeY = 0;
        p->Generate(t);
    }
}

// The precision that the machine files are expected to print, from which the test derives its
// tolerance.
int Decimals(const CPostProcessor& post)
{
    return post.OutputInInches() ? 4 : 3;
}

// Matches the interpreter's positions against ours in order. Extra positions are allowed
// where the machine file goes home on its own (at the home height) and, without arc
// commands, on the arc being approached.
void CompareMoves(const std::vector<Expected>& expected, const std::vector<Position>& got, double scale,
                  double homeZ, double tol, bool arcCommands, const std::string& label, int* arcsSeen)
{
    // This index moves forward only, so an interpreter position is used at most once and a move
    // out of order cannot match.
    size_t j = 0;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const Expected& e = expected[i];
        const double ex = e.x * scale, ey = e.y * scale, ez = e.z * scale;
        bool found = false;
        while (j < got.size())
        {
            // The position is consumed whether or not it matches, which is why the message below
            // refers to j - 1.
            const Position& g = got[j++];
            if (std::fabs(g.x - ex) <= tol && std::fabs(g.y - ey) <= tol && std::fabs(g.z - ez) <= tol)
            {
                found = true;
                if (e.arc && arcCommands)
                {
                    ++*arcsSeen;
                    EXPECT_EQ(g.kind, 'A') << label << " move " << i;
                    EXPECT_NEAR(g.cx, e.cx * scale, tol) << label << " move " << i;
                    EXPECT_NEAR(g.cy, e.cy * scale, tol) << label << " move " << i;
                    EXPECT_EQ(g.rotation, e.direction) << label << " move " << i;
                }
                else if (e.rapid)
                {
                    EXPECT_EQ(g.kind, 'T') << label << " move " << i;
                }
                else if (!e.arc)
                {
                    // For a straight feed either kind is accepted, so here the position is what
                    // counts.
                    EXPECT_TRUE(g.kind == 'F' || g.kind == 'T') << label << " move " << i;
                }
                break;
            }
            const bool atHomeHeight = std::fabs(g.z - homeZ * scale) <= tol && g.kind == 'T';
            // Without arc commands an arc arrives as short feeds whose ends lie near the circle.
            // The allowance is 0.011 drawing units plus the rounding tolerance: at radius 3 in
            // millimetres the distance may run from about 2.988 to 3.012.
            const bool onArc = e.arc && !arcCommands && g.kind == 'F' &&
                               std::fabs(std::hypot(g.x - e.cx * scale, g.y - e.cy * scale) - e.r * scale) <=
                                   0.011 * scale + tol;
            if (e.arc && !arcCommands && g.kind == 'F')
                ++*arcsSeen;
            // Besides home traverses and chord ends, a feed is accepted right after an expected
            // arc. The test on i comes first to keep the index from going below zero.
            ASSERT_TRUE(atHomeHeight || onArc || (g.kind == 'F' && i > 0 && expected[i - 1].arc))
                << label << ": interpreter position " << j - 1 << " (" << g.x << ", " << g.y << ", " << g.z
                << ") is no move of ours before move " << i << " (" << ex << ", " << ey << ", " << ez << ")";
        }
        ASSERT_TRUE(found) << label << ": move " << i << " (" << ex << ", " << ey << ", " << ez
                           << ") not in the interpreter's moves";
    }
}

void DrawPicture(const std::vector<Expected>& ours, const std::vector<Position>& theirs, double scale,
                 const std::string& path)
{
    QImage image(900, 700, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Image rows grow downwards, so y is flipped: the drawing point (100, 200) lands on pixel
    // (180, 370).
    auto map = [](double x, double y) { return QPointF(30 + x * 1.5, 670 - y * 1.5); };
    // Our moves go first with a wide pale pen, so the thin interpreter lines stay visible on top.
    painter.setPen(QPen(QColor(120, 200, 255), 7, Qt::SolidLine, Qt::RoundCap));
    for (size_t i = 1; i < ours.size(); ++i)
        if (!ours[i].rapid && ours[i].z < 0)
            painter.drawLine(map(ours[i - 1].x, ours[i - 1].y), map(ours[i].x, ours[i].y));
    for (size_t i = 1; i < theirs.size(); ++i)
    {
        const Position& a = theirs[i - 1];
        const Position& b = theirs[i];
        if (b.kind == 'T')
            painter.setPen(QPen(QColor(230, 0, 0), 1, Qt::DashLine));
        else
            painter.setPen(QPen(QColor(0, 0, 0), 1.2));
        if (b.kind == 'A')
        {
            const double r = std::hypot(a.x - b.cx, a.y - b.cy);
            const double a0 = std::atan2(a.y - b.cy, a.x - b.cx), a1 = std::atan2(b.y - b.cy, b.x - b.cx);
            // The angle difference can have the wrong sign across the half-turn. From 170 to -170
            // degrees it is -340, and a counterclockwise arc adds 360 to get the true 20.
            double sweep = a1 - a0;
            if (b.rotation < 0 && sweep > 0)
                sweep -= 2 * M_PI;
            if (b.rotation > 0 && sweep < 0)
                sweep += 2 * M_PI;
            QPainterPath arc(map(a.x / scale, a.y / scale));
            for (int s = 1; s <= 24; ++s)
            {
                const double t = a0 + sweep * s / 24;
                arc.lineTo(map((b.cx + r * std::cos(t)) / scale, (b.cy + r * std::sin(t)) / scale));
            }
            painter.drawPath(arc);
        }
        else
            painter.drawLine(map(a.x / scale, a.y / scale), map(b.x / scale, b.y / scale));
    }
    painter.setPen(Qt::black);
    painter.drawText(10, 20,
                     "blue: our feed moves below the surface; black: interpreter feeds and arcs; "
                     "red dashed: interpreter rapids");
    // Painting has to end before the image is saved.
    painter.end();
    image.save(QString::fromStdString(path));
}
} // namespace

TEST(Rs274PeerTest, ShippedMachineFilesRunInTheInterpreterAndFollowOurMoves)
{
    if (!HasRs274())
        GTEST_SKIP() << "LinuxCNC's rs274 is not installed (package linuxcnc-uspace)";
    CScopedTolerance tolerance(0.01);
    int arcCommandsSeen = 0, arcChordsSeen = 0;
    for (const char* con : {"gcode_arc_mm.con", "gcode_arc_inch.con", "gcode_mm.con"})
        for (unsigned seed = 1; seed <= 4; ++seed)
        {
            // Even seeds use inch drawings and odd ones millimetres, so each machine file is tried
            // with both, including the pairings that need conversion.
            const bool inches = seed % 2 == 0;
            std::mt19937 rng(seed * 7919u);
            Project p;
            RandomProject(&p, &rng, inches);
            p.cam.settings.zOrigin = seed % 3 == 0 ? 0 : 1;
            p.cam.settings.sheetThickness = inches ? 0.25 : 6;
            TempDir dir;
            CPostProcessor post(p.cam.IsInches());
            // Installed before loading and exporting, so that their message boxes are answered and
            // counted.
            Messages m;
            ASSERT_TRUE(post.LoadMachineFile(CString(std::string(HOLLAM_MACHINE_FILES) + con))) << con;
            const std::string ngc = dir.file("job.ngc");
            // The range 0 to -1 and the two flags have to agree with those used for
            // ExpectedPositions, or the lists would describe different jobs.
            ASSERT_TRUE(WriteToolpathsGCode(&p.cam, &post, CString(ngc), 0, -1, TRUE, TRUE));
            EXPECT_EQ(m.texts.size(), 1u) << "only the success message";
            std::vector<Position> got;
            std::string why;
            const std::string label = std::string(con) + " seed " + std::to_string(seed);
            ASSERT_TRUE(RunRs274(ngc, dir.file("canon.txt"), &got, &why)) << label << ": " << why;
            const std::vector<Expected> expected = ExpectedPositions(p.cam, TRUE, TRUE);
            // A near-empty expected list would let the comparison pass without checking much.
            ASSERT_GT(expected.size(), 20u);
            // One unit of the last printed decimal plus a small margin: 0.00101 in millimetres,
            // 0.000101 in inches.
            const double tol = 1.01 * std::pow(10.0, -Decimals(post));
            // A machine file without a clockwise arc template has its arcs written as chords,
            // which selects the looser matching and the other counter.
            const bool arcs = !post.CwArcMove.IsEmpty();
            CompareMoves(expected, got, post.ScaleFactor(), 15.0 / (inches ? 25.4 : 1.0), tol, arcs, label,
                         arcs ? &arcCommandsSeen : &arcChordsSeen);
            if (std::string(con) == "gcode_arc_mm.con" && seed == 1)
            {
                DrawPicture(expected, got, post.ScaleFactor(),
                            ArtifactsFolder() + "gcode_rs274_over_moves.png");
            }
        }
    // Both counters must have moved, which proves that the arc command and chord branches were
    // really exercised.
    EXPECT_GT(arcCommandsSeen, 0) << "the fixtures hold arcs";
    EXPECT_GT(arcChordsSeen, 0);
}
