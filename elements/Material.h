#pragma once
// A material a part is cut from: its name, its weight type and its specific weight.
#include "platform/afx/String.h"

class CIniFile;
class CMaterialsDB;
struct CMaterialComboFill;

class CMaterial
{
public:
    // Weight types; bit values, used as a mask.
    static constexpr int kWeightPerVolume = 1; // grams per cubic decimetre
    static constexpr int kWeightPerArea = 2;   // grams per square decimetre
    static constexpr int kWeightPerLength = 4; // grams per decimetre
    static constexpr int kPlaceholderId = -1;

    CMaterial() = default;
    virtual ~CMaterial() = default;
    CMaterial(const CMaterial&) = default;
    CMaterial& operator=(const CMaterial&) = default;

    // Section "MAT_#<index>", or "<prefix>_MAT_#<index>" with a prefix.
    static CString GetIniSection(int index, const char* prefix);
    // Reading keeps the current values as defaults; the keys beyond "Id" only for an Id of 0
    // or more, written likewise.
    void LoadIni(CIniFile& file, int index, const char* prefix);
    void SaveIni(CIniFile& file, int index, const char* prefix) const;

    // Back to the placeholder "Default" (Id -1).
    void Reset();
    // Copies the stored fields, Id included.
    void CopyFrom(const CMaterial& other);

    // Texts and display units of the weight type; inches when the program's unit is.
    CString GetWeightTypeText() const;
    CString GetWeightUnitText() const;
    CString GetWeightUnitText(bool inches) const;
    int GetWeightTypeIndex() const;
    void SetWeightTypeFromIndex(int index);
    double GetDisplayFactor() const;
    double GetDisplayFactor(bool inches) const;
    double GetDisplayWeight() const;
    double GetDisplayWeight(bool inches) const;
    // "%.5lf %s" of the display weight and its unit.
    CString GetWeightText() const;
    CString GetWeightText(bool inches) const;

    // Item data of the entry of a part's own material that the database lacks.
    static constexpr int kDefaultEntryData = -1;
    // The entries of a part's material combo, called on the part's own material: the
    // category default first (when given, data -1), then every database material whose type
    // shares a bit with typeMask (data its Id). The entry of this material's Id is selected,
    // the default when this is the placeholder; an own material the database does not offer
    // gets a "Not in DB" entry (data its own Id), selected, when a default is given.
    void FillCombo(CMaterialComboFill& out, const CMaterialsDB& db, int typeMask,
                   const CMaterial* defaultMaterial) const;

    CString Nome = "Default";
    CString Descrizione;
    int TipoPeso = kWeightPerVolume;
    double Peso = 0.0;
    int Id = kPlaceholderId;
};

// Whether the program's unit of measurement is the inch.
bool ProgramUsesInches();
