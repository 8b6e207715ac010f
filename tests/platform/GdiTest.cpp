/*
 * Checks glyph outlines and palette painting by comparing them with results obtained another way.
 * Outline fetches the native bytes, Parse walks them and verifies the byte counts, and ToPath
 * turns them back into a Qt path that Mismatch compares with the font's own. The remaining tests
 * paint into an indexed bitmap through a device context and read back palette indexes, or give
 * CDibSection headers with extreme heights.
 */
#include "platform/gdi/DC.h"
#include "platform/gdi/GlyphOutline.h"

#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// The callers pass negative heights, which in GDI ask for the em height and not the cell height.
CFont Arial(int height)
{
    CFont font;
    font.CreateFont(height, FW_NORMAL, "Arial");
    return font;
}

// One closed curve of a glyph: its record types in file order and the sum of their point counts.
// The start point sits in the polygon header and is not counted, so a six-cornered letter gives 5
// points.
struct Contour
{
    std::vector<WORD> records;
    int points = 0;
};

// Walks the native outline, checking that every byte count adds up.
std::vector<Contour> Parse(const std::vector<BYTE>& bytes)
{
    std::vector<Contour> contours;
    size_t at = 0;
    while (at < bytes.size())
    {
        TTPOLYGONHEADER h;
        EXPECT_LE(at + sizeof h, bytes.size());
        // The buffer is plain bytes, so structures are copied out and not read through a cast
        // pointer that might be misaligned.
        std::memcpy(&h, bytes.data() + at, sizeof h);
        EXPECT_EQ(h.dwType, TT_POLYGON_TYPE);
        EXPECT_LE(at + h.cb, bytes.size());
        Contour c;
        // h.cb covers the header and its records together, so the records run from just after the
        // header to at + h.cb.
        size_t rec = at + sizeof h;
        while (rec < at + h.cb)
        {
            WORD type, count;
            std::memcpy(&type, bytes.data() + rec, 2);
            std::memcpy(&count, bytes.data() + rec + 2, 2);
            EXPECT_GT(count, 0);
            c.records.push_back(type);
            c.points += count;
            // A record is two WORDs followed by points of 8 bytes each: a line record of 5 points
            // takes 4 + 40 = 44 bytes.
            rec += 4 + 8 * static_cast<size_t>(count);
        }
        EXPECT_EQ(rec, at + h.cb);
        contours.push_back(c);
        at += h.cb;
    }
    return contours;
}

std::vector<BYTE> Outline(const CFont& font, UINT ch, const MAT2* matrix, GLYPHMETRICS* gm)
{
    // Called with no buffer, the function returns the size needed. The second call must then
    // report exactly the same size.
    DWORD size = GetFontGlyphOutline(font, ch, GGO_NATIVE, gm, 0, nullptr, matrix);
    EXPECT_NE(size, GDI_ERROR);
    std::vector<BYTE> bytes(size);
    // A blank glyph such as the space has size 0, which is a success and distinct from GDI_ERROR,
    // so there is nothing to fetch.
    if (size)
    {
        EXPECT_EQ(GetFontGlyphOutline(font, ch, GGO_NATIVE, gm, size, bytes.data(), matrix), size);
    }
    return bytes;
}

TEST(GlyphOutline, TrueTypeLettersComeAsLinesAndQuadratics)
{
    CFont font = Arial(-2048);
    GLYPHMETRICS gm{};
    std::vector<Contour> o = Parse(Outline(font, 'O', nullptr, &gm));
    // The outer edge and the hole are separate contours.
    ASSERT_EQ(o.size(), 2u);
    for (const Contour& c : o)
        for (WORD r : c.records)
            EXPECT_EQ(r, TT_PRIM_QSPLINE);
    EXPECT_GT(gm.gmBlackBoxY, 1400u);
    EXPECT_GT(gm.gmCellIncX, 1000);

    std::vector<Contour> l = Parse(Outline(font, 'L', nullptr, &gm));
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].records, std::vector<WORD>{TT_PRIM_LINE});
    // Six corners, the closing line implied.
    EXPECT_EQ(l[0].points, 5);

    EXPECT_TRUE(Outline(font, ' ', nullptr, &gm).empty());
}

