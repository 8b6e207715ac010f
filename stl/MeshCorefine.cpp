// The only source that includes CGAL: its templates are built once, here. Operands are
// checked as surface meshes of doubles (the predicates are exact on them, and fast) and
// combined as surface meshes with exact constructions; the corners of the results are the
// doubles of the exact points.
#include "stl/MeshCorefine.h"

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Polygon_mesh_processing/connected_components.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Polygon_mesh_processing/shape_predicates.h>
#include <CGAL/Surface_mesh.h>

#include <cmath>
#include <map>

namespace
{
using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using Point = Kernel::Point_3;
using Mesh = CGAL::Surface_mesh<Point>;
using CheckPoint = CGAL::Exact_predicates_inexact_constructions_kernel::Point_3;
using CheckMesh = CGAL::Surface_mesh<CheckPoint>;
namespace PMP = CGAL::Polygon_mesh_processing;

// Each distinct corner once, with the triangles as indices into them. The double and the exact
// mesh are both built from one Soup, so the verdict on the first holds for the second.
struct Soup
{
    std::vector<std::array<double, 3>> points;
    std::vector<std::array<std::size_t, 3>> triangles;
};

template <class M> void BuildMesh(const Soup& soup, M* mesh)
{
    using P = typename M::Point;
    std::vector<P> points;
    points.reserve(soup.points.size());
    for (const auto& c : soup.points)
        points.emplace_back(c[0], c[1], c[2]);
    // The triangles must already have passed is_polygon_soup_a_polygon_mesh, which this call
    // requires.
    PMP::polygon_soup_to_polygon_mesh(points, soup.triangles, *mesh);
}

// Each test relies on those before it: a mesh can be built only from a manifold soup, and a volume
// has meaning only for a closed surface that does not cross itself. A null mesh asks for the
// verdict alone; otherwise *mesh is filled only when the result is ok.
CorefineStatus ToMesh(const CorefineSoup& triangles, bool mayBeOpen, Mesh* mesh)
{
    Soup soup;
    std::vector<std::array<double, 3>>& points = soup.points;
    // Corners are joined only when their coordinates are equal, without a tolerance: neighbours
    // that differ in the last digit get two vertices and leave an open edge between them.
    std::map<std::array<double, 3>, std::size_t> index;
    for (const CorefineTriangle& t : triangles)
    {
        std::array<std::size_t, 3> ids{};
        for (int k = 0; k < 3; ++k)
        {
            std::array<double, 3> c = t[static_cast<size_t>(k)];
            for (double& v : c)
            {
                // Tested before the map sees the corner, since a NaN has no place in its ordering.
                if (!std::isfinite(v))
                    return CorefineStatus::notFinite;
                // -0.0 and 0.0 are one corner.
                v = v + 0.0;
            }
            // points.size() is the index the corner gets if it is new. After a first triangle 0,
            // 1, 2, a neighbour across its last two corners gets 2, 1 and, for its own corner, 3.
            const auto [it, added] = index.try_emplace(c, points.size());
            if (added)
                points.push_back(c);
            ids[static_cast<size_t>(k)] = it->second;
        }
        // Two corners at one place: the facet has no area and no edge of its own.
        if (ids[0] == ids[1] || ids[1] == ids[2] || ids[2] == ids[0])
            continue;
        soup.triangles.push_back(ids);
    }
    if (soup.triangles.empty())
        return CorefineStatus::empty;
    if (!PMP::is_polygon_soup_a_polygon_mesh(soup.triangles))
        return CorefineStatus::notManifold;
    CheckMesh check;
    BuildMesh(soup, &check);
    for (CheckMesh::Face_index f : check.faces())
        if (PMP::is_degenerate_triangle_face(f, check))
            return CorefineStatus::degenerate;
    const bool closed = CGAL::is_closed(check);
    if (!closed && !mayBeOpen)
        return CorefineStatus::open;
    if (PMP::does_self_intersect(check))
        return CorefineStatus::selfCrossing;
    // The volume is signed: a unit cube facing inward gives -1 and is refused. A closed mesh takes
    // this test even with mayBeOpen set.
    if (closed && (!PMP::does_bound_a_volume(check) || !(PMP::volume(check) > 0)))
        return CorefineStatus::notVolume;
    if (mesh)
        BuildMesh(soup, mesh);
    return CorefineStatus::ok;
}

CorefineTriangle ToTriangle(const Mesh& mesh, Mesh::Face_index f)
{
    CorefineTriangle t{};
    int k = 0;
    for (Mesh::Vertex_index v : CGAL::vertices_around_face(mesh.halfedge(f), mesh))
    {
        if (k == 3)
            break;
        const Point& p = mesh.point(v);
        t[static_cast<size_t>(k++)] = {CGAL::to_double(p.x()), CGAL::to_double(p.y()),
                                       CGAL::to_double(p.z())};
    }
    return t;
}

void Collect(const Mesh& mesh, bool split, std::vector<CorefineSoup>* out)
{
    out->clear();
    if (mesh.number_of_faces() == 0)
        return;
    if (!split)
    {
        out->emplace_back();
        for (Mesh::Face_index f : mesh.faces())
            out->back().push_back(ToTriangle(mesh, f));
        return;
    }
    // A copy, because the group map has to be added to the mesh and the argument is const.
    Mesh work = mesh;
    auto group = work.add_property_map<Mesh::Face_index, std::size_t>("f:group", 0).first;
    // A closed result: one solid per volume, a cavity with its shell; an open one: per part.
    std::size_t count = PMP::connected_components(work, group);
    // Two separate cubes, one of them with a cavity, make 3 connected parts but 2 volumes, so the
    // groups are numbered anew and two soups come out.
    if (count > 1 && CGAL::is_closed(work))
        count = PMP::volume_connected_components(work, group);
    out->resize(count);
    for (Mesh::Face_index f : work.faces())
        (*out)[group[f]].push_back(ToTriangle(work, f));
    std::erase_if(*out, [](const CorefineSoup& s) { return s.empty(); });
}
} // namespace

