// The outline of a former and its four parts, built from the computed dimensions, and the
// conversions between millimetres and fractions of the former's width or height.
#include "project/Ordinata.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/ScopedTolerance.h"
#include "drawing/CadObjectData.h"
#include "drawing/CadTextData.h"

#include <cmath>
#include <memory>

namespace
{
constexpr double kSmall = 1e-7;
constexpr double kFitTolerance = 0.5;
constexpr double kPointSize = 5.0;

// Smart-shape corners: 0 bottom left, 1 bottom right, 2 top right, 3 top left.
constexpr int kUpperCorner = 2;
constexpr int kLowerCorner = 1;
constexpr int kLowerDrawnCorner = 0;

// A custom corner curve without points starts as the fillet of the same corner: two
// tangent points with the fillet's end tangents. Nothing when the corner has no rounding.
void SeedFromFillet(const CCadSmartShapeData& record, int corner, CControlPoints* curve)
{
    CCadSmartShapeData fillet = record;
    fillet.mode01 = 0;
    fillet.mode23 = 0;
    CCadObject shape;
    shape.SetSmartShape(fillet);
    VERTEX a[4], b[4];
    CCadObject t;
    if (!shape.GetSmartShapeCorners(a, b) || !shape.BuildSmartShapeTransition(corner, &t))
        return;
    const CCadSplineData* s = t.GetSplineData();
    if (!s || std::hypot(b[corner].x - a[corner].x, b[corner].y - a[corner].y) < kSmall)
        return;
    curve->Clear();
    CControlPoint* first = curve->Add();
    first->type = kControlPointTangent;
    first->pos = a[corner];
    first->tang0X = s->startTangentX;
    first->tang0Y = s->startTangentY;
    CControlPoint* last = curve->Add();
    last->type = kControlPointTangent;
    last->pos = b[corner];
    last->tang1X = s->endTangentX;
    last->tang1Y = s->endTangentY;
    curve->Normalize();
}

std::shared_ptr<const CConnectingRoundingCurve> CopyOf(const CControlPoints& c)
{
    auto copy = std::make_shared<CControlPoints>();
    copy->CopyFrom(c);
    return copy;
}

// The half ellipse about (0, yc) from parameter angle start to end, as a Polyline; the
// straight line between the ends when the y semi-axis is null.
void HalfEllipse(CCadObject* e, double a, double b, double yc, double start, double end)
{
    if (!(b > kSmall))
    {
        e->BeginPolyline(a * std::cos(start), yc);
        e->AppendPoint(a * std::cos(end), yc);
        return;
    }
    e->SetEllipticalArc({0, yc}, a, b, 0.0, start, end, TRUE, TRUE);
    e->Explode(nullptr, nullptr, 1);
    GeoPoint s;
    if (e->type == CAD_OBJ_POLYLINE && e->GetEndPoint(0, &s) && std::fabs(s.x - a * std::cos(start)) > kSmall)
        e->Reverse();
}

void SidePoint(CCadObject* e, double x, double y)
{
    CCadPointParams p;
    p.x = x;
    p.y = y;
    p.size = kPointSize;
    e->SetPointObject(p);
}
} // namespace

BOOL COrdinata::CreateShape(CProgetto& project)
{
    (void)project;
    for (CCadObject* e : {&Shape, &OutlinePart[0], &OutlinePart[1], &OutlinePart[2], &OutlinePart[3],
                          &OuterRegion, &SheetingRing, &UpperSheetingRegion, &RightSideRegion,
                          &LeftSideRegion, &RightInternalRegion, &LeftInternalRegion, &LowerSheetingRegion})
        e->Clear(FALSE, FALSE);
    // Dimensions that are not numbers build nothing.
    for (double v :
         {HalfWidthMM, HalfWidthUpperMM, HalfWidthLowerMM, YUpperMM, YLowerMM, YJointMM, SemiAxisXMM,
          SemiAxisUpperMM, SemiAxisLowerMM, RadiusMM[0], RadiusMM[1], RadiusMM[2], RadiusMM[3]})
        if (!std::isfinite(v))
            return TRUE;
    if (TipoOrdinata == 0)
        CreateRoundedShape();
    else if (TipoOrdinata == 1)
        CreateEllipticalShape();
    else
        return TRUE;
    const CScopedTolerance tolerance(kFitTolerance);
    for (CCadObject* e : {&Shape, &OutlinePart[0], &OutlinePart[1], &OutlinePart[2], &OutlinePart[3]})
        e->FitArcs(g_Opzioni.m_dTollUnits, nullptr, FALSE);
    return TRUE;
}

