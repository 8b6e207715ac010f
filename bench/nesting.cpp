// Nesting 100 parts on 1200 x 600 mm sheets with 5 mm spacing: the box project's formers
// repeated to 50 parts and 50 seeded random outlines. Ours at Medium and at Very High,
// beside libnest2d's bottom-left placer on the same polygons and sheets (its no-fit-polygon
// placer throws on Debian's Clipper). Prints the time and the sheets used of each and the
// time ratio.
#include "nesting/Nesting.h"
#include "core/GeosContext.h"
#include "core/Globals.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "exportwizards/ExportWizardSheet.h"
#include "geokernel/GeoCurve.h"
#include "platform/ui/MessageBox.h"
#include "project/Progetto.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QPolygonF>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

// Runs one shared list of 100 regions through CNesting at two precision values and through
// libnest2d, and joins times and sheet counts into a summary. main has MakeParts fill g_parts
// before any benchmark starts; Ours and Peer only read that list, so they work on the same shapes.
// Each benchmark leaves its sheet count in g_sheets while Reporter collects the times in g_ms, and
// main pairs the two maps by name once the run is over.
int NestWithLibnest2d(const std::vector<std::vector<std::pair<long long, long long>>>& contours,
                      long long width, long long height, long long distance);

namespace
{
// Millimetres, as CNesting takes them; Peer multiplies by 1000, so the 1200 side becomes 1200000
// micrometres.
constexpr double kWidth = 1200, kHeight = 600, kSpacing = 5;

// The parts: regions in millimetres.
std::vector<std::unique_ptr<CCadObject>> g_parts;
// Keyed by benchmark function name, whereas g_sheets uses short labels such as "ours medium"; main
// translates between the two, so a renamed benchmark needs both places changed.
std::map<std::string, double> g_ms;
std::map<std::string, int> g_sheets;
std::unique_ptr<CProgetto> g_box;

// Needs at least one point, because pts[0] is read unconditionally. The first point is appended
// again at the end to close the ring before it becomes a region.
std::unique_ptr<CCadObject> Region(const std::vector<std::pair<double, double>>& pts)
{
    CCadObject contour;
    contour.BeginPolyline(pts[0].first, pts[0].second);
    for (size_t i = 1; i < pts.size(); ++i)
        contour.AppendPoint(pts[i].first, pts[i].second);
    contour.AppendPoint(pts[0].first, pts[0].second);
    auto r = std::make_unique<CCadObject>();
    r->SetRegionFrom(contour, FALSE, FALSE, FALSE);
    return r;
}

void MakeParts()
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "bench_nesting";
    // Leftovers of an earlier run go first, since fs::copy without an overwrite option fails on
    // files that already exist.
    fs::remove_all(dir);
    fs::create_directories(dir / "archive");
    fs::create_directories(dir / "work");
    fs::copy(fs::path(HOLLAM_FIXTURES_DIR) / "project" / "box_marked", dir / "archive" / "box_marked");
    g_strProjectWorkFolder = ((dir / "work").string() + "/").c_str();
    g_strUserDataFolder = g_strProjectWorkFolder;
    g_box = std::make_unique<CProgetto>(CString(((dir / "archive").string() + "/").c_str()),
                                        CString("box_marked"), 1);
    g_box->ApplyAllPages();
    std::vector<const CCadObject*> formers;
    // Formers without a part outline are passed over, and only regions are kept, because
    // PeerContours later asks each part for its region path.
    for (const CDrawExportFormer& f : CollectDrawExportItems(*g_box).formers)
        if (f.partOutline)
            for (const CCadObject* o : *f.partOutline)
                if (o->GetType() == CAD_OBJ_REGION)
                    formers.push_back(o);
    // An empty list would make the modulo below divide by zero.
    if (formers.empty())
        std::abort();
    // The regions are taken in turn: with 5 of them, i = 7 clones region 2.
    for (int i = 0; i < 50; ++i)
        g_parts.push_back(formers[static_cast<size_t>(i) % formers.size()]->Clone());
    // The fixed seed gives the same outlines on each run with the same standard library, so
    // timings stay comparable.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> size(20, 140), wobble(0.5, 1.0);
    for (int i = 0; i < 50; ++i)
    {
        const double rx = size(rng), ry = size(rng);
        // The remainder is 0 to 7, giving 6 to 13 corners.
        const int n = 6 + static_cast<int>(rng() % 8);
        std::vector<std::pair<double, double>> pts;
        for (int k = 0; k < n; ++k)
        {
            // Corners go round the origin in equal angular steps, each at 0.5 to 1.0 of the full
            // radius, so the outline is ragged but does not cross itself. With rx = 100 and w =
            // 0.5, the corner at k = 0 lies at (50, 0).
            const double a = 2 * 3.14159265358979323846 * k / n, w = wobble(rng);
            pts.push_back({rx * w * std::cos(a), ry * w * std::sin(a)});
        }
        g_parts.push_back(Region(pts));
    }
}

