// The stored fields of the wing and rudder fairings, their work files and the copy.
#include "core/Globals.h"
#include "core/IniFile.h"
#include "elements/QuellixFigures.h"
#include "elements/WingFairingBase.h"
#include "elements/WingSlotBase.h"
#include "platform/ui/StringTable.h"
#include "project/IniLists.h"
#include "project/Progetto.h"

#include <QFileInfo>

#include <algorithm>

namespace
{
constexpr UINT kIdsOlderExternalSurface = 64891;

// The format takes the folder first and the number second. The formats used here put nothing
// between folder and file name, so the folder text must end with its own separator.
CString WorkFile(const CProgetto& project, const char* format, int number)
{
    return FormatString(
        format, CWingSlotBase::GetProjectFolder(project, project.UseWorkFolder != 0).GetString(), number);
}

// A directory of the same name does not count as the file. The path is taken as UTF-8.
BOOL Exists(const CString& path)
{
    return QFileInfo(QString::fromUtf8(path.GetString())).isFile() ? TRUE : FALSE;
}

void CopyPoints(CPointList3D* to, const CPointList3D& from)
{
    to->Copy(from);
}

// The target is emptied first, so its old curves cannot mix with the copied ones. Both arguments
// must be different containers, otherwise the source would be gone before it is read.
void CopyCurves(CGVKCurves* to, const CGVKCurves& from)
{
    to->DeleteContents();
    to->Copy(from);
}
} // namespace

// The kind chosen here steers section names, work file names, which keys are stored and which
// views are drawn.
CWingFairingBase::CWingFairingBase(bool vertical) : m_vertical(vertical) {}

// The section follows the position in the list, not the Id: a rudder fairing at index 0 is stored
// under "WingFairingVert_#0" even when its Id is 7.
CString CWingFairingBase::GetSectionName(int index) const
{
    return FormatString(m_vertical ? "WingFairingVert_#%i" : "WingFairing_#%i", index);
}

