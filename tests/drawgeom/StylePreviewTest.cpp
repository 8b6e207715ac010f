// Symbol previews, signatures, merging into the library, symbols along linetypes, and the
// style pickers keeping their selection.
#include "RecordingSink.h"
#include "TempDir.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/LineTypePath.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "styles/HatchPattern.h"
#include "styles/LineType.h"
#include "styles/StylePreviews.h"
#include "styles/Symbol.h"
#include "styles/SymbolDrawing.h"
#include "styles/TextStyle.h"

#include <QDir>
#include <QImage>

#include <numbers>
#include <vector>

#include <gtest/gtest.h>

namespace
{
// Puts one more line entity into the symbol's own container, with colour 1 and zero line weight.
// The extents are recomputed at once, because they decide how a preview is scaled. The ASSERT only
// leaves this helper, so a test that calls it goes on after a missing container, with the failure
// recorded.
void AddLine(CSymbol& s, double x1, double y1, double x2, double y2)
{
    CGVKCurves* c = GetSymbolContainer(s);
    ASSERT_NE(c, nullptr);
    CCadObject* o = c->AddNew();
    o->type = CAD_OBJ_LINE;
    o->SetLineSegment(x1, y1, x2, y2);
    o->color = 1;
    o->lineweight = 0;
    c->RecalcExtents(FALSE);
}
} // namespace

TEST(SymbolPreview, FitsTheSquareAroundTheOrigin)
{
    CSymbol s;
    s.name = "box";
    // Extents (-2, -1) .. (6, 3): previewed as the square (-6, -6) .. (6, 6).
    AddLine(s, -2, -1, 6, 3);
    // The margin of 2 on each side leaves 96 of the 100 pixels, so one unit takes 8 pixels and the
    // origin sits at 50, 50.
    QImage img = MakeSymbolPreview(s, 100, 100, 2);
    // 96 pixels for 12 units: (6, 3) lands at 50 + 48, 50 - 24.
    auto red = [&](int x, int y)
    {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if ((img.pixel(x + dx, y + dy) & 0xFFFFFF) == 0xFF0000)
                    return true;
        return false;
    };
    EXPECT_TRUE(red(97, 26));
    // The other end, (-2, -1), goes 16 pixels left and 8 pixels down, since image rows grow
    // downwards.
    EXPECT_TRUE(red(50 - 16, 50 + 8));
}

TEST(SymbolSignature, SameDrawingSameValue)
{
    CSymbol a, b, c;
    AddLine(a, 0, 0, 5, 5);
    AddLine(b, 0, 0, 5, 5);
    // The third line has the same length and the same size of extents as the other two and differs
    // only in the sign of one y, so the signature has to depend on where the geometry lies.
    AddLine(c, 0, 0, 5, -5);
    EXPECT_EQ(GetSymbolSignature(a), GetSymbolSignature(b));
    EXPECT_NE(GetSymbolSignature(a), GetSymbolSignature(c));
}

TEST(SymbolMerge, AsksOnceAndWritesTheMissingSymbol)
{
    TempDir dir;
    const CString folder(dir.path().c_str());
    CSymbolTable library;
    auto known = std::make_unique<CSymbol>();
    known->name = "known";
    AddLine(*known, 0, 0, 1, 1);
    ASSERT_TRUE(known->SaveToFile(folder + "known.dcs"));
    // The library is filled by reading the folder, so the file written just above has to exist
    // first.
    ASSERT_TRUE(library.LoadLibraryFolder(folder));

    CSymbolTable drawing;
    CSymbol same;
    same.name = "known";
    AddLine(same, 0, 0, 1, 1);
    drawing.AddCopy(same);
    int asked = 0;
    // Plays the user's answer: it agrees each time and counts the calls, which shows whether the
    // question was put at all.
    auto yes = [&]
    {
        ++asked;
        return true;
    };
    // The drawing's symbol matches the library's in name and geometry, so nothing is missing and
    // the callback must not be reached.
    EXPECT_EQ(MergeSymbolsIntoLibrary(drawing, library, folder, yes), 0);
    EXPECT_EQ(asked, 0);

    CSymbol fresh;
    fresh.name = "fresh";
    AddLine(fresh, 0, 0, 2, 0);
    drawing.AddCopy(fresh);
    // Two symbols are in the drawing now and one is missing, hence the result 1. The counter is
    // not reset, so 1 also means one question over both merges.
    EXPECT_EQ(MergeSymbolsIntoLibrary(drawing, library, folder, yes), 1);
    EXPECT_EQ(asked, 1);
    EXPECT_NE(library.Find("fresh"), nullptr) << "the library is read again";
    EXPECT_TRUE(QDir(folder.ToQString()).exists("fresh.dcs"));
}

