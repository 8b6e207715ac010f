#pragma once
// A snap clock the test moves by hand; the steady clock comes back when it goes.
#include "core/SnapClock.h"

#include <cstdint>

class CFakeSnapClock
{
public:
    explicit CFakeSnapClock(std::int64_t startMs = 1000000) : m_ms(startMs)
    {
        SetSnapClock([this] { return m_ms; });
    }
    ~CFakeSnapClock() { SetSnapClock(nullptr); }
    CFakeSnapClock(const CFakeSnapClock&) = delete;
    CFakeSnapClock& operator=(const CFakeSnapClock&) = delete;

    void AdvanceMs(std::int64_t ms) { m_ms += ms; }
    void AdvanceSeconds(std::int64_t s) { m_ms += 1000 * s; }
    std::int64_t Ms() const { return m_ms; }

private:
    std::int64_t m_ms;
};
