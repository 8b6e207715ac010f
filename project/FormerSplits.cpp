// A former cut into halves or quarters along the axis and a horizontal line, the parts moved
// apart by the split offset.
#include "project/Ordinata.h"

#include "core/GeosContext.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <exception>

BOOL COrdinata::SplitRegion(const CCadObject* region, double y)
{
    GEOSContextHandle_t ctx = GeosContext();
    CGeosGeometryPtr g(ctx && region ? const_cast<CCadObject*>(region)->CreateGeosGeometry(FALSE) : nullptr);
    if (!g || GEOSisEmpty_r(ctx, g.Get()) != 0)
    {
        if (region)
            CurvesSplit.AddCopy(region, nullptr, kCurrentLayer);
        return FALSE;
    }
    const CRectD R = GetClipFrame(region);
    const double h = SplitOffsetMM / 2;
    const bool vert = APPLICA_SPLIT_VERT != 0, horiz = APPLICA_SPLIT_ORIZZ != 0;
    CGVKCurves* out = &CurvesSplit;
    if (vert && !horiz)
    {
        ClipToRectangle(out, g.Get(), R.left, R.bottom, 0, R.top, -h, 0);
        ClipToRectangle(out, g.Get(), 0, R.bottom, R.right, R.top, h, 0);
    }
    else if (vert && horiz)
    {
        ClipToRectangle(out, g.Get(), R.left, y, 0, R.top, -h, h);
        ClipToRectangle(out, g.Get(), 0, y, R.right, R.top, h, h);
        ClipToRectangle(out, g.Get(), R.left, R.bottom, 0, y, -h, -h);
        ClipToRectangle(out, g.Get(), 0, R.bottom, R.right, y, h, -h);
    }
    else if (horiz)
    {
        ClipToRectangle(out, g.Get(), R.left, y, R.right, R.top, 0, h);
        ClipToRectangle(out, g.Get(), R.left, R.bottom, R.right, y, 0, -h);
    }
    return TRUE;
}

BOOL COrdinata::ApplySplits()
{
    try
    {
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
            RightInternalInner.GetExtents(&e);
            switch (TipoSplitOrizz)
            {
            case 1:
                y = e.top;
                break;
            case 2:
                y = (e.top + e.bottom) / 2;
                break;
            case 3:
                y = e.bottom;
                break;
            default:
                y = YSplitOrizzMM;
                break;
            }
        }
        for (CCadObject* r : CurvesLightening.Pointers())
            if (r->type == CAD_OBJ_REGION && !r->IsErased())
                SplitRegion(r, y);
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
