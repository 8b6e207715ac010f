// The lower sheeting dialog's preview update on a 50-former project (copy of the formers,
// their shapes, the part set over the range, the sheeting, the combo and the former shown)
// beside the same model steps on a copy alone; the sheeting parts at 100 x 200 points beside
// the model steps alone; the weight tree of 500 items. The summary prints the pairs.
#include "BenchOutlines.h"
#include "drawing_pairs.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "partdialogs/DialSheeting.h"
#include "partdialogs/DialSheetingParts.h"
#include "partdialogs/DialWeight.h"
#include "project/Progetto.h"

#include <QApplication>

#include <memory>

namespace
{
std::unique_ptr<CProgetto> MakeProject(int formers)
{
    auto p = MakeBenchProject(formers);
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
// The pieces of every sheeting part at 100 x 200 interpolation points beside the densify,
// recompute, shapes and lofting steps alone.
void PiecesOurs(benchmark::State& state)
{
    auto p = MakeProject(20);
    p->TipoCopertura = 1;
    CDialSheetingParts dialog;
    dialog.SetProject(p.get());
    dialog.m_nLengthPoints = 100;
    dialog.m_nWidthPoints = 200;
    dialog.Create();
    for (auto _ : state)
        dialog.RebuildPieces();
    state.counters["formers"] = dialog.GetDenseCopy().GetSize();
}

void PiecesPeer(benchmark::State& state)
{
    auto p = MakeProject(20);
    p->TipoCopertura = 1;
    COrdinate dense;
    for (auto _ : state)
    {
        dense.RemoveAll();
        dense.CopyFrom(p->Formers);
        dense.Densify(1.0 / 100, 1);
        if (dense.Recompute(-1, FALSE) && dense.CreateShapes(FALSE))
            benchmark::DoNotOptimize(dense.ApplyLofting(200, TRUE));
    }
}

// The weight tree and its totals over 500 former items; the target is 200 ms.
void WeightTree(benchmark::State& state)
{
    auto p = MakeProject(500);
    p->TipoCopertura = 1;
    p->Formers.ApplySheeting(FALSE);
    CDialWeight dialog(p.get());
    dialog.Create();
    for (auto _ : state)
    {
        dialog.BuildTree();
        dialog.ComputeTotals();
    }
}
} // namespace

BENCHMARK(PiecesOurs)->Name("Sheeting pieces, 100 x 200 points/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(PiecesPeer)->Name("Sheeting pieces, 100 x 200 points/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(WeightTree)->Name("Weight tree and totals, 500 items")->Unit(benchmark::kMillisecond);
BENCHMARK(PreviewOurs)->Name("Sheeting preview update, 50 formers/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(PreviewPeer)->Name("Sheeting preview update, 50 formers/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return drawing_bench::RunPairs(argc, argv);
}
