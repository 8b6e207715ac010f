// MTEXT paragraphs, the texts' layer and colour rule, dimensions, leaders and arrow names
// through the default converters; the documents' DXF entry point; strokes written as DXF.
#include "dimensions/DimData.h"
#include "dimensions/DimKinds.h"
#include "dimensions/DimLinks.h"
#include "drawgeom/LineTypePath.h"
#include "drawing/CadBlocks.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadTextData.h"
#include "drawing/GVKCurves.h"
#include "dxf/DxfFile.h"
#include "dxf/DxfImport.h"
#include "dxf/DxfStrokeWriter.h"
#include "platform/ui/MessageBox.h"
#include "styles/DimStyle.h"
#include "styles/LineType.h"
#include "tests/support/CadTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace
{

// Owns one DXF drawing for the length of a scope. It is used in place and not copied, because each
// destructor destroys the handle it holds.
struct Store
{
    HDXF h = DxfCreateDrawing();
    ~Store() { DxfDestroyDrawing(h); }
};

// Zeroes the whole record, then sets the fields whose neutral value is not zero. With the
// extrusion along +Z, DXF object coordinates equal world coordinates, so the tests can compare
// points directly.
DXF_ENTITY Head(int16_t kind, int16_t color = DXF_COLOR_BYLAYER, int32_t layerId = 0)
{
    DXF_ENTITY e;
    std::memset(&e, 0, sizeof e);
    e.kind = kind;
    e.color = color;
    e.layerId = layerId;
    e.ltscale = 1.0;
    e.lineweight = -1;
    e.extrusion[2] = 1.0;
    return e;
}

class DxfImportKinds : public CadTest
{
};

// One expected text object: its characters without formatting codes, and its insertion point.
struct ShownText
{
    std::string text;
    double x, y;
};

// MTEXT: every paragraph a Text, stacked downwards at 5/3 of the height; the attachment
// decides which line sits on the insertion point; formatting codes go, the text around them
// stays.
TEST_F(DxfImportKinds, MTextParagraphsBecomeOneTextEach)
{
    const double s = 2.0 * 5.0 / 3.0; // spacing at height 2
    const double r90 = 90;            // group 50 is in degrees
    // With 768 the first line sits on the insertion point, with 512 the middle one, with 257 the
    // last. The empty paragraph of "a\P\Pc" makes no object but keeps its place: a is one spacing
    // above y = 20 and c one below. At 90 degrees "down" turns into +x, so b moves from x = 10 to
    // 10 + s.
    const struct
    {
        const char* text;
        uint16_t align;
        double rotation;
        std::vector<ShownText> want;
    } rows[] = {
        {"{\\fArial|b0;one}\\Ptwo", 768, 0, {{"one", 10, 20}, {"two", 10, 20 - s}}},
        {"Size \\C1;red\\Pnext", 768, 0, {{"Size red", 10, 20}, {"next", 10, 20 - s}}},
        {"a\\P\\Pc", 512, 0, {{"a", 10, 20 + s}, {"c", 10, 20 - s}}},
        {"a\\Pb", 257, 0, {{"a", 10, 20 + s}, {"b", 10, 20}}},
        {"a\\Pb", 768, r90, {{"a", 10, 20}, {"b", 10 + s, 20}}},
        {"\\P", 768, 0, {}},
        {"", 768, 0, {}},
    };
    for (const auto& r : rows)
    {
        Store st;
        auto head = Head(DXF_MTEXT);
        DXF_TEXT_DATA t{};
        t.insert = {10, 20, 0};
        t.height = 2.0;
        t.align = r.align;
        t.rotation = r.rotation;
        std::strcpy(t.text, r.text);
        DxfAddEntity(st.h, 0, &head, &t);
        CGVKCurves c;
        DxfImportReport report;
        DxfImportEntities(st.h, &c, {}, &report);
        // An assertion that ends the test, because the loop below reads one object for each
        // expected text.
        ASSERT_EQ(c.GetSize(), int(r.want.size())) << r.text;
        for (size_t i = 0; i < r.want.size(); ++i)
        {
            CCadObject* o = c.GetAt(int(i));
            ASSERT_EQ(o->type, CAD_OBJ_TEXT) << r.text;
            EXPECT_EQ(std::string(o->GetText()), r.want[i].text) << r.text;
            EXPECT_NEAR(o->GetTextData()->insertion.x, r.want[i].x, 1e-9) << r.text << " " << i;
            EXPECT_NEAR(o->GetTextData()->insertion.y, r.want[i].y, 1e-9) << r.text << " " << i;
            // The object's height is 1.2 times that of the entity: 2.0 becomes 2.4.
            EXPECT_NEAR(o->GetTextStyle()->height, 2.4, 1e-6) << r.text << ": the factor of TEXT";
        }
        // The report counts entities, not objects: an MTEXT that gives two texts adds 1, and one
        // that gives none adds nothing.
        EXPECT_EQ(report.converted, r.want.empty() ? 0 : 1) << r.text;
    }
}

// Texts take the colour number of their layer; by block stays by block; an own colour on a
// layer of negative colour (switched off) gives no text; linetype and lineweight stay those
// of a new object.
TEST_F(DxfImportKinds, TextsTakeTheirLayersColourNumber)
{
    // The column want is read only where made is true. Colour 300 lies outside the colour numbers
    // and comes out as 0, while by block becomes -2 in the drawing's own numbering.
    const struct
    {
        int16_t color;
        int layer; // 0 none in the store, 1 colour 3, 2 colour -4, 3 off
        bool made;
        short want;
    } rows[] = {
        {DXF_COLOR_BYLAYER, 1, true, 3},  {5, 1, true, 5},   {5, 2, false, 0},
        {DXF_COLOR_BYLAYER, 2, false, 0}, {300, 0, true, 0}, {DXF_COLOR_BYBLOCK, 1, true, -2},
        {DXF_COLOR_BYLAYER, 3, false, 0}, {9, 0, true, 9},
    };
    for (const auto& r : rows)
    {
        Store st;
        // A real dash pattern, 0.5 drawn and 0.25 open, is given to each layer so that a text
        // taking over its layer's linetype would be noticed.
        DXF_LTYPE lt{};
        std::strcpy(lt.name, "DASHED");
        lt.count = 2;
        lt.elements[0] = 0.5;
        lt.elements[1] = -0.25;
        const int32_t ltId = DxfAddTableEntry(st.h, DXF_TABLE_LTYPE, &lt);
        // Entry 0 stays 0, the id for no layer, so the loop starts at 1 and the row's layer number
        // can be used as an index directly.
        int32_t ids[4] = {0, 0, 0, 0};
        const int16_t colours[4] = {0, 3, -4, 2};
        for (int i = 1; i < 4; ++i)
        {
            DXF_LAYER la{};
            std::snprintf(la.name, sizeof la.name, "L%d", i);
            la.color = colours[i];
            // Layer 3 is off by its flag although its colour is positive; layer 2 has the flag on
            // and is off only by its negative colour. The rows cover both ways.
            la.on = i == 3 ? 0 : 1;
            la.ltypeId = ltId;
            ids[i] = DxfAddTableEntry(st.h, DXF_TABLE_LAYER, &la);
        }
        auto head = Head(DXF_TEXT, r.color, r.layer ? ids[r.layer] : 0);
        // Set to a value other than -1 so that the check on the object's lineweight proves it is
        // not carried over.
        head.lineweight = 35;
        DXF_TEXT_DATA t{};
        t.height = 1;
        std::strcpy(t.text, "T");
        DxfAddEntity(st.h, 0, &head, &t);
        // The report is optional here: null is passed and only the returned curves are looked at.
        auto c = DxfImportStore(st.h, {}, nullptr);
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->GetSize(), r.made ? 1 : 0) << r.color << " on " << r.layer;
        if (!r.made)
            continue;
        CCadObject* o = c->GetAt(0);
        EXPECT_EQ(o->color, r.want) << r.color << " on " << r.layer;
        // The object holds an index into the layer table, so the name is looked up through it. An
        // entity without a layer ends up on layer "0".
        EXPECT_EQ(std::string(c->GetLayers()->GetAt(o->layer)->name),
                  r.layer ? "L" + std::to_string(r.layer) : "0");
        // Neither the layer's DASHED nor the entity's 35 arrives.
        EXPECT_EQ(o->linetype, -1);
        EXPECT_EQ(o->lineweight, -1);
    }
}

