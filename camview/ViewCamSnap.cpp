// The CAM view: the object-snap search of every timer tick on the view body's search.
#include "camview/ViewCam.h"
#include "core/CrashReport.h"
#include "drawing/CadObject.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"

#include <QGuiApplication>
#include <QMouseEvent>

void CViewCam::SearchForOSnap()
{
    try
    {
        CCamDrawing* d = GetDrawing();
        CCadObject* rubber = m_pRubberBand && m_pRubberBand->curve ? m_pRubberBand.get() : nullptr;
        SearchSnapTick(d ? d->GetCurves() : nullptr, m_ptLast, rubber, FALSE, SelectCtrlHeld(),
                       [this] { SimulateMouseMove(); });
        if (m_pBlinking)
            m_pBlinking->Clear(TRUE, FALSE);
    }
    catch (const std::exception& e)
    {
        // The search runs again at the next tick.
        ReportException("CViewCam::SearchForOSnap", e);
    }
}

void CViewCam::TimerSnapSearch()
{
    SearchForOSnap();
}
