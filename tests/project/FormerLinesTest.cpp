// The former lines, the shapes view and the control lines of the outline drawing, on the box
// fuselage moved so that its nose lies at (30, 300) in the side view and (30, -100) on top.
#include "BoxFixture.h"

#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadTextData.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The nose lies off the origin in both views, so a drawn position that leaves out the offset
// cannot match the expected one. The side axis ends at y = 300 and the top axis at y = -100.
constexpr double kNoseX = 30, kSideY = 300, kTopY = -100;
constexpr double kLabel = 20; // 0.02 x 1000

// Opens the box project afresh for each test, moves its outline and computes the formers, so a
// test starts with formers that have positions, corners and shapes. Tests that change positions
// afterwards call Rebuild themselves when they need the derived values.
class FormerLines : public BoxProjectTest
{
protected:
    void SetUp() override
    {
        BoxProjectTest::SetUp();
        project = OpenBox();
        ASSERT_NE(project, nullptr);
        ASSERT_NE(project->GetOutlineDrawing(), nullptr);
        Drawing().MoveAll(kNoseX, -100);
        // The shapes view takes its base height from the extents of the drawing, so they are
        // recomputed once the outline has moved.
        Drawing().RecalcExtents(FALSE);
        Rebuild();
    }
    void TearDown() override
    {
        // The project goes before the base fixture is torn down, so it is destroyed while the
        // surroundings it was opened in still exist.
        project.reset();
        BoxProjectTest::TearDown();
    }
    // Computes the formers first and their shapes from them. A failed ASSERT in here leaves this
    // helper but not the calling test, which runs on with the failure recorded.
    void Rebuild()
    {
        ASSERT_TRUE(ComputeFormers(*project));
        ASSERT_TRUE(project->Formers.CreateShapes(FALSE));
    }
    CGVKCurves& Drawing() { return *project->GetOutlineDrawing()->curves; }
    COrdinate& List() { return project->Formers; }
    // The result is a snapshot in drawing order. Fetch it again after an update call, because that
    // call redraws the layer and the old pointers no longer describe it.
    std::vector<CCadObject*> On(const char* layer) { return LiveOn(Drawing(), layer); }
    // Replaces the whole list. PosPerc is a fraction of the length, so 0.5 on the 1000 mm box is
    // 500 mm. Nothing else is derived here: the former lines can be drawn straight away, while
    // shapes and corners need a Rebuild.
    void Positions(const std::vector<double>& positions)
    {
        List().RemoveAll();
        for (double p : positions)
            List().AddNew()->PosPerc = p;
    }

    std::unique_ptr<CProgetto> project;
};

CRectD Extents(CCadObject* o)
{
    CRectD e;
    o->GetExtents(&e);
    return e;
}

// Starts from NaN, so an entity that reports no end point fails every EXPECT_NEAR on the result,
// where a start of 0 might match by chance.
GeoPoint End(CCadObject* o, int which)
{
    GeoPoint p{std::nan(""), std::nan("")};
    o->GetEndPoint(which, &p);
    return p;
}

// Picks the entities whose links[1] holds the Id of the former. The drawing order is kept, and the
// shapes view test relies on it to tell shape, vertical, horizontal and label apart by index.
std::vector<CCadObject*> OwnedBy(const std::vector<CCadObject*>& all, int id)
{
    std::vector<CCadObject*> out;
    for (CCadObject* o : all)
        if (o->links[1] == id)
            out.push_back(o);
    return out;
}

struct LabelCase
{
    const char* name;
    std::vector<double> positions;
    // One entry per position, in the same order: 0 is the base height, and each step lifts the
    // label by 2 x 20 = 40.
    std::vector<int> raised; // in steps of 2 d
};

class FormerLabels : public FormerLines, public testing::WithParamInterface<LabelCase>
{
};
} // namespace

