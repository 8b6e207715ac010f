// The outline layers of a fuselage drawing: defaults, end points, copies from a template,
// fits and the rendered outline containers.
#include "ProjectTestSupport.h"

#include "styles/TextStyle.h"

#include <cmath>
#include <limits>

namespace
{
using OutlineLayers = CadTest;

struct Expected
{
    const char* layer;
    short type;
    std::vector<GeoPoint> points; // the point's position, or the spline's control points
};

// Compares the whole entity array with the table, row by row, so the order of creation is checked
// together with layer, type and points.
void ExpectEntities(const CGVKCurves& c, const std::vector<Expected>& table)
{
    // The sizes must agree before the loop, because each table row is used as an index into the
    // drawing.
    ASSERT_EQ(c.GetSize(), static_cast<int>(table.size()));
    for (size_t i = 0; i < table.size(); ++i)
    {
        SCOPED_TRACE(i);
        CCadObject* o = c.GetAt(static_cast<int>(i));
        EXPECT_EQ(o->layer, LayerOf(c, table[i].layer));
        // The type is asserted first, since it decides whether the position or the control points
        // are read below.
        ASSERT_EQ(o->type, table[i].type);
        const std::vector<GeoPoint> got =
            o->type == CAD_OBJ_POINT ? std::vector<GeoPoint>{PointPos(o)} : ControlPointsOf(o);
        ASSERT_EQ(got.size(), table[i].points.size());
        for (size_t k = 0; k < got.size(); ++k)
        {
            EXPECT_NEAR(got[k].x, table[i].points[k].x, 1e-9);
            EXPECT_NEAR(got[k].y, table[i].points[k].y, 1e-9);
        }
    }
}
} // namespace

TEST_F(OutlineLayers, DefaultsComeInTableOrderAndTheLeftHalfMirrorsTheRight)
{
    auto c = OutlineDrawing();
    ASSERT_TRUE(c->CreateDefaultSideOutlines());
    ASSERT_TRUE(c->CreateDefaultTopOutlines());
    const short P = CAD_OBJ_POINT, S = CAD_OBJ_SPLINE;
    // Each layer gets its nose point, its tail point and then its spline. Other tests rely on this
    // layout: the splines sit at the indexes 2, 5, 8 and 11.
    ExpectEntities(*c, {
                           {"SIDE_UPPER", P, {{0, 400}}},
                           {"SIDE_UPPER", P, {{1000, 400}}},
                           {"SIDE_UPPER", S, {{0, 400}, {200, 480}, {400, 480}, {1000, 400}}},
                           {"SIDE_LOWER", P, {{0, 400}}},
                           {"SIDE_LOWER", P, {{1000, 400}}},
                           {"SIDE_LOWER", S, {{0, 400}, {200, 340}, {400, 340}, {1000, 400}}},
                           {"TOP_RIGHT", P, {{0, 0}}},
                           {"TOP_RIGHT", P, {{1000, 0}}},
                           {"TOP_RIGHT", S, {{0, 0}, {200, 70}, {400, 70}, {1000, 0}}},
                           {"TOP_LEFT", P, {{0, 0}}},
                           {"TOP_LEFT", P, {{1000, 0}}},
                           {"TOP_LEFT", S, {{0, 0}, {200, -70}, {400, -70}, {1000, 0}}},
                       });
    CCadSplineData* upper = c->GetAt(2)->GetSplineData();
    EXPECT_TRUE(upper->hasTangents);
    EXPECT_DOUBLE_EQ(upper->startTangentY, 80);
    EXPECT_DOUBLE_EQ(upper->endTangentX, 100);
    // Index 11 is the left spline. Mirroring about y = 0 turns the sign of the tangents' y as well
    // as that of the points.
    CCadSplineData* left = c->GetAt(11)->GetSplineData();
    EXPECT_NEAR(left->startTangentY, -70, 1e-9);
    EXPECT_NEAR(left->endTangentY, 10, 1e-9);
    EXPECT_DOUBLE_EQ(c->GetAt(0)->GetPointSize(), 5.0);
}

TEST_F(OutlineLayers, MissingLayersRefuseBeforeAnythingIsAdded)
{
    // One layer of each pair exists and its partner does not. The empty drawing at the end shows
    // that both layers are looked up before the first entity is created.
    auto c = DrawingWithLayers({"SIDE_UPPER", "TOP_RIGHT"});
    EXPECT_FALSE(c->CreateDefaultSideOutlines());
    EXPECT_FALSE(c->CreateDefaultTopOutlines());
    EXPECT_EQ(c->GetSize(), 0);
}

