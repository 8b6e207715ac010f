// Region booleans on seeded random polygon sets compared with GEOS: the areas agree and
// every result is a valid region.
#include "KernelTestSupport.h"
#include "RegionValidity.h"
#include "TopologyHelpers.h"

#include "geokernel/GeoRegionBoolean.h"
#include "geokernel/GeoRegionOffset.h"

#include <geos_c.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>
#include <string>

using namespace topo;

namespace
{

constexpr double kPi = std::numbers::pi;

// One loop in both worlds: kernel curves and a ring for GEOS (arcs sampled within T).
struct Ring
{
    std::vector<GeoCurve*> curves;
    std::vector<GeoPoint> points;
};

struct Shape
{
    std::vector<Ring> loops; // outer first
    void free()
    {
        for (Ring& r : loops)
            for (GeoCurve* c : r.curves)
                GeoCurveFree(c);
        loops.clear();
    }
};

Ring polygonRing(const std::vector<GeoPoint>& p)
{
    Ring r;
    r.points = p;
    for (size_t i = 0; i < p.size(); ++i)
        r.curves.push_back(GeoLineNew(p[i], p[(i + 1) % p.size()]));
    return r;
}

Ring circleRing(GeoPoint c, double radius, bool arcs, int chords)
{
    if (!arcs)
    {
        std::vector<GeoPoint> p;
        for (int i = 0; i < chords; ++i)
            p.push_back({c.x + radius * std::cos(2 * kPi * i / chords),
                         c.y + radius * std::sin(2 * kPi * i / chords)});
        return polygonRing(p);
    }
    Ring r;
    r.curves = {GeoArcNew(c, radius, 0, kPi, 1), GeoArcNew(c, radius, kPi, kPi, 1)};
    // chords within T / 10 of the circle, on a radius that gives the polygon the circle's area
    const int n = int(std::ceil(kPi / std::acos(1 - 0.1 * GeoTolT() / radius)));
    const double q = radius * std::sqrt(2 * kPi / (n * std::sin(2 * kPi / n)));
    for (int i = 0; i < n; ++i)
        r.points.push_back({c.x + q * std::cos(2 * kPi * i / n), c.y + q * std::sin(2 * kPi * i / n)});
    return r;
}

GeoRegion* regionOf(const Shape& s)
{
    GeoList* loops = GeoListNew();
    for (size_t i = 0; i < s.loops.size(); ++i)
    {
        GeoList* edges = GeoListNew();
        for (GeoCurve* c : s.loops[i].curves)
            GeoListAppend(edges, GeoEdgeNew(nullptr, GeoCurveCopy(c), 1));
        GeoLoop* loop = GeoLoopNew(nullptr, edges);
        // by the sign of the area, which GeoLoopOrient does not trust for a loop under P
        GeoLoopUpdateClosed(loop);
        if ((GeoLoopArea(loop) > 0) != (i == 0))
            GeoLoopReverse(loop);
        GeoListAppend(loops, loop);
    }
    return GeoRegionNew(loops);
}

class Geos
{
public:
    Geos() : h(GEOS_init_r()) {}
    ~Geos() { GEOS_finish_r(h); }
    GEOSGeometry* ring(const std::vector<GeoPoint>& p) const
    {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, unsigned(p.size() + 1), 2);
        for (size_t i = 0; i <= p.size(); ++i)
            GEOSCoordSeq_setXY_r(h, seq, unsigned(i), p[i % p.size()].x, p[i % p.size()].y);
        return GEOSGeom_createLinearRing_r(h, seq);
    }
    GEOSGeometry* polygon(const Shape& s) const
    {
        std::vector<GEOSGeometry*> holes;
        for (size_t i = 1; i < s.loops.size(); ++i)
            holes.push_back(ring(s.loops[i].points));
        return GEOSGeom_createPolygon_r(h, ring(s.loops[0].points), holes.data(), unsigned(holes.size()));
    }
    GEOSGeometry* collection(const std::vector<Shape>& shapes) const
    {
        std::vector<GEOSGeometry*> parts;
        for (const Shape& s : shapes)
            parts.push_back(polygon(s));
        GEOSGeometry* c =
            GEOSGeom_createCollection_r(h, GEOS_GEOMETRYCOLLECTION, parts.data(), unsigned(parts.size()));
        GEOSGeometry* u = GEOSUnaryUnion_r(h, c);
        GEOSGeom_destroy_r(h, c);
        return u;
    }
    // NAN when GEOS could not work the case out; with `rings`, the number of rings of its
    // polygons, outer and inner, goes there (-1 with NAN)
    double area(GEOSGeometry* g, int* rings = nullptr) const
    {
        if (rings)
            *rings = -1;
        if (!g)
            return NAN;
        double a = 0;
        GEOSArea_r(h, g, &a);
        if (rings)
        {
            *rings = 0;
            for (int i = 0, n = GEOSGetNumGeometries_r(h, g); i < n; ++i)
            {
                const GEOSGeometry* part = GEOSGetGeometryN_r(h, g, i);
                if (GEOSGeomTypeId_r(h, part) == GEOS_POLYGON && GEOSisEmpty_r(h, part) == 0)
                    *rings += 1 + GEOSGetNumInteriorRings_r(h, part);
            }
        }
        GEOSGeom_destroy_r(h, g);
        return a;
    }
    GEOSContextHandle_t h;
};

double shapeArea(const Shape& s)
{
    double a = 0;
    for (size_t k = 0; k < s.loops.size(); ++k)
    {
        const auto& p = s.loops[k].points;
        double t = 0;
        for (size_t i = 0; i < p.size(); ++i)
            t += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
        a += (k == 0 ? 1 : -1) * std::fabs(t / 2);
    }
    return a;
}

// The same shape with every loop starting `rotate` vertices (or curves) further on and,
// with `reversed`, its points listed the other way round, so that the region builder
// stores the loop's edges reversed to give it its running direction.
Shape variant(const Shape& s, int rotate, bool reversed)
{
    Shape v;
    for (const Ring& r : s.loops)
    {
        const bool polygon = r.curves.size() == r.points.size() &&
                             std::all_of(r.curves.begin(), r.curves.end(),
                                         [](const GeoCurve* c) { return c->type == GEO_LINE; });
        if (polygon)
        {
            std::vector<GeoPoint> p = r.points;
            std::rotate(p.begin(), p.begin() + long(size_t(rotate) % p.size()), p.end());
            if (reversed)
                std::reverse(p.begin(), p.end());
            v.loops.push_back(polygonRing(p));
            continue;
        }
        Ring c;
        c.points = r.points;
        for (size_t i = 0; i < r.curves.size(); ++i)
            c.curves.push_back(GeoCurveCopy(r.curves[(i + size_t(rotate)) % r.curves.size()]));
        v.loops.push_back(c);
    }
    return v;
}

