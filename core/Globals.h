#pragma once
// The program's folders, language texts and run-long objects. The strings are empty until
// the start-up fills them; folder paths end with '/'.
#include "platform/afx/List.h"
#include "platform/afx/String.h"

class COpzioni;
class CDialUnitaMisura;

extern CString g_strProgramFolder;
extern CString g_strUserDataFolder;
extern CString g_strDocumentsFolder;
extern CString g_strSharedDataFolder;
extern CString g_strTempFolder;
extern CString g_strProjectWorkFolder;
extern CString g_strProjectsFolder;
extern CString g_strOutlineTemplatesFolder;
extern CString g_strImagesFolder;
extern CString g_strLinePatternsFolder;
extern CString g_strHatchStylesFolder;
extern CString g_strTextStylesFolder;
extern CString g_strDimensionStylesFolder;
extern CString g_strSymbolsFolder;
extern CString g_strPostProcessorFolder;
extern CString g_strToolsDBFolder;
extern CString g_strPicsFolder;
extern CString g_strUserCommandsFolder;
extern CString g_strRasterFolder;
extern CString g_strHtmlHelpFolder;
extern CString g_strContextHelpFile;
extern CString g_strContextHelpPopups;
extern CString g_strDateFormat;
extern CString g_strProgramTitle;

extern CString g_strByLayer;
extern CString g_strByBlock;
extern CString g_strByBoundary;
extern CString g_strNoStyle;
extern CString g_strNone;
extern CString g_strBackgroundColor;

extern CString g_strActiveCadPath;
extern CString g_strOpeningCamPath;

// Name of the executable without folder and extension ("Hollam"); set by the start-up.
extern CString g_strExeName;

// Scratch strings of the units file reader and of the file-exception report.
extern CString g_strScratchUnits;
extern CString g_strScratchFileError;

// The options record, constructed with its constructor values.
extern COpzioni g_Opzioni;

// The call trace of handler names, newest last.
extern CStringList CallTrace;

// The unit helper, made at start-up and kept for the whole run.
extern CDialUnitaMisura* g_pUnitHelper;

// "LIMIT_DIALOG_SIZE" of the "Settings" section, and the main window's rectangle as the
// frame last recorded it, with its restored-state flag.
extern bool g_bLimitDialogSize;
struct MainWindowRect
{
    int left = 0, top = 0, right = 0, bottom = 0;
    bool restored = false;
};
extern MainWindowRect g_MainWindowRect;

// True when |x| is at most the geometry kernel's point tolerance.
bool IsWithinPointTolerance(double x);

// The 3D preview settings of the program INI ("Settings"): the resolution factor of the
// lofted surfaces, whether nearly vertical loft steps are dropped, and the steepness
// factor that decides it.
extern int g_nRisoluzionePreview3D;
extern int g_bEliminaQuasiVerticali;
extern double g_dTangAngoloEliminaVerticali;
