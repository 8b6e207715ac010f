// The wing data taken over from a project folder of the wing program: the settings keys and
// their defaults, the flat plate, airfoils from settings sections and from ".pro" files,
// the edge directions of the ".cur" files, the ".dat" written and the full-data test.
#include "TempDir.h"

#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "elements/QuellixWingRecord.h"
#include "platform/afx/File.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace
{
// Each test gets a project folder of its own in dir. Settings() writes the Settings.ini there, and
// Read() runs the record's reader over that folder, with the .dat output going to tmp/. A test may
// call the two repeatedly to swap the settings under the same or a fresh record.
class QuellixRecord : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The handler answers IDOK itself, so a message raised by the reader ends up in the list.
        // It captures this, so TearDown must unset it before the fixture is destroyed.
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return IDOK;
            });
    }
    void TearDown() override { SetMessageBoxHandler({}); }
    CString Folder() const { return dir.path().c_str(); }
    // The path is joined by plain concatenation, so it relies on dir.path() ending in a slash and
    // keeps one at its own end; the tests append File.dat directly to it.
    CString Temp() const { return (dir.path() + "tmp/").c_str(); }
    void Settings(const std::string& text) { WriteWholeFile(dir.file("Settings.ini"), text); }
    bool Read(CQuellixWingRecord& r)
    {
        // The output folder has to exist before the reader writes File.dat into it. An existing
        // folder is no error here, so a second Read() in one test works.
        std::filesystem::create_directories(dir.file("tmp"));
        return r.ReadQuellixProject(Folder(), Temp()) != FALSE;
    }

    TempDir dir;
    std::vector<std::string> messages;
};

// One line entity written as the entity record of a drawing.
void WriteLineCurve(const std::string& path, double x1, double y1, double x2, double y2)
{
    // The record is produced by the drawing's own writer, so the test file follows the entity
    // format without repeating it here. The order of the points matters: the edge angle is taken
    // from the direction in which the line runs.
    CCadObject line;
    line.SetLine(MakeVertex(x1, y1), MakeVertex(x2, y2), CAD_OBJ_LINE);
    CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    line.Write(&f);
    f.Close();
}

// A ".pro" file: header, a one-byte-length note, four shape values, then both surfaces
// as a 32-bit count and pairs of doubles.
std::string ProFile(const std::vector<std::pair<double, double>>& up,
                    const std::vector<std::pair<double, double>>& down)
{
    // The header is 13 raw characters with neither length nor terminator. With three points a side
    // the file has 13 + 1 + 4 + 32 + 2 * (4 + 48) = 154 bytes.
    std::string b = "Quellix v.2.0";
    // This length byte must match the four characters of the note below, or the fields behind it
    // shift.
    b += static_cast<char>(4);
    b += "note";
    // Appends the value's bytes as they lie in memory, so the argument's type decides the width
    // written.
    auto put = [&b](auto v) { b.append(reinterpret_cast<const char*>(&v), sizeof v); };
    for (double v : {12.0, 30.0, 2.0, 40.0})
        put(v);
    for (const auto* side : {&up, &down})
    {
        // The cast is needed: put() would write size() at the full width of size_t, which is 8
        // bytes on a 64-bit platform, and not as the 32-bit count of the format.
        put(static_cast<std::int32_t>(side->size()));
        for (auto [x, y] : *side)
        {
            put(x);
            put(y);
        }
    }
    return b;
}
} // namespace

TEST_F(QuellixRecord, StartsEmptyAndAMissingSettingsFileChangesNothing)
{
    CQuellixWingRecord r;
    EXPECT_EQ(r.m_dRootChordMM, 0.0);
    EXPECT_EQ(r.m_bFullData, 0);
    EXPECT_TRUE(r.m_strAirfoilFile.IsEmpty());
    // A value that differs from the initial one, so that the failed read below can be seen to
    // leave the record alone rather than reset it.
    r.m_dDihedral = 3.0;
    EXPECT_FALSE(Read(r));
    EXPECT_EQ(r.m_dDihedral, 3.0);
    EXPECT_TRUE(r.m_strAirfoilFile.IsEmpty());
}

