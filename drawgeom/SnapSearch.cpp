// The object-snap search over a container: the per-entity candidates, then the kinds made
// of more than one entity (intersections, extended intersections, extensions, parallels),
// at most 500 drawn entities a call, resuming where the last call of this container
// stopped. The search state lives in the container; entities are remembered by id.
#include "core/Finite.h"
#include "core/RectD.h"
#include "core/Segment.h"
#include "core/SnapClock.h"
#include "core/SnapSettings.h"
#include "drawgeom/EntityDraw.h"
#include "drawgeom/EntitySnaps.h"
#include "drawgeom/SnapGuides.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoDxfReader.h"
#include "geokernel/GeoIntersect.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

namespace
{
// Only drawn, unerased entities count towards this limit, so a call may walk over more than 500
// indexes.
constexpr int kMaxExaminedPerCall = 500;
// In milliseconds. Acquire compares strictly, so a rest of exactly this length does not yet
// acquire.
constexpr std::int64_t kRestMs = 500;

// Kinds left out of everything built on extensions. SearchSnapCandidates also uses this to end its
// work on such an entity after the entity's own candidates.
bool TakesNoExtension(const CCadObject* o)
{
    return o->type == CAD_OBJ_POINT || o->type == CAD_OBJ_BLOCK_INSERT || o->type == CAD_OBJ_XREF;
}

// Accepts null, so results of GetAt can be passed straight in.
bool DrawnAndLive(const CCadObject* o)
{
    return o && o->IsDrawn() && !o->IsErased();
}

// Squared distance, without a root; compare it only with other squares.
double Distance2(GeoPoint a, double x, double y)
{
    return (a.x - x) * (a.x - x) + (a.y - y) * (a.y - y);
}

// The extension of an entity at its end nearer to a point (the end on equal distances).
struct Extension
{
    // Owned here. A null curve means that the entity has no extension at this end.
    GeoCurvePtr curve;
    int which = 1; // 0 start, 1 end
    int kind = 0;  // 1 the circle of an end arc
};

bool ExtensionNear(CCadObject& o, double x, double y, Extension* out)
{
    GeoCurve* c = o.GetGeometry(0);
    GeoPoint s, e;
    if (!c || !GetContourStartPoint(c, &s) || !GetContourEndPoint(c, &e))
        return false;
    // For ends at (0,0) and (10,0) and the point (7,1), the squares are 50 and 10, so the end is
    // taken. The choice is made before the extension is asked for: if that end yields none, the
    // other end is not tried.
    out->which = Distance2(e, x, y) <= Distance2(s, x, y) ? 1 : 0;
    out->curve.reset(out->which ? o.GetEndExtension(&out->kind) : o.GetStartExtension(&out->kind));
    return out->curve != nullptr;
}

// Builds the marker guide from an entity's end to the meeting point. It sets only the arc bit;
// callers that extend the end add bit 1 afterwards.
CSnapMarkerGuide GuideOf(CCadObject& o, const Extension& x, GeoPoint at)
{
    CSnapMarkerGuide g;
    g.arc = x.kind == 1 ? 1 : 0;
    // The meeting point serves as the start value for GetSnapEndPoint, which takes sx and sy by
    // address.
    double sx = at.x, sy = at.y;
    o.GetSnapEndPoint(x.which, at.x, at.y, &sx, &sy);
    g.startX = sx;
    g.startY = sy;
    GeoPoint c;
    if (g.arc && GeoArcGetCentre(x.curve.get(), &c))
    {
        g.centreX = c.x;
        g.centreY = c.y;
    }
    return g;
}

void CurvePoints(const GeoCurve* a, const GeoCurve* b, BOOL all, std::vector<GeoPoint>* out)
{
    // Two lines or arcs answer into an array, without a list.
    if (!all && a && b && a != b && (a->type == GEO_LINE || a->type == GEO_ARC) &&
        (b->type == GEO_LINE || b->type == GEO_ARC))
    {
        GeoIntersection records[2];
        const int n = GeoLineArcCurvesIntersect(a, b, records);
        // A negative count falls through to the general list method below; zero is a valid answer
        // and returns without points.
        if (n >= 0)
        {
            for (int i = 0; i < n && i < 2; ++i)
                out->push_back(records[i].point);
            return;
        }
    }
    CVertexList found;
    IntersectCurves(a, b, &found, all);
    for (INT_PTR i = 0; i < found.GetSize(); ++i)
        out->push_back({found[i]->x, found[i]->y});
}

// Where the two extensions meet inside r (all points of the curves when an elliptical arc
// takes part), and where each entity's curve meets the other's extension.
void Meetings(CCadObject& e, const Extension& ex, CCadObject& f, const Extension& fx, const CRectD& r,
              std::vector<GeoPoint>* out)
{
    std::vector<GeoPoint> ends;
    // GeoLineArcIntersect below handles lines and arcs, so an elliptical arc on either side needs
    // the general method.
    if (e.type == CAD_OBJ_ELLIPTICAL_ARC || f.type == CAD_OBJ_ELLIPTICAL_ARC)
        CurvePoints(ex.curve.get(), fx.curve.get(), TRUE, &ends);
    else
    {
        double pa[2], pb[2];
        GeoPoint pts[2];
        int kinds[2];
        const int n = GeoLineArcIntersect(ex.curve.get(), fx.curve.get(), pa, pb, pts, kinds, nullptr);
        for (int i = 0; i < n && i < 2; ++i)
            ends.push_back(pts[i]);
    }
    // Only the meetings of the two extensions are held to r. The points added below lie on one of
    // the entities themselves and are appended without this test.
    for (const GeoPoint& p : ends)
        if (Finite(p.x, p.y) && r.PtInRect(p.x, p.y))
            out->push_back(p);
    CurvePoints(e.GetGeometry(0), fx.curve.get(), FALSE, out);
    CurvePoints(f.GetGeometry(0), ex.curve.get(), FALSE, out);
}

// The nearest of the points to (x, y), running best d2 (earlier wins on equal distances).
bool Nearest(const std::vector<GeoPoint>& pts, double x, double y, double* d2, GeoPoint* best)
{
    // d2 is both limit and result: a caller can carry the best of earlier sets into the next. With
    // a limit of 1e300 and squares 9, 4, 4 the second point wins; with a limit of 4 none does,
    // best stays untouched and the result is false.
    bool found = false;
    for (const GeoPoint& p : pts)
    {
        if (!Finite(p.x, p.y))
            continue;
        const double d = Distance2(p, x, y);
        if (d < *d2)
        {
            *d2 = d;
            *best = p;
            found = true;
        }
    }
    return found;
}

// Joins segment index and position within the segment into one number that can be compared along
// the curve: index 2 with t 0.25 gives 2.25.
double ParamValue(const GeoParam& p)
{
    return p.index + p.t;
}

// The copy of the entity being drawn without its last vertex (the one that follows the
// cursor), for an open Polyline of more than two segments.
std::unique_ptr<CCadObject> DrawnCopy(CCadObject* d, int minSegments)
{
    // minSegments is exclusive: 2 asks for at least three segments, 0 for at least one. Other
    // kinds and closed Polylines give null, which callers take as no copy to search.
    if (!d || d->type != CAD_OBJ_POLYLINE || d->IsClosed() || d->GetSegmentCount() <= minSegments)
        return nullptr;
    std::unique_ptr<CCadObject> copy = d->Clone();
    if (!copy->RemoveLastVertex())
        return nullptr;
    // ParallelOf asks IsDrawn before it uses an entity, so the copy has to count as drawn.
    copy->SetDrawn(TRUE);
    return copy;
}

// Hover acquisition of an entity (and segment) under the cursor: the one rested on for
// more than the rest time becomes the acquired one.
void Acquire(CSnapSearchState& s, int id, int segment)
{
    // Called for each entity found under the cursor. The first call for an id and segment starts
    // the timer, later calls for the same pair only compare it, and a different pair restarts it.
    // With calls at 1000, 1400 and 1501 ms the pair is acquired at 1501, because 501 exceeds 500.
    const std::int64_t t = SnapTickMs();
    const bool hovered = s.hoveredId == id && s.hoveredSegment == segment;
    const bool acquired = s.acquiredId == id && s.acquiredSegment == segment;
    // A zero tick means that no timer is running. If the acquisition is dropped while the hovered
    // pair is unchanged, this test fails and the branch below starts a new rest period.
    if (hovered && !acquired && s.hoverTick != 0)
    {
        if (t - s.hoverTick > kRestMs)
        {
            s.acquiredId = id;
            s.acquiredSegment = segment;
            s.hoverTick = 0;
        }
    }
    else if (!acquired)
    {
        s.hoveredId = id;
        s.hoveredSegment = segment;
        s.hoverTick = t;
    }
}

// A kind whose hit test is the nearness of its drawn curve, with the point too far from the
// curve's box for any probe to reach it: the hit test would fail.
bool FarFromCurve(CCadObject* f, double x, double y, double reach)
{
    // Only kinds listed here may be ruled out by their box. For the others the answer is false,
    // which means that the real hit test has to be asked.
    switch (f->type)
    {
    case CAD_OBJ_LINE:
    case CAD_OBJ_ARC:
    case CAD_OBJ_CIRCLE:
    case CAD_OBJ_POLYLINE:
    case CAD_OBJ_SPLINE:
    case CAD_OBJ_ELLIPSE:
    case CAD_OBJ_ELLIPTICAL_ARC:
        break;
    default:
        return false;
    }
    const GeoCurve* c = f->GetGeometry(0);
    if (!c)
        return true;
    // The small surplus keeps rounding at the border from ruling out a curve the hit test might
    // accept. With a reach of 10 and xmin at 100, x = 89 is far, while 89.95 is still left to the
    // hit test.
    const double r = reach * 1.01 + 1e-9;
    return x < c->box.xmin - r || x > c->box.xmax + r || y < c->box.ymin - r || y > c->box.ymax + r;
}

// The indexes of the entities under the cursor and of the selected ones, in container
// order, worked out once per search call when a step first asks.
struct CursorHits
{
    // Valid for one cursor position and an unchanged container: the lists hold indexes, so adding,
    // removing or reselecting entities during the search would make them stale.
    CGVKCurves& c;
    double x, y, aperture;
    // An unset slot means not yet worked out, which differs from a list that came out empty.
    std::optional<std::vector<int>> plain, probed, selected;
    std::map<int, Extension> extensions;

