// Stage A (passes), stage B (pieces between the bridges) and stage C (pre-drilling points)
// of the toolpath curves, the Profiling, along-vector and drilling generators.
#include "toolpaths/ToolpathGeneration.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/RectD.h"
#include "core/Segment.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoMemory.h"
#include "toolpaths/CadObjectCam.h"
#include "toolpaths/PathGeometry.h"
#include "toolpaths/Toolpath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr double kTwoPi = 2 * std::numbers::pi;

double NormaliseAngle(double a)
{
    // fmod keeps the sign of its argument, so a negative remainder is lifted by a full turn: -pi/2
    // becomes 3 pi/2.
    a = std::fmod(a, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}

// Clones of the closed polylines of a container, in order.
CPassList TakeClosedPolylines(CGVKCurves& c)
{
    CPassList list;
    for (CCadObject* o : c)
        if (o && o->type == CAD_OBJ_POLYLINE && o->curve)
            list.push_back(o->Clone());
    return list;
}

void KeepPasses(CCadObject* obj, const CToolpath& tp, CPassList& list, bool colourByIndex)
{
    CGVKCurves* a = obj->cam->CurvesA.get();
    int index = 0;
    // The index stored as colour is a key, not decoration: CutAtBridges hands it on to the pieces
    // and BuildProfilePreDrillPoints finds a pass's pieces by it. With -1 the curve keeps its own
    // colour.
    for (auto& p : list)
        AddTaggedCopy(a, p.get(), tp.Id, colourByIndex ? index++ : -1);
}

VERTEX StartOf(CCadObject* o)
{
    VERTEX v = MakeVertex(0, 0);
    CurveStart(o, &v);
    return v;
}

VERTEX EndOf(CCadObject* o)
{
    VERTEX v = MakeVertex(0, 0);
    CurveEnd(o, &v);
    return v;
}

// The nearest point of a curve to p and its distance; false when it has none.
bool NearestOn(CCadObject* o, VERTEX p, VERTEX* foot, double* distance)
{
    double x, y;
    // On failure neither foot nor distance is written, so callers test the result first.
    if (!o->GetNearestPoint(p.x, p.y, &x, &y, nullptr))
        return false;
    *foot = MakeVertex(x, y);
    *distance = Distance(p, *foot);
    return true;
}

// Clears the stage's lists of the toolpath and hands the drawing's unit on.
bool BeginObject(CCadObject* obj, const CToolpath& tp, CGVKCurves* container, bool listA)
{
    if (!obj || !obj->cam)
        return false;
    if (listA)
        obj->RemoveCamCurvesA(tp.Id);
    // The pre-drilling points are derived from the passes, so they go whichever stage starts over.
    // The passes go only when they are about to be rebuilt.
    obj->RemoveCamCurvesC(tp.Id);
    obj->CopyUnitsToCamLists(container);
    return true;
}
} // namespace

void ApplyArcFitRule(CCadObject* obj, double tol, CPassList& list)
{
    // Written as a negation so that a NaN tolerance also stops here. An object already fitted at
    // 0.05 is left alone for a tolerance of 0.01 but fitted again for 0.1.
    if (!(tol > 1e-7) || (obj->cam && obj->cam->ArcFitted && obj->cam->ArcFitTolerance >= tol))
        return;
    for (auto& o : list)
        if (o->type == CAD_OBJ_POLYLINE)
            o->FitArcs(tol, nullptr, FALSE);
}

bool ToolCanCut(const CTool& tool)
{
    // The finite test is needed beside the limit because infinity is also greater than 1e-7.
    auto ok = [](double v) { return std::isfinite(v) && v > 1e-7; };
    return ok(tool.DD_par_mm) && ok(tool.StepDown_mm) && ok(tool.StepOver_mm);
}

namespace
{
// The width of the last tool asked for: every object of a toolpath asks for the same one, and
// the profile behind it is built anew at each call. Generation runs on the UI thread only.
double CuttingWidth(const CTool& tool, double depth, BOOL inches)
{
    // Holds one entry for the whole program without a lock. The key must cover everything the
    // width depends on; depth is compared exactly, so even a tiny change computes it anew.
    static struct
    {
        bool valid = false;
        CTool tool;
        double depth = 0, width = 0;
        BOOL inches = FALSE;
    } last;
    if (!last.valid || last.inches != inches || last.depth != depth || !last.tool.IsEqual(tool) ||
        last.tool.Tipo != tool.Tipo)
    {
        last.tool.Copy(tool);
        last.depth = depth;
        last.inches = inches;
        last.width = tool.GetCuttingWidth(depth, inches);
        last.valid = true;
    }
    return last.width;
}
} // namespace

