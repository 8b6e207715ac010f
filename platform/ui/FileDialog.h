#pragma once
// The file-open chooser goes through this one function, so that a test can answer it and
// model code never builds a widget itself.
#include "platform/afx/String.h"

#include <functional>

// Filter in the "Label (*.ext)|*.ext||" form. On entry path holds the name to start from;
// true with the chosen file on OK, false on Cancel (path unchanged).
bool AfxChooseOpenFile(CString* path, const char* filter);

// The save chooser: asks before a file is overwritten; a name without an extension takes
// defaultExtension (".dxf"). True with the chosen file on OK, false on Cancel.
bool AfxChooseSaveFile(CString* path, const char* filter, const char* defaultExtension);

// Replaces the dialog (for tests and programs without a display); an empty function
// restores the real one.
using FileChooserHandler = std::function<bool(CString* path, const CString& filter)>;
void SetFileChooserHandler(FileChooserHandler handler);
void SetSaveFileChooserHandler(FileChooserHandler handler);

// "Label (*.ext)|*.ext||" as a Qt name filter list "Label (*.ext)".
CString QtNameFilters(const char* filter);