    // The value of which selects the test: 0 the plain hit test, 1 the hit test with its last
    // argument TRUE, 2 the selection flag. Walking k upwards leaves the list ascending, and Holds,
    // upper_bound and set_union rely on that. Undrawn entities are not filtered out here, so users
    // check for them.
    const std::vector<int>& List(std::optional<std::vector<int>>& slot, int which)
    {
        if (!slot)
        {
            slot.emplace();
            for (int k = 0; k < c.GetSize(); ++k)
            {
                CCadObject* f = c.GetAt(k);
                // The selected list skips the box test, since selection does not depend on where
                // the cursor is.
                if (!f || f->IsErased() || (which != 2 && FarFromCurve(f, x, y, 2 * aperture)))
                    continue;
                const bool in = which == 2 ? f->IsSelected() != FALSE
                                           : f->HitTest(x, y, aperture, which == 1 ? TRUE : FALSE) != FALSE;
                if (in)
                    slot->push_back(k);
            }
        }
        return *slot;
    }
    // The extension of entity j at its end nearer to the cursor; null when it has none.
    const Extension* ExtensionAtCursor(int j)
    {
        auto it = extensions.find(j);
        if (it == extensions.end())
        {
            Extension e;
            CCadObject* f = c.GetAt(j);
            // A failure is stored too, as an entry without a curve, so the same entity is not
            // tried again in this search.
            if (!f || !ExtensionNear(*f, x, y, &e))
                e.curve.reset();
            it = extensions.emplace(j, std::move(e)).first;
        }
        // Map entries keep their address when others are added, so the pointer holds for the life
        // of this object.
        return it->second.curve ? &it->second : nullptr;
    }
    const std::vector<int>& Plain() { return List(plain, 0); }
    const std::vector<int>& Probed() { return List(probed, 1); }
    const std::vector<int>& Selected() { return List(selected, 2); }
};

// The list must be in ascending order, as List leaves it.
bool Holds(const std::vector<int>& sorted, int index)
{
    return std::binary_search(sorted.begin(), sorted.end(), index);
}
} // namespace