// A star-shaped polygon around c.
std::vector<GeoPoint> starPolygon(std::mt19937& rng, GeoPoint c, double radius, int n)
{
    std::uniform_real_distribution<double> rr(0.6, 1.0), jitter(-0.3, 0.3);
    std::vector<GeoPoint> p;
    for (int i = 0; i < n; ++i)
    {
        const double a = 2 * kPi * (i + 0.5 + jitter(rng)) / n, r = radius * rr(rng);
        p.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return p;
}

std::vector<GeoPoint> rectangle(double x, double y, double w, double h)
{
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

// The kinds of pairs the comparison draws.
enum Kind
{
    Random,         // two star polygons, either with a hole
    AtVertex,       // the second polygon touches the first at one of its vertices
    SharedEdge,     // two polygons with a common stretch of an edge
    NearEdge,       // the same, one of them moved off by a few T
    CircleChords,   // circles given as polygons of chords, with rectangles
    CircleArcs,     // circles given as arcs, with rectangles
    Sliver,         // a vertex of one polygon within 1e-5 of an edge of the other
    TinyEdges,      // polygons with edges of 1e-9
    SharedVertices, // two polygons through many common vertices
    FlatEdge,       // two triangles with a common, nearly horizontal edge
    SteepEdge,      // the same with a nearly vertical edge
    KindCount
};

const char* kindName(int k)
{
    static const char* names[] = {"random",          "at-vertex",   "shared-edge", "near-edge",
                                  "circle-chords",   "circle-arcs", "sliver",      "tiny-edges",
                                  "shared-vertices", "flat-edge",   "steep-edge"};
    return names[k];
}

// The gap between the stretches that run along each other, when there are such.
void makePair(int kind, std::mt19937& rng, GeoPoint origin, Shape* a, Shape* b, double* gapOut)
{
    *gapOut = 0;
    std::uniform_real_distribution<double> u(0, 1);
    const GeoPoint o = origin;
    switch (kind)
    {
    case Random:
    {
        const GeoPoint cb{o.x + 8 * u(rng) - 4, o.y + 8 * u(rng) - 4};
        a->loops.push_back(polygonRing(starPolygon(rng, {o.x, o.y}, 10, 5 + int(u(rng) * 12))));
        b->loops.push_back(polygonRing(starPolygon(rng, cb, 10, 5 + int(u(rng) * 12))));
        if (u(rng) < 0.5)
            a->loops.push_back(polygonRing(starPolygon(rng, {o.x, o.y}, 3, 4 + int(u(rng) * 5))));
        if (u(rng) < 0.3)
            b->loops.push_back(polygonRing(rectangle(cb.x - 1.5 + u(rng), cb.y - 1.5 + u(rng), 1.5, 1.5)));
        break;
    }
    case AtVertex:
    {
        std::vector<GeoPoint> p = starPolygon(rng, o, 10, 5 + int(u(rng) * 8));
        // the vertex farthest right; b lies to the right of it, starting there
        size_t k = 0;
        for (size_t i = 1; i < p.size(); ++i)
            if (p[i].x > p[k].x)
                k = i;
        const GeoPoint v = p[k];
        const double s = 2 + 6 * u(rng), t = 0.3 + u(rng);
        std::vector<GeoPoint> q{v, {v.x + s, v.y - s * t}, {v.x + s, v.y + s * t}};
        if (u(rng) < 0.5)
            std::rotate(q.begin(), q.begin() + 1, q.end());
        std::rotate(p.begin(), p.begin() + long(k), p.end());
        a->loops.push_back(polygonRing(p));
        b->loops.push_back(polygonRing(q));
        break;
    }
    case SharedEdge:
    case NearEdge:
    {
        const double w = 4 + 8 * u(rng), h = 4 + 8 * u(rng);
        a->loops.push_back(polygonRing(rectangle(o.x, o.y, w, h)));
        // b stands on a's top side, over part of it or past its ends
        const double x0 = o.x + (u(rng) - 0.3) * w, w2 = 2 + 8 * u(rng), h2 = 2 + 8 * u(rng);
        const double gap = kind == NearEdge ? (u(rng) - 0.5) * 8 * GeoTolT() : 0;
        b->loops.push_back(polygonRing(rectangle(x0, o.y + h + gap, w2, h2)));
        *gapOut = std::fabs(gap) * (w + w2);
        if (u(rng) < 0.4)
            a->loops.push_back(polygonRing(rectangle(o.x + w * 0.25, o.y + h * 0.25, w * 0.5, h * 0.5)));
        break;
    }
    case CircleChords:
    case CircleArcs:
    {
        const bool arcs = kind == CircleArcs;
        const double r = 2 + 6 * u(rng);
        a->loops.push_back(circleRing(o, r, arcs, 12 + int(u(rng) * 60)));
        if (u(rng) < 0.3)
            a->loops.push_back(circleRing(o, r * 0.4, arcs, 8 + int(u(rng) * 20)));
        if (u(rng) < 0.5)
            b->loops.push_back(polygonRing(rectangle(o.x - r * u(rng) * 1.5, o.y - r * u(rng) * 1.5,
                                                     2 * r * u(rng) + 0.5, 2 * r * u(rng) + 0.5)));
        else
            b->loops.push_back(circleRing({o.x + 2 * r * u(rng) - r, o.y + 2 * r * u(rng) - r},
                                          r * (0.3 + u(rng)), arcs, 16));
        break;
    }
    case Sliver:
    {
        std::vector<GeoPoint> p = starPolygon(rng, o, 10, 5 + int(u(rng) * 10));
        a->loops.push_back(polygonRing(p));
        // b reaches over a's edge from p[0] to p[1] with a vertex just off it
        const GeoPoint m{(p[0].x + p[1].x) / 2, (p[0].y + p[1].y) / 2};
        const GeoPoint d{p[1].x - p[0].x, p[1].y - p[0].y};
        const double l = std::hypot(d.x, d.y);
        const GeoPoint n{d.y / l, -d.x / l}; // outwards of the counter-clockwise star
        const double off = (u(rng) < 0.5 ? -1 : 1) * 1e-5 * u(rng);
        const double s = 1 + 3 * u(rng);
        *gapOut = std::fabs(off) * l; // within the snap distance the edge moves onto the tip
        const GeoPoint tip{m.x + off * n.x, m.y + off * n.y};
        std::vector<GeoPoint> q{tip,
                                {tip.x + s * n.x + s * d.x / l, tip.y + s * n.y + s * d.y / l},
                                {tip.x + s * n.x - s * d.x / l, tip.y + s * n.y - s * d.y / l}};
        if (u(rng) < 0.5)
            q = {tip, {tip.x - s * n.x + s * d.x / l, tip.y - s * n.y + s * d.y / l}, q[1]};
        b->loops.push_back(polygonRing(q));
        break;
    }
    case TinyEdges:
    {
        for (Shape* sh : {a, b})
        {
            const GeoPoint c = sh == a ? o : GeoPoint{o.x + 6 * u(rng) - 3, o.y + 6 * u(rng) - 3};
            std::vector<GeoPoint> p = starPolygon(rng, c, 10, 5 + int(u(rng) * 8)), q;
            for (size_t i = 0; i < p.size(); ++i)
            {
                q.push_back(p[i]);
                // 1e-9 towards the next vertex and a little to the inside
                const GeoPoint n = p[(i + 1) % p.size()];
                const double l = std::hypot(n.x - p[i].x, n.y - p[i].y);
                const GeoPoint d{(n.x - p[i].x) / l, (n.y - p[i].y) / l};
                if (u(rng) < 0.4)
                    q.push_back({p[i].x + 1e-9 * d.x - 2e-10 * d.y, p[i].y + 1e-9 * d.y + 2e-10 * d.x});
            }
            sh->loops.push_back(polygonRing(q));
        }
        break;
    }
    case FlatEdge:
    case SteepEdge:
    {
        // p to q rises or falls by up to 2e-3 of its length; the apexes on the same side or
        // on both sides, either way round
        const double slope = (u(rng) < 0.5 ? -1 : 1) * std::pow(10.0, -6 + 3.3 * u(rng));
        const double l = 2 + 8 * u(rng);
        const GeoPoint p{3 * u(rng), 3 * u(rng)}, q{p.x + l, p.y + l * slope};
        const double h1 = 1 + 4 * u(rng), h2 = (u(rng) < 0.5 ? -1 : 1) * (1 + 4 * u(rng));
        std::vector<GeoPoint> t1{p, q, {p.x + l * u(rng), p.y + h1}}, t2{p, q, {p.x + l * u(rng), p.y + h2}};
        if (u(rng) < 0.5)
            t2 = {t2[1], t2[2], t2[0]};
        for (std::vector<GeoPoint>* t : {&t1, &t2})
            for (GeoPoint& v : *t)
                v = kind == FlatEdge ? GeoPoint{o.x + v.x, o.y + v.y} : GeoPoint{o.x - v.y, o.y + v.x};
        a->loops.push_back(polygonRing(t1));
        b->loops.push_back(polygonRing(t2));
        break;
    }
    case SharedVertices:
    {
        // a polygon on a circle and one through every other vertex of it and points outside
        const int n = 8 + 2 * int(u(rng) * 10);
        const double r = 10;
        std::vector<GeoPoint> p, q;
        for (int i = 0; i < n; ++i)
        {
            const double t = 2 * kPi * i / n;
            p.push_back({o.x + r * std::cos(t), o.y + r * std::sin(t)});
            if (i % 2 == 0)
                q.push_back(p.back());
            else
                q.push_back({o.x + 1.3 * r * std::cos(t), o.y + 1.3 * r * std::sin(t)});
        }
        std::rotate(q.begin(), q.begin() + 1 + int(u(rng) * (n - 1)), q.end());
        a->loops.push_back(polygonRing(p));
        b->loops.push_back(polygonRing(q));
        break;
    }
    }
    // a hole must lie inside its shape: drop the holes of a shape that is not valid
    for (Shape* s : {a, b})
    {
        GeoRegion* r = regionOf(*s);
        const bool valid = regionValid(r);
        GeoRegionFree(r);
        while (!valid && s->loops.size() > 1)
        {
            for (GeoCurve* c : s->loops.back().curves)
                GeoCurveFree(c);
            s->loops.pop_back();
        }
    }
}

// The number of rings of all regions of a list as GEOS counts them: a loop that passes
// through a point again is split there into one ring more.
int ringCount(const GeoList* regions)
{
    int n = 0;
    std::vector<std::pair<double, double>> starts;
    for (GeoListNode* r = regions ? regions->first : nullptr; r; r = r->next)
        for (GeoListNode* ln = static_cast<GeoRegion*>(r->data)->loops->first; ln; ln = ln->next)
        {
            starts.clear();
            for (GeoListNode* en = static_cast<GeoLoop*>(ln->data)->edges->first; en; en = en->next)
            {
                GeoPoint p;
                if (GeoEdgeStartPoint(static_cast<GeoEdge*>(en->data), &p))
                    starts.push_back({p.x, p.y});
            }
            // the same point within T: an arc's end where it touches a line may lie a few
            // units in the last place off the line's vertex
            std::sort(starts.begin(), starts.end());
            const double tol = GeoTolT();
            std::vector<bool> again(starts.size(), false);
            for (size_t i = 0; i < starts.size(); ++i)
                for (size_t j = i + 1; j < starts.size() && starts[j].first - starts[i].first <= tol; ++j)
                    if (!again[i] && std::fabs(starts[j].second - starts[i].second) <= tol)
                        again[j] = true;
            n += 1 + int(std::count(again.begin(), again.end(), true));
        }
    return n;
}

struct Outcome
{
    double kernel = 0, geos = 0;
    int kernelRings = 0, geosRings = -1;
    bool valid = true;
    std::string fault;
};

class RegionGeosTest : public ::testing::Test
{
protected:
    // the application's start-up setting
    GeoToleranceScope restore{1e-6, 10000};
    Geos geos;

    Outcome run(const Shape& sa, const Shape& sb, int op)
    {
        GeoRegion* a = regionOf(sa);
        GeoRegion* b = regionOf(sb);
        GeoList* out = GeoListNew();
        int32_t status = GEO_BOOLEAN_OK, second = GEO_BOOLEAN_OK;
        switch (op)
        {
        case 0:
            GeoRegionUnionPair(a, b, out, &status);
            break;
        case 1:
            GeoRegionIntersectionPair(a, b, out, &status);
            break;
        case 2:
            GeoRegionDifferencePair(a, b, out, &status);
            break;
        case 3:
            GeoRegionDifferencePair(a, b, out, &status);
            GeoRegionDifferencePair(b, a, out, &second);
            break;
        }
        Outcome o;
        o.kernel = totalArea(out);
        o.kernelRings = ringCount(out);
        const ::testing::AssertionResult v = regionsValid(out);
        o.valid = bool(v) && status == GEO_BOOLEAN_OK && second == GEO_BOOLEAN_OK;
        if (!v)
            o.fault = v.message();
        else if (!o.valid)
            o.fault = "status FAILED";
        GeoRegionListFree(out);
        GeoRegionFree(a);
        GeoRegionFree(b);
        GEOSGeometry* ga = geos.polygon(sa);
        GEOSGeometry* gb = geos.polygon(sb);
        if (std::getenv("GEO_CASE"))
        {
            char* ra = GEOSisValidReason_r(geos.h, ga);
            char* rb = GEOSisValidReason_r(geos.h, gb);
            std::printf("GEOS validity: %s / %s\n", ra, rb);
            GEOSFree_r(geos.h, ra);
            GEOSFree_r(geos.h, rb);
        }
        switch (op)
        {
        case 0:
            o.geos = geos.area(GEOSUnion_r(geos.h, ga, gb), &o.geosRings);
            break;
        case 1:
            o.geos = geos.area(GEOSIntersection_r(geos.h, ga, gb), &o.geosRings);
            break;
        case 2:
            o.geos = geos.area(GEOSDifference_r(geos.h, ga, gb), &o.geosRings);
            break;
        case 3:
            o.geos = geos.area(GEOSSymDifference_r(geos.h, ga, gb), &o.geosRings);
            break;
        }
        GEOSGeom_destroy_r(geos.h, ga);
        GEOSGeom_destroy_r(geos.h, gb);
        return o;
    }
};

const char* opName(int op)
{
    static const char* names[] = {"union", "intersection", "difference", "symmetric difference"};
    return names[op];
}

} // namespace

TEST_F(RegionGeosTest, RandomPairsAgreeWithGeos)
{
    std::mt19937 rng(std::getenv("GEO_SEED") ? unsigned(std::atoi(std::getenv("GEO_SEED"))) : 20261219u);
    int failures = 0;
    constexpr int kCases = 40;
    for (int c = 0; c < kCases * KindCount; ++c)
    {
        const int kind = c % KindCount;
        const int place = (c / KindCount) % 5;
        const bool far = place >= 2;
        const GeoPoint origin = place == 2   ? GeoPoint{1e6 + 0.25, -1e6 + 0.5}
                                : place == 3 ? GeoPoint{4.5e6 + 0.125, 4.5e6 - 0.375}
                                : place == 4 ? GeoPoint{-1e7 + 0.375, 1e7 - 0.25}
                                             : GeoPoint{0, 0};
        Shape a, b;
        double gap = 0;
        makePair(kind, rng, origin, &a, &b, &gap);
        if (const char* only = std::getenv("GEO_CASE"); only && std::atoi(only) != c)
        {
            a.free();
            b.free();
            continue;
        }
        if (std::getenv("GEO_CASE"))
            for (Shape* s : {&a, &b})
            {
                std::printf("shape\n");
                for (const Ring& r : s->loops)
                {
                    std::printf(" loop %zu curves:", r.curves.size());
                    if (r.curves.size() <= 2)
                        std::printf(" %s", r.curves[0]->type == GEO_ARC ? "arcs" : "lines");
                    for (size_t i = 0; i < r.points.size() && r.curves.size() > 2; ++i)
                        std::printf(" {%.17g, %.17g},", r.points[i].x, r.points[i].y);
                    std::printf("\n");
                }
            }
        // boundaries running along each other within the tolerance are snapped together:
        // the area between them may go
        const double allowed = 1e-7 * (std::fabs(shapeArea(a)) + std::fabs(shapeArea(b))) + gap;
        // the same operands with their loops started at three vertices, stored either way
        for (int v = 0; v < 6; ++v)
        {
            Shape va = variant(a, v / 2, v % 2 == 1), vb = variant(b, v / 2 + 1, v % 2 == 1);
            for (int op = 0; op < 4; ++op)
            {
                const Outcome o = run(va, vb, op);
                // GEOS gives up on some near-degenerate cases: then only the validity is
                // checked; the ring count as well, where the pieces are GEOS's: not where
                // snapping closes gaps, nor for the symmetric difference, whose two halves
                // stay apart here
                const bool rings = gap == 0 && op < 3;
                const bool agree = std::isnan(o.geos) || (std::fabs(o.kernel - o.geos) <= allowed &&
                                                          (!rings || o.kernelRings == o.geosRings));
                if (!agree || !o.valid)
                {
                    ++failures;
                    ADD_FAILURE() << "case " << c << " (" << kindName(kind) << (far ? ", far" : "")
                                  << ") start " << v / 2 << (v % 2 ? " reversed " : " ") << opName(op)
                                  << ": kernel " << o.kernel << " GEOS " << o.geos << ", rings "
                                  << o.kernelRings << " GEOS " << o.geosRings << (o.valid ? "" : " invalid: ")
                                  << o.fault;
                }
            }
            va.free();
            vb.free();
        }
        a.free();
        b.free();
        if (failures > 400)
            break;
    }
}

// Random large regions with a thin triangle on one of their edges (outside or inside),
// at a vertex or across an edge, and regions with a spike of their own: whatever the
// sliver's height, under the snap distance or above it, every boolean is worked out (status
// OK, valid), its area is GEOS's within the sliver's own area, and a union or a difference
// that keeps the large region is never empty.
TEST_F(RegionGeosTest, SliversAreDroppedNotTheResult)
{
    std::mt19937 rng(20261229);
    std::uniform_real_distribution<double> u(0, 1);
    int failures = 0;
    for (int c = 0; c < 240 && failures < 40; ++c)
    {
        const int kind = c % 4; // on an edge, at a vertex, across an edge, a spike of a's own
        const GeoPoint o = (c / 4) % 2 ? GeoPoint{1e6 + 0.25, -1e6 + 0.5} : GeoPoint{0, 0};
        const double h = std::pow(10.0, -9 + 5 * u(rng)), length = 1 + 4 * u(rng);
        std::vector<GeoPoint> p = starPolygon(rng, o, 10, 5 + int(u(rng) * 10));
        const size_t k = size_t(u(rng) * double(p.size())) % p.size();
        const GeoPoint p0 = p[k], p1 = p[(k + 1) % p.size()];
        const double l = std::hypot(p1.x - p0.x, p1.y - p0.y);
        const GeoPoint d{(p1.x - p0.x) / l, (p1.y - p0.y) / l}, n{d.y, -d.x}; // n outwards
        const auto at = [](GeoPoint q, GeoPoint dir, double t) {
            return GeoPoint{q.x + t * dir.x, q.y + t * dir.y};
        };
        Shape a, b;
        std::vector<GeoPoint> q;
        switch (kind)
        {
        case 0:
        {
            const double w = std::min(length, 0.4 * l), side = u(rng) < 0.5 ? 1 : -1;
            const GeoPoint m = at(p0, d, l / 2);
            q = {at(m, d, -w / 2), at(m, d, w / 2), at(at(m, d, w * (u(rng) - 0.5)), n, side * h)};
            break;
        }
        case 1:
        {
            // from the vertex p0 outwards, away from both of its edges
            const GeoPoint prev = p[(k + p.size() - 1) % p.size()];
            GeoPoint out{2 * p0.x - prev.x - p1.x, 2 * p0.y - prev.y - p1.y};
            const double lo = std::hypot(out.x, out.y);
            out = {out.x / lo, out.y / lo};
            const GeoPoint far = at(p0, out, length);
            q = {p0, far, at(far, {-out.y, out.x}, h)};
            break;
        }
        case 2:
        {
            const GeoPoint m = at(p0, d, l * (0.3 + 0.4 * u(rng)));
            const GeoPoint top = at(m, n, length / 2);
            q = {at(m, n, -length / 2), top, at(top, d, h)};
            break;
        }
        default:
        {
            // a's own spike out of p1, back to a point h beside it
            const GeoPoint tip = at(at(p0, d, l), n, length);
            p.insert(p.begin() + long(k) + 1, {p1, tip, at(p1, d, -h)});
            p.erase(p.begin() + long(k) + 1);
            // the other operand overlaps a away from the spike
            q = starPolygon(rng, at(o, n, -6), 8, 7);
            break;
        }
        }
        a.loops.push_back(polygonRing(p));
        b.loops.push_back(polygonRing(q));
        const double sliver = h * length + 1e-7 * std::fabs(shapeArea(a)) + 1e-7 * std::fabs(shapeArea(b));
        for (int op = 0; op < 4; ++op)
        {
            const Outcome r = run(a, b, op);
            // a union, and a difference a - b for a sliver b, keep the large region
            const bool keeps = op == 0 || ((op == 2 || op == 3) && kind < 3);
            const bool ok = r.valid && (std::isnan(r.geos) || std::fabs(r.kernel - r.geos) <= sliver) &&
                            (!keeps || r.kernel > 0.5 * std::fabs(shapeArea(a)));
            if (!ok)
            {
                ++failures;
                ADD_FAILURE() << "case " << c << " kind " << kind << " height " << h << " at " << o.x << " "
                              << opName(op) << ": kernel " << r.kernel << " GEOS " << r.geos
                              << (r.valid ? "" : " invalid: ") << r.fault;
            }
        }
        a.free();
        b.free();
    }
}

TEST_F(RegionGeosTest, ListUnionAgreesWithGeos)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0, 1);
    for (int c = 0; c < 12; ++c)
    {
        const GeoPoint o = c % 3 == 2 ? GeoPoint{1e6, 1e6} : GeoPoint{0, 0};
        std::vector<Shape> shapes;
        for (int i = 0; i < 12; ++i)
        {
            Shape s;
            const GeoPoint p{o.x + 40 * u(rng), o.y + 40 * u(rng)};
            if (i % 3 == 0)
                s.loops.push_back(circleRing(p, 2 + 4 * u(rng), c % 2 == 1, 24));
            else if (i % 3 == 1)
                s.loops.push_back(polygonRing(rectangle(p.x, p.y, 2 + 8 * u(rng), 2 + 8 * u(rng))));
            else
                s.loops.push_back(polygonRing(starPolygon(rng, p, 6, 7)));
            shapes.push_back(std::move(s));
        }
        double operands = 0;
        GeoList* list = GeoListNew();
        for (const Shape& s : shapes)
        {
            GeoListAppend(list, regionOf(s));
            operands += std::fabs(shapeArea(s));
        }
        int32_t status = GEO_BOOLEAN_FAILED;
        RegionListPtr out(GeoRegionsUnion(list, nullptr, &status));
        EXPECT_EQ(status, GEO_BOOLEAN_OK) << "case " << c;
        GeoListDelete(list);
        const double g = geos.area(geos.collection(shapes));
        EXPECT_NEAR(totalArea(out.get()), g, 1e-7 * operands) << "case " << c;
        EXPECT_TRUE(regionsValid(out.get())) << "case " << c;
        for (Shape& s : shapes)
            s.free();
    }
}

