/*
 * Beeps through a replaceable handler kept in a function-local static, and through
 * QApplication::beep while none is set.
 */
#include "controls/ControlBeep.h"

#include <QApplication>

namespace
{
std::function<void()>& Handler()
{
    static std::function<void()> handler;
    return handler;
}
} // namespace

void ControlBeep()
{
    if (Handler())
        Handler()();
    else
        QApplication::beep();
}

void SetControlBeepHandler(std::function<void()> handler)
{
    Handler() = std::move(handler);
}
