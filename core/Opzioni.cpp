/*
 * Moves the options between a COpzioni record and the program INI, driven by one table that pairs
 * each key with a pointer to its member and a default. Load and Save both walk that table and let
 * the member's type choose how the value is read or written, so a new option of an existing type
 * needs only a member and a row. The list of polar angles is the one entry spread over several
 * keys, and it has its own pair of helpers. Save stops at the first failed write and reports it
 * once; Load also writes, because reading the angles sets a marker in the INI.
 */
#include "core/Opzioni.h"

#include "core/FileHelpers.h"
#include "core/IniFile.h"
#include "platform/win/PrivateProfile.h"

#include <cerrno>
#include <climits>
#include <variant>

// Holds the initial values of the class until Load runs, and a few differ from the table: without
// a stored key m_iPickBoxSizePixel is 6 before Load and 4 after it.
COpzioni g_Opzioni;

namespace
{
// Section and key names are the file format: after a rename Load no longer finds the stored values
// and falls back to the defaults.
const char* const kOptions = "Options";
const char* const kWing = "OpzioniWing";

using Member = std::variant<double COpzioni::*, int COpzioni::*, COLORREF COpzioni::*, CString COpzioni::*,
                            CVertexList COpzioni::*>;

// One row of the table. It is a plain aggregate, so the order of its fields is the order of the
// initialisers below, and the last two may be left out.
struct Field
{
    const char* section;
    const char* key;
    // The type of the member pointer picks the alternative, and with it the way the value is
    // stored. Switches are plain int members and travel as int; COLORREF is unsigned, so it stays
    // distinct from int.
    Member member;
    // One double serves the numeric types: ints and colours fit in it exactly and are cast back in
    // Load. RGB(255, 191, 127) is held as 8372223.0 and comes back unchanged. The text and the
    // angle rows carry 0.0 only to fill the place.
    double loadDefault;
    // Read only for CString members, so a new text row has to give it.
    const char* textDefault = nullptr;
    // The member's current value is the default.
    bool currentDefault = false;
};

// Every member in the order it is read and written.
const Field kFields[] = {
    {kOptions, "GridSizeX", &COpzioni::m_dGridSizeX, 10.0},
    {kOptions, "GridSizeY", &COpzioni::m_dGridSizeY, 10.0},
    {kOptions, "GridOffsetX", &COpzioni::m_dGridOffsetX, 0.0},
    {kOptions, "GridOffsetY", &COpzioni::m_dGridOffsetY, 0.0},
    {kOptions, "GridAngle", &COpzioni::m_dGridAngle, 0.0},
    {kOptions, "PolarSnapOffset", &COpzioni::m_dPolarSnapOffset, 0.0},
    {kOptions, "PolarSnapStep", &COpzioni::m_dPolarSnapStep, 0.7853981633974483},
    {kOptions, "PolarSnapMagnet", &COpzioni::m_dPolarSnapMagnet, 0.20943951023931953},
    {kOptions, "PolarSnapRelative", &COpzioni::m_bPolarSnapRelative, 0},
    {kOptions, "PolarSnapAltriAngoli", &COpzioni::m_PolarSnapAltriAngoli, 0.0},
    {kOptions, "PolarSnapUsaAltriAngoli", &COpzioni::m_bPolarSnapUsaAltriAngoli, 0},
    {kOptions, "RadialSnapSpace", &COpzioni::m_dRadialSnapSpace, 10.0},
    {kOptions, "PickBoxSizePixel", &COpzioni::m_iPickBoxSizePixel, 4},
    {kOptions, "GripSizePixel", &COpzioni::m_iGripSizePixel, 4},
    {kOptions, "GripSizePixelT4", &COpzioni::m_iGripSizePixelT4, 4},
    {kOptions, "AperturSizePixel", &COpzioni::m_iAperturSizePixel, 10},
    {kOptions, "AutosnapmarkerSizePixel", &COpzioni::m_iAutosnapmarkerSizePixel, 10},
    {kOptions, "MagnifyFactor", &COpzioni::m_iMagnifyFactor, 1},
    {kOptions, "LenLineeCursor", &COpzioni::m_iLenLineeCursor, 2000},
    {kOptions, "SnapmarkerSizePixel", &COpzioni::m_iSnapmarkerSizePixel, 6},
    {kOptions, "SmartSnapmarkerSizePixel", &COpzioni::m_iSmartSnapmarkerSizePixel, 6},
    {kOptions, "CosCursor", &COpzioni::m_dCosCursor, 1.0},
    {kOptions, "SinCursor", &COpzioni::m_dSinCursor, 0.0},
    {kOptions, "SecondiDiVitaOSnapElements", &COpzioni::m_iSecondiDiVitaOSnapElements, 2},
    {kOptions, "SecondiDiVitaOSnapElementsFar", &COpzioni::m_iSecondiDiVitaOSnapElementsFar, 4},
    {kOptions, "AbilitaMultiOSnap", &COpzioni::m_bAbilitaMultiOSnap, 1},
    {kOptions, "AbilitaCurvaLampeggianteSottoSelezione", &COpzioni::m_bAbilitaCurvaLampeggianteSottoSelezione,
     1},
    {kOptions, "DimPunto", &COpzioni::m_iDimPunto, 3},
    {kOptions, "PercAumentoIngombroPerIntersezioniEstese",
     &COpzioni::m_iPercAumentoIngombroPerIntersezioniEstese, 100},
    {kOptions, "MaxNumLineePolilineaPerVT2PuntiMezzo", &COpzioni::m_iMaxNumLineePolilineaPerVT2PuntiMezzo,
     100},
    {kOptions, "VisualizzaLineediRiferimento", &COpzioni::m_bVisualizzaLineediRiferimento, 1},
    {kOptions, "VisualizzaTooltipSuCursore", &COpzioni::m_bVisualizzaTooltipSuCursore, 1},
    {kOptions, "TollUnits", &COpzioni::m_dTollUnits, 0.02},
    {kOptions, "MinAreaRegioneHatchPixels", &COpzioni::m_iMinAreaRegioneHatchPixels, 4},
    {kOptions, "AltezzaTestoDefault", &COpzioni::m_dAltezzaTestoDefault, 10.0},
    {kOptions, "MIRRTEXT", &COpzioni::m_bMIRRTEXT, 0},
    {kOptions, "MaxNumUndo", &COpzioni::m_iMaxNumUndo, 50},
    {kOptions, "IncrementoPercZonaStampaTutto", &COpzioni::m_dIncrementoPercZonaStampaTutto, 0.002},
    {kOptions, "CAD_BACKUP", &COpzioni::m_bCAD_BACKUP, 0},
    {kOptions, "SecondsBetweenBackupsCad", &COpzioni::m_iSecondsBetweenBackupsCad, 120},
    {kOptions, "RitardoPopUpMenuMillisec", &COpzioni::m_iRitardoPopUpMenuMillisec, 200},
    {kOptions, "APPLICA_RIGHTCLICK_ENTER", &COpzioni::m_bAPPLICA_RIGHTCLICK_ENTER, 0},
    {kOptions, "ZIPPA_CAD_FILE", &COpzioni::m_bZIPPA_CAD_FILE, 0},
    {kOptions, "CadBGColor", &COpzioni::m_crCadBGColor, RGB(255, 255, 255)},
    {kOptions, "ColoreRGBLineaCostruzione", &COpzioni::m_crColoreRGBLineaCostruzione, RGB(0, 0, 255)},
    {kOptions, "ColoreTestoEditViewCad", &COpzioni::m_crColoreTestoEditViewCad, RGB(0, 255, 255)},
    {kOptions, "ColoreSfondoTestoEditViewCad", &COpzioni::m_crColoreSfondoTestoEditViewCad, RGB(0, 0, 0)},
    {kOptions, "NomeFontEditView", &COpzioni::m_strNomeFontEditView, 0.0, "Courier"},
    {kOptions, "StileTestoEditView", &COpzioni::m_iStileTestoEditView, 0},
    {kOptions, "AltezzaTestoEditView", &COpzioni::m_iAltezzaTestoEditView, 16},
    {kOptions, "CadRGBVertT1", &COpzioni::m_crCadRGBVertT1, RGB(0, 0, 255)},
    {kOptions, "CadRGBVertT2", &COpzioni::m_crCadRGBVertT2, RGB(0, 255, 0)},
    {kOptions, "CadRGBVertT3", &COpzioni::m_crCadRGBVertT3, RGB(0, 0, 255)},
    {kOptions, "CadRGBVertT4", &COpzioni::m_crCadRGBVertT4, RGB(255, 0, 0)},
    {kOptions, "CadRGBVertHover", &COpzioni::m_crCadRGBVertHover, RGB(255, 255, 0)},
    {kOptions, "CadRGBVertSnapped", &COpzioni::m_crCadRGBVertSnapped, RGB(255, 0, 0)},
    {kOptions, "MOSTRA_INDICE_VERTICI", &COpzioni::m_bMOSTRA_INDICE_VERTICI, 0},
    {kOptions, "CadRGBOSnaps", &COpzioni::m_crCadRGBOSnaps, RGB(255, 191, 127)},
    {kOptions, "CadRGBOrthoMarker", &COpzioni::m_crCadRGBOrthoMarker, RGB(0, 0, 255)},
    {kOptions, "CadRGBSmartMarker", &COpzioni::m_crCadRGBSmartMarker, RGB(0, 255, 255)},
    {kOptions, "BANDING_DISABLED", &COpzioni::m_bBANDING_DISABLED, 0},
    {kOptions, "CAD_APPROSSIMA_IN_ARCHI_REGIONI", &COpzioni::m_bCAD_APPROSSIMA_IN_ARCHI_REGIONI, 1},
    {kOptions, "ZIPPA_CAM_FILE", &COpzioni::m_bZIPPA_CAM_FILE, 0},
    {kOptions, "CAM_BACKUP", &COpzioni::m_bCAM_BACKUP, 1},
    {kOptions, "SecondsBetweenBackupsCam", &COpzioni::m_iSecondsBetweenBackupsCam, 120},
    {kOptions, "CamBGColor", &COpzioni::m_crCamBGColor, RGB(255, 255, 255)},
    {kOptions, "iCamMaterialBlockColor", &COpzioni::m_iCamMaterialBlockColor, 2},
    {kOptions, "CamMaterialBlockTransparency", &COpzioni::m_iCamMaterialBlockTransparency, 90},
    {kOptions, "ColoreTestoEditViewCam", &COpzioni::m_crColoreTestoEditViewCam, RGB(0, 255, 255)},
    {kOptions, "ColoreSfondoTestoEditViewCam", &COpzioni::m_crColoreSfondoTestoEditViewCam, RGB(0, 0, 0)},
    {kOptions, "Cam_AggiungiCentroACerchiInImportazione",
     &COpzioni::m_bCam_AggiungiCentroACerchiInImportazione, 0},
    {kOptions, "Cam_ConvertiPolilineeChiuseInRegioniInImportazione",
     &COpzioni::m_bCam_ConvertiPolilineeChiuseInRegioniInImportazione, 0},
    {kOptions, "CAM_APPROSSIMA_IN_ARCHI_REGIONI", &COpzioni::m_bCAM_APPROSSIMA_IN_ARCHI_REGIONI, 1},
    {kOptions, "CAM_APPROSSIMA_IN_ARCHI_POLILINEE", &COpzioni::m_bCAM_APPROSSIMA_IN_ARCHI_POLILINEE, 1},
    {kOptions, "Cam_GripSizePixel", &COpzioni::m_iCam_GripSizePixel, 3},
    {kOptions, "Cam_RGBVertex", &COpzioni::m_crCam_RGBVertex, RGB(0, 0, 255)},
    {kOptions, "Cam_RGBStartPoint", &COpzioni::m_crCam_RGBStartPoint, RGB(0, 255, 0)},
    {kOptions, "Cam_RGBDirTriangle", &COpzioni::m_crCam_RGBDirTriangle, RGB(0, 255, 0)},
    {kOptions, "Cam_RGBBridge", &COpzioni::m_crCam_RGBBridge, RGB(255, 255, 0)},
    {kOptions, "Cam_RGBSelBridge", &COpzioni::m_crCam_RGBSelBridge, RGB(255, 0, 0)},
    {kOptions, "Cam_ShowWorkingToolpath_Type", &COpzioni::m_iCam_ShowWorkingToolpath_Type, 2},
    {kOptions, "Cam_ShowRapidMoves_Type", &COpzioni::m_iCam_ShowRapidMoves_Type, 1},
    {kOptions, "Cam_ShowPlunge_Type", &COpzioni::m_iCam_ShowPlunge_Type, 1},
    {kOptions, "Cam_ShowPoints_Type", &COpzioni::m_iCam_ShowPoints_Type, 1},
    {kOptions, "Cam_ApplyThickness_Type", &COpzioni::m_iCam_ApplyThickness_Type, 1},
    {kOptions, "CAM_DOTTED_RAPID_MOVES", &COpzioni::m_bCAM_DOTTED_RAPID_MOVES, 1},
    {kOptions, "CAM_SHOW_ELEMENTS_NUMBER", &COpzioni::m_bCAM_SHOW_ELEMENTS_NUMBER, 0},
    {kOptions, "Cam_RGBWorkingToolpath", &COpzioni::m_crCam_RGBWorkingToolpath, RGB(0, 128, 0)},
    {kOptions, "Cam_RGBWorkingToolpathSel", &COpzioni::m_crCam_RGBWorkingToolpathSel, RGB(255, 0, 0)},
    {kOptions, "Cam_RGBRapidMoves", &COpzioni::m_crCam_RGBRapidMoves, RGB(0, 255, 255)},
    {kOptions, "Cam_RGBRapidMovesSel", &COpzioni::m_crCam_RGBRapidMovesSel, RGB(0, 0, 255)},
    {kOptions, "Cam_RGBPlunges", &COpzioni::m_crCam_RGBPlunges, RGB(164, 255, 164)},
    {kOptions, "Cam_RGBPlungesSel", &COpzioni::m_crCam_RGBPlungesSel, RGB(255, 128, 0)},
    {kOptions, "TollCamMM", &COpzioni::m_dTollCamMM, 0.05},
    {kOptions, "TollCamInches", &COpzioni::m_dTollCamInches, 0.002},
    {kWing, "AreaMinimaDopoClipMMQ", &COpzioni::m_dAreaMinimaDopoClipMMQ, 0.0, nullptr, true},
    {kWing, "AreaMinimaAlleggAutoMMQ", &COpzioni::m_dAreaMinimaAlleggAutoMMQ, 0.0, nullptr, true},
    {kWing, "AreaMinimaSingoloAlleggAutoMMQ", &COpzioni::m_dAreaMinimaSingoloAlleggAutoMMQ, 0.0, nullptr,
     true},
    {kWing, "AreaMinimaAlleggPerApplicareSparMMQ", &COpzioni::m_dAreaMinimaAlleggPerApplicareSparMMQ, 0.0,
     nullptr, true},
};

// Joins several lambdas into one object whose call operators overload each other. Pointers to
// members of different types do not convert into one another, so std::visit reaches exactly the
// lambda for the row's type, and an alternative without a lambda does not compile.
template <class... F> struct Overloaded : F...
{
    using F::operator()...;
};
// Needed by compilers without aggregate deduction of class template arguments (clang 14).
template <class... F> Overloaded(F...) -> Overloaded<F...>;

// Older files keep the count under "Num_PolarSnapAltriAngoli"; it is taken once and the
// old key is marked with INT_MAX so that the count then comes from the V2 key.
void LoadPolarAngles(CIniFile& ini, CVertexList& angles)
{
    // AddVertex appends, so without this a second Load on the same record would double the angles.
    angles.RemoveAll();
    // A missing key gives 0, which is not the marker, so a new INI also gets the marker written on
    // its first Load.
    int count = ini.GetInt(kOptions, "Num_PolarSnapAltriAngoli", 0);
    // The marker must be swapped for the real count before the loop, which would otherwise run
    // 2147483647 times.
    if (count == INT_MAX)
        count = ini.GetInt(kOptions, "Num_PolarSnapAltriAngoliV2", 0);
    else
        ini.WriteInt(kOptions, "Num_PolarSnapAltriAngoli", INT_MAX);
    // With a count of 3 the keys #0, #1 and #2 are read. A missing one still adds a vertex, with
    // angle 0, and a count of zero or less adds none.
    for (int i = 0; i < count; ++i)
        angles.AddVertex(ini.GetDouble(kOptions, FormatString("PolarSnapAltriAngoli#%i", i), 0.0), 0.0, 1);
}

// Stores only the x of each vertex; LoadPolarAngles puts back y 0 and flag 1 by itself.
bool SavePolarAngles(CIniFile& ini, const CVertexList& angles)
{
    // The marker too: without it a file saved before its first Load would read its count
    // from the old key, find none and lose the angles.
    bool ok = ini.WriteInt(kOptions, "Num_PolarSnapAltriAngoli", INT_MAX) &&
              ini.WriteInt(kOptions, "Num_PolarSnapAltriAngoliV2", static_cast<int>(angles.GetSize()));
    // Keys of a longer, earlier list are not removed: going from 5 angles to 3 leaves #3 and #4 in
    // place, and the count of 3 keeps Load from reading them. The test of ok ends the loop at the
    // first failed write.
    for (INT_PTR i = 0; ok && i < angles.GetSize(); ++i)
        ok = ini.WriteDouble(kOptions, FormatString("PolarSnapAltriAngoli#%i", static_cast<int>(i)),
                             angles[i]->x) != 0;
    return ok;
}
} // namespace

