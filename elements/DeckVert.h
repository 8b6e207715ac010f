#pragma once
// CDeckVert: a vertical deck, an upright plate along the fuselage; the fields are those of
// a horizontal deck, its level being the lateral position (to the left).
#include "elements/Deck.h"

class CDeckVert : public CDeck
{
};