CToolpathValues GetToolpathValues(const CToolpath& tp, const CGVKCurves* container)
{
    CToolpathValues v;
    v.inches = container && container->IsInches();
    v.tol = ToDrawingUnits(tp.Tolerance, v.inches);
    v.canCut = ToolCanCut(tp.MainTool);
    // The width is asked for only when the tool's sizes are usable; otherwise D and r are 0, and
    // callers that generate passes must look at canCut.
    v.D = v.canCut ? CuttingWidth(tp.MainTool, tp.FinalDepth, v.inches) : 0.0;
    // A width that is not finite or is negative would spread into each offset, so it is replaced
    // by 0 and the toolpath marked as unable to cut.
    if (!std::isfinite(v.D) || v.D < 0)
    {
        v.D = 0;
        v.canCut = false;
    }
    v.r = v.D / 2;
    v.allowance = ToDrawingUnits(tp.Allowance, v.inches);
    v.stepOver = ToDrawingUnits(tp.MainTool.StepOver_mm, v.inches);
    v.stepDown = ToDrawingUnits(tp.MainTool.StepDown_mm, v.inches);
    v.finalDepth = ToDrawingUnits(tp.FinalDepth, v.inches);
    if (!std::isfinite(v.tol) || !std::isfinite(v.allowance) || !std::isfinite(v.finalDepth))
        v.canCut = false;
    return v;
}

// Step is the distance between lines or rings, 0 when there are none to count. Extents of 1000 by
// 500 with a step of 0.005 would need about 300000 and are refused; a step of 0.01 gives 150000
// and passes.
bool IsGeneratable(CCadObject* obj, double step)
{
    CRectD e;
    obj->GetExtents(&e);
    if (!std::isfinite(e.left) || !std::isfinite(e.right) || !std::isfinite(e.top) ||
        !std::isfinite(e.bottom))
        return false;
    // More lines or rings than a machine could ever cut: nothing rather than a hang.
    if (step > 0 && (e.Width() + e.Height()) / step > 2e5)
        return false;
    return true;
}

CCadObject* AddTaggedPoint(CGVKCurves* list, int toolpathId, double x, double y)
{
    if (!list)
        return nullptr;
    CCadObject* p = list->AddNew();
    CCadPointParams params;
    params.x = x;
    params.y = y;
    params.size = 5.0;
    p->SetPointObject(params);
    // The negated id is the tag by which the other stages and the drawing find this toolpath's
    // curves. It is stored in 16 bits, so ids have to fit that range.
    p->layer = static_cast<std::int16_t>(-toolpathId);
    return p;
}

CCadObject* AddTaggedCopy(CGVKCurves* list, const CCadObject* curve, int toolpathId, int colour)
{
    if (!list || !curve)
        return nullptr;
    CCadObject* c = list->GetAt(list->AddCopy(curve, nullptr, kKeepLayer));
    if (!c)
        return nullptr;
    c->layer = static_cast<std::int16_t>(-toolpathId);
    // A negative colour means that the copy keeps the one it came with.
    if (colour >= 0)
        c->color = static_cast<std::int16_t>(colour);
    return c;
}

// ---- Profiling ----

void RestartPassesNearSource(CCadObject* source, CPassList& passes, double threshold)
{
    if (!source || passes.empty())
        return;
    // Puts the pass with the largest area, the one round the outline, at the end. The code below
    // relies on this: back() is matched with the source and the passes before it with the holes.
    std::stable_sort(passes.begin(), passes.end(),
                     [](const auto& a, const auto& b) {
                         return CCadObject::ContourArea(a->curve.get(), TRUE) <
                                CCadObject::ContourArea(b->curve.get(), TRUE);
                     });
    CCadObject* last = passes.back().get();
    VERTEX p, q;
    // The start moves only when it is too far from the source's start and the nearest point is a
    // real gain. With a threshold of 10, a start 25 away and a nearest point 5 away, the pass
    // restarts at that point.
    if (CurveStart(source, &p) && CurveStart(last, &q) && Distance(p, q) > threshold)
    {
        VERTEX foot;
        double d;
        if (NearestOn(last, p, &foot, &d) && d < Distance(p, q))
            last->RestartContourAt(foot);
    }
    for (int i = 0; i < source->GetRegionHoleCount(); ++i)
    {
        CCadObject* hole = source->GetRegionHole(i);
        if (!hole || !CurveStart(hole, &p))
            continue;
        // Begins above the threshold, 110 for a threshold of 10, so that the search can find a
        // candidate; the test after the loop then accepts it only when it is below the threshold.
        double best = (threshold + 1) * 10;
        CCadObject* bestPass = nullptr;
        VERTEX bestFoot;
        // The bound leaves out the last pass, which belongs to the outline.
        for (size_t k = 0; k + 1 < passes.size(); ++k)
        {
            VERTEX foot;
            double d;
            if (NearestOn(passes[k].get(), p, &foot, &d) && d < best)
            {
                best = d;
                bestPass = passes[k].get();
                bestFoot = foot;
            }
        }
        if (bestPass && best < threshold)
            bestPass->RestartContourAt(bestFoot);
    }
}

