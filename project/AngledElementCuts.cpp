// The angled former cut by the elements passing through it: wing and rudder outlines, wing
// fairings, canopy outlines, boxes and spars, and its own slot in a shaped spar.
#include "core/PointList3D.h"
#include "elements/Boxes.h"
#include "elements/CanopySlots.h"
#include "elements/Spar.h"
#include "elements/WingFairings.h"
#include "elements/WingFairingsVert.h"
#include "elements/WingSlots.h"
#include "elements/WingSlotsVert.h"
#include "project/FormerCutTools.h"
#include "project/Ordinata.h"
#include "project/OrdinataAngled.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

using namespace formercuts;

namespace
{
// Number of points asked of Divide for an ellipse slot. Ellipses on different formers are divided
// with the same number because ApplySparSlot pairs the points of neighbouring slots by index.
constexpr int kEllipseSlotPoints = 50;
constexpr double kJoinTolerance = 1.0;
// Used twice by ApplyToShapedSpar: to lengthen the former's line at both ends, and to carry the
// cutting rectangle past the spar's edge.
constexpr double kShapedSparReach = 10.0;

// The cuts of every element of the list subtracted from the input; a copy when the former
// is not cut by the outlines.
template <class List, class Cuts>
BOOL AngledStage(const COrdinataAngled& a, CGVKCurves& in, CGVKCurves& out, const List& list,
                 const Cuts& cutsOf)
{
    // The stage rebuilds its result from the previous stage's curves, so it can be run again
    // without the cuts adding up.
    out.DeleteContents();
    if (!a.SplittedByWingSlots)
    {
        out.Copy(in);
        out.RecalcExtents(FALSE);
        return TRUE;
    }
    CGVKCurves cuts(&out);
    for (auto* element : list)
        cutsOf(*element, &cuts);
    KeepFiniteRegions(&cuts);
    out.Append(&in, FALSE, nullptr, FALSE);
    out.RecalcExtents(FALSE);
    // With nothing to cut, the copy of the input just appended is already the result.
    if (cuts.GetSize() == 0)
        return TRUE;
    return SubtractCuts(&out, &cuts) ? TRUE : FALSE;
}

// The point where the segment a-b crosses the plane, when it does within the segment.
bool SegmentCrossing(const CPoint3D& n, const CPoint3D& p0, const CPoint3D& a, const CPoint3D& b,
                     CPoint3D* out)
{
    // The point is a + t * d, with t found from the signed distance of a to the plane. For a plane
    // at z = 10 with normal (0, 0, 1), a at z = 0 and b at z = 40, nd is 40, nw is -10 and t is
    // 0.25.
    const CPoint3D d(b.x - a.x, b.y - a.y, b.z - a.z);
    const double nd = n.x * d.x + n.y * d.y + n.z * d.z;
    // Written as a negated test so that a NaN is refused too, along with a segment almost parallel
    // to the plane, whose t would blow up.
    if (!(std::fabs(nd) >= 1e-7))
        return false;
    const double nw = n.x * (a.x - p0.x) + n.y * (a.y - p0.y) + n.z * (a.z - p0.z);
    const double t = -nw / nd;
    // Both ends count as within the segment, so a plane passing exactly through a vertex is not
    // missed between two neighbouring segments.
    if (!(t >= 0 && t <= 1))
        return false;
    *out = CPoint3D(a.x + t * d.x, a.y + t * d.y, a.z + t * d.z);
    return true;
}

// The vertices of a former's spar slot: a polyline's own, an ellipse's divided; none else.
std::vector<VERTEX> SlotPoints(CCadObject& slot)
{
    // An empty result means the former has no usable slot, and ApplySparSlot then skips the
    // intervals on both sides of it.
    std::vector<VERTEX> out;
    CVertexList v;
    if (slot.type == CAD_OBJ_POLYLINE)
        slot.GetPolylineVertices(&v);
    else if (slot.type == CAD_OBJ_ELLIPSE)
        slot.Divide(&v, kEllipseSlotPoints);
    for (INT_PTR i = 0; i < v.GetSize(); ++i)
        out.push_back(*v.GetAt(i));
    return out;
}
} // namespace

