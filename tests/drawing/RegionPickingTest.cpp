// Regions (contours, validity, orientation, settings, containment and intersections with
// holes, hatch origin), the per-kind hit test and the container's picking and selection.
//
// Invariants: a region's area is its outline's minus its holes'; a point inside a hole is
// outside the region; picking never finds an erased entity or one on a layer whose Select
// switch is off; LimitGrips keeps selections and only drops grips.
#include "CadTestSupport.h"

#include "drawgeom/SelectedVertexArray.h"
#include "drawing/CadCurveUtil.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadRegionData.h"
#include "drawing/GVKCurves.h"
#include "toolpaths/CadObjectCam.h"

#include <geos_c.h>

#include <cmath>
#include <random>

namespace
{
// Both windings repeat the first corner at the end, so a square is stored as five vertices and
// four segments. Clockwise, segment 0 is the left side running up, 1 the top, 2 the right and 3
// the bottom; counter-clockwise, segment 0 is the bottom. The segment numbers expected further
// down rest on this corner order.
void Square(CCadObject* e, double x0, double y0, double s, bool clockwise = true)
{
    if (clockwise)
        MakePolyline(e, {{x0, y0}, {x0, y0 + s}, {x0 + s, y0 + s}, {x0 + s, y0}, {x0, y0}});
    else
        MakePolyline(e, {{x0, y0}, {x0 + s, y0}, {x0 + s, y0 + s}, {x0, y0 + s}, {x0, y0}});
}

// A region of the square 0..size with square holes of side 2 at the given corners.
std::unique_ptr<CCadObject> Region(double size, std::initializer_list<GeoPoint> holes)
{
    // EXPECT is used in this helper because ASSERT needs a function returning void. A refused
    // contour is therefore reported but the region is still handed back, and the calling test goes
    // on with it.
    auto r = std::make_unique<CCadObject>(1);
    CCadObject outline;
    Square(&outline, 0, 0, size);
    EXPECT_TRUE(r->SetRegionFrom(outline, TRUE, FALSE, FALSE));
    for (const GeoPoint& h : holes)
    {
        // Holes get the same clockwise winding as the outline, so the areas expected from these
        // regions hold without the contours being normalised first.
        CCadObject hole;
        Square(&hole, h.x, h.y, 2);
        EXPECT_TRUE(r->AddRegionHole(hole, TRUE, FALSE, FALSE));
    }
    return r;
}

using RegionTest = CadTest;

TEST_F(RegionTest, ContainsPointOfASquareWithAHole)
{
    // The hole covers 4 to 6 on both axes. (4.5, 5.5) probes it off-centre, while (9.5, 0.5) lies
    // close to an outline corner and must still count as inside.
    auto r = Region(10, {{4, 4}});
    struct Case
    {
        double x, y;
        bool inside;
    } cases[] = {{2, 2, true}, {5, 5, false}, {20, 20, false}, {9.5, 0.5, true}, {4.5, 5.5, false}};
    for (const Case& c : cases)
    {
        // The two queries have to give the same answer for each point, so a change to one must be
        // carried over to the other.
        EXPECT_EQ(r->ContainsPoint(c.x, c.y), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(r->IsPointInRegion(c.x, c.y), c.inside) << c.x << "," << c.y;
    }
    // 10 * 10 for the outline minus 2 * 2 for the hole gives 96.
    EXPECT_NEAR(r->GetArea(), 96, 1e-9);
}

TEST_F(RegionTest, IntersectionsMeetOutlineAndHoles)
{
    auto r = Region(10, {{4, 4}});
    CCadObject line;
    // The line overshoots the square on both sides, so it crosses the outline at x = 0 and x = 10
    // and the hole's sides at x = 4 and x = 6.
    line.SetLineSegment(-1, 5, 11, 5);
    CVertexList hits;
    r->Intersect(&line, &hits, FALSE);
    std::vector<double> xs;
    for (INT_PTR i = 0; i < hits.GetSize(); ++i)
        xs.push_back(hits.GetAt(i)->x);
    // The order in which outline and hole hits arrive is not part of what is tested, so they are
    // sorted before being compared by position.
    std::sort(xs.begin(), xs.end());
    // The count is asserted because the lines below index four elements.
    ASSERT_EQ(xs.size(), 4u);
    EXPECT_NEAR(xs[0], 0, 1e-9);
    EXPECT_NEAR(xs[1], 4, 1e-9);
    EXPECT_NEAR(xs[2], 6, 1e-9);
    EXPECT_NEAR(xs[3], 10, 1e-9);
}

TEST_F(RegionTest, ValidityCountsSelfCrossings)
{
    // A single touching point is tolerated, two crossings are not.
    CCadObject touch, twice;
    // The vertex (5, 0) lies on the bottom edge from (0, 0) to (10, 0), which makes the one
    // touching point.
    MakePolyline(&touch, {{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}, {0, 0}});
    // The two diagonals cross at (5, 5), and the way back along y = 3 cuts them again at (3, 3)
    // and (7, 3).
    MakePolyline(&twice, {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 5}, {12, 5}, {12, 3}, {0, 3}, {0, 0}});
    CCadObject r1, r2;
    // The first flag is FALSE so that a self-crossing contour is taken as it is and IsValidRegion
    // can be asked about it afterwards.
    ASSERT_TRUE(r1.SetRegionFrom(touch, FALSE, FALSE, FALSE));
    ASSERT_TRUE(r2.SetRegionFrom(twice, FALSE, FALSE, FALSE));
    EXPECT_TRUE(r1.IsValidRegion());
    EXPECT_FALSE(r2.IsValidRegion());
    EXPECT_TRUE(Region(10, {{1, 1}, {5, 5}})->IsValidRegion());
}

TEST_F(RegionTest, HolesAreCheckedWhenAsked)
{
    // The hole already in place covers 1 to 3 on both axes; the candidates below are judged
    // against it as well as against the outline.
    auto r = Region(10, {{1, 1}});
    CCadObject touching, outside, overlapping, good;
    Square(&touching, 8, 4, 2); // its right side lies on the outline
    Square(&outside, 20, 20, 2);
    // Covers 2 to 4 and so shares the square from 2 to 3 with the existing hole.
    Square(&overlapping, 2, 2, 2);
    Square(&good, 5, 5, 2);
    EXPECT_FALSE(r->AddRegionHole(touching, TRUE, FALSE, FALSE));
    EXPECT_FALSE(r->AddRegionHole(outside, TRUE, FALSE, FALSE));
    EXPECT_FALSE(r->AddRegionHole(overlapping, TRUE, FALSE, FALSE));
    // The three refusals must leave the hole list as it was, with just the hole made by Region.
    EXPECT_EQ(r->GetRegionHoleCount(), 1);
    EXPECT_TRUE(r->AddRegionHole(good, TRUE, FALSE, FALSE));
    // With the first flag FALSE the same contour that was refused above is accepted, so a caller
    // passing FALSE has to look after validity itself.
    EXPECT_TRUE(r->AddRegionHole(touching, FALSE, FALSE, FALSE)) << "unchecked holes are taken";
    EXPECT_EQ(r->GetRegionHoleCount(), 3);
    EXPECT_EQ(r->GetRegionHole(2)->linetype, -1);
    // Three holes have the indices 0 to 2. Once the last is gone, index 2 is out of range and the
    // second call reports failure.
    EXPECT_TRUE(r->RemoveRegionHole(2));
    EXPECT_FALSE(r->RemoveRegionHole(2));
}

TEST_F(RegionTest, NormalisedOrientationRunsOutlineClockwiseAndHolesCounterClockwise)
{
    auto r = std::make_unique<CCadObject>();
    CCadObject outline, hole;
    // Both contours start with the winding opposite to the normalised one, so the normalising step
    // has to reverse the outline and the hole alike.
    Square(&outline, 0, 0, 10, false);
    Square(&hole, 4, 4, 2, true);
    ASSERT_TRUE(r->SetRegionFrom(outline, TRUE, FALSE, FALSE));
    ASSERT_TRUE(r->AddRegionHole(hole, TRUE, FALSE, FALSE));
    r->NormalizeRegionOrientation();
    // ContourArea is signed: positive for a clockwise contour and negative for a counter-clockwise
    // one. GetArea still yields 96, as reversing a contour does not change the surface.
    EXPECT_GT(CCadObject::ContourArea(r->curve.get(), FALSE), 0);
    EXPECT_LT(CCadObject::ContourArea(r->GetRegionHole(0)->curve.get(), FALSE), 0);
    EXPECT_NEAR(r->GetArea(), 96, 1e-9);
}

TEST_F(RegionTest, CircleBecomesTwoHalfArcsAndOpenCurvesAreRefused)
{
    CCadObject circle, line, r;
    circle.SetCircle({5, 5}, 2);
    line.SetLineSegment(0, 0, 1, 1);
    ASSERT_TRUE(r.SetRegionFrom(circle, FALSE, FALSE, FALSE));
    // A full circle has no corner to split at, so it is stored as two segments. The area of 4 pi
    // shows that they stay arcs, since two straight chords between the same points would enclose
    // nothing.
    EXPECT_EQ(r.GetSegmentCount(), 2);
    EXPECT_NEAR(r.GetArea(), M_PI * 4, 1e-6);
    // The region held the circle until this call. A refused open curve does not leave the old
    // contents in place: the object ends up empty, so callers must not count on the previous
    // region after a failure.
    EXPECT_FALSE(r.SetRegionFrom(line, FALSE, FALSE, FALSE));
    EXPECT_EQ(r.type, CAD_OBJ_EMPTY);
}

TEST_F(RegionTest, SettingsActOnRegionsOnlyAndClampTransparency)
{
    auto r = Region(10, {});
    // 101 is one above the upper limit and is stored as 100.
    r->SetRegionTransparency(101);
    EXPECT_EQ(r->GetRegionTransparency(), 100);
    r->SetRegionHatch(3);
    r->SetRegionHatchScale(2);
    r->SetRegionHatchAngle(0.5);
    EXPECT_EQ(r->GetRegionHatchIndex(), 3);
    EXPECT_EQ(r->GetRegionHatchScale(), 2);
    EXPECT_EQ(r->GetRegionHatchAngle(), 0.5);
    CCadObject line;
    line.SetLineSegment(0, 0, 1, 1);
    // On an entity that is not a region the setting has no effect that can be read back: the
    // getters answer with fixed values, 255 for transparency, 1.0 for the angle and -1 for the
    // fill colour, and not with the 50 given here.
    line.SetRegionTransparency(50);
    EXPECT_EQ(line.GetRegionTransparency(), 255);
    EXPECT_EQ(line.GetRegionHatchAngle(), 1.0);
    EXPECT_EQ(line.GetRegionFillColor(), -1);
}

TEST_F(RegionTest, HatchOriginLiesInTheRegionAndIsRecomputedAfterAHole)
{
    // A U shape: the extents' centre lies in the gap.
    CCadObject u, r;
    MakePolyline(&u, {{0, 0}, {0, 10}, {3, 10}, {3, 3}, {7, 3}, {7, 10}, {10, 10}, {10, 0}, {0, 0}});
    ASSERT_TRUE(r.SetRegionFrom(u, TRUE, FALSE, FALSE));
    // Taking the centre of the extents, (5, 5), would fail here, as the gap spans x from 3 to 7
    // above y = 3. The origin has to be searched for within the area, and flag 1 marks it as
    // found.
    VERTEX o = r.GetRegionHatchOrigin();
    EXPECT_EQ(o.flag, 1);
    EXPECT_TRUE(r.IsPointInRegion(o.x, o.y)) << o.x << "," << o.y;
    VERTEX given;
    // (5, 8) lies in the gap: within the extents but outside the area, so a test against the
    // extents alone would wrongly accept it.
    given.x = 5;
    given.y = 8;
    EXPECT_FALSE(r.SetRegionHatchOrigin(given, TRUE)) << "outside the region";
    CCadObject hole;
    Square(&hole, 1, 1, 1);
    ASSERT_TRUE(r.AddRegionHole(hole, TRUE, FALSE, FALSE));
    // The flag is read straight from the region data, where 255 marks the stored origin as
    // outdated after the new hole. It had been 1 after the query above.
    EXPECT_EQ(r.GetRegionData()->hatchOrigin.flag, 255);
}

TEST_F(RegionTest, CopiesOwnTheirHoles)
{
    auto r = Region(10, {{1, 1}, {5, 5}});
    std::unique_ptr<CCadObject> c = r->Clone();
    // The hole is removed from the source after cloning, so the clone can only keep two holes and
    // an area of 100 - 4 - 4 = 92 if it does not depend on the source's list.
    r->RemoveRegionHole(0);
    ASSERT_EQ(c->GetRegionHoleCount(), 2);
    EXPECT_NE(c->GetRegionHole(0), r->GetRegionHole(0));
    EXPECT_NEAR(c->GetArea(), 92, 1e-9);
}

TEST_F(RegionTest, ContourNumbersRunOverOutlineThenHoles)
{
    // Each square has four segments, so the outline holds 0 to 3, the first hole 4 to 7 and the
    // second 8 to 11. Contour -1 stands for the outline, and holes count from 0.
    auto r = Region(10, {{1, 1}, {5, 5}});
    int contour = 0, offset = 0;
    GeoCurve* c = nullptr;
    // Segment 8 is the first of the second hole, hence contour 1 with offset 8, the number of
    // segments before it.
    ASSERT_TRUE(r->FindRegionSegmentContour(8, &contour, &c, &offset));
    EXPECT_EQ(contour, 1);
    EXPECT_EQ(offset, 8);
    ASSERT_TRUE(r->FindRegionContour(3, &contour, &c, &offset));
    EXPECT_EQ(contour, -1);
    // The last segment is 11, so 12 is refused and not clipped to the last contour.
    EXPECT_FALSE(r->FindRegionSegmentContour(12, &contour, &c, &offset));
    // (5.5, 5.4) is 0.4 from the second hole's lower side; (9.9, 5) is 0.1 from the outline's
    // right side.
    EXPECT_EQ(r->FindNearestRegionContour(5.5, 5.4), 1);
    EXPECT_EQ(r->FindNearestRegionContour(9.9, 5), -1);
}

TEST_F(RegionTest, VertexEditsKeepContoursClosed)
{
    auto r = Region(10, {{4, 4}});
    // Outline (0,0) (0,10) (10,10) (10,0) (0,0): removing its first vertex moves the closing one.
    ASSERT_TRUE(r->RemoveRegionVertex(0, FALSE));
    // The closing vertex has moved along to (0, 10), so first and last vertex still coincide and
    // the contour stays closed.
    ExpectVertices(*r, {{0, 10}, {10, 10}, {10, 0}, {0, 10}});
    // The new edge from (10, 0) to (0, 10) follows x + y = 10. The hole's corner (4, 4) falls
    // outside it and (6, 6) inside. The removal succeeded all the same, so it does not guard
    // validity when its flag is FALSE.
    EXPECT_FALSE(r->IsValidRegion()) << "the hole now crosses the diagonal";
    // A further removal would leave two corners and no area, so it is refused and the vertices
    // stay untouched.
    EXPECT_FALSE(r->RemoveRegionVertex(0, FALSE)) << "a triangle keeps its corners";
    ExpectVertices(*r, {{0, 10}, {10, 10}, {10, 0}, {0, 10}});
    VERTEX p;
    p.x = 0;
    p.y = 0;
    // Segment 2 of the outline (-1) is the diagonal from (10, 0) to (0, 10). Splitting it at (0,
    // 0) restores the square, and with it the area of 96.
    ASSERT_TRUE(r->InsertRegionVertex(p, 2, -1, TRUE));
    EXPECT_NEAR(r->GetArea(), 96, 1e-9);
    // Hole vertices are numbered after the outline's five.
    ASSERT_TRUE(r->RemoveRegionVertex(5 + 1, FALSE));
    // Number 6 is the hole's second vertex. Its five stored vertices become four, a triangle with
    // its closing point.
    EXPECT_EQ(cadcurve::VertexCount(r->GetRegionHole(0)->curve.get()), 4);
    p.x = 20;
    p.y = 20;
    // Here 0, 0 names the first segment of the first hole. With the last flag TRUE the result is
    // checked, and a hole reaching out to (20, 20) is refused.
    EXPECT_FALSE(r->InsertRegionVertex(p, 0, 0, TRUE)) << "the hole now leaves the outline";
}

TEST_F(RegionTest, BridgesSitOnTheNearestContour)
{
    auto r = Region(10, {{4, 4}});
    EXPECT_FALSE(r->AddRegionBridge(1, 5, 2, 1)) << "no CAM attributes";
    // Passing TRUE creates the attributes that hold the bridges. Without this call adding a bridge
    // fails, as the line above shows.
    r->GetCamAttributes(TRUE);
    // (1, 5) is 1 away from the left side and 3 from the hole, so the anchor drops onto the
    // outline at (0, 5). (4.5, 5) is only 0.5 from the hole's left side and lands at (4, 5).
    ASSERT_TRUE(r->AddRegionBridge(1, 5, 2, 1));
    ASSERT_TRUE(r->AddRegionBridge(4.5, 5, 2, 1));
    ASSERT_EQ(r->cam->Bridges.GetSize(), 2);
    EXPECT_EQ(r->cam->Bridges.GetAt(0)->Contour, -1);
    EXPECT_NEAR(r->cam->Bridges.GetAt(0)->Anchor.x, 0, 1e-9);
    EXPECT_EQ(r->cam->Bridges.GetAt(1)->Contour, 0);
    EXPECT_NEAR(r->cam->Bridges.GetAt(1)->Anchor.x, 4, 1e-9);
    // Set by hand so that the reset made by the move can be seen below.
    r->cam->Bridges.GetAt(1)->Placed = 1;
    // The last argument is the bridge index. (9, 5) is 1 from the outline's right side and 3 from
    // the hole, so the bridge changes its contour from 0 to -1 along with its anchor.
    ASSERT_TRUE(r->MoveRegionBridge(9, 5, 1));
    EXPECT_EQ(r->cam->Bridges.GetAt(1)->Contour, -1);
    EXPECT_NEAR(r->cam->Bridges.GetAt(1)->Anchor.x, 10, 1e-9);
    EXPECT_EQ(r->cam->Bridges.GetAt(1)->Placed, 0);
    // Two bridges have the indices 0 and 1, so 2 does not exist.
    EXPECT_FALSE(r->MoveRegionBridge(9, 5, 2));
}

TEST_F(RegionTest, FindRegionBridgePicksTheNearestAnchor)
{
    auto r = Region(10, {{4, 4}});
    EXPECT_EQ(r->FindRegionBridge(VERTEX{0, 5, 1}, 0, FALSE), -1) << "no CAM attributes";
    r->GetCamAttributes(TRUE);
    EXPECT_EQ(r->FindRegionBridge(VERTEX{0, 5, 1}, 0, FALSE), -1) << "no bridges";
    ASSERT_TRUE(r->AddRegionBridge(1, 5, 2, 1));   // anchor (0, 5)
    ASSERT_TRUE(r->AddRegionBridge(9, 2, 2, 1));   // anchor (10, 2)
    ASSERT_TRUE(r->AddRegionBridge(4.5, 5, 2, 1)); // anchor (4, 5) on the hole
    // The distance is measured to the anchors and not to the contours. From (30, 30) they are
    // about 39.1, 34.4 and 36.1 away, so bridge 1 wins when there is no limit. The limit itself is
    // inclusive: (0, 7) is exactly 2 from (0, 5).
    struct Case
    {
        double x, y, maxDistance;
        int found;
    } cases[] = {
        {0.5, 5, 0, 0},   // maximum 0: any distance
        {9, 3, 0, 1},     // the outline's other bridge
        {4.2, 5.1, 0, 2}, // the hole's bridge
        {30, 30, 0, 1},   // far away, any distance
        {30, 30, 5, -1},  // too far
        {0, 7, 2, 0},     // exactly at the limit
        {0, 7.5, 2, -1},  // just beyond it
    };
    for (const Case& c : cases)
        EXPECT_EQ(r->FindRegionBridge(VERTEX{c.x, c.y, 1}, c.maxDistance, FALSE), c.found)
            << c.x << ", " << c.y << " within " << c.maxDistance;
    EXPECT_EQ(r->cam->Bridges.CountSelected(), 0) << "a search alone selects nothing";

    // With the third argument TRUE the found bridge is selected too; the index returned is the
    // same whether the bridge ends up selected or not.
    EXPECT_EQ(r->FindRegionBridge(VERTEX{10, 2, 1}, 0, TRUE), 1);
    EXPECT_EQ(r->cam->Bridges.GetAt(1)->Selected, 1);
    EXPECT_EQ(r->FindRegionBridge(VERTEX{10, 2, 1}, 0, TRUE), 1);
    EXPECT_EQ(r->cam->Bridges.GetAt(1)->Selected, 1) << "without Shift it stays selected";
    EXPECT_EQ(r->FindRegionBridge(VERTEX{10, 2, 1}, 0, TRUE, TRUE), 1);
    EXPECT_EQ(r->cam->Bridges.GetAt(1)->Selected, 0) << "Shift toggles";

    CCadObject line;
    line.type = CAD_OBJ_LINE;
    line.SetLineSegment(0, 0, 1, 0);
    // The bridge is put straight into the line's attributes, so the -1 below comes from the entity
    // type and not from an empty bridge list.
    line.GetCamAttributes(TRUE)->Bridges.AddBridge(VERTEX{0, 0, 1}, 1, -1, 1);
    EXPECT_EQ(line.FindRegionBridge(VERTEX{0, 0, 1}, 0, FALSE), -1) << "not a region";
}

// Point-in-region against GEOS on seeded random points of a square with two holes.
TEST_F(RegionTest, ContainsPointAgreesWithGeos)
{
    auto r = Region(10, {{1, 1}, {5.5, 6}});
    GEOSContextHandle_t h = GEOS_init_r();
    // The linear ring takes over the coordinate sequence, so the sequence is not destroyed
    // separately.
    auto ring = [&](std::initializer_list<std::pair<double, double>> pts)
    {
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, static_cast<unsigned>(pts.size()), 2);
        unsigned i = 0;
        for (auto& p : pts)
        {
            GEOSCoordSeq_setX_r(h, s, i, p.first);
            GEOSCoordSeq_setY_r(h, s, i++, p.second);
        }
        return GEOSGeom_createLinearRing_r(h, s);
    };
    // The polygon takes over its shell and both hole rings; only the local pointer array remains
    // the test's own.
    GEOSGeometry* holes[2] = {ring({{1, 1}, {3, 1}, {3, 3}, {1, 3}, {1, 1}}),
                              ring({{5.5, 6}, {7.5, 6}, {7.5, 8}, {5.5, 8}, {5.5, 6}})};
    GEOSGeometry* poly =
        GEOSGeom_createPolygon_r(h, ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}), holes, 2);
    // The fixed seed makes a run repeatable, so a disagreement can be reproduced.
    std::mt19937 rng(21);
    // The range reaches 1 beyond the square on every side, so points outside the outline are tried
    // as well as points in the holes.
    std::uniform_real_distribution<double> u(-1, 11);
    int disagreements = 0;
    for (int i = 0; i < 400; ++i)
    {
        const double x = u(rng), y = u(rng);
        GEOSGeometry* p = GEOSGeom_createPointFromXY_r(h, x, y);
        // GEOS answers 1 for true, 0 for false and 2 for an error, hence the comparison with 1 and
        // not a plain conversion to bool.
        const bool geos = GEOSContains_r(h, poly, p) == 1;
        GEOSGeom_destroy_r(h, p);
        disagreements += geos != static_cast<bool>(r->ContainsPoint(x, y));
    }
    // Destroying the polygon frees its rings as well, and has to happen while the context is still
    // alive.
    GEOSGeom_destroy_r(h, poly);
    GEOS_finish_r(h);
    EXPECT_EQ(disagreements, 0);
}

