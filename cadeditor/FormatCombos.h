#pragma once
// The four property combos of the format toolbar: the frame that owns the toolbar puts
// them here when it makes them and routes their notifications to the active CAD view,
// which fills and answers them. Null entries are combos the frame has not made.
class CComboBoxLayer;
class CComboBoxSuper;

struct CCadFormatCombos
{
    CComboBoxLayer* layer = nullptr;
    CComboBoxSuper* color = nullptr;
    CComboBoxSuper* regionColor = nullptr;
    CComboBoxSuper* transparency = nullptr;
};
CCadFormatCombos& CadFormatCombos();

// What the CAD and CAM views' format combos share. kComboDiffers stands for a selection whose
// objects differ: no item is chosen then.
inline constexpr int kComboDiffers = -99;
// The chosen item's value, kComboDiffers without a chosen item or combo.
int ComboValue(CComboBoxSuper* combo);
// The item with the value, -1 when none.
int FindComboValue(CComboBoxSuper* combo, int value);
// The colour chosen in the colour combo without its signals: no item for kComboDiffers, the
// first two items for -1 and -2, else the item of that colour; nothing without the combo.
void ShowColorInCombo(CComboBoxSuper* combo, int colour);
