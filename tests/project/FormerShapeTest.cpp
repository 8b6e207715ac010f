// The former outlines: rounded and elliptical shapes, their four parts, the custom corner
// default, the arc fit and the conversions by width and height.
#include "BoxFixture.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "core/RectD.h"
#include "core/Segment.h"
#include "drawing/CadTextData.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// GoogleTest builds a new fixture object for each test, so no test sees changes another one made
// to this project. Formers set up by hand use it, while the box test works on the project it
// loads.
class FormerShapes : public BoxProjectTest
{
protected:
    CProgetto project;
};

CRectD Extents(CCadObject& e)
{
    CRectD r;
    e.GetExtents(&r);
    return r;
}

// Copies the segments out, because the path that holds them ends with this call. When GetSegments
// fails the vector is empty, and OffEllipse and ArcCount then both give 0. An upper bound on
// OffEllipse therefore means something only beside a check that the object has segments, such as
// its type or an arc count above 0.
std::vector<CSegment> Segments(CCadObject& e)
{
    CSegmentPath path;
    std::vector<CSegment> out;
    if (e.GetSegments(&path, TRUE))
        for (INT_PTR i = 0; i < path.GetSize(); ++i)
            out.push_back(*path.GetSegment(i));
    return out;
}

// Checks direction as well as position: index 0 must be the start and index 1 the end, so a
// reversed part fails. An ASSERT here leaves only this helper, and the calling test goes on.
void ExpectEnds(CCadObject& e, GeoPoint start, GeoPoint end, double tolerance = 1e-9)
{
    GeoPoint s, t;
    ASSERT_TRUE(e.GetEndPoint(0, &s));
    ASSERT_TRUE(e.GetEndPoint(1, &t));
    EXPECT_NEAR(s.x, start.x, tolerance);
    EXPECT_NEAR(s.y, start.y, tolerance);
    EXPECT_NEAR(t.x, end.x, tolerance);
    EXPECT_NEAR(t.y, end.y, tolerance);
}

// Largest distance of the segment ends and arc middles from the ellipse about (0, yc).
double OffEllipse(CCadObject& e, double a, double b, double yc)
{
    double worst = 0;
    auto off = [&](double x, double y)
    {
        // Radial distance in the ellipse's unit frame, scaled back by the smaller axis.
        const double r = std::hypot(x / a, (y - yc) / b);
        // The result never exceeds the true distance. With a = 40 and b = 100, the point (42, yc)
        // gives r = 1.05 and 0.05 * 40 = 2, its real distance; (0, yc + 105) also gives 2,
        // although it lies 5 away.
        worst = std::max(worst, std::fabs(r - 1) * std::min(a, b));
    };
    for (const CSegment& s : Segments(e))
    {
        off(s.startX, s.startY);
        off(s.endX, s.endY);
        if (s.isArc)
        {
            // An arc can meet the ellipse at both ends and still bulge away between them, so its
            // middle is measured too. Half the sweep is added with its sign, which suits arcs
            // running either way.
            const double m = s.startAngle + s.sweep / 2;
            off(s.centerX + s.radius * std::cos(m), s.centerY + s.radius * std::sin(m));
        }
    }
    return worst;
}

int ArcCount(CCadObject& e)
{
    int n = 0;
    for (const CSegment& s : Segments(e))
        n += s.isArc ? 1 : 0;
    return n;
}
} // namespace

