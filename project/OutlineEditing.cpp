// Editing of the outline spline chains: split and join keep the splines of a layer in
// array order from nose to tail and erase what they replace through the editor's stamp.
#include "project/OutlineShared.h"

#include "core/RectD.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoTypes.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace outline;

namespace
{
// This order fixes the order of the pairs GetOutlineEndControlPoints returns.
const char* const kOutlineLayers[4] = {kLayerSideUpper, kLayerSideLower, kLayerTopRight, kLayerTopLeft};

// Erased objects keep their place in the array, so each search has to pass over them.
bool IsLiveSplineOn(const CCadObject* o, short layer)
{
    return o && !o->IsErased() && o->layer == layer && o->type == CAD_OBJ_SPLINE;
}

GeoPoint StartTangent(const CCadSplineData& d)
{
    return {d.startTangentX, d.startTangentY};
}

GeoPoint EndTangent(const CCadSplineData& d)
{
    return {d.endTangentX, d.endTangentY};
}

// Where t lies within its span of a kernel spline: 0 at the span's start, 1 at its end.
// Other curves give t itself.
double SpanFraction(const GeoCurve* c, int segment, double t)
{
    if (!c || (c->type != GEO_SPLINE && c->type != GEO_SPLINE_B) || !c->data)
        return t;
    const auto* d = static_cast<const GeoSplineData*>(c->data);
    if (segment < 0 || segment + 1 >= d->n + d->k)
        return t;
    const double k0 = d->knots[segment], k1 = d->knots[segment + 1];
    // With knots 0.2 and 0.6, t = 0.3 gives 0.25. A span of no length would divide by zero and
    // gives t back.
    return k1 - k0 > 0 ? (t - k0) / (k1 - k0) : t;
}

void AppendOnLayer(CGVKCurves* c, const CCadObject& part, short layer)
{
    c->GetAt(c->AddCopy(&part, nullptr, kCurrentLayer))->SetLayer(layer);
}
} // namespace

// Replaces an open spline by two that meet at the given point. Both parts are built before the
// drawing is touched, so each FALSE leaves it unchanged.
BOOL CGVKCurves::SplitOutlineSpline(int id, VERTEX point, const COutlineEditContext& edit)
{
    CCadObject* o = FindById(id);
    CCadSplineData* d = o && o->type == CAD_OBJ_SPLINE ? o->GetSplineData() : nullptr;
    const int index = IndexOfId(id);
    if (!d || d->closed || index < 0)
        return FALSE;
    const short layer = o->layer;
    const int count = GetSize();
    int segment = 0;
    double t = 0;
    GeoPoint foot;
    if (!o->GetPointOnCurve(point.x, point.y, &segment, &t, &foot, o->curve.get()))
        return FALSE;
    // The end test needs a fraction of the span, not the raw curve parameter; a point within 1e-7
    // of a span end is refused.
    t = SpanFraction(o->curve.get(), segment, t);
    if (t < 1e-7 || std::fabs(1 - t) < 1e-7)
        return FALSE;
    CVertexList first, second;
    // For segment 5, points 0 to 2 go to the first part and the rest to the second. Below segment
    // 3 the first part would hold the cut point alone and is refused further down.
    for (INT_PTR i = 0; i < d->points.GetSize(); ++i)
        (i < segment - 2 ? first : second).AddCopy(d->points.GetAt(i));
    VERTEX at = Vertex(point.x, point.y);
    first.AddCopy(&at);
    second.Insert(0, &at);
    if (first.GetSize() < 2 || second.GetSize() < 2)
        return FALSE;
    CRectD ext;
    GetExtents(&ext, FALSE);
    // The tangents at the cut follow the chords to the neighbouring points, scaled to a thirtieth
    // of the drawing's width: 30 for a width of 900. The outer ends keep their own tangents.
    const double length = ext.Width() / 30;
    const VERTEX* f1 = first.GetAt(first.GetSize() - 1);
    const VERTEX* f0 = first.GetAt(first.GetSize() - 2);
    GeoPoint t1{f1->x - f0->x, f1->y - f0->y};
    GeoPoint t2{second.GetAt(1)->x - second.GetAt(0)->x, second.GetAt(1)->y - second.GetAt(0)->y};
    ScaleVectorToLength(&t1.x, &t1.y, length);
    ScaleVectorToLength(&t2.x, &t2.y, length);
    CCadObject partA(-1), partB(-1);
    bool built;
    if (d->hasTangents)
        built = partA.SetSplineFromPoints(&first, StartTangent(*d), t1) &&
                partB.SetSplineFromPoints(&second, t2, EndTangent(*d));
    else
        built = partA.SetSpline(&first) && partB.SetSpline(&second);
    if (!built)
        return FALSE;
    // Objects can only be appended, so the layer's whole chain is rebuilt at the end to keep its
    // order. Splitting S1 in S0, S1, S2 appends S0, the two parts, then S2. count was taken before
    // the appends, so the new copies are not moved again.
    MoveLayerSplinesToEnd(0, index, layer, edit);
    AppendOnLayer(this, partA, layer);
    AppendOnLayer(this, partB, layer);
    EraseWithUndo(index, edit.stamp, edit.undoList);
    MoveLayerSplinesToEnd(index + 1, count, layer, edit);
    return TRUE;
}

