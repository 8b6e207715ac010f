#pragma once
// CDecks: the project's horizontal decks.
#include "elements/Deck.h"
#include "elements/ElementList.h"

class CDecks : public CElementList<CDeck>
{
public:
    using CElementList::CElementList;
};
