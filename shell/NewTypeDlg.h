#pragma once
// CNewTypeDlg: the "New" chooser over the document templates; the index of the chosen row
// is the template's number less one (0 CAD drawing, 1 CAM project).
#include "platform/ui/Dialog.h"

#include <vector>

class CNewTypeDlg : public CDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 30721,
        IDC_LIST = 100,
    };
    // The templates' names for a new file, in registration order.
    explicit CNewTypeDlg(const std::vector<CString>& names, QWidget* pParentWnd = nullptr);

    int m_nIndex = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
