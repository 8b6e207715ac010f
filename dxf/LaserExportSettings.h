#pragma once
// The choices of the export for laser-cutting software, kept in the program INI, with the
// lineweight list its combos offer and the texts of their items.
#include "platform/afx/String.h"

#include <array>

class CIniFile;

inline constexpr const char* kLaserExportSection = "ExportToLightburn";

// Which toolpaths the export takes.
enum : int
{
    LASER_ALL_TOOLPATHS = 0,
    LASER_ENABLED_TOOLPATHS = 1,
    LASER_SELECTED_TOOLPATH = 2,
};

// Export kinds of the exported curves.
enum : int
{
    LASER_KIND_OUTER = 0,
    LASER_KIND_HOLE = 1,
    LASER_KIND_ENGRAVING = 2,
};

// The lineweights the combos offer, in hundredths of a millimetre.
inline constexpr std::array<int, 24> kLaserLineweights = {
    5, 10, 15, 20, 25, 30, 35, 40, 50, 60, 70, 80, 90, 100, 120, 140, 160, 180, 200, 220, 240, 260, 280, 300};

class CLaserExportSettings
{
public:
    // Reads the section; a missing key, or a colour outside 0..255, takes its default.
    void Load(CIniFile& ini);
    // Writes all thirteen keys.
    void Save(CIniFile& ini) const;

    // The colour index and the lineweight position of an export kind.
    int ColorOf(int kind) const;
    int LineweightPosOf(int kind) const;
    // The lineweight of an export kind, or -1 when its position names no entry of the list.
    int LineweightOf(int kind) const;

    int Quali = LASER_ALL_TOOLPATHS;
    int UsaLivelli = 1;
    int EsportaContorni = 1;
    int EsportaIsole = 1;
    int EsportaEngraving = 1;
    int iColoreContorni = 1;
    int iColoreIsole = 0;
    int iColoreEngraving = 5;
    int IndSpessoreContorni = 4;
    int IndSpessoreIsole = 4;
    int IndSpessoreEngraving = 4;
    int ShowMaterial = 1;
    int ShowElements = 1;
};

// Lineweight units of the combos.
enum : int
{
    LASER_UNIT_MM = 0,
    LASER_UNIT_INCH = 1,
};

// A lineweight (hundredths of a millimetre) in the unit, nudged by just under half a unit
// of the last decimal shown so that the text rounds up.
double LaserLineweightValue(int lineweight, int unit);
// The combo text: "  0.25 mm" or "  0.010''".
CString LaserLineweightText(int lineweight, int unit);
