#pragma once
// Small meshes for the mesh tests: a tetrahedron and a cube facing outward, and seeded
// closed star-shaped meshes (a sphere whose corners are moved in and out at random).
#include "stl/FacetList3D.h"
#include "stl/StlSolid.h"

#include <cmath>
#include <random>
#include <vector>

namespace meshfix
{
inline void AddFacet(CFacetList3D& list, const CPoint3D& a, const CPoint3D& b, const CPoint3D& c)
{
    CFacet3D* f = list.AddNew();
    f->p[0] = a;
    f->p[1] = b;
    f->p[2] = c;
}

// Corners (0,0,0), (1,0,0), (0,1,0), (0,0,1); every facet counter-clockwise from outside.
inline void Tetrahedron(CFacetList3D& list)
{
    const CPoint3D o(0, 0, 0), x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    AddFacet(list, o, y, x);
    AddFacet(list, o, x, z);
    AddFacet(list, o, z, y);
    AddFacet(list, x, y, z);
}

// The box from lo to hi as 12 facets facing outward.
inline void Box(CFacetList3D& list, const CPoint3D& lo, const CPoint3D& hi)
{
    const CPoint3D v[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                           {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int f[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                          {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    for (const auto& t : f)
        AddFacet(list, v[t[0]], v[t[1]], v[t[2]]);
}

// A closed mesh around centre: a latitude-longitude sphere of the radius whose corners
// lie at radius times a seeded factor in [1 - jitter, 1 + jitter]; facets face outward.
inline void PerturbedSphere(CFacetList3D& list, std::mt19937& rng, const CPoint3D& centre, double radius,
                            int rings, int segments, double jitter)
{
    std::uniform_real_distribution<double> factor(1 - jitter, 1 + jitter);
    const double pi = 3.14159265358979323846;
    std::vector<CPoint3D> v;
    const auto at = [&](double r, double theta, double phi)
    {
        return CPoint3D(centre.x + r * std::sin(theta) * std::cos(phi),
                        centre.y + r * std::sin(theta) * std::sin(phi), centre.z + r * std::cos(theta));
    };
    const CPoint3D north = at(radius * factor(rng), 0, 0), south = at(radius * factor(rng), pi, 0);
    for (int i = 1; i < rings; ++i)
        for (int j = 0; j < segments; ++j)
            v.push_back(at(radius * factor(rng), pi * i / rings, 2 * pi * j / segments));
    const auto ring = [&](int i, int j)
    { return v[static_cast<size_t>((i - 1) * segments + (j % segments))]; };
    for (int j = 0; j < segments; ++j)
    {
        AddFacet(list, north, ring(1, j), ring(1, j + 1));
        AddFacet(list, south, ring(rings - 1, j + 1), ring(rings - 1, j));
        for (int i = 1; i + 1 < rings; ++i)
        {
            AddFacet(list, ring(i, j), ring(i + 1, j), ring(i + 1, j + 1));
            AddFacet(list, ring(i, j), ring(i + 1, j + 1), ring(i, j + 1));
        }
    }
}

// A closed cylinder about the z axis through centre: radius, from z0 to z1, the given
// number of segments round and of bands along; facets face outward.
inline void Cylinder(CFacetList3D& list, const CPoint3D& centre, double radius, double z0, double z1,
                     int segments, int bands)
{
    const double pi = 3.14159265358979323846;
    const auto at = [&](int j, int i)
    {
        const double a = 2 * pi * (j % segments) / segments;
        return CPoint3D(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a),
                        z0 + (z1 - z0) * i / bands);
    };
    const CPoint3D bottom(centre.x, centre.y, z0), top(centre.x, centre.y, z1);
    for (int j = 0; j < segments; ++j)
    {
        AddFacet(list, bottom, at(j + 1, 0), at(j, 0));
        AddFacet(list, top, at(j, bands), at(j + 1, bands));
        for (int i = 0; i < bands; ++i)
        {
            AddFacet(list, at(j, i), at(j + 1, i), at(j + 1, i + 1));
            AddFacet(list, at(j, i), at(j + 1, i + 1), at(j, i + 1));
        }
    }
}

// Signed volume of the corners as the file holds them (32-bit floats).
inline double FloatVolume(const CFacetList3D& list)
{
    double v = 0;
    for (const auto& f : list)
    {
        double p[3][3];
        for (int k = 0; k < 3; ++k)
        {
            p[k][0] = static_cast<float>(f->p[k].x);
            p[k][1] = static_cast<float>(f->p[k].y);
            p[k][2] = static_cast<float>(f->p[k].z);
        }
        v += (p[0][0] * (p[1][1] * p[2][2] - p[1][2] * p[2][1]) -
              p[0][1] * (p[1][0] * p[2][2] - p[1][2] * p[2][0]) +
              p[0][2] * (p[1][0] * p[2][1] - p[1][1] * p[2][0])) /
             6;
    }
    return v;
}
} // namespace meshfix
