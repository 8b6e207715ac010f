// Cursor snapping of the CAD view: SnapCursorPoint per mouse move with 10 000 snap candidates
// and every snap on, beside a plain nearest pass over the same candidates; and the timer
// ticks the object-snap search needs to find a snap in 100 000 entities (the last one),
// beside a plain hit-test pass over the same entities.
#include "drawing_pairs.h"

#include "cadeditor/DocCad.h"
#include "cadeditor/SmartElementList.h"
#include "cadeditor/ViewCad.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/SnapCandidateList.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"

#include <QApplication>

#include <cmath>
#include <memory>
#include <random>

namespace
{
constexpr int kEntities = 100000;
constexpr int kCandidates = 10000;

struct Scene
{
    CDocCad doc;
    std::unique_ptr<CViewCad> view;
    // Filled by the view's cursor hook below, which stands in for moving the real pointer.
    std::vector<QPoint> moves;

    Scene()
    {
        g_Opzioni.m_bCAD_BACKUP = 0;
        doc.OnNewDocument();
        CGVKCurves* c = Curves();
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> x(0, 1000), y(0, 600), d(-5, 5);
        for (int i = 0; i < kEntities - 1; ++i)
        {
            CCadObject* o = c->AddNew();
            // The other lines lie around y = 2000 to 2600, far from the cursor, so none of them
            // can give a snap there.
            const double ax = x(rng), ay = y(rng) + 2000;
            o->BeginPolyline(ax, ay);
            o->AppendPointFast(ax + d(rng), ay + d(rng));
        }
        // The one entity near the cursor comes last.
        CCadObject* last = c->AddNew();
        // Its end (500, 300) is about 2.2 units from the cursor at (502, 301), while its middle
        // (550, 300) is 48 away.
        last->BeginPolyline(500, 300);
        last->AppendPointFast(600, 300);
        for (CCadObject* o : *c)
            o->SetDrawn(TRUE);
        c->RecalcExtents(FALSE);
        view = std::make_unique<CViewCad>(&doc);
        // The hook keeps a pointer to this scene, so the scene must not be moved in memory; it
        // lives behind a unique_ptr.
        view->m_moveCursor = [this](CViewCad*, QPoint q) { moves.push_back(q); };
        // Scale 1 and origin 0 make pixels and drawing units the same size, so the numbers of the
        // cursor and of the peer's hit test can be compared directly.
        view->m_mapping.scaleX = 1;
        view->m_mapping.scaleY = 1;
        view->m_mapping.originX = view->m_mapping.originY = 0;
        view->m_bPointRequested = TRUE;
        view->m_nPointInput = 2;
        view->m_bPointAccepted = TRUE;
        view->m_ptReference = view->m_ptBase = MakeVertex(100, 100);
        view->m_snap.m_bObjectSnap = 1;
        view->m_nSnapKindsWorking = SNAP_END_POINT | SNAP_MID_POINT;
        view->m_cursor = QPoint(502, 301);
        view->m_bCursorValid = TRUE;
    }
    // The view goes first: its hook writes to moves, which as a later member would otherwise be
    // destroyed before it.
    ~Scene() { view.reset(); }
    CGVKCurves* Curves() { return doc.GetDrawing()->GetCurves(); }

