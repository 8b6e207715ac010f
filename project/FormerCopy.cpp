// Copies of a former, its corners as control-point curves and their interpolation between
// key formers.
#include "core/Finite.h"
#include "project/Ordinata.h"

#include "drawing/CadTextData.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>

namespace
{
// Doubles as a distance in mm and as the smallest gap between two former positions that still
// counts as one.
constexpr double kSmall = 1e-7;
// Inner points of a key former's corner converted for the interpolation.
constexpr int kKeyConversionPoints = 40;
// More inner points than any caller asks for would only cost memory.
constexpr int kMaxInnerPoints = 10000;

// Smart-shape corners: 0 bottom left, 1 bottom right, 2 top right, 3 top left.
constexpr int kBottomLeft = 0;
constexpr int kBottomRight = 1;
constexpr int kTopRight = 2;
constexpr int kTopLeft = 3;

// Both arrays must have the same length N, otherwise the call does not compile. The two overloads
// below are more specialised and are chosen for drawing objects and vertex lists, which are copied
// through their Copy method instead of by assignment.
template <class T, size_t N> void CopyArray(T (&dst)[N], const T (&src)[N])
{
    std::copy(std::begin(src), std::end(src), std::begin(dst));
}

template <size_t N> void CopyArray(CCadObject (&dst)[N], const CCadObject (&src)[N])
{
    for (size_t i = 0; i < N; ++i)
        dst[i].Copy(src[i]);
}

template <size_t N> void CopyArray(CVertexList (&dst)[N], const CVertexList (&src)[N])
{
    for (size_t i = 0; i < N; ++i)
        dst[i].Copy(src[i]);
}

void StraightPolyline(CCadObject* e, double x0, double y0, double x1, double y1)
{
    e->BeginPolyline(x0, y0);
    e->AppendPoint(x1, y1);
}

// A quarter of the ellipse about (0, yc) from parameter angle start to end as a Polyline
// that starts at the start angle's end.
void QuarterEllipse(CCadObject* e, double a, double b, double yc, double start, double end)
{
    e->SetEllipticalArc({0, yc}, a, b, 0.0, start, end, TRUE, TRUE);
    e->Explode(nullptr, nullptr, 1);
    GeoPoint s;
    if (e->type == CAD_OBJ_POLYLINE && e->GetEndPoint(0, &s) &&
        std::hypot(s.x - a * std::cos(start), s.y - (yc + b * std::sin(start))) > kSmall)
        e->Reverse();
}

using EntityPairs = std::initializer_list<std::pair<CCadObject*, const CCadObject*>>;
using ContainerPairs = std::initializer_list<std::pair<CGVKCurves*, const CGVKCurves*>>;

// Sizes that are not numbers make no curve.
bool HasFiniteCorners(const COrdinata& f, bool upper)
{
    if (f.TipoOrdinata == 1)
        return Finite({f.SemiAxisXMM, f.YJointMM, upper ? f.SemiAxisUpperMM : f.SemiAxisLowerMM});
    for (const VERTEX* v : f.CornerPoints)
        if (!Finite({v->x, v->y}))
            return false;
    return Finite({f.RadiusMM[0], f.RadiusMM[1], f.RadiusMM[2], f.RadiusMM[3]});
}

// The curve from the entity; emptied (0) when the entity's numbers made none.
int CurveFrom(CControlPoints& out, CCadObject& entity, int count)
{
    if (!out.FromCurve(&entity, count))
        return 0;
    // One bad point discards the whole curve, so a partly usable one never reaches the
    // interpolation.
    for (int i = 0; i < out.GetSize(); ++i)
    {
        const CControlPoint& p = *out.GetAt(i);
        if (!Finite({p.norm.x, p.norm.y, p.tang0XNorm, p.tang0YNorm, p.tang1XNorm, p.tang1YNorm}))
        {
            out.Clear();
            return 0;
        }
    }
    return 1;
}

bool SamePlace(double p, double q)
{
    return std::fabs(p - q) < kSmall;
}
} // namespace

