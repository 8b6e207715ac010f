// The flat development of a sheeting strip between two neighbouring formers.
#include "core/Finite.h"
#include "project/Ordinata.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/RectD.h"

#include <cmath>
#include <exception>
#include <numbers>

namespace
{
// Pi / 4, or 45 degrees: within this bound either side of zero, PlaceTriangleVertex takes a
// direction as running mainly along +x.
constexpr double kQuarterTurn = 0.785398163397448279;
constexpr double kProbeMargin = 10.0;

// The crossings of the edge with the vertical line through the axis, over the edge's
// extents and a margin.
void CrossingsWithAxis(CCadObject* edge, CVertexList* hits)
{
    CRectD e;
    edge->GetExtents(&e);
    // Max and min make the result independent of which way up the rectangle is stored. The margin
    // gives a level edge, whose extents have no height, a probe of length 20; an edge from y = -5
    // to 20 gets one from 30 to -15.
    const double top = std::max(e.top, e.bottom) + kProbeMargin;
    const double bottom = std::min(e.top, e.bottom) - kProbeMargin;
    // Leaving hits empty reads as no crossing in DivideFromAxis, which then gives up.
    if (!Finite(top) || !Finite(bottom))
        return;
    CCadObject probe;
    probe.SetLine(MakeVertex(0.0, top), MakeVertex(0.0, bottom), CAD_OBJ_LINE);
    edge->Intersect(&probe, hits, FALSE);
}

// A copy whose own curve is a line or a polyline, so that reversal and trims act on the
// drawn geometry.
bool PlainCopy(CCadObject* edge, CCadObject* copy)
{
    copy->Copy(*edge);
    if (copy->type == CAD_OBJ_LINE || copy->type == CAD_OBJ_POLYLINE)
        return copy->curve != nullptr;
    // Other kinds are converted, and the result counts only if it is a polyline that has a curve.
    return copy->ConvertToPolyline() && copy->type == CAD_OBJ_POLYLINE && copy->curve;
}
} // namespace

// Cuts Shape with a level line at y and appends (0, 0) and (0, w), so the half width w travels as
// the y of the second vertex. When the line misses the shape, it returns 0 and adds nothing.
int COrdinata::AddHalfWidthAtY(CVertexList* out, double y) const
{
    if (!out || Shape.type < 1 || !Finite(y))
        return 0;
    try
    {
        // The sum plus 10 exceeds either half width: 30 and 40 give a line from -80 to 80.
        const double f = HalfWidthUpperMM + HalfWidthLowerMM + 10.0;
        if (!Finite(f))
            return 0;
        CCadObject line;
        line.SetLine(MakeVertex(-f, y), MakeVertex(f, y), CAD_OBJ_LINE);
        CCadObject shape;
        shape.Copy(Shape);
        CVertexList hits;
        shape.Intersect(&line, &hits, FALSE);
        if (hits.GetSize() == 0)
            return 0;
        hits.SortByX(TRUE);
        const double w = hits.GetLast()->x;
        out->AddVertex(0.0, 0.0, 1);
        out->AddVertex(0.0, w, 1);
        return 1;
    }
    catch (const std::exception&)
    {
        return 0;
    }
}

// Divides only the part of the edge that runs from the axis towards larger x, so that DevelopStrip
// can pair the points of two edges by index, starting at the axis.
int COrdinata::DivideFromAxis(CVertexList* out, CCadObject* edge, int count) const
{
    if (!out || !edge)
        return 0;
    try
    {
        // A point has nothing to reverse or trim, so it is divided as it stands and needs no
        // crossing.
        if (edge->type == CAD_OBJ_POINT)
        {
            edge->Divide(out, count);
            return 1;
        }
        CVertexList hits;
        CrossingsWithAxis(edge, &hits);
        if (hits.GetSize() == 0)
            return 0;
        const VERTEX crossing = *hits.GetAt(0);
        GeoPoint s, t;
        if (!edge->GetEndPoint(0, &s) || !edge->GetEndPoint(1, &t))
            return 0;
        CCadObject copy;
        if (!PlainCopy(edge, &copy))
            return 0;
        // The copy must run from left to right, so that cutting off its start drops the side left
        // of the axis: an edge from x = 40 to -40 is turned round and trimmed to 0 .. 40.
        if (t.x < s.x)
            copy.Reverse();
        int segment = 0;
        double parameter = 0;
        // Located after the reversal, because segment and parameter refer to the copy's present
        // direction.
        if (!copy.GetPointOnCurve(crossing.x, crossing.y, &segment, &parameter, nullptr))
            return 0;
        if (!copy.TrimStartAtPoint(segment, parameter))
            return 0;
        return copy.Divide(out, count) > 0 ? 1 : 0;
    }
    catch (const std::exception&)
    {
        return 0;
    }
}

