// Sampling and evaluation speed of the geometry kernel's curves.
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoSpline.h"
#include "geokernel/GeoTolerance.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{

// Declared first in each benchmark, so it exists before any curve is built and lasts until the
// curves have been freed.
struct AppTolerances
{
    GeoToleranceScope scope{1e-6, 10000}; // the application's start-up setting
};

void BM_SampleArcs(benchmark::State& state)
{
    AppTolerances tol;
    std::vector<GeoCurve*> arcs;
    // Radii run from 5 to 54 and sweeps from 0.5 to 4.7 radians, with alternating directions. For
    // i = 8 the radius is 13, the sweep 1.2 and the direction -1.
    for (int i = 0; i < 10000; ++i)
        arcs.push_back(GeoArcNew({i * 0.1, 0}, 5 + (i % 50), 0.01 * i, 0.5 + (i % 7) * 0.7, i % 2 ? 1 : -1));
    // One buffer serves all the arcs, each overwriting the last. Its size is passed along as the
    // limit.
    std::vector<GeoPoint> pts(100000);
    int64_t points = 0;
    for (auto _ : state)
    {
        for (GeoCurve* c : arcs)
        {
            int count = 0;
            // A new cursor for each arc, so no position carries over from the previous curve.
            GeoParam cursor;
            GeoCurveSamplePoints(c, nullptr, &cursor, 0.01, false, pts.data(), nullptr, int(pts.size()),
                                 &count);
            points += count;
        }
        benchmark::DoNotOptimize(pts.data());
    }
    // The total already covers all iterations, so it is not multiplied by their number.
    state.counters["points/s"] = benchmark::Counter(double(points), benchmark::Counter::kIsRate);
    for (GeoCurve* c : arcs)
        GeoCurveFree(c);
}
BENCHMARK(BM_SampleArcs)->Unit(benchmark::kMillisecond);

// Points are 10 apart in x, and two waves of different frequency keep the curvature changing. The
// caller frees the curve.
GeoCurve* wavySpline(int points)
{
    std::vector<GeoPoint> q;
    for (int i = 0; i < points; ++i)
        q.push_back({i * 10.0, 20 * std::sin(i * 0.7) + 5 * std::cos(i * 1.9)});
    return GeoSplineInterpolatePoints(q.data(), int(q.size()));
}

void BM_SampleSplineSpans(benchmark::State& state)
{
    AppTolerances tol;
    GeoCurve* s = wavySpline(999); // 1000 cubic spans
    std::vector<GeoPoint> pts(1000000);
    int64_t points = 0;
    for (auto _ : state)
    {
        int count = 0;
        GeoParam cursor;
        GeoCurveSamplePoints(s, nullptr, &cursor, 0.01, false, pts.data(), nullptr, int(pts.size()), &count);
        points += count;
        benchmark::DoNotOptimize(pts.data());
    }
    state.counters["points/s"] = benchmark::Counter(double(points), benchmark::Counter::kIsRate);
    state.counters["points"] = double(points) / double(state.iterations());
    GeoCurveFree(s);
}
BENCHMARK(BM_SampleSplineSpans)->Unit(benchmark::kMillisecond);

void BM_EvaluateSpline(benchmark::State& state)
{
    AppTolerances tol;
    GeoCurve* s = wavySpline(199); // 200 spans
    const double t0 = s->start.t, t1 = s->end.t;
    for (auto _ : state)
    {
        // Only t is set again inside the loop; whatever the call leaves in the other fields
        // carries over to the next evaluation.
        GeoParam p{t0, s->start.index, 0};
        double sum = 0;
        for (int i = 0; i < 1000000; ++i)
        {
            // Dividing by 999999 puts both ends in the walk: i = 0 gives t0 and the last i gives
            // the full span up to t1.
            p.t = t0 + (t1 - t0) * (i / 999999.0);
            GeoPoint q;
            GeoCurvePointAtParam(s, &p, &q);
            sum += q.x;
        }
        benchmark::DoNotOptimize(sum);
    }
    // The 1e6 is the count of the inner loop and must change with it.
    state.counters["evals/s"] =
        benchmark::Counter(1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
    GeoCurveFree(s);
}
BENCHMARK(BM_EvaluateSpline)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
