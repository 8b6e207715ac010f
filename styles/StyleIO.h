#pragma once
// What every style record and table shares: the version string with its refusal, counts
// checked against the bytes left, the guard that turns a damaged record into the
// file-error report, the library file names made from style names, the sorted folder
// listing and the library save through temporary files.
#include "platform/afx/BinaryIO.h"
#include "platform/afx/Exception.h"
#include "platform/afx/String.h"

#include <cstdint>
#include <functional>
#include <vector>

// The version every record and table of the style libraries writes.
inline constexpr const char* kStyleVersion = "v1.00";

// A record refused and already reported (a newer version gets message 64033).
struct CStyleRecordRefused
{
};

// Reads the version string; a newer one shows message 64033 with the file's path and
// throws CStyleRecordRefused. A damaged string throws the file exception.
CString ReadStyleVersion(CFile& file, const char* current = kStyleVersion);
// True when the stored version sorts after the current one, byte by byte.
bool IsNewerStyleVersion(const CString& stored, const char* current = kStyleVersion);
// Message 64033 for the file's path, as an error box.
void ReportNewerVersion(const CFile& file);

// Bytes between the position and the end of the file.
ULONGLONG BytesLeft(const CFile& file);
// A stored count: negative, or more items of at least minBytes each than the bytes left,
// throws the invalid-file exception before anything is made.
std::int32_t ReadStoredCount(CFile& file, std::uint32_t minBytes);
// A table's record count: only as many records as the bytes left can hold are read, so
// the records before the damage are kept; a stored count beyond them (or negative) sets
// the flag, and ThrowIfDamaged then ends the read with the file-error report.
std::int32_t ReadTableCount(CFile& file, std::uint32_t minBytes, bool& damaged);
void ThrowIfDamaged(const CFile& file, bool damaged);

inline std::int16_t ReadShort(CFile& f)
{
    return ReadLE<std::int16_t>(f);
}
inline void WriteShort(CFile& f, std::int16_t v)
{
    WriteLE(f, v);
}

// Runs a record's reading body: a refused version gives FALSE (the message is shown),
// a damaged or truncated file the file-error report and FALSE. Nothing escapes.
BOOL GuardedStyleRead(CFile& file, const std::function<void()>& body);
// The file-error report of a library file that cannot be opened or read.
void ReportStyleFileError(const CString& path, const CFileException& e);

// The file title of a library file: the name without folder and extension, with the
// escapes of StyleFileTitle undone.
CString StyleNameFromPath(const CString& path);
// The file title a style name is saved under. '%', '/', '\', ':', control bytes and the
// second dot of ".." become "%XX"; an empty name is "%00". The name never reaches a path
// as it stands, and StyleNameFromPath gives it back unchanged.
CString StyleFileTitle(const CString& name);

// The plain files of the folder whose names end with the extension (ASCII case ignored),
// in name order: without regard to ASCII case, then byte by byte, so that the indices of
// a library are the same on every machine. Empty when the folder cannot be listed.
std::vector<CString> ListStyleFiles(const CString& folder, const char* extension);
bool StyleFolderExists(const CString& folder);
// The folder, a '/' when it lacks one, and the file name.
CString JoinStylePath(const CString& folder, const CString& file);

// One file of a library save: its title and the writer of its bytes.
struct CStyleFileWrite
{
    CString title;
    std::function<void(CFile& file)> write;
};
// Writes every file through a temporary name and renames it into place; only when all
// are written are the files of the extension that no longer belong to a style removed.
// A failure reports the file error, removes the temporary file, keeps every earlier
// file of the folder and gives FALSE.
BOOL SaveStyleFolder(const CString& folder, const char* extension, const std::vector<CStyleFileWrite>& files);
// One file through a temporary name; reports a failure and gives FALSE.
BOOL SaveStyleFile(const CString& path, const std::function<void(CFile& file)>& write);

// Opens a library file for reading and runs the reader; an open failure shows the
// file-error report and gives FALSE.
BOOL LoadStyleFile(const CString& path, const std::function<BOOL(CFile& file)>& read);
