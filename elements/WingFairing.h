#pragma once
// CWingFairing: a fairing of the wing root, as the formers' cutting stages see it: the
// outlines it cuts from and adds to a former, and its ribs standing on formers.
#include "elements/WingFairingBase.h"
#include "platform/afx/AfxTypes.h"

#include <functional>

class CCadObject;
class CBoxSide;
class CDeck;
class CDeckVert;
class CGVKCurves;
class CSpar;
class COrdinata;
class COrdinataAngled;
class CProgetto;

class CWingFairing : public CWingFairingBase
{
public:
    CWingFairing() : CWingFairingBase(false) {}
    ~CWingFairing() override = default;
    CWingFairing& operator=(const CWingFairing& other) { return static_cast<CWingFairing&>(Assign(other)); }

    static CString GetIniSection(int index) { return FormatString("WingFairing_#%i", index); }

    // The element's own computation over the project's formers; true on success.
    virtual BOOL Apply(CProgetto& project);
    // Appends the outlines to cut and the outlines to add in the former's plane.
    virtual void OutlinesForFormer(const COrdinata& former, CGVKCurves* cuts, CGVKCurves* additions) const
    {
        (void)former;
        (void)cuts;
        (void)additions;
    }
    // Appends the closed outlines to cut in the plane of the angled former (through (PosMM, 0)
    // of the side view, tilted by Angolo); nothing when the element is off for formers.
    virtual void OutlinesForAngled(const COrdinataAngled& former, CGVKCurves* cuts) const
    {
        (void)former;
        (void)cuts;
    }
    // Appends as regions the ribs whose former is formerId, each rib that is not one-sided
    // also mirrored about x = 0.
    virtual void RibsForFormer(CGVKCurves* out, int formerId) const
    {
        (void)out;
        (void)formerId;
    }
    // Hands each outline the element cuts out of the lateral sides, in the side view (x, z),
    // with the region to take where it cannot be developed (or null).
    using SideCutoutSink = std::function<void(CCadObject* outline, const CCadObject* fallback)>;
    virtual void SideCutouts(const CProgetto& project, const SideCutoutSink& sink) const
    {
        SideSections(project, sink);
    }
    // The regions this element cuts out of a box panel (in the panel's flat drawing) and
    // out of a shaped spar's plate (in its drawing); nothing until the element builds them.
    virtual void CutBoxTopBottom(const CBoxSide& side, CGVKCurves* out) const
    {
        (void)side;
        (void)out;
    }
    virtual void CutBoxLeftRight(const CBoxSide& side, CGVKCurves* out) const
    {
        (void)side;
        (void)out;
    }
    virtual void CutBoxFrontRear(const CBoxSide& side, CGVKCurves* out) const
    {
        (void)side;
        (void)out;
    }
    // The regions this element cuts out of a horizontal or a vertical deck, in the deck's
    // flat drawing; nothing until the element builds them.
    virtual void CutDeck(const CDeck& deck, CGVKCurves* out) const
    {
        (void)deck;
        (void)out;
    }
    virtual void CutVertDeck(const CDeckVert& deck, CGVKCurves* out) const
    {
        (void)deck;
        (void)out;
    }
    virtual void CutShapedSpar(const CSpar& spar, CGVKCurves* out) const
    {
        (void)spar;
        (void)out;
    }
};
