#pragma once
// CWingFairings: the project's wing fairings.
#include "elements/ElementList.h"
#include "elements/WingFairing.h"

class COrdinate;
struct CPreviewCustomization;
class CSceneData3D;

class CWingFairings : public CElementList<CWingFairing>
{
public:
    using CElementList::CElementList;
    // The elements into the 3D preview (Element3DAdders.cpp).
    void Add3D(const CPreviewCustomization* options, const COrdinate* formers, CSceneData3D* scene,
               int highlighted, int flag) const;
    // The project's step of these elements over all formers; true for an empty list.
    BOOL Apply(BOOL withProgress)
    {
        (void)withProgress;
        return ApplyEach();
    }
};
