// The flat layout: the turn to the smallest axis-parallel box (beside GEOS's minimum rotated
// rectangle) and the row of patterns.
#include "elements/FlatLayout.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"

#include <geos_c.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

namespace
{
// A quarter of a degree in radians, about 0.00436; the comparison with GEOS takes its tolerance
// from it.
constexpr double kStep = 0.25 * std::numbers::pi / 180;

struct P
{
    double x, y;
};

// Closes the outline by repeating the first point, so callers pass each corner once. The list must
// hold at least one point, since pts[0] is read unchecked.
void AddClosed(CGVKCurves* c, const std::vector<P>& pts)
{
    CCadObject o;
    o.BeginPolyline(pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i)
        o.AppendPoint(pts[i].x, pts[i].y);
    o.AppendPoint(pts[0].x, pts[0].y);
    c->AddCopy(&o, nullptr, kCurrentLayer);
}

// Turns about the origin by a radians, counter-clockwise: (100, 0) turned by 30 degrees becomes
// about (86.6, 50). The input stays as it is.
std::vector<P> Turned(const std::vector<P>& pts, double a)
{
    std::vector<P> out;
    for (const P& p : pts)
        out.push_back({p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)});
    return out;
}

double BoxArea(CGVKCurves* c)
{
    // The extents are refreshed first because the callers have just turned the entities.
    c->RecalcExtents(FALSE);
    CRectD r;
    c->GetExtents(&r, FALSE);
    // The absolute values make the area independent of which of top and bottom is the larger.
    return std::fabs(r.right - r.left) * std::fabs(r.top - r.bottom);
}

TEST(FlatLayout, RotateToSmallestBox)
{
    struct Case
    {
        std::vector<P> shape;
        // Both angles are in degrees. The expected angle is the turn applied to the set, so it has
        // the opposite sign of the turn the shape was given.
        double turn, angle, area;
    } cases[] = {
        // A 100 x 10 rectangle turned by 30 degrees comes back to 0 degrees.
        {{{0, 0}, {100, 0}, {100, 10}, {0, 10}}, 30, -30, 1000},
        {{{0, 0}, {100, 0}, {100, 10}, {0, 10}}, -20, 20, 1000},
        // An axis-parallel square stays.
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0, 0, 100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.turn);
        CGVKCurves set;
        AddClosed(&set, Turned(c.shape, c.turn * std::numbers::pi / 180));
        const double a = RotateToSmallestBox(&set);
        EXPECT_NEAR(a * 180 / std::numbers::pi, c.angle, 1e-6);
        // Shows that the set itself was turned and not only the angle returned: left at 30
        // degrees, the 100 x 10 rectangle would fill a box of about 91.6 x 58.7, or 5373 instead
        // of 1000.
        EXPECT_NEAR(BoxArea(&set), c.area, 1e-6);
    }
    CGVKCurves empty;
    // With nothing to measure the call still returns -45 degrees, not 0, and the set stays empty.
    EXPECT_NEAR(RotateToSmallestBox(&empty), -std::numbers::pi / 4, 1e-12);
    EXPECT_EQ(empty.GetSize(), 0);
}

TEST(FlatLayout, LayOutInRow)
{
    CGVKCurves set;
    AddClosed(&set, {{0, 0}, {10, 0}, {10, 4}, {0, 4}});
    AddClosed(&set, {{3, 20}, {8, 20}, {8, 30}, {3, 30}});
    AddClosed(&set, {{-50, 0}, {-40, 0}, {-40, 1}, {-50, 1}});
    LayOutInRow(&set, 5);
    CRectD r0, r1, r2;
    set.GetAt(0)->GetExtents(&r0);
    set.GetAt(1)->GetExtents(&r1);
    set.GetAt(2)->GetExtents(&r2);
    EXPECT_DOUBLE_EQ(r0.left, 0);
    // Each left edge is the previous right edge plus the gap: 0 + 10 + 5 = 15, then 15 + 5 + 5 =
    // 25. The order in the set decides the place, so the third shape comes last although it
    // started at x = -50.
    EXPECT_DOUBLE_EQ(r1.left, 15);
    EXPECT_DOUBLE_EQ(r1.right, 20);
    // The row moves shapes along x only; this one keeps its lower edge at y = 20.
    EXPECT_DOUBLE_EQ(std::min(r1.top, r1.bottom), 20);
    EXPECT_DOUBLE_EQ(r2.left, 25);
}