TEST_F(QuellixRecord, SettingsKeysAndDefaults)
{
    Settings("[Gen]\nCordaRootMM=300\nDistanzaFraSemialiMM=40\nHA_PROFILI=1\n"
             "[Pannello_#0]\nWashoutAngoloInizio=0.05\nDiedroAngolo=0.1\n"
             "[WingtipRibs]\nThicknessWingTipMM=6\n"
             "[HollamExchange]\n3DZCorrection=2.5\nApplyRootVert=1\nRootVertAngle=0.2\n"
             "ApplyRootHoriz=1\nRootHorizAngle=-0.3\n");
    CQuellixWingRecord r;
    ASSERT_TRUE(Read(r));
    EXPECT_EQ(r.m_dRootChordMM, 300.0);
    EXPECT_EQ(r.m_dHalfWingGapMM, 40.0);
    EXPECT_EQ(r.m_dWashoutStart, -0.05) << "the washout changes sign";
    EXPECT_EQ(r.m_dDihedral, 0.1);
    EXPECT_EQ(r.m_dWingTipThicknessMM, 6.0);
    EXPECT_EQ(r.m_d3DZCorrection, 2.5);
    EXPECT_EQ(r.m_bApplyRootVert, 1);
    EXPECT_EQ(r.m_dRootVertAngle, 0.2);
    EXPECT_EQ(r.m_bApplyRootHoriz, 1);
    EXPECT_EQ(r.m_dRootHorizAngle, -0.3);

    // Settings without keys, read into a new record: the values checked below are then defaults
    // and not leftovers of the first read.
    Settings("[Gen]\n");
    CQuellixWingRecord d;
    ASSERT_TRUE(Read(d));
    EXPECT_EQ(d.m_dRootChordMM, 250.0);
    // The comparison also holds for -0.0, which is what changing the sign of a zero washout gives.
    EXPECT_EQ(d.m_dWashoutStart, 0.0);
    EXPECT_EQ(d.m_dLeadingEdgeAngle, 0.0) << "no curve file";
    EXPECT_EQ(d.m_strAirfoilFile, Temp() + "File.dat");
}

TEST_F(QuellixRecord, HostileSettingsKeepTheDefaults)
{
    // 1e300 is a finite number, so refusing it takes a range limit and not just a test for nan and
    // inf. ALA_A_TAVOLETTA=1 stands among the bad values and must still take effect, as the three
    // plate points below show.
    std::string junk = "[Gen]\nCordaRootMM=nan\nDistanzaFraSemialiMM=1e300\nALA_A_TAVOLETTA=1\n"
                       "[Pannello_#0]\nDiedroAngolo=inf\n[WingtipRibs]\nThicknessWingTipMM=abc\n";
    // The explicit length of 8 is needed because the literal starts with a zero byte; without it
    // the string would be empty.
    junk += std::string("\0\xff\xfe[x\n=\n", 8);
    Settings(junk);
    CQuellixWingRecord r;
    ASSERT_TRUE(Read(r));
    EXPECT_EQ(r.m_dRootChordMM, 250.0);
    EXPECT_EQ(r.m_dHalfWingGapMM, 0.0);
    EXPECT_EQ(r.m_dDihedral, 0.0);
    EXPECT_EQ(r.m_dWingTipThicknessMM, 0.0);
    EXPECT_EQ(r.m_RootAirfoil.XYSup.GetSize(), 3) << "a flat plate of no thickness";

    // A thickness of 5 over a chord of 0 would make the plate's y, a percentage of the chord,
    // infinite.
    Settings("[Gen]\nCordaRootMM=0\nALA_A_TAVOLETTA=1\n[WingtipRibs]\nThicknessWingTipMM=5\n");
    ASSERT_TRUE(Read(r));
    for (const VERTEX* v : r.m_RootAirfoil.XYSup)
        EXPECT_TRUE(std::isfinite(v->y)) << "a chord of 0 must not divide by zero";
}

