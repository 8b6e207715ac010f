// The CAD view: the report of an exception caught by a handler.
#include "cadeditor/ViewCad.h"

void CViewCad::ReportViewException(const char* /*where*/, const char* /*what*/)
{
    EndCommand(FALSE, TRUE, FALSE, TRUE);
}
