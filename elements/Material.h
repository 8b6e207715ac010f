#pragma once
// A material a part is cut from: its name, its weight type and its specific weight.
#include "platform/afx/String.h"

class CIniFile;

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

    CString Nome = "Default";
    CString Descrizione;
    int TipoPeso = kWeightPerVolume;
    double Peso = 0.0;
    int Id = kPlaceholderId;
};

// Whether the program's unit of measurement is the inch.
bool ProgramUsesInches();
