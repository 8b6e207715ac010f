#pragma once
// What the CAD view asks of the system: the clocks, the state of the keys and buttons, the
// start of the backup thread and the allocation of its bitmaps. Tests install their own,
// so nothing waits on a real clock.
#include <QImage>
#include <QSize>

#include <cstdint>
#include <ctime>
#include <functional>

struct CCadViewHooks
{
    // Milliseconds of a steady clock.
    std::function<std::int64_t()> tickMs;
    // Wall-clock seconds.
    std::function<std::time_t()> seconds;
    std::function<bool()> shiftDown;
    std::function<bool()> ctrlDown;
    // The left or the middle mouse button is held.
    std::function<bool()> leftOrMiddleDown;
    // Runs the body on a thread of the lowest priority; the body's end is told to done.
    std::function<void(std::function<void()> body)> startLowPriorityThread;
    // An image of the size, null when it cannot be had.
    std::function<QImage(QSize size)> makeImage;
};

// The hooks in force; the defaults use the real clocks, keys and threads.
CCadViewHooks& CadViewHooks();
// Puts the defaults back.
void ResetCadViewHooks();

// The program-wide cursor-drawing flag: cleared while a modal or file dialog runs, so that
// views draw no crosshair, rubber bands or markers meanwhile.
bool& CursorDrawingFlag();

// Clears the flag for its life and sets it again afterwards.
class CCursorDrawingPause
{
public:
    CCursorDrawingPause() { CursorDrawingFlag() = false; }
    ~CCursorDrawingPause() { CursorDrawingFlag() = true; }
    CCursorDrawingPause(const CCursorDrawingPause&) = delete;
    CCursorDrawingPause& operator=(const CCursorDrawingPause&) = delete;
};
