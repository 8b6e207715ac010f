#pragma once
// Shapes several benchmarks build alike: a rectangle region and a 200 000-facet
// fuselage-like body.
#include "drawing/CadObject.h"
#include "drawing_pairs.h"
#include "platform/ui/MessageBox.h"
#include "stl/StlSolid.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace bench_shapes
{
// The rectangle x0..x1, y0..y1 as a region in out, its outline drawn from (x0, y0).
inline void SetRectRegion(CCadObject* out, double x0, double y0, double x1, double y1)
{
    CCadObject line;
    line.BeginPolyline(x0, y0);
    line.AppendPoint(x1, y0);
    line.AppendPoint(x1, y1);
    line.AppendPoint(x0, y1);
    line.AppendPoint(x0, y0);
    out->SetRegionFrom(line, FALSE, FALSE, FALSE);
}

// 1000 rings of 100 corners along x from 0 to 1000, closed by a fan at both ends: 200 000
// facets; built once on first use.
inline CStlSolid& FuselageBody()
{
    static CStlSolid s;
    static const bool built = []
    {
        const int stations = 1000, around = 100;
        const auto at = [&](int i, int j)
        {
            const double x = 1000.0 * i / (stations - 1);
            const double r = 5 + 60 * std::sin(std::numbers::pi * (0.02 + 0.96 * i / (stations - 1)));
            const double a = 2 * std::numbers::pi * j / around;
            return CPoint3D(x, 0.8 * r * std::cos(a), r * std::sin(a));
        };
        const auto add = [&](const CPoint3D& a, const CPoint3D& b, const CPoint3D& c)
        {
            CFacet3D* f = s.facets.AddNew();
            f->p[0] = a;
            f->p[1] = b;
            f->p[2] = c;
        };
        for (int i = 0; i + 1 < stations; ++i)
            for (int j = 0; j < around; ++j)
                s.AddQuad(at(i, j), at(i + 1, j), at(i + 1, (j + 1) % around), at(i, (j + 1) % around));
        const CPoint3D nose(-1, 0, 0), tail(1001, 0, 0);
        for (int j = 0; j < around; ++j)
        {
            add(nose, at(0, j), at(0, (j + 1) % around));
            add(tail, at(stations - 1, (j + 1) % around), at(stations - 1, j));
        }
        s.InvalidateCache();
        return true;
    }();
    (void)built;
    return s;
}

// The main of a benchmark over the body: messages go to stderr, the body is built before any
// run is timed, then the runs and their pairs.
inline int RunPairsOverFuselageBody(int argc, char** argv)
{
    SetMessageBoxHandler(
        [](const CString& text, UINT)
        {
            std::fprintf(stderr, "%s\n", text.GetString());
            return IDOK;
        });
    FuselageBody();
    return drawing_bench::RunPairs(argc, argv);
}
} // namespace bench_shapes
