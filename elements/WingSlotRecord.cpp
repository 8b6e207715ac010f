// The stored fields of the wing and rudder slots, their work files and the copy.
#include "core/Globals.h"
#include "core/IniFile.h"
#include "elements/QuellixFigures.h"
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
    // One stored switch sets both kinds of former. A key that is absent counts as 1, so a slot
    // without these keys applies to the parts listed here.
    const int formers = ini.GetInt(section, "APPLY_TO_FORMERS", 1);
    e->APPLY_TO_FORMERS = formers;
    e->APPLY_TO_ANGLED_FORMERS = formers;
    e->APPLY_TO_LATERAL_SIDES = ini.GetInt(section, "APPLY_TO_LATERAL_SIDES", 1);
    e->APPLY_TO_SHAPED_SPARS = ini.GetInt(section, "APPLY_TO_SHAPED_SPARS", 1);
    e->APPLY_TO_DECKS = ini.GetInt(section, "APPLY_TO_DECKS", 1);
    e->APPLY_TO_BOXES = ini.GetInt(section, "APPLY_TO_BOXES", 1);
}

// The format takes the folder as %s and the number as %i. The folder is joined directly to the
// file name, so it must bring its own trailing separator.
CString WorkFile(const CProgetto& project, bool inWorkFolder, const char* format, int number)
{
    return FormatString(format, CWingSlotBase::GetProjectFolder(project, inWorkFolder).GetString(), number);
}

// A folder of that name does not count as the file. The path's bytes are read as UTF-8.
BOOL Exists(const CString& path)
{
    return QFileInfo(QString::fromUtf8(path.GetString())).isFile() ? TRUE : FALSE;
}
} // namespace

// The orientation is set once here and CopyFrom leaves it alone. It picks the section names, the
// work file names and the way the solids are cut and drawn.
CWingSlotBase::CWingSlotBase(bool vertical) : m_vertical(vertical) {}

// Sections are numbered by the index passed in, while the work files are numbered by Id; the two
// need not agree.
CString CWingSlotBase::GetSectionName(int index) const
{
    return FormatString(m_vertical ? "WingSlotVert_#%i" : "WingSlot_#%i", index);
}

// Each key read here has a default, so a missing section still gives a usable record. The keys and
// their spelling must match SaveIni, or a stored value falls back to its default on the next load.
void CWingSlotBase::LoadIni(CIniFile& ini, int index)
{
    const CString s = GetSectionName(index);
    using inilists::SaneDouble;
    // The Id becomes part of the work file names, so two slots of one kind with the same Id would
    // share their files.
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
    LoadQuellixFigures(ini, s, *this);
    NomeProgettoSelezionatoQuellix = ini.GetString(s, "NomeProgettoSelezionatoQuellix", "");
    PathProgettoSelezionatoQuellix = ini.GetString(s, "PathProgettoSelezionatoQuellix", "");
    LoadAirfoilPoints(ini, s, "XYProfilo", kMaxAirfoilPoints, &XYProfilo);
    Elementi.LoadIni(ini, s);
    // The section methods walk the elements, so a slot without any would cut nothing. A wing slot
    // therefore gets one external surface carrying the older switches; a rudder slot stays without
    // elements.
    if (Elementi.GetSize() == 0 && !m_vertical)
    {
        CElementoQuellix* e = Elementi.AddNew();
        e->TipoElemento = CElementoQuellix::kExternalSurface;
        e->Nome = "External surface";
        ApplyOlderKeys(ini, s, e);
    }
    // Geometry computed from the previous fields no longer fits the ones just read. With
    // m_computed at 0 the section and view methods add nothing until the slot is computed again.
    ClearComputed();
}

// Only the input fields and the elements are written. The computed outlines, regions and solids
// are left out, which is why LoadIni ends with an uncomputed slot.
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
    SaveQuellixFigures(ini, s, *this);
    ini.WriteString(s, "NomeProgettoSelezionatoQuellix", NomeProgettoSelezionatoQuellix);
    ini.WriteString(s, "PathProgettoSelezionatoQuellix", PathProgettoSelezionatoQuellix);
    XYProfilo.SaveProfile(&ini, s, "XYProfilo");
    Elementi.SaveIni(ini, s);
}

// The computed geometry travels together with m_computed, so a copy of a computed slot can be cut
// and drawn at once. A new field has to be added here as well as in LoadIni and SaveIni. The Id is
// copied too: source and copy name the same work files as long as both keep it.
void CWingSlotBase::CopyFrom(const CWingSlotBase& other)
{
    // Copying a slot onto itself would empty Curves below before reading from it.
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
    CopyQuellixFigures(*this, other);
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

// The flag and the geometry are cleared together, since the other methods take a nonzero flag as
// proof that the regions are filled. The input fields, XYProfilo among them, stay.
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

// The work folder is one global path, so the project matters only for the archive folder.
CString CWingSlotBase::GetProjectFolder(const CProgetto& project, bool inWorkFolder)
{
    return inWorkFolder ? g_strProjectWorkFolder
                        : MakeProjectFolderPath(project.ArchiveFolder, project.ProjectName);
}

// Id 3 gives "3Dv3_ws3.qsx" for a wing slot and "3Dv3_wsv3.qsx" for a rudder slot, so equal ids in
// the two lists do not collide. Unnumbered puts 0 in place of the Id.
CString CWingSlotBase::GetSceneFileName(const CProgetto& project, bool inWorkFolder, bool unnumbered) const
{
    return WorkFile(project, inWorkFolder, m_vertical ? "%s3Dv3_wsv%i.qsx" : "%s3Dv3_ws%i.qsx",
                    unnumbered ? 0 : Id);
}

// The numbering follows GetSceneFileName: the slot's Id, or 0 when unnumbered.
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

// The three checks build the path with the matching name method, so they look exactly where that
// method points for the same arguments.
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
