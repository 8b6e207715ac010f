// The CAD view: the report of an exception caught by a handler.
#include "cadeditor/ViewCad.h"
#include "core/CrashReport.h"
#include "drawing/CadDrawing.h"

#include <stdexcept>

void CViewCad::ReportViewException(const char* where, const char* what)
{
    ReportException(where ? where : "CViewCad", std::runtime_error(what ? what : ""));
    ClearDynamicObjects();
    if (CCadDrawing* d = GetDrawing())
    {
        // A lock the failed operation left, however often it was taken.
        while (d->lock.GetLockCount() > 0)
            d->Unlock();
        d->ResetUndoStep();
    }
    EndCommand(TRUE, TRUE, FALSE, TRUE);
}