// A store with one dimension block of one line, ready for DIMENSION entities.
struct DimStore : Store
{
    // Ids of the two blocks a dimension can refer to: the first holds a line, the second has no
    // entities, which the import treats like a dimension without a picture.
    int32_t block = 0;
    int32_t emptyBlock = 0;
    // The base class is built first, so the handle already exists when the blocks are added. The
    // same block record serves twice with only its name changed.
    DimStore()
    {
        DXF_BLOCK b{};
        std::strcpy(b.name, "*D1");
        block = DxfAddBlock(h, &b);
        auto line = Head(DXF_LINE);
        DXF_LINE_DATA d{{0, 0, 0}, {1, 0, 0}};
        DxfAddEntity(h, block, &line, &d);
        std::strcpy(b.name, "*D2");
        emptyBlock = DxfAddBlock(h, &b);
    }
    // The dimension goes into the drawing itself (container 0), not into the block that holds its
    // picture.
    void Add(const DXF_DIMENSION_DATA& d)
    {
        auto head = Head(DXF_DIMENSION);
        DxfAddEntity(h, 0, &head, &d);
    }
};

// One set of points serves all the types, each reading the ones it needs: a linear one measures
// from pt[0] to pt[1], an ordinate one takes them as feature and leader end, and a radial one uses
// defPt and pt[2]. Their coordinates differ so that swapped points show up.
DXF_DIMENSION_DATA Dim(int16_t type, double rotation, int32_t block)
{
    DXF_DIMENSION_DATA d{};
    d.type = type;
    d.rotation = rotation;
    d.blockId = block;
    d.defPt = {0, 0, 0};
    d.pt[0] = {0, -20, 0};
    d.pt[1] = {30, -10, 0};
    d.pt[2] = {10, 0, 0};
    d.textMid = {20, 5, 0};
    return d;
}

