#pragma once
// CCheckTreeCtrl: a tree with check boxes. A check change on an item goes down to all its
// descendants and is reported with checkChanged. Item data of 20 or less is a tag chosen
// by the owner; above that it is a CObject the tree frees with the item, for registered
// items and with item-object kind 0 or 1.
#include "platform/afx/AfxTypes.h"

#include <QTreeWidget>

#include <vector>

class CObject;

class CCheckTreeCtrl : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CCheckTreeCtrl(QWidget* parent = nullptr);
    ~CCheckTreeCtrl() override;

    // An item with a check box, as the last child of parent (null: a root item).
    QTreeWidgetItem* InsertItem(const char* text, QTreeWidgetItem* parent = nullptr, bool checked = false);
    // Items the owner wants to reach by index, in the order it registers them.
    void RegisterItem(QTreeWidgetItem* item);

    void SetItemObjectKind(int kind) { m_nItemObjectKind = kind; }
    int GetItemObjectKind() const { return m_nItemObjectKind; }

    void SetItemData(QTreeWidgetItem* item, UINT_PTR data);
    UINT_PTR GetItemData(QTreeWidgetItem* item) const;
    void SetCheck(QTreeWidgetItem* item, BOOL check);
    BOOL GetCheck(QTreeWidgetItem* item) const;

    void CheckAll(BOOL check);
    void ExpandAll(BOOL expand);
    void PropagateCheck(QTreeWidgetItem* item);
    void DeleteItem(QTreeWidgetItem* item);
    void DeleteChildren(QTreeWidgetItem* item);
    void DeleteAllItems();
    void FreeItemData(QTreeWidgetItem* item);

    int GetRegisteredCount() const { return static_cast<int>(m_registered.size()); }
    UINT_PTR GetRegisteredData(int index) const;
    CObject* GetRegisteredObject(int index) const;
    CObject* GetItemObject(QTreeWidgetItem* item) const;
    CObject* GetSelectedData() const;

signals:
    // A check changed with the mouse or the space bar.
    void checkChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool IsOnCheckBox(const QPoint& pos, QTreeWidgetItem** hit) const;
    void ToggleFromUser(QTreeWidgetItem* item);
    void Unregister(QTreeWidgetItem* item);
    void ForgetSubtree(QTreeWidgetItem* item);

    int m_nItemObjectKind = 0;
    std::vector<QTreeWidgetItem*> m_registered;
};
