// Cut part outlines: the stages of splits, lightening holes and orientation, the fall-back
// of their getters, the hole warning, and the turn search, with areas checked against GEOS.
#include "BoxFixture.h"
#include "ProjectTestSupport.h"

#include "platform/ui/MessageBox.h"
#include "project/CutPart.h"
#include "project/Ordinata.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;

using CutPartTest = ProjectTest;

// Records the messages shown during its lifetime and confirms them with IDOK. Tests that loop
// create one per round, so the list starts empty each time. Its address is held by the handler, so
// it must not be copied or moved.
struct Recorder
{
    std::vector<CString> texts;
    Recorder()
    {
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                texts.push_back(text);
                return IDOK;
            });
    }
    // Clears the handler for whoever comes next. A recorder that is still alive outside this one
    // would stop recording.
    ~Recorder() { SetMessageBoxHandler({}); }
};

// Adds a filled region to the list and returns the object that lives there. The points must be an
// open, non-empty ring, since the first one is repeated here to close it.
CCadObject* AddPolygon(CGVKCurves* c, const std::vector<GeoPoint>& pts)
{
    CCadObject outline;
    std::vector<GeoPoint> closed = pts;
    closed.push_back(pts.front());
    MakePolyline(&outline, closed);
    CCadObject* r = c->AddNew();
    // A failure is recorded without leaving the function: the ASSERT macros need a function
    // returning void.
    EXPECT_TRUE(r->SetRegionFrom(outline, FALSE, FALSE, FALSE));
    // Fixed values, so that a test which sets others can tell inherited attributes from these.
    r->SetRegionFillColor(40);
    r->SetRegionTransparency(0);
    return r;
}

