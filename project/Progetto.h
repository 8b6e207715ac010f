#pragma once
// CProgetto: a fuselage project: its sizes, its rendered outlines and its former lists.
#include "drawing/GVKCurves.h"
#include "project/OrdinataAngled.h"
#include "project/Ordinate.h"

class CProgetto
{
public:
    CProgetto();
    virtual ~CProgetto() = default;
    CProgetto(const CProgetto&) = delete;
    CProgetto& operator=(const CProgetto&) = delete;

    double LunghezzaMM = 1000.0;

    // Rendered curves of the outline layers.
    CGVKCurves SideUpperCurves;
    CGVKCurves SideLowerCurves;
    CGVKCurves TopRightCurves;
    CGVKCurves TopLeftCurves;

    COrdinate Formers;
    COrdinateAngled FormersAngled;
    // Densified working copy of the formers; no owner of its own.
    COrdinate DenseFormers;
};
