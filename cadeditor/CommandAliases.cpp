// CCommandAliases: the command aliases of the CAD command line.
#include "cadeditor/CommandAliases.h"

CCommandAliases& CCommandAliases::Instance()
{
    static CCommandAliases aliases;
    return aliases;
}

CString CCommandAliases::Resolve(const CString& word) const
{
    return word;
}
