#pragma once
// COpzioni: the options record of the CAD and CAM modules, kept in the sections "Options"
// and "OpzioniWing" of the program INI. One global instance, g_Opzioni, is loaded at
// start-up and saved at exit; the options sheets edit copies.
//
// Each member is named "m_" + a type prefix + the key it is stored under, so the key of
// a member can be read off its name: d double, i int, b int switch (0 or 1), cr colour
// (red in the low byte, stored as its integer value), str text. The further polar angles
// are the list m_PolarSnapAltriAngoli, one vertex per angle (the angle in x, y 0, flag 1),
// stored as "PolarSnapAltriAngoli#<i>" with the count under "Num_PolarSnapAltriAngoliV2".
// The initial values below are those of a record before Load. Load's defaults for a
// missing key are the same except: m_iPickBoxSizePixel 4, m_iGripSizePixel 4,
// m_iMinAreaRegioneHatchPixels 4, m_bMOSTRA_INDICE_VERTICI 0; the four "OpzioniWing"
// members keep their current values. m_bCAD_BACKUP and m_bZIPPA_CAD_FILE are 0 after
// every Load, whatever the file holds. Angles are radians, "Pixel" sizes screen pixels,
// "MM"/"MMQ" millimetres and square millimetres, other lengths drawing units.
#include "core/VertexList.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

class COpzioni
{
public:
    COpzioni() = default;
    COpzioni(const COpzioni&) = default;
    COpzioni& operator=(const COpzioni&) = default;
    virtual ~COpzioni() = default;
    // Every field (numbers, switches, colours, the vertex list and the font name).
    void CopyFrom(const COpzioni& source) { *this = source; }

    // Reads every member from the program INI; missing keys give the defaults.
    void Load();
    // Writes every member to the program INI; false, after one message saying why, when the options could not
    // all be written.
    bool Save() const;

