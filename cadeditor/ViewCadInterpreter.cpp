// The CAD view: the interpreter of typed lines and words.
#include "cadeditor/ViewCad.h"

BOOL CViewCad::InterpretaComandoUtente(const CString& /*line*/)
{
    return FALSE;
}

BOOL CViewCad::InterpretaSingoloComandoUtente(const CString& /*word*/)
{
    return FALSE;
}

void CViewCad::ResumeCommand(BOOL /*restorePoints*/)
{
    m_bSuspended = FALSE;
}