// Picks the passes greedily: from the source's start to the nearest pass start, then from that
// pass's end to the next nearest, until none is left. With fewer than two holes or two passes the
// order is left alone.
void OrderPassesByProximity(CCadObject* source, CPassList& passes)
{
    if (!source || source->GetRegionHoleCount() < 2 || passes.size() < 2)
        return;
    VERTEX at;
    if (!CurveStart(source, &at))
        return;
    CPassList remaining = std::move(passes);
    CPassList picked;
    bool reordered = false;
    while (!remaining.empty())
    {
        size_t best = 0;
        double bestD = Distance(at, StartOf(remaining[0].get()));
        // The comparison is strict, so of two equally near passes the earlier one is taken.
        for (size_t k = 1; k < remaining.size(); ++k)
            if (const double d = Distance(at, StartOf(remaining[k].get())); d < bestD)
            {
                bestD = d;
                best = k;
            }
        reordered = reordered || best != 0;
        at = EndOf(remaining[best].get());
        picked.push_back(std::move(remaining[best]));
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(best));
    }
    // Picking A, C, B out of A, B, C gives B, C, A. The pass nearest the source's start thus comes
    // last, where BuildProfilePasses expects the outline's pass. If the first remaining one was
    // picked each time, the order stays as it was.
    if (reordered)
        std::reverse(picked.begin(), picked.end());
    passes = std::move(picked);
}

namespace
{
// The turn of a contour at vertex C (index of the segment ending there), 0..2 pi.
bool ContourTurnAt(const CSegmentPath* path, INT_PTR vertex, double* turn, const CSegment** in,
                   const CSegment** out)
{
    const INT_PTR n = path->GetSize();
    if (n == 0 || vertex < 0)
        return false;
    const CSegment* a = path->GetSegment(vertex);
    const CSegment* b = nullptr;
    // The last vertex of a closed path turns into segment 0; the end of an open path has no turn,
    // and the outputs are then left untouched.
    if (vertex + 1 < n)
        b = path->GetSegment(vertex + 1);
    else if (path->IsClosed())
        b = path->GetSegment(0);
    if (!b)
        return false;
    *turn = NormaliseAngle(b->StartAngle() - a->EndAngle());
    *in = a;
    *out = b;
    return true;
}

// The point at distance q from the segment's end going back (fromEnd) or from its start.
VERTEX PointFromSegmentEnd(const CSegment& s, double q, bool fromEnd)
{
    const double l = s.Length();
    // Without a length there is no direction to follow, and dividing by it below would fail.
    if (l <= 0)
        return MakeVertex(fromEnd ? s.endX : s.startX, fromEnd ? s.endY : s.startY);
    if (s.isArc)
    {
        // Arcs stop at their far end. On an arc of length 4, going back 1 from the end gives the
        // fraction 0.75, and going back 6 gives its start.
        const double f = std::clamp(q / l, 0.0, 1.0);
        return SegmentPointAt(s, fromEnd ? 1 - f : f);
    }
    // Straight, along the segment's line even past its length.
    const double ux = (s.endX - s.startX) / l, uy = (s.endY - s.startY) / l;
    return fromEnd ? MakeVertex(s.endX - q * ux, s.endY - q * uy)
                   : MakeVertex(s.startX + q * ux, s.startY + q * uy);
}
} // namespace

