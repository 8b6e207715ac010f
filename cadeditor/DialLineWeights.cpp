/*
 * Edits a lineweight table in place: its weights, default weight, unit, two switches and the
 * weight of each colour. The table is the shared state; the handlers change it and then refill the
 * widgets from it. Both list refills begin by pulling the unit and switches out of the controls,
 * so whenever the table gets these from elsewhere, as after a file load, WriteControls has to run
 * before a refill. A snapshot taken at opening lets Cancel undo everything, loads included. The
 * static combo filler needs no dialog, just a table and a combo.
 */
#include "cadeditor/DialLineWeights.h"

#include "cadeditor/DialogUnits.h"

#include "cadeditor/DialInput.h"
#include "cadeditor/DialSelectColor.h"
#include "controls/ComboBoxSuper.h"
#include "core/Globals.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/LineWeightTable.h"
#include "platform/afx/MemFile.h"
#include "platform/ui/FileDialog.h"
#include "styles/StylePreviews.h"

#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <cmath>
#include <cstdlib>

namespace
{
constexpr const char* kWeightFilter = "Lineweights file (*.lwe)|*.lwe||";
constexpr int kEntryRole = Qt::UserRole + 1;

QPixmap Sample(int weight, int width, int height)
{
    QImage image;
    MakeLineWeightBitmap(weight, image, width, height);
    return QPixmap::fromImage(image);
}

// A weight as the names show it, without the default mark.
CString WidthText(const CLineWeightTable& table, int weight)
{
    CString s;
    // Inches show three decimals and millimetres two, the same precision AskWeight sets for
    // typing.
    if (table.unit == 1)
        s.Format("%.3lf''", table.ToDisplayUnits(weight));
    else
        s.Format("%.2lf mm", table.ToDisplayUnits(weight));
    return s;
}

// In a Qt list the current item can be unselected, for instance after the selection was cleared.
// Such a row counts as none and gives -1.
int CurrentRow(const QTreeWidget* list)
{
    const QTreeWidgetItem* item = list->currentItem();
    // indexOfTopLevelItem wants a non-const pointer although it just looks the item up, hence the
    // cast.
    return item && item->isSelected() ? list->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
}
} // namespace

