// The built fairings in the side and top views and in the 3D preview, and the lists' apply
// step onto the outline drawing.
#include "FairingSupport.h"

#include "drawing/CadDrawing.h"
#include "elements/Group3D.h"
#include "elements/Scene3D.h"
#include "elements/SceneData3D.h"
#include "project/OutlineShared.h"
#include "project/PreviewCustomization.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
class WingFairingViews : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        AddBoxFormers(p);
    }
    CProgetto p;
    MessageRecorder messages;
};

std::vector<short> Fills(const CGVKCurves& c)
{
    std::vector<short> fills;
    for (CCadObject* o : c)
        fills.push_back(o->GetType() == CAD_OBJ_REGION ? o->GetRegionFillColor() : short(-1));
    return fills;
}

CGroup3D* Layer(CSceneData3D& scene, int layer)
{
    return scene.groups.FindOrAdd(CProgetto::Get3DLayerName(layer), false);
}
} // namespace

// Nothing of an unbuilt fairing; a built one shows its side region and section in the side
// view, the stub and its outline from above on both sides in the top view.
TEST_F(WingFairingViews, WingFairingInBothViews)
{
    CWingFairing* f = AddRectFairing(p);
    CGVKCurves none;
    f->AddSideViewEntities(p, &none, true, true);
    f->AddTopViewEntities(p, &none, true);
    CSceneData3D empty;
    f->AddTo3DScene(p, &empty, true, true);
    EXPECT_EQ(none.GetSize(), 0);
    EXPECT_EQ(empty.groups.GetSize(), 0);

    ASSERT_TRUE(f->Build(p));
    for (bool selected : {false, true})
    {
        SCOPED_TRACE(selected);
        CGVKCurves side, top;
        f->AddSideViewEntities(p, &side, selected, true);
        EXPECT_EQ(Fills(side), (std::vector<short>{4, short(selected ? 1 : 30), -1}));
        EXPECT_EQ(side.GetAt(2)->GetType(), CAD_OBJ_POINT);
        EXPECT_NEAR(ExtentOf(side.GetAt(0)).y1 - ExtentOf(side.GetAt(0)).y0, 12, 0.2);
        f->AddTopViewEntities(p, &top, selected);
        ASSERT_EQ(Fills(top), (std::vector<short>{30, 30, short(selected ? 1 : 4), short(selected ? 1 : 4)}));
        // The stub from 59.9 to 120 and its mirror image; the fairing from 20 to 60.
        const Extent stub = ExtentOf(top.GetAt(1)), mirrored = ExtentOf(top.GetAt(0));
        EXPECT_NEAR(stub.y0, 59.9, 1e-6);
        EXPECT_NEAR(stub.y1, 120, 1e-6);
        EXPECT_NEAR(mirrored.y0, -120, 1e-6);
        const Extent fairing = ExtentOf(top.GetAt(3));
        EXPECT_NEAR(fairing.y0, 20, 1e-6);
        EXPECT_NEAR(fairing.y1, 60, 1e-6);
        EXPECT_NEAR(fairing.x0, 400, 1e-6);
    }
    CGVKCurves unmarked;
    f->AddSideViewEntities(p, &unmarked, false, false);
    EXPECT_EQ(unmarked.GetSize(), 2);
}

// The rudder fairing: its outlines from the side, its section and nose in the top view.
TEST_F(WingFairingViews, RudderFairingInBothViews)
{
    CWingFairingVert* v = AddRectRudderFairing(p);
    v->PosNasoMM.y = 4;
    ASSERT_TRUE(v->Build(p));
    CGVKCurves side, top;
    v->AddSideViewEntities(p, &side, true, true);
    ASSERT_EQ(Fills(side), (std::vector<short>{30, 1}));
    const Extent fin = ExtentOf(side.GetAt(1));
    EXPECT_NEAR(fin.y0, 30, 1e-6);
    EXPECT_NEAR(fin.y1, 80, 1e-6);
    EXPECT_NEAR(ExtentOf(side.GetAt(0)).y0, 79.9, 1e-6);
    v->AddTopViewEntities(p, &top, false, true);
    ASSERT_EQ(Fills(top), (std::vector<short>{30, -1}));
    const Extent section = ExtentOf(top.GetAt(0));
    EXPECT_NEAR((section.y0 + section.y1) / 2, -4, 1e-9);
    const Extent nose = ExtentOf(top.GetAt(1));
    EXPECT_NEAR(nose.x0, 520, 1e-9);
    EXPECT_NEAR(nose.y0, -4, 1e-9);
}

// The preview: the stub and the sheeting of a built fairing with their mirror images; the
// central rib once across the centre line or one on each side; an element without a solid
// left out.
TEST_F(WingFairingViews, PreviewObjects)
{
    CWingFairing* f = AddRectFairing(p);
    ASSERT_TRUE(f->Build(p));
    // Ribs come from their own construction; one stands in here.
    CStlSolid* rib = f->CentralRibs.AddNew();
    AddBoxSolid(rib, 400, 600, -1.5, 1.5, -6, 6);
    f->APPLICA_CENTINA_CENTRALE = 1;
    f->Elementi.AddNew()->IndStlSolid = -1;
    f->Elementi.AddNew()->IndStlSolid = 5;
    for (int single : {0, 1})
    {
        SCOPED_TRACE(single);
        f->SINGLE_CENTRAL_RIB = single;
        CSceneData3D scene;
        f->AddTo3DScene(p, &scene, true, false);
        CGroup3D* g = Layer(scene, 6);
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->solids.GetSize(), 3);
        const CSolid3D* central = g->solids.GetAt(0);
        EXPECT_EQ(central->name, "Wing root - Central Rib");
        EXPECT_EQ(central->mirrorY, single ? 0 : 1);
        CBox3D b;
        const_cast<CSolid3D*>(central)->FacetsInUse().GetBounds(&b);
        EXPECT_NEAR(b.minY, single ? -1.5 : 0, 1e-9);
        const CSolid3D* stub = g->solids.GetAt(1);
        EXPECT_EQ(stub->name, "Wing root - External surface");
        EXPECT_EQ(stub->color, COLORREF(0x0000FF));
        EXPECT_EQ(stub->mirrorY, 1);
        const CSolid3D* sheeting = g->solids.GetAt(2);
        EXPECT_EQ(sheeting->name, "Wing root - Sheeting");
        EXPECT_EQ(sheeting->color, COLORREF(0xFFFF00));
        EXPECT_EQ(sheeting->doubleSided, 0);
        EXPECT_EQ(scene.scenes.GetSize(), 0);
    }
}

