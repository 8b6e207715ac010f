/*
 * Moves the cutting wizard's values between one ini section and CExportCamSettings, and turns them
 * into job settings and a nesting run. Each page has a reader and a writer that must agree on
 * their keys; the readers replace unusable numbers by defaults. ReadSheet supplies the thickness
 * and origin level that the safe Z conversions depend on, so it comes before them. The rotation,
 * the copies, safeZ and cornerOvercut have no key here and keep what the caller sets. JobSettings
 * and NestCamParts use the grid totals as they stand, so UpdateGrid must have run after a change
 * of sheet or counts.
 */
#include "exportwizards/ExportCamSettings.h"

#include "core/IniFile.h"
#include "drawing/CadDrawing.h"
#include "nesting/Nesting.h"
#include "platform/ui/StringTable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// Short name for the section that holds all keys read and written below.
constexpr const char* S = kExportCamSection;

// A stored length: finite and within reach of a machine, else the default.
double Length(CIniFile& ini, const char* key, double def, double lo, double hi)
{
    // Both bounds are allowed values. A value outside them is not moved to the nearest bound: a
    // stored sheet width of 0 gives the default 300, not 0.001.
    const double v = ini.GetDouble(S, key, def);
    return std::isfinite(v) && v >= lo && v <= hi ? v : def;
}

// Same rule for whole numbers: with the range 1..1000 and default 1, a stored 5000 gives 1, not
// 1000.
int Int(CIniFile& ini, const char* key, int def, int lo, int hi)
{
    const int v = ini.GetInt(S, key, def);
    return v >= lo && v <= hi ? v : def;
}

// Only 0 and 1 count; a stored 2 gives the default and is not read as true.
int Flag(CIniFile& ini, const char* key, int def)
{
    return Int(ini, key, def, 0, 1);
}

// Takes millimetres in either case and converts for display only: 5 gives "5.00 mm" or, as 5 /
// 25.4, "0.197 in".
CString WithUnit(double mm, bool inch)
{
    return inch ? FormatString("%.3lf in", mm / 25.4) : FormatString("%.2lf mm", mm);
}

// Upper limit for stored lengths, in millimetres; its negative is the lower limit for the home
// position.
constexpr double kFar = 1e6;
} // namespace

// Splits the index into three columns, three rows and two levels. Index 14 gives column 14 % 3 =
// 2, row (14 % 9) / 3 = 1 and level 14 / 9 = 1. The four fields must stay in step, so change the
// origin through here.
void CExportCamSettings::SetOrigin(int index)
{
    if (index < 0 || index > 17)
        index = 0;
    originIndex = index;
    originColumn = index % 3;
    originRow = (index % 9) / 3;
    originLevel = index / 9;
}

// Plain multiples of the sheet, without the spacing: three columns of 300 mm make 900. Nothing
// else recomputes the totals, so call it after changing a count or a sheet size.
void CExportCamSettings::UpdateGrid()
{
    gridWidth = columns * sheetWidth;
    gridHeight = rows * sheetHeight;
}

void CExportCamSettings::ReadSheet(CIniFile& ini)
{
    sheetWidth = Length(ini, "WidthMaterialMM", 300.0, 1e-3, kFar);
    sheetHeight = Length(ini, "HeightMaterialMM", 200.0, 1e-3, kFar);
    thickness = Length(ini, "ThicknessMaterialMM", 5.0, 1e-3, kFar);
    // Read without a range check because SetOrigin does its own.
    SetOrigin(ini.GetInt(S, "iPO", 0));
    columns = Int(ini, "NumXSheets", 1, 1, 1000);
    rows = Int(ini, "NumYSheets", 1, 1, 1000);
    // Two rules meet here: a stored 0.4 is a valid length and is raised to 1, while -3 is out of
    // range and becomes the default 10.
    spacing = std::max(1.0, Length(ini, "SpazioMM", 10.0, 0.0, kFar));
    drawLabels = Flag(ini, "DisegnaLabels", 1);
    keepFormersTogether = Flag(ini, "KeepTogetherFormers", 1);
    labelStyle.height = static_cast<float>(Length(ini, "StileTesto.Altezza", 8.0, 1e-3, kFar));
    labelStyle.fontName = ini.GetString(S, "StileTesto.NomeFont", "Engr#Arial");
    // The default passed above serves a missing key; this also covers a name stored empty.
    if (labelStyle.fontName.IsEmpty())
        labelStyle.fontName = "Engr#Arial";
    // The range 0..255 makes the cast to BYTE lossless.
    labelStyle.fontStyle = static_cast<BYTE>(Int(ini, "StileTesto.StileFont", 0, 0, 255));
    // Last, since it multiplies the sizes and counts read above.
    UpdateGrid();
}

