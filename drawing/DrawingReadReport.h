#pragma once
// The one message of a drawing file that could not be read, with what is wrong with it:
// empty, cut short, or holding data that is not a drawing's.
#include "platform/afx/Exception.h"
#include "platform/afx/String.h"

class CFile;

// e is what stopped the read; file, when given, tells whether the read had reached its end.
void ReportDrawingReadFailure(const CString& path, const CFileException& e, CFile* file = nullptr);
// A file whose first bytes are not those of a drawing.
void ReportNotADrawing(const CString& path);
