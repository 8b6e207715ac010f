// The spar's settings section, copies, its former range, the custom path's two point lists,
// the dialogs' start and end points and the spar's volume.
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "core/IdArray.h"
#include "core/IniFile.h"
#include "elements/Spar.h"
#include "project/IniLists.h"
#include "project/Ordinata.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <algorithm>
#include <cmath>

namespace
{
// Index into an entity's links array where the owning spar's Id is kept. TaggedArea matches on
// this slot.
constexpr int kOwnerTag = 4;

// The section's own doubles are all read through here, so def is what each setting falls back on.
double Read(CIniFile& ini, const CString& s, const char* key, double def)
{
    return inilists::SaneDouble(ini, s, key, def);
}

// Rebuilds a point list from one count key and a pair of keys per point, as in
// CustomPathPointsTopMM_NumItems, CustomPathPointsTopMM_#0_x and CustomPathPointsTopMM_#0_y. The
// list is cleared first, so reloading does not append to old points. A coordinate that is absent
// reads as 0 and its point is still kept, so the list length follows the count.
void ReadPath(CIniFile& ini, const CString& s, const char* key, CSparPath* out)
{
    out->clear();
    CString k;
    k.Format("%s_NumItems", key);
    const int n = inilists::BoundedCount(ini, s, k);
    for (int i = 0; i < n; ++i)
    {
        CString kx, ky;
        kx.Format("%s_#%i_x", key, i);
        ky.Format("%s_#%i_y", key, i);
        out->push_back({Read(ini, s, kx, 0), Read(ini, s, ky, 0)});
    }
}

// The key patterns must stay identical to those in ReadPath. Nothing here deletes keys of a longer
// path saved earlier; NumItems is what limits the next read.
void WritePath(CIniFile& ini, const CString& s, const char* key, const CSparPath& path)
{
    CString k;
    k.Format("%s_NumItems", key);
    ini.WriteInt(s, k, static_cast<int>(path.size()));
    for (size_t i = 0; i < path.size(); ++i)
    {
        CString kx, ky;
        kx.Format("%s_#%i_x", key, static_cast<int>(i));
        ky.Format("%s_#%i_y", key, static_cast<int>(i));
        ini.WriteDouble(s, kx, path[i].x);
        ini.WriteDouble(s, ky, path[i].y);
    }
}

// a + (b - a) d / L, the mean for a range below 1e-7.
double Lerp(double L, double d, double a, double b)
{
    // d is not limited to 0..L, so positions outside the range extrapolate. With L = 200, d = 50,
    // a = 10 and b = 30 the result is 10 + 20 * 50 / 200 = 15.
    return std::fabs(L) >= 1e-7 ? a + (b - a) * d / L : (a + b) / 2;
}

// Limits an index to 0..count - 1, so 5 with a count of 3 gives 2. count must be at least 1,
// because std::clamp is undefined when the upper bound is below the lower one. The result is a
// double, which is why callers cast it back to int.
double Clamp(int v, int count)
{
    return std::clamp(v, 0, count - 1);
}

// Fractions are shown as percentages, so 0.255 becomes 25.50. Lengths go through the unit helper
// when there is one, otherwise they are printed with two decimals.
CString EditText(bool fraction, double value)
{
    CString s;
    if (fraction)
        s.Format("%.2lf", value * 100);
    else if (g_pUnitHelper)
        s = g_pUnitHelper->FormatValue(value);
    else
        s.Format("%.2lf", value);
    return s;
}

// The sum of the areas of the entities tagged with the spar (either sign).
double TaggedArea(const CGVKCurves& c, int id)
{
    double a = 0;
    for (CCadObject* o : c)
        if (o->links[kOwnerTag] == id || o->links[kOwnerTag] == -id)
        {
            // Absolute values keep areas of opposite sign from cancelling. One NaN or infinite
            // area is left out instead of spoiling the whole sum.
            const double v = std::fabs(o->GetArea());
            if (std::isfinite(v))
                a += v;
        }
    return a;
}
} // namespace

// The section is named by the spar's position in the list, not by its Id. Loading and saving both
// build the name here, so they agree as long as they get the same index.
CString CSpar::GetIniSection(int index)
{
    CString s;
    s.Format("Spar_#%i", index);
    return s;
}

