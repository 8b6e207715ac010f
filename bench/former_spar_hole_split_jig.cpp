// The last cutting stages of 100 formers (80 x 100, a 74 x 94 piece inside the sheeting):
// - four spars placed and cut into every former, beside the GEOS differences of the four slots
//   alone;
// - the standard lightening hole, beside the two GEOS buffers and the hole made a region;
// - the split into quarters, beside the four GEOS intersections;
// - the building jig (spar pieces and the 100 elements), beside the regions of the element
//   outlines and the GEOS differences of their notches.
#include "drawing_pairs.h"

#include "core/GeosContext.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "elements/Spars.h"
#include "geokernel/GeoMemory.h"
#include "project/Ordinata.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <geos_c.h>

#include <memory>
#include <vector>

namespace
{
// One Scene holds formers that already carry the input lists of every stage, so each benchmark can
// run its stage without the ones before it; only the jig first needs the spars applied. The peers
// rebuild the expected cuts from fixed coordinates that mirror the numbers in Scene, so a change
// of former or spar sizes there must be carried over to them by hand. Most peers also turn the
// GEOS result back into entities within the timed loop, as part of the work compared.
constexpr int kFormers = 100;

void Rect(CCadObject* o, double x1, double y1, double x2, double y2)
{
    o->BeginPolyline(x1, y1);
    o->AppendPoint(x2, y1);
    o->AppendPoint(x2, y2);
    o->AppendPoint(x1, y2);
    o->AppendPoint(x1, y1);
}

// Both objects are locals and the list receives a copy, so nothing in the list refers back to
// them. The tag goes into links[4], with -1 when the caller gives none.
void AddPiece(CGVKCurves* c, double x1, double y1, double x2, double y2, int tag = -1)
{
    CCadObject outline, region;
    Rect(&outline, x1, y1, x2, y2);
    region.SetRegionFrom(outline, FALSE, FALSE, FALSE);
    region.SetRegionFillColor(40);
    region.links[4] = tag;
    c->AddCopy(&region, nullptr, kCurrentLayer);
}

// Returns a raw GEOS handle that the caller has to release; the callers here wrap it in a
// CGeosGeometryPtr straight away.
GEOSGeometry* RectGeometry(double x1, double y1, double x2, double y2)
{
    CCadObject outline, region;
    Rect(&outline, x1, y1, x2, y2);
    region.SetRegionFrom(outline, FALSE, FALSE, FALSE);
    return region.CreateGeosGeometry(FALSE);
}

// A project of 100 box formers 10 mm apart with the inner sheeting lines drawn by hand, and
// four spars: upper and lower aligned, two free ones at the sides (the jig's couple).
struct Scene
{
    Scene()
    {
        // Tolerance and GEOS context come first, because the shapes below and the peers'
        // GeosContext calls rely on them.
        g_Opzioni.m_dTollUnits = 0.02;
        InstallGeosContext();
        p.LunghezzaMM = 1000;
        p.SideLowerCurves.AddNew()->SetLineSegment(0, -50, 1000, -50);
        p.SideUpperCurves.AddNew()->SetLineSegment(0, 50, 1000, 50);
        for (int i = 0; i < kFormers; ++i)
        {
            COrdinata* f = p.Formers.AddNew();
            f->TipoOrdinata = 0;
            f->HalfWidthMM = 40;
            f->YUpperMM = 50;
            f->YLowerMM = -50;
            f->HeightMM = 100;
            // The half width and the heights must be set before this call and CreateShape, which
            // work from the former's own fields.
            f->ComputeCorners(p, 0);
            f->CreateShape(p);
            f->PosMM = 5 + 9.9 * i;
            // The position is stored twice, in millimetres and as a fraction of the 1000 long
            // fuselage; former 10 stands at 104 and 0.104.
            f->PosPerc = f->PosMM / 1000;
            // The four inner lines lie 3 inside the 40 x 50 half sizes and trace the same
            // rectangle as the piece added below, so the lines and the piece must change together.
            f->UpperInner.BeginPolyline(37, 47);
            f->UpperInner.AppendPoint(-37, 47);
            f->LowerInner.BeginPolyline(-37, -47);
            f->LowerInner.AppendPoint(37, -47);
            f->RightInternalInner.BeginPolyline(37, -47);
            f->RightInternalInner.AppendPoint(37, 47);
            f->LeftInternalInner.BeginPolyline(-37, -47);
            f->LeftInternalInner.AppendPoint(-37, 47);
            AddPiece(&f->CurvesSheeted, -37, -47, 37, 47);
            f->CurvesBoxes.Copy(f->CurvesSheeted);
            f->APPLICA_ALLEGG = 1;
            f->APPLICA_SPLIT_VERT = f->APPLICA_SPLIT_ORIZZ = 1;
        }
        for (int k = 0; k < 4; ++k)
        {
            CSpar* s = p.Spars.AddNew();
            // The range is given by index and again by the formers' ids, so the spars can be made
            // only after all the formers exist.
            s->IndOrdinataFrom = 0;
            s->IndOrdinataTo = kFormers - 1;
            s->IdOrdinataFrom = p.Formers.GetAt(0)->GetId();
            s->IdOrdinataTo = p.Formers.GetAt(kFormers - 1)->GetId();
            s->WidthMM = 10;
            s->HeightMM = 6;
            s->PosPerc = 0.5;
            // k = 0 and 1 get placement types 1 and 2, the aligned spars; k = 2 and 3 get type 0
            // and stand at x = -25 and 25, y = -40.
            s->TipoPosizionamento = k < 2 ? k + 1 : 0;
            s->PosXMM_From = s->PosXMM_To = k == 2 ? -25 : 25;
            s->PosYMM_From = s->PosYMM_To = -40;
        }
        // These are spar ids, not indexes: 3 and 4 name the two free spars made last, so a spar
        // added ahead of them would shift the couple.
        p.m_ScalettoRefSparIdA[0] = 3;
        p.m_ScalettoRefSparIdB[0] = 4;
        for (int i = 0; i < kFormers; ++i)
        {
            COrdinata* f = p.Formers.GetAt(i);
            // The hole stage starts from CurvesDeckSlots and the split stage from
            // CurvesLightening, as their peers show. Filling both with the uncut piece lets either
            // stage run alone.
            f->CurvesDeckSlots.Copy(f->CurvesBoxes);
            f->CurvesLightening.Copy(f->CurvesBoxes);
        }
    }
    CProgetto p;
};

void SparsOurs(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.p.Spars.ApplyAll(scene.p, FALSE));
}