// ---- hit test ----

using HitTestTest = CadTest;

TEST_F(HitTestTest, PointUsesItsEffectiveSizeWhenLarger)
{
    CCadObject p;
    CCadPointParams params;
    p.SetPointObject(params);
    EXPECT_FALSE(p.HitTest(1.5, 0, 0.5, FALSE)) << "not drawn yet: the given tolerance";
    // Set by hand in place of a drawing pass. From now on the larger of this size and the given
    // tolerance decides: 2.0 against 0.5, but 3.0 against 2.0.
    p.GetPointData()->effectiveSize = 2.0;
    EXPECT_TRUE(p.HitTest(1.5, 0, 0.5, FALSE)) << "2.0 in place of 0.5";
    EXPECT_FALSE(p.HitTest(2.5, 0, 0.5, FALSE));
    EXPECT_TRUE(p.HitTest(2.5, 0, 3.0, FALSE)) << "3.0 stays";
}

TEST_F(HitTestTest, ProbingReachesTwiceTheTolerance)
{
    CCadObject line;
    line.SetLineSegment(0, 0, 10, 0);
    // At a distance of 1.5 the line misses a tolerance of 1 but is within the 2 that probing
    // allows; 2.5 is beyond both.
    EXPECT_FALSE(line.HitTest(5, 1.5, 1, FALSE));
    EXPECT_TRUE(line.HitTest(5, 1.5, 1, TRUE));
    EXPECT_TRUE(line.HitTest(5, 0, 1, TRUE)) << "a point on the curve";
    EXPECT_FALSE(line.HitTest(5, 2.5, 1, TRUE));
    // The outputs start at 7 so that a miss must be seen to overwrite them with -1 and 0 and not
    // leave stale values behind.
    int segment = 7;
    double parameter = 7;
    EXPECT_FALSE(line.HitTest(5, 5, 1, FALSE, &segment, &parameter));
    EXPECT_EQ(segment, -1);
    EXPECT_EQ(parameter, 0.0);
}

