/*
 * Keeps the chosen unit of measure in the program's INI file, formats lengths in it, and reads the
 * list of known units from a text file. The dialog itself is shown by a function installed through
 * SetUnitDialogRunner.
 */
#include "core/DialUnitaMisura.h"

#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/RecordFormat.h"
#include "platform/afx/StdioFile.h"
#include "platform/ui/MessageBox.h"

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

namespace
{
UnitDialogRunner& Runner()
{
    // Local static, so it is constructed at first use and does not depend on the initialisation
    // order of other source files.
    static UnitDialogRunner runner;
    return runner;
}
} // namespace

void SetUnitDialogRunner(UnitDialogRunner runner)
{
    Runner() = std::move(runner);
}

INT_PTR CDialUnitaMisura::DoModal()
{
    // With no runner installed the caller sees a cancelled dialog.
    if (!Runner())
        return IDCANCEL;
    return Runner()(*this);
}

CString CDialUnitaMisura::FormatNumber(double value) const
{
    return FormatString(IsInch() ? "%.3lf" : "%.2lf", value);
}

CString CDialUnitaMisura::FormatWithUnit(double mm, int decimalsMM, int decimalsInch) const
{
    // Builds a format first, then applies it: "%%" yields a plain percent sign, so 2 decimals and
    // the abbreviation "mm" give "%.2lf mm".
    CString format =
        FormatString("%%.%ilf %s", IsInch() ? decimalsInch : decimalsMM, GetUnitAbbrev().GetString());
    CString text;
    text.Format(format.GetString(), FromMM(mm));
    return text;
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
        // The starting values are what a field keeps if ReadDouble does not set it.
        double factor = -1.0, listed = -1.0;
        CRecordFormat format;
        format.ReadString(record, name);
        format.ReadString(record, abbrev);
        format.ReadDouble(record, factor);
        format.ReadDouble(record, listed);
        // One entry goes into each of the three lists per line, so the same index names the same
        // unit in all of them.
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

void CUnitList::FindUnitByFactor(double factor, CString& name, CString& abbrev) const
{
    // The first factor within the tolerance wins: 25.40000005 matches 25.4, being 5e-8 away.
    // Without a match name and abbrev keep what the caller put in them.
    for (int i = 0; i < GetCount(); ++i)
        if (std::fabs(m_factors[i]->x - factor) < kFactorTolerance)
        {
            name = m_names[i];
            abbrev = m_abbrevs[i];
            return;
        }
}
