/*
 * Runs a tabbed or wizard dialog around pages it borrows. DoModal lays out the buttons and resets
 * the page states, OnInitDialog opens the start page, and from then on page changes by tab, Back
 * or Next go through SetActivePage, where the page being left may refuse. m_nActive, an index into
 * m_pages or -1 for none, has to stay in step with the tab bar, so code that adds, removes or
 * selects tabs blocks their signals. OK and Apply share ApplyPages.
 */
#include "platform/ui/PropertySheet.h"

#include "platform/ui/StringTable.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

CPropertySheet::CPropertySheet(UINT nIDCaption, QWidget* pParentWnd, UINT iSelectPage)
    : CDialog(nIDCaption, pParentWnd), m_nIDCaption(nIDCaption), m_nStartPage(iSelectPage)
{
    Build();
    if (nIDCaption != 0)
        SetWindowText(LoadResString(nIDCaption));
}

CPropertySheet::CPropertySheet(const char* caption, QWidget* pParentWnd, UINT iSelectPage)
    : CDialog(0, pParentWnd), m_nIDCaption(0), m_nStartPage(iSelectPage)
{
    Build();
    SetWindowText(caption);
}

// Adding a page to the stack made it a Qt child, which Qt would delete along with the sheet.
// Detaching hands it back, and clearing m_pSheet keeps the page's destructor from calling into a
// dead sheet.
CPropertySheet::~CPropertySheet()
{
    for (CPropertyPage* p : m_pages)
    {
        p->m_pSheet = nullptr;
        p->setParent(nullptr);
    }
}

void CPropertySheet::RemovePage(CPropertyPage* page)
{
    int i = GetPageIndex(page);
    if (i < 0)
        return;
    m_pages.erase(m_pages.begin() + i);
    m_pStack->removeWidget(page);
    // Removing the current tab would emit currentChanged and activate a page before m_nActive is
    // corrected. With page 2 active, removing page 0 makes it 1; removing the active page leaves
    // -1.
    QSignalBlocker block(m_pTabs);
    m_pTabs->removeTab(i);
    if (m_nActive == i)
        m_nActive = -1;
    else if (m_nActive > i)
        --m_nActive;
    // Back to its owner, as the sheet's destructor does.
    page->m_pSheet = nullptr;
    page->setParent(nullptr);
}

void CPropertySheet::Build()
{
    auto* box = new QVBoxLayout(this);
    m_pTabs = new QTabBar(this);
    SetDlgCtrlID(m_pTabs, AFX_IDC_TAB_CONTROL);
    m_pStack = new QStackedWidget(this);
    box->addWidget(m_pTabs);
    box->addWidget(m_pStack, 1);
    m_pButtonRow = new QHBoxLayout;
    m_pButtonRow->addStretch(1);
    // Calls through the member pointer stay virtual, so a derived sheet's OnOK or OnCancel answers
    // the click.
    auto make = [this](int id, const char* text, void (CPropertySheet::*handler)())
    {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        SetDlgCtrlID(b, id);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        m_pButtonRow->addWidget(b);
        return b;
    };
    m_pBack = make(ID_WIZBACK, "< &Back", &CPropertySheet::OnBack);
    m_pNext = make(ID_WIZNEXT, "&Next >", &CPropertySheet::OnNext);
    m_pFinish = make(ID_WIZFINISH, "Finish", &CPropertySheet::OnFinish);
    m_pOk = make(IDOK, "OK", &CPropertySheet::OnOK);
    m_pCancel = make(IDCANCEL, "Cancel", &CPropertySheet::OnCancel);
    m_pApply = make(ID_APPLY_NOW, "&Apply", &CPropertySheet::OnApplyNow);
    m_pHelp = make(IDHELP, "Help", &CPropertySheet::OnHelp);
    m_pHelp->hide();
    box->addLayout(m_pButtonRow);
    connect(m_pTabs, &QTabBar::currentChanged, this, &CPropertySheet::OnTabChanged);
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    if (!page || GetPageIndex(page) >= 0)
        return;
    page->m_pSheet = this;
    m_pages.push_back(page);
    m_pStack->addWidget(page);
    // The first tab added becomes current and would emit currentChanged; before the window exists,
    // SetActivePage would then overwrite the requested start page with 0.
    QSignalBlocker block(m_pTabs);
    m_pTabs->addTab(page->GetCaption().ToQString());
}

