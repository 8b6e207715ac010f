#pragma once
// CBroluxClock: the simulator's clock and display switches: the step shown, how far each
// tick moves it and how often, and the commands of the "Simulate" and "View" menus with
// their enabling rules. The timer itself belongs to the view; the clock asks for it through
// two functions so that tests can drive it.
#include <functional>

class CBroluxClock
{
public:
    // Sets the timer with the interval in milliseconds; returns 1, or 0 when refused.
    std::function<int(int interval)> setTimer;
    std::function<void()> killTimer;

    int interval = 100;
    int step = 1;
    int current = 0;
    int timerState = -1;
    int showMolded = 1;
    int showWireframe = 0;
    int showPaths = 1;
    int showAxis = 1;
    // The size of the record's step list.
    int stepCount = 0;

    void StartTimer();
    void StopTimer();
    // One tick: the step moves and stays within the list; the clock never stops by itself.
    void OnTimer();

    void OnStart();
    void OnStop();
    void OnRunBack();
    void OnSlow();
    void OnFast();
    void OnToBegin();
    void OnToEnd();
    void OnStepBack();
    void OnStepForward();

    bool CanStart() const { return step < 0 || timerState < 0; }
    bool CanStop() const { return timerState > 0; }
    bool CanRunBack() const { return step > 0 || timerState < 0; }
    bool CanToBegin() const { return current > 0; }
    bool CanToEnd() const { return current < stepCount - 1; }
    bool CanStepBack() const { return current > 0; }
    bool CanStepForward() const { return current < stepCount - 1; }

private:
    void Clamp();
};