// The corners run anticlockwise when x0 < x1 and y0 < y1.
CCadObject* AddRect(CGVKCurves* c, double x0, double y0, double x1, double y1)
{
    return AddPolygon(c, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// A w x h rectangle centred at c whose long side lies at the angle.
void AddTurnedRect(CGVKCurves* c, GeoPoint centre, double w, double h, double angle)
{
    // The corners are set out around the origin, turned there and then moved to the centre, so the
    // angle has no effect on where the centre lies.
    std::vector<GeoPoint> pts;
    for (GeoPoint p :
         {GeoPoint{-w / 2, -h / 2}, GeoPoint{w / 2, -h / 2}, GeoPoint{w / 2, h / 2}, GeoPoint{-w / 2, h / 2}})
        pts.push_back({centre.x + p.x * std::cos(angle) - p.y * std::sin(angle),
                       centre.y + p.x * std::sin(angle) + p.y * std::cos(angle)});
    AddPolygon(c, pts);
}

// Adds up the objects one by one. Overlapping pieces are counted twice, so a wrong overlap shows
// as too large a sum.
double AreaSum(const CGVKCurves& c)
{
    double a = 0;
    for (CCadObject* o : c)
        a += o->GetArea();
    return a;
}

double GeosArea(const GEOSGeometry* g)
{
    // GEOSArea_r returns 1 on success. On failure the expectation reports it and the area stays 0.
    double a = 0;
    EXPECT_EQ(GEOSArea_r(GeosContext(), g, &a), 1);
    return a;
}

CGeosGeometryPtr GeosOf(CCadObject* o)
{
    // The pointer class takes over the new geometry and frees it. It can be empty when no geometry
    // could be made, which is why some callers check it first.
    return CGeosGeometryPtr(o->CreateGeosGeometry(FALSE));
}

CRectD Extents(CGVKCurves* c)
{
    CRectD e;
    c->MeasureExtents(&e, FALSE);
    return e;
}

void AddVerticalSplit(CCutPart* part, double x)
{
    // The new line keeps its default angle, which makes the cut vertical. At x = 50 a 100 x 50
    // outline falls into two pieces of 50 x 50.
    part->Splits.AddNew()->Pc = V(x, 0);
}

TEST_F(CutPartTest, ANewPartHasTheRecordsValuesAndShowsItsOriginalOutline)
{
    CCutPart part;
    EXPECT_EQ(part.Type, -1);
    EXPECT_TRUE(part.Name.IsEmpty());
    EXPECT_EQ(part.ThicknessMM, -1.0);
    EXPECT_EQ(part.OrientMode, 0);
    EXPECT_EQ(part.OrientAngle, 1.570796326794897);
    EXPECT_EQ(part.CustomQuantity, 0);
    EXPECT_EQ(part.Quantity, 1);
    EXPECT_EQ(part.QuantityDivisor, 1);
    EXPECT_EQ(part.Piece.CheckHoleArea, 0);
    EXPECT_EQ(part.Piece.Holes.GetSize(), 0);
    AddRect(&part.CurvesOriginal, 0, 0, 100, 50);
    // No split lines, holes or turn: every stage stays empty.
    EXPECT_TRUE(part.ApplySplits());
    // Having nothing to do counts as success. The stage is left empty, and the getters take that
    // as a sign to fall back to an earlier one.
    EXPECT_TRUE(part.ApplyHoles());
    EXPECT_TRUE(part.Orient());
    EXPECT_EQ(part.CurvesSplitParts.GetSize(), 0);
    EXPECT_EQ(part.CurvesHoles.GetSize(), 0);
    EXPECT_EQ(part.CurvesOriented.GetSize(), 0);
    // Addresses are compared: the getter hands out the list of the stage itself, not a copy.
    EXPECT_EQ(part.GetCurvesFinal(), &part.CurvesOriginal);
    EXPECT_EQ(part.GetCurvesOriginal(), &part.CurvesOriginal);
}

TEST_F(CutPartTest, TwoSplitPiecesAndOneCrossingHoleComeBackHoledEachOnce)
{
    CCutPart part;
    part.Name = "F-3";
    CCadObject* outline = AddRect(&part.CurvesOriginal, 0, 0, 100, 50);
    // Unlike the values set by AddPolygon, so finding 77 and 30 on the pieces proves that they
    // come from the outline.
    outline->SetRegionFillColor(77);
    outline->SetRegionTransparency(30);
    AddVerticalSplit(&part, 50);
    ASSERT_TRUE(part.ApplySplits());
    ASSERT_EQ(part.CurvesSplitParts.GetSize(), 2);
    EXPECT_EQ(part.GetCurvesAfterSplits(), &part.CurvesSplitParts);
    for (CCadObject* o : part.CurvesSplitParts)
    {
        EXPECT_EQ(o->GetRegionFillColor(), 77);
        EXPECT_EQ(o->GetRegionTransparency(), 30);
        EXPECT_NEAR(o->GetArea(), 2500, 1e-6);
    }
    // A 20 x 10 hole across the split.
    part.Piece.Holes.AddNew()->SetRectangleShape(V(50, 25), 20, 10, 0);
    Recorder messages;
    ASSERT_TRUE(part.ApplyHoles());
    EXPECT_TRUE(messages.texts.empty());
    // Two pieces and not four: the hole meets both of them, but each piece must be taken into the
    // result once.
    ASSERT_EQ(part.CurvesHoles.GetSize(), 2);
    EXPECT_EQ(part.GetCurvesFinal(), &part.CurvesHoles);
    // By GEOS: the part minus the hole.
    CGVKCurves hole;
    // The same hole as a plain polygon: 50 ± 10 by 25 ± 5.
    AddRect(&hole, 40, 20, 60, 30);
    CGeosGeometryPtr whole = GeosOf(outline), cutter = GeosOf(hole.GetAt(0));
    CGeosGeometryPtr expected(GEOSDifference_r(GeosContext(), whole.Get(), cutter.Get()));
    EXPECT_NEAR(AreaSum(part.CurvesHoles), GeosArea(expected.Get()), 1e-6);
    for (CCadObject* o : part.CurvesHoles)
    {
        // The hole reaches 10 into each half over a height of 10, so each piece loses 100 of its
        // 2500.
        EXPECT_NEAR(o->GetArea(), 2400, 1e-6);
        EXPECT_EQ(o->GetRegionFillColor(), 77);
    }
}

TEST_F(CutPartTest, HolesSwitchedOffLeaveTheStageEmpty)
{
    CCutPart part;
    AddRect(&part.CurvesOriginal, 0, 0, 100, 50);
    // A shaped hole wholly outside the part clips to nothing and is switched off.
    ASSERT_TRUE(part.Piece.Holes.AddQuadHole(V(200, 0), V(240, 0), V(240, 40), V(200, 40), 2, 0,
                                             kAlleggShapedHole, 0));
    // The result must not depend on the area check. Both rounds use the same part, so the second
    // also shows that a hole already switched off stays off.
    for (int check : {0, 1})
    {
        SCOPED_TRACE(check);
        part.Piece.CheckHoleArea = check;
        Recorder messages;
        // No usable hole is a success with an empty stage, in contrast to a hole that leaves
        // nothing of the part, which fails.
        EXPECT_TRUE(part.ApplyHoles());
        EXPECT_EQ(part.Piece.Holes.GetAt(0)->usable, 0);
        EXPECT_EQ(part.CurvesHoles.GetSize(), 0);
        EXPECT_TRUE(messages.texts.empty());
        EXPECT_EQ(part.GetCurvesFinal(), &part.CurvesOriginal);
    }
}

TEST_F(CutPartTest, AHoleCoveringThePartWarnsAndKeepsTheSplitPieces)
{
    CCutPart part;
    part.Name = "AF-2";
    AddRect(&part.CurvesOriginal, 0, 0, 100, 50);
    AddVerticalSplit(&part, 30);
    ASSERT_TRUE(part.ApplySplits());
    // Reaches from -100 to 200 in x and from -125 to 175 in y, so both pieces vanish completely.
    part.Piece.Holes.AddNew()->SetRectangleShape(V(50, 25), 300, 300, 0);
    Recorder messages;
    EXPECT_FALSE(part.ApplyHoles());
    // One message for the part, although two pieces are affected.
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], CString("Problem occurred applying lightening holes to AF-2.\n"
                                         "Lightening holes not applied!"));
    // Despite the failure the stage is filled with the uncut pieces, so later steps still have an
    // outline to work on.
    ASSERT_EQ(part.CurvesHoles.GetSize(), 2);
    EXPECT_NEAR(AreaSum(part.CurvesHoles), 5000, 1e-6);
    // The pieces are also kept in their order: 30 x 50 and 70 x 50 would give different areas if
    // swapped.
    EXPECT_NEAR(part.CurvesHoles.GetAt(0)->GetArea(), part.CurvesSplitParts.GetAt(0)->GetArea(), 1e-9);
}

