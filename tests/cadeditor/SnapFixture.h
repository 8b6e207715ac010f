#pragma once
// A shown CAD view whose mapping is one pixel per drawing unit (y up), a point step
// running, the base point at the origin, and the cursor moves recorded.
#include "CadEditorTestSupport.h"
#include "cadeditor/CadSnapSeams.h"
#include "cadeditor/SmartElementList.h"
#include "core/SnapCandidateList.h"

#include <QApplication>

#include <cmath>
#include <vector>

inline VERTEX Pt(double x, double y)
{
    VERTEX v{};
    v.x = x;
    v.y = y;
    v.flag = 1;
    return v;
}

class SnapFixture : public CadEditorTest
{
protected:
    SnapFixture()
    {
        g_Opzioni.m_iPickBoxSizePixel = 4;
        g_Opzioni.m_iGripSizePixel = 4;
        g_Opzioni.m_iAutosnapmarkerSizePixel = 10;
        g_Opzioni.m_iAperturSizePixel = 10;
        g_Opzioni.m_iMagnifyFactor = 1;
        g_Opzioni.m_dGridSizeX = g_Opzioni.m_dGridSizeY = 10;
        g_Opzioni.m_dGridOffsetX = g_Opzioni.m_dGridOffsetY = g_Opzioni.m_dGridAngle = 0;
        g_Opzioni.m_dPolarSnapOffset = 0;
        g_Opzioni.m_dPolarSnapStep = 0.7853981633974483;
        g_Opzioni.m_bPolarSnapRelative = 0;
        g_Opzioni.m_bPolarSnapUsaAltriAngoli = 0;
        g_Opzioni.m_PolarSnapAltriAngoli.RemoveAll();
        g_Opzioni.m_dRadialSnapSpace = 10;
        g_Opzioni.m_bVisualizzaTooltipSuCursore = 1;
        g_Opzioni.m_bVisualizzaLineediRiferimento = 1;
    }

    CViewCad* MakeView(std::unique_ptr<CDocCad> doc = nullptr)
    {
        frame = Show(doc ? std::move(doc) : DocumentWithLines({{0, 0, 100, 0}}));
        area->setActiveSubWindow(frame);
        QApplication::processEvents();
        view = frame->GetView();
        view->m_moveCursor = [this](CViewCad*, QPoint q) { moves.push_back(q); };
        view->m_bPendingRedraw = FALSE;
        view->m_bFastScrolling = FALSE;
        Pin();
        // A point step with the base point at the origin; every snap off.
        view->m_snap = CSnapSettings();
        view->m_snap.m_bObjectSnap = view->m_snap.m_bSmartPolarSnap = 0;
        view->m_bPointRequested = TRUE;
        view->m_nPointInput = 2;
        view->m_bPointAccepted = TRUE;
        view->m_ptReference = view->m_ptBase = Pt(0, 0);
        view->m_bCursorValid = FALSE;
        return view;
    }
    // One pixel per unit, y up, the world origin at the client pixel (300, 300).
    void Pin()
    {
        const CPoint s = view->GetScrollPosition();
        view->m_mapping.scaleX = 1;
        view->m_mapping.scaleY = -1;
        view->m_mapping.originX = -s.x - 300;
        view->m_mapping.originY = 300 + s.y;
    }
    QPoint PixelOf(double x, double y) const { return view->WorldToClient(x, y); }
    // SnapCursorPoint at the pixel of a world point.
    VERTEX SnapAt(double x, double y, BOOL keep = FALSE, int* drag = nullptr)
    {
        const QPoint q = PixelOf(x, y);
        CPoint pixel(q.x(), q.y());
        VERTEX p{};
        const int d = view->SnapCursorPoint(&p, &pixel, keep);
        if (drag)
            *drag = d;
        lastPixel = QPoint(pixel.x, pixel.y);
        return p;
    }
    CSnapCandidateList* Candidates() const { return view->GetDrawing()->GetCurves()->GetSnapCandidates(); }

    CChildFrameCad* frame = nullptr;
    CViewCad* view = nullptr;
    std::vector<QPoint> moves;
    QPoint lastPixel;
};

inline double Deg(double d)
{
    return d * 3.14159265358979323846 / 180;
}
