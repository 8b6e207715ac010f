// The DXF export of drawings: tables, names, blocks, objects and the arrowhead blocks, each
// file read back by the store and by dxflib with no entity lost.
#include "tests/drawing/DrawingTestSupport.h"

#include "DxfExportSupport.h"

#include "dimensions/DimData.h"
#include "dimensions/DimKinds.h"
#include "dimensions/DimTolerance.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadBlockInsert.h"
#include "drawing/CadBlocks.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadRegionData.h"
#include "drawing/CadTextData.h"
#include "dxf/DxfExport.h"
#include "dxf/DxfImport.h"
#include "platform/ui/FileDialog.h"
#include "styles/DimStyle.h"
#include "styles/LineType.h"
#include "styles/TextStyle.h"
#include "toolpaths/CadObjectCam.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <string>
#include <vector>

using dxfexport::PeerRead;
using dxfexport::Store;

namespace
{

const std::string kArrows = std::string(HOLLAM_SOURCE_TREE) + "/resources/dxf/DimArrows.dxf";

VERTEX V(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    v.flag = 1;
    return v;
}

CTextStyle Style(float height)
{
    CTextStyle s;
    s.name = "Standard";
    s.fontName = "Arial";
    s.height = height;
    return s;
}

// A drawn dash of 5 and a gap of 2, behind an entry of zero length. The pattern length is worked
// out last, once the dashes are in.
std::unique_ptr<CLineType> Dashed(const char* name)
{
    auto lt = std::make_unique<CLineType>(CString(name));
    lt->solid = 0;
    lt->dashes.RemoveAll();
    lt->AddDash(0, 0, 0);
    lt->AddDash(5, 0, 1);
    lt->AddDash(2, 0, 0);
    lt->CalcPatternLength();
    return lt;
}

std::unique_ptr<CLineType> Solid(const char* name)
{
    auto lt = std::make_unique<CLineType>(CString(name));
    lt->solid = 1;
    lt->description = "Solid line";
    return lt;
}

// A closed square of side 10 with its lower left corner at (x, y); the last point repeats the
// first. The check is an EXPECT, since a function that returns a value cannot use ASSERT.
CCadObject* AddRegion(CGVKCurves& c, double x, double y)
{
    CCadObject outline;
    outline.BeginPolyline(x, y);
    outline.AppendPoint(x + 10, y);
    outline.AppendPoint(x + 10, y + 10);
    outline.AppendPoint(x, y + 10);
    outline.AppendPoint(x, y);
    CCadObject* r = c.AddNew();
    EXPECT_TRUE(r->SetRegionFrom(outline, FALSE, FALSE, FALSE));
    return r;
}

// Measures the 40 units between (0,0) and (40,0) with the dimension line at y = 15. The round trip
// test below relies on these numbers.
CCadObject* AddLinearDim(CGVKCurves& c, const CDimStyle& style)
{
    CCadObject* o = c.AddNew();
    LinearDimParams p;
    p.first = V(0, 0);
    p.second = V(40, 0);
    p.placement = V(20, 15);
    p.kind = 1;
    p.style = &style;
    SetLinearDim(*o, p);
    return o;
}

int CountKind(const std::vector<Store::Entity>& list, int kind)
{
    int n = 0;
    for (const auto& e : list)
        n += e.head.kind == kind;
    return n;
}

class DxfExport : public DrawingTest
{
protected:
    // Exports, then expects dxflib to find every entity the store finds.
    BOOL Export(CGVKCurves& c, const char* arrows = kArrows.c_str())
    {
        CCadDC dc;
        const BOOL ok = ExportToDxf(&c, path.c_str(), &dc, arrows);
        // The comparison needs a written file, so a failed export skips it and the caller decides
        // what FALSE means.
        if (ok)
            ExpectPeerReadsAll(path);
        return ok;
    }
    // Stands apart from Export because GoogleTest's ASSERT macros need a function that returns
    // void. A failed ASSERT leaves only this function, and the calling test goes on.
    static void ExpectPeerReadsAll(const std::string& file)
    {
        Store s(file);
        ASSERT_NE(s.h, nullptr) << file;
        EXPECT_EQ(PeerRead(file).counts, s.Count()) << file;
    }
    // Uses dir of the base class, which is constructed before this member.
    std::string path = dir.file("out.dxf");
};

} // namespace

