#include "partdialogs/QuellixElementList.h"

#include "elements/ElementiQuellix.h"
#include "platform/ui/StringTable.h"

#include <QComboBox>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>

void SetUpQuellixElementList(QTreeWidget* list, QComboBox* mode, int current)
{
    for (UINT id : {65076u, 65077u, 65078u})
        mode->addItem(LoadResString(id).ToQString());
    mode->setCurrentIndex(std::clamp(current, 0, 2));
    list->setHeaderLabels({LoadResString(63213).ToQString(), LoadResString(64071).ToQString()});
    list->header()->resizeSection(0, 150);
    list->header()->resizeSection(1, 200);
}

void FillQuellixElementList(QTreeWidget* list, const CElementiQuellix& elements)
{
    const QSignalBlocker block(list);
    list->clear();
    for (int i = 0; i < elements.GetSize(); ++i)
    {
        const CElementoQuellix* e = elements.GetAt(i);
        auto* row = new QTreeWidgetItem(list, {e->GetTypeName().ToQString(), e->Nome.ToQString()});
        row->setData(0, Qt::UserRole, i);
    }
    if (QTreeWidgetItem* first = list->topLevelItem(0))
    {
        list->setCurrentItem(first);
        list->scrollToItem(first);
    }
}

int GetSelectedQuellixElement(const QTreeWidget* list)
{
    const QTreeWidgetItem* item = list->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}
