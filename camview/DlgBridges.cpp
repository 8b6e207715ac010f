/*
 * Gathers bridge settings in three dialogs and leaves their use to the caller. Two of them share a
 * base that builds, shows and reads the count, spacing and size fields; each derived class calls
 * BuildCountRows in its constructor, ShowCountValues when it opens and ReadCountValues when it
 * closes. The display factors passed to the last two convert between stored and shown lengths.
 * Sizes that are too small are raised to a minimum without a message. Public members carry the
 * values in and out, so reusing a dialog object brings back its last entries.
 */
#include "camview/DlgBridges.h"

#include "controls/EditDouble.h"
#include "controls/EditInt.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/CamDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
// Returns the resource string, or the Latin-1 fallback when the resource gives an empty one.
QString Text(UINT id, const char* fallback)
{
    const CString s = LoadResString(id);
    return s.IsEmpty() ? QString::fromLatin1(fallback) : s.ToQString();
}

// An edit with the unit label behind it.
QWidget* WithUnit(QWidget* parent, QWidget* edit, const QString& unit, std::vector<QLabel*>* labels)
{
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(edit);
    auto* label = new QLabel(unit, row);
    h->addWidget(label);
    // The collected labels let OnInitDialog replace the unit text, which is not yet known when the
    // constructor runs.
    if (labels)
        labels->push_back(label);
    return row;
}
} // namespace

// The inch values are round figures near the metric ones, not exact conversions: 0.02 inch is
// 0.508 mm.
double CamMinBridgeLength(bool inches)
{
    return inches ? 0.02 : 0.5;
}

double CamMinBridgeHeight(bool inches)
{
    return inches ? 0.004 : 0.1;
}

// ---- shared count part ----

CDlgBridgeCountBase::CDlgBridgeCountBase(UINT id, QWidget* parent) : CContextDialog(id, parent) {}

// Adds the shared rows to the form of a derived dialog. The edits for spacing, length and height
// put their unit labels into m_unitLabels.
void CDlgBridgeCountBase::BuildCountRows(QFormLayout* form, const QString& unit)
{
    m_pModeCount = new QRadioButton(QStringLiteral("Add "), this);
    SetDlgCtrlID(m_pModeCount, IDC_MODE_COUNT);
    m_pCount = new CEditInt(this);
    SetDlgCtrlID(m_pCount, IDC_COUNT);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(m_pModeCount);
    countRow->addWidget(m_pCount);
    countRow->addWidget(new QLabel(QStringLiteral("bridges for each contour"), this));
    form->addRow(countRow);
    // The radio button stays outside the row made by WithUnit. Qt makes radio buttons exclude each
    // other only when they have the same parent, and the "Add" button is a child of the dialog.
    m_pModeSpacing = new QRadioButton(QStringLiteral("Add a bridge every "), this);
    SetDlgCtrlID(m_pModeSpacing, IDC_MODE_SPACING);
    m_pSpacing = new CEditDouble(this);
    SetDlgCtrlID(m_pSpacing, IDC_SPACING);
    form->addRow(m_pModeSpacing, WithUnit(this, m_pSpacing, unit, &m_unitLabels));
    m_pMin = new CEditInt(this);
    SetDlgCtrlID(m_pMin, IDC_MIN_COUNT);
    m_pMax = new CEditInt(this);
    SetDlgCtrlID(m_pMax, IDC_MAX_COUNT);
    auto* limits = new QHBoxLayout;
    limits->addWidget(new QLabel(QStringLiteral("min. number = "), this));
    limits->addWidget(m_pMin);
    limits->addWidget(new QLabel(QStringLiteral("max. number = "), this));
    limits->addWidget(m_pMax);
    form->addRow(QString(), limits);
    m_pLength = new CEditDouble(this);
    SetDlgCtrlID(m_pLength, IDC_LENGTH);
    form->addRow(QStringLiteral("Bridge length (L) = "), WithUnit(this, m_pLength, unit, &m_unitLabels));
    m_pHeight = new CEditDouble(this);
    SetDlgCtrlID(m_pHeight, IDC_HEIGHT);
    form->addRow(QStringLiteral("Bridge height (H) = "), WithUnit(this, m_pHeight, unit, &m_unitLabels));
    // UpdateEnabling is virtual, and the overrides use controls that the derived constructors
    // create after this call. No radio button may therefore be toggled before construction is
    // finished.
    connect(m_pModeCount, &QRadioButton::toggled, this, [this] { UpdateEnabling(); });
    connect(m_pModeSpacing, &QRadioButton::toggled, this, [this] { UpdateEnabling(); });
}

