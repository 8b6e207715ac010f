// The former outlines: COrdinate::CreateShapes on 100 formers with custom upper corners and
// lower corners custom from the fillet, beside the same smart shapes built and split
// without the arc fit.
#include "drawing_pairs.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadObject.h"
#include "drawing/CadTextData.h"
#include "geokernel/GeoTolerance.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <cmath>
#include <memory>

namespace
{
constexpr int kFormers = 100;

VERTEX V(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

// 100 rounded formers of growing size and slant, the upper corners a four-point custom
// curve, the lower ones custom without points (they start from the fillet).
void Fill(CProgetto& p)
{
    p.Formers.RemoveAll();
    for (int i = 0; i < kFormers; ++i)
    {
        COrdinata* f = p.Formers.AddNew();
        f->TipoOrdinata = 0;
        f->HalfWidthMM = 30 + 0.3 * i;
        f->YUpperMM = 40 + 0.2 * i;
        f->YLowerMM = -35 - 0.1 * i;
        f->HeightMM = f->YUpperMM - f->YLowerMM;
        f->SlantAngle = (i % 7) - 3;
        f->ComputeCorners(p, i);
        const double radii[4] = {15, 18, 12, 10};
        for (int k = 0; k < 4; ++k)
            f->RadiusMM[k] = radii[k] + 0.05 * i;
        f->TipoRound0 = 2;
        f->TipoRound1 = 2;
        f->Upper.AddStartPoint(V(0, 0), V(0, 0.4));
        f->Upper.AddThroughPoint(V(0.2, 0.75));
        f->Upper.AddTangentPoint(V(0.55, 0.95), V(0.75, 1.0), TRUE);
        f->Upper.AddEndPoint(V(1, 1), V(1.3, 1));
        f->Upper.Normalize();
    }
}

void CreateShapesOurs(benchmark::State& state)
{
    g_Opzioni.m_dTollUnits = 0.02;
    GeoToleranceScope scope(1e-6, 10000.0);
    CProgetto p;
    Fill(p);
    for (auto _ : state)
    {
        state.PauseTiming();
        // Each run starts from formers whose lower curves are still empty.
        for (int i = 0; i < kFormers; ++i)
            p.Formers.GetAt(i)->Lower.Clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(p.Formers.CreateShapes(FALSE));
    }
}

// The same shapes as smart shapes with the same curves, split, without the arc fit.
void CreateShapesPeer(benchmark::State& state)
{
    g_Opzioni.m_dTollUnits = 0.02;
    GeoToleranceScope scope(1e-6, 10000.0);
    CProgetto p;
    Fill(p);
    // The lower curves as the formers' step leaves them.
    p.Formers.CreateShapes(FALSE);
    for (auto _ : state)
        for (int i = 0; i < kFormers; ++i)
        {
            COrdinata* f = p.Formers.GetAt(i);
            CCadSmartShapeData d;
            d.corners.Copy(f->CornerPoints);
            for (int k = 0; k < 4; ++k)
            {
                d.radiusX[k] = k >= 2 ? f->RadiusMM[0] : f->RadiusMM[2];
                d.radiusY[k] = k >= 2 ? f->RadiusMM[1] : f->RadiusMM[3];
            }
            d.mode23 = d.mode01 = 2;
            auto upper = std::make_shared<CControlPoints>();
            upper->CopyFrom(f->Upper);
            auto lower = std::make_shared<CControlPoints>();
            lower->CopyFrom(f->Lower);
            d.roundingCurve23 = upper;
            d.roundingCurve01 = lower;
            CCadObject shape, top, right, left, bottom;
            shape.SetSmartShape(d);
            benchmark::DoNotOptimize(shape.SplitSmartShapeSides(&top, &right, &left, &bottom));
        }
}
} // namespace

BENCHMARK(CreateShapesOurs)
    ->Name("CreateShapes 100 custom-cornered formers/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(CreateShapesPeer)
    ->Name("CreateShapes 100 custom-cornered formers/peer")
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return drawing_bench::RunPairs(argc, argv);
}
