/*
 * Fills the layer and colour combos of the CAM toolbar and applies what the user picks in them.
 * One pair of combos serves whichever CAM view is active, so the functions take the view as an
 * argument and find the combos through CamFormatCombos. A pick first becomes the view's current
 * colour or the drawing's current layer, then ApplyToSelection gives it to the selected objects as
 * one undo step. If that changed objects, the former current value is put back. The combos are
 * then refreshed and the keyboard focus returns to the command pane.
 */
#include "camview/CamCombos.h"

#include "cadeditor/DialLayersManager.h"
#include "cadeditor/DialSelectColor.h"
#include "cadeditor/FormatCombos.h"
#include "cadeditor/ViewCam_EditPanel.h"
#include "camview/CamViewCommands.h"
#include "camview/ChildFrameCam.h"
#include "camview/DocCam.h"
#include "camview/ViewCam.h"
#include "controls/ComboBoxLayer.h"
#include "controls/ComboBoxSuper.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "drawing/UndoManager.h"
#include "platform/ui/StringTable.h"

#include <QPainter>
#include <QPixmap>

#include <functional>

namespace
{
CString Text(UINT id, const char* fallback)
{
    CString s = LoadResString(id);
    return s.IsEmpty() ? CString(fallback) : s;
}

// Null when the view, its drawing, its curves or its layers are missing. Callers use a non-null
// result as proof that view->GetDrawing() and its curves can be used without another test.
CCadLayers* LayersOf(CViewCam* view)
{
    CCamDrawing* d = view ? view->GetDrawing() : nullptr;
    return d && d->GetCurves() ? d->GetCurves()->GetLayers() : nullptr;
}

CViewCam_EditPanel* PaneOf(CViewCam* view)
{
    CChildFrameCam* frame = CamFrameOf(view);
    return frame ? frame->GetPane() : nullptr;
}

// The CAM view as the layer combo sees it; one per view, owned by the view.
class CCamLayerPicker : public QObject, public ILayerPickerView
{
public:
    // The view is the QObject parent, so Qt deletes the picker along with it.
    explicit CCamLayerPicker(CViewCam* view) : QObject(view), m_pView(view) { setObjectName(kName); }
    // Found by name: the class has no meta-object of its own, so a search by type would take
    // any child of the view.
    static constexpr const char* kName = "camLayerPicker";
    CCadLayers* GetLayers() override { return LayersOf(m_pView); }
    CLayerColorPainter GetLayerColorPainter() override
    {
        CCamDrawing* d = m_pView->GetDrawing();
        const CCadColorTable* table = d ? &d->colorTable : CurrentColorTable();
        // The painter holds a pointer to the colour table and not a copy, so it may be used only
        // while that table exists.
        return [table](QPainter& p, const QRect& box, int color)
        {
            QPixmap swatch;
            CDialSelectColor::MakeSwatchBitmap(*table, swatch, color, box.width(), box.height(), 3, TRUE);
            p.drawPixmap(box.topLeft(), swatch);
        };
    }
    void ChooseLayerColor(int layer) override { EditLayerColor(m_pView, layer); }
    void UpdateColorCombo() override { AggiornaComboColore(m_pView); }
    void UpdatePropertyCombos(BOOL all) override { UpdateCombosFromSelection(m_pView, all); }
    void UpdateLayerCombo() override { AggiornaComboLayer(m_pView); }
    void DeselectHidden() override
    {
        if (CCamDrawing* d = m_pView->GetDrawing(); d && d->GetCurves())
            d->GetCurves()->DeselectHidden();
    }
    void IncrementModified() override
    {
        if (CCamDrawing* d = m_pView->GetDrawing())
            d->IncrementModified();
    }
    void Ridisegna() override { m_pView->Ridisegna(); }

private:
    CViewCam* m_pView;
};

// Creates the picker on first use and finds it again afterwards. The cast relies on the name
// alone, so no other direct child of the view may carry it.
CCamLayerPicker* PickerOf(CViewCam* view)
{
    QObject* found = view->findChild<QObject*>(CCamLayerPicker::kName, Qt::FindDirectChildrenOnly);
    return found ? static_cast<CCamLayerPicker*>(found) : new CCamLayerPicker(view);
}

// The drawing's colour chooser on the view's current colour: the chosen one becomes current.
void ChooseColor(CViewCam* view)
{
    CCamDrawing* d = view->GetDrawing();
    CDialSelectColor dialog(&d->colorTable, view);
    dialog.m_nInitialColor = view->m_nCurrentColor;
    dialog.m_bShowByLayer = TRUE;
    dialog.m_bShowByBlock = TRUE;
    if (RunCamDialog(dialog) != IDOK)
        return;
    view->m_nCurrentColor = static_cast<std::int16_t>(dialog.m_nResultColor);
    d->IncrementModified();
    view->Ridisegna();
    AggiornaComboColore(view);
}

void OpenLayersManager(CViewCam* view)
{
    CCamDrawing* d = view->GetDrawing();
    // The dialog keeps a pointer to dc, so dc is declared before it and outlives it.
    CCadDC dc;
    dc.colorTable = &d->colorTable;
    dc.lineWeights = &d->lineWeights;
    CDialLayersManager dialog(view);
    dialog.m_pCurves = d->GetCurves();
    dialog.m_pDC = &dc;
    dialog.m_pCategories = &d->layerFilters;
    if (RunCamDialog(dialog) != IDOK)
        return;
    // Layers may have been hidden in the dialog, and objects on them must not stay selected for
    // the next edit.
    d->GetCurves()->DeselectHidden();
    d->IncrementModified();
    // The layer combo goes first because AggiornaComboColore reads its value for the ByLayer
    // colour.
    AggiornaComboLayer(view);
    AggiornaComboColore(view);
    d->GetCurves()->RebuildDerivedObjects();
    view->Ridisegna();
}

// One combo's value to every selected object in one undo step; the number changed.
int ApplyToSelection(CViewCam* view, int value, const std::function<int(const CCadObject&)>& get,
                     const std::function<void(CCadObject&, int)>& set,
                     const std::function<void(CUndoStep&, int id, int old)>& record,
                     const std::function<void(CUndoStep&)>& recordNew, const CString& message,
                     const CString& undoName)
{
    // With five objects selected, one already at the value and one on a locked layer, tried is 4,
    // skipped 1 and changed 3. Only changed is returned and put into the messages.
    CCamDrawing* d = view->GetDrawing();
    CGVKCurves* curves = d->GetCurves();
    CCadLayers* layers = curves->GetLayers();
    d->BeginUndo(6);
    CUndoStep* step = d->GetCurrentStep();
    recordNew(*step);
    d->Lock();
    int changed = 0, tried = 0, skipped = 0;
    for (CCadObject* o : *curves)
    {
        // UpdateCombosFromSelection passes over print areas in the same way, so the combos
        // describe the same objects that are changed here.
        if (!o->IsSelected() || o->type == CAD_OBJ_PRINT_AREA)
            continue;
        const int old = get(*o);
        if (old == value)
            continue;
        ++tried;
        // The name test has to come first, since GetAt is meant for a layer known to exist.
        // Objects on a locked or unnamed layer lose their selection and keep their value.
        if (!layers->IsNamedLayer(o->layer) || layers->GetAt(o->layer)->lock)
        {
            o->flags &= static_cast<BYTE>(~CADOBJ_SELECTED);
            ++skipped;
            continue;
        }
        // The old value goes into the step before set overwrites it; the new value is the same for
        // all and was stored once by recordNew.
        record(*step, o->id, old);
        step->AddId(o->id);
        set(*o, value);
        ++changed;
    }
    d->Unlock();
    if (skipped > 0)
        ReportLayerAddOff(view, tried, skipped);
    // With nothing changed the opened step is discarded, so no empty entry is left to undo.
    // Objects deselected above stay deselected.
    if (changed == 0)
    {
        d->ResetUndoStep();
        return 0;
    }
    CommitCamUndo(view, FormatString(message, changed), FormatString(undoName, changed));
    if (CDocCam* doc = view->GetDocument())
        doc->SetModifiedFlag(TRUE);
    // The running command ends: redraw, an empty command line.
    if (CViewCam_EditPanel* pane = PaneOf(view))
        pane->NewLine();
    view->Ridisegna();
    return changed;
}
} // namespace

