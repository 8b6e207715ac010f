// The wizard's page moves: a jump from page 1 to page 20 through the real pages of a
// 30-former project (the pipeline, the leaving and the activation of each page shown)
// beside ApplyAllPages alone on the same project; and page 4 activated on 200 formers. The
// summary prints both jump times and their ratio.
#include "BenchOutlines.h"
#include "drawing_pairs.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "project/Progetto.h"
#include "wizard/ProgettoPageBase.h"
#include "wizard/ProgettoSheet.h"

#include <QApplication>

#include <memory>

namespace
{
std::unique_ptr<CProgetto> MakeProject(int formers)
{
    auto p = MakeBenchProject(formers);
    p->ExpertMode = 1;
    return p;
}

void MarkAll(CProgetto& p)
{
    for (CWizardPage& page : p.PageState.Pages)
        page.Dirty = 1;
    p.DenseFormers.RemoveAll();
}

// The sheet shown without a modal loop, on its first page.
std::unique_ptr<CProgettoSheet> ShowWizard(CProgetto& p)
{
    auto sheet = std::make_unique<CProgettoSheet>(p);
    sheet->AddWizardPages();
    sheet->Create();
    sheet->resize(1100, 640);
    sheet->show();
    return sheet;
}

void JumpOurs(benchmark::State& state)
{
    auto p = MakeProject(30);
    auto sheet = ShowWizard(*p);
    for (auto _ : state)
    {
        state.PauseTiming();
        MarkAll(*p);
        p->PageState.ActivePage = 0;
        sheet->SetActivePage(0);
        state.ResumeTiming();
        sheet->GetProjectPage(0)->OnGoToPage(CPageState::kLast);
        benchmark::DoNotOptimize(sheet->GetActiveIndex());
    }
    state.counters["page"] = sheet->GetActiveIndex() + 1;
}

void JumpPeer(benchmark::State& state)
{
    auto p = MakeProject(30);
    for (auto _ : state)
    {
        state.PauseTiming();
        MarkAll(*p);
        p->PageState.ActivePage = 0;
        state.ResumeTiming();
        benchmark::DoNotOptimize(p->ApplyAllPages());
    }
}

// Page 4 shown anew from page 3 (list, previews, former lines), 200 formers.
void ActivateFormersPage(benchmark::State& state)
{
    auto p = MakeProject(200);
    p->UpdateFormers(true, -1);
    auto sheet = ShowWizard(*p);
    sheet->SetActivePage(CPageState::kOutlines);
    for (auto _ : state)
    {
        sheet->SetActivePage(CPageState::kFormers);
        state.PauseTiming();
        sheet->SetActivePage(CPageState::kOutlines);
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK(JumpOurs)->Name("Jump from page 1 to 20, 30 formers/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(JumpPeer)->Name("Jump from page 1 to 20, 30 formers/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(ActivateFormersPage)->Name("Page 4 activated, 200 formers")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return drawing_bench::RunPairs(argc, argv);
}
