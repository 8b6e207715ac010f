// The drawing of the export for laser cutting, built headless from hand-made toolpath curves.
#include "LaserExportFixture.h"
#include "TempDir.h"

#include "core/IniFile.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "dxf/LaserExportBuilder.h"
#include "platform/ui/MessageBox.h"
#include "toolpaths/ToolpathExportContext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using laserfixture::Project;

namespace
{

// Builds small projects of parts and toolpaths, runs the laser export over them without a window
// and checks the drawing that comes out. A test fills a Project, makes a CLaserExportBuilder on
// it, changes the builder's settings, calls BuildExportDrawing and reads the result through
// Contents or Kinds, which keep the drawing's order. Settings must be in place before the build,
// and BuildPreview follows it because the preview includes the exported curves. The closing tests
// take the settings' texts and storage, and the copying of a single curve, on their own.
struct Exported
{
    int kind;
    std::string layer;
    double startX, startY;
};

// Reads the layer back by name, since an object holds just an index into its drawing's layers. The
// order of the list is kept, because the tests tell a contour's head from its piece by position.
std::vector<Exported> Contents(const CLaserExportBuilder& b)
{
    std::vector<Exported> out;
    CGVKCurves* e = b.GetExportDrawing()->GetCurves();
    for (CCadObject* o : *e)
    {
        CString name;
        e->GetLayerName(&name, o->layer);
        // Starts at the origin so that the values compared are defined even for an object whose
        // end point is not written; the result of GetEndPoint is not looked at here.
        GeoPoint s{0, 0};
        o->GetEndPoint(0, &s);
        out.push_back({CLaserExportBuilder::ExportKindOf(*o), name.GetString(), s.x, s.y});
    }
    return out;
}

std::vector<int> Kinds(const CLaserExportBuilder& b)
{
    std::vector<int> k;
    for (const Exported& e : Contents(b))
        k.push_back(e.kind);
    return k;
}

// One-letter names keep an expected sequence on one table line: {H, O, O} reads as a hole followed
// by two outer curves.
constexpr int O = LASER_KIND_OUTER, H = LASER_KIND_HOLE, G = LASER_KIND_ENGRAVING;

} // namespace

TEST(LaserExport, ThirdToolpathLiesOnItsJobLayerEvenWhenTheFirstTwoAreSkipped)
{
    // Runs the same project with job layers on and off. With 1 the curves must lie on the
    // toolpath's own layer, with 0 on layer "0".
    for (int layers : {1, 0})
    {
        Project p;
        const int a = p.AddProfiledPart(11, 0, 0, false)->id;
        const int b = p.AddProfiledPart(12, 150, 0, false)->id;
        const int c = p.AddProfiledPart(13, 0, 150, true)->id;
        // The number 11 is given both to the part's curves and to the toolpath, which is how the
        // builder finds the curves that belong to a toolpath. The boolean says whether the
        // toolpath is enabled, so here the first two are passed over.
        p.AddToolpath(TOOLPATH_PROFILING, 11, false, {a});
        p.AddToolpath(TOOLPATH_PROFILING, 12, false, {b});
        p.AddToolpath(TOOLPATH_PROFILING, 13, true, {c});
        CLaserExportBuilder builder(&p.cam, &p.toolpaths, -1);
        builder.settings.Quali = LASER_ENABLED_TOOLPATHS;
        builder.settings.UsaLivelli = layers;
        builder.BuildExportDrawing();
        const std::vector<Exported> got = Contents(builder);
        // The third part was made with path pieces, so it gives three curves: the hole, the head
        // of the outer contour and its piece. The name JOB_3 shows that layers are numbered by
        // place in the toolpath list, not by how many toolpaths were exported.
        ASSERT_EQ(got.size(), 3u) << "layers " << layers;
        for (const Exported& e : got)
            EXPECT_EQ(e.layer, layers ? "JOB_3" : "0");
        // Only the third toolpath's job layer was made.
        EXPECT_EQ(builder.GetExportDrawing()->GetCurves()->GetLayers()->GetSize(), layers ? 2 : 1);
    }
}

