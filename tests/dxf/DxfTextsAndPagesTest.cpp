// DXF files read as they were drawn and written so that other programs read them back whole:
// text angles, heights, characters and code pages, arcs through 0 degrees, long MTEXTs,
// the not-imported count, insert outlines, the header and lineweights; exports of seeded
// drawings read back by python3-ezdxf and dxflib.
#include "tests/drawing/DrawingTestSupport.h"

#include "drawgeom/CadDC.h"
#include "drawing/CadBlockInsert.h"
#include "drawing/CadBlocks.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadTextData.h"
#include "dxf/DxfExport.h"
#include "dxf/DxfFile.h"
#include "dxf/DxfImport.h"
#include "platform/afx/TextEncoding.h"
#include "styles/TextStyle.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Checks both directions of DXF exchange. For import, small helpers join groups into a file held
// in a string, Import takes it through the store into a drawing, and the tests look at the
// resulting objects. For export, a drawing is built in memory, written to disk with the arrow file
// named here, and read back by the program's own importer, by a Python script using ezdxf, and by
// dxflib. The script prints one fact per line, which ReadWithEzdxf gathers into an EzdxfView.
// Tests that need ezdxf are skipped where it is not installed.
const std::string kArrows = std::string(HOLLAM_SOURCE_TREE) + "/resources/dxf/DimArrows.dxf";
// The script is run from the source tree, so the tests need that tree at run time and not just the
// built program.
const std::string kEzdxf = std::string(HOLLAM_SOURCE_TREE) + "/tests/dxf/ezdxf_readback.py";

VERTEX V(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    v.flag = 1;
    return v;
}

// The body must consist of whole groups and end with a line end, since the 0 of ENDSEC is joined
// directly to it.
std::string Section(const std::string& name, const std::string& body)
{
    return "0\nSECTION\n2\n" + name + "\n" + body + "0\nENDSEC\n";
}

// With no code page given, the section is still written but stays empty, so the importer has to
// fall back on its default.
std::string Header(const std::string& codePage)
{
    return Section("HEADER", codePage.empty() ? "" : "9\n$DWGCODEPAGE\n3\n" + codePage + "\n");
}

// A drawing of the file's bytes, imported as the program imports files.
std::unique_ptr<CGVKCurves> Import(const std::string& file, DxfImportReport* report = nullptr)
{
    HDXF h = DxfCreateDrawing();
    std::unique_ptr<CGVKCurves> c;
    // If the bytes cannot be read, the result stays null and the report is left untouched; the
    // callers check for null first.
    if (DxfReadMemory(h, 0, file.data(), file.size()))
        c = DxfImportStore(h, {}, report);
    // The store goes away before the drawing is returned, so the drawing must hold its own copies
    // of texts and points.
    DxfDestroyDrawing(h);
    return c;
}

// Adds the end of the file, so this has to be the last part joined; header and blocks go in front
// of it.
std::string Entities(const std::string& body)
{
    return Section("ENTITIES", body) + "0\nEOF\n";
}

// The bytes of the text go in as given, which lets a test pass characters of an older code page.
// Heights are written with six decimals, 2.5 as 2.500000.
std::string Text(const std::string& text, double height = 2.5)
{
    return "0\nTEXT\n8\n0\n10\n1\n20\n2\n40\n" + std::to_string(height) + "\n1\n" + text + "\n";
}

CTextStyle Style(float height)
{
    CTextStyle s;
    s.name = "Standard";
    s.fontName = "Arial";
    s.height = height;
    return s;
}

class DxfTexts : public DrawingTest
{
};

} // namespace

// MTEXT group 50 is in degrees, as its direction vector says the same angle.
TEST_F(DxfTexts, MTextAngleIsInDegrees)
{
    // The first three rows give the angle as group 50, the last as the direction (0, 1) in groups
    // 11 and 21, which is 90 degrees as well. The drawing keeps radians, so 30 has to arrive as pi
    // / 6.
    const struct
    {
        const char* groups;
        double radians;
    } rows[] = {
        {"50\n90\n", std::numbers::pi / 2},
        {"50\n30\n", std::numbers::pi / 6},
        {"50\n-45\n", -std::numbers::pi / 4},
        {"11\n0\n21\n1\n", std::numbers::pi / 2},
    };
    for (const auto& r : rows)
    {
        const auto c =
            Import(Entities(std::string("0\nMTEXT\n8\n0\n10\n0\n20\n0\n40\n2\n") + r.groups + "1\nTurned\n"));
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->GetSize(), 1) << r.groups;
        EXPECT_NEAR(c->GetAt(0)->GetTextData()->rotation, r.radians, 1e-9) << r.groups;
    }
}

