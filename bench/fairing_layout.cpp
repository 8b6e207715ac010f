// RotateToSmallestBox on a 2 000-vertex pattern (and its path through entity copies) beside
// the same 361 turns of a plain vertex array keeping the smallest box; the slotted sheetings of a rectangular
// fairing crossed by 20 formers, with the Booleans made and the time per pattern.
#include "drawing_pairs.h"

#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "elements/FairingSheetings.h"
#include "elements/FlatLayout.h"
#include "elements/WingFairings.h"
#include "platform/ui/MessageBox.h"
#include "project/Ordinata.h"
#include "project/Progetto.h"
#include "stl/StlBoolean.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace
{
// Times two unrelated jobs: finding the turn that gives an outline its smallest box, and cutting
// fairing sheetings with solid Booleans. For the first, the project's functions and a plain array
// loop start from the same Pattern and report the angle found, so the results can be compared as
// well as the times. The second builds its project once, then repeats only the slotted sheetings
// while a counting callback stands between them and the Boolean code.
constexpr int kVertices = 2000;

struct Pt
{
    double x, y;
};

// A wavy strip outline of 2 000 vertices, about 300 x 60 mm, turned by 20 degrees.
std::vector<Pt> Pattern()
{
    std::vector<Pt> pts;
    const double a = 20 * std::numbers::pi / 180;
    for (int i = 0; i < kVertices; ++i)
    {
        // The points stop one step short of a full circle, so the first is not repeated and a user
        // needing a closed outline must add it. Point 0 is (150, 0) before the turn and about
        // (140.95, 51.30) after it.
        const double t = 2 * std::numbers::pi * i / kVertices;
        const double r = 1 + 0.05 * std::sin(11 * t);
        const double x = 150 * r * std::cos(t), y = 30 * r * std::sin(t);
        pts.push_back({x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a)});
    }
    return pts;
}

void TurnOurs(benchmark::State& state, bool byEntities)
{
    const std::vector<Pt> pts = Pattern();
    CCadObject outline;
    outline.BeginPolyline(pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i)
        outline.AppendPoint(pts[i].x, pts[i].y);
    outline.AppendPoint(pts[0].x, pts[0].y);
    double angle = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // A fresh set per iteration makes every search start from the unturned outline. Copying is
        // left out of the timing, but the set is destroyed at the end of the body, with the clock
        // running again.
        CGVKCurves set;
        set.AddCopy(&outline, nullptr, kCurrentLayer);
        state.ResumeTiming();
        angle = byEntities ? RotateToSmallestBoxByEntities(&set) : RotateToSmallestBox(&set);
    }
    state.counters["angle"] = angle * 180 / std::numbers::pi;
}

void TurnPeer(benchmark::State& state)
{
    const std::vector<Pt> start = Pattern();
    double angle = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<Pt> pts = start;
        state.ResumeTiming();
        const double step = 0.004363323129985824;
        auto turn = [&pts](double a)
        {
            const double c = std::cos(a), s = std::sin(a);
            // Both new coordinates are computed from the old point before the assignment, so y is
            // not worked out from an already turned x.
            for (Pt& p : pts)
                p = {p.x * c - p.y * s, p.x * s + p.y * c};
        };
        // The sweep starts at -45 degrees and takes 360 steps of 0.25 degrees up to +45, which
        // makes 361 boxes with the one at k = 0. For instance, k = 100 stands for -45 + 25 = -20
        // degrees, the turn that undoes Pattern's 20.
        turn(-0.7853981633974483);
        double best = 1e20;
        for (int k = 0; k <= 360; ++k)
        {
            if (k > 0)
                turn(step);
            double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
            for (const Pt& p : pts)
            {
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            }
            // The strict comparison keeps the earliest angle among equal boxes. The angle is
            // derived from k, while the points themselves are turned step by step and end at +45
            // degrees, not at the best position.
            if ((x1 - x0) * (y1 - y0) < best)
            {
                best = (x1 - x0) * (y1 - y0);
                angle = -0.7853981633974483 + k * step;
            }
        }
        benchmark::DoNotOptimize(angle);
    }
    state.counters["angle"] = angle * 180 / std::numbers::pi;
}

