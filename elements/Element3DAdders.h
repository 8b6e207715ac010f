#pragma once
// The 3D adders of the element lists. What each element draws comes with the element's own
// geometry; until then every adder hands its call to the adder set here (a recorder in the
// tests) and adds nothing itself.
#include <functional>

class COrdinate;
struct CPreviewCustomization;
class CSceneData3D;

struct CElement3DCall
{
    // "Spars", "WingSlots", "WingSlotsVert", "WingFairings", "WingFairingsVert",
    // "CanopySlots", "Boxes", "DecksVert", "Decks".
    const char* list = "";
    const CPreviewCustomization* options = nullptr;
    const COrdinate* formers = nullptr;
    CSceneData3D* scene = nullptr;
    int highlighted = -1;
    int second = -1;
    int flag = 0;
};

using Element3DAdder = std::function<void(const CElement3DCall& call)>;
void SetElement3DAdder(Element3DAdder adder);
