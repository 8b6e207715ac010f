#pragma once
// CWingSlots: the project's wing slots, stored in "WingSlots" and drawn on "WING_SLOTS".
#include "elements/WingSlot.h"
#include "elements/WingSlotLists.h"

class COrdinate;
struct CPreviewCustomization;
class CSceneData3D;

class CWingSlots : public CWingSlotList<CWingSlot>
{
public:
    explicit CWingSlots(CProgetto* owner = nullptr)
        : CWingSlotList(owner, {"WingSlots", "WING_SLOTS", "Applying wing slots.....", 4})
    {
    }
    // The slots into the 3D preview (Element3DAdders.cpp).
    void Add3D(const CPreviewCustomization* options, const COrdinate* formers, CSceneData3D* scene,
               int highlighted, int flag) const;
};
