// The sheeting of a former: the inner boundaries of each part, the uniform and custom
// regions, the pieces left inside, the kernel tolerance and bad input.
#include "BoxFixture.h"

#include "core/GeosContext.h"
#include "core/Globals.h"
#include "core/RectD.h"
#include "geokernel/GeoTolerance.h"
#include "project/Ordinate.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
class FormerSheeting : public BoxProjectTest
{
protected:
    // The box fixture loaded, its formers computed and shaped.
    std::unique_ptr<CProgetto> LoadBox()
    {
        auto p = BoxProjectTest::LoadBox();
        if (p)
        {
            EXPECT_TRUE(p->Formers.CreateShapes(FALSE));
        }
        return p;
    }
    // A rounded former of the given size with its shape.
    void Shaped(COrdinata* f, double w, double lower, double upper, double slant = 0,
                const double* radii = nullptr)
    {
        SetRounded(f, project, w, lower, upper, slant, radii);
        ASSERT_TRUE(f->CreateShape(project));
    }
    void Custom(COrdinata* f, std::initializer_list<int> types, std::initializer_list<double> thicknesses)
    {
        project.TipoCopertura = 2;
        int k = 0;
        for (int t : types)
            f->TipoCoperturaParte[k++] = t;
        k = 0;
        for (double t : thicknesses)
            f->SpessoreCoperturaParteMM[k++] = t;
    }
    CProgetto project;
};

CRectD Extents(CCadObject& e)
{
    CRectD r;
    e.GetExtents(&r);
    return r;
}

void ExpectEnds(CCadObject& e, GeoPoint start, GeoPoint end, double tolerance = 1e-6)
{
    GeoPoint s{}, t{};
    ASSERT_TRUE(e.GetEndPoint(0, &s));
    ASSERT_TRUE(e.GetEndPoint(1, &t));
    EXPECT_NEAR(s.x, start.x, tolerance);
    EXPECT_NEAR(s.y, start.y, tolerance);
    EXPECT_NEAR(t.x, end.x, tolerance);
    EXPECT_NEAR(t.y, end.y, tolerance);
}

void ExpectBox(CCadObject& e, double left, double bottom, double right, double top, double tolerance)
{
    ASSERT_EQ(e.type, CAD_OBJ_REGION);
    const CRectD r = Extents(e);
    EXPECT_NEAR(r.left, left, tolerance);
    EXPECT_NEAR(r.bottom, bottom, tolerance);
    EXPECT_NEAR(r.right, right, tolerance);
    EXPECT_NEAR(r.top, top, tolerance);
    EXPECT_NEAR(e.GetArea(), (right - left) * (top - bottom), tolerance * 2 * (right - left + top - bottom));
}

double TotalArea(const CGVKCurves& c)
{
    double a = 0;
    for (CCadObject* o : c)
        a += o->GetArea();
    return a;
}

// GEOS geometry of a polygon given as WKT.
CGeosGeometryPtr FromWkt(const std::string& wkt)
{
    GEOSContextHandle_t ctx = GeosContext();
    GEOSWKTReader* reader = GEOSWKTReader_create_r(ctx);
    CGeosGeometryPtr g(GEOSWKTReader_read_r(ctx, reader, wkt.c_str()));
    GEOSWKTReader_destroy_r(ctx, reader);
    return g;
}

double GeosArea(const GEOSGeometry* g)
{
    double a = -1;
    GEOSArea_r(GeosContext(), g, &a);
    return a;
}
} // namespace

TEST_F(FormerSheeting, ModeZeroKeepsTheOutlineAndTheOutlineParts)
{
    COrdinata f;
    Shaped(&f, 40, -50, 50);
    // Sheeted uniformly first, then without sheeting: nothing applied stays behind.
    project.TipoCopertura = 1;
    ASSERT_TRUE(f.ApplySheeting(project));
    project.TipoCopertura = 0;
    f.TipoCoperturaParte[0] = 1;
    ASSERT_TRUE(f.ApplySheeting(project));
    for (double t : f.SheetThicknessMM)
        EXPECT_EQ(t, 0.0);
    ASSERT_EQ(f.CurvesSheeted.GetSize(), 1);
    CCadObject* whole = f.CurvesSheeted.GetAt(0);
    ExpectBox(*whole, -40, -50, 40, 50, 1e-9);
    EXPECT_EQ(whole->GetRegionFillColor(), 40);
    ExpectBox(f.OuterRegion, -40, -50, 40, 50, 1e-9);
    ExpectEnds(f.UpperInner, {40, 50}, {-40, 50});
    ExpectEnds(f.LowerInner, {-40, -50}, {40, -50});
    ExpectEnds(f.RightInner, {40, -50}, {40, 50});
    ExpectEnds(f.LeftInner, {-40, -50}, {-40, 50});
    ExpectEnds(f.RightInternalInner, {40, -50}, {40, 50});
    ExpectEnds(f.LeftInternalInner, {-40, -50}, {-40, 50});
    EXPECT_EQ(f.SheetingRing.type, CAD_OBJ_EMPTY);
    // The former's own parts are not touched.
    EXPECT_EQ(f.TipoCoperturaParte[0], 1);
}