// The type's low bits choose the object (bit 32 and 128 as other programs set them); the
// points go where the setters want them; no object without the dimension's block.
TEST_F(DxfImportKinds, DimensionsBecomeTheirObjects)
{
    // Types are sums of a kind and flags: 33 is 1 + 32, 163 is 3 + 32 + 128, 132 is 4 + 128. In
    // 102 = 6 + 32 + 64 the 64 turns the ordinate's axis from 2 to 1. A linear one gets subkind 1
    // at 0 degrees, 2 at 90 and 4 at 30; type 1 gets 3. Type 2 gives no object.
    const struct
    {
        int16_t type;
        double rotation;
        bool emptyBlock;
        int object; // 0 none
        int detail; // linear: subkind; ordinate: axis; radial: diameter
    } rows[] = {
        {0, 90, false, CAD_OBJ_DIM_LINEAR, 2},
        {0, 0, false, CAD_OBJ_DIM_LINEAR, 1},
        {32, 90, false, CAD_OBJ_DIM_LINEAR, 2},
        {0, 30, false, CAD_OBJ_DIM_LINEAR, 4},
        {1, 0, false, CAD_OBJ_DIM_LINEAR, 3},
        {33, 0, false, CAD_OBJ_DIM_LINEAR, 3},
        {5, 0, false, CAD_OBJ_DIM_ANGULAR, 0},
        {6, 0, false, CAD_OBJ_DIM_ORDINATE, 2},
        {102, 0, false, CAD_OBJ_DIM_ORDINATE, 1},
        {163, 0, false, CAD_OBJ_DIM_RADIAL, 1},
        {132, 0, false, CAD_OBJ_DIM_RADIAL, 0},
        {2, 0, false, 0, 0},
        {0, 0, true, 0, 0},
    };
    for (const auto& r : rows)
    {
        DimStore st;
        st.Add(Dim(r.type, r.rotation, r.emptyBlock ? st.emptyBlock : st.block));
        CGVKCurves c;
        DxfImportReport report;
        DxfImportEntities(st.h, &c, {}, &report);
        ASSERT_EQ(c.GetSize(), r.object ? 1 : 0) << r.type;
        if (!r.object)
        {
            // A type without a converter and a dimension whose block is empty are both counted as
            // skipped.
            EXPECT_EQ(report.skipped, 1) << r.type;
            continue;
        }
        CCadObject* o = c.GetAt(0);
        ASSERT_EQ(o->type, r.object) << r.type;
        switch (r.object)
        {
        case CAD_OBJ_DIM_LINEAR:
        {
            const CCadLinearDimData* d = GetLinearDimData(*o);
            ASSERT_NE(d, nullptr);
            // The sine of the difference is zero at 0 and at 180 degrees, which is what lets
            // either direction pass. Subkind 3 has no rotation of its own, so its length is
            // checked instead: from (0,-20) to (30,-10) is about 31.62.
            EXPECT_EQ(d->kind, r.detail) << r.type;
            // Measured along the DXF rotation (either way along it).
            if (r.detail != 3)
                EXPECT_NEAR(std::sin(d->dimAngle - r.rotation * std::numbers::pi / 180), 0.0, 1e-9) << r.type;
            else
                EXPECT_NEAR(d->measured, std::hypot(30.0, 10.0), 1e-9);
            EXPECT_EQ(d->first.x, 0);
            EXPECT_EQ(d->second.x, 30);
            break;
        }
        case CAD_OBJ_DIM_ANGULAR:
        {
            const CCadAngularDimData* d = GetAngularDimData(*o);
            ASSERT_NE(d, nullptr);
            // Point 15 is the vertex of both lines.
            EXPECT_EQ(d->vertex.x, 10);
            EXPECT_EQ(d->vertex.y, 0);
            break;
        }
        case CAD_OBJ_DIM_ORDINATE:
        {
            const CCadOrdinateDimData* d = GetOrdinateDimData(*o);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->axis, r.detail) << r.type;
            // The two y values, -20 from pt[0] and -10 from pt[1], tell the feature point from the
            // leader's end.
            EXPECT_EQ(d->feature.y, -20);
            EXPECT_EQ(d->leaderEnd.y, -10);
            break;
        }
        case CAD_OBJ_DIM_RADIAL:
        {
            // From the same points (0,0) and (10,0) a diameter gets radius 5, as they are its two
            // ends, and a radius gets 10, as they are centre and rim.
            const CCadRadialDimData* d = GetRadialDimData(*o);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->diameter, r.detail) << r.type;
            // A diameter's centre is the middle of points 10 and 15; a radius's is point 10.
            EXPECT_NEAR(d->centre.x, r.detail ? 5.0 : 0.0, 1e-12) << r.type;
            EXPECT_NEAR(d->centre.y, 0.0, 1e-12);
            EXPECT_NEAR(d->radius, r.detail ? 5.0 : 10.0, 1e-12) << r.type;
            break;
        }
        default:
            break;
        }
    }
}

