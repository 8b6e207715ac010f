// The CAD view: the layer, colour, region fill colour and transparency combos of the
// format toolbar. They show the current properties or those the selected objects share,
// and a choice sets the current property or changes the selection in one undo step.
#include "cadeditor/DialSelectColor.h"
#include "cadeditor/FormatCombos.h"
#include "cadeditor/ViewCad.h"
#include "cadeditor/ViewCad_EditPanel.h"
#include "controls/ComboBoxLayer.h"
#include "controls/ComboBoxSuper.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "drawing/UndoManager.h"

#include <QPainter>

namespace
{
// The view as the layer combo sees it.
class CViewCadLayerPicker : public ILayerPickerView
{
public:
    explicit CViewCadLayerPicker(CViewCad* view) : m_pView(view) {}
    CCadLayers* GetLayers() override
    {
        CCadDrawing* d = m_pView->GetDrawing();
        return d && d->GetCurves() ? d->GetCurves()->GetLayers() : nullptr;
    }
    // The painter holds a pointer to the colour table, not a copy, so it follows later changes to
    // the table but must not be used once the drawing that owns it is gone. Without a drawing it
    // uses CurrentColorTable().
    CLayerColorPainter GetLayerColorPainter() override
    {
        CCadDrawing* d = m_pView->GetDrawing();
        const CCadColorTable* table = d ? &d->colorTable : CurrentColorTable();
        return [table](QPainter& p, const QRect& box, int color)
        {
            QPixmap swatch;
            CDialSelectColor::MakeSwatchBitmap(*table, swatch, color, box.width(), box.height(), 3, TRUE);
            p.drawPixmap(box.topLeft(), swatch);
        };
    }
    void ChooseLayerColor(int layer) override { m_pView->EditLayerColor(layer); }
    void UpdateColorCombo() override { m_pView->UpdateColorCombo(); }
    void UpdatePropertyCombos(BOOL all) override { m_pView->UpdateCombosFromSelection(all); }
    void UpdateLayerCombo() override { m_pView->UpdateLayerCombo(); }
    void DeselectHidden() override
    {
        if (CCadDrawing* d = m_pView->GetDrawing())
            d->GetCurves()->DeselectHidden();
    }
    void IncrementModified() override
    {
        if (CCadDrawing* d = m_pView->GetDrawing())
            d->IncrementModified();
    }
    void Ridisegna() override { m_pView->RefreshView(TRUE); }

private:
    CViewCad* m_pView;
};

// One combo's choice applied to the selection; the property of an object and its setter.
struct PropertyChoice
{
    // When set, ApplyToSelection passes over selected objects that are not regions; the fill
    // colour and transparency choices use it.
    bool regionsOnly;
    std::function<int(const CCadObject&)> get;
    std::function<void(CCadObject&, int)> set;
    // record is called for each changed object with its old value, recordNew once for the whole
    // step. Undo needs the old values one by one: colours 1 and 3 may both become 2.
    std::function<void(CUndoStep&, int id, int old)> record;
    std::function<void(CUndoStep&, int value)> recordNew;
    // This text and the next are formats with one %i, which takes the number of objects changed,
    // not the number selected.
    const char* undoName;
    const char* message;
};
} // namespace

// A missing combo and a combo with no row selected both give kComboDiffers.
int ComboValue(CComboBoxSuper* combo)
{
    const int sel = combo ? combo->currentIndex() : -1;
    return sel >= 0 ? combo->GetItemValue(sel) : kComboDiffers;
}

// Compares item values, not texts; the first match wins and -1 means none. The combo must not be
// null, so callers test it first.
int FindComboValue(CComboBoxSuper* combo, int value)
{
    for (int i = 0; i < combo->count(); ++i)
        if (combo->GetItemValue(i) == value)
            return i;
    return -1;
}

