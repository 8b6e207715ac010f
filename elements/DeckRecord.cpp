// The decks' stored fields, their former range, reference line and side band.
#include "core/IniFile.h"
#include "elements/Box.h"
#include "elements/DeckVert.h"
#include "project/IniLists.h"
#include "project/Ordinata.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <algorithm>
#include <cmath>

namespace
{
double Read(CIniFile& ini, const CString& s, const char* key, double def)
{
    return inilists::SaneDouble(ini, s, key, def);
}
} // namespace

CDeckBase::CDeckBase() = default;

// The pattern comes from the derived class: index 2 of a horizontal deck gives "Deck_#2".
CString CDeckBase::GetIniSection(int index) const
{
    CString s;
    s.Format(SectionFormat(), index);
    return s;
}

// The defaults repeat the initialisers in Deck.h, so a missing section gives the field values of a
// new deck. Computed curves and reference points aren't touched; Process has to run afterwards. A
// new stored field needs its line here, in SaveIni and in CopyFrom.
void CDeckBase::LoadIni(CIniFile& ini, int index)
{
    const CString s = GetIniSection(index);
    IdOrdinataFrom = ini.GetInt(s, "IdOrdinataFrom", 1);
    IdOrdinataTo = ini.GetInt(s, "IdOrdinataTo", 2);
    IndOrdinataFrom = ini.GetInt(s, "IndOrdinataFrom", 0);
    IndOrdinataTo = ini.GetInt(s, "IndOrdinataTo", 1);
    SetPosition(Read(ini, s, PositionKey(), 0));
    Angolo = Read(ini, s, "Angolo", 0);
    SpessoreMM = Read(ini, s, "SpessoreMM", 3.0);
    TipoSplit = ini.GetInt(s, "TipoSplit", 0);
    // A value outside 0 to 7, say 9, falls back to 0, since AddJoint makes no joint for an unknown
    // type.
    if (TipoSplit < kDeckSplitDeck || TipoSplit > kDeckNoSplit)
        TipoSplit = kDeckSplitDeck;
    SmallSplit = ini.GetInt(s, "SmallSplit", 1);
    SplittedByWingSlots = ini.GetInt(s, "SplittedByWingSlots", 1);
    ApplicaShapedSparSlots = ini.GetInt(s, "ApplicaShapedSparSlots", 1);
    ADD_MATERIAL_FRONT = ini.GetInt(s, "ADD_MATERIAL_FRONT", 1);
    LenMaterialFrontMM = Read(ini, s, "LenMaterialFrontMM", 10.0);
    ADD_MATERIAL_REAR = ini.GetInt(s, "ADD_MATERIAL_REAR", 1);
    LenMaterialRearMM = Read(ini, s, "LenMaterialRearMM", 10.0);
    Splined = ini.GetInt(s, "Splined", 0);
    Alleggs.LoadIni(ini, s, "Alleggs");
    SplitLines.LoadIni(ini, s, "SplitLines");
    // Reset first, so that keys absent from the section don't leave values of an earlier load
    // behind.
    Material.Reset();
    Material.LoadIni(ini, 0, s);
}

// Writes the inputs alone; reference points, sections and stage curves are derived from them
// again. The keys must match those in LoadIni.
void CDeckBase::SaveIni(CIniFile& ini, int index) const
{
    const CString s = GetIniSection(index);
    ini.WriteInt(s, "IdOrdinataFrom", IdOrdinataFrom);
    ini.WriteInt(s, "IdOrdinataTo", IdOrdinataTo);
    ini.WriteInt(s, "IndOrdinataFrom", IndOrdinataFrom);
    ini.WriteInt(s, "IndOrdinataTo", IndOrdinataTo);
    ini.WriteDouble(s, PositionKey(), GetPosition());
    ini.WriteDouble(s, "Angolo", Angolo);
    ini.WriteDouble(s, "SpessoreMM", SpessoreMM);
    ini.WriteInt(s, "TipoSplit", TipoSplit);
    ini.WriteInt(s, "SmallSplit", SmallSplit);
    ini.WriteInt(s, "SplittedByWingSlots", SplittedByWingSlots);
    ini.WriteInt(s, "ApplicaShapedSparSlots", ApplicaShapedSparSlots);
    ini.WriteInt(s, "ADD_MATERIAL_FRONT", ADD_MATERIAL_FRONT);
    ini.WriteDouble(s, "LenMaterialFrontMM", LenMaterialFrontMM);
    ini.WriteInt(s, "ADD_MATERIAL_REAR", ADD_MATERIAL_REAR);
    ini.WriteDouble(s, "LenMaterialRearMM", LenMaterialRearMM);
    ini.WriteInt(s, "Splined", Splined);
    // The holes' writer is not const; it only reads the list.
    const_cast<CAlleggs&>(Alleggs).SaveIni(ini, s, "Alleggs");
    SplitLines.SaveIni(ini, s, "SplitLines");
    Material.SaveIni(ini, 0, s);
}

