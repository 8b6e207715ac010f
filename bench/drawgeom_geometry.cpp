// Drawing geometry beside its peers: region offsets beside Clipper's offset and GEOS's
// buffer, region unions (GEOS through the container, and the kernel) beside GEOS's unary
// union, the extrusion beside GLU tessellating the same contours alone, and the joining and
// ordering of many pieces. At the end a table prints each case's times, the ratios to the
// peers and the areas each side found.
#include "core/GeosContext.h"
#include "core/GeosGeometryArray.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/Polyline3D.h"
#include "drawgeom/Extrusion.h"
#include "drawgeom/GeosConversion.h"
#include "drawgeom/RegionLoops.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoLoop.h"
#include "geokernel/GeoRegion.h"
#include "geokernel/GeoRegionOffset.h"
#include "geokernel/GeoTolerance.h"
#include "platform/ui/MessageBox.h"

#include <GL/glu.h>
#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using Ring = std::vector<GeoPoint>;

// Puts n points at even angles, counter-clockwise, each at r changed by up to the noise fraction:
// r 100 with noise 0.02 gives distances from 98 to 102. The angle always advances, so for three
// points or more the outline does not cross itself. The first point is not repeated at the end.
Ring NoisyOutline(std::mt19937& rng, int n, double cx, double cy, double r, double noise)
{
    std::uniform_real_distribution<double> u(-noise, noise);
    Ring ring;
    for (int i = 0; i < n; ++i)
    {
        const double a = 2 * std::numbers::pi * i / n;
        const double rr = r * (1 + u(rng));
        ring.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    return ring;
}

// Counter-clockwise from the lower left corner, and like the other rings without a repeated
// closing point.
Ring Square(double x, double y, double s)
{
    return {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}};
}

// Adds the first point again at the end, since a Ring leaves its closing edge implied. The ring
// must have at least one point.
void ClosedPolyline(CCadObject* e, const Ring& r)
{
    e->BeginPolyline(r[0].x, r[0].y);
    for (size_t i = 1; i < r.size(); ++i)
        e->AppendPointFast(r[i].x, r[i].y);
    e->AppendPointFast(r[0].x, r[0].y);
}

// The outline has to go in first, because the holes are added to the region it creates.
// Orientation is normalised once at the end, when all loops are present, so callers may pass
// outline and holes in the same direction.
void MakeRegion(CCadObject* e, const Ring& outline, const std::vector<Ring>& holes = {})
{
    CCadObject c;
    ClosedPolyline(&c, outline);
    e->SetRegionFrom(c, FALSE, FALSE, FALSE);
    for (const Ring& h : holes)
    {
        CCadObject hc;
        ClosedPolyline(&hc, h);
        e->AddRegionHole(hc, FALSE, FALSE, FALSE);
    }
    e->NormalizeRegionOrientation();
}

// GEOS wants a ring whose last point equals its first, hence one extra point; the modulo brings
// index n back to point 0. The sequence passes to the linear ring and the ring to the polygon, so
// the caller has just the returned polygon to free.
GEOSGeometry* GeosPolygon(const Ring& ring)
{
    GEOSContextHandle_t ctx = GeosContext();
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, unsigned(ring.size() + 1), 2);
    for (size_t i = 0; i <= ring.size(); ++i)
        GEOSCoordSeq_setXY_r(ctx, seq, unsigned(i), ring[i % ring.size()].x, ring[i % ring.size()].y);
    return GEOSGeom_createPolygon_r(ctx, GEOSGeom_createLinearRing_r(ctx, seq), nullptr, 0);
}

double GeosArea(const GEOSGeometry* g)
{
    // Stays NAN for a null geometry, so a failed operation shows up in the table and cannot be
    // taken for an area of 0.
    double a = NAN;
    if (g)
        GEOSArea_r(GeosContext(), g, &a);
    return a;
}

// Clipper works on integers, so coordinates keep six decimals: 101.5 becomes 101500000. Lengths
// handed to Clipper are multiplied by this, and areas coming back are divided by its square.
constexpr double kClipperScale = 1e6;

ClipperLib::Path ClipperPath(const Ring& ring)
{
    ClipperLib::Path p;
    for (const GeoPoint& q : ring)
        p.emplace_back(ClipperLib::cInt(std::llround(q.x * kClipperScale)),
                       ClipperLib::cInt(std::llround(q.y * kClipperScale)));
    return p;
}

