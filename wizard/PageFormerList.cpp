/*
 * Builds the small controls that the wizard pages share and reads or sets a list's selection by
 * row index. The builders give each list, radio button and edit its parent widget and dialog id,
 * so Qt's parent ownership frees them. GetSelectedListRow before a refill and SelectListRow after
 * it carry the selection across, since both count top-level rows.
 */
#include "wizard/PageFormerList.h"

#include "platform/ui/Dialog.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>
#include <optional>

QTreeWidget* MakePageList(QWidget* parent, int id)
{
    auto* list = new QTreeWidget(parent);
    CDialog::SetDlgCtrlID(list, id);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    return list;
}

void AddSideTopRadios(QWidget* parent, QHBoxLayout* row, QButtonGroup* group, int sideId, int topId)
{
    auto* side = new QRadioButton("Side preview", parent);
    CDialog::SetDlgCtrlID(side, sideId);
    auto* top = new QRadioButton("Top preview", parent);
    CDialog::SetDlgCtrlID(top, topId);
    group->addButton(side, 0);
    group->addButton(top, 1);
    side->setChecked(true);
    row->addWidget(side);
    row->addWidget(top);
}

// The row comes back without a parent layout, so the caller has to add it to one; the edits
// already belong to the parent widget.
QHBoxLayout* MakeFormerRangeRow(QWidget* parent, const char* fromText, int fromId, int toId,
                                CEditIntPos** from, CEditIntPos** to)
{
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel(fromText, parent));
    *from = new CEditIntPos(parent);
    CDialog::SetDlgCtrlID(*from, fromId);
    range->addWidget(*from);
    range->addWidget(new QLabel("to #", parent));
    *to = new CEditIntPos(parent);
    CDialog::SetDlgCtrlID(*to, toId);
    range->addWidget(*to);
    return range;
}

int GetSelectedListRow(const QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.first());
}

bool SelectListRow(QTreeWidget* list, int remembered, bool quiet)
{
    const int count = list->topLevelItemCount();
    if (count <= 0)
        return false;
    // With 5 rows, a remembered 7 selects row 4.
    QTreeWidgetItem* item = list->topLevelItem(remembered < 0 ? 0 : std::min(remembered, count - 1));
    // Declared outside the if so that the block lasts until the function returns and covers all
    // the selection calls below.
    std::optional<QSignalBlocker> block;
    if (quiet)
        block.emplace(list);
    list->setCurrentItem(item);
    item->setSelected(true);
    list->scrollToItem(item);
    return true;
}
