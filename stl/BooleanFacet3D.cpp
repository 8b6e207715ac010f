/*
 * Collects the segments that lie on one facet and links them into closed contours. Boundary, cut
 * and chain segments are each kept as two parallel lists, where the same index gives the start and
 * the end. PrepareChains copies the boundary and the cuts into the chain, and TraceContours then
 * uses the chain up while the other two stay as they were. Cuts must therefore be added and tidied
 * before PrepareChains. The facet list at the end owns its facets and caches their common box.
 */
#include "stl/BooleanFacet3D.h"

#include "stl/ContourList3D.h"

namespace
{
constexpr double kSame = 1e-7;
constexpr double kClosed = 1e-9;

bool Near(const CPoint3D& a, const CPoint3D& b, double t)
{
    return a.Distance(b) < t;
}

// Either output may be null. Nothing is written unless both ends exist.
int CopySegment(const CPointList3D& starts, const CPointList3D& ends, int index, CPoint3D* p, CPoint3D* q)
{
    const CPoint3D* s = starts.GetAt(index);
    const CPoint3D* e = ends.GetAt(index);
    if (!s || !e)
        return 0;
    if (p)
        *p = *s;
    if (q)
        *q = *e;
    return 1;
}
} // namespace

void CBooleanFacet3D::AddBoundarySegment(const CPoint3D& p, const CPoint3D& q)
{
    boundaryStarts.AddCopy(p);
    boundaryEnds.AddCopy(q);
}

int CBooleanFacet3D::GetBoundarySegment(int index, CPoint3D* p, CPoint3D* q) const
{
    return CopySegment(boundaryStarts, boundaryEnds, index, p, q);
}

// Keeps only cuts that can divide the facet: a repeat in the same direction, a segment between two
// corners and one lying along an edge are dropped. The parameter p hides the member of that name,
// hence this->p for the corners.
void CBooleanFacet3D::AddCutSegment(const CPoint3D& p, const CPoint3D& q, int bothDirections)
{
    for (int i = 0; i < CutSegmentCount(); ++i)
        if (*cutStarts.GetAt(i) == p && *cutEnds.GetAt(i) == q)
            return;
    const auto isCorner = [this](const CPoint3D& x)
    { return x == this->p[0] || x == this->p[1] || x == this->p[2]; };
    if (isCorner(p) && isCorner(q))
        return;
    bool pointOnEdge = false;
    for (int e = 0; e < 3; ++e)
    {
        const CPoint3D& a = this->p[e];
        const CPoint3D& b = this->p[(e + 1) % 3];
        if (IsPointOnSegment(p, a, b) && IsPointOnSegment(q, a, b))
        {
            if (p != q)
                return;
            // A zero-length cut on an edge is kept as a point, but stored once even when both
            // directions are asked for.
            pointOnEdge = true;
            break;
        }
    }
    cutStarts.AddCopy(p);
    cutEnds.AddCopy(q);
    // Tracing follows a segment only from start to end and uses it once, so a cut that borders a
    // contour on each side has to be present in both directions.
    if (bothDirections && !pointOnEdge)
    {
        cutStarts.AddCopy(q);
        cutEnds.AddCopy(p);
    }
}

// A lone point is stored as a segment of zero length, unless it is a corner or already an end of
// some cut.
void CBooleanFacet3D::AddCutPoint(const CPoint3D& point)
{
    for (int i = 0; i < CutSegmentCount(); ++i)
        if (*cutStarts.GetAt(i) == point || *cutEnds.GetAt(i) == point)
            return;
    if (point == p[0] || point == p[1] || point == p[2])
        return;
    cutStarts.AddCopy(point);
    cutEnds.AddCopy(point);
}

int CBooleanFacet3D::GetCutSegment(int index, CPoint3D* p, CPoint3D* q) const
{
    return CopySegment(cutStarts, cutEnds, index, p, q);
}

void CBooleanFacet3D::DeleteCutSegment(int index)
{
    if (index < 0 || index >= CutSegmentCount())
        return;
    cutStarts.DeleteAt(index);
    cutEnds.DeleteAt(index);
}

void CBooleanFacet3D::RemoveRedundantCutPoints()
{
    // Runs backwards because a deletion shifts the later indices. Of two equal points at 0 and 1,
    // the one at 1 goes and the one at 0, now without a match, stays.
    for (int i = CutSegmentCount() - 1; i >= 0; --i)
    {
        const CPoint3D point = *cutStarts.GetAt(i);
        if (point != *cutEnds.GetAt(i))
            continue;
        for (int j = 0; j < CutSegmentCount(); ++j)
            if (j != i && (point == *cutStarts.GetAt(j) || point == *cutEnds.GetAt(j)))
            {
                DeleteCutSegment(i);
                break;
            }
    }
}

void CBooleanFacet3D::RemoveCutPoints()
{
    for (int i = CutSegmentCount() - 1; i >= 0; --i)
        if (*cutStarts.GetAt(i) == *cutEnds.GetAt(i))
            DeleteCutSegment(i);
}

