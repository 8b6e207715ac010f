/*
 * Turns a folder of ".ucm" files into a list of commands that can be looked up by name or index.
 * Load reads each file's settings, resolves its script path and lets a scanner confirm that the
 * function exists before the entry is kept. The lookups read that list, so they find nothing until
 * Load has run, and a new Load invalidates earlier indices.
 */
#include "cadeditor/UserCommands.h"

#include "cadeditor/ScriptScanner.h"
#include "core/IniFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

CUserCommands& CUserCommands::Instance()
{
    static CUserCommands commands;
    return commands;
}

CString CUserCommands::ResolveScriptPath(const CString& folder, const CString& script)
{
    CString path = script;
    path.Replace('\\', '/');
    // An empty path is returned as it is; joined to the folder it would name the folder itself.
    // "sub\a.txt" becomes the folder followed by "sub/a.txt".
    if (path.IsEmpty() || path[0] == '/')
        return path;
    return folder + path;
}

void CUserCommands::Load(const CString& folder)
{
    // Cleared before the folder is read, so a folder that cannot be opened leaves an empty
    // registry.
    m_entries.clear();
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder.GetString(), ec), end; !ec && it != end; it.increment(ec))
    {
        const fs::path& p = it->path();
        if (p.extension() == ".ucm" && !it->is_directory(ec))
            files.push_back(p);
    }
    // One order on every machine: the listing sorted by name.
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files)
    {
        const std::string fileName = p.filename().string();
        Entry e;
        // Drops the four characters of ".ucm": "Box.ucm" gives "Box", stored as "BOX", the form
        // FindByName compares.
        e.name = CString(fileName.substr(0, fileName.size() - 4).c_str());
        e.name.MakeUpper();
        CIniFile ini(p.string().c_str());
        ini.Load();
        e.scriptFile = ini.GetString("Settings", "ScriptFileName", "");
        e.function = ini.GetString("Settings", "Function", "");
        e.language = ini.GetInt("Settings", "ScriptLanguage", 0);
        e.menuName = ini.GetString("Settings", "MenuName", "");
        e.menuPosition = ini.GetInt("Settings", "MenuNamePos", 999);
        // The resolved path serves only these checks; the entry keeps the text as written, so
        // users of scriptFile must resolve it again.
        const CString script = ResolveScriptPath(folder, e.scriptFile);
        if (script.IsEmpty() || !fs::is_regular_file(script.GetString(), ec))
            continue;
        CScriptScanner scanner(e.language);
        scanner.ScanFile(script);
        if (!scanner.HasFunction(e.function))
            continue;
        m_entries.push_back(std::move(e));
    }
}

int CUserCommands::FindByName(const CString& name, CString* scriptFile, CString* function, int* language,
                              CString* menuName) const
{
    CString wanted = name;
    wanted.MakeUpper();
    // File names that differ only in letter case give equal names here; the first in sorted order
    // wins.
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].name == wanted)
        {
            GetAt(static_cast<int>(i), nullptr, scriptFile, function, language, menuName);
            return static_cast<int>(i);
        }
    return -1;
}

bool CUserCommands::GetAt(int index, CString* name, CString* scriptFile, CString* function, int* language,
                          CString* menuName) const
{
    if (index < 0 || index >= GetCount())
        return false;
    const Entry& e = m_entries[static_cast<size_t>(index)];
    if (name)
        *name = e.name;
    if (scriptFile)
        *scriptFile = e.scriptFile;
    if (function)
        *function = e.function;
    if (language)
        *language = e.language;
    if (menuName)
        *menuName = e.menuName;
    return true;
}
