// The CAD view: the print layout and the print job's pages.
#include "cadeditor/ViewCad.h"

BOOL CViewCad::PrintLayoutDialog()
{
    return FALSE;
}

void CViewCad::OnPreparePrinting() {}
