/*
 * Shows a progress window that keeps its owner disabled while a long task runs. The task calls
 * Create, reports through SetPos and polls IsCancelled, because Cancel merely sets a flag and does
 * not close the window. DestroyWindow, also reached from the destructor, enables the owner again.
 */
#include "controls/LoadingProgressDlg.h"

#include "platform/ui/MainWindow.h"
#include "platform/ui/StringTable.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// Top-level without a Qt parent: a child of the disabled owner would be disabled with it.
CLoadingProgressDlg::CLoadingProgressDlg(UINT captionId, BOOL bEnableCancel)
    : CDialog(103, nullptr), m_nCaptionId(captionId != 0 ? captionId : kDefaultCaption),
      m_bEnableCancel(bEnableCancel)
{
    setMinimumWidth(340);
    auto* box = new QVBoxLayout(this);
    m_pPercent = new QLabel(QStringLiteral(" 0 %"), this);
    SetDlgCtrlID(m_pPercent, IDC_PERCENT);
    m_pPercent->setAlignment(Qt::AlignHCenter);
    box->addWidget(m_pPercent);
    m_pBar = new QProgressBar(this);
    SetDlgCtrlID(m_pBar, IDC_PROGRESS);
    m_pBar->setTextVisible(false);
    box->addWidget(m_pBar);
    auto* row = new QHBoxLayout;
    m_pCancel = MakeButton(IDCANCEL, "Cancel");
    // Stays disabled until OnInitDialog applies m_bEnableCancel.
    m_pCancel->setEnabled(false);
    m_pCancel->setDefault(true);
    row->addStretch(1);
    row->addWidget(m_pCancel);
    row->addStretch(1);
    box->addLayout(row);
}

CLoadingProgressDlg::~CLoadingProgressDlg()
{
    if (IsWindow())
        DestroyWindow();
}

bool CLoadingProgressDlg::Create(QWidget* pParentWnd)
{
    m_pOwner = pParentWnd ? pParentWnd->window() : AfxGetMainWnd();
    // An owner that is already disabled is left alone and not recorded, so DestroyWindow will not
    // enable a window that someone else disabled.
    if (m_pOwner && m_pOwner->isEnabled())
    {
        m_pOwner->setEnabled(false);
        m_bDisabledOwner = true;
    }
    m_pParentWnd = pParentWnd;
    CDialog::Create(nullptr);
    show();
    return true;
}

BOOL CLoadingProgressDlg::DestroyWindow()
{
    // The owner is enabled before this window goes, so it can take the activation back. m_pOwner
    // is a QPointer and becomes null if the owner was deleted meanwhile; clearing the flag makes a
    // second call harmless.
    if (m_bDisabledOwner && m_pOwner)
        m_pOwner->setEnabled(true);
    m_bDisabledOwner = false;
    return CDialog::DestroyWindow();
}

BOOL CLoadingProgressDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pBar->setRange(m_nLower, m_nUpper);
    m_pBar->setValue(m_nLower);
    m_pCancel->setEnabled(m_bEnableCancel != FALSE);
    SetWindowText(LoadResString(m_nCaptionId));
    return TRUE;
}

void CLoadingProgressDlg::OnCancel()
{
    m_bCancelled = 1;
}

void CLoadingProgressDlg::reject()
{
    // Esc counts only while Cancel is offered.
    if (m_pCancel->isEnabled())
        OnCancel();
}

void CLoadingProgressDlg::SetRange(int lower, int upper)
{
    m_nLower = lower;
    m_nUpper = upper;
    m_pBar->setRange(lower, upper);
}

int CLoadingProgressDlg::SetPos(int pos)
{
    // Waiting events run first, so a click on Cancel is recorded before the caller asks
    // IsCancelled. Handlers may run in here.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    int previous = m_pBar->value();
    // The bar keeps its range; the text follows the position given.
    m_pBar->setValue(std::clamp(pos, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper)));
    m_nPos = pos;
    UpdatePercent();
    return previous;
}

CString CLoadingProgressDlg::GetPercentText() const
{
    return CString::FromQString(m_pPercent->text());
}

void CLoadingProgressDlg::UpdatePercent()
{
    // Equal bounds would divide by zero: the text then stays.
    if (m_nUpper == m_nLower)
        return;
    // With a range of 0 to 1000, position 255 gives 25. The product must fit an int, so the
    // distance from the lower bound may be at most 21474836. A result of 100 is kept, as its
    // remainder would be 0.
    int p = (m_nPos - m_nLower) * 100 / (m_nUpper - m_nLower);
    CString text = FormatString("%d%c", p == 100 ? p : p % 100, '%');
    if (text != GetPercentText())
        m_pPercent->setText(text.ToQString());
}
