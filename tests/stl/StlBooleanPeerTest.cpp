// Mesh Booleans on seeded random closed meshes (subdivided boxes, spheres and cylinders of
// 200 to 5000 facets): the volumes of union and intersection add up to those of the
// operands and the difference is A less the intersection (relative 1e-6); every result is
// closed and outward for admesh, which finds nothing to fix and the same volume. Also the
// picture of the three operations on two overlapping spheres.
#include "../project/WireframePicture.h"
#include "AdmeshRun.h"
#include "MeshFixtures.h"
#include "TempDir.h"
#include "platform/ui/MessageBox.h"
#include "stl/EdgeMap3D.h"
#include "stl/StlBoolean.h"
#include "stl/StlFile.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// The box from lo to hi, each face an n x n grid of squares cut in two. Corners are taken
// from one lattice, so that faces meeting along an edge share them exactly.
void GridBox(CFacetList3D& list, const CPoint3D& lo, const CPoint3D& hi, int n)
{
    std::vector<double> c[3];
    const double l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
    for (int k = 0; k < 3; ++k)
        for (int m = 0; m <= n; ++m)
            c[k].push_back(m == n ? h[k] : l[k] + (h[k] - l[k]) * m / n);
    // Each face: a lattice corner and two lattice steps whose cross product points outward.
    struct Face
    {
        int o[3], u[3], v[3];
    };
    const Face faces[6] = {
        {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{0, 0, n}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, n, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{n, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const Face& f : faces)
    {
        const auto at = [&](int i, int j)
        {
            double p[3];
            for (int k = 0; k < 3; ++k)
                p[k] = c[k][static_cast<size_t>(f.o[k] + f.u[k] * i + f.v[k] * j)];
            return CPoint3D(p[0], p[1], p[2]);
        };
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
            {
                meshfix::AddFacet(list, at(i, j), at(i + 1, j), at(i + 1, j + 1));
                meshfix::AddFacet(list, at(i, j), at(i + 1, j + 1), at(i, j + 1));
            }
    }
}

// kind 0 box, 1 sphere, 2 cylinder, about centre, some 40 to 80 across.
std::unique_ptr<CStlSolid> RandomSolid(std::mt19937& rng, int kind, const CPoint3D& centre)
{
    std::uniform_real_distribution<double> size(40, 80);
    auto s = std::make_unique<CStlSolid>();
    if (kind == 0)
    {
        const CPoint3D h(size(rng) / 2, size(rng) / 2, size(rng) / 2);
        GridBox(s->facets, centre - h, centre + h, std::uniform_int_distribution<int>(4, 20)(rng));
    }
    else if (kind == 1)
    {
        std::uniform_int_distribution<int> rings(8, 50), segments(12, 50);
        meshfix::PerturbedSphere(s->facets, rng, centre, size(rng) / 2, rings(rng), segments(rng), 0.05);
    }
    else
    {
        std::uniform_int_distribution<int> segments(24, 120), bands(3, 20);
        const double h = size(rng) / 2;
        meshfix::Cylinder(s->facets, centre, size(rng) / 2, centre.z - h, centre.z + h, segments(rng),
                          bands(rng));
    }
    return s;
}

double Volume(const CStlSolidList& list)
{
    double v = 0;
    for (const auto& s : list)
        v += s->GetVolume(0);
    return v;
}

class StlBooleanPeer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    }
    void TearDown() override { SetMessageBoxHandler({}); }

    // Written as the program writes STL files, and checked by admesh.
    void ExpectAdmeshAccepts(CStlSolid& s, const std::string& name)
    {
        CStlFile doc;
        doc.solids.AddCopy(s);
        const std::string path = dir.file(name + ".stl");
        ASSERT_EQ(doc.SaveBinary(path.c_str()), 1);
        CStlFile back;
        ASSERT_EQ(back.Load(path.c_str()), 1);
        const double floats = meshfix::FloatVolume(back.solids.GetAt(0)->facets);
        const Report r = RunAdmesh("", path);
        EXPECT_EQ(r.facetsBefore, s.facets.GetSize());
        EXPECT_EQ(r.facetsAfter, r.facetsBefore);
        EXPECT_EQ(r.disconnectedBefore, 0);
        EXPECT_EQ(r.degenerate, 0);
        EXPECT_EQ(r.edgesFixed, 0);
        EXPECT_EQ(r.removed, 0);
        EXPECT_EQ(r.added, 0);
        EXPECT_EQ(r.reversed, 0);
        EXPECT_EQ(r.backwards, 0);
        // admesh sums the volume of some thousands of facets in single precision and prints
        // six decimals.
        EXPECT_NEAR(r.volume, floats, 1e-4 * std::fabs(floats) + 1e-6);
    }

    TempDir dir;
};
} // namespace

