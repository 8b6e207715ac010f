// The box dialog's Apply on a 20-former project beside its model steps alone (the box
// processed twice and the box slots of both former lists), the side slots page's range
// apply on 40 formers beside the side step 2 of both sides alone, the holes page's range
// apply on 60 formers beside the former hole loop alone, and the decks page's apply to the
// selected deck on 20 formers beside the deck's processing alone. The summary prints the
// pairs.
#include "BenchOutlines.h"
#include "drawing_pairs.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "partdialogs/DialBox.h"
#include "project/OrdinataAngled.h"
#include "project/PreviewCustomization.h"
#include "project/Progetto.h"
#include "wizard/ProgettoPageAllegg.h"
#include "wizard/ProgettoPageDecks.h"
#include "wizard/ProgettoPageSideSlots.h"
#include "wizard/ProgettoSheet.h"

#include <QApplication>

#include <memory>

namespace
{
// The bench project with its formers built as well, since the steps measured here work on finished
// formers.
std::unique_ptr<CProgetto> MakeProject(int formers)
{
    auto p = MakeBenchProject(formers);
    p->UpdateFormers(true, -1);
    return p;
}

// Adds a box over formers 2 to 8, processes it once and returns its index, which is that of the
// last box in the list.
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
    // Declared before the dialog, which keeps using it, and so destroyed after it.
    CPreviewCustomization options;
    CDialBox dialog(&options);
    // The project and the box index are set before Create, so that the dialog comes up on the box
    // just added and not on a new one.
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
    // Plays the part of the dialog's own copy of the box: each run copies it into the project,
    // then processes both, which gives the two Process calls of an Apply.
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

// A 40-former project with a 2 mm covering on part 2 of each former, taken through the pages so
// that the side steps have their input.
std::unique_ptr<CProgetto> SidesProject()
{
    auto p = MakeProject(40);
    p->TipoCopertura = 2;
    for (int i = 0; i < p->Formers.GetSize(); ++i)
    {
        p->Formers.GetAt(i)->TipoCoperturaParte[2] = 1;
        p->Formers.GetAt(i)->SpessoreCoperturaParteMM[2] = 2.0;
    }
    // MakeProject built the formers before the covering was set, so they are updated again with
    // it.
    p->UpdateFormers(true, -1);
    p->Formers.ApplySheeting(FALSE);
    p->ApplyAllPages();
    // The flag is set after the pages have run, which leaves the double side slots themselves to
    // the measured steps.
    for (int i = 0; i < p->Formers.GetSize(); ++i)
        p->Formers.GetAt(i)->ApplicaSideSlotsDouble = 1;
    return p;
}

void SideSlotsOurs(benchmark::State& state)
{
    auto p = SidesProject();
    // The sheet works on the project by reference, so p is declared first and outlives it.
    CProgettoSheet sheet(*p);
    sheet.AddWizardPages();
    // The project and the sheet are told the same page before Create, so that the sheet opens on
    // it.
    p->PageState.ActivePage = CPageState::kSideSlots;
    sheet.SetActivePage(CPageState::kSideSlots);
    sheet.Create();
    auto* page = qobject_cast<CProgettoPageSideSlots*>(sheet.GetProjectPage(CPageState::kSideSlots));
    // The cast gives null for a page of another type, and a page without a project has not been
    // shown. Either way there would be nothing to measure, so the benchmark reports an error.
    if (!page || !page->GetProject())
    {
        state.SkipWithError("page not shown");
        return;
    }
    // Both ends are given as indices, 0 and 39 for the 40 formers.
    for (auto _ : state)
        page->ApplyToFormers(0, 39);
}

void SideSlotsPeer(benchmark::State& state)
{
    auto p = SidesProject();
    for (auto _ : state)
    {
        // The flags are set again in each run, since a range apply also writes its settings to the
        // formers.
        for (int i = 0; i < p->Formers.GetSize(); ++i)
            p->Formers.GetAt(i)->ApplicaSideSlotsDouble = 1;
        p->CreateLateralSidesStep2(0, true);
        p->CreateLateralSidesStep2(1, true);
    }
    // Reported so that a run that made no panels can be told from a fast one.
    state.counters["panels"] = p->LateralSides[0].GetSize();
}

// The wizard shown on one page of the project; null when the page did not come up.
template <class Page> Page* ShowPage(CProgettoSheet& sheet, CProgetto& p, int index)
{
    // The pages must exist before one is chosen, and the choice is made before Create. The callers
    // declare the project ahead of the sheet, so the page returned stays valid while they use it.
    sheet.AddWizardPages();
    p.PageState.ActivePage = index;
    sheet.SetActivePage(index);
    sheet.Create();
    auto* page = qobject_cast<Page*>(sheet.GetProjectPage(index));
    return page && page->GetProject() ? page : nullptr;
}

// The formers built through every page, so that the holes cut real parts.
std::unique_ptr<CProgetto> BuiltProject(int formers)
{
    auto p = MakeProject(formers);
    p->ApplyAllPages();
    return p;
}

void HolesOurs(benchmark::State& state)
{
    auto p = BuiltProject(60);
    CProgettoSheet sheet(*p);
    auto* page = ShowPage<CProgettoPageAllegg>(sheet, *p, CPageState::kLightening);
    if (!page)
    {
        state.SkipWithError("page not shown");
        return;
    }
    // Mode 1 and 8 mm are the values the peer writes straight into the formers; both must be
    // changed together or the pair no longer does the same work.
    page->m_nMode = 1;
    page->m_dThickness = 8.0;
    for (auto _ : state)
        page->ApplyToFormers(0, 59);
    // The hole curves of a middle former, counted on both sides, show whether the two cut the same
    // holes.
    state.counters["holed"] = p->Formers.GetAt(30)->CurvesLightening.GetSize();
}

void HolesPeer(benchmark::State& state)
{
    auto p = BuiltProject(60);
    for (auto _ : state)
        for (int i = 0; i < 60; ++i)
        {
            COrdinata& f = *p->Formers.GetAt(i);
            // The settings are written inside the timed loop, as the page's apply has to hand them
            // to each former too.
            f.APPLICA_ALLEGG = 1;
            f.SpessoreAlleggMM = 8.0;
            f.ApplyLighteningHoles(*p);
        }
    state.counters["holed"] = p->Formers.GetAt(30)->CurvesLightening.GetSize();
}

// The deck is added once the pages have run, over formers 2 to 15 at a height of 5 mm. It is the
// first and only deck, hence index 0 in both benchmarks.
std::unique_ptr<CProgetto> DeckProject()
{
    auto p = BuiltProject(20);
    CDeck* d = p->Decks.AddNew();
    d->IndOrdinataFrom = 2;
    d->IndOrdinataTo = 15;
    d->IdOrdinataFrom = p->Formers.GetAt(2)->GetId();
    d->IdOrdinataTo = p->Formers.GetAt(15)->GetId();
    d->PosYMM = 5.0;
    d->Process(*p, FALSE);
    return p;
}

void DeckOurs(benchmark::State& state)
{
    auto p = DeckProject();
    CProgettoSheet sheet(*p);
    auto* page = ShowPage<CProgettoPageDecks>(sheet, *p, CPageState::kDecks);
    // The apply goes to the selected deck. With another selection, or none, it would not do the
    // work the peer does on deck 0.
    if (!page || page->GetSelectedDeck() != 0)
    {
        state.SkipWithError("page not shown");
        return;
    }
    for (auto _ : state)
        page->OnApplyToSelected();
    state.counters["parts"] = p->Decks.GetAt(0)->Parts.GetSize();
}

void DeckPeer(benchmark::State& state)
{
    auto p = DeckProject();
    // The same deck is processed again in each run, as repeated clicks on the page's button would
    // do.
    for (auto _ : state)
        p->Decks.GetAt(0)->Process(*p, TRUE);
    state.counters["parts"] = p->Decks.GetAt(0)->Parts.GetSize();
}
} // namespace

// The two names of a pair differ only in the ending, ours for the program's path and peer for the
// steps alone.
BENCHMARK(BoxApplyOurs)->Name("Box dialog Apply, 20 formers/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BoxApplyPeer)->Name("Box dialog Apply, 20 formers/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(SideSlotsOurs)->Name("Side slots range apply, 40 formers/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(SideSlotsPeer)->Name("Side slots range apply, 40 formers/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(HolesOurs)->Name("Holes range apply, 60 formers/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(HolesPeer)->Name("Holes range apply, 60 formers/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(DeckOurs)->Name("Deck apply to selected, 20 formers/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(DeckPeer)->Name("Deck apply to selected, 20 formers/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The dialogs and pages are widgets, which need a QApplication; it is made before any
    // benchmark runs.
    QApplication app(argc, argv);
    return drawing_bench::RunPairs(argc, argv);
}
