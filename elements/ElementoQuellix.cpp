/*
 * Stores one wing part as a name and a row of integers under indexed keys, so that many parts can
 * share one section. A single table of key names and member pointers drives both loading and
 * saving, which keeps the two in step.
 */
#include "elements/ElementoQuellix.h"

#include "core/IniFile.h"

namespace
{
// Ties a key suffix to the member it fills; a new integer value needs just one more row in the
// table.
struct IntKey
{
    const char* key;
    int CElementoQuellix::*field;
};

// The fifteen values in their stored order.
constexpr IntKey kIntKeys[] = {
    {"TipoElemento", &CElementoQuellix::TipoElemento},
    {"IndStlSolid", &CElementoQuellix::IndStlSolid},
    {"IndStlSolidClip", &CElementoQuellix::IndStlSolidClip},
    {"IndElemento", &CElementoQuellix::IndElemento},
    {"EXTENDED", &CElementoQuellix::EXTENDED},
    {"APPLY_TO_FORMERS", &CElementoQuellix::APPLY_TO_FORMERS},
    {"APPLY_TO_ANGLED_FORMERS", &CElementoQuellix::APPLY_TO_ANGLED_FORMERS},
    {"APPLY_TO_LATERAL_SIDES", &CElementoQuellix::APPLY_TO_LATERAL_SIDES},
    {"APPLY_TO_BOXES", &CElementoQuellix::APPLY_TO_BOXES},
    {"APPLY_TO_DECKS", &CElementoQuellix::APPLY_TO_DECKS},
    {"APPLY_TO_SHAPED_SPARS", &CElementoQuellix::APPLY_TO_SHAPED_SPARS},
    {"APPLY_TO_EXTERNAL_RIB", &CElementoQuellix::APPLY_TO_EXTERNAL_RIB},
    {"APPLY_TO_INTERNAL_RIB", &CElementoQuellix::APPLY_TO_INTERNAL_RIB},
    {"APPLY_TO_CENTRAL_RIB", &CElementoQuellix::APPLY_TO_CENTRAL_RIB},
    {"APPLY_TO_FAIRING_SHEETING", &CElementoQuellix::APPLY_TO_FAIRING_SHEETING},
};
} // namespace

CString CElementoQuellix::GetKeyPrefix(int index)
{
    // Index 2 gives "ElementoQuellix_2_", so that element's name is stored under
    // "ElementoQuellix_2_Nome".
    return FormatString("ElementoQuellix_%i_", index);
}

void CElementoQuellix::LoadIni(CIniFile& ini, const char* section, int index)
{
    const CString prefix = GetKeyPrefix(index);
    // The current value goes in as the default, here and in the loop, so an older section without
    // some key leaves that member as it was.
    Nome = ini.GetString(section, prefix + "Nome", Nome);
    for (const IntKey& k : kIntKeys)
        this->*k.field = ini.GetInt(section, prefix + k.key, this->*k.field);
}

void CElementoQuellix::SaveIni(CIniFile& ini, const char* section, int index) const
{
    const CString prefix = GetKeyPrefix(index);
    ini.WriteString(section, prefix + "Nome", Nome);
    for (const IntKey& k : kIntKeys)
        ini.WriteInt(section, prefix + k.key, this->*k.field);
}

CString CElementoQuellix::GetTypeName() const
{
    switch (TipoElemento)
    {
    case kExternalSurface:
        return "External surface";
    case kLeadingEdge:
        return "Leading Edge";
    case kTrailingEdge:
        return "Trailing Edge";
    case kSpar:
        return "Spar";
    default:
        return "";
    }
}

COLORREF CElementoQuellix::GetColor() const
{
    switch (TipoElemento)
    {
    case kExternalSurface:
        return RGB(0, 255, 255);
    case kLeadingEdge:
    case kTrailingEdge:
        return RGB(0, 255, 0);
    // Spars and unknown kinds, the initial -1 included, share this colour, whereas GetTypeName
    // tells them apart by an empty name.
    default:
        return RGB(0, 0, 255);
    }
}