namespace
{

// Three to six operands around one place that share edges and vertices exactly: a fan of
// triangles around a common apex (some of them overlapping the next), a row of rectangles
// standing side by side, or star polygons piled on each other.
std::vector<Shape> makeOperands(std::mt19937& rng, GeoPoint o)
{
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<Shape> shapes;
    const int n = 3 + int(u(rng) * 4);
    switch (int(u(rng) * 3))
    {
    case 0:
    {
        // Rays from the apex along whole-number directions, the corners at whole multiples
        // of 2^-18 of them: corners on one ray lie on it exactly, so that triangles that
        // share a ray share a stretch of an edge in GEOS too. Directions near 0 and pi
        // give nearly horizontal common edges.
        std::vector<std::pair<double, GeoPoint>> rays;
        for (int i = 0; i <= n; ++i)
        {
            const double a =
                u(rng) < 0.3 ? (u(rng) < 0.5 ? 0 : kPi) + (u(rng) - 0.5) * 4e-3 : 2 * kPi * u(rng);
            const GeoPoint d{std::round(2048 * std::cos(a)), std::round(2048 * std::sin(a))};
            rays.push_back({std::atan2(d.y, d.x), d});
        }
        std::sort(rays.begin(), rays.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        const auto corner = [&](GeoPoint d)
        {
            const double k = std::round(400 + 600 * u(rng)) * 0x1p-18;
            return GeoPoint{o.x + d.x * k, o.y + d.y * k};
        };
        for (int i = 0; i < n; ++i)
        {
            const auto& r0 = rays[size_t(i)];
            const auto& r1 = rays[size_t(i + 1 + (u(rng) < 0.2 && i + 2 <= n ? 1 : 0))];
            if (r1.first - r0.first < 1e-3 || r1.first - r0.first > kPi - 1e-3)
                continue;
            Shape s;
            s.loops.push_back(polygonRing({o, corner(r0.second), corner(r1.second)}));
            shapes.push_back(std::move(s));
        }
        break;
    }
    case 1:
    {
        double x = o.x;
        for (int i = 0; i < n; ++i)
        {
            const double w = 1 + 4 * u(rng), y = o.y + 3 * u(rng), h = 1 + 6 * u(rng);
            Shape s;
            s.loops.push_back(polygonRing(rectangle(x, y, w, h)));
            shapes.push_back(std::move(s));
            // the next one on the same side, or overlapping this one
            x += u(rng) < 0.7 ? w : w * u(rng);
        }
        break;
    }
    default:
        for (int i = 0; i < n; ++i)
        {
            Shape s;
            s.loops.push_back(polygonRing(starPolygon(rng, {o.x + 10 * u(rng), o.y + 10 * u(rng)},
                                                      4 + 4 * u(rng), 5 + int(8 * u(rng)))));
            shapes.push_back(std::move(s));
        }
        break;
    }
    return shapes;
}

} // namespace

TEST_F(RegionGeosTest, RandomListUnionsAgreeWithGeos)
{
    std::mt19937 rng(20261228);
    int failures = 0;
    for (int c = 0; c < 160 && failures < 40; ++c)
    {
        // the same operands at the origin and shifted up to 1e7
        const std::mt19937 start = rng;
        std::vector<Shape> near = makeOperands(rng, {0, 0});
        for (GeoPoint origin : {GeoPoint{0, 0}, GeoPoint{1e6 + 0.25, -1e6}, GeoPoint{4.5e6 + 0.125, 4.5e6},
                                GeoPoint{-1e7 + 0.375, 1e7 - 0.25}})
        {
            std::mt19937 again = start;
            std::vector<Shape> shapes = makeOperands(again, origin);
            double operands = 0;
            GeoList* list = GeoListNew();
            for (const Shape& s : shapes)
            {
                GeoListAppend(list, regionOf(s));
                operands += std::fabs(shapeArea(s));
            }
            int32_t status = GEO_BOOLEAN_FAILED;
            RegionListPtr out(GeoRegionsUnion(list, nullptr, &status));
            GeoListDelete(list);
            int rings = -1;
            const double g = geos.area(geos.collection(shapes), &rings);
            const ::testing::AssertionResult valid = regionsValid(out.get());
            const bool ok = status == GEO_BOOLEAN_OK && valid &&
                            std::fabs(totalArea(out.get()) - g) <= 1e-7 * operands &&
                            ringCount(out.get()) == rings;
            if (!ok)
            {
                ++failures;
                ADD_FAILURE() << "case " << c << " at " << origin.x << ", " << origin.y << " ("
                              << shapes.size() << " operands): status " << status << ", area "
                              << totalArea(out.get()) << " GEOS " << g << ", rings " << ringCount(out.get())
                              << " GEOS " << rings << (valid ? "" : ", invalid: ")
                              << (valid ? "" : valid.message());
            }
            for (Shape& s : shapes)
                s.free();
        }
        for (Shape& s : near)
            s.free();
    }
}

namespace
{

// A reported case: two or more shapes and an allowance (see
// tests/fixtures/geokernel/regions/README).
bool readCase(const std::string& path, std::vector<Shape>* shapes, double* tolerance, bool* snapped = nullptr,
              double* offset = nullptr)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word[0] == '#')
            continue;
        Shape* cur = shapes->empty() ? nullptr : &shapes->back();
        if (word == "tolerance")
            words >> *tolerance;
        else if (word == "snapped" && snapped)
            *snapped = true;
        else if (word == "offset" && offset)
            words >> *offset;
        else if (word == "shape")
            shapes->emplace_back();
        else if (word == "loop" && cur)
        {
            std::vector<GeoPoint> p;
            double x, y;
            while (words >> x >> y)
                p.push_back({x, y});
            cur->loops.push_back(polygonRing(p));
        }
        else if (word == "circle" && cur)
        {
            double x, y, r;
            words >> x >> y >> r;
            cur->loops.push_back(circleRing({x, y}, r, true, 0));
        }
    }
    return shapes->size() >= (offset ? 1u : 2u) &&
           std::all_of(shapes->begin(), shapes->end(), [](const Shape& s) { return !s.loops.empty(); });
}

} // namespace

