// The stored fields of a canopy slot, its names and codes, the copy and the side view.
#include "core/IniFile.h"
#include "drawing/GVKCurves.h"
#include "elements/CanopySlot.h"
#include "platform/ui/StringTable.h"
#include "project/IniLists.h"

#include <cmath>

namespace
{
// A stored length or angle out of all measure keeps the default.
double Sane(CIniFile& ini, const CString& section, const CString& key, double defaultValue)
{
    // Checks the value again after the list helper: one that is not finite or lies beyond the
    // limit in either direction gives way to the default. Angles go through the same limit as
    // lengths.
    const double v = inilists::SaneDouble(ini, section, key, defaultValue);
    return std::isfinite(v) && std::fabs(v) <= CCanopySlot::kMaxLengthMM ? v : defaultValue;
}

CString Indexed(const char* key, int i)
{
    return FormatString("%s%i", key, i);
}

struct PartNames
{
    int name;
    const char* code;
    int jigName;
    const char* jigCode;
};

// The row number is the index used for Covers, CoversCut and JigParts: 0 front, 1 between the two
// ends, 2 rear. Row 1 therefore pairs the bottom cover with the vertical strip of the jig.
constexpr PartNames kParts[3] = {
    {64953, "FC", 64957, "FCJ"},
    {64954, "BC", 64958, "VCJ"},
    {64956, "RC", 64959, "RCJ"},
};

const PartNames* Part(int type)
{
    // An index out of range gives null, which the four getters below turn into an empty string.
    return type >= 0 && type < 3 ? &kParts[type] : nullptr;
}
} // namespace

CString CCanopySlot::GetIniSection(int index)
{
    return FormatString("CanopySlot_#%i", index);
}

// Reads the inputs of one slot and drops whatever was computed from earlier ones. The geometry is
// not stored, so the slot stays invalid until it is applied again.
void CCanopySlot::LoadIni(CIniFile& ini, int index)
{
    const CString s = GetIniSection(index);
    // A freshly constructed slot supplies the defaults, so a missing key ends up with the same
    // value as a new slot.
    const CCanopySlot d;
    Nome = ini.GetString(s, "Nome", "");
    PFrontMM.x = Sane(ini, s, "PFrontMM.x", d.PFrontMM.x);
    PFrontMM.y = Sane(ini, s, "PFrontMM.y", d.PFrontMM.y);
    PRearMM.x = Sane(ini, s, "PRearMM.x", d.PRearMM.x);
    PRearMM.y = Sane(ini, s, "PRearMM.y", d.PRearMM.y);
    // The flags are not in the INI file, so they are set here.
    PFrontMM.flag = 1;
    PRearMM.flag = 1;
    AngleFront = Sane(ini, s, "AngleFront", d.AngleFront);
    AngleRear = Sane(ini, s, "AngleRear", d.AngleRear);
    for (int i = 0; i < 3; ++i)
        CoversThicknessMM[i] = Sane(ini, s, Indexed("CoversThicknessMM", i), d.CoversThicknessMM[i]);
    for (int i = 0; i < 3; ++i)
        CoversEnlargeMM[i] = Sane(ini, s, Indexed("CoversEnlargeMM", i), d.CoversEnlargeMM[i]);
    for (int i = 0; i < 3; ++i)
        CoversAlleggs[i].LoadIni(ini, s, Indexed("CoversAlleggs", i));
    CuttingJigHeightMM = Sane(ini, s, "CuttingJigHeightMM", d.CuttingJigHeightMM);
    CuttingJigThicknessMM = Sane(ini, s, "CuttingJigThicknessMM", d.CuttingJigThicknessMM);
    // Reset before loading, as is Material below, so that no value of the former slot survives
    // where the section has no key.
    Element = CElementoQuellix();
    Element.LoadIni(ini, s, 0);
    CREATE_STL = ini.GetInt(s, "CREATE_STL", d.CREATE_STL);
    BULK_STL = ini.GetInt(s, "BULK_STL", d.BULK_STL);
    Material.Reset();
    Material.LoadIni(ini, 0, s);
    // Has to come after Element is loaded, since it also resets Element.IndStlSolid.
    ClearComputed();
}

// Writes the same keys that LoadIni reads, so a new stored field needs a line in both and one in
// CopyFrom. Outlines, solids, covers and jig parts are left out because they can be computed
// again.
void CCanopySlot::SaveIni(CIniFile& ini, int index) const
{
    const CString s = GetIniSection(index);
    ini.WriteString(s, "Nome", Nome);
    ini.WriteDouble(s, "PFrontMM.x", PFrontMM.x);
    ini.WriteDouble(s, "PFrontMM.y", PFrontMM.y);
    ini.WriteDouble(s, "PRearMM.x", PRearMM.x);
    ini.WriteDouble(s, "PRearMM.y", PRearMM.y);
    ini.WriteDouble(s, "AngleFront", AngleFront);
    ini.WriteDouble(s, "AngleRear", AngleRear);
    for (int i = 0; i < 3; ++i)
        ini.WriteDouble(s, Indexed("CoversThicknessMM", i), CoversThicknessMM[i]);
    for (int i = 0; i < 3; ++i)
        ini.WriteDouble(s, Indexed("CoversEnlargeMM", i), CoversEnlargeMM[i]);
    for (int i = 0; i < 3; ++i)
        CoversAlleggs[i].SaveIni(ini, s, Indexed("CoversAlleggs", i));
    ini.WriteDouble(s, "CuttingJigHeightMM", CuttingJigHeightMM);
    ini.WriteDouble(s, "CuttingJigThicknessMM", CuttingJigThicknessMM);
    Element.SaveIni(ini, s, 0);
    ini.WriteInt(s, "CREATE_STL", CREATE_STL);
    ini.WriteInt(s, "BULK_STL", BULK_STL);
    Material.SaveIni(ini, 0, s);
}

