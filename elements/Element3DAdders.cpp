/*
 * Passes each element list's preview call to one process-wide callback, then puts the list's
 * solids into named groups of the 3D scene. Spars, boxes and decks are filled here one element at
 * a time, and only while their layer is empty, so changed elements show up only after the layer
 * has been emptied. The other lists leave the filling to their own methods. Where a switch from
 * the options is read here, missing options count as 1, and only the value 1 means shown.
 */
#include "elements/Element3DAdders.h"

#include "elements/Boxes.h"
#include "elements/CanopySlots.h"
#include "elements/Decks.h"
#include "elements/DecksVert.h"
#include "elements/Group3D.h"
#include "elements/SceneData3D.h"
#include "elements/Spars.h"
#include "elements/WingFairings.h"
#include "elements/WingFairingsVert.h"
#include "elements/WingSlots.h"
#include "elements/WingSlotsVert.h"
#include "platform/ui/StringTable.h"
#include "project/PreviewCustomization.h"
#include "project/Progetto.h"

#include <utility>

namespace
{
// The function-local static is built on first use, so a callback can be set even during another
// file's static initialisation. The reference lets the setter replace it in place.
Element3DAdder& Adder()
{
    static Element3DAdder adder;
    return adder;
}

// Skips an unset callback, since calling an empty std::function throws. The braces fill
// CElement3DCall by position, so the argument order must follow its field order. Callers run this
// before testing the scene, so the callback also sees calls with a null scene.
void Hand(const char* list, const CPreviewCustomization* options, const COrdinate* formers,
          CSceneData3D* scene, int highlighted, int second, int flag)
{
    if (Adder())
        Adder()({list, options, formers, scene, highlighted, second, flag});
}
// The layer of the list filled once: nothing when it holds objects already.
template <class List>
void AddDecks3D(const List& decks, const CPreviewCustomization* options, CSceneData3D* scene, int highlighted,
                int flag, int option)
{
    if (!scene)
        return;
    // One option picks both layer and switch: kVerticalDecks gives 12, anything else 13, the same
    // numbers the two deck lists pass to their base constructor.
    const int layer = option == CPreviewCustomization::kVerticalDecks ? 12 : 13;
    CGroup3D* group = scene->groups.FindOrAdd(CProgetto::Get3DLayerName(layer), true);
    // A filled layer keeps its earlier highlight and visibility, because everything below is
    // skipped.
    if (!group->IsEmpty())
        return;
    // The group's own flag comes from the caller, while the objects' visibility comes from the
    // switch.
    group->visible = flag;
    const int on = options ? options->Switches[option] : 1;
    // A highlighted index of -1 matches no deck, so none is highlighted.
    for (int i = 0; i < decks.GetSize(); ++i)
        AddDeckTo3DGroup(*decks.GetAt(i), i, group, i == highlighted, on == 1 ? 1 : 0);
}
} // namespace

void SetElement3DAdder(Element3DAdder adder)
{
    // Setting an empty function turns the hand-over off again.
    Adder() = std::move(adder);
}

void CSpars::Add3D(const CPreviewCustomization* options, CSceneData3D* scene) const
{
    Hand("Spars", options, nullptr, scene, -1, -1, 0);
    if (!scene)
        return;
    const int on = options ? options->Switches[CPreviewCustomization::kSpars] : 1;
    CGroup3D* spars = scene->groups.FindOrAdd(CProgetto::Get3DLayerName(10), true);
    CGroup3D* phantoms = scene->groups.FindOrAdd(CProgetto::Get3DLayerName(11), true);
    // A filled layer is kept and only shown or hidden; an empty one is filled.
    const bool fillSpars = spars->IsEmpty(), fillPhantoms = phantoms->IsEmpty();
    if (!fillSpars)
        spars->SetVisible(on == 1 ? 1 : 0);
    if (!fillPhantoms)
        phantoms->SetVisible(on == 1 ? 1 : 0);
    for (const auto& s : m_items)
    {
        // Each spar is tested against its own layer, using emptiness read before the loop; testing
        // it here would stop after the first spar added. With layer 10 filled and 11 empty,
        // ordinary spars are skipped and phantoms are added.
        if (s->Phantom ? !fillPhantoms : !fillSpars)
            continue;
        AddSparTo3DGroup(*s, s->Phantom ? phantoms : spars, on == 1 ? 1 : 0);
    }
}