// Tag 1 marks boundary, 0 a cut. The boundary goes in first, which TraceContours relies on when
// boundaryFirst is set. The segments are appended to whatever the chain still holds.
void CBooleanFacet3D::PrepareChains()
{
    for (int i = 0; i < BoundarySegmentCount(); ++i)
    {
        chainStarts.AddCopy(*boundaryStarts.GetAt(i));
        chainEnds.AddCopy(*boundaryEnds.GetAt(i));
        chainTags.Add(1);
    }
    for (int i = 0; i < CutSegmentCount(); ++i)
    {
        chainStarts.AddCopy(*cutStarts.GetAt(i));
        chainEnds.AddCopy(*cutEnds.GetAt(i));
        chainTags.Add(0);
    }
}

int CBooleanFacet3D::GetChainSegment(int index, CPoint3D* p, CPoint3D* q, DWORD* tag) const
{
    if (!CopySegment(chainStarts, chainEnds, index, p, q) || index >= chainTags.GetSize())
        return 0;
    if (tag)
        *tag = chainTags.GetAt(index);
    return 1;
}

void CBooleanFacet3D::DeleteChainSegment(int index)
{
    if (index < 0 || index >= ChainSegmentCount())
        return;
    chainStarts.DeleteAt(index);
    chainEnds.DeleteAt(index);
    if (index < chainTags.GetSize())
        chainTags.RemoveAt(index);
}

// Starts each contour with the first chain segment and extends it until it closes or finds no
// continuation. Segments are removed as they are used, also those of discarded contours, so the
// outer loop ends. Returns the number of contours kept.
int CBooleanFacet3D::TraceContours(CContourList3D* list, int boundaryFirst)
{
    if (!list)
        return 0;
    const CPoint3D n = GetNormal();
    int added = 0;
    while (ChainSegmentCount() > 0)
    {
        CPoint3D p, q;
        DWORD tag = 0;
        GetChainSegment(0, &p, &q, &tag);
        // Boundary segments precede the cuts, so a cut at the head means that none are left; the
        // remaining cuts stay in the chain.
        if (boundaryFirst && tag == 0)
            break;
        CContour3D* contour = list->AddNew();
        contour->AddCopy(p);
        contour->AddCopy(q);
        DeleteChainSegment(0);
        for (;;)
        {
            const int count = contour->GetSize();
            const CPoint3D last = *contour->GetAt(count - 1);
            const CPoint3D before = *contour->GetAt(count - 2);
            int chosen = -1;
            double best = 1000.0;
            for (int i = 0; i < ChainSegmentCount(); ++i)
            {
                const CPoint3D& s = *chainStarts.GetAt(i);
                const CPoint3D& e = *chainEnds.GetAt(i);
                // Turning straight back is barred from three points on. With two it is allowed, so
                // A-B, B-A can close as A, B, A and be discarded below.
                if (!Near(s, last, kSame) || (count >= 3 && Near(e, before, kSame)))
                    continue;
                // The sharpest turn to the left, the first on ties.
                const double turn = TurnAngle(before, last, s, e, n);
                if (turn < best)
                {
                    best = turn;
                    chosen = i;
                }
            }
            if (chosen < 0)
            {
                // A dead end: the contour goes.
                list->RemoveLast();
                break;
            }
            contour->AddCopy(*chainEnds.GetAt(chosen));
            DeleteChainSegment(chosen);
            if (Near(*contour->GetAt(contour->GetSize() - 1), *contour->GetAt(0), kClosed))
            {
                // The closing point repeats the first, so a triangle has 4 points; 3 or fewer
                // enclose no area.
                if (contour->GetSize() <= 3)
                    list->RemoveLast();
                else
                    ++added;
                break;
            }
        }
    }
    return added;
}

// The list keeps ownership. The pointer survives later additions, since the vector holds pointers,
// and ends with DeleteAt or RemoveAll.
CBooleanFacet3D* CBooleanFacetList3D::AddNew()
{
    bounds.SetNull();
    m_items.push_back(std::make_unique<CBooleanFacet3D>());
    return m_items.back().get();
}

void CBooleanFacetList3D::DeleteAt(int index)
{
    if (index < 0 || index >= GetSize())
        return;
    bounds.SetNull();
    m_items.erase(m_items.begin() + index);
}

void CBooleanFacetList3D::RemoveAll()
{
    bounds.SetNull();
    m_items.clear();
}

// Recomputes only while the box is null, which is why adding and deleting reset it. Changing a
// facet through its pointer does not, so fill new facets before asking. An empty list gives a null
// box.
void CBooleanFacetList3D::GetBounds(CBox3D* out)
{
    if (bounds.IsNull())
    {
        bool first = true;
        for (const auto& f : m_items)
        {
            CBox3D b;
            f->GetBounds(&b);
            if (first)
                bounds = b;
            else
                bounds.Union(bounds, b);
            first = false;
        }
    }
    if (out)
        *out = bounds;
}
