// Grips of the entity kinds, finding and collecting them, and the grip edits. Each drag
// is an absolute edit from the state before the call; a refused edit leaves the entity as
// it was.
#include "CadTestSupport.h"

#include "dimensions/DimData.h"
#include "dimensions/DimFormat.h"
#include "dimensions/DimKinds.h"
#include "dimensions/DimTolerance.h"
#include "drawgeom/EntityGrips.h"
#include "drawgeom/PrintArea.h"
#include "drawgeom/VertexEditList.h"
#include "drawing/CadRasterData.h"
#include "drawing/CadRichTextData.h"
#include "drawing/CadTextData.h"
#include "drawing/GVKCurves.h"
#include "styles/DimStyle.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;

VERTEX V(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

// A plain copy of a grip's position and flag, which stays usable after the vertex list it came
// from is gone.
struct Grip
{
    double x, y;
    int flag;
};

// Reads the type 1 grips in index order, so position i in the result is the index to pass to Drag
// as grip1. The return value is not looked at: an entity without grips simply gives an empty
// vector.
std::vector<Grip> Grips(CCadObject& o)
{
    CVertexList list;
    std::vector<Grip> out;
    o.GetGripPoints(&list, TRUE);
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        out.push_back({list[i]->x, list[i]->y, list[i]->flag});
    return out;
}

std::vector<int> Flags(CCadObject& o)
{
    std::vector<int> f;
    for (const Grip& g : Grips(o))
        f.push_back(g.flag);
    return f;
}

// Moves one grip to an absolute position. The tests name either a type 1 grip in grip1 or a type 2
// grip in grip2 and pass -1 for the other. A list passed as edit carries the state of the drag's
// start from one call to the next. The result of DragGrip is dropped, so a refusal has to be read
// from the entity itself.
void Drag(CCadObject& o, double x, double y, int grip1, int grip2 = -1, CVertexEditList* edit = nullptr,
          CString* info = nullptr)
{
    o.DragGrip(x, y, grip1, grip2, nullptr, nullptr, info, nullptr, nullptr, edit);
}

// The entity's record bytes, to tell "unchanged" exactly.
std::string Record(CCadObject& o)
{
    // Made of the type 1 grips and the extents, written with the six decimals of std::to_string.
    // Changes below that, or in data that moves neither grips nor extents, do not show.
    std::string s;
    for (const Grip& g : Grips(o))
        s += std::to_string(g.x) + "," + std::to_string(g.y) + ";";
    CRectD r;
    o.GetExtents(&r);
    return s + std::to_string(r.left) + std::to_string(r.bottom) + std::to_string(r.right) +
           std::to_string(r.top);
}

// Gives the entity a 20 by 10 rectangle with corner 0 at the origin and the others
// counter-clockwise, so side 0-1 lies on y = 0 and side 2-3 on y = 10.
void MakeSmartShape(CCadObject& o, int kind, int owner = 1)
{
    CCadSmartShapeData d;
    for (VERTEX c : {V(0, 0), V(20, 0), V(20, 10), V(0, 10)})
        d.corners.AddVertex(c.x, c.y, 1);
    d.shapeKind = kind;
    d.owner = owner;
    o.SetSmartShape(d);
}

class GripTest : public CadTest
{
};

// Checks the number, order and flags of the type 1 grips of a fresh entity of each listed kind.
// The closed polyline has five, because its closing point is a vertex of its own. A smart shape
// has eight, corners before sides; in kind 3 the corner grips are there but switched off, so the
// side grips keep the indices 4 to 7.
TEST_F(GripTest, TypeOneGripsByKind)
{
    struct Case
    {
        const char* name;
        std::function<void(CCadObject&)> make;
        std::vector<int> flags;
    };
    const Case cases[] = {
        {"line", [](CCadObject& o) { o.SetLine(V(0, 0), V(10, 0), CAD_OBJ_LINE); }, {1, 1}},
        {"ray", [](CCadObject& o) { o.SetLine(V(0, 0), V(10, 5), CAD_OBJ_RAY); }, {1, 1}},
        {"circle",
         [](CCadObject& o) {
             o.SetCircle({0, 0}, 5);
         },
         {1, 1, 1, 1}},
        {"closed polyline",
         [](CCadObject& o) {
             MakePolyline(&o, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
         },
         {1, 1, 1, 1, 1}},
        {"elliptical arc 0..4",
         [](CCadObject& o) {
             o.SetEllipticalArc({0, 0}, 10, 5, 0, 0, 4, TRUE, TRUE);
         },
         {0, 1, 1, 0}},
        {"elliptical arc 0..2",
         [](CCadObject& o) {
             o.SetEllipticalArc({0, 0}, 10, 5, 0, 0, 2, TRUE, TRUE);
         },
         {1, 1, 1, 1}},
        {"smart shape kind 3", [](CCadObject& o) { MakeSmartShape(o, 3); }, {0, 0, 0, 0, 1, 1, 1, 1}},
        {"smart shape kind 0", [](CCadObject& o) { MakeSmartShape(o, 0); }, {1, 1, 1, 1, 1, 1, 1, 1}},
        {"no curve", [](CCadObject& o) { o.type = CAD_OBJ_POLYLINE; }, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCadObject o(1);
        c.make(o);
        EXPECT_EQ(Flags(o), c.flags);
    }
    CCadObject circle;
    circle.SetCircle({1, 2}, 5);
    const std::vector<Grip> g = Grips(circle);
    // Grip 1 of a circle is its top: centre (1, 2) and radius 5 give (1, 7).
    EXPECT_NEAR(g[1].x, 1, 1e-12);
    EXPECT_NEAR(g[1].y, 7, 1e-12);
    // An entity that was never given a shape reports FALSE instead of an empty success.
    CCadObject none;
    CVertexList list;
    EXPECT_FALSE(none.GetGripPoints(&list, TRUE));
}

TEST_F(GripTest, ClosedOutlineCollectsBothEndGripsAndToleranceZeroFindsNothing)
{
    CCadObject o(7);
    MakePolyline(&o, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    CDWordArray ids1, idx1, ids2, idx2, ids4, idx4;
    double x = 0, y = 0;
    // The point is 0.14 from the corner at the origin, inside the tolerance of 1. Vertices 0 and 4
    // both lie there, so two indices come back; a drag needs both to keep the outline closed.
    EXPECT_TRUE(o.CollectGripsNear(0.1, 0.1, 1.0, &ids1, &idx1, &ids2, &idx2, &ids4, &idx4, &x, &y, nullptr));
    ASSERT_EQ(idx1.GetSize(), 2);
    EXPECT_EQ(idx1[0], 0u);
    EXPECT_EQ(idx1[1], 4u);
    EXPECT_EQ(ids1[0], 7u);
    EXPECT_EQ(ids2.GetSize(), 0) << "a type 1 grip hides the segment handles";

    // Set to 5, a value no call below is expected to return, so that the -1 after a failed search
    // is known to have been written by it.
    int g1 = 5, g2 = 5, g4 = 5;
    // The position is exactly on vertex 1, yet a tolerance of zero finds nothing.
    EXPECT_FALSE(o.FindGripNear(10, 0, 0.0, &g1, &g2, &g4, &x, &y, nullptr));
    EXPECT_EQ(g1, -1);
    // About 0.11 away from vertex 1, so a type 1 grip is found and no segment handle is reported
    // with it.
    EXPECT_TRUE(o.FindGripNear(10.1, 0.05, 0.5, &g1, &g2, &g4, &x, &y, nullptr));
    EXPECT_EQ(g1, 1);
    EXPECT_EQ(g2, -1);
    // The nearest vertices are 5 away, far outside the tolerance, which leaves the segment's
    // middle at a distance of 0.1.
    EXPECT_TRUE(o.FindGripNear(5, 0.1, 0.5, &g1, &g2, &g4, &x, &y, nullptr));
    EXPECT_EQ(g2, 0) << "the middle of the first segment";
    // Comparisons with NaN are false, so a distance test alone could go either way; the search has
    // to report nothing.
    EXPECT_FALSE(o.FindGripNear(std::nan(""), 0, 0.5, &g1, &g2, &g4, &x, &y, nullptr));
}

// Both lines start at the origin and both are flagged as drawn, so the selection alone decides
// which of them offers its grips.
TEST_F(GripTest, ContainerCollectsFromEntitiesShowingGrips)
{
    CGVKCurves c;
    CCadObject* a = c.AddNew();
    a->SetLine(V(0, 0), V(10, 0), CAD_OBJ_LINE);
    CCadObject* b = c.AddNew();
    b->SetLine(V(0, 0), V(0, 10), CAD_OBJ_LINE);
    a->Select(TRUE, 1);
    a->flags |= CADOBJ_DRAWN;
    b->flags |= CADOBJ_DRAWN; // not selected: no grips
    CDWordArray ids1, idx1, ids2, idx2, ids4, idx4;
    double x = 0, y = 0;
    // Either line has an end at (0, 0); a single id shows that the unselected one was passed over.
    EXPECT_TRUE(c.CollectGrips(0, 0, 1, &ids1, &idx1, &ids2, &idx2, &ids4, &idx4, &x, &y, nullptr));
    ASSERT_EQ(ids1.GetSize(), 1);
    EXPECT_EQ(static_cast<int>(ids1[0]), a->id);
    int g1 = -1, g2 = -1, g4 = -1;
    // The middle of line a is at (5, 0). The search returns the entity itself and leaves the
    // handle's index in g2.
    EXPECT_EQ(c.FindGripEntity(5, 0.1, 1, &g1, &g2, &g4, &x, &y, nullptr), a);
    EXPECT_EQ(g2, 0);
}

TEST_F(GripTest, TypeTwoAndTypeFourGrips)
{
    const int saved = g_Opzioni.m_iMaxNumLineePolilineaPerVT2PuntiMezzo;
    // Lowers the limit to 100, well below the 500 segments made next, so that the polyline counts
    // as a long one.
    g_Opzioni.m_iMaxNumLineePolilineaPerVT2PuntiMezzo = 100;
    CCadObject poly;
    poly.BeginPolyline(0, 0);
    // A bulge on each tenth point, from 10 to 500, makes 50 arcs among the 500 segments.
    for (int i = 1; i <= 500; ++i)
        poly.AppendPointWithBulge(i, 0, i % 10 == 0 ? 0.5 : 0.0);
    poly.BuildType2Grips(nullptr);
    ASSERT_EQ(poly.type2Grips.GetSize(), 500);
    int active = 0;
    // The list keeps an entry for each segment and the flags say which are in use, so a handle's
    // index is still its segment's index.
    for (INT_PTR i = 0; i < poly.type2Grips.GetSize(); ++i)
        active += poly.type2Grips[i]->flag;
    EXPECT_EQ(active, 50) << "only the arcs' middles above the option";
    g_Opzioni.m_iMaxNumLineePolilineaPerVT2PuntiMezzo = saved;

    CCadObject point;
    CCadPointParams p;
    p.x = 1;
    p.y = 2;
    // The handle of a point with a symbol lies 100 from the point in the direction of its
    // rotation. With a quarter turn that is straight up, from (1, 2) to (1, 102).
    p.rotation = kPi / 2;
    p.symbolName = "Cross";
    point.SetPointObject(p);
    point.BuildType2Grips(nullptr);
    ASSERT_EQ(point.type2Grips.GetSize(), 1);
    EXPECT_NEAR(point.type2Grips[0]->x, 1, 1e-9);
    EXPECT_NEAR(point.type2Grips[0]->y, 102, 1e-9);
    CCadObject plain;
    // Without a symbol there is nothing to turn, so no handle is made.
    p.symbolName = "";
    plain.SetPointObject(p);
    plain.BuildType2Grips(nullptr);
    EXPECT_EQ(plain.type2Grips.GetSize(), 0);

    // The same quarter circle, once as an arc curve and once through three points; both forms have
    // to give the same type 4 grips.
    for (bool kernelArc : {true, false})
    {
        SCOPED_TRACE(kernelArc ? "kernel arc" : "polyline arc");
        CCadObject arc;
        if (kernelArc)
        {
            arc.SetArc({0, 0}, 10, 0, kPi / 2, 1);
            arc.type = CAD_OBJ_ARC;
        }
        else
            arc.SetArcThreePoints({10, 0}, {10 * std::cos(kPi / 4), 10 * std::sin(kPi / 4)}, {0, 10});
        CVertexList t4;
        ASSERT_TRUE(arc.GetType4Grips(&t4, TRUE));
        ASSERT_EQ(t4.GetSize(), 2);
        EXPECT_EQ(t4[0]->owner, 392);
        EXPECT_EQ(t4[1]->owner, 1178);
        // The first grip lies at pi/8, a quarter of the way along the quarter circle.
        EXPECT_NEAR(t4[0]->x, 10 * std::cos(kPi / 8), 1e-9);
    }
}

TEST_F(GripTest, LineEndsAndArcsAndSplines)
{
    CCadObject line;
    line.SetLine(V(0, 0), V(10, 0), CAD_OBJ_LINE);
    // Would make a line of no length. The drag is refused and the end stays at x = 10.
    Drag(line, 0, 0, 1);
    EXPECT_NEAR(Grips(line)[1].x, 10, 1e-12) << "an end on the start is refused";
    // A very short line is still a line: one millionth long is accepted, and the type does not
    // change.
    Drag(line, 1e-6, 0, 1);
    EXPECT_EQ(line.type, CAD_OBJ_LINE);
    EXPECT_NEAR(line.GetLength(), 1e-6, 1e-12);

    // The end dragged twice in one drag keeps the middle of the drag's start.
    CCadObject arc;
    // The middle of the quarter circle, at 45 degrees, about (7.07, 7.07).
    const GeoPoint m{10 * std::cos(kPi / 4), 10 * std::sin(kPi / 4)};
    arc.SetArcThreePoints({10, 0}, m, {0, 10});
    // The list needs an entry before the drag starts. The same list goes to both calls, so the
    // second can go back to the arc as it was before the first.
    CVertexEditList edit;
    edit.AddEmpty();
    Drag(arc, -2, 9, 1, -1, &edit);
    Drag(arc, -4, 9, 1, -1, &edit);
    // The same two drags without a list. The second then starts from the arc the first one left,
    // whose middle has already moved.
    CCadObject noEdit;
    noEdit.SetArcThreePoints({10, 0}, m, {0, 10});
    Drag(noEdit, -2, 9, 1);
    Drag(noEdit, -4, 9, 1);
    GeoPoint c;
    // The expected centre belongs to the circle through the fixed start, the last dragged end and
    // the middle from before the drag.
    ASSERT_TRUE(CircleThroughPoints({10, 0}, {-4, 9}, m, &c));
    CSegment s, t;
    ASSERT_TRUE(arc.GetSegment(&s, 0, TRUE));
    ASSERT_TRUE(noEdit.GetSegment(&t, 0, TRUE));
    EXPECT_NEAR(s.centerX, c.x, 1e-9);
    EXPECT_NEAR(s.centerY, c.y, 1e-9);
    EXPECT_GT(std::hypot(t.centerX - c.x, t.centerY - c.y), 1e-3) << "without the list the arc drifts";
    EXPECT_NEAR(s.endX, -4, 1e-9);

    CCadObject spline;
    CVertexList pts;
    for (VERTEX v : {V(0, 0), V(10, 5), V(20, 0)})
        pts.AddVertex(v.x, v.y, 1);
    spline.SetSpline(&pts);
    const std::string before = Record(spline);
    // Point 1 is at (10, 5), so this would bring point 0 to 0.01 from it, under the smallest
    // distance allowed.
    Drag(spline, 10.01, 5, 0);
    // Point 0 may not come within 0.02 of point 1... nor point 1 of point 0.
    Drag(spline, 0.01, 0, 1);
    EXPECT_EQ(Record(spline), before);
    // A drag to a free place still works, which shows that the refusals above did not come from a
    // spline that cannot be edited at all.
    Drag(spline, 10, 7, 1);
    EXPECT_NEAR(Grips(spline)[1].y, 7, 1e-12);
}

TEST_F(GripTest, SmartShapeSideGripOfKindThree)
{
    CCadObject o;
    // Grip 4 is the first of the side grips and starts at the middle of side 0-1, (10, 0).
    MakeSmartShape(o, 3);
    // Side 0-1 (y 0) up by 5: corners 0 and 1 up, 2 and 3 (y 10) down by as much.
    Drag(o, 10, 5, 4);
    const std::vector<Grip> g = Grips(o);
    EXPECT_NEAR(g[0].y, 5, 1e-12);
    EXPECT_NEAR(g[1].y, 5, 1e-12);
    EXPECT_NEAR(g[2].y, 5, 1e-12);
    EXPECT_NEAR(g[3].y, 5, 1e-12);
    EXPECT_NEAR(g[2].x, 20, 1e-12);
    // The four corners now share y = 5 and the shape has no height left, but it still has to have
    // a curve.
    EXPECT_NE(o.curve, nullptr);
}

// Adds a 20 by 20 region with a 5 by 5 hole to the container, which owns it; the pointer is good
// as long as the container is. The outline is given clockwise and the hole counter-clockwise.
// Checks here are EXPECT, since ASSERT cannot be used in a function that returns a value.
CCadObject* MakeRegion(CGVKCurves& c)
{
    CCadObject outline;
    MakePolyline(&outline, {{0, 0}, {0, 20}, {20, 20}, {20, 0}, {0, 0}});
    CCadObject* r = c.AddNew();
    EXPECT_TRUE(r->SetRegionFrom(outline, FALSE, FALSE, FALSE));
    CCadObject hole;
    MakePolyline(&hole, {{5, 5}, {10, 5}, {10, 10}, {5, 10}, {5, 5}});
    EXPECT_TRUE(r->AddRegionHole(hole, TRUE, FALSE, FALSE));
    return r;
}

TEST_F(GripTest, RegionEditsThatBreakTheRegionAreUndone)
{
    CGVKCurves c;
    CCadObject* r = MakeRegion(c);
    const std::vector<Grip> g = Grips(*r);
    // Grips 0 to 4 belong to the outline, whose closing vertex counts separately, and grips 5 to 8
    // to the hole.
    ASSERT_EQ(g.size(), 9u) << "5 of the outline, 4 of the hole";
    const std::string before = Record(*r);
    // Hole vertex (grip 5, the end of its first segment) out across the outline.
    Drag(*r, g[5].x + 30, g[5].y, 5);
    EXPECT_EQ(Record(*r), before);
    EXPECT_TRUE(r->IsValidRegion());
    // Vertex 0 of the outline takes the closing vertex along: the outline stays closed.
    Drag(*r, -2, -3, 0);
    const std::vector<Grip> h = Grips(*r);
    EXPECT_NEAR(h[0].x, -2, 1e-12);
    EXPECT_NEAR(h[4].x, -2, 1e-12);
    EXPECT_NEAR(h[4].y, -3, 1e-12);
    EXPECT_TRUE(r->IsValidRegion());
    // A segment handle: the hole's first segment down by 1.
    r->BuildType2Grips(nullptr);
    // Copied, so that the position does not depend on the handle list while the region is being
    // edited.
    const VERTEX mid = *r->type2Grips[4];
    Drag(*r, mid.x, mid.y - 1, -1, 4);
    // The segment lay on y = 5 between (5, 5) and (10, 5). Moved down by 1, its end, grip 5, is at
    // y = 4.
    EXPECT_NEAR(Grips(*r)[5].y, 4, 1e-12);
    EXPECT_TRUE(r->IsValidRegion());
}

TEST_F(GripTest, TypeTwoDrags)
{
    // The centre handle moves the arc whole and reports it.
    CCadObject arc;
    // The first point is the start and the second the centre: a quarter circle of radius 10 around
    // the origin.
    arc.SetArcCentreStartSweep({10, 0}, {0, 0}, kPi / 2);
    CString info;
    // Handle 1 of an arc is its centre. Moving it from (0, 0) to (5, 0) has to leave radius and
    // sweep as they were.
    Drag(arc, 5, 0, -1, 1, nullptr, &info);
    CSegment s;
    ASSERT_TRUE(arc.GetSegment(&s, 0, TRUE));
    EXPECT_NEAR(s.centerX, 5, 1e-9);
    EXPECT_NEAR(s.radius, 10, 1e-9);
    EXPECT_NEAR(s.sweep, kPi / 2, 1e-9);
    // The chord is 10 times the square root of 2, or 14.14, and the length 10 times pi/2, or
    // 15.71. The text also fixes the two decimals and the degree sign.
    EXPECT_STREQ(info.GetString(), " - Arc: radius = 10.00, angle = 90.00\u00b0, chord 14.14, length 15.71");

    // A straight segment's middle by (0, 10): its two vertices move, the straight neighbour
    // stretches, the arc neighbour keeps the middle of the drag's start.
    CCadObject poly;
    poly.BeginPolyline(0, 0);
    poly.AppendPointFast(10, 0);
    poly.AppendPointFast(20, 0);
    poly.AppendPointWithBulge(30, 0, 0.0);
    std::vector<GeoPoint> before;
    {
        GeoPolylineData* d = static_cast<GeoPolylineData*>(poly.curve->data);
        // Written straight into the vertex data, past the entity's own methods, so the curve's box
        // has to be brought up to date by hand afterwards.
        d->vertices[2].bulge = 0.4; // segment 2 an arc
        GeoCurveUpdateBox(poly.curve.get());
    }
    CSegment arcBefore;
    ASSERT_TRUE(poly.GetSegment(&arcBefore, 2, TRUE));
    CVertexEditList edit;
    edit.AddEmpty();
    // Segment 1 runs from (10, 0) to (20, 0) and has its middle at (15, 0). The same drag is made
    // twice with one list: as positions are absolute, its vertices end at y = 10 and not at 20.
    Drag(poly, 15, 10, -1, 1, &edit);
    Drag(poly, 15, 10, -1, 1, &edit);
    const std::vector<Grip> g = Grips(poly);
    EXPECT_NEAR(g[1].y, 10, 1e-12);
    EXPECT_NEAR(g[2].y, 10, 1e-12);
    EXPECT_NEAR(g[0].y, 0, 1e-12);
    CSegment arcAfter;
    ASSERT_TRUE(poly.GetSegment(&arcAfter, 2, TRUE));
    // The distance from the old middle to the new centre. If it equals the new radius, the old
    // middle lies on the new arc.
    const double r = std::hypot(arcBefore.midX - arcAfter.centerX, arcBefore.midY - arcAfter.centerY);
    EXPECT_NEAR(r, arcAfter.radius, 1e-9) << "the arc still runs through its first middle";

    // Above the option only arcs have handles: the straight middle does nothing.
    const int saved = g_Opzioni.m_iMaxNumLineePolilineaPerVT2PuntiMezzo;
    // The polyline has three segments, one more than the limit set here.
    g_Opzioni.m_iMaxNumLineePolilineaPerVT2PuntiMezzo = 2;
    const std::string frozen = Record(poly);
    Drag(poly, 5, 30, -1, 0);
    EXPECT_EQ(Record(poly), frozen);
    g_Opzioni.m_iMaxNumLineePolilineaPerVT2PuntiMezzo = saved;
}

// Infinite and NaN positions, grip indices out of range and a region without any curve must be
// turned down without a change to the entity.
TEST_F(GripTest, BadInputLeavesTheEntity)
{
    CCadObject poly;
    MakePolyline(&poly, {{0, 0}, {10, 0}, {10, 10}});
    const std::string before = Record(poly);
    const double inf = std::numeric_limits<double>::infinity();
    Drag(poly, inf, 0, 1);
    Drag(poly, std::nan(""), 0, -1, 0);
    // The polyline has three vertices and two segments, so index 99 exists neither among the grips
    // nor among the handles.
    Drag(poly, 1, 1, 99);
    Drag(poly, 1, 1, -1, 99);
    EXPECT_EQ(Record(poly), before);
    CCadObject empty;
    empty.type = CAD_OBJ_REGION;
    EXPECT_FALSE(empty.DragGrip(1, 1, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    CCadObject line;
    line.SetLine(V(0, 0), V(1, 0), CAD_OBJ_LINE);
    EXPECT_EQ(line.SetArcRadiusFromPoint(3, 3, 1, 0, 0, nullptr, nullptr, nullptr), 1);
    CCadObject arc;
    // As above, the start comes first and the centre second. The point (0, 4) used next is 4 away
    // from that centre, which becomes the new radius while the sweep stays a quarter turn.
    arc.SetArcCentreStartSweep({10, 0}, {0, 0}, kPi / 2);
    CString info;
    EXPECT_EQ(arc.SetArcRadiusFromPoint(0, 4, 0, 0, 0, &info, nullptr, nullptr), TRUE);
    CSegment s;
    ASSERT_TRUE(arc.GetSegment(&s, 0, TRUE));
    EXPECT_NEAR(s.radius, 4, 1e-9);
    EXPECT_NEAR(s.sweep, kPi / 2, 1e-9);
}

// Runs the same drags on a raster and on a rich-text box, both 40 by 20 around (50, 30), to show
// where they agree and where they differ.
TEST_F(GripTest, BoxCornersAndRotationHandle)
{
    for (bool raster : {true, false})
    {
        SCOPED_TRACE(raster ? "raster" : "rich text");
        CCadObject o;
        if (raster)
        {
            o.type = CAD_OBJ_RASTER;
            auto d = std::make_unique<CCadRasterData>();
            d->insertion = V(50, 30);
            d->width = 40;
            d->height = 20;
            o.data = std::move(d);
            o.RebuildRasterOutline();
        }
        else
            o.SetRichText(QByteArray("{\\rtf1 x}"), V(50, 30), 40, 20, 0, 1, 0, 0);
        const std::vector<Grip> g = Grips(o);
        ASSERT_EQ(g.size(), 4u);
        // Corner 0 is the upper left one: 50 less half the width, and 30 plus half the height.
        EXPECT_NEAR(g[0].x, 30, 1e-9);
        EXPECT_NEAR(g[0].y, 40, 1e-9);
        // Corner 0 dragged past the opposite corner (70, 20).
        Drag(o, 80, 10, 0);
        // From the fixed corner at x = 70 to the dragged one at 80 the width comes to 70 - 80 =
        // -10, and the height to 10 - 20 = -10. The raster keeps the signs, while the text box
        // keeps the sizes without them.
        const double w = raster ? o.GetRasterData()->width : o.GetRichTextData()->width;
        const double h = raster ? o.GetRasterData()->height : o.GetRichTextData()->height;
        EXPECT_NEAR(w, raster ? -10 : 10, 1e-9) << "a raster mirrors, a box stays upright";
        EXPECT_NEAR(h, raster ? -10 : 10, 1e-9);
        // Read after the first drag, which moved the centre, and copied, because the next drag
        // edits the same data.
        const VERTEX c = raster ? o.GetRasterData()->insertion : o.GetRichTextData()->centre;
        // Handle 5 turns the box to face the dragged position as seen from the centre. Straight
        // above it, the angle is pi/2 whatever the distance.
        Drag(o, c.x, c.y + 7, -1, 5);
        EXPECT_NEAR(raster ? o.GetRasterData()->rotation : o.GetRichTextData()->rotation, kPi / 2, 1e-12);
    }
}

// Measures text without any font: 0.6 for each character and a height of 1, whatever the style
// says. Text sizes in the dimension tests are thus the same on any machine.
class FixedDimFont : public CDimTextMeasurer
{
public:
    void Measure(const CTextStyle&, const CString& text, double* cx, double* cy) override
    {
        *cx = 0.6 * text.GetLength();
        *cy = 1.0;
    }
};

// Puts the fixed measurer in place for the length of a test. The measurer and the style are
// members because they are handed out as pointers, so they have to outlive the entities created in
// the test body.
class GripDimTest : public GripTest
{
protected:
    void SetUp() override
    {
        // The setter returns the measurer used before. TearDown puts it back, as the pointer to
        // m_font would otherwise outlast the fixture.
        m_saved = SetDimTextMeasurer(&m_font);
        style.textHeight = 2.5f;
        style.arrowSize = 1.0f;
        style.textGap = 0.5f;
        style.dimLineLinetypeMode = -3;
        style.extLine1LinetypeMode = -3;
        style.extLine2LinetypeMode = -3;
    }
    void TearDown() override { SetDimTextMeasurer(m_saved); }
    FixedDimFont m_font;
    CDimTextMeasurer* m_saved = nullptr;
    CDimStyle style;
};

// Follows the text of a linear dimension after the user has placed it: moving a measured point
// must leave it where it is, and moving the dimension line must take it along.
TEST_F(GripDimTest, UserPlacedLinearText)
{
    CCadObject o;
    LinearDimParams p;
    p.first = V(0, 0);
    p.second = V(20, 0);
    p.placement = V(0, 10);
    p.style = &style;
    SetLinearDim(o, p);
    // Grip 4 is the text. Dragging it sets the mark that the position is the user's own, which the
    // later steps depend on.
    Drag(o, 30, 30, 4);
    ASSERT_TRUE(GetLinearDimData(o)->userTextPosition);
    // Grip 0 is the first measured point.
    Drag(o, 1, -2, 0);
    CCadLinearDimData* d = GetLinearDimData(o);
    EXPECT_NEAR(d->first.y, -2, 1e-12);
    EXPECT_NEAR(d->textPosition.x, 30, 1e-12) << "a measured point leaves the placed text";
    EXPECT_NEAR(d->textPosition.y, 30, 1e-12);
    // Kept as a number before the drag, because the value in the data changes with it.
    const double lineY = d->lineStart.y;
    // Grip 2 is the dimension line. It rises by 5, so the text placed at y = 30 has to come to 35.
    Drag(o, 10, lineY + 5, 2);
    d = GetLinearDimData(o);
    EXPECT_NEAR(d->lineStart.y, lineY + 5, 1e-9);
    EXPECT_NEAR(d->textPosition.y, 35, 1e-9) << "the line takes the placed text along";
}

// Two entities whose grips mostly move them whole: a tolerance frame, and a print area whose
// corners resize it only if it has a size of its own.
TEST_F(GripDimTest, ToleranceFrameAndPrintArea)
{
    CCadObject frame;
    CToleranceCells cells;
    cells.symbol[0] = 1;
    cells.tolerance[0][0] = "0.1";
    SetToleranceFrame(frame, V(10, 20), 0.0, &cells, &style);
    ASSERT_NE(frame.curve, nullptr);
    // Positions from before the drags, against which the shift by (3, 4) is measured.
    const std::vector<Grip> g = Grips(frame);
    ASSERT_GE(g.size(), 3u);
    Drag(frame, 0, 0, 0);
    EXPECT_NEAR(Grips(frame)[1].x, g[1].x, 1e-12) << "grip 0 does nothing";
    Drag(frame, g[1].x + 3, g[1].y + 4, 1);
    EXPECT_NEAR(Grips(frame)[0].x, g[0].x + 3, 1e-9) << "any other grip moves the frame";
    EXPECT_NEAR(Grips(frame)[0].y, g[0].y + 4, 1e-9);

    // With an empty name the paper size is free and a corner drag changes it. With a named format
    // the size is fixed, so the same drag can only move the area.
    for (const char* format : {"", "A4"})
    {
        SCOPED_TRACE(*format ? "named format" : "own size");
        CGVKCurves drawing;
        drawing.AddNew()->SetLine(V(0, 0), V(100, 40), CAD_OBJ_LINE);
        CCadObject area;
        area.InitPrintArea(&drawing);
        CPrintAreaData* d = area.GetPrintAreaData();
        // Fitting to the drawing is switched off, so that the size and centre set here hold: 20 by
        // 10 around (50, 20), not the 100 by 40 of the line.
        d->fitExtents = 0;
        d->paperWidth = 20;
        d->paperHeight = 10;
        d->centre = V(50, 20);
        d->formatName = format;
        // The changes above were made to the data alone; this call brings the outline, and with it
        // the grips, in line with them.
        area.UpdatePrintArea(&drawing, nullptr);
        std::vector<Grip> c = Grips(area);
        ASSERT_GE(c.size(), 4u);
        area.BuildType2Grips(nullptr);
        EXPECT_EQ(area.type2Grips.GetSize(), 5) << "four side middles and the centre";
        const Grip opposite = c[2];
        // Corner 0 is the upper left one, so going 5 left and 5 up moves it outwards. With a free
        // size, 20 by 10 becomes 25 by 15 and corner 2 stays in place.
        Drag(area, c[0].x - 5, c[0].y + 5, 0);
        std::vector<Grip> after = Grips(area);
        if (*format)
        {
            EXPECT_NEAR(after[0].x, c[0].x - 5, 1e-9);
            EXPECT_NEAR(after[2].x, opposite.x - 5, 1e-9) << "the area moves whole";
        }
        else
        {
            EXPECT_NEAR(after[2].x, opposite.x, 1e-9) << "the opposite corner stays";
            EXPECT_NEAR(after[2].y, opposite.y, 1e-9);
            EXPECT_NEAR(d->paperWidth, 25, 1e-9);
            EXPECT_NEAR(d->paperHeight, 15, 1e-9);
        }
        // The five type 2 grips do not drag a print area.
        const std::string frozen = Record(area);
        area.BuildType2Grips(nullptr);
        // Handle 4 is the centre. It is offered as a grip, but dragging it by its type 2 index
        // leaves the area as it was.
        Drag(area, 0, 0, -1, 4);
        EXPECT_EQ(Record(area), frozen);
    }
}

// Walks through the kind numbers from 0 up to the count, so a kind added without a row in one of
// the five tables fails here, and the message gives its number.
TEST(GripRows, EveryKindHasARowInEveryGripTable)
{
    for (int t = 0; t < kCadObjectKindCount; ++t)
    {
        EXPECT_TRUE(HasGripRow(t)) << t;
        EXPECT_TRUE(HasType2Row(t)) << t;
        EXPECT_TRUE(HasMoveGripRow(t)) << t;
        EXPECT_TRUE(HasType2DragRow(t)) << t;
        EXPECT_TRUE(HasVertexMoveRow(t)) << t;
    }
}
} // namespace
