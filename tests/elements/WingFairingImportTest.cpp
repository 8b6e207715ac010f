// A fairing on a wing imported from the wing program: its panel solids and root contours
// placed in the fuselage, the sweep correction, the fuselage half width at the root, bad
// work files, and the build on the box.
#include "FairingSupport.h"

#include "core/Globals.h"
#include "stl/Box3D.h"
#include "stl/ContourList3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace
{
namespace fs = std::filesystem;

class ImportedFairing : public ProjectTest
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
        AddBoxFormers(p);
        f = AddRectFairing(p);
        f->TipoProfilo = CWingFairingBase::kQuellix;
        f->ALA_A_TAVOLETTAQuellix = 1;
        f->HA_PROFILIQuellix = 0;
        f->CordaQuellixMM = 200;
        f->NomeVersioneQuellix = "Quellix 9";
        f->NomeProgettoSelezionatoQuellix = "BoxWing";
        fs::copy_file(wing / "Pan0.stl", dir.file("Pan0_wf1.stl"), fs::copy_options::overwrite_existing);
        fs::copy_file(wing / "3Dv3.qsx", dir.file("3Dv3_wf1.qsx"), fs::copy_options::overwrite_existing);
        WriteRootFile(dir.file("Root_wf1.pol"), BoxRootContours(60));
        ASSERT_TRUE(f->Elementi.ReadExchangeList((wing.string() + "/").c_str(), FALSE));
    }
    void TearDown() override { g_strProjectWorkFolder = ""; }
    CBox3D Bounds(int solid)
    {
        CBox3D b;
        f->WingSolids.solids.GetAt(solid)->GetBounds(&b);
        return b;
    }
    TempDir dir;
    fs::path wing;
    CProgetto p;
    CWingFairing* f = nullptr;
    MessageRecorder messages;
};
} // namespace

// The box wing lands with its leading edge at the nose and its root 0.1 past the symmetry
// plane; a second load neither reads nor moves anything.
TEST_F(ImportedFairing, PanelSolidsArePlacedOnce)
{
    f->Z3DCorrectionMMQuellixMM = 3;
    ASSERT_TRUE(f->LoadPanelSolid(p));
    ASSERT_EQ(f->WingSolids.solids.GetSize(), 2);
    const CBox3D skin = Bounds(0);
    EXPECT_NEAR(skin.minX, 400, 1e-3);
    EXPECT_NEAR(skin.maxX, 600, 1e-3);
    EXPECT_NEAR(skin.minY, -0.1, 1e-3);
    EXPECT_NEAR(skin.maxY, 499.9, 1e-3);
    EXPECT_NEAR(skin.minZ, -3, 1e-3);
    EXPECT_NEAR(skin.maxZ, 9, 1e-3);
    EXPECT_GT(f->WingSolids.solids.GetAt(0)->GetVolume(0), 0);
    fs::remove(dir.file("Pan0_wf1.stl"));
    ASSERT_TRUE(f->LoadPanelSolid(p));
    EXPECT_NEAR(Bounds(0).minX, 400, 1e-3);
    EXPECT_NEAR(Bounds(0).minZ, -3, 1e-3);
    // The rudder's panel runs up from the nose.
    CWingFairingVert v;
    v.Id = 2;
    v.CordaQuellixMM = 200;
    v.PosNasoMM = CPoint3D(500, 0, 50);
    fs::copy_file(wing / "Pan0.stl", dir.file("Pan0_wfv2.stl"));
    ASSERT_TRUE(v.LoadPanelSolid(p));
    CBox3D fin;
    v.WingSolids.solids.GetAt(0)->GetBounds(&fin);
    EXPECT_NEAR(fin.minZ, 49.9, 1e-3);
    EXPECT_NEAR(fin.maxZ, 549.9, 1e-3);
    EXPECT_NEAR(fin.minX, 500, 1e-3);
}

