#pragma once
// Helpers of the mold tests: former lists built by hand, an edge check of a mesh as the STL
// file stores it (float corners), a small binary STL writer and the admesh report of a file.
#include "FormerFixture.h"
#include "ProjectTestSupport.h"

#include "project/Ordinate.h"
#include "project/Progetto.h"
#include "stl/StlSolid.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>

// A list of elliptical formers (half width, lower, upper, joint) at the stations, each
// shaped; PosPerc runs from 0 to 1 over the stations.
struct EllipticFormerSize
{
    double station, w, lower, upper, joint;
};

inline void AddEllipticFormer(COrdinate& list, CProgetto& p, const EllipticFormerSize& s, double perc)
{
    COrdinata* f = list.AddNew();
    SetElliptical(f, p, s.w, s.lower, s.upper, s.joint);
    f->PosMM = s.station;
    f->PosPerc = perc;
    f->CreateShape(p);
}

// A rounded (rectangular with radii 0) former.
inline void AddBoxFormer(COrdinate& list, CProgetto& p, double station, double w, double lower, double upper,
                         double perc, const double* radii = nullptr)
{
    COrdinata* f = list.AddNew();
    SetRounded(f, p, w, lower, upper, 0, radii);
    f->PosMM = station;
    f->PosPerc = perc;
    f->CreateShape(p);
}

struct EdgeReport
{
    int open = 0;        // an edge used once
    int misoriented = 0; // an edge used twice in the same direction
    int overused = 0;    // an edge used more than twice
    int facets = 0;      // facets checked (those with three distinct corners)
    bool Closed() const { return open == 0 && misoriented == 0 && overused == 0 && facets > 0; }
};

// Every edge of the facets with three distinct (float) corners used exactly twice, once in
// each direction. Facets with two equal corners have no area and no orientation; admesh
// drops them too.
inline EdgeReport CheckEdges(const CStlSolid& solid)
{
    // The corners as the file stores them: the bytes of three floats (so -0 is not +0).
    using Key = std::array<std::uint32_t, 3>;
    const auto bits = [](double v)
    {
        const float f = static_cast<float>(v);
        std::uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return u;
    };
    const auto key = [&](const CPoint3D& p) { return Key{bits(p.x), bits(p.y), bits(p.z)}; };
    std::map<std::pair<Key, Key>, int> directed;
    EdgeReport r;
    for (const auto& f : solid.facets)
    {
        const Key k[3] = {key(f->p[0]), key(f->p[1]), key(f->p[2])};
        if (k[0] == k[1] || k[1] == k[2] || k[0] == k[2])
            continue;
        ++r.facets;
        for (int i = 0; i < 3; ++i)
            ++directed[{k[i], k[(i + 1) % 3]}];
    }
    for (const auto& [edge, uses] : directed)
    {
        if (edge.first > edge.second)
        {
            if (directed.find({edge.second, edge.first}) == directed.end())
                ++r.open;
            continue;
        }
        const auto back = directed.find({edge.second, edge.first});
        const int reverse = back == directed.end() ? 0 : back->second;
        if (uses + reverse == 1)
            ++r.open;
        else if (uses + reverse > 2)
            ++r.overused;
        else if (uses != 1)
            ++r.misoriented;
    }
    return r;
}

// Binary STL: 80-byte header, the count, 50-byte records (normal, corners, attribute).
inline bool WriteTestStl(const std::string& path, const CStlSolid& solid)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    char header[80] = {};
    std::fwrite(header, 1, sizeof header, out);
    const std::uint32_t count = static_cast<std::uint32_t>(solid.facets.GetSize());
    std::fwrite(&count, 4, 1, out);
    for (const auto& f : solid.facets)
    {
        const CPoint3D n = f->GetNormal();
        float record[12] = {static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z)};
        for (int i = 0; i < 3; ++i)
        {
            record[3 + 3 * i] = static_cast<float>(f->p[i].x);
            record[4 + 3 * i] = static_cast<float>(f->p[i].y);
            record[5 + 3 * i] = static_cast<float>(f->p[i].z);
        }
        const std::uint16_t attribute = 0;
        std::fwrite(record, 4, 12, out);
        std::fwrite(&attribute, 2, 1, out);
    }
    return std::fclose(out) == 0;
}

// What admesh reports of a file: -1 for a line it did not print.
struct AdmeshReport
{
    bool ran = false;
    double volume = -1;
    int facets = -1;
    int disconnectedOriginal = -1;
    int parts = -1;
    int edgesFixed = -1;
    int facetsAdded = -1;
    int facetsReversed = -1;
    int backwardsEdges = -1;
    bool Closed() const
    {
        return ran && disconnectedOriginal == 0 && parts == 1 && edgesFixed == 0 && facetsAdded == 0 &&
               facetsReversed == 0 && backwardsEdges == 0;
    }
};

inline AdmeshReport RunAdmesh(const std::string& path)
{
    AdmeshReport r;
    const std::string command = "/usr/bin/admesh '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return r;
    char line[512];
    while (std::fgets(line, sizeof line, pipe))
    {
        const std::string s = line;
        const auto after = [&](const char* label) -> const char*
        {
            const size_t at = s.find(label);
            if (at == std::string::npos)
                return nullptr;
            const size_t colon = s.find(':', at);
            return colon == std::string::npos ? nullptr : line + colon + 1;
        };
        if (const char* v = after("Number of facets"))
            r.facets = std::atoi(v);
        if (const char* v = after("Total disconnected facets"))
            r.disconnectedOriginal = std::atoi(v);
        if (const char* v = after("Number of parts"))
            r.parts = std::atoi(v);
        if (const char* v = after("Volume"))
            r.volume = std::atof(v);
        if (const char* v = after("Edges fixed"))
            r.edgesFixed = std::atoi(v);
        if (const char* v = after("Facets added"))
            r.facetsAdded = std::atoi(v);
        if (const char* v = after("Facets reversed"))
            r.facetsReversed = std::atoi(v);
        if (const char* v = after("Backwards edges"))
            r.backwardsEdges = std::atoi(v);
    }
    r.ran = pclose(pipe) == 0 && r.facets >= 0;
    return r;
}

// The signed volume of the facets (positive when they face outwards).
inline double SignedVolume(const CStlSolid& solid)
{
    double v = 0;
    for (const auto& f : solid.facets)
    {
        const CPoint3D& a = f->p[0];
        const CPoint3D& b = f->p[1];
        const CPoint3D& c = f->p[2];
        v += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x)) /
             6.0;
    }
    return v;
}
