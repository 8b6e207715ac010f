// Render context: colour, linetype and lineweight resolution, the pen cache, passes; the
// colour table and lineweight blocks.
#include "RecordingSink.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/LineWeightTable.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/MemFile.h"
#include "platform/gdi/PainterSink.h"
#include "styles/TextStyle.h"

#include <gtest/gtest.h>

namespace
{
// Unlike a full drawing setup, this one starts no pass and leaves dc.layers unset: a test that
// needs layers links them, and one that needs a pass calls BeginDraw and EndDraw itself. The dc
// points at the other members, so the object must not be moved.
struct Ctx
{
    CViewMapping mapping;
    CRecordingSink sink{&mapping};
    CCadColorTable colors;
    CCadLayers layers;
    CCadDC dc;
    Ctx()
    {
        mapping.scaleX = 10;
        mapping.scaleY = -10;
        dc.target = &sink;
        dc.mapping = &mapping;
        dc.colorTable = &colors;
    }
};
} // namespace

// Runs each rule on a fresh context, since the dc keeps its settings. A colour of -1 means ByLayer
// and -2 ByBlock. ByBlock takes the block's colour only inside an insert, and if that colour is
// itself ByLayer, the colour of the insert's layer.
TEST(RenderContext, ColourResolutionTable)
{
    struct Case
    {
        const char* what;
        short color;
        short blockColor;
        int insideBlock;
        int overrideByLayer;
        // COLORREF(-1) means that no colour is forced.
        COLORREF forced;
        COLORREF expected;
    };
    // Layer 0 is red (1) here; the insert's layer green (3).
    const Case cases[] = {
        {"ByBlock outside an insert", -2, 7, 0, 0, COLORREF(-1), RGB(0, 0, 0)},
        {"ByBlock over ByLayer block colour takes the insert's layer", -2, -1, 1, 0, COLORREF(-1),
         RGB(0, 255, 0)},
        {"ByBlock over ByLayer outside an insert", -2, -1, 0, 0, COLORREF(-1), RGB(0, 0, 0)},
        {"ByBlock over ByBlock", -2, -2, 1, 0, COLORREF(-1), RGB(0, 0, 0)},
        {"ByBlock over a palette colour", -2, 5, 1, 0, COLORREF(-1), RGB(0, 0, 255)},
        {"ByLayer", -1, 7, 0, 0, COLORREF(-1), RGB(255, 0, 0)},
        {"ByLayer with override beats forced colour", -1, 7, 0, 1, RGB(1, 2, 3), RGB(9, 9, 9)},
        {"palette colour with forced colour", 3, 7, 0, 0, RGB(1, 2, 3), RGB(1, 2, 3)},
        {"index out of range", 300, 7, 0, 0, COLORREF(-1), 0},
    };
    for (const Case& c : cases)
    {
        Ctx x;
        x.layers.GetAt(0)->color = 1;
        CCadLayer insertLayer("ins");
        insertLayer.color = 3;
        x.dc.layers = &x.layers;
        x.dc.blockColor = c.blockColor;
        x.dc.insideBlock = c.insideBlock;
        x.dc.blockLayer = &insertLayer;
        x.dc.overrideByLayer = c.overrideByLayer;
        // Set for every case, but it may show only where overrideByLayer is on and the object's
        // colour is ByLayer.
        x.dc.overrideRgb = RGB(9, 9, 9);
        x.dc.forcedColor = c.forced;
        CCadObject o;
        o.color = c.color;
        EXPECT_EQ(x.dc.ResolveColor(&o), c.expected) << c.what;
    }
}

// The two backgrounds differ by a single step of green, which is enough to turn dark into light
// and the contrast colour from white to black.
TEST(RenderContext, DarkAndLightBackgroundsAtTheBorder)
{
    CCadDC dc;
    dc.backgroundColor = RGB(127, 127, 128);
    dc.UpdateContrastColors();
    EXPECT_EQ(dc.darkBackground, 1);
    EXPECT_EQ(dc.contrastColor, 0xFFFFFFu);
    // Each channel is 255 minus the background's: 255 - 127 = 128 and 255 - 128 = 127.
    EXPECT_EQ(dc.inverseColor, RGB(128, 128, 127));
    dc.backgroundColor = RGB(127, 128, 128);
    dc.UpdateContrastColors();
    EXPECT_EQ(dc.darkBackground, 0);
    EXPECT_EQ(dc.contrastColor, 0u);
    EXPECT_EQ(dc.inverseColor, RGB(127, 128, 128));
}