void SparsPeer(benchmark::State& state)
{
    Scene scene;
    GEOSContextHandle_t ctx = GeosContext();
    CGeosGeometryPtr piece(RectGeometry(-37, -47, 37, 47));
    std::vector<std::unique_ptr<CGeosGeometryPtr>> cutters;
    // The aligned slots are 6 across and reach 10 into the piece, from its edge at 47 down to 37;
    // going on to 49 makes sure the edge is opened. The free ones are 10 x 6 around (-25, -40) and
    // (25, -40) and lie wholly inside.
    cutters.push_back(std::make_unique<CGeosGeometryPtr>(RectGeometry(-3, 37, 3, 49)));
    cutters.push_back(std::make_unique<CGeosGeometryPtr>(RectGeometry(-3, -49, 3, -37)));
    cutters.push_back(std::make_unique<CGeosGeometryPtr>(RectGeometry(-30, -43, -20, -37)));
    cutters.push_back(std::make_unique<CGeosGeometryPtr>(RectGeometry(20, -43, 30, -37)));
    for (auto _ : state)
        for (int i = 0; i < kFormers; ++i)
        {
            // The piece is cloned for each former because g is replaced after every cut, while the
            // original has to serve all iterations. Each difference works on the result of the
            // previous one.
            CGeosGeometryPtr g(GEOSGeom_clone_r(ctx, piece.Get()));
            for (auto& s : cutters)
                g.Reset(GEOSDifference_r(ctx, g.Get(), s->Get()));
            CGVKCurves out;
            out.AddGeosGeometry(g.Get());
            benchmark::DoNotOptimize(out.GetSize());
        }
}

void HolesOurs(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.p.Formers.ApplyLighteningHoles(FALSE));
}

void HolesPeer(benchmark::State& state)
{
    Scene scene;
    GEOSContextHandle_t ctx = GeosContext();
    for (auto _ : state)
        for (int i = 0; i < kFormers; ++i)
        {
            CCadObject* piece = scene.p.Formers.GetAt(i)->CurvesDeckSlots.GetAt(0);
            CGeosGeometryPtr g(piece->CreateGeosGeometry(FALSE));
            // Shrinking by 16 and growing by 8 leaves a border of 8 and rounds the corners with a
            // radius of 8: the 74 x 94 piece becomes 42 x 62 and then 58 x 78. The last argument
            // is the number of segments per quarter circle.
            CGeosGeometryPtr in(GEOSBuffer_r(ctx, g.Get(), -16, 8));
            CGeosGeometryPtr out(GEOSBuffer_r(ctx, in.Get(), 8, 8));
            CGVKCurves made;
            made.AddGeosGeometry(out.Get());
            CCadObject copy;
            // The hole is added to a copy, so the scene's piece stays whole and every iteration
            // does the same work.
            copy.Copy(*piece);
            CCadObject hole;
            // The curve is duplicated because the one in made still belongs to that list.
            hole.SetCurve(GeoCurveCopy(made.GetAt(0)->curve.get()), FALSE, CAD_OBJ_POLYLINE);
            copy.AddRegionHole(hole, FALSE, FALSE, FALSE);
            benchmark::DoNotOptimize(copy.GetArea());
        }
}