TEST_F(StlBooleanPeer, RandomSolidsAddUpAndAdmeshAccepts)
{
    if (::access(kAdmesh, X_OK) != 0)
        GTEST_SKIP() << "admesh is not installed";
    std::mt19937 rng(20261229);
    std::uniform_real_distribution<double> offset(-25, 25);
    for (int kindA = 0; kindA < 3; ++kindA)
        for (int kindB = 0; kindB < 3; ++kindB)
        {
            const std::string trace = "kinds " + std::to_string(kindA) + " " + std::to_string(kindB);
            SCOPED_TRACE(trace);
            auto a = RandomSolid(rng, kindA, {0, 0, 0});
            auto b = RandomSolid(rng, kindB, {offset(rng), offset(rng), offset(rng)});
            const double va = a->GetVolume(0), vb = b->GetVolume(0);
            CStlSolidList result[3];
            for (int oneSolid : {1, 0})
            {
                CStlBoolean boolean;
                ASSERT_EQ(boolean.Union(a.get(), b.get(), &result[0], oneSolid), 1);
                ASSERT_EQ(boolean.Difference(a.get(), b.get(), &result[1], oneSolid), 1);
                ASSERT_EQ(boolean.Intersection(a.get(), b.get(), &result[2], oneSolid), 1);
                const double vu = Volume(result[0]), vd = Volume(result[1]), vi = Volume(result[2]);
                EXPECT_NEAR(vu + vi, va + vb, 1e-6 * (va + vb));
                EXPECT_NEAR(vd, va - vi, 1e-6 * va);
                EXPECT_GT(vi, 0);
            }
            // The per-volume results of the last run, each closed for us and for admesh.
            for (int op = 0; op < 3; ++op)
                for (int i = 0; i < result[op].GetSize(); ++i)
                {
                    CStlSolid& s = *result[op].GetAt(i);
                    CEdgeMap3D map;
                    map.Build(s.facets, 0);
                    int open = 0, misoriented = 0, overused = 0;
                    EXPECT_EQ(map.CountDefects(&open, &misoriented, &overused), 1)
                        << op << " " << open << " " << misoriented << " " << overused;
                    EXPECT_GT(s.GetVolume(0), 0);
                    ExpectAdmeshAccepts(s, "op" + std::to_string(op) + "_" + std::to_string(i));
                }
        }
}

// Two overlapping spheres, their union, difference and intersection, side view above top
// view, for a person to look at.
TEST_F(StlBooleanPeer, PictureOfTwoSpheres)
{
    std::mt19937 rng(5);
    CStlSolid a, b;
    meshfix::PerturbedSphere(a.facets, rng, {0, 0, 0}, 30, 16, 24, 0);
    meshfix::PerturbedSphere(b.facets, rng, {25, 10, 8}, 24, 16, 24, 0);
    CStlSolidList results[3];
    CStlBoolean boolean;
    ASSERT_EQ(boolean.Union(&a, &b, &results[0], 1), 1);
    ASSERT_EQ(boolean.Difference(&a, &b, &results[1], 1), 1);
    ASSERT_EQ(boolean.Intersection(&a, &b, &results[2], 1), 1);
    const char* names[3] = {"union", "difference", "intersection"};
    for (int op = 0; op < 3; ++op)
    {
        ASSERT_EQ(results[op].GetSize(), 1);
        const QImage picture = RenderWireframes({{results[op].GetAt(0), WireColor(op)}}, 700, 800);
        EXPECT_TRUE(
            picture.save(QString::fromStdString(ArtifactsFolder() + "stl_spheres_" + names[op] + ".png")));
    }
}
