// Linetype strokes, arrowheads, the pixel arc and symbol stamping.
#include "RecordingSink.h"
#include "core/ViewMapping.h"
#include "drawgeom/Arrowheads.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/EntityDraw.h"
#include "drawgeom/LineTypePath.h"
#include "drawing/CadObject.h"
#include "platform/gdi/PainterSink.h"
#include "styles/LineType.h"
#include "styles/Symbol.h"
#include "styles/SymbolDrawing.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Dashes of 'on' and gaps of 'off', the pattern starting with a dash.
std::unique_ptr<CLineType> Dashed(double on, double off, double sideways = 0, int adjust = 0)
{
    auto lt = std::make_unique<CLineType>("dash");
    lt->solid = 0;
    lt->AddDash(on, sideways, 1);
    lt->AddDash(off, sideways, 0);
    lt->adjustPatternLength = adjust;
    lt->CalcPatternLength();
    return lt;
}

double SegLength(const CLineTypePath& p, int i, double* prevX, double* prevY)
{
    const CLineTypeSegment& s = p.GetAt(i);
    double x1 = s.kind == LTSEG_LINETO ? *prevX : p.OriginX() + s.x1;
    double y1 = s.kind == LTSEG_LINETO ? *prevY : p.OriginY() + s.y1;
    double x2 = p.OriginX() + s.x2, y2 = p.OriginY() + s.y2;
    *prevX = x2;
    *prevY = y2;
    return std::hypot(x2 - x1, y2 - y1);
}
} // namespace

TEST(Strokes, FitsWholeRepetitions)
{
    auto lt = Dashed(1.5, 1.5, 0, 1);
    CLineTypePath p;
    p.AddPatternLine(0, 0, 10, 0, lt.get(), 1.0, -1);
    EXPECT_NEAR(p.PatternLength(), 10.0 / 3, 1e-9);
    ASSERT_EQ(p.GetSize(), 3);
    double px = 0, py = 0;
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(SegLength(p, i, &px, &py), 10.0 / 6, 1e-5);
    // Without fitting the last dash is cut by the end.
    auto plain = Dashed(1.5, 1.5);
    CLineTypePath q;
    q.AddPatternLine(0, 0, 10, 0, plain.get(), 1.0, -1);
    ASSERT_EQ(q.GetSize(), 4);
    px = py = 0;
    for (int i = 0; i < 3; ++i)
        SegLength(q, i, &px, &py);
    EXPECT_NEAR(SegLength(q, 3, &px, &py), 1.0, 1e-5);
}

TEST(Strokes, ShortOrDegenerateRuns)
{
    auto lt = Dashed(0.05, 0.05); // 0.1 units: below ten tolerances, drawn solid
    CLineTypePath p;
    p.AddPatternLine(0, 0, 10, 0, lt.get(), 1.0, -1);
    ASSERT_EQ(p.GetSize(), 1);
    EXPECT_EQ(p.GetAt(0).kind, LTSEG_LINE);
    CLineTypePath empty;
    auto dashed = Dashed(1, 1);
    empty.AddPatternLine(0, 0, 5e-8, 0, dashed.get(), 1.0, -1);
    EXPECT_EQ(empty.GetSize(), 0);
}

TEST(Strokes, PhaseTable)
{
    auto lt = Dashed(2, 2); // pattern 4
    struct Case
    {
        double phase;
        double firstDash; // length of the first stroke
    };
    // The walk starts at 4 - |phase mod 4|: phase 1 starts 3 into the pattern (in the gap),
    // so the first stroke is a whole dash after 1 unit of gap.
    const Case cases[] = {{1, 2}, {5, 2}, {-3, 2}, {3, 1}, {7, 1}};
    for (const Case& c : cases)
    {
        CLineTypePath p;
        p.AddPatternLineWithPhase(0, 0, 20, 0, lt.get(), 1.0, -1, c.phase);
        ASSERT_GE(p.GetSize(), 2) << c.phase;
        // Segment 0 marks the start; segment 1 is the first stroke.
        double px = 0, py = 0;
        SegLength(p, 0, &px, &py);
        EXPECT_NEAR(SegLength(p, 1, &px, &py), c.firstDash, 1e-5) << "phase " << c.phase;
    }
}

