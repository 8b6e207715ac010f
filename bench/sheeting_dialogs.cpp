// The lower sheeting dialog's preview update on a 50-former project (copy of the formers,
// their shapes, the part set over the range, the sheeting, the combo and the former shown)
// beside the same model steps on a copy alone. The summary prints both and their ratio.
#include "BenchOutlines.h"
#include "drawing_pairs.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "partdialogs/DialSheeting.h"
#include "project/Progetto.h"

#include <QApplication>

#include <memory>

namespace
{
std::unique_ptr<CProgetto> MakeProject(int formers)
{
    g_Opzioni.m_dTollUnits = 0.02;
    auto p = std::make_unique<CProgetto>();
    p->ProjectName = "Bench";
    p->LoadedName = p->ProjectName;
    SetDefaultOutlines(*p);
    p->MeasureOutlines();
    p->Formers.CreateInitialFormers(formers, 50, 50, 0);
    p->TipoCopertura = 2;
    p->UpdateFormers(true, -1);
    return p;
}

void PreviewOurs(benchmark::State& state)
{
    auto p = MakeProject(50);
    CDialLowerSheeting dialog;
    dialog.m_pProgetto = p.get();
    dialog.Create();
    for (auto _ : state)
        dialog.OnUpdatePreview();
    state.counters["formers"] = dialog.GetFormerCopy().GetSize();
}

void PreviewPeer(benchmark::State& state)
{
    auto p = MakeProject(50);
    COrdinate copy;
    for (auto _ : state)
    {
        copy.CopyFrom(p->Formers);
        copy.CreateShapes(FALSE);
        for (int i = 0; i < copy.GetSize(); ++i)
        {
            copy.GetAt(i)->TipoCoperturaParte[1] = 1;
            copy.GetAt(i)->SpessoreCoperturaParteMM[1] = 3.0;
        }
        benchmark::DoNotOptimize(copy.ApplySheeting(FALSE));
    }
}
} // namespace

BENCHMARK(PreviewOurs)->Name("Sheeting preview update, 50 formers/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(PreviewPeer)->Name("Sheeting preview update, 50 formers/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return drawing_bench::RunPairs(argc, argv);
}