// Fills the record in place, row by row, so values held before are replaced even where the key is
// missing, except in rows marked currentDefault.
void COpzioni::Load()
{
    CIniFile ini;
    // For a row marked currentDefault the member itself is the fallback: without its key
    // m_dAreaMinimaDopoClipMMQ stays 25.0 on a new record, and the 0.0 in the table is not used.
    // GridSizeX without a key becomes 10.0 even if the record held 5.0.
    for (const Field& f : kFields)
    {
        std::visit(
            Overloaded{
                [&](double COpzioni::*m)
                { this->*m = ini.GetDouble(f.section, f.key, f.currentDefault ? this->*m : f.loadDefault); },
                [&](int COpzioni::*m)
                { this->*m = ini.GetInt(f.section, f.key, static_cast<int>(f.loadDefault)); },
                [&](COLORREF COpzioni::*m) {
                    // The colour is kept as a signed integer, so RGB(255, 255, 0) stands in the
                    // file as 65535. The casts here and in Save undo each other.
                    this->*m =
                        static_cast<COLORREF>(ini.GetInt(f.section, f.key, static_cast<int>(f.loadDefault)));
                },
                [&](CString COpzioni::*m) { this->*m = ini.GetString(f.section, f.key, f.textDefault); },
                [&](CVertexList COpzioni::*m) { LoadPolarAngles(ini, this->*m); },
            },
            f.member);
    }
    // Backups and packed saves of drawings start off in every run.
    m_bCAD_BACKUP = 0;
    // Both resets have to follow the loop, since the rows of these two members have just been
    // filled from the file. Save still writes whatever they hold at that time.
    m_bZIPPA_CAD_FILE = 0;
}

