// The outline of an angled former over a dense list of 120 formers, per former, beside a
// plain loop that intersects the same segments with the same planes.
#include "drawing_pairs.h"

#include "core/GeosContext.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "project/OrdinataAngled.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace
{
// 120 stations over 1000 mm stand 1000 / 119, about 8.4 mm, apart.
constexpr int kDense = 120;
constexpr int kAngled = 10;

void Line(CGVKCurves* c, double x0, double y0, double x1, double y1)
{
    CCadObject* o = c->AddNew();
    o->BeginPolyline(x0, y0);
    o->AppendPoint(x1, y1);
}

// The project both sides of the pair work on. The side outlines and the dense sections are in
// place before ComputeEndPoints is called on the angled formers.
struct Scene
{
    Scene()
    {
        g_Opzioni.m_dTollUnits = 0.02;
        InstallGeosContext();
        p.LunghezzaMM = 1000;
        p.AltezzaApproxMM = 110;
        Line(&p.SideUpperCurves, 0, 20, 1000, 55);
        Line(&p.SideLowerCurves, 0, -20, 1000, -55);
        // Sections of half width and height growing along the fuselage, the 100 points from
        // the top down the right side.
        for (int i = 0; i < kDense; ++i)
        {
            COrdinata* f = p.DenseFormers.AddNew();
            f->PosMM = 1000.0 * i / (kDense - 1);
            f->SpessoreMM = 0;
            // Half width grows from 15 to 45 and half height from 20 to 55 along the 1000 mm, so
            // the section tops and bottoms lie on the two side lines drawn above.
            const double w = 15 + 0.03 * f->PosMM, h = 20 + 0.035 * f->PosMM;
            for (int j = 0; j < 100; ++j)
            {
                // The angle runs from 0 to pi in 99 steps: j = 0 is the top point (0, h), j = 99
                // the bottom point (0, -h).
                const double t = std::numbers::pi * j / 99;
                f->InnerSection.AddVertex(w * std::sin(t), h * std::cos(t), 1);
            }
        }
        for (int k = 0; k < kAngled; ++k)
        {
            COrdinataAngled* a = p.FormersAngled.AddNew();
            // Positions run from 0.1 to 0.82 of the length and angles from 5 to 41 degrees.
            a->PosPerc = 0.1 + 0.08 * k;
            a->Angolo = (5 + 4 * k) * std::numbers::pi / 180;
            a->TipoSplit = 7;
            a->ComputeEndPoints(p);
        }
    }
    CProgetto p;
};

void CreateOurs(benchmark::State& state)
{
    Scene s;
    int k = 0;
    for (auto _ : state)
    {
        // One former is created per iteration, going round the ten, so the reported time is a mean
        // over the different angles.
        COrdinataAngled* a = s.p.FormersAngled.GetAt(k);
        benchmark::DoNotOptimize(a->Create(s.p));
        k = (k + 1) % kAngled;
    }
}

// Each ray walked over the same range of segments to its first crossing with the plane.
void CreatePeer(benchmark::State& state)
{
    Scene s;
    // The stations to search and the cutting plane for one angled former. The plane holds the
    // points with ny * y + nz * (z - pz) = 0, where z runs along the fuselage.
    struct Range
    {
        int first = 0, last = 0;
        double nx = 0, ny = 0, nz = 0, pz = 0;
    };
    std::vector<Range> ranges;
    // The ranges are worked out before the timed loop, so the peer pays for the intersections
    // alone.
    for (int k = 0; k < kAngled; ++k)
    {
        const COrdinataAngled& a = *s.p.FormersAngled.GetAt(k);
        const double xmin = std::min(a.TopEnd.x, a.BottomEnd.x), xmax = std::max(a.TopEnd.x, a.BottomEnd.x);
        Range r;
        for (int i = 0; i < kDense; ++i)
        {
            const double z = s.p.DenseFormers.GetPlacementX(i);
            // first ends as the last station before the former's near end, last as the first
            // station past its far end. For ends at 100 and 120 mm that is station 11 (92.4 mm)
            // and station 15 (126.1 mm).
            if (z < xmin + 1e-7)
                r.first = i;
            if (z > xmax - 1e-7)
            {
                r.last = i;
                break;
            }
        }
        // At angle 0 the normal is (0, 0, 1) and the plane is the plain cross section at PosMM.
        r.ny = std::sin(a.Angolo);
        r.nz = std::cos(a.Angolo);
        r.pz = a.PosMM;
        ranges.push_back(r);
    }
    std::vector<double> out(300);
    int k = 0;
    for (auto _ : state)
    {
        const Range& r = ranges[static_cast<size_t>(k)];
        for (int j = 0; j < 100; ++j)
            for (int o = r.first; o < r.last; ++o)
            {
                const VERTEX* a = s.p.DenseFormers.GetAt(o)->InnerSection.GetAt(j);
                const VERTEX* b = s.p.DenseFormers.GetAt(o + 1)->InnerSection.GetAt(j);
                const double za = s.p.DenseFormers.GetPlacementX(o),
                             zb = s.p.DenseFormers.GetPlacementX(o + 1);
                const double dy = b->y - a->y, dz = zb - za;
                const double nd = r.ny * dy + r.nz * dz;
                // A segment parallel to the plane has no single crossing, and dividing by nd would
                // blow up.
                if (std::fabs(nd) < 1e-7)
                    continue;
                // The fraction of the segment at which it meets the plane. With angle 0, pz = 100,
                // za = 92.4 and dz = 8.4, t is 7.6 / 8.4, about 0.9.
                const double t = -(r.ny * a->y + r.nz * (za - r.pz)) / nd;
                // Outside 0..1 the crossing lies beyond this segment, so the next pair of stations
                // is tried.
                if (t < 0 || t > 1)
                    continue;
                // Three coordinates per ray, which is why out holds 300 values for 100 rays.
                out[static_cast<size_t>(3 * j)] = a->x + t * (b->x - a->x);
                out[static_cast<size_t>(3 * j + 1)] = a->y + t * dy;
                out[static_cast<size_t>(3 * j + 2)] = za + t * dz;
                break;
            }
        // Marks the points as used, so that the optimizer cannot drop the loop.
        benchmark::DoNotOptimize(out.data());
        k = (k + 1) % kAngled;
    }
}
} // namespace

BENCHMARK(CreateOurs)
    ->Name("Create per angled former, 120 dense formers/ours")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(CreatePeer)
    ->Name("Create per angled former, 120 dense formers/peer")
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return drawing_bench::RunPairs(argc, argv);
}
