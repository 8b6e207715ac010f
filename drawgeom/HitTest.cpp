// The pick test of one entity: its drawn curve, then what its kind adds (filled areas,
// text ink, inserted content, dimension texts).
#include "core/RectD.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "geokernel/GeoCurve.h"

#include <cmath>

namespace
{
bool NearCurve(const GeoCurve* c, double x, double y, double tol, GeoParam* param)
{
    return c && GeoCurveFindPointNear(c, {x, y}, tol, param, nullptr);
}

bool InGrownExtents(CCadObject* o, double x, double y, double tol)
{
    CRectD e;
    o->GetExtents(&e);
    e.InflateRect(tol, tol);
    return e.PtInRect(x, y);
}
} // namespace

BOOL CCadObject::HitTest(double x, double y, double tolerance, BOOL probeAround, int* segmentOut,
                         double* parameterOut)
{
    if (segmentOut)
        *segmentOut = -1;
    if (parameterOut)
        *parameterOut = 0.0;
    if (CGVKCurves* content = GetInsertContainer(); content && content->GetSize() == 0)
        ExpandBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
    GeoCurve* c = GetGeometry(0);
    if (!c)
        return FALSE;
    double tol = tolerance;
    if (type == CAD_OBJ_POINT)
        if (CCadPointData* p = GetPointData(); p && p->effectiveSize >= tolerance)
            tol = p->effectiveSize;
    const bool wantParam = segmentOut || parameterOut;
    GeoParam param{0, 0, 0};
    GeoParam* pp = wantParam ? &param : nullptr;
    bool hit = false;
    if (!probeAround)
        hit = NearCurve(c, x, y, tol, pp);
    else
    {
        const double probes[4][2] = {{x + tol, y}, {x - tol, y}, {x, y + tol}, {x, y - tol}};
        for (const auto& q : probes)
            if ((hit = NearCurve(c, q[0], q[1], tol, pp)))
                break;
    }
    auto report = [&](int extraSegments)
    {
        if (segmentOut)
            *segmentOut = param.index + extraSegments;
        if (parameterOut)
            *parameterOut = param.t;
    };
    if (type < 12 || type > 27 || type == CAD_OBJ_UNUSED)
    {
        if (hit)
            report(0);
        return hit;
    }
    switch (type)
    {
    case CAD_OBJ_REGION:
    {
        if (hit)
        {
            report(0);
            return TRUE;
        }
        int offset = GetSegmentCount(curve.get());
        for (int i = 0; i < GetRegionHoleCount(); ++i)
        {
            CCadObject* h = GetRegionHole(i);
            GeoCurve* hc = h ? h->curve.get() : nullptr;
            if (hc && NearCurve(hc, x, y, tolerance, pp))
            {
                report(offset);
                return TRUE;
            }
            offset += hc ? GetSegmentCount(hc) : 0;
        }
        return InGrownExtents(this, x, y, tolerance) && ContainsPoint(x, y);
    }
    case CAD_OBJ_TEXT:
    case CAD_OBJ_ATTRIBUTE:
        return InGrownExtents(this, x, y, tolerance) && ContainsPoint(x, y) && IsTextInkAt(x, y, tolerance);
    case CAD_OBJ_PATH_TEXT:
        return InGrownExtents(this, x, y, tolerance) && IsTextInkAt(x, y, tolerance);
    case CAD_OBJ_RICH_TEXT:
    case CAD_OBJ_RASTER:
    case CAD_OBJ_TOLERANCE_FRAME:
        if (hit)
        {
            report(0);
            return TRUE;
        }
        return InGrownExtents(this, x, y, tolerance) && ContainsPoint(x, y);
    case CAD_OBJ_DIM_LINEAR:
    case CAD_OBJ_DIM_ORDINATE:
    case CAD_OBJ_DIM_ARC_LENGTH:
    case CAD_OBJ_DIM_ANGULAR:
    case CAD_OBJ_DIM_RADIAL:
    case CAD_OBJ_LEADER:
    {
        if (hit)
        {
            report(0);
            return TRUE;
        }
        // The reference points and frame switches of the dimension kinds come with their
        // records; the text outline they regenerate is asked through the data hook.
        GeoCurve* outline = data ? data->GetTextOutline() : nullptr;
        return outline && CurveContainsPoint(outline, x, y);
    }
    case CAD_OBJ_BLOCK_INSERT:
    case CAD_OBJ_XREF:
    {
        // The outline only narrows the search: a member of the placed content must be near.
        CGVKCurves* content = data ? data->GetPlacedContent() : nullptr;
        return content && InGrownExtents(this, x, y, tolerance) &&
               content->HitTest(x, y, tolerance, FALSE) != nullptr;
    }
    default:
        if (hit)
            report(0);
        return hit;
    }
}