TEST_F(HitTestTest, RegionSegmentsCountOverOutlineAndHoles)
{
    auto r = Region(10, {{1, 1}, {5, 5}});
    int segment = -1;
    double parameter = 0;
    // The second hole (5,5)-(5,7)-(7,7)-(7,5): its first segment runs up x = 5.
    ASSERT_TRUE(r->HitTest(5, 6, 0.1, FALSE, &segment, &parameter));
    // Four outline segments and four of the first hole come before it: 4 + 4 + 0 = 8.
    EXPECT_EQ(segment, 8);
    ASSERT_TRUE(r->HitTest(0, 5, 0.1, FALSE, &segment, &parameter));
    EXPECT_EQ(segment, 0);
    // (4, 4) lies between the holes, which end at 3 and begin at 5, and is far from any edge for a
    // tolerance of 0.1. The hit comes from the area, so there is no segment to report and -1 is
    // given.
    EXPECT_TRUE(r->HitTest(4, 4, 0.1, FALSE, &segment, &parameter)) << "inside the filled area";
    EXPECT_EQ(segment, -1);
    EXPECT_FALSE(r->HitTest(6, 6, 0.1, FALSE)) << "inside a hole";
    EXPECT_FALSE(r->HitTest(20, 20, 0.1, FALSE));
}