// The style: the drawing's style of the dimension's name, else its first style; then the
// overrides whose set flag is on.
TEST_F(DxfImportKinds, DimensionStylesTakeTheDrawingsStyleAndTheOverrides)
{
    // Finds the slot of a group code; the value and its set flag sit at that same slot in two
    // parallel arrays. The codes asked for must be in the tables, since the result is used as an
    // index without a further check.
    auto indexOf = [](const int* codes, int n, int code)
    {
        for (int i = 0; i < n; ++i)
            if (codes[i] == code)
                return i;
        return -1;
    };
    DimStore st;
    DXF_DIMENSION_DATA named = Dim(1, 0, st.block);
    std::strcpy(named.dimstyleName, "wide");
    st.Add(named);
    DXF_DIMENSION_DATA other = Dim(1, 0, st.block);
    std::strcpy(other.dimstyleName, "absent");
    // This colour has its own pair of value and flag outside the arrays.
    other.vars.dimclrd = 256;
    other.vars.dimclrdSet = 1;
    // Codes 6 and 7 name the blocks of the first and second arrowhead; they end up in arrow1 and
    // arrow2.
    const int blk1 = indexOf(kDxfDimTextCodes, DXF_DIM_TEXTS, 6);
    const int blk2 = indexOf(kDxfDimTextCodes, DXF_DIM_TEXTS, 7);
    std::strcpy(other.vars.texts[blk1], "NOSUCHARROW");
    other.vars.textSet[blk1] = 1;
    std::strcpy(other.vars.texts[blk2], "_Oblique");
    other.vars.textSet[blk2] = 1;
    const int txt = indexOf(kDxfDimRealCodes, DXF_DIM_REALS, 140);
    other.vars.reals[txt] = 7.5;
    other.vars.realSet[txt] = 1;
    // A value without its set flag changes nothing.
    const int asz = indexOf(kDxfDimRealCodes, DXF_DIM_REALS, 41);
    // Code 41 is the arrow size. Were the missing flag ignored, 99 would replace the 1.25 of the
    // style.
    other.vars.reals[asz] = 99;
    const int tad = indexOf(kDxfDimIntCodes, DXF_DIM_INTS, 77);
    other.vars.ints[tad] = 1;
    other.vars.intSet[tad] = 1;
    const int just = indexOf(kDxfDimIntCodes, DXF_DIM_INTS, 280);
    other.vars.ints[just] = 2;
    other.vars.intSet[just] = 1;
    st.Add(other);

    CGVKCurves c;
    // The table must hold just the two styles added below, in that order, because the fallback is
    // the one at index 0.
    c.GetDimStyles()->RemoveAll();
    CDimStyle first, wide;
    // The values differ from the results expected after the overrides: arrow 3 must become 0 and
    // colour 4 must become -1, so an override that is left out cannot pass by chance.
    first.name = "first";
    first.arrowSize = 1.25f;
    first.arrow1 = 3;
    first.dimLineColor = 4;
    wide.name = "Wide";
    wide.arrowSize = 4.5f;
    c.GetDimStyles()->Add(first);
    c.GetDimStyles()->Add(wide);
    DxfImportEntities(st.h, &c, {}, nullptr);
    ASSERT_EQ(c.GetSize(), 2);
    // Objects come in the order the dimensions were added: 0 is the one named "wide", 1 the one
    // whose style name is not in the table.
    const CDimStyle* a = GetLinearDimData(*c.GetAt(0))->style.get();
    EXPECT_FLOAT_EQ(a->arrowSize, 4.5f) << "the style of its name, case ignored";
    const CDimStyle* b = GetLinearDimData(*c.GetAt(1))->style.get();
    EXPECT_FLOAT_EQ(b->arrowSize, 1.25f) << "the first style, override not set";
    EXPECT_EQ(b->dimLineColor, -1) << "colour 256 is by layer";
    EXPECT_EQ(b->arrow1, 0) << "an unknown arrow name is the closed filled arrow";
    EXPECT_EQ(b->arrow2, 5) << "OBLIQUE";
    EXPECT_FLOAT_EQ(b->textHeight, 7.5f);
    EXPECT_EQ(b->textVerticalPosition, 1);
    EXPECT_EQ(b->textHorizontalPosition, 2);

    // With an empty table, the defaults.
    CGVKCurves empty;
    // The same store is imported again, now without a style to fall back on. Object 0 is checked
    // because it carries no overrides, so its arrow size is the plain default.
    empty.GetDimStyles()->RemoveAll();
    DxfImportEntities(st.h, &empty, {}, nullptr);
    ASSERT_EQ(empty.GetSize(), 2);
    EXPECT_FLOAT_EQ(GetLinearDimData(*empty.GetAt(0))->style->arrowSize, CDimStyle().arrowSize);
}

