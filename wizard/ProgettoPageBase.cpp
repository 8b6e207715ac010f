/*
 * Ties a wizard page to its project and runs the navigation column beside the page's own controls.
 * The constructor builds the widgets, but the project pointer arrives only with InitPage, so the
 * methods here that use the project test it first. The Modified and Dirty flags are stored in the
 * project's PageState under the page index, not in the page object. A jump runs the virtual
 * OnKillActive, then changes the project's page, then lets the sheet show the result.
 */
#include "wizard/ProgettoPageBase.h"

#include "controls/HoverButton.h"
#include "core/CrashReport.h"
#include "core/IniFile.h"
#include "platform/ui/StringTable.h"
#include "project/Progetto.h"
#include "wizard/ProgettoSheet.h"
#include "wizard/WizardImages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

CProgettoPageBase::CProgettoPageBase(UINT nIDTemplate, const char* caption)
    : CContextPropertyPage(nIDTemplate)
{
    SetWindowText(caption);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 6, 6, 6);
    m_pBody = new QWidget(this);
    row->addWidget(m_pBody, 1);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    m_pExpert = new QCheckBox("Expert mode", this);
    SetDlgCtrlID(m_pExpert, IDC_EXPERT_MODE);
    column->addWidget(m_pExpert);
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    for (int i = 0; i < kNavButtonCount; ++i)
    {
        auto* button = new CHoverButton(this);
        SetDlgCtrlID(button, IDC_FIRST_PAGE_BUTTON + i);
        // Only 1 to 9 get an Alt shortcut, since a two-digit label would repeat the mnemonic of
        // its first digit. Index 8 gives "&9", index 9 gives plain "10".
        button->setText(i < 9 ? QString("&%1").arg(i + 1) : QString::number(i + 1));
        button->setFocusPolicy(Qt::TabFocus);
        button->setFixedSize(30, 27);
        // Odd page numbers in the left column; the save button under them.
        grid->addWidget(button, i / 2, i % 2);
        m_nav[static_cast<size_t>(i)] = button;
        // Indices 0 to 19 jump to pages and the last one, 20, saves. The index is captured by
        // value because the loop variable is gone when the click arrives.
        if (i + 1 < kNavButtonCount)
            connect(button, &QPushButton::clicked, this, [this, i] { OnGoToPage(i); });
        else
            connect(button, &QPushButton::clicked, this, [this] { OnSaveButton(); });
    }
    column->addLayout(grid);
    column->addStretch(1);
    row->addLayout(column);
    row->setAlignment(column, Qt::AlignTop | Qt::AlignRight);
    connect(m_pExpert, &QCheckBox::clicked, this, [this] { OnExpertMode(); });
    for (CHoverButton* b : m_nav)
        b->hide();
}

CProgettoPageBase::~CProgettoPageBase() = default;

BOOL CProgettoPageBase::InitPage(CProgetto* project)
{
    // Stored first, because DoDataExchange transfers nothing while the pointer is null.
    m_pProgetto = project;
    CContextPropertyPage::OnInitDialog();
    RegisterWizardImages();
    for (int i = 0; i < kNavButtonCount; ++i)
    {
        CHoverButton* button = m_nav[static_cast<size_t>(i)];
        button->LoadBitmap(kNavigationBitmaps[static_cast<size_t>(i)]);
        const CString tip = LoadResString(static_cast<UINT>(kFirstTooltip + i));
        button->SetToolTipText(&tip, TRUE);
    }
    m_pExpert->setEnabled(true);
    UpdateNavButtons();
    return TRUE;
}

void CProgettoPageBase::UpdateNavButtons()
{
    const bool expert = m_pProgetto && m_pProgetto->ExpertMode != 0;
    for (int i = 0; i < kNavButtonCount; ++i)
    {
        CHoverButton* button = m_nav[static_cast<size_t>(i)];
        button->setVisible(expert);
        const bool current = i == m_nPageIndex;
        button->setEnabled(!current);
        button->SetCurrent(current);
    }
}

// Passing FALSE clears only the flag of this page; the project's own Modified flag stays set, as
// other pages may have changes too. Without a project or a valid page index the call does nothing.
void CProgettoPageBase::SetModified(BOOL value)
{
    if (!m_pProgetto || !CPageState::IsPage(m_nPageIndex))
        return;
    m_pProgetto->PageState.Pages[m_nPageIndex].Modified = value ? 1 : 0;
    if (value)
        m_pProgetto->Modified = 1;
}