// Weights are in hundredths of a millimetre: 211 is 2.11 mm, which makes 21 whole pixels at 10
// pixels per mm. The screen stops at 20, printing does not.
TEST(RenderContext, LineweightCappedOnScreenOnly)
{
    Ctx x;
    CCadObject o;
    o.lineweight = 211;
    EXPECT_EQ(x.dc.ResolveLineWeight(&o), 20);
    // Printing stays on for the rest of the test, so all later widths are uncapped.
    x.dc.printing = 1;
    EXPECT_EQ(x.dc.ResolveLineWeight(&o), 21);
    // Symbolic weights without their records are one pixel.
    o.lineweight = -3;
    EXPECT_EQ(x.dc.ResolveLineWeight(&o), 0);
    CLineWeightTable weights;
    x.dc.lineWeights = &weights;
    EXPECT_EQ(x.dc.ResolveLineWeight(&o), 2); // 0.25 mm at 10 px/mm, 2.5 rounded down
    weights.plotByColor = TRUE;
    weights.SetColorLineWeight(0, 100);
    o.lineweight = 50;
    // The object's own weight of 50 would give 5 pixels. The colour's weight of 100 gives 10.
    EXPECT_EQ(x.dc.ResolveLineWeight(&o), 10) << "printing by colour takes the colour's weight";
}

TEST(RenderContext, PenCacheAndPreviewMode)
{
    Ctx x;
    ASSERT_EQ(x.dc.BeginDraw(), 1);
    // Read after BeginDraw, so that pens chosen while the pass starts are not counted.
    const int before = x.sink.penChanges;
    x.dc.SelectPen(PS_SOLID, 3, RGB(1, 2, 3));
    x.dc.SelectPen(PS_SOLID, 3, RGB(1, 2, 3));
    EXPECT_EQ(x.sink.penChanges - before, 1) << "an equal request makes no new pen";
    // The mode applies from the next request on: a solid pen of width 5 then comes out dotted with
    // width 0.
    x.dc.previewMode = 1;
    x.dc.SelectPen(PS_SOLID, 5, RGB(1, 2, 3));
    EXPECT_EQ(x.dc.GetPenStyle(), PS_DOT);
    EXPECT_EQ(x.dc.GetPenWidth(), 0);
    x.dc.EndDraw();
}

// A pass cannot be nested. If the second call saved the state again, it would overwrite
// savedDcState, and the single EndDraw would no longer return to the state before the pass. After
// EndDraw a new pass may start.
TEST(RenderContext, SecondBeginDrawIsRefused)
{
    Ctx x;
    ASSERT_EQ(x.dc.BeginDraw(), 1);
    const int saved = x.dc.savedDcState;
    const int saves = x.sink.saves;
    EXPECT_EQ(x.dc.BeginDraw(), 0);
    EXPECT_EQ(x.dc.savedDcState, saved);
    EXPECT_EQ(x.sink.saves, saves);
    x.dc.EndDraw();
    EXPECT_EQ(x.sink.restores, 1);
    EXPECT_EQ(x.dc.BeginDraw(), 1);
    x.dc.EndDraw();
}

// The settings are in place before BeginDraw, which works out the foreground and the width from
// them: a black background turns colour 7 white, and switched-off screen rendering forces width 0.
TEST(RenderContext, BeginDrawSetsForegroundAndScreenSwitch)
{
    Ctx x;
    CLineWeightTable weights;
    weights.screenRendering = FALSE;
    x.dc.lineWeights = &weights;
    x.dc.backgroundColor = 0;
    x.dc.BeginDraw();
    EXPECT_EQ(x.dc.PaletteRGB(7), RGB(255, 255, 255));
    EXPECT_EQ(x.dc.forcedWidth, 0);
    x.dc.EndDraw();
}

