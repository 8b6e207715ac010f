/*
 * Holds one moment as a count of seconds, and works out calendar fields anew from it on each
 * request.
 */
#pragma once
// CTime: seconds since the epoch, shown in local time.
#include "platform/afx/String.h"

#include <ctime>

class CTime
{
public:
    CTime() = default;
    explicit CTime(std::time_t t) : m_time(t) {}
    // Local time; month 1-12.
    CTime(int year, int month, int day, int hour, int minute, int second);

    static CTime GetCurrentTime() { return CTime(std::time(nullptr)); }
    std::time_t GetTime() const { return m_time; }

    int GetYear() const { return Local().tm_year + 1900; }
    int GetMonth() const { return Local().tm_mon + 1; }
    int GetDay() const { return Local().tm_mday; }
    int GetHour() const { return Local().tm_hour; }
    int GetMinute() const { return Local().tm_min; }
    int GetSecond() const { return Local().tm_sec; }
    // tm_wday counts from Sunday as 0, so Sunday gives 1 and Saturday 7.
    int GetDayOfWeek() const { return Local().tm_wday + 1; }

    // strftime conversions in local time.
    CString Format(const char* format) const;

    // Compares m_time, the only member, and also supplies equality, so order does not depend on
    // the time zone.
    friend auto operator<=>(const CTime&, const CTime&) = default;

private:
    std::tm Local() const;
    std::time_t m_time = 0;
};
