// What a fairing cuts out of (and adds to) the fuselage parts that its plane crosses: the
// sections of the imported wing's elements and of the fairing's surfaces.
#include "core/RectD.h"
#include "drawing/GVKCurves.h"
#include "elements/Box.h"
#include "elements/Deck.h"
#include "elements/DeckVert.h"
#include "elements/PlaneSections.h"
#include "elements/Spar.h"
#include "elements/WingFairing.h"
#include "elements/WingFairingBase.h"
#include "elements/WingFairingVert.h"
#include "project/Ordinata.h"
#include "project/OrdinataAngled.h"
#include "project/Ordinate.h"

#include <algorithm>
#include <cmath>

namespace
{
using Slicer = BOOL (*)(CStlSolid*, const CPoint3D&, double, CGVKCurves*);

// The common loop over the elements: the flag picks the elements for this kind of part; a
// former takes the inner surface into additions, every other part the outer into cuts.
BOOL CutLoop(const CWingFairingBase& f, int CElementoQuellix::*flag, Slicer slicer, const CPoint3D& p,
             double angle, CGVKCurves* cuts, CGVKCurves* additions, bool former)
{
    // An unbuilt fairing gives FALSE and leaves both containers untouched. Past the two checks the
    // result is TRUE even when no element was cut, so TRUE does not mean that something was
    // appended.
    if (!f.IsBuilt())
        return FALSE;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || !std::isfinite(angle))
        return FALSE;
    const int solids = f.WingSolids.solids.GetSize();
    for (int i = 0; i < f.Elementi.GetSize(); ++i)
    {
        const CElementoQuellix* e = f.Elementi.GetAt(i);
        // Types of 1 and above take part only when EXTENDED; type 0 needs no such mark. The index
        // is checked for type 0 too, although that type is cut by the fairing's surface and not by
        // its own solid.
        if (!e || !(e->*flag) || (e->TipoElemento >= 1 && !e->EXTENDED) || e->IndStlSolid < 0 ||
            e->IndStlSolid >= solids)
            continue;
        if (e->TipoElemento >= 1)
        {
            if (cuts)
                slicer(f.WingSolids.solids.GetAt(e->IndStlSolid), p, angle, cuts);
            continue;
        }
        CStlSolid* surface = former ? f.InnerSurface.GetAt(0) : f.OuterSurface.GetAt(0);
        CGVKCurves* target = former ? additions : cuts;
        // A former called without additions, or a fairing that lacks this surface, still has its
        // later elements cut: the loop goes on instead of ending.
        if (!surface || !target)
            continue;
        const BOOL appended = slicer(surface, p, angle, target);
        // A one-piece wing: its outer surface hides every element after it.
        if (!former && appended && f.DistanzaFraSemialiQuellixMM < 1e-7)
            break;
    }
    return TRUE;
}
} // namespace

namespace
{
enum class Plane
{
    kX,
    kY,
    kZ
};

// CutFormer and CutFormerAngled make the same choice themselves from m_vertical, so a change to
// the X pair has to be made there as well.
Slicer SlicerFor(const CWingFairingBase& f, Plane plane)
{
    const bool one = f.IsVertical();
    switch (plane)
    {
    case Plane::kX:
        return one ? AddSectionAtXRegion : AddSectionAtXRegions;
    case Plane::kY:
        return one ? AddSectionAtYRegion : AddSectionAtYRegions;
    default:
        return one ? AddSectionAtZRegion : AddSectionAtZRegions;
    }
}

// A part other than a former: every region into the one container.
BOOL CutPart(const CWingFairingBase& f, int CElementoQuellix::*flag, Plane plane, const CPoint3D& p,
             double angle, CGVKCurves* out)
{
    // With former false the additions container is not used, so null will do for it. A null out is
    // no error either: the elements are passed over and the result is still TRUE.
    return CutLoop(f, flag, SlicerFor(f, plane), p, angle, out, nullptr, false);
}
} // namespace

// The reference points lie in the XY plane: the cut goes through RefFront and is turned by the
// slope towards RefRear. Front (100, 20) and rear (300, 40) give atan2(20, 200), about 0.0997 rad.
// Coinciding points give atan2(0, 0) = 0, an unturned plane.
BOOL CWingFairingBase::CutVertDeckPlane(const CDeckVert& deck, CGVKCurves* out) const
{
    const VERTEX v0 = deck.RefFront, v1 = deck.RefRear;
    return CutPart(*this, &CElementoQuellix::APPLY_TO_DECKS, Plane::kY, CPoint3D(v0.x, v0.y, 0),
                   std::atan2(v1.y - v0.y, v1.x - v0.x), out);
}

