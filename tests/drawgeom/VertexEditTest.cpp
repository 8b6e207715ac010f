// Vertex moves, insertion and removal; the grip markers of the drawing pass; undo of grip
// drags and stretches.
// Invariants of the undo part: U1 undo gives every entity's record back byte for byte as
// before the edit; U2 redo gives the records after the edit; U3 rounds do not drift.
#include "CadTestSupport.h"
#include "RecordingSink.h"

#include "core/MioMemFile.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/GVKCurves.h"
#include "drawing/UndoManager.h"

#include <string>
#include <vector>

namespace
{
VERTEX V(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

// Turns a literal list into the array that MoveVertices takes. Order and duplicates stay as
// written, and so do indexes past the end, which one test passes on purpose.
CDWordArray Indexes(std::initializer_list<int> list)
{
    CDWordArray a;
    for (int i : list)
        a.Add(static_cast<DWORD>(i));
    return a;
}

// An entity without spline data gives an empty list, so the size checks in the tests also catch a
// wrong kind.
std::vector<GeoPoint> SplinePoints(CCadObject& o)
{
    std::vector<GeoPoint> out;
    if (CCadSplineData* s = o.GetSplineData())
        for (INT_PTR i = 0; i < s->points.GetSize(); ++i)
            out.push_back({s->points[i]->x, s->points[i]->y});
    return out;
}

void MakeSpline(CCadObject& o, std::initializer_list<GeoPoint> points)
{
    CVertexList list;
    for (GeoPoint p : points)
        list.AddVertex(p.x, p.y, 1);
    o.SetSpline(&list);
}

// Builds a 20 by 20 outline with a hole from (5, 5) to (10, 10), the hole running the opposite way
// round. The outline repeats its first point at the end: it has five vertices, and 0 and 4 are the
// same corner, which the index lists in the tests depend on. The region lives in the container
// passed in, so that must outlast the pointer.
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

class VertexEditTest : public CadTest
{
};

TEST_F(VertexEditTest, VertexMoves)
{
    CCadObject line;
    line.SetLine(V(0, 0), V(10, 0), CAD_OBJ_LINE);
    const auto ends = [](CCadObject& o)
    {
        GeoPoint a, b;
        o.GetEndPoint(0, &a);
        o.GetEndPoint(1, &b);
        return std::vector<double>{a.x, a.y, b.x, b.y};
    };
    line.MoveVertices(1, 2, Indexes({0}));
    EXPECT_EQ(ends(line), (std::vector<double>{1, 2, 10, 0}));
    line.MoveVertices(1, 2, Indexes({0, 1}));
    // The second move builds on the first: (1, 2) goes to (2, 4) and (10, 0) to (11, 2).
    EXPECT_EQ(ends(line), (std::vector<double>{2, 4, 11, 2}));
    EXPECT_TRUE(line.IsModified());

    CCadObject spline;
    MakeSpline(spline, {{0, 0}, {10, 5}, {20, 0}, {40, 5}});
    // Point 1 onto point 0 is refused; point 3 still moves.
    spline.MoveVertices(-10, -5, Indexes({1, 3}));
    const std::vector<GeoPoint> p = SplinePoints(spline);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_NEAR(p[1].x, 10, 1e-12);
    EXPECT_NEAR(p[3].x, 30, 1e-12);

    CCadObject poly;
    MakePolyline(&poly, {{0, 0}, {10, 0}, {10, 10}});
    // Index 7 is past the three vertices and is skipped without stopping the move of vertex 2.
    poly.MoveVertices(1, 1, Indexes({2, 7}));
    ExpectVertices(poly, {{0, 0}, {10, 0}, {11, 11}});

    // The closing vertex takes vertex 0 along, and listing both moves them once.
    for (auto list : {Indexes({4}), Indexes({0}), Indexes({0, 4})})
    {
        // A fresh region for each list keeps the shifts from adding up. A corner moved twice would
        // show as -2 instead of -1.
        CGVKCurves c;
        CCadObject* r = MakeRegion(c);
        r->MoveVertices(-1, -1, list);
        const std::vector<GeoPoint> v = Vertices(*r);
        ASSERT_EQ(v.size(), 5u);
        EXPECT_NEAR(v[0].x, -1, 1e-12);
        EXPECT_NEAR(v[4].x, -1, 1e-12);
        EXPECT_NEAR(v[4].y, -1, 1e-12);
        EXPECT_TRUE(r->IsClosed());
    }

    CGVKCurves drawing;
    drawing.AddNew()->SetLine(V(0, 0), V(10, 10), CAD_OBJ_LINE);
    CCadObject area;
    area.InitPrintArea(&drawing);
    CRectD before, after;
    area.GetExtents(&before);
    // Clears the flag, so that the one seen below can only come from MoveVertices. The print area
    // keeps its place when its vertex is moved, yet counts as modified.
    area.SetModified(FALSE);
    area.MoveVertices(5, 5, Indexes({0}));
    area.GetExtents(&after);
    EXPECT_DOUBLE_EQ(after.left, before.left);
    EXPECT_TRUE(area.IsModified());
}

TEST_F(VertexEditTest, InsertIntoPolylines)
{
    struct Case
    {
        VERTEX point;
        bool ok;
        std::vector<GeoPoint> result;
    };
    // The place of the point decides where it goes: beside the segment it lands between the ends,
    // beyond the last vertex it is appended, before the first it is put in front. A point on an
    // existing vertex is refused and the polyline stays as it was.
    const Case cases[] = {
        {V(5, 1), true, {{0, 0}, {5, 1}, {10, 0}}},   {V(12, 0), true, {{0, 0}, {10, 0}, {12, 0}}},
        {V(-3, 1), true, {{-3, 1}, {0, 0}, {10, 0}}}, {V(10, 0), false, {{0, 0}, {10, 0}}},
        {V(0, 0), false, {{0, 0}, {10, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        CCadObject poly;
        MakePolyline(&poly, {{0, 0}, {10, 0}});
        EXPECT_EQ(poly.InsertVertex(c.point) != FALSE, c.ok);
        const std::vector<GeoPoint> v = Vertices(poly);
        ASSERT_EQ(v.size(), c.result.size());
        for (size_t i = 0; i < v.size(); ++i)
        {
            EXPECT_NEAR(v[i].x, c.result[i].x, 1e-9);
            EXPECT_NEAR(v[i].y, c.result[i].y, 1e-9);
        }
    }
    CCadObject square;
    MakePolyline(&square, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    // The point lies just outside the bottom side of a closed square, whose five vertices include
    // the repeated corner, so six are expected.
    EXPECT_TRUE(square.InsertVertex(V(5, -1)));
    EXPECT_EQ(Vertices(square).size(), 6u);
}

TEST_F(VertexEditTest, InsertIntoSplinesAndRegions)
{
    CCadObject spline;
    MakeSpline(spline, {{0, 0}, {10, 5}, {20, 0}, {30, 5}});
    // The point is 0.005 away from the spline point (10, 5).
    EXPECT_FALSE(spline.InsertVertex(V(10.005, 5))) << "within the tolerance of a point";
    // Near the curve between points 2 and 3: it goes between them.
    GeoPoint on;
    CCadObject probe;
    // The search for a point on the curve runs on a copy, so the spline itself is untouched until
    // the insertion.
    probe.Copy(spline);
    int seg = 0;
    double t = 0;
    ASSERT_TRUE(probe.GetPointOnCurve(25, 2.5, &seg, &t, &on));
    // Raised by 0.5, the point lies off the curve, so the insertion has to find the nearest
    // stretch and cannot count on an exact hit.
    EXPECT_TRUE(spline.InsertVertex(V(on.x, on.y + 0.5)));
    const std::vector<GeoPoint> p = SplinePoints(spline);
    ASSERT_EQ(p.size(), 5u);
    // The old points at x = 20 and x = 30 now sit at indexes 2 and 4, with the new one between
    // them.
    EXPECT_NEAR(p[2].x, 20, 1e-12);
    EXPECT_NEAR(p[3].x, on.x, 1e-9);
    EXPECT_NEAR(p[4].x, 30, 1e-12);
    // This point lies past the last one, (30, 5), so it becomes the new end.
    EXPECT_TRUE(spline.InsertVertex(V(40, 5)));
    EXPECT_NEAR(SplinePoints(spline).back().x, 40, 1e-12);

    CGVKCurves c;
    CCadObject* r = MakeRegion(c);
    const size_t holeBefore = Vertices(*r->GetRegionHole(0)).size();
    // (7.5, 6) is 1 away from the hole's lower side and 6 from the nearest side of the outline.
    // The dent goes into the hole, so the region stays valid.
    EXPECT_TRUE(r->InsertVertex(V(7.5, 6)));
    EXPECT_EQ(Vertices(*r->GetRegionHole(0)).size(), holeBefore + 1) << "nearer the hole: into the hole";
    EXPECT_EQ(Vertices(*r).size(), 5u);
    EXPECT_TRUE(r->IsValidRegion());
}

TEST_F(VertexEditTest, Removals)
{
    CCadObject three;
    MakePolyline(&three, {{0, 0}, {10, 0}, {10, 10}});
    EXPECT_TRUE(three.RemoveVertex(1));
    ExpectVertices(three, {{0, 0}, {10, 10}});
    // A polyline keeps at least two vertices. The refusal must also leave it unchanged, as the
    // next check shows.
    EXPECT_FALSE(three.RemoveVertex(0)) << "two vertices stay";
    ExpectVertices(three, {{0, 0}, {10, 10}});

    CCadObject arcs;
    arcs.BeginPolyline(0, 0);
    // The first segment has a bulge of 0.5 and the second is straight. After the middle vertex is
    // gone, one segment joins (0, 0) to (20, 0), and its being an arc tells that 0.5 was kept and
    // not 0.
    arcs.AppendPointWithBulge(10, 0, 0.5);
    arcs.AppendPointWithBulge(20, 0, 0.0);
    EXPECT_TRUE(arcs.RemoveVertex(1));
    CSegment s;
    ASSERT_TRUE(arcs.GetSegment(&s, 0, TRUE));
    EXPECT_TRUE(s.isArc) << "the joining segment keeps the bulge that led into the vertex";

    CCadObject spline;
    MakeSpline(spline, {{0, 0}, {10, 5}, {20, 0}});
    EXPECT_TRUE(spline.RemoveVertex(1));
    EXPECT_EQ(SplinePoints(spline).size(), 2u);
    // The limit of two points holds for splines as well.
    EXPECT_FALSE(spline.RemoveVertex(0));
    EXPECT_EQ(SplinePoints(spline).size(), 2u);
}

// A drawing context whose output is recorded. It maps 10 pixels to a unit with y turned over: the
// world point (1, 1) lands at x = 10 and y = (100 - 1) * 10 = 990. The mapping is declared before
// the sink and the context that point to it, so it is destroyed after them. The destructor ends
// the drawing that the constructor began.
struct Ctx
{
    CViewMapping mapping;
    CRecordingSink sink{&mapping};
    CCadColorTable colors;
    CCadLayers layers;
    CCadDC dc;
    Ctx()
    {
        mapping.scaleX = 10;
        mapping.scaleY = -10;
        mapping.originY = 100;
        dc.target = &sink;
        dc.mapping = &mapping;
        dc.colorTable = &colors;
        dc.BeginDraw();
        dc.layers = &layers;
    }
    ~Ctx() { dc.EndDraw(); }
    int Count(const char* kind) const
    {
        int n = 0;
        for (const RecordedPrimitive& p : sink.primitives)
            n += p.kind == kind;
        return n;
    }
};

TEST_F(VertexEditTest, MarkersOnlyWithGripsAndNotPrinting)
{
    // The option is global, so its value is kept here and put back after the loop.
    const int savedNumbers = g_Opzioni.m_bMOSTRA_INDICE_VERTICI;
    struct Case
    {
        const char* name;
        bool grips;
        bool printing;
        bool numbers;
        int squares;
        int texts;
    };
    // A 3-vertex polyline: 3 vertex squares, 2 segment middles.
    const Case cases[] = {
        {"plain", false, false, false, 0, 0},
        {"grips", true, false, false, 5, 0},
        {"grips printing", true, true, false, 0, 0},
        {"numbered", true, false, true, 5, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_Opzioni.m_bMOSTRA_INDICE_VERTICI = c.numbers;
        Ctx ctx;
        ctx.dc.printing = c.printing;
        CCadObject poly(1);
        MakePolyline(&poly, {{1, 1}, {5, 1}, {5, 5}});
        // The second argument turns the grips on, separately from the selection itself.
        poly.Select(TRUE, c.grips ? 1 : 0);
        poly.Draw(&ctx.dc);
        EXPECT_EQ(ctx.Count("rect"), c.squares);
        EXPECT_EQ(ctx.Count("text"), c.texts);
        if (c.numbers)
        {
            // Collects pointers into the sink's list, which hold as long as nothing more is drawn.
            std::vector<const RecordedPrimitive*> texts;
            for (const RecordedPrimitive& p : ctx.sink.primitives)
                if (p.kind == "text")
                    texts.push_back(&p);
            ASSERT_GE(texts.size(), 2u);
            // The labels count from 1, so vertex 0 carries "1".
            EXPECT_EQ(texts[0]->text, "1");
            EXPECT_EQ(texts[1]->text, "2");
            // Vertex 0 at x = 1 is pixel 10, and the extra shift of 10 brings its label to 0. The
            // next vertex, at x = 5, keeps its pixel 50. Both checks on the second label follow
            // from the mapping, with 10 pixels added to y = 990.
            EXPECT_EQ(texts[0]->points[0].x, 10 - 10) << "the first label sits 10 pixels further left";
            EXPECT_EQ(texts[1]->points[0].x, 50);
            EXPECT_EQ(texts[1]->points[0].y, 990 + 10);
        }
    }
    g_Opzioni.m_bMOSTRA_INDICE_VERTICI = savedNumbers;
}

TEST_F(VertexEditTest, CamVertexSquaresAndSplineTangentLines)
{
    Ctx ctx;
    ctx.dc.showCamVertices = 1;
    CCadObject poly(2);
    MakePolyline(&poly, {{1, 1}, {5, 1}, {5, 5}});
    poly.Draw(&ctx.dc);
    int cam = 0;
    // The option is half the side of a square, so a CAM square is twice this wide. Width and brush
    // colour together tell it from other rectangles.
    const int h = g_Opzioni.m_iCam_GripSizePixel;
    for (const RecordedPrimitive& p : ctx.sink.primitives)
        if (p.kind == "rect" && p.points[1].x - p.points[0].x == 2 * h &&
            p.brush == g_Opzioni.m_crCam_RGBVertex)
            ++cam;
    EXPECT_EQ(cam, 3) << "one CAM square a vertex, without grips shown";

    // A spline with end tangents draws its two tangent lines while its control frame shows.
    for (bool frame : {false, true})
    {
        Ctx c2;
        CCadObject spline(3);
        CVertexList pts;
        for (GeoPoint p : {GeoPoint{1, 1}, GeoPoint{4, 5}, GeoPoint{8, 1}})
            pts.AddVertex(p.x, p.y, 1);
        spline.SetSplineFromPoints(&pts, {2, 0}, {0, -2});
        spline.ShowControlFrame(frame);
        spline.Draw(&c2.dc);
        // Counts polylines of just two points. The curve itself is not recorded as one, or the
        // count without the frame would not be 0, so what remains are the two tangent lines.
        int twoPoint = 0;
        for (const RecordedPrimitive& p : c2.sink.primitives)
            twoPoint += p.kind == "polyline" && p.points.size() == 2;
        EXPECT_EQ(twoPoint, frame ? 2 : 0);
    }
}

// Writes each entity, erased ones included, into its own memory file and keeps the bytes. Equal
// lists therefore mean equal stored records and not just equal geometry. A std::string can hold
// zero bytes and compares as a whole.
std::vector<std::string> Records(CGVKCurves& c)
{
    std::vector<std::string> out;
    for (CCadObject* o : c)
    {
        CMioMemFile f;
        o->Write(&f);
        const std::vector<BYTE> bytes = f.Detach();
        out.emplace_back(bytes.begin(), bytes.end());
    }
    return out;
}

class GripUndoTest : public CadTest
{
protected:
    void SetUp() override
    {
        // Saves the shared undo hooks before replacing them; TearDown restores them for later
        // tests.
        m_saved = UndoEntityOps();
        UndoEntityOps() = GeometryUndoOps();
    }
    void TearDown() override { UndoEntityOps() = m_saved; }

private:
    CUndoEntityOps m_saved;
};

TEST_F(GripUndoTest, GripDragAndStretchReplayByteForByte)
{
    CCadDrawing d;
    d.SetCurves("", nullptr);
    CGVKCurves& c = *d.GetCurves();
    CCadObject* poly = c.AddNew();
    MakePolyline(poly, {{0, 0}, {10, 0}, {20, 0}, {20, 10}});
    CCadObject* line = c.AddNew();
    CCadObject* region = MakeRegion(c);

    // A grip drag of the grips on (10, 0): polyline vertex 1 and the line's start (type 1),
    // the middle of the region's last outline segment (type 2), all to (10, -1).
    line->SetLine(V(10, 0), V(10, 5), CAD_OBJ_LINE);
    // The selection is made before the first records are taken, so it is not part of the edit
    // under test.
    for (CCadObject* o : {poly, line, region})
        o->Select(TRUE, 1);
    d.CommitUndo();
    const std::vector<std::string> before = Records(c);
    d.BeginUndo(2);
    CUndoStep* step = d.GetCurrentStep();
    step->point1 = V(10, 0);
    step->point2 = V(10, -1);
    // Ids and indexes are parallel lists: entry k of one belongs to entry k of the other, here
    // vertex 1 of the polyline and grip 0 of the line. The second pair of lists does the same for
    // type 2 grips.
    step->gripIds = {poly->id, line->id};
    step->gripIndices = {1, 0};
    step->gripIds2 = {region->id};
    // Segment 3 runs from (20, 0) to (0, 0), so its middle is (10, 0), the same place as the other
    // two grips.
    step->gripIndices2 = {3};
    // After the target come a vertex grip and a type 2 grip, with -1 for the one not used: 1, -1
    // here and -1, 3 for the region.
    poly->DragGrip(10, -1, 1, -1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    line->DragGrip(10, -1, 0, -1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    region->DragGrip(10, -1, -1, 3, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    d.CommitUndo();
    const std::vector<std::string> afterDrag = Records(c);
    // Without a real change, the undo checks below would pass even if undo did nothing.
    ASSERT_NE(afterDrag, before);
    // The middle went down by 1, so both ends of the segment did too. Its second end is vertex 4,
    // and vertex 0, the same corner, follows it.
    EXPECT_NEAR(Vertices(*region)[0].y, -1, 1e-12) << "the closing segment moved its both ends";
    EXPECT_TRUE(region->IsValidRegion());

    // A stretch: the line moved whole, polyline vertices 2 and 3 and region vertex 4.
    d.BeginUndo(10);
    // The pointer is fetched again because a new step has been opened.
    step = d.GetCurrentStep();
    step->value1 = 1;
    step->value2 = -2;
    // The line moves as a whole and is listed by id alone. The polyline appears twice in the grip
    // list, once for each vertex moved.
    step->AddId(line->id);
    step->gripIds = {poly->id, poly->id, region->id};
    step->gripIndices = {2, 3, 4};
    line->Move(1, -2);
    poly->MoveVertices(1, -2, Indexes({2, 3}));
    // Only vertex 4 is listed, but the move takes vertex 0 along, so undo has to bring back both
    // from the one entry.
    region->MoveVertices(1, -2, Indexes({4}));
    d.CommitUndo();
    const std::vector<std::string> afterStretch = Records(c);
    ASSERT_NE(afterStretch, afterDrag);

    // Two steps are taken back in reverse order and redone forwards, each state being compared
    // with the same stored bytes. A coordinate that came back with even its last bit changed would
    // fail.
    for (int round = 0; round < 3; ++round)
    {
        d.Undo();
        EXPECT_EQ(Records(c), afterDrag) << "U1/U3 stretch undone";
        d.Undo();
        EXPECT_EQ(Records(c), before) << "U1/U3 drag undone";
        d.Redo();
        EXPECT_EQ(Records(c), afterDrag) << "U2/U3 drag redone";
        d.Redo();
        EXPECT_EQ(Records(c), afterStretch) << "U2/U3 stretch redone";
    }
}
} // namespace