// ---- picking and selection ----

class PickingTest : public CadTest
{
protected:
    // Adds a horizontal line from x = 0 to x = 10 to the container. The drawn flag is set by hand
    // because there is no drawing pass here, and some of the pick functions pass over entities
    // without it.
    CCadObject* Line(double y, bool drawn = true)
    {
        CCadObject* o = c.AddNew();
        o->type = CAD_OBJ_LINE;
        o->SetLineSegment(0, y, 10, y);
        if (drawn)
            o->flags |= CADOBJ_DRAWN;
        return o;
    }
    CGVKCurves c;
};

TEST_F(PickingTest, LimitGripsDropsGripsAboveTheLimitOnly)
{
    // One run exactly at the limit and one just above it. With 11 selected entities all grips go,
    // not merely the surplus one, while every entity stays selected.
    for (int n : {10, 11})
    {
        CGVKCurves box;
        for (int i = 0; i < n; ++i)
        {
            CCadObject* o = box.AddNew();
            o->type = CAD_OBJ_LINE;
            o->SetLineSegment(0, i, 1, i);
            o->Select(TRUE, 1);
        }
        box.LimitGrips(10);
        int grips = 0;
        for (CCadObject* o : box)
        {
            EXPECT_TRUE(o->IsSelected());
            grips += o->ShowsGrips() ? 1 : 0;
        }
        EXPECT_EQ(grips, n == 10 ? 10 : 0) << n;
    }
}

