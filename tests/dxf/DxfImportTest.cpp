// DXF stores and files into drawing containers.
#include "dxf/DxfImport.h"

#include "core/VertexList.h"
#include "dimensions/DimData.h"
#include "dimensions/DimKinds.h"
#include "drawing/CadBlockInsert.h"
#include "drawing/CadBlocks.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadTextData.h"
#include "drawing/GVKCurves.h"
#include "dxf/DxfFile.h"
#include "geokernel/GeoTolerance.h"
#include "platform/ui/MessageBox.h"
#include "styles/DimStyle.h"
#include "styles/LineType.h"
#include "styles/TextStyle.h"
#include "tests/support/CadTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>

namespace
{

// Owns one DXF store for the length of a scope: the member initialiser creates the handle and the
// destructor destroys it, also when a failed ASSERT leaves the test early. Hand on s.h and keep
// the Store itself where it is, since a copy of it would destroy the same handle a second time.
struct Store
{
    HDXF h = DxfCreateDrawing();
    ~Store() { DxfDestroyDrawing(h); }
};

// Gives the tests an entity header that changes nothing by itself. The memset clears every field,
// so layerId 0, paperSpace 0 and thickness 0 come from it; then the fields whose neutral value is
// not zero are set. A lineweight of -1 stands for none given, a line type scale of 0 would be no
// scale at all, and an extrusion of (0,0,1) keeps the entity unmirrored.
DXF_ENTITY Head(int16_t kind, int16_t color = DXF_COLOR_BYLAYER)
{
    DXF_ENTITY e;
    std::memset(&e, 0, sizeof e);
    e.kind = kind;
    e.color = color;
    e.ltscale = 1.0;
    e.lineweight = -1;
    e.extrusion[2] = 1.0;
    return e;
}

// Block 0 puts the line among the entities that DxfImportEntities turns into the drawing's own
// objects; an id from DxfAddBlock puts it into that block's definition instead. The header comes
// by value, so a caller can alter one field of Head() and pass the result.
int32_t AddLine(HDXF h, int32_t block, double x1, double y1, double x2, double y2,
                DXF_ENTITY head = Head(DXF_LINE))
{
    DXF_LINE_DATA d{{x1, y1, 0}, {x2, y2, 0}};
    return DxfAddEntity(h, block, &head, &d);
}

// Fixture for the tests that build drawings. The pure decoding tests use plain TEST under other
// suite names, because GoogleTest does not allow TEST and TEST_F to share one suite name.
class DxfImport : public CadTest
{
};

// The codes begin with two percent signs: %%c, %%d and %%p become one character each, %%u is a
// switch that leaves no text, and %%% is a single percent sign. An unfinished code at the end
// ("abc%%") and a lone percent ("5%x") must come through unchanged.
TEST(DxfControlCodes, DecodeToTheirDisplayCharacters)
{
    const struct
    {
        const char* in;
        // A std::string, so that the digits after a symbol can be appended. Written in one
        // literal, "\x9825" would be read as a single hexadecimal escape, because such an escape
        // takes in every hexadecimal digit that follows.
        std::string out;
    } rows[] = {
        {"%%c25", std::string("\xC3\x98") + "25"},
        {"10%%%", "10%"},
        {"abc%%", "abc%%"},
        {"%%uA%%u", "A"},
        {"%%d45", std::string("\xC2\xB0") + "45"},
        {"%%p1", std::string("\xC2\xB1") + "1"},
        {"5%x", "5%x"},
        {"", ""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(DxfDecodeControlCodes(r.in), r.out) << r.in;
}

// Codes with a value, such as \f, \C and \H, are dropped up to and including their semicolon,
// while \L and \l are dropped as a letter alone. Braces vanish and \P starts a new line, so a
// closing \P yields an empty last line. An escaped backslash must be consumed as a pair: in a\\P
// the P is then ordinary text and no break. A stacked \S1^2; is shown as 1/2, which after a 1
// reads 11/2.
TEST(DxfMText, EveryParagraphKeptWithCodesRemoved)
{
    using L = std::vector<std::string>;
    const struct
    {
        const char* in;
        L out;
    } rows[] = {
        {"{\\fArial|b0;word}\\Psecond", L{"word", "second"}},
        {"word \\C1;second", L{"word second"}},
        {"one\\Ptwo\\Pthree", L{"one", "two", "three"}},
        {"end\\P", L{"end", ""}},
        {"a\\\\P", L{"a\\P"}},
        {"\\H2.5x;big \\Lunder\\l", L{"big under"}},
        {"1\\S1^2;", L{"11/2"}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(DxfSplitMTextLines(r.in), r.out) << r.in;
}

// "\U+XXXX" escapes, as R2000 files carry texts beyond ASCII: the character in UTF-8, the
// text after it and a paragraph that starts with one kept.
TEST(DxfMText, UnicodeEscapesBecomeTheirCharacters)
{
    using L = std::vector<std::string>;
    // Two escapes that form a surrogate pair make one character: D83D and DE00 give 0x10000 + 0x3D
    // * 0x400 + 0x200 = 0x1F600, four bytes in UTF-8. An escape has no semicolon of its own, so
    // the one in "and more; after" must stay. The literal before "ber" is split because b and e
    // are hexadecimal digits and would join the \x9C escape.
    const struct
    {
        const char* in;
        L out;
    } rows[] = {
        {"\\U+00C4rger", L{"\xC3\x84rger"}},
        {"10\\U+00B0 and more; after", L{"10\xC2\xB0 and more; after"}},
        {"one\\P\\U+00DCber", L{"one", "\xC3\x9C"
                                       "ber"}},
        {"{\\fArial;\\U+2205 12}", L{"\xE2\x88\x85 12"}},
        {"\\U+D83D\\U+DE00!", L{"\xF0\x9F\x98\x80!"}},
        {"a\\\\U+0041", L{"a\\U+0041"}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(DxfSplitMTextLines(r.in), r.out) << r.in;
    // Hexadecimal digits are accepted in either case, as 00e4 shows.
    EXPECT_EQ(DxfDecodeUnicodeEscapes("L\\U+00e4nge \\U+00B1 1"), "L\xC3\xA4nge \xC2\xB1 1");
    // Escapes that name no usable character stay as written: G is no hexadecimal digit, DC00 is
    // the second half of a pair without its first, and 0000 would be the character that ends a C
    // string.
    EXPECT_EQ(DxfDecodeUnicodeEscapes("\\U+00G1 \\U+DC00 \\U+0000"), "\\U+00G1 \\U+DC00 \\U+0000");
}

// The low three bits select the kind and the higher bits are flags that must not disturb it. For
// example 33 is 32 + 1 and gives the same as 1, 102 is 64 + 32 + 6 and is an ordinate dimension,
// and 163 is 128 + 32 + 3 and is a diameter. Types 2 and 7 are expected to give object type 0,
// which means no dimension object.
TEST(DxfDimensionKinds, ChosenFromTheLowBitsOfTheType)
{
    const struct
    {
        int type;
        double rotation;
        // For linear dimensions, subkind 1 is a rotation of 0 or 180 degrees, 2 is 90, -90 or 270,
        // 4 is any other angle in the table and 3 is type 1, whatever the flag 32. An angle of
        // 1e-5 degrees already counts as oblique, so the comparison with the axes must be tighter
        // than that. Datum is 1 for an ordinate with bit 64 set and 2 without it.
        int object, subkind, datum, diameter;
    } rows[] = {
        {0, 90, CAD_OBJ_DIM_LINEAR, 2, 0, 0},
        {0, 0, CAD_OBJ_DIM_LINEAR, 1, 0, 0},
        {0, 180, CAD_OBJ_DIM_LINEAR, 1, 0, 0},
        {0, -90, CAD_OBJ_DIM_LINEAR, 2, 0, 0},
        {0, 270, CAD_OBJ_DIM_LINEAR, 2, 0, 0},
        {0, 45, CAD_OBJ_DIM_LINEAR, 4, 0, 0},
        {0, 1e-5, CAD_OBJ_DIM_LINEAR, 4, 0, 0},
        {1, 0, CAD_OBJ_DIM_LINEAR, 3, 0, 0},
        {33, 0, CAD_OBJ_DIM_LINEAR, 3, 0, 0},
        {32, 0, CAD_OBJ_DIM_LINEAR, 1, 0, 0},
        {5, 0, CAD_OBJ_DIM_ANGULAR, 0, 0, 0},
        {6, 0, CAD_OBJ_DIM_ORDINATE, 0, 2, 0},
        {70, 0, CAD_OBJ_DIM_ORDINATE, 0, 1, 0},
        {102, 0, CAD_OBJ_DIM_ORDINATE, 0, 1, 0},
        {131, 0, CAD_OBJ_DIM_RADIAL, 0, 0, 1},
        {163, 0, CAD_OBJ_DIM_RADIAL, 0, 0, 1},
        {132, 0, CAD_OBJ_DIM_RADIAL, 0, 0, 0},
        {2, 0, 0, 0, 0, 0},
        {7, 0, 0, 0, 0, 0},
    };
    for (const auto& r : rows)
    {
        const DxfDimensionKind k = DxfDimensionKindOf(r.type, r.rotation);
        EXPECT_EQ(k.objectType, r.object) << r.type;
        EXPECT_EQ(k.subkind, r.subkind) << r.type;
        EXPECT_EQ(k.datumKind, r.datum) << r.type;
        EXPECT_EQ(k.diameter, r.diameter) << r.type;
    }
    DXF_DIMENSION_DATA d{};
    // For a diameter the two points lie at opposite ends, so the centre is their middle: ((10 -
    // 10) / 2, (0 + 4) / 2) = (0, 2). For a radius the first point is itself the centre, hence x =
    // 10 in the second call.
    d.defPt = {10, 0, 0};
    d.pt[2] = {-10, 4, 0};
    double x, y;
    DxfRadialCentre(d, true, &x, &y);
    EXPECT_DOUBLE_EQ(x, 0.0);
    EXPECT_DOUBLE_EQ(y, 2.0);
    DxfRadialCentre(d, false, &x, &y);
    EXPECT_DOUBLE_EQ(x, 10.0);
}

// Takes one entry of each table through the store into a drawing. The order of the import calls
// matters: layers refer to line types and dimension styles refer to text styles, so the table
// referred to is filled first. The closing TRUE asks for the drawing's table to be replaced, in
// contrast to the FALSE of the next test.
TEST_F(DxfImport, TablesBecomeTheDrawingsTables)
{
    Store s;
    DXF_LTYPE lt{};
    std::strcpy(lt.name, "DASHDOT");
    lt.count = 3;
    // The sign carries the meaning: a positive element is a dash, a negative one a gap and zero a
    // dot.
    lt.elements[0] = 0.5;
    lt.elements[1] = -0.25;
    lt.elements[2] = 0.0;
    const int32_t ltId = DxfAddTableEntry(s.h, DXF_TABLE_LTYPE, &lt);
    ASSERT_NE(ltId, 0);
    DXF_STYLE st{};
    std::strcpy(st.name, "Fixed");
    std::strcpy(st.font, "name.ext");
    st.height = 2.0;
    // A width of zero is what a record without a usable width holds; the import has to make it a
    // factor of 1, or texts in this style would have no width.
    st.width = 0.0;
    ASSERT_NE(DxfAddTableEntry(s.h, DXF_TABLE_STYLE, &st), 0);
    auto ds = std::make_unique<DXF_DIMSTYLE>();
    std::memset(ds.get(), 0, sizeof *ds);
    std::strcpy(ds->name, "Dims");
    ds->dimclrd = 256;
    ds->reals[1] = 3.5; // group 41
    ASSERT_NE(DxfAddTableEntry(s.h, DXF_TABLE_DIMSTYLE, ds.get()), 0) << "kept without a text style";
    DXF_LAYER la{};
    std::strcpy(la.name, "Walls");
    la.color = 3;
    la.on = 1;
    // The layer refers to its line type by the id in the store. In the drawing the reference
    // becomes an index into the line type table, which is why the check further down compares it
    // with FindIndex.
    la.ltypeId = ltId;
    la.lineweight = 35;
    ASSERT_NE(DxfAddTableEntry(s.h, DXF_TABLE_LAYER, &la), 0);

    CGVKCurves c;
    double ltscale = 0;
    DxfImportLinetypes(s.h, c.GetLinetypes(), &ltscale, TRUE);
    const CLineType* t = c.GetLinetypes()->Find("DASHDOT");
    ASSERT_NE(t, nullptr);
    // Three elements become four entries, because the drawing's pattern opens with an entry of
    // length 0 and flag 0. Each later entry holds the absolute length, with flag 1 for pen down:
    // 0.5 is (0.5, 1), -0.25 is (0.25, 0) and the dot is (0, 1).
    ASSERT_EQ(t->dashes.GetSize(), 4);
    const double lengths[] = {0, 0.5, 0.25, 0};
    const int pen[] = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_DOUBLE_EQ(t->dashes[i]->x, lengths[i]) << i;
        EXPECT_EQ(t->dashes[i]->flag, pen[i]) << i;
    }
    DxfImportTextStyles(s.h, c.GetTextStyles(), TRUE);
    // Must come before the dimension styles. "Dims" names no text style and is expected to take
    // "Standard", and the check of its name below uses the result of Find("Standard") without
    // testing it for null.
    c.GetTextStyles()->EnsureStandard();
    const CTextStyle* ts = c.GetTextStyles()->Find("Fixed");
    ASSERT_NE(ts, nullptr);
    // The font of the record is a file name, and the drawing keeps it without the extension.
    EXPECT_EQ(ts->fontName, CString("name"));
    EXPECT_FLOAT_EQ(ts->height, 3.0f);
    EXPECT_FLOAT_EQ(ts->widthFactor, 1.0f);
    DxfImportDimStyles(s.h, c.GetDimStyles(), c.GetTextStyles(), TRUE);
    const CDimStyle* d = c.GetDimStyles()->Find("Dims");
    ASSERT_NE(d, nullptr);
    // DXF colour 256 means by layer, which the drawing writes as -1. Colour by block is -2, as the
    // block test further down expects.
    EXPECT_EQ(d->dimLineColor, -1);
    EXPECT_FLOAT_EQ(d->arrowSize, 3.5f);
    EXPECT_EQ(d->textStyle.name, c.GetTextStyles()->Find("Standard")->name);
    DxfImportLayers(s.h, c.GetLinetypes(), c.GetLayers(), TRUE);
    CCadLayer* w = c.GetLayers()->FindRecordByName("Walls");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->color, 3);
    EXPECT_EQ(w->lineweight, 35);
    EXPECT_EQ(w->linetype, c.GetLinetypes()->FindIndex("DASHDOT"));
    // The store was given no layer "0", yet the drawing must have one after its layers were
    // replaced.
    EXPECT_NE(c.GetLayers()->FindRecordByName("0"), nullptr);
}

// Without replacement a layer of the store is matched by name, ignoring case: "A" finds the
// drawing's "a" and overwrites its colour and on state, and just "B" is added. The size therefore
// grows by one and not by two.
TEST_F(DxfImport, LayersWithoutReplaceAreUpdatedInPlace)
{
    Store s;
    DXF_LAYER la{};
    std::strcpy(la.name, "A");
    la.color = 5;
    la.on = 0;
    DxfAddTableEntry(s.h, DXF_TABLE_LAYER, &la);
    std::strcpy(la.name, "B");
    DxfAddTableEntry(s.h, DXF_TABLE_LAYER, &la);
    CGVKCurves c;
    // The layer is in the drawing before the import and differs from the stored name in case
    // alone. A match that minded case would add both layers and fail the size check.
    c.GetLayers()->Add(CCadLayer("a"), FALSE);
    const int before = c.GetLayers()->GetSize();
    DxfImportLayers(s.h, c.GetLinetypes(), c.GetLayers(), FALSE);
    EXPECT_EQ(c.GetLayers()->GetSize(), before + 1);
    EXPECT_EQ(c.GetLayers()->FindRecordByName("A")->color, 5);
    EXPECT_EQ(c.GetLayers()->FindRecordByName("A")->on, 0);
}

// Seven entities go in and six objects come out. The first line, 5e-8 long, is below the length
// the import keeps and is counted as skipped, while the second, 0.001 long, stays. Objects follow
// the order of the entities, so the indices below depend on the order of the calls here.
TEST_F(DxfImport, EntitiesOfTheBuiltKinds)
{
    Store s;
    AddLine(s.h, 0, 0, 0, 0, 0.00000005);
    AddLine(s.h, 0, 0, 0, 0, 0.001);
    auto arc = Head(DXF_ARC);
    // Angles are in degrees and run counterclockwise, so 350 to 10 passes through 0 and sweeps 20
    // degrees, not 340. At radius 2 the length is 2 * 20 * pi / 180, about 0.698.
    DXF_ARC_DATA a{{0, 0, 0}, 2.0, 350, 10};
    DxfAddEntity(s.h, 0, &arc, &a);
    auto circle = Head(DXF_CIRCLE);
    DXF_CIRCLE_DATA ci{{5, 5, 0}, 1.0};
    DxfAddEntity(s.h, 0, &circle, &ci);
    auto pt = Head(DXF_POINT);
    DXF_POINT_DATA p{{7, 8, 0}};
    DxfAddEntity(s.h, 0, &pt, &p);
    auto el = Head(DXF_ELLIPSE);
    // Centre, end of the major axis relative to the centre, ratio of the axes, then start and end
    // parameters in radians. A range of 2 pi gives a full ellipse; the same record cut to pi below
    // gives an elliptical arc.
    DXF_ELLIPSE_DATA e{{0, 0, 0}, {4, 0, 0}, 0.5, 0, 2 * std::numbers::pi};
    DxfAddEntity(s.h, 0, &el, &e);
    e.end = std::numbers::pi;
    DxfAddEntity(s.h, 0, &el, &e);
    CGVKCurves c;
    DxfImportReport report;
    ASSERT_TRUE(DxfImportEntities(s.h, &c, {}, &report));
    ASSERT_EQ(c.GetSize(), 6);
    EXPECT_EQ(c.GetAt(0)->type, CAD_OBJ_LINE);
    EXPECT_EQ(c.GetAt(1)->type, CAD_OBJ_ARC);
    EXPECT_NEAR(c.GetAt(1)->GetLength(), 2.0 * 20 * std::numbers::pi / 180, 1e-9);
    GeoPoint mid;
    ASSERT_TRUE(c.GetAt(1)->GetEndPoint(0, &mid));
    // The arc must start where the record does. atan2 answers between -180 and 180, so the start
    // angle of 350 shows as -10.
    EXPECT_NEAR(std::atan2(mid.y, mid.x) * 180 / std::numbers::pi, -10, 1e-9);
    EXPECT_EQ(c.GetAt(2)->type, CAD_OBJ_CIRCLE);
    EXPECT_EQ(c.GetAt(3)->type, CAD_OBJ_POINT);
    EXPECT_EQ(c.GetAt(4)->type, CAD_OBJ_ELLIPSE);
    EXPECT_EQ(c.GetAt(5)->type, CAD_OBJ_ELLIPTICAL_ARC);
    EXPECT_EQ(report.converted, 6);
    EXPECT_EQ(report.skipped, 1);
}

// ARCs of a whole turn become circles; nearly whole ones keep the box of their circle, and
// no such ARC spoils the drawing's extents.
TEST_F(DxfImport, ArcsOfAWholeTurnAndNearlyWholeOnes)
{
    // What counts is the difference of the angles, taken in whole turns: 350 to -10 and 0 to 720
    // are circles, and so is a sweep that falls short of 360 by 1e-10. A sweep of 359.75 (17 to
    // 376.75) is still an arc, and so is 200 to 199.5, which goes almost all the way round.
    const struct
    {
        double start, end;
        int type;
    } rows[] = {
        {0, 360, CAD_OBJ_CIRCLE},   {10, 370, CAD_OBJ_CIRCLE},
        {350, -10, CAD_OBJ_CIRCLE}, {0, 359.9999999999, CAD_OBJ_CIRCLE},
        {0, 720, CAD_OBJ_CIRCLE},   {17, 376.75, CAD_OBJ_ARC},
        {17, 376.9, CAD_OBJ_ARC},   {200, 199.5, CAD_OBJ_ARC},
    };
    for (const auto& r : rows)
    {
        Store s;
        auto head = Head(DXF_ARC);
        DXF_ARC_DATA a{{3, -2, 0}, 10.0, r.start, r.end};
        DxfAddEntity(s.h, 0, &head, &a);
        auto c = DxfImportStore(s.h, {}, nullptr);
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->GetSize(), 1) << r.start << ' ' << r.end;
        EXPECT_EQ(c->GetAt(0)->type, r.type) << r.start << ' ' << r.end;
        // Centre (3,-2) and radius 10 give the box -7 to 13 by -12 to 8. The arcs share it,
        // because their gaps (16.75 to 17, 16.9 to 17 and 199.5 to 200 degrees) contain none of
        // the four axis directions where a circle touches its box. Top and bottom are compared by
        // min and max, so the test does not depend on which of them is the larger.
        const CRectD& e = c->extents;
        EXPECT_NEAR(e.left, -7, 1e-6) << r.start << ' ' << r.end;
        EXPECT_NEAR(e.right, 13, 1e-6) << r.start << ' ' << r.end;
        EXPECT_NEAR(std::min(e.top, e.bottom), -12, 1e-6) << r.start << ' ' << r.end;
        EXPECT_NEAR(std::max(e.top, e.bottom), 8, 1e-6) << r.start << ' ' << r.end;
    }
}

// A thickness above zero wins and is multiplied by 100, so 0.5 gives 50 even beside a lineweight
// of 25. With no thickness the record's lineweight is taken as it is, including the -1 for none
// given.
TEST_F(DxfImport, LineweightFromThicknessAndLineweight)
{
    const struct
    {
        double thickness;
        int16_t lineweight;
        int expected;
    } rows[] = {{0.5, -1, 50}, {0, 25, 25}, {0.5, 25, 50}, {0, -1, -1}};
    for (const auto& r : rows)
    {
        Store s;
        auto h = Head(DXF_LINE);
        h.thickness = r.thickness;
        h.lineweight = r.lineweight;
        AddLine(s.h, 0, 0, 0, 1, 1, h);
        CGVKCurves c;
        DxfImportEntities(s.h, &c, {}, nullptr);
        ASSERT_EQ(c.GetSize(), 1);
        EXPECT_EQ(c.GetAt(0)->lineweight, r.expected) << r.thickness << " " << r.lineweight;
    }
}

TEST_F(DxfImport, PolylineBulgesInFileOrder)
{
    Store s;
    // Stored last first: file order (0,0) (1,0) (1,1) (0,1), bulge 1 on the last.
    DXF_VERTEX v[4] = {{0, 1, 0, 1.0}, {1, 1, 0, 0}, {1, 0, 0, 0.00005}, {0, 0, 0, 0}};
    // The array, its count, then 1 for closed. A bulge belongs to the segment that starts at its
    // vertex and is the tangent of a quarter of the arc's angle, so 1 is a half circle. The
    // 0.00005 at (1,0) must count as straight: as an arc over a chord of 1 it would add 2/3 *
    // 0.00005^2, about 1.7e-9, which is more than the length check allows.
    DXF_POLYLINE_DATA d{v, 4, 1, 0};
    auto h = Head(DXF_POLYLINE);
    DxfAddEntity(s.h, 0, &h, &d);
    CGVKCurves c;
    DxfImportEntities(s.h, &c, {}, nullptr);
    ASSERT_EQ(c.GetSize(), 1);
    CCadObject* o = c.GetAt(0);
    EXPECT_EQ(o->type, CAD_OBJ_POLYLINE);
    // Three straight sides and a closing half circle of diameter 1.
    EXPECT_NEAR(o->GetLength(), 3.0 + std::numbers::pi / 2, 1e-9);
}

// The B-spline of control points, knots and weights by de Boor's rule, for checking.
GeoPoint DeBoor(const std::vector<GeoPoint>& p, const std::vector<double>& w, const std::vector<double>& u,
                int degree, double t)
{
    // Finds the knot interval that holds t. Repeated knots are stepped over because t is at or
    // beyond them, and the first condition stops the search at the last interval with control
    // points, so t at the very end of the range is still evaluated there.
    int span = degree;
    while (span + 1 < int(p.size()) && t >= u[size_t(span) + 1])
        ++span;
    // Each point is carried as (x*w, y*w, w). Interpolating all three and dividing at the end
    // handles rational splines with the same steps as plain ones, for which w is 1 throughout.
    std::vector<std::array<double, 3>> d;
    for (int i = 0; i <= degree; ++i)
    {
        const size_t j = size_t(span - degree + i);
        const double wj = w.empty() ? 1.0 : w[j];
        d.push_back({p[j].x * wj, p[j].y * wj, wj});
    }
    // Every round blends neighbours and leaves one point fewer. The inner loop runs downwards
    // because entry i needs entry i - 1 from the previous round, which an upward loop would
    // already have overwritten.
    for (int r = 1; r <= degree; ++r)
        for (int i = degree; i >= r; --i)
        {
            // The knot of the control point that entry i stands for. Its divisor below spans at
            // least the interval chosen above, since j is at most span and the upper index at
            // least span + 1, so it is not zero as long as that interval has a length.
            const size_t j = size_t(span - degree + i);
            const double a = (t - u[j]) / (u[j + size_t(degree - r) + 1] - u[j]);
            for (int c = 0; c < 3; ++c)
                d[size_t(i)][size_t(c)] = (1 - a) * d[size_t(i) - 1][size_t(c)] + a * d[size_t(i)][size_t(c)];
        }
    return {d[size_t(degree)][0] / d[size_t(degree)][2], d[size_t(degree)][1] / d[size_t(degree)][2]};
}

// Shortest distance from q to the segments of the line. With fewer than two points there is no
// segment and the answer stays 1e300, so an empty result fails the comparison with a tolerance
// instead of passing it. Writing i + 1 < size() also keeps the unsigned size from wrapping on an
// empty line.
double DistanceToPolyline(GeoPoint q, const std::vector<GeoPoint>& line)
{
    double best = 1e300;
    for (size_t i = 0; i + 1 < line.size(); ++i)
    {
        const GeoPoint a = line[i], b = line[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        // The foot of the perpendicular as a fraction of the segment, clamped so that points
        // beyond an end measure to that end. A segment of length zero uses its start point and
        // avoids dividing by zero.
        const double s = l2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(q.x - a.x - s * dx, q.y - a.y - s * dy));
    }
    return best;
}

// SPLINE records with control points become the curve their knots and weights make, within
// the drawing tolerance: every vertex on the curve, the curve never further than the
// tolerance from the polyline, and a clamped spline from its first to its last point.
TEST_F(DxfImport, SplineControlPointsFollowTheirKnots)
{
    using P = std::vector<GeoPoint>;
    using D = std::vector<double>;
    // The second row is the first with its parameters shifted and stretched (0, 0.5, 1 become
    // 50000, 50017, 50034); such a change leaves the curve as it is, so the import must not depend
    // on the size of the parameters. The last row has no knots and is checked against the clamped
    // ones that the import is expected to supply.
    const struct
    {
        const char* name;
        P ctrl;
        D knots, weights;
        // The flags are bits: 8 marks a planar spline and 12 adds 4 for a rational one.
        int degree, flags;
        // The knots the curve is checked with (empty: those of the record).
        D reference;
    } rows[] = {
        {"clamped quadratic", P{{0, 0}, {10, 20}, {30, 20}, {40, 0}}, D{0, 0, 0, 0.5, 1, 1, 1}, D{}, 2, 8,
         D{}},
        {"clamped quadratic, file parameters", P{{0, 0}, {10, 20}, {30, 20}, {40, 0}},
         D{5e4, 5e4, 5e4, 5e4 + 17, 5e4 + 34, 5e4 + 34, 5e4 + 34}, D{}, 2, 8, D{}},
        {"rational cubic, uneven knots", P{{0, 0}, {5, 30}, {20, -10}, {35, 25}, {50, 0}},
         D{0, 0, 0, 0, 0.2, 1, 1, 1, 1}, D{1, 2, 1, 0.5, 1}, 3, 12, D{}},
        {"unclamped cubic", P{{0, 0}, {10, 40}, {30, 40}, {40, 0}, {60, 10}}, D{0, 1, 2, 3, 4, 5, 6, 7, 8},
         D{}, 3, 8, D{}},
        {"cubic without knots", P{{0, 0}, {10, 40}, {30, 40}, {40, 0}}, D{}, D{}, 3, 8,
         D{0, 0, 0, 0, 1, 1, 1, 1}},
    };
    for (const auto& r : rows)
    {
        Store s;
        // The store holds the arrays last first.
        std::vector<DXF_POINT3> ctrl;
        for (auto it = r.ctrl.rbegin(); it != r.ctrl.rend(); ++it)
            ctrl.push_back({it->x, it->y, 0});
        // Knots and weights are reversed like the control points. Turning round just one of the
        // arrays would pair weights with the wrong points or make the knots fall.
        D knots(r.knots.rbegin(), r.knots.rend()), weights(r.weights.rbegin(), r.weights.rend());
        DXF_SPLINE_DATA d{};
        d.ctrl = ctrl.data();
        d.ctrlCount = int32_t(ctrl.size());
        // An absent array is given as a null pointer with count 0, since data() of an empty vector
        // need not be null.
        d.knots = knots.empty() ? nullptr : knots.data();
        d.knotCount = int32_t(knots.size());
        d.weights = weights.empty() ? nullptr : weights.data();
        d.weightCount = int32_t(weights.size());
        d.degree = int16_t(r.degree);
        d.flags = int16_t(r.flags);
        auto head = Head(DXF_SPLINE);
        DxfAddEntity(s.h, 0, &head, &d);
        CGVKCurves c;
        DxfImportEntities(s.h, &c, {}, nullptr);
        ASSERT_EQ(c.GetSize(), 1) << r.name;
        CCadObject* o = c.GetAt(0);
        ASSERT_EQ(o->type, CAD_OBJ_POLYLINE) << r.name;
        CVertexList vl;
        ASSERT_TRUE(o->GetVertexList(&vl));
        P line;
        for (INT_PTR i = 0; i < vl.GetSize(); ++i)
            line.push_back({vl[i]->x, vl[i]->y});
        // Two vertices would be a bare chord, so at least three are asked for before the distances
        // are measured.
        ASSERT_GE(line.size(), 3u) << r.name;

        const D& u = r.reference.empty() ? r.knots : r.reference;
        // The curve is defined from knot number degree to the knot whose number is the count of
        // control points. In the clamped rows that is the whole range; in the unclamped cubic with
        // five points and knots 0 to 8 it is 3 to 5, so a polyline drawn over all knots would be
        // wrong at both ends.
        const double t0 = u[size_t(r.degree)], t1 = u[r.ctrl.size()];
        P curve;
        for (int i = 0; i <= 4000; ++i)
            curve.push_back(DeBoor(r.ctrl, r.weights, u, r.degree, t0 + (t1 - t0) * i / 4000.0));
        const double tol = CadTolerance();
        // Two distances are needed. The first shows that no part of the curve strays from the
        // polyline, the second that the vertices lie on the curve and are not merely near it. The
        // second limit of 1e-4 allows for the reference being itself a chain of 4000 chords.
        double away = 0, off = 0;
        for (const GeoPoint& q : curve)
            away = std::max(away, DistanceToPolyline(q, line));
        for (const GeoPoint& v : line)
            off = std::max(off, DistanceToPolyline(v, curve));
        EXPECT_LE(away, tol * 1.001) << r.name;
        EXPECT_LE(off, 1e-4) << r.name;
        EXPECT_NEAR(line.front().x, curve.front().x, 1e-9) << r.name;
        EXPECT_NEAR(line.front().y, curve.front().y, 1e-9) << r.name;
        EXPECT_NEAR(line.back().x, curve.back().x, 1e-9) << r.name;
        EXPECT_NEAR(line.back().y, curve.back().y, 1e-9) << r.name;
    }
}

// Seeded random SPLINEs of degrees 1 to 5 (clamped, with a repeated knot, uniform; plain
// and rational; knots over several parameter ranges) written by ezdxf, beside the points of
// each curve as ezdxf evaluates them (tests/fixtures/dxf/splines/make_splines.py): the
// polylines run from the same first to the same last point and hold ezdxf's curve within
// the tolerance.
TEST_F(DxfImport, SplinesFollowTheCurvesEzdxfEvaluates)
{
    // HOLLAM_FIXTURES must be set to the fixtures directory before the tests run; the other tests
    // that read fixture files need it too.
    const std::string dir = std::string(std::getenv("HOLLAM_FIXTURES")) + "/dxf/splines/";
    std::ifstream in(dir + "splines.points");
    ASSERT_TRUE(in.good());
    std::string line;
    // Drops the first line, which is no data. After it each record is an index, a count and then
    // that many x y pairs; the index is read to step past it, and the curves are matched by their
    // order.
    std::getline(in, line);
    std::vector<std::vector<GeoPoint>> peer;
    int index = 0, count = 0;
    while (in >> index >> count)
    {
        std::vector<GeoPoint> pts(static_cast<size_t>(count));
        for (GeoPoint& q : pts)
            in >> q.x >> q.y;
        peer.push_back(std::move(pts));
    }
    // Stops a reference file that was cut short, or whose reading broke off, from quietly reducing
    // what is compared.
    ASSERT_EQ(peer.size(), 30u);
    Store s;
    ASSERT_TRUE(DxfReadFile(s.h, 0, (dir + "splines.dxf").c_str(), DxfProgressFn{}));
    CGVKCurves c;
    DxfImportEntities(s.h, &c, {}, nullptr);
    // The loop below pairs object k with curve k, so not one spline may be dropped, added or
    // moved.
    ASSERT_EQ(c.GetSize(), int(peer.size()));
    const double tol = CadTolerance();
    for (size_t k = 0; k < peer.size(); ++k)
    {
        CCadObject* o = c.GetAt(int(k));
        ASSERT_EQ(o->type, CAD_OBJ_POLYLINE) << k;
        CVertexList vl;
        ASSERT_TRUE(o->GetVertexList(&vl));
        std::vector<GeoPoint> ours;
        for (INT_PTR i = 0; i < vl.GetSize(); ++i)
            ours.push_back({vl[i]->x, vl[i]->y});
        const std::vector<GeoPoint>& theirs = peer[k];
        EXPECT_NEAR(ours.front().x, theirs.front().x, 1e-7) << k;
        EXPECT_NEAR(ours.front().y, theirs.front().y, 1e-7) << k;
        EXPECT_NEAR(ours.back().x, theirs.back().x, 1e-7) << k;
        EXPECT_NEAR(ours.back().y, theirs.back().y, 1e-7) << k;
        // ezdxf's points lie on the curve: each within the tolerance of the polyline. Our
        // vertices lie on it too, so within half a step of ezdxf's points (corners included).
        double away = 0, off = 0, step = 0;
        for (const GeoPoint& q : theirs)
            away = std::max(away, DistanceToPolyline(q, ours));
        for (size_t i = 1; i < theirs.size(); ++i)
            step = std::max(step, std::hypot(theirs[i].x - theirs[i - 1].x, theirs[i].y - theirs[i - 1].y));
        for (const GeoPoint& v : ours)
            off = std::max(off, DistanceToPolyline(v, theirs));
        EXPECT_LE(away, tol * 1.001) << k;
        EXPECT_LE(off, step / 2 + 1e-9) << k;
    }
}

// A closed spline without knots (as some writers leave them out) closes on itself.
TEST_F(DxfImport, ClosedSplineWithoutKnotsCloses)
{
    Store s;
    std::vector<DXF_POINT3> ctrl = {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}};
    DXF_SPLINE_DATA d{};
    d.ctrl = ctrl.data();
    d.ctrlCount = 4;
    d.degree = 3;
    // Bit 1 is closed and bit 2 periodic. Knots and weights stay null with count 0 from the braces
    // above, so the import has to make knots of its own that let the curve meet itself.
    d.flags = 1 | 2;
    auto head = Head(DXF_SPLINE);
    DxfAddEntity(s.h, 0, &head, &d);
    CGVKCurves c;
    DxfImportEntities(s.h, &c, {}, nullptr);
    ASSERT_EQ(c.GetSize(), 1);
    GeoPoint a, b;
    ASSERT_TRUE(c.GetAt(0)->GetEndPoint(0, &a));
    ASSERT_TRUE(c.GetAt(0)->GetEndPoint(1, &b));
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
}

// Bulges of any size (a damaged file's) give arc segments without overflow, and finite extents.
TEST_F(DxfImport, PolylineBulgesOfAnySize)
{
    // A formula that squares the bulge turns -1e300 into infinity, as a double ends near 1.8e308.
    // The two small values lie just under 0.0001 and exactly on it in size, where an arc has
    // almost no curvature and a very large radius.
    for (const double bulge : {3.4e14, -1e300, 0.00009999, -0.0001})
    {
        Store s;
        DXF_VERTEX v[3] = {{0, 1, 0, 0}, {1, 0, 0, bulge}, {0, 0, 0, 0}};
        DXF_POLYLINE_DATA d{v, 3, 0, 0};
        auto h = Head(DXF_POLYLINE);
        DxfAddEntity(s.h, 0, &h, &d);
        auto c = DxfImportStore(s.h, {}, nullptr);
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->GetSize(), 1) << bulge;
        const CRectD& e = c->extents;
        EXPECT_TRUE(std::isfinite(e.left) && std::isfinite(e.right) && std::isfinite(e.top) &&
                    std::isfinite(e.bottom))
            << bulge;
    }
}

// The four corners come in DXF order, in which the third and fourth run crosswise. The outline
// must swap them: (0,0), (1,0), (1,1), (0,1) and back to (0,0). The same store is imported three
// times: with the default converter, with none, and with one supplied by the test.
TEST_F(DxfImport, SolidCornersGoThroughTheRegionSeam)
{
    Store s;
    auto h = Head(DXF_SOLID);
    DXF_SOLID_DATA d{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}};
    DxfAddEntity(s.h, 0, &h, &d);
    {
        // The default converter makes the Region of the square, not a bow tie.
        CGVKCurves c;
        DxfImportReport report;
        DxfImportEntities(s.h, &c, {}, &report);
        ASSERT_EQ(c.GetSize(), 1);
        EXPECT_EQ(report.notImported[DXF_SOLID], 0);
        CCadObject* r = c.GetAt(0);
        ASSERT_EQ(r->type, CAD_OBJ_REGION);
        // At half height these two points lie near the left and right sides. In the order stored
        // the outline would cross itself at (0.5, 0.5), leaving one triangle below and one above,
        // and both points would be outside.
        EXPECT_TRUE(r->IsPointInRegion(0.1, 0.5));
        EXPECT_TRUE(r->IsPointInRegion(0.9, 0.5));
        EXPECT_FALSE(r->IsPointInRegion(1.1, 0.5));
    }
    {
        DxfImportOptions none;
        // Clears every converter that default options carry. A SOLID then makes no object and is
        // counted under its own kind.
        none.kinds = {};
        CGVKCurves c;
        DxfImportReport report;
        DxfImportEntities(s.h, &c, none, &report);
        EXPECT_EQ(c.GetSize(), 0);
        EXPECT_EQ(report.notImported[DXF_SOLID], 1);
    }
    DxfImportOptions o;
    std::vector<GeoPoint> seen;
    // A converter gets the new object and an outline, fills the object and returns true. This one
    // notes the outline's vertices first, so the order of the corners can be checked without a
    // region.
    o.kinds.region = [&](CCadObject* obj, CCadObject* outline)
    {
        CVertexList v;
        outline->GetPolylineVertices(&v);
        for (INT_PTR i = 0; i < v.GetSize(); ++i)
            seen.push_back({v[i]->x, v[i]->y});
        obj->SetCurve(outline->GetGeometry(1), TRUE, CAD_OBJ_POLYLINE);
        return true;
    };
    CGVKCurves c;
    DxfImportEntities(s.h, &c, o, nullptr);
    ASSERT_EQ(seen.size(), 5u);
    const GeoPoint expected[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_DOUBLE_EQ(seen[size_t(i)].x, expected[i].x) << i;
        EXPECT_DOUBLE_EQ(seen[size_t(i)].y, expected[i].y) << i;
    }
    EXPECT_EQ(c.GetSize(), 1);
}

// An insert converter for the tests: records what it is asked and gives the object a curve.
struct InsertProbe
{
    // One entry for each converted insert: the definition it was given and the object's colour at
    // that moment. This shows that the colour is set before the converter runs.
    std::vector<std::pair<CCadBlock*, short>> calls;
    DxfImportOptions Options()
    {
        DxfImportOptions o;
        // The lambda holds a pointer to the probe, so the probe must outlive the options and stay
        // in place while an import uses them.
        o.kinds.blockInsert = [this](CCadObject* obj, CCadBlock* def, CGVKCurves*, const DXF_INSERT_DATA& d)
        {
            calls.emplace_back(def, obj->color);
            obj->SetCircle({d.insert.x, d.insert.y}, 1.0);
            return true;
        };
        return o;
    }
};

// Adds an INSERT at the origin with rotation 0. The scales are set because the zeros of the empty
// record would shrink the block to a point. An id of -1 stands for a block that the store does not
// hold.
int32_t AddInsert(HDXF h, int32_t into, int32_t blockId, const char* name, int16_t color)
{
    auto head = Head(DXF_INSERT, color);
    DXF_INSERT_DATA d{};
    d.scale[0] = d.scale[1] = d.scale[2] = 1;
    d.blockId = blockId;
    DxfCopyString(d.blockName, name, DXF_NAME_SIZE);
    return DxfAddEntity(h, into, &head, &d);
}

// Two inserts of one block share a single definition, made when the first needs it and found again
// by the second. The line inside keeps its by-block colour (-2) instead of taking the 1 of the
// first insert, or the second insert with colour 5 would show the wrong one. The insert of the
// missing block is counted and leaves no object.
TEST_F(DxfImport, BlocksDefinedOnDemandKeepByBlockColours)
{
    Store s;
    DXF_BLOCK b{};
    std::strcpy(b.name, "B");
    const int32_t id = DxfAddBlock(s.h, &b);
    AddLine(s.h, id, 0, 0, 1, 0, Head(DXF_LINE, DXF_COLOR_BYBLOCK));
    AddInsert(s.h, 0, id, "B", 1);
    AddInsert(s.h, 0, id, "B", 5);
    AddInsert(s.h, 0, -1, "Missing", 1);
    InsertProbe probe;
    CGVKCurves c;
    DxfImportReport report;
    DxfImportEntities(s.h, &c, probe.Options(), &report);
    ASSERT_EQ(probe.calls.size(), 2u);
    CCadBlock* def = c.GetBlocks()->Find("B");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(probe.calls[0].first, def);
    EXPECT_EQ(probe.calls[1].first, def);
    EXPECT_EQ(probe.calls[0].second, 1);
    EXPECT_EQ(probe.calls[1].second, 5);
    ASSERT_EQ(def->objects->GetSize(), 1);
    EXPECT_EQ(def->objects->GetAt(0)->color, -2);
    EXPECT_EQ(report.missingBlocks, 1);
    EXPECT_EQ(c.GetSize(), 2);
}

// A holds a line and inserts of B and of A, and B holds an insert of A. Defining A leads to B,
// whose insert of A finds A still being defined: the first report. Back in A, its insert of itself
// is the second. The drawing's own insert of A is sound and becomes the one object.
TEST_F(DxfImport, SelfInsertingBlocksAreReportedNotFollowed)
{
    Store s;
    DXF_BLOCK b{};
    std::strcpy(b.name, "A");
    const int32_t a = DxfAddBlock(s.h, &b);
    std::strcpy(b.name, "B");
    const int32_t bb = DxfAddBlock(s.h, &b);
    AddLine(s.h, a, 0, 0, 1, 0);
    AddInsert(s.h, a, bb, "B", 1);
    AddInsert(s.h, bb, a, "A", 1);
    AddInsert(s.h, a, a, "A", 1);
    AddInsert(s.h, 0, a, "A", 1);
    InsertProbe probe;
    CGVKCurves c;
    DxfImportReport report;
    DxfImportEntities(s.h, &c, probe.Options(), &report);
    EXPECT_EQ(c.GetSize(), 1);
    EXPECT_EQ(report.recursiveInserts, 2);
    ASSERT_NE(c.GetBlocks()->Find("A"), nullptr);
    EXPECT_NE(c.GetBlocks()->Find("B"), nullptr);
}

TEST_F(DxfImport, ExpansionsOfAChainOfBlocksShareTheDrawingsBudget)
{
    // Block i holds a line and an insert of block i + 1; the drawing inserts block 0.
    Store s;
    std::vector<int32_t> ids;
    for (int i = 0; i < 300; ++i)
    {
        DXF_BLOCK b{};
        std::snprintf(b.name, sizeof b.name, "B%03d", i);
        ids.push_back(DxfAddBlock(s.h, &b));
    }
    for (int i = 0; i < 300; ++i)
    {
        AddLine(s.h, ids[size_t(i)], i, 0, i, 1);
        if (i + 1 < 300)
        {
            char next[16];
            std::snprintf(next, sizeof next, "B%03d", i + 1);
            AddInsert(s.h, ids[size_t(i)], ids[size_t(i + 1)], next, 1);
        }
    }
    // Two inserts, each of a chain as deep as the import follows, against a budget that
    // holds one of them.
    AddInsert(s.h, 0, ids[0], "B000", 1);
    // Starts halfway down the chain, so 150 blocks still follow. Both inserts therefore reach the
    // depth limit and neither ends early for want of blocks.
    AddInsert(s.h, 0, ids[150], "B150", 1);
    CGVKCurves c;
    const long long budget = 40;
    // The budget belongs to the drawing's blocks and is lowered before the import, so that 40
    // objects use it up.
    c.GetBlocks()->GetExpansionBudget()->left = budget;
    int told = 0;
    // Takes the place of the message box: counts the message and answers OK, so the test does not
    // wait for a user. An empty handler puts the normal behaviour back after the import.
    SetMessageBoxHandler([&](const CString&, UINT) { return ++told, IDOK; });
    ASSERT_TRUE(DxfImportStoreInto(s.h, &c, FALSE, {}, nullptr));
    SetMessageBoxHandler({});
    long long held = 0;
    // Adds up the objects held by the expanded inserts of one container, with inserts that have no
    // expansion adding nothing. The total runs on over all calls, so when it still equals first
    // after the definitions were counted, those have added zero.
    auto count = [&](CGVKCurves& in)
    {
        for (CCadObject* o : in)
            if (CGVKCurves* e = o->GetInsertContainer())
                held += e->GetSize();
    };
    ASSERT_EQ(c.GetSize(), 2);
    const long long first = CountInsertExpansion(*c.GetAt(0), 1 << 20);
    const long long second = CountInsertExpansion(*c.GetAt(1), 1 << 20);
    // These two checks guard the set-up: the budget must hold the first expansion and not both. If
    // the depth limit changes, they fail here and show that the number 40 has to be chosen again.
    ASSERT_LE(first, budget);
    ASSERT_GT(first + second, budget);
    count(c);
    EXPECT_EQ(held, first) << "the first made whole, the second refused whole";
    for (const auto& b : *c.GetBlocks())
        count(*b->objects);
    EXPECT_EQ(held, first) << "inserts inside definitions are expanded when drawn";
    // The refusal is told once for the whole drawing.
    EXPECT_EQ(told, 1);
    // The refused insert stays, with the outline of its definition.
    for (CCadObject* o : c)
        EXPECT_NE(o->curve, nullptr);
}

// Names run from Z100 for block 0 down to Z061 for block 39, against the order in which the blocks
// refer to each other. Whatever order the definitions are completed in, the table must end up
// ascending without regard to case, and each name must still be found.
TEST_F(DxfImport, BlocksDefinedOutOfOrderEndInNameOrder)
{
    // Block i inserts block i + 1, and the names run backwards.
    Store s;
    std::vector<int32_t> ids;
    auto name = [](int i)
    {
        char n[16];
        std::snprintf(n, sizeof n, "Z%03d", 100 - i);
        return std::string(n);
    };
    for (int i = 0; i < 40; ++i)
    {
        DXF_BLOCK b{};
        std::snprintf(b.name, sizeof b.name, "%s", name(i).c_str());
        ids.push_back(DxfAddBlock(s.h, &b));
    }
    for (int i = 0; i < 40; ++i)
    {
        AddLine(s.h, ids[size_t(i)], i, 0, i, 1);
        if (i + 1 < 40)
            AddInsert(s.h, ids[size_t(i)], ids[size_t(i + 1)], name(i + 1).c_str(), 1);
    }
    AddInsert(s.h, 0, ids[0], name(0).c_str(), 1);
    CGVKCurves c;
    ASSERT_TRUE(DxfImportStoreInto(s.h, &c, FALSE, {}, nullptr));
    const CCadBlocks& blocks = *c.GetBlocks();
    ASSERT_EQ(blocks.GetSize(), 40);
    for (int i = 1; i < blocks.GetSize(); ++i)
        EXPECT_LT(blocks.GetAt(i - 1)->name.CompareNoCase(blocks.GetAt(i)->name), 0);
    for (int i = 0; i < 40; ++i)
        EXPECT_NE(blocks.Find(CString(name(i).c_str())), nullptr) << name(i);
}

// Each entity left out has a counter of its own: paper space for the first line, skipped for the
// one on a layer that is off, and the count of its kind for a text without a converter. None of
// them reaches the drawing.
TEST_F(DxfImport, PaperSpaceHiddenLayersAndLaterKindsAreCounted)
{
    Store s;
    DXF_LAYER la{};
    std::strcpy(la.name, "Off");
    la.on = 0;
    const int32_t off = DxfAddTableEntry(s.h, DXF_TABLE_LAYER, &la);
    auto paper = Head(DXF_LINE);
    paper.paperSpace = 1;
    AddLine(s.h, 0, 0, 0, 1, 1, paper);
    auto hidden = Head(DXF_LINE);
    hidden.layerId = off;
    AddLine(s.h, 0, 0, 0, 1, 1, hidden);
    auto text = Head(DXF_TEXT);
    DXF_TEXT_DATA t{};
    std::strcpy(t.text, "%%c25");
    DxfAddEntity(s.h, 0, &text, &t);
    CGVKCurves c;
    DxfImportReport report;
    DxfImportOptions none;
    none.kinds = {};
    DxfImportEntities(s.h, &c, none, &report);
    EXPECT_EQ(c.GetSize(), 0);
    EXPECT_EQ(report.paperSpace, 1);
    EXPECT_EQ(report.skipped, 1);
    EXPECT_EQ(report.notImported[DXF_TEXT], 1);

    // With a text converter the decoded line arrives.
    DxfImportOptions o;
    std::string got;
    o.kinds.text = [&](CCadObject* obj, const DxfEntityView& e)
    {
        // The converter sees the text already decoded and split into lines; at() throws if there
        // were none, so an empty view cannot pass unnoticed.
        got = e.lines.at(0);
        obj->SetCircle({0, 0}, 1);
        return true;
    };
    CGVKCurves c2;
    DxfImportEntities(s.h, &c2, o, nullptr);
    EXPECT_EQ(got, std::string("\xC3\x98") + "25");
    EXPECT_EQ(c2.GetSize(), 1);
}

// TEXT and MTEXT by the default converters: placing point and alignment code from the DXF
// alignment, height from the entity or the style.
TEST_F(DxfImport, TextsTakeAlignmentHeightAndStyle)
{
    // The style is offered to each row, but a row uses it just when withStyle is set. A style
    // height of 2.5 is expected to arrive as 3.0, by the same factor of 1.2 that turns an entity
    // height of 2.0 into 2.4.
    DXF_STYLE st{};
    std::strcpy(st.name, "Narrow");
    std::strcpy(st.font, "isocp.shx");
    st.height = 2.5;
    st.width = 0.8;
    const struct
    {
        int16_t kind;
        const char* text;
        // The low byte is the horizontal and the high byte the vertical alignment: 769 is 3 * 256
        // + 1, top and centre. In a TEXT, 1 and 769 use the alignment point (5,6), while 0 and 3
        // use the insertion point (1,2) with code 2. An MTEXT is placed by its insertion point
        // whatever the alignment.
        uint16_t align;
        // The entity's own height comes first. If it is 0 the style's height is used, and with no
        // style either the drawing's default height, which is not multiplied by 1.2.
        double height;
        bool withStyle;
        // Expected: no object, else text, placing point, alignment code and height.
        bool made;
        // Blanks at the end are cut, so "Trail  " arrives as "Trail", and a text of nothing but
        // blanks makes no object.
        const char* shown;
        double x, y;
        int alignment;
        double textHeight;
    } rows[] = {
        {DXF_TEXT, "Aligned", 3, 2.0, false, true, "Aligned", 1, 2, 2, 2.4},
        {DXF_TEXT, "Top", 769, 2.0, false, true, "Top", 5, 6, 8, 2.4},
        {DXF_TEXT, "Centre", 1, 2.0, false, true, "Centre", 5, 6, 3, 2.4},
        {DXF_TEXT, "Styled", 0, 0.0, true, true, "Styled", 1, 2, 2, 3.0},
        {DXF_TEXT, "Plain", 0, 0.0, false, true, "Plain", 1, 2, 2, g_DefaultTextHeight},
        {DXF_TEXT, "Trail  ", 0, 1.0, false, true, "Trail", 1, 2, 2, 1.2},
        {DXF_TEXT, "   ", 0, 1.0, false, false, "", 0, 0, 0, 0},
        {DXF_MTEXT, "one", 769, 2.0, false, true, "one", 1, 2, 8, 2.4},
        {DXF_MTEXT, "m", 0, 0.0, true, true, "m", 1, 2, 2, 3.0},
    };
    for (const auto& r : rows)
    {
        Store one;
        const int32_t sid = DxfAddTableEntry(one.h, DXF_TABLE_STYLE, &st);
        ASSERT_NE(sid, 0);
        auto head = Head(r.kind);
        DXF_TEXT_DATA t{};
        t.insert = {1, 2, 0};
        t.alignPt = {5, 6, 0};
        t.height = r.height;
        t.width = 1.0;
        t.align = r.align;
        // Id 0 stands for no style.
        t.styleId = r.withStyle ? sid : 0;
        std::strcpy(t.text, r.text);
        DxfAddEntity(one.h, 0, &head, &t);
        CGVKCurves c;
        DxfImportReport report;
        DxfImportEntities(one.h, &c, {}, &report);
        ASSERT_EQ(c.GetSize(), r.made ? 1 : 0) << r.text;
        if (!r.made)
            continue;
        CCadObject* o = c.GetAt(0);
        ASSERT_EQ(o->type, CAD_OBJ_TEXT) << r.text;
        const CCadTextData* d = o->GetTextData();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(std::string(o->GetText()), r.shown);
        EXPECT_DOUBLE_EQ(d->insertion.x, r.x) << r.text;
        EXPECT_DOUBLE_EQ(d->insertion.y, r.y) << r.text;
        EXPECT_EQ(d->alignment, r.alignment) << r.text;
        EXPECT_NEAR(o->GetTextStyle()->height, r.textHeight, 1e-6) << r.text;
        if (r.withStyle)
        {
            EXPECT_EQ(std::string(o->GetTextStyle()->fontName), "isocp") << r.text;
            EXPECT_NEAR(o->GetTextStyle()->widthFactor, 0.8, 1e-6) << r.text;
        }
    }
}

// A file's TEXT and MTEXT with escapes become texts that show every character.
TEST_F(DxfImport, UnicodeEscapesOfAFileShowInTheTexts)
{
    const std::string file = std::string(std::getenv("HOLLAM_FIXTURES")) + "/dxf/unicode_texts.dxf";
    Store s;
    ASSERT_TRUE(DxfReadFile(s.h, 0, file.c_str(), DxfProgressFn{}));
    auto c = DxfImportStore(s.h, {}, nullptr);
    ASSERT_NE(c, nullptr);
    // Gathers the texts in the order of the objects, so the comparison below covers order and
    // number as well as the characters.
    std::vector<std::string> texts;
    for (int i = 0; i < c->GetSize(); ++i)
        if (c->GetAt(i)->type == CAD_OBJ_TEXT)
            texts.emplace_back(c->GetAt(i)->GetText());
    const std::vector<std::string> expected = {"L\xC3\xA4nge 10 \xC2\xB1 0.1", "\xC3\x84nderung am Rumpf",
                                               "\xC3\x9C"
                                               "ber dem Fl\xC3\xBCgel",
                                               "\xE2\x88\x85 12"};
    EXPECT_EQ(texts, expected);
}

// Entities of kinds the reader does not read are counted by kind, in ENTITIES and in blocks
// (not the SEQEND of a sequence, nor a paper-space VIEWPORT), and told in one message.
TEST_F(DxfImport, UnreadKindsAreCountedAndToldOnce)
{
    const std::string file = std::string(std::getenv("HOLLAM_FIXTURES")) + "/dxf/unread_kinds.dxf";
    Store s;
    ASSERT_TRUE(DxfReadFile(s.h, 0, file.c_str(), DxfProgressFn{}));
    DxfImportReport report;
    auto c = DxfImportStore(s.h, {}, &report);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->CountOfType(CAD_OBJ_LINE), 1);
    EXPECT_EQ(c->CountOfType(CAD_OBJ_POLYLINE), 1);
    EXPECT_EQ(c->CountOfType(CAD_OBJ_BLOCK_INSERT), 1);
    // The three counts add up to the 5 of NotImportedCount. The map is sorted by name, and the
    // message lists the kinds in that same order.
    const std::map<std::string, int> unread = {{"ATTRIB", 1}, {"HATCH", 3}, {"IMAGE", 1}};
    EXPECT_EQ(report.unread, unread);
    EXPECT_EQ(report.NotImportedCount(), 5);
    const std::string text = "5 objects of kinds ATTRIB, HATCH, IMAGE were not imported";
    EXPECT_EQ(DxfNotImportedMessage(report), text);

