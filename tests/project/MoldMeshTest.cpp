// The mold mesh: band and strip counts, equalised neighbours, caps and their facing, closed
// meshes of known volume, pointed ends, bad input; the box project's mold beside admesh.
#include "BoxFixture.h"
#include "MoldTestSupport.h"

#include "core/ModelProgress.h"
#include "core/Opzioni.h"
#include "stl/StlFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace
{
class MoldMeshTest : public ProjectTest
{
protected:
    CProgetto project;
};

double FacetArea(CFacet3D& f)
{
    const CPoint3D u = f.p[1] - f.p[0], v = f.p[2] - f.p[0];
    const double x = u.y * v.z - u.z * v.y, y = u.z * v.x - u.x * v.z, z = u.x * v.y - u.y * v.x;
    return std::sqrt(x * x + y * y + z * z) / 2;
}

// Two elliptic formers sampled along their outlines, no caps (not at the ends): halfCount - 1
// quads per band, plain and mirrored, for the lower and the upper half; the side parts are
// single points, so the strips (sideCount - 1 quads a side) have no area.
TEST_F(MoldMeshTest, AroundSetsTheBandAndStripCounts)
{
    struct Row
    {
        int around, sideCount, halfCount;
    };
    for (const Row& r : {Row{100, 10, 40}, Row{500, 50, 200}, Row{255, 25, 102}})
    {
        COrdinate list;
        AddEllipticFormer(list, project, {100, 30, -40, 60, 10}, 0.2);
        AddEllipticFormer(list, project, {200, 20, -30, 40, 5}, 0.8);
        CStlSolid solid;
        ASSERT_TRUE(list.BuildMold(&solid, r.around));
        EXPECT_EQ(solid.name, "Mold");
        const int band = 2 * 2 * 2 * (r.halfCount - 1);
        const int strips = 2 * 2 * (r.sideCount - 1);
        EXPECT_EQ(solid.facets.GetSize(), band + strips) << r.around;
        for (int i = band; i < solid.facets.GetSize(); ++i)
            EXPECT_LT(FacetArea(*solid.facets.GetAt(i)), 1e-9);
        for (int i = 0; i < band; ++i)
            EXPECT_GT(FacetArea(*solid.facets.GetAt(i)), 0.0);
        // Every band facet faces away from the axis.
        for (int i = 0; i < band; ++i)
        {
            CFacet3D* f = solid.facets.GetAt(i);
            const CPoint3D n = f->GetNormal();
            const double cx = (f->p[0].y + f->p[1].y + f->p[2].y) / 3;
            const double cy = (f->p[0].z + f->p[1].z + f->p[2].z) / 3;
            EXPECT_GT(n.y * cx + n.z * (cy - 10), 0.0) << i;
        }
    }
}

// Each band runs under a progress "Applying tesselation...." that counts the former pairs.
TEST_F(MoldMeshTest, BandsReportTheirProgress)
{
    struct Recorder : CModelProgress
    {
        explicit Recorder(std::vector<std::pair<long long, long long>>* s) : steps(s) {}
        bool Step(long long done, long long total) override
        {
            steps->push_back({done, total});
            return true;
        }
        std::vector<std::pair<long long, long long>>* steps;
    };
    std::vector<CString> texts;
    std::vector<std::pair<long long, long long>> steps;
    SetModelProgressFactory(
        [&](const CModelProgressRequest& request)
        {
            texts.push_back(request.text);
            return std::make_unique<Recorder>(&steps);
        });
    COrdinate list;
    for (int i = 0; i < 4; ++i)
        AddEllipticFormer(list, project, {100.0 * i, 30, -40, 60, 10}, 0.1 + 0.2 * i);
    CStlSolid solid;
    EXPECT_TRUE(list.BuildMold(&solid, 100));
    SetModelProgressFactory({});
    ASSERT_EQ(texts.size(), 2u);
    for (const CString& t : texts)
        EXPECT_EQ(t, "Applying tesselation....");
    const std::vector<std::pair<long long, long long>> expected = {{0, 3}, {1, 3}, {2, 3},
                                                                   {0, 3}, {1, 3}, {2, 3}};
    EXPECT_EQ(steps, expected);
}

TEST_F(MoldMeshTest, FewerThanTwoFormersGiveFalseAndANamedEmptySolid)
{
    COrdinate list;
    CStlSolid solid;
    EXPECT_FALSE(list.BuildMold(&solid, 100));
    EXPECT_EQ(solid.name, "Mold");
    AddEllipticFormer(list, project, {0, 30, -40, 60, 10}, 0.0);
    EXPECT_FALSE(list.BuildHalfMold(&solid, 100, 0, TRUE, TRUE, FALSE, 0, 0, 0, FALSE));
    EXPECT_EQ(solid.name, "Half Mold");
    EXPECT_EQ(solid.facets.GetSize(), 0);
}

struct ResizeRow
{
    int size, target, first, last;
    std::vector<double> expected; // x of the result; the samples are 0, 1, 2, ...
};

TEST_F(MoldMeshTest, ResizeSampleRunSpreadsDuplicatesFromTheEnd)
{
    const ResizeRow rows[] = {
        {3, 5, 0, 2, {0, 0, 1, 1, 2}}, {3, 5, 0, -1, {0, 0, 1, 1, 2}}, {6, 6, 2, 5, {0, 1, 2, 3, 3, 4, 4, 5}},
        {5, 3, 0, 4, {0, 1, 4}},       {4, 4, 0, 3, {0, 1, 2, 3}},     {1, 4, 0, 0, {0, 0, 0, 0}},
    };
    for (const ResizeRow& r : rows)
    {
        CVertexList list;
        for (int i = 0; i < r.size; ++i)
            list.AddTaggedVertex(i, 0, -1);
        COrdinate::ResizeSampleRun(&list, r.target, r.first, r.last, 7);
        ASSERT_EQ(list.GetSize(), static_cast<INT_PTR>(r.expected.size())) << r.size << " to " << r.target;
        for (size_t i = 0; i < r.expected.size(); ++i)
            EXPECT_EQ(list.GetAt(i)->x, r.expected[i]) << r.size << " to " << r.target << " at " << i;
    }
    // The inserted copies carry the tag.
    CVertexList list;
    for (int i = 0; i < 3; ++i)
        list.AddTaggedVertex(i, 0, -1);
    COrdinate::ResizeSampleRun(&list, 5, 0, 2, 4);
    const int tags[] = {4, -1, 4, -1, -1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list.GetAt(i)->tag, tags[i]) << i;
    CVertexList empty;
    COrdinate::ResizeSampleRun(&empty, 5, 0, -1, 0);
    EXPECT_EQ(empty.GetSize(), 0);
}

// An outline former beside one with control-point corners: the plain list is cut into runs,
// one per curve, and both formers end with the same number of samples per curve.
TEST_F(MoldMeshTest, PlainFormerBesideCurvedOneMatchesPerCurve)
{
    for (bool curvedFirst : {false, true})
    {
        COrdinate list;
        const double radii[4] = {20, 20, 20, 20};
        auto addCurved = [&](double station, double perc)
        {
            AddBoxFormer(list, project, station, 40, -50, 50, perc, radii);
            COrdinata* f = list.GetAt(list.GetSize() - 1);
            f->TipoRound0 = f->TipoRound1 = 2;
            f->MakeUpperControlPoints(1);
            f->MakeLowerControlPoints(1);
            for (CControlPoints* c : {&f->Upper, &f->Lower})
                c->GetAt(1)->type = kControlPointTangent;
            f->CreateShape(project);
        };
        if (curvedFirst)
            addCurved(100, 0.3);
        AddEllipticFormer(list, project, {curvedFirst ? 200.0 : 100.0, 35, -45, 45, 0},
                          curvedFirst ? 0.6 : 0.3);
        if (!curvedFirst)
            addCurved(200, 0.6);
        for (bool upper : {true, false})
        {
            if (upper)
                list.SampleUpperOutlines(40);
            else
                list.SampleLowerOutlines(40);
            const CVertexList& a = list.GetAt(0)->MoldSamplesCopy;
            const CVertexList& b = list.GetAt(1)->MoldSamples;
            ASSERT_EQ(a.GetSize(), b.GetSize());
            const COrdinata* curved = list.GetAt(curvedFirst ? 0 : 1);
            const int curves = curved->MoldControlCurves.GetSize();
            ASSERT_EQ(curves, 3);
            int total = 0;
            for (int j = 0; j < curves; ++j)
            {
                int na = 0, nb = 0;
                for (const VERTEX* v : a)
                    na += v->tag == j;
                for (const VERTEX* v : b)
                    nb += v->tag == j;
                EXPECT_EQ(na, nb) << (upper ? "upper" : "lower") << " curve " << j;
                EXPECT_GT(na, 0);
                total += na;
            }
            EXPECT_EQ(total, a.GetSize());
        }
    }
}

// Two box formers at the ends of the list: a closed box with both caps, the front cap facing
// -X, the rear +X, and the box's exact volume.
TEST_F(MoldMeshTest, CapsCloseTheEndsFacingOutwards)
{
    COrdinate list;
    AddBoxFormer(list, project, 0, 20, -25, 25, 0.0);
    AddBoxFormer(list, project, 300, 20, -25, 25, 1.0);
    CStlSolid solid;
    ASSERT_TRUE(list.BuildMold(&solid, 100));
    const EdgeReport edges = CheckEdges(solid);
    EXPECT_TRUE(edges.Closed()) << edges.open << " open, " << edges.misoriented << " misoriented, "
                                << edges.overused << " over-used";
    EXPECT_NEAR(SignedVolume(solid), 40.0 * 50.0 * 300.0, 1e-6 * 600000);
    int front = 0, rear = 0;
    for (const auto& f : solid.facets)
    {
        const bool atFront = f->p[0].x == 0 && f->p[1].x == 0 && f->p[2].x == 0;
        const bool atRear = f->p[0].x == 300 && f->p[1].x == 300 && f->p[2].x == 300;
        const CPoint3D n = f->GetNormal();
        if (atFront && FacetArea(*f) > 1e-9)
        {
            ++front;
            EXPECT_LT(n.x, 0);
        }
        if (atRear && FacetArea(*f) > 1e-9)
        {
            ++rear;
            EXPECT_GT(n.x, 0);
        }
    }
    EXPECT_GT(front, 0);
    EXPECT_GT(rear, 0);
}

// The caps alone: a full cap mirrors the list about the axis, a half cap closes it with its
// first point; front faces -X, rear +X.
TEST_F(MoldMeshTest, CapOfAListCoversItsPolygon)
{
    struct Row
    {
        BOOL front, full;
        double area;
    };
    for (const Row& r : {Row{TRUE, TRUE, 2 * 20 * 30}, Row{FALSE, TRUE, 2 * 20 * 30},
                         Row{TRUE, FALSE, 20 * 30}, Row{FALSE, FALSE, 20 * 30}})
    {
        CVertexList list;
        list.AddVertex(0, 0, 1);
        list.AddVertex(20, 0, 1);
        list.AddVertex(20, 0, 1); // coincident: removed
        list.AddVertex(20, 30, 1);
        list.AddVertex(0, 30, 1);
        CStlSolid solid;
        COrdinate::AddMoldCap(&solid, &list, 50, r.front, r.full);
        ASSERT_GT(solid.facets.GetSize(), 0);
        double area = 0;
        for (const auto& f : solid.facets)
        {
            for (const CPoint3D& p : f->p)
                EXPECT_EQ(p.x, 50);
            const CPoint3D n = f->GetNormal();
            if (FacetArea(*f) > 1e-9)
            {
                EXPECT_EQ(n.x > 0, !r.front);
            }
            area += FacetArea(*f);
        }
        EXPECT_NEAR(area, r.area, 1e-6) << r.front << r.full;
    }
    CVertexList one;
    one.AddVertex(1, 1, 1);
    one.AddVertex(1, 1, 1);
    CStlSolid solid;
    COrdinate::AddMoldCap(&solid, &one, 0, TRUE, TRUE);
    EXPECT_EQ(solid.facets.GetSize(), 0);
}

// A corner sampled finer than the kernel's point tolerance of the program (0.01 mm, as the
// fixture sets it): the cap keeps every point, so it still meets the bands; a triangulation
// of a simple polygon of V corners has V - 2 triangles.
TEST_F(MoldMeshTest, FinelySampledCapKeepsEveryPoint)
{
    CVertexList list;
    list.AddVertex(0, 0, 1);
    const int arc = 300;
    for (int i = 0; i <= arc; ++i)
    {
        const double a = -M_PI / 2 + M_PI / 2 * i / arc;
        list.AddVertex(9 + std::cos(a), 1 + std::sin(a), 1);
    }
    list.AddVertex(10, 10, 1);
    list.AddVertex(0, 10, 1);
    const int n = static_cast<int>(list.GetSize());
    double half = 0; // the list's polygon, closed on the axis
    for (int i = 0; i < n; ++i)
    {
        const VERTEX* a = list.GetAt(i);
        const VERTEX* b = list.GetAt((i + 1) % n);
        half += (a->x * b->y - b->x * a->y) / 2;
    }
    const double area = 2 * half;
    for (BOOL full : {TRUE, FALSE})
    {
        CVertexList copy(list);
        CStlSolid solid;
        COrdinate::AddMoldCap(&solid, &copy, 0, TRUE, full);
        const int corners = full ? 2 * n - 2 : n;
        EXPECT_EQ(solid.facets.GetSize(), corners - 2) << full;
        double sum = 0;
        for (const auto& f : solid.facets)
            sum += FacetArea(*f);
        EXPECT_NEAR(sum, full ? area : half, 1e-9) << full;
    }
}

// A pointed end (a former of no size at PosPerc 0 or 1): no cap there, and the mesh closes
// to the point, side strips included, also when the pointed former's side parts give no
// points at all (they stand as the former's side corner); the volume is the pyramid's.
TEST_F(MoldMeshTest, PointedEndClosesWithoutCap)
{
    for (bool pointedNose : {true, false})
        for (bool withoutSides : {false, true})
        {
            COrdinate list;
            const double pointed = pointedNose ? 0 : 300;
            AddBoxFormer(list, project, 0, pointedNose ? 0 : 20, pointedNose ? 0 : -25, pointedNose ? 0 : 25,
                         0.0);
            AddBoxFormer(list, project, 300, pointedNose ? 20 : 0, pointedNose ? -25 : 0,
                         pointedNose ? 25 : 0, 1.0);
            if (withoutSides)
                for (int side : {1, 2})
                    list.GetAt(pointedNose ? 0 : 1)->OutlinePart[side].Clear(FALSE, FALSE);
            CStlSolid solid;
            ASSERT_TRUE(list.BuildMold(&solid, 100));
            for (const auto& f : solid.facets)
                for (const CPoint3D& p : f->p)
                {
                    if (p.x == pointed)
                    {
                        EXPECT_EQ(p.y, 0);
                        EXPECT_EQ(p.z, 0);
                    }
                }
            const EdgeReport edges = CheckEdges(solid);
            EXPECT_TRUE(edges.Closed())
                << (pointedNose ? "nose" : "tail") << (withoutSides ? " without sides: " : ": ") << edges.open
                << " open, " << edges.misoriented << " misoriented, " << edges.overused << " over-used";
            EXPECT_NEAR(SignedVolume(solid), 40.0 * 50.0 * 300.0 / 3, 1e-3);
        }
}

// Bad input ends with what was made: a former without outline and a station that is not a
// number leave their gaps without facets; the gap between two good formers is joined.
TEST_F(MoldMeshTest, BadFormersLeaveTheirGapsOpen)
{
    COrdinate list;
    AddEllipticFormer(list, project, {100, 30, -40, 60, 10}, 0.2);
    AddEllipticFormer(list, project, {150, 30, -40, 60, 10}, 0.3);
    list.AddNew()->PosMM = 200;
    AddEllipticFormer(list, project, {250, 30, -40, 60, 10}, 0.6);
    AddEllipticFormer(list, project, {300, 30, -40, 60, 10}, 0.7);
    AddEllipticFormer(list, project, {350, 30, -40, 60, 10}, 0.8);
    list.GetAt(4)->PosMM = std::numeric_limits<double>::quiet_NaN();
    CStlSolid full;
    EXPECT_TRUE(list.BuildMold(&full, 100));
    EXPECT_EQ(full.facets.GetSize(), 8 * 39 + 4 * 9);
    for (const auto& f : full.facets)
        for (const CPoint3D& p : f->p)
            EXPECT_TRUE(p.x == 100 || p.x == 150) << p.x;
    CStlSolid half;
    EXPECT_TRUE(list.BuildHalfMold(&half, 100, 5, TRUE, TRUE, TRUE, 400, 200, 50, FALSE));
    EXPECT_GT(half.facets.GetSize(), 0);
    for (const auto& f : half.facets)
        for (const CPoint3D& p : f->p)
            ASSERT_TRUE(std::isfinite(p.y) && std::isfinite(p.z));
}

// A former whose sampling fails after it once succeeded has no axis points: the half mold's
// walls and back leave its bays open instead of reaching for the points of the last time.
TEST_F(MoldMeshTest, FailedSamplingLeavesNoAxisPoints)
{
    COrdinate list;
    for (double station : {100.0, 150.0, 200.0})
        AddEllipticFormer(list, project, {station, 30, -40, 60, 10}, station / 400);
    CStlSolid first;
    ASSERT_TRUE(list.BuildHalfMold(&first, 100, 5, TRUE, TRUE, FALSE, 0, 0, 0, FALSE));
    COrdinata* middle = list.GetAt(1);
    EXPECT_TRUE(middle->HasMoldAxisPoints());
    for (CCadObject& part : middle->OutlinePart)
        part.Clear(FALSE, FALSE);
    EXPECT_FALSE(middle->SampleUpperOutline(20));
    EXPECT_EQ(middle->MoldUpperLast.flag, 0);
    EXPECT_FALSE(middle->SampleLowerOutline(20));
    EXPECT_EQ(middle->MoldLowerFirst.flag, 0);
    EXPECT_FALSE(middle->HasMoldAxisPoints());
    CStlSolid again;
    EXPECT_TRUE(list.BuildHalfMold(&again, 100, 5, TRUE, TRUE, FALSE, 0, 0, 0, FALSE));
    for (const auto& f : again.facets)
        for (const CPoint3D& p : f->p)
            EXPECT_NE(p.x, 150.0) << "a facet at the former without samples";
}

// ---- the box project, with admesh as the peer ----

class BoxMoldTest : public BoxProjectTest
{
protected:
    // The mold's solid checked by our edge test and by admesh; its volume returned.
    double CheckClosed(const CStlSolid& solid, const char* what)
    {
        const EdgeReport edges = CheckEdges(solid);
        EXPECT_TRUE(edges.Closed()) << what << ": " << edges.open << " open, " << edges.misoriented
                                    << " misoriented, " << edges.overused << " over-used";
        const std::string path = dir.file(std::string(what) + ".stl");
        EXPECT_TRUE(WriteTestStl(path, solid));
        const AdmeshReport r = RunAdmesh(path);
        EXPECT_TRUE(r.Closed()) << what << ": admesh disconnected " << r.disconnectedOriginal << ", parts "
                                << r.parts << ", edges fixed " << r.edgesFixed << ", added " << r.facetsAdded
                                << ", reversed " << r.facetsReversed << ", backwards " << r.backwardsEdges;
        const double ours = SignedVolume(solid);
        EXPECT_NEAR(r.volume, ours, std::fabs(ours) * 1e-4) << what;
        return ours;
    }
};

constexpr double kBoxVolume = 6933333.333;

TEST_F(BoxMoldTest, FullMoldIsClosedWithTheBoxVolume)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    const double tolerance = g_Opzioni.m_dTollUnits;
    CStlFile stl;
    ASSERT_TRUE(p->CreateMold(&stl, 20, 100));
    EXPECT_EQ(g_Opzioni.m_dTollUnits, tolerance);
    ASSERT_EQ(stl.solids.GetSize(), 1);
    CStlSolid* solid = stl.solids.GetAt(0);
    EXPECT_EQ(solid->name, "Mold");
    EXPECT_NEAR(CheckClosed(*solid, "mold"), kBoxVolume, kBoxVolume * 1e-3);
    // The pointed ends' facets without area are gone; the mold is closed without them.
    int degenerate = 0;
    for (const auto& f : solid->facets)
        degenerate += f->IsDegenerate() ? 1 : 0;
    EXPECT_EQ(degenerate, 0);
}

