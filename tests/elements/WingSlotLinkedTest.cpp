// A slot linked to a wing of the wing program: its panel solids placed in the fuselage, the
// section at the fuselage side, the cuts of its elements, bad panel files and its 3D preview.
#include "FormerCutFixture.h"
#include "TempDir.h"
#include "WingSlotSupport.h"

#include "core/Globals.h"
#include "elements/Group3D.h"
#include "elements/Scene3D.h"
#include "elements/SceneData3D.h"
#include "elements/WingSlots.h"
#include "elements/WingSlotsVert.h"
#include "stl/Box3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace
{
namespace fs = std::filesystem;

class LinkedWing : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        const char* root = std::getenv("HOLLAM_FIXTURES");
        ASSERT_NE(root, nullptr);
        wing = fs::path(root) / "quellix" / "BoxWing";
        ASSERT_TRUE(fs::exists(wing / "Pan0.stl"));
        g_strProjectWorkFolder = dir.path().c_str();
        p.UseWorkFolder = 1;
        for (double x : {300.0, 500.0, 700.0})
        {
            COrdinata* f = AddBoxFormer(p, x);
            SetRectRegion(&f->Shape, -40, -50, 40, 50);
            f->HalfWidthMM = 40;
        }
        slot = p.WingSlots.AddNew();
        slot->Id = 1;
        slot->TipoProfilo = CWingSlotBase::kLinked;
        slot->PosNasoMM = CPoint3D(400, 0, 0);
        slot->CordaQuellixMM = 200;
        slot->HA_PROFILIQuellix = 0;
        slot->ALA_A_TAVOLETTAQuellix = 1;
        // What the slot dialog does when it links the project: the files copied, the list read.
        CopyWorkFiles(*slot, "ws");
        ASSERT_TRUE(slot->Elementi.ReadExchangeList((wing.string() + "/").c_str(), FALSE));
    }
    void TearDown() override { g_strProjectWorkFolder = ""; }
    void CopyWorkFiles(const CWingSlotBase& s, const char* tag)
    {
        const std::string n = std::to_string(s.Id);
        fs::copy_file(wing / "Pan0.stl", dir.file("Pan0_" + std::string(tag) + n + ".stl"),
                      fs::copy_options::overwrite_existing);
        fs::copy_file(wing / "3Dv3.qsx", dir.file("3Dv3_" + std::string(tag) + n + ".qsx"),
                      fs::copy_options::overwrite_existing);
        fs::copy_file(wing / "Root.pol", dir.file("Root_" + std::string(tag) + n + ".pol"),
                      fs::copy_options::overwrite_existing);
    }
    CBox3D Bounds(int solid)
    {
        CBox3D b;
        slot->Solids.solids.GetAt(solid)->GetBounds(&b);
        return b;
    }
    TempDir dir;
    fs::path wing;
    CProgetto p;
    CWingSlot* slot = nullptr;
    MessageRecorder messages;
};
} // namespace

// The box wing lands with its leading edge at the nose, its root 0.1 past the symmetry
// plane, its span along y; the section at the fuselage side is the wing's.
TEST_F(LinkedWing, BoxWingIsPlacedAtTheNose)
{
    ASSERT_EQ(slot->Elementi.GetSize(), 2);
    ASSERT_TRUE(slot->Compute(p));
    ASSERT_EQ(slot->Solids.solids.GetSize(), 2);
    const CBox3D b = Bounds(0);
    EXPECT_NEAR(b.minX, 400, 1e-4);
    EXPECT_NEAR(b.maxX, 600, 1e-4);
    EXPECT_NEAR(b.minY, -0.1, 1e-4);
    EXPECT_NEAR(b.maxY, 499.9, 1e-4);
    EXPECT_NEAR(b.minZ, -6, 1e-4);
    EXPECT_NEAR(b.maxZ, 6, 1e-4);
    const CBox3D s = Bounds(1);
    EXPECT_NEAR(s.minX, 490, 1e-4);
    EXPECT_NEAR(s.maxX, 510, 1e-4);
    // The linked section at y = 40 (the formers' half width over the chord).
    ASSERT_EQ(slot->LinkedSectionRegion.GetType(), CAD_OBJ_REGION);
    EXPECT_NEAR(std::fabs(slot->LinkedSectionRegion.GetArea()), 200 * 12, 1e-2);
    // The slot region stays the flat plate's rectangle (8 thick by default).
    EXPECT_NEAR(std::fabs(slot->SlotRegion.GetArea()), 200 * 8, 1e-6);
    EXPECT_TRUE(messages.texts.empty());

    // A second load reads nothing again and places nothing twice.
    fs::remove(dir.file("Pan0_ws1.stl"));
    EXPECT_TRUE(slot->LoadPanelSolid(p));
    EXPECT_NEAR(Bounds(0).minX, 400, 1e-4);
}

