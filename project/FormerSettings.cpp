/*
 * Replaces loaded enum-like values that lie outside their range by a default, gathers their keys
 * in a list shared by the checks, and shows that list in one warning.
 */
#include "project/FormerSettings.h"

#include "platform/ui/MessageBox.h"

#include <algorithm>

namespace formersettings
{
void KeepInRange(const CString& key, int& value, int low, int high, int fallback,
                 std::vector<CString>* outOfRange)
{
    // Both bounds are allowed: with 0 .. 3, a 3 stays and a 4 becomes the fallback.
    if (value >= low && value <= high)
        return;
    value = fallback;
    if (outOfRange && std::find(outOfRange->begin(), outOfRange->end(), key) == outOfRange->end())
        outOfRange->push_back(key);
}

void ReportOutOfRange(const std::vector<CString>& keys)
{
    if (keys.empty())
        return;
    CString names;
    for (const CString& k : keys)
        names += (names.IsEmpty() ? "" : ", ") + k;
    AfxMessageBox(("Values out of range were replaced by their defaults: " + names).GetString(),
                  MB_ICONWARNING);
}
} // namespace formersettings