TEST_F(RegionGeosTest, ReportedCasesAgreeWithGeos)
{
    const std::string dir = std::string(std::getenv("HOLLAM_FIXTURES")) + "/geokernel/regions/";
    for (const char* name :
         {"chord-circles-short-cut.txt", "near-edge-overlap.txt", "near-edge-partial.txt",
          "far-circle-arcs.txt", "lattice-far-vertex-on-edge.txt", "frame-and-chord-ring.txt",
          "three-triangles-restore.txt", "tip-near-long-side.txt", "tip-near-long-side-far.txt",
          "shared-nearly-horizontal-far.txt", "crossing-nearly-parallel.txt", "pieces-along-one-piece.txt",
          "zero-area-loop.txt", "short-edge-nearly-straight.txt", "short-edge-run.txt",
          "sliver-collapses-under-snap.txt", "hole-start-vertex.txt", "near-coincident-edges.txt",
          "spike-along-edge.txt"})
    {
        // GEO_REPORTED=file (and GEO_VARIANT=v) runs that case alone, for tracing
        if (const char* only = std::getenv("GEO_REPORTED"); only && std::string(only) != name)
            continue;
        std::vector<Shape> shapes;
        double tolerance = 0;
        bool snapped = false;
        ASSERT_TRUE(readCase(dir + name, &shapes, &tolerance, &snapped)) << name;
        double operands = 0;
        for (const Shape& s : shapes)
            operands += std::fabs(shapeArea(s));
        const double allowed = 1e-7 * operands + tolerance;
        if (shapes.size() == 2)
        {
            // at every start vertex of the loops, stored either way
            size_t starts = 0;
            for (const Shape& sh : shapes)
                for (const Ring& r : sh.loops)
                    starts = std::max(starts, r.curves.size());
            for (size_t v = 0; v < 2 * starts; ++v)
            {
                if (const char* only = std::getenv("GEO_VARIANT"); only && size_t(std::atoi(only)) != v)
                    continue;
                const int k = int(v / 2);
                const bool reversed = v % 2 == 1;
                Shape a = variant(shapes[0], k, reversed), b = variant(shapes[1], k, reversed);
                for (int op = 0; op < 4; ++op)
                {
                    const Outcome o = run(a, b, op);
                    const std::string at = std::string(name) + " " + opName(op) + " start " +
                                           std::to_string(k) + (reversed ? " reversed" : "");
                    EXPECT_NEAR(o.kernel, o.geos, allowed) << at;
                    if (!snapped && op < 3)
                    {
                        EXPECT_EQ(o.kernelRings, o.geosRings) << at;
                    }
                    EXPECT_TRUE(o.valid) << at << ": " << o.fault;
                }
                a.free();
                b.free();
            }
        }
        else
        {
            GeoList* list = GeoListNew();
            for (const Shape& s : shapes)
                GeoListAppend(list, regionOf(s));
            int32_t status = GEO_BOOLEAN_FAILED;
            RegionListPtr u(GeoRegionsUnion(list, nullptr, &status));
            GeoListDelete(list);
            EXPECT_EQ(status, GEO_BOOLEAN_OK) << name;
            int rings = -1;
            EXPECT_NEAR(totalArea(u.get()), geos.area(geos.collection(shapes), &rings), allowed) << name;
            if (!snapped)
            {
                EXPECT_EQ(ringCount(u.get()), rings) << name;
            }
            EXPECT_TRUE(regionsValid(u.get())) << name;
        }
        for (Shape& s : shapes)
            s.free();
    }
}