TEST_F(FormerShapes, BoxFormersAreRectanglesWithStraightSides)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    struct Case
    {
        int index;
        double w, lower, upper;
    };
    // The formers at 0.5 and 0.05 of the length.
    for (const Case& k : {Case{2, 40, -50, 50}, Case{0, 20, -25, 25}})
    {
        COrdinata* f = p->Formers.GetAt(k.index);
        ASSERT_NE(f, nullptr);
        // Gives the region some content first. Otherwise the check below that it is empty would
        // also pass if CreateShape never touched it.
        f->OuterRegion.SetLineSegment(0, 0, 1, 1);
        ASSERT_TRUE(f->CreateShape(*p));
        SCOPED_TRACE(k.index);
        EXPECT_EQ(f->Shape.type, CAD_OBJ_SMART_SHAPE);
        const CRectD r = Extents(f->Shape);
        EXPECT_NEAR(r.left, -k.w, 1e-9);
        EXPECT_NEAR(r.right, k.w, 1e-9);
        EXPECT_NEAR(r.bottom, k.lower, 1e-9);
        EXPECT_NEAR(r.top, k.upper, 1e-9);
        EXPECT_NEAR(r.Width(), 2 * k.w, 1e-9);
        EXPECT_NEAR(r.Height(), k.upper - k.lower, 1e-9);
        // Right and left sides from their lower ends up; upper from right to left, lower
        // from left to right.
        EXPECT_EQ(f->OutlinePart[1].type, CAD_OBJ_LINE);
        EXPECT_EQ(f->OutlinePart[2].type, CAD_OBJ_LINE);
        // Both sides run upwards, so the four parts do not form one loop head to tail: going round
        // from the right side over the top, the left side has to be taken backwards.
        ExpectEnds(f->OutlinePart[1], {k.w, k.lower}, {k.w, k.upper});
        ExpectEnds(f->OutlinePart[2], {-k.w, k.lower}, {-k.w, k.upper});
        ExpectEnds(f->OutlinePart[0], {k.w, k.upper}, {-k.w, k.upper});
        ExpectEnds(f->OutlinePart[3], {-k.w, k.lower}, {k.w, k.lower});
        EXPECT_EQ(f->OuterRegion.type, CAD_OBJ_EMPTY);
    }
    // The list step builds every former.
    ASSERT_TRUE(p->Formers.CreateShapes(FALSE));
    for (int i = 0; i < p->Formers.GetSize(); ++i)
        EXPECT_EQ(p->Formers.GetAt(i)->Shape.type, CAD_OBJ_SMART_SHAPE) << i;
}

TEST_F(FormerShapes, SlantWidensTheTopAndNarrowsTheBottom)
{
    COrdinata f;
    SetRounded(&f, project, 40, -50, 50, 10);
    // The slant is in degrees and turns about y = 0, where the half width stays 40. Here t is
    // about 0.176, so the top grows to about 48.8 and the bottom shrinks to about 31.2.
    const double t = std::tan(10 * M_PI / 180);
    // Read before CreateShape, so the slanted width must already be there once the former is set
    // up.
    EXPECT_NEAR(f.HalfWidthUpperMM, 40 + 50 * t, 1e-9);
    ASSERT_TRUE(f.CreateShape(project));
    const CRectD r = Extents(f.Shape);
    EXPECT_NEAR(r.right, 40 + 50 * t, 1e-9);
    EXPECT_NEAR(r.left, -(40 + 50 * t), 1e-9);
    ExpectEnds(f.OutlinePart[1], {40 - 50 * t, -50}, {40 + 50 * t, 50});
    ExpectEnds(f.OutlinePart[2], {-(40 - 50 * t), -50}, {-(40 + 50 * t), 50});
}

