/*
 * Carries four nesting options between the public members and the controls. The constructor only
 * builds the controls; OnInitDialog fills the two lists and copies the members in, and OnOK copies
 * the controls back before it closes the dialog. Nothing else here writes the members, so they
 * keep their old values unless OnOK runs.
 */
#include "camview/DialNestingSettings.h"

#include "platform/ui/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
void Fill(QComboBox* combo, UINT first, const char* const fallback[4])
{
    // Clearing and filling change the current index, so the combo's signals are held back until
    // the function returns.
    QSignalBlocker block(combo);
    combo->clear();
    for (int i = 0; i < 4; ++i)
    {
        // The four strings have consecutive ids: with first = 65020, entry 2 is string 65022, or
        // "High" if that is empty. The item data i is the option value that OnOK reads back.
        const CString s = LoadResString(first + i);
        combo->addItem(s.IsEmpty() ? QString::fromLatin1(fallback[i]) : s.ToQString(), i);
    }
}
} // namespace

CDialNestingSettings::CDialNestingSettings(QWidget* pParentWnd) : CContextDialog(IDD, pParentWnd)
{
    setWindowTitle(QStringLiteral("Nesting settings "));
    auto* box = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_pPrecision = new QComboBox(this);
    SetDlgCtrlID(m_pPrecision, IDC_PRECISION);
    form->addRow(QStringLiteral("Placement precision :"), m_pPrecision);
    m_pPlacement = new QComboBox(this);
    SetDlgCtrlID(m_pPlacement, IDC_PLACEMENT);
    form->addRow(QStringLiteral("Place parts from the :"), m_pPlacement);
    box->addLayout(form);
    m_pRotate = new QCheckBox(QStringLiteral("Allow rotation by 180 degrees"), this);
    SetDlgCtrlID(m_pRotate, IDC_ROTATE_180);
    box->addWidget(m_pRotate);
    m_pPartInPart = new QCheckBox(QStringLiteral("Place parts inside the holes of other parts"), this);
    SetDlgCtrlID(m_pPartInPart, IDC_PART_IN_PART);
    box->addWidget(m_pPartInPart);
    box->addLayout(MakeButtonRow({{IDOK, "OK"}, {IDCANCEL, "Cancel"}}));
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);
}

BOOL CDialNestingSettings::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    static const char* const precision[4] = {"Low", "Medium", "High", "Very High"};
    static const char* const placement[4] = {"Bottom side", "Left side", "Top side", "Right side"};
    Fill(m_pPrecision, 65020, precision);
    Fill(m_pPlacement, 65024, placement);
    // A value outside 0 to 3 is pulled to the nearest end, for example 7 to 3. Unclamped, it would
    // leave the combo without a selection.
    m_pPrecision->setCurrentIndex(std::clamp(m_iPrecision, 0, 3));
    m_pPlacement->setCurrentIndex(std::clamp(m_iPlacement, 0, 3));
    m_pRotate->setChecked(m_bRotate180 != FALSE);
    m_pPartInPart->setChecked(m_bPartInPart != FALSE);
    CenterWindow();
    return TRUE;
}

void CDialNestingSettings::OnOK()
{
    m_iPrecision = m_pPrecision->currentData().toInt();
    m_iPlacement = m_pPlacement->currentData().toInt();
    m_bRotate180 = m_pRotate->isChecked() ? TRUE : FALSE;
    m_bPartInPart = m_pPartInPart->isChecked() ? TRUE : FALSE;
    EndDialog(IDOK);
}
