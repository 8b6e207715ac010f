// The view body: the object-snap search of the timer ticks.
#include "cadeditor/DrawingView.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/SnapCandidateList.h"
#include "drawing/GVKCurves.h"

#include <algorithm>
#include <cmath>

// Does nothing without a drawing. onFound runs only when the search reports a hit, and it runs
// before the repaint test at the end.
void CDrawingView::SearchSnapTick(CGVKCurves* c, const VERTEX& reference, CCadObject* working, BOOL deferred,
                                  bool ctrl, const std::function<void()>& onFound)
{
    if (!c)
        return;
    CSnapCandidateList* list = c->GetSnapCandidates();
    const int mask = m_nSnapKindsWorking;
    if (!m_bPointRequested || mask == 0)
    {
        // The early return leaves the changed flag set here without repainting. An already empty
        // list is left alone, so idle ticks raise no change.
        if (list->GetSize() > 0)
        {
            list->RemoveAll();
            list->SetChanged(1);
        }
        return;
    }
    if (m_snap.m_bObjectSnap && m_bCursorValid)
    {
        // Turning pixels into a drawing length keeps the catch distance on screen the same at any
        // zoom.
        double aperture = std::fabs(m_mapping.PixelsToLength(g_Opzioni.m_iAperturSizePixel));
        if (ctrl && (mask & 0x100))
            aperture *= std::max(1, g_Opzioni.m_iMagnifyFactor);
        double x = 0, y = 0;
        ClientToWorld(m_cursor.x(), m_cursor.y(), &x, &y);
        if (c->SearchSnapCandidates(x, y, aperture, mask, reference.x, reference.y, working, deferred,
                                    &m_snap) &&
            onFound)
            onFound();
    }
    // Clearing the flag before the repaint keeps a change made while painting for the next tick.
    if (list->GetChanged())
    {
        list->SetChanged(0);
        RepaintNow();
    }
}