// Joins the spline with its nearest live neighbour on the layer, the previous one for a direction
// of 0 or less, otherwise the next. Without a neighbour nothing changes.
BOOL CGVKCurves::JoinOutlineSplines(int id, int direction, const COutlineEditContext& edit)
{
    const int index = IndexOfId(id);
    if (index < 0)
        return FALSE;
    const short layer = GetAt(index)->layer;
    int earlier = -1, later = -1;
    if (direction <= 0)
    {
        later = index;
        for (int i = index - 1; i >= 0 && earlier < 0; --i)
            if (IsLiveSplineOn(GetAt(i), layer))
                earlier = i;
    }
    else
    {
        earlier = index;
        for (int i = index + 1; i < GetSize() && later < 0; ++i)
            if (IsLiveSplineOn(GetAt(i), layer))
                later = i;
    }
    if (earlier < 0 || later < 0)
        return FALSE;
    CCadSplineData* a = GetAt(earlier)->GetSplineData();
    CCadSplineData* b = GetAt(later)->GetSplineData();
    if (!a || !b)
        return FALSE;
    CVertexList points;
    points.CopyFrom(a->points, FALSE);
    // The second spline's first point is the shared one and is skipped: 4 and 3 points make 6.
    for (INT_PTR i = 1; i < b->points.GetSize(); ++i)
        points.AddCopy(b->points.GetAt(i));
    CCadObject joined(-1);
    // The tangents at the joint are dropped; only those of the two outer ends are passed on.
    const bool built = (a->hasTangents || b->hasTangents)
                           ? joined.SetSplineFromPoints(&points, StartTangent(*a), EndTangent(*b))
                           : joined.SetSpline(&points);
    if (!built)
        return FALSE;
    const int count = GetSize();
    const short joinedLayer = GetAt(earlier)->layer;
    MoveLayerSplinesToEnd(0, earlier, layer, edit);
    EraseWithUndo(earlier, edit.stamp, edit.undoList);
    // The later spline must be erased before the last move, which would otherwise append it again
    // behind the joined one.
    EraseWithUndo(later, edit.stamp, edit.undoList);
    AppendOnLayer(this, joined, joinedLayer);
    MoveLayerSplinesToEnd(earlier + 1, count, layer, edit);
    return TRUE;
}

// Replaces the layer's live splines in [from, to) by copies at the end, in the same order. The
// array grows meanwhile, so to must not exceed its size at the call, or the loop would reach its
// own copies.
void CGVKCurves::MoveLayerSplinesToEnd(int from, int to, short layer, const COutlineEditContext& edit)
{
    for (int i = std::max(from, 0); i < to && i < GetSize(); ++i)
    {
        if (!IsLiveSplineOn(GetAt(i), layer))
            continue;
        AppendOnLayer(this, *GetAt(i), layer);
        EraseWithUndo(i, edit.stamp, edit.undoList);
    }
}