BOOL CProgettoPageBase::IsModified() const
{
    return m_pProgetto && CPageState::IsPage(m_nPageIndex) &&
           m_pProgetto->PageState.Pages[m_nPageIndex].Modified != 0;
}

// Reads Dirty, which is separate from the Modified flag that SetModified writes.
BOOL CProgettoPageBase::NeedsApply() const
{
    return m_pProgetto && CPageState::IsPage(m_nPageIndex) &&
           m_pProgetto->PageState.Pages[m_nPageIndex].Dirty != 0;
}

void CProgettoPageBase::DoDataExchange(CDataExchange* pDX)
{
    // The check box is bound directly to the project's field, so there is nothing to exchange
    // before InitPage.
    if (m_pProgetto)
        DDX_Check(pDX, IDC_EXPERT_MODE, m_pProgetto->ExpertMode);
}

BOOL CProgettoPageBase::OnSetActive()
{
    TraceCall("CProgettoPageBase::OnSetActive()");
    // Each visit starts unmodified, so IsModified reports only changes made since the page was
    // last activated.
    if (m_pProgetto && CPageState::IsPage(m_nPageIndex))
        m_pProgetto->PageState.Pages[m_nPageIndex].Modified = 0;
    const BOOL result = CContextPropertyPage::OnSetActive();
    // Another page may have changed the mode.
    UpdateNavButtons();
    return result;
}

BOOL CProgettoPageBase::OnKillActive()
{
    TraceCall("CProgettoPageBase::OnKillActive()");
    return CContextPropertyPage::OnKillActive();
}

LRESULT CProgettoPageBase::OnWizardBack()
{
    TraceCall("CProgettoPageBase::OnWizardBack()");
    return 0;
}

LRESULT CProgettoPageBase::OnWizardNext()
{
    TraceCall("CProgettoPageBase::OnWizardNext()");
    return 0;
}

void CProgettoPageBase::OnExpertMode()
{
    // Copies the check box into the project through DoDataExchange; UpdateNavButtons reads the
    // mode from there, so this has to come first.
    UpdateData(TRUE);
    UpdateNavButtons();
    if (m_pProgetto)
    {
        CIniFile ini;
        ini.WriteInt("Navigazione", "ExpertMode", m_pProgetto->ExpertMode);
    }
}

void CProgettoPageBase::OnGoToPage(int index)
{
    if (!m_pProgetto || index == m_nPageIndex)
        return;
    // The values of this page reach the project before the move reads them.
    if (!OnKillActive())
        return;
    m_pProgetto->GoToPage(index);
    ShowProjectPage();
}

void CProgettoPageBase::OnSaveButton()
{
    if (!m_pProgetto)
        return;
    // Only the general page passes its values on here before the menu opens.
    if (m_nPageIndex == CPageState::kGeneral)
        OnKillActive();
    if (CProgettoSheet* wizard = GetWizard())
        wizard->ShowSaveMenu();
}

BOOL CProgettoPageBase::PreTranslateMessage(QObject* target, QEvent* event)
{
    // Returning TRUE consumes the key before the target widget sees it; keyPressEvent handles an
    // Escape that reaches the page itself.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        return TRUE;
    return CContextPropertyPage::PreTranslateMessage(target, event);
}

void CProgettoPageBase::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
    {
        event->accept();
        return;
    }
    CContextPropertyPage::keyPressEvent(event);
}

CProgettoSheet* CProgettoPageBase::GetWizard() const
{
    // Gives null when the page sits in no sheet or in one of another type, so callers in this file
    // test the result.
    return qobject_cast<CProgettoSheet*>(GetSheet());
}

void CProgettoPageBase::SetWizardState(DWORD buttons, int headerStyle)
{
    if (CProgettoSheet* wizard = GetWizard())
    {
        wizard->SetWizardButtons(buttons);
        wizard->SetStatusColour(headerStyle);
    }
}

void CProgettoPageBase::ShowProjectPage()
{
    if (CProgettoSheet* wizard = GetWizard())
        wizard->ShowProjectPage();
}
