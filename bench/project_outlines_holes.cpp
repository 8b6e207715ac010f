// The fuselage model's outline queries and cut-outs:
// - GetPointAtX at 100 000 stations along a 50-spline chain, beside intersecting the vertical
//   of each station with every spline directly;
// - CAlleggs::ApplyTo of 100 webbed holes on 20 parts, beside the GEOS calls alone (webs
//   buffered and cut, pieces opened, holes cut from the parts).
#include "drawing_pairs.h"

#include "core/GeosContext.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoTolerance.h"
#include "project/Alleggs.h"

#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr int kStations = 100000;

VERTEX V(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

void Setup()
{
    g_Opzioni.m_dTollUnits = 0.02;
    InstallGeosContext();
}

// 50 splines of 20 mm each, with a wave, from x = 0 to 1000.
std::unique_ptr<CGVKCurves> Chain()
{
    auto c = std::make_unique<CGVKCurves>();
    for (int s = 0; s < 50; ++s)
    {
        CVertexList points;
        for (int k = 0; k <= 4; ++k)
        {
            const double x = s * 20.0 + k * 5.0;
            points.AddVertex(x, 60 * std::sin(x / 150) + 5 * std::sin(x / 7), 1);
        }
        c->AddNew()->SetSpline(&points);
    }
    c->RecalcExtents(FALSE);
    return c;
}

void PointAtXOurs(benchmark::State& state)
{
    Setup();
    GeoToleranceScope scope(1e-6, 10000.0);
    auto c = Chain();
    for (auto _ : state)
    {
        double sum = 0;
        for (int i = 0; i < kStations; ++i)
        {
            VERTEX p;
            if (c->GetPointAtX(1000.0 * (i + 0.5) / kStations, &p))
                sum += p.y;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void PointAtXPeer(benchmark::State& state)
{
    Setup();
    GeoToleranceScope scope(1e-6, 10000.0);
    auto c = Chain();
    std::vector<GeoCurve*> curves;
    for (CCadObject* o : *c)
        curves.push_back(o->GetGeometry(0));
    for (auto _ : state)
    {
        double sum = 0;
        for (int i = 0; i < kStations; ++i)
        {
            const double x = 1000.0 * (i + 0.5) / kStations;
            CCadObject probe;
            probe.SetLine(V(x, -10), V(x, 10), CAD_OBJ_LINE);
            CVertexList hits;
            for (GeoCurve* g : curves)
            {
                IntersectCurves(g, probe.GetGeometry(0), &hits, TRUE);
                if (hits.GetSize() > 0)
                    break;
            }
            if (hits.GetSize() > 0)
                sum += hits.GetAt(0)->y;
        }
        benchmark::DoNotOptimize(sum);
    }
}

// 20 parts of 100 x 100 in a row, five holes of 40 x 16 with a cross web in each.
struct HoleScene
{
    CGVKCurves parts;
    CAlleggs holes;

    HoleScene()
    {
        Setup();
        for (int p = 0; p < 20; ++p)
        {
            CCadObject outline;
            const double x = p * 120.0;
            outline.BeginPolyline(x, 0);
            outline.AppendPoint(x + 100, 0);
            outline.AppendPoint(x + 100, 100);
            outline.AppendPoint(x, 100);
            outline.AppendPoint(x, 0);
            parts.AddNew()->SetRegionFrom(outline, FALSE, FALSE, FALSE);
            for (int h = 0; h < 5; ++h)
            {
                const double y = 2 + h * 19.5;
                holes.AddQuadHole(V(x + 30, y), V(x + 70, y), V(x + 70, y + 16), V(x + 30, y + 16), 3, 5,
                                  kAlleggHole, 0);
            }
        }
    }
};

void ApplyOurs(benchmark::State& state)
{
    HoleScene scene;
    GeoToleranceScope scope(1e-6, 10000.0);
    for (auto _ : state)
    {
        CGVKCurves parts;
        for (CCadObject* p : scene.parts)
            parts.AddCopy(p, nullptr, kCurrentLayer);
        scene.holes.ApplyTo(&parts, 40, FALSE);
        benchmark::DoNotOptimize(parts.GetSize());
    }
}

void ApplyPeer(benchmark::State& state)
{
    HoleScene scene;
    GeoToleranceScope scope(1e-6, 10000.0);
    GEOSContextHandle_t ctx = GeosContext();
    // The inputs the GEOS calls start from: the hole shapes, their web lines and the parts.
    std::vector<GEOSGeometry*> shapes, parts;
    std::vector<std::vector<GEOSGeometry*>> webs;
    std::vector<double> thickness;
    for (int i = 0; i < scene.holes.GetSize(); ++i)
    {
        CAllegg* a = scene.holes.GetAt(i);
        CCadObject region;
        region.SetRegionFrom(a->shape, FALSE, FALSE, FALSE);
        shapes.push_back(region.CreateGeosGeometry(FALSE));
        CGVKCurves lines;
        a->MakeWebLines(&lines);
        webs.emplace_back();
        for (CCadObject* l : lines)
            webs.back().push_back(l->CreateGeosGeometry(FALSE));
        thickness.push_back(a->ThicknessMM);
    }
    for (CCadObject* p : scene.parts)
        parts.push_back(p->CreateGeosGeometry(FALSE));
    for (auto _ : state)
    {
        std::vector<GEOSGeometry*> cut;
        for (size_t i = 0; i < shapes.size(); ++i)
        {
            GEOSGeometry* rest = GEOSGeom_clone_r(ctx, shapes[i]);
            for (GEOSGeometry* w : webs[i])
            {
                GEOSGeometry* band = GEOSBuffer_r(ctx, w, thickness[i] / 2, 4);
                GEOSGeometry* d = GEOSDifference_r(ctx, rest, band);
                GEOSGeom_destroy_r(ctx, band);
                GEOSGeom_destroy_r(ctx, rest);
                rest = d;
            }
            const double r = std::max(thickness[i] / 2, 1.0);
            GEOSGeometry* inner = GEOSBuffer_r(ctx, rest, -r, 8);
            GEOSGeometry* opened = GEOSBuffer_r(ctx, inner, r, 8);
            GEOSGeom_destroy_r(ctx, inner);
            GEOSGeom_destroy_r(ctx, rest);
            cut.push_back(opened);
        }
        GEOSGeometry* all = GEOSGeom_createCollection_r(ctx, GEOS_GEOMETRYCOLLECTION, cut.data(),
                                                        static_cast<unsigned>(cut.size()));
        GEOSGeometry* holes = GEOSUnaryUnion_r(ctx, all);
        double area = 0;
        for (GEOSGeometry* p : parts)
        {
            GEOSGeometry* d = GEOSDifference_r(ctx, p, holes);
            double a = 0;
            GEOSArea_r(ctx, d, &a);
            area += a;
            GEOSGeom_destroy_r(ctx, d);
        }
        GEOSGeom_destroy_r(ctx, holes);
        GEOSGeom_destroy_r(ctx, all);
        benchmark::DoNotOptimize(area);
    }
    for (GEOSGeometry* g : shapes)
        GEOSGeom_destroy_r(ctx, g);
    for (GEOSGeometry* g : parts)
        GEOSGeom_destroy_r(ctx, g);
    for (auto& w : webs)
        for (GEOSGeometry* g : w)
            GEOSGeom_destroy_r(ctx, g);
}
} // namespace

BENCHMARK(PointAtXOurs)->Name("GetPointAtX 100000 stations, 50 splines/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(PointAtXPeer)->Name("GetPointAtX 100000 stations, 50 splines/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(ApplyOurs)->Name("ApplyTo 100 webbed holes, 20 parts/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(ApplyPeer)->Name("ApplyTo 100 webbed holes, 20 parts/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return drawing_bench::RunPairs(argc, argv);
}
