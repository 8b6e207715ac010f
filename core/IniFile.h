#pragma once
// CIniFile: the settings store over INI files. In direct mode every call goes to the file;
// in in-memory mode Load parses the whole file once, calls work on the cache and Save
// writes it back whole, sorted by section and key.
#include "platform/afx/String.h"

#include <map>
#include <memory>
#include <string>

// The program INI in the user data folder, the default file of CIniFile and the file
// the start-up seeds.
inline constexpr const char* kProgramIniName = "HollamCam.ini";

class CIniFile;
class CIniSection;

class CIniKey
{
public:
    CIniKey(CIniSection* owner, CString name) : m_pSection(owner), m_strName(std::move(name)) {}
    void SetValue(const CString& value) { m_strValue = value; }
    const CString& GetName() const { return m_strName; }
    const CString& GetValue() const { return m_strValue; }
    CIniSection* GetSection() const { return m_pSection; }

private:
    CIniSection* m_pSection;
    CString m_strName;
    CString m_strValue;
};

class CIniSection
{
public:
    CIniSection(CIniFile* owner, CString name) : m_pFile(owner), m_strName(std::move(name)) {}
    const CString& GetName() const { return m_strName; }
    CIniKey* FindKey(const char* name) const;
    CIniKey* InsertKey(const char* name);
    // Keys in the order of the set: by name, without regard to ASCII case.
    const std::map<std::string, std::unique_ptr<CIniKey>>& Keys() const { return m_keys; }
    CIniFile* GetFile() const { return m_pFile; }

private:
    CIniFile* m_pFile;
    CString m_strName;
    std::map<std::string, std::unique_ptr<CIniKey>> m_keys;
};

class CIniFile
{
public:
    // A null name selects the program INI; a non-zero flag selects the in-memory mode.
    explicit CIniFile(const char* fileName = nullptr, int inMemory = 0);
    ~CIniFile();
    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;

    // Path of the program INI.
    static CString DefaultFileName();

    int Load();
    int Save();

    int GetInt(const char* section, const char* key, int defaultValue);
    CString GetString(const char* section, const char* key, const char* defaultValue);
    double GetDouble(const char* section, const char* key, double defaultValue);
    int WriteString(const char* section, const char* key, const char* text);
    int WriteInt(const char* section, const char* key, int value);
    int WriteDouble(const char* section, const char* key, double value);

    int SelectSection(const char* name, int create);
    CIniSection* FindSection(const char* name) const;
    CIniSection* InsertSection(const char* name);
    void FreeSections();

    const CString& GetFileName() const { return m_strFileName; }
    bool IsInMemory() const { return m_bInMemory != 0; }
    const std::map<std::string, std::unique_ptr<CIniSection>>& Sections() const { return m_sections; }

private:
    std::map<std::string, std::unique_ptr<CIniSection>> m_sections;
    CString m_strFileName;
    int m_bInMemory;
    CIniSection* m_pCurrentSection = nullptr;
};

// Byte-string trimming over a set of characters to cut.
CString TrimLeft(const CString& text, const char* set);
CString TrimRight(const CString& text, const char* set);
CString Trim(const CString& text, const char* set);

// Text to number with the C locale, as atoi and atof read it.
int IniTextToInt(const char* text);
double IniTextToDouble(const char* text);
