// The flat development of the sheeting strips: the division of an edge from the axis, the
// placing of each triangle, the strip between two formers and the flat start line.
#include "StripFixture.h"

#include <cmath>
#include <functional>
#include <vector>

namespace
{
using EdgeBuilder = std::function<void(CCadObject*)>;

// The builders return closures that hold their numbers by value, so a case table can describe an
// edge first and each test pass can fill a fresh CCadObject from it later.
EdgeBuilder Line(double x1, double y1, double x2, double y2)
{
    return [=](CCadObject* e) { e->SetLine(MakeVertex(x1, y1), MakeVertex(x2, y2), CAD_OBJ_LINE); };
}

EdgeBuilder Point(double x, double y)
{
    return [=](CCadObject* e)
    {
        CCadPointParams p;
        p.x = x;
        p.y = y;
        p.size = 5.0;
        e->SetPointObject(p);
    };
}

EdgeBuilder Poly(std::vector<GeoPoint> points)
{
    return [=](CCadObject* e) { MakePolyline(e, points); };
}

// Leaves the object as constructed, which stands for an edge with no geometry.
EdgeBuilder Nothing()
{
    return [](CCadObject*) {};
}

// The polyline scaled about the origin.
std::vector<GeoPoint> Scaled(const std::vector<GeoPoint>& points, double k)
{
    std::vector<GeoPoint> out;
    for (const GeoPoint& p : points)
        out.push_back({p.x * k, p.y * k});
    return out;
}

// Length in space between points of two parallel planes depth apart, with x and y measured in the
// planes. The sign of depth does not matter, as it is squared.
double Distance3D(const VERTEX& a, const VERTEX& b, double depth)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + depth * depth);
}
} // namespace

TEST_F(StripTest, DivideFromAxisStartsOnTheAxisWhicheverWayTheEdgeRuns)
{
    struct Case
    {
        const char* name;
        EdgeBuilder edge;
        double y0, x1, y1;
        GeoPoint middle; // half way along the edge's right part
    };
    // The middle is measured along the edge from x = 0. For the polyline the right part runs 40
    // across and 60 down, 100 in all, so half way is 50: the 40 across and then 10 down, at (40,
    // 40).
    const Case cases[] = {
        {"left to right", Line(-40, 50, 40, 50), 50, 40, 50, {20, 50}},
        {"right to left", Line(40, 50, -40, 50), 50, 40, 50, {20, 50}},
        {"polyline right to left", Poly({{40, -10}, {40, 50}, {-40, 50}, {-40, -10}}), 50, 40, -10, {40, 40}},
        {"lower edge off centre", Line(-10, -30, 30, -30), -30, 30, -30, {15, -30}},
        {"starting on the axis", Line(0, 50, 40, 50), 50, 40, 50, {20, 50}},
        {"ending on the axis", Poly({{40, 50}, {20, 50}, {0, 50}}), 50, 40, 50, {20, 50}},
    };
    COrdinata f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCadObject edge;
        c.edge(&edge);
        CVertexList out;
        // This vertex must survive: the division appends to the list, so the five points take
        // indices 1 to 5 and index 3 is the middle one.
        out.AddVertex(99, 99, 1);
        ASSERT_EQ(f.DivideFromAxis(&out, &edge, 5), 1);
        ASSERT_EQ(out.GetSize(), 6);
        EXPECT_NEAR(out[1]->x, 0, 1e-9);
        EXPECT_NEAR(out[1]->y, c.y0, 1e-9);
        EXPECT_NEAR(out[5]->x, c.x1, 1e-9);
        EXPECT_NEAR(out[5]->y, c.y1, 1e-9);
        EXPECT_NEAR(out[3]->x, c.middle.x, 1e-9);
        EXPECT_NEAR(out[3]->y, c.middle.y, 1e-9);
    }
}

// A point need not lie on the axis to be accepted; it is repeated count times where it is. A line
// from x = 10 to 40 never meets x = 0, so there is no start for the division and the list stays
// empty.
TEST_F(StripTest, DivideFromAxisOfAPointRepeatsItAndOfAnEdgeBesideTheAxisFails)
{
    COrdinata f;
    CCadObject point;
    Point(30, 10)(&point);
    CVertexList out;
    ASSERT_EQ(f.DivideFromAxis(&out, &point, 4), 1);
    ASSERT_EQ(out.GetSize(), 4);
    for (const VERTEX* v : out)
    {
        EXPECT_NEAR(v->x, 30, 1e-9);
        EXPECT_NEAR(v->y, 10, 1e-9);
    }
    CCadObject beside;
    beside.SetLine(MakeVertex(10, 50), MakeVertex(40, 50), CAD_OBJ_LINE);
    CVertexList none;
    EXPECT_EQ(f.DivideFromAxis(&none, &beside, 4), 0);
    EXPECT_EQ(none.GetSize(), 0);
}

