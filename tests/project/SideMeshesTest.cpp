// The side and upper meshes of the 3D preview: the chain of steps with its flags, the
// difference of a solid from a list, and the solids of the side lightening holes.
#include "../stl/AdmeshRun.h"
#include "BoxFixture.h"
#include "DenseFormers.h"
#include "FormerCutFixture.h"

#include "StepLogProgress.h"

#include "core/ModelProgress.h"
#include "project/Allegg.h"
#include "stl/StlBoolean.h"
#include "stl/StlFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
CStlSolid* AddNamed(CStlSolidList& list, const char* name)
{
    CStlSolid* s = list.AddNew();
    s->name = name;
    CFacet3D* f = s->facets.AddNew();
    f->p[1] = {1, 0, 0};
    f->p[2] = {0, 1, 0};
    return s;
}

std::vector<std::string> Names(const CStlSolidList& list)
{
    std::vector<std::string> out;
    for (const auto& s : list)
        out.push_back(static_cast<const char*>(s->name));
    return out;
}

CStlSolid* AddBox(CStlSolidList& list, const char* name, const CPoint3D& lo, const CPoint3D& hi)
{
    CStlSolid* s = list.AddNew();
    s->name = name;
    s->AddQuad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z});
    s->AddQuad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z});
    s->AddQuad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z});
    s->AddQuad({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z});
    s->AddQuad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z});
    s->AddQuad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z});
    return s;
}

double VolumeOf(const CStlSolidList& list)
{
    double v = 0;
    for (const auto& s : list)
        v += s->GetVolume(0);
    return v;
}

class SideMeshes : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        SetModelProgressFactory(
            [this](const CModelProgressRequest& r)
            {
                texts.push_back(static_cast<const char*>(r.text));
                return std::make_unique<StepLogProgress>(&steps);
            });
        p.Formers.Owner = p.DenseFormers.Owner = &p;
    }
    void TearDown() override { SetModelProgressFactory({}); }
    // Straight sides: half width 40 from 0 to 1000, the given slant in degrees.
    void StraightFormers(double slant)
    {
        for (COrdinate* list : {&p.Formers, &p.DenseFormers})
            for (double pos : {0.0, 500.0, 1000.0})
            {
                COrdinata* f = list->AddNew();
                f->PosMM = pos;
                f->HalfWidthMM = 40;
                f->HeightMM = 100;
                f->SlantAngle = slant;
                f->SpessoreCoperturaParteMM[2] = pos == 500 ? 3 : 2;
            }
    }
    CAllegg* AddHole(CAlleggs& holes, double x0, double y0, double x1, double y1)
    {
        CAllegg* h = holes.AddNew();
        h->valid = 1;
        AddRect(&h->regions, x0, y0, x1, y1);
        return h;
    }
    void RunChain(int side)
    {
        p.PreprocessLateralSides3D(side, true);
        p.PreprocessLateralSides3DStep2(side, true);
        p.PreprocessLateralSides3DStep3(side, true);
    }

    CProgetto p;
    std::vector<std::string> texts;
    std::vector<std::pair<long long, long long>> steps;
};

CBox3D BoundsOf(CStlSolid& s)
{
    CBox3D b;
    s.InvalidateCache();
    s.GetBounds(&b);
    return b;
}
} // namespace

// A solid the difference refuses (open) stays where it was; a cut solid goes and its pieces
// (one per volume) are appended and not cut again; one apart from the hole is replaced by
// its copy at the end.
TEST_F(SideMeshes, SubtractKeepsWhatFailsAndAppendsWhatIsCut)
{
    CStlSolidList list;
    AddBox(list, "a", {0, 0, 0}, {10, 10, 10});
    AddNamed(list, "xb");
    AddBox(list, "c", {100, 0, 0}, {110, 10, 10});
    CStlSolidList holes;
    // Across the whole of a: it falls in two.
    CStlSolid& hole = *AddBox(holes, "h", {4, -1, -1}, {6, 11, 11});
    std::vector<std::string> messages;
    SetMessageBoxHandler(
        [&](const CString& text, UINT)
        {
            messages.push_back(text.GetString());
            return IDOK;
        });
    EXPECT_TRUE(p.SubtractSolidFromList(&list, hole));
    SetMessageBoxHandler({});
    EXPECT_EQ(messages, std::vector<std::string>{"Internal problem in Stl Boolean operation"})
        << "the open solid is refused";
    EXPECT_EQ(Names(list), (std::vector<std::string>{"xb", "a", "a", "c"}));
    EXPECT_NEAR(list.GetAt(1)->GetVolume(0), 400, 1e-9);
    EXPECT_NEAR(list.GetAt(2)->GetVolume(0), 400, 1e-9);
    EXPECT_NEAR(list.GetAt(3)->GetVolume(0), 1000, 1e-9);
    EXPECT_EQ(list.GetAt(0)->facets.GetSize(), 1);
    EXPECT_TRUE(p.SubtractSolidFromList(nullptr, hole));
}