TEST_F(PickingTest, SelectAllSkipsLayersThatCannotBeSelected)
{
    const int locked = c.GetLayers()->Add(CCadLayer("locked"), FALSE);
    ASSERT_GT(locked, 0);
    c.GetLayers()->GetAt(locked)->select = FALSE;
    CCadObject* a = Line(0);
    CCadObject* b = Line(1);
    b->layer = static_cast<short>(locked);
    // The returned 2 is not the number of entities selected: b is skipped because of its layer and
    // remains unselected.
    EXPECT_EQ(c.SelectAll(TRUE, 1), 2);
    EXPECT_TRUE(a->IsSelected());
    EXPECT_FALSE(b->IsSelected());
    // Selecting the entity directly does not ask the layer switch, which gives the deselection
    // below something to clear on the locked layer.
    b->Select(TRUE, 1);
    c.SelectAll(FALSE, 1);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_FALSE(b->IsSelected()) << "deselecting reaches every layer";
}

TEST_F(PickingTest, FindOnlyPickedWantsExactlyOneEntity)
{
    CCadObject* first = Line(0);
    first->id = 1;
    EXPECT_EQ(c.FindOnlyPicked(5, 0, 0.1), nullptr) << "id 1 is never the only pick";
    // Both lines lie at y = 2, so a pick there is ambiguous and gives null instead of one of the
    // two.
    CCadObject* second = Line(2);
    CCadObject* third = Line(2);
    EXPECT_EQ(c.FindOnlyPicked(5, 2, 0.1), nullptr) << "two overlapping lines";
    CCadObject* fourth = Line(5);
    EXPECT_EQ(c.FindOnlyPicked(5, 5, 0.1), fourth);
    // Erasing one of the overlapping lines leaves the other as the only candidate.
    third->erased = 1;
    EXPECT_EQ(c.FindOnlyPicked(5, 2, 0.1), second);
    // The complement is computed as int, hence the cast back to BYTE. Clearing the flag takes the
    // last candidate away.
    second->flags &= static_cast<BYTE>(~CADOBJ_DRAWN);
    EXPECT_EQ(c.FindOnlyPicked(5, 2, 0.1), nullptr) << "not drawn in the last pass";
}

