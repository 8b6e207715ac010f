// ApplyAllPages on a project of 30 formers and 10 angled formers with spars and decks, with
// the time each page took as counters, beside the same former steps called directly in the
// pipeline's order (the price of the page walk, its checks and its marks). The summary prints
// both times and their ratio.
#include "BenchOutlines.h"
#include "drawing_pairs.h"

#include "core/GeosContext.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"
#include "project/Progetto.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
// The spar and deck ranges below are counted from this number, so they follow it when it changes.
constexpr int kFormers = 30;
constexpr int kAngled = 10;
using Clock = std::chrono::steady_clock;

// The project both sides start from. Formers, spars and decks are only set up here, not built,
// which leaves the construction to the timed steps.
std::unique_ptr<CProgetto> MakeProject()
{
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    // Without the geometry context the timings would mean nothing, so the program stops.
    if (!InstallGeosContext())
        std::abort();
    g_Opzioni.m_dTollUnits = 0.02;
    auto p = std::make_unique<CProgetto>();
    p->ProjectName = "Bench";
    p->LoadedName = p->ProjectName;
    p->LunghezzaMM = 1000;
    p->TipoCopertura = 1;
    p->SpessoreCoperturaUniformeMM = 2;
    SetDefaultOutlines(*p);
    p->MeasureOutlines();
    p->Formers.CreateInitialFormers(kFormers, 50, 50, 0);
    for (int k = 0; k < kAngled; ++k)
    {
        COrdinataAngled* a = p->FormersAngled.AddNew();
        // Positions run from 0.12 to 0.795 of the length, angles from 5 to 32 degrees, and the
        // split kind goes round 0 to 3.
        a->PosPerc = 0.12 + 0.075 * k;
        a->Angolo = (5 + 3 * k) * 3.14159265358979 / 180;
        a->TipoSplit = k % 4;
    }
    // Two spars along the top and the bottom, over the middle formers.
    for (int kind : {1, 2})
    {
        CSpar* s = p->Spars.AddNew();
        s->TipoPosizionamento = kind;
        s->PosPerc = 0.5;
        // Formers 3 to 26 of the 30. The range is kept both as indices and as ids, and the two
        // must name the same formers.
        s->IndOrdinataFrom = 3;
        s->IndOrdinataTo = kFormers - 4;
        s->IdOrdinataFrom = p->Formers.GetAt(3)->GetId();
        s->IdOrdinataTo = p->Formers.GetAt(kFormers - 4)->GetId();
    }
    // The deck spans formers 2 to 27, one more at each end than the spars and the vertical deck.
    auto deck = std::make_unique<CDeck>();
    deck->IndOrdinataFrom = 2;
    deck->IndOrdinataTo = kFormers - 3;
    deck->IdOrdinataFrom = p->Formers.GetAt(2)->GetId();
    deck->IdOrdinataTo = p->Formers.GetAt(kFormers - 3)->GetId();
    deck->TipoSplit = 1;
    // The list takes over the deck, so the local pointer is empty from here on.
    p->Decks.Add(std::move(deck));
    auto vertical = std::make_unique<CDeckVert>();
    vertical->IndOrdinataFrom = 3;
    vertical->IndOrdinataTo = kFormers - 4;
    vertical->IdOrdinataFrom = p->Formers.GetAt(3)->GetId();
    vertical->IdOrdinataTo = p->Formers.GetAt(kFormers - 4)->GetId();
    vertical->TipoSplit = 1;
    p->DecksVert.Add(std::move(vertical));
    return p;
}

// Every page marked again and the derived dense list dropped, as after a change on page 0.
void MarkAll(CProgetto& p)
{
    // Called before each run on both sides, outside the timed part. Without it the runs after the
    // first would find their pages already done.
    for (CWizardPage& page : p.PageState.Pages)
        page.Dirty = 1;
    p.PageState.ActivePage = 0;
    p.DenseFormers.RemoveAll();
}