TEST_F(OutlineLayers, TopDefaultsSucceedWhileTheMirrorFailsAndTheLeftHalfKeepsItsContent)
{
    auto c = OutlineDrawing();
    // A left layer with content is not overwritten by the mirror. The call still returns TRUE, so
    // its result speaks for the right half only.
    AddPoint(c.get(), "TOP_LEFT", 7, 7);
    EXPECT_TRUE(c->CreateDefaultTopOutlines());
    ASSERT_EQ(LiveOn(*c, "TOP_LEFT").size(), 1u);
    EXPECT_DOUBLE_EQ(PointPos(LiveOn(*c, "TOP_LEFT")[0]).x, 7);
}

struct EndPointCase
{
    const char* name;
    std::vector<GeoPoint> points;
    // The expected return value. The start and end points are compared in the failing cases too,
    // because the outputs are written there as well.
    bool ok;
    GeoPoint start, end;
};

class LayerEndPoints : public CadTestWithParam<EndPointCase>
{
};

TEST_P(LayerEndPoints, FirstAndLastFoundOrderedByX)
{
    const EndPointCase& k = GetParam();
    auto c = OutlineDrawing();
    for (const GeoPoint& p : k.points)
        AddPoint(c.get(), "SIDE_UPPER", p.x, p.y);
    // The outputs begin at (-1, -1), a value no case expects, so a point left unwritten shows up.
    VERTEX s = V(-1, -1), e = V(-1, -1);
    // The name is given in lower case on purpose: layers are found regardless of case.
    EXPECT_EQ(c->GetLayerEndPoints("side_upper", &s, &e) != 0, k.ok);
    EXPECT_DOUBLE_EQ(s.x, k.start.x);
    EXPECT_DOUBLE_EQ(s.y, k.start.y);
    EXPECT_DOUBLE_EQ(e.x, k.end.x);
    EXPECT_DOUBLE_EQ(e.y, k.end.y);
}

// Exactly two points make a valid pair. With three, the first and last in array order are
// reported, (50, 1) and (900, 3), although the middle one has the smallest x. A single point goes
// to the end and leaves the start at zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerEndPoints,
    testing::Values(EndPointCase{"two", {{900, 1}, {10, 2}}, true, {10, 2}, {900, 1}},
                    EndPointCase{"three", {{50, 1}, {10, 2}, {900, 3}}, false, {50, 1}, {900, 3}},
                    EndPointCase{"equal_x_later_is_start", {{5, 1}, {5, 2}}, true, {5, 2}, {5, 1}},
                    EndPointCase{"one", {{5, 1}}, false, {0, 0}, {5, 1}},
                    EndPointCase{"none", {}, false, {0, 0}, {0, 0}}),
    [](const testing::TestParamInfo<EndPointCase>& i) { return std::string(i.param.name); });

TEST_F(OutlineLayers, PointsThatAreNotNumbersMakeNoOutline)
{
    auto c = OutlineDrawing();
    c->CreateDefaultSideOutlines();
    c->CreateDefaultTopOutlines();
    VERTEX a, b, t1, t2;
    ASSERT_TRUE(c->GetOutlineEndPoints(&a, &b, &t1, &t2));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    AddPoint(c.get(), "SIDE_LOWER", nan, nan);
    // Index 4 is the lower tail point. Removing it after the addition leaves two points on the
    // layer, so the refusal is due to the value that is not a number and not to the count.
    c->RemoveAt(4);
    EXPECT_FALSE(c->GetOutlineEndPoints(&a, &b, &t1, &t2));
    EXPECT_FALSE(c->GetLayerEndPoints("SIDE_LOWER", &a, &b));
    EXPECT_FALSE(c->FitSideOutlines(0, 2000, 0, 100, FALSE));
}