// Which curves each kind of toolpath and each switch gives, as export kinds in order.
TEST(LaserExport, ToolpathKindsAndSwitchesTable)
{
    // The three switches go to EsportaContorni, EsportaIsole and EsportaEngraving in that order,
    // and pieces decides whether the part's contours come with path pieces.
    struct Case
    {
        const char* name;
        int type;
        bool pieces;
        int outer, holes, engraving;
        std::vector<int> kinds;
    };
    // Without pieces the outer contour is copied whole as one O; with pieces it becomes two, a
    // head and the piece. The rows for area clearance and drilling have every switch on and still
    // expect nothing, so there the toolpath's type alone decides.
    const Case cases[] = {
        // Path pieces: the hole whole, then the outer contour's head and its piece.
        {"profiling with pieces", TOOLPATH_PROFILING, true, 1, 1, 1, {H, O, O}},
        {"profiling without pieces: the last contour is outer", TOOLPATH_PROFILING, false, 1, 1, 1, {H, O}},
        {"holes off", TOOLPATH_PROFILING, true, 1, 0, 1, {O, O}},
        {"outer off", TOOLPATH_PROFILING, false, 0, 1, 1, {H}},
        {"both off", TOOLPATH_PROFILING, true, 0, 0, 1, {}},
        {"along vector", TOOLPATH_ALONG_VECTOR, false, 1, 1, 1, {G}},
        {"along vector, holes off keeps engravings", TOOLPATH_ALONG_VECTOR, false, 1, 0, 1, {G}},
        {"along vector, engraving off", TOOLPATH_ALONG_VECTOR, false, 1, 1, 0, {}},
        {"area clearance", TOOLPATH_AREA_CLEARANCE, true, 1, 1, 1, {}},
        {"drilling", TOOLPATH_DRILLING, true, 1, 1, 1, {}},
    };
    for (const Case& c : cases)
    {
        Project p;
        // Area clearance and drilling get a profiled part too. Its curves carry the toolpath's
        // number 5, so an empty export cannot come from curves that were missing.
        const int id = c.type == TOOLPATH_ALONG_VECTOR ? p.AddEngravedPart(5, 0, 0)->id
                                                       : p.AddProfiledPart(5, 0, 0, c.pieces)->id;
        p.AddToolpath(c.type, 5, true, {id});
        CLaserExportBuilder builder(&p.cam, &p.toolpaths, -1);
        builder.settings.EsportaContorni = c.outer;
        builder.settings.EsportaIsole = c.holes;
        builder.settings.EsportaEngraving = c.engraving;
        builder.BuildExportDrawing();
        EXPECT_EQ(Kinds(builder), c.kinds) << c.name;
        // HasCurves has to agree with the drawing: it is false exactly for the rows whose list of
        // kinds is empty.
        EXPECT_EQ(builder.HasCurves(), !c.kinds.empty()) << c.name;
    }
}

TEST(LaserExport, HolesOffKeepsOuterContoursAndEngravingsOfAMixedProject)
{
    Project p;
    const int a = p.AddProfiledPart(1, 0, 0, true)->id;
    const int b = p.AddEngravedPart(2, 150, 0)->id;
    p.AddToolpath(TOOLPATH_PROFILING, 1, true, {a});
    p.AddToolpath(TOOLPATH_ALONG_VECTOR, 2, true, {b});
    CLaserExportBuilder builder(&p.cam, &p.toolpaths, -1);
    // Drops the hole of the first toolpath while its head and piece stay, and leaves the second
    // toolpath's engraving alone, which gives O, O, G in toolpath order.
    builder.settings.EsportaIsole = 0;
    builder.BuildExportDrawing();
    EXPECT_EQ(Kinds(builder), (std::vector<int>{O, O, G}));
}

