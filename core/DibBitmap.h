#pragma once
// Off-screen buffers: DIB sections with the program's default colour tables, and the
// back-buffer bitmap of the views and preview windows.
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Palette.h"

#include <memory>

// The fixed 256-colour table: the system's static colours, eighteen hue families and a
// grey ramp.
extern const PALETTEENTRY kDefaultPalette256[256];
// The 16-colour table of 4-bit sections.
extern const RGBQUAD kDefaultColors16[16];

// A bottom-up section: black and white for 1 bit, the fixed tables for 4 and 8 bits,
// 5-5-5 masks for 16 bits, 8-8-8 masks for 32 bits, no table otherwise. Null when the
// section cannot be made.
std::unique_ptr<CDibSection> CreateDIBSectionDefault(int width, int height, int bitsPerPixel);
// A logical palette (version 0x300) of the 256 default entries.
std::unique_ptr<CPalette> CreateDefaultPalette256();
// As CreateDIBSectionDefault, with the caller's 2 or 256 entries for 1 and 8 bits.
std::unique_ptr<CDibSection> CreateDIBSectionWithColors(int width, int height, int bitsPerPixel,
                                                        const RGBQUAD* colors);

class CDibBitmap : public CBitmap
{
public:
    // Replaces the held bitmap by a section of cx x cy at the context's depth.
    bool CreateForDC(CDC* dc, int cx, int cy);
};
