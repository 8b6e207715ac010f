#pragma once
// CWingSlotVert: the slot of a fin or rudder standing on the symmetry plane; its section
// lies in the top view and its prism (or the linked solids) stands along z.
#include "elements/WingSlotBase.h"

class CWingSlotVert : public CWingSlotBase
{
public:
    CWingSlotVert() : CWingSlotBase(true) {}
    ~CWingSlotVert() override = default;

    static CString GetIniSection(int index) { return FormatString("WingSlotVert_#%i", index); }
};