double TotalArea(const CGVKCurves& c)
{
    double a = 0;
    for (CCadObject* e : c)
        a += e->GetArea();
    return a;
}

// A case: our way and up to two peers, each returning the area (or a count) it made.
struct Case
{
    std::string name;
    // Runs parallel to run and result: index w means the same way in all three. The name also
    // forms part of the benchmark's name, by which the times are found again.
    std::vector<std::string> ways;
    // The first `ours` ways are this program's, the others its peers.
    size_t ours = 1;
    std::vector<std::function<double(benchmark::State&)>> run;
    std::vector<double> result;
};

// Owns the cases for the rest of the process, because the registered benchmarks keep plain
// pointers to them. Holding them by unique_ptr means that growth of the vector does not move a
// case.
std::vector<std::unique_ptr<Case>> g_cases;

// Registers one benchmark per way, named like "union/100/GEOS-unary". The case must have its ways
// and run functions filled in before it is handed over.
void AddCase(std::unique_ptr<Case> c, bool once)
{
    // A way that never runs, for instance because a filter left it out, keeps NAN as its result.
    c->result.assign(c->ways.size(), NAN);
    for (size_t w = 0; w < c->ways.size(); ++w)
    {
        // The case stays at this address when its unique_ptr is moved into g_cases below.
        Case* raw = c.get();
        auto* b = benchmark::RegisterBenchmark((c->name + "/" + c->ways[w]).c_str(),
                                               [raw, w](benchmark::State& state)
                                               {
                                                   double r = NAN;
                                                   for (auto _ : state)
                                                       r = raw->run[w](state);
                                                   // Holds the value of the last iteration. The library
                                                   // may call the function several times while it looks
                                                   // for an iteration count, and each call overwrites
                                                   // the one before.
                                                   raw->result[w] = r;
                                               });
        b->Unit(benchmark::kMillisecond);
        // Slow cases run a single iteration. The library then adds "/iterations:1" to the name,
        // which the reporter has to strip again.
        if (once)
            b->Iterations(1);
    }
    g_cases.push_back(std::move(c));
}

// ---- region offsets ----
void OffsetCases(int n, double d)
{
    // Static because the functions registered here run only after this one has returned, when main
    // starts the benchmarks.
    static std::vector<std::unique_ptr<CCadObject>> keep;
    static std::deque<Ring> rings; // a deque: the cases keep pointers to its elements
    // Seeded with n alone, so the outward and the inward case of one size offset the same outline.
    std::mt19937 rng(n);
    rings.push_back(NoisyOutline(rng, n, 0, 0, 100, 0.02));
    const Ring* ring = &rings.back();
    keep.push_back(std::make_unique<CCadObject>());
    CCadObject* region = keep.back().get();
    MakeRegion(region, *ring);
    auto c = std::make_unique<Case>();
    c->name = "offset/" + std::to_string(n) + "/" + (d > 0 ? "out" : "in");
    c->ways = {"OffsetRegionInto", "all-retries", "Clipper", "GEOS"};
    c->ours = 2;
    c->run.push_back(
        [region, d](benchmark::State&)
        {
            CGVKCurves out;
            region->OffsetRegionInto(&out, d, FALSE);
            return TotalArea(out);
        });
    // Every tolerance of the retry table, as a region offset that never passes the test runs.
    c->run.push_back(
        [region, d](benchmark::State&)
        {
            double area = NAN;
            GeoToleranceScope scope(1e-7, 10.0);
            // Converted once and used for all six tolerances, then freed after the loop.
            GeoRegion* source = KernelRegionOf(*region);
            for (double t : {1e-6, 1e-7, 1e-8, 1e-9, 1e-5, 1e-4})
            {
                GeoSetTolerance(t);
                GeoList* result = GeoRegionOffset(source, d, nullptr, nullptr);
                // Starts again for each tolerance, so the area returned is the one found with the
                // last, 1e-4. A null result counts as 0.
                area = 0;
                for (GeoListNode* r = result ? result->first : nullptr; r; r = r->next)
                    area += GeoRegionArea(static_cast<GeoRegion*>(r->data)->loops);
                GeoRegionListFree(result);
            }
            GeoRegionFree(source);
            return area;
        });
    c->run.push_back(
        [ring, d](benchmark::State&)
        {
            // The arc tolerance is 1e-4 drawing units, which is 100 in Clipper's integers. The
            // miter limit of 2.0 plays no part with round joins.
            ClipperLib::ClipperOffset offset(2.0, 1e-4 * kClipperScale);
            offset.AddPath(ClipperPath(*ring), ClipperLib::jtRound, ClipperLib::etClosedPolygon);
            ClipperLib::Paths out;
            offset.Execute(out, d * kClipperScale);
            double a = 0;
            // Clipper's areas are signed, with holes turning the other way from outlines, so the
            // plain sum is the net area.
            for (const auto& p : out)
                a += ClipperLib::Area(p);
            return a / (kClipperScale * kClipperScale);
        });
    c->run.push_back(
        [ring, d](benchmark::State&)
        {
            CGeosGeometryPtr poly(GeosPolygon(*ring));
            // The 16 is the number of segments GEOS uses for a quarter circle at round corners.
            CGeosGeometryPtr b(GEOSBuffer_r(GeosContext(), poly.Get(), d, 16));
            return GeosArea(b.Get());
        });
    AddCase(std::move(c), n > 1000);
}