TEST_F(OutlineLayers, MissingLayerGivesAllZeroExtentsAndLeavesOutputsAlone)
{
    auto c = DrawingWithLayers({"SIDE_UPPER"});
    const CRectD r = c->GetOutlineLayerExtents("TOP_LEFT");
    EXPECT_TRUE(r.IsAllZero());
    // A missing layer leaves the outputs untouched, while an existing but empty one sets them to
    // zero, as the case "none" shows.
    VERTEX s = V(3, 3), e = V(4, 4);
    EXPECT_FALSE(c->GetLayerEndPoints("TOP_LEFT", &s, &e));
    EXPECT_DOUBLE_EQ(s.x, 3);
    EXPECT_DOUBLE_EQ(e.x, 4);
}

TEST_F(OutlineLayers, TemplateLayerOfOnePointAndOneSplineIsCopiedAndRefused)
{
    auto source = OutlineDrawing();
    AddPoint(source.get(), "SIDE_UPPER", 0, 0);
    AddSpline(source.get(), "SIDE_UPPER", {{0, 0}, {10, 5}, {20, 0}});
    AddPoint(source.get(), "SIDE_LOWER", 1, 1);
    // The layers stand in another order than SIDE_UPPER first, so a copied entity needs the layer
    // index of the target, found by name.
    auto c = DrawingWithLayers({"FORMERS", "SIDE_LOWER", "SIDE_UPPER"});
    AddPoint(c.get(), "SIDE_UPPER", 99, 99);
    // The return value judges the content and not the copying: one point and one spline are
    // copied, but an outline needs two points, so the result is FALSE.
    EXPECT_FALSE(c->CopyOutlineLayer("SIDE_UPPER", source.get()));
    const std::vector<CCadObject*> got = LiveOn(*c, "SIDE_UPPER");
    // The old point (99, 99) is gone, since the copy replaces what the layer held.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]->type, CAD_OBJ_POINT);
    EXPECT_DOUBLE_EQ(PointPos(got[0]).x, 0);
    EXPECT_EQ(got[1]->type, CAD_OBJ_SPLINE);
    EXPECT_TRUE(LiveOn(*c, "SIDE_LOWER").empty());
    AddPoint(source.get(), "SIDE_UPPER", 20, 0);
    EXPECT_TRUE(c->CopyOutlineLayer("side_upper", source.get()));
    // Three entities and not five: a second copy replaces the first one instead of adding to it.
    EXPECT_EQ(LiveOn(*c, "SIDE_UPPER").size(), 3u);
}

TEST_F(OutlineLayers, FitInPlaceChangesNothing)
{
    auto c = OutlineDrawing();
    c->CreateDefaultSideOutlines();
    c->CreateDefaultTopOutlines();
    CRectD r;
    // The height is measured on the curves themselves, because a spline can swing beyond its
    // control points. With this height, the old ends and the old nose level, the scale is 1 and
    // the shift is 0.
    r.UnionRect(c->GetOutlineLayerExtents("SIDE_LOWER"), c->GetOutlineLayerExtents("SIDE_UPPER"));
    const std::vector<GeoPoint> before = ControlPointsOf(c->GetAt(2));
    ASSERT_TRUE(c->FitSideOutlines(0, 1000, 400, r.Height(), FALSE));
    const std::vector<GeoPoint> after = ControlPointsOf(c->GetAt(2));
    for (size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_NEAR(after[i].x, before[i].x, 1e-9);
        EXPECT_NEAR(after[i].y, before[i].y, 1e-9);
    }
    EXPECT_NEAR(PointPos(c->GetAt(1)).x, 1000, 1e-9);
}

TEST_F(OutlineLayers, FitKeepingProportionsScalesBothWaysAndOnlyMovesThePoints)
{
    auto c = OutlineDrawing();
    c->CreateDefaultSideOutlines();
    c->CreateDefaultTopOutlines();
    // The arguments are nose x, tail x, nose y, height and whether proportions are kept. With TRUE
    // the height of 123 has no effect; the length alone gives the scale, (2100 - 100) / 1000 = 2.
    ASSERT_TRUE(c->FitSideOutlines(100, 2100, 50, 123, TRUE));
    // sx = sy = 2 about the nose (0, 400), then moved by (100, -350).
    const std::vector<GeoPoint> upper = ControlPointsOf(c->GetAt(2));
    // The point (200, 480) goes to 200 * 2 + 100 = 500 and 400 + 80 * 2 - 350 = 210.
    EXPECT_NEAR(upper[1].x, 500, 1e-9);
    EXPECT_NEAR(upper[1].y, 210, 1e-9);
    EXPECT_NEAR(upper[3].x, 2100, 1e-9);
    EXPECT_NEAR(upper[3].y, 50, 1e-9);
    // Tangents are scaled but not shifted: 80 * 2 = 160.
    EXPECT_NEAR(c->GetAt(2)->GetSplineData()->startTangentY, 160, 1e-9);
    EXPECT_NEAR(PointPos(c->GetAt(0)).x, 100, 1e-9);
    EXPECT_NEAR(PointPos(c->GetAt(0)).y, 50, 1e-9);
    // Index 4 is the tail point of the lower layer, which has to move together with the upper one.
    EXPECT_NEAR(PointPos(c->GetAt(4)).x, 2100, 1e-9);
    EXPECT_NEAR(PointPos(c->GetAt(4)).y, 50, 1e-9);
    // The top outline is left alone.
    EXPECT_NEAR(ControlPointsOf(c->GetAt(8))[1].y, 70, 1e-9);
}

