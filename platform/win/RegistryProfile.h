#pragma once
// The application's registry profile: one INI file per maker key and profile name in the
// user's config folder ($XDG_CONFIG_HOME/<maker key>/<profile name>.ini). Subkeys are
// sections named with '\' between the parts, as the registry names them.
#include "platform/afx/Array.h"
#include "platform/afx/String.h"

#include <vector>

class CRegistryProfile
{
public:
    // Selects the profile of this process; the folder is made on the first write.
    static void SetRegistryKey(const char* makerKey, const char* profileName);
    static const CString& GetMakerKey();
    static const CString& GetProfileName();
    // Path of the profile's INI file; empty before SetRegistryKey.
    static CString GetProfileFile();

    static int GetProfileInt(const char* section, const char* entry, int defaultValue);
    static CString GetProfileString(const char* section, const char* entry, const char* defaultValue = "");
    static BOOL WriteProfileInt(const char* section, const char* entry, int value);
    // A null value deletes the entry; a null entry deletes the section.
    static BOOL WriteProfileString(const char* section, const char* entry, const char* value);
    // Binary values are stored as hexadecimal text.
    static bool GetProfileBinary(const char* section, const char* entry, std::vector<BYTE>& data);
    static BOOL WriteProfileBinary(const char* section, const char* entry, const BYTE* data, UINT size);
};
