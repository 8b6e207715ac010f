/*
 * Blocks the main window during long work and later gives it back, and turns a work count into a
 * percentage.
 */
#include "controls/ProgressOwner.h"

#include "platform/ui/MainWindow.h"

#include <QApplication>

#include <algorithm>

void ProgressOwner::Take()
{
    main = AfxGetMainWnd();
    if (main && main->isEnabled())
    {
        main->setEnabled(false);
        // Records that the disabling was done here, so Restore leaves a window alone that was
        // already disabled.
        disabledMain = true;
    }
    foreground = QApplication::activeWindow();
}

void ProgressOwner::Restore()
{
    if (main && disabledMain)
        main->setEnabled(true);
    else if (foreground)
        foreground->activateWindow();
    disabledMain = false;
}

int ProgressPercent(long long done, long long total)
{
    if (total == 0)
        return 0;
    // 1 of 3 gives 33; 5 of 4 gives 125, cut to 100.
    return static_cast<int>(std::clamp(done * 100 / total, 0LL, 100LL));
}
