// Fillets: the arc of a radius tangent to two curves, its tangent points and which ends meet
// it; the rounding of a corner between two straight segments of a segment chain.
#include "drawgeom/Fillet.h"
#include "drawgeom/KindTables.h"

#include "core/Segment.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectData.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoMemory.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace
{
// Finds the arc of a given radius that touches two curves by offsetting both to either side and
// intersecting the offsets, and uses it to round polyline corners. ComputeFillet puts the picks on
// the curves, finds the corner, decides which ends meet there and then works on copies, so neither
// entity is altered. Its results go out through pointers as they are found, so a FALSE answer can
// leave some of them written. FilletSegmentCorner feeds it two temporary lines and edits the path
// only after everything has succeeded.
constexpr double kPi = std::numbers::pi;

constexpr bool kCanFilletByKind[kCadObjectKindCount] = {
    false, // 0
    true,  // 1 Line
    false, // 2 Construction line
    false, // 3 Ray
    true,  // 4 Arc
    false, // 5 Circle
    true,  // 6 Polyline
    true,  // 7 Spline
    false, // 8 Ellipse
    true,  // 9 Elliptical arc
    false, // 10 Point
    false, // 11 Smart shape
    false, // 12 Region
    false, // 13 Text
    false, // 14 Text on a path
    false, // 15 Rich-text box
    false, // 16 Raster image
    false, // 17 Linear dimension
    false, // 18 Arc length
    false, // 19 Ordinate
    false, // 20 Angular
    false, // 21 Radial
    false, // 22 Tolerance frame
    false, // 23 Leader
    false, // 24
    false, // 25 Block insert
    false, // 26 Attribute
    false, // 27 External reference
    false, // 28 Print area
};

double Dist(GeoPoint a, GeoPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool Nearest(const CVertexList& list, GeoPoint m, GeoPoint* out)
{
    VERTEX v;
    // With no points in the list the answer is false and out is left as it was.
    if (list.GetSize() == 0 || !list.FindNearest(m.x, m.y, &v))
        return false;
    *out = {v.x, v.y};
    return true;
}

// Which end of c meets the corner k (1 its end, 0 its start).
int EndFlag(CCadObject& c, GeoPoint k, double pickParameter)
{
    GeoPoint s, e;
    c.GetEndPoint(0, &s);
    c.GetEndPoint(1, &e);
    if (Dist(s, k) < 1e-7)
        return 0;
    if (Dist(e, k) < 1e-7)
        return 1;
    // The corner is at neither end, so its place along the curve decides. If it is not on the
    // curve, the nearer end is taken, and a tie gives 1.
    int seg = 0;
    double t = 0;
    GeoPoint foot;
    if (!c.GetPointOnCurve(k.x, k.y, &seg, &t, &foot) || Dist(foot, k) >= 1e-7)
        return Dist(s, k) >= Dist(e, k) ? 1 : 0;
    // Segment number plus parameter gives one running position. A corner at 2.25 lies beyond a
    // pick at 1.5, so the curve's end side meets it and the answer is 1.
    return seg + t > pickParameter ? 1 : 0;
}

// The working copy of a curve: arcs fitted into a polyline, any other curve extended to k.
std::unique_ptr<CCadObject> WorkingCopy(CCadObject& c, GeoPoint k, int end)
{
    std::unique_ptr<CCadObject> d = c.Clone();
    // ExtendEndToPoint has no case for polylines, so they are not extended here; OffsetBothSides
    // extends their offsets instead.
    if (d->type == CAD_OBJ_POLYLINE)
        d->FitArcs(CadTolerance() * 0.5, nullptr, FALSE);
    else
        d->ExtendEndToPoint(k.x, k.y, end);
    return d;
}

void OffsetBothSides(CCadObject& d, double r, CGVKCurves* out)
{
    // The side on which the centre lies is not known yet, so both are made and the nearest
    // intersection is chosen later.
    d.Offset(out, r, FALSE);
    d.Offset(out, -r, FALSE);
    if (d.type != CAD_OBJ_POLYLINE)
        return;
    for (CCadObject* o : *out)
    {
        CCadObject extended;
        // Copy would bring in the id of the temporary entity, so the offset's own id is kept round
        // it.
        if (extended.SetExtendedCopy(o, -1))
        {
            const int id = o->id;
            o->Copy(extended);
            o->id = id;
        }
    }
}
} // namespace

// Every kind has its CanFillet answer.
bool HasFilletRow(int kind)
{
    return kind >= 0 && kind < kCadObjectKindCount;
}

BOOL CCadObject::CanFillet() const
{
    return type >= 0 && type < kCadObjectKindCount && kCanFilletByKind[type];
}

BOOL CCadObject::ComputeFillet(FILLET_PARAMS p)
{
    // Cleared before the first test, so that each early return leaves both marks at 0.
    if (p.found1)
        *p.found1 = 0;
    if (p.found2)
        *p.found2 = 0;
    CCadObject* c2 = p.other;
    GeoPoint s1, e1, s2, e2;
    if (!CanFillet() || !c2 || !GetEndPoint(0, &s1) || !GetEndPoint(1, &e1) || !c2->GetEndPoint(0, &s2) ||
        !c2->GetEndPoint(1, &e2))
        return FALSE;
    // A radius that is not a number would slip past the comparison with the tolerance further
    // down.
    if (!std::isfinite(p.radius))
        return FALSE;
    int seg1 = 0, seg2 = 0;
    double t1 = 0, t2 = 0;
    GeoPoint f1, f2;
    if (!GetPointOnCurve(p.pick1.x, p.pick1.y, &seg1, &t1, &f1) ||
        !c2->GetPointOnCurve(p.pick2.x, p.pick2.y, &seg2, &t2, &f2))
        return FALSE;
    p.pick1.x = f1.x, p.pick1.y = f1.y;
    p.pick2.x = f2.x, p.pick2.y = f2.y;
    // This point midway between the picks settles each choice that follows: the corner, the centre
    // and both tangent points are the candidates nearest to it.
    const GeoPoint m{(f1.x + f2.x) / 2, (f1.y + f2.y) / 2};

    CVertexList corners;
    c2->Intersect(this, &corners, TRUE);
    GeoPoint k;
    if (!Nearest(corners, m, &k))
        return FALSE;
    if (p.corner)
        *p.corner = VERTEX{k.x, k.y, 1, 0, 0};
    const int end1 = EndFlag(*this, k, seg1 + t1), end2 = EndFlag(*c2, k, seg2 + t2);
    if (p.end1)
        *p.end1 = end1;
    if (p.end2)
        *p.end2 = end2;
    auto put = [](VERTEX* out, GeoPoint q)
    {
        if (out)
            *out = VERTEX{q.x, q.y, 1, 0, 0};
    };
    // A radius below the tolerance, negative ones included, means a sharp corner: centre and
    // tangent points are all the corner itself. The answer is TRUE while found1 and found2 stay 0.
    if (p.radius < CadTolerance())
    {
        put(p.centre, k);
        put(p.tangent1, k);
        put(p.tangent2, k);
        return TRUE;
    }
    // The copies can be made only now, because extending needs the corner and the end that meets
    // it.
    std::unique_ptr<CCadObject> d1 = WorkingCopy(*this, k, end1), d2 = WorkingCopy(*c2, k, end2);
    CGVKCurves o1, o2;
    OffsetBothSides(*d1, p.radius, &o1);
    OffsetBothSides(*d2, p.radius, &o2);
    CVertexList centres;
    for (CCadObject* a : o1)
        for (CCadObject* b : o2)
        {
            CVertexList hits;
            a->Intersect(b, &hits, FALSE);
            for (INT_PTR i = 0; i < hits.GetSize(); ++i)
                centres.AddCopy(hits.GetAt(i));
        }
    // For lines along the two axes and radius 1 the candidates are (1, 1), (1, -1), (-1, 1) and
    // (-1, -1). Picks at (4, 0) and (0, 4) give the middle (2, 2), so (1, 1) wins.
    GeoPoint c;
    if (!Nearest(centres, m, &c))
        return FALSE;
    put(p.centre, c);
    CCadObject circle;
    // A circle of the exact radius would only touch the curves, and rounding could lose the
    // contact. The small addition makes it cross them.
    circle.SetCircle(c, p.radius + 1e-7);
    CVertexList h1, h2;
    circle.Intersect(d1.get(), &h1, FALSE);
    circle.Intersect(d2.get(), &h2, FALSE);
    GeoPoint q1, q2;
    if (!Nearest(h1, m, &q1) || !Nearest(h2, m, &q2))
        return FALSE;
    int seg = 0;
    double t = 0;
    GeoPoint foot;
    // The foot is sought on the working copy, since the tangent point may lie on the part added by
    // extending.
    if (!d1->GetPointOnCurve(q1.x, q1.y, &seg, &t, &foot))
        return FALSE;
    put(p.tangent1, foot);
    if (p.found1)
        *p.found1 = 1;
    if (!d2->GetPointOnCurve(q2.x, q2.y, &seg, &t, &foot))
        return FALSE;
    put(p.tangent2, foot);
    if (p.found2)
        *p.found2 = 1;
    return TRUE;
}

BOOL CCadObject::ExtendEndToPoint(double x, double y, int which)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return FALSE;
    const GeoPoint target{x, y};
    switch (type)
    {
    case CAD_OBJ_LINE:
    {
        GeoPoint s, e;
        if (!GetEndPoint(0, &s) || !GetEndPoint(1, &e))
            return FALSE;
        // A nonzero which moves the end point, zero the start point.
        const GeoPoint fixed = which ? s : e, moved = which ? e : s;
        const double len = Dist(fixed, moved), d = Dist(target, fixed);
        if (!(len > 0))
            return FALSE;
        // The line keeps its direction, and only the target's distance from the fixed end counts.
        // For a line from (0, 0) to (10, 0) and the target (12, 5) the distance is 13, so the end
        // goes to (13, 0).
        const GeoPoint to{fixed.x + d * (moved.x - fixed.x) / len, fixed.y + d * (moved.y - fixed.y) / len};
        SetLine(VERTEX{which ? fixed.x : to.x, which ? fixed.y : to.y, 1, 0, 0},
                VERTEX{which ? to.x : fixed.x, which ? to.y : fixed.y, 1, 0, 0}, CAD_OBJ_LINE);
        break;
    }
    case CAD_OBJ_ARC:
    {
        CSegment arc;
        if (!GetSegment(&arc, 0, TRUE) || !arc.isArc)
            return FALSE;
        const GeoPoint centre{arc.centerX, arc.centerY};
        const double l = Dist(target, centre);
        if (!(l > 0))
            return FALSE;
        // The target is brought onto the circle along the ray from the centre: with radius 5 about
        // the origin, (6, 8) becomes (3, 4). The centre itself gives no direction and was refused
        // above.
        const GeoPoint q{centre.x + arc.radius * (x - centre.x) / l,
                         centre.y + arc.radius * (y - centre.y) / l};
        const GeoPoint s = which ? GeoPoint{arc.startX, arc.startY} : q;
        const GeoPoint e = which ? q : GeoPoint{arc.endX, arc.endY};
        SetArcFromPointsDirected(s, centre, e, arc.sweep >= 0 ? 1 : -1);
        break;
    }
    case CAD_OBJ_ELLIPTICAL_ARC:
    {
        CCadEllipticalArcData* d = GetEllipticalArcData();
        GeoPoint centre;
        double axes[3] = {0, 0, 0};
        if (!d || !GeoConicGetEllipse(curve.get(), &centre, axes) || !(axes[0] > 0) || !(axes[1] > 0))
            return FALSE;
        // phi is the direction seen from the centre, but the arc's ends are parameter angles. With
        // half axes 4 and 2 and phi at 135 degrees, the arctangent gives about -63.4, and the
        // loops below add a half turn to reach 116.6, in the same quadrant as phi.
        const double phi = std::atan2(y - centre.y, x - centre.x) - axes[2];
        double psi = std::atan2(std::tan(phi) * axes[0] / axes[1], 1.0);
        for (int i = 0; i < 8 && psi - phi > kPi / 2; ++i)
            psi -= kPi;
        for (int i = 0; i < 8 && phi - psi > kPi / 2; ++i)
            psi += kPi;
        const double start = which ? d->startAngle : psi, end = which ? psi : d->endAngle;
        SetEllipticalArc(centre, axes[0], axes[1], axes[2], start, end, TRUE, TRUE);
        break;
    }
    default:
        return FALSE;
    }
    SetModified(TRUE);
    return TRUE;
}

