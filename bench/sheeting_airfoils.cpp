// The developed sheeting pieces of 120 dense formers at tolerance 0.01 and 1.0, beside the
// same walk that only appends the formers' curves (no spline fits, clean-ups or regions);
// and a 10 000-point airfoil ".dat" file read by CVertexList::LoadDatFile beside a plain
// fscanf loop.
#include "drawing_pairs.h"

#include "core/GeosContext.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/VertexList.h"
#include "drawing/CadObject.h"
#include "elements/SheetingPieces.h"
#include "project/Ordinata.h"
#include "project/Ordinate.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <string>

namespace
{
constexpr int kFormers = 120;
constexpr int kCurvePoints = 30;
constexpr int kDatPoints = 10000;
constexpr double kPi = 3.14159265358979323846;

// 120 formers 10 mm apart along a fuselage that swells to the middle; two of every three
// are intermediate ones, and every face is a developed edge of 30 points.
struct DenseFormers
{
    COrdinate list;
    DenseFormers()
    {
        for (int i = 0; i < kFormers; ++i)
        {
            // Runs from 0 at the first former to 1 at the last, so the half width w goes from 20
            // at the ends to about 60 in the middle.
            const double t = static_cast<double>(i) / (kFormers - 1);
            const double w = 20 + 40 * std::sin(kPi * t);
            COrdinata* f = list.AddNew();
            f->PosMM = 10.0 * i;
            f->YUpperMM = 30 + 20 * std::sin(kPi * t);
            f->YLowerMM = -f->YUpperMM;
            // Formers 0, 3, 6 and so on are real. The last, 119, would be intermediate by its
            // remainder of 2, but is kept real so that the walk has a former to end on.
            f->Densified = i % 3 != 0 && i + 1 < kFormers;
            for (int side = 0; side < 2; ++side)
            {
                for (CVertexList* c :
                     {&f->LoftFront[side], &f->LoftedFront[side], &f->LoftRear[side], &f->LoftedRear[side]})
                {
                    const bool rear = c == &f->LoftRear[side] || c == &f->LoftedRear[side];
                    // Nothing lies before the first former or behind the last, so those curves
                    // stay empty. The peer's walk does not read them.
                    if ((rear && i + 1 == kFormers) || (!rear && i == 0))
                        continue;
                    for (int k = 0; k < kCurvePoints; ++k)
                    {
                        // Dividing by 29 makes the 30 points reach both ends: s is 0 for the first
                        // and exactly 1 for the last.
                        const double s = static_cast<double>(k) / (kCurvePoints - 1);
                        // A parabola from (0, 0) to (0.3, w), or to (-0.3, w) for a front curve.
                        c->AddVertex((rear ? 0.3 : -0.3) * s * s, w * s, 1);
                    }
                }
                f->LoftEnd[side] = MakeVertex(0, w);
            }
        }
    }
};

DenseFormers& Formers()
{
    static DenseFormers formers;
    return formers;
}

void BM_Pieces_Ours(benchmark::State& state, double tolerance)
{
    COrdinate& list = Formers().list;
    CSheetingPieces pieces;
    // Build stays outside the loop, so the time is that of ComputeAll alone.
    pieces.Build(list, 1, 2.0, tolerance);
    for (auto _ : state)
    {
        pieces.ComputeAll(list);
        benchmark::DoNotOptimize(pieces.GetAt(0)->Pieces.GetSize());
    }
}

// Every piece's walk over the real formers, appending each rear curve and the next real
// former's front curve backwards into one polyline per gap.
void BM_Pieces_Peer(benchmark::State& state, double)
{
    COrdinate& list = Formers().list;
    CSheetingPieces pieces;
    // Built only to learn how many pieces there are and the side of each. The tolerance passed to
    // this benchmark has no name and is not used.
    pieces.Build(list, 1, 2.0, 1.0);
    for (auto _ : state)
    {
        int points = 0;
        for (int p = 0; p < pieces.GetSize(); ++p)
        {
            const int side = pieces.GetAt(p)->Side;
            CGVKCurves out;
            // Distance from the first former to the current one; it shifts each former's curves to
            // their place along the fuselage.
            double x = 0;
            for (int q = 0; q + 1 < list.GetSize();)
            {
                // Skips the intermediate formers: from q = 0 it passes 1 and 2 and stops at 3. The
                // bound stops it at the last former, so the walk from 117 ends at 119. That makes
                // 40 gaps per piece.
                int r = q + 1;
                while (r + 1 < list.GetSize() && list.GetAt(r)->Densified)
                    ++r;
                CCadObject* e = out.AddNew();
                const CVertexList& rear = list.GetAt(q)->LoftedRear[side];
                // rear[0] needs a curve with points, which holds because q is never the last
                // former. The size passed is 4 * 30 = 120, and the start is followed by 30 rear
                // and 30 front points.
                e->BeginPolylineSized(x + rear[0]->x, rear[0]->y, static_cast<int>(4 * rear.GetSize()));
                for (const VERTEX* v : rear)
                    e->AppendPoint(x + v->x, v->y);
                // Moves on to former r before its front curve is added: 30 mm for most gaps, 20 mm
                // for the last.
                x += list.GetAt(r)->PosMM - list.GetAt(q)->PosMM;
                const CVertexList& front = list.GetAt(r)->LoftedFront[side];
                // The rear curve ran from 0 out to w, so the front one is taken from w back to 0
                // and the polyline goes on without a jump across. The signed index lets the loop
                // end below 0.
                for (INT_PTR k = front.GetSize() - 1; k >= 0; --k)
                    e->AppendPoint(x + front[k]->x, front[k]->y);
                points += e->GetVertexCount();
                q = r;
            }
        }
        benchmark::DoNotOptimize(points);
    }
}

// Writes the airfoil file into a temporary folder. The only instance is the static one in Dat(),
// so the folder lasts until the program ends.
struct DatFile
{
    QTemporaryDir dir;
    std::string path;
    DatFile()
    {
        path = dir.filePath("big.dat").toStdString();
        FILE* f = std::fopen(path.c_str(), "w");
        if (!f)
            return;
        // A title line comes first; the peer's loop drops one line before it reads numbers.
        std::fprintf(f, "Big airfoil\n");
        for (int i = 0; i < kDatPoints; ++i)
        {
            // Goes once round an ellipse without repeating the start: i = 0 gives (1, 0), i = 2500
            // gives (0.5, 0.06), and i = 9999 stops one step short.
            const double t = 2 * kPi * i / kDatPoints;
            std::fprintf(f, "%10.5f\t%10.5f\n", 0.5 + 0.5 * std::cos(t), 0.06 * std::sin(t));
        }
        std::fclose(f);
    }
};

DatFile& Dat()
{
    static DatFile file;
    return file;
}

void BM_Dat_Ours(benchmark::State& state)
{
    // Taken before the loop, so that writing the file at the first call is not timed.
    const std::string& path = Dat().path;
    for (auto _ : state)
    {
        CVertexList list;
        CString name;
        list.LoadDatFile(path.c_str(), &name);
        benchmark::DoNotOptimize(list.GetSize());
    }
}

void BM_Dat_Peer(benchmark::State& state)
{
    const std::string& path = Dat().path;
    for (auto _ : state)
    {
        CVertexList list;
        FILE* f = std::fopen(path.c_str(), "r");
        char line[512];
        // Reads the title line and drops it. If the file did not open, the test of f skips the
        // reading and the list stays empty.
        if (f && std::fgets(line, sizeof line, f))
        {
            double x, y;
            // Only lines that yield two numbers add a point; others are passed over.
            while (std::fgets(line, sizeof line, f))
                if (std::sscanf(line, "%lf %lf", &x, &y) == 2)
                    list.AddVertex(x, y, 1);
        }
        if (f)
            std::fclose(f);
        benchmark::DoNotOptimize(list.GetSize());
    }
}
} // namespace

BENCHMARK_CAPTURE(BM_Pieces_Ours, tol001, 0.01)
    ->Name("sheeting 120 formers tol 0.01/ours")
    ->Unit(benchmark::kMillisecond);
// The tolerance is given only to match the signature, so this run and the peer at 1.0 do the same
// work.
BENCHMARK_CAPTURE(BM_Pieces_Peer, tol001, 0.01)
    ->Name("sheeting 120 formers tol 0.01/peer")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pieces_Ours, tol1, 1.0)
    ->Name("sheeting 120 formers tol 1.0/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pieces_Peer, tol1, 1.0)
    ->Name("sheeting 120 formers tol 1.0/peer")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dat_Ours)->Name("dat 10000 points/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dat_Peer)->Name("dat 10000 points/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Set before any benchmark runs, so all of them work under the same option.
    g_Opzioni.m_dTollUnits = 0.02;
    // The context must be in place before the pieces are computed; without it the program ends
    // with 1 and measures nothing.
    if (!InstallGeosContext())
        return 1;
    return drawing_bench::RunPairs(argc, argv);
}
