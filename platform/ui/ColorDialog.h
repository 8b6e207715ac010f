#pragma once
// The colour chooser goes through this one function, so that a test can answer it.
#include "platform/afx/AfxTypes.h"

#include <functional>

// Opens the colour dialog fully expanded at the colour; true with the chosen colour on
// OK, false on Cancel (colour unchanged).
bool AfxChooseColor(COLORREF* color);

// Replaces the dialog (for tests); an empty function restores the real one.
using ColorChooserHandler = std::function<bool(COLORREF* color)>;
void SetColorChooserHandler(ColorChooserHandler handler);