// TEXT and MTEXT of one DXF height are drawn alike, and fill a title block's cells alike.
TEST_F(DxfTexts, TextAndMTextOfOneHeightAreDrawnAlike)
{
    // Two cells 5 high, the texts 2.5 high on their baselines at 1.25 above the cell bottoms.
    const std::string cells =
        "0\nLWPOLYLINE\n8\n0\n90\n4\n70\n1\n10\n0\n20\n0\n10\n40\n20\n0\n10\n40\n20\n10\n"
        "10\n0\n20\n10\n0\nLINE\n8\n0\n10\n0\n20\n5\n11\n40\n21\n5\n";
    // A TEXT is placed by its baseline, 5 + 1.25 = 6.25. The MTEXT has attachment 1, top left, so
    // its point is the top of the letters, 1.25 + 2.5 = 3.75 in the lower cell.
    const auto c = Import(Entities(cells + "0\nTEXT\n8\n0\n10\n1\n20\n6.25\n40\n2.5\n1\nDrawn by\n" +
                                   "0\nMTEXT\n8\n0\n10\n1\n20\n3.75\n40\n2.5\n71\n1\n1\nChecked by\n"));
    ASSERT_NE(c, nullptr);
    // The cell outlines are objects of the drawing too, so the texts are picked out by type; they
    // keep the order of the file, TEXT first.
    std::vector<CCadObject*> texts;
    for (CCadObject* o : *c)
        if (o->type == CAD_OBJ_TEXT)
            texts.push_back(o);
    ASSERT_EQ(texts.size(), 2u);
    // A DXF height of 2.5 becomes a style height of 3.0, a factor of 1.2, because the two measure
    // a letter differently. Both kinds of text must go through the same conversion.
    EXPECT_NEAR(texts[0]->GetTextStyle()->height, 3.0, 1e-6);
    EXPECT_NEAR(texts[1]->GetTextStyle()->height, texts[0]->GetTextStyle()->height, 1e-6);
    CRectD a, b;
    texts[0]->GetExtents(&a);
    texts[1]->GetExtents(&b);
    // Taken without sign, as the sign of a height depends on which edge of the box counts as the
    // top.
    EXPECT_NEAR(std::fabs(a.Height()), std::fabs(b.Height()), 1e-6) << "one size on the page";
    EXPECT_LT(std::fabs(a.Height()), 5.0) << "a text fits its cell";
}

// "%%" codes become UTF-8 characters; bytes that are not UTF-8 are read in the header's code
// page, Windows-1252 without one.
TEST_F(DxfTexts, ControlCodesAndCodePagesGiveUtf8)
{
    // The literals are split after some escapes because a hex escape in C++ takes every hex digit
    // that follows: \x98 directly before 10 would be read as one number. The row of UTF-8 bytes
    // under ANSI_1251 shows that valid UTF-8 is kept and the header's page is used for other
    // bytes.
    const struct
    {
        std::string codePage, bytes, shown;
    } rows[] = {
        {"", "%%c10 %%d %%p0.1",
         "\xC3\x98"
         "10 \xC2\xB0 \xC2\xB1"
         "0.1"},
        {"", "Ma\xdf", "Ma\xC3\x9F"},
        {"ANSI_1252", "\xe9t\xe9", "\xC3\xA9t\xC3\xA9"},
        {"ANSI_1251", "\xcf\xf0\xe8\xe2\xe5\xf2", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
        {"ANSI_1251",
         "Gr\xC3\xB6\xC3\x9F"
         "e",
         "Gr\xC3\xB6\xC3\x9F"
         "e"},
        {"ANSI_1250", "\x8a\x9a", "\xC5\xA0\xC5\xA1"},
    };
    for (const auto& r : rows)
    {
        const auto c = Import(Header(r.codePage) + Entities(Text(r.bytes)));
        ASSERT_NE(c, nullptr);
        // One text in the file must give one object; the index 0 used below relies on it.
        ASSERT_EQ(c->GetSize(), 1) << r.bytes;
        const std::string shown = c->GetAt(0)->GetText().GetString();
        EXPECT_EQ(shown, r.shown) << r.codePage;
        EXPECT_TRUE(IsValidUtf8(shown)) << r.codePage;
    }
}

// ARCs run counter-clockwise from start to end, through 0 degrees when the end is below the
// start; an end just below the start is the whole circle.
TEST_F(DxfTexts, ArcsThroughZeroDegrees)
{
    // The sweep is the end minus the start, plus 360 when that is not positive: 350 to 10 gives
    // -340 + 360 = 20, and -30 to -60 gives 330. From 90 to 89.99999999 the result is so close to
    // 360 that a circle is made and not an arc.
    const struct
    {
        double start, end;
        int type;
        double sweepDegrees;
    } rows[] = {
        {350, 10, CAD_OBJ_ARC, 20},       {270, 0, CAD_OBJ_ARC, 90},
        {10, -10, CAD_OBJ_ARC, 340},      {90, 89.99999999, CAD_OBJ_CIRCLE, 360},
        {180, -180, CAD_OBJ_CIRCLE, 360}, {0, 90, CAD_OBJ_ARC, 90},
        {-30, -60, CAD_OBJ_ARC, 330},
    };
    for (const auto& r : rows)
    {
        char arc[200];
        // Ten decimals are needed for the circle row: with the usual six, 89.99999999 would be
        // written as 90.000000 and the near miss would be lost.
        std::snprintf(arc, sizeof arc, "0\nARC\n8\n0\n10\n0\n20\n0\n40\n10\n50\n%.10f\n51\n%.10f\n", r.start,
                      r.end);
        const auto c = Import(Entities(arc));
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->GetSize(), 1) << r.start << " " << r.end;
        EXPECT_EQ(c->GetAt(0)->type, r.type) << r.start << " " << r.end;
        // The radius is 10, so a sweep of 20 degrees has a length of 10 * 20 * pi / 180, about
        // 3.49. The length tells an arc from its complement, which the type alone does not.
        EXPECT_NEAR(c->GetAt(0)->GetLength(), 10 * r.sweepDegrees * std::numbers::pi / 180, 1e-6)
            << r.start << " " << r.end;
    }
}