// Puts the members into the controls; toDisplay scales the three lengths but not the counts. With
// 1 / 25.4 and 3 decimals, a spacing of 80 mm appears as 3.150 inch.
void CDlgBridgeCountBase::ShowCountValues(int decimals, double toDisplay)
{
    (Mode == 1 ? m_pModeSpacing : m_pModeCount)->setChecked(true);
    m_pCount->SetValue(Count);
    m_pSpacing->SetValue(Spacing * toDisplay, decimals);
    m_pMin->SetValue(MinCount);
    m_pMax->SetValue(MaxCount);
    m_pLength->SetValue(BridgeLength * toDisplay, decimals);
    m_pHeight->SetValue(BridgeHeight * toDisplay, decimals);
    // Needed although the radio buttons are connected: toggled is not sent when a button already
    // has the wanted state. The call also reaches the override of the derived dialog.
    UpdateEnabling();
}

// Reads the fields of both modes, including the disabled ones, so the settings of the other mode
// are kept too. fromDisplay must be the inverse of the factor given to ShowCountValues. Lower
// limits for the lengths are applied by the callers afterwards.
void CDlgBridgeCountBase::ReadCountValues(double fromDisplay)
{
    Mode = m_pModeSpacing->isChecked() ? 1 : 0;
    Count = m_pCount->GetValue();
    MinCount = m_pMin->GetValue();
    MaxCount = m_pMax->GetValue();
    Spacing = m_pSpacing->GetValue() * fromDisplay;
    BridgeLength = m_pLength->GetValue() * fromDisplay;
    BridgeHeight = m_pHeight->GetValue() * fromDisplay;
}

void CDlgBridgeCountBase::UpdateEnabling()
{
    // Length and height apply in both modes and so are not switched here.
    const bool spacing = m_pModeSpacing->isChecked();
    m_pCount->setEnabled(!spacing);
    m_pSpacing->setEnabled(spacing);
    m_pMin->setEnabled(spacing);
    m_pMax->setEnabled(spacing);
}

// ---- 505 ----

CDlgAddBridgesRegions::CDlgAddBridgesRegions(QWidget* parent) : CDlgBridgeCountBase(IDD, parent)
{
    setWindowTitle(QStringLiteral("Add bridges to regions..."));
    auto* box = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    BuildCountRows(form, QStringLiteral("mm"));
    m_pTarget = new QComboBox(this);
    SetDlgCtrlID(m_pTarget, IDC_TARGET);
    form->addRow(QStringLiteral("Apply to "), m_pTarget);
    m_pExisting = new QComboBox(this);
    SetDlgCtrlID(m_pExisting, IDC_EXISTING);
    form->addRow(QStringLiteral("regions already including bridges "), m_pExisting);
    m_pSelected = new QLabel(this);
    SetDlgCtrlID(m_pSelected, IDC_SELECTED_COUNT);
    m_pSelect = new QPushButton(QStringLiteral("x"), this);
    SetDlgCtrlID(m_pSelect, IDC_SELECT);
    m_pSelect->setToolTip(QStringLiteral("Select regions"));
    auto* selectRow = new QHBoxLayout;
    selectRow->addWidget(m_pSelected);
    selectRow->addWidget(m_pSelect);
    form->addRow(selectRow);
    box->addLayout(form);
    box->addLayout(MakeButtonRow({{IDOK, "OK"}, {IDCANCEL, "Cancel"}}));
    connect(m_pTarget, &QComboBox::currentIndexChanged, this, [this] { UpdateEnabling(); });
    // This button ends the dialog with its own id, which the caller can tell from IDOK. The values
    // are read first, so they are shown again when the same object is reopened. Unlike OnOK, this
    // way out does not ask for a selected region.
    connect(m_pSelect, &QPushButton::clicked, this,
            [this]
            {
                if (ReadValues())
                    EndDialog(IDC_SELECT);
            });
}

