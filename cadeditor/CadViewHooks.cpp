/*
 * Fills the system hooks with the real clocks, keys, threads and image allocation, and keeps the
 * set in force and the cursor-drawing flag in function-local statics, built at first use.
 */
#include "cadeditor/CadViewHooks.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>

namespace
{
CCadViewHooks DefaultHooks()
{
    CCadViewHooks h;
    h.tickMs = []
    {
        // Started by the first call, so readings count from there and only their differences mean
        // something.
        static QElapsedTimer clock = []
        {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return static_cast<std::int64_t>(clock.elapsed());
    };
    h.seconds = [] { return std::time(nullptr); };
    h.shiftDown = [] { return (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0; };
    h.ctrlDown = [] { return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0; };
    h.leftOrMiddleDown = []
    { return (QGuiApplication::mouseButtons() & (Qt::LeftButton | Qt::MiddleButton)) != 0; };
    h.startLowPriorityThread = [](std::function<void()> body)
    {
        QThread* thread = QThread::create(std::move(body));
        // Nobody keeps the pointer, so the thread object deletes itself once its body has ended.
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        thread->start(QThread::LowestPriority);
    };
    h.makeImage = [](QSize size)
    {
        // Widths and heights past what a painter takes are refused as a failed allocation.
        if (size.width() <= 0 || size.height() <= 0 || size.width() > 32767 || size.height() > 32767)
            return QImage();
        return QImage(size, QImage::Format_RGB32);
    };
    return h;
}
} // namespace

CCadViewHooks& CadViewHooks()
{
    static CCadViewHooks hooks = DefaultHooks();
    return hooks;
}

void ResetCadViewHooks()
{
    // Assigns into the same object, so references from CadViewHooks stay valid; hooks installed
    // before are lost.
    CadViewHooks() = DefaultHooks();
}

bool& CursorDrawingFlag()
{
    static bool flag = true;
    return flag;
}
