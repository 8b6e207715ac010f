// A canopy slot's slot line, opening and opening solid, and the sections of that solid in the
// planes of the other flat parts.
#include "drawing/GVKCurves.h"
#include "elements/Box.h"
#include "elements/CanopySlot.h"
#include "elements/Deck.h"
#include "elements/DeckVert.h"
#include "elements/PlaneSections.h"
#include "elements/Spar.h"
#include "platform/ui/MessageBox.h"
#include "project/Ordinata.h"
#include "project/OrdinataAngled.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
constexpr double kPi = std::numbers::pi;
// How far the opening reaches past the outline at both ends and above every former.
constexpr double kOvershootMM = 10.0;

// Rejects NaN and infinities before the points are compared or swapped, since every ordering test
// against NaN is false and would let such a point through.
bool Finite(VERTEX p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The point length away from p, beyond p seen from q; along the edge ray (lean a) when the
// two points coincide.
VERTEX Beyond(VERTEX p, VERTEX q, double a, double length)
{
    double dx = p.x - q.x, dy = p.y - q.y;
    const double d = std::hypot(dx, dy);
    // Below this distance there is no usable direction and the division would blow up, so the lean
    // decides. It is measured from the vertical: a = 0 gives (0, 1), straight up, and a = pi/4
    // gives (-0.707, 0.707), up and towards smaller x.
    if (d > 1e-9)
    {
        dx /= d;
        dy /= d;
    }
    else
    {
        dx = std::cos(a + kPi / 2);
        dy = std::sin(a + kPi / 2);
    }
    VERTEX r;
    r.x = p.x + dx * length;
    r.y = p.y + dy * length;
    return r;
}
} // namespace