    // Section "Options".
    double m_dGridSizeX = 10.0;
    double m_dGridSizeY = 10.0;
    double m_dGridOffsetX = 0.0;
    double m_dGridOffsetY = 0.0;
    double m_dGridAngle = 0.0;
    double m_dPolarSnapOffset = 0.0;
    double m_dPolarSnapStep = 0.7853981633974483;
    double m_dPolarSnapMagnet = 0.20943951023931953;
    int m_bPolarSnapRelative = 0;
    CVertexList m_PolarSnapAltriAngoli;
    int m_bPolarSnapUsaAltriAngoli = 0;
    double m_dRadialSnapSpace = 10.0;
    int m_iPickBoxSizePixel = 6;
    int m_iGripSizePixel = 6;
    int m_iGripSizePixelT4 = 4;
    int m_iAperturSizePixel = 10;
    int m_iAutosnapmarkerSizePixel = 10;
    int m_iMagnifyFactor = 1;
    int m_iLenLineeCursor = 2000;
    int m_iSnapmarkerSizePixel = 6;
    int m_iSmartSnapmarkerSizePixel = 6;
    double m_dCosCursor = 1.0;
    double m_dSinCursor = 0.0;
    int m_iSecondiDiVitaOSnapElements = 2;
    int m_iSecondiDiVitaOSnapElementsFar = 4;
    int m_bAbilitaMultiOSnap = 1;
    int m_bAbilitaCurvaLampeggianteSottoSelezione = 1;
    int m_iDimPunto = 3;
    int m_iPercAumentoIngombroPerIntersezioniEstese = 100;
    int m_iMaxNumLineePolilineaPerVT2PuntiMezzo = 100;
    int m_bVisualizzaLineediRiferimento = 1;
    int m_bVisualizzaTooltipSuCursore = 1;
    double m_dTollUnits = 0.02;
    int m_iMinAreaRegioneHatchPixels = 200;
    double m_dAltezzaTestoDefault = 10.0;
    int m_bMIRRTEXT = 0;
    int m_iMaxNumUndo = 50;
    double m_dIncrementoPercZonaStampaTutto = 0.002;
    int m_bCAD_BACKUP = 1;
    int m_iSecondsBetweenBackupsCad = 120;
    int m_iRitardoPopUpMenuMillisec = 200;
    int m_bAPPLICA_RIGHTCLICK_ENTER = 0;
    int m_bZIPPA_CAD_FILE = 0;
    COLORREF m_crCadBGColor = RGB(255, 255, 255);
    COLORREF m_crColoreRGBLineaCostruzione = RGB(0, 0, 255);
    COLORREF m_crColoreTestoEditViewCad = RGB(0, 255, 255);
    COLORREF m_crColoreSfondoTestoEditViewCad = RGB(0, 0, 0);
    CString m_strNomeFontEditView = "Courier";
    int m_iStileTestoEditView = 0;
    int m_iAltezzaTestoEditView = 16;
    COLORREF m_crCadRGBVertT1 = RGB(0, 0, 255);
    COLORREF m_crCadRGBVertT2 = RGB(0, 255, 0);
    COLORREF m_crCadRGBVertT3 = RGB(0, 0, 255);
    COLORREF m_crCadRGBVertT4 = RGB(255, 0, 0);
    COLORREF m_crCadRGBVertHover = RGB(255, 255, 0);
    COLORREF m_crCadRGBVertSnapped = RGB(255, 0, 0);
    int m_bMOSTRA_INDICE_VERTICI = 1;
    COLORREF m_crCadRGBOSnaps = RGB(255, 191, 127);
    COLORREF m_crCadRGBOrthoMarker = RGB(0, 0, 255);
    COLORREF m_crCadRGBSmartMarker = RGB(0, 255, 255);
    int m_bBANDING_DISABLED = 0;
    int m_bCAD_APPROSSIMA_IN_ARCHI_REGIONI = 1;
    int m_bZIPPA_CAM_FILE = 0;
    int m_bCAM_BACKUP = 1;
    int m_iSecondsBetweenBackupsCam = 120;
    COLORREF m_crCamBGColor = RGB(255, 255, 255);
    int m_iCamMaterialBlockColor = 2;
    int m_iCamMaterialBlockTransparency = 90;
    COLORREF m_crColoreTestoEditViewCam = RGB(0, 255, 255);
    COLORREF m_crColoreSfondoTestoEditViewCam = RGB(0, 0, 0);
    int m_bCam_AggiungiCentroACerchiInImportazione = 0;
    int m_bCam_ConvertiPolilineeChiuseInRegioniInImportazione = 0;
    int m_bCAM_APPROSSIMA_IN_ARCHI_REGIONI = 1;
    int m_bCAM_APPROSSIMA_IN_ARCHI_POLILINEE = 1;
    int m_iCam_GripSizePixel = 3;
    COLORREF m_crCam_RGBVertex = RGB(0, 0, 255);
    COLORREF m_crCam_RGBStartPoint = RGB(0, 255, 0);
    COLORREF m_crCam_RGBDirTriangle = RGB(0, 255, 0);
    COLORREF m_crCam_RGBBridge = RGB(255, 255, 0);
    COLORREF m_crCam_RGBSelBridge = RGB(255, 0, 0);
    int m_iCam_ShowWorkingToolpath_Type = 2;
    int m_iCam_ShowRapidMoves_Type = 1;
    int m_iCam_ShowPlunge_Type = 1;
    int m_iCam_ShowPoints_Type = 1;
    int m_iCam_ApplyThickness_Type = 1;
    int m_bCAM_DOTTED_RAPID_MOVES = 1;
    int m_bCAM_SHOW_ELEMENTS_NUMBER = 0;
    COLORREF m_crCam_RGBWorkingToolpath = RGB(0, 128, 0);
    COLORREF m_crCam_RGBWorkingToolpathSel = RGB(255, 0, 0);
    COLORREF m_crCam_RGBRapidMoves = RGB(0, 255, 255);
    COLORREF m_crCam_RGBRapidMovesSel = RGB(0, 0, 255);
    COLORREF m_crCam_RGBPlunges = RGB(164, 255, 164);
    COLORREF m_crCam_RGBPlungesSel = RGB(255, 128, 0);
    double m_dTollCamMM = 0.05;
    double m_dTollCamInches = 0.002;

    // Section "OpzioniWing": areas of the fuselage construction.
    double m_dAreaMinimaDopoClipMMQ = 25.0;
    double m_dAreaMinimaAlleggAutoMMQ = 25.0;
    double m_dAreaMinimaSingoloAlleggAutoMMQ = 10.0;
    double m_dAreaMinimaAlleggPerApplicareSparMMQ = 50.0;
};
