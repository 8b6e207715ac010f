/*
 * A single-column tree without a header, whose items can be shown in bold.
 */
#include "controls/TreeCtrlEx.h"

CTreeCtrlEx::CTreeCtrlEx(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
}

CTreeCtrlEx::~CTreeCtrlEx() = default;

void CTreeCtrlEx::SetItemBold(QTreeWidgetItem* item, BOOL bold)
{
    if (!item)
        return;
    // font() returns a copy, so the changed font has to be set back.
    QFont f = item->font(0);
    f.setBold(bold != FALSE);
    item->setFont(0, f);
}

BOOL CTreeCtrlEx::GetItemBold(QTreeWidgetItem* item) const
{
    return item && item->font(0).bold() ? TRUE : FALSE;
}

void CTreeCtrlEx::DeleteItem(QTreeWidgetItem* item)
{
    // Deleting an item also takes it and its children out of the tree; null does nothing.
    delete item;
}

void CTreeCtrlEx::DeleteAllItems()
{
    clear();
}
