/*
 * Lets the user rearrange a toolbar through two lists that are only views of the bar's own layout.
 * Each edit takes a copy of the layout from the bar, changes it, hands it back with
 * SetButtonLayout and calls Fill, which rebuilds both lists from the bar. A row number in the
 * right list is used directly as an index into that layout, so Fill must add one row for each
 * layout entry, in order. Fill ends in UpdateButtons, which sets which commands are possible for
 * the selected rows.
 */
#include "shell/CustomizeDialog.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/StringTable.h"
#include "shell/ToolBarEx.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
QString Text(UINT id)
{
    return LoadResString(id).ToQString();
}

// A list row for a button (0: a separator), carrying the command id.
QListWidgetItem* MakeRow(CToolBarEx* bar, UINT id)
{
    // The item is created without a parent; the list it is added to takes ownership.
    auto* item = new QListWidgetItem;
    item->setData(Qt::UserRole, id);
    if (id == 0)
    {
        item->setText(Text(65319));
        return item;
    }
    QString text = LoadResString(id).ToQString();
    // Only the part before the first line break is shown: "Open a file\nOpen" becomes "Open a
    // file". If nothing is left, the action's own text is used.
    text = text.section(QLatin1Char('\n'), 0, 0);
    if (QAction* action = bar->ActionOf(id))
    {
        if (text.isEmpty())
            text = action->text();
        item->setIcon(action->icon());
    }
    item->setText(text);
    return item;
}

QPushButton* MakeButton(QDialog* dialog, int id, UINT text)
{
    auto* button = new QPushButton(Text(text), dialog);
    // Qt makes push buttons in a dialog auto-default, so Enter would press the one with the focus.
    // With this off, Enter goes to Close, the only button set as default.
    button->setAutoDefault(false);
    CDialog::SetDlgCtrlID(button, id);
    return button;
}
} // namespace

// The bar is kept as a plain pointer and used at once, so it must not be null and must outlive the
// dialog.
CCustomizeDialog::CCustomizeDialog(CToolBarEx* bar, QWidget* parent) : QDialog(parent), m_pBar(bar)
{
    QString caption = Text(65310);
    if (!bar->windowTitle().isEmpty())
        caption += QStringLiteral(" - ") + bar->windowTitle();
    setWindowTitle(caption);

    auto* grid = new QGridLayout(this);
    m_pAvailable = new QListWidget(this);
    CDialog::SetDlgCtrlID(m_pAvailable, IDC_AVAILABLE);
    m_pCurrent = new QListWidget(this);
    CDialog::SetDlgCtrlID(m_pCurrent, IDC_CURRENT);
    auto* availableLabel = new QLabel(Text(65311), this);
    availableLabel->setBuddy(m_pAvailable);
    auto* currentLabel = new QLabel(Text(65312), this);
    currentLabel->setBuddy(m_pCurrent);
    grid->addWidget(availableLabel, 0, 0);
    grid->addWidget(currentLabel, 0, 2);
    grid->addWidget(m_pAvailable, 1, 0);
    grid->addWidget(m_pCurrent, 1, 2);

    m_pAdd = MakeButton(this, IDC_ADD, 65313);
    m_pRemove = MakeButton(this, IDC_REMOVE, 65314);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(m_pAdd);
    middle->addWidget(m_pRemove);
    middle->addStretch();
    grid->addLayout(middle, 1, 1);

    QPushButton* close = MakeButton(this, IDC_CLOSE, 65318);
    close->setDefault(true);
    QPushButton* reset = MakeButton(this, IDC_RESET, 65317);
    m_pUp = MakeButton(this, IDC_MOVE_UP, 65315);
    m_pDown = MakeButton(this, IDC_MOVE_DOWN, 65316);
    auto* right = new QVBoxLayout;
    right->addWidget(close);
    right->addWidget(reset);
    right->addStretch();
    right->addWidget(m_pUp);
    right->addWidget(m_pDown);
    grid->addLayout(right, 1, 3);

    // The row the program adds below the standard controls.
    auto* textLabel = new QLabel(Text(63811), this);
    m_pTextOptions = new QComboBox(this);
    CDialog::SetDlgCtrlID(m_pTextOptions, IDC_TEXT_OPTIONS);
    m_pTextOptions->addItems({Text(63812), Text(63813), Text(63814)});
    // A stored option outside the three entries is only shown clamped, for example 5 as entry 2;
    // the bar's value is not changed here.
    m_pTextOptions->setCurrentIndex(std::clamp(bar->m_nTextOptions, 0, 2));
    textLabel->setBuddy(m_pTextOptions);
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(textLabel);
    textRow->addWidget(m_pTextOptions);
    textRow->addStretch();
    grid->addLayout(textRow, 2, 0, 1, 4);

    connect(m_pAdd, &QPushButton::clicked, this, &CCustomizeDialog::AddSelected);
    connect(m_pRemove, &QPushButton::clicked, this, &CCustomizeDialog::RemoveSelected);
    connect(m_pUp, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(m_pDown, &QPushButton::clicked, this, [this] { MoveSelected(1); });
    connect(reset, &QPushButton::clicked, this, &CCustomizeDialog::Reset);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pAvailable, &QListWidget::itemDoubleClicked, this, &CCustomizeDialog::AddSelected);
    connect(m_pCurrent, &QListWidget::itemDoubleClicked, this, &CCustomizeDialog::RemoveSelected);
    // These signals can fire while Fill is still clearing and refilling the lists, so
    // UpdateButtons must cope with half-filled lists and no current row.
    connect(m_pAvailable, &QListWidget::currentRowChanged, this, &CCustomizeDialog::UpdateButtons);
    connect(m_pCurrent, &QListWidget::currentRowChanged, this, &CCustomizeDialog::UpdateButtons);
    // The activated signal comes only from a user's choice. Setting the index in code, as Reset
    // does, therefore does not call SetTextOptions.
    connect(m_pTextOptions, &QComboBox::activated, this,
            [this](int option) { m_pBar->SetTextOptions(option); });
    // Runs last because it needs both lists and, through UpdateButtons, the four buttons.
    Fill();
}

