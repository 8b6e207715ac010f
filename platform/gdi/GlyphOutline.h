#pragma once
// Glyph outlines in the window system's native form: per contour a TTPOLYGONHEADER and
// its line and quadratic-spline records, coordinates 16.16 fixed point in pixels of the
// font's size with y up, after the caller's 2 x 2 matrix.
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiTypes.h"

// With GGO_NATIVE: the outline's size in bytes; with no buffer only the size is given.
// GDI_ERROR for a font that cannot be had, a character the font lacks or a buffer too
// small. With GGO_METRICS only the metrics are filled.
DWORD GetFontGlyphOutline(const CFont& font, UINT ch, UINT format, GLYPHMETRICS* metrics, DWORD size,
                          void* buffer, const MAT2* matrix);
