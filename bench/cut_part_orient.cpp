// The turn search of a cut part (1801 turns of a 200-vertex outline, keeping the smallest
// height) beside GEOS doing the same turns as coordinate transforms and envelopes alone.
#include "drawing_pairs.h"

#include "core/GeosContext.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "project/CutPart.h"

#include <geos_c.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace
{
constexpr int kVertices = 200;
constexpr double kHalfPi = 1.570796326794897;
// A tenth of a degree in radians. From -90 to +90 degrees that makes 1800 steps and so 1801 turns.
constexpr double kStep = 0.0017453292519943296;

// A wavy outline of 200 vertices, about 300 x 80 mm.
std::vector<GeoPoint> Outline()
{
    std::vector<GeoPoint> pts;
    for (int i = 0; i < kVertices; ++i)
    {
        const double a = 2 * std::numbers::pi * i / kVertices;
        // The radius factor swings between 0.92 and 1.08 in seven waves around the centre (150,
        // 40). Vertex 0 lies at (300, 40).
        const double r = 1 + 0.08 * std::sin(7 * a);
        pts.push_back({150 + 150 * r * std::cos(a), 40 + 40 * r * std::sin(a)});
    }
    return pts;
}

void MakePart(CCutPart* part)
{
    const std::vector<GeoPoint> pts = Outline();
    CCadObject outline;
    outline.BeginPolyline(pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i)
        outline.AppendPoint(pts[i].x, pts[i].y);
    // Repeats the first vertex to close the ring before the region is made from it.
    outline.AppendPoint(pts[0].x, pts[0].y);
    part->CurvesOriginal.AddNew()->SetRegionFrom(outline, FALSE, FALSE, FALSE);
}

void OrientOurs(benchmark::State& state)
{
    InstallGeosContext();
    CCutPart part;
    MakePart(&part);
    for (auto _ : state)
    {
        // Set on every pass, so each call runs in mode 2 whatever the previous call left behind.
        part.OrientMode = 2;
        benchmark::DoNotOptimize(part.Orient());
    }
    state.counters["angle"] = part.OrientAngle;
}

struct Turn
{
    // The turn's centre, cosine and sine. They are worked out once per turn and not once per
    // vertex.
    double cx, cy, c, s;
};

int Rotate(double* x, double* y, void* data)
{
    const Turn* t = static_cast<const Turn*>(data);
    // Both offsets are taken before either coordinate is overwritten, since the new y also needs
    // the old x. With c = 0 and s = 1 about the origin, (1, 0) becomes (0, 1).
    const double dx = *x - t->cx, dy = *y - t->cy;
    *x = t->cx + dx * t->c - dy * t->s;
    *y = t->cy + dx * t->s + dy * t->c;
    // A nonzero result tells GEOS that the point was transformed; 0 would make the whole transform
    // fail.
    return 1;
}

void OrientPeer(benchmark::State& state)
{
    InstallGeosContext();
    GEOSContextHandle_t ctx = GeosContext();
    const std::vector<GeoPoint> pts = Outline();
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, kVertices + 1, 2);
    // GEOS needs a closed ring, so there are 201 coordinates and index 200 wraps round to vertex
    // 0.
    for (int i = 0; i <= kVertices; ++i)
        GEOSCoordSeq_setXY_r(ctx, seq, i, pts[i % kVertices].x, pts[i % kVertices].y);
    // The ring takes over the sequence and the polygon takes over the ring, so only the polygon
    // has to be released.
    CGeosGeometryPtr poly(GEOSGeom_createPolygon_r(ctx, GEOSGeom_createLinearRing_r(ctx, seq), nullptr, 0));
    double best = 0, bestAngle = 0;
    for (auto _ : state)
    {
        double x0, x1, y0, y1;
        GEOSGeom_getXMin_r(ctx, poly.Get(), &x0);
        GEOSGeom_getXMax_r(ctx, poly.Get(), &x1);
        GEOSGeom_getYMin_r(ctx, poly.Get(), &y0);
        GEOSGeom_getYMax_r(ctx, poly.Get(), &y1);
        // The centre of the extents serves as pivot. The choice does not affect the result,
        // because moving the pivot only shifts the turned shape and leaves its height alone.
        Turn t{(x0 + x1) / 2, (y0 + y1) / 2, 1, 0};
        best = 1e30;
        // The small slack keeps the last turn, at +90 degrees, from being lost to rounding built
        // up over 1800 additions. It is far below one step, so it adds no extra turn.
        for (double b = -kHalfPi; b <= kHalfPi + 1e-7; b += kStep)
        {
            t.c = std::cos(b);
            t.s = std::sin(b);
            // Each turn starts from the unturned polygon, so rounding does not build up from one
            // turn to the next.
            CGeosGeometryPtr turned(GEOSGeom_transformXY_r(ctx, poly.Get(), Rotate, &t));
            CGeosGeometryPtr box(GEOSEnvelope_r(ctx, turned.Get()));
            double lo, hi;
            GEOSGeom_getYMin_r(ctx, box.Get(), &lo);
            GEOSGeom_getYMax_r(ctx, box.Get(), &hi);
            // The strict comparison keeps the earliest of several equal heights.
            if (hi - lo < best)
            {
                best = hi - lo;
                bestAngle = b;
            }
        }
        benchmark::DoNotOptimize(bestAngle);
    }
    state.counters["angle"] = bestAngle;
}
} // namespace

BENCHMARK(OrientOurs)->Name("Orient mode 2, 200 vertices, 1801 turns/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(OrientPeer)->Name("Orient mode 2, 200 vertices, 1801 turns/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return drawing_bench::RunPairs(argc, argv);
}