TEST_P(FormerLabels, StandAtTheirFormersAndCloseOnesAreRaised)
{
    const LabelCase& c = GetParam();
    Positions(c.positions);
    List().UpdateFormerLines();
    const std::vector<CCadObject*> all = On("FORMERS");
    // Each former gives a line and then its label, in list order, which is what makes the indices
    // 2i and 2i + 1 below valid.
    ASSERT_EQ(all.size(), 2 * c.positions.size());
    for (size_t i = 0; i < c.positions.size(); ++i)
    {
        const COrdinata& f = *List().GetAt(static_cast<int>(i));
        const double x = kNoseX + 1000 * c.positions[i];
        CCadObject* line = all[2 * i];
        CCadObject* label = all[2 * i + 1];
        EXPECT_EQ(line->type, CAD_OBJ_CONSTRUCTION_LINE);
        // Both ends share one x, so the line is vertical at the station of its former.
        EXPECT_NEAR(End(line, 0).x, x, 1e-9);
        EXPECT_NEAR(End(line, 1).x, x, 1e-9);
        EXPECT_EQ(line->links[1], f.Id);
        ASSERT_EQ(label->type, CAD_OBJ_TEXT);
        const CCadTextData* t = label->GetTextData();
        // The label shows the place in the list counted from 1, not the Id; the Id is kept in
        // links[1].
        EXPECT_EQ(t->text, FormatString(" #%i", static_cast<int>(i) + 1));
        EXPECT_NEAR(t->insertion.x, x, 1e-9);
        // For a label raised twice this gives 300 + 0.2 x 20 + 2 x 20 x 2 = 384.
        EXPECT_NEAR(t->insertion.y, kSideY + 0.2 * kLabel + 2 * kLabel * c.raised[i], 1e-9) << i;
        EXPECT_FLOAT_EQ(t->style.height, kLabel);
        EXPECT_EQ(label->color, 7);
        EXPECT_EQ(label->links[1], f.Id);
    }
}

// Labels at one height need 40 mm between them: 39 mm raises the second, 41 mm does not. In the
// last case the third label returns to the base height, since it is 41 mm from the first and the
// second, 40 mm away, stands one step higher.
INSTANTIATE_TEST_SUITE_P(Positions, FormerLabels,
                         testing::Values(LabelCase{"far_apart", {0.1, 0.5}, {0, 0}},
                                         LabelCase{"one_mm_apart", {0.5, 0.501}, {0, 1}},
                                         LabelCase{"39_mm_apart", {0.5, 0.539}, {0, 1}},
                                         LabelCase{"41_mm_apart", {0.5, 0.541}, {0, 0}},
                                         LabelCase{"three_one_mm_apart", {0.5, 0.501, 0.502}, {0, 1, 2}},
                                         LabelCase{"one_station", {0.5, 0.5, 0.5}, {0, 1, 2}},
                                         LabelCase{
                                             "raised_label_leaves_room", {0.5, 0.501, 0.541}, {0, 1, 0}}),
                         [](const testing::TestParamInfo<LabelCase>& i) { return i.param.name; });

