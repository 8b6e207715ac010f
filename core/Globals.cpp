#include "core/Globals.h"

#include "geokernel/GeoTolerance.h"

CString g_strProgramFolder;
CString g_strUserDataFolder;
CString g_strDocumentsFolder;
CString g_strSharedDataFolder;
CString g_strTempFolder;
CString g_strProjectWorkFolder;
CString g_strProjectsFolder;
CString g_strOutlineTemplatesFolder;
CString g_strImagesFolder;
CString g_strLinePatternsFolder;
CString g_strHatchStylesFolder;
CString g_strTextStylesFolder;
CString g_strDimensionStylesFolder;
CString g_strSymbolsFolder;
CString g_strPostProcessorFolder;
CString g_strToolsDBFolder;
CString g_strPicsFolder;
CString g_strUserCommandsFolder;
CString g_strRasterFolder;
CString g_strHtmlHelpFolder;
CString g_strContextHelpFile;
CString g_strContextHelpPopups;
CString g_strDateFormat;
CString g_strProgramTitle;

CString g_strByLayer;
CString g_strByBlock;
CString g_strByBoundary;
CString g_strNoStyle;
CString g_strNone;
CString g_strBackgroundColor;

CString g_strActiveCadPath;
CString g_strOpeningCamPath;
CString g_strExeName;

CString g_strScratchUnits;
CString g_strScratchFileError;

CStringList CallTrace(10);
CDialUnitaMisura* g_pUnitHelper = nullptr;

bool g_bLimitDialogSize = false;
MainWindowRect g_MainWindowRect;

bool IsWithinPointTolerance(double x)
{
    return GeoIsWithinPointTolerance(x);
}

int g_nRisoluzionePreview3D = 2;
int g_bEliminaQuasiVerticali = 0;
double g_dTangAngoloEliminaVerticali = 2.0;
