#pragma once
// CQuellixWingRecord: what the fairing and slot dialogs take over from a project folder of
// the wing program: the root data of its first panel, the edge directions and the root and
// tip airfoils, the root airfoil also written as a ".dat" file. Headless; the selection
// dialog fills the name, edition and folder.
#include "elements/Profilo.h"
#include "platform/afx/String.h"

// The editions in the order they are offered; each is a folder of the documents folder.
inline constexpr const char* kQuellixEditions[5] = {"QuellixBasic", "Quellix", "QuellixMill", "QuellixWire",
                                                    "QuellixCast"};
// documents + edition + "/Projects/"; empty without a documents folder.
CString GetQuellixEditionRoot(const CString& documentsFolder, const CString& edition);
// The folder holds "3Dv3.qsx", "Root.pol" and "Pan0.stl" and its "Settings.ini" a non-zero
// "DatiHollamOK" of "HollamExchange".
BOOL IsQuellixFullDataProject(const CString& projectFolder);

class CQuellixWingRecord
{
public:
    // A ".cur" file read at most: one entity, far below this.
    static constexpr unsigned kMaxCurveFileBytes = 1u << 20;

    // Zeros, flags off, strings empty.
    void Clear() { *this = CQuellixWingRecord(); }
    // The wing data of the folder (ending with '/'); the ".dat" goes to tempFolder + "File.dat".
    // FALSE, the record unchanged, without "Settings.ini" or when it cannot be read.
    BOOL ReadQuellixProject(const CString& projectFolder, const CString& tempFolder);
    // The direction at the end (leading edge) or the start (trailing edge) of the single
    // entity of a ".cur" file, 0 when it cannot be read.
    static double ReadEdgeAngle(const CString& path, bool leadingEdge);

    CString m_strProjectName;
    CString m_strEdition;
    CString m_strProjectFolder;
    int m_bFullData = 0;
    CString m_strAirfoilFile;
    CString m_strAirfoilName;
    int m_bFlatPlateWing = 0;
    int m_bHasAirfoils = 0;
    double m_dRootChordMM = 0.0;
    double m_dWashoutStart = 0.0;
    double m_dDihedral = 0.0;
    double m_dLeadingEdgeAngle = 0.0;
    double m_dTrailingEdgeAngle = 0.0;
    double m_dHalfWingGapMM = 0.0;
    double m_dWingTipThicknessMM = 0.0;
    double m_d3DZCorrection = 0.0;
    int m_bApplyRootVert = 0;
    double m_dRootVertAngle = 0.0;
    int m_bApplyRootHoriz = 0;
    double m_dRootHorizAngle = 0.0;
    // "TipoFormatoFile": 0 airfoils in the settings, 1 in ".pro" files.
    int m_nFileFormat = 0;
    CProfilo m_RootAirfoil;
    CProfilo m_TipAirfoil;
};
