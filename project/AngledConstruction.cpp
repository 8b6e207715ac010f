// The outline of an angled former: where its plane cuts the ruled surface through the
// dense formers' inner sections.
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "project/FormerCutTools.h"
#include "project/OrdinataAngled.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>
#include <vector>

namespace
{
// Point j of one section is joined to point j of the next, so every section used must have exactly
// this many points.
constexpr int kSectionPoints = 100;

VERTEX Vx(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    v.flag = 1;
    return v;
}

// The first and the last entity of the container that has a curve.
CCadObject* EndCurve(const CGVKCurves& c, bool last)
{
    CCadObject* found = nullptr;
    for (CCadObject* o : c)
    {
        if (o->IsErased() || o->type == CAD_OBJ_POINT || !o->GetGeometry(0))
            continue;
        found = o;
        if (!last)
            break;
    }
    return found;
}

void Empty(CGVKCurves* c)
{
    while (c->GetSize() > 0)
        c->RemoveLast();
}

// Accepts a null curve, so the result of EndCurve can be passed straight in. Index 0 is used for
// the nose end and 1 for the tail end.
bool EndPointOf(CCadObject* o, int which, GeoPoint* out)
{
    return o && o->GetEndPoint(which, out) && std::isfinite(out->x) && std::isfinite(out->y);
}
} // namespace

// The cutting plane seen from the side: a line through (PosMM, 0), turned by Angolo from the
// vertical. At angle 0 it runs from (PosMM, r) to (PosMM, -r). The length r is taken from twice
// the project's length plus height, so that the line reaches past the side outline.
void COrdinataAngled::MakeSideLine(const CProgetto& project, CCadObject& out) const
{
    const double r = 2 * (project.LunghezzaMM + project.AltezzaApproxMM);
    const double a = Angolo;
    out.SetLine(Vx(PosMM + r * std::cos(a + std::numbers::pi / 2), r * std::sin(a + std::numbers::pi / 2)),
                Vx(PosMM + r * std::cos(a - std::numbers::pi / 2), r * std::sin(a - std::numbers::pi / 2)),
                CAD_OBJ_LINE);
}

// Crosses the plane's side line with the upper and lower side curves and with the lines closing
// nose and tail, then keeps the lowest and highest crossing. On failure both ends stay on the axis
// at PosMM.
BOOL COrdinataAngled::ComputeEndPoints(CProgetto& project)
{
    UpdatePosMM(project);
    TopEnd = BottomEnd = Vx(PosMM, 0);
    if (project.SideUpperCurves.GetSize() == 0 || project.SideLowerCurves.GetSize() == 0)
        return FALSE;
    // A tilt that is not a number, or a plane along the axis, has no side line.
    if (!std::isfinite(Angolo) || !std::isfinite(PosMM) || std::fabs(std::cos(Angolo)) <= 1e-7)
        return FALSE;
    CCadObject side;
    MakeSideLine(project, side);
    CVertexList crossings;
    for (CGVKCurves* c : {&project.SideUpperCurves, &project.SideLowerCurves})
        for (CCadObject* o : *c)
            if (!o->IsErased() && o->type != CAD_OBJ_POINT && o->GetGeometry(0))
                o->Intersect(&side, &crossings, FALSE);
    GeoPoint noseUp, noseDown, tailUp, tailDown;
    if (!EndPointOf(EndCurve(project.SideUpperCurves, false), 0, &noseUp) ||
        !EndPointOf(EndCurve(project.SideLowerCurves, false), 0, &noseDown) ||
        !EndPointOf(EndCurve(project.SideUpperCurves, true), 1, &tailUp) ||
        !EndPointOf(EndCurve(project.SideLowerCurves, true), 1, &tailDown))
        return FALSE;
    // A pointed end has no closing line; a line of no length gives false crossings.
    const auto closeEnd = [&](const GeoPoint& up, const GeoPoint& down)
    {
        if (std::hypot(up.x - down.x, up.y - down.y) <= 1e-9)
            return;
        CCadObject line;
        line.SetLine(Vx(up.x, up.y), Vx(down.x, down.y), CAD_OBJ_LINE);
        line.Intersect(&side, &crossings, FALSE);
    };
    // The side curves leave the nose and tail open, and a tilted plane can pass out through either
    // end, so those closing lines count as crossings too.
    closeEnd(noseUp, noseDown);
    closeEnd(tailUp, tailDown);
    if (crossings.GetSize() <= 1)
        return FALSE;
    // Curves may be crossed more than twice; only the extremes matter here. Fewer than two
    // crossings give no height.
    crossings.SortByY(TRUE);
    BottomEnd = *crossings.GetAt(0);
    TopEnd = *crossings.GetAt(crossings.GetSize() - 1);
    return TRUE;
}

