#pragma once
// The layer pickers of the CAD and CAM toolbars: the items are the layers of the bound
// view's drawing with their icon strips, and a click on an icon of the shown item switches
// that layer state in the drawing at once.
#include "controls/ComboBoxSuper.h"

#include "controls/LayerIcons.h"
#include "drawing/CadLayers.h"

// What a picker asks of the view that filled it. The CAD view (CViewCad) and the CAM view
// (CViewCam) implement it over their own operations.
class ILayerPickerView
{
public:
    virtual ~ILayerPickerView() = default;
    // The layer table of the view's drawing.
    virtual CCadLayers* GetLayers() = 0;
    // Paints a layer colour box from the drawing's palette.
    virtual CLayerColorPainter GetLayerColorPainter() = 0;
    // ChooseLayerColor: the user picks the layer's colour.
    virtual void ChooseLayerColor(int layer) = 0;
    // UpdateColorCombo (CAD) / AggiornaComboLinetype (CAM): the toolbar combo that shows
    // layer colours.
    virtual void UpdateColorCombo() = 0;
    virtual void UpdatePropertyCombos(BOOL all) = 0;
    // UpdateLayerCombo (CAD) / AggiornaComboLayer (CAM): refills the picker.
    virtual void UpdateLayerCombo() = 0;
    // The container's DeselectHidden: selected objects on layers no longer shown.
    virtual void DeselectHidden() = 0;
    virtual void IncrementModified() = 0;
    // Redraws this view only.
    virtual void Ridisegna() = 0;
};

class CComboBoxLayerBase : public CComboBoxSuper
{
    Q_OBJECT
public:
    void SetView(ILayerPickerView* view) { m_pView = view; }
    ILayerPickerView* GetView() const { return m_pView; }
    // Selects the first item whose value is the current layer of the view's table.
    void SelectCurrentLayer();

    // Width of one icon cell and of the whole strip.
    static constexpr int kCell = 20;
    static constexpr int kStrip = 160;

protected:
    explicit CComboBoxLayerBase(QWidget* parent);
    void mousePressEvent(QMouseEvent* event) override;
    // True when the click at x was used on the shown item.
    bool ClickIcon(int x);

    ILayerPickerView* m_pView = nullptr;
};

class CComboBoxLayer : public CComboBoxLayerBase
{
    Q_OBJECT
public:
    explicit CComboBoxLayer(QWidget* parent = nullptr) : CComboBoxLayerBase(parent) {}
};

class CComboBoxLayerCam : public CComboBoxLayerBase
{
    Q_OBJECT
public:
    explicit CComboBoxLayerCam(QWidget* parent = nullptr) : CComboBoxLayerBase(parent) {}
};
