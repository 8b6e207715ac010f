#pragma once
// CDialSpaceEvenly: dialog 142, the two former numbers (1-based) between which the formers
// editor spaces the formers evenly.
#include "controls/ContextDialog.h"

class CEditIntPos;

class CDialSpaceEvenly : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 142,
        IDC_FIRST = 1077,
        IDC_SECOND = 1078,
    };
    explicit CDialSpaceEvenly(QWidget* pParentWnd = nullptr);

    int m_nFirst = 1;
    int m_nSecond = 1;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CEditIntPos* m_pFirst = nullptr;
    CEditIntPos* m_pSecond = nullptr;
};
