// The former and angled-former records: their sections, defaults, limits and dimensions.
#include "ProjectTestSupport.h"
#include "TempDir.h"

#include "core/IniFile.h"
#include "platform/ui/MessageBox.h"
#include "project/OrdinataAngled.h"
#include "project/Progetto.h"

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
using FormerRecord = ProjectTest;

// An in-memory store over the text of a settings file.
struct Store
{
    // Writes the text to a real file and loads it back, so that a test's input passes through the
    // parser. The flag 1 keeps the store in memory, where Load and Save move data from and to the
    // file; with 0 the keys go straight to the file.
    explicit Store(const std::string& text)
    {
        WriteWholeFile(dir.file("Settings.ini"), text);
        ini = std::make_unique<CIniFile>(dir.file("Settings.ini").c_str(), 1);
        EXPECT_EQ(ini->Load(), 1);
    }
    // Declared before the store on purpose: members are destroyed in reverse order, so the store
    // goes while its directory still exists.
    TempDir dir;
    std::unique_ptr<CIniFile> ini;
};

// Keys of the file in the order they stand, each as "section/key".
std::vector<std::string> KeyLines(const std::string& text)
{
    // A section line sets the prefix for the keys after it and yields no entry of its own.
    // "[Ordinata_#0]" followed by "Id=1" gives "Ordinata_#0/Id".
    std::vector<std::string> keys;
    std::istringstream in(text);
    std::string line, section;
    while (std::getline(in, line))
    {
        if (line.empty())
            continue;
        if (line[0] == '[')
            section = line.substr(1, line.find(']') - 1);
        else
            keys.push_back(section + "/" + line.substr(0, line.find('=')));
    }
    return keys;
}

// Adds a spline through three points whose middle one lies on the mean of the ends, which keeps it
// a straight line. Unlike Outline in the recompute test it does not clear the curves first.
void Straight(CGVKCurves* c, double y0, double y1)
{
    CVertexList list;
    list.AddVertex(0, y0, 1);
    list.AddVertex(500, (y0 + y1) / 2, 1);
    list.AddVertex(1000, y1, 1);
    c->AddNew()->SetSpline(&list);
    c->RecalcExtents(FALSE);
}
} // namespace

TEST_F(FormerRecord, NewAndEmptySectionDefaults)
{
    // A new record and one loaded from an empty section differ on purpose: radius interpolation is
    // 2 against 0, control point interpolation 1 against 0, and the last sheeting thickness 3
    // against 1. The two sets of defaults must not be merged.
    COrdinata fresh;
    EXPECT_EQ(fresh.Id, -1);
    EXPECT_EQ(fresh.TipoInterpRaggio[3], 2);
    EXPECT_EQ(fresh.InterpControlPoints, 1);
    EXPECT_EQ(fresh.SpessoreCoperturaParteMM[3], 3.0);
    EXPECT_EQ(fresh.TimeStampSpessoreCoperturaParteAvanti[0], 0);
    EXPECT_EQ(fresh.SourceIndex, -1);

    // The section exists but has no keys, so each value read below is a load default.
    Store s("[Ordinata_#0]\n");
    COrdinata f;
    f.LoadIni(*s.ini, 0);
    EXPECT_EQ(f.Id, 0);
    EXPECT_EQ(f.PosPerc, 0.0);
    EXPECT_EQ(f.InterpSlantAngle, 1);
    EXPECT_EQ(f.InterpControlPoints, 0);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(f.TipoInterpRaggio[k], 0);
        EXPECT_EQ(f.TimeStampSpessoreCoperturaParteAvanti[k], 1);
        EXPECT_EQ(f.TimeStampSpessoreCoperturaParteDietro[k], 1);
    }
    EXPECT_EQ(f.SpessoreCoperturaParteMM[0], 3.0);
    EXPECT_EQ(f.SpessoreCoperturaParteMM[1], 3.0);
    EXPECT_EQ(f.SpessoreCoperturaParteMM[2], 3.0);
    EXPECT_EQ(f.SpessoreCoperturaParteMM[3], 1.0);
    EXPECT_EQ(f.ForcedDiameterValueMM, 60.0);
    EXPECT_EQ(f.SplitOffsetMM, 10.0);
    EXPECT_EQ(f.iColorCurvaEsterna, 5);
    EXPECT_EQ(f.ScalettoRefSparIdB_Local[1], -2);
    EXPECT_EQ(f.ShapeScaletto_Local[0], 2);
    EXPECT_EQ(f.SideSlotsDoubleDistancePerc, 0.1);
    EXPECT_EQ(f.Upper.GetSize(), 0);
    // With no material section in the file, the record gets the placeholder material.
    EXPECT_EQ(f.Material.Id, CMaterial::kPlaceholderId);
}

