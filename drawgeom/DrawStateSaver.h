#pragma once
// CDrawStateSaver: keeps the parts of a render context's state that a piece of drawing
// changes and puts them back when it goes, on every way out. The parts are a mask of
// CDrawStateSaver::Part; each is put back as the context itself would set it.
#include "platform/afx/AfxTypes.h"

#include <cstddef>
#include <type_traits>

class CCadDC;
class CDrawSink;

class CDrawStateSaver
{
public:
    enum Part : unsigned
    {
        // The pen; an unknown pen stays unknown.
        kPen = 1u << 0,
        // The brush the context had selected.
        kBrush = 1u << 1,
        // The target's clip, transform and tools (its saved state); the context's caches of
        // pen, brush and font are dropped after, as the target's tools come back with it.
        kClip = 1u << 2,
        kForcedColor = 1u << 3,
        kForcedWidth = 1u << 4,
        kPreviewMode = 1u << 5,
        // overrideByLayer and overrideRgb.
        kOverride = 1u << 6,
        // The ByBlock colour, linetype, lineweight and layer, and insideBlock.
        kBlock = 1u << 7,
        // Symbols, colours, lineweights, linetypes, hatches, layers, the three unit factors
        // and the reference depth.
        kTables = 1u << 8,
        // The view mapping and the clip rectangle.
        kMapping = 1u << 9,
        // The target; the caches are dropped on the way back, they belong to the other one.
        kTarget = 1u << 10,
        kPrintArea = 1u << 11,
        kCollector = 1u << 12,
        // The target's background mode and colour.
        kBackground = 1u << 13,
        kTextTransform = 1u << 14,
    };

    // A target state saved before, handed to a saver that puts it back.
    struct AdoptedClip
    {
        int state;
    };

    // Nothing is kept for a null context.
    CDrawStateSaver(CCadDC* dc, unsigned parts);
    // Puts back the adopted target state (0: none), as kClip does.
    CDrawStateSaver(CCadDC* dc, AdoptedClip clip);
    ~CDrawStateSaver();
    CDrawStateSaver(const CDrawStateSaver&) = delete;
    CDrawStateSaver& operator=(const CDrawStateSaver&) = delete;

    // Hands the saved target state over (0 without one); it is no longer put back here.
    int ReleaseClip();
    // Puts everything back now; the saver then does nothing more.
    void Restore();

private:
    // One kept field of the context: where it is and its bytes.
    struct Slot
    {
        void* field;
        unsigned char bytes[8];
        unsigned char size;
    };
    static constexpr int kMaxSlots = 32;

    template <class... T> void Keep(T&... fields)
    {
        static_assert(((std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(Slot::bytes)) && ...));
        (KeepOne(&fields, sizeof fields), ...);
    }
    void KeepOne(void* field, std::size_t size);

    CCadDC* m_dc;
    unsigned m_parts;
    Slot m_slots[kMaxSlots];
    int m_slotCount = 0;

    int m_penStyle = 0;
    int m_penWidth = 0;
    COLORREF m_penColor = 0;
    int m_brushSelected = 0;
    COLORREF m_brush1 = 0;
    COLORREF m_brush2 = 0;
    CDrawSink* m_clipTarget = nullptr;
    int m_clipState = 0;
    int m_bkMode = 0;
    COLORREF m_bkColor = 0;
};