// An MTEXT of many continuation groups is read whole.
TEST_F(DxfTexts, LongMTextIsReadWhole)
{
    std::string groups;
    std::string expected;
    for (int i = 0; i < 12; ++i)
    {
        // A different letter for each piece, a to l, so a piece that is dropped, doubled or out of
        // order changes the result. Pieces travel in groups 3 and the last part in group 1, here
        // 12 * 250 + 3 = 3003 characters.
        const std::string chunk(250, char('a' + i));
        groups += "3\n" + chunk + "\n";
        expected += chunk;
    }
    expected += "end";
    const auto c = Import(Entities("0\nMTEXT\n8\n0\n10\n0\n20\n0\n40\n2\n" + groups + "1\nend\n"));
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->GetSize(), 1);
    EXPECT_EQ(std::string(c->GetAt(0)->GetText().GetString()), expected);
}

// Only what model space shows counts as not imported: its own entities and those of the
// blocks it inserts, nested ones too; a block nobody inserts adds nothing.
TEST_F(DxfTexts, NotImportedCountsWhatModelSpaceShows)
{
    const std::string hatch = "0\nHATCH\n8\n0\n10\n0\n20\n0\n";
    // UNUSED holds two hatches that no insert reaches. INNER holds one hatch and is reached
    // through OUTER, so one insert of OUTER shows one hatch.
    const std::string blocks = Section(
        "BLOCKS",
        "0\nBLOCK\n8\n0\n2\nUNUSED\n70\n0\n10\n0\n20\n0\n" + hatch + hatch + "0\nENDBLK\n8\n0\n" +
            "0\nBLOCK\n8\n0\n2\nINNER\n70\n0\n10\n0\n20\n0\n" + hatch +
            "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n8\n0\n" +
            "0\nBLOCK\n8\n0\n2\nOUTER\n70\n0\n10\n0\n20\n0\n0\nINSERT\n8\n0\n2\nINNER\n10\n0\n20\n0\n" +
            "0\nENDBLK\n8\n0\n");
    const std::string insert = "0\nINSERT\n8\n0\n2\nOUTER\n10\n5\n20\n5\n";
    // The first row counts its own hatch and the nested one, 1 + 1 = 2. The wording changes
    // between one and several, and the message is empty when everything was imported.
    const struct
    {
        std::string file, message;
    } rows[] = {
        {blocks + Entities(hatch + insert), "2 objects of kind HATCH were not imported"},
        {blocks + Entities(hatch), "1 object of kind HATCH was not imported"},
        {blocks + Entities(insert), "1 object of kind HATCH was not imported"},
        {blocks + Entities("0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n"), ""},
    };
    for (const auto& r : rows)
    {
        DxfImportReport report;
        const auto c = Import(r.file, &report);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(DxfNotImportedMessage(report), r.message);
    }
}

