// The WithDecks 3D preview of a project of 30 formers on the default outlines (layers emptied,
// the element lists asked, the plates of the lightening stage, bounds), beside extruding the
// same formers' pieces alone into one polyline list. The summary prints both times and their
// ratio.
#include "BenchOutlines.h"
#include "drawing_pairs.h"

#include "core/GeosContext.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawgeom/Extrusion.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "geokernel/GeoTolerance.h"
#include "platform/ui/MessageBox.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <cstdlib>
#include <memory>

namespace
{
constexpr int kFormers = 30;

struct Scope
{
    Scope() : tolerance(1e-6, 10000.0) { g_Opzioni.m_dTollUnits = 0.02; }
    GeoToleranceScope tolerance;
};

// Default outlines of a 1000 mm fuselage, 30 rounded formers sheeted 2 mm all round, their
// sheeted pieces standing in for the lightening stage, and the dense list.
std::unique_ptr<CProgetto> Project()
{
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    if (!InstallGeosContext())
        std::abort();
    auto p = std::make_unique<CProgetto>();
    p->LunghezzaMM = 1000;
    p->TipoCopertura = 1;
    p->SpessoreCoperturaUniformeMM = 2;
    SetDefaultOutlines(*p);
    p->Formers.Owner = p->DenseFormers.Owner = p.get();
    for (int i = 0; i < kFormers; ++i)
    {
        COrdinata* f = p->Formers.AddNew();
        f->PosPerc = 0.05 + 0.9 * i / (kFormers - 1);
        f->TipoOrdinata = 0;
        for (int k = 0; k < 4; ++k)
        {
            f->TipoInterpRaggio[k] = 0;
            f->m_RaggioPerc[k] = 0.3;
        }
    }
    p->Formers.Recompute(-1, TRUE);
    p->Formers.CreateShapes(FALSE);
    p->Formers.ApplySheeting(FALSE);
    int pieces = 0;
    for (int i = 0; i < kFormers; ++i)
    {
        COrdinata* f = p->Formers.GetAt(i);
        f->CurvesLightening.Copy(f->CurvesSheeted);
        pieces += f->CurvesLightening.GetSize();
    }
    if (pieces < kFormers)
        std::abort();
    p->DenseFormers.CopyFrom(p->Formers);
    p->DenseFormers.Densify(0.025, 0);
    return p;
}

int Triangles(const CSceneData3D& scene)
{
    int n = 0;
    for (int g = 0; g < scene.groups.GetSize(); ++g)
        for (const auto& line : scene.groups.GetAt(g)->polylines)
            n += line->vertices.GetSize();
    return n;
}

void PreviewOurs(benchmark::State& state)
{
    Scope scope;
    auto p = Project();
    for (auto _ : state)
        p->Create3DPreviewWithDecks(nullptr, -1, -1, -1);
    state.counters["vertices"] = Triangles(p->Preview3D);
}

// The plates alone: every piece extruded as the preview does, nothing else.
void PreviewPeer(benchmark::State& state)
{
    Scope scope;
    auto p = Project();
    CPolylineList3D list;
    for (auto _ : state)
    {
        list.RemoveAll();
        for (int walk = 0; walk < 2; ++walk)
            for (int i = 0; i < kFormers; ++i)
            {
                COrdinata* f = p->Formers.GetAt(walk == 0 ? i : kFormers - 1 - i);
                CExtrusionParams e;
                e.target = &list;
                e.z = f->PosMM - f->SpessoreMM / 2;
                e.thickness = walk == 0 ? f->SpessoreMM : 0.0;
                e.axis = 3;
                e.bottomCap = walk == 1;
                e.topCap = walk == 0;
                for (CCadObject* o : f->CurvesLightening)
                    o->ExtrudeToTriangles(e);
            }
        benchmark::DoNotOptimize(list.GetSize());
    }
}
} // namespace

BENCHMARK(PreviewOurs)->Name("WithDecks preview of 30 formers/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(PreviewPeer)->Name("WithDecks preview of 30 formers/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return drawing_bench::RunPairs(argc, argv);
}
