#include "elements/Element3DAdders.h"

#include "elements/Boxes.h"
#include "elements/CanopySlots.h"
#include "elements/Decks.h"
#include "elements/DecksVert.h"
#include "elements/Spars.h"
#include "elements/WingFairings.h"
#include "elements/WingFairingsVert.h"
#include "elements/WingSlots.h"
#include "elements/WingSlotsVert.h"

#include <utility>

namespace
{
Element3DAdder& Adder()
{
    static Element3DAdder adder;
    return adder;
}

void Hand(const char* list, const CPreviewCustomization* options, const COrdinate* formers,
          CSceneData3D* scene, int highlighted, int second, int flag)
{
    if (Adder())
        Adder()({list, options, formers, scene, highlighted, second, flag});
}
} // namespace

void SetElement3DAdder(Element3DAdder adder)
{
    Adder() = std::move(adder);
}

void CSpars::Add3D(const CPreviewCustomization* options, CSceneData3D* scene) const
{
    Hand("Spars", options, nullptr, scene, -1, -1, 0);
}

void CWingSlots::Add3D(const CPreviewCustomization* options, const COrdinate* formers, CSceneData3D* scene,
                       int highlighted, int flag) const
{
    Hand("WingSlots", options, formers, scene, highlighted, -1, flag);
}

void CWingSlotsVert::Add3D(const CPreviewCustomization* options, const COrdinate* formers,
                           CSceneData3D* scene, int highlighted, int flag) const
{
    Hand("WingSlotsVert", options, formers, scene, highlighted, -1, flag);
}

void CWingFairings::Add3D(const CPreviewCustomization* options, const COrdinate* formers, CSceneData3D* scene,
                          int highlighted, int flag) const
{
    Hand("WingFairings", options, formers, scene, highlighted, -1, flag);
}

void CWingFairingsVert::Add3D(const CPreviewCustomization* options, const COrdinate* formers,
                              CSceneData3D* scene, int highlighted, int flag) const
{
    Hand("WingFairingsVert", options, formers, scene, highlighted, -1, flag);
}

void CCanopySlots::Add3D(const CPreviewCustomization* options, CSceneData3D* scene, int highlighted,
                         int second, int flag) const
{
    Hand("CanopySlots", options, nullptr, scene, highlighted, second, flag);
}

void CBoxes::Add3D(const CPreviewCustomization* options, CSceneData3D* scene, int highlighted, int second,
                   int flag) const
{
    Hand("Boxes", options, nullptr, scene, highlighted, second, flag);
}

void CDecksVert::Add3D(const CPreviewCustomization* options, CSceneData3D* scene, int highlighted,
                       int flag) const
{
    Hand("DecksVert", options, nullptr, scene, highlighted, -1, flag);
}

void CDecks::Add3D(const CPreviewCustomization* options, CSceneData3D* scene, int highlighted, int flag) const
{
    Hand("Decks", options, nullptr, scene, highlighted, -1, flag);
}