// The outline of a mirrored or non-uniformly scaled insert holds only what it draws: a
// curve with arcs that such a transform splits into pieces stays behind, erased.
TEST_F(DxfTexts, InsertOutlineLeavesErasedPiecesOut)
{
    const double r90 = std::numbers::pi / 2;
    // The box follows from the centre (5, 0) and radius 1. Scaled by 2 along x, the centre is (10,
    // 0) with half sizes 2 and 1; a quarter turn moves it to (0, 10) and swaps them, giving x from
    // -1 to 1 and y from 8 to 12.
    const struct
    {
        double sx, sy, rotation;
        double left, right, bottom, top;
    } rows[] = {
        {2, 1, r90, -1, 1, 8, 12},   // stretched along x, then turned: centre (0, 10)
        {-1, 1, r90, -1, 1, -6, -4}, // mirrored, then turned: centre (0, -5)
        {-1, 1, 0, -6, -4, -1, 1},   // mirrored only
        {1, 1, 0, 4, 6, -1, 1},      // left as it was
    };
    for (const auto& r : rows)
    {
        // A new drawing for each row, so that the block name is free again and nothing of the
        // previous insert is left.
        CGVKCurves c;
        CCadBlock* def = c.GetBlocks()->AddNew(&c, CString("HOLE"));
        ASSERT_NE(def, nullptr);
        // A circle of radius 1 about (5, 0) as a polyline of two half-circle bulges.
        CCadObject* ring = def->objects->AddNew();
        // A bulge is the tangent of a quarter of the arc's angle, so 1 means 180 degrees: from (4,
        // 0) to (6, 0) and back, the two arcs close the circle.
        ring->BeginPolyline(4, 0);
        ring->AppendPointWithBulge(6, 0, 1);
        ring->AppendPointWithBulge(4, 0, 1);
        ring->type = CAD_OBJ_POLYLINE;
        CCadObject* insert = c.AddNew();
        insert->SetBlockInsert(*def, &c, V(0, 0), V(0, 0), r.sx, r.sy, r.rotation);
        // The insert gets its pieces here, from the block and the transform set just before; the
        // extents asked for next are those of the pieces.
        insert->ExpandBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
        CRectD e;
        insert->GetExtents(&e);
        const std::string row =
            std::to_string(r.sx) + " " + std::to_string(r.sy) + " " + std::to_string(r.rotation);
        EXPECT_NEAR(e.left, r.left, 1e-6) << row;
        EXPECT_NEAR(e.right, r.right, 1e-6) << row;
        // Smaller and larger edge are sorted out here, so the check does not depend on which way
        // the box's vertical axis runs.
        EXPECT_NEAR(std::min(e.top, e.bottom), r.bottom, 1e-6) << row;
        EXPECT_NEAR(std::max(e.top, e.bottom), r.top, 1e-6) << row;
    }
}

namespace
{

// What python3-ezdxf reads from a file (tests/dxf/ezdxf_readback.py).
struct EzdxfView
{
    // True when the script ended with status 0; the other members mean something only then.
    bool ran = false;
    // -1 stands for no audit line seen, so a silent script cannot pass for one that found 0
    // errors.
    int auditErrors = -1;
    // Values are kept as words in the order printed, since a variable may be a name, a number or a
    // point.
    std::map<std::string, std::vector<std::string>> vars;
    struct Text
    {
        double height, x, y;
        std::string text;
    };
    std::vector<Text> texts;
    // Lowest x and y, then highest x and y, of what the script measured; empty if it printed no
    // box.
    std::vector<double> bbox;
    // Picks one number of a variable, such as index 1 of $EXTMAX for its y. A missing variable or
    // index gives NAN, which equals nothing, itself included, so a comparison with it fails and
    // does not pass by chance.
    double Var(const std::string& name, size_t i = 0) const
    {
        const auto it = vars.find(name);
        return it == vars.end() || it->second.size() <= i ? NAN : std::stod(it->second[i]);
    }
};

// Turns pairs of hex digits back into bytes, 4D61 into "Ma". A single digit left at the end is
// ignored.
std::string FromHex(const std::string& hex)
{
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

EzdxfView ReadWithEzdxf(const std::string& path)
{
    EzdxfView v;
    // Error output is joined to the normal output, so that a Python traceback ends up in the
    // failure message below.
    const std::string command = "/usr/bin/python3 '" + kEzdxf + "' '" + path + "' 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return v;
    std::string out;
    char buf[4096];
    size_t n;
    // The pipe is read to its end before it is closed, so the script can finish writing and its
    // exit status is its own.
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    v.ran = pclose(p) == 0;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line))
    {
        // The first word of a line says what it holds. Lines that start with another word,
        // warnings for instance, are passed over.
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "audit")
            words >> v.auditErrors;
        else if (kind == "var")
        {
            std::string name, value;
            words >> name;
            while (words >> value)
                v.vars[name].push_back(value);
        }
        else if (kind == "text")
        {
            EzdxfView::Text t;
            std::string hex;
            // The text comes as one hex word, so blanks and characters beyond ASCII inside it
            // survive the splitting into words.
            words >> t.height >> t.x >> t.y >> hex;
            t.text = FromHex(hex);
            v.texts.push_back(t);
        }
        else if (kind == "bbox")
        {
            double d;
            while (words >> d)
                v.bbox.push_back(d);
        }
    }
    // The failure is recorded with the script's own output; callers then stop on the ran flag.
    if (!v.ran)
        ADD_FAILURE() << out;
    return v;
}

