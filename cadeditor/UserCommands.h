#pragma once
// CUserCommands: the user commands registered at start-up from the ".ucm" menu files of
// the user commands folder. Each names a function of a script file; a menu file whose
// script or function is missing is skipped (and left in place). Only the registration is
// kept: no script runs here.
#include "platform/afx/String.h"

#include <vector>

class CUserCommands
{
public:
    static CUserCommands& Instance();

    struct Entry
    {
        CString name;       // the menu file's title, upper case
        CString scriptFile; // as written in the menu file
        CString function;
        int language = 0;
        CString menuName;
        int menuPosition = 999;
    };

    // Replaces the registry with the menu files of the folder (ending with '/'). A relative
    // script path is taken from that folder.
    void Load(const CString& folder);

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // Index of the entry named like name in any letter case, or -1.
    int FindByName(const CString& name, CString* scriptFile = nullptr, CString* function = nullptr,
                   int* language = nullptr, CString* menuName = nullptr) const;
    bool GetAt(int index, CString* name = nullptr, CString* scriptFile = nullptr, CString* function = nullptr,
               int* language = nullptr, CString* menuName = nullptr) const;
    const std::vector<Entry>& Entries() const { return m_entries; }

    // The file a script path names: backslashes as '/', a relative path under the folder.
    static CString ResolveScriptPath(const CString& folder, const CString& script);

private:
    std::vector<Entry> m_entries;
};
