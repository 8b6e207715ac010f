// Region offsets of a noisy 1M-edge outline run again and again in one process on the
// system heap (glibc's malloc), with the kernel's record pool and, for comparison,
// without it: each run's processor time, and at the end the last runs' times to the
// first's; then each run's peak resident memory, input region included. With the pool the
// later runs stay at the first's time and peak. Cases can be picked with --benchmark_filter
// (pool or heap); --edges=N changes the outline's size.
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoRecordPool.h"
#include "geokernel/GeoRegion.h"
#include "geokernel/GeoRegionOffset.h"
#include "geokernel/GeoTolerance.h"

#include "ProcessMemory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace
{

GeoRegion* noisyOutline(int n)
{
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> noise(-1.5, 1.5);
    std::vector<GeoPoint> ring;
    for (int i = 0; i < n; ++i)
    {
        const double a = 2 * std::numbers::pi * i / n, r = n * 0.5 + noise(rng);
        ring.push_back({r * std::cos(a), r * std::sin(a)});
    }
    GeoList* edges = GeoListNew();
    for (int i = 0; i < n; ++i)
        GeoListAppend(edges, GeoEdgeNew(nullptr, GeoLineNew(ring[size_t(i)], ring[size_t((i + 1) % n)]), 1));
    GeoLoop* loop = GeoLoopNew(nullptr, edges);
    GeoLoopOrient(loop, true);
    return GeoRegionFromLoop(loop);
}

int g_edges = 1000000;
constexpr int kRuns = 6;

// each way's run times and peaks (MB), in the order they ran
std::map<std::string, std::vector<double>> g_times, g_peaks;

void repeated(benchmark::State& state, bool pooled)
{
    const bool was = GeoPoolEnabled();
    GeoPoolEnable(pooled);
    GeoRegion* region = noisyOutline(g_edges);
    std::vector<double>& times = g_times[pooled ? "pool" : "heap"];
    std::vector<double>& peaks = g_peaks[pooled ? "pool" : "heap"];
    for (auto _ : state)
    {
        ResetPeak();
        const std::clock_t start = std::clock();
        GeoList* out = GeoRegionOffset(region, -5, nullptr, nullptr);
        GeoRegionListFree(out);
        times.push_back(double(std::clock() - start) / CLOCKS_PER_SEC);
        peaks.push_back(double(StatusValue("VmHWM:")) / (1 << 20));
    }
    GeoRegionFree(region);
    GeoPoolEnable(was);
}

} // namespace

int main(int argc, char** argv)
{
    GeoToleranceScope tolerances(1e-6, 10000);
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i)
        if (std::strncmp(argv[i], "--edges=", 8) == 0)
            g_edges = std::atoi(argv[i] + 8);
        else
            args.push_back(argv[i]);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    for (const bool pooled : {true, false})
        benchmark::RegisterBenchmark(pooled ? "offset repeated/pool" : "offset repeated/heap",
                                     [pooled](benchmark::State& s) { repeated(s, pooled); })
            ->Iterations(kRuns)
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%d-edge outline offset by -5, %d runs in one process\n", g_edges, kRuns);
    auto row = [](const char* what, const std::map<std::string, std::vector<double>>& all, const char* unit)
    {
        std::printf("%s\n", what);
        for (const auto& [way, values] : all)
        {
            std::printf("%-5s", way.c_str());
            for (double v : values)
                std::printf(" %7.3f %s", v, unit);
            if (!values.empty())
                std::printf("   last/first %5.2f  highest/first %5.2f\n", values.back() / values.front(),
                            *std::max_element(values.begin(), values.end()) / values.front());
        }
    };
    row("processor time", g_times, "s");
    row("peak resident memory, input included (the process's, so the heap's runs also hold the pool's "
        "kept pages)",
        g_peaks, "MB");
    return 0;
}