TEST_F(PickingTest, HitTestFindsUndrawnEntitiesAndCollectPickedDoesNot)
{
    // Both lines cover the same place and differ only in the drawn flag, with the undrawn one
    // added first.
    CCadObject* undrawn = Line(0, false);
    CCadObject* drawn = Line(0);
    EXPECT_EQ(c.HitTest(5, 0, 0.1, FALSE), undrawn);
    CDWordArray ids, segments, types;
    CVertexList params;
    // The arrays run in parallel, one element per picked entity. The parameter is the fraction
    // along the segment: x = 5 on a line from 0 to 10 gives 0.5.
    EXPECT_EQ(c.CollectPicked(5, 0, 0.1, &ids, &segments, &params, &types, FALSE), 1);
    EXPECT_EQ(ids[0], static_cast<DWORD>(drawn->id));
    EXPECT_EQ(types[0], static_cast<DWORD>(CAD_OBJ_LINE));
    EXPECT_EQ(segments.GetSize(), 1);
    EXPECT_NEAR(params[0]->x, 0.5, 1e-6);
    // The arrays for segments, parameters and types may be left out as null. The last argument
    // restricts the search to selected entities.
    EXPECT_EQ(c.CollectPicked(5, 0, 0.1, &ids, nullptr, nullptr, nullptr, TRUE), 0) << "none selected";
    EXPECT_EQ(c.HitTest(5, 0, 0.1, TRUE), nullptr);
    c.typeMask = 0x20; // polylines only
    EXPECT_EQ(c.HitTest(5, 0, 0.1, FALSE), nullptr);
}