    std::vector<std::pair<std::string, UINT>> shown;
    SetMessageBoxHandler(
        [&](const CString& t, UINT type)
        {
            shown.emplace_back(std::string(t), type);
            return IDOK;
        });
    DxfTellNotImported(report);
    // A report with nothing left out must stay silent, so exactly one message is expected from the
    // two calls.
    DxfTellNotImported(DxfImportReport{});
    SetMessageBoxHandler({});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, text);
    EXPECT_EQ(shown[0].second, UINT(MB_ICONWARNING));

    // Kinds left without a converter join them; a damaged file's many names are cut short.
    DxfImportReport many;
    // Ten unread kinds of one object each and two texts make 12 objects. Eight names are written
    // out and the rest become "...", yet the total still covers all of them. TEXT sorts after
    // KIND_J, so it falls among the names cut.
    many.notImported[DXF_TEXT] = 2;
    for (char k = 'A'; k <= 'J'; ++k)
        many.unread[std::string("KIND_") + k] = 1;
    EXPECT_EQ(DxfNotImportedMessage(many),
              "12 objects of kinds KIND_A, KIND_B, KIND_C, KIND_D, KIND_E, KIND_F, "
              "KIND_G, KIND_H, ... were not imported");
}

// Progress must rise strictly from 0, so equal values may not be sent twice: 200 entities can
// cause at most 101 calls. The second half cancels an import and checks that what was made up to
// then remains.
TEST_F(DxfImport, ProgressRisesToAtMostAHundredAndEscStopsAfterTheEntity)
{
    Store s;
    for (int i = 0; i < 200; ++i)
        AddLine(s.h, 0, i, 0, i, 1);
    std::vector<int> sent;
    DxfImportOptions o;
    o.progress = [&](int p) { sent.push_back(p); };
    CGVKCurves c;
    DxfImportEntities(s.h, &c, o, nullptr);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), 0);
    for (size_t i = 1; i < sent.size(); ++i)
        EXPECT_GT(sent[i], sent[i - 1]);
    EXPECT_LE(sent.back(), 100);
    EXPECT_EQ(c.GetSize(), 200);

    int queries = 0;
    DxfImportOptions esc;
    // With one query before the loop and one after each entity, the eleventh query follows the
    // tenth entity, hence the ten objects below. A cancelled import still returns TRUE and is told
    // apart by report.cancelled.
    esc.escape = [&] { return ++queries == 11; }; // the first query waits for a held key
    CGVKCurves c2;
    DxfImportReport report;
    EXPECT_TRUE(DxfImportEntities(s.h, &c2, esc, &report));
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(c2.GetSize(), 10);
}

