// Emptying one layer of a drawing of 40 000 entities (every other one on it): the container's
// one pass ("ours") beside removing the entities one at a time through RemoveAt, as a caller
// without the pass would ("peer"). The summary prints both times and their ratio.
#include "drawing_pairs.h"

#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"

#include <memory>

namespace
{
constexpr int kEntities = 40000;

std::unique_ptr<CGVKCurves> Drawing()
{
    auto c = std::make_unique<CGVKCurves>();
    c->GetLayers()->Add(CCadLayer("FORMERS"), FALSE);
    const short layer = static_cast<short>(c->GetLayers()->FindByName("FORMERS"));
    for (int i = 0; i < kEntities; ++i)
    {
        CCadObject* o = c->AddNew();
        o->SetLine(VERTEX{double(i), 0, 1, 0, 0}, VERTEX{double(i), 1, 1, 0, 0}, CAD_OBJ_LINE);
        o->layer = i % 2 == 0 ? layer : 0;
    }
    return c;
}

void DeleteLayer(benchmark::State& state, bool ours)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto c = Drawing();
        const short layer = static_cast<short>(c->GetLayers()->FindByName("FORMERS"));
        state.ResumeTiming();
        if (ours)
            c->DeleteLayerEntities("FORMERS");
        else
            for (int i = 0; i < c->GetSize();)
                if (c->GetAt(i)->layer == layer)
                    c->RemoveAt(i);
                else
                    ++i;
        benchmark::DoNotOptimize(c->GetSize());
    }
}

} // namespace

BENCHMARK_CAPTURE(DeleteLayer, ours, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DeleteLayer, peer, false)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return drawing_bench::RunPairs(argc, argv);
}
