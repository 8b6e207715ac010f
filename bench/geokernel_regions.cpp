// Region booleans and offsets of the geometry kernel beside GEOS doing the same work on
// the same polygons (arcs sampled for GEOS at the kernel's point tolerance). Prints both
// times and checks that the two results' areas agree. Usage: bench_geokernel_regions
// [grid side]
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoRegion.h"
#include "geokernel/GeoRegionBoolean.h"
#include "geokernel/GeoRegionOffset.h"
#include "geokernel/GeoTolerance.h"

#include <geos_c.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
using Ring = std::vector<GeoPoint>;

// One shape in both worlds: kernel curves and the sampled ring for GEOS.
struct Shape
{
    std::vector<GeoCurve*> curves;
    Ring ring;
};

Shape rectangle(double x, double y, double w, double h)
{
    Shape s;
    s.ring = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    for (size_t i = 0; i < 4; ++i)
        s.curves.push_back(GeoLineNew(s.ring[i], s.ring[(i + 1) % 4]));
    return s;
}

Shape circle(GeoPoint c, double r)
{
    const double pi = std::numbers::pi;
    Shape s;
    s.curves = {GeoArcNew(c, r, 0, pi, 1), GeoArcNew(c, r, pi, pi, 1)};
    // chords within the point tolerance of the arc
    const int n = int(std::ceil(pi / std::acos(1 - GeoTolP() / r)));
    for (int i = 0; i < n; ++i)
        s.ring.push_back({c.x + r * std::cos(2 * pi * i / n), c.y + r * std::sin(2 * pi * i / n)});
    return s;
}

Shape polygon(const Ring& pts)
{
    Shape s;
    s.ring = pts;
    for (size_t i = 0; i < pts.size(); ++i)
        s.curves.push_back(GeoLineNew(pts[i], pts[(i + 1) % pts.size()]));
    return s;
}

GeoRegion* regionOf(const Shape& s, bool clockwise = false)
{
    GeoList* edges = GeoListNew();
    for (GeoCurve* c : s.curves)
        GeoListAppend(edges, GeoEdgeNew(nullptr, GeoCurveCopy(c), 1));
    GeoLoop* loop = GeoLoopNew(nullptr, edges);
    GeoLoopOrient(loop, !clockwise);
    return GeoRegionFromLoop(loop);
}

GEOSContextHandle_t g_geos;

GEOSGeometry* geosPolygon(const Ring& ring)
{
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(g_geos, unsigned(ring.size() + 1), 2);
    for (size_t i = 0; i <= ring.size(); ++i)
        GEOSCoordSeq_setXY_r(g_geos, seq, unsigned(i), ring[i % ring.size()].x, ring[i % ring.size()].y);
    return GEOSGeom_createPolygon_r(g_geos, GEOSGeom_createLinearRing_r(g_geos, seq), nullptr, 0);
}

GEOSGeometry* geosCollection(const std::vector<Shape>& shapes)
{
    std::vector<GEOSGeometry*> parts;
    for (const Shape& s : shapes)
        parts.push_back(geosPolygon(s.ring));
    return GEOSGeom_createCollection_r(g_geos, GEOS_GEOMETRYCOLLECTION, parts.data(), unsigned(parts.size()));
}

double regionsArea(const GeoList* regions)
{
    double a = 0;
    for (GeoListNode* n = regions ? regions->first : nullptr; n; n = n->next)
        a += GeoRegionArea(static_cast<GeoRegion*>(n->data)->loops);
    return a;
}

double perimeter(const std::vector<Shape>& shapes)
{
    double p = 0;
    for (const Shape& s : shapes)
        for (size_t i = 0; i < s.ring.size(); ++i)
        {
            const GeoPoint a = s.ring[i], b = s.ring[(i + 1) % s.ring.size()];
            p += std::hypot(b.x - a.x, b.y - a.y);
        }
    return p;
}

double seconds(const std::function<void()>& fn)
{
    const auto t0 = Clock::now();
    fn();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

bool g_failed = false;

void report(const char* name, double tk, double ak, double tg, double ag, double allowed)
{
    const bool ok = std::fabs(ak - ag) <= allowed;
    g_failed |= !ok;
    std::printf("%-44s kernel %9.3f s  GEOS %9.3f s  ratio %7.2f  area %.6f / %.6f  %s\n", name, tk, tg,
                tg > 0 ? tk / tg : 0.0, ak, ag, ok ? "agree" : "DIFFER");
}

void freeShapes(std::vector<Shape>& shapes)
{
    for (Shape& s : shapes)
        for (GeoCurve* c : s.curves)
            GeoCurveFree(c);
}

// Union of a list of shapes, both ways.
void unionCase(const char* name, std::vector<Shape> shapes)
{
    double ak = 0, ag = 0;
    const double tk = seconds(
        [&]
        {
            GeoList* list = GeoListNew();
            for (const Shape& s : shapes)
                GeoListAppend(list, regionOf(s));
            GeoList* u = GeoRegionsUnion(list, nullptr);
            ak = regionsArea(u);
            GeoRegionListFree(u);
            GeoListDelete(list);
        });
    const double tg = seconds(
        [&]
        {
            GEOSGeometry* all = geosCollection(shapes);
            GEOSGeometry* u = GEOSUnaryUnion_r(g_geos, all);
            GEOSArea_r(g_geos, u, &ag);
            GEOSGeom_destroy_r(g_geos, u);
            GEOSGeom_destroy_r(g_geos, all);
        });
    report(name, tk, ak, tg, ag, GeoTolP() * perimeter(shapes));
    freeShapes(shapes);
}

void circlesAndRectangles()
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pos(0, 200), size(4, 14);
    std::vector<Shape> shapes;
    for (int i = 0; i < 200; ++i)
    {
        if (i % 2)
            shapes.push_back(circle({pos(rng), pos(rng)}, size(rng)));
        else
            shapes.push_back(rectangle(pos(rng), pos(rng), 2 * size(rng), size(rng)));
    }
    unionCase("union of 200 circles and rectangles", std::move(shapes));
}