TEST_F(DxfImport, KernelToleranceIsRestored)
{
    const double before = GeoGetTolerance();
    {
        // The inner block ends the guard's life before the check. The tolerance is global to the
        // kernel, so a value left behind would change the geometry of whatever runs next.
        DxfToleranceGuard g;
        GeoSetTolerance(before * 7);
    }
    EXPECT_DOUBLE_EQ(GeoGetTolerance(), before);
}

TEST_F(DxfImport, ARefusedFileOpensNothing)
{
    const auto path = std::filesystem::temp_directory_path() / "hollam_dxf_import_missing.dxf";
    // Makes sure that the file is missing even if an earlier run left one of that name. The import
    // must then return null, show a single message and leave the report at zero.
    std::filesystem::remove(path);
    int shown = 0;
    SetMessageBoxHandler([&](const CString&, UINT) { return ++shown, IDOK; });
    DxfImportReport report;
    EXPECT_EQ(DxfImportFile(path.string().c_str(), {}, &report), nullptr);
    SetMessageBoxHandler({});
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(report.converted, 0);
}

// Every release fixture imports: counts by kind as the independent library reports for the
// kinds the drawing holds, the store's layer names in the drawing, extents that hold every
// entity.
TEST_F(DxfImport, ReleaseFixturesImport)
{
    // Each .dxf has companions with the same name and other extensions (.counts, .texts, .extents,
    // .dims, .inserts), which hold the expected values. A new fixture needs all of them, and the
    // number of files checked at the end must be raised.
    const std::filesystem::path dir =
        std::filesystem::path(std::getenv("HOLLAM_FIXTURES")) / "dxf" / "releases";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
    {
        if (entry.path().extension() != ".dxf")
            continue;
        ++files;
        std::map<std::string, int> counts, inBlocks;
        std::ifstream in(std::filesystem::path(entry.path()).replace_extension(".counts"));
        std::string line;
        while (std::getline(in, line))
        {
            std::istringstream ls(line);
            std::string where, kind;
            int n = 0;
            // A line that does not read as place, kind and number, such as a heading, is passed
            // over. Kinds not listed count as 0, since the map's [] creates them with that value,
            // so unexpected objects are caught as well.
            if (ls >> where >> kind >> n)
                (where == "ENTITIES" ? counts : inBlocks)[kind] = n;
        }
        Store s;
        ASSERT_TRUE(DxfReadFile(s.h, 0, entry.path().string().c_str(), DxfProgressFn{}));
        DxfImportReport report;
        auto c = DxfImportStore(s.h, {}, &report);
        ASSERT_NE(c, nullptr) << entry.path();
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(c->CountOfType(CAD_OBJ_LINE), counts["LINE"]) << name;
        EXPECT_EQ(c->CountOfType(CAD_OBJ_ARC), counts["ARC"]) << name;
        EXPECT_EQ(c->CountOfType(CAD_OBJ_CIRCLE), counts["CIRCLE"]) << name;
        EXPECT_EQ(c->CountOfType(CAD_OBJ_POINT), counts["POINT"]) << name;
        // The record is one kind but gives two object types, depending on whether it goes all the
        // way round, so the sum is compared. The polylines below are summed for the same reason,
        // with four record kinds on the other side.
        EXPECT_EQ(c->CountOfType(CAD_OBJ_ELLIPSE) + c->CountOfType(CAD_OBJ_ELLIPTICAL_ARC), counts["ELLIPSE"])
            << name;
        EXPECT_EQ(c->CountOfType(CAD_OBJ_POLYLINE) + c->CountOfType(CAD_OBJ_SPLINE),
                  counts["LWPOLYLINE"] + counts["POLYLINE"] + counts["3DFACE"] + counts["SPLINE"])
            << name;
        // Texts: one object per display line as ezdxf counts them (an MTEXT per paragraph).
        std::map<std::string, int> textLines;
        {
            std::ifstream tx(std::filesystem::path(entry.path()).replace_extension(".texts"));
            std::string where;
            int n = 0;
            std::getline(tx, line);
            while (tx >> where >> n)
                textLines[where] = n;
        }
        EXPECT_EQ(c->CountOfType(CAD_OBJ_TEXT), textLines["ENTITIES"]) << name;
        EXPECT_EQ(c->CountOfType(CAD_OBJ_REGION), counts["SOLID"]) << name;
        int dims = 0;
        // Relies on the constants of the dimension types being consecutive from linear to radial.
        for (int t = CAD_OBJ_DIM_LINEAR; t <= CAD_OBJ_DIM_RADIAL; ++t)
            dims += c->CountOfType(t);
        EXPECT_EQ(dims, counts["DIMENSION"]) << name;
        EXPECT_EQ(c->CountOfType(CAD_OBJ_LEADER), counts["LEADER"]) << name;
        // Every kind is converted, in ENTITIES and in the blocks defined.
        EXPECT_EQ(report.notImported[DXF_TEXT] + report.notImported[DXF_MTEXT], 0) << name;
        EXPECT_EQ(report.notImported[DXF_SOLID], 0) << name;
        EXPECT_EQ(report.notImported[DXF_DIMENSION] + report.notImported[DXF_LEADER], 0) << name;
        EXPECT_EQ(report.NotImportedCount(), 0) << name;
        EXPECT_EQ(c->CountOfType(CAD_OBJ_BLOCK_INSERT), counts["INSERT"]) << name;
        // The definitions hold the built kinds of the blocks.
        int lines = 0, circles = 0, points = 0, texts = 0, regions = 0, inserts = 0;
        for (const auto& def : *c->GetBlocks())
        {
            lines += def->objects->CountOfType(CAD_OBJ_LINE);
            circles += def->objects->CountOfType(CAD_OBJ_CIRCLE);
            points += def->objects->CountOfType(CAD_OBJ_POINT);
            texts += def->objects->CountOfType(CAD_OBJ_TEXT);
            regions += def->objects->CountOfType(CAD_OBJ_REGION);
            inserts += def->objects->CountOfType(CAD_OBJ_BLOCK_INSERT);
        }
        EXPECT_EQ(inserts, inBlocks["INSERT"]) << name;
        EXPECT_EQ(lines, inBlocks["LINE"]) << name;
        EXPECT_EQ(circles, inBlocks["CIRCLE"]) << name;
        EXPECT_EQ(texts, textLines["BLOCKS"]) << name;
        EXPECT_EQ(regions, inBlocks["SOLID"]) << name;
        // The dimension blocks' points lie on "Defpoints", whose group 290 (0) the reader takes as
        // the on flag: they are passed over with their hidden layer.
        EXPECT_EQ(points + report.skipped, inBlocks["POINT"]) << name;
        // Layers.
        DxfContext ctx;
        DXF_LAYER la;
        for (int32_t id = DxfFindTableEntry(s.h, DXF_TABLE_LAYER, DXF_FIND_FIRST, &la, &ctx); id != 0;
             id = DxfFindTableEntry(s.h, DXF_TABLE_LAYER, DXF_FIND_NEXT, &la, &ctx))
            EXPECT_NE(c->GetLayers()->FindRecordByName(la.name), nullptr) << name << " " << la.name;
        // Extents of the lines, circles and points as ezdxf computes them.
        {
            std::ifstream ext(std::filesystem::path(entry.path()).replace_extension(".extents"));
            std::string comment;
            std::getline(ext, comment);
            double want[4] = {0, 0, 0, 0};
            ASSERT_TRUE(ext >> want[0] >> want[1] >> want[2] >> want[3]) << name;
            // Starts as an inverted box, so the first object replaces all four values. Using both
            // left and right, and both top and bottom, makes the result independent of how a
            // rectangle is oriented.
            double got[4] = {1e300, 1e300, -1e300, -1e300};
            for (CCadObject* o : *c)
            {
                if (o->type != CAD_OBJ_LINE && o->type != CAD_OBJ_CIRCLE && o->type != CAD_OBJ_POINT)
                    continue;
                CRectD r;
                o->GetExtents(&r);
                got[0] = std::min({got[0], r.left, r.right});
                got[1] = std::min({got[1], r.top, r.bottom});
                got[2] = std::max({got[2], r.left, r.right});
                got[3] = std::max({got[3], r.top, r.bottom});
            }
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(got[i], want[i], 1e-6) << name << " " << i;
        }
        // Linear dimensions measure what ezdxf measures.
        {
            std::ifstream dm(std::filesystem::path(entry.path()).replace_extension(".dims"));
            std::getline(dm, line);
            std::vector<double> want;
            int type = 0;
            double value = 0;
            // Types 0 and 1 are the ones that become linear dimensions. The others must be left
            // out here, or the two lists would no longer run side by side.
            while (dm >> type >> value)
                if (type == 0 || type == 1)
                    want.push_back(value);
            size_t i = 0;
            for (CCadObject* o : *c)
                if (const CCadLinearDimData* d =
                        o->type == CAD_OBJ_DIM_LINEAR ? GetLinearDimData(*o) : nullptr)
                {
                    // Checked before want[i] is read, so surplus dimensions end the test instead
                    // of reading past the list. The count after the loop catches missing ones.
                    ASSERT_LT(i, want.size()) << name;
                    EXPECT_NEAR(d->measured, want[i], 1e-6) << name << " dimension " << i;
                    ++i;
                }
            EXPECT_EQ(i, want.size()) << name;
        }
        // Each Block insert covers what ezdxf shows of its INSERT: the block placed at the
        // insert's point, scale and rotation.
        {
            std::ifstream ins(std::filesystem::path(entry.path()).replace_extension(".inserts"));
            std::getline(ins, line);
            std::vector<std::array<double, 4>> want;
            std::array<double, 4> box;
            while (ins >> box[0] >> box[1] >> box[2] >> box[3])
                want.push_back(box);
            // Objects and expected boxes are matched by order, so i moves on for inserts alone.
            size_t i = 0;
            for (CCadObject* o : *c)
            {
                if (o->type != CAD_OBJ_BLOCK_INSERT)
                    continue;
                ASSERT_LT(i, want.size()) << name;
                CRectD r;
                o->GetExtents(&r);
                EXPECT_NEAR(std::min(r.left, r.right), want[i][0], 1e-6) << name << " insert " << i;
                EXPECT_NEAR(std::min(r.top, r.bottom), want[i][1], 1e-6) << name << " insert " << i;
                EXPECT_NEAR(std::max(r.left, r.right), want[i][2], 1e-6) << name << " insert " << i;
                EXPECT_NEAR(std::max(r.top, r.bottom), want[i][3], 1e-6) << name << " insert " << i;
                ++i;
            }
            EXPECT_EQ(i, want.size()) << name;
        }
        // Extents hold every entity's own extents.
        CRectD all;
        c->GetExtents(&all, FALSE);
        for (CCadObject* o : *c)
        {
            CRectD r;
            o->GetExtents(&r);
            EXPECT_GE(r.left, all.left - 1e-6) << name;
            EXPECT_LE(r.right, all.right + 1e-6) << name;
        }
    }
    // Guards against a directory with no or too few fixtures, in which case the loop would check
    // little and still pass.
    EXPECT_EQ(files, 7);
}

} // namespace