namespace
{
// Intersection candidates of entity e at index d with the entities after it; hits, when
// given, lists the entities that pass their hit test at this cursor.
BOOL IntersectionsOf(CGVKCurves& c, double x, double y, double aperture, CCadObject* e, int d,
                     CursorHits* cursorHits)
{
    // Without cursorHits the entities are hit-tested one by one further down, which is the way
    // SnapIntersections takes.
    const std::vector<int>* hits = cursorHits ? &cursorHits->Plain() : nullptr;
    if (!e || !e->HitTest(x, y, aperture, FALSE))
        return FALSE;
    std::vector<GeoPoint> pts;
    // Points where the curve crosses itself compete with the meetings with other entities.
    if (GeoCurve* own = e->GetGeometry(1))
    {
        GeoList* list = GeoListNew();
        if (list)
        {
            GeoCurveSelfIntersect(own, list);
            const double m = 0.1 * e->GetRelativeTolerance();
            const double start = ParamValue(own->start), end = ParamValue(own->end);
            for (GeoListNode* n = GeoListFirst(list); n; n = GeoNodeNext(n))
            {
                const auto* r = static_cast<const GeoIntersection*>(GeoNodeData(n));
                // If the curve runs from 0 to 4, a record that pairs parameter 0 with parameter 4
                // is only the seam where the curve closes. Both conditions are needed: a real
                // crossing may have one of its parameters at an end.
                if (ParamValue(r->param1) <= start + m && ParamValue(r->param2) >= end - m)
                    continue; // the closing point of a closed curve
                pts.push_back(r->point);
            }
            // The list and its records belong to this function, which is why the points are copied
            // out first.
            GeoIntersectionListFree(list);
        }
    }
    GeoCurve* drawn = e->GetGeometry(0);
    auto with = [&](CCadObject* f)
    {
        // The hit lists may contain undrawn entities, so this is checked here for both ways of
        // walking.
        if (!DrawnAndLive(f) || f->type == CAD_OBJ_BLOCK_INSERT || f->type == CAD_OBJ_XREF)
            return;
        CurvePoints(drawn, f->GetGeometry(0), FALSE, &pts);
        // A region's own curve does not bring in its holes; they are separate objects and are met
        // one by one.
        if (f->type == CAD_OBJ_REGION)
            for (int h = 0; h < f->GetRegionHoleCount(); ++h)
                if (CCadObject* hole = f->GetRegionHole(h))
                    CurvePoints(drawn, hole->GetGeometry(0), FALSE, &pts);
    };
    if (hits)
    {
        // Starts behind d, so a pair is handled once, from its lower index. With hits 2, 5, 9 and
        // d = 5 only 9 is met.
        for (auto it = std::upper_bound(hits->begin(), hits->end(), d); it != hits->end(); ++it)
            with(c.GetAt(*it));
    }
    else
    {
        for (int j = d + 1; j < c.GetSize(); ++j)
            if (CCadObject* f = c.GetAt(j); f && f->HitTest(x, y, aperture, FALSE))
                with(f);
    }
    double d2 = 1e300;
    GeoPoint best{0, 0};
    if (!Nearest(pts, x, y, &d2, &best))
        return FALSE;
    // For a region's hole e is the hole while index d is the region, so the candidate carries the
    // region's id.
    const CCadObject* owner = c.GetAt(d) ? c.GetAt(d) : e;
    // Only the nearest of the collected points is offered; a negative index from the list counts
    // as nothing added.
    return c.GetSnapCandidates()->AddCandidate(x, y, best.x, best.y, SNAP_INTERSECTION, owner->id) >= 0
               ? TRUE
               : FALSE;
}

// Extends entity i and another entity, each at the end nearer to its reference point, and offers
// the nearest meeting. The partner may be under the cursor, selected, or the entity remembered
// from an earlier call, so a user can touch one entity and then move on to the other.
BOOL ExtendedIntersectionOf(CGVKCurves& c, double x, double y, double aperture, int i, CursorHits* hits)
{
    CCadObject* e = c.GetAt(i);
    if (!DrawnAndLive(e) || TakesNoExtension(e) || e->IsClosed() || !e->HitTest(x, y, aperture, TRUE))
        return FALSE;
    CSnapSearchState& s = c.GetSnapSearchState();
    CRectD r;
    // The container's extents limit how far away two extensions may meet.
    c.GetExtents(&r, FALSE);
    Extension ex;
    bool found = false;
    double bestD2 = 1e300;
    GeoPoint best{0, 0};
    CSnapMarkerGuide guides[2];
    if (ExtensionNear(*e, x, y, &ex))
    {
        // The entities hit, selected or remembered, in container order.
        std::vector<int> order;
        if (hits)
        {
            const std::vector<int>& probed = hits->Probed();
            const std::vector<int>& selected = hits->Selected();
            // Probed 1, 4 and selected 4, 7 give 1, 4, 7 without a duplicate; a remembered 5 is
            // then inserted between 4 and 7. The order matters because on equal distances the
            // earlier entity wins.
            std::set_union(probed.begin(), probed.end(), selected.begin(), selected.end(),
                           std::back_inserter(order));
            const int remembered = s.rememberedId != kSnapNoEntity ? c.IndexOfId(s.rememberedId) : -1;
            if (remembered >= 0 && !Holds(order, remembered))
                order.insert(std::upper_bound(order.begin(), order.end(), remembered), remembered);
        }
        const int n = hits ? static_cast<int>(order.size()) : c.GetSize();
        for (int k = 0; k < n; ++k)
        {
            const int j = hits ? order[static_cast<size_t>(k)] : k;
            CCadObject* f = c.GetAt(j);
            if (j == i || !DrawnAndLive(f) || TakesNoExtension(f) || f->IsClosed())
                continue;
            const bool hit = hits ? Holds(hits->Probed(), j) : f->HitTest(x, y, aperture, TRUE) != FALSE;
            const bool remembered = s.rememberedId != kSnapNoEntity && f->id == s.rememberedId;
            if (!hit && !f->IsSelected() && !remembered)
                continue;
            // Such a partner takes part only through the remembered cursor position: that position
            // picks its end and is what its meeting points are measured from.
            const bool fromMemory = !hit && !f->IsSelected();
            const double rx = fromMemory ? s.rememberedX : x, ry = fromMemory ? s.rememberedY : y;
            Extension own;
            // The cached extension was chosen for the present cursor, so a partner from memory
            // needs one of its own.
            const Extension* fxp = hits && !fromMemory ? hits->ExtensionAtCursor(j) : nullptr;
            if (!fxp)
            {
                if (!ExtensionNear(*f, rx, ry, &own))
                    continue;
                fxp = &own;
            }
            const Extension& fx = *fxp;
            std::vector<GeoPoint> pts;
            Meetings(*e, ex, *f, fx, r, &pts);
            // Each entity's points compete by their distance to its reference point.
            GeoPoint p;
            double d2 = bestD2;
            if (Nearest(pts, rx, ry, &d2, &p))
            {
                bestD2 = d2;
                best = p;
                found = true;
                guides[0] = GuideOf(*e, ex, p);
                guides[1] = GuideOf(*f, fx, p);
                // Adds which end is extended as bit 1: an arc extended at its end gives 1 | 2 = 3,
                // a line extended at its start stays 0.
                guides[0].arc |= ex.which << 1;
                guides[1].arc |= fx.which << 1;
            }
        }
    }
    // Stored after the loop, which still reads the earlier memory, and before the return below, so
    // an entity is remembered even when it met nothing.
    s.rememberedId = e->id;
    s.rememberedX = x;
    s.rememberedY = y;
    if (!found)
        return FALSE;
    CSnapCallerData data;
    SetSnapGuides(&data, guides);
    return c.GetSnapCandidates()->AddCandidate(x, y, best.x, best.y, SNAP_EXTENDED_INTERSECTION, e->id,
                                               data) >= 0
               ? TRUE
               : FALSE;
}
} // namespace