CorefineStatus CheckCorefineOperand(const CorefineSoup& soup, bool mayBeOpen)
{
    try
    {
        return ToMesh(soup, mayBeOpen, nullptr);
    }
    catch (...)
    {
        return CorefineStatus::failed;
    }
}

// A refused operand or a failed operation leaves *out as it was, while an exception clears it. The
// status does not tell which operand was refused.
CorefineStatus CorefineSoups(const CorefineSoup& a, const CorefineSoup& b, const CorefineRequest& request,
                             std::vector<CorefineSoup>* out)
{
    try
    {
        // A union ignores firstOperandOnly, so its first operand must be closed.
        const bool clipOnly = request.firstOperandOnly && request.type != 1;
        Mesh ma, mb, result;
        CorefineStatus s = ToMesh(a, clipOnly, &ma);
        if (s != CorefineStatus::ok)
            return s;
        s = ToMesh(b, false, &mb);
        if (s != CorefineStatus::ok)
            return s;
        bool done = false;
        // b is turned only after ToMesh, which would refuse an inward-facing mesh as notVolume.
        if (clipOnly)
        {
            // Outside b is inside b turned inside out.
            if (request.type == 2)
                PMP::reverse_face_orientations(mb);
            // With clip_volume(false) a is cut as a surface, and the cut is not closed with pieces
            // of b. The clip works in ma itself, which is then moved to the result.
            done = PMP::clip(ma, mb, CGAL::parameters::clip_volume(false));
            result = std::move(ma);
        }
        else if (request.type == 1)
            done = PMP::corefine_and_compute_union(ma, mb, result);
        else if (request.type == 2)
            done = PMP::corefine_and_compute_difference(ma, mb, result);
        else if (request.type == 3)
            done = PMP::corefine_and_compute_intersection(ma, mb, result);
        // Also reached by a type outside 1 to 3 without firstOperandOnly, as done is still false.
        if (!done)
            return CorefineStatus::failed;
        Collect(result, request.splitVolumes, out);
        return CorefineStatus::ok;
    }
    catch (...)
    {
        out->clear();
        return CorefineStatus::failed;
    }
}
