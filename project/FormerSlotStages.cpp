// The stages of the wing and rudder slots, the wing fairings, the canopy slots and the
// boxes: each cuts (or adds) the element outlines in the former's plane into its own
// container, from the container of the stage before.
#include "core/PointList3D.h"
#include "elements/Boxes.h"
#include "elements/CanopySlots.h"
#include "elements/WingFairings.h"
#include "elements/WingFairingsVert.h"
#include "elements/WingSlots.h"
#include "elements/WingSlotsVert.h"
#include "project/FormerCutTools.h"
#include "project/Ordinata.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <exception>

using namespace formercuts;

namespace
{
// The slot pattern: the cuts of every element of the list subtracted from the input.
template <class List> BOOL SlotStage(COrdinata& f, CGVKCurves& in, CGVKCurves& out, const List& list)
{
    // A densified former leaves here before anything is touched, so its output container keeps
    // what it held.
    if (f.Densified)
        return TRUE;
    while (out.GetSize() > 0)
        out.RemoveLast();
    // Without the split flag the input passes through unchanged. The copy is still needed, because
    // the next stage reads this container and not the one before it.
    if (!f.SplittedByWingSlots)
    {
        out.Copy(in);
        out.RecalcExtents(FALSE);
        return TRUE;
    }
    CGVKCurves cuts(&out);
    for (auto* element : list)
        element->CutsForFormer(f, &cuts);
    // Cuts that miss the sheeted pieces go before the subtraction. If none is left, the output is
    // simply the input and the stage still counts as done.
    f.DropCutsOutsidePieces(&cuts);
    out.Append(&in, FALSE, nullptr, FALSE);
    out.RecalcExtents(FALSE);
    if (cuts.GetSize() == 0)
        return TRUE;
    return SubtractCuts(&out, &cuts) ? TRUE : FALSE;
}

// The fairing pattern: the additions united with the input, then the cuts and the ribs
// subtracted.
template <class List> BOOL FairingStage(COrdinata& f, CGVKCurves& in, CGVKCurves& out, const List& list)
{
    // The same two exits as in SlotStage: densified formers are left alone, and unsplit ones hand
    // their input on.
    if (f.Densified)
        return TRUE;
    while (out.GetSize() > 0)
        out.RemoveLast();
    if (!f.SplittedByWingSlots)
    {
        out.Copy(in);
        out.RecalcExtents(FALSE);
        return TRUE;
    }
    CGVKCurves cuts(&out), additions(&out);
    for (auto* element : list)
    {
        // An element may give both cuts and additions, and its ribs join the cuts. Everything is
        // collected first, so that no addition of a later element can fill a cut of an earlier
        // one.
        element->OutlinesForFormer(f, &cuts, &additions);
        element->RibsForFormer(&cuts, f.Id);
    }
    KeepFiniteRegions(&cuts);
    // Only the additions are tested against the extents of the sheeted pieces; the cuts go on
    // without that test.
    f.DropCutsOutsidePieces(&additions);
    // The output holds the plain input from here on. If the union below fails, this is what the
    // cuts are taken from.
    out.Append(&in, FALSE, nullptr, FALSE);
    out.RecalcExtents(FALSE);
    BOOL ok = TRUE;
    if (additions.GetSize() > 0)
    {
        // The input pieces join the additions in one container, so that the union can merge a
        // fairing with the piece it touches. The output is replaced only after the union has
        // worked.
        additions.Append(&in, FALSE, nullptr, FALSE);
        ok = UnitePieces(&additions) ? TRUE : FALSE;
        if (ok)
        {
            while (out.GetSize() > 0)
                out.RemoveLast();
            out.Append(&additions, FALSE, nullptr, FALSE);
            out.RecalcExtents(FALSE);
        }
    }
    // The subtraction runs even after a failed union, and its success does not turn the earlier
    // FALSE back into TRUE.
    if (cuts.GetSize() > 0 && !SubtractCuts(&out, &cuts))
        ok = FALSE;
    return ok;
}

// A stage that meets an exception ends for that former with what it made.
template <class Stage> BOOL Guarded(const Stage& stage)
{
    try
    {
        return stage();
    }
    catch (const std::exception&)
    {
        return FALSE;
    }
}

// One preparation is shared by all lists. It is created at first use, and
// SetLateralSidesPreparation replaces it for everyone.
COrdinate::LateralSidesPreparation& LateralPreparation()
{
    static COrdinate::LateralSidesPreparation preparation;
    return preparation;
}
} // namespace

