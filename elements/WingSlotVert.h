#pragma once
// CWingSlotVert: the slot of a fin or rudder standing on the symmetry plane; its section
// lies in the top view and its prism (or the linked solids) stands along z. The
// virtual members are what the fuselage parts ask of a slot.
#include "elements/WingSlotBase.h"

class CWingSlotVert : public CWingSlotBase
{
public:
    CWingSlotVert() : CWingSlotBase(true) {}
    ~CWingSlotVert() override = default;

    static CString GetIniSection(int index) { return FormatString("WingSlotVert_#%i", index); }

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