CDialLineWeights::CDialLineWeights(CLineWeightTable* table, QWidget* pParentWnd)
    : CContextDialog(IDD, pParentWnd), m_pTable(table)
{
    setWindowTitle(QStringLiteral("Lineweight manager"));
    SetDialogUnitsFont(this);
    setFixedSize(DialogUnitsRect(0, 0, 297, 301).size());

    auto label = [this](const char* text, QRect r)
    {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setGeometry(r);
    };
    auto button = [this](int id, const char* text, QRect r)
    {
        QPushButton* b = MakeButton(id, text);
        b->setGeometry(r);
        // An auto-default button takes over the Enter key while it has the focus; switching this
        // off leaves Enter to OK, the explicit default.
        b->setAutoDefault(false);
        return b;
    };
    auto line = [this](int y)
    {
        auto* l = new QFrame(this);
        l->setFrameShape(QFrame::HLine);
        l->setFrameShadow(QFrame::Sunken);
        l->setGeometry(DialogUnitsRect(5, y, 287, 2));
    };
    auto check = [this](int id, const char* text, QRect r)
    {
        auto* c = new QCheckBox(QString::fromUtf8(text), this);
        SetDlgCtrlID(c, id);
        c->setGeometry(r);
    };
    label("Lineweights :", DialogUnitsRect(15, 10, 89, 8));
    m_pWeights = new QTreeWidget(this);
    SetDlgCtrlID(m_pWeights, IDC_WEIGHTS);
    m_pWeights->setGeometry(DialogUnitsRect(10, 20, 145, 80));
    m_pWeights->setHeaderHidden(true);
    m_pWeights->setRootIsDecorated(false);
    m_pWeights->setIconSize(QSize(64, 16));
    m_pWeights->setSelectionMode(QAbstractItemView::SingleSelection);
    button(IDC_SET_DEFAULT, "Set as 'Default'", DialogUnitsRect(165, 20, 120, 14));
    button(IDC_NEW, "New Lineweight", DialogUnitsRect(165, 40, 120, 14));
    button(IDC_REMOVE, "Remove Lineweight", DialogUnitsRect(165, 55, 120, 14));
    button(IDC_MODIFY, "Modify Lineweight", DialogUnitsRect(165, 71, 120, 14));
    line(110);
    label("Unit :", DialogUnitsRect(11, 117, 34, 8));
    auto* mm = new QRadioButton(QStringLiteral("millimeters"), this);
    SetDlgCtrlID(mm, IDC_MILLIMETERS);
    mm->setGeometry(DialogUnitsRect(50, 116, 47, 10));
    auto* in = new QRadioButton(QStringLiteral("inches"), this);
    SetDlgCtrlID(in, IDC_INCHES);
    in->setGeometry(DialogUnitsRect(120, 116, 37, 10));
    check(IDC_SCREEN, "Apply Line Weight to screen rendering", DialogUnitsRect(13, 133, 170, 10));
    line(150);
    label("Color -> Lineweight Associations :", DialogUnitsRect(15, 158, 130, 8));
    m_pColors = new QTreeWidget(this);
    SetDlgCtrlID(m_pColors, IDC_COLORS);
    m_pColors->setGeometry(DialogUnitsRect(10, 168, 145, 80));
    m_pColors->setColumnCount(2);
    m_pColors->setHeaderLabels({QStringLiteral("Color"), QStringLiteral("Lineweight")});
    m_pColors->header()->resizeSection(0, 100);
    m_pColors->header()->resizeSection(1, 100);
    m_pColors->setRootIsDecorated(false);
    m_pColors->setIconSize(QSize(16, 16));
    m_pColors->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pColors->setSelectionBehavior(QAbstractItemView::SelectRows);
    button(IDC_SELECT_ALL, "Select All", DialogUnitsRect(165, 178, 120, 14));
    button(IDC_UNSELECT_ALL, "Unselect All", DialogUnitsRect(165, 193, 120, 14));
    button(IDC_APPLY, "Apply to selected:", DialogUnitsRect(165, 218, 120, 14));
    m_pApply = new CComboBoxSuper(this);
    SetDlgCtrlID(m_pApply, IDC_APPLY_COMBO);
    m_pApply->setGeometry(DialogUnitsRect(165, 234, 120, 14));
    check(IDC_PRINT_BY_COLOR, "Apply Color -> Lineweight Associations to all objects when printing",
          DialogUnitsRect(10, 255, 270, 10));
    line(271);
    button(IDC_SAVE, "Save", DialogUnitsRect(10, 280, 40, 14));
    button(IDC_LOAD, "Load", DialogUnitsRect(56, 280, 40, 14));
    button(IDOK, "OK", DialogUnitsRect(125, 280, 50, 14))->setDefault(true);
    button(IDCANCEL, "Cancel", DialogUnitsRect(180, 280, 50, 14));
    button(IDHELP, "Help", DialogUnitsRect(235, 280, 50, 14));

    auto on = [this](int id, void (CDialLineWeights::*handler)())
    {
        connect(GetDlgItemAs<QPushButton>(id), &QPushButton::clicked, this,
                [this, handler] { (this->*handler)(); });
    };
    on(IDC_SET_DEFAULT, &CDialLineWeights::OnSetDefault);
    on(IDC_NEW, &CDialLineWeights::OnNew);
    on(IDC_REMOVE, &CDialLineWeights::OnRemove);
    on(IDC_MODIFY, &CDialLineWeights::OnModify);
    on(IDC_APPLY, &CDialLineWeights::OnApply);
    on(IDC_SAVE, &CDialLineWeights::OnSave);
    on(IDC_LOAD, &CDialLineWeights::OnLoad);
    connect(GetDlgItemAs<QPushButton>(IDC_SELECT_ALL), &QPushButton::clicked, this,
            [this]
            {
                m_pColors->selectAll();
                UpdateApplyButton();
            });
    connect(GetDlgItemAs<QPushButton>(IDC_UNSELECT_ALL), &QPushButton::clicked, this,
            [this]
            {
                m_pColors->clearSelection();
                UpdateApplyButton();
            });
    // A new unit changes every width on display, so both lists and the combo are refilled.
    // FillLineWeightList goes first: it reads the new unit into the table and rebuilds the names
    // that the combo then copies.
    for (QRadioButton* r : {mm, in})
        connect(r, &QRadioButton::clicked, this,
                [this]
                {
                    FillLineWeightList();
                    FillColorList();
                    FillApplyCombo();
                });
    connect(m_pWeights, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateListButtons(); });
    connect(m_pColors, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateApplyButton(); });
    connect(m_pApply, &QComboBox::currentIndexChanged, this, [this] { UpdateApplyButton(); });
}

// Defined here because the header merely declares CMemFile, and the unique_ptr needs the complete
// type to delete the snapshot.
CDialLineWeights::~CDialLineWeights() = default;

