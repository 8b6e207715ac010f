#pragma once
// CWingSlotsVert: the project's rudder slots, stored in "WingSlotsVert" and drawn on
// "WING_SLOTS_VERT".
#include "elements/WingSlotLists.h"
#include "elements/WingSlotVert.h"

class COrdinate;
struct CPreviewCustomization;
class CSceneData3D;

class CWingSlotsVert : public CWingSlotList<CWingSlotVert>
{
public:
    explicit CWingSlotsVert(CProgetto* owner = nullptr)
        : CWingSlotList(owner, {"WingSlotsVert", "WING_SLOTS_VERT", "Applying Rudder slots .....", 5})
    {
    }
    // The slots into the 3D preview (Element3DAdders.cpp).
    void Add3D(const CPreviewCustomization* options, const COrdinate* formers, CSceneData3D* scene,
               int highlighted, int flag) const;
};
