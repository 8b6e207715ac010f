#pragma once
// CWingFairings: the project's wing fairings, stored in "WingFairings" and drawn on
// "WING_FAIRINGS".
#include "elements/WingFairing.h"
#include "elements/WingFairingLists.h"

class COrdinate;
struct CPreviewCustomization;
class CSceneData3D;

class CWingFairings : public CWingFairingList<CWingFairing>
{
public:
    explicit CWingFairings(CProgetto* owner = nullptr)
        : CWingFairingList(owner, {"WingFairings", "WING_FAIRINGS", 64903, 6})
    {
    }
    // The elements into the 3D preview (Element3DAdders.cpp).
    void Add3D(const CPreviewCustomization* options, const COrdinate* formers, CSceneData3D* scene,
               int highlighted, int flag) const;
};
