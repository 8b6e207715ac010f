// The CAD view: the options sheet.
#include "cadeditor/DialFileInfo.h"
#include "cadeditor/DocCad.h"
#include "cadeditor/OpzioniSheet.h"
#include "cadeditor/ViewCad.h"

// Runs the options sheet modally; leaving it other than by OK gives FALSE.
BOOL CViewCad::OptionsDialog()
{
    COpzioniSheet sheet(this, this);
    return sheet.DoModal() == IDOK ? TRUE : FALSE;
}

BOOL CViewCad::FileInfoDialog()
{
    CDialFileInfo dialog(this);
    // Filled in before DoModal; without a document the file name keeps the dialog's initial value.
    dialog.m_pDrawing = GetDrawing();
    if (GetDocument())
        dialog.m_strFileName = GetDocument()->GetPathName();
    return dialog.DoModal() == IDOK ? TRUE : FALSE;
}
