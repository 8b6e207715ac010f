/*
 * Implements selection by polygon and the snap of a point onto tracking lines and circles. For
 * polygons, the vertices become a closed outline with its extents, and the container's objects
 * pass a common filter before the extents and then the exact geometry are tested. For tracking,
 * the Add functions fill a CSmartElementList with elements through a point, and
 * SnapToTrackingElements then moves the point onto them. The list has to be filled before the
 * snap, which also changes the colour and marker of its elements.
 */
#include "cadeditor/SelectionRules.h"

#include "cadeditor/SmartElementList.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/SelectedVertexArray.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/StringTable.h"

#include <cmath>
#include <vector>

bool ObjectLayerLocked(const CGVKCurves* c, const CCadObject* o)
{
    // A null container or object also ends up without a layer and so counts as locked.
    const CCadLayer* layer = c && o ? c->GetObjectLayer(o) : nullptr;
    return !layer || layer->lock;
}

CCadObject* AddDragCopy(CGVKCurves* into, const CCadObject* o, const CCadDCNewProps* current)
{
    CCadObject* copy = into->GetAt(into->AddCopy(o, current, kCurrentLayer));
    if (!copy)
        return nullptr;
    // Replaces the id the copy got on being added, so that it can be matched with its source
    // object.
    copy->id = o->id;
    copy->linetype = -3;
    copy->lineweight = 0;
    copy->SetColor(0);
    copy->Select(FALSE, 1);
    return copy;
}

// ---- polygons ----

bool BuildPolygonOutline(const CVertexList& vertices, CCadObject* outline, CRectD* extents)
{
    // A triangle whose first point is repeated at the end has four vertices and is the smallest
    // closed input that passes.
    if (vertices.GetSize() < 4)
        return false;
    const VERTEX* first = vertices.GetAt(0);
    outline->BeginPolyline(first->x, first->y);
    const VERTEX* last = first;
    const auto add = [&](const VERTEX* v)
    {
        // Compares with the last point kept, not with the previous vertex, so a run of equal
        // points leaves one.
        if (std::fabs(v->x - last->x) < 1e-12 && std::fabs(v->y - last->y) < 1e-12)
            return;
        outline->AppendPoint(v->x, v->y);
        last = v;
    };
    for (INT_PTR i = 1; i < vertices.GetSize(); ++i)
        add(vertices.GetAt(i));
    // Closes the outline. If the vertices already end on the first point, add drops this one, so
    // no segment of zero length appears.
    add(first);
    outline->GetExtents(extents);
    return true;
}

namespace
{
// The filter both polygon functions share. An object without a layer is refused, as is one whose
// layer cannot be selected or whose type is masked out.
bool PolygonCandidate(CGVKCurves* c, CCadObject* o)
{
    if (!o || o->IsErased() || o->GetType() == CAD_OBJ_PRINT_AREA)
        return false;
    const CCadLayer* layer = c->GetObjectLayer(o);
    return layer && layer->CanSelect() && o->IsTypeInMask(c->typeMask);
}
} // namespace

int SelectInPolygon(CGVKCurves* c, const CVertexList& vertices, PolygonTest test, bool toggle)
{
    CCadObject outline;
    CRectD box;
    if (!c || !BuildPolygonOutline(vertices, &outline, &box))
        return -1;
    // The extents are compared first, which spares the polygon test for objects that reach outside
    // the box.
    const auto inside = [&](CCadObject* o, const CRectD& e)
    { return box.ContainsRect(e) && o->IsInsidePolygon(&outline); };
    int taken = 0;
    for (CCadObject* o : *c)
    {
        if (!PolygonCandidate(c, o))
            continue;
        CRectD e;
        o->GetExtents(&e);
        bool takes = false;
        if (test == PolygonTest::Inside)
            takes = inside(o, e);
        else if (box.Intersects(e))
        {
            CVertexList hits;
            outline.Intersect(o, &hits, FALSE);
            // An object wholly inside does not meet the outline and gives no hits, so it needs the
            // second test.
            takes = hits.GetSize() > 0 || inside(o, e);
        }
        if (!takes)
            continue;
        // With toggle an object may become unselected here and still counts: the result is the
        // number of objects taken, not the number selected afterwards.
        o->Select(toggle ? !o->IsSelected() : TRUE, 1);
        ++taken;
    }
    return taken;
}

