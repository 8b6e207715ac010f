#pragma once
// CCadDocTemplate: makes the CAD document, its frame and view in an MDI area, new or from
// a file, the way a document template does. A file that cannot be read opens no window
// and leaves the open drawings and the program-wide values as they were.
#include "platform/afx/String.h"

class CChildFrameCad;
class QMdiArea;

class CCadDocTemplate
{
public:
    // Null when the document could not be made.
    static CChildFrameCad* NewDocument(QMdiArea* area);
    // An already open path is activated instead of read again.
    static CChildFrameCad* OpenDocument(QMdiArea* area, const CString& path);
    // The frame of the drawing opened from the path, or null.
    static CChildFrameCad* FindOpen(QMdiArea* area, const CString& path);
    // Whether the template opens the file (".tn1" and ".dxf", any case).
    static bool Matches(const CString& path);
};