struct OrientCase
{
    const char* name;
    int mode;
    double angle;  // OrientAngle found (or kept)
    double height; // of the final outline
    double width;
};

TEST_F(CutPartTest, TheTurnSearchFindsTheFlatAndTheUprightPosition)
{
    // Height of a 100 x 10 rectangle turned by 30 degrees: 50 + 8.66 = 58.66.
    const double h30 = 100 * std::sin(kPi / 6) + 10 * std::cos(kPi / 6);
    // The rectangle already lies at 30 degrees. Turning it by -30 makes it flat, by +60 upright.
    // The kept case has width 0 because its width is not compared.
    const OrientCase cases[] = {
        {"smallest height", 2, -kPi / 6, 10, 100},
        {"smallest width", 3, kPi / 3, 100, 10},
        {"given angle", 1, -kPi / 6, 10, 100},
        {"kept", 0, 1.570796326794897, h30, 0},
    };
    for (const OrientCase& k : cases)
    {
        SCOPED_TRACE(k.name);
        CCutPart part;
        AddTurnedRect(&part.CurvesOriginal, {70, 40}, 100, 10, kPi / 6);
        part.OrientMode = k.mode;
        // Given for mode 1 alone. The other cases start from the default angle, which the search
        // overwrites and mode 0 leaves as it is.
        if (k.mode == 1)
            part.OrientAngle = -kPi / 6;
        ASSERT_TRUE(part.Orient());
        EXPECT_NEAR(part.OrientAngle, k.angle, 1e-9);
        const CRectD e = Extents(part.GetCurvesFinal());
        EXPECT_NEAR(e.Height(), k.height, 1e-6);
        if (k.mode == 0)
        {
            // Without a turn the stage stays empty and the extents above are those of the original
            // outline.
            EXPECT_EQ(part.CurvesOriented.GetSize(), 0);
            continue;
        }
        EXPECT_NEAR(e.Width(), k.width, 1e-6);
        // Turned about the centre of the extents: the centre stays.
        EXPECT_NEAR(e.CenterPoint().x, 70, 1e-6);
        EXPECT_NEAR(e.CenterPoint().y, 40, 1e-6);
        // 100 x 10: a turn must neither lose nor distort area.
        EXPECT_NEAR(AreaSum(part.CurvesOriented), 1000, 1e-6);
    }
}

