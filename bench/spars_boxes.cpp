// The spar step and the box sections:
// - 20 free and aligned spars over 120 formers, beside the formers' own placement and cut
//   calls for the same spars (the step's work around them should stay within 1.5x);
// - the section of a tilted box by 10^6 planes, beside a plain test of the plane against the
//   box's twelve edges (within 2x).
#include "drawing_pairs.h"

#include "core/GeosContext.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/PointList3D.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "elements/Boxes.h"
#include "elements/Spars.h"
#include "project/Ordinata.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr int kFormers = 120;
constexpr int kSpars = 20;
constexpr int kPlanes = 1000000;

// Adds the rectangle between two opposite corners as a region. The outline repeats its first point
// at the end, since it has to be closed to bound an area.
void AddPiece(CGVKCurves* c, double x1, double y1, double x2, double y2)
{
    CCadObject outline, region;
    outline.BeginPolyline(x1, y1);
    outline.AppendPoint(x2, y1);
    outline.AppendPoint(x2, y2);
    outline.AppendPoint(x1, y2);
    outline.AppendPoint(x1, y1);
    region.SetRegionFrom(outline, FALSE, FALSE, FALSE);
    c->AddCopy(&region, nullptr, kCurrentLayer);
}

struct Scene
{
    // Formers come first because the spars below refer to them by id. The project p is declared
    // further down but is already constructed when this body runs.
    Scene()
    {
        // The options are a global, so this setting reaches beyond the scene; it is made before
        // any shape is built.
        g_Opzioni.m_dTollUnits = 0.02;
        InstallGeosContext();
        p.LunghezzaMM = 1200;
        for (int i = 0; i < kFormers; ++i)
        {
            COrdinata* f = p.Formers.AddNew();
            f->TipoOrdinata = 0;
            f->HalfWidthMM = 40;
            f->YUpperMM = 50;
            f->YLowerMM = -50;
            f->HeightMM = 100;
            f->ComputeCorners(p, 0);
            f->CreateShape(p);
            // Formers run from 5 to 5 + 9.9 * 119 = 1183.1, inside the length of 1200.
            f->PosMM = 5 + 9.9 * i;
            f->PosPerc = f->PosMM / 1200;
            // The four inner lines are the sides of a 74 x 94 rectangle, 3 inside the 80 x 100
            // former on each side; the sheeted region fills the same rectangle.
            f->UpperInner.BeginPolyline(37, 47);
            f->UpperInner.AppendPoint(-37, 47);
            f->LowerInner.BeginPolyline(-37, -47);
            f->LowerInner.AppendPoint(37, -47);
            f->RightInternalInner.BeginPolyline(37, -47);
            f->RightInternalInner.AppendPoint(37, 47);
            f->LeftInternalInner.BeginPolyline(-37, -47);
            f->LeftInternalInner.AppendPoint(-37, 47);
            AddPiece(&f->CurvesSheeted, -37, -47, 37, 47);
            // No boxes cut these formers, so the state after the boxes equals the sheeted one.
            // SparsPeer starts its slots from it.
            f->CurvesBoxes.Copy(f->CurvesSheeted);
        }
        for (int k = 0; k < kSpars; ++k)
        {
            CSpar* s = p.Spars.AddNew();
            s->IdOrdinataFrom = p.Formers.GetAt(0)->GetId();
            s->IdOrdinataTo = p.Formers.GetAt(kFormers - 1)->GetId();
            s->WidthMM = 4;
            s->HeightMM = 3;
            // Every fourth spar, five of the twenty, gets type 1 and the others type 0.
            s->TipoPosizionamento = k % 4 == 0 ? 1 : 0;
            s->PosPerc = 0.5;
            // Each spar drifts by 2 in x and 10 in y from first to last former. The last spar goes
            // from (27, -11) to (29, -1), so all positions stay within the inner rectangle.
            s->PosXMM_From = -30 + 3 * k;
            s->PosXMM_To = -28 + 3 * k;
            s->PosYMM_From = -30 + k;
            s->PosYMM_To = -20 + k;
        }
    }
    CProgetto p;
};

void SparsOurs(benchmark::State& state)
{
    // Built once and untimed; every iteration applies the spars to the same project again.
    Scene scene;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.p.Spars.ApplyAll(scene.p, FALSE));
}