// At each corner of a pass this looks for the contour corner behind it and adds a move towards
// that corner and back, so that the tool reaches further into it. The passes must lie at the given
// offset from the source's contours, since both the search and the length of the move are based on
// it.
void AddCornerOvercuts(CCadObject* source, CPassList& passes, double offset, double minExcursion)
{
    if (!source)
        return;
    CSegmentPathArray contours;
    {
        CSegmentPath* outline = contours.AddPath();
        source->GetSegments(outline, TRUE);
        for (int i = 0; i < source->GetRegionHoleCount(); ++i)
            if (CCadObject* h = source->GetRegionHole(i))
                h->GetSegments(contours.AddPath(), TRUE);
    }
    for (auto& pass : passes)
    {
        CSegmentRun run;
        if (!GetSegmentRun(pass.get(), &run))
            continue;
        const bool closed = pass->IsClosed() && run.size() > 1;
        const size_t n = run.size();
        // excursion[k]: the X reached after segment k, when there is one.
        std::vector<std::pair<bool, VERTEX>> excursion(n, {false, MakeVertex(0, 0)});
        bool any = false;
        for (size_t k = 0; k < n; ++k)
        {
            // The end of an open pass is no corner, as nothing follows it.
            if (k + 1 == n && !closed)
                break;
            const CSegment& in = run[k];
            const CSegment& out = run[(k + 1) % n];
            // Straight on gives exactly pi, and a left turn of 90 degrees gives 3 pi/2. Bends of
            // less than 0.2 radians, about 11 degrees, get no excursion.
            const double angle = NormaliseAngle(out.StartAngle() - (in.EndAngle() + std::numbers::pi));
            if (std::fabs(angle - std::numbers::pi) < 0.2)
                continue;
            const VERTEX v = MakeVertex(in.endX, in.endY);
            const double a1 = in.EndAngle(), a2 = out.StartAngle();
            // The difference of the two unit directions points along the bisector, towards the
            // inside of the turn.
            double bx = std::cos(a2) - std::cos(a1), by = std::sin(a2) - std::sin(a1);
            const double bl = std::hypot(bx, by);
            // Equal directions give no bisector to normalise.
            if (bl < 1e-12)
                continue;
            bx /= bl;
            by /= bl;
            VERTEX corner;
            INT_PTR bestPath = -1, bestVertex = -1;
            double bestD = 0;
            // The contour corner may lie on either side of the pass, so a point at the offset is
            // tried both ways along the bisector, and the contour vertex nearest to its own trial
            // point wins.
            for (int side = -1; side <= 1; side += 2)
            {
                const double px = v.x + side * offset * bx, py = v.y + side * offset * by;
                INT_PTR path, vertex;
                double vx, vy;
                if (!contours.FindNearestVertex(px, py, path, vertex, vx, vy))
                    continue;
                const double d = std::hypot(vx - px, vy - py);
                if (bestPath < 0 || d < bestD)
                {
                    bestD = d;
                    bestPath = path;
                    bestVertex = vertex;
                    corner = MakeVertex(vx, vy);
                }
            }
            if (bestPath < 0)
                continue;
            double turn;
            const CSegment *cin, *cout;
            if (!ContourTurnAt(contours.GetPath(bestPath), bestVertex, &turn, &cin, &cout))
                continue;
            // The contour itself has to turn here. A turn near 0 or near a full circle is a smooth
            // join, such as a line running into an arc, and has no corner to clear.
            if (turn < 0.2 || turn > kTwoPi - 0.2)
                continue;
            const double q = Distance(v, corner);
            // q is a divisor below, so a pass corner lying on the contour corner is skipped.
            if (q < 1e-9)
                continue;
            const VERTEX back = PointFromSegmentEnd(*cin, q, true);
            const VERTEX ahead = PointFromSegmentEnd(*cout, q, false);
            // Keeps only corners whose two sides both open towards the pass: the limit of 1.41 q
            // is reached when a side stands at a right angle to the line from corner to v. With
            // the corner at (0, 0), sides along +x and +y and q = 7.07, v = (5, 5) gives about 5.4
            // against a limit of 9.97 and stays; v = (-5, -5) gives about 13.1 and is dropped.
            if (Distance(back, v) > 1.41 * q || Distance(ahead, v) > 1.41 * q)
                continue;
            // The tool centre stops at the offset from the corner, so its edge just reaches it.
            // For a square corner and an offset of 5, v is 7.07 away and the excursion is 2.07
            // long.
            const VERTEX x = MakeVertex(corner.x + offset * (v.x - corner.x) / q,
                                        corner.y + offset * (v.y - corner.y) / q);
            if (Distance(x, v) < minExcursion)
                continue;
            excursion[k] = {true, x};
            any = true;
        }
        // A pass without excursions stays the very object it was, arcs and attributes included.
        if (!any)
            continue;
        // Starts as a copy to take over the pass's attributes, then is emptied so that the
        // geometry can be laid down again with the excursions in it.
        auto rebuilt = std::make_unique<CCadObject>();
        rebuilt->Copy(*pass);
        rebuilt->Clear(FALSE, FALSE);
        rebuilt->BeginPolyline(run[0].startX, run[0].startY);
        // A closing excursion goes at the start, where the closed pass also turns.
        if (closed && excursion[n - 1].first)
        {
            rebuilt->AppendPoint(excursion[n - 1].second.x, excursion[n - 1].second.y);
            rebuilt->AppendPoint(run[0].startX, run[0].startY);
        }
        for (size_t k = 0; k < n; ++k)
        {
            rebuilt->AppendSegment(run[k]);
            // Out to the excursion and back to the same corner, so the next segment continues
            // where this one ended. The last corner is left out because a closed pass had it added
            // at the start.
            if (k + 1 < n && excursion[k].first)
            {
                rebuilt->AppendPoint(excursion[k].second.x, excursion[k].second.y);
                rebuilt->AppendPoint(run[k].endX, run[k].endY);
            }
        }
        rebuilt->layer = pass->layer;
        rebuilt->color = pass->color;
        pass = std::move(rebuilt);
    }
}

