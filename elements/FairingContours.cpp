/*
 * Prepares section contours of fairings and lofts them into facets. A contour is a list of 3D
 * points at one y, worked on as a flat outline in x and z; contours in a tilted plane are first
 * turned flat about the nose and turned back afterwards. Lofting pairs points by index, so the
 * resampling, thinning and offsetting steps here serve to give two contours equal counts and the
 * same direction.
 */
#include "elements/FairingContours.h"

#include "core/Transform3D.h"
#include "core/VertexList.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "stl/StlSolid.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// A point of the flat section: u is the contour's x and v its z.
struct P2
{
    double u, v;
};

// k points equally spaced along the open polyline through the points, ends included.
std::vector<P2> EqualSpacing(const std::vector<P2>& points, int k)
{
    std::vector<P2> out;
    if (k <= 0 || points.empty())
        return out;
    // Holds the length along the polyline up to each point. For u = 0, 1, 4 on a line and k = 3 it
    // is 0, 1, 4; the middle target 2 falls in the second segment at a third of its length, giving
    // u = 2.
    std::vector<double> at(points.size(), 0.0);
    for (size_t i = 1; i < points.size(); ++i)
        at[i] = at[i - 1] + std::hypot(points[i].u - points[i - 1].u, points[i].v - points[i - 1].v);
    const double total = at.back();
    // Handled apart because the spacing divides by k - 1 and needs a length above zero.
    if (k == 1 || !(total > 0))
    {
        out.assign(static_cast<size_t>(k), points.front());
        if (k > 1)
            out.back() = points.back();
        return out;
    }
    size_t seg = 1;
    for (int j = 0; j < k; ++j)
    {
        // The end is copied, not computed, so rounding cannot move it.
        if (j == k - 1)
        {
            out.push_back(points.back());
            break;
        }
        const double s = total * j / (k - 1);
        // Targets grow with j, so the segment index moves forward and never has to restart.
        while (seg + 1 < points.size() && at[seg] < s)
            ++seg;
        const double len = at[seg] - at[seg - 1];
        // Repeated points make a segment of length zero, which must not be divided by.
        const double f = len > 0 ? std::clamp((s - at[seg - 1]) / len, 0.0, 1.0) : 0.0;
        out.push_back({points[seg - 1].u + f * (points[seg].u - points[seg - 1].u),
                       points[seg - 1].v + f * (points[seg].v - points[seg - 1].v)});
    }
    return out;
}

// Shoelace sum, positive when the points run counterclockwise in u and v: the unit square gives 1,
// and -1 when reversed. The closing edge is added at the end, so the first point may be repeated
// or not.
double SignedArea(const std::vector<P2>& p)
{
    double a = 0;
    for (size_t i = 0; i + 1 < p.size(); ++i)
        a += p[i].u * p[i + 1].v - p[i + 1].u * p[i].v;
    if (!p.empty())
        a += p.back().u * p.front().v - p.front().u * p.back().v;
    return a / 2;
}

std::vector<P2> VerticesOf(CCadObject& entity)
{
    CVertexList v;
    entity.GetPolylineVertices(&v);
    std::vector<P2> out;
    for (INT_PTR i = 0; i < v.GetSize(); ++i)
        out.push_back({v.GetAt(i)->x, v.GetAt(i)->y});
    return out;
}
} // namespace

// Appends two facets for each step along the contours: 5 points in each give 8. The last point is
// not joined to the first, so a closed tube needs the first point repeated at the end.
BOOL LoftContours(CStlSolid* solid, const CPointList3D& a, const CPointList3D& b, bool reversedWinding,
                  bool repair)
{
    const int m = a.GetSize();
    if (!solid || m < 3 || b.GetSize() != m)
        return FALSE;
    const auto add = [solid](const CPoint3D& p0, const CPoint3D& p1, const CPoint3D& p2)
    {
        CFacet3D* f = solid->facets.AddNew();
        f->p[0] = p0;
        f->p[1] = p1;
        f->p[2] = p2;
    };
    for (int i = 0; i + 1 < m; ++i)
    {
        const CPoint3D &a0 = *a.GetAt(i), &a1 = *a.GetAt(i + 1), &b0 = *b.GetAt(i), &b1 = *b.GetAt(i + 1);
        if (reversedWinding)
        {
            // Both branches split the quad along a0-b1; the swapped order turns the facet normals
            // round.
            add(a0, a1, b1);
            add(b1, b0, a0);
        }
        else
        {
            add(a0, b1, a1);
            add(b1, a0, b0);
        }
    }
    if (repair)
        solid->facets.CheckAndRepair();
    // The facets have changed, so anything the solid derived from them earlier is out of date.
    solid->InvalidateCache();
    return TRUE;
}

