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
// Empties the work folder and copies the project folder's files into it.
void CopyArchiveToWorkFolder(const CString& projectFolder);
// Replaces the project folder's files by the work folder's: they are copied into a new
// folder first, which takes the project folder's place only when every copy succeeded;
// otherwise the project folder is left as it was and the result is false.
bool CopyWorkFolderToArchive(const CString& projectFolder);

// True when the folder of name differs from that of the loaded name (compared exactly) and
// exists in the archive.
bool ProjectNameIsTaken(const CString& archiveFolder, const CString& name, const CString& loadedName);
// When the name is taken, asks before overwriting; false stops the caller.
bool ConfirmProjectOverwrite(const CString& archiveFolder, const CString& name, const CString& loadedName);
