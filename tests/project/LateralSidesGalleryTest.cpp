// Pictures of the box's outer side panel against their references: the side slots of single
// and double slotted formers and a row of automatic lightening holes; a dovetail split and a
// cut part turned flat.
#include "BoxFixture.h"
#include "DenseFormers.h"
#include "GalleryCompare.h"

#include "project/CutPart.h"

#include <QPainter>

#include <cmath>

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

// The same panel split by a dovetail line through its middle web before the holes are cut,
// and one of its pieces as a cut part: laid at 20 degrees, then turned flat for the sheet.
TEST_F(LateralSidesGallery, BoxSidePanelDovetailSplitAndACutPartTurnedFlat)
{
    auto p = LoadBox();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->Formers.Recompute(-1, TRUE));
    ASSERT_TRUE(p->Formers.CreateShapes(FALSE));
    ASSERT_TRUE(p->Formers.ApplySheeting(FALSE));
    ASSERT_TRUE(BuildDenseFormers(*p));
    for (int i = 0; i < p->Formers.GetSize(); ++i)
        p->Formers.GetAt(i)->ApplicaSideSlotsSingle = 1;
    p->CreateLateralSidesStep1(0, false);
    p->CreateLateralSidesStep2(0, false);
    CSplitLine* line = p->SidesBreaks.AddNew();
    line->Pc = MakeVertex(p->GetFormerDevelopedPosition(2), 0);
    line->Angolo = M_PI / 2;
    line->SLOTTED = 1;
    line->NumSlots = 2;
    p->CreateLateralSidesStep3(0, false);
    ASSERT_EQ(p->LateralSidesSplit[0].GetSize(), 2);
    ASSERT_TRUE(p->CreateSideLighteningHoles(0, 0, 4, 4));
    p->ApplySideLightening(0, false);
    CGVKCurves& panels = p->LateralSidesFinal[0];
    ASSERT_GE(panels.GetSize(), 2);
    // The pieces keep the panel's area less the holes; the largest becomes the cut part.
    double area = 0;
    CCadObject* largest = nullptr;
    for (CCadObject* piece : panels)
    {
        area += std::fabs(piece->GetArea());
        if (!largest || std::fabs(piece->GetArea()) > std::fabs(largest->GetArea()))
            largest = piece;
    }
    EXPECT_LT(area, p->LateralSidesArea[0]);

    CCutPart part;
    part.Name = "LS-1";
    part.CurvesOriginal.AddCopy(largest, nullptr, kKeepLayer);
    CRectD e;
    part.CurvesOriginal.RecalcExtents(FALSE);
    part.CurvesOriginal.GetExtents(&e, FALSE);
    part.CurvesOriginal.RotateAll(e.CenterPoint(), 20 * M_PI / 180);
    part.OrientMode = 2;
    ASSERT_TRUE(part.ApplySplits());
    ASSERT_TRUE(part.ApplyHoles());
    ASSERT_TRUE(part.Orient());
    EXPECT_NEAR(part.OrientAngle, -20 * M_PI / 180, 0.0018);

    panels.RecalcExtents(FALSE);
    CRectD world;
    panels.GetExtents(&world, FALSE);
    world.InflateRect(10, 10);
    CGVKCurves* turned = part.GetCurvesFinal();
    turned->RecalcExtents(FALSE);
    CRectD laid, flat;
    part.CurvesOriginal.GetExtents(&laid, FALSE);
    turned->GetExtents(&flat, FALSE);
    laid.InflateRect(10, 10);
    flat.InflateRect(10, 10);
    QImage img(1400, 600, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    painter.drawImage(0, 0, RenderFormerDrawings({{&panels, 0, 0}}, world, 1400, 200));
    painter.drawImage(0, 200, RenderFormerDrawings({{&part.CurvesOriginal, 0, 0}}, laid, 700, 400));
    painter.drawImage(700, 200, RenderFormerDrawings({{turned, 0, 0}}, flat, 700, 400));
    painter.end();
    EXPECT_TRUE(GalleryMatchesReference(img, "project_lateral_split_cut_part.png", 400));
}
