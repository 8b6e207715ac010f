/*
 * Shows a progress window that a long operation keeps alive from its own loop. The constructors
 * clear the caller's stop flag, take the main window, then build and show the dialog. Between
 * steps the caller sets the bar, calls PumpMessages so that a click on STOP can arrive, and reads
 * the flag through IsStopped. The flag belongs to the caller and must outlive the dialog, which
 * writes to it on STOP.
 */
#include "controls/DialWorking.h"

#include "controls/ProgressRows.h"
#include "platform/ui/StringTable.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// Catches the quit request while the progress window pumps, so it can stop the caller
// and hand the request on afterwards.
class QuitWatch : public QObject
{
public:
    QuitWatch() { qApp->installEventFilter(this); }
    ~QuitWatch() override { qApp->removeEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter on the application sees the events of other objects too, so the receiver is
        // compared as well. Returning true swallows the event, so the program does not begin to
        // end while the caller is still working.
        if (watched == qApp && event->type() == QEvent::Quit)
        {
            seen = true;
            return true;
        }
        return false;
    }
};
} // namespace

// The progress windows are top-level windows without a Qt parent: a child of the
// disabled main window would be disabled with it.
CDialWorking::CDialWorking(int* pStop, QWidget* pParentWnd, UINT captionId, UINT statusId)
    : CDialog(255, nullptr), m_pStop(pStop)
{
    m_pParentWnd = pParentWnd;
    // Cleared so that a stop left over from an earlier run does not end this one at once.
    if (m_pStop)
        *m_pStop = 0;
    m_owner.Take();
    Build();
    if (captionId != 0)
        SetWindowText(LoadResString(captionId));
    if (statusId != 0)
        m_pStatus->setText(LoadResString(statusId).ToQString());
    Create();
    show();
    if (!m_pStop)
    {
        m_pStopButton->setEnabled(false);
        m_pStopButton->hide();
    }
}

CDialWorking::CDialWorking(int* pStop, const char* caption, const char* status, QWidget* pParentWnd)
    : CDialog(255, nullptr), m_pStop(pStop)
{
    m_pParentWnd = pParentWnd;
    if (m_pStop)
        *m_pStop = 0;
    m_owner.Take();
    Build();
    SetWindowText(caption);
    m_pStatus->setText(QString::fromUtf8(status ? status : ""));
    Create();
    show();
    if (!m_pStop)
        m_pStopButton->setEnabled(false);
}

CDialWorking::~CDialWorking()
{
    // The main window is given back before this window goes, so that an enabled window is there to
    // take the focus.
    if (IsWindow())
    {
        m_owner.Restore();
        DestroyWindow();
    }
}

void CDialWorking::Build()
{
    setWindowTitle(QStringLiteral("Working..."));
    setMinimumWidth(380);
    auto* box = new QVBoxLayout(this);
    const ProgressRows rows =
        AddProgressRows(this, box, QStringLiteral("Progress status :"), IDC_STATUS, IDC_PROGRESS);
    m_pStatus = rows.status;
    m_pBar = rows.bar;
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    box->addWidget(line);
    auto* row = new QHBoxLayout;
    m_pStopButton = MakeButton(IDOK, "STOP");
    m_pStopButton->setDefault(true);
    row->addStretch(1);
    row->addWidget(m_pStopButton);
    row->addStretch(1);
    box->addLayout(row);
}

void CDialWorking::OnOK()
{
    if (m_pStop)
        *m_pStop = 1;
    EndDialog(IDOK);
}

void CDialWorking::SetProgress(long long done, long long total)
{
    if (IsWindow())
        m_pBar->setValue(ProgressPercent(done, total));
}

int CDialWorking::GetProgressPos() const
{
    return m_pBar->value();
}

bool CDialWorking::PumpMessages()
{
    QuitWatch watch;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (watch.seen)
    {
        // postEvent only queues the event, which Qt then owns, so it is delivered after this watch
        // is gone. A caller that gets false must return to the main loop; pumping again would only
        // catch the request once more.
        QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
        return false;
    }
    return true;
}