// The last argument of each read is the value for a key that is not there, so a file that lacks a
// field still gives a complete record. Key names must stay the same as in SaveIni, or a stored
// value silently falls back to its default.
void CWingFairingBase::LoadIni(CIniFile& ini, int index)
{
    const CString s = GetSectionName(index);
    using inilists::SaneDouble;
    // The default 0 is the value for which the list hands out a fresh Id. That matters for the
    // work files too: their names contain the Id, and number 0 is also what the numberZero
    // variants use.
    Id = ini.GetInt(s, "Id", 0);
    Nome = ini.GetString(s, "Nome", "");
    TipoProfilo = ini.GetInt(s, "TipoProfilo", kRect);
    SpessRettMM = SaneDouble(ini, s, "SpessRettMM", 8.0);
    NomeProfilo = ini.GetString(s, "NomeProfilo", "");
    SMOOTH = ini.GetInt(s, "SMOOTH", 1);
    CordaMM = SaneDouble(ini, s, "CordaMM", 200.0);
    PosNasoMM.x = SaneDouble(ini, s, "PosNasoMMx", 200.0);
    PosNasoMM.y = SaneDouble(ini, s, "PosNasoMMy", 0.0);
    PosNasoMM.z = SaneDouble(ini, s, "PosNasoMMz", 0.0);
    AngoloIncidenza = SaneDouble(ini, s, "AngoloIncidenza", 0.0);
    AngoloDiedroWing = SaneDouble(ini, s, "AngoloDiedroWing", 0.0);
    AngoloDiedroFairing = SaneDouble(ini, s, "AngoloDiedroFairing", 0.0);
    AngoloVerticale = SaneDouble(ini, s, "AngoloVerticale", 0.0);
    AngoloPianta = SaneDouble(ini, s, "AngoloPianta", 0.0);
    AngoloLE = SaneDouble(ini, s, "AngoloLE", 0.0);
    AngoloTE = SaneDouble(ini, s, "AngoloTE", 0.0);
    SpessoreCoperturaMM = SaneDouble(ini, s, "SpessoreCoperturaMM", 2.0);
    APPLICA_CENTINA_ESTERNA = ini.GetInt(s, "APPLICA_CENTINA_ESTERNA", 1);
    SpessoreCentinaEsternaMM = SaneDouble(ini, s, "SpessoreCentinaEsternaMM", 3.0);
    APPLICA_CENTINA_INTERNA = ini.GetInt(s, "APPLICA_CENTINA_INTERNA", 1);
    SpessoreCentinaInternaMM = SaneDouble(ini, s, "SpessoreCentinaInternaMM", 3.0);
    // Only the position that suits the kind is read, Z for a rudder fairing and Y for a wing
    // fairing; the other member keeps the value it had.
    if (m_vertical)
        ZCentinaInternaMM = SaneDouble(ini, s, "ZCentinaInternaMM", 0.0);
    else
        YCentinaInternaMM = SaneDouble(ini, s, "YCentinaInternaMM", 0.0);
    InternalRibSlotSizePerc = SaneDouble(ini, s, "InternalRibSlotSizePerc", 0.5);
    InternalRibTipoSlot = ini.GetInt(s, "InternalRibTipoSlot", 2);
    // A rudder fairing has no central rib, whatever an older file says.
    APPLICA_CENTINA_CENTRALE = m_vertical ? 0 : ini.GetInt(s, "APPLICA_CENTINA_CENTRALE", 1);
    SpessoreCentinaCentraleMM = SaneDouble(ini, s, "SpessoreCentinaCentraleMM", 3.0);
    CentralRibSlotSizePerc = SaneDouble(ini, s, "CentralRibSlotSizePerc", 0.5);
    CentralRibTipoSlot = ini.GetInt(s, "CentralRibTipoSlot", 2);
    // For a rudder fairing this switch is left as it is, which has no effect on the preview
    // because its central rib is off.
    if (!m_vertical)
        SINGLE_CENTRAL_RIB = ini.GetInt(s, "SINGLE_CENTRAL_RIB", 0);
    APPLY_SLOTS_TO_COPERTURE = ini.GetInt(s, "APPLY_SLOTS_TO_COPERTURE", 0);
    ModoApplyWingTo3D = ini.GetInt(s, "ModoApplyWingTo3D", 1);
    MOSTRA_SLOT_SU_FAIRING_3D = ini.GetInt(s, "MOSTRA_SLOT_SU_FAIRING_3D", 0);
    LoadQuellixFigures(ini, s, *this);
    ApplyRootVertQuellix = ini.GetInt(s, "ApplyRootVertQuellix", 0);
    RootVertAngleQuellix = SaneDouble(ini, s, "RootVertAngleQuellix", 0.0);
    ApplyRootHorizQuellix = ini.GetInt(s, "ApplyRootHorizQuellix", 0);
    RootHorizAngleQuellix = SaneDouble(ini, s, "RootHorizAngleQuellix", 0.0);
    NomeVersioneQuellix = ini.GetString(s, "NomeVersioneQuellix", "");
    NomeProgettoSelezionatoQuellix = ini.GetString(s, "NomeProgettoSelezionatoQuellix", "");
    PathProgettoSelezionatoQuellix = ini.GetString(s, "PathProgettoSelezionatoQuellix", "");
    // The count of profile points is bounded by kMaxAirfoilPoints, whatever the file holds.
    LoadAirfoilPoints(ini, s, "XYProfilo", kMaxAirfoilPoints, &XYProfilo);
    Elementi.LoadIni(ini, s);
    // This test is only meaningful after the element list has been read. An empty list means
    // either the older form or a section without elements, and both end up with one element.
    if (Elementi.GetSize() == 0)
    {
        // The form of the projects saved before the element list: one switch per part kind.
        CElementoQuellix* e = Elementi.AddNew();
        e->Nome = LoadResString(kIdsOlderExternalSurface);
        // The switches come from the fairing's own section and default to 1, so a section with
        // neither elements nor switches yields one external surface applied to all five part
        // kinds. SaveIni writes the element list and not these switches, so the record takes the
        // newer form at the next save.
        e->TipoElemento = CElementoQuellix::kExternalSurface;
        e->APPLY_TO_FORMERS = ini.GetInt(s, "APPLY_TO_FORMERS", 1);
        e->APPLY_TO_LATERAL_SIDES = ini.GetInt(s, "APPLY_TO_LATERAL_SIDES", 1);
        e->APPLY_TO_SHAPED_SPARS = ini.GetInt(s, "APPLY_TO_SHAPED_SPARS", 1);
        e->APPLY_TO_DECKS = ini.GetInt(s, "APPLY_TO_DECKS", 1);
        e->APPLY_TO_BOXES = ini.GetInt(s, "APPLY_TO_BOXES", 1);
    }
    // The central rib's material is passed over for a rudder fairing. The index handed on is still
    // i, so the other materials keep the same numbers for both kinds.
    for (int i = 0; i < kMaterials; ++i)
        if (!(m_vertical && i == kMatCentralRib))
            Materials[i].LoadIni(ini, i, s);
    // The fields have just changed, so geometry built from earlier values must not survive.
    // Nothing of it is stored in the file; the fairing shows no views until it is built again.
    ClearWorkingGeometry();
}