// Two views of one drawing, one dark and one light, drawn in turn: each shows the
// foreground colours 0 and 7 of its own background, and the drawing's palette (saved by
// the backup while views draw) keeps what it holds.
TEST(RenderContext, DrawingNeverWritesThePalette)
{
    CCadColorTable palette;
    // Entries 0 and 7 hold colours that are neither black nor white, so a foreground colour
    // written into the palette would show up against the copy taken below.
    palette.SetRGB(0, RGB(10, 20, 30));
    palette.SetRGB(7, RGB(40, 50, 60));
    const CCadColorTable before = palette;
    Ctx dark, light;
    dark.dc.colorTable = light.dc.colorTable = &palette;
    dark.dc.backgroundColor = RGB(0, 0, 0);
    light.dc.backgroundColor = RGB(255, 255, 255);
    CCadObject o;
    // The second round makes each view draw again after the other one, which would expose a
    // foreground left over from the other background.
    for (int round = 0; round < 2; ++round)
        for (Ctx* x : {&dark, &light})
        {
            const bool isDark = x == &dark;
            const COLORREF fore = isDark ? RGB(255, 255, 255) : RGB(0, 0, 0);
            x->dc.BeginDraw();
            for (short index : {0, 7})
            {
                o.color = index;
                EXPECT_EQ(x->dc.ResolveColor(&o), fore) << index << (isDark ? " dark" : " light");
                EXPECT_EQ(x->dc.PaletteRGB(index), fore);
            }
            // An ordinary index still comes straight from the shared palette, whatever the
            // background.
            o.color = 5;
            EXPECT_EQ(x->dc.ResolveColor(&o), palette.GetRGB(5));
            x->dc.EndDraw();
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ(palette.GetRGB(i), before.GetRGB(i)) << i;
        }
}

TEST(ColorTable, PaletteEntries)
{
    CCadColorTable t;
    EXPECT_EQ(t.GetRGB(10), RGB(255, 0, 0));
    EXPECT_EQ(t.GetRGB(11), RGB(255, 127, 127));
    EXPECT_EQ(t.GetRGB(20), RGB(255, 63, 0));
    EXPECT_EQ(t.GetRGB(21), RGB(255, 159, 127));
    EXPECT_EQ(t.GetRGB(249), RGB(76, 38, 47));
    EXPECT_EQ(t.GetRGB(101), RGB(127, 255, 129));
    EXPECT_EQ(t.GetRGB(7), RGB(0, 0, 0));
    // -1 and 256 are the first indices outside the table on either side. They give 0 and do not
    // reach past the entries.
    EXPECT_EQ(t.GetRGB(-1), 0u);
    EXPECT_EQ(t.GetRGB(256), 0u);
    EXPECT_EQ(CCadColorTable::GetColorName(7, FALSE), CString("White/Black"));
    EXPECT_EQ(CCadColorTable::GetColorName(7, TRUE), CString("Black"));
    EXPECT_EQ(CCadColorTable::GetColorName(42, FALSE), CString("Color 42"));
}

// 256 entries of 4 bytes make 1024. Entry 2 begins at byte 8, and its value 0x00123456 is stored
// with the low byte first, as 56 34 12.
TEST(ColorTable, BlockIs1024LittleEndianBytes)
{
    CCadColorTable t;
    t.SetRGB(2, 0x00123456);
    CMemFile f;
    t.WriteTable(&f);
    ASSERT_EQ(f.GetLength(), 1024u);
    f.SeekToBegin();
    BYTE bytes[12];
    f.Read(bytes, 12);
    EXPECT_EQ(bytes[8], 0x56);
    EXPECT_EQ(bytes[9], 0x34);
    EXPECT_EQ(bytes[10], 0x12);
    // A block cut short in a drawing file is an error and changes nothing.
    CMemFile shortFile;
    // 100 values fill only 400 of the 1024 bytes and stand for entries 0 to 99.
    for (int i = 0; i < 100; ++i)
        WriteDWord(shortFile, 0x00ABCDEF);
    shortFile.SeekToBegin();
    CCadColorTable u;
    EXPECT_EQ(u.ReadTable(&shortFile), 0);
    // Entry 1 was among the values present in the short block, so its default red shows that
    // nothing was taken over before the failure.
    EXPECT_EQ(u.GetRGB(1), RGB(255, 0, 0));
    // A short ".cco" replaces the entries it covers.
    shortFile.SeekToBegin();
    EXPECT_EQ(u.ReadTable(&shortFile, TRUE), 1);
    // 99 is the last entry the short data covers. Entry 100 is the first one left at its default.
    EXPECT_EQ(u.GetRGB(99), 0x00ABCDEFu);
    EXPECT_EQ(u.GetRGB(100), CCadColorTable::DefaultRGB(100));
}

