#pragma once
// CDialLanguage: dialog 680 "Language"; the index of the chosen entry is the language
// code (0 Italian ... 5 Portuguese).
#include "platform/ui/Dialog.h"

class CDialLanguage : public CDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDC_LANGUAGE = 3151
    };
    explicit CDialLanguage(QWidget* pParentWnd = nullptr);

    int m_nIndex = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
