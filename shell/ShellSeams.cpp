#include "shell/ShellSeams.h"

#include "drawgeom/OsMarkers.h"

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

void InstallOsMarkerLoader()
{
    ShellSeams().loadOsMarkers = [](const CString& path) { LoadOsMarkers(path); };
}