void ShowColorInCombo(CComboBoxSuper* combo, int colour)
{
    if (!combo)
        return;
    // Holds back the combo's signals until the function returns, so that a row selected by code is
    // not taken for a choice by the user.
    const QSignalBlocker block(combo);
    // The two special colours go by position, -1 to row 0 and -2 to row 1, so the list must start
    // with them. Another colour, such as 5, is searched by value, and one that is not listed
    // leaves the selected row as it is.
    if (colour == kComboDiffers)
        combo->setCurrentIndex(-1);
    else if (colour == -1 || colour == -2)
        combo->setCurrentIndex(colour == -1 ? 0 : 1);
    else if (const int item = FindComboValue(combo, colour); item >= 0)
        combo->setCurrentIndex(item);
}

CCadFormatCombos& CadFormatCombos()
{
    // One object, built on the first call, serves all views, so a view has to refill the combos
    // from its own drawing. Its pointers can be null, hence the tests in the methods below.
    static CCadFormatCombos combos;
    return combos;
}

void CViewCad::UpdateLayerCombo()
{
    CComboBoxLayer* combo = CadFormatCombos().layer;
    CCadDrawing* d = GetDrawing();
    if (!combo || !d || !d->GetCurves()->GetLayers())
        return;
    // The adapter is made on first need and then reused. SetView gets a bare pointer, so
    // m_pLayerPicker must keep the adapter alive while the combo uses it.
    if (!m_pLayerPicker)
        m_pLayerPicker = std::make_shared<CViewCadLayerPicker>(this);
    combo->SetView(m_pLayerPicker.get());
    const QSignalBlocker block(combo);
    FillLayerCombo(*d->GetCurves()->GetLayers(), combo, m_pLayerPicker->GetLayerColorPainter());
    combo->SelectCurrentLayer();
}

void CViewCad::SelectLayerInCombo(int layer)
{
    CComboBoxLayer* combo = CadFormatCombos().layer;
    if (!combo)
        return;
    const QSignalBlocker block(combo);
    if (layer == kComboDiffers)
    {
        combo->setCurrentIndex(-1);
        return;
    }
    const int item = FindComboValue(combo, layer);
    if (item >= 0)
        combo->setCurrentIndex(item);
}

void CViewCad::UpdateColorCombo()
{
    CComboBoxSuper* combo = CadFormatCombos().color;
    CCadDrawing* d = GetDrawing();
    if (!combo || !d)
        return;
    // ByLayer shows the colour of the layer the layer combo shows, 7 without one.
    int layerColor = 7;
    // Reads the layer combo, not the current layer of the drawing, so the layer combo must be set
    // before this runs. If it shows layer 2 and that layer has colour 5, ByLayer gets 5.
    const int layer = ComboValue(CadFormatCombos().layer);
    if (layer >= 0 && d->GetCurves()->GetLayers()->IsNamedLayer(layer))
        layerColor = d->GetCurves()->GetLayers()->GetAt(layer)->color;
    const QSignalBlocker block(combo);
    CDialSelectColor::FillColorCombo(d->colorTable, combo, layerColor, FALSE);
    // Selects the current colour, so a caller that wants another one shown, as
    // UpdateCombosFromSelection does, must select it after this call.
    SelectColorInCombo(m_dc.newColor);
}

void CViewCad::SelectColorInCombo(int colour)
{
    ShowColorInCombo(CadFormatCombos().color, colour);
}

void CViewCad::UpdateRegionColorCombo()
{
    CComboBoxSuper* combo = CadFormatCombos().regionColor;
    CCadDrawing* d = GetDrawing();
    if (!combo || !d)
        return;
    const QSignalBlocker block(combo);
    CDialSelectColor::FillFillColorCombo(d->colorTable, combo, FALSE);
    SelectRegionColorInCombo(m_dc.editorShort);
}

void CViewCad::SelectRegionColorInCombo(int colour)
{
    CComboBoxSuper* combo = CadFormatCombos().regionColor;
    if (!combo)
        return;
    const QSignalBlocker block(combo);
    // Only -1 has a fixed row here; -2 is searched by value like other colours.
    if (colour == kComboDiffers)
        combo->setCurrentIndex(-1);
    else if (colour == -1)
        combo->setCurrentIndex(0);
    else if (const int item = FindComboValue(combo, colour); item >= 0)
        combo->setCurrentIndex(item);
}