// Each step starts from the mesh of the step before it; a flag that is off ends the chain
// there, and with the meshes off every mesh of every step is empty after its step.
TEST_F(SideMeshes, TheChainOfStepsAndItsFlags)
{
    struct Case
    {
        int use, wings, sideSlots, holes;
        int step1, step2, step3, upper;
    };
    const Case cases[] = {
        {0, 1, 1, 1, 0, 0, 0, 0},
        {1, 0, 0, 0, 1, 1, 1, 1},
        {1, 1, 1, 0, 1, 1, 1, 1},
        {1, 1, 1, 1, 1, 1, 1, 1},
    };
    for (const Case& c : cases)
        for (int side : {0, 1})
        {
            SCOPED_TRACE(std::to_string(c.use) + std::to_string(c.wings) + std::to_string(c.holes) +
                         " side " + std::to_string(side));
            CProgetto q;
            AddNamed(q.SideBaseMesh[side].solids, "base");
            AddNamed(q.UpperBaseMesh.solids, "upper");
            // Left-overs of an earlier run are always emptied.
            for (CStlFile* m :
                 {&q.SideMeshStep1[side], &q.SideMeshStep2[side], &q.SideMeshStep3[side], &q.UpperMeshCanopy})
                AddNamed(m->solids, "old");
            q.USA_STL_PER_PREVIEW_FIANCATE = c.use;
            q.APPLICA_WINGSLOTS_A_STL_PER_PREVIEW_FIANCATE = c.wings;
            q.APPLICA_SIDESLOTS_A_STL_PER_PREVIEW_FIANCATE = c.sideSlots;
            q.APPLICA_ALLEGS_A_STL_PER_PREVIEW_FIANCATE = c.holes;
            q.PreprocessLateralSides3D(side, false);
            q.PreprocessLateralSides3DStep2(side, false);
            q.PreprocessLateralSides3DStep3(side, false);
            q.PreprocessUpperSides3D(false);
            EXPECT_EQ(q.SideMeshStep1[side].solids.GetSize(), c.step1);
            EXPECT_EQ(q.SideMeshStep2[side].solids.GetSize(), c.step2);
            EXPECT_EQ(q.SideMeshStep3[side].solids.GetSize(), c.step3);
            EXPECT_EQ(q.UpperMeshCanopy.solids.GetSize(), c.upper);
            if (c.step3)
            {
                EXPECT_EQ(Names(q.SideMeshStep3[side].solids), std::vector<std::string>{"base"});
            }
            // The other side is left alone.
            EXPECT_EQ(q.SideMeshStep1[1 - side].solids.GetSize(), 0);
            EXPECT_EQ(q.SideBaseMesh[side].solids.GetSize(), 1);
        }
    EXPECT_TRUE(texts.empty());
}

// Step 1 of a side: a copy of the base mesh, and its own window; step 3 cuts every hole of
// the side out of the copy of step 2.
TEST_F(SideMeshes, StepThreeCutsTheHolesWithItsWindow)
{
    AddBox(p.SideBaseMesh[1].solids, "s", {0, 30, -20}, {100, 50, 20});
    AddBox(p.SideHoleSolids[1].solids, "h1", {10, 20, -5}, {20, 60, 5});
    AddBox(p.SideHoleSolids[1].solids, "h2", {50, 20, -5}, {60, 60, 5});
    AddBox(p.SideHoleSolids[0].solids, "other side", {0, 0, -100}, {100, 100, 100});
    p.APPLICA_WINGSLOTS_A_STL_PER_PREVIEW_FIANCATE = 1;
    p.APPLICA_SIDESLOTS_A_STL_PER_PREVIEW_FIANCATE = 1;
    p.APPLICA_ALLEGS_A_STL_PER_PREVIEW_FIANCATE = 1;
    StraightFormers(0);
    RunChain(1);
    EXPECT_EQ(Names(p.SideMeshStep1[1].solids), std::vector<std::string>{"s"});
    EXPECT_EQ(Names(p.SideMeshStep3[1].solids), std::vector<std::string>{"s"});
    // Two through holes of 10 x 20 x 10.
    EXPECT_NEAR(VolumeOf(p.SideMeshStep3[1].solids), 100 * 20 * 40 - 2 * 2000, 1e-6);
    EXPECT_NEAR(VolumeOf(p.SideMeshStep2[1].solids), 100 * 20 * 40, 1e-6);
    EXPECT_EQ(texts, (std::vector<std::string>{"PreProcessing Internal Lateral Sides 3D - Step 1 ....",
                                               "PreProcessing Internal Lateral Sides 3D - Step 2 ....",
                                               "PreProcessing Internal Lateral Sides 3D - Step 3 ...."}));
    // Step 2 counts the formers, step 3 the holes.
    EXPECT_EQ(steps, (std::vector<std::pair<long long, long long>>{{1, 3}, {2, 3}, {3, 3}, {1, 2}, {2, 2}}));

    texts.clear();
    p.PreprocessUpperSides3D(true);
    p.PreprocessLateralSides3D(0, true);
    EXPECT_EQ(texts, (std::vector<std::string>{"PreProcessing Upper Sides 3D - Step 1 ....",
                                               "PreProcessing Lateral Sides 3D - Step 1 ...."}));
}

