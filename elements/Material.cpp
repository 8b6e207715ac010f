/*
 * Keeps the INI record of one material, turns its weight into display units and fills the list a
 * material is chosen from. Peso is held in the metric unit of its weight type, and the table of
 * weight types supplies the name, unit and factor whenever it is shown. The overloads without an
 * argument ask ProgramUsesInches and pass the answer on. FillCombo builds its entries from those
 * texts, so they follow the program's unit too.
 */
#include "elements/Material.h"

#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "elements/MaterialComboFill.h"
#include "elements/MaterialsDB.h"

#include <cmath>
#include <iterator>

namespace
{
struct WeightTypeRow
{
    int code;
    const char* text;
    const char* metricUnit;
    // Both factors multiply the stored weight: an area weight of 0.8 shows as 80 in metric units
    // and as about 0.262 in inch units.
    double metricFactor;
    const char* inchUnit;
    double inchFactor;
};

// g/dm3 to oz per cubic foot, g/dm2 to g/m2 or oz per square foot, g/dm to oz per foot.
constexpr WeightTypeRow kWeightTypes[] = {
    {CMaterial::kWeightPerVolume, "Weight/Volume", "gr/dmc", 1.0, "oz/cu ft", 0.9988475054297503},
    {CMaterial::kWeightPerArea, "Weight/Area", "gr/mq", 100.0, "oz/sq ft", 0.32770650043199956},
    {CMaterial::kWeightPerLength, "Weight/Length", "gr/dm", 1.0, "oz/ft", 0.10751514855951524},
};

const WeightTypeRow* RowOf(int code)
{
    for (const WeightTypeRow& r : kWeightTypes)
        if (r.code == code)
            return &r;
    // Callers take null as an unknown type and fall back to an empty text or a factor of 1.
    return nullptr;
}
} // namespace

bool ProgramUsesInches()
{
    // Without a unit helper the program counts as metric.
    return g_pUnitHelper && g_pUnitHelper->IsInch();
}

CString CMaterial::GetIniSection(int index, const char* prefix)
{
    CString section;
    if (prefix && *prefix)
        section.Format("%s_MAT_#%i", prefix, index);
    else
        section.Format("MAT_#%i", index);
    return section;
}

void CMaterial::LoadIni(CIniFile& file, int index, const char* prefix)
{
    const CString section = GetIniSection(index, prefix);
    // The current Id is the default, so a section without the key keeps it, and a placeholder then
    // stays one.
    Id = file.GetInt(section, "Id", Id);
    if (Id < 0)
        return;
    Nome = file.GetString(section, "Nome", Nome);
    Descrizione = file.GetString(section, "Descrizione", Descrizione);
    TipoPeso = file.GetInt(section, "TipoPeso", TipoPeso);
    // A weight that is no number keeps the one before.
    const double weight = file.GetDouble(section, "Peso", Peso);
    if (std::isfinite(weight))
        Peso = weight;
}

void CMaterial::SaveIni(CIniFile& file, int index, const char* prefix) const
{
    const CString section = GetIniSection(index, prefix);
    file.WriteInt(section, "Id", Id);
    // Other keys already in the section are not touched, but LoadIni passes over them because of
    // the negative Id.
    if (Id < 0)
        return;
    file.WriteString(section, "Nome", Nome);
    file.WriteString(section, "Descrizione", Descrizione);
    file.WriteInt(section, "TipoPeso", TipoPeso);
    file.WriteDouble(section, "Peso", Peso);
}

void CMaterial::Reset()
{
    CopyFrom(CMaterial());
}

void CMaterial::CopyFrom(const CMaterial& other)
{
    // The fields are listed by hand: a new one must be added here, or Reset and
    // CMaterialsDB::CopyById will leave it unchanged.
    Nome = other.Nome;
    Descrizione = other.Descrizione;
    TipoPeso = other.TipoPeso;
    Peso = other.Peso;
    Id = other.Id;
}

