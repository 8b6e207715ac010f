/*
 * Reads counts and lengths from a settings store and keeps them within bounds: a count is cut down
 * to what the store can hold, and a number outside the accepted range gives way to the caller's
 * default. A store in memory is measured by its own keys or sections, any other by kMaxFileItems.
 * A count that is zero or negative comes back as 0, so the result can bound a loop directly.
 */
#include "project/IniLists.h"

#include "core/IniFile.h"

#include <algorithm>
#include <cmath>

namespace inilists
{
int BoundedCount(CIniFile& ini, const CString& section, const CString& key)
{
    const int count = ini.GetInt(section, key, 0);
    if (count <= 0)
        return 0;
    // A store read from disk at every call has no key count at hand: a fixed limit.
    if (!ini.IsInMemory())
        return count > kMaxFileItems ? kMaxFileItems : count;
    const CIniSection* s = ini.FindSection(section);
    if (!s)
        return 0;
    const size_t keys = s->Keys().size();
    return static_cast<size_t>(count) > keys ? static_cast<int>(keys) : count;
}

bool HasKey(CIniFile& ini, const CString& section, const CString& key)
{
    // Passed as the default, so getting it back means the key is absent. The literal is in pieces
    // because a hex escape takes in every hex digit that follows, and the "a" and "b" would become
    // part of it.
    static const char* const kAbsent = "\x01"
                                       "absent"
                                       "\x01";
    return ini.GetString(section, key, kAbsent) != CString(kAbsent);
}

int BoundedSectionCount(CIniFile& ini, const CString& section, const CString& key, int maxItems)
{
    const int count = std::min(ini.GetInt(section, key, 0), maxItems);
    if (count <= 0)
        return 0;
    if (!ini.IsInMemory())
        return count > kMaxFileItems ? kMaxFileItems : count;
    const size_t sections = ini.Sections().size();
    return static_cast<size_t>(count) > sections ? static_cast<int>(sections) : count;
}

double SaneDouble(CIniFile& ini, const CString& section, const CString& key, double defaultValue)
{
    const double v = ini.GetDouble(section, key, defaultValue);
    return IsSane(v) ? v : defaultValue;
}

bool IsSane(double value)
{
    return std::isfinite(value) && std::fabs(value) <= kMaxMagnitude;
}
} // namespace inilists
