#pragma once
// The font name combos: the system's font families, scalable ones with the TrueType image
// (image 0), bitmap ones without; a wanted name the system lacks is added and selected.
#include "platform/afx/String.h"

class CComboBoxSuper;

void FillFontFamilyCombo(CComboBoxSuper* combo, const CString& selected);