// Builds a new CNesting on each call, so no iteration starts from an earlier placement; adding the
// parts is therefore part of the measured time.
int Ours(int precision)
{
    CNesting n(kSpacing, kWidth, kHeight);
    n.precision = precision;
    for (const auto& p : g_parts)
        n.AddPart(p.get(), 0, 1, "", 0);
    n.Run();
    int sheets = 0;
    // The sheet count is the highest pass plus one: passes 0, 1 and 2 give 3 sheets, and no parts
    // at all give 0.
    for (int i = 0; i < n.parts.GetSize(); ++i)
        sheets = std::max(sheets, n.parts.GetAt(i)->pass + 1);
    return sheets;
}

// The parts' outer contours in micrometres.
std::vector<std::vector<std::pair<long long, long long>>> PeerContours()
{
    std::vector<std::vector<std::pair<long long, long long>>> out;
    for (const auto& p : g_parts)
    {
        // Qt flattens curves to line segments here. Only the first subpath is used below, so holes
        // do not reach the peer.
        const QList<QPolygonF> polys = p->GetRegionPath().toSubpathPolygons();
        if (polys.isEmpty())
            continue;
        std::vector<std::pair<long long, long long>> c;
        // Rounded to whole micrometres: 12.3456 mm becomes 12346.
        for (const QPointF& q : polys.front())
            c.push_back({std::llround(q.x() * 1000), std::llround(q.y() * 1000)});
        out.push_back(std::move(c));
    }
    return out;
}

// The contours are converted anew on each call, so that conversion counts towards the peer's time.
int Peer()
{
    return NestWithLibnest2d(PeerContours(), static_cast<long long>(kWidth * 1000),
                             static_cast<long long>(kHeight * 1000), static_cast<long long>(kSpacing * 1000));
}

void BM_Nest_Ours_Medium(benchmark::State& state)
{
    int sheets = 0;
    for (auto _ : state)
        sheets = Ours(1);
    state.counters["sheets"] = sheets;
    g_sheets["ours medium"] = sheets;
}
void BM_Nest_Ours_VeryHigh(benchmark::State& state)
{
    int sheets = 0;
    for (auto _ : state)
        sheets = Ours(3);
    state.counters["sheets"] = sheets;
    g_sheets["ours very high"] = sheets;
}
void BM_Nest_Libnest2d(benchmark::State& state)
{
    int sheets = 0;
    for (auto _ : state)
        sheets = Peer();
    state.counters["sheets"] = sheets;
    g_sheets["libnest2d"] = sheets;
}
BENCHMARK(BM_Nest_Ours_Medium)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Nest_Ours_VeryHigh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Nest_Libnest2d)->Unit(benchmark::kMillisecond);

// Prints the usual console table and also keeps the times for main. The values are in milliseconds
// because the benchmarks are registered with that unit; a later run of the same name replaces the
// earlier one.
class Reporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
        {
            std::string name = r.benchmark_name();
            // Cuts anything from the first slash on; without a slash, find returns npos and the
            // whole name stays.
            g_ms[name.substr(0, name.find('/'))] = r.GetAdjustedRealTime();
        }
    }
};
} // namespace

int main(int argc, char** argv)
{
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    // Has to be set before QGuiApplication is constructed, which picks the platform plugin. A
    // value already in the environment wins.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    if (!InstallGeosContext())
        return 1;
    MakeParts();
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // A benchmark left out by a command line filter has no entry, so the lookup yields 0 and the
    // ratio prints as 0.00 instead of dividing by zero.
    const double peer = g_ms["BM_Nest_Libnest2d"];
    for (const char* ours : {"BM_Nest_Ours_Medium", "BM_Nest_Ours_VeryHigh"})
        std::printf("%s: %.1f ms, %d sheets   libnest2d: %.1f ms, %d sheets   time ratio %.2f\n", ours,
                    g_ms[ours],
                    g_sheets[std::string(ours) == "BM_Nest_Ours_Medium" ? "ours medium" : "ours very high"],
                    peer, g_sheets["libnest2d"], peer > 0 ? g_ms[ours] / peer : 0.0);
    // The parts and the project are released here, while the Qt application still exists.
    g_parts.clear();
    g_box.reset();
    return 0;
}
