#pragma once
// CCanopySlots: the project's canopy slots.
#include "elements/CanopySlot.h"
#include "elements/ElementList.h"

class CCanopySlots : public CElementList<CCanopySlot>
{
public:
    using CElementList::CElementList;
    // The project's step of these elements over all formers; true for an empty list.
    BOOL Apply(BOOL withProgress)
    {
        (void)withProgress;
        return ApplyEach();
    }
};