TEST_F(FormerLines, ShapesViewStacksTheShapesAndShowsFormersWithMessagesInRed)
{
    // A sixth former 1 mm behind the middle one.
    List().InsertCopyAt(3, *List().GetAt(2));
    // The inserted copy shares the station of its source until this line moves it 1 mm back, close
    // enough for the two shapes to overlap if they were drawn at one height.
    List().GetAt(3)->PosPerc = 0.501;
    Rebuild();
    // Set after the Rebuild, so the computation of the formers has no say in it. A former with a
    // message is expected in colour 1, the others in colour 7.
    List().GetAt(4)->Messages = " Radius too large - corrected";
    CRectD before;
    // Measured before the shapes view is drawn, because its shapes and lines would enlarge the
    // extents that the expected heights start from.
    Drawing().GetExtents(&before, FALSE);
    // Side view from 250 to 350, top view from -140 to -60.
    ASSERT_NEAR(before.top, 350, 1e-6);
    ASSERT_NEAR(before.bottom, -140, 1e-6);
    // The extents are 350 + 140 = 490 high, so the gap g is 24.5. The lowest shape then stands at
    // y0 = 424.5 and the vertical lines end at yb = -164.5, below the top view. The margin m is
    // how far the axes reach beyond a shape.
    const double g = 0.05 * 490, y0 = 350 + 50 + g, yb = -140 - g, m = 10;

    // The argument is the index of the former to highlight: its shape gets pen width 2 and its
    // axes pen style 0. The other tests pass -1 to highlight none.
    List().UpdateFormerLinesWithShapes(1);
    const std::vector<CCadObject*> all = On("FORMERS");
    ASSERT_EQ(all.size(), 4u * 6);
    CVertexList grips;
    std::vector<double> ys;
    for (int i = 0; i < 6; ++i)
    {
        COrdinata& f = *List().GetAt(i);
        const std::vector<CCadObject*> own = OwnedBy(all, f.Id);
        ASSERT_EQ(own.size(), 4u);
        CCadObject *shape = own[0], *vertical = own[1], *horizontal = own[2], *label = own[3];
        // The height is read back from the horizontal line instead of being predicted. The
        // remaining checks of this former are relative to it, and the stacking itself is tested by
        // the overlap check and by ys.
        const double x = kNoseX + f.PosMM, y = End(horizontal, 0).y;
        ys.push_back(y);
        EXPECT_EQ(shape->color, i == 4 ? 1 : 7) << i;
        EXPECT_EQ(shape->penWidth, i == 1 ? 2 : 0) << i;
        EXPECT_EQ(vertical->penStyle, i == 1 ? 0 : 2) << i;
        EXPECT_EQ(horizontal->penStyle, i == 1 ? 0 : 2) << i;

        // The copy is the outline moved to (x, y), clear of everything drawn before it.
        CRectD s = Extents(shape), own0;
        f.Shape.GetExtents(&own0);
        EXPECT_NEAR(s.left, own0.left + x, 1e-6);
        EXPECT_NEAR(s.bottom, own0.bottom + y, 1e-6);
        // Compares with the entities drawn earlier and stops at the shape itself, because its own
        // axes run through it. A later former makes the same comparison with this one when its
        // turn comes.
        for (CCadObject* o : all)
        {
            if (o == shape)
                break;
            EXPECT_FALSE(s.Intersects(Extents(o))) << "former " << i << " meets entity " << o->id;
        }
        EXPECT_NEAR(End(vertical, 0).x, x, 1e-9);
        // The vertical line starts 10 above the shape and runs down through both views to yb.
        EXPECT_NEAR(End(vertical, 0).y, s.top + m, 1e-9);
        EXPECT_NEAR(End(vertical, 1).y, yb, 1e-9);
        // The horizontal line reaches half the shape's width plus 10 to either side of the
        // station.
        EXPECT_NEAR(End(horizontal, 0).x, x - (s.Width() / 2 + m), 1e-9);
        EXPECT_NEAR(End(horizontal, 1).x, x + (s.Width() / 2 + m), 1e-9);
        EXPECT_NEAR(label->GetTextData()->insertion.y, y + 0.2 * kLabel, 1e-9);
        // Appends the grips of this former for the same (x, y) to one list, building in former
        // order what the view should have stored in Grips.
        f.CollectGrips(&grips, x, y, TRUE);
    }
    // The first former stands at the base height; the one 1 mm behind the middle is pushed
    // above the middle one.
    EXPECT_NEAR(ys[0], y0, 1e-9);
    // The box is 100 high, so a shape standing over the middle one has to be lifted by more than
    // that.
    EXPECT_GT(ys[3], ys[2] + 100);
    EXPECT_TRUE(List().Grips.IsEqual(grips));
    // Two empty lists would also compare equal, so the list must hold something for the comparison
    // above to count.
    ASSERT_GT(List().Grips.GetSize(), 0);
    for (const VERTEX* v : List().Grips)
        EXPECT_NE(v->owner, 0);
}

namespace
{
struct ControlLinesCase
{
    const char* name;
    // Kind 0 means the radius is set on the former itself, which makes it a key former. The other
    // kinds used here, 1, 2 and 3, leave it between keys.
    std::vector<int> kinds;     // radius interpolation kind of each former
    // A curve also passes through the formers between its keys, and neighbouring curves share
    // their key. For five formers the counts less one therefore add up to 4, as in {3, 3}: 2 + 2.
    std::vector<int> keyCounts; // points of each curve of one corner list
};

class ControlLines : public FormerLines, public testing::WithParamInterface<ControlLinesCase>
{
};
} // namespace

