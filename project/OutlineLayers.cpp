// The four outline layers of a fuselage project's outline drawing: defaults, copies from a
// template, end points, fits to new main dimensions, the mirrored top half and the
// rendered outline containers read by the formers.
#include "core/Finite.h"
#include "project/OutlineShared.h"

#include "core/RectD.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"

#include <cmath>
#include <memory>
#include <vector>

namespace outline
{
// A container without a layer table answers -1 just like an unknown name, so callers only have to
// test for a negative index.
short FindLayer(const CGVKCurves& c, const CString& name)
{
    if (!c.GetLayers())
        return -1;
    BOOL found = FALSE;
    const int index = c.GetLayers()->FindByName(name, &found);
    return found && index >= 0 ? static_cast<short>(index) : -1;
}

VERTEX Vertex(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

// The midpoint comes out the same whichever of top and bottom is the larger, so the direction of
// the y axis does not matter here.
VERTEX PointPosition(CCadObject* point)
{
    CRectD r;
    point->GetExtents(&r);
    return Vertex((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

bool IsOutlineMember(const CCadObject* o, short layer)
{
    return o->layer == layer && !o->IsErased() && (o->type == CAD_OBJ_POINT || o->type == CAD_OBJ_SPLINE);
}
} // namespace outline

// Both components get the same factor, so the direction is kept: (3, 4) with length 10 has l = 5
// and becomes (6, 8). The threshold keeps a vector of almost no length from being divided by
// nearly zero.
void ScaleVectorToLength(double* dx, double* dy, double length)
{
    const double l = std::hypot(*dx, *dy);
    if (l > 1e-7)
    {
        *dx *= length / l;
        *dy *= length / l;
    }
}

using namespace outline;

namespace
{
// startY and endY place the two Point entities, while points are the vertices the spline is built
// from. The two heights have to equal those of the first and last vertex, or the end points would
// lie off the curve.
struct DefaultOutline
{
    double startY, endY;
    double points[4][2];
    double startTangent[2], endTangent[2];
};

// The upper vertices rise to y 480 and the lower ones fall to 340, so the default pair is 140
// apart at x 200 and 400 and meets at both ends on y 400.
constexpr DefaultOutline kSideUpper{
    400, 400, {{0, 400}, {200, 480}, {400, 480}, {1000, 400}}, {0, 80}, {100, -10}};
constexpr DefaultOutline kSideLower{
    400, 400, {{0, 400}, {200, 340}, {400, 340}, {1000, 400}}, {0, -60}, {100, 10}};
// Both ends lie on y = 0, so the mirror line through them is the x axis and the vertices at 70
// land at -70 on the left layer.
constexpr DefaultOutline kTopRight{0, 0, {{0, 0}, {200, 70}, {400, 70}, {1000, 0}}, {0, 70}, {100, -10}};

void AddPointOn(CGVKCurves* c, short layer, double x, double y)
{
    CCadPointParams p;
    p.x = x;
    p.y = y;
    p.size = 5.0;
    CCadObject* o = c->AddNew();
    o->SetPointObject(p);
    o->SetLayer(layer);
}

// Adds two points and one spline, the set that the end point queries accept. Nothing is removed
// first, so the layer should be empty: a second run would leave four points and
// GetOutlineEndPoints would refuse the layer.
void AddDefault(CGVKCurves* c, short layer, const DefaultOutline& d)
{
    AddPointOn(c, layer, d.points[0][0], d.startY);
    AddPointOn(c, layer, d.points[3][0], d.endY);
    CVertexList points;
    for (const auto& p : d.points)
        points.AddVertex(p[0], p[1], 1);
    CCadObject* s = c->AddNew();
    s->SetSplineFromPoints(&points, {d.startTangent[0], d.startTangent[1]},
                           {d.endTangent[0], d.endTangent[1]});
    s->SetLayer(layer);
}

// Slot 1 takes the first point found, slot 2 every later one; ordered by x, slot 2 first
// on equal x. Returns the number of points counted.
int EndPointsOf(CGVKCurves& c, short layer, VERTEX* start, VERTEX* end)
{
    int count = 0;
    // A slot that finds no point stays at (0, 0), so the outputs mean something only when the
    // returned count is 2; both callers test for that.
    VERTEX slot1 = Vertex(0, 0), slot2 = Vertex(0, 0);
    for (CCadObject* o : c)
    {
        if (o->layer != layer || o->type != CAD_OBJ_POINT || o->IsErased())
            continue;
        (count == 0 ? slot1 : slot2) = PointPosition(o);
        ++count;
    }
    // Points found at x 1000 and then at x 0 fail this test, so start becomes slot 2 at 0 and end
    // slot 1 at 1000. The drawing order of the two points therefore does not matter.
    if (slot1.x < slot2.x)
    {
        *start = slot1;
        *end = slot2;
    }
    else
    {
        *start = slot2;
        *end = slot1;
    }
    return count;
}

// The fit of one pair of layers onto a new length and height (or width).
BOOL FitLayers(CGVKCurves* c, VERTEX a, VERTEX b, const char* first, const char* second, double startX,
               double endX, double startY, double size, BOOL keepProportions)
{
    const short l1 = FindLayer(*c, first), l2 = FindLayer(*c, second);
    if (l1 < 0 || l2 < 0)
        return FALSE;
    CRectD r;
    // The height to be stretched is that of both layers together, so size means the full height or
    // width of the pair and not that of one half.
    r.UnionRect(c->GetOutlineLayerExtents(second), c->GetOutlineLayerExtents(first));
    if (r.Width() < 1e-7 || r.Height() < 1e-7)
        return FALSE;
    // End points with the same x give the stretch no value: nothing changes.
    if (std::fabs(b.x - a.x) < 1e-7)
        return FALSE;
    // With end points at x 0 and 1000 and a target from 50 to 850, sx is 0.8. A pair 140 high
    // fitted to a size of 210 gets sy 1.5; with keepProportions size is ignored and sy is 0.8 too.
    const double sx = (endX - startX) / (b.x - a.x);
    const double sy = keepProportions ? sx : size / r.Height();
    // This is the last test before anything is moved, so a refused stretch leaves the drawing as
    // it was.
    if (!std::isfinite(sx) || !std::isfinite(sy))
        return FALSE;
    // The offsets come from the first layer's end points and serve both layers, so at the ends the
    // two layers keep their distance from each other.
    const double dy = startY - a.y;
    const double startDx = startX - a.x, endDx = endX - b.x;
    const std::vector<CCadObject*> all = c->Pointers();
    for (size_t i = 0; i < all.size(); ++i)
    {
        CCadObject* o = all[i];
        if (!IsOutlineMember(o, l1) && !IsOutlineMember(o, l2))
            continue;
        if (o->type == CAD_OBJ_SPLINE)
        {
            // Scaling about the start point leaves that point in place, and the move then carries
            // it to (startX, startY). In the example above the far end goes from 1000 to 800 and
            // with startDx 50 to 850, where endDx -150 also puts the end point.
            o->ScaleXY(a, sx, sy, nullptr, nullptr, static_cast<int>(i));
            o->Move(startDx, dy);
        }
        else
        {
            CRectD e;
            o->GetExtents(&e);
            // Point markers are only moved, not scaled, so they keep their size. The left edge of
            // the marker decides which end it belongs to: up to 1 unit right of a.x it goes with
            // the start, beyond that with the end.
            if (e.left <= a.x + 1.0)
                o->Move(startDx, dy);
            else
                o->Move(endDx, dy);
        }
    }
    c->RecalcExtents(FALSE);
    return TRUE;
}

} // namespace

// Both layers are looked up before either is drawn on, so a missing one does not leave half an
// outline behind.
BOOL CGVKCurves::CreateDefaultSideOutlines()
{
    const short upper = FindLayer(*this, kLayerSideUpper), lower = FindLayer(*this, kLayerSideLower);
    if (upper < 0 || lower < 0)
        return FALSE;
    AddDefault(this, upper, kSideUpper);
    AddDefault(this, lower, kSideLower);
    return TRUE;
}

// Only the right half is drawn; the left one comes from MirrorTopOutline. That needs two points on
// each side layer as well, so the side outlines have to be created first, or the left half is not
// built.
BOOL CGVKCurves::CreateDefaultTopOutlines()
{
    const short right = FindLayer(*this, kLayerTopRight), left = FindLayer(*this, kLayerTopLeft);
    if (right < 0 || left < 0)
        return FALSE;
    AddDefault(this, right, kTopRight);
    MirrorTopOutline();
    return TRUE;
}

// Rebuilds the left half from the right one, so whatever was drawn on the left layer is lost. The
// end points and layers are checked before the deletion, and a failure there keeps the old left
// half.
BOOL CGVKCurves::MirrorTopOutline()
{
    VERTEX sideStart, sideEnd, topStart, topEnd;
    if (!GetOutlineEndPoints(&sideStart, &sideEnd, &topStart, &topEnd))
        return FALSE;
    const short right = FindLayer(*this, kLayerTopRight), left = FindLayer(*this, kLayerTopLeft);
    if (right < 0 || left < 0)
        return FALSE;
    DeleteLayerEntities(kLayerTopLeft);
    // The copies are appended behind the walk and lie on the left layer.
    for (int i = 0; i < GetSize(); ++i)
    {
        CCadObject* o = GetAt(i);
        if (!IsOutlineMember(o, right))
            continue;
        CCadObject* copy = AddNew();
        // The new object's own id is put back after Copy, so that the copy does not share an id
        // with its source.
        const int id = copy->id;
        copy->Copy(*o);
        copy->id = id;
        // The mirror line runs through the two end points themselves, so they are their own mirror
        // image and need only the change of layer.
        if (copy->type == CAD_OBJ_SPLINE)
            copy->Mirror(topStart, topEnd);
        copy->SetLayer(left);
        copy->Select(FALSE, 1);
    }
    RecalcExtents(FALSE);
    return TRUE;
}

// The side ends are read from the upper layer and the top ends from the right one. The lower layer
// must also hold two points, but the left one only has to exist, which lets MirrorTopOutline start
// from an empty left half. The outputs are written before the counts are tested, so use them only
// after TRUE; all four pointers must be valid.
BOOL CGVKCurves::GetOutlineEndPoints(VERTEX* sideStart, VERTEX* sideEnd, VERTEX* topStart, VERTEX* topEnd)
{
    const short upper = FindLayer(*this, kLayerSideUpper), lower = FindLayer(*this, kLayerSideLower);
    const short right = FindLayer(*this, kLayerTopRight), left = FindLayer(*this, kLayerTopLeft);
    if (upper < 0 || lower < 0 || right < 0 || left < 0)
        return FALSE;
    VERTEX s1, s2, t1, t2, unused1, unused2;
    const int sideCount = EndPointsOf(*this, upper, &s1, &s2);
    const int topCount = EndPointsOf(*this, right, &t1, &t2);
    const int lowerCount = EndPointsOf(*this, lower, &unused1, &unused2);
    *sideStart = s1;
    *sideEnd = s2;
    *topStart = t1;
    *topEnd = t2;
    // Points that are not numbers make no outline.
    if (!Finite(s1) || !Finite(s2) || !Finite(t1) || !Finite(t2) || !Finite(unused1) || !Finite(unused2))
        return FALSE;
    return sideCount == 2 && topCount == 2 && lowerCount == 2;
}

// With a missing layer the outputs stay untouched, but with a wrong number of points they have
// already been overwritten when FALSE comes back.
BOOL CGVKCurves::GetLayerEndPoints(const CString& layer, VERTEX* start, VERTEX* end)
{
    const short l = FindLayer(*this, layer);
    if (l < 0)
        return FALSE;
    const int count = EndPointsOf(*this, l, start, end);
    return count == 2 && Finite(*start) && Finite(*end);
}

// A missing layer and a layer without live points or splines both give the empty rectangle, which
// FitLayers turns down by its width and height test.
CRectD CGVKCurves::GetOutlineLayerExtents(const CString& layer)
{
    CRectD r;
    r.SetRectEmpty();
    const short l = FindLayer(*this, layer);
    if (l < 0)
        return r;
    bool first = true;
    for (CCadObject* o : *this)
    {
        if (!IsOutlineMember(o, l))
            continue;
        CRectD e;
        o->GetExtents(&e);
        // The first extents are taken over as they are, so the result does not depend on how the
        // empty starting rectangle would enter a union.
        if (first)
            r = e;
        else
            r.UnionRect(r, e);
        first = false;
    }
    return r;
}

// The layer is cleared before source is looked at, so a null source simply empties it and returns
// FALSE. For the same reason source must be a different container. FALSE after the walk means an
// incomplete template, and what was copied stays in place.
BOOL CGVKCurves::CopyOutlineLayer(const CString& layer, const CGVKCurves* source)
{
    DeleteLayerEntities(layer);
    if (!source)
        return FALSE;
    // The index is looked up in each container, since the same name may stand at a different place
    // in the two layer tables.
    const short from = FindLayer(*source, layer), to = FindLayer(*this, layer);
    if (from < 0 || to < 0)
        return FALSE;
    int points = 0, splines = 0;
    for (CCadObject* o : *source)
    {
        if (o->layer != from || o->IsErased())
            continue;
        if (o->type == CAD_OBJ_SPLINE)
            ++splines;
        else if (o->type == CAD_OBJ_POINT)
            ++points;
        else
            continue;
        GetAt(AddCopy(o, nullptr, kCurrentLayer))->SetLayer(to);
    }
    return points == 2 && splines >= 1;
}

BOOL CGVKCurves::FitSideOutlines(double startX, double endX, double startY, double height,
                                 BOOL keepProportions)
{
    VERTEX a, b, t1, t2;
    if (!GetOutlineEndPoints(&a, &b, &t1, &t2))
        return FALSE;
    return FitLayers(this, a, b, kLayerSideUpper, kLayerSideLower, startX, endX, startY, height,
                     keepProportions);
}

BOOL CGVKCurves::FitTopOutlines(double startX, double endX, double startY, double width, BOOL keepProportions)
{
    // The side ends s1 and s2 go unused, yet the side layers must still be complete for this call
    // to pass.
    VERTEX s1, s2, a, b;
    if (!GetOutlineEndPoints(&s1, &s2, &a, &b))
        return FALSE;
    return FitLayers(this, a, b, kLayerTopRight, kLayerTopLeft, startX, endX, startY, width, keepProportions);
}

// Leaves only the splines in target, shifted so that the outline starts at (0, 0); GetPointAtX
// counts on that origin. Target is emptied before the checks, so a failure leaves it empty and not
// with an older outline. It must not be this container.
BOOL CGVKCurves::ExtractOutline(CGVKCurves* target, const CString& layer)
{
    if (!target)
        return FALSE;
    target->DeleteContents();
    target->extents.SetRectEmpty();
    const short l = FindLayer(*this, layer);
    VERTEX start, end;
    if (l < 0 || !GetLayerEndPoints(layer, &start, &end))
        return FALSE;
    for (CCadObject* o : *this)
    {
        if (!IsOutlineMember(o, l) || o->type != CAD_OBJ_SPLINE)
            continue;
        // With the start point at (50, 300) each copy moves by (-50, -300). The copies keep the
        // order of the splines in the layer.
        target->GetAt(target->AddCopy(o, nullptr, kCurrentLayer))->Move(-start.x, -start.y);
    }
    target->RecalcExtents(FALSE);
    return target->GetSize() > 0;
}

// Without a formers layer nothing happens. Only the text objects on it change their selection; its
// other objects are left alone.
void CGVKCurves::SetFormersLayerState(BOOL on, BOOL selectLabels)
{
    const short l = FindLayer(*this, kLayerFormers);
    CCadLayer* record = l >= 0 ? GetLayerRecord(l) : nullptr;
    if (!record)
        return;
    record->on = on ? 1 : 0;
    for (CCadObject* o : *this)
        if (o->layer == l && o->type == CAD_OBJ_TEXT && !o->IsErased())
            o->Select(selectLabels, 1);
}

// Erased objects on the layer go too, since only the layer number is compared. The objects are
// destroyed with their owning pointers, so no pointer to one of them may be used afterwards.
void CGVKCurves::DeleteLayerEntities(const CString& layer)
{
    const short l = FindLayer(*this, layer);
    if (l < 0)
        return;
    // One pass: removing one at a time moves the rest every time.
    WaitWhileBusy();
    std::erase_if(m_objects, [l](const std::unique_ptr<CCadObject>& o) { return o->layer == l; });
    RecalcExtents(FALSE);
}

void CGVKCurves::SelectLayerEntities(const CString& layer, BOOL select, int mode)
{
    const short l = FindLayer(*this, layer);
    if (l < 0)
        return;
    for (CCadObject* o : *this)
        if (o->layer == l && !o->IsErased())
            o->Select(select, mode);
}

void CGVKCurves::SelectLayerEntitiesOfType(const CString& layer, short type, BOOL select, int mode)
{
    const short l = FindLayer(*this, layer);
    if (l < 0)
        return;
    for (CCadObject* o : *this)
        if (o->layer == l && o->type == type && !o->IsErased())
            o->Select(select, mode);
}

// Covers the points of all layers, the erased ones included.
void CGVKCurves::DeselectPoints()
{
    for (CCadObject* o : *this)
        if (o->type == CAD_OBJ_POINT)
            o->Select(FALSE, 1);
}
