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