TEST_F(QuellixRecord, FlatPlateWritesItsDatFile)
{
    // 250 mm deep and 5 mm thick: half-thickness 1 percent of the chord.
    Settings(
        "[Gen]\nCordaRootMM=250\nALA_A_TAVOLETTA=1\nHA_PROFILI=0\n[WingtipRibs]\nThicknessWingTipMM=5\n");
    CQuellixWingRecord r;
    ASSERT_TRUE(Read(r));
    ASSERT_EQ(r.m_RootAirfoil.XYSup.GetSize(), 3);
    // The points are in percent of the chord: 5 / 2 / 250 * 100 = 1. Root and tip both receive the
    // plate, with the lower side negative.
    EXPECT_EQ(r.m_RootAirfoil.XYSup[0]->y, 1.0);
    EXPECT_EQ(r.m_TipAirfoil.XYInf[2]->y, -1.0);
    // The .dat holds fractions of the chord, so y = 1 percent becomes 0.01000. The first line is
    // the airfoil name, empty for a plate. The rows do not follow the stored order: XYSup[0] has y
    // 1, while the first row has y 0.
    const std::string expected = "\n"
                                 "   1.00000\t   0.00000\n"
                                 "   1.00000\t   0.01000\n"
                                 "   0.00000\t   0.01000\n"
                                 "   1.00000\t   0.00000\n"
                                 "   1.00000\t  -0.01000\n"
                                 "   0.00000\t  -0.01000\n";
    EXPECT_EQ(ReadWholeFile(dir.file("tmp/File.dat")), expected);
}

TEST_F(QuellixRecord, AirfoilsFromSectionsAndFromProFiles)
{
    // TipoFormatoFile=0 takes the airfoils from sections of Settings.ini, 1 from the .pro files.
    // The tip section has a name but no point counts, which is accepted.
    Settings("[Gen]\nTipoFormatoFile=0\nHA_PROFILI=1\n"
             "[Pannello_#0_ProfiloInizio]\nNome=Root 12\nXYSup_NumItems=2\nXYSup_#0_x=0\nXYSup_#0_y=0\n"
             "XYSup_#1_x=100\nXYSup_#1_y=0\nXYInf_NumItems=1\nXYInf_#0_x=50\nXYInf_#0_y=-4\n"
             "[Pannello_#0_ProfiloFine]\nNome=Tip 9\n");
    CQuellixWingRecord r;
    ASSERT_TRUE(Read(r));
    EXPECT_EQ(r.m_strAirfoilName, "Root 12");
    EXPECT_EQ(r.m_RootAirfoil.XYSup.GetSize(), 2);
    EXPECT_EQ(r.m_RootAirfoil.XYInf[0]->y, -4.0);
    EXPECT_EQ(r.m_TipAirfoil.Nome, "Tip 9");
    EXPECT_EQ(ReadWholeFile(dir.file("tmp/File.dat")).substr(0, 8), "Root 12\n");

    Settings("[Gen]\nTipoFormatoFile=1\nHA_PROFILI=1\n");
    WriteWholeFile(dir.file("Pannello_#0_ProfiloInizio.pro"),
                   ProFile({{0, 0}, {30, 6}, {100, 0}}, {{0, 0}, {30, -4}, {100, 0}}));
    // The header is right, but the next byte, a space, is then the note length: 32, with 7
    // characters left. The read as a whole still succeeds, and the root airfoil is kept.
    WriteWholeFile(dir.file("Pannello_#0_ProfiloFine.pro"), "Quellix v.2.0 garbage");
    CQuellixWingRecord p;
    ASSERT_TRUE(Read(p));
    EXPECT_EQ(p.m_strAirfoilName, "Pannello_#0_ProfiloInizio") << "named after the file";
    EXPECT_EQ(p.m_RootAirfoil.XYSup.GetSize(), 3);
    EXPECT_EQ(p.m_TipAirfoil.XYSup.GetSize(), 0) << "a damaged file leaves the airfoil empty";
}

