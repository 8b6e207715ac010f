#pragma once
// CWingSlots: the project's wing slots.
#include "elements/ElementList.h"
#include "elements/WingSlot.h"

class CWingSlots : public CElementList<CWingSlot>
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