TEST_F(FormerSheeting, UniformBoxFormerLeavesTheBufferOfTheOutline)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    ASSERT_EQ(p->TipoCopertura, 1);
    ASSERT_EQ(p->SpessoreCoperturaUniformeMM, 3.0);
    COrdinata* f = p->Formers.GetAt(2);
    ASSERT_NE(f, nullptr);
    ASSERT_NEAR(f->HalfWidthMM, 40, 1e-9);
    ASSERT_NEAR(f->YUpperMM, 50, 1e-9);
    ASSERT_NEAR(f->YLowerMM, -50, 1e-9);
    // The former's own parts are replaced by the uniform ones.
    const int own[4] = {1, 0, 2, 2};
    for (int k = 0; k < 4; ++k)
    {
        f->TipoCoperturaParte[k] = own[k];
        f->SpessoreCoperturaParteMM[k] = 7;
    }
    ASSERT_TRUE(f->ApplySheeting(*p));
    const int types[4] = {2, 2, 1, 0};
    const double thick[4] = {3, 3, 3, 0};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(f->TipoCoperturaParte[k], types[k]) << k;
        EXPECT_EQ(f->SpessoreCoperturaParteMM[k], thick[k]) << k;
        EXPECT_EQ(f->SheetThicknessMM[k], thick[k]) << k;
    }
    ASSERT_EQ(f->CurvesSheeted.GetSize(), 1);
    CCadObject* inner = f->CurvesSheeted.GetAt(0);
    ExpectBox(*inner, -37, -47, 37, 47, 1e-6);
    EXPECT_NEAR(inner->GetArea(), 6956, 1e-6);
    EXPECT_EQ(inner->GetRegionFillColor(), 40);
    ASSERT_EQ(f->SheetingRing.type, CAD_OBJ_REGION);
    EXPECT_EQ(f->SheetingRing.GetRegionHoleCount(), 1);
    EXPECT_NEAR(f->SheetingRing.GetArea(), 1044, 1e-6);
    // The flat top and bottom: inner lines on the levels, the sides ending on them.
    ExpectEnds(f->UpperInner, {37, 47}, {-37, 47});
    ExpectEnds(f->LowerInner, {-37, -47}, {37, -47});
    ExpectEnds(f->LeftInner, {-37, -47}, {-37, 47});
    ExpectEnds(f->RightInner, {37, -47}, {37, 47});

    // GEOS buffering the outline itself gives the same piece.
    CGeosGeometryPtr outline = FromWkt("POLYGON((-40 -50, 40 -50, 40 50, -40 50, -40 -50))");
    ASSERT_TRUE(outline);
    CGeosGeometryPtr peer(GEOSBuffer_r(GeosContext(), outline.Get(), -3, 10));
    ASSERT_TRUE(peer);
    CGeosGeometryPtr ours(inner->CreateGeosGeometry(FALSE));
    ASSERT_TRUE(ours);
    EXPECT_NEAR(GeosArea(ours.Get()), GeosArea(peer.Get()), 1e-9);
    CGeosGeometryPtr apart(GEOSSymDifference_r(GeosContext(), ours.Get(), peer.Get()));
    ASSERT_TRUE(apart);
    EXPECT_LT(GeosArea(apart.Get()), 1e-9);
    EXPECT_NEAR(GeosArea(outline.Get()) - GeosArea(peer.Get()), 1044, 1e-9);
}

