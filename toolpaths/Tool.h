#pragma once
// CTool: one cutting tool or, with kind -1, a group of the tool database. Lengths are held
// in millimetres and rates in millimetres per second; Units and RateUnits only choose how
// they are shown.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"
#include "toolpaths/ToolList.h"

#include <cstdint>

class CFile;
class CGVKCurves;
class CCadDrawing;

enum ToolKind : std::int32_t
{
    TOOL_GROUP = -1,
    TOOL_BALL_NOSE = 0,
    TOOL_SLOT_DRILL,
    TOOL_RADIUSED_SLOT_DRILL,
    TOOL_V_BIT,
    TOOL_RADIUSED_ENGRAVING,
    TOOL_FLAT_ENGRAVING,
    TOOL_RADIUSED_FLAT_ENGRAVING,
    TOOL_OGEE,
    TOOL_ROMAN_OGEE,
    TOOL_ROUNDOVER,
    TOOL_RAISED_PANEL_OGEE,
    TOOL_RAISED_PANEL_COVE,
    TOOL_RAISED_PANEL_STRAIGHT,
};
inline constexpr int kToolKindCount = 13;

// The string id of a kind's name (64281 for "Ball Nose" on); 0 outside 0..12.
int ToolKindNameId(int kind);
// The names of the rate units, 0 "mm/sec" to 5 "ft/min"; empty outside.
const char* RateUnitName(int rateUnits);

// Nesting of tool records inside list blocks: deeper records are refused, so a hostile
// file cannot exhaust the stack.
inline constexpr int kMaxToolNesting = 32;

class CTool
{
public:
    CTool();
    ~CTool();
    // Deep copies: the laser export and the toolpath records hold tools by value.
    CTool(const CTool& src);
    CTool& operator=(const CTool& src);

    // Every field; the children are replaced by deep copies of the source's.
    void Copy(const CTool& src);
    // Names, kind, number, units and the fourteen values within 1e-7; flags, children and
    // the spare values are not compared.
    bool IsEqual(const CTool& other) const;

    double ToToolUnits(double mm) const;
    double FromToolUnits(double value) const;
    double ToRateUnits(double mmPerSecond) const;
    double FromRateUnits(double value) const;

    // One tool record, children included. Read fills this tool only when the whole record
    // was read; a newer version gives message 64033 and FALSE; damaged bytes throw.
    BOOL Read(CFile* f);
    BOOL Write(CFile* f) const;
    void ClearSelected();

    bool IsGroup() const { return Tipo < 0; }

    // The side profile (ToolProfile.cpp): polylines in millimetres, tip at the origin, axis
    // along Y. Nothing is added when the geometry is invalid.
    void BuildProfile(CGVKCurves* container) const;
    void BuildProfile(CCadDrawing* drawing) const;
    // The profile's width at depth above the tip, in millimetres or inches.
    double GetCuttingWidth(double depth, BOOL inches) const;

    CString Nome;
    CString Descrizione;
    std::int32_t Tipo = TOOL_GROUP;
    BYTE Expanded = 0;
    BYTE Selected = 0;
    CToolList Children;
    std::int32_t Number = 1;
    std::int32_t Units = 0;
    std::int32_t RateUnits = 0;
    double StepOver_mm = 0.0;
    double SpindleSpeed = 0.0;
    double FeedRate = 0.0;
    double PlungRate = 0.0;
    double StepDown_mm = 0.0;
    double DD_par_mm = 0.0;
    double R_par_mm = 0.0;
    double A_par_mm = 0.0;
    double C_par_mm = 0.0;
    double F_par_mm = 0.0;
    double d_par_mm = 0.0;
    double s_par_mm = 0.0;
    double HH_par_mm = 0.0;
    double h_par_mm = 0.0;
    double Spare1 = 0.0;
    std::int32_t Spare2 = 0;
    double Spare3 = 0.0;

private:
    friend class CToolList;
    void CopyValues(const CTool& src);
    BOOL ReadAtDepth(CFile* f, int depth);
};
