/*
 * Turns project names into folder paths and moves a project's files between its archive folder and
 * the work folder. Opening runs in a fixed order: repair what an interrupted save left, empty the
 * work folder, then copy. Saving goes the other way through a staging folder inside the project
 * folder, whose files are renamed to their final names once all are copied. Folder paths are
 * joined by plain concatenation, so they must end with '/'. The work folder itself is the global
 * g_strProjectWorkFolder, shared by clearing, opening and saving.
 */
#include "project/ProjectFolder.h"

#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "platform/ui/MessageBox.h"

#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The space and the control characters from tab to carriage return, whatever the locale.
bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The folder path without its closing '/'.
std::string WithoutSlash(const CString& folder)
{
    // Sibling names are made by appending to this result; with the slash left on, they would land
    // inside the folder and filename() would be empty. A lone "/" is kept.
    std::string s = folder.GetString();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

// A sibling name of the folder that nothing uses yet.
std::string FreeSibling(const std::string& folder, const char* tag)
{
    // The process id keeps two running programs apart, the counter two calls within one.
    static std::atomic<int> counter{0};
    for (;;)
    {
        std::string candidate = folder + tag + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        std::error_code ec;
        // symlink_status does not follow links, so a link whose target is gone still counts as a
        // used name.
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
        // In UTF-8 an "é" is the two bytes C3 A9: the first gives the '-', the loop below steps
        // over the second.
        if (c >= 0x80)
        {
            // One '-' for the whole character: its continuation bytes follow.
            out += '-';
            while (i + 1 < in.size() && (static_cast<unsigned char>(in[i + 1]) & 0xC0) == 0x80)
                ++i;
            continue;
        }
        // strchr also finds the zero that ends its list, hence the extra test of c.
        out += std::strchr("*:\\|\"<>/?.", static_cast<char>(c)) && c ? '-' : static_cast<char>(c);
    }
    // Blanks are cut after the replacement and only at the ends: " Cub 1.2 " becomes "Cub 1-2".
    size_t first = 0, last = out.size();
    while (first < last && IsBlank(out[first]))
        ++first;
    while (last > first && IsBlank(out[last - 1]))
        --last;
    name = CString(out.substr(first, last - first).c_str());
}

CString MakeProjectFolderPath(const CString& archiveFolder, const CString& name)
{
    // Every path to a project goes through the same name rule, so the name as typed and its valid
    // form lead to one folder.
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
    // A project without readable settings simply has an empty description.
    if (!file.Load())
        return "";
    CString text = file.GetString("Gen", "Descrizione", "");
    text.Replace("<BR>", " ");
    return text;
}

void MakeUniqueProjectFolder(CString& name, CString& path, const CString& baseFolder)
{
    MakeValidFileName(name);
    // Numbers are added to the first valid name, not to the last one tried: with "Cub" and "Cub_1"
    // present the result is "Cub_2", not "Cub_1_2". The folder is not created here.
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
    // While no work folder is set there is nothing to delete.
    if (!g_strProjectWorkFolder.IsEmpty())
        DeleteFilesByPattern(g_strProjectWorkFolder, "*.*");
}

void CopyArchiveToWorkFolder(const CString& projectFolder)
{
    // Recovery comes first because it may put another folder in this place, and the copy must read
    // that one. Clearing comes before the copy so that files of the project open before do not mix
    // in.
    RecoverProjectFolder(projectFolder);
    ClearWorkFolder();
    CString problems;
    // The message also appears when the copy succeeds but lists files it left out.
    if (!CopyFilesByPattern("*.*", projectFolder, g_strProjectWorkFolder, 1, &problems) ||
        !problems.IsEmpty())
        AfxMessageBox("Some files of the project folder were not opened:\n" + problems,
                      MB_OK | MB_ICONWARNING);
}

namespace
{
bool IsRegularFile(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(path, ec));
}

bool HoldsProjectFiles(const std::string& folder)
{
    // Both files must be present for a leftover to count as complete and be eligible to replace
    // the project.
    return IsRegularFile(folder + "/" + kProjectSettingsFile) &&
           IsRegularFile(folder + "/" + kProjectMainDrawFile);
}

// "<base>.new-<digits>-<digits>" or "<base>.old-<digits>-<digits>": the names of the
// folders of an earlier save.
bool IsSaveLeftoverName(const std::string& name, const std::string& base, bool* isNew)
{
    // At least one character must follow the five of the tag. For base "Cub", "Cub.new-123-4"
    // leaves "123-4", split at the dash into two runs of digits; "Cub.new-123" has no second run
    // and is refused.
    if (name.size() <= base.size() + 5 || name.compare(0, base.size(), base) != 0)
        return false;
    const std::string tag = name.substr(base.size(), 5);
    if (tag != ".new-" && tag != ".old-")
        return false;
    *isNew = tag == ".new-";
    const std::string rest = name.substr(base.size() + 5);
    const size_t dash = rest.find('-');
    auto digits = [](const std::string& t)
    { return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos; };
    return dash != std::string::npos && digits(rest.substr(0, dash)) && digits(rest.substr(dash + 1));
}
} // namespace

