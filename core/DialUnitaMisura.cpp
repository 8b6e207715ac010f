#include "core/DialUnitaMisura.h"

#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/RecordFormat.h"
#include "platform/afx/StdioFile.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

namespace
{
constexpr const char* kSection = "UnitaMisura";
constexpr const char* kKey = "Codice";
constexpr double kFactorTolerance = 1e-7;

} // namespace

CDialUnitaMisura::CDialUnitaMisura(QWidget* pParentView) : m_pParentView(pParentView)
{
    LoadUnit();
}

void CDialUnitaMisura::LoadUnit()
{
    CIniFile ini;
    m_nUnitCode = ini.GetInt(kSection, kKey, kMillimetres);
}

void CDialUnitaMisura::SaveUnit()
{
    CIniFile ini;
    ini.WriteInt(kSection, kKey, m_nUnitCode);
}

INT_PTR CDialUnitaMisura::DoModal()
{
    CDialUnitaMisuraWnd dialog(*this, m_pParentView);
    return dialog.DoModal();
}

CString CDialUnitaMisura::FormatNumber(double value) const
{
    return FormatString(IsInch() ? "%.3lf" : "%.2lf", value);
}

CString CDialUnitaMisura::FormatWithUnit(double mm, int decimalsMM, int decimalsInch) const
{
    CString format =
        FormatString("%%.%ilf %s", IsInch() ? decimalsInch : decimalsMM, GetUnitAbbrev().GetString());
    CString text;
    text.Format(format.GetString(), FromMM(mm));
    return text;
}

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
    m_helper.SetUnitCode(GetCheckedRadioButton(IDC_MILLIMETERS, IDC_INCHES) == IDC_INCHES
                             ? CDialUnitaMisura::kInches
                             : CDialUnitaMisura::kMillimetres);
    m_helper.SaveUnit();
    EndDialog(IDOK);
}

CUnitList::CUnitList()
{
    Read(g_strUserDataFolder + kUnitsFileName);
}

CUnitList::CUnitList(const CString& path)
{
    Read(path);
}

void CUnitList::Read(const CString& path)
{
    CStdioFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::typeText, &error))
    {
        ReportFileException(path, &error);
        return;
    }
    CString line;
    while (file.ReadString(line))
    {
        // The line feed ends the last field like the others.
        CString record = line + "\n";
        CString name, abbrev;
        double factor = -1.0, listed = -1.0;
        CRecordFormat format;
        format.ReadString(record, name);
        format.ReadString(record, abbrev);
        format.ReadDouble(record, factor);
        format.ReadDouble(record, listed);
        m_names.Add(name);
        m_abbrevs.Add(abbrev);
        m_factors.AddVertex(factor, listed, 1);
    }
    if (file.IsDamaged())
    {
        CFileException damaged(CFileException::invalidFile, 0, path);
        ReportFileException(path, &damaged);
    }
}

void CUnitList::FillUnitsCombo(QComboBox* combo) const
{
    QString current = combo->currentText();
    combo->clear();
    for (int i = 0; i < GetCount(); ++i)
    {
        const VERTEX& f = *m_factors[i];
        bool offered = std::fabs(f.x - 1.0) < kFactorTolerance ||
                       std::fabs(f.x - CDialUnitaMisura::kMMPerInch) < kFactorTolerance;
        if (f.y > 0.5 && offered)
            combo->addItem(m_names[i].ToQString(), i);
    }
    int again = combo->findText(current);
    if (again >= 0)
        combo->setCurrentIndex(again);
    else if (combo->count() > 0)
        combo->setCurrentIndex(0);
}

bool CUnitList::GetSelectedUnit(QComboBox* combo, CString& name, CString& abbrev, double& factor) const
{
    if (!combo || combo->currentIndex() < 0)
        return false;
    bool ok = false;
    int i = combo->currentData().toInt(&ok);
    if (!ok || i < 0 || i >= GetCount())
        return false;
    name = m_names[i];
    abbrev = m_abbrevs[i];
    factor = m_factors[i]->x;
    return true;
}

void CUnitList::FindUnitByFactor(double factor, CString& name, CString& abbrev) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (std::fabs(m_factors[i]->x - factor) < kFactorTolerance)
        {
            name = m_names[i];
            abbrev = m_abbrevs[i];
            return;
        }
}