// The control lines run from key former to key former and end at the last one.
TEST_P(ControlLines, RunBetweenKeyFormers)
{
    const ControlLinesCase& c = GetParam();
    // Four different radii, so a curve or handle that takes the radius of another corner ends up
    // at a wrong height.
    const double radii[4] = {4, 3, 2, 1};
    for (int i = 0; i < List().GetSize(); ++i)
    {
        COrdinata* f = List().GetAt(i);
        for (int k = 0; k < 4; ++k)
        {
            f->TipoInterpRaggio[k] = c.kinds[static_cast<size_t>(i)];
            f->RadiusMM[k] = radii[k];
        }
    }
    List().UpdateControlLines();
    std::vector<CCadObject*> curves, handles;
    // Points are handles and everything else is a curve. The split keeps the drawing order, on
    // which the indexing of both lists below depends.
    for (CCadObject* o : On("CONTROL_LINES"))
        (o->type == CAD_OBJ_POINT ? handles : curves).push_back(o);
    // No slant lines: every slant is 0.
    ASSERT_EQ(curves.size(), 4 * c.keyCounts.size());
    // Side upper, side lower, top upper, top lower at (x, y(x)) of the box's former at x.
    auto expected = [&](int corner, const COrdinata& f)
    {
        const double x = kNoseX + f.PosMM;
        // Each radius is taken from the edge towards the axis. With the box 50 high above its axis
        // and 40 wide to each side, side upper is 300 + 50 - 3 = 347 and top lower is -100 + 2 -
        // 40 = -138. The corners use the radii 1, 3, 0 and 2 in that order.
        const double y[4] = {kSideY + f.YUpperMM - 3, kSideY + f.YLowerMM + 1, kTopY + f.HalfWidthMM - 4,
                             kTopY + 2 - f.HalfWidthMM};
        return GeoPoint{x, y[corner]};
    };
    int first = 0;
    for (size_t n = 0; n < c.keyCounts.size(); ++n)
    {
        // With the counts {3, 3} the first curve covers formers 0 to 2 and the second 2 to 4.
        const int last = first + c.keyCounts[n] - 1;
        for (int corner = 0; corner < 4; ++corner)
        {
            // The curves come span by span, with the four corners of one span next to each other.
            CCadObject* o = curves[4 * n + corner];
            // Two points make a straight polyline; from three on the curve is a spline.
            EXPECT_EQ(o->type, c.keyCounts[n] > 2 ? CAD_OBJ_SPLINE : CAD_OBJ_POLYLINE);
            EXPECT_EQ(o->color, corner % 2 == 0 ? 6 : 4);
            EXPECT_EQ(o->penWidth, 2);
            EXPECT_EQ(o->penStyle, 0);
            const GeoPoint a = expected(corner, *List().GetAt(first)),
                           b = expected(corner, *List().GetAt(last));
            EXPECT_NEAR(End(o, 0).x, a.x, 1e-6);
            EXPECT_NEAR(End(o, 0).y, a.y, 1e-6);
            EXPECT_NEAR(End(o, 1).x, b.x, 1e-6) << c.name << " curve " << n << " corner " << corner;
            EXPECT_NEAR(End(o, 1).y, b.y, 1e-6);
        }
        // The next curve starts at the former where this one ended, so there is no gap between
        // them.
        first = last;
    }
    EXPECT_EQ(first, List().GetSize() - 1);

    // Two green handles per former and a blue one per radius set on it.
    size_t keys = 0;
    for (int k : c.kinds)
        keys += k == 0 ? 1 : 0;
    // For middle_key this is 2 x 5 + 4 x 3 = 22 handles.
    ASSERT_EQ(handles.size(), 2 * c.kinds.size() + 4 * keys);
    size_t h = 0;
    for (int i = 0; i < List().GetSize(); ++i)
    {
        const COrdinata& f = *List().GetAt(i);
        const double x = kNoseX + f.PosMM;
        // Here the heights are in the order of the radius index, because that index is the role
        // stored in the handle. This is not the corner order used for the curves above.
        const double y[4] = {kTopY + f.HalfWidthMM - 4, kSideY + f.YUpperMM - 3, kTopY - f.HalfWidthMM + 2,
                             kSideY + f.YLowerMM + 1};
        // The two handles on the axes come first, with the negative roles -1 for the side view and
        // -2 for the top view, followed by the radius handles with roles 0 to 3.
        std::vector<std::pair<int, GeoPoint>> want = {{-1, {x, kSideY}}, {-2, {x, kTopY}}};
        if (c.kinds[static_cast<size_t>(i)] == 0)
            for (int k = 0; k < 4; ++k)
                want.push_back({k, {x, y[k]}});
        for (const auto& [role, at] : want)
        {
            CCadObject* o = handles[h++];
            EXPECT_EQ(o->links[1], f.Id);
            EXPECT_EQ(o->links[2], role);
            // Colours are stored as 0xBBGGRR, so 0x00FF00 is green and 0xFF0000 is blue.
            EXPECT_EQ(o->markerColor, role < 0 ? 0x00FF00u : 0xFF0000u);
            EXPECT_NEAR(PointPos(o).x, at.x, 1e-6);
            EXPECT_NEAR(PointPos(o).y, at.y, 1e-6);
        }
    }
}