namespace
{
CRectD ExtentsOf(CCadObject* o)
{
    CRectD e;
    o->GetExtents(&e);
    return e;
}

// The region's holes that no pass runs inside: the tool is larger than they are.
void FindUncutHoles(CCadObject* obj, const CPassList& passes, std::vector<CUncutHole>* uncut)
{
    const int holes = obj->GetRegionHoleCount();
    if (holes <= 0)
        return;
    std::vector<CUncutHole> boxes;
    boxes.reserve(passes.size());
    for (const auto& p : passes)
    {
        const CRectD q = ExtentsOf(p.get());
        // Brings each box into left <= right and bottom <= top, whichever way the extents run,
        // since the containment test below depends on it.
        boxes.push_back({std::min(q.left, q.right), std::min(q.top, q.bottom), std::max(q.left, q.right),
                         std::max(q.top, q.bottom)});
    }
    for (int i = 0; i < holes; ++i)
    {
        CCadObject* h = obj->GetRegionHole(i);
        if (!h)
            continue;
        const CRectD e = ExtentsOf(h);
        const CUncutHole hole{std::min(e.left, e.right), std::min(e.top, e.bottom), std::max(e.left, e.right),
                              std::max(e.top, e.bottom)};
        // A pass inside a hole has a box within the hole's box. For a hole 10 wide, an offset of 3
        // leaves a pass 4 wide and the hole counts as cut; an offset of 6 leaves no pass, and the
        // hole's box is reported.
        const bool cut = std::any_of(boxes.begin(), boxes.end(),
                                     [&](const CUncutHole& b) {
                                         return b.left >= hole.left && b.right <= hole.right &&
                                                b.bottom >= hole.bottom && b.top <= hole.top;
                                     });
        if (!cut)
            uncut->push_back(hole);
    }
}
} // namespace

void BuildProfilePasses(CCadObject* obj, const CToolpath& tp, CGVKCurves* container,
                        std::vector<CUncutHole>* uncut)
{
    if (!obj || obj->type != CAD_OBJ_REGION || !BeginObject(obj, tp, container, true))
        return;
    const CToolpathValues v = GetToolpathValues(tp, container);
    if (!v.canCut || !IsGeneratable(obj, 0))
        return;
    // The distance from contour to tool centre: tool radius, allowance and a tenth of the unit
    // tolerance. A radius of 3, an allowance of 0.5 and a tolerance of 0.01 give 3.501 in a
    // millimetre drawing.
    const double o = ToDrawingUnits(tp.Allowance + 0.1 * g_Opzioni.m_dTollUnits, v.inches) + v.r;
    if (!std::isfinite(o))
        return;
    CGVKCurves local(container);
    obj->OffsetRegionExploded(&local, o, FALSE);
    // The offset curves die with the local container; the clones in the list carry on.
    CPassList passes = TakeClosedPolylines(local);
    // Outside the region its holes shrink: one the tool does not fit is left out.
    if (uncut && o > 0)
        FindUncutHoles(obj, passes, uncut);
    // Tested only after the uncut holes are gathered, so they are reported even when no pass came
    // out. From here on back() needs at least one pass.
    if (passes.empty())
        return;
    ApplyArcFitRule(obj, v.tol, passes);
    // The limit is about twice the offset. A pass corner opposite a square contour corner lies
    // only 1.41 offsets away, so a start that already faces the source's start is not moved.
    RestartPassesNearSource(obj, passes, 2 * (o + 2 * v.tol) + 1e-7);
    if (tp.ItemOrder == 1)
        OrderPassesByProximity(obj, passes);
    // Each pass runs the way the contour it follows runs.
    const double outlineArea = CCadObject::ContourArea(obj->curve.get(), FALSE);
    // Signed areas of opposite sign mean opposite directions: 40 and -35 give a negative product,
    // and the pass is reversed.
    if (CCadObject::ContourArea(passes.back()->curve.get(), FALSE) * outlineArea < 0)
        passes.back()->Reverse();
    const int holes = obj->GetRegionHoleCount();
    if (holes > 0 && static_cast<int>(passes.size()) == holes + 1)
        for (int i = 0; i < holes; ++i)
            if (CCadObject* h = obj->GetRegionHole(i))
                if (CCadObject::ContourArea(passes[static_cast<size_t>(i)]->curve.get(), FALSE) *
                        CCadObject::ContourArea(h->curve.get(), FALSE) <
                    0)
                    passes[static_cast<size_t>(i)]->Reverse();
    // Comes after arc fitting and restarting, so that neither works on a pass with out-and-back
    // moves in it.
    if (tp.CornerOvercut)
        AddCornerOvercuts(obj, passes, o, v.tol);
    KeepPasses(obj, tp, passes, true);
}

