#pragma once
// CIdArray: item ids in insertion order, duplicates allowed, kept in INI sections as a
// count under "<key>_NumItems" and the items under "<key>_#<index>".
#include "platform/afx/Array.h"

class CIniFile;

class CIdArray : public CDWordArray
{
public:
    CIdArray();
    ~CIdArray() override;

    void Copy(const CIdArray& other);
    bool Contains(DWORD id) const;
    // Same count and every id of each found in the other; order does not count.
    bool Equals(const CIdArray& other) const;
    bool Differs(const CIdArray& other) const { return !Equals(other); }

    void LoadIni(CIniFile& file, const char* section, const char* key);
    // Items beyond the count of an earlier, longer save stay in the file unread.
    void SaveIni(CIniFile& file, const char* section, const char* key) const;
};

// The text pointer of a string.
inline const char* GetFirstMember(const CString& s)
{
    return s.GetString();
}