TEST_F(StripTest, DivideFromAxisOfAnEllipticalTopBeginsAtItsCrown)
{
    COrdinata f;
    SetElliptical(&f, project, 40, -50, 50, 10);
    ASSERT_TRUE(f.CreateShape(project));
    CVertexList out;
    ASSERT_EQ(f.DivideFromAxis(&out, &f.OutlinePart[0], 11), 1);
    ASSERT_EQ(out.GetSize(), 11);
    EXPECT_NEAR(out[0]->x, 0, 1e-6);
    EXPECT_NEAR(out[0]->y, 50, 1e-6);
    EXPECT_NEAR(out[10]->x, 40, 1e-6);
    EXPECT_NEAR(out[10]->y, 10, 1e-6);
    // Strictly growing x shows that the points run one way from the crown to the side, without a
    // repeated point or a step back.
    for (int i = 1; i < 11; ++i)
        EXPECT_GT(out[i]->x, out[i - 1]->x) << i;
}

// The old position of p is the centre of one circle and q that of the other. Both radii are 5
// here: a to next is 5 long in the plane, and next to b is 4 in the plane and 3 in depth. With q
// at (6, 0) the circles meet at (3, 4) and (3, -4), and the first is left of the way from p to q.
// A negative depth swaps the side, as the two cases with q at (0, -6) show.
TEST_F(StripTest, PlaceTriangleVertexTakesTheSolutionLeftOfTheStartLine)
{
    // Circles of radius 5 about points 6 apart meet 4 to either side of the middle.
    const VERTEX a = V(0, 0), next = V(5, 0), b = V(5, 4);
    struct Case
    {
        const char* name;
        VERTEX q;
        double depth;
        double x, y;
    };
    const Case cases[] = {
        {"along +x", V(6, 0), 3, 3, 4},
        {"up", V(0, 6), 3, -4, 3},
        {"up, reversed depth", V(0, -6), -3, -4, -3},
        {"down", V(0, -6), 3, 4, -3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The call overwrites p with the new vertex, so each case needs its own start at the
        // origin.
        VERTEX p = V(0, 0);
        ASSERT_EQ(COrdinata::PlaceTriangleVertex(&p, c.q, &a, &b, &next, c.depth), 1);
        EXPECT_NEAR(p.x, c.x, 1e-6);
        EXPECT_NEAR(p.y, c.y, 1e-6);
    }
    // Circles too far apart: nothing moves.
    VERTEX p = V(1, 2);
    // The centres are 39 apart and the radii add up to 10, so there is no intersection; the result
    // is 0 and p keeps its place.
    EXPECT_EQ(COrdinata::PlaceTriangleVertex(&p, V(40, 2), &a, &b, &next, 3), 0);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);
}

TEST_F(StripTest, BoxUpperStripDevelopsToAStraightLine)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    COrdinata* f = p->Formers.GetAt(1);
    COrdinata* n = p->Formers.GetAt(2);
    ASSERT_NEAR(f->PosMM, 100, 1e-9);
    ASSERT_NEAR(n->PosMM, 500, 1e-9);
    CVertexList out1, out2;
    ASSERT_EQ(f->DevelopStrip(&out1, &out2, &f->OutlinePart[0], &n->OutlinePart[0], n->PosMM - f->PosMM,
                              n->YUpperMM - f->YUpperMM, 5),
              1);
    // Each edge comes back in its own coordinates, starting at (0, 0), so the 400 between the
    // formers does not show up in the second list. The half width of 40 is cut into four steps of
    // 10, and equal formers keep both edges straight.
    for (const CVertexList* out : {&out1, &out2})
    {
        ASSERT_EQ(out->GetSize(), 5);
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_NEAR((*out)[i]->x, 0, 1e-6) << i;
            EXPECT_NEAR((*out)[i]->y, 10.0 * i, 1e-6) << i;
        }
    }
}

