// A picture of the box's outer side panel against its reference: the side slots of single
// and double slotted formers and a row of automatic lightening holes.
#include "BoxFixture.h"
#include "DenseFormers.h"
#include "GalleryCompare.h"

namespace
{
class LateralSidesGallery : public BoxProjectTest
{
};
} // namespace

TEST_F(LateralSidesGallery, BoxSidePanelWithSlotsAndHoles)
{
    auto p = LoadBox();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->Formers.Recompute(-1, TRUE));
    ASSERT_TRUE(p->Formers.CreateShapes(FALSE));
    ASSERT_TRUE(p->Formers.ApplySheeting(FALSE));
    ASSERT_TRUE(BuildDenseFormers(*p));
    for (int i = 0; i < p->Formers.GetSize(); ++i)
    {
        COrdinata* f = p->Formers.GetAt(i);
        f->ApplicaSideSlotsSingle = i % 2 == 0;
        f->ApplicaSideSlotsDouble = i % 2 == 1;
    }
    p->CreateLateralSidesStep1(0, false);
    p->CreateLateralSidesStep2(0, false);
    // Single slots on formers 1, 3 and 5, double ones on 2 and 4; those of the end formers
    // open out of the panel, the others are holes.
    ASSERT_EQ(p->LateralSidesSlotted[0].GetSize(), 1);
    EXPECT_EQ(p->LateralSidesSlotted[0].GetAt(0)->GetRegionHoleCount(), 5);
    p->CreateLateralSidesStep3(0, false);
    ASSERT_TRUE(p->CreateSideLighteningHoles(0, 0, 4, 4));
    p->ApplySideLightening(0, false);
    ASSERT_GT(p->LateralSidesFinal[0].GetSize(), 0);
    // The holes cut through the slotted panel.
    EXPECT_LT(p->LateralSidesFinal[0].GetAt(0)->GetArea(), p->LateralSidesArea[0] - 1000);

    CGVKCurves& panels = p->LateralSidesFinal[0];
    panels.RecalcExtents(FALSE);
    CRectD world;
    panels.GetExtents(&world, FALSE);
    world.InflateRect(10, 10);
    const QImage img = RenderFormerDrawings({{&panels, 0, 0}}, world, 1400, 200);
    EXPECT_TRUE(GalleryMatchesReference(img, "project_lateral_sides.png", 400));
}
