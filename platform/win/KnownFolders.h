#pragma once
// The user's folders from the XDG base directories. Paths end with '/'.
#include "platform/afx/String.h"

enum class KnownFolder
{
    Home,
    Documents,       // XDG_DOCUMENTS_DIR, else ~/Documents
    ApplicationData, // XDG_DATA_HOME, else ~/.local/share
    Config,          // XDG_CONFIG_HOME, else ~/.config
    Temp,            // TMPDIR, else /tmp
};

CString GetKnownFolder(KnownFolder folder);
// Folder of the running executable.
CString GetModuleFolder();
// Full path of the running executable.
CString GetModulePath();