namespace
{
// Extends the entity being drawn until it meets the extension of the acquired entity. Acquisition
// takes a rest of the cursor over several calls, kept in the container's search state; ParallelOf
// uses the same acquired id.
BOOL ExtensionOf(CGVKCurves& c, double x, double y, double aperture, CCadObject* drawing, CursorHits* hits)
{
    if (!drawing || TakesNoExtension(drawing) || drawing->IsClosed() || !Finite(x, y))
        return FALSE;
    CSnapSearchState& s = c.GetSnapSearchState();
    CRectD r;
    c.GetExtents(&r, FALSE);
    // Taken before the box grows: when an elliptical arc takes part, meetings are held to the
    // container's extents alone.
    CRectD ellipseBox = r;
    if (drawing->type == CAD_OBJ_POLYLINE)
    {
        CRectD d;
        drawing->GetExtents(&d);
        // A Polyline in progress may reach beyond the container's extents, so its own box is
        // added.
        r.UnionRect(r, d);
    }
    Extension dx;
    if (!ExtensionNear(*drawing, x, y, &dx))
        return FALSE;
    bool found = false;
    double bestD2 = 1e300;
    GeoPoint best{0, 0};
    CSnapMarkerGuide guides[2];
    auto compete = [&](CCadObject& f, bool copy)
    {
        Extension fx;
        // The copy of the drawing offers only the extension of its start, whichever end is nearer
        // to the cursor.
        if (copy)
        {
            fx.which = 0;
            fx.curve.reset(f.GetStartExtension(&fx.kind));
            if (!fx.curve)
                return;
        }
        else if (!ExtensionNear(f, x, y, &fx))
            return;
        std::vector<GeoPoint> pts;
        const bool ell = drawing->type == CAD_OBJ_ELLIPTICAL_ARC || f.type == CAD_OBJ_ELLIPTICAL_ARC;
        Meetings(*drawing, dx, f, fx, ell ? ellipseBox : r, &pts);
        GeoPoint p;
        // Works on a copy of the limit; bestD2 changes only when this entity has a nearer point.
        double d2 = bestD2;
        if (Nearest(pts, x, y, &d2, &p))
        {
            bestD2 = d2;
            best = p;
            found = true;
            guides[0] = GuideOf(*drawing, dx, p);
            guides[1] = GuideOf(f, fx, p);
            guides[0].arc |= dx.which << 1;
            guides[1].arc |= fx.which << 1;
        }
    };
    auto takes = [](CCadObject* f) { return f && !TakesNoExtension(f) && !f->IsErased() && !f->IsClosed(); };
    if (hits)
    {
        // The entities under the cursor are acquired; the acquired one meets the extension.
        for (int j : hits->Probed())
            if (CCadObject* f = c.GetAt(j); takes(f))
                Acquire(s, f->id, -1);
        // The drawn copy has an id of its own that stands for no container entity, so it is left
        // to the block below.
        if (s.acquiredId != kSnapNoEntity && s.acquiredId != kSnapDrawnCopy)
            if (CCadObject* f = c.FindById(s.acquiredId); takes(f) && f->IsDrawn())
                compete(*f, false);
    }
    else
    {
        // Does the same without the lists: each entity is hit-tested, perhaps acquired, and
        // competes in one pass. Undrawn entities can be acquired but do not compete.
        for (CCadObject* f : c)
        {
            if (!takes(f))
                continue;
            if (f->HitTest(x, y, aperture, TRUE))
                Acquire(s, f->id, -1);
            if (f->IsDrawn() && f->id == s.acquiredId)
                compete(*f, false);
        }
    }
    // Needs three segments or more, so at least two remain in the copy. This lets a Polyline meet
    // the extension of its own beginning.
    if (std::unique_ptr<CCadObject> copy = DrawnCopy(drawing, 2))
    {
        if (copy->HitTest(x, y, aperture, TRUE))
            Acquire(s, kSnapDrawnCopy, -1);
        if (s.acquiredId == kSnapDrawnCopy)
            compete(*copy, true);
    }
    if (!found)
        return FALSE;
    CSnapCallerData data;
    SetSnapGuides(&data, guides);
    return c.GetSnapCandidates()->AddCandidate(x, y, best.x, best.y, SNAP_EXTENSION, 1, data) >= 0 ? TRUE
                                                                                                   : FALSE;
}

// Offers the direction of an acquired entity as a parallel. Entities under the cursor are acquired
// by segment, and the candidate holds the direction at the nearest point of the acquired one.
BOOL ParallelOf(CGVKCurves& c, double x, double y, double aperture, CCadObject* drawing, CursorHits* hits)
{
    if (!drawing || TakesNoExtension(drawing) || drawing->IsClosed() || !Finite(x, y))
        return FALSE;
    CSnapSearchState& s = c.GetSnapSearchState();
    CSnapCandidateList& list = *c.GetSnapCandidates();
    const bool hasCandidate = list.FindByKind(SNAP_PARALLEL, 1) >= 0;
    // Without a parallel candidate in the list, the acquisition of a container entity is dropped,
    // and the cursor has to rest on it again. An acquired drawn copy is kept.
    if (!hasCandidate && s.acquiredId != kSnapNoEntity && s.acquiredId != kSnapDrawnCopy)
    {
        s.acquiredId = kSnapNoEntity;
        s.acquiredSegment = -1;
    }
    bool found = false;
    double direction = 0;
    auto visit = [&](CCadObject& f, int id, bool hit)
    {
        if (!hit)
            return;
        int segment = -1;
        double parameter = 0;
        GeoPoint foot{0, 0};
        // The segment is part of what is acquired, so moving to another segment of the same
        // Polyline starts a new rest period.
        f.GetPointOnCurve(x, y, &segment, &parameter, &foot);
        const int wasAcquired = s.acquiredId;
        const int wasSegment = s.acquiredSegment;
        Acquire(s, id, segment);
        // The list may change here, which is why the test after the visits asks it again instead
        // of using hasCandidate.
        if (s.acquiredId != wasAcquired || s.acquiredSegment != wasSegment)
            list.RemoveKind();
        if (f.IsDrawn() && id == s.acquiredId)
        {
            double nx = 0, ny = 0, angle = 0;
            if (f.GetNearestPoint(x, y, &nx, &ny, &angle))
            {
                found = true;
                // If more than one visit gets this far, the last one decides the direction.
                direction = angle;
            }
        }
    };
    auto takes = [](CCadObject* f) { return f && !TakesNoExtension(f) && !f->IsErased(); };
    if (hits)
    {
        for (int j : hits->Probed())
            if (CCadObject* f = c.GetAt(j); takes(f))
                visit(*f, f->id, true);
    }
    else
    {
        for (CCadObject* f : c)
            if (takes(f))
                visit(*f, f->id, f->HitTest(x, y, aperture, TRUE) != FALSE);
    }
    // Visited under its reserved id, since the copy is not in the container.
    if (std::unique_ptr<CCadObject> copy = DrawnCopy(drawing, 2))
        visit(*copy, kSnapDrawnCopy, copy->HitTest(x, y, aperture, TRUE) != FALSE);
    // A parallel candidate still in the list stays as it is; no second one is added beside it.
    if (!found || list.FindByKind(SNAP_PARALLEL, 1) >= 0)
        return FALSE;
    CSnapCallerData data;
    // The direction is kept as a unit vector: an angle of 0 gives (1, 0).
    data.values[0] = std::cos(direction);
    data.values[1] = std::sin(direction);
    // The candidate sits at the cursor itself. The id 1 is the one FindByKind asks for above, so
    // the next call finds it again.
    return list.AddCandidate(x, y, x, y, SNAP_PARALLEL, 1, data) >= 0 ? TRUE : FALSE;
}
} // namespace