TEST_F(PickingTest, WindowWantsWholeExtentsCrossingTakesCuts)
{
    CCadObject* inside = Line(1);
    inside->SetLineSegment(2, 1, 4, 1);
    // This line runs from x = 0 to x = 10 through the rectangle's 1 to 5. Neither end lies inside,
    // so the crossing mode has to notice the cut itself and not just look for enclosed points.
    CCadObject* cut = Line(2);
    CRectD rect;
    rect.SetRect(1, 0, 5, 3);
    c.SelectInRect(rect, TRUE, FALSE, 1);
    EXPECT_TRUE(inside->IsSelected());
    EXPECT_FALSE(cut->IsSelected());
    c.SelectAll(FALSE, 1);
    c.SelectInRect(rect, FALSE, FALSE, 1);
    EXPECT_TRUE(inside->IsSelected());
    EXPECT_TRUE(cut->IsSelected());
    // With the third argument TRUE the selection is flipped, so the line selected by the previous
    // call is switched off.
    c.SelectInRect(rect, FALSE, TRUE, 1);
    EXPECT_FALSE(inside->IsSelected()) << "toggled";
}

TEST_F(PickingTest, SelectLayerInvertAndModes)
{
    CCadObject* a = Line(0);
    CCadObject* b = Line(1);
    b->layer = 0;
    // Mode 0 selects without grips. SetSelectionMode then has to bring up the grips of what is
    // already selected, not only affect later selections.
    c.SelectLayer(0, TRUE, 0);
    EXPECT_TRUE(a->IsSelected());
    EXPECT_FALSE(a->ShowsGrips());
    c.SetSelectionMode(1);
    EXPECT_TRUE(a->ShowsGrips());
    c.InvertSelection();
    EXPECT_FALSE(a->IsSelected());
    EXPECT_FALSE(b->IsSelected());
    c.InvertSelection();
    EXPECT_TRUE(b->IsSelected());
}