TEST_F(FormerSheeting, UniformRoundedFormerAgainstGeosBufferingTheOutline)
{
    const double radii[4] = {15, 20, 10, 12};
    COrdinata f;
    Shaped(&f, 40, -50, 50, 5, radii);
    project.TipoCopertura = 1;
    project.SpessoreCoperturaUniformeMM = 2.5;
    ASSERT_TRUE(f.ApplySheeting(project));
    ASSERT_EQ(f.CurvesSheeted.GetSize(), 1);
    CGeosGeometryPtr outline(f.OuterRegion.CreateGeosGeometry(FALSE));
    ASSERT_TRUE(outline);
    CGeosGeometryPtr peer(GEOSBuffer_r(GeosContext(), outline.Get(), -2.5, 10));
    CGeosGeometryPtr ours(f.CurvesSheeted.GetAt(0)->CreateGeosGeometry(FALSE));
    ASSERT_TRUE(peer && ours);
    CGeosGeometryPtr apart(GEOSSymDifference_r(GeosContext(), ours.Get(), peer.Get()));
    ASSERT_TRUE(apart);
    EXPECT_LT(GeosArea(apart.Get()), 0.05 * GeosArea(peer.Get()) * 1e-3);
    EXPECT_NEAR(f.SheetingRing.GetArea(), f.OuterRegion.GetArea() - f.CurvesSheeted.GetAt(0)->GetArea(),
                1e-6);

    // The curved upper inner line runs from right to left, 2.5 inside the upper part.
    ASSERT_EQ(f.UpperInner.type, CAD_OBJ_POLYLINE);
    GeoPoint s{}, e{};
    ASSERT_TRUE(f.UpperInner.GetEndPoint(0, &s));
    ASSERT_TRUE(f.UpperInner.GetEndPoint(1, &e));
    EXPECT_GT(s.x, e.x);
    CVertexList pts;
    ASSERT_GT(f.UpperInner.Divide(&pts, 20), 0);
    for (INT_PTR i = 0; i < pts.GetSize(); ++i)
    {
        const VERTEX& v = *pts[i];
        EXPECT_NEAR(f.OutlinePart[0].GetCurveDistance(v.x, v.y), 2.5, 0.03) << i;
    }
    // The curved lower one from left to right.
    ASSERT_EQ(f.LowerInner.type, CAD_OBJ_POLYLINE);
    ASSERT_TRUE(f.LowerInner.GetEndPoint(0, &s));
    ASSERT_TRUE(f.LowerInner.GetEndPoint(1, &e));
    EXPECT_LT(s.x, e.x);
    EXPECT_LT(Extents(f.LowerInner).bottom, -47.4);
}

TEST_F(FormerSheeting, CustomPartsOnTheBoxFormer)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    COrdinata* f = p->Formers.GetAt(2);
    ASSERT_NE(f, nullptr);
    p->TipoCopertura = 2;
    const int types[4] = {1, 2, 1, 1};
    const double thick[4] = {3, 3, 2, 1};
    for (int k = 0; k < 4; ++k)
    {
        f->TipoCoperturaParte[k] = types[k];
        f->SpessoreCoperturaParteMM[k] = thick[k];
    }
    ASSERT_TRUE(f->ApplySheeting(*p));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(f->SheetThicknessMM[k], thick[k]) << k;
    ASSERT_EQ(f->CurvesSheeted.GetSize(), 1);
    ExpectBox(*f->CurvesSheeted.GetAt(0), -37, -47, 37, 47, 1e-6);
    EXPECT_NEAR(f->CurvesSheeted.GetAt(0)->GetArea(), 6956, 1e-6);
    ExpectEnds(f->UpperInner, {37, 47}, {-37, 47});
    ExpectEnds(f->LowerInner, {-37, -47}, {37, -47});
    ExpectEnds(f->RightInner, {38, -47}, {38, 47});
    ExpectEnds(f->LeftInner, {-38, -47}, {-38, 47});
    ExpectEnds(f->RightInternalInner, {37, -47}, {37, 47});
    ExpectEnds(f->LeftInternalInner, {-37, -47}, {-37, 47});
    // The sheeting regions, the side bands 0.01 longer and the internal ones 0.01 shorter
    // at each end than their lines.
    ExpectBox(f->UpperSheetingRegion, -40, 47, 40, 50, 1e-6);
    ExpectBox(f->LowerSheetingRegion, -40, -50, 40, -47, 1e-6);
    ExpectBox(f->RightSideRegion, 38, -47.01, 40, 47.01, 1e-6);
    ExpectBox(f->LeftSideRegion, -40, -47.01, -38, 47.01, 1e-6);
    ExpectBox(f->RightInternalRegion, 37, -46.99, 38, 46.99, 1e-6);
    ExpectBox(f->LeftInternalRegion, -38, -46.99, -37, 46.99, 1e-6);
    EXPECT_EQ(f->SheetingRing.type, CAD_OBJ_EMPTY);
}

