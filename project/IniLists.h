#pragma once
// Reading lists from a project's settings: a stored count never sizes anything, and values
// that are not numbers or out of all measure mark their item as damaged.
#include "platform/afx/String.h"

class CIniFile;

namespace inilists
{
// Largest magnitude a stored length or coordinate may have (millimetres).
inline constexpr double kMaxMagnitude = 1e7;

// Items read at most from a store that is not held in memory.
inline constexpr int kMaxFileItems = 10000;

// The count stored under key, limited to 0 .. the number of keys in the section.
int BoundedCount(CIniFile& ini, const CString& section, const CString& key);
bool IsSane(double value);
// Formers read at most, of each kind: a bound of our own, far above any fuselage, that
// keeps the page walk's work within reach.
inline constexpr int kMaxFormers = 1000;
// The number of item sections stored under key, limited to 0 .. the sections of the store
// and to maxItems.
int BoundedSectionCount(CIniFile& ini, const CString& section, const CString& key,
                        int maxItems = kMaxFileItems);
// A stored double, the default when absent, not a number or out of all measure.
double SaneDouble(CIniFile& ini, const CString& section, const CString& key, double defaultValue);
// Whether the key is stored at all.
bool HasKey(CIniFile& ini, const CString& section, const CString& key);
} // namespace inilists
