// Exporting a drawing of 100 000 entities to DXF: 40 000 lines (a quarter of them, a tenth of
// the drawing, dashed), 20 000 arcs, 30 000 polylines of ten vertices, 5 000 regions and
// 5 000 linear dimensions. Beside it dxflib writes the same lines, arcs (as polylines with
// bulges, as ours go out) and polylines. Prints MB/s of both and the ratio. The stroke caches
// and dimension parts are built by the first export and kept, as a drawn drawing keeps them.
#include "dimensions/DimKinds.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "dxf/DxfExport.h"
#include "geokernel/GeoCurve.h"
#include "platform/ui/MessageBox.h"
#include "styles/DimStyle.h"
#include "styles/LineType.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>
#include <dl_dxf.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

// Set by main before any benchmark runs; the warm-up export and both benchmarks write under it.
std::string g_dir;
// Filled by Reporter under the bare benchmark name and read by main for the closing line.
std::map<std::string, double> g_mbps;

// Gives 0 for a file that cannot be examined, so a failed export counts as no bytes.
int64_t FileSize(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? int64_t(st.st_size) : 0;
}

VERTEX V(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    v.flag = 1;
    return v;
}

// The style sits beside the curves in one static object, so the address that goes into the
// parameters of each dimension stays the same from call to call.
struct Drawing
{
    std::unique_ptr<CGVKCurves> curves;
    CDimStyle style;
};

// Builds the drawing on the first call and returns the same one afterwards. The library may call a
// benchmark function several times while it looks for an iteration count, and both benchmarks need
// the same entities. They call this before their loops, so the building is not timed.
Drawing& TheDrawing()
{
    static Drawing m;
    if (!m.curves)
    {
        m.curves = std::make_unique<CGVKCurves>();
        CGVKCurves& c = *m.curves;
        auto dashed = std::make_unique<CLineType>(CString("Dashed"));
        dashed->solid = 0;
        dashed->dashes.RemoveAll();
        dashed->AddDash(0, 0, 0);
        dashed->AddDash(2, 0, 1);
        dashed->AddDash(1, 0, 0);
        dashed->CalcPatternLength();
        // The index returned for the new line type is what the dashed lines below store in their
        // linetype.
        const short dash = static_cast<short>(c.GetLinetypes()->AddOwned(dashed));
        m.style.name = "Standard";
        m.style.arrowSize = 2.5f;
        m.style.textHeight = 2.5f;
        // A fixed seed, so that runs of the same program export the same drawing.
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> u(0, 1000);
        for (int i = 0; i < 40000; ++i)
        {
            CCadObject* o = c.AddNew();
            o->type = CAD_OBJ_LINE;
            const double x = u(rng), y = u(rng);
            o->SetLineSegment(x, y, x + 20, y + 5);
            // Every fourth of the 40000 lines, so 10000 dashed ones.
            if (i % 4 == 0)
                o->linetype = dash;
        }
        for (int i = 0; i < 20000; ++i)
        {
            CCadObject* o = c.AddNew();
            o->type = CAD_OBJ_ARC;
            o->SetArc(GeoPoint{u(rng), u(rng)}, 5 + u(rng) / 100, u(rng) / 100, 2.0, 1);
        }
        for (int i = 0; i < 30000; ++i)
        {
            CCadObject* o = c.AddNew();
            const double x = u(rng), y = u(rng);
            // The start point and nine appended points make the ten vertices, which is nine
            // segments. They step 3 in x and alternate between y and y + 4.
            o->BeginPolyline(x, y);
            for (int k = 1; k < 10; ++k)
                o->AppendPoint(x + k * 3, y + (k % 2) * 4);
        }
        for (int i = 0; i < 5000; ++i)
        {
            const double x = u(rng), y = u(rng);
            // A 10 by 10 square, closed by repeating its first point. It only serves to make the
            // region and never joins the drawing itself.
            CCadObject outline;
            outline.BeginPolyline(x, y);
            outline.AppendPoint(x + 10, y);
            outline.AppendPoint(x + 10, y + 10);
            outline.AppendPoint(x, y + 10);
            outline.AppendPoint(x, y);
            c.AddNew()->SetRegionFrom(outline, FALSE, FALSE, FALSE);
        }
        for (int i = 0; i < 5000; ++i)
        {
            const double x = u(rng), y = u(rng);
            LinearDimParams p;
            // Two points 30 apart on a level line, with the placement point 10 above the middle
            // between them.
            p.first = V(x, y);
            p.second = V(x + 30, y);
            p.placement = V(x + 15, y + 10);
            p.kind = 1;
            p.style = &m.style;
            SetLinearDim(*c.AddNew(), p);
        }
        // The caches a drawn drawing has: the first export builds them.
        CCadDC dc;
        // Done here, inside the one-time build, so that no timed iteration pays for it. The file
        // it writes is of no further use.
        ExportToDxf(m.curves.get(), (g_dir + "/warm.dxf").c_str(), &dc);
        std::remove((g_dir + "/warm.dxf").c_str());
    }
    return m;
}

void BM_Export_Ours(benchmark::State& state)
{
    Drawing& d = TheDrawing();
    const std::string out = g_dir + "/export.dxf";
    for (auto _ : state)
    {
        // A new device context for each export, so its construction is part of the measured time.
        CCadDC dc;
        if (!ExportToDxf(d.curves.get(), out.c_str(), &dc))
        {
            state.SkipWithError("export failed");
            break;
        }
    }
    // Each iteration writes over the same path, so the size of the last file times the iterations
    // is the total written. The size has to be read before the file is removed. Each writer is
    // rated by the bytes of its own file, and ours also holds the regions and dimensions that the
    // dxflib loop passes over.
    state.SetBytesProcessed(state.iterations() * FileSize(out));
    state.counters["entities"] = double(d.curves->GetSize());
    std::remove(out.c_str());
}