// "<>" in a dimension's text or in DIMPOST stands for the measured value.
TEST_F(DxfImportKinds, DimensionTextsKeepTheMeasuredValueMark)
{
    // A text without the mark replaces the value and becomes the override; one with it is split
    // into prefix and suffix. A DIMPOST without the mark counts as a suffix. When both are given,
    // the text goes around DIMPOST: "(<>)" with "<> mm" gives "(" in front and " mm)" behind.
    const struct
    {
        const char* text;
        const char* post;
        const char *override_, *prefix, *suffix;
    } rows[] = {
        {"", "", "", "", ""},
        {"<>", "", "", "", ""},
        {"R<> mm", "", "", "R", " mm"},
        {"fixed", "", "fixed", "", ""},
        {"", " mm", "", "", " mm"},
        {"", "~<>mm", "", "~", "mm"},
        {"(<>)", "<> mm", "", "(", " mm)"},
    };
    for (const auto& r : rows)
    {
        DimStore st;
        DXF_DIMENSION_DATA d = Dim(1, 0, st.block);
        std::strcpy(d.text, r.text);
        std::strcpy(d.vars.texts[0], r.post);
        // Slot 0 of the texts is DIMPOST. The flag is set only for a non-empty value, so the rows
        // with "" stand for a dimension without this override.
        d.vars.textSet[0] = r.post[0] ? 1 : 0;
        st.Add(d);
        CGVKCurves c;
        DxfImportEntities(st.h, &c, {}, nullptr);
        ASSERT_EQ(c.GetSize(), 1);
        const CCadLinearDimData* ld = GetLinearDimData(*c.GetAt(0));
        EXPECT_EQ(std::string(ld->textOverride), r.override_) << r.text << " " << r.post;
        EXPECT_EQ(std::string(ld->style->prefix), r.prefix) << r.text << " " << r.post;
        EXPECT_EQ(std::string(ld->style->suffix), r.suffix) << r.text << " " << r.post;
    }
}