TEST_F(DxfExport, LinetypeTableAndTheDefault)
{
    struct Case
    {
        const char* what;
        bool solidLine; // a "Solid line" linetype in the drawing
        bool dashed;
        std::vector<std::string> expected;
    };
    // The names are in table order. A solid linetype in the drawing serves as the default; without
    // one, Continuous is added behind the drawing's own entries. In these cases the default is
    // therefore the last entry.
    const std::vector<Case> cases = {
        {"only Solid line", true, false, {"Solid line"}},
        {"no linetype", false, false, {"Continuous"}},
        {"dashed only", false, true, {"Dash", "Continuous"}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        CGVKCurves c;
        // Clears what a new object may bring along, so that the case alone decides the table.
        c.GetLinetypes()->RemoveAll();
        if (k.dashed)
        {
            auto d = Dashed("Dash");
            c.GetLinetypes()->AddOwned(d);
        }
        if (k.solidLine)
        {
            auto s = Solid("Solid line");
            c.GetLinetypes()->AddOwned(s);
        }
        AddLine(c, 0, 0, 10, 0);
        ASSERT_TRUE(Export(c));
        Store s(path);
        std::vector<std::string> names;
        for (const DXF_LTYPE& t : s.Table<DXF_LTYPE>(DXF_TABLE_LTYPE))
            names.push_back(t.name);
        EXPECT_EQ(names, k.expected);
        const auto lts = s.Table<DXF_LTYPE>(DXF_TABLE_LTYPE);
        // The layer takes the default: the solid one.
        const auto layers = s.Table<DXF_LAYER>(DXF_TABLE_LAYER);
        ASSERT_FALSE(layers.empty());
        EXPECT_EQ(layers[0].ltypeId, lts.back().id);
        if (k.dashed)
        {
            // The zero-length entry that Dashed puts first is not among the elements: only 5 and
            // -2 are left.
            EXPECT_EQ(lts[0].count, 2);
            EXPECT_DOUBLE_EQ(lts[0].elements[0], 5);
            EXPECT_DOUBLE_EQ(lts[0].elements[1], -2) << "a gap is negative";
        }
    }
}

TEST_F(DxfExport, LayerNamesAreCleanedInTheFileOnly)
{
    struct Case
    {
        std::vector<std::string> layers;
        std::vector<std::string> inFile;
    };
    const std::string longName(600, 'L');
    // In the second case the cleaned A/B*C would take the name that the other layer already has by
    // itself, so the changed one gets the suffix _1 and the unchanged one keeps its name. The last
    // case cuts 600 characters down to 255.
    const std::vector<Case> cases = {
        {{"A/B*C"}, {"A_B-C"}},
        {{"A/B*C", "A_B-C"}, {"A_B-C_1", "A_B-C"}},
        {{"x:y;z?w=v`u\"t<s>r\\q|p"}, {"x_y_z_w_v_u_t_s_r_q-p"}},
        {{"tab\there", "nl\nthere"}, {"tab_here", "nl_there"}},
        {{longName}, {std::string(255, 'L')}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.layers.front());
        CGVKCurves c;
        // With the list emptied, the layers added below start at index 0, so the loop index also
        // serves as the layer index.
        c.GetLayers()->RemoveAll();
        for (const std::string& n : k.layers)
            ASSERT_GE(c.GetLayers()->Add(CCadLayer(CString(n.c_str())), FALSE), 0);
        // One line for each layer, in layer order, so that line i in the file can be checked
        // against name i.
        for (size_t i = 0; i < k.layers.size(); ++i)
            AddLine(c, 0, double(i), 10, double(i))->SetLayer(static_cast<short>(i));
        ASSERT_TRUE(Export(c));
        Store s(path);
        std::vector<std::string> names;
        for (const DXF_LAYER& l : s.Table<DXF_LAYER>(DXF_TABLE_LAYER))
            names.push_back(l.name);
        // The table may have made its layer "0" behind them.
        ASSERT_GE(names.size(), k.inFile.size());
        names.resize(k.inFile.size());
        EXPECT_EQ(names, k.inFile);
        const auto lines = s.Entities(nullptr);
        ASSERT_EQ(lines.size(), k.inFile.size());
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].layer, k.inFile[i]) << "each line on its layer";
        // The drawing keeps its own names.
        for (size_t i = 0; i < k.layers.size(); ++i)
            EXPECT_EQ(c.GetLayers()->GetAt(int(i))->name, CString(k.layers[i].c_str()));
        // A lookup by the original name would fail if the export had renamed the layer, even for a
        // while, and left the index behind.
        EXPECT_GE(c.GetLayers()->FindByName(CString(k.layers.front().c_str())), 0) << "name index intact";
    }
}

