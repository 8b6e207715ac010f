#pragma once
// One part of a linked wing of the wing program (its external surface, leading or trailing
// edge, or a spar): which solid of the wing's panel file it is and which fuselage parts it
// is cut into.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

class CIniFile;

class CElementoQuellix
{
public:
    enum Kind
    {
        kExternalSurface = 0,
        kLeadingEdge = 1,
        kTrailingEdge = 2,
        kSpar = 3,
    };

    CElementoQuellix() = default;
    virtual ~CElementoQuellix() = default;
    CElementoQuellix(const CElementoQuellix&) = default;
    CElementoQuellix& operator=(const CElementoQuellix&) = default;

    // "ElementoQuellix_<index>_".
    static CString GetKeyPrefix(int index);
    // Absent keys keep the current values.
    void LoadIni(CIniFile& ini, const char* section, int index);
    void SaveIni(CIniFile& ini, const char* section, int index) const;
    // The name and the fifteen values.
    void CopyFrom(const CElementoQuellix& other) { *this = other; }

    // "External surface", "Leading Edge", "Trailing Edge", "Spar"; empty for other kinds.
    CString GetTypeName() const;
    COLORREF GetColor() const;

    CString Nome;
    int TipoElemento = -1;
    int IndStlSolid = -1;
    int IndStlSolidClip = -1;
    int IndElemento = -1;
    int EXTENDED = 0;
    int APPLY_TO_FORMERS = 1;
    int APPLY_TO_ANGLED_FORMERS = 1;
    int APPLY_TO_LATERAL_SIDES = 1;
    int APPLY_TO_BOXES = 1;
    int APPLY_TO_DECKS = 1;
    int APPLY_TO_SHAPED_SPARS = 1;
    int APPLY_TO_EXTERNAL_RIB = 1;
    int APPLY_TO_INTERNAL_RIB = 1;
    int APPLY_TO_CENTRAL_RIB = 1;
    int APPLY_TO_FAIRING_SHEETING = 0;
};