// Leaves the record unchanged. A false result has already been shown to the user, so the caller
// need not show it again.
bool COpzioni::Save() const
{
    CIniFile ini;
    // Every key in one save of the file.
    CProfileWriteBatch batch;
    // Stays true only while every write so far has succeeded, and decides below whether the batch
    // is committed.
    bool ok = true;
    for (const Field& f : kFields)
    {
        // std::visit needs the same return type from every lambda, hence the comparisons with 0
        // that turn the results of the writes into bool like that of SavePolarAngles.
        ok = std::visit(
            Overloaded{
                [&](double COpzioni::*m) { return ini.WriteDouble(f.section, f.key, this->*m) != 0; },
                [&](int COpzioni::*m) { return ini.WriteInt(f.section, f.key, this->*m) != 0; },
                [&](COLORREF COpzioni::*m)
                { return ini.WriteInt(f.section, f.key, static_cast<int>(this->*m)) != 0; },
                [&](CString COpzioni::*m) { return ini.WriteString(f.section, f.key, this->*m) != 0; },
                [&](CVertexList COpzioni::*m) { return SavePolarAngles(ini, this->*m); },
            },
            f.member);
        // Leaving at once keeps later writes from replacing the errno of the one that failed.
        if (!ok)
            break;
    }
    // Reached with true only after the whole table went through, so a partly written set is not
    // committed. A failed Commit takes the same error path as a failed write.
    if (ok)
        ok = batch.Commit();
    if (!ok)
    {
        // Said once, with the cause of the first failed write (a full disk, no rights).
        int err = errno;
        // Built from the saved copy, because errno may change in any call made from here on. The
        // code serves twice, mapped to a general cause and as the system error itself.
        CFileException e(CFileException::CauseFromErrno(err), err, ini.GetFileName());
        ReportFileException(ini.GetFileName(), &e);
    }
    return ok;
}