// Reads the settings only. Generated geometry, such as the sections, the shaped parts and the
// plate angle with its hinge, is not touched here. Some reads rely on earlier ones, so the order
// matters.
void CSpar::LoadIni(CIniFile& ini, int index)
{
    const CString s = GetIniSection(index);
    Id = ini.GetInt(s, "Id", 0);
    Nome = ini.GetString(s, "Nome", "");
    // The range is stored both as former ids and as indices. ResolveFormerRange tries the ids
    // first and needs the indices when an id no longer exists.
    IdOrdinataFrom = ini.GetInt(s, "IdOrdinataFrom", 1);
    IdOrdinataTo = ini.GetInt(s, "IdOrdinataTo", 2);
    IndOrdinataFrom = ini.GetInt(s, "IndOrdinataFrom", 0);
    IndOrdinataTo = ini.GetInt(s, "IndOrdinataTo", 1);
    CodiceWizard = ini.GetInt(s, "CodiceWizard", 0);
    TipoPosizionamento = ini.GetInt(s, "TipoPosizionamento", 0);
    // An unknown positioning type falls back to free placement, so the rest of the load works with
    // a type from the known range.
    if (TipoPosizionamento < 0 || TipoPosizionamento > kRightShaped)
        TipoPosizionamento = kFree;
    PosPerc = Read(ini, s, "PosPerc", 0);
    USE_POSX_PERC = ini.GetInt(s, "USE_POSX_PERC", 0);
    PosXPerc_From = Read(ini, s, "PosXPerc_From", 0);
    PosXPerc_To = Read(ini, s, "PosXPerc_To", 0);
    PosXMM_From = Read(ini, s, "PosXMM_From", 0);
    PosXMM_To = Read(ini, s, "PosXMM_To", 0);
    USE_POSY_PERC = ini.GetInt(s, "USE_POSY_PERC", 0);
    PosYPerc_From = Read(ini, s, "PosYPerc_From", 0);
    PosYPerc_To = Read(ini, s, "PosYPerc_To", 0);
    PosYMM_From = Read(ini, s, "PosYMM_From", 0);
    PosYMM_To = Read(ini, s, "PosYMM_To", 0);
    Angolo_From = Read(ini, s, "Angolo_From", 0);
    Angolo_To = Read(ini, s, "Angolo_To", 0);
    INTERPOLA_DRITTO_TOP = ini.GetInt(s, "INTERPOLA_DRITTO_TOP", 1);
    INTERPOLA_DRITTO_SIDE = ini.GetInt(s, "INTERPOLA_DRITTO_SIDE", 1);
    INTERPOLA_RADIAL = ini.GetInt(s, "INTERPOLA_RADIAL", 0);
    CUSTOM_PATH = ini.GetInt(s, "CUSTOM_PATH", 0);
    // Both the millimetre and the fraction lists are stored, and loading does not derive one from
    // the other.
    ReadPath(ini, s, "CustomPathPointsSideMM", &CustomPathPointsSideMM);
    ReadPath(ini, s, "CustomPathPointsTopMM", &CustomPathPointsTopMM);
    ReadPath(ini, s, "CustomPathPointsSidePerc", &CustomPathPointsSidePerc);
    ReadPath(ini, s, "CustomPathPointsTopPerc", &CustomPathPointsTopPerc);
    Forma = ini.GetInt(s, "Forma", 0);
    if (Forma < 0 || Forma > 5)
        Forma = 0;
    Tapered = ini.GetInt(s, "Tapered", 0);
    WidthMM = Read(ini, s, "WidthMM", 8);
    HeightMM = Read(ini, s, "HeightMM", 8);
    // The end size defaults to the start size just read, so it must come after it. A section with
    // WidthMM = 6 and no WidthEndMM gets an end width of 6, meaning no taper in width.
    WidthEndMM = Read(ini, s, "WidthEndMM", WidthMM);
    HeightEndMM = Read(ini, s, "HeightEndMM", HeightMM);
    OffsetStartMM = Read(ini, s, "OffsetStartMM", 0);
    OffsetEndMM = Read(ini, s, "OffsetEndMM", 0);
    Phantom = ini.GetInt(s, "Phantom", 0);
    if (IsShaped())
    {
        // The plate thickness takes the section width's key.
        ShapedThicknessMM = Read(ini, s, "WidthMM", 5);
        // Keeps the width equal to the plate thickness for shaped spars. If the key is absent,
        // both become 5 instead of the 8 used above.
        WidthMM = ShapedThicknessMM;
    }
    HeightType = ini.GetInt(s, "HeightType", 0);
    FixedHeightMM = Read(ini, s, "FixedHeightMM", 10);
    PropHeightPerc = Read(ini, s, "PropHeightPerc", 0.1);
    SlotHeightPerc = Read(ini, s, "SlotHeightPerc", 0.5);
    ADD_MATERIAL_FRONT = ini.GetInt(s, "ADD_MATERIAL_FRONT", 1);
    LenMaterialFrontMM = Read(ini, s, "LenMaterialFrontMM", 10);
    ADD_MATERIAL_REAR = ini.GetInt(s, "ADD_MATERIAL_REAR", 1);
    LenMaterialRearMM = Read(ini, s, "LenMaterialRearMM", 10);
    ShapedAlleggs.LoadIni(ini, s, "ShapedAlleggs");
    ShapedSplitLines.LoadIni(ini, s, "ShapedSplitLines");
    // CIdArray handles the stored form of the exception list, while the member is a plain list of
    // ints, so the ids are converted one by one.
    CIdArray ids;
    ids.LoadIni(ini, s, "ArrayIdOrdinateEccezione");
    ArrayIdOrdinateEccezione.clear();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        ArrayIdOrdinateEccezione.push_back(static_cast<int>(ids[i]));
    // Starts from the reset state, not from the values of an earlier load.
    Material.Reset();
    Material.LoadIni(ini, 0, s);
}

