/*
 * Lets the user choose millimetres or inches and fills pickers with units of those sizes. The
 * dialog reads the unit from the helper when it opens and writes it back only on OK. The pickers
 * work as a pair: FillUnitsCombo stores each unit's list index with its entry and GetSelectedUnit
 * looks the unit up by that index, so both need the same list.
 */
#include "controls/DialUnitaMisuraWnd.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace
{
constexpr double kFactorTolerance = 1e-7;
} // namespace

CDialUnitaMisuraWnd::CDialUnitaMisuraWnd(CDialUnitaMisura& helper, QWidget* pParentWnd)
    : CContextDialog(185, pParentWnd), m_helper(helper)
{
    setWindowTitle(QStringLiteral("Select the unit of measurement for Raster"));
    // Wide enough for the whole caption.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 100);
    auto* box = new QVBoxLayout(this);
    auto* group = new QGroupBox(this);
    auto* radios = new QVBoxLayout(group);
    auto* mm = new QRadioButton(QStringLiteral("millimeters"), group);
    SetDlgCtrlID(mm, IDC_MILLIMETERS);
    auto* inch = new QRadioButton(QStringLiteral("inches"), group);
    SetDlgCtrlID(inch, IDC_INCHES);
    radios->addWidget(mm);
    radios->addWidget(inch);
    box->addWidget(group);
    box->addLayout(MakeButtonRow({{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {IDHELP, "Help"}}));
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);
}

BOOL CDialUnitaMisuraWnd::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    CheckRadioButton(IDC_MILLIMETERS, IDC_INCHES, m_helper.IsInch() ? IDC_INCHES : IDC_MILLIMETERS);
    CenterWindow();
    return TRUE;
}

void CDialUnitaMisuraWnd::OnOK()
{
    // Any answer but the inch button, even no button checked, counts as millimetres. The code is
    // set before SaveUnit so that the new choice is the one saved.
    m_helper.SetUnitCode(GetCheckedRadioButton(IDC_MILLIMETERS, IDC_INCHES) == IDC_INCHES
                             ? CDialUnitaMisura::kInches
                             : CDialUnitaMisura::kMillimetres);
    m_helper.SaveUnit();
    EndDialog(IDOK);
}

void InstallUnitDialog()
{
    SetUnitDialogRunner(
        [](CDialUnitaMisura& helper)
        {
            CDialUnitaMisuraWnd dialog(helper, helper.GetParentView());
            return dialog.DoModal();
        });
}

void FillUnitsCombo(const CUnitList& list, QComboBox* combo)
{
    QString current = combo->currentText();
    combo->clear();
    for (int i = 0; i < list.GetCount(); ++i)
    {
        const VERTEX& f = *list.Factors()[i];
        // Units of other sizes are left out, so rows and list indices can differ: if the first
        // unit is skipped, the second sits in row 0 with index 1 as its data.
        bool offered = std::fabs(f.x - 1.0) < kFactorTolerance ||
                       std::fabs(f.x - CDialUnitaMisura::kMMPerInch) < kFactorTolerance;
        if (f.y > 0.5 && offered)
            combo->addItem(list.Names()[i].ToQString(), i);
    }
    // Looked up by name because clear() dropped the old selection; a name no longer offered falls
    // back to the first row.
    int again = combo->findText(current);
    if (again >= 0)
        combo->setCurrentIndex(again);
    else if (combo->count() > 0)
        combo->setCurrentIndex(0);
}

bool GetSelectedUnit(const CUnitList& list, QComboBox* combo, CString& name, CString& abbrev, double& factor)
{
    if (!combo || combo->currentIndex() < 0)
        return false;
    bool ok = false;
    int i = combo->currentData().toInt(&ok);
    // An index past the end of the list, say after it shrank, is refused; on false the three
    // outputs stay untouched.
    if (!ok || i < 0 || i >= list.GetCount())
        return false;
    name = list.Names()[i];
    abbrev = list.Abbreviations()[i];
    factor = list.Factors()[i]->x;
    return true;
}
