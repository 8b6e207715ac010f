#pragma once
// What the drawing preview windows ask of the layers above them: the value dialog, the
// CAD program of the family and the manual. The application fills them at start-up; an
// empty one does nothing and reports nothing done.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <functional>

class QWidget;

struct CViewerSeams
{
    // The real-number input dialog: prompt, value shown with the decimals, unit text.
    // True on OK with the typed value.
    std::function<bool(QWidget* parent, const CString& prompt, double* value, int decimals,
                       const CString& unit)>
        inputValue;
    // The stand-alone CAD program runs or is installed.
    std::function<BOOL()> cadProgramAvailable;
    // Hands a written drawing file to it.
    std::function<void(const CString& path)> openInCadProgram;
    // The save-file chooser: the name to start from, the filter; true with the chosen path.
    // Empty means Qt's own.
    std::function<bool(QWidget* parent, CString* path, const CString& filter)> chooseSaveFile;
    // Shows a page of the compiled manual ("::/<page>.htm").
    std::function<void(const CString& page)> showHelpPage;
};

CViewerSeams& ViewerSeams();
