#pragma once
// The default side and top outlines of a 1000 mm fuselage, rendered, for the benchmarks of
// the project model; messages are answered at once.
#include "core/GeosContext.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "platform/ui/MessageBox.h"
#include "project/Progetto.h"

#include <cstdlib>
#include <memory>

inline void SetDefaultOutlines(CProgetto& p)
{
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    if (!InstallGeosContext())
        std::abort();
    p.LunghezzaMM = 1000;
    p.OutlineDrawing = std::make_unique<CCadDrawing>();
    auto c = std::make_unique<CGVKCurves>();
    for (const char* n : {"SIDE_UPPER", "SIDE_LOWER", "TOP_RIGHT", "TOP_LEFT", "FORMERS", "CONTROL_LINES"})
        c->GetLayers()->Add(CCadLayer(n), FALSE);
    if (!c->CreateDefaultSideOutlines() || !c->CreateDefaultTopOutlines())
        std::abort();
    p.OutlineDrawing->SetCurves("", std::move(c));
    if (!p.CreaCurveRenderedOutlines(false))
        std::abort();
}

// A project "Bench" on the default outlines with the given number of formers made (not yet
// built), at the working tolerance of the wizard.
inline std::unique_ptr<CProgetto> MakeBenchProject(int formers)
{
    g_Opzioni.m_dTollUnits = 0.02;
    auto p = std::make_unique<CProgetto>();
    p->ProjectName = "Bench";
    p->LoadedName = p->ProjectName;
    SetDefaultOutlines(*p);
    p->MeasureOutlines();
    p->Formers.CreateInitialFormers(formers, 50, 50, 0);
    return p;
}
