// The former cutting stages over 100 formers crossed by 10 angled formers, cut by 50 wing
// slots and crossed by a vertical and a horizontal deck, each stage beside the same kernel
// booleans alone on inputs made beforehand (the wing slots also beside GEOS's differences).
#include "BenchShapes.h"
#include "drawing_pairs.h"

#include "core/GeosContext.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "elements/Decks.h"
#include "elements/DecksVert.h"
#include "elements/WingSlots.h"
#include "geokernel/GeoTolerance.h"
#include "project/FormerCutTools.h"
#include "project/OrdinataAngled.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <geos_c.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace
{
// Each benchmark builds its own Scene, whose constructor runs the angled cuts so that the later
// stages have their input. The "ours" functions time a whole stage on the project's formers. The
// peers work out the cutting regions beforehand, as Operation lists or plain curve lists, and time
// the region Booleans on the same starting pieces. RunOperations consumes the list it is given, so
// its callers hand it a copy and the scene stays unchanged from one iteration to the next.
constexpr int kFormers = 100;
constexpr int kAngled = 10;
constexpr int kSlots = 50;

// A 4 x 6 slot on a grid over the former's piece.
class GridSlot : public CWingSlot
{
public:
    // k % 10 picks the column and k / 10 the row: k = 23 starts at x = -32 + 3 x 6.5 = -12.5 and y
    // = -40 + 2 x 16 = -8. Over 50 slots the grid covers -32 to 30.5 by -40 to 30, inside even the
    // smallest piece of 37 x 47 half sizes, and neighbours never touch.
    explicit GridSlot(int k) : m_x(-32 + (k % 10) * 6.5), m_y(-40 + (k / 10) * 16) {}
    BOOL Apply(CProgetto&) override { return TRUE; }
    // Adds one region per call and leaves what is already in the list, so calling all 50 slots on
    // one list collects 50 cuts. The former is ignored, which is why one former's cuts fit all the
    // others.
    bool CutsForFormer(const COrdinata&, CGVKCurves* cuts) const override
    {
        CCadObject* o = cuts->AddNew();
        // The id given by AddNew is kept across SetRectRegion and put back, so filling in the
        // shape cannot change the entity's identity in the list.
        const int id = o->id;
        bench_shapes::SetRectRegion(o, m_x, m_y, m_x + 4, m_y + 6);
        o->id = id;
        return true;
    }

private:
    double m_x, m_y;
};

struct Scene
{
    Scene()
    {
        // The global tolerance and the GEOS context are set before any region is made; the GEOS
        // benchmark later fetches the context installed here.
        g_Opzioni.m_dTollUnits = 0.02;
        InstallGeosContext();
        for (int i = 0; i < kFormers; ++i)
        {
            COrdinata* f = p.Formers.AddNew();
            f->PosMM = 5 + 9.9 * i;
            // Sizes grow by 0.1 per former, from half sizes of 40 x 50 to 49.9 x 59.9, so the
            // formers are not all the same shape. The inner piece stays 3 inside the outer region.
            const double w = 40 + 0.1 * i, h = 50 + 0.1 * i;
            bench_shapes::SetRectRegion(&f->OuterRegion, -w, -h, w, h);
            CCadObject* piece = f->CurvesSheeted.AddNew();
            bench_shapes::SetRectRegion(piece, -w + 3, -h + 3, w - 3, h - 3);
            // The vertical deck's peer starts from this list, so it needs pieces although no spar
            // has been cut.
            f->CurvesSparSlots.Copy(f->CurvesSheeted);
        }
        const double a = 60 * std::numbers::pi / 180;
        for (int k = 0; k < kAngled; ++k)
        {
            COrdinataAngled* g = p.FormersAngled.AddNew();
            // The ten angled formers take types 1 to 6 and then 1 to 4, so every branch of
            // AngledOperations is used.
            g->TipoSplit = 1 + k % 6;
            g->Angolo = a;
            g->PosMM = 50 + 100 * k;
            // The ends lie 50 to either side, so neighbouring ranges meet at 100, 200 and so on.
            // The former at i = 50 stands at 5 + 495 = 500 and belongs to two ranges.
            g->BottomEnd.x = g->PosMM - 50;
            g->TopEnd.x = g->PosMM + 50;
        }
        for (int k = 0; k < kSlots; ++k)
            p.WingSlots.Add(std::make_unique<GridSlot>(k));
        auto v = std::make_unique<CDeckVert>();
        v->TipoSplit = 1;
        v->PosXMM = 10;
        v->IndOrdinataTo = p.Formers.GetSize() - 1;
        p.DecksVert.Add(std::move(v));
        auto d = std::make_unique<CDeck>();
        d->TipoSplit = 3;
        d->PosYMM = -20;
        d->IndOrdinataTo = p.Formers.GetSize() - 1;
        p.Decks.Add(std::move(d));
        // This has to follow the filling of FormersAngled: it makes the CurvesAngledCuts from
        // which the wing slot peers take their pieces.
        p.Formers.ApplyAngledCuts(FALSE);
    }
    CProgetto p;
};

// One kernel boolean of a stage: the cuts subtracted, or the pieces split by two regions.
struct Operation
{
    std::unique_ptr<CGVKCurves> cuts;
    std::unique_ptr<CCadObject> first, second;
};

// Applies the operations in order, each to the output of the one before. The list passed in is
// overwritten with the final pieces; an empty operation list leaves it as it was.
void RunOperations(CGVKCurves* pieces, std::vector<Operation>& ops)
{
    for (Operation& op : ops)
    {
        CGVKCurves result(pieces);
        if (op.cuts)
            result.SubtractRegions(pieces, op.cuts.get());
        else
        {
            // Both intersections read the same unchanged pieces and gather in one result, so the
            // parts on either side of the split are kept. That is why pieces is emptied only
            // afterwards.
            result.IntersectWithEntity(pieces, op.first.get());
            result.IntersectWithEntity(pieces, op.second.get());
        }
        while (pieces->GetSize() > 0)
            pieces->RemoveLast();
        pieces->Append(&result, FALSE, nullptr, FALSE);
    }
}

// The booleans the angled formers make on one former, with their inputs.
std::vector<Operation> AngledOperations(CProgetto& p, COrdinata& f)
{
    std::vector<Operation> ops;
    for (int k = 0; k < p.FormersAngled.GetSize(); ++k)
    {
        const COrdinataAngled& a = *p.FormersAngled.GetAt(k);
        // Both ends of the range count as inside, so a former exactly on a shared end gets an
        // operation from both neighbours.
        if (f.PosMM < a.BottomEnd.x || f.PosMM > a.TopEnd.x)
            continue;
        // The crossing height is the distance along the fuselage divided by the tangent: former 0
        // at 5 and the angled former at 50 give 45 / 1.732 = 25.98. The half height m grows as the
        // angle flattens; a thickness of 3 at 60 degrees gives 3 / 1.732 = 1.73.
        const double y = (a.PosMM - f.PosMM) / std::tan(a.Angolo);
        const double m = std::fabs(a.SpessoreMM / (2 * std::sin(a.Angolo)));
        const double w = f.InnerWidthAtY(y);
        if (w < 0)
            continue;
        CRectD e = formercuts::PiecesExtents(f.CurvesSheeted);
        // Ten more than half the width carries a cut past both sides of the pieces, so that no
        // sliver is left at the edge.
        const double reach = e.Width() / 2 + 10;
        Operation op;
        if (a.TipoSplit == 4 || a.TipoSplit == 6)
        {
            // Straight split lines stand in for the tabbed ones: the same two intersections.
            op.first = std::make_unique<CCadObject>();
            op.second = std::make_unique<CCadObject>();
            bench_shapes::SetRectRegion(op.first.get(), -reach, y + m, reach, e.top + 10);
            bench_shapes::SetRectRegion(op.second.get(), -reach, e.bottom - 10, reach, y - m);
        }
        else
        {
            op.cuts = std::make_unique<CGVKCurves>();
            // Type 1 cuts right across and type 2 from the left edge to the middle. Types 3 and 5
            // cut two mirrored slots: with w = 48, type 3 spans 8 to 16 and type 5 spans 6 to 18
            // on each side.
            const double x0 = a.TipoSplit == 3 ? w / 6 : a.TipoSplit == 5 ? w / 8 : -reach;
            const double x1 = a.TipoSplit == 1   ? reach
                              : a.TipoSplit == 2 ? 0
                              : a.TipoSplit == 3 ? w / 3
                                                 : 3 * w / 8;
            formercuts::AddRectRegion(op.cuts.get(), x0, y - m, x1, y + m);
            if (a.TipoSplit == 3 || a.TipoSplit == 5)
                formercuts::AddRectRegion(op.cuts.get(), -x1, y - m, -x0, y + m);
        }
        ops.push_back(std::move(op));
    }
    return ops;
}

void AngledCutsOurs(benchmark::State& state)
{
    Scene s;
    // The same tolerances are set in the matching peer, so both sides run the kernel under equal
    // conditions. The scope starts after the Scene, whose own cuts are made without it.
    GeoToleranceScope scope(1e-6, 10000.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.p.Formers.ApplyAngledCuts(FALSE));
}

void AngledCutsPeer(benchmark::State& state)
{
    Scene s;
    GeoToleranceScope scope(1e-6, 10000.0);
    std::vector<std::vector<Operation>> ops;
    for (int i = 0; i < kFormers; ++i)
        ops.push_back(AngledOperations(s.p, *s.p.Formers.GetAt(i)));
    for (auto _ : state)
        for (int i = 0; i < kFormers; ++i)
        {
            // The copy is needed because RunOperations empties its input; its cost is part of the
            // measured time.
            CGVKCurves pieces;
            pieces.Copy(s.p.Formers.GetAt(i)->CurvesSheeted);
            RunOperations(&pieces, ops[static_cast<size_t>(i)]);
            benchmark::DoNotOptimize(pieces.GetSize());
        }
}

void WingSlotsOurs(benchmark::State& state)
{
    Scene s;
    GeoToleranceScope scope(1e-6, 10000.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.p.Formers.ApplyWingSlots(FALSE));
}

// The 50 slot regions subtracted from each former's pieces.
void WingSlotsPeer(benchmark::State& state)
{
    Scene s;
    GeoToleranceScope scope(1e-6, 10000.0);
    std::vector<std::unique_ptr<CGVKCurves>> cuts;
    for (int i = 0; i < kFormers; ++i)
    {
        cuts.push_back(std::make_unique<CGVKCurves>());
        // The slots come from the same CutsForFormer as in the project, but gathering them is left
        // out of the timing.
        for (CWingSlot* slot : s.p.WingSlots)
            slot->CutsForFormer(*s.p.Formers.GetAt(i), cuts.back().get());
    }
    for (auto _ : state)
        for (int i = 0; i < kFormers; ++i)
        {
            CGVKCurves out;
            out.SubtractRegions(&s.p.Formers.GetAt(i)->CurvesAngledCuts, cuts[static_cast<size_t>(i)].get());
            benchmark::DoNotOptimize(out.GetSize());
        }
}

// The same differences in GEOS: each piece minus the union of the slots.
void WingSlotsGeos(benchmark::State& state)
{
    Scene s;
    GEOSContextHandle_t ctx = GeosContext();
    std::vector<std::vector<GEOSGeometry*>> pieces;
    GEOSGeometry* slotUnion = nullptr;
    for (int i = 0; i < kFormers; ++i)
    {
        pieces.emplace_back();
        for (CCadObject* o : s.p.Formers.GetAt(i)->CurvesAngledCuts)
            pieces.back().push_back(o->CreateGeosGeometry(FALSE));
    }
    {
        CGVKCurves c;
        // Former 0 serves for all, since GridSlot gives the same cuts whatever the former.
        for (CWingSlot* slot : s.p.WingSlots)
            slot->CutsForFormer(*s.p.Formers.GetAt(0), &c);
        std::vector<GEOSGeometry*> parts;
        for (CCadObject* o : c)
            parts.push_back(o->CreateGeosGeometry(FALSE));
        // The collection takes ownership of the parts, though not of the array holding their
        // pointers, so destroying the collection frees them. The union is a separate geometry and
        // is released at the end.
        GEOSGeometry* all = GEOSGeom_createCollection_r(ctx, GEOS_GEOMETRYCOLLECTION, parts.data(),
                                                        static_cast<unsigned>(parts.size()));
        slotUnion = GEOSUnaryUnion_r(ctx, all);
        GEOSGeom_destroy_r(ctx, all);
    }
    for (auto _ : state)
        for (auto& former : pieces)
            for (GEOSGeometry* piece : former)
            {
                GEOSGeometry* d = GEOSDifference_r(ctx, piece, slotUnion);
                benchmark::DoNotOptimize(d);
                GEOSGeom_destroy_r(ctx, d);
            }
    // These are raw GEOS handles used again in every iteration, so they can be destroyed only
    // after the loop.
    for (auto& former : pieces)
        for (GEOSGeometry* g : former)
            GEOSGeom_destroy_r(ctx, g);
    GEOSGeom_destroy_r(ctx, slotUnion);
}

void DeckSlotsOurs(benchmark::State& state)
{
    Scene s;
    GeoToleranceScope scope(1e-6, 10000.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.p.Formers.ApplyDeckSlots(FALSE));
}

void DeckSlotsHorizOurs(benchmark::State& state)
{
    Scene s;
    GeoToleranceScope scope(1e-6, 10000.0);
    s.p.Formers.ApplyDeckSlots(FALSE);
    for (auto _ : state)
    {
        state.PauseTiming();
        // The horizontal decks work in place: each run starts from the vertical decks' result.
        s.p.Formers.ApplyDeckSlots(FALSE);
        state.ResumeTiming();
        benchmark::DoNotOptimize(s.p.Formers.ApplyDeckSlotsHoriz(FALSE));
    }
}

// The vertical deck's slot across the former.
void DeckSlotsPeer(benchmark::State& state)
{
    Scene s;
    GeoToleranceScope scope(1e-6, 10000.0);
    std::vector<std::vector<Operation>> ops;
    for (int i = 0; i < kFormers; ++i)
    {
        COrdinata& f = *s.p.Formers.GetAt(i);
        CRectD e = formercuts::PiecesExtents(f.CurvesSheeted);
        ops.emplace_back();
        Operation vertical;
        vertical.cuts = std::make_unique<CGVKCurves>();
        // The slot is 3 wide around x = -10, the deck's PosXMM of 10 with the sign turned, and
        // passes the pieces by 10 above and below so that it cuts them right through.
        formercuts::AddRectRegion(vertical.cuts.get(), -11.5, e.bottom - 10, -8.5, e.top + 10);
        ops.back().push_back(std::move(vertical));
    }
    for (auto _ : state)
        for (int i = 0; i < kFormers; ++i)
        {
            CGVKCurves pieces;
            pieces.Copy(s.p.Formers.GetAt(i)->CurvesSparSlots);
            RunOperations(&pieces, ops[static_cast<size_t>(i)]);
            benchmark::DoNotOptimize(pieces.GetSize());
        }
}

// The horizontal deck's two short slots on the vertical deck's pieces.
void DeckSlotsHorizPeer(benchmark::State& state)
{
    Scene s;
    GeoToleranceScope scope(1e-6, 10000.0);
    // Fills CurvesDeckSlots, the starting pieces here. The loop works on copies, so a single call
    // is enough, unlike in the benchmark above.
    s.p.Formers.ApplyDeckSlots(FALSE);
    std::vector<std::vector<Operation>> ops;
    for (int i = 0; i < kFormers; ++i)
    {
        COrdinata& f = *s.p.Formers.GetAt(i);
        const double w = f.InnerWidthAtY(-20);
        ops.emplace_back();
        Operation horizontal;
        horizontal.cuts = std::make_unique<CGVKCurves>();
        // The slots are 3 high around the deck's PosYMM of -20 and cover w / 6 to w / 3 on each
        // side: a width of 72 gives 12 to 24 and -24 to -12.
        formercuts::AddRectRegion(horizontal.cuts.get(), w / 6, -21.5, w / 3, -18.5);
        formercuts::AddRectRegion(horizontal.cuts.get(), -w / 3, -21.5, -w / 6, -18.5);
        ops.back().push_back(std::move(horizontal));
    }
    for (auto _ : state)
        for (int i = 0; i < kFormers; ++i)
        {
            CGVKCurves pieces;
            pieces.Copy(s.p.Formers.GetAt(i)->CurvesDeckSlots);
            RunOperations(&pieces, ops[static_cast<size_t>(i)]);
            benchmark::DoNotOptimize(pieces.GetSize());
        }
}
} // namespace

BENCHMARK(AngledCutsOurs)
    ->Name("ApplyAngledCuts 100 formers x 10 angled/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(AngledCutsPeer)
    ->Name("ApplyAngledCuts 100 formers x 10 angled/peer")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(WingSlotsOurs)->Name("ApplyWingSlots 100 formers x 50 slots/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(WingSlotsPeer)->Name("ApplyWingSlots 100 formers x 50 slots/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(WingSlotsGeos)->Name("ApplyWingSlots 100 formers x 50 slots/GEOS")->Unit(benchmark::kMillisecond);
BENCHMARK(DeckSlotsOurs)
    ->Name("ApplyDeckSlots 100 formers x vertical deck/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(DeckSlotsPeer)
    ->Name("ApplyDeckSlots 100 formers x vertical deck/peer")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(DeckSlotsHorizOurs)
    ->Name("ApplyDeckSlotsHoriz 100 formers x horizontal deck/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(DeckSlotsHorizPeer)
    ->Name("ApplyDeckSlotsHoriz 100 formers x horizontal deck/peer")
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return drawing_bench::RunPairs(argc, argv);
}
