// Region booleans and offsets of the geometry kernel beside GEOS and Clipper doing the
// same work on the same polygons (arcs sampled for them at the kernel's point tolerance).
// Each case runs as three benchmarks (.../kernel, .../GEOS, .../Clipper, processor time of
// the thread); at the end a table prints the three times, the kernel's ratios to the other
// two and whether the results' areas agree (the exit status is 1 when they do not).
// Cases can be picked with --benchmark_filter, e.g. --benchmark_filter=grid. Unless told
// otherwise the ways run five times each, interleaved in random order, and the table takes
// the fastest run of each. The peak memory of each way is what one run of it adds to the
// resident memory at its highest, input included: the way builds its own input (kernel
// regions, GEOS geometries, Clipper paths) from the case's points and curves, in a process
// of its own started afresh (this program with --peak-of=case,way) that holds nothing but
// those, with the heap's free memory given back to the system and the code of the program
// and its libraries made resident before the run, so that neither counts for any way.
#include "ProcessMemory.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoEdge.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoRegion.h"
#include "geokernel/GeoRegionBoolean.h"
#include "geokernel/GeoRegionOffset.h"
#include "geokernel/GeoTolerance.h"

#include <benchmark/benchmark.h>
#include <geos_c.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <regex.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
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

// Whether every joint of every loop of the regions is closed, to the last bits of its
// coordinates: an open one makes the area of the region differ from the area of its rings.
bool jointsClosed(const GeoList* regions)
{
    for (GeoListNode* n = regions ? regions->first : nullptr; n; n = n->next)
        for (GeoListNode* ln = static_cast<GeoRegion*>(n->data)->loops->first; ln; ln = ln->next)
        {
            const GeoList* edges = static_cast<GeoLoop*>(ln->data)->edges;
            for (GeoListNode* en = edges->first; en; en = en->next)
            {
                GeoPoint a, b;
                if (!GeoEdgeEndPoint(static_cast<GeoEdge*>(en->data), &a) ||
                    !GeoEdgeStartPoint(static_cast<GeoEdge*>((en->next ? en->next : edges->first)->data), &b))
                    return false;
                const double scale = std::fmax(1, std::fmax(std::fabs(a.x), std::fabs(a.y)));
                if (std::hypot(a.x - b.x, a.y - b.y) > 1e-12 * scale)
                    return false;
            }
        }
    return true;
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

// One case done three ways; each way returns the area of its result (NaN on a failure).
struct Case
{
    std::string name;
    std::function<double()> ways[3]; // kernel, GEOS, Clipper
    double allowed = 0;              // the difference of areas that still agrees
    double area[3] = {NAN, NAN, NAN};
    double peak[3] = {NAN, NAN, NAN}; // MB of resident memory one run adds at its highest
    // where set, the way's peak is measured on this run instead, which also builds the
    // input the timed way is handed ready (so that every way's peak counts its input)
    std::function<double()> peakWays[3];
    bool clipper = true; // false where Clipper takes minutes: it is left out
};

// The resident memory one run of fn adds at its highest, in MB, with the high-water mark
// reset first; NaN where the system does not tell.
double ownPeakMegabytes(const std::function<double()>& fn)
{
    ReturnFreedMemory();
    TouchFileMappings();
    if (!ResetPeak())
        return NAN;
    const int64_t before = StatusValue("VmRSS:");
    fn();
    const int64_t high = StatusValue("VmHWM:");
    return before > 0 && high > 0 ? double(high - before) / (1024 * 1024) : NAN;
}

// The peak of way `way` of case `index` in a fresh process: this program started again with
// --peak-of, which builds that case alone, runs that one way once and prints its peak.
double freshPeakMegabytes(size_t index, int way)
{
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return NAN;
    self[n] = 0;
    char arg[64];
    std::snprintf(arg, sizeof arg, "--peak-of=%zu,%d", index, way);
    int fds[2];
    if (pipe(fds) != 0)
        return NAN;
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0)
    {
        close(fds[0]);
        close(fds[1]);
        return NAN;
    }
    if (pid == 0)
    {
        close(fds[0]);
        if (dup2(fds[1], STDOUT_FILENO) < 0)
            _exit(1);
        close(fds[1]);
        execl(self, self, arg, static_cast<char*>(nullptr));
        _exit(1);
    }
    close(fds[1]);
    char text[64] = {};
    size_t got = 0;
    for (ssize_t r; got + 1 < sizeof text && (r = read(fds[0], text + got, sizeof text - 1 - got)) > 0;)
        got += size_t(r);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    char* end = nullptr;
    const double mb = std::strtod(text, &end);
    return end != text && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? mb : NAN;
}

