/*
 * Copies palette entries out, clipped at the palette's end; a start beyond it yields 0.
 */
#include "platform/gdi/Palette.h"

UINT CPalette::GetPaletteEntries(UINT first, UINT count, PALETTEENTRY* out) const
{
    UINT n = 0;
    for (UINT i = first; i < m_entries.size() && n < count; ++i)
        out[n++] = m_entries[i];
    return n;
}