TEST_F(DxfExport, EmptyLayerNameGetsItsPlaceholder)
{
    CGVKCurves c;
    ASSERT_GE(c.GetLayers()->Add(CCadLayer("Gone"), FALSE), 0);
    // Index 0 is the layer a new drawing starts with, so the added one is 1. Its name is emptied
    // afterwards, on the stored layer itself.
    c.GetLayers()->GetAt(1)->name.Empty();
    AddLine(c, 0, 0, 1, 0)->SetLayer(1);
    ASSERT_TRUE(Export(c));
    Store s(path);
    const auto layers = s.Table<DXF_LAYER>(DXF_TABLE_LAYER);
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_STREQ(layers[1].name, "FromTarnel_Unnamed_1");
}

TEST_F(DxfExport, BlockNamesFlagsAndInserts)
{
    CGVKCurves c;
    // One name with a character that has to be replaced and one with a leading asterisk. The
    // asterisk stays in a block name and sets the flag to 1, while in a layer name it turns into a
    // dash.
    for (const char* name : {"pipe.fit", "*X"})
    {
        CCadBlock* def = c.GetBlocks()->AddNew(&c, CString(name));
        ASSERT_NE(def, nullptr);
        AddLine(*def->objects, 0, 0, 5, 5);
    }
    CCadObject* insert = c.AddNew();
    // The angle goes in as radians and is written in degrees: pi / 2 is expected as 90.
    insert->SetBlockInsert(*c.GetBlocks()->Find("pipe.fit"), &c, V(100, 50), V(0, 0), 2, 3,
                           std::numbers::pi / 2);
    ASSERT_TRUE(Export(c));
    Store s(path);
    std::map<std::string, int> flags;
    for (const DXF_BLOCK& b : s.Blocks())
        flags[b.name] = b.flags;
    // Checked before the flags are read, because operator[] would add a missing name with the
    // value 0 and the pipe_fit check would pass without the block.
    ASSERT_TRUE(flags.count("pipe_fit"));
    ASSERT_TRUE(flags.count("*X"));
    EXPECT_EQ(flags["pipe_fit"], 0);
    EXPECT_EQ(flags["*X"], 1);
    EXPECT_EQ(CountKind(s.Entities("pipe_fit"), DXF_LINE), 1);
    const auto main = s.Entities(nullptr);
    ASSERT_EQ(main.size(), 1u);
    ASSERT_EQ(main[0].head.kind, DXF_INSERT);
    const DXF_INSERT_DATA& d = main[0].data->insert;
    // The insert must carry the cleaned name too, or it would refer to a block the file does not
    // have.
    EXPECT_STREQ(d.blockName, "pipe_fit");
    EXPECT_NEAR(d.insert.x, 100, 1e-9);
    EXPECT_NEAR(d.insert.y, 50, 1e-9);
    EXPECT_NEAR(d.scale[0], 2, 1e-9);
    EXPECT_NEAR(d.scale[1], 3, 1e-9);
    EXPECT_NEAR(d.rotation, 90, 1e-9);
    EXPECT_EQ(c.GetBlocks()->Find("pipe.fit")->name, CString("pipe.fit")) << "the drawing keeps the name";
}

TEST_F(DxfExport, DashedLineBecomesAStrokeBlock)
{
    CGVKCurves c;
    auto d = Dashed("Dash");
    const int index = c.GetLinetypes()->AddOwned(d);
    ASSERT_GE(index, 0);
    AddLine(c, 0, 0, 30, 0)->linetype = static_cast<short>(index);
    ASSERT_TRUE(Export(c));
    Store s(path);
    const auto main = s.Entities(nullptr);
    ASSERT_EQ(main.size(), 1u);
    ASSERT_EQ(main[0].head.kind, DXF_INSERT);
    EXPECT_STREQ(main[0].data->insert.blockName, "*B");
    const auto dashes = s.Entities("*B");
    EXPECT_EQ(CountKind(dashes, DXF_LINE), int(dashes.size()));
    // One repeat takes 7 units, so 30 units hold four full repeats (28) and the start of a fifth
    // dash; the bound asks for the four only.
    EXPECT_GE(dashes.size(), 4u) << "30 units of 5 on, 2 off";
    // A dash with the patterned linetype would be broken up once more by the program that reads
    // the file.
    for (const auto& e : dashes)
        EXPECT_EQ(e.head.ltypeId, 0) << "the dashes are the pattern";
}