BOOL CDlgAddBridgesRegions::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    CGVKCurves* curves = m_pDrawing ? m_pDrawing->GetCurves() : nullptr;
    m_bInches = m_pDrawing && m_pDrawing->IsInches();
    {
        // Filling m_pTarget would otherwise call UpdateEnabling through its signal while the lists
        // are incomplete.
        QSignalBlocker a(m_pTarget), b(m_pExisting);
        m_pTarget->clear();
        m_pTarget->addItem(Text(65028, "all regions"), 0);
        m_pTarget->addItem(Text(65029, "selected regions"), 1);
        m_pExisting->clear();
        m_pExisting->addItem(Text(65030, "ignoring"), 0);
        m_pExisting->addItem(QStringLiteral("including them, replacing their bridges"), 1);
    }
    // Runs once for each dialog object and overwrites whatever the caller put into these three
    // members before the first run. Later runs keep the last entries. The inch defaults are round
    // numbers: 4 inch is 101.6 mm, not 80.
    if (!m_bDefaultsSet)
    {
        m_bDefaultsSet = true;
        Spacing = m_bInches ? 4.0 : 80.0;
        BridgeLength = m_bInches ? 0.25 : 5.0;
        BridgeHeight = m_bInches ? 0.05 : 1.0;
    }
    const QString unit = curves ? curves->unitAbbreviation.ToQString() : QStringLiteral("mm");
    for (QLabel* l : m_unitLabels)
        l->setText(unit);
    // The count is taken once on opening, and OnOK relies on it. Without curves it stays 0, so the
    // choice of selected regions is then refused.
    m_nSelected = 0;
    if (curves)
    {
        curves->DeselectOtherTypes(CAD_OBJ_REGION);
        m_nSelected = curves->CountSelectedOfType(CAD_OBJ_REGION);
    }
    // The text holds a printf-style %i, which QString::arg would not fill, so it is replaced as
    // plain text.
    m_pSelected->setText(Text(IDS_REGIONS_SELECTED, "%i region(s) selected")
                             .replace(QStringLiteral("%i"), QString::number(m_nSelected)));
    m_pTarget->setCurrentIndex(std::clamp(Target, 0, 1));
    m_pExisting->setCurrentIndex(std::clamp(Existing, 0, 1));
    // The lengths are already in the drawing's unit, hence the factor 1.0; only the decimals
    // depend on the unit.
    ShowCountValues(m_bInches ? 3 : 1, 1.0);
    CenterWindow();
    return TRUE;
}

// Shows the selection count and its button only for target 1. ShowCountValues also gets here
// through the virtual call, which covers an opening where the target index did not change and sent
// no signal.
void CDlgAddBridgesRegions::UpdateEnabling()
{
    CDlgBridgeCountBase::UpdateEnabling();
    const bool selected = m_pTarget->currentIndex() == 1;
    m_pSelected->setVisible(selected);
    m_pSelect->setVisible(selected);
}