TEST_F(BoxMoldTest, ClosedHalfShellHasHalfTheVolume)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    for (int side : {1, 0})
    {
        CMoldSettings s;
        s.kind = 1;
        s.halfKind = 1;
        s.extrusionMM = 0;
        s.leftSide = side;
        CStlFile stl;
        ASSERT_TRUE(p->CreateMoldCustom(&stl, 20, 100, s));
        ASSERT_EQ(stl.solids.GetSize(), 1);
        EXPECT_EQ(stl.solids.GetAt(0)->name, "Half Mold");
        EXPECT_NEAR(CheckClosed(*stl.solids.GetAt(0), side ? "half-left" : "half-right"), kBoxVolume / 2,
                    kBoxVolume / 2 * 1e-3);
    }
}

// density is used within 10..200 and around within 100..500: values beyond give the mesh of
// the limit.
TEST_F(BoxMoldTest, DensityAndAroundAreClamped)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    struct Row
    {
        int density, around, sameDensity, sameAround;
    };
    for (const Row& r : {Row{5, 50, 10, 100}, Row{1000, 900, 200, 500}, Row{-7, -100000, 10, 100},
                         Row{std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 200, 100}})
    {
        CStlFile a, b;
        ASSERT_TRUE(p->CreateMold(&a, r.density, r.around));
        ASSERT_TRUE(p->CreateMold(&b, r.sameDensity, r.sameAround));
        EXPECT_EQ(a.solids.GetAt(0)->facets.GetSize(), b.solids.GetAt(0)->facets.GetSize())
            << r.density << " " << r.around;
    }
}

