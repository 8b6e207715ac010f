#pragma once
// CTreeCtrlEx: the tree of the tool database dialog, with bold items. Qt paints it
// double-buffered already.
#include "platform/afx/AfxTypes.h"

#include <QTreeWidget>

class CTreeCtrlEx : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CTreeCtrlEx(QWidget* parent = nullptr);
    ~CTreeCtrlEx() override;

    void SetItemBold(QTreeWidgetItem* item, BOOL bold);
    BOOL GetItemBold(QTreeWidgetItem* item) const;
    void DeleteItem(QTreeWidgetItem* item);
    void DeleteAllItems();
};
