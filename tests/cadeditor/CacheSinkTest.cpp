// The cache render's sink against the plain painter sink: the same calls give the same
// pixels, the lines it sets itself included.
#include "cadeditor/CacheSink.h"
#include "platform/gdi/PainterSink.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace
{
using Calls = std::function<void(CDrawSink*)>;

// Both sinks on images of the size; the count of differing pixels, and of primitives the
// cache sink set itself.
long Differing(QSize size, const Calls& calls, long long* direct = nullptr)
{
    // QImage leaves new pixels uninitialised, so both images are filled with the same white before
    // anything is drawn. Otherwise untouched pixels could differ by chance.
    QImage a(size, QImage::Format_RGB32), b(size, QImage::Format_RGB32);
    a.fill(Qt::white);
    b.fill(Qt::white);
    {
        // The inner scope destroys the sink before the images are compared, so work it finishes on
        // destruction is in the pixels by then.
        CPainterSink plain(&a);
        calls(&plain);
    }
    {
        CCacheSink fast(&b);
        calls(&fast);
        // The counter is a member of the sink, so it has to be copied out before the scope closes.
        if (direct)
            *direct = fast.m_nDirect;
    }
    long n = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// Coordinates run from 3 below zero to 3 past the size: for a width of 240 that is -3 to 243,
// while the valid pixels are 0 to 239. The caller owns the generator, so the sequence of calls
// decides the shapes.
std::vector<CDrawPoint> RandomPolyline(std::mt19937& rng, QSize size)
{
    std::uniform_int_distribution<int> count(2, 9), pick(0, 9);
    // Mostly inside; a few cross the frame and go to the painter.
    std::uniform_int_distribution<int> x(-3, size.width() + 3), y(-3, size.height() + 3), step(-6, 6);
    std::vector<CDrawPoint> p;
    const int n = count(rng);
    p.push_back({x(rng), y(rng)});
    for (int i = 1; i < n; ++i)
    {
        // Of ten equally likely values, four give a short step of at most 6 each way, one repeats
        // the last point and five jump to a new place. A short step starts from the previous
        // point, so a run of them can leave the range above.
        const int kind = pick(rng);
        if (kind < 4) // short steps: corners and drop-outs
            p.push_back({p.back().x + step(rng), p.back().y + step(rng)});
        else if (kind == 4) // the same point again
            p.push_back(p.back());
        else
            p.push_back({x(rng), y(rng)});
    }
    // Closing adds a point, so a polyline has 2 to 10 points. The end meets the start there, a
    // join that an open line does not have.
    if (pick(rng) < 3) // closed
        p.push_back(p.front());
    return p;
}

TEST(CacheSinkTest, SeededPolylinesMatchThePainterPixelForPixel)
{
    const QSize size(240, 160);
    for (unsigned seed = 1; seed <= 40; ++seed)
    {
        // The polylines are built before Differing is called, because the calls run twice. Drawing
        // random numbers inside the lambda would give the two sinks different input.
        std::mt19937 rng(seed);
        std::vector<std::vector<CDrawPoint>> lines;
        for (int i = 0; i < 60; ++i)
            lines.push_back(RandomPolyline(rng, size));
        long long direct = 0;
        const long differing = Differing(
            size,
            [&](CDrawSink* s)
            {
                // The counter restarts with each run of the lambda, so both sinks see the same
                // sequence of pens.
                int k = 0;
                for (const auto& l : lines)
                {
                    // Widths 1 and 0 take turns, one to two. The colour parts stay within 0 to
                    // 255, and blue is fixed at 40, so no line vanishes on the white ground. For k
                    // = 13 the pen has width 0 and colour RGB(20, 138, 40).
                    s->SetPen(PS_SOLID, k % 3 == 0 ? 1 : 0, RGB(20 * (k % 12), 255 - 9 * (k % 20), 40));
                    s->Polyline(l.data(), static_cast<int>(l.size()));
                    ++k;
                }
            },
            &direct);
        EXPECT_EQ(differing, 0) << "seed " << seed;
        // Equal pixels alone would also result if the cache sink handed everything to the painter.
        // This makes sure that its own drawing was compared.
        EXPECT_GT(direct, 30) << "seed " << seed;
    }
}

TEST(CacheSinkTest, EveryDirectionAndSlopeMatches)
{
    // Lines from a centre to every point of a square ring: all octants, steep and flat.
    const QSize size(120, 120);
    EXPECT_EQ(Differing(size,
                        [](CDrawSink* s)
                        {
                            s->SetPen(PS_SOLID, 0, RGB(0, 0, 0));
                            // i takes 34 values from -50 to 49, which with four ends each makes
                            // 136 lines. The ends lie between 5 and 115, inside the 120 pixel
                            // image, so the frame gives no reason to fall back.
                            for (int i = -50; i <= 50; i += 3)
                                for (const CDrawPoint& e : {CDrawPoint{60 + i, 5}, CDrawPoint{60 + i, 115},
                                                            CDrawPoint{5, 60 + i}, CDrawPoint{115, 60 + i}})
                                {
                                    const CDrawPoint p[2] = {{60, 60}, e};
                                    s->Polyline(p, 2);
                                }
                        }),
              0);
}

// direct says whether the cache sink must have set at least one primitive itself. False means that
// the whole case has to go through the painter.
struct FallbackCase
{
    const char* name;
    Calls calls;
    bool direct;
};
class CacheSinkFallbackTest : public ::testing::TestWithParam<FallbackCase>
{
};
TEST_P(CacheSinkFallbackTest, WhatItCannotSetItselfGoesToThePainter)
{
    long long direct = 0;
    // Differing must run before the next check, since it fills direct. The pixels have to agree on
    // either route.
    EXPECT_EQ(Differing(QSize(100, 80), GetParam().calls, &direct), 0) << GetParam().name;
    EXPECT_EQ(direct > 0, GetParam().direct) << GetParam().name;
}
// The points lie inside the 100 by 80 image, so a case that falls back does so because of its pen,
// raster operation or clip and not because a line crosses the frame.
const CDrawPoint kZigzag[4] = {{5, 5}, {90, 20}, {10, 60}, {95, 75}};
// Test names in GoogleTest may hold only letters, digits and underscores, so a name such as
// "pixels and a dot" cannot serve. The index names the test, and the readable name appears in the
// failure text.
INSTANTIATE_TEST_SUITE_P(
    Cases, CacheSinkFallbackTest,
    ::testing::Values(FallbackCase{"dashed",
                                   [](CDrawSink* s)
                                   {
                                       s->SetPen(PS_DOT, 0, RGB(255, 0, 0));
                                       s->Polyline(kZigzag, 4);
                                   },
                                   false},
                      FallbackCase{"xor",
                                   [](CDrawSink* s)
                                   {
                                       s->SetRasterOp(R2_XORPEN);
                                       s->SetPen(PS_SOLID, 0, RGB(255, 0, 0));
                                       s->Polyline(kZigzag, 4);
                                       // Drawing the first two segments again under XOR cancels
                                       // them. A sink that simply overwrote the pixels would leave
                                       // them visible, so the result depends on what is already in
                                       // the image.
                                       s->Polyline(kZigzag, 3);
                                   },
                                   false},
                      FallbackCase{"clipped",
                                   [](CDrawSink* s)
                                   {
                                       const int saved = s->SaveState();
                                       // The zigzag runs in and out of this rectangle, so pixels
                                       // written without regard to the clip would show up as
                                       // differences.
                                       s->IntersectClip(CRect(20, 10, 70, 50));
                                       s->SetPen(PS_SOLID, 0, RGB(0, 0, 255));
                                       s->Polyline(kZigzag, 4);
                                       s->RestoreState(saved);
                                   },
                                   false},
                      FallbackCase{"wide",
                                   [](CDrawSink* s)
                                   {
                                       s->SetPen(PS_SOLID, 3, RGB(0, 128, 0));
                                       s->Polyline(kZigzag, 4);
                                   },
                                   false},
                      FallbackCase{"pixels and a dot",
                                   [](CDrawSink* s)
                                   {
                                       s->SetPixel(3, 4, RGB(1, 2, 3));
                                       // This point lies left of the image. It must change nothing
                                       // and must not reach memory outside the row.
                                       s->SetPixel(-1, 4, RGB(1, 2, 3));
                                       s->SetPen(PS_SOLID, 0, RGB(200, 0, 0));
                                       // Both points are equal, so the line has no length and no
                                       // direction. What the painter makes of it decides what the
                                       // cache sink has to set.
                                       const CDrawPoint dot[2] = {{50, 50}, {50, 50}};
                                       s->Polyline(dot, 2);
                                   },
                                   true},
                      // The pen a figure is drawn with is the last one set, also across a saved state.
                      FallbackCase{"pens across saved states",
                                   [](CDrawSink* s)
                                   {
                                       s->SetBrush(RGB(255, 255, 0));
                                       s->SetPen(PS_SOLID, 0, RGB(255, 0, 0));
                                       s->Polyline(kZigzag, 2);
                                       const int saved = s->SaveState();
                                       s->SetPen(PS_SOLID, 0, RGB(0, 0, 255));
                                       s->Rectangle(10, 10, 30, 30);
                                       s->RestoreState(saved);
                                       // No pen is set between RestoreState and this rectangle.
                                       // The cache sink has to arrive at the same pen as the plain
                                       // sink from the saved state alone, even though it drew the
                                       // first line itself.
                                       s->Rectangle(40, 40, 60, 60);
                                       s->SetPen(PS_SOLID, 0, RGB(0, 200, 0));
                                       s->Ellipse(60, 10, 90, 30);
                                   },
                                   true}),
    [](const ::testing::TestParamInfo<FallbackCase>& info) { return std::to_string(info.index); });
} // namespace