void CCustomizeDialog::Fill()
{
    // Clearing a list loses its current row, so both rows are read first and restored at the end.
    int availableRow = m_pAvailable->currentRow();
    int currentRow = m_pCurrent->currentRow();
    m_pAvailable->clear();
    m_pCurrent->clear();
    std::vector<UINT> layout = m_pBar->GetButtonLayout();
    // The separator is always there to take; the other buttons only while off the bar.
    m_pAvailable->addItem(MakeRow(m_pBar, 0));
    for (UINT id : m_pBar->RecordedButtons())
        if (std::find(layout.begin(), layout.end(), id) == layout.end())
            m_pAvailable->addItem(MakeRow(m_pBar, id));
    for (UINT id : layout)
        m_pCurrent->addItem(MakeRow(m_pBar, id));
    m_pAvailable->setCurrentRow(std::min(std::max(availableRow, 0), m_pAvailable->count() - 1));
    // Keeps the old row within the new list: row 4 of a list that now has four rows becomes 3. An
    // empty list gives min(0, -1) = -1, which means no selection.
    m_pCurrent->setCurrentRow(std::min(std::max(currentRow, 0), m_pCurrent->count() - 1));
    // Called directly because setCurrentRow sends no signal when the row stays the same, although
    // the row count may have changed.
    UpdateButtons();
}

void CCustomizeDialog::UpdateButtons()
{
    int row = m_pCurrent->currentRow();
    int count = m_pCurrent->count();
    bool removable = false;
    if (row >= 0 && row < count)
    {
        UINT id = m_pCurrent->item(row)->data(Qt::UserRole).toUInt();
        // A button whose control is hidden (the bar docked upright) stays.
        QAction* action = id ? m_pBar->FindButton(id) : nullptr;
        // A separator can always be removed. For a button, FindButton must return an action and
        // that action must be visible.
        removable = id == 0 || (action && action->isVisible());
    }
    m_pAdd->setEnabled(m_pAvailable->currentRow() >= 0);
    m_pRemove->setEnabled(removable);
    // With three rows, row 0 can only go down and row 2 only up; with no selection (-1) both
    // buttons are off.
    m_pUp->setEnabled(row > 0);
    m_pDown->setEnabled(row >= 0 && row + 1 < count);
}

void CCustomizeDialog::AddSelected()
{
    QListWidgetItem* item = m_pAvailable->currentItem();
    if (!item)
        return;
    std::vector<UINT> layout = m_pBar->GetButtonLayout();
    int at = m_pCurrent->currentRow();
    // The new button goes in front of the selected one, or at the end when nothing is selected.
    at = at < 0 ? static_cast<int>(layout.size()) : at;
    layout.insert(layout.begin() + at, item->data(Qt::UserRole).toUInt());
    m_pBar->SetButtonLayout(layout);
    Fill();
    // Selects the new entry. This matters after an append with no selection, where Fill would have
    // picked row 0.
    m_pCurrent->setCurrentRow(at);
}

void CCustomizeDialog::RemoveSelected()
{
    int row = m_pCurrent->currentRow();
    // A double click gets here without passing through the Remove button, so the button's enabled
    // state is checked again to keep entries that may not be removed.
    if (row < 0 || !m_pRemove->isEnabled())
        return;
    std::vector<UINT> layout = m_pBar->GetButtonLayout();
    if (row >= static_cast<int>(layout.size()))
        return;
    layout.erase(layout.begin() + row);
    m_pBar->SetButtonLayout(layout);
    // Fill keeps the row number, so the entry after the removed one is selected and repeated
    // removal walks down the list. After the last entry it falls back to the new last one.
    Fill();
}

void CCustomizeDialog::MoveSelected(int step)
{
    int row = m_pCurrent->currentRow();
    std::vector<UINT> layout = m_pBar->GetButtonLayout();
    int to = row + step;
    // The row is tested on its own because no selection with step 1 gives -1 + 1 = 0, which would
    // look like a valid target.
    if (row < 0 || to < 0 || to >= static_cast<int>(layout.size()))
        return;
    std::swap(layout[static_cast<size_t>(row)], layout[static_cast<size_t>(to)]);
    m_pBar->SetButtonLayout(layout);
    Fill();
    // Fill leaves the selection at the old row; this makes it follow the moved button, so that
    // repeated clicks keep moving the same one.
    m_pCurrent->setCurrentRow(to);
}

void CCustomizeDialog::Reset()
{
    m_pBar->ResetButtons();
    m_pTextOptions->setCurrentIndex(2);
    Fill();
}
