// The CAD view: the layers dialog and the current colours.
#include "cadeditor/DialSelectColor.h"
#include "cadeditor/ViewCad.h"
#include "drawing/CadDrawing.h"

BOOL CViewCad::LayersDialog()
{
    return FALSE;
}

BOOL CViewCad::SelectCurrentColor(int which)
{
    CCadDrawing* drawing = GetDrawing();
    CDialSelectColor dialog(drawing ? &drawing->colorTable : nullptr, this);
    // Colour 0 is the entity colour; 1 the region fill colour, kept in editorShort.
    const bool fill = which == 1;
    dialog.m_bShowByLayer = fill ? FALSE : TRUE;
    dialog.m_bShowByBlock = fill ? FALSE : TRUE;
    dialog.m_bFillColorMode = fill ? TRUE : FALSE;
    dialog.m_nInitialColor = fill ? m_dc.editorShort : m_dc.newColor;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    (fill ? m_dc.editorShort : m_dc.newColor) = static_cast<std::int16_t>(dialog.m_nResultColor);
    RefreshView(TRUE);
    return TRUE;
}