void COrdinata::CreateRoundedShape()
{
    CCadSmartShapeData d;
    d.corners.Copy(CornerPoints);
    for (int i = 0; i < 4; ++i)
    {
        const bool upper = i >= 2;
        d.radiusX[i] = upper ? RadiusMM[0] : RadiusMM[2];
        d.radiusY[i] = upper ? RadiusMM[1] : RadiusMM[3];
    }
    d.mode23 = TipoRound0;
    d.mode01 = TipoRound1;
    if (TipoRound0 == 2 && Upper.GetSize() < 2)
        SeedFromFillet(d, kUpperCorner, &Upper);
    if (TipoRound1 == 2 && Lower.GetSize() < 2)
        SeedFromFillet(d, kLowerCorner, &Lower);
    d.roundingCurve23 = CopyOf(Upper);
    d.roundingCurve01 = CopyOf(Lower);
    Shape.SetSmartShape(d);
    Shape.SplitSmartShapeSides(&OutlinePart[0], &OutlinePart[1], &OutlinePart[2], &OutlinePart[3]);
    // The curves keep their points in millimetres where the editor shows them mirrored: the
    // upper one at the top right corner, the lower one at the bottom left.
    VERTEX a[4], b[4];
    if (Shape.GetSmartShapeCorners(a, b))
    {
        if (Upper.GetSize() >= 2)
            Upper.Denormalize(a[kUpperCorner], b[kUpperCorner]);
        if (Lower.GetSize() >= 2)
            Lower.Denormalize(a[kLowerDrawnCorner], b[kLowerDrawnCorner]);
    }
}

void COrdinata::CreateEllipticalShape()
{
    HalfEllipse(&OutlinePart[0], SemiAxisXMM, SemiAxisUpperMM, YJointMM, 0.0, M_PI);
    HalfEllipse(&OutlinePart[3], SemiAxisXMM, SemiAxisLowerMM, YJointMM, M_PI, 0.0);
    Shape.Copy(OutlinePart[0]);
    if (Shape.curve && OutlinePart[3].curve)
    {
        CCadObject::AppendCurve(OutlinePart[3].curve.get(), Shape.curve.get());
        Shape.UpdateCurveBox();
        Shape.InvalidateCache();
    }
    SidePoint(&OutlinePart[1], HalfWidthMM, YJointMM);
    SidePoint(&OutlinePart[2], -HalfWidthMM, YJointMM);
}

double COrdinata::GetCornerExtent(int k) const
{
    switch (k)
    {
    case 0:
        return HalfWidthUpperMM;
    case 1:
        return YUpperMM;
    case 2:
        return HalfWidthLowerMM;
    case 3:
        return -YLowerMM;
    default:
        return 0.0;
    }
}

double COrdinata::NormalizeX(double value) const
{
    return HalfWidthMM > g_Opzioni.m_dTollUnits ? value / HalfWidthMM : 0.0;
}

double COrdinata::DenormalizeX(double value) const
{
    return value * HalfWidthMM;
}

double COrdinata::NormalizeY(double value) const
{
    return HeightMM > g_Opzioni.m_dTollUnits ? value / HeightMM : 0.0;
}

double COrdinata::DenormalizeY(double value) const
{
    return value * HeightMM;
}
