#pragma once
// CCamDocTemplate: makes the CAM project, its frame and panes in an MDI area, new or from a
// ".tn2" file. A file that cannot be read opens no window and leaves the open projects and
// the program-wide values as they were.
#include "platform/afx/String.h"

class CChildFrameCam;
class QMdiArea;

class CCamDocTemplate
{
public:
    // Null when the document could not be made (the job dialog cancelled).
    static CChildFrameCam* NewDocument(QMdiArea* area);
    // An already open path is activated instead of read again.
    static CChildFrameCam* OpenDocument(QMdiArea* area, const CString& path);
    static CChildFrameCam* FindOpen(QMdiArea* area, const CString& path);
    // Whether the template opens the file (".tn2", any case).
    static bool Matches(const CString& path);
};