TEST(LaserExport, PiecesStartingInsideTheirContourGetTheContourHeadFirst)
{
    Project p;
    const int id = p.AddProfiledPart(3, 0, 0, true)->id;
    p.AddToolpath(TOOLPATH_PROFILING, 3, true, {id});
    CLaserExportBuilder builder(&p.cam, &p.toolpaths, -1);
    builder.BuildExportDrawing();
    CGVKCurves* e = builder.GetExportDrawing()->GetCurves();
    // The three objects are the hole's piece at 0, the outer contour's head at 1 and the outer
    // piece at 2. The indexes used below rest on this count.
    ASSERT_EQ(e->GetSize(), 3);
    // The hole's piece starts where its contour does: no head.
    GeoPoint s, end;
    ASSERT_TRUE(e->GetAt(0)->GetEndPoint(0, &s));
    EXPECT_DOUBLE_EQ(s.x, 40);
    EXPECT_DOUBLE_EQ(s.y, 40);
    // The head runs from the outer contour's start to the start of its first piece.
    CCadObject* head = e->GetAt(1);
    ASSERT_TRUE(head->GetEndPoint(0, &s));
    ASSERT_TRUE(head->GetEndPoint(1, &end));
    EXPECT_NEAR(s.x, -2, 1e-9);
    EXPECT_NEAR(s.y, -2, 1e-9);
    EXPECT_NEAR(end.x, 50, 1e-9);
    EXPECT_NEAR(end.y, -2, 1e-9);
    // The piece starts at x 50, where the head stopped, so the two together leave no gap in the
    // contour.
    ASSERT_TRUE(e->GetAt(2)->GetEndPoint(0, &s));
    EXPECT_NEAR(s.x, 50, 1e-9);
    // The copies are new objects of colour and lineweight of their kind.
    for (CCadObject* o : *e)
    {
        // These are the default colours, 1 for outer contours and 0 for holes. No CAM attributes
        // may come along, since the export holds plain geometry.
        EXPECT_EQ(o->color, CLaserExportBuilder::ExportKindOf(*o) == O ? 1 : 0);
        EXPECT_EQ(o->lineweight, 25);
        EXPECT_FALSE(o->cam);
    }
}

TEST(LaserExport, AnObjectCutByTwoToolpathsKeepsItsOuterContourForEach)
{
    // The second toolpath's contours lie 10 units outside and come last in the list: the
    // first toolpath's pieces are measured against its own outer contour.
    Project p;
    CCadObject* part = p.AddProfiledPart(1, 0, 0, true);
    // Both lists belong to the part's CAM attributes, and the test adds to them in place. The
    // squares get the number 2, so they belong to the second toolpath although they sit on the
    // same part.
    CGVKCurves* a = part->cam->CurvesA.get();
    CGVKCurves* b = part->cam->CurvesB.get();
    laserfixture::SetSquare(laserfixture::AddTagged(a, 2, 0), -10, -10, 120);
    laserfixture::SetSquare(laserfixture::AddTagged(b, 2, 0), -10, -10, 120);
    p.AddToolpath(TOOLPATH_PROFILING, 1, true, {part->id});
    p.AddToolpath(TOOLPATH_PROFILING, 2, true, {part->id});
    CLaserExportBuilder builder(&p.cam, &p.toolpaths, -1);
    builder.BuildExportDrawing();
    const std::vector<Exported> got = Contents(builder);
    ASSERT_EQ(got.size(), 4u);
    // The first toolpath gives H, O, O as it would alone. The second adds a single O, because its
    // square in the one list starts at the same point as in the other and needs no head.
    EXPECT_EQ(Kinds(builder), (std::vector<int>{H, O, O, O}));
    EXPECT_EQ(got[1].layer, "JOB_1");
    EXPECT_EQ(got[3].layer, "JOB_2");
}

TEST(LaserExport, OnlyTheSelectedToolpathIsExported)
{
    // A case names the id handed to the builder and the x origin of the part whose curves should
    // come out, 0 for toolpath 21 and 150 for toolpath 22.
    struct Case
    {
        int selected;
        double expectedX; // the part of the toolpath exported
    };
    // The selected toolpath; the first of the list when none is selected or the id is gone.
    const Case cases[] = {{22, 150}, {21, 0}, {-1, 0}, {99, 0}};
    for (const Case& c : cases)
    {
        Project p;
        const int a = p.AddProfiledPart(21, 0, 0, false)->id;
        const int b = p.AddProfiledPart(22, 150, 0, false)->id;
        p.AddToolpath(TOOLPATH_PROFILING, 21, true, {a});
        p.AddToolpath(TOOLPATH_PROFILING, 22, true, {b});
        CLaserExportBuilder builder(&p.cam, &p.toolpaths, c.selected);
        // With this choice the id given to the constructor picks the toolpath. The ids -1 and 99
        // match none, so both fall back to the first in the list.
        builder.settings.Quali = LASER_SELECTED_TOOLPATH;
        builder.BuildExportDrawing();
        const std::vector<Exported> got = Contents(builder);
        ASSERT_EQ(got.size(), 2u) << c.selected;
        // The first curve is the hole, which starts 40 to the right of its part's origin: 190 for
        // the part at 150 and 40 for the part at 0. The layer again follows the place in the list,
        // so toolpath 22 lies on JOB_2 even when exported alone.
        EXPECT_NEAR(got[0].startX, c.expectedX + 40, 1e-9) << c.selected;
        EXPECT_EQ(got[0].layer, c.expectedX > 0 ? "JOB_2" : "JOB_1") << c.selected;
    }
}