TEST_F(FormerSheeting, SideInnerLines)
{
    struct Case
    {
        const char* name;
        double slant, t2;
        GeoPoint leftStart, leftEnd;
    };
    const double tn = std::tan(10 * M_PI / 180), c = std::cos(10 * M_PI / 180), s = std::sin(10 * M_PI / 180);
    // Thick sides on a slanted former: the inner lines cross at x = 0, where
    // 40 + y tan a = t / cos a, and keep the part on the wide side of the crossing.
    const double yc = (38 / c - 40) / tn;
    const Case cases[] = {
        {"straight sides", 0, 2, {-38, -50}, {-38, 50}},
        {"narrower than twice the sides", 0, 45, {0, -50}, {0, 50}},
        {"positive slant, thin sides",
         10,
         2,
         {-(40 - 50 * tn) + 2 * c, -50 + 2 * s},
         {-(40 + 50 * tn) + 2 * c, 50 + 2 * s}},
        {"positive slant, thick sides", 10, 38, {0, yc}, {-(40 + 50 * tn) + 38 * c, 50 + 38 * s}},
        {"negative slant, thick sides", -10, 38, {-(40 + 50 * tn) + 38 * c, -50 - 38 * s}, {0, -yc}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        COrdinata f;
        Shaped(&f, 40, -50, 50, k.slant);
        Custom(&f, {0, 0, 1, 0}, {3, 3, k.t2, 1});
        f.ApplySheeting(project);
        ExpectEnds(f.LeftInner, k.leftStart, k.leftEnd);
        // The right line is the exact mirror of the left one.
        ExpectEnds(f.RightInner, {-k.leftStart.x, k.leftStart.y}, {-k.leftEnd.x, k.leftEnd.y});
        // Without internal sheeting the internal lines are the side lines.
        ExpectEnds(f.LeftInternalInner, k.leftStart, k.leftEnd);
        ExpectEnds(f.RightInternalInner, {-k.leftStart.x, k.leftStart.y}, {-k.leftEnd.x, k.leftEnd.y});
    }
}

TEST_F(FormerSheeting, SidesThatMeetLeaveNoPieceInside)
{
    // Sides of 30 on a former 40 wide fill it: the two side bands take both halves.
    COrdinata f;
    Shaped(&f, 20, -50, 50);
    Custom(&f, {0, 0, 1, 0}, {3, 3, 30, 1});
    ASSERT_TRUE(f.ApplySheeting(project));
    ExpectEnds(f.LeftInner, {0, -50}, {0, 50});
    ExpectEnds(f.RightInner, {0, -50}, {0, 50});
    EXPECT_EQ(f.CurvesSheeted.GetSize(), 0);
    ExpectBox(f.RightSideRegion, 0, -50, 20, 50, 1e-6);
    ExpectBox(f.LeftSideRegion, -20, -50, 0, 50, 1e-6);
}

TEST_F(FormerSheeting, UpperAndLowerInnerLines)
{
    struct Case
    {
        const char* name;
        double w, lower, upper;
        double radii[4];
        int types[4];
        double thick[4];
        double raiseR1; // set after the shape: the upper Y radius of a flat top
        GeoPoint upperStart, upperEnd, lowerStart, lowerEnd;
        bool upperIsPoint;
    };
    const Case cases[] = {
        // Lower than t0 + t1: both on the middle level between the two inner levels.
        {"too low",
         40,
         -5,
         5,
         {0, 0, 0, 0},
         {1, 1, 0, 0},
         {6, 6, 3, 1},
         0,
         {40, 0},
         {-40, 0},
         {-40, 0},
         {40, 0},
         false},
        {"too low, unequal",
         40,
         -5,
         5,
         {0, 0, 0, 0},
         {1, 2, 1, 0},
         {8, 4, 3, 1},
         0,
         {37, -2},
         {-37, -2},
         {-37, -2},
         {37, -2},
         false},
        // A curved top not wider than 2.2 t0 makes no offset: a point at the bottom of U.
        {"narrow curved top",
         10,
         -50,
         50,
         {10, 15, 0, 0},
         {2, 0, 0, 0},
         {10, 3, 3, 1},
         0,
         {0, 35},
         {0, 35},
         {-10, -50},
         {10, -50},
         true},
        // A flat top whose upper Y radius exceeds t0: the inner line at YUpper - R1.
        {"flat top under a large radius",
         40,
         -50,
         50,
         {0, 0, 0, 0},
         {1, 1, 1, 0},
         {3, 3, 2, 1},
         8,
         {38, 42},
         {-38, 42},
         {-38, -47},
         {38, -47},
         false},
        // Straight cuts through a rounded top and bottom: the ends on the outline (x 0 here).
        {"straight through fillets",
         40,
         -50,
         50,
         {20, 20, 20, 20},
         {1, 1, 0, 0},
         {5, 5, 3, 1},
         0,
         {0, 45},
         {0, 45},
         {0, -45},
         {0, -45},
         false},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        COrdinata f;
        Shaped(&f, k.w, k.lower, k.upper, 0, k.radii);
        if (k.raiseR1 > 0)
            f.RadiusMM[1] = k.raiseR1;
        Custom(&f, {k.types[0], k.types[1], k.types[2], k.types[3]},
               {k.thick[0], k.thick[1], k.thick[2], k.thick[3]});
        f.ApplySheeting(project);
        if (k.upperIsPoint)
        {
            ASSERT_EQ(f.UpperInner.type, CAD_OBJ_POINT);
            EXPECT_EQ(f.UpperInner.GetPointSize(), 5.0);
            const GeoPoint at = PointPos(&f.UpperInner);
            EXPECT_NEAR(at.x, k.upperStart.x, 1e-6);
            EXPECT_NEAR(at.y, k.upperStart.y, 1e-6);
        }
        else if (k.upperStart.x != 0)
        {
            ExpectEnds(f.UpperInner, k.upperStart, k.upperEnd, 1e-4);
            ExpectEnds(f.LowerInner, k.lowerStart, k.lowerEnd, 1e-4);
        }
        else
        {
            // Right to left on top, left to right below, each end on its outline part.
            for (int part : {0, 3})
            {
                CCadObject& line = part == 0 ? f.UpperInner : f.LowerInner;
                ASSERT_EQ(line.type, CAD_OBJ_LINE);
                GeoPoint s{}, e{};
                ASSERT_TRUE(line.GetEndPoint(0, &s));
                ASSERT_TRUE(line.GetEndPoint(1, &e));
                EXPECT_NEAR(s.y, part == 0 ? 45 : -45, 1e-9);
                EXPECT_NEAR(e.y, s.y, 1e-9);
                EXPECT_NEAR(e.x, -s.x, 1e-9);
                EXPECT_GT(part == 0 ? s.x : e.x, 20);
                // One end is the crossing, the other its mirror (the outline's arcs are fitted
                // within the shape tolerance, so not quite symmetric).
                const double ds = f.OutlinePart[part].GetCurveDistance(s.x, s.y);
                const double de = f.OutlinePart[part].GetCurveDistance(e.x, e.y);
                EXPECT_LT(std::min(ds, de), 1e-6);
                EXPECT_LT(std::max(ds, de), 0.05);
            }
        }
        if (k.upperIsPoint)
            ExpectEnds(f.LowerInner, k.lowerStart, k.lowerEnd, 1e-4);
        if (k.raiseR1 > 0)
        {
            GeoPoint end{};
            ASSERT_TRUE(f.LeftInner.GetEndPoint(1, &end));
            EXPECT_NEAR(end.y, 42, 1e-6);
            ASSERT_TRUE(f.RightInner.GetEndPoint(1, &end));
            EXPECT_NEAR(end.y, 42, 1e-6);
        }
    }
}

TEST_F(FormerSheeting, ChipsBelowHalfAPercentAreRemoved)
{
    // Thick sides on a slanted former cross at x = 0; above the crossing a thin triangle
    // stays between the side bands. With the crossing at y = 45 it is 5 high and 1.76
    // wide (4.4 mm2, below 0.005 x 100 x 40 = 20), at y = -8 it is 58 high (593 mm2). The
    // bands start at the crossing, so the part below it stays as one large piece.
    const double tn = std::tan(10 * M_PI / 180), c = std::cos(10 * M_PI / 180);
    struct Case
    {
        double crossing;
        int pieces;
    };
    for (const Case& k : {Case{45, 1}, Case{-8, 2}})
    {
        SCOPED_TRACE(k.crossing);
        COrdinata f;
        Shaped(&f, 40, -50, 50, 10);
        Custom(&f, {0, 0, 1, 0}, {3, 3, (40 + k.crossing * tn) * c, 1});
        ASSERT_TRUE(f.ApplySheeting(project));
        EXPECT_EQ(f.CurvesSheeted.GetSize(), k.pieces);
        for (CCadObject* piece : f.CurvesSheeted)
            EXPECT_GE(piece->GetArea(), 20.0);
    }
}

TEST_F(FormerSheeting, KernelToleranceComesBackAfterEachFormer)
{
    struct Case
    {
        const char* name;
        int mode;
        double w;
    };
    // The mode without sheeting, a former too small for regions, uniform and custom.
    for (const Case& k :
         {Case{"none", 0, 40}, Case{"too small", 1, 0.005}, Case{"uniform", 1, 40}, Case{"custom", 2, 40}})
    {
        SCOPED_TRACE(k.name);
        GeoToleranceScope keep;
        GeoSetToleranceFactor(10000);
        const double point = GeoGetPointTolerance();
        COrdinata f;
        Shaped(&f, k.w, -50, 50);
        project.TipoCopertura = k.mode;
        const int types[4] = {1, 2, 1, 1};
        for (int i = 0; i < 4; ++i)
            f.TipoCoperturaParte[i] = types[i];
        f.ApplySheeting(project);
        EXPECT_EQ(GeoGetToleranceFactor(), 10000);
        EXPECT_EQ(GeoGetPointTolerance(), point);
    }
}

TEST_F(FormerSheeting, StepSheetsEveryBoxFormer)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->Formers.ApplySheeting(FALSE));
    for (int i = 0; i < p->Formers.GetSize(); ++i)
    {
        COrdinata* f = p->Formers.GetAt(i);
        ASSERT_EQ(f->CurvesSheeted.GetSize(), 1) << i;
        const double expected = (2 * f->HalfWidthMM - 6) * (f->HeightMM - 6);
        EXPECT_NEAR(f->CurvesSheeted.GetAt(0)->GetArea(), expected, 1e-6) << i;
    }
}