TEST(LineWeightTable, BlockRoundTripAndShortBlocks)
{
    CLineWeightTable t;
    EXPECT_EQ(t.GetCount(), 30);
    EXPECT_EQ(t.GetName(t.FindLineWeight(25)), CString("0.25 mm (Default)"));
    // The association and the unit are moved off their defaults, so the read at the end can be
    // told from a table that was never filled.
    t.SetColorLineWeight(5, 70);
    t.unit = 1;
    CMemFile f;
    t.Write(&f);
    // version (4 + 5), count, 30 weights, 256 associations, unit, default, two switches
    EXPECT_EQ(f.GetLength(), 9u + 4 + 60 + 512 + 4 + 2 + 4 + 4);
    const ULONGLONG full = f.GetLength();
    // Tries each shorter length from 0 to 598 bytes, so a cut falls inside every field as well as
    // between fields.
    for (ULONGLONG cut = 0; cut < full; ++cut)
    {
        CMemFile g;
        std::vector<BYTE> bytes(full);
        f.SeekToBegin();
        f.Read(bytes.data(), static_cast<UINT>(full));
        g.Write(bytes.data(), static_cast<UINT>(cut));
        g.SeekToBegin();
        CLineWeightTable u;
        EXPECT_EQ(u.Read(&g), 0) << "cut at " << cut;
        // The block holds 70 for colour 5 and a new table 25, so a read that stored values before
        // it noticed the cut would be caught here.
        EXPECT_EQ(u.GetColorLineWeight(5), 25) << "unchanged after a cut at " << cut;
    }
    f.SeekToBegin();
    CLineWeightTable u;
    ASSERT_EQ(u.Read(&f), 1);
    EXPECT_EQ(u.GetColorLineWeight(5), 70);
    EXPECT_EQ(u.unit, 1);
    // With unit 1 the names are in inches: 0.25 mm / 25.4 is 0.0098, shown as 0.010.
    EXPECT_EQ(u.GetName(u.FindLineWeight(25)), CString("0.010'' (Default)"));
}

TEST(RenderContext, FontCacheAndOversizedText)
{
    Ctx x;
    CTextStyle style;
    style.height = 5;
    ASSERT_EQ(x.dc.BeginDraw(), 1);
    EXPECT_EQ(x.dc.SelectTextFont(&style), 1);
    const LONG height = x.dc.logFont.lfHeight;
    // A negative lfHeight is the GDI way to ask for a character height instead of a cell height.
    EXPECT_LT(height, 0);
    EXPECT_EQ(x.dc.SelectTextFont(&style), 1);
    EXPECT_EQ(x.dc.logFont.lfHeight, height) << "the same style keeps its font";
    // Changing the style in place must not return the font kept for it: style 3 switches on both
    // heavy weight and italics.
    style.fontStyle = 3;
    EXPECT_EQ(x.dc.SelectTextFont(&style), 1);
    EXPECT_EQ(x.dc.logFont.lfWeight, 900);
    EXPECT_EQ(x.dc.logFont.lfItalic, 1);
    style.height = 5000; // 50 000 pixels at 10 px per unit
    EXPECT_EQ(x.dc.SelectTextFont(&style), 0);
    x.dc.EndDraw();
}

