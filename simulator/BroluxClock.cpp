/*
 * Moves the shown step along the record, by timer ticks or by commands, and keeps it within 0 to
 * stepCount - 1, or at 0 for an empty record. The sign of step gives the direction; its size and
 * the interval give the speed. timerState is 1 while the timer runs, 0 when it could not be set
 * and -1 when stopped, and a new interval takes effect only through StartTimer.
 */
#include "simulator/BroluxClock.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace
{
int Magnitude(int v)
{
    return v == INT_MIN ? INT_MAX : std::abs(v);
}
} // namespace

void CBroluxClock::Clamp()
{
    current = std::max(0, std::min(current, stepCount - 1));
}

void CBroluxClock::StartTimer()
{
    StopTimer();
    timerState = setTimer ? setTimer(interval) : 0;
}

void CBroluxClock::StopTimer()
{
    if (timerState == 1)
    {
        if (killTimer)
            killTimer();
        timerState = -1;
    }
}

void CBroluxClock::OnTimer()
{
    // Added as long long, since current + step can leave the int range once OnFast has doubled
    // step often enough.
    const long long next = static_cast<long long>(current) + step;
    current = static_cast<int>(std::clamp<long long>(next, INT_MIN, INT_MAX));
    Clamp();
}

void CBroluxClock::OnStart()
{
    step = Magnitude(step);
    showPaths = 1;
    StartTimer();
}

void CBroluxClock::OnStop()
{
    StopTimer();
}

void CBroluxClock::OnRunBack()
{
    if (timerState < 0)
        timerState = setTimer ? setTimer(interval) : 0;
    step = -Magnitude(step);
    showPaths = 1;
}

void CBroluxClock::OnSlow()
{
    if (step < 2)
    {
        if (interval < INT_MAX / 2)
            interval *= 2;
        StartTimer();
    }
    else
        step /= 2;
}

void CBroluxClock::OnFast()
{
    // The interval shrinks first: 100, 50, 25, 12, 6. From there the step doubles instead, as long
    // as the result fits in an int.
    if (interval > 10)
    {
        interval /= 2;
        StartTimer();
    }
    else if (step > INT_MIN / 2 && step < INT_MAX / 2)
        step *= 2;
}

void CBroluxClock::OnToBegin()
{
    current = 0;
    showPaths = 1;
}

void CBroluxClock::OnToEnd()
{
    current = stepCount - 1;
    Clamp();
    showPaths = 1;
}

void CBroluxClock::OnStepBack()
{
    StopTimer();
    current = std::max(0, current - 1);
    showPaths = 1;
}

void CBroluxClock::OnStepForward()
{
    StopTimer();
    current = std::min(stepCount - 1, current + 1);
    Clamp();
    showPaths = 1;
}
