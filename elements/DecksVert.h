#pragma once
// CDecksVert: the project's vertical decks.
#include "elements/DeckList.h"
#include "elements/DeckVert.h"

struct CPreviewCustomization;
class CSceneData3D;

class CDecksVert : public CDeckList<CDeckVert>
{
public:
    explicit CDecksVert(CProgetto* owner = nullptr) : CDeckList(owner, "DecksVert", 12) {}
    // The decks' finished pieces into the preview layer "Vertical Decks", filled once.
    void Add3D(const CPreviewCustomization* options, CSceneData3D* scene, int highlighted, int flag) const;
};