void PipelineOurs(benchmark::State& state)
{
    // Seconds per page, summed over the runs. The recorder is told the page at each step but not
    // when a page ends, so a page's time is closed when a step of another page comes in.
    auto p = MakeProject();
    std::vector<double> pageSeconds(CPageState::kPageCount, 0.0);
    int lastPage = -1;
    Clock::time_point lastStart;
    CProgetto::SetPipelineStepRecorder(
        [&](int page, const char*)
        {
            const Clock::time_point now = Clock::now();
            // Further steps of the same page leave its start as it is. Steps of pages 4, 4 and 5
            // at 0, 3 and 5 ms book 5 ms on page 4 and start page 5 at 5 ms.
            if (page == lastPage)
                return;
            if (lastPage >= 0)
                pageSeconds[lastPage] += std::chrono::duration<double>(now - lastStart).count();
            lastPage = page;
            lastStart = now;
        });
    long long runs = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        MarkAll(*p);
        // No page is open at the start of a run. Otherwise the first step would book the time
        // since the previous run, with its paused part, on that run's last page.
        lastPage = -1;
        state.ResumeTiming();
        benchmark::DoNotOptimize(p->ApplyAllPages());
        // No later step closes the last page of a run, so it is closed here.
        if (lastPage >= 0)
            pageSeconds[lastPage] += std::chrono::duration<double>(Clock::now() - lastStart).count();
        ++runs;
    }
    // The recorder holds references to this function's locals and must be gone before they are.
    CProgetto::SetPipelineStepRecorder({});
    for (int i = 0; i < CPageState::kPageCount; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof name, "page%02d_ms", i);
        // The sum becomes a mean in milliseconds: 0.6 s over 20 runs is shown as 30. With no runs
        // the counter is 0.
        state.counters[name] = runs ? 1e3 * pageSeconds[i] / static_cast<double>(runs) : 0.0;
    }
    state.counters["formers"] = p->Formers.GetSize();
    state.counters["dense"] = p->DenseFormers.GetSize();
}

// The construction steps of the pages, called straight in the order the pipeline runs them.
void PipelinePeer(benchmark::State& state)
{
    // A project of its own, so that nothing is carried over from the other benchmark.
    auto p = MakeProject();
    for (auto _ : state)
    {
        state.PauseTiming();
        // The same reset as on the other side, so that both start each run with an empty dense
        // list.
        MarkAll(*p);
        state.ResumeTiming();
        // The outlines are measured and rendered before the formers are updated; sheeting, cuts,
        // slots, holes and splits then follow on the updated formers.
        p->Formers.UpdateFormerLines();
        p->MeasureOutlines();
        p->CreaCurveRenderedOutlines(true);
        p->UpdateFormers(true, -1);
        p->Create3DPreviewBase();
        p->Formers.ApplySheeting(TRUE);
        p->ApplySheetingThroughDenseFormers(true);
        p->FormersAngled.ApplySheeting(TRUE);
        p->Formers.ApplyAngledCuts(TRUE);
        p->ApplySlotsAndFairings(true);
        p->Formers.ApplyBoxSlots(TRUE);
        p->FormersAngled.ApplyBoxSlots(TRUE);
        p->ApplySpars();
        // The deck slots are applied twice to both lists, as in the pipeline. Leaving out the
        // repeat would make this side cheaper than the work it stands for.
        p->Formers.ApplyDeckSlots(TRUE);
        p->FormersAngled.ApplyDeckSlots(TRUE);
        p->Formers.ApplyDeckSlots(TRUE);
        p->FormersAngled.ApplyDeckSlots(TRUE);
        p->Formers.ApplyDeckSlotsHoriz(TRUE);
        p->FormersAngled.ApplyDeckSlotsHoriz(TRUE);
        p->Formers.ApplyLighteningHoles(TRUE);
        p->FormersAngled.ApplyLighteningHoles(TRUE);
        p->Formers.ApplySplits(TRUE);
        p->FormersAngled.ApplySplits(TRUE);
        // The two jigs come last, after the splits of both former lists.
        p->BuildJig(0, true);
        p->BuildJig(1, true);
    }
    state.counters["formers"] = p->Formers.GetSize();
}
} // namespace

BENCHMARK(PipelineOurs)->Name("ApplyAllPages, 30 formers, 10 angled/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(PipelinePeer)->Name("ApplyAllPages, 30 formers, 10 angled/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The former marks lay out their number labels with the program's fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform when the application object is constructed, so the variable is set
    // before. The offscreen platform needs no display.
    QGuiApplication app(argc, argv);
    return drawing_bench::RunPairs(argc, argv);
}
