// The side slotRegions where the formers cross the lateral side panels, and the split lines of
// the panels.
#include "project/Progetto.h"

#include "core/ModelProgress.h"
#include "drawing/CadObject.h"

#include <cmath>
#include <exception>
#include <memory>
#include <utility>

namespace
{
// Each side of a slot stands this far off the former's faces.
constexpr double kSlotClearance = 0.1;
// A double slot whose distance from its end is below this reaches out of the panel.
constexpr double kOpenSlotDistance = 0.001;
constexpr double kOpenSlotReach = 10.0;
constexpr double kDegToRad = M_PI / 180.0;

// Held inside a function, so it exists from the first call on. An empty cutter means that the
// former's own ApplySideSlots is used.
CProgetto::SideSlotCutter& SlotCutter()
{
    static CProgetto::SideSlotCutter cutter;
    return cutter;
}

// The straight line of the former along which the side lies, and the side's sheeting piece.
const CCadObject& SideEdge(const COrdinata& f, int side)
{
    return side == 0 ? f.RightInner : f.RightInternalInner;
}

// Uniform sheeting makes one ring of the former's sheeting, its outer side included.
bool HasSidePiece(const COrdinata& f, int side, int sheeting)
{
    if (side == 1)
        return f.RightInternalRegion.type == CAD_OBJ_REGION;
    return f.RightSideRegion.type == CAD_OBJ_REGION ||
           (sheeting == 1 && f.SheetingRing.type == CAD_OBJ_REGION);
}

// Adds one rectangular region with its lower left corner at (x, y). A region that cannot be made
// is taken off the list again, so that no unfinished entry takes part in the later difference.
bool AddSlot(CGVKCurves* slotRegions, double x, double y, double w, double h)
{
    CCadObject rect;
    if (!rect.SetRectangle(MakeVertex(x, y), w, h, 0, 0))
        return false;
    CCadObject* region = slotRegions->AddNew();
    if (!region->SetRegionFrom(rect, FALSE, FALSE, FALSE))
    {
        slotRegions->RemoveLast();
        return false;
    }
    return true;
}

// The target is emptied before the source is read, so the two must be different lists.
void CopyPanels(CGVKCurves* to, const CGVKCurves& from)
{
    to->DeleteContents();
    for (CCadObject* p : from)
        to->AddCopy(p, nullptr, kKeepLayer);
    to->RecalcExtents(FALSE);
}
} // namespace

void CProgetto::SetSideSlotCutter(SideSlotCutter cutter)
{
    SlotCutter() = std::move(cutter);
}

