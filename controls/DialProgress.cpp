/*
 * Shows a frameless progress window from construction until Close. Both constructors take the main
 * window through m_owner, then let Build lay out the rows and show the window. SetProgress moves
 * the bar and turns on the wait cursor, and Close undoes all of this, from the destructor at the
 * latest.
 */
#include "controls/DialProgress.h"

#include "controls/ProgressRows.h"
#include "platform/ui/StringTable.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

// Top-level without a Qt parent, like CDialWorking, so the disabled main window does not
// disable it.
CDialProgress::CDialProgress(UINT statusId, QWidget* pParentWnd) : CDialog(550, nullptr)
{
    m_pParentWnd = pParentWnd;
    m_owner.Take();
    Build(statusId != 0 ? LoadResString(statusId).ToQString() : QStringLiteral("Progress status :"));
}

CDialProgress::CDialProgress(const char* status, QWidget* pParentWnd) : CDialog(550, nullptr)
{
    m_pParentWnd = pParentWnd;
    m_owner.Take();
    Build(QString::fromUtf8(status ? status : ""));
}

CDialProgress::~CDialProgress()
{
    Close();
}

void CDialProgress::Build(const QString& status)
{
    setWindowFlag(Qt::FramelessWindowHint, true);
    setMinimumWidth(380);
    auto* box = new QVBoxLayout(this);
    const ProgressRows rows = AddProgressRows(this, box, status, IDC_STATUS, IDC_PROGRESS);
    m_pStatus = rows.status;
    m_pBar = rows.bar;
    Create();
    show();
}

int CDialProgress::SetProgress(long long done, long long total)
{
    if (!IsWindow())
        return 0;
    m_pBar->setValue(ProgressPercent(done, total));
    Refresh();
    // Override cursors stack in Qt, so the flag lets only the first call push one, and Close pops
    // exactly that one.
    if (!m_bWaitCursor)
    {
        m_bWaitCursor = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    return 1;
}

void CDialProgress::Refresh()
{
    if (IsWindow())
        repaint();
}

void CDialProgress::Close()
{
    // Returns early on a second call, such as the destructor's after an explicit Close, so nothing
    // is restored twice.
    if (!IsWindow())
        return;
    if (m_bWaitCursor)
    {
        m_bWaitCursor = false;
        QApplication::restoreOverrideCursor();
    }
    m_owner.Restore();
    DestroyWindow();
}

int CDialProgress::GetProgressPos() const
{
    return m_pBar->value();
}
