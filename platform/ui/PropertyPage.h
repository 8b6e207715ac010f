#pragma once
// CPropertyPage: one page of a CPropertySheet. The sheet calls, at the moments the code
// above expects:
//   first activation     -> OnInitDialog, then OnSetActive
//   later activations    -> OnSetActive (default: UpdateData(FALSE))
//   leaving the page     -> OnKillActive (default: UpdateData(TRUE); FALSE keeps the page)
//   OK, Apply            -> OnApply (default: OnOK) on every page shown so far
//   Cancel               -> OnQueryCancel on the active page, then OnReset (OnCancel) on all
//   wizard Back / Next   -> OnWizardBack / OnWizardNext: 0 moves one page, -1 stays, any
//                           other value moves to the page with that template id (none: stays)
//   wizard Finish        -> OnWizardFinish (FALSE stays)
#include "platform/ui/Dialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog
{
    Q_OBJECT
public:
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    ~CPropertyPage() override;

    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    virtual BOOL OnWizardFinish();

    // Marks the page changed; the sheet's Apply button follows.
    void SetModified(BOOL bChanged = TRUE);
    BOOL IsModified() const { return m_bModified; }
    CPropertySheet* GetSheet() const { return m_pSheet; }
    // Tab text: the caption string, else the window title.
    CString GetCaption() const;
    // True once OnInitDialog has run for the page's current sheet run.
    bool IsInitialised() const { return m_bInitialised; }

protected:
    // A page's own OK and Cancel only take part in the sheet's protocol.
    void OnOK() override;
    void OnCancel() override;
    void ConnectStandardButtons() override {}
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class CPropertySheet;
    void Activate();

    UINT m_nIDCaption;
    CPropertySheet* m_pSheet = nullptr;
    BOOL m_bModified = FALSE;
    bool m_bInitialised = false;
    bool m_bFirstSetActive = true;
};
