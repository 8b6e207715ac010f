#pragma once
// Seeded polygons with holes for the triangulation, extrusion and section tests: a
// star-shaped outline with its holes on a ring inside it, and the GEOS polygon of them.
#include "core/GeosContext.h"
#include "stl/ContourList3D.h"
#include "stl/FacetList3D.h"

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace polyfix
{
struct Pt
{
    double x, y;
};
using Ring = std::vector<Pt>; // open: the first point is not repeated

// n corners around (cx, cy) at radii within [rMin, rMax], counter-clockwise.
inline Ring Star(std::mt19937& rng, int n, double cx, double cy, double rMin, double rMax)
{
    std::uniform_real_distribution<double> radius(rMin, rMax), jitter(-0.3, 0.3);
    Ring r;
    for (int i = 0; i < n; ++i)
    {
        const double a = 2 * std::numbers::pi * (i + 0.5 + jitter(rng)) / n;
        const double d = radius(rng);
        r.push_back({cx + d * std::cos(a), cy + d * std::sin(a)});
    }
    return r;
}

inline Ring Reversed(Ring r)
{
    return Ring(r.rbegin(), r.rend());
}

struct Polygon
{
    Ring outer;              // counter-clockwise
    std::vector<Ring> holes; // clockwise
};

// An outline of radius 8 to 10 around the origin with up to six holes of radius at most
// 0.9 on the circle of radius 4, apart from each other.
inline Polygon RandomPolygon(std::mt19937& rng, int corners, int holes, int holeCorners)
{
    Polygon p;
    p.outer = Star(rng, corners, 0, 0, 8, 10);
    for (int h = 0; h < holes; ++h)
    {
        const double a = 2 * std::numbers::pi * h / holes;
        p.holes.push_back(Reversed(Star(rng, holeCorners, 4 * std::cos(a), 4 * std::sin(a), 0.4, 0.9)));
    }
    return p;
}

inline void ToContour(const Ring& r, double z, CContour3D* c)
{
    for (const Pt& p : r)
        c->Add(p.x, p.y, z);
    c->Add(r.front().x, r.front().y, z);
}

inline GEOSGeometry* GeosRing(const Ring& r)
{
    GEOSContextHandle_t ctx = GeosContext();
    GEOSCoordSequence* s = GEOSCoordSeq_create_r(ctx, static_cast<unsigned>(r.size() + 1), 2);
    for (size_t i = 0; i <= r.size(); ++i)
    {
        const Pt& p = r[i % r.size()];
        GEOSCoordSeq_setXY_r(ctx, s, static_cast<unsigned>(i), p.x, p.y);
    }
    return GEOSGeom_createLinearRing_r(ctx, s);
}

inline GEOSGeometry* GeosPolygon(const Polygon& p)
{
    std::vector<GEOSGeometry*> holes;
    for (const Ring& h : p.holes)
        holes.push_back(GeosRing(h));
    return GEOSGeom_createPolygon_r(GeosContext(), GeosRing(p.outer), holes.data(),
                                    static_cast<unsigned>(holes.size()));
}

inline GEOSGeometry* GeosTriangle(const CFacet3D& f)
{
    return GEOSGeom_createPolygon_r(
        GeosContext(), GeosRing({{f.p[0].x, f.p[0].y}, {f.p[1].x, f.p[1].y}, {f.p[2].x, f.p[2].y}}), nullptr,
        0);
}

inline double GeosArea(const GEOSGeometry* g)
{
    double a = 0;
    GEOSArea_r(GeosContext(), g, &a);
    return a;
}

inline double FacetArea(const CFacet3D& f)
{
    CPoint3D c;
    CrossProduct(c, f.p[1] - f.p[0], f.p[2] - f.p[0]);
    return 0.5 * VectorLength(c);
}

inline double TotalArea(const CFacetList3D& list)
{
    double a = 0;
    for (const auto& f : list)
        a += FacetArea(*f);
    return a;
}
} // namespace polyfix
