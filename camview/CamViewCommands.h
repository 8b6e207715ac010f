#pragma once
// The toolpath and project commands the CAM view carries out itself: delete, toggle and the
// three sorts of the selected toolpath, the display switches, the material setup, the tool
// database, the file information, the laser DXF, the three toolpath outputs, the options
// sheet and the help page on bridges. Each takes the toolpath selected in the tree of the
// view's frame; with none selected the list commands do nothing.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <functional>

class CChildFrameCam;
class CDialog;
class CViewCam;
class CViewCam_Tree;
class QWidget;

enum : UINT
{
    ID_CAM_SIMULATE = 34151,
    ID_CAM_EXPORT_LASER_DXF = 34210,
    ID_CAM_FILE_INFO = 34153,
    ID_CAM_ABOUT_BRIDGES = 34096,
};

// What the commands ask of the user and of the program. Tests install their own; empty ones
// use the real dialogs and the application's help.
struct CCamViewCommandSeams
{
    // Runs a dialog of a command modally; its result (IDOK, IDCANCEL).
    std::function<INT_PTR(CDialog& dialog)> runDialog;
    // Opens a page of the help file.
    std::function<void(const CString& page)> openHelp;
    // The main frame's toolbars: code -1 toggles the toolbar and remembers it, 1 shows it
    // when hidden. Empty: the toolbar commands are greyed.
    std::function<void(UINT toolbar, int code)> showToolbar;
    // Types a command word into the view's command line and runs it ("LAYOUT").
    std::function<void(CViewCam* view, const CString& word)> runCommandWord;
};
CCamViewCommandSeams& CamViewCommandSeams();
INT_PTR RunCamDialog(CDialog& dialog);

// The CAM frame that holds the widget, else null.
CChildFrameCam* CamFrameOf(const QWidget* widget);
CViewCam_Tree* CamTreeOf(const CViewCam* view);

// The toolbar a show (-1) or customise (1) command acts on; 0 for another command.
UINT CamToolbarOfCommand(UINT id, int* code);

// The command word a toolpath menu item runs through the command line; null for another id.
const char* ToolpathWordOf(UINT id);
// Whether the command is one of these; RunCamViewCommand runs it (false for another id).
bool IsCamViewCommand(UINT id);
bool RunCamViewCommand(CViewCam* view, UINT id);

// The step is committed; the pane shows the text, the undo history the name.
void CommitCamUndo(CViewCam* view, const CString& paneText, const CString& undoName);

// The list commands on the tree's selected toolpath.
void DeleteToolpath(CViewCam* view);
void ToggleToolpath(CViewCam* view);
// The result of the sort (0 sorted, 1 fewer than two items, 2 already in order), -1 when
// there was nothing to sort.
int SortToolpathInnerFirst(CViewCam* view);
int SortToolpathById(CViewCam* view);
int SortToolpathRapidMoves(CViewCam* view);

// Dialog 504 on the project: Z origin, thickness and tolerance; the XY origin moves the parts.
void OnMaterialSetup(CViewCam* view);
void OpenToolDatabase(CViewCam* view);
void ShowCamFileInfo(CViewCam* view);
void ExportLaserDxf(CViewCam* view);

// The outputs (under the exception guard for the first two).
void ExportToolpathTo3dDXF(CViewCam* view);
void ExportToolpathToGCode(CViewCam* view);
void DoExportToolpathsDxf3D(CViewCam* view);
void DoExportToolpathsGCode(CViewCam* view);
void DoSimulateToolpaths(CViewCam* view);

// The options sheet of the CAM module (the command word OPTIONS).
void OpenCamOptions(CViewCam* view);
