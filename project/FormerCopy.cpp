// Copies of a former, its corners as control-point curves and their interpolation between
// key formers.
#include "project/Ordinata.h"

#include "project/Ordinate.h"
#include "project/Progetto.h"

COrdinata& COrdinata::operator=(const COrdinata& src)
{
    if (&src == this)
        return *this;
    CopyParametersFrom(src);
    Id = src.Id;
    return *this;
}

int COrdinata::MakeUpperControlPoints(int count)
{
    (void)count;
    return 0;
}

int COrdinata::MakeLowerControlPoints(int count)
{
    (void)count;
    return 0;
}

void COrdinata::BuildCornerShape(CCadObject& out) const
{
    (void)out;
}

void COrdinata::InterpolateControlPoints(COrdinate& list, COrdinata& before, COrdinata& after)
{
    InterpolateUpperControlPoints(list, before, after);
    InterpolateLowerControlPoints(list, before, after);
}

void COrdinata::InterpolateUpperControlPoints(COrdinate& list, COrdinata& before, COrdinata& after)
{
    (void)list;
    (void)before;
    (void)after;
}

void COrdinata::InterpolateLowerControlPoints(COrdinate& list, COrdinata& before, COrdinata& after)
{
    (void)list;
    (void)before;
    (void)after;
}

double COrdinata::GetInterpolationFraction(double posBefore, double posAfter) const
{
    const double d = posAfter - posBefore;
    return d < 1e-7 ? 0.5 : (PosPerc - posBefore) / d;
}