// Asks the same interpreter that ReadWithEzdxf starts, so a test is skipped exactly where the
// import of the module would fail.
bool EzdxfPresent()
{
    return std::system("/usr/bin/python3 -c 'import ezdxf' > /dev/null 2>&1") == 0;
}

// Layer and lineweight of each entity outside blocks, as dxflib reads them.
struct LineweightReader : DL_CreationAdapter
{
    // Entries are in file order, which the tests match with the order of drawing. Kinds without an
    // override below are not recorded and would leave the list short.
    std::vector<std::pair<std::string, int>> seen;
    // dxflib reports the entities of block definitions through the same calls, between addBlock
    // and endBlock; this flag keeps them out of the list.
    bool inBlock = false;
    void addBlock(const DL_BlockData&) override { inBlock = true; }
    void endBlock() override { inBlock = false; }
    // The attributes are those dxflib has set for the entity being reported, so they must be taken
    // inside the call. The width is group 370.
    void add()
    {
        if (!inBlock)
            seen.emplace_back(getAttributes().getLayer(), getAttributes().getWidth());
    }
    void addLine(const DL_LineData&) override { add(); }
    void addCircle(const DL_CircleData&) override { add(); }
    void addPolyline(const DL_PolylineData&) override { add(); }
    void addText(const DL_TextData&) override { add(); }
    void addInsert(const DL_InsertData&) override { add(); }
};

// Relative for large numbers, absolute for those below 1, so that a comparison with 0 is possible:
// at 1e-6 the tolerance is 0.000001 around 0 and 0.0001 around 100. A NAN on either side answers
// false.
bool Near(double a, double b, double relative)
{
    return std::fabs(a - b) <= relative * std::max({1.0, std::fabs(a), std::fabs(b)});
}

} // namespace

// A text's height survives import and export, both ways.
TEST_F(DxfTexts, RoundTripKeepsTextHeights)
{
    CGVKCurves c;
    // The baselines lie at twice the height. The height is given both to the text and to its
    // style, and the style's is the one compared after the round trip.
    for (float h : {1.0f, 2.5f, 6.0f, 12.0f})
        c.AddNew()->SetText("H", V(0, 2 * h), 0, 0, 2, h, Style(h));
    const std::string path = dir.file("heights.dxf");
    CCadDC dc;
    ASSERT_TRUE(ExportToDxf(&c, path.c_str(), &dc, kArrows.c_str()));
    const auto back = DxfImportFile(path.c_str(), {}, nullptr);
    ASSERT_NE(back, nullptr);
    // Export and import must keep number and order of the objects, as the loop compares them by
    // index.
    ASSERT_EQ(back->GetSize(), c.GetSize());
    for (int i = 0; i < c.GetSize(); ++i)
        EXPECT_NEAR(back->GetAt(i)->GetTextStyle()->height, c.GetAt(i)->GetTextStyle()->height, 1e-5) << i;
}

