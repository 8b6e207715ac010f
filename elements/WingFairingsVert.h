#pragma once
// CWingFairingsVert: the project's rudder fairings, stored in "WingFairingsVert" and drawn on
// "WING_FAIRINGS_VERT".
#include "elements/WingFairingLists.h"
#include "elements/WingFairingVert.h"

class COrdinate;
struct CPreviewCustomization;
class CSceneData3D;

class CWingFairingsVert : public CWingFairingList<CWingFairingVert>
{
public:
    explicit CWingFairingsVert(CProgetto* owner = nullptr)
        : CWingFairingList(owner, {"WingFairingsVert", "WING_FAIRINGS_VERT", 64910, 7})
    {
    }
    // The elements into the 3D preview (Element3DAdders.cpp).
    void Add3D(const CPreviewCustomization* options, const COrdinate* formers, CSceneData3D* scene,
               int highlighted, int flag) const;
};