    // Empties the list first, because both snapped-move benchmarks call this on the shared scene.
    // The fixed seed then gives both the same candidates.
    void FillCandidates()
    {
        CSnapCandidateList* list = Curves()->GetSnapCandidates();
        list->RemoveAll();
        std::mt19937 rng(9);
        std::uniform_real_distribution<double> x(0, 1000), y(0, 600);
        for (int i = 0; i < kCandidates; ++i)
        {
            const double cx = x(rng), cy = y(rng);
            list->AddCandidate(cx, cy, cx, cy, SNAP_END_POINT, i + 1);
        }
        // One more candidate stands for a direction, not a place: the values are the unit vector
        // at 0.3 radians, about (0.955, 0.296). The list then has 10 001 entries.
        CSnapCallerData parallel;
        parallel.values[0] = std::cos(0.3);
        parallel.values[1] = std::sin(0.3);
        list->AddCandidate(0, 0, 0, 0, SNAP_PARALLEL, 1, parallel);
    }
    // These settings stay on the shared view afterwards; FindSnapOurs puts its own in place before
    // it starts.
    void EverySnapOn()
    {
        CSnapSettings& s = view->m_snap;
        s.m_bObjectSnap = s.m_bGridSnap = s.m_bPolarSnap = s.m_bSmartPolarSnap = s.m_bOrthoSnap = 1;
        s.m_bReserved = 1;
        // The tracking passes through (100, 100), the reference point set in the constructor.
        view->AddPolarTracking(100, 100, 0, TRUE);
        view->Add45Tracking(100, 100, 0, FALSE);
    }
};

std::unique_ptr<Scene> g_scene;

Scene& TheScene()
{
    if (!g_scene)
        g_scene = std::make_unique<Scene>();
    return *g_scene;
}

void SnapMoveOurs(benchmark::State& state)
{
    Scene& s = TheScene();
    s.FillCandidates();
    s.EverySnapOn();
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> px(0, 1000), py(0, 600);
    for (auto _ : state)
    {
        CPoint pixel(px(rng), py(rng));
        VERTEX p{};
        benchmark::DoNotOptimize(s.view->SnapCursorPoint(&p, &pixel, FALSE));
        // The hook can add an entry at each snap, so the vector is emptied to keep it from growing
        // through the run.
        s.moves.clear();
    }
}

// Looks at every candidate, the parallel one at (0, 0) included, and keeps the smallest distance.
// The start value 1e300 is larger than any distance here, so the first candidate replaces it.
void SnapMovePeer(benchmark::State& state)
{
    Scene& s = TheScene();
    s.FillCandidates();
    const CSnapCandidateList* list = s.Curves()->GetSnapCandidates();
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> px(0, 1000), py(0, 600);
    for (auto _ : state)
    {
        const double x = px(rng), y = py(rng);
        double best = 1e300;
        for (int i = 0; i < list->GetSize(); ++i)
        {
            const CSnapCandidate* c = list->GetAt(i);
            best = std::min(best, std::hypot(c->x - x, c->y - y));
        }
        benchmark::DoNotOptimize(best);
    }
}

void FindSnapOurs(benchmark::State& state)
{
    Scene& s = TheScene();
    // Goes back to default settings with object snap alone, since the snapped-move benchmark may
    // have switched the others on in the same scene.
    s.view->m_snap = CSnapSettings();
    s.view->m_snap.m_bObjectSnap = 1;
    s.view->m_nSnapKindsWorking = SNAP_END_POINT | SNAP_MID_POINT;
    CSnapCandidateList* list = s.Curves()->GetSnapCandidates();
    int ticks = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Both the found candidates and the search's position are cleared; otherwise the loop
        // would end at once or go on from where the last pass stopped.
        list->RemoveAll();
        s.Curves()->GetSnapSearchState() = CSnapSearchState();
        state.ResumeTiming();
        ticks = 0;
        // Calls the search as the timer would, until a first candidate appears. The limit of 10
        // 000 ends the loop if none is found.
        while (list->GetSize() == 0 && ticks < 10000)
        {
            s.view->SearchForOSnap();
            ++ticks;
        }
    }
    // The count of the last pass; each pass starts from the same state.
    state.counters["ticks"] = ticks;
}

// Tests the cursor's position with a tolerance of 10; the last line passes 1 unit below it.
void FindSnapPeer(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.Curves()->HitTest(502, 301, 10, FALSE));
}
} // namespace

BENCHMARK(SnapMoveOurs)->Name("Snapped mouse move, 10000 candidates/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(SnapMovePeer)->Name("Snapped mouse move, 10000 candidates/peer")->Unit(benchmark::kMicrosecond);
BENCHMARK(FindSnapOurs)->Name("Find a snap in 100000 entities/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(FindSnapPeer)->Name("Find a snap in 100000 entities/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Set before the QApplication is made, because its constructor chooses the platform plugin;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int result = drawing_bench::RunPairs(argc, argv);
    g_scene.reset();
    return result;
}