// The linked wing cuts the former in the chord: the joined half-wings' surface only; 40 mm
// apart the spar too. Formers outside the chord receive nothing.
TEST_F(LinkedWing, ElementsCutTheFormers)
{
    ASSERT_TRUE(slot->Compute(p));
    struct Case
    {
        double distance;
        int regions;
    };
    for (const Case& c : {Case{0, 2}, Case{40, 4}})
    {
        slot->DistanzaFraSemialiQuellixMM = c.distance;
        CGVKCurves cuts;
        EXPECT_TRUE(slot->CutsForFormer(*p.Formers.GetAt(1), &cuts));
        ASSERT_EQ(cuts.GetSize(), c.regions);
        EXPECT_NEAR(std::fabs(cuts.GetAt(0)->GetArea()), 500 * 12, 1e-2);
        const Extent e = ExtentOf(cuts.GetAt(1));
        EXPECT_NEAR(e.x0, -499.9, 1e-3);
        EXPECT_NEAR(e.x1, 0.1, 1e-3);
        CGVKCurves none;
        EXPECT_FALSE(slot->CutsForFormer(*p.Formers.GetAt(0), &none));
        EXPECT_EQ(none.GetSize(), 0);
    }
    // The formers' slot stage cuts the piece into two.
    COrdinata* f = p.Formers.GetAt(1);
    f->SplittedByWingSlots = 1;
    EXPECT_TRUE(f->ApplyWingSlots(p));
    EXPECT_EQ(f->CurvesWingSlots.GetSize(), 2);
    EXPECT_NEAR(AreaSum(f->CurvesWingSlots), 74 * (94 - 12), 1e-3);
}

// Incidence equal to the linked one does not tilt the wing; a difference turns it about the
// nose. A flat plate gets no yaw correction; otherwise the yaw is the dihedral's.
TEST_F(LinkedWing, IncidenceAndSweepCorrection)
{
    slot->AngoloIncidenza = slot->AngoloIncidenzaQuellix = 0.07;
    ASSERT_TRUE(slot->Compute(p));
    EXPECT_NEAR(Bounds(0).minZ, -6, 1e-4);
    EXPECT_NEAR(Bounds(0).maxZ, 6, 1e-4);

    slot->AngoloIncidenzaQuellix = 0;
    slot->AngoloIncidenza = 0.1;
    ASSERT_TRUE(slot->Compute(p));
    // The trailing edge goes down by chord sin(0.1).
    EXPECT_NEAR(Bounds(0).minZ, -200 * std::sin(0.1) - 6 * std::cos(0.1), 1e-3);

    CPoint3D q(1, 2, 3);
    double a = 9;
    slot->AngoloDiedroQuellix = 0.1;
    slot->AngoloIncidenzaQuellix = 0.2;
    slot->GetSweepCorrection(&q, &a);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(q.x, 1);
    slot->ALA_A_TAVOLETTAQuellix = 0;
    slot->GetSweepCorrection(&q, &a);
    EXPECT_NEAR(a, std::asin(std::sin(0.2) * std::sin(0.1)), 1e-12);
    EXPECT_NEAR(q.x, 400 + 50, 1e-12);
}