void SplitsOurs(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.p.Formers.ApplySplits(FALSE));
}

void SplitsPeer(benchmark::State& state)
{
    Scene scene;
    GEOSContextHandle_t ctx = GeosContext();
    std::vector<std::unique_ptr<CGeosGeometryPtr>> quarters;
    // The quarters meet on the two axes and reach past the piece, 48 against 37 and 60 against 47,
    // so together they cover all of it and each result is 37 x 47.
    quarters.push_back(std::make_unique<CGeosGeometryPtr>(RectGeometry(-48, 0, 0, 60)));
    quarters.push_back(std::make_unique<CGeosGeometryPtr>(RectGeometry(0, 0, 48, 60)));
    quarters.push_back(std::make_unique<CGeosGeometryPtr>(RectGeometry(-48, -60, 0, 0)));
    quarters.push_back(std::make_unique<CGeosGeometryPtr>(RectGeometry(0, -60, 48, 0)));
    for (auto _ : state)
        for (int i = 0; i < kFormers; ++i)
        {
            CCadObject* piece = scene.p.Formers.GetAt(i)->CurvesLightening.GetAt(0);
            CGeosGeometryPtr g(piece->CreateGeosGeometry(FALSE));
            CGVKCurves out;
            for (auto& q : quarters)
            {
                CGeosGeometryPtr r(GEOSIntersection_r(ctx, g.Get(), q->Get()));
                out.AddGeosGeometry(r.Get());
            }
            benchmark::DoNotOptimize(out.GetSize());
        }
}

void JigOurs(benchmark::State& state)
{
    Scene scene;
    // The jig is built around the spars, so they are placed and cut once, outside the timing.
    scene.p.Spars.ApplyAll(scene.p, FALSE);
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.p.BuildJig(0, true));
}

void JigPeer(benchmark::State& state)
{
    Scene scene;
    scene.p.Spars.ApplyAll(scene.p, FALSE);
    // The outline below reads JigPoint1 and JigPoint3, so the sizes must be computed before the
    // loop.
    scene.p.ComputeJigSizes(0);
    GEOSContextHandle_t ctx = GeosContext();
    for (auto _ : state)
        for (int i = 0; i < kFormers; ++i)
        {
            // A T-shaped element outline with its foot, made a region, less its two notches.
            CCadObject outline, region;
            const double yF = scene.p.JigPoint1.y, yB = scene.p.JigPoint3.y;
            // The path runs round a head of 80 x 16 between y = -53 and -37, a stem 50 wide, and a
            // foot 200 wide between yF and yB. It ends on its first point, which closes it.
            outline.BeginPolyline(-25, -53);
            outline.AppendPoint(-40, -53);
            outline.AppendPoint(-40, -37);
            outline.AppendPoint(40, -37);
            outline.AppendPoint(40, -53);
            outline.AppendPoint(25, -53);
            outline.AppendPoint(25, yF);
            outline.AppendPoint(100, yF);
            outline.AppendPoint(100, yB);
            outline.AppendPoint(-100, yB);
            outline.AppendPoint(-100, yF);
            outline.AppendPoint(-25, yF);
            outline.AppendPoint(-25, -53);
            region.SetRegionFrom(outline, FALSE, FALSE, FALSE);
            CGeosGeometryPtr g(region.CreateGeosGeometry(FALSE));
            for (double x : {-30.0, 20.0})
            {
                // The notches take the x ranges of the free spars, -30 to -20 and 20 to 30. They
                // start 0.1 below the spar's underside at -43 and run past the head's top at -37,
                // so they are open upwards.
                CGeosGeometryPtr notch(RectGeometry(x, -43.1, x + 10, -25));
                g.Reset(GEOSDifference_r(ctx, g.Get(), notch.Get()));
            }
            CGVKCurves out;
            out.AddGeosGeometry(g.Get());
            benchmark::DoNotOptimize(out.GetSize());
        }
}
} // namespace

BENCHMARK(SparsOurs)->Name("Spar slots, 4 spars x 100 formers/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(SparsPeer)->Name("Spar slots, 4 spars x 100 formers/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(HolesOurs)->Name("Lightening holes, 100 formers/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(HolesPeer)->Name("Lightening holes, 100 formers/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(SplitsOurs)->Name("Splits in quarters, 100 formers/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(SplitsPeer)->Name("Splits in quarters, 100 formers/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(JigOurs)->Name("Building jig, 100 elements/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(JigPeer)->Name("Building jig, 100 elements/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return drawing_bench::RunPairs(argc, argv);
}