TEST_F(DxfExport, RegionsBecomeNumberedBlocks)
{
    CGVKCurves c;
    AddRegion(c, 0, 0);
    AddRegion(c, 20, 0);
    ASSERT_TRUE(Export(c));
    Store s(path);
    const auto main = s.Entities(nullptr);
    ASSERT_EQ(main.size(), 2u);
    // The first region takes the bare name and the next one a number, so each insert finds its own
    // outline.
    EXPECT_STREQ(main[0].data->insert.blockName, "*R");
    EXPECT_STREQ(main[1].data->insert.blockName, "*R1");
    EXPECT_EQ(CountKind(s.Entities("*R"), DXF_POLYLINE), 1);
    EXPECT_EQ(CountKind(s.Entities("*R1"), DXF_POLYLINE), 1);
}

// Rounded corners (a smart shape, as a rounded former's outline) go out as one polyline
// through the rounded outline; the outline the writer builds for it is its own and is
// freed (the sanitizer build fails the run on a leak).
TEST_F(DxfExport, SmartShapeGoesOutAsItsRoundedOutline)
{
    CGVKCurves c;
    // Radius 0 keeps the corners square and 3 rounds them; both have to come out as a single
    // polyline.
    for (double radius : {0.0, 3.0})
    {
        CCadSmartShapeData shape;
        shape.corners.AddVertex(0, 0, 1);
        shape.corners.AddVertex(10, 0, 1);
        shape.corners.AddVertex(10, 10, 1);
        shape.corners.AddVertex(0, 10, 1);
        for (int i = 0; i < 4; ++i)
            shape.radiusX[i] = shape.radiusY[i] = radius;
        shape.symmetric = 1;
        shape.mode01 = shape.mode23 = 1;
        CCadObject o;
        o.SetSmartShape(shape);
        // The derived curve is dropped here and again on the copy, since the copy is the object
        // the export sees. The writer then has to build the outline itself.
        o.derivedCurve.reset();
        c.AddCopy(&o, nullptr, kCurrentLayer);
        c.GetAt(c.GetSize() - 1)->derivedCurve.reset();
    }
    ASSERT_TRUE(Export(c));
    Store s(path);
    const auto main = s.Entities(nullptr);
    ASSERT_EQ(main.size(), 2u);
    EXPECT_EQ(CountKind(main, DXF_POLYLINE), 2);
    EXPECT_EQ(PeerRead(path).counts[""]["POLYLINE"], 2);
}

TEST_F(DxfExport, TextHeightAndAlignment)
{
    CGVKCurves c;
    c.AddNew()->SetText("Hello", V(3, 4), std::numbers::pi / 6, 0, 2, 6, Style(6));
    ASSERT_TRUE(Export(c));
    Store s(path);
    const auto main = s.Entities(nullptr);
    ASSERT_EQ(main.size(), 1u);
    const DXF_TEXT_DATA& t = main[0].data->text;
    // The import multiplies heights by 1.2, so the export divides: 6 / 1.2 = 5.
    EXPECT_NEAR(t.height, 5, 1e-9) << "the import's factor undone";
    EXPECT_EQ(t.align, 0) << "left baseline: DXF's aligned would need a second point";
    // pi / 6 radians are 30 degrees.
    EXPECT_NEAR(t.rotation, 30, 1e-9);
    EXPECT_NEAR(t.insert.x, 3, 1e-9);
    EXPECT_NEAR(t.insert.y, 4, 1e-9);
    EXPECT_STREQ(t.text, "Hello");
}

TEST(DxfTextAlignment, EveryCode)
{
    // Codes outside the known range, here -1 and 16, give 0, the same as codes 0, 1, 2 and 6.
    const std::vector<std::pair<int, int>> table = {
        {0, 0},      {1, 0},      {2, 0},      {3, 1},      {4, 4},      {5, 2},
        {6, 0},      {7, 0x300},  {8, 0x301},  {9, 0x302},  {10, 0x200}, {11, 0x201},
        {12, 0x202}, {13, 0x100}, {14, 0x101}, {15, 0x102}, {16, 0},     {-1, 0}};
    for (const auto& [code, dxf] : table)
        EXPECT_EQ(DxfTextAlignmentCode(code), dxf) << code;
}