// Between them the cases cover a single spline over all formers, splines meeting at a key,
// straight pieces between adjacent keys, and a spline followed by a short straight piece.
INSTANTIATE_TEST_SUITE_P(Kinds, ControlLines,
                         testing::Values(ControlLinesCase{"ends_only", {0, 2, 2, 2, 0}, {5}},
                                         ControlLinesCase{"middle_key", {0, 2, 0, 2, 0}, {3, 3}},
                                         ControlLinesCase{"all_keys", {0, 0, 0, 0, 0}, {2, 2, 2, 2}},
                                         ControlLinesCase{"key_beside_the_last", {0, 1, 3, 0, 0}, {4, 2}}),
                         [](const testing::TestParamInfo<ControlLinesCase>& i) { return i.param.name; });

TEST_F(FormerLines, SlantLinesOnlyWhenAFormerIsSlanted)
{
    // The run with slant 0 has the same key formers as the run with 5, so it shows that the slant
    // itself brings the lines, not the presence of keys.
    for (const double slant : {0.0, 5.0})
    {
        for (int i = 0; i < List().GetSize(); ++i)
        {
            COrdinata* f = List().GetAt(i);
            f->InterpSlantAngle = i == 2 ? 1 : 0;
            f->SlantAngle = i == 2 ? 0 : slant;
            // The upper and lower half widths follow from the slant, so the corners are computed
            // again before the control lines read them.
            f->ComputeCorners(*project, i);
        }
        List().UpdateControlLines();
        std::vector<CCadObject*> slanted;
        // Pen style 2 separates the slant lines from the radius curves, which are drawn with style
        // 0.
        for (CCadObject* o : On("CONTROL_LINES"))
            if (o->type != CAD_OBJ_POINT && o->penStyle == 2)
                slanted.push_back(o);
        if (slant == 0)
        {
            EXPECT_TRUE(slanted.empty());
            continue;
        }
        // Key formers 0, 1, 3, 4: three curves a list, the upper one in magenta.
        ASSERT_EQ(slanted.size(), 6u);
        // The lines come in pairs for each span, upper before lower, so indices 2 and 3 belong to
        // the second span. It runs from key 1 through former 2 to key 3, and its three points make
        // it a spline.
        const COrdinata& f3 = *List().GetAt(3);
        EXPECT_EQ(slanted[2]->type, CAD_OBJ_SPLINE);
        EXPECT_EQ(slanted[2]->color, 6);
        EXPECT_EQ(slanted[3]->color, 4);
        EXPECT_EQ(slanted[2]->penWidth, 0);
        EXPECT_NEAR(End(slanted[2], 1).x, kNoseX + f3.PosMM, 1e-6);
        EXPECT_NEAR(End(slanted[2], 1).y, kTopY + f3.HalfWidthUpperMM, 1e-6);
        EXPECT_NEAR(End(slanted[3], 1).y, kTopY - f3.HalfWidthLowerMM, 1e-6);
        // Without this the end point checks could pass with equal half widths, that is, with a
        // slant that had no effect.
        EXPECT_GT(std::fabs(f3.HalfWidthUpperMM - f3.HalfWidthLowerMM), 1);
    }
}

