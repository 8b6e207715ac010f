/*
 * A layer combo box whose closed field doubles as a row of switches for the layer it shows. A left
 * press on the icon strip goes to ClickIcon, which changes the layer and refreshes the view; any
 * press it declines goes on to the base class.
 */
#include "controls/ComboBoxLayer.h"

#include <QMouseEvent>

CComboBoxLayerBase::CComboBoxLayerBase(QWidget* parent) : CComboBoxSuper(parent)
{
    SetItemHeight(kCell);
    SetColumnCount(1);
    SetColumnWidth(0, 100);
}

void CComboBoxLayerBase::SelectCurrentLayer()
{
    if (!m_pView)
        return;
    const int current = m_pView->GetLayers()->GetCurrent();
    for (int i = 0; i < count(); ++i)
    {
        // Rows are matched by their stored layer index, not by position; without a match the
        // selection stays as it was.
        if (GetItemValue(i) == current)
        {
            setCurrentIndex(i);
            return;
        }
    }
}

void CComboBoxLayerBase::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && ClickIcon(event->position().toPoint().x()))
    {
        event->accept();
        return;
    }
    CComboBoxSuper::mousePressEvent(event);
}

bool CComboBoxLayerBase::ClickIcon(int x)
{
    const int item = currentIndex();
    if (!m_pView || x < 0 || x >= kStrip || item < 0)
        return false;
    const int index = GetItemValue(item);
    // The "Layer manager...." entry has no icons; its click opens the list like any other.
    if (index < 0)
        return false;
    CCadLayers* layers = m_pView->GetLayers();
    CCadLayer* layer = layers->GetAt(index);
    // Each icon is kCell wide, so column 0 covers x from 0 to kCell - 1.
    const int column = x / kCell;
    switch (column)
    {
    case 0:
        layer->on = !layer->on;
        break;
    case 1:
        layer->add = !layer->add;
        break;
    case 2:
        layer->lock = !layer->lock;
        break;
    case 3:
        layer->SetSelect(!layer->select);
        if (!layer->select)
            m_pView->DeselectHidden();
        break;
    case 4:
        layer->SetSnap(!layer->snap);
        break;
    case 5:
        layer->print = !layer->print;
        break;
    case 6:
        m_pView->ChooseLayerColor(index);
        m_pView->UpdateColorCombo();
        m_pView->UpdatePropertyCombos(FALSE);
        break;
    default:
        // The remaining columns make the layer current and return early, without rebuilding the
        // icon or counting a modification.
        layers->SetCurrent(index);
        m_pView->UpdateLayerCombo();
        return true;
    }
    // The row's picture is a stored pixmap, so it must be rebuilt to show the new state; a row
    // without a valid image index is skipped.
    const CComboItemRecord* record = FindItemRecord(item);
    if (record && record->image >= 0 && record->image < GetImageList().size())
    {
        QPixmap icon;
        BuildLayerIcon(*layer, &icon, m_pView->GetLayerColorPainter(), kStrip, kCell,
                       index == layers->GetCurrent());
        GetImageList()[record->image] = icon;
    }
    update();
    m_pView->DeselectHidden();
    m_pView->IncrementModified();
    m_pView->Ridisegna();
    return true;
}
