// The CAD view: the commands that change drawn objects: TRIM, BREAK, FILLET, EXPLODE, JOIN
// and DIVIDE. Each works on copies and enters the drawing only when the whole change is
// made, as one undo step that erases the old objects and adds the new ones.
#include "cadeditor/ViewCad.h"
#include "cadeditor/ViewCadDrawSupport.h"
#include "cadeditor/ViewCad_EditPanel.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/Segment.h"
#include "dimensions/DimData.h"
#include "dimensions/DimKinds.h"
#include "dimensions/DimTolerance.h"
#include "drawgeom/Fillet.h"
#include "drawgeom/LineTypePath.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "geokernel/GeoCurve.h"
#include "platform/ui/StringTable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

using namespace drawcmd;

namespace
{
// Coordinates and lengths closer than this count as equal. End matching and joining use ten times
// as much, 1e-6, since their points have already been through a trim or an intersection.
constexpr double kPointTolerance = 1e-7;

// The resource text itself is the format string, so it must take one int and nothing else.
// ReplaceObjects looks for %i before it calls this.
CString FormatCount(UINT id, int n)
{
    CString s;
    s.Format(LoadResString(id).GetString(), n);
    return s;
}

double DistG(GeoPoint a, GeoPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A place on an object's curve: its point and its order along the curve.
struct CurvePlace
{
    GeoPoint point{};
    // On a circle this is an angle from 0 up in radians, on other curves the segment number plus
    // the parameter in it. Keys are comparable only between places on the same object.
    double key = 0.0;
};

bool IsCircle(const CCadObject& o)
{
    return o.type == CAD_OBJ_CIRCLE;
}

// The circle's centre, radius and running direction.
bool CircleOf(const CCadObject& o, GeoPoint* centre, double* radius, int* direction)
{
    const GeoCurve* c = o.curve.get();
    int orientation = 1;
    // The outputs may be partly written when this fails, so callers must not read them then. The
    // orientation is different: if it can't be read, the default 1 stands and the circle still
    // counts as found.
    if (!c || !GeoArcGetCentre(c, centre) || !GeoArcGetRadius(c, radius))
        return false;
    GeoArcGetOrientation(c, &orientation);
    *direction = orientation < 0 ? -1 : 1;
    return true;
}

// Projects a free point, such as a click or an intersection, onto the object and gives the place
// there. Empty when the object has no usable curve at that point or a circle's radius is not
// positive.
std::optional<CurvePlace> PlaceOn(CCadObject& o, double x, double y)
{
    CurvePlace place;
    if (IsCircle(o))
    {
        GeoPoint c{};
        double r = 0;
        int dir = 1;
        if (!CircleOf(o, &c, &r, &dir) || !(r > 0))
            return std::nullopt;
        // The point is moved along the ray from the centre: with centre (0,0) and radius 5, a
        // click at (0,10) gives (0,5). Its key is pi/2 on a circle with direction 1, and -pi/2
        // raised to 3pi/2 with direction -1.
        const double a = std::atan2(y - c.y, x - c.x);
        place.point = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
        // Angles run in the circle's direction from its angle-0 point.
        double k = dir * a;
        while (k < 0)
            k += 2 * std::numbers::pi;
        place.key = k;
        return place;
    }
    int segment = 0;
    double t = 0;
    GeoPoint foot{};
    if (!o.GetPointOnCurve(x, y, &segment, &t, &foot))
        return std::nullopt;
    place.point = foot;
    // Segment 2 at parameter 0.25 gives 2.25. The order holds as long as the parameter spans no
    // more than one unit per segment.
    place.key = segment + t;
    return place;
}

// Guards against pieces shrunk to a point. The geometry is asked for first, so an object that
// can't supply it is refused before its length is measured.
bool HasLength(CCadObject& o)
{
    return o.GetGeometry(0) && o.GetLength() > kPointTolerance;
}

// The part from the start to the point, and from the point to the end.
std::unique_ptr<CCadObject> Head(const CCadObject& o, GeoPoint p)
{
    // Trimming works on a clone, so the drawing's object stays whole. Null means that the cut
    // failed or left nothing, as when the point is the start itself; callers treat that as "no
    // piece", not as an error.
    std::unique_ptr<CCadObject> part = o.Clone();
    if (!part->TrimEndAtXY(p.x, p.y) || !HasLength(*part))
        return nullptr;
    return part;
}

std::unique_ptr<CCadObject> Tail(const CCadObject& o, GeoPoint p)
{
    std::unique_ptr<CCadObject> part = o.Clone();
    if (!part->TrimStartAtXY(p.x, p.y) || !HasLength(*part))
        return nullptr;
    return part;
}

// The part of a closed object that runs from one place to the other in its direction.
std::unique_ptr<CCadObject> KeepRunning(CCadObject& o, const CurvePlace& from, const CurvePlace& to)
{
    // A circle has no segments to cut, so the kept part is built as an arc around the same centre.
    if (IsCircle(o))
    {
        GeoPoint c{};
        double r = 0;
        int dir = 1;
        if (!CircleOf(o, &c, &r, &dir))
            return nullptr;
        const double a0 = std::atan2(from.point.y - c.y, from.point.x - c.x);
        const double a1 = std::atan2(to.point.y - c.y, to.point.x - c.x);
        // The raw difference of two atan2 angles can have the wrong sign for the running
        // direction. From pi/2 to 0 it is -pi/2: direction 1 turns that into 3pi/2, direction -1
        // keeps it. Coinciding points would give a full turn, which is why both callers refuse
        // them first.
        double sweep = a1 - a0;
        while (dir > 0 && sweep <= 0)
            sweep += 2 * std::numbers::pi;
        while (dir < 0 && sweep >= 0)
            sweep -= 2 * std::numbers::pi;
        std::unique_ptr<CCadObject> arc = o.Clone();
        if (!arc->SetArcCentreStartSweep(from.point, c, sweep) || !HasLength(*arc))
            return nullptr;
        return arc;
    }
    // The kept part does not pass the closing vertex, so one cut between two positions is enough.
    // Segment and parameter are asked for again because the place holds only their sum.
    if (from.key < to.key)
    {
        int s1 = 0, s2 = 0;
        double t1 = 0, t2 = 0;
        if (!o.GetPointOnCurve(from.point.x, from.point.y, &s1, &t1, nullptr) ||
            !o.GetPointOnCurve(to.point.x, to.point.y, &s2, &t2, nullptr))
            return nullptr;
        std::unique_ptr<CCadObject> part = o.Clone();
        if (!part->KeepBetween(s1, t1, s2, t2) || !HasLength(*part))
            return nullptr;
        return part;
    }
    // Across the closing vertex: the tail from the first place, then the head to the second.
    std::unique_ptr<CCadObject> tail = Tail(o, from.point);
    // With from at 2.5 and to at 0.5 on a four-segment outline, the tail covers 2.5 to 4 and the
    // head 0 to 0.5.
    std::unique_ptr<CCadObject> head = Head(o, to.point);
    // One part is missing when a place falls on the closing vertex; the other is then the whole
    // result. If both are missing, this returns null.
    if (!tail || !head)
        return tail ? std::move(tail) : std::move(head);
    // The two parts meet at the closing vertex and are joined in a temporary list. The source
    // objects stay owned by tail and head.
    CGVKCurves both;
    both.AddCopy(tail.get(), nullptr, kKeepLayer);
    both.AddCopy(head.get(), nullptr, kKeepLayer);
    both.JoinCurves(kPointTolerance * 10);
    CCadObject* joined = nullptr;
    int live = 0;
    for (CCadObject* e : both)
        if (!e->IsErased())
        {
            joined = e;
            ++live;
        }
    // Anything but a single live object means the halves did not become one curve, and a split
    // result must not pass for the kept part.
    if (live != 1 || !joined)
        return nullptr;
    // The joined object belongs to the temporary list and goes with it, so the result has to be a
    // clone.
    std::unique_ptr<CCadObject> out = joined->Clone();
    out->id = o.id;
    return out;
}

// Picks the builder by object type. FALSE, for a failed build or for a type without a builder,
// makes ExplodeDimension add nothing, and the object then stays as it is.
BOOL BuildDimension(CCadObject& o, CCadDC* dc)
{
    switch (o.type)
    {
    case CAD_OBJ_DIM_LINEAR:
        return BuildLinearDimGeometry(o, dc);
    case CAD_OBJ_DIM_ARC_LENGTH:
        return BuildArcLengthDimGeometry(o, dc);
    case CAD_OBJ_DIM_ORDINATE:
        return BuildOrdinateDimGeometry(o, dc);
    case CAD_OBJ_DIM_ANGULAR:
        return BuildAngularDimGeometry(o, dc);
    case CAD_OBJ_DIM_RADIAL:
        return BuildRadialDimGeometry(o, dc);
    case CAD_OBJ_TOLERANCE_FRAME:
        return BuildToleranceFrameStrokes(o, dc);
    case CAD_OBJ_LEADER:
        return BuildLeaderGeometry(o, dc);
    default:
        return FALSE;
    }
}

// A dimension's pieces: its generated texts and its strokes as lines and polylines.
void ExplodeDimension(CCadObject& o, CCadDC* dc, CGVKCurves* out)
{
    // The build has to come first, because the texts and strokes read below are taken from the
    // object's data. It works on the object passed in, so ExplodeSelected hands over a clone.
    if (!BuildDimension(o, dc))
        return;
    const auto addGenerated = [&](const CGVKCurves* g)
    {
        if (g)
            for (CCadObject* e : *g)
                if (!e->IsErased())
                {
                    CCadObject* n = out->AddNew();
                    // The id given by the output list is put back after Copy, so the piece can't
                    // end up with the id of the generated text. The layer is that of the
                    // dimension, whatever the generated object had.
                    const int id = n->id;
                    n->Copy(*e);
                    n->id = id;
                    n->layer = o.layer;
                }
    };
    const auto addStrokes = [&](const CLineTypePath* strokes)
    {
        // Strokes are not objects yet: ToEntities asks the callback for a new one for each piece
        // and gives it the dimension's colour, layer and line weight.
        if (strokes)
            strokes->ToEntities([out] { return out->AddNew(); }, o.color, o.layer, o.lineweight);
    };
    // The data kind decides where the pieces lie. Linear-type dimension data has two stroke sets,
    // tolerance frames and leaders have one; data of no known kind yields nothing.
    if (auto* tail = dynamic_cast<CDimTail*>(o.data.get()))
    {
        addGenerated(tail->generated.get());
        addStrokes(tail->strokes1.get());
        addStrokes(tail->strokes2.get());
    }
    else if (CCadToleranceData* t = GetToleranceData(o))
    {
        addGenerated(t->generated.get());
        addStrokes(t->strokes.get());
    }
    else if (CCadLeaderData* l = GetLeaderData(o))
    {
        addGenerated(l->generated.get());
        addStrokes(l->strokes.get());
    }
}

// Arcs and lines are open here without being asked. A closed curve needs two different cuts to
// lose a part, while an open one can be cut once.
bool IsClosedCurve(CCadObject& o)
{
    return IsCircle(o) || (o.type != CAD_OBJ_ARC && o.type != CAD_OBJ_LINE && o.IsClosed());
}

// The open ends of a curve (a crossing there cuts nothing off).
bool AtEnd(CCadObject& o, GeoPoint p)
{
    // An end that can't be read simply doesn't match, so the crossing is then kept as a cut.
    GeoPoint s{}, e{};
    return (o.GetEndPoint(0, &s) && DistG(s, p) < kPointTolerance * 10) ||
           (o.GetEndPoint(1, &e) && DistG(e, p) < kPointTolerance * 10);
}

// True only for two lines; other types are left for the fillet computation to judge.
bool Parallel(CCadObject& a, CCadObject& b)
{
    GeoPoint a0{}, a1{}, b0{}, b1{};
    if (a.type != CAD_OBJ_LINE || b.type != CAD_OBJ_LINE || !a.GetEndPoint(0, &a0) ||
        !a.GetEndPoint(1, &a1) || !b.GetEndPoint(0, &b0) || !b.GetEndPoint(1, &b1))
        return false;
    const double ux = a1.x - a0.x, uy = a1.y - a0.y, vx = b1.x - b0.x, vy = b1.y - b0.y;
    // The cross product equals both lengths times the sine of the angle, so dividing the lengths
    // out compares the sine with 1e-12, whatever the size of the lines. A line of zero length
    // gives 0 <= 0 and counts as parallel.
    const double cross = ux * vy - uy * vx;
    return std::fabs(cross) <= 1e-12 * std::hypot(ux, uy) * std::hypot(vx, vy);
}

// Moves the end of the copy that meets the fillet to the tangent point; false when the
// tangent point does not lie between the corner and the far end.
bool ShapeToFillet(CCadObject& c, int end, GeoPoint tangent, GeoPoint corner)
{
    // The far end is the one that stays. If it lies 10 from the corner, a tangent point at 3
    // passes, while one at 10 or 12 would use up the whole curve and is refused.
    GeoPoint far{};
    if (!c.GetEndPoint(end == 1 ? 0 : 1, &far) ||
        DistG(tangent, corner) >= DistG(far, corner) - kPointTolerance)
        return false;
    // For lines and arcs the end is set to the tangent point, which may lie beyond the present
    // end. Other curves are only trimmed, so for them the tangent point has to be on the curve.
    switch (c.type)
    {
    case CAD_OBJ_LINE:
    case CAD_OBJ_ARC:
    case CAD_OBJ_ELLIPTICAL_ARC:
        return c.ExtendEndToPoint(tangent.x, tangent.y, end) && HasLength(c);
    default:
        return (end == 1 ? c.TrimEndAtXY(tangent.x, tangent.y) : c.TrimStartAtXY(tangent.x, tangent.y)) &&
               HasLength(c);
    }
}
} // namespace

// ---- starting ----

int CViewCad::StartModifyRow(CViewCad& v, const CString& word, const CCadCommandRow& row)
{
    // Returns 1 on every path. EXPLODE and JOIN run to their end here if there is a selection; the
    // other commands only set up their first step and go on in ModifyCommandPoint and
    // ModifyCommandWord.
    v.m_bExtentsShown = FALSE;
    if (row.command == kModExplode || row.command == kModJoin)
    {
        // As ERASE: the selection first, then the whole selection at once.
        if (!v.CanEditSelection(word))
            return 1;
        if (v.StartSelectionCommand(word, row.command == kModExplode ? "explode" : "join"))
            return 1;
        // Set before the work, because ExplodeSelected and JoinSelected take the name of the undo
        // step from this row.
        v.m_pModifyRow = &row;
        if (row.command == kModExplode)
            v.ExplodeSelected();
        else
            v.JoinSelected();
        v.EndCommand(TRUE, TRUE, FALSE, TRUE);
        return 1;
    }
    if (v.m_nCommand != 0 && !v.m_bSuspended)
        v.CancelCommand(FALSE);
    v.EndCommand(FALSE, TRUE, TRUE, FALSE);
    v.m_strCommandWord = word;
    v.m_nCommand = row.command;
    v.m_pModifyRow = &row;
    // What the previous command left behind is cleared. An old trim count would let UNDO in TRIM
    // reach back past the start of this command.
    v.m_modifyEdges.clear();
    v.m_nModifyPicked = -1;
    v.m_nTrimSteps = 0;
    if (row.command == kModTrim && v.CountSelected() > 0)
    {
        // A selection made before the command gives the cutting edges.
        for (CCadObject* o : *v.GetDrawing()->GetCurves())
            if (o->IsSelected())
                v.m_modifyEdges.push_back(o->id);
        // The edges are kept as ids, so the selection can be dropped, and the command goes
        // straight to the step that picks objects to trim.
        v.UnselectAll(FALSE);
        v.SetStepId(row.firstStep + 1, 65250, FALSE);
        return 1;
    }
    if (row.command == kModFillet)
        v.SetStepNumber(row.firstStep, row.prompt, v.m_dFilletRadius, FALSE);
    else
        v.SetStepId(row.firstStep, row.prompt, FALSE);
    return 1;
}

// ---- the one way a change enters the drawing ----

BOOL CViewCad::ReplaceObjects(const std::vector<int>& erase,
                              const std::vector<std::unique_ptr<CCadObject>>& add, UINT reportId,
                              UINT undoNameId)
{
    // The caller keeps ownership of the objects in add; the drawing receives copies. FALSE means
    // that nothing was changed, while an exception is passed on after the rollback.
    CCadDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c)
        return FALSE;
    // Objects on a locked layer stay as they are; new ones need a layer that takes them.
    for (int id : erase)
        if (IsObjectLocked(id))
            return FALSE;
    // A change that only erases needs no layer for new objects, so the current layer is not
    // checked then.
    if (!add.empty() && !CheckLayerPermissions(CString()))
        return FALSE;
    c->SetModifiedAll(FALSE);
    d->BeginUndo(3);
    std::vector<int> added;
    d->Lock();
    try
    {
        // It runs inside the try with the undo step open, so a hook that throws goes through the
        // same rollback as a real failure.
        if (m_editFaultHook)
            m_editFaultHook("CViewCad::ReplaceObjects");
        for (int id : erase)
            d->EraseObject(id);
        for (const auto& o : add)
        {
            // The new object keeps the id from AddNew, not that of the piece. Pieces cloned from a
            // selected object would come in selected, so the selection is taken off.
            CCadObject* n = c->AddNew();
            const int id = n->id;
            n->Copy(*o);
            n->id = id;
            n->Select(FALSE, 0);
            added.push_back(id);
        }
    }
    catch (...)
    {
        // Nothing half-changed stays behind.
        for (int id : added)
            c->RemoveById(id);
        // The step's erase mark tells RestoreErased which objects to bring back. This must come
        // before ResetUndoStep, while the step still holds the mark.
        if (CUndoStep* step = d->GetCurrentStep())
            c->RestoreErased(step->eraseMark, &step->reErased);
        // The lock is released on this path too, before the exception goes on to the caller.
        d->Unlock();
        d->ResetUndoStep();
        throw;
    }
    d->Unlock();
    CString report = LoadResString(reportId);
    // The count is that of the objects added, not of those erased: a line trimmed in its middle
    // reports 2.
    if (report.Find("%i") >= 0)
        report = FormatCount(reportId, static_cast<int>(add.size()));
    CommitStep(report, LoadResString(undoNameId), TRUE);
    RefreshLater();
    return TRUE;
}

