// The toolpath work users wait for, each beside a peer doing the part of the same job it
// cannot avoid:
// - the first generation of profiling with bridges for 100 nested parts, beside GEOS
//   buffering the same regions (target at most 2x);
// - a repaint's generation scan with nothing missing (target at most 1 ms per 100 parts);
// - area clearance of a 500 x 300 region with 20 holes at step over 1, beside GEOS making
//   the offsets it needs (target at most 3x);
// - molding 1 M path points into 500 000 cells, beside a plain loop stamping a disc at
//   every point (target at most 1.5x).
#include "core/MaterialBlock.h"
#include "core/ScopedTolerance.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"
#include "toolpaths/CadObjectCam.h"
#include "toolpaths/SimulationPath.h"
#include "toolpaths/Tool.h"
#include "toolpaths/Toolpath.h"

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Milliseconds per iteration under the benchmark's name. Reporter fills it during the run and main
// reads it afterwards through Ratio.
std::map<std::string, double> g_ms;

using Ring = std::vector<std::pair<double, double>>;

// Four corners without repeating the first; SetPolyline and Geos::Ring close the ring themselves.
// With ccw false the order is reversed, which is how the holes are made to run against their
// outline.
Ring Rect(double x, double y, double w, double h, bool ccw)
{
    Ring r = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    if (!ccw)
        r = Ring(r.rbegin(), r.rend());
    return r;
}

// Needs at least one point. The first is appended again at the end, so a rectangle becomes five
// points.
void SetPolyline(CCadObject* o, const Ring& r)
{
    o->BeginPolyline(r[0].first, r[0].second);
    for (size_t i = 1; i < r.size(); ++i)
        o->AppendPoint(r[i].first, r[i].second);
    o->AppendPoint(r[0].first, r[0].second);
}

// Builds the outline and holes as local polylines and turns them into one region inside c. The
// returned pointer belongs to an object made by c.AddNew, and callers use it to reach the object's
// id and cam attributes.
CCadObject* AddRegion(CGVKCurves& c, const Ring& outline, const std::vector<Ring>& holes)
{
    CCadObject contour;
    SetPolyline(&contour, outline);
    CCadObject* r = c.AddNew();
    r->SetRegionFrom(contour, FALSE, FALSE, FALSE);
    for (const Ring& h : holes)
    {
        CCadObject hole;
        SetPolyline(&hole, h);
        r->AddRegionHole(hole, FALSE, FALSE, FALSE);
    }
    // Has to come before the return, since NestedParts goes straight on to r->cam->Bridges.
    r->GetCamAttributes(TRUE);
    return r;
}

// d is the full width: the GEOS and disc peers work with half of it, 1.5 for a tool of 3 and 3 for
// a tool of 6.
CTool SlotDrill(double d, double stepOver)
{
    CTool t;
    t.Tipo = TOOL_SLOT_DRILL;
    t.DD_par_mm = d;
    t.StepDown_mm = 2;
    t.StepOver_mm = stepOver;
    return t;
}

// GEOS polygons of the same rings.
struct Geos
{
    // Every geometry made through this context has to be destroyed before the struct is, because
    // the destructor finishes the context. The benchmarks free their polygons while g is still in
    // scope.
    GEOSContextHandle_t ctx = GEOS_init_r();
    ~Geos() { GEOS_finish_r(ctx); }
    // The member's name hides the Ring alias inside this struct, hence ::Ring in the parameters.
    GEOSGeometry* Ring(const ::Ring& r)
    {
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(ctx, static_cast<unsigned>(r.size() + 1), 2);
        // Runs one past the end, and the modulo brings back point 0: four corners give five
        // coordinates. GEOS refuses a linear ring that is not closed.
        for (size_t i = 0; i <= r.size(); ++i)
            GEOSCoordSeq_setXY_r(ctx, s, static_cast<unsigned>(i), r[i % r.size()].first,
                                 r[i % r.size()].second);
        // The ring takes over the coordinate sequence, so s must not be destroyed here.
        return GEOSGeom_createLinearRing_r(ctx, s);
    }
    GEOSGeometry* Polygon(const ::Ring& outline, const std::vector<::Ring>& holes)
    {
        std::vector<GEOSGeometry*> inner;
        for (const ::Ring& h : holes)
            inner.push_back(Ring(h));
        // The polygon takes ownership of the shell and the holes, so destroying it frees them too.
        // The inner array itself is only read during the call.
        return GEOSGeom_createPolygon_r(ctx, Ring(outline), inner.data(),
                                        static_cast<unsigned>(inner.size()));
    }
};

