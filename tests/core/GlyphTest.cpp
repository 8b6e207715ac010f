/*
 * Turns single characters of a font into polylines and checks their shape, position and rotation.
 * Create fetches the outline of one character, and ToPolylines then sends it, offset by the given
 * x and y, to a target that collects the points. Polylines is that target here and needs a
 * BeginPolyline before the first AppendPoint. The last two tests leave the usual path: one feeds a
 * curve straight to the subdivision, the other alters the stored outline between the two calls.
 */
#include "core/Glyph.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
struct Point
{
    double x, y;
    bool operator==(const Point&) const = default;
};

// Polylines as the entity container would hold them, equal points dropped.
class Polylines : public CGlyphPolylineTarget
{
public:
    std::vector<std::vector<Point>> lines;
    void BeginPolyline(double x, double y) override { lines.push_back({{x, y}}); }
    void AppendPoint(double x, double y) override
    {
        ASSERT_FALSE(lines.empty());
        // Only a repeat of the previous point is dropped, so a closing point equal to the first
        // one stays.
        if (!(lines.back().back() == Point{x, y}))
            lines.back().push_back({x, y});
    }
};

LOGFONT Font(const char* face, int height)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    // One byte less than the field: the zeroed structure keeps its terminator even when the name
    // is cut.
    std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
    return lf;
}

TEST(Glyph, LetterOGivesTwoClosedPolylines)
{
    CDC dc;
    CGlyph glyph;
    glyph.m_dScale = 1.0;
    LOGFONT lf = Font("Arial", -1000);
    ASSERT_TRUE(glyph.Create('O', &dc, &lf));
    Polylines out;
    glyph.ToPolylines(out, 100, 50);
    ASSERT_EQ(out.lines.size(), 2u);
    for (const auto& line : out.lines)
    {
        EXPECT_GT(line.size(), 16u);
        EXPECT_EQ(line.front(), line.back());
        // Outline points map to whole drawing units; flattened arcs fall between them.
        EXPECT_EQ(line.front().x, static_cast<int>(line.front().x));
        EXPECT_EQ(line.front().y, static_cast<int>(line.front().y));
        for (const Point& p : line)
        {
            // Offset, within the letter's cell above the baseline.
            EXPECT_GT(p.x, 100);
            EXPECT_LT(p.x, 100 + 1000);
            EXPECT_GT(p.y, 50 - 100);
            EXPECT_LT(p.y, 50 + 800);
        }
    }
}

TEST(Glyph, SpaceGivesNothing)
{
    CDC dc;
    CGlyph glyph;
    LOGFONT lf = Font("Arial", -1000);
    EXPECT_TRUE(glyph.Create(' ', &dc, &lf));
    Polylines out;
    glyph.ToPolylines(out, 0, 0);
    EXPECT_TRUE(out.lines.empty());
    EXPECT_FALSE(glyph.Create('A', &dc, nullptr));
}

TEST(Glyph, AngleSetsTheFixedPointMatrix)
{
    CDC dc;
    CGlyph glyph;
    glyph.m_dAngle = 90;
    LOGFONT lf = Font("Arial", -1000);
    ASSERT_TRUE(glyph.Create('I', &dc, &lf));
    // FixedToLong gives the 16.16 value as an integer, so 65536 is 1.0: cos 90 = 0 and sin 90 = 1.
    EXPECT_EQ(FixedToLong(glyph.m_Matrix.eM11), 0);
    EXPECT_EQ(FixedToLong(glyph.m_Matrix.eM12), 65536);
    EXPECT_EQ(FixedToLong(glyph.m_Matrix.eM21), -65536);
    EXPECT_EQ(FixedToLong(glyph.m_Matrix.eM22), 0);
    // The upright stroke of I now lies along -x.
    Polylines out;
    glyph.m_dScale = 1.0;
    glyph.ToPolylines(out, 0, 0);
    ASSERT_EQ(out.lines.size(), 1u);
    for (const Point& p : out.lines[0])
        EXPECT_LE(p.x, 1);
}

TEST(Glyph, QuadraticIsFlattenedIntoEightSegments)
{
    Polylines out;
    out.BeginPolyline(0, 0);
    POINTFX p0{LongToFixed(0), LongToFixed(0)};
    POINTFX p1{LongToFixed(8 << 16), LongToFixed(16 << 16)};
    POINTFX p2{LongToFixed(16 << 16), LongToFixed(0)};
    SubdivideQuadratic(out, p0, p1, p2);
    // The start point plus eight. Half way, t = 4/8 gives 0.5 * (8, 16) + 0.25 * (16, 0) = (8, 8).
    ASSERT_EQ(out.lines[0].size(), 9u);
    EXPECT_EQ(out.lines[0][4], (Point{8, 8}));
    EXPECT_EQ(out.lines[0][8], (Point{16, 0}));
}

TEST(Glyph, DamagedOutlineStopsWithoutReadingPastTheBuffer)
{
    CDC dc;
    CGlyph glyph;
    LOGFONT lf = Font("Arial", -1000);
    ASSERT_TRUE(glyph.Create('O', &dc, &lf));
    TTPOLYGONHEADER header;
    std::memcpy(&header, glyph.m_Outline.data(), sizeof header);
    // A polygon length far beyond the buffer must stop the walk before BeginPolyline, since a
    // start point alone would already leave a line in out.
    header.cb = 0x7FFFFFF0;
    std::memcpy(glyph.m_Outline.data(), &header, sizeof header);
    Polylines out;
    glyph.ToPolylines(out, 0, 0);
    EXPECT_TRUE(out.lines.empty());
}
} // namespace