// The header names release, code page, extents, limits and units; texts beyond ASCII come
// back as drawn; lineweights are group 370.
TEST_F(DxfTexts, ExportHeaderTextsAndLineweightsReadBackByThePeers)
{
    if (!EzdxfPresent())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    // The units are DXF's own numbers: 4 for millimetres, 1 for inches, 5 for centimetres. The
    // code page follows from the texts: Cyrillic needs ANSI_1251, while Latin and plain ASCII
    // texts get ANSI_1252.
    const struct
    {
        double mmPerUnit;
        int insUnits;
        std::vector<std::string> texts;
        const char* codePage;
    } rows[] = {
        {1.0,
         4,
         {"Gr\xC3\xB6\xC3\x9F"
          "e \xC3\x98"
          "5 \xC2\xB1"
          "0,1",
          "Ma\xC3\x9F"},
         "ANSI_1252"},
        {25.4,
         1,
         {"\xD0\x9B\xD0\xB8\xD1\x81\xD1\x82 1", "\xD0\xA7\xD0\xB5\xD1\x80\xD1\x82\xD0\xB8\xD0\xBB"},
         "ANSI_1251"},
        {10.0, 5, {"plain"}, "ANSI_1252"},
    };
    for (const auto& r : rows)
    {
        CGVKCurves c;
        c.SetUnit("unit", "u", r.mmPerUnit);
        // This diagonal line spans the whole drawing, and the texts start inside its box, so its
        // ends are the extents expected in the header.
        CCadObject* frame = AddLine(c, -10, -5, 90, 45);
        frame->lineweight = 50;
        for (size_t i = 0; i < r.texts.size(); ++i)
            c.AddNew()->SetText(CString(r.texts[i].c_str()), V(0, 10.0 * double(i)), 0, 0, 2, 3, Style(3));
        // Object 0 is the line, so object 1 is the first text. Two different weights show that
        // each entity carries its own.
        c.GetAt(1)->lineweight = 25;
        const std::string path = dir.file("header" + std::to_string(r.insUnits) + ".dxf");
        CCadDC dc;
        ASSERT_TRUE(ExportToDxf(&c, path.c_str(), &dc, kArrows.c_str()));
        const EzdxfView v = ReadWithEzdxf(path);
        ASSERT_TRUE(v.ran);
        EXPECT_EQ(v.auditErrors, 0);
        // AC1009 names release 12 of the format, which has no Unicode texts; that is why the code
        // page in the header matters.
        EXPECT_EQ(v.vars.at("$ACADVER").at(0), "AC1009");
        EXPECT_EQ(v.vars.at("$DWGCODEPAGE").at(0), r.codePage);
        EXPECT_EQ(v.Var("$INSUNITS"), r.insUnits);
        // $MEASUREMENT is 0 for imperial and 1 for metric, so only the inch row expects 0.
        EXPECT_EQ(v.Var("$MEASUREMENT"), r.insUnits == 1 ? 0 : 1);
        EXPECT_NEAR(v.Var("$EXTMIN", 0), -10, 1e-9);
        EXPECT_NEAR(v.Var("$EXTMIN", 1), -5, 1e-9);
        EXPECT_NEAR(v.Var("$EXTMAX", 0), 90, 1e-9);
        EXPECT_NEAR(v.Var("$EXTMAX", 1), 45, 1e-9);
        EXPECT_NEAR(v.Var("$PLIMMAX", 0), 90, 1e-9);
        ASSERT_EQ(v.texts.size(), r.texts.size());
        for (size_t i = 0; i < r.texts.size(); ++i)
        {
            EXPECT_EQ(v.texts[i].text, r.texts[i]) << r.codePage;
            // The file holds the DXF height, 2.5 for a style height of 3, and the factor brings it
            // back.
            EXPECT_NEAR(v.texts[i].height * kDxfTextHeightFactor, 3.0, 1e-5);
        }
        // Our own reader reads the same characters back.
        const auto back = DxfImportFile(path.c_str(), {}, nullptr);
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->GetSize(), c.GetSize()) << r.codePage << " " << r.texts[0];
        // Offset by one, as the line comes before the texts.
        for (size_t i = 0; i < r.texts.size(); ++i)
            EXPECT_EQ(std::string(back->GetAt(int(i) + 1)->GetText().GetString()), r.texts[i]);
        LineweightReader lw;
        DL_Dxf dxf;
        ASSERT_TRUE(dxf.in(path, &lw));
        ASSERT_GE(lw.seen.size(), 2u);
        // Weights are in hundredths of a millimetre, 50 being 0.5 mm. The order is that of
        // drawing: the line, then the first text.
        EXPECT_EQ(lw.seen[0].second, 50);
        EXPECT_EQ(lw.seen[1].second, 25);
    }
}