// The same placement and cut calls of every former for every spar, without the step.
void SparsPeer(benchmark::State& state)
{
    Scene scene;
    COrdinate& list = scene.p.Formers;
    for (auto _ : state)
    {
        for (int i = 0; i < kFormers; ++i)
        {
            COrdinata* f = list.GetAt(i);
            // Undoes the previous iteration: without the reset, slots would be cut into curves
            // that already have them.
            f->CurvesSpars.DeleteContents();
            f->CurvesSparSlots.Copy(f->CurvesBoxes);
        }
        for (int k = 0; k < kSpars; ++k)
        {
            CSpar* s = scene.p.Spars.GetAt(k);
            // The scene sets only the ids of the end formers; the direct calls below get the
            // indexes as well.
            s->IndOrdinataFrom = 0;
            s->IndOrdinataTo = kFormers - 1;
            s->Sections.DeleteContents();
            for (int i = 0; i < kFormers; ++i)
            {
                COrdinata* f = list.GetAt(i);
                // Runs from 0 at the first former to 1 at the last. Without the cast, integer
                // division would give 0 for all but the last.
                const double t = static_cast<double>(i) / (kFormers - 1);
                // The contact point is set before the former places the spar, and the section is
                // built after that. For spar 0 at former 60, t = 60 / 119 = 0.504 gives about
                // (-28.99, -24.96).
                f->SparContactPoint = MakeVertex(s->PosXMM_From + t * (s->PosXMM_To - s->PosXMM_From),
                                                 s->PosYMM_From + t * (s->PosYMM_To - s->PosYMM_From));
                f->PlaceSpar(&list, s);
                benchmark::DoNotOptimize(f->BuildSparSection(&list, s));
            }
        }
    }
}

struct BoxScene
{
    BoxScene()
    {
        p.Formers.AddNew()->PosMM = 100;
        p.Formers.AddNew()->PosMM = 400;
        box = p.Boxes.AddNew();
        box->FrontWidthMM = box->FrontHeightMM = 30;
        box->RearWidthMM = 20;
        box->RearHeightMM = 24;
        box->DownAngle = 0.2;
        box->RightAngle = 0.1;
        // Comes after the formers, sizes and angles are set; SectionPeer reads the resulting
        // corners directly.
        box->ComputeCorners(&p);
        // The fixed seed gives SectionOurs and SectionPeer the same planes, although each has its
        // own scene.
        std::mt19937 rng(81);
        // The x range goes 20 past the formers at 100 and 400, so some planes pass through points
        // beyond the ends.
        std::uniform_real_distribution<double> x(80, 420), d(-1, 1);
        for (int i = 0; i < kPlanes; ++i)
        {
            points.emplace_back(x(rng), d(rng) * 10, d(rng) * 10);
            normals.emplace_back(d(rng), d(rng), d(rng));
        }
    }
    CProgetto p;
    CBox* box = nullptr;
    std::vector<CPoint3D> points, normals;
};

void SectionOurs(benchmark::State& state)
{
    // Static because the library may call this function several times to settle the iteration
    // count; the million planes are then made only once. One iteration tests all of them, so 80 ms
    // means 80 ns per plane.
    static BoxScene scene;
    for (auto _ : state)
    {
        int found = 0;
        CPointList3D out;
        for (int i = 0; i < kPlanes; ++i)
        {
            out.RemoveAll();
            found += scene.box->GetSection(out, scene.points[i], scene.normals[i]) ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
}

// The plane against the twelve edges: the crossings appended, nothing ordered.
void SectionPeer(benchmark::State& state)
{
    static BoxScene scene;
    // Corner numbers act as three bits, and each pair differs in exactly one: 0-4 in bit 2, 0-2 in
    // bit 1, 0-1 in bit 0. That makes four edges in each of three directions.
    static constexpr int kEdges[12][2] = {{0, 4}, {2, 6}, {1, 5}, {3, 7}, {0, 2}, {0, 1},
                                          {3, 1}, {3, 2}, {4, 6}, {4, 5}, {7, 5}, {7, 6}};
    const CPoint3D* c = scene.box->Corners;
    for (auto _ : state)
    {
        int found = 0;
        CPointList3D out;
        for (int i = 0; i < kPlanes; ++i)
        {
            out.RemoveAll();
            const CPoint3D& n = scene.normals[i];
            const CPoint3D& q = scene.points[i];
            for (const auto& e : kEdges)
            {
                const CPoint3D u = c[e[1]] - c[e[0]], w = c[e[0]] - q;
                const double dn = DotProduct(u, n);
                // An edge almost parallel to the plane has no usable crossing, and dividing by dn
                // would blow up.
                if (std::fabs(dn) < 1e-7)
                    continue;
                // Solves (c0 + t * u - q) * n = 0 for the edge's start c0. With w * n = -4 and dn
                // = 10, t is 0.4. The normal's length cancels, so the random normals need not be
                // unit vectors.
                const double t = -DotProduct(w, n) / dn;
                // Both ends count, so a plane through a corner adds that point once for each edge
                // meeting there.
                if (t >= 0 && t <= 1)
                    out.Add(c[e[0]].x + t * u.x, c[e[0]].y + t * u.y, c[e[0]].z + t * u.z);
            }
            // Fewer than three points bound no area.
            found += out.GetSize() >= 3 ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
}
} // namespace

BENCHMARK(SparsOurs)->Name("Spar step, 20 spars x 120 formers/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(SparsPeer)->Name("Spar step, 20 spars x 120 formers/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(SectionOurs)->Name("Box sections, 10^6 planes/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(SectionPeer)->Name("Box sections, 10^6 planes/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return drawing_bench::RunPairs(argc, argv);
}
