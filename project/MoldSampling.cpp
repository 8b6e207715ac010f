// A former's outline halves sampled for the mold.
#include "project/Ordinata.h"

BOOL COrdinata::SampleUpperOutline(int)
{
    return FALSE;
}

BOOL COrdinata::SampleLowerOutline(int)
{
    return FALSE;
}
