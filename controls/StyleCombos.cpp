/*
 * Rebuilds pickers of hatch patterns, text styles, symbols and dimension styles from their tables.
 * The hatch and text-style fills share one path: note the selected text, make the preview images,
 * refill the items, then select the noted text again. Unnamed table slots are skipped in the
 * combos, so the item value, not the row, leads back to the table. The images come from the
 * replaceable makers held by StylePreviewMakers().
 */
#include "controls/StyleCombos.h"
#include "styles/StylePreviews.h"

#include "controls/ComboBoxSuper.h"
#include "platform/ui/StringTable.h"

#include "styles/DimStyle.h"
#include "styles/HatchPattern.h"
#include "styles/Symbol.h"
#include "styles/SymbolDrawing.h"
#include "styles/TextStyle.h"
#include <QComboBox>
#include <QListWidget>

namespace
{
// The text of the selected item, whatever its value.
CString SelectedText(CComboBoxSuper* combo)
{
    const int i = combo->currentIndex();
    return i >= 0 ? combo->GetLBText(i) : CString();
}

// The remembered item again; the first item when it is gone.
void Reselect(CComboBoxSuper* combo, const CString& text)
{
    // Two entries with the same text can't be told apart here: the first match wins. An emptied
    // combo ends at -1, no selection.
    int found = text.IsEmpty() ? -1 : combo->findText(text.ToQString(), Qt::MatchExactly);
    combo->setCurrentIndex(found >= 0 ? found : (combo->count() > 0 ? 0 : -1));
}
} // namespace

// One set of makers serves the whole program. It is returned by reference, so a maker assigned by
// a caller is used from the next fill on.
CStylePreviewMakers& StylePreviewMakers()
{
    static CStylePreviewMakers makers{
        [](const CHatchPattern& pattern, const CCadColorTable* colors)
        { return QPixmap::fromImage(MakeHatchPreview(pattern, 40, 40, 0, colors, TRUE)); },
        [](const CTextStyle& style)
        { return QPixmap::fromImage(MakeTextStylePreview(style, 40, 20, FALSE)); }};
    return makers;
}

void FillHatchCombo(CComboBoxSuper* combo, const CHatchTable& table, const CCadColorTable* colors)
{
    if (!combo)
        return;
    // Read before clear() below, which drops the selection.
    const CString keep = SelectedText(combo);
    QList<QPixmap>& images = combo->GetImageList();
    images.clear();
    const auto& make = StylePreviewMakers().hatch;
    // Maps a table index to its place in the image list, since skipped slots get no image. With
    // slots 0 and 2 named and 1 unnamed, it holds 0, -1, 1. If the maker is empty, every entry
    // stays -1.
    std::vector<int> imageOf(static_cast<size_t>(table.GetSize()), -1);
    for (int i = 0; i < table.GetSize(); ++i)
        if (table.IsValidNamed(i) && make)
        {
            imageOf[static_cast<size_t>(i)] = static_cast<int>(images.size());
            images.append(make(*table.GetAt(i), colors));
        }
    combo->clear();
    const int none = combo->AddString("  " + LoadResString(63404));
    // The value -1 can't collide with a pattern, whose value is its table index from 0 up.
    combo->SetItemValue(none, -1);
    for (int i = 0; i < table.GetSize(); ++i)
    {
        if (!table.IsValidNamed(i))
            continue;
        // The returned row is used for the value and image because rows and table indexes drift
        // apart after the leading entry and any skipped slot.
        const int item = combo->AddString("  " + table.GetAt(i)->name);
        combo->SetItemValue(item, i);
        combo->SetItemImage(item, imageOf[static_cast<size_t>(i)]);
    }
    Reselect(combo, keep);
}

void FillTextStyleCombo(CComboBoxSuper* combo, const CTextStyleTable& table)
{
    if (!combo)
        return;
    const CString keep = SelectedText(combo);
    QList<QPixmap>& images = combo->GetImageList();
    images.clear();
    const auto& make = StylePreviewMakers().textStyle;
    std::vector<int> imageOf(static_cast<size_t>(table.GetSize()), -1);
    for (int i = 0; i < table.GetSize(); ++i)
        if (table.IsValidNamed(i) && make)
        {
            imageOf[static_cast<size_t>(i)] = static_cast<int>(images.size());
            images.append(make(*table.GetAt(i)));
        }
    combo->clear();
    for (int i = 0; i < table.GetSize(); ++i)
    {
        if (!table.IsValidNamed(i))
            continue;
        // The two leading spaces are part of the item's text, so Reselect compares them as well.
        const int item = combo->AddString("  " + table.GetAt(i)->name);
        combo->SetItemValue(item, i);
        combo->SetItemImage(item, imageOf[static_cast<size_t>(i)]);
    }
    Reselect(combo, keep);
}

void FillSymbolPreviewList(QListWidget* list, const CSymbolTable& table)
{
    if (!list)
        return;
    list->clear();
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(32, 32));
    int index = 0;
    for (const auto& symbol : table)
    {
        // Passing the list as parent appends the item and gives the list ownership. Table entries
        // are dereferenced unchecked, so none may be null.
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(MakeSymbolPreview(*symbol, 32, 32, 4))),
                                         symbol->name.ToQString(), list);
        item->setData(Qt::UserRole, index++);
    }
}

void FillDimStyleCombo(QComboBox* combo, const CDimStyleTable& table)
{
    if (!combo)
        return;
    QString remembered;
    int selected = combo->currentIndex();
    if (selected >= 0)
    {
        int value = combo->itemData(selected).toInt();
        // An ordinary style has a value of 0 or more and is not remembered, which leaves the
        // search text empty.
        if (value == -1 || value == -2 || value == -3)
            remembered = combo->itemText(selected);
    }
    combo->clear();
    for (int i = 0; i < table.GetSize(); ++i)
        if (table.IsValidNamed(i))
            combo->addItem(table.GetAt(i)->name.ToQString(), i);
    // Every entry begins with an empty text; without a match nothing stays selected.
    combo->setCurrentIndex(combo->findText(remembered, Qt::MatchStartsWith));
}
