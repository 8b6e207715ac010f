// Opening a DXF file as a drawing document: the reader fills a store, the import turns it
// into the document's container.
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "dxf/DxfFile.h"
#include "dxf/DxfImport.h"
#include "platform/ui/MessageBox.h"

namespace
{
constexpr UINT kDxfLoadError = 62877;

BOOL ImportIntoDrawing(const char* path, CGVKCurves* into, int options)
{
    if (!path || !into)
        return FALSE;
    HDXF h = DxfCreateDrawing();
    if (!h)
        return FALSE;
    BOOL ok = FALSE;
    if (!DxfReadFile(h, 0, path, DxfProgressFn{}))
        AfxMessageBox(kDxfLoadError, MB_ICONERROR);
    else
    {
        DxfImportReport report;
        ok = DxfImportStoreInto(h, into, options != 0 ? TRUE : FALSE, DxfImportOptions{}, &report);
    }
    DxfDestroyDrawing(h);
    return ok;
}
} // namespace

void DxfRegisterDrawingSeam()
{
    DxfSeam().import = &ImportIntoDrawing;
}
