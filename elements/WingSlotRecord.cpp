// The stored fields of the wing and rudder slots, their work files and the copy.
#include "core/Globals.h"
#include "core/IniFile.h"
#include "elements/WingSlotBase.h"
#include "project/IniLists.h"
#include "project/Progetto.h"
#include "project/ProjectFolder.h"

#include <QFileInfo>

#include <algorithm>

namespace
{
// The old single apply switches of a slot stored before the element list.
void ApplyOlderKeys(CIniFile& ini, const CString& section, CElementoQuellix* e)
{
    const int formers = ini.GetInt(section, "APPLY_TO_FORMERS", 1);
    e->APPLY_TO_FORMERS = formers;
    e->APPLY_TO_ANGLED_FORMERS = formers;
    e->APPLY_TO_LATERAL_SIDES = ini.GetInt(section, "APPLY_TO_LATERAL_SIDES", 1);
    e->APPLY_TO_SHAPED_SPARS = ini.GetInt(section, "APPLY_TO_SHAPED_SPARS", 1);
    e->APPLY_TO_DECKS = ini.GetInt(section, "APPLY_TO_DECKS", 1);
    e->APPLY_TO_BOXES = ini.GetInt(section, "APPLY_TO_BOXES", 1);
}

// The airfoil points, a stored count never trusted beyond the keys present.
void LoadPoints(CIniFile& ini, const CString& section, const CString& key, CVertexList* out)
{
    out->RemoveAll();
    const int n =
        std::min(inilists::BoundedCount(ini, section, key + "_NumItems"), CWingSlotBase::kMaxAirfoilPoints);
    for (int i = 0; i < n; ++i)
    {
        const CString item = FormatString("%s_#%i", key.GetString(), i);
        out->AddVertex(inilists::SaneDouble(ini, section, item + "_x", 0.0),
                       inilists::SaneDouble(ini, section, item + "_y", 0.0), 1);
    }
}

CString WorkFile(const CProgetto& project, bool inWorkFolder, const char* format, int number)
{
    return FormatString(format, CWingSlotBase::GetProjectFolder(project, inWorkFolder).GetString(), number);
}

BOOL Exists(const CString& path)
{
    return QFileInfo(QString::fromUtf8(path.GetString())).isFile() ? TRUE : FALSE;
}
} // namespace

CWingSlotBase::CWingSlotBase(bool vertical) : m_vertical(vertical) {}

CString CWingSlotBase::GetSectionName(int index) const
{
    return FormatString(m_vertical ? "WingSlotVert_#%i" : "WingSlot_#%i", index);
}

void CWingSlotBase::LoadIni(CIniFile& ini, int index)
{
    const CString s = GetSectionName(index);
    using inilists::SaneDouble;
    Id = ini.GetInt(s, "Id", 0);
    Nome = ini.GetString(s, "Nome", "");
    TipoProfilo = ini.GetInt(s, "TipoProfilo", kRect);
    SpessRettMM = SaneDouble(ini, s, "SpessRettMM", 8.0);
    NomeProfilo = ini.GetString(s, "NomeProfilo", "");
    CordaMM = SaneDouble(ini, s, "CordaMM", 200.0);
    PosNasoMM.x = SaneDouble(ini, s, "PosNasoMMx", 200.0);
    PosNasoMM.y = SaneDouble(ini, s, "PosNasoMMy", 0.0);
    // The wing slot's height defaults to the value just read for y (as older files had it).
    PosNasoMM.z = SaneDouble(ini, s, "PosNasoMMz", m_vertical ? 0.0 : PosNasoMM.y);
    AngoloIncidenza = SaneDouble(ini, s, "AngoloIncidenza", 0.0);
    DiameterMM = SaneDouble(ini, s, "DiameterMM", 15.0);
    SMOOTH = ini.GetInt(s, "SMOOTH", 1);
    ModoApplyWingTo3D = ini.GetInt(s, "ModoApplyWingTo3D", 1);
    CordaQuellixMM = SaneDouble(ini, s, "CordaQuellixMM", 200.0);
    AngoloIncidenzaQuellix = SaneDouble(ini, s, "AngoloIncidenzaQuellix", 0.0);
    AngoloDiedroQuellix = SaneDouble(ini, s, "AngoloDiedroQuellix", 0.0);
    AngoloSweeptBackLEQuellix = SaneDouble(ini, s, "AngoloSweeptBackLEQuellix", 0.0);
    AngoloSweeptBackTEQuellix = SaneDouble(ini, s, "AngoloSweeptBackTEQuellix", 0.0);
    DistanzaFraSemialiQuellixMM = SaneDouble(ini, s, "DistanzaFraSemialiQuellixMM", 0.0);
    ALA_A_TAVOLETTAQuellix = ini.GetInt(s, "ALA_A_TAVOLETTAQuellix", 0);
    HA_PROFILIQuellix = ini.GetInt(s, "HA_PROFILIQuellix", 0);
    ThicknessWingTipMMQuellixMM = SaneDouble(ini, s, "ThicknessWingTipMMQuellixMM", 5.0);
    Z3DCorrectionMMQuellixMM = SaneDouble(ini, s, "3DZCorrectionMMQuellixMM", 0.0);
    NomeProgettoSelezionatoQuellix = ini.GetString(s, "NomeProgettoSelezionatoQuellix", "");
    PathProgettoSelezionatoQuellix = ini.GetString(s, "PathProgettoSelezionatoQuellix", "");
    LoadPoints(ini, s, "XYProfilo", &XYProfilo);
    Elementi.LoadIni(ini, s);
    if (Elementi.GetSize() == 0 && !m_vertical)
    {
        CElementoQuellix* e = Elementi.AddNew();
        e->TipoElemento = CElementoQuellix::kExternalSurface;
        e->Nome = "External surface";
        ApplyOlderKeys(ini, s, e);
    }
    ClearComputed();
}

