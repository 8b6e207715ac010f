#pragma once
// The folders and files of a fuselage project: its folder in the archive, the work folder
// in which the open project is edited, and the copies between the two.
#include "platform/afx/String.h"

// The project files.
inline constexpr const char* kProjectSettingsFile = "Settings.ini";
inline constexpr const char* kProjectMainDrawFile = "MainDraw.tn1";
inline constexpr const char* kProjectSideViewFile = "SideView.gif";
inline constexpr const char* kProjectTopViewFile = "TopView.gif";
inline constexpr const char* kProjectFullViewFile = "FullView.gif";

// In place, per character: '*', ':', '\', '|', '"', '<', '>', '/', '?', '.' and every
// character beyond ASCII become one '-'; then leading and trailing blanks are cut, so only
// blanks leave a name empty.
void MakeValidFileName(CString& name);
// archive + valid name + '/'.
CString MakeProjectFolderPath(const CString& archiveFolder, const CString& name);
CString GetProjectSettingsPath(const CString& archiveFolder, const CString& name);
// "Descrizione" of the section "Gen" of the project's settings file, "<BR>" read as blanks.
CString GetProjectDescription(const CString& archiveFolder, const CString& name);
// name made valid, then path = base + name + '/'; while that folder exists the name becomes
// "<name>_1", "<name>_2" ...
void MakeUniqueProjectFolder(CString& name, CString& path, const CString& baseFolder);

// Deletes every file of the work folder.
void ClearWorkFolder();
// Empties the work folder and copies the project folder's files into it, after
// RecoverProjectFolder. Files left out of the copy (not regular, too large) are named in a
// message.
void CopyArchiveToWorkFolder(const CString& projectFolder);
// A save killed between its renames left "<P>.new-<n>-<n>" and "<P>.old-<n>-<n>" beside
// the folder P. When P is missing or holds no Settings.ini, the newest complete one of them
// (Settings.ini and MainDraw.tn1 present) takes P's place (a damaged P is kept aside as
// "<P>.damaged-<n>") and a message says so. The others are removed.
void RecoverProjectFolder(const CString& projectFolder);
// Replaces the project folder's files by the work folder's, in the folder itself (a link
// to a folder stays a link): they are copied beside their final names first and renamed
// into place only when every copy succeeded; then the project's files that the work folder
// no longer holds are deleted. Subfolders, links and other entries are left alone.
// Otherwise the project folder is left as it was, the result is false and *reason (when
// given) says why.
bool CopyWorkFolderToArchive(const CString& projectFolder, CString* reason = nullptr);

// True when the folder of name differs from that of the loaded name (compared exactly) and
// exists in the archive.
bool ProjectNameIsTaken(const CString& archiveFolder, const CString& name, const CString& loadedName);
// When the name is taken, asks before overwriting; false stops the caller.
bool ConfirmProjectOverwrite(const CString& archiveFolder, const CString& name, const CString& loadedName);