constexpr const char* kWays[3] = {"kernel", "GEOS", "Clipper"};

// The cases keep their shapes for the whole run.
std::vector<std::unique_ptr<Case>> g_cases;
std::deque<std::vector<Shape>> g_shapes; // a deque: the cases refer to its elements
std::vector<GeoRegion*> g_regions;
// in a --peak-of process, the one case whose input is built
size_t g_only = SIZE_MAX;

// Whether the case to be added next is left out (in a --peak-of process, every case but
// the one measured): it then takes its place in the list with nothing built.
bool leftOut()
{
    if (g_only == SIZE_MAX || g_cases.size() == g_only)
        return false;
    g_cases.push_back(std::make_unique<Case>());
    return true;
}

void addCase(std::unique_ptr<Case> c)
{
    for (int way = 0; way < (c->clipper ? 3 : 2); ++way)
    {
        Case* raw = c.get();
        const std::string name = c->name + "/" + kWays[way];
        benchmark::RegisterBenchmark(name.c_str(),
                                     [raw, way](benchmark::State& state)
                                     {
                                         double area = NAN;
                                         for (auto _ : state)
                                             area = raw->ways[way]();
                                         raw->area[way] = area;
                                     })
            ->Unit(benchmark::kMillisecond);
    }
    g_cases.push_back(std::move(c));
}

