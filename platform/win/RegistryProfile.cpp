/*
 * Maps the application's profile calls onto one INI file whose path is built from two names held
 * for the whole process. SetRegistryKey has to run first: while either name is empty there is no
 * path, reads fall back to their defaults and writes fail. Integers and binary data are written as
 * text through WriteProfileString, which creates the folder before each write.
 */
#include "platform/win/RegistryProfile.h"

#include "platform/win/KnownFolders.h"
#include "platform/win/PrivateProfile.h"

#include <filesystem>

namespace
{
CString g_makerKey;
CString g_profileName;

bool EnsureFolder()
{
    CString file = CRegistryProfile::GetProfileFile();
    if (file.IsEmpty())
        return false;
    std::error_code ec;
    // An existing folder is not an error here, so this can run before every write.
    std::filesystem::create_directories(std::filesystem::path(file.str()).parent_path(), ec);
    return !ec;
}
} // namespace

void CRegistryProfile::SetRegistryKey(const char* makerKey, const char* profileName)
{
    g_makerKey = makerKey;
    g_profileName = profileName;
}

const CString& CRegistryProfile::GetMakerKey()
{
    return g_makerKey;
}
const CString& CRegistryProfile::GetProfileName()
{
    return g_profileName;
}

CString CRegistryProfile::GetProfileFile()
{
    if (g_makerKey.IsEmpty() || g_profileName.IsEmpty())
        return CString();
    return GetKnownFolder(KnownFolder::Config) + g_makerKey + "/" + g_profileName + ".ini";
}

int CRegistryProfile::GetProfileInt(const char* section, const char* entry, int defaultValue)
{
    CString file = GetProfileFile();
    return file.IsEmpty() ? defaultValue : GetPrivateProfileInt(section, entry, defaultValue, file);
}

CString CRegistryProfile::GetProfileString(const char* section, const char* entry, const char* defaultValue)
{
    CString file = GetProfileFile();
    if (file.IsEmpty())
        return CString(defaultValue);
    // Lets 1048575 bytes through, enough for 524287 binary bytes at two digits each. A longer
    // value is cut to that odd length, which GetProfileBinary refuses.
    return GetPrivateProfileString(section, entry, defaultValue, file, 1 << 20);
}

BOOL CRegistryProfile::WriteProfileInt(const char* section, const char* entry, int value)
{
    return WriteProfileString(section, entry, FormatString("%d", value));
}

BOOL CRegistryProfile::WriteProfileString(const char* section, const char* entry, const char* value)
{
    if (!EnsureFolder())
        return FALSE;
    return WritePrivateProfileString(section, entry, value, GetProfileFile());
}

// data is empty whenever this returns false. An empty value also gives false, so it looks the same
// as a missing entry.
bool CRegistryProfile::GetProfileBinary(const char* section, const char* entry, std::vector<BYTE>& data)
{
    data.clear();
    CString text = GetProfileString(section, entry, "");
    if (text.IsEmpty() || text.GetLength() % 2)
        return false;
    auto nibble = [](char c) -> int
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    data.reserve(static_cast<size_t>(text.GetLength() / 2));
    for (int i = 0; i < text.GetLength(); i += 2)
    {
        int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0)
        {
            data.clear();
            return false;
        }
        // The high digit comes first, as WriteProfileBinary writes it: "1F" gives 1 * 16 + 15 =
        // 31.
        data.push_back(static_cast<BYTE>(hi * 16 + lo));
    }
    return true;
}

BOOL CRegistryProfile::WriteProfileBinary(const char* section, const char* entry, const BYTE* data, UINT size)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(size * 2);
    for (UINT i = 0; i < size; ++i)
    {
        text += kHex[data[i] >> 4];
        text += kHex[data[i] & 15];
    }
    return WriteProfileString(section, entry, text.c_str());
}