TEST_F(DxfExport, CamHeightsGiveThreeDimensionalEntities)
{
    CGVKCurves c;
    CCadObject* point = c.AddNew();
    CCadPointParams pp;
    pp.x = 5;
    pp.y = 6;
    point->SetPointObject(pp);
    CCadObject* arc = c.AddNew();
    arc->type = CAD_OBJ_ARC;
    arc->SetArc(GeoPoint{0, 0}, 10, 0, std::numbers::pi / 2, 1);
    CCadObject* line = c.AddNew();
    line->type = CAD_OBJ_LINE;
    line->SetLineSegment(0, 0, 10, 0);
    // The same two heights, 0 and -3, go on a point, an arc and a line, to show what each kind
    // makes of them.
    for (CCadObject* o : {point, arc, line})
    {
        CCadObjectCam* cam = o->GetCamAttributes(TRUE);
        cam->MoveZ1 = 0;
        cam->MoveZ2 = -3;
        cam->MoveSet = 1;
    }
    ASSERT_TRUE(Export(c));
    Store s(path);
    const auto main = s.Entities(nullptr);
    ASSERT_EQ(main.size(), 3u) << "the arc with heights is written too";
    // A point with heights becomes an upright line at (5,6) that runs from the first height to the
    // second.
    ASSERT_EQ(main[0].head.kind, DXF_LINE);
    const DXF_LINE_DATA& l = main[0].data->line;
    EXPECT_NEAR(l.start.x, 5, 1e-9);
    EXPECT_NEAR(l.end.y, 6, 1e-9);
    EXPECT_NEAR(l.start.z, 0, 1e-9);
    EXPECT_NEAR(l.end.z, -3, 1e-9);
    ASSERT_EQ(main[1].head.kind, DXF_POLYLINE);
    const DXF_POLYLINE_DATA& p = main[1].data->polyline;
    // The arc lies flat at the second height, MoveZ2, with its elevation and vertices agreeing.
    EXPECT_NEAR(p.elevation, -3, 1e-9);
    ASSERT_EQ(p.count, 2);
    // The store holds the last vertex first.
    EXPECT_NEAR(p.vertices[1].bulge, std::tan(std::numbers::pi / 8), 1e-6) << "six decimals";
    EXPECT_NEAR(p.vertices[0].z, -3, 1e-9);
    ASSERT_EQ(main[2].head.kind, DXF_LINE);
    EXPECT_NEAR(main[2].data->line.end.z, -3, 1e-9);
}

class DxfExportDims : public DxfExport
{
protected:
    void SetUp() override
    {
        // The base set-up comes first; the style below is then the common one for the dimension
        // tests.
        DxfExport::SetUp();
        style.name = "Standard";
        // This size comes back as the scale of the arrowhead inserts.
        style.arrowSize = 2.5f;
        style.textHeight = 2.5f;
        // Arrow 0 is the one that goes out as the block _CLOSEDFILLED, which the tests below look
        // for by name.
        style.arrow1 = style.arrow2 = 0;
    }
    CDimStyle style;
};

TEST_F(DxfExportDims, WithoutTheArrowFileTheExportGoesOnWithoutArrowheads)
{
    CGVKCurves c;
    AddLinearDim(c, style);
    // The folder does not exist, so the arrow file cannot be opened; the export must still succeed
    // and stay silent.
    ASSERT_TRUE(Export(c, dir.file("missing/DimArrows.dxf").c_str()));
    EXPECT_TRUE(messages.empty()) << messages.front();
    Store s(path);
    const auto main = s.Entities(nullptr);
    ASSERT_EQ(CountKind(main, DXF_DIMENSION), 1);
    const DXF_DIMENSION_DATA& d = main[0].data->dimension;
    // rfind with position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(std::string(d.blockName).rfind("*B", 0), 0u) << "named after the block of its parts";
    // The dimension's parts would hold two more inserts if the arrowheads had been written.
    EXPECT_EQ(CountKind(s.Entities(d.blockName), DXF_INSERT), 1) << "only its text block, no arrowhead";
    for (const DXF_BLOCK& b : s.Blocks())
        EXPECT_NE(std::string(b.name), "_CLOSEDFILLED");
}

