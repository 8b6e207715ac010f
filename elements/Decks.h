#pragma once
// CDecks: the project's horizontal decks.
#include "elements/Deck.h"
#include "elements/DeckList.h"

struct CPreviewCustomization;
class CSceneData3D;

class CDecks : public CDeckList<CDeck>
{
public:
    explicit CDecks(CProgetto* owner = nullptr) : CDeckList(owner, "Decks", 13) {}
    // The decks' finished pieces into the preview layer "Horizontal Decks", filled once
    // (Element3DAdders.cpp).
    void Add3D(const CPreviewCustomization* options, CSceneData3D* scene, int highlighted, int flag) const;
};