// The outline as a Qt path again, y down: quadratic records with their implied
// on-curve midpoints.
QPainterPath ToPath(const std::vector<BYTE>& bytes)
{
    // Coordinates are 16.16 fixed point with y up: a raw value of 98304 is 1.5, and as a y it
    // becomes -1.5 in Qt's downward system.
    auto pt = [](const POINTFX& p)
    { return QPointF(FixedToLong(p.x) / 65536.0, -FixedToLong(p.y) / 65536.0); };
    QPainterPath path;
    for (size_t at = 0; at < bytes.size();)
    {
        TTPOLYGONHEADER h;
        std::memcpy(&h, bytes.data() + at, sizeof h);
        path.moveTo(pt(h.pfxStart));
        for (size_t rec = at + sizeof h; rec < at + h.cb;)
        {
            WORD type, count;
            std::memcpy(&type, bytes.data() + rec, 2);
            std::memcpy(&count, bytes.data() + rec + 2, 2);
            std::vector<QPointF> p(count);
            for (WORD i = 0; i < count; ++i)
            {
                POINTFX f;
                std::memcpy(&f, bytes.data() + rec + 4 + 8 * i, sizeof f);
                p[i] = pt(f);
            }
            // In a quadratic record all points but the last are control points. For A, B, C the
            // loop draws a curve with control A to the midpoint of A and B, then one with control
            // B to C itself.
            if (type == TT_PRIM_LINE)
                for (const QPointF& q : p)
                    path.lineTo(q);
            else
                for (size_t i = 0; i + 1 < p.size(); ++i)
                    path.quadTo(p[i], i + 2 == p.size() ? p[i + 1] : (p[i] + p[i + 1]) / 2);
            rec += 4 + 8 * static_cast<size_t>(count);
        }
        // The native outline leaves out the closing line, so the path has to add it.
        path.closeSubpath();
        at += h.cb;
    }
    return path;
}

// Share of grid points inside one path and outside the other.
double Mismatch(const QPainterPath& a, const QPainterPath& b)
{
    // The box covers both shapes, so a part that sticks out of only one of them is still sampled.
    QRectF box = a.boundingRect().united(b.boundingRect());
    int differ = 0, total = 0;
    for (int i = 0; i < 200; ++i)
        for (int j = 0; j < 200; ++j, ++total)
        {
            // The 0.5 puts each sample in the middle of its grid cell, away from the edges of the
            // box.
            QPointF p(box.left() + box.width() * (i + 0.5) / 200, box.top() + box.height() * (j + 0.5) / 200);
            differ += a.contains(p) != b.contains(p);
        }
    return static_cast<double>(differ) / total;
}

TEST(GlyphOutline, OutlinesKeepTheShapeOfTheFontsOwn)
{
    struct Case
    {
        const char* face;
        char ch;
    } cases[] = {
        {"Arial", 'S'}, {"Arial", '8'}, {"Times New Roman", '&'}, {"Nimbus Sans", 'S'}, {"Nimbus Sans", 'g'}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.face) + " " + c.ch);
        CFont font;
        font.CreateFont(-1000, FW_NORMAL, c.face);
        // The raw font shows which face was really chosen, since asking for a missing one can
        // yield a substitute.
        QRawFont raw = font.ToRawFont();
        // Nimbus Sans, a face of cubic outlines, is not on every machine.
        if (std::string(c.face) == "Nimbus Sans" && raw.familyName() != "Nimbus Sans")
            continue;
        GLYPHMETRICS gm{};
        std::vector<BYTE> bytes = Outline(font, static_cast<UINT>(c.ch), nullptr, &gm);
        // A cubic face must be converted as well: only line and quadratic records may appear.
        for (const Contour& contour : Parse(bytes))
            for (WORD r : contour.records)
                EXPECT_TRUE(r == TT_PRIM_QSPLINE || r == TT_PRIM_LINE);
        QPainterPath own = raw.pathForGlyph(raw.glyphIndexesForString(QString(QChar(c.ch))).value(0));
        // With 200 x 200 samples, 0.001 means that fewer than 40 points may differ.
        EXPECT_LT(Mismatch(own, ToPath(bytes)), 0.001);
    }
}

