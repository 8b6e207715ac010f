// Transforms of whole containers: which entities each one reaches, and that
// pieces appended by a split are not transformed a second time.
#include "CadTestSupport.h"

#include "core/Transform2D.h"
#include "dimensions/DimData.h"
#include "drawing/GVKCurves.h"

#include <cmath>
#include <numbers>

namespace
{
// Builds small CGVKCurves containers by hand, runs whole-container transforms on them and reads
// the result back from extents, end points or leader data. Erased entities are the dividing line:
// a translation reaches them, while a half turn, mirroring and XY scaling pass them by. Left
// supplies the one coordinate most checks need to see whether an entity moved.
class ContainerTransformTest : public CadTest
{
};

double Left(CCadObject* o)
{
    CRectD r;
    o->GetExtents(&r);
    return r.left;
}

TEST_F(ContainerTransformTest, TransformAllMovesErasedEntitiesOnlyForATranslation)
{
    struct Case
    {
        const char* name;
        CTransform2D t;
        double liveLeft, erasedLeft;
    };
    // The line from x 0 to 1 shifted by 3 starts at 3, erased or not. A half turn about the origin
    // carries the live line to -1..0, while the erased one still starts at 0.
    Case cases[] = {{"translation", {}, 3, 3}, {"half turn", {}, -1, 0}};
    cases[0].t.Translate(3, 0);
    cases[1].t.Rotate(std::numbers::pi);
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CGVKCurves curves;
        CCadObject* live = curves.AddNew();
        live->SetLine(VERTEX{0, 0}, VERTEX{1, 0}, CAD_OBJ_LINE);
        CCadObject* erased = curves.AddNew();
        erased->SetLine(VERTEX{0, 0}, VERTEX{1, 0}, CAD_OBJ_LINE);
        erased->erased = 4;
        curves.TransformAll(&c.t);
        EXPECT_NEAR(Left(live), c.liveLeft, 1e-9);
        EXPECT_NEAR(Left(erased), c.erasedLeft, 1e-9);
        EXPECT_EQ(erased->erased, 4);
    }
}

TEST_F(ContainerTransformTest, IdentityChangesNothing)
{
    CGVKCurves curves;
    CCadObject* o = curves.AddNew();
    o->SetLine(VERTEX{0, 0}, VERTEX{1, 0}, CAD_OBJ_LINE);
    // Cleared after the line is built, so that a flag seen below can only come from TransformAll.
    o->SetModified(FALSE);
    CTransform2D identity;
    curves.TransformAll(&identity);
    EXPECT_FALSE(o->IsModified());
}

TEST_F(ContainerTransformTest, ScaleXYAllScalesAppendedPiecesOnceAndSkipsErased)
{
    CGVKCurves curves;
    CCadObject* poly = curves.AddNew();
    poly->BeginPolyline(0, 0);
    poly->AppendPoint(10, 0);
    poly->AppendPointWithBulge(10, 10, 1.0);
    poly->AppendPoint(0, 10);
    CCadObject* erased = curves.AddNew();
    erased->SetCircle({1, 1}, 1);
    erased->erased = 2;
    curves.ScaleXYAll(VERTEX{0, 0}, 2, 1);
    ASSERT_EQ(curves.GetSize(), 5) << "three pieces appended";
    EXPECT_EQ(erased->type, CAD_OBJ_CIRCLE) << "erased entities are left";
    GeoPoint end;
    ASSERT_TRUE(curves.GetAt(4)->GetEndPoint(1, &end));
    EXPECT_NEAR(end.x, 0, 1e-9);
    // Both ends of this piece lie at x 10 in the polyline: one scaling by 2 gives 20, a second
    // would give 40. The end tested above is at x 0 and could not show the difference.
    ASSERT_TRUE(curves.GetAt(3)->GetEndPoint(0, &end));
    EXPECT_NEAR(end.x, 20, 1e-9) << "scaled once, not again as an appended entity";
}

TEST_F(ContainerTransformTest, MirrorAllAndMoveAllCountWhatTheyReach)
{
    CGVKCurves curves;
    for (int i = 0; i < 3; ++i)
        curves.AddNew()->SetLine(VERTEX{0, 0}, VERTEX{1, 1}, CAD_OBJ_LINE);
    curves.GetAt(1)->erased = 1;
    // Mirroring counts the two live lines and leaves the erased one at 0; MoveAll below counts all
    // three and takes it to 1.
    EXPECT_EQ(curves.MirrorAll(VERTEX{0, 0}, VERTEX{0, 1}), 2);
    EXPECT_NEAR(Left(curves.GetAt(0)), -1, 1e-9);
    EXPECT_NEAR(Left(curves.GetAt(1)), 0, 1e-9);
    EXPECT_EQ(curves.MoveAll(1, 0), 3);
    EXPECT_NEAR(Left(curves.GetAt(1)), 1, 1e-9);
}

TEST_F(ContainerTransformTest, LeaderRotatedTwiceTurnsByTwiceTheAngle)
{
    CGVKCurves curves;
    CCadObject* o = curves.AddNew();
    MakePolyline(o, {{0, 0}, {4, 3}});
    o->type = CAD_OBJ_LEADER;
    o->data = MakeDimData(CAD_OBJ_LEADER);
    auto* d = dynamic_cast<CCadLeaderData*>(o->data.get());
    ASSERT_NE(d, nullptr);
    d->vertices.AddVertex(0, 0, 1);
    d->vertices.AddVertex(4, 3, 1);
    d->annotationAngle = 0.1;
    const double theta = 0.35;
    curves.RotateAll(VERTEX{1, 0}, theta);
    curves.RotateAll(VERTEX{1, 0}, theta);
    // Fetched again, so the checks hold even if a rotation put a new object into o->data.
    d = dynamic_cast<CCadLeaderData*>(o->data.get());
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(d->annotationAngle, 0.1 + 2 * theta, 1e-12);
    const double c = std::cos(2 * theta), s = std::sin(2 * theta);
    // Seen from the centre (1, 0) the vertex (4, 3) is (3, 3), and that offset turns by 0.7 in
    // all.
    EXPECT_NEAR(d->vertices[1]->x, 1 + 3 * c - 3 * s, 1e-9);
    EXPECT_NEAR(d->vertices[1]->y, 3 * s + 3 * c, 1e-9);
}
} // namespace