TEST_F(BoxMoldTest, OneFormerMakesNoMold)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    while (p->Formers.GetSize() > 1)
        p->Formers.RemoveAt(p->Formers.GetSize() - 1);
    const double tolerance = g_Opzioni.m_dTollUnits;
    CStlFile stl;
    EXPECT_FALSE(p->CreateMold(&stl, 20, 100));
    EXPECT_FALSE(p->CreateMoldCustom(&stl, 20, 100, CMoldSettings{}));
    EXPECT_EQ(stl.solids.GetSize(), 0);
    EXPECT_EQ(g_Opzioni.m_dTollUnits, tolerance);
}
} // namespace

namespace
{
// Seeded random former lists (elliptic and rounded formers, some with control-point corners,
// some ends pointed): every full mold and closed half shell is closed by our edge test and by
// admesh, and admesh finds the volume we compute.
class RandomMoldTest : public ProjectTest
{
protected:
    CProgetto project;
    TempDir dir;
};

TEST_F(RandomMoldTest, ClosedAndOfTheSameVolumeAsAdmeshFinds)
{
    std::mt19937 rng;
    auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    // The second seed gives finely sampled control-point corners at a capped end.
    for (unsigned seed : {20261228u, 6u})
        for (int round = 0; round < 30; ++round)
        {
            if (round == 0)
                rng.seed(seed);
            const int n = 2 + static_cast<int>(rng() % 5);
            COrdinate list;
            double station = 0;
            bool pointedNose = false;
            for (int i = 0; i < n; ++i)
            {
                const double perc = static_cast<double>(i) / (n - 1);
                // Both ends pointed only with a former between them.
                const bool pointed = (i == 0 || (i == n - 1 && (n > 2 || !pointedNose))) && rng() % 4 == 0;
                pointedNose |= i == 0 && pointed;
                const double w = pointed ? 0 : uniform(10, 50);
                const double lower = pointed ? 0 : uniform(-60, -10), upper = pointed ? 0 : uniform(10, 60);
                if (rng() % 2 == 0)
                    AddEllipticFormer(list, project,
                                      {station, w, lower, upper, pointed ? 0 : uniform(lower / 2, upper / 2)},
                                      perc);
                else
                {
                    double r = pointed ? 0 : uniform(0, 0.45) * std::min(w, std::min(-lower, upper));
                    // A rounding of 0.1 mm or less in height leaves the former's edge at the sharp
                    // corner while its side starts above it: the outline itself has a gap there.
                    if (r < 0.2)
                        r = 0;
                    const double radii[4] = {r, r, r, r};
                    AddBoxFormer(list, project, station, w, lower, upper, perc, radii);
                    COrdinata* f = list.GetAt(i);
                    if (!pointed && r > 1 && rng() % 2 == 0)
                    {
                        f->TipoRound0 = f->TipoRound1 = 2;
                        f->MakeUpperControlPoints(1 + static_cast<int>(rng() % 3));
                        f->MakeLowerControlPoints(1 + static_cast<int>(rng() % 3));
                        f->CreateShape(project);
                    }
                }
                station += uniform(20, 200);
            }
            const int around = 100 + static_cast<int>(rng() % 401);
            CStlSolid full, half, block;
            ASSERT_TRUE(list.BuildMold(&full, around));
            ASSERT_TRUE(list.BuildHalfMold(&half, around, rng() % 2 ? 0.0 : uniform(0.5, 5), TRUE, rng() % 2,
                                           FALSE, 0, 0, 0, FALSE));
            // A block around the whole half: at least as long and as high as the formers, deeper
            // than their half widths and the walls.
            const double e = rng() % 2 ? 0.0 : uniform(0.5, 5);
            ASSERT_TRUE(list.BuildHalfMold(&block, around, e, FALSE, rng() % 2, TRUE,
                                           station + uniform(0, 100), 130 + uniform(0, 100),
                                           60 + uniform(0, 50), rng() % 2));
            for (CStlSolid* s : {&full, &half, &block})
            {
                const std::string what = std::string(s == &full   ? "full "
                                                     : s == &half ? "half "
                                                                  : "block ") +
                                         std::to_string(seed) + "-" + std::to_string(round);
                const EdgeReport edges = CheckEdges(*s);
                EXPECT_TRUE(edges.Closed()) << what << ": " << edges.open << " open, " << edges.misoriented
                                            << " misoriented, " << edges.overused << " over-used";
                const std::string path = dir.file(what + ".stl");
                ASSERT_TRUE(WriteTestStl(path, *s));
                const AdmeshReport r = RunAdmesh(path);
                EXPECT_TRUE(r.Closed())
                    << what << ": admesh disconnected " << r.disconnectedOriginal << ", parts " << r.parts
                    << ", edges fixed " << r.edgesFixed << ", added " << r.facetsAdded << ", reversed "
                    << r.facetsReversed << ", backwards " << r.backwardsEdges;
                const double ours = SignedVolume(*s);
                EXPECT_GT(ours, 0) << what;
                EXPECT_NEAR(r.volume, ours, std::fabs(ours) * 1e-4) << what;
            }
        }
}
} // namespace