// Solves for the fraction t along a to b where the plane is met; both ends count as hits. With
// normal (0, 0, 1), the plane at z = 50 and a segment from z = 40 to 60, t = 10 / 20 = 0.5. A
// segment parallel to the plane is refused, and the negated tests also reject NaN.
BOOL COrdinataAngled::IntersectSegmentWithPlane(CPoint3D* out, const CPoint3D& a, const CPoint3D& b) const
{
    const CPoint3D d = b - a, w = a - PlanePoint;
    const auto dot = [](const CPoint3D& u, const CPoint3D& v) { return u.x * v.x + u.y * v.y + u.z * v.z; };
    const double nd = dot(PlaneNormal, d);
    if (!(std::fabs(nd) >= 1e-7))
        return FALSE;
    const double t = -dot(PlaneNormal, w) / nd;
    if (!(t >= 0 && t <= 1))
        return FALSE;
    if (out)
        *out = CPoint3D(a.x + t * d.x, a.y + t * d.y, a.z + t * d.z);
    return TRUE;
}

// Finds the end points, picks the dense formers they span, intersects the lines between matching
// section points with the plane, and turns the hits into closed, mirrored regions in
// CurvesFormerCuts. Those regions are then cut where the formers cross. An exception empties the
// loft points and the cuts.
BOOL COrdinataAngled::Create(CProgetto& project)
{
    LoftPoints.RemoveAll();
    Empty(&CurvesFormerCuts);
    HorizontalSplitMarks.RemoveAll();
    VerticalSplitMarks.RemoveAll();
    try
    {
        if (!ComputeEndPoints(project))
            return FALSE;
        COrdinate& dense = project.DenseFormers;
        const int count = dense.GetSize();
        if (count == 0)
            return FALSE;
        const double xmin = std::min(TopEnd.x, BottomEnd.x);
        const double xmax = std::max(TopEnd.x, BottomEnd.x);

        // Picks the last station at or before xmin and the first at or after xmax. With stations
        // 0, 10, 20, 30 and a span of 12 to 18, first is 1 and last is 2. This relies on the
        // stations rising with the index.
        int first = 0, last = 0;
        bool lastFound = false;
        for (int i = 0; i < count; ++i)
        {
            if (dense.GetAt(i)->InnerSection.GetSize() != kSectionPoints)
                return FALSE;
            const double z = dense.GetPlacementX(i);
            if (z < xmin + 1e-7)
                first = i;
            if (z > xmax - 1e-7)
            {
                last = i;
                lastFound = true;
                break;
            }
        }
        last = std::min(last, count - 1);
        // End points on a dense former's station: the range still holds the segment
        // beside that former.
        if (lastFound && last == first)
        {
            if (last + 1 < count)
            {
                // The loop above stopped at the former before this one, so this section has not
                // been checked yet.
                if (dense.GetAt(last + 1)->InnerSection.GetSize() != kSectionPoints)
                    return FALSE;
                ++last;
            }
            else if (first > 0)
                --first;
        }

        const double a = Angolo;
        // Here x is width, y is height and z runs along the length. The normal has no x part, so
        // the plane tilts about the width axis and matches the line from MakeSideLine.
        PlanePoint = CPoint3D(0, 0, PosMM);
        PlaneNormal = CPoint3D(0, std::sin(a), std::cos(a));

        // Index in LoftPoints where each pass begins: a ring never runs on into the next.
        std::vector<int> passStarts;
        // Each pass adds one entry per section point, taking the first segment that is hit. If the
        // farthest hit lies strictly inside the range, another pass looks for more crossings
        // beyond it: with first 1, last 6 and a farthest hit at 3, the next pass starts at 4.
        // Since first rises every time, the loop ends.
        for (;;)
        {
            passStarts.push_back(LoftPoints.GetSize());
            bool any = false;
            int max = -1;
            for (int j = 0; j < kSectionPoints; ++j)
            {
                bool hit = false;
                for (int o = first; o < last; ++o)
                {
                    const VERTEX* p = dense.GetAt(o)->InnerSection.GetAt(j);
                    const VERTEX* q = dense.GetAt(o + 1)->InnerSection.GetAt(j);
                    CPoint3D x;
                    // Negative x is clamped to the centre line, because only the right half is
                    // built here and the left half comes from mirroring.
                    if (IntersectSegmentWithPlane(
                            &x, CPoint3D(std::max(p->x, 0.0), p->y, dense.GetPlacementX(o)),
                            CPoint3D(std::max(q->x, 0.0), q->y, dense.GetPlacementX(o + 1))))
                    {
                        LoftPoints.AddFlagged(x.x, x.y, x.z, 1);
                        max = std::max(max, o);
                        hit = any = true;
                        break;
                    }
                }
                // The unflagged entry keeps the pass at full length and breaks the polyline at
                // this point.
                if (!hit)
                    LoftPoints.AddFlagged(0, 0, 0, 0);
            }
            if (!any || max <= first || max >= last - 1)
                break;
            first = max + 1;
        }

        // Runs of crossings become polylines, scaled from the cross-section plane into the tilted one.
        CGVKCurves runs;
        CCadObject* run = nullptr;
        for (int i = 0; i < LoftPoints.GetSize(); ++i)
        {
            const CPoint3D* p = LoftPoints.GetAt(i);
            if (std::find(passStarts.begin(), passStarts.end(), i) != passStarts.end())
                run = nullptr;
            if (p->flag == 0)
            {
                run = nullptr;
                continue;
            }
            if (!run)
            {
                run = runs.AddNew();
                run->BeginPolylineSized(p->x, p->y, LoftPoints.GetSize() + 1);
            }
            else
                run->AppendPoint(p->x, p->y);
        }
        runs.JoinCurves(1.0);
        // Only heights are stretched by k; widths are the same in both planes.
        const double k = GetInverseCos();
        for (CCadObject* r : runs)
        {
            CVertexList v;
            if (r->IsErased() || !r->GetPolylineVertices(&v, r->GetGeometry(0)) || v.GetSize() == 0)
                continue;
            // The right half, then its mirror image back up the left side.
            CCadObject outline;
            outline.BeginPolyline(v.GetAt(0)->x, v.GetAt(0)->y * k);
            for (INT_PTR i = 1; i < v.GetSize(); ++i)
                outline.AppendPoint(v.GetAt(i)->x, v.GetAt(i)->y * k);
            for (INT_PTR i = v.GetSize() - 1; i >= 0; --i)
                outline.AppendPoint(-v.GetAt(i)->x, v.GetAt(i)->y * k);
            outline.CloseOutline();
            outline.RemoveSelfLoops();
            if (!outline.IsClosed() || !formercuts::HasFiniteGeometry(&outline))
                continue;
            CCadObject* e = CurvesFormerCuts.AddNew();
            // Saved and put back after the region is set, so the entity keeps the id AddNew gave
            // it.
            const int id = e->id;
            if (!e->SetRegionFrom(outline, FALSE, FALSE, FALSE))
            {
                CurvesFormerCuts.RemoveLast();
                continue;
            }
            e->id = id;
        }
        CurvesFormerCuts.RecalcExtents(FALSE);
        // Needs the finished regions, since it measures and cuts them. If it fails it puts the
        // uncut regions back, so the outline is still usable by the caller.
        ApplyFormerCrossings(project, xmin, xmax);
        formercuts::Recolour(&CurvesFormerCuts);
        return TRUE;
    }
    catch (const std::exception&)
    {
        LoftPoints.RemoveAll();
        Empty(&CurvesFormerCuts);
        return FALSE;
    }
}
