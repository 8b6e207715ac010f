#pragma once
// The default system beep of refused keys and actions (MessageBeep(MB_OK)). A test can
// replace it to count beeps; an empty function restores the real one.
#include <functional>

void ControlBeep();
void SetControlBeepHandler(std::function<void()> handler);