TEST_F(FormerRecord, ThinSheetingIsRaisedAndHostileValuesTakeDefaults)
{
    // A sheeting thickness below 0.5 is raised to 0.5, while 0.7 stays. Values that are no usable
    // number fall back to the load default instead: 1e308 is finite, yet the thickness becomes 3.
    Store s("[Ordinata_#0]\nSpessoreCoperturaParteMM1=0.2\nSpessoreCoperturaParteMM2=0.7\n"
            "PosPerc=nan\nSpessoreMM=1e308\nForcedDiameterValueMM=-inf\nSlantAngle=abc\n");
    COrdinata f;
    f.LoadIni(*s.ini, 0);
    EXPECT_EQ(f.SpessoreCoperturaParteMM[1], 0.5);
    EXPECT_EQ(f.SpessoreCoperturaParteMM[2], 0.7);
    EXPECT_EQ(f.PosPerc, 0.0);
    EXPECT_EQ(f.SpessoreMM, 3.0);
    EXPECT_EQ(f.ForcedDiameterValueMM, 60.0);
    EXPECT_EQ(f.SlantAngle, 0.0);
}

// Settings of a former and whether its corner curves must appear in the file. The same settings go
// to both corners, so one answer covers the upper and the lower curve.
struct CurveCase
{
    const char* name;
    // interp0 goes to the X radii, entries 0 and 2, and interp1 to the Y radii, entries 1 and 3.
    int kind, round0, interp0, interp1, interpPoints;
    bool written;
};

class UpperCurve : public ProjectTest, public testing::WithParamInterface<CurveCase>
{
};

TEST_P(UpperCurve, WrittenOnlyWhenNotInterpolated)
{
    const CurveCase& c = GetParam();
    COrdinata f;
    f.TipoOrdinata = c.kind;
    f.TipoRound0 = c.round0;
    f.TipoRound1 = c.round0;
    f.TipoInterpRaggio[0] = f.TipoInterpRaggio[2] = c.interp0;
    f.TipoInterpRaggio[1] = f.TipoInterpRaggio[3] = c.interp1;
    f.InterpControlPoints = c.interpPoints;
    f.Upper.AddThroughPoint(V(1, 2));
    f.Lower.AddThroughPoint(V(3, 4));
    TempDir dir;
    {
        // The inner scope ends the store before the file is read as text. Save is needed because
        // this store keeps its keys in memory.
        CIniFile ini(dir.file("a.ini").c_str(), 1);
        f.SaveIni(ini, 0);
        ASSERT_EQ(ini.Save(), 1);
    }
    const std::string text = ReadWholeFile(dir.file("a.ini"));
    // The line break in the search text matters: without it a key such as
    // PuntoUpperImmaginePixel.x, with the word in its middle, would match.
    EXPECT_EQ(text.find("\nUpper") != std::string::npos, c.written) << text;
    EXPECT_EQ(text.find("\nLower") != std::string::npos, c.written);
    CIniFile back(dir.file("a.ini").c_str(), 1);
    ASSERT_EQ(back.Load(), 1);
    // Reading back into a new record shows that curves left out of the file come back empty and
    // not as leftovers.
    COrdinata g;
    g.LoadIni(back, 0);
    EXPECT_EQ(g.Upper.GetSize(), c.written ? 1 : 0);
    EXPECT_EQ(g.Lower.GetSize(), c.written ? 1 : 0);
}

