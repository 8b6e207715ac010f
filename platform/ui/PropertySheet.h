#pragma once
// CPropertySheet: a dialog of pages, either with a tab row and OK, Cancel, Apply Now, or
// in wizard mode with Back, Next, Finish and Cancel. The pages are not owned; see
// PropertyPage.h for the calls they receive. A wizard's DoModal returns ID_WIZFINISH when
// it ended through Finish.
#include "platform/ui/PropertyPage.h"

#include <vector>

class QHBoxLayout;
class QPushButton;
class QStackedWidget;
class QTabBar;

inline constexpr DWORD PSWIZB_BACK = 0x1;
inline constexpr DWORD PSWIZB_NEXT = 0x2;
inline constexpr DWORD PSWIZB_FINISH = 0x4;
inline constexpr DWORD PSWIZB_DISABLEDFINISH = 0x8;

inline constexpr int PSBTN_BACK = 0;
inline constexpr int PSBTN_NEXT = 1;
inline constexpr int PSBTN_FINISH = 2;
inline constexpr int PSBTN_OK = 3;
inline constexpr int PSBTN_APPLYNOW = 4;
inline constexpr int PSBTN_CANCEL = 5;
inline constexpr int PSBTN_HELP = 6;

class CPropertySheet : public CDialog
{
    Q_OBJECT
public:
    explicit CPropertySheet(UINT nIDCaption, QWidget* pParentWnd = nullptr, UINT iSelectPage = 0);
    CPropertySheet(const char* caption, QWidget* pParentWnd = nullptr, UINT iSelectPage = 0);
    // Gives the pages back to their owners.
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* page);
    // The page leaves the sheet (its owner keeps it).
    void RemovePage(CPropertyPage* page);
    void SetWizardMode();
    bool IsWizard() const { return m_bWizard; }
    INT_PTR DoModal() override;

    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(const CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const { return GetPage(m_nActive); }
    int GetActiveIndex() const { return m_nActive; }
    // Leaves the active page (which may refuse) and shows the other one.
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }

    void SetWizardButtons(DWORD flags);
    void SetFinishText(const char* text);
    void SetTitle(const char* text) { SetWindowText(text); }
    // Acts as if the user clicked the button.
    BOOL PressButton(int button);
    // Shows or hides the Help button (hidden at construction).
    void ShowHelpButton(bool show);
    QPushButton* GetButton(int id) const;

    UINT GetCaptionId() const { return m_nIDCaption; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void ConnectStandardButtons() override {}
    // The sheet's own controls: buttons and tab row, for the help point search.
    std::vector<QWidget*> OwnControls() const;

private:
    friend class CPropertyPage;
    void Build();
    void Layout();
    void OnBack();
    void OnNext();
    void OnFinish();
    void OnApplyNow();
    bool ApplyPages();
    void OnTabChanged(int index);
    int FindPageById(LRESULT id) const;
    void PageModified();

    UINT m_nIDCaption;
    UINT m_nStartPage;
    bool m_bWizard = false;
    bool m_bLaidOut = false;
    int m_nActive = -1;
    std::vector<CPropertyPage*> m_pages;
    QTabBar* m_pTabs = nullptr;
    QStackedWidget* m_pStack = nullptr;
    QHBoxLayout* m_pButtonRow = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
    QPushButton* m_pApply = nullptr;
    QPushButton* m_pHelp = nullptr;
    QPushButton* m_pBack = nullptr;
    QPushButton* m_pNext = nullptr;
    QPushButton* m_pFinish = nullptr;
};
