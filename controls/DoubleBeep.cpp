#include "controls/DoubleBeep.h"

#include "controls/ControlBeep.h"

void DoubleBeep()
{
    // The toolkit's beep has no pitch: the 1000 Hz and 2000 Hz tones are two beeps.
    ControlBeep();
    ControlBeep();
}
