#pragma once
// The key and button state of a mouse message, as the view's handlers take it.
#include "platform/afx/AfxTypes.h"

#include <QMouseEvent>

enum : UINT
{
    kMkLButton = 0x0001,
    kMkRButton = 0x0002,
    kMkShift = 0x0004,
    kMkControl = 0x0008,
    kMkMButton = 0x0010,
};

// The buttons held and the Shift and Ctrl keys of a Qt mouse event.
inline UINT MouseFlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    UINT f = 0;
    if (buttons & Qt::LeftButton)
        f |= kMkLButton;
    if (buttons & Qt::RightButton)
        f |= kMkRButton;
    if (buttons & Qt::MiddleButton)
        f |= kMkMButton;
    if (modifiers & Qt::ShiftModifier)
        f |= kMkShift;
    if (modifiers & Qt::ControlModifier)
        f |= kMkControl;
    return f;
}
