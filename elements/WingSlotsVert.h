#pragma once
// CWingSlotsVert: the project's rudder slots.
#include "elements/ElementList.h"
#include "elements/WingSlotVert.h"

class CWingSlotsVert : public CElementList<CWingSlotVert>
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