TEST_F(QuellixRecord, EdgeAnglesFromCurveFiles)
{
    Settings("[Gen]\n");
    // Leading edge swept back: the curve ends going along (-1, 1) from the root.
    WriteLineCurve(dir.file("CurvaLE_0.cur"), 100, -100, 0, 0);
    // The trailing edge runs along (50, -50) and its angle is used as it is, -pi/4. The leading
    // edge runs towards the root, so half a turn is taken off: 3pi/4 - pi, also -pi/4.
    WriteLineCurve(dir.file("CurvaTE_0.cur"), 250, 0, 300, -50);
    CQuellixWingRecord r;
    ASSERT_TRUE(Read(r));
    EXPECT_NEAR(r.m_dLeadingEdgeAngle, std::atan2(1.0, -1.0) - std::numbers::pi, 1e-9);
    EXPECT_NEAR(r.m_dTrailingEdgeAngle, std::atan2(-50.0, 50.0), 1e-9);

    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // The cut row reads the valid leading edge file while the array is built, so the array must
    // stay ahead of the loop that overwrites this file. In the last row the bytes 61 1e, low byte
    // first, are 0x1E61 = 7777; the length 6 keeps the zero bytes in front of them.
    const Case cases[] = {
        {"empty", ""},
        {"text", "this is no entity record"},
        {"cut", ReadWholeFile(dir.file("CurvaLE_0.cur")).substr(0, 9)},
        {"kind 7777", std::string("\1\0\0\0\x61\x1e", 6) + std::string(40, '\0')},
    };
    for (const Case& c : cases)
    {
        WriteWholeFile(dir.file("CurvaLE_0.cur"), c.bytes);
        EXPECT_EQ(CQuellixWingRecord::ReadEdgeAngle(Folder() + "CurvaLE_0.cur", true), 0.0) << c.name;
    }
}

TEST_F(QuellixRecord, FullDataNeedsTheThreeFilesAndTheFlag)
{
    struct Case
    {
        bool qsx, pol, stl;
        const char* flag;
        bool full;
    };
    // A null flag leaves the key out altogether, which counts as not set. The last row shows that
    // a number other than 1 also sets it.
    const Case cases[] = {
        {true, true, true, "1", true},   {true, true, true, "0", false},  {true, true, true, nullptr, false},
        {false, true, true, "1", false}, {true, false, true, "1", false}, {true, true, false, "1", false},
        {true, true, true, "7", true},
    };
    int row = 0;
    for (const Case& c : cases)
    {
        // A new folder for each row, so that files of an earlier row cannot stand in for the ones
        // left out here.
        TempDir project;
        // One character is enough as content: the test goes by the presence of the three files,
        // not by what is in them.
        if (c.qsx)
            WriteWholeFile(project.file("3Dv3.qsx"), "x");
        if (c.pol)
            WriteWholeFile(project.file("Root.pol"), "x");
        if (c.stl)
            WriteWholeFile(project.file("Pan0.stl"), "x");
        WriteWholeFile(project.file("Settings.ini"),
                       c.flag ? std::string("[HollamExchange]\nDatiHollamOK=") + c.flag + "\n" : "[Gen]\n");
        EXPECT_EQ(IsQuellixFullDataProject(project.path().c_str()) != FALSE, c.full) << "row " << row;
        ++row;
    }
}

TEST(QuellixEditions, RootFolderOfAnEdition)
{
    // The folder may come with or without its closing slash; the result has exactly one at the
    // joint. An empty folder gives an empty result, where plain joining would give
    // /Quellix/Projects/.
    EXPECT_EQ(GetQuellixEditionRoot("/home/u/Documents/", "QuellixMill"),
              "/home/u/Documents/QuellixMill/Projects/");
    EXPECT_EQ(GetQuellixEditionRoot("/home/u/Documents", "Quellix"), "/home/u/Documents/Quellix/Projects/");
    EXPECT_TRUE(GetQuellixEditionRoot("", "Quellix").IsEmpty());
}