// Members are copied by hand, so a new one that CopyParametersFrom does not cover must be added
// here, or the target keeps its old value after an assignment.
COrdinata& COrdinata::operator=(const COrdinata& src)
{
    if (&src == this)
        return *this;
    // The stored parameters, the curves, the holes, the material and the dimensions.
    CopyParametersFrom(src);

    Shape.Copy(src.Shape);
    CopyArray(OutlinePart, src.OutlinePart);
    // Each pair must name the same member on both sides; the compiler accepts a mix-up, since the
    // types are equal.
    for (auto [dst, from] : EntityPairs{{&UpperInner, &src.UpperInner},
                                        {&RightInner, &src.RightInner},
                                        {&RightInternalInner, &src.RightInternalInner},
                                        {&LeftInner, &src.LeftInner},
                                        {&LeftInternalInner, &src.LeftInternalInner},
                                        {&LowerInner, &src.LowerInner},
                                        {&OuterRegion, &src.OuterRegion},
                                        {&SheetingRing, &src.SheetingRing},
                                        {&UpperSheetingRegion, &src.UpperSheetingRegion},
                                        {&RightSideRegion, &src.RightSideRegion},
                                        {&RightInternalRegion, &src.RightInternalRegion},
                                        {&LeftSideRegion, &src.LeftSideRegion},
                                        {&LeftInternalRegion, &src.LeftInternalRegion},
                                        {&LowerSheetingRegion, &src.LowerSheetingRegion}})
        dst->Copy(*from);
    HorizontalSplitMarks.Copy(src.HorizontalSplitMarks);
    VerticalSplitMarks.Copy(src.VerticalSplitMarks);
    CurvesSheeted.Copy(src.CurvesSheeted);
    for (auto [dst, from] : ContainerPairs{{&CurvesAngledCuts, &src.CurvesAngledCuts},
                                           {&CurvesWingSlots, &src.CurvesWingSlots},
                                           {&CurvesRudderSlots, &src.CurvesRudderSlots},
                                           {&CurvesWingFairings, &src.CurvesWingFairings},
                                           {&CurvesWingFairingsVert, &src.CurvesWingFairingsVert},
                                           {&CurvesCanopySlots, &src.CurvesCanopySlots},
                                           {&CurvesBoxes, &src.CurvesBoxes},
                                           {&CurvesSideSlots, &src.CurvesSideSlots},
                                           {&CurvesSparSlots, &src.CurvesSparSlots},
                                           {&CurvesDeckSlots, &src.CurvesDeckSlots},
                                           {&CurvesLightening, &src.CurvesLightening},
                                           {&CurvesSplit, &src.CurvesSplit}})
        dst->Copy(*from);
    CurvesSpars.Copy(src.CurvesSpars);
    CopyArray(LoftFront, src.LoftFront);
    CopyArray(LoftRear, src.LoftRear);
    CopyArray(LoftedFront, src.LoftedFront);
    CopyArray(LoftedRear, src.LoftedRear);
    UpperFlatStartLine.Copy(src.UpperFlatStartLine);
    LowerFlatStartLine.Copy(src.LowerFlatStartLine);
    InnerSection.Copy(src.InnerSection);
    CopyArray(LoftEnd, src.LoftEnd);

    SparPlacementValid = src.SparPlacementValid;
    SparContactPoint = src.SparContactPoint;
    SparCentre = src.SparCentre;
    SparRotationDeg = src.SparRotationDeg;
    SparTopSlope = src.SparTopSlope;
    SparSideSlope = src.SparSideSlope;
    SparAligned = src.SparAligned;
    SparNoOpening = src.SparNoOpening;
    SparSlot.Copy(src.SparSlot);
    JigSparJoints = src.JigSparJoints;
    JigElement0.Copy(src.JigElement0);
    JigElement1.Copy(src.JigElement1);

    // The messages and the error state travel along, so the target reports what was found on the
    // source without a check of its own.
    InterpolatedUpper = src.InterpolatedUpper;
    InterpolatedLower = src.InterpolatedLower;
    InterpolatedSpare = src.InterpolatedSpare;
    Messages = src.Messages;
    HasError = src.HasError;
    Densified = src.Densified;
    SourceIndex = src.SourceIndex;
    return *this;
}