// 100 parts of 80 x 60 with a hole, two bridges each, in a grid.
struct NestedParts
{
    CCamDrawing cam;
    std::vector<std::pair<Ring, std::vector<Ring>>> shapes;
    NestedParts()
    {
        // Comes first, because AddRegion below adds to the curves that GetCurves returns.
        cam.SetCurves("", nullptr);
        CToolpath* t = cam.toolpaths.AddNew();
        t->Type = TOOLPATH_PROFILING;
        t->MainTool = SlotDrill(3, 1);
        t->FinalDepth = 4;
        t->Tolerance = 0.02;
        t->PreDrill = 1;
        for (int i = 0; i < 100; ++i)
        {
            // Part 23, for example, stands at column 3, row 2: x = 300, y = 160. The pitch of 100
            // x 80 leaves 20 between neighbours both ways.
            const double x = (i % 10) * 100.0, y = (i / 10) * 80.0;
            shapes.push_back({Rect(x, y, 80, 60, true), {Rect(x + 20, y + 15, 30, 25, false)}});
            CCadObject* r = AddRegion(*cam.GetCurves(), shapes.back().first, shapes.back().second);
            // One bridge sits at the middle of the width 2 below the bottom edge, the other 2
            // above the top edge, which is at y + 60.
            r->cam->Bridges.AddBridge(MakeVertex(x + 40, y - 2), 4, -1, 1);
            r->cam->Bridges.AddBridge(MakeVertex(x + 40, y + 62), 4, -1, 1);
            // The toolpath refers to its parts by id, so a region must exist before it can be
            // listed.
            t->ObjectIds.push_back(r->id);
        }
    }
};

void BM_ProfilingWithBridges(benchmark::State& state)
{
    // The same 0.02 that NestedParts sets as the toolpath's Tolerance.
    CScopedTolerance toll(0.02);
    NestedParts parts;
    // TRUE makes the toolpaths anew in each iteration; the repaint benchmark passes FALSE to
    // measure the scan alone.
    for (auto _ : state)
        parts.cam.GenerateToolpaths(TRUE);
}

void BM_GeosBufferOfTheRegions(benchmark::State& state)
{
    NestedParts parts;
    Geos g;
    // The polygons are made before the loop, so only the buffering and the freeing of its results
    // are timed.
    std::vector<GEOSGeometry*> polygons;
    for (const auto& [outline, holes] : parts.shapes)
        polygons.push_back(g.Polygon(outline, holes));
    // A distance of 1.502 is just over half the tool's 3 mm. Each result is destroyed at once, so
    // memory does not grow with the iterations.
    for (auto _ : state)
        for (GEOSGeometry* p : polygons)
            GEOSGeom_destroy_r(g.ctx, GEOSBuffer_r(g.ctx, p, 1.502, 8));
    for (GEOSGeometry* p : polygons)
        GEOSGeom_destroy_r(g.ctx, p);
}

void BM_RepaintNothingMissing(benchmark::State& state)
{
    CScopedTolerance toll(0.02);
    NestedParts parts;
    // This call generates everything outside the timing and leaves the loop with nothing missing.
    parts.cam.GenerateToolpaths(FALSE);
    for (auto _ : state)
        parts.cam.GenerateToolpaths(FALSE);
}

