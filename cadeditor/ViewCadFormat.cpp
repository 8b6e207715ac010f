// The CAD view: the layers dialog and the current colours.
#include "cadeditor/ViewCad.h"

BOOL CViewCad::LayersDialog()
{
    return FALSE;
}

BOOL CViewCad::SelectCurrentColor(int /*which*/)
{
    return FALSE;
}
