// GEOS as the peer of the generated passes, on seeded random regions with holes: every
// profiling pass lies at its offset from the region, and the tool's discs along the area
// clearance paths stay inside the region less the allowance and leave only cusps.
#include "ToolpathFixture.h"

#include "core/ScopedTolerance.h"

#include <geos_c.h>
#include <gtest/gtest.h>

#include <numbers>
#include <random>

using namespace tpfixture;

namespace
{
// Holds one GEOS context and builds geometries in it. Whoever receives a geometry must Free it
// while this object lives, unless it is handed to Polygon or Collection, which take over their
// parts.
class Geos
{
public:
    Geos() : ctx(GEOS_init_r()) {}
    ~Geos() { GEOS_finish_r(ctx); }
    GEOSContextHandle_t ctx;

    GEOSCoordSequence* Sequence(const std::vector<VERTEX>& points, bool close)
    {
        const unsigned n = static_cast<unsigned>(points.size() + (close ? 1 : 0));
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(ctx, n, 2);
        for (unsigned i = 0; i < n; ++i)
        {
            // With close set, the index wraps to repeat the first point, as GEOS wants a ring to
            // end where it starts: 4 points give n = 5, and i = 4 reads points[0]. The points must
            // then not be empty.
            const VERTEX& p = points[i % points.size()];
            GEOSCoordSeq_setXY_r(ctx, s, i, p.x, p.y);
        }
        return s;
    }
    GEOSGeometry* Polygon(const Points& outline, const std::vector<Points>& holes)
    {
        auto ring = [this](const Points& p)
        {
            std::vector<VERTEX> v;
            for (auto [x, y] : p)
                v.push_back(MakeVertex(x, y));
            return GEOSGeom_createLinearRing_r(ctx, Sequence(v, true));
        };
        std::vector<GEOSGeometry*> inner;
        for (const Points& h : holes)
            inner.push_back(ring(h));
        // The polygon takes over the rings but not the array that lists them, so inner may end
        // here and freeing the polygon frees them all.
        return GEOSGeom_createPolygon_r(ctx, ring(outline), inner.data(),
                                        static_cast<unsigned>(inner.size()));
    }
    GEOSGeometry* Line(const std::vector<VERTEX>& points)
    {
        return GEOSGeom_createLineString_r(ctx, Sequence(points, false));
    }
    // The list comes by value because GEOS wants a pointer to non-const elements. The caller's own
    // list still names the parts afterwards, but they belong to the collection and must not be
    // freed again.
    GEOSGeometry* Collection(std::vector<GEOSGeometry*> parts, int type)
    {
        return GEOSGeom_createCollection_r(ctx, type, parts.data(), static_cast<unsigned>(parts.size()));
    }
    void Free(GEOSGeometry* g) { GEOSGeom_destroy_r(ctx, g); }
};

// The curve as points within the tolerance (arcs flattened).
std::vector<VERTEX> Flattened(CCadObject* o, double tolerance)
{
    std::vector<VERTEX> out;
    CSegmentRun run;
    // An object without segments gives an empty list.
    if (!GetSegmentRun(o, &run))
        return out;
    out.push_back(MakeVertex(run[0].startX, run[0].startY));
    for (const CSegment& s : run)
    {
        int n = 1;
        // A chord over the angle a strays from its arc by r(1 - cos(a/2)), so the widest allowed
        // is 2 acos(1 - tolerance/r). For r = 3 and 0.001 that is 0.0516, and a quarter turn takes
        // 31 chords. Arcs no larger than the tolerance stay one chord, which also keeps the
        // argument of acos in range.
        if (s.isArc && s.radius > tolerance)
            n = std::max(1, static_cast<int>(
                                std::ceil(std::fabs(s.sweep) / (2 * std::acos(1 - tolerance / s.radius)))));
        for (int k = 1; k <= n; ++k)
            out.push_back(SegmentPointAt(s, static_cast<double>(k) / n));
    }
    return out;
}

// A star of 12 points around (100, 100), radii 30..50, with one or two square holes.
struct RandomRegion
{
    Points outline;
    std::vector<Points> holes;
    explicit RandomRegion(unsigned seed)
    {
        // A seed repeats its shape on a given standard library. The order of the draws is part of
        // that: 12 radii, the turn, then one size a hole.
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> radius(30, 50), size(6, 10), turn(0, 2 * std::numbers::pi);
        for (int k = 0; k < 12; ++k)
        {
            // The angles only increase, so the outline is counter-clockwise and cannot cross
            // itself.
            const double a = 2 * std::numbers::pi * k / 12, r = radius(rng);
            outline.push_back({100 + r * std::cos(a), 100 + r * std::sin(a)});
        }
        // Odd seeds give two holes, on opposite sides of the centre, even seeds one.
        const int n = 1 + static_cast<int>(seed % 2);
        const double a0 = turn(rng);
        for (int h = 0; h < n; ++h)
        {
            const double a = a0 + h * std::numbers::pi, s = size(rng);
            // A hole's corner is at most 13 + 7.1 = 20.1 from the centre, while the outline stays
            // at least 30 cos 15° = 29 away. So the holes never touch the outline, nor each other.
            const double cx = 100 + 13 * std::cos(a) - s / 2, cy = 100 + 13 * std::sin(a) - s / 2;
            holes.push_back(Reversed(Square(cx, cy, s)));
        }
    }
};
} // namespace