TEST_F(FormerSheeting, BadInputFailsThatFormerAndBuildsTheRest)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        int mode;
        double uniform;
        double upper, side; // custom thicknesses of the top and the sides
        double w;
        bool ok;
        double innerArea; // of CurvesSheeted, -1 for none
    };
    const Case cases[] = {
        {"good custom", 2, 3, 3, 2, 40, true, 76 * 97},
        {"NaN top", 2, 3, nan, 2, 40, false, 76 * 100},
        {"huge top", 2, 3, 1e308, 2, 40, false, 76 * 100},
        {"negative sides", 2, 3, 3, -2, 40, false, 80 * 97},
        {"NaN uniform", 1, nan, 3, 2, 40, false, 80 * 100},
        {"huge uniform", 1, 1e308, 3, 2, 40, false, 80 * 100},
        {"negative uniform", 1, -3, 3, 2, 40, false, 80 * 100},
        // A former of no width (at a pointed nose) has nothing to sheet: no piece, no failure.
        {"zero size", 1, 3, 3, 2, 0, true, -1},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        COrdinata f;
        Shaped(&f, k.w, -50, 50);
        Custom(&f, {1, 0, 1, 0}, {k.upper, 3, k.side, 1});
        project.TipoCopertura = k.mode;
        project.SpessoreCoperturaUniformeMM = k.uniform;
        EXPECT_EQ(f.ApplySheeting(project) != FALSE, k.ok);
        if (k.innerArea < 0)
            EXPECT_EQ(f.CurvesSheeted.GetSize(), 0);
        else
            EXPECT_NEAR(TotalArea(f.CurvesSheeted), k.innerArea, 1e-6);
        for (double t : f.SheetThicknessMM)
            EXPECT_TRUE(std::isfinite(t) && t >= 0);
    }
    // The step over a list with bad formers among good ones builds the good ones.
    COrdinate list;
    project.TipoCopertura = 2;
    for (const Case& k : cases)
    {
        if (k.mode != 2)
            continue;
        COrdinata* f = list.AddNew();
        Shaped(f, k.w, -50, 50);
        Custom(f, {1, 0, 1, 0}, {k.upper, 3, k.side, 1});
    }
    COrdinata* empty = list.AddNew();
    (void)empty;
    list.Owner = &project;
    EXPECT_FALSE(list.ApplySheeting(FALSE));
    list.Owner = nullptr;
    EXPECT_NEAR(TotalArea(list.GetAt(0)->CurvesSheeted), 76 * 97, 1e-6);
    EXPECT_EQ(empty->CurvesSheeted.GetSize(), 0);
}