// Moves p to the next corner of the flat strip, where two circles meet: one about p with the
// edge's own step from a to next, one about q with the true length of the diagonal from b to next.
// On a 0 return p keeps its place.
int COrdinata::PlaceTriangleVertex(VERTEX* p, VERTEX q, const VERTEX* a, const VERTEX* b, const VERTEX* next,
                                   double depth)
{
    if (!p || !a || !b || !next)
        return 0;
    const double r1 = std::hypot(next->x - a->x, next->y - a->y);
    const double bn = std::hypot(b->x - next->x, b->y - next->y);
    // The diagonal joins two planes that lie depth apart: 5 in the plane and a depth of 12 give
    // 13. The sign of depth drops out here and matters only for the direction below.
    const double r2 = std::sqrt(bn * bn + depth * depth);
    // Circles of no size or not of this world meet nowhere.
    if (!Finite(*p) || !Finite(q) || !Finite(r1) || !Finite(r2) || !(r1 > 0) || !(r2 > 0))
        return 0;
    try
    {
        CCadObject c1, c2;
        c1.SetCircle({p->x, p->y}, r1);
        c2.SetCircle({q.x, q.y}, r2);
        CVertexList hits;
        c1.Intersect(&c2, &hits, FALSE);
        if (hits.GetSize() == 0)
            return 0;
        // DevelopStrip swaps the points and negates the depth for its second call, so with a
        // nonzero depth both calls get the same direction, from the old first-edge point to the
        // old second-edge point.
        const double vx = depth > 0 ? q.x - p->x : p->x - q.x;
        const double vy = depth > 0 ? q.y - p->y : p->y - q.y;
        double angle = std::atan2(vy, vx);
        WrapIntoRange(&angle, -std::numbers::pi, std::numbers::pi);
        // The solution on the left of v keeps the strip on one side.
        if (angle > -kQuarterTurn && angle < kQuarterTurn)
            hits.SortByY(TRUE);
        else
            hits.SortByX(angle <= 0 ? TRUE : FALSE);
        // With p at (0, 0) and q at (100, 0) the angle is 0 and the upper hit is taken.
        const VERTEX* last = hits.GetLast();
        p->x = last->x;
        p->y = last->y;
        return 1;
    }
    catch (const std::exception&)
    {
        return 0;
    }
}

// Unrolls the strip triangle by triangle from a start line on y = 0. A result of 1 with empty
// lists means there is nothing to cut, while 0 means the development failed.
int COrdinata::DevelopStrip(CVertexList* edge1Out, CVertexList* edge2Out, CCadObject* edge1,
                            CCadObject* edge2, double dx, double dy, int count) const
{
    if (!edge1Out || !edge2Out || !edge1 || !edge2 || edge1->type == CAD_OBJ_EMPTY ||
        edge2->type == CAD_OBJ_EMPTY)
        return 0;
    edge1Out->RemoveAll();
    edge2Out->RemoveAll();
    try
    {
        CVertexList a, b;
        if (!DivideFromAxis(&a, edge1, count) || !DivideFromAxis(&b, edge2, count))
            return 0;
        // Points are paired by index, so both edges need equally many, and at least three.
        const INT_PTR k = a.GetSize();
        if (k != b.GetSize() || k <= 2)
            return 0;
        const double l = std::sqrt(dx * dx + dy * dy);
        const double x0 = PosMM;
        if (!Finite(l) || !Finite(x0))
            return 0;
        // The start line has length l, 50 for dx = 30 and dy = 40. Each output edge is shifted to
        // its own origin, so both begin at (0, 0) and l itself is not in the lists.
        VERTEX p = MakeVertex(x0, 0.0);
        VERTEX q = MakeVertex(x0 + l, 0.0);
        edge1Out->AddVertex(p.x - x0, p.y, 1);
        edge2Out->AddVertex(q.x - x0 - l, q.y, 1);
        const double tolerance = g_Opzioni.m_dTollUnits;
        for (INT_PTR i = 0; i + 1 < k; ++i)
        {
            // The second diagonal is measured from a[i], which is the old p; after the first call
            // p already stands for a[i + 1].
            const VERTEX kept = p;
            const int placedP = PlaceTriangleVertex(&p, q, a[i], b[i], a[i + 1], dx);
            const int placedQ = PlaceTriangleVertex(&q, kept, b[i], a[i], b[i + 1], -dx);
            // A failed placement leaves a point on the start line: it is no fold.
            if (!placedP || !placedQ)
            {
                edge1Out->RemoveAll();
                edge2Out->RemoveAll();
                return 0;
            }
            if (p.y < tolerance || q.y < tolerance)
            {
                // Folded back over the start line: nothing to cut.
                edge1Out->RemoveAll();
                edge2Out->RemoveAll();
                return 1;
            }
            edge1Out->AddVertex(p.x - x0, p.y, 1);
            edge2Out->AddVertex(q.x - x0 - l, q.y, 1);
        }
        return 1;
    }
    catch (const std::exception&)
    {
        edge1Out->RemoveAll();
        edge2Out->RemoveAll();
        return 0;
    }
}
