// G-code output: the template of each move kind and its first flag, tool announcements,
// pre-drilling before the main tool, arcs as arc commands or chords, short arcs, and the
// refusal of tools that cannot cut.
#include "GCodeTestSupport.h"
#include "ToolpathFixture.h"

#include "gcode/GCodeExport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace gctest;
using namespace tpfixture;

namespace
{
// Every template names itself, so a line tells which template wrote it.
const char* kNamedTemplates = "END_OF_LINE = [10]\n"
                              "FEED_RATE_CHANGE = FRC [F]\n"
                              "FIRST_FEED_RATE_MOVE = FFM [X] [Y] [Z]\n"
                              "RAPID_RATE_MOVE = RRM [X] [Y] [Z]\n"
                              "FIRST_RAPID_RATE_MOVE = FRRM [X] [Y] [Z]\n"
                              "FIRST_PLUNGE_RATE_MOVE = FPRM [X] [Y] [Z]\n"
                              "PLUNGE_RATE_MOVE = PRM [X] [Y] [Z]\n"
                              "RETRACT_MOVE = RM [X] [Y] [Z]\n"
                              "CW_ARC_MOVE = CW [X] [Y] [I] [J]\n"
                              "FIRST_CW_ARC_MOVE = FCW [X] [Y] [I] [J]\n"
                              "CCW_ARC_MOVE = CCW [X] [Y] [I] [J]\n"
                              "FIRST_CCW_ARC_MOVE = FCCW [X] [Y] [I] [J]\n"
                              "START = START [T]\n"
                              "TOOLCHANGE = TC [TP] [T]\n"
                              "END = END\n";

// A tool that passes the writer's checks and shows its number in the announcements. The feeds are
// written times 60: 10 appears as FRC 600 and the plunge rate 5 as FRC 300.
CTool NumberedTool(int number, double diameter = 6)
{
    CTool t = SlotDrill(diameter);
    t.Number = number;
    t.FeedRate = 10;
    t.PlungRate = 5;
    t.SpindleSpeed = 10000;
    return t;
}

// A final newline adds no empty entry, so back() is the last line written. Empty text gives an
// empty vector.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

// Runs the body on a post-processor loaded with the named templates and returns the lines.
template <class Body>
std::vector<std::string> Written(Body body, const std::string& extra = "", BOOL inches = FALSE)
{
    // The output is closed before it is read, so buffered text is in the file. EXPECT is used
    // because a fatal ASSERT can't return from a function that gives back a value.
    TempDir dir;
    CPostProcessor post(inches);
    EXPECT_TRUE(Load(&post, dir, MachineFile(kNamedTemplates + extra)));
    EXPECT_TRUE(post.CreateOutput(CString(dir.file("out.ngc"))));
    body(post);
    EXPECT_TRUE(post.CloseOutput());
    return Lines(ReadWholeFile(dir.file("out.ngc")));
}
} // namespace

// X, Y and Z hold the last values moves gave them: Z is 0 until a move in Z.
TEST(GCodeOutputTest, EachMoveWritesItsTemplate)
{
    using Call = void (*)(CPostProcessor&);
    struct Case
    {
        // A plain function pointer, which the lambdas in the table convert to only as long as they
        // capture nothing.
        Call call;
        std::vector<std::string> expected;
    } cases[] = {
        {[](CPostProcessor& p) { p.RapidXY(1, 2, TRUE); }, {"FRC 0", "FRRM 1.000 2.000 0.000"}},
        {[](CPostProcessor& p) { p.RapidXY(1, 2, FALSE); }, {"RRM 1.000 2.000 0.000"}},
        {[](CPostProcessor& p) { p.FeedXY(1, 2, TRUE); }, {"FRC 600", "FFM 1.000 2.000 0.000"}},
        {[](CPostProcessor& p) { p.FeedXY(1, 2, FALSE); }, {"F 1.000 2.000 0.000"}},
        {[](CPostProcessor& p) { p.RapidZ(9, TRUE); }, {"FRC 0", "RM 0.000 0.000 9.000"}},
        {[](CPostProcessor& p) { p.RapidZ(1, TRUE); }, {"FRC 0", "FRRM 0.000 0.000 1.000"}},
        {[](CPostProcessor& p) { p.RapidZ(9, FALSE); }, {"RRM 0.000 0.000 9.000"}},
        {[](CPostProcessor& p) { p.FeedZ(1, TRUE); }, {"FRC 300", "FPRM 0.000 0.000 1.000"}},
        {[](CPostProcessor& p) { p.FeedZ(9, TRUE); }, {"FRC 300", "FFM 0.000 0.000 9.000"}},
        {[](CPostProcessor& p) { p.FeedZ(1, FALSE); }, {"PRM 0.000 0.000 1.000"}},
        {[](CPostProcessor& p) { p.FeedZ(9, FALSE); }, {"F 0.000 0.000 9.000"}},
        {[](CPostProcessor& p) { p.ArcMove(0, 10, 10, -M_PI / 2, -M_PI, -1, 0, 20, 0.01, TRUE); },
         {"FRC 600", "FCW 0.000 20.000 0.000 10.000"}},
        {[](CPostProcessor& p) { p.ArcMove(0, 10, 10, -M_PI / 2, M_PI, 1, 0, 20, 0.01, FALSE); },
         {"CCW 0.000 20.000 0.000 10.000"}},
        // An arc shorter than 0.01 mm is one first linear feed.
        {[](CPostProcessor& p) { p.ArcMove(0, 1, 1, -M_PI / 2, 0.005, 1, 0.005, 0, 0.01, FALSE); },
         {"FRC 600", "FFM 0.005 0.000 0.000"}},
        {[](CPostProcessor& p) { p.WriteEnd(); }, {"END"}},
    };
    for (const Case& c : cases)
    {
        const auto lines = Written(
            [&](CPostProcessor& p)
            {
                // The heights 9 and 1 used in the table lie on either side of the fives given
                // here. A first rapid to 9 writes RM and to 1 FRRM; a feed to 9 uses the feed
                // template and to 1 the plunge template.
                p.SetToolpathVariables(0, 0, 5, 5, "job");
                p.StartProgram(NumberedTool(1));
                c.call(p);
            });
        // Guards lines[0] and the begin() + 1 below, which need at least one line.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "START 1");
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), c.expected) << c.expected.back();
    }
}

