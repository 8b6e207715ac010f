#pragma once
// The clock of the object snaps: the tick count of hover acquisition (milliseconds) and the
// whole seconds of the candidates' lifetimes come from one source that tests replace.
#include <cstdint>
#include <functional>

// Milliseconds since an arbitrary start; null restores the steady clock.
using SnapClock = std::function<std::int64_t()>;
void SetSnapClock(SnapClock clock);

std::int64_t SnapTickMs();
// Whole seconds of the same clock.
std::int64_t SnapNowSeconds();