// Writes the counterpart of each key LoadIni reads, except the older part switches, which now live
// in the elements. A new stored field needs a line here, one in LoadIni and one in CopyFrom. The
// working geometry is left out.
void CWingFairingBase::SaveIni(CIniFile& ini, int index) const
{
    const CString s = GetSectionName(index);
    ini.WriteInt(s, "Id", Id);
    ini.WriteString(s, "Nome", Nome);
    ini.WriteInt(s, "TipoProfilo", TipoProfilo);
    ini.WriteDouble(s, "SpessRettMM", SpessRettMM);
    ini.WriteString(s, "NomeProfilo", NomeProfilo);
    ini.WriteInt(s, "SMOOTH", SMOOTH);
    ini.WriteDouble(s, "CordaMM", CordaMM);
    ini.WriteDouble(s, "PosNasoMMx", PosNasoMM.x);
    ini.WriteDouble(s, "PosNasoMMy", PosNasoMM.y);
    ini.WriteDouble(s, "PosNasoMMz", PosNasoMM.z);
    ini.WriteDouble(s, "AngoloIncidenza", AngoloIncidenza);
    ini.WriteDouble(s, "AngoloDiedroWing", AngoloDiedroWing);
    ini.WriteDouble(s, "AngoloDiedroFairing", AngoloDiedroFairing);
    ini.WriteDouble(s, "AngoloVerticale", AngoloVerticale);
    ini.WriteDouble(s, "AngoloPianta", AngoloPianta);
    ini.WriteDouble(s, "AngoloLE", AngoloLE);
    ini.WriteDouble(s, "AngoloTE", AngoloTE);
    ini.WriteDouble(s, "SpessoreCoperturaMM", SpessoreCoperturaMM);
    ini.WriteInt(s, "APPLICA_CENTINA_ESTERNA", APPLICA_CENTINA_ESTERNA);
    ini.WriteDouble(s, "SpessoreCentinaEsternaMM", SpessoreCentinaEsternaMM);
    ini.WriteInt(s, "APPLICA_CENTINA_INTERNA", APPLICA_CENTINA_INTERNA);
    ini.WriteDouble(s, "SpessoreCentinaInternaMM", SpessoreCentinaInternaMM);
    // The same split by kind as in LoadIni, so a section holds one of the two positions and not
    // both.
    if (m_vertical)
        ini.WriteDouble(s, "ZCentinaInternaMM", ZCentinaInternaMM);
    else
        ini.WriteDouble(s, "YCentinaInternaMM", YCentinaInternaMM);
    ini.WriteDouble(s, "InternalRibSlotSizePerc", InternalRibSlotSizePerc);
    ini.WriteInt(s, "InternalRibTipoSlot", InternalRibTipoSlot);
    // Nothing is lost by leaving this key out for a rudder fairing, since loading sets the switch
    // to 0 without looking at the file. The rib's thickness and slot values are written for both
    // kinds.
    if (!m_vertical)
        ini.WriteInt(s, "APPLICA_CENTINA_CENTRALE", APPLICA_CENTINA_CENTRALE);
    ini.WriteDouble(s, "SpessoreCentinaCentraleMM", SpessoreCentinaCentraleMM);
    ini.WriteDouble(s, "CentralRibSlotSizePerc", CentralRibSlotSizePerc);
    ini.WriteInt(s, "CentralRibTipoSlot", CentralRibTipoSlot);
    if (!m_vertical)
        ini.WriteInt(s, "SINGLE_CENTRAL_RIB", SINGLE_CENTRAL_RIB);
    ini.WriteInt(s, "APPLY_SLOTS_TO_COPERTURE", APPLY_SLOTS_TO_COPERTURE);
    ini.WriteInt(s, "ModoApplyWingTo3D", ModoApplyWingTo3D);
    ini.WriteInt(s, "MOSTRA_SLOT_SU_FAIRING_3D", MOSTRA_SLOT_SU_FAIRING_3D);
    SaveQuellixFigures(ini, s, *this);
    ini.WriteInt(s, "ApplyRootVertQuellix", ApplyRootVertQuellix);
    ini.WriteDouble(s, "RootVertAngleQuellix", RootVertAngleQuellix);
    ini.WriteInt(s, "ApplyRootHorizQuellix", ApplyRootHorizQuellix);
    ini.WriteDouble(s, "RootHorizAngleQuellix", RootHorizAngleQuellix);
    ini.WriteString(s, "NomeVersioneQuellix", NomeVersioneQuellix);
    ini.WriteString(s, "NomeProgettoSelezionatoQuellix", NomeProgettoSelezionatoQuellix);
    ini.WriteString(s, "PathProgettoSelezionatoQuellix", PathProgettoSelezionatoQuellix);
    // The name given here must match the one LoadIni passes to LoadAirfoilPoints.
    XYProfilo.SaveProfile(&ini, s, "XYProfilo");
    Elementi.SaveIni(ini, s);
    // Skips the same material as LoadIni and keeps the same numbering.
    for (int i = 0; i < kMaterials; ++i)
        if (!(m_vertical && i == kMatCentralRib))
            Materials[i].SaveIni(ini, i, s);
}

