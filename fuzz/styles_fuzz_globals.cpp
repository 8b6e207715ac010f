// The program globals that the style readers' helpers reach, for the fuzz target alone
// (it builds without the rest of the program).
#include "core/Globals.h"

CString g_strByLayer = "ByLayer";
CString g_strByBlock = "ByBlock";
CString g_strUserDataFolder;
bool g_bLimitDialogSize = false;
MainWindowRect g_MainWindowRect;