void CutAtBridges(CCadObject* obj, const CToolpath& tp, CGVKCurves* container)
{
    if (!obj || obj->type != CAD_OBJ_REGION || !obj->cam)
        return;
    // The old pieces and points go before the bridges are looked at, so an object whose bridges
    // were all removed does not keep pieces from earlier.
    obj->RemoveCamCurvesB(tp.Id);
    obj->RemoveCamCurvesC(tp.Id);
    obj->CopyUnitsToCamLists(container);
    CBridgeArray& bridges = obj->cam->Bridges;
    if (bridges.GetSize() == 0 || !obj->cam->CurvesA || !obj->cam->CurvesB)
        return;
    const CToolpathValues v = GetToolpathValues(tp, container);
    // The bridges are tied to the current passes anew, because the links to pass, segment and
    // point may stem from passes that no longer exist. The reach is the distance of a pass from
    // its contour plus some tolerance.
    bridges.ResetPlacement();
    bridges.SnapAll(obj, v.allowance + v.r + 2 * v.tol, tp.Id);
    CGVKCurves* b = obj->cam->CurvesB.get();
    for (CCadObject* pass : obj->cam->CurvesA->Pointers())
    {
        if (!pass || pass->IsErased() || pass->layer != -tp.Id)
            continue;
        CSegmentRun run;
        if (!GetSegmentRun(pass, &run))
            continue;
        const double l = RunLength(run);
        bridges.ResetUsed();
        struct At
        {
            double position, length;
        };
        std::vector<At> on;
        // A bridge that takes up nearly the whole pass is ignored: on a pass 50 long, a bridge of
        // 46 counts as 50.6 and is dropped, while one of 45 counts as 49.5 and stays.
        while (CBridge* br = bridges.NextOnPass(pass->id))
            if (!(1.1 * br->Length > l))
                on.push_back({DistanceAlongRun(run, br->PassSegment, br->PassPoint), br->Length});
        // A pass without bridges is copied whole, so that the B list alone describes the
        // full-depth cut once it has curves.
        if (on.empty())
        {
            AddTaggedCopy(b, pass, tp.Id, pass->color);
            continue;
        }
        // The gaps are worked out between neighbours, so the bridges must stand in the order in
        // which the tool meets them.
        std::stable_sort(on.begin(), on.end(),
                         [](const At& x, const At& y) { return x.position < y.position; });
        auto addPiece = [&](double from, double to)
        {
            // Pieces shorter than the tolerance are not worth a plunge; the second limit still
            // catches empty or reversed ranges when the tolerance is 0.
            if (to - from < v.tol || to - from <= 1e-9)
                return;
            CCadObject piece;
            if (!BuildRunPiece(run, from, to, &piece))
                return;
            CCadObject* kept = AddTaggedCopy(b, &piece, tp.Id, pass->color);
            if (kept)
                kept->linetype = 0;
        };
        const At& first = on.front();
        // The tool centre stops its radius before the bridge, so that its edge leaves the full
        // bridge length. With a bridge of 6 at position 20 and a radius of 3, the first piece runs
        // from 0 to 14.
        if (first.position > first.length / 2 + v.r + v.tol)
            addPiece(0, first.position - first.length / 2 - v.r);
        for (size_t k = 0; k + 1 < on.size(); ++k)
        {
            const At& b1 = on[k];
            const At& b2 = on[k + 1];
            // Two bridges need room for both halves and a full tool width between them. With the
            // next bridge of 6 at 60, the distance of 40 exceeds 6 + 6, and the piece runs from 26
            // to 54.
            if (b2.position - b1.position > (b1.length + b2.length) / 2 + v.D + v.tol)
                addPiece(b1.position + b1.length / 2 + v.r, b2.position - b2.length / 2 - v.r);
        }
        const At& last = on.back();
        // On a pass 100 long the last piece runs from 66 to 100. On a closed pass it is not joined
        // to the first piece, so the start point still divides them.
        if (l - last.position > last.length / 2 + v.r + v.tol)
            addPiece(last.position + last.length / 2 + v.r, l);
    }
}

// ---- pre-drilling ----

void BuildPlungePoints(CCadObject* obj, const CToolpath& tp, CGVKCurves* container)
{
    // BeginObject stands first in the condition on purpose: the old points are cleared even when
    // pre-drilling has been switched off.
    if (!BeginObject(obj, tp, container, false) || !tp.PreDrill || !obj->cam->CurvesA)
        return;
    for (CCadObject* c : obj->cam->CurvesA->Pointers())
        if (c && !c->IsErased() && c->layer == -tp.Id)
        {
            VERTEX s;
            if (CurveStart(c, &s))
                AddTaggedPoint(obj->cam->CurvesC.get(), tp.Id, s.x, s.y);
        }
}

