// The CAD view: the drawing commands.
#include "cadeditor/ViewCad.h"

BOOL CViewCad::ParseDrawWord(const CString&)
{
    return FALSE;
}

BOOL CViewCad::DrawCommandPoint(const VERTEX&)
{
    return FALSE;
}

BOOL CViewCad::DrawCommandWord(const CString&, BOOL*)
{
    return FALSE;
}

void CViewCad::UpdateDrawPreview(const VERTEX&) {}
