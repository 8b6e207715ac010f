// The CAD command line: 10 000 typed lines (expressions, coordinates, MOVE of 1 000
// entities by typed points) through the interpreter of a shown view; the expression parser
// on 1 M numbers beside strtod of the same numbers.
#include "drawing_pairs.h"

#include "cadeditor/CalcParser.h"
#include "cadeditor/ChildFrameCad.h"
#include "cadeditor/DocCad.h"
#include "cadeditor/ViewCad.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"

#include <QApplication>
#include <QMdiArea>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr int kLines = 10000;
constexpr int kEntities = 1000;
constexpr int kNumbers = 1000000;

// A shown CAD view on a drawing of 1000 short lines. It is built in order: document and lines,
// then the extents, then the frame, and the view's first update last.
struct Scene
{
    std::unique_ptr<QMdiArea> area;
    CChildFrameCad* frame = nullptr;

    Scene()
    {
        g_Opzioni.m_bCAD_BACKUP = 0;
        auto doc = std::make_unique<CDocCad>();
        doc->OnNewDocument();
        CGVKCurves* c = doc->GetDrawing()->GetCurves();
        // A fixed seed gives the same lines in each run of the program, so timings can be
        // compared.
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> x(0, 1000), y(0, 600), d(-5, 5);
        for (int i = 0; i < kEntities; ++i)
        {
            CCadObject* o = c->AddNew();
            o->type = CAD_OBJ_LINE;
            const double cx = x(rng), cy = y(rng);
            // The end point lies at most 5 units from the start in x and in y, so no line is
            // longer than about 7.1.
            o->SetLineSegment(cx, cy, cx + d(rng), cy + d(rng));
        }
        c->RecalcExtents(FALSE);
        // The view starts from the drawing's own extents, so they are copied from the freshly
        // computed ones before the frame exists.
        c->GetExtents(&doc->GetDrawing()->extents, FALSE);
        area = std::make_unique<QMdiArea>();
        area->resize(1000, 700);
        area->show();
        // The frame takes over the document, which from here on is reached through GetDocument.
        frame = new CChildFrameCad(std::move(doc));
        frame->OnCreateClient();
        area->addSubWindow(frame);
        frame->showMaximized();
        // Lets the pending show and resize events take effect, so that the first update sees the
        // final size.
        QApplication::processEvents();
        frame->GetView()->OnInitialUpdate();
    }
    ~Scene()
    {
        // The MOVE lines change the drawing; with the count back at 0 it is closed as an
        // unmodified one.
        frame->GetDocument()->GetDrawing()->modifiedCount = 0;
        // Deleted before the area, which is destroyed after this body. Qt takes a deleted child
        // off its parent, so the area does not delete it again.
        delete frame;
    }
};

// Shared by the two typed-line benchmarks, made on first use and released in main.
std::unique_ptr<Scene> g_scene;

// The typed lines: a third expressions, a third typed lengths, a third MOVE of the selection
// by a typed polar point (withMove), or only the first two kinds.
std::vector<CString> TypedLines(bool withMove)
{
    std::vector<CString> lines;
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> n(1, 999);
    for (int i = 0; i < kLines; ++i)
    {
        CString line;
        // With MOVE the three kinds take turns, 3334, 3333 and 3333 of the 10 000 lines; without
        // it the first two get 5000 each.
        switch (i % (withMove ? 3 : 2))
        {
        case 0:
            // For example "SNAP (12+30)*5/7", whose value is 30.
            line.Format("SNAP (%d+%d)*%d/7", n(rng), n(rng), n(rng));
            break;
        case 1:
            // A decimal number and a length in feet and inches, such as 7'11"; the remainders keep
            // the feet below 10 and the inches below 12.
            line.Format("SNAP A %d.%d %d'%d\"", n(rng), n(rng), n(rng) % 10, n(rng) % 12);
            break;
        default:
            // A distance and an angle in degrees and minutes: "@4.5<120D30'" is 4.5 units at 120.5
            // degrees.
            line.Format("MOVE D @%d.5<%dD30' ", n(rng) % 10, n(rng) % 360);
            break;
        }
        lines.push_back(line);
    }
    return lines;
}

void TypeLines(benchmark::State& state, bool withMove)
{
    // Made here and not at start-up, because its widgets need the application object that main
    // creates.
    if (!g_scene)
        g_scene = std::make_unique<Scene>();
    CViewCad* v = g_scene->frame->GetView();
    // MOVE works on the selection, so the 1000 entities are selected before the lines are typed.
    // Their moves add up from one iteration to the next.
    v->GetDrawing()->GetCurves()->SelectAll(TRUE, 0);
    const std::vector<CString> lines = TypedLines(withMove);
    for (auto _ : state)
        for (const CString& line : lines)
            v->InterpretaComandoUtente(line);
    state.SetItemsProcessed(state.iterations() * kLines);
    // The rate flag divides the total number of lines by the measured time.
    state.counters["lines_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kLines, benchmark::Counter::kIsRate);
}

void BM_TypedLines(benchmark::State& state)
{
    TypeLines(state, true);
}

void BM_TypedValues(benchmark::State& state)
{
    TypeLines(state, false);
}

std::vector<std::string> Numbers()
{
    std::vector<std::string> numbers;
    numbers.reserve(kNumbers);
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> v(-1e6, 1e6);
    char text[64];
    for (int i = 0; i < kNumbers; ++i)
    {
        // Six decimals and at most seven digits before the point, so the text is far shorter than
        // the buffer.
        std::snprintf(text, sizeof text, "%.6f", v(rng));
        numbers.emplace_back(text);
    }
    return numbers;
}

const std::vector<std::string>& TheNumbers()
{
    // Built on the first call and then shared, so both parsers read the same texts. The callers
    // fetch it ahead of their timed loops.
    static const std::vector<std::string> numbers = Numbers();
    return numbers;
}

void BM_Parser_Ours(benchmark::State& state)
{
    const std::vector<std::string>& numbers = TheNumbers();
    double sum = 0;
    for (auto _ : state)
    {
        // One parser serves the million numbers of a pass, so its construction hardly weighs in
        // the time.
        CCalcParser parser;
        for (const std::string& s : numbers)
            sum += parser.EvaluateOrThrow(s);
    }
    // The sum is used after the loop, so that the parsing cannot be optimized away.
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kNumbers);
}

void BM_Parser_Peer(benchmark::State& state)
{
    const std::vector<std::string>& numbers = TheNumbers();
    double sum = 0;
    // The same texts and the same sum as above, which leaves the parser as the difference.
    for (auto _ : state)
        for (const std::string& s : numbers)
            sum += std::strtod(s.c_str(), nullptr);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kNumbers);
}
} // namespace

BENCHMARK(BM_TypedLines)->Name("10 000 typed lines")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedValues)->Name("10 000 typed lines without MOVE")->Unit(benchmark::kMillisecond);
// Three fixed passes, 3 million numbers on either side, in place of a count the library picks.
BENCHMARK(BM_Parser_Ours)->Name("1 M numbers/ours")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Parser_Peer)->Name("1 M numbers/peer")->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int result = drawing_bench::RunPairs(argc, argv);
    // The scene's widgets must go while the application object still lives. A global would
    // otherwise be destroyed after main has returned, so the result is held until this is done.
    g_scene.reset();
    return result;
}