TEST_F(FormerLines, GripsOfTheShapesViewKnowTheirReference)
{
    for (int i = 0; i < List().GetSize(); ++i)
    {
        COrdinata* f = List().GetAt(i);
        // Kind 0 on the first former alone: the other formers keep their reference grip but get no
        // grips for radii or slant.
        for (int& k : f->TipoInterpRaggio)
            k = i == 0 ? 0 : 2;
        f->InterpSlantAngle = i == 0 ? 0 : 1;
    }
    List().UpdateFormerLinesWithShapes(-1);
    // Copied before the control lines are updated, so the comparison is with what the shapes view
    // itself left behind.
    const CVertexList grips = List().Grips;
    List().UpdateControlLines();
    std::vector<CCadObject*> points;
    for (CCadObject* o : On("CONTROL_LINES"))
        if (o->type == CAD_OBJ_POINT)
            points.push_back(o);
    // The grips are expected first among the points and in their own order, so points[i] belongs
    // to grips[i]. Further handles may follow them.
    ASSERT_GE(points.size(), static_cast<size_t>(grips.GetSize()));
    int reference = -1;
    std::map<int, int> seen;
    for (INT_PTR i = 0; i < grips.GetSize(); ++i)
    {
        const VERTEX& g = *grips[i];
        CCadObject* o = points[static_cast<size_t>(i)];
        ++seen[g.tag];
        // A grip with tag -3 opens the group of its former. The id of its entity is taken before
        // the checks, because the reference carries its own id in links[0] just as the grips after
        // it do.
        if (g.tag == -3)
            reference = o->id;
        EXPECT_EQ(o->links[1], g.owner);
        EXPECT_EQ(o->links[2], g.tag);
        EXPECT_EQ(o->links[0], reference);
        EXPECT_NEAR(PointPos(o).x, g.x, 1e-9);
        EXPECT_NEAR(PointPos(o).y, g.y, 1e-9);
        // In 0xBBGGRR order 0x0080FF is orange, the colour of the slant grips; references are
        // green and the rest blue.
        const COLORREF want = g.tag == 15 || g.tag == 16 ? 0x0080FF : g.tag == -3 ? 0x00FF00 : 0xFF0000;
        EXPECT_EQ(o->markerColor, want) << g.tag;
    }
    // A reference per former; the first former's radii and slant grips.
    EXPECT_EQ(seen[-3], 5);
    for (int role : {10, 11, 12, 13, 15, 16})
        EXPECT_EQ(seen[role], 1) << role;
}

TEST_F(FormerLines, ADrawingWithoutControlLinesKeepsItsFormerLines)
{
    CCadLayer* layer = Drawing().GetLayerRecord(LayerOf(Drawing(), "CONTROL_LINES"));
    ASSERT_NE(layer, nullptr);
    layer->name = "OTHER";
    // The lookup by name goes through a map, which has to be rebuilt before the new name is found
    // and the old one is gone.
    Drawing().GetLayers()->RebuildNameMap();
    // A witness on the renamed layer: it must still be there at the end, so the update has not
    // cleared a layer it was not asked for.
    AddPoint(&Drawing(), "OTHER", 1, 1);
    List().UpdateFormerLines();
    const int size = Drawing().GetSize();
    EXPECT_EQ(On("FORMERS").size(), 10u);
    List().UpdateControlLines();
    // The size of the whole drawing is compared, so an entity added to any other layer would show
    // as well.
    EXPECT_EQ(Drawing().GetSize(), size);
    EXPECT_EQ(On("FORMERS").size(), 10u);
    EXPECT_EQ(On("OTHER").size(), 1u);
}

namespace
{
struct ControlCurveCase
{
    const char* name;
    std::vector<GeoPoint> points;
    short type; // CAD_OBJ_EMPTY: no curve
    GeoPoint last;
};

// AddControlCurve needs no project, just a drawing with the target layer and a list of points, so
// the light fixture is enough.
class ControlCurve : public ProjectTest, public testing::WithParamInterface<ControlCurveCase>
{
};
} // namespace

TEST_P(ControlCurve, DrawsThePointsAndKeepsTheLast)
{
    const ControlCurveCase& c = GetParam();
    auto drawing = DrawingWithLayers({"CONTROL_LINES"});
    CVertexList points;
    for (const GeoPoint& p : c.points)
        points.AddVertex(p.x, p.y, 1);
    COrdinate::AddControlCurve(drawing.get(), &points, "CONTROL_LINES", 6, 2, 3);
    // The call uses up the list except for its last point, which then serves as the first point of
    // the next curve. This holds even when nothing is drawn.
    ASSERT_EQ(points.GetSize(), 1);
    // Compared exactly, since the point is kept as it was and not computed.
    EXPECT_EQ(points[0]->x, c.last.x);
    EXPECT_EQ(points[0]->y, c.last.y);
    if (c.type == CAD_OBJ_EMPTY)
    {
        EXPECT_EQ(drawing->GetSize(), 0);
        return;
    }
    ASSERT_EQ(drawing->GetSize(), 1);
    CCadObject* o = drawing->GetAt(0);
    EXPECT_EQ(o->type, c.type);
    EXPECT_EQ(o->layer, LayerOf(*drawing, "CONTROL_LINES"));
    EXPECT_EQ(o->color, 6);
    EXPECT_EQ(o->penWidth, 2);
    EXPECT_EQ(o->penStyle, 3);
    EXPECT_TRUE(std::isfinite(Extents(o).Width()));
    EXPECT_NEAR(End(o, 1).x, c.points.back().x, 1e-9);
}