// Seeded drawings of texts, arcs, mirrored and stretched inserts and lineweights on several
// layers: ezdxf reads them without audit errors, with the same texts, heights, extents and
// units; dxflib with the same layers and lineweights.
TEST_F(DxfTexts, SeededDrawingsReadBackByEzdxfAndDxflib)
{
    if (!EzdxfPresent())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const char* const words[] = {"Rumpf", "Spant", "Ma\xC3\x9F", "\xC3\x98 3", "Kabine", "Fl\xC3\xBCgel"};
    for (unsigned seed = 1; seed <= 6; ++seed)
    {
        // A fixed seed makes a run repeatable. The generator's sequence is laid down by the C++
        // standard, but the results of the distributions are not, so another standard library may
        // draw other pictures.
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> inside(5, 95), size(1, 8), angle(0, 2 * std::numbers::pi);
        // The list includes -1 and 0, which carry no width of their own, next to real ones up to
        // 2.11 mm.
        const int16_t weights[] = {-1, 0, 13, 25, 35, 50, 100, 211};
        CGVKCurves c;
        for (const char* name : {"0", "Outline", "Notes"})
            c.GetLayers()->Add(CCadLayer(CString(name)), FALSE);
        CCadBlock* def = c.GetBlocks()->AddNew(&c, CString("PART"));
        ASSERT_NE(def, nullptr);
        def->objects->AddNew()->SetCircle({0, 0}, 1);
        AddLine(*def->objects, 0, 0, 2, 1);
        // The frame holds everything else: its box is the drawing's extents.
        struct Expected
        {
            std::string layer;
            int lineweight;
        };
        std::vector<Expected> expected;
        std::vector<std::pair<std::string, double>> texts;
        // Gives an object a random layer and weight and notes what dxflib should report for it. It
        // must be called once per object in drawing order, since the lists are compared by index.
        // A weight of -1 or 0 is expected back as -1.
        const auto place = [&](CCadObject* o)
        {
            o->layer = int16_t(rng() % 3);
            o->lineweight = weights[rng() % std::size(weights)];
            CString name;
            c.GetLayerName(&name, o->layer);
            expected.push_back({name.GetString(), o->lineweight > 0 ? o->lineweight : -1});
        };
        // The four sides of a square from (0, 0) to (100, 100). What follows is placed to stay
        // inside them, so the extents are known whatever the seed.
        for (auto [x1, y1, x2, y2] : {std::array<double, 4>{0, 0, 100, 0},
                                      {100, 0, 100, 100},
                                      std::array<double, 4>{100, 100, 0, 100},
                                      {0, 100, 0, 0}})
        {
            place(AddLine(c, x1, y1, x2, y2));
        }
        for (int i = 0; i < 12; ++i)
        {
            CCadObject* o = c.AddNew();
            switch (rng() % 4)
            {
            case 0:
            {
                // Rounded to quarters, 3.37 becoming 3.25. Quarters are exact in a float, so the
                // text and its style get the same height.
                const double h = std::round(size(rng) * 4) / 4;
                // The running number makes each text different, so a swapped pair cannot go
                // unnoticed.
                const std::string t = std::string(words[rng() % std::size(words)]) + " " + std::to_string(i);
                // Halved, the start lies between 2.5 and 47.5, which leaves the right half of the
                // square for the length of the text.
                o->SetText(CString(t.c_str()), V(inside(rng) * 0.5, inside(rng) * 0.5), 0, 0, 2, h,
                           Style(float(h)));
                texts.emplace_back(t, h);
                break;
            }
            case 1:
            {
                // The centre lies between 9 and 81 on both axes and the radius is 4, so the arc
                // stays between 5 and 85. The sweep runs from -pi to pi, covering both directions.
                const GeoPoint m{inside(rng) * 0.8 + 5, inside(rng) * 0.8 + 5};
                const double a = angle(rng);
                ASSERT_TRUE(o->SetArcCentreStartSweep({m.x + 4 * std::cos(a), m.y + 4 * std::sin(a)}, m,
                                                      angle(rng) - std::numbers::pi));
                break;
            }
            case 2:
            {
                // The x scale is 1, 2 or 3, negative for about half of the inserts, and y is 1 or
                // 2, so mirrored and unevenly stretched cases both occur. At most the part reaches
                // about 6.3 from its origin, which lies between 14 and 86.
                const double sx = (rng() % 2 ? -1.0 : 1.0) * double(1 + rng() % 3),
                             sy = double(1 + rng() % 2);
                o->SetBlockInsert(*def, &c, V(inside(rng) * 0.8 + 10, inside(rng) * 0.8 + 10), V(0, 0), sx,
                                  sy, angle(rng));
                o->ExpandBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
                break;
            }
            default:
                o->SetCircle({inside(rng) * 0.8 + 10, inside(rng) * 0.8 + 10}, 2);
                break;
            }
            // Layer and weight are set after the shape, for each of the four kinds alike.
            place(o);
        }
        const std::string path = dir.file("seeded.dxf");
        CCadDC dc;
        ASSERT_TRUE(ExportToDxf(&c, path.c_str(), &dc, kArrows.c_str()));

        const EzdxfView v = ReadWithEzdxf(path);
        ASSERT_TRUE(v.ran) << seed;
        EXPECT_EQ(v.auditErrors, 0) << seed;
        // No unit was set on this drawing, so this also checks that the default is exported as
        // millimetres.
        EXPECT_EQ(v.Var("$INSUNITS"), 4) << seed;
        ASSERT_EQ(v.texts.size(), texts.size()) << seed;
        for (size_t i = 0; i < texts.size(); ++i)
        {
            EXPECT_EQ(v.texts[i].text, texts[i].first) << seed;
            EXPECT_TRUE(Near(v.texts[i].height * kDxfTextHeightFactor, texts[i].second, 1e-6))
                << seed << " " << v.texts[i].height;
        }
        ASSERT_EQ(v.bbox.size(), 4u) << seed;
        // In the order of the box, lowest x and y, then highest. The index picks the header
        // variable the same way: 2 is the x of $EXTMAX.
        const double want[4] = {0, 0, 100, 100};
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_TRUE(Near(v.bbox[size_t(k)], want[k], 1e-6))
                << seed << " " << k << " " << v.bbox[size_t(k)];
            EXPECT_TRUE(Near(v.Var(k < 2 ? "$EXTMIN" : "$EXTMAX", size_t(k % 2)), want[k], 1e-6))
                << seed << " " << k;
        }

        LineweightReader lw;
        DL_Dxf dxf;
        ASSERT_TRUE(dxf.in(path, &lw)) << seed;
        // One entity for each object, 4 sides and 12 others: an insert or arc written in pieces
        // would make the list longer and shift the comparison.
        ASSERT_EQ(lw.seen.size(), expected.size()) << seed;
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ(lw.seen[i].first, expected[i].layer) << seed << " " << i;
            EXPECT_EQ(lw.seen[i].second, expected[i].lineweight) << seed << " " << i;
        }
    }
}

