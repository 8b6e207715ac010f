// On a 30-former project: the wing slot dialog's Apply on a slot ("ours") beside the slot's
// computation alone on the same slot ("peer"; the target is a ratio of at most 1.3), and the
// wings page's side and top previews with 20 items of each kind present (the target is
// under 200 ms). The summary prints both times of the pair and the ratio.
#include "BenchOutlines.h"
#include "drawing_pairs.h"

#include "core/Globals.h"
#include "drawing/GVKCurves.h"
#include "elements/WingSlots.h"
#include "elements/WingSlotsVert.h"
#include "partdialogs/DialSlot.h"
#include "partdialogs/WingItems.h"
#include "platform/ui/MessageBox.h"
#include "project/PreviewCustomization.h"
#include "project/Progetto.h"

#include <QApplication>

#include <memory>

namespace
{
constexpr int kFormers = 30;
constexpr int kItems = 20;

std::unique_ptr<CProgetto> MakeProject(int items)
{
    auto p = MakeBenchProject(kFormers);
    p->UpdateFormers(true, -1);
    const double length = p->LunghezzaMM;
    for (int k = 0; k < items; ++k)
    {
        CWingSlot* w = p->WingSlots.AddNew();
        w->Id = k + 1;
        w->TipoProfilo = k % 2;
        w->CordaMM = 0.15 * length;
        w->PosNasoMM = CPoint3D(length * (0.1 + 0.035 * k), 0.0, 0.0);
        CWingSlotVert* v = p->WingSlotsVert.AddNew();
        v->Id = k + 1;
        v->CordaMM = 0.1 * length;
        v->PosNasoMM = CPoint3D(length * (0.1 + 0.035 * k), 0.0, 10.0);
        w->Compute(*p);
        v->Compute(*p);
    }
    return p;
}

void SlotApplyOurs(benchmark::State& state)
{
    auto p = MakeProject(1);
    CPreviewCustomization options;
    options.Switches[CPreviewCustomization::kWingSlotsFairingsCanopy] = 1;
    CDialWingSlot dialog(&options);
    dialog.m_pProgetto = p.get();
    dialog.m_bNewSlot = 0;
    dialog.m_nIndex = 0;
    dialog.Create();
    for (auto _ : state)
        dialog.OnApply();
}

void SlotApplyPeer(benchmark::State& state)
{
    auto p = MakeProject(1);
    CWingSlot slot;
    slot.CopyFrom(*p->WingSlots.GetAt(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(slot.Compute(*p));
}

void PagePreviews(benchmark::State& state)
{
    auto p = MakeProject(kItems);
    RegisterWingItemKinds();
    CPreviewCustomization options;
    options.Switches[CPreviewCustomization::kWingSlotsFairingsCanopy] = 1;
    CGVKCurves side, top;
    CRectD sideFrame, topFrame;
    for (auto _ : state)
    {
        bool sideTaken = false, topTaken = false;
        CWingItemsPreviewRequest request;
        request.selectedKind = kWingSlotItem;
        request.selectedIndex = 3;
        BuildWingItemsPreview(side, *p, &options, request, &sideFrame, &sideTaken);
        request.side = false;
        BuildWingItemsPreview(top, *p, &options, request, &topFrame, &topTaken);
    }
    state.counters["entities"] = side.GetSize() + top.GetSize();
}
} // namespace

BENCHMARK(SlotApplyOurs)->Name("Wing slot dialog Apply/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(SlotApplyPeer)->Name("Wing slot dialog Apply/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(PagePreviews)->Name("Wings page previews, 20 of each kind")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    return drawing_bench::RunPairs(argc, argv);
}
