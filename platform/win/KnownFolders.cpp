/*
 * Finds the user's folders from the environment, with the usual XDG defaults under the home folder
 * as fallback, and the location of the running executable. Folder results end in a slash, so
 * callers can append a file name directly. Nothing here creates a folder.
 */
#include "platform/win/KnownFolders.h"

#include "platform/afx/StdioFile.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace
{
CString WithSlash(CString path)
{
    if (path.IsEmpty() || path[path.GetLength() - 1] != '/')
        path += '/';
    return path;
}

CString Home()
{
    // HOME wins over the password database; with neither, the root folder is used.
    const char* home = std::getenv("HOME");
    if (home && *home)
        return WithSlash(home);
    if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return WithSlash(pw->pw_dir);
    return "/";
}

// An absolute path from an environment variable, or empty.
CString AbsoluteEnv(const char* name)
{
    const char* v = std::getenv(name);
    // Relative values count as unset.
    return (v && v[0] == '/') ? WithSlash(v) : CString();
}

// XDG_DOCUMENTS_DIR from user-dirs.dirs: "$HOME/..." or an absolute path.
CString DocumentsFromUserDirs(const CString& config, const CString& home)
{
    CStdioFile file;
    if (!file.Open(config + "user-dirs.dirs", CFile::modeRead))
        return CString();
    CString line;
    while (file.ReadString(line))
    {
        line.Trim();
        if (line.Find("XDG_DOCUMENTS_DIR=") != 0)
            continue;
        // 18 is the length of "XDG_DOCUMENTS_DIR=".
        CString value = line.Mid(18);
        value.Trim('"');
        // The home path already ends in a slash, so the one after $HOME is skipped: "$HOME/Docs"
        // with /home/u/ gives /home/u/Docs. A bare "$HOME" gives the home path and is treated as
        // unset below.
        if (value.Find("$HOME") == 0)
            value = home + value.Mid(value.GetLength() > 5 && value[5] == '/' ? 6 : 5);
        if (value.IsEmpty() || value[0] != '/')
            return CString();
        CString folder = WithSlash(value);
        // The home folder itself means "not set".
        return folder == home ? CString() : folder;
    }
    return CString();
}
} // namespace

CString GetKnownFolder(KnownFolder folder)
{
    CString home = Home();
    switch (folder)
    {
    case KnownFolder::Home:
        return home;
    case KnownFolder::Documents:
    {
        CString docs = AbsoluteEnv("XDG_DOCUMENTS_DIR");
        // The file lies in the config folder, so XDG_CONFIG_HOME matters here too; the recursion
        // goes one level deep.
        if (docs.IsEmpty())
            docs = DocumentsFromUserDirs(GetKnownFolder(KnownFolder::Config), home);
        return docs.IsEmpty() ? home + "Documents/" : docs;
    }
    case KnownFolder::ApplicationData:
    {
        CString data = AbsoluteEnv("XDG_DATA_HOME");
        return data.IsEmpty() ? home + ".local/share/" : data;
    }
    case KnownFolder::Config:
    {
        CString config = AbsoluteEnv("XDG_CONFIG_HOME");
        return config.IsEmpty() ? home + ".config/" : config;
    }
    case KnownFolder::Temp:
    {
        CString temp = AbsoluteEnv("TMPDIR");
        return temp.IsEmpty() ? CString("/tmp/") : temp;
    }
    }
    return home;
}

CString GetModulePath()
{
    char buffer[4096];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return CString();
    // readlink writes no terminating zero, hence the explicit length.
    return CString(buffer, static_cast<int>(n));
}

CString GetModuleFolder()
{
    CString path = GetModulePath();
    int slash = path.ReverseFind('/');
    // A path without a slash, which includes the empty one after a failed readlink, gives the
    // current folder.
    return slash < 0 ? CString("./") : path.Left(slash + 1);
}
