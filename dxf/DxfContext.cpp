#include "dxf/DxfContext.h"

#include "shell/LoadingProgressDlg.h"

#include <QPointer>

DxfProgressFn DxfProgressOf(CLoadingProgressDlg* window)
{
    if (!window)
        return {};
    // The window may close while a long read runs.
    QPointer<CLoadingProgressDlg> guard(window);
    return [guard](int percent)
    {
        if (guard)
            guard->SetPos(percent);
    };
}

#include "dxf/DxfFile.h"

BOOL DxfReadFile(HDXF h, int32_t blockId, const char* path, CLoadingProgressDlg* progress)
{
    return DxfReadFile(h, blockId, path, DxfProgressOf(progress));
}

BOOL DxfWriteFile(HDXF h, const char* path, CLoadingProgressDlg* progress)
{
    return DxfWriteFile(h, path, DxfProgressOf(progress));
}