CCamFormatCombos& CamFormatCombos()
{
    static CCamFormatCombos combos;
    return combos;
}

// activeView is kept in both connections and asked at each pick, so the pick goes to the view
// active at that moment. An empty function or a null view makes the pick do nothing here.
void CreateCamFormatCombos(QWidget* toolbar, std::function<CViewCam*()> activeView)
{
    auto* layer = new CComboBoxLayerCam(toolbar);
    layer->setObjectName(QString::number(ID_CAM_LAYER_COMBO));
    layer->setMinimumWidth(CComboBoxLayerBase::kStrip + 120);
    auto* colour = new CComboBoxSuper(toolbar);
    colour->setObjectName(QString::number(ID_CAM_COLOR_COMBO));
    colour->setMinimumWidth(140);
    CamFormatCombos().layer = layer;
    CamFormatCombos().color = colour;
    // Qt emits activated only for a choice by the user, so filling or selecting from code does not
    // start an edit.
    QObject::connect(layer, &QComboBox::activated, layer,
                     [activeView]
                     {
                         if (CViewCam* view = activeView ? activeView() : nullptr)
                         {
                             OnLayerComboSelEndOk(view);
                             OnComboCloseUp(view);
                         }
                     });
    QObject::connect(colour, &QComboBox::activated, colour,
                     [activeView]
                     {
                         if (CViewCam* view = activeView ? activeView() : nullptr)
                         {
                             OnColorComboSelEndOk(view);
                             OnComboCloseUp(view);
                         }
                     });
    // The shared pointers are cleared when the toolbar's combos go; the update functions test them
    // and return on null.
    QObject::connect(layer, &QObject::destroyed, [] { CamFormatCombos().layer = nullptr; });
    QObject::connect(colour, &QObject::destroyed, [] { CamFormatCombos().color = nullptr; });
}

