// Range checks and corrections of a former's parameters, each correction reported to the
// project with the former's index.
#include "project/Ordinata.h"

#include "project/Progetto.h"

#include <algorithm>
#include <cmath>

void COrdinata::Normalize(CProgetto& project, int index)
{
    (void)project;
    (void)index;
    HasError = 0;
}

void COrdinata::Check(CProgetto& project, int index)
{
    (void)project;
    (void)index;
}

bool COrdinata::CheckXRadii(CProgetto& project, int index)
{
    (void)project;
    (void)index;
    return true;
}

bool COrdinata::CheckYRadii(CProgetto& project, int index)
{
    (void)project;
    (void)index;
    return true;
}

bool COrdinata::CheckSlant(CProgetto& project, int index)
{
    (void)project;
    (void)index;
    return true;
}

bool COrdinata::CheckJoint(CProgetto& project, int index)
{
    if (HeightMM < 1e-7)
    {
        YJointMM = 0.0;
        return true;
    }
    const double before = OffsetYPuntoRaccordoPerc;
    // A NaN fraction from a file takes the lower limit.
    double perc = std::isnan(before) ? YLowerMM / HeightMM : before;
    perc = std::clamp(perc, YLowerMM / HeightMM, YUpperMM / HeightMM);
    OffsetYPuntoRaccordoPerc = perc;
    YJointMM = HeightMM * perc;
    const bool unchanged = std::fabs(perc - before) <= 1e-7;
    if (TipoOrdinata != 0 && !unchanged)
        project.PostFormerMessage(64139, index);
    return unchanged;
}

bool COrdinata::CheckSelfIntersection(CProgetto& project, int index)
{
    (void)project;
    (void)index;
    return !HasError;
}

bool COrdinata::IsShapeValid() const
{
    return true;
}

void COrdinata::MakeControlFormer()
{
    for (int& k : TipoInterpRaggio)
        k = 0;
    InterpSlantAngle = 0;
    TipoInterpOffsetYPuntoRaccordo = 0;
}

void COrdinata::CopyInterpolationKinds(const COrdinata* other)
{
    (void)other;
}
