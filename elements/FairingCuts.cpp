// What a fairing cuts out of (and adds to) the fuselage parts that its plane crosses: the
// sections of the imported wing's elements and of the fairing's surfaces.
#include "drawing/GVKCurves.h"
#include "elements/PlaneSections.h"
#include "elements/WingFairing.h"
#include "elements/WingFairingBase.h"
#include "elements/WingFairingVert.h"
#include "project/Ordinata.h"
#include "project/OrdinataAngled.h"

#include <cmath>

namespace
{
using Slicer = BOOL (*)(CStlSolid*, const CPoint3D&, double, CGVKCurves*);

// The common loop over the elements: the flag picks the elements for this kind of part; a
// former takes the inner surface into additions, every other part the outer into cuts.
BOOL CutLoop(const CWingFairingBase& f, int CElementoQuellix::*flag, Slicer slicer, const CPoint3D& p,
             double angle, CGVKCurves* cuts, CGVKCurves* additions, bool former)
{
    if (!f.IsBuilt())
        return FALSE;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || !std::isfinite(angle))
        return FALSE;
    const int solids = f.WingSolids.solids.GetSize();
    for (int i = 0; i < f.Elementi.GetSize(); ++i)
    {
        const CElementoQuellix* e = f.Elementi.GetAt(i);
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

BOOL CWingFairingBase::CutFormer(const COrdinata& former, CGVKCurves* cuts, CGVKCurves* additions) const
{
    return CutLoop(*this, &CElementoQuellix::APPLY_TO_FORMERS,
                   m_vertical ? AddSectionAtXRegion : AddSectionAtXRegions, CPoint3D(former.PosMM, 0, 0), 0.0,
                   cuts, additions, true);
}

BOOL CWingFairingBase::CutFormerAngled(const COrdinataAngled& former, CGVKCurves* cuts) const
{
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