void CViewCad::UpdateTransparencyCombo()
{
    CComboBoxSuper* combo = CadFormatCombos().transparency;
    if (!combo)
        return;
    const QSignalBlocker block(combo);
    const QString keep = combo->currentText();
    combo->clear();
    // Goes by 5 up to 90 and then by 1: 0, 5, ... 85, 90, 91, ... 100, which makes 29 rows. The
    // number is stored with the row, so no code has to parse the text.
    for (int p = 0; p <= 100; p += p < 85 ? 5 : (p < 90 ? 5 : 1))
    {
        const int item = combo->AddString(FormatString("%i%%", p));
        combo->SetItemValue(item, p);
    }
    // The old text is selected first and the current value after it, so the old text stays only
    // when the current value has no row. With "50%" shown and editorByte at 42, row 10 is found
    // here and the search for 42 leaves it.
    combo->setCurrentIndex(combo->findText(keep));
    SelectTransparencyInCombo(m_dc.editorByte);
}

void CViewCad::SelectTransparencyInCombo(int percent)
{
    CComboBoxSuper* combo = CadFormatCombos().transparency;
    if (!combo)
        return;
    const QSignalBlocker block(combo);
    if (percent == kComboDiffers)
        combo->setCurrentIndex(-1);
    else if (const int item = FindComboValue(combo, percent); item >= 0)
        combo->setCurrentIndex(item);
}

// With currentOnly set, the combos show the current properties whatever is selected. Otherwise a
// property that no selected object has keeps its current value: with lines selected and no region,
// fill and transparency still come from m_dc.
void CViewCad::UpdateCombosFromSelection(BOOL currentOnly)
{
    CCadDrawing* d = GetDrawing();
    if (!d)
        return;
    CGVKCurves* curves = d->GetCurves();
    int layer = curves->GetLayers()->GetCurrent();
    int colour = m_dc.newColor;
    int fill = m_dc.editorShort;
    int transparency = m_dc.editorByte;
    if (!currentOnly)
    {
        bool first = true, firstRegion = true;
        for (CCadObject* o : *curves)
        {
            if (!o->IsSelected() || o->type == CAD_OBJ_PRINT_AREA)
                continue;
            // The first object gives the values to compare with, and a later mismatch turns a
            // value into kComboDiffers for good. Objects on layers 0, 2, 2, all of colour 3, give
            // a blank layer combo and colour 3.
            if (first)
            {
                layer = o->layer;
                colour = o->color;
                first = false;
            }
            else
            {
                if (layer != o->layer)
                    layer = kComboDiffers;
                if (colour != o->color)
                    colour = kComboDiffers;
            }
            if (o->type == CAD_OBJ_REGION)
            {
                // Regions need their own flag, because the first region may come after other
                // selected objects.
                if (firstRegion)
                {
                    fill = o->GetRegionFillColor();
                    transparency = o->GetRegionTransparency();
                    firstRegion = false;
                }
                else
                {
                    if (fill != o->GetRegionFillColor())
                        fill = kComboDiffers;
                    if (transparency != o->GetRegionTransparency())
                        transparency = kComboDiffers;
                }
            }
            if (layer == kComboDiffers && colour == kComboDiffers && fill == kComboDiffers &&
                transparency == kComboDiffers)
                break;
        }
    }
    // The order matters. UpdateColorCombo reads the layer combo for its ByLayer row, so the layer
    // is selected first; it also selects m_dc.newColor itself, so the shared colour must be
    // selected last.
    SelectLayerInCombo(layer);
    SelectRegionColorInCombo(fill);
    SelectTransparencyInCombo(transparency);
    UpdateColorCombo();
    SelectColorInCombo(colour);
}

void CViewCad::EditLayerColor(int layer)
{
    CCadDrawing* d = GetDrawing();
    CCadLayers* layers = d ? d->GetCurves()->GetLayers() : nullptr;
    if (!layers || !layers->IsNamedLayer(layer))
        return;
    CDialSelectColor dialog(&d->colorTable, this);
    dialog.m_nInitialColor = layers->GetAt(layer)->color;
    // A layer needs a definite colour: ByLayer and ByBlock are not offered, and a negative result
    // is dropped just like a cancelled dialog.
    dialog.m_bShowByLayer = FALSE;
    dialog.m_bShowByBlock = FALSE;
    dialog.m_bFillColorMode = FALSE;
    if (dialog.DoModal() != IDOK || dialog.m_nResultColor < 0)
        return;
    layers->GetAt(layer)->color = dialog.m_nResultColor;
    UpdateLayerCombo();
    RefreshView(TRUE);
}

