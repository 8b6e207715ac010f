// A former lightened: no hole, the standard hole leaving a rim (with optional bars across
// it), or the former's own parametric holes.
#include "project/Ordinata.h"

#include "core/GeosContext.h"
#include "project/FormerCutTools.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <exception>
#include <memory>

using namespace formercuts;

namespace
{
// Holes of P that lie inside a new hole are dropped: the new hole takes their place.
void DropHolesInside(CCadObject* p, const CCadObject& hole)
{
    // The test compares bounding boxes, not contours, and edges that coincide count as inside. A
    // hole whose box fits the new one's box is dropped even if the contours themselves do not
    // nest.
    CRectD outer;
    const_cast<CCadObject&>(hole).GetExtents(&outer);
    // Counting down keeps the indexes still to be visited valid after a removal.
    for (int i = p->GetRegionHoleCount() - 1; i >= 0; --i)
    {
        CCadObject* h = p->GetRegionHole(i);
        if (!h)
            continue;
        CRectD e;
        h->GetExtents(&e);
        if (e.left >= outer.left && e.right <= outer.right && e.bottom >= outer.bottom && e.top <= outer.top)
            p->RemoveRegionHole(i);
    }
}

// The old holes must go first. Once added, the new hole would fit its own box and be removed as
// well.
void AddHole(CCadObject* p, const CCadObject& hole)
{
    DropHolesInside(p, hole);
    p->AddRegionHole(hole, FALSE, FALSE, FALSE);
}
} // namespace

CRectD COrdinata::GetClipFrame(const CCadObject* region) const
{
    CRectD r;
    const_cast<CCadObject&>(Shape).GetExtents(&r);
    return ClipFrame(r, region);
}

BOOL COrdinata::ClipToRectangle(CGVKCurves* out, const GEOSGeom_t* geometry, double x1, double y1, double x2,
                                double y2, double dx, double dy) const
{
    return ClipToRect(out, geometry, x1, y1, x2, y2, dx, dy, ClipStyle{}) ? TRUE : FALSE;
}

BOOL COrdinata::SplitHoleByBars(CGVKCurves* out, const CCadObject* region, double y0)
{
    GEOSContextHandle_t ctx = GeosContext();
    if (!out || !region || !ctx)
        return FALSE;
    CGeosGeometryPtr g(const_cast<CCadObject*>(region)->CreateGeosGeometry(FALSE));
    // GEOSisEmpty_r answers 1 for empty and 2 for an error, so comparing with 0 rejects both.
    if (!g || GEOSisEmpty_r(ctx, g.Get()) != 0)
        return FALSE;
    const CRectD R = GetClipFrame(region);
    // Half the bar thickness is passed, measured to each side of a bar's middle. Every rectangle
    // handed to the callback is cut from the same geometry and its pieces gather in out. The
    // result of a single clip is ignored, so TRUE does not promise that any piece was added.
    ClipBesideBars(R, SpessoreAlleggMM / 2, y0, ALLEGG_KEEP_VERT != 0, ALLEGG_KEEP_ORIZZ != 0,
                   [&](double x1, double y1, double x2, double y2, double dx, double dy)
                   { ClipToRectangle(out, g.Get(), x1, y1, x2, y2, dx, dy); });
    return TRUE;
}

BOOL COrdinata::ApplyLighteningHoles(CProgetto& project)
{
    (void)project;
    LighteningStage stage = LighteningStageOf(*this);
    // The height is measured when the stage calls this, not here, so it follows RightInternalInner
    // as it stands at that moment.
    stage.barHeight = [this]
    {
        CRectD e;
        RightInternalInner.GetExtents(&e);
        return HeightOfType(TipoAlleggOrizz, e, YAlleggOrizzMM);
    };
    stage.add = [](CCadObject* P, const CCadObject& hole) { AddHole(P, hole); };
    return ApplyLighteningStage(stage);
}

BOOL COrdinate::ApplyLighteningHoles(BOOL showProgress)
{
    // Declared outside the condition because p, and through it the lambda, refers to the bare
    // project until RunStep returns.
    std::unique_ptr<CProgetto> bare;
    if (!Owner)
        bare = std::make_unique<CProgetto>();
    CProgetto& p = Owner ? *Owner : *bare;
    return RunStep("Applying lightening holes.....", showProgress,
                   [&p](COrdinata& f, int) { return f.ApplyLighteningHoles(p); });
}