TEST(DxfArrowheads, NamesGiveTheirKinds)
{
    // Case is ignored and one leading underscore is dropped, but the rest must match a whole name:
    // XOPEN, OPENX and "__OPEN" are all unknown. Unknown, empty and null names give 0, the same
    // number as the closed filled arrow.
    const struct
    {
        const char* name;
        int kind;
    } rows[] = {
        {"", 0},      {"CLOSEDFILLED", 0}, {"closedblank", 1}, {"_ARCHTICK", 4},
        {"OPEN", 6},  {"NONE", 19},        {"INTEGRAL", 18},   {"XOPEN", 0},
        {"OPENX", 0}, {"__OPEN", 0},       {nullptr, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(DxfArrowheadKind(r.name), r.kind) << (r.name ? r.name : "null");
}

// A LEADER: vertices in file order, its own arrow size or the header's, closed blank arrow;
// fewer than two vertices or no arrow size give none.
TEST_F(DxfImportKinds, LeadersBecomeLeaders)
{
    // An arrow size of 0 means that the header's is taken: 0.0 with a header of 1.0 gives 1.0,
    // while 0.0 with 0.0 gives no leader. Path 1 is the curved form; wantArrow is read only where
    // made is true.
    const struct
    {
        int vertices;
        double arrow;
        double header;
        int16_t path;
        bool made;
        double wantArrow;
    } rows[] = {
        {3, 2.5, 1.0, 0, true, 2.5},
        {3, 0.0, 1.0, 1, true, 1.0},
        {1, 2.5, 1.0, 0, false, 0},
        {2, 0.0, 0.0, 0, false, 0},
    };
    for (const auto& r : rows)
    {
        Store st;
        DxfHeader(st.h)->dimasz = r.header;
        // Stored last first, as the reader holds them.
        std::vector<DXF_VERTEX> v(size_t(r.vertices));
        // For three vertices the array holds (2,4), (1,2), (0,0), and the leader must come out as
        // (0,0), (1,2), (2,4). An import that kept the stored order would fail at index 0.
        for (int i = 0; i < r.vertices; ++i)
        {
            v[size_t(i)] = DXF_VERTEX{};
            v[size_t(i)].x = double(r.vertices - 1 - i);
            v[size_t(i)].y = 2.0 * (r.vertices - 1 - i);
        }
        DXF_LEADER_DATA d{v.data(), r.vertices, r.arrow, r.path};
        auto head = Head(DXF_LEADER, 3);
        DxfAddEntity(st.h, 0, &head, &d);
        CGVKCurves c;
        DxfImportEntities(st.h, &c, {}, nullptr);
        ASSERT_EQ(c.GetSize(), r.made ? 1 : 0) << r.vertices << " " << r.arrow;
        if (!r.made)
            continue;
        CCadObject* o = c.GetAt(0);
        ASSERT_EQ(o->type, CAD_OBJ_LEADER);
        EXPECT_EQ(o->color, 3);
        // The cast gives null if the object carries data of another type, so the assertion after
        // it guards the reads below.
        auto* ld = dynamic_cast<CCadLeaderData*>(o->data.get());
        ASSERT_NE(ld, nullptr);
        ASSERT_EQ(ld->vertices.GetSize(), r.vertices);
        for (int i = 0; i < r.vertices; ++i)
        {
            EXPECT_EQ(ld->vertices.GetAt(i)->x, double(i));
            EXPECT_EQ(ld->vertices.GetAt(i)->y, 2.0 * i);
        }
        EXPECT_EQ(ld->spline, r.path == 1 ? 1 : 0);
        EXPECT_FLOAT_EQ(ld->style->arrowSize, float(r.wantArrow));
        // Number 1 is the kind that the name "closedblank" gives in the arrowhead test above.
        EXPECT_EQ(ld->style->leaderArrow, 1);
        EXPECT_EQ(GetArrowheads(*o).style1, 1) << "the leader shows the closed blank arrowhead";
    }
}

// Puts an unscaled, unrotated insert into the drawing (into = 0) or into a block given by its id.
// The block is referred to both by id and by name, so callers must pass a matching pair.
int32_t AddInsert(HDXF h, int32_t into, int32_t blockId, const char* name, int16_t color, double x = 0)
{
    auto head = Head(DXF_INSERT, color);
    DXF_INSERT_DATA d{};
    d.insert = {x, 0, 0};
    d.scale[0] = d.scale[1] = d.scale[2] = 1;
    d.blockId = blockId;
    DxfCopyString(d.blockName, name, DXF_NAME_SIZE);
    return DxfAddEntity(h, into, &head, &d);
}

// Two inserts, red and blue, of a block whose line is by block: one definition, its line by
// block, and each insert shows the line in its own colour.
TEST_F(DxfImportKinds, InsertsShowTheirOwnColourOnByBlockLines)
{
    Store st;
    DXF_BLOCK b{};
    std::strcpy(b.name, "B");
    // The line runs from x = 1 to 3 and the base is at x = 1, so relative to the insertion point
    // it covers 0 to 2.
    b.base[0] = 1;
    const int32_t id = DxfAddBlock(st.h, &b);
    auto line = Head(DXF_LINE, DXF_COLOR_BYBLOCK);
    DXF_LINE_DATA ld{{1, 0, 0}, {3, 0, 0}};
    DxfAddEntity(st.h, id, &line, &ld);
    AddInsert(st.h, 0, id, "B", 1, 0);
    AddInsert(st.h, 0, id, "B", 5, 10);
    auto c = DxfImportStore(st.h, {}, nullptr);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->GetSize(), 2);
    ASSERT_EQ(c->GetBlocks()->GetSize(), 1);
    // The shared definition keeps -2, by block. A real colour stored here would show in both
    // inserts.
    EXPECT_EQ(c->GetBlocks()->GetAt(0)->objects->GetAt(0)->color, -2);
    const short want[2] = {1, 5};
    for (int i = 0; i < 2; ++i)
    {
        CCadObject* insert = c->GetAt(i);
        ASSERT_EQ(insert->type, CAD_OBJ_BLOCK_INSERT);
        EXPECT_EQ(insert->color, want[i]);
        CGVKCurves exploded(c.get());
        // The colour is settled on expansion, in the objects put into exploded. The second insert
        // must still give 5 after the first gave 1, so expanding may not alter the definition.
        insert->ExpandBlockInsert(&exploded, -1, -1, -1, -1, nullptr);
        ASSERT_EQ(exploded.GetSize(), 1) << i;
        CCadObject* l = exploded.GetAt(0);
        EXPECT_EQ(l->color, want[i]) << i;
        // The base point (1, 0) lands on the insertion point.
        CRectD e;
        l->GetExtents(&e);
        // Taking the smaller and larger side makes the check independent of which way round the
        // rectangle holds them.
        EXPECT_NEAR(std::min(e.left, e.right), 10.0 * i, 1e-9) << i;
        EXPECT_NEAR(std::max(e.left, e.right), 10.0 * i + 2, 1e-9) << i;
    }
    // The insert at x = 10 reaches furthest: 10 plus the line's 2 gives 12. So the extents of the
    // unexpanded inserts also take the base point into account.
    CRectD all;
    c->GetExtents(&all, FALSE);
    EXPECT_NEAR(std::max(all.left, all.right), 12.0, 1e-9);
}

// A block inserting itself, directly and through another, is reported and not followed;
// the inserts that can be made are made.
TEST_F(DxfImportKinds, SelfInsertingBlocksEndWithAReport)
{
    Store st;
    DXF_BLOCK b{};
    std::strcpy(b.name, "A");
    // Both blocks are added before any insert, since A and B refer to each other by id.
    const int32_t a = DxfAddBlock(st.h, &b);
    std::strcpy(b.name, "B");
    const int32_t bb = DxfAddBlock(st.h, &b);
    auto line = Head(DXF_LINE, 3);
    DXF_LINE_DATA ld{{0, 0, 0}, {1, 1, 0}};
    // Each block also gets an ordinary line, so it has something to show besides its inserts.
    DxfAddEntity(st.h, a, &line, &ld);
    DxfAddEntity(st.h, bb, &line, &ld);
    AddInsert(st.h, a, a, "A", 1);
    AddInsert(st.h, a, bb, "B", 1);
    AddInsert(st.h, bb, a, "A", 1);
    // The only insert in the drawing itself starts the chain. Inside A, the insert of A is refused
    // and B is followed; inside B, the insert of A is refused because A is still being made. That
    // makes the two recursive inserts counted below.
    AddInsert(st.h, 0, a, "A", 1);
    DxfImportReport report;
    auto c = DxfImportStore(st.h, {}, &report);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->CountOfType(CAD_OBJ_BLOCK_INSERT), 1);
    EXPECT_EQ(report.recursiveInserts, 2);
    const CCadBlock* defA = c->GetBlocks()->Find("A");
    const CCadBlock* defB = c->GetBlocks()->Find("B");
    ASSERT_NE(defA, nullptr);
    ASSERT_NE(defB, nullptr);
    EXPECT_EQ(defA->objects->CountOfType(CAD_OBJ_BLOCK_INSERT), 1) << "A holds B, not itself";
    EXPECT_EQ(defB->objects->CountOfType(CAD_OBJ_BLOCK_INSERT), 0) << "B does not hold A again";
}