// The two check boxes have no handler of their own, so a tick reaches the table at the next call
// of this method and not before.
void CDialLineWeights::ReadControls()
{
    m_pTable->unit = IsDlgButtonChecked(IDC_INCHES) ? 1 : 0;
    m_pTable->screenRendering = IsDlgButtonChecked(IDC_SCREEN) ? TRUE : FALSE;
    m_pTable->plotByColor = IsDlgButtonChecked(IDC_PRINT_BY_COLOR) ? TRUE : FALSE;
}

// The reverse of ReadControls. It must come between a change of these settings in the table and
// the next ReadControls, or the old control states overwrite the new values.
void CDialLineWeights::WriteControls()
{
    CheckRadioButton(IDC_MILLIMETERS, IDC_INCHES, m_pTable->unit == 1 ? IDC_INCHES : IDC_MILLIMETERS);
    CheckDlgButton(IDC_SCREEN, m_pTable->screenRendering ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_PRINT_BY_COLOR, m_pTable->plotByColor ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CDialLineWeights::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    CenterWindow();
    // The controls must show the table before the first fill, because the fills read them back.
    // Otherwise controls not yet set would overwrite the drawing's unit and switches.
    WriteControls();
    FillLineWeightList();
    FillColorList();
    m_pApply->SetItemHeight(16);
    FillApplyCombo();
    // Up to here the table has merely taken its own settings back from the controls and had its
    // names rebuilt, so the snapshot still holds the state before any edit.
    m_pSaved = std::make_unique<CMemFile>();
    m_pTable->Write(m_pSaved.get());
    return TRUE;
}

// Rebuilds the rows and restores the selection by row number, not by weight. If row 4 was selected
// and a removal shifts the weights up, row 4 is selected again and now holds the weight that moved
// into it. If the list has become too short for the row, nothing is selected.
void CDialLineWeights::FillLineWeightList()
{
    ReadControls();
    // The names show widths in the table's unit, so they are rebuilt after ReadControls has stored
    // that unit.
    m_pTable->RebuildNames();
    const int keep = CurrentRow(m_pWeights);
    // Without the block, clear() and the reselection would run UpdateListButtons on a half-filled
    // list; the call at the end does it once.
    const QSignalBlocker block(m_pWeights);
    m_pWeights->clear();
    for (int i = 0; i < m_pTable->GetCount(); ++i)
    {
        const int v = m_pTable->GetAt(i);
        // Negative values are the symbolic entries. With these hidden, row numbers and table
        // indexes no longer agree, so the weight is kept in the item and the handlers look up its
        // index by value.
        if (v < 0 && !m_bShowSymbolic)
            continue;
        auto* item = new QTreeWidgetItem(m_pWeights);
        item->setText(0, (CString("  ") + m_pTable->GetName(i)).ToQString());
        item->setIcon(0, QIcon(Sample(v, 64, 16)));
        item->setData(0, Qt::UserRole, v);
        item->setData(0, kEntryRole, i);
    }
    if (keep >= 0 && keep < m_pWeights->topLevelItemCount())
    {
        QTreeWidgetItem* item = m_pWeights->topLevelItem(keep);
        m_pWeights->setCurrentItem(item);
        item->setSelected(true);
        m_pWeights->scrollToItem(item);
    }
    UpdateListButtons();
}

// Lists colours 1 to 255, so row 0 is colour 1; each item's data holds the colour index that
// OnApply reads. The selection and the current row are noted as numbers because clear() deletes
// the items.
void CDialLineWeights::FillColorList()
{
    ReadControls();
    const CCadColorTable& colors = m_pColorTable ? *m_pColorTable : *CurrentColorTable();
    std::vector<int> selected;
    for (QTreeWidgetItem* item : m_pColors->selectedItems())
        selected.push_back(m_pColors->indexOfTopLevelItem(item));
    const int current =
        m_pColors->currentItem() ? m_pColors->indexOfTopLevelItem(m_pColors->currentItem()) : -1;
    const QSignalBlocker block(m_pColors);
    m_pColors->clear();
    for (int i = 1; i <= 255; ++i)
    {
        QPixmap swatch;
        CDialSelectColor::MakeSwatchBitmap(colors, swatch, i, 16, 16, 2, TRUE);
        auto* item = new QTreeWidgetItem(m_pColors);
        item->setIcon(0, QIcon(swatch));
        item->setText(0, (CString("  ") + CCadColorTable::GetColorName(i, FALSE)).ToQString());
        item->setText(1, WidthText(*m_pTable, m_pTable->GetColorLineWeight(i)).ToQString());
        item->setData(0, Qt::UserRole, i);
    }
    // setCurrentItem would normally change the selection as well. NoUpdate moves just the current
    // row, and the loop below restores the selected ones.
    if (current >= 0 && current < m_pColors->topLevelItemCount())
        m_pColors->setCurrentItem(m_pColors->topLevelItem(current), 0, QItemSelectionModel::NoUpdate);
    for (int row : selected)
        if (QTreeWidgetItem* item = m_pColors->topLevelItem(row))
            item->setSelected(true);
    UpdateApplyButton();
}

void CDialLineWeights::FillApplyCombo()
{
    // Offers real weights without the symbolic entries. The filler blocks the combo's signals, so
    // the Apply button has to be updated here.
    FillLineWeightCombo(*m_pTable, m_pApply, TRUE, 64, 16, 0, 0, 0);
    if (m_pApply->currentIndex() < 0 && m_pApply->count() > 0)
        m_pApply->setCurrentIndex(0);
    UpdateApplyButton();
}

int CDialLineWeights::SelectedRow(int* value) const
{
    const int row = CurrentRow(m_pWeights);
    if (value)
        *value = row >= 0 ? m_pWeights->topLevelItem(row)->data(0, Qt::UserRole).toInt() : kNoResult;
    return row;
}

void CDialLineWeights::UpdateListButtons()
{
    int v = kNoResult;
    const int r = SelectedRow(&v);
    // Without a selection r is -1 and v is kNoResult, which disables all three buttons. Row 0 and
    // negative weights are excluded as well. Weight 0 may become the default but can be neither
    // modified nor removed, and the present default is locked until another weight takes its
    // place.
    const bool editable = r > 0 && v > 0 && v != m_pTable->defaultWeight;
    GetDlgItem(IDC_MODIFY)->setEnabled(editable);
    GetDlgItem(IDC_REMOVE)->setEnabled(editable);
    GetDlgItem(IDC_SET_DEFAULT)->setEnabled(r > 0 && v >= 0 && v != m_pTable->defaultWeight);
}

void CDialLineWeights::UpdateApplyButton()
{
    GetDlgItem(IDC_APPLY)->setEnabled(!m_pColors->selectedItems().isEmpty() && m_pApply->currentIndex() >= 0);
}

// Both initial and *value are in the table's display unit. On Cancel *value is left untouched, so
// callers must test the return value first.
bool CDialLineWeights::AskWeight(double initial, double* value)
{
    CDialInputValue input(this);
    input.m_strPrompt = "Specify Lineweight...";
    input.m_strUnit = m_pTable->unit == 1 ? "in" : "mm";
    input.m_nDecimals = m_pTable->unit == 1 ? 3 : 2;
    input.m_dValue = initial;
    if (input.DoModal() != IDOK)
        return false;
    *value = input.m_dValue;
    return true;
}

void CDialLineWeights::OnModify()
{
    ReadControls();
    int v = kNoResult;
    SelectedRow(&v);
    // No selection and symbolic entries both have a negative v and end here as -1.
    const int index = v >= 0 ? m_pTable->FindLineWeight(v) : -1;
    if (index < 0)
        return;
    double x = 0;
    if (!AskWeight(m_pTable->ToDisplayUnits(v), &x))
        return;
    // A change is a removal followed by an insertion. It comes after the prompt, so cancelling the
    // prompt leaves the table as it was.
    m_pTable->RemoveAt(index);
    // The answer is converted from the display unit. abs keeps a negative entry from being taken
    // for a symbolic one: a converted -25 goes in as 25.
    m_pTable->InsertLineWeight(std::abs(static_cast<int>(m_pTable->FromDisplayUnits(x))));
    FillLineWeightList();
    FillApplyCombo();
}

void CDialLineWeights::OnNew()
{
    ReadControls();
    double x = 0;
    if (!AskWeight(0.0, &x))
        return;
    m_pTable->InsertLineWeight(std::abs(static_cast<int>(m_pTable->FromDisplayUnits(x))));
    FillLineWeightList();
    FillApplyCombo();
}

void CDialLineWeights::OnSetDefault()
{
    int v = kNoResult;
    SelectedRow(&v);
    if (v < 0)
        return;
    m_pTable->defaultWeight = static_cast<std::int16_t>(v);
    // The default is marked in the weight's name, so the list has to rebuild the names before the
    // combo is refilled from them.
    FillLineWeightList();
    FillApplyCombo();
}

void CDialLineWeights::OnRemove()
{
    int v = kNoResult;
    SelectedRow(&v);
    const int index = v >= 0 ? m_pTable->FindLineWeight(v) : -1;
    if (index < 0)
        return;
    m_pTable->RemoveAt(index);
    FillLineWeightList();
    FillApplyCombo();
}

void CDialLineWeights::OnApply()
{
    const int sel = m_pApply->currentIndex();
    if (sel < 0)
        return;
    const int weight = m_pApply->GetItemValue(sel);
    // The loop writes to the table alone, so the selected items stay valid; FillColorList, which
    // deletes them, has to wait until it is done.
    for (QTreeWidgetItem* item : m_pColors->selectedItems())
    {
        const int colour = item->data(0, Qt::UserRole).toInt();
        if (colour >= 0 && colour <= 255)
            m_pTable->SetColorLineWeight(colour, static_cast<std::int16_t>(weight));
    }
    FillColorList();
}

void CDialLineWeights::OnSave()
{
    // Picks up check boxes ticked since the last refill, which the file would otherwise miss.
    ReadControls();
    CString path = g_strUserDataFolder + "*.lwe";
    if (AfxChooseSaveFile(&path, kWeightFilter, ".lwe"))
        m_pTable->SaveToFile(path);
}

void CDialLineWeights::OnLoad()
{
    CString path = g_strUserDataFolder + "*.lwe";
    if (!AfxChooseOpenFile(&path, kWeightFilter))
        return;
    m_pTable->LoadFromFile(path);
    // The loaded settings must reach the controls before the fills, which call ReadControls. With
    // millimetres still checked, a file in inches would have its unit set back to 0.
    WriteControls();
    FillLineWeightList();
    FillColorList();
    FillApplyCombo();
}

// The edits are already in the table. What remains is to return the selected weight, for callers
// that use the dialog as a picker, and to collect the check boxes.
void CDialLineWeights::OnOK()
{
    int v = kNoResult;
    SelectedRow(&v);
    m_nResult = v;
    ReadControls();
    EndDialog(IDOK);
}

void CDialLineWeights::OnCancel()
{
    if (m_pSaved)
    {
        // Writing the snapshot left the position at its end, so reading has to start over from the
        // beginning.
        m_pSaved->SeekToBegin();
        m_pTable->Read(m_pSaved.get());
    }
    EndDialog(IDCANCEL);
}

// Refills the combo with its signals blocked, so a caller must update whatever depends on the
// selection. A selection with value -1, -2 or -3 is found again by its text; any other choice, a
// real weight included, gives way to the first item.
void CDialLineWeights::FillLineWeightCombo(const CLineWeightTable& table, CComboBoxSuper* combo,
                                           BOOL noSymbolic, int width, int height, int byLayerSample,
                                           int byLinetypeSample, int byColorSample)
{
    if (!combo)
        return;
    CString keep;
    const int sel = combo->currentIndex();
    if (sel >= 0)
    {
        const int v = combo->GetItemValue(sel);
        if (v == -1 || v == -2 || v == -3)
            keep = combo->GetLBText(sel);
    }
    const QSignalBlocker block(combo);
    combo->clear();
    QList<QPixmap>& images = combo->GetImageList();
    images.clear();
    // Image positions must equal table indexes: five fixed samples stand for entries 0 to 4, then
    // one follows for each entry from 5 on. Item numbers may differ: with noSymbolic, table entry
    // 7 becomes combo item 2 but still uses image 7.
    for (int w : {byLayerSample, 0, 0, byLinetypeSample, byColorSample})
        images.append(Sample(w, width, height));
    for (int i = 5; i < table.GetCount(); ++i)
        images.append(Sample(table.GetAt(i), width, height));
    for (int i = noSymbolic ? 5 : 0; i < table.GetCount(); ++i)
    {
        const int item = combo->AddString(CString("  ") + table.GetName(i));
        combo->SetItemValue(item, table.GetAt(i));
        combo->SetItemImage(item, i);
    }
    if (!noSymbolic)
    {
        const int item = combo->AddString(CString("  Lineweight manager....."));
        // This value lets the caller tell the manager entry from a weight; the item gets no
        // sample.
        combo->SetItemValue(item, -6);
    }
    // Matching the start still finds a name that has grown at its end. With nothing kept, or no
    // match, the first item is taken.
    const int found = keep.IsEmpty() ? 0 : combo->findText(keep.ToQString(), Qt::MatchStartsWith);
    combo->setCurrentIndex(found >= 0 ? found : (combo->count() > 0 ? 0 : -1));
}