// Key names and fallbacks pair up with LoadIni, so a new setting has to be added to both, and to
// CopyFrom.
void CSpar::SaveIni(CIniFile& ini, int index) const
{
    const CString s = GetIniSection(index);
    ini.WriteInt(s, "Id", Id);
    ini.WriteString(s, "Nome", Nome);
    ini.WriteInt(s, "IdOrdinataFrom", IdOrdinataFrom);
    ini.WriteInt(s, "IdOrdinataTo", IdOrdinataTo);
    ini.WriteInt(s, "IndOrdinataFrom", IndOrdinataFrom);
    ini.WriteInt(s, "IndOrdinataTo", IndOrdinataTo);
    ini.WriteInt(s, "CodiceWizard", CodiceWizard);
    ini.WriteInt(s, "TipoPosizionamento", TipoPosizionamento);
    ini.WriteDouble(s, "PosPerc", PosPerc);
    ini.WriteInt(s, "USE_POSX_PERC", USE_POSX_PERC);
    ini.WriteDouble(s, "PosXPerc_From", PosXPerc_From);
    ini.WriteDouble(s, "PosXPerc_To", PosXPerc_To);
    ini.WriteDouble(s, "PosXMM_From", PosXMM_From);
    ini.WriteDouble(s, "PosXMM_To", PosXMM_To);
    ini.WriteInt(s, "USE_POSY_PERC", USE_POSY_PERC);
    ini.WriteDouble(s, "PosYPerc_From", PosYPerc_From);
    ini.WriteDouble(s, "PosYPerc_To", PosYPerc_To);
    ini.WriteDouble(s, "PosYMM_From", PosYMM_From);
    ini.WriteDouble(s, "PosYMM_To", PosYMM_To);
    ini.WriteDouble(s, "Angolo_From", Angolo_From);
    ini.WriteDouble(s, "Angolo_To", Angolo_To);
    ini.WriteInt(s, "INTERPOLA_DRITTO_TOP", INTERPOLA_DRITTO_TOP);
    ini.WriteInt(s, "INTERPOLA_DRITTO_SIDE", INTERPOLA_DRITTO_SIDE);
    ini.WriteInt(s, "INTERPOLA_RADIAL", INTERPOLA_RADIAL);
    ini.WriteInt(s, "CUSTOM_PATH", CUSTOM_PATH);
    WritePath(ini, s, "CustomPathPointsSideMM", CustomPathPointsSideMM);
    WritePath(ini, s, "CustomPathPointsTopMM", CustomPathPointsTopMM);
    WritePath(ini, s, "CustomPathPointsSidePerc", CustomPathPointsSidePerc);
    WritePath(ini, s, "CustomPathPointsTopPerc", CustomPathPointsTopPerc);
    ini.WriteInt(s, "Forma", Forma);
    ini.WriteInt(s, "Tapered", Tapered);
    ini.WriteDouble(s, "WidthMM", WidthMM);
    ini.WriteDouble(s, "HeightMM", HeightMM);
    ini.WriteDouble(s, "WidthEndMM", WidthEndMM);
    ini.WriteDouble(s, "HeightEndMM", HeightEndMM);
    ini.WriteDouble(s, "OffsetStartMM", OffsetStartMM);
    ini.WriteDouble(s, "OffsetEndMM", OffsetEndMM);
    ini.WriteInt(s, "Phantom", Phantom);
    // Writes WidthMM a second time, on purpose after the plain width, so that a shaped spar stores
    // its plate thickness under that key. Moving this above the first write would store the
    // section width instead.
    if (IsShaped())
        ini.WriteDouble(s, "WidthMM", ShapedThicknessMM);
    ini.WriteInt(s, "HeightType", HeightType);
    ini.WriteDouble(s, "FixedHeightMM", FixedHeightMM);
    ini.WriteDouble(s, "PropHeightPerc", PropHeightPerc);
    ini.WriteDouble(s, "SlotHeightPerc", SlotHeightPerc);
    ini.WriteInt(s, "ADD_MATERIAL_FRONT", ADD_MATERIAL_FRONT);
    ini.WriteDouble(s, "LenMaterialFrontMM", LenMaterialFrontMM);
    ini.WriteInt(s, "ADD_MATERIAL_REAR", ADD_MATERIAL_REAR);
    ini.WriteDouble(s, "LenMaterialRearMM", LenMaterialRearMM);
    ShapedAlleggs.SaveIni(ini, s, "ShapedAlleggs");
    ShapedSplitLines.SaveIni(ini, s, "ShapedSplitLines");
    CIdArray ids;
    for (int id : ArrayIdOrdinateEccezione)
        ids.Add(static_cast<DWORD>(id));
    ids.SaveIni(ini, s, "ArrayIdOrdinateEccezione");
    Material.SaveIni(ini, 0, s);
}

