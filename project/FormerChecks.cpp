// Range checks and corrections of a former's parameters, each correction reported to the
// project with the former's index.
#include "project/Ordinata.h"

#include "geokernel/GeoKernel.h"
#include "project/Progetto.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kSmall = 1e-7;
constexpr double kDegrees = 180.0 / M_PI;

// v within lo..hi; a value that is not a number becomes fallback.
double Limit(double v, double lo, double hi, double fallback)
{
    if (std::isnan(v))
        return fallback;
    // Should lo lie above hi, lo wins because the outer max is applied last; an infinite v lands
    // on one of the limits.
    return std::max(lo, std::min(v, hi));
}

int LimitInt(int v, int lo, int hi)
{
    return std::max(lo, std::min(v, hi));
}
} // namespace

// Forces flags, kinds and fractions into their ranges. HasError is cleared here, while Check only
// sets it, so this reset gives Check a fresh start. SlantAngle is limited before CheckSlant runs,
// which therefore gets a finite angle from here.
void COrdinata::Normalize(CProgetto& project, int index)
{
    HasError = 0;
    TipoOrdinata = TipoOrdinata != 0 ? 1 : 0;
    for (int k = 0; k < 4; ++k)
    {
        m_RaggioPerc[k] = Limit(m_RaggioPerc[k], 0.0, 1.0, 0.0);
        TipoInterpRaggio[k] = LimitInt(TipoInterpRaggio[k], 0, 3);
    }
    TipoInterpOffsetYPuntoRaccordo = LimitInt(TipoInterpOffsetYPuntoRaccordo, 0, 2);
    SlantAngle = Limit(SlantAngle, -60.0, 60.0, 0.0);
    InterpSlantAngle = InterpSlantAngle != 0 ? 1 : 0;
    if (InterpSlantAngle == 0 && std::fabs(SlantAngle) > kSmall)
        CheckSlant(project, index);
    // This call corrects silently: CheckYRadii posts its message only when both y kinds are 0, and
    // TipoInterpRaggio[3] is not 0 here.
    if (TipoInterpRaggio[1] == 0 && TipoInterpRaggio[3] != 0)
        CheckYRadii(project, index);
}

void COrdinata::Check(CProgetto& project, int index)
{
    CheckXRadii(project, index);
    CheckYRadii(project, index);
    // Written so that a value that is not a number counts as null too.
    if (!(HalfWidthMM >= 0.1))
    {
        project.PostFormerMessage(64453, index, this);
        HasError = 1;
    }
    if (!(HeightMM >= 0.1))
    {
        project.PostFormerMessage(64454, index, this);
        HasError = 1;
    }
    // Only a rounded former has corner curves to interpolate.
    if (InterpControlPoints && TipoOrdinata == 0)
    {
        if ((TipoInterpRaggio[0] != 0 || TipoInterpRaggio[1] != 0) && !InterpolatedUpper)
            project.PostFormerMessage(64872, index, this);
        if ((TipoInterpRaggio[2] != 0 || TipoInterpRaggio[3] != 0) && !InterpolatedLower)
            project.PostFormerMessage(64873, index, this);
    }
}

// Index 0 holds the upper x radius and index 2 the lower one; each is corrected in place and its
// fraction follows. With a half width of 40, a radius of 50 becomes 40 with fraction 1, and a
// radius of -5 becomes 0.
bool COrdinata::CheckXRadii(CProgetto& project, int index)
{
    bool unchanged = true;
    const struct
    {
        int k;
        double halfWidth;
        UINT message;
    } sides[2] = {{0, HalfWidthUpperMM, 64151}, {2, HalfWidthLowerMM, 64152}};
    for (const auto& s : sides)
    {
        double& r = RadiusMM[s.k];
        // A slant at its limit leaves a half width of 0 give or take the rounding.
        if (r >= 0.0 && r <= s.halfWidth + kSmall)
            continue;
        // A half width below 0 (a slant past its limit) or not a number leaves no radius.
        r = Limit(r, 0.0, std::max(0.0, s.halfWidth), 0.0);
        if (!std::isfinite(r))
            r = 0.0;
        // The fraction is derived again from the corrected radius; a half width near 0 or not
        // finite gives 0 instead of a division.
        m_RaggioPerc[s.k] = s.halfWidth > kSmall && std::isfinite(s.halfWidth) ? r / s.halfWidth : 0.0;
        if (TipoOrdinata == 0 && TipoInterpRaggio[s.k] == 0)
            project.PostFormerMessage(s.message, index, this);
        unchanged = false;
    }
    return unchanged;
}

