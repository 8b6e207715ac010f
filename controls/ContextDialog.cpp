#include "controls/ContextDialog.h"

#include "controls/DialogSizing.h"
#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "platform/ui/StringTable.h"

#include <QFileInfo>
#include <QLayout>

#include <vector>

namespace
{
// Own text of the popups; the table holds no such string, so the topic text is shown.
constexpr UINT kPopupOwnText = 30000;
constexpr int kFirstHelpControl = 1000;

// Turns the help off for the run when the file has gone; true while it is on.
bool CheckHelpFile()
{
    if (g_strContextHelpFile.IsEmpty())
        return false;
    if (!QFileInfo::exists(g_strContextHelpFile.ToQString()))
    {
        g_strContextHelpFile.Empty();
        return false;
    }
    return true;
}

CString PopupTopicPath()
{
    return g_strContextHelpFile + "::/" + g_strContextHelpPopups;
}

bool HasHelpId(const QWidget* w)
{
    int id = CDialog::GetDlgCtrlID(w);
    return id >= kFirstHelpControl && id != IDC_STATIC;
}

// The control under the point: the last in creation order wins, so a control inside a
// group box is found before the box.
QWidget* ControlAt(const std::vector<QWidget*>& candidates, const CPoint& pt)
{
    QPoint p(pt.x, pt.y);
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it)
    {
        QWidget* w = *it;
        if (!w || !w->isVisible() || !HasHelpId(w))
            continue;
        if (QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(p))
            return w;
    }
    return nullptr;
}

// The dialog's own controls, nested ones included, but not those of a page inside it.
std::vector<QWidget*> OwnDescendants(QWidget* dialog)
{
    std::vector<QWidget*> out;
    for (QWidget* w : dialog->findChildren<QWidget*>())
    {
        QObject* o = w->parent();
        while (o && o != dialog && !qobject_cast<CDialog*>(o))
            o = o->parent();
        if (o == dialog)
            out.push_back(w);
    }
    return out;
}

HH_POPUP MakePopup(UINT id, const CPoint& pt)
{
    HH_POPUP popup;
    popup.idString = id;
    popup.pszText = LoadResString(kPopupOwnText);
    popup.pt = pt;
    return popup;
}

// Changing the flags of a shown window hides it (and would end a modal run), so a window
// already on screen keeps its caption as it is.
void ShowCaptionHelpButton(QWidget* window)
{
    if (window && !window->isVisible() && !(window->windowFlags() & Qt::WindowContextHelpButtonHint))
        window->setWindowFlag(Qt::WindowContextHelpButtonHint, true);
}
} // namespace

void SetOneLineStaticsNoWrap(QDialog* dialog)
{
    // The labels' heights are only known once the layout has run.
    if (QLayout* layout = dialog->layout())
    {
        if (!dialog->testAttribute(Qt::WA_Resized))
            dialog->adjustSize();
        layout->activate();
    }
    SetSingleLineLabelsNoWrap(dialog, true);
}

CContextDialog::CContextDialog(UINT nIDTemplate, QWidget* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd), m_pParent(pParentWnd), m_nDialogId(nIDTemplate)
{
}

BOOL CContextDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetOneLineStaticsNoWrap(this);
    if (CheckHelpFile())
        ShowCaptionHelpButton(this);
    return TRUE;
}

BOOL CContextDialog::PreTranslateMessage(QObject* target, QEvent* event)
{
    return CDialog::PreTranslateMessage(target, event);
}

bool CContextDialog::AcceptsWhatsThis() const
{
    return !g_strContextHelpFile.IsEmpty();
}

void CContextDialog::OnHelp()
{
    AfxWinHelp(m_nDialogId + HID_BASE_RESOURCE, HELP_CONTEXT);
}

BOOL CContextDialog::OnHelpInfo(HELPINFO* pHelpInfo)
{
    if (g_strContextHelpFile.IsEmpty())
        return CDialog::OnHelpInfo(pHelpInfo);
    if (pHelpInfo->iContextType != HELPINFO_WINDOW)
        return FALSE;
    QWidget* control = ControlAt(OwnDescendants(this), pHelpInfo->MousePos);
    if (!control)
    {
        OnHelp();
        return FALSE;
    }
    HH_POPUP popup = MakePopup(ControlHelpId(m_nDialogId, GetDlgCtrlID(control)), pHelpInfo->MousePos);
    return HtmlHelpTextPopup(m_pParent, PopupTopicPath(), popup) ? TRUE : FALSE;
}

CContextPropertyPage::CContextPropertyPage(UINT nIDTemplate, UINT nIDCaption)
    : CPropertyPage(nIDTemplate, nIDCaption), m_nPageId(nIDTemplate)
{
}

BOOL CContextPropertyPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    SetOneLineStaticsNoWrap(this);
    if (CheckHelpFile())
        ShowCaptionHelpButton(GetSheet() ? static_cast<QWidget*>(GetSheet()) : this);
    return TRUE;
}

bool CContextPropertyPage::AcceptsWhatsThis() const
{
    return !g_strContextHelpFile.IsEmpty();
}

BOOL CContextPropertyPage::OnHelpInfo(HELPINFO* pHelpInfo)
{
    if (g_strContextHelpFile.IsEmpty())
        return CPropertyPage::OnHelpInfo(pHelpInfo);
    if (pHelpInfo->iContextType != HELPINFO_WINDOW)
        return FALSE;
    QWidget* control = ControlAt(OwnDescendants(this), pHelpInfo->MousePos);
    if (!control)
    {
        AfxWinHelp(m_nPageId + HID_BASE_RESOURCE, HELP_CONTEXT);
        return FALSE;
    }
    HH_POPUP popup = MakePopup(ControlHelpId(m_nPageId, GetDlgCtrlID(control)), pHelpInfo->MousePos);
    return HtmlHelpTextPopup(nullptr, PopupTopicPath(), popup) ? TRUE : FALSE;
}

CContextPropertySheet::CContextPropertySheet(UINT nIDCaption, QWidget* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage)
{
}

BOOL CContextPropertySheet::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    if (CheckHelpFile())
        ShowCaptionHelpButton(this);
    return TRUE;
}

bool CContextPropertySheet::AcceptsWhatsThis() const
{
    return !g_strContextHelpFile.IsEmpty();
}

BOOL CContextPropertySheet::OnHelpInfo(HELPINFO* pHelpInfo)
{
    if (g_strContextHelpFile.IsEmpty())
        return CPropertySheet::OnHelpInfo(pHelpInfo);
    if (pHelpInfo->iContextType != HELPINFO_WINDOW)
        return FALSE;
    QWidget* control = ControlAt(OwnControls(), pHelpInfo->MousePos);
    if (!control)
    {
        AfxWinHelp(GetCaptionId() + HID_BASE_RESOURCE, HELP_CONTEXT);
        return FALSE;
    }
    int id = GetDlgCtrlID(control);
    if (id != ID_APPLY_NOW && id != ID_WIZBACK && id != ID_WIZNEXT && id != ID_WIZFINISH)
        return FALSE;
    return HtmlHelpTextPopup(nullptr, PopupTopicPath(), MakePopup(static_cast<UINT>(id), pHelpInfo->MousePos))
               ? TRUE
               : FALSE;
}