// A curve needs two different points: one point, or several at the same place, draw nothing. A
// point that is not a number is dropped before the type is chosen, so three points with one NaN
// leave two and give a polyline.
INSTANTIATE_TEST_SUITE_P(
    Points, ControlCurve,
    testing::Values(ControlCurveCase{"one", {{1, 2}}, CAD_OBJ_EMPTY, {1, 2}},
                    ControlCurveCase{"two", {{0, 0}, {10, 5}}, CAD_OBJ_POLYLINE, {10, 5}},
                    ControlCurveCase{"three", {{0, 0}, {10, 5}, {20, 0}}, CAD_OBJ_SPLINE, {20, 0}},
                    ControlCurveCase{"coincident", {{4, 4}, {4, 4}, {4, 4}}, CAD_OBJ_EMPTY, {4, 4}},
                    ControlCurveCase{"two_coincident", {{4, 4}, {4, 4}}, CAD_OBJ_EMPTY, {4, 4}},
                    ControlCurveCase{"not_a_number_left_out",
                                     {{0, 0}, {std::numeric_limits<double>::quiet_NaN(), 1}, {10, 0}},
                                     CAD_OBJ_POLYLINE,
                                     {10, 0}}),
    [](const testing::TestParamInfo<ControlCurveCase>& i) { return i.param.name; });

// Positions that are not numbers, huge or negative, and thousands of formers at one station:
// every operation ends and draws the formers it can place.
TEST_F(FormerLines, HostileFormersEndAndTheRestIsDrawn)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // On a length of 1000 mm the position 1e308 overflows to infinity, so it can be placed no
    // better than NaN. The negative one is finite and lies at x = 30 - 100 = -70.
    Positions({0.5, nan, 1e308, -0.1, 0.6});
    Rebuild();
    for (int i = 0; i < List().GetSize(); ++i)
        for (int& k : List().GetAt(i)->TipoInterpRaggio)
            k = 0;
    List().UpdateFormerLines();
    // Two entities for each of the three formers at 0.5, -0.1 and 0.6.
    EXPECT_EQ(On("FORMERS").size(), 6u);
    List().UpdateFormerLinesWithShapes(0);
    List().UpdateControlLines();
    for (const char* layer : {"FORMERS", "CONTROL_LINES"})
        for (CCadObject* o : On(layer))
        {
            const CRectD e = Extents(o);
            EXPECT_TRUE(std::isfinite(e.left) && std::isfinite(e.right) && std::isfinite(e.top) &&
                        std::isfinite(e.bottom))
                << layer << " entity " << o->id;
        }
    EXPECT_EQ(OwnedBy(On("FORMERS"), List().GetAt(0)->Id).size(), 4u);
    EXPECT_EQ(OwnedBy(On("FORMERS"), List().GetAt(1)->Id).size(), 0u);

    std::vector<double> crowd(10000, 0.5);
    Positions(crowd);
    Rebuild();
    List().UpdateFormerLines();
    const std::vector<CCadObject*> lines = On("FORMERS");
    ASSERT_EQ(lines.size(), 20000u);
    // Every label at the shared station goes one step above the one before, so the last of 10000
    // stands at 300 + 4 + 40 x 9999 = 400264.
    EXPECT_NEAR(lines.back()->GetTextData()->insertion.y, kSideY + 0.2 * kLabel + 2 * kLabel * 9999, 1e-6);
    List().UpdateFormerLinesWithShapes(-1);
    EXPECT_EQ(On("FORMERS").size(), 40000u);
    List().UpdateControlLines();
    // Two axis handles per former give at least 20000 entities; the curves are left open by the
    // bound.
    EXPECT_GE(On("CONTROL_LINES").size(), 20000u);

    // With no outline drawing the three updates have to return quietly. Nothing is read back, and
    // Drawing() and On() must not be used from here on because they dereference the drawing.
    project->OutlineDrawing.reset();
    List().UpdateFormerLines();
    List().UpdateFormerLinesWithShapes(0);
    List().UpdateControlLines();
}