TEST(Strokes, DashContinuesAcrossAJoint)
{
    auto lt = Dashed(3, 1);
    CLineTypePath p;
    p.BuildDashes(lt.get(), -1, 1.0);
    p.MoveTo(0, 0, -1);
    p.WalkLineTo(2, 0, FALSE, FALSE); // ends 2 into the first dash
    p.WalkLineTo(2, 5, FALSE, TRUE);  // the dash goes on for 1 more, with no gap
    ASSERT_GE(p.GetSize(), 2);
    EXPECT_EQ(p.GetAt(0).kind, LTSEG_LINE);
    EXPECT_EQ(p.GetAt(1).kind, LTSEG_LINETO);
    EXPECT_NEAR(p.OriginX() + p.GetAt(1).x2, 2, 1e-6);
    EXPECT_NEAR(p.OriginY() + p.GetAt(1).y2, 1, 1e-6);
}

TEST(Strokes, OffsetDashesStartAtTheSecondBoundary)
{
    auto lt = std::make_unique<CLineType>("zig");
    lt->solid = 0;
    lt->AddDash(1, 0.5, 1);
    lt->AddDash(1, -0.5, 1);
    lt->CalcPatternLength();
    ASSERT_TRUE(lt->hasOffsets);
    CLineTypePath p;
    p.AddPatternLine(0, 0, 4.5, 0, lt.get(), 1.0, -1);
    // Boundaries at 1, 2, 3, 4: the first only fixes the stroke start; then chords.
    ASSERT_GE(p.GetSize(), 3);
    EXPECT_EQ(p.GetAt(0).kind, LTSEG_LINE);
    EXPECT_NEAR(p.OriginX() + p.GetAt(0).x1, 1, 1e-6);
    EXPECT_NEAR(p.OriginY() + p.GetAt(0).y1, 0.5, 1e-6);
    EXPECT_NEAR(p.OriginX() + p.GetAt(0).x2, 2, 1e-6);
    EXPECT_NEAR(p.OriginY() + p.GetAt(0).y2, -0.5, 1e-6);
    // The last stroke ends on the target itself.
    const CLineTypeSegment& last = p.GetAt(p.GetSize() - 1);
    EXPECT_NEAR(p.OriginX() + last.x2, 4.5, 1e-6);
    EXPECT_NEAR(p.OriginY() + last.y2, 0, 1e-6);
}

TEST(Strokes, OffsetDashesKeepToTheInsideOfASharpCorner)
{
    // The zig-zag of the gallery around its polyline's sharp corner at (10, 10): 14.14 units
    // up, then down to (16, 0), a right turn of 104 degrees.
    auto lt = std::make_unique<CLineType>("zig");
    lt->solid = 0;
    lt->AddDash(1, 0.8, 1);
    lt->AddDash(1, -0.8, 1);
    lt->CalcPatternLength();
    CCadObject o;
    o.type = CAD_OBJ_POLYLINE;
    o.BeginPolyline(0, 0);
    o.AppendPoint(10, 10);
    o.AppendPoint(16, 0);
    CCadDC dc;
    CLineTypePath p;
    ASSERT_TRUE(o.BuildLinetypePath(&dc, lt.get(), &p));
    // The dash ends in walking order: the first line's two ends, then the line-tos.
    std::vector<std::pair<double, double>> ends;
    for (int i = 0; i < p.GetSize(); ++i)
    {
        const CLineTypeSegment& s = p.GetAt(i);
        if (s.kind == LTSEG_LINE && ends.empty())
            ends.emplace_back(p.OriginX() + s.x1, p.OriginY() + s.y1);
        ends.emplace_back(p.OriginX() + s.x2, p.OriginY() + s.y2);
    }
    // Dash ends at 1, 2, ..., 14 along the first leg, then on the second.
    ASSERT_GT(ends.size(), 16u);
    const double t1x = std::sqrt(0.5), t1y = std::sqrt(0.5);
    const double t2x = 6 / std::hypot(6.0, 10.0), t2y = -10 / std::hypot(6.0, 10.0);
    for (size_t i = 0; i < ends.size(); ++i)
    {
        SCOPED_TRACE(i);
        const double dx = ends[i].first - 10, dy = ends[i].second - 10;
        // Which side of the corner's bisector: negative on the first leg's.
        const double side = dx * (t1x + t2x) + dy * (t1y + t2y);
        if (i < 14)
        {
            EXPECT_LE(side, 1e-6) << "a dash end of the first leg stays on its side of the corner";
        }
        else
        {
            EXPECT_GE(side, -1e-6) << "a dash end of the second leg stays on its side";
        }
    }
    // Away from the corner the offsets are whole.
    EXPECT_NEAR(std::fabs((ends[5].first - ends[5].second) * std::sqrt(0.5)), 0.8, 1e-6);
}