TEST_F(StripTest, TaperedStripKeepsTheLengthsOfEveryTriangle)
{
    // The box from its first former (40 x 50) to its second (80 x 100), 50 apart.
    auto p = LoadBox();
    ASSERT_TRUE(p);
    COrdinata* f = p->Formers.GetAt(0);
    COrdinata* n = p->Formers.GetAt(1);
    const double dx = n->PosMM - f->PosMM, dy = n->YUpperMM - f->YUpperMM;
    ASSERT_NEAR(dx, 50, 1e-9);
    ASSERT_NEAR(dy, 25, 1e-9);
    const int count = 7;
    CVertexList out1, out2, a, b;
    ASSERT_EQ(f->DevelopStrip(&out1, &out2, &f->OutlinePart[0], &n->OutlinePart[0], dx, dy, count), 1);
    // Dividing both outlines again with the same count gives the points in space that the flat
    // vertices stand for, index by index.
    ASSERT_EQ(f->DivideFromAxis(&a, &f->OutlinePart[0], count), 1);
    ASSERT_EQ(f->DivideFromAxis(&b, &n->OutlinePart[0], count), 1);
    ASSERT_EQ(out1.GetSize(), count);
    ASSERT_EQ(out2.GetSize(), count);
    // The second edge placed against the first: its start is l along x.
    const double l = std::hypot(dx, dy);
    // The offset l is the sloping length between the two starts, hypot(50, 25) or about 55.9.
    // Without it the two flat edges would lie on top of each other and the diagonals could not be
    // measured.
    auto placed = [&](int i) { return V(out2[i]->x + l, out2[i]->y); };
    for (int i = 0; i + 1 < count; ++i)
    {
        SCOPED_TRACE(i);
        // For each pair of steps, both edge pieces and both diagonals must be as long flat as in
        // space. The diagonals join points of different formers, so they take in the depth dx; the
        // edge pieces lie within one former. The growing y then rules out a fold, which lengths
        // alone would not reveal.
        EXPECT_NEAR(Distance(*out1[i + 1], *out1[i]), Distance(*a[i + 1], *a[i]), 1e-6);
        EXPECT_NEAR(Distance(placed(i + 1), placed(i)), Distance(*b[i + 1], *b[i]), 1e-6);
        EXPECT_NEAR(Distance(*out1[i + 1], placed(i)), Distance3D(*a[i + 1], *b[i], dx), 1e-6);
        EXPECT_NEAR(Distance(placed(i + 1), *out1[i]), Distance3D(*b[i + 1], *a[i], dx), 1e-6);
        EXPECT_GT(out1[i + 1]->y, out1[i]->y);
        EXPECT_GT(out2[i + 1]->y, out2[i]->y);
    }
}

// A fold is reported as 1 with both lists empty, unlike a failure, which gives 0, so a caller must
// look at the list size as well as the result. The vertex put in beforehand is gone too.
TEST_F(StripTest, StripThatFoldsOverItsStartLineGivesUpWithEmptyEdges)
{
    // Edges that wrap more than half way round, shrinking fast: the development turns
    // past the start line.
    const std::vector<GeoPoint> wrap = {{-30, 50}, {50, 50}, {50, -50}, {-20, -50}};
    CCadObject e1, e2;
    MakePolyline(&e1, wrap);
    MakePolyline(&e2, Scaled(wrap, 0.2));
    COrdinata f;
    CVertexList out1, out2;
    out1.AddVertex(1, 1, 1);
    // The factor 0.2 takes the top from 50 down to 10, which is the dy of -40 passed here.
    EXPECT_EQ(f.DevelopStrip(&out1, &out2, &e1, &e2, 1.0, -40.0, 25), 1);
    EXPECT_EQ(out1.GetSize(), 0);
    EXPECT_EQ(out2.GetSize(), 0);
}

