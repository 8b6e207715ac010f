// Laying sheet meshes flat: the start corner and edge, bent and curved sheets against their
// developments worked out by hand, meshes it cannot lay flat, and the holes.
#include "../project/WireframePicture.h"
#include "MeshFixtures.h"
#include "TempDir.h"
#include "drawing/CadObject.h"
#include "geokernel/GeoTolerance.h"
#include "platform/ui/MessageBox.h"
#include "stl/StlSolid.h"
#include "stl/SurfaceUnfolder3D.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <limits>
#include <numbers>

namespace
{
class Unfolding : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    }
    void TearDown() override { SetMessageBoxHandler({}); }

    GeoToleranceScope tolerance{1e-6, 10000.0};
};

CPoint3D Flat(const CSurfaceUnfolder3D& u, const CPoint3D& corner)
{
    bool found = false;
    const int i = u.corners.Find(corner, &found);
    EXPECT_TRUE(found);
    return found ? u.corners.GetAt(i)->payload : CPoint3D(NAN, NAN, NAN);
}

double FlatDistance(const CPoint3D& a, const CPoint3D& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Every facet's flat edges as long as its 3D edges; returns the largest difference.
double WorstEdgeError(CSurfaceUnfolder3D& u, CStlSolid& s)
{
    double worst = 0;
    for (const auto& f : s.facets)
        for (int e = 0; e < 3; ++e)
        {
            const CPoint3D &a = f->p[e], &b = f->p[(e + 1) % 3];
            worst = std::max(worst, std::fabs(FlatDistance(Flat(u, a), Flat(u, b)) - a.Distance(b)));
        }
    return worst;
}

double FacetArea(const CFacet3D& f)
{
    CPoint3D n;
    CrossProduct(n, f.p[1] - f.p[0], f.p[2] - f.p[0]);
    return VectorLength(n) / 2;
}

double MeshArea(CStlSolid& s)
{
    double area = 0;
    for (const auto& f : s.facets)
        area += FacetArea(*f);
    return area;
}

bool HasVertex(CCadObject& region, double x, double y)
{
    CVertexList v;
    region.GetPolylineVertices(&v);
    for (int i = 0; i < v.GetSize(); ++i)
        if (std::hypot(v.GetAt(i)->x - x, v.GetAt(i)->y - y) < 1e-9)
            return true;
    return false;
}

// A region set before the call, to see that a refused mesh leaves it alone.
void MarkRegion(CCadObject* r)
{
    CCadObject square;
    square.BeginPolyline(0, 0);
    square.AppendPoint(1, 0);
    square.AppendPoint(1, 1);
    square.AppendPoint(0, 1);
    square.AppendPoint(0, 0);
    ASSERT_TRUE(r->SetRegionFrom(square, TRUE, FALSE, FALSE));
}
} // namespace

// A flat square in the XY plane unfolds onto itself; a strip bent along its middle edge
// unfolds to the flat strip.
TEST_F(Unfolding, FlatAndBentSheets)
{
    CStlSolid square;
    square.AddQuad({2, 3, 0}, {12, 3, 0}, {12, 13, 0}, {2, 13, 0});
    CCadObject region;
    CSurfaceUnfolder3D u;
    ASSERT_EQ(u.Unfold(&square, &region, 1), 1);
    EXPECT_EQ(region.GetType(), CAD_OBJ_REGION);
    EXPECT_NEAR(std::fabs(region.GetArea()), 100, 1e-9);
    for (const auto& c : {CPoint3D(2, 3, 0), CPoint3D(12, 3, 0), CPoint3D(12, 13, 0), CPoint3D(2, 13, 0)})
        EXPECT_TRUE(HasVertex(region, c.x, c.y)) << c.x << " " << c.y;

    // Shared edge (0, 0, 0)-(10, 0, 0); the second facet tilted up out of the plane.
    CStlSolid bent;
    meshfix::AddFacet(bent.facets, {0, 0, 0}, {10, 0, 0}, {5, 5, 0});
    meshfix::AddFacet(bent.facets, {10, 0, 0}, {0, 0, 0}, {5, -3, 4});
    CSurfaceUnfolder3D v;
    ASSERT_EQ(v.Unfold(&bent, &region, 0), 1);
    EXPECT_LT(WorstEdgeError(v, bent), 1e-9);
    EXPECT_NEAR(std::fabs(region.GetArea()), 50, 1e-9);
    EXPECT_TRUE(HasVertex(region, 5, -5)) << "the tilted corner turned down into the plane";
}

// The start edge is the most level edge of facet 0, its first corner keeping its plan
// position: (0, 10, 0) -> (0, 0, 0) here, not (0, 0, 0) -> (10, 0, 5).
TEST_F(Unfolding, StartsFromTheMostLevelEdge)
{
    CStlSolid s;
    meshfix::AddFacet(s.facets, {0, 0, 0}, {10, 0, 5}, {0, 10, 0});
    CCadObject region;
    CSurfaceUnfolder3D u;
    ASSERT_EQ(u.Unfold(&s, &region, 0), 1);
    EXPECT_TRUE(HasVertex(region, 0, 10));
    EXPECT_TRUE(HasVertex(region, 0, 0));
    EXPECT_NEAR(std::fabs(region.GetArea()), MeshArea(s), 1e-9);
    EXPECT_EQ(u.startFacet, 0);
    EXPECT_EQ(u.referenceNormal.z, 1);
}

