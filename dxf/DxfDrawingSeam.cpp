// Opening a DXF file as a drawing document: the reader fills a store, the import turns it
// into the document's container. Exporting one: the save chooser asks for the file, the
// export writes the container to it.
#include "core/ModelProgress.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "dxf/DxfExport.h"
#include "dxf/DxfFile.h"
#include "dxf/DxfImport.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <memory>
#include <new>

namespace
{
constexpr UINT kDxfLoadError = 62877;
constexpr UINT kImportingText = 63915;
constexpr UINT kDxfFilter = 62875;

BOOL ImportIntoDrawing(const char* path, CGVKCurves* into, int options)
{
    if (!path || !into)
        return FALSE;
    HDXF h = DxfCreateDrawing();
    if (!h)
        return FALSE;
    std::unique_ptr<CModelProgress> progress =
        MakeModelProgress({CModelProgressRequest::kLoading, CString(), false});
    BOOL ok = FALSE;
    bool exhausted = false;
    DxfImportReport report;
    try
    {
        if (!DxfReadFile(h, 0, path, progress.get()))
            AfxMessageBox(kDxfLoadError, MB_ICONERROR);
        else
        {
            if (progress)
                progress->SetText(LoadResString(kImportingText).GetString());
            DxfImportOptions importOptions;
            importOptions.progress = DxfProgressOf(progress.get());
            ok = DxfImportStoreInto(h, into, options != 0 ? TRUE : FALSE, importOptions, &report);
        }
    }
    catch (const std::bad_alloc&)
    {
        // What was converted stays in the drawing.
        exhausted = true;
        ok = into->GetSize() > 0 ? TRUE : FALSE;
    }
    progress.reset();
    DxfDestroyDrawing(h);
    if (exhausted)
    {
        AfxMessageBox(FormatString("The file %s needs more memory than there is: only a part of it "
                                   "was imported.",
                                   path),
                      MB_ICONWARNING);
        return ok;
    }
    // What the drawing lacks, told once the progress window has gone.
    if (ok)
        DxfTellNotImported(report);
    return ok;
}
BOOL ExportFromDrawing(const CString& proposed, CGVKCurves* from, int /*options*/)
{
    if (!from)
        return FALSE;
    CString path = proposed;
    if (!AfxChooseSaveFile(&path, LoadResString(kDxfFilter).GetString(), "*.dxf") || path.IsEmpty())
        return FALSE;
    CCadDC dc;
    return ExportToDxf(from, path.GetString(), &dc);
}
} // namespace

void DxfRegisterDrawingSeam()
{
    DxfSeam().import = &ImportIntoDrawing;
    DxfSeam().exportFile = &ExportFromDrawing;
}
