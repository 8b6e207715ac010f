// The sections a wing or rudder slot hands the flat parts of the fuselage: the part's plane
// through the slot's solids, for every element that applies to that kind of part.
#include "elements/Box.h"
#include "elements/Deck.h"
#include "elements/DeckVert.h"
#include "elements/FuselageHalfWidth.h"
#include "elements/PlaneSections.h"
#include "elements/Spar.h"
#include "elements/WingSlotBase.h"
#include "project/Ordinata.h"
#include "project/OrdinataAngled.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <cmath>

namespace
{
// The lateral sides are the default case, so a new target without a case of its own would silently
// follow their switch.
int Applies(const CElementoQuellix& e, CWingSlotBase::Target target)
{
    switch (target)
    {
    case CWingSlotBase::Target::kFormers:
        return e.APPLY_TO_FORMERS;
    case CWingSlotBase::Target::kAngledFormers:
        return e.APPLY_TO_ANGLED_FORMERS;
    case CWingSlotBase::Target::kShapedSpars:
        return e.APPLY_TO_SHAPED_SPARS;
    case CWingSlotBase::Target::kDecks:
        return e.APPLY_TO_DECKS;
    case CWingSlotBase::Target::kBoxes:
        return e.APPLY_TO_BOXES;
    default:
        return e.APPLY_TO_LATERAL_SIDES;
    }
}
} // namespace

// The plane passes through the point, tilted by the angle in radians, and the sections are
// appended to what the container already holds. TRUE means that the cut was carried out, even if
// no element was met; FALSE means an uncomputed slot or no container.
BOOL CWingSlotBase::SectionsFor(Target target, Plane plane, const CPoint3D& point, double angle,
                                CGVKCurves* container) const
{
    if (!m_computed || !container)
        return FALSE;
    // The order of the elements matters, because an external surface can end the loop: elements
    // before it have already added their sections, those after it are left out.
    for (int i = 0; i < Elementi.GetSize(); ++i)
    {
        const CElementoQuellix& e = *Elementi.GetAt(i);
        if (!Applies(e, target))
            continue;
        // The element refers to its solid by index; without a solid there is nothing to cut and
        // the next element has its turn.
        CStlSolid* solid = Solids.solids.GetAt(e.IndStlSolid);
        if (!solid)
            continue;
        // The size tells afterwards whether this element added a section. If the external surface
        // misses the plane, or the half-wings stand apart, the loop goes on to the remaining
        // elements.
        const int before = container->GetSize();
        // The wing slot's solids hold one half-wing: the other comes mirrored; the rudder
        // stands on the symmetry plane.
        switch (plane)
        {
        case Plane::kX:
            (m_vertical ? AddSectionAtXRegion : AddSectionAtXRegions)(solid, point, angle, container);
            break;
        case Plane::kY:
            (m_vertical ? AddSectionAtYRegion : AddSectionAtYRegions)(solid, point, angle, container);
            break;
        default:
            (m_vertical ? AddSectionAtZRegion : AddSectionAtZRegions)(solid, point, angle, container);
            break;
        }
        // The joined half-wings' outer skin already encloses every element inside it.
        if (container->GetSize() > before && e.TipoElemento == CElementoQuellix::kExternalSurface &&
            DistanzaFraSemialiQuellixMM < 1e-7)
            break;
    }
    return TRUE;
}

// A former is a plane square to the x axis, so its position alone fixes the cut.
BOOL CWingSlotBase::SectionsForFormer(const COrdinata& former, CGVKCurves* container) const
{
    return SectionsFor(Target::kFormers, Plane::kX, CPoint3D(former.PosMM, 0, 0), 0.0, container);
}

// The former's angle is handed on with its sign reversed.
BOOL CWingSlotBase::SectionsForFormerAngled(const COrdinataAngled& former, CGVKCurves* container) const
{
    return SectionsFor(Target::kAngledFormers, Plane::kX, CPoint3D(former.PosMM, 0, 0), -former.Angolo,
                       container);
}

// The cut lies in the symmetry plane y = 0 whatever the spar's own position.
BOOL CWingSlotBase::SectionsForVertShapedSpar(const CSpar& spar, CGVKCurves* container) const
{
    (void)spar;
    return SectionsFor(Target::kShapedSpars, Plane::kY, CPoint3D(0, 0, 0), 0.0, container);
}

// The plane runs through the spar's heights at its first and last former. With formers at x 100
// and 300 and heights 20 and 40, the slope is atan2(20, 200), about 0.0997, and the plane goes
// through (100, 0, 20) with the angle -0.0997.
BOOL CWingSlotBase::SectionsForHorizShapedSpar(const COrdinate& formers, const CSpar& spar,
                                               CGVKCurves* container) const
{
    if (!m_computed)
        return FALSE;
    const int b = spar.IndOrdinataFrom, d = spar.IndOrdinataTo;
    // This keeps both indices within the list before GetAt is used, and refuses a spar that starts
    // and ends at the same former.
    if (!(b >= 0 && b < d && d < formers.GetSize()))
        return FALSE;
    // The spar's heights at its two formers stand for the centres of its cross-sections.
    const double xb = formers.GetAt(b)->PosMM, xd = formers.GetAt(d)->PosMM;
    const double zb = spar.PosYMM_From, zd = spar.PosYMM_To;
    if (!std::isfinite(xb) || !std::isfinite(xd) || !std::isfinite(zb) || !std::isfinite(zd))
        return FALSE;
    const double slope = std::atan2(zd - zb, xd - xb);
    return SectionsFor(Target::kShapedSpars, Plane::kZ, CPoint3D(xb, 0, zb), -slope, container);
}