// A cylinder strip (radius 20, a quarter round in 12 segments, 30 high in 3 bands) lays flat
// as a rectangle of 12 chords by 30; a cone sector (base radius 15, height 40, 100 degrees
// in 10 segments) as a fan whose base corners lie at the slant length from the apex, one
// chord apart.
TEST_F(Unfolding, CylinderStripAndConeSector)
{
    const double pi = std::numbers::pi;
    {
        const double r = 20, h = 30, step = (pi / 2) / 12;
        CStlSolid strip;
        const auto at = [&](int j, int i)
        { return CPoint3D(r * std::cos(j * step), r * std::sin(j * step), h * i / 3); };
        for (int j = 0; j < 12; ++j)
            for (int i = 0; i < 3; ++i)
                strip.AddQuad(at(j, i), at(j + 1, i), at(j + 1, i + 1), at(j, i + 1));
        CCadObject region;
        CSurfaceUnfolder3D u;
        ASSERT_EQ(u.Unfold(&strip, &region, 1), 1);
        EXPECT_LT(WorstEdgeError(u, strip), 1e-9);
        const double chord = 2 * r * std::sin(step / 2);
        EXPECT_NEAR(FlatDistance(Flat(u, at(0, 0)), Flat(u, at(12, 0))), 12 * chord, 1e-9);
        EXPECT_NEAR(FlatDistance(Flat(u, at(0, 0)), Flat(u, at(0, 3))), h, 1e-9);
        EXPECT_NEAR(FlatDistance(Flat(u, at(0, 0)), Flat(u, at(12, 3))), std::hypot(12 * chord, h), 1e-9);
        EXPECT_NEAR(std::fabs(region.GetArea()), 12 * chord * h, 1e-9 * 12 * chord * h);
        EXPECT_EQ(region.GetRegionHoleCount(), 0);
    }
    {
        const double r = 15, h = 40, step = (100 * pi / 180) / 10, slant = std::hypot(r, h);
        CStlSolid sector;
        const CPoint3D apex(0, 0, h);
        const auto base = [&](int j) { return CPoint3D(r * std::cos(j * step), r * std::sin(j * step), 0); };
        for (int j = 0; j < 10; ++j)
            meshfix::AddFacet(sector.facets, base(j), base(j + 1), apex);
        CCadObject region;
        CSurfaceUnfolder3D u;
        ASSERT_EQ(u.Unfold(&sector, &region, 1), 1);
        EXPECT_LT(WorstEdgeError(u, sector), 1e-9);
        const double chord = 2 * r * std::sin(step / 2);
        for (int j = 0; j <= 10; ++j)
        {
            EXPECT_NEAR(FlatDistance(Flat(u, apex), Flat(u, base(j))), slant, 1e-9);
            if (j < 10)
            {
                EXPECT_NEAR(FlatDistance(Flat(u, base(j)), Flat(u, base(j + 1))), chord, 1e-9);
            }
        }
        const double fan = 10 * 0.5 * chord * std::sqrt(slant * slant - chord * chord / 4);
        EXPECT_NEAR(MeshArea(sector), fan, 1e-9 * fan);
        EXPECT_NEAR(std::fabs(region.GetArea()), fan, 1e-9 * fan) << "no facet laid over another";

        // The picture: the sector in 3D and laid flat (z 0), side view above top view.
        CStlSolid flat;
        for (const auto& f : sector.facets)
        {
            CFacet3D* g = flat.facets.AddNew();
            for (int k = 0; k < 3; ++k)
                g->p[k] = CPoint3D(Flat(u, f->p[k]).x + 60, Flat(u, f->p[k]).y, 0);
        }
        const QImage picture = RenderWireframes({{&sector, WireColor(0)}, {&flat, WireColor(1)}}, 900, 700);
        EXPECT_TRUE(picture.save(QString::fromStdString(ArtifactsFolder() + "stl_cone_sector_unfolded.png")));
    }
}

