#pragma once
// The sample projects of the installation: every archive of the program folder's
// "InstProgetti/" whose project folder is missing from the project archive is unpacked
// into a new folder of that name. An existing project folder is never touched.
#include "platform/afx/String.h"

// Extension of project archive files, ".hop".
const char* GetProjectArchiveExt();

#include <cstdint>

// Bounds of what an archive may unpack to, so that a hostile one cannot fill the disk.
struct ArchiveLimits
{
    size_t maxNameBytes = 1024;
    std::uint64_t maxEntries = 10000;
    std::uint64_t maxTotalBytes = std::uint64_t{1} << 30;
    // Unpacked bytes per packed byte, beyond the first MiB of an entry.
    std::uint64_t maxRatio = 200;
};

// Unpacks every entry of a ZIP archive into the folder (which ends with '/'). Entries with
// an absolute name or a ".." part are skipped, so nothing is written outside the folder.
// Returns the number of files written. An archive past the limits stops at once: what it
// wrote is removed, 0 is returned and error, when given, says why.
int ExtractArchiveInto(const CString& archivePath, const CString& folder, const ArchiveLimits& limits = {},
                       CString* error = nullptr);

// Start-up step: the sample archives of installFolder into projectsFolder.
void UnpackSampleProjects(const CString& installFolder, const CString& projectsFolder);
