#pragma once
// CProgettoPageBase: the base of the twenty pages of the project wizard. It links the page
// to its project and its place in the wizard, keeps the page's pipeline flags in the
// project's page state, and carries the navigation column: "Expert mode" (1666), the
// twenty jump buttons (1667-1686) and the save button (1687).
#include "controls/ContextDialog.h"
#include "project/PreviewCustomization.h"

#include <array>

class CHoverButton;
class CProgetto;
class CProgettoSheet;
class QCheckBox;
class QVBoxLayout;
class QWidget;

class CProgettoPageBase : public CContextPropertyPage
{
    Q_OBJECT
public:
    enum : int
    {
        IDC_EXPERT_MODE = 1666,
        IDC_FIRST_PAGE_BUTTON = 1667,
        IDC_SAVE_BUTTON = 1687,
        kNavButtonCount = 21,
        kFirstTooltip = 64564,
    };
    // The page's template and its caption ("1 - General settings:").
    CProgettoPageBase(UINT nIDTemplate, const char* caption);
    ~CProgettoPageBase() override;

    // Called from the page's OnInitDialog with the owning project: stores it, sets up the
    // navigation column and its pictures.
    BOOL InitPage(CProgetto* project);
    // Shows the column while the project is in expert mode; the page's own button is
    // disabled and keeps its highlight.
    void UpdateNavButtons();
    // The page's pipeline flags live in the project's page state.
    void SetModified(BOOL value = TRUE);
    BOOL IsModified() const;
    BOOL NeedsApply() const;

    void SetPageIndex(int index) { m_nPageIndex = index; }
    int GetPageIndex() const { return m_nPageIndex; }
    CProgetto* GetProject() const { return m_pProgetto; }
    CHoverButton* GetNavButton(int i) const { return m_nav[static_cast<size_t>(i)]; }
    QCheckBox* GetExpertCheck() const { return m_pExpert; }
    // The options the page's "View 3D" buttons pass to the project's 3D builders.
    CPreviewCustomization m_previewOptions;

    // The jump buttons and the save button.
    void OnGoToPage(int index);
    void OnSaveButton();
    void OnExpertMode();

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Escape never closes the wizard from a page.
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // The area of the page left of the navigation column, for the page's own controls.
    QWidget* Body() const { return m_pBody; }
    CProgettoSheet* GetWizard() const;
    // The wizard's Back/Next/Finish buttons and its header band, as every page sets them.
    void SetWizardState(DWORD buttons, int headerStyle);
    // Moves the wizard where the project's page moves ended.
    void ShowProjectPage();

    CProgetto* m_pProgetto = nullptr;
    int m_nPageIndex = -1;

private:
    QWidget* m_pBody = nullptr;
    QCheckBox* m_pExpert = nullptr;
    std::array<CHoverButton*, kNavButtonCount> m_nav{};
};
