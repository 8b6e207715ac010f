#pragma once
// The help-aware bases of the program's dialogs, pages and sheets: a caption help button
// while the context-help file exists, a text popup for the control under the help point,
// and the dialog's own help page otherwise. The help file is g_strContextHelpFile; the
// first dialog that finds it missing empties it, which turns context help off for the run.
#include "platform/ui/PropertySheet.h"

class QDialog;

// Help ids of the controls: template id in the high word, control id in the low word.
inline DWORD ControlHelpId(UINT templateId, int controlId)
{
    return (static_cast<DWORD>(templateId) << 16) | (static_cast<DWORD>(controlId) & 0xFFFF);
}

// One-line left-aligned labels (direct children under 20 pixels high) lose word wrap.
void SetOneLineStaticsNoWrap(QDialog* dialog);

class CContextDialog : public CDialog
{
    Q_OBJECT
public:
    CContextDialog(UINT nIDTemplate, QWidget* pParentWnd = nullptr);

protected:
    BOOL OnInitDialog() override;
    BOOL OnHelpInfo(HELPINFO* pHelpInfo) override;
    void OnHelp() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;
    bool AcceptsWhatsThis() const override;

    QWidget* m_pParent;
    UINT m_nDialogId;
};

class CContextPropertyPage : public CPropertyPage
{
    Q_OBJECT
public:
    explicit CContextPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);

protected:
    BOOL OnInitDialog() override;
    BOOL OnHelpInfo(HELPINFO* pHelpInfo) override;
    bool AcceptsWhatsThis() const override;

    UINT m_nPageId;
};

class CContextPropertySheet : public CPropertySheet
{
    Q_OBJECT
public:
    CContextPropertySheet(UINT nIDCaption, QWidget* pParentWnd = nullptr, UINT iSelectPage = 0);

protected:
    BOOL OnInitDialog() override;
    BOOL OnHelpInfo(HELPINFO* pHelpInfo) override;
    bool AcceptsWhatsThis() const override;
};
