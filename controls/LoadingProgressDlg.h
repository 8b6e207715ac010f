#pragma once
// CLoadingProgressDlg: dialog 103, the progress bar with a percentage and a Cancel button
// of the DXF import. It disables its owner while it exists and dispatches the waiting
// events at every position change.
#include "platform/ui/Dialog.h"

#include <QPointer>

class QLabel;
class QProgressBar;

class CLoadingProgressDlg : public CDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDC_PROGRESS = 1003,
        IDC_PERCENT = 1004
    };
    static constexpr UINT kDefaultCaption = 62876;

    explicit CLoadingProgressDlg(UINT captionId = 0, BOOL bEnableCancel = FALSE);
    ~CLoadingProgressDlg() override;

    // The owner is the parent's window, or the main window; false when there is no window.
    bool Create(QWidget* pParentWnd = nullptr);
    BOOL DestroyWindow() override;
    void SetRange(int lower, int upper);
    // Returns the previous position.
    int SetPos(int pos);
    int IsCancelled() const { return m_bCancelled; }
    CString GetPercentText() const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    void reject() override;

private:
    void UpdatePercent();

    UINT m_nCaptionId;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
    int m_bCancelled = 0;
    BOOL m_bEnableCancel;
    QPointer<QWidget> m_pOwner;
    bool m_bDisabledOwner = false;
    QPushButton* m_pCancel;
    QProgressBar* m_pBar;
    QLabel* m_pPercent;
};