// The test compares bounding rectangles, not shapes: a cut lying in an empty corner of the pieces'
// common extents is kept. The reference is CurvesSheeted, whichever stage calls.
void COrdinata::DropCutsOutsidePieces(CGVKCurves* cuts)
{
    KeepFiniteRegions(cuts);
    const CRectD pieces = PiecesExtents(CurvesSheeted);
    // The index moves on only past a kept cut, since RemoveAt brings the next one to the same
    // position.
    for (int i = 0; i < cuts->GetSize();)
    {
        CRectD r;
        cuts->GetAt(i)->GetExtents(&r);
        if (pieces.Intersects(r))
            ++i;
        else
            cuts->RemoveAt(i);
    }
}

// The index is a fixed code for callers and not a count of the stages: the wing slot, rudder slot
// and fairing containers have none. The pointer leads to a member of this former, so it must not
// be deleted or outlive it; an unknown index gives null.
CGVKCurves* COrdinata::GetStageCurves(int index)
{
    switch (index)
    {
    case 0:
        return &CurvesSheeted;
    case 1:
        return &CurvesAngledCuts;
    case 2:
        return &CurvesCanopySlots;
    case 3:
        return &CurvesSparSlots;
    case 4:
        return &CurvesDeckSlots;
    case 5:
        return &CurvesLightening;
    case 6:
        return &CurvesSplit;
    case 7:
        return &CurvesBoxes;
    case 8:
        return &CurvesSideSlots;
    default:
        return nullptr;
    }
}

// The stages form a chain in which each reads the container its predecessor wrote: angled cuts,
// wing slots, rudder slots, wing fairings, vertical fairings, canopy slots, boxes. Running one
// again leaves the later containers stale until they are run too.
BOOL COrdinata::ApplyWingSlots(CProgetto& project)
{
    return SlotStage(*this, CurvesAngledCuts, CurvesWingSlots, project.WingSlots);
}

BOOL COrdinata::ApplyRudderSlots(CProgetto& project)
{
    return SlotStage(*this, CurvesWingSlots, CurvesRudderSlots, project.WingSlotsVert);
}

BOOL COrdinata::ApplyWingFairings(CProgetto& project)
{
    return FairingStage(*this, CurvesRudderSlots, CurvesWingFairings, project.WingFairings);
}

BOOL COrdinata::ApplyWingFairingsVert(CProgetto& project)
{
    return FairingStage(*this, CurvesWingFairings, CurvesWingFairingsVert, project.WingFairingsVert);
}

BOOL COrdinata::ApplyCanopySlots(CProgetto& project)
{
    return SlotStage(*this, CurvesWingFairingsVert, CurvesCanopySlots, project.CanopySlots);
}

// Unlike the slot stages, this one checks neither the densified nor the split flag and builds its
// cuts itself. The output starts as a copy of the canopy stage, so a former that no box meets
// keeps those pieces.
BOOL COrdinata::ApplyBoxSlots(CProgetto& project)
{
    CurvesBoxes.Copy(CurvesCanopySlots);
    CurvesBoxes.RecalcExtents(FALSE);
    CGVKCurves cuts(&CurvesBoxes);
    for (CBox* box : project.Boxes)
    {
        if (!box->APPLY_TO_FORMERS)
            continue;
        // The plane stands across the x axis at the former's position. Fewer than three points
        // enclose no area, so such a box is passed over.
        CPointList3D section;
        if (!box->SectionByPlane(&section, CPoint3D(PosMM, 0, 0), CPoint3D(1, 0, 0)) || section.GetSize() < 3)
            continue;
        CCadObject outline;
        bool first = true;
        for (const auto& q : section)
        {
            // The former's plane takes -y as its x and z as its y: a space point (PosMM, 30, 12)
            // becomes (-30, 12).
            if (first)
                outline.BeginPolyline(-q->y, q->z);
            else
                outline.AppendPoint(-q->y, q->z);
            first = false;
        }
        // The first point is repeated to close the outline.
        outline.AppendPoint(-section.GetAt(0)->y, section.GetAt(0)->z);
        cuts.AddCopy(&outline, nullptr, kCurrentLayer);
    }
    KeepFiniteRegions(&cuts);
    if (cuts.GetSize() == 0)
        return TRUE;
    return SubtractCuts(&CurvesBoxes, &cuts) ? TRUE : FALSE;
}