// The points are written for a standard former with rounding 2 when something about the corner is
// its own: the control points, or at least one radius that is a key. In key_radius the X radius
// alone is enough. The points of a fillet or an elliptic former are not written.
INSTANTIATE_TEST_SUITE_P(Cases, UpperCurve,
                         testing::Values(CurveCase{"interpolated", 0, 2, 1, 1, 1, false},
                                         CurveCase{"own_points", 0, 2, 1, 1, 0, true},
                                         CurveCase{"key_radius", 0, 2, 0, 1, 1, true},
                                         CurveCase{"fillet", 0, 0, 0, 0, 0, false},
                                         CurveCase{"elliptic", 1, 2, 0, 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormerRecord, KeysAreWrittenInTheirOrder)
{
    TempDir dir;
    COrdinata f;
    f.CustomAlleggs.AddNew();
    f.Material.Id = 4;
    f.Material.Nome = "Balsa";
    {
        // Written straight to the file, key by key.
        CIniFile ini(dir.file("a.ini").c_str(), 0);
        // The section is named after the index passed in, not after the record's Id, which is
        // still -1 here.
        f.SaveIni(ini, 3);
    }
    const std::vector<std::string> keys = KeyLines(ReadWholeFile(dir.file("a.ini")));
    ASSERT_GT(keys.size(), 70u);
    // The order of the keys is part of the file format that this test holds fixed, so adding or
    // moving a field in SaveIni has to respect it.
    const std::vector<std::string> head = {"Id",
                                           "PosPerc",
                                           "TipoOrdinata",
                                           "m_RaggioPerc0",
                                           "m_RaggioPerc1",
                                           "m_RaggioPerc2",
                                           "m_RaggioPerc3",
                                           "TipoRound0",
                                           "TipoRound1",
                                           "TipoInterpRaggio0"};
    for (size_t i = 0; i < head.size(); ++i)
        EXPECT_EQ(keys[i], "Ordinata_#3/" + head[i]);
    // Gives a key's place in the file, or -1 when it is absent.
    auto at = [&](const std::string& k)
    {
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == k)
                return static_cast<int>(i);
        return -1;
    };
    const int hole = at("Ordinata_#3/CustomAlleggs_NumItems");
    ASSERT_GE(hole, 0);
    EXPECT_LT(at("Ordinata_#3/YAlleggOrizzMM"), hole);
    EXPECT_GT(at("Ordinata_#3/APPLICA_SPLIT_VERT"), hole);
    EXPECT_LT(at("Ordinata_#3/PuntoUpperImmaginePixel.x"), at("Ordinata_#3/PuntoUpperImmaginePixel.y"));
    size_t material = 0;
    // A reverse search that may start at position 0 alone is a test for a leading prefix. The loop
    // stops at the first key of the material's section.
    while (material < keys.size() && keys[material].rfind("Ordinata_#3_MAT_#0/", 0) != 0)
        ++material;
    ASSERT_LT(material, keys.size());
    // The material follows the last key of the former, and the loop below checks that nothing
    // comes after it. Keys written later would land in the material's section or open the former's
    // a second time.
    EXPECT_EQ(keys[material - 1], "Ordinata_#3/ShapeScaletto_Local_1");
    for (size_t i = material; i < keys.size(); ++i)
        EXPECT_EQ(keys[i].rfind("Ordinata_#3_MAT_#0/", 0), 0u) << keys[i];
}

TEST_F(FormerRecord, SaveLoadKeepsEveryParameter)
{
    // The values are chosen to differ from the load defaults, so a key that is not saved shows up
    // as a wrong value after loading.
    COrdinata f;
    f.Id = 7;
    f.PosPerc = 0.25;
    f.TipoOrdinata = 0;
    f.m_RaggioPerc[2] = 0.125;
    f.TipoRound0 = 2;
    // Needed for the curve below as well: with rounding 2 and one radius as a key, the upper
    // points are written to the file.
    f.TipoInterpRaggio[0] = 0;
    f.SlantAngle = -4.5;
    f.Upper.AddThroughPoint(V(0.5, 0.25));
    f.OffsetYPuntoRaccordoPerc = 0.3;
    f.SpessoreCoperturaParteMM[3] = 2.0;
    f.TimeStampSpessoreCoperturaParteDietro[2] = 9;
    f.iColorCurvaEsterna = 12;
    f.ScalettoRefSparIdA_Local[1] = 3;
    f.PuntoLowerImmaginePixelY = 77;
    f.Material.Id = 2;
    f.Material.Nome = "Ply";
    TempDir dir;
    CIniFile ini(dir.file("a.ini").c_str(), 1);
    f.SaveIni(ini, 1);
    COrdinata g;
    // The record is read from the store that it was just saved to, with no trip through a file in
    // between.
    g.LoadIni(ini, 1);
    EXPECT_EQ(g.Id, 7);
    EXPECT_EQ(g.PosPerc, 0.25);
    EXPECT_EQ(g.m_RaggioPerc[2], 0.125);
    EXPECT_EQ(g.TipoInterpRaggio[0], 0);
    // Not set above, so this is the 2 of a new record. A missing key would have loaded as 0. The
    // untouched time stamp below works the same way, with 0 against a load default of 1.
    EXPECT_EQ(g.TipoInterpRaggio[1], 2);
    EXPECT_EQ(g.SlantAngle, -4.5);
    EXPECT_EQ(g.Upper.GetSize(), 1);
    EXPECT_EQ(g.OffsetYPuntoRaccordoPerc, 0.3);
    EXPECT_EQ(g.SpessoreCoperturaParteMM[3], 2.0);
    EXPECT_EQ(g.TimeStampSpessoreCoperturaParteAvanti[2], 0);
    EXPECT_EQ(g.TimeStampSpessoreCoperturaParteDietro[2], 9);
    EXPECT_EQ(g.iColorCurvaEsterna, 12);
    EXPECT_EQ(g.ScalettoRefSparIdA_Local[1], 3);
    EXPECT_EQ(g.PuntoLowerImmaginePixelY, 77);
    EXPECT_EQ(g.Material.Id, 2);
    EXPECT_EQ(g.Material.Nome, CString("Ply"));

    // The copy takes the Id, the curves and the material along with the plain values.
    COrdinata h;
    h.CopyParametersFrom(g);
    EXPECT_EQ(h.Id, 7);
    EXPECT_EQ(h.SlantAngle, -4.5);
    EXPECT_EQ(h.iColorCurvaEsterna, 12);
    EXPECT_EQ(h.Upper.GetSize(), 1);
    EXPECT_EQ(h.Material.Nome, CString("Ply"));
}

// Enum-like values of a hostile file take their load defaults, and the list's load names
// each such key once in one warning, however many formers carry it.
TEST_F(FormerRecord, OutOfRangeKindsTakeTheirDefaultsWithOneWarning)
{
    std::vector<CString> shown;
    // The handler collects the texts in place of a message box, so the run does not wait for a
    // user. It refers to the local list, so it must be removed before that list goes.
    SetMessageBoxHandler(
        [&](const CString& text, UINT)
        {
            shown.push_back(text);
            return IDOK;
        });
    // Takes the handler off when the test ends, also when an assertion leaves it early. Being
    // declared after the list of texts, it is destroyed before it.
    struct Restore
    {
        ~Restore() { SetMessageBoxHandler({}); }
    } restore;
    // One key with a value outside its range, a reader for the field it fills, and the load
    // default expected there. The readers capture nothing, which lets them be plain function
    // pointers.
    struct Case
    {
        const char* key;
        const char* value;
        int (*read)(const COrdinata&);
        int fallback;
    };
    // Several values lie just past the end: 3 for APPLICA_ALLEGG and 7 for ShapeScaletto_Local_1,
    // where 2 and 6 load normally further down. The default is not 0 for each key, as the shape
    // falls back to 2.
    const Case cases[] = {
        {"TipoOrdinata", "99", [](const COrdinata& f) { return f.TipoOrdinata; }, 0},
        {"TipoRound1", "3", [](const COrdinata& f) { return f.TipoRound1; }, 0},
        {"TipoInterpRaggio2", "-1", [](const COrdinata& f) { return f.TipoInterpRaggio[2]; }, 0},
        {"TipoInterpOffsetYPuntoRaccordo", "7",
         [](const COrdinata& f) { return f.TipoInterpOffsetYPuntoRaccordo; }, 0},
        {"TipoCoperturaParte3", "1000", [](const COrdinata& f) { return f.TipoCoperturaParte[3]; }, 0},
        {"APPLICA_ALLEGG", "3", [](const COrdinata& f) { return f.APPLICA_ALLEGG; }, 0},
        {"TipoAlleggOrizz", "4", [](const COrdinata& f) { return f.TipoAlleggOrizz; }, 0},
        {"TipoSplitOrizz", "-2147483648", [](const COrdinata& f) { return f.TipoSplitOrizz; }, 0},
        {"ShapeScaletto_Local_1", "7", [](const COrdinata& f) { return f.ShapeScaletto_Local[1]; }, 2},
    };
    for (const Case& c : cases)
    {
        shown.clear();
        const std::string body = std::string(c.key) + "=" + c.value + "\n";
        // Both formers carry the same bad key, so a warning raised per former would show up as two
        // messages.
        Store s("[Ordinate]\nNum=2\n[Ordinata_#0]\nId=1\n" + body + "[Ordinata_#1]\nId=2\n" + body);
        COrdinate list;
        list.LoadIni(*s.ini);
        ASSERT_EQ(list.GetSize(), 2) << c.key;
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(c.read(*list.GetAt(i)), c.fallback) << c.key;
        ASSERT_EQ(shown.size(), 1u) << c.key;
        EXPECT_NE(std::string(shown[0].GetString()).find(c.key), std::string::npos) << shown[0].GetString();
    }
    // Values inside their ranges load as stored, silently.
    shown.clear();
    Store good("[Ordinate]\nNum=1\n[Ordinata_#0]\nTipoOrdinata=1\nTipoRound0=2\nTipoInterpRaggio3=3\n"
               "ShapeScaletto_Local_0=6\nAPPLICA_ALLEGG=2\n");
    COrdinate list;
    list.LoadIni(*good.ini);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list.GetAt(0)->TipoOrdinata, 1);
    EXPECT_EQ(list.GetAt(0)->TipoRound0, 2);
    EXPECT_EQ(list.GetAt(0)->TipoInterpRaggio[3], 3);
    EXPECT_EQ(list.GetAt(0)->ShapeScaletto_Local[0], 6);
    EXPECT_EQ(list.GetAt(0)->APPLICA_ALLEGG, 2);
    // The list of texts was cleared after the loop, so this covers the load of the good values
    // alone.
    EXPECT_TRUE(shown.empty());
    // The angled formers' split kind.
    Store angled("[OrdinateAngled]\nNum=1\n[OrdinataAngled_#0]\nTipoSplit=8\nTipoSplitOrizz=9\n");
    COrdinateAngled angledList;
    // Two keys are out of range in one record, and still a single warning is expected for the
    // load.
    angledList.LoadIni(*angled.ini);
    ASSERT_EQ(angledList.GetSize(), 1);
    EXPECT_EQ(angledList.GetAt(0)->TipoSplit, 0);
    EXPECT_EQ(angledList.GetAt(0)->TipoSplitOrizz, 0);
    ASSERT_EQ(shown.size(), 1u);
    // The comma separates the names in the warning. It is part of the search because TipoSplit
    // alone would also be found inside TipoSplitOrizz.
    EXPECT_NE(std::string(shown[0].GetString()).find("TipoSplit,"), std::string::npos)
        << shown[0].GetString();
}

