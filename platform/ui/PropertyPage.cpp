/*
 * Supplies the default answers a page gives when its sheet activates, leaves, applies or cancels
 * it. The sheet drives the page: Activate runs the dialog initialisation once per sheet run, then
 * OnSetActive and OnKillActive move data between members and controls. The defaults let each step
 * through, except that OnKillActive passes on the result of UpdateData.
 */
#include "platform/ui/PropertyPage.h"

#include "platform/ui/PropertySheet.h"
#include "platform/ui/StringTable.h"

#include <QKeyEvent>

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption)
    : CDialog(nIDTemplate, nullptr), m_nIDCaption(nIDCaption)
{
    // As a plain widget the page sits inside the sheet's stack instead of opening as a window of
    // its own.
    setWindowFlags(Qt::Widget);
}

CPropertyPage::~CPropertyPage()
{
    // Without this the sheet would keep a pointer to a destroyed page.
    if (m_pSheet)
        m_pSheet->RemovePage(this);
}

BOOL CPropertyPage::OnSetActive()
{
    // OnInitDialog filled the controls on the first activation.
    if (m_bFirstSetActive)
        m_bFirstSetActive = false;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

LRESULT CPropertyPage::OnWizardBack()
{
    return 0;
}

LRESULT CPropertyPage::OnWizardNext()
{
    return 0;
}

BOOL CPropertyPage::OnWizardFinish()
{
    return TRUE;
}

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

void CPropertyPage::SetModified(BOOL bChanged)
{
    m_bModified = bChanged;
    if (m_pSheet)
        m_pSheet->PageModified();
}

CString CPropertyPage::GetCaption() const
{
    if (m_nIDCaption != 0)
        return LoadResString(m_nIDCaption);
    return GetWindowText();
}

void CPropertyPage::keyPressEvent(QKeyEvent* event)
{
    // Enter and Esc belong to the sheet's buttons.
    switch (event->key())
    {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->ignore();
        return;
    default:
        CDialog::keyPressEvent(event);
    }
}

void CPropertyPage::Activate()
{
    if (!m_bInitialised)
    {
        // Set first, so a nested activation cannot initialise twice.
        m_bInitialised = true;
        InitDialogWindow();
    }
}
