#pragma once
// CWingFairingsVert: the project's vertical wing fairings.
#include "elements/ElementList.h"
#include "elements/WingFairingVert.h"

class CWingFairingsVert : public CElementList<CWingFairingVert>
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
