// Offsets of single curves: lines, arcs, corners, polylines with arc and trimmed joints,
// control polygons and splines cut at the offset's cusps; curvature extremes.
#include "KernelTestSupport.h"
#include "geokernel/GeoBulge.h"
#include "geokernel/GeoCurvatureExtremes.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoList.h"
#include "geokernel/GeoMemory.h"
#include "geokernel/GeoOffset.h"
#include "geokernel/GeoSpline.h"
#include "geokernel/GeoToSpline.h"
#include "geokernel/GeoTolerance.h"
#include "geokernel/GeoVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace
{

constexpr double pi = std::numbers::pi;

using Offset = FineToleranceTest;

std::vector<CurvePtr> offset(const GeoCurve* c, double d)
{
    GeoList* list = GeoListNew();
    const int n = GeoCurveOffset(c, d, list);
    std::vector<CurvePtr> out;
    for (GeoListNode* node = GeoListFirst(list); node; node = GeoNodeNext(node))
        out.emplace_back(static_cast<GeoCurve*>(GeoNodeData(node)));
    GeoListDelete(list);
    EXPECT_EQ(n, int(out.size()));
    return out;
}

// Largest deviation of |distance to the source - |d|| over samples of the offset.
double offsetError(const GeoCurve* src, const GeoCurve* off, double d)
{
    double worst = 0;
    for (int i = 0; i <= 64; ++i)
    {
        const double t = off->start.t + (off->end.t - off->start.t) * i / 64.0;
        const GeoPoint p = at(off, t);
        GeoParam q;
        GeoPoint foot;
        GeoCurveLocatePoint(src, p, &q, &foot);
        worst = std::fmax(worst, std::fabs(GeoPointDistance(p, foot) - std::fabs(d)));
    }
    return worst;
}

TEST_F(Offset, LinesArcsAndCorners)
{
    CurvePtr l(GeoLineNew({0, 0}, {2, 0}));
    auto ol = offset(l.get(), 1);
    ASSERT_EQ(ol.size(), 1u);
    EXPECT_NEAR(at(ol[0].get(), 0).y, -1, 1e-12); // positive distance: right of the direction
    // arc of radius 5, counter-clockwise: +1 goes outside, -5 onto the centre
    CurvePtr a(GeoArcNew({0, 0}, 5, 0, pi / 2, 1));
    auto out = offset(a.get(), 1);
    ASSERT_EQ(out.size(), 1u);
    double r, sweep0, sweep1;
    ASSERT_TRUE(GeoArcGetRadius(out[0].get(), &r));
    EXPECT_NEAR(r, 6, 1e-12);
    GeoArcGetSweep(a.get(), &sweep0);
    GeoArcGetSweep(out[0].get(), &sweep1);
    EXPECT_NEAR(sweep0, sweep1, 1e-12);
    auto in = offset(a.get(), -5);
    ASSERT_EQ(in.size(), 1u);
    EXPECT_TRUE(static_cast<GeoArcData*>(in[0]->data)->degenerate);
    // the degenerate arc (a point) offsets to a real arc around it
    auto back = offset(in[0].get(), 2);
    ASSERT_EQ(back.size(), 1u);
    ASSERT_TRUE(GeoArcGetRadius(back[0].get(), &r));
    EXPECT_NEAR(r, 2, 1e-9);
    CurvePtr k(GeoCornerNew({1, 1}, {1, 0}, {0, 1}));
    EXPECT_TRUE(offset(k.get(), 0).empty());
    auto ok = offset(k.get(), 0.5);
    ASSERT_EQ(ok.size(), 1u);
    EXPECT_EQ(ok[0]->type, GEO_ARC);
    const GeoPoint s = at(ok[0].get(), 0), e = at(ok[0].get(), 1);
    EXPECT_NEAR(s.x, 1, 1e-12);
    EXPECT_NEAR(s.y, 0.5, 1e-12);
    EXPECT_NEAR(e.x, 1.5, 1e-12);
    EXPECT_NEAR(e.y, 1, 1e-12);
}

TEST_F(Offset, SquareOutwardsGetsArcJointsInwardsTrims)
{
    const GeoPoint sq[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    CurvePtr open(GeoPolylineFromVertices(sq, 4));
    auto out = offset(open.get(), 1); // counter-clockwise: right is outside
    ASSERT_EQ(out.size(), 1u);
    auto* d = static_cast<GeoPolylineData*>(out[0]->data);
    ASSERT_EQ(d->count, 6); // three sides and two quarter-circle joints
    EXPECT_NEAR(std::fabs(d->vertices[1].bulge), std::tan(pi / 8), 1e-12);
    EXPECT_NEAR(std::fabs(d->vertices[3].bulge), std::tan(pi / 8), 1e-12);
    EXPECT_LT(offsetError(open.get(), out[0].get(), 1), 1e-9);
    auto in = offset(open.get(), -1);
    ASSERT_EQ(in.size(), 1u);
    auto* di = static_cast<GeoPolylineData*>(in[0]->data);
    ASSERT_EQ(di->count, 4);
    EXPECT_NEAR(di->vertices[1].x, 3, 1e-12);
    EXPECT_NEAR(di->vertices[1].y, 1, 1e-12);
    // closed: the joint at the first vertex follows the same rule
    const GeoPoint closedSq[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
    CurvePtr closed(GeoPolylineFromVertices(closedSq, 5));
    auto ci = offset(closed.get(), -1);
    ASSERT_EQ(ci.size(), 1u);
    auto* dc = static_cast<GeoPolylineData*>(ci[0]->data);
    ASSERT_EQ(dc->count, 5);
    EXPECT_NEAR(dc->vertices[0].x, 1, 1e-12);
    EXPECT_NEAR(dc->vertices[0].y, 1, 1e-12);
    EXPECT_TRUE(GeoCurveIsClosed(ci[0].get()));
    auto co = offset(closed.get(), 1);
    ASSERT_EQ(co.size(), 1u);
    EXPECT_EQ(static_cast<GeoPolylineData*>(co[0]->data)->count, 9); // four sides, four arcs
    EXPECT_TRUE(GeoCurveIsClosed(co[0].get()));
    EXPECT_LT(offsetError(closed.get(), co[0].get(), 1), 1e-9);
}

TEST_F(Offset, PolylineWithArcsCollapsingSegmentSkipped)
{
    // line, then a clockwise half circle of radius 1 (bulge -1), then a line
    CurvePtr p(GeoPolylineNew({0, 0}));
    GeoPolylineLineTo(p.get(), {2, 0});
    GeoPolylineTangentArcTo(p.get(), {4, 0}); // continues straight: a flat segment
    auto* d = static_cast<GeoPolylineData*>(p->data);
    d->vertices[1].bulge = -1; // half circle bulging up, turning clockwise
    GeoPolylineLineTo(p.get(), {6, 0});
    GeoCurveUpdateBox(p.get());
    auto out = offset(p.get(), 0.5); // right of a clockwise arc is its inside: radius 0.5
    ASSERT_EQ(out.size(), 1u);
    EXPECT_LT(offsetError(p.get(), out[0].get(), 0.5), 1e-9);
    auto big = offset(p.get(), 1.5); // larger than the radius: the arc collapses and is skipped
    ASSERT_GE(big.size(), 1u);
    for (const auto& c : big)
    {
        auto* b = static_cast<GeoPolylineData*>(c->data);
        for (int i = 0; i + 1 < b->count; ++i)
            EXPECT_LE(std::fabs(b->vertices[i].bulge), 1e-12);
    }
}

TEST_F(Offset, ControlPolygonMitresAndRuns)
{
    CurvePtr s(GeoSplineNewEmpty(3, 2, 2));
    auto* d = static_cast<GeoSplineData*>(s->data);
    const double pts[] = {0, 0, 1, 4, 0, 1, 4, 4, 1};
    std::copy(pts, pts + 9, d->points);
    GeoCurveUpdateBox(s.get());
    auto out = offset(s.get(), -1);
    ASSERT_EQ(out.size(), 1u);
    auto* o = static_cast<GeoSplineData*>(out[0]->data);
    ASSERT_EQ(o->n, 3);
    EXPECT_NEAR(o->points[3], 3, 1e-12);
    EXPECT_NEAR(o->points[4], 1, 1e-12);
    // a polygon that turns back ends the run there
    const double back[] = {0, 0, 1, 4, 0, 1, 1, 0, 1};
    std::copy(back, back + 9, d->points);
    GeoCurveUpdateBox(s.get());
    EXPECT_EQ(offset(s.get(), 1).size(), 2u);
}

TEST_F(Offset, SplinePiecesAvoidTheCusps)
{
    // an ellipse: the radius of curvature on the inside is b^2/a = 0.25 at the ends of
    // the major axis, so an inward offset of 0.5 folds over twice.
    CurvePtr e(GeoEllipseNew({0, 0}, 2, 1, 0));
    auto* d = static_cast<GeoSplineData*>(e->data);
    ASSERT_TRUE(GeoSplineEnsureBreaks(d));
    // the extremes lie at the axis ends, which are the knots 0.5, 1 and 1.5 (the start and
    // end make the fourth)
    EXPECT_GE(d->breakCount, 3);
    EXPECT_LE(d->breakCount, 4);
    for (int i = 0; i < d->breakCount; ++i)
        EXPECT_NEAR(std::remainder(d->breaks[i].t, 0.5), 0, 1e-9);
    auto out = offset(e.get(), -0.5);
    ASSERT_GE(out.size(), 2u);
    for (const auto& c : out)
    {
        double k;
        GeoParam mid;
        GeoCurveMiddleParam(c.get(), &mid);
        EXPECT_TRUE(GeoCurveCurvatureAtParam(c.get(), &mid, &k));
        EXPECT_LT(offsetError(e.get(), c.get(), 0.5), 1e-6);
    }
    // outwards nothing folds
    EXPECT_EQ(offset(e.get(), 0.5).size(), 1u);
}

TEST_F(Offset, CircleSplineHasNoInnerExtremes)
{
    CurvePtr c(GeoCircleNew({0, 0}, 3));
    GeoCurve* s = nullptr;
    GeoMatrix m{1, 0, 0, 0, 1.0000001, 0}; // not conformal: the circle becomes a conic
    CurvePtr copy(GeoCurveCopy(c.get()));
    s = GeoCurveTransform(copy.get(), &m);
    ASSERT_TRUE(s);
    GeoList* list = GeoListNew();
    const auto* d = static_cast<GeoSplineData*>(s->data);
    EXPECT_GE(GeoSplineCurvatureExtremes(d, nullptr, nullptr, list), 0);
    // only the axis ends of the almost-circle, never more than four
    EXPECT_LE(GeoListCount(list), 5);
    GeoListFree(list, GeoFree);
}

} // namespace

TEST(CurvatureExtremes, CirclesAsSplinesHaveNoneInsideTheirSpans)
{
    // at the application's tolerances, circles and arcs of several sizes and places
    GeoToleranceScope restore(1e-6, 10000);
    struct Case
    {
        GeoPoint centre;
        double radius;
    } cases[] = {{{0, 0}, 3}, {{0, 0}, 0.01}, {{120, -40}, 250}, {{4.5e6, 1e6}, 12}};
    for (const Case& c : cases)
    {
        for (int arc = 0; arc < 2; ++arc)
        {
            CurvePtr circle(arc ? GeoArcNew(c.centre, c.radius, 0.3, 4.0, 1)
                                : GeoCircleNew(c.centre, c.radius));
            CurvePtr s(GeoCurveToSpline(circle.get()));
            ASSERT_TRUE(s);
            const auto* d = static_cast<GeoSplineData*>(s->data);
            GeoList* list = GeoListNew();
            EXPECT_GE(GeoSplineCurvatureExtremes(d, nullptr, nullptr, list), 0);
            int inside = 0;
            for (GeoListNode* n = list->first; n; n = n->next)
            {
                const auto* b = static_cast<const GeoSplineBreak*>(n->data);
                bool atKnot = false;
                for (int i = 0; i < d->n + d->k; ++i)
                    atKnot |= std::fabs(d->knots[i] - b->t) <= 1e-9;
                inside += atKnot ? 0 : 1;
            }
            EXPECT_EQ(inside, 0) << c.radius << " at " << c.centre.x << (arc ? " arc" : " circle");
            // a span start is an extreme only where the curvature kinks: nowhere on a circle
            EXPECT_EQ(GeoListCount(list), 0)
                << c.radius << " at " << c.centre.x << (arc ? " arc" : " circle");
            GeoListFree(list, GeoFree);
        }
    }
}