bool SelectVerticesInPolygon(CGVKCurves* c, const CVertexList& vertices, bool toggle,
                             CSelectedVertexArray* into)
{
    CCadObject outline;
    CRectD box;
    if (!c || !into || !BuildPolygonOutline(vertices, &outline, &box))
        return false;
    for (CCadObject* o : *c)
    {
        // Objects already selected as a whole are left out; the vertex records cover only
        // unselected ones.
        if (!PolygonCandidate(c, o) || o->IsSelected() || !o->HasEditableVertices())
            continue;
        CRectD e;
        o->GetExtents(&e);
        if (box.Intersects(e))
            o->SelectGripsInContour(&outline, toggle ? TRUE : FALSE, into);
    }
    c->PruneRecordsByObject(into);
    return true;
}

// ---- smart tracking ----

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kNearTolerance = 1e-7;

bool Finite(double x, double y)
{
    return std::isfinite(x) && std::isfinite(y);
}

struct Foot
{
    double x = 0, y = 0, distance = 0;
    // Stays false when no foot exists, and then the coordinates and distance must not be used.
    bool ok = false;
};

// The nearest point of the element's infinite line or circle.
Foot FootOn(const CSmartElement& e, double x, double y)
{
    Foot f;
    if (e.shape == 1)
    {
        const double dx = x - e.point1.x, dy = y - e.point1.y, r = std::hypot(dx, dy);
        // The centre has no direction towards the circle, so there is no nearest point. Otherwise
        // the point is moved along its radius: with centre (0,0) and radius 5, (6,8) has r = 10
        // and lands on (3,4).
        if (!(r > 0) || !std::isfinite(e.radius))
            return f;
        f.x = e.point1.x + dx / r * e.radius;
        f.y = e.point1.y + dy / r * e.radius;
    }
    else
    {
        const double ux = e.point2.x - e.point1.x, uy = e.point2.y - e.point1.y, l2 = ux * ux + uy * uy;
        // Written as a negation so that a NaN length is refused together with zero.
        if (!(l2 > 0))
            return f;
        // The parameter is not limited to 0..1, because the line goes on beyond its two points.
        // For (0,0)-(2,0) and the point (3,4), t = 6 / 4 = 1.5 and the foot is (3,0).
        const double t = ((x - e.point1.x) * ux + (y - e.point1.y) * uy) / l2;
        f.x = e.point1.x + t * ux;
        f.y = e.point1.y + t * uy;
    }
    f.distance = std::hypot(f.x - x, f.y - y);
    f.ok = std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.distance);
    return f;
}

// Goes from the foot of the centre half a chord both ways along the line. For radius 5 around
// (0,0) and the line y = 3 the foot is (0,3), h = 4 and the crossings are (-4,3) and (4,3). A
// tangent line gives the same point twice. A valid foot also guarantees that the division by l is
// not by zero.
void LineCircle(const CSmartElement& line, const CSmartElement& circle, std::vector<VERTEX>* out)
{
    const Foot f = FootOn(line, circle.point1.x, circle.point1.y);
    if (!f.ok || f.distance > circle.radius)
        return;
    const double ux = line.point2.x - line.point1.x, uy = line.point2.y - line.point1.y;
    const double l = std::hypot(ux, uy);
    const double h = std::sqrt(circle.radius * circle.radius - f.distance * f.distance);
    for (double s : {-1.0, 1.0})
        out->push_back(VERTEX{f.x + s * h * ux / l, f.y + s * h * uy / l, 1});
}

