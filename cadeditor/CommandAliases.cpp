/*
 * Maps aliases to command words for the command lines. LoadFile fills the map from a text file,
 * skipping incomplete lines, and Lookup and Resolve then search it. The user commands must be
 * registered before loading, because "M_" commands are checked against them while the file is
 * read.
 */
#include "cadeditor/CommandAliases.h"

#include "cadeditor/UserCommands.h"
#include "core/Globals.h"
#include "core/RecordFormat.h"
#include "platform/afx/StdioFile.h"

CCommandAliases& CCommandAliases::Instance()
{
    static CCommandAliases aliases;
    return aliases;
}

void CCommandAliases::Load()
{
    LoadFile(g_strUserDataFolder + "Tarnel.als");
}

void CCommandAliases::LoadFile(const CString& path)
{
    m_table.clear();
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText))
        return;
    CRecordFormat format;
    CString line;
    while (file.ReadString(line))
    {
        CString record = line + "\n";
        CString command, alias;
        if (!format.ReadString(record, command) || !format.ReadString(record, alias))
            continue;
        if (command.IsEmpty() || alias.IsEmpty())
            continue;
        if (command.Left(2) == "M_" && CUserCommands::Instance().FindByName(command) < 0)
            continue;
        // A repeated alias overwrites the earlier one: "LINE" "L" followed by "LIST" "L" makes L
        // stand for LIST.
        m_table[alias.GetString()] = command;
    }
    // The table keeps what was read: the interpreters look words up in it.
}

bool CCommandAliases::Lookup(const CString& word, CString& command) const
{
    const auto it = m_table.find(word.GetString());
    if (it == m_table.end())
        return false;
    command = it->second;
    return true;
}

CString CCommandAliases::Resolve(const CString& word) const
{
    CString command;
    // Only one step is taken: a command that is itself an alias is not resolved further.
    return Lookup(word, command) ? command : word;
}
