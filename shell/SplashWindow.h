#pragma once
// CSplashWindow: the picture shown while the program starts. At most one exists; it closes
// after 10 seconds, at the first key or mouse press once the main window is shown, or when
// the start-up hides it.
#include "platform/afx/AfxTypes.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

class CSplashWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTimerId = 1;
    static constexpr int kTimeoutMs = 10000;

    static void EnableSplashScreen(BOOL enable);
    // Does nothing when disabled or when a splash exists.
    static void ShowSplashScreen(QWidget* parent = nullptr);
    static void HideSplashScreen();
    static void BringToTop();
    // The application's first look at every input event: with a splash and the main
    // window shown, a key or mouse-button press closes the splash and is consumed.
    static BOOL PreTranslateAppMessage(const QEvent* event, bool bMainWindowShown);
    static CSplashWindow* GetSplash() { return c_pSplashWnd; }

    const QImage& Bitmap() const { return m_bitmap; }
    const QTimer& Timer() const { return m_timer; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CSplashWindow(QImage bitmap, QWidget* parent);

    QImage m_bitmap;
    QTimer m_timer;

    static CSplashWindow* c_pSplashWnd;
    static BOOL c_bShowSplashWnd;
};