// A missing, cut or hostile panel file fails the computation silently; nothing is drawn.
TEST_F(LinkedWing, BadPanelFilesFail)
{
    const std::string path = dir.file("Pan0_ws1.stl");
    const std::string whole = ReadWholeFile(path);
    struct Case
    {
        const char* name;
        std::string bytes;
        bool present;
    };
    std::string hostile(64, '\0');
    hostile[0] = '\xff';
    hostile[1] = '\xff';
    hostile[2] = '\xff';
    hostile[3] = '\x7f';
    const Case cases[] = {
        {"missing", "", false},
        {"empty", "", true},
        {"truncated", whole.substr(0, 30), true},
        {"a count of two billion", hostile, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        fs::remove(path);
        if (c.present)
            WriteWholeFile(path, c.bytes);
        slot->ClearComputed();
        EXPECT_FALSE(slot->Compute(p));
        EXPECT_FALSE(slot->IsComputed());
        CGVKCurves out;
        slot->AddSideViewEntities(p, &out, true, true);
        EXPECT_EQ(out.GetSize(), 0);
    }
}

// The linked scene is shown by mode 2 always, by 1 with the wing items, by 0 never; else the
// element solids go into "Wing slots", named, mirrored. A missing scene file adds an empty scene.
TEST_F(LinkedWing, ScenesOrSolidsInThePreview)
{
    ASSERT_TRUE(slot->Compute(p));
    slot->Nome = "Wing";
    struct Case
    {
        int mode;
        bool wingItems;
        bool scene;
    };
    const Case cases[] = {{0, true, false},  {0, false, false}, {1, true, true},
                          {1, false, false}, {2, false, true},  {2, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode * 10 + c.wingItems);
        slot->ModoApplyWingTo3D = c.mode;
        CSceneData3D scene;
        slot->AddTo3DScene(p, &scene, false, c.wingItems);
        ASSERT_EQ(scene.scenes.GetSize(), c.scene ? 1 : 0);
        CGroup3D* group = scene.groups.FindOrAdd("Wing slots", false);
        if (c.scene)
        {
            CScene3D* s = scene.scenes.GetAt(0);
            EXPECT_EQ(s->name, "Wing");
            CGroup3D* ribs = s->groups.FindOrAdd("Phantom Ribs", false);
            ASSERT_NE(ribs, nullptr);
            EXPECT_TRUE(group == nullptr || group->solids.GetSize() == 0);
            continue;
        }
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->solids.GetSize(), 2);
        EXPECT_EQ(group->solids.GetAt(0)->name, "Wing - External surface");
        EXPECT_EQ(group->solids.GetAt(1)->name, "Wing - Main spar");
        EXPECT_EQ(group->solids.GetAt(0)->mirrorY, 1);
    }
    fs::remove(dir.file("3Dv3_ws1.qsx"));
    slot->ModoApplyWingTo3D = 2;
    CSceneData3D scene;
    slot->AddTo3DScene(p, &scene, false, false);
    ASSERT_EQ(scene.scenes.GetSize(), 1);
}

// An unlinked slot shows its prism as "<name> - External surface", in the highlight colour
// when current; the list fills its layer once.
TEST_F(LinkedWing, UnlinkedSlotsShowTheirPrism)
{
    CWingSlot* plain = p.WingSlots.AddNew();
    plain->Nome = "Tube";
    plain->TipoProfilo = CWingSlotBase::kTube;
    plain->PosNasoMM = CPoint3D(500, 0, 0);
    ASSERT_TRUE(plain->Compute(p));
    CSceneData3D scene;
    plain->AddTo3DScene(p, &scene, true, true, 0x0000FF);
    CGroup3D* group = scene.groups.FindOrAdd("Wing slots", false);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->solids.GetSize(), 1);
    EXPECT_EQ(group->solids.GetAt(0)->name, "Tube - External surface");
    EXPECT_EQ(group->solids.GetAt(0)->color, 0x0000FFu);
    EXPECT_EQ(group->solids.GetAt(0)->mirrorY, 1);

    ASSERT_TRUE(slot->Compute(p));
    slot->ModoApplyWingTo3D = 0;
    CSceneData3D layer;
    p.WingSlots.Add3D(nullptr, &p.Formers, &layer, -1, 1);
    const int first = layer.groups.FindOrAdd("Wing slots", false)->solids.GetSize();
    EXPECT_EQ(first, 3);
    p.WingSlots.Add3D(nullptr, &p.Formers, &layer, -1, 1);
    EXPECT_EQ(layer.groups.FindOrAdd("Wing slots", false)->solids.GetSize(), first);
}

// A linked rudder stands on the symmetry plane with its span up: the panel's root 0.1 below
// the nose, its chord from the nose along x.
TEST_F(LinkedWing, LinkedRudderStandsUp)
{
    CWingSlotVert* fin = p.WingSlotsVert.AddNew();
    fin->Id = 2;
    fin->TipoProfilo = CWingSlotBase::kLinked;
    fin->PosNasoMM = CPoint3D(800, 0, 30);
    fin->CordaQuellixMM = 200;
    fin->ALA_A_TAVOLETTAQuellix = 1;
    CopyWorkFiles(*fin, "wsv");
    ASSERT_TRUE(fin->Elementi.ReadExchangeList((wing.string() + "/").c_str(), FALSE));
    ASSERT_TRUE(fin->Compute(p));
    CBox3D b;
    fin->Solids.solids.GetAt(0)->GetBounds(&b);
    EXPECT_NEAR(b.minX, 800, 1e-4);
    EXPECT_NEAR(b.maxX, 1000, 1e-4);
    EXPECT_NEAR(b.minZ, 29.9, 1e-4);
    EXPECT_NEAR(b.maxZ, 529.9, 1e-4);
    EXPECT_NEAR(b.minY, -6, 1e-4);
    EXPECT_NEAR(b.maxY, 6, 1e-4);
}