BOOL CCadObject::FilletSegmentCorner(CSegmentPath* path, int index, double radius)
{
    if (type != CAD_OBJ_POLYLINE || !path || index < 0 || index >= path->GetSize())
        return FALSE;
    // The last segment is joined to the first: in a path of four, index 3 has 0 as its next. A
    // path of one segment would pair with itself and is refused below.
    int next = index + 1;
    if (next == path->GetSize())
        next = 0;
    CSegment* a = path->GetSegment(index);
    CSegment* b = path->GetSegment(next);
    if (!a || !b || a->isArc || b->isArc || next == index)
        return FALSE;
    CCadObject l1, l2;
    l1.SetLine(VERTEX{a->startX, a->startY, 1, 0, 0}, VERTEX{a->endX, a->endY, 1, 0, 0}, CAD_OBJ_LINE);
    l2.SetLine(VERTEX{b->startX, b->startY, 1, 0, 0}, VERTEX{b->endX, b->endY, 1, 0, 0}, CAD_OBJ_LINE);
    int found1 = 0, found2 = 0, end1 = 0, end2 = 0;
    VERTEX centre, t1, t2, corner;
    FILLET_PARAMS p;
    p.other = &l2;
    // Taking the segment middles as picks makes the search choose the arc inside the corner.
    p.pick1 = VERTEX{(a->startX + a->endX) / 2, (a->startY + a->endY) / 2, 1, 0, 0};
    p.pick2 = VERTEX{(b->startX + b->endX) / 2, (b->startY + b->endY) / 2, 1, 0, 0};
    p.radius = radius;
    p.found1 = &found1;
    p.found2 = &found2;
    p.centre = &centre;
    p.tangent1 = &t1;
    p.tangent2 = &t2;
    p.end1 = &end1;
    p.end2 = &end2;
    p.corner = &corner;
    // A radius below the tolerance comes back as TRUE with both tangent points on the corner; the
    // distance test turns that away.
    if (!l1.ComputeFillet(p) || std::hypot(t2.x - t1.x, t2.y - t1.y) < CadTolerance())
        return FALSE;
    CCadObject arc;
    if (!arc.SetMinorArcFromPoints({t1.x, t1.y}, {centre.x, centre.y}, {t2.x, t2.y}))
        return FALSE;
    CSegment s;
    if (!arc.GetSegment(&s, 0, TRUE))
        return FALSE;
    a->endX = t1.x;
    a->endY = t1.y;
    a->UpdateMidPoint();
    b->startX = t2.x;
    b->startY = t2.y;
    b->UpdateMidPoint();
    // When the corner is the one between last and first segment, next is 0: the arc becomes
    // segment 0 and b moves to 1, which in the closed chain still follows a.
    path->InsertAt(next, s);
    return TRUE;
}