TEST(Strokes, DashedLinePixels)
{
    QImage img(60, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        CPainterSink sink(&img);
        CViewMapping m;
        m.scaleY = -1;
        m.originY = 10;
        CCadDC dc;
        CCadColorTable colors;
        dc.target = &sink;
        dc.mapping = &m;
        dc.colorTable = &colors;
        auto lt = Dashed(10, 10);
        CLineTypePath p;
        p.AddPatternLine(0, 0, 50, 0, lt.get(), 1.0, -1);
        dc.BeginDraw();
        dc.overrideRgb = 0;
        dc.SelectPen(PS_SOLID, 0, 0);
        p.Draw(&dc, nullptr);
        dc.EndDraw();
    }
    auto black = [&](int x) { return qRed(img.pixel(x, 10)) < 128; };
    EXPECT_TRUE(black(2));
    EXPECT_TRUE(black(8));
    EXPECT_FALSE(black(14));
    EXPECT_TRUE(black(25));
    EXPECT_FALSE(black(35));
    EXPECT_TRUE(black(45));
}

TEST(Arrowheads, Names)
{
    CArrowStyles styles;
    EXPECT_EQ(styles.GetName(0), CString("CLOSEDFILLED"));
    EXPECT_EQ(styles.GetName(25), CString("CLOSEDFILLED"));
    EXPECT_EQ(styles.GetName(-1), CString("CLOSEDFILLED"));
    EXPECT_EQ(styles.GetName(19), CString("NONE"));
    EXPECT_EQ(styles.FindIndex("closedblank"), 1);
    EXPECT_EQ(styles.FindIndex("nothing"), 0);
}

namespace
{
QImage Arrow(int style, bool printing, COLORREF background)
{
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(QColorFromRef(background));
    CPainterSink sink(&img);
    CViewMapping m;
    m.scaleY = -1;
    m.originY = 40;
    CCadDC dc;
    dc.target = &sink;
    dc.mapping = &m;
    dc.backgroundColor = background;
    dc.printing = printing;
    dc.BeginDraw();
    dc.SelectPen(PS_SOLID, 0, RGB(0, 0, 255));
    DrawArrowhead(&dc, style, 30, 35, 20, 0.0, RGB(255, 0, 0));
    dc.EndDraw();
    return img;
}
} // namespace

TEST(Arrowheads, Pixels)
{
    // Closed filled pointing right: filled red behind the tip.
    QImage filled = Arrow(0, false, 0xFFFFFF);
    EXPECT_EQ(filled.pixel(20, 20) & 0xFFFFFF, 0xFF0000u);
    // Styles drawing nothing leave the picture as it was.
    const QImage blank = Arrow(9, false, 0xFFFFFF);
    for (int style : {9, 19, 25})
        EXPECT_EQ(Arrow(style, false, 0xFFFFFF), blank) << style;
    // A blank style while printing is filled white on any background.
    QImage printed = Arrow(1, true, RGB(0, 0, 0));
    EXPECT_EQ(printed.pixel(20, 20) & 0xFFFFFF, 0xFFFFFFu);
    QImage screen = Arrow(1, false, RGB(0, 0, 0));
    EXPECT_EQ(screen.pixel(20, 20) & 0xFFFFFF, 0u);
}