// Opening a DXF file through the drawing documents' entry point makes a drawing of its
// entities; a file the reader refuses gives the message and FALSE.
TEST_F(DxfImportKinds, DrawingEntryPointOpensADxfFile)
{
    std::vector<CString> messages;
    // The handler refers to the local list, so it is taken off again at the end of the test.
    SetMessageBoxHandler(
        [&](const CString& text, UINT)
        {
            messages.push_back(text);
            return IDOK;
        });
    // The entry point is shared by the whole program; the former function is kept and put back so
    // that later tests find it unchanged.
    const auto saved = DxfSeam().import;
    DxfRegisterDrawingSeam();
    const std::filesystem::path file =
        std::filesystem::path(std::getenv("HOLLAM_FIXTURES")) / "dxf" / "releases" / "ezdxf_R2000.dxf";
    {
        CCadDrawing d;
        ASSERT_TRUE(d.ImportDxf(file.string().c_str(), 1));
        for (const CString& m : messages)
            EXPECT_NE(std::string(m), "Error while loading the DXF file!");
        // Forgets what the successful import reported, so that the list starts empty for the
        // failing one.
        messages.clear();
        // Reads the same file again without the document, as the measure for what ImportDxf must
        // have produced.
        Store st;
        ASSERT_TRUE(DxfReadFile(st.h, 0, file.string().c_str(), DxfProgressFn{}));
        auto direct = DxfImportStore(st.h, {}, nullptr);
        ASSERT_NE(direct, nullptr);
        // Without at least one line, the comparison of counts could pass as 0 against 0.
        ASSERT_GT(direct->CountOfType(CAD_OBJ_LINE), 0);
        for (int t : {CAD_OBJ_LINE, CAD_OBJ_CIRCLE, CAD_OBJ_ARC, CAD_OBJ_TEXT, CAD_OBJ_DIM_LINEAR})
            EXPECT_EQ(d.GetCurves()->CountOfType(t), direct->CountOfType(t)) << t;
        EXPECT_NE(d.GetCurves()->GetLayers()->FindRecordByName("0"), nullptr);
        EXPECT_GT(d.GetCurves()->GetBlocks()->GetSize(), 0);
        // The document takes over the file's name but with the extension of a drawing.
        EXPECT_EQ(std::filesystem::path(d.pathName.GetString()).filename(), "ezdxf_R2000.tn1");
        EXPECT_GT(d.limits.right, d.limits.left);
    }
    {
        TempDir dir;
        const std::string bad = dir.file("missing.dxf");
        CCadDrawing d;
        EXPECT_FALSE(d.ImportDxf(bad.c_str(), 1));
        ASSERT_FALSE(messages.empty());
        // Only the last message is compared, as others may come before it.
        EXPECT_EQ(std::string(messages.back()), "Error while loading the DXF file!");
    }
    DxfSeam().import = saved;
    SetMessageBoxHandler({});
}

