// On a 30-former project: the wing fairing dialog's Apply ("ours") beside the fairing's build
// alone on the same fairing ("peer"; the target is a ratio of at most 1.3), the same pair for
// the wing slot dialog (its computation is small beside the previews), and the
// wings page's side and top previews with 20 items of each kind present (the target is
// under 200 ms). The summary prints both times of the pair and the ratio.
#include "BenchOutlines.h"
#include "drawing_pairs.h"

#include "core/Globals.h"
#include "drawing/GVKCurves.h"
#include "elements/CanopySlots.h"
#include "elements/WingFairings.h"
#include "elements/WingFairingsVert.h"
#include "elements/WingSlots.h"
#include "elements/WingSlotsVert.h"
#include "partdialogs/DialFairing.h"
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

// Makes the project with the given number of slots of both kinds, already computed. The dialog
// benchmarks need one, the page previews kItems.
std::unique_ptr<CProgetto> MakeProject(int items)
{
    auto p = MakeBenchProject(kFormers);
    // Runs before the length is read and before anything is computed on the project.
    p->UpdateFormers(true, -1);
    const double length = p->LunghezzaMM;
    for (int k = 0; k < items; ++k)
    {
        CWingSlot* w = p->WingSlots.AddNew();
        w->Id = k + 1;
        w->TipoProfilo = k % 2;
        w->CordaMM = 0.15 * length;
        // The nose moves from 0.1 of the length to 0.765 at k = 19. With CordaMM at 0.15 the last
        // slot reaches 0.915, still within the length.
        w->PosNasoMM = CPoint3D(length * (0.1 + 0.035 * k), 0.0, 0.0);
        CWingSlotVert* v = p->WingSlotsVert.AddNew();
        v->Id = k + 1;
        v->CordaMM = 0.1 * length;
        v->PosNasoMM = CPoint3D(length * (0.1 + 0.035 * k), 0.0, 10.0);
        // Comes after the fields are set, since the result depends on them.
        w->Compute(*p);
        v->Compute(*p);
    }
    return p;
}

// 20 wing fairings, 20 rudder fairings and 20 canopy slots besides the slots, all built.
void AddOtherKinds(CProgetto& p)
{
    const double length = p.LunghezzaMM;
    for (int k = 0; k < kItems; ++k)
    {
        // The same spacing as the slots in MakeProject, so items with equal k start at the same x
        // and the previews have much that overlaps.
        const double x = length * (0.1 + 0.035 * k);
        CWingFairing* f = p.WingFairings.AddNew();
        f->Id = k + 1;
        f->CordaMM = 0.1 * length;
        // y is two thirds of LarghezzaApproxMM while YCentinaInternaMM is 0.4 of it, the same
        // proportions as in MakeFairingProject.
        f->PosNasoMM = CPoint3D(x, 2.0 / 3.0 * p.LarghezzaApproxMM, 0.0);
        f->YCentinaInternaMM = 0.4 * p.LarghezzaApproxMM;
        f->Build(p);
        CWingFairingVert* v = p.WingFairingsVert.AddNew();
        v->Id = k + 1;
        v->CordaMM = 0.1 * length;
        v->PosNasoMM = CPoint3D(x, 0.0, 60.0);
        v->Build(p);
        CCanopySlot* c = p.CanopySlots.AddNew();
        c->PFrontMM = MakeVertex(x, 10.0);
        c->PRearMM = MakeVertex(x + 0.1 * length, 10.0);
        c->Process(&p);
    }
}

void SlotApplyOurs(benchmark::State& state)
{
    // Declared before the dialog, as options is: locals are destroyed in reverse order, so the
    // dialog goes first and its raw pointers stay valid throughout its life.
    auto p = MakeProject(1);
    CPreviewCustomization options;
    options.Switches[CPreviewCustomization::kWingSlotsFairingsCanopy] = 1;
    CDialWingSlot dialog(&options);
    dialog.m_pProgetto = p.get();
    // Not a new slot but index 0, the one MakeProject(1) added, so Apply works on an existing
    // item. These members are set before Create().
    dialog.m_bNewSlot = 0;
    dialog.m_nIndex = 0;
    // Creating the dialog stays outside the loop; only Apply is timed.
    dialog.Create();
    for (auto _ : state)
        dialog.OnApply();
}

