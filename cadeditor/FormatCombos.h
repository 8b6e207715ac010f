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
