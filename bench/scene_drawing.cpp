// A smoothed solid of a million facets made ready for drawing (vertex data with the
// smoothing, then the upload into a vertex buffer) beside uploading the same bytes
// precomputed. Needs an X server (xvfb-run).
#include "drawing_pairs.h"
#include "elements/SceneData3D.h"
#include "scene3d/SceneDevice3D.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
const int kFacets = 1000000;

// Builds the solid at the first call and hands out the same one afterwards. It is not const,
// because the benchmarks build and free drawing data in it.
CSolid3D& Solid()
{
    static CSolid3D* solid = []
    {
        auto* made = new CSolid3D;
        CSolid3D& s = *made;
        s.color = RGB(120, 200, 120);
        // m = 1000000 / (2 * 500) = 1000, so 500 x 1000 cells of two triangles give exactly
        // kFacets.
        const int n = 500, m = kFacets / (2 * n);
        const auto at = [](int i, int j)
        { return CPoint3D(i * 0.5, j * 0.5, std::sin(i * 0.1) * std::cos(j * 0.07)); };
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < m; ++j)
            {
                // Both triangles share the diagonal from (i, j) to (i + 1, j + 1) and turn the
                // same way, so their normals point to the same side.
                CFacet3D* f = s.ownFacets.AddNew();
                f->p[0] = at(i, j), f->p[1] = at(i + 1, j), f->p[2] = at(i + 1, j + 1);
                f = s.ownFacets.AddNew();
                f->p[0] = at(i, j), f->p[1] = at(i + 1, j + 1), f->p[2] = at(i, j + 1);
            }
        s.facetCountInUse = s.ownFacets.GetSize();
        return made;
    }();
    return *solid;
}

void BM_Ready_Ours(benchmark::State& state)
{
    CSceneDevice3D device;
    CSolid3D& solid = Solid();
    for (auto _ : state)
    {
        // Done in every pass, so that the vertex data is built anew and not taken over from the
        // pass before.
        solid.FreeDrawingData();
        if (!device.RestoreDeviceObjects(solid, 255))
            state.SkipWithError("restore failed");
        // Waits until OpenGL has carried out the commands, so the upload itself falls within the
        // measured time. The peer does the same.
        QOpenGLContext::currentContext()->functions()->glFinish();
    }
    device.InvalidateDeviceObjects(solid);
}

void BM_Upload_Peer(benchmark::State& state)
{
    CSolid3D& solid = Solid();
    // Built ahead of the loop with the same 255 as above, so the loop times the upload alone.
    solid.BuildVertexData(255);
    const CDataBlock bytes = solid.vertexData;
    for (auto _ : state)
    {
        QOpenGLBuffer buffer(QOpenGLBuffer::VertexBuffer);
        buffer.create();
        // allocate works on the bound buffer, so create and bind must come first.
        buffer.bind();
        buffer.allocate(bytes.data(), int(bytes.size()));
        QOpenGLContext::currentContext()->functions()->glFinish();
        buffer.destroy();
    }
}
} // namespace

BENCHMARK(BM_Ready_Ours)->Name("1M-facet smoothed solid/ours")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Upload_Peer)->Name("1M-facet smoothed solid/peer")->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    QOffscreenSurface surface;
    surface.setFormat(format);
    surface.create();
    QOpenGLContext context;
    context.setFormat(format);
    // Both benchmarks reach OpenGL through currentContext(), so the context must be current before
    // they run. It stays so until main returns.
    if (!context.create() || !context.makeCurrent(&surface))
    {
        std::fprintf(stderr, "no OpenGL context\n");
        return 1;
    }
    Solid();
    return drawing_bench::RunPairs(argc, argv);
}