// First link of a chain in which a stage reads the curves left by the one before: former cuts,
// wing slots, rudder slots, wing fairings, vertical fairings, canopy slots, boxes. Running a stage
// again leaves the later ones stale until they are run again too.
BOOL COrdinataAngled::ApplyWingSlots(CProgetto& project)
{
    return AngledStage(*this, CurvesFormerCuts, CurvesWingSlots, project.WingSlots,
                       [this](const CWingSlot& e, CGVKCurves* c) { e.CutsForAngled(*this, c); });
}

BOOL COrdinataAngled::ApplyRudderSlots(CProgetto& project)
{
    return AngledStage(*this, CurvesWingSlots, CurvesRudderSlots, project.WingSlotsVert,
                       [this](const CWingSlotVert& e, CGVKCurves* c) { e.CutsForAngled(*this, c); });
}

BOOL COrdinataAngled::ApplyWingFairings(CProgetto& project)
{
    return AngledStage(*this, CurvesRudderSlots, CurvesWingFairings, project.WingFairings,
                       [this](const CWingFairing& e, CGVKCurves* c) { e.OutlinesForAngled(*this, c); });
}

BOOL COrdinataAngled::ApplyWingFairingsVert(CProgetto& project)
{
    return AngledStage(*this, CurvesWingFairings, CurvesWingFairingsVert, project.WingFairingsVert,
                       [this](const CWingFairingVert& e, CGVKCurves* c) { e.OutlinesForAngled(*this, c); });
}

BOOL COrdinataAngled::ApplyCanopySlots(CProgetto& project)
{
    return AngledStage(*this, CurvesWingFairingsVert, CurvesCanopySlots, project.CanopySlots,
                       [this](const CCanopySlot& e, CGVKCurves* c) { e.CutsForAngled(*this, c); });
}

// Unlike the stages built on AngledStage, this one does not look at SplittedByWingSlots. Boxes are
// chosen one by one through APPLY_TO_FORMERS.
BOOL COrdinataAngled::ApplyBoxes(CProgetto& project)
{
    CurvesCanopySlots.RecalcExtents(FALSE);
    CurvesBoxes.Copy(CurvesCanopySlots);
    CurvesBoxes.RecalcExtents(FALSE);
    if (project.Boxes.GetSize() == 0)
        return TRUE;
    // The plane in the boxes' frame: x along the fuselage, y across, z up.
    const CPoint3D point(PosMM, 0, 0);
    // The quarter turn makes this (cos Angolo, 0, sin Angolo). At angle 0 it is (1, 0, 0), the
    // plain cross-section at x = PosMM.
    const CPoint3D normal(std::sin(Angolo + M_PI / 2), 0, -std::cos(Angolo + M_PI / 2));
    const double g = GetInverseCos();
    CGVKCurves cuts(&CurvesBoxes);
    for (CBox* box : project.Boxes)
    {
        if (!box->APPLY_TO_FORMERS)
            continue;
        CPointList3D section;
        // Fewer than three points enclose no area, so the plane misses the box or just touches it.
        if (!box->SectionByPlane(&section, point, normal) || section.GetSize() < 3)
            continue;
        std::vector<VERTEX> points;
        // From the boxes' frame to the former's own drawing: the lateral axis is mirrored, and the
        // height is stretched because a length measured along the tilted plane is longer than its
        // vertical projection.
        for (const auto& q : section)
            points.push_back(MakeVertex(-q->y, g * q->z));
        CCadObject outline;
        // One more than the section's points, since the first point is repeated at the end to
        // close the outline.
        outline.BeginPolylineSized(points[0].x, points[0].y, static_cast<int>(points.size()) + 1);
        for (size_t i = 1; i < points.size(); ++i)
            outline.AppendPoint(points[i].x, points[i].y);
        outline.AppendPoint(points[0].x, points[0].y);
        cuts.AddCopy(&outline, nullptr, kCurrentLayer);
    }
    KeepFiniteRegions(&cuts);
    if (cuts.GetSize() > 0)
        SubtractCuts(&CurvesBoxes, &cuts);
    return TRUE;
}