// Opening a file with kinds the reader does not read tells the user once, after the
// import, which kinds were left out; a file without them tells nothing.
TEST_F(DxfImportKinds, OpeningAFileTellsTheKindsNotImportedOnce)
{
    std::vector<std::string> told;
    SetMessageBoxHandler(
        [&](const CString& text, UINT)
        {
            // Only the import's own message: the drawing may report its unit file too.
            if (std::string(text).find("were not imported") != std::string::npos)
                told.emplace_back(text);
            return IDOK;
        });
    const auto saved = DxfSeam().import;
    DxfRegisterDrawingSeam();
    const std::filesystem::path fixtures = std::filesystem::path(std::getenv("HOLLAM_FIXTURES")) / "dxf";
    {
        CCadDrawing d;
        ASSERT_TRUE(d.ImportDxf((fixtures / "unread_kinds.dxf").string().c_str(), 1));
        const std::vector<std::string> expected = {
            "5 objects of kinds ATTRIB, HATCH, IMAGE were not imported"};
        // Comparing the whole list checks the wording and also that the message came exactly once,
        // although five objects were left out.
        EXPECT_EQ(told, expected);
        // The kinds left out do not stop the import: the file's line is there.
        EXPECT_EQ(d.GetCurves()->CountOfType(CAD_OBJ_LINE), 1);
    }
    // Emptied so that the second drawing is judged only by its own messages.
    told.clear();
    {
        CCadDrawing d;
        ASSERT_TRUE(d.ImportDxf((fixtures / "releases" / "ezdxf_R2000.dxf").string().c_str(), 1));
        EXPECT_TRUE(told.empty());
    }
    DxfSeam().import = saved;
    SetMessageBoxHandler({});
}

// A dashed line's strokes go to a DXF file as plain continuous LINEs, with the stroke
// colour; reading the file back gives the dashes.
TEST_F(DxfImportKinds, DashedStrokesAreWrittenAsLines)
{
    // The pattern has 2 drawn and 1 open, 3 in all, so the line of length 9 below holds it three
    // times. The length is worked out after the last AddDash because it depends on the dashes.
    CLineType dashed("Dashed");
    dashed.solid = 0;
    dashed.dashes.RemoveAll();
    dashed.AddDash(0.0, 0.0, 0);
    dashed.AddDash(2.0, 0.0, 1);
    dashed.AddDash(1.0, 0.0, 0);
    dashed.CalcPatternLength();
    CLineTypePath path;
    path.AddPatternLine(0, 0, 9, 0, &dashed, 1.0, 1);
    TempDir dir;
    const std::string file = dir.file("strokes.dxf");
    DxfWriter* w = DxfOpenWrite(file.c_str());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(DxfBeginSection(w, DXF_SECTION_ENTITIES));
    // The writer is set to DASHED on purpose. The strokes are already cut into dashes, and a
    // dashed linetype on them would break them up a second time when drawn.
    DxfSetEntityLayer(w, "Parts", "DASHED");
    DxfSetEntityColor(w, 5);
    {
        // The inner block ends the stroke writer before the linetype is looked at and the section
        // is closed.
        CDxfStreamStrokeWriter strokes(w);
        path.ToDxf(&strokes, nullptr, 5);
        EXPECT_TRUE(strokes.Ok());
    }
    EXPECT_EQ(std::string(DxfEntityLtype(w)), "DASHED") << "the writer's linetype comes back";
    ASSERT_TRUE(DxfEndSection(w));
    // The file must be closed before it is read back, so that all of it is on disk.
    ASSERT_TRUE(DxfCloseFile(w));

    Store st;
    ASSERT_TRUE(DxfReadFile(st.h, 0, file.c_str(), DxfProgressFn{}));
    std::vector<std::pair<double, double>> spans;
    DXF_ENTITY head;
    DXF_ENTITY_DATA data;
    DxfContext ctx;
    // The first call starts the search and the later ones go on from the place kept in ctx, so the
    // same ctx must be passed throughout. Each call overwrites head and data; id 0 marks the end.
    for (int32_t id = DxfFindEntity(st.h, nullptr, &head, &data, DXF_FIND_FIRST, nullptr, &ctx); id != 0;
         id = DxfFindEntity(st.h, nullptr, &head, &data, DXF_FIND_NEXT, nullptr, &ctx))
    {
        // The kind is settled first, because data is then read as a line.
        ASSERT_EQ(head.kind, DXF_LINE);
        EXPECT_EQ(data.line.start.y, 0);
        EXPECT_EQ(data.line.end.y, 0);
        // Sorted by x, since a stroke may be written from either end.
        spans.emplace_back(std::min(data.line.start.x, data.line.end.x),
                           std::max(data.line.start.x, data.line.end.x));
    }
    // Dashes of 2 with gaps of 1 along 9: 0-2, 3-5, 6-8.
    ASSERT_EQ(spans.size(), 3u);
    for (size_t i = 0; i < spans.size(); ++i)
    {
        EXPECT_NEAR(spans[i].first, 3.0 * double(i), 1e-6);
        EXPECT_NEAR(spans[i].second, 3.0 * double(i) + 2.0, 1e-6);
    }
    // The text of the file names the continuous linetype for each line.
    std::ifstream in(file);
    // The extra parentheses around the first argument keep this from being parsed as the
    // declaration of a function.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t n = 0;
    // Only the entities section was written, so each hit belongs to a LINE: one for each of the
    // three dashes.
    for (size_t at = text.find("CONTINUOUS"); at != std::string::npos; at = text.find("CONTINUOUS", at + 1))
        ++n;
    EXPECT_EQ(n, 3u);
}

} // namespace
