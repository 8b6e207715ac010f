// A former cut into halves or quarters along the axis and a horizontal line, the parts moved
// apart by the split offset.
#include "project/Ordinata.h"

#include "core/GeosContext.h"
#include "project/FormerCutTools.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <exception>

using namespace formercuts;

// Cuts one region and adds the resulting parts to CurvesSplit. Where no usable geometry can be
// made the region goes in uncut, so the former does not lose it; ApplySplits does not look at the
// result.
BOOL COrdinata::SplitRegion(const CCadObject* region, double y)
{
    GEOSContextHandle_t ctx = GeosContext();
    CGeosGeometryPtr g(ctx && region ? const_cast<CCadObject*>(region)->CreateGeosGeometry(FALSE) : nullptr);
    // GEOSisEmpty_r gives 1 for empty and 2 when it fails itself, so the test against 0 takes both
    // to the uncut copy.
    if (!g || GEOSisEmpty_r(ctx, g.Get()) != 0)
    {
        if (region)
            CurvesSplit.AddCopy(region, nullptr, kCurrentLayer);
        return FALSE;
    }
    const CRectD R = GetClipFrame(region);
    CGVKCurves* out = &CurvesSplit;
    ClipIntoParts(R, SplitOffsetMM / 2, y, APPLICA_SPLIT_VERT != 0, APPLICA_SPLIT_ORIZZ != 0,
                  [&](double x1, double y1, double x2, double y2, double dx, double dy)
                  { ClipToRectangle(out, g.Get(), x1, y1, x2, y2, dx, dy); });
    return TRUE;
}

BOOL COrdinata::ApplySplits()
{
    try
    {
        // Emptied first, because every path below appends and a second run would double the parts.
        CurvesSplit.DeleteContents();
        if (!APPLICA_SPLIT_VERT && !APPLICA_SPLIT_ORIZZ)
        {
            CurvesSplit.Append(&CurvesLightening, FALSE, nullptr, FALSE);
            return TRUE;
        }
        double y = 0;
        if (APPLICA_SPLIT_ORIZZ)
        {
            CRectD e;
            // One height, measured on the former's RightInternalInner, serves all its regions, so
            // their horizontal cuts line up.
            RightInternalInner.GetExtents(&e);
            y = HeightOfType(TipoSplitOrizz, e, YSplitOrizzMM);
        }
        for (CCadObject* r : CurvesLightening.Pointers())
            if (r->type == CAD_OBJ_REGION && !r->IsErased())
                SplitRegion(r, y);
        // Parts below a thousandth of half width times height are dropped: 60 by 100 gives a limit
        // of 6. The loop runs backwards so that RemoveAt does not shift the parts still to be
        // looked at.
        const double chip = HalfWidthMM * HeightMM * 0.001;
        for (int i = CurvesSplit.GetSize() - 1; i >= 0; --i)
        {
            CCadObject* o = CurvesSplit.GetAt(i);
            o->SetRegionFillColor(40);
            if (o->GetArea() < chip)
                CurvesSplit.RemoveAt(i);
        }
    }
    catch (const std::exception&)
    {
        return FALSE;
    }
    return TRUE;
}

BOOL COrdinate::ApplySplits(BOOL showProgress)
{
    return RunStep("Applying splitting.....", showProgress,
                   [](COrdinata& f, int) { return f.ApplySplits(); });
}