TEST_F(OutlineLayers, FitWithoutProportionsTakesTheHeightOfBothSideOutlines)
{
    auto c = OutlineDrawing();
    c->CreateDefaultSideOutlines();
    c->CreateDefaultTopOutlines();
    CRectD r;
    r.UnionRect(c->GetOutlineLayerExtents("SIDE_LOWER"), c->GetOutlineLayerExtents("SIDE_UPPER"));
    // The vertical scale comes from the upper and lower outline together, so both keep their
    // relation to each other.
    const double sy = 300 / r.Height();
    ASSERT_TRUE(c->FitSideOutlines(0, 500, 400, 300, FALSE));
    const std::vector<GeoPoint> lower = ControlPointsOf(c->GetAt(5));
    // The length halves, so x = 200 becomes 100. The point lies 60 below the nose level of 400,
    // and that distance is scaled by sy.
    EXPECT_NEAR(lower[1].x, 100, 1e-9);
    EXPECT_NEAR(lower[1].y, 400 - 60 * sy, 1e-9);
    // The spline's curve does not scale exactly with its points: the project fits ten times.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(c->FitTopOutlines(0, 500, 0, 100, FALSE));
    CRectD top;
    top.UnionRect(c->GetOutlineLayerExtents("TOP_LEFT"), c->GetOutlineLayerExtents("TOP_RIGHT"));
    // The tolerance is wide because repeated fitting only approaches the wanted height.
    EXPECT_NEAR(top.Height(), 100, 0.01);
}

TEST_F(OutlineLayers, FitWithEndPointsOfEqualXChangesNothing)
{
    auto c = OutlineDrawing();
    AddPoint(c.get(), "SIDE_UPPER", 0, 400);
    // Nose and tail share x = 0, so the length to scale from is zero and no factor can be formed.
    // Both modes have to refuse.
    AddPoint(c.get(), "SIDE_UPPER", 0, 500);
    AddSpline(c.get(), "SIDE_UPPER", {{0, 400}, {100, 450}, {0, 500}});
    // The lower and right layers get points at different x, so the unusable pair is on the upper
    // layer alone.
    AddPoint(c.get(), "SIDE_LOWER", 0, 400);
    AddPoint(c.get(), "SIDE_LOWER", 1000, 400);
    AddPoint(c.get(), "TOP_RIGHT", 0, 0);
    AddPoint(c.get(), "TOP_RIGHT", 1000, 0);
    const std::vector<GeoPoint> before = ControlPointsOf(c->GetAt(2));
    EXPECT_FALSE(c->FitSideOutlines(0, 2000, 0, 100, FALSE));
    EXPECT_FALSE(c->FitSideOutlines(0, 2000, 0, 100, TRUE));
    const std::vector<GeoPoint> after = ControlPointsOf(c->GetAt(2));
    EXPECT_DOUBLE_EQ(after[1].x, before[1].x);
    EXPECT_DOUBLE_EQ(PointPos(c->GetAt(1)).y, 500);
}