void CDeckBase::CopyFrom(const CDeckBase& o)
{
    if (&o == this)
        return;
    IdOrdinataFrom = o.IdOrdinataFrom;
    IdOrdinataTo = o.IdOrdinataTo;
    IndOrdinataFrom = o.IndOrdinataFrom;
    IndOrdinataTo = o.IndOrdinataTo;
    SetPosition(o.GetPosition());
    Angolo = o.Angolo;
    SpessoreMM = o.SpessoreMM;
    TipoSplit = o.TipoSplit;
    SmallSplit = o.SmallSplit;
    SplittedByWingSlots = o.SplittedByWingSlots;
    ApplicaShapedSparSlots = o.ApplicaShapedSparSlots;
    ADD_MATERIAL_FRONT = o.ADD_MATERIAL_FRONT;
    LenMaterialFrontMM = o.LenMaterialFrontMM;
    ADD_MATERIAL_REAR = o.ADD_MATERIAL_REAR;
    LenMaterialRearMM = o.LenMaterialRearMM;
    Splined = o.Splined;
    Alleggs.CopyFrom(o.Alleggs);
    SplitLines.CopyFrom(o.SplitLines);
    Material.CopyFrom(o.Material);
    // The derived state comes along, so the copy has the same stages without a rebuild. Changing
    // an input on the copy, as Mirror does, puts them out of date until Process runs.
    RefFront = o.RefFront;
    RefRear = o.RefRear;
    RefFrom = o.RefFrom;
    RefTo = o.RefTo;
    CopySections(o);
    Outline.Copy(o.Outline);
    OutlineSlotted.Copy(o.OutlineSlotted);
    OutlineFormerSlots.Copy(o.OutlineFormerSlots);
    OutlineSparSlots.Copy(o.OutlineSparSlots);
    OutlineHoles.Copy(o.OutlineHoles);
    Parts.Copy(o.Parts);
}

void CDeck::CopySections(const CDeckBase& o)
{
    // A source of the other kind leaves the sections as they are.
    if (const auto* d = dynamic_cast<const CDeck*>(&o))
        Sections.Copy(d->Sections);
}

void CDeckVert::CopySections(const CDeckBase& o)
{
    if (const auto* d = dynamic_cast<const CDeckVert*>(&o))
    {
        SectionsUpper.Copy(d->SectionsUpper);
        SectionsLower.Copy(d->SectionsLower);
    }
}

void CDeckBase::ResolveFormerRange(const COrdinate& formers)
{
    const int n = formers.GetSize();
    if (n == 0)
        return;
    // The Id wins because an index shifts when formers are inserted or removed. If the Id is gone,
    // the stored index is limited to the list: 9 among five formers becomes 4.
    const auto resolve = [&formers, n](int id, int index)
    {
        const int i = formers.FindIndexById(id);
        return i >= 0 ? i : std::max(0, std::min(index, n - 1));
    };
    const int a = resolve(IdOrdinataFrom, IndOrdinataFrom);
    const int b = resolve(IdOrdinataTo, IndOrdinataTo);
    // The indices are put in order and the Ids are read back from them, so the pairs agree: From
    // at 4 and To at 1 becomes 1 to 4. Both ends may land on one former, a range
    // ComputeReferencePoints refuses.
    IndOrdinataFrom = std::min(a, b);
    IndOrdinataTo = std::max(a, b);
    IdOrdinataFrom = formers.GetAt(IndOrdinataFrom)->GetId();
    IdOrdinataTo = formers.GetAt(IndOrdinataTo)->GetId();
}

BOOL CDeckBase::ComputeReferencePoints(const CProgetto& project)
{
    return ComputeReferencePoints(project.Formers);
}

BOOL CDeckBase::ComputeReferencePoints(const COrdinate& formers)
{
    // Cleared before the range check, so a refused range leaves RefFront and RefRear equal, while
    // RefFrom and RefTo keep their earlier values.
    RefFront = VERTEX{};
    RefRear = RefFront;
    const int n = formers.GetSize();
    if (IndOrdinataFrom < 0 || IndOrdinataFrom >= n || IndOrdinataTo < 0 || IndOrdinataTo >= n ||
        IndOrdinataFrom >= IndOrdinataTo)
        return FALSE;
    RefFrom = VERTEX{};
    RefFrom.x = formers.GetAt(IndOrdinataFrom)->PosMM;
    RefFrom.y = GetPosition();
    RefTo = VERTEX{};
    RefTo.x = formers.GetAt(IndOrdinataTo)->PosMM;
    // GetOffsetAtX measures from RefFrom, which therefore has to be set first.
    RefTo.y = GetOffsetAtX(RefTo.x);
    const double lf = GetLenMaterialFront();
    const double lr = GetLenMaterialRear();
    const double c = std::cos(Angolo), s = std::sin(Angolo);
    // The added material is measured along the slope: 10 mm at 30 degrees moves the front end 8.66
    // mm forward and 5 mm down.
    RefFront.x = RefFrom.x - lf * c;
    RefFront.y = RefFrom.y - lf * s;
    RefRear.x = RefTo.x + lr * c;
    RefRear.y = RefTo.y + lr * s;
    return TRUE;
}

void CDeckBase::MakeSideLine(const CProgetto& project, CCadObject& out)
{
    // For a refused range both ends coincide and the line has no length.
    ComputeReferencePoints(project);
    out.SetLine(RefFront, RefRear, CAD_OBJ_LINE);
}

BOOL CDeckBase::MakeSideBand(CCadObject& out) const
{
    // Uses the stored reference points, so ComputeReferencePoints has to come before. The later
    // steps intersect plates with this band because a bare line has no area. The 0.5 mm is taken
    // straight up and down, whatever the slope.
    VERTEX a = RefFront, b = RefRear, c = RefRear, d = RefFront;
    a.y -= 0.5;
    b.y -= 0.5;
    c.y += 0.5;
    d.y += 0.5;
    return MakeQuadRegion(out, a, b, c, d);
}
