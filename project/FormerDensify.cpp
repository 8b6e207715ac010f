// Interpolated copies of formers inserted between the formers of a list and at its ends.
#include "project/Ordinate.h"

#include "project/Progetto.h"

void COrdinate::Densify(double step, int oddCount)
{
    (void)step;
    (void)oddCount;
}

void COrdinate::ExtendToEnds(double step)
{
    (void)step;
}