// Copies the record and the built geometry, but not m_vertical: the target keeps its own kind and
// with it its section and file name patterns. The Id is copied as well, so the copy refers to the
// same work files as its source until it is given another one.
void CWingFairingBase::CopyFrom(const CWingFairingBase& other)
{
    // Needed for more than speed: CopyCurves empties the target before copying, so copying onto
    // itself would lose the curves.
    if (&other == this)
        return;
    Id = other.Id;
    Nome = other.Nome;
    TipoProfilo = other.TipoProfilo;
    SpessRettMM = other.SpessRettMM;
    NomeProfilo = other.NomeProfilo;
    XYProfilo.Copy(other.XYProfilo);
    SMOOTH = other.SMOOTH;
    CordaMM = other.CordaMM;
    PosNasoMM = other.PosNasoMM;
    AngoloIncidenza = other.AngoloIncidenza;
    AngoloDiedroWing = other.AngoloDiedroWing;
    AngoloDiedroFairing = other.AngoloDiedroFairing;
    AngoloVerticale = other.AngoloVerticale;
    AngoloPianta = other.AngoloPianta;
    AngoloLE = other.AngoloLE;
    AngoloTE = other.AngoloTE;
    SpessoreCoperturaMM = other.SpessoreCoperturaMM;
    APPLICA_CENTINA_ESTERNA = other.APPLICA_CENTINA_ESTERNA;
    SpessoreCentinaEsternaMM = other.SpessoreCentinaEsternaMM;
    APPLICA_CENTINA_INTERNA = other.APPLICA_CENTINA_INTERNA;
    SpessoreCentinaInternaMM = other.SpessoreCentinaInternaMM;
    // Both positions are copied whatever the kind, unlike loading and saving; the members exist in
    // either case.
    YCentinaInternaMM = other.YCentinaInternaMM;
    ZCentinaInternaMM = other.ZCentinaInternaMM;
    InternalRibSlotSizePerc = other.InternalRibSlotSizePerc;
    InternalRibTipoSlot = other.InternalRibTipoSlot;
    APPLICA_CENTINA_CENTRALE = other.APPLICA_CENTINA_CENTRALE;
    SpessoreCentinaCentraleMM = other.SpessoreCentinaCentraleMM;
    CentralRibSlotSizePerc = other.CentralRibSlotSizePerc;
    CentralRibTipoSlot = other.CentralRibTipoSlot;
    SINGLE_CENTRAL_RIB = other.SINGLE_CENTRAL_RIB;
    APPLY_SLOTS_TO_COPERTURE = other.APPLY_SLOTS_TO_COPERTURE;
    ModoApplyWingTo3D = other.ModoApplyWingTo3D;
    MOSTRA_SLOT_SU_FAIRING_3D = other.MOSTRA_SLOT_SU_FAIRING_3D;
    CopyQuellixFigures(*this, other);
    ApplyRootVertQuellix = other.ApplyRootVertQuellix;
    RootVertAngleQuellix = other.RootVertAngleQuellix;
    ApplyRootHorizQuellix = other.ApplyRootHorizQuellix;
    RootHorizAngleQuellix = other.RootHorizAngleQuellix;
    NomeVersioneQuellix = other.NomeVersioneQuellix;
    NomeProgettoSelezionatoQuellix = other.NomeProgettoSelezionatoQuellix;
    PathProgettoSelezionatoQuellix = other.PathProgettoSelezionatoQuellix;
    Elementi.CopyFrom(other.Elementi);
    // All materials are copied, the central rib's included, without the exception made when
    // loading.
    for (int i = 0; i < kMaterials; ++i)
        Materials[i].CopyFrom(other.Materials[i]);

    // The flag goes along with the geometry below, so the copy of a built fairing can show its
    // views at once. Setting it without one of these containers would let the view methods work on
    // missing data.
    m_built = other.m_built;
    SectionPoints.Copy(other.SectionPoints);
    SectionOutline.Copy(other.SectionOutline);
    SectionRegion.Copy(other.SectionRegion);
    SideRegion.Copy(other.SideRegion);
    SidePoints.Copy(other.SidePoints);
    // The two cached view outlines are carried over too, which spares the copy the slicing when
    // its views are drawn.
    StubViewOutline.Copy(other.StubViewOutline);
    FairingViewOutline.Copy(other.FairingViewOutline);
    WingSolids.solids.Copy(other.WingSolids.solids);
    m_panelLoadFailed = other.m_panelLoadFailed;
    CopyPoints(&RootSection, other.RootSection);
    CopyPoints(&RootFace, other.RootFace);
    CopyPoints(&RootInner, other.RootInner);
    CopyPoints(&InternalSection, other.InternalSection);
    CopyPoints(&InternalInner, other.InternalInner);
    CopyPoints(&CentralSection, other.CentralSection);
    CopyPoints(&CentralInner, other.CentralInner);
    CopyPoints(&RootHalf1, other.RootHalf1);
    CopyPoints(&RootHalf2, other.RootHalf2);
    CopyPoints(&EndHalf1, other.EndHalf1);
    CopyPoints(&EndHalf2, other.EndHalf2);
    RootInnerOutline.Copy(other.RootInnerOutline);
    InternalInnerOutline.Copy(other.InternalInnerOutline);
    CentralInnerOutline.Copy(other.CentralInnerOutline);
    OuterSurface.Copy(other.OuterSurface);
    InnerSurface.Copy(other.InnerSurface);
    Sheeting.Copy(other.Sheeting);
    ExternalRibs.Copy(other.ExternalRibs);
    InternalRibs.Copy(other.InternalRibs);
    CentralRibs.Copy(other.CentralRibs);
    // The flat curves go through CopyCurves so that whatever the target held from an earlier build
    // is removed first.
    CopyCurves(&FlatExternalRibs, other.FlatExternalRibs);
    CopyCurves(&FlatInternalRibs, other.FlatInternalRibs);
    CopyCurves(&FlatCentralRibs, other.FlatCentralRibs);
    CopyCurves(&WorkCurves, other.WorkCurves);
    CopyCurves(&RibSlots, other.RibSlots);
    CopyCurves(&FormerSections, other.FormerSections);
    CopyCurves(&SheetingUpper, other.SheetingUpper);
    CopyCurves(&SheetingLower, other.SheetingLower);
}