// Saving writes the valid holes only and leaves the record's own list as it was, for the
// former and the angled former alike.
TEST_F(FormerRecord, SavingKeepsTheRecordsInvalidHoles)
{
    // The invalid hole comes first, so that leaving it out changes the number of the valid one.
    const auto fill = [](CAlleggs& holes)
    {
        holes.AddNew(); // never made: invalid
        holes.AddNew()->SetRectangleShape(V(5, 5), 20, 10, 0);
    };
    TempDir dir;
    CIniFile ini(dir.file("a.ini").c_str(), 1);
    COrdinata f;
    fill(f.CustomAlleggs);
    f.SaveIni(ini, 1);
    COrdinataAngled a;
    fill(a.CustomAlleggs);
    a.SaveIni(ini, 2);
    // Runs the same checks on both record types. The section names differ by type and by the index
    // used when saving.
    for (const auto& [holes, section] : {std::pair{&f.CustomAlleggs, COrdinata::GetIniSection(1)},
                                         std::pair{&a.CustomAlleggs, COrdinataAngled::GetIniSection(2)}})
    {
        // The record must still hold both holes: the invalid one is skipped on the way out, not
        // removed.
        EXPECT_EQ(holes->GetSize(), 2) << section.GetString();
        EXPECT_EQ(holes->GetAt(0)->valid, 0) << section.GetString();
        // One hole is counted, and the valid one, second in the record, is stored as number 0. The
        // stored numbers have no gaps.
        EXPECT_EQ(ini.GetInt(section, "CustomAlleggs_NumItems", -1), 1) << section.GetString();
        EXPECT_EQ(ini.GetInt(section, "CustomAlleggs_#0TipoGeom", -1), kAlleggRectangle)
            << section.GetString();
    }
}

