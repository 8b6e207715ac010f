#include "core/IdArray.h"

#include "core/IniFile.h"

#include <algorithm>

CIdArray::CIdArray() = default;

CIdArray::~CIdArray()
{
    RemoveAll();
}

void CIdArray::Copy(const CIdArray& other)
{
    CDWordArray::Copy(other);
}

bool CIdArray::Contains(DWORD id) const
{
    return std::find(begin(), end(), id) != end();
}

bool CIdArray::Equals(const CIdArray& other) const
{
    if (GetSize() != other.GetSize())
        return false;
    for (DWORD id : *this)
        if (!other.Contains(id))
            return false;
    for (DWORD id : other)
        if (!Contains(id))
            return false;
    return true;
}

void CIdArray::LoadIni(CIniFile& file, const char* section, const char* key)
{
    RemoveAll();
    CString countKey = CString(key) + "_NumItems";
    int count = file.GetInt(section, countKey, 0);
    for (int i = 0; i < count; ++i)
    {
        CString itemKey;
        itemKey.Format("%s_#%i", key, i);
        Add(static_cast<DWORD>(file.GetInt(section, itemKey, 0)));
    }
}

void CIdArray::SaveIni(CIniFile& file, const char* section, const char* key) const
{
    CString countKey = CString(key) + "_NumItems";
    file.WriteInt(section, countKey, static_cast<int>(GetSize()));
    for (INT_PTR i = 0; i < GetSize(); ++i)
    {
        CString itemKey;
        itemKey.Format("%s_#%i", key, static_cast<int>(i));
        file.WriteInt(section, itemKey, static_cast<int>(GetAt(i)));
    }
}