BOOL CWingFairingBase::CutDeckPlane(const CDeck& deck, CGVKCurves* out) const
{
    const VERTEX v0 = deck.RefFront, v1 = deck.RefRear;
    // The second coordinate of the points is a height here and goes into z. A Z plane takes the
    // slope with its sign reversed, a Y plane as it is: (100, 20) and (300, 40) pass -0.0997.
    return CutPart(*this, &CElementoQuellix::APPLY_TO_DECKS, Plane::kZ, CPoint3D(v0.x, 0, v0.y),
                   -std::atan2(v1.y - v0.y, v1.x - v0.x), out);
}

BOOL CWingFairingBase::CutBoxTopBottomPlane(const CBoxSide& side, CGVKCurves* out) const
{
    // Corners 0 and 1 fix the plane: their x and z give its position and slope, their y is
    // ignored. The left and right sides use y in place of z.
    const CPoint3D &a = side.Corners3D[0], &b = side.Corners3D[1];
    return CutPart(*this, &CElementoQuellix::APPLY_TO_BOXES, Plane::kZ, CPoint3D(a.x, 0, a.z),
                   -std::atan2(b.z - a.z, b.x - a.x), out);
}

BOOL CWingFairingBase::CutBoxLeftRightPlane(const CBoxSide& side, CGVKCurves* out) const
{
    const CPoint3D &a = side.Corners3D[0], &b = side.Corners3D[1];
    return CutPart(*this, &CElementoQuellix::APPLY_TO_BOXES, Plane::kY, CPoint3D(a.x, a.y, 0),
                   std::atan2(b.y - a.y, b.x - a.x), out);
}

BOOL CWingFairingBase::CutBoxFrontRearPlane(const CBoxSide& side, CGVKCurves* out) const
{
    return CutPart(*this, &CElementoQuellix::APPLY_TO_BOXES, Plane::kX, CPoint3D(side.Corners3D[0].x, 0, 0),
                   0.0, out);
}

BOOL CWingFairingBase::CutVerticalShapedSpar(const CSpar& spar, CGVKCurves* out) const
{
    // A spar of another placement gets FALSE before the fairing is even looked at. The two
    // accepted kinds are cut in the plane y = 0, without a tilt.
    if (spar.TipoPosizionamento != CSpar::kUpperShaped && spar.TipoPosizionamento != CSpar::kLowerShaped)
        return FALSE;
    return CutPart(*this, &CElementoQuellix::APPLY_TO_SHAPED_SPARS, Plane::kY, CPoint3D(0, 0, 0), 0.0, out);
}

namespace
{
// The spar's section at the former of that Id; null when the spar has none there.
CCadObject* SparSectionAt(const CSpar& spar, int formerId)
{
    // Ids and sections are parallel lists, and the shorter one sets the limit, so an Id without a
    // section is not matched. The first match wins and still belongs to the spar.
    const size_t n = std::min(spar.SectionFormerIds.size(), static_cast<size_t>(spar.Sections.GetSize()));
    for (size_t i = 0; i < n; ++i)
        if (spar.SectionFormerIds[i] == formerId)
            return spar.Sections.GetAt(static_cast<int>(i));
    return nullptr;
}
} // namespace

BOOL CWingFairingBase::CutLateralShapedSpar(const COrdinate& formers, const CSpar& spar,
                                            CGVKCurves* out) const
{
    const int from = spar.IndOrdinataFrom, to = spar.IndOrdinataTo;
    if (!(from >= 0 && from < to && to < formers.GetSize()))
        return FALSE;
    const COrdinata *first = formers.GetAt(from), *last = formers.GetAt(to);
    CCadObject* a = first ? SparSectionAt(spar, first->Id) : nullptr;
    CCadObject* b = last ? SparSectionAt(spar, last->Id) : nullptr;
    // SparSectionAt runs only for a former that exists, so past this line first and last are known
    // to be non-null as well.
    if (!a || !b)
        return FALSE;
    CRectD ra, rb;
    a->GetExtents(&ra);
    b->GetExtents(&rb);
    // The spar is taken as a straight line through the middles of its two end sections. Middles of
    // 10 at x = 200 and 30 at x = 400 give a plane through (200, 0, 10) and an angle of -atan2(20,
    // 200).
    const double y1 = (ra.top + ra.bottom) / 2, y2 = (rb.top + rb.bottom) / 2;
    const double x1 = first->PosMM, x2 = last->PosMM;
    return CutPart(*this, &CElementoQuellix::APPLY_TO_SHAPED_SPARS, Plane::kZ, CPoint3D(x1, 0, y1),
                   -std::atan2(y2 - y1, x2 - x1), out);
}