void CWingSlotBase::SaveIni(CIniFile& ini, int index) const
{
    const CString s = GetSectionName(index);
    ini.WriteInt(s, "Id", Id);
    ini.WriteString(s, "Nome", Nome);
    ini.WriteInt(s, "TipoProfilo", TipoProfilo);
    ini.WriteDouble(s, "SpessRettMM", SpessRettMM);
    ini.WriteString(s, "NomeProfilo", NomeProfilo);
    ini.WriteDouble(s, "CordaMM", CordaMM);
    ini.WriteDouble(s, "PosNasoMMx", PosNasoMM.x);
    ini.WriteDouble(s, "PosNasoMMy", PosNasoMM.y);
    ini.WriteDouble(s, "PosNasoMMz", PosNasoMM.z);
    ini.WriteDouble(s, "AngoloIncidenza", AngoloIncidenza);
    ini.WriteDouble(s, "DiameterMM", DiameterMM);
    ini.WriteInt(s, "SMOOTH", SMOOTH);
    ini.WriteInt(s, "ModoApplyWingTo3D", ModoApplyWingTo3D);
    ini.WriteDouble(s, "CordaQuellixMM", CordaQuellixMM);
    ini.WriteDouble(s, "AngoloIncidenzaQuellix", AngoloIncidenzaQuellix);
    ini.WriteDouble(s, "AngoloDiedroQuellix", AngoloDiedroQuellix);
    ini.WriteDouble(s, "AngoloSweeptBackLEQuellix", AngoloSweeptBackLEQuellix);
    ini.WriteDouble(s, "AngoloSweeptBackTEQuellix", AngoloSweeptBackTEQuellix);
    ini.WriteDouble(s, "DistanzaFraSemialiQuellixMM", DistanzaFraSemialiQuellixMM);
    ini.WriteInt(s, "ALA_A_TAVOLETTAQuellix", ALA_A_TAVOLETTAQuellix);
    ini.WriteInt(s, "HA_PROFILIQuellix", HA_PROFILIQuellix);
    ini.WriteDouble(s, "ThicknessWingTipMMQuellixMM", ThicknessWingTipMMQuellixMM);
    ini.WriteDouble(s, "3DZCorrectionMMQuellixMM", Z3DCorrectionMMQuellixMM);
    ini.WriteString(s, "NomeProgettoSelezionatoQuellix", NomeProgettoSelezionatoQuellix);
    ini.WriteString(s, "PathProgettoSelezionatoQuellix", PathProgettoSelezionatoQuellix);
    XYProfilo.SaveProfile(&ini, s, "XYProfilo");
    Elementi.SaveIni(ini, s);
}