// ---- unions ----
void UnionCases(int n)
{
    // Both containers outlive this call for the benchmarks. The deque keeps the address of each
    // ring set valid when a later call adds another.
    static std::vector<std::unique_ptr<CGVKCurves>> sets;
    static std::deque<std::vector<Ring>> ringSets;
    std::mt19937 rng(7 * n);
    // The side grows with the square root of n, so the density stays the same: 100 shapes share a
    // square of side 90, or 81 square units each. A shape of radius 6 covers about 113, so many of
    // them overlap at every size.
    const double side = std::sqrt(static_cast<double>(n)) * 9;
    std::uniform_real_distribution<double> pos(0, side);
    ringSets.emplace_back();
    sets.push_back(std::make_unique<CGVKCurves>());
    CGVKCurves* set = sets.back().get();
    std::vector<Ring>* rings = &ringSets.back();
    for (int i = 0; i < n; ++i)
    {
        // The ring is kept as well as the region made from it, so GEOS unites the same
        // coordinates.
        rings->push_back(NoisyOutline(rng, 24, pos(rng), pos(rng), 6, 0.2));
        MakeRegion(set->AddNew(), rings->back());
    }
    auto c = std::make_unique<Case>();
    c->name = "union/" + std::to_string(n);
    c->ways = {"UnionGeometries", "UniteRegions", "GEOS-unary"};
    c->ours = 2;
    c->run.push_back(
        [set](benchmark::State&)
        {
            CGVKCurves out;
            out.UnionRegions(set, FALSE);
            return TotalArea(out);
        });
    c->run.push_back(
        [set](benchmark::State&)
        {
            CGVKCurves out;
            out.UniteRegions(set);
            return TotalArea(out);
        });
    c->run.push_back(
        [rings](benchmark::State&)
        {
            // The GEOS polygons are made inside the timed part, while the regions for the other
            // two ways were made beforehand.
            std::vector<GEOSGeometry*> parts;
            for (const Ring& r : *rings)
                parts.push_back(GeosPolygon(r));
            // The collection takes over the polygons, so they are not freed one by one; the vector
            // keeps just the array of pointers.
            CGeosGeometryPtr all(GEOSGeom_createCollection_r(GeosContext(), GEOS_MULTIPOLYGON, parts.data(),
                                                             unsigned(parts.size())));
            CGeosGeometryPtr u(GEOSUnaryUnion_r(GeosContext(), all.Get()));
            return GeosArea(u.Get());
        });
    AddCase(std::move(c), n >= 500);
}

// ---- extrusion ----
struct GluState
{
    int primitives = 0;
    // GLU holds on to the address of each combined vertex until the polygon ends. A deque does not
    // move its elements when more are added at the end.
    std::deque<std::array<double, 3>> combined;
};

void TessBegin(GLenum, void* data)
{
    ++static_cast<GluState*>(data)->primitives;
}
// Vertices and ends are ignored, so the time is that of the tessellation and not of storing its
// output.
void TessVertex(void*, void*) {}
void TessEnd(void*) {}
void TessError(GLenum, void*) {}
// Called where GLU needs a vertex that was not supplied, such as at a crossing. It must hand back
// storage through out; just the position is kept, so the neighbours and weights are not used.
void TessCombine(GLdouble c[3], void* [4], GLfloat[4], void** out, void* data)
{
    auto* s = static_cast<GluState*>(data);
    s->combined.push_back({c[0], c[1], c[2]});
    *out = s->combined.back().data();
}