TEST_F(FormerSheeting, TenThousandFormersAtOneStation)
{
    COrdinate list;
    list.Owner = &project;
    project.TipoCopertura = 1;
    project.SpessoreCoperturaUniformeMM = 3;
    for (int i = 0; i < 10000; ++i)
    {
        COrdinata* f = list.AddNew();
        f->PosPerc = 0.5;
        Shaped(f, 40, -50, 50);
    }
    EXPECT_TRUE(list.ApplySheeting(FALSE));
    list.Owner = nullptr;
    for (int i : {0, 4999, 9999})
    {
        ASSERT_EQ(list.GetAt(i)->CurvesSheeted.GetSize(), 1) << i;
        EXPECT_NEAR(list.GetAt(i)->CurvesSheeted.GetAt(0)->GetArea(), 6956, 1e-6) << i;
    }
}

namespace
{
// A seeded random former: rounded (fillet, chamfer or custom corners, slanted) or elliptical.
void RandomFormer(std::mt19937& rng, CProgetto& p, COrdinata* f)
{
    std::uniform_real_distribution<double> u(0, 1);
    const double w = 15 + 50 * u(rng), lower = -(10 + 60 * u(rng)), upper = 10 + 60 * u(rng);
    if (u(rng) < 0.3)
        SetElliptical(f, p, w, lower, upper, lower + (upper - lower) * (0.2 + 0.6 * u(rng)));
    else
    {
        const double radii[4] = {w * 0.6 * u(rng), (upper - lower) * 0.4 * u(rng), w * 0.6 * u(rng),
                                 (upper - lower) * 0.4 * u(rng)};
        SetRounded(f, p, w, lower, upper, -8 + 16 * u(rng), radii);
        f->TipoRound0 = static_cast<int>(3 * u(rng));
        f->TipoRound1 = static_cast<int>(3 * u(rng));
    }
}

double GeosAreaOf(GEOSGeometry* (*op)(GEOSContextHandle_t, const GEOSGeometry*, const GEOSGeometry*),
                  CCadObject& a, CCadObject& b)
{
    CGeosGeometryPtr ga(a.CreateGeosGeometry(FALSE)), gb(b.CreateGeosGeometry(FALSE));
    if (!ga || !gb)
        return -1;
    CGeosGeometryPtr r(op(GeosContext(), ga.Get(), gb.Get()));
    return r ? GeosArea(r.Get()) : -1;
}
} // namespace

