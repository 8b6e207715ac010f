#pragma once
// CWingSlotVert: a slot of the rudder (vertical wing), as the formers' cutting stages
// see it: the outlines it cuts in a former's plane.
#include "platform/afx/AfxTypes.h"

class CBoxSide;
class CDeck;
class CDeckVert;
class CGVKCurves;
class CSpar;
class COrdinata;
class COrdinataAngled;
class CProgetto;

class CWingSlotVert
{
public:
    virtual ~CWingSlotVert() = default;
    // The element's own computation over the project's formers; true on success.
    virtual BOOL Apply(CProgetto& project) = 0;
    // Appends the closed outlines cut in the plane x = PosMM of the former (none when the
    // element does not reach it or is switched off); true when outlines were added.
    virtual bool CutsForFormer(const COrdinata& former, CGVKCurves* cuts) const = 0;
    // Appends the closed outlines cut in the plane of the angled former (through (PosMM, 0)
    // of the side view, tilted by Angolo); nothing when the element is off for formers.
    virtual void CutsForAngled(const COrdinataAngled& former, CGVKCurves* cuts) const
    {
        (void)former;
        (void)cuts;
    }
    // The regions this element cuts out of a box panel (in the panel's flat drawing) and
    // out of a shaped spar's plate (in its drawing); nothing until the element builds them.
    virtual void SectionsForBoxTopBottom(const CBoxSide& side, CGVKCurves* out) const
    {
        (void)side;
        (void)out;
    }
    virtual void SectionsForBoxLeftRight(const CBoxSide& side, CGVKCurves* out) const
    {
        (void)side;
        (void)out;
    }
    virtual void SectionsForBoxFrontRear(const CBoxSide& side, CGVKCurves* out) const
    {
        (void)side;
        (void)out;
    }
    // The regions this element cuts out of a horizontal or a vertical deck, in the deck's
    // flat drawing; nothing until the element builds them.
    virtual void SectionsForHorizDeck(const CDeck& deck, CGVKCurves* out) const
    {
        (void)deck;
        (void)out;
    }
    virtual void SectionsForVertDeck(const CDeckVert& deck, CGVKCurves* out) const
    {
        (void)deck;
        (void)out;
    }
    virtual void SectionsForShapedSpar(const CSpar& spar, CGVKCurves* out) const
    {
        (void)spar;
        (void)out;
    }
};
