#pragma once
// CCommandAliases: the command aliases of the CAD command line, loaded at start-up.
#include "platform/afx/String.h"

class CCommandAliases
{
public:
    static CCommandAliases& Instance();
    // The command word of an alias, or the word itself when it is no alias.
    CString Resolve(const CString& word) const;
};
