/*
 * Flattens a sheet mesh by walking from facet to facet over shared edges. Unfold indexes the
 * corners and edges, lays one edge of the start facet in the plane, and then PlaceFacet and
 * RunQueue spread outwards, each new corner found from its true distances to two placed ones. The
 * corner index carries the state: a payload z of -10 means placed, 0 means not yet. Facet marks
 * count 0 for untouched, 1 for queued and 2 for handled. The placed corners then form a flat mesh
 * whose outline becomes the region.
 */
#include "stl/SurfaceUnfolder3D.h"

#include "drawing/CadObject.h"
#include "stl/SolidSection3D.h"
#include "stl/StlSolid.h"

#include <cmath>

namespace
{
// Doubles as the flag for a placed corner: IsPlaced tests z against -5, halfway between this value
// and the 0 that Prepare stores.
constexpr double kPlacedZ = -10;
constexpr double kNear = 0.1;

bool Finite(const CPoint3D& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The flat point where the two circles come closest when one lies inside the other: half
// way between them on the line through the centres, so that both edges are off by the same.
CPoint3D NestedCirclesPoint(const CPoint3D& a, double r0, const CPoint3D& b, double r1)
{
    const double d = std::hypot(b.x - a.x, b.y - a.y);
    const bool aOuter = r0 >= r1;
    const CPoint3D& c = aOuter ? a : b;
    const CPoint3D& o = aOuter ? b : a;
    // Centres at one place (within rounding): any direction will do; take x.
    double ux = 1, uy = 0;
    if (d > 1e-9)
    {
        ux = (o.x - c.x) / d;
        uy = (o.y - c.y) / d;
    }
    // Measured from the outer centre, the outer circle is met at its radius and the inner one at d
    // plus its own. With radii 5 and 2 and d = 1 these are 5 and 3, so t = 4 and each distance is
    // off by 1.
    const double t = (r0 + r1 + d) / 2;
    return CPoint3D(c.x + t * ux, c.y + t * uy, 0);
}
} // namespace

void CSurfaceUnfolder3D::EdgeCorners(int edge, int* i0, int* i1)
{
    *i0 = edge;
    *i1 = (edge + 1) % 3;
}

// Changes existing entries only, so a corner has to be in the index from Prepare before it can be
// placed.
int CSurfaceUnfolder3D::SetPlaced(const CPoint3D& corner, double x, double y)
{
    bool found = false;
    const int i = corners.Find(corner, &found);
    if (!found)
        return 0;
    corners.GetAt(i)->payload = CPoint3D(x, y, kPlacedZ);
    return 1;
}

int CSurfaceUnfolder3D::GetPlaced(const CPoint3D& corner, CPoint3D* flat) const
{
    bool found = false;
    const int i = corners.Find(corner, &found);
    if (!found)
        return 0;
    *flat = corners.GetAt(i)->payload;
    return 1;
}

// A corner missing from the index counts as not placed, the same as one still at z 0.
bool CSurfaceUnfolder3D::IsPlaced(const CPoint3D& corner) const
{
    CPoint3D flat;
    return GetPlaced(corner, &flat) && flat.z < -5;
}

bool CSurfaceUnfolder3D::Prepare()
{
    if (!solid || solid->facets.GetSize() == 0)
        return false;
    // Checked before anything is indexed, since one NaN or infinite coordinate would spread
    // through the distances to the corners placed after it.
    for (const auto& f : solid->facets)
        for (const CPoint3D& p : f->p)
            if (!Finite(p))
                return false;
    solid->InvalidateCache();
    corners.RemoveAll();
    startFacet = 0;
    for (const auto& f : solid->facets)
        for (const CPoint3D& p : f->p)
            corners.Insert(p, CPoint3D(0, 0, 0));
    edges.Build(solid->facets, 1);
    // An edge of three facets branches the sheet: it has no single flat layout.
    int open = 0, misoriented = 0, overused = 0;
    edges.CountDefects(&open, &misoriented, &overused);
    // Open edges are the sheet's border and misoriented ones are tolerated; only an edge with too
    // many facets refuses the mesh.
    return overused == 0;
}

int CSurfaceUnfolder3D::ChooseStartEdge(double* angle) const
{
    const CFacet3D* f = solid->facets.GetAt(startFacet);
    int chosen = -1;
    double least = 1e30;
    for (int i = 0; i < 3; ++i)
    {
        const CPoint3D& a = f->p[i];
        const CPoint3D& b = f->p[(i + 1) % 3];
        // Height difference over length, from 0 for a level edge to 1 for a vertical one: (0,0,0)
        // to (3,0,4) gives 4/5 = 0.8. An edge of no length gives 0/0, a NaN that fails the
        // comparison below, so it is never chosen; with three such edges the result stays -1 and
        // the angle is not set.
        const double slope = std::fabs(a.z - b.z) / a.Distance(b);
        if (slope < least)
        {
            least = slope;
            chosen = i;
            *angle = std::atan2(b.y - a.y, b.x - a.x);
        }
    }
    return chosen;
}

int CSurfaceUnfolder3D::EnqueueNeighbour(CFacet3D* f, const CPoint3D& a, const CPoint3D& b,
                                         std::vector<Waiting>* queue)
{
    int edge = -1;
    // No neighbour comes back at the border. The edge received is the shared edge's number within
    // the neighbour, which PlaceFacet needs to know which two corners are already placed.
    CFacet3D* n = edges.GetNeighbourEdge(a, b, f, &edge);
    if (n && n->mark == 0 && edge >= 0 && edge <= 2)
    {
        queue->push_back({n, edge});
        // Marked while still waiting, so a facet reached from two sides is queued once.
        n->mark = 1;
    }
    return 1;
}

int CSurfaceUnfolder3D::PlaceThirdCorner(CFacet3D* f, int i0, int i1)
{
    // The corner numbers add up to 3, so corners 2 and 0 leave 1.
    const int k = 3 - i0 - i1;
    CPoint3D A, B;
    if (!GetPlaced(f->p[i0], &A) || !GetPlaced(f->p[i1], &B))
        return 0;
    // Lengths come from the mesh in space, the centres from the flat layout; this is what carries
    // the edge lengths over.
    const double r0 = f->p[k].Distance(f->p[i0]);
    const double r1 = f->p[k].Distance(f->p[i1]);
    CCadObject c0, c1;
    c0.SetCircle(GeoPoint{A.x, A.y}, r0);
    c1.SetCircle(GeoPoint{B.x, B.y}, r1);
    CVertexList hits;
    c0.Intersect(&c1, &hits, FALSE);
    CPoint3D flat;
    if (hits.GetSize() == 1)
        flat = CPoint3D(hits.GetAt(0)->x, hits.GetAt(0)->y, 0);
    else if (hits.GetSize() == 2)
    {
        // The side whose flat triangle faces the reference normal.
        const auto distance = [&](const VERTEX* x)
        {
            CPoint3D t[3];
            // Filled in the facet's own corner order, so the normal shows which way the flat
            // triangle turns. The two hits mirror each other across the edge, so their normals are
            // opposite: one lies at distance 0 from the reference, the other at 2.
            t[i0] = CPoint3D(A.x, A.y, 0);
            t[i1] = CPoint3D(B.x, B.y, 0);
            t[k] = CPoint3D(x->x, x->y, 0);
            CPoint3D n;
            CrossProduct(n, t[1] - t[0], t[2] - t[0]);
            Normalize(n);
            return n.Distance(referenceNormal);
        };
        const VERTEX* x = distance(hits.GetAt(0)) < distance(hits.GetAt(1)) ? hits.GetAt(0) : hits.GetAt(1);
        flat = CPoint3D(x->x, x->y, 0);
    }
    else if (r0 < kNear)
        flat = CPoint3D(A.x + f->p[k].x - f->p[i0].x, A.y + f->p[k].y - f->p[i0].y, 0);
    else if (r1 < kNear)
        flat = CPoint3D(B.x + f->p[k].x - f->p[i1].x, B.y + f->p[k].y - f->p[i1].y, 0);
    else if (r0 + r1 <= std::hypot(B.x - A.x, B.y - A.y) + kNear)
    {
        // The two edges are too short to span the gap, so the corner goes on the line from A
        // towards B at its true distance from A; the edge to B takes up the difference.
        const double theta = std::atan2(B.y - A.y, B.x - A.x);
        flat = CPoint3D(A.x + r0 * std::cos(theta), A.y + r0 * std::sin(theta), 0);
    }
    else
        flat = NestedCirclesPoint(A, r0, B, r1);
    return SetPlaced(f->p[k], flat.x, flat.y);
}

int CSurfaceUnfolder3D::PlaceFacet(CFacet3D* f, int edge, std::vector<Waiting>* queue, int start)
{
    if (f->mark > 1)
        return 1;
    f->mark = 2;
    int i0 = 0, i1 = 0;
    EdgeCorners(edge, &i0, &i1);
    const int k = 3 - i0 - i1;
    // A corner already placed from another facet stays where it is, so the first path to reach it
    // decides its position.
    if (!IsPlaced(f->p[k]) && !PlaceThirdCorner(f, i0, i1))
        return 0;
    // Other facets were entered over this edge, so only the first one has a neighbour to visit
    // across it.
    if (start)
        EnqueueNeighbour(f, f->p[i0], f->p[i1], queue);
    EnqueueNeighbour(f, f->p[i0], f->p[k], queue);
    EnqueueNeighbour(f, f->p[i1], f->p[k], queue);
    return 1;
}

int CSurfaceUnfolder3D::RunQueue(std::vector<Waiting>* queue)
{
    int ok = 1;
    // Placing a facet appends its neighbours: walk by index.
    for (size_t i = 0; i < queue->size(); ++i)
    {
        // Taken by value, because PlaceFacet may grow the vector and move its elements.
        const Waiting w = (*queue)[i];
        if (!PlaceFacet(w.facet, w.edge, queue, 0))
            ok = 0;
        if (!ok)
            break;
    }
    queue->clear();
    return ok;
}

int CSurfaceUnfolder3D::Unfold(CStlSolid* mesh, CCadObject* region, int withHoles)
{
    if (!region)
        return 0;
    try
    {
        solid = mesh;
        if (!Prepare())
            return 0;
        double alpha = 0;
        const int e = ChooseStartEdge(&alpha);
        if (e < 0)
            return 0;
        CFacet3D* first = solid->facets.GetAt(startFacet);
        const CPoint3D& a = first->p[e];
        const CPoint3D& b = first->p[(e + 1) % 3];
        const double d = a.Distance(b);
        SetPlaced(a, a.x, a.y);
        // The true length is laid along the plan direction: an edge from (0,0,0) to (3,0,4) ends
        // at (5,0), not (3,0).
        SetPlaced(b, a.x + d * std::cos(alpha), a.y + d * std::sin(alpha));
        // All later facets are turned to match the first one, so the layout does not fold back on
        // itself where two positions are possible. A vertical first facet, with normal z 0, counts
        // as facing down.
        referenceNormal = CPoint3D(0, 0, first->GetNormal().z > 0 ? 1 : -1);

        std::vector<Waiting> queue;
        if (!PlaceFacet(first, e, &queue, 1) || !RunQueue(&queue))
            return 0;
        // What the spreading did not reach: facets with one corner left.
        for (bool placed = true; placed;)
        {
            placed = false;
            for (const auto& f : solid->facets)
            {
                int missing = -1, count = 0;
                for (int j = 0; j < 3; ++j)
                {
                    bool found = false;
                    corners.Find(f->p[j], &found);
                    if (!found)
                        return 0;
                    if (!IsPlaced(f->p[j]))
                    {
                        missing = j;
                        ++count;
                    }
                }
                if (count != 1)
                    continue;
                // The edge after the missing corner is the one opposite it: missing 0 gives edge
                // 1, with corners 1 and 2. A facet still marked 1 from an abandoned queue is
                // accepted here.
                if (PlaceFacet(f.get(), (missing + 1) % 3, &queue, 0) && IsPlaced(f->p[missing]))
                    placed = true;
                // The result can be ignored, as a corner left unplaced is caught when the flat
                // mesh is built.
                RunQueue(&queue);
            }
        }

        CStlSolid flat;
        for (const auto& f : solid->facets)
        {
            CFacet3D* g = flat.facets.AddNew();
            for (int j = 0; j < 3; ++j)
            {
                CPoint3D p;
                // The outline needs the whole sheet, so a single unplaced corner gives up before
                // the region is touched.
                if (!GetPlaced(f->p[j], &p) || !(p.z < -5))
                    return 0;
                g->p[j] = CPoint3D(p.x, p.y, kPlacedZ);
            }
        }
        CSolidSection3D section;
        CContourList3D contours;
        if (!section.OutlineXY(&flat, &contours, 1) || contours.GetSize() == 0)
            return 0;
        // Has to come before the contours are used: the first is taken as the outer outline and
        // the rest as holes.
        contours.Sort(0);
        // Built aside first, so that a refused outline leaves the entity as it was.
        CCadObject outline, probe;
        contours.GetAt(0)->ToCurveXY(&outline);
        if (!probe.SetRegionFrom(outline, TRUE, FALSE, FALSE))
            return 0;
        region->Clear(FALSE, FALSE);
        if (!region->SetRegionFrom(outline, TRUE, FALSE, FALSE))
            return 0;
        if (withHoles)
            for (int i = 1; i < contours.GetSize(); ++i)
            {
                CCadObject hole;
                contours.GetAt(i)->ToCurveXY(&hole);
                region->AddRegionHole(hole, TRUE, FALSE, FALSE);
            }
        return 1;
    }
    catch (...)
    {
        return 0;
    }
}

// A fresh unfolder for each call, so no corner positions carry over. The mesh keeps its
// coordinates, but its facet marks and caches are changed.
bool DevelopSurface(CStlSolid* solid, CCadObject* entity, int withHoles)
{
    CSurfaceUnfolder3D unfolder;
    return unfolder.Unfold(solid, entity, withHoles) != 0;
}