// Runs the search in slices. Each call takes up to 500 drawn entities from the resume index, adds
// their own candidates and the kinds made from pairs, then handles the entity being drawn,
// whatever slice was reached. The result tells whether this call added a candidate.
BOOL CGVKCurves::SearchSnapCandidates(double x, double y, double aperture, int kinds, double baseX,
                                      double baseY, CCadObject* drawing, BOOL deferred,
                                      const CSnapSettings* settings)
{
    // Comes before the early returns, so old candidates disappear even when snapping is switched
    // off.
    m_snapCandidates.RemoveExpired();
    // Null settings do not switch the search off.
    if ((settings && !settings->m_bObjectSnap) || kinds == 0)
        return FALSE;
    if (!Finite(x, y) || !std::isfinite(aperture))
        return FALSE;
    const int count = GetSize();
    CSnapSearchState& s = m_snapState;
    // Steps back by one entity and starts over once the end was reached. With 1200 drawn entities
    // the calls cover 0 to 499, 499 to 998 and 998 to 1199; the index is then 1200, not below the
    // count, and the next call begins at 0.
    int j = s.resumeIndex < count && s.resumeIndex - 1 >= 0 ? s.resumeIndex - 1 : 0;
    // A remembered entity that is gone is forgotten.
    if (s.rememberedId != kSnapNoEntity && !FindById(s.rememberedId))
        s.rememberedId = kSnapNoEntity;
    // Shared by all steps of this call, so each list of hits is worked out at most once.
    CursorHits hits{*this, x, y, aperture, {}, {}, {}, {}};
    BOOL any = FALSE;
    int examined = 0;
    for (; j < count && examined < kMaxExaminedPerCall; ++j)
    {
        CCadObject* o = GetAt(j);
        if (!DrawnAndLive(o))
            continue;
        ++examined;
        // The operator |= always evaluates its right side, so one success does not keep later
        // kinds from being searched.
        any |= o->AddSnapCandidates(x, y, aperture, kinds, baseX, baseY, &m_snapCandidates, deferred);
        if (TakesNoExtension(o))
            continue;
        if (kinds & SNAP_INTERSECTION)
        {
            if (o->HitTest(x, y, aperture, FALSE))
            {
                // The slice limits only the first entity of a pair; its partners come from the
                // whole rest of the container.
                any |= IntersectionsOf(*this, x, y, aperture, o, j, &hits);
                if (o->type == CAD_OBJ_REGION)
                    for (int k = 0; k < o->GetRegionHoleCount(); ++k)
                        any |= IntersectionsOf(*this, x, y, aperture, o->GetRegionHole(k), j, &hits);
            }
        }
        if ((kinds & SNAP_EXTENDED_INTERSECTION) && o->HitTest(x, y, aperture, TRUE))
            any |= ExtendedIntersectionOf(*this, x, y, aperture, j, &hits);
        if (kinds & SNAP_EXTENDED_SELF_INTERSECTION)
            any |= SnapExtendedSelfIntersection(x, y, aperture, j);
    }
    if (drawing && drawing->GetGeometry(0))
    {
        // With 0 as the limit even a Polyline of one or two segments offers its fixed part for
        // snapping; the vertex at the cursor is left out.
        if (std::unique_ptr<CCadObject> copy = DrawnCopy(drawing, 0))
            any |= copy->AddSnapCandidates(x, y, aperture, kinds, baseX, baseY, &m_snapCandidates, deferred);
        if (kinds & SNAP_EXTENSION)
            any |= ExtensionOf(*this, x, y, aperture, drawing, &hits);
        if (kinds & SNAP_PARALLEL)
            any |= ParallelOf(*this, x, y, aperture, drawing, &hits);
    }
    // The index where the loop stopped, that is, the first one not looked at.
    s.resumeIndex = j < 0 ? 0 : j;
    return any;
}

