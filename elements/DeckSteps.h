#pragma once
// What the deck steps share: the length tolerance and the regions' colour.
class CGVKCurves;
class CProgetto;

inline constexpr double kDeckTol = 0.02;
// Fill colour (and transparency 0 when asked) on every region.
void SetDeckColour(CGVKCurves* c, int colour, bool transparency);
// Empties the preview layer's objects (12 vertical, 13 horizontal decks).
void EmptyDeckLayer(CProgetto& project, int layer);