// A hole of the developed plane, 100 x 20 about (500, 0), on straight sides 40 from the axis:
// a solid across the side from 40 - D to 40 + D, D the thickest outer side sheeting + 10.
TEST_F(SideMeshes, HoleSolidAcrossTheSide)
{
    StraightFormers(0);
    AddHole(p.SidesAlleggs, 450, -10, 550, 10);
    AddHole(p.SidesAlleggs, 100, -10, 200, 10)->valid = 0;
    p.MakeSideHoleSolids(0, true);
    EXPECT_TRUE(p.SideHoleSolids[0].solids.GetSize() == 0) << "holes are off";
    EXPECT_TRUE(texts.empty());

    p.APPLICA_ALLEGS_A_STL_PER_PREVIEW_FIANCATE = 1;
    p.MakeSideHoleSolids(0, true);
    ASSERT_EQ(p.SideHoleSolids[0].solids.GetSize(), 1);
    EXPECT_EQ(texts, std::vector<std::string>{"PreProcessing Lateral Sides 3D - Step 1 ...."});
    EXPECT_EQ(steps, (std::vector<std::pair<long long, long long>>{{1, 2}, {2, 2}}));
    CStlSolid& s = *p.SideHoleSolids[0].solids.GetAt(0);
    const CBox3D b = BoundsOf(s);
    EXPECT_NEAR(b.minX, 450, 1e-6);
    EXPECT_NEAR(b.maxX, 550, 1e-6);
    EXPECT_NEAR(b.minY, 40 - 13, 1e-6);
    EXPECT_NEAR(b.maxY, 40 + 13, 1e-6);
    EXPECT_NEAR(b.minZ, -10, 1e-6);
    EXPECT_NEAR(b.maxZ, 10, 1e-6);
    EXPECT_NEAR(s.GetVolume(0), 100 * 20 * 26, 1e-3);
    EXPECT_EQ(p.SideHoleSolids[1].solids.GetSize(), 0);

    // Built once: a second call does nothing and shows no window.
    texts.clear();
    steps.clear();
    AddHole(p.SidesAlleggs, 600, -10, 700, 10);
    p.MakeSideHoleSolids(0, true);
    EXPECT_EQ(p.SideHoleSolids[0].solids.GetSize(), 1);
    EXPECT_TRUE(texts.empty());
    EXPECT_TRUE(steps.empty());
}

// On a slanted side the hole stands where the line across the fuselage meets the side's
// mesh, tilted by the slant about its centre.
TEST_F(SideMeshes, HoleOnASlantedSideMeetsTheBaseMesh)
{
    StraightFormers(30);
    p.APPLICA_ALLEGS_A_STL_PER_PREVIEW_FIANCATE = 1;
    // The side's mesh: one upright quad 45 from the axis.
    CStlSolid* side = p.SideBaseMesh[0].solids.AddNew();
    side->AddQuad({0, 45, -100}, {1000, 45, -100}, {1000, 45, 100}, {0, 45, 100});
    AddHole(p.SidesAlleggs, 450, 10, 550, 30);
    p.MakeSideHoleSolids(0, false);
    EXPECT_TRUE(texts.empty());
    ASSERT_EQ(p.SideHoleSolids[0].solids.GetSize(), 1);
    const CBox3D b = BoundsOf(*p.SideHoleSolids[0].solids.GetAt(0));
    const double a = 30 * std::numbers::pi / 180;
    // Centre (500, 45, 20 cos a); the 20 mm developed height and the 26 mm depth tilted by a.
    EXPECT_NEAR((b.minY + b.maxY) / 2, 45, 1e-6);
    EXPECT_NEAR((b.minZ + b.maxZ) / 2, 20 * std::cos(a), 1e-6);
    EXPECT_NEAR(b.maxZ - b.minZ, 20 * std::cos(a) + 26 * std::sin(a), 1e-6);
    EXPECT_NEAR(b.maxY - b.minY, 26 * std::cos(a) + 20 * std::sin(a), 1e-6);
    EXPECT_NEAR(b.maxX - b.minX, 100, 1e-6);
}