// Spreads the four radii over the corners: RadiusMM[0] and [1] are x and y of both top corners,
// [2] and [3] of both bottom ones. With 30, 20, 10, 5 the corners 2 and 3 get 30 by 20, the
// corners 0 and 1 get 10 by 5.
void COrdinata::BuildCornerShape(CCadObject& out) const
{
    CCadSmartShapeData d;
    d.corners.Copy(CornerPoints);
    for (int i = 0; i < 4; ++i)
    {
        const bool upper = i == kTopRight || i == kTopLeft;
        d.radiusX[i] = upper ? RadiusMM[0] : RadiusMM[2];
        d.radiusY[i] = upper ? RadiusMM[1] : RadiusMM[3];
    }
    d.mode23 = TipoRound0;
    d.mode01 = TipoRound1;
    // The shape gets new, empty rounding curves, not the former's Upper and Lower; CornerCurve
    // reads only corner points and radii from it.
    d.roundingCurve23 = std::make_shared<CControlPoints>();
    d.roundingCurve01 = std::make_shared<CControlPoints>();
    out.SetSmartShape(d);
}

namespace
{
// The rounding of one corner of a rounded former as a curve from start to end; false when
// the corner shape or the curve cannot be made.
bool CornerCurve(const COrdinata& f, bool upper, CCadObject* curve)
{
    CCadObject shape;
    f.BuildCornerShape(shape);
    SMART_SHAPE_CORNER c[4];
    if (shape.type != CAD_OBJ_SMART_SHAPE || !shape.GetSmartShapeCornerPoints(c))
        return false;
    // The right-hand corner represents its pair, as both corners of a pair carry equal radii.
    const int at = upper ? kTopRight : kBottomRight;
    const SMART_SHAPE_CORNER& k = c[at];
    // The upper curve runs up the side to the top, the lower one along the bottom to the side.
    const VERTEX start = upper ? k.sidePoint : k.edgePoint;
    const VERTEX end = upper ? k.edgePoint : k.sidePoint;
    // A radius near 0 in x or y leaves start and end level with each other or in one place, so a
    // connecting curve would have no extent that way. A plain diagonal, which has extent in both
    // directions, takes its place.
    if (SamePlace(start.y, end.y) || SamePlace(start.x, end.x))
    {
        StraightPolyline(curve, 0, 0, 1, 1);
        return true;
    }
    CONNECTING_CURVE_PARAMS p;
    // The corner is the pivot, and the directions are its two neighbours, first the one on the
    // start's side. For the upper curve these are bottom right and top left; for the lower one
    // bottom left and top right.
    p.pivot = k.corner;
    p.firstDirection = c[upper ? kBottomRight : kBottomLeft].corner;
    p.start = start;
    p.secondDirection = c[upper ? kTopLeft : kTopRight].corner;
    p.end = end;
    // Each tangent length is the radius along the edge its end lies on: y on the side, x on the
    // top or bottom.
    p.startTangentLength = upper ? k.radiusY : k.radiusX;
    p.endTangentLength = upper ? k.radiusX : k.radiusY;
    // Mode 2 stands for a custom curve, which cannot be derived from radii, so it is passed on as
    // mode 1.
    p.mode = std::min(upper ? f.TipoRound0 : f.TipoRound1, 1);
    return curve->SetConnectingCurve(p) != 0;
}
} // namespace

// Fills Upper with the curve from the side to the top and returns 0 on failure. Sizes that are not
// finite, or a corner that cannot be built, return before Upper is touched; only CurveFrom can
// change or empty it. A count of 20000 is cut to 10000, a negative one to 0.
int COrdinata::MakeUpperControlPoints(int count)
{
    count = std::clamp(count, 0, kMaxInnerPoints);
    if (!HasFiniteCorners(*this, true))
        return 0;
    CCadObject curve;
    if (TipoOrdinata == 1)
    {
        // An upper half without height, or with a negative one, has no ellipse; a level line
        // running the same way, from the side to the middle, replaces it.
        if (SemiAxisUpperMM > kSmall)
            QuarterEllipse(&curve, SemiAxisXMM, SemiAxisUpperMM, YJointMM, 0.0, M_PI / 2);
        else
            StraightPolyline(&curve, SemiAxisXMM, YJointMM, 0, YJointMM);
    }
    else if (!CornerCurve(*this, true, &curve))
        return 0;
    return CurveFrom(Upper, curve, count);
}

