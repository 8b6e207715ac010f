/*
 * Manages a single splash through static functions that share one pointer. Showing needs an
 * earlier enabling call and starts the timer; the timeout, an input event or a direct call all end
 * in the same hide function, which clears the pointer and may be called repeatedly.
 */
#include "shell/SplashWindow.h"

#include "platform/ui/MainWindow.h"
#include "shell/SplashArt.h"

#include <QEvent>
#include <QPainter>
#include <QScreen>

CSplashWindow* CSplashWindow::c_pSplashWnd = nullptr;
BOOL CSplashWindow::c_bShowSplashWnd = FALSE;

CSplashWindow::CSplashWindow(QImage bitmap, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_bitmap(std::move(bitmap))
{
    setObjectName(QStringLiteral("splash137"));
    // Closing the window must not delete it, since c_pSplashWnd would dangle; HideSplashScreen
    // disposes of it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(m_bitmap.size());
    setCursor(Qt::ArrowCursor);
    m_timer.setSingleShot(true);
    m_timer.setInterval(kTimeoutMs);
    connect(&m_timer, &QTimer::timeout, this, [] { HideSplashScreen(); });
}

void CSplashWindow::EnableSplashScreen(BOOL enable)
{
    c_bShowSplashWnd = enable;
}

void CSplashWindow::ShowSplashScreen(QWidget* parent)
{
    if (!c_bShowSplashWnd || c_pSplashWnd)
        return;
    QImage bitmap = MakeSplashBitmap();
    if (bitmap.isNull())
        return;
    c_pSplashWnd = new CSplashWindow(std::move(bitmap), parent);
    QRect area;
    if (parent && parent->isVisible())
        area = parent->frameGeometry();
    else if (QScreen* s = c_pSplashWnd->screen())
        area = s->availableGeometry();
    // Centres on the visible parent, otherwise on the screen. On an area of 1920 by 1080 at the
    // origin the centre is 959,539, so a 480 by 300 splash goes to 719,389.
    c_pSplashWnd->move(area.center() - QPoint(c_pSplashWnd->width() / 2, c_pSplashWnd->height() / 2));
    c_pSplashWnd->show();
    c_pSplashWnd->m_timer.start();
    // Paints at once rather than waiting for the event loop, which may not run while start-up work
    // is busy.
    c_pSplashWnd->repaint();
}

void CSplashWindow::HideSplashScreen()
{
    if (!c_pSplashWnd)
        return;
    CSplashWindow* splash = c_pSplashWnd;
    // Cleared before hiding, so that a call arriving during the hide finds no splash and returns.
    c_pSplashWnd = nullptr;
    splash->m_timer.stop();
    splash->hide();
    // Deferred: the splash may be closing from its own timer.
    splash->deleteLater();
    if (QWidget* main = AfxGetMainWnd())
        main->repaint();
}

void CSplashWindow::BringToTop()
{
    if (!c_pSplashWnd)
        return;
    // Changing a window flag hides a widget in Qt, hence the show() that follows.
    c_pSplashWnd->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    c_pSplashWnd->show();
    c_pSplashWnd->raise();
}

BOOL CSplashWindow::PreTranslateAppMessage(const QEvent* event, bool bMainWindowShown)
{
    // Until the main window is shown, presses pass through and leave the splash up.
    if (!c_pSplashWnd || !bMainWindowShown || !event)
        return FALSE;
    switch (event->type())
    {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        HideSplashScreen();
        return TRUE;
    default:
        return FALSE;
    }
}

void CSplashWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_bitmap);
}