// The crossings of two elements (lines and circles).
std::vector<VERTEX> Crossings(const CSmartElement& a, const CSmartElement& b)
{
    std::vector<VERTEX> out;
    if (a.shape != 1 && b.shape != 1)
    {
        const double ax = a.point2.x - a.point1.x, ay = a.point2.y - a.point1.y;
        const double bx = b.point2.x - b.point1.x, by = b.point2.y - b.point1.y;
        const double den = ax * by - ay * bx;
        // The cross product is compared relative to both lengths, so the limit depends on the
        // angle alone; parallel lines give no crossing.
        if (std::fabs(den) <= 1e-12 * std::hypot(ax, ay) * std::hypot(bx, by))
            return out;
        const double t = ((b.point1.x - a.point1.x) * by - (b.point1.y - a.point1.y) * bx) / den;
        out.push_back(VERTEX{a.point1.x + t * ax, a.point1.y + t * ay, 1});
    }
    else if (a.shape != 1)
        LineCircle(a, b, &out);
    else if (b.shape != 1)
        LineCircle(b, a, &out);
    else
    {
        const double dx = b.point1.x - a.point1.x, dy = b.point1.y - a.point1.y, d = std::hypot(dx, dy);
        // No crossing for a common centre, for circles too far apart, or for one lying inside the
        // other.
        if (!(d > 0) || d > a.radius + b.radius || d < std::fabs(a.radius - b.radius))
            return out;
        // m is the distance from the first centre to the common chord, h half that chord. For two
        // radii of 5 and centres (0,0) and (6,0), m = 36 / 12 = 3 and h = 4, so the crossings are
        // (3,-4) and (3,4).
        const double m = (a.radius * a.radius - b.radius * b.radius + d * d) / (2 * d);
        // When the circles just touch, rounding can make the difference slightly negative; without
        // the limit the root would be NaN.
        const double h = std::sqrt(std::max(0.0, a.radius * a.radius - m * m));
        const double cx = a.point1.x + m * dx / d, cy = a.point1.y + m * dy / d;
        for (double s : {-1.0, 1.0})
            out.push_back(VERTEX{cx - s * h * dy / d, cy + s * h * dx / d, 1});
    }
    return out;
}

void Highlight(CSmartElement* e, bool on)
{
    e->object.color = on ? 252 : 251;
    e->marker = on ? 1 : 0;
}
} // namespace

void AddPolarTrackingLines(CSmartElementList* list, double x, double y, double angle)
{
    if (!list || !Finite(x, y))
        return;
    // The order matters: the list refuses a parallel line through the same point, so where an
    // ortho line coincides with one of these two, the kind added first is kept.
    list->AddLine(x, y, angle, TRACK_TANGENT);
    list->AddLine(x, y, angle + kPi / 2, TRACK_PERPENDICULAR);
    list->AddLine(x, y, 0, TRACK_ORTHO);
    list->AddLine(x, y, kPi / 2, TRACK_ORTHO);
}

void AddOrthoTrackingLines(CSmartElementList* list, double x, double y)
{
    if (!list || !Finite(x, y))
        return;
    list->AddLine(x, y, 0, TRACK_ORTHO);
    list->AddLine(x, y, kPi / 2, TRACK_ORTHO);
}

void AddDiagonalTrackingLines(CSmartElementList* list, double x, double y)
{
    if (!list || !Finite(x, y))
        return;
    list->AddLine(x, y, kPi / 4, TRACK_45);
    list->AddLine(x, y, 3 * kPi / 4, TRACK_45);
}

void AddAcquiredPointTrackingLines(CSmartElementList* list, const VERTEX& point, bool diagonal)
{
    AddOrthoTrackingLines(list, point.x, point.y);
    if (diagonal)
        AddDiagonalTrackingLines(list, point.x, point.y);
}

void AddTangentTrackingLines(CSmartElementList* list, CGVKCurves* c, double x, double y)
{
    if (!list || !c || !Finite(x, y))
        return;
    CDWordArray ids;
    c->CollectPicked(x, y, kNearTolerance, &ids, nullptr, nullptr, nullptr, FALSE);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
    {
        // The pick delivers ids, so each object is looked up again. Only its angle is used: the
        // lines go through the given point, not through the nearest point found.
        CCadObject* o = c->FindById(static_cast<int>(ids[i]));
        double nx = 0, ny = 0, angle = 0;
        if (!o || !o->GetNearestPoint(x, y, &nx, &ny, &angle) || !std::isfinite(angle))
            continue;
        list->AddLine(x, y, angle, TRACK_TANGENT);
        list->AddLine(x, y, angle + kPi / 2, TRACK_PERPENDICULAR);
    }
}