TEST_F(FormerShapes, EllipticalFormerWithItsWidestPointAtTheTop)
{
    COrdinata f;
    // The last argument is the height of the widest line. At 50 it equals the top, which leaves 0
    // for the upper semi-axis and 100 for the lower one.
    SetElliptical(&f, project, 40, -50, 50, 50);
    EXPECT_EQ(f.SemiAxisUpperMM, 0.0);
    ASSERT_TRUE(f.CreateShape(project));
    // A straight upper part along the widest line, a half ellipse below it.
    ASSERT_EQ(f.OutlinePart[0].type, CAD_OBJ_POLYLINE);
    EXPECT_EQ(f.OutlinePart[0].GetSegmentCount(), 1);
    ExpectEnds(f.OutlinePart[0], {40, 50}, {-40, 50});
    ASSERT_EQ(f.OutlinePart[3].type, CAD_OBJ_POLYLINE);
    ExpectEnds(f.OutlinePart[3], {-40, 50}, {40, 50}, 1e-6);
    EXPECT_LT(OffEllipse(f.OutlinePart[3], 40, 100, 50), 0.5);
    const CRectD r = Extents(f.OutlinePart[3]);
    EXPECT_NEAR(r.bottom, -50, 0.5);
    // The outline: right end, top, left end, bottom, right end.
    ASSERT_EQ(f.Shape.type, CAD_OBJ_POLYLINE);
    ExpectEnds(f.Shape, {40, 50}, {40, 50}, 1e-6);
    const CRectD s = Extents(f.Shape);
    EXPECT_NEAR(s.top, 50, 1e-9);
    EXPECT_NEAR(s.bottom, -50, 0.5);
}

TEST_F(FormerShapes, EllipticalSidesArePointsOfSizeFive)
{
    struct Case
    {
        double w, lower, upper, joint;
    };
    // The first case has its widest line inside the former, with 40 above and 60 below. In the
    // second it coincides with the bottom at -10, so the lower half has no height.
    for (const Case& k : {Case{40, -50, 50, 10}, Case{25, -10, 30, -10}})
    {
        COrdinata f;
        SetElliptical(&f, project, k.w, k.lower, k.upper, k.joint);
        ASSERT_TRUE(f.CreateShape(project));
        for (int side : {1, 2})
        {
            CCadObject& e = f.OutlinePart[side];
            ASSERT_EQ(e.type, CAD_OBJ_POINT);
            EXPECT_EQ(e.GetPointSize(), 5.0);
            const GeoPoint at = PointPos(&e);
            EXPECT_NEAR(at.x, side == 1 ? k.w : -k.w, 1e-9);
            EXPECT_NEAR(at.y, k.joint, 1e-9);
        }
        // The upper half runs from the right end over the top to the left end.
        ExpectEnds(f.OutlinePart[0], {k.w, k.joint}, {-k.w, k.joint}, 1e-6);
        EXPECT_GT(Extents(f.OutlinePart[0]).bottom, k.joint - 1e-6);
    }
}

TEST_F(FormerShapes, CustomCornerWithoutPointsStartsAsTheFillet)
{
    const double radii[4] = {15, 20, 10, 12};
    COrdinata fillet;
    SetRounded(&fillet, project, 40, -50, 50, 5, radii);
    ASSERT_TRUE(fillet.CreateShape(project));

    // One point cannot make a curve, so it counts as none: the stray point at (3, 4) must give way
    // to the same two tangent points as an empty list.
    for (int points : {0, 1})
    {
        COrdinata custom;
        SetRounded(&custom, project, 40, -50, 50, 5, radii);
        custom.TipoRound0 = 2;
        custom.TipoRound1 = 2;
        if (points == 1)
            custom.Upper.AddThroughPoint(V(3, 4));
        ASSERT_TRUE(custom.CreateShape(project));
        SCOPED_TRACE(points);
        for (CControlPoints* c : {&custom.Upper, &custom.Lower})
        {
            ASSERT_EQ(c->GetSize(), 2);
            EXPECT_EQ(c->GetAt(0)->type, kControlPointTangent);
            EXPECT_EQ(c->GetAt(1)->type, kControlPointTangent);
        }
        // The upper curve lies at the top right corner: from the side up to the top edge,
        // leaving the side straight up and ending along the edge to the left.
        const double t = std::tan(5 * M_PI / 180);
        const CControlPoint& a = *custom.Upper.GetAt(0);
        const CControlPoint& b = *custom.Upper.GetAt(1);
        EXPECT_NEAR(a.pos.x, custom.HalfWidthUpperMM - t * 20, 1e-9);
        EXPECT_NEAR(a.pos.y, 30, 1e-9);
        EXPECT_NEAR(b.pos.x, custom.HalfWidthUpperMM - 15, 1e-9);
        EXPECT_NEAR(b.pos.y, 50, 1e-9);
        EXPECT_NEAR(std::atan2(a.tang0Y, a.tang0X), std::atan2(1, t), 1e-9);
        EXPECT_NEAR(std::atan2(b.tang1Y, b.tang1X), M_PI, 1e-9);
        // The outline follows the fillet's.
        const CRectD r = Extents(custom.Shape), q = Extents(fillet.Shape);
        EXPECT_NEAR(r.left, q.left, 1e-6);
        EXPECT_NEAR(r.right, q.right, 1e-6);
        EXPECT_NEAR(r.top, q.top, 1e-6);
        EXPECT_NEAR(r.bottom, q.bottom, 1e-6);
        for (int part : {0, 3})
        {
            CVertexList samples;
            custom.OutlinePart[part].Divide(&samples, 40);
            // An empty sample list would let the distance loop pass without comparing anything.
            ASSERT_GT(samples.GetSize(), 0);
            for (const VERTEX* v : samples)
                EXPECT_LT(fillet.OutlinePart[part].GetCurveDistance(v->x, v->y), 0.05) << part;
        }
        // A second build keeps the curves.
        const VERTEX before = custom.Upper.GetAt(1)->pos;
        ASSERT_TRUE(custom.CreateShape(project));
        ASSERT_EQ(custom.Upper.GetSize(), 2);
        EXPECT_NEAR(custom.Upper.GetAt(1)->pos.x, before.x, 1e-9);
    }
}

