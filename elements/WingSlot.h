#pragma once
// CWingSlot: the opening a wing passing through the fuselage needs in its parts; its section
// lies in the side view and its prism (or the linked wing's solids) runs across y. The
// virtual members are what the fuselage parts ask of a slot.
#include "elements/WingSlotBase.h"

class CWingSlot : public CWingSlotBase
{
public:
    CWingSlot() : CWingSlotBase(false) {}
    ~CWingSlot() override = default;

    static CString GetIniSection(int index) { return FormatString("WingSlot_#%i", index); }

    // Hands each outline the slot cuts out of the lateral sides, in the side view (x, z),
    // with the region to take where it cannot be developed (or null).
    using SideCutoutSink = std::function<void(CCadObject* outline, const CCadObject* fallback)>;
    virtual void SideCutouts(const CProgetto& project, const SideCutoutSink& sink) const
    {
        SideSections(project, sink);
    }
};