// Relies on array order running from nose to tail. A single spline with id 7 and 5 points is both
// first and last, giving 7 with index 0 and 7 with index 4. When none is found the ids are -1 and
// the indexes stay untouched.
BOOL CGVKCurves::FindEndSplines(short layer, int* firstId, int* firstIndex, int* lastId, int* lastIndex) const
{
    *firstId = -1;
    *lastId = -1;
    for (int i = 0; i < GetSize(); ++i)
        if (IsLiveSplineOn(GetAt(i), layer))
        {
            *firstId = GetAt(i)->id;
            *firstIndex = 0;
            break;
        }
    for (int i = GetSize() - 1; i >= 0; --i)
        if (IsLiveSplineOn(GetAt(i), layer))
        {
            *lastId = GetAt(i)->id;
            CCadSplineData* d = GetAt(i)->GetSplineData();
            *lastIndex = d ? static_cast<int>(d->points.GetSize()) - 1 : -1;
            break;
        }
    return *firstId >= 0 && *lastId >= 0;
}

BOOL CGVKCurves::GetLayerEndSplines(const CString& layer, int* firstId, int* firstIndex, int* lastId,
                                    int* lastIndex) const
{
    const short l = FindLayer(*this, layer);
    if (l < 0)
        return FALSE;
    return FindEndSplines(l, firstId, firstIndex, lastId, lastIndex);
}

// Appends two entries per layer to parallel arrays, first end then last. A layer without splines
// gives FALSE, and entries of earlier layers then remain in the arrays.
BOOL CGVKCurves::GetOutlineEndControlPoints(CDWordArray* ids, CDWordArray* indexes) const
{
    for (const char* name : kOutlineLayers)
    {
        int firstId = -1, firstIndex = 0, lastId = -1, lastIndex = 0;
        if (!GetLayerEndSplines(name, &firstId, &firstIndex, &lastId, &lastIndex))
            return FALSE;
        ids->Add(static_cast<DWORD>(firstId));
        ids->Add(static_cast<DWORD>(lastId));
        indexes->Add(static_cast<DWORD>(firstIndex));
        indexes->Add(static_cast<DWORD>(lastIndex));
    }
    return TRUE;
}

BOOL CGVKCurves::IsOutlineEndControlPoint(int id, int index) const
{
    CDWordArray ids, indexes;
    // One incomplete layer makes the answer FALSE for every point.
    if (!GetOutlineEndControlPoints(&ids, &indexes))
        return FALSE;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        if (static_cast<int>(ids.GetAt(i)) == id && static_cast<int>(indexes.GetAt(i)) == index)
            return TRUE;
    return FALSE;
}

void CGVKCurves::AddOutlineAxisLines(CGVKCurves* target)
{
    VERTEX sideStart, sideEnd, topStart, topEnd;
    // The end points are fetched first, so target gains either both lines or none.
    if (!target || !GetOutlineEndPoints(&sideStart, &sideEnd, &topStart, &topEnd))
        return;
    CCadObject* side = target->AddNew();
    side->SetLine(sideStart, sideEnd, CAD_OBJ_LINE);
    side->SetColor(1);
    CCadObject* top = target->AddNew();
    top->SetLine(topStart, topEnd, CAD_OBJ_LINE);
    top->SetColor(1);
}

void CGVKCurves::GetOutlineEditExtents(CRectD* out)
{
    CRectD r;
    GetExtents(&r, FALSE);
    // Without the top left layer the plain extents are returned, with no room for handles.
    const short left = FindLayer(*this, kLayerTopLeft);
    if (left >= 0)
    {
        for (CCadObject* o : *this)
        {
            CCadSplineData* d = o->type == CAD_OBJ_SPLINE && !o->IsErased() && o->layer != left
                                    ? o->GetSplineData()
                                    : nullptr;
            if (!d || !d->hasTangents || d->points.GetSize() == 0)
                continue;
            // The two tangent handles the editor shows.
            const VERTEX* p0 = d->points.GetAt(0);
            const VERTEX* pn = d->points.GetAt(d->points.GetSize() - 1);
            // The start handle lies against its tangent and the end handle along it: a start at x
            // = 0 with tangent x 30 widens the extents to -30.
            const VERTEX handles[2] = {Vertex(p0->x - d->startTangentX, p0->y - d->startTangentY),
                                       Vertex(pn->x + d->endTangentX, pn->y + d->endTangentY)};
            for (const VERTEX& h : handles)
            {
                r.left = std::min(r.left, h.x);
                r.right = std::max(r.right, h.x);
                r.bottom = std::min(r.bottom, h.y);
                r.top = std::max(r.top, h.y);
            }
        }
    }
    *out = r;
}
