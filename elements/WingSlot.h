#pragma once
// CWingSlot: the opening a wing passing through the fuselage needs in its parts; its section
// lies in the side view and its prism (or the linked wing's solids) runs across y. The
// virtual members are what the fuselage parts ask of a slot.
#include "elements/WingSlotBase.h"

class CWingSlot : public CWingSlotBase
{
public:
    CWingSlot() : CWingSlotBase(false) {}
    ~CWingSlot() override = default;

    static CString GetIniSection(int index) { return FormatString("WingSlot_#%i", index); }

    // The slot's computation over the project's formers; true on success.
    virtual BOOL Apply(CProgetto& project) { return Compute(project); }
    // Appends the closed outlines cut in the plane x = PosMM of the former (none when the
    // slot does not reach it or is switched off); true when outlines were added.
    virtual bool CutsForFormer(const COrdinata& former, CGVKCurves* cuts) const
    {
        const int before = cuts ? cuts->GetSize() : 0;
        return SectionsForFormer(former, cuts) && cuts->GetSize() > before;
    }
    // Appends the closed outlines cut in the plane of the angled former (through (PosMM, 0)
    // of the side view, tilted by Angolo); nothing when the slot is off for formers.
    virtual void CutsForAngled(const COrdinataAngled& former, CGVKCurves* cuts) const
    {
        SectionsForFormerAngled(former, cuts);
    }
    // Hands each outline the slot cuts out of the lateral sides, in the side view (x, z),
    // with the region to take where it cannot be developed (or null).
    using SideCutoutSink = std::function<void(CCadObject* outline, const CCadObject* fallback)>;
    virtual void SideCutouts(const CProgetto& project, const SideCutoutSink& sink) const
    {
        SideSections(project, sink);
    }
    // The regions cut out of a box panel, a deck or a shaped spar, in the part's plane.
    BOOL SectionsForBoxTopBottom(const CBoxSide& side, CGVKCurves* out) const
    {
        return SectionsForBoxTopBottomPlane(side, out);
    }
    BOOL SectionsForBoxLeftRight(const CBoxSide& side, CGVKCurves* out) const
    {
        return SectionsForBoxLeftRightPlane(side, out);
    }
    BOOL SectionsForBoxFrontRear(const CBoxSide& side, CGVKCurves* out) const
    {
        return SectionsForBoxFrontRearPlane(side, out);
    }
    BOOL SectionsForHorizDeck(const CDeck& deck, CGVKCurves* out) const
    {
        return SectionsForHorizDeckPlane(deck, out);
    }
    BOOL SectionsForVertDeck(const CDeckVert& deck, CGVKCurves* out) const
    {
        return SectionsForVertDeckPlane(deck, out);
    }
    // Upper and lower shaped spars stand in the symmetry plane; left and right ones run
    // between two formers of the project.
    BOOL SectionsForShapedSpar(const CSpar& spar, CGVKCurves* out) const;
};