// The reference points lie in the top view, so their y is the distance across the fuselage. For
// planes of kind kY the angle is passed with its own sign; for kZ the callers negate it.
BOOL CWingSlotBase::SectionsForVertDeckPlane(const CDeckVert& deck, CGVKCurves* container) const
{
    const VERTEX v0 = deck.RefFront, v1 = deck.RefRear;
    const double a = std::atan2(v1.y - v0.y, v1.x - v0.x);
    return SectionsFor(Target::kDecks, Plane::kY, CPoint3D(v0.x, v0.y, 0), a, container);
}

// Here the reference points belong to the side view: their y is a height and becomes the z of the
// plane's point.
BOOL CWingSlotBase::SectionsForHorizDeckPlane(const CDeck& deck, CGVKCurves* container) const
{
    const VERTEX v0 = deck.RefFront, v1 = deck.RefRear;
    const double a = std::atan2(v1.y - v0.y, v1.x - v0.x);
    return SectionsFor(Target::kDecks, Plane::kZ, CPoint3D(v0.x, 0, v0.y), -a, container);
}

// The slope is taken from corner 0 to corner 1 in x and z, so these two must be the corners that
// follow each other along the fuselage.
BOOL CWingSlotBase::SectionsForBoxTopBottomPlane(const CBoxSide& side, CGVKCurves* container) const
{
    const CPoint3D& c0 = side.Corners3D[0];
    const CPoint3D& c1 = side.Corners3D[1];
    const double slope = std::atan2(c1.z - c0.z, c1.x - c0.x);
    return SectionsFor(Target::kBoxes, Plane::kZ, CPoint3D(c0.x, 0, c0.z), -slope, container);
}

// The same two corners are used, this time with their y, for a side that may taper in the top
// view.
BOOL CWingSlotBase::SectionsForBoxLeftRightPlane(const CBoxSide& side, CGVKCurves* container) const
{
    const CPoint3D& c0 = side.Corners3D[0];
    const CPoint3D& c1 = side.Corners3D[1];
    const double a = std::atan2(c1.y - c0.y, c1.x - c0.x);
    return SectionsFor(Target::kBoxes, Plane::kY, CPoint3D(c0.x, c0.y, 0), a, container);
}

BOOL CWingSlotBase::SectionsForBoxFrontRearPlane(const CBoxSide& side, CGVKCurves* container) const
{
    return SectionsFor(Target::kBoxes, Plane::kX, CPoint3D(side.Corners3D[0].x, 0, 0), 0.0, container);
}

// Each outline goes to the sink instead of a container. It is a local object, so the sink must
// copy what it wants to keep. A rudder slot hands over nothing.
void CWingSlotBase::SideSections(const CProgetto& project, const SideSink& sink) const
{
    if (!m_computed || m_vertical || !LoadPanelSolid(project))
        return;
    // The cutting plane stands at the fuselage's half-width around the slot, the same for all its
    // elements.
    const double w = GetFuselageHalfWidth(project, PosNasoMM.x, CordaMM);
    for (int i = 0; i < Elementi.GetSize(); ++i)
    {
        const CElementoQuellix& e = *Elementi.GetAt(i);
        if (!e.APPLY_TO_LATERAL_SIDES)
            continue;
        CStlSolid* solid = Solids.solids.GetAt(e.IndStlSolid);
        CCadObject outline;
        const bool surface = e.TipoElemento == CElementoQuellix::kExternalSurface;
        if (solid && SliceSolidAtY(solid, CPoint3D(PosNasoMM.x, w, 0), 0.0, &outline))
            sink(&outline, surface ? &SlotRegion : nullptr);
        // The first external surface that applies to the sides ends the loop, whether or not the
        // slice succeeded. One with its switch off was skipped above and does not end it.
        if (surface)
            break;
    }
}

// Upper and lower shaped spars are cut upright and need no project. The other kinds need the
// project's formers to find their slope, so without a project they give FALSE.
BOOL CWingSlotBase::SectionsForShapedSpar(const CSpar& spar, CGVKCurves* out) const
{
    const bool vertical =
        spar.TipoPosizionamento == CSpar::kUpperShaped || spar.TipoPosizionamento == CSpar::kLowerShaped;
    if (vertical)
        return SectionsForVertShapedSpar(spar, out);
    if (!Project)
        return FALSE;
    return SectionsForHorizShapedSpar(Project->Formers, spar, out);
}