// Brings the fairing back to the state before a build; the stored fields, the elements and the
// materials stay. Working data added to the class belongs here as well as in CopyFrom, or remains
// of an older build could be taken for new ones.
void CWingFairingBase::ClearWorkingGeometry()
{
    // With the flag at 0 the view, preview and side section methods return before they touch the
    // containers emptied below.
    m_built = 0;
    SectionPoints.RemoveAll();
    SectionOutline.Clear(FALSE, FALSE);
    SectionRegion.Clear(FALSE, FALSE);
    SideRegion.Clear(FALSE, FALSE);
    SidePoints.RemoveAll();
    // These two must be emptied with the solids: the view code keeps a cached outline as long as
    // it finds a polyline there, so a leftover would go on showing the former shape.
    StubViewOutline.Clear(FALSE, FALSE);
    FairingViewOutline.Clear(FALSE, FALSE);
    WingSolids.solids.RemoveAll();
    m_panelLoadFailed = false;
    // The lists are visited by address, so the members themselves are emptied.
    for (CPointList3D* c : {&RootSection, &RootFace, &RootInner, &InternalSection, &InternalInner,
                            &CentralSection, &CentralInner, &RootHalf1, &RootHalf2, &EndHalf1, &EndHalf2})
        c->RemoveAll();
    RootInnerOutline.Clear(FALSE, FALSE);
    InternalInnerOutline.Clear(FALSE, FALSE);
    CentralInnerOutline.Clear(FALSE, FALSE);
    for (CStlSolidList* l :
         {&OuterSurface, &InnerSurface, &Sheeting, &ExternalRibs, &InternalRibs, &CentralRibs})
        l->RemoveAll();
    for (CGVKCurves* c : {&FlatExternalRibs, &FlatInternalRibs, &FlatCentralRibs, &WorkCurves, &RibSlots,
                          &FormerSections, &SheetingUpper, &SheetingLower})
        c->DeleteContents();
}