TEST(LaserExport, BadToolpathEntriesAreSkippedQuietly)
{
    Project p;
    CCadObject* plain = p.C().AddNew(); // no CAM attributes
    laserfixture::SetSquare(plain, 0, 0, 10);
    // The erased part carries the same toolpath number as the good one, so nothing but its erased
    // mark keeps its curves out. If it were exported, the list would hold four kinds instead of
    // two.
    CCadObject* erased = p.AddProfiledPart(1, 200, 0, false);
    erased->erased = 1;
    const int good = p.AddProfiledPart(1, 0, 0, false)->id;
    // The good id stands between bad ones, so an unknown id, a part without CAM attributes or an
    // erased part must not end the loop early, and the trailing -5 must not spoil what was already
    // made.
    p.AddToolpath(TOOLPATH_PROFILING, 1, true, {9999, plain->id, erased->id, good, -5});
    int messages = 0;
    // The handler refers to the local counter, so it has to be taken off again before the test
    // returns.
    SetMessageBoxHandler([&](const CString&, UINT) { return ++messages, IDOK; });
    CLaserExportBuilder builder(&p.cam, &p.toolpaths, -1);
    builder.BuildExportDrawing();
    SetMessageBoxHandler({});
    EXPECT_EQ(Kinds(builder), (std::vector<int>{H, O}));
    EXPECT_EQ(messages, 0);
}

TEST(LaserExport, NoCurvesNoToolpathsLeaveNothingToSave)
{
    Project p;
    const int bare = p.AddPart(0, 0, 10)->id;
    // The first builder works on a project that has a part but no toolpaths. The second gets
    // toolpaths whose part has no toolpath curves at all.
    CLaserExportBuilder none(&p.cam, &p.toolpaths, -1);
    none.BuildExportDrawing();
    EXPECT_FALSE(none.HasCurves());
    p.AddToolpath(TOOLPATH_PROFILING, 1, true, {bare});
    p.AddToolpath(TOOLPATH_ALONG_VECTOR, 2, true, {bare});
    CLaserExportBuilder empty(&p.cam, &p.toolpaths, 1);
    // The same builder is built three times, once for each choice of toolpaths, with id 1 selected
    // so that the choice by selection also finds its toolpath.
    for (int q : {0, 1, 2})
    {
        empty.settings.Quali = q;
        empty.BuildExportDrawing();
        EXPECT_FALSE(empty.HasCurves());
    }
}

TEST(LaserExport, LineweightPositionOutsideTheListLeavesTheLineweight)
{
    struct Case
    {
        int position;
        int expected;
    };
    // Contours without pieces are copied with their own lineweight 7.
    const Case cases[] = {{0, 5}, {23, 300}, {24, 7}, {-1, 7}, {1000, 7}};
    for (const Case& c : cases)
    {
        Project p;
        const int id = p.AddProfiledPart(1, 0, 0, false)->id;
        p.AddToolpath(TOOLPATH_PROFILING, 1, true, {id});
        CLaserExportBuilder builder(&p.cam, &p.toolpaths, -1);
        builder.settings.IndSpessoreContorni = c.position;
        builder.BuildExportDrawing();
        CGVKCurves* e = builder.GetExportDrawing()->GetCurves();
        ASSERT_EQ(e->GetSize(), 2);
        EXPECT_EQ(e->GetAt(1)->lineweight, c.expected) << c.position;
        // The hole has a lineweight setting of its own, so changing the outer contours' position
        // must leave it at 25.
        EXPECT_EQ(e->GetAt(0)->lineweight, 25) << c.position;
    }
}

TEST(LaserExport, ExportAndPreviewTakeTheProjectUnit)
{
    Project p;
    p.C().unitName = "inch";
    p.C().unitAbbreviation = "in";
    p.C().unitFactor = 25.4;
    p.C().scaleDrawing = 2.0;
    // There are no toolpaths here, so the unit has to be carried over even when the export stays
    // empty.
    CLaserExportBuilder builder(&p.cam, &p.toolpaths, -1);
    builder.BuildExportDrawing();
    CCadDrawing preview;
    builder.BuildPreview(&preview);
    // The export and the preview (saved as a drawing) both measure in the project's unit.
    for (const CGVKCurves* e : {builder.GetExportDrawing()->GetCurves(), preview.GetCurves()})
    {
        EXPECT_EQ(e->unitName, CString("inch"));
        EXPECT_EQ(e->unitAbbreviation, CString("in"));
        EXPECT_DOUBLE_EQ(e->unitFactor, 25.4);
        EXPECT_DOUBLE_EQ(e->scaleDrawing, 2.0);
    }
}