// Two pieces without a shared edge: the second is reached only when one of its facets has
// two corners already placed; a piece that touches nothing leaves corners unplaced.
TEST_F(Unfolding, PiecesWithoutASharedEdge)
{
    CStlSolid s;
    // A quad whose diagonal (0, 0)-(12, 10) has another midpoint than (10, 0)-(0, 10).
    meshfix::AddFacet(s.facets, {0, 0, 0}, {10, 0, 0}, {12, 10, 0});
    meshfix::AddFacet(s.facets, {0, 0, 0}, {12, 10, 0}, {0, 10, 0});
    meshfix::AddFacet(s.facets, {10, 0, 0}, {0, 10, 0}, {5, 5, 8});
    CCadObject region;
    CSurfaceUnfolder3D u;
    EXPECT_EQ(u.Unfold(&s, &region, 0), 1);
    EXPECT_LT(WorstEdgeError(u, s), 1e-9);

    CStlSolid apart;
    meshfix::AddFacet(apart.facets, {0, 0, 0}, {10, 0, 0}, {5, 5, 0});
    meshfix::AddFacet(apart.facets, {50, 0, 0}, {60, 0, 0}, {55, 5, 0});
    MarkRegion(&region);
    CSurfaceUnfolder3D v;
    EXPECT_EQ(v.Unfold(&apart, &region, 0), 0);
    EXPECT_NEAR(std::fabs(region.GetArea()), 1, 1e-12) << "the region is left as it was";
}

// A flat frame (a 10 x 10 square with a 4 x 4 square hole): the hole only when asked for.
TEST_F(Unfolding, HolesOnRequest)
{
    CStlSolid frame;
    const double o[4] = {0, 3, 7, 10};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (i != 1 || j != 1)
                frame.AddQuad({o[i], o[j], 0}, {o[i + 1], o[j], 0}, {o[i + 1], o[j + 1], 0},
                              {o[i], o[j + 1], 0});
    for (int withHoles : {0, 1})
    {
        CCadObject region;
        CSurfaceUnfolder3D u;
        ASSERT_EQ(u.Unfold(&frame, &region, withHoles), 1);
        EXPECT_EQ(region.GetRegionHoleCount(), withHoles);
        EXPECT_NEAR(std::fabs(region.GetArea()), withHoles ? 84 : 100, 1e-9);
    }
}

// Meshes it cannot lay flat: 0 and the region as it was.
TEST_F(Unfolding, RefusedMeshesLeaveTheRegion)
{
    struct Case
    {
        const char* name;
        void (*make)(CStlSolid&);
    };
    const Case cases[] = {
        {"empty", [](CStlSolid&) {}},
        {"not finite",
         [](CStlSolid& s)
         {
             s.AddQuad({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
             s.facets.GetAt(1)->p[2].y = std::numeric_limits<double>::quiet_NaN();
         }},
        {"edge of three facets",
         [](CStlSolid& s)
         {
             meshfix::AddFacet(s.facets, {0, 0, 0}, {10, 0, 0}, {5, 5, 0});
             meshfix::AddFacet(s.facets, {10, 0, 0}, {0, 0, 0}, {5, -5, 0});
             meshfix::AddFacet(s.facets, {10, 0, 0}, {0, 0, 0}, {5, 0, 5});
         }},
        {"two pieces",
         [](CStlSolid& s)
         {
             meshfix::AddFacet(s.facets, {0, 0, 0}, {10, 0, 0}, {5, 5, 0});
             meshfix::AddFacet(s.facets, {20, 0, 0}, {30, 0, 0}, {25, 5, 0});
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CStlSolid s;
        c.make(s);
        CCadObject region;
        MarkRegion(&region);
        CSurfaceUnfolder3D u;
        EXPECT_EQ(u.Unfold(&s, &region, 1), 0);
        EXPECT_EQ(region.GetType(), CAD_OBJ_REGION);
        EXPECT_NEAR(std::fabs(region.GetArea()), 1, 1e-12);
        EXPECT_FALSE(DevelopSurface(&s, &region, 1));
    }
    EXPECT_EQ(CSurfaceUnfolder3D().Unfold(nullptr, nullptr, 0), 0);
}

// A fan of four right angles about O whose last corner b4 lands flat on b0 (the sheet is not
// developable there); a facet on b0 and b4 reached only by the sweep has the circles of its
// third corner about one centre, one inside the other. The corner goes on the line through
// the centres (x, as they coincide) half way between the circles.
TEST_F(Unfolding, NestedCirclesPlaceTheCornerBetweenThem)
{
    const CPoint3D o(0, 0, 0), b0(10, 0, 0), b1(0, 10, 0), b2(-10, 0, 0), b3(0, 0, 10), b4(0, -10, 0),
        k(20, -5, -5);
    CStlSolid s;
    meshfix::AddFacet(s.facets, o, b0, b1);
    meshfix::AddFacet(s.facets, o, b1, b2);
    meshfix::AddFacet(s.facets, o, b2, b3);
    meshfix::AddFacet(s.facets, o, b3, b4);
    meshfix::AddFacet(s.facets, b0, b4, k);
    CCadObject region;
    CSurfaceUnfolder3D u;
    u.Unfold(&s, &region, 0);
    EXPECT_NEAR(Flat(u, b4).x, 10, 1e-9);
    EXPECT_NEAR(Flat(u, b4).y, 0, 1e-9);
    const double r0 = k.Distance(b0), r1 = k.Distance(b4);
    EXPECT_NEAR(Flat(u, k).x, 10 + (r0 + r1) / 2, 1e-9);
    EXPECT_NEAR(Flat(u, k).y, 0, 1e-9);
    EXPECT_LT(Flat(u, k).z, -5) << "placed";
}