namespace
{

// The offset of a shape by d at every combination of its loops' start vertices, stored
// either way, compared with GEOS's buffer: never null or empty where GEOS keeps area, the
// same area and ring count, and a valid result.
void offsetAtEveryStart(const Geos& geos, const Shape& shape, double d, double allowed,
                        const std::string& name)
{
    GEOSGeometry* polygon = geos.polygon(shape);
    int rings = -1;
    const double expected = geos.area(GEOSBuffer_r(geos.h, polygon, d, 256), &rings);
    GEOSGeom_destroy_r(geos.h, polygon);
    size_t combinations = 1;
    for (const Ring& r : shape.loops)
        combinations *= r.points.size();
    for (size_t c = 0; c < 2 * combinations; ++c)
    {
        Shape v;
        size_t rest = c / 2;
        std::string at = name + " starts";
        for (const Ring& r : shape.loops)
        {
            Shape one;
            one.loops.push_back(r);
            Shape turned = variant(one, int(rest % r.points.size()), c % 2 == 1);
            at += " " + std::to_string(rest % r.points.size());
            rest /= r.points.size();
            v.loops.push_back(turned.loops[0]);
        }
        at += c % 2 ? " reversed" : "";
        RegionPtr region(regionOf(v));
        RegionListPtr out(GeoRegionOffset(region.get(), d, nullptr, nullptr));
        v.free();
        ASSERT_NE(out, nullptr) << at;
        EXPECT_NEAR(totalArea(out.get()), expected, allowed) << at;
        EXPECT_EQ(ringCount(out.get()), rings) << at;
        EXPECT_TRUE(regionsValid(out.get())) << at;
    }
}

} // namespace

