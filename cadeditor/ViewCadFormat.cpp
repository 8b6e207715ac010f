// The CAD view: the layers dialog and the current colours.
#include "cadeditor/CadViewHooks.h"
#include "cadeditor/DialLayersManager.h"
#include "cadeditor/DialSelectColor.h"
#include "cadeditor/ViewCad.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/ColorDialog.h"

BOOL CViewCad::LayersDialog()
{
    CCadDrawing* drawing = GetDrawing();
    if (!drawing || !drawing->GetCurves())
        return FALSE;
    // The pickers of the list work on the drawing's own tables.
    m_dc.colorTable = &drawing->colorTable;
    m_dc.lineWeights = &drawing->lineWeights;
    CDialLayersManager dialog(this);
    dialog.m_pCurves = drawing->GetCurves();
    dialog.m_pDC = &m_dc;
    dialog.m_pCategories = &drawing->layerFilters;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    drawing->GetCurves()->RebuildDerivedObjects();
    // The toolbar's layer list shows the layers as the manager left them.
    UpdateLayerCombo();
    RefreshView(TRUE);
    return TRUE;
}

BOOL CViewCad::RasterColorDialog()
{
    CCadDrawing* drawing = GetDrawing();
    if (!drawing || !drawing->background.HasImage())
        return FALSE;
    BOOL chosen = FALSE;
    {
        CCursorDrawingPause pause;
        RepaintNow();
        COLORREF colour = static_cast<COLORREF>(drawing->background.fadeColor);
        if (AfxChooseColor(this, &colour))
        {
            drawing->background.fadeColor = static_cast<std::int32_t>(colour);
            drawing->background.Fade(colour);
            chosen = TRUE;
        }
    }
    if (chosen)
        Redraw(false);
    return chosen;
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
    UpdateColorCombo();
    RefreshView(TRUE);
    return TRUE;
}