namespace
{
// Applies a combo's value to the selected objects in one undo step; true when objects changed.
bool ApplyToSelection(CViewCad* view, const PropertyChoice& choice, int value)
{
    CCadDrawing* d = view->GetDrawing();
    CGVKCurves* curves = d->GetCurves();
    CCadLayers* layers = curves->GetLayers();
    d->BeginUndo(6);
    CUndoStep* step = d->GetCurrentStep();
    d->Lock();
    int changed = 0, leftOut = 0;
    for (CCadObject* o : *curves)
    {
        if (!o->IsSelected() || (choice.regionsOnly && o->type != CAD_OBJ_REGION))
            continue;
        const int old = choice.get(*o);
        // This test comes before the layer test, so an object that already has the value stays
        // selected even on a locked layer. With colours 1, 2, 2 and the choice 2, only the first
        // object is changed, recorded and counted.
        if (old == value)
            continue;
        // An object on a locked layer, or with a number that names no layer, is deselected and
        // keeps its value. IsNamedLayer must come first, as it guards the GetAt call.
        if (!layers->IsNamedLayer(o->layer) || layers->GetAt(o->layer)->lock)
        {
            o->flags &= static_cast<BYTE>(~CADOBJ_SELECTED);
            ++leftOut;
            continue;
        }
        choice.record(*step, o->id, old);
        step->AddId(o->id);
        choice.set(*o, value);
        ++changed;
    }
    d->Unlock();
    if (leftOut > 0 && view->GetCommandPane())
        view->GetCommandPane()->PrintMessage(
            CString("Action cancelled, you cannot add new objects to current Layer (Add=off)"), FALSE, 1000);
    // Zero means that nothing suitable was selected, that the objects had the value already, or
    // that their layers refused the change. The step holds no ids then and is reset, and false
    // tells the caller to keep the new current property.
    if (changed == 0)
    {
        d->ResetUndoStep();
        return false;
    }
    choice.recordNew(*step, value);
    view->RecordUndo(FormatString(choice.message, changed), FormatString(choice.undoName, changed), TRUE);
    view->EndCommand(FALSE, TRUE, FALSE, TRUE);
    return true;
}

const char* const kColorUndo = "Modifying Color in %i objects";
const char* const kColorMessage = "Modified Color in %i objects";
} // namespace

void CViewCad::OnLayerComboChosen()
{
    CCadDrawing* d = GetDrawing();
    CComboBoxLayer* combo = CadFormatCombos().layer;
    if (!d || !combo || combo->currentIndex() < 0)
        return;
    const int value = ComboValue(combo);
    // The row with value -1 is not a layer but opens the layers dialog. The refill afterwards
    // takes in what the dialog changed and moves the selection off that row.
    if (value == -1)
    {
        LayersDialog();
        UpdateLayerCombo();
        UpdateColorCombo();
        return;
    }
    CCadLayers* layers = d->GetCurves()->GetLayers();
    const int before = layers->GetCurrent();
    // The choice becomes current first and is taken back if it changed objects. With layer 0
    // current and 3 chosen, selected objects on 0 move to 3 and 0 is current again; with nothing
    // selected, 3 stays current.
    layers->SetCurrent(value);
    const PropertyChoice choice{false,
                                [](const CCadObject& o) { return static_cast<int>(o.layer); },
                                [](CCadObject& o, int v) { o.SetLayer(static_cast<short>(v)); },
                                [](CUndoStep& s, int id, int old) { s.AddLayer(id, old); },
                                [](CUndoStep& s, int v)
                                { s.newProperties.layer = static_cast<std::int16_t>(v); },
                                "Modifying Linetype in %i objects",
                                "Modified Linetype in %i objects"};
    if (ApplyToSelection(this, choice, value))
        layers->SetCurrent(before);
    UpdateLayerCombo();
    UpdateColorCombo();
}