// Grips of an earlier shapes view are not drawn once the view can no longer be made.
TEST_F(FormerLines, AShapesViewThatCannotBeDrawnLeavesNoGrips)
{
    List().UpdateFormerLinesWithShapes(-1);
    // There must be grips to lose, or the check for an empty list below would prove nothing.
    ASSERT_GT(List().Grips.GetSize(), 0);
    CCadLayer* layer = Drawing().GetLayerRecord(LayerOf(Drawing(), "FORMERS"));
    ASSERT_NE(layer, nullptr);
    layer->name = "OTHER";
    Drawing().GetLayers()->RebuildNameMap();
    List().UpdateFormerLinesWithShapes(-1);
    EXPECT_EQ(List().Grips.GetSize(), 0);
    List().UpdateControlLines();
    // Role -3 marks the reference grip of the shapes view, so its absence shows that no group of
    // old grips was drawn.
    for (CCadObject* o : On("CONTROL_LINES"))
        EXPECT_NE(o->links[2], -3);
}

namespace
{
struct EllipticCase
{
    const char* name;
    // 0 means the joint height is set on the former itself, 1 that it is interpolated.
    int jointKind;
    int forcedCircle;
    bool handle;
};

class EllipticControlLines : public FormerLines, public testing::WithParamInterface<EllipticCase>
{
};
} // namespace

// An elliptic former puts its joint height into all four corner lists and gets a joint handle
// when the joint is set on it and it is not a forced circle.
TEST_P(EllipticControlLines, TakeTheJoint)
{
    const EllipticCase& c = GetParam();
    // The radii make keys of the two end formers alone, so any break in the curves at former 2
    // comes from its joint.
    for (int i = 0; i < List().GetSize(); ++i)
        for (int& k : List().GetAt(i)->TipoInterpRaggio)
            k = i == 0 || i == 4 ? 0 : 2;
    COrdinata* e = List().GetAt(2);
    e->TipoOrdinata = 1;
    // Written straight to the former with no Rebuild after it, so the control lines are drawn from
    // exactly this height.
    e->YJointMM = 12;
    e->TipoInterpOffsetYPuntoRaccordo = c.jointKind;
    e->FORCE_TRUE_CIRCLE = c.forcedCircle;
    List().UpdateControlLines();
    std::vector<CCadObject*> curves, joints;
    for (CCadObject* o : On("CONTROL_LINES"))
    {
        // Role 0 is also the role of the first radius handle. On this former it can mean just the
        // joint, because none of its radii is set on it.
        if (o->type != CAD_OBJ_POINT)
            curves.push_back(o);
        else if (o->links[1] == e->Id && o->links[2] == 0)
            joints.push_back(o);
    }
    // A joint set on the former closes every corner curve there.
    ASSERT_EQ(curves.size(), c.jointKind == 0 ? 8u : 4u);
    const double x = kNoseX + e->PosMM;
    const double y[4] = {kSideY + 12, kSideY + 12, kTopY + 12, kTopY + 12};
    for (int corner = 0; corner < 4; ++corner)
    {
        // The first four curves start at former 0, so point 2 is former 2 in both cases: the end
        // of a three-point curve when the joint closes it, the middle of a five-point curve
        // otherwise.
        std::vector<GeoPoint> through = ControlPointsOf(curves[static_cast<size_t>(corner)]);
        ASSERT_GE(through.size(), 3u);
        EXPECT_NEAR(through[2].x, x, 1e-9);
        EXPECT_NEAR(through[2].y, y[corner], 1e-9);
    }
    ASSERT_EQ(joints.size(), c.handle ? 1u : 0u);
    if (c.handle)
    {
        EXPECT_NEAR(PointPos(joints[0]).x, x, 1e-9);
        EXPECT_NEAR(PointPos(joints[0]).y, kSideY + 12, 1e-9);
        EXPECT_EQ(joints[0]->markerColor, 0xFF0000u);
    }
}

// A forced circle still breaks the curves at the former, giving 8 of them, but loses the handle.
// An interpolated joint does neither, although its height is still used.
INSTANTIATE_TEST_SUITE_P(Joints, EllipticControlLines,
                         testing::Values(EllipticCase{"set_on_it", 0, 0, true},
                                         EllipticCase{"forced_circle", 0, 1, false},
                                         EllipticCase{"interpolated", 1, 0, false}),
                         [](const testing::TestParamInfo<EllipticCase>& i) { return i.param.name; });