// The sample sheets (a title block in Windows-1251, a mechanical sheet in Windows-1252, both
// written by ezdxf): imported and exported, ezdxf reads the same texts at the same heights,
// the same extents and units as from the source. The exports stay in the artifacts folder.
TEST_F(DxfTexts, SampleSheetsComeBackAsDrawn)
{
    if (!EzdxfPresent())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    for (const char* name : {"title_block_cp1251", "mechanical_sheet"})
    {
        const std::string source = std::string(std::getenv("HOLLAM_FIXTURES")) + "/dxf/" + name + ".dxf";
        const auto c = DxfImportFile(source.c_str(), {}, nullptr);
        ASSERT_NE(c, nullptr) << name;
        // Made before the export, which is to put its file there.
        std::filesystem::create_directories(HOLLAM_GALLERY_OUTPUT);
        const std::string path = std::string(HOLLAM_GALLERY_OUTPUT) + name + ".export.dxf";
        CCadDC dc;
        ASSERT_TRUE(ExportToDxf(c.get(), path.c_str(), &dc, kArrows.c_str())) << name;
        // Source and export go through the same script, so a peculiarity of its measuring affects
        // both sides equally.
        const EzdxfView from = ReadWithEzdxf(source), to = ReadWithEzdxf(path);
        ASSERT_TRUE(from.ran && to.ran) << name;
        EXPECT_EQ(to.auditErrors, 0) << name;
        EXPECT_EQ(to.Var("$INSUNITS"), from.Var("$INSUNITS")) << name;
        // Every line shown, at its height; our export writes each MTEXT line as a TEXT.
        std::multimap<std::string, double> want, got;
        for (const auto& t : from.texts)
            want.emplace(t.text, t.height);
        for (const auto& t : to.texts)
            got.emplace(t.text, t.height);
        // Must stop the test on a difference, as the loop below moves both iterators but checks
        // just one for the end.
        ASSERT_EQ(got.size(), want.size()) << name;
        for (auto w = want.begin(), g = got.begin(); w != want.end(); ++w, ++g)
        {
            EXPECT_EQ(g->first, w->first) << name;
            EXPECT_TRUE(Near(g->second, w->second, 1e-6)) << name << " " << w->first << " " << g->second;
        }
        ASSERT_EQ(from.bbox.size(), 4u);
        ASSERT_EQ(to.bbox.size(), 4u);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_TRUE(Near(to.bbox[k], from.bbox[k], 1e-6)) << name << " " << k << " " << to.bbox[k];
    }
}

// The store holds many short texts in at most four times the bytes of their file.
TEST(DxfTextsStore, ShortTextsTakeAtMostFourTimesTheirFile)
{
    std::string file = Section("HEADER", "") + "0\nSECTION\n2\nENTITIES\n";
    char one[160];
    for (int i = 0; i < 200000; ++i)
    {
        // The texts lie on a grid 1000 wide: number 1234 stands at (234.5, 1.25) and reads T1234.
        // With such short records, about 47 bytes each, a large fixed cost per text would dominate
        // the total.
        const int n = std::snprintf(one, sizeof one, "0\nTEXT\n8\n0\n10\n%d.5\n20\n%d.25\n40\n2.5\n1\nT%d\n",
                                    i % 1000, i / 1000, i);
        file.append(one, size_t(n));
    }
    file += "0\nENDSEC\n0\nEOF\n";
    HDXF h = DxfCreateDrawing();
    // Has to succeed before the ratio means anything: an unread file would give a small store and
    // pass the limit.
    ASSERT_TRUE(DxfReadMemory(h, 0, file.data(), file.size()));
    EXPECT_EQ(DxfEntityCount(h, 0), 200000);
    const double ratio = double(DxfStoreBytes(h)) / double(file.size());
    // Puts the measured ratio into the test report, so a slow rise can be seen while it is still
    // below the limit.
    RecordProperty("store_to_file", std::to_string(ratio));
    // At some 47 bytes of file for a text, the limit leaves about 188 bytes of store for each.
    EXPECT_LE(ratio, 4.0) << DxfStoreBytes(h) << " bytes for a file of " << file.size();
    DxfDestroyDrawing(h);
}
