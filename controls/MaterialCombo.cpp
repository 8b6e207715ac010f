/*
 * Shows a prepared list of materials and returns the number stored with the selected entry.
 */
#include "controls/MaterialCombo.h"

#include "elements/MaterialComboFill.h"

CMaterialCombo::CMaterialCombo(QWidget* parent) : QComboBox(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

void CMaterialCombo::SetEntries(const CMaterialComboFill& fill)
{
    // Keeps the refill from being reported as a user's choice. A selection outside the new entries
    // becomes -1, none.
    const QSignalBlocker quiet(this);
    clear();
    for (const CMaterialComboEntry& e : fill.entries)
        addItem(QString::fromUtf8(e.text.GetString()), e.data);
    setCurrentIndex(fill.selection >= 0 && fill.selection < count() ? fill.selection : -1);
}

int CMaterialCombo::GetSelectedData(int fallback) const
{
    const int i = currentIndex();
    return i >= 0 ? itemData(i).toInt() : fallback;
}
