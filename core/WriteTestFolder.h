#pragma once
// Whether files can be written in a folder: a test file ("~~~Test~~~.~~~") is written, read
// back, compared and deleted; an old test file that cannot be deleted fails the test.
#include "platform/afx/String.h"

bool WriteTestFolder(const CString& folder);