void AggiornaComboColore(CViewCam* view)
{
    CComboBoxSuper* combo = CamFormatCombos().color;
    CCamDrawing* d = view ? view->GetDrawing() : nullptr;
    CCadLayers* layers = LayersOf(view);
    if (!combo || !d || !layers)
        return;
    // ByLayer shows the colour of the layer the layer combo shows, 7 without one.
    int layerColor = 7;
    // The colour follows the layer combo, which can show the layer of the selection and not the
    // current one.
    const int layer = ComboValue(CamFormatCombos().layer);
    if (layer >= 0 && layers->IsNamedLayer(layer))
        layerColor = layers->GetAt(layer)->color;
    {
        // Held only for the fill, so listeners do not see the passing selections while the items
        // are replaced.
        const QSignalBlocker block(combo);
        CDialSelectColor::FillColorCombo(d->colorTable, combo, layerColor, FALSE);
    }
    SelectColorInCombo(view->m_nCurrentColor);
}

void SelectColorInCombo(int colour)
{
    ShowColorInCombo(CamFormatCombos().color, colour);
}

void AggiornaComboLayer(CViewCam* view)
{
    CComboBoxLayerCam* combo = CamFormatCombos().layer;
    CCadLayers* layers = LayersOf(view);
    if (!combo || !layers)
        return;
    CCamLayerPicker* picker = PickerOf(view);
    // The combo needs its view before it is filled, and the picker also supplies the painter for
    // the colour swatches.
    combo->SetView(picker);
    const QSignalBlocker block(combo);
    FillLayerCombo(*layers, combo, picker->GetLayerColorPainter());
    combo->SelectCurrentLayer();
}

void SelectLayerInCombo(int layer)
{
    CComboBoxLayerCam* combo = CamFormatCombos().layer;
    if (!combo)
        return;
    const QSignalBlocker block(combo);
    // Differing values are shown as an empty combo. A layer that is not in the list leaves the
    // combo as it was.
    if (layer == kComboDiffers)
        combo->setCurrentIndex(-1);
    else if (const int item = FindComboValue(combo, layer); item >= 0)
        combo->setCurrentIndex(item);
}

// With keep set, the combos show the current layer and colour. Without it they show what the
// selected objects share, and fall back to the current values when nothing is selected. Two
// objects on layer 2 with colours 1 and 3 give layer 2 and an empty colour combo.
void UpdateCombosFromSelection(CViewCam* view, BOOL keep)
{
    CCadLayers* layers = LayersOf(view);
    if (!layers)
        return;
    int layer = layers->GetCurrent();
    int colour = view->m_nCurrentColor;
    if (!keep)
    {
        bool first = true;
        for (CCadObject* o : *view->GetDrawing()->GetCurves())
        {
            if (!o->IsSelected() || o->type == CAD_OBJ_PRINT_AREA)
                continue;
            if (first)
            {
                layer = o->layer;
                colour = o->color;
                first = false;
                continue;
            }
            if (layer != o->layer)
                layer = kComboDiffers;
            if (colour != o->color)
                colour = kComboDiffers;
            // Once both values differ, further objects cannot change the result.
            if (layer == kComboDiffers && colour == kComboDiffers)
                break;
        }
    }
    // The order matters: the colour list takes its ByLayer colour from the layer combo, and
    // AggiornaComboColore ends by selecting the view's current colour, which the last call then
    // replaces with the selection's.
    SelectLayerInCombo(layer);
    AggiornaComboColore(view);
    SelectColorInCombo(colour);
}

