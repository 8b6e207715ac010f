// The angled former lightened (a hole leaving a rim, optional bars across it, or its own
// parametric holes) and split into halves or quarters moved apart.
#include "core/GeosContext.h"
#include "drawing/CadObject.h"
#include "project/FormerCutTools.h"
#include "project/OrdinataAngled.h"
#include "project/Progetto.h"

#include <exception>
#include <memory>

using namespace formercuts;

namespace
{
// The extents are recalculated before they are read, so they follow pieces changed since the last
// call.
CRectD Extents(CGVKCurves& c)
{
    c.RecalcExtents(FALSE);
    return PiecesExtents(c);
}
} // namespace

// Fixes the clipping style in one place, so the bars of a hole and the halves of a split are cut
// under the same rules.
BOOL COrdinataAngled::ClipToRectangle(CGVKCurves* out, const GEOSGeom_t* geometry, double x1, double y1,
                                      double x2, double y2, double dx, double dy)
{
    const ClipStyle style{
        .fromUpperLeft = true, .regionsOnly = false, .skipTinyMove = true, .emptyFrameFails = true};
    return ClipToRect(out, geometry, x1, y1, x2, y2, dx, dy, style) ? TRUE : FALSE;
}

// Converts the region to a GEOS geometry once and clips it by the rectangles beside the bars,
// adding the results to out. FALSE means that nothing was added: a null argument, no geometry or
// an empty one.
BOOL COrdinataAngled::SplitHoleByBars(CGVKCurves* out, const CCadObject* region, double y0)
{
    GEOSContextHandle_t ctx = GeosContext();
    if (!out || !region)
        return FALSE;
    CGeosGeometryPtr g(ctx ? const_cast<CCadObject*>(region)->CreateGeosGeometry(FALSE) : nullptr);
    // The piece itself is already in CurvesLightening: it stays there once, without holes.
    if (!g || GEOSisEmpty_r(ctx, g.Get()) != 0)
        return FALSE;
    const CRectD R = ClipFrame(Extents(CurvesSparSlots), region);
    // Half the bar width is passed, so a width of 6 goes in as 3. The callback receives a
    // rectangle and the shift for the part inside it.
    ClipBesideBars(R, SpessoreAlleggMM / 2, y0, ALLEGG_KEEP_VERT != 0, ALLEGG_KEEP_ORIZZ != 0,
                   [&](double x1, double y1, double x2, double y2, double dx, double dy)
                   { ClipToRectangle(out, g.Get(), x1, y1, x2, y2, dx, dy); });
    return TRUE;
}

BOOL COrdinataAngled::ApplyLighteningHoles(CProgetto& project)
{
    (void)project;
    LighteningStage stage = LighteningStageOf(*this);
    // A callback, so the extents of CurvesFormerCuts are measured when the stage asks for the
    // height, not when it is set up.
    stage.barHeight = [this]
    { return HeightOfType(TipoAlleggOrizz, Extents(CurvesFormerCuts), YAlleggOrizzMM); };
    stage.add = [](CCadObject* P, const CCadObject& hole) { P->AddRegionHole(hole, FALSE, FALSE, FALSE); };
    return ApplyLighteningStage(stage);
}

BOOL COrdinataAngled::SplitRegion(const CCadObject* region, double y)
{
    GEOSContextHandle_t ctx = GeosContext();
    CGeosGeometryPtr g(ctx && region ? const_cast<CCadObject*>(region)->CreateGeosGeometry(FALSE) : nullptr);
    if (!g || GEOSisEmpty_r(ctx, g.Get()) != 0)
    {
        // A region that cannot be converted goes into the result whole, so a failed split does not
        // lose the piece.
        if (region)
            CurvesSplit.AddCopy(region, nullptr, kCurrentLayer);
        return FALSE;
    }
    const CRectD R = ClipFrame(Extents(CurvesSparSlots), region);
    CGVKCurves* out = &CurvesSplit;
    ClipIntoParts(R, SplitOffsetMM / 2, y, APPLICA_SPLIT_VERT != 0, APPLICA_SPLIT_ORIZZ != 0,
                  [&](double x1, double y1, double x2, double y2, double dx, double dy)
                  { ClipToRectangle(out, g.Get(), x1, y1, x2, y2, dx, dy); });
    return TRUE;
}

// Takes its input from CurvesLightening, so the lightening stage must have run first, even when no
// split is wanted: the pieces are then passed on unchanged.
BOOL COrdinataAngled::ApplySplits(CProgetto& project)
{
    (void)project;
    CurvesSplit.DeleteContents();
    if (!APPLICA_SPLIT_VERT && !APPLICA_SPLIT_ORIZZ)
    {
        CurvesSplit.Append(&CurvesLightening, FALSE, nullptr, FALSE);
        return TRUE;
    }
    // The height is worked out just for the horizontal split; the vertical one does not depend on
    // it.
    const double y =
        APPLICA_SPLIT_ORIZZ ? HeightOfType(TipoSplitOrizz, Extents(CurvesSparSlots), YSplitOrizzMM) : 0.0;
    for (CCadObject* r : CurvesLightening.Pointers())
        if (r->type == CAD_OBJ_REGION && !r->IsErased())
            SplitRegion(r, y);
    const CRectD e = Extents(CurvesFormerCuts);
    // Slivers left by the clipping are dropped below a thousandth of the former's bounding box:
    // for 200 by 100 mm the limit is 20 square mm.
    const double chip = 0.001 * e.Width() * e.Height();
    // Goes backwards so that RemoveAt does not shift pieces still to be visited.
    for (int i = CurvesSplit.GetSize() - 1; i >= 0; --i)
    {
        CCadObject* o = CurvesSplit.GetAt(i);
        o->SetRegionFillColor(kPieceColour);
        if (o->GetArea() < chip)
            CurvesSplit.RemoveAt(i);
    }
    return TRUE;
}
