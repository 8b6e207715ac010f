#pragma once
// CDialProgress: dialog 550, the modeless progress bar with a status line of the fuselage
// construction and the wizard. The main window is disabled while it is open.
#include "controls/ProgressOwner.h"
#include "platform/ui/Dialog.h"

class QLabel;
class QProgressBar;

class CDialProgress : public CDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDC_STATUS = 1021,
        IDC_PROGRESS = 1173
    };
    explicit CDialProgress(UINT statusId, QWidget* pParentWnd = nullptr);
    explicit CDialProgress(const char* status, QWidget* pParentWnd = nullptr);
    ~CDialProgress() override;

    // Sets the bar and redraws; 0 when the window is closed already.
    int SetProgress(long long done, long long total);
    void Refresh();
    // Gives the main window back and closes the window.
    void Close();

    int GetProgressPos() const;

protected:
    void OnOK() override {}
    void OnCancel() override {}

private:
    void Build(const QString& status);

    ProgressOwner m_owner;
    QLabel* m_pStatus = nullptr;
    QProgressBar* m_pBar = nullptr;
    bool m_bWaitCursor = false;
};