void COrdinate::SetLateralSidesPreparation(LateralSidesPreparation preparation)
{
    LateralPreparation() = std::move(preparation);
}

namespace
{
template <class Member>
BOOL RunStage(COrdinate& list, const char* text, BOOL showProgress, CProgetto& p, Member m)
{
    // Guarded sits inside the step, around one former, so an exception there becomes FALSE for
    // that former instead of leaving RunStep.
    return list.RunStep(text, showProgress,
                        [&p, m](COrdinata& f, int) { return Guarded([&] { return (f.*m)(p); }); });
}

// The project of the list, or a bare one for a list without.
struct StepProject
{
    // The step works on a reference to this project, so the StepProject must live until RunStage
    // has returned. The bare project is owned here and goes with it; the list's own project is
    // only borrowed.
    explicit StepProject(COrdinate& list)
    {
        if (!list.Owner)
            bare = std::make_unique<CProgetto>();
        project = list.Owner ? list.Owner : bare.get();
    }
    std::unique_ptr<CProgetto> bare;
    CProgetto* project = nullptr;
};
} // namespace

BOOL COrdinate::ApplyWingSlots(BOOL showProgress)
{
    StepProject sp(*this);
    // The elements are applied before the formers run, because the stage then asks those same
    // elements for their cuts.
    sp.project->WingSlots.Apply(showProgress);
    sp.project->Clear3DLayersFrom(4);
    return RunStage(*this, "Applying wing slots.....", showProgress, *sp.project, &COrdinata::ApplyWingSlots);
}

BOOL COrdinate::ApplyRudderSlots(BOOL showProgress)
{
    StepProject sp(*this);
    sp.project->WingSlotsVert.Apply(showProgress);
    sp.project->Clear3DLayersFrom(4);
    return RunStage(*this, "Applying Rudder slots .....", showProgress, *sp.project,
                    &COrdinata::ApplyRudderSlots);
}

BOOL COrdinate::ApplyWingFairings(BOOL showProgress)
{
    StepProject sp(*this);
    sp.project->WingFairings.Apply(showProgress);
    sp.project->Clear3DLayersFrom(4);
    return RunStage(*this, "Applying Wing fairings .....", showProgress, *sp.project,
                    &COrdinata::ApplyWingFairings);
}

BOOL COrdinate::ApplyWingFairingsVert(BOOL showProgress)
{
    StepProject sp(*this);
    sp.project->WingFairingsVert.Apply(showProgress);
    sp.project->Clear3DLayersFrom(4);
    return RunStage(*this, "Applying Vertical Wing fairings .....", showProgress, *sp.project,
                    &COrdinata::ApplyWingFairingsVert);
}

BOOL COrdinate::ApplyCanopySlots(BOOL showProgress)
{
    StepProject sp(*this);
    sp.project->CanopySlots.Apply(showProgress);
    sp.project->Clear3DLayersFrom(4);
    // The result is kept aside because the lateral preparation has to follow the formers. It runs
    // even when the stage failed, and its outcome does not change what is returned.
    const BOOL ok = RunStage(*this, "Applying canopy slots.....", showProgress, *sp.project,
                             &COrdinata::ApplyCanopySlots);
    if (LateralPreparation())
        LateralPreparation()(*sp.project, showProgress);
    return ok;
}

BOOL COrdinate::ApplyBoxSlots(BOOL showProgress)
{
    StepProject sp(*this);
    sp.project->Clear3DLayer(1);
    sp.project->Clear3DLayersFrom(9);
    return RunStage(*this, "Applying boxes.....", showProgress, *sp.project, &COrdinata::ApplyBoxSlots);
}