// Column, row, level and the grid totals are left out because ReadSheet derives them again from
// the values written here.
void CExportCamSettings::WriteSheet(CIniFile& ini) const
{
    ini.WriteDouble(S, "WidthMaterialMM", sheetWidth);
    ini.WriteDouble(S, "HeightMaterialMM", sheetHeight);
    ini.WriteDouble(S, "ThicknessMaterialMM", thickness);
    ini.WriteDouble(S, "SpazioMM", spacing);
    ini.WriteInt(S, "iPO", originIndex);
    ini.WriteInt(S, "NumXSheets", columns);
    ini.WriteInt(S, "NumYSheets", rows);
    ini.WriteInt(S, "DisegnaLabels", drawLabels);
    ini.WriteInt(S, "KeepTogetherFormers", keepFormersTogether);
    ini.WriteDouble(S, "StileTesto.Altezza", labelStyle.height);
    ini.WriteString(S, "StileTesto.NomeFont", labelStyle.fontName);
    ini.WriteInt(S, "StileTesto.StileFont", labelStyle.fontStyle);
}

// Both tools share the section and differ by prefix, as in "ToolItem." + "Nome" = "ToolItem.Nome".
// A measure that is not finite or exceeds 1e9 in size becomes 0, which CamToolCheckMessage then
// reports if it is one of the six values it tests.
void ReadCamTool(CIniFile& ini, const char* prefix, CTool* t)
{
    auto key = [&](const char* k) { return CString(prefix) + k; };
    auto num = [&](const char* k)
    {
        const double v = ini.GetDouble(S, key(k), 0.0);
        return std::isfinite(v) && std::fabs(v) <= 1e9 ? v : 0.0;
    };
    t->Nome = ini.GetString(S, key("Nome"), "");
    t->Descrizione = ini.GetString(S, key("Descrizione"), "");
    t->Tipo = ini.GetInt(S, key("Tipo"), 0);
    t->Number = ini.GetInt(S, key("Number"), 1);
    t->Units = ini.GetInt(S, key("Units"), 0);
    t->RateUnits = ini.GetInt(S, key("RateUnits"), 0);
    t->StepOver_mm = num("StepOver_mm");
    t->SpindleSpeed = num("SpindleSpeed");
    t->FeedRate = num("FeedRate");
    t->PlungRate = num("PlungRate");
    t->StepDown_mm = num("StepDown_mm");
    t->DD_par_mm = num("DD_par_mm");
    t->R_par_mm = num("R_par_mm");
    t->A_par_mm = num("A_par_mm");
    t->C_par_mm = num("C_par_mm");
    t->F_par_mm = num("F_par_mm");
    t->d_par_mm = num("d_par_mm");
    t->s_par_mm = num("s_par_mm");
    t->HH_par_mm = num("HH_par_mm");
    t->h_par_mm = num("h_par_mm");
}

