/*
 * Shows the elements that a wing project brought into a slot and lets the user choose which
 * fuselage parts each one is applied to. A table ties each check box to one flag of the element,
 * so the same loops build, fill and read the boxes. Selecting a row loads its flags, and clicking
 * a box writes them straight back into the owner's working slot. No OK step exists here: Close
 * merely ends the dialog, and undoing is left to the owner.
 */
#include "partdialogs/DialSlotAdvanced.h"

#include "elements/WingSlotBase.h"
#include "partdialogs/DialSlot.h"
#include "partdialogs/QuellixElementList.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace
{
// The pointer to member lets one loop read or write the right flag of whichever element is
// selected.
struct SwitchRow
{
    int id;
    const char* text;
    int CElementoQuellix::*flag;
};
// The row order is also the order of the boxes on screen. A new switch needs a row here and its
// mirror member in ShowSwitches.
constexpr SwitchRow kSwitches[] = {
    {CDialSlotAdvanced::IDC_TO_FORMERS, "Apply the selected element to the Formers",
     &CElementoQuellix::APPLY_TO_FORMERS},
    {CDialSlotAdvanced::IDC_TO_ANGLED, "Apply the selected element to the Angled Formers",
     &CElementoQuellix::APPLY_TO_ANGLED_FORMERS},
    {CDialSlotAdvanced::IDC_TO_SIDES, "Apply the selected element to the lateral sides of the fuselage",
     &CElementoQuellix::APPLY_TO_LATERAL_SIDES},
    {CDialSlotAdvanced::IDC_TO_SHAPED_SPARS, "Apply the selected element to Shaped Spars",
     &CElementoQuellix::APPLY_TO_SHAPED_SPARS},
    {CDialSlotAdvanced::IDC_TO_DECKS, "Apply the selected element to Decks",
     &CElementoQuellix::APPLY_TO_DECKS},
    {CDialSlotAdvanced::IDC_TO_BOXES, "Apply the selected element to Boxes",
     &CElementoQuellix::APPLY_TO_BOXES},
};
} // namespace

// Keeps a reference to the owner and a pointer to its slot, so the owner has to outlive this
// dialog.
CDialSlotAdvanced::CDialSlotAdvanced(CDialSlot& owner, QWidget* parent)
    : CContextDialog(owner.IsRudder() ? 603 : 175, parent), m_owner(owner), m_pSlot(&owner.Slot())
{
    setWindowTitle("Advanced Quellix settings");
    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel("List of elements imported by the Quellix Project:", this));
    m_pList = new QTreeWidget(this);
    SetDlgCtrlID(m_pList, IDC_LIST);
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    top->addWidget(m_pList, 1);
    for (const SwitchRow& s : kSwitches)
    {
        // Rudder slots get no box for the lateral sides, which is why later lookups by id accept a
        // missing box.
        if (owner.IsRudder() && s.id == IDC_TO_SIDES)
            continue;
        auto* check = new QCheckBox(s.text, this);
        SetDlgCtrlID(check, s.id);
        top->addWidget(check);
        // The clicked signal comes from the user only. Ticking boxes from ShowSwitches therefore
        // does not store anything back.
        connect(check, &QCheckBox::clicked, this, [this] { StoreSwitches(); });
    }
    m_pMode = new QComboBox(this);
    SetDlgCtrlID(m_pMode, IDC_MODE);
    top->addWidget(m_pMode);
    top->addLayout(MakeButtonRow({{IDC_3D, "3D Preview"}, {IDCANCEL, "Close"}, {IDHELP, "&Help"}}));
    connect(m_pList, &QTreeWidget::currentItemChanged, this, [this] { ShowSwitches(); });
    connect(m_pMode, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { m_pSlot->ModoApplyWingTo3D = index; });
    connect(GetDlgItemAs<QPushButton>(IDC_3D), &QPushButton::clicked, this,
            [this]
            {
                // An exception must not escape into the Qt event loop, so a failed preview ends in
                // a message and the dialog stays open.
                try
                {
                    m_owner.Show3DPreview();
                }
                catch (const std::exception& e)
                {
                    AfxMessageBox(e.what(), MB_OK | MB_ICONERROR);
                }
            });
}

BOOL CDialSlotAdvanced::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    SetUpQuellixElementList(m_pList, m_pMode, m_pSlot->ModoApplyWingTo3D);
    FillList();
    return TRUE;
}

void CDialSlotAdvanced::FillList()
{
    FillQuellixElementList(m_pList, m_pSlot->Elementi);
    // With an empty list there is nothing to switch, so the mode and the boxes are greyed
    // together.
    const bool rows = m_pList->topLevelItemCount() > 0;
    m_pMode->setEnabled(rows);
    for (const SwitchRow& s : kSwitches)
        if (QWidget* w = GetDlgItem(s.id))
            w->setEnabled(rows);
    ShowSwitches();
}

int CDialSlotAdvanced::GetSelected() const
{
    return GetSelectedQuellixElement(m_pList);
}

void CDialSlotAdvanced::ShowSwitches()
{
    const CElementoQuellix* e = m_pSlot->Elementi.GetAt(GetSelected());
    // Without a selected element the boxes and the mirror members keep their last state.
    if (!e)
        return;
    for (const SwitchRow& s : kSwitches)
        if (auto* check = GetDlgItemAs<QCheckBox>(s.id))
            check->setChecked(e->*s.flag != 0);
    m_bFormers = e->APPLY_TO_FORMERS;
    m_bAngled = e->APPLY_TO_ANGLED_FORMERS;
    m_bSides = e->APPLY_TO_LATERAL_SIDES;
    m_bBoxes = e->APPLY_TO_BOXES;
    m_bDecks = e->APPLY_TO_DECKS;
    m_bShapedSpars = e->APPLY_TO_SHAPED_SPARS;
}

void CDialSlotAdvanced::StoreSwitches()
{
    CElementoQuellix* e = m_pSlot->Elementi.GetAt(GetSelected());
    if (!e)
        return;
    // Stores all present boxes, not just the clicked one. For a rudder the absent box is skipped,
    // so its lateral flag keeps its value.
    for (const SwitchRow& s : kSwitches)
        if (auto* check = GetDlgItemAs<QCheckBox>(s.id))
            e->*s.flag = check->isChecked() ? 1 : 0;
    // Reading the flags back brings the mirror members in line with what was stored.
    ShowSwitches();
}