void AddGripTrackingLines(CSmartElementList* list, CGVKCurves* c, const CDWordArray& ids1,
                          const CDWordArray& indices1, const CDWordArray& ids2, const CDWordArray& indices2,
                          const CSnapSettings* snap)
{
    if (!list || !c)
        return;
    // Ids and indices are parallel arrays, an object and its grip at the same position; the
    // shorter one ends the loop. Ids no longer found are skipped.
    for (INT_PTR i = 0; i < ids1.GetSize() && i < indices1.GetSize(); ++i)
        if (CCadObject* o = c->FindById(static_cast<int>(ids1[i])))
            o->AddGripTrackingElements(static_cast<int>(indices1[i]), list, TRUE, snap);
    for (INT_PTR i = 0; i < ids2.GetSize() && i < indices2.GetSize(); ++i)
        if (CCadObject* o = c->FindById(static_cast<int>(ids2[i])))
            o->AddType2GripTrackingElements(static_cast<int>(indices2[i]), list, TRUE, snap);
}

// One pass over the list finds the elements near the point and the one to snap to; then two near
// elements are replaced by their crossing. Take (0.3, 0.2), tolerance 0.5 and the lines y = 0 and
// x = 0: the first moves p to (0.3, 0), the second is 0.3 away from there and counts as near, and
// their crossing (0,0), about 0.36 from the start, becomes the result.
bool SnapToTrackingElements(CSmartElementList* list, double tolerance, VERTEX* point, CString* label)
{
    // Emptied first: the crossing and the snapped element set it below.
    if (label)
        label->Empty();
    if (!list || !point || !std::isfinite(point->x) || !std::isfinite(point->y))
        return false;
    const VERTEX p0 = *point;
    const double d = std::fabs(tolerance);
    double best = d;
    VERTEX p = p0;
    CSmartElement* snapped = nullptr;
    std::vector<CSmartElement*> near;
    for (int i = 0; i < list->GetSize(); ++i)
    {
        CSmartElement* e = list->GetAt(i);
        if (!e)
            continue;
        // Takes off the marks of the previous call before new ones are set below.
        Highlight(e, false);
        // Measured from p, which may already lie on an earlier element, so the order of the list
        // has an influence.
        const Foot f = FootOn(*e, p.x, p.y);
        if (!f.ok)
            continue;
        if (f.distance <= d)
            near.push_back(e);
        if (f.distance < best)
        {
            p.x = f.x;
            p.y = f.y;
            const double fromStart = std::hypot(f.x - p0.x, f.y - p0.y);
            // The second comparison uses the starting point, so that best holds how far the input
            // would really move.
            if (fromStart < best)
            {
                best = fromStart;
                snapped = e;
            }
        }
    }
    // With three or more near elements no crossing is sought and the single snapped element
    // decides.
    if (near.size() == 2)
    {
        Highlight(near[0], true);
        Highlight(near[1], true);
        // A negative value means that no crossing has been found yet; parallel lines leave it so.
        double nearest = -1;
        VERTEX crossing{};
        for (const VERTEX& v : Crossings(*near[0], *near[1]))
        {
            const double dist = std::hypot(v.x - p0.x, v.y - p0.y);
            if (std::isfinite(dist) && (nearest < 0 || dist < nearest))
            {
                nearest = dist;
                crossing = v;
            }
        }
        // If the crossing is too far off, p stays where the pass left it, while the marks and the
        // label still name both elements.
        if (nearest >= 0 && nearest <= d)
        {
            p.x = crossing.x;
            p.y = crossing.y;
        }
        if (label)
            label->Format(LoadResString(63559).GetString(), near[0]->GetKindName().GetString(),
                          near[1]->GetKindName().GetString());
    }
    else if (snapped)
    {
        Highlight(snapped, true);
        if (label)
            *label = snapped->GetKindName();
    }
    // The caller's point is written only after this check and is unchanged on a false result.
    if (!snapped)
        return false;
    point->x = p.x;
    point->y = p.y;
    return true;
}
