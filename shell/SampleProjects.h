#pragma once
// The sample projects of the installation: every archive of the program folder's
// "InstProgetti/" whose project folder is missing from the project archive is unpacked
// into a new folder of that name. An existing project folder is never touched.
#include "platform/afx/String.h"
#include "project/ProjectArchive.h"

// Start-up step: the sample archives of installFolder into projectsFolder.
void UnpackSampleProjects(const CString& installFolder, const CString& projectsFolder);
