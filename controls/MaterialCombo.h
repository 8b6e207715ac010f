#pragma once
// The combo box that offers materials to a part: it shows the entries the model filled
// (elements/MaterialComboFill) and gives the item data of the picked one.
#include <QComboBox>

struct CMaterialComboFill;

class CMaterialCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit CMaterialCombo(QWidget* parent = nullptr);

    // Replaces the entries and selects the chosen one (none for -1).
    void SetEntries(const CMaterialComboFill& fill);
    // Item data of the selected entry; fallback without a selection.
    int GetSelectedData(int fallback) const;
};
