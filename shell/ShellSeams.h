#pragma once
// The places where the shell reaches subsystems that are not part of it. Each is empty
// until its subsystem fills it, and an empty one does nothing: no result is made up.
#include "platform/afx/String.h"
#include "styles/StyleLibraries.h"

#include <functional>

class QWidget;

struct CShellSeams
{
    // The Projects manager, dialog 130, run modally.
    std::function<void(QWidget* parent)> runProjectsManager;
    // A style library loads its folder (InstallStyleLibraryLoader fills it).
    std::function<void(StyleLibrary library, const CString& folder)> loadStyleLibrary;
    // The object-snap marker shapes from their DXF file.
    std::function<void(const CString& path)> loadOsMarkers;
    // The user command menus of a folder, the command catalogue of the user data folder
    // and the command aliases.
    std::function<void(const CString& folder)> registerUserCommands;
    std::function<void(const CString& folder)> loadCommandCatalogue;
    std::function<void()> loadCommandAliases;
    // The DXF output optimisation dialog that lives until exit.
    std::function<void()> createDxfOptimizationDialog;
    std::function<void()> destroyDxfOptimizationDialog;
    // The document templates: a new untitled document of template 1 (CAD) or 2 (CAM), and
    // opening a file through a template (0: the one that matches the extension). True
    // when a document was opened.
    std::function<bool(int templateIndex)> newDocument;
    // The template of that number is installed (1 CAD drawings, 2 CAM projects).
    std::function<bool(int templateIndex)> hasTemplate;
    std::function<bool(const CString& path, int templateIndex)> openDocument;
    // Prints the active document (its view's print command).
    std::function<void()> printActiveDocument;
    // The folder of a project of the archive, ending with '/'.
    std::function<CString(const CString& projectsFolder, const CString& name)> makeProjectFolderPath;
};

// The seams as the program starts: those the shell fills itself.
CShellSeams DefaultShellSeams();
CShellSeams& ShellSeams();

// The start-up loads the style libraries through the seam: fills it with their loader.
void InstallStyleLibraryLoader();

// The start-up loads the object-snap marker shapes through the seam: fills it with their loader.
void InstallOsMarkerLoader();

// The start-up registers the user commands and loads the command catalogue and the aliases
// through the seams: fills them with their loaders.
void InstallCommandFileLoaders();
