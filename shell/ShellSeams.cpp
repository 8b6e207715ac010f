/*
 * Holds the one table of callbacks through which the shell calls other subsystems. The table
 * starts with the project path maker alone; the Install functions add loaders later, and callers
 * test an entry before calling it.
 */
#include "shell/ShellSeams.h"

#include "cadeditor/CommandAliases.h"
#include "cadeditor/CommandCatalogue.h"
#include "cadeditor/UserCommands.h"
#include "drawgeom/OsMarkers.h"
#include "project/ProjectFolder.h"

CShellSeams DefaultShellSeams()
{
    CShellSeams s;
    s.makeProjectFolderPath = [](const CString& projectsFolder, const CString& name)
    { return MakeProjectFolderPath(projectsFolder, name); };
    return s;
}

CShellSeams& ShellSeams()
{
    // Built on the first call and shared by reference, so an assignment through it is seen by
    // later callers.
    static CShellSeams seams = DefaultShellSeams();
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

void InstallCommandFileLoaders()
{
    // The Instance() objects are reached when the loader runs, not when it is installed.
    ShellSeams().registerUserCommands = [](const CString& folder) { CUserCommands::Instance().Load(folder); };
    ShellSeams().loadCommandCatalogue = [](const CString& folder)
    { CCommandCatalogue::Instance().Load(folder); };
    ShellSeams().loadCommandAliases = [] { CCommandAliases::Instance().Load(); };
}
