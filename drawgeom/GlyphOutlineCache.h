#pragma once
// The outlines of single glyphs for exploding texts. Loading an outline hints it anew each
// time, so every glyph is loaded once per face, weight, slant, height and character and its
// contours are replayed for every later use.
#include "platform/gdi/GdiTypes.h"

class CDC;
class CGVKCurves;

// The glyph outlines of one character, in font units, as closed polylines added to out;
// nothing for a character the font lacks.
void LoadGlyphOutlines(CGVKCurves* out, unsigned code, CDC* dc, const LOGFONT* font);
// Forgets every loaded outline.
void ClearGlyphOutlineCache();
