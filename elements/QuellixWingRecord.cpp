/*
 * Turns a project folder of the wing program into a wing record. The settings file supplies the
 * figures, two curve files the edge directions, and the airfoils come from a generated plate,
 * separate profile files or the settings themselves. The root airfoil is then written out for the
 * caller. Folder arguments are joined to file names directly, so they must end with a slash, as
 * the path from GetQuellixEditionRoot does.
 */
#include "elements/QuellixWingRecord.h"

#include "core/IniFile.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectRecord.h"
#include "platform/afx/File.h"
#include "project/IniLists.h"

#include <QFileInfo>

#include <cmath>
#include <numbers>

namespace
{
constexpr const char* kGen = "Gen";
constexpr const char* kPanel = "Pannello_#0";
constexpr const char* kExchange = "HollamExchange";

bool IsFile(const CString& path)
{
    return QFileInfo(QString::fromUtf8(path.GetString())).isFile();
}

// The blunt plate both sides of a flat wing without airfoils get: half-thickness h in
// percent of the chord.
void MakePlate(CProfilo& p, double h)
{
    // The upper side runs front to back at h and drops to the chord line; the lower side starts
    // there and returns at -h. The two sides therefore meet at (100, 0).
    p.XYSup.RemoveAll();
    p.XYInf.RemoveAll();
    p.XYSup.AddVertex(0.0, h, 1);
    p.XYSup.AddVertex(100.0, h, 1);
    p.XYSup.AddVertex(100.0, 0.0, 1);
    p.XYInf.AddVertex(100.0, 0.0, 1);
    p.XYInf.AddVertex(100.0, -h, 1);
    p.XYInf.AddVertex(0.0, -h, 1);
}
} // namespace

CString GetQuellixEditionRoot(const CString& documentsFolder, const CString& edition)
{
    if (documentsFolder.IsEmpty())
        return "";
    CString root = documentsFolder;
    // "/docs" and "/docs/" give the same root.
    if (root.Right(1) != "/")
        root += "/";
    return root + edition + "/Projects/";
}

BOOL IsQuellixFullDataProject(const CString& projectFolder)
{
    // The settings are parsed last, after the plain file checks have passed.
    for (const char* name : {"3Dv3.qsx", "Root.pol", "Pan0.stl"})
        if (!IsFile(projectFolder + name))
            return FALSE;
    const CString settings = projectFolder + "Settings.ini";
    if (!IsFile(settings))
        return FALSE;
    CIniFile ini(settings, 1);
    if (!ini.Load())
        return FALSE;
    return ini.GetInt(kExchange, "DatiHollamOK", 0) != 0 ? TRUE : FALSE;
}

double CQuellixWingRecord::ReadEdgeAngle(const CString& path, bool leadingEdge)
{
    CFile file;
    if (!IsFile(path) || !file.Open(path, CFile::modeRead | CFile::typeBinary))
        return 0.0;
    CCadObject entity;
    try
    {
        // The length is tested before the parser runs, so a file above 1048576 bytes is given up
        // unread.
        if (file.GetLength() > kMaxCurveFileBytes || !entity.Read(&file, nullptr, FALSE))
            return 0.0;
    }
    catch (const CFileException&)
    {
        return 0.0;
    }
    catch (const CCadRecordError&)
    {
        return 0.0;
    }
    double angle = 0.0;
    if (!entity.GetEndAngle(leadingEdge ? 1 : 0, &angle) || !std::isfinite(angle))
        return 0.0;
    // The curve's end direction is turned by half a turn, in radians: 3.20 becomes about 0.06. A
    // leading edge ending at exactly pi thus gives 0, the same value as an unreadable file.
    return leadingEdge ? angle - std::numbers::pi : angle;
}

BOOL CQuellixWingRecord::ReadQuellixProject(const CString& projectFolder, const CString& tempFolder)
{
    const CString settings = projectFolder + "Settings.ini";
    if (!IsFile(settings))
        return FALSE;
    CIniFile ini(settings, 1);
    if (!ini.Load())
        return FALSE;
    auto number = [&ini](const char* section, const char* key, double fallback)
    { return inilists::SaneDouble(ini, section, key, fallback); };
    // Both FALSE returns lie above this line; from here on the record is being overwritten.
    m_nFileFormat = ini.GetInt(kGen, "TipoFormatoFile", 0);
    m_bFlatPlateWing = ini.GetInt(kGen, "ALA_A_TAVOLETTA", 0);
    m_bHasAirfoils = ini.GetInt(kGen, "HA_PROFILI", 0);
    m_dRootChordMM = number(kGen, "CordaRootMM", 250.0);
    // The sign is turned on the way in: a stored 2 becomes -2.
    m_dWashoutStart = -number(kPanel, "WashoutAngoloInizio", 0.0);
    m_dDihedral = number(kPanel, "DiedroAngolo", 0.0);
    m_dHalfWingGapMM = number(kGen, "DistanzaFraSemialiMM", 0.0);
    m_dWingTipThicknessMM = number("WingtipRibs", "ThicknessWingTipMM", 0.0);
    m_d3DZCorrection = number(kExchange, "3DZCorrection", 0.0);
    m_bApplyRootVert = ini.GetInt(kExchange, "ApplyRootVert", 0);
    m_dRootVertAngle = number(kExchange, "RootVertAngle", 0.0);
    m_bApplyRootHoriz = ini.GetInt(kExchange, "ApplyRootHoriz", 0);
    m_dRootHorizAngle = number(kExchange, "RootHorizAngle", 0.0);

    m_dLeadingEdgeAngle = ReadEdgeAngle(projectFolder + "CurvaLE_0.cur", true);
    m_dTrailingEdgeAngle = ReadEdgeAngle(projectFolder + "CurvaTE_0.cur", false);

    // Both airfoils start afresh, because the branch for profile files may read nothing and would
    // otherwise keep those of an earlier project.
    m_RootAirfoil = CProfilo();
    m_TipAirfoil = CProfilo();
    if (m_bFlatPlateWing && !m_bHasAirfoils)
    {
        // A chord of no length would divide by zero: the plate then has no thickness.
        const double h = m_dRootChordMM > 0.0 ? m_dWingTipThicknessMM / m_dRootChordMM * 50.0 : 0.0;
        // The factor 50 is 100 percent halved: a 5 mm tip on a 250 mm chord gives h = 1, a plate 2
        // percent thick.
        MakePlate(m_RootAirfoil, h);
        MakePlate(m_TipAirfoil, h);
    }
    else if (m_nFileFormat == 1)
    {
        CString root;
        // Without a root path neither file is read and both airfoils stay empty.
        if (CProfilo::MakeRootProFilePath(projectFolder, kPanel, &root))
        {
            m_RootAirfoil.ReadProFile(root, FALSE, FALSE);
            m_TipAirfoil.ReadProFile(projectFolder + kPanel + "_ProfiloFine.pro", FALSE, FALSE);
        }
    }
    else
    {
        m_RootAirfoil.LoadIni(ini, CString(kPanel) + "_ProfiloInizio");
        m_TipAirfoil.LoadIni(ini, CString(kPanel) + "_ProfiloFine");
    }
    // Runs for all three airfoil sources, so the file and the name follow whatever the root
    // airfoil now holds.
    m_strAirfoilFile = tempFolder + "File.dat";
    m_strAirfoilName = m_RootAirfoil.Nome;
    m_RootAirfoil.WriteDatFile(m_strAirfoilFile);
    return TRUE;
}