// The single searches pass no hit lists, so the entities are tested directly for this one call.
BOOL CGVKCurves::SnapIntersections(double x, double y, double aperture, CCadObject* entity, int index)
{
    return IntersectionsOf(*this, x, y, aperture, entity, index, nullptr);
}

BOOL CGVKCurves::SnapExtendedIntersection(double x, double y, double aperture, int index)
{
    return ExtendedIntersectionOf(*this, x, y, aperture, index, nullptr);
}

// Lets the two extensions of one open entity meet each other, as for a Polyline whose first and
// last segments would cross if continued. Both ends are used whatever the cursor is nearer to; the
// cursor only chooses between the meeting points.
BOOL CGVKCurves::SnapExtendedSelfIntersection(double x, double y, double aperture, int index)
{
    CCadObject* e = GetAt(index);
    if (!DrawnAndLive(e) || TakesNoExtension(e) || e->type == CAD_OBJ_CIRCLE || e->type == CAD_OBJ_ELLIPSE ||
        e->IsClosed() || !e->HitTest(x, y, aperture, TRUE))
        return FALSE;
    Extension a, b;
    a.which = 0;
    a.curve.reset(e->GetStartExtension(&a.kind));
    b.which = 1;
    b.curve.reset(e->GetEndExtension(&b.kind));
    // Both extensions are needed; an entity that can be extended at one end only has no such
    // point.
    if (!a.curve || !b.curve)
        return FALSE;
    double pa[2], pb[2];
    GeoPoint pts[2];
    int kindsOut[2];
    const int n = GeoLineArcIntersect(a.curve.get(), b.curve.get(), pa, pb, pts, kindsOut, nullptr);
    std::vector<GeoPoint> found;
    for (int i = 0; i < n && i < 2; ++i)
        found.push_back(pts[i]);
    double d2 = 1e300;
    GeoPoint best{0, 0};
    if (!Nearest(found, x, y, &d2, &best))
        return FALSE;
    CSnapMarkerGuide guides[2] = {GuideOf(*e, a, best), GuideOf(*e, b, best)};
    // Guide 0 extends the start, so its bit 1 stays clear; guide 1 extends the end.
    guides[1].arc |= 1 << 1;
    CSnapCallerData data;
    SetSnapGuides(&data, guides);
    return m_snapCandidates.AddCandidate(x, y, best.x, best.y, SNAP_EXTENDED_SELF_INTERSECTION, e->id,
                                         data) >= 0
               ? TRUE
               : FALSE;
}