TEST(ToolpathGeosTest, ProfilingPassesLieAtTheirOffsetFromTheRegion)
{
    CScopedTolerance toll(0.02);
    Geos g;
    for (unsigned seed = 1; seed <= 8; ++seed)
    {
        const RandomRegion shape(seed);
        Project p;
        CCadObject* part = p.AddRegion(shape.outline, shape.holes);
        CToolpath* t = p.AddToolpath(TOOLPATH_PROFILING, {part});
        t->Allowance = 0.5;
        t->Tolerance = 0.01; // the arc fitting's tolerance
        p.Generate(t);
        const auto passes = Tagged(part->cam->CurvesA.get(), t->Id);
        ASSERT_FALSE(passes.empty()) << seed;
        // The allowance, a fixed 0.002 and the tool's radius: 3.502 in all.
        const double o = 0.5 + 0.002 + 3;

        GEOSGeometry* region = g.Polygon(shape.outline, shape.holes);
        // Grows the region outwards and into its holes. A hole narrower than 7.004 closes
        // altogether, and then no pass is expected in it; the count of rings below follows this by
        // itself.
        GEOSGeometry* buffer = GEOSBuffer_r(g.ctx, region, o, 64);
        GEOSGeometry* boundary = GEOSBoundary_r(g.ctx, buffer);
        GEOSGeometry* regionBoundary = GEOSBoundary_r(g.ctx, region);
        std::vector<GEOSGeometry*> lines;
        for (CCadObject* pass : passes)
        {
            const auto points = Flattened(pass, 1e-4);
            // Every point of the pass at o from the region's contours.
            for (const VERTEX& v : points)
            {
                GEOSGeometry* pt = GEOSGeom_createPointFromXY_r(g.ctx, v.x, v.y);
                double d = 0;
                // Measured to the contours, so a pass on the wrong side of one could still satisfy
                // this. The comparison with the buffer's boundary rules that out.
                GEOSDistance_r(g.ctx, pt, regionBoundary, &d);
                EXPECT_NEAR(d, o, 0.01 + 1e-3) << "seed " << seed;
                g.Free(pt);
            }
            lines.push_back(g.Line(points));
        }
        GEOSGeometry* ours = g.Collection(lines, GEOS_MULTILINESTRING);
        double hausdorff = 0;
        // The distance works both ways, so a missing pass shows as well as a stray one. The
        // fraction 0.05 splits each segment into 20, because only vertices are measured. The limit
        // below comes to about 0.0111.
        ASSERT_EQ(GEOSHausdorffDistanceDensify_r(g.ctx, ours, boundary, 0.05, &hausdorff), 1);
        // Within the arc fitting's tolerance, plus the peer's own chords of 64 a quadrant.
        EXPECT_LE(hausdorff, 0.01 + o * (1 - std::cos(std::numbers::pi / 128)) + 1e-6) << "seed " << seed;
        EXPECT_EQ(static_cast<int>(passes.size()), GEOSGetNumGeometries_r(g.ctx, boundary))
            << "one pass a ring";
        // The single lines are not listed, since they go with the collection.
        for (GEOSGeometry* x : {ours, boundary, buffer, regionBoundary, region})
            g.Free(x);
    }
}

TEST(ToolpathGeosTest, ClearanceDiscsStayInsideAndLeaveOnlyCusps)
{
    CScopedTolerance toll(0.02);
    Geos g;
    for (unsigned seed = 1; seed <= 6; ++seed)
        for (int strategy = 0; strategy <= 1; ++strategy)
        {
            const RandomRegion shape(seed);
            Project p;
            CCadObject* part = p.AddRegion(shape.outline, shape.holes);
            CToolpath* t = p.AddToolpath(TOOLPATH_AREA_CLEARANCE, {part}, SlotDrill(6, 2, 2.5));
            t->ClearanceStrategy = strategy;
            t->Allowance = 0.5;
            // Another angle for each seed, from 0.3 to 1.8.
            t->RasterAngle = 0.3 * seed;
            p.Generate(t);
            const auto paths = Tagged(part->cam->CurvesA.get(), t->Id);
            ASSERT_FALSE(paths.empty()) << seed;
            const double r = 3;
            GEOSGeometry* region = g.Polygon(shape.outline, shape.holes);
            // A negative distance shrinks the region: the outline moves in and the holes grow by
            // the allowance.
            GEOSGeometry* allowed = GEOSBuffer_r(g.ctx, region, -0.5, 64);
            std::vector<GEOSGeometry*> lines;
            for (CCadObject* path : paths)
                lines.push_back(g.Line(Flattened(path, 1e-3)));
            GEOSGeometry* centres = g.Collection(lines, GEOS_MULTILINESTRING);
            // Buffering the centre lines by the radius gives the union of all the tool's discs
            // along them.
            GEOSGeometry* swept = GEOSBuffer_r(g.ctx, centres, r, 16);
            GEOSGeometry* outside = GEOSDifference_r(g.ctx, swept, allowed);
            double outsideArea = 0, perimeter = 0;
            GEOSArea_r(g.ctx, outside, &outsideArea);
            GEOSLength_r(g.ctx, allowed, &perimeter);
            // Allows a strip 0.001 wide along the whole boundary, holes included, for the chords
            // of the flattened arcs and of the buffers.
            EXPECT_LE(outsideArea, perimeter * 1e-3) << "seed " << seed << " strategy " << strategy;
            // What is left uncut are cusps and corners the round tool cannot reach: no disc
            // of a quarter of the radius fits in them.
            GEOSGeometry* uncut = GEOSDifference_r(g.ctx, allowed, swept);
            // Shrinking by 0.75 removes every piece that a disc of that radius does not fit in, so
            // any area left is a real gap between the paths.
            GEOSGeometry* core = GEOSBuffer_r(g.ctx, uncut, -0.25 * r, 8);
            double coreArea = 0;
            GEOSArea_r(g.ctx, core, &coreArea);
            EXPECT_LT(coreArea, 1e-6) << "seed " << seed << " strategy " << strategy;
            for (GEOSGeometry* x : {core, uncut, outside, swept, centres, allowed, region})
                g.Free(x);
        }
}