// StartProgram announces the first tool and ChangeTool writes only on a difference. Going from 1
// to 7 gives TC 1 7, previous tool first; asking for 7 again adds nothing.
TEST(GCodeOutputTest, ToolsAreAnnouncedOnceAndChangedOnlyWhenDifferent)
{
    const auto same = Written(
        [](CPostProcessor& p)
        {
            p.StartProgram(NumberedTool(1));
            p.ChangeTool(NumberedTool(1));
        });
    EXPECT_EQ(same, (std::vector<std::string>{"START 1"}));
    const auto other = Written(
        [](CPostProcessor& p)
        {
            p.StartProgram(NumberedTool(1));
            p.ChangeTool(NumberedTool(7, 3));
            p.ChangeTool(NumberedTool(7, 3));
        });
    EXPECT_EQ(other, (std::vector<std::string>{"START 1", "TC 1 7"}));
}

TEST(GCodeOutputTest, ArcsWithoutTemplateBecomeChordsWithinTheTolerance)
{
    // A chord over the angle a strays r * (1 - cos(a / 2)) from the arc. For 0.02 at radius 10
    // that allows about 0.1265 rad, so three quarters of a turn needs at least 38 chords.
    const double tol = 0.02, r = 10;
    const auto lines = Written(
        [&](CPostProcessor& p)
        {
            // The position starts at (10, 0), where the arc begins, to agree with px and py below.
            p.SetToolpathVariables(10, 0, 5, 5, "job");
            p.StartProgram(NumberedTool(1));
            p.ArcMove(0, 0, r, 0, -1.5 * M_PI, -1, 0, r, tol, TRUE);
        },
        "FORMAT = [X||X|1.6]\nFORMAT = [Y||Y|1.6]\nFIRST_CW_ARC_MOVE = \"\"\nCW_ARC_MOVE = \"\"\n");
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[1], "FRC 600");
    EXPECT_EQ(lines[2].substr(0, 4), "FFM ");
    // Each line holds only the end of its chord, so the start of the first one has to be supplied
    // here.
    double px = r, py = 0;
    for (size_t i = 2; i < lines.size(); ++i)
    {
        double x, y, z;
        // Skips the template's name up to the first space. X and Y carry a letter and six decimals
        // from the extra formats, while Z keeps its plain form.
        ASSERT_EQ(std::sscanf(lines[i].c_str() + lines[i].find(' ') + 1, "X%lf Y%lf %lf", &x, &y, &z), 3)
            << lines[i];
        EXPECT_NEAR(std::hypot(x, y), r, 1e-5);
        // The middle of each chord lies within the tolerance of the arc.
        EXPECT_LE(r - std::hypot((x + px) / 2, (y + py) / 2), tol + 1e-6);
        // Clockwise from (r, 0) through (0, -r) to (0, r).
        EXPECT_LT(std::atan2(px * y - py * x, px * x + py * y), 0);
        if (i > 2)
        {
            EXPECT_EQ(lines[i].substr(0, 2), "F ");
        }
        px = x;
        py = y;
    }
    // The last chord must land on the arc's given end, so no error adds up along the chords.
    EXPECT_NEAR(px, 0, 1e-6);
    EXPECT_NEAR(py, r, 1e-6);
}

