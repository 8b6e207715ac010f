#pragma once
// CWingFairings: the project's wing fairings.
#include "elements/ElementList.h"
#include "elements/WingFairing.h"

class CWingFairings : public CElementList<CWingFairing>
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