// Call this once only: the benchmark functions read the three statics directly, and a second call
// would replace the region and outline under the first case and add to its holes.
void ExtrusionCase(int n, int holes)
{
    static std::unique_ptr<CCadObject> region;
    static Ring outline;
    static std::vector<Ring> holeRings;
    std::mt19937 rng(n);
    outline = NoisyOutline(rng, n, 0, 0, 100, 0.02);
    // Arranges the holes in a square grid. For 100 holes there are 10 to a side and 10 units
    // apart, so hole 37 is in column 7 of row 3 with its corner at (20, -20). The farthest corner
    // is about 71 from the centre, well inside the outline's smallest radius of 98.
    const int perSide = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(holes))));
    for (int i = 0; i < holes; ++i)
        holeRings.push_back(
            Square(-50 + 100.0 * (i % perSide) / perSide, -50 + 100.0 * (i / perSide) / perSide, 3));
    region = std::make_unique<CCadObject>();
    MakeRegion(region.get(), outline, holeRings);
    auto c = std::make_unique<Case>();
    c->name = "extrude/" + std::to_string(n) + "+" + std::to_string(holes) + "holes";
    c->ways = {"ExtrudeToTriangles", "GLU-alone"};
    c->run.push_back(
        [](benchmark::State&)
        {
            CPolylineList3D list;
            CExtrusionParams p;
            p.target = &list;
            p.thickness = 3;
            region->ExtrudeToTriangles(p);
            // A count of the list's entries, not an area.
            return static_cast<double>(list.GetSize());
        });
    c->run.push_back(
        [](benchmark::State&)
        {
            // both caps, as the extrusion tessellates them
            GluState state;
            for (int cap = 0; cap < 2; ++cap)
            {
                GLUtesselator* tess = gluNewTess();
                gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&TessBegin));
                gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&TessVertex));
                gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(&TessEnd));
                gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&TessError));
                gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&TessCombine));
                // Fills where the winding is above zero. The outline counts +1, and a hole given
                // in reverse adds -1, which leaves 0 inside it.
                gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_POSITIVE);
                std::vector<std::array<double, 3>> v;
                // GLU keeps pointers to these coordinates until the polygon ends, so the vector
                // must not reallocate while it is filled. The 4 is the corner count of a square
                // hole: 10000 points and 100 holes need room for 10400.
                v.reserve(outline.size() + 4 * holeRings.size());
                gluTessBeginPolygon(tess, &state);
                gluTessBeginContour(tess);
                for (const GeoPoint& q : outline)
                {
                    v.push_back({q.x, q.y, 0});
                    gluTessVertex(tess, v.back().data(), v.back().data());
                }
                gluTessEndContour(tess);
                for (const Ring& h : holeRings)
                {
                    gluTessBeginContour(tess);
                    // Square returns its corners counter-clockwise; walking them backwards gives
                    // the clockwise turn the winding rule needs for a hole.
                    for (auto it = h.rbegin(); it != h.rend(); ++it)
                    {
                        v.push_back({it->x, it->y, 0});
                        gluTessVertex(tess, v.back().data(), v.back().data());
                    }
                    gluTessEndContour(tess);
                }
                gluTessEndPolygon(tess);
                gluDeleteTess(tess);
            }
            // Counts the primitives begun over both caps. One fan or strip may hold many
            // triangles, so this is not a triangle count.
            return static_cast<double>(state.primitives);
        });
    AddCase(std::move(c), false);
}