// Union of a list of shapes, three ways.
void unionCase(const char* name, std::vector<Shape> shapes)
{
    g_shapes.push_back(std::move(shapes));
    const std::vector<Shape>& s = g_shapes.back();
    auto c = std::make_unique<Case>();
    c->name = name;
    c->ways[0] = [&s]
    {
        GeoList* list = GeoListNew();
        for (const Shape& shape : s)
            GeoListAppend(list, regionOf(shape));
        int32_t status = GEO_BOOLEAN_OK;
        GeoList* u = GeoRegionsUnion(list, nullptr, &status);
        const double area = status == GEO_BOOLEAN_OK ? regionsArea(u) : NAN;
        GeoRegionListFree(u);
        GeoListDelete(list);
        return area;
    };
    c->ways[1] = [&s]
    {
        double area = NAN;
        GEOSGeometry* all = geosCollection(s);
        GEOSGeometry* u = GEOSUnaryUnion_r(g_geos, all);
        GEOSArea_r(g_geos, u, &area);
        GEOSGeom_destroy_r(g_geos, u);
        GEOSGeom_destroy_r(g_geos, all);
        return area;
    };
    c->ways[2] = [&s]
    {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(clipperPaths(s), ClipperLib::ptSubject, true);
        ClipperLib::Paths out;
        clipper.Execute(ClipperLib::ctUnion, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        return clipperArea(out);
    };
    c->allowed = GeoTolP() * perimeter(s);
    addCase(std::move(c));
}

// Circles given as two arcs, or as the polygon of chords the other two get.
void circlesAndRectangles(bool chords)
{
    if (leftOut())
        return;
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
    unionCase(chords ? "union/200 chord circles and rectangles" : "union/200 arc circles and rectangles",
              std::move(shapes));
}

void grid(int n)
{
    if (leftOut())
        return;
    std::vector<Shape> shapes;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            shapes.push_back(rectangle(i * 1.0, j * 1.0, 1.5, 1.5));
    char name[64];
    std::snprintf(name, sizeof name, "grid/%d x %d squares united", n, n);
    unionCase(name, std::move(shapes));
}

void outlineMinusHoles()
{
    if (leftOut())
        return;
    const double pi = std::numbers::pi;
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> noise(-1.5, 1.5);
    Ring outline;
    for (int i = 0; i < 1000; ++i)
    {
        const double a = 2 * pi * i / 1000, r = 100 + noise(rng);
        outline.push_back({r * std::cos(a), r * std::sin(a)});
    }
    g_shapes.push_back({polygon(outline)});
    const std::vector<Shape>& outer = g_shapes.back();
    std::vector<Shape> holeShapes;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
        {
            const double x = -60 + i * 12, y = -60 + j * 12;
            if ((i + j) % 2)
                holeShapes.push_back(circle({x, y}, 4));
            else
                holeShapes.push_back(rectangle(x - 4, y - 4, 8, 8));
        }
    g_shapes.push_back(std::move(holeShapes));
    const std::vector<Shape>& holes = g_shapes.back();
    auto c = std::make_unique<Case>();
    c->name = "subtract/1000-edge outline minus 100 holes";
    c->ways[0] = [&outer, &holes]
    {
        GeoRegion* a = regionOf(outer[0]);
        GeoList* b = GeoListNew();
        for (const Shape& s : holes)
            GeoListAppend(b, regionOf(s));
        int32_t status = GEO_BOOLEAN_OK;
        GeoList* d = GeoRegionSubtract(a, b, nullptr, &status);
        const double area = status == GEO_BOOLEAN_OK ? regionsArea(d) : NAN;
        GeoRegionListFree(d);
        GeoRegionListFree(b);
        GeoRegionFree(a);
        return area;
    };
    c->ways[1] = [&outer, &holes]
    {
        double area = NAN;
        GEOSGeometry* a = geosPolygon(outer[0].ring);
        GEOSGeometry* all = geosCollection(holes);
        GEOSGeometry* u = GEOSUnaryUnion_r(g_geos, all);
        GEOSGeometry* d = GEOSDifference_r(g_geos, a, u);
        GEOSArea_r(g_geos, d, &area);
        for (GEOSGeometry* x : {a, all, u, d})
            GEOSGeom_destroy_r(g_geos, x);
        return area;
    };
    c->ways[2] = [&outer, &holes]
    {
        ClipperLib::Clipper clipper;
        clipper.AddPath(clipperPath(outer[0].ring), ClipperLib::ptSubject, true);
        clipper.AddPaths(clipperPaths(holes), ClipperLib::ptClip, true);
        ClipperLib::Paths out;
        clipper.Execute(ClipperLib::ctDifference, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        return clipperArea(out);
    };
    c->allowed = GeoTolP() * (perimeter(outer) + perimeter(holes));
    addCase(std::move(c));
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
    if (leftOut())
        return;
    g_shapes.push_back({polygon(noisyOutline(n, 23))});
    const Shape& outline = g_shapes.back()[0];
    GeoRegion* region = regionOf(outline);
    g_regions.push_back(region);
    auto c = std::make_unique<Case>();
    char name[64];
    std::snprintf(name, sizeof name, "offset/%d-edge noisy outline by %+g", n, distance);
    c->name = name;
    auto offset = [distance](GeoRegion* r)
    {
        GeoList* out = GeoRegionOffset(r, distance, nullptr, nullptr);
        // a result with an open joint does not agree
        const double area = jointsClosed(out) ? regionsArea(out) : NAN;
        GeoRegionListFree(out);
        return area;
    };
    c->ways[0] = [region, offset] { return offset(region); };
    c->peakWays[0] = [&outline, offset]
    {
        GeoRegion* r = regionOf(outline);
        const double area = offset(r);
        GeoRegionFree(r);
        return area;
    };
    // Round joins sampled as finely as the circles above.
    const double r = std::fabs(distance);
    const int quadrant = int(std::ceil(std::numbers::pi / std::acos(1 - GeoTolP() / r) / 4));
    c->ways[1] = [&outline, distance, quadrant]
    {
        double area = NAN;
        GEOSGeometry* a = geosPolygon(outline.ring);
        GEOSGeometry* b = GEOSBuffer_r(g_geos, a, distance, quadrant);
        GEOSArea_r(g_geos, b, &area);
        GEOSGeom_destroy_r(g_geos, b);
        GEOSGeom_destroy_r(g_geos, a);
        return area;
    };
    c->ways[2] = [&outline, distance]
    {
        ClipperLib::ClipperOffset offset(2.0, GeoTolP() * kClipperScale);
        offset.AddPath(clipperPath(outline.ring), ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        ClipperLib::Paths out;
        offset.Execute(out, distance * kClipperScale);
        return clipperArea(out);
    };
    c->allowed = GeoTolP() * perimeter(g_shapes.back());
    c->clipper = n <= 100000;
    addCase(std::move(c));
}

// Keeps the processor time per iteration of every run, then prints the table of the cases.
class CaseReporter : public benchmark::ConsoleReporter
{
public:
    // in colour on a terminal only
    CaseReporter() : benchmark::ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

    // the fastest of the repetitions
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.iterations > 0 && !r.error_occurred && r.run_type == Run::RT_Iteration)
            {
                const double t = r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
                const auto it = m_seconds.find(r.run_name.function_name);
                if (it == m_seconds.end() || t < it->second)
                    m_seconds[r.run_name.function_name] = t;
            }
        benchmark::ConsoleReporter::ReportRuns(runs);
    }

    // Whether every case that ran all three ways agrees on the area.
    bool PrintCases() const
    {
        bool agree = true;
        std::printf("\n");
        for (const auto& c : g_cases)
        {
            double t[3] = {0, 0, NAN};
            bool ran = true;
            const int ways = c->clipper ? 3 : 2;
            for (int way = 0; way < ways; ++way)
            {
                const auto it = m_seconds.find(c->name + "/" + kWays[way]);
                ran = ran && it != m_seconds.end();
                t[way] = ran ? it->second : 0;
            }
            if (!ran)
                continue;
            const bool ok = std::fabs(c->area[0] - c->area[1]) <= c->allowed &&
                            (!c->clipper || std::fabs(c->area[0] - c->area[2]) <= c->allowed);
            agree = agree && ok;
            const double* m = c->peak;
            std::printf("%-46s kernel %8.4f s  GEOS %8.4f s  Clipper %8.4f s  kernel/GEOS %6.2f  "
                        "kernel/Clipper %6.2f  peak %8.1f / %8.1f / %8.1f MB  kernel/GEOS %6.2f  "
                        "kernel/Clipper %6.2f  area %.4f / %.4f / %.4f  %s\n",
                        c->name.c_str(), t[0], t[1], t[2], t[1] > 0 ? t[0] / t[1] : NAN,
                        t[2] > 0 ? t[0] / t[2] : NAN, m[0], m[1], m[2], m[1] > 0 ? m[0] / m[1] : NAN,
                        m[2] > 0 ? m[0] / m[2] : NAN, c->area[0], c->area[1], c->area[2],
                        ok ? "agree" : "DIFFER");
        }
        return agree;
    }

private:
    std::map<std::string, double> m_seconds;
};

void freeCases()
{
    for (GeoRegion* r : g_regions)
        GeoRegionFree(r);
    for (std::vector<Shape>& shapes : g_shapes)
        freeShapes(shapes);
    GEOS_finish_r(g_geos);
}

} // namespace

