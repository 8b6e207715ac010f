#pragma once
// CWingSlot: a slot of the wing through the fuselage, as the formers' cutting stages
// see it: the outlines it cuts in a former's plane.
#include "platform/afx/AfxTypes.h"

class CGVKCurves;
class COrdinata;
class COrdinataAngled;
class CProgetto;

class CWingSlot
{
public:
    virtual ~CWingSlot() = default;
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
};
