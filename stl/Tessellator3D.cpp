#include "stl/Tessellator3D.h"

#include "platform/ui/MessageBox.h"

#include <GL/glu.h>

#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

namespace
{
struct TessRun
{
    CFacetList3D* out = nullptr;
    GLenum type = GL_TRIANGLES;
    std::vector<CPoint3D> primitive;
    // GLU refers to these records until the polygon ends.
    std::deque<std::array<double, 3>> vertices;
    std::deque<std::array<double, 6>> combined;
    int errors = 0;

    void Emit(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c)
    {
        CFacet3D* f = out->AddNew();
        f->p[0] = a;
        f->p[1] = b;
        f->p[2] = c;
        if (f->HasCoincidentVertices())
            out->DeleteAt(out->GetSize() - 1);
    }
};

void TessBegin(GLenum type, void* data)
{
    auto* run = static_cast<TessRun*>(data);
    run->type = type;
    run->primitive.clear();
}

void TessVertex(void* vertex, void* data)
{
    const auto* v = static_cast<const double*>(vertex);
    static_cast<TessRun*>(data)->primitive.emplace_back(v[0], v[1], v[2]);
}

void TessEnd(void* data)
{
    auto* run = static_cast<TessRun*>(data);
    const std::vector<CPoint3D>& p = run->primitive;
    const size_t n = p.size();
    switch (run->type)
    {
    case GL_TRIANGLES:
        for (size_t i = 0; i + 2 < n; i += 3)
            run->Emit(p[i], p[i + 1], p[i + 2]);
        break;
    case GL_TRIANGLE_STRIP:
        for (size_t i = 2; i < n; ++i)
            if (i % 2 == 0)
                run->Emit(p[i - 2], p[i - 1], p[i]);
            else
                run->Emit(p[i - 1], p[i - 2], p[i]);
        break;
    case GL_TRIANGLE_FAN:
        for (size_t i = 2; i < n; ++i)
            run->Emit(p[0], p[i - 1], p[i]);
        break;
    default:
        break;
    }
    run->primitive.clear();
}

void TessError(GLenum, void* data)
{
    ++static_cast<TessRun*>(data)->errors;
}

void TessCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* data)
{
    auto* run = static_cast<TessRun*>(data);
    run->combined.push_back({coords[0], coords[1], coords[2], 0.0, 0.0, 0.0});
    *out = run->combined.back().data();
}

struct TessDeleter
{
    void operator()(GLUtesselator* t) const { gluDeleteTess(t); }
};
} // namespace

int CTessellator3D::TessellateWithHoles(const CPointList3D& contour, CFacetList3D* out)
{
    if (!out)
        return 1;
    // GLU has no answer for undefined coordinates.
    for (const auto& p : contour)
        if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z))
            return 1;
    const std::unique_ptr<GLUtesselator, TessDeleter> tess(gluNewTess());
    if (!tess)
        return 1;
    TessRun run;
    run.out = out;
    gluTessCallback(tess.get(), GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&TessBegin));
    gluTessCallback(tess.get(), GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&TessVertex));
    gluTessCallback(tess.get(), GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(&TessEnd));
    gluTessCallback(tess.get(), GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&TessError));
    gluTessCallback(tess.get(), GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&TessCombine));
    gluTessProperty(tess.get(), GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_POSITIVE);

    // Only the new facets are repaired, in a list of their own.
    CFacetList3D made;
    run.out = &made;
    gluTessBeginPolygon(tess.get(), &run);
    gluTessBeginContour(tess.get());
    const int last = contour.GetSize() - 1;
    for (int i = 0; i < last; ++i)
    {
        const CPoint3D* p = contour.GetAt(i);
        run.vertices.push_back({p->x, p->y, p->z});
        gluTessVertex(tess.get(), run.vertices.back().data(), run.vertices.back().data());
    }
    gluTessEndContour(tess.get());
    gluTessEndPolygon(tess.get());
    // One message for the run, however many errors GLU reported.
    if (run.errors > 0)
        AfxMessageBox("Tessellation error", MB_ICONERROR);
    made.FixSlivers();
    out->Append(made);
    return 1;
}
