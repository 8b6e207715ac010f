// The CAD view: the incremental object-snap search on the timer ticks and the drawing of
// the candidates it keeps.
#include "cadeditor/CadSnapSeams.h"
#include "cadeditor/CadViewHooks.h"
#include "cadeditor/SnapBar.h"
#include "cadeditor/ViewCad.h"
#include "core/CrashReport.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/SnapCandidateList.h"
#include "drawgeom/OsMarkers.h"
#include "drawing/CadObjectKinds.h"

#include <algorithm>
#include <cmath>
#include <exception>

void CViewCad::SearchForOSnap()
{
    try
    {
        const CCadViewHooks& hooks = CadViewHooks();
        const bool ctrl = hooks.ctrlDown && hooks.ctrlDown();
        // An open outline being drawn takes part in the search.
        CCadObject* working = m_pCurvaDin1 && m_pCurvaDin1->curve &&
                                      m_pCurvaDin1->GetType() == CAD_OBJ_POLYLINE && !m_pCurvaDin1->IsClosed()
                                  ? m_pCurvaDin1.get()
                                  : nullptr;
        SearchSnapTick(SnapContainer(), m_ptReference, working, IsSelfSnapStep(), ctrl,
                       [this] { ReplayMouseMove(); });
    }
    catch (const std::exception& e)
    {
        // The search runs again at the next tick.
        ReportException("CViewCad::SearchForOSnap", e);
    }
}

int SnapMarkerHalfSide(int size)
{
    // The Size option is the marker's side; too small a marker cannot be seen.
    return std::max(3, size / 2);
}

void InstallCadSnapSeams()
{
    CCadViewSeams& s = CadViewSeams();
    s.selectPolygon = [](CViewCad* view, const CVertexList&, bool) { view->SelezionaPoligonale(); };
    s.searchForOSnap = [](CViewCad* view) { view->SearchForOSnap(); };
    s.refreshSnapBar = [](CViewCad* view)
    {
        if (auto* bar = dynamic_cast<CSnapBar*>(view->m_pSnapBar))
            bar->Refresh(0);
    };
    s.drawSnapCandidates = [](CViewCad* view, CDrawSink* sink, const CViewMapping& mapping)
    {
        CGVKCurves* c = view->SnapContainer();
        if (!c)
            return;
        const COpzioni& o = g_Opzioni;
        const CSnapCandidateList* list = c->GetSnapCandidates();
        for (int i = 0; i < list->GetSize(); ++i)
            OsMarkers().DrawSnapMarker(sink, &mapping, list->GetAt(i),
                                       SnapMarkerHalfSide(o.m_iSnapmarkerSizePixel), o.m_crCadRGBOSnaps);
    };
}