// Copies settings and generated geometry alike, field by field, so a new member is lost in copies
// until it is added here. The Id is copied too, so the copy matches the same tagged entities as
// its source until it gets another Id.
void CSpar::CopyFrom(const CSpar& o)
{
    if (&o == this)
        return;
    Id = o.Id;
    Nome = o.Nome;
    IdOrdinataFrom = o.IdOrdinataFrom;
    IdOrdinataTo = o.IdOrdinataTo;
    IndOrdinataFrom = o.IndOrdinataFrom;
    IndOrdinataTo = o.IndOrdinataTo;
    CodiceWizard = o.CodiceWizard;
    TipoPosizionamento = o.TipoPosizionamento;
    PosPerc = o.PosPerc;
    USE_POSX_PERC = o.USE_POSX_PERC;
    PosXPerc_From = o.PosXPerc_From;
    PosXPerc_To = o.PosXPerc_To;
    PosXMM_From = o.PosXMM_From;
    PosXMM_To = o.PosXMM_To;
    USE_POSY_PERC = o.USE_POSY_PERC;
    PosYPerc_From = o.PosYPerc_From;
    PosYPerc_To = o.PosYPerc_To;
    PosYMM_From = o.PosYMM_From;
    PosYMM_To = o.PosYMM_To;
    Angolo_From = o.Angolo_From;
    Angolo_To = o.Angolo_To;
    INTERPOLA_DRITTO_TOP = o.INTERPOLA_DRITTO_TOP;
    INTERPOLA_DRITTO_SIDE = o.INTERPOLA_DRITTO_SIDE;
    INTERPOLA_RADIAL = o.INTERPOLA_RADIAL;
    CUSTOM_PATH = o.CUSTOM_PATH;
    CustomPathPointsSideMM = o.CustomPathPointsSideMM;
    CustomPathPointsTopMM = o.CustomPathPointsTopMM;
    CustomPathPointsSidePerc = o.CustomPathPointsSidePerc;
    CustomPathPointsTopPerc = o.CustomPathPointsTopPerc;
    Forma = o.Forma;
    Tapered = o.Tapered;
    WidthMM = o.WidthMM;
    HeightMM = o.HeightMM;
    WidthEndMM = o.WidthEndMM;
    HeightEndMM = o.HeightEndMM;
    OffsetStartMM = o.OffsetStartMM;
    OffsetEndMM = o.OffsetEndMM;
    Phantom = o.Phantom;
    ShapedThicknessMM = o.ShapedThicknessMM;
    HeightType = o.HeightType;
    FixedHeightMM = o.FixedHeightMM;
    PropHeightPerc = o.PropHeightPerc;
    SlotHeightPerc = o.SlotHeightPerc;
    ADD_MATERIAL_FRONT = o.ADD_MATERIAL_FRONT;
    LenMaterialFrontMM = o.LenMaterialFrontMM;
    ADD_MATERIAL_REAR = o.ADD_MATERIAL_REAR;
    LenMaterialRearMM = o.LenMaterialRearMM;
    ShapedAlleggs.CopyFrom(o.ShapedAlleggs);
    ShapedSplitLines.CopyFrom(o.ShapedSplitLines);
    ArrayIdOrdinateEccezione = o.ArrayIdOrdinateEccezione;
    Material.CopyFrom(o.Material);
    // From here on come members that the settings section does not hold: a copy carries them, a
    // save and load does not.
    Modified = o.Modified;
    RadialStart = o.RadialStart;
    RadialEnd = o.RadialEnd;
    Sections.Copy(o.Sections);
    SectionFormerIds = o.SectionFormerIds;
    SectionStations = o.SectionStations;
    ShapedFlatPart.Copy(o.ShapedFlatPart);
    ShapedWork.Copy(o.ShapedWork);
    ShapedParts.Copy(o.ShapedParts);
    PlateAngle = o.PlateAngle;
    Hinge = o.Hinge;
    PlateEnd = o.PlateEnd;
}