void BuildProfilePreDrillPoints(CCadObject* obj, const CToolpath& tp, CGVKCurves* container)
{
    if (!obj || !obj->cam)
        return;
    // Without pieces the tool plunges only at the pass starts, which the general case covers.
    if (!obj->HasCamCurvesB(tp.Id))
    {
        BuildPlungePoints(obj, tp, container);
        return;
    }
    BeginObject(obj, tp, container, false);
    if (!tp.PreDrill || !obj->cam->CurvesA || !obj->cam->CurvesB)
        return;
    const CToolpathValues v = GetToolpathValues(tp, container);
    const double h = obj->cam->Bridges.Height;
    CGVKCurves* c = obj->cam->CurvesC.get();
    for (CCadObject* pass : obj->cam->CurvesA->Pointers())
    {
        if (!pass || pass->IsErased() || pass->layer != -tp.Id)
            continue;
        bool atStart = false;
        VERTEX s;
        // The full pass is cut only when the depth goes beyond the bridges, and only then does the
        // tool plunge at its start.
        if (v.finalDepth > h + 1e-7 && CurveStart(pass, &s))
        {
            AddTaggedPoint(c, tp.Id, s.x, s.y);
            atStart = true;
        }
        // Without the option for bridge plunges, the hole at the start of the pass is enough.
        if (!tp.PreDrillBridgePlunges && atStart)
            continue;
        for (CCadObject* piece : obj->cam->CurvesB->Pointers())
        {
            // Pieces carry the colour of the pass they were cut from, which ties them to it.
            if (!piece || piece->IsErased() || piece->layer != -tp.Id || piece->color != pass->color)
                continue;
            VERTEX p;
            if (!CurveStart(piece, &p))
                continue;
            // The first piece often starts where the pass does, and that hole is already there.
            // The point s is looked at only when atStart says that it was set.
            if (!(atStart && Distance(p, s) < 1e-7))
                AddTaggedPoint(c, tp.Id, p.x, p.y);
            // Reached when no full pass is cut: the first usable piece gets the only hole.
            if (!tp.PreDrillBridgePlunges)
                break;
        }
    }
}

// ---- along vectors and drilling ----

void BuildVectorPasses(CCadObject* obj, const CToolpath& tp, CGVKCurves* container)
{
    if (!obj)
        return;
    const short t = obj->type;
    if (t != CAD_OBJ_REGION && t != CAD_OBJ_LINE && t != CAD_OBJ_ARC && t != CAD_OBJ_POLYLINE)
        return;
    if (!BeginObject(obj, tp, container, true))
        return;
    const CToolpathValues v = GetToolpathValues(tp, container);
    if (!v.canCut || !IsGeneratable(obj, 0))
        return;
    CPassList list;
    // With an allowance the curve is offset whatever its type; the branches below only bring an
    // unshifted object into polyline form.
    if (std::fabs(v.allowance) > 1e-7)
    {
        CGVKCurves local(container);
        obj->OffsetByCurve(&local, v.allowance, TRUE);
        for (CCadObject* o : local)
            if (o && o->curve)
                list.push_back(o->Clone());
    }
    else if (t == CAD_OBJ_LINE)
    {
        VERTEX a, b;
        if (CurveStart(obj, &a) && CurveEnd(obj, &b))
        {
            auto p = std::make_unique<CCadObject>();
            p->BeginPolyline(a.x, a.y);
            p->AppendPoint(b.x, b.y);
            list.push_back(std::move(p));
        }
    }
    else if (t == CAD_OBJ_ARC)
    {
        auto p = obj->Clone();
        // The clone must not bring the source's own CAM lists into the list of passes.
        p->cam.reset();
        p->ConvertToPolyline();
        list.push_back(std::move(p));
    }
    else if (t == CAD_OBJ_POLYLINE)
    {
        auto p = obj->Clone();
        p->cam.reset();
        list.push_back(std::move(p));
    }
    else
    {
        // The outline becomes a pass of its own on a copied curve, so the region keeps its
        // geometry; the holes follow in their order.
        auto outline = std::make_unique<CCadObject>();
        outline->SetCurve(GeoCurveCopy(obj->curve.get()), FALSE, CAD_OBJ_POLYLINE);
        list.push_back(std::move(outline));
        for (int i = 0; i < obj->GetRegionHoleCount(); ++i)
            if (CCadObject* h = obj->GetRegionHole(i))
                list.push_back(h->Clone());
    }
    ApplyArcFitRule(obj, v.tol, list);
    KeepPasses(obj, tp, list, false);
}

void AddVertexDrillPoints(const CToolpath& tp, CCadObject* curve, CGVKCurves* out)
{
    CSegmentRun run;
    if (!GetSegmentRun(curve, &run))
        return;
    // On a closed curve the last segment ends at the start, so adding the start would drill it
    // twice. Three open segments give four points, four closed ones also give four.
    if (!curve->IsClosed())
        AddTaggedPoint(out, tp.Id, run[0].startX, run[0].startY);
    for (const CSegment& s : run)
        AddTaggedPoint(out, tp.Id, s.endX, s.endY);
}