CString CMaterial::GetWeightTypeText() const
{
    const WeightTypeRow* r = RowOf(TipoPeso);
    return r ? r->text : "";
}

CString CMaterial::GetWeightUnitText() const
{
    return GetWeightUnitText(ProgramUsesInches());
}

CString CMaterial::GetWeightUnitText(bool inches) const
{
    const WeightTypeRow* r = RowOf(TipoPeso);
    if (!r)
        return "";
    return inches ? r->inchUnit : r->metricUnit;
}

int CMaterial::GetWeightTypeIndex() const
{
    // These numbers are the row positions in kWeightTypes, which SetWeightTypeFromIndex reads by
    // position, so both must change together. An unknown type gives index 0.
    switch (TipoPeso)
    {
    case kWeightPerArea:
        return 1;
    case kWeightPerLength:
        return 2;
    default:
        return 0;
    }
}

void CMaterial::SetWeightTypeFromIndex(int index)
{
    // An index outside the table, such as -1 for no selection, keeps the type.
    if (index >= 0 && index < static_cast<int>(std::size(kWeightTypes)))
        TipoPeso = kWeightTypes[index].code;
}

double CMaterial::GetDisplayFactor() const
{
    return GetDisplayFactor(ProgramUsesInches());
}

double CMaterial::GetDisplayFactor(bool inches) const
{
    const WeightTypeRow* r = RowOf(TipoPeso);
    if (!r)
        return 1.0;
    return inches ? r->inchFactor : r->metricFactor;
}

double CMaterial::GetDisplayWeight() const
{
    return GetDisplayWeight(ProgramUsesInches());
}

double CMaterial::GetDisplayWeight(bool inches) const
{
    return Peso * GetDisplayFactor(inches);
}

CString CMaterial::GetWeightText() const
{
    return GetWeightText(ProgramUsesInches());
}

CString CMaterial::GetWeightText(bool inches) const
{
    CString text;
    // An area weight of 0.8 gives "80.00000 gr/mq" in metric units.
    text.Format("%.5lf %s", GetDisplayWeight(inches), GetWeightUnitText(inches).GetString());
    return text;
}

void CMaterial::FillCombo(CMaterialComboFill& out, const CMaterialsDB& db, int typeMask,
                          const CMaterial* defaultMaterial) const
{
    out.Clear();
    if (defaultMaterial)
    {
        CString text;
        text.Format("%s = #%li %s - %s", "Default", static_cast<long>(defaultMaterial->Id),
                    defaultMaterial->Nome.GetString(), defaultMaterial->GetWeightText().GetString());
        out.entries.push_back({text, kDefaultEntryData});
        // Selected for now; a match in the database or the own entry at the end replaces it.
        out.selection = 0;
    }
    bool found = false;
    for (int i = 0; i < db.GetSize(); ++i)
    {
        const CMaterial* m = db.GetAt(i);
        // A mask of 3 lets volume (1) and area (2) through and drops length, as 4 & 3 is 0.
        if ((m->TipoPeso & typeMask) == 0)
            continue;
        CString text;
        text.Format("#%li %s - %s", static_cast<long>(m->Id), m->Nome.GetString(),
                    m->GetWeightText().GetString());
        out.entries.push_back({text, m->Id});
        // Only the first entry with this Id is selected. A material dropped by the mask never gets
        // here, so even one with the right Id counts as not found.
        if (m->Id == Id && !found)
        {
            out.selection = static_cast<int>(out.entries.size()) - 1;
            found = true;
        }
    }
    // A part that weighs with its own material must not show the default.
    if (!found && Id >= 0 && defaultMaterial)
    {
        CString text;
        text.Format("%s: #%li %s - %s", "Not in DB", static_cast<long>(Id), Nome.GetString(),
                    GetWeightText().GetString());
        out.entries.push_back({text, Id});
        out.selection = static_cast<int>(out.entries.size()) - 1;
    }
}
