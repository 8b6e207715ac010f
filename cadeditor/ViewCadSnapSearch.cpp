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
    CGVKCurves* c = SnapContainer();
    if (!c)
        return;
    CSnapCandidateList* list = c->GetSnapCandidates();
    const int mask = m_nSnapKindsWorking;
    if (!m_bPointRequested || mask == 0)
    {
        if (list->GetSize() > 0)
        {
            list->RemoveAll();
            list->SetChanged(1);
        }
        return;
    }
    try
    {
        if (m_snap.m_bObjectSnap && m_bCursorValid)
        {
            const CCadViewHooks& hooks = CadViewHooks();
            const bool ctrl = hooks.ctrlDown && hooks.ctrlDown();
            double aperture = std::fabs(m_mapping.PixelsToLength(g_Opzioni.m_iAperturSizePixel));
            if (ctrl && (mask & 0x100))
                aperture *= std::max(1, g_Opzioni.m_iMagnifyFactor);
            double x = 0, y = 0;
            ClientToWorld(m_cursor.x(), m_cursor.y(), &x, &y);
            // An open outline being drawn takes part in the search.
            CCadObject* working = m_pCurvaDin1 && m_pCurvaDin1->curve &&
                                          m_pCurvaDin1->GetType() == CAD_OBJ_POLYLINE &&
                                          !m_pCurvaDin1->IsClosed()
                                      ? m_pCurvaDin1.get()
                                      : nullptr;
            if (c->SearchSnapCandidates(x, y, aperture, mask, m_ptReference.x, m_ptReference.y, working,
                                        IsSelfSnapStep(), &m_snap))
            {
                ReplayMouseMove();
            }
        }
        if (list->GetChanged())
        {
            list->SetChanged(0);
            RepaintNow();
        }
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
