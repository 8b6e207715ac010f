/*
 * Keeps copies of chosen parts of a drawing context and puts them back once, on Restore or at the
 * latest in the destructor. Plain fields are held as raw bytes in slots, while pen, brush, clip
 * and background go back through calls on the context or its target. Restoring follows a fixed
 * order: fields, clip, background, then tools, as the later steps work with the values put back by
 * the earlier ones. The context has to outlive the saver.
 */
#include "drawgeom/DrawStateSaver.h"

#include "drawgeom/CadDC.h"

#include <cassert>
#include <cstring>

// A null dc clears all the parts, which makes the saver do nothing.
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
        // The target is remembered with its state number, because the number has to go back to the
        // target that issued it even if the dc points elsewhere by then.
        m_clipTarget = dc->target;
        m_clipState = dc->target->SaveState();
    }
    // With no target there is no background to read, and dropping the bit keeps Restore from using
    // one.
    if (!dc->target)
        m_parts &= ~static_cast<unsigned>(kBackground);
    if (m_parts & kBackground)
    {
        m_bkMode = dc->target->GetBkMode();
        m_bkColor = dc->target->GetBkColor();
    }
    if (m_parts & kForcedColor)
        Keep(dc->forcedColor);
    if (m_parts & kForcedWidth)
        Keep(dc->forcedWidth);
    if (m_parts & kPreviewMode)
        Keep(dc->previewMode);
    if (m_parts & kOverride)
        Keep(dc->overrideByLayer, dc->overrideRgb);
    if (m_parts & kBlock)
        Keep(dc->blockColor, dc->blockLinetype, dc->blockLineWeight, dc->blockLayer, dc->insideBlock);
    if (m_parts & kTables)
        Keep(dc->symbols, dc->colorTable, dc->lineWeights, dc->linetypes, dc->hatches, dc->layers,
             dc->reservedFactor, dc->unitFactor, dc->drawingScale, dc->xrefDepth);
    if (m_parts & kMapping)
        Keep(dc->mapping, dc->clipRect);
    if (m_parts & kTarget)
        Keep(dc->target);
    if (m_parts & kPrintArea)
        Keep(dc->showPrintArea);
    if (m_parts & kCollector)
        Keep(dc->collector);
    if (m_parts & kTextTransform)
        Keep(dc->textTransform);
}

// Takes over a clip state that was saved elsewhere, so only its restoring is left to do. A state
// of 0 means there is none.
CDrawStateSaver::CDrawStateSaver(CCadDC* dc, AdoptedClip clip) : m_dc(dc), m_parts(0)
{
    if (m_dc && m_dc->target && clip.state)
    {
        m_parts = kClip;
        m_clipTarget = m_dc->target;
        m_clipState = clip.state;
    }
}

CDrawStateSaver::~CDrawStateSaver()
{
    Restore();
}

// Stores address and bytes, so a field must be plain data that can be copied with memcpy. Keeping
// more fields may need a larger kMaxSlots.
void CDrawStateSaver::KeepOne(void* field, std::size_t size)
{
    assert(m_slotCount < kMaxSlots && size <= sizeof(Slot::bytes));
    Slot& slot = m_slots[m_slotCount++];
    slot.field = field;
    slot.size = static_cast<unsigned char>(size);
    std::memcpy(slot.bytes, field, size);
}

// The caller takes over the state and the duty to restore it; Restore then leaves the clip alone.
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
    // The members are cleared before any work, so the destructor does nothing after an explicit
    // Restore.
    m_dc = nullptr;
    m_parts = 0;
    if (!dc)
        return;
    for (int i = m_slotCount; i-- > 0;)
        std::memcpy(m_slots[i].field, m_slots[i].bytes, m_slots[i].size);
    m_slotCount = 0;
    // The caches belonged to the other target.
    if (parts & kTarget)
        dc->ForgetTools();
    if ((parts & kClip) && m_clipTarget && m_clipState)
    {
        m_clipTarget->RestoreState(m_clipState);
        // The target's state has just been replaced, so the tools the dc remembers may no longer
        // match it.
        dc->ForgetTools();
    }
    if (parts & kBackground)
    {
        dc->target->SetBkMode(m_bkMode);
        dc->target->SetBkColor(m_bkColor);
    }
    // The tools last: the pen is selected with the forcing switches put back.
    if (parts & kPen)
    {
        // A colour of -1 stands for no known pen, so there is nothing to select again and the
        // cached pen is forgotten.
        if (m_penColor == static_cast<COLORREF>(-1))
            dc->ForgetPen();
        else
            dc->SelectPen(m_penStyle, m_penWidth, m_penColor);
    }
    if (parts & kBrush)
    {
        // The value tells which of the two brush colours was in use; with any other value no brush
        // is selected.
        if (m_brushSelected == 1)
            dc->SelectBrush(m_brush1);
        else if (m_brushSelected == 2)
            dc->SelectBrush2(m_brush2);
    }
}
