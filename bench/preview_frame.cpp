// One frame of the 3D preview with a scene of a million triangles beside a plain OpenGL
// draw of the same vertex buffer with a pass-through shader, and a transparency change
// (the colour slots rewritten in place) beside building and uploading the buffer again.
// Needs an X server (xvfb-run).
#include "drawing_pairs.h"
#include "elements/SceneData3D.h"
#include "scene3d/ChildView3D.h"
#include "scene3d/Dati3DView.h"
#include "scene3d/SceneDevice3D.h"

#include <QApplication>
#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLVertexArrayObject>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{
// Measures drawing and recolouring of a single wavy grid of a million triangles, through the
// preview classes and through direct OpenGL. Setup builds the scene, solid and view once, and the
// four benchmarks share them, making the view's context current before they issue GL calls. Each
// timed iteration ends with Finish, so the measured time includes the GL work and not just
// queueing it. The frame peer draws from the solid's own vertex data, so the solid must stay as
// Setup left it.
const int kFacets = 1000000;

// solid points into the scene's group and is not owned here; it is valid only as long as scene is.
struct Bench
{
    std::unique_ptr<CDati3DView> scene;
    std::unique_ptr<CChildView3D> view;
    CSolid3D* solid = nullptr;
};

// The first call builds everything and later calls return the same object. It is never deleted, so
// the view's destructor does not run at exit after the application has gone.
Bench& Setup()
{
    static Bench* b = []
    {
        auto* made = new Bench;
        made->scene = std::make_unique<CDati3DView>();
        made->scene->show = {0, 0, 0};
        CGroup3D* g = made->scene->Data().groups.FindOrAdd("Bench", true);
        CSolid3D& s = *g->solids.AddNew();
        made->solid = &s;
        s.color = RGB(120, 200, 120);
        s.edgeLines = 0;
        // m = 1000000 / (2 * 500) = 1000, and 500 x 1000 cells with two triangles each give the
        // million.
        const int n = 500, m = kFacets / (2 * n);
        // Neighbouring cells compute a shared corner from the same indices, so their edges meet
        // exactly.
        const auto at = [](int i, int j)
        { return CPoint3D(i * 0.5, j * 0.5, std::sin(i * 0.1) * std::cos(j * 0.07)); };
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < m; ++j)
            {
                CFacet3D* f = s.ownFacets.AddNew();
                // Both triangles share the diagonal from (i, j) to (i + 1, j + 1) and wind the
                // same way, counterclockwise seen from +z.
                f->p[0] = at(i, j), f->p[1] = at(i + 1, j), f->p[2] = at(i + 1, j + 1);
                f = s.ownFacets.AddNew();
                f->p[0] = at(i, j), f->p[1] = at(i + 1, j + 1), f->p[2] = at(i, j + 1);
            }
        s.facetCountInUse = s.ownFacets.GetSize();
        // The bounds are taken only after the facets are in, and before the view is made on the
        // scene.
        made->scene->ComputeBounds();
        made->view = std::make_unique<CChildView3D>(made->scene.get());
        made->view->resize(800, 600);
        if (made->view->Create3D() != 0)
            std::fprintf(stderr, "no device\n");
        made->view->ResetFreeView();
        return made;
    }();
    return *b;
}

// Blocks until the GL has completed the commands issued so far. A context must be current, because
// the pointer is used unchecked.
void Finish()
{
    QOpenGLContext::currentContext()->functions()->glFinish();
}

void BM_Frame_Ours(benchmark::State& state)
{
    Bench& b = Setup();
    b.view->MakeCurrent();
    for (auto _ : state)
    {
        b.view->FrameMove();
        b.view->Render();
        Finish();
    }
}

// Location 0 must match the attribute index that BM_Frame_Peer enables. The fragment shader writes
// one constant colour, so the peer does no lighting.
const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 transform;
void main() { gl_Position = transform * vec4(position, 1.0); })";
const char* const kFragment = R"(#version 330 core
out vec4 colour;
void main() { colour = vec4(0.5, 0.8, 0.5, 1.0); })";