void CWingSlots::Add3D(const CPreviewCustomization* options, const COrdinate* formers, CSceneData3D* scene,
                       int highlighted, int flag) const
{
    Hand("WingSlots", options, formers, scene, highlighted, -1, flag);
    // The formers go only to the callback, not to the layer.
    Add3DLayer(options, scene, highlighted, flag);
}

void CWingSlotsVert::Add3D(const CPreviewCustomization* options, const COrdinate* formers,
                           CSceneData3D* scene, int highlighted, int flag) const
{
    Hand("WingSlotsVert", options, formers, scene, highlighted, -1, flag);
    Add3DLayer(options, scene, highlighted, flag);
}

void CWingFairings::Add3D(const CPreviewCustomization* options, const COrdinate* formers, CSceneData3D* scene,
                          int highlighted, int flag) const
{
    Hand("WingFairings", options, formers, scene, highlighted, -1, flag);
    if (!scene)
        return;
    const int on = options ? options->Switches[CPreviewCustomization::kWingSlotsFairingsCanopy] : 1;
    Add3DObjects(options, scene, highlighted, on == 1);
    // Fetched after the objects are added, and updated on every call, whether or not the layer was
    // already filled.
    CGroup3D* group = scene->groups.FindOrAdd(CProgetto::Get3DLayerName(6), true);
    group->SetVisible(on == 1 ? 1 : 0);
    group->visible = flag;
}

void CWingFairingsVert::Add3D(const CPreviewCustomization* options, const COrdinate* formers,
                              CSceneData3D* scene, int highlighted, int flag) const
{
    Hand("WingFairingsVert", options, formers, scene, highlighted, -1, flag);
    if (!scene)
        return;
    // The same switch as for the other fairings, so layers 6 and 7 follow it together.
    const int on = options ? options->Switches[CPreviewCustomization::kWingSlotsFairingsCanopy] : 1;
    Add3DObjects(options, scene, highlighted, on == 1);
    CGroup3D* group = scene->groups.FindOrAdd(CProgetto::Get3DLayerName(7), true);
    group->SetVisible(on == 1 ? 1 : 0);
    group->visible = flag;
}

void CCanopySlots::Add3D(const CPreviewCustomization* options, CSceneData3D* scene, int highlighted,
                         int second, int flag) const
{
    Hand("CanopySlots", options, nullptr, scene, highlighted, second, flag);
    // second and flag are whether covers and cutting jig are shown.
    AddToPreview3D(options, scene, highlighted, second ? TRUE : FALSE, flag ? TRUE : FALSE);
}

void CBoxes::Add3D(const CPreviewCustomization* options, CSceneData3D* scene, int highlighted, int second,
                   int flag) const
{
    Hand("Boxes", options, nullptr, scene, highlighted, second, flag);
    if (!scene)
        return;
    // This layer's name comes from the string table, not from Get3DLayerName as for the others.
    CGroup3D* group = scene->groups.FindOrAdd(LoadResString(64560), true);
    if (!group->IsEmpty())
        return;
    const int on = options ? options->Switches[CPreviewCustomization::kBoxes] : 1;
    for (int i = 0; i < GetSize(); ++i)
        AddBoxTo3DGroup(*GetAt(i), group, i == highlighted, second, on == 1 ? 1 : 0);
}

void CDecksVert::Add3D(const CPreviewCustomization* options, CSceneData3D* scene, int highlighted,
                       int flag) const
{
    Hand("DecksVert", options, nullptr, scene, highlighted, -1, flag);
    AddDecks3D(*this, options, scene, highlighted, flag, CPreviewCustomization::kVerticalDecks);
}

void CDecks::Add3D(const CPreviewCustomization* options, CSceneData3D* scene, int highlighted, int flag) const
{
    Hand("Decks", options, nullptr, scene, highlighted, -1, flag);
    AddDecks3D(*this, options, scene, highlighted, flag, CPreviewCustomization::kHorizontalDecks);
}