void RecoverProjectFolder(const CString& projectFolder)
{
    const fs::path target = WithoutSlash(projectFolder);
    const std::string base = target.filename().string();
    // "/" and an empty path have no last part, so no leftover could be told by its name.
    if (base.empty())
        return;
    struct Leftover
    {
        fs::path path;
        bool isNew;
        bool complete;
        fs::file_time_type time;
    };
    std::vector<Leftover> leftovers;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(target.parent_path(), ec))
    {
        bool isNew = false;
        std::error_code e;
        // Real folders only: a link is never followed into, nor removed through.
        if (!IsSaveLeftoverName(entry.path().filename().string(), base, &isNew) ||
            !fs::is_directory(entry.symlink_status(e)))
            continue;
        // When the time cannot be read, last_write_time gives the smallest one, so such a copy
        // loses to a dated one.
        leftovers.push_back({entry.path(), isNew, HoldsProjectFiles(entry.path().string()),
                             fs::last_write_time(entry.path(), e)});
    }
    if (leftovers.empty())
        return;
    const bool exists = fs::exists(fs::symlink_status(target, ec));
    // With its settings present the project stays as it is, and the leftovers are only removed at
    // the end.
    if (!IsRegularFile(target.string() + "/" + kProjectSettingsFile))
    {
        const Leftover* best = nullptr;
        // The newest complete copy wins; at equal times a ".new-" goes before an ".old-".
        for (const Leftover& l : leftovers)
            if (l.complete &&
                (!best || l.time > best->time || (l.time == best->time && l.isNew && !best->isNew)))
                best = &l;
        // Without a complete copy nothing is deleted, so whatever data the leftovers hold remains
        // on disk.
        if (!best)
            return;
        std::string aside;
        if (exists)
        {
            // A folder cannot be renamed onto one that has files in it, so the damaged one must
            // move away first.
            aside = FreeSibling(target.string(), ".damaged-");
            fs::rename(target, aside, ec);
            if (ec)
                return;
        }
        fs::rename(best->path, target, ec);
        if (ec)
        {
            // The restored copy could not take the place, so the damaged folder gets its name
            // back.
            if (exists)
                fs::rename(aside, target, ec);
            return;
        }
        CString text;
        text.Format(
            "The project folder %s was %s after an interrupted save: the copy %s left by that save was "
            "restored.",
            target.c_str(), exists ? "damaged" : "missing", best->path.filename().c_str());
        if (exists)
            text += CString("\nThe damaged folder is kept as ") + aside.c_str() + ".";
        AfxMessageBox(text, MB_OK | MB_ICONWARNING);
        // The restored copy now lives at the target and must not reach the deletion below. The
        // pointer difference is its index; best no longer points to it after the erase.
        leftovers.erase(leftovers.begin() + (best - leftovers.data()));
    }
    for (const Leftover& l : leftovers)
        DeleteFolderTree(CString((l.path.string() + "/").c_str()));
}