void OnColorComboSelEndOk(CViewCam* view)
{
    CComboBoxSuper* combo = CamFormatCombos().color;
    CCamDrawing* d = view ? view->GetDrawing() : nullptr;
    if (!combo || !d || !d->GetCurves() || combo->currentIndex() < 0)
        return;
    // Saved so that a pick meant for the selection does not alter later drawing. With current
    // colour 7, picking 1 for two selected objects turns them to 1 and brings 7 back; with none
    // selected, 1 stays current.
    const std::int16_t before = view->m_nCurrentColor;
    const int value = ComboValue(combo);
    // The entry with value -4 opens the colour dialog, and ChooseColor sets the current colour
    // itself.
    if (value == -4)
        ChooseColor(view);
    else
        view->m_nCurrentColor = static_cast<std::int16_t>(value);
    const int current = view->m_nCurrentColor;
    const int changed = ApplyToSelection(
        view, current, [](const CCadObject& o) { return static_cast<int>(o.color); },
        [](CCadObject& o, int v) { o.SetColor(static_cast<short>(v)); },
        [](CUndoStep& s, int id, int old) { s.AddColor(id, old); },
        [current](CUndoStep& s) { s.newProperties.color = static_cast<std::int16_t>(current); },
        Text(63260, "Modified Color in %i objects"), Text(63261, "Modifying Color in %i objects"));
    // New objects keep the colour they had before the choice changed objects.
    if (changed > 0)
        view->m_nCurrentColor = before;
    // Run in every case, so the combo leaves the picked entry and shows the selection's colour or
    // the current one.
    UpdateCombosFromSelection(view, FALSE);
}

void OnLayerComboSelEndOk(CViewCam* view)
{
    CComboBoxLayerCam* combo = CamFormatCombos().layer;
    CCadLayers* layers = LayersOf(view);
    if (!combo || !layers || combo->currentIndex() < 0)
        return;
    const int before = layers->GetCurrent();
    const int value = ComboValue(combo);
    // The entry with value -1 opens the layer dialog. The combo is first set back to the current
    // layer so that it does not show that entry meanwhile.
    if (value == -1)
    {
        combo->SelectCurrentLayer();
        OpenLayersManager(view);
    }
    else
        layers->SetCurrent(value);
    // Read again and not taken from value, which is -1 after the dialog; the dialog works on the
    // same layers and may have changed the current one.
    const int target = layers->GetCurrent();
    const int changed = ApplyToSelection(
        view, target, [](const CCadObject& o) { return static_cast<int>(o.layer); },
        [](CCadObject& o, int v) { o.SetLayer(static_cast<short>(v)); },
        [](CUndoStep& s, int id, int old) { s.AddLayer(id, old); },
        [target](CUndoStep& s) { s.newProperties.layer = static_cast<std::int16_t>(target); },
        Text(63262, "Moved %i objects to the Layer"), Text(63263, "Moving %i objects to the Layer"));
    // As with colours, a pick that moved objects leaves the current layer for new objects as it
    // was.
    if (changed > 0)
        layers->SetCurrent(before);
    AggiornaComboLayer(view);
    AggiornaComboColore(view);
}

// Gives the keyboard back to the command pane, so the next keys are typed there and not into the
// combo.
void OnComboCloseUp(CViewCam* view)
{
    if (CViewCam_EditPanel* pane = PaneOf(view))
        pane->setFocus();
}

void EditLayerColor(CViewCam* view, int layer)
{
    CCadLayers* layers = LayersOf(view);
    if (!layers || !layers->IsNamedLayer(layer))
        return;
    CDialSelectColor dialog(&view->GetDrawing()->colorTable, view);
    dialog.m_nInitialColor = layers->GetAt(layer)->color;
    // A layer needs a colour of its own, so ByLayer and ByBlock are not offered, and a negative
    // result is refused below.
    dialog.m_bShowByLayer = FALSE;
    dialog.m_bShowByBlock = FALSE;
    if (RunCamDialog(dialog) != IDOK || dialog.m_nResultColor < 0)
        return;
    layers->GetAt(layer)->color = dialog.m_nResultColor;
    AggiornaComboLayer(view);
    view->Ridisegna();
}

// Null also when the view has no drawing or no layers.
CCadLayer* GetCurrentLayer(CViewCam* view)
{
    CCadLayers* layers = LayersOf(view);
    return layers ? layers->GetCurrentLayer() : nullptr;
}

// Prints the message in the view's pane, if it has one. The combos are refreshed either way,
// because ApplyToSelection has just deselected the skipped objects and the remaining selection may
// share other values.
void ReportLayerAddOff(CViewCam* view, int tried, int skipped)
{
    (void)tried;
    (void)skipped;
    if (CViewCam_EditPanel* pane = PaneOf(view))
        pane->PrintMessage(
            Text(63303, "Action cancelled, you cannot add new objects to current Layer (Add=off)"), FALSE,
            1000);
    UpdateCombosFromSelection(view, FALSE);
}
