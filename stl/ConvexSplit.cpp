// The own triangulation: a contour is cut at its reflex corners into pieces whose
// centroid sees every edge from the inner side, and each piece is fanned from it.
#include "stl/ContourList3D.h"
#include "stl/FacetList3D.h"
#include "stl/Intersect3D.h"

namespace
{
// A facet with coincident corners is taken back at once, so a successful fan may add fewer facets
// than the contour has edges.
void AddFacet(CFacetList3D* out, const CPoint3D& a, const CPoint3D& b, const CPoint3D& c)
{
    CFacet3D* f = out->AddNew();
    f->p[0] = a;
    f->p[1] = b;
    f->p[2] = c;
    if (f->HasCoincidentVertices())
        out->DeleteAt(out->GetSize() - 1);
}

// The unit vector of a x b, and whether it is long enough to have a direction.
CPoint3D UnitCross(const CPoint3D& a, const CPoint3D& b, bool* valid)
{
    CPoint3D m;
    CrossProduct(m, a, b);
    Normalize(m);
    *valid = VectorLength(m) >= 1e-7;
    return m;
}
} // namespace

int CContour3D::FanTriangulate(CFacetList3D* out, int checkConvexity)
{
    const int n = GetSize();
    if (n < 3)
        return 0;
    // A closed triangle has four points and needs neither centroid nor convexity check.
    if (n <= 4)
    {
        AddFacet(out, *GetAt(0), *GetAt(1), *GetAt(2));
        return 1;
    }
    CPoint3D c;
    GetCentroid(&c);
    if (checkConvexity)
    {
        CPoint3D normal;
        if (!GetNormal(&normal))
            return 0;
        // All edges are checked before the first facet is added, so a refusal leaves out
        // untouched.
        for (int i = 0; i + 1 < n; ++i)
        {
            bool valid = false;
            const CPoint3D m = UnitCross(*GetAt(i + 1) - *GetAt(i), c - *GetAt(i + 1), &valid);
            // Unit normals in one plane are either equal, distance 0, or opposite, distance 2; 0.5
            // separates them with room for rounding. A centroid in line with the edge gives no
            // valid cross product and fails too.
            if (!valid || VectorLength(normal - m) > 0.5)
                return 0;
        }
    }
    for (int i = 0; i + 1 < n; ++i)
        AddFacet(out, *GetAt(i), *GetAt(i + 1), c);
    return 1;
}

int CContour3D::TriangulateByConvexSplit(CFacetList3D* out)
{
    CContourList3D pieces;
    pieces.AddCopy(*this);
    if (!pieces.SplitConvex(out))
    {
        // This also removes facets that out held before the call.
        out->RemoveAll();
        return 0;
    }
    // SplitConvex leaves behind pieces that have no reflex corner but failed the check; they are
    // fanned here without it.
    for (const auto& piece : pieces)
        piece->FanTriangulate(out, 0);
    return 1;
}

// Works through the list as a queue: a fanned contour is deleted, a cut one is replaced by two
// pieces at the end, and index b then points at the next one. On failure the list and out stay
// partly processed.
int CContourList3D::SplitConvex(CFacetList3D* out)
{
    if (m_items.empty())
        return 1;
    // Limits the rotations below, for the whole list together; cuts do not count.
    const int budget = m_items.front()->GetSize();
    int retries = 0;
    for (int b = 0; b < GetSize();)
    {
        CContour3D* k = GetAt(b);
        k->Close();
        if (k->FanTriangulate(out, 1))
        {
            DeleteAt(b);
            continue;
        }
        CPoint3D n;
        if (!k->GetNormal(&n))
            return 0;
        const int count = k->GetSize();
        // The first reflex corner; the neighbour after the last point is point 1.
        int r = -1;
        for (int j = 1; j <= count - 1 && r < 0; ++j)
        {
            const CPoint3D& next = j + 1 < count ? *k->GetAt(j + 1) : *k->GetAt(1);
            bool valid = false;
            const CPoint3D m = UnitCross(*k->GetAt(j) - *k->GetAt(j - 1), next - *k->GetAt(j), &valid);
            // At a reflex corner the edges turn against the contour's normal. Collinear corners
            // have no valid cross product and are passed over.
            if (valid && VectorLength(n - m) > 0.5)
                r = j;
        }
        if (r < 0)
        {
            ++b;
            continue;
        }
        // The closed copy starting at the reflex corner R, then its successor S.
        std::vector<CPoint3D> q;
        for (int i = r; i < count; ++i)
            q.push_back(*k->GetAt(i));
        // Starts at 1 because the last point already stands for point 0. With six points and r = 2
        // the order is 2, 3, 4, 5, 1, 2.
        for (int i = 1; i <= r; ++i)
            q.push_back(*k->GetAt(i));
        const int qn = static_cast<int>(q.size());
        const CPoint3D& rp = q[0];
        const CPoint3D& sp = q[1];
        // Pi less half a degree.
        double best = 3.132866007329821;
        int chosen = -1;
        for (int kk = 2; kk <= qn - 1; ++kk)
        {
            const CPoint3D& qk = q[static_cast<size_t>(kk)];
            bool valid = false;
            const CPoint3D m = UnitCross(sp - rp, qk - sp, &valid);
            // The candidate must lie on the inner side of the line from R through S. The closing
            // copy of R drops out here, as its cross product is zero.
            if (!valid || !(VectorLength(n - m) < 0.5))
                continue;
            const double a = TurnAngle(rp, sp, sp, qk, n);
            if (!(a < best))
                continue;
            bool crosses = false;
            // Edges meeting the cut at its ends are left out, as they always touch it. With qn = 7
            // and kk = 3 just the edge from 4 to 5 is tested.
            for (int i = kk + 1; i <= qn - 3 && !crosses; ++i)
            {
                CPoint3D x1, x2;
                crosses = SegmentIntersect(rp, qk, q[static_cast<size_t>(i)], q[static_cast<size_t>(i + 1)],
                                           &x1, &x2) != 0;
            }
            if (!crosses)
            {
                best = a;
                chosen = kk;
            }
        }
        if (chosen >= 0)
        {
            CContour3D* first = AddNew();
            // Both pieces contain the cut from R to the chosen point. With qn = 7 and chosen = 3
            // each gets four points plus the closing one.
            for (int i = 0; i <= chosen; ++i)
                first->AddCopy(q[static_cast<size_t>(i)]);
            first->Close();
            CContour3D* second = AddNew();
            for (int i = chosen; i < qn; ++i)
                second->AddCopy(q[static_cast<size_t>(i)]);
            second->Close();
            // Three points or fewer, closing point included, enclose nothing, so the split gives
            // up.
            if (first->GetSize() <= 3 || second->GetSize() <= 3)
                return 0;
            DeleteAt(b);
            continue;
        }
        // No cut was found from R. The contour is queued again starting at R, so the next search
        // begins behind it and reaches R last.
        CContour3D* rotated = AddNew();
        for (const CPoint3D& p : q)
            rotated->AddCopy(p);
        DeleteAt(b);
        if (++retries > budget)
            return 0;
    }
    return 1;
}
