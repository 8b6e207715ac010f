/*
 * Takes milliseconds from the installed clock, or from the steady clock when none is installed,
 * and derives whole seconds from them.
 */
#include "core/SnapClock.h"

#include <chrono>

namespace
{
SnapClock& Installed()
{
    static SnapClock clock;
    return clock;
}
} // namespace

void SetSnapClock(SnapClock clock)
{
    Installed() = std::move(clock);
}

std::int64_t SnapTickMs()
{
    if (const SnapClock& c = Installed())
        return c();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t SnapNowSeconds()
{
    const std::int64_t ms = SnapTickMs();
    // Rounds down below zero too: -1 ms gives -1, where plain division would give 0.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}