void SetRect(CCadObject* o, double x0, double y0, double x1, double y1)
{
    CCadObject line;
    line.BeginPolyline(x0, y0);
    line.AppendPoint(x1, y0);
    line.AppendPoint(x1, y1);
    line.AppendPoint(x0, y1);
    // Repeating the first corner closes the outline from which the region is made.
    line.AppendPoint(x0, y0);
    o->SetRegionFrom(line, FALSE, FALSE, FALSE);
}

// Twenty formers 9 mm apart across a fairing of chord 200 whose root stands at y 60; each
// former reaches past the root, so each strip is cut into 21 pieces.
void SlottedSheetings(benchmark::State& state)
{
    // Any message box is answered with No at once, so a question cannot halt the run.
    SetMessageBoxHandler([](const CString&, UINT) { return IDNO; });
    int booleans = 0;
    // The callback holds a reference to the local counter, so it must be removed before this
    // function returns; the empty operations set at the end do that.
    SetSheetingOperations(
        [&booleans](CStlSolid* a, CStlSolid* b, CStlSolidList* result)
        {
            ++booleans;
            CStlBoolean boolean;
            boolean.ShowMessages = 0;
            boolean.FirstOperandOnly = 1;
            boolean.ClearResult = 0;
            return boolean.Difference(a, b, result, 0);
        },
        {});
    CProgetto p;
    for (int i = 0; i < 20; ++i)
    {
        COrdinata* f = p.Formers.AddNew();
        // The formers stand at 410 to 581, within the 400 to 600 covered by a nose at 400 and a
        // chord of 200.
        f->PosMM = 410 + 9 * i;
        f->SpessoreMM = 3;
        SetRect(&f->Shape, -40, -50, 40, 50);
        f->HalfWidthMM = 40;
        f->YUpperMM = 50;
        SetRect(f->CurvesSplit.AddNew(), -80, -60, 80, 60);
    }
    CWingFairing* f = p.WingFairings.AddNew();
    f->Id = 1;
    f->CordaMM = 200;
    f->SpessRettMM = 12;
    f->PosNasoMM = CPoint3D(400, 60, 0);
    f->SpessoreCoperturaMM = 2;
    f->YCentinaInternaMM = 20;
    f->APPLY_SLOTS_TO_COPERTURE = 1;
    f->Build(p);
    int pieces = 0, made = 0;
    for (auto _ : state)
    {
        // Clearing the counter in each iteration makes the reported number that of a single build,
        // not the sum of both.
        booleans = 0;
        f->BuildSlottedSheetings(p);
        made = booleans;
        pieces = f->SheetingUpper.GetSize() + f->SheetingLower.GetSize();
    }
    state.counters["booleans"] = made;
    state.counters["patterns"] = pieces;
    // The inverted rate is time / (2 x iterations), in seconds: two iterations taking 0.08 s give
    // 0.02 s per pattern. The 2 is fixed and does not follow the piece count above.
    state.counters["ms_per_pattern"] =
        benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    SetSheetingOperations({}, {});
    SetMessageBoxHandler({});
}
} // namespace

// The straight-vertex path that RotateToSmallestBox takes for this outline, and the path that
// turns copies of the entities, each beside the plain array.
BENCHMARK_CAPTURE(TurnOurs, plain, false)
    ->Name("Smallest box, 2000 vertices, 361 turns/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(TurnPeer)->Name("Smallest box, 2000 vertices, 361 turns/peer")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TurnOurs, entities, true)
    ->Name("Smallest box by entities, 2000 vertices/ours")
    ->Unit(benchmark::kMillisecond);
// TurnPeer is registered a second time so that the entity path also has a peer with the same text
// before the slash.
BENCHMARK(TurnPeer)->Name("Smallest box by entities, 2000 vertices/peer")->Unit(benchmark::kMillisecond);
BENCHMARK(SlottedSheetings)
    ->Name("Slotted sheetings, 20 formers")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

int main(int argc, char** argv)
{
    return drawing_bench::RunPairs(argc, argv);
}