TEST_F(RegionGeosTest, ReportedOffsetsAtEveryStartVertex)
{
    const std::string dir = std::string(std::getenv("HOLLAM_FIXTURES")) + "/geokernel/regions/";
    for (const char* name : {"offset-hole-touching-start.txt"})
    {
        std::vector<Shape> shapes;
        double tolerance = 0, offset = 0;
        ASSERT_TRUE(readCase(dir + name, &shapes, &tolerance, nullptr, &offset)) << name;
        ASSERT_NE(offset, 0) << name;
        // GEOS's round joins are chords, 256 to a quadrant
        offsetAtEveryStart(geos, shapes[0], offset, 1e-5 * std::fabs(shapeArea(shapes[0])) + tolerance, name);
        shapes[0].free();
    }
}

TEST_F(RegionGeosTest, OffsetsOfHolesMeetingTheOuterOffsetAtEveryStartVertex)
{
    // hand-made regions whose hole offsets meet the outer loop's offset exactly: gaps of 2 d
    // between the hole and the outline, closed from both sides
    struct Case
    {
        std::vector<GeoPoint> outer;
        std::vector<std::vector<GeoPoint>> holes;
        double d;
    } cases[] = {
        // a square hole 2 from every side of the square: inwards by 1 nothing is left
        {rectangle(0, 0, 10, 10), {rectangle(2, 2, 6, 6)}, -1},
        // the same hole, 2 from one side only
        {rectangle(0, 0, 10, 10), {rectangle(2, 3, 5, 4)}, -1},
        // a triangle hole with a vertex 2 from a side and one with an edge 2 from one
        {rectangle(0, 0, 20, 10), {{{4, 2}, {10, 8}, {16, 2}}}, -1},
        {rectangle(0, 0, 20, 10), {{{4, 8}, {10, 2}, {16, 8}}}, -1},
        // two holes 2 apart, each 2 from the outline
        {rectangle(0, 0, 24, 10), {rectangle(2, 2, 9, 6), rectangle(13, 2, 9, 6)}, -1},
        // a pentagon 2 from the outline at three of its vertices
        {rectangle(0, 0, 20, 20), {{{2, 18}, {10, 10}, {18, 18}, {18, 2}, {2, 2}}}, -1},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        Shape s;
        s.loops.push_back(polygonRing(c.outer));
        for (const auto& h : c.holes)
            s.loops.push_back(polygonRing(h));
        offsetAtEveryStart(geos, s, c.d, 1e-5 * std::fabs(shapeArea(s)), "case " + std::to_string(i));
        s.free();
    }
}