// The root contours get the placement without the z correction, incidence or sweep; only a
// file of exactly four contours is taken.
TEST_F(ImportedFairing, RootContoursOfFourOnly)
{
    f->Z3DCorrectionMMQuellixMM = 5;
    f->AngoloIncidenza = 0.1;
    f->PosNasoMM.z = 7;
    CContourList3D root;
    ASSERT_TRUE(f->LoadRootContours(p, &root));
    ASSERT_EQ(root.GetSize(), 4);
    const CContour3D& lower = *root.GetAt(0);
    ASSERT_EQ(lower.GetSize(), 4);
    EXPECT_NEAR(lower.GetAt(0)->x, 400, 1e-9);
    EXPECT_NEAR(lower.GetAt(0)->y, 59.9, 1e-9);
    EXPECT_NEAR(lower.GetAt(1)->z, 1, 1e-9);
    EXPECT_NEAR(lower.GetAt(2)->x, 600, 1e-9);
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    std::vector<std::vector<CPoint3D>> three = BoxRootContours(60), five = BoxRootContours(60);
    three.pop_back();
    five.push_back(five.front());
    WriteRootFile(dir.file("three.pol"), three);
    WriteRootFile(dir.file("five.pol"), five);
    const std::string four = ReadWholeFile(dir.file("Root_wf1.pol"));
    const Case cases[] = {
        {"3 contours", ReadWholeFile(dir.file("three.pol"))},
        {"5 contours", ReadWholeFile(dir.file("five.pol"))},
        {"count 2^31 - 1", std::string("\xff\xff\xff\x7f", 4) + four.substr(4)},
        {"negative count", std::string("\x00\x00\x00\x80", 4) + four.substr(4)},
        {"cut short", four.substr(0, four.size() / 2)},
        {"empty", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteWholeFile(dir.file("Root_wf1.pol"), c.bytes);
        CContourList3D list;
        EXPECT_FALSE(f->LoadRootContours(p, &list));
        EXPECT_LE(list.GetSize(), 5);
    }
    fs::remove(dir.file("Root_wf1.pol"));
    CContourList3D none;
    EXPECT_FALSE(f->LoadRootContours(p, &none));
}

// The yaw that the dihedral adds to an inclined chord, zero for a flat plate.
TEST_F(ImportedFairing, SweepCorrection)
{
    struct Case
    {
        int flat;
        double incidence, dihedral;
    };
    const Case cases[] = {{0, 0.1, 0.2}, {1, 0.1, 0.2}, {0, 0, 0.2}, {0, 0.1, 0}, {0, -0.3, 0.25}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.incidence);
        f->ALA_A_TAVOLETTAQuellix = c.flat;
        f->AngoloIncidenzaQuellix = c.incidence;
        f->AngoloDiedroQuellix = c.dihedral;
        CPoint3D q(1, 2, 3);
        double a = -1;
        f->GetSweepCorrection(&q, &a);
        if (c.flat)
        {
            EXPECT_EQ(a, 0);
            EXPECT_DOUBLE_EQ(q.x, 1);
            continue;
        }
        EXPECT_NEAR(a, std::asin(std::sin(c.incidence) * std::sin(c.dihedral)), 1e-12);
        if (c.incidence == 0 || c.dihedral == 0)
        {
            EXPECT_NEAR(a, 0, 1e-15);
        }
        EXPECT_DOUBLE_EQ(q.x, 400 + 50);
        EXPECT_DOUBLE_EQ(q.y, 60);
    }
}

