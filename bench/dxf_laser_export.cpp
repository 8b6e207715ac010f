// The export drawing for laser cutting of a project of 5 000 parts and three toolpaths: a
// profiling toolpath with path pieces (a hole, the outer contour's head and its piece per
// part), a profiling toolpath without pieces (its contours) and an engraving. Beside it the
// same curves are copied into a container with AddCopy alone. Prints both times and the ratio.
#include "LaserExportFixture.h"

#include "drawing/CadDrawing.h"
#include "dxf/LaserExportBuilder.h"
#include "platform/ui/MessageBox.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace
{

constexpr int kParts = 5000;

std::map<std::string, double> g_ms;

laserfixture::Project& TheProject()
{
    static std::unique_ptr<laserfixture::Project> p = []
    {
        auto project = std::make_unique<laserfixture::Project>();
        std::vector<std::int32_t> a, b, c;
        for (int i = 0; i < kParts; ++i)
        {
            const double x = (i % 70) * 120.0, y = (i / 70) * 120.0;
            switch (i % 3)
            {
            case 0:
                a.push_back(project->AddProfiledPart(1, x, y, true)->id);
                break;
            case 1:
                b.push_back(project->AddProfiledPart(2, x, y, false)->id);
                break;
            default:
                c.push_back(project->AddEngravedPart(3, x, y)->id);
                break;
            }
        }
        project->AddToolpath(TOOLPATH_PROFILING, 1, true, a);
        project->AddToolpath(TOOLPATH_PROFILING, 2, true, b);
        project->AddToolpath(TOOLPATH_ALONG_VECTOR, 3, true, c);
        return project;
    }();
    return *p;
}

void BM_BuildExportDrawing(benchmark::State& state)
{
    laserfixture::Project& p = TheProject();
    CLaserExportBuilder builder(&p.cam, &p.toolpaths, -1);
    for (auto _ : state)
    {
        builder.BuildExportDrawing();
        benchmark::DoNotOptimize(builder.GetExportDrawing());
    }
    state.counters["curves"] = double(builder.GetExportDrawing()->GetCurves()->GetSize());
}

// The same curves, copied as they are: pieces of the first toolpath, contours of the others.
void BM_AddCopyAlone(benchmark::State& state)
{
    laserfixture::Project& p = TheProject();
    int copied = 0;
    for (auto _ : state)
    {
        auto target = std::make_unique<CGVKCurves>();
        for (const CToolpath& t : p.toolpaths)
            for (std::int32_t id : t.ObjectIds)
            {
                CCadObject* o = p.C().FindById(id);
                const CGVKCurves* list = t.Id == 1 ? o->cam->CurvesB.get() : o->cam->CurvesA.get();
                for (const CCadObject* curve : *list)
                    target->AddCopy(curve, nullptr, kKeepLayer);
            }
        copied = target->GetSize();
        benchmark::DoNotOptimize(target.get());
    }
    state.counters["curves"] = double(copied);
}

BENCHMARK(BM_BuildExportDrawing)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_AddCopyAlone)->Unit(benchmark::kMillisecond)->MinTime(2);

class Reporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
        {
            std::string name = r.benchmark_name();
            name = name.substr(0, name.find("/min_time:"));
            g_ms[name] = r.GetAdjustedRealTime();
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double ours = g_ms["BM_BuildExportDrawing"], copy = g_ms["BM_AddCopyAlone"];
    std::printf("\nms: BuildExportDrawing %.2f   AddCopy alone %.2f   ratio %.2f\n", ours, copy,
                copy > 0 ? ours / copy : 0.0);
    return 0;
}