void CWingSlotBase::CopyFrom(const CWingSlotBase& other)
{
    if (&other == this)
        return;
    Id = other.Id;
    Nome = other.Nome;
    TipoProfilo = other.TipoProfilo;
    SpessRettMM = other.SpessRettMM;
    NomeProfilo = other.NomeProfilo;
    CordaMM = other.CordaMM;
    PosNasoMM = other.PosNasoMM;
    AngoloIncidenza = other.AngoloIncidenza;
    DiameterMM = other.DiameterMM;
    SMOOTH = other.SMOOTH;
    ModoApplyWingTo3D = other.ModoApplyWingTo3D;
    CordaQuellixMM = other.CordaQuellixMM;
    AngoloIncidenzaQuellix = other.AngoloIncidenzaQuellix;
    AngoloDiedroQuellix = other.AngoloDiedroQuellix;
    AngoloSweeptBackLEQuellix = other.AngoloSweeptBackLEQuellix;
    AngoloSweeptBackTEQuellix = other.AngoloSweeptBackTEQuellix;
    DistanzaFraSemialiQuellixMM = other.DistanzaFraSemialiQuellixMM;
    ALA_A_TAVOLETTAQuellix = other.ALA_A_TAVOLETTAQuellix;
    HA_PROFILIQuellix = other.HA_PROFILIQuellix;
    ThicknessWingTipMMQuellixMM = other.ThicknessWingTipMMQuellixMM;
    Z3DCorrectionMMQuellixMM = other.Z3DCorrectionMMQuellixMM;
    NomeProgettoSelezionatoQuellix = other.NomeProgettoSelezionatoQuellix;
    PathProgettoSelezionatoQuellix = other.PathProgettoSelezionatoQuellix;
    XYProfilo.Copy(other.XYProfilo);
    Elementi.CopyFrom(other.Elementi);
    m_computed = other.m_computed;
    OutlinePoints.Copy(other.OutlinePoints);
    Outline.Copy(other.Outline);
    SlotRegion.Copy(other.SlotRegion);
    LinkedSectionRegion.Copy(other.LinkedSectionRegion);
    PlanformOutline.Copy(other.PlanformOutline);
    Curves.DeleteContents();
    Curves.Copy(other.Curves);
    Solids.solids.Copy(other.Solids.solids);
    Project = other.Project;
}

void CWingSlotBase::ClearComputed()
{
    m_computed = 0;
    OutlinePoints.RemoveAll();
    Outline.Clear(FALSE, FALSE);
    SlotRegion.Clear(FALSE, FALSE);
    LinkedSectionRegion.Clear(FALSE, FALSE);
    PlanformOutline.Clear(FALSE, FALSE);
    Curves.DeleteContents();
    Solids.solids.RemoveAll();
}

CString CWingSlotBase::GetProjectFolder(const CProgetto& project, bool inWorkFolder)
{
    return inWorkFolder ? g_strProjectWorkFolder
                        : MakeProjectFolderPath(project.ArchiveFolder, project.ProjectName);
}

CString CWingSlotBase::GetSceneFileName(const CProgetto& project, bool inWorkFolder, bool unnumbered) const
{
    return WorkFile(project, inWorkFolder, m_vertical ? "%s3Dv3_wsv%i.qsx" : "%s3Dv3_ws%i.qsx",
                    unnumbered ? 0 : Id);
}

CString CWingSlotBase::GetRootFileName(const CProgetto& project, bool inWorkFolder, bool unnumbered) const
{
    return WorkFile(project, inWorkFolder, m_vertical ? "%sRoot_wsv%i.pol" : "%sRoot_ws%i.pol",
                    unnumbered ? 0 : Id);
}

CString CWingSlotBase::GetPanelStlFileName(const CProgetto& project, bool inWorkFolder, bool unnumbered) const
{
    return WorkFile(project, inWorkFolder, m_vertical ? "%sPan0_wsv%i.stl" : "%sPan0_ws%i.stl",
                    unnumbered ? 0 : Id);
}

BOOL CWingSlotBase::HasSceneFile(const CProgetto& project, bool inWorkFolder, bool unnumbered) const
{
    return Exists(GetSceneFileName(project, inWorkFolder, unnumbered));
}

BOOL CWingSlotBase::HasRootFile(const CProgetto& project, bool inWorkFolder, bool unnumbered) const
{
    return Exists(GetRootFileName(project, inWorkFolder, unnumbered));
}

BOOL CWingSlotBase::HasPanelStlFile(const CProgetto& project, bool inWorkFolder, bool unnumbered) const
{
    return Exists(GetPanelStlFileName(project, inWorkFolder, unnumbered));
}