TEST_F(CutPartTest, ThirtyDegreesFlatIsReachedAfterSixHundredSteps)
{
    CCutPart part;
    AddTurnedRect(&part.CurvesOriginal, {0, 0}, 100, 10, kPi / 6);
    part.OrientMode = 2;
    ASSERT_TRUE(part.Orient());
    // The search starts at -90 degrees and goes on in steps of 0.1 degree, so -30 degrees comes
    // after 600 of them. The steps are summed one by one because a single multiplication could
    // round differently, and the comparison below is exact.
    double b = -1.570796326794897;
    for (int i = 0; i < 600; ++i)
        b += 0.0017453292519943296;
    EXPECT_EQ(part.OrientAngle, b);
    EXPECT_NEAR(part.OrientAngle, -0.5236, 1e-4);
    part.OrientMode = 3;
    // This search again starts from the original outline, not from the flat result of the one
    // before. From the flat outline the upright position would be at 90 degrees, not at 60.
    ASSERT_TRUE(part.Orient());
    EXPECT_NEAR(part.OrientAngle, 1.0472, 1e-4);
}

TEST_F(CutPartTest, ACircleKeepsTheFirstAngleTried)
{
    CCutPart part;
    part.CurvesOriginal.AddNew()->SetCircle({20, 30}, 15);
    part.OrientMode = 2;
    ASSERT_TRUE(part.Orient());
    // All turns of a circle have the same extents. A tie keeps the angle found first, the -90
    // degrees at which the search starts.
    EXPECT_EQ(part.OrientAngle, -1.570796326794897);
}

TEST_F(CutPartTest, ModeOneAtAngleZeroAndUnknownModesChangeNothing)
{
    CCutPart part;
    AddTurnedRect(&part.CurvesOriginal, {0, 0}, 100, 10, kPi / 6);
    part.OrientMode = 2;
    ASSERT_TRUE(part.Orient());
    // The rounds below need a filled stage, otherwise leaving it alone and emptying it would look
    // the same.
    ASSERT_GT(part.CurvesOriented.GetSize(), 0);
    // Modes above 3, negative ones taken as unsigned among them, leave the stage as it was.
    for (int mode : {4, 99, -1})
    {
        part.OrientMode = mode;
        // A value the search would overwrite, so finding it unchanged shows that none took place.
        part.OrientAngle = 0.3;
        EXPECT_TRUE(part.Orient());
        EXPECT_EQ(part.OrientAngle, 0.3);
        EXPECT_GT(part.CurvesOriented.GetSize(), 0);
    }
    part.OrientMode = 1;
    part.OrientAngle = 0;
    EXPECT_TRUE(part.Orient());
    // Angle 0 in mode 1 differs from an unknown mode: it succeeds too, but it empties the stage,
    // so the original outline is shown again.
    EXPECT_EQ(part.CurvesOriented.GetSize(), 0);
    EXPECT_EQ(part.GetCurvesFinal(), &part.CurvesOriginal);
    // An angle that is no number turns nothing and fails.
    ASSERT_TRUE(part.Orient());
    part.OrientMode = 2;
    // Fills the stage once more, so that the failing call has something to empty.
    ASSERT_TRUE(part.Orient());
    part.OrientMode = 1;
    part.OrientAngle = std::nan("");
    // The failure must not leave the earlier turned outline behind, as the getters would go on
    // returning it.
    EXPECT_FALSE(part.Orient());
    EXPECT_EQ(part.CurvesOriented.GetSize(), 0);
}

