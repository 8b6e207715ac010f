#pragma once
// CDecks: the project's horizontal decks.
#include "elements/Deck.h"
#include "elements/ElementList.h"

class COrdinate;
struct CPreviewCustomization;
class CSceneData3D;

class CDecks : public CElementList<CDeck>
{
public:
    using CElementList::CElementList;
    // The elements into the 3D preview (Element3DAdders.cpp).
    void Add3D(const CPreviewCustomization* options, CSceneData3D* scene, int highlighted, int flag) const;
};
