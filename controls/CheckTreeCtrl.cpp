/*
 * Keeps a tree whose check marks flow from an item to its descendants and whose items may own an
 * object. Mouse and space bar go through ToggleFromUser, which sets the item, copies the state
 * downwards and then emits checkChanged; SetCheck and CheckAll do not emit it. The registered list
 * holds bare item pointers, so items have to be removed through DeleteItem, DeleteChildren or
 * DeleteAllItems, which free the data and drop the pointers before the items die.
 */
#include "controls/CheckTreeCtrl.h"

#include "platform/afx/Object.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <algorithm>
#include <functional>

namespace
{
constexpr UINT_PTR kLastTag = 20;
constexpr int kDataRole = Qt::UserRole;

// Gives the tree the option the item delegate paints with, to find the check box.
class CCheckTreeDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // initStyleOption is protected in the Qt class; this opens it to IsOnCheckBox.
    void InitOption(QStyleOptionViewItem* option, const QModelIndex& index) const
    {
        initStyleOption(option, index);
    }
};

// Visits an item before its children and leaves out the starting item. f must not add or remove
// items, as the loop goes by index.
void ForEachDescendant(QTreeWidgetItem* item, const std::function<void(QTreeWidgetItem*)>& f)
{
    for (int i = 0; i < item->childCount(); ++i)
    {
        f(item->child(i));
        ForEachDescendant(item->child(i), f);
    }
}
} // namespace

CCheckTreeCtrl::CCheckTreeCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // IsOnCheckBox casts the item delegate to this type without a test, so no other delegate may
    // be set.
    setItemDelegate(new CCheckTreeDelegate(this));
}

CCheckTreeCtrl::~CCheckTreeCtrl()
{
    // Qt deletes the items but knows nothing of the objects behind their data.
    DeleteAllItems();
}

QTreeWidgetItem* CCheckTreeCtrl::InsertItem(const char* text, QTreeWidgetItem* parent, bool checked)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromUtf8(text ? text : ""));
    // The check box is shown but toggled only by this class, so that a change always
    // goes down to the descendants.
    item->setData(0, Qt::CheckStateRole, checked ? Qt::Checked : Qt::Unchecked);
    // Zero counts as a tag, so a new item owns no object.
    item->setData(0, kDataRole, QVariant::fromValue<qulonglong>(0));
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    return item;
}

void CCheckTreeCtrl::RegisterItem(QTreeWidgetItem* item)
{
    if (item)
        m_registered.push_back(item);
}

void CCheckTreeCtrl::SetItemData(QTreeWidgetItem* item, UINT_PTR data)
{
    if (item)
        item->setData(0, kDataRole, QVariant::fromValue<qulonglong>(data));
}

UINT_PTR CCheckTreeCtrl::GetItemData(QTreeWidgetItem* item) const
{
    return item ? static_cast<UINT_PTR>(item->data(0, kDataRole).toULongLong()) : 0;
}

void CCheckTreeCtrl::SetCheck(QTreeWidgetItem* item, BOOL check)
{
    if (item)
        item->setData(0, Qt::CheckStateRole, check ? Qt::Checked : Qt::Unchecked);
}

BOOL CCheckTreeCtrl::GetCheck(QTreeWidgetItem* item) const
{
    return item && item->data(0, Qt::CheckStateRole).toInt() == Qt::Checked ? TRUE : FALSE;
}

void CCheckTreeCtrl::CheckAll(BOOL check)
{
    for (int i = 0; i < topLevelItemCount(); ++i)
    {
        SetCheck(topLevelItem(i), check);
        PropagateCheck(topLevelItem(i));
    }
}

void CCheckTreeCtrl::ExpandAll(BOOL expand)
{
    for (int i = 0; i < topLevelItemCount(); ++i)
    {
        QTreeWidgetItem* root = topLevelItem(i);
        root->setExpanded(expand != FALSE);
        ForEachDescendant(root, [expand](QTreeWidgetItem* it) { it->setExpanded(expand != FALSE); });
    }
}

void CCheckTreeCtrl::PropagateCheck(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // Descendants take the item's state; ancestors are not touched, so a parent can stay checked
    // above an unchecked child.
    const BOOL check = GetCheck(item);
    ForEachDescendant(item, [this, check](QTreeWidgetItem* it) { SetCheck(it, check); });
}

void CCheckTreeCtrl::Unregister(QTreeWidgetItem* item)
{
    auto it = std::find(m_registered.begin(), m_registered.end(), item);
    if (it != m_registered.end())
        m_registered.erase(it);
}

