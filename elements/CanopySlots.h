#pragma once
// CCanopySlots: the project's canopy slots.
#include "elements/CanopySlot.h"
#include "elements/ElementList.h"

class COrdinate;
struct CPreviewCustomization;
class CSceneData3D;

class CCanopySlots : public CElementList<CCanopySlot>
{
public:
    using CElementList::CElementList;
    // The elements into the 3D preview (Element3DAdders.cpp).
    void Add3D(const CPreviewCustomization* options, CSceneData3D* scene, int highlighted, int second,
               int flag) const;
    // The project's step of these elements over all formers; true for an empty list.
    BOOL Apply(BOOL withProgress)
    {
        (void)withProgress;
        return ApplyEach();
    }
};