// ---- joining and ordering (no peer) ----
void JoinCases(int pieces)
{
    auto c = std::make_unique<Case>();
    c->name = "join/" + std::to_string(pieces);
    c->ways = {"JoinCurves", "SortCurvesByArea"};
    c->ours = 2;
    c->run.push_back(
        [pieces](benchmark::State& state)
        {
            // Joining changes the set, so each iteration needs a new one, and building it is kept
            // out of the time.
            state.PauseTiming();
            CGVKCurves set;
            // loops of ten lines each, side by side
            for (int loop = 0; loop < pieces / 10; ++loop)
            {
                // Lays out 100 loops to a row, 30 apart. With a radius of 10 there is a gap of at
                // least 10 between neighbours, so pieces meet only within their own loop.
                const double cx = (loop % 100) * 30, cy = (loop / 100) * 30;
                for (int k = 0; k < 10; ++k)
                {
                    const double a0 = 2 * std::numbers::pi * k / 10, a1 = 2 * std::numbers::pi * (k + 1) / 10;
                    set.AddNew()->SetLine(VERTEX{cx + 10 * std::cos(a0), cy + 10 * std::sin(a0), 1, 0, 0},
                                          VERTEX{cx + 10 * std::cos(a1), cy + 10 * std::sin(a1), 1, 0, 0},
                                          CAD_OBJ_LINE);
                }
            }
            state.ResumeTiming();
            set.JoinCurves(0.5);
            // With every loop joined into one curve, 10000 pieces would give 1000.
            return static_cast<double>(set.GetSize());
        });
    c->run.push_back(
        [pieces](benchmark::State& state)
        {
            state.PauseTiming();
            CGVKCurves set;
            std::mt19937 rng(pieces);
            std::uniform_real_distribution<double> side(1, 50);
            // All squares start at the same corner and differ only in their random side, so the
            // areas reach the sort in no order.
            for (int i = 0; i < pieces; ++i)
                ClosedPolyline(set.AddNew(), Square(0, 0, side(rng)));
            state.ResumeTiming();
            set.SortCurvesByArea(FALSE);
            // The area at one end of the sorted order; the set must not be empty.
            return set.GetAt(0)->GetArea();
        });
    AddCase(std::move(c), true);
}

// Keeps the processor time of every run (the machine may be shared), then prints the cases.
class CaseReporter : public benchmark::ConsoleReporter
{
public:
    // Colour is used only when the output is a terminal, so redirected output has no colour codes
    // in it.
    CaseReporter() : benchmark::ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.iterations > 0 && !r.error_occurred)
            {
                std::string name = r.benchmark_name();
                // Cuts the suffix that a fixed iteration count adds, so that the name matches the
                // case and way names PrintCases looks up.
                if (const size_t at = name.find("/iterations:"); at != std::string::npos)
                    name.erase(at);
                // The adjusted time is per iteration and in the run's own unit. Dividing by that
                // unit's multiplier gives seconds: 250 ms becomes 0.25.
                m_seconds[name] = r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            }
        benchmark::ConsoleReporter::ReportRuns(runs);
    }
    // Call it after the benchmarks have run, as it combines the times kept by ReportRuns with the
    // results the cases stored. A way without a time is printed as nan, and so are its ratios.
    void PrintCases() const
    {
        std::printf("\n");
        for (const auto& c : g_cases)
        {
            std::vector<double> t;
            for (const std::string& w : c->ways)
            {
                const auto it = m_seconds.find(c->name + "/" + w);
                t.push_back(it == m_seconds.end() ? NAN : it->second);
            }
            std::printf("%-28s", c->name.c_str());
            for (size_t w = 0; w < t.size(); ++w)
                std::printf("  %s %.4f s", c->ways[w].c_str(), t[w]);
            // Each of our ways is divided by each peer, so a value below 1 means ours took less
            // time. The offsets give four ratios; the joining case has no peers and gives none.
            for (size_t o = 0; o < c->ours; ++o)
                for (size_t w = c->ours; w < t.size(); ++w)
                    std::printf("  %s/%s %.2f", c->ways[o].c_str(), c->ways[w].c_str(), t[o] / t[w]);
            std::printf("  results");
            for (double r : c->result)
                std::printf(" %.4f", r);
            std::printf("\n");
        }
    }

private:
    std::map<std::string, double> m_seconds;
};
} // namespace

int main(int argc, char** argv)
{
    GeoToleranceScope tolerances(1e-6, 10000); // the application's start-up setting
    g_Opzioni.m_dTollUnits = 0.02;
    // The GEOS set-up comes before the cases, because they build their regions while being
    // registered and not when they run.
    InstallGeosContext();
    InstallGeosEntityGeometryBuilder();
    // Answers every message box with OK at once, so that none waits for a user during a run.
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    for (double d : {1.0, -1.0})
        OffsetCases(10000, d);
    for (int n : {100, 500, 2000})
        UnionCases(n);
    ExtrusionCase(10000, 100);
    JoinCases(10000);
    // The flags are read after registration, so a filter limits what is run but the geometry of
    // all cases is still built.
    benchmark::Initialize(&argc, argv);
    CaseReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintCases();
    benchmark::Shutdown();
    return 0;
}