// 500 x 300 with 20 holes of 20 x 20 in a 5 x 4 grid.
struct Plate
{
    CCamDrawing cam;
    Ring outline = Rect(0, 0, 500, 300, true);
    std::vector<Ring> holes;
    CToolpath* t;
    // The benchmarks pass 0 for raster and 1 for rings. outline has its value before this body
    // runs, and holes is filled before AddRegion reads it.
    explicit Plate(int strategy)
    {
        cam.SetCurves("", nullptr);
        // Hole 7 is at column 2, row 1: x = 230, y = 105. The last one ends at 440, 255, well
        // inside the plate.
        for (int i = 0; i < 20; ++i)
            holes.push_back(Rect(40 + (i % 5) * 95.0, 40 + (i / 5) * 65.0, 20, 20, false));
        CCadObject* r = AddRegion(*cam.GetCurves(), outline, holes);
        t = cam.toolpaths.AddNew();
        t->Type = TOOLPATH_AREA_CLEARANCE;
        t->ClearanceStrategy = strategy;
        t->MainTool = SlotDrill(6, 1);
        t->FinalDepth = 2;
        t->ObjectIds.push_back(r->id);
    }
};

void BM_AreaClearanceRaster(benchmark::State& state)
{
    CScopedTolerance toll(0.02);
    Plate plate(0);
    for (auto _ : state)
        plate.cam.GenerateToolpaths(TRUE);
}

void BM_GeosRasterOffsets(benchmark::State& state)
{
    Plate plate(0);
    Geos g;
    // Only the plate's rings are used here; its toolpath is never generated. The two negative
    // distances shrink the outline and widen the holes: 3 is half the 6 mm tool, and 4 lies one
    // step over further in.
    GEOSGeometry* p = g.Polygon(plate.outline, plate.holes);
    // The boundary of the lines and the finishing contour.
    for (auto _ : state)
        for (double d : {-4.0, -3.0})
            GEOSGeom_destroy_r(g.ctx, GEOSBuffer_r(g.ctx, p, d, 8));
    GEOSGeom_destroy_r(g.ctx, p);
}

void BM_AreaClearanceRings(benchmark::State& state)
{
    CScopedTolerance toll(0.02);
    Plate plate(1);
    for (auto _ : state)
        plate.cam.GenerateToolpaths(TRUE);
}

void BM_GeosRingOffsets(benchmark::State& state)
{
    Plate plate(1);
    Geos g;
    GEOSGeometry* p = g.Polygon(plate.outline, plate.holes);
    // One buffer a ring, until nothing is left.
    for (auto _ : state)
        for (double d = 3;; d += 1)
        {
            // Measured from the original polygon each time, at 3, 4, 5 and so on, the spacing
            // being the step over of 1. Nothing can be left at 150, half the plate's height, so
            // the loop ends by then.
            GEOSGeometry* b = GEOSBuffer_r(g.ctx, p, -d, 8);
            const bool empty = GEOSisEmpty_r(g.ctx, b) == 1;
            // Freed before the test, so the last, empty result is released as well.
            GEOSGeom_destroy_r(g.ctx, b);
            if (empty)
                break;
        }
    GEOSGeom_destroy_r(g.ctx, p);
}

// 1000 feed lines of 1000 across a block of 1000 x 500 cells: 1 M points at the cell step.
struct Molding
{
    CGVKCurves moves;
    CRectD rect;
    Molding()
    {
        rect.SetRect(0, 0, 1000, 500);
        for (int i = 0; i < 1000; ++i)
        {
            CCadObject* line = moves.AddNew();
            // The lines lie 0.5 apart, from y = 0 to 499.5, so neighbouring cuts of the 6 mm tool
            // overlap heavily.
            const double y = 0.5 * i;
            // Ends just short of 1000, the right edge of the rectangle.
            line->SetLineSegment(0, y, 999.999, y);
            line->type = CAD_OBJ_LINE;
            line->SetMoveZ(15, 15, 0, 0);
            line->lineweight = 1;
        }
    }
};