// Counterpart of ReadCamTool: a key added or renamed in one must be changed in the other, or the
// value falls back to its default at the next reading.
void WriteCamTool(CIniFile& ini, const char* prefix, const CTool& t)
{
    auto key = [&](const char* k) { return CString(prefix) + k; };
    ini.WriteString(S, key("Nome"), t.Nome);
    ini.WriteString(S, key("Descrizione"), t.Descrizione);
    ini.WriteInt(S, key("Tipo"), t.Tipo);
    ini.WriteInt(S, key("Number"), t.Number);
    ini.WriteInt(S, key("Units"), t.Units);
    ini.WriteInt(S, key("RateUnits"), t.RateUnits);
    const std::pair<const char*, double> values[] = {
        {"StepOver_mm", t.StepOver_mm}, {"SpindleSpeed", t.SpindleSpeed}, {"FeedRate", t.FeedRate},
        {"PlungRate", t.PlungRate},     {"StepDown_mm", t.StepDown_mm},   {"DD_par_mm", t.DD_par_mm},
        {"R_par_mm", t.R_par_mm},       {"A_par_mm", t.A_par_mm},         {"C_par_mm", t.C_par_mm},
        {"F_par_mm", t.F_par_mm},       {"d_par_mm", t.d_par_mm},         {"s_par_mm", t.s_par_mm},
        {"HH_par_mm", t.HH_par_mm},     {"h_par_mm", t.h_par_mm}};
    for (const auto& [k, v] : values)
        ini.WriteDouble(S, key(k), v);
}

// The clearance goes to the caller instead of into safeZ, because the safe Z also depends on the
// thickness and the origin level. SafeZFromClearance makes the one from the other.
void CExportCamSettings::ReadCutting(CIniFile& ini, double* clearance)
{
    ReadCamTool(ini, "ToolItem.", &cuttingTool);
    ReadCamTool(ini, "ToolItemEngr.", &engravingTool);
    applyEngraving = Flag(ini, "APPLY_ENGRAVING", 0);
    engravingDepth = Length(ini, "m_EngravingDepth", 1.0, 0.0, kFar);
    // The home position is the one group here that may be negative, as it is a coordinate and not
    // a size.
    homeX = Length(ini, "HomePositionX_mm", 0.0, -kFar, kFar);
    homeY = Length(ini, "HomePositionY_mm", 0.0, -kFar, kFar);
    homeZ = Length(ini, "HomePositionZ_mm", 0.0, -kFar, kFar);
    *clearance = Length(ini, "ZSafeClearance_mm", 10.0, 0.0, kFar);
    applyBridges = Flag(ini, "APPLY_BRIDGES", 0);
    // 0 places bridges by number, 1 by distance, as BridgeText tells them apart.
    bridgeMode = Flag(ini, "TipoNumBridges", 0);
    bridgeCount = Int(ini, "NumeroBridges", 8, 1, 10000);
    bridgeMinCount = Int(ini, "NumMinBridges", 4, 0, 10000);
    bridgeMaxCount = Int(ini, "NumMaxBridges", 20, 0, 10000);
    bridgeDistance = Length(ini, "DistanzaBridgesMM", 40.0, 1e-3, kFar);
    bridgeLength = Length(ini, "LunghezzaBridgesMM", 5.0, 0.0, kFar);
    bridgeHeight = Length(ini, "AltezzaBridgesMM", 3.0, 0.0, kFar);
    bridgesOnIslands = Flag(ini, "m_ApplyBridgesToIslands", 1);
    minIslandLength = Length(ini, "m_BridgeMinIslandLenMM", 25.0, 0.0, kFar);
}