// Runs the steps in dependency order: outline, region, solid, then covers, jig and mold. Only the
// first three decide the result; the returns of BuildCoversAndJig and BuildMold are ignored, so a
// slot can be valid without them. Valid is set last, so SectionSolid yields null until everything
// has run.
BOOL CCanopySlot::Process(CProgetto* project)
{
    ClearComputed();
    // Kept as a plain pointer, not owned; SectionsForShapedSpar reads it later, so the project
    // must still exist then.
    Project = project;
    if (!project)
        return FALSE;
    if (!BuildSlotOutline(project) || !BuildCutRegion())
    {
        SlotOutline.Clear(FALSE, FALSE);
        CutOutline.Clear(FALSE, FALSE);
        CutRegion.Clear(FALSE, FALSE);
        AfxMessageBox(64967, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!BuildSlotSolid(project))
    {
        ClearComputed();
        return FALSE;
    }
    BuildCoversAndJig(project);
    BuildMold(project);
    Valid = 1;
    return TRUE;
}

BOOL CCanopySlot::BuildSlotOutline(CProgetto* project)
{
    SlotOutline.Clear(FALSE, FALSE);
    CutOutline.Clear(FALSE, FALSE);
    if (!project || !Finite(PFrontMM) || !Finite(PRearMM) || !std::isfinite(AngleFront) ||
        !std::isfinite(AngleRear))
        return FALSE;
    // An edge at a right angle to the vertical never rises to the outline.
    if (std::fabs(std::cos(AngleFront)) < 1e-6 || std::fabs(std::cos(AngleRear)) < 1e-6)
        return FALSE;
    // The stored points themselves are exchanged, so that everything after this can rely on
    // front.x <= rear.x. The angles stay put, as they belong to the front and rear edge.
    if (PRearMM.x < PFrontMM.x)
        std::swap(PFrontMM, PRearMM);
    for (const VERTEX& p : {PFrontMM, PRearMM})
    {
        VERTEX low;
        // A point under the lower outline at its own station is refused. Where the lower outline
        // has no point at that station, the test is passed over.
        if (project->SideLowerCurves.GetPointAtXAngle(p, &low, 0.0) && p.y < low.y)
            return FALSE;
    }
    VERTEX f, r;
    if (!project->SideUpperCurves.GetPointAtXAngle(PFrontMM, &f, AngleFront) ||
        !project->SideUpperCurves.GetPointAtXAngle(PRearMM, &r, AngleRear))
        return FALSE;
    // A point already above the upper outline becomes its own upper end. That edge then has zero
    // length, which Beyond and BuildSlotSolid both have to cope with.
    if (f.y < PFrontMM.y)
        f = PFrontMM;
    if (r.y < PRearMM.y)
        r = PRearMM;
    SlotOutline.BeginPolylineSized(f.x, f.y, 4);
    SlotOutline.AppendPoint(PFrontMM.x, PFrontMM.y);
    SlotOutline.AppendPoint(PRearMM.x, PRearMM.y);
    SlotOutline.AppendPoint(r.x, r.y);

    // Lengthens each edge past the outline so the cut goes clear through the skin. With the front
    // point at (120, 60) and f at (100, 80), the direction is (-0.707, 0.707) and s lands at about
    // (92.9, 87.1).
    const VERTEX s = Beyond(f, PFrontMM, AngleFront, kOvershootMM);
    const VERTEX e = Beyond(r, PRearMM, AngleRear, kOvershootMM);
    double lowest = 0, highest = 0;
    project->GetFormersVerticalExtent(&lowest, &highest);
    CRectD ext;
    SlotOutline.GetExtents(&ext);
    // Both s and e lie at most kOvershootMM above the slot line's highest point, so the closing
    // edge at this height is never below them.
    const double top = std::max(highest, ext.top) + kOvershootMM;
    // Nine vertices: s, the five in the loop, two top corners, and s again. The repeated first
    // vertex closes the outline, and BuildSlotSolid relies on it to get the last wall.
    CutOutline.BeginPolylineSized(s.x, s.y, 9);
    for (const VERTEX& p : {f, PFrontMM, PRearMM, r, e})
        CutOutline.AppendPoint(p.x, p.y);
    CutOutline.AppendPoint(e.x, top);
    CutOutline.AppendPoint(s.x, top);
    CutOutline.AppendPoint(s.x, s.y);
    return TRUE;
}

BOOL CCanopySlot::BuildCutRegion()
{
    CutRegion.Clear(FALSE, FALSE);
    if (CutOutline.GetType() == CAD_OBJ_EMPTY)
        return FALSE;
    // The area may carry a sign, hence fabs. Written as a negated "greater than", the test also
    // refuses a NaN area.
    if (!CutRegion.SetRegionFrom(CutOutline, TRUE, FALSE, FALSE) || !(std::fabs(CutRegion.GetArea()) > 1e-9))
    {
        CutRegion.Clear(FALSE, FALSE);
        return FALSE;
    }
    CutRegion.SetRegionFillColor(30);
    return TRUE;
}

BOOL CCanopySlot::BuildSlotSolid(CProgetto* project)
{
    if (!project)
        return FALSE;
    CRectD ext;
    project->TopLeftCurves.GetExtents(&ext, FALSE);
    // The sweep reaches this far to each side of the symmetry plane. Extents from 0 to 60 give w =
    // 120, so the walls run from y = -120 to y = 120.
    const double w = 2.0 * (ext.top - ext.bottom);
    CVertexList v;
    if (!(w > 0.0) || !std::isfinite(w) || !CutOutline.GetVertexList(&v) || v.GetSize() < 3)
        return FALSE;
    CStlSolid* solid = SlotSolid.solids.AddNew();
    solid->name = Nome;
    Element.TipoElemento = 0;
    // Index 0 is the solid just added only if the list was empty before, which is why Process
    // clears the computed state first.
    Element.IndStlSolid = 0;
    // The walls of the opening swept across the fuselage, open at y = -w and y = +w.
    for (INT_PTR i = 0; i + 1 < v.GetSize(); ++i)
    {
        const VERTEX& a = *v.GetAt(i);
        const VERTEX& b = *v.GetAt(i + 1);
        // Coinciding neighbours, as when an edge has zero length, would give a quad without area.
        if (std::hypot(b.x - a.x, b.y - a.y) < 1e-9)
            continue;
        // The drawing's y becomes the 3D z; the 3D y is the sweep direction.
        solid->AddQuad(CPoint3D(a.x, w, a.y), CPoint3D(b.x, w, b.y), CPoint3D(b.x, -w, b.y),
                       CPoint3D(a.x, -w, a.y));
    }
    // Repair needs the complete set of walls, and the cache is dropped only after the last change
    // to the facets.
    solid->facets.CheckAndRepair();
    solid->InvalidateCache();
    return solid->facets.GetSize() > 0 ? TRUE : FALSE;
}

CStlSolid* CCanopySlot::SectionSolid() const
{
    return Valid ? SlotSolid.solids.GetAt(Element.IndStlSolid) : nullptr;
}

namespace
{
using Wrapper = BOOL (*)(CStlSolid*, const CPoint3D&, double, CGVKCurves*);

// Common gate for the section methods. A missing solid or container is a failure, while a
// switched-off flag is a success that adds nothing, so TRUE alone does not mean a section was
// added.
BOOL Section(CStlSolid* solid, int flag, Wrapper wrap, const CPoint3D& point, double angle, CGVKCurves* out)
{
    if (!solid || !out)
        return FALSE;
    if (!flag)
        return TRUE;
    return wrap(solid, point, angle, out);
}
} // namespace

BOOL CCanopySlot::SectionsForFormer(const COrdinata& former, CGVKCurves* container) const
{
    return Section(SectionSolid(), Element.APPLY_TO_FORMERS, AddSectionAtXRegion,
                   CPoint3D(former.PosMM, 0, 0), 0.0, container);
}

BOOL CCanopySlot::SectionsForFormerAngled(const COrdinataAngled& former, CGVKCurves* container) const
{
    return Section(SectionSolid(), Element.APPLY_TO_ANGLED_FORMERS, AddSectionAtXRegion,
                   CPoint3D(former.PosMM, 0, 0), -former.Angolo, container);
}

BOOL CCanopySlot::SectionsForVertShapedSpar(const CSpar& spar, CGVKCurves* container) const
{
    (void)spar;
    // The spar's own data is not needed: the plane is always y = 0, without tilt.
    return Section(SectionSolid(), Element.APPLY_TO_SHAPED_SPARS, AddSectionAtYRegion, CPoint3D(0, 0, 0), 0.0,
                   container);
}

BOOL CCanopySlot::SectionsForHorizShapedSpar(const CProgetto& project, const CSpar& spar,
                                             CGVKCurves* container) const
{
    CStlSolid* solid = SectionSolid();
    if (!solid)
        return FALSE;
    const int a = spar.IndOrdinataFrom, b = spar.IndOrdinataTo;
    // Both indices must be in range before GetAt, and the formers must be in ascending order. A
    // bad pair gives FALSE even when the flag for shaped spars is off.
    if (!(a >= 0 && a < b && b < project.Formers.GetSize()))
        return FALSE;
    // The spar's heights at its two formers stand for the centres of its cross-sections.
    const double xa = project.Formers.GetAt(a)->PosMM, xb = project.Formers.GetAt(b)->PosMM;
    const double za = spar.PosYMM_From, zb = spar.PosYMM_To;
    if (!std::isfinite(xa) || !std::isfinite(xb) || !std::isfinite(za) || !std::isfinite(zb))
        return FALSE;
    // Formers at x = 100 and 300 with heights 10 and 30 give atan2(20, 200), about 0.0997. The
    // plane passes through (100, 0, 10) and the angle is handed over negated, as in the other Z
    // sections; the Y sections pass theirs unchanged.
    const double slope = std::atan2(zb - za, xb - xa);
    return Section(solid, Element.APPLY_TO_SHAPED_SPARS, AddSectionAtZRegion, CPoint3D(xa, 0, za), -slope,
                   container);
}

BOOL CCanopySlot::SectionsForVertDeckPlane(const CDeckVert& deck, CGVKCurves* container) const
{
    // For this deck the reference points' y is the 3D y, whereas SectionsForHorizDeckPlane uses it
    // as the height z.
    const VERTEX v0 = deck.RefFront, v1 = deck.RefRear;
    const double a = std::atan2(v1.y - v0.y, v1.x - v0.x);
    return Section(SectionSolid(), Element.APPLY_TO_DECKS, AddSectionAtYRegion, CPoint3D(v0.x, v0.y, 0), a,
                   container);
}

BOOL CCanopySlot::SectionsForHorizDeckPlane(const CDeck& deck, CGVKCurves* container) const
{
    const VERTEX v0 = deck.RefFront, v1 = deck.RefRear;
    const double a = std::atan2(v1.y - v0.y, v1.x - v0.x);
    return Section(SectionSolid(), Element.APPLY_TO_DECKS, AddSectionAtZRegion, CPoint3D(v0.x, 0, v0.y), -a,
                   container);
}

BOOL CCanopySlot::SectionsForBoxTopBottomPlane(const CBoxSide& side, CGVKCurves* container) const
{
    // Corners 0 and 1 alone fix the plane's position and tilt, so they must differ along the
    // tilted edge.
    const CPoint3D& c0 = side.Corners3D[0];
    const CPoint3D& c1 = side.Corners3D[1];
    return Section(SectionSolid(), Element.APPLY_TO_BOXES, AddSectionAtZRegion, CPoint3D(c0.x, 0, c0.z),
                   -std::atan2(c1.z - c0.z, c1.x - c0.x), container);
}

BOOL CCanopySlot::SectionsForBoxLeftRightPlane(const CBoxSide& side, CGVKCurves* container) const
{
    const CPoint3D& c0 = side.Corners3D[0];
    const CPoint3D& c1 = side.Corners3D[1];
    return Section(SectionSolid(), Element.APPLY_TO_BOXES, AddSectionAtYRegion, CPoint3D(c0.x, c0.y, 0),
                   std::atan2(c1.y - c0.y, c1.x - c0.x), container);
}

BOOL CCanopySlot::SectionsForBoxFrontRearPlane(const CBoxSide& side, CGVKCurves* container) const
{
    return Section(SectionSolid(), Element.APPLY_TO_BOXES, AddSectionAtXRegion,
                   CPoint3D(side.Corners3D[0].x, 0, 0), 0.0, container);
}

bool CCanopySlot::CutsForFormer(const COrdinata& former, CGVKCurves* cuts) const
{
    const int before = cuts ? cuts->GetSize() : 0;
    // Compares the container's size because SectionsForFormer also returns TRUE when nothing was
    // added. A null cuts makes it return FALSE, so the second half is not evaluated.
    return SectionsForFormer(former, cuts) && cuts->GetSize() > before;
}

void CCanopySlot::SideCutouts(const CProgetto& project, const SideCutoutSink& sink) const
{
    (void)project;
    if (!Valid || !Element.APPLY_TO_LATERAL_SIDES || CutRegion.GetType() != CAD_OBJ_REGION)
        return;
    // The sink gets a pointer it may modify, so it works on a copy and CutRegion stays intact. The
    // copy ends with this call; a sink must not keep the pointer.
    CCadObject region;
    region.Copy(CutRegion);
    sink(&region, nullptr);
}

void CCanopySlot::SectionsForShapedSpar(const CSpar& spar, CGVKCurves* out) const
{
    const bool vertical =
        spar.TipoPosizionamento == CSpar::kUpperShaped || spar.TipoPosizionamento == CSpar::kLowerShaped;
    // The results are dropped, so a failed section leaves out as the callee left it. Without a
    // processed project, a spar of the other kinds adds nothing.
    if (vertical)
        SectionsForVertShapedSpar(spar, out);
    else if (Project)
        SectionsForHorizShapedSpar(*Project, spar, out);
}