TEST_F(RegionGeosTest, SubtractAgreesWithGeos)
{
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> u(0, 1);
    for (int c = 0; c < 12; ++c)
    {
        const GeoPoint o = c % 3 == 2 ? GeoPoint{4.5e6, -1e6} : GeoPoint{0, 0};
        Shape a;
        a.loops.push_back(polygonRing(starPolygon(rng, o, 30, 40)));
        if (c % 2)
            a.loops.push_back(polygonRing(rectangle(o.x - 4, o.y - 4, 8, 8)));
        std::vector<Shape> holes;
        for (int i = 0; i < 14; ++i)
        {
            Shape s;
            // some overlap each other, some reach over the outline
            const GeoPoint p{o.x + 50 * u(rng) - 25, o.y + 50 * u(rng) - 25};
            if (i % 2)
                s.loops.push_back(circleRing(p, 1 + 4 * u(rng), c % 4 < 2, 20));
            else
                s.loops.push_back(polygonRing(rectangle(p.x, p.y, 1 + 8 * u(rng), 1 + 8 * u(rng))));
            holes.push_back(std::move(s));
        }
        RegionPtr ra(regionOf(a));
        GeoList* B = GeoListNew();
        double operands = std::fabs(shapeArea(a));
        for (const Shape& s : holes)
        {
            GeoListAppend(B, regionOf(s));
            operands += std::fabs(shapeArea(s));
        }
        int32_t status = GEO_BOOLEAN_FAILED;
        RegionListPtr out(GeoRegionSubtract(ra.get(), B, nullptr, &status));
        GeoRegionListFree(B);
        GEOSGeometry* ga = geos.polygon(a);
        GEOSGeometry* gb = geos.collection(holes);
        const double g = geos.area(GEOSDifference_r(geos.h, ga, gb));
        GEOSGeom_destroy_r(geos.h, ga);
        GEOSGeom_destroy_r(geos.h, gb);
        EXPECT_EQ(status, GEO_BOOLEAN_OK) << "case " << c;
        EXPECT_NEAR(totalArea(out.get()), g, 1e-7 * operands) << "case " << c;
        EXPECT_TRUE(regionsValid(out.get())) << "case " << c;
        a.free();
        for (Shape& s : holes)
            s.free();
    }
}