BOOL CGVKCurves::SnapExtension(double x, double y, double aperture, CCadObject* drawing)
{
    return ExtensionOf(*this, x, y, aperture, drawing, nullptr);
}

BOOL CGVKCurves::SnapParallel(double x, double y, double aperture, CCadObject* drawing)
{
    return ParallelOf(*this, x, y, aperture, drawing, nullptr);
}

// Replaces the contents of this container by the lines, arcs, circles and the trace to 3D face
// kinds of the file. Everything is first read into a separate container and copied over only after
// the file was read without error, so a refusal shows a message and changes nothing here.
BOOL CGVKCurves::LoadDxfR12(const CString& path)
{
    // Only reports and returns FALSE; an open file has to be closed before it is called.
    auto refuse = [&]()
    {
        AfxMessageBox(LoadResString(63908) + path, MB_ICONERROR);
        return FALSE;
    };
    GeoDxfFile* h = GeoDxfOpen(path, GEO_DXF_READ);
    if (!h)
        return refuse();
    // Read into a container of its own: a damaged file leaves this one as it was.
    CGVKCurves fresh;
    // Starts without layers, so the list will hold just those the entities name.
    fresh.GetLayers()->RemoveAll();
    // If the block is not found, ok is false, the loop is skipped and the file is refused.
    bool ok = GeoDxfSeek(h, nullptr, GEO_DXF_SEEK_BLOCK);
    while (ok)
    {
        GeoDxfEntity* e = GeoDxfReadEntity(h, nullptr);
        // Null ends the loop both at the end of the entities and on an error; the read status
        // below tells them apart.
        if (!e)
            break;
        const int kind = e->type;
        // Other kinds give no curve and are passed over, but their entity is still freed at the
        // end of the loop body.
        GeoCurvePtr c(kind == GEO_DXF_LINE || kind == GEO_DXF_ARC || kind == GEO_DXF_CIRCLE ||
                              (kind >= GEO_DXF_TRACE && kind <= GEO_DXF_3DFACE)
                          ? GeoDxfEntityToCurve(e)
                          : nullptr);
        if (c)
        {
            CCadObject* o = fresh.AddNew();
            bool made = false;
            if (kind == GEO_DXF_LINE)
            {
                GeoPoint a, b;
                if (GeoCurveStartPoint(c.get(), &a) && GeoCurveEndPoint(c.get(), &b))
                {
                    o->type = CAD_OBJ_LINE;
                    o->SetLineSegment(a.x, a.y, b.x, b.y);
                    made = true;
                }
            }
            else if (kind == GEO_DXF_ARC)
            {
                GeoPoint centre;
                double radius = 0, start = 0, sweep = 0;
                int direction = 1;
                if (GeoArcGetData(c.get(), &centre, &radius, &start, &sweep, &direction))
                {
                    CSegment seg;
                    seg.isArc = 1;
                    seg.centerX = centre.x;
                    seg.centerY = centre.y;
                    seg.radius = radius;
                    seg.startAngle = start;
                    // The segment keeps the direction in the sign of its sweep. With radius 2
                    // around (0,0), start 0, a sweep of a quarter turn and a direction other than
                    // 1, the sweep becomes minus a quarter turn and the end is (0,-2).
                    seg.sweep = direction == 1 ? sweep : -sweep;
                    seg.startX = centre.x + radius * std::cos(start);
                    seg.startY = centre.y + radius * std::sin(start);
                    seg.endX = centre.x + radius * std::cos(start + seg.sweep);
                    seg.endY = centre.y + radius * std::sin(start + seg.sweep);
                    seg.UpdateMidPoint();
                    made = o->SetBulgeSegment(seg) != FALSE;
                }
            }
            else
            {
                // release gives up the curve, so the pointer c no longer frees it.
                o->SetCurve(c.release(), FALSE, kind == GEO_DXF_CIRCLE ? CAD_OBJ_CIRCLE : CAD_OBJ_POLYLINE);
                made = true;
            }
            if (!made)
            {
                // The object was added before its data was known to be usable. It is still the
                // last one, so this removes exactly that object.
                fresh.RemoveLast();
            }
            else
            {
                const char* layerName = GeoDxfEntityLayer(e);
                CCadLayers* layers = fresh.GetLayers();
                BOOL known = FALSE;
                // An entity without a layer name goes to layer "0", which is added on first use
                // like the others.
                int layer = layers->FindByName(layerName ? layerName : "0", &known);
                if (!known || layer < 0)
                    layer = layers->Add(CCadLayer(layerName ? layerName : "0"), FALSE);
                // The index refers to the layers of fresh. It stays right after the copy below
                // because the layer list is copied whole and the entities are added with
                // kKeepLayer.
                o->layer = static_cast<short>(layer < 0 ? 0 : layer);
                o->SetColor(static_cast<short>(GeoDxfEntityColor(e)));
            }
        }
        GeoDxfEntityFree(e);
    }
    // A failed seek stays a failure; otherwise the read status decides. It has to be asked before
    // the file is closed.
    ok = ok && GeoDxfReadStatus(h) == 0;
    GeoDxfClose(h);
    if (!ok)
        return refuse();
    // A file without usable entities still leaves one layer in the list.
    if (fresh.GetLayers()->GetSize() == 0)
        fresh.GetLayers()->Add(CCadLayer("0"), FALSE);
    // The first change to this container; no refusal is possible after it.
    DeleteContents();
    if (layers)
        layers->CopyFrom(*fresh.GetLayers());
    // Copies are added, because fresh still owns its objects and frees them on return.
    for (CCadObject* o : fresh)
        AddCopy(o, nullptr, kKeepLayer);
    RecalcExtents(FALSE);
    return TRUE;
}
