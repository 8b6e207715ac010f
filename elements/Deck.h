#pragma once
// CDeck: a horizontal deck, a plate running along the fuselage between two formers,
// possibly inclined fore and aft: what the formers' deck stage reads of it.
#include "core/VertexList.h"

#include <cmath>

class CDeck
{
public:
    virtual ~CDeck() = default;

    // The deck's level at the abscissa x: y0 + tan(Angolo) (x - x0).
    double LevelAt(double x) const { return StartPoint.y + std::tan(Angolo) * (x - StartPoint.x); }

    // How a crossing with a former is resolved, 0 .. 7 as for the angled formers.
    int TipoSplit = 0;
    // Inclination, radians.
    double Angolo = 0.0;
    // The slot leaves out the allowance for the inclination.
    int SmallSplit = 0;
    double SpessoreMM = 3.0;
    // (x0, y0) and the end in the side view.
    VERTEX StartPoint;
    VERTEX EndPoint;
};
