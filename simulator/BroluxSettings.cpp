/*
 * Builds the settings path and reads or writes single integers in it, opening a CIniFile for each
 * call so that no file object or cached value is kept here between calls.
 */
#include "simulator/BroluxSettings.h"

#include "core/IniFile.h"

CString BroluxIniPath(const CString& dataFolder, const CString& exeName, const CString& given)
{
    if (!given.IsEmpty())
        return given;
    return dataFolder + exeName + ".INI";
}

int BroluxGetIniInt(const CString& path, const char* section, const char* key, int defaultValue)
{
    CIniFile ini(path.GetString());
    return ini.GetInt(section, key, defaultValue);
}

bool BroluxWriteIniInt(const CString& path, const char* section, const char* key, int value)
{
    CIniFile ini(path.GetString());
    return ini.WriteInt(section, key, value) != 0;
}
