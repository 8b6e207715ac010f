#pragma once
// CDecksVert: the project's vertical decks.
#include "elements/DeckVert.h"
#include "elements/ElementList.h"

class CDecksVert : public CElementList<CDeckVert>
{
public:
    using CElementList::CElementList;
};