// Joins point j of a former's slot to point j of the next former's slot and collects where these
// segments meet the tilted plane; the crossings, in point order, trace the slot's outline. The
// slot is cut in place, so CurvesSparSlots must already hold the former's pieces. Returns FALSE
// without formers, when the slots differ in point count or when a standard exception is thrown.
BOOL COrdinataAngled::ApplySparSlot(CProgetto& project, COrdinate* formers, CSpar* spar)
{
    (void)project;
    (void)spar;
    if (!ApplicaSparSlots)
        return TRUE;
    if (!formers)
        return FALSE;
    try
    {
        const int n = formers->GetSize();
        std::vector<std::vector<VERTEX>> outlines(static_cast<size_t>(n));
        size_t count = 0;
        for (int o = 0; o < n; ++o)
        {
            // A former without a slot keeps its empty entry, so that the index still matches GetAt
            // and GetPlacementX.
            outlines[static_cast<size_t>(o)] = SlotPoints(formers->GetAt(o)->SparSlot);
            const size_t k = outlines[static_cast<size_t>(o)].size();
            if (k == 0)
                continue;
            // The first slot found sets the point count. Another count would leave points without
            // a partner in the pairing by index, so the whole slot is given up.
            if (count == 0)
                count = k;
            else if (k != count)
                return FALSE;
        }
        // In this frame x runs across, y up and z along the fuselage, unlike the frame used for
        // the boxes. At angle 0 the normal is (0, 0, 1).
        PlanePoint = CPoint3D(0, 0, PosMM);
        PlaneNormal = CPoint3D(0, std::sin(Angolo), std::cos(Angolo));
        // Runs of crossings, a break between rays that found none; passes catch the plane
        // meeting the slot again further along.
        std::vector<std::pair<VERTEX, bool>> points;
        int first = 0;
        const int last = n - 1;
        while (count > 0)
        {
            // The farthest interval crossed in this pass, where interval o lies between formers o
            // and o + 1. It decides where the next pass starts.
            int max = -1;
            for (size_t j = 0; j < count; ++j)
            {
                bool found = false;
                for (int o = first; o < last && !found; ++o)
                {
                    const auto& s0 = outlines[static_cast<size_t>(o)];
                    const auto& s1 = outlines[static_cast<size_t>(o + 1)];
                    // No segment is drawn across a former without a slot, so the outline is not
                    // invented there.
                    if (s0.empty() || s1.empty())
                        continue;
                    CPoint3D q;
                    const CPoint3D a(s0[j].x, s0[j].y, formers->GetPlacementX(o));
                    const CPoint3D b(s1[j].x, s1[j].y, formers->GetPlacementX(o + 1));
                    if (SegmentCrossing(PlaneNormal, PlanePoint, a, b, &q))
                    {
                        points.push_back({MakeVertex(q.x, q.y), true});
                        max = std::max(max, o);
                        found = true;
                    }
                }
                // The coordinates of this entry are not read; its false flag ends the current run,
                // so that no edge is drawn across the missing ray.
                if (!found)
                    points.push_back({MakeVertex(0, 0), false});
            }
            // With 6 formers the intervals are 0 to 4. If the first pass reaches interval 2, the
            // next one searches 3 and 4 and is the last. The start moves forward from pass to
            // pass, so the loop ends.
            if (max < 0 || max <= first || max >= last - 1)
                break;
            first = max + 1;
        }
        CGVKCurves runs(&CurvesSparSlots);
        CCadObject* run = nullptr;
        for (const auto& [p, on] : points)
        {
            if (!on)
            {
                run = nullptr;
                continue;
            }
            if (!run)
            {
                run = runs.AddNew();
                // Sized for the longest possible run, all the points together, plus one.
                run->BeginPolylineSized(p.x, p.y, static_cast<int>(points.size()) + 1);
            }
            else
                run->AppendPoint(p.x, p.y);
        }
        runs.JoinCurves(kJoinTolerance);
        // The heights are stretched to the slope after the joining, so kJoinTolerance applies to
        // the unstretched coordinates.
        runs.ScaleXYAll(MakeVertex(0, 0), 1, GetInverseCos());
        for (CCadObject* r : runs.Pointers())
        {
            // One or two vertices cannot enclose an area to cut.
            if (r->GetVertexCount() < 3)
                continue;
            r->CloseOutline();
            // The outline is closed and its loops are taken out before it is made into a region; a
            // run that still gives no region is skipped.
            r->RemoveSelfLoops();
            CCadObject slot;
            if (!slot.SetRegionFrom(*r, FALSE, FALSE, FALSE))
                continue;
            CurvesSparSlots.SubtractEntity(&slot);
        }
        CurvesSparSlots.SetRegionColorAndTransparencyAll(kPieceColour, 0);
        return TRUE;
    }
    catch (const std::exception&)
    {
        return FALSE;
    }
}