TEST_F(FormerShapes, HalfEllipsesAreFittedToArcs)
{
    COrdinata f;
    // The widest line at 10 leaves 40 above and 40 below, equal to the half width. Both halves are
    // then half circles of radius 40 about (0, 10), and OffEllipse gives the exact distance.
    SetElliptical(&f, project, 40, -30, 50, 10);
    ASSERT_TRUE(f.CreateShape(project));
    for (int part : {0, 3})
    {
        SCOPED_TRACE(part);
        CCadObject& e = f.OutlinePart[part];
        ASSERT_EQ(e.type, CAD_OBJ_POLYLINE);
        EXPECT_GT(ArcCount(e), 0);
        EXPECT_LT(e.GetSegmentCount(), 40);
        EXPECT_LT(OffEllipse(e, 40, 40, 10), 0.5);
    }
    EXPECT_GT(ArcCount(f.Shape), 0);
    EXPECT_LT(OffEllipse(f.Shape, 40, 40, 10), 0.5);
    // A half ellipse lower than ten tolerances stays as it was.
    COrdinata flat;
    // The widest line at 4.5 splits the height of 9 evenly, so both halves are 4.5 high and fall
    // under the limit.
    SetElliptical(&flat, project, 40, 0, 9, 4.5);
    ASSERT_TRUE(flat.CreateShape(project));
    EXPECT_EQ(ArcCount(flat.OutlinePart[3]), 0);
    EXPECT_EQ(ArcCount(flat.OutlinePart[0]), 0);
}

TEST_F(FormerShapes, ToleranceComesBackAfterEveryBuild)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        int kind;
        double w;
    };
    // Kinds 0 and 1 are the rounded and elliptical builds, and 7 is neither. The NaN and zero
    // widths take the builds through degenerate input.
    for (const Case& k : {Case{0, 40}, Case{1, 40}, Case{7, 40}, Case{0, nan}, Case{1, nan}, Case{1, 0}})
    {
        COrdinata f;
        if (k.kind == 1)
            SetElliptical(&f, project, k.w, -50, 50, 0);
        else
            SetRounded(&f, project, k.w, -50, 50);
        // Set after the helper, so kind 7 reaches CreateShape with otherwise valid rounded
        // dimensions.
        f.TipoOrdinata = k.kind;
        // Success is returned even for an unknown kind or a NaN width. The return value does not
        // tell whether there is an outline; the object types do.
        EXPECT_TRUE(f.CreateShape(project));
        // The tolerance is global, so a value left over from one build would affect whatever reads
        // it next. It is compared exactly because it must be the same value again, not one near
        // it.
        EXPECT_EQ(g_Opzioni.m_dTollUnits, 0.02) << k.kind << " " << k.w;
        if (k.kind == 7 || std::isnan(k.w))
        {
            for (CCadObject* e : {&f.Shape, &f.OutlinePart[0], &f.OutlinePart[1], &f.OutlinePart[3]})
                EXPECT_EQ(e->type, CAD_OBJ_EMPTY);
        }
    }
}