TEST(SymbolLinetype, NonPositiveSpacingPlacesOnce)
{
    CSymbolTable symbols;
    CSymbol mark;
    mark.name = "mark";
    AddLine(mark, -0.5, 0, 0.5, 0);
    symbols.AddCopy(mark);
    for (double spacing : {0.0, -3.0, 4.0})
    {
        CLineType lt("sym");
        CLineTypeSymbol* e = lt.AddSymbol();
        // The linetype only names its symbol; the geometry is in the table given to the drawing
        // context below, which therefore has to be set before the path is built.
        e->symbol->name = "mark";
        e->spacing = spacing;
        e->offset = 1;
        lt.CalcPatternLength();
        CViewMapping m;
        CCadDC dc;
        dc.mapping = &m;
        dc.symbols = &symbols;
        CCadObject line;
        line.type = CAD_OBJ_LINE;
        line.SetLineSegment(0, 0, 10, 0);
        CLineTypePath path;
        ASSERT_TRUE(line.BuildLinetypePath(&dc, &lt, &path)) << spacing;
        // The line itself, then one stroke per placed symbol.
        const int placed = path.GetSize() - 1;
        // Steps of 4 from the offset 1 fit three times into the length 10: at 1, 5 and 9, with 13
        // past the end. Steps of 0 or -3 would never get past the end, so a single placing is
        // expected.
        EXPECT_EQ(placed, spacing > 0 ? 3 : 1) << "spacing " << spacing;
    }
}

namespace
{
// Whatever is not pure white counts, so the grey edge pixels of smoothed drawing do too.
bool Ink(const QImage& img, int x, int y)
{
    return (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
}

// Rows (or columns) of the image that hold ink along the line through the middle.
std::vector<int> InkRuns(const QImage& img, bool alongY)
{
    // For a 40 by 40 image the probe runs along column 20 or row 20. The hits come out in
    // increasing order, which the check of the gaps between neighbours needs.
    std::vector<int> hits;
    const int n = alongY ? img.height() : img.width();
    for (int i = 0; i < n; ++i)
        if (alongY ? Ink(img, img.width() / 2, i) : Ink(img, i, img.height() / 2))
            hits.push_back(i);
    return hits;
}

// Stores a copy enlarged four times for a person to look at. The result of saving is ignored, so a
// failed write fails no test. The folder and the name are joined as they are, so the folder has to
// end in a separator.
void SaveForLooking(const QImage& img, const char* name)
{
    QDir().mkpath(HOLLAM_GALLERY_OUTPUT);
    img.scaled(img.width() * 4, img.height() * 4).save(QString(HOLLAM_GALLERY_OUTPUT) + name);
}
} // namespace

TEST(StylePreviews, HatchPreviewShowsItsLineFamily)
{
    struct Case
    {
        double angle;
        bool acrossY; // the lines cross a vertical probe
        const char* png;
    } cases[] = {{0.0, true, "hatch_preview_0.png"}, {std::numbers::pi / 2, false, "hatch_preview_90.png"}};
    for (const Case& c : cases)
    {
        CHatchPattern pattern;
        pattern.name = "Lines";
        CHatchLine* line = pattern.lines.AddNew();
        line->angle = c.angle;
        line->spacing = 5;
        line->color = 7;
        const QImage img = MakeHatchPreview(pattern, 40, 40, 0, nullptr, TRUE);
        ASSERT_EQ(img.size(), QSize(40, 40));
        SaveForLooking(img, c.png);
        const std::vector<int> hits = InkRuns(img, c.acrossY);
        // Lines every 5 pixels: about eight hits, never two in a row, and nothing along the
        // other direction between two lines.
        EXPECT_GE(hits.size(), 6u) << c.png;
        EXPECT_LE(hits.size(), 10u) << c.png;
        for (size_t i = 1; i < hits.size(); ++i)
            EXPECT_GE(hits[i] - hits[i - 1], 4) << c.png;
        // An EXPECT does not stop the test, so the first hit may only be read after this check.
        ASSERT_FALSE(hits.empty());
        // Walks along the first line found. More than 30 of the 40 pixels must be inked, which
        // leaves room for a line that stops short of the edges.
        int along = 0;
        for (int i = 0; i < 40; ++i)
            along += c.acrossY ? Ink(img, i, hits[0]) : Ink(img, hits[0], i);
        EXPECT_GT(along, 30) << "a probe along a line meets ink all the way";
    }
    // A width of zero gives a null image, even for a pattern without lines.
    EXPECT_TRUE(MakeHatchPreview(CHatchPattern(), 0, 40, 0, nullptr, TRUE).isNull());
}

TEST(StylePreviews, TextStylePreviewWritesTheSample)
{
    CTextStyle style;
    style.name = "Sample";
    style.fontName = "DejaVu Sans";
    style.height = 10;
    // Counts the rows that hold ink. The break leaves the inner loop, so a row counts once however
    // many pixels it has, and the result measures the height of the written text.
    auto inkRows = [](const QImage& img)
    {
        int rows = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (Ink(img, x, y))
                {
                    ++rows;
                    break;
                }
        return rows;
    };
    // One pixel of width decides which sample is written: four letters at 70, six at 71. Width and
    // height are otherwise the same, so the row counts can be compared.
    const QImage shortSample = MakeTextStylePreview(style, 70, 20, TRUE);
    const QImage longSample = MakeTextStylePreview(style, 71, 20, TRUE);
    SaveForLooking(shortSample, "text_preview_70.png");
    SaveForLooking(longSample, "text_preview_71.png");
    ASSERT_GT(inkRows(shortSample), 5);
    // Fitted by width, the sample of six letters comes out lower than that of four.
    EXPECT_LT(inkRows(longSample), inkRows(shortSample));
    EXPECT_TRUE(MakeTextStylePreview(style, 40, 0, TRUE).isNull());
}