// Stores the entries and raises small lengths to their limits; it does not look at the selection.
bool CDlgAddBridgesRegions::ReadValues()
{
    ReadCountValues(1.0);
    const double f = m_pDrawing && m_pDrawing->GetCurves() ? m_pDrawing->GetCurves()->unitFactor : 1.0;
    BridgeLength = std::max(BridgeLength, CamMinBridgeLength(m_bInches));
    // The smallest spacing is 5 divided by the unit factor: 5 for a factor of 1, about 0.197 for
    // 25.4. A factor of 0 or less is taken as 1, which avoids dividing by zero.
    Spacing = std::max(Spacing, 5.0 / (f > 0 ? f : 1.0));
    BridgeHeight = std::max(BridgeHeight, CamMinBridgeHeight(m_bInches));
    // A combo without a selection reports -1, which becomes the first choice, 0.
    Target = std::max(0, m_pTarget->currentIndex());
    Existing = std::max(0, m_pExisting->currentIndex());
    return true;
}

void CDlgAddBridgesRegions::OnOK()
{
    // Must come before the test, which needs the current Target. The entries are thus stored even
    // when the message keeps the dialog open.
    ReadValues();
    if (Target == 1 && m_nSelected == 0)
    {
        AfxMessageBox(IDS_NO_REGIONS_SELECTED, MB_OK | MB_ICONERROR);
        return;
    }
    EndDialog(IDOK);
}

// ---- 545 ----

CDlgAddBridgesPaths::CDlgAddBridgesPaths(QWidget* parent) : CDlgBridgeCountBase(IDD, parent)
{
    setWindowTitle(QStringLiteral("Add bridges to cutting Paths..."));
    auto* box = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    BuildCountRows(form, QStringLiteral("mm"));
    m_pIslands = new QCheckBox(QStringLiteral("Apply Bridges also to Islands longer than: "), this);
    SetDlgCtrlID(m_pIslands, IDC_ISLANDS);
    m_pIslandLength = new CEditDouble(this);
    SetDlgCtrlID(m_pIslandLength, IDC_ISLAND_LENGTH);
    form->addRow(m_pIslands, WithUnit(this, m_pIslandLength, QStringLiteral("mm"), &m_unitLabels));
    box->addLayout(form);
    box->addLayout(MakeButtonRow({{IDOK, "OK"}, {IDCANCEL, "Cancel"}}));
    connect(m_pIslands, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
}

BOOL CDlgAddBridgesPaths::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    // Without a unit helper the dialog works in millimetres.
    const bool inch = g_pUnitHelper && g_pUnitHelper->IsInch();
    for (QLabel* l : m_unitLabels)
        l->setText(inch ? QStringLiteral("in") : QStringLiteral("mm"));
    // The box is set before ShowCountValues, whose virtual call to UpdateEnabling then enables or
    // disables the island length to match.
    m_pIslands->setChecked(IslandBridges != FALSE);
    m_pIslandLength->SetValue(inch ? IslandMinLength / 25.4 : IslandMinLength, inch ? 3 : 2);
    ShowCountValues(inch ? 3 : 2, inch ? 1 / 25.4 : 1.0);
    CenterWindow();
    return TRUE;
}

void CDlgAddBridgesPaths::UpdateEnabling()
{
    CDlgBridgeCountBase::UpdateEnabling();
    m_pIslandLength->setEnabled(m_pIslands->isChecked());
}

void CDlgAddBridgesPaths::OnOK()
{
    const bool inch = g_pUnitHelper && g_pUnitHelper->IsInch();
    // Converts to millimetres first, because the limits below are in millimetres whatever unit is
    // shown. An entry of 0.05 inch becomes 1.27 mm and is raised to 2.
    ReadCountValues(inch ? 25.4 : 1.0);
    BridgeLength = std::max(BridgeLength, 2.0);
    Spacing = std::max(Spacing, 10.0);
    BridgeHeight = std::max(BridgeHeight, 1.0);
    IslandBridges = m_pIslands->isChecked() ? TRUE : FALSE;
    // The island length has no lower limit here and is stored even when the box is off, so
    // IslandBridges decides whether it counts.
    IslandMinLength = m_pIslandLength->GetValue() * (inch ? 25.4 : 1.0);
    EndDialog(IDOK);
}