TEST(LaserExport, PreviewShowsMaterialAndObjectsAsAsked)
{
    struct Case
    {
        int material, elements, count;
    };
    // The sheet, two parts and the three exported curves.
    const Case cases[] = {{1, 1, 6}, {1, 0, 4}, {0, 1, 5}, {0, 0, 3}};
    for (const Case& c : cases)
    {
        Project p;
        const int id = p.AddProfiledPart(1, 0, 0, true)->id;
        // An erased part must not be shown; it would raise the counts with elements on by one.
        p.AddPart(200, 0, 10)->erased = 1;
        p.AddPart(200, 200, 10);
        p.AddToolpath(TOOLPATH_PROFILING, 1, true, {id});
        CLaserExportBuilder builder(&p.cam, &p.toolpaths, -1);
        builder.settings.ShowMaterial = c.material;
        builder.settings.ShowElements = c.elements;
        builder.BuildExportDrawing();
        CCadDrawing preview;
        builder.BuildPreview(&preview);
        // A second run into the same drawing has to give the same count. Without the emptying the
        // first case would reach 12.
        builder.BuildPreview(&preview); // emptied first
        EXPECT_EQ(preview.GetCurves()->GetSize(), c.count) << c.material << c.elements;
    }
}

TEST(LaserExport, NoMaterialSheetShowsNothingOfTheProject)
{
    Project p;
    // The fixture's material sheet is object 0, so it has to go before parts are added and while
    // the index is certain.
    p.C().RemoveAt(0);
    const int id = p.AddProfiledPart(1, 0, 0, false)->id;
    p.AddToolpath(TOOLPATH_PROFILING, 1, true, {id});
    CLaserExportBuilder builder(&p.cam, &p.toolpaths, -1);
    builder.BuildExportDrawing();
    CCadDrawing preview;
    builder.BuildPreview(&preview);
    // The two objects are the exported hole and outer contour. The part they come from is not
    // shown without a sheet.
    EXPECT_EQ(preview.GetCurves()->GetSize(), 2);
}

