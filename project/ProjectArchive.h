#pragma once
// Project archive files (.hop): a ZIP archive of the regular files directly inside one
// project folder, the caches left out; also the form of the sample projects and of the
// Projects manager's copy-paste file.
#include "platform/afx/String.h"

#include <cstdint>
#include <vector>

// Extension of project archive files, ".hop".
const char* GetProjectArchiveExt();

// Bounds of what an archive may unpack to (and an export may pack), so that a hostile one
// cannot fill the disk.
struct ArchiveLimits
{
    size_t maxNameBytes = 1024;
    std::uint64_t maxEntries = 10000;
    std::uint64_t maxTotalBytes = std::uint64_t{1} << 30;
    // Unpacked bytes per packed byte, beyond the first MiB of an entry.
    std::uint64_t maxRatio = 200;
};

// "3D.qsx", "CacheGeom.ch1", "3Dv3.qsx" and "CacheGeom.ch2" (exact names).
bool IsProjectCacheFile(const CString& name);

// The files an archive of the folder holds: its regular files (links and other entries are
// left alone), caches left out, sorted by name so that archives are reproducible.
std::vector<CString> ListProjectArchiveEntries(const CString& projectFolder);

// Writes the archive of the project folder (which ends with '/') to archivePath, through a
// temporary file renamed into place at the end. False, with no archive left and an existing
// one unchanged, when the archive cannot be written or a file cannot be added; *error then
// says which and why.
bool WriteProjectArchive(const CString& projectFolder, const CString& archivePath,
                         const ArchiveLimits& limits = {}, CString* error = nullptr);

// What an extraction did.
struct ArchiveExtraction
{
    bool opened = false;
    int written = 0;
    // Entries with a folder part, an absolute name or "..", which are not written.
    int skipped = 0;
    // Entries that could not be read or written whole.
    int failed = 0;
    // Why the archive was refused (past its limits), empty otherwise.
    CString refused;
};

// Unpacks every entry of a ZIP archive as a bare file name into the folder (which ends with
// '/'): an entry with a folder part, an absolute name or a ".." part is skipped, so nothing
// is written outside the folder. An archive past the limits stops at once and what it
// wrote is removed.
ArchiveExtraction ExtractArchive(const CString& archivePath, const CString& folder,
                                 const ArchiveLimits& limits = {});

// The number of files written; 0 for an archive past the limits, with *error saying why.
int ExtractArchiveInto(const CString& archivePath, const CString& folder, const ArchiveLimits& limits = {},
                       CString* error = nullptr);

// Unpacks the archive into a new folder beside targetFolder (which ends with '/') and puts it
// in targetFolder's place only when the archive opened and every entry was written; an
// existing targetFolder is replaced then, and only then. Otherwise nothing changes, no
// folder is left and *error says why.
bool ImportProjectArchiveInto(const CString& archivePath, const CString& targetFolder,
                              const ArchiveLimits& limits = {}, CString* error = nullptr);
