#pragma once
// Free helpers shared by many subsystems: the length-prefixed string of the binary files,
// file names and paths, sets of files and folder trees, the file-exception report, dates
// and numbers, the toolbars' shown flags, wildcards and a few dialog helpers.
// Paths use '/'; folder paths end with '/'.
#include "core/FileString.h"
#include "platform/afx/Exception.h"
#include "platform/afx/String.h"
#include "platform/afx/Time.h"

#include <QDate>

#include <cstdint>

// The path itself when nothing of that name exists, else the first free "name_<n>" form.
CString MakeUniqueFileName(const CString& path);
// Blanks, dots, slashes and the characters Windows refuses in names become '-'; an empty
// text becomes "Unnamed".
void MakeSafeFileName(CString& text);
inline void MakeSafeFileName(CString* text)
{
    MakeSafeFileName(*text);
}
// The base path's folder joined with the relative path, "." and ".." resolved; the
// relative path itself when the result would not fit in 260 characters or names a drive
// ("C:/..."). A path that begins with '/' is only normalised. Backslashes count as '/'.
void MakeAbsolutePath(const CString& relative, CString* out, const CString& base);
// False, with *out untouched, when the file's status cannot be read.
bool GetFileModifiedTime(const CString& path, CTime* out);

// Patterns use '*' and '?' and match names without regard to ASCII case, as the Windows
// file search does; "*.*" matches every name. Folders are never deleted as files and
// symbolic links are removed as links, never followed.
bool DeleteFilesInFolder(const CString& folder, const CString& pattern);
// False for an empty name, a folder that cannot be listed, or the first failed deletion.
bool DeleteFolderContents(const CString& folder, int filesOnly);
// The contents' result; the removal of the folder itself does not change it.
bool DeleteFolderTree(const CString& folder);
// Bounds of our own on what one folder copy reads.
struct CopyLimits
{
    std::uint64_t fileBytes = std::uint64_t{1} << 30;
    std::uint64_t folderBytes = std::uint64_t{4} << 30;
};
// Without overwrite an existing destination is skipped; the first failed copy stops. Only
// regular files are read (a link only when it leads to one), opened so that a pipe cannot
// block; other entries and files beyond the bound are left out. Each file left out or
// failed adds a line "<path>: <cause>" to *problems when given. The folder bound stops the
// copy with false.
bool CopyFilesByPattern(const CString& pattern, const CString& sourceFolder, const CString& destinationFolder,
                        int overwrite, CString* problems = nullptr, const CopyLimits& limits = {});
// The folder ends with '/'; failures are ignored.
void DeleteFilesByPattern(const CString& folder, const CString& pattern);
void DeleteFolderTreeByPattern(const CString& folder, const CString& pattern);
// Writes, reads back and deletes a test file in the folder.
bool TestFolderWritable(const CString& folder);

// Warning box "Failure on <file>" followed by the text of the exception's cause.
void ReportFileException(const char* fileName, const CFileException* e);

// "#mm-dd-YYYY HH:MM:SS#".
CString FormatTimeStamp(const CTime& time);
// A date without time in the English (United States) forms; invalid when unreadable.
QDate ParseDateUS(const CString& text);
// "M/d/yyyy".
CString FormatDateUS(const QDate& date);
// The decimal separator of the current run-time locale.
char GetDecimalSeparator();
// Volume of a frustum with parallel faces of areas a and b and height h.
double FrustumVolume(double a, double b, double h);

// "ShowToolbar#<index>" of the section "Toolbars" of the program INI, default 1.
int GetToolbarShown(int index);
void SetToolbarShown(int index, int shown);

// Only '*' is special.
bool MatchWildcard(const CString& text, const CString& pattern, int ignoreCase);
// Image type code of the path's extension: 1 bmp, 2 gif, 3 jpg, 4 png, 6 tif, 7 tga,
// 8 pcx, 0 for anything else.
int GetImageTypeFromExt(const CString& path);
