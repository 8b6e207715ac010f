#pragma once
// CDialWorking: dialog 255 "Working...", the modeless progress window of long operations
// with an optional "STOP" button whose click the caller polls. While it is open the main
// window is disabled; the caller pumps messages between steps.
#include "controls/ProgressOwner.h"
#include "platform/ui/Dialog.h"

class QLabel;
class QProgressBar;

class CDialWorking : public CDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDC_STATUS = 1021,
        IDC_PROGRESS = 1173
    };
    // Caption and status from the string table (0: keep the template's); without a stop
    // flag the "STOP" button is hidden.
    CDialWorking(int* pStop, QWidget* pParentWnd, UINT captionId, UINT statusId);
    // The same with texts; without a stop flag the "STOP" button stays visible, greyed.
    CDialWorking(int* pStop, const char* caption, const char* status, QWidget* pParentWnd);
    ~CDialWorking() override;

    int IsStopped() const { return m_pStop ? *m_pStop : 0; }
    void SetProgress(long long done, long long total);
    // Dispatches the waiting events; false when the application was asked to quit (the
    // request is posted again so the program still ends).
    bool PumpMessages();

    int GetProgressPos() const;
    QPushButton* GetStopButton() const { return m_pStopButton; }

protected:
    void OnOK() override;
    void OnCancel() override {}

private:
    void Build();

    int* m_pStop;
    ProgressOwner m_owner;
    QPushButton* m_pStopButton = nullptr;
    QLabel* m_pStatus = nullptr;
    QProgressBar* m_pBar = nullptr;
};