TEST(GlyphOutline, MatrixTurnsTheOutline)
{
    CFont font = Arial(-1000);
    // In 16.16 fixed point 65536 is 1, so the matrix maps (x, y) to (-y, x), a quarter turn
    // counterclockwise with y up. Width and height of the black box therefore change places.
    MAT2 turn{LongToFixed(0), LongToFixed(65536), LongToFixed(-65536), LongToFixed(0)};
    GLYPHMETRICS upright{}, turned{};
    Outline(font, 'I', nullptr, &upright);
    Outline(font, 'I', &turn, &turned);
    EXPECT_EQ(turned.gmBlackBoxX, upright.gmBlackBoxY);
    EXPECT_EQ(turned.gmBlackBoxY, upright.gmBlackBoxX);
    // Device y points down: the turned advance goes up the page.
    EXPECT_EQ(turned.gmCellIncX, 0);
    EXPECT_EQ(turned.gmCellIncY, -upright.gmCellIncX);
}

TEST(GlyphOutline, Refusals)
{
    CFont font = Arial(-100);
    GLYPHMETRICS gm{};
    DWORD size = GetFontGlyphOutline(font, 'A', GGO_NATIVE, &gm, 0, nullptr, nullptr);
    // This has to stop the test, because GDI_ERROR minus one would ask for a buffer of about 4 GB.
    ASSERT_NE(size, GDI_ERROR);
    std::vector<BYTE> small(size - 1);
    // A buffer one byte short is refused as a whole and not filled in part.
    EXPECT_EQ(GetFontGlyphOutline(font, 'A', GGO_NATIVE, &gm, size - 1, small.data(), nullptr), GDI_ERROR);
    // A private-use character no face carries.
    EXPECT_EQ(GetFontGlyphOutline(font, 0xF8FF0, GGO_NATIVE, &gm, 0, nullptr, nullptr), GDI_ERROR);
    CFont none;
    EXPECT_EQ(GetFontGlyphOutline(none, 'A', GGO_NATIVE, &gm, 0, nullptr, nullptr), GDI_ERROR);
}

TEST(DeviceContext, PaintsPaletteBitmapsWithTheirOwnColours)
{
    BITMAPINFOHEADER h{40, 8, 8, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<RGBQUAD> table(256, RGBQUAD{0, 0, 0, 0});
    // RGBQUAD stores blue first, so entry 7 is RGB(50, 100, 200). All other entries are black.
    table[7] = RGBQUAD{200, 100, 50, 0};
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.Attach(CDibSection::Create(h, table.data(), 256, nullptr)));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    EXPECT_EQ(dc.GetDeviceCaps(BITSPIXEL), 8);
    // This colour is not in the table. The fill must store the index of the closest entry, 7,
    // instead of changing the palette.
    dc.FillSolidRect(0, 0, 4, 8, RGB(52, 98, 201));
    const QImage& image = bitmap.GetSafeHandle()->Image();
    EXPECT_EQ(image.format(), QImage::Format_Indexed8);
    EXPECT_EQ(image.pixelIndex(1, 1), 7);
    // The fill covers columns 0 to 3, so column 6 keeps index 0.
    EXPECT_EQ(image.pixelIndex(6, 1), 0);

    // The last two members move drawing by (4, 0), so the pixel filled at the origin lands in
    // column 4, which the first fill had left alone.
    XFORM shift{1, 0, 0, 1, 4, 0};
    dc.SetWorldTransform(&shift);
    dc.FillSolidRect(0, 0, 1, 1, RGB(50, 100, 200));
    EXPECT_EQ(image.pixelIndex(4, 0), 7);
}
} // namespace

TEST(DibSection, HostileSizesAreRefused)
{
    // A negative height means rows stored top-down, but the smallest LONG has no positive
    // counterpart, so negating it would overflow. Zero gives no rows at all.
    const LONG heights[] = {std::numeric_limits<LONG>::min(), 0};
    for (LONG height : heights)
    {
        BITMAPINFOHEADER h{40, 8, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        EXPECT_EQ(CDibSection::Create(h, nullptr, 0, nullptr), nullptr) << height;
    }
    // The sign alone is no reason for refusal: -8 is an ordinary top-down bitmap of 8 rows.
    BITMAPINFOHEADER topDown{40, 8, -8, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    EXPECT_NE(CDibSection::Create(topDown, nullptr, 0, nullptr), nullptr);
}