// ---- points and words of the running command ----

BOOL CViewCad::ModifyCommandPoint(const VERTEX& p)
{
    // TRUE means the click was used, even if it was refused with a message; the step then stays
    // and the user can try again. FALSE leaves the click to the caller.
    CCadDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    // The row has to belong to the running command, since a pointer from an earlier one can still
    // be set.
    if (!c || !m_pModifyRow || m_pModifyRow->command != m_nCommand)
        return FALSE;
    const UINT undoName = m_pModifyRow->undoName;
    switch (m_nStep)
    {
    case 820:
    {
        CCadObject* o = PickDrawingObject(p);
        if (!o)
        {
            DrawInvalid(65268);
            return TRUE;
        }
        // Picking the same edge twice stores its id once. The step then repeats until the user
        // presses Enter.
        if (std::find(m_modifyEdges.begin(), m_modifyEdges.end(), o->id) == m_modifyEdges.end())
            m_modifyEdges.push_back(o->id);
        o->Select(TRUE, 0);
        RefreshLater();
        SetStepId(820, 65249, FALSE);
        return TRUE;
    }
    case 821:
    {
        CCadObject* o = PickDrawingObject(p);
        if (!o)
        {
            DrawInvalid(65268);
            return TRUE;
        }
        if (!o->CanTrim())
        {
            DrawInvalid(65252);
            return TRUE;
        }
        // The place of the click decides which part goes: the one between the nearest crossings on
        // either side of it.
        const auto pick = PlaceOn(*o, p.x, p.y);
        if (!pick)
        {
            DrawInvalid(65252);
            return TRUE;
        }
        std::vector<CurvePlace> cuts;
        const bool closed = IsClosedCurve(*o);
        for (CCadObject* e : *c)
        {
            if (e == o || e->IsErased() || e->GetType() == CAD_OBJ_PRINT_AREA || !e->GetGeometry(0))
                continue;
            // An empty edge list means that every other object cuts.
            if (!m_modifyEdges.empty() &&
                std::find(m_modifyEdges.begin(), m_modifyEdges.end(), e->id) == m_modifyEdges.end())
                continue;
            CVertexList hits;
            o->Intersect(e, &hits, FALSE);
            for (INT_PTR i = 0; i < hits.GetSize(); ++i)
            {
                const VERTEX* h = hits.GetAt(i);
                const auto place = PlaceOn(*o, h->x, h->y);
                // A crossing at an open end would give an empty piece on one side, so it is
                // dropped. Closed curves have no such end and keep all their crossings.
                if (place && (closed || !AtEnd(*o, place->point)))
                    cuts.push_back(*place);
            }
        }
        std::vector<std::unique_ptr<CCadObject>> pieces;
        const CurvePlace* lo = nullptr;
        const CurvePlace* hi = nullptr;
        // With crossings at 0.5, 1.2 and 3.0 and a click at 2.0, lo becomes 1.2 and hi 3.0. Both
        // point into cuts, so that vector must not grow from here on.
        for (const CurvePlace& k : cuts)
        {
            if (k.key < pick->key && (!lo || k.key > lo->key))
                lo = &k;
            if (k.key > pick->key && (!hi || k.key < hi->key))
                hi = &k;
        }
        if (closed)
        {
            // Around the closing point: the last crossing before, the first after.
            const CurvePlace* first = nullptr;
            const CurvePlace* last = nullptr;
            for (const CurvePlace& k : cuts)
            {
                if (!first || k.key < first->key)
                    first = &k;
                if (!last || k.key > last->key)
                    last = &k;
            }
            // With crossings at 0.5 and 2.5 on a four-segment outline and a click at 3.2, nothing
            // lies after the click, so hi wraps to 0.5. The part from 2.5 over the closing vertex
            // to 0.5 is cut.
            if (!hi)
                hi = first;
            if (!lo)
                lo = last;
            // A single crossing makes lo and hi the same place, which bounds no part, so it is
            // refused like no crossing at all.
            if (!lo || !hi || DistG(lo->point, hi->point) <= kPointTolerance)
            {
                DrawInvalid(65251);
                return TRUE;
            }
            // The order is hi to lo: the kept part is the one that does not contain the click.
            if (auto kept = KeepRunning(*o, *hi, *lo))
                pieces.push_back(std::move(kept));
        }
        else
        {
            // One crossing is enough on an open curve, and everything from it to the end on the
            // clicked side goes. Crossings on both sides leave two pieces.
            if (!lo && !hi)
            {
                DrawInvalid(65251);
                return TRUE;
            }
            if (lo)
                if (auto head = Head(*o, lo->point))
                    pieces.push_back(std::move(head));
            if (hi)
                if (auto tail = Tail(*o, hi->point))
                    pieces.push_back(std::move(tail));
        }
        // Without this the replacement would erase the object and put nothing in its place.
        if (pieces.empty())
        {
            DrawInvalid(65252);
            return TRUE;
        }
        // Only trims that entered the drawing are counted, as each one is a step that UNDO may
        // take back.
        if (ReplaceObjects({o->id}, pieces, 65271, undoName))
            ++m_nTrimSteps;
        SetStepId(821, 65250, FALSE);
        return TRUE;
    }
    case 830:
    {
        CCadObject* o = PickDrawingObject(p);
        if (!o)
        {
            DrawInvalid(65268);
            return TRUE;
        }
        if (!o->CanTrim())
        {
            DrawInvalid(65252);
            return TRUE;
        }
        // The id is kept instead of a pointer, and the object is looked up again at each later
        // click.
        m_nModifyPicked = o->id;
        SetStepId(831, 65255, FALSE);
        return TRUE;
    }
    case 831:
    case 832:
    {
        // If the object can't be found any more, the place is empty and the click is refused. The
        // click need not hit the object: it is projected onto the picked one.
        CCadObject* o = c->FindById(m_nModifyPicked);
        const auto place = o ? PlaceOn(*o, p.x, p.y) : std::nullopt;
        if (!place)
        {
            DrawInvalid(65252);
            return TRUE;
        }
        if (m_nStep == 831)
        {
            m_ptModify[0] = MakeVertex(place->point.x, place->point.y);
            SetStepId(832, 65256, FALSE);
            return TRUE;
        }
        BreakAt(*o, place->point);
        return TRUE;
    }
    case 840:
    case 841:
    {
        CCadObject* o = PickDrawingObject(p);
        if (!o)
        {
            DrawInvalid(65268);
            return TRUE;
        }
        if (!o->CanFillet())
        {
            DrawInvalid(65264);
            return TRUE;
        }
        if (m_nStep == 840)
        {
            m_nModifyPicked = o->id;
            // The click itself is kept because the fillet needs to know which side of each curve
            // was picked.
            m_ptModify[0] = p;
            o->Select(TRUE, 0);
            RefreshLater();
            SetStepId(841, 65259, FALSE);
            return TRUE;
        }
        CCadObject* first = c->FindById(m_nModifyPicked);
        // Two picks on the same object mean a corner inside one polyline, which is worked out
        // segment by segment.
        if (first && first == o)
        {
            FilletPolylineCorner(*o, m_ptModify[0], p);
            return TRUE;
        }
        if (!first)
        {
            DrawInvalid(65264);
            return TRUE;
        }
        // Parallel lines have no corner to round, and this way they get a message of their own.
        if (Parallel(*first, *o))
        {
            DrawInvalid(65262);
            return TRUE;
        }
        // The fillet is tried on clones, so each refusal below can simply return and leave the
        // drawing as it was.
        std::unique_ptr<CCadObject> c1 = first->Clone(), c2 = o->Clone();
        VERTEX centre{}, t1{}, t2{}, corner{};
        int end1 = 0, end2 = 0, found1 = 0, found2 = 0;
        FILLET_PARAMS params;
        params.other = c2.get();
        params.pick1 = m_ptModify[0];
        params.pick2 = p;
        params.radius = m_dFilletRadius;
        params.found1 = &found1;
        params.found2 = &found2;
        params.centre = &centre;
        params.tangent1 = &t1;
        params.tangent2 = &t2;
        params.end1 = &end1;
        params.end2 = &end2;
        params.corner = &corner;
        if (!c1->ComputeFillet(params))
        {
            DrawInvalid(m_dFilletRadius > 0 ? 65263 : 65264);
            return TRUE;
        }
        // The tangent points as the feet of the centre on each curve: the circle the
        // fillet geometry crosses them with is 1e-7 wider, which puts its crossings some
        // 1e-3 away from the true tangent point.
        for (auto [copy, tangent] : {std::pair{c1.get(), &t1}, std::pair{c2.get(), &t2}})
        {
            int seg = 0;
            double t = 0;
            GeoPoint foot{};
            // The foot is looked for on a widened copy: an arc becomes its full circle, so a
            // tangent point beyond the arc's present ends can be found.
            std::unique_ptr<CCadObject> whole = copy->Clone();
            CSegment arcSegment;
            if (whole->type == CAD_OBJ_ARC && whole->GetSegment(&arcSegment, 0, FALSE, whole->curve.get()) &&
                arcSegment.isArc)
                whole->SetCircle({arcSegment.centerX, arcSegment.centerY}, arcSegment.radius);
            else if (whole->type == CAD_OBJ_LINE)
            {
                GeoPoint a{}, b{};
                if (whole->GetEndPoint(0, &a) && whole->GetEndPoint(1, &b) && DistG(a, b) > 0)
                {
                    // The centre is projected onto the endless line: for (0,0) to (10,0) and
                    // centre (12,2), s is 12 and the tangent point (12,0), past the end. A lookup
                    // on the segment itself could not give that.
                    const double ux = (b.x - a.x) / DistG(a, b), uy = (b.y - a.y) / DistG(a, b);
                    const double s = (centre.x - a.x) * ux + (centre.y - a.y) * uy;
                    *tangent = MakeVertex(a.x + s * ux, a.y + s * uy);
                    continue;
                }
            }
            // For the remaining curves the foot is taken only within 0.01 of the computed tangent
            // point. Farther away it may belong to another part of the curve, and the computed
            // point stays.
            if (whole->GetPointOnCurve(centre.x, centre.y, &seg, &t, &foot) &&
                DistG(foot, Gp(*tangent)) < 1e-2)
                *tangent = MakeVertex(foot.x, foot.y);
        }
        const GeoPoint k{corner.x, corner.y};
        // Both tangent points must lie one radius from the centre. The margin grows with the
        // radius: 1e-6 up to radius 1, 5e-5 at radius 50.
        const double slack = 1e-6 * std::max(1.0, m_dFilletRadius);
        if (m_dFilletRadius > 0 && (std::fabs(Dist(centre, t1) - m_dFilletRadius) > slack ||
                                    std::fabs(Dist(centre, t2) - m_dFilletRadius) > slack))
        {
            DrawInvalid(65263);
            return TRUE;
        }
        if (!ShapeToFillet(*c1, end1, Gp(t1), k) || !ShapeToFillet(*c2, end2, Gp(t2), k))
        {
            DrawInvalid(m_dFilletRadius > 0 ? 65263 : 65264);
            return TRUE;
        }
        std::vector<std::unique_ptr<CCadObject>> pieces;
        pieces.push_back(std::move(c1));
        pieces.push_back(std::move(c2));
        // Radius 0 gives a sharp corner, so the two shaped curves are the whole result.
        if (m_dFilletRadius > 0 && Dist(t1, t2) > kPointTolerance)
        {
            // Cloning the first object gives the arc its properties; only the shape is replaced.
            std::unique_ptr<CCadObject> arc = first->Clone();
            if (!arc->SetMinorArcFromPoints(Gp(t1), Gp(centre), Gp(t2)) || arc->type != CAD_OBJ_ARC)
            {
                DrawInvalid(65263);
                return TRUE;
            }
            pieces.push_back(std::move(arc));
        }
        ReplaceObjects({first->id, o->id}, pieces, 65275, undoName);
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        return TRUE;
    }
    case 870:
    {
        CCadObject* o = PickDrawingObject(p);
        if (!o)
        {
            DrawInvalid(65268);
            return TRUE;
        }
        m_nModifyPicked = o->id;
        SetStepId(871, 65266, FALSE);
        return TRUE;
    }
    case 822:
    case 842:
    case 871:
        // A value step: a click is no answer.
        PrintPaneMessage(m_strPrompt);
        return TRUE;
    default:
        return FALSE;
    }
}

