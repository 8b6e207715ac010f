// admesh as the peer: on seeded closed meshes written by SaveBinary it must find every
// facet connected and the same volume (relative 1e-6, the corners being the file's
// floats); on broken meshes its exact edge check must agree with ours on whether the mesh
// is closed, and on our repaired mesh it must find nothing to connect or turn.
#include "AdmeshRun.h"
#include "MeshFixtures.h"
#include "TempDir.h"
#include "platform/ui/MessageBox.h"
#include "stl/EdgeMap3D.h"
#include "stl/StlFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
int OpenEdges(CFacetList3D& list)
{
    CEdgeMap3D map;
    map.Build(list, 0);
    int o = 0, m = 0, x = 0;
    map.CountDefects(&o, &m, &x);
    return o;
}

class AdmeshPeer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (::access(kAdmesh, X_OK) != 0)
            GTEST_SKIP() << "admesh is not installed";
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    }
    void TearDown() override { SetMessageBoxHandler({}); }

    // The mesh written through the document and read back (corners as the file's floats).
    std::string Write(CFacetList3D& facets, const char* name, CStlFile* back)
    {
        CStlFile doc;
        doc.solids.AddNew()->facets.Append(facets);
        const std::string path = dir.file(name);
        EXPECT_EQ(doc.SaveBinary(path.c_str()), 1);
        EXPECT_EQ(back->Load(path.c_str()), 1);
        return path;
    }

    TempDir dir;
};

void RandomClosedMesh(std::mt19937& rng, int kind, CFacetList3D& out)
{
    // admesh sums the volume in single precision: centres near the origin and meshes of
    // at most some 700 facets keep its own error below the tolerance.
    std::uniform_real_distribution<double> u(-20, 20), size(5, 150);
    if (kind == 0)
    {
        const CPoint3D lo(u(rng), u(rng), u(rng));
        meshfix::Box(out, lo, lo + CPoint3D(size(rng), size(rng), size(rng)));
        return;
    }
    std::uniform_int_distribution<int> rings(3, 16), segments(3, 24);
    meshfix::PerturbedSphere(out, rng, {u(rng), u(rng), u(rng)}, size(rng), rings(rng), segments(rng), 0.3);
}
} // namespace

TEST_F(AdmeshPeer, ClosedMeshesAgreeOnVolume)
{
    std::mt19937 rng(20261228);
    for (int trial = 0; trial < 40; ++trial)
    {
        SCOPED_TRACE(trial);
        CFacetList3D mesh;
        RandomClosedMesh(rng, trial % 5 == 0 ? 0 : 1, mesh);
        CStlFile back;
        const std::string path = Write(mesh, "closed.stl", &back);
        ASSERT_EQ(back.solids.GetSize(), 1);
        CStlSolid* solid = back.solids.GetAt(0);
        const Report r = RunAdmesh("", path);
        ASSERT_EQ(r.facetsBefore, mesh.GetSize());
        EXPECT_EQ(r.disconnectedBefore, 0);
        EXPECT_EQ(r.parts, 1);
        EXPECT_EQ(OpenEdges(solid->facets), 0);
        EXPECT_EQ(solid->facets.CheckAndRepair(), 1);
        EXPECT_EQ(solid->facets.GetSize(), mesh.GetSize());
        const double ours = solid->GetVolume(0);
        EXPECT_GT(ours, 0);
        EXPECT_NEAR(r.volume, ours, 1e-6 * std::fabs(ours));
    }
}

TEST_F(AdmeshPeer, BrokenMeshesAgreeOnClosedness)
{
    std::mt19937 rng(77);
    for (int trial = 0; trial < 30; ++trial)
    {
        SCOPED_TRACE(trial);
        CFacetList3D mesh;
        RandomClosedMesh(rng, 1, mesh);
        // 0: one facet removed, 1: one facet turned, 2: two facets removed, 3: untouched.
        const int damage = trial % 4;
        std::uniform_int_distribution<int> pick(0, mesh.GetSize() - 1);
        if (damage == 0 || damage == 2)
            mesh.DeleteAt(pick(rng));
        if (damage == 2)
            mesh.DeleteAt(pick(rng) % mesh.GetSize());
        if (damage == 1)
            mesh.GetAt(pick(rng))->Flip();
        CStlFile back;
        const std::string path = Write(mesh, "broken.stl", &back);
        CFacetList3D& facets = back.solids.GetAt(0)->facets;
        const Report exact = RunAdmesh("-e", path);
        EXPECT_EQ(exact.disconnectedBefore > 0, OpenEdges(facets) > 0);

        const int verdict = facets.CheckAndRepair();
        back.solids.GetAt(0)->InvalidateCache();
        CStlFile repaired;
        const std::string fixed = Write(facets, "repaired.stl", &repaired);
        const Report after = RunAdmesh("-e -d", fixed);
        EXPECT_EQ(verdict == 1, after.disconnectedBefore == 0 && after.reversed == 0 && after.backwards == 0)
            << "ours " << verdict << ", admesh disconnected " << after.disconnectedBefore << " reversed "
            << after.reversed;
        if (damage != 2)
        {
            // One missing or turned facet: both repairs give back the same closed solid.
            const Report full = RunAdmesh("", path);
            const double ours = repaired.solids.GetAt(0)->GetVolume(0);
            EXPECT_NEAR(full.volume, ours, 1e-6 * std::fabs(ours));
        }
    }
}

// Text files as other programs write them (names, blanks and tabs, keywords in either
// case): both readers find the same facets and the same volume.
TEST_F(AdmeshPeer, AsciiFilesReadAlike)
{
    std::mt19937 rng(4242);
    for (int trial = 0; trial < 6; ++trial)
    {
        SCOPED_TRACE(trial);
        CFacetList3D mesh;
        RandomClosedMesh(rng, trial % 3 == 0 ? 0 : 1, mesh);
        const bool upper = trial % 2 == 1;
        std::string text = "solid peer_" + std::to_string(trial) + "\n";
        char line[256];
        for (const auto& f : mesh)
        {
            const CPoint3D n = f->GetNormal();
            std::snprintf(line, sizeof line,
                          upper ? "  FACET NORMAL %.6e %.6e %.6e\n    OUTER LOOP\n"
                                : "facet normal %g %g %g\n\touter loop\n",
                          n.x, n.y, n.z);
            text += line;
            for (const CPoint3D& c : f->p)
            {
                std::snprintf(line, sizeof line,
                              upper ? "      VERTEX  %.9g  %.9g  %.9g\n" : "\t\tvertex %.9g\t%.9g %.9g\n",
                              c.x, c.y, c.z);
                text += line;
            }
            text += upper ? "    ENDLOOP\n  ENDFACET\n" : "\tendloop\nendfacet\n";
        }
        text += "endsolid peer_" + std::to_string(trial) + "\n";
        const std::string path = dir.file("text.stl");
        WriteWholeFile(path, text);
        CStlFile doc;
        ASSERT_EQ(doc.Load(path.c_str()), 1);
        ASSERT_EQ(doc.solids.GetSize(), 1);
        CStlSolid* solid = doc.solids.GetAt(0);
        EXPECT_EQ(solid->name, CString(("peer_" + std::to_string(trial)).c_str()));
        const Report r = RunAdmesh("", path);
        EXPECT_EQ(r.facetsBefore, solid->facets.GetSize());
        EXPECT_EQ(r.disconnectedBefore, 0);
        const double ours = solid->GetVolume(0);
        EXPECT_NEAR(r.volume, ours, 1e-6 * std::fabs(ours));
    }
}