TEST_F(DxfExportDims, DimensionInsideABlockKeepsItsArrowheads)
{
    CGVKCurves c;
    CCadBlock* def = c.GetBlocks()->AddNew(&c, "dims");
    AddLinearDim(*def->objects, style);
    AddLinearDim(c, style);
    ASSERT_TRUE(Export(c));
    Store s(path);
    int arrowInserts = 0, dimensions = 0;
    // Walks the blocks only. The dimension in the main list is therefore not counted, but the
    // block with its parts is, which gives one dimension and 2 * 2 = 4 arrowheads.
    for (const DXF_BLOCK& b : s.Blocks())
        for (const auto& e : s.Entities(b.name))
        {
            dimensions += e.head.kind == DXF_DIMENSION;
            if (e.head.kind == DXF_INSERT && std::string(e.data->insert.blockName) == "_CLOSEDFILLED")
            {
                ++arrowInserts;
                // The scale equals the style's arrow size, so the arrowhead blocks themselves are
                // drawn at unit size.
                EXPECT_NEAR(e.data->insert.scale[0], 2.5, 1e-6);
            }
        }
    EXPECT_EQ(dimensions, 1) << "the dimension of the block";
    EXPECT_EQ(arrowInserts, 4) << "two arrowheads of each dimension";
    // The arrow block has to bring its filled shape along; inserts of an empty block would satisfy
    // the count above.
    EXPECT_GT(CountKind(s.Entities("_CLOSEDFILLED"), DXF_SOLID), 0);
}

TEST_F(DxfExportDims, DimensionPartsAreOnTheDimensionsLayer)
{
    CGVKCurves c;
    const int dims = c.GetLayers()->Add(CCadLayer("Dims"), FALSE);
    // The layer must differ from the first one, or parts that fell back to layer 0 would go
    // unnoticed.
    ASSERT_GT(dims, 0);
    AddLinearDim(c, style)->SetLayer(static_cast<short>(dims));
    ASSERT_TRUE(Export(c));
    Store s(path);
    const auto main = s.Entities(nullptr);
    ASSERT_EQ(main.size(), 1u);
    EXPECT_EQ(main[0].layer, "Dims");
    // The dimension names the block of its drawn parts, and these carry a layer of their own that
    // has to match.
    const auto parts = s.Entities(main[0].data->dimension.blockName);
    ASSERT_FALSE(parts.empty());
    for (const auto& e : parts)
        EXPECT_EQ(e.layer, "Dims") << dxfexport::KindName(e.head.kind);
}

TEST_F(DxfExportDims, DimensionRoundTripKeepsKindAndPoints)
{
    CGVKCurves c;
    AddLinearDim(c, style);
    ASSERT_TRUE(Export(c));
    DxfImportReport report;
    std::unique_ptr<CGVKCurves> back = DxfImportFile(path.c_str(), DxfImportOptions(), &report);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetSize(), 1);
    const CCadLinearDimData* d = GetLinearDimData(*back->GetAt(0));
    ASSERT_NE(d, nullptr);
    // The points come from AddLinearDim: the second is at x = 40, and the dimension line is at the
    // y of the placement, 15.
    EXPECT_NEAR(d->first.x, 0, 1e-6);
    EXPECT_NEAR(d->second.x, 40, 1e-6);
    EXPECT_NEAR(d->lineStart.y, 15, 1e-6);
}

TEST_F(DxfExport, WhatReferencesAndFramesDrawGoesOut)
{
    CGVKCurves c;
    CCadObject* a = c.AddNew();
    a->SetAttribute("TAG", "", "Value 1", 0, 0, 0, 0, 0, V(1, 2), 0, 0, 0, 3.0, Style(3));
    CCadObject* hidden = c.AddNew();
    // Differs from the first attribute in the argument after the text, 1 instead of 0, which hides
    // it.
    hidden->SetAttribute("H", "", "secret", 1, 0, 0, 0, 0, V(1, 2), 0, 0, 0, 3.0, Style(3));
    CDimStyle style;
    CToleranceCells cells;
    cells.symbol[0] = 1;
    cells.tolerance[0][0] = "0.1";
    CCadObject* frame = c.AddNew();
    SetToleranceFrame(*frame, V(10, 10), 0, &cells, &style);
    ASSERT_TRUE(Export(c));
    Store s(path);
    const auto main = s.Entities(nullptr);
    // Three objects go in and two entities come out, the shown attribute first and the frame
    // second.
    ASSERT_EQ(main.size(), 2u) << "the hidden attribute shows nothing";
    ASSERT_EQ(main[0].head.kind, DXF_TEXT);
    // Compared with the function that gives the shown text, not with a literal, so the test
    // follows the display rule if that changes.
    EXPECT_EQ(CString(main[0].data->text.text), GetAttributeDisplayText(*a->GetAttributeData()))
        << "the text the attribute shows";
    ASSERT_EQ(main[1].head.kind, DXF_INSERT);
    EXPECT_FALSE(s.Entities(main[1].data->insert.blockName).empty()) << "the frame's parts";
}

