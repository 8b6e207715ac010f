#pragma once
// What a progress window takes from the rest of the program while it is open: the main
// window, disabled so the user starts nothing else, and the window that had the focus.
#include <QPointer>
#include <QWidget>

struct ProgressOwner
{
    QPointer<QWidget> main;
    QPointer<QWidget> foreground;
    bool disabledMain = false;

    // Disables the main window when it is enabled and remembers the foreground window.
    void Take();
    // Enables the main window again when this window disabled it and it still exists;
    // otherwise brings the remembered foreground window back.
    void Restore();
};

// done * 100 / total, truncated toward zero and kept within 0..100; 0 for no total.
int ProgressPercent(long long done, long long total);
