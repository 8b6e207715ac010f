#pragma once
// CPalette: a logical palette, the entries of a LOGPALETTE.
#include "platform/gdi/GdiTypes.h"

#include <vector>

class CPalette
{
public:
    CPalette(WORD version, std::vector<PALETTEENTRY> entries)
        : m_version(version), m_entries(std::move(entries))
    {
    }
    WORD GetVersion() const { return m_version; }
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    // Copies up to count entries from the first; returns how many were copied.
    UINT GetPaletteEntries(UINT first, UINT count, PALETTEENTRY* out) const;
    const std::vector<PALETTEENTRY>& Entries() const { return m_entries; }

private:
    WORD m_version;
    std::vector<PALETTEENTRY> m_entries;
};
