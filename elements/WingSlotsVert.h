#pragma once
// CWingSlotsVert: the project's rudder slots.
#include "elements/ElementList.h"
#include "elements/WingSlotVert.h"

class COrdinate;
struct CPreviewCustomization;
class CSceneData3D;

class CWingSlotsVert : public CElementList<CWingSlotVert>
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