BOOL CWingFairingBase::CutFormer(const COrdinata& former, CGVKCurves* cuts, CGVKCurves* additions) const
{
    // The one call that passes former as true: element sections land in cuts, the fairing's inner
    // section in additions, and a one-piece wing does not end the loop early.
    return CutLoop(*this, &CElementoQuellix::APPLY_TO_FORMERS,
                   m_vertical ? AddSectionAtXRegion : AddSectionAtXRegions, CPoint3D(former.PosMM, 0, 0), 0.0,
                   cuts, additions, true);
}

BOOL CWingFairingBase::CutFormerAngled(const COrdinataAngled& former, CGVKCurves* cuts) const
{
    // An angled former is treated like the other parts: the outer surface goes into cuts and there
    // are no additions. Angolo is negated for the slicer.
    return CutLoop(*this, &CElementoQuellix::APPLY_TO_ANGLED_FORMERS,
                   m_vertical ? AddSectionAtXRegion : AddSectionAtXRegions, CPoint3D(former.PosMM, 0, 0),
                   -former.Angolo, cuts, nullptr, false);
}

void CWingFairing::OutlinesForFormer(const COrdinata& former, CGVKCurves* cuts, CGVKCurves* additions) const
{
    CutFormer(former, cuts, additions);
}

void CWingFairing::OutlinesForAngled(const COrdinataAngled& former, CGVKCurves* cuts) const
{
    CutFormerAngled(former, cuts);
}

void CWingFairing::RibsForFormer(CGVKCurves* out, int formerId) const
{
    // Reads RibSlots, which the slot methods fill while the ribs are built, so the ribs have to
    // come first.
    CollectFormerSlotRegions(out, formerId);
}

void CWingFairingVert::OutlinesForFormer(const COrdinata& former, CGVKCurves* cuts,
                                         CGVKCurves* additions) const
{
    CutFormer(former, cuts, additions);
}

void CWingFairingVert::OutlinesForAngled(const COrdinataAngled& former, CGVKCurves* cuts) const
{
    CutFormerAngled(former, cuts);
}

void CWingFairingVert::RibsForFormer(CGVKCurves* out, int formerId) const
{
    CollectFormerSlotRegions(out, formerId);
}

void CWingFairing::CutBoxTopBottom(const CBoxSide& side, CGVKCurves* out) const
{
    CutBoxTopBottomPlane(side, out);
}

void CWingFairing::CutBoxLeftRight(const CBoxSide& side, CGVKCurves* out) const
{
    CutBoxLeftRightPlane(side, out);
}

void CWingFairing::CutBoxFrontRear(const CBoxSide& side, CGVKCurves* out) const
{
    CutBoxFrontRearPlane(side, out);
}

void CWingFairing::CutDeck(const CDeck& deck, CGVKCurves* out) const
{
    CutDeckPlane(deck, out);
}

void CWingFairing::CutVertDeck(const CDeckVert& deck, CGVKCurves* out) const
{
    CutVertDeckPlane(deck, out);
}

void CWingFairing::CutShapedSpar(const CSpar& spar, CGVKCurves* out) const
{
    // Spars other than the upper and lower shaped ones leave out unchanged here.
    CutVerticalShapedSpar(spar, out);
}

void CWingFairingVert::CutBoxTopBottom(const CBoxSide& side, CGVKCurves* out) const
{
    CutBoxTopBottomPlane(side, out);
}

void CWingFairingVert::CutBoxLeftRight(const CBoxSide& side, CGVKCurves* out) const
{
    CutBoxLeftRightPlane(side, out);
}

void CWingFairingVert::CutBoxFrontRear(const CBoxSide& side, CGVKCurves* out) const
{
    CutBoxFrontRearPlane(side, out);
}

void CWingFairingVert::CutDeck(const CDeck& deck, CGVKCurves* out) const
{
    CutDeckPlane(deck, out);
}

void CWingFairingVert::CutVertDeck(const CDeckVert& deck, CGVKCurves* out) const
{
    CutVertDeckPlane(deck, out);
}

void CWingFairingVert::CutShapedSpar(const CSpar& spar, CGVKCurves* out) const
{
    CutVerticalShapedSpar(spar, out);
}
