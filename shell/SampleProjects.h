#pragma once
// The sample projects of the installation: every archive of the program folder's
// "InstProgetti/" whose project folder is missing from the project archive is unpacked
// into a new folder of that name. An existing project folder is never touched.
#include "platform/afx/String.h"

// Extension of project archive files, ".hop".
const char* GetProjectArchiveExt();

// Unpacks every entry of a ZIP archive into the folder (which ends with '/'). Entries with
// an absolute name or a ".." part are skipped, so nothing is written outside the folder.
// Returns the number of files written.
int ExtractArchiveInto(const CString& archivePath, const CString& folder);

// Start-up step: the sample archives of installFolder into projectsFolder.
void UnpackSampleProjects(const CString& installFolder, const CString& projectsFolder);
