#include "shell/ShellSeams.h"

CShellSeams& ShellSeams()
{
    static CShellSeams seams;
    return seams;
}

void InstallStyleLibraryLoader()
{
    ShellSeams().loadStyleLibrary = [](StyleLibrary library, const CString& folder)
    { LoadStyleLibrary(library, folder); };
}
