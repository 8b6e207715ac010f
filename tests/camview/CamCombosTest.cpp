// The colour and layer combos of the CAM toolbar on a real CAM frame: the common colour or
// layer of the selection, -99 when they differ, the chooser entries, one undo step only when
// something changed, locked layers left out and reported, and the current values kept.
#include "CamProjectFixture.h"

#include "cadeditor/DialLayersManager.h"
#include "cadeditor/DialSelectColor.h"
#include "cadeditor/ViewCam_EditPanel.h"
#include "camview/CamCombos.h"
#include "camview/CamViewCommands.h"
#include "camview/ChildFrameCam.h"
#include "camview/ViewCam.h"
#include "controls/ComboBoxLayer.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace camfixture;

namespace
{
struct Combos
{
    CamProject p;
    // Taken before the next member moves the document out of p; the tests use this pointer and the
    // object pointers in p from then on.
    CCamDrawing* cam = &p.cam();
    CChildFrameCam frame{std::move(p.doc)};
    QWidget toolbar;
    std::vector<std::string> dialogs;
    // Dialogs are cancelled unless a test puts in its own answer.
    std::function<INT_PTR(CDialog&)> answer = [](CDialog&) { return static_cast<INT_PTR>(IDCANCEL); };
    int layerA = 0, layerB = 0;
    Combos()
    {
        EXPECT_TRUE(frame.OnCreateClient());
        CreateCamFormatCombos(&toolbar, [this] { return frame.GetView(); });
        CamViewCommandSeams().runDialog = [this](CDialog& d)
        {
            // Recorded before the answer, so cancelled dialogs count too.
            dialogs.push_back(typeid(d).name());
            return answer(d);
        };
        CCadLayers* layers = cam->GetCurves()->GetLayers();
        // The returned index serves both for GetAt and as the layer value stored in objects.
        layerA = layers->Add(CCadLayer("Parts A"), FALSE);
        layerB = layers->Add(CCadLayer("Parts B"), FALSE);
        layers->GetAt(layerA)->color = 3;
        layers->GetAt(layerB)->color = 5;
        // Plate and square agree in layer and colour (7) while pocket differs in both (colour 1),
        // so a pair of objects can give either a common value or none.
        p.plate->layer = static_cast<short>(layerA);
        p.square->layer = static_cast<short>(layerA);
        p.pocket->layer = static_cast<short>(layerB);
        p.plate->color = 7;
        p.square->color = 7;
        p.pocket->color = 1;
        // The combos were created before these layers and colours were set, so they are brought up
        // to date here.
        AggiornaComboLayer(view());
        AggiornaComboColore(view());
    }
    ~Combos()
    {
        // The installed lambda captures this fixture and must not stay behind after it is gone.
        CamViewCommandSeams() = CCamViewCommandSeams();
        delete CamFormatCombos().layer;
        delete CamFormatCombos().color;
    }
    CViewCam* view() { return frame.GetView(); }
    CComboBoxSuper* colour() { return CamFormatCombos().color; }
    CComboBoxLayerCam* layer() { return CamFormatCombos().layer; }
    // A combo without a current item has index -1 and is reported as -99.
    int Shown(CComboBoxSuper* c) { return c->currentIndex() < 0 ? -99 : c->GetItemValue(c->currentIndex()); }
    void Select(std::initializer_list<CCadObject*> objects)
    {
        // The flags are written directly, which tells the combos nothing; hence the explicit
        // update at the end.
        for (CCadObject* o : *cam->GetCurves())
            o->flags &= static_cast<BYTE>(~CADOBJ_SELECTED);
        for (CCadObject* o : objects)
            o->flags |= CADOBJ_SELECTED;
        UpdateCombosFromSelection(view(), FALSE);
    }
    // Picks the combo item with the value as the user would.
    void Choose(CComboBoxSuper* c, int value)
    {
        for (int i = 0; i < c->count(); ++i)
            if (c->GetItemValue(i) == value)
            {
                // In Qt, setCurrentIndex does not emit activated, so the signal is sent by hand.
                // This also lets a test choose the item already shown.
                c->setCurrentIndex(i);
                emit c->activated(i);
                return;
            }
        ADD_FAILURE() << "no item " << value;
    }
    std::string Pane() const { return frame.GetPane()->toPlainText().toStdString(); }
};

TEST(CamCombosTest, TheCombosShowTheSelectionsCommonValuesOrNothing)
{
    Combos c;
    struct Case
    {
        const char* what;
        std::vector<int> objects; // 0 plate, 1 square, 2 pocket
        int colour, layer;
    };
    // Values for the case with nothing selected, which expects colour -1 and layer 0.
    c.view()->m_nCurrentColor = -1;
    c.cam->GetCurves()->GetLayers()->SetCurrent(0);
    for (const Case& k :
         {Case{"one colour, one layer", {0, 1}, 7, c.layerA},
          Case{"two colours, two layers", {0, 2}, -99, -99}, Case{"one object", {2}, 1, c.layerB},
          Case{"nothing selected: the current values", {}, -1, 0}})
    {
        CCadObject* objects[3] = {c.p.plate, c.p.square, c.p.pocket};
        for (CCadObject* o : *c.cam->GetCurves())
            o->flags &= static_cast<BYTE>(~CADOBJ_SELECTED);
        for (int i : k.objects)
            objects[i]->flags |= CADOBJ_SELECTED;
        UpdateCombosFromSelection(c.view(), FALSE);
        EXPECT_EQ(c.Shown(c.colour()), k.colour) << k.what;
        EXPECT_EQ(c.Shown(c.layer()), k.layer) << k.what;
    }
    // ByLayer and ByBlock are the first two items; a value not listed changes nothing
    SelectColorInCombo(-2);
    EXPECT_EQ(c.colour()->currentIndex(), 1);
    SelectColorInCombo(-1);
    EXPECT_EQ(c.colour()->currentIndex(), 0);
    SelectColorInCombo(4000);
    EXPECT_EQ(c.colour()->currentIndex(), 0);
}

TEST(CamCombosTest, AColourChoiceRecoloursTheSelectionAsOneStepAndKeepsTheCurrentColour)
{
    Combos c;
    c.view()->m_nCurrentColor = -1;
    c.Select({c.p.plate, c.p.square, c.p.pocket});
    // Undo counts are compared with this starting value, not with absolute numbers.
    const int undo = c.cam->undo.GetUndoCount();
    c.Choose(c.colour(), 4);
    EXPECT_EQ(c.p.plate->color, 4);
    EXPECT_EQ(c.p.pocket->color, 4);
    EXPECT_EQ(c.cam->undo.GetUndoCount(), undo + 1);
    CString name;
    c.cam->undo.GetUndoName(&name);
    EXPECT_EQ(name, "Modifying Color in 3 objects");
    EXPECT_NE(c.Pane().find("Modified Color in 3 objects"), std::string::npos) << c.Pane();
    EXPECT_EQ(c.view()->m_nCurrentColor, -1) << "new objects keep the colour they had";
    // the same colour again: no step
    c.Choose(c.colour(), 4);
    EXPECT_EQ(c.cam->undo.GetUndoCount(), undo + 1);
    // A single undo brings back different old colours, 7 and 1, so the step holds each object's
    // own value.
    c.cam->Undo();
    EXPECT_EQ(c.p.plate->color, 7);
    EXPECT_EQ(c.p.pocket->color, 1);
    // nothing selected: the choice becomes current
    c.Select({});
    c.Choose(c.colour(), 6);
    EXPECT_EQ(c.view()->m_nCurrentColor, 6);
    EXPECT_EQ(c.cam->undo.GetUndoCount(), undo);
}

TEST(CamCombosTest, TheChooserEntryCancelledStillGivesTheSelectionTheCurrentColour)
{
    Combos c;
    // Differs from the objects' colours 7 and 1, so the effect of the cancelled dialog can be
    // seen.
    c.view()->m_nCurrentColor = 2;
    c.Select({c.p.plate, c.p.pocket});
    c.answer = [](CDialog& d)
    {
        EXPECT_NE(dynamic_cast<CDialSelectColor*>(&d), nullptr);
        return static_cast<INT_PTR>(IDCANCEL);
    };
    c.Choose(c.colour(), -4);
    ASSERT_EQ(c.dialogs.size(), 1u);
    EXPECT_EQ(c.p.plate->color, 2);
    EXPECT_EQ(c.p.pocket->color, 2);
    // chosen: the chosen colour
    c.answer = [](CDialog& d)
    {
        static_cast<CDialSelectColor&>(d).m_nResultColor = 9;
        return static_cast<INT_PTR>(IDOK);
    };
    // The selection from above still stands, now with colour 2; the dialog's 9 goes to the objects
    // and the current colour stays 2.
    c.Choose(c.colour(), -4);
    EXPECT_EQ(c.p.plate->color, 9);
    EXPECT_EQ(c.view()->m_nCurrentColor, 2);
}

TEST(CamCombosTest, LockedLayersAreLeftOutAndReported)
{
    Combos c;
    c.cam->GetCurves()->GetLayers()->GetAt(c.layerA)->lock = 1;
    c.Select({c.p.plate, c.p.pocket});
    c.Choose(c.colour(), 4);
    EXPECT_EQ(c.p.plate->color, 7) << "locked";
    EXPECT_FALSE(c.p.plate->IsSelected());
    EXPECT_EQ(c.p.pocket->color, 4);
    EXPECT_NE(c.Pane().find("Add=off"), std::string::npos);
    // a selection entirely on locked layers is emptied and nothing changes
    const int undo = c.cam->undo.GetUndoCount();
    // Select sets the flag on locked objects as well; it is the colour choice that takes it away
    // again.
    c.Select({c.p.plate, c.p.square});
    c.Choose(c.colour(), 5);
    EXPECT_FALSE(c.p.plate->IsSelected());
    EXPECT_FALSE(c.p.square->IsSelected());
    EXPECT_EQ(c.p.square->color, 7);
    EXPECT_EQ(c.cam->undo.GetUndoCount(), undo);
}

TEST(CamCombosTest, ALayerChoiceMovesTheSelectionAndTheManagerEntryOpensTheManager)
{
    Combos c;
    CCadLayers* layers = c.cam->GetCurves()->GetLayers();
    // Neither of the two test layers, so a wrongly changed current layer would show.
    layers->SetCurrent(0);
    c.Select({c.p.plate, c.p.pocket});
    const int undo = c.cam->undo.GetUndoCount();
    c.Choose(c.layer(), c.layerB);
    EXPECT_EQ(c.p.plate->layer, c.layerB);
    EXPECT_EQ(c.p.pocket->layer, c.layerB);
    EXPECT_EQ(c.cam->undo.GetUndoCount(), undo + 1);
    CString name;
    c.cam->undo.GetUndoName(&name);
    // Two objects are selected but pocket is already on layer B, so only plate is counted.
    EXPECT_EQ(name, "Moving 1 objects to the Layer");
    EXPECT_EQ(layers->GetCurrent(), 0) << "the current layer stays";
    c.cam->Undo();
    EXPECT_EQ(c.p.plate->layer, c.layerA);
    // nothing selected: the layer becomes current, no step
    c.Select({});
    c.Choose(c.layer(), c.layerA);
    EXPECT_EQ(layers->GetCurrent(), c.layerA);
    EXPECT_EQ(c.cam->undo.GetUndoCount(), undo);
    // the manager entry
    c.answer = [](CDialog& d)
    {
        EXPECT_NE(dynamic_cast<CDialLayersManager*>(&d), nullptr);
        return static_cast<INT_PTR>(IDCANCEL);
    };
    // In this combo -1 is the manager entry, whereas in the colour combo it is ByLayer.
    c.Choose(c.layer(), -1);
    // One dialog in total: the two layer choices before it opened none.
    EXPECT_EQ(c.dialogs.size(), 1u);
    EXPECT_EQ(layers->GetCurrent(), c.layerA);
}

TEST(CamCombosTest, WithoutCombosNothingHappens)
{
    Combos c;
    delete CamFormatCombos().layer;
    delete CamFormatCombos().color;
    // The pointer must read null after the delete, as the calls below and the fixture's destructor
    // use it again.
    ASSERT_EQ(CamFormatCombos().color, nullptr);
    // Select updates the combos too, so that path also runs without them.
    c.Select({c.p.plate});
    OnColorComboSelEndOk(c.view());
    OnLayerComboSelEndOk(c.view());
    AggiornaComboColore(c.view());
    EXPECT_EQ(c.p.plate->color, 7);
}
} // namespace
