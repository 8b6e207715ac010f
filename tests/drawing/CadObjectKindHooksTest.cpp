// What later kinds answer through the data hooks: a region's inner contours and a kind's
// own length, with a stand-in region record; and the remaining small services.
#include "CadTestSupport.h"

#include "geokernel/GeoCurve.h"
#include "geokernel/GeoMemory.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr double kPi = std::numbers::pi;

// Inner contours as a region keeps them, owned by the record.
class HoleData : public CCadObjectData
{
public:
    HoleData() = default;
    // The contours are copied one at a time through GeoCurveCopy, so a clone and its source hold
    // separate curves. RegionWithAHoleCountsTheHole relies on this when it compares the contour
    // pointers after CCadObject::Copy.
    HoleData(const HoleData& src) : CCadObjectData(src)
    {
        for (const auto& h : src.holes)
            holes.emplace_back(GeoCurveCopy(h.get()));
    }
    std::unique_ptr<CCadObjectData> Clone() const override { return std::make_unique<HoleData>(*this); }
    int GetInnerContourCount() const override { return static_cast<int>(holes.size()); }
    // The index must lie in 0 to GetInnerContourCount() - 1. The record keeps ownership of the
    // returned curve, so a caller must not free it.
    GeoCurve* GetInnerContour(int i) const override { return holes[static_cast<size_t>(i)].get(); }
    // Takes ownership of c and frees the curve held in that slot before, so a pointer fetched
    // earlier with GetInnerContour(i) is stale after this call.
    void ReplaceInnerContour(int i, GeoCurve* c) override { holes[static_cast<size_t>(i)].reset(c); }

    std::vector<GeoCurvePtr> holes;
};

