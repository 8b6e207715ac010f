#pragma once
// CBoxes: the project's boxes.
#include "elements/Box.h"
#include "elements/ElementList.h"

class CBoxes : public CElementList<CBox>
{
public:
    using CElementList::CElementList;
};