void BuildDrillPoints(CCadObject* obj, const CToolpath& tp, CGVKCurves* container)
{
    if (!obj)
        return;
    const short t = obj->type;
    if (t != CAD_OBJ_REGION && t != CAD_OBJ_LINE && t != CAD_OBJ_ARC && t != CAD_OBJ_POLYLINE &&
        t != CAD_OBJ_POINT)
        return;
    if (!BeginObject(obj, tp, container, true) || !IsGeneratable(obj, 0))
        return;
    if (!GetToolpathValues(tp, container).canCut)
        return;
    CGVKCurves* a = obj->cam->CurvesA.get();
    if (tp.DrillCentres)
    {
        CRectD e;
        obj->GetExtents(&e);
        // The centre of the extents, not of the shape: for a half circle of radius 10 over a level
        // chord it lies 5 from the chord.
        AddTaggedPoint(a, tp.Id, (e.left + e.right) / 2, (e.bottom + e.top) / 2);
    }
    if (!tp.DrillVertices)
        return;
    // A point object matches none of these branches and has its centre point only.
    if (t == CAD_OBJ_LINE || t == CAD_OBJ_ARC)
    {
        VERTEX s, e;
        if (CurveStart(obj, &s) && CurveEnd(obj, &e))
        {
            AddTaggedPoint(a, tp.Id, s.x, s.y);
            AddTaggedPoint(a, tp.Id, e.x, e.y);
        }
    }
    else if (t == CAD_OBJ_POLYLINE)
        AddVertexDrillPoints(tp, obj, a);
    else if (t == CAD_OBJ_REGION)
    {
        // Wraps a copy of the outline as a polyline so that its vertices can be walked like those
        // of any other curve; the holes are objects already.
        CCadObject outline;
        outline.SetCurve(GeoCurveCopy(obj->curve.get()), FALSE, CAD_OBJ_POLYLINE);
        AddVertexDrillPoints(tp, &outline, a);
        for (int i = 0; i < obj->GetRegionHoleCount(); ++i)
            if (CCadObject* h = obj->GetRegionHole(i))
                AddVertexDrillPoints(tp, h, a);
    }
}

// ---- the stages ----

namespace
{
template <class Fn> void ForEachObject(const CToolpath& tp, CGVKCurves* container, Fn fn)
{
    if (!container)
        return;
    for (std::int32_t id : tp.ObjectIds)
    {
        // Ids are looked up at each run, so an object deleted since the toolpath was made is
        // simply passed over.
        CCadObject* o = container->FindById(id);
        if (!o || o->IsErased() || !o->cam)
            continue;
        fn(o);
    }
}
} // namespace

void CToolpath::BuildPasses(CGVKCurves* container, std::vector<CUncutHole>* uncut)
{
    ForEachObject(*this, container,
                  [&](CCadObject* o)
                  {
                      // Existing passes are kept, so after a change to the toolpath or the object
                      // its A curves must be removed before this has any effect.
                      if (o->HasCamCurvesA(Id))
                          return;
                      switch (Type)
                      {
                      case TOOLPATH_PROFILING:
                          BuildProfilePasses(o, *this, container, uncut);
                          break;
                      case TOOLPATH_AREA_CLEARANCE:
                          if (ClearanceStrategy == 0)
                              BuildRasterClearance(o, *this, container);
                          else
                              BuildOffsetClearance(o, *this, container);
                          break;
                      case TOOLPATH_ALONG_VECTOR:
                          BuildVectorPasses(o, *this, container);
                          break;
                      case TOOLPATH_DRILLING:
                          BuildDrillPoints(o, *this, container);
                          break;
                      default:
                          break;
                      }
                  });
}

void CToolpath::CutPassesAtBridges(CGVKCurves* container)
{
    if (Type != TOOLPATH_PROFILING)
        return;
    ForEachObject(*this, container,
                  [&](CCadObject* o)
                  {
                      // Needs the passes of BuildPasses. An object without bridges has no pieces
                      // afterwards and goes through CutAtBridges again at each call.
                      if (!o->HasCamCurvesB(Id))
                          CutAtBridges(o, *this, container);
                  });
}

// Runs after the other two stages, since the points are taken from the starts of their passes and
// pieces.
void CToolpath::BuildPreDrillPoints(CGVKCurves* container)
{
    ForEachObject(*this, container,
                  [&](CCadObject* o)
                  {
                      if (o->HasCamCurvesC(Id))
                          return;
                      // Only profiling can have pieces between bridges, so the other types plunge
                      // at the start of each pass.
                      if (Type == TOOLPATH_PROFILING)
                          BuildProfilePreDrillPoints(o, *this, container);
                      else if (Type >= TOOLPATH_AREA_CLEARANCE && Type <= TOOLPATH_DRILLING)
                          BuildPlungePoints(o, *this, container);
                  });
}