TEST_F(StripTest, StripsThatCannotBeDevelopedGiveNothing)
{
    struct Case
    {
        const char* name;
        EdgeBuilder edge1, edge2;
        int count;
        // Tells whether the lists are already cleared when the call fails: a bad count or a failed
        // division empties them, while an edge without geometry leaves them as they were.
        bool touched;
    };
    const Case cases[] = {
        {"count 2", Line(-40, 50, 40, 50), Line(-40, 50, 40, 50), 2, true},
        {"count 0", Line(-40, 50, 40, 50), Line(-40, 50, 40, 50), 0, true},
        {"first edge empty", Nothing(), Line(-40, 50, 40, 50), 5, false},
        {"second edge empty", Line(-40, 50, 40, 50), Nothing(), 5, false},
        {"point beside an undivided edge", Point(0, 50), Line(10, 50, 40, 50), 5, true},
        {"edge beside the axis", Line(10, 50, 40, 50), Line(-40, 50, 40, 50), 5, true},
        // A first triangle that cannot be placed is a failure, not a fold.
        {"former shrunk to a point", Point(0, 50), Point(0, 50), 5, true},
    };
    COrdinata f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCadObject e1, e2;
        c.edge1(&e1);
        c.edge2(&e2);
        CVertexList out1, out2;
        // One vertex in each list beforehand makes the two outcomes differ: size 0 means cleared,
        // size 1 means left alone.
        out1.AddVertex(7, 7, 1);
        out2.AddVertex(7, 7, 1);
        EXPECT_EQ(f.DevelopStrip(&out1, &out2, &e1, &e2, 100, 0, c.count), 0);
        EXPECT_EQ(out1.GetSize(), c.touched ? 0 : 1);
        EXPECT_EQ(out2.GetSize(), c.touched ? 0 : 1);
    }
}

TEST_F(StripTest, StripsOfPositionsNotOfThisWorldGiveNothing)
{
    const double nan = std::nan("");
    COrdinata f;
    CCadObject e1, e2;
    e1.SetLine(MakeVertex(-40, 50), MakeVertex(40, 50), CAD_OBJ_LINE);
    e2.SetLine(MakeVertex(-40, 50), MakeVertex(40, 50), CAD_OBJ_LINE);
    // 1e308 is itself finite, but its square overflows to infinity, so testing the inputs for
    // being finite would not catch it.
    for (double dx : {nan, 1e308, -1e308, std::numeric_limits<double>::infinity()})
    {
        SCOPED_TRACE(dx);
        CVertexList out1, out2;
        EXPECT_EQ(f.DevelopStrip(&out1, &out2, &e1, &e2, dx, dx, 5), 0);
        EXPECT_EQ(out1.GetSize(), 0);
        EXPECT_EQ(out2.GetSize(), 0);
    }
    // The distance passed is ordinary this time; a former whose own position is not a number is
    // enough for the strip to be refused.
    f.PosMM = nan;
    CVertexList out1, out2;
    EXPECT_EQ(f.DevelopStrip(&out1, &out2, &e1, &e2, 100, 0, 5), 0);
    EXPECT_EQ(out1.GetSize(), 0);
}

TEST_F(StripTest, HalfWidthAtAHeightInsideAndAbove)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    COrdinata* box = p->Formers.GetAt(2);
    COrdinata slanted;
    SetRounded(&slanted, project, 40, -50, 50, 10);
    ASSERT_TRUE(slanted.CreateShape(project));
    const double t = std::tan(10 * M_PI / 180);
    struct Case
    {
        const char* name;
        COrdinata* former;
        double y;
        int result;
        double w;
    };
    // The box reaches from -50 to 50, so 60 and -51 miss it. The slanted sides are 40 from the
    // axis at the middle and open by 10 degrees: at 45 the half width is 40 + 45 * 0.1763, about
    // 47.93.
    const Case cases[] = {
        {"box below its top sheeting", box, 47, 1, 40},
        {"box at its middle", box, 0, 1, 40},
        {"box above its top", box, 60, 0, 0},
        {"box below its bottom", box, -51, 0, 0},
        {"slanted at its middle", &slanted, 0, 1, 40},
        {"slanted near its top", &slanted, 45, 1, 40 + 45 * t},
        {"not a number", box, std::nan(""), 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CVertexList out;
        ASSERT_EQ(c.former->AddHalfWidthAtY(&out, c.y), c.result);
        if (c.result == 0)
        {
            EXPECT_EQ(out.GetSize(), 0);
            continue;
        }
        // The result is a pair of vertices, (0, 0) and (0, w): the half width is carried in y, not
        // in x.
        ASSERT_EQ(out.GetSize(), 2);
        EXPECT_EQ(out[0]->x, 0);
        EXPECT_EQ(out[0]->y, 0);
        EXPECT_EQ(out[1]->x, 0);
        EXPECT_NEAR(out[1]->y, c.w, 1e-6);
        EXPECT_EQ(out[0]->flag, 1);
        EXPECT_EQ(out[1]->flag, 1);
    }
    // A former whose shape was never created has no outline to cut, so it gives 0 like a height
    // outside.
    COrdinata empty;
    CVertexList out;
    EXPECT_EQ(empty.AddHalfWidthAtY(&out, 0), 0);
    EXPECT_EQ(out.GetSize(), 0);
}
