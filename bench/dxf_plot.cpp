// Plotting a store of 100 000 entities (lines, arcs, circles and polylines, half of them
// dashed, and inserts of a small block) into a 1920 x 1080 image: the first pass over the
// whole drawing and a pan step of a tenth of the view; beside QPainter drawing the same
// segments (recorded once from the plot) straight into the same image. Prints both and
// the ratio.
#include "dxf/DxfDrawingWrapper.h"
#include "dxf/DxfPlot.h"
#include "platform/gdi/PainterSink.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QLine>
#include <QPainter>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{

// Draws one shared store through a painter sink in two benchmarks and replays its recorded
// segments with QPainter in a third. SetView fixes the visible window before a draw, and the
// recording uses the view of the first pass, so both put the same lines into the image. The
// reporter files the times by name in g_ms, which main reads after the run for the ratios.
constexpr int kWidth = 1920, kHeight = 1080;

// The store, made once.
CDxfDrawing& Store()
{
    static CDxfDrawing d;
    static bool made = false;
    if (made)
        return d;
    made = true;
    d.Create();
    DXF_LTYPE t{};
    std::strcpy(t.name, "DASHED");
    t.count = 2;
    t.elements[0] = 2;
    t.elements[1] = -1;
    // The length is the sum of the elements without their signs: a dash of 2 and a gap of 1 make
    // 3. Change them together.
    t.length = 3;
    d.AddLinetype(t);
    DXF_LAYER l{};
    std::strcpy(l.name, "0");
    l.color = 7;
    l.on = 1;
    d.AddLayer(l);
    d.SetLayer("0");
    DXF_BLOCK b{};
    std::strcpy(b.name, "Part");
    const int32_t block = d.AddBlock(b);
    d.SetCurrentBlock(block);
    d.AddCircle(0, 0, 5);
    d.AddLine(-5, 0, 5, 0);
    d.AddArc(0, 0, 3, 0, 180);
    // Going back to index 0 before the loop matters: with the block still current, the inserts of
    // Part would be added to Part itself.
    d.SetCurrentBlock(0);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 2000), r(1, 30);
    for (int i = 0; i < 100000; ++i)
    {
        // The dash pattern follows i % 2 and the type i % 5, so every type comes both ways: i = 1
        // is a dashed circle, i = 6 an undashed one.
        d.SetLinetype(i % 2 ? "DASHED" : nullptr);
        d.SetColor(int16_t(1 + i % 7));
        const double x = u(rng), y = u(rng);
        switch (i % 5)
        {
        case 0:
            d.AddLine(x, y, x + r(rng), y + r(rng));
            break;
        case 1:
            d.AddCircle(x, y, r(rng));
            break;
        case 2:
            d.AddArc(x, y, r(rng), 0, 200);
            break;
        case 3:
        {
            DXF_VERTEX v[5];
            for (int k = 0; k < 5; ++k)
                v[k] = {x + r(rng), y + r(rng), 0, k % 2 ? 0.3 : 0};
            d.AddPolyline(v, 5, 1, 0);
            break;
        }
        default:
            d.AddInsert(block, x, y, 1, 1, r(rng) * 10);
        }
    }
    return d;
}

void SetView(CDxfDrawing& d, double originX)
{
    DXF_VIEW v{};
    v.right = kWidth - 1;
    v.bottom = kHeight - 1;
    // This gives 1.08 pixels per unit, so the clip window spans 1920 / 1.08 = 1777.8 units by 1000
    // and has to move along with originX.
    v.scale = kHeight / 2000.0 * 2; // half the drawing across the height
    v.zoom = 1;
    v.originX = originX;
    v.originY = 0;
    v.clipLeft = originX;
    v.clipBottom = 0;
    v.clipRight = originX + kWidth / v.scale;
    v.clipTop = kHeight / v.scale;
    v.unitFactor = 1;
    d.SetView(v);
}

// Segments the plot draws, recorded once through a sink that keeps its polylines.
class SegmentSink : public CPainterSink
{
public:
    using CPainterSink::CPainterSink;
    std::vector<QLine> lines;
    // The base method is not called, so polylines are stored instead of painted; n points give n -
    // 1 lines, and fewer than two give none.
    void Polyline(const CDrawPoint* p, int n) override
    {
        for (int i = 1; i < n; ++i)
            lines.emplace_back(p[i - 1].x, p[i - 1].y, p[i].x, p[i].y);
    }
};

std::map<std::string, double> g_ms;

void BM_Plot_FirstPass(benchmark::State& state)
{
    CDxfDrawing& d = Store();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state)
    {
        SetView(d, 0);
        CPainterSink sink(&image);
        d.Draw(&sink);
    }
}

void BM_Plot_PanStep(benchmark::State& state)
{
    CDxfDrawing& d = Store();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    double x = 0;
    for (auto _ : state)
    {
        // A step is 192 / 1.08 = 177.8 units. The origin runs 177.8, 355.6 and so on to 888.9; the
        // next value, 1066.7, exceeds 1000 and restarts the cycle at 0.
        x += 0.1 * kWidth / (kHeight / 2000.0 * 2);
        SetView(d, x > 1000 ? x = 0 : x);
        CPainterSink sink(&image);
        d.Draw(&sink);
    }
}

void BM_QPainter_SameSegments(benchmark::State& state)
{
    CDxfDrawing& d = Store();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    SetView(d, 0);
    std::vector<QLine> lines;
    {
        // The block ends the sink before the timed loop opens its own painter, since Qt allows one
        // active painter per image at a time.
        SegmentSink sink(&image);
        d.Draw(&sink);
        lines = std::move(sink.lines);
    }
    for (auto _ : state)
    {
        QPainter p(&image);
        p.fillRect(image.rect(), Qt::white);
        p.setPen(QPen(Qt::black, 0));
        p.drawLines(lines.data(), int(lines.size()));
    }
    state.counters["segments"] = double(lines.size());
}

BENCHMARK(BM_Plot_FirstPass)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Plot_PanStep)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_QPainter_SameSegments)->Unit(benchmark::kMillisecond)->MinTime(2);

class Reporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
        {
            // MinTime adds a "/min_time:" suffix to the name. Cutting it off leaves the function
            // name main looks up; without a suffix, find returns npos and the whole name stays.
            std::string name = r.benchmark_name();
            g_ms[name.substr(0, name.find("/min_time:"))] = r.GetAdjustedRealTime();
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    // The last argument 0 lets a platform already set in the environment win. QGuiApplication
    // reads the variable when constructed, so this must come first.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // A benchmark filtered out on the command line reads as 0 here, and the ratio then prints as
    // 0. The pan step is also compared with the segments of the view at origin 0.
    const double peer = g_ms["BM_QPainter_SameSegments"];
    std::printf("\nms (plot / QPainter on the same segments, ratio):\n");
    for (const char* name : {"BM_Plot_FirstPass", "BM_Plot_PanStep"})
        std::printf("  %-20s %8.1f   QPainter %8.1f   ratio %6.2f\n", name, g_ms[name], peer,
                    peer > 0 ? g_ms[name] / peer : 0.0);
    return 0;
}