// Seeded elongated polygons (for them GEOS's minimum-width rectangle is also the one of least
// area) turned within +-40 degrees: our box within one rotation step of GEOS's rectangle.
TEST(FlatLayout, SmallestBoxBesideGeos)
{
    GEOSContextHandle_t h = GEOS_init_r();
    // A fixed seed gives the same polygons on each run, so a failing n can be repeated.
    std::mt19937 rng(9601);
    std::uniform_real_distribution<double> U(0, 1);
    for (int n = 0; n < 30; ++n)
    {
        SCOPED_TRACE(n);
        // Widths of 60 to 150 against heights of 8 to 20 keep the shape at least three times as
        // long as it is high.
        const double w = 60 + 90 * U(rng), ht = 8 + 12 * U(rng),
                     turn = (U(rng) * 80 - 40) * std::numbers::pi / 180;
        std::vector<P> pts;
        const int perSide = 6 + n % 5;
        // Along the four sides, pushed inwards at random but the corners.
        for (int side = 0; side < 4; ++side)
            for (int k = 0; k < perSide; ++k)
            {
                // The point with k = 0 is the corner and stays in place, so the four corners span
                // the full w x ht rectangle however far the others are pushed in. The push is
                // below 0.3 ht, which leaves at least 0.4 ht between the two long sides.
                const double s = static_cast<double>(k) / perSide, in = k == 0 ? 0 : U(rng) * ht * 0.3;
                switch (side)
                {
                case 0:
                    pts.push_back({s * w, in});
                    break;
                case 1:
                    pts.push_back({w - in, s * ht});
                    break;
                case 2:
                    pts.push_back({w - s * w, ht - in});
                    break;
                default:
                    pts.push_back({in, ht - s * ht});
                    break;
                }
            }
        pts = Turned(pts, turn);
        // One coordinate more than there are points: GEOS wants a closed ring, and the modulo in
        // the loop brings the first point back at the end.
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(pts.size() + 1), 2);
        for (size_t i = 0; i <= pts.size(); ++i)
            GEOSCoordSeq_setXY_r(h, seq, static_cast<unsigned>(i), pts[i % pts.size()].x,
                                 pts[i % pts.size()].y);
        // The ring takes over the sequence and the polygon the ring, so only poly and rect are
        // destroyed below.
        GEOSGeometry* poly = GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, seq), nullptr, 0);
        GEOSGeometry* rect = GEOSMinimumRotatedRectangle_r(h, poly);
        double geosArea = 0;
        ASSERT_TRUE(rect && GEOSArea_r(h, rect, &geosArea));
        GEOSGeom_destroy_r(h, rect);
        GEOSGeom_destroy_r(h, poly);

        CGVKCurves set;
        AddClosed(&set, pts);
        RotateToSmallestBox(&set);
        const double ours = BoxArea(&set);
        // Turning a w x h box by one step grows it by about (w^2 + h^2) step.
        const double tolerance = (w * w + ht * ht) * kStep;
        EXPECT_LE(ours, geosArea + tolerance);
        // No enclosing rectangle can be smaller than the minimum, so downwards only rounding is
        // allowed for.
        EXPECT_GE(ours, geosArea - 1e-6 * geosArea);
    }
    GEOS_finish_r(h);
}
} // namespace

