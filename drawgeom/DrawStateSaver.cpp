#include "drawgeom/DrawStateSaver.h"

#include "drawgeom/CadDC.h"

CDrawStateSaver::CDrawStateSaver(CCadDC* dc, unsigned parts) : m_dc(dc), m_parts(dc ? parts : 0)
{
    if (!m_dc)
        return;
    if (m_parts & kPen)
    {
        m_penStyle = dc->penStyle;
        m_penWidth = dc->penWidth;
        m_penColor = dc->penColor;
    }
    if (m_parts & kBrush)
    {
        m_brushSelected = dc->brushSelected;
        m_brush1 = dc->brush1Color;
        m_brush2 = dc->brush2Color;
    }
    if ((m_parts & kClip) && dc->target)
    {
        m_clipTarget = dc->target;
        m_clipState = dc->target->SaveState();
    }
    if (m_parts & kForcedColor)
        m_forcedColor = dc->forcedColor;
    if (m_parts & kForcedWidth)
        m_forcedWidth = dc->forcedWidth;
    if (m_parts & kPreviewMode)
        m_previewMode = dc->previewMode;
    if (m_parts & kOverride)
    {
        m_overrideByLayer = dc->overrideByLayer;
        m_overrideRgb = dc->overrideRgb;
    }
    if (m_parts & kBlock)
    {
        m_blockColor = dc->blockColor;
        m_blockLinetype = dc->blockLinetype;
        m_blockLineWeight = dc->blockLineWeight;
        m_blockLayer = dc->blockLayer;
        m_insideBlock = dc->insideBlock;
    }
    if (m_parts & kTables)
    {
        m_symbols = dc->symbols;
        m_colorTable = dc->colorTable;
        m_lineWeights = dc->lineWeights;
        m_linetypes = dc->linetypes;
        m_hatches = dc->hatches;
        m_layers = dc->layers;
        m_reservedFactor = dc->reservedFactor;
        m_unitFactor = dc->unitFactor;
        m_drawingScale = dc->drawingScale;
        m_xrefDepth = dc->xrefDepth;
    }
    if (m_parts & kMapping)
    {
        m_mapping = dc->mapping;
        m_clipRect = dc->clipRect;
    }
    if (m_parts & kTarget)
        m_target = dc->target;
    if (m_parts & kPrintArea)
        m_showPrintArea = dc->showPrintArea;
    if (m_parts & kCollector)
        m_collector = dc->collector;
    if ((m_parts & kBackground) && dc->target)
    {
        m_bkMode = dc->target->GetBkMode();
        m_bkColor = dc->target->GetBkColor();
    }
    else
        m_parts &= ~static_cast<unsigned>(kBackground);
    if (m_parts & kTextTransform)
        m_textTransform = dc->textTransform;
}

CDrawStateSaver::~CDrawStateSaver()
{
    Restore();
}

CDrawStateSaver::CDrawStateSaver(CCadDC* dc, AdoptedClip clip) : m_dc(dc), m_parts(0)
{
    if (m_dc && m_dc->target && clip.state)
    {
        m_parts = kClip;
        m_clipTarget = m_dc->target;
        m_clipState = clip.state;
    }
}

int CDrawStateSaver::ReleaseClip()
{
    const int state = m_clipState;
    m_clipState = 0;
    m_parts &= ~static_cast<unsigned>(kClip);
    return state;
}

void CDrawStateSaver::Restore()
{
    CCadDC* dc = m_dc;
    const unsigned parts = m_parts;
    m_dc = nullptr;
    m_parts = 0;
    if (!dc)
        return;
    // The target first: the sink's own state and the pen go back on the right one.
    if (parts & kTarget)
    {
        dc->target = m_target;
        dc->ForgetTools();
    }
    if ((parts & kClip) && m_clipTarget && m_clipState)
    {
        m_clipTarget->RestoreState(m_clipState);
        dc->ForgetTools();
    }
    if (parts & kBackground)
    {
        dc->target->SetBkMode(m_bkMode);
        dc->target->SetBkColor(m_bkColor);
    }
    if (parts & kMapping)
    {
        dc->mapping = m_mapping;
        dc->clipRect = m_clipRect;
    }
    if (parts & kTables)
    {
        dc->symbols = m_symbols;
        dc->colorTable = m_colorTable;
        dc->lineWeights = m_lineWeights;
        dc->linetypes = m_linetypes;
        dc->hatches = m_hatches;
        dc->layers = m_layers;
        dc->reservedFactor = m_reservedFactor;
        dc->unitFactor = m_unitFactor;
        dc->drawingScale = m_drawingScale;
        dc->xrefDepth = m_xrefDepth;
    }
    if (parts & kBlock)
    {
        dc->insideBlock = m_insideBlock;
        dc->blockColor = m_blockColor;
        dc->blockLinetype = m_blockLinetype;
        dc->blockLineWeight = m_blockLineWeight;
        dc->blockLayer = m_blockLayer;
    }
    if (parts & kOverride)
    {
        dc->overrideByLayer = m_overrideByLayer;
        dc->overrideRgb = m_overrideRgb;
    }
    if (parts & kPrintArea)
        dc->showPrintArea = m_showPrintArea;
    if (parts & kCollector)
        dc->collector = m_collector;
    if (parts & kTextTransform)
        dc->textTransform = m_textTransform;
    if (parts & kForcedColor)
        dc->forcedColor = m_forcedColor;
    if (parts & kForcedWidth)
        dc->forcedWidth = m_forcedWidth;
    if (parts & kPreviewMode)
        dc->previewMode = m_previewMode;
    // The tools last: the pen is selected with the forcing switches put back.
    if (parts & kPen)
    {
        if (m_penColor == static_cast<COLORREF>(-1))
            dc->ForgetPen();
        else
            dc->SelectPen(m_penStyle, m_penWidth, m_penColor);
    }
    if (parts & kBrush)
    {
        if (m_brushSelected == 1)
            dc->SelectBrush(m_brush1);
        else if (m_brushSelected == 2)
            dc->SelectBrush2(m_brush2);
    }
}