TEST_F(FormerShapes, NormalizingByAZeroWidthOrHeightGivesZero)
{
    struct Case
    {
        double w, h, value, x, y;
    };
    // X is divided by the half width and Y by the full height: 20 / 40 = 0.5 and 20 / 100 = 0.2. A
    // size of 0.01 already counts as zero, so 5 gives 0 and not 500.
    for (const Case& k : {Case{0, 0, 12, 0, 0}, Case{0.01, 0.01, 5, 0, 0}, Case{40, 100, 20, 0.5, 0.2},
                          Case{40, 100, -40, -1, -0.4}})
    {
        COrdinata f;
        f.HalfWidthMM = k.w;
        f.HeightMM = k.h;
        EXPECT_EQ(f.NormalizeX(k.value), k.x) << k.w;
        EXPECT_EQ(f.NormalizeY(k.value), k.y) << k.h;
    }
}

TEST_F(FormerShapes, CornerExtentsAndRadiusReferences)
{
    COrdinata f;
    SetRounded(&f, project, 40, -30, 50, 10);
    // Each row holds the extent, then the radius reference. Vertically they differ: the extent
    // runs from y = 0 to the edge, 50 up or 30 down, while the reference is the whole height of
    // 80. Index 4 lies past the four corner values and gives 0.
    const double want[5][2] = {{f.HalfWidthUpperMM, f.HalfWidthUpperMM},
                               {50, 80},
                               {f.HalfWidthLowerMM, f.HalfWidthLowerMM},
                               {30, 80},
                               {0, 0}};
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_EQ(f.GetCornerExtent(k), want[k][0]) << k;
        EXPECT_EQ(f.GetRadiusReference(k), want[k][1]) << k;
    }
}

TEST_F(FormerShapes, CustomCornersAreMirrorImagesAcrossTheAxis)
{
    const double radii[4] = {22, 30, 15, 18};
    COrdinata f;
    SetRounded(&f, project, 40, -50, 50, 6, radii);
    f.TipoRound0 = 2;
    f.TipoRound1 = 2;
    // The points are given in a unit frame, from (0, 0) at the side to (1, 1) at the top edge, and
    // in that order along the curve.
    f.Upper.AddStartPoint(V(0, 0), V(0, 0.4));
    f.Upper.AddThroughPoint(V(0.2, 0.75));
    f.Upper.AddTangentPoint(V(0.55, 0.95), V(0.75, 1.0), TRUE);
    f.Upper.AddEndPoint(V(1, 1), V(1.3, 1));
    f.Upper.Normalize();
    ASSERT_TRUE(f.CreateShape(project));
    for (int part : {0, 3})
    {
        CVertexList samples;
        f.OutlinePart[part].Divide(&samples, 60);
        ASSERT_GT(samples.GetSize(), 0);
        // Within the arc fit's tolerance, which fits each side on its own.
        for (const VERTEX* v : samples)
            EXPECT_LT(f.OutlinePart[part].GetCurveDistance(-v->x, v->y), 0.5) << part << ": " << v->x;
    }
    // The upper curve passes through its inner point, laid at the top right corner.
    const CControlPoint& through = *f.Upper.GetAt(1);
    EXPECT_LT(f.OutlinePart[0].GetCurveDistance(through.pos.x, through.pos.y), 0.5);
    EXPECT_LT(f.OutlinePart[0].GetCurveDistance(-through.pos.x, through.pos.y), 0.5);
}
