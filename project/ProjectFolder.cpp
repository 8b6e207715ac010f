#include "project/ProjectFolder.h"

#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "platform/ui/MessageBox.h"

#include <QFileInfo>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The folder path without its closing '/'.
std::string WithoutSlash(const CString& folder)
{
    std::string s = folder.GetString();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

// A sibling name of the folder that nothing uses yet.
std::string FreeSibling(const std::string& folder, const char* tag)
{
    static std::atomic<int> counter{0};
    for (;;)
    {
        std::string candidate = folder + tag + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(candidate, ec)))
            return candidate;
    }
}
} // namespace

void MakeValidFileName(CString& name)
{
    const std::string in = name.GetString();
    std::string out;
    for (size_t i = 0; i < in.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(in[i]);
        if (c >= 0x80)
        {
            // One '-' for the whole character: its continuation bytes follow.
            out += '-';
            while (i + 1 < in.size() && (static_cast<unsigned char>(in[i + 1]) & 0xC0) == 0x80)
                ++i;
            continue;
        }
        out += std::strchr("*:\\|\"<>/?.", static_cast<char>(c)) && c ? '-' : static_cast<char>(c);
    }
    size_t first = 0, last = out.size();
    while (first < last && IsBlank(out[first]))
        ++first;
    while (last > first && IsBlank(out[last - 1]))
        --last;
    name = CString(out.substr(first, last - first).c_str());
}

CString MakeProjectFolderPath(const CString& archiveFolder, const CString& name)
{
    CString valid = name;
    MakeValidFileName(valid);
    return archiveFolder + valid + "/";
}

CString GetProjectSettingsPath(const CString& archiveFolder, const CString& name)
{
    return MakeProjectFolderPath(archiveFolder, name) + kProjectSettingsFile;
}

CString GetProjectDescription(const CString& archiveFolder, const CString& name)
{
    CIniFile file(GetProjectSettingsPath(archiveFolder, name), 1);
    if (!file.Load())
        return "";
    CString text = file.GetString("Gen", "Descrizione", "");
    text.Replace("<BR>", " ");
    return text;
}

void MakeUniqueProjectFolder(CString& name, CString& path, const CString& baseFolder)
{
    MakeValidFileName(name);
    const CString first = name;
    path = baseFolder + name + "/";
    for (int i = 1; QFileInfo::exists(path.ToQString()); ++i)
    {
        name.Format("%s_%i", first.GetString(), i);
        path = baseFolder + name + "/";
    }
}

void ClearWorkFolder()
{
    if (!g_strProjectWorkFolder.IsEmpty())
        DeleteFilesByPattern(g_strProjectWorkFolder, "*.*");
}

void CopyArchiveToWorkFolder(const CString& projectFolder)
{
    ClearWorkFolder();
    CopyFilesByPattern("*.*", projectFolder, g_strProjectWorkFolder, 1);
}

bool CopyWorkFolderToArchive(const CString& projectFolder)
{
    const std::string target = WithoutSlash(projectFolder);
    const std::string fresh = FreeSibling(target, ".new-");
    std::error_code ec;
    if (!fs::create_directory(fresh, ec))
        return false;
    if (!CopyFilesByPattern("*.*", g_strProjectWorkFolder, CString((fresh + "/").c_str()), 1))
    {
        fs::remove_all(fresh, ec);
        return false;
    }
    const bool hadOld = fs::exists(fs::symlink_status(target, ec));
    const std::string old = hadOld ? FreeSibling(target, ".old-") : std::string();
    if (hadOld)
    {
        fs::rename(target, old, ec);
        if (ec)
        {
            fs::remove_all(fresh, ec);
            return false;
        }
    }
    fs::rename(fresh, target, ec);
    if (ec)
    {
        // Put the old folder back.
        std::error_code back;
        if (hadOld)
            fs::rename(old, target, back);
        fs::remove_all(fresh, back);
        return false;
    }
    if (hadOld)
        fs::remove_all(old, ec);
    return true;
}

bool ProjectNameIsTaken(const CString& archiveFolder, const CString& name, const CString& loadedName)
{
    const CString folder = MakeProjectFolderPath(archiveFolder, name);
    if (folder == MakeProjectFolderPath(archiveFolder, loadedName))
        return false;
    return QFileInfo(folder.ToQString()).isDir();
}

bool ConfirmProjectOverwrite(const CString& archiveFolder, const CString& name, const CString& loadedName)
{
    if (!ProjectNameIsTaken(archiveFolder, name, loadedName))
        return true;
    return AfxMessageBox(
               "A Project with this name is already in archive. Are you sure you want to overwrite it?",
               MB_YESNO | MB_ICONQUESTION) == IDYES;
}