// The counterpart of ApplySparSlot: here the spar is cut by the former. The early returns all come
// before the spar's part is replaced, so when a slot cannot be made the part stays as it was.
void COrdinataAngled::ApplyToShapedSpar(CSpar* spar) const
{
    if (!spar || !ApplicaSparSlots)
        return;
    const int kind = spar->TipoPosizionamento;
    if ((kind != CSpar::kUpperShaped && kind != CSpar::kLowerShaped) ||
        spar->ShapedFlatPart.type != CAD_OBJ_REGION)
        return;
    CCadObject line;
    line.SetLine(TopEnd, BottomEnd, 0);
    // Both ends are lengthened so that a line ending on the spar's edge, or just short of it,
    // still crosses it.
    line.ExtendByLength(kShapedSparReach, TRUE);
    line.ExtendByLength(kShapedSparReach, FALSE);
    CVertexList crossings;
    line.Intersect(&spar->ShapedFlatPart, &crossings, FALSE);
    // Both edges of the spar are needed, one to start the slot and one to measure the height.
    if (crossings.GetSize() < 2)
        return;
    std::vector<VERTEX> c;
    for (INT_PTR i = 0; i < crossings.GetSize(); ++i)
        c.push_back(*crossings.GetAt(i));
    const bool upper = kind == CSpar::kUpperShaped;
    // Puts the edge where the slot opens first: the lowest crossing for an upper spar, the highest
    // for a lower one. The first and last crossings are used, so those in between, such as the
    // sides of a hole, do not matter.
    std::sort(c.begin(), c.end(),
              [upper](const VERTEX& l, const VERTEX& r) { return upper ? l.y < r.y : l.y > r.y; });
    const VERTEX p0 = c.front(), p1 = c.back();
    const double e = std::hypot(p1.x - p0.x, p1.y - p0.y);
    // SlotHeightPerc works as a fraction of the crossing length. For an upper spar crossed from y
    // = 0 to y = 40 with 0.5, depth is 20 and the rectangle runs from -50 to 20; for a lower one
    // it runs from 90 down to 20.
    const double depth = e * spar->SlotHeightPerc;
    const double half = SpessoreMM / 2;
    const double y0 = upper ? p0.y - (e + kShapedSparReach) : p0.y + (e + kShapedSparReach);
    const double y1 = upper ? p0.y + depth : p0.y - depth;
    CCadObject rect;
    rect.BeginPolyline(p0.x - half, y0);
    rect.AppendPoint(p0.x + half, y0);
    rect.AppendPoint(p0.x + half, y1);
    rect.AppendPoint(p0.x - half, y1);
    rect.AppendPoint(p0.x - half, y0);
    // The rectangle is built upright and then turned about p0, so the slot follows the former's
    // slope and its depth is measured from the crossing on the edge.
    rect.Rotate(p0, Angolo);
    CCadObject cutter;
    if (!cutter.SetRegionFrom(rect, FALSE, FALSE, FALSE))
        return;
    CGVKCurves pieces;
    if (!pieces.AddGeosDifference(&spar->ShapedFlatPart, &cutter) || pieces.GetSize() == 0)
        return;
    // The largest piece stays the spar's part.
    CCadObject* largest = nullptr;
    // A slot can cut the part into several pieces, but ShapedFlatPart holds a single region, so
    // the smaller pieces are dropped.
    for (CCadObject* piece : pieces)
        if (piece->type == CAD_OBJ_REGION && (!largest || piece->GetArea() > largest->GetArea()))
            largest = piece;
    if (!largest)
        return;
    // The id is kept aside and put back, so the part keeps its own whatever the copy brings with
    // it.
    const int id = spar->ShapedFlatPart.id;
    spar->ShapedFlatPart.Copy(*largest);
    spar->ShapedFlatPart.id = id;
}
