#pragma once
// The common colour chooser goes through this one function, so that a test can answer it.
#include "platform/afx/AfxTypes.h"

#include <functional>

class QWidget;

// Fully open, any colour, starting from *colour; true with the chosen colour on OK, false
// on Cancel (colour unchanged). Without a parent the active window is the parent.
bool AfxChooseColor(QWidget* parent, COLORREF* colour);
inline bool AfxChooseColor(COLORREF* colour)
{
    return AfxChooseColor(nullptr, colour);
}

// Replaces the dialog (for tests); an empty function restores the real one.
using ColorChooserHandler = std::function<bool(COLORREF* colour)>;
void SetColorChooserHandler(ColorChooserHandler handler);
