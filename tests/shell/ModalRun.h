#pragma once
// Plays actions inside a modal run; a dialog the actions leave open ends with -99, so a
// failing test cannot hang.
#include <QTimer>

#include <functional>

template <class D> auto RunModal(D& dialog, std::function<void()> actions)
{
    QTimer::singleShot(0, &dialog,
                       [&dialog, actions]
                       {
                           actions();
                           if (dialog.isVisible())
                               dialog.done(-99);
                       });
    return dialog.DoModal();
}