// Counterpart of MakeUpperControlPoints for Lower, running the other way round: from the bottom at
// 3 * pi / 2 up to the side at angle 0. The flat replacement line keeps that direction too.
int COrdinata::MakeLowerControlPoints(int count)
{
    count = std::clamp(count, 0, kMaxInnerPoints);
    if (!HasFiniteCorners(*this, false))
        return 0;
    CCadObject curve;
    if (TipoOrdinata == 1)
    {
        if (SemiAxisLowerMM > kSmall)
            QuarterEllipse(&curve, SemiAxisXMM, SemiAxisLowerMM, YJointMM, 3 * M_PI / 2, 0.0);
        else
            StraightPolyline(&curve, 0, YJointMM, SemiAxisXMM, YJointMM);
    }
    else if (!CornerCurve(*this, false, &curve))
        return 0;
    return CurveFrom(Lower, curve, count);
}

// The two sides are independent: a key former with a custom curve only at the top leaves this
// former's lower side unchanged.
void COrdinata::InterpolateControlPoints(COrdinate& list, COrdinata& before, COrdinata& after)
{
    InterpolateUpperControlPoints(list, before, after);
    InterpolateLowerControlPoints(list, before, after);
}

namespace
{
// Pointers to the mode, the curve and the builder of one side, which let InterpolateSide serve top
// and bottom alike. All three must belong to the same side.
struct CornerSide
{
    int COrdinata::*rounding;
    CControlPoints COrdinata::*curve;
    int (COrdinata::*make)(int);
};

bool HasCustomCurve(const COrdinata& f, const CornerSide& side)
{
    return f.TipoOrdinata == 0 && f.*side.rounding == 2;
}

// Without a custom curve on either key former, nothing in f changes. With one on at least one of
// them, f gets a custom curve itself, blended from the two at its own position.
void InterpolateSide(COrdinata& f, COrdinate& list, COrdinata& a, COrdinata& b, const CornerSide& side)
{
    const bool customA = HasCustomCurve(a, side), customB = HasCustomCurve(b, side);
    if (!customA && !customB)
        return;
    f.*side.rounding = 2;
    const double t = f.GetInterpolationFraction(a.PosPerc, b.PosPerc);
    CControlPoints& out = f.*side.curve;
    if (customA && customB)
    {
        out.Interpolate(a.*side.curve, b.*side.curve, t);
        return;
    }
    // The key former without a custom curve lends its rounding as one; only its corner
    // data is needed for that, not its stage geometry.
    COrdinata& custom = customA ? a : b;
    // The conversion works on a temporary copy, so the plain key former keeps its own mode and
    // curves.
    auto plain = std::make_unique<COrdinata>();
    plain->CopyParametersFrom(customA ? b : a);
    (plain.get()->*side.make)(kKeyConversionPoints);
    // CreateShape needs a project; when the list has no owner, an empty temporary one serves for
    // this call and must outlive it.
    std::unique_ptr<CProgetto> bare;
    if (!list.Owner)
        bare = std::make_unique<CProgetto>();
    custom.CreateShape(list.Owner ? *list.Owner : *bare);
    // The former before always comes first, because t counts from it; exchanged arguments would
    // mirror the blend.
    if (customA)
        out.Interpolate(a.*side.curve, plain.get()->*side.curve, t);
    else
        out.Interpolate(plain.get()->*side.curve, b.*side.curve, t);
}
} // namespace

void COrdinata::InterpolateUpperControlPoints(COrdinate& list, COrdinata& before, COrdinata& after)
{
    InterpolateSide(*this, list, before, after,
                    {&COrdinata::TipoRound0, &COrdinata::Upper, &COrdinata::MakeUpperControlPoints});
}

void COrdinata::InterpolateLowerControlPoints(COrdinate& list, COrdinata& before, COrdinata& after)
{
    InterpolateSide(*this, list, before, after,
                    {&COrdinata::TipoRound1, &COrdinata::Lower, &COrdinata::MakeLowerControlPoints});
}

// Share of the way from posBefore to posAfter: between 20 and 60, a PosPerc of 30 gives 0.25.
// Positions that coincide, run backwards or are not numbers give 0.5. The result is not limited,
// so a former outside the two gets a value below 0 or above 1.
double COrdinata::GetInterpolationFraction(double posBefore, double posAfter) const
{
    const double d = posAfter - posBefore;
    if (!(d >= kSmall))
        return 0.5;
    const double t = (PosPerc - posBefore) / d;
    // A position that is not a number takes the middle.
    return std::isfinite(t) ? t : 0.5;
}
