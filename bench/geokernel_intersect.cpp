// Intersection speed of the geometry kernel: long polylines and splines crossing often.
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoIntersect.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoTolerance.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{

struct AppTolerances
{
    GeoToleranceScope scope{1e-6, 10000}; // the application's start-up setting
};

std::vector<GeoPoint> wave(int count, double step, double amplitude, double frequency, double phase)
{
    std::vector<GeoPoint> q;
    for (int i = 0; i < count; ++i)
        q.push_back({i * step, amplitude * std::sin(i * frequency + phase)});
    return q;
}

void run(benchmark::State& state, const GeoCurve* a, const GeoCurve* b)
{
    int found = 0;
    for (auto _ : state)
    {
        GeoList* list = GeoListNew();
        found = GeoCurvesIntersect(a, b, list);
        GeoIntersectionListFree(list);
    }
    state.counters["intersections"] = found;
}

// Two 1000-segment polylines (one with an arc on every fourth segment) crossing 287 times.
void BM_IntersectPolylines(benchmark::State& state)
{
    AppTolerances tol;
    const std::vector<GeoPoint> qa = wave(1001, 1.0, 10, 0.9, 0), qb = wave(1001, 1.0, 8, 0.7, 0.4);
    GeoCurve* a = GeoPolylineFromVertices(qa.data(), int(qa.size()));
    GeoCurve* b = GeoPolylineNew(qb[0]);
    for (size_t i = 1; i < qb.size(); ++i)
    {
        if (i % 4 == 0)
        {
            const GeoPoint m{(qb[i - 1].x + qb[i].x) / 2 + 0.1, (qb[i - 1].y + qb[i].y) / 2 + 0.2};
            GeoPolylineArcTo(b, m, qb[i]);
        }
        else
        {
            GeoPolylineLineTo(b, qb[i]);
        }
    }
    run(state, a, b);
    GeoCurveFree(a);
    GeoCurveFree(b);
}
BENCHMARK(BM_IntersectPolylines)->Unit(benchmark::kMillisecond);

// Two cubic splines of 200 spans each crossing 58 times (two more near misses within P).
void BM_IntersectSplines(benchmark::State& state)
{
    AppTolerances tol;
    const std::vector<GeoPoint> qa = wave(201, 5.0, 20, 0.9, 0), qb = wave(201, 5.0, 15, 0.5, 0.3);
    GeoCurve* a = GeoSplineInterpolatePoints(qa.data(), int(qa.size()));
    GeoCurve* b = GeoSplineInterpolatePoints(qb.data(), int(qb.size()));
    run(state, a, b);
    GeoCurveFree(a);
    GeoCurveFree(b);
}
BENCHMARK(BM_IntersectSplines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