TEST_F(FormerRecord, ForcedCircleFromTheOutlines)
{
    CProgetto p;
    // The outlines span 40 to -20 with a half width of 12, a section far from a circle, so the
    // forced one is easy to tell apart.
    Straight(&p.SideUpperCurves, 40, 40);
    Straight(&p.SideLowerCurves, -20, -20);
    Straight(&p.TopRightCurves, 12, 12);
    COrdinata f;
    f.PosPerc = 0.5;
    f.TipoOrdinata = 1;
    f.FORCE_TRUE_CIRCLE = 1;
    // This step takes the plain dimensions from the outlines. The circle is applied by
    // ComputeCorners afterwards, so the two must run in this order.
    f.ComputeFromOutlines(p, 0);
    EXPECT_EQ(f.PosMM, 500.0);
    EXPECT_NEAR(f.YUpperMM, 40, 1e-9);
    EXPECT_NEAR(f.YLowerMM, -20, 1e-9);
    EXPECT_NEAR(f.HeightMM, 60, 1e-9);
    f.ComputeCorners(p, 0);
    // The circle takes its radius from the height, 60 / 2 = 30, and ignores the outline's half
    // width of 12. Its centre, the joint, is the middle of the section at (40 - 20) / 2 = 10.
    EXPECT_NEAR(f.HalfWidthMM, 30, 1e-9);
    EXPECT_NEAR(f.YJointMM, 10, 1e-9);
    EXPECT_NEAR(f.YUpperMM, 40, 1e-9);
    EXPECT_NEAR(f.YLowerMM, -20, 1e-9);
    EXPECT_NEAR(f.SemiAxisUpperMM, 30, 1e-9);
    EXPECT_NEAR(f.SemiAxisLowerMM, 30, 1e-9);
    EXPECT_NEAR(f.HalfWidthUpperMM, 30, 1e-9);

    // The forced diameter of 20 replaces the one from the height but keeps the centre at 10, so
    // the circle runs from 0 to 20.
    f.FORCE_DIAMETER = 1;
    f.ForcedDiameterValueMM = 20;
    f.ComputeCorners(p, 0);
    EXPECT_NEAR(f.YUpperMM, 20, 1e-9);
    EXPECT_NEAR(f.YLowerMM, 0, 1e-9);
    EXPECT_NEAR(f.HalfWidthMM, 10, 1e-9);

    // Outlines without curves give zeros.
    CProgetto empty;
    COrdinata off;
    // A leftover height that must be overwritten, because a missing outline counts as zero.
    off.PosPerc = 0.5;
    off.YUpperMM = 9;
    off.ComputeFromOutlines(empty, 0);
    EXPECT_EQ(off.YUpperMM, 0.0);
    EXPECT_EQ(off.HeightMM, 0.0);
}

