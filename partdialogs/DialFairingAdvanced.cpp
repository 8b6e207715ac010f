/*
 * Edits which parts of the model each imported element is applied to, writing straight into the
 * fairing held by the owner dialog. One table drives the check boxes: it creates them, fills them
 * from the selected element and stores them back. Selecting a row runs ShowSwitches, which ends in
 * EnableSwitches; clicking a box runs StoreSwitches. Changes take effect at once, so the 3D
 * preview started through the owner works on the same fairing object, and nothing here takes them
 * back on Close.
 */
#include "partdialogs/DialFairingAdvanced.h"

#include "elements/WingFairingBase.h"
#include "partdialogs/DialFairing.h"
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
using A = CDialFairingAdvanced;
// One row is enough to add a switch, since the constructor, ShowSwitches and StoreSwitches all
// loop over the table. The member pointer says which int of the selected element the box stands
// for.
struct SwitchRow
{
    int id;
    const char* text;
    int CElementoQuellix::*flag;
    bool rudder; // the rudder fairing's dialog has it too
};
// The order matters twice: boxes appear in it from top to bottom, and the constructor reads rows 0
// and 2 by index for the two captions. The rudder dialog builds 8 of these 10 rows.
constexpr SwitchRow kSwitches[] = {
    {A::IDC_TO_FORMERS, "Apply the selected element to the Formers", &CElementoQuellix::APPLY_TO_FORMERS,
     true},
    {A::IDC_TO_ANGLED, "Apply the selected element to the Angled Formers",
     &CElementoQuellix::APPLY_TO_ANGLED_FORMERS, true},
    {A::IDC_TO_SIDES, "Apply the selected element to the lateral sides of the fuselage",
     &CElementoQuellix::APPLY_TO_LATERAL_SIDES, false},
    {A::IDC_TO_SHAPED_SPARS, "Apply the selected element to Shaped Spars",
     &CElementoQuellix::APPLY_TO_SHAPED_SPARS, true},
    {A::IDC_TO_DECKS, "Apply the selected element to Decks", &CElementoQuellix::APPLY_TO_DECKS, true},
    {A::IDC_TO_BOXES, "Apply the selected element to Boxes", &CElementoQuellix::APPLY_TO_BOXES, true},
    {A::IDC_TO_EXTERNAL_RIBS, "Apply the selected element to External Fairing Ribs",
     &CElementoQuellix::APPLY_TO_EXTERNAL_RIB, true},
    {A::IDC_TO_INTERNAL_RIBS, "Apply the selected element to Internal Fairing Ribs",
     &CElementoQuellix::APPLY_TO_INTERNAL_RIB, true},
    {A::IDC_TO_CENTRAL_RIB, "Apply the selected element to Central Fairing Rib",
     &CElementoQuellix::APPLY_TO_CENTRAL_RIB, false},
    {A::IDC_TO_SHEETINGS, "Apply the selected element to Fairing Sheetings",
     &CElementoQuellix::APPLY_TO_FAIRING_SHEETING, true},
};
} // namespace