TEST_F(FormerSheeting, SeededRandomUniformFormersMatchTheGeosBuffer)
{
    std::mt19937 rng(55);
    std::uniform_real_distribution<double> u(0, 1);
    project.TipoCopertura = 1;
    for (int i = 0; i < 40; ++i)
    {
        SCOPED_TRACE(i);
        COrdinata f;
        RandomFormer(rng, project, &f);
        ASSERT_TRUE(f.CreateShape(project));
        const double t = 0.5 + 4.5 * u(rng);
        project.SpessoreCoperturaUniformeMM = t;
        ASSERT_TRUE(f.ApplySheeting(project));
        CGeosGeometryPtr outline(f.OuterRegion.CreateGeosGeometry(FALSE));
        ASSERT_TRUE(outline);
        CGeosGeometryPtr peer(GEOSBuffer_r(GeosContext(), outline.Get(), -t, 10));
        ASSERT_TRUE(peer);
        ASSERT_EQ(f.CurvesSheeted.GetSize(), 1);
        CGeosGeometryPtr ours(f.CurvesSheeted.GetAt(0)->CreateGeosGeometry(FALSE));
        ASSERT_TRUE(ours);
        CGeosGeometryPtr apart(GEOSSymDifference_r(GeosContext(), ours.Get(), peer.Get()));
        ASSERT_TRUE(apart);
        EXPECT_LT(GeosArea(apart.Get()), 1e-6 * GeosArea(peer.Get()));
        // The ring: the outline (its arcs exact here, not as GEOS approximates them) less the piece.
        EXPECT_NEAR(f.SheetingRing.GetArea(), f.OuterRegion.GetArea() - f.CurvesSheeted.GetAt(0)->GetArea(),
                    1e-9 * f.OuterRegion.GetArea());
    }
}

