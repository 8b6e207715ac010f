// The view body: the image of an object drawn over the drawing for the object picker.
#include "cadeditor/DrawingView.h"

#include "drawing/CadObject.h"

void CDrawingView::XorReplaceObject(CCadObject* obj, CCadObject* previous, BOOL clearPrevious,
                                    COLORREF colour, int)
{
    const bool any = (obj && obj->curve) || (previous && previous->curve) || m_pBlinking->curve;
    if (!any)
        return;
    // The selection windows draw in a colour that shows on the background.
    if (m_nStep == 2 || m_nStep == 194)
        colour = (m_crPaintBackground & 0xFFFFFF) < 0x808080 ? 255 : 0xFFFF00;
    // The previous image goes; the new one takes its place.
    m_pBlinking->Clear(TRUE, FALSE);
    if (clearPrevious)
    {
        if (previous)
            previous->Clear(TRUE, FALSE);
    }
    else if (obj && obj->curve)
    {
        m_pBlinking->Copy(*obj);
        m_crBlink = colour;
        if (previous)
            previous->Copy(*obj);
    }
    // Drawn at once, also while the view's painting waits for a dialog.
    const BOOL suspended = m_bPaintSuspended;
    m_bPaintSuspended = FALSE;
    if (viewport()->isVisible())
        viewport()->repaint();
    else
        viewport()->update();
    m_bPaintSuspended = suspended;
}
