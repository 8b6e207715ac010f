/*
 * Asks for two former numbers, starting from those the caller put in the members, and hands them
 * back in ascending order on OK.
 */
#include "partdialogs/DialSpaceEvenly.h"

#include "controls/EditInt.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

CDialSpaceEvenly::CDialSpaceEvenly(QWidget* pParentWnd) : CContextDialog(IDD, pParentWnd)
{
    setWindowTitle("Space evenly some Formers....");
    auto* box = new QVBoxLayout(this);
    box->addWidget(new QLabel("Space evenly the Formers included between ", this));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Former #", this), 0, 0, Qt::AlignRight);
    m_pFirst = new CEditIntPos(this);
    SetDlgCtrlID(m_pFirst, IDC_FIRST);
    grid->addWidget(m_pFirst, 0, 1);
    grid->addWidget(new QLabel("and Former #", this), 0, 2, Qt::AlignRight);
    m_pSecond = new CEditIntPos(this);
    SetDlgCtrlID(m_pSecond, IDC_SECOND);
    grid->addWidget(m_pSecond, 0, 3);
    box->addLayout(grid);
    box->addLayout(MakeButtonRow({{IDOK, "&OK"}, {IDCANCEL, "&Cancel"}, {IDHELP, "&Help"}}));
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);
}

BOOL CDialSpaceEvenly::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    CenterWindow();
    // The caller's values are shown as they stand, so they must be set before the dialog is run.
    m_pFirst->SetValue(m_nFirst);
    m_pSecond->SetValue(m_nSecond);
    return TRUE;
}

// The order of typing does not matter: 7 and 3 come back as first 3 and second 7. Equal numbers
// are accepted and come back as the same pair. Cancel leaves both members untouched.
void CDialSpaceEvenly::OnOK()
{
    const int a = m_pFirst->GetValue();
    const int b = m_pSecond->GetValue();
    m_nFirst = std::min(a, b);
    m_nSecond = std::max(a, b);
    EndDialog(IDOK);
}