TEST_F(FormerSheeting, SeededRandomCustomFormersKeepTheirPiecesOffTheSheeting)
{
    std::mt19937 rng(5502);
    std::uniform_real_distribution<double> u(0, 1);
    project.TipoCopertura = 2;
    for (int i = 0; i < 40; ++i)
    {
        SCOPED_TRACE(i);
        COrdinata f;
        RandomFormer(rng, project, &f);
        ASSERT_TRUE(f.CreateShape(project));
        for (int k = 0; k < 4; ++k)
        {
            f.TipoCoperturaParte[k] = static_cast<int>(3 * u(rng));
            f.SpessoreCoperturaParteMM[k] = 0.5 + 4.5 * u(rng);
        }
        ASSERT_TRUE(f.ApplySheeting(project));
        const double outer = f.OuterRegion.GetArea();
        double inside = 0;
        for (CCadObject* piece : f.CurvesSheeted)
        {
            ASSERT_EQ(piece->type, CAD_OBJ_REGION);
            EXPECT_EQ(piece->GetRegionFillColor(), 40);
            EXPECT_GE(piece->GetArea(), 0.005 * f.HeightMM * f.HalfWidthMM);
            inside += piece->GetArea();
            // Inside the outline, off the upper and lower sheeting.
            EXPECT_LT(GeosAreaOf(&GEOSDifference_r, *piece, f.OuterRegion), 1e-6 * outer);
            for (CCadObject* strip : {&f.UpperSheetingRegion, &f.LowerSheetingRegion})
                if (strip->type == CAD_OBJ_REGION)
                {
                    EXPECT_LT(GeosAreaOf(&GEOSIntersection_r, *piece, *strip), 1e-6 * outer);
                }
        }
        EXPECT_LE(inside, outer * (1 + 1e-9));
        // A part with sheeting and room for it has its region; the left side is the mirror.
        if (f.TipoCoperturaParte[0] == 1 && f.HeightMM > f.SheetThicknessMM[0] + f.SheetThicknessMM[1] + 1)
        {
            EXPECT_EQ(f.UpperSheetingRegion.type, CAD_OBJ_REGION);
        }
        if (f.RightSideRegion.type == CAD_OBJ_REGION)
        {
            ASSERT_EQ(f.LeftSideRegion.type, CAD_OBJ_REGION);
            const CRectD r = Extents(f.RightSideRegion), l = Extents(f.LeftSideRegion);
            EXPECT_NEAR(r.left, -l.right, 1e-9);
            EXPECT_NEAR(r.right, -l.left, 1e-9);
            EXPECT_NEAR(f.RightSideRegion.GetArea(), f.LeftSideRegion.GetArea(), 1e-9);
        }
    }
}

TEST_F(FormerSheeting, WhenGeosFailsTheRegionsComeFromThePolygonBooleans)
{
    // Without a GEOS context every GEOS call fails: no strip is cut from the former, the
    // failure is reported, and the sheeting regions still come from the kernel booleans.
    COrdinata f;
    Shaped(&f, 40, -50, 50);
    Custom(&f, {1, 2, 1, 1}, {3, 3, 2, 1});
    ReleaseGeosContext();
    const BOOL ok = f.ApplySheeting(project);
    ASSERT_TRUE(InstallGeosContext());
    EXPECT_FALSE(ok);
    ASSERT_EQ(f.CurvesSheeted.GetSize(), 1);
    ExpectBox(*f.CurvesSheeted.GetAt(0), -40, -50, 40, 50, 1e-6);
    EXPECT_EQ(f.CurvesSheeted.GetAt(0)->GetRegionFillColor(), 40);
    ExpectBox(f.UpperSheetingRegion, -40, 47, 40, 50, 1e-6);
    ExpectBox(f.LowerSheetingRegion, -40, -50, 40, -47, 1e-6);
    ExpectBox(f.RightSideRegion, 38, -47.01, 40, 47.01, 1e-6);
    ExpectBox(f.LeftSideRegion, -40, -47.01, -38, 47.01, 1e-6);
    ExpectEnds(f.UpperInner, {37, 47}, {-37, 47});
}