TEST_F(RegionGeosTest, ResultsDoNotChangeFarFromTheOrigin)
{
    // the same pairs drawn at the origin and about 4.2e6 away
    std::mt19937 rng(99);
    for (int c = 0; c < 3 * KindCount; ++c)
    {
        const int kind = c % KindCount;
        std::mt19937 copy = rng, copy2 = rng;
        Shape a, b, fa, fb, ga, gb;
        double gap = 0;
        makePair(kind, rng, {0, 0}, &a, &b, &gap);
        makePair(kind, copy, {4194304, -4194304}, &fa, &fb, &gap);
        makePair(kind, copy2, {-8388608, 8388608}, &ga, &gb, &gap);
        for (int op = 0; op < 4; ++op)
        {
            const Outcome near = run(a, b, op), far = run(fa, fb, op), farther = run(ga, gb, op);
            const double allowed = 1e-7 * (std::fabs(shapeArea(a)) + std::fabs(shapeArea(b)));
            EXPECT_NEAR(near.kernel, far.kernel, allowed)
                << "case " << c << " (" << kindName(kind) << ") " << opName(op);
            EXPECT_NEAR(near.kernel, farther.kernel, allowed)
                << "case " << c << " (" << kindName(kind) << ", 8.4e6) " << opName(op);
            EXPECT_TRUE(near.valid && far.valid && farther.valid) << near.fault << far.fault << farther.fault;
        }
        for (Shape* s : {&a, &b, &fa, &fb, &ga, &gb})
            s->free();
    }
}

TEST_F(RegionGeosTest, LatticeUnionHasClockwiseHolesAndCanBeCut)
{
    // squares and arc circles of the same size in a lattice: neighbours overlap, and the gaps
    // left between four of them are holes of about 0.1 x 0.1
    std::vector<Shape> lattice;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
        {
            const GeoPoint c{-52.6 + 12 * i, -55.8 + 12 * j};
            Shape s;
            if ((i + j) % 2)
                s.loops.push_back(circleRing(c, 7, true, 0));
            else
                s.loops.push_back(polygonRing(rectangle(c.x - 7, c.y - 7, 14, 14)));
            lattice.push_back(std::move(s));
        }
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> noise(-1.5, 1.5);
    std::vector<GeoPoint> ring;
    for (int i = 0; i < 1000; ++i)
    {
        const double a = 2 * kPi * i / 1000, r = 100 + noise(rng);
        ring.push_back({r * std::cos(a), r * std::sin(a)});
    }
    Shape outline;
    outline.loops.push_back(polygonRing(ring));

    GeoList* list = GeoListNew();
    double operands = 0;
    for (const Shape& s : lattice)
    {
        GeoListAppend(list, regionOf(s));
        operands += std::fabs(shapeArea(s));
    }
    int32_t status = GEO_BOOLEAN_FAILED;
    RegionListPtr u(GeoRegionsUnion(list, nullptr, &status));
    GeoListDelete(list);
    EXPECT_EQ(status, GEO_BOOLEAN_OK);
    ASSERT_EQ(GeoListCount(u.get()), 1);
    EXPECT_TRUE(regionsValid(u.get()));
    const auto* region = static_cast<const GeoRegion*>(u->first->data);
    int counterClockwise = 0, small = 0;
    for (GeoListNode* n = region->loops->first->next; n; n = n->next)
    {
        const double a = GeoLoopArea(static_cast<GeoLoop*>(n->data));
        counterClockwise += a >= 0;
        small += std::fabs(a) <= GeoTolP();
    }
    EXPECT_EQ(counterClockwise, 0);
    EXPECT_GT(small, 0); // the case needs holes of area under P
    GEOSGeometry* gl = geos.collection(lattice);
    GEOSGeometry* glCopy = GEOSGeom_clone_r(geos.h, gl);
    EXPECT_NEAR(totalArea(u.get()), geos.area(gl), 1e-7 * operands);

    // the outline cut by the united lattice, and by the lattice's pieces one by one
    RegionPtr ro(regionOf(outline));
    GEOSGeometry* go = geos.polygon(outline);
    const double expected = geos.area(GEOSDifference_r(geos.h, go, glCopy));
    GEOSGeom_destroy_r(geos.h, go);
    GEOSGeom_destroy_r(geos.h, glCopy);
    operands += std::fabs(shapeArea(outline));
    status = GEO_BOOLEAN_FAILED;
    RegionListPtr d(GeoRegionDifferencePair(ro.get(), region, nullptr, &status));
    EXPECT_EQ(status, GEO_BOOLEAN_OK);
    EXPECT_NEAR(totalArea(d.get()), expected, 1e-7 * operands);
    EXPECT_TRUE(regionsValid(d.get()));
    GeoList* B = GeoListNew();
    for (const Shape& s : lattice)
        GeoListAppend(B, regionOf(s));
    status = GEO_BOOLEAN_FAILED;
    RegionListPtr sub(GeoRegionSubtract(ro.get(), B, nullptr, &status));
    GeoRegionListFree(B);
    EXPECT_EQ(status, GEO_BOOLEAN_OK);
    EXPECT_NEAR(totalArea(sub.get()), expected, 1e-7 * operands);
    EXPECT_TRUE(regionsValid(sub.get()));
    outline.free();
    for (Shape& s : lattice)
        s.free();
}
