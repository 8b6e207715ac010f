#pragma once
// CPrintSetupDlg: the print set-up dialog. It chooses the printer, the paper size and the
// orientation the program prints with; nothing is printed from it, so it has no page
// ranges and no copies.
#include "platform/ui/Dialog.h"

#include <QPageLayout>
#include <QPageSize>

#include <vector>

// One printer as the set-up offers it.
struct CPrinterChoice
{
    CString name;
    // Make and model, and where it stands, as the print system describes them.
    CString type;
    CString location;
    std::vector<QPageSize> paperSizes;
    QPageSize defaultPaper;
    bool isDefault = false;
};

// The installed printers of the print system, in its order.
std::vector<CPrinterChoice> GetInstalledPrinters();

class CPrintSetupDlg : public CDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 1538,
        IDC_PRINTER = 1139,
        IDC_TYPE = 1095,
        IDC_WHERE = 1097,
        IDC_PAPER = 1137,
        IDC_PORTRAIT = 1056,
        IDC_LANDSCAPE = 1057,
        IDC_ORIENTATION_ICON = 1084,
    };
    // The printers to choose from; there is at least one.
    explicit CPrintSetupDlg(std::vector<CPrinterChoice> printers, QWidget* pParentWnd = nullptr);

    // In: the current choice (an unknown printer gives the default one, an unknown paper
    // the printer's default paper); out: the chosen one.
    CString m_strPrinter;
    QPageSize m_paper;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    const CPrinterChoice* SelectedPrinter() const;
    // Describes the selected printer and lists its paper sizes, keeping the wanted one
    // when the printer has it.
    void ShowPrinter(const QPageSize& wanted);
    void ShowOrientation();

    std::vector<CPrinterChoice> m_printers;
};