TEST_F(DxfExport, AReferenceGoesOutAsABlockOfWhatItDraws)
{
    // The referenced drawing: one line on its layer "Wing".
    {
        // Saved first, because the host refers to this drawing only by its file name in the same
        // folder.
        CCadDrawing part;
        part.SetCurves("", nullptr);
        const int wing = part.GetCurves()->GetLayers()->Add(CCadLayer("Wing"), FALSE);
        AddLine(*part.GetCurves(), 0, 0, 10, 0)->layer = static_cast<short>(wing);
        ASSERT_TRUE(part.SaveFile(dir.file("part.tn1").c_str(), FALSE));
    }
    {
        CCadDrawing host;
        host.SetCurves("", nullptr);
        CCadObject* o = host.GetCurves()->AddNew();
        o->type = CAD_OBJ_XREF;
        // Only a path and a transform are set here; the line of the referenced drawing is not
        // copied into the host.
        auto data = std::make_unique<CCadXRefData>();
        data->path = "part.tn1";
        data->pathType = 1;
        data->transform.Translate(100, 0);
        o->data = std::move(data);
        ASSERT_TRUE(host.SaveFile(dir.file("host.tn1").c_str(), FALSE));
    }
    CCadDrawing host;
    // The host is read back from disk before the export, so the reference is exported as it stands
    // after loading.
    ASSERT_TRUE(host.LoadFile(dir.file("host.tn1").c_str(), TRUE, TRUE));
    ASSERT_TRUE(Export(*host.GetCurves()));
    Store s(path);
    const auto main = s.Entities(nullptr);
    ASSERT_EQ(main.size(), 1u);
    ASSERT_EQ(main[0].head.kind, DXF_INSERT);
    const auto inside = s.Entities(main[0].data->insert.blockName);
    ASSERT_EQ(inside.size(), 1u);
    ASSERT_EQ(inside[0].head.kind, DXF_LINE);
    // The shift of 100 is already in the block's line, 0 to 10 becoming 100 to 110. The insert
    // therefore stays at x = 0; a shift in both places would move the line twice.
    EXPECT_NEAR(inside[0].data->line.start.x, 100, 1e-9) << "where the reference shows it";
    EXPECT_NEAR(inside[0].data->line.end.x, 110, 1e-9);
    EXPECT_NEAR(main[0].data->insert.insert.x, 0, 1e-9);
}

TEST_F(DxfExport, TextOnAPathGoesOutAsItsCharacters)
{
    CGVKCurves c;
    CCadObject circle;
    circle.SetCircle({0, 0}, 10);
    c.AddNew()->SetPathText("abcd", 2, 0, Style(2), circle);
    ASSERT_TRUE(Export(c));
    Store s(path);
    const auto main = s.Entities(nullptr);
    ASSERT_EQ(main.size(), 1u);
    ASSERT_EQ(main[0].head.kind, DXF_INSERT);
    // Each character is a region of its outline, in a block of its own.
    EXPECT_GE(CountKind(s.Entities(main[0].data->insert.blockName), DXF_INSERT), 4) << "four characters";
}