void CPropertySheet::SetWizardMode()
{
    m_bWizard = true;
}

// Runs at each DoModal, so button states set earlier are lost; wizard pages can set theirs in
// OnSetActive, which comes later.
void CPropertySheet::Layout()
{
    m_pTabs->setVisible(!m_bWizard);
    m_pBack->setVisible(m_bWizard);
    m_pNext->setVisible(m_bWizard);
    m_pFinish->setVisible(false);
    m_pOk->setVisible(!m_bWizard);
    m_pApply->setVisible(!m_bWizard);
    m_pApply->setEnabled(false);
    // Qt makes a focused auto-default button the default one; switching that off leaves Enter to
    // the button chosen below.
    for (QPushButton* b : {m_pBack, m_pNext, m_pFinish, m_pOk, m_pCancel, m_pApply, m_pHelp})
        b->setAutoDefault(false);
    if (m_bWizard)
        SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    else
        m_pOk->setDefault(true);
    for (int i = 0; i < GetPageCount(); ++i)
        m_pTabs->setTabText(i, m_pages[static_cast<size_t>(i)]->GetCaption().ToQString());
}

INT_PTR CPropertySheet::DoModal()
{
    Layout();
    // With no active page, the first SetActivePage neither returns early nor asks a page from the
    // previous run to let go.
    m_nActive = -1;
    for (CPropertyPage* p : m_pages)
    {
        p->m_bInitialised = false;
        p->m_bFirstSetActive = true;
        p->m_bModified = FALSE;
    }
    return CDialog::DoModal();
}

BOOL CPropertySheet::OnInitDialog()
{
    if (!m_pages.empty())
    {
        int start = m_nStartPage < m_pages.size() ? static_cast<int>(m_nStartPage) : 0;
        SetActivePage(start);
    }
    return TRUE;
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[static_cast<size_t>(i)] == page)
            return i;
    return -1;
}

BOOL CPropertySheet::SetActivePage(int index)
{
    CPropertyPage* page = GetPage(index);
    if (!page)
        return FALSE;
    if (!IsWindow())
    {
        m_nStartPage = static_cast<UINT>(index);
        return TRUE;
    }
    if (index == m_nActive)
        return TRUE;
    if (CPropertyPage* old = GetActivePage(); old && !old->OnKillActive())
        return FALSE;
    // Set before Activate, so that a page's initialisation already finds itself active.
    // OnSetActive comes last, once the page is initialised and shown.
    m_nActive = index;
    page->Activate();
    m_pStack->setCurrentWidget(page);
    {
        QSignalBlocker block(m_pTabs);
        m_pTabs->setCurrentIndex(index);
    }
    page->OnSetActive();
    return TRUE;
}

void CPropertySheet::OnTabChanged(int index)
{
    // The tab bar has already moved when this arrives, so a refusal has to put it back, and
    // silently, or the change would come in again.
    if (!SetActivePage(index))
    {
        QSignalBlocker block(m_pTabs);
        m_pTabs->setCurrentIndex(m_nActive);
    }
}

int CPropertySheet::FindPageById(LRESULT id) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (static_cast<LRESULT>(m_pages[static_cast<size_t>(i)]->GetTemplateId()) == id)
            return i;
    return -1;
}

void CPropertySheet::OnBack()
{
    CPropertyPage* page = GetActivePage();
    // PressButton gets here without a click, so a disabled button has to be checked for.
    if (!page || !m_pBack->isEnabled())
        return;
    LRESULT r = page->OnWizardBack();
    if (r == -1)
        return;
    // From page 0 the step back gives -1, the same value as an unknown template id, and the wizard
    // stays.
    int target = r == 0 ? m_nActive - 1 : FindPageById(r);
    if (target >= 0)
        SetActivePage(target);
}

void CPropertySheet::OnNext()
{
    CPropertyPage* page = GetActivePage();
    if (!page || !m_pNext->isEnabled())
        return;
    LRESULT r = page->OnWizardNext();
    if (r == -1)
        return;
    // On the last of three pages 2 + 1 gives 3, which the range check turns into staying put.
    int target = r == 0 ? m_nActive + 1 : FindPageById(r);
    if (target >= 0 && target < GetPageCount())
        SetActivePage(target);
}