namespace
{

// Wraps entity records in the smallest DXF text the tests need. A DXF file alternates lines of
// group code and value, so the body must be made of whole pairs and end with a line break, or
// ENDSEC would be read out of step.
std::string Entities(const std::string& body)
{
    return "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n";
}

// One rule for every kind whose points are in its own coordinate system: a downward
// extrusion mirrors x. World-coordinate kinds stay where they are.
TEST_F(DxfImport, DownwardExtrusionMirrorsByOneRule)
{
    // Groups 210, 220 and 230 are the extrusion direction, here (0,0,-1). They are appended to a
    // record and so belong to the entity before them.
    const std::string down = "210\n0\n220\n0\n230\n-1\n";
    const struct
    {
        const char* name;
        std::string body;
        double x;      // x of the first end point (circle: of its centre via extents)
        // Mirroring keeps lengths, so the arc still has pi / 2 and the bulged segment, a half
        // circle of radius 1, has pi. The arc's first end changes: mirrored it runs
        // counterclockwise from (0,1) to (-1,0), so its start is at x = 0.
        double length; // 0: not checked
    } rows[] = {
        {"circle", "0\nCIRCLE\n8\n0\n10\n2\n20\n0\n40\n1\n" + down, -2.0, 0},
        {"circle, tiny positive z", "0\nCIRCLE\n8\n0\n10\n2\n20\n0\n40\n1\n230\n0.00000001\n", 2.0, 0},
        {"arc", "0\nARC\n8\n0\n10\n0\n20\n0\n40\n1\n50\n0\n51\n90\n" + down, 0.0, std::numbers::pi / 2},
        {"lwpolyline", "0\nLWPOLYLINE\n8\n0\n90\n2\n70\n0\n10\n1\n20\n0\n42\n1\n10\n3\n20\n0\n" + down, -1.0,
         std::numbers::pi},
        {"line stays", "0\nLINE\n8\n0\n10\n1\n20\n0\n11\n2\n21\n0\n" + down, 1.0, 1.0},
    };
    for (const auto& r : rows)
    {
        Store s;
        const std::string file = Entities(r.body);
        ASSERT_TRUE(DxfReadMemory(s.h, 0, file.data(), file.size())) << r.name;
        CGVKCurves c;
        DxfImportEntities(s.h, &c, {}, nullptr);
        ASSERT_EQ(c.GetSize(), 1) << r.name;
        CCadObject* o = c.GetAt(0);
        // A circle is checked by the middle of its box, as it has no end points to ask for. A z of
        // 1e-8 points upwards and must leave the centre at 2.
        if (o->type == CAD_OBJ_CIRCLE)
        {
            CRectD e;
            o->GetExtents(&e);
            EXPECT_NEAR((e.left + e.right) / 2, r.x, 1e-9) << r.name;
            continue;
        }
        GeoPoint p;
        ASSERT_TRUE(o->GetEndPoint(0, &p)) << r.name;
        EXPECT_NEAR(p.x, r.x, 1e-9) << r.name;
        if (r.length > 0)
        {
            EXPECT_NEAR(o->GetLength(), r.length, 1e-9) << r.name;
        }
    }
    // The mirrored bulge arc stays on the mirrored side: its middle at y = -1 became y = -1
    // on the other side of the axis, not flipped to y = +1.
    Store s;
    // From (1,0) to (3,0) a bulge of 1 passes below the axis. Mirroring x reverses the sense of
    // turning, so the bulge must change its sign too; with the sign kept, the arc from (-1,0) to
    // (-3,0) would pass above.
    const std::string file =
        Entities("0\nLWPOLYLINE\n8\n0\n90\n2\n70\n0\n10\n1\n20\n0\n42\n1\n10\n3\n20\n0\n" + down);
    ASSERT_TRUE(DxfReadMemory(s.h, 0, file.data(), file.size()));
    CGVKCurves c;
    DxfImportEntities(s.h, &c, {}, nullptr);
    ASSERT_EQ(c.GetSize(), 1);
    CRectD e;
    c.GetAt(0)->GetExtents(&e);
    CGVKCurves up;
    Store s2;
    const std::string plain =
        Entities("0\nLWPOLYLINE\n8\n0\n90\n2\n70\n0\n10\n1\n20\n0\n42\n1\n10\n3\n20\n0\n");
    ASSERT_TRUE(DxfReadMemory(s2.h, 0, plain.data(), plain.size()));
    DxfImportEntities(s2.h, &up, {}, nullptr);
    CRectD u;
    up.GetAt(0)->GetExtents(&u);
    // The plain polyline covers x from 1 to 3 and y from -1 to 0, and the mirrored one x from -3
    // to -1 with the same y. Its left side is therefore the plain right side negated.
    EXPECT_NEAR(e.bottom, u.bottom, 1e-9);
    EXPECT_NEAR(e.top, u.top, 1e-9);
    EXPECT_NEAR(e.left, -u.right, 1e-9);
}

} // namespace
