/*
 * Converts between calendar fields in local time and the single count of seconds the object holds,
 * leaving time zone and daylight saving to the C library.
 */
#include "platform/afx/Time.h"

CTime::CTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // Minus one lets mktime decide whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    m_time = std::mktime(&tm);
}

std::tm CTime::Local() const
{
    std::tm tm{};
    localtime_r(&m_time, &tm);
    return tm;
}

CString CTime::Format(const char* format) const
{
    std::tm tm = Local();
    char buffer[512];
    // strftime returns 0 when the text does not fit in 512 bytes, and the buffer is then
    // unspecified, so the returned length is passed on.
    size_t n = std::strftime(buffer, sizeof buffer, format, &tm);
    return CString(buffer, static_cast<int>(n));
}