// Keeps a reference to the owner and a pointer to its fairing, not copies, so the owner must
// outlive this dialog and must already have a fairing attached.
CDialFairingAdvanced::CDialFairingAdvanced(CDialFairing& owner, QWidget* parent)
    : CContextDialog(owner.IsRudder() ? 607 : 604, parent), m_owner(owner), m_pFairing(&owner.Fairing())
{
    setWindowTitle("Advanced settings for a Quellix imported Project");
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
        // A skipped box is never created, which is why the later loops test each lookup for null.
        if (owner.IsRudder() && !s.rudder)
            continue;
        auto* check = new QCheckBox(s.text, this);
        SetDlgCtrlID(check, s.id);
        top->addWidget(check);
        // The clicked signal comes from the user, not from setChecked. With toggled, ShowSwitches
        // would trigger a store after its first box and write the previous element's remaining
        // states into the new one.
        connect(check, &QCheckBox::clicked, this, [this] { StoreSwitches(); });
    }
    // Kept because EnableSwitches overwrites the texts of these boxes and needs the originals to
    // restore them.
    m_strFormersCaption = kSwitches[0].text;
    m_strSidesCaption = kSwitches[2].text;
    m_pMode = new QComboBox(this);
    SetDlgCtrlID(m_pMode, IDC_MODE);
    top->addWidget(m_pMode);
    m_pShowSlots = new QCheckBox("Show applied slots to Fairing sheetings in 3D Preview (Slow...)", this);
    SetDlgCtrlID(m_pShowSlots, IDC_SHOW_SLOTS);
    top->addWidget(m_pShowSlots);
    top->addLayout(MakeButtonRow({{IDC_3D, "3D Preview"}, {IDCANCEL, "Close"}, {IDHELP, "&Help"}}));
    connect(m_pList, &QTreeWidget::currentItemChanged, this, [this] { ShowSwitches(); });
    // Fires only on a user's choice. The combo index itself is stored, so reordering the entries
    // would change the meaning of values already held.
    connect(m_pMode, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { m_pFairing->ModoApplyWingTo3D = index; });
    connect(m_pShowSlots, &QCheckBox::clicked, this,
            [this](bool on) { m_pFairing->MOSTRA_SLOT_SU_FAIRING_3D = on ? 1 : 0; });
    connect(GetDlgItemAs<QPushButton>(IDC_3D), &QPushButton::clicked, this,
            [this]
            {
                // An exception must not escape from a slot into Qt's event handling, so a failed
                // preview ends in a message and this dialog stays open.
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

BOOL CDialFairingAdvanced::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    CenterWindow();
    SetUpQuellixElementList(m_pList, m_pMode, m_pFairing->ModoApplyWingTo3D);
    m_pShowSlots->setChecked(m_pFairing->MOSTRA_SLOT_SU_FAIRING_3D != 0);
    FillList();
    return TRUE;
}

void CDialFairingAdvanced::FillList()
{
    FillQuellixElementList(m_pList, m_pFairing->Elementi);
    // Called explicitly because an empty list changes no current item and so sends no signal, yet
    // the switches still have to be disabled.
    ShowSwitches();
}

// The result is used directly as an index into Elementi, so the list's rows and the elements must
// correspond.
int CDialFairingAdvanced::GetSelected() const
{
    return GetSelectedQuellixElement(m_pList);
}

void CDialFairingAdvanced::EnableSwitches()
{
    const bool rows = m_pList->topLevelItemCount() > 0;
    m_pMode->setEnabled(rows);
    const CWingFairingBase& f = *m_pFairing;
    for (const SwitchRow& s : kSwitches)
        if (QWidget* w = GetDlgItem(s.id))
        {
            // A rib switch also needs its rib on the fairing. With three elements and
            // APPLICA_CENTINA_INTERNA at 0, the internal rib box is greyed while boxes without
            // such a condition stay enabled.
            bool on = rows;
            if (s.id == IDC_TO_EXTERNAL_RIBS)
                on = on && f.APPLICA_CENTINA_ESTERNA;
            else if (s.id == IDC_TO_INTERNAL_RIBS)
                on = on && f.APPLICA_CENTINA_INTERNA;
            else if (s.id == IDC_TO_CENTRAL_RIB)
                on = on && f.APPLICA_CENTINA_CENTRALE;
            w->setEnabled(on);
        }
    // Without a selected element e is null, surface is false and the boxes get this dialog's own
    // captions.
    const CElementoQuellix* e = f.Elementi.GetAt(GetSelected());
    const bool surface = e && e->TipoElemento == CElementoQuellix::kExternalSurface;
    // The external surface is the fairing itself: the owner's captions, and no sheeting switch.
    if (auto* c = GetDlgItemAs<QCheckBox>(IDC_TO_FORMERS))
        c->setText((surface ? m_owner.m_strFormersCaption : m_strFormersCaption).ToQString());
    if (auto* c = GetDlgItemAs<QCheckBox>(IDC_TO_SIDES))
        c->setText((surface ? m_owner.m_strSidesCaption : m_strSidesCaption).ToQString());
    // The box is hidden, not cleared: it keeps the state ShowSwitches gave it, so storing another
    // switch leaves the sheeting flag as it was.
    if (QWidget* w = GetDlgItem(IDC_TO_SHEETINGS))
        w->setVisible(!surface);
}

void CDialFairingAdvanced::ShowSwitches()
{
    if (const CElementoQuellix* e = m_pFairing->Elementi.GetAt(GetSelected()))
        for (const SwitchRow& s : kSwitches)
            if (auto* check = GetDlgItemAs<QCheckBox>(s.id))
                check->setChecked(e->*s.flag != 0);
    // Runs even when no element is found, since captions and enabling must follow the list in that
    // case too.
    EnableSwitches();
}

// Writes every existing box, not just the clicked one, and relies on ShowSwitches having loaded
// them from this same element. Flags become 0 or 1, so a stored 5 turns into 1 at the next click
// on any box; flags without a box in the rudder dialog are untouched.
void CDialFairingAdvanced::StoreSwitches()
{
    CElementoQuellix* e = m_pFairing->Elementi.GetAt(GetSelected());
    if (!e)
        return;
    for (const SwitchRow& s : kSwitches)
        if (auto* check = GetDlgItemAs<QCheckBox>(s.id))
            e->*s.flag = check->isChecked() ? 1 : 0;
}