void CViewCad::OnColorComboChosen()
{
    CCadDrawing* d = GetDrawing();
    CComboBoxSuper* combo = CadFormatCombos().color;
    if (!d || !combo || combo->currentIndex() < 0)
        return;
    const int value = ComboValue(combo);
    // The row with value -4 is a command, not a colour, so it must not reach m_dc.newColor. The
    // update then shows the current colour in its place.
    if (value == -4)
    {
        SelectCurrentColor(0);
        UpdateColorCombo();
        return;
    }
    const std::int16_t before = m_dc.newColor;
    m_dc.newColor = static_cast<std::int16_t>(value);
    const PropertyChoice choice{false,
                                [](const CCadObject& o) { return static_cast<int>(o.color); },
                                [](CCadObject& o, int v) { o.SetColor(static_cast<short>(v)); },
                                [](CUndoStep& s, int id, int old) { s.AddColor(id, old); },
                                [](CUndoStep& s, int v)
                                { s.newProperties.color = static_cast<std::int16_t>(v); },
                                kColorUndo,
                                kColorMessage};
    if (ApplyToSelection(this, choice, value))
        m_dc.newColor = before;
    UpdateCombosFromSelection(FALSE);
}

void CViewCad::OnRegionColorComboChosen()
{
    CCadDrawing* d = GetDrawing();
    CComboBoxSuper* combo = CadFormatCombos().regionColor;
    if (!d || !combo || combo->currentIndex() < 0)
        return;
    const int value = ComboValue(combo);
    if (value == -4)
    {
        SelectCurrentColor(1);
        UpdateRegionColorCombo();
        return;
    }
    const std::int16_t before = m_dc.editorShort;
    m_dc.editorShort = static_cast<std::int16_t>(value);
    // With only lines selected no object qualifies, so the choice becomes the current fill colour
    // and the lines stay as they are.
    const PropertyChoice choice{true,
                                [](const CCadObject& o) { return static_cast<int>(o.GetRegionFillColor()); },
                                [](CCadObject& o, int v) { o.SetRegionFillColor(static_cast<short>(v)); },
                                [](CUndoStep& s, int id, int old) { s.AddFillColor(id, old); },
                                [](CUndoStep& s, int v)
                                { s.newProperties.fillColor = static_cast<std::int16_t>(v); },
                                kColorUndo,
                                kColorMessage};
    if (ApplyToSelection(this, choice, value))
        m_dc.editorShort = before;
    // UpdateCombosFromSelection selects a row in the fill combo but does not refill it, so the
    // refill comes first.
    UpdateRegionColorCombo();
    UpdateCombosFromSelection(FALSE);
}

void CViewCad::OnTransparencyComboChosen()
{
    CCadDrawing* d = GetDrawing();
    CComboBoxSuper* combo = CadFormatCombos().transparency;
    if (!d || !combo || combo->currentIndex() < 0)
        return;
    const int value = ComboValue(combo);
    const BYTE before = m_dc.editorByte;
    // The rows hold 0 to 100, so the value fits a BYTE.
    m_dc.editorByte = static_cast<BYTE>(value);
    const PropertyChoice choice{true,
                                [](const CCadObject& o) { return o.GetRegionTransparency(); },
                                [](CCadObject& o, int v) { o.SetRegionTransparency(v); },
                                [](CUndoStep& s, int id, int old) { s.AddFillTransparency(id, old); },
                                [](CUndoStep& s, int v)
                                { s.newProperties.fillTransparency = static_cast<std::int16_t>(v); },
                                kColorUndo,
                                kColorMessage};
    if (ApplyToSelection(this, choice, value))
        m_dc.editorByte = before;
    UpdateCombosFromSelection(FALSE);
}

void CViewCad::OnFormatComboCloseUp()
{
    // Takes the keyboard focus off the combo, so that the next keys go to the command pane and do
    // not change the row.
    if (CViewCad_EditPanel* pane = GetCommandPane())
        pane->setFocus();
}