// Expects the clearance above the material, not the safe Z; ClearanceFromSafeZ gives it from the
// current fields.
void CExportCamSettings::WriteCutting(CIniFile& ini, double clearance) const
{
    WriteCamTool(ini, "ToolItem.", cuttingTool);
    WriteCamTool(ini, "ToolItemEngr.", engravingTool);
    ini.WriteInt(S, "APPLY_ENGRAVING", applyEngraving);
    ini.WriteDouble(S, "m_EngravingDepth", engravingDepth);
    ini.WriteDouble(S, "HomePositionX_mm", homeX);
    ini.WriteDouble(S, "HomePositionY_mm", homeY);
    ini.WriteDouble(S, "HomePositionZ_mm", homeZ);
    ini.WriteDouble(S, "ZSafeClearance_mm", clearance);
    ini.WriteInt(S, "APPLY_BRIDGES", applyBridges);
    ini.WriteInt(S, "TipoNumBridges", bridgeMode);
    ini.WriteInt(S, "NumeroBridges", bridgeCount);
    ini.WriteInt(S, "NumMinBridges", bridgeMinCount);
    ini.WriteInt(S, "NumMaxBridges", bridgeMaxCount);
    ini.WriteDouble(S, "DistanzaBridgesMM", bridgeDistance);
    ini.WriteDouble(S, "LunghezzaBridgesMM", bridgeLength);
    ini.WriteDouble(S, "AltezzaBridgesMM", bridgeHeight);
    ini.WriteInt(S, "m_ApplyBridgesToIslands", bridgesOnIslands);
    ini.WriteDouble(S, "m_BridgeMinIslandLenMM", minIslandLength);
}

// The two modes accept 0..3 and are handed to the nesting engine unchanged by NestCamParts.
void CExportCamSettings::ReadNesting(CIniFile& ini)
{
    nestPrecision = Int(ini, "TipoPrecisioneNesting", 1, 0, 3);
    nestPlacement = Int(ini, "TipoDisposizioneNesting", 0, 0, 3);
    nestRotate180 = Flag(ini, "EnableRot180", 0);
    nestPartInPart = Flag(ini, "EnablePartInPart", 0);
}

void CExportCamSettings::WriteNesting(CIniFile& ini) const
{
    ini.WriteInt(S, "TipoPrecisioneNesting", nestPrecision);
    ini.WriteInt(S, "TipoDisposizioneNesting", nestPlacement);
    ini.WriteInt(S, "EnableRot180", nestRotate180);
    ini.WriteInt(S, "EnablePartInPart", nestPartInPart);
}

// With 5 mm of material and a clearance of 10, level 1 gives 10 and level 0 gives 15.
double CExportCamSettings::SafeZFromClearance(double clearance) const
{
    return originLevel == 1 ? clearance : thickness + clearance;
}

// Inverse of SafeZFromClearance, right only while thickness and level are those safeZ was made
// with. If the thickness goes from 5 to 8 and safeZ stays 15, the clearance comes out as 7 instead
// of 10; take the clearance before such a change and set safeZ again after it.
double CExportCamSettings::ClearanceFromSafeZ() const
{
    return originLevel == 1 ? safeZ : safeZ - thickness;
}

// rotation counts quarter turns, so 1 and 3 swap the extents. A part of 200 x 100 with spacing 10
// needs 220 x 120 unturned and 120 x 220 turned.
void CExportCamSettings::MinimalSheet(double largestW, double largestH, double* w, double* h) const
{
    const bool turned = rotation == 1 || rotation == 3;
    *w = (turned ? largestH : largestW) + 2 * spacing;
    *h = (turned ? largestW : largestH) + 2 * spacing;
}

// The arguments must match the placeholders of the resource texts in type and order: 64388 takes
// three strings (distance, length, height), 64387 a whole number and two strings.
CString CExportCamSettings::BridgeText(bool inch) const
{
    if (!applyBridges)
        return LoadResString(64386);
    const CString length = WithUnit(bridgeLength, inch), height = WithUnit(bridgeHeight, inch);
    if (bridgeMode == 1)
        return FormatString(LoadResString(64388).GetString(), WithUnit(bridgeDistance, inch).GetString(),
                            length.GetString(), height.GetString());
    return FormatString(LoadResString(64387).GetString(), bridgeCount, length.GetString(),
                        height.GetString());
}