namespace
{
CString Cause(const std::string& path, const std::error_code& ec)
{
    return CString((path + ": " + ec.message()).c_str());
}

// The regular files of a folder, by name.
std::vector<std::string> RegularFiles(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
    {
        std::error_code e;
        if (fs::is_regular_file(entry.symlink_status(e)))
            names.push_back(entry.path().filename().string());
    }
    return names;
}

// Marks the staging folder, and lets the next save find one that was never removed. It lies inside
// the project folder so that the renames stay on one file system, even when that folder is a link.
constexpr const char* kStagingPrefix = ".saving-";
} // namespace

bool CopyWorkFolderToArchive(const CString& projectFolder, CString* reason)
{
    CString dummy;
    CString& why = reason ? *reason : dummy;
    const std::string target = WithoutSlash(projectFolder);
    std::error_code ec;
    // Only the last folder of the path is created; its parent must exist.
    if (!fs::exists(target, ec) && !fs::create_directory(target, ec))
    {
        why = Cause(target, ec);
        return false;
    }
    if (!fs::is_directory(target, ec))
    {
        why = CString((target + ": not a folder").c_str());
        return false;
    }
    // What an earlier save killed part-way left in the folder.
    for (const fs::directory_entry& entry : fs::directory_iterator(target, ec))
    {
        std::error_code e;
        if (entry.path().filename().string().rfind(kStagingPrefix, 0) == 0 &&
            fs::is_directory(entry.symlink_status(e)))
            DeleteFolderTree(CString((entry.path().string() + "/").c_str()));
    }
    // mkdtemp writes the unique name over the six X's, so from then on the string holds the real
    // path.
    std::string staging = target + "/" + kStagingPrefix + "XXXXXX";
    if (!::mkdtemp(staging.data()))
    {
        why = Cause(target, std::error_code(errno, std::generic_category()));
        return false;
    }
    CString problems;
    const bool copied =
        CopyFilesByPattern("*.*", g_strProjectWorkFolder, CString((staging + "/").c_str()), 1, &problems);
    // Listed before the renames empty the staging folder; the list drives both the renames and the
    // final deletions.
    const std::vector<std::string> names = RegularFiles(staging);
    // No project file has been touched up to here, so dropping the staging folder is enough to
    // undo the attempt.
    if (!copied)
    {
        DeleteFolderTree(CString((staging + "/").c_str()));
        why = problems.IsEmpty() ? CString("the work folder could not be copied") : problems;
        return false;
    }
    bool ok = true;
    for (const std::string& name : names)
    {
        // A rename never writes through a link at the final name: it replaces the link.
        fs::rename(staging + "/" + name, target + "/" + name, ec);
        if (ec && ok)
        {
            why = Cause(target + "/" + name, ec);
            ok = false;
        }
    }
    DeleteFolderTree(CString((staging + "/").c_str()));
    // Leaving before the deletions keeps old files in place when a new one did not arrive.
    if (!ok)
        return false;
    // The project's files that it no longer holds; what is not a regular file stays, and
    // the settings are written after this by their own save.
    for (const std::string& name : RegularFiles(target))
        if (name != kProjectSettingsFile && std::find(names.begin(), names.end(), name) == names.end())
            fs::remove(target + "/" + name, ec);
    return true;
}

bool ProjectNameIsTaken(const CString& archiveFolder, const CString& name, const CString& loadedName)
{
    // Folders are compared, not names: "A.B" and "A-B" both lead to "A-B/", so saving a loaded
    // "A.B" under "A-B" is no conflict.
    const CString folder = MakeProjectFolderPath(archiveFolder, name);
    if (folder == MakeProjectFolderPath(archiveFolder, loadedName))
        return false;
    return QFileInfo(folder.ToQString()).isDir();
}

bool ConfirmProjectOverwrite(const CString& archiveFolder, const CString& name, const CString& loadedName)
{
    // No question is asked for a free name or for the loaded project's own folder.
    if (!ProjectNameIsTaken(archiveFolder, name, loadedName))
        return true;
    return AfxMessageBox(
               "A Project with this name is already in archive. Are you sure you want to overwrite it?",
               MB_YESNO | MB_ICONQUESTION) == IDYES;
}