TEST_F(CutPartTest, StagesBuildOnTheLatestNonEmptyOne)
{
    CCutPart part;
    AddRect(&part.CurvesOriginal, 0, 0, 100, 50);
    AddVerticalSplit(&part, 50);
    // Lies wholly in the left half, from 20 to 30 in both directions, so just one of the two
    // pieces changes: 5000 - 100 = 4900.
    part.Piece.Holes.AddNew()->SetRectangleShape(V(25, 25), 10, 10, 0);
    part.OrientMode = 1;
    part.OrientAngle = kPi / 2;
    // The order matters. Each step reads what the earlier stages hold at the moment of the call.
    ASSERT_TRUE(part.ApplySplits());
    ASSERT_TRUE(part.ApplyHoles());
    ASSERT_TRUE(part.Orient());
    ASSERT_EQ(part.CurvesOriented.GetSize(), 2);
    EXPECT_NEAR(AreaSum(part.CurvesOriented), 4900, 1e-6);
    const CRectD e = Extents(part.GetCurvesFinal());
    // A quarter turn exchanges the sides: 100 x 50 becomes 50 x 100.
    EXPECT_NEAR(e.Width(), 50, 1e-6);
    EXPECT_NEAR(e.Height(), 100, 1e-6);
    // Removing the split lines empties their stage; the holes then cut the whole outline.
    part.Splits.RemoveAll();
    ASSERT_TRUE(part.ApplySplits());
    EXPECT_EQ(part.GetCurvesAfterSplits(), &part.CurvesOriginal);
    ASSERT_TRUE(part.ApplyHoles());
    EXPECT_EQ(part.CurvesHoles.GetSize(), 1);
    EXPECT_NEAR(AreaSum(part.CurvesHoles), 4900, 1e-6);
}

TEST_F(CutPartTest, ADovetailSplitGivesInterlockingPiecesThatTileThePart)
{
    CCutPart part;
    AddRect(&part.CurvesOriginal, 0, 0, 300, 60);
    CSplitLine* s = part.Splits.AddNew();
    s->Pc = V(150, 30);
    s->Angolo = kPi / 2;
    // Makes the cut a dovetail instead of a straight line, here with three slots.
    s->SLOTTED = 1;
    s->NumSlots = 3;
    ASSERT_TRUE(part.ApplySplits());
    ASSERT_EQ(part.CurvesSplitParts.GetSize(), 2);
    GEOSContextHandle_t ctx = GeosContext();
    CGeosGeometryPtr a = GeosOf(part.CurvesSplitParts.GetAt(0)), b = GeosOf(part.CurvesSplitParts.GetAt(1));
    CGeosGeometryPtr whole = GeosOf(part.CurvesOriginal.GetAt(0));
    // Three checks together prove the tiling: no common area, a union equal to the part, and areas
    // adding up to 300 x 60 = 18000.
    CGeosGeometryPtr both(GEOSIntersection_r(ctx, a.Get(), b.Get()));
    CGeosGeometryPtr u(GEOSUnion_r(ctx, a.Get(), b.Get()));
    // The symmetric difference holds gaps as well as anything sticking out, so zero rules out
    // both.
    CGeosGeometryPtr left(GEOSSymDifference_r(ctx, u.Get(), whole.Get()));
    EXPECT_NEAR(GeosArea(both.Get()), 0, 1e-6);
    EXPECT_NEAR(GeosArea(left.Get()), 0, 1e-6);
    EXPECT_NEAR(GeosArea(a.Get()) + GeosArea(b.Get()), 18000, 1e-6);
}
} // namespace
namespace
{
TEST_F(CutPartTest, ASplitTheRegionOperationsCannotMakeFailsAndShowsTheOriginal)
{
    // A self-crossing outline: GEOS makes no pieces of it.
    CCutPart part;
    CCadObject outline;
    // The two long edges cross at (50, 25), giving a bow tie. Making a region of it still
    // succeeds; the split is the step that fails.
    MakePolyline(&outline, {{0, 0}, {100, 50}, {100, 0}, {0, 50}, {0, 0}});
    ASSERT_TRUE(part.CurvesOriginal.AddNew()->SetRegionFrom(outline, FALSE, FALSE, FALSE));
    AddVerticalSplit(&part, 30);
    EXPECT_FALSE(part.ApplySplits());
    // A failed split leaves no partial pieces, so the getter falls back to the original outline.
    EXPECT_EQ(part.CurvesSplitParts.GetSize(), 0);
    EXPECT_EQ(part.GetCurvesFinal(), &part.CurvesOriginal);
}
} // namespace