// A copy for the new project; later changes to the wizard's values do not reach it.
CCamJobSettings CExportCamSettings::JobSettings() const
{
    CCamJobSettings s;
    // The whole grid counts as the job's sheet: two columns of 300 mm give a width of 600.
    s.GridWidthMM = gridWidth;
    s.GridHeightMM = gridHeight;
    s.ThicknessMM = thickness;
    s.OriginColumn = originColumn;
    s.OriginRow = originRow;
    s.OriginLevel = originLevel;
    s.ApplyBridges = applyBridges;
    s.TipoNumBridges = bridgeMode;
    s.NumeroBridges = bridgeCount;
    s.NumMinBridges = bridgeMinCount;
    s.NumMaxBridges = bridgeMaxCount;
    s.DistanzaBridgesMM = bridgeDistance;
    s.LunghezzaBridgesMM = bridgeLength;
    s.AltezzaBridgesMM = bridgeHeight;
    s.m_ApplyBridgesToIslands = bridgesOnIslands;
    s.m_BridgeMinIslandLenMM = minIslandLength;
    // Engraving needs both switches, since without drawn labels it is turned off whatever the page
    // says.
    s.ApplyEngraving = applyEngraving && drawLabels;
    s.EngravingDepth = engravingDepth;
    s.EngravingTool = engravingTool;
    s.CuttingTool = cuttingTool;
    s.SafeZ = safeZ;
    s.HomeX = homeX;
    s.HomeY = homeY;
    s.HomeZ = homeZ;
    s.CornerOvercut = cornerOvercut;
    return s;
}

// The order of the table decides which message appears when several values fail: a tool with
// neither diameter nor feed reports 64314.
UINT CamToolCheckMessage(const CTool& t)
{
    const std::pair<double, UINT> checks[] = {{t.DD_par_mm, 64314},   {t.StepDown_mm, 64310},
                                              {t.StepOver_mm, 64309}, {t.SpindleSpeed, 64311},
                                              {t.FeedRate, 64312},    {t.PlungRate, 64313}};
    // Written as a negated comparison so that a NaN fails too; v <= 1e-7 would let it pass.
    for (const auto& [v, id] : checks)
        if (!(v > 1e-7))
            return id;
    return 0;
}

// Trims a copy, so the tool keeps its name as entered; a name of blanks counts as empty.
CString CamToolLabelText(const CTool& tool)
{
    CString name = tool.Nome;
    name.Trim();
    return name.IsEmpty() ? LoadResString(64317) : name;
}

// Assigning the new engine destroys the one from an earlier run, so pointers to that one must not
// be kept. Options and parts have to be in place before Run, and the drawings can be built only
// after it.
int NestCamParts(const CExportCamSettings& s, const std::vector<CCutPart*>& checked,
                 std::unique_ptr<CNesting>* nesting, CCadDrawingList* results)
{
    *nesting = std::make_unique<CNesting>(s.spacing, s.gridWidth, s.gridHeight);
    CNesting* n = nesting->get();
    n->sheetColumns = s.columns;
    n->sheetRows = s.rows;
    n->precision = s.nestPrecision;
    n->placement = s.nestPlacement;
    n->rotate180 = s.nestRotate180;
    n->partInPart = s.nestPartInPart;
    // Quarter turns become radians: rotation 1 is pi / 2, rotation 3 is 3 * pi / 2.
    AddCutPartsToNesting(n, checked, s.copies, s.keepFormersTogether, s.rotation * std::numbers::pi / 2);
    n->Run();
    // Drawings of an earlier run are removed before the new ones are added, so the size returned
    // below counts this run's drawings only.
    while (results->GetSize() > 0)
        results->RemoveAt(results->GetSize() - 1);
    n->BuildDrawings(results, LoadResString(64389), LoadResString(64390), s.drawLabels, &s.labelStyle);
    return results->GetSize();
}
