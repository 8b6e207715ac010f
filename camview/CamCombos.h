#pragma once
// The colour and layer combos of the CAM format toolbar (33743, 33750): the frame makes them
// once for all CAM views; the active view fills them, keeps them in step with the selection
// and applies a choice to the selected objects as one undo step.
#include "platform/afx/AfxTypes.h"

#include <functional>

class CCadLayer;
class CComboBoxLayerCam;
class CComboBoxSuper;
class CViewCam;
class QWidget;

inline constexpr UINT ID_CAM_COLOR_COMBO = 33743;
inline constexpr UINT ID_CAM_LAYER_COMBO = 33750;

// The combos the frame made; null ones do nothing.
struct CCamFormatCombos
{
    CComboBoxLayerCam* layer = nullptr;
    CComboBoxSuper* color = nullptr;
};
CCamFormatCombos& CamFormatCombos();

// Makes the two combos (children of the toolbar), puts them in CamFormatCombos() and sends
// their choices to the view the function names (null: nowhere).
void CreateCamFormatCombos(QWidget* toolbar, std::function<CViewCam*()> activeView);

void AggiornaComboColore(CViewCam* view);
// -99 selects nothing, -1 item 0, -2 item 1, else the first item of that value.
void SelectColorInCombo(int colour);
void AggiornaComboLayer(CViewCam* view);
void SelectLayerInCombo(int layer);
// Unless keep: the selection's common layer and colour (-99 where they differ); with no
// selection the current ones.
void UpdateCombosFromSelection(CViewCam* view, BOOL keep);
void OnColorComboSelEndOk(CViewCam* view);
void OnLayerComboSelEndOk(CViewCam* view);
void OnComboCloseUp(CViewCam* view);
void EditLayerColor(CViewCam* view, int layer);
CCadLayer* GetCurrentLayer(CViewCam* view);
// Objects left out because their layer is locked or missing.
void ReportLayerAddOff(CViewCam* view, int tried, int skipped);
