// Picture of the box's angled formers through the driver's chain (dense formers,
// construction, crossings, holes, splits): upright, tilted and split by the middle former
// with a band, split with half-height tabs, and lightened, against the reference.
#include "AngledFixture.h"
#include "DriverAngled.h"
#include "GalleryCompare.h"

#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
using AngledGallery = AngledTest;

// The first piece's extents seed the box, so the default value of out never widens the union; an
// empty list returns that default unchanged.
CRectD PiecesBox(const CGVKCurves& c)
{
    CRectD out;
    bool first = true;
    for (CCadObject* o : c)
    {
        CRectD r;
        o->GetExtents(&r);
        if (first)
            out = r;
        else
            out.UnionRect(out, r);
        first = false;
    }
    return out;
}

// Sums over the pieces, so a former split in two is still checked by one total.
int Holes(const CGVKCurves& c)
{
    int n = 0;
    for (CCadObject* o : c)
        n += o->GetRegionHoleCount();
    return n;
}
} // namespace

TEST_F(AngledGallery, BoxAngledFormersFinalPieces)
{
    std::unique_ptr<CProgetto> p = LoadBox("box_angled");
    ASSERT_TRUE(p);
    ASSERT_EQ(p->FormersAngled.GetSize(), 4);
    fs::create_directories(dir.file("out"));
    // The driver's output is held back and shown only in failure messages. The capture is ended
    // before the assertion on written, which may leave the test early.
    testing::internal::CaptureStdout();
    const bool written = WriteAngledStages(*p, dir.file("out/"));
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(written) << printed;

    // A plane tilted by a cuts the 94 high section over 94 / cos a: 108.54 at 30 degrees and 97.32
    // at 15. The width across stays 74.
    const double tilted = 94 / std::cos(std::numbers::pi / 6);
    struct Case
    {
        int pieces, holes;
        double width, height;
    };
    // One row per former, in list order; width and height are those of all its pieces together.
    const Case cases[] = {
        {1, 0, 74, 94},
        {2, 0, 74, tilted},
        {2, 0, 74, tilted},
        {1, 1, 74, 94 / std::cos(std::numbers::pi / 12)},
    };
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        COrdinataAngled* a = p->FormersAngled.GetAt(i);
        EXPECT_EQ(a->CurvesSplit.GetSize(), cases[i].pieces);
        EXPECT_EQ(Holes(a->CurvesSplit), cases[i].holes);
        const CRectD box = PiecesBox(a->CurvesSplit);
        EXPECT_NEAR(box.Width(), cases[i].width, 0.05);
        EXPECT_NEAR(std::fabs(box.Height()), cases[i].height, 0.05);
        // Stages count from 0 but file names count formers from 1, so the first is
        // angled_01_stage0.png.
        for (int s = 0; s < 7; ++s)
            EXPECT_TRUE(
                fs::exists(dir.file(FormatString("out/angled_%02d_stage%d.png", i + 1, s).GetString())))
                << s << "\n"
                << printed;
    }
    // The tabbed split records its crossing on the axis, 20 above it (10 / sin 30 degrees).
    COrdinataAngled* tabbed = p->FormersAngled.GetAt(2);
    ASSERT_EQ(tabbed->HorizontalSplitMarks.GetSize(), 1);
    EXPECT_NEAR(tabbed->HorizontalSplitMarks.GetAt(0)->x, 0, 1e-9);
    EXPECT_NEAR(tabbed->HorizontalSplitMarks.GetAt(0)->y, 20, 1e-6);

    std::vector<PlacedCurves> placed;
    // Centres fall at -150, -50, 50 and 150, which leaves 26 between pieces 74 wide. The entries
    // point into p's formers, so p must outlive placed.
    for (int i = 0; i < 4; ++i)
        placed.push_back({&p->FormersAngled.GetAt(i)->CurvesSplit, (i - 1.5) * 100, 0});
    CRectD world;
    // 400 by 144 units on 700 by 252 pixels gives 1.75 pixels per unit both ways, so nothing is
    // stretched.
    world.SetRect(-200, -72, 200, 72);
    EXPECT_TRUE(
        GalleryMatchesReference(RenderFormerDrawings(placed, world, 700, 252), "project_angled_box.png", 40));
}
