// The object-snap search: one call over a drawing of 100 000 drawn lines with every snap
// kind on, in the worst case where the 500 lines it examines all cross each other under
// the aperture, and the calls that cover the whole drawing, beside a plain hit-test pass
// over the same entities.
#include "drawing_pairs.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/SnapCandidateList.h"
#include "core/SnapSettings.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoTolerance.h"

#include <cmath>
#include <random>

namespace
{
constexpr int kCount = 100000;
constexpr int kCrossing = 500;
constexpr double kX = 500, kY = 500, kAperture = 0.5;

struct Scene
{
    CGVKCurves drawing;
    CCadObject being; // the line being drawn
    CSnapSettings settings;

    Scene()
    {
        GeoSetToleranceFactor(10000.0);
        GeoSetTolerance(1e-6);
        g_Opzioni.m_dTollUnits = 0.02;
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> x(0, 1000), y(0, 1000), a(0, 3.14159265358979323846);
        for (int i = 0; i < kCount; ++i)
        {
            CCadObject* o = drawing.AddNew();
            o->type = CAD_OBJ_LINE;
            if (i < kCrossing)
            {
                // Through the cursor, each at its own angle: every pair crosses there.
                const double t = a(rng);
                o->SetLineSegment(kX - 20 * std::cos(t), kY - 20 * std::sin(t), kX + 20 * std::cos(t),
                                  kY + 20 * std::sin(t));
            }
            else
            {
                double cx = x(rng), cy = y(rng);
                if (std::fabs(cx - kX) < 30 && std::fabs(cy - kY) < 30)
                    cx += 100;
                o->SetLineSegment(cx, cy, cx + 5, cy + 3);
            }
            o->SetDrawn(TRUE);
        }
        drawing.RecalcExtents(FALSE);
        being.type = CAD_OBJ_LINE;
        being.SetLineSegment(400, 300, 450, 350);
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void SearchOurs(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state)
    {
        s.drawing.GetSnapSearchState().resumeIndex = 0; // the chunk of the crossing lines
        benchmark::DoNotOptimize(s.drawing.SearchSnapCandidates(kX, kY, kAperture, kSnapAllKinds, 0, 0,
                                                                &s.being, FALSE, &s.settings));
    }
    state.counters["candidates"] = s.drawing.GetSnapCandidates()->GetSize();
}

// Every entity's own hit test at the cursor.
void SearchPeer(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state)
    {
        int hits = 0;
        for (CCadObject* o : s.drawing)
            hits += o->HitTest(kX, kY, kAperture, FALSE) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
}

// The calls from the start until the search starts over.
void CoverOurs(benchmark::State& state)
{
    Scene& s = TheScene();
    int calls = 0;
    for (auto _ : state)
    {
        s.drawing.GetSnapSearchState().resumeIndex = 0;
        calls = 0;
        do
        {
            s.drawing.SearchSnapCandidates(kX, kY, kAperture, kSnapAllKinds, 0, 0, &s.being, FALSE,
                                           &s.settings);
            ++calls;
        } while (s.drawing.GetSnapSearchState().resumeIndex < s.drawing.GetSize());
    }
    state.counters["calls"] = calls;
}

void CoverPeer(benchmark::State& state)
{
    SearchPeer(state);
}
} // namespace

BENCHMARK(SearchOurs)
    ->Name("Snap search call, 500 crossing lines of 100000/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SearchPeer)
    ->Name("Snap search call, 500 crossing lines of 100000/peer")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(CoverOurs)->Name("Snap search over all of 100000 lines/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(CoverPeer)->Name("Snap search over all of 100000 lines/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return drawing_bench::RunPairs(argc, argv);
}