void SlotApplyPeer(benchmark::State& state)
{
    auto p = MakeProject(1);
    CWingSlot slot;
    // Computes on a copy, which leaves the slot held by the project as it was.
    slot.CopyFrom(*p->WingSlots.GetAt(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(slot.Compute(*p));
}

// One fairing, built before it is returned, so the dialog and its peer start from the same state.
std::unique_ptr<CProgetto> MakeFairingProject()
{
    auto p = MakeBenchProject(kFormers);
    p->UpdateFormers(true, -1);
    CWingFairing* f = p->WingFairings.AddNew();
    f->Id = 1;
    f->CordaMM = 0.2 * p->LunghezzaMM;
    f->PosNasoMM = CPoint3D(0.3 * p->LunghezzaMM, 2.0 / 3.0 * p->LarghezzaApproxMM, 0.0);
    f->YCentinaInternaMM = 0.4 * p->LarghezzaApproxMM;
    f->Build(*p);
    return p;
}

void FairingApplyOurs(benchmark::State& state)
{
    auto p = MakeFairingProject();
    CPreviewCustomization options;
    options.Switches[CPreviewCustomization::kWingSlotsFairingsCanopy] = 1;
    CDialWingFairing dialog(&options);
    dialog.m_pProgetto = p.get();
    // Index 0 is the fairing MakeFairingProject added, edited in place as in the slot benchmark.
    dialog.m_bNewFairing = 0;
    dialog.m_nIndex = 0;
    dialog.Create();
    for (auto _ : state)
        dialog.OnApply();
}

void FairingApplyPeer(benchmark::State& state)
{
    auto p = MakeFairingProject();
    CWingFairing f;
    // The copy brings the fairing's settings along, so the peer builds the same fairing that the
    // dialog edits.
    f = *p->WingFairings.GetAt(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.Build(*p));
}

void PagePreviews(benchmark::State& state)
{
    auto p = MakeProject(kItems);
    AddOtherKinds(*p);
    // Done once, before the first preview is built.
    RegisterWingItemKinds();
    CPreviewCustomization options;
    options.Switches[CPreviewCustomization::kWingSlotsFairingsCanopy] = 1;
    // The curves live outside the loop and are handed to every build. The entities counter is read
    // after the last one and adds both views.
    CGVKCurves side, top;
    CRectD sideFrame, topFrame;
    for (auto _ : state)
    {
        bool sideTaken = false, topTaken = false;
        CWingItemsPreviewRequest request;
        request.selectedKind = kWingSlotItem;
        // Counted from 0, so this is the fourth of the 20 slots; it has to stay below kItems.
        request.selectedIndex = 3;
        BuildWingItemsPreview(side, *p, &options, request, &sideFrame, &sideTaken);
        // One request serves both views: the first call uses its initial side setting, and only
        // this flag changes for the top.
        request.side = false;
        BuildWingItemsPreview(top, *p, &options, request, &topFrame, &topTaken);
    }
    state.counters["entities"] = side.GetSize() + top.GetSize();
}
} // namespace

BENCHMARK(SlotApplyOurs)->Name("Wing slot dialog Apply/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(SlotApplyPeer)->Name("Wing slot dialog Apply/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(FairingApplyOurs)->Name("Wing fairing dialog Apply/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(FairingApplyPeer)->Name("Wing fairing dialog Apply/peer")->Unit(benchmark::kMillisecond);
// This row has no peer, so it is judged by its own time.
BENCHMARK(PagePreviews)->Name("Wings page previews, 20 of each kind")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Has to be set before QApplication is constructed, because Qt picks its platform plugin
    // there. With offscreen the dialogs need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Widgets need a live QApplication, so it is made before the benchmarks and lasts until they
    // are done.
    QApplication app(argc, argv);
    // Answers message boxes with OK and drops the text, so a box raised by Apply cannot stop the
    // run to wait for a click.
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    return drawing_bench::RunPairs(argc, argv);
}
