#pragma once
// CCommandAliases: the command aliases of the command lines, read at start-up from
// "Tarnel.als" in the user data folder. Each line holds a quoted command and a quoted
// alias; an "M_" command must be a registered user command.
#include "platform/afx/String.h"

#include <map>
#include <string>

class CCommandAliases
{
public:
    static CCommandAliases& Instance();

    // Replaces the table with the aliases of the user data folder's "Tarnel.als"; a missing
    // file leaves no aliases and says nothing.
    void Load();
    void LoadFile(const CString& path);

    // True and the command when the word is an alias (compared byte for byte).
    bool Lookup(const CString& word, CString& command) const;
    // The command word of an alias, or the word itself when it is no alias.
    CString Resolve(const CString& word) const;
    int GetCount() const { return static_cast<int>(m_table.size()); }

private:
    std::map<std::string, CString> m_table;
};