// ---- 507 ----

CDlgBridgeParams::CDlgBridgeParams(QWidget* parent) : CContextDialog(IDD, parent)
{
    setWindowTitle(QStringLiteral("Bridges parameters..."));
    auto* box = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_pLength = new CEditDouble(this);
    SetDlgCtrlID(m_pLength, IDC_LENGTH);
    m_pHeight = new CEditDouble(this);
    SetDlgCtrlID(m_pHeight, IDC_HEIGHT);
    m_pApplyLength = new QCheckBox(QStringLiteral("Apply new L"), this);
    SetDlgCtrlID(m_pApplyLength, IDC_APPLY_LENGTH);
    m_pApplyHeight = new QCheckBox(QStringLiteral("Apply new H"), this);
    SetDlgCtrlID(m_pApplyHeight, IDC_APPLY_HEIGHT);
    std::vector<QLabel*> units;
    form->addRow(QStringLiteral("Bridge length (L) = "),
                 WithUnit(this, m_pLength, QStringLiteral("mm"), &units));
    form->addRow(QString(), m_pApplyLength);
    form->addRow(QStringLiteral("Bridge height (H) = "),
                 WithUnit(this, m_pHeight, QStringLiteral("mm"), &units));
    form->addRow(QString(), m_pApplyHeight);
    // WithUnit adds the labels in the order of the calls, so 0 belongs to the length and 1 to the
    // height.
    m_pUnits[0] = units[0];
    m_pUnits[1] = units[1];
    box->addLayout(form);
    box->addLayout(MakeButtonRow({{IDOK, "OK"}, {IDCANCEL, "Cancel"}}));
    connect(m_pApplyLength, &QCheckBox::toggled, this, [this] { UpdateOk(); });
    connect(m_pApplyHeight, &QCheckBox::toggled, this, [this] { UpdateOk(); });
}

BOOL CDlgBridgeParams::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    m_bInches = m_pDrawing && m_pDrawing->IsInches();
    const QString unit = m_pDrawing && m_pDrawing->GetCurves()
                             ? m_pDrawing->GetCurves()->unitAbbreviation.ToQString()
                             : QStringLiteral("mm");
    m_pUnits[0]->setText(unit);
    m_pUnits[1]->setText(unit);
    m_pLength->SetValue(BridgeLength, m_bInches ? 3 : 1);
    m_pHeight->SetValue(BridgeHeight, m_bInches ? 3 : 1);
    m_pApplyLength->setChecked(ApplyLength != FALSE);
    m_pApplyHeight->setChecked(ApplyHeight != FALSE);
    // Called directly because setChecked sends no signal when a box already has that state.
    UpdateOk();
    CenterWindow();
    return TRUE;
}

// OK is available only while at least one of the two values is to be applied.
void CDlgBridgeParams::UpdateOk()
{
    if (QWidget* ok = GetDlgItem(IDOK))
        ok->setEnabled(m_pApplyLength->isChecked() || m_pApplyHeight->isChecked());
}

void CDlgBridgeParams::OnOK()
{
    // Repeats the rule of UpdateOk for calls that do not come through the button.
    if (!m_pApplyLength->isChecked() && !m_pApplyHeight->isChecked())
        return;
    // Both values are stored even if only one box is checked; the caller has to look at
    // ApplyLength and ApplyHeight before using them.
    BridgeLength = std::max(m_pLength->GetValue(), CamMinBridgeLength(m_bInches));
    BridgeHeight = std::max(m_pHeight->GetValue(), CamMinBridgeHeight(m_bInches));
    ApplyLength = m_pApplyLength->isChecked() ? TRUE : FALSE;
    ApplyHeight = m_pApplyHeight->isChecked() ? TRUE : FALSE;
    EndDialog(IDOK);
}
