// Region booleans and offsets of the geometry kernel beside GEOS and Clipper doing the
// same work on the same polygons (arcs sampled for them at the kernel's point tolerance).
// Prints the three times (processor seconds), the kernel's ratios to the other two, and checks that the
// results' areas agree. Usage: bench_geokernel_regions [largest grid side [only: union,
// subtract, grid, offset]]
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
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace
{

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

// Processor time of this thread: on a shared machine the wall clock mostly measures the
// other jobs.
double cpuNow()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

double seconds(const std::function<void()>& fn)
{
    const double t0 = cpuNow();
    fn();
    return cpuNow() - t0;
}

bool g_failed = false;

struct Timed
{
    double seconds = 0, area = 0;
};

void report(const char* name, Timed k, Timed g, Timed c, double allowed)
{
    const bool ok = std::fabs(k.area - g.area) <= allowed && std::fabs(k.area - c.area) <= allowed;
    g_failed |= !ok;
    std::printf("%-46s kernel %8.3f s  GEOS %8.3f s  Clipper %8.3f s  kernel/GEOS %6.2f  kernel/Clipper %6.2f"
                "  area %.4f / %.4f / %.4f  %s\n",
                name, k.seconds, g.seconds, c.seconds, g.seconds > 0 ? k.seconds / g.seconds : 0.0,
                c.seconds > 0 ? k.seconds / c.seconds : 0.0, k.area, g.area, c.area, ok ? "agree" : "DIFFER");
    std::fflush(stdout);
}

// Clipper works on integers: the kernel's linear tolerance is its unit.
constexpr double kClipperScale = 1e6;

ClipperLib::Path clipperPath(const Ring& ring)
{
    ClipperLib::Path p;
    p.reserve(ring.size());
    for (const GeoPoint& q : ring)
        p.emplace_back(ClipperLib::cInt(std::llround(q.x * kClipperScale)),
                       ClipperLib::cInt(std::llround(q.y * kClipperScale)));
    return p;
}

ClipperLib::Paths clipperPaths(const std::vector<Shape>& shapes)
{
    ClipperLib::Paths out;
    for (const Shape& s : shapes)
        out.push_back(clipperPath(s.ring));
    return out;
}

double clipperArea(const ClipperLib::Paths& paths)
{
    double a = 0;
    for (const ClipperLib::Path& p : paths)
        a += ClipperLib::Area(p);
    return a / (kClipperScale * kClipperScale);
}

void freeShapes(std::vector<Shape>& shapes)
{
    for (Shape& s : shapes)
        for (GeoCurve* c : s.curves)
            GeoCurveFree(c);
}

// Union of a list of shapes, three ways.
void unionCase(const char* name, std::vector<Shape> shapes)
{
    Timed k, g, c;
    k.seconds = seconds(
        [&]
        {
            GeoList* list = GeoListNew();
            for (const Shape& s : shapes)
                GeoListAppend(list, regionOf(s));
            int32_t status = GEO_BOOLEAN_OK;
            GeoList* u = GeoRegionsUnion(list, nullptr, &status);
            k.area = status == GEO_BOOLEAN_OK ? regionsArea(u) : NAN;
            GeoRegionListFree(u);
            GeoListDelete(list);
        });
    g.seconds = seconds(
        [&]
        {
            GEOSGeometry* all = geosCollection(shapes);
            GEOSGeometry* u = GEOSUnaryUnion_r(g_geos, all);
            GEOSArea_r(g_geos, u, &g.area);
            GEOSGeom_destroy_r(g_geos, u);
            GEOSGeom_destroy_r(g_geos, all);
        });
    c.seconds = seconds(
        [&]
        {
            ClipperLib::Clipper clipper;
            clipper.AddPaths(clipperPaths(shapes), ClipperLib::ptSubject, true);
            ClipperLib::Paths out;
            clipper.Execute(ClipperLib::ctUnion, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
            c.area = clipperArea(out);
        });
    report(name, k, g, c, GeoTolP() * perimeter(shapes));
    freeShapes(shapes);
}

// Circles given as two arcs, or as the polygon of chords the other two get.
void circlesAndRectangles(bool chords)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pos(0, 200), size(4, 14);
    std::vector<Shape> shapes;
    for (int i = 0; i < 200; ++i)
    {
        if (i % 2)
        {
            Shape s = circle({pos(rng), pos(rng)}, size(rng));
            if (chords)
            {
                for (GeoCurve* c : s.curves)
                    GeoCurveFree(c);
                s = polygon(s.ring);
            }
            shapes.push_back(std::move(s));
        }
        else
        {
            shapes.push_back(rectangle(pos(rng), pos(rng), 2 * size(rng), size(rng)));
        }
    }
    unionCase(chords ? "union of 200 chord circles and rectangles"
                     : "union of 200 arc circles and rectangles",
              std::move(shapes));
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
    Timed k, g, c;
    k.seconds = seconds(
        [&]
        {
            GeoRegion* a = regionOf(outer[0]);
            GeoList* b = GeoListNew();
            for (const Shape& s : holes)
                GeoListAppend(b, regionOf(s));
            int32_t status = GEO_BOOLEAN_OK;
            GeoList* d = GeoRegionSubtract(a, b, nullptr, &status);
            k.area = status == GEO_BOOLEAN_OK ? regionsArea(d) : NAN;
            GeoRegionListFree(d);
            GeoRegionListFree(b);
            GeoRegionFree(a);
        });
    g.seconds = seconds(
        [&]
        {
            GEOSGeometry* a = geosPolygon(outer[0].ring);
            GEOSGeometry* all = geosCollection(holes);
            GEOSGeometry* u = GEOSUnaryUnion_r(g_geos, all);
            GEOSGeometry* d = GEOSDifference_r(g_geos, a, u);
            GEOSArea_r(g_geos, d, &g.area);
            for (GEOSGeometry* x : {a, all, u, d})
                GEOSGeom_destroy_r(g_geos, x);
        });
    c.seconds = seconds(
        [&]
        {
            ClipperLib::Clipper clipper;
            clipper.AddPath(clipperPath(outer[0].ring), ClipperLib::ptSubject, true);
            clipper.AddPaths(clipperPaths(holes), ClipperLib::ptClip, true);
            ClipperLib::Paths out;
            clipper.Execute(ClipperLib::ctDifference, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
            c.area = clipperArea(out);
        });
    report("1000-edge outline minus 100 holes", k, g, c, GeoTolP() * (perimeter(outer) + perimeter(holes)));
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
    Timed k, g, c;
    GeoRegion* region = regionOf(outline[0]);
    k.seconds = seconds(
        [&]
        {
            GeoList* out = GeoRegionOffset(region, distance, nullptr, nullptr);
            k.area = regionsArea(out);
            GeoRegionListFree(out);
        });
    GeoRegionFree(region);
    // Round joins sampled as finely as the circles above.
    const double r = std::fabs(distance);
    const int quadrant = int(std::ceil(std::numbers::pi / std::acos(1 - GeoTolP() / r) / 4));
    g.seconds = seconds(
        [&]
        {
            GEOSGeometry* a = geosPolygon(outline[0].ring);
            GEOSGeometry* b = GEOSBuffer_r(g_geos, a, distance, quadrant);
            GEOSArea_r(g_geos, b, &g.area);
            GEOSGeom_destroy_r(g_geos, b);
            GEOSGeom_destroy_r(g_geos, a);
        });
    c.seconds = seconds(
        [&]
        {
            ClipperLib::ClipperOffset offset(2.0, GeoTolP() * kClipperScale);
            offset.AddPath(clipperPath(outline[0].ring), ClipperLib::jtRound, ClipperLib::etClosedPolygon);
            ClipperLib::Paths out;
            offset.Execute(out, distance * kClipperScale);
            c.area = clipperArea(out);
        });
    char name[64];
    std::snprintf(name, sizeof name, "offset of a %d-edge noisy outline by %+g", n, distance);
    report(name, k, g, c, GeoTolP() * 2 * perimeter(outline));
    freeShapes(outline);
}

} // namespace

int main(int argc, char** argv)
{
    GeoToleranceScope tolerances(1e-6, 10000); // the application's start-up setting
    g_geos = GEOS_init_r();
    const int largest = argc > 1 ? std::atoi(argv[1]) : 200;
    const std::string only = argc > 2 ? argv[2] : "";
    const auto runs = [&](const char* what) { return only.empty() || only == what; };
    if (runs("union"))
    {
        circlesAndRectangles(true);
        circlesAndRectangles(false);
    }
    if (runs("subtract"))
        outlineMinusHoles();
    if (runs("grid"))
        for (int side : {50, 100, 200})
            if (side <= largest)
                grid(side);
    if (runs("offset"))
        for (int n : {1000, 10000, 100000})
            for (double d : {5.0, -5.0})
                offsetCase(n, d);
    GEOS_finish_r(g_geos);
    return g_failed ? 1 : 0;
}
