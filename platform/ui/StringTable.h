#pragma once
// The string table: English is built in; another language comes from a table file beside
// the executable and falls back to English string by string.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

// The text of a string id in the current language; empty when no table has it.
CString LoadResString(UINT id);
// True when the id exists in the current language or in English.
bool HasResString(UINT id);
