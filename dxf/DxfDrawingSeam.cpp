// Opening a DXF file as a drawing document: the reader fills a store, the import turns it
// into the document's container.
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "dxf/DxfFile.h"
#include "dxf/DxfImport.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "shell/LoadingProgressDlg.h"

#include <memory>

namespace
{
constexpr UINT kDxfLoadError = 62877;
constexpr UINT kImportingText = 63915;

BOOL ImportIntoDrawing(const char* path, CGVKCurves* into, int options)
{
    if (!path || !into)
        return FALSE;
    HDXF h = DxfCreateDrawing();
    if (!h)
        return FALSE;
    // The progress window, when there is a main window to own it.
    std::unique_ptr<CLoadingProgressDlg> window;
    if (AfxGetMainWnd())
    {
        window = std::make_unique<CLoadingProgressDlg>();
        if (!window->Create())
            window.reset();
    }
    BOOL ok = FALSE;
    if (!DxfReadFile(h, 0, path, window.get()))
        AfxMessageBox(kDxfLoadError, MB_ICONERROR);
    else
    {
        if (window)
            window->SetWindowText(LoadResString(kImportingText).GetString());
        DxfImportOptions importOptions;
        importOptions.progress = DxfProgressOf(window.get());
        DxfImportReport report;
        ok = DxfImportStoreInto(h, into, options != 0 ? TRUE : FALSE, importOptions, &report);
    }
    if (window)
        window->DestroyWindow();
    DxfDestroyDrawing(h);
    return ok;
}
} // namespace

void DxfRegisterDrawingSeam()
{
    DxfSeam().import = &ImportIntoDrawing;
}
