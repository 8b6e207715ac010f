#include "platform/ui/MainWindow.h"

#include <QPointer>
#include <QWidget>

namespace
{
// Guarded, so a destroyed frame reads as none.
QPointer<QWidget> g_mainWindow;
} // namespace

QWidget* AfxGetMainWnd()
{
    return g_mainWindow.data();
}

void AfxSetMainWnd(QWidget* window)
{
    g_mainWindow = window;
}