// Asks only the active page's OnWizardFinish; OnKillActive and OnApply are not called on this way
// out.
void CPropertySheet::OnFinish()
{
    CPropertyPage* page = GetActivePage();
    if (page && !page->OnWizardFinish())
        return;
    EndDialog(ID_WIZFINISH);
}

bool CPropertySheet::ApplyPages()
{
    // The active page's controls are read first, so that OnApply works on current values.
    if (CPropertyPage* page = GetActivePage(); page && !page->OnKillActive())
        return false;
    for (CPropertyPage* p : m_pages)
    {
        // A page never shown in this run has no edits to apply.
        if (!p->IsInitialised())
            continue;
        if (!p->OnApply())
        {
            SetActivePage(p);
            return false;
        }
        p->m_bModified = FALSE;
    }
    m_pApply->setEnabled(false);
    return true;
}

void CPropertySheet::OnOK()
{
    if (m_bWizard)
    {
        // Enter in a wizard presses its default button.
        if (m_pFinish->isVisible())
            OnFinish();
        else
            OnNext();
        return;
    }
    if (ApplyPages())
        EndDialog(IDOK);
}

void CPropertySheet::OnApplyNow()
{
    if (!m_bWizard && m_pApply->isEnabled())
        ApplyPages();
}

void CPropertySheet::OnCancel()
{
    if (CPropertyPage* page = GetActivePage(); page && !page->OnQueryCancel())
        return;
    for (CPropertyPage* p : m_pages)
        if (p->IsInitialised())
            p->OnReset();
    EndDialog(IDCANCEL);
}

void CPropertySheet::PageModified()
{
    // Clearing one page's mark does not disable Apply while another page is still modified.
    bool any = false;
    for (CPropertyPage* p : m_pages)
        any = any || p->IsModified();
    m_pApply->setEnabled(any);
}

// Either finish flag swaps Next for Finish in a wizard, but only PSWIZB_FINISH enables it: 0x1 |
// 0x8 shows Back with a greyed Finish.
void CPropertySheet::SetWizardButtons(DWORD flags)
{
    bool finish = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    m_pBack->setEnabled((flags & PSWIZB_BACK) != 0);
    m_pNext->setEnabled((flags & PSWIZB_NEXT) != 0);
    m_pNext->setVisible(m_bWizard && !finish);
    m_pFinish->setVisible(m_bWizard && finish);
    m_pFinish->setEnabled((flags & PSWIZB_FINISH) != 0);
    m_pFinish->setDefault(finish);
    m_pNext->setDefault(!finish);
}

void CPropertySheet::SetFinishText(const char* text)
{
    m_pFinish->setText(QString::fromUtf8(text ? text : ""));
    m_pFinish->setVisible(true);
    m_pFinish->setEnabled(true);
    m_pBack->setVisible(false);
    m_pNext->setVisible(false);
}

// TRUE means the code was known, not that the handler did anything: a refused page change also
// gives TRUE.
BOOL CPropertySheet::PressButton(int button)
{
    switch (button)
    {
    case PSBTN_BACK:
        OnBack();
        break;
    case PSBTN_NEXT:
        OnNext();
        break;
    case PSBTN_FINISH:
        OnFinish();
        break;
    case PSBTN_OK:
        OnOK();
        break;
    case PSBTN_APPLYNOW:
        OnApplyNow();
        break;
    case PSBTN_CANCEL:
        OnCancel();
        break;
    case PSBTN_HELP:
        OnHelp();
        break;
    default:
        return FALSE;
    }
    return TRUE;
}

void CPropertySheet::ShowHelpButton(bool show)
{
    m_pHelp->setVisible(show);
}

QPushButton* CPropertySheet::GetButton(int id) const
{
    for (QPushButton* b : {m_pBack, m_pNext, m_pFinish, m_pOk, m_pCancel, m_pApply, m_pHelp})
        if (GetDlgCtrlID(b) == id)
            return b;
    return nullptr;
}

// Hidden controls are in the list too, whatever the mode.
std::vector<QWidget*> CPropertySheet::OwnControls() const
{
    return {m_pTabs, m_pBack, m_pNext, m_pFinish, m_pOk, m_pCancel, m_pApply, m_pHelp};
}