// Both y radii share the one height, so their fractions may add up to at most 1. Too large a pair
// shrinks in proportion: 0.8 and 0.6 add up to 1.4 and become about 0.571 and 0.429, which at a
// height of 70 gives 40 and 30 mm.
bool COrdinata::CheckYRadii(CProgetto& project, int index)
{
    const double sum = m_RaggioPerc[1] + m_RaggioPerc[3];
    if (!(sum > 1.0000001))
        return true;
    m_RaggioPerc[1] /= sum;
    m_RaggioPerc[3] /= sum;
    RadiusMM[1] = m_RaggioPerc[1] * HeightMM;
    RadiusMM[3] = m_RaggioPerc[3] * HeightMM;
    if (TipoOrdinata == 0 && TipoInterpRaggio[1] == 0 && TipoInterpRaggio[3] == 0)
        project.PostFormerMessage(64137, index, this);
    return false;
}

// Keeps HalfWidthMM + y * tan(angle) from falling below 0 at YUpperMM and at YLowerMM. With a half
// width of 50, an upper y of 50 and a lower y of -100, the limits are -45 and about 26.6 degrees,
// so 40 becomes 26.6.
bool COrdinata::CheckSlant(CProgetto& project, int index)
{
    double lo = -60.0, hi = 60.0;
    if (YUpperMM > kSmall)
    {
        const double a = std::atan(-HalfWidthMM / YUpperMM) * kDegrees;
        if (std::isfinite(a))
            lo = std::max(lo, a);
    }
    if (YLowerMM < -kSmall)
    {
        const double a = std::atan(-HalfWidthMM / YLowerMM) * kDegrees;
        if (std::isfinite(a))
            hi = std::min(hi, a);
    }
    const double before = SlantAngle;
    // A negative half width crosses the limits: the lower one holds.
    SlantAngle = std::max(lo, std::min(std::isfinite(before) ? before : 0.0, hi));
    // An angle that was not a number fails this comparison and so counts as changed.
    const bool unchanged = std::fabs(SlantAngle - before) <= kSmall;
    if (!unchanged && TipoOrdinata == 0 && InterpSlantAngle == 0)
        project.PostFormerMessage(64138, index, this);
    return unchanged;
}

// Limits the joint to the former's height, then derives YJointMM from the fraction. With YLowerMM
// -20, YUpperMM 60 and HeightMM 80 the range is -0.25 to 0.75, so 0.9 becomes 0.75 and the joint
// lies at 60 mm.
bool COrdinata::CheckJoint(CProgetto& project, int index)
{
    // Without a usable height the divisions below make no sense; the stored fraction stays as it
    // is.
    if (!(HeightMM >= kSmall) || !std::isfinite(HeightMM))
    {
        YJointMM = 0.0;
        return true;
    }
    const double before = OffsetYPuntoRaccordoPerc;
    const double lo = YLowerMM / HeightMM, hi = YUpperMM / HeightMM;
    // A fraction that is not a number takes the lower limit.
    const double perc = Limit(before, lo, hi, lo);
    OffsetYPuntoRaccordoPerc = perc;
    YJointMM = HeightMM * perc;
    const bool unchanged = std::fabs(perc - before) <= kSmall;
    if (TipoOrdinata != 0 && !unchanged)
        project.PostFormerMessage(64139, index, this);
    return unchanged;
}

// The kernel test runs only for a rounded former with a custom corner curve, mode 2; for others
// the result is the HasError left by earlier checks.
bool COrdinata::CheckSelfIntersection(CProgetto& project, int index)
{
    if (TipoOrdinata == 0 && (TipoRound0 == 2 || TipoRound1 == 2))
    {
        HasError = IsShapeValid() ? 0 : 1;
        if (HasError)
            project.PostFormerMessage(64434, index, this);
    }
    return !HasError;
}

bool COrdinata::IsShapeValid() const
{
    if (Shape.type != CAD_OBJ_POLYLINE && Shape.type != CAD_OBJ_SMART_SHAPE)
        return true;
    if (!Shape.curve)
        return false;
    GeoList* list = GeoListNew();
    if (!list)
        return false;
    const int crossings = GeoCurveSelfIntersect(Shape.curve.get(), list);
    GeoIntersectionListFree(list);
    // A single reported crossing is still accepted; two or more make the shape invalid.
    return crossings < 2;
}

// Kind 0 everywhere also turns on the radius and slant messages of the checks above, which stay
// silent for interpolated values.
void COrdinata::MakeControlFormer()
{
    for (int& k : TipoInterpRaggio)
        k = 0;
    InterpSlantAngle = 0;
    TipoInterpOffsetYPuntoRaccordo = 0;
}

// Takes over how values are interpolated, not the values themselves; a null source changes
// nothing.
void COrdinata::CopyInterpolationKinds(const COrdinata* other)
{
    if (!other)
        return;
    for (int k = 0; k < 4; ++k)
        TipoInterpRaggio[k] = other->TipoInterpRaggio[k];
    TipoInterpOffsetYPuntoRaccordo = other->TipoInterpOffsetYPuntoRaccordo;
    InterpSlantAngle = other->InterpSlantAngle;
}