void BM_MoldMaterialBlock(benchmark::State& state)
{
    Molding m;
    const CTool tool = SlotDrill(6, 1);
    for (auto _ : state)
    {
        // A new block for each iteration: molding lowers the heights, so a used block would give
        // the next pass less to change. Its set-up is timed, as the filling of the vector is in
        // the peer.
        CMaterialBlock block;
        block.Init(m.rect, 20, 1);
        MoldMaterialBlock(&m.moves, &block, tool, "");
        benchmark::DoNotOptimize(block.Heights.data());
    }
}

// Does the least the job needs: the same 1 M points, a disc of radius 3 for the 6 mm tool, and the
// same heights, 20 before and 15 after.
void BM_PlainDiscStamping(benchmark::State& state)
{
    const double r = 3;
    for (auto _ : state)
    {
        std::vector<float> heights(1000 * 500, 20.0f);
        for (int i = 0; i < 1000; ++i)
        {
            const double y = 0.5 * i;
            for (int k = 0; k < 1000; ++k)
            {
                const double x = k;
                // Adding 0.5 and truncating rounds to the nearest cell, which holds because x and
                // y are not negative. At y = 499.5 the row becomes 500, outside the grid, and only
                // the rows below it are stamped.
                const int c0 = static_cast<int>(x + 0.5), r0 = static_cast<int>(y + 0.5);
                for (int dr = -3; dr <= 3; ++dr)
                    for (int dc = -3; dc <= 3; ++dc)
                    {
                        const int c = c0 + dc, row = r0 + dr;
                        // Must stay ahead of the indexing below: discs at the border reach past
                        // the array.
                        if (c < 0 || row < 0 || c >= 1000 || row >= 500)
                            continue;
                        // The distance is taken from the true point and not from the rounded cell,
                        // so at y = 2.5 rows 0 to 5 can be reached and row 6 is left out.
                        if ((c - x) * (c - x) + (row - y) * (row - y) > r * r)
                            continue;
                        float& h = heights[static_cast<size_t>(row) * 1000 + static_cast<size_t>(c)];
                        // Keeping the minimum means overlapping discs never raise a cell.
                        h = std::min(h, 15.0f);
                    }
            }
        }
        benchmark::DoNotOptimize(heights.data());
    }
}

// No Name() is given here, so the rows are reported under the function names. The strings in main
// must match them exactly, or Ratio reads 0.
BENCHMARK(BM_ProfilingWithBridges)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeosBufferOfTheRegions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintNothingMissing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AreaClearanceRaster)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeosRasterOffsets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AreaClearanceRings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeosRingOffsets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoldMaterialBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainDiscStamping)->Unit(benchmark::kMillisecond);

class Reporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            g_ms[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
};

// Divides ours by the peer's time, and gives 0 when the peer has no time, as when a filter left it
// out. The target is only printed beside the ratio; missing it does not fail the run.
void Ratio(const char* what, const char* ours, const char* peer, double target)
{
    const double a = g_ms[ours], b = g_ms[peer];
    std::printf("%-34s ours %9.2f ms   peer %9.2f ms   ratio %6.2f (target %.1f)\n", what, a, b,
                b > 0 ? a / b : 0.0, target);
}
} // namespace

int main(int argc, char** argv)
{
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
    Ratio("profiling with bridges, 100 parts", "BM_ProfilingWithBridges", "BM_GeosBufferOfTheRegions", 2);
    Ratio("area clearance, raster", "BM_AreaClearanceRaster", "BM_GeosRasterOffsets", 3);
    Ratio("area clearance, rings", "BM_AreaClearanceRings", "BM_GeosRingOffsets", 3);
    Ratio("molding 1 M points", "BM_MoldMaterialBlock", "BM_PlainDiscStamping", 1.5);
    // The repaint has no peer, so its time is set directly against the target. NestedParts has
    // exactly 100 parts, and no scaling is needed.
    std::printf("%-34s %9.3f ms per 100 parts (target 1)\n", "repaint with nothing missing",
                g_ms["BM_RepaintNothingMissing"]);
    return 0;
}