// The base meshes are rebuilt from the dense formers; nothing without sheeting, and nothing
// for the inner sides of a uniform sheeting.
TEST_F(SideMeshes, BaseMeshesAreEmptiedFirst)
{
    for (int kind : {0, 1, 2})
    {
        CProgetto q;
        q.TipoCopertura = kind;
        for (int s : {0, 1})
            for (CStlFile* m :
                 {&q.SideBaseMesh[s], &q.SideMeshStep1[s], &q.SideMeshStep2[s], &q.SideMeshStep3[s]})
                AddNamed(m->solids, "old");
        AddNamed(q.UpperBaseMesh.solids, "old");
        AddNamed(q.UpperMeshCanopy.solids, "old");
        // One former: the runs have nothing to join.
        q.DenseFormers.AddNew()->HalfWidthMM = 40;
        q.MakeSideMeshes();
        q.BuildUpperSideMeshes();
        for (int s : {0, 1})
            for (CStlFile* m :
                 {&q.SideBaseMesh[s], &q.SideMeshStep1[s], &q.SideMeshStep2[s], &q.SideMeshStep3[s]})
                EXPECT_EQ(m->solids.GetSize(), 0) << kind << " " << s;
        EXPECT_EQ(q.UpperBaseMesh.solids.GetSize(), 0);
        EXPECT_EQ(q.UpperMeshCanopy.solids.GetSize(), 0);
    }
}

TEST_F(SideMeshes, SidesOutsideZeroAndOneAreRefused)
{
    p.APPLICA_ALLEGS_A_STL_PER_PREVIEW_FIANCATE = 1;
    for (int side : {-1, 2})
    {
        p.PreprocessLateralSides3D(side, true);
        p.PreprocessLateralSides3DStep2(side, true);
        p.PreprocessLateralSides3DStep3(side, true);
        p.MakeSideHoleSolids(side, true);
    }
    EXPECT_TRUE(texts.empty());
}

namespace
{
class SideMeshesOfTheBox : public BoxProjectTest
{
protected:
    void SetUp() override
    {
        BoxProjectTest::SetUp();
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    }
    void TearDown() override
    {
        SetMessageBoxHandler({});
        BoxProjectTest::TearDown();
    }
};
} // namespace

// The box's outer side meshes less two lightening holes of the developed plane (80 x 20 mm
// each, through the uniform 3 mm sheeting): closed and outward for admesh, their volume lower
// by the holes' volume within 0.1 %.
TEST_F(SideMeshesOfTheBox, LighteningHolesLeaveTheSideMeshes)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    ASSERT_TRUE(BuildDenseFormers(*p));
    p->MakeSideMeshes();
    ASSERT_GT(p->SideBaseMesh[0].solids.GetSize(), 0);
    CBox3D bounds;
    p->SideBaseMesh[0].solids.GetBounds(&bounds);
    const double mid = (bounds.minZ + bounds.maxZ) / 2;
    CProgetto& q = *p;
    q.USA_STL_PER_PREVIEW_FIANCATE = 1;
    q.APPLICA_ALLEGS_A_STL_PER_PREVIEW_FIANCATE = 1;
    for (double x : {300.0, 500.0})
    {
        CAllegg* h = q.SidesAlleggs.AddNew();
        h->valid = 1;
        AddRect(&h->regions, x, mid - 10, x + 80, mid + 10);
    }
    q.MakeSideHoleSolids(0, false);
    ASSERT_EQ(q.SideHoleSolids[0].solids.GetSize(), 2);
    q.PreprocessLateralSides3D(0, false);
    q.PreprocessLateralSides3DStep2(0, false);
    q.PreprocessLateralSides3DStep3(0, false);
    const double before = VolumeOf(q.SideMeshStep2[0].solids);
    const double after = VolumeOf(q.SideMeshStep3[0].solids);
    const double holes = 2 * 80 * 20 * 3;
    EXPECT_NEAR(before - after, holes, 1e-3 * holes) << before << " " << after;
    if (::access(kAdmesh, X_OK) != 0)
        GTEST_SKIP() << "admesh is not installed";
    for (int i = 0; i < q.SideMeshStep3[0].solids.GetSize(); ++i)
    {
        CStlFile doc;
        doc.solids.AddCopy(*q.SideMeshStep3[0].solids.GetAt(i));
        const std::string path = dir.file("side_" + std::to_string(i) + ".stl");
        ASSERT_EQ(doc.SaveBinary(path.c_str()), 1);
        const Report r = RunAdmesh("", path);
        EXPECT_EQ(r.disconnectedBefore, 0) << i;
        EXPECT_EQ(r.facetsAfter, r.facetsBefore) << i;
        EXPECT_EQ(r.reversed, 0) << i;
        EXPECT_EQ(r.backwards, 0) << i;
        EXPECT_EQ(r.degenerate, 0) << i;
    }
}
