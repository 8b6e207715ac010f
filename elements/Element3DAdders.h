#pragma once
// The 3D adders of the element lists. Every adder hands its call to the adder set here (a
// recorder in the tests); the spars and the boxes then add their own solids, the other lists
// nothing until their elements have geometry.
#include <functional>

class COrdinate;
class CBox;
class CDeckBase;
class CGroup3D;
struct CPreviewCustomization;
class CSpar;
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

// One spar's objects appended to the group's polylines, named and shown or hidden
// (ElementSolids3D.cpp); one box's panel pieces likewise, in the highlight colour when the box
// is highlighted and side is its side or -1.
void AddSparTo3DGroup(const CSpar& spar, CGroup3D* group, int visible);
void AddBoxTo3DGroup(const CBox& box, CGroup3D* group, bool highlighted, int side, int visible);
// One deck's finished pieces extruded and placed, named "... Deck #n" with number + 1.
void AddDeckTo3DGroup(const CDeckBase& deck, int number, CGroup3D* group, bool highlighted, int visible);