TEST_F(OutlineLayers, ExtractionKeepsATailFirstChainInArrayOrderAndRecomputesExtents)
{
    auto c = OutlineDrawing();
    AddPoint(c.get(), "SIDE_UPPER", 1000, 400);
    // The spline nearer the tail is added first and stays first in the target.
    AddSpline(c.get(), "SIDE_UPPER", {{500, 450}, {1000, 400}});
    AddSpline(c.get(), "SIDE_UPPER", {{100, 400}, {500, 450}});
    AddPoint(c.get(), "SIDE_UPPER", 100, 400);
    AddSpline(c.get(), "SIDE_LOWER", {{0, 0}, {1, 1}});
    CGVKCurves target;
    // Old extents and an old circle are put into the target to show that the extraction clears
    // both.
    target.extents.SetRect(-5, -5, 5000, 5000);
    target.AddNew()->SetCircle({3, 3}, 1);
    ASSERT_TRUE(c->ExtractOutline(&target, "SIDE_UPPER"));
    ASSERT_EQ(target.GetSize(), 2);
    // The nose (100, 400) becomes the origin, so (500, 450) turns into (400, 50).
    EXPECT_NEAR(ControlPointsOf(target.GetAt(0))[0].x, 400, 1e-9);
    EXPECT_NEAR(ControlPointsOf(target.GetAt(0))[0].y, 50, 1e-9);
    EXPECT_NEAR(ControlPointsOf(target.GetAt(1))[0].x, 0, 1e-9);
    CRectD e;
    target.GetExtents(&e, FALSE);
    // The tail at x = 1000 ends up at 1000 - 100 = 900; a leftover of the old extents would give
    // 5000.
    EXPECT_NEAR(e.right, 900, 1e-6);
    EXPECT_NEAR(e.left, 0, 1e-6);
    // No outline: the target stays empty.
    EXPECT_FALSE(c->ExtractOutline(&target, "SIDE_LOWER"));
    EXPECT_EQ(target.GetSize(), 0);
}

TEST_F(OutlineLayers, FormersLayerSwitchesOffAndItsLabelsAloneAreDeselected)
{
    auto c = OutlineDrawing();
    CTextStyle style;
    CCadObject* label = c->AddNew();
    label->SetText("#1", V(0, 0), 0, 1, 0, 5, style);
    label->SetLayer(LayerOf(*c, "FORMERS"));
    label->Select(TRUE, 1);
    CCadObject* other = c->AddNew();
    other->SetText("x", V(0, 0), 0, 1, 0, 5, style);
    other->SetLayer(LayerOf(*c, "SIDE_UPPER"));
    other->Select(TRUE, 1);
    // The first argument switches the layer on or off, the second selects or deselects its labels.
    c->SetFormersLayerState(FALSE, FALSE);
    EXPECT_EQ(c->GetLayerRecord(LayerOf(*c, "FORMERS"))->on, 0);
    EXPECT_FALSE(label->IsSelected());
    // The text on the other layer keeps its selection, so the layer decides and not the entity
    // type alone.
    EXPECT_TRUE(other->IsSelected());
    c->SetFormersLayerState(TRUE, TRUE);
    EXPECT_EQ(c->GetLayerRecord(LayerOf(*c, "FORMERS"))->on, 1);
    EXPECT_TRUE(label->IsSelected());
}

TEST_F(OutlineLayers, LayerUtilitiesTouchOnlyTheirLayer)
{
    auto c = OutlineDrawing();
    c->CreateDefaultSideOutlines();
    // The indexes 0 to 2 are the upper layer and 3 to 5 the lower, in both cases two points
    // followed by a spline.
    c->SelectLayerEntities("SIDE_UPPER", TRUE, 0);
    EXPECT_TRUE(c->GetAt(0)->IsSelected());
    EXPECT_FALSE(c->GetAt(3)->IsSelected());
    c->SelectLayerEntitiesOfType("SIDE_LOWER", CAD_OBJ_SPLINE, TRUE, 0);
    EXPECT_TRUE(c->GetAt(5)->IsSelected());
    EXPECT_FALSE(c->GetAt(4)->IsSelected());
    // Points lose their selection on whatever layer they lie; the selected spline at index 2 keeps
    // it.
    c->DeselectPoints();
    EXPECT_FALSE(c->GetAt(0)->IsSelected());
    EXPECT_TRUE(c->GetAt(2)->IsSelected());
    // An entity already marked as erased is taken out of the array too, so the count falls from 6
    // to 3 and not to 4.
    c->GetAt(3)->erased = 2;
    c->DeleteLayerEntities("SIDE_LOWER");
    EXPECT_EQ(c->GetSize(), 3);
    c->DeleteLayerEntities("NO_SUCH_LAYER");
    EXPECT_EQ(c->GetSize(), 3);
}
