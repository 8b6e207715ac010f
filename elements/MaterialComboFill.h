#pragma once
// What a material combo box shows: its entries (text and item data) and the one to select.
// The model fills it; controls/MaterialCombo puts it into a combo box.
#include "platform/afx/String.h"

#include <vector>

struct CMaterialComboEntry
{
    CString text;
    // A material Id; -1 stands for the category default.
    int data = -1;
};

struct CMaterialComboFill
{
    std::vector<CMaterialComboEntry> entries;
    // Index into entries, -1 for none.
    int selection = -1;

    void Clear()
    {
        entries.clear();
        selection = -1;
    }
};