// Copies inputs and computed geometry alike, so a copy of a valid slot can be drawn without being
// applied first. Copying a slot onto itself does nothing.
void CCanopySlot::CopyFrom(const CCanopySlot& other)
{
    if (&other == this)
        return;
    Nome = other.Nome;
    PFrontMM = other.PFrontMM;
    PRearMM = other.PRearMM;
    AngleFront = other.AngleFront;
    AngleRear = other.AngleRear;
    for (int i = 0; i < 3; ++i)
    {
        CoversThicknessMM[i] = other.CoversThicknessMM[i];
        CoversEnlargeMM[i] = other.CoversEnlargeMM[i];
        CoversAlleggs[i].CopyFrom(other.CoversAlleggs[i]);
    }
    CuttingJigThicknessMM = other.CuttingJigThicknessMM;
    CuttingJigHeightMM = other.CuttingJigHeightMM;
    Element.CopyFrom(other.Element);
    CREATE_STL = other.CREATE_STL;
    BULK_STL = other.BULK_STL;
    Material.CopyFrom(other.Material);
    Valid = other.Valid;
    SlotOutline.Copy(other.SlotOutline);
    CutOutline.Copy(other.CutOutline);
    CutRegion.Copy(other.CutRegion);
    SlotSolid.solids.Copy(other.SlotSolid.solids);
    MoldParts.solids.Copy(other.MoldParts.solids);
    Mold.solids.Copy(other.Mold.solids);
    for (int i = 0; i < 3; ++i)
    {
        Covers[i].Copy(other.Covers[i]);
        CoversCut[i].Copy(other.CoversCut[i]);
        JigParts[i].Copy(other.JigParts[i]);
    }
    // The copy refers to the same project as its source.
    Project = other.Project;
}

// Empties everything that is derived from the inputs and leaves the inputs alone. With Valid at 0
// the side view draws nothing for this slot.
void CCanopySlot::ClearComputed()
{
    Valid = 0;
    SlotOutline.Clear(FALSE, FALSE);
    CutOutline.Clear(FALSE, FALSE);
    CutRegion.Clear(FALSE, FALSE);
    SlotSolid.solids.RemoveAll();
    MoldParts.solids.RemoveAll();
    Mold.solids.RemoveAll();
    // The solids are gone, so the element must not keep an index to one; -1 stands for none.
    Element.IndStlSolid = -1;
    for (int i = 0; i < 3; ++i)
    {
        Covers[i].Clear(FALSE, FALSE);
        CoversCut[i].Clear(FALSE, FALSE);
        JigParts[i].Clear(FALSE, FALSE);
    }
}

CString CCanopySlot::GetPartName(int type)
{
    const PartNames* p = Part(type);
    return p ? LoadResString(p->name) : CString();
}

CString CCanopySlot::GetPartCode(int type)
{
    const PartNames* p = Part(type);
    return p ? CString(p->code) : CString();
}

CString CCanopySlot::GetJigPartName(int element)
{
    const PartNames* p = Part(element);
    return p ? LoadResString(p->jigName) : CString();
}

CString CCanopySlot::GetJigPartCode(int element)
{
    const PartNames* p = Part(element);
    return p ? CString(p->jigCode) : CString();
}

// Adds the slot line and, on request, a point mark at each of its two ends. A slot that has not
// been computed adds neither, even when markers are asked for.
void CCanopySlot::AddSideViewEntities(CGVKCurves& out, BOOL selected, BOOL markers) const
{
    if (!Valid)
        return;
    CCadObject* line = out.GetAt(out.AddCopy(&SlotOutline, nullptr, kCurrentLayer));
    if (line)
    {
        // The colour goes on the copy in out, so a change of selection shows when the view is
        // filled again and SlotOutline stays as it was.
        line->SetColor(selected ? 1 : 30);
        // The mark that tells the views a canopy slot line.
        line->penStyle = 3;
    }
    if (!markers)
        return;
    // The marks sit at the stored slot points and do not depend on whether the line could be
    // copied.
    for (const VERTEX& at : {PFrontMM, PRearMM})
    {
        CCadPointParams p;
        p.x = at.x;
        p.y = at.y;
        p.size = 5.0;
        CCadObject* o = out.AddNew();
        o->SetPointObject(p);
        o->SetColor(5);
    }
}