// Finds both ends by id, falls back on the clamped index, then writes ids and indices back in
// ascending order. With former ids 10, 20, 30, a From id of 30 and an unknown To id whose index is
// 0, the ends are 2 and 0, and the range becomes indices 0..2 with ids 10 and 30. Both ends may
// land on the same former. Returns FALSE and changes nothing when there are no formers.
BOOL CSpar::ResolveFormerRange(const COrdinate* formers)
{
    if (!formers || formers->GetSize() == 0)
        return FALSE;
    const int n = formers->GetSize();
    int a = formers->FindIndexById(IdOrdinataFrom);
    int b = formers->FindIndexById(IdOrdinataTo);
    if (a < 0)
        a = static_cast<int>(Clamp(IndOrdinataFrom, n));
    if (b < 0)
        b = static_cast<int>(Clamp(IndOrdinataTo, n));
    // Ends and GetVolume both count on the From index not being above the To index.
    IndOrdinataFrom = std::min(a, b);
    IndOrdinataTo = std::max(a, b);
    // Refreshes the ids as well, so an end that was found by index is found by id next time.
    IdOrdinataFrom = formers->GetAt(IndOrdinataFrom)->GetId();
    IdOrdinataTo = formers->GetAt(IndOrdinataTo)->GetId();
    return TRUE;
}

// Replaces the custom path with a single point halfway between the end formers, at the mean of the
// start and end positions. The millimetre lists are emptied before the range is checked, so they
// stay empty when it cannot be resolved.
void CSpar::InitCustomPath(const COrdinate* formers)
{
    CustomPathPointsSideMM.clear();
    CustomPathPointsTopMM.clear();
    if (!ResolveFormerRange(formers))
        return;
    const COrdinata* s = formers->GetAt(IndOrdinataFrom);
    const COrdinata* e = formers->GetAt(IndOrdinataTo);
    if (s && e)
    {
        const double x = (s->PosMM + e->PosMM) / 2;
        CustomPathPointsSideMM.push_back({x, (PosYMM_From + PosYMM_To) / 2});
        // The top view takes the sideways position with its sign reversed: X values of 10 and 20
        // give -15.
        CustomPathPointsTopMM.push_back({x, -(PosXMM_From + PosXMM_To) / 2});
    }
    // Brings the fraction lists in line with the new point; this relies on the indices resolved
    // above.
    UpdateFromFormers(formers);
}

