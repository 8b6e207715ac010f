/*
 * Turns closed contours into triangles or merged outlines. RunGlu checks the contours, feeds them
 * to GLU and hands it a TessRun; the callbacks collect the points of each primitive there, and
 * TessEnd converts them into the object's result lists. The public operations differ mainly in the
 * winding rule they pass. Faces that match a facet's outline, or that the convex split can handle,
 * do without GLU. RunGlu empties the results first, while FanOnFacet adds to what is there.
 */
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
// The state of one GLU run, passed to each callback as the polygon data. The lists belong to the
// tessellator; the vertex records belong to the run and must outlive gluTessEndPolygon.
struct TessRun
{
    CFacetList3D* facets = nullptr;
    CContourList3D* contours = nullptr;
    GLenum type = GL_TRIANGLES;
    std::vector<CPoint3D> primitive;
    // GLU refers to these records until the polygon ends.
    std::deque<std::array<double, 3>> vertices;
    // A deque, like the one above, because adding at its end leaves earlier records in place; a
    // vector could move them while GLU still holds their addresses.
    std::deque<std::array<double, 6>> combined;
    int errors = 0;

    void Emit(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c)
    {
        CFacet3D* f = facets->AddNew();
        f->p[0] = a;
        f->p[1] = b;
        f->p[2] = c;
        // A triangle with two corners at one place has no area or normal, so it is taken out again
        // at once.
        if (f->HasCoincidentVertices())
            facets->DeleteAt(facets->GetSize() - 1);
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
    // With no edge flag callback set, GLU may send strips and fans as well as separate triangles;
    // line loops come from boundary-only runs.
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
    case GL_LINE_LOOP:
        if (n >= 3)
        {
            CContour3D* c = run->contours->AddNew();
            for (const CPoint3D& q : p)
                c->Add(q.x, q.y, q.z);
            // GLU leaves a loop open, while contours here repeat their first point: a loop of 4
            // points is stored as 5.
            c->Add(p[0].x, p[0].y, p[0].z);
        }
        break;
    default:
        break;
    }
    run->primitive.clear();
}

void TessError(GLenum, void* data)
{
    // Only counted here; RunGlu looks at the count once the polygon has ended.
    ++static_cast<TessRun*>(data)->errors;
}

// Called where contours cross or points merge and GLU needs a new vertex. The record handed back
// later arrives in TessVertex, so x, y and z must come first. The source vertices and weights are
// not used, as a vertex carries nothing but its position.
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

bool IsFinite(const CPoint3D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
} // namespace

void CTessellator3D::ReportError()
{
    if (m_errorShown)
        return;
    // Not cleared again, so later failures of the same object show only in the return value.
    m_errorShown = true;
    AfxMessageBox("Tessellation error", MB_ICONERROR);
}

int CTessellator3D::RunGlu(const std::vector<const CPointList3D*>& contours, Rule rule, bool boundaryOnly)
{
    FreeBuffers();
    // The last point is dropped as the closing repetition: an open contour would lose a corner.
    for (const CPointList3D* c : contours)
        if (c->GetSize() > 0 && c->GetAt(0)->ManhattanDistance(*c->GetAt(c->GetSize() - 1)) >= 1e-7)
            return 0;
    // GLU has no answer for undefined coordinates.
    for (const CPointList3D* c : contours)
        for (const auto& p : *c)
            if (!IsFinite(*p))
            {
                ReportError();
                return 0;
            }
    const std::unique_ptr<GLUtesselator, TessDeleter> tess(gluNewTess());
    if (!tess)
        return 0;
    TessRun run;
    run.facets = &TessResultFacets;
    run.contours = &TessResultContours;
    // GLU takes every callback as one general function pointer type, hence the casts. The _DATA
    // variants are the ones that pass the polygon data on, which is how the callbacks reach the
    // run.
    gluTessCallback(tess.get(), GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&TessBegin));
    gluTessCallback(tess.get(), GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&TessVertex));
    gluTessCallback(tess.get(), GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(&TessEnd));
    gluTessCallback(tess.get(), GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&TessError));
    gluTessCallback(tess.get(), GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&TessCombine));
    const GLdouble winding = rule == Rule::positive ? GLU_TESS_WINDING_POSITIVE
                             : rule == Rule::odd    ? GLU_TESS_WINDING_ODD
                                                    : GLU_TESS_WINDING_NONZERO;
    gluTessProperty(tess.get(), GLU_TESS_WINDING_RULE, winding);
    if (boundaryOnly)
        gluTessProperty(tess.get(), GLU_TESS_BOUNDARY_ONLY, GL_TRUE);

    gluTessBeginPolygon(tess.get(), &run);
    for (const CPointList3D* c : contours)
    {
        gluTessBeginContour(tess.get());
        // A square stored as 5 points passes 4. For an empty contour this is -1 and the loop does
        // not run.
        const int last = c->GetSize() - 1;
        for (int i = 0; i < last; ++i)
        {
            const CPoint3D* p = c->GetAt(i);
            run.vertices.push_back({p->x, p->y, p->z});
            // The same record serves as the position and as the vertex data that TessVertex gets
            // back.
            gluTessVertex(tess.get(), run.vertices.back().data(), run.vertices.back().data());
        }
        gluTessEndContour(tess.get());
    }
    gluTessEndPolygon(tess.get());
    // Triangles made before the error may still be in the results, so callers must go by the
    // return value.
    if (run.errors > 0)
    {
        ReportError();
        return 0;
    }
    if (!boundaryOnly)
        TessResultFacets.FixSlivers();
    return 1;
}

