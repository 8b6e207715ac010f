// The simulator's clock: the Slow and Fast ladders, running back, the ends of the step list
// and the enabling of each command from each state.
#include "simulator/BroluxClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Drives CBroluxClock with no real timer behind it. FakeTimer puts its own functions into the
// clock's setTimer and killTimer, keeps the intervals asked for, counts the kills and can refuse
// to start; the tests then call the command handlers and OnTimer by hand, so a tick happens
// exactly when a test wants one. The functions hold the FakeTimer's address, so it must stay in
// place while the clock can still call them.
struct FakeTimer
{
    std::vector<int> set;
    int kills = 0;
    bool refuse = false;
    void Attach(CBroluxClock& c)
    {
        c.setTimer = [this](int interval)
        {
            set.push_back(interval);
            return refuse ? 0 : 1;
        };
        c.killTimer = [this] { ++kills; };
    }
};
} // namespace

// From the initial 100 ms, whole-number halving gives 50, 25, 12 and 6. At 6 the interval stays
// and the step doubles instead, from 1 to 2, 4 and 8.
TEST(SimulatorClock, FastHalvesTheIntervalThenDoublesTheStep)
{
    CBroluxClock c;
    FakeTimer t;
    t.Attach(c);
    const int intervals[] = {50, 25, 12, 6};
    for (int expected : intervals)
    {
        c.OnFast();
        EXPECT_EQ(c.interval, expected);
        EXPECT_EQ(c.timerState, 1) << "Fast above 10 ms restarts the clock";
    }
    // Stopped here so that the last check can tell whether the Fast calls at 6 ms start the clock
    // again.
    c.OnStop();
    for (int expected : {2, 4, 8})
    {
        c.OnFast();
        EXPECT_EQ(c.step, expected);
        EXPECT_EQ(c.interval, 6);
    }
    EXPECT_EQ(c.timerState, -1) << "Fast at 6 ms leaves a stopped clock stopped";
}

TEST(SimulatorClock, SlowHalvesTheStepThenDoublesTheInterval)
{
    CBroluxClock c;
    FakeTimer t;
    t.Attach(c);
    c.OnSlow();
    EXPECT_EQ(c.interval, 200);
    EXPECT_EQ(c.timerState, 1) << "Slow with step 1 starts a stopped clock";
    c.OnSlow();
    EXPECT_EQ(c.interval, 400);
    // With a step above 1, Slow halves the step and leaves the interval at 400; only once the step
    // is back to 1 does the interval double again, to 800.
    c.step = 8;
    for (int expected : {4, 2, 1})
    {
        c.OnSlow();
        EXPECT_EQ(c.step, expected);
        EXPECT_EQ(c.interval, 400);
    }
    c.OnSlow();
    EXPECT_EQ(c.interval, 800);
}

TEST(SimulatorClock, TicksStayWithinTheStepsAndRunBackKeepsTheTimer)
{
    CBroluxClock c;
    FakeTimer t;
    t.Attach(c);
    c.stepCount = 5;
    c.OnStart();
    ASSERT_EQ(t.set.size(), 1u);
    // Ten ticks are more than the four needed to go from step 0 to step 4, so the extra ones test
    // the limit.
    for (int i = 0; i < 10; ++i)
        c.OnTimer();
    EXPECT_EQ(c.current, 4) << "the clock keeps running at the end";
    EXPECT_EQ(c.timerState, 1);
    c.OnRunBack();
    EXPECT_EQ(t.set.size(), 1u) << "running forwards: the timer is kept";
    EXPECT_EQ(c.step, -1);
    for (int i = 0; i < 10; ++i)
        c.OnTimer();
    EXPECT_EQ(c.current, 0);
    c.OnStepForward();
    EXPECT_EQ(c.timerState, -1);
    EXPECT_EQ(t.kills, 1);
    EXPECT_EQ(c.current, 1);
}

TEST(SimulatorClock, EnablingFromEachState)
{
    // A timerState of 1 means running, -1 stopped and 0 a timer that was refused. The state is
    // written straight into the clock, so no FakeTimer is attached.
    struct Case
    {
        int step, timerState, current, stepCount;
        bool start, stop, runBack, toBegin, toEnd, stepBack, stepForward;
    } cases[] = {
        {1, -1, 0, 5, true, false, true, false, true, false, true},   // stopped at the start
        {1, 1, 2, 5, false, true, true, true, true, true, true},      // running forwards
        {-1, 1, 2, 5, true, true, false, true, true, true, true},     // running back
        {1, -1, 4, 5, true, false, true, true, false, true, false},   // at the end
        {1, -1, 0, 0, true, false, true, false, false, false, false}, // no steps
        {1, 0, 0, 5, false, false, true, false, true, false, true},   // timer refused
    };
    for (const Case& k : cases)
    {
        CBroluxClock c;
        c.step = k.step;
        c.timerState = k.timerState;
        c.current = k.current;
        c.stepCount = k.stepCount;
        EXPECT_EQ(c.CanStart(), k.start);
        EXPECT_EQ(c.CanStop(), k.stop);
        EXPECT_EQ(c.CanRunBack(), k.runBack);
        EXPECT_EQ(c.CanToBegin(), k.toBegin);
        EXPECT_EQ(c.CanToEnd(), k.toEnd);
        EXPECT_EQ(c.CanStepBack(), k.stepBack);
        EXPECT_EQ(c.CanStepForward(), k.stepForward);
    }
}

TEST(SimulatorClock, NoStepsKeepsTheCurrentAtZero)
{
    CBroluxClock c;
    FakeTimer t;
    t.Attach(c);
    c.OnStart();
    c.OnTimer();
    // stepCount is never set in this test, so there is no last step to go to, and current must not
    // drop to -1.
    c.OnToEnd();
    c.OnStepForward();
    EXPECT_EQ(c.current, 0);
    t.refuse = true;
    c.OnStart();
    EXPECT_EQ(c.timerState, 0) << "a refused timer leaves the clock stopped";
}
