#pragma once
// The two-tone beep of a picked point taken into the focused field: two ControlBeep tones.

void DoubleBeep();