void BM_Export_Dxflib(benchmark::State& state)
{
    Drawing& d = TheDrawing();
    const std::string out = g_dir + "/export_dxflib.dxf";
    for (auto _ : state)
    {
        DL_Dxf dxf;
        // AC1009 is the R12 format, in which a polyline is a POLYLINE header, separate VERTEX
        // entries and a closing SEQEND. This is why the calls below come as header, vertices and
        // end.
        DL_WriterA* w = dxf.out(out.c_str(), DL_Codes::AC1009);
        if (!w)
        {
            state.SkipWithError("dxflib cannot write");
            break;
        }
        // Layer 0, with colour 256, which in DXF means the colour of the layer.
        const DL_Attributes attributes("0", 256, -1, "BYLAYER", 1.0);
        w->sectionEntities();
        for (CCadObject* o : *d.curves)
        {
            GeoCurve* c = o->curve.get();
            if (o->type == CAD_OBJ_LINE)
            {
                GeoPoint a{}, b{};
                o->GetEndPoint(0, &a);
                o->GetEndPoint(1, &b);
                dxf.writeLine(*w, DL_LineData(a.x, a.y, 0, b.x, b.y, 0), attributes);
            }
            else if (o->type == CAD_OBJ_ARC)
            {
                GeoPoint centre{};
                double r = 0, start = 0, sweep = 0;
                int orientation = 1;
                GeoArcGetData(c, &centre, &r, &start, &sweep, &orientation);
                // From here on the sweep carries the direction in its sign, so start + sweep gives
                // the end point and tan(sweep / 4) a bulge of the right sign for either
                // orientation.
                if (orientation != 1)
                    sweep = -sweep;
                dxf.writePolyline(*w, DL_PolylineData(2, 0, 0, 0), attributes);
                // A bulge belongs to the segment that starts at its vertex, so the first vertex
                // carries it and the second has 0. A sweep of 2.0 gives tan(0.5), about 0.546.
                dxf.writeVertex(*w, DL_VertexData(centre.x + r * std::cos(start),
                                                  centre.y + r * std::sin(start), 0, std::tan(sweep / 4)));
                dxf.writeVertex(*w, DL_VertexData(centre.x + r * std::cos(start + sweep),
                                                  centre.y + r * std::sin(start + sweep), 0, 0));
                dxf.writePolylineEnd(*w);
            }
            else if (o->type == CAD_OBJ_POLYLINE)
            {
                // This counts segments, not vertices: the ten-vertex polylines give 9. Each
                // segment writes its start point and bulge, and the end of the last one is added
                // after the loop, hence n + 1 in the header.
                const int n = GeoPolylineGetCount(c);
                dxf.writePolyline(*w, DL_PolylineData(n + 1, 0, 0, 0), attributes);
                GeoPoint last{};
                for (int i = 0; i < n; ++i)
                {
                    int isArc = 0;
                    GeoPoint p1{}, p2{}, cc{};
                    double bulge = 0, rr = 0, sw = 0;
                    GeoPolylineGetSegment(c, i, &isArc, &p1, &p2, &bulge, &cc, &rr, &sw);
                    dxf.writeVertex(*w, DL_VertexData(p1.x, p1.y, 0, isArc ? bulge : 0));
                    last = p2;
                }
                dxf.writeVertex(*w, DL_VertexData(last.x, last.y, 0, 0));
                dxf.writePolylineEnd(*w);
            }
        }
        w->sectionEnd();
        w->dxfEOF();
        // Closing writes out what is still buffered, which keeps that work inside the timed loop
        // and makes the file complete before its size is read. The writer that out() returned
        // belongs to the caller, so it is deleted here.
        w->close();
        delete w;
    }
    state.SetBytesProcessed(state.iterations() * FileSize(out));
    std::remove(out.c_str());
}

BENCHMARK(BM_Export_Ours)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Export_Dxflib)->Unit(benchmark::kMillisecond)->MinTime(2);

class Reporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The base class prints the usual table; the rest only picks out the throughput.
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
        {
            auto it = r.counters.find("bytes_per_second");
            if (it == r.counters.end())
                continue;
            std::string name = r.benchmark_name();
            // MinTime adds a suffix to the name, as in BM_Export_Ours/min_time:2.000, and main
            // looks up the part before it. Without a suffix, find gives npos and the whole name is
            // kept.
            name = name.substr(0, name.find("/min_time:"));
            g_mbps[name] = double(it->second) / 1e6;
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the X
    // characters.
    char dir[] = "/tmp/bench_dxf_export.XXXXXX";
    if (!mkdtemp(dir))
        return 1;
    g_dir = dir;
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    // Dimension texts are measured with the fonts.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt reads QT_QPA_PLATFORM while this object is constructed, so the variable has to be set
    // before it. The offscreen platform needs no display, and a value set by the user is left
    // alone.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // A benchmark left out by a filter has no entry and reads as 0; the ratio then prints as 0.00
    // instead of dividing by zero.
    const double ours = g_mbps["BM_Export_Ours"], peer = g_mbps["BM_Export_Dxflib"];
    std::printf("\nMB/s: export %.1f   dxflib %.1f   ratio %.2f\n", ours, peer, peer > 0 ? ours / peer : 0.0);
    // rmdir only takes an empty folder, which is why each export removes its own file first.
    rmdir(dir);
    return 0;
}