TEST_F(DxfExport, ObjectsWithoutGeometryAndOddNamesDoNotStopTheExport)
{
    CGVKCurves c;
    // This object and the next two have no geometry and must be left out without failing the
    // export, so only the text and the line remain of five objects.
    c.AddNew(); // empty
    CCadObject* noCurve = c.AddNew();
    noCurve->type = CAD_OBJ_POLYLINE;
    CCadObject* noLine = c.AddNew();
    noLine->type = CAD_OBJ_LINE;
    c.AddNew()->SetText("two\nlines\r", V(0, 0), 0, 0, 0, 5, Style(5));
    // Set on the stored layer. The single control character is replaced, which leaves the name _
    // in the file.
    c.GetLayers()->GetAt(0)->name = "\x01";
    AddLine(c, 0, 0, 1, 1);
    ASSERT_TRUE(Export(c));
    Store s(path);
    const auto main = s.Entities(nullptr);
    ASSERT_EQ(main.size(), 2u);
    // Both the line feed and the carriage return turn into a blank, hence the one at the end.
    EXPECT_STREQ(main[0].data->text.text, "two lines ") << "line breaks go out as blanks";
    EXPECT_EQ(main[1].layer, "_");
}

TEST_F(DxfExport, AFileThatCannotBeWrittenGivesFalseAndKeepsTheOldOne)
{
    CGVKCurves c;
    AddLine(c, 0, 0, 1, 1);
    const std::string folder = dir.file("locked");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string old = folder + "/old.dxf";
    // Known contents, so the test can tell an untouched file from one that was emptied or partly
    // written.
    WriteWholeFile(old, "old bytes");
    {
        ReadOnlyFolder lock(folder);
        // File modes do not stop every user, root for one; the refusal cannot be tested then.
        if (lock.writable())
            GTEST_SKIP() << "the folder stays writable here";
        CCadDC dc;
        EXPECT_FALSE(ExportToDxf(&c, old.c_str(), &dc, kArrows.c_str()));
    }
    // Read after the inner block, where the lock object has gone out of scope.
    EXPECT_TRUE(Saw("Cannot write file")) << "the writer's message";
    EXPECT_EQ(ReadWholeFile(old), "old bytes");
    // A missing folder also gives FALSE, here with a null drawing context.
    EXPECT_FALSE(ExportToDxf(&c, dir.file("no/such/folder/x.dxf").c_str(), nullptr, kArrows.c_str()));
}

TEST_F(DxfExport, TheDrawingsExportAsksForTheFile)
{
    DxfRegisterDrawingSeam();
    struct Case
    {
        bool confirm;
        bool written;
    };
    // The cancelled pass comes first and must leave no file; the target is removed before each
    // pass, so the result belongs to that pass.
    for (const Case k : {Case{false, false}, Case{true, true}})
    {
        SCOPED_TRACE(k.confirm ? "confirmed" : "cancelled");
        CString proposed;
        const std::string target = dir.file("chosen.dxf");
        ::unlink(target.c_str());
        // Stands in for the dialog. The string holds the proposed name on entry and the chosen
        // path on return; the result says whether the user confirmed.
        SetSaveFileChooserHandler(
            [&](CString* p, const CString& filter)
            {
                proposed = *p;
                EXPECT_EQ(filter, CString("DXF file (*.dxf)|*.dxf||"));
                if (k.confirm)
                    *p = target.c_str();
                return k.confirm;
            });
        CCadDrawing d;
        d.SetCurves(CString(), std::make_unique<CGVKCurves>());
        AddLine(*d.GetCurves(), 0, 0, 1, 0);
        EXPECT_EQ(d.ExportDxf(0), k.written ? TRUE : FALSE);
        EXPECT_EQ(proposed, CString("file.dxf"));
        EXPECT_EQ(!ReadWholeFile(target).empty(), k.written);
    }
    // The handler refers to variables of the loop body that no longer exist here, so it must not
    // stay installed for later tests.
    SetSaveFileChooserHandler({});
}

TEST(DxfArrowBlocks, TheInstalledFileIsTheWritersOutput)
{
    TempDir dir;
    ASSERT_TRUE(DxfWriteArrowBlocks(dir.file("DimArrows.dxf").c_str()));
    // Compared byte for byte, so a change in the writer's output also requires the installed file
    // to be written anew with DxfWriteArrowBlocks.
    EXPECT_EQ(ReadWholeFile(dir.file("DimArrows.dxf")), ReadWholeFile(kArrows));
    Store s(kArrows);
    ASSERT_NE(s.h, nullptr);
    EXPECT_EQ(s.Blocks().size(), 20u);
    // Checks the installed file itself with both readers, as the exports take their arrowheads
    // from it.
    EXPECT_EQ(dxfexport::PeerRead(kArrows).counts, s.Count());
}