TEST(Arrowheads, SmallClosedFilledStaysATriangle)
{
    // Size 2 at 3 pixels a unit, pointing left from (10, 20): 6 pixels long.
    for (double direction : {kPi, 0.0, kPi / 2})
    {
        SCOPED_TRACE(direction);
        QImage img(40, 40, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            CPainterSink sink(&img);
            CViewMapping m;
            m.scaleX = 3;
            m.scaleY = -3;
            m.originY = 40.0 / 3;
            CCadDC dc;
            dc.target = &sink;
            dc.mapping = &m;
            dc.BeginDraw();
            dc.SelectPen(PS_SOLID, 0, RGB(255, 0, 0));
            DrawArrowhead(&dc, 0, 2, 20.0 / 3, 20.0 / 3, direction, RGB(255, 0, 0));
            dc.EndDraw();
        }
        // Inked pixels across the body, counted at steps back from the tip at (20, 20).
        const double bx = -std::cos(direction), by = std::sin(direction);
        auto across = [&](int step)
        {
            int n = 0;
            for (int k = -4; k <= 4; ++k)
            {
                const int x = 20 + static_cast<int>(std::lround(bx * step - by * k));
                const int y = 20 + static_cast<int>(std::lround(by * step + bx * k));
                n += img.pixel(x, y) != qRgb(255, 255, 255);
            }
            return n;
        };
        EXPECT_LE(across(0), 1) << "a point at the tip";
        EXPECT_GE(across(5), 3) << "a base of three pixels";
        EXPECT_LT(across(1), across(5)) << "wider towards the base";
    }
}

TEST(PixelArc, TakesTheShorterWay)
{
    CViewMapping m;
    m.scaleX = 100;
    m.scaleY = -100;
    CRecordingSink sink(&m);
    const double a = 350 * kPi / 180, b = 10 * kPi / 180;
    DrawPixelArc(&sink, &m, std::cos(a), std::sin(a), std::cos(b), std::sin(b), 0, 0);
    ASSERT_EQ(sink.primitives.size(), 1u);
    const auto& pts = sink.primitives[0].world;
    // 20 degrees in 0.01 rad steps, every point right of the centre.
    EXPECT_NEAR(static_cast<double>(pts.size()), 20 * kPi / 180 / 0.01 + 1, 1.5);
    for (const auto& p : pts)
        EXPECT_GT(p.first, 0.9);
}

TEST(Stamping, HalvesLargeSizes)
{
    CSymbol symbol;
    CCadColorTable colors;
    CCadDC dc;
    dc.colorTable = &colors;
    CStampingResult r;
    ASSERT_TRUE(RenderSymbolForStamping(symbol, &dc, 1200, 0, FALSE, &r));
    EXPECT_EQ(r.size, 600);
    EXPECT_EQ(r.centre, 300);
    EXPECT_EQ(r.factor, 4);
    EXPECT_EQ(r.key, 65536u);
    ASSERT_TRUE(RenderSymbolForStamping(symbol, &dc, 500, 0, FALSE, &r));
    EXPECT_EQ(r.size, 1000);
    EXPECT_EQ(r.factor, 1);
    // The key is a colour the table does not hold.
    colors.SetRGB(3, 65536);
    ASSERT_TRUE(RenderSymbolForStamping(symbol, &dc, 10, 0, FALSE, &r));
    EXPECT_EQ(r.key, 65537u);
}