void CTessellator3D::FreeBuffers()
{
    TessResultFacets.RemoveAll();
    TessResultContours.RemoveAll();
}

// A hole has to turn against the outer contour: the windings then add up to 1 - 1 = 0 and the area
// stays empty. Turning the same way it would give 2, which is positive and gets filled.
int CTessellator3D::TessellateWithHoles(const CPointList3D& contour, const CContourList3D* holes)
{
    std::vector<const CPointList3D*> all{&contour};
    if (holes)
        for (const auto& h : *holes)
            all.push_back(h.get());
    return RunGlu(all, Rule::positive, false);
}

int CTessellator3D::TessellateWithHoles(const CPointList3D& contour, CFacetList3D* out)
{
    // The cast selects the overload with holes; a bare nullptr would fit both.
    if (!TessellateWithHoles(contour, static_cast<const CContourList3D*>(nullptr)))
        return 0;
    if (out)
        out->Append(TessResultFacets);
    return 1;
}

int CTessellator3D::TessellatePair(const CPointList3D& a, const CPointList3D& b)
{
    // Between the contours the winding is 1 or -1, which is odd; inside the inner one it is 2, 0
    // or -2, which is even and left out.
    return RunGlu({&a, &b}, Rule::odd, false);
}

int CTessellator3D::MergeBoundaries(const CContourList3D& list)
{
    std::vector<const CPointList3D*> all;
    for (const auto& c : list)
        all.push_back(c.get());
    // Where two contours of the same turn overlap the winding is 2, still not zero, so the edges
    // inside the union vanish. Contours of opposite turn cancel to 0 where they overlap.
    return RunGlu(all, Rule::nonZero, true);
}

// The first pass refuses a contour that cuts off a corner, the second one that leaves the edges.
// Extra points along an edge are allowed.
bool CTessellator3D::IsOnFacetOutline(const CContour3D& contour, CFacet3D& facet)
{
    for (const CPoint3D& corner : facet.p)
    {
        bool found = false;
        for (const auto& p : contour)
            if (p->ManhattanDistance(corner) < 1e-10)
            {
                found = true;
                break;
            }
        if (!found)
            return false;
    }
    for (const auto& p : contour)
        if (!facet.IsPointOnAnyEdge(*p))
            return false;
    return true;
}

int CTessellator3D::FanOnFacet(const CContour3D& contour, CFacet3D& facet)
{
    CPoint3D c;
    facet.GetCentroid(&c);
    // The closing point makes the last edge: three corners and one point on an edge are stored as
    // 5 points and give 4 triangles. Fanning from the centroid avoids the flat triangles that a
    // corner would form with points on its own edges.
    for (int i = 0; i + 1 < contour.GetSize(); ++i)
    {
        CFacet3D* f = TessResultFacets.AddNew();
        f->p[0] = *contour.GetAt(i);
        f->p[1] = *contour.GetAt(i + 1);
        f->p[2] = c;
    }
    return 1;
}

int CTessellator3D::TriangulateContour(CContour3D& contour, CFacet3D* facet, int preferOwn)
{
    if (facet && IsOnFacetOutline(contour, *facet))
        return FanOnFacet(contour, *facet);
    // If the split fails, control goes on to GLU, whose run first empties the results, so no
    // pieces of the attempt remain.
    if ((contour.HasCollinearVertex() || preferOwn) && contour.TriangulateByConvexSplit(&TessResultFacets))
        return 1;
    if (!TessellateWithHoles(contour, static_cast<const CContourList3D*>(nullptr)))
        return 0;
    // GLU can finish without error and still make nothing, for example from a contour without
    // area.
    return TessResultFacets.GetSize() > 0 ? 1 : 0;
}

int CTessellator3D::TriangulateContours(CContourList3D& list, CFacet3D* facet)
{
    if (facet)
    {
        if (list.GetSize() == 1 && IsOnFacetOutline(*list.GetAt(0), *facet))
            return FanOnFacet(*list.GetAt(0), *facet);
        // Done before the pointers are collected, so that none of them refers to a contour that
        // has left the list.
        list.KeepFacing(facet->GetNormal());
    }
    std::vector<const CPointList3D*> all;
    for (const auto& c : list)
        all.push_back(c.get());
    // Unlike TriangulateContour, a 1 from here does not promise that there are triangles.
    return RunGlu(all, Rule::nonZero, false);
}
