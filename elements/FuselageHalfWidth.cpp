/*
 * Estimates the fuselage half width at a wing root from the formers over the chord, or from the
 * nearest one when none stands there.
 */
#include "elements/FuselageHalfWidth.h"

#include "project/Ordinata.h"
#include "project/Progetto.h"

#include <cmath>

double GetFuselageHalfWidth(const CProgetto& project, double noseX, double chord)
{
    const double a = noseX, b = noseX + chord;
    double sum = 0;
    int n = 0;
    for (int i = 0; i < project.Formers.GetSize(); ++i)
    {
        const COrdinata* f = project.Formers.GetAt(i);
        // The small tolerance keeps a former standing exactly on either end of the chord in the
        // mean, despite rounding.
        if (f->PosMM > a - 1e-7 && f->PosMM < b + 1e-7)
        {
            sum += f->HalfWidthMM;
            ++n;
        }
    }
    if (n > 0)
        return sum / n;
    double best = 1e30, width = 0;
    for (int i = 0; i < project.Formers.GetSize(); ++i)
    {
        const COrdinata* f = project.Formers.GetAt(i);
        const double d = std::fabs(f->PosMM - (a + b) / 2);
        if (d < best)
        {
            best = d;
            width = f->HalfWidthMM;
        }
    }
    return width;
}