// Cuts slots for the formers into LateralSides and leaves the result in LateralSidesSlotted.
// Rectangles are gathered from all formers first and subtracted from each panel together. Run side
// 0 before side 1: side 0 resets the formers' slot curves and flags, and side 1 builds on them.
void CProgetto::CreateLateralSidesStep2(int side, bool showProgress)
{
    if (side != 0 && side != 1)
        return;
    CGVKCurves& panels = LateralSides[side];
    CGVKCurves& slotted = LateralSidesSlotted[side];
    const int formers = Formers.GetSize();
    const long long total = formers + 3LL;
    auto progress = MakeModelProgress("Creating Lateral Sides Step2 ....", showProgress);
    StepModelProgress(progress.get(), 0, total);
    // resize keeps the flags already there, so side 1 still sees which formers side 0 has dealt
    // with.
    FormerSideSlotsCut.resize(static_cast<size_t>(formers), 0);
    try
    {
        panels.RecalcExtents(FALSE);
        CRectD extents;
        panels.GetExtents(&extents, FALSE);
        CGVKCurves slotRegions;
        for (int i = 0; i < formers; ++i)
        {
            COrdinata& c = *Formers.GetAt(i);
            if (side == 0)
            {
                FormerSideSlotsCut[static_cast<size_t>(i)] = 0;
                c.CurvesSideSlots.Copy(c.CurvesBoxes);
                c.CurvesSideSlots.RecalcExtents(FALSE);
            }
            StepModelProgress(progress.get(), i + 1, total);
            const bool applies = (c.ApplicaSideSlotsOnlyToInternal == 0 || side == 1) &&
                                 (c.ApplicaSideSlotsSingle != 0 || c.ApplicaSideSlotsDouble != 0);
            if (!applies || panels.GetSize() == 0)
                continue;
            const double d = DenseFormers.GetDevelopedLength(c.PosMM);
            const double t = c.SpessoreMM;
            // The first former begins at its position, the last one ends there and the others are
            // centred on it. With thickness 4 and a developed position of 100, a middle former
            // covers 98 to 102 and the last one 96 to 100. k is the same start measured along the
            // axis instead of the developed panel.
            const double shift = i == 0 ? 0.0 : (i == formers - 1 ? t : t / 2);
            const double h0 = d - shift;
            const double k = c.PosMM - shift;
            if (!(h0 + t >= extents.left) || h0 - t > extents.right)
                continue;
            CCadObject edge;
            edge.Copy(SideEdge(c, side));
            GeoPoint a, b;
            if (!HasSidePiece(c, side, TipoCopertura) || !edge.GetEndPoint(0, &a) || !edge.GetEndPoint(1, &b))
                continue;
            // From here on a is the upper end, which the slot heights below rely on.
            if (b.y > a.y)
                std::swap(a, b);
            const double length = std::hypot(a.x - b.x, a.y - b.y);
            // The edge's heights as the panel shows them: divided by the cosine of the slant.
            const double cs = std::cos(Formers.SlantAngleAt(c.PosMM) * kDegToRad);
            // A slant of 60 degrees has a cosine of 0.5 and doubles the heights. Close to 90
            // degrees the division would blow up, so the heights are left unscaled.
            const double scale = std::fabs(cs) > 1e-7 ? 1.0 / cs : 1.0;
            const double upperY = a.y * scale, lowerY = b.y * scale;
            const double w = t + 2 * kSlotClearance;
            const double x = h0 - kSlotClearance;
            if (c.ApplicaSideSlotsSingle && c.SideSlotsSingleLenPerc > 0.01 && length > 5)
            {
                // The length setting is a fraction, not a percentage: 0.4 of an edge 100 long
                // gives a slot of 40. With edge ends at 80 and -20 it is centred on 30 and runs
                // from 10 to 50.
                const double h = c.SideSlotsSingleLenPerc * length;
                AddSlot(&slotRegions, x, (upperY + lowerY) / 2 - h / 2, w, h);
            }
            if (c.ApplicaSideSlotsDouble && c.SideSlotsDoubleLenPerc > 0.01 && length > 5)
            {
                // With edge ends at 80 and -20, a length of 0.2 and a distance of 0.1, the slots
                // run from 50 to 70 and from -10 to 10. With distance 0 each becomes 10 longer and
                // starts outside the edge, from 60 to 90 and from -30 to 0, so the cut opens the
                // panel's border instead of ending exactly on it.
                const double e = c.SideSlotsDoubleDistancePerc >= kOpenSlotDistance ? 0.0 : kOpenSlotReach;
                const double h = e + length * c.SideSlotsDoubleLenPerc;
                const double dist = length * c.SideSlotsDoubleDistancePerc;
                AddSlot(&slotRegions, x, upperY - dist - h + e, w, h);
                AddSlot(&slotRegions, x, lowerY + dist - e, w, h);
            }
            // Both sides share the former's tab stage, so the flag lets whichever side gets here
            // first run it and keeps the other from running it again.
            if (!FormerSideSlotsCut[static_cast<size_t>(i)])
            {
                // The former's own tab stage, unless a test stands in for it.
                if (SlotCutter())
                    SlotCutter()(c, k);
                else
                    c.ApplySideSlots(k);
                FormerSideSlotsCut[static_cast<size_t>(i)] = 1;
            }
        }
        StepModelProgress(progress.get(), formers + 1, total);
        if (slotRegions.GetSize() > 0)
        {
            slotted.DeleteContents();
            bool ok = true;
            for (CCadObject* panel : panels)
            {
                // One panel can fall into several pieces; those from this index on came from it
                // and take over its thickness.
                const int before = slotted.GetSize();
                if (!slotted.AddDifference(panel, &slotRegions))
                {
                    // One failed difference gives up the slots of the whole side: the pieces made
                    // so far are replaced by copies of the uncut panels.
                    ok = false;
                    break;
                }
                for (int j = before; j < slotted.GetSize(); ++j)
                {
                    CCadObject* piece = slotted.GetAt(j);
                    piece->SetRegionFillColor(GetSideFillColour(side));
                    piece->SetRegionTransparency(0);
                    SetPanelThickness(piece, GetPanelThickness(*panel));
                }
            }
            if (ok)
                slotted.RecalcExtents(FALSE);
            else
                CopyPanels(&slotted, panels);
        }
        else
            CopyPanels(&slotted, panels);
    }
    catch (const std::exception&)
    {
        // The uncut panels stand in here as well, so the 3D step after the try block still has a
        // full set to work on.
        CopyPanels(&slotted, panels);
    }
    StepModelProgress(progress.get(), formers + 2, total);
    PreprocessLateralSides3DStep2(side, showProgress);
    StepModelProgress(progress.get(), total, total);
}

// Makes LateralSidesSplit from the slotted panels of CreateLateralSidesStep2, which must have run
// for this side. Without split lines the result is a plain copy.
void CProgetto::CreateLateralSidesStep3(int side, bool showProgress)
{
    if (side != 0 && side != 1)
        return;
    CGVKCurves& split = LateralSidesSplit[side];
    CopyPanels(&split, LateralSidesSlotted[side]);
    CSplitLines& lines = GetSideBreaks(side);
    if (lines.GetSize() == 0)
        return;
    auto progress = MakeModelProgress("Creating Lateral Sides Step3 ....", showProgress);
    StepModelProgress(progress.get(), 0, lines.GetSize());
    // The lines are computed on the panels as they were before slotting, then applied to the
    // slotted copies.
    lines.ComputeAll(&LateralSides[side]);
    lines.ApplyAll(&split);
    StepModelProgress(progress.get(), lines.GetSize(), lines.GetSize());
    const double tol = CadTolerance();
    for (CCadObject* piece : split)
    {
        // Colour and transparency are set again on the pieces after splitting, and their arcs are
        // flattened within the CAD tolerance before the extents are taken.
        piece->SetRegionFillColor(GetSideFillColour(side));
        piece->SetRegionTransparency(0);
        if (piece->type == CAD_OBJ_REGION)
            piece->FlattenRegionArcs(tol);
        else
            piece->FlattenArcs(tol);
    }
    split.RecalcExtents(FALSE);
}