namespace
{
using CutPartOfBox = BoxProjectTest;

// The formers of the box fixture, split along the axis with a dovetail and across, then
// holed: by GEOS the pieces add up to each former, never overlap, and cover it.
TEST_F(CutPartOfBox, FormerOutlinesSplitIntoPiecesThatTileThemByGeos)
{
    auto p = LoadBox();
    ASSERT_TRUE(p);
    // The order is needed: the shapes must exist before the sheeting is applied to them, and the
    // sheeted curves are the outlines used below.
    ASSERT_TRUE(p->Formers.CreateShapes(FALSE));
    ASSERT_TRUE(p->Formers.ApplySheeting(FALSE));
    GEOSContextHandle_t ctx = GeosContext();
    // Counts the formers really tested. Those without sheeted curves are skipped, and without the
    // final check the test could pass having compared nothing.
    int checked = 0;
    for (int i = 0; i < p->Formers.GetSize(); ++i)
    {
        SCOPED_TRACE(i);
        COrdinata* f = p->Formers.GetAt(i);
        if (f->CurvesSheeted.GetSize() == 0)
            continue;
        CCutPart part;
        part.Name = FormatString("F-%i", i + 1);
        // A copy, so splitting and holing do not touch the former of the project.
        part.CurvesOriginal.Copy(f->CurvesSheeted);
        CSplitLine* axis = part.Splits.AddNew();
        axis->Pc = V(0, 0);
        axis->SLOTTED = 1;
        axis->NumSlots = 2;
        CSplitLine* across = part.Splits.AddNew();
        across->Pc = V(0, 3);
        across->Angolo = 0.1;
        ASSERT_TRUE(part.ApplySplits());
        CGVKCurves* pieces = part.GetCurvesAfterSplits();
        // A lower limit only, as the number of pieces depends on how the two cuts meet the outline
        // of each former.
        ASSERT_GE(pieces->GetSize(), 2);
        CGeosGeometryPtr whole;
        for (CCadObject* o : part.CurvesOriginal)
        {
            CGeosGeometryPtr g = GeosOf(o);
            ASSERT_TRUE(g);
            // The first geometry is handed over by Release; after that a new union replaces the
            // old one. The union is made before Reset frees its input.
            whole.Reset(whole ? GEOSUnion_r(ctx, whole.Get(), g.Get()) : g.Release());
        }
        // The tolerance grows with the former, one millionth of its area, so large and small
        // outlines are judged alike.
        const double area = GeosArea(whole.Get()), tol = 1e-6 * area;
        double sum = 0;
        CGeosGeometryPtr covered;
        for (CCadObject* o : *pieces)
        {
            CGeosGeometryPtr g = GeosOf(o);
            ASSERT_TRUE(g);
            sum += GeosArea(g.Get());
            if (covered)
            {
                // Comparing each piece with the union of those before it covers all pairs without
                // a second loop.
                CGeosGeometryPtr both(GEOSIntersection_r(ctx, covered.Get(), g.Get()));
                EXPECT_NEAR(GeosArea(both.Get()), 0, tol);
            }
            covered.Reset(covered ? GEOSUnion_r(ctx, covered.Get(), g.Get()) : g.Release());
        }
        EXPECT_NEAR(sum, area, tol);
        CGeosGeometryPtr left(GEOSSymDifference_r(ctx, covered.Get(), whole.Get()));
        EXPECT_NEAR(GeosArea(left.Get()), 0, tol);

        // A round hole on the axis: the holed pieces are the pieces minus the hole.
        part.Piece.Holes.AddNew()->SetEllipseShape(V(0, 0), 6, 6, 0);
        Recorder messages;
        ASSERT_TRUE(part.ApplyHoles());
        EXPECT_TRUE(messages.texts.empty());
        CGVKCurves hole;
        // The cutter is the region the hole itself uses. An ideal circle of area 9π could differ
        // from its outline by more than the tolerance.
        hole.AddCopy(part.Piece.Holes.GetAt(0)->regions.GetAt(0), nullptr, kCurrentLayer);
        CGeosGeometryPtr cutter = GeosOf(hole.GetAt(0));
        CGeosGeometryPtr expected(GEOSDifference_r(ctx, whole.Get(), cutter.Get()));
        double holed = 0;
        for (CCadObject* o : part.CurvesHoles)
        {
            CGeosGeometryPtr g = GeosOf(o);
            ASSERT_TRUE(g);
            holed += GeosArea(g.Get());
        }
        EXPECT_NEAR(holed, GeosArea(expected.Get()), tol);
        // The hole is small enough neither to swallow a piece nor to cut one in two, so the number
        // of pieces stays the same.
        EXPECT_EQ(part.CurvesHoles.GetSize(), pieces->GetSize());
        ++checked;
    }
    EXPECT_GE(checked, 3);
}
} // namespace