namespace
{
// One joint setting and what is left of it after the dimensions are taken. The joint is the
// fraction times the height, measured from the axis.
struct JointCase
{
    const char* name;
    int kind;
    // With 0 the former uses its own fraction. With 1 the joint is interpolated later, and this
    // step must not touch it.
    int interp;
    double perc;
    double wantPerc;
    double wantJoint;
    bool message;
};

class JointClamp : public ProjectTest, public testing::WithParamInterface<JointCase>
{
};
} // namespace

// The outline runs from -20 to 40 at the former: fractions of the height 60 between -1/3 and
// 2/3 stay, others are clamped; only an elliptic former reports it.
TEST_P(JointClamp, JointSetOnTheFormerStaysInsideItsOutline)
{
    const JointCase& c = GetParam();
    CProgetto p;
    Straight(&p.SideUpperCurves, 40, 40);
    Straight(&p.SideLowerCurves, -20, -20);
    Straight(&p.TopRightCurves, 12, 12);
    // A second former is added so that the tested one has index 1, which the message must show as
    // #2.
    p.Formers.AddNew();
    p.Formers.AddNew();
    COrdinata& f = *p.Formers.GetAt(1);
    f.PosPerc = 0.5;
    f.TipoOrdinata = c.kind;
    f.TipoInterpOffsetYPuntoRaccordo = c.interp;
    f.OffsetYPuntoRaccordoPerc = c.perc;
    // A value that no case computes. It survives in interpolatedLeftAlone and must be replaced in
    // the others.
    f.YJointMM = 99;
    f.ComputeFromOutlines(p, 1);
    EXPECT_NEAR(f.OffsetYPuntoRaccordoPerc, c.wantPerc, 1e-12);
    EXPECT_NEAR(f.YJointMM, c.wantJoint, 1e-9);
    if (c.message)
    {
        ASSERT_EQ(p.FormerMessages.GetSize(), 1);
        EXPECT_EQ(p.FormerMessages.GetAt(0), CString("Former #2: Offset Y value too large - corrected"));
        EXPECT_EQ(f.Messages, CString("Offset Y value too large - corrected "));
    }
    else
    {
        EXPECT_EQ(p.FormerMessages.GetSize(), 0);
    }
}