namespace
{
// Outline and hole get the same turn before the cut, which keeps the hole wholly inside. A failed
// ASSERT here leaves only this helper; the caller then notices the set that stayed empty.
void AddRegionWithHole(CGVKCurves* c, double turn)
{
    CCadObject outer;
    const std::vector<P> o = Turned({{0, 0}, {120, 0}, {120, 30}, {0, 30}}, turn);
    outer.BeginPolyline(o[0].x, o[0].y);
    for (size_t i = 1; i < o.size(); ++i)
        outer.AppendPoint(o[i].x, o[i].y);
    outer.AppendPoint(o[0].x, o[0].y);
    CCadObject region;
    ASSERT_TRUE(region.SetRegionFrom(outer, FALSE, FALSE, FALSE));
    CGVKCurves holes;
    AddClosed(&holes, Turned({{10, 10}, {20, 10}, {20, 20}, {10, 20}}, turn));
    CGVKCurves out;
    out.AddDifference(&region, &holes);
    ASSERT_EQ(out.GetSize(), 1);
    c->AddCopy(out.GetAt(0), nullptr, kCurrentLayer);
}
} // namespace

// Straight outlines take the plain-vertex path: the same angle and the same turned
// entities as turning copies of the entities; an outline with an arc takes the entity path.
TEST(FlatLayout, PlainVerticesTurnLikeTheEntities)
{
    std::mt19937 rng(4481);
    std::uniform_real_distribution<double> U(0, 1);
    struct Case
    {
        const char* what;
        std::function<void(CGVKCurves*)> make;
    } cases[] = {
        {"wavy strip",
         [&](CGVKCurves* c)
         {
             std::vector<P> pts;
             for (int i = 0; i < 400; ++i)
             {
                 // Eleven waves let the radius swing between 0.95 and 1.05, so the outline has
                 // hollows as well as bulges.
                 const double t = 2 * std::numbers::pi * i / 400, r = 1 + 0.05 * std::sin(11 * t);
                 pts.push_back({150 * r * std::cos(t), 30 * r * std::sin(t)});
             }
             AddClosed(c, Turned(pts, 0.35));
         }},
        {"random polygons, two entities",
         [&](CGVKCurves* c)
         {
             for (int k = 0; k < 2; ++k)
             {
                 std::vector<P> pts;
                 for (int i = 0; i < 40; ++i)
                 {
                     const double t = 2 * std::numbers::pi * i / 40;
                     pts.push_back(
                         {(80 + 20 * U(rng)) * std::cos(t) + 200 * k, (15 + 5 * U(rng)) * std::sin(t)});
                 }
                 // Each polygon gets its own turn between -0.5 and 0.5 radians, so one common
                 // angle has to serve two differently inclined shapes.
                 AddClosed(c, Turned(pts, -0.5 + U(rng)));
             }
         }},
        {"region with a hole", [&](CGVKCurves* c) { AddRegionWithHole(c, 0.2); }},
        {"outline with an arc",
         [&](CGVKCurves* c)
         {
             CCadObject o;
             o.BeginPolyline(0, 0);
             o.AppendPoint(100, 0);
             o.AppendPointWithBulge(100, 20, 0.5);
             o.AppendPoint(0, 20);
             o.AppendPoint(0, 0);
             o.Rotate(VERTEX{}, 0.3);
             c->AddCopy(&o, nullptr, kCurrentLayer);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CGVKCurves fast, entities;
        c.make(&fast);
        // Copied, not made a second time: another call of make would draw new random numbers and
        // give other polygons.
        entities.Copy(fast);
        ASSERT_GT(fast.GetSize(), 0);
        const double a = RotateToSmallestBox(&fast), b = RotateToSmallestBoxByEntities(&entities);
        // Exact equality is intended, here and for the vertices: both paths must reach the very
        // same doubles, not merely close ones.
        EXPECT_EQ(a, b);
        ASSERT_EQ(fast.GetSize(), entities.GetSize());
        for (int i = 0; i < fast.GetSize(); ++i)
        {
            CVertexList va, vb;
            fast.GetAt(i)->GetPolylineVertices(&va, fast.GetAt(i)->curve.get());
            entities.GetAt(i)->GetPolylineVertices(&vb, entities.GetAt(i)->curve.get());
            // Must hold before the loop, which reads both lists with the same index.
            ASSERT_EQ(va.GetSize(), vb.GetSize());
            for (INT_PTR k = 0; k < va.GetSize(); ++k)
            {
                EXPECT_EQ(va[k]->x, vb[k]->x);
                EXPECT_EQ(va[k]->y, vb[k]->y);
            }
        }
    }
}