// With Id 3 a wing fairing gets "3Dv3_wf3.qsx" in the project folder and a rudder fairing
// "3Dv3_wfv3.qsx", so equal Ids in the two lists do not collide. With numberZero the number is 0
// whatever the Id.
CString CWingFairingBase::GetSceneFileName(const CProgetto& project, bool numberZero) const
{
    return WorkFile(project, m_vertical ? "%s3Dv3_wfv%i.qsx" : "%s3Dv3_wf%i.qsx", numberZero ? 0 : Id);
}

// Same naming scheme as the scene file: Id 3 gives "Root_wf3.pol" or "Root_wfv3.pol".
CString CWingFairingBase::GetRootFileName(const CProgetto& project, bool numberZero) const
{
    return WorkFile(project, m_vertical ? "%sRoot_wfv%i.pol" : "%sRoot_wf%i.pol", numberZero ? 0 : Id);
}

// Same scheme again; the 0 in "Pan0" is fixed text, only the last number varies with the Id.
CString CWingFairingBase::GetPanelStlFileName(const CProgetto& project, bool numberZero) const
{
    return WorkFile(project, m_vertical ? "%sPan0_wfv%i.stl" : "%sPan0_wf%i.stl", numberZero ? 0 : Id);
}

// The disk is asked at each call and nothing is remembered, so the answer follows files that
// appear or vanish. It also changes with the Id and with the project's work folder setting,
// because both are part of the path.
BOOL CWingFairingBase::HasSceneFile(const CProgetto& project, bool numberZero) const
{
    return Exists(GetSceneFileName(project, numberZero));
}

BOOL CWingFairingBase::HasRootFile(const CProgetto& project, bool numberZero) const
{
    return Exists(GetRootFileName(project, numberZero));
}

// Tells only that the file is there, not that its contents can be read as a solid.
BOOL CWingFairingBase::HasPanelStlFile(const CProgetto& project, bool numberZero) const
{
    return Exists(GetPanelStlFileName(project, numberZero));
}