TEST(LaserExportSettings, LineweightTextsInBothUnits)
{
    struct Case
    {
        int lineweight, unit;
        const char* text;
    };
    // Lineweights are hundredths of a millimetre, so 35 reads 0.35 mm. The inch texts go up to the
    // next thousandth: 300 is 3 / 25.4 = 0.1181 and reads 0.119.
    const Case cases[] = {
        {5, LASER_UNIT_MM, "  0.05 mm"},    {5, LASER_UNIT_INCH, "  0.002''"},
        {25, LASER_UNIT_MM, "  0.25 mm"},   {25, LASER_UNIT_INCH, "  0.010''"},
        {300, LASER_UNIT_MM, "  3.00 mm"},  {300, LASER_UNIT_INCH, "  0.119''"},
        {15, LASER_UNIT_INCH, "  0.006''"}, {35, LASER_UNIT_MM, "  0.35 mm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LaserLineweightText(c.lineweight, c.unit), CString(c.text))
            << c.lineweight << " " << c.unit;
}

TEST(LaserExportSettings, KeysRoundTripAndMissingKeysKeepDefaults)
{
    TempDir dir;
    const std::string path = dir.file("program.ini");
    {
        // The block ends the life of this object before the file is opened again, so the values
        // checked below come from the file and not from memory.
        CIniFile ini(path.c_str());
        CLaserExportSettings defaults;
        defaults.Load(ini);
        EXPECT_EQ(defaults.iColoreEngraving, 5);
        EXPECT_EQ(defaults.IndSpessoreIsole, 4);
        EXPECT_EQ(defaults.UsaLivelli, 1);
        CLaserExportSettings s;
        s.Quali = 2;
        s.UsaLivelli = 0;
        s.EsportaIsole = 0;
        s.iColoreContorni = 3;
        s.IndSpessoreEngraving = 23;
        // Position 99 is outside the list of lineweights. It is stored and read back as it is, and
        // LineweightOf turns it into -1 when the weight is asked for.
        s.IndSpessoreContorni = 99;
        s.ShowElements = 0;
        s.Save(ini);
    }
    CIniFile ini(path.c_str());
    CLaserExportSettings back;
    back.Load(ini);
    EXPECT_EQ(back.Quali, 2);
    EXPECT_EQ(back.UsaLivelli, 0);
    EXPECT_EQ(back.EsportaIsole, 0);
    EXPECT_EQ(back.EsportaContorni, 1);
    EXPECT_EQ(back.iColoreContorni, 3);
    EXPECT_EQ(back.IndSpessoreEngraving, 23);
    EXPECT_EQ(back.IndSpessoreContorni, 99);
    EXPECT_EQ(back.ShowElements, 0);
    EXPECT_EQ(back.LineweightOf(LASER_KIND_OUTER), -1);
    // The fallback -7 would show up if the key were absent, so the 0 proves that Save also writes
    // settings that were never changed.
    EXPECT_EQ(ini.GetInt(kLaserExportSection, "iColoreIsole", -7), 0);
}

TEST(LaserExportSettings, ColoursOutsideTheTableTakeTheirDefaults)
{
    struct Case
    {
        const char* key;
        int stored, loaded;
    };
    // 255 is the last colour accepted and 256 the first refused. A refused value gives the default
    // of its own key, 1, 0 or 5, and is not clamped to the nearest end.
    const Case cases[] = {{"iColoreContorni", 256, 1},
                          {"iColoreIsole", -1, 0},
                          {"iColoreEngraving", -2, 5},
                          {"iColoreEngraving", 255, 255},
                          {"iColoreIsole", 7, 7}};
    for (const Case& c : cases)
    {
        TempDir dir;
        CIniFile ini(dir.file("program.ini").c_str());
        // Writes the key directly, so the check under test is the one in Load.
        ini.WriteInt(kLaserExportSection, c.key, c.stored);
        CLaserExportSettings s;
        s.Load(ini);
        const int got = std::string(c.key) == "iColoreContorni" ? s.iColoreContorni
                        : std::string(c.key) == "iColoreIsole"  ? s.iColoreIsole
                                                                : s.iColoreEngraving;
        EXPECT_EQ(got, c.loaded) << c.key << " " << c.stored;
    }
}

TEST(ToolpathExport, CopyTakesColourOneTheContextAndKeepsItsEnd)
{
    CGVKCurves target;
    CCadObject src;
    laserfixture::SetPolyline(&src, {{0, 0}, {10, 0}, {10, 5}});
    // Colour, layer, lineweight and CAM attributes all get values the copy must not take over, so
    // a plain clone of the source would fail below.
    src.color = 9;
    src.layer = -4;
    src.lineweight = 70;
    src.GetCamAttributes(TRUE)->MoveSet = 1;
    CToolpathExportContext context;
    context.target = &target;
    context.lineweight = 35;
    // The result is the index of the new object in the target: 0 for this copy, 1 for the next,
    // and -1 when the context has no target.
    EXPECT_EQ(ExportToolpathCurve(src, &context), 0);
    CCadObject* copy = target.GetAt(0);
    EXPECT_NE(copy, &src);
    EXPECT_EQ(copy->color, 1);
    EXPECT_EQ(copy->layer, 0);
    EXPECT_EQ(copy->lineweight, 35);
    EXPECT_FALSE(GetCam3DData(*copy, nullptr, nullptr));
    // The context remembers where the curve ended, here the polyline's last point (10, 5), so a
    // caller can go on from there.
    EXPECT_TRUE(context.hasEnd);
    EXPECT_DOUBLE_EQ(context.lastEnd.x, 10);
    EXPECT_DOUBLE_EQ(context.lastEnd.y, 5);

    // With use3D on, the context's heights and flags are attached to the copy. The first copy was
    // made without it and has no such data.
    context.use3D = TRUE;
    context.heights[0] = -1.5;
    context.heights[1] = 3;
    context.flags[0] = 1;
    ASSERT_EQ(ExportToolpathCurve(src, &context), 1);
    double h[2] = {0, 0};
    BYTE f[2] = {0, 0};
    ASSERT_TRUE(GetCam3DData(*target.GetAt(1), h, f));
    EXPECT_DOUBLE_EQ(h[0], -1.5);
    EXPECT_DOUBLE_EQ(h[1], 3);
    EXPECT_EQ(f[0], 1);
    EXPECT_EQ(f[1], 0);

    CToolpathExportContext nowhere;
    EXPECT_EQ(ExportToolpathCurve(src, &nowhere), -1);
}