int main(int argc, char** argv)
{
    GeoToleranceScope tolerances(1e-6, 10000); // the application's start-up setting
    g_geos = GEOS_init_r();
    size_t peakCase = 0;
    int peakWay = 0;
    const bool peakOf = argc == 2 && std::sscanf(argv[1], "--peak-of=%zu,%d", &peakCase, &peakWay) == 2;
    if (peakOf)
        g_only = peakCase;
    circlesAndRectangles(true);
    circlesAndRectangles(false);
    outlineMinusHoles();
    for (int side : {50, 100, 200})
        grid(side);
    for (int n : {1000, 10000, 100000, 1000000})
        for (double d : {5.0, -5.0})
            offsetCase(n, d);
    if (peakOf)
    {
        // a fresh process for one peak: nothing but the case's shapes on the heap yet
        const bool known = peakCase < g_cases.size() && peakWay >= 0 && peakWay < 3;
        const Case* c = known ? g_cases[peakCase].get() : nullptr;
        std::function<double()> way;
        if (c)
            way = c->peakWays[peakWay] ? c->peakWays[peakWay] : c->ways[peakWay];
        const double mb = way ? ownPeakMegabytes(way) : NAN;
        std::printf("%.6f\n", mb);
        std::fflush(stdout);
        freeCases();
        return std::isnan(mb) ? 1 : 0;
    }
    // five runs of each way, interleaved, unless the command line says otherwise
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5",
                interleaving = "--benchmark_enable_random_interleaving=true";
    const auto given = [&](const char* flag)
    {
        for (int i = 1; i < argc; ++i)
            if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
                return true;
        return false;
    };
    if (!given("--benchmark_repetitions"))
        args.push_back(repetitions.data());
    if (!given("--benchmark_enable_random_interleaving"))
        args.push_back(interleaving.data());
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    // the peaks before any run, each in a process of its own, of the ways that are to run
    const char* pattern = ".";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--benchmark_filter=", 19) == 0)
            pattern = argv[i] + 19;
    regex_t filter;
    const bool filtered = regcomp(&filter, pattern, REG_EXTENDED | REG_NOSUB) == 0;
    for (size_t i = 0; i < g_cases.size(); ++i)
        for (int way = 0; way < (g_cases[i]->clipper ? 3 : 2); ++way)
            if (!filtered ||
                regexec(&filter, (g_cases[i]->name + "/" + kWays[way]).c_str(), 0, nullptr, 0) == 0)
                g_cases[i]->peak[way] = freshPeakMegabytes(i, way);
    if (filtered)
        regfree(&filter);
    CaseReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool agree = reporter.PrintCases();
    benchmark::Shutdown();
    freeCases();
    return agree ? 0 : 1;
}
