/*
 * Fills two tree lists and a combo with pictures of linetypes or of a linetype's symbols. The
 * three functions follow one pattern: remember the selection, clear, add the entries, then select
 * again. The lists remember a row number through SelectedRow and Reselect, while the combo
 * remembers the entry's text. Entries carry their meaning as item data, because unnamed linetypes
 * are skipped and a position therefore need not equal a table index.
 */
#include "controls/LineTypePickers.h"

#include "controls/ComboBoxSuper.h"
#include "platform/ui/StringTable.h"
#include "styles/LineType.h"
#include "styles/StylePreviews.h"
#include "styles/SymbolDrawing.h"

#include <QBitmap>
#include <QHeaderView>
#include <QTreeWidget>

namespace
{
// 180 divided by pi: an angle of pi / 2 is shown as 90.0000.
constexpr double kDegPerRad = 57.29577951308232;

// The plain line every list and combo shows for the solid entries.
QImage PlainLine(int cx, int cy)
{
    const CLineType continua("continua");
    return MakeLineTypePreview(continua, cx, cy);
}

// Pixels of exactly rgb(0, 0, 128) become transparent, so the combo's own background shows through
// there. A null image gives a null pixmap, which gets no mask.
QPixmap Masked(const QImage& image)
{
    QPixmap pixmap = QPixmap::fromImage(image);
    if (!pixmap.isNull())
        pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(qRgb(0, 0, 128), Qt::MaskInColor)));
    return pixmap;
}

// Selection after a refill: the remembered row again, or the last row.
void Reselect(QTreeWidget* list, bool keepSelection, int remembered)
{
    const int count = list->topLevelItemCount();
    if (count == 0)
        return;
    int row = count - 1;
    // Without an earlier selection (-1) the last row is taken even when keepSelection is set. With
    // three rows after the refill, remembered 1 selects row 1, -1 selects row 2, and 4 selects
    // nothing here. The row is matched by number, not by content.
    if (keepSelection && remembered >= 0)
    {
        if (remembered >= count)
            return;
        row = remembered;
    }
    QTreeWidgetItem* item = list->topLevelItem(row);
    list->setCurrentItem(item);
    item->setSelected(true);
}

// The current item of a tree can be unselected, so both conditions are tested. -1 stands for no
// selection.
int SelectedRow(QTreeWidget* list)
{
    QTreeWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? list->indexOfTopLevelItem(item) : -1;
}
} // namespace

void FillLineTypePreviewList(QTreeWidget* list, const CLineTypeTable& table, bool createColumns,
                             bool keepSelection, bool withSolidLine)
{
    if (!list)
        return;
    if (createColumns)
    {
        list->setColumnCount(2);
        list->setHeaderLabels({LoadResString(63228).ToQString(), LoadResString(63115).ToQString()});
        list->setRootIsDecorated(false);
        list->setIconSize(QSize(150, 16));
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->header()->resizeSection(0, 300);
        list->header()->resizeSection(1, 180);
    }
    // Must be read before clear(), which deletes the items it looks at.
    const int remembered = SelectedRow(list);
    list->clear();
    const QIcon plain(QPixmap::fromImage(PlainLine(150, 16)));
    if (withSolidLine)
    {
        auto* item =
            new QTreeWidgetItem(list, {LoadResString(63231).ToQString(), LoadResString(63231).ToQString()});
        item->setIcon(0, plain);
        item->setData(0, Qt::UserRole, kLineTypeSolid);
    }
    for (int i = 0; i < table.GetSize(); ++i)
    {
        if (!table.IsValidNamed(i))
            continue;
        const CLineType* lt = table.GetAt(i);
        auto* item = new QTreeWidgetItem(list, {lt->name.ToQString(), lt->description.ToQString()});
        item->setIcon(0, QIcon(QPixmap::fromImage(MakeLineTypePreview(*lt, 150, 16))));
        // The data is the table index, not the row. With the solid line shown and entries 0 and 2
        // valid, rows 0, 1 and 2 carry kLineTypeSolid, 0 and 2. The list owns the items, as they
        // are constructed with it as parent.
        item->setData(0, Qt::UserRole, i);
    }
    Reselect(list, keepSelection, remembered);
}

