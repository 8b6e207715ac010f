/*
 * Collects the sample archives, sorts them and unpacks each into a project folder named after the
 * archive's stem. A failed archive is reported and its folder removed, and the loop goes on with
 * the next one.
 */
#include "shell/SampleProjects.h"

#include "shell/ShellSeams.h"

#include "platform/ui/MessageBox.h"
#include "project/ProjectArchive.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

void UnpackSampleProjects(const CString& installFolder, const CString& projectsFolder)
{
    // Errors go into ec instead of being thrown; a source folder that cannot be read ends the loop
    // at once, leaving nothing to unpack.
    std::error_code ec;
    fs::path source = fs::path(installFolder.GetString()) / "InstProgetti";
    std::vector<fs::path> archives;
    for (fs::directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == GetProjectArchiveExt())
            archives.push_back(it->path());
    // Directory iteration has no defined order; sorting makes the order of unpacking and of
    // warnings repeatable.
    std::sort(archives.begin(), archives.end());
    for (const fs::path& archive : archives)
    {
        CString name(archive.stem().string().c_str());
        CString folder;
        if (ShellSeams().makeProjectFolderPath)
            folder = ShellSeams().makeProjectFolderPath(projectsFolder, name);
        else
            folder = projectsFolder + name + "/";
        // The folder's existence is the only record of an installed sample, so a failed extraction
        // must not leave one behind.
        if (fs::exists(folder.GetString(), ec))
            continue;
        if (!fs::create_directories(folder.GetString(), ec))
            continue;
        CString why;
        // Success is judged by why staying empty.
        ExtractArchiveInto(archive.string().c_str(), folder, ArchiveLimits(), &why);
        if (!why.IsEmpty())
        {
            // Nothing of a hostile archive stays; the next start tries again.
            fs::remove_all(folder.GetString(), ec);
            CString text;
            text.Format("The sample project \"%s\" was not installed: its archive %s is damaged (%s).",
                        name.GetString(), archive.string().c_str(), why.GetString());
            AfxMessageBox(text, MB_OK | MB_ICONWARNING);
        }
    }
}