// The imported wing's scene: mode 0 never, 1 when asked, 2 always.
TEST_F(WingFairingViews, ImportedSceneByMode)
{
    struct Case
    {
        int mode;
        bool asked;
        int scenes;
    };
    const Case cases[] = {{0, true, 0}, {1, false, 0}, {1, true, 1}, {2, false, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        CWingFairing f;
        f.Nome = "imported";
        f.TipoProfilo = CWingFairingBase::kQuellix;
        f.ModoApplyWingTo3D = c.mode;
        f.m_built = 1;
        CSceneData3D scene;
        f.AddTo3DScene(p, &scene, false, c.asked);
        EXPECT_EQ(scene.scenes.GetSize(), c.scenes);
        if (c.scenes)
        {
            EXPECT_EQ(scene.scenes.GetAt(0)->name, "imported");
        }
    }
}

// The apply step: every fairing built, their views on their own layer at the views'
// offsets until one fails; the rudder fairings after the wing's leave those in place.
TEST_F(WingFairingViews, ApplyOntoTheOutlineDrawing)
{
    ASSERT_TRUE(p.CreateDefaultOutlines());
    p.x1ImmagineFullMM = 100;
    p.yImmagineFullSideMM = 800;
    p.yImmagineFullTopMM = 300;
    CGVKCurves* curves = p.GetOutlineDrawing()->curves.get();
    const auto onLayer = [curves](const char* name)
    {
        const short layer = outline::FindLayer(*curves, name);
        std::vector<Extent> on;
        for (CCadObject* o : *curves)
            if (o->GetLayer() == layer && !o->IsErased())
                on.push_back(ExtentOf(o));
        return on;
    };
    EXPECT_TRUE(p.WingFairings.Apply(FALSE));
    EXPECT_TRUE(onLayer("WING_FAIRINGS").empty());

    AddRectFairing(p);
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(p.WingFairings.Apply(FALSE));
        const std::vector<Extent> on = onLayer("WING_FAIRINGS");
        ASSERT_EQ(on.size(), 6u);
        EXPECT_NEAR(on[1].x0, 500, 1e-6);
        EXPECT_NEAR(on[1].y0, 794, 1e-6);
        EXPECT_NEAR(on[5].y1, 360, 1e-6);
    }
    AddRectRudderFairing(p);
    ASSERT_TRUE(p.WingFairingsVert.Apply(FALSE));
    EXPECT_EQ(onLayer("WING_FAIRINGS_VERT").size(), 3u);
    EXPECT_EQ(onLayer("WING_FAIRINGS").size(), 6u);

    // A failing first fairing: false, and nobody drawn, though the next is built.
    CWingFairing first;
    first = *p.WingFairings.GetAt(0);
    p.WingFairings.RemoveAll();
    p.WingFairings.AddNew()->TipoProfilo = 3;
    p.WingFairings.AddCopy(first);
    EXPECT_FALSE(p.WingFairings.Apply(FALSE));
    EXPECT_TRUE(onLayer("WING_FAIRINGS").empty());
    EXPECT_TRUE(p.WingFairings.GetAt(1)->IsBuilt());
    EXPECT_EQ(onLayer("WING_FAIRINGS_VERT").size(), 3u);
}

// The preview layer is filled while it is empty only, scene files loaded or not.
TEST_F(WingFairingViews, PreviewLayerFilledOnce)
{
    AddRectFairing(p);
    AddRectRudderFairing(p);
    ASSERT_TRUE(p.WingFairings.Apply(FALSE));
    ASSERT_TRUE(p.WingFairingsVert.Apply(FALSE));
    for (int on : {0, 1})
    {
        CPreviewCustomization options;
        options.Switches[CPreviewCustomization::kWingSlotsFairingsCanopy] = on;
        CSceneData3D scene;
        for (int round = 0; round < 2; ++round)
        {
            p.WingFairings.Add3D(&options, &p.Formers, &scene, 0, 1);
            p.WingFairingsVert.Add3D(&options, &p.Formers, &scene, -1, 1);
        }
        CGroup3D* wings = Layer(scene, 6);
        CGroup3D* rudders = Layer(scene, 7);
        ASSERT_NE(wings, nullptr);
        ASSERT_NE(rudders, nullptr);
        EXPECT_EQ(wings->solids.GetSize(), 2);
        EXPECT_EQ(rudders->solids.GetSize(), 2);
        EXPECT_EQ(wings->solids.GetAt(0)->visible, on);
        EXPECT_EQ(rudders->solids.GetAt(0)->mirrorY, 0);
        EXPECT_EQ(wings->solids.GetAt(0)->color, COLORREF(0x0000FF));
        EXPECT_NE(rudders->solids.GetAt(0)->color, COLORREF(0x0000FF));
    }
}