TEST_F(PickingTest, BridgesSelectOnPickableLayersAndInsideTheRectangle)
{
    CCadObject* a = Line(0);
    VERTEX at;
    at.x = 2;
    at.y = 0;
    a->GetCamAttributes(TRUE)->Bridges.AddBridge(at, 1, -1, 0);
    at.x = 8;
    // The second call returns the attributes made by the first and does not replace them, so both
    // bridges are kept.
    a->GetCamAttributes(TRUE)->Bridges.AddBridge(at, 1, -1, 0);
    CRectD rect;
    rect.SetRect(1, -1, 3, 1);
    // The rectangle spans x from 1 to 3 and holds the anchor at 2 but not the one at 8. The line
    // itself need not be selected for this.
    c.SelectBridgesInRect(rect, FALSE);
    EXPECT_EQ(a->cam->Bridges.CountSelected(), 1);
    c.SelectBridges(TRUE);
    EXPECT_EQ(a->cam->Bridges.CountSelected(), 2);
    c.SelectAll(FALSE, 1);
    EXPECT_EQ(a->cam->Bridges.CountSelected(), 0) << "deselecting all clears the bridges";
}

TEST_F(PickingTest, PruneRecordsDropsSelectedAndMissingEntities)
{
    CCadObject* a = Line(0);
    CCadObject* b = Line(1);
    b->Select(TRUE, 1);
    // The records are bare ids because pruning looks at the id at the start of each record. b is
    // dropped for being selected and 77 for matching no entity.
    std::vector<std::int32_t> storage = {a->id, b->id, b->id, 77, a->id};
    CPtrArray records;
    // The array points into the vector's own elements, so the vector must not grow or go away
    // while the records are in use.
    for (auto& id : storage)
        records.Add(&id);
    int released = 0;
    // The callback only counts, as these records are not heap objects. It runs once for each
    // dropped record: twice for b and once for 77.
    c.PruneRecordsByObject(&records, [&](void*) { ++released; });
    ASSERT_EQ(records.GetSize(), 2);
    EXPECT_EQ(*static_cast<std::int32_t*>(records[0]), a->id);
    EXPECT_EQ(*static_cast<std::int32_t*>(records[1]), a->id);
    EXPECT_EQ(released, 3);
}

TEST_F(PickingTest, PruneSelectedVerticesFreesTheDroppedRecords)
{
    CCadObject* a = Line(0);
    CCadObject* b = Line(1);
    b->Select(TRUE, 1);
    CSelectedVertexArray selection;
    // Three ids with two vertices each make six records, of which only the two of a remain, still
    // in the order of insertion.
    for (int id : {a->id, b->id, 77})
        for (int vertex = 0; vertex < 2; ++vertex)
            selection.Insert(id, vertex, VERTEX());
    // No callback is passed for this array type; the dropped records are released by the pruning
    // itself.
    c.PruneRecordsByObject(&selection);
    ASSERT_EQ(selection.GetSize(), 2);
    EXPECT_EQ(selection.GetRecord(0)->entityId, a->id);
    EXPECT_EQ(selection.GetRecord(1)->vertexIndex, 1);
}
} // namespace