// Builds a closed outline of five points, the first repeated at the end. DetachCurve takes the
// curve out of the temporary entity before that is destroyed, and the caller then owns it.
GeoCurve* Square(double x0, double y0, double x1, double y1)
{
    CCadObject e;
    MakePolyline(&e, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
    return e.DetachCurve();
}

// Turns e into a region with one square hole running from h0 to h1 on both axes. It clears e
// first, so a test may call it again on the same entity, as the crossing test does with b.
void MakeRegion(CCadObject* e, double x0, double y0, double x1, double y1, double h0, double h1)
{
    e->Clear(FALSE, FALSE);
    e->curve.reset(Square(x0, y0, x1, y1));
    e->type = CAD_OBJ_REGION;
    auto d = std::make_unique<HoleData>();
    d->holes.emplace_back(Square(h0, h0, h1, h1));
    e->data = std::move(d);
}

TEST_F(CadTest, RegionWithAHoleCountsTheHole)
{
    CCadObject r;
    MakeRegion(&r, 0, 0, 10, 10, 4, 6);
    // 10 x 10 for the outline less 2 x 2 for the hole gives 96.
    EXPECT_NEAR(r.GetArea(), 96, 1e-9);
    EXPECT_TRUE(r.ContainsPoint(2, 2));
    // (5, 5) is inside the outline but also inside the hole 4..6, so it does not count as part of
    // the region.
    EXPECT_FALSE(r.ContainsPoint(5, 5));
    EXPECT_FALSE(r.ContainsPoint(20, 20));

    CCadObject line;
    // At y = 5 the line passes both sides of the region, crossing the outline at x = 0 and 10 and
    // the hole at x = 4 and 6.
    line.SetLine(VERTEX{-1, 5}, VERTEX{11, 5}, CAD_OBJ_LINE);
    CVertexList hits;
    r.Intersect(&line, &hits, FALSE);
    EXPECT_EQ(hits.GetSize(), 4); // outline twice, hole twice

    CVertexList vertices;
    ASSERT_TRUE(r.GetVertexList(&vertices));
    // The outline fills indexes 0 to 4 with its closing point repeated; the hole starts at 5 and
    // takes the remaining four, 5 to 8.
    ASSERT_EQ(vertices.GetSize(), 9);
    EXPECT_EQ(vertices[5]->flag, 0); // the hole starts a new piece
    EXPECT_EQ(vertices[6]->flag, 1);

    // The copy owns copies of the contours.
    CCadObject copy;
    copy.Copy(r);
    EXPECT_NE(copy.data->GetInnerContour(0), r.data->GetInnerContour(0));
    EXPECT_NEAR(copy.GetArea(), 96, 1e-9);
}

TEST_F(CadTest, CrossingRegionsMeetOutlinesAndHolesButNotHoleWithHole)
{
    CCadObject a, b;
    MakeRegion(&a, 0, 0, 10, 10, 3, 7);
    MakeRegion(&b, 5, 5, 15, 15, 8, 12);
    CVertexList hits;
    a.Intersect(&b, &hits, FALSE);
    // outline-outline 2, a's hole with b's outline 2, a's outline with b's hole 2; the two
    // holes (3..7 and 8..12) would not meet anyway, so shift b's hole over a's.
    EXPECT_EQ(hits.GetSize(), 6);
    // If holes were tested against each other, (7, 6) and (6, 7) would be added and the total
    // would be 8, so this case can tell the two behaviours apart.
    MakeRegion(&b, 5, 5, 15, 15, 6, 12);
    CVertexList again;
    a.Intersect(&b, &again, FALSE);
    // b's hole 6..12 now crosses a's hole 3..7 too, which must not count: outline-outline 2,
    // a's hole with b's outline 2, a's outline with b's hole 2.
    EXPECT_EQ(again.GetSize(), 6);
}

TEST_F(CadTest, RegionCleanUpReachesTheInnerContours)
{
    CCadObject r;
    MakeRegion(&r, 0, 0, 10, 10, 4, 6);
    // A borrowed pointer into the region's record. It is read again after SimplifyRegion, so the
    // clean-up has to work within this record and not exchange it for another.
    auto* d = static_cast<HoleData*>(r.data.get());
    // Seven points, of which (5, 4) and (6, 5) lie in the middle of straight sides. Dropping these
    // two leaves the four corners and the closing point, the 5 expected below.
    d->holes[0].reset(
        []
        {
            CCadObject e;
            MakePolyline(&e, {{4, 4}, {5, 4}, {6, 4}, {6, 5}, {6, 6}, {4, 6}, {4, 4}});
            return e.DetachCurve();
        }());
    EXPECT_TRUE(r.SimplifyRegion(0.01));
    EXPECT_EQ(GeoPolylineGetCount(d->holes[0].get()), 5);
    CCadObject poly;
    MakePolyline(&poly, {{0, 0}, {1, 0}, {1, 1}, {0, 0}});
    // The three clean-up calls answer FALSE for an entity that is a plain polyline, even a closed
    // one.
    EXPECT_FALSE(poly.SimplifyRegion(0.01));
    EXPECT_FALSE(poly.RemoveRegionSpikes(0.01));
    EXPECT_FALSE(poly.FlattenRegionArcs(0.01));
}

// A record that supplies a fixed length, to show that GetLength asks the data of a kind that has
// no curve to measure.
class KindLength : public CCadObjectData
{
public:
    // The class holds no state, so a fresh object is a full copy.
    std::unique_ptr<CCadObjectData> Clone() const override { return std::make_unique<KindLength>(); }
    bool GetKindLength(double* length) const override
    {
        *length = 42;
        return true;
    }
};

TEST_F(CadTest, LengthByKind)
{
    CCadObject text;
    text.type = CAD_OBJ_TEXT;
    // Without a record to ask, a text has length 0; the same entity gives 42 once the record is
    // attached.
    EXPECT_DOUBLE_EQ(text.GetLength(), 0);
    text.data = std::make_unique<KindLength>();
    EXPECT_DOUBLE_EQ(text.GetLength(), 42);
    CCadObject point;
    point.SetLine(VERTEX{1, 1}, VERTEX{1, 1}, CAD_OBJ_LINE);
    EXPECT_DOUBLE_EQ(point.GetLength(), 0);
    CCadObject frame;
    MakePolyline(&frame, {{0, 0}, {4, 0}, {4, 3}});
    frame.type = CAD_OBJ_TOLERANCE_FRAME;
    // The path measures 4 + 3 = 7, so an answer of 3 shows that a tolerance frame is not measured
    // by its whole path.
    EXPECT_DOUBLE_EQ(frame.GetLength(), 3);
    CCadObject unknown;
    MakePolyline(&unknown, {{0, 0}, {4, 0}});
    // 40 is beyond the last kind in the table, 28, so the length is 0 although the curve itself is
    // 4 long.
    unknown.type = 40;
    EXPECT_DOUBLE_EQ(unknown.GetLength(), 0);
}

TEST_F(CadTest, DivideIntoPointsOfALineAndACircle)
{
    std::vector<std::unique_ptr<CCadObject>> made;
    // The callback keeps ownership in made and returns a raw pointer. Growing the vector moves the
    // unique_ptrs but not the entities, so pointers returned earlier stay valid.
    auto addNew = [&]
    {
        made.push_back(std::make_unique<CCadObject>());
        return made.back().get();
    };
    CCadPointStyle style;
    CCadObject line;
    line.SetLine(VERTEX{0, 0}, VERTEX{100, 0}, CAD_OBJ_LINE);
    // An open curve cut into 4 parts gets points at the inner cuts, here x = 25, 50 and 75. The
    // closed circle below gets 4, as its start is a cut too.
    EXPECT_EQ(line.DivideIntoPoints(addNew, 4, style), 3);
    ASSERT_EQ(made.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        GeoPoint c;
        ASSERT_TRUE(GeoArcGetCentre(made[static_cast<size_t>(i)]->curve.get(), &c));
        EXPECT_NEAR(c.x, 25.0 * (i + 1), 1e-9);
        EXPECT_EQ(made[static_cast<size_t>(i)]->type, CAD_OBJ_POINT);
    }
    made.clear();
    CCadObject circle;
    circle.SetCircle({0, 0}, 10);
    EXPECT_EQ(circle.DivideIntoPoints(addNew, 4, style), 4);
    ASSERT_EQ(made.size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        GeoPoint c;
        ASSERT_TRUE(GeoArcGetCentre(made[static_cast<size_t>(i)]->curve.get(), &c));
        // The first point is a quarter turn on, at (0, 10), and the last is back at the start,
        // (10, 0). The rotation expected there is 2 pi, not 0.
        const double a = (i + 1) * kPi / 2;
        EXPECT_NEAR(c.x, 10 * std::cos(a), 1e-9);
        EXPECT_NEAR(c.y, 10 * std::sin(a), 1e-9);
        EXPECT_NEAR(made[static_cast<size_t>(i)]->GetPointData()->rotation, a, 1e-12); // aligned
    }
    made.clear();
    CCadObject open;
    MakePolyline(&open, {{0, 0}, {10, 0}, {10, 10}});
    EXPECT_EQ(open.DivideIntoPoints(addNew, 4, style), 3);
    CCadObject text;
    text.type = CAD_OBJ_TEXT;
    EXPECT_EQ(text.DivideIntoPoints(addNew, 4, style), 0);
}

TEST_F(CadTest, CentresAndLineBuilders)
{
    GeoPoint c;
    CCadObject arc;
    arc.SetArcFromPoints({3, 1}, {1, 1}, {1, 3});
    ASSERT_TRUE(arc.GetCentre(0, &c));
    EXPECT_NEAR(c.x, 1, 1e-9);
    CCadObject ellipse;
    ellipse.SetEllipse({4, 5}, 3, 2, 0.5);
    ASSERT_TRUE(ellipse.GetCentre(0, &c));
    EXPECT_NEAR(c.x, 4, 1e-9);
    EXPECT_NEAR(c.y, 5, 1e-9);
    CCadObject line;
    line.SetLine(VERTEX{0, 0}, VERTEX{1, 0}, CAD_OBJ_LINE);
    EXPECT_FALSE(line.GetCentre(0, &c));

    CCadObject e;
    e.SetExtendedLine({0, 0}, {3, 4}, 1);
    GeoPoint a, b;
    ASSERT_TRUE(e.GetEndPoint(0, &a));
    ASSERT_TRUE(e.GetEndPoint(1, &b));
    // The unit direction towards (3, 4) is (0.6, 0.8). End 0 lies 17 forwards, at x = 10.2, and
    // end 1 lies 17 backwards, at y = -13.6.
    EXPECT_NEAR(a.x, 17 * 0.6, 1e-9); // e = 3 + 4 + 10
    EXPECT_NEAR(b.y, -17 * 0.8, 1e-9);
    // The 2 is measured from the centre to an end, so end 0 lies at x = 1 + 2 = 3 and the whole
    // line is 4 long.
    e.SetCentredLine({1, 1}, 0, 2);
    ASSERT_TRUE(e.GetEndPoint(0, &a));
    EXPECT_NEAR(a.x, 3, 1e-12);
    e.SetLineAtAngle({1, 1}, kPi / 2, 2);
    ASSERT_TRUE(e.GetEndPoint(1, &b));
    EXPECT_NEAR(b.y, 3, 1e-12);
    // A quarter of a disc of radius 2 has the area pi * 4 / 4 = pi.
    e.SetSector({0, 0}, 2, 0, kPi / 2);
    EXPECT_TRUE(e.IsClosed());
    EXPECT_NEAR(e.GetArea(), kPi, 1e-6);
}

TEST_F(CadTest, SimpleClosedCurvesAndExtendedCopies)
{
    CCadObject square, bow;
    MakePolyline(&square, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    // The two diagonals cross once, at (5, 5).
    MakePolyline(&bow, {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}});
    EXPECT_TRUE(square.IsSimpleClosedCurve());
    EXPECT_TRUE(bow.IsSimpleClosedCurve()); // one crossing is allowed
    CCadObject open;
    MakePolyline(&open, {{0, 0}, {10, 0}});
    EXPECT_FALSE(open.IsSimpleClosedCurve());

    CCadObject ext;
    // Each end gains a new vertex 5 further out, and the old end points stay as inner vertices.
    ASSERT_TRUE(ext.SetExtendedCopy(&open, 5));
    ExpectVertices(ext, {{-5, 0}, {0, 0}, {10, 0}, {15, 0}});
    ASSERT_TRUE(ext.SetExtendedCopy(&open, -1)); // ten times its own length
    ExpectVertices(ext, {{-100, 0}, {0, 0}, {10, 0}, {110, 0}});
    CCadObject circle;
    // A circle is closed and has no ends to extend.
    circle.SetCircle({0, 0}, 1);
    EXPECT_FALSE(ext.SetExtendedCopy(&circle, 5));
}

TEST_F(CadTest, SoftenTangentArcsFlattensArcsMeetingStraightNeighbours)
{
    CCadObject e;
    e.SetRoundedRectangle(VERTEX{0, 0}, 20, 10, 3);
    // d points into the curve and is read again after SoftenTangentArcs, so the bulges must be
    // changed in that same data for the comparison to mean anything.
    const auto* d = static_cast<const GeoPolylineData*>(e.curve->data);
    const double before = d->vertices[1].bulge;
    EXPECT_TRUE(CCadObject::IsSmoothAtVertex(e.curve.get(), 1, 0.01));
    EXPECT_TRUE(e.SoftenTangentArcs(0.01));
    EXPECT_LT(std::fabs(d->vertices[1].bulge), std::fabs(before));
    // The bulge may shrink by at most one percent; the 1e-15 absorbs rounding at that limit.
    EXPECT_GE(std::fabs(d->vertices[1].bulge), 0.99 * std::fabs(before) - 1e-15);
    CCadObject square;
    MakePolyline(&square, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    EXPECT_FALSE(CCadObject::IsSmoothAtVertex(square.curve.get(), 1, 0.01));
    EXPECT_FALSE(square.SoftenTangentArcs(0.01));
}
} // namespace