TEST(SymbolPreview, EmptySymbolIsWhiteWithTheCross)
{
    CSymbol symbol;
    QImage img = MakeSymbolPreview(symbol, 32, 32, 4);
    EXPECT_EQ(img.pixel(16, 16) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(img.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
    // Four pixels on each arm, the centre's row and column only.
    auto red = [&](int x, int y) { return (img.pixel(x, y) & 0xFFFFFF) == 0xFF0000u; };
    for (int d = 1; d <= 4; ++d)
    {
        EXPECT_TRUE(red(16 - d, 16) && red(16 + d, 16) && red(16, 16 - d) && red(16, 16 + d)) << d;
    }
    EXPECT_FALSE(red(11, 16) || red(21, 16) || red(16, 11) || red(16, 21) || red(17, 17));
    // The signature reads inside its own buffer and is stable.
    EXPECT_EQ(GetSymbolSignature(symbol), GetSymbolSignature(symbol));
}

namespace
{
struct ImageCtx
{
    QImage img{40, 40, QImage::Format_RGB32};
    CViewMapping m;
    CCadColorTable colors;
    CCadDC dc;
    std::unique_ptr<CPainterSink> sink;
    ImageCtx()
    {
        img.fill(Qt::white);
        m.scaleY = -1;
        m.originY = 40;
        sink = std::make_unique<CPainterSink>(&img);
        dc.target = sink.get();
        dc.mapping = &m;
        dc.colorTable = &colors;
        dc.BeginDraw();
    }
    void Done()
    {
        dc.EndDraw();
        sink.reset();
    }
};
} // namespace

TEST(Strokes, OutlineFillAndCharacters)
{
    ImageCtx x;
    CLineTypePath p;
    p.AddLine(5, 5, 30, 5, 1, TRUE);
    p.AddLine(30, 5, 30, 30, 1, TRUE);
    p.AddLine(30, 30, 5, 30, 1, TRUE);
    p.AddLine(5, 30, 5, 5, 1, TRUE);
    p.AddFill(15, 15, 3, 20, 20);
    p.Draw(&x.dc, nullptr);
    x.Done();
    // The outline is drawn one step less red, and the fill stops at it.
    EXPECT_EQ(x.img.pixel(17, 40 - 5) & 0xFFFFFF, 0xFE0000u);
    EXPECT_EQ(x.img.pixel(15, 40 - 15) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(x.img.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);

    // A seed already on the outline colour is left alone.
    ImageCtx y;
    CLineTypePath q;
    q.AddLine(5, 15, 30, 15, 1, TRUE);
    q.AddFill(15, 15, 3, 20, 20);
    q.Draw(&y.dc, nullptr);
    y.Done();
    EXPECT_EQ(y.img.pixel(15, 10) & 0xFFFFFF, 0xFFFFFFu);

    CViewMapping m;
    CRecordingSink rec(&m);
    CCadDC dc;
    dc.target = &rec;
    dc.mapping = &m;
    CLineTypePath c;
    c.AddCharacter('A', 10, 10, 0);
    c.Draw(&dc, nullptr);
    ASSERT_EQ(rec.Count("text"), 1);
    EXPECT_EQ(rec.primitives[0].text, "A");
}

TEST(Stamping, ColourKeyedBlitLeavesTheKeyOut)
{
    CSymbol symbol;
    CCadColorTable colors;
    CCadDC dc;
    dc.colorTable = &colors;
    CStampingResult r;
    ASSERT_TRUE(RenderSymbolForStamping(symbol, &dc, 4, 0, FALSE, &r));
    r.image.setPixel(1, 1, 0xFF0000FF); // one blue pixel on the key
    QImage target(10, 10, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        CPainterSink sink(&target);
        sink.DrawColorKeyed(2, 2, r.image, r.key);
    }
    EXPECT_EQ(target.pixel(3, 3) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(target.pixel(4, 4) & 0xFFFFFF, 0xFFFFFFu) << "key pixels stay transparent";
}

TEST(PainterSink, ZeroLengthLineLeavesTheDot)
{
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        CPainterSink sink(&img);
        sink.SetPen(PS_SOLID, 3, RGB(0, 0, 0));
        CDrawPoint p[2] = {{5, 5}, {5, 5}};
        sink.Polyline(p, 2);
    }
    EXPECT_EQ(img.pixel(5, 5) & 0xFFFFFF, 0u);
    int dark = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            dark += (img.pixel(x, y) & 0xFFFFFF) == 0;
    EXPECT_GE(dark, 4) << "as wide as the pen";
}
