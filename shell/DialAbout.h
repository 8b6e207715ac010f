#pragma once
// CDialAbout: dialog 100, the program's version and rights notice and the link to the
// maker's user forum.
#include "platform/ui/Dialog.h"

class CLinkStatic;

class CDialAbout : public CDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDC_LINK = 1276,
        IDC_VERSION = 1277,
        IDC_RIGHTS = 1278
    };
    explicit CDialAbout(QWidget* pParentWnd = nullptr);

    CString m_strVersion;
    CString m_strRights;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CLinkStatic* m_pLink;
};
