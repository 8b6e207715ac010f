#pragma once
// The work files of a slot or fairing kept as they were when its dialog opened: each file
// that existed is copied onto its backup; Cancel puts the backups back and deletes the
// files that were made meanwhile; OK only drops the backups. Every copy goes through a
// temporary file beside the target renamed over it, so a failed copy keeps the old file.
#include "platform/afx/String.h"

#include <vector>

// source onto target through "<target>.tmp-<pid>" renamed over it; false (a message shown,
// target untouched, no temporary left) when it fails.
bool CopyFileThroughTemporary(const CString& source, const CString& target);
// Deletes the file when it exists; false when it exists and could not be deleted.
bool DeleteFileIfExists(const CString& path);

class CWorkFileBackup
{
public:
    struct Entry
    {
        CString file;
        CString backup;
        bool existed = false;
    };
    // Remembers the files (and their backups, same order) and backs up those that exist.
    void Open(const std::vector<CString>& files, const std::vector<CString>& backups);
    // Cancel: the backups onto the files that existed, the others deleted, backups removed
    // (one that could not be put back is kept).
    void Restore();
    // OK: the backups removed.
    void Discard();
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};
