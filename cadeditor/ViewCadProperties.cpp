/*
 * Opens the modal object properties panel on the current drawing, redraws the view through a
 * callback, and returns whether objects were modified.
 */
#include "cadeditor/DialObjectProperties.h"
#include "cadeditor/ViewCad.h"
#include "drawing/CadDrawing.h"

BOOL CViewCad::RunPropertiesPanel()
{
    CCadDrawing* d = GetDrawing();
    if (!d)
        return FALSE;
    CDialObjectProperties panel(d, FALSE, this);
    panel.SetViewRedraw(
        [this]
        {
            Redraw(false);
            repaint();
        });
    panel.DoModal();
    return panel.ObjectsModified();
}