// FALSE means that the word is no answer to the current step and is left to the caller. The
// drawing may be absent here, so the steps that use it check for that.
BOOL CViewCad::ModifyCommandWord(const CString& word)
{
    if (!m_pModifyRow || m_pModifyRow->command != m_nCommand)
        return FALSE;
    CCadDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    switch (m_nStep)
    {
    case 820:
        if (!word.IsEmpty())
            return FALSE;
        // Enter: the picked edges (they stay highlighted), or every object when none was picked.
        SetStepId(821, 65250, FALSE);
        return TRUE;
    case 821:
        if (word.IsEmpty())
        {
            UnselectAll(FALSE);
            EndCommand(TRUE, TRUE, FALSE, TRUE);
            return TRUE;
        }
        if (!IsOption(word, "UNDO"))
            return FALSE;
        // UNDO is limited to the trims of this command: after three trims it works three times and
        // then refuses, so earlier edits stay.
        if (m_nTrimSteps == 0 || !d || !d->undo.CanUndo())
            DrawInvalid(65253);
        else
        {
            // The drawing's undo, with the command kept at its step.
            d->Undo();
            --m_nTrimSteps;
            PrintPaneMessage(LoadResString(62936));
            RefreshLater();
            SetStepId(821, 65250, FALSE);
        }
        return TRUE;
    case 832:
        if (word != "@")
            return FALSE;
        // The second point is the first again, which splits an open curve without a gap. BreakAt
        // refuses this on a closed one.
        if (CCadObject* o = c ? c->FindById(m_nModifyPicked) : nullptr)
            BreakAt(*o, Gp(m_ptModify[0]));
        return TRUE;
    case 840:
        if (word.IsEmpty())
        {
            EndCommand(TRUE, TRUE, FALSE, TRUE);
            return TRUE;
        }
        if (!IsOption(word, "RADIUS"))
            return FALSE;
        SetStepNumber(842, 65260, m_dFilletRadius, FALSE);
        return TRUE;
    case 842:
    {
        // Enter keeps the present radius, since the value starts from it.
        double v = m_dFilletRadius;
        if (!word.IsEmpty() && !DrawValue(word, &v))
            return FALSE;
        // Written as a negation so that NaN is refused as well. Zero is allowed and means a sharp
        // corner between two objects.
        if (!(v >= 0))
        {
            DrawInvalid(65261);
            return TRUE;
        }
        m_dFilletRadius = v;
        SetStepNumber(840, m_pModifyRow->prompt, m_dFilletRadius, FALSE);
        return TRUE;
    }
    case 871:
    {
        if (word.IsEmpty() || LooksLikePoint(word))
            return FALSE;
        int n = 0;
        // One part would need no dividing point, so the count starts at 2.
        if (!ParseInt(word, &n) || n < 2 || n > 32767)
        {
            DrawInvalid(65267);
            return TRUE;
        }
        CCadObject* o = c ? c->FindById(m_nModifyPicked) : nullptr;
        if (!o)
        {
            SetStepId(870, 65265, FALSE);
            return TRUE;
        }
        // The points are collected in a temporary list first, so a failed division leaves the
        // drawing untouched.
        CGVKCurves points(c);
        CCadPointStyle style;
        style.pointSymbolFlag = m_dc.pointSymbolFlag;
        style.pointAbsoluteSize = m_dc.pointAbsoluteSize;
        style.pointSize = m_dc.pointSize;
        style.pointSymbolName = m_dc.pointSymbolName;
        style.pointAngle = m_dc.pointAngle;
        style.pointAlign = m_dc.pointAlign;
        const int made = o->DivideIntoPoints([&] { return points.AddNew(&m_dc); }, n, style);
        std::vector<std::unique_ptr<CCadObject>> add;
        for (CCadObject* pt : points)
        {
            // The new points go on the current layer, not on that of the divided object; without a
            // layer table it is layer 0.
            pt->SetLayer(static_cast<short>(c->GetLayers() ? c->GetLayers()->GetCurrent() : 0));
            add.push_back(pt->Clone());
        }
        if (made <= 0 || add.empty())
        {
            DrawInvalid(65252);
            return TRUE;
        }
        // The erase list is empty: the divided object stays and only the points are added.
        ReplaceObjects({}, add, 65282, m_pModifyRow->undoName);
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// ---- FILLET of two segments of one polyline ----

BOOL CViewCad::FilletPolylineCorner(CCadObject& o, const VERTEX& pick1, const VERTEX& pick2)
{
    // Only the segment numbers of the two picks matter; the parameter is read into the same
    // variable twice and not used.
    int s1 = -1, s2 = -1;
    double t = 0;
    CSegmentPath path;
    if (o.type != CAD_OBJ_POLYLINE || !o.GetPointOnCurve(pick1.x, pick1.y, &s1, &t, nullptr) ||
        !o.GetPointOnCurve(pick2.x, pick2.y, &s2, &t, nullptr) || !o.GetSegments(&path, TRUE))
    {
        DrawInvalid(65264);
        return FALSE;
    }
    // The corner between two neighbouring segments; across the closing vertex on a closed one.
    const int n = static_cast<int>(path.GetSize());
    int index = -1;
    // Picks on segments 2 and 3 give corner 2, the end of segment 2. On a closed outline of four,
    // segments 0 and 3 give corner 3. Two picks on the same segment match neither case and leave
    // -1.
    if (s2 == s1 + 1 || s1 == s2 + 1)
        index = std::min(s1, s2);
    else if (path.IsClosed() && n > 2 && std::min(s1, s2) == 0 && std::max(s1, s2) == n - 1)
        index = n - 1;
    // Unlike the fillet of two objects, this one needs a radius above zero.
    if (index < 0 || !(m_dFilletRadius > 0))
    {
        DrawInvalid(65264);
        return FALSE;
    }
    std::unique_ptr<CCadObject> copy = o.Clone();
    if (!copy->FilletSegmentCorner(&path, index, m_dFilletRadius) || path.IsEmpty())
    {
        DrawInvalid(65263);
        return FALSE;
    }
    // The fillet changed the segment path, so the polyline is written anew from it. The empty
    // check above makes reading segment 0 possible.
    copy->BeginPolyline(path.GetSegment(0)->startX, path.GetSegment(0)->startY);
    for (INT_PTR i = 0; i < path.GetSize(); ++i)
        copy->AppendSegment(*path.GetSegment(i));
    std::vector<std::unique_ptr<CCadObject>> pieces;
    pieces.push_back(std::move(copy));
    ReplaceObjects({o.id}, pieces, 65275, m_pModifyRow ? m_pModifyRow->undoName : 65276);
    EndCommand(TRUE, TRUE, FALSE, TRUE);
    return TRUE;
}

// ---- BREAK, EXPLODE, JOIN ----

BOOL CViewCad::BreakAt(CCadObject& o, GeoPoint second)
{
    // Both points are projected again, as places with keys are needed here and only the point of
    // the first pick was stored.
    const GeoPoint first = Gp(m_ptModify[0]);
    const auto a = PlaceOn(o, first.x, first.y);
    const auto b = PlaceOn(o, second.x, second.y);
    if (!a || !b)
    {
        DrawInvalid(65252);
        return FALSE;
    }
    std::vector<std::unique_ptr<CCadObject>> pieces;
    if (IsClosedCurve(o))
    {
        if (DistG(a->point, b->point) <= kPointTolerance)
        {
            DrawInvalid(65257);
            return FALSE;
        }
        // The part from the first point to the second goes.
        if (auto kept = KeepRunning(o, *b, *a))
            pieces.push_back(std::move(kept));
    }
    else
    {
        // On an open curve the order of the two picks doesn't matter; the keys are sorted. On a
        // closed one it decides which part goes: on a circle with direction 1, picks at 0 and 90
        // degrees leave the 270 degrees from 90 on.
        const CurvePlace& lo = a->key <= b->key ? *a : *b;
        const CurvePlace& hi = a->key <= b->key ? *b : *a;
        if (auto head = Head(o, lo.point))
            pieces.push_back(std::move(head));
        if (auto tail = Tail(o, hi.point))
            pieces.push_back(std::move(tail));
    }
    // Coinciding points that leave a single piece lie at an end of the curve, so nothing would be
    // split. Two pieces from coinciding points are a valid split.
    if (pieces.empty() ||
        (pieces.size() == 1 && !IsClosedCurve(o) && DistG(a->point, b->point) <= kPointTolerance))
    {
        DrawInvalid(65252);
        return FALSE;
    }
    ReplaceObjects({o.id}, pieces, 65273, m_pModifyRow ? m_pModifyRow->undoName : 65274);
    EndCommand(TRUE, TRUE, FALSE, TRUE);
    return TRUE;
}

void CViewCad::ExplodeSelected()
{
    CCadDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c)
        return;
    // All selected objects are gathered first and replaced by one call, so a single undo brings
    // them all back. An object enters erase only once it has something to take its place.
    std::vector<int> erase;
    std::vector<std::unique_ptr<CCadObject>> add;
    for (CCadObject* o : c->Pointers())
    {
        if (!o->IsSelected())
            continue;
        CGVKCurves out(c);
        if (IsDimensionType(o->type))
        {
            std::unique_ptr<CCadObject> copy = o->Clone();
            ExplodeDimension(*copy, &m_dc, &out);
            if (out.GetSize() > 0)
            {
                erase.push_back(o->id);
                for (CCadObject* e : out)
                    add.push_back(e->Clone());
            }
            continue;
        }
        // An object that can't be exploded is passed over and does not stop the others.
        if (!o->CanExplode())
            continue;
        std::unique_ptr<CCadObject> copy = o->Clone();
        const int typeBefore = copy->type;
        if (copy->Explode(&out, nullptr, 0))
        {
            // Only live pieces with geometry count. If none is left, the original is not erased.
            int pieces = 0;
            for (CCadObject* e : out)
                if (!e->IsErased() && e->GetGeometry(0))
                {
                    add.push_back(e->Clone());
                    ++pieces;
                }
            if (pieces > 0)
                erase.push_back(o->id);
        }
        else if (copy->type != typeBefore)
        {
            erase.push_back(o->id);
            add.push_back(std::move(copy));
        }
    }
    // No replacement is started when nothing came apart, so no empty undo step appears.
    if (erase.empty())
    {
        PrintPaneMessage(LoadResString(65269));
        return;
    }
    ReplaceObjects(erase, add, 65277, m_pModifyRow ? m_pModifyRow->undoName : 65278);
}

void CViewCad::JoinSelected()
{
    CCadDrawing* d = GetDrawing();
    CGVKCurves* c = d ? d->GetCurves() : nullptr;
    if (!c)
        return;
    // The joining happens on copies in a temporary list, and ids records which drawing objects
    // they stand for.
    CGVKCurves work(c);
    std::vector<int> ids;
    for (CCadObject* o : c->Pointers())
        if (o->IsSelected() && o->GetGeometry(0))
        {
            work.AddCopy(o, nullptr, kKeepLayer);
            ids.push_back(o->id);
        }
    // The setting is used, but never less than 1e-6: 0.01 stays 0.01, while 0 becomes 1e-6.
    const double tolerance = std::max(g_Opzioni.m_dTollUnits, kPointTolerance * 10);
    work.JoinCurves(tolerance);
    std::vector<std::unique_ptr<CCadObject>> add;
    for (CCadObject* e : work)
        if (!e->IsErased() && e->GetGeometry(0))
            add.push_back(e->Clone());
    // Fewer objects than before is the sign that something joined: three in and two out goes on,
    // three in and three out is reported as nothing to join.
    if (ids.size() < 2 || add.size() >= ids.size())
    {
        PrintPaneMessage(LoadResString(65270));
        return;
    }
    // Every object taken in is replaced, also one that joined with nothing; it comes back as a
    // copy with a new id.
    ReplaceObjects(ids, add, 65279, m_pModifyRow ? m_pModifyRow->undoName : 65280);
}