namespace
{
// s and e may be null, so they can be used only when ok is true.
struct RangeEnds
{
    const COrdinata* s = nullptr;
    const COrdinata* e = nullptr;
    bool ok = false;
};

RangeEnds Ends(const COrdinate* formers, const CSpar& spar)
{
    RangeEnds r;
    if (!formers)
        return r;
    r.s = formers->GetAt(spar.IndOrdinataFrom);
    r.e = formers->GetAt(spar.IndOrdinataTo);
    // The minimum length of 1 keeps the division by the range length in ToFractions sound. It also
    // rejects a reversed range, whose difference is negative, and one that starts and ends on the
    // same former.
    r.ok = r.s && r.e && r.e->PosMM - r.s->PosMM >= 1.0;
    return r;
}

// The view's local size at X: half width (top) or height (side), linear between the ends.
double LocalSize(const RangeEnds& r, double x, bool top)
{
    const double L = r.e->PosMM - r.s->PosMM;
    const double a = top ? r.s->HalfWidthMM : r.s->HeightMM;
    const double b = top ? r.e->HalfWidthMM : r.e->HeightMM;
    // With formers at 100 and 300 and half widths of 40 and 60, the half width at 150 is 45.
    return Lerp(L, x - r.s->PosMM, a, b);
}

void ToFractions(const RangeEnds& r, const CSparPath& mm, CSparPath* frac, bool top)
{
    *frac = mm;
    const double L = r.e->PosMM - r.s->PosMM;
    for (CSparPathPoint& p : *frac)
    {
        const double size = LocalSize(r, p.x, top);
        // y is converted before x, because LocalSize needs x still in millimetres. Continuing that
        // example, the point (150, 9) becomes (0.25, 0.2). Where the local size is practically
        // zero the fraction is set to 0.
        p.y = std::fabs(size) > 1e-7 ? p.y / size : 0.0;
        p.x = (p.x - r.s->PosMM) / L;
    }
}

void ToMillimetres(const RangeEnds& r, const CSparPath& frac, CSparPath* mm, bool top)
{
    *mm = frac;
    const double L = r.e->PosMM - r.s->PosMM;
    for (CSparPathPoint& p : *mm)
    {
        // Here x goes first, again because LocalSize wants millimetres: 0.25 gives 100 + 200 *
        // 0.25 = 150, then 0.2 * 45 gives 9.
        p.x = r.s->PosMM + L * p.x;
        p.y *= LocalSize(r, p.x, top);
    }
}
} // namespace

// Treats the millimetre lists as the source and overwrites the fractions. Nothing changes if the
// range is unusable, the lists are empty, or the side and top views have different numbers of
// points.
void CSpar::UpdateFromFormers(const COrdinate* formers)
{
    const RangeEnds r = Ends(formers, *this);
    if (!r.ok || CustomPathPointsSideMM.size() != CustomPathPointsTopMM.size() ||
        CustomPathPointsSideMM.empty())
        return;
    ToFractions(r, CustomPathPointsSideMM, &CustomPathPointsSidePerc, false);
    ToFractions(r, CustomPathPointsTopMM, &CustomPathPointsTopPerc, true);
}

// The opposite direction: the path keeps its proportions when formers move or change size, so a
// fraction of 0.2 goes from 9 to 18 when the local half width grows from 45 to 90. After such a
// change, call this before UpdateFromFormers, which would otherwise recompute the fractions from
// the old millimetres.
void CSpar::UpdateMMFromFractions(const COrdinate* formers)
{
    const RangeEnds r = Ends(formers, *this);
    if (!r.ok || CustomPathPointsSidePerc.size() != CustomPathPointsTopPerc.size() ||
        CustomPathPointsSidePerc.empty())
        return;
    ToMillimetres(r, CustomPathPointsSidePerc, &CustomPathPointsSideMM, false);
    ToMillimetres(r, CustomPathPointsTopPerc, &CustomPathPointsTopMM, true);
}

