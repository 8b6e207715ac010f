// The box dialog's Apply on a 20-former project beside its model steps alone (the box
// processed twice and the box slots of both former lists), and the side slots page's range
// apply on 40 formers beside the side step 2 of both sides alone. The summary prints the
// pairs.
#include "BenchOutlines.h"
#include "drawing_pairs.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "partdialogs/DialBox.h"
#include "project/OrdinataAngled.h"
#include "project/PreviewCustomization.h"
#include "project/Progetto.h"
#include "wizard/ProgettoPageSideSlots.h"
#include "wizard/ProgettoSheet.h"

#include <QApplication>

#include <memory>

namespace
{
std::unique_ptr<CProgetto> MakeProject(int formers)
{
    auto p = MakeBenchProject(formers);
    p->UpdateFormers(true, -1);
    return p;
}

int AddBox(CProgetto& p)
{
    CBox* b = p.Boxes.AddNew();
    b->IndOrdinataFrom = 2;
    b->IndOrdinataTo = 8;
    b->IdOrdinataFrom = p.Formers.GetAt(2)->GetId();
    b->IdOrdinataTo = p.Formers.GetAt(8)->GetId();
    b->Process(&p, FALSE);
    return p.Boxes.GetSize() - 1;
}

void BoxApplyOurs(benchmark::State& state)
{
    auto p = MakeProject(20);
    const int index = AddBox(*p);
    CPreviewCustomization options;
    CDialBox dialog(&options);
    dialog.m_pProgetto = p.get();
    dialog.m_nNewBox = 0;
    dialog.m_nBoxIndex = index;
    dialog.Create();
    for (auto _ : state)
        dialog.OnApply();
}

void BoxApplyPeer(benchmark::State& state)
{
    auto p = MakeProject(20);
    const int index = AddBox(*p);
    CBox working;
    working.CopyFrom(*p->Boxes.GetAt(index));
    for (auto _ : state)
    {
        CBox& b = *p->Boxes.GetAt(index);
        b.CopyFrom(working);
        b.Process(p.get(), TRUE);
        working.Process(p.get(), TRUE);
        p->Formers.ApplyBoxSlots(TRUE);
        p->FormersAngled.ApplyBoxSlots(TRUE);
    }
}

std::unique_ptr<CProgetto> SidesProject()
{
    auto p = MakeProject(40);
    p->TipoCopertura = 2;
    for (int i = 0; i < p->Formers.GetSize(); ++i)
    {
        p->Formers.GetAt(i)->TipoCoperturaParte[2] = 1;
        p->Formers.GetAt(i)->SpessoreCoperturaParteMM[2] = 2.0;
    }
    p->UpdateFormers(true, -1);
    p->Formers.ApplySheeting(FALSE);
    p->ApplyAllPages();
    for (int i = 0; i < p->Formers.GetSize(); ++i)
        p->Formers.GetAt(i)->ApplicaSideSlotsDouble = 1;
    return p;
}

void SideSlotsOurs(benchmark::State& state)
{
    auto p = SidesProject();
    CProgettoSheet sheet(*p);
    sheet.AddWizardPages();
    p->PageState.ActivePage = CPageState::kSideSlots;
    sheet.SetActivePage(CPageState::kSideSlots);
    sheet.Create();
    auto* page = qobject_cast<CProgettoPageSideSlots*>(sheet.GetProjectPage(CPageState::kSideSlots));
    if (!page || !page->GetProject())
    {
        state.SkipWithError("page not shown");
        return;
    }
    for (auto _ : state)
        page->ApplyToFormers(0, 39);
}

void SideSlotsPeer(benchmark::State& state)
{
    auto p = SidesProject();
    for (auto _ : state)
    {
        for (int i = 0; i < p->Formers.GetSize(); ++i)
            p->Formers.GetAt(i)->ApplicaSideSlotsDouble = 1;
        p->CreateLateralSidesStep2(0, true);
        p->CreateLateralSidesStep2(1, true);
    }
    state.counters["panels"] = p->LateralSides[0].GetSize();
}
} // namespace

BENCHMARK(BoxApplyOurs)->Name("Box dialog Apply, 20 formers/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BoxApplyPeer)->Name("Box dialog Apply, 20 formers/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(SideSlotsOurs)->Name("Side slots range apply, 40 formers/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(SideSlotsPeer)->Name("Side slots range apply, 40 formers/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return drawing_bench::RunPairs(argc, argv);
}