// A restored state brings back the raster operation it saved, at every level, both as the
// value read back and as what the next line paints.
TEST(PainterSink, RestoreStatePutsBackTheSavedRasterOp)
{
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(QColor(0x10, 0x20, 0x30));
    {
        CPainterSink sink(&img);
        sink.SetPen(PS_SOLID, 0, RGB(0xFF, 0xFF, 0xFF));
        // The two saves nest, so they must be restored in reverse order, inner before outer.
        const int outer = sink.SaveState(); // copy saved
        sink.SetRasterOp(R2_XORPEN);
        const int inner = sink.SaveState(); // XOR saved
        sink.SetRasterOp(R2_COPYPEN);
        sink.RestoreState(inner);
        EXPECT_EQ(sink.GetRasterOp(), R2_XORPEN);
        CDrawPoint p[2] = {{0, 2}, {19, 2}};
        sink.Polyline(p, 2); // XOR of white inverts the background
        sink.RestoreState(outer);
        EXPECT_EQ(sink.GetRasterOp(), R2_COPYPEN);
        sink.SetPen(PS_SOLID, 0, RGB(0xFF, 0xFF, 0xFF));
        CDrawPoint q[2] = {{0, 4}, {19, 4}};
        sink.Polyline(q, 2);
    }
    // 0x10, 0x20 and 0x30 XOR 0xFF give 0xEF, 0xDF and 0xCF. The mask removes the top byte, which
    // is not part of the colour.
    EXPECT_EQ(img.pixel(5, 2) & 0xFFFFFF, 0xEFDFCFu) << "XOR after the inner restore";
    EXPECT_EQ(img.pixel(5, 4) & 0xFFFFFF, 0xFFFFFFu) << "copy after the outer restore";
}

// Every operation gets rows of its own, so a single picture can be checked at the end: row 2 for
// the double XOR, 4 for the single one, 6 for half opacity and 9 for the clip.
TEST(PainterSink, XorOpacityAndPathClip)
{
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(QColor(0x10, 0x20, 0x30));
    {
        CPainterSink sink(&img);
        sink.SetRasterOp(R2_XORPEN);
        sink.SetPen(PS_SOLID, 0, RGB(0xFF, 0xFF, 0xFF));
        CDrawPoint p[2] = {{0, 2}, {19, 2}};
        sink.Polyline(p, 2);
        sink.Polyline(p, 2); // a second XOR gives the background back
        CDrawPoint q[2] = {{0, 4}, {19, 4}};
        sink.Polyline(q, 2);
        sink.SetRasterOp(R2_COPYPEN);
        sink.SetOpacity(0.5);
        sink.SetPen(PS_SOLID, 0, RGB(0xFF, 0xFF, 0xFF));
        CDrawPoint r[2] = {{0, 6}, {19, 6}};
        sink.Polyline(r, 2);
        // Opacity goes back to full, or the red below would be blended with the background.
        sink.SetOpacity(1);
        QPainterPath clip;
        clip.addRect(0, 8, 10, 4);
        // The clip covers x 0 to 10 and y 8 to 12. The rectangle is as large as the image, so
        // without the clip it would paint over the rows already drawn.
        sink.IntersectClipPath(clip);
        sink.SetBrush(RGB(255, 0, 0));
        // With no pen the rectangle is fill only.
        sink.SetPen(PS_NULL, 0, 0);
        sink.Rectangle(0, 0, 20, 20);
    }
    EXPECT_EQ(img.pixel(5, 2) & 0xFFFFFF, 0x102030u);
    EXPECT_EQ(img.pixel(5, 4) & 0xFFFFFF, 0xEFDFCFu);
    // Half white over 0x10 is (16 + 255) / 2 = 135, and the tolerance of 2 allows for rounding.
    EXPECT_NEAR(qRed(img.pixel(5, 6)), (0x10 + 0xFF) / 2, 2);
    EXPECT_EQ(img.pixel(5, 9) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(img.pixel(15, 9) & 0xFFFFFF, 0x102030u) << "outside the clip path";
}
