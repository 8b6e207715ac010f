#pragma once
// The default side and top outlines of a 1000 mm fuselage, rendered, for the benchmarks of
// the project model; messages are answered at once.
#include "core/GeosContext.h"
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
