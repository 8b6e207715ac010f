// The formers following the outlines: recompute, shapes and custom sheeting of 100 formers
// with custom upper corners on the default outlines, beside GEOS buffering the same outlines
// inwards by the sheeting thickness alone; and the densification at 0.025 of eleven such
// formers. The summary prints both times of the pair and their ratio.
#include "BenchOutlines.h"
#include "drawing_pairs.h"

#include "core/GeosContext.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "geokernel/GeoTolerance.h"
#include "platform/ui/MessageBox.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
constexpr int kFormers = 100;
constexpr double kThickness = 3.0;

VERTEX V(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

void Outlines(CProgetto& p)
{
    SetDefaultOutlines(p);
}

// count rounded key formers from 0.05 to 0.95, the upper corners a four-point custom curve,
// custom sheeting: straight top 3, curved bottom 3, sides 2, internal 1.
void Fill(CProgetto& p, COrdinate& list, int count)
{
    p.TipoCopertura = 2;
    list.RemoveAll();
    for (int i = 0; i < count; ++i)
    {
        COrdinata* f = list.AddNew();
        f->PosPerc = 0.05 + 0.9 * i / (count - 1);
        f->TipoOrdinata = 0;
        f->SlantAngle = (i % 7) - 3;
        f->InterpSlantAngle = 0;
        const double perc[4] = {0.3, 0.35, 0.25, 0.2};
        for (int k = 0; k < 4; ++k)
        {
            f->TipoInterpRaggio[k] = 0;
            f->m_RaggioPerc[k] = perc[k];
        }
        f->TipoRound0 = 2;
        f->Upper.AddStartPoint(V(0, 0), V(0, 0.4));
        f->Upper.AddThroughPoint(V(0.2, 0.75));
        f->Upper.AddTangentPoint(V(0.55, 0.95), V(0.75, 1.0), TRUE);
        f->Upper.AddEndPoint(V(1, 1), V(1.3, 1));
        f->Upper.Normalize();
        const int kinds[4] = {1, 2, 1, 1};
        const double thickness[4] = {kThickness, kThickness, 2, 1};
        for (int k = 0; k < 4; ++k)
        {
            f->TipoCoperturaParte[k] = kinds[k];
            f->SpessoreCoperturaParteMM[k] = thickness[k];
        }
    }
}

struct Scope
{
    Scope() : tolerance(1e-6, 10000.0) { g_Opzioni.m_dTollUnits = 0.02; }
    GeoToleranceScope tolerance;
};

void FormersOurs(benchmark::State& state)
{
    Scope scope;
    CProgetto p;
    Outlines(p);
    Fill(p, p.Formers, kFormers);
    for (auto _ : state)
    {
        p.Formers.Recompute(-1, TRUE);
        p.Formers.CreateShapes(FALSE);
        benchmark::DoNotOptimize(p.Formers.ApplySheeting(FALSE));
    }
    int pieces = 0;
    for (int i = 0; i < kFormers; ++i)
        pieces += p.Formers.GetAt(i)->CurvesSheeted.GetSize();
    state.counters["pieces"] = pieces;
}

// The outlines of the same formers buffered inwards by GEOS, nothing else.
void FormersPeer(benchmark::State& state)
{
    Scope scope;
    CProgetto p;
    Outlines(p);
    Fill(p, p.Formers, kFormers);
    p.Formers.Recompute(-1, TRUE);
    p.Formers.CreateShapes(FALSE);
    std::vector<CGeosGeometryPtr> outlines;
    for (int i = 0; i < kFormers; ++i)
    {
        CCadObject region;
        if (region.SetRegionFrom(p.Formers.GetAt(i)->Shape, FALSE, FALSE, FALSE))
            outlines.emplace_back(region.CreateGeosGeometry(FALSE));
        if (outlines.size() != static_cast<size_t>(i + 1) || !outlines.back().Get())
        {
            state.SkipWithError("a former outline did not become a GEOS polygon");
            return;
        }
    }
    GEOSContextHandle_t h = GeosContext();
    double area = 0;
    for (auto _ : state)
        for (const CGeosGeometryPtr& g : outlines)
        {
            CGeosGeometryPtr inner(GEOSBuffer_r(h, g.Get(), -kThickness, 16));
            double a = 0;
            if (inner.Get())
                GEOSArea_r(h, inner.Get(), &a);
            area += a;
        }
    benchmark::DoNotOptimize(area);
}

// Eleven key formers densified at 0.025, on a fresh copy each time.
void DensifyOurs(benchmark::State& state)
{
    Scope scope;
    CProgetto p;
    Outlines(p);
    Fill(p, p.Formers, 11);
    p.Formers.Recompute(-1, TRUE);
    p.Formers.CreateShapes(FALSE);
    for (auto _ : state)
    {
        state.PauseTiming();
        p.DenseFormers.CopyFrom(p.Formers);
        state.ResumeTiming();
        p.DenseFormers.Densify(0.025, 1);
    }
    state.counters["formers"] = p.DenseFormers.GetSize();
}
} // namespace

BENCHMARK(FormersOurs)
    ->Name("Recompute, shapes, custom sheeting of 100 formers/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FormersPeer)
    ->Name("Recompute, shapes, custom sheeting of 100 formers/peer")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(DensifyOurs)->Name("Densify 11 formers at 0.025")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return drawing_bench::RunPairs(argc, argv);
}
