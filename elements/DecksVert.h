#pragma once
// CDecksVert: the project's vertical decks.
#include "elements/DeckVert.h"
#include "elements/ElementList.h"

class COrdinate;
struct CPreviewCustomization;
class CSceneData3D;

class CDecksVert : public CElementList<CDeckVert>
{
public:
    using CElementList::CElementList;
    // The elements into the 3D preview (Element3DAdders.cpp).
    void Add3D(const CPreviewCustomization* options, CSceneData3D* scene, int highlighted, int flag) const;
};
