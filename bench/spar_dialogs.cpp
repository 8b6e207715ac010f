// On a 30-former project with 20 spars: dialog 498's update of one spar with the fast preview
// on ("ours") beside off ("peer"; the target is ours at least 4 times faster), and the spars
// wizard's update of a group of ten ("ours") beside ApplyAll of the same group alone ("peer";
// the target is a ratio of at most 1.2). The summary prints both and the ratio.
#include "BenchOutlines.h"
#include "drawing_pairs.h"

#include "controls/EditInt.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "partdialogs/DialSpar.h"
#include "partdialogs/DialSparsWizard.h"
#include "platform/ui/MessageBox.h"
#include "project/PreviewCustomization.h"
#include "project/Progetto.h"

#include <QApplication>

#include <memory>

namespace
{
constexpr int kFormers = 30;
constexpr int kSpars = 20;

std::unique_ptr<CProgetto> MakeProject(int spars)
{
    auto p = MakeBenchProject(kFormers);
    p->UpdateFormers(true, -1);
    for (int k = 0; k < spars; ++k)
    {
        CSpar* s = p->Spars.AddNew();
        s->TipoPosizionamento = 1 + k % 4;
        s->PosPerc = 0.1 + 0.04 * k;
        s->IndOrdinataFrom = 1;
        s->IndOrdinataTo = kFormers - 2;
        s->IdOrdinataFrom = p->Formers.GetAt(1)->GetId();
        s->IdOrdinataTo = p->Formers.GetAt(kFormers - 2)->GetId();
    }
    p->Spars.ApplyAll(*p, FALSE);
    return p;
}

void SparUpdate(benchmark::State& state, int fast)
{
    auto p = MakeProject(kSpars);
    p->FAST_SPAR_PREVIEW = fast;
    CPreviewCustomization options;
    CDialSpar dialog(options);
    dialog.m_pProgetto = p.get();
    dialog.m_bNewSpar = 0;
    dialog.m_nSparIndex = 0;
    dialog.Create();
    for (auto _ : state)
        dialog.UpdatePreviewPictures();
}

void SparFastOn(benchmark::State& state)
{
    SparUpdate(state, 1);
}

void SparFastOff(benchmark::State& state)
{
    SparUpdate(state, 0);
}

void WizardOurs(benchmark::State& state)
{
    auto p = MakeProject(0);
    p->FAST_SPAR_PREVIEW = 0;
    CPreviewCustomization options;
    CDialSparsWizard dialog(options);
    dialog.m_pProgetto = p.get();
    dialog.m_nLayout = 4;
    dialog.Create();
    dialog.GetDlgItemAs<CEditIntPos>(CDialSparsWizard::IDC_COUNT)->SetValue(10);
    for (auto _ : state)
        dialog.UpdatePreviewPictures();
    state.counters["spars"] = p->Spars.GetSize();
}

void WizardPeer(benchmark::State& state)
{
    auto p = MakeProject(0);
    CSpar templ;
    templ.TipoPosizionamento = 1;
    templ.IndOrdinataTo = kFormers - 1;
    templ.IdOrdinataFrom = p->Formers.GetAt(0)->GetId();
    templ.IdOrdinataTo = p->Formers.GetAt(kFormers - 1)->GetId();
    CSpars group;
    CDialSparsWizard::GenerateSpars(4, templ, 10, 0.0, 1.0, {}, &group);
    p->Spars.CopyFrom(group);
    for (auto _ : state)
        benchmark::DoNotOptimize(p->Spars.ApplyAll(*p, TRUE));
}
} // namespace

BENCHMARK(SparFastOn)->Name("Spar dialog update, 30 formers 20 spars/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(SparFastOff)->Name("Spar dialog update, 30 formers 20 spars/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(WizardOurs)->Name("Spars wizard update, 10 spars/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(WizardPeer)->Name("Spars wizard update, 10 spars/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return drawing_bench::RunPairs(argc, argv);
}
