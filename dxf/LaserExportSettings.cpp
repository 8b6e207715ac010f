/*
 * Keeps the laser export choices in step with the INI through one table of key names and member
 * pointers, which both Load and Save walk, so a key cannot be read and not written. The lookups by
 * kind turn the settings into a colour or a lineweight, and two free functions turn a lineweight
 * into a number and a text. Load checks the colours only; a lineweight position is checked when
 * LineweightOf looks it up.
 */
#include "dxf/LaserExportSettings.h"

#include "core/IniFile.h"

namespace
{
struct Key
{
    const char* name;
    int CLaserExportSettings::*member;
};

constexpr Key kKeys[] = {
    {"Quali", &CLaserExportSettings::Quali},
    {"UsaLivelli", &CLaserExportSettings::UsaLivelli},
    {"EsportaContorni", &CLaserExportSettings::EsportaContorni},
    {"EsportaIsole", &CLaserExportSettings::EsportaIsole},
    {"EsportaEngraving", &CLaserExportSettings::EsportaEngraving},
    {"iColoreContorni", &CLaserExportSettings::iColoreContorni},
    {"iColoreIsole", &CLaserExportSettings::iColoreIsole},
    {"iColoreEngraving", &CLaserExportSettings::iColoreEngraving},
    {"IndSpessoreContorni", &CLaserExportSettings::IndSpessoreContorni},
    {"IndSpessoreIsole", &CLaserExportSettings::IndSpessoreIsole},
    {"IndSpessoreEngraving", &CLaserExportSettings::IndSpessoreEngraving},
    {"ShowMaterial", &CLaserExportSettings::ShowMaterial},
    {"ShowElements", &CLaserExportSettings::ShowElements},
};
} // namespace

void CLaserExportSettings::Load(CIniFile& ini)
{
    // The fallbacks come from a fresh object, so a missing key takes the header's value and not
    // what this object held before.
    const CLaserExportSettings defaults;
    for (const Key& k : kKeys)
        this->*k.member = ini.GetInt(kLaserExportSection, k.name, defaults.*k.member);
    // A colour must be an entry of the colour table; another value takes the default.
    for (int CLaserExportSettings::*colour :
         {&CLaserExportSettings::iColoreContorni, &CLaserExportSettings::iColoreIsole,
          &CLaserExportSettings::iColoreEngraving})
        if (this->*colour < 0 || this->*colour > 255)
            this->*colour = defaults.*colour;
}

void CLaserExportSettings::Save(CIniFile& ini) const
{
    for (const Key& k : kKeys)
        ini.WriteInt(kLaserExportSection, k.name, this->*k.member);
}

int CLaserExportSettings::ColorOf(int kind) const
{
    switch (kind)
    {
    case LASER_KIND_OUTER:
        return iColoreContorni;
    case LASER_KIND_HOLE:
        return iColoreIsole;
    default:
        return iColoreEngraving;
    }
}

int CLaserExportSettings::LineweightPosOf(int kind) const
{
    switch (kind)
    {
    case LASER_KIND_OUTER:
        return IndSpessoreContorni;
    case LASER_KIND_HOLE:
        return IndSpessoreIsole;
    default:
        return IndSpessoreEngraving;
    }
}

int CLaserExportSettings::LineweightOf(int kind) const
{
    // The default position 4 gives 25, that is 0.25 mm; positions below 0 or above 23 give -1.
    const int pos = LineweightPosOf(kind);
    if (pos < 0 || pos >= static_cast<int>(kLaserLineweights.size()))
        return -1;
    return kLaserLineweights[static_cast<size_t>(pos)];
}

double LaserLineweightValue(int lineweight, int unit)
{
    // The nudge matters in inches: 80 is 0.031496, which would print as 0.031, but with 0.00049
    // added it is 0.031986 and prints as 0.032.
    if (unit == LASER_UNIT_INCH)
        return lineweight * 0.0003937007874015748 + 0.00049;
    return lineweight * 0.01 + 0.0049;
}

CString LaserLineweightText(int lineweight, int unit)
{
    const double v = LaserLineweightValue(lineweight, unit);
    return unit == LASER_UNIT_INCH ? FormatString("  %.3lf''", v) : FormatString("  %.2lf mm", v);
}
