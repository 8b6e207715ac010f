#pragma once
// Units of measurement. Lengths inside the program are millimetres; CDialUnitaMisura is the
// unit helper that converts and formats them for the user's unit (millimetres or inches)
// and runs the unit dialog. The helper itself is no widget, so model code can use it
// without a display; DoModal runs the dialog that the controls layer installs. CUnitList
// is the list of named units of the units file "Hollam.uni". Qt first: moc cannot read
// <compare> unless a Qt header came before it.
#include <QObject>

#include "core/VertexList.h"
#include "platform/afx/Array.h"
#include "platform/afx/String.h"

#include <functional>

class QWidget;

inline constexpr const char* kUnitsFileName = "Hollam.uni";

class CDialUnitaMisura;

// Runs the unit dialog for a helper and gives its result (IDOK stores the chosen unit).
// Installed with the program's windows; without one DoModal gives IDCANCEL.
using UnitDialogRunner = std::function<INT_PTR(CDialUnitaMisura&)>;
void SetUnitDialogRunner(UnitDialogRunner runner);

class CDialUnitaMisura
{
public:
    static constexpr double kMMPerInch = 25.4;
    static constexpr double kInchPerMM = 0.03937007874015748;
    enum : int
    {
        kMillimetres = 0,
        kInches = 1
    };

    // Loads the unit code; the parent view is the owner of the dialog.
    explicit CDialUnitaMisura(QWidget* pParentView = nullptr);

    // "Codice" of the section "UnitaMisura" of the program INI, default millimetres.
    void LoadUnit();
    void SaveUnit();
    // Runs dialog 185; on OK the chosen unit is stored and used at once.
    INT_PTR DoModal();

    bool IsInch() const { return m_nUnitCode == kInches; }
    double ToMM(double value) const { return IsInch() ? value * kMMPerInch : value; }
    double FromMM(double mm) const { return IsInch() ? mm * kInchPerMM : mm; }
    // A value already in the display unit: "%.3lf" in inches, "%.2lf" in millimetres.
    CString FormatNumber(double value) const;
    CString FormatValue(double mm) const { return FormatNumber(FromMM(mm)); }
    CString GetUnitName() const { return IsInch() ? "inches" : "mm"; }
    CString GetUnitAbbrev() const { return IsInch() ? "in" : "mm"; }
    // The value in the display unit with the decimals of that unit and its abbreviation.
    CString FormatWithUnit(double mm, int decimalsMM, int decimalsInch) const;

    int GetUnitCode() const { return m_nUnitCode; }
    void SetUnitCode(int code) { m_nUnitCode = code; }
    QWidget* GetParentView() const { return m_pParentView; }

private:
    QWidget* m_pParentView;
    int m_nUnitCode = -1;
};

class CUnitList
{
public:
    // Reads the units file of the user data folder; a missing file is reported and leaves
    // the list empty.
    CUnitList();
    // Reads the given file instead.
    explicit CUnitList(const CString& path);

    void FindUnitByFactor(double factor, CString& name, CString& abbrev) const;

    int GetCount() const { return static_cast<int>(m_names.GetSize()); }
    const CStringArray& Names() const { return m_names; }
    const CStringArray& Abbreviations() const { return m_abbrevs; }
    // x: size of the unit in millimetres; y: listing flag (offered when above 0.5).
    const CVertexList& Factors() const { return m_factors; }

private:
    void Read(const CString& path);

    CStringArray m_names;
    CStringArray m_abbrevs;
    CVertexList m_factors;
};
