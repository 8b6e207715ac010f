// Opening 5 000 linear dimensions from their record bodies and redrawing them (built on
// the first pass, then drawn with no text measured), beside drawing as many plain lines
// as the dimensions stroke (three each: extension lines and dimension line).
#include "drawing_pairs.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadObject.h"
#include "platform/afx/MemFile.h"
#include "platform/gdi/PainterSink.h"
#include "styles/DimData.h"
#include "styles/DimFormat.h"
#include "styles/DimKinds.h"
#include "styles/DimStyle.h"

#include <QGuiApplication>
#include <QImage>

#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr int kCount = 5000;

// Measures by character count without a font, which keeps font work out of the times, and counts
// how often it is asked.
class CountingMeasurer : public CDimTextMeasurer
{
public:
    void Measure(const CTextStyle&, const CString& text, double* cx, double* cy) override
    {
        ++calls;
        *cx = 60.0 * text.GetLength();
        *cy = 100.0;
    }
    // Grows over the whole process and is never reset, so a user has to take the difference of two
    // readings.
    long calls = 0;
};

struct Scene
{
    CMemFile file;
    // Three for each dimension, 15000 in all, kept between benchmarks because the peer does not
    // rebuild them.
    std::vector<std::unique_ptr<CCadObject>> lines;
    QImage image{1920, 1080, QImage::Format_RGB32};
    CountingMeasurer measurer;

    Scene()
    {
        g_Opzioni.m_dTollUnits = 0.02;
        // Comes before the first SetLinearDim, so that measuring done through it is counted from
        // the start.
        SetDimTextMeasurer(&measurer);
        CDimStyle style;
        style.precision = 2;
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> x(0, 1000), y(0, 560), len(5, 60);
        for (int i = 0; i < kCount; ++i)
        {
            LinearDimParams p;
            p.first = DimPoint(x(rng), y(rng));
            // Two separate draws: the second point is 5 to 60 to the right of the first and about
            // 1.7 to 20 above it.
            p.second = DimPoint(p.first.x + len(rng), p.first.y + len(rng) / 3);
            p.placement = DimPoint(p.first.x, p.first.y + 10);
            // Kinds repeat every 4 and colours every 7, so each pairing of the two turns up once
            // in 28 dimensions.
            p.kind = static_cast<short>(i % 4);
            p.style = &style;
            CCadObject o;
            o.color = static_cast<short>(1 + i % 7);
            SetLinearDim(o, p);
            WriteDimBody(o, file);
            // The end points come from the data after SetLinearDim has filled it, so the plain
            // lines follow the dimension's own geometry for each kind. The pointer is used only
            // within this pass, while o is alive.
            const CCadLinearDimData* d = GetLinearDimData(o);
            for (auto [a, b] : {std::pair{d->first, d->lineStart}, std::pair{d->second, d->lineEnd},
                                std::pair{d->lineStart, d->lineEnd}})
            {
                auto line = std::make_unique<CCadObject>();
                line->SetLine(a, b, CAD_OBJ_LINE);
                line->color = o.color;
                line->linetype = -3;
                line->lineweight = 0;
                lines.push_back(std::move(line));
            }
        }
    }
};

// Created on first use, before the caller's timed loop starts, and then shared by all the
// benchmarks.
Scene& TheScene()
{
    static Scene s;
    return s;
}

// Flips y for the image and scales 1000 by 560 units to 1900 by 1064 pixels, within the 1920 by
// 1080 image.
CViewMapping Mapping()
{
    CViewMapping m;
    m.scaleX = 1.9;
    m.scaleY = -1.9;
    m.originY = 560;
    return m;
}

std::vector<std::unique_ptr<CCadObject>> Open(Scene& s)
{
    std::vector<std::unique_ptr<CCadObject>> dims;
    // Every call reads all the bodies again from the first one.
    s.file.SeekToBegin();
    for (int i = 0; i < kCount; ++i)
    {
        auto o = std::make_unique<CCadObject>();
        o->type = CAD_OBJ_DIM_LINEAR;
        ReadDimBody(*o, s.file, nullptr, FALSE);
        dims.push_back(std::move(o));
    }
    return dims;
}

// The context holds plain pointers to the mapping, colour table and sink, so these locals are
// declared before it and live until drawing has ended.
void Draw(Scene& s, const std::vector<std::unique_ptr<CCadObject>>& objects)
{
    CViewMapping m = Mapping();
    CCadColorTable colors;
    s.image.fill(Qt::white);
    CPainterSink sink(&s.image);
    CCadDC dc;
    dc.target = &sink;
    dc.mapping = &m;
    dc.colorTable = &colors;
    dc.BeginDraw();
    for (const auto& o : objects)
        o->Draw(&dc);
    dc.EndDraw();
}

// New objects on every pass make each draw a first draw; reading, drawing and freeing are all
// timed.
void BM_OpenAndFirstDraw_Ours(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state)
    {
        auto dims = Open(s);
        Draw(s, dims);
    }
    state.counters["dimensions"] = kCount;
}

void BM_Redraw_Ours(benchmark::State& state)
{
    Scene& s = TheScene();
    auto dims = Open(s);
    // An untimed draw does the first-time building, and the count is read after it. A counter of 0
    // then means that the redraws measured no text.
    Draw(s, dims);
    const long before = s.measurer.calls;
    for (auto _ : state)
        Draw(s, dims);
    state.counters["texts measured"] = static_cast<double>(s.measurer.calls - before);
}

// Registered twice below under different names, so that both the opening and the redraw have a
// peer with the same prefix.
void BM_Lines_Peer(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state)
        Draw(s, s.lines);
    state.counters["lines"] = static_cast<double>(s.lines.size());
}
} // namespace

BENCHMARK(BM_OpenAndFirstDraw_Ours)->Name("Open and first draw/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lines_Peer)->Name("Open and first draw/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redraw_Ours)->Name("Redraw/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lines_Peer)->Name("Redraw/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The platform plugin is chosen while the application object is constructed, so setting this
    // later would have no effect.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return drawing_bench::RunPairs(argc, argv);
}
