#pragma once
// The dialogs of the toolpath outputs: 535 "Save Toolpaths " (machine file, toolpaths, paths
// and G-code file), 533 "Export Toolpaths to 3D DXF file" and 536 "Simulate Toolpaths........".
// Each remembers its choices in its section of the program INI.
#include <QWidget>

#include "controls/ContextDialog.h"
#include "platform/afx/String.h"

class CPostProcessor;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// Whether the file can be written, without emptying one that is there; a file made for the
// test is removed again.
bool CanWriteFile(const CString& path);
// "Impossible to open file  '<path>'" (63908), error icon.
void ReportCannotOpen(const CString& path);
// The path with its extension replaced (or added) by ext, without the dot.
CString WithExtension(const CString& path, const CString& ext);

enum : int
{
    IDC_TP_ALL = 2221,
    IDC_TP_ENABLED = 2222,
    IDC_TP_SELECTED = 2223,
    IDC_TP_OUTPUT = 2224,
    IDC_TP_MACHINE = 2225,
    IDC_TP_WHAT = 2227,
    IDC_TP_RESOLUTION = 2228,
    IDC_TP_BROWSE_OUTPUT = 1936,
    IDC_TP_BROWSE_MACHINE = 1937,
    IDC_TP_ONLY_VIEWED = 1141,
    IDC_TP_PRECISION = 1044,
};

// The parts common to the three: which toolpaths ("Quali") and which paths ("Cosa").
class CDlgToolpathChoice : public CContextDialog
{
    Q_OBJECT
public:
    CDlgToolpathChoice(UINT id, const char* title, const char* whatLabel, QWidget* parent);

    int m_nQuali = 1;
    int m_nCosa = 0;
    // Set on OK.
    BOOL m_bMain = TRUE;
    BOOL m_bPreDrill = TRUE;

protected:
    void ShowChoice();
    void TakeChoice();
    void SetResults();
    QButtonGroup* m_pQuali = nullptr;
    QComboBox* m_pCosa = nullptr;
    QVBoxLayout* m_pBox = nullptr;
};

class CDlgSaveToolpaths : public CDlgToolpathChoice
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 535
    };
    explicit CDlgSaveToolpaths(QWidget* parent = nullptr);

    CString m_strNomeFile;
    CString m_strNomeFileCon;
    // Given by the caller before the run; loaded from the machine file.
    CPostProcessor* m_pPost = nullptr;

    void OnBrowseMachineFile();
    void OnBrowseOutputFile();
    void FixOutputExtension();
    void UpdateOkButton();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    bool LoadMachine();
    QLineEdit* m_pMachine = nullptr;
    QLineEdit* m_pOutput = nullptr;
};

class CDlgExportToolpathsDxf3D : public CDlgToolpathChoice
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 533
    };
    explicit CDlgExportToolpathsDxf3D(QWidget* parent = nullptr);

    CString m_strNomeFileDXF;

    void OnBrowse();
    void UpdateOkButton();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    QLineEdit* m_pOutput = nullptr;
};

class CDlgSimulateToolpaths : public CDlgToolpathChoice
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 536
    };
    explicit CDlgSimulateToolpaths(QWidget* parent = nullptr);

    // Given by the caller before the run.
    BOOL m_bVisibleDiffers = FALSE;
    BOOL m_bInches = FALSE;
    double m_dMaterialArea = 0;
    double m_dVisibleArea = 0;
    // Settings and results.
    int m_nResolution = 1;
    BOOL m_bShowOnlyViewed = FALSE;

    double GetResolution() const;
    void UpdatePrecisionText();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    QComboBox* m_pResolution = nullptr;
    QCheckBox* m_pOnlyViewed = nullptr;
    QLabel* m_pPrecision = nullptr;
};
