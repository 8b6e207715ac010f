#pragma once
// The outlines of single glyphs for exploding texts. Loading an outline hints it anew each
// time, so every glyph is loaded once per face, weight, slant, height and character and its
// contours and regions are reused for every later use.
#include "core/RectD.h"
#include "platform/gdi/GdiTypes.h"

#include <memory>
#include <vector>

class CCadObject;
class CDC;
class CGVKCurves;

// The glyph outlines of one character, in font units, as closed polylines added to out;
// nothing for a character the font lacks.
void LoadGlyphOutlines(CGVKCurves* out, unsigned code, CDC* dc, const LOGFONT* font);

// One glyph as filled regions in font units: every outer contour (largest first) with the
// inner contours it holds as holes; the extents of all its contours and the right edge of
// the outer ones.
struct CGlyphRegions
{
    std::vector<std::unique_ptr<CCadObject>> regions;
    CRectD outlineExtents;
    double contourRight = 0.0;
    ~CGlyphRegions();
};
std::shared_ptr<const CGlyphRegions> GlyphRegions(unsigned code, CDC* dc, const LOGFONT* font);

// Forgets every loaded outline and region.
void ClearGlyphOutlineCache();