void grid(int n)
{
    std::vector<Shape> shapes;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            shapes.push_back(rectangle(i * 1.0, j * 1.0, 1.5, 1.5));
    char name[64];
    std::snprintf(name, sizeof name, "union of a %d x %d grid of squares", n, n);
    unionCase(name, std::move(shapes));
}

void outlineMinusHoles()
{
    const double pi = std::numbers::pi;
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> noise(-1.5, 1.5);
    Ring outline;
    for (int i = 0; i < 1000; ++i)
    {
        const double a = 2 * pi * i / 1000, r = 100 + noise(rng);
        outline.push_back({r * std::cos(a), r * std::sin(a)});
    }
    std::vector<Shape> outer{polygon(outline)};
    std::vector<Shape> holes;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
        {
            const double x = -60 + i * 12, y = -60 + j * 12;
            if ((i + j) % 2)
                holes.push_back(circle({x, y}, 4));
            else
                holes.push_back(rectangle(x - 4, y - 4, 8, 8));
        }
    double ak = 0, ag = 0;
    const double tk = seconds(
        [&]
        {
            GeoRegion* a = regionOf(outer[0]);
            GeoList* b = GeoListNew();
            for (const Shape& s : holes)
                GeoListAppend(b, regionOf(s));
            GeoList* d = GeoRegionSubtract(a, b, nullptr);
            ak = regionsArea(d);
            GeoRegionListFree(d);
            GeoRegionListFree(b);
            GeoRegionFree(a);
        });
    const double tg = seconds(
        [&]
        {
            GEOSGeometry* a = geosPolygon(outer[0].ring);
            GEOSGeometry* all = geosCollection(holes);
            GEOSGeometry* u = GEOSUnaryUnion_r(g_geos, all);
            GEOSGeometry* d = GEOSDifference_r(g_geos, a, u);
            GEOSArea_r(g_geos, d, &ag);
            for (GEOSGeometry* g : {a, all, u, d})
                GEOSGeom_destroy_r(g_geos, g);
        });
    report("1000-edge outline minus 100 holes", tk, ak, tg, ag,
           GeoTolP() * (perimeter(outer) + perimeter(holes)));
    freeShapes(outer);
    freeShapes(holes);
}

// A closed outline of n edges around a circle, with radial noise; the edges stay a few
// units long so that none falls under the kernel's simplification tolerance.
Ring noisyOutline(int n, unsigned seed)
{
    const double pi = std::numbers::pi;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> noise(-1.5, 1.5);
    const double radius = n * 0.5;
    Ring ring;
    for (int i = 0; i < n; ++i)
    {
        const double a = 2 * pi * i / n, r = radius + noise(rng);
        ring.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return ring;
}

void offsetCase(int n, double distance)
{
    std::vector<Shape> outline{polygon(noisyOutline(n, 23))};
    double ak = 0, ag = 0;
    GeoRegion* region = regionOf(outline[0]);
    const double tk = seconds(
        [&]
        {
            GeoList* out = GeoRegionOffset(region, distance, nullptr, nullptr);
            ak = regionsArea(out);
            GeoRegionListFree(out);
        });
    GeoRegionFree(region);
    // Round joins sampled as finely as the circles above.
    const double r = std::fabs(distance);
    const int quadrant = int(std::ceil(std::numbers::pi / std::acos(1 - GeoTolP() / r) / 4));
    const double tg = seconds(
        [&]
        {
            GEOSGeometry* a = geosPolygon(outline[0].ring);
            GEOSGeometry* b = GEOSBuffer_r(g_geos, a, distance, quadrant);
            GEOSArea_r(g_geos, b, &ag);
            GEOSGeom_destroy_r(g_geos, b);
            GEOSGeom_destroy_r(g_geos, a);
        });
    char name[64];
    std::snprintf(name, sizeof name, "offset of a %d-edge noisy outline by %+g", n, distance);
    report(name, tk, ak, tg, ag, GeoTolP() * 2 * perimeter(outline));
    freeShapes(outline);
}

} // namespace

int main(int argc, char** argv)
{
    GeoToleranceScope tolerances(1e-6, 10000); // the application's start-up setting
    g_geos = GEOS_init_r();
    const int side = argc > 1 ? std::atoi(argv[1]) : 200;
    circlesAndRectangles();
    outlineMinusHoles();
    grid(side);
    for (int n : {100, 1000, 10000})
        for (double d : {5.0, -5.0})
            offsetCase(n, d);
    GEOS_finish_r(g_geos);
    return g_failed ? 1 : 0;
}