void CCheckTreeCtrl::ForgetSubtree(QTreeWidgetItem* item)
{
    // Registered descendants go with their ancestor: their objects are freed now and no
    // handle to a deleted item stays behind in the registered list.
    ForEachDescendant(item,
                      [this](QTreeWidgetItem* it)
                      {
                          // The loop also removes an item registered more than once. FreeItemData
                          // leaves zero behind, so a second round deletes nothing.
                          while (std::find(m_registered.begin(), m_registered.end(), it) !=
                                 m_registered.end())
                          {
                              Unregister(it);
                              FreeItemData(it);
                          }
                      });
}

void CCheckTreeCtrl::DeleteItem(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // Data and pointers go first, as both steps need the item alive. The item's own object is
    // freed even if the item was not registered; below it only registered items have theirs freed.
    Unregister(item);
    FreeItemData(item);
    ForgetSubtree(item);
    delete item;
}

void CCheckTreeCtrl::DeleteChildren(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // Deleting a child takes it out of its parent, so index 0 is the next one each time.
    while (item->childCount() > 0)
        DeleteItem(item->child(0));
}

void CCheckTreeCtrl::DeleteAllItems()
{
    // Only registered items have their objects freed here; clear then deletes the items
    // themselves.
    for (QTreeWidgetItem* item : m_registered)
        FreeItemData(item);
    m_registered.clear();
    clear();
}

void CCheckTreeCtrl::FreeItemData(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const UINT_PTR data = GetItemData(item);
    // Data of 20 is still a tag, while 21 would be taken as a pointer. With another kind the
    // object is left alone and only the data is reset.
    if (data > kLastTag && (m_nItemObjectKind == 0 || m_nItemObjectKind == 1))
        delete reinterpret_cast<CObject*>(data);
    SetItemData(item, 0);
}

UINT_PTR CCheckTreeCtrl::GetRegisteredData(int index) const
{
    if (index < 0 || index >= GetRegisteredCount())
        return 0;
    return GetItemData(m_registered[static_cast<size_t>(index)]);
}

CObject* CCheckTreeCtrl::GetRegisteredObject(int index) const
{
    if (index < 0 || index >= GetRegisteredCount())
        return nullptr;
    return GetItemObject(m_registered[static_cast<size_t>(index)]);
}

CObject* CCheckTreeCtrl::GetItemObject(QTreeWidgetItem* item) const
{
    const UINT_PTR data = GetItemData(item);
    return data > kLastTag ? reinterpret_cast<CObject*>(data) : nullptr;
}

CObject* CCheckTreeCtrl::GetSelectedData() const
{
    return GetItemObject(currentItem());
}

// hit receives the item under pos even when the answer is false; the right button in
// mousePressEvent relies on that.
bool CCheckTreeCtrl::IsOnCheckBox(const QPoint& pos, QTreeWidgetItem** hit) const
{
    QTreeWidgetItem* item = itemAt(pos);
    *hit = item;
    if (!item)
        return false;
    const QModelIndex index = indexFromItem(item);
    QStyleOptionViewItem option;
    // The option is filled as for painting, because the style places the check box by the item's
    // rectangle and contents.
    initViewItemOption(&option);
    option.rect = visualRect(index);
    static_cast<CCheckTreeDelegate*>(itemDelegate())->InitOption(&option, index);
    return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this).contains(pos);
}

void CCheckTreeCtrl::ToggleFromUser(QTreeWidgetItem* item)
{
    SetCheck(item, !GetCheck(item));
    PropagateCheck(item);
    viewport()->update();
    emit checkChanged();
}

void CCheckTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    QTreeWidgetItem* item = nullptr;
    const bool onBox = IsOnCheckBox(pos, &item);
    if (event->button() == Qt::LeftButton && onBox)
    {
        // The base class is not called, so a click on the box leaves the current item as it is.
        ToggleFromUser(item);
        event->accept();
        return;
    }
    // A context menu acts on the item under the mouse.
    if (event->button() == Qt::RightButton && item)
        setCurrentItem(item);
    QTreeWidget::mousePressEvent(event);
}

// The second press of a quick pair arrives as a double click; handling it here makes two fast
// clicks toggle twice.
void CCheckTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidgetItem* item = nullptr;
    if (event->button() == Qt::LeftButton && IsOnCheckBox(event->position().toPoint(), &item))
    {
        ToggleFromUser(item);
        event->accept();
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

void CCheckTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && currentItem())
    {
        ToggleFromUser(currentItem());
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}