void ContourFromVertices(CPointList3D* contour, const CVertexList& vertices, double y)
{
    contour->RemoveAll();
    for (INT_PTR i = 0; i < vertices.GetSize(); ++i)
        contour->Add(vertices.GetAt(i)->x, y, vertices.GetAt(i)->y);
}

void SplitSectionContour(CPointList3D* first, CPointList3D* second, const CVertexList& vertices, double y)
{
    first->RemoveAll();
    second->RemoveAll();
    const int n = static_cast<int>(vertices.GetSize());
    int k = -1;
    // Seven vertices are split at the middle one, whatever their x; otherwise the largest x
    // decides, and the first of equals wins.
    if (n == 7)
        k = 3;
    else
        for (int i = 0; i < n; ++i)
            if (k < 0 || vertices.GetAt(i)->x > vertices.GetAt(k)->x)
                k = i;
    if (k < 0)
        return;
    // Vertex k goes into both halves, and the second is filled backwards so that both end there.
    // With 7 vertices the halves are 0 to 3 and 6 down to 3, four points each.
    for (int i = 0; i <= k; ++i)
        first->Add(vertices.GetAt(i)->x, y, vertices.GetAt(i)->y);
    for (int i = n - 1; i >= k; --i)
        second->Add(vertices.GetAt(i)->x, y, vertices.GetAt(i)->y);
}

void CopyContour(CPointList3D* to, const CPointList3D& from)
{
    if (to != &from)
        to->Copy(from);
}

void ReverseContour(CPointList3D* contour)
{
    CPointList3D copy;
    for (int i = contour->GetSize() - 1; i >= 0; --i)
        copy.AddCopy(*contour->GetAt(i));
    contour->RemoveAll();
    for (int i = 0; i < copy.GetSize(); ++i)
        contour->AddCopy(*copy.GetAt(i));
}

void TransformContour(CPointList3D* contour, const CTransform3D& t)
{
    for (int i = 0; i < contour->GetSize(); ++i)
    {
        CPoint3D* p = contour->GetAt(i);
        t.TransformPoint(p->x, p->y, p->z);
    }
}

BOOL JoinContours(CPointList3D* out, const CPointList3D& a, const CPointList3D& b)
{
    if (a.GetSize() < 3 || b.GetSize() < 3)
        return FALSE;
    // Working on copies leaves the inputs unturned and lets out be one of them.
    CPointList3D ra, rb;
    ra.Copy(a);
    rb.Copy(b);
    // Both halves are made to run towards larger x; the result then goes out along a and back
    // along b.
    if (ra.GetAt(0)->x > ra.GetAt(ra.GetSize() - 1)->x)
        ReverseContour(&ra);
    if (rb.GetAt(0)->x > rb.GetAt(rb.GetSize() - 1)->x)
        ReverseContour(&rb);
    out->RemoveAll();
    for (int i = 0; i < ra.GetSize(); ++i)
        out->AddCopy(*ra.GetAt(i));
    const CPoint3D& aLast = *ra.GetAt(ra.GetSize() - 1);
    const CPoint3D& bLast = *rb.GetAt(rb.GetSize() - 1);
    const double gap =
        std::fabs(aLast.x - bLast.x) + std::fabs(aLast.y - bLast.y) + std::fabs(aLast.z - bLast.z);
    // A trailing edge the halves share is not repeated.
    const int start = gap < 1e-7 ? rb.GetSize() - 2 : rb.GetSize() - 1;
    // Two halves of 4 points with a shared end give 4 + 3 = 7 points. The first point of b is
    // kept, which closes the contour when both halves start at the same place.
    for (int i = start; i >= 0; --i)
        out->AddCopy(*rb.GetAt(i));
    return TRUE;
}

void ThinContourPair(CPointList3D* a, CPointList3D* b)
{
    const int m = std::min(a->GetSize(), b->GetSize());
    if (m < 30)
        return;
    for (CPointList3D* c : {a, b})
    {
        CPointList3D kept;
        // Keeps every third point and everything from index m - 1 on, so the end survives: 32
        // points leave 0, 3 up to 30, and 31, 12 in all. Lists of equal length stay equal.
        for (int i = 0; i < c->GetSize(); ++i)
            if (i >= m - 1 || i % 3 == 0)
                kept.AddCopy(*c->GetAt(i));
        c->RemoveAll();
        for (int i = 0; i < kept.GetSize(); ++i)
            c->AddCopy(*kept.GetAt(i));
    }
}

void ResampleContour(CPointList3D* contour, int k)
{
    if (k < 0 || k == contour->GetSize() || contour->GetSize() == 0)
        return;
    // Read before the list is cleared and given to every new point, so the contour has to lie at
    // one y. A k of 0 empties the contour.
    const double y = contour->GetAt(0)->y;
    std::vector<P2> points;
    for (int i = 0; i < contour->GetSize(); ++i)
        points.push_back({contour->GetAt(i)->x, contour->GetAt(i)->z});
    contour->RemoveAll();
    for (const P2& p : EqualSpacing(points, k))
        contour->Add(p.u, y, p.v);
}