// For a height of 60, a fraction of 0.25 puts the joint at 15, inside the outline. A fraction of
// 0.9 would be 54, above the top at 40, and becomes 40 / 60; -0.5 would be -30, below the bottom,
// and becomes -20 / 60.
INSTANTIATE_TEST_SUITE_P(Cases, JointClamp,
                         testing::Values(JointCase{"inside", 1, 0, 0.25, 0.25, 15, false},
                                         JointCase{"aboveTheTop", 1, 0, 0.9, 40.0 / 60, 40, true},
                                         JointCase{"belowTheBottom", 1, 0, -0.5, -20.0 / 60, -20, true},
                                         JointCase{"standardClampedSilently", 0, 0, 0.9, 40.0 / 60, 40,
                                                   false},
                                         JointCase{"interpolatedLeftAlone", 1, 1, 0.9, 0.9, 99, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormerRecord, JointOfAFlatFormerIsZero)
{
    // No outlines means a height of 0, and clamping the fraction would divide by it. The joint
    // becomes 0, and the fraction is kept without a message.
    CProgetto p;
    COrdinata f;
    f.TipoOrdinata = 1;
    f.OffsetYPuntoRaccordoPerc = 0.7;
    f.YJointMM = 5;
    f.ComputeFromOutlines(p, 0);
    EXPECT_EQ(f.YJointMM, 0.0);
    EXPECT_EQ(f.OffsetYPuntoRaccordoPerc, 0.7);
    EXPECT_EQ(p.FormerMessages.GetSize(), 0);
}

TEST_F(FormerRecord, MessagesOfNoFormerAreNotPrefixed)
{
    CProgetto p;
    p.Formers.AddNew();
    // The list has one former, so index 5 belongs to none and the text goes in without a number.
    p.PostFormerMessageText("x", 5);
    p.CollectFormerMessages = 0;
    // Index 0 does exist, but with collecting off the text is neither numbered nor stored on the
    // former.
    p.PostFormerMessageText("y", 0);
    ASSERT_EQ(p.FormerMessages.GetSize(), 2);
    EXPECT_EQ(p.FormerMessages.GetAt(0), CString("x"));
    EXPECT_EQ(p.FormerMessages.GetAt(1), CString("y"));
    EXPECT_EQ(p.Formers.GetAt(0)->Messages, CString(""));
    p.ClearFormerMessages();
    EXPECT_EQ(p.FormerMessages.GetSize(), 0);
}

TEST_F(FormerRecord, SlantedCornersAndRadii)
{
    // The dimensions are set by hand and the project has no outlines: ComputeCorners works on the
    // record's own fields.
    CProgetto p;
    COrdinata f;
    f.SlantAngle = 10;
    f.HalfWidthMM = 30;
    f.YUpperMM = 40;
    f.YLowerMM = -20;
    f.HeightMM = 60;
    f.ComputeCorners(p, 0);
    const double t = std::tan(10 * M_PI / 180);
    // A positive slant widens the top and narrows the bottom, here to about 37.05 and 26.47.
    EXPECT_NEAR(f.HalfWidthUpperMM, 30 + 40 * t, 1e-12);
    EXPECT_NEAR(f.HalfWidthLowerMM, 30 - 20 * t, 1e-12);
    ASSERT_EQ(f.CornerPoints.GetSize(), 4);
    // The corners start at the bottom left. Entry 2 is the top right one and entry 3 is back on
    // the left at the top.
    EXPECT_NEAR(f.CornerPoints[0]->x, -f.HalfWidthLowerMM, 1e-12);
    EXPECT_EQ(f.CornerPoints[0]->y, -20);
    EXPECT_NEAR(f.CornerPoints[2]->x, f.HalfWidthUpperMM, 1e-12);
    EXPECT_EQ(f.CornerPoints[3]->y, 40);

    // Y radii are fractions of the height, so 0.25 x 60 = 15. X radii are fractions of the half
    // width at their own corner, so the 10 below is divided by the slanted 37.05.
    f.m_RaggioPerc[1] = 0.25;
    f.RadiusFromPerc(p, 1);
    EXPECT_NEAR(f.RadiusMM[1], 15, 1e-12);
    f.RadiusMM[0] = 10;
    f.PercFromRadius(p, 0);
    EXPECT_NEAR(f.m_RaggioPerc[0], 10 / f.HalfWidthUpperMM, 1e-12);

    // A record without a height gives a fraction of 0, which avoids the division and also replaces
    // the old 0.7.
    COrdinata flat;
    flat.RadiusMM[1] = 5;
    flat.m_RaggioPerc[1] = 0.7;
    flat.PercFromRadius(p, 1);
    EXPECT_EQ(flat.m_RaggioPerc[1], 0.0);

    COrdinata e;
    e.TipoOrdinata = 1;
    e.HeightMM = 60;
    e.SemiAxisUpperMM = 45;
    e.SemiAxisLowerMM = 15;
    for (int k = 0; k < 4; ++k)
        e.PercFromRadius(p, k);
    // An elliptic corner spans the full half width, so both X fractions are 1. The Y fractions are
    // the semi-axes over the height, 45 / 60 and 15 / 60, and add up to 1.
    EXPECT_EQ(e.m_RaggioPerc[0], 1.0);
    EXPECT_EQ(e.m_RaggioPerc[2], 1.0);
    EXPECT_NEAR(e.m_RaggioPerc[1], 0.75, 1e-12);
    EXPECT_NEAR(e.m_RaggioPerc[3], 0.25, 1e-12);
}

TEST_F(FormerRecord, AngledRecord)
{
    COrdinataAngled a;
    EXPECT_EQ(a.SpessoreMM, 3.0);
    EXPECT_EQ(a.SmallSplit, 1);
    EXPECT_EQ(a.SplitOffsetMM, 10.0);
    EXPECT_EQ(a.Material.Id, -1);
    EXPECT_EQ(a.Material.Nome, CString("Default"));
    // The inverse of a zero sine is given as 0, so callers get a finite number.
    EXPECT_EQ(a.GetInverseSin(), 0.0);
    a.Angolo = 1e-8;
    // Close to zero the result is a fixed huge value and not the 1e8 that 1 / sin would give. It
    // keeps the sign of the angle, as the next check shows.
    EXPECT_NEAR(a.GetInverseSin(), 1e22, 1e10);
    a.Angolo = -1e-8;
    EXPECT_LT(a.GetInverseSin(), 0.0);
    a.Angolo = M_PI / 6;
    EXPECT_NEAR(a.GetInverseSin(), 2.0, 1e-12);
    EXPECT_NEAR(a.GetInverseCos(), 2.0 / std::sqrt(3.0), 1e-12);
    // Stages run from 0 to 6. An index outside that range gives null, so callers have to check the
    // result.
    EXPECT_EQ(a.GetStageCurves(0), &a.CurvesFormerCuts);
    EXPECT_EQ(a.GetStageCurves(6), &a.CurvesBoxes);
    EXPECT_EQ(a.GetStageCurves(7), nullptr);
    EXPECT_EQ(a.GetStageCurves(-1), nullptr);
}

TEST_F(FormerRecord, AngledListNumAboveTheSectionsAndMaterialIdAlone)
{
    TempDir dir;
    {
        COrdinateAngled list;
        list.AddNew()->PosPerc = 0.3;
        COrdinataAngled* b = list.AddNew();
        b->Angolo = 0.5;
        b->TipoSplit = 4;
        // With the flag 0 the keys go to the file as they are written, so closing the scope is
        // enough and no Save is needed.
        CIniFile ini(dir.file("a.ini").c_str(), 0);
        list.SaveIni(ini);
    }
    const std::string text = ReadWholeFile(dir.file("a.ini"));
    const std::vector<std::string> keys = KeyLines(text);
    ASSERT_FALSE(keys.empty());
    // The count stands in a section of its own, ahead of the records that it announces.
    EXPECT_EQ(keys.front(), "OrdinateAngled/Num");
    EXPECT_EQ(keys[1], "OrdinataAngled_#0/PosPerc");
    int materialKeys = 0;
    for (const std::string& k : keys)
        if (k.rfind("OrdinataAngled_#1_MAT_#0/", 0) == 0)
        {
            ++materialKeys;
            // An angled former stores its material by Id alone, while the plain former in
            // SaveLoadKeepsEveryParameter gets its material's name back too.
            EXPECT_EQ(k, "OrdinataAngled_#1_MAT_#0/Id");
        }
    EXPECT_EQ(materialKeys, 1);

    CIniFile ini(dir.file("a.ini").c_str(), 1);
    ASSERT_EQ(ini.Load(), 1);
    COrdinateAngled back;
    back.LoadIni(ini);
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(back.GetAt(0)->PosPerc, 0.3);
    EXPECT_EQ(back.GetAt(1)->Angolo, 0.5);
    EXPECT_EQ(back.GetAt(1)->TipoSplit, 4);
    EXPECT_EQ(back.GetAt(1)->SmallSplit, 1);
}

// The text of a file and the number of records the list must hold after loading it.
struct AngledCount
{
    const char* name;
    std::string text;
    int expected;
};

class AngledListLoad : public ProjectTest, public testing::WithParamInterface<AngledCount>
{
};

TEST_P(AngledListLoad, CountIsBoundedByTheFile)
{
    Store s(GetParam().text);
    COrdinateAngled list;
    // The list is not empty before the load, so the cases that expect 0 also show that old records
    // are dropped.
    list.AddNew();
    list.LoadIni(*s.ini);
    EXPECT_EQ(list.GetSize(), GetParam().expected);
    // The one stored thickness, 5, is in the first record of the three. Records without a section
    // are still made and keep the default of 3.
    for (int i = 0; i < list.GetSize(); ++i)
        EXPECT_EQ(list.GetAt(i)->SpessoreMM, i == 0 && GetParam().expected == 3 ? 5.0 : 3.0);
}

// The count in the file cannot make the list grow without limit: in huge a billion is asked for,
// the file has one section, and one record results. With four sections a count of 3 is met in
// full, although just one of them belongs to an angled former.
INSTANTIATE_TEST_SUITE_P(
    Cases, AngledListLoad,
    testing::Values(AngledCount{"no_section", "[Other]\nA=1\n", 0},
                    AngledCount{"missing_sections_default",
                                "[OrdinateAngled]\nNum=3\n[OrdinataAngled_#0]\nSpessoreMM=5\n[X]\n[Y]\n", 3},
                    AngledCount{"huge", "[OrdinateAngled]\nNum=1000000000\n", 1},
                    AngledCount{"negative", "[OrdinateAngled]\nNum=-4\n", 0},
                    AngledCount{"not_a_number", "[OrdinateAngled]\nNum=nan\n", 0}),
    [](const auto& info) { return std::string(info.param.name); });