void FillLineTypeCombo(CComboBoxSuper* combo, const CLineTypeTable& table, int layerLinetype, int imageWidth)
{
    if (!combo)
        return;
    // Keeps the preview at least one pixel wide when the caller passes zero or a negative width.
    const int width = std::max(1, imageWidth);
    QList<QPixmap>& images = combo->GetImageList();
    images.clear();
    const CLineType* layer = table.GetAt(layerLinetype);
    // The first three images belong to ByLayer, ByBlock and the solid line, in that order; the
    // specials table below refers to them as 0, 1 and 2. A layer linetype that the table does not
    // yield falls back to the plain line.
    images.append(Masked(layer ? MakeLineTypePreview(*layer, width, 20) : PlainLine(width, 20)));
    images.append(Masked(PlainLine(width, 20)));
    images.append(Masked(PlainLine(width, 20)));
    // Named linetypes get their images from position 3 on: with entries 0 and 2 valid this holds
    // 3, -1, 4.
    std::vector<int> imageOf(static_cast<size_t>(table.GetSize()), -1);
    for (int i = 0; i < table.GetSize(); ++i)
        if (table.IsValidNamed(i))
        {
            imageOf[static_cast<size_t>(i)] = static_cast<int>(images.size());
            images.append(Masked(MakeLineTypePreview(*table.GetAt(i), width, 20)));
        }
    // Every entry selected before is remembered by its text, a named linetype too.
    const int selected = combo->currentIndex();
    // The text is kept rather than the index, because indexes shift when linetypes are added or
    // removed. It includes the two leading spaces, as the new entries do, so the search below
    // compares like with like.
    const QString remembered = selected >= 0 ? combo->itemText(selected) : QString();
    combo->clear();
    const std::pair<UINT, int> specials[] = {
        {0, kLineTypeByLayer}, {1, kLineTypeByBlock}, {2, kLineTypeSolid}};
    const char* names[] = {"ByLayer", "ByBlock", nullptr};
    // The image number also indexes names; the null name at 2 makes the solid entry take its text
    // from the string table.
    for (const auto& [image, value] : specials)
    {
        const CString text = names[image] ? CString(names[image]) : LoadResString(63231);
        const int item = combo->AddString("  " + text);
        combo->SetItemValue(item, value);
        combo->SetItemImage(item, static_cast<int>(image));
    }
    for (int i = 0; i < table.GetSize(); ++i)
    {
        if (!table.IsValidNamed(i))
            continue;
        const int item = combo->AddString("  " + table.GetAt(i)->name);
        combo->SetItemValue(item, i);
        combo->SetItemImage(item, imageOf[static_cast<size_t>(i)]);
    }
    // MatchFixedString compares the whole text without regard to case. If the entry is gone or
    // nothing was selected, ByLayer at position 0 is chosen.
    const int found = remembered.isEmpty() ? -1 : combo->findText(remembered, Qt::MatchFixedString);
    combo->setCurrentIndex(found >= 0 ? found : 0);
}

void FillLineTypeSymbolList(QTreeWidget* list, const CLineType& linetype, bool createColumns,
                            bool keepSelection)
{
    if (!list)
        return;
    if (createColumns)
    {
        list->setColumnCount(6);
        list->setHeaderLabels({LoadResString(63183).ToQString(), LoadResString(63184).ToQString(),
                               LoadResString(63185).ToQString(), LoadResString(63186).ToQString(),
                               LoadResString(63187).ToQString(), LoadResString(63188).ToQString()});
        list->setRootIsDecorated(false);
        list->setIconSize(QSize(16, 16));
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        const int widths[] = {80, 60, 60, 60, 60, 50};
        for (int c = 0; c < 6; ++c)
            list->header()->resizeSection(c, widths[c]);
    }
    const int remembered = SelectedRow(list);
    list->clear();
    for (const auto& element : linetype.symbols)
    {
        // An element may have no symbol; its row then has an empty name and no icon but still
        // shows the numbers.
        const CString name = element->symbol ? element->symbol->name : CString();
        auto* item =
            new QTreeWidgetItem(list, {name.ToQString(), FormatString("%.4f", element->scale).ToQString(),
                                       FormatString("%.4f", element->spacing).ToQString(),
                                       FormatString("%.4f", element->offset).ToQString(),
                                       FormatString("%.4f", element->angle * kDegPerRad).ToQString(),
                                       LoadResString(element->align ? 63189 : 63190).ToQString()});
        if (element->symbol)
            item->setIcon(0, QIcon(QPixmap::fromImage(MakeSymbolPreview(*element->symbol, 16, 16, 2))));
        item->setData(0, Qt::UserRole, element->align);
    }
    Reselect(list, keepSelection, remembered);
}