namespace
{
// Besides returning the point, this updates the spar: an axis set by fraction has its millimetre
// position recomputed from the former and stored. The indices are used as they stand, so the range
// should be resolved beforehand.
BOOL ShowPoint(CSpar& s, CProgetto& project, bool start, VERTEX* point)
{
    const COrdinata* f = project.Formers.GetAt(start ? s.IndOrdinataFrom : s.IndOrdinataTo);
    if (!f || !point)
        return FALSE;
    // References to the members, so the assignments below write into the spar itself.
    double& x = start ? s.PosXMM_From : s.PosXMM_To;
    double& y = start ? s.PosYMM_From : s.PosYMM_To;
    // The Perc fields hold fractions, not percentages: 0.25 of a half width of 80 gives 20.
    if (s.USE_POSX_PERC)
        x = f->HalfWidthMM * (start ? s.PosXPerc_From : s.PosXPerc_To);
    if (s.USE_POSY_PERC)
        y = f->HeightMM * (start ? s.PosYPerc_From : s.PosYPerc_To);
    *point = MakeVertex(x, y);
    return TRUE;
}

// Turns a dropped position into the texts for the edit fields, each axis in the mode the spar uses
// for it. The spar itself is not changed.
CSparPointTexts Dropped(const CSpar& s, CProgetto& project, bool start, double x, double y)
{
    CSparPointTexts t;
    const COrdinata* f = project.Formers.GetAt(start ? s.IndOrdinataFrom : s.IndOrdinataTo);
    const double hw = f ? f->HalfWidthMM : 0, h = f ? f->HeightMM : 0;
    // A missing former or a size near zero gives a fraction of 0 instead of a division by zero. A
    // drop at x = 20 on a half width of 80 gives 0.25, shown as 25.00.
    const double fx = std::fabs(hw) > 1e-7 ? x / hw : 0, fy = std::fabs(h) > 1e-7 ? y / h : 0;
    t.x = EditText(s.USE_POSX_PERC != 0, s.USE_POSX_PERC ? fx : x);
    t.y = EditText(s.USE_POSY_PERC != 0, s.USE_POSY_PERC ? fy : y);
    return t;
}
} // namespace

// Not const, because showing the point can rewrite the stored millimetre position.
BOOL CSpar::ShowStartPoint(CProgetto& project, VERTEX* point)
{
    return ShowPoint(*this, project, true, point);
}

BOOL CSpar::ShowEndPoint(CProgetto& project, VERTEX* point)
{
    return ShowPoint(*this, project, false, point);
}

CSparPointTexts CSpar::OnStartPointDropped(CProgetto& project, double x, double y) const
{
    return Dropped(*this, project, true, x, y);
}

CSparPointTexts CSpar::OnEndPointDropped(CProgetto& project, double x, double y) const
{
    return Dropped(*this, project, false, x, y);
}

// Adds up the volume bay by bay between neighbouring formers, from the areas of this spar's
// entities on each. It uses the stored indices without resolving them, limited to the formers that
// exist.
double CSpar::GetVolume(const CProgetto& project) const
{
    const COrdinate& formers = project.Formers;
    const int first = std::max(0, IndOrdinataFrom);
    const int last = std::min(formers.GetSize() - 1, IndOrdinataTo);
    double v = 0;
    for (int i = first; i < last; ++i)
    {
        const COrdinata* a = formers.GetAt(i);
        const COrdinata* b = formers.GetAt(i + 1);
        const double a1 = TaggedArea(a->CurvesSpars, Id), a2 = TaggedArea(b->CurvesSpars, Id);
        // A bay counts only if the spar has area on both of its formers.
        if (a1 <= 0 || a2 <= 0)
            continue;
        const double d = std::fabs(b->PosMM - a->PosMM);
        // Volume of a frustum, which allows for a section that changes along the bay. Areas of 100
        // and 400 at a distance of 30 give (100 + 400 + 200) * 30 / 3 = 7000.
        v += (a1 + a2 + std::sqrt(a1 * a2)) * d / 3;
    }
    return std::isfinite(v) ? v : 0.0;
}

// Height on a straight line that passes through PosYMM_From at the hinge and rises with
// PlateAngle, in radians. With the hinge at x = 100, a start height of 5 and an angle of pi / 4, x
// = 130 gives 35. PlateAngle and Hinge must have been set before, as loading does not supply them.
double CSpar::GetPlateHeightAt(double x) const
{
    return std::tan(PlateAngle) * (x - Hinge.x) + PosYMM_From;
}

// Stretches the distance from the hinge to its length along the sloping plate. A negative factor
// asks for 1 / cos(PlateAngle); zero or more is used as given. At pi / 3 the factor is 2, so a
// point 10 past the hinge lands 20 past it.
double CSpar::GetDevelopedX(double x, double factor) const
{
    if (factor < 0)
    {
        const double c = std::cos(PlateAngle);
        // For a plate that is almost vertical the cosine nears zero, so the distance is left
        // unstretched.
        factor = std::fabs(c) > 1e-7 ? 1 / c : 1;
    }
    return Hinge.x + factor * (x - Hinge.x);
}