// The mean half width of the formers within the root chord, else the nearest to its middle.
TEST_F(ImportedFairing, FuselageHalfWidthAtTheRoot)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<double, double>> formers;
        double expected;
    };
    const Case cases[] = {
        {"two inside", {{450, 30}, {550, 50}, {800, 90}}, 40},
        {"none inside", {{100, 30}, {650, 70}, {700, 90}}, 70},
        {"just before the nose", {{400 - 1e-7, 20}, {520, 90}}, 90},
        {"at the trailing edge", {{600, 25}, {900, 90}}, 25},
        {"no formers", {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProgetto q;
        for (const auto& [x, w] : c.formers)
        {
            COrdinata* o = q.Formers.AddNew();
            o->PosMM = x;
            o->HalfWidthMM = w;
            o->YUpperMM = 2 * w;
        }
        EXPECT_DOUBLE_EQ(f->GetFuselageHalfWidth(q), c.expected);
        CWingFairingVert v;
        v.PosNasoMM = f->PosNasoMM;
        v.CordaMM = f->CordaMM;
        EXPECT_DOUBLE_EQ(v.GetFuselageHalfWidth(q), 2 * c.expected);
    }
}

// The imported fairing builds on the box from its root file: no stub, the element list as
// imported, the root section of the file, the panel solids in place.
TEST_F(ImportedFairing, BuildsOnTheBox)
{
    ASSERT_TRUE(f->Build(p));
    EXPECT_TRUE(messages.texts.empty());
    ASSERT_EQ(f->Elementi.GetSize(), 2);
    EXPECT_EQ(f->Elementi.GetAt(1)->Nome, "Main spar");
    ASSERT_EQ(f->WingSolids.solids.GetSize(), 2);
    ASSERT_EQ(f->RootSection.GetSize(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(f->RootSection.GetAt(i)->y, 59.9, 1e-9);
    EXPECT_EQ(f->Sheeting.GetSize(), 1);
    EXPECT_EQ(f->SideRegion.GetType(), CAD_OBJ_REGION);
}

// Too short a half-wing distance: the messages name the edition and the project.
TEST_F(ImportedFairing, RootInsideTheFuselage)
{
    WriteRootFile(dir.file("Root_wf1.pol"), BoxRootContours(30));
    f->PosNasoMM.y = 30;
    EXPECT_FALSE(f->Build(p));
    ASSERT_EQ(messages.texts.size(), 2u);
    EXPECT_EQ(messages.texts[0].rfind("Looks like there is a problem with the Half Wing distance", 0), 0u);
    EXPECT_EQ(messages.texts[1],
              "Using \"Quellix 9\" enlarge the Half wing distance in your Project \"BoxWing\", "
              "then pres the \"Update from Quellix\" button included in the Modify dialog");
}

// Hostile or cut panel files load nothing; the build reports once and makes no NaN.
TEST_F(ImportedFairing, BadPanelFiles)
{
    const std::string good = ReadWholeFile(dir.file("Pan0_wf1.stl"));
    ASSERT_GT(good.size(), 84u);
    std::string huge = good;
    huge[80] = '\x00', huge[81] = '\x00', huge[82] = '\x00', huge[83] = '\x80';
    std::string hugeCount = good;
    hugeCount[80] = '\xff', hugeCount[81] = '\xff', hugeCount[82] = '\xff', hugeCount[83] = '\x7f';
    const std::string cases[] = {huge, hugeCount, good.substr(0, 40), "",
                                 "solid x\nfacet normal nan nan nan\n"};
    for (const std::string& bytes : cases)
    {
        WriteWholeFile(dir.file("Pan0_wf1.stl"), bytes);
        CWingFairing g;
        g = *f;
        g.WingSolids.solids.RemoveAll();
        if (g.LoadPanelSolid(p))
        {
            EXPECT_GT(g.WingSolids.solids.GetSize(), 0);
        }
        else
        {
            EXPECT_EQ(g.WingSolids.solids.GetSize(), 0);
        }
        messages.texts.clear();
        f->Build(p);
        // The reader's report once, the clearance messages once.
        EXPECT_LE(messages.texts.size(), 3u);
        for (size_t i = 0; i + 1 < messages.texts.size(); ++i)
            EXPECT_NE(messages.texts[i], messages.texts[i + 1]);
        for (const auto& s : f->WingSolids.solids)
            for (const auto& facet : s->facets)
                for (const CPoint3D& q : facet->p)
                    ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
    }
}

// The lateral sides: the external surface's cut-out is the fairing's side region, the spar's
// its slice at the half width; mesh step 1 takes the spar's solid out of the side mesh, and
// with a central rib stops after the external surface.
TEST_F(ImportedFairing, LateralSidesCutouts)
{
    ASSERT_TRUE(f->Build(p));
    std::vector<Extent> cutouts;
    f->SideCutouts(p,
                   [&cutouts](CCadObject* outline, const CCadObject* fallback)
                   {
                       EXPECT_EQ(fallback, nullptr);
                       cutouts.push_back(ExtentOf(outline));
                   });
    // The external surface comes first and ends the list.
    ASSERT_EQ(cutouts.size(), 1u);
    EXPECT_NEAR(cutouts[0].x0, 400, 0.5);
    EXPECT_NEAR(cutouts[0].x1, 600, 0.5);
    const CElementoQuellix skin = *f->Elementi.GetAt(0), spar = *f->Elementi.GetAt(1);
    f->Elementi.RemoveAll();
    f->Elementi.AddCopy(spar);
    f->Elementi.AddCopy(skin);
    cutouts.clear();
    f->SideCutouts(p, [&cutouts](CCadObject* outline, const CCadObject*)
                   { cutouts.push_back(ExtentOf(outline)); });
    ASSERT_EQ(cutouts.size(), 2u);
    EXPECT_NEAR(cutouts[0].x0, 490, 1e-3);
    EXPECT_NEAR(cutouts[0].x1, 510, 1e-3);

    f->Elementi.RemoveAll();
    f->Elementi.AddCopy(skin);
    f->Elementi.AddCopy(spar);
    for (int central : {0, 1})
    {
        SCOPED_TRACE(central);
        f->APPLICA_CENTINA_CENTRALE = central;
        p.USA_STL_PER_PREVIEW_FIANCATE = 1;
        p.APPLICA_WINGSLOTS_A_STL_PER_PREVIEW_FIANCATE = 1;
        p.SideBaseMesh[0].solids.RemoveAll();
        CStlSolid* slab = p.SideBaseMesh[0].solids.AddNew();
        ASSERT_TRUE(AddBoxSolid(slab, 300, 700, 38, 42, -50, 50));
        const double before = slab->GetVolume(0);
        // The skin first (an open surface the difference leaves alone), then the spar,
        // which a central rib leaves out.
        p.PreprocessLateralSides3D(0, false);
        double after = 0;
        for (const auto& s : p.SideMeshStep1[0].solids)
            after += s->GetVolume(0);
        EXPECT_NEAR(before - after, central ? 0 : 20 * 4 * 6, 1);
    }
}
