// The pick test of one entity: its drawn curve, then what its kind adds (filled areas,
// text ink, inserted content, dimension texts).
#include "core/RectD.h"
#include "drawgeom/KindTables.h"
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

// What a kind's pick test sees besides the drawn curve. near: the drawn curve was hit, at
// param; pp: where the segment is wanted (null: not wanted).
struct HitArgs
{
    double x, y, tolerance;
    bool near;
    GeoParam* pp;
    int extraSegments = 0;
};
using HitFn = bool (*)(CCadObject& o, HitArgs& a);

bool HitCurve(CCadObject&, HitArgs& a)
{
    return a.near;
}

bool HitRegion(CCadObject& o, HitArgs& a)
{
    if (a.near)
        return true;
    int offset = o.GetSegmentCount(o.curve.get());
    for (int i = 0; i < o.GetRegionHoleCount(); ++i)
    {
        CCadObject* h = o.GetRegionHole(i);
        GeoCurve* hc = h ? h->curve.get() : nullptr;
        if (hc && NearCurve(hc, a.x, a.y, a.tolerance, a.pp))
        {
            a.extraSegments = offset;
            a.near = true;
            return true;
        }
        offset += hc ? o.GetSegmentCount(hc) : 0;
    }
    a.near = false;
    return InGrownExtents(&o, a.x, a.y, a.tolerance) && o.ContainsPoint(a.x, a.y);
}

bool HitText(CCadObject& o, HitArgs& a)
{
    a.near = false;
    return InGrownExtents(&o, a.x, a.y, a.tolerance) && o.ContainsPoint(a.x, a.y) &&
           o.IsTextInkAt(a.x, a.y, a.tolerance);
}

bool HitPathText(CCadObject& o, HitArgs& a)
{
    a.near = false;
    return InGrownExtents(&o, a.x, a.y, a.tolerance) && o.IsTextInkAt(a.x, a.y, a.tolerance);
}

bool HitBox(CCadObject& o, HitArgs& a)
{
    return a.near || (InGrownExtents(&o, a.x, a.y, a.tolerance) && o.ContainsPoint(a.x, a.y));
}

bool HitDimension(CCadObject& o, HitArgs& a)
{
    if (a.near)
        return true;
    // The reference points and frame switches of the dimension kinds come with their
    // records; the text outline they regenerate is asked through the data hook.
    GeoCurve* outline = o.data ? o.data->GetTextOutline() : nullptr;
    return outline && o.CurveContainsPoint(outline, a.x, a.y);
}

bool HitContent(CCadObject& o, HitArgs& a)
{
    a.near = false;
    // The outline only narrows the search: a member of the placed content must be near.
    CGVKCurves* content = o.data ? o.data->GetPlacedContent() : nullptr;
    return content && InGrownExtents(&o, a.x, a.y, a.tolerance) &&
           content->HitTest(a.x, a.y, a.tolerance, FALSE) != nullptr;
}

constexpr HitFn kHitByKind[kCadObjectKindCount] = {
    &HitCurve,     // 0
    &HitCurve,     // 1 Line
    &HitCurve,     // 2 Construction line
    &HitCurve,     // 3 Ray
    &HitCurve,     // 4 Arc
    &HitCurve,     // 5 Circle
    &HitCurve,     // 6 Polyline
    &HitCurve,     // 7 Spline
    &HitCurve,     // 8 Ellipse
    &HitCurve,     // 9 Elliptical arc
    &HitCurve,     // 10 Point
    &HitCurve,     // 11 Smart shape
    &HitRegion,    // 12 Region
    &HitText,      // 13 Text
    &HitPathText,  // 14 Text on a path
    &HitBox,       // 15 Rich-text box
    &HitBox,       // 16 Raster image
    &HitDimension, // 17 Linear dimension
    &HitDimension, // 18 Arc-length dimension
    &HitDimension, // 19 Ordinate dimension
    &HitDimension, // 20 Angular dimension
    &HitDimension, // 21 Radial dimension
    &HitBox,       // 22 Tolerance frame
    &HitDimension, // 23 Leader
    &HitCurve,     // 24
    &HitContent,   // 25 Block insert
    &HitText,      // 26 Attribute
    &HitContent,   // 27 External reference
    &HitCurve,     // 28 Print area
};
} // namespace

bool HasHitTestRow(int kind)
{
    return kind >= 0 && kind < kCadObjectKindCount && kHitByKind[kind];
}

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
    const HitFn row = type >= 0 && type < kCadObjectKindCount ? kHitByKind[type] : &HitCurve;
    HitArgs a{x, y, tolerance, hit, pp};
    if (!row || !row(*this, a))
        return FALSE;
    if (a.near)
    {
        if (segmentOut)
            *segmentOut = param.index + a.extraSegments;
        if (parameterOut)
            *parameterOut = param.t;
    }
    return TRUE;
}