TEST(GCodeOutputTest, ProjectsWritePreDrillingThenTheMainToolAndAlwaysStart)
{
    // Both toolpaths cut with tool 1 and pre-drill with tool 2. In the first row each one drills
    // and then cuts, so the tools run 2, 1, 2, 1; without pre-drilling tool 1 stays in and START
    // is the only announcement.
    struct Case
    {
        bool firstPreDrills;
        BOOL preDrill, mainPath;
        std::vector<std::string> announcements;
    } cases[] = {
        {true, TRUE, TRUE, {"START 2", "TC 2 1", "TC 1 2", "TC 2 1"}},
        {true, FALSE, TRUE, {"START 1"}},
        {false, TRUE, TRUE, {"START 1", "TC 1 2", "TC 2 1"}},
        // Only pre-drilling and a first toolpath without it: the second still starts the file.
        {false, TRUE, FALSE, {"START 2"}},
    };
    for (const Case& c : cases)
    {
        Project p;
        CCadObject* a = p.AddRegion(Square(0, 0, 40));
        CCadObject* b = p.AddRegion(Square(60, 0, 40));
        CToolpath* t1 = p.AddToolpath(TOOLPATH_PROFILING, {a}, NumberedTool(1));
        CToolpath* t2 = p.AddToolpath(TOOLPATH_PROFILING, {b}, NumberedTool(1));
        for (CToolpath* t : {t1, t2})
        {
            t->PreDrillTool = NumberedTool(2, 3);
            t->Tolerance = 0.01;
        }
        // Set before Generate, like the tool and the tolerance above, so the moves are computed
        // with these values.
        t1->PreDrill = c.firstPreDrills;
        t2->PreDrill = 1;
        p.Generate(t1);
        p.Generate(t2);
        TempDir dir;
        CPostProcessor post(FALSE);
        ASSERT_TRUE(Load(&post, dir, MachineFile(kNamedTemplates)));
        Messages m;
        ASSERT_TRUE(
            WriteToolpathsGCode(&p.cam, &post, CString(dir.file("o.ngc")), 0, -1, c.preDrill, c.mainPath));
        std::vector<std::string> announced;
        const auto lines = Lines(ReadWholeFile(dir.file("o.ngc")));
        // Among the named templates only these two begin this way, so moves and feed changes drop
        // out and the order of announcements remains.
        for (const std::string& l : lines)
            if (l.starts_with("START") || l.starts_with("TC"))
                announced.push_back(l);
        EXPECT_EQ(announced, c.announcements);
        EXPECT_EQ(lines.back(), "END");
        EXPECT_TRUE(m.Any("created succesfully"));
    }
}

TEST(GCodeOutputTest, ToolsThatCannotCutAreRefusedByNameBeforeAnythingIsWritten)
{
    struct Case
    {
        // A pointer to member lets each row spoil one field of an otherwise usable tool. The 1e-8
        // is above zero and still refused; NAN compares false with everything, so a test for
        // values at or below zero alone would let it pass.
        double CTool::*field;
        double value;
    } cases[] = {
        {&CTool::DD_par_mm, 0},  {&CTool::StepDown_mm, 1e-8}, {&CTool::FeedRate, 0},
        {&CTool::PlungRate, -1}, {&CTool::FeedRate, NAN},
    };
    for (const Case& c : cases)
    {
        Project p;
        CCadObject* a = p.AddRegion(Square(0, 0, 40));
        // A usable toolpath comes first, so the refusal of the second must happen before the first
        // is written.
        p.AddToolpath(TOOLPATH_PROFILING, {a}, NumberedTool(1));
        CTool bad = NumberedTool(2);
        bad.*c.field = c.value;
        CToolpath* t = p.AddToolpath(TOOLPATH_PROFILING, {a}, bad);
        t->Name = "Outer cut";
        TempDir dir;
        const std::string path = dir.file("o.ngc");
        // The old text shows that a refusal neither empties nor replaces an existing file.
        WriteWholeFile(path, "old");
        CPostProcessor post(FALSE);
        ASSERT_TRUE(Load(&post, dir, MachineFile(kNamedTemplates)));
        Messages m;
        EXPECT_FALSE(WriteToolpathsGCode(&p.cam, &post, CString(path), 0, -1, TRUE, TRUE));
        EXPECT_EQ(ReadWholeFile(path), "old");
        ASSERT_EQ(m.texts.size(), 1u);
        EXPECT_TRUE(m.Any("'Outer cut'"));
    }
}

TEST(GCodeOutputTest, ChoiceOfToolpaths)
{
    Project p;
    CCadObject* a = p.AddRegion(Square(0, 0, 40));
    // Tool numbers 1 to 3 identify the toolpaths in the result; the middle one is disabled.
    for (int i = 0; i < 3; ++i)
        p.AddToolpath(TOOLPATH_PROFILING, {a}, NumberedTool(i + 1))->Enabled = i != 1;
    struct Case
    {
        // With which at 0 all toolpaths are taken, disabled ones included; 1 takes the enabled
        // ones; 2 takes the one at the zero-based index selected, so 1 gives tool 2 even though it
        // is disabled. An index of -1 or 7 gives an empty list.
        int which, selected;
        std::vector<int> numbers;
    } cases[] = {{0, -1, {1, 2, 3}}, {1, -1, {1, 3}}, {2, 1, {2}}, {2, -1, {}}, {2, 7, {}}};
    for (const Case& c : cases)
    {
        std::vector<int> got;
        for (const CToolpath* t : ChosenToolpaths(p.cam, c.which, c.selected))
            got.push_back(t->MainTool.Number);
        EXPECT_EQ(got, c.numbers) << c.which << " " << c.selected;
    }
}
