// The CAD view: the options sheet.
#include "cadeditor/ViewCad.h"

BOOL CViewCad::OptionsDialog()
{
    return FALSE;
}