void MakeTiltTransforms(const CPoint3D& nose, double vertical, double plan, CTransform3D* restore,
                        CTransform3D* flatten)
{
    restore->SetIdentity();
    restore->RotateXAbout(-vertical, nose.x, nose.y, nose.z, false);
    restore->RotateZAbout(plan, nose.x, nose.y, nose.z, false);
    // The same turns with opposite signs in the opposite order, so flattening and then restoring
    // brings a point back.
    flatten->SetIdentity();
    flatten->RotateZAbout(-plan, nose.x, nose.y, nose.z, false);
    flatten->RotateXAbout(vertical, nose.x, nose.y, nose.z, false);
}

void ResampleContourTilted(CPointList3D* contour, int k, const CPoint3D& nose, double vertical, double plan)
{
    if (std::fabs(vertical) < 1e-7 && std::fabs(plan) < 1e-7)
    {
        ResampleContour(contour, k);
        return;
    }
    CTransform3D restore, flatten;
    MakeTiltTransforms(nose, vertical, plan, &restore, &flatten);
    // Resampling writes a single y, which would squash a tilted contour, hence the turn before it
    // and the turn back after.
    TransformContour(contour, flatten);
    ResampleContour(contour, k);
    TransformContour(contour, restore);
}

BOOL OffsetSectionContour(const CPointList3D& in, CPointList3D* out, double t, int k, CCadObject* outline)
{
    if (in.GetSize() < 3)
        return FALSE;
    // A NaN or negative t also ends here as a plain copy, and outline is not written.
    if (!(t >= 1e-7))
    {
        CopyContour(out, in);
        return TRUE;
    }
    const double y = in.GetAt(0)->y;
    CCadObject line;
    line.BeginPolylineSized(in.GetAt(0)->x, in.GetAt(0)->z, in.GetSize() + 1);
    std::vector<P2> points{{in.GetAt(0)->x, in.GetAt(0)->z}};
    for (int i = 1; i < in.GetSize(); ++i)
    {
        line.AppendPoint(in.GetAt(i)->x, in.GetAt(i)->z);
        points.push_back({in.GetAt(i)->x, in.GetAt(i)->z});
    }
    const P2 first = points.front(), last = points.back();
    // The region needs a closed line, for which one extra point was reserved above.
    if (first.u != last.u || first.v != last.v)
        line.AppendPoint(first.u, first.v);
    const double area = SignedArea(points);
    CCadObject region;
    if (!region.SetRegionFrom(line, FALSE, FALSE, FALSE))
        return FALSE;
    // Below 0.01 the contour is passed on without an offset, but outline still receives the
    // region.
    if (std::fabs(t) < 0.01)
    {
        if (outline)
            outline->Copy(region);
        CopyContour(out, in);
        return TRUE;
    }
    CGVKCurves inset;
    // The negative distance moves the outline inwards. An inset that vanishes or falls into
    // several curves is refused, with out still unchanged.
    if (!region.OffsetRegionExploded(&inset, -t, FALSE) || inset.GetSize() != 1)
        return FALSE;
    CCadObject* inner = inset.GetAt(0);
    std::vector<P2> v = VerticesOf(*inner);
    if (v.size() < 3)
        return FALSE;
    // The offset may run the other way round than the input; comparing the signs of the areas
    // restores the direction, which point pairing in a loft depends on.
    if ((SignedArea(v) < 0) != (area < 0))
    {
        inner->Reverse();
        v = VerticesOf(*inner);
    }
    if (outline)
        outline->Copy(*inner);
    // With k of 0 or less the inset keeps its own number of points.
    if (k > 0 && k != static_cast<int>(v.size()))
        v = EqualSpacing(v, k);
    out->RemoveAll();
    for (const P2& p : v)
        out->Add(p.u, y, p.v);
    return TRUE;
}

BOOL OffsetContourTilted(const CPointList3D& in, CPointList3D* out, double t, const CPoint3D& nose,
                         double vertical, double plan, int k, CCadObject* outline)
{
    if (in.GetSize() < 3)
        return FALSE;
    if (t < 1e-7)
    {
        CopyContour(out, in);
        return TRUE;
    }
    if (std::fabs(vertical) < 1e-7 && std::fabs(plan) < 1e-7)
        return OffsetSectionContour(in, out, t, k, outline);
    CTransform3D restore, flatten;
    MakeTiltTransforms(nose, vertical, plan, &restore, &flatten);
    CPointList3D flat;
    flat.Copy(in);
    TransformContour(&flat, flatten);
    // The outline, when asked for, stays in the flattened position; just the contour is turned
    // back.
    if (!OffsetSectionContour(flat, out, t, k, outline))
        return FALSE;
    TransformContour(out, restore);
    return TRUE;
}
