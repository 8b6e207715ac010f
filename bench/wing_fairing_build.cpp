// The build of a fairing on an imported wing: the panel file (four solids, 49 152 facets)
// read and placed, the root section from the root file, the sheeting contours, the surfaces,
// the sheeting solid and the clearance cut; beside reading the same panel file and placing
// its solids (transform and outward facing) alone. The aim: at most 4 times the peer.
#include "ScratchFolder.h"
#include "drawing_pairs.h"

#include "core/GeosContext.h"
#include "core/Globals.h"
#include "core/PointList3D.h"
#include "core/Transform3D.h"
#include "drawing/CadObject.h"
#include "elements/WingFairings.h"
#include "platform/afx/BinaryIO.h"
#include "platform/ui/MessageBox.h"
#include "project/Ordinata.h"
#include "project/Progetto.h"
#include "stl/StlFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <numbers>

namespace
{
// A box has 6 faces of 32 x 32 quads; at two facets a quad that makes 12 288 facets, and 49 152
// for the four boxes of Setup.
constexpr int kGrid = 32;

// A box with every face cut into kGrid x kGrid quads, facing outwards.
void AddGridBox(CStlSolid* s, double x0, double x1, double y0, double y1, double z0, double z1)
{
    // o is a corner of the face, u and v are its edges. The corners run along u first, so the
    // outward side is that of u x v: the z0 face passes dy before dx to look down, the z1 face dx
    // before dy to look up. This holds only while x0 < x1, y0 < y1 and z0 < z1.
    const auto face = [s](CPoint3D o, CPoint3D u, CPoint3D v)
    {
        for (int i = 0; i < kGrid; ++i)
            for (int j = 0; j < kGrid; ++j)
            {
                const auto at = [&](int a, int b)
                {
                    // Neighbouring quads compute a shared corner from the same a and b, so its
                    // coordinates agree exactly; a = 32 gives p = 1, the far edge.
                    const double p = static_cast<double>(a) / kGrid, q = static_cast<double>(b) / kGrid;
                    return CPoint3D(o.x + p * u.x + q * v.x, o.y + p * u.y + q * v.y,
                                    o.z + p * u.z + q * v.z);
                };
                s->AddQuad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
            }
    };
    const double dx = x1 - x0, dy = y1 - y0, dz = z1 - z0;
    face({x0, y0, z0}, {0, dy, 0}, {dx, 0, 0});
    face({x0, y0, z1}, {dx, 0, 0}, {0, dy, 0});
    face({x0, y0, z0}, {dx, 0, 0}, {0, 0, dz});
    face({x0, y1, z0}, {0, 0, dz}, {dx, 0, 0});
    face({x0, y0, z0}, {0, 0, dz}, {0, dy, 0});
    face({x1, y0, z0}, {0, dy, 0}, {0, 0, dz});
    s->InvalidateCache();
}

// Writes the count 4, then as many open contours in the plane x = 60. Even k runs along z = -6,
// odd k along z = 6, so two neighbours together outline a 200 x 12 rectangle, the cross-section of
// the first box in Setup.
void WriteRootFile(const std::string& path)
{
    CFile f;
    if (!f.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, nullptr))
        std::abort();
    WriteInt32(f, 4);
    for (int k = 0; k < 4; ++k)
    {
        const double z = k % 2 == 0 ? -6 : 6;
        CPointList3D c;
        c.Add(60, -200, 0);
        c.Add(60, -200, z);
        c.Add(60, 0, z);
        c.Add(60, 0, 0);
        c.Write(&f, 0);
    }
    f.Close();
}

struct Setup
{
    Setup()
    {
        InstallGeosContext();
        // A message goes to stderr and is answered with IDOK at once, so the run does not wait for
        // a user.
        SetMessageBoxHandler(
            [](const CString& text, UINT)
            {
                std::fprintf(stderr, "%s\n", text.GetString());
                return IDOK;
            });
        g_strProjectWorkFolder = Folder().c_str();
        project.UseWorkFolder = 1;
        for (double x : {300.0, 500.0, 700.0})
        {
            COrdinata* f = project.Formers.AddNew();
            f->PosMM = x;
            f->HalfWidthMM = 40;
        }
        CStlFile wing;
        AddGridBox(wing.solids.AddNew(), 0, 500, -200, 0, -6, 6);
        AddGridBox(wing.solids.AddNew(), 0, 500, -110, -90, -3, 3);
        AddGridBox(wing.solids.AddNew(), 0, 500, -60, -50, -2, 2);
        AddGridBox(wing.solids.AddNew(), 0, 300, -190, -180, -1, 1);
        for (const auto& s : wing.solids)
            facets += s->facets.GetSize();
        path = (Folder() + "Pan0_wf1.stl").c_str();
        if (!wing.SaveBinary(path))
            std::abort();
        WriteRootFile(Folder() + "Root_wf1.pol");
        fairing = project.WingFairings.AddNew();
        fairing->Id = 1;
        fairing->Nome = "bench";
        fairing->TipoProfilo = CWingFairingBase::kQuellix;
        fairing->ALA_A_TAVOLETTAQuellix = 1;
        // The 200 and the 12 repeat the first box (y from -200 to 0, z from -6 to 6) and the root
        // contours; change them together.
        fairing->CordaMM = 200;
        fairing->SpessRettMM = 12;
        fairing->CordaQuellixMM = 200;
        fairing->PosNasoMM = CPoint3D(400, 60, 0);
        fairing->YCentinaInternaMM = 20;
        fairing->AngoloIncidenza = 0.02;
        for (int i = 0; i < 4; ++i)
        {
            // A new fairing is expected to hold an element at 0 already, so only the other three
            // are added. Element i refers to solid i, in the order the boxes were added above.
            CElementoQuellix* e = i == 0 ? fairing->Elementi.GetAt(0) : fairing->Elementi.AddNew();
            e->IndStlSolid = i;
            e->TipoElemento = i == 0 ? CElementoQuellix::kExternalSurface : 3;
        }
    }
    CProgetto project;
    CWingFairing* fairing = nullptr;
    CString path;
    int facets = 0;
};

Setup& Data()
{
    static Setup setup;
    return setup;
}

void BM_Build_Ours(benchmark::State& state)
{
    Setup& d = Data();
    int built = 0;
    // The same fairing is built again and again, so a later run starts from what the one before
    // left in the project.
    for (auto _ : state)
        built = d.fairing->Build(d.project);
    state.counters["built"] = built;
    state.counters["facets"] = d.facets;
}

void BM_Build_Peer(benchmark::State& state)
{
    Setup& d = Data();
    for (auto _ : state)
    {
        // A fresh object in each run makes Load start from an empty file object; its destruction
        // is timed too.
        CStlFile file;
        file.Load(d.path);
        CTransform3D t;
        t.RotateZ(-std::numbers::pi / 2, false);
        t.MirrorYAbout(0, false);
        t.Translate(600, -0.1, 0, false);
        // The angle 0.02 and the point (400, 60, 0) repeat AngoloIncidenza and PosNasoMM from
        // Setup and have to follow them.
        t.RotateYAbout(0.02, 400, 60, 0, false);
        file.solids.Transform(t);
        file.solids.OrientOutward();
        benchmark::DoNotOptimize(file.solids.GetSize());
    }
    state.counters["facets"] = d.facets;
}
} // namespace

BENCHMARK(BM_Build_Ours)->Name("imported wing fairing build/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Build_Peer)->Name("imported wing fairing build/peer")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Builds the shared data before a benchmark starts, so a failed file write aborts here; later
    // calls return the same object.
    Data();
    return drawing_bench::RunPairs(argc, argv);
}