void BM_Frame_Peer(benchmark::State& state)
{
    Bench& b = Setup();
    b.view->MakeCurrent();
    CSolid3D& s = *b.solid;
    // The vertex data is built only if the solid holds none at this point, and outside the timed
    // loop.
    if (s.vertexData.empty())
        s.BuildVertexData(255);
    QOpenGLShaderProgram program;
    program.addShaderFromSourceCode(QOpenGLShader::Vertex, kVertex);
    program.addShaderFromSourceCode(QOpenGLShader::Fragment, kFragment);
    if (!program.link())
        state.SkipWithError("shader");
    QOpenGLVertexArrayObject vao;
    vao.create();
    vao.bind();
    QOpenGLBuffer buffer(QOpenGLBuffer::VertexBuffer);
    buffer.create();
    buffer.bind();
    buffer.allocate(s.vertexData.data(), static_cast<int>(s.vertexData.size()));
    QOpenGLExtraFunctions* f = QOpenGLContext::currentContext()->extraFunctions();
    f->glEnableVertexAttribArray(0);
    // Three floats at the start of each vertex are the position; the stride skips the rest. The
    // null pointer means offset 0 in the bound buffer, so the buffer and the vertex array must be
    // bound by now.
    f->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, CSolid3D::kVertexBytes, nullptr);
    // Computed once, as the camera stays still during the loop. The shader multiplies the matrix
    // by a column vector, so world, on the right, acts first.
    const QMatrix4x4 transform =
        ToGlMatrix(b.scene->view * b.scene->projection, true) * ToGlMatrix(b.scene->world);
    for (auto _ : state)
    {
        f->glClearColor(0.9f, 1, 1, 1);
        f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        f->glEnable(GL_DEPTH_TEST);
        program.bind();
        program.setUniformValue("transform", transform);
        f->glDrawArrays(GL_TRIANGLES, 0, s.vertexCount);
        Finish();
    }
    // Unbound so that the peer's vertex array is not left active for the view's own drawing.
    vao.release();
    buffer.destroy();
}

void BM_Alpha_Ours(benchmark::State& state)
{
    Bench& b = Setup();
    b.view->MakeCurrent();
    int alpha = 0;
    for (auto _ : state)
    {
        // Flips between 255 and 0, starting with 255, so each iteration brings a real change of
        // value.
        b.scene->SetTransparency(alpha = 255 - alpha);
        Finish();
    }
}

void BM_Alpha_Peer(benchmark::State& state)
{
    Bench& b = Setup();
    b.view->MakeCurrent();
    CSceneDevice3D device;
    int alpha = 0;
    for (auto _ : state)
    {
        // Dropped first so that the restore has to start from the facets again, not from data
        // still at hand.
        b.solid->FreeDrawingData();
        if (!device.RestoreDeviceObjects(*b.solid, alpha = 255 - alpha))
            state.SkipWithError("restore failed");
        Finish();
    }
    // Done on the same device that restored the solid, while the context is still current.
    device.InvalidateDeviceObjects(*b.solid);
}
} // namespace

BENCHMARK(BM_Frame_Ours)
    ->Name("1M-triangle preview frame/ours")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_Frame_Peer)
    ->Name("1M-triangle preview frame/peer")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
// With the count fixed at 5, the library does not search for one, and alpha runs 255, 0, 255, 0,
// 255.
BENCHMARK(BM_Alpha_Ours)
    ->Name("1M-triangle transparency change/ours")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_Alpha_Peer)
    ->Name("1M-triangle transparency change/peer")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Building the scene here keeps its cost out of the first benchmark; it needs the application
    // object, since the view is a widget.
    Setup();
    return drawing_bench::RunPairs(argc, argv);
}
