#include "core/IniFile.h"

#include "core/Globals.h"
#include "platform/afx/CLocale.h"
#include "platform/afx/File.h"
#include "platform/afx/TextEncoding.h"
#include "platform/win/PrivateProfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <unistd.h>

namespace
{
const char* const kBlanks = " \t";

// Sets order names byte by byte after ASCII upper case is folded to lower case.
std::string FoldedKey(const CString& name)
{
    std::string key = name.str();
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

// Values are one line each: line breaks become blanks so that a stored value can never
// turn into further keys or sections when the file is read back.
CString OneLine(const char* text)
{
    CString s(text);
    s.Replace('\r', ' ');
    s.Replace('\n', ' ');
    return s;
}
} // namespace

CString TrimLeft(const CString& text, const char* set)
{
    CString s(text);
    return s.TrimLeft(set);
}

CString TrimRight(const CString& text, const char* set)
{
    CString s(text);
    return s.TrimRight(set);
}

CString Trim(const CString& text, const char* set)
{
    CString s(text);
    return s.Trim(set);
}

int IniTextToInt(const char* text)
{
    return static_cast<int>(strtol_l(text, nullptr, 10, CLocale()));
}

double IniTextToDouble(const char* text)
{
    return strtod_l(text, nullptr, CLocale());
}

CIniKey* CIniSection::FindKey(const char* name) const
{
    auto it = m_keys.find(FoldedKey(Trim(name, kBlanks)));
    return it == m_keys.end() ? nullptr : it->second.get();
}

CIniKey* CIniSection::InsertKey(const char* name)
{
    CString trimmed = Trim(OneLine(name), kBlanks);
    auto& slot = m_keys[FoldedKey(trimmed)];
    if (!slot)
        slot = std::make_unique<CIniKey>(this, trimmed);
    return slot.get();
}

CIniFile::CIniFile(const char* fileName, int inMemory)
    : m_strFileName(fileName ? CString(fileName) : DefaultFileName()), m_bInMemory(inMemory)
{
}

CIniFile::~CIniFile()
{
    FreeSections();
}

CString CIniFile::DefaultFileName()
{
    return g_strUserDataFolder + kProgramIniName;
}

void CIniFile::FreeSections()
{
    m_pCurrentSection = nullptr;
    m_sections.clear();
}

CIniSection* CIniFile::FindSection(const char* name) const
{
    auto it = m_sections.find(FoldedKey(Trim(name, kBlanks)));
    return it == m_sections.end() ? nullptr : it->second.get();
}

CIniSection* CIniFile::InsertSection(const char* name)
{
    CString trimmed = Trim(OneLine(name), kBlanks);
    auto& slot = m_sections[FoldedKey(trimmed)];
    if (!slot)
        slot = std::make_unique<CIniSection>(this, trimmed);
    return slot.get();
}

int CIniFile::SelectSection(const char* name, int create)
{
    if (m_pCurrentSection && m_pCurrentSection->GetName() == name)
        return 1;
    m_pCurrentSection = FindSection(name);
    if (!m_pCurrentSection && create)
        m_pCurrentSection = InsertSection(name);
    return m_pCurrentSection ? 1 : 0;
}

int CIniFile::Load()
{
    if (!m_bInMemory)
        return 1;
    std::string bytes;
    if (!LoadFileBytes(m_strFileName, bytes))
        return 0;

    FreeSections();
    CIniSection* target = nullptr;
    size_t start = 0;
    while (start < bytes.size())
    {
        size_t nl = bytes.find('\n', start);
        size_t end = nl == std::string::npos ? bytes.size() : nl;
        std::string text = DecodeFileText(std::string_view(bytes).substr(start, end - start));
        // A NUL byte reads as a blank, so that it cannot hide the rest of its line.
        std::replace(text.begin(), text.end(), '\0', ' ');
        CString line(text.c_str());
        start = end + 1;

        line.TrimLeft(kBlanks);
        line.TrimRight("\r\n");
        if (line.IsEmpty() || line[0] == '#')
            continue;
        // A line with "=" is a key line, so that a key beginning with "[" stays a key.
        if (line[0] == '[' && line.Find('=') < 0)
        {
            CString inner = TrimRight(line, " \t\r\n");
            if (inner[inner.GetLength() - 1] == ']')
            {
                target = InsertSection(inner.Mid(1, inner.GetLength() - 2));
                continue;
            }
        }
        int eq = line.Find('=');
        // A key of nothing but blanks and line breaks has no name to be read or written by.
        if (eq > 0 && target && !Trim(OneLine(line.Left(eq)), kBlanks).IsEmpty())
            target->InsertKey(line.Left(eq))->SetValue(line.Mid(eq + 1));
    }
    return 1;
}

int CIniFile::Save()
{
    if (!m_bInMemory)
        return 1;
    std::string bytes;
    for (const auto& [folded, section] : m_sections)
    {
        bytes += "[" + section->GetName().str() + "]\r\n";
        for (const auto& [k, key] : section->Keys())
            bytes += key->GetName().str() + "=" + key->GetValue().str() + "\r\n";
    }
    // Through a temporary file, so that a failed save leaves the old file whole.
    return SaveFileBytes(m_strFileName, bytes.data(), bytes.size()) ? 1 : 0;
}

int CIniFile::GetInt(const char* section, const char* key, int defaultValue)
{
    if (!m_bInMemory)
        return GetPrivateProfileInt(section, key, defaultValue, m_strFileName);
    if (!SelectSection(section, 0))
        return defaultValue;
    CIniKey* k = m_pCurrentSection->FindKey(key);
    return k ? IniTextToInt(k->GetValue()) : defaultValue;
}

CString CIniFile::GetString(const char* section, const char* key, const char* defaultValue)
{
    if (!m_bInMemory)
        return GetPrivateProfileString(section, key, defaultValue, m_strFileName, 999);
    if (!SelectSection(section, 0))
        return CString(defaultValue);
    CIniKey* k = m_pCurrentSection->FindKey(key);
    return k ? k->GetValue() : CString(defaultValue);
}

double CIniFile::GetDouble(const char* section, const char* key, double defaultValue)
{
    if (!m_bInMemory)
    {
        // The default travels through its text form, as the direct reader only knows text.
        CString text =
            GetPrivateProfileString(section, key, FormatString("%.8lf", defaultValue), m_strFileName);
        return IniTextToDouble(text);
    }
    if (!SelectSection(section, 0))
        return defaultValue;
    CIniKey* k = m_pCurrentSection->FindKey(key);
    return k ? IniTextToDouble(k->GetValue()) : defaultValue;
}

namespace
{
// Names that a saved file gives back the same: no "=" in either and neither empty; the cached reader takes a
// key line starting with "#" for a comment, the direct one ends a section name at its first "]".
bool StorableNames(const char* section, const char* key, bool inMemory)
{
    if (!section || !key)
        return false;
    CString s = Trim(OneLine(section), kBlanks);
    CString k = Trim(OneLine(key), kBlanks);
    if (s.IsEmpty() || k.IsEmpty() || s.Find('=') >= 0 || k.Find('=') >= 0)
        return false;
    return inMemory ? k[0] != '#' : s.Find(']') < 0;
}
} // namespace

int CIniFile::WriteString(const char* section, const char* key, const char* text)
{
    if (!StorableNames(section, key, m_bInMemory != 0))
        return 0;
    if (!m_bInMemory)
        return WritePrivateProfileString(section, key, text ? text : "", m_strFileName);
    if (!SelectSection(section, 1))
        return 0;
    m_pCurrentSection->InsertKey(key)->SetValue(OneLine(text));
    return 1;
}

int CIniFile::WriteInt(const char* section, const char* key, int value)
{
    return WriteString(section, key, FormatString("%i", value));
}

int CIniFile::WriteDouble(const char* section, const char* key, double value)
{
    return WriteString(section, key, FormatString("%.8lf", value));
}
